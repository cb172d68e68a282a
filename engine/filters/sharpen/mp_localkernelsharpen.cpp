// Local shake reduction: every 2 x 2 block builds its own blur kernel from the neighbourhood of
// its first pixel (each neighbour weighted per channel by how closely the patch around it
// matches the patch around that pixel), and each pixel is pushed away from the weighted mean of
// its neighbours in one multiplicative step, with the family's noise weight and artefact
// limiter, then blended by mode, opacity and regions (slots 4 and 5).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/mp_image.h"
#include "core/mp_presmooth.h"
#include "core/mp_progress.h"
#include "core/mp_regions.h"
#include "core/mp_settings.h"
#include "filters/frame/mp_frame.h"
#include "filters/masks/mp_masks.h"
#include "filters/sharpen/mp_kernelsharpen.h"
#include "framework/mp_drivers.h"

namespace {

// The largest neighbourhood radius: the extent of the per-block weight table.
constexpr int kLocalMaxRadius = 16;
constexpr int kLocalSide = 2 * kLocalMaxRadius + 1;

struct LocalWeights {
    float w[kLocalSide][kLocalSide][3];
};

// (v^2)^2.. four squarings: v^16.
inline float pow16(float v) {
    v = v * v;
    v = v * v;
    v = v * v;
    return v * v;
}

// Weight table of the block whose first pixel is (x, y). The squared differences are summed
// exactly in integers; the mean then goes through the float formula.
void blockWeights(const MP_KernelSharpenContext& c, int x, int y, LocalWeights& t) {
    const int W = c.width, H = c.height, r = c.radius;
    const u16* X = c.src;
    for (int oy = -r; oy <= r; ++oy)
        for (int ox = -r; ox <= r; ++ox) {
            float* e = t.w[oy + kLocalMaxRadius][ox + kLocalMaxRadius];
            e[0] = e[1] = e[2] = 0.0f;
            const int nx = x + ox, ny = y + oy;
            if (nx < 0 || nx >= W || ny < 0 || ny >= H || (ox == 0 && oy == 0)) continue;
            // Patch offsets with both patch pixels inside the picture.
            const int dx0 = std::max(-r, std::max(-x, -nx)), dx1 = std::min(r, std::min(W - 1 - x, W - 1 - nx));
            const int dy0 = std::max(-r, std::max(-y, -ny)), dy1 = std::min(r, std::min(H - 1 - y, H - 1 - ny));
            u64 d[3] = {0, 0, 0};
            int np = 0;
            for (int dy = dy0; dy <= dy1; ++dy) {
                const u16* a = X + ((size_t)(y + dy) * W + x) * 3;
                const u16* b = X + ((size_t)(ny + dy) * W + nx) * 3;
                for (int dx = dx0; dx <= dx1; ++dx) {
                    const int k = dx * 3;
                    for (int ch = 0; ch < 3; ++ch) {
                        const i64 v = (i64)a[k + ch] - (i64)b[k + ch];
                        d[ch] += (u64)(v * v);
                    }
                }
                np += dx1 >= dx0 ? dx1 - dx0 + 1 : 0;
            }
            const float Np = (float)std::max(1, np);
            for (int ch = 0; ch < 3; ++ch) e[ch] = pow16(1.0f - (float)d[ch] * 2.3283775e-10f / Np);
        }
}

// One pixel of a block from the block's weights, into the context's destination.
void localPixel(const MP_KernelSharpenContext& c, const LocalWeights& t, int xp, int yp) {
    const int W = c.width, H = c.height, r = c.radius;
    const size_t o = ((size_t)yp * W + xp) * 3;
    u16* out = c.dst + o;
    const u16* in = c.src + o;
    if (c.params->geometry_needed &&
        !(MP_CalcGeometryMethodOpacity(xp, yp, W, H, 5, c.params) > 0.0f)) {
        out[0] = in[0], out[1] = in[1], out[2] = in[2];
        return;
    }
    float Wc[3] = {0.0f, 0.0f, 0.0f}, Sc[3] = {0.0f, 0.0f, 0.0f};
    const int oy0 = std::max(-r, -yp), oy1 = std::min(r, H - 1 - yp);
    const int ox0 = std::max(-r, -xp), ox1 = std::min(r, W - 1 - xp);
    for (int oy = oy0; oy <= oy1; ++oy) {
        const u16* row = c.src + ((size_t)(yp + oy) * W + xp) * 3;
        for (int ox = ox0; ox <= ox1; ++ox) {
            const float* e = t.w[oy + kLocalMaxRadius][ox + kLocalMaxRadius];
            const u16* n = row + ox * 3;
            for (int ch = 0; ch < 3; ++ch) {
                Wc[ch] += e[ch];
                Sc[ch] += e[ch] * (float)n[ch];
            }
        }
    }
    const float T = MP_NoiseWeightTable[c.detailplane[(size_t)yp * W + xp]];
    const float s = c.strength, A = c.artefacts;
    for (int ch = 0; ch < 3; ++ch) {
        const float Xv = (float)in[ch];
        const float ratio = Sc[ch] / (Xv * Wc[ch] + 1.0f);
        float f = (1.0f - (ratio - 1.0f) * s) * T + (1.0f - T);
        float a = 1.0f - fabsf((f - 1.0f) * Xv * 1.5259022e-5f);
        a = pow16(a);
        a = a * A + (1.0f - A);
        f = f * a + (1.0f - a);
        out[ch] = (u16)std::clamp(f * Xv, 0.0f, 65535.0f);
    }
}

}  // namespace

