// Texture, geometric and colour-region mask operators, and the operator that removes the mask.
// Like the tonal operators, each computes its mask into the cache's work mask, intersects it
// with the current mask there and copies the result into the current mask only after every step
// ran, so an abort or a failure leaves the current mask and the destination as they were. The
// picture changes only when "Maske anzeigen" shows the mask.
#include "filters/masks/mp_regionmasks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_presmooth.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"
#include "filters/frame/mp_frame.h"
#include "filters/masks/mp_masks.h"
#include "framework/mp_drivers.h"

namespace {

// Context of the geometric and colour band workers.
struct RegionMaskJob {
    int width;
    int height;
    const u16* source;  // RGB48 (colour operators)
    u16* work;          // work mask (output)
    float x1, y1, x2, y2;  // line points or centre (x1, y1), relative
    float extent;          // line extent, vignette radius
    float exponent;        // exponential vignette
    float strength;        // colour membership strength
    float horizon;         // sky: relative height of the horizon
};
RegionMaskJob g_region;

inline u16 maskValue(float m) { return (u16)(int)std::clamp(m, 0.0f, 65535.0f); }

void lineWorker(TaskFuncParams t) {
    const RegionMaskJob& j = g_region;
    const float dx = j.x2 - j.x1, dy = j.y2 - j.y1;
    float L2 = dx * dx + dy * dy;
    if (L2 <= 0.0f) L2 = 0.001f;
    const float E = j.extent;
    const float f = 0.99f - 0.99f * E;
    const float g = 0.75f * E + 0.25f;
    const float step = 1.0f / (float)j.width;
    for (u32 y = t.ystart; y < t.yend; ++y) {
        u16* out = j.work + (size_t)y * j.width;
        const float v = (float)y / (float)j.height - j.y1;
        float xr = 0.0f;
        for (int x = 0; x < j.width; ++x, xr += step) {
            const float u = xr - j.x1;
            const float tt = (u * dx + v * dy) / L2;
            const float ex = u - tt * dx, ey = v - tt * dy;
            const float q = std::min(powf(ex * ex + ey * ey, g), 1.0f);
            out[x] = maskValue(std::max(0.0f, 1.0f - q - f) / (1.0f - f) * 65535.0f);
        }
    }
}

template <bool Exp>
void vignetteWorker(TaskFuncParams t) {
    const RegionMaskJob& j = g_region;
    const float k = 1.0f / (sqrtf(2.0f) * j.extent + 0.01f);
    for (u32 y = t.ystart; y < t.yend; ++y) {
        u16* out = j.work + (size_t)y * j.width;
        const float b = ((float)y / (float)j.height - j.y1) * k;
        for (int x = 0; x < j.width; ++x) {
            const float a = ((float)x / (float)j.width - j.x1) * k;
            const float d = Exp ? powf(fabsf(a), j.exponent) + powf(fabsf(b), j.exponent) : a * a + b * b;
            out[x] = maskValue((1.0f - sqrtf(std::min(d, 1.0f))) * 65535.0f);
        }
    }
}

enum class Region { Skin, Sky, Grass };

template <Region R>
void colourWorker(TaskFuncParams t) {
    const RegionMaskJob& j = g_region;
    for (u32 y = t.ystart; y < t.yend; ++y) {
        const u16* px = j.source + (size_t)y * j.width * 3;
        u16* out = j.work + (size_t)y * j.width;
        float w = 1.0f;
        if (R == Region::Sky) {
            const float r = (float)y / (float)j.height;
            if (r < j.horizon) {
                const float q = r / j.horizon;
                w = 1.0f - q * q * q * q;
            } else {
                w = 0.0f;
            }
        }
        for (int x = 0; x < j.width; ++x, px += 3) {
            float h, s, v;
            MP_RGBToHSV((float)px[0] / 65535.0f, (float)px[1] / 65535.0f, (float)px[2] / 65535.0f, &h, &s, &v);
            float score;
            if (R == Region::Skin) score = MP_CalcSkinMembership(h, s, v, j.strength);
            else if (R == Region::Grass) score = MP_CalcGrassMembership(h, s, v, j.strength);
            else score = w * MP_CalcSkyMembership(h, s, v, j.strength);
            out[x] = maskValue(score * 65535.0f);
        }
    }
}

// The current and work mask of the cache, both null when the cache is missing or made for a
// smaller picture (the operators would run past it).
bool fetchMasks(int width, int height, u16** current, u16** work) {
    *current = MP_GetMaskCacheGrey16A();
    *work = MP_GetMaskCacheGrey16B();
    return *current && *work &&
           (size_t)MP_GetMaskCacheWidth() * (size_t)MP_GetMaskCacheHeight() >= (size_t)width * (size_t)height;
}

// Shows the finished mask (weight >= 3) and commits it as the current mask.
int finish(u16* current, const u16* work, int show, int width, int height, u16* dst, Params* params) {
    if (MP_UI_GetAbort()) return MP_ABORTED;
    if (show >= 3) {
        MP_FrameScope scope;
        u16* out = scope.output(width, height);
        if (!out) return MP_OUTOFMEMORY;
        MP_MT_CopyRGB48(dst, out, width, height);
        MP_MT_ShowMask(out, work, width, height, show, params);
        const int rc = MP_FrameFinish(MP_SUCCESS, out, dst, width, height);
        if (rc != MP_SUCCESS) return rc;
    }
    std::memcpy(current, work, (size_t)width * (size_t)height * 2);
    return MP_SUCCESS;
}

inline int invertFlag(float v) { return (int)(v + 0.4f); }
inline int showWeight(float v) { return (int)(v * 16384.0f); }

// ---------------------------------------------------------------------------------------------
// Texture operators.

enum class Texture { Detail, NonDetail, DetailStrength, Artifacts };

int runTexture(Texture kind, int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float s = params->p[0][0];
    const float r = kind == Texture::Artifacts ? 0.0f : params->p[1][0] * 50.0f * params->previewscalingfactor;
    const float v = params->p[2][0] - 0.5f;
    const float a = (v < 0.0f ? -1.0f : 1.0f) * (2.0f * fabsf(v)) * (2.0f * fabsf(v));
    const int flag = invertFlag(params->p[3][0]);
    const int show = showWeight(params->p[4][0]);
    const float strength = kind == Texture::DetailStrength ? params->p[5][0] : 1.0f;

    u16 *current, *work;
    if (!fetchMasks(width, height, &current, &work)) return MP_ZEROPOINTER;
    const size_t pixels = (size_t)width * (size_t)height;
    const MP_MaskPlanes b(pixels);
    if (!b.plane) return MP_OUTOFMEMORY;
    if (b.weights) MP_PreSmoothImage(0.25f, src, b.weights, width, height, sb, db);
    MP_MT_CalcLuminancePlane(src, b.weights, b.plane, width, height, params);

    const int T = MP_UI_GetThreadCount();
    if (kind == Texture::Artifacts) {
        MP_MT_DotScreenMask(s, a, 1.0f, T, width, height, b.plane, work, params);
        MP_MT_NormalizeMask(work, width, height, params);
        MP_MT_InvertMask(work, width, height, flag, params);
        MP_MT_IntersectMask(work, current, width, height, params);
        MP_MT_NormalizeMask(work, width, height, params);
        return finish(current, work, show, width, height, dst, params);
    }
    MP_MT_ShapeMask(kind == Texture::NonDetail ? 1.0f - s : s, a, 1.0f, T, width, height, b.plane, work, params);
    if (r >= 1.0f) {
        MP_MT_NormalizeMask(work, width, height, params);
        if ((rc = MP_BlurMaskWithBuffer(work, width, height, r, b.plane)) != MP_SUCCESS) return rc;
    }
    MP_MT_NormalizeMask(work, width, height, params);
    // Flat areas are selected unless "Maske invertieren" is set.
    MP_MT_InvertMask(work, width, height, kind == Texture::NonDetail ? !flag : flag, params);
    if (kind == Texture::DetailStrength) MP_MT_SetMaskStrength(work, width, height, strength, params);
    MP_MT_IntersectMask(work, current, width, height, params);
    if (strength >= 1.0f) MP_MT_NormalizeMask(work, width, height, params);
    // Without its scratch plane the erosion leaves the mask as it is.
    if (kind == Texture::NonDetail) (void)MP_MT_CalcSPGrey16Erode(1, width, height, work);
    return finish(current, work, show, width, height, dst, params);
}

// ---------------------------------------------------------------------------------------------
// Geometric and colour-region operators: a band worker into the work mask in passes of about
// 64 rows a thread.

struct RegionOperator {
    MP_TaskFunc worker;
    int invert, show;  // slots
    int radius;        // "Maske glätten" slot, -1 for none
    int strength;      // strength slot of the protection variants, -1 for none
    bool protect;      // complement of the score before the median pass
    bool median;
};

int runRegion(const RegionOperator& op, int width, int height, u16* src, u16* dst, Params* params) {
    const int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    u16 *current, *work;
    if (!fetchMasks(width, height, &current, &work)) return MP_ZEROPOINTER;
    g_region.width = width;
    g_region.height = height;
    g_region.source = src;
    g_region.work = work;
    TaskFuncParams t{};
    t.params = params;
    t.context = &g_region;
    if (MP_RunBands(op.worker, t, height, MP_PassesOf64Rows(height), 0, false) != MP_SUCCESS) return MP_ABORTED;
    if (op.protect) MP_MT_InvertMask(work, width, height, 1, params);
    // Without its scratch plane the median pass leaves the mask as it is.
    if (op.median) (void)MP_MT_CalcGrey16MaskPass(1, width, height, work);
    if (op.radius >= 0) {
        const float r = params->p[op.radius][0] * 50.0f * params->previewscalingfactor;
        const int brc = MP_BlurMask(work, width, height, r);
        if (brc != MP_SUCCESS) return brc;
    }
    MP_MT_InvertMask(work, width, height, invertFlag(params->p[op.invert][0]), params);
    if (op.strength >= 0) MP_MT_SetMaskStrength(work, width, height, params->p[op.strength][0], params);
    MP_MT_IntersectMask(work, current, width, height, params);
    return finish(current, work, showWeight(params->p[op.show][0]), width, height, dst, params);
}

int geometric(int kind, bool withStrength, int width, int height, u16* src, u16* dst, Params* params) {
    g_region.extent = std::max(params->p[0][0], 0.0f);
    if (kind == 0) {
        g_region.x1 = params->p[3][0];
        g_region.y1 = params->p[3][1];
        g_region.x2 = params->p[3][2];
        g_region.y2 = params->p[3][3];
        return runRegion({lineWorker, 1, 2, -1, -1, false, false}, width, height, src, dst, params);
    }
    if (kind == 1) {
        g_region.x1 = params->p[3][0];
        g_region.y1 = params->p[3][1];
        return runRegion({vignetteWorker<false>, 1, 2, -1, -1, false, false}, width, height, src, dst, params);
    }
    const float n = params->p[1][0] + 1.0f;
    g_region.exponent = n * n;
    g_region.x1 = params->p[4][0];
    g_region.y1 = params->p[4][1];
    return runRegion({vignetteWorker<true>, 2, 3, -1, withStrength ? 5 : -1, false, false}, width, height, src, dst,
                     params);
}

template <Region R>
int colourRegion(bool protect, int width, int height, u16* src, u16* dst, Params* params) {
    g_region.strength = powf(std::max(params->p[0][0], 0.0f), 0.75f);
    if (R == Region::Sky) g_region.horizon = std::max(0.001f, params->p[4][1]);
    return runRegion({colourWorker<R>, 2, 3, 1, -1, protect, true}, width, height, src, dst, params);
}

}  // namespace

