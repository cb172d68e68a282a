// Edge enhancer: a bilateral average of the signed square roots of the luminance differences to
// the neighbours gives a detail value, turned into a brightness factor with a macro part (scales
// the pixel) and a micro part (pushes it along its own colour direction).
#include <algorithm>
#include <cmath>
#include <cstdlib>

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

void MP_EnhanceTableWorker(TaskFuncParams job) {
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        const float v = 1.0f / (x + 0.001f);
        const float d = sqrtf(x);
        MP_ValueTable[65536 + i] = v;
        MP_DifferenceTable[65536 + i] = -d;
        if (i > 0) {
            MP_ValueTable[65536 - i] = v;
            MP_DifferenceTable[65536 - i] = d;
        }
    }
    const float* q = job.params->p[3];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_ShapeTable, q[0], q[2], q[4], q[6], q[8], q[10],
                     q[1], q[3], q[5], q[7], q[9], q[11]);
}

void MP_PlaneFromRGB48Worker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = job.params;
    const i32 wr = (i32)(p->lumr * 16384.0f), wg = (i32)(p->lumg * 16384.0f), wb = (i32)(p->lumb * 16384.0f);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.plane + (size_t)y * W;
        for (size_t x = 0; x < W; ++x, in += 3)
            out[x] = (u16)(((i32)in[0] * wr + (i32)in[1] * wg + (i32)in[2] * wb) >> 14);
    }
}

