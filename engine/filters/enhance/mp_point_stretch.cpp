// The black and white point stretch over rows of raw samples, computed instead of looked up:
// 32 samples a step with AVX-512, 16 with AVX2 (its first and last few through a block), else
// one at a time.
// GCC 12 reports its own 512-bit widening intrinsics (an undefined upper half by design) as
// maybe uninitialised where they are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "filters/enhance/mp_point_raw.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"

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

// The plain per-sample form, the table's expression: sample i is of channel (r + i) mod 3.
inline void stretchPlain(const float lo[3], const float scale[3], bool half, const u16* in, u16* out, size_t n,
                         int r) {
    for (size_t i = 0; i < n; ++i) {
        const int k = (int)((r + i) % 3);
        const float v = ((float)in[i] * MP_SAMPLE_SCALE - lo[k]) * scale[k];
        const u16 t = (u16)(MP_FrameClamp01(v) * 65535.0f);
        out[i] = half ? (u16)(((u32)t + in[i]) >> 1) : t;
    }
}

// Fused (on processors with FMA): a sample's product with the sample scale taken by the word
// trick of MP_Avx2ScaledWordsLo/Hi (the word under the exponent of 1, one fused operation: the
// same product in the same one rounding), in place of the widening, the conversion and the
// multiplication. Without Fused no fused operation is written and none is made (no contraction).
#define MP_STRETCH_AVX2 __attribute__((target("avx2,fma")))

// Eight products of samples with the sample scale, stretched as stretchLanes (the same operations
// in the same order). Without Clamp the min(1, v) is left out: the caller has checked that no
// value of the run reaches 2^31 / 65535 (see stretchNeedsClamp), so that a v above 1 gives at
// least 65535 and less than 2^31 after the product and truncation, which the saturating pack
// turns into 65535 as it does min(1, v) x 65535; values up to 1 (and NaN, which the check rules
// out) go as before.
template <bool Clamp>
MP_STRETCH_AVX2 inline __m256i stretchScaled8(__m256 v, __m256 lo, __m256 scale) {
    __m256 t = _mm256_mul_ps(_mm256_sub_ps(v, lo), scale);
    if (Clamp) t = _mm256_min_ps(_mm256_set1_ps(1.0f), t);
    return _mm256_cvttps_epi32(_mm256_mul_ps(t, _mm256_set1_ps(65535.0f)));
}

// Sixteen samples: the unpacks and the pack work within each 128-bit lane, so the low half holds
// samples 8 L + d and the high half 8 L + 4 + d (L the 128-bit lane, d < 4).
template <bool Fused, bool Half, bool Clamp>
MP_STRETCH_AVX2 inline void stretchStep16(__m256 lo0, __m256 lo1, __m256 k0, __m256 k1, const u16* in, u16* out) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    __m256 a, b;
    if (Fused) {
        const __m256 words = MP_Avx2WordScaleOf(MP_SAMPLE_SCALE);
        a = MP_Avx2ScaledWordsLo(x, words);
        b = MP_Avx2ScaledWordsHi(x, words);
    } else {
        const __m256 sampleScale = _mm256_set1_ps(MP_SAMPLE_SCALE);
        a = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_unpacklo_epi16(x, _mm256_setzero_si256())), sampleScale);
        b = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_unpackhi_epi16(x, _mm256_setzero_si256())), sampleScale);
    }
    __m256i t = _mm256_packus_epi32(stretchScaled8<Clamp>(a, lo0, k0), stretchScaled8<Clamp>(b, lo1, k1));
    if (Half) t = _mm256_add_epi16(_mm256_and_si256(t, x), _mm256_srli_epi16(_mm256_xor_si256(t, x), 1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), t);
}

// Lane j of half g of a step of 16 starting at a sample of channel r holds the channel of
// r + 8 (j / 4) + 4 g + j % 4, mod 3.
MP_STRETCH_AVX2 inline void stretchLanes16Of(__m256 lo3, __m256 k3, int r, __m256 lo[2], __m256 k[2]) {
    for (int g = 0; g < 2; ++g) {
        alignas(32) int c[8];
        for (int j = 0; j < 8; ++j) c[j] = (r + 8 * (j / 4) + 4 * g + j % 4) % 3;
        const __m256i ci = _mm256_load_si256(reinterpret_cast<const __m256i*>(c));
        lo[g] = _mm256_permutevar8x32_ps(lo3, ci);
        k[g] = _mm256_permutevar8x32_ps(k3, ci);
    }
}

