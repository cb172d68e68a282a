// Image bloom: every pixel becomes a tinted, squared version of the weighted mean luminance of
// its neighbourhood, scaled by its own colour, mixed in by strength and masking curve.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/mp_bandworkers.h"
#include "core/mp_image.h"
#include "core/mp_presmooth.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "core/mp_tables.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "framework/mp_frame_disc.h"
#include "filters/smooth/mp_disc_lanes.h"
#include "filters/smooth/mp_smooth.h"
#include "tonemap/mp_tonemap.h"

void MP_ImageBloomLuminanceWorker(TaskFuncParams job) {
    // The engine's luminance plane worker: the frame's (eight pixels at a time on AVX2) unless the
    // pre-smoothing weights in aux apply.
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (!(c.aux && MP_UI_GetSupersampling() > 0)) {
        MP_LuminanceBandWorker(job);
        return;
    }
    MP_BandWorkerContext b{};
    b.width = (i32)c.width;
    b.height = (i32)c.height;
    b.source = c.source;
    b.luminance = c.plane;
    b.weights = c.aux;
    job.context = &b;
    MP_LuminancePlaneWorker(job);
}

namespace {

// Context: i[0] r, i[1] step, i[2] panorama; f[0] weight scale c, f[1] s, f[2..4] tint factors.
inline float meanLuminance(const MP_FilterJobContext& c, int x, int y, bool* empty) {
    const int r = c.i[0], step = c.i[1];
    const bool pano = c.i[2] != 0;
    float sum = 0.0f, wsum = 0.0f;
    MP_FrameVisitDisc(c, x, y, r, step, pano, c.f[0], [&](size_t i, float w) {
        sum += w * (float)c.plane[i];
        wsum += w;
    });
    *empty = !(wsum > 0.0f);
    return *empty ? 0.0f : sum * ((1.0f / wsum) * MP_SAMPLE_SCALE);
}

// The mean luminances of the four pixels x .. x+3 of a group of the inner column zone.
inline void meanLuminance4(const MP_FilterJobContext& c, int x, int y, float A[4], bool empty[4]) {
    float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f}, wsum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    MP_FrameVisitDisc4(c, x, y, c.i[0], c.i[1], c.f[0], [&](int k, size_t i, float w) {
        sum[k] += w * (float)c.plane[i];
        wsum[k] += w;
    });
    for (int k = 0; k < 4; ++k) {
        empty[k] = !(wsum[k] > 0.0f);
        A[k] = empty[k] ? 0.0f : sum[k] * ((1.0f / wsum[k]) * MP_SAMPLE_SCALE);
    }
}

// GCC 12 reports its own 512-bit widening and conversion intrinsics (an undefined pass-through by
// design) as uninitialised where they are inlined below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// Lanes lo .. hi of the vector whose lane 0 reads column `first` of the plane row starting at
// `row`: the lanes whose column lies inside the row, of the first `lanes` (those with a pixel).
MP_DISC_AVX512 inline void bloomPartial16(const u16* plane, ptrdiff_t row, int first, int lanes, int W, __m512 kw,
                                          __m512& s, __m512& w) {
    const int l0 = std::max(0, -first), l1 = std::min(lanes - 1, W - 1 - first);
    if (l0 > l1) return;
    const __mmask16 m = (__mmask16)(((2u << l1) - 1u) & ~((1u << l0) - 1u));
    // Lane 0's column may lie left of the row (or of the plane): the address is formed as an
    // integer, and the masked load touches the valid lanes only.
    const u16* pl = reinterpret_cast<const u16*>(reinterpret_cast<uintptr_t>(plane) +
                                                 (uintptr_t)((row + first) * (ptrdiff_t)sizeof(u16)));
    const __m512 v = _mm512_cvtepi32_ps(_mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(m, pl)));
    s = _mm512_mask_add_ps(s, m, s, _mm512_mul_ps(kw, v));
    w = _mm512_mask_add_ps(w, m, w, kw);
}

// The weight sum of a pixel of row y whose every kernel column lies inside the row: the kernel
// weights of the whole disc added in meanLuminance's order, the same for the whole inner zone.
inline float bloomInnerWeight(const MP_FilterJobContext& c, int y) {
    const int H = (int)c.height;
    const int k = c.i[0], step = c.i[1];
    int y1 = -k;
    while (y + y1 < 0) y1 += step;
    const int y2 = y + k >= H - 1 ? H - 1 - y : k;
    float wsum = 0.0f;
    for (int ky = y1; ky <= y2; ky += step) {
        const int hw = std::min<int>(c.params->lx[500 + ky], 501);
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        for (int kx = -hw; kx <= hw; kx += step) wsum += kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, c.f[0]);
    }
    return wsum;
}