namespace {

// Context: i[0] k, i[1] ls, i[2] panorama; f[0] weight scale s, f[1] A, f[2] B; plane L.
// Returns the detail value t; *empty when the support holds no weight.
inline float detail(const MP_FilterJobContext& c, int x, int y, bool* empty) {
    const int W = (int)c.width;
    const int k = c.i[0], ls = c.i[1];
    const bool pano = c.i[2] != 0;
    const int Lc = c.plane[(size_t)y * W + x];
    const float* V = MP_ValueTable + 65536 - Lc;
    const float* D = MP_DifferenceTable + 65536 - Lc;
    float G = 0.0f, S = 0.0f;
    MP_FrameVisitDisc(c, x, y, k, ls, pano, c.f[0], [&](size_t i, float kw) {
        const int Ln = c.plane[i];
        const float g = kw * V[Ln];
        G += g;
        S += g * D[Ln];
    });
    *empty = !(G > 0.0f);
    return *empty ? 0.0f : S * (1.0f / G);
}

// The detail values of the four pixels x .. x+3 of a group, side by side in SIMD lanes (each
// lane in the per-pixel order; lanes beyond the right edge are not used).
inline void detail4(const MP_FilterJobContext& c, int x, int y, bool inner, float t[4]) {
    const size_t W = c.width;
    const float* V[4];
    const float* D[4];
    for (int k = 0; k < 4; ++k) {
        const int Lc = c.plane[(size_t)y * W + (x + k < (int)W ? (size_t)(x + k) : (size_t)x)];
        V[k] = MP_ValueTable + 65536 - Lc;
        D[k] = MP_DifferenceTable + 65536 - Lc;
    }
    __m128 g4 = _mm_setzero_ps(), s4 = g4;
    MP_VisitDiscLanes(c, x, y, c.i[0], c.i[1], c.i[2] != 0, inner, c.f[0], [&](const auto& ln, __m128 kw) {
        const __m128 g = _mm_mul_ps(kw, MP_LanesGather(V, c.plane, ln));
        g4 = _mm_add_ps(g4, g);
        s4 = _mm_add_ps(s4, _mm_mul_ps(g, MP_LanesGather(D, c.plane, ln)));
    });
    alignas(16) float G[4], S[4];
    _mm_store_ps(G, g4);
    _mm_store_ps(S, s4);
    for (int k = 0; k < 4; ++k) t[k] = G[k] > 0.0f ? S[k] * (1.0f / G[k]) : 0.0f;
}

// The detail values of the N x 8 pixels x .. x + 8N - 1 (inside the image, no panorama) in N
// blocks of eight AVX2 lanes, lane l of block b holding pixel x + 8b + l in the per-pixel order
// of the disc; the tables are computed per lane (MP_EdgeRangeWeight8, MP_EdgeSignedRoot8), and
// the blocks of one kernel column share its weight and overlap their divisions. Inner as in
// MP_EdgeVisitDisc8 (the inner column zone).
template <int N, bool Inner>
__attribute__((target("avx2"))) void detailBlocks8(const MP_FilterJobContext& c, int x, int y, float* t) {
    const u16* centre = c.plane + (size_t)y * c.width + (size_t)x;
    __m256i Lc[N];
    __m256 G[N], S[N];
    for (int b = 0; b < N; ++b) {
        Lc[b] = MP_Avx2U16x8(centre + 8 * b);
        G[b] = _mm256_setzero_ps();
        S[b] = _mm256_setzero_ps();
    }
    auto add = [&](int b, __m256 kw, __m256i Ln) __attribute__((always_inline, target("avx2"))) {
        const __m256i d = _mm256_sub_epi32(Ln, Lc[b]);
        const __m256 xs = MP_EdgeScaled8(d);
        const __m256 g = _mm256_mul_ps(kw, MP_EdgeRangeWeight8(xs));
        G[b] = _mm256_add_ps(G[b], g);
        S[b] = _mm256_add_ps(S[b], _mm256_mul_ps(g, MP_EdgeSignedRoot8(xs, d)));
    };
    MP_EdgeVisitDisc8<N, Inner>(c, x, y, add);
    alignas(32) float g8[8], s8[8];
    for (int b = 0; b < N; ++b) {
        _mm256_store_ps(g8, G[b]);
        _mm256_store_ps(s8, S[b]);
        for (int l = 0; l < 8; ++l) t[8 * b + l] = g8[l] > 0.0f ? s8[l] * (1.0f / g8[l]) : 0.0f;
    }
}

// The fast worker's output of the eight pixels at in (plane row pr) from their detail values t
// in AVX2 lanes, each lane the per-pixel sequence of enhanceWorker<false>.
__attribute__((target("avx2"))) void fastOutput8(float A, float B, const u16* in, u16* out, const float* t,
                                                     const u16* pr) {
    __m256i ri, gi, bi;
    MP_Avx2LoadRGB48(in, &ri, &gi, &bi);
    const __m256 sc = _mm256_set1_ps(MP_SAMPLE_SCALE), one = _mm256_set1_ps(1.0f);
    const __m256 s0 = _mm256_mul_ps(_mm256_cvtepi32_ps(ri), sc);
    const __m256 s1 = _mm256_mul_ps(_mm256_cvtepi32_ps(gi), sc);
    const __m256 s2 = _mm256_mul_ps(_mm256_cvtepi32_ps(bi), sc);
    const __m256 q = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(s0, s0), _mm256_mul_ps(s1, s1)), _mm256_mul_ps(s2, s2));
    const __m256 n = _mm256_div_ps(one, _mm256_add_ps(_mm256_sqrt_ps(q), _mm256_set1_ps(0.001f)));
    const __m256 tt = _mm256_loadu_ps(t);
    const __m256 macro = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(n, _mm256_set1_ps(5.0f)), tt), one);
    const __m256 micro = _mm256_add_ps(_mm256_mul_ps(tt, _mm256_set1_ps(1.3f)), one);
    const __m256 mix =
        _mm256_add_ps(_mm256_mul_ps(macro, _mm256_set1_ps(B)), _mm256_mul_ps(micro, _mm256_set1_ps(1.0f - B)));
    const __m256 F0 = _mm256_add_ps(_mm256_mul_ps(mix, _mm256_set1_ps(A)), _mm256_set1_ps(1.0f - A));
    const float* T = MP_ShapeTable;
    const __m256 m = _mm256_setr_ps(T[pr[0]], T[pr[1]], T[pr[2]], T[pr[3]], T[pr[4]], T[pr[5]], T[pr[6]], T[pr[7]]);
    const __m256 F = _mm256_add_ps(_mm256_mul_ps(F0, m), _mm256_sub_ps(one, m));
    MP_Avx2StoreRGB48(out, MP_Avx2Sample(_mm256_mul_ps(F, s0)), MP_Avx2Sample(_mm256_mul_ps(F, s1)),
                      MP_Avx2Sample(_mm256_mul_ps(F, s2)));
}

