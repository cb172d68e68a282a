// Run-time choice between the three builds of a lane header (namespaces <prefix>_sse,
// <prefix>_avx2 and <prefix>_avx512 of the including file): the widest the processor and
// MP_SimdLevelLimit allow (MP_SimdLevelInUse, which raises the vector-path flag for the two wide
// builds); at the Scalar level the baseline build.
#pragma once

#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"

#define MP_LANES_CALL(prefix, fn, job)                                                              \
    do {                                                                                            \
        const MP_SimdLevel level_ = MP_SimdLevelInUse();                                            \
        if (level_ == MP_SimdLevel::AVX512) prefix##_avx512::fn(job);                               \
        else if (level_ == MP_SimdLevel::AVX2) prefix##_avx2::fn(job);                              \
        else prefix##_sse::fn(job);                                                                 \
    } while (0)
