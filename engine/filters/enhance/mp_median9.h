// Exact median of nine 16-bit values by compare-exchanges (no sort, no branches on the data
// beyond min/max).
#pragma once

#include "core/mp_types.h"

inline void MP_Sort2(u16& a, u16& b) {
    const u16 lo = a < b ? a : b, hi = a < b ? b : a;
    a = lo;
    b = hi;
}

// Exact median of nine values: sort each row of three, then the median of the largest row
// minimum, the median of the row medians and the smallest row maximum.
inline u16 MP_Median9(u16 v[9]) {
    MP_Sort2(v[0], v[1]), MP_Sort2(v[1], v[2]), MP_Sort2(v[0], v[1]);
    MP_Sort2(v[3], v[4]), MP_Sort2(v[4], v[5]), MP_Sort2(v[3], v[4]);
    MP_Sort2(v[6], v[7]), MP_Sort2(v[7], v[8]), MP_Sort2(v[6], v[7]);
    const u16 maxMin = v[0] > v[3] ? (v[0] > v[6] ? v[0] : v[6]) : (v[3] > v[6] ? v[3] : v[6]);
    const u16 minMax = v[2] < v[5] ? (v[2] < v[8] ? v[2] : v[8]) : (v[5] < v[8] ? v[5] : v[8]);
    u16 a = v[1], b = v[4], c = v[7];
    MP_Sort2(a, b), MP_Sort2(b, c), MP_Sort2(a, b);
    u16 x = maxMin, y = b, z = minMax;
    MP_Sort2(x, y), MP_Sort2(y, z), MP_Sort2(x, y);
    return y;
}
