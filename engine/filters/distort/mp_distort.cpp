// Sine table of the distortions and of the filter families that share it.
#include "filters/distort/mp_distort.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "filters/distort/mp_distort_lanes.h"

void MP_RotateSineTableWorker(TaskFuncParams job) {
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = sinf((float)i * 9.5875264e-5f);
}

int MP_FillSineTable(MP_TaskFunc worker, int jobs) {
    TaskFuncParams t{};
    const int n = jobs > 0 ? jobs : std::max(1, MP_UI_GetThreadCount());
    return MP_RunBands(worker, t, 65536, 1, 0, false, n);
}

namespace {

// A stride over [1/2, 2) (both sides of every centre and of 1), then one over all floats, zeros,
// negatives, infinities and NaNs among them, that meets every binade.
MP_DISTORT_AVX512 bool logLanesMatch() {
    alignas(64) unsigned bits[16];
    alignas(64) float out[16];
    const auto block = [&](unsigned first, unsigned step) MP_DISTORT_AVX512 {
        for (int k = 0; k < 16; ++k) bits[k] = first + (unsigned)k * step;
        _mm512_store_ps(out, MP_LogLanes16(_mm512_castsi512_ps(_mm512_load_si512(bits))));
        for (int k = 0; k < 16; ++k) {
            float x;
            std::memcpy(&x, &bits[k], sizeof x);
            const float want = logf(x);
            if (std::memcmp(&want, &out[k], sizeof want) != 0 && !(std::isnan(want) && std::isnan(out[k])))
                return false;
        }
        return true;
    };
    for (unsigned b = 0x3f000000u; b < 0x40000000u; b += 16 * 251u)
        if (!block(b, 251u)) return false;
    for (unsigned b = 0; b < 0xffff0000u; b += 16 * 0x3fffdu)
        if (!block(b, 0x3fffdu)) return false;
    return true;
}

}  // namespace

namespace {

// MP_Atan2LanesMatchLibrary's check of the eight-lane form.
MP_DISTORT_AVX2 bool atan2Lanes8Match() {
    static float ys[kMP_Atan2CheckPairs], xs[kMP_Atan2CheckPairs];
    MP_Atan2CheckPairs(ys, xs);
    alignas(32) float out[8];
    for (int p = 0; p < kMP_Atan2CheckPairs; p += 8) {
        _mm256_store_ps(out, MP_Atan2Lanes8(_mm256_loadu_ps(ys + p), _mm256_loadu_ps(xs + p)));
        for (int k = 0; k < 8; ++k) {
            const float want = atan2f(ys[p + k], xs[p + k]);
            if (std::memcmp(&want, &out[k], sizeof want) != 0) return false;
        }
    }
    return true;
}

}  // namespace

bool MP_Atan2Lanes8MatchLibrary() {
    static const bool match = __builtin_cpu_supports("avx2") && atan2Lanes8Match();
    return match;
}

bool MP_LogLanesMatchLibrary() {
    static const bool match = MP_CpuHasAVX512() && logLanesMatch();
    return match;
}
