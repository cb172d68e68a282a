// Kaleidoscope and ornament.
//
// The kaleidoscope repeats a rotation step N times: every pixel keeps, per channel, the brighter
// of itself and the pixel 2 pi / N further round the centre (zoomed and twisted), so the picture
// gains N-fold symmetry; the weighted black/white point then raises the contrast.
//
// The ornament draws soft discs along sine-wave paths into a coverage plane, mirrored into the
// four quadrants and across the diagonal, and paints a colour over the image through it. Bands
// draw at once into the one plane: every write is an atomic maximum, so each plane value ends as
// the largest disc value drawn there whatever the order. The step bands are a fixed split (not
// one per thread), so the steps that the half-pixel skip rule leaves out, and with them the
// picture, do not depend on the thread count.
//
// Both build their result in the frame's output block; the destination is written only when
// everything ran.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_resample.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"
#include "filters/effects/mp_effects.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

// ---- Kaleidoscope -----------------------------------------------------------------------------

constexpr int kKaleidoCombo = 5, kKaleidoGeometry = 6;

// MP_FloatTable[i] = sin(i x 2 pi / 65535).
void kaleidoSineWorker(TaskFuncParams job) {
    const float k = 2.0f * (float)M_PI / 65535.0f;
    for (u32 i = job.ystart; i < job.yend && i < 65536; ++i) MP_FloatTable[i] = sinf((float)i * k);
}

// Where each pixel samples its step input: the same in every step, so computed once. Context:
// fplane the positions (x, y per pixel); f[0], f[1] the centre, f[2] the start angle, f[3] the
// twist per pixel of radius, f[4] the zoom.
void kaleidoPositionWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const float cx = c.f[0], cy = c.f[1], a0 = c.f[2], twist = c.f[3], z = c.f[4];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        float* pos = c.fplane + (size_t)y * W * 2;
        const float dy = (float)y - cy;
        for (int x = 0; x < W; ++x, pos += 2) {
            const float dx = (float)x - cx;
            const float r = sqrtf(dx * dx + dy * dy) * 0.9995f / z;
            // Through 64 bits: a far turn (a large twist at a large radius) still wraps into the table.
            const float turns = (atan2f(dy, dx) + a0 + r * twist) * 10430.378f;
            const u32 i = (u32)((long long)turns & 0xFFFF);
            pos[0] = cx - r * MP_FloatTable[i];
            pos[1] = cy + r * MP_FloatTable[(i + 16384u) & 0xFFFFu];
        }
    }
}

// One rotation step: source the step input, destination the step output, fplane the positions.
void kaleidoStepWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float* pos = c.fplane + (size_t)y * W * 2;
        for (int x = 0; x < W; ++x, in += 3, out += 3, pos += 2) {
            u32 v[3];
            MP_SampleBilinearRGB16WrapToU32(pos[0], pos[1], W, H, c.source, v);
            for (int k = 0; k < 3; ++k) out[k] = (u16)std::max<u32>(std::min<u32>(v[k], 65535u), in[k]);
        }
    }
}

// ---- Ornament ---------------------------------------------------------------------------------

constexpr int kOrnamentCombo = 8, kOrnamentGeometry = 9;
constexpr int kOrnamentTable = 100000;
constexpr int kOrnamentBands = 64;  // bands of path steps per pass, whatever the thread count

struct OrnamentState {
    u16* plane;
    const float* radius;     // Rt
    const float* amplitude;  // At
    const int* falloff;      // Tf
    int W, H;
    float rays, extent;
    float a[6];
};
OrnamentState g_ornament;

inline void coverMax(u16* plane, size_t i, u16 v) {
    std::atomic_ref<u16> cell(plane[i]);
    u16 cur = cell.load(std::memory_order_relaxed);
    while (cur < v && !cell.compare_exchange_weak(cur, v, std::memory_order_relaxed)) {
    }
}

