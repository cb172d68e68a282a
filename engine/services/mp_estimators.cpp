/*
 * Reduces an RGB48 image to single figures by summing a per-pixel response and dividing by a
 * sample count. The public functions check their arguments and work out the divisor first, then
 * fill an EstimatorJob on their own stack and pass it to runBands, where each band writes one slot
 * and the slots are added in index order. MP_EstimateContrast differs: it shrinks the image into
 * the engine's scratch block and sums over the copy in a plain loop. The engine guard is held
 * while bands run or the scratch block is in use. Timing starts before the guard is taken, so a
 * printed time includes any wait for it.
 */
#include "services/mp_estimators.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/mp_bands.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"

namespace {

// Sets the size of the slot array as well as the split. Another value would change the results
// slightly, because float sums depend on their grouping, and the self-difference clearly, because
// it takes its roots per band.
constexpr int kEstimatorBands = 64;
constexpr float kThird = 0.33333f;        // as stored, not 1/3
constexpr float kThirdFine = 0.333333f;   // the self-difference's own
constexpr float kInv65535 = 1.0f / 65535.0f;
// For normally distributed values the mean absolute value times the root of pi / 2 is the standard
// deviation; this turns summed kernel responses into a sigma.
const float kSqrtHalfPi = sqrtf(1.5707964f);

// One job is shared by all bands. Workers treat the inputs as read-only and write only their own
// slot; the failure flag is atomic because several bands may raise it at once.
struct EstimatorJob {
    const u16* image;
    int width, height, step;
    int half;             // self-difference only
    float samples;        // self-difference only: sample count of the whole image
    std::atomic<bool> failed{false};  // a band's working rows could not be allocated
    float slot[kEstimatorBands];
};

// Does no bounds check: callers keep x and y inside the image. A sum is at most 3 * 65535 =
// 196605, so even eight times that fits an int in the kernels below.
inline int channelSum(const EstimatorJob& j, int x, int y) {
    const u16* p = j.image + ((size_t)y * (size_t)j.width + (size_t)x) * 3;
    return (int)p[0] + (int)p[1] + (int)p[2];
}

// Sum of |kernel| over the interior samples of a band; `Kernel` gives the response at (x, y).
template <typename Kernel>
float interiorSum(const EstimatorJob& j, const TaskFuncParams& t, Kernel kernel) {
    const int s = j.step;
    // The 3 x 3 kernels reach one pixel out, so the first and last row and column are left out. A
    // band holding nothing else returns 0.
    const int yEnd = std::min((int)t.yend, j.height - 1);
    float sum = 0.0f;
    // Sampling restarts with each band: rows 10..19 at step 3 give 10, 13, 16 and 19, wherever the
    // band before stopped. The sampled rows thus depend on the split, one more reason to keep it
    // fixed.
    for (int y = std::max((int)t.ystart, 1); y < yEnd; y += s)
        for (int x = 1; x < j.width - 1; x += s) sum += (float)std::abs(kernel(x, y));
    return sum;
}

// Every row and column of the weights adds up to 0, so flat areas, even ramps and straight
// horizontal or vertical edges cancel and mostly noise remains. A lone pixel of sum 300 on black
// gives 4 * 300 = 1200.
inline int noiseKernel(const EstimatorJob& j, int x, int y) {
    return channelSum(j, x - 1, y - 1) - 2 * channelSum(j, x, y - 1) + channelSum(j, x + 1, y - 1) -
           2 * channelSum(j, x - 1, y) + 4 * channelSum(j, x, y) - 2 * channelSum(j, x + 1, y) +
           channelSum(j, x - 1, y + 1) - 2 * channelSum(j, x, y + 1) + channelSum(j, x + 1, y + 1);
}

// The weights add up to 0 only as a whole, so straight edges do respond: a dark centre beside a
// column of sum 300 gives -3 * 300 = -900.
inline int edgeKernel(const EstimatorJob& j, int x, int y) {
    return 8 * channelSum(j, x, y) - channelSum(j, x - 1, y - 1) - channelSum(j, x, y - 1) -
           channelSum(j, x + 1, y - 1) - channelSum(j, x - 1, y) - channelSum(j, x + 1, y) -
           channelSum(j, x - 1, y + 1) - channelSum(j, x, y + 1) - channelSum(j, x + 1, y + 1);
}

void MP_EstimateDeNoiseWorker(TaskFuncParams t) {
    EstimatorJob& j = *static_cast<EstimatorJob*>(t.context);
    j.slot[t.jobindex] = interiorSum(j, t, [&](int x, int y) { return noiseKernel(j, x, y); });
}

void MP_EstimateSharpenWorker(TaskFuncParams t) {
    EstimatorJob& j = *static_cast<EstimatorJob*>(t.context);
    j.slot[t.jobindex] = interiorSum(j, t, [&](int x, int y) { return edgeKernel(j, x, y); });
}

void MP_EstimateColorWorker(TaskFuncParams t) {
    EstimatorJob& j = *static_cast<EstimatorJob*>(t.context);
    float sum = 0.0f;
    for (int y = (int)t.ystart; y < (int)t.yend; y += 3) {
        const u16* row = j.image + (size_t)y * (size_t)j.width * 3;
        for (int x = 0; x < j.width; x += 3) {
            const u16* p = row + (size_t)x * 3;
            const int R = p[0], G = p[1], B = p[2];
            const float m = (float)(R + G + B) * kThird;
            const int mi = (int)m;
            // The small addend keeps black pixels from dividing by zero. Pure red (60000, 0, 0)
            // has m = 19999.8 and mi = 19999, so the spread is 40001 + 19999 + 19999 = 79999 and
            // the pixel adds about 4.0.
            sum += (float)(std::abs(mi - R) + std::abs(mi - G) + std::abs(mi - B)) / (m + 0.001f);
        }
    }
    j.slot[t.jobindex] = sum;
}

void MP_EstimateGammaWorker(TaskFuncParams t) {
    EstimatorJob& j = *static_cast<EstimatorJob*>(t.context);
    float sum = 0.0f;
    for (int y = (int)t.ystart; y < (int)t.yend; y += 2) {
        const u16* row = j.image + (size_t)y * (size_t)j.width * 3;
        for (int x = 0; x < j.width; x += 2) {
            const u16* p = row + (size_t)x * 3;
            sum += (float)((int)p[0] + (int)p[1] + (int)p[2]);
        }
    }
    j.slot[t.jobindex] = sum;
}

// Rows are band rows shifted by `half`. Every offset keeps its own sum, in sample order, so one
// pass over the band gives the same sums as one pass per offset. The channel sums of the band's
// rows and their neighbourhood are formed once per band.
void MP_EstimateImageCompareWorker(TaskFuncParams t) {
    EstimatorJob& j = *static_cast<EstimatorJob*>(t.context);
    const int half = j.half, s = j.step, W = j.width;
    // 2 x half + 1 offsets a side: for an even n one more than n.
    const int side = 2 * half + 1;
    // Bands are cut from the rows that have a full neighbourhood, counted from 0. With half = 2,
    // band rows 0..9 stand for centre rows 2..11 and need image rows 0..13.
    const int y0 = (int)t.ystart + half, y1 = (int)t.yend + half;
    // Rows y0 - half .. y1 - 1 + half, all inside the image.
    const int planeFirst = y0 - half, planeRows = (y1 - 1 + half) - planeFirst + 1;
    // Starts at zero through the trailing brackets. Allocation must not throw inside a worker, so
    // a failure is reported through the job's flag and the slot stays at 0.
    std::unique_ptr<float[]> Q(new (std::nothrow) float[(size_t)side * side]());
    std::unique_ptr<int[]> sums(new (std::nothrow) int[(size_t)planeRows * W]);
    if (!Q || !sums) {
        j.failed.store(true);
        return;
    }
    for (int r = 0; r < planeRows; ++r) {
        const u16* p = j.image + (size_t)(planeFirst + r) * W * 3;
        int* d = sums.get() + (size_t)r * W;
        for (int x = 0; x < W; ++x) d[x] = (int)p[3 * x] + (int)p[3 * x + 1] + (int)p[3 * x + 2];
    }
    for (int y = y0; y < y1; y += s) {
        const int* centreRow = sums.get() + (size_t)(y - planeFirst) * W;
        for (int x = half; x < W - half; x += s) {
            const int c = centreRow[x];
            float* q = Q.get();
            for (int dy = -half; dy <= half; ++dy) {
                const int* row = centreRow + (ptrdiff_t)dy * W + x - half;
                for (int k = 0; k < side; ++k) {
                    const float v = (float)(row[k] - c) * kInv65535 * kThirdFine;
                    // Sums squares per offset; q moves on by one line of offsets after each dy, so
                    // Q is laid out as a side x side grid.
                    q[k] += v * v;
                }
                q += side;
            }
        }
    }
    float slot = 0.0f;
    // Index of offset (0, 0), where a pixel meets itself: 12 for half = 2. With n = 1 it is the
    // only entry, hence a result of 0.
    const size_t centre = (size_t)half * side + half;
    // The root is taken per band and offset, before the bands are added: two bands with sums 9 and
    // 16 give 3 + 4 = 7, where a single band would give 5.
    for (size_t k = 0; k < (size_t)side * side; ++k)
        if (k != centre) slot += sqrtf(Q[k]) / j.samples;
    j.slot[t.jobindex] = slot;
}

// Clears the slots first, so a band that gets no rows adds 0. The self-difference must also look
// at job.failed before using the total.
float runBands(MP_TaskFunc worker, EstimatorJob& job, int rows) {
    TaskFuncParams t{};
    t.context = &job;
    std::fill(job.slot, job.slot + kEstimatorBands, 0.0f);
    MP_RunBandsComplete(worker, t, rows, 1, kEstimatorBands);
    float total = 0.0f;
    for (int i = 0; i < kEstimatorBands; ++i) total += job.slot[i];
    return total;
}

bool timingLines() { return MP_UI_GetDebugOutput() && MP_UI_GetAnimMode() != 1; }

// Divisor of the noise and edge measures: ((w - 2) / s - 2) x ((h - 2) / s - 2) x 6; 0 when a
// factor is 0 or below (two negative factors would otherwise pass for a size).
long long interiorDivisor(int width, int height, int s) {
    // For 100 x 80 at step 2 this is (49 - 2) * (39 - 2) * 6 = 10434. The 6 is the root of the
    // summed squared weights of the noise kernel (36).
    const long long a = (width - 2) / s - 2, b = (height - 2) / s - 2;
    return a > 0 && b > 0 ? a * b * 6 : 0;
}

// The band total of `worker` over the whole image (step 0 for the workers that take none), under
// the engine guard.
float imageTotal(MP_TaskFunc worker, const u16* image, int width, int height, int step) {
    MP_EngineGuard guard;
    EstimatorJob job{};
    job.image = image;
    job.width = width;
    job.height = height;
    job.step = step;
    return runBands(worker, job, height);
}

}  // namespace

