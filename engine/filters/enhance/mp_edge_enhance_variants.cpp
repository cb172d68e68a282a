// Hue and artistic edge enhancers, two variants of the edge enhancer on the same sampled disc:
// - the hue enhancer boosts detail only where the pixel's colour direction is close to a chosen
//   colour (a 24th-power hue weight), the detail value a bilateral average of signed powers of
//   the luminance differences;
// - the artistic enhancer forms a luminance-guided average of the neighbourhood and scales each
//   pixel by one plus the bilateral average of signed powers of the differences between that
//   average and the neighbours.
// Tables: signed powers E in MP_ValueTable and range weights V in MP_DifferenceTable (both at
// 65536 + d), the hue table H in MP_ShapeTable.
#include <algorithm>
#include <cmath>

#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/frame/mp_frame.h"
#include "filters/frame/mp_frame_disc.h"
#include "filters/smooth/mp_disc_lanes.h"
#include "filters/smooth/mp_smooth.h"
#include "tonemap/mp_tonemap.h"

namespace {

// Context: i[0] k, i[1] ls, i[2] panorama; f[0] weight scale s, f[1] exponent P, f[2] micro
// detail B, f[3..5] chosen colour r, g, b; plane L.

inline void signedPowerAndRange(u32 i, float P) {
    const float x = (float)i * MP_SAMPLE_SCALE;
    const float e = powf(x, P);
    const float v = 1.0f / (x + 0.001f);
    MP_ValueTable[65536 + i] = -e;
    MP_DifferenceTable[65536 + i] = v;
    if (i > 0) {
        MP_ValueTable[65536 - i] = e;
        MP_DifferenceTable[65536 - i] = v;
    }
}

// The artistic enhancer's two disc passes for the four pixels x .. x+3 of a group, side by side
// in SIMD lanes, each lane in the per-pixel order: the luminance-guided average La, then the
// weight sum G2 and the weighted signed powers Se around it (lanes beyond the edge are unused).
inline void artworkSums4(const MP_FilterJobContext& c, int x, int y, bool inner, float G2[4], float Se[4]) {
    const size_t W = c.width;
    const bool pano = c.i[2] != 0;
    int Lc[4];
    for (int l = 0; l < 4; ++l) Lc[l] = c.plane[(size_t)y * W + (x + l < (int)W ? (size_t)(x + l) : (size_t)x)];
    const float* V1[4];
    for (int l = 0; l < 4; ++l) V1[l] = MP_DifferenceTable + 65536 - Lc[l];
    __m128 g1 = _mm_setzero_ps(), sl = g1;
    MP_VisitDiscLanes(c, x, y, c.i[0], c.i[1], pano, inner, c.f[0], [&](const auto& ln, __m128 kw) {
        const __m128 g = _mm_mul_ps(kw, MP_LanesGather(V1, c.plane, ln));
        g1 = _mm_add_ps(g1, g);
        sl = _mm_add_ps(sl, _mm_mul_ps(MP_LanesF(ln, c.plane), g));
    });
    alignas(16) float G1[4], SL[4];
    _mm_store_ps(G1, g1);
    _mm_store_ps(SL, sl);
    const float* E[4];
    const float* V[4];
    for (int l = 0; l < 4; ++l) {
        const int La = G1[l] > 0.0f ? std::clamp((int)(((SL[l] * MP_SAMPLE_SCALE) / G1[l]) * 65535.0f), 0, 65535)
                                    : (int)Lc[l];
        E[l] = MP_ValueTable + 65536 - La;
        V[l] = MP_DifferenceTable + 65536 - La;
    }
    __m128 g2 = _mm_setzero_ps(), se = g2;
    MP_VisitDiscLanes(c, x, y, c.i[0], c.i[1], pano, inner, c.f[0], [&](const auto& ln, __m128 kw) {
        const __m128 g = _mm_mul_ps(kw, MP_LanesGather(V, c.plane, ln));
        g2 = _mm_add_ps(g2, g);
        se = _mm_add_ps(se, _mm_mul_ps(g, MP_LanesGather(E, c.plane, ln)));
    });
    _mm_store_ps(G2, g2);
    _mm_store_ps(Se, se);
}

// Pixel effect of both variants and both workers. Full adds region weight, blend mode and
// opacity; Hue selects the hue enhancer.
template <bool Hue, bool Full>
void edgeVariantWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int k = c.i[0], ls = c.i[1];
    const bool pano = c.i[2] != 0;
    const float B = c.f[2];
    const size_t W = c.width;
    float target[3] = {c.f[3] + 0.001f, c.f[4] + 0.001f, c.f[5] + 0.001f};
    const MP_Vec3 u = MP_NormalizeVec3(target);
    // The artistic enhancer sums its pixels four at a time.
    const MP_LanesGroups groups(c, k, pano, !Hue && MP_NeighbourhoodGroupedSums);
    alignas(16) float groupG2[4], groupSe[4];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        size_t groupStart = W;  // first pixel of the group, W for none
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (groups.starts(x)) {
                artworkSums4(c, (int)x, (int)y, groups.inner(x), groupG2, groupSe);
                groupStart = x;
            }
            const bool grouped = x >= groupStart && x < groupStart + 4;
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float wgt = Full ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            float e[3] = {s[0], s[1], s[2]};
            bool unchanged = wgt <= 0.0f;
            if (!unchanged) {
                const int Lc = c.plane[y * W + x];
                if (Hue) {
                    const float n = 1.0f / (sqrtf(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) + 0.001f);
                    const float dist = (fabsf(u.v[0] - s[0] * n) + fabsf(u.v[1] - s[1] * n) +
                                        fabsf(u.v[2] - s[2] * n)) * 0.333333f;
                    const int hi = std::clamp((int)((1.0f - dist) * 65535.0f), 0, 65535);
                    const float h = (MP_ShapeTable[hi] - 0.1f) / 0.9f;
                    if (h <= 0.0f) {
                        unchanged = true;
                    } else {
                        const float* E = MP_ValueTable + 65536 - Lc;
                        const float* V = MP_DifferenceTable + 65536 - Lc;
                        float G = 0.0001f, S = 0.0f;
                        MP_FrameVisitDisc(c, (int)x, (int)y, k, ls, pano, c.f[0], [&](size_t i, float kw) {
                            const int Ln = c.plane[i];
                            const float g = kw * V[Ln];
                            G += g;
                            S += g * E[Ln];
                        });
                        const float t = S * (1.0f / G);
                        const float F = ((t + 1.0f) * (1.0f - B) + (n * 5.0f * t + 1.0f) * B) * h + (1.0f - h);
                        for (int j = 0; j < 3; ++j) e[j] = F * s[j];
                    }
                } else if (grouped) {
                    const float G2 = groupG2[x - groupStart], Se = groupSe[x - groupStart];
                    const float F = G2 > 0.0f ? Se / G2 + 1.0f : 1.0f;
                    for (int j = 0; j < 3; ++j) e[j] = F * s[j];
                } else {
                    const float* V1 = MP_DifferenceTable + 65536 - Lc;
                    float G1 = 0.0f, SL = 0.0f;
                    MP_FrameVisitDisc(c, (int)x, (int)y, k, ls, pano, c.f[0], [&](size_t i, float kw) {
                        const int Ln = c.plane[i];
                        const float g = kw * V1[Ln];
                        G1 += g;
                        SL += (float)Ln * g;
                    });
                    // An empty support keeps the pixel's own luminance as the average.
                    const int La = G1 > 0.0f ? std::clamp((int)(((SL * MP_SAMPLE_SCALE) / G1) * 65535.0f), 0, 65535)
                                             : Lc;
                    const float* E = MP_ValueTable + 65536 - La;
                    const float* V = MP_DifferenceTable + 65536 - La;
                    float G2 = 0.0f, Se = 0.0f;
                    MP_FrameVisitDisc(c, (int)x, (int)y, k, ls, pano, c.f[0], [&](size_t i, float kw) {
                        const int Ln = c.plane[i];
                        const float g = kw * V[Ln];
                        G2 += g;
                        Se += g * E[Ln];
                    });
                    const float F = G2 > 0.0f ? Se / G2 + 1.0f : 1.0f;
                    for (int j = 0; j < 3; ++j) e[j] = F * s[j];
                }
            }
            if (Full && !unchanged) {
                MP_BlendPixelWithOpacity(e, s, e, c.blendMode, c.opacity);
                for (int j = 0; j < 3; ++j) e[j] = MP_FrameClamp01(e[j]);
                if (wgt < 1.0f)
                    for (int j = 0; j < 3; ++j) e[j] = wgt * e[j] + (1.0f - wgt) * s[j];
            }
            for (int j = 0; j < 3; ++j) out[j] = (u16)(MP_FrameClamp01(e[j]) * 65535.0f);
        }
    }
}

