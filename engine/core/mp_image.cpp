/*
 * Mirrors, copies and measures whole pictures of interleaved 16-bit RGB, and works out white
 * values and preview sizes. The threaded entries fill an ImageJob on their own stack, hand it to
 * MP_RunBandsComplete as context, and each worker handles rows ystart to yend. Workers that
 * measure leave one result per band in an array indexed by jobindex, which the calling thread
 * merges once the run has ended. Luminance weights are read from the settings on each call, so
 * results follow the current settings. MP_FitToMegapixels also writes back to them, storing the
 * preview scale.
 */
#include "core/mp_image.h"
#include "core/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/mp_bands.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"

namespace {

constexpr float kInv65535 = MP_U16_TO_F;  // 1/65535 in single precision

// One instance is shared by all bands of a run. Workers leave its fields alone and write through
// its pointers only, to rows or jobindex slots no other band uses, so no lock is needed. The flips
// work in place on dst and leave src null.
struct ImageJob {
    int width;
    int height;
    const u16* src;
    u16* dst;
    float* sums;     // per-band bandSums of the average
    float* minima;   // per-band bandSums of the luminance range
    float* maxima;
    float lr, lg, lb;
    int qr, qg, qb;
};

// Band count capped by the pixel count: the first limit the pixel count stays below sets it.
int cappedJobs(long long pixels, const long long (&limits)[6], const int (&caps)[6]) {
    // With the copy limits, 100000 pixels are not below 60000 but below 125000, so at most 4 bands
    // run. A count at or above the last limit gets the full number of jobs.
    int n = MP_BandJobs();
    for (int i = 0; i < 6; ++i)
        if (pixels < limits[i]) return std::min(n, caps[i]);
    return n;
}

void flipHorizontalWorker(TaskFuncParams job) {
    const ImageJob* c = static_cast<const ImageJob*>(job.context);
    const int w = c->width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        u16* row = c->dst + (size_t)y * w * 3;
        // The middle column of an odd width stays where it is.
        for (int x = 0, e = w - 1; x < w / 2; ++x, --e) {
            std::swap(row[x * 3], row[e * 3]);
            std::swap(row[x * 3 + 1], row[e * 3 + 1]);
            std::swap(row[x * 3 + 2], row[e * 3 + 2]);
        }
    }
}

void flipVerticalWorker(TaskFuncParams job) {
    const ImageJob* c = static_cast<const ImageJob*>(job.context);
    const size_t n = (size_t)c->width * 3;
    // The bands cover only the upper height / 2 rows, and each partner row lies in the lower half,
    // so no two bands touch the same row. With height 5, rows 0 and 1 swap with 4 and 3 and row 2
    // stays.
    for (u32 y = job.ystart; y < job.yend; ++y) {
        u16* a = c->dst + y * n;
        u16* b = c->dst + (size_t)(c->height - 1 - (int)y) * n;
        std::swap_ranges(a, a + n, b);
    }
}

// Sum of R*lr + G*lg + B*lb over rows [y0, y1) without the 1/65535 factor.
float weightedRowsSum(const u16* img, int W, u32 y0, u32 y1, float lr, float lg, float lb) {
    float total = 0.0f;
    for (u32 y = y0; y < y1; ++y) {
        const u16* p = img + (size_t)y * W * 3;
        // Below 30000 pixels a row's channel sum fits an int: 30000 x 65535 is 1966050000, under
        // 2147483647. Wider rows are summed in float instead. Raising the limit past 32768 would
        // let a bright row overflow.
        if (W < 30000) {
            int sr = 0, sg = 0, sb = 0;
            for (int x = 0; x < W; ++x, p += 3) {
                sr += p[0];
                sg += p[1];
                sb += p[2];
            }
            total += (float)sr * lr + (float)sg * lg + (float)sb * lb;
        } else {
            for (int x = 0; x < W; ++x, p += 3) total += (float)p[0] * lr + (float)p[1] * lg + (float)p[2] * lb;
        }
    }
    return total;
}

void averageWorker(TaskFuncParams job) {
    const ImageJob* c = static_cast<const ImageJob*>(job.context);
    c->sums[job.jobindex] = weightedRowsSum(c->src, c->width, job.ystart, job.yend, c->lr, c->lg, c->lb);
}

