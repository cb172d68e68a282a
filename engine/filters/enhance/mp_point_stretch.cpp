// The black and white point stretch over rows of raw samples with AVX-512, for the processors
// that have it (MP_PointUseAVX512); the others look the samples up in the stretch table.
// GCC 12 reports its own 512-bit widening intrinsics (an undefined upper half by design) as
// maybe uninitialised where they are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include <cstdint>

#include "filters/enhance/mp_point_raw.h"

namespace {

#define MP_STRETCH_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))

MP_STRETCH_AVX512 inline __mmask32 tailMask(size_t left) {
    return left >= 32 ? (__mmask32)0xFFFFFFFFu : (__mmask32)((1u << left) - 1u);
}

// Sixteen samples widened to 32 bits, stretched and truncated. min(1, v) keeps a NaN (its
// second operand), which converts to INT_MIN; the unsigned saturating pack that follows turns it
// and every negative value into 0, so the packed sample is trunc(clamp01(v) x 65535) as
// MP_FrameClamp01 gives it (a NaN gives 0).
MP_STRETCH_AVX512 inline __m512i stretchLanes(__m512i s, __m512 lo, __m512 scale) {
    const __m512 v =
        _mm512_mul_ps(_mm512_sub_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(s), _mm512_set1_ps(MP_SAMPLE_SCALE)), lo), scale);
    return _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_min_ps(_mm512_set1_ps(1.0f), v), _mm512_set1_ps(65535.0f)));
}

// Thirty-two samples (those of mask m). The 16-bit unpacks and the pack work within each 128-bit
// lane, so the low half holds samples 8 L + d and the high half 8 L + 4 + d (L the 128-bit lane,
// d < 4), and the pack puts every sample back in its place.
MP_STRETCH_AVX512 inline void stretchStep(const __m512 lo[2], const __m512 scale[2], bool half, const u16* in, u16* out,
                                          __mmask32 m) {
    const __m512i x = _mm512_maskz_loadu_epi16(m, in);
    const __m512i a = _mm512_unpacklo_epi16(x, _mm512_setzero_si512());
    const __m512i b = _mm512_unpackhi_epi16(x, _mm512_setzero_si512());
    __m512i t = _mm512_packus_epi32(stretchLanes(a, lo[0], scale[0]), stretchLanes(b, lo[1], scale[1]));
    // (t + x) >> 1 without a carry out of 16 bits
    if (half) t = _mm512_add_epi16(_mm512_and_si512(t, x), _mm512_srli_epi16(_mm512_xor_si512(t, x), 1));
    _mm512_mask_storeu_epi16(out, m, t);
}

// Lane j of half h of step q, for a run starting at a sample of channel r: the channel of
// sample r + 32 q + 8 (j / 4) + 4 h + j % 4, mod 3; three steps make the pattern repeat (96
// samples).
struct StretchLanePattern {
    int channel[3][3][2][16];
};
constexpr StretchLanePattern makeStretchLanePattern() {
    StretchLanePattern p{};
    for (int r = 0; r < 3; ++r)
        for (int q = 0; q < 3; ++q)
            for (int h = 0; h < 2; ++h)
                for (int j = 0; j < 16; ++j) p.channel[r][q][h][j] = (r + 32 * q + 8 * (j / 4) + 4 * h + j % 4) % 3;
    return p;
}
constexpr StretchLanePattern kStretchLanePattern = makeStretchLanePattern();

MP_STRETCH_AVX512 inline void stretchLanesOf(__m512 lo3, __m512 k3, int r, int q, __m512 lo[2], __m512 k[2]) {
    for (int h = 0; h < 2; ++h) {
        const __m512i c = _mm512_loadu_si512(kStretchLanePattern.channel[r][q][h]);
        lo[h] = _mm512_permutex2var_ps(lo3, c, lo3);
        k[h] = _mm512_permutex2var_ps(k3, c, k3);
    }
}

// The samples before the first 64-byte boundary of the output go first, so that every full step
// stores one whole cache line (a store split over two lines costs bandwidth on large pictures);
// the rest starts at channel h mod 3.
MP_STRETCH_AVX512 void stretchRowAVX512(const float lo[3], const float scale[3], bool half, const u16* in, u16* out,
                                       size_t n) {
    const __m512 lo3 = _mm512_maskz_loadu_ps(0x7, lo), k3 = _mm512_maskz_loadu_ps(0x7, scale);
    __m512 vlo[3][2], vk[3][2];
    size_t h = (size_t)((0u - (uintptr_t)out) & 63u) / 2;
    if (h > n) h = n;
    if (h) {
        stretchLanesOf(lo3, k3, 0, 0, vlo[0], vk[0]);
        stretchStep(vlo[0], vk[0], half, in, out, tailMask(h));
    }
    for (int q = 0; q < 3; ++q) stretchLanesOf(lo3, k3, (int)(h % 3), q, vlo[q], vk[q]);
    size_t i = h;
    for (; i + 96 <= n; i += 96)
        for (int q = 0; q < 3; ++q) stretchStep(vlo[q], vk[q], half, in + i + 32 * q, out + i + 32 * q, 0xFFFFFFFFu);
    for (int q = 0; i < n; i += 32, ++q) stretchStep(vlo[q], vk[q], half, in + i, out + i, tailMask(n - i));
}

}  // namespace

void MP_PointStretchRow(const float lo[3], const float scale[3], bool half, const u16* in, u16* out, size_t n) {
    stretchRowAVX512(lo, scale, half, in, out, n);
}
