// AVX2 helpers shared by the smoothing filters' eight-pixel finishes. Only for functions compiled
// with __attribute__((target("avx2"))) and called where the level in use has it.
#pragma once

#include <immintrin.h>

#include "core/mp_types.h"
#include "framework/mp_frame_avx2.h"

// The source samples of pixels x .. x+7 (24 at in) as floats.
MP_AVX2 void MP_SmoothPixels8(const u16* in, __m256 v[3]) {
    __m256i r, g, b;
    MP_Avx2LoadRGB48(in, &r, &g, &b);
    v[0] = _mm256_cvtepi32_ps(r);
    v[1] = _mm256_cvtepi32_ps(g);
    v[2] = _mm256_cvtepi32_ps(b);
}

// (u16)v of every lane as pixels x .. x+7 (24 samples at out): the truncated integer's low 16
// bits, as the per-pixel conversion stores them.
MP_AVX2 void MP_SmoothStoreWrap8(u16* out, const __m256 v[3]) {
    const __m256i m = _mm256_set1_epi32(0xFFFF);
    MP_Avx2StoreRGB48(out, _mm256_and_si256(_mm256_cvttps_epi32(v[0]), m),
                      _mm256_and_si256(_mm256_cvttps_epi32(v[1]), m), _mm256_and_si256(_mm256_cvttps_epi32(v[2]), m));
}
