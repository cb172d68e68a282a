// The per-kernel entry: whole-image and striped OpenCL paths, the CPU path, kernel packs.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/mp_buffers.h"
#include "framework/mp_dispatch.h"
#include "core/mp_helpers.h"
#include "framework/mp_kernel_props.h"
#include "framework/mp_opencl.h"
#include "framework/mp_opencl_private.h"
#include "core/mp_tasks.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "framework/mp_spline.h"

using namespace mpcl;

// Runs one named image kernel on an OpenCL device and turns to the CPU kernel when the device path
// is not chosen or fails. executeKernel validates the call, fills Params and picks a mode, then
// hands over to the whole-image or the striped path; both enqueue their work in packs. Two device
// slots let whole-image runs chain: a run without download swaps the slots, and a following run
// without upload reads that result in place. m_slotsValid and m_inputOnDevice track this, and
// hostInput must fetch a chained image before its slot is released.
char g_executeKernelName[256];
char g_completeKernelName[256];

namespace {

// Images with more pixels than this use OpenCL only when a calc mode is forced.
constexpr double kMaxOpenCLPixels = 715827881.0;
constexpr int kStripeMemoryRows = 250;
constexpr double kWholeImageShare = 0.9;
constexpr float kLoopstepScale = 17.5f;
// Params is copied byte for byte into the buffer bound as kernel argument 4, so a change to its
// layout must be matched by the struct the OpenCL kernels declare. The assertion stops a size
// change from passing unnoticed.
constexpr size_t kParamsBytes = sizeof(Params);
static_assert(kParamsBytes == 13776);

const char* modeName(int mode) {
    switch (mode) {
    case MP_CALCMODE_CPU: return "CPU";
    case MP_CALCMODE_OPENCL_CPU: return "OCL_CPU";
    case MP_CALCMODE_OPENCL_GPU: return "OCL_GPU";
    default: return "none";
    }
}

bool isOpenCLMode(int mode) { return mode == MP_CALCMODE_OPENCL_CPU || mode == MP_CALCMODE_OPENCL_GPU; }

// Casting a float outside the int range is undefined in C++, so NaN becomes 0 and large values
// saturate. 2147483520 is the largest float below 2^31; everything under it converts exactly as a
// plain cast would.
int truncToInt(float v) {
    if (v != v) return 0;
    if (v >= 2147483520.0f) return INT_MAX;
    if (v <= -2147483520.0f) return INT_MIN;
    return (int)v;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pack size
// ---------------------------------------------------------------------------------------------

int MP_GetKernelPixelsPerPack(const char* kernelName, const Params* params) {
    const float multiplier = params ? params->unit_kernel_multiplier : 0.0f;
    const float exponent = params ? params->kernel_exponent : 0.0f;
    const int r = truncToInt((float)MP_GetKernelRadius(kernelName, params) * multiplier);
    int factor;
    if (r <= 2) factor = 128;
    else if (r <= 10) factor = 112;
    else if (r <= 20) factor = 96;
    else if (r <= 30) factor = 88;
    else if (r <= 50) factor = 80;
    else if (r <= 70) factor = 72;
    else if (r <= 110) factor = 64;
    else if (r <= 150) factor = 56;
    else if (r <= 250) factor = 48;
    else if (r <= 350) factor = 40;
    else if (r <= 450) factor = 36;
    else factor = 32;
    // An exponent of 1 leaves the factor as it is and 0 halves it. Kernels with r up to 2 skip
    // this scaling.
    if (r > 2) factor = truncToInt((exponent + 1.0f) * 0.5f * (float)factor);
    const int border = MP_GetHDFilterBorder(kernelName, params);
    // A positive filter border replaces the factor outright, whatever the radius and exponent
    // gave; the clamp below still applies to it.
    if (border > 0) factor = border;
    factor = std::clamp(factor, 2, 256);
    // The product is formed in 64 bits so that a large maximum cannot overflow before it is
    // clamped to the int range.
    const long long pixels = (long long)MP_UI_GetMaxPixelPerKernelPack() * factor;
    return (int)std::clamp(pixels, 1LL, (long long)INT_MAX);
}

// Nothing is measured here: the maximum is set to a fixed 8192. MP_GetKernelPixelsPerPack
// multiplies it by 2 to 256, so with this value a pack aims at 16384 to 2097152 pixels.
void OpenCLManager::calcMaxPixelPerKernelPack() {
    MP_DebugPrintf("%s\n", MP_CL_SEPARATOR);
    MP_DebugPrintf("Calculating PixelPerKernelPack\n");
    MP_UI_SetMaxPixelPerKernelPack(8192);
    MP_DebugPrintf("MaxPixelPerKernelPack: %d\n", MP_UI_GetMaxPixelPerKernelPack());
    MP_DebugPrintf("%s\n", MP_CL_SEPARATOR);
    fflush(stdout);
}

// Splits width x rows work items into packs of about maxPixels, starting at global row firstRow,
// and waits for each pack before the next. Returns 0, or -6 after a failed query, a failed call or
// an abort. The kernel's arguments must already be set and m_uploadEvents filled; the events of
// the packs are left in m_kernelEvents for the caller to wait on and release.
int OpenCLManager::enqueueKernelInPacks(cl_kernel kernel, unsigned firstRow, unsigned width, unsigned rows,
                                        unsigned maxPixels, cl_command_queue queue, int progressId,
                                        float progressOffset, float progressScale) {
    double timer = MP_TimerNow();
    int s = 0;
    const int mode = MP_UI_GetCalcMode();
    cl_device_id device = nullptr;
    if (!queryFirstDevice(mode, &device)) s = -6;

    cl_uint dimensions = 0;
    if (!checkErr(MP_CL_CALL(clGetDeviceInfo, device, CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, sizeof(dimensions),
                             &dimensions, nullptr),
                  "max_work_item_dimensions"))
        s = -6;
    // The clamp keeps at least one entry, so itemSizes[0] exists even when the dimension query
    // failed. The zero fill then leads to a local size of 1.
    std::vector<size_t> itemSizes(std::clamp<cl_uint>(dimensions, 1, 64), 0);
    if (!checkErr(MP_CL_CALL(clGetDeviceInfo, device, CL_DEVICE_MAX_WORK_ITEM_SIZES,
                             sizeof(size_t) * itemSizes.size(), itemSizes.data(), nullptr),
                  "max_work_item_sizes"))
        s = -6;
    size_t groupSize = 1;
    size_t g;
    if (checkErr(MP_CL_CALL(clGetDeviceInfo, device, CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(groupSize),
                            &groupSize, nullptr),
                 "max_work_group_size")) {
        g = std::min<size_t>(groupSize, 256);
    } else {
        s = -6;
        g = mode == MP_CALCMODE_OPENCL_GPU ? 256 : 1;
    }

    // The global width must be a multiple of the local width, so the image is cut into full groups
    // and a remainder. For width 1000 and a group limit of 256, columns is 768 and 232 columns
    // remain. Since local never exceeds width, columns is at least one group for any non-empty
    // image.
    const size_t local = std::max<size_t>(1, std::min({itemSizes[0], g, (size_t)width}));
    const size_t columns = (width / local) * local;
    const size_t pixelBound = std::max<unsigned>(maxPixels, 1);
    // At least one row per pack, so that a very wide image still makes progress.
    const size_t rowsPerPack = std::max<size_t>(1, std::min<size_t>(rows, pixelBound / std::max<size_t>(columns, 1)));
    const double totalPixels = (double)width * (double)rows;
    double pixelsDone = 0;
    bool enqueuedAny = false;

    // Runs one rectangle of work items. Errors go into the shared s, which the loops below test
    // before the next pack, so the first failure or abort ends the work.
    auto runPack = [&](size_t x0, size_t y0, size_t w, size_t h, size_t lw) {
        if (MP_UI_GetAbort()) {
            s = -6;
            return;
        }
        const size_t offset[2] = {x0, y0};
        const size_t global[2] = {w, h};
        const size_t localSize[2] = {lw, 1};
        cl_event ev = nullptr;
        // Each pack waits for the uploads, because the image and params writes are enqueued
        // without blocking.
        const cl_uint waits = (cl_uint)m_uploadEvents.size();
        if (!checkErr(MP_CL_CALL(clEnqueueNDRangeKernel, queue, kernel, 2, offset, global, localSize, waits,
                                 waits ? m_uploadEvents.data() : nullptr, &ev),
                      "clEnqueueNDRangeKernel")) {
            s = -6;
            return;
        }
        enqueuedAny = true;
        m_kernelEvents.push_back(ev);
        pixelsDone += (double)w * (double)h;
        const float f = (float)pixelsDone * progressScale / (float)totalPixels + progressOffset;
        // The step display is updated at most once per 100 ms, while the overall progress is set
        // after every enqueued pack.
        if (progressId >= 0 && MP_TimerElapsedMs(timer) >= 100.0) {
            SetStepProgress(progressId, f);
            timer = MP_TimerNow();
        }
        MP_SetProgress(f);
        // Finishing here keeps only one pack on the device at a time, which lets the abort test at
        // the start of the next pack take effect between packs.
        if (!checkErr(MP_CL_CALL(clFinish, queue), "clFinish")) s = -6;
    };

    // Phase A: full packs over the full-group columns; phase B: the remaining rows.
    size_t done = 0;
    // With 393216 pixels per pack and 768 columns, rowsPerPack is 512; 1080 rows then run as two
    // packs of 512 here and one of 56 below.
    while (s == 0 && done + rowsPerPack <= rows) {
        runPack(0, firstRow + done, columns, rowsPerPack, local);
        done += rowsPerPack;
    }
    if (s == 0 && done < rows) {
        runPack(0, firstRow + done, columns, rows - done, local);
        done = rows;
    }
    // Phase C: the columns right of the last full group, with a group as wide as they are.
    const size_t remainder = width - columns;
    if (enqueuedAny && remainder > 0 && s == 0) {
        // The narrower strip allows more rows per pack: 393216 / 232 is 1694, so all 1080 rows fit
        // into one. The remainder is always smaller than local, so using it as the group width
        // stays within the device limits checked above.
        const size_t rows2 = std::max<size_t>(1, std::min<size_t>(rows, pixelBound / remainder));
        size_t done2 = 0;
        while (s == 0 && done2 + rows2 <= rows) {
            runPack(columns, firstRow + done2, remainder, rows2, remainder);
            done2 += rows2;
        }
        if (s == 0 && done2 < rows) runPack(columns, firstRow + done2, remainder, rows - done2, remainder);
    }
    return s;
}

// ---------------------------------------------------------------------------------------------
// Helpers of the entry
// ---------------------------------------------------------------------------------------------

void OpenCLManager::setKernelWidths(int kernelSize, Params* params) { MP_CalcCircularKernelRows(kernelSize, params); }

// Later assignments win: a GPU with enough memory is preferred to an OpenCL CPU device, and a
// forced mode overrides both without regard to needBytes. Kernels marked CPU-only ignore all of
// this and stay on the CPU.
void OpenCLManager::chooseCalcMode(const char* name, double needBytes) {
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    const bool cpuOnly = MP_IsCpuOnlyKernel(name) != 0;
    if (!cpuOnly) {
        if (MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > needBytes) MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_CPU);
        if (MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU) > needBytes) MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU);
    }
    if (MP_UI_GetCalcForceMode() != 0 && !cpuOnly) MP_UI_SetCalcMode(MP_UI_GetCalcForceMode());
}

