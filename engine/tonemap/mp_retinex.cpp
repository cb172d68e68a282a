// Recursive Gaussian surround, the multi-scale Retinex engines (per channel and on luminance) and
// the Retinex tone-mapping kernels that mix the Retinex image into the source.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_bands.h"
#include "core/mp_blend.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_presmooth.h"
#include "core/mp_progress.h"
#include "core/mp_regions.h"
#include "core/mp_settings.h"
#include "framework/mp_spline.h"
#include "tonemap/mp_tonemap_internal.h"

// ---------------------------------------------------------------------------------------------
// Recursive Gaussian surround.

void MP_Gauss3Coefs(MP_Gauss3Coefficients* coefs, float sigma) {
    // The middle formula is kept to sigma below 2.5, where its root argument stays positive (about
    // 0.33 at 2.5). Below 0.5, q stays at the value that formula reaches there, about 0.1148, so a
    // sigma of 0 still gives usable coefficients.
    float q;
    if (sigma >= 2.5f) q = 0.98711f * sigma - 0.96330f;
    else if (sigma >= 0.5f) q = (float)(3.97156 - 4.14554 * std::sqrt(1.0 - 0.26891 * (double)sigma));
    else q = 0.1147705f;
    const float q2 = q * q, q3 = q2 * q;
    coefs->b0 = 1.57825f + 2.44413f * q + 1.4281f * q2 + 0.422205f * q3;
    coefs->b1 = 2.44413f * q + 2.85619f * q2 + 1.26661f * q3;
    coefs->b2 = -(1.4281f * q2 + 1.26661f * q3);
    coefs->b3 = 0.422205f * q3;
    // B is the input gain that makes feedback and input weights add up to 1: a constant line comes
    // out as the same constant, whatever sigma is.
    coefs->B = 1.0f - (coefs->b1 + coefs->b2 + coefs->b3) / coefs->b0;
}

// Filters one line in two passes: forward into w1, then backward over w1 into w2 and out, so that
// the one-sided lag of the first pass is cancelled by the second. w1 and w2 each need length + 3
// floats. out is written after the whole line has been read, so it may be the same memory as in.
void MP_Gauss3LineStrided(const float* in, float* out, float* w1, float* w2, int length, int stride,
                          const MP_Gauss3Coefficients* k) {
    if (length < 1) return;
    const float B = k->B, b1 = k->b1, b2 = k->b2, b3 = k->b3, r = 1.0f / k->b0;
    const size_t s = (size_t)stride;
    // Three copies of the first sample stand in for the values before the line, so the border is
    // not pulled towards 0. Forward result i therefore sits at w1[i + 3].
    w1[0] = w1[1] = w1[2] = in[0];
    for (int i = 0; i < length; ++i)
        w1[i + 3] = (b1 * w1[i + 2] + b2 * w1[i + 1] + b3 * w1[i]) * r + B * in[(size_t)i * s];
    const int n = length;
    // The backward pass starts from three copies of the last forward value, which does the same
    // for the far end of the line.
    w2[n] = w2[n + 1] = w2[n + 2] = w1[n + 2];
    for (int i = n - 1; i >= 0; --i) {
        const float y = (b1 * w2[i + 1] + b2 * w2[i + 2] + b3 * w2[i + 3]) * r + B * w1[i + 3];
        w2[i] = y;
        out[(size_t)i * s] = y;
    }
}

void MP_Gauss3Line(const float* in, float* out, float* w1, float* w2, int length,
                   const MP_Gauss3Coefficients* coefs) {
    MP_Gauss3LineStrided(in, out, w1, w2, length, 1, coefs);
}