// Draws the discs of the path steps [ystart, yend) of every ray.
void ornamentDrawWorker(TaskFuncParams job) {
    const OrnamentState& o = g_ornament;
    const int W = o.W, H = o.H, M = std::max(W, H);
    const size_t w = (size_t)W;
    // Locals, not reads through the shared state: the compiler need not load them again after
    // each atomic update (an opaque call in instrumented builds).
    u16* const plane = o.plane;
    const int* const falloff = o.falloff;
    const float* const radius = o.radius;
    const float* const amplitude = o.amplitude;
    const float pi = (float)M_PI;
    for (int j = 0; j < (int)o.rays; ++j) {
        const float fr = (float)j / o.rays;
        const float S = (fr + 0.5f) * o.extent;
        const float g = (0.5f * (float)j + 1.9f) * fr + 1.0f;
        float wk[6];
        for (int k = 0; k < 6; ++k) wk[k] = g * o.a[k] * 2e-5f * pi;
        float lastX = -1e8f, lastY = -1e8f;
        for (int s = (int)job.ystart; s < (int)job.yend; ++s) {
            const float t = (float)s;
            const float xs = (0.4f * sinf(t * wk[0]) + t * 2e-5f + 0.2f * sinf(t * wk[2]) + 0.1f * sinf(t * wk[4])) *
                             (S / 2.0f) * (float)W;
            const float ys = (0.2f * sinf(t * wk[3]) + 0.4f * sinf(t * wk[1]) + 0.1f * sinf(t * wk[5])) *
                             (S / 4.0f) * amplitude[s] * (float)H;
            if (std::fabs(xs - lastX) <= 0.5f && std::fabs(ys - lastY) <= 0.5f) continue;
            lastX = xs;
            lastY = ys;
            const float R = radius[s];
            if (!(R > 0.0f)) continue;
            const float R2 = R * R;
            const int ri = (int)(R + 0.5f);
            const int ix = (int)xs, iy = (int)ys;
            // Only xx, yy below max(W, H) can be drawn (either mirror needs both below it): the
            // parts of a disc beyond are skipped, which long paths mostly are.
            const int yEnd = std::min(iy + ri, M - 1), xEnd = std::min(ix + ri, M - 1);
            for (int yy = std::max(iy - ri, 0); yy <= yEnd; ++yy) {
                const float ddy = (float)yy - ys;
                if (!(ddy * ddy < R2)) continue;
                for (int xx = std::max(ix - ri, 0); xx <= xEnd; ++xx) {
                    const float ddx = (float)xx - xs;
                    const float d2 = ddx * ddx + ddy * ddy;
                    if (!(d2 < R2)) continue;
                    const u16 v = (u16)falloff[(int)(d2 * 65535.0f / R2)];
                    if (xx < W && yy < H) {
                        coverMax(plane, (size_t)yy * w + xx, v);
                        coverMax(plane, (size_t)yy * w + (W - 1 - xx), v);
                        coverMax(plane, (size_t)(H - 1 - yy) * w + xx, v);
                        coverMax(plane, (size_t)(H - 1 - yy) * w + (W - 1 - xx), v);
                    }
                    if (xx < H && yy < W) {
                        coverMax(plane, (size_t)xx * w + yy, v);
                        coverMax(plane, (size_t)xx * w + (W - 1 - yy), v);
                        coverMax(plane, (size_t)(H - 1 - xx) * w + yy, v);
                        coverMax(plane, (size_t)(H - 1 - xx) * w + (W - 1 - yy), v);
                    }
                }
            }
        }
    }
}

// Context: plane the coverage, f[0..2] the colour.
template <bool Full>
void ornamentPaintWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const u32 col[3] = {(u32)(c.f[0] * 65535.0f), (u32)(c.f[1] * 65535.0f), (u32)(c.f[2] * 65535.0f)};
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* cov = c.plane + (size_t)y * W;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const u32 a = cov[x];
            if (!Full) {
                const u32 a14 = a >> 2;
                const u16 r = (u16)((in[0] * (16384u - a14) + a14 * col[0]) >> 14);
                const u16 g = (u16)((in[1] * (16384u - a14) + a14 * col[1]) >> 14);
                const u16 b = (u16)((in[2] * (16384u - a14) + a14 * col[2]) >> 14);
                out[0] = r, out[1] = g, out[2] = b;
                continue;
            }
            const float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float e[3] = {o[0], o[1], o[2]};
            const float w = MP_FrameRegionWeight(x, y, c);
            if (w > 0.0f) {
                const float al = (float)a * MP_SAMPLE_SCALE;
                for (int k = 0; k < 3; ++k) e[k] = (1.0f - al) * o[k] + al * c.f[k];
                MP_FrameFinalMix(o, e, 1.0f, w, c);
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(e[k] * 65535.0f);
        }
    }
}

// Restores the dispatcher's progress window after a nested driver used part of it.
struct KaleidoProgressWindow {
    float offset = MP_KernelProgressOffset, scale = MP_KernelProgressScale;
    ~KaleidoProgressWindow() {
        MP_KernelProgressOffset = offset;
        MP_KernelProgressScale = scale;
    }
};

}  // namespace

