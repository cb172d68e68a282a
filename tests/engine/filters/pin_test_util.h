// Helpers of the bit-for-bit pin tests: the hash the pin tables hold and the parts of the pin
// images they share (every 16-bit value in every channel, greys, pure and tied colours,
// near-black and near-white rows).
#pragma once

#include <cstdint>
#include <vector>

#include "mp_engine.h"

// FNV-1a over the samples' bytes, low byte first.
inline uint64_t PinSampleHash(const std::vector<u16>& v) {
    uint64_t h = 1469598103934665603ull;
    for (u16 x : v) {
        h ^= x & 0xFF;
        h *= 1099511628211ull;
        h ^= x >> 8;
        h *= 1099511628211ull;
    }
    return h;
}

// Pixels 0..65535 of v: pixel i holds i in red and two permutations of i in green and blue.
inline void PinEveryValuePixels(std::vector<u16>& v) {
    for (u32 i = 0; i < 65536; ++i) {
        v[3 * i] = (u16)i;
        v[3 * i + 1] = (u16)((i * 40503u + 11u) & 0xFFFFu);
        v[3 * i + 2] = (u16)((i * 12345u + 777u) & 0xFFFFu);
    }
}

// Pattern `kind` of the pixel in column x of a structured row, from the ramp value a and the
// row value b; false (p untouched) for kinds past the nine patterns.
inline bool PinPatternPixel(u16* p, int kind, int x, u16 a, u16 b) {
    switch (kind) {
        case 0: p[0] = p[1] = p[2] = a; return true;                      // greys
        case 1: p[0] = a, p[1] = 0, p[2] = 0; return true;                // pure red
        case 2: p[0] = 0, p[1] = a, p[2] = 0; return true;                // pure green
        case 3: p[0] = 0, p[1] = 0, p[2] = a; return true;                // pure blue
        case 4: p[0] = a, p[1] = a, p[2] = b; return true;                // red = green
        case 5: p[0] = b, p[1] = a, p[2] = a; return true;                // green = blue
        case 6: p[0] = a, p[1] = b, p[2] = a; return true;                // red = blue
        case 7: p[0] = (u16)(x & 7), p[1] = (u16)(x >> 5), p[2] = (u16)(x & 3); return true;  // near black
        case 8: p[0] = (u16)(65535 - (x & 7)), p[1] = (u16)(65535 - (x >> 5)), p[2] = 65535; return true;
        default: return false;
    }
}
