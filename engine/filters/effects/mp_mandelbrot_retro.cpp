// Recolouring by a fixed rule: a coloured rendering of the Mandelbrot set, the 16-colour retro
// palette on double-wide blocks, and the under-water tint that takes away red, then green, then
// blue as the water gets deeper towards the bottom of the image.
//
// Mandelbrot and the retro palette build their picture in the frame's output block (copied to the
// destination once everything ran); the under-water tint is a per-pixel step and writes straight
// into a separate destination.
#include <algorithm>
#include <cmath>

#include "core/mp_progress.h"
#include "core/mp_tables.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

// ---- Mandelbrot -------------------------------------------------------------------------------

constexpr int kMandelCombo = 8, kMandelGeometry = 9;

// The view and colour cycle, in double precision: at the deepest zoom a pixel is about 1e-7 of
// the plane wide, below what single precision resolves near the set.
struct MandelView {
    double cxMin, cyMin, pw, ph;
    int maxIter, samples;
    float offset, divisor[3], weight[3];
};
MandelView g_mandelView;

// Colour of one pixel (0..1 a channel): the mean over a x a sub-samples of the escape colour.
inline void mandelColour(const MandelView& v, int x, int y, float col[3]) {
    const int a = v.samples, M = v.maxIter;
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (int sy = 0; sy < a; ++sy) {
        double cy = v.cyMin + ((double)y + (double)sy / (double)a) * v.ph;
        if (std::fabs(cy) < v.ph * 0.5) cy = 0.0;
        for (int sx = 0; sx < a; ++sx) {
            const double cx = v.cxMin + ((double)x + (double)sx / (double)a) * v.pw;
            double zx = 0.0, zy = 0.0, px = 1.0, py = 1.0;
            int n = 0, period = 1, k = 0;
            while (n < M && zx * zx + zy * zy < 4.0) {
                const double nzy = 2.0 * zx * zy + cy;
                const double nzx = zx * zx - zy * zy + cx;
                zx = nzx;
                zy = nzy;
                if (std::fabs(zx - px) < 1e-8 && std::fabs(zy - py) < 1e-8) {
                    n = M + 1;  // caught in a cycle: inside
                    break;
                }
                if (++k == period) {
                    px = zx;
                    py = zy;
                    ++period;
                    k = 0;
                }
                ++n;
            }
            if (n < M) {
                for (int c = 0; c < 3; ++c) {
                    const float t = (float)n / v.divisor[c] + v.offset;
                    const float m = fmodf(t, 2.0f);
                    const float tri = m > 1.0f ? 2.0f - m : m;
                    sum[c] += (1.0f - tri) * v.weight[c];
                }
            }
        }
    }
    const float n2 = (float)(a * a);
    for (int c = 0; c < 3; ++c) col[c] = sum[c] / n2;
}

template <bool Full>
void mandelWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const MandelView& v = g_mandelView;
    const int W = (int)c.width;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            float e[3];
            if (Full) {
                const float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float w = MP_FrameRegionWeight(x, y, c);
                if (w <= 0.0f) {
                    e[0] = o[0], e[1] = o[1], e[2] = o[2];
                } else {
                    mandelColour(v, x, y, e);
                    MP_FrameFinalMix(o, e, 1.0f, w, c);
                }
            } else {
                mandelColour(v, x, y, e);
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(e[k]) * 65535.0f);
        }
    }
}

// ---- Retro palette ----------------------------------------------------------------------------

constexpr int kRetroPalette[16][3] = {
    {0, 0, 0},       {255, 255, 255}, {104, 55, 43},   {112, 164, 178}, {111, 61, 134},  {88, 141, 67},
    {53, 40, 121},   {184, 199, 111}, {111, 79, 37},   {67, 57, 0},     {154, 103, 89},  {68, 68, 68},
    {108, 108, 108}, {154, 210, 132}, {108, 94, 181},  {149, 149, 149},
};

// Index of the palette colour nearest the 8-bit mean; the lowest index wins a tie.
int retroNearest(int r, int g, int b) {
    int best = 0, bestD = 134217727;
    for (int i = 0; i < 16; ++i) {
        const int dr = r - kRetroPalette[i][0], dg = g - kRetroPalette[i][1], db = b - kRetroPalette[i][2];
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// ---- Under-water tint -------------------------------------------------------------------------

constexpr int kWaterCombo = 1, kWaterGeometry = 2;

// 14-bit factor of a channel whose light is gone from depth `from` on.
inline int waterFactor(float t, float from) {
    return 16384 - (int)(MP_FrameClamp01(1.5f * (t - from)) * 16384.0f);
}

// Context: f[0] depth d.
template <bool Full>
void waterWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const float t = (float)y / (float)H * 0.2f + c.f[0];
        const u32 f[3] = {(u32)waterFactor(t, 0.0f), (u32)waterFactor(t, 0.25f), (u32)waterFactor(t, 0.5f)};
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            if (!Full) {
                const u16 r = (u16)((in[0] * f[0]) >> 14), g = (u16)((in[1] * f[1]) >> 14), b = (u16)((in[2] * f[2]) >> 14);
                out[0] = r, out[1] = g, out[2] = b;
                continue;
            }
            const float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float e[3] = {o[0], o[1], o[2]};
            const float w = MP_FrameRegionWeight(x, y, c);
            if (w > 0.0f) {
                for (int k = 0; k < 3; ++k) e[k] = (float)((in[k] * f[k]) >> 14) * MP_SAMPLE_SCALE;
                MP_FrameFinalMix(o, e, 1.0f, w, c);
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(e[k] * 65535.0f);
        }
    }
}

}  // namespace