// Frees the whole mask cache: the chain's following operators are no longer limited.
int MP_calcPixelMaskRemove(int, int, u16*, u16*, int, int, Params*) {
    MP_EngineGuard guard;
    MP_FreeMaskCache(1);
    return MP_SUCCESS;
}

int MP_calcPixelMaskDetail(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    return runTexture(Texture::Detail, width, height, src, dst, sb, db, params);
}

int MP_calcPixelMaskNonDetail(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    return runTexture(Texture::NonDetail, width, height, src, dst, sb, db, params);
}

int MP_CalcDetailMaskWithStrength(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    return runTexture(Texture::DetailStrength, width, height, src, dst, sb, db, params);
}

int MP_calcPixelMaskArtifacts(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    return runTexture(Texture::Artifacts, width, height, src, dst, sb, db, params);
}

int MP_calcPixelMaskGradient(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return geometric(0, false, width, height, src, dst, params);
}

int MP_calcPixelMaskVignette(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return geometric(1, false, width, height, src, dst, params);
}

int MP_calcPixelMaskExpVignette(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return geometric(2, false, width, height, src, dst, params);
}

int MP_CalcExpVignetteMaskWithStrength(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return geometric(2, true, width, height, src, dst, params);
}

int MP_calcPixelMaskSkin(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return colourRegion<Region::Skin>(false, width, height, src, dst, params);
}

int MP_calcPixelMaskProtectSkin(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return colourRegion<Region::Skin>(true, width, height, src, dst, params);
}

int MP_calcPixelMaskSky(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return colourRegion<Region::Sky>(false, width, height, src, dst, params);
}

int MP_calcPixelMaskGrass(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return colourRegion<Region::Grass>(false, width, height, src, dst, params);
}
