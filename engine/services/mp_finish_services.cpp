/*
 * Carries the colour of one RGB48 image over to the brightness of another, and shows local
 * contrast as a coloured overlay, a grey mask or a histogram picture. The public functions take
 * the engine guard, check their arguments, fill one shared job and run a worker over bands of
 * rows. The three contrast functions first call greyPlane, which writes the channel means to the
 * scratch block, and then measure each sample against its neighbours there. The job, the scratch
 * block and the histogram arrays are shared state, so the guard has to stay held until the last of
 * them has been read.
 */
#include "services/mp_finish_services.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_tasks.h"

namespace {

constexpr float kToUnit = 1.5259022e-5f;  // 1 / 65535 in single precision

// Each worker uses only some of the fields, and every setup starts from a fresh FinishJob{}, so no
// pointer from an earlier call survives. rgb is on a 0..255 scale, the threshold on the 16-bit
// scale of the samples.
struct FinishJob {
    int width = 0, height = 0;
    float opacity = 0.0f;
    const u16* colour = nullptr;
    u16* image = nullptr;
    const u16* grey = nullptr;
    u16* greyOut = nullptr;
    int rgb[3] = {0, 0, 0};
    int threshold = 0;
};
FinishJob g_finishJob;

// Passes the status of the bands on. greyPlane relies on it; the blend, the grey conversion and
// the overlay return nothing and drop it.
int runFinishBands(MP_TaskFunc worker, int height) {
    TaskFuncParams templ{};
    templ.context = &g_finishJob;
    return MP_RunBands(worker, templ, height, 1, 0, false);
}

// --- HSL blend ---------------------------------------------------------------------------------

// Modes 0 and 3: the destination's green channel as brightness, the source's channel ratios to
// its mean (mode 0) or its luma (mode 3).
template <bool Luma>
void hslRatioWorker(TaskFuncParams job) {
    const FinishJob& c = *static_cast<const FinishJob*>(job.context);
    const float o = c.opacity;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* a = c.colour + (size_t)y * c.width * 3;
        u16* d = c.image + (size_t)y * c.width * 3;
        for (int x = 0; x < c.width; ++x, a += 3, d += 3) {
            const float Ra = a[0] * kToUnit, Ga = a[1] * kToUnit, Ba = a[2] * kToUnit;
            const float D[3] = {d[0] * kToUnit, d[1] * kToUnit, d[2] * kToUnit};
            const float m = Luma ? 0.299f * Ra + 0.587f * Ga + 0.114f * Ba : (Ra + Ga + Ba) / 3.0f;
            // Scales the source so that its mean or luma lands on the destination's green. Source
            // (0.2, 0.4, 0.6) with mean 0.4 and a green of 0.8 gives k = 2 and (0.4, 0.8, 1.2); at
            // full opacity the last is capped to 1. The lower bounds keep a black source from
            // dividing by zero.
            const float k = std::max(D[1], 0.001f) / std::max(m, 0.001f);
            const float A[3] = {Ra, Ga, Ba};
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = (u16)(std::min((1.0f - o) * D[ch] + o * k * A[ch], 1.0f) * 65535.0f);
        }
    }
}

void hslHsvWorker(TaskFuncParams job) {
    const FinishJob& c = *static_cast<const FinishJob*>(job.context);
    const float o = c.opacity;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* a = c.colour + (size_t)y * c.width * 3;
        u16* d = c.image + (size_t)y * c.width * 3;
        for (int x = 0; x < c.width; ++x, a += 3, d += 3) {
            const float D[3] = {d[0] * kToUnit, d[1] * kToUnit, d[2] * kToUnit};
            // The destination gives only its largest channel as the new value; hue and saturation
            // come from the colour source, whose own value is not asked for.
            const float V = std::clamp(std::max(D[0], std::max(D[1], D[2])), 0.0f, 1.0f);
            float h = 0.0f, s = 0.0f;
            MP_RGBToHSV(a[0] * kToUnit, a[1] * kToUnit, a[2] * kToUnit, &h, &s, nullptr);
            s = std::clamp(s, 0.001f, 1.0f);
            float r[3];
            MP_HSVToRGB(h, s, V, &r[0], &r[1], &r[2]);
            // There is no cap here as in the ratio modes, so opacity must lie in 0..1 for the mix
            // to fit 16 bits.
            for (int ch = 0; ch < 3; ++ch) d[ch] = (u16)(((1.0f - o) * D[ch] + o * r[ch]) * 65535.0f);
        }
    }
}