int runEdgeVariant(int width, int height, u16* src, u16* dst, Params* params, bool hue) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int comboSlot = hue ? 4 : 2, geometrySlot = hue ? 5 : 3;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = geometrySlot;
    c.curveSlot = -1;
    int k = 1, ls = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &k, &ls);
    c.i[0] = k;
    c.i[1] = ls;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    c.f[0] = hue ? 65535.0f / (((float)k * 2.0f) * (float)k) : 65535.0f / (float)(k * k);
    c.f[1] = hue ? 1.0f - params->p[1][0] * 0.5f : (0.5f - params->p[1][0] * 0.5f) + 0.001f;
    if (hue) {
        c.f[2] = params->p[2][0];
        c.f[3] = params->p[3][2];
        c.f[4] = params->p[3][3];
        c.f[5] = params->p[3][4];
    }
    MP_FrameReadCombo(params, comboSlot, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * (size_t)height * 2);
    if (!out) return MP_OUTOFMEMORY;
    c.plane = static_cast<u16*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, geometrySlot, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    MP_JobContext = c;
    rc = MP_FrameOnePass(MP_PlaneFromRGB48Worker, params, height);
    if (rc == MP_SUCCESS) rc = MP_TMCalcKernelWeights(k, c.f[0], std::clamp<int>(params->lx_max, k, 500));
    if (rc == MP_SUCCESS) {
        MP_JobContext = c;
        rc = MP_FrameTablePass(hue ? MP_ColorEnhanceTableWorker : MP_ArtworkEnhanceTableWorker, params,
                               MP_FrameAllThreadJobs());
    }
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.destination = out;
        MP_JobContext = c;
        MP_TaskFunc worker = hue ? (full ? MP_ColorEnhanceWorker : MP_ColorEnhanceFastWorker)
                                 : (full ? MP_ArtworkEnhanceWorker : MP_ArtworkEnhanceFastWorker);
        rc = MP_FrameRowPasses(worker, params, height, 1);
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