namespace {

// Lines handled together by a surround band: each lane runs the recursion of its own line with
// the same operations as MP_Gauss3LineStrided, so a line's result does not depend on its
// neighbours or on the band split.
constexpr int kGaussLanes = 16;

// Runs both passes on up to 16 lines at once. w1 and w2 hold 16 neighbouring floats per sample
// position, one for each lane, so the inner loops have a fixed count. stride is the distance
// between samples of a line, lineStep the distance between lines.
void gaussBlock(const float* in, float* out, float* w1, float* w2, int n, size_t stride,
                size_t lineStep, int lanes, const MP_Gauss3Coefficients* k) {
    const float B = k->B, b1 = k->b1, b2 = k->b2, b3 = k->b3, r = 1.0f / k->b0;
    constexpr int NL = kGaussLanes;
    float x[NL];
    for (int l = 0; l < NL; ++l) {
        const float v = in[(size_t)(l < lanes ? l : 0) * lineStep];
        w1[0 * NL + l] = w1[1 * NL + l] = w1[2 * NL + l] = v;
    }
    for (int i = 0; i < n; ++i) {
        const float* src = in + (size_t)i * stride;
        for (int l = 0; l < NL; ++l) x[l] = src[(size_t)(l < lanes ? l : 0) * lineStep];
        float* cur = w1 + (size_t)(i + 3) * NL;
        const float* p1 = cur - NL;
        const float* p2 = cur - 2 * NL;
        const float* p3 = cur - 3 * NL;
        for (int l = 0; l < NL; ++l) cur[l] = (b1 * p1[l] + b2 * p2[l] + b3 * p3[l]) * r + B * x[l];
    }
    for (int l = 0; l < NL; ++l)
        w2[(size_t)n * NL + l] = w2[(size_t)(n + 1) * NL + l] = w2[(size_t)(n + 2) * NL + l] =
            w1[(size_t)(n + 2) * NL + l];
    for (int i = n - 1; i >= 0; --i) {
        float* cur = w2 + (size_t)i * NL;
        const float* n1 = cur + NL;
        const float* n2 = cur + 2 * NL;
        const float* n3 = cur + 3 * NL;
        const float* f = w1 + (size_t)(i + 3) * NL;
        for (int l = 0; l < NL; ++l) cur[l] = (b1 * n1[l] + b2 * n2[l] + b3 * n3[l]) * r + B * f[l];
        float* dst = out + (size_t)i * stride;
        // The padding lanes are dropped here; storing them would overwrite lines of the next band
        // or run past the plane.
        for (int l = 0; l < lanes; ++l) dst[(size_t)l * lineStep] = cur[l];
    }
}

}  // namespace

// Size of one work buffer: 16 lanes times the line length plus three start values, for example 16
// * 103 = 1648 floats for 100 samples.
size_t MP_Gauss3WorkBufferFloats(int length) { return (size_t)kGaussLanes * ((size_t)std::max(length, 1) + 3); }

// Band worker for both directions: ystart and yend count lines, which are rows or columns
// depending on the stride and lineStep of the pass record. The band's private work buffers arrive
// as integers in spare1 and spare2.
void MP_Gauss3LinesWorker(TaskFuncParams job) {
    const MP_Gauss3Pass& p = *static_cast<const MP_Gauss3Pass*>(job.context);
    float* w1 = reinterpret_cast<float*>(job.spare1);
    float* w2 = reinterpret_cast<float*>(job.spare2);
    // A band without work buffers returns and leaves its part of the output unwritten.
    if (!w1 || !w2 || p.length < 1) return;
    const size_t step = (size_t)p.lineStep;
    // A band of 40 lines runs as blocks of 16, 16 and 8 lanes.
    for (u32 L = job.ystart; L < job.yend; L += kGaussLanes) {
        const int lanes = (int)std::min<u32>(kGaussLanes, job.yend - L);
        gaussBlock(p.input + L * step, p.output + L * step, w1, w2, p.length, (size_t)p.stride, step,
                   lanes, p.coefs);
    }
}

// ---------------------------------------------------------------------------------------------
// Retinex engines.

void MP_RetinexScales(float* table, int n, int size) {
    // The sigmas grow with the square of the index from 2 to size / 2 + 2: n = 5 and size = 250
    // give 2, 9.8, 33.25, 72.3 and 127. The lower limit of 1 keeps the division valid for n = 1,
    // where the table is just 2.
    const float denom = std::max(1.0f, (float)(n - 1));
    for (int i = 0; i < n; ++i) table[i] = powf((float)i / denom, 2.0f) * ((float)size * 0.5f) + 2.0f;
}