float MP_EstimateDeNoise(int width, int height, const u16* image, int step) {
    const double start = MP_TimerNow();
    if (!image) return (float)MP_ZEROPOINTER;
    const int s = std::max(step, 1);
    const long long divisor = interiorDivisor(width, height, s);
    if (width < 1 || height < 1 || divisor <= 0) return (float)MP_NORESOLUTION;
    const float total = imageTotal(MP_EstimateDeNoiseWorker, image, width, height, s);
    const float sigma = kSqrtHalfPi * (total * kThird * kInv65535) / (float)divisor;
    if (timingLines()) printf("%11.4f ms Estimate DeNoise - %f\r\n", MP_TimerElapsedMs(start), sigma);
    // The timing line shows sigma itself; the caller gets ten times that.
    return sigma * 10.0f;
}

float MP_EstimateColor(int width, int height, const u16* image) {
    const double start = MP_TimerNow();
    if (!image) return (float)MP_ZEROPOINTER;
    // One sample stands for a 3 x 3 block, so fewer than nine pixels give a divisor of 0 and the
    // error code.
    const long long divisor = (long long)width * (long long)height / 9;
    if (width < 1 || height < 1 || divisor <= 0) return (float)MP_NORESOLUTION;
    const float total = imageTotal(MP_EstimateColorWorker, image, width, height, 0);
    const float result = total * kThird / (float)divisor;
    if (timingLines()) printf("%11.4f ms Estimate Color - %f\r\n", MP_TimerElapsedMs(start), result);
    return result;
}