// The sizes are reset along with the handles. A size of 0 matches no real image, so the next
// whole-image run takes its mismatch branch and creates new buffers.
void OpenCLManager::releaseSlots() {
    for (int i = 0; i < 2; ++i) {
        if (m_imageBuffers[i]) checkErr(MP_CL_CALL(clReleaseMemObject, m_imageBuffers[i]), "clReleaseMemObject");
        m_imageBuffers[i] = nullptr;
        m_slotBytes[i] = 0;
    }
    m_slotsValid = false;
}

// Returns the host pointer to read the input from. Without a chained image, or when the slot does
// not fit it, that is src. Otherwise the slot is read into dst and dst is returned, so input and
// output may then be the same buffer. Null means that dst is too small (8 bytes per pixel in, 4
// out) or that the read failed. Both flags are cleared first, so an image is fetched at most once.
const u16* OpenCLManager::hostInput(const u16* src, u16* dst, size_t bytes, size_t dstBytes) {
    if (!m_inputOnDevice) return src;
    m_inputOnDevice = false;
    m_slotsValid = false;
    // The queue comes from the mode that filled the slot, which may differ from the current one.
    // m_slotMode must therefore not be changed before this call.
    ModeHandles* h = handlesFor(m_slotMode);
    cl_mem slot = m_imageBuffers[m_inputSlot];
    if (!h || !slot || m_slotBytes[m_inputSlot] != bytes) return src;
    if (bytes > dstBytes) return nullptr;
    if (!checkErr(MP_CL_CALL(clEnqueueReadBuffer, h->queue, slot, CL_TRUE, 0, bytes, dst, 0, nullptr, nullptr),
                  "clEnqueueReadBuffer"))
        return nullptr;
    return dst;
}

