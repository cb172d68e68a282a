// Eight-lane float and int vectors for the row chunks of point filters (GCC vector types: two
// SSE2 registers in the baseline build, one AVX register in the AVX2 build of
// MP_PointChunkWorker). Only exact operations: +, -, *, /, compares, selects, truncating
// conversions; so a chunk written with them gives the bits of its scalar definition when it
// keeps that definition's operation order. The helpers are inline and never cross a call
// boundary (a file using them compiles with -Wno-psabi).
#pragma once

#include <cstring>

#include "filters/enhance/mp_point_raw.h"

typedef float MP_LaneF __attribute__((vector_size(32)));
typedef int MP_LaneI __attribute__((vector_size(32)));
constexpr int MP_LANES = 8;

MP_POINT_INLINE MP_LaneF MP_LaneSet(float x) { return MP_LaneF{x, x, x, x, x, x, x, x}; }
MP_POINT_INLINE MP_LaneI MP_LaneSetI(int x) { return MP_LaneI{x, x, x, x, x, x, x, x}; }
MP_POINT_INLINE MP_LaneF MP_LaneLoad(const float* p) {
    MP_LaneF v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
MP_POINT_INLINE MP_LaneI MP_LaneLoadI(const int* p) {
    MP_LaneI v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
MP_POINT_INLINE void MP_LaneStore(float* p, MP_LaneF v) { std::memcpy(p, &v, sizeof v); }
MP_POINT_INLINE void MP_LaneStoreI(int* p, MP_LaneI v) { std::memcpy(p, &v, sizeof v); }
// m ? a : b lane by lane (m a compare result: all bits set or clear).
MP_POINT_INLINE MP_LaneF MP_LaneSel(MP_LaneI m, MP_LaneF a, MP_LaneF b) { return m ? a : b; }
MP_POINT_INLINE MP_LaneI MP_LaneSelI(MP_LaneI m, MP_LaneI a, MP_LaneI b) { return m ? a : b; }
MP_POINT_INLINE MP_LaneF MP_LaneAbs(MP_LaneF v) { return (MP_LaneF)((MP_LaneI)v & MP_LaneSetI(0x7FFFFFFF)); }
// (int)v (truncation) and (float)i.
MP_POINT_INLINE MP_LaneI MP_LaneTrunc(MP_LaneF v) { return __builtin_convertvector(v, MP_LaneI); }
MP_POINT_INLINE MP_LaneF MP_LaneFloat(MP_LaneI v) { return __builtin_convertvector(v, MP_LaneF); }
// n rounded up to whole lanes.
MP_POINT_INLINE int MP_LaneRound(int n) { return (n + MP_LANES - 1) & ~(MP_LANES - 1); }
