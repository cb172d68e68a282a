// The clamped bilinear read of sixteen lanes from up to four rows' windows, for the bulges and
// the waves: maps that move neighbouring pixels by about the same amount, but by a slant, so
// that the lanes of one block read two, three or four source rows. Each row's window of 64
// samples is loaded once and every corner picked from the registers; the per-lane loads the
// general read falls back to cost far more (their indexes go through memory, and each one waits
// on its own line).
#pragma once

#include "filters/distort/mp_distort_lanes.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// MP_DistortSample16 of the live lanes (at least one) where their rows y0 .. y1 lie within four
// rows and their columns within 21 pixels from the leftmost: the same corners and the same exact
// pair blend (MP_DistortBlendPairs16's arithmetic), so the same bits. For each channel and column
// side the pair of a lane (row y0 low word, row y1 high word) is put together from the windows by
// one pick per row, each kept in the words whose row it is. False, with nothing read, where the
// lanes do not fit.
MP_DISTORT_AVX512 inline bool MP_SampleRowWindows16(const u16* img, int W, int H, const MP_BilinearPairs16& b,
                                                    __mmask16 live, __m512i v[3]) {
    constexpr int kRows = 4;
    const int top = _mm512_mask_reduce_min_epi32(live, b.y0);
    const int rows = _mm512_mask_reduce_max_epi32(live, b.y1) - top + 1;
    if (rows > kRows) return false;
    const int left = _mm512_mask_reduce_min_epi32(live, b.x0);
    const __m512i l = _mm512_set1_epi32(left);
    const __m512i c0 = _mm512_sub_epi32(b.x0, l), c1 = _mm512_sub_epi32(b.x1, l);
    // x0 <= x1, so the right columns decide.
    if (_mm512_mask_cmpgt_epu32_mask(live, c1, _mm512_set1_epi32(20))) return false;
    __m512i w[kRows][2];
    const size_t samples = (size_t)W * H * 3;
    for (int r = 0; r < rows; ++r) MP_LoadWindow64(img, samples, ((top + r) * W + left) * 3, w[r]);
    // The next output row reads these columns about one source row further down: the two rows
    // below the windows are fetched now, so those reads find them in the cache (a slanted path
    // through the source is nothing the processor's own prefetching follows).
    for (int r = top + rows; r < std::min(top + rows + 2, H); ++r) {
        const char* at = reinterpret_cast<const char*>(img + ((size_t)r * W + left) * 3);
        _mm_prefetch(at, _MM_HINT_T0);
        _mm_prefetch(at + 64, _MM_HINT_T0);
        _mm_prefetch(at + 126, _MM_HINT_T0);
    }
    // Each word's row: y0 - top in the low word of a lane, y1 - top in the high one.
    const __m512i t = _mm512_set1_epi32(top);
    const __m512i rowOf = _mm512_or_si512(_mm512_sub_epi32(b.y0, t), _mm512_slli_epi32(_mm512_sub_epi32(b.y1, t), 16));
    __mmask32 inRow[kRows];
    for (int r = 0; r < rows; ++r) inRow[r] = _mm512_cmpeq_epi16_mask(rowOf, _mm512_set1_epi16((short)r));
    const __m512i both = _mm512_set1_epi32(0x10001), flip = _mm512_set1_epi32((int)0x80008000u);
    const __m512i o0 = _mm512_mullo_epi32(c0, _mm512_set1_epi32(3 * 0x10001));
    const __m512i o1 = _mm512_mullo_epi32(c1, _mm512_set1_epi32(3 * 0x10001));
    const __m512i wx = MP_DistortWeightPairs16(b.wx), wy = MP_DistortWeightPairs16(b.wy);
    const auto rowBlend = [&](__m512i idx) MP_DISTORT_AVX512 {
        __m512i pair = _mm512_maskz_permutex2var_epi16(inRow[0], w[0][0], idx, w[0][1]);
        for (int r = 1; r < rows; ++r)
            pair = _mm512_mask_mov_epi16(pair, inRow[r], _mm512_permutex2var_epi16(w[r][0], idx, w[r][1]));
        return _mm512_srai_epi32(_mm512_madd_epi16(_mm512_xor_si512(pair, flip), wy), 14);
    };
    for (int c = 0; c < 3; ++c) {
        const __m512i k = _mm512_mullo_epi32(both, _mm512_set1_epi32(c));
        const __m512i a = rowBlend(_mm512_add_epi32(o0, k)), bb = rowBlend(_mm512_add_epi32(o1, k));
        const __m512i ab = _mm512_mask_blend_epi16(0xAAAAAAAAu, a, _mm512_slli_epi32(bb, 16));
        v[c] = _mm512_maskz_add_epi32(live, _mm512_srai_epi32(_mm512_madd_epi16(ab, wx), 14), _mm512_set1_epi32(32768));
    }
    return true;
}

// MP_DistortSample16 (all three channels) through MP_SampleRowWindows16 where the lanes fit it.
MP_DISTORT_AVX512 inline void MP_SampleWindowsOr16(__m512 sx, __m512 sy, int W, int H, const u16* img, __mmask16 live,
                                                   __m512i v[3]) {
    if (live && MP_SampleRowWindows16(img, W, H, MP_BilinearClampPairs16(sx, sy, W, H), live, v)) return;
    MP_DistortSample16(sx, sy, W, H, img, live, v);
}

#pragma GCC diagnostic pop