int MP_calcPixelMandelbrot(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    const float ar = (float)width / (float)height;
    MandelView v{};
    v.maxIter = (int)(p->p[0][0] * 9984.0f + 16.0f);
    // A preset value outside the slider's range must not make the run endless or empty.
    v.maxIter = std::clamp(v.maxIter, 16, 10000);
    const float z1 = p->p[1][0];
    const float z = (z1 * z1 * z1 * 649900.0f + 100.0f) / 100.0f;
    v.offset = p->p[2][0] * 2.0f;
    const float sp = powf(std::max(p->p[3][0], 0.0f), 1.5f) * 1024.0f + 64.0f;
    const float tw = p->p[4][0] * 1.6f + 0.2f;
    v.samples = std::clamp((int)(p->p[5][0] * 9.0f + 1.0f + 0.001f), 1, 10);
    v.divisor[0] = sp * tw;
    v.divisor[1] = sp;
    v.divisor[2] = sp * (2.0f - tw);
    float k[3] = {p->p[7][2] + 0.001f, p->p[7][3] + 0.001f, p->p[7][4] + 0.001f};
    float kmax = std::max(k[0], std::max(k[1], k[2]));
    if (kmax <= 0.0f) kmax = 0.001f;
    for (int c = 0; c < 3; ++c) v.weight[c] = k[c] / kmax;
    const double px = (double)(p->p[6][0] * 3.3f - 2.3f);
    const double py = (double)(p->p[6][1] * 3.3f / ar - 1.65f / ar);
    const double hx = 1.65 / (double)z, hy = 1.65 / (double)ar / (double)z;
    v.cxMin = px - hx;
    v.cyMin = py - hy;
    v.pw = 2.0 * hx / (double)width;
    v.ph = 2.0 * hy / (double)height;

    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, kMandelGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kMandelGeometry, kMandelCombo);
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    g_mandelView = v;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_JobContext;
    // Eight passes, progress after each. The cost of a row varies a lot (points inside the set run
    // to the iteration limit), so each pass has several bands a thread to keep the threads busy.
    rc = MP_RunBands(full ? mandelWorker<true> : mandelWorker<false>, job, height, 8, 0, true,
                     4 * std::max(1, MP_UI_GetThreadCount()));
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}

int MP_calcPixelC64(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int g = std::clamp((int)(params->p[0][0] * 9.0f + 1.0f + 0.05f), 1, 10);
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 2, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 2, 1);
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    const int W = width, H = height;
    for (int y0 = 0; y0 < H; y0 += g) {
        const int y1 = std::min(y0 + g, H);
        for (int x0 = 0; x0 < W; x0 += 2 * g) {
            const int x1 = std::min(x0 + 2 * g, W);
            u64 sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const u16* in = src + ((size_t)y * W + x0) * 3;
                for (int x = x0; x < x1; ++x, in += 3)
                    for (int k = 0; k < 3; ++k) sum[k] += in[k];
            }
            const u64 n = (u64)(y1 - y0) * (u64)(x1 - x0);
            const int* pal = kRetroPalette[retroNearest((int)((sum[0] / n) >> 8), (int)((sum[1] / n) >> 8),
                                                        (int)((sum[2] / n) >> 8))];
            for (int y = y0; y < y1; ++y) {
                const u16* in = src + ((size_t)y * W + x0) * 3;
                u16* o = out + ((size_t)y * W + x0) * 3;
                for (int x = x0; x < x1; ++x, in += 3, o += 3) {
                    if (!full) {
                        for (int k = 0; k < 3; ++k) o[k] = (u16)(pal[k] * 256);
                        continue;
                    }
                    const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                    float e[3] = {s[0], s[1], s[2]};
                    const float w = MP_FrameRegionWeight(x, y, c);
                    if (w > 0.0f) {
                        for (int k = 0; k < 3; ++k) e[k] = (float)(pal[k] * 256) / 65535.0f;
                        MP_FrameFinalMix(s, e, 1.0f, w, c);
                    }
                    for (int k = 0; k < 3; ++k) o[k] = (u16)(e[k] * 65535.0f);
                }
            }
        }
        if (y1 % 1024 == 0) {
            MP_ReportKernelProgress((float)y1 / (float)H);
            if (MP_UI_GetAbort()) return MP_ABORTED;
        }
    }
    rc = MP_FrameFinish(MP_SUCCESS, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}

int MP_calcPixelUnderWater(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // Every pixel depends only on itself and its row: with two buffers the rows go straight into
    // the destination (once the first band ran the run completes); in place through the block.
    const bool direct = src != dst;
    MP_FrameScope scope;
    u16* out = direct ? dst : scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, kWaterGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kWaterGeometry, kWaterCombo);
    c.source = src;
    c.destination = out;
    c.f[0] = params->p[0][0];
    MP_JobContext = c;
    const MP_TaskFunc worker =
        MP_FrameNeedsFullMix(params, c.blendMode, c.opacity) ? waterWorker<true> : waterWorker<false>;
    if (direct) {
        rc = MP_FrameCompletePasses(worker, params, height, false, 8);
        return rc;
    }
    return MP_FrameRowPassesFinish(worker, params, out, dst, width, height, 8);
}