// Turns one shifted hue into a channel: rising from p to q over the first sixth, q up to one half,
// falling back to p at two thirds, then p. Hue wraps once only, so t must lie within -1..2. With p
// = 0.2, q = 0.8 and t = 1/12 the result is 0.5.
inline float hslChannel(float p, float q, float t) {
    if (t < 0.0f) t += 1.0f;
    if (t > 1.0f) t -= 1.0f;
    if (t < 1.0f / 6.0f) return p + (q - p) * 6.0f * t;
    if (t < 0.5f) return q;
    if (t < 2.0f / 3.0f) return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

void hslHslWorker(TaskFuncParams job) {
    const FinishJob& c = *static_cast<const FinishJob*>(job.context);
    const float o = c.opacity;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* a = c.colour + (size_t)y * c.width * 3;
        u16* d = c.image + (size_t)y * c.width * 3;
        for (int x = 0; x < c.width; ++x, a += 3, d += 3) {
            const float D[3] = {d[0] * kToUnit, d[1] * kToUnit, d[2] * kToUnit};
            // The destination's largest channel serves as the lightness, not the mean of largest
            // and smallest as in the usual HSL form used for the source below.
            const float L = std::clamp(std::max(D[0], std::max(D[1], D[2])), 0.0f, 1.0f);
            const float Ra = a[0] * kToUnit, Ga = a[1] * kToUnit, Ba = a[2] * kToUnit;
            const float mx = std::max(Ra, std::max(Ga, Ba)), mn = std::min(Ra, std::min(Ga, Ba));
            float h = 0.0f, s = 0.0f;
            // A grey source has no hue and would divide by zero, so it keeps h = 0 and gets the
            // smallest saturation further down.
            if (mx != mn) {
                const float dd = mx - mn;
                s = (mx + mn) * 0.5f > 0.5f ? dd / (2.0f - mx - mn) : dd / (mx + mn);
                float hue;
                // Adding 6 keeps the hue from going negative when blue exceeds green: (1, 0, 0.5)
                // gives -0.5 + 6 = 5.5, and h = 0.917.
                if (Ra == mx)
                    hue = (Ga - Ba) / dd + (Ba > Ga ? 6.0f : 0.0f);
                else if (Ga == mx)
                    hue = (Ba - Ra) / dd + 2.0f;
                else
                    hue = (Ra - Ga) / dd + 4.0f;
                h = hue / 6.0f;
            }
            s = std::clamp(s, 0.001f, 1.0f);
            // p mirrors q around L. For L = 0.6 and s = 0.5, q is 0.6 + 0.5 - 0.3 = 0.8 and p is
            // 0.4. At L = 1 both are 1, so white stays white.
            const float q = L < 0.5f ? L * (1.0f + s) : L + s - L * s;
            const float p = 2.0f * L - q;
            const float third = 0.33333334f;
            const float r[3] = {hslChannel(p, q, h + third), hslChannel(p, q, h), hslChannel(p, q, h - third)};
            for (int ch = 0; ch < 3; ++ch) d[ch] = (u16)(((1.0f - o) * D[ch] + o * r[ch]) * 65535.0f);
        }
    }
}

// --- Focus peaking -----------------------------------------------------------------------------

void greyWorker(TaskFuncParams job) {
    const FinishJob& c = *static_cast<const FinishJob*>(job.context);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* s = c.colour + (size_t)y * c.width * 3;
        u16* g = c.greyOut + (size_t)y * c.width;
        // Integer mean, rounded down: (100, 101, 101) gives 302 / 3 = 100. The sum is formed in 32
        // bits because it can reach 196605.
        for (int x = 0; x < c.width; ++x, s += 3) g[x] = (u16)(((u32)s[0] + s[1] + s[2]) / 3u);
    }
}