void minMaxRows(const u16* img, int W, u32 y0, u32 y1, int qr, int qg, int qb, long long* lmin,
                long long* lmax) {
    // Starts from the values passed in, so the caller must set both before the first call.
    long long mn = *lmin, mx = *lmax;
    for (u32 y = y0; y < y1; ++y) {
        const u16* p = img + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, p += 3) {
            long long l = (long long)p[0] * qr + (long long)p[1] * qg + (long long)p[2] * qb;
            if (l < mn) mn = l;
            if (l > mx) mx = l;
        }
    }
    *lmin = mn;
    *lmax = mx;
}

// Divided by kLumScale this is about 2.00003, above full white for weights that add up to 1. A
// minimum of about 2 with a maximum of 0 therefore means that no pixel was measured.
constexpr long long kLumStartMin = 2147483647;
constexpr float kLumScale = 1073725440.0f;  // 65535 * 16384

void minMaxWorker(TaskFuncParams job) {
    const ImageJob* c = static_cast<const ImageJob*>(job.context);
    long long mn = kLumStartMin, mx = 0;
    minMaxRows(c->src, c->width, job.ystart, job.yend, c->qr, c->qg, c->qb, &mn, &mx);
    c->minima[job.jobindex] = (float)mn / kLumScale;
    c->maxima[job.jobindex] = (float)mx / kLumScale;
}

void copyWorker(TaskFuncParams job) {
    const ImageJob* c = static_cast<const ImageJob*>(job.context);
    const size_t n = (size_t)c->width * 3;
    std::memcpy(c->dst + job.ystart * n, c->src + job.ystart * n, (job.yend - job.ystart) * n * sizeof(u16));
}

void greyWorker(TaskFuncParams job) {
    const ImageJob* c = static_cast<const ImageJob*>(job.context);
    const size_t w = (size_t)c->width;
    const u16* g = c->src + job.ystart * w;
    u16* d = c->dst + job.ystart * w * 3;
    // Each grey sample feeds three output samples, hence the row offset of w for the source and w
    // x 3 for the destination.
    for (size_t i = 0, n = (job.yend - job.ystart) * w; i < n; ++i, d += 3) d[0] = d[1] = d[2] = g[i];
}

// Width or height given as float, truncated; 0 for anything not at least 1.
int floatSize(float v) { return v >= 1.0f ? MP_SafeTrunc(v) : 0; }

// x clamped to [0, 255], NaN to 0.
float clamp255(float x) {
    // Written as a negated comparison because NaN fails every comparison; a test for x <= 0 would
    // let it through.
    if (!(x > 0.0f)) return 0.0f;
    return x > 255.0f ? 255.0f : x;
}

}  // namespace

void MP_MT_FlipRGB48Horizontal(u16* image, int width, int height) {
    if (!image || width < 1 || height < 1) return;
    ImageJob c{};
    c.width = width;
    c.height = height;
    c.dst = image;
    TaskFuncParams t{};
    t.context = &c;
    MP_RunBandsComplete(flipHorizontalWorker, t, height);
}

void MP_MT_FlipRGB48Vertical(u16* image, int width, int height) {
    if (!image || width < 1 || height < 2) return;
    ImageJob c{};
    c.width = width;
    c.height = height;
    c.dst = image;
    TaskFuncParams t{};
    t.context = &c;
    MP_RunBandsComplete(flipVerticalWorker, t, height / 2);
}

void MP_CalcBorderMeanColor(int width, int height, const u8* argb, u8* red, u8* green, u8* blue) {
    unsigned sr = 0, sg = 0, sb = 0, count = 0;
    if (argb && width >= 1 && height >= 1) {
        // The sampled frame is a 25th of each side, at most 10 pixels thick: 1000 x 100 gives bx =
        // 10 and by = 4. If both sides are under 25 nothing is sampled and the result is black.
        // Rows and columns are walked separately, so corner pixels can count more than once.
        const int bx = std::clamp(width / 25, 0, 10), by = std::clamp(height / 25, 0, 10);
        auto add = [&](int x, int y) {
            // The pixel bytes lie in the order B, G, R, A, so red is at index 2.
            const u8* p = argb + ((size_t)y * width + x) * 4;
            sr += p[2];
            sg += p[1];
            sb += p[0];
            ++count;
        };
        for (int y = 0; y < by && y < height; ++y)
            for (int x = 0; x < width; x += 4) add(x, y);
        for (int y = height - 1; y >= height - by && y >= 0; --y)
            for (int x = 0; x < width; x += 4) add(x, y);
        for (int x = 0; x < bx && x < width; ++x)
            for (int y = 0; y < height; y += 4) add(x, y);
        for (int x = width - 1; x >= width - bx && x >= 0; --x)
            for (int y = 0; y < height; y += 4) add(x, y);
    }
    const u8 r = count ? (u8)(sr / count) : 0, g = count ? (u8)(sg / count) : 0,
             b = count ? (u8)(sb / count) : 0;
    if (red) *red = r;
    if (green) *green = g;
    if (blue) *blue = b;
}