void MP_ColorEnhanceTableWorker(TaskFuncParams job) {
    const float P = static_cast<const MP_FilterJobContext*>(job.context)->f[1];
    for (u32 i = job.ystart; i < job.yend; ++i) {
        signedPowerAndRange(i, P);
        MP_ShapeTable[i] = powf((float)i * MP_SAMPLE_SCALE, 24.0f);
    }
}

void MP_ArtworkEnhanceTableWorker(TaskFuncParams job) {
    const float P = static_cast<const MP_FilterJobContext*>(job.context)->f[1];
    for (u32 i = job.ystart; i < job.yend; ++i) signedPowerAndRange(i, P);
}

void MP_ColorEnhanceWorker(TaskFuncParams job) { edgeVariantWorker<true, true>(job); }
void MP_ColorEnhanceFastWorker(TaskFuncParams job) { edgeVariantWorker<true, false>(job); }
void MP_ArtworkEnhanceWorker(TaskFuncParams job) { edgeVariantWorker<false, true>(job); }
void MP_ArtworkEnhanceFastWorker(TaskFuncParams job) { edgeVariantWorker<false, false>(job); }

int MP_calcPixelColorEnhance(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runEdgeVariant(width, height, src, dst, params, true);
}

int MP_calcPixelArtworkEnhance(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runEdgeVariant(width, height, src, dst, params, false);
}
