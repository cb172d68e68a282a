// Whether the masking curve's table holds one value everywhere, for the structure overlays that
// read a flat curve once instead of per pixel.
#pragma once

#include <immintrin.h>

#include "core/mp_sampler_lanes.h"
#include "core/mp_simd_level.h"
#include "filters/frame/mp_frame.h"
#include "framework/mp_spline.h"

// MP_CurveLUT's entries all bit for bit equal to its first (MP_FrameCurveFlat), 64 entries a
// step with AVX-512: the scan runs on the calling thread before every run's row passes.
MP_SAMPLER_AVX512 inline bool MP_StructureCurveFlatAVX512() {
    const __m512i first = _mm512_castps_si512(_mm512_set1_ps(MP_CurveLUT[0]));
    const int* e = reinterpret_cast<const int*>(MP_CurveLUT);
    for (int i = 0; i < MP_CURVELUT_SIZE; i += 64) {
        const __mmask16 d = _mm512_cmpneq_epi32_mask(_mm512_loadu_si512(e + i), first) |
                            _mm512_cmpneq_epi32_mask(_mm512_loadu_si512(e + i + 16), first) |
                            _mm512_cmpneq_epi32_mask(_mm512_loadu_si512(e + i + 32), first) |
                            _mm512_cmpneq_epi32_mask(_mm512_loadu_si512(e + i + 48), first);
        if (d) return false;
    }
    return true;
}
inline bool MP_StructureCurveFlat() {
    static_assert(MP_CURVELUT_SIZE % 64 == 0, "whole steps of 64 entries");
    return MP_SimdLevelInUse() == MP_SimdLevel::AVX512 ? MP_StructureCurveFlatAVX512() : MP_FrameCurveFlat();
}