float MP_UI_GetAverageLuminance(float width, float height, const u16* rgb48) {
    const int W = floatSize(width), H = floatSize(height);
    if (!rgb48 || W < 1 || H < 1) return 0.0f;
    float lr, lg, lb;
    MP_UI_GetLuminanceWeights(&lr, &lg, &lb);
    // Weights in 8-bit fixed point, so 0.25 becomes 64; the shift by 8 below brings each weighted
    // sum back to the 16-bit sample range.
    const int kr = (int)(lr * 256.0f), kg = (int)(lg * 256.0f), kb = (int)(lb * 256.0f);
    float total = 0.0f;
    long long samples = 0;
    for (int y = 0; y < H; y += 4) {
        const u16* row = rgb48 + (size_t)y * W * 3;
        long long rowSum = 0;
        for (int x = 0; x < W; x += 4, ++samples) {
            const u16* p = row + (size_t)x * 3;
            rowSum += ((long long)p[0] * kr + (long long)p[1] * kg + (long long)p[2] * kb) >> 8;
        }
        total += (float)rowSum * (1.0f / 65536.0f);
    }
    // The divisor is the grid size (H div 4) x (W div 4); below 4 pixels it would be 0, and the
    // samples actually taken are counted instead.
    long long divisor = (long long)(H >> 2) * (W >> 2);
    if (divisor == 0) divisor = samples;
    return MP_ClampF(total / (float)divisor, 0.0f, 1.0f);
}

float MP_CalcFullAverageLuminance(float width, float height, const u16* rgb48) {
    MP_EngineGuard guard;
    const int W = floatSize(width), H = floatSize(height);
    if (!rgb48 || W < 1 || H < 1) return 0.0f;
    float lr, lg, lb;
    MP_UI_GetLuminanceWeights(&lr, &lg, &lb);
    const float k = kInv65535;
    float total = 0.0f;
    // The same int limit as in weightedRowsSum. Here the 1/65535 factor is applied row by row,
    // while the threaded version applies it once at the end, so the two may differ in the last
    // digits.
    if (W < 30000) {
        for (int y = 0; y < H; ++y) {
            const u16* p = rgb48 + (size_t)y * W * 3;
            int sr = 0, sg = 0, sb = 0;
            for (int x = 0; x < W; ++x, p += 3) {
                sr += p[0];
                sg += p[1];
                sb += p[2];
            }
            total += (float)sr * k * lr + (float)sg * k * lg + (float)sb * k * lb;
        }
        total /= (float)((long long)W * H);
    } else {
        total = weightedRowsSum(rgb48, W, 0, (u32)H, lr, lg, lb);
        total = total * k / (float)((long long)W * H);
    }
    return MP_ClampF(total, 0.0f, 1.0f);
}

float MP_MT_CalcFullAverageLuminance(float width, float height, const u16* rgb48) {
    MP_EngineGuard guard;
    const int W = floatSize(width), H = floatSize(height);
    if (!rgb48 || W < 1 || H < 1) return 0.0f;
    const int N = MP_BandJobs();
    // Zeroed so that a slot no band writes adds nothing to the total. The same N sizes the array
    // and limits the run, and the two must stay equal because averageWorker indexes by jobindex. A
    // failed allocation returns 0, the same value as a black picture.
    float* bandSums = new (std::nothrow) float[N]();
    if (!bandSums) return 0.0f;
    ImageJob c{};
    c.width = W;
    c.height = H;
    c.src = rgb48;
    c.sums = bandSums;
    MP_UI_GetLuminanceWeights(&c.lr, &c.lg, &c.lb);
    TaskFuncParams t{};
    t.context = &c;
    MP_RunBandsComplete(averageWorker, t, H, 1, N);
    float total = 0.0f;
    for (int i = 0; i < N; ++i) total += bandSums[i];
    delete[] bandSums;
    return MP_ClampF(total * kInv65535 / (float)((long long)W * H), 0.0f, 1.0f);
}

namespace {
// Both min/max functions take their 14-bit weights from here, so they compare identical integers;
// 0.5 becomes 8192.
void lumQuantWeights(int* qr, int* qg, int* qb) {
    float lr, lg, lb;
    MP_UI_GetLuminanceWeights(&lr, &lg, &lb);
    *qr = (int)(lr * 16384.0f);
    *qg = (int)(lg * 16384.0f);
    *qb = (int)(lb * 16384.0f);
}
}  // namespace