// The disc sums of the 32 pixels x .. x+31 of a row (no panorama; n of them at the row's end)
// in two AVX-512 vectors, lane l of vector v holding pixel x + 16 v + l and performing that
// pixel's sequence of meanLuminance (the same samples in the same order, one rounding per
// multiplication and addition), so the sums are the same bits. Two vectors keep two chains of
// additions in flight. Near the left and right edges a kernel column holds samples for a run
// lo .. hi of a vector's lanes only (the per-pixel sums skip columns outside the image; lanes
// past the row's end have no pixel): the other lanes neither load nor add anything.
// `inner`: the run lies in the inner column zone, every kernel column inside the row for all 32
// lanes, so every lane visits the whole disc and its weight sum is innerW (bloomInnerWeight).
MP_DISC_AVX512 inline void bloomSums32(const MP_FilterJobContext& c, int x, int y, int n, bool inner, float innerW,
                                       __m512& s0, __m512& s1, __m512& w0, __m512& w1) {
    const int W = (int)c.width, H = (int)c.height;
    const int k = c.i[0], step = c.i[1];
    s0 = _mm512_setzero_ps(), s1 = s0, w0 = s0, w1 = s0;
    int y1 = -k;
    while (y + y1 < 0) y1 += step;
    const int y2 = y + k >= H - 1 ? H - 1 - y : k;
    if (inner) {
        for (int ky = y1; ky <= y2; ky += step) {
            const int hw = std::min<int>(c.params->lx[500 + ky], 501);
            const u16* pl = c.plane + (ptrdiff_t)(y + ky) * (ptrdiff_t)W + x;
            const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
            for (int kx = -hw; kx <= hw; kx += step) {
                const __m512 kw =
                    _mm512_set1_ps(kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, c.f[0]));
                s0 = _mm512_add_ps(s0, _mm512_mul_ps(kw, _mm512_cvtepi32_ps(MP_Lanes16U16(pl + kx))));
                s1 = _mm512_add_ps(s1, _mm512_mul_ps(kw, _mm512_cvtepi32_ps(MP_Lanes16U16(pl + kx + 16))));
            }
        }
        w0 = w1 = _mm512_set1_ps(innerW);
        return;
    }
    for (int ky = y1; ky <= y2; ky += step) {
        const int hw = std::min<int>(c.params->lx[500 + ky], 501);
        const ptrdiff_t row = (ptrdiff_t)(y + ky) * (ptrdiff_t)W;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        for (int kx = -hw; kx <= hw; kx += step) {
            const __m512 kw = _mm512_set1_ps(kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, c.f[0]));
            const int first = x + kx;  // lane 0's column
            if (first >= 0 && first + 31 <= W - 1) {
                const u16* pl = c.plane + (row + first);
                s0 = _mm512_add_ps(s0, _mm512_mul_ps(kw, _mm512_cvtepi32_ps(MP_Lanes16U16(pl))));
                w0 = _mm512_add_ps(w0, kw);
                s1 = _mm512_add_ps(s1, _mm512_mul_ps(kw, _mm512_cvtepi32_ps(MP_Lanes16U16(pl + 16))));
                w1 = _mm512_add_ps(w1, kw);
                continue;
            }
            bloomPartial16(c.plane, row, first, std::min(16, n), W, kw, s0, w0);
            if (n > 16) bloomPartial16(c.plane, row, first + 16, n - 16, W, kw, s1, w1);
        }
    }
}

// The mean luminances of the 32 pixels x .. x+31 of a row (fewer at its end), as meanLuminance
// gives them.
MP_DISC_AVX512 void bloomMeans32(const MP_FilterJobContext& c, const MP_FrameDiscZone& zone, int x, int y,
                                  float innerW, float A[32], bool empty[32]) {
    const int n = std::min(32, (int)c.width - x);
    __m512 s0, s1, w0, w1;
    bloomSums32(c, x, y, n, x >= zone.x0 && x + 31 <= zone.x1, innerW, s0, s1, w0, w1);
    alignas(64) float sum[32], wsum[32];
    _mm512_store_ps(sum, s0);
    _mm512_store_ps(sum + 16, s1);
    _mm512_store_ps(wsum, w0);
    _mm512_store_ps(wsum + 16, w1);
    for (int l = 0; l < n; ++l) {
        empty[l] = !(wsum[l] > 0.0f);
        A[l] = empty[l] ? 0.0f : sum[l] * ((1.0f / wsum[l]) * MP_SAMPLE_SCALE);
    }
}