int MP_calcPixelKaleidoskop(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    const int N = std::clamp((int)(p->p[0][0] * 13.0f + 3.05f + 0.001f), 3, 16);
    const float psf = p->previewscalingfactor > 0.0f ? p->previewscalingfactor : 1.0f;
    const float twist = ((1.0f - p->p[1][0]) - 0.5f) * 0.0007f / psf;
    const float z = powf(std::max(p->p[2][0], 0.0f), 1.8f) + 1.0f;
    const float spread = p->p[3][0] * 0.99f + 0.01f;
    const float pi2 = 2.0f * (float)M_PI;
    const float a0 = (1.0f - (1.0f / (float)N + 0.5f) - 0.75f) * pi2 + 0.37f * MP_GetVideoPosInSeconds();

    // Output block: the result (also the rotation steps' even buffer), one more image and the
    // sampling positions.
    const size_t image = (size_t)width * (size_t)height * 3;
    const size_t imageBytes = (image * sizeof(u16) + 15) & ~(size_t)15;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, imageBytes + (size_t)width * (size_t)height * 2 * sizeof(float));
    if (!out) return MP_OUTOFMEMORY;
    u16* A = static_cast<u16*>(scope.extra());
    float* positions = reinterpret_cast<float*>(static_cast<char*>(scope.extra()) + imageBytes);
    u16* B = out;
    KaleidoProgressWindow window;

    MP_FilterJobContext c = MP_FrameContext(width, height, params, kKaleidoGeometry, kKaleidoCombo);
    MP_JobContext = c;
    if ((rc = MP_FrameTablePass(kaleidoSineWorker, params, MP_FrameAllThreadJobs())) != MP_SUCCESS) return rc;
    c.f[0] = (float)width * p->p[4][0];
    c.f[1] = (float)height * p->p[4][1];
    c.f[2] = a0;
    c.f[3] = twist;
    c.f[4] = z;
    c.fplane = positions;
    MP_JobContext = c;
    if ((rc = MP_FrameOnePass(kaleidoPositionWorker, params, height)) != MP_SUCCESS) return rc;
    const u16* in = src;
    for (int k = 0; k < N; ++k) {
        u16* stepOut = (k % 2 == 0) ? B : A;
        c.source = in;
        c.destination = stepOut;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(kaleidoStepWorker, params, height, 0);
        if (rc != MP_SUCCESS) return rc;
        ReportProgress(MP_KernelProgressId,
                       window.offset + (float)(k + 1) * 0.8f / (float)N * window.scale);
        in = stepOut;
    }

    // Contrast: the weighted black/white point over the last step's picture, without regions.
    Params own = *params;
    own.p[0][0] = spread;
    own.p[1][0] = 0.0f;
    own.p[1][1] = 100.0f;
    std::memset(own.p[2], 0, sizeof(own.p[2]));
    MP_FilterJobContext blendContext = MP_FrameContext(width, height, params, kKaleidoGeometry, kKaleidoCombo);
    const bool blend = MP_FrameNeedsFullMix(params, blendContext.blendMode, blendContext.opacity);
    // Without the layer blend the contrast step writes the result itself.
    u16* contrast = blend ? A : out;
    MP_KernelProgressOffset = window.offset + 0.8f * window.scale;
    MP_KernelProgressScale = 0.1f * window.scale;
    rc = MP_calcPixelWeighedBW(width, height, const_cast<u16*>(in), contrast, sb, db, &own);
    MP_KernelProgressOffset = window.offset;
    MP_KernelProgressScale = window.scale;
    if (rc != MP_SUCCESS) return rc;
    ReportProgress(MP_KernelProgressId, window.offset + 0.9f * window.scale);

    rc = MP_PrepareGeometrySets(width, height, kKaleidoGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    // Regions decide whether the layer blend is needed only now that they are prepared.
    if (!blend && MP_FrameNeedsFullMix(params, blendContext.blendMode, blendContext.opacity)) {
        std::memcpy(A, out, image * sizeof(u16));
        contrast = A;
    }
    rc = MP_SUCCESS;
    if (contrast == A) {
        blendContext.source = src;
        blendContext.destination = out;
        blendContext.prepared = A;
        MP_JobContext = blendContext;
        rc = MP_FrameRowPasses(MP_EffectLayerBlendWorker, params, height, 0);
    }
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}

