// Vector levels of tests that run the same work at every level and check every run against the
// same expectation.
#pragma once

#include <vector>

#include "core/mp_simd_level.h"

// LUMORA_TEST_TSAN is defined in the thread-sanitizer build only. The race checker looks at how
// bands are handed over and written, which every level does alike: there the widest level runs
// alone (the level a user's machine runs). The full and the address-sanitizer builds run every
// level: the vector loads and the lane arithmetic are theirs to check.
#ifdef LUMORA_TEST_TSAN
constexpr bool kTestEveryVectorLevel = false;
#else
constexpr bool kTestEveryVectorLevel = true;
#endif

inline std::vector<MP_SimdLevel> TestSimdLevels() {
    if (!kTestEveryVectorLevel) return {MP_SimdLevel::AVX512};
    return {MP_SimdLevel::Scalar, MP_SimdLevel::AVX2, MP_SimdLevel::AVX512};
}

// Whether a test's own loop over the levels (0 plain, 1 AVX2, 2 widest) runs `level`: every one,
// or in the thread-sanitizer build the widest alone, as TestSimdLevels.
inline bool TestSimdLevelRuns(MP_SimdLevel level) { return kTestEveryVectorLevel || level == MP_SimdLevel::AVX512; }