// 32-bit lane l of channel ch takes 16-bit sample 3l + ch of the 48 of sixteen interleaved
// pixels: samples 0..31 from the first load, 32..47 as samples 16..31 of the second (permutation
// indices 48..63); the odd 16-bit lanes are zeroed by the mask. The way back: 16-bit sample n of
// the output takes lane n / 3 of channel n % 3, with red at 0..15 and green at 16..31 of the
// first source and blue at 0..15 of the second (indices 32..47).
struct BloomChannelLanes {
    alignas(64) u16 in[3][32];
    alignas(64) u16 out[2][32];
};
constexpr BloomChannelLanes bloomChannelLanes() {
    BloomChannelLanes t{};
    for (int ch = 0; ch < 3; ++ch)
        for (int l = 0; l < 16; ++l) {
            const int n = 3 * l + ch;
            t.in[ch][2 * l] = (u16)(n < 32 ? n : 32 + (n - 16));
        }
    for (int n = 0; n < 48; ++n) t.out[n / 32][n % 32] = (u16)(16 * (n % 3) + n / 3);
    return t;
}
constexpr BloomChannelLanes kBloomChannelLanes = bloomChannelLanes();

// The plain worker's output of the `lanes` pixels x .. x+lanes-1 of row y from their disc sums s
// and weight sums w: each lane performs the per-pixel sequence of bloomWorker<false> (the same
// operations in the same order; the two tables are gathered), so the samples are the same bits.
MP_DISC_AVX512 inline void bloomPlainOut16(const MP_FilterJobContext& c, int x, int y, int lanes, __m512 s,
                                           __m512 w) {
    const size_t at = (size_t)y * c.width + (size_t)x;
    const __mmask16 pm = (__mmask16)((2u << (lanes - 1)) - 1u);
    const unsigned long long em = (2ull << (3 * lanes - 1)) - 1ull;
    const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f), sc = _mm512_set1_ps(MP_SAMPLE_SCALE);
    const __mmask16 full = _mm512_cmp_ps_mask(w, zero, _CMP_GT_OQ);  // an empty footprint keeps the source
    const __m512 A = _mm512_mul_ps(s, _mm512_mul_ps(_mm512_div_ps(one, w), sc));
    const __m512i L0 = _mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(pm, c.plane + at));
    const __m512 q = _mm512_mask_i32gather_ps(zero, pm, L0, MP_SqrtTable, 4);
    const __m512 m = _mm512_mask_i32gather_ps(zero, pm, L0, MP_CurveLUT, 4);
    const __m512 k = _mm512_div_ps(one, _mm512_add_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(L0), sc), _mm512_set1_ps(0.001f)));
    const __m512 oneMinusQA = _mm512_mul_ps(_mm512_sub_ps(one, q), A), oneMinusM = _mm512_sub_ps(one, m);
    const __m512 sv = _mm512_set1_ps(c.f[1]), keep = _mm512_set1_ps(1.0f - c.f[1]), c17 = _mm512_set1_ps(1.7f);
    const __m512 top = _mm512_set1_ps(65535.0f);
    const u16* in = c.source + at * 3;
    const __m512i lo = _mm512_maskz_loadu_epi16((__mmask32)em, in);
    const __m512i hi = _mm512_maskz_loadu_epi16((__mmask32)(em >> 16), in + 16);
    __m256i o[3];
    for (int j = 0; j < 3; ++j) {
        const __m512i lanesJ = _mm512_load_si512(kBloomChannelLanes.in[j]);
        const __m512 src =
            _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_maskz_permutex2var_epi16(0x55555555u, lo, lanesJ, hi)), sc);
        const __m512 b = _mm512_mul_ps(
            _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(_mm512_mul_ps(A, src), k), q), oneMinusQA),
            _mm512_set1_ps(c.f[2 + j]));
        const __m512 e = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(_mm512_mul_ps(c17, b), b), sv), _mm512_mul_ps(keep, src));
        __m512 f = _mm512_add_ps(_mm512_mul_ps(e, m), _mm512_mul_ps(src, oneMinusM));
        f = _mm512_mask_mov_ps(src, full, f);
        f = _mm512_min_ps(_mm512_max_ps(f, zero), one);  // NaN and -0 go to +0, as the clamp does
        o[j] = _mm512_cvtepi32_epi16(_mm512_cvttps_epi32(_mm512_mul_ps(f, top)));
    }
    const __m512i rg = _mm512_inserti64x4(_mm512_castsi256_si512(o[0]), o[1], 1);
    const __m512i bb = _mm512_castsi256_si512(o[2]);
    u16* out = c.destination + at * 3;
    _mm512_mask_storeu_epi16(out, (__mmask32)em,
                             _mm512_permutex2var_epi16(rg, _mm512_load_si512(kBloomChannelLanes.out[0]), bb));
    _mm512_mask_storeu_epi16(out + 32, (__mmask32)(em >> 32),
                             _mm512_permutex2var_epi16(rg, _mm512_load_si512(kBloomChannelLanes.out[1]), bb));
}