namespace {

// The Retinex engine's job record.
struct RetinexJob {
    int width;
    int height;
    int channels;
    // Channel whose plane is being processed; the per-channel engine changes it between passes,
    // when no band is running.
    int channel;
    size_t pixels;
    const u16* src;
    u16* dst;
    // One float per pixel: the plane being blurred. Each scale step leaves its result here, so it
    // is both the source of the log pass and the start of the next scale.
    float* input;
    // Holds the row-filtered plane between the two passes of a scale step.
    float* work;
    // Interleaved like the image, with channels floats per pixel: first the sum of the surround
    // logs, then, overwritten in place, the restored Retinex values.
    float* sum;
    // Three weights per pixel in RGB order, read when usePrepass is set.
    const u16* weights;
    bool usePrepass;
    float lumr, lumg, lumb;
    float w;       // 1 / scale count
    float lo;      // window minimum
    float range;   // window range
};
// The engine state is file-wide, so one engine call may run at a time; a second one would replace
// the pointers under the first one's bands.
RetinexJob g_rx;
// Five entries match the upper limit that retinexSetUp puts on the scale count.
float g_retinexScaleTable[5];
// The pass record points to these coefficients, so they may change only after all bands of a pass
// have finished; runItems waits for that.
MP_Gauss3Coefficients g_retinexCoefs;
MP_Gauss3Pass g_gaussPass;
// The engines return void, so their outcome is kept here for MP_GetLastRetinexResult.
int g_lastRetinexResult = MP_SUCCESS;

inline const RetinexJob& rxOf(const TaskFuncParams& job) { return *static_cast<const RetinexJob*>(job.context); }

void MP_RetinexChannelInputWorker(TaskFuncParams job) {
    const RetinexJob& c = rxOf(job);
    // Samples are mapped from 0..65535 to 1..257, so the later logarithm never sees 0 and a black
    // plane has the log 0.
    for (size_t p = job.ystart; p < job.yend; ++p)
        c.input[p] = (float)c.src[p * c.channels + c.channel] * (1.0f / 256.0f) + 1.0f;
}

// Builds the single luminance plane of the luminance engine. Its bands count rows, unlike the
// pixel bands of the per-channel input worker, so it has to be started with the height as item
// count.
void MP_LumRetinexInputWorker(TaskFuncParams job) {
    const RetinexJob& c = rxOf(job);
    const size_t w = (size_t)c.width;
    for (size_t y = job.ystart; y < job.yend; ++y)
        for (size_t p = y * w; p < (y + 1) * w; ++p) {
            const u16* s = c.src + p * c.channels;
            float l;
            if (c.usePrepass) {
                // The weights vary from pixel to pixel here; the factor below makes a weight of
                // 32767 count as 1.
                const u16* k = c.weights + p * 3;
                l = ((float)s[0] * (float)k[0] + (float)s[1] * (float)k[1] + (float)s[2] * (float)k[2]) *
                    (1.0f / 32767.0f);
            } else {
                l = (float)s[0] * c.lumr + (float)s[1] * c.lumg + (float)s[2] * c.lumb;
            }
            c.input[p] = l * 0.00390625f + 1.0f;
        }
}

// The first scale assigns instead of adding, so the sum buffer needs no clearing and its earlier
// contents do not matter.
void MP_RetinexSetLogWorker(TaskFuncParams job) {
    const RetinexJob& c = rxOf(job);
    for (size_t p = job.ystart; p < job.yend; ++p) c.sum[p * c.channels + c.channel] = logf(c.input[p]);
}
void MP_RetinexAddLogWorker(TaskFuncParams job) {
    const RetinexJob& c = rxOf(job);
    for (size_t p = job.ystart; p < job.yend; ++p) c.sum[p * c.channels + c.channel] += logf(c.input[p]);
}
// The luminance engine has one log sum per pixel and keeps it in the third float of the pixel's
// slot, where MP_LumRetinexRestoreWorker picks it up.
void MP_LumRetinexSetLogWorker(TaskFuncParams job) {
    const RetinexJob& c = rxOf(job);
    for (size_t p = job.ystart; p < job.yend; ++p) c.sum[p * c.channels + 2] = logf(c.input[p]);
}
void MP_LumRetinexAddLogWorker(TaskFuncParams job) {
    const RetinexJob& c = rxOf(job);
    for (size_t p = job.ystart; p < job.yend; ++p) c.sum[p * c.channels + 2] += logf(c.input[p]);
}

void MP_RetinexRestoreWorker(TaskFuncParams job) {
    const RetinexJob& c = rxOf(job);
    for (size_t p = job.ystart; p < job.yend; ++p) {
        const u16* s = c.src + p * c.channels;
        const float L = logf((float)s[0] + (float)s[1] + (float)s[2] + 3.0f);
        float* sum = c.sum + p * c.channels;
        for (int k = 0; k < 3; ++k) {
            const float I = (float)s[k] + 1.0f;
            // A flat grey area of 32767 gives about 3.75 * (10.40 - 4.86) = 20.8, close to the
            // centre 20 of the output window.
            sum[k] = (logf(I * 128.0f) - L) * (logf(I) - c.w * sum[k]) + 0.0f;
        }
        for (int k = 3; k < c.channels; ++k) sum[k] = c.lo;  // extra samples map to 0
    }
}

void MP_LumRetinexRestoreWorker(TaskFuncParams job) {
    const RetinexJob& c = rxOf(job);
    for (size_t p = job.ystart; p < job.yend; ++p) {
        const u16* s = c.src + p * c.channels;
        const float L = logf((float)s[0] + (float)s[1] + (float)s[2] + 3.0f);
        float* sum = c.sum + p * c.channels;
        // The shared surround must be read before the loop, because the loop's last turn
        // overwrites sum[2].
        const float S = c.w * sum[2];
        for (int k = 0; k < 3; ++k) {
            // Samples below 7 are raised to I = 8, so the logarithms of near-black samples stop
            // falling at log 8 and their differences are not stretched.
            const float I = (float)std::max((int)s[k] + 1, 8);
            sum[k] = (logf(I * 128.0f) - L) * (logf(I) - S) + 0.0f;
        }
        for (int k = 3; k < c.channels; ++k) sum[k] = c.lo;
    }
}

// Maps the window lo..lo + range to 0..65535 and writes the output. Items are single samples, not
// pixels, so the caller passes pixels * channels. With dynamic = 1 the window is 17 to 23: 17
// becomes 0, 20 becomes 32767 and 23 becomes 65535.
void MP_RetinexNormalizeWorker(TaskFuncParams job) {
    const RetinexJob& c = rxOf(job);
    const float scale = 65535.0f / c.range;
    for (size_t j = job.ystart; j < job.yend; ++j) {
        float v = (c.sum[j] - c.lo) * scale;
        // Clamping comes before the integer conversion, which is undefined for values out of
        // range. A NaN fails the first comparison and becomes 0.
        v = v > 0.0f ? (v < 65535.0f ? v : 65535.0f) : 0.0f;
        c.dst[j] = (u16)(int)v;
    }
}

// Runs a worker over M items in N bands [int(i M / N), int((i + 1) M / N)) (quotients in float),
// with the band's work buffers in spare1 / spare2. Returns MP_SUCCESS or MP_ABORTED.
int runItems(MP_TaskFunc worker, void* context, size_t M, int N, float** work1 = nullptr,
             float** work2 = nullptr) {
    TaskFuncParams job{};
    job.context = context;
    job.jobcount = (u32)N;
    for (int i = 0; i < N; ++i) {
        // A band's end and the next band's start come from the same expression, so there are no
        // gaps or overlaps: M = 10 and N = 4 give 0-2, 2-5, 5-7 and 7-10. Float rounding can miss
        // M for large counts, so the last end is set to M.
        const size_t a = (size_t)((float)i * (float)M / (float)N);
        size_t b = (size_t)((float)(i + 1) * (float)M / (float)N);
        if (i == N - 1 || b > M) b = M;
        // With fewer items than bands some bands are empty and are not started.
        if (b <= a) continue;
        job.ystart = (u32)a;
        job.yend = (u32)b;
        job.jobindex = (u32)i;
        // Each band gets its own pair of buffers, since bands run at the same time and the
        // recursion keeps its state there.
        job.spare1 = work1 ? (u64)(uintptr_t)work1[i] : 0;
        job.spare2 = work2 ? (u64)(uintptr_t)work2[i] : 0;
        MP_StartTask(worker, job);
    }
    // Waiting also under an abort lets the caller change or free the shared records and buffers as
    // soon as this returns.
    MP_WaitForAllTasks();
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}

// One scale step: row pass input -> work, column pass work -> input.
int scaleStep(float sigma, int N, float** w1, float** w2) {
    // Both passes use the same coefficients. The result replaces the input plane, so the next
    // scale blurs an already blurred plane and the widths add up: sigma 2 followed by 9.8 acts
    // like about 10.
    MP_Gauss3Coefs(&g_retinexCoefs, sigma);
    g_gaussPass = {g_rx.input, g_rx.work, g_rx.width, 1, g_rx.width, &g_retinexCoefs};
    int rc = runItems(MP_Gauss3LinesWorker, &g_gaussPass, (size_t)g_rx.height, N, w1, w2);
    if (rc != MP_SUCCESS) return rc;
    // For columns the roles swap: samples of a line are width floats apart and neighbouring lines
    // one float apart, so 16 adjacent columns are filtered together.
    g_gaussPass = {g_rx.work, g_rx.input, g_rx.height, g_rx.width, 1, &g_retinexCoefs};
    return runItems(MP_Gauss3LinesWorker, &g_gaussPass, (size_t)g_rx.width, N, w1, w2);
}

// Planes and band buffers of one engine call.
struct RetinexBuffers {
    float* input = nullptr;
    float* work = nullptr;
    // The 64 entries match the upper limit of bandCount, from which N comes.
    float* w1[64] = {};
    float* w2[64] = {};
    int bands = 0;
    ~RetinexBuffers() {
        std::free(input);
        std::free(work);
        for (int i = 0; i < bands; ++i) {
            std::free(w1[i]);
            std::free(w2[i]);
        }
    }
    bool allocate(size_t pixels, int width, int height, int N) {
        input = static_cast<float*>(std::malloc(pixels * sizeof(float)));
        work = static_cast<float*>(std::malloc(pixels * sizeof(float)));
        if (!input || !work) return false;
        // Set before the band buffers are allocated, so that after a failure halfway the
        // destructor frees those already obtained; the remaining pointers are null, which free
        // accepts.
        bands = N;
        // Rows and columns use the same buffers, so the longer side decides the size.
        const size_t n = MP_Gauss3WorkBufferFloats(std::max(width, height));
        for (int i = 0; i < N; ++i) {
            w1[i] = static_cast<float*>(std::malloc(n * sizeof(float)));
            w2[i] = static_cast<float*>(std::malloc(n * sizeof(float)));
            if (!w1[i] || !w2[i]) return false;
        }
        return true;
    }
};

// Common start of both engines; returns the scale count, or 0 when nothing can be done.
int retinexSetUp(const u16* src, u16* dst, int width, int height, int channels, float dynamic,
                 int scaleCount, RetinexBuffers& buf, int N) {
    // Each failure code is stored before its check, so an early return leaves the matching code
    // behind.
    g_lastRetinexResult = MP_ZEROPOINTER;
    if (!src || !dst) return 0;
    g_lastRetinexResult = MP_NORESOLUTION;
    if (width < 1 || height < 1 || channels < 3) return 0;
    const int n = std::clamp(scaleCount, 1, 5);
    // The blur size follows the longer side: 4000 pixels give 200 and thus a largest sigma of 102.
    // Sides up to 400 pixels use 20, and 5000 or more use 250.
    const int size = std::clamp((int)((float)std::max(width, height) / 20.0f), 20, 250);
    const size_t pixels = (size_t)width * (size_t)height;
    g_lastRetinexResult = MP_OUTOFMEMORY;
    // The sum lives in the engine's scratch buffer and not in RetinexBuffers, so it is not freed
    // here.
    float* sum = static_cast<float*>(MP_GetScratchBuffer((u64)pixels * channels * sizeof(float)));
    if (!sum || !buf.allocate(pixels, width, height, N)) return 0;
    g_lastRetinexResult = MP_SUCCESS;
    MP_RetinexScales(g_retinexScaleTable, n, size);
    g_rx = RetinexJob{};
    g_rx.width = width;
    g_rx.height = height;
    g_rx.channels = channels;
    g_rx.pixels = pixels;
    g_rx.src = src;
    g_rx.dst = dst;
    g_rx.input = buf.input;
    g_rx.work = buf.work;
    g_rx.sum = sum;
    g_rx.w = 1.0f / (float)n;
    // The window is centred on 20 and reaches 3 * dynamic to both sides; a larger dynamic spreads
    // the same values over less of the output range and so gives less contrast.
    g_rx.lo = 20.0f - 3.0f * dynamic;
    g_rx.range = (3.0f * dynamic + 20.0f) - g_rx.lo;
    // A dynamic of 0 would otherwise make the normalisation divide by 0.
    if (g_rx.range == 0.0f) g_rx.range = 1.0f;
    return n;
}

// Writes the output image from the finished sums. An abort during this pass can leave it partly
// written, which the returned MP_ABORTED tells the caller.
int retinexFinish(int N, int progressId, float progressOffset, float progressSpan) {
    int rc = runItems(MP_RetinexNormalizeWorker, &g_rx, g_rx.pixels * g_rx.channels, N);
    if (rc == MP_SUCCESS) ReportProgress(progressId, progressSpan * 0.9f + progressOffset);
    return rc;
}

int bandCount() { return std::clamp(MP_UI_GetThreadCount(), 1, 64); }

}  // namespace