template <bool Full>
void enhanceWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float A = c.f[1], B = c.f[2];
    const size_t W = c.width;
    // Pixels are summed four at a time (side by side in the inner column zone); with AVX2 eight
    // at a time, and in the inner column zone 32 or 16 (the fast worker's outputs of those eight
    // at a time too).
    const MP_LanesGroups groups(c, c.i[0], c.i[2] != 0, MP_NeighbourhoodGroupedSums);
    const bool avx2 = MP_SimdLevelInUse() >= MP_SimdLevel::AVX2;
    const bool pano = c.i[2] != 0;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        float groupT[32];
        size_t groupStart = 0, groupEnd = 0;  // the pixels of the last group
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (x >= groupEnd && groups.starts(x)) {
                groupStart = x;
                if (avx2 && groups.innerRun(x, 32)) {
                    detailBlocks8<4, true>(c, (int)x, (int)y, groupT);
                    groupEnd = x + 32;
                } else if (avx2 && groups.innerRun(x, 16)) {
                    detailBlocks8<2, true>(c, (int)x, (int)y, groupT);
                    groupEnd = x + 16;
                } else if (avx2 && groups.innerRun(x, 8)) {
                    detailBlocks8<1, true>(c, (int)x, (int)y, groupT);
                    groupEnd = x + 8;
                } else if (avx2 && !pano && x + 8 <= W) {
                    detailBlocks8<1, false>(c, (int)x, (int)y, groupT);
                    groupEnd = x + 8;
                } else {
                    detail4(c, (int)x, (int)y, groups.inner(x), groupT);
                    groupEnd = x + 4;
                }
                if (!Full && groupEnd - x >= 8) {
                    const size_t n = groupEnd - x;
                    for (size_t b = 0; b < n; b += 8)
                        fastOutput8(A, B, in + 3 * b, out + 3 * b, groupT + b, c.plane + (size_t)y * W + x + b);
                    x += n - 1, in += 3 * (n - 1), out += 3 * (n - 1);
                    continue;
                }
            }
            const bool grouped = x >= groupStart && x < groupEnd;
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float wgt = Full ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            float e[3] = {s[0], s[1], s[2]};
            if (wgt > 0.0f) {
                bool empty = false;  // an empty support gives t = 0
                const float t = grouped ? groupT[x - groupStart] : detail(c, (int)x, (int)y, &empty);
                const float n = 1.0f / (sqrtf(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) + 0.001f);
                const float F0 = ((n * 5.0f * t + 1.0f) * B + (t * 1.3f + 1.0f) * (1.0f - B)) * A + (1.0f - A);
                const float m = MP_ShapeTable[c.plane[(size_t)y * W + x]];
                if (Full) {
                    for (int k = 0; k < 3; ++k) e[k] = (1.0f - m) * s[k] + m * F0 * s[k];
                    MP_FrameFinalMix(s, e, 1.0f, wgt, c);
                } else {
                    const float F = F0 * m + (1.0f - m);
                    for (int k = 0; k < 3; ++k) e[k] = F * s[k];
                }
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(e[k]) * 65535.0f);
        }
    }
}

}  // namespace

void MP_EnhanceWorker(TaskFuncParams job) { enhanceWorker<true>(job); }
void MP_EnhanceFastWorker(TaskFuncParams job) { enhanceWorker<false>(job); }

int MP_calcPixelEnhance(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 5;
    c.curveSlot = -1;
    int k = 1, ls = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &k, &ls);
    c.i[0] = k;
    c.i[1] = ls;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    c.f[0] = 65535.0f / (((float)k * 2.0f) * (float)k);
    c.f[1] = params->p[1][0];
    c.f[2] = params->p[2][0];
    MP_FrameReadCombo(params, 4, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * (size_t)height * 2);
    if (!out) return MP_OUTOFMEMORY;
    c.plane = static_cast<u16*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    MP_JobContext = c;
    rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    if (rc == MP_SUCCESS) rc = MP_TMCalcKernelWeights(k, c.f[0], std::clamp<int>(params->lx_max, k, 500));
    if (rc == MP_SUCCESS) {
        MP_JobContext = c;
        rc = MP_FrameTablePass(MP_EnhanceTableWorker, params, MP_FrameTableJobs());
    }
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(full ? MP_EnhanceWorker : MP_EnhanceFastWorker, params, height, 1);
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}