// The common end of the device paths when they cannot run or have failed. An abort inside a device
// path also arrives here as a plain failure, and the test below turns it into MP_ABORTED instead
// of starting the kernel again.
int OpenCLManager::runOnCpu(const char* name, unsigned width, unsigned height, const u16* src, u16* dst,
                            int srcBpp, int dstBpp, Params* params, int progressId, float progressOffset,
                            float progressScale) {
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    if (MP_UI_GetAbort()) return MP_ABORTED;
    const u16* input = hostInput(src, dst, (size_t)width * height * (size_t)srcBpp, (size_t)width * height * (size_t)dstBpp);
    if (!input) return MP_KERNELFAILED;
    // The multiplier is read again once the mode is CPU, and the kernel rows are rebuilt from that
    // reading instead of keeping the values set for the device.
    params->unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
    const int radius = MP_GetKernelRadius(name, params);
    setKernelWidths(std::max(1, truncToInt((float)radius * params->unit_kernel_multiplier)), params);
    return MP_ExecuteKernelCPU(name, (int)width, (int)height, input, dst, srcBpp, dstBpp, params, progressId,
                               progressOffset, progressScale);
}

// ---------------------------------------------------------------------------------------------
// Entry
// ---------------------------------------------------------------------------------------------

int OpenCLManager::executeKernel(const char* kernelName, unsigned width, unsigned height, const u16* src,
                                 u16* dst, int srcBytesPerPixel, int dstBytesPerPixel, Params* params,
                                 int progressId, float progressOffset, float progressScale,
                                 unsigned char uploadSource, unsigned char downloadResult) {
    MP_EngineGuard guard;
    MP_TimerStart();
    // An empty name would select every kernel; a name longer than the copies fits no kernel.
    if (!kernelName || !*kernelName) return MP_UNKNOWNKERNEL;
    const size_t length = strnlen(kernelName, sizeof(g_executeKernelName));
    if (length >= sizeof(g_executeKernelName)) return MP_UNKNOWNKERNEL;
    std::memcpy(g_executeKernelName, kernelName, length + 1);
    const char* name = g_executeKernelName;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    if (!params) return MP_ZEROPOINTER;

    // Both times are stored before the activity check, since that check receives params.
    params->videoposinseconds = MP_GetVideoPosInSeconds();
    params->videodurationinseconds = MP_UI_GetVideoDuration();
    if (!MP_IsKernelActive(name, params)) return MP_SUCCESS;
    if (!src || !dst) return MP_ZEROPOINTER;
    if (width < 1 || height < 1 || width > (unsigned)INT_MAX || height > (unsigned)INT_MAX) return MP_NORESOLUTION;
    if (srcBytesPerPixel < 1 || dstBytesPerPixel < 1) return MP_NORESOLUTION;

    // Each geometry set takes 8 floats and counts as used when its first is non-zero. The loop
    // keeps the highest used set, not the number of sets: if only sets 0 and 2 are used,
    // geometry_needed is 3.
    params->geometry_needed = 0;
    const int g = MP_GetKernelGeometryIndex(name);
    if (g >= 0 && g < MP_MAX_PARAMETER)
        for (int k = 0; k < MP_MAX_GEOMETRYSETS; ++k)
            if (params->p[g][8 * k] != 0.0f) params->geometry_needed = k + 1;

    const int n = MP_GetKernelSplineIndex(name);
    if (n >= 0 && n < MP_MAX_PARAMETER) {
        const float* c = params->p[n];
        // The parameters hold six interleaved pairs; the call wants the six even entries first and
        // then the six odd ones.
        MP_cubicSplineCoefficients(c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7], c[9], c[11],
                                   params);
    }

    params->panoramamode = MP_UI_GetPanoramaMode();
    params->tmedgeprotectexp = MP_UI_GetTMEdgeProtectExp();
    params->tmedgeprotectmul = MP_UI_GetTMEdgeProtectMul();
    params->height = (int)height;
    params->width = (int)width;
    params->y_offset = 0;

    const int radius = std::max(1, MP_GetKernelRadius(name, params));
    const double pixels = (double)width * (double)height;
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    // The need is estimated for a band of rows, not for the whole image, so an image too large for
    // one allocation can still run in stripes. With 8 + 8 bytes per pixel, radius 20 and width
    // 1920 it is 16 * 270 * 2 * 1920 = 16588800 bytes.
    if (pixels <= kMaxOpenCLPixels)
        chooseCalcMode(name, (double)(srcBytesPerPixel + dstBytesPerPixel) * (double)(radius + kStripeMemoryRows) *
                                 2.0 * (double)width);
    else if (MP_UI_GetCalcForceMode() != 0 && MP_IsCpuOnlyKernel(name) == 0)
        MP_UI_SetCalcMode(MP_UI_GetCalcForceMode());

    params->unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
    params->anim_count = MP_UI_GetAnimCount();
    const float m = MP_GetKernelLoopstepFactor(name) * MP_UI_GetSampleRate() * kLoopstepScale;
    params->gpu_loopstep_mulitplier = m;
    params->cpu_loopstep_mulitplier = m;

    // K is the radius in scaled pixels, at least 1: radius 20 with multiplier 1.5 gives 30. It
    // sets the neighbour rows of each stripe and enters the choice of path below.
    const int K = std::max(1, truncToInt((float)radius * params->unit_kernel_multiplier));
    setKernelWidths(K, params);

    // The caller's image is already on the device when it asks for no upload and the previous
    // whole-image run left its result in the input slot.
    m_inputOnDevice = !uploadSource && m_slotsValid;
    // The slot content is consumed by this call. Only a whole-image run that succeeds without
    // download makes it valid again.
    m_slotsValid = false;

    int result;
    bool striped = false;
    const int mode = MP_UI_GetCalcMode();
    // The image is run whole when it is shorter than a stripe plus K, when the kernel is a
    // geometry kernel, or when it fits into 90% of the largest allocation. A 1920x1080 image with
    // 8 + 8 bytes per pixel takes 33177600 bytes and needs a limit above 36864000.
    if ((long long)height < (long long)K + MP_KERNELSTRIPE_HEIGHT || MP_IsGeometryKernel(name) ||
        MP_UI_GetMaxMemAllocSize(mode) * kWholeImageShare > (double)(srcBytesPerPixel + dstBytesPerPixel) * pixels) {
        result = executeKernelComplete(name, width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params,
                                       progressId, progressOffset, progressScale, uploadSource, downloadResult);
    } else {
        result = runStriped(name, width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params, K,
                            progressId, progressOffset, progressScale, &striped);
    }
    m_inputOnDevice = false;
    // An abort that arrives after the last check inside a path must still reach the caller, even
    // though the kernel itself finished.
    if (result == MP_SUCCESS && MP_UI_GetAbort()) result = MP_ABORTED;

    if (MP_UI_GetDebugOutput() != 0) {
        MP_DebugPrintf("%11.4f ms %s/%s/%s(%d,%d),Err:%d\n", MP_TimerStopMs(), name, modeName(MP_UI_GetCalcMode()),
               striped ? "zerlegt" : "komplett", K, MP_KERNELSTRIPE_HEIGHT, result);
        fflush(stdout);
    }
    return result;
}

