// Run-time choice between the three builds of a lane header (namespaces <prefix>_one,
// <prefix>_avx2 and <prefix>_avx512 of the including file, mp_lanes_builds.h): the widest the
// processor and MP_SimdLevelLimit allow (MP_SimdLevelInUse); at the Scalar level, and on a
// processor without AVX2, the one-lane build, which writes no vector instruction. Each build's
// lnBuildRuns marks the run: the vector builds raise the vector-path flag, the one-lane build
// the one-lane flag, so a choice of a vector build at the Scalar level shows in the flag.
#pragma once

#include "core/mp_simd_level.h"

#define MP_LANES_RUN_(ns, fn, job)                                                                 \
    do {                                                                                            \
        ns::lnBuildRuns();                                                                          \
        ns::fn(job);                                                                                \
    } while (0)

#define MP_LANES_CALL(prefix, fn, job)                                                              \
    do {                                                                                            \
        const MP_SimdLevel level_ = MP_SimdLevelInUse();                                            \
        if (level_ == MP_SimdLevel::AVX512) MP_LANES_RUN_(prefix##_avx512, fn, job);                \
        else if (level_ == MP_SimdLevel::AVX2) MP_LANES_RUN_(prefix##_avx2, fn, job);               \
        else MP_LANES_RUN_(prefix##_one, fn, job);                                                  \
    } while (0)
