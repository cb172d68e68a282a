// Adaptive gradient sharpening: an unsharp mask whose blur is a cross of bilinear samples set
// by the gradient of a strongly smoothed luminance, with a noise weight from the local contrast,
// an artefact limiter on the change of luminance and a colour correction towards the source's
// colour direction. Runs on the shake-reduction family's job context.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_blend.h"
#include "core/mp_blur.h"
#include "core/mp_regions.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"
#include "filters/frame/mp_frame.h"
#include "filters/sharpen/mp_kernelsharpen.h"
#include "framework/mp_drivers.h"

namespace {

// Row prefix sums of the smoothed luminance: (width + 1) entries a row, entry x the sum of the
// row's first x samples.
u32* g_gradPrefix;

void gradPrefixWorker(TaskFuncParams t) {
    const MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    for (u32 y = t.ystart; y < t.yend; ++y) {
        const u16* ls = c.detailplane + (size_t)y * c.width;
        u32* p = g_gradPrefix + (size_t)y * (c.width + 1);
        p[0] = 0;
        for (int x = 0; x < c.width; ++x) p[x + 1] = p[x] + ls[x];
    }
}

inline float gradLum(const Params* p, const float v[3]) { return p->lumr * v[0] + p->lumg * v[1] + p->lumb * v[2]; }

// The sharpened colour F of pixel (x, y) from its source colour X.
inline void gradientPixel(const MP_KernelSharpenContext& c, int x, int y, const float X[3], float F[3]) {
    const int W = c.width, H = c.height, Rc = c.radius;
    const float s = c.strength;
    const int hr = std::max(Rc / 2, 1);
    const int y0 = std::max(-hr, -y), y1 = std::min(hr, H - 1 - y);
    const int x0 = std::max(-hr, -x), x1 = std::min(hr, W - 1 - x);
    const long c0 = c.detailplane[(size_t)y * W + x];
    const long nl = -x0, nr = x1, nAll = x1 - x0 + 1;
    float gx = 0.0f, gy = 0.0f;
    for (int dy = y0; dy <= y1; ++dy) {
        const u32* p = g_gradPrefix + (size_t)(y + dy) * (W + 1);
        const long left = (long)(p[x] - p[x + x0]) - c0 * nl;
        const long right = (long)(p[x + x1 + 1] - p[x + 1]) - c0 * nr;
        gx += (float)(right - left);
        if (dy != 0) {
            const long all = (long)(p[x + x1 + 1] - p[x + x0]) - c0 * nAll;
            gy += dy > 0 ? (float)all : -(float)all;
        }
    }
    const float cells = (float)((y1 - y0 + 1) * nAll);
    const float k = 0.0030518044f / cells * (float)Rc * s;
    const float dx = k * gx, dy = k * gy;
    const int m = std::max(1, (int)sqrtf(sqrtf((2.0f * dx) * (2.0f * dx) + (2.0f * dy) * (2.0f * dy))));
    u32 sum[3] = {0, 0, 0}, smp[3];
    const float sx = 2.0f * dx / (float)m, sy = 2.0f * dy / (float)m;
    for (int i = 0; i <= m; ++i) {
        MP_SampleBilinearRGB16ToU32Clamp((float)x - dx + sx * (float)i, (float)y - dy + sy * (float)i, W, H, c.src,
                                         smp);
        sum[0] += smp[0], sum[1] += smp[1], sum[2] += smp[2];
        MP_SampleBilinearRGB16ToU32Clamp((float)x - dy + sy * (float)i, (float)y + dx - sx * (float)i, W, H, c.src,
                                         smp);
        sum[0] += smp[0], sum[1] += smp[1], sum[2] += smp[2];
    }
    const float div = (float)(2 * m + 2);
    float S[3];
    for (int j = 0; j < 3; ++j) {
        const float M = (float)sum[j] * MP_SAMPLE_SCALE / div;
        S[j] = X[j] - (M - X[j]) * s;
    }
    // Noise weight from the mean absolute luminance difference of the 5 x 5 window.
    const u16* L = c.lumplane;
    const int L0 = L[(size_t)y * W + x];
    const int ya = std::max(y - 2, 0), yb = std::min(y + 2, H - 1);
    const int xa = std::max(x - 2, 0), xb = std::min(x + 2, W - 1);
    int dsum = 0;
    for (int yy = ya; yy <= yb; ++yy) {
        const u16* row = L + (size_t)yy * W;
        for (int xx = xa; xx <= xb; ++xx) dsum += std::abs(L0 - (int)row[xx]);
    }
    const float d = (float)dsum / (float)((yb - ya + 1) * (xb - xa + 1));
    const float wn = (sqrtf(d * MP_SAMPLE_SCALE) - 1.0f) * c.noise + 1.0f;
    float Y[3], Z[3];
    for (int j = 0; j < 3; ++j) Y[j] = (1.0f - wn) * X[j] + wn * S[j];
    // Artefact limiter on the change of luminance.
    float a = 1.0f - fabsf(gradLum(c.params, Y) - (float)L0 * MP_SAMPLE_SCALE);
    a = a * a * a * c.artefacts + (1.0f - c.artefacts);
    for (int j = 0; j < 3; ++j) Z[j] = (1.0f - a) * X[j] + a * Y[j];
    // Colour correction towards the direction of X.
    const float n2 = X[0] * X[0] + X[1] * X[1] + X[2] * X[2];
    float u[3];
    if (n2 > 0.0f) {
        const float n = sqrtf(n2);
        for (int j = 0; j < 3; ++j) u[j] = X[j] / n;
    } else {
        u[0] = u[1] = u[2] = 0.57734996f;
    }
    float lu = gradLum(c.params, u);
    if (!(lu > 0.0f)) lu = 0.001f;
    const float cc = c.colorcorrection;
    const float t = gradLum(c.params, Z) / lu * cc;
    for (int j = 0; j < 3; ++j) F[j] = std::clamp((1.0f - cc) * Z[j] + t * u[j], 0.0f, 1.0f);
}

template <bool Blend>
void gradientWorker(TaskFuncParams t) {
    const MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    for (u32 y = t.ystart; y < t.yend; ++y) {
        const u16* in = c.src + (size_t)y * c.width * 3;
        u16* out = c.dst + (size_t)y * c.width * 3;
        for (int x = 0; x < c.width; ++x, in += 3, out += 3) {
            const float X[3] = {(float)in[0] * MP_SAMPLE_SCALE, (float)in[1] * MP_SAMPLE_SCALE,
                                (float)in[2] * MP_SAMPLE_SCALE};
            float F[3];
            if (Blend) {
                const float w = c.params->geometry_needed
                                    ? MP_CalcGeometryMethodOpacity(x, (int)y, c.width, c.height, c.regionSlot, c.params)
                                    : 1.0f;
                if (!(w > 0.0f)) {
                    for (int j = 0; j < 3; ++j) out[j] = (u16)(X[j] * 65535.0f);
                    continue;
                }
                gradientPixel(c, x, (int)y, X, F);
                MP_BlendPixelWithOpacity(F, X, F, c.blendmode, c.opacity);
                if (w < 1.0f) MP_MixRGB(X, F, w);
            } else {
                gradientPixel(c, x, (int)y, X, F);
            }
            for (int j = 0; j < 3; ++j) out[j] = (u16)(F[j] * 65535.0f);
        }
    }
}

int gradientRows(MP_TaskFunc worker, int height, int passes, bool progress, Params* params) {
    TaskFuncParams t{};
    t.params = params;
    t.context = &MP_KernelSharpenJob;
    return MP_RunBands(worker, t, height, passes, 0, progress);
}

}  // namespace