// Runs the image in one piece through the two slots, reusing buffers whose sizes and mode still
// match. The mode is chosen again here from the full image size, so it can differ from the one
// executeKernel picked. The guard is taken again under executeKernel's own, so it has to allow
// nesting.
int OpenCLManager::executeKernelComplete(const char* kernelName, unsigned width, unsigned height,
                                         const u16* src, u16* dst, int srcBytesPerPixel, int dstBytesPerPixel,
                                         Params* params, int progressId, float progressOffset,
                                         float progressScale, unsigned char uploadSource,
                                         unsigned char downloadResult) {
    MP_EngineGuard guard;
    if (!kernelName || !*kernelName || !params || !src || !dst) return MP_ZEROPOINTER;
    const size_t length = strnlen(kernelName, sizeof(g_completeKernelName));
    if (length >= sizeof(g_completeKernelName)) return MP_UNKNOWNKERNEL;
    // memmove allows the caller to pass g_completeKernelName itself.
    std::memmove(g_completeKernelName, kernelName, length + 1);
    const char* name = g_completeKernelName;

    const size_t inBytes = (size_t)width * height * (size_t)srcBytesPerPixel;
    const size_t outBytes = (size_t)width * height * (size_t)dstBytesPerPixel;
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    if ((double)width * (double)height <= kMaxOpenCLPixels)
        chooseCalcMode(name, (double)inBytes + (double)outBytes);
    else if (MP_UI_GetCalcForceMode() != 0 && MP_IsCpuOnlyKernel(name) == 0)
        MP_UI_SetCalcMode(MP_UI_GetCalcForceMode());
    params->unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();

    const int mode = MP_UI_GetCalcMode();
    ModeHandles* h = handlesFor(mode);
    if (!isOpenCLMode(mode) || !h)
        return runOnCpu(name, width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params, progressId,
                        progressOffset, progressScale);

    int s = 0;
    cl_int err;
    // Slots of another image size or of the other device hold nothing this call can use.
    bool upload = uploadSource || !m_inputOnDevice;
    if (m_slotMode != mode || m_slotBytes[m_inputSlot] != inBytes || m_slotBytes[m_outputSlot] != outBytes) {
        if (m_inputOnDevice) {
            // Bring the chained image home before the slots go.
            const u16* input = hostInput(src, dst, inBytes, outBytes);
            if (!input) s = -6;
            src = input ? input : src;
        }
        releaseSlots();
        upload = true;
    }
    // Once the host image is to be uploaded, the slot no longer counts as the source, so a later
    // CPU run will not read it back.
    m_inputOnDevice = m_inputOnDevice && !upload;
    m_slotMode = mode;

    cl_mem paramsBuffer = nullptr;
    // Buffers left from a chained run are kept, and only empty slots are created. The codes -1 and
    // -6 are treated alike later: any non-zero s leads to the CPU path.
    for (int i : {m_inputSlot, m_outputSlot}) {
        if (s != 0 || m_imageBuffers[i]) continue;
        const size_t bytes = i == m_inputSlot ? inBytes : outBytes;
        m_imageBuffers[i] = MP_CL_MAKE(clCreateBuffer, h->context, CL_MEM_READ_WRITE, bytes, nullptr);
        if (!checkErr(m_lastError, "clCreateBuffer") || !m_imageBuffers[i])
            s = m_lastError == CL_MEM_OBJECT_ALLOCATION_FAILURE ? -1 : -6;
        else
            m_slotBytes[i] = bytes;
    }
    if (s == 0) {
        paramsBuffer = MP_CL_MAKE(clCreateBuffer, h->context, CL_MEM_READ_ONLY, kParamsBytes, nullptr);
        if (!checkErr(m_lastError, "clCreateBuffer") || !paramsBuffer)
            s = m_lastError == CL_MEM_OBJECT_ALLOCATION_FAILURE ? -1 : -6;
    }

    cl_kernel kernel = nullptr;
    if (s == 0) {
        releaseEvents(m_uploadEvents);
        releaseEvents(m_kernelEvents);
        cl_event imageEvent = nullptr, paramsEvent = nullptr;
        if (upload) {
            err = MP_CL_CALL(clEnqueueWriteBuffer, h->queue, m_imageBuffers[m_inputSlot], CL_FALSE, 0, inBytes, src,
                             0, nullptr, &imageEvent);
            if (!checkErr(err, "clEnqueueWriteBuffer")) s = -6;
        }
        if (s == 0) {
            err = MP_CL_CALL(clEnqueueWriteBuffer, h->queue, paramsBuffer, CL_FALSE, 0, kParamsBytes, params, 0,
                             nullptr, &paramsEvent);
            if (!checkErr(err, "clEnqueueWriteBuffer")) s = -6;
        }
        // The events are stored even when the second write failed, so that releaseEvents also
        // covers the first.
        if (imageEvent) m_uploadEvents.push_back(imageEvent);
        if (paramsEvent) m_uploadEvents.push_back(paramsEvent);

        if (s == 0) {
            kernel = MP_CL_MAKE(clCreateKernel, h->program, name);
            if (!checkErr(m_lastError, "clCreateKernel") || !kernel) s = -6;
        }
        if (s == 0) {
            const cl_uint w = width, rowsArg = height;
            // The argument order is width, rows, input, output, params, the same as in runStriped.
            // OR-ing the codes only preserves whether any call failed; the combined value is not
            // itself a meaningful error code.
            err = MP_CL_CALL(clSetKernelArg, kernel, 0, sizeof(cl_uint), &w);
            err |= MP_CL_CALL(clSetKernelArg, kernel, 1, sizeof(cl_uint), &rowsArg);
            err |= MP_CL_CALL(clSetKernelArg, kernel, 2, sizeof(cl_mem), &m_imageBuffers[m_inputSlot]);
            err |= MP_CL_CALL(clSetKernelArg, kernel, 3, sizeof(cl_mem), &m_imageBuffers[m_outputSlot]);
            err |= MP_CL_CALL(clSetKernelArg, kernel, 4, sizeof(cl_mem), &paramsBuffer);
            if (!checkErr(err, "clSetKernelArg")) s = -6;
        }
        if (s == 0 && enqueueKernelInPacks(kernel, 0, width, height,
                                           (unsigned)MP_GetKernelPixelsPerPack(name, params), h->queue, progressId,
                                           progressOffset, progressScale) != 0)
            s = -6;
        if (s == 0 && downloadResult) {
            const cl_uint waits = (cl_uint)m_kernelEvents.size();
            err = MP_CL_CALL(clEnqueueReadBuffer, h->queue, m_imageBuffers[m_outputSlot], CL_FALSE, 0, outBytes, dst,
                             waits, waits ? m_kernelEvents.data() : nullptr, nullptr);
            if (!checkErr(err, "clEnqueueReadBuffer")) s = -6;
        }
        // Flush and finish run after a failure too. The uploads and the download do not block, so
        // src, params and dst may still be in use by the queue until it has finished.
        if (!checkErr(MP_CL_CALL(clFlush, h->queue), "clFlush")) s = -6;
        if (!checkErr(MP_CL_CALL(clFinish, h->queue), "clFinish")) s = -6;
        releaseEvents(m_uploadEvents);
        releaseEvents(m_kernelEvents);
    }
    if (kernel) checkErr(MP_CL_CALL(clReleaseKernel, kernel), "clReleaseKernel");

    if (downloadResult) {
        if (s != 0 && m_inputOnDevice) {
            // The CPU path below needs the chained input, which only the input slot holds.
            const u16* input = hostInput(src, dst, inBytes, outBytes);
            src = input ? input : src;
            if (!input) s = -6;
        }
        releaseSlots();
    } else if (s == 0) {
        // Swaps 0 and 1: (0 - 1) & 1 is 1 and (1 - 1) & 1 is 0. The output just written becomes
        // the input of the next chained run.
        m_inputSlot = (m_inputSlot - 1) & 1;
        m_outputSlot = (m_outputSlot - 1) & 1;
    }
    if (paramsBuffer) checkErr(MP_CL_CALL(clReleaseMemObject, paramsBuffer), "clReleaseMemObject");

    if (s == 0) {
        m_slotsValid = !downloadResult;
        m_inputOnDevice = false;
        return MP_SUCCESS;
    }
    // When no download was asked for, the slots still exist here and runOnCpu fetches a chained
    // input itself. The CPU result lies in dst and m_slotsValid is not set, so the next call
    // through executeKernel uploads its src even if it asks for no upload.
    return runOnCpu(name, width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params, progressId,
                    progressOffset, progressScale);
}

