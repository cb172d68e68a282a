// Vector levels of tests that run the same work at every level and check every run against the
// same expectation.
#pragma once

#include <vector>

#include "core/mp_simd_level.h"

// LUMORA_TEST_TSAN is defined in the thread-sanitizer build only. The race checker looks at how
// bands are handed over and written, which every level does alike: there the plain and the widest
// level run (the widest shares its band split and hand-overs with AVX2). The full and the
// address-sanitizer builds run every level.
#ifdef LUMORA_TEST_TSAN
constexpr bool kTestEveryVectorLevel = false;
#else
constexpr bool kTestEveryVectorLevel = true;
#endif

inline std::vector<MP_SimdLevel> TestSimdLevels() {
    if (!kTestEveryVectorLevel) return {MP_SimdLevel::Scalar, MP_SimdLevel::AVX512};
    return {MP_SimdLevel::Scalar, MP_SimdLevel::AVX2, MP_SimdLevel::AVX512};
}
