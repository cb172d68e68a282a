/*
 * Decides once per process whether the AVX-512 lane functions may stand in for the C library's
 * scalar calls. Each public query tests the processor, then runs fixed inputs through both and
 * compares the bits; one difference makes the answer false for the rest of the run.
 */
#include "core/mp_math_lanes.h"

#include <cmath>
#include <cstring>

#include "core/mp_simd_level.h"

namespace {

MP_SAMPLER_AVX512 bool atan2LanesMatch() {
    // Static keeps 64 KB off the stack; the one caller runs inside a static initialiser, so
    // threads cannot fill the arrays together.
    static float ys[kMP_Atan2CheckPairs], xs[kMP_Atan2CheckPairs];
    MP_Atan2CheckPairs(ys, xs);
    alignas(64) float out[16];
    for (int p = 0; p < kMP_Atan2CheckPairs; p += 16) {
        _mm512_store_ps(out, MP_Atan2Lanes16(_mm512_loadu_ps(ys + p), _mm512_loadu_ps(xs + p)));
        for (int k = 0; k < 16; ++k) {
            const float want = atan2f(ys[p + k], xs[p + k]);
            // Comparing bytes tells -0 from +0, which == would not.
            if (std::memcmp(&want, &out[k], sizeof want) != 0) return false;
        }
    }
    return true;
}

MP_SAMPLER_AVX512 bool sinCosLanesMatch() {
    alignas(64) float in[16], out[16];
    for (int block = 0; block < 1024; ++block) {
        // Every size class up to 128 and beyond, both signs.
        for (int k = 0; k < 16; ++k) {
            // Stepping the bit pattern rather than the value samples small and large binades
            // equally densely, from 2^-13 to about 1200.
            const unsigned bits = 0x39000000u + (unsigned)(block * 16 + k) * 0x2e6bu;
            std::memcpy(&in[k], &bits, sizeof bits);
            if (k & 1) in[k] = -in[k];
        }
        for (int cosine = 0; cosine < 2; ++cosine) {
            _mm512_store_ps(out, MP_SinCosLanes16(_mm512_load_ps(in), cosine != 0));
            for (int k = 0; k < 16; ++k) {
                const float want = cosine ? cosf(in[k]) : sinf(in[k]);
                if (std::memcmp(&want, &out[k], sizeof want) != 0) return false;
            }
        }
    }
    return true;
}

MP_SAMPLER_AVX512 bool powLanesMatch() {
    alignas(64) float xs[16], ys[16], out[16];
    unsigned r = 777u;
    for (int block = 0; block < 1024; ++block) {
        // Bases over the whole float range (zeros and negatives too), exponents of both signs.
        for (int k = 0; k < 16; ++k) {
            r = r * 1664525u + 1013904223u;
            // The modulus stays below the bits of infinity, so no base is infinite or NaN; lane 3
            // is made negative.
            const unsigned bits = (r >> 1) % 0x7f800000u | (k == 3 ? 0x80000000u : 0u);
            std::memcpy(&xs[k], &bits, sizeof bits);
            r = r * 1664525u + 1013904223u;
            // Odd lanes get exponents in [-1, 1), even lanes in [-32, 32).
            ys[k] = ((float)(int)(r >> 8) - 8388608.0f) / (k & 1 ? 8388608.0f : 262144.0f);
            if (k == 5) xs[k] = 0.0f;
        }
        _mm512_store_ps(out, MP_PowLanes16(_mm512_load_ps(xs), _mm512_load_ps(ys)));
        for (int k = 0; k < 16; ++k) {
            const float want = powf(xs[k], ys[k]);
            // A negative base with a fractional exponent gives NaN, whose bits may differ.
            if (std::memcmp(&want, &out[k], sizeof want) != 0 && !(std::isnan(want) && std::isnan(out[k]))) return false;
        }
    }
    return true;
}

}  // namespace

bool MP_PowLanesMatchLibrary() {
    // The processor test comes first because the check itself executes AVX-512 instructions.
    static const bool match = MP_CpuHasAVX512() && powLanesMatch();
    return match;
}

bool MP_SinCosLanesMatchLibrary() {
    static const bool match = MP_CpuHasAVX512() && sinCosLanesMatch();
    return match;
}

void MP_Atan2CheckPairs(float ys[kMP_Atan2CheckPairs], float xs[kMP_Atan2CheckPairs]) {
    unsigned r = 12345u;
    for (int p = 0; p < kMP_Atan2CheckPairs; ++p) {
        r = r * 1664525u + 1013904223u;
        // Scales run from 2^-12 to 2^19 while x stays within [-128, 128), which spreads |y / x|
        // over many magnitudes.
        const float scale = std::ldexp(1.0f, (int)(r >> 27) - 12);
        r = r * 1664525u + 1013904223u;
        ys[p] = ((float)(int)(r >> 12) - 524288.0f) * scale;
        r = r * 1664525u + 1013904223u;
        xs[p] = ((float)(int)(r >> 12) - 524288.0f) / 4096.0f;
        // Every 112th pair and the next two: x = 1, then x = 0, then both zero.
        const int k = p % 112;
        // As 112 is a multiple of 16, these cases fall in lanes 0 to 2.
        if (k < 3) xs[p] = k == 0 ? 1.0f : 0.0f, ys[p] = k == 2 ? 0.0f : ys[p];
    }
}

bool MP_Atan2LanesMatchLibrary() {
    static const bool match = MP_CpuHasAVX512() && atan2LanesMatch();
    return match;
}
