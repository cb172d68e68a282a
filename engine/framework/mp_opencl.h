// The engine's OpenCL back end and the one door through which every filter runs by its kernel
// name (executeKernel): on the CPU through the dispatcher, or on an OpenCL device over the whole
// image or in stripes, with the CPU driver as the fallback on any OpenCL error.
//
// The OpenCL library is loaded at run time; when it, one of its entry points or a usable device
// is missing, everything runs on the CPU. The manager holds no locks and is not re-entrant:
// kernels run one at a time.
#pragma once

#include <QLibrary>
#include <QString>
#include <vector>

#include "framework/mp_opencl_api.h"
#include "core/mp_params.h"
#include "core/mp_types.h"

// Rows per stripe of the striped OpenCL path.
#define MP_KERNELSTRIPE_HEIGHT 500

class OpenCLManager {
public:
    static OpenCLManager* instance();
    static void destroyInstance();

    OpenCLManager();
    ~OpenCLManager();
    OpenCLManager(const OpenCLManager&) = delete;
    OpenCLManager& operator=(const OpenCLManager&) = delete;

    // --- Library, device probe and initialisation --------------------------------------------
    // Loads the library and resolves the 22 entry points; true when all were found.
    bool loadLibrary();
    // Probes the first device of the mode's type and stores its usable allocation size with
    // MP_UI_SetMaxMemAllocSize (0.0 for an unusable device). 0 or -1.
    int setMaxMemAllocSize(int mode);
    // Creates context, queue and program for MP_CALCMODE_OPENCL_CPU or _GPU. 0 or -1.
    int init(int mode);
    // The application's start-up sequence: CPU mode first, then the library, the GPU probe and
    // the GPU initialisation; the per-kernel settings and the pack size after a success. A
    // non-empty probe program is run first (argument list, no shell) and must exit with 0.
    // Returns true when the GPU mode came up.
    bool startUp(const QString& probeProgram = QString());

    bool checkErr(int error, const char* name);
    bool checkBuildErr(int error, const char* name, mpcl::cl_device_id device, mpcl::cl_program program);
    bool checkFuncPtr(const void* ptr, const char* name);

    // --- Running kernels ---------------------------------------------------------------------
    // Runs `kernelName` on (src -> dst). Returns 0 or the CPU driver's result; never an OpenCL
    // error. MP_UNKNOWNKERNEL for an empty or over-long name, MP_ABORTED when the abort flag is
    // set, MP_ZEROPOINTER / MP_NORESOLUTION for missing buffers or an empty image.
    [[nodiscard]] int executeKernel(const char* kernelName, unsigned width, unsigned height, const u16* src, u16* dst,
                      int srcBytesPerPixel, int dstBytesPerPixel, Params* params, int progressId,
                      float progressOffset, float progressScale, unsigned char uploadSource,
                      unsigned char downloadResult);
    // The whole-image path of executeKernel.
    [[nodiscard]] int executeKernelComplete(const char* kernelName, unsigned width, unsigned height, const u16* src,
                              u16* dst, int srcBytesPerPixel, int dstBytesPerPixel, Params* params,
                              int progressId, float progressOffset, float progressScale,
                              unsigned char uploadSource, unsigned char downloadResult);
    // Fills lx / lx_max of params for kernel size K.
    static void setKernelWidths(int kernelSize, Params* params);

    // --- Kernel packs --------------------------------------------------------------------------
    void calcMaxPixelPerKernelPack();
    int enqueueKernelInPacks(mpcl::cl_kernel kernel, unsigned firstRow, unsigned width, unsigned rows,
                             unsigned maxPixels, mpcl::cl_command_queue queue, int progressId,
                             float progressOffset, float progressScale);

    // --- Kernel speed comparison and kernel.ini ---------------------------------------------
    bool loadKernelSettings();
    void saveKernelSettings();
    void compareKernelSpeeds();
    int isKernelFasterOnCpu(const char* kernelName, unsigned width, unsigned height, const u16* src,
                            u16* dst, int srcBytesPerPixel, int dstBytesPerPixel, Params* params,
                            unsigned char uploadSource, unsigned char downloadResult, double copyTimeMs);
    // The decision rule of isKernelFasterOnCpu: 1 when (cpu + copy) / device < 0.98.
    static int cpuWins(double cpuMs, double deviceMs, double copyTimeMs);

