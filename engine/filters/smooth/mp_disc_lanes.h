// Grouped neighbourhood sums in SSE2 lanes: the four pixels x .. x+3 of a group visit the disc
// of MP_FrameVisitDisc side by side, lane l holding pixel x + l. Each lane performs the
// scalar sequence of its pixel in the same order (the same samples, the same weight, one
// multiplication or addition per step; -ffp-contract=off keeps them apart), so the sums equal
// the per-pixel ones bit for bit; the lanes only hide the latency of the additions and share
// the kernel weight and the loads of neighbouring samples.
//
// Colour samples come from the planar copy of the picture (MP_SplitRGBPlanesWorker) so that the
// four lanes' values of one channel are one load.
#pragma once

#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_disc.h"
#include "tonemap/mp_tonemap.h"

// Four 16-bit samples at p as 32-bit integer lanes.
inline __m128i MP_LanesLoadU16(const u16* p) {
    long long v;
    std::memcpy(&v, p, 8);
    return _mm_unpacklo_epi16(_mm_cvtsi64_si128(v), _mm_setzero_si128());
}
// |v| of 32-bit integer lanes (values far from the integer limits).
inline __m128i MP_LanesAbs(__m128i v) {
    const __m128i s = _mm_srai_epi32(v, 31);
    return _mm_sub_epi32(_mm_xor_si128(v, s), s);
}

// Where the four lanes' samples are: side by side from plane index i (inside the image), or at
// four indices of their own (near the edges and in panorama mode).
struct MP_LanesRun {
    size_t i;
    size_t at(int l) const { return i + (size_t)l; }
    __m128i u16(const u16* p) const { return MP_LanesLoadU16(p + i); }
};
struct MP_LanesSpread {
    size_t i[4];
    size_t at(int l) const { return i[l]; }
    __m128i u16(const u16* p) const { return _mm_setr_epi32(p[i[0]], p[i[1]], p[i[2]], p[i[3]]); }
};
template <class Lanes>
inline __m128 MP_LanesF(const Lanes& ln, const u16* p) {
    return _mm_cvtepi32_ps(ln.u16(p));
}
// T[l][plane[lane l's index]] for the four lanes.
template <class Lanes>
inline __m128 MP_LanesGather(const float* const T[4], const u16* plane, const Lanes& ln) {
    return _mm_setr_ps(T[0][plane[ln.at(0)]], T[1][plane[ln.at(1)]], T[2][plane[ln.at(2)]], T[3][plane[ln.at(3)]]);
}

// Visits the disc of radius k (step `step`) of the four pixels x .. x+3 side by side, each
// lane in the order of MP_FrameVisitDisc: sample(lanes, kw) with the lanes' sample indices and
// the spatial weight. `inner`: every kernel column of the four pixels is inside the image and
// panorama is off (MP_FrameDiscZone), the samples are then side by side. Otherwise each lane
// reads its own column (wrapped in panorama mode); a lane whose pixel has no sample at that
// kernel column (outside the image, or the pixel itself beyond the right edge) gets weight 0
// and a harmless index. Adding a zero product leaves a sum as it is (the sums here never hold
// -0 and the tables are finite), so each lane's sums equal the per-pixel ones bit for bit.
template <class Sample>
inline void MP_VisitDiscLanes(const MP_FilterJobContext& c, int x, int y, int k, int step, bool pano, bool inner,
                              float scale, Sample&& sample) {
    MP_NoteVectorPath();
    const int W = (int)c.width, H = (int)c.height;
    const Params* p = c.params;
    int y1 = -k;
    if (pano) {
        if (y - k < 0) y1 = -y;
    } else {
        while (y + y1 < 0) y1 += step;
    }
    const int y2 = y + k >= H - 1 ? H - 1 - y : k;
    for (int ky = y1; ky <= y2; ky += step) {
        const int hw = std::min<int>(p->lx[500 + ky], 501);
        const size_t row = (size_t)(y + ky) * (size_t)W;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        auto weight = [&](int kx) { return kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, scale); };
        if (inner) {
            const size_t base = row + (size_t)x;
            for (int kx = -hw; kx <= hw; kx += step)
                sample(MP_LanesRun{base + (size_t)(ptrdiff_t)kx}, _mm_set1_ps(weight(kx)));
            continue;
        }
        const bool full = x + 3 < W;  // all four pixels inside the image
        for (int kx = -hw; kx <= hw; kx += step) {
            if (full && x + kx >= 0 && x + 3 + kx < W) {  // this column inside for all four, unwrapped
                sample(MP_LanesRun{row + (size_t)(x + kx)}, _mm_set1_ps(weight(kx)));
                continue;
            }
            MP_LanesSpread ln;
            alignas(16) float on[4];
            bool any = false;
            for (int l = 0; l < 4; ++l) {
                int col = x + l + kx;
                bool valid = x + l < W;
                if (pano)
                    col = MP_FrameColumn(col, W, true);
                else
                    valid = valid && col >= 0 && col < W;
                ln.i[l] = row + (size_t)std::clamp(col, 0, W - 1);
                on[l] = valid ? 1.0f : 0.0f;
                any = any || valid;
            }
            if (!any) continue;
            // 1 x w = w and 0 x w = 0 exactly.
            sample(ln, _mm_mul_ps(_mm_set1_ps(weight(kx)), _mm_load_ps(on)));
        }
    }
}