// The plain worker's row of AVX-512 runs: the sums and the output of 32 pixels at a time.
MP_DISC_AVX512 void bloomPlainRow(const MP_FilterJobContext& c, const MP_FrameDiscZone& zone, int y) {
    const int W = (int)c.width;
    const float innerW = bloomInnerWeight(c, y);
    for (int x = 0; x < W; x += 32) {
        const int n = std::min(32, W - x);
        __m512 s0, s1, w0, w1;
        bloomSums32(c, x, y, n, x >= zone.x0 && x + 31 <= zone.x1, innerW, s0, s1, w0, w1);
        bloomPlainOut16(c, x, y, std::min(16, n), s0, w0);
        if (n > 16) bloomPlainOut16(c, x + 16, y, n - 16, s1, w1);
    }
}
#pragma GCC diagnostic pop

// The eight-lane rows (AVX2): runs of 32 pixels (64 in the inner column zone) as vectors of
// eight, lane l of vector v holding pixel x + 8 v + l and performing that pixel's sequence of
// meanLuminance and of the output, so every sample is the same bits as the plain worker's.
#define BLOOM_AVX2 __attribute__((target("avx2")))

// A kernel column that holds samples for a run lo .. hi of the eight lanes only (lane 0 at column
// `first` of the plane row starting at `row`; the first `lanes` lanes have a pixel): the lanes
// whose column lies inside the row add their product and weight, the others keep their sums
// (a blend, not an addition of zero). The samples come from the eight columns of the row that
// hold the valid ones, moved into their lanes by a permutation.
BLOOM_AVX2 inline void bloomPartial8(const u16* plane, ptrdiff_t row, int first, int lanes, int W, __m256 kw,
                                     __m256& s, __m256& w) {
    const int l0 = std::max(0, -first), l1 = std::min(lanes - 1, W - 1 - first);
    if (l0 > l1) return;
    const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 on = _mm256_castsi256_ps(_mm256_and_si256(_mm256_cmpgt_epi32(iota, _mm256_set1_epi32(l0 - 1)),
                                                           _mm256_cmpgt_epi32(_mm256_set1_epi32(l1 + 1), iota)));
    __m256 v;
    if (W >= 8) {
        // The valid columns first + l0 .. first + l1 lie within base .. base + 7.
        const int at = std::clamp(first, 0, W - 8);
        const __m256i raw = MP_Avx2U16x8(plane + row + at);
        v = _mm256_cvtepi32_ps(_mm256_permutevar8x32_epi32(raw, _mm256_add_epi32(iota, _mm256_set1_epi32(first - at))));
    } else {
        alignas(32) int32_t t[8] = {};
        for (int l = l0; l <= l1; ++l) t[l] = plane[row + first + l];
        v = _mm256_cvtepi32_ps(_mm256_load_si256(reinterpret_cast<const __m256i*>(t)));
    }
    s = _mm256_blendv_ps(s, _mm256_add_ps(s, _mm256_mul_ps(kw, v)), on);
    w = _mm256_blendv_ps(w, _mm256_add_ps(w, kw), on);
}

// One kernel column of a vector of an edge run (lane 0 at column `first`, `lanes` of its lanes
// with a pixel, none when 0 or less): all eight lanes add when their columns lie inside the row,
// else the valid run of them.
BLOOM_AVX2 inline void bloomColumn8(const u16* plane, ptrdiff_t row, int first, int lanes, int W, __m256 kw,
                                    __m256& s, __m256& w) {
    if (lanes >= 8 && first >= 0 && first + 7 <= W - 1) {
        s = _mm256_add_ps(s, _mm256_mul_ps(kw, MP_Avx2U16x8F(plane + (row + first))));
        w = _mm256_add_ps(w, kw);
    } else if (lanes > 0) {
        bloomPartial8(plane, row, first, std::min(8, lanes), W, kw, s, w);
    }
}