    // Folder of kernel.ini; by default the per-user folder "<home>/Lumora 4 Pro".
    void setSettingsFolder(const QString& folder);
    QString settingsFolder() const;
    QString kernelSettingsPath() const;

    // --- State ---------------------------------------------------------------------------------
    int lastError() const { return m_lastError; }
    const QString& deviceVersion() const { return m_deviceVersion; }
    bool isLibraryLoaded() const { return m_libraryLoaded; }
    bool isInitialised(int mode) const;

    // --- Test hooks ------------------------------------------------------------------------------
    // Base name of the library (default "OpenCL"); a name that does not exist leaves CPU mode.
    void setLibraryName(const QString& name);
    // loadLibrary treats this entry point as missing; an entry point that is already resolved
    // is dropped at once, so later calls through it fail like OpenCL errors.
    void pretendMissingEntryPoint(const char* name);
    // The OpenCL call `callName` returns `errorCode` instead of running, from its
    // (skipCalls + 1)-th call on, for `failCalls` calls (all later calls when negative). Calls
    // that report through an error pointer return null handles.
    void injectFailure(const char* callName, int errorCode, int skipCalls = 0, int failCalls = -1);
    void clearInjectedFailures();
    // Text appended to the kernel source by the next init (support-function tests).
    void setExtraKernelSource(const QByteArray& source);

private:
    struct ModeHandles {
        mpcl::cl_context context = nullptr;
        mpcl::cl_command_queue queue = nullptr;
        mpcl::cl_program program = nullptr;
    };
    struct Injection {
        QByteArray name;
        int code = 0;
        int skip = 0;
        int remaining = -1;
    };

    ModeHandles* handlesFor(int mode);
    // False when the call must not run: an injected failure or an unresolved entry point; then
    // m_lastError holds the error the call gives.
    bool gate(const char* name, const void* entryPoint);
    int runStriped(const char* name, unsigned width, unsigned height, const u16* src, u16* dst,
                   int srcBpp, int dstBpp, Params* params, int kernelSize, int progressId,
                   float progressOffset, float progressScale, bool* striped);
    int runOnCpu(const char* name, unsigned width, unsigned height, const u16* src, u16* dst, int srcBpp,
                 int dstBpp, Params* params, int progressId, float progressOffset, float progressScale);
    void chooseCalcMode(const char* name, double needBytes);
    void releaseEvents(std::vector<mpcl::cl_event>& events);
    void releaseSlots();
    // When the caller's image is in the input slot (no upload asked, a chained result there) and
    // the call runs on the host, reads it into dst and returns dst as the source; src otherwise.
    // Null when the read fails or dst cannot hold the image.
    const u16* hostInput(const u16* src, u16* dst, size_t bytes, size_t dstBytes);
    void releaseMode(ModeHandles& h);
    bool queryFirstDevice(int mode, mpcl::cl_device_id* device);

    // Fields in the order the manager has always kept them.
    int m_lastError = 0;
    ModeHandles m_cpu;
    ModeHandles m_gpu;
    mpcl::cl_mem m_imageBuffers[2] = {nullptr, nullptr};
    int m_inputSlot = 0;
    int m_outputSlot = 1;
    std::vector<mpcl::cl_event> m_uploadEvents;
    std::vector<mpcl::cl_event> m_kernelEvents;
    QString m_deviceVersion;
    QLibrary m_library;
    mpcl::EntryPoints m_cl;

    // Size of each slot and whether the input slot holds the image the caller means by
    // "already on the device" (a result left there by the previous whole-image device run).
    size_t m_slotBytes[2] = {0, 0};
    int m_slotMode = MP_CALCMODE_NONE;
    bool m_slotsValid = false;
    bool m_inputOnDevice = false;
    bool m_libraryLoaded = false;
    QString m_libraryName = QStringLiteral("OpenCL");
    QString m_settingsFolder;
    std::vector<QByteArray> m_missingEntryPoints;
    std::vector<Injection> m_injections;
    QByteArray m_extraSource;
};

extern OpenCLManager* g_OpenCLManager;

// Copies of the kernel name of the running call.
extern char g_executeKernelName[256];
extern char g_completeKernelName[256];

// Largest pixel count of one kernel pack for this kernel.
int MP_GetKernelPixelsPerPack(const char* kernelName, const Params* params);