// Sum D and maximum M of the differences of sample (x, y) to its eight neighbours, coordinates
// clamped into the plane.
inline void neighbourDiffs(const u16* grey, int W, int H, int x, int y, int* sum, int* maxDiff) {
    const int g = grey[(size_t)y * W + x];
    int s = 0, m = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        const int yy = std::clamp(y + dy, 0, H - 1);
        const u16* row = grey + (size_t)yy * W;
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            // Clamping repeats the edge pixels. In the top left corner three of the eight
            // positions fall on the sample itself and add 0, so differences at the border tend to
            // come out smaller.
            const int d = std::abs((int)row[std::clamp(x + dx, 0, W - 1)] - g);
            s += d;
            m = std::max(m, d);
        }
    }
    *sum = s;
    *maxDiff = m;
}

// Reads only the finished grey plane and writes only the image, so no band can see pixels another
// has already coloured, and the order of the bands does not matter.
void peakingWorker(TaskFuncParams job) {
    const FinishJob& c = *static_cast<const FinishJob*>(job.context);
    const int W = c.width, H = c.height;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        u16* px = c.image + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, px += 3) {
            int D = 0, M = 0;
            neighbourDiffs(c.grey, W, H, x, (int)y, &D, &M);
            const int g = c.grey[(size_t)y * W + x];
            // Below the threshold the pixel turns grey. M is at least 0, so a threshold of 0 or
            // less sends every pixel through the colour mix.
            if (M < c.threshold) {
                px[0] = px[1] = px[2] = (u16)g;
                continue;
            }
            // Root of the mean difference on a 0..1 scale, which lifts weak detail: a mean of
            // 16384 gives 0.5 and the weight 8191.
            const float e = std::sqrt((float)D * 0.125f * (1.0f / 65536.0f));
            const int w = (int)(e * 16383.0f);
            // Multiplying by 256 brings the colour to 16 bits, and the shift takes out the
            // weights, which add up to 16383. For a colour value of 255, w = 8191 and g = 20000
            // the result is 42636.
            for (int ch = 0; ch < 3; ++ch) px[ch] = (u16)(((i64)c.rgb[ch] * 256 * w + (i64)(16383 - w) * g) >> 14);
        }
    }
}

// The grey plane of `image` in the scratch block; null when the block cannot be had.
u16* greyPlane(int width, int height, const u16* image) {
    // The caller must not free this plane: it lies in the engine's scratch block and is good only
    // while the guard is held and nobody else asks for that block.
    u16* grey = static_cast<u16*>(MP_GetScratchBuffer((u64)width * (u64)height * sizeof(u16)));
    if (!grey) return nullptr;
    g_finishJob = FinishJob{};
    g_finishJob.width = width;
    g_finishJob.height = height;
    g_finishJob.colour = image;
    g_finishJob.greyOut = grey;
    // Without success from the bands the plane may be incomplete, so it is not handed out.
    if (runFinishBands(greyWorker, height) != MP_SUCCESS) return nullptr;
    return grey;
}

// Both arrays have one bin per possible 16-bit difference, 256 KB each, which is a lot for a
// thread's stack.
u32 g_histogram[65536];
u32 g_histogramSmooth[65536];

// Straight line from (x0, y0) to (x1, y1), pixels outside the picture skipped.
void drawLine(u32* pixels, int width, int height, int stride, int x0, int y0, int x1, int y1, u32 colour) {
    // Integer line stepping with dy kept negative, so one error term serves both axes and a
    // diagonal move is both steps in one round. (0, 0) to (2, 1) paints (0, 0), (1, 1) and (2, 1).
    // Each pixel is tested on its own, so the ends may lie outside the picture.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x0 >= 0 && x0 < width && y0 >= 0 && y0 < height) pixels[(size_t)y0 * stride + x0] = colour;
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

}  // namespace

