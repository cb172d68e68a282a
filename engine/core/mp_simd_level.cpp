/*
 * Chooses the vector level a kernel may use and records in two process-wide flags which kinds of
 * path were taken. The processor is queried once and the answer cached, while the limit is read on
 * every call, so lowering it takes effect at the next choice. The flags stay raised until cleared,
 * so a check must clear them before the run it observes.
 */
#include "core/mp_simd_level.h"

#include <atomic>

MP_SimdLevel MP_SimdLevelLimit = MP_SimdLevel::AVX512;

namespace {
std::atomic<bool> g_vectorPathTaken{false};
std::atomic<bool> g_oneLaneBuildTaken{false};
}

void MP_NoteVectorPath() {
    // Read first: once raised, the flag's cache line stays shared between the threads.
    if (!g_vectorPathTaken.load(std::memory_order_relaxed)) g_vectorPathTaken.store(true, std::memory_order_relaxed);
}
bool MP_VectorPathTaken() { return g_vectorPathTaken.load(std::memory_order_relaxed); }
void MP_ClearVectorPathTaken() { g_vectorPathTaken.store(false, std::memory_order_relaxed); }

void MP_NoteOneLaneBuild() {
    if (!g_oneLaneBuildTaken.load(std::memory_order_relaxed))
        g_oneLaneBuildTaken.store(true, std::memory_order_relaxed);
}
bool MP_OneLaneBuildTaken() { return g_oneLaneBuildTaken.load(std::memory_order_relaxed); }
void MP_ClearOneLaneBuildTaken() { g_oneLaneBuildTaken.store(false, std::memory_order_relaxed); }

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
    // The enum values rise with vector width, so the smaller number is the narrower level.
    const MP_SimdLevel level = (int)has < (int)MP_SimdLevelLimit ? has : MP_SimdLevelLimit;
    if (level != MP_SimdLevel::Scalar) MP_NoteVectorPath();
    return level;
}