// Groups of four pixels along a row: every fourth pixel starts one; `inner` when the group lies
// in the inner column zone. The groups are SSE2 lanes, a vector path: off at the Scalar level,
// where every pixel takes its per-pixel form.
struct MP_LanesGroups {
    MP_FrameDiscZone zone;
    bool on = false;
    MP_LanesGroups(const MP_FilterJobContext& c, int k, bool pano, bool enabled)
        : zone(MP_FrameDiscZoneOf(c, k, pano)), on(enabled && MP_FrameVectorPathsEnabled()) {}
    bool starts(size_t x) const { return on && x % 4 == 0; }
    bool inner(size_t x) const { return innerRun(x, 4); }
    // Sixteen pixels x .. x+15 start a group of AVX-512 lanes (MP_DiscLanes16WhitebalanceSums).
    bool starts16(size_t x) const { return wide && x % 16 == 0 && innerRun(x, 16); }
    bool innerRun(size_t x, int n) const {
        const long long xx = (long long)x;
        return zone.on && xx >= zone.x0 && xx + n - 1 <= zone.x1;
    }
    bool wide = on && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
};

// Range-weighted colour sums of the group x .. x+3: lane l weighs its sample at plane index i
// by kw x T[l][plane[i]] and sums the weights into g[l] and the weighted R, G, B of the
// planar copy (c.aux) into a[l][0..2], in the per-pixel order.
inline void MP_DiscLanesColourSums(const MP_FilterJobContext& c, int x, int y, int k, int step, bool pano,
                                   bool inner, float scale, const float* const T[4], float g[4], float a[4][3]) {
    const size_t n = (size_t)c.width * c.height;
    const u16* R = c.aux;
    const u16* G = c.aux + n;
    const u16* B = c.aux + 2 * n;
    __m128 sg = _mm_setzero_ps(), s0 = sg, s1 = sg, s2 = sg;
    MP_VisitDiscLanes(c, x, y, k, step, pano, inner, scale, [&](const auto& ln, __m128 kw) {
        const __m128 w = _mm_mul_ps(kw, MP_LanesGather(T, c.plane, ln));
        sg = _mm_add_ps(sg, w);
        s0 = _mm_add_ps(s0, _mm_mul_ps(w, MP_LanesF(ln, R)));
        s1 = _mm_add_ps(s1, _mm_mul_ps(w, MP_LanesF(ln, G)));
        s2 = _mm_add_ps(s2, _mm_mul_ps(w, MP_LanesF(ln, B)));
    });
    alignas(16) float v[4][4];
    _mm_store_ps(v[0], sg);
    _mm_store_ps(v[1], s0);
    _mm_store_ps(v[2], s1);
    _mm_store_ps(v[3], s2);
    for (int l = 0; l < 4; ++l) {
        g[l] = v[0][l];
        for (int j = 0; j < 3; ++j) a[l][j] = v[j + 1][l];
    }
}