// bloomSums32 in eight-lane vectors: the disc sums s[v] and weight sums w[v] of the pixels
// x + 8 v .. x + 8 v + 7 of a row (n pixels of the 32 lie inside it). Four vectors keep four
// chains of additions in flight. `inner`: every kernel column lies inside the row for all 32
// lanes, each lane visits the whole disc and its weight sum is innerW.
BLOOM_AVX2 inline void bloomSums32Avx2(const MP_FilterJobContext& c, int x, int y, int n, bool inner, float innerW,
                                       __m256 s[4], __m256 w[4]) {
    const int W = (int)c.width, H = (int)c.height;
    const int k = c.i[0], step = c.i[1];
    __m256 s0 = _mm256_setzero_ps(), s1 = s0, s2 = s0, s3 = s0;
    int y1 = -k;
    while (y + y1 < 0) y1 += step;
    const int y2 = y + k >= H - 1 ? H - 1 - y : k;
    if (inner) {
        for (int ky = y1; ky <= y2; ky += step) {
            const int hw = std::min<int>(c.params->lx[500 + ky], 501);
            const u16* pl = c.plane + (ptrdiff_t)(y + ky) * (ptrdiff_t)W + x;
            const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
            for (int kx = -hw; kx <= hw; kx += step) {
                const __m256 kw =
                    _mm256_set1_ps(kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, c.f[0]));
                s0 = _mm256_add_ps(s0, _mm256_mul_ps(kw, MP_Avx2U16x8F(pl + kx)));
                s1 = _mm256_add_ps(s1, _mm256_mul_ps(kw, MP_Avx2U16x8F(pl + kx + 8)));
                s2 = _mm256_add_ps(s2, _mm256_mul_ps(kw, MP_Avx2U16x8F(pl + kx + 16)));
                s3 = _mm256_add_ps(s3, _mm256_mul_ps(kw, MP_Avx2U16x8F(pl + kx + 24)));
            }
        }
        s[0] = s0, s[1] = s1, s[2] = s2, s[3] = s3;
        w[0] = w[1] = w[2] = w[3] = _mm256_set1_ps(innerW);
        return;
    }
    __m256 w0 = s0, w1 = s0, w2 = s0, w3 = s0;
    for (int ky = y1; ky <= y2; ky += step) {
        const int hw = std::min<int>(c.params->lx[500 + ky], 501);
        const ptrdiff_t row = (ptrdiff_t)(y + ky) * (ptrdiff_t)W;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        for (int kx = -hw; kx <= hw; kx += step) {
            const __m256 kw = _mm256_set1_ps(kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, c.f[0]));
            const int first = x + kx;  // lane 0's column
            if (first >= 0 && first + 31 <= W - 1) {
                const u16* pl = c.plane + (row + first);
                s0 = _mm256_add_ps(s0, _mm256_mul_ps(kw, MP_Avx2U16x8F(pl)));
                w0 = _mm256_add_ps(w0, kw);
                s1 = _mm256_add_ps(s1, _mm256_mul_ps(kw, MP_Avx2U16x8F(pl + 8)));
                w1 = _mm256_add_ps(w1, kw);
                s2 = _mm256_add_ps(s2, _mm256_mul_ps(kw, MP_Avx2U16x8F(pl + 16)));
                w2 = _mm256_add_ps(w2, kw);
                s3 = _mm256_add_ps(s3, _mm256_mul_ps(kw, MP_Avx2U16x8F(pl + 24)));
                w3 = _mm256_add_ps(w3, kw);
                continue;
            }
            bloomColumn8(c.plane, row, first, n, W, kw, s0, w0);
            bloomColumn8(c.plane, row, first + 8, n - 8, W, kw, s1, w1);
            bloomColumn8(c.plane, row, first + 16, n - 16, W, kw, s2, w2);
            bloomColumn8(c.plane, row, first + 24, n - 24, W, kw, s3, w3);
        }
    }
    s[0] = s0, s[1] = s1, s[2] = s2, s[3] = s3;
    w[0] = w0, w[1] = w1, w[2] = w2, w[3] = w3;
}