void MP_MT_CalcHSLBlend(int width, int height, float opacity, const u16* colourSource, u16* destination, int mode) {
    MP_EngineGuard guard;
    if (width < 1 || height < 1 || !colourSource || !destination) return;
    MP_TaskFunc worker = nullptr;
    switch (mode) {
    case 0: worker = hslRatioWorker<false>; break;
    case 1: worker = hslHsvWorker; break;
    case 2: worker = hslHslWorker; break;
    case 3: worker = hslRatioWorker<true>; break;
    // An unknown mode leaves the destination as it is.
    default: return;
    }
    g_finishJob = FinishJob{};
    g_finishJob.width = width;
    g_finishJob.height = height;
    g_finishJob.opacity = opacity;
    g_finishJob.colour = colourSource;
    g_finishJob.image = destination;
    (void)runFinishBands(worker, height);
}

void MP_MT_ConvertRGB48ToGrey16(int width, int height, const u16* src, u16* dst) {
    MP_EngineGuard guard;
    if (width < 1 || height < 1 || !src || !dst) return;
    g_finishJob = FinishJob{};
    g_finishJob.width = width;
    g_finishJob.height = height;
    g_finishJob.colour = src;
    g_finishJob.greyOut = dst;
    (void)runFinishBands(greyWorker, height);
}

void MP_MT_CalcFocusPeaking(int width, int height, u16* image, int red, int green, int blue, int threshold) {
    MP_EngineGuard guard;
    if (width < 1 || height < 1 || !image) return;
    const u16* grey = greyPlane(width, height, image);
    if (!grey) return;
    // Must follow greyPlane, which resets the job; width and height are still set from there.
    g_finishJob.image = image;
    g_finishJob.grey = grey;
    g_finishJob.rgb[0] = red, g_finishJob.rgb[1] = green, g_finishJob.rgb[2] = blue;
    g_finishJob.threshold = threshold;
    (void)runFinishBands(peakingWorker, height);
}

// Writes the same grey to all three channels, on the calling thread. The source is fully read into
// the grey plane before the first write, so dst may be the same image as src.
void MP_CalcFocusPeakingMask(int width, int height, const u16* src, u16* dst, int strength) {
    MP_EngineGuard guard;
    if (width < 1 || height < 1 || !src || !dst) return;
    const u16* grey = greyPlane(width, height, src);
    if (!grey) return;
    // Strength 0 gives the exponent 0.5, 65535 gives 1.5, so a higher strength darkens the mask: a
    // mean difference of 16384 yields 32767 at the one end and 8191 at the other.
    const float e = (float)strength / 65535.0f + 0.5f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int D = 0, M = 0;
            neighbourDiffs(grey, width, height, x, y, &D, &M);
            const float v = powf((float)D * 0.125f * (1.0f / 65536.0f), e);
            const u16 o = (u16)std::clamp((int)(v * 65535.0f), 0, 65535);
            u16* px = dst + ((size_t)y * width + x) * 3;
            px[0] = px[1] = px[2] = o;
        }
}