// Processes the image in bands of MP_KERNELSTRIPE_HEIGHT rows, each uploaded with its neighbour
// rows, and always delivers the result to host memory. *striped is set only when every band
// succeeded; otherwise the whole image is computed again on the CPU.
int OpenCLManager::runStriped(const char* name, unsigned width, unsigned height, const u16* src, u16* dst,
                              int srcBpp, int dstBpp, Params* params, int K, int progressId, float progressOffset,
                              float progressScale, bool* striped) {
    const int mode = MP_UI_GetCalcMode();
    ModeHandles* h = handlesFor(mode);
    if (!isOpenCLMode(mode) || !h)
        return runOnCpu(name, width, height, src, dst, srcBpp, dstBpp, params, progressId, progressOffset,
                        progressScale);
    // A chained image waiting in the input slot comes home first: stripes read the host image.
    if (MP_UI_GetAbort()) return MP_ABORTED;
    const u16* input = hostInput(src, dst, (size_t)width * height * (size_t)srcBpp, (size_t)width * height * (size_t)dstBpp);
    if (!input) return MP_KERNELFAILED;
    src = input;

    int s = 0;
    const size_t rowIn = (size_t)width * (size_t)srcBpp;
    const size_t rowOut = (size_t)width * (size_t)dstBpp;
    // Results are collected apart from dst because src may now be dst itself. Later stripes still
    // need the original rows above them, and the CPU path needs the whole input intact if a stripe
    // fails.
    u8* scratch = static_cast<u8*>(MP_GetScratchBuffer((u64)height * rowOut));
    if (!scratch) s = -1;

    // Room for a full stripe with K rows on both sides, the largest band the loop can upload;
    // stripes at the image edges use less.
    const size_t bufferRows = 2 * (size_t)K + MP_KERNELSTRIPE_HEIGHT;
    cl_mem inBuf = nullptr, outBuf = nullptr, paramsBuf = nullptr;
    auto create = [&](cl_mem* buf, cl_mem_flags flags, size_t bytes) {
        if (s != 0) return;
        *buf = MP_CL_MAKE(clCreateBuffer, h->context, flags, bytes, nullptr);
        if (!checkErr(m_lastError, "clCreateBuffer") || !*buf)
            s = m_lastError == CL_MEM_OBJECT_ALLOCATION_FAILURE ? -1 : -6;
    };
    create(&inBuf, CL_MEM_READ_ONLY, bufferRows * rowIn);
    create(&outBuf, CL_MEM_WRITE_ONLY, bufferRows * rowOut);
    create(&paramsBuf, CL_MEM_READ_ONLY, kParamsBytes);

    cl_kernel kernel = nullptr;
    if (s == 0) {
        kernel = MP_CL_MAKE(clCreateKernel, h->program, name);
        if (!checkErr(m_lastError, "clCreateKernel") || !kernel) s = -6;
    }
    const unsigned pixelsPerPack = (unsigned)MP_GetKernelPixelsPerPack(name, params);
    for (unsigned start = 0; start < height && s == 0; start += MP_KERNELSTRIPE_HEIGHT) {
        if (MP_UI_GetAbort()) {
            s = -6;
            break;
        }
        // The stripe's rows with up to K rows of real neighbours above and below.
        const unsigned top = std::min<unsigned>((unsigned)K, start);
        const unsigned firstRow = start - top;
        const unsigned r = std::min<unsigned>(MP_KERNELSTRIPE_HEIGHT, height - start);
        const unsigned lastRow = (unsigned)std::min<unsigned long long>((unsigned long long)start + r + K, height);
        const unsigned u = lastRow - firstRow;
        // Tells the kernel which image row the first buffer row stands for. params->height keeps
        // the full image height, while argument 1 carries only the u rows of this band.
        params->y_offset = (int)firstRow;

        releaseEvents(m_uploadEvents);
        releaseEvents(m_kernelEvents);
        cl_event imageEvent = nullptr, paramsEvent = nullptr;
        cl_int err = MP_CL_CALL(clEnqueueWriteBuffer, h->queue, inBuf, CL_FALSE, 0, (size_t)u * rowIn,
                                reinterpret_cast<const u8*>(src) + (size_t)firstRow * rowIn, 0, nullptr,
                                &imageEvent);
        if (!checkErr(err, "clEnqueueWriteBuffer")) s = -6;
        if (s == 0) {
            err = MP_CL_CALL(clEnqueueWriteBuffer, h->queue, paramsBuf, CL_FALSE, 0, kParamsBytes, params, 0, nullptr,
                             &paramsEvent);
            if (!checkErr(err, "clEnqueueWriteBuffer")) s = -6;
        }
        if (imageEvent) m_uploadEvents.push_back(imageEvent);
        if (paramsEvent) m_uploadEvents.push_back(paramsEvent);
        if (s == 0) {
            const cl_uint w = width, rowsArg = u;
            err = MP_CL_CALL(clSetKernelArg, kernel, 0, sizeof(cl_uint), &w);
            err |= MP_CL_CALL(clSetKernelArg, kernel, 1, sizeof(cl_uint), &rowsArg);
            err |= MP_CL_CALL(clSetKernelArg, kernel, 2, sizeof(cl_mem), &inBuf);
            err |= MP_CL_CALL(clSetKernelArg, kernel, 3, sizeof(cl_mem), &outBuf);
            err |= MP_CL_CALL(clSetKernelArg, kernel, 4, sizeof(cl_mem), &paramsBuf);
            if (!checkErr(err, "clSetKernelArg")) s = -6;
        }
        // Work starts at buffer row top and covers r rows, so the neighbour rows are available as
        // input but are not computed.
        if (s == 0 && enqueueKernelInPacks(kernel, top, width, r, pixelsPerPack, h->queue, -1, 0.0f, 0.0f) != 0)
            s = -6;
        if (s == 0) {
            const cl_uint waits = (cl_uint)m_kernelEvents.size();
            // Skips the top neighbour rows in the output buffer and places the r computed rows at
            // their final position in the scratch image.
            err = MP_CL_CALL(clEnqueueReadBuffer, h->queue, outBuf, CL_FALSE, (size_t)top * rowOut, (size_t)r * rowOut,
                             scratch + (size_t)start * rowOut, waits, waits ? m_kernelEvents.data() : nullptr,
                             nullptr);
            if (!checkErr(err, "clEnqueueReadBuffer")) s = -6;
        }
        if (!checkErr(MP_CL_CALL(clFlush, h->queue), "clFlush")) s = -6;
        // The queue must be idle before the next pass, which changes params->y_offset and reuses
        // the same buffers; the params write above reads host memory without blocking.
        if (!checkErr(MP_CL_CALL(clFinish, h->queue), "clFinish")) s = -6;
        releaseEvents(m_uploadEvents);
        releaseEvents(m_kernelEvents);

        const unsigned done = std::min<unsigned>(start + MP_KERNELSTRIPE_HEIGHT, height);
        const float f = (float)done / (float)height * progressScale + progressOffset;
        if (progressId >= 0) SetStepProgress(progressId, f);
        MP_SetProgress(f);
    }
    // Restored before the possible CPU run below, which works on the whole image and not on a
    // band.
    params->y_offset = 0;
    if (s == 0) std::memcpy(dst, scratch, (size_t)height * rowOut);

    if (kernel) checkErr(MP_CL_CALL(clReleaseKernel, kernel), "clReleaseKernel");
    cl_int err = CL_SUCCESS;
    if (inBuf) err |= MP_CL_CALL(clReleaseMemObject, inBuf);
    if (outBuf) err |= MP_CL_CALL(clReleaseMemObject, outBuf);
    checkErr(err, "clReleaseMemObject");
    if (paramsBuf) checkErr(MP_CL_CALL(clReleaseMemObject, paramsBuf), "clReleaseMemObject");

    if (s != 0)
        return runOnCpu(name, width, height, src, dst, srcBpp, dstBpp, params, progressId, progressOffset,
                        progressScale);
    *striped = true;
    return MP_SUCCESS;
}