float MP_EstimateGamma(int width, int height, const u16* image) {
    const double start = MP_TimerNow();
    if (!image) return (float)MP_ZEROPOINTER;
    // The width is halved and cut first, the product afterwards: 5 x 3 gives 2 * 3 / 2 = 3, and a
    // width of 1 gives 0, which is refused.
    const long long divisor = (long long)(width / 2) * (long long)height / 2;
    if (width < 1 || height < 1 || divisor <= 0) return (float)MP_NORESOLUTION;
    const float total = imageTotal(MP_EstimateGammaWorker, image, width, height, 0);
    const float result = total * kThird * kInv65535 / (float)divisor;
    if (timingLines()) printf("%11.4f ms Estimate Gamma - %f\r\n", MP_TimerElapsedMs(start), result);
    return result;
}

float MP_EstimateSharpen(int width, int height, int step, const u16* image) {
    const double start = MP_TimerNow();
    if (!image) return (float)MP_ZEROPOINTER;
    const int s = std::max(step, 1);
    const long long divisor = interiorDivisor(width, height, s);
    if (width < 1 || height < 1 || divisor <= 0) return (float)MP_NORESOLUTION;
    const float total = imageTotal(MP_EstimateSharpenWorker, image, width, height, s);
    const float result = kSqrtHalfPi * (total * kThird * kInv65535) / (float)divisor;
    if (timingLines()) printf("%11.4f ms Estimate Sharpen - %f\r\n", MP_TimerElapsedMs(start), result);
    return result;
}