// GCC 12 reports its own 512-bit widening and conversion intrinsics (an undefined pass-through by
// design) as uninitialised where they are inlined into the function below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

#define MP_DISC_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))

// Sixteen 16-bit samples at p as 32-bit integer lanes.
MP_DISC_AVX512 inline __m512i MP_Lanes16U16(const u16* p) {
    return _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}

// MP_DiscLanesColourSums for the sixteen pixels x .. x+15 of the inner column zone (no panorama)
// in AVX-512 lanes, for the range table 1 / (|d| x (1/65535) + 0.001) of the local white balance:
// lane l weighs the sample at plane index i by kw x D[plane[i] - plane[x + l]], the weight D
// computed as the table holds it (exact operations, the same bits; faster than a gather), in the
// order of MP_VisitDiscLanes' inner rows, so each lane's sums equal the per-pixel ones.
MP_DISC_AVX512 inline void MP_DiscLanes16WhitebalanceSums(const MP_FilterJobContext& c, int x, int y, int k,
                                                          int step, float scale, float g[16], float a[16][3]) {
    const int W = (int)c.width, H = (int)c.height;
    const size_t n = (size_t)W * (size_t)H;
    const u16* R = c.aux;
    const u16* G = c.aux + n;
    const u16* B = c.aux + 2 * n;
    const __m512i cv = MP_Lanes16U16(c.plane + (size_t)y * (size_t)W + (size_t)x);
    const __m512 one = _mm512_set1_ps(1.0f), sc = _mm512_set1_ps(MP_SAMPLE_SCALE), bias = _mm512_set1_ps(0.001f);
    __m512 sg = _mm512_setzero_ps(), s0 = sg, s1 = sg, s2 = sg;
    int y1 = -k;
    while (y + y1 < 0) y1 += step;
    const int y2 = y + k >= H - 1 ? H - 1 - y : k;
    for (int ky = y1; ky <= y2; ky += step) {
        const int hw = std::min<int>(c.params->lx[500 + ky], 501);
        const size_t base = (size_t)(y + ky) * (size_t)W + (size_t)x;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        for (int kx = -hw; kx <= hw; kx += step) {
            const __m512 kw = _mm512_set1_ps(kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, scale));
            const size_t i = base + (size_t)(ptrdiff_t)kx;
            const __m512 dv = _mm512_cvtepi32_ps(_mm512_abs_epi32(_mm512_sub_epi32(MP_Lanes16U16(c.plane + i), cv)));
            const __m512 w = _mm512_mul_ps(kw, _mm512_div_ps(one, _mm512_add_ps(_mm512_mul_ps(dv, sc), bias)));
            sg = _mm512_add_ps(sg, w);
            s0 = _mm512_add_ps(s0, _mm512_mul_ps(w, _mm512_cvtepi32_ps(MP_Lanes16U16(R + i))));
            s1 = _mm512_add_ps(s1, _mm512_mul_ps(w, _mm512_cvtepi32_ps(MP_Lanes16U16(G + i))));
            s2 = _mm512_add_ps(s2, _mm512_mul_ps(w, _mm512_cvtepi32_ps(MP_Lanes16U16(B + i))));
        }
    }
    alignas(64) float v[4][16];
    _mm512_store_ps(v[0], sg);
    _mm512_store_ps(v[1], s0);
    _mm512_store_ps(v[2], s1);
    _mm512_store_ps(v[3], s2);
    for (int l = 0; l < 16; ++l) {
        g[l] = v[0][l];
        for (int j = 0; j < 3; ++j) a[l][j] = v[j + 1][l];
    }
}
#pragma GCC diagnostic pop

// The planar copy: MP_JobContext.aux holds three planes of width x height samples (R, G, B);
// the worker splits the rows of c.source into them (c.plane's memory is not touched).
void MP_SplitRGBPlanesWorker(TaskFuncParams job);
