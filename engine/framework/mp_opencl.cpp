/*
 * Loads the OpenCL library at run time, picks the first device of the first platform and builds
 * the embedded kernel source for it, with one context, queue and program for the CPU mode and one
 * set for the GPU mode. startUp drives the sequence: an optional probe process, loadLibrary,
 * setMaxMemAllocSize, init, then the kernel settings. The order matters, since the later steps
 * call through the entry points that loadLibrary stores in m_cl, and init refuses a mode whose
 * recorded allocation limit is not above zero. Failing any step up to init puts the application
 * back on plain CPU calculation.
 */
#include "framework/mp_opencl.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <cstring>

#include "core/mp_helpers.h"
#include "framework/mp_kernel_props.h"
#include "framework/mp_opencl_private.h"
#include "core/mp_settings.h"

using namespace mpcl;

// The kernel source is a resource of the engine library; a static library must register it.
static void MP_InitKernelResource() {
    static bool registered = false;
    if (!registered) {
        // Q_INIT_RESOURCE must not be expanded inside a namespace, so this helper has to stay
        // outside the unnamed one below.
        Q_INIT_RESOURCE(MP_kernels);
        registered = true;
    }
}

// Null until instance() is first called and again after destroyInstance().
OpenCLManager* g_OpenCLManager = nullptr;