int MP_GetLastRetinexResult() { return g_lastRetinexResult; }

// Blurs the three channels one after another through the same input and work planes and collects
// their logs in separate slots of the sum. Restoration needs the logs of all channels, so it
// follows the loop.
void MP_MT_CalcRetinex(const u16* src, u16* dst, int width, int height, int channels, float dynamic,
                       int scaleCount, int progressId, float progressOffset, float progressSpan) {
    const int N = bandCount();
    RetinexBuffers buf;
    const int n = retinexSetUp(src, dst, width, height, channels, dynamic, scaleCount, buf, N);
    if (n == 0) return;
    // The Retinex image is computed into the log sum; dst is written only by the last pass, and
    // that pass runs only when nothing was aborted before it.
    int rc = MP_SUCCESS;
    int t = 0;
    for (int c = 0; c < 3 && rc == MP_SUCCESS; ++c) {
        g_rx.channel = c;
        rc = runItems(MP_RetinexChannelInputWorker, &g_rx, g_rx.pixels, N);
        for (int k = 0; k < n && rc == MP_SUCCESS; ++k) {
            rc = scaleStep(g_retinexScaleTable[k], N, buf.w1, buf.w2);
            if (rc == MP_SUCCESS)
                rc = runItems(k == 0 ? MP_RetinexSetLogWorker : MP_RetinexAddLogWorker, &g_rx, g_rx.pixels, N);
            if (rc == MP_SUCCESS) {
                ++t;
                // The blur steps share 70 percent of the span: with 4 scales, step 6 of 12 reports
                // 35 percent.
                ReportProgress(progressId, (float)t * (progressSpan * 0.7f) / (float)(3 * n) + progressOffset);
            }
        }
    }
    if (rc == MP_SUCCESS) {
        ReportProgress(progressId, progressSpan * 0.7f + progressOffset);
        rc = runItems(MP_RetinexRestoreWorker, &g_rx, g_rx.pixels, N);
    }
    if (rc == MP_SUCCESS) {
        ReportProgress(progressId, progressSpan * 0.8f + progressOffset);
        rc = retinexFinish(N, progressId, progressOffset, progressSpan);
    }
    g_lastRetinexResult = rc;
}