// Fewer than 16 samples (m of them) as one step through a zeroed block: the step reads and
// writes whole blocks, and only the m samples go back.
template <bool Fused, bool Half, bool Clamp>
MP_STRETCH_AVX2 inline void stretchPart16(const __m256 lo[2], const __m256 k[2], const u16* in, u16* out, size_t m) {
    alignas(32) u16 block[16] = {};
    std::memcpy(block, in, m * sizeof(u16));
    stretchStep16<Fused, Half, Clamp>(lo[0], lo[1], k[0], k[1], block, block);
    std::memcpy(out, block, m * sizeof(u16));
}

// The samples before the first 32-byte boundary of the output go first as one step through a
// block, so that no full step's store is split over two cache lines; then steps of 16 from
// channel h mod 3 (lane j of half g of step q holds the channel of h + 16 q + 8 (j / 4) + 4 g +
// j % 4, mod 3; three steps make the pattern repeat), and the last fewer than 16 samples again as
// one step through a block.
template <bool Fused, bool Half, bool Clamp>
MP_STRETCH_AVX2 void stretchRowAVX2(const float lo[3], const float scale[3], const u16* in, u16* out, size_t n) {
    size_t h = (size_t)((0u - (uintptr_t)out) & 31u) / 2;
    if (h > n) h = n;
    const __m256 lo3 = _mm256_setr_ps(lo[0], lo[1], lo[2], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    const __m256 k3 = _mm256_setr_ps(scale[0], scale[1], scale[2], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    __m256 vlo[3][2], vk[3][2];
    if (h) {
        stretchLanes16Of(lo3, k3, 0, vlo[0], vk[0]);
        stretchPart16<Fused, Half, Clamp>(vlo[0], vk[0], in, out, h);
    }
    const int r = (int)(h % 3);
    for (int q = 0; q < 3; ++q) stretchLanes16Of(lo3, k3, (r + 16 * q) % 3, vlo[q], vk[q]);
    // Three steps (96 bytes) a round, the lines ahead of the samples and of the output asked for
    // as in the other AVX2 rows: with a few operations a sample the loop otherwise waits on memory.
    size_t i = h;
    for (; i + 48 <= n; i += 48) {
        MP_Avx2ReadAhead16(in + i, out + i);
        for (int q = 0; q < 3; ++q)
            stretchStep16<Fused, Half, Clamp>(vlo[q][0], vlo[q][1], vk[q][0], vk[q][1], in + i + 16 * q,
                                              out + i + 16 * q);
    }
    int q = 0;
    for (; i + 16 <= n; i += 16, ++q)
        stretchStep16<Fused, Half, Clamp>(vlo[q][0], vlo[q][1], vk[q][0], vk[q][1], in + i, out + i);
    if (i < n) stretchPart16<Fused, Half, Clamp>(vlo[q], vk[q], in + i, out + i, n - i);
}

// Whether a run needs the min(1, v) of the rows: v = (sample x sample scale - lo) x scale is
// monotonic in the sample for each channel (every operation rounds monotonically), so its largest
// value is that of sample 0 or 65535; the rows can leave the min out when neither gives a product
// with 65535 of 2^31 or more. A NaN there keeps the min, and so does +inf; a v of -inf gives 0
// either way (the truncation's INT_MIN, which the pack turns into 0, as the clamp gives 0).
bool stretchNeedsClamp(const float lo[3], const float scale[3]) {
    for (int k = 0; k < 3; ++k)
        for (float w : {0.0f, 65535.0f}) {
            const float v = (w * MP_SAMPLE_SCALE - lo[k]) * scale[k];
            if (!(v * 65535.0f < 2147483648.0f)) return true;
        }
    return false;
}

template <bool Fused, bool Half>
void stretchRowAVX2By(const float lo[3], const float scale[3], const u16* in, u16* out, size_t n) {
    if (stretchNeedsClamp(lo, scale)) stretchRowAVX2<Fused, Half, true>(lo, scale, in, out, n);
    else stretchRowAVX2<Fused, Half, false>(lo, scale, in, out, n);
}
// The half mix as a template argument, so that no step asks for it.
template <bool Fused>
void stretchRowAVX2By(const float lo[3], const float scale[3], bool half, const u16* in, u16* out, size_t n) {
    if (half) stretchRowAVX2By<Fused, true>(lo, scale, in, out, n);
    else stretchRowAVX2By<Fused, false>(lo, scale, in, out, n);
}

}  // namespace

void MP_PointStretchRow(const float lo[3], const float scale[3], bool half, const u16* in, u16* out, size_t n) {
    if (MP_PointUseAVX512()) stretchRowAVX512(lo, scale, half, in, out, n);
    else if (MP_PointUseAVX2() && MP_FrameHasFMA()) stretchRowAVX2By<true>(lo, scale, half, in, out, n);
    else if (MP_PointUseAVX2()) stretchRowAVX2By<false>(lo, scale, half, in, out, n);
    else stretchPlain(lo, scale, half, in, out, n, 0);
}