namespace {

// Definitions put in front of the kernel source, in the order they are prepended (each new line
// goes in front of all earlier ones, so the text begins with the last).
const char* const kPrependedDefinitions[] = {
    "FEATURE_FILTERLIST_LAYEREFFECT",
    "FEATURE_FILTERLIST_LAYEREFFECT_EXT",
    "FEATURE_FILTERLIST_LAYEREFFECT_EXT2",
    "FEATURE_FILTERLIST_LAYEREFFECT_EXT3",
    "FEATURE_FILTERLIST_LAYEREFFECT_EXT4",
    "FEATURE_FILTERLIST_LAYEREFFECT_EXT_HSV",
    "FEATURE_FILTERLIST_LAYEREFFECT_EXT_HSL",
    "FEATURE_FILTERLIST_GEOMETRY",
    "CL_DISABLE_PixelTMfattal",
    "CL_DISABLE_PixelTMmeanlog",
    "CL_DISABLE_PixelTMmeanexp",
    "CL_DISABLE_PixelTMsigmoid",
    "CL_DISABLE_PixelTMmeandiff",
    "CL_DISABLE_PixelTMmeanlin",
    "CL_DISABLE_PixelTMgradlum",
    "CL_DISABLE_PixelTMconstgradlum",
    "CL_DISABLE_PixelTMlummeangrad",
    "CL_DISABLE_PixelTMintense",
    "CL_DISABLE_PixelDirSharpen",
    "CL_DISABLE_PixelDirBlur",
    "CL_DISABLE_PixelRotate",
    "CL_DISABLE_PixelAddReflector",
    "CL_DISABLE_PixelPlastics",
    "CL_DISABLE_PixelWaxPaint",
    "CL_DISABLE_PixelLightTuner",
    "CL_DISABLE_PixelTiltShift",
    "CL_DISABLE_PixelFocus",
    "CL_DISABLE_PixelUHDLumSharpen",
    "CL_DISABLE_PixelU2HDLumSharpen",
    "CL_DISABLE_PixelHDSharpen",
    "CL_DISABLE_PixelSharpen",
    "CL_DISABLE_PixelImageBloom",
    "CL_DISABLE_PixelSkySmooth",
    "CL_DISABLE_PixelColorSmooth",
    "CL_DISABLE_PixelDeNoiseFlatten",
    "CL_DISABLE_PixelDeNoiseColor",
    "CL_DISABLE_PixelColorContrast",
    "CL_DISABLE_PixelLocalContour",
    "CL_DISABLE_PixelBalanceChroma",
    "CL_DISABLE_PixelLocalContrast",
    "CL_DISABLE_PixelVeilingGlare",
    "CL_DISABLE_PixelImageSmooth",
    "CL_DISABLE_PixelChannelSmooth",
    "CL_DISABLE_PixelColorPencilPaint",
    "CL_DISABLE_PixelComicPaint",
    "CL_DISABLE_PixelColorIntensity",
    "CL_DISABLE_PixelLocalWhitebalance",
    "CL_DISABLE_PixelDeNoiseVariance",
    "CL_DISABLE_PixelDeNoiseLumIterHD",
    "CL_DISABLE_PixelDeNoiseMedian",
    "CL_DISABLE_PixelDeNoiseLumUHD",
    "CL_DISABLE_PixelDeNoiseLumU2HD",
    "CL_DISABLE_PixelDeNoiseHD",
    "CL_DISABLE_PixelDeNoiseUHD",
    "CL_DISABLE_PixelDeNoiseU2HD",
    "CL_DISABLE_PixelOilpaint",
    "CL_DISABLE_PixelArtworkEnhance",
    "CL_DISABLE_PixelColorEnhance",
    "CL_DISABLE_PixelEnhance",
    "CL_DISABLE_PixelMandelbrot",
};
// Adding or removing a definition means changing this number too, so an entry lost by accident
// stops the build instead of silently changing the kernel source.
static_assert(sizeof(kPrependedDefinitions) / sizeof(kPrependedDefinitions[0]) == 60);

// Lets the device compiler replace a * b + c by a mad of reduced accuracy, so results may differ
// in the last bits between devices.
const char* const kBuildOptions = "-cl-mad-enable";

// Every mode other than MP_CALCMODE_OPENCL_CPU gives the GPU type, the plain CPU mode included.
// setMaxMemAllocSize and init reject such modes before they get here; queryFirstDevice leaves that
// to its caller.
cl_device_type deviceTypeOf(int mode) {
    return mode == MP_CALCMODE_OPENCL_CPU ? CL_DEVICE_TYPE_CPU : CL_DEVICE_TYPE_GPU;
}

bool isOpenCLMode(int mode) { return mode == MP_CALCMODE_OPENCL_CPU || mode == MP_CALCMODE_OPENCL_GPU; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Instance
// ---------------------------------------------------------------------------------------------

OpenCLManager* OpenCLManager::instance() {
    // Creation takes no lock, so the first call has to be over before other threads ask for the
    // manager.
    if (!g_OpenCLManager) g_OpenCLManager = new OpenCLManager();
    return g_OpenCLManager;
}

// Resetting the pointer lets a later instance() build a fresh manager; pointers handed out earlier
// are dangling from here on. Without a manager the delete does nothing.
void OpenCLManager::destroyInstance() {
    delete g_OpenCLManager;
    g_OpenCLManager = nullptr;
}

OpenCLManager::OpenCLManager() {
    // Room for the usual number of events without reallocation, not a limit: both lists can grow
    // beyond it.
    m_uploadEvents.reserve(256);
    m_kernelEvents.reserve(1024);
    // Only the path is put together here; nothing is created on disk.
    m_settingsFolder = QDir::homePath() + "/" + "Lumora" + " 4 Pro";
}

OpenCLManager::~OpenCLManager() {
    // Events go first, and within each mode the program and the queue go before the context they
    // were created in. A mode that was never initialised has null handles and is passed over.
    releaseEvents(m_uploadEvents);
    releaseEvents(m_kernelEvents);
    if (m_cpu.program) checkErr(MP_CL_CALL(clReleaseProgram, m_cpu.program), "clReleaseProgram");
    if (m_cpu.queue) checkErr(MP_CL_CALL(clReleaseCommandQueue, m_cpu.queue), "clReleaseCommandQueue");
    if (m_cpu.context) checkErr(MP_CL_CALL(clReleaseContext, m_cpu.context), "clReleaseContext");
    if (m_gpu.program) checkErr(MP_CL_CALL(clReleaseProgram, m_gpu.program), "clReleaseProgram");
    if (m_gpu.queue) checkErr(MP_CL_CALL(clReleaseCommandQueue, m_gpu.queue), "clReleaseCommandQueue");
    if (m_gpu.context) checkErr(MP_CL_CALL(clReleaseContext, m_gpu.context), "clReleaseContext2");
    // The library stays mapped: OpenCL implementations register exit handlers of their own.
}

bool OpenCLManager::isInitialised(int mode) const {
    // A mode that is neither OpenCL mode also selects m_gpu here; the isOpenCLMode test in the
    // return is what makes the answer false for it, even while the GPU handles are filled.
    const ModeHandles& h = mode == MP_CALCMODE_OPENCL_CPU ? m_cpu : m_gpu;
    return isOpenCLMode(mode) && h.context && h.queue && h.program;
}

// Null for a mode without OpenCL handles, which init uses as its check of the argument.
OpenCLManager::ModeHandles* OpenCLManager::handlesFor(int mode) {
    if (mode == MP_CALCMODE_OPENCL_CPU) return &m_cpu;
    if (mode == MP_CALCMODE_OPENCL_GPU) return &m_gpu;
    return nullptr;
}

// Releases what is there and resets the struct, so a second call on the same mode finds only nulls
// and does nothing. A failed release is logged and its handle dropped all the same.
void OpenCLManager::releaseMode(ModeHandles& h) {
    if (h.program) checkErr(MP_CL_CALL(clReleaseProgram, h.program), "clReleaseProgram");
    if (h.queue) checkErr(MP_CL_CALL(clReleaseCommandQueue, h.queue), "clReleaseCommandQueue");
    if (h.context) checkErr(MP_CL_CALL(clReleaseContext, h.context), "clReleaseContext");
    h = ModeHandles{};
}

// clReleaseEvent is the one optional entry point, so it is tested here. If the library lacks it,
// the handles are merely forgotten; the list ends up empty either way.
void OpenCLManager::releaseEvents(std::vector<cl_event>& events) {
    if (m_cl.clReleaseEvent)
        for (cl_event e : events)
            if (e) m_cl.clReleaseEvent(e);
    events.clear();
}

// ---------------------------------------------------------------------------------------------
// Diagnostics
// ---------------------------------------------------------------------------------------------

bool OpenCLManager::checkErr(int error, const char* name) {
    // Returns whether the call succeeded, so callers can either stop on it or use it just to log.
    // The flush gets the line out even if the driver brings the process down in its next call.
    if (error == CL_SUCCESS) return true;
    printf("ERROR checkErr: %s (%d)\n", name, error);
    fflush(stdout);
    return false;
}

bool OpenCLManager::checkBuildErr(int error, const char* name, cl_device_id device, cl_program program) {
    if (error == CL_SUCCESS) return true;
    printf("ERROR checkBuildErr: %s (%d)\n", name, error);
    size_t size = 0;
    // The log is fetched in two calls, the first asking only for its size. If either fails, the
    // error line above is all that is reported, and the result is still false.
    if (MP_CL_CALL(clGetProgramBuildInfo, program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size) ==
            CL_SUCCESS &&
        size > 0) {
        // One byte more than the driver reports, zeroed, so the text is terminated even if the
        // driver leaves out the closing zero: a size of 100 gives 101 bytes, and index 100 is set
        // to zero again after the read.
        QByteArray log(qsizetype(size + 1), '\0');
        if (MP_CL_CALL(clGetProgramBuildInfo, program, device, CL_PROGRAM_BUILD_LOG, size, log.data(),
                       nullptr) == CL_SUCCESS) {
            log[qsizetype(size)] = '\0';
            MP_DebugPrintf("%s\n", log.constData());
        }
    }
    fflush(stdout);
    return false;
}

// Logs found and missing entry points alike, so a debug log shows the whole list up to the first
// missing one. loadLibrary ignores the result and tests the pointer itself.
bool OpenCLManager::checkFuncPtr(const void* ptr, const char* name) {
    MP_DebugPrintf("%scheckFuncPtr: %s %p\n", ptr ? "SUCCESS " : "ERROR ", name, ptr);
    fflush(stdout);
    return ptr != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Test hooks
// ---------------------------------------------------------------------------------------------

void OpenCLManager::setLibraryName(const QString& name) { m_libraryName = name; }

// The entry points the manager can't do without, listed once and expanded twice: to drop one by
// name and to resolve them all. A name added here needs a member of the same name in EntryPoints
// and a matching PFN_ type, and from then on a library without it is refused. clReleaseEvent is
// left out because it is optional.
#define MP_CL_ENTRY_POINTS(X)                                                                      \
    X(clGetPlatformIDs) X(clGetPlatformInfo) X(clGetDeviceIDs) X(clGetDeviceInfo) X(clCreateContext) \
    X(clReleaseContext) X(clCreateProgramWithSource) X(clBuildProgram) X(clGetProgramBuildInfo)      \
    X(clReleaseProgram) X(clCreateCommandQueue) X(clReleaseCommandQueue) X(clEnqueueWriteBuffer)     \
    X(clEnqueueReadBuffer) X(clCreateBuffer) X(clReleaseMemObject) X(clCreateKernel)                 \
    X(clSetKernelArg) X(clEnqueueNDRangeKernel) X(clReleaseKernel) X(clFlush) X(clFinish)

void OpenCLManager::pretendMissingEntryPoint(const char* name) {
    if (!name) return;
    // Works in both directions in time: the remembered name makes the next loadLibrary treat the
    // entry point as absent, while the comparisons below clear it in the table already in use. A
    // name outside the list changes nothing in that table.
    m_missingEntryPoints.push_back(QByteArray(name));
#define MP_CL_DROP(fn) \
    if (std::strcmp(name, #fn) == 0) m_cl.fn = nullptr;
    MP_CL_ENTRY_POINTS(MP_CL_DROP)
#undef MP_CL_DROP
}

// Lets skipCalls calls of the named function pass, then makes failCalls of them fail with
// errorCode. With skipCalls 2 and failCalls 1, the first two calls pass, the third fails and the
// fourth passes again. A negative failCalls never runs out, so the failure lasts until
// clearInjectedFailures.
void OpenCLManager::injectFailure(const char* callName, int errorCode, int skipCalls, int failCalls) {
    if (!callName) return;
    m_injections.push_back(Injection{QByteArray(callName), errorCode, skipCalls, failCalls});
}

void OpenCLManager::clearInjectedFailures() {
    // Entry points already cleared in m_cl stay null after this; only another loadLibrary brings
    // them back.
    m_injections.clear();
    m_missingEntryPoints.clear();
}

// Takes effect at the next init, which appends it behind the kernel source; a program already
// built is not touched.
void OpenCLManager::setExtraKernelSource(const QByteArray& source) { m_extraSource = source; }

// Decides whether the named call may go ahead. False means it must be treated as failed, with the
// code to report in m_lastError; on true m_lastError is left as it was.
bool OpenCLManager::gate(const char* name, const void* entryPoint) {
    for (Injection& inj : m_injections) {
        // A used-up injection stays in the list with remaining at 0 and is ignored from then on.
        if (inj.name != name || inj.remaining == 0) continue;
        if (inj.skip > 0) {
            // This injection lets the call pass, but the search goes on: a later one for the same
            // name can still make it fail, and counts the call for itself.
            --inj.skip;
            continue;
        }
        // Only positive counts go down, which is what makes a negative one permanent.
        if (inj.remaining > 0) --inj.remaining;
        m_lastError = inj.code;
        return false;
    }
    // Covers a library that was never loaded as well as an entry point that was dropped: the
    // caller gets an OpenCL error code instead of a jump through a null pointer.
    if (!entryPoint) {
        m_lastError = CL_INVALID_OPERATION;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Library
// ---------------------------------------------------------------------------------------------

bool OpenCLManager::loadLibrary() {
    // Cleared first and set only at the very end, so every early return leaves the library marked
    // as not loaded.
    m_libraryLoaded = false;
    m_library.setFileName(m_libraryName);
    bool loaded = m_library.load();
    if (!loaded) {
        // Without the development link only the versioned file exists.
        m_library.setFileNameAndVersion(m_libraryName, 1);
        loaded = m_library.load();
    }
    if (!loaded) {
        // The message says OpenCL.dll on every platform, whatever name m_libraryName holds.
        printf("OpenCL.dll could not be loaded\n");
        fflush(stdout);
        return false;
    }
    MP_DebugPrintf("OpenCL.dll loaded\n");

    // Pointers are gathered in a local table. The first missing one ends the loading, with the
    // entry points found so far copied to m_cl, the rest as EntryPoints initialises them, and
    // m_libraryLoaded still false.
    mpcl::EntryPoints resolved;
    auto resolveOne = [this](const char* name) -> QFunctionPointer {
        QFunctionPointer f = m_library.resolve(name);
        for (const QByteArray& missing : m_missingEntryPoints)
            if (missing == name) f = nullptr;
        checkFuncPtr(reinterpret_cast<const void*>(f), name);
        return f;
    };
#define MP_CL_RESOLVE(fn)                                                   \
    {                                                                       \
        QFunctionPointer f = resolveOne(#fn);                               \
        if (!f) {                                                           \
            m_cl = resolved;                                                \
            return false;                                                   \
        }                                                                   \
        resolved.fn = reinterpret_cast<mpcl::PFN_##fn>(f);                  \
    }
    MP_CL_ENTRY_POINTS(MP_CL_RESOLVE)
#undef MP_CL_RESOLVE
    resolved.clReleaseEvent = reinterpret_cast<mpcl::PFN_clReleaseEvent>(m_library.resolve("clReleaseEvent"));
    // clReleaseEvent was looked up without a check or a log line, so it may be null in the table
    // stored here; releaseEvents allows for that.
    m_cl = resolved;
    m_libraryLoaded = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Device probe
// ---------------------------------------------------------------------------------------------

int OpenCLManager::setMaxMemAllocSize(int mode) {
    // Returns -1 on an error or an unsuitable device and 0 otherwise. The limit recorded through
    // MP_UI_SetMaxMemAllocSize is the real outcome, since a return of 0 can still leave it at
    // zero.
    if (!isOpenCLMode(mode)) return -1;
    MP_DebugPrintf("%s\n", MP_CL_SEPARATOR);
    MP_DebugPrintf("OpenCLManager::setMaxMemAllocSize\n");
    // Zero marks the mode as unusable for init, so each early return below leaves it switched off
    // without further work.
    MP_UI_SetMaxMemAllocSize(mode, 0.0);
    const cl_device_type type = deviceTypeOf(mode);
    MP_DebugPrintf("Device Type: %d\n", (int)type);

    // This first call asks only for the number of platforms. The second fetches at most two, and
    // its count may be higher than that because it reports all that exist; just platforms[0] is
    // used.
    cl_uint numPlatforms = 0;
    MP_DebugPrintf("call clGetPlatformIDs(0, NULL, &num_platforms)\n");
    cl_int err = MP_CL_CALL(clGetPlatformIDs, 0, nullptr, &numPlatforms);
    MP_DebugPrintf("%d - num_platforms:%u\n", err, numPlatforms);
    if (!checkErr(err, "clGetPlatformIDs")) return -1;

    cl_platform_id platforms[2] = {nullptr, nullptr};
    MP_DebugPrintf("call clGetPlatformIDs(num_entries, platforms, &num_platforms)\n");
    err = MP_CL_CALL(clGetPlatformIDs, 2, platforms, &numPlatforms);
    MP_DebugPrintf("%d\n", err);
    if (!checkErr(err, "clGetPlatformIDs")) return -1;

    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint numDevices = 0;
    MP_DebugPrintf("call clGetDeviceIDs(platforms[0], device_type, num_entries, devices, &num_devices)\n");
    err = MP_CL_CALL(clGetDeviceIDs, platforms[0], type, 2, devices, &numDevices);
    MP_DebugPrintf("%d\n", err);
    // Having no device of the wanted type is an ordinary result on many machines, so it shows only
    // in the debug output and not as an error line.
    if (err != CL_SUCCESS) {
        fflush(stdout);
        return -1;
    }

    cl_uint available = 0, compilerAvailable = 0;
    MP_DebugPrintf("call clGetDeviceInfo(devices[0], CL_DEVICE_AVAILABLE , sizeof(available), &available, NULL)\n");
    err = MP_CL_CALL(clGetDeviceInfo, devices[0], CL_DEVICE_AVAILABLE, sizeof(available), &available, nullptr);
    MP_DebugPrintf("%d\n", err);
    if (!checkErr(err, "clGetDeviceInfo:CL_DEVICE_AVAILABLE")) return -1;
    MP_DebugPrintf("call clGetDeviceInfo(devices[0], CL_DEVICE_COMPILER_AVAILABLE  , sizeof(compileravailable), "
           "&compileravailable, NULL)\n");
    err = MP_CL_CALL(clGetDeviceInfo, devices[0], CL_DEVICE_COMPILER_AVAILABLE, sizeof(compilerAvailable),
                     &compilerAvailable, nullptr);
    MP_DebugPrintf("%d\n", err);
    if (!checkErr(err, "clGetDeviceInfo:CL_DEVICE_COMPILER_AVAILABLE ")) return -1;
    // Not treated as an error: the result is 0, but the limit stays at zero, so a following init
    // turns the mode down. The compiler is needed because the kernels are built from source.
    if (!available || !compilerAvailable) {
        fflush(stdout);
        return 0;
    }

    // Starts at the same 131072 that is subtracted at the end, so a driver that reports success
    // without writing a value gives a limit of zero.
    cl_ulong maxAlloc = 131072;
    MP_DebugPrintf("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(max_mem_alloc_size), "
           "&max_mem_alloc_size, NULL)\n");
    err = MP_CL_CALL(clGetDeviceInfo, devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(maxAlloc), &maxAlloc,
                     nullptr);
    MP_DebugPrintf("%d\n", err);
    if (!checkErr(err, "clGetDeviceInfo:CL_DEVICE_MAX_MEM_ALLOC_SIZE")) return -1;

    // Zero-filled and passed with one byte less than its size, so the text is terminated whatever
    // the driver writes.
    char version[512] = {0};
    size_t versionSize = 0;
    MP_DebugPrintf("call clGetDeviceInfo(devices[0], CL_DEVICE_VERSION, sizeof(device_version), device_version, "
           "&device_version_size_ret)\n");
    err = MP_CL_CALL(clGetDeviceInfo, devices[0], CL_DEVICE_VERSION, sizeof(version) - 1, version,
                     &versionSize);
    MP_DebugPrintf("%d\n", err);
    if (!checkErr(err, "clGetDeviceInfo:CL_DEVICE_VERSION")) return -1;
    fflush(stdout);
    // The standard has this text begin with "OpenCL", a space and major.minor, so ten characters
    // are enough to single out 1.0 devices. "OpenCL 1.2 ..." differs in the tenth and passes.
    if (std::strncmp(version, "OpenCL 1.0", 10) == 0) {
        MP_UI_SetMaxMemAllocSize(mode, 0.0);
        return -1;
    }
    // Keeps 128 KiB below what the device reports: 1073741824 bytes give 1073610752. A device
    // reporting 131072 or less ends at zero or below, which init refuses.
    MP_UI_SetMaxMemAllocSize(mode, (double)maxAlloc - 131072.0);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Initialisation
// ---------------------------------------------------------------------------------------------

int OpenCLManager::init(int mode) {
    ModeHandles* handles = handlesFor(mode);
    // Covers the plain CPU mode, which has no OpenCL handles.
    if (!handles) return -1;
    const double start = MP_TimerNow();
    MP_DebugPrintf("%s\n", MP_CL_SEPARATOR);
    MP_DebugPrintf("OpenCLManager::init\n");
    MP_DebugPrintf(mode == MP_CALCMODE_OPENCL_CPU ? "Initializing OpenCL: CPU\n" : "Initializing OpenCL: GPU\n");
    int result = 0;

    cl_platform_id platforms[2] = {nullptr, nullptr};
    cl_uint numPlatforms = 0;
    MP_DebugPrintf("call clGetPlatformIDs(num_entries, platforms, &num_platforms)\n");
    // A failure is only logged here; the device query below decides whether initialisation goes
    // on.
    checkErr(MP_CL_CALL(clGetPlatformIDs, 2, platforms, &numPlatforms), "clGetPlatformIDs");

    // The five platform texts have consecutive parameter numbers: profile, version, name, vendor
    // and extensions. They are for the log alone, so an extension list too long for the buffer
    // costs one error line and nothing else.
    for (cl_uint i = 0; i < 5; ++i) {
        char value[512] = {0};
        size_t valueSize = 0;
        MP_DebugPrintf("call clGetPlatformInfo(platforms[0], 0x0900+i, sizeof(param_value), param_value, "
               "&param_value_size_ret)\n");
        if (checkErr(MP_CL_CALL(clGetPlatformInfo, platforms[0], CL_PLATFORM_PROFILE + i, sizeof(value) - 1,
                                value, &valueSize),
                     "clGetPlatformInfo"))
            MP_DebugPrintf("%s\n", value);
    }

    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint numDevices = 0;
    MP_DebugPrintf("call clGetDeviceIDs(platforms[0], device_type, num_entries, devices, &num_devices)\n");
    cl_int err = MP_CL_CALL(clGetDeviceIDs, platforms[0], deviceTypeOf(mode), 2, devices, &numDevices);
    // Needs a device and a positive limit from setMaxMemAllocSize. If just the limit is missing,
    // err is CL_SUCCESS and checkErr prints nothing, so -1 is the only sign. Handles from an
    // earlier init are still intact on this path, as they are released only in the other branch.
    if (err != CL_SUCCESS || MP_UI_GetMaxMemAllocSize(mode) <= 0.0) {
        checkErr(err, "clGetDeviceIDs");
        result = -1;
    } else {
        // A second initialisation of a mode replaces its handles (and the slots made in its context).
        if (m_slotMode == mode) releaseSlots();
        releaseMode(*handles);
        const cl_device_id dev = devices[0];

        // The queries from here to the OpenCL C version are informative: a failed one is logged or
        // passed over and does not change the result.
        cl_uint computeUnits = 0, dimensions = 0;
        MP_DebugPrintf("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_COMPUTE_UNITS, sizeof(max_compute_units), "
               "&max_compute_units, NULL)\n");
        if (checkErr(MP_CL_CALL(clGetDeviceInfo, dev, CL_DEVICE_MAX_COMPUTE_UNITS, sizeof(computeUnits),
                                &computeUnits, nullptr),
                     "clGetDeviceInfo:CL_DEVICE_MAX_COMPUTE_UNITS"))
            MP_DebugPrintf("Compute units: %u\n", computeUnits);
        MP_DebugPrintf("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, "
               "sizeof(max_work_item_dimensions), &max_work_item_dimensions, NULL)\n");
        if (checkErr(MP_CL_CALL(clGetDeviceInfo, dev, CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, sizeof(dimensions),
                                &dimensions, nullptr),
                     "clGetDeviceInfo:CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS"))
            MP_DebugPrintf("Max. workitem dimensions: %u\n", dimensions);
        // Stays 0 if the query failed, and the upper bound keeps a nonsensical count from the
        // driver from sizing the vector.
        if (dimensions > 0 && dimensions <= 64) {
            std::vector<size_t> sizes(dimensions, 0);
            MP_DebugPrintf("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_SIZES, sizeof(max_work_item_sizes), "
                   "max_work_item_sizes, NULL)\n");
            if (checkErr(MP_CL_CALL(clGetDeviceInfo, dev, CL_DEVICE_MAX_WORK_ITEM_SIZES,
                                    sizeof(size_t) * dimensions, sizes.data(), nullptr),
                         "clGetDeviceInfo:CL_DEVICE_MAX_WORK_ITEM_SIZES")) {
                MP_DebugPrintf("Max. workitem sizes: ");
                for (cl_uint i = 0; i < dimensions; ++i) MP_DebugPrintf(i ? "/%zu" : "%zu", sizes[i]);
                MP_DebugPrintf("\n");
            }
        }
        size_t groupSize = 1;
        MP_DebugPrintf("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(max_work_group_size), "
               "&max_work_group_size, NULL)\n");
        if (checkErr(MP_CL_CALL(clGetDeviceInfo, dev, CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(groupSize),
                                &groupSize, nullptr),
                     "clGetDeviceInfo:CL_DEVICE_MAX_WORK_GROUP_SIZE"))
            MP_DebugPrintf("Max. workgroup size: %zu\n", groupSize);
        cl_ulong maxAlloc = 0, globalMem = 0, constantMem = 0, localMem = 0;
        MP_DebugPrintf("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(max_mem_alloc_size), "
               "&max_mem_alloc_size, NULL)\n");
        if (checkErr(MP_CL_CALL(clGetDeviceInfo, dev, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(maxAlloc), &maxAlloc,
                                nullptr),
                     "clGetDeviceInfo:CL_DEVICE_MAX_MEM_ALLOC_SIZE"))
            MP_DebugPrintf("Max. memory allocsize: %f MB\n", (float)maxAlloc / 1048576.0f);
        MP_DebugPrintf("call clGetDeviceInfo(devices[0], CL_DEVICE_GLOBAL_MEM_SIZE, sizeof(global_mem_size), "
               "&global_mem_size, NULL)\n");
        checkErr(MP_CL_CALL(clGetDeviceInfo, dev, CL_DEVICE_GLOBAL_MEM_SIZE, sizeof(globalMem), &globalMem,
                            nullptr),
                 "clGetDeviceInfo:CL_DEVICE_GLOBAL_MEM_SIZE");
        MP_DebugPrintf("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE, "
               "sizeof(max_constant_buffer_size), &max_constant_buffer_size, NULL)\n");
        checkErr(MP_CL_CALL(clGetDeviceInfo, dev, CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE, sizeof(constantMem),
                            &constantMem, nullptr),
                 "clGetDeviceInfo:CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE");
        MP_DebugPrintf("call clGetDeviceInfo(devices[0], CL_DEVICE_LOCAL_MEM_SIZE, sizeof(local_mem_size), "
               "&local_mem_size, NULL)\n");
        checkErr(MP_CL_CALL(clGetDeviceInfo, dev, CL_DEVICE_LOCAL_MEM_SIZE, sizeof(localMem), &localMem, nullptr),
                 "clGetDeviceInfo:CL_DEVICE_LOCAL_MEM_SIZE");
        char text[512] = {0};
        MP_DebugPrintf("call clGetDeviceInfo(devices[0], CL_DEVICE_NAME, sizeof(device_name), device_name, NULL)\n");
        if (checkErr(MP_CL_CALL(clGetDeviceInfo, dev, CL_DEVICE_NAME, sizeof(text) - 1, text, nullptr),
                     "clGetDeviceInfo:CL_DEVICE_NAME"))
            MP_DebugPrintf("Device: %s\n", text);
        char cVersion[512] = {0};
        MP_DebugPrintf("call clGetDeviceInfo(devices[0], CL_DEVICE_OPENCL_C_VERSION, sizeof(device_c_version), "
               "device_c_version, NULL)\n");
        // Not passed to checkErr, so a device that does not know this query causes no error line;
        // m_deviceVersion then keeps its former value.
        if (MP_CL_CALL(clGetDeviceInfo, dev, CL_DEVICE_OPENCL_C_VERSION, sizeof(cVersion) - 1, cVersion,
                       nullptr) == CL_SUCCESS) {
            MP_DebugPrintf("%s\n", cVersion);
            m_deviceVersion = QString::fromLatin1(cVersion);
        }

        MP_DebugPrintf("call clCreateContext(context_properties, 1, devices, NULL, NULL, &err)\n");
        // Name and value pairs closed by a zero; this one ties the context to the platform the
        // device came from.
        const cl_context_properties properties[3] = {CL_CONTEXT_PLATFORM, (cl_context_properties)platforms[0],
                                                     0};
        handles->context = MP_CL_MAKE(clCreateContext, properties, 1, devices, nullptr, nullptr);
        checkErr(m_lastError, "clCreateContext");

        // Commands in an out-of-order queue may run in any sequence, so work that depends on
        // earlier work has to say so through events or wait for the queue to finish.
        handles->queue = MP_CL_MAKE(clCreateCommandQueue, handles->context, dev,
                                    CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE);
        // The answer of a device without out-of-order execution. The second attempt asks for a
        // plain in-order queue, which also satisfies code written for the unordered one.
        if (m_lastError == CL_INVALID_QUEUE_PROPERTIES) {
            MP_DebugPrintf(mode == MP_CALCMODE_OPENCL_CPU
                       ? "call clCreateCommandQueue(cpu_context, devices[0], command_queue_properties, &err)\n"
                       : "call clCreateCommandQueue(gpu_context, devices[0], command_queue_properties, &err)\n");
            handles->queue = MP_CL_MAKE(clCreateCommandQueue, handles->context, dev, 0);
        }
        checkErr(m_lastError, "clCreateCommandQueue");

        // Has to come before the file is opened, or the resource path would not be found in a
        // static build.
        MP_InitKernelResource();
        QByteArray text8;
        QFile file(QStringLiteral(":/kernels/MP_calc.cl"));
        QString source;
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            checkErr(-1, "MP_calc.cl");
        } else {
            source = QString::fromUtf8(file.readAll());
        }
        // Each name goes in front of the text so far, so the kernel source sees all of them
        // defined from its first line on.
        for (const char* name : kPrependedDefinitions)
            source.prepend(QStringLiteral("#define ") + QLatin1String(name) + QStringLiteral(" \r\n"));
        file.close();
        // The extra source stands behind the kernels and can therefore use their definitions.
        // Characters outside Latin-1 do not survive the conversion.
        text8 = source.toLatin1() + m_extraSource;

        const char* strings[1] = {text8.constData()};
        const size_t lengths[1] = {(size_t)text8.size() + 1};
        MP_DebugPrintf("Creating program from source\n");
        MP_DebugPrintf("call clCreateProgramWithSource(cpu_context, 1, strings, lengths, &err)\n");
        handles->program = MP_CL_MAKE(clCreateProgramWithSource, handles->context, 1, strings, lengths);
        checkErr(m_lastError, "clCreateProgramWithSource");
        MP_DebugPrintf("%d ms - clCreateProgramWithSource\n", (int)MP_TimerElapsedMs(start));

        if (mode == MP_CALCMODE_OPENCL_GPU)
            MP_DebugPrintf("call clBuildProgram(gpu_program, 1, devices, %s, NULL, NULL )\n", kBuildOptions);
        err = MP_CL_CALL(clBuildProgram, handles->program, 1, devices, kBuildOptions, nullptr, nullptr);
        // The build check stands first in the condition so that the compiler log is printed in
        // both modes; only a failed GPU build makes init return -1.
        if (!checkBuildErr(err, "clBuildProgram", dev, handles->program) && mode == MP_CALCMODE_OPENCL_GPU)
            result = -1;
    }
    MP_DebugPrintf("%d ms - OpenCL Init\n", (int)MP_TimerElapsedMs(start));
    fflush(stdout);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------------------

bool OpenCLManager::startUp(const QString& probeProgram) {
    // Plain CPU calculation with a 1 GiB limit is the state to start from, and stays in force
    // unless everything below succeeds.
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);

    bool ok = true;
    if (!probeProgram.isEmpty()) {
        // The probe runs in a process of its own so that a broken driver cannot take the
        // application down; only its exit code counts.
        QProcess probe;
        probe.start(probeProgram, QStringList());
        // Waits up to 60 seconds. A probe that cannot be started, crashes, runs out of time or
        // exits with a code other than 0 rules OpenCL out.
        ok = probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
        // Reached when the time ran out: the probe is killed and given a second to end, so that
        // the QProcess is not destroyed with its child still running.
        if (probe.state() != QProcess::NotRunning) {
            probe.kill();
            probe.waitForFinished(1000);
        }
    }
    // Each step runs only if all earlier ones succeeded, so after a failed probe the library is
    // never loaded into this process.
    ok = ok && loadLibrary();
    ok = ok && setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU) == 0;
    if (ok) {
        MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU);
        // Only the GPU is set up at start. With a zero limit init refuses the OpenCL CPU mode
        // until setMaxMemAllocSize has been run for it.
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
        ok = init(MP_CALCMODE_OPENCL_GPU) == 0;
    }
    // Takes back what may have been set above: both OpenCL limits go to zero, so a later init is
    // refused too, and the mode is forced to CPU.
    if (!ok) {
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
        MP_UI_SetCalcMode(MP_CALCMODE_CPU);
        return false;
    }
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    // The speed comparison runs only when no stored settings can be loaded; its result is saved so
    // that the next start can skip it.
    if (!loadKernelSettings()) {
        compareKernelSpeeds();
        saveKernelSettings();
    }
    calcMaxPixelPerKernelPack();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Device of the current mode (packs query their limits on it)
// ---------------------------------------------------------------------------------------------

bool OpenCLManager::queryFirstDevice(int mode, cl_device_id* device) {
    // Makes the same choice as init, the first device of the first platform, so limits asked of it
    // fit the device the context was made for. The output is written only on success, so callers
    // must look at the result before using it.
    cl_platform_id platforms[2] = {nullptr, nullptr};
    cl_uint numPlatforms = 0;
    if (!checkErr(MP_CL_CALL(clGetPlatformIDs, 2, platforms, &numPlatforms), "clGetPlatformIDs, num_entries"))
        return false;
    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint numDevices = 0;
    if (!checkErr(MP_CL_CALL(clGetDeviceIDs, platforms[0], deviceTypeOf(mode), 2, devices, &numDevices),
                  "clGetDeviceIDs, platforms"))
        return false;
    *device = devices[0];
    return true;
}