// Same course as MP_MT_CalcRetinex, but with one luminance plane, so a scale costs one blur
// instead of three and all three channels are compared with the same surround.
void MP_MT_CalcLumRetinex(const u16* src, u16* dst, int width, int height, int channels,
                          float dynamic, int scaleCount, int progressId, float progressOffset,
                          float progressSpan, const Params* params, const u16* weightImage) {
    // Checked before the set-up because the luminance weights are read from params.
    if (!params) {
        g_lastRetinexResult = MP_ZEROPOINTER;
        return;
    }
    const int N = bandCount();
    RetinexBuffers buf;
    const int n = retinexSetUp(src, dst, width, height, channels, dynamic, scaleCount, buf, N);
    if (n == 0) return;
    g_rx.weights = weightImage;
    // Without supersampling the weight image is ignored and the constant weights of params apply;
    // retinexCompute does not fill the image in that case.
    g_rx.usePrepass = MP_UI_GetSupersampling() > 0 && weightImage;
    g_rx.lumr = params->lumr;
    g_rx.lumg = params->lumg;
    g_rx.lumb = params->lumb;
    int rc = runItems(MP_LumRetinexInputWorker, &g_rx, (size_t)height, N);
    for (int k = 0; k < n && rc == MP_SUCCESS; ++k) {
        rc = scaleStep(g_retinexScaleTable[k], N, buf.w1, buf.w2);
        if (rc == MP_SUCCESS)
            rc = runItems(k == 0 ? MP_LumRetinexSetLogWorker : MP_LumRetinexAddLogWorker, &g_rx, g_rx.pixels, N);
        if (rc == MP_SUCCESS)
            ReportProgress(progressId, (float)(k + 1) * (progressSpan * 0.7f) / (float)n + progressOffset);
    }
    if (rc == MP_SUCCESS) {
        ReportProgress(progressId, progressSpan * 0.7f + progressOffset);
        rc = runItems(MP_LumRetinexRestoreWorker, &g_rx, g_rx.pixels, N);
    }
    if (rc == MP_SUCCESS) {
        ReportProgress(progressId, progressSpan * 0.8f + progressOffset);
        rc = retinexFinish(N, progressId, progressOffset, progressSpan);
    }
    g_lastRetinexResult = rc;
}

