// Kirlian glow: glowing streaks traced along the luminance-gradient field of the smoothed
// picture from every pixel with enough local contrast, added onto the smoothed picture.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "core/mp_blur.h"
#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_regions.h"
#include "core/mp_settings.h"
#include "filters/frame/mp_frame.h"
#include "filters/glow/mp_glowfield.h"
#include "framework/mp_drivers.h"

namespace {

template <class T>
std::unique_ptr<T[]> alloc(size_t n) {
    return MP_MakeLarge<T>(n);
}

// One sample in accumulator fixed point (truncated; never negative).
inline u64 fixedSample(float v) { return v > 0.0f ? (u64)(v * (float)MP_GlowAccumOne) : 0u; }
// Adds a run of samples into the accumulator. The sum is kept in integer fixed point, so
// concurrent streaks lose no update and the result does not depend on the order of the additions.
inline void accumulate(u64* a, u64 v) {
    if (v) std::atomic_ref<u64>(*a).fetch_add(v, std::memory_order_relaxed);
}

void streakWorker(TaskFuncParams job) {
    const MP_GlowContext& c = MP_GlowJob;
    const int w = c.width, h = c.height;
    int maxSteps = 0;
    if (!(c.glow < 0.0001f)) {
        float g = c.glow;
        do {
            if (maxSteps >= 5000) break;
            g *= c.decay;
            ++maxSteps;
        } while (g >= 0.0001f);
    }
    const float q = 0.5f * sqrtf(sqrtf((float)h * (float)w));
    const bool straight = fabsf(c.cohesion) < 0.001f && c.unrest < 0.001f;
    const bool fixedPoint = w < 32767 && h < 32767;
    const i32 unrestFactor = (i32)(c.unrest * 32768.0f / 65535.0f * 16384.0f);
    const i32 cohesionFactor = (i32)(c.cohesion * 32768.0f / 65535.0f * 16384.0f);
    const int step = std::max(1, (int)job.jobcount);
    for (int y = (int)job.ystart; y < (int)job.yend; ++y)
        for (int x = (int)job.jobindex; x < w; x += step) {
            const size_t o = ((size_t)y * w + x) * 3;
            const u16* F = c.gradfield + o;
            const float cst = fabsf(F[1] * MP_SAMPLE_SCALE - 0.5f) * 2.0f;
            float L = (cst - 0.005f) * q * 5000.0f;
            if (L < 1.0f) continue;
            if (L > (float)maxSteps) L = (float)maxSteps;
            const int n = (int)L;
            float vx = (F[0] * MP_SAMPLE_SCALE - 0.5f) * c.base;
            float vy = (F[2] * MP_SAMPLE_SCALE - 0.5f) * c.base;
            const u16* S = c.smoothed + o;
            float col[3], dc[3];
            for (int k = 0; k < 3; ++k) {
                col[k] = S[k] * MP_SAMPLE_SCALE;
                dc[k] = (c.col[k] - col[k]) / L;
            }
            float wgt = c.glow;
            // Samples that land on the same pixel one after another are summed here and added
            // to the accumulator once (the same integer sum, far fewer shared additions).
            size_t runPixel = SIZE_MAX;
            u64 run[3] = {0, 0, 0};
            // Positions in fixed point with 15 fractional bits while both sides fit, else floats.
            i32 X = x << 15, Y = y << 15;
            i32 VX = (i32)(vx * 32768.0f), VY = (i32)(vy * 32768.0f);
            float px = (float)x, py = (float)y;
            for (int k = 0; k < n; ++k) {
                int ix, iy;
                if (fixedPoint) {
                    ix = X >> 15;
                    iy = Y >> 15;
                } else {
                    ix = (int)px;
                    iy = (int)py;
                }
                if (ix < 0 || iy < 0 || ix >= w || iy >= h) break;
                const size_t i = ((size_t)iy * w + (size_t)ix) * 3;
                if (i != runPixel) {
                    if (runPixel != SIZE_MAX)
                        for (int ch = 0; ch < 3; ++ch) accumulate(c.accum + runPixel + ch, run[ch]);
                    runPixel = i;
                    run[0] = run[1] = run[2] = 0;
                }
                for (int ch = 0; ch < 3; ++ch) {
                    run[ch] += fixedSample(col[ch] * wgt);
                    col[ch] += dc[ch];
                }
                wgt *= c.decay;
                if (!straight) {
                    const i16* nz = c.noise + (i / 3) * 2;
                    const int fr = (int)c.gradfield[i] - 32767, fb = (int)c.gradfield[i + 2] - 32767;
                    if (fixedPoint) {
                        if (c.unrest >= 0.001f) {
                            VX += (nz[0] * unrestFactor) >> 14;
                            VY += (nz[1] * unrestFactor) >> 14;
                        }
                        if (fabsf(c.cohesion) >= 0.001f) {
                            VX += (fr * cohesionFactor) >> 14;
                            VY += (fb * cohesionFactor) >> 14;
                        }
                    } else {
                        vx += c.unrest * (float)nz[0] / 65535.0f + c.cohesion * (float)fr / 65535.0f;
                        vy += c.unrest * (float)nz[1] / 65535.0f + c.cohesion * (float)fb / 65535.0f;
                    }
                }
                if (fixedPoint) {
                    X += VX;
                    Y += VY;
                } else {
                    px += vx;
                    py += vy;
                }
            }
            if (runPixel != SIZE_MAX)
                for (int ch = 0; ch < 3; ++ch) accumulate(c.accum + runPixel + ch, run[ch]);
        }
}

inline void effect(const MP_GlowContext& c, size_t o, float e[3]) {
    for (int k = 0; k < 3; ++k)
        e[k] = std::min(c.smoothed[o + k] * MP_SAMPLE_SCALE * c.imagefactor +
                            (float)((double)c.accum[o + k] / MP_GlowAccumOne),
                        1.0f);
}

void mixWorker(TaskFuncParams job) {
    const MP_GlowContext& c = MP_GlowJob;
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = 0; x < c.width; ++x) {
            const size_t o = ((size_t)y * c.width + x) * 3;
            float e[3];
            effect(c, o, e);
            for (int k = 0; k < 3; ++k) c.dst[o + k] = (u16)(e[k] * 65535.0f);
        }
}

