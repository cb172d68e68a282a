#include "core/mp_simd_level.h"

MP_SimdLevel MP_SimdLevelLimit = MP_SimdLevel::AVX512;

bool MP_CpuHasAVX512() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    return has;
}

MP_SimdLevel MP_SimdLevelInUse() {
    static const MP_SimdLevel has = [] {
        if (MP_CpuHasAVX512()) return MP_SimdLevel::AVX512;
        return __builtin_cpu_supports("avx2") ? MP_SimdLevel::AVX2 : MP_SimdLevel::Scalar;
    }();
    return (int)has < (int)MP_SimdLevelLimit ? has : MP_SimdLevelLimit;
}