// ---------------------------------------------------------------------------------------------
// Retinex tone-mapping kernels.

namespace {

struct RetinexMixJob {
    int width;
    int height;
    const u16* src;
    u16* dst;
    const u16* intermediate;
    int blendMode;
    float opacity;
    // Factor on the slider curve; the product is the share of the Retinex image in the mix.
    float strength;
    const Params* params;
};
RetinexMixJob g_mix;

void curveTableWorker(TaskFuncParams job) {
    const RetinexMixJob& c = *static_cast<const RetinexMixJob*>(job.context);
    // Slider 5 holds six curve points as x, y pairs, x at even and y at odd indices. The first x
    // is fixed at 0, so k[0] has no effect here.
    const float* k = c.params->p[5];
    const int end = std::min<int>((int)job.yend, MP_TM_TABLESIZE);
    MP_FillSplineLUT((int)job.ystart, end, MP_SharedFloatTable, 0.0f, k[2], k[4], k[6], k[8], k[10], k[1],
                     k[3], k[5], k[7], k[9], k[11]);
    // Each band scales just the entries it has filled, so no entry is multiplied twice.
    for (int i = (int)job.ystart; i < end; ++i) MP_SharedFloatTable[i] *= c.strength;
}

}  // namespace

void MP_RetinexCurveTableWorker(TaskFuncParams job) { curveTableWorker(job); }