void MP_CalcLuminanceMinMax(float width, float height, const u16* rgb48, float* min, float* max) {
    const int W = floatSize(width), H = floatSize(height);
    long long mn = kLumStartMin, mx = 0;
    if (rgb48 && W >= 1 && H >= 1) {
        int qr, qg, qb;
        lumQuantWeights(&qr, &qg, &qb);
        minMaxRows(rgb48, W, 0, (u32)H, qr, qg, qb, &mn, &mx);
    }
    if (min) *min = (float)mn / kLumScale;
    if (max) *max = (float)mx / kLumScale;
}

void MP_MT_CalcLuminanceMinMax(float width, float height, const u16* rgb48, float* min, float* max) {
    const int W = floatSize(width), H = floatSize(height);
    float minima[256], maxima[256];
    float mn = 1e9f, mx = 0.0f;
    if (rgb48 && W >= 1 && H >= 1) {
        // N stays at or below 64, well inside the 256-entry arrays. Small pictures get fewer
        // bands: 800 x 600 is 480000 pixels, under 500000, so at most 4.
        int N = std::min(MP_BandJobs(), 64);
        const float P = width * height;
        if (P < 250000.0f) N = std::min(N, P < 125000.0f ? 1 : 2);
        else if (P < 500000.0f) N = std::min(N, 4);
        else if (P < 1000000.0f) N = std::min(N, 8);
        for (int i = 0; i < N; ++i) {
            // Start values for every slot, so that a band without rows cannot put stray stack
            // contents into the merge.
            minima[i] = (float)kLumStartMin / kLumScale;
            maxima[i] = 0.0f;
        }
        ImageJob c{};
        c.width = W;
        c.height = H;
        c.src = rgb48;
        c.minima = minima;
        c.maxima = maxima;
        lumQuantWeights(&c.qr, &c.qg, &c.qb);
        TaskFuncParams t{};
        t.context = &c;
        MP_RunBandsComplete(minMaxWorker, t, H, 1, N);
        for (int i = 0; i < N; ++i) {
            mn = std::min(mn, minima[i]);
            mx = std::max(mx, maxima[i]);
        }
    } else {
        // Gives an empty picture the same start minimum as MP_CalcLuminanceMinMax instead of the
        // 1e9 used for merging.
        mn = (float)kLumStartMin / kLumScale;
    }
    if (min) *min = mn;
    if (max) *max = mx;
}

void MP_CalcKelvinToRGB(float kelvin, float* r, float* g, float* b) {
    const float K = kelvin;
    const float p = (float)std::pow((double)K, -1.5);
    const float l = (float)std::log((double)K);
    // Each channel is a fitted curve on a 0..255 scale, with red changing formula at 800 and green
    // above 6500. At 6500, red and blue come out just over 255 and clip to 1, while green is 254.7
    // and ends as (254.7 / 255)^2, about 0.998.
    float red = K >= 800.0f ? 5.61e7f * p + 148.0f : 36.09f * l - 2204.0f;
    float green = K > 6500.0f ? 3.52e7f * p + 184.0f : 100.04f * l - 623.6f;
    float blue = 194.18f * l - 1448.6f;
    // The clamp also absorbs the infinities and NaN that a temperature of 0 or below produces,
    // turning all three channels to 0.
    red = clamp255(red) / 255.0f;
    green = clamp255(green) / 255.0f;
    blue = clamp255(blue) / 255.0f;
    if (r) *r = red * red;
    if (g) *g = green * green;
    if (b) *b = blue * blue;
}

void MP_GetWhiteValueFromPicture(float width, float height, const u16* rgb48, float* r, float* g,
                                 float* b) {
    const int W = floatSize(width), H = floatSize(height);
    float tr = 0.0f, tg = 0.0f, tb = 0.0f;
    long long n = 0;
    if (rgb48 && W >= 1 && H >= 1) {
        for (int y = 0; y < H; y += 4) {
            const u16* row = rgb48 + (size_t)y * W * 3;
            long long sr = 0, sg = 0, sb = 0;
            // The last four columns are left out: a width of 12 samples x = 0 and 4. Since n
            // counts the samples really taken, the mean still has the right divisor.
            for (int x = 0; x < W - 4; x += 4, ++n) {
                const u16* p = row + (size_t)x * 3;
                sr += p[0];
                sg += p[1];
                sb += p[2];
            }
            tr += (float)sr;
            tg += (float)sg;
            tb += (float)sb;
        }
    }
    // Nothing sampled (no image, or at most 4 pixels wide): the white value is 0.
    const float rv = n ? tr * kInv65535 / (float)n : 0.0f;
    const float gv = n ? tg * kInv65535 / (float)n : 0.0f;
    const float bv = n ? tb * kInv65535 / (float)n : 0.0f;
    MP_DebugPrintf("MP_GetWhiteValueFromPicture: %f - %f - %f \r\n", rv, gv, bv);
    if (r) *r = rv;
    if (g) *g = gv;
    if (b) *b = bv;
}

