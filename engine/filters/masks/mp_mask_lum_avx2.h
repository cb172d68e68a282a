// The mask operators' luminance (R kR + G kG + B kB) >> 14 of eight pixels with AVX2, for weights
// 0..32767 whose sum K is at most 65535 (the sum then fits 32 bits), as 32-bit lanes before the
// limit to 65535 (which the plane's pack makes). Each 128-bit half takes two pixels as
// R G B 0 R G B 0; a load reads two samples past its pixels, so a run of sixteen-pixel steps
// stops one pixel before its end. Only for functions compiled for AVX2.
#pragma once

#include <immintrin.h>

#include "core/mp_types.h"
#include "framework/mp_frame_avx2.h"

struct MP_MaskLumLanes {
    __m256i spread, weights, offset;
};

MP_AVX2 MP_MaskLumLanes MP_MaskLumLanesOf(int kr, int kg, int kb) {
    const char z = -128;
    MP_MaskLumLanes l;
    l.spread = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, z, z, 6, 7, 8, 9, 10, 11, z, z,  //
                                0, 1, 2, 3, 4, 5, z, z, 6, 7, 8, 9, 10, 11, z, z);
    const short r = (short)kr, g = (short)kg, b = (short)kb;
    l.weights = _mm256_setr_epi16(r, g, b, 0, r, g, b, 0, r, g, b, 0, r, g, b, 0);
    l.offset = _mm256_set1_epi32((int)(32768u * (u32)(kr + kg + kb)));
    return l;
}

MP_AVX2 __m256i MP_MaskLumPairs(const MP_MaskLumLanes& l, const u16* p, int lo, int hi) {
    const __m256i v = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 3 * hi),
                                          reinterpret_cast<const __m128i*>(p + 3 * lo));
    const __m256i s = _mm256_xor_si256(_mm256_shuffle_epi8(v, l.spread), _mm256_set1_epi16((short)0x8000));
    return _mm256_madd_epi16(s, l.weights);
}

// Pixels 0..7 at p: pairs 0 1 | 4 5 and 2 3 | 6 7, whose pairwise sums come out as 0..3 | 4..7;
// the samples' shift into the signed range moved the sum by 32768 K.
MP_AVX2 __m256i MP_MaskLumEight(const MP_MaskLumLanes& l, const u16* p) {
    const __m256i sum =
        _mm256_add_epi32(_mm256_hadd_epi32(MP_MaskLumPairs(l, p, 0, 4), MP_MaskLumPairs(l, p, 2, 6)), l.offset);
    return _mm256_srli_epi32(sum, 14);
}