// Plain mix for full opacity, blend mode 0 and no regions. The table, indexed by the mean of the
// source's channels, gives the share t: source 10000, Retinex 20000 and t = 0.25 give 12500.
void MP_RetinexMixWorker(TaskFuncParams job) {
    const RetinexMixJob& c = *static_cast<const RetinexMixJob*>(job.context);
    const size_t w = (size_t)c.width;
    for (size_t p = job.ystart * w; p < job.yend * w; ++p) {
        const u16* O = c.src + p * 3;
        const u16* T = c.intermediate + p * 3;
        u16* d = c.dst + p * 3;
        // The source samples are copied before d is written, so src and dst may be the same image,
        // as in the later rounds of the iterative driver.
        const float o0 = O[0], o1 = O[1], o2 = O[2];
        const int i = (int)((o0 + o1 + o2) * 0.33333f) & 0xFFFF;
        const float t = MP_SharedFloatTable[i];
        d[0] = (u16)(int)((float)T[0] * t + (1.0f - t) * o0);
        d[1] = (u16)(int)((float)T[1] * t + (1.0f - t) * o1);
        d[2] = (u16)(int)((float)T[2] * t + (1.0f - t) * o2);
    }
}

void MP_RetinexBlendWorker(TaskFuncParams job) {
    const RetinexMixJob& c = *static_cast<const RetinexMixJob*>(job.context);
    const bool regions = c.params->geometry_needed != 0;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y)
        for (int x = 0; x < c.width; ++x) {
            const size_t p = (size_t)y * c.width + x;
            const u16* Os = c.src + p * 3;
            const u16* Ts = c.intermediate + p * 3;
            u16* d = c.dst + p * 3;
            float O[3] = {MP_TMToFloat(Os[0]), MP_TMToFloat(Os[1]), MP_TMToFloat(Os[2])};
            const float g = regions ? MP_CalcGeometryMethodOpacity(x, y, c.width, c.height, 7, c.params) : 1.0f;
            // Pixels outside the regions get the source, since dst may hold something else before
            // this pass.
            if (g <= 0.0f) {
                for (int k = 0; k < 3; ++k) d[k] = MP_TMStore(O[k]);
                continue;
            }
            const float t = MP_SharedFloatTable[(int)((O[0] + O[1] + O[2]) * 0.33333f * 65535.0f) & 0xFFFF];
            float M[3];
            for (int k = 0; k < 3; ++k) M[k] = (1.0f - t) * O[k] + t * MP_TMToFloat(Ts[k]);
            MP_BlendPixelWithOpacity(M, O, M, c.blendMode, c.opacity);
            MP_MixRGB(O, M, g);
            for (int k = 0; k < 3; ++k) d[k] = MP_TMStore(M[k]);
        }
}