void MP_CalcWhiteBalance(float kelvin, float width, float height, const u16* rgb48, float* r,
                         float* g, float* b) {
    MP_EngineGuard guard;
    float rv, gv, bv;
    // The sign of kelvin selects the source: from 0 up the formula is used and the picture is not
    // read, so it may be null. A negative value or NaN measures the picture instead.
    if (kelvin >= 0.0f) {
        MP_CalcKelvinToRGB(kelvin, &rv, &gv, &bv);
    } else {
        MP_GetWhiteValueFromPicture(width, height, rgb48, &rv, &gv, &bv);
        // Squared to match MP_CalcKelvinToRGB, which squares its channels too.
        rv *= rv;
        gv *= gv;
        bv *= bv;
    }
    if (r) *r = rv;
    if (g) *g = gv;
    if (b) *b = bv;
}

void MP_FitToMegapixels(float width, float height, float megapixels, float* fittedWidth,
                        float* fittedHeight, float* scale) {
    const float limit = megapixels * 1e6f;
    float s = 1.0f, w = width, h = height;
    if (width * height > limit) {
        // Tries scales from 1 downwards in steps of 0.0001 until the area fits. A 6000 x 4000
        // picture with a 6 megapixel limit stops near 0.5, at about 3000 x 2000. The check on s
        // ends the search for a limit that cannot be met, such as 0.
        do {
            if (s < 0.0002f) break;
            h = s * height;
            w = s * width;
            // s is already one step further on when the loop ends, which is why the ratio is taken
            // from w and not from s.
            s = s - 0.0001f;
        } while (w * h > limit);
    }
    // A width of 0 (or no number) has nothing to scale: the factor is then 1.
    const float ratio = width > 0.0f ? w / width : 1.0f;
    if (fittedWidth) *fittedWidth = (float)MP_SafeTrunc(w);
    if (fittedHeight) *fittedHeight = (float)MP_SafeTrunc(h);
    if (scale) *scale = ratio;
    // A side effect beyond the outputs: the preview scale changes on every call, even when all
    // three pointers are null. The self-comparison replaces a NaN ratio with 1.
    MP_UI_SetPreviewScalingFactor(MP_ClampF(ratio == ratio ? ratio : 1.0f, 0.0f, 1.0f));
}

void MP_MT_CopyRGB48(const u16* src, u16* dst, int width, int height) {
    MP_EngineGuard guard;
    // Copying a buffer onto itself is a no-op. Otherwise the two must not overlap, since the bands
    // use memcpy.
    if (!src || !dst || width < 1 || height < 1 || src == dst) return;
    static const long long limits[6] = {60000, 125000, 250000, 500000, 1000000, 1500000};
    static const int caps[6] = {2, 4, 8, 12, 16, 32};
    ImageJob c{};
    c.width = width;
    c.height = height;
    c.src = src;
    c.dst = dst;
    TaskFuncParams t{};
    t.context = &c;
    MP_RunBandsComplete(copyWorker, t, height, 1, cappedJobs((long long)width * height, limits, caps));
}

void MP_MT_ConvertGrey16ToRGB48(const u16* grey, u16* rgb48, int width, int height) {
    // The buffers must not overlap: pixel 1 is written to samples 3 to 5 before the grey values at
    // those places have been read.
    if (!grey || !rgb48 || width < 1 || height < 1) return;
    static const long long limits[6] = {60000, 125000, 250000, 500000, 1000000, 1500000};
    // The first three caps are equal, so any picture under 250000 pixels may use up to 8 bands.
    static const int caps[6] = {8, 8, 8, 12, 16, 32};
    ImageJob c{};
    c.width = width;
    c.height = height;
    c.src = grey;
    c.dst = rgb48;
    TaskFuncParams t{};
    t.context = &c;
    MP_RunBandsComplete(greyWorker, t, height, 1, cappedJobs((long long)width * height, limits, caps));
}