// The disc sums of the 64 pixels x .. x+63 of a row of the inner column zone in eight vectors:
// eight chains of additions in flight (the four of bloomSums32Avx2 wait on the addition's
// latency).
BLOOM_AVX2 inline void bloomInnerSums64Avx2(const MP_FilterJobContext& c, int x, int y, __m256 s[8]) {
    const int W = (int)c.width, H = (int)c.height;
    const int k = c.i[0], step = c.i[1];
    __m256 s0 = _mm256_setzero_ps(), s1 = s0, s2 = s0, s3 = s0, s4 = s0, s5 = s0, s6 = s0, s7 = s0;
    int y1 = -k;
    while (y + y1 < 0) y1 += step;
    const int y2 = y + k >= H - 1 ? H - 1 - y : k;
    for (int ky = y1; ky <= y2; ky += step) {
        const int hw = std::min<int>(c.params->lx[500 + ky], 501);
        const u16* pl = c.plane + (ptrdiff_t)(y + ky) * (ptrdiff_t)W + x;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        for (int kx = -hw; kx <= hw; kx += step) {
            const __m256 kw = _mm256_set1_ps(kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, c.f[0]));
            const u16* p = pl + kx;
            s0 = _mm256_add_ps(s0, _mm256_mul_ps(kw, MP_Avx2U16x8F(p)));
            s1 = _mm256_add_ps(s1, _mm256_mul_ps(kw, MP_Avx2U16x8F(p + 8)));
            s2 = _mm256_add_ps(s2, _mm256_mul_ps(kw, MP_Avx2U16x8F(p + 16)));
            s3 = _mm256_add_ps(s3, _mm256_mul_ps(kw, MP_Avx2U16x8F(p + 24)));
            s4 = _mm256_add_ps(s4, _mm256_mul_ps(kw, MP_Avx2U16x8F(p + 32)));
            s5 = _mm256_add_ps(s5, _mm256_mul_ps(kw, MP_Avx2U16x8F(p + 40)));
            s6 = _mm256_add_ps(s6, _mm256_mul_ps(kw, MP_Avx2U16x8F(p + 48)));
            s7 = _mm256_add_ps(s7, _mm256_mul_ps(kw, MP_Avx2U16x8F(p + 56)));
        }
    }
    s[0] = s0, s[1] = s1, s[2] = s2, s[3] = s3, s[4] = s4, s[5] = s5, s[6] = s6, s[7] = s7;
}

// The mean luminances of the 32 pixels x .. x+31 of a row (fewer at its end), as meanLuminance
// gives them, from the eight-lane sums.
BLOOM_AVX2 void bloomMeans32Avx2(const MP_FilterJobContext& c, const MP_FrameDiscZone& zone, int x, int y,
                                 float innerW, float A[32], bool empty[32]) {
    const int n = std::min(32, (int)c.width - x);
    __m256 s[4], w[4];
    bloomSums32Avx2(c, x, y, n, x >= zone.x0 && x + 31 <= zone.x1, innerW, s, w);
    alignas(32) float sum[32], wsum[32];
    for (int v = 0; v < 4; ++v) {
        _mm256_store_ps(sum + 8 * v, s[v]);
        _mm256_store_ps(wsum + 8 * v, w[v]);
    }
    for (int l = 0; l < n; ++l) {
        empty[l] = !(wsum[l] > 0.0f);
        A[l] = empty[l] ? 0.0f : sum[l] * ((1.0f / wsum[l]) * MP_SAMPLE_SCALE);
    }
}