void MP_UI_RenderFocusPeakingHistogram(u32* pixels, int width, int height, int stride, const u16* image,
                                       int imageWidth, int imageHeight, int red, int green, int blue, int threshold) {
    MP_EngineGuard guard;
    if (!pixels || !image || width < 1 || height < 1 || stride < width || imageWidth < 1 || imageHeight < 1) return;
    const u16* grey = greyPlane(imageWidth, imageHeight, image);
    if (!grey) return;
    std::memset(g_histogram, 0, sizeof(g_histogram));
    const double P = (double)imageWidth * (double)imageHeight;
    // Large images are sampled at every n-th row and column, n at most 10. At 24 megapixels k = 3
    // passes (18 million) and k = 4 does not (32 million), so n is 3.
    int n = 1;
    for (int k = 2; k <= 10; ++k)
        if (P > 2.0e6 * k * k) n = k;
    for (int y = 1; y < imageHeight - 1; y += n)
        for (int x = 1; x < imageWidth - 1; x += n) {
            int D = 0, M = 0;
            neighbourDiffs(grey, imageWidth, imageHeight, x, y, &D, &M);
            ++g_histogram[M];
        }
    // Smoothing: four running box sums of half-width r.
    int r = 65536 / width;
    if (r < 2) r = 1;
    for (int pass = 0; pass < 4; ++pass) {
        u64 sum = 0;
        // The window starts centred on bin 0, with positions below it counted as bin 0. The
        // updates clamp in the same way, so only values added before are taken out and the
        // unsigned sum cannot drop below 0.
        for (int i = -r; i <= r; ++i) sum += g_histogram[std::clamp(i, 0, 65535)];
        for (int i = 0; i < 65536; ++i) {
            g_histogramSmooth[i] = (u32)(sum / (u64)(2 * r + 1));
            sum += g_histogram[std::min(i + r + 1, 65535)];
            sum -= g_histogram[std::max(i - r, 0)];
        }
        std::memcpy(g_histogram, g_histogramSmooth, sizeof(g_histogram));
    }
    // Column sums and their scale (the outermost columns left out).
    auto columnSum = [&](int c) {
        // A column ends where the next begins, so no bin is lost or counted twice: at width 1000,
        // column 0 takes bins 0..64 and column 1 bins 65..130. The 64-bit product keeps wide
        // pictures from overflowing.
        const int b0 = std::clamp((int)((i64)c * 65536 / width), 0, 65536);
        const int b1 = std::clamp((int)((i64)(c + 1) * 65536 / width), 0, 65536);
        u64 s = 0;
        for (int i = b0; i < b1; ++i) s += g_histogram[i];
        return s;
    };
    // Starts at 1 so that an empty histogram does not divide by zero.
    u64 maxSum = 1;
    for (int c = 1; c <= width - 2; ++c) maxSum = std::max(maxSum, columnSum(c));
    for (int y = 0; y < height; ++y) std::fill(pixels + (size_t)y * stride, pixels + (size_t)y * stride + width, 0xFF202020u);
    if (width < 5 || height < 5) return;  // no room for bars and grid
    // Column of the threshold: 6554 at width 1000 gives 100. Columns left of it are drawn grey,
    // like the pixels the overlay leaves uncoloured.
    const int tc = (int)((i64)width * threshold / 65535);
    // The power lifts low columns: a thousandth of the maximum still reaches about a tenth of the
    // height. The two outermost columns are not in maxSum and may exceed 1.
    auto fraction = [&](int c) { return powf((float)columnSum(c) / (float)maxSum, 0.33f); };
    for (int c = 0; c < width; ++c) {
        // Runs from 64 to at most 254 across the picture, so multiplying by 0x010101 fills three
        // bytes without a carry.
        const int v = (c * 255 / width) * 3 / 4 + 64;
        const int top = height - (int)(fraction(c) * (float)height) - 1;
        const u32 colour = c < tc ? 0xFF000000u | (u32)v * 0x010101u
                                  : 0xFF000000u | (u32)((red + v) / 2) << 16 | (u32)((green + v) / 2) << 8 |
                                        (u32)((blue + v) / 2);
        // The test against 0 stops a bar of an outermost column that is taller than the picture.
        for (int y = height - 1; y >= top + 1 && y >= 0; --y) pixels[(size_t)y * stride + c] = colour;
    }
    if (width > 3) {
        for (int c = 2; c <= width - 2; ++c) {
            const int g = ((c * 255 / width) * 3 / 4 + 256) / 2;
            const u32 colour = c < tc ? 0xFF000000u | (u32)g * 0x010101u
                                      : 0xFF000000u | (u32)((red + 255) / 2) << 16 | (u32)((green + 255) / 2) << 8 |
                                            (u32)((blue + 255) / 2);
            drawLine(pixels, width, height, stride, c - 1, height - (int)(fraction(c - 1) * (float)height), c,
                     height - (int)(fraction(c) * (float)height), colour);
        }
    }
    // Both spacings are at least 1 because pictures under 5 pixels a side have already returned;
    // with 0 the grid loops would not end.
    const int t = (int)((float)height / 5.0f), u = (int)((float)width / 5.0f);
    for (int y = height - 1; y >= 0; y -= t)
        for (int x = 0; x < width; x += 2) pixels[(size_t)y * stride + x] = 0xFF606060u;
    for (int x = 0; x < width; x += u)
        for (int y = 0; y < height; y += 2) pixels[(size_t)y * stride + x] = 0xFF606060u;
}
