// The lane code of one header three times, in the namespaces <prefix>_one (one lane of plain
// float and int32 operations, no vector instruction written), <prefix>_avx2 and <prefix>_avx512
// that MP_LANES_CALL (mp_lanes_call.h) chooses between at run time. Each namespace also holds
// lnBuildRuns, which MP_LANES_CALL calls before the rows: the two vector builds raise the
// vector-path flag there, the one-lane build the one-lane flag (core/mp_simd_level.h).
// Before including it, define MP_LANES_PREFIX (the namespace prefix) and MP_LANES_BODY (the
// lane header, as a quoted path); both are undefined again at the end. Include it once per
// file, at namespace scope.
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/mp_simd_level.h"

#define MP_LANES_NS_JOIN_(a, b) a##_##b
#define MP_LANES_NS_JOIN(a, b) MP_LANES_NS_JOIN_(a, b)

namespace MP_LANES_NS_JOIN(MP_LANES_PREFIX, one) {
inline void lnBuildRuns() { MP_NoteOneLaneBuild(); }
#include "framework/mp_lanes_one.h"
#include MP_LANES_BODY
#include "framework/mp_lanes_undef.h"
}  // namespace <prefix>_one

#pragma GCC push_options
#pragma GCC target("avx2")
namespace MP_LANES_NS_JOIN(MP_LANES_PREFIX, avx2) {
inline void lnBuildRuns() { MP_NoteVectorPath(); }
#include "framework/mp_lanes_avx2.h"
#include MP_LANES_BODY
#include "framework/mp_lanes_undef.h"
}  // namespace <prefix>_avx2
#pragma GCC pop_options

// GCC 12 reports its own 512-bit intrinsics (an undefined pass-through operand by design) as
// uninitialised where they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq")
namespace MP_LANES_NS_JOIN(MP_LANES_PREFIX, avx512) {
inline void lnBuildRuns() { MP_NoteVectorPath(); }
#include "framework/mp_lanes_avx512.h"
#include MP_LANES_BODY
#include "framework/mp_lanes_undef.h"
}  // namespace <prefix>_avx512
#pragma GCC pop_options
#pragma GCC diagnostic pop

#undef MP_LANES_NS_JOIN
#undef MP_LANES_NS_JOIN_
#undef MP_LANES_PREFIX
#undef MP_LANES_BODY