// The plain worker's output of the `lanes` pixels x .. x+lanes-1 of row y from their disc sums s
// and weight sums w: each lane performs the per-pixel sequence of bloomWorker<false> (the same
// operations in the same order, the same table entries). A part of eight pixels at the
// row's end goes through a small buffer.
BLOOM_AVX2 inline void bloomPlainOut8(const MP_FilterJobContext& c, int x, int y, int lanes, __m256 s, __m256 w) {
    const size_t at = (size_t)y * c.width + (size_t)x;
    const u16* in = c.source + at * 3;
    const u16* L = c.plane + at;
    u16* out = c.destination + at * 3;
    alignas(32) u16 inBuf[24], lBuf[8], outBuf[24];
    if (lanes < 8) {
        std::fill(inBuf, inBuf + 24, (u16)0);
        std::fill(lBuf, lBuf + 8, (u16)0);
        std::copy(in, in + 3 * lanes, inBuf);
        std::copy(L, L + lanes, lBuf);
        in = inBuf, L = lBuf, out = outBuf;
    }
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), sc = _mm256_set1_ps(MP_SAMPLE_SCALE);
    const __m256 full = _mm256_cmp_ps(w, zero, _CMP_GT_OQ);  // an empty footprint keeps the source
    const __m256 A = _mm256_mul_ps(s, _mm256_mul_ps(_mm256_div_ps(one, w), sc));
    const __m256i L0 = MP_Avx2U16x8(L);
    // The two tables are read lane by lane (eight loads beat a hardware gather here).
    const float* Q = MP_SqrtTable;
    const __m256 q = _mm256_setr_ps(Q[L[0]], Q[L[1]], Q[L[2]], Q[L[3]], Q[L[4]], Q[L[5]], Q[L[6]], Q[L[7]]);
    const float* T = MP_CurveLUT;
    const __m256 m = _mm256_setr_ps(T[L[0]], T[L[1]], T[L[2]], T[L[3]], T[L[4]], T[L[5]], T[L[6]], T[L[7]]);
    const __m256 k =
        _mm256_div_ps(one, _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(L0), sc), _mm256_set1_ps(0.001f)));
    const __m256 oneMinusQA = _mm256_mul_ps(_mm256_sub_ps(one, q), A), oneMinusM = _mm256_sub_ps(one, m);
    const __m256 sv = _mm256_set1_ps(c.f[1]), keep = _mm256_set1_ps(1.0f - c.f[1]), c17 = _mm256_set1_ps(1.7f);
    __m256i ch[3];
    MP_Avx2LoadRGB48(in, &ch[0], &ch[1], &ch[2]);
    for (int j = 0; j < 3; ++j) {
        const __m256 src = _mm256_mul_ps(_mm256_cvtepi32_ps(ch[j]), sc);
        const __m256 b = _mm256_mul_ps(
            _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(A, src), k), q), oneMinusQA),
            _mm256_set1_ps(c.f[2 + j]));
        const __m256 e =
            _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(c17, b), b), sv), _mm256_mul_ps(keep, src));
        const __m256 f = _mm256_add_ps(_mm256_mul_ps(e, m), _mm256_mul_ps(src, oneMinusM));
        ch[j] = MP_Avx2Sample(_mm256_blendv_ps(src, f, full));
    }
    MP_Avx2StoreRGB48(out, ch[0], ch[1], ch[2]);
    if (lanes < 8) std::copy(outBuf, outBuf + 3 * lanes, c.destination + at * 3);
}

// The plain worker's row of eight-lane runs: the sums and the output of 64 pixels at a time in
// the inner column zone, of 32 elsewhere (the run boundaries do not change any pixel's sums).
BLOOM_AVX2 void bloomPlainRowAvx2(const MP_FilterJobContext& c, const MP_FrameDiscZone& zone, int y) {
    const int W = (int)c.width;
    const float innerW = bloomInnerWeight(c, y);
    for (int x = 0; x < W;) {
        if (x >= zone.x0 && x + 63 <= zone.x1) {
            __m256 s[8];
            bloomInnerSums64Avx2(c, x, y, s);
            const __m256 w = _mm256_set1_ps(innerW);
            for (int v = 0; v < 8; ++v) bloomPlainOut8(c, x + 8 * v, y, 8, s[v], w);
            x += 64;
            continue;
        }
        const int n = std::min(32, W - x);
        __m256 s[4], w[4];
        bloomSums32Avx2(c, x, y, n, x >= zone.x0 && x + 31 <= zone.x1, innerW, s, w);
        for (int v = 0; v < 4 && 8 * v < n; ++v) bloomPlainOut8(c, x + 8 * v, y, std::min(8, n - 8 * v), s[v], w[v]);
        x += 32;
    }
}