void mixRegionWorker(TaskFuncParams job) {
    const MP_GlowContext& c = MP_GlowJob;
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = 0; x < c.width; ++x) {
            const size_t o = ((size_t)y * c.width + x) * 3;
            const float s[3] = {c.src[o] * MP_SAMPLE_SCALE, c.src[o + 1] * MP_SAMPLE_SCALE,
                                c.src[o + 2] * MP_SAMPLE_SCALE};
            const float wr = c.params->geometry_needed
                                 ? MP_CalcGeometryMethodOpacity(x, (int)y, c.width, c.height, c.regionSlot, c.params)
                                 : 1.0f;
            float b[3] = {s[0], s[1], s[2]};
            if (wr > 0.0f) {
                effect(c, o, b);
                MP_BlendPixelWithOpacity(b, s, b, c.blendmode, c.opacity);
                if (wr < 1.0f) MP_MixRGB(s, b, wr);
            }
            for (int k = 0; k < 3; ++k) c.dst[o + k] = (u16)(b[k] * 65535.0f);
        }
}

}  // namespace

int MP_calcPixelKirlian(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int T = std::max(1, MP_UI_GetThreadCount());
    // A preview factor of 0 would divide by zero: the smallest usable factor stands in for it.
    const float psf = std::max(params->previewscalingfactor, 0.001f);
    const float ukm = params->unit_kernel_multiplier;
    const int r = std::max((int)(psf * 25.0f * ukm), 1);
    const int rs = (int)(sqrtf(psf) * params->p[0][0] * 25.0f);
    MP_GlowContext c{};
    c.decay = sqrtf(params->p[1][0]) * sqrtf(psf) * 0.01f + 0.989f;
    c.glow = params->p[2][0] / sqrtf(psf) * 2.0f * 0.006f + 0.001f;
    c.imagefactor = params->p[3][0];
    const float b = (1.0f - params->p[4][0]) * 2.0f - 1.0f;
    c.base = b * 5.0f;
    c.cohesion = (b > 0.0f ? 1.0f : (b < 0.0f ? -1.0f : 0.0f)) * (params->p[5][0] * 2.0f - 1.0f) * (-0.01f) * 5.0f;
    c.unrest = params->p[6][0] * 0.02f;
    const float* colour = params->p[7] + 2;
    const float len = sqrtf(std::max(colour[0] * colour[0] + colour[1] * colour[1] + colour[2] * colour[2], 0.001f));
    for (int k = 0; k < 3; ++k) c.col[k] = colour[k] / len;
    MP_FrameReadCombo(params, 8, &c.blendmode, &c.opacity);
    c.regionSlot = 9;

    const size_t pixels = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    auto smoothed = alloc<u16>(pixels * 3);
    auto plane = alloc<float>(pixels);
    auto field = alloc<u16>(pixels * 3);
    auto accum = alloc<u64>(pixels * 3);
    auto noise = alloc<i16>(pixels * 2);
    if (!out || !smoothed || !plane || !field || !accum || !noise) return MP_OUTOFMEMORY;

    // The progress window of the run, narrowed for the pre-smoothing and restored on return.
    struct ProgressWindow {
        float offset = MP_KernelProgressOffset, scale = MP_KernelProgressScale;
        ~ProgressWindow() {
            MP_KernelProgressOffset = offset;
            MP_KernelProgressScale = scale;
        }
    } window;
    // Edge-preserving pre-smoothing in the first tenth of the progress range.
    {
        Params q = *params;
        q.p[0][0] = 0.1f;
        q.p[1][0] = params->p[0][0];
        for (int k = 0; k < 6; ++k) {
            q.p[2][2 * k] = 0.2f * (float)k;
            q.p[2][2 * k + 1] = 1.0f;
        }
        q.p[3][0] = 0.0f;
        q.p[3][1] = 100.0f;
        std::memset(q.p[4], 0, sizeof q.p[4]);
        MP_CalcCircularKernelRows((int)(psf * 50.0f * ukm), &q);
        const float offset = MP_KernelProgressOffset, scale = MP_KernelProgressScale;
        MP_KernelProgressScale = scale * 0.1f;
        rc = MP_calcPixelImageSmooth(width, height, src, smoothed.get(), sb, db, &q);
        MP_KernelProgressOffset = offset + scale * 0.1f;
        MP_KernelProgressScale = scale * 0.9f;
        if (rc != MP_SUCCESS) return rc;  // the smoothed picture was never written
    }
    rc = MP_PrepareGeometrySets(width, height, 9, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;

    if ((rc = MP_GlowGradientField(width, height, smoothed.get(), field.get(), plane.get(), r, params)) != MP_SUCCESS)
        return rc;
    if (rs > 0 && (rc = MP_MT_BlurRGB48Glow(5 * rs, 5, width, height, field.get(), field.get(), 6, 6)) != MP_SUCCESS)
        return rc;

    MP_SetRandomSeed(0x12345678u);
    for (size_t i = 0; i < pixels * 2; ++i) noise[i] = (i16)(2 * (MP_Random() & 0x7fff) - 32767);
    std::memset(accum.get(), 0, pixels * 3 * sizeof(u64));

    c.width = width;
    c.height = height;
    c.radius = r;
    c.params = params;
    c.smoothed = smoothed.get();
    c.gradfield = field.get();
    c.accum = accum.get();
    c.noise = noise.get();
    MP_GlowJob = c;
    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_GlowJob;
    if ((rc = MP_GlowTracePasses(streakWorker, job, height, std::max(height / (2 * T), 1), T)) != MP_SUCCESS)
        return rc;

    MP_GlowJob.src = src;
    MP_GlowJob.dst = out;
    const bool full = MP_FrameNeedsFullMix(params, c.blendmode, c.opacity);
    rc = MP_RunBands(full ? mixRegionWorker : mixWorker, job, height, 1, 0, false);
    return MP_FrameFinish(rc, out, dst, width, height);
}
