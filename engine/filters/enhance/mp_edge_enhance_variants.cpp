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
#include "core/mp_simd_level.h"
#include "filters/enhance/mp_edge_lanes.h"
#include "framework/mp_frame_avx2.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_disc.h"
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

// Eight signed powers E[d] of the lanes' differences d (the table at 65536 + d), read one lane
// at a time (as fast as an eight-lane gather here, and simpler).
__attribute__((target("avx2"), always_inline)) inline __m256 signedPowers8(__m256i d) {
    const float* E = MP_ValueTable + 65536;
    alignas(32) int i[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(i), d);
    return _mm256_setr_ps(E[i[0]], E[i[1]], E[i[2]], E[i[3]], E[i[4]], E[i[5]], E[i[6]], E[i[7]]);
}

// The artistic enhancer's two disc passes for the N x 8 pixels x .. x + 8N - 1 (inside the
// image, no panorama) in N blocks of eight AVX2 lanes, lane l of block b holding pixel
// x + 8b + l in the per-pixel order: the range weights are computed per lane
// (MP_EdgeRangeWeight8, the table's bits), the signed powers read per lane; Inner as in
// MP_EdgeVisitDisc8. Writes the factor F of each pixel.
template <int N, bool Inner>
__attribute__((target("avx2"))) void artworkBlocks8(const MP_FilterJobContext& c, int x, int y, float* F) {
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    __m256i Lc[N];
    __m256 G[N], S[N];
    // The luminance-guided average La around each pixel.
    const u16* centre = c.plane + (size_t)y * c.width + (size_t)x;
    for (int b = 0; b < N; ++b) {
        Lc[b] = MP_Avx2U16x8(centre + 8 * b);
        G[b] = _mm256_setzero_ps();
        S[b] = _mm256_setzero_ps();
    }
    auto average = [&](int b, __m256 kw, __m256i Ln) __attribute__((always_inline, target("avx2"))) {
        const __m256 g = _mm256_mul_ps(kw, MP_EdgeRangeWeight8(MP_EdgeScaled8(_mm256_sub_epi32(Ln, Lc[b]))));
        G[b] = _mm256_add_ps(G[b], g);
        S[b] = _mm256_add_ps(S[b], _mm256_mul_ps(_mm256_cvtepi32_ps(Ln), g));
    };
    MP_EdgeVisitDisc8<N, Inner>(c, x, y, average);
    __m256i La[N];
    for (int b = 0; b < N; ++b) {
        // An empty support keeps the pixel's own luminance as the average.
        const __m256 q = _mm256_mul_ps(_mm256_div_ps(_mm256_mul_ps(S[b], scale), G[b]), _mm256_set1_ps(65535.0f));
        const __m256i a = _mm256_min_epi32(_mm256_max_epi32(_mm256_cvttps_epi32(q), _mm256_setzero_si256()),
                                           _mm256_set1_epi32(65535));
        La[b] = _mm256_blendv_epi8(Lc[b], a, _mm256_castps_si256(_mm256_cmp_ps(G[b], _mm256_setzero_ps(), _CMP_GT_OQ)));
        G[b] = _mm256_setzero_ps();
        S[b] = _mm256_setzero_ps();
    }
    // The weights and the weighted signed powers of the differences to La.
    auto powers = [&](int b, __m256 kw, __m256i Ln) __attribute__((always_inline, target("avx2"))) {
        const __m256i d = _mm256_sub_epi32(Ln, La[b]);
        const __m256 g = _mm256_mul_ps(kw, MP_EdgeRangeWeight8(MP_EdgeScaled8(d)));
        G[b] = _mm256_add_ps(G[b], g);
        S[b] = _mm256_add_ps(S[b], _mm256_mul_ps(g, signedPowers8(d)));
    };
    MP_EdgeVisitDisc8<N, Inner>(c, x, y, powers);
    for (int b = 0; b < N; ++b) {
        const __m256 one = _mm256_set1_ps(1.0f);
        const __m256 f = _mm256_add_ps(_mm256_div_ps(S[b], G[b]), one);
        _mm256_storeu_ps(F + 8 * b, _mm256_blendv_ps(one, f, _mm256_cmp_ps(G[b], _mm256_setzero_ps(), _CMP_GT_OQ)));
    }
}

// The fast worker's output of the eight pixels at in from their factors F: F x s of each sample.
__attribute__((target("avx2"))) void artworkOutput8(const u16* in, u16* out, const float* F) {
    __m256i r, g, b;
    MP_Avx2LoadRGB48(in, &r, &g, &b);
    const __m256 sc = _mm256_set1_ps(MP_SAMPLE_SCALE), f = _mm256_loadu_ps(F);
    auto e = [&](__m256i v) __attribute__((always_inline, target("avx2"))) {
        return MP_Avx2Sample(_mm256_mul_ps(f, _mm256_mul_ps(_mm256_cvtepi32_ps(v), sc)));
    };
    MP_Avx2StoreRGB48(out, e(r), e(g), e(b));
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
    // The artistic enhancer sums its pixels four at a time; with AVX2 eight at a time, and in the
    // inner column zone 32 or 16 (the fast worker's outputs of those eight at a time too).
    const MP_LanesGroups groups(c, k, pano, !Hue && MP_NeighbourhoodGroupedSums);
    const bool avx2 = MP_SimdLevelInUse() >= MP_SimdLevel::AVX2;
    alignas(16) float groupG2[4], groupSe[4];
    float groupF[32];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        // The pixels of the last group and the end of the last AVX2 group.
        size_t groupStart = 0, groupEnd = 0, wideEnd = 0;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (x >= groupEnd && groups.starts(x)) {
                groupStart = x;
                size_t n = 0;
                if (avx2 && groups.innerRun(x, 32)) {
                    artworkBlocks8<4, true>(c, (int)x, (int)y, groupF);
                    n = 32;
                } else if (avx2 && groups.innerRun(x, 16)) {
                    artworkBlocks8<2, true>(c, (int)x, (int)y, groupF);
                    n = 16;
                } else if (avx2 && groups.innerRun(x, 8)) {
                    artworkBlocks8<1, true>(c, (int)x, (int)y, groupF);
                    n = 8;
                } else if (avx2 && !pano && x + 8 <= W) {
                    artworkBlocks8<1, false>(c, (int)x, (int)y, groupF);
                    n = 8;
                } else {
                    artworkSums4(c, (int)x, (int)y, groups.inner(x), groupG2, groupSe);
                    n = 4;
                }
                groupEnd = x + n;
                wideEnd = n >= 8 ? groupEnd : x;
                if (!Full && n >= 8) {
                    for (size_t b = 0; b < n; b += 8) artworkOutput8(in + 3 * b, out + 3 * b, groupF + b);
                    x += n - 1, in += 3 * (n - 1), out += 3 * (n - 1);
                    continue;
                }
            }
            const bool grouped = x >= groupStart && x < groupEnd;
            const bool wide = x < wideEnd;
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
                } else if (wide) {
                    const float F = groupF[x - groupStart];
                    for (int j = 0; j < 3; ++j) e[j] = F * s[j];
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