// Rows [ystart, yend): the blocks touching them, each with its weight table built at its first
// pixel (a band that starts on an odd row builds the table of the block above it again, with
// the same result), every pixel from its own block's table.
void MP_LocalDeconvolveWorker(TaskFuncParams job) {
    const MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    LocalWeights t;
    for (int y0 = (int)job.ystart & ~1; y0 < (int)job.yend; y0 += 2)
        for (int x0 = 0; x0 < c.width; x0 += 2) {
            blockWeights(c, x0, y0, t);
            for (int dx = 0; dx < 2 && x0 + dx < c.width; ++dx)
                for (int dy = 0; dy < 2; ++dy) {
                    const int y = y0 + dy;
                    if (y < (int)job.ystart || y >= (int)job.yend) continue;
                    localPixel(c, t, x0 + dx, y);
                }
        }
}

int MP_calcPixelLocalKernelSharpen(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int T = std::max(1, MP_UI_GetThreadCount());
    const float rho = std::min(127.0f, 15.0f * params->p[0][0] * params->previewscalingfactor + 1.05f);
    // The weight table covers offsets up to 16 in each direction.
    const int r = std::clamp((int)rho, 1, kLocalMaxRadius);
    int blendmode;
    float opacity;
    MP_FrameReadCombo(params, 4, &blendmode, &opacity);
    std::unique_ptr<Params> entry(new (std::nothrow) Params(*params));
    if (!entry) return MP_OUTOFMEMORY;

    // The result goes into the frame's output block; the source stays untouched until the end,
    // so it is the picture every pass reads, also in place.
    const size_t pixels = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, pixels * 4);
    if (!out) return MP_OUTOFMEMORY;
    u16* lum = static_cast<u16*>(scope.extra());
    u16* detail = lum + pixels;
    std::unique_ptr<u16[]> presmoothed;
    if (MP_UI_GetSupersampling() > 0) {
        presmoothed.reset(new (std::nothrow) u16[pixels * 3]);
        if (presmoothed) MP_PreSmoothImage(params->p[0][0], src, presmoothed.get(), width, height, sb, db);
    }

    MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    c = MP_KernelSharpenContext{};
    c.width = width;
    c.height = height;
    c.radius = r;
    c.strength = params->p[1][0];
    c.artefacts = params->p[2][0];
    c.noise = params->p[3][0];
    c.src = src;
    c.dst = out;
    c.lumplane = lum;
    c.detailplane = detail;
    c.presmoothed = presmoothed.get();
    c.blendmode = blendmode;
    c.opacity = opacity;
    c.regionSlot = 5;
    c.params = params;
    TaskFuncParams job{};
    job.params = params;
    job.context = &c;
    if ((rc = MP_RunBands(MP_NoiseWeightTableWorker, job, 65536, 1, 0, false, std::min(16, T))) != MP_SUCCESS)
        return rc;
    if ((rc = MP_RunBands(MP_DeconvolveLumaWorker, job, height, 1, 0, false, T)) != MP_SUCCESS) return rc;
    MP_MT_ShapeMask(0.5f, 0.0f, 1.0f, T, width, height, lum, detail, params);
    MP_MT_NormalizeMask(detail, width, height, params);
    if (MP_UI_GetAbort()) return MP_ABORTED;

    *params = *entry;
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    // Passes grow with the neighbourhood so that progress and abort come often enough.
    const int k = std::min(10, std::max(1, (int)std::ceil(rho - 0.1f)));
    const int P = std::max((int)((float)height / 8192.0f * (float)((2 * k + 1) * (2 * k + 1)) / 9.0f), 1);
    if ((rc = MP_RunBands(MP_LocalDeconvolveWorker, job, height, std::max(P, MP_PassesOf64Rows(height)), 0, true)) !=
        MP_SUCCESS)
        return rc;

    *params = *entry;
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    if (MP_FrameNeedsFullMix(params, blendmode, opacity)) {
        if ((rc = MP_RunBands(MP_DeconvolveBlendBackWorker, job, height, MP_PassesOf64Rows(height), 0, false)) !=
            MP_SUCCESS)
            return rc;
    }
    return MP_FrameFinish(MP_SUCCESS, out, dst, width, height);
}