void MP_GradientSharpenWorker(TaskFuncParams job) { gradientWorker<false>(job); }
void MP_GradientSharpenBlendWorker(TaskFuncParams job) { gradientWorker<true>(job); }

int MP_calcPixelGradientSharpen(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float psf = params->previewscalingfactor;
    const int Rc = 1 + (int)(24.0f * params->p[0][0] * psf);
    const float s = 4.0f * sqrtf(std::max(params->p[1][0], 0.0f));
    const int Gp = (int)(100.0f * params->p[2][0]);
    int mode;
    float opacity;
    MP_FrameReadCombo(params, 6, &mode, &opacity);

    const size_t n = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, n * 4 + (size_t)(width + 1) * height * 4);
    if (!out) return MP_OUTOFMEMORY;
    u16* L = static_cast<u16*>(scope.extra());
    u16* Ls = L + n;
    g_gradPrefix = reinterpret_cast<u32*>(Ls + n);
    if ((rc = MP_PrepareGeometrySets(width, height, 7, params)) != MP_SUCCESS) return rc;

    MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    c = MP_KernelSharpenContext{};
    c.width = width;
    c.height = height;
    c.radius = Rc;
    c.strength = s;
    c.artefacts = params->p[3][0];
    c.noise = params->p[4][0];
    c.colorcorrection = params->p[5][0];
    c.blendmode = mode;
    c.opacity = opacity;
    c.regionSlot = 7;
    c.src = src;
    c.dst = out;
    c.lumplane = L;
    c.detailplane = Ls;
    c.params = params;
    if ((rc = gradientRows(MP_DeconvolveLumaWorker, height, 1, false, params)) != MP_SUCCESS) return rc;
    std::memcpy(Ls, L, n * 2);
    // Without its temporary plane the blur leaves Ls the unsmoothed luminance.
    (void)MP_MT_BlurUnsignedShortBufferKernelSize(std::max(3, (int)((float)width * 0.75f * (float)Gp / 100.0f)), 3,
                                                  width, height, Ls, Ls, 2, 2);
    if ((rc = gradientRows(gradPrefixWorker, height, 1, false, params)) != MP_SUCCESS) return rc;
    MP_TaskFunc worker = MP_FrameNeedsFullMix(params, mode, opacity) ? MP_GradientSharpenBlendWorker
                                                                      : MP_GradientSharpenWorker;
    rc = gradientRows(worker, height, MP_PassesOf64Rows(height), true, params);
    return MP_FrameFinish(rc, out, dst, width, height);
}