template <bool Full>
void bloomWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float s = c.f[1];
    const size_t W = c.width;
    // Inner column zone: pixels whose kernels need no column checks are summed four at a time.
    // With AVX-512 or AVX2 the whole row is summed 32 pixels at a time (panorama off), a run when its
    // first pixel asks for its means (a region may leave whole runs untouched).
    const MP_FrameDiscZone zone = MP_FrameDiscZoneOf(c, c.i[0], c.i[2] != 0);
    const MP_SimdLevel level = MP_SimdLevelInUse();
    const bool sixteen = zone.on && level == MP_SimdLevel::AVX512;
    const bool eight = zone.on && level == MP_SimdLevel::AVX2 && MP_FrameUseAVX2();
    const bool wide = sixteen || eight;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        if (!Full && sixteen) {
            bloomPlainRow(c, zone, (int)y);
            continue;
        }
        if (!Full && eight) {
            bloomPlainRowAvx2(c, zone, (int)y);
            continue;
        }
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float innerW = wide ? bloomInnerWeight(c, (int)y) : 0.0f;
        float groupA[32];
        bool groupEmpty[32];
        size_t groupStart = W, groupLen = 0;  // the pixels the group holds, none at first
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (!wide && zone.startsGroup(x)) {
                meanLuminance4(c, (int)x, (int)y, groupA, groupEmpty);
                groupStart = x;
                groupLen = 4;
            }
            const float src[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float wgt = Full ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            float f[3] = {src[0], src[1], src[2]};
            if (wgt > 0.0f) {
                if (wide && groupStart != (x & ~(size_t)31)) {
                    groupStart = x & ~(size_t)31;
                    groupLen = 32;
                    if (sixteen)
                        bloomMeans32(c, zone, (int)groupStart, (int)y, innerW, groupA, groupEmpty);
                    else
                        bloomMeans32Avx2(c, zone, (int)groupStart, (int)y, innerW, groupA, groupEmpty);
                }
                const bool grouped = x >= groupStart && x < groupStart + groupLen;
                bool empty = grouped && groupEmpty[x - groupStart];
                const float A = grouped ? groupA[x - groupStart] : meanLuminance(c, (int)x, (int)y, &empty);
                if (!empty) {  // an empty footprint keeps the source pixel
                    const int L0 = c.plane[(size_t)y * W + x];
                    const float q = MP_SqrtTable[L0];
                    const float k = 1.0f / ((float)L0 * MP_SAMPLE_SCALE + 0.001f);
                    const float m = MP_CurveLUT[L0];
                    for (int j = 0; j < 3; ++j) {
                        const float b = (A * src[j] * k * q + (1.0f - q) * A) * c.f[2 + j];
                        const float e = 1.7f * b * b * s + (1.0f - s) * src[j];
                        f[j] = e * m + src[j] * (1.0f - m);
                    }
                }
                if (Full) MP_FrameFinalMix(src, f, 1.0f, wgt, c);
            }
            for (int j = 0; j < 3; ++j) out[j] = (u16)(MP_FrameClamp01(f[j]) * 65535.0f);
        }
    }
}

}  // namespace

void MP_ImageBloomWorker(TaskFuncParams job) { bloomWorker<true>(job); }
void MP_ImageBloomFastWorker(TaskFuncParams job) { bloomWorker<false>(job); }

int MP_calcPixelImageBloom(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 5;
    c.curveSlot = -1;
    int r = 1, step = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &r, &step);
    c.i[0] = r;
    c.i[1] = step;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    c.f[0] = 65535.0f / (float)(r * r);
    c.f[1] = params->p[1][0] * 0.5f;
    float K[3];
    MP_CalcKelvinToRGB(params->p[2][0] * 15500.0f + 1000.0f, &K[0], &K[1], &K[2]);
    const float v = 1.0f + (K[0] + K[1] + K[2]) * 0.33333f;
    for (int j = 0; j < 3; ++j) c.f[2 + j] = v - K[j];
    MP_FrameReadCombo(params, 4, &c.blendMode, &c.opacity);

    const size_t pixels = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, pixels * 2);
    u16* presmooth = MP_UI_GetSupersampling() > 0 ? static_cast<u16*>(std::malloc(pixels * 6)) : nullptr;
    if (!out || (MP_UI_GetSupersampling() > 0 && !presmooth)) {
        std::free(presmooth);
        return MP_OUTOFMEMORY;
    }
    if (presmooth) MP_PreSmoothImage(params->p[0][0], src, presmooth, width, height, sb, db);
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED)
        rc = MP_TMCalcKernelWeights(r, c.f[0], std::clamp<int>(params->lx_max, r, 500));
    if (rc == MP_SUCCESS) rc = MP_FrameFillCurve(params, 3);
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.plane = static_cast<u16*>(scope.extra());
        c.aux = presmooth;
        MP_JobContext = c;
        rc = MP_FrameOnePass(MP_ImageBloomLuminanceWorker, params, height);
    }
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(full ? MP_ImageBloomWorker : MP_ImageBloomFastWorker, params, height, 1);
    }
    std::free(presmooth);
    return MP_FrameFinish(rc, out, dst, width, height);
}