int MP_calcPixelOrnament(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    const float psf = p->previewscalingfactor;
    const float E = std::clamp(p->p[2][0], 0.0f, 1.0f) * 1.5f;
    const int L = std::clamp((int)(std::clamp(p->p[0][0], 0.0f, 1.0f) * 50000.0f * E + 1.0f), 1, kOrnamentTable);
    const float discRadius = (p->p[1][0] * 49.0f + 1.0f) * psf;
    const float rays = std::clamp(p->p[3][0], 0.0f, 1.0f) * 39.0f + 1.1f;
    const float F = (p->p[4][0] * 2.0f + 0.05f) * 2.0f;
    const float A = p->p[5][0];
    const int rounds = std::clamp((int)(p->p[6][0] * 10000.0f), 0, 20000);

    const size_t planeBytes = ((size_t)width * (size_t)height * 2 + 15) & ~(size_t)15;
    const size_t tableBytes = (size_t)kOrnamentTable * sizeof(float);
    MP_FrameScope scope;
    u16* out = scope.output(width, height, planeBytes + 2 * tableBytes + 65536 * sizeof(int));
    if (!out) return MP_OUTOFMEMORY;
    char* extra = static_cast<char*>(scope.extra());
    u16* plane = reinterpret_cast<u16*>(extra);
    float* Rt = reinterpret_cast<float*>(extra + planeBytes);
    float* At = Rt + kOrnamentTable;
    int* Tf = reinterpret_cast<int*>(At + kOrnamentTable);

    MP_SetRandomSeed(0x87654321u);
    for (int k = 0; k <= rounds; ++k) {
        const u32 a = (u32)MP_Random() & 0x7FFFu, b = (u32)MP_Random() & 0x7FFFu;
        MP_SetRandomSeed((a << 16) + b);
    }
    rc = MP_PrepareGeometrySets(width, height, kOrnamentGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    std::memset(plane, 0, (size_t)width * height * 2);
    float a[6];
    const float scaleOf[6][2] = {{0.75f, 0.25f}, {0.75f, 0.25f}, {1.5f, 0.5f}, {1.5f, 0.5f}, {2.0f, 1.0f}, {2.0f, 1.0f}};
    for (int k = 0; k < 6; ++k) {
        const float U = (float)(MP_Random() & 0x7FFF) / 32767.0f;
        a[k] = (U * scaleOf[k][0] + scaleOf[k][1]) * F;
    }
    const float pi = (float)M_PI;
    for (int s = 0; s < L; ++s) {
        const float u = (float)s / (float)L;
        Rt[s] = sqrtf(sinf(u * pi)) * discRadius;
        At[s] = (1.0f - powf(u, 0.25f)) * A + (1.0f - A);
    }
    for (int i = 0; i < 65536; ++i) Tf[i] = (int)(sqrtf(1.0f - sqrtf((float)i / 65535.0f)) * 65535.0f);
    g_ornament = OrnamentState{plane, Rt, At, Tf, width, height, rays, E, {a[0], a[1], a[2], a[3], a[4], a[5]}};

    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_JobContext;
    job.jobcount = kOrnamentBands;
    for (int q = 0; q < 4; ++q) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        for (int i = 0; i < kOrnamentBands; ++i) {
            const float base = (float)q * (float)L / 4.0f;
            job.ystart = (u32)(int)((float)i * (float)L / (float)(4 * kOrnamentBands) + base);
            job.yend = (u32)std::min((int)((float)(i + 1) * (float)L / (float)(4 * kOrnamentBands) + base), L);
            if (i == kOrnamentBands - 1 && q == 3) job.yend = (u32)L;
            job.jobindex = (u32)i;
            if (job.yend > job.ystart) MP_StartTask(ornamentDrawWorker, job);
        }
        MP_WaitForAllTasks();
        ReportProgress(MP_KernelProgressId, MP_KernelProgressOffset + (float)(q + 1) * 0.25f * MP_KernelProgressScale);
    }
    if (MP_UI_GetAbort()) return MP_ABORTED;

    MP_FilterJobContext c = MP_FrameContext(width, height, params, kOrnamentGeometry, kOrnamentCombo);
    c.source = src;
    c.destination = out;
    c.plane = plane;
    c.f[0] = MP_FrameClamp01(p->p[7][2]);
    c.f[1] = MP_FrameClamp01(p->p[7][3]);
    c.f[2] = MP_FrameClamp01(p->p[7][4]);
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    rc = MP_FrameRowPasses(full ? ornamentPaintWorker<true> : ornamentPaintWorker<false>, params, height, 0);
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