namespace {

enum RetinexKind { RX_RGB, RX_LUM };

// Steps 3 to 7 of the Retinex kernels on the caller's buffers. Returns MP_SUCCESS, or the
// engine's failure with dst untouched.
int retinexCompute(RetinexKind kind, int width, int height, u16* src, u16* dst, int srcBpp, int dstBpp,
                   Params* params, u16* intermediate, u16* weights) {
    const float p0 = params->p[0][0], p1 = params->p[1][0], p2 = params->p[2][0];
    // The first slider gives 1 scale at 0, 3 at 0.5 and 5 at 1.
    const int scales = (int)(p0 * 4.0f + 1.0f);
    // The power lifts the middle of the luminance kernel's strength slider: 0.5 becomes about
    // 0.57, while 0 and 1 stay.
    const float f = kind == RX_RGB ? p1 : powf(p1, 0.8f);
    // Slider values 0 to 1 give a dynamic of 1 to 2.5 per channel and 1.25 to 3.5 on luminance.
    const float dynamic = kind == RX_RGB ? p2 * 1.5f + 1.0f : p2 * 2.25f + 1.25f;
    const int id = MP_KernelProgressId;
    const float offset = MP_KernelProgressOffset, span = MP_KernelProgressScale;

    // Strength table.
    g_mix = RetinexMixJob{width, height, src, dst, intermediate, (int)params->p[6][0],
                          params->p[6][1] * 0.01f, f, params};
    const int N = MP_UI_GetThreadCount();
    int rc = runItems(MP_RetinexCurveTableWorker, &g_mix, MP_TM_TABLESIZE, N);
    if (rc != MP_SUCCESS) return rc;
    // Retinex image.
    if (kind == RX_LUM && MP_UI_GetSupersampling() > 0)
        MP_PreSmoothImage(0.25f, src, weights, width, height, srcBpp, dstBpp);
    // The engine writes to the intermediate image, not to dst, so a failure or an abort in it
    // leaves dst unchanged.
    if (kind == RX_RGB)
        MP_MT_CalcRetinex(src, intermediate, width, height, 3, dynamic, scales, id, offset, span);
    else
        MP_MT_CalcLumRetinex(src, intermediate, width, height, 3, dynamic, scales, id, offset, span,
                             params, weights);
    rc = MP_GetLastRetinexResult();
    if (rc != MP_SUCCESS) return rc;
    // Regions and the mix into dst; once started it runs to the end.
    rc = MP_PrepareGeometrySets(width, height, 7, params);
    if (rc != MP_SUCCESS) return rc;
    // Last chance to stop: after this the mix runs to the end, so dst is either untouched or
    // complete.
    if (MP_UI_GetAbort()) return MP_ABORTED;
    const bool blend = params->geometry_needed != 0 || (float)g_mix.blendMode > 0.0f || g_mix.opacity < 1.0f;
    TaskFuncParams templ{};
    templ.context = &g_mix;
    templ.params = params;
    MP_RunBandsComplete(blend ? MP_RetinexBlendWorker : MP_RetinexMixWorker, templ, height,
                        MP_PassesOf64Rows(height));
    return MP_SUCCESS;
}

int retinexKernel(RetinexKind kind, int width, int height, u16* src, u16* dst, int srcBpp, int dstBpp,
                  Params* params) {
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    const int id = MP_KernelProgressId;
    const float end = MP_KernelProgressOffset + MP_KernelProgressScale;
    // The intermediate image is read as RGB48 whatever byte count the caller gives.
    const size_t pixels = (size_t)width * (size_t)height;
    u16* intermediate = static_cast<u16*>(std::malloc(pixels * 6));
    // Only the luminance kernel needs the weight image; for the other one the pointer stays null,
    // and freeing it is harmless.
    u16* weights = kind == RX_LUM ? static_cast<u16*>(std::malloc(pixels * 6)) : nullptr;
    if (!intermediate || (kind == RX_LUM && !weights)) {
        std::free(intermediate);
        std::free(weights);
        ReportProgress(id, end);
        return MP_OUTOFMEMORY;
    }
    const int rc = retinexCompute(kind, width, height, src, dst, srcBpp, dstBpp, params, intermediate, weights);
    if (rc == MP_SUCCESS) ReportProgress(id, end);
    std::free(intermediate);
    std::free(weights);
    return rc;
}

}  // namespace

int MP_calcPixelRetinex(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                        int dstBytesPerPixel, Params* params) {
    return retinexKernel(RX_RGB, width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params);
}

int MP_calcPixelLumRetinex(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                           int dstBytesPerPixel, Params* params) {
    return retinexKernel(RX_LUM, width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params);
}

// Variant for callers that run the kernel repeatedly and keep the buffer themselves. intermediate
// needs 6 bytes per pixel, and a null one is reported as MP_OUTOFMEMORY before the other arguments
// are checked.
int MP_CalcRetinexBuffered(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                           int dstBytesPerPixel, Params* params, u16* intermediate) {
    if (!intermediate) return MP_OUTOFMEMORY;
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    return retinexCompute(RX_RGB, width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params,
                          intermediate, nullptr);
}

// weightImage needs 6 bytes per pixel as well; it is required even without supersampling, when it
// stays unused.
int MP_CalcLumRetinexBuffered(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                              int dstBytesPerPixel, Params* params, u16* intermediate,
                              u16* weightImage) {
    if (!intermediate || !weightImage) return MP_OUTOFMEMORY;
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    return retinexCompute(RX_LUM, width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params,
                          intermediate, weightImage);
}
