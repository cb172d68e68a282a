// The 3 x 3 median of 32 adjacent mask samples at once, shared by the grey mask passes and the
// colour region masks.
#pragma once

#include <immintrin.h>

#include "core/mp_types.h"

// The medians of the 3 x 3 neighbourhoods of columns x .. x + 31 of the middle one of three rows
// (columns x - 1 .. x + 32 are read): the plain loop's sorting network in unsigned 16-bit minima
// and maxima, so the same values. The smallest, middle and largest of each row's three columns,
// then the largest of the smallest, the middle of the middles and the smallest of the largest,
// whose middle is the median.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i MP_MaskMedian32(const u16* const rows[3],
                                                                                          int x) {
    __m512i lo[3], mid[3], hi[3];
    for (int j = 0; j < 3; ++j) {
        const __m512i a = _mm512_loadu_si512(rows[j] + x - 1), b = _mm512_loadu_si512(rows[j] + x),
                      c = _mm512_loadu_si512(rows[j] + x + 1);
        const __m512i mn = _mm512_min_epu16(a, b), mx = _mm512_max_epu16(a, b);
        lo[j] = _mm512_min_epu16(mn, c);
        hi[j] = _mm512_max_epu16(mx, c);
        mid[j] = _mm512_max_epu16(mn, _mm512_min_epu16(mx, c));
    }
    const __m512i l = _mm512_max_epu16(_mm512_max_epu16(lo[0], lo[1]), lo[2]);
    const __m512i h = _mm512_min_epu16(_mm512_min_epu16(hi[0], hi[1]), hi[2]);
    const __m512i m01 = _mm512_min_epu16(mid[0], mid[1]), M01 = _mm512_max_epu16(mid[0], mid[1]);
    const __m512i m = _mm512_max_epu16(m01, _mm512_min_epu16(M01, mid[2]));
    const __m512i mn = _mm512_min_epu16(l, m), mx = _mm512_max_epu16(l, m);
    return _mm512_max_epu16(mn, _mm512_min_epu16(mx, h));
}