float MP_EstimateSharpenImageCompare(int width, int height, int step, const u16* image, int n) {
    const double start = MP_TimerNow();
    if (!image) return (float)MP_ZEROPOINTER;
    if (n < 1 || width < 1 || height < 1) return (float)MP_NORESOLUTION;
    const int s = std::max(step, 1);
    const int half = n / 2;
    const long long rows = height - 2LL * half, cols = width - 2LL * half;
    if (rows <= 0 || cols <= 0) return (float)MP_NORESOLUTION;
    MP_EngineGuard guard;
    EstimatorJob job{};
    job.image = image;
    job.width = width;
    job.height = height;
    job.step = s;
    job.half = half;
    // Rounds up per side: 96 rows and 46 columns at step 5 count as 20 * 10 = 200 samples.
    job.samples = (float)(((rows + s - 1) / s) * ((cols + s - 1) / s));
    const float total = runBands(MP_EstimateImageCompareWorker, job, (int)rows);
    // Checked once all bands are done; a total that lacks a band's share is dropped.
    if (job.failed.load()) return (float)MP_OUTOFMEMORY;
    const float result = total / (float)((long long)n * n) * 10000.0f;
    if (timingLines())
        printf("%11.4f ms Estimate Sharpen ImageCompare (NxN:%d) - %f\r\n", MP_TimerElapsedMs(start), n, result);
    return result;
}

float MP_EstimateContrast(int width, int height, const u16* image, float megapixels) {
    const double start = MP_TimerNow();
    if (!image) return (float)MP_ZEROPOINTER;
    // Written as a negated comparison so that NaN is refused too.
    if (width < 1 || height < 1 || !(megapixels > 0.0f)) return (float)MP_NORESOLUTION;
    float W = (float)width, H = (float)height;
    const float limit = megapixels * 1000000.0f;
    // Each round keeps 0.9025 of the area. 2000 x 1500 with a limit of 1 MP takes 11 rounds and
    // ends at 1137 x 853. An image within the limit keeps its size but still goes through the
    // resampler.
    while (W * H > limit) {
        W *= 0.95f;
        H *= 0.95f;
    }
    const int w = (int)W, h = (int)H;
    // The divisor below holds (w - 4) * (h - 4), which must stay positive; it equals
    // interiorDivisor at step 1.
    if (w <= 4 || h <= 4) return (float)MP_NORESOLUTION;
    MP_EngineGuard guard;
    u16* reduced = static_cast<u16*>(MP_GetScratchBuffer((u64)w * (u64)h * 3 * sizeof(u16)));
    if (!reduced) return 0.01f;
    MP_MT_ResampleRGB48((float)w, (float)h, (float)w, (float)width, (float)height, 0.0f, 0.0f, (float)width,
                        (float)height, image, reduced);
    // The reduction runs in bands that the abort flag may have left out.
    if (MP_UI_GetAbort()) return (float)MP_ABORTED;
    EstimatorJob job{};
    job.image = reduced;
    job.width = w;
    job.height = h;
    float total = 0.0f;
    for (int y = 1; y <= h - 2; ++y)
        for (int x = 1; x <= w - 2; ++x) total += (float)std::abs(noiseKernel(job, x, y));
    const float result = kSqrtHalfPi * (total * kThird * kInv65535) / (float)((long long)(w - 4) * (h - 4) * 6);
    if (timingLines())
        printf("%11.4f ms Estimate Contrast (%f MP) - %f\r\n", MP_TimerElapsedMs(start), megapixels, result);
    return result;
}
