// Helpers of the bit-for-bit pin tests: the hash the pin tables hold and the parts of the pin
// images they share (every 16-bit value in every channel, greys, pure and tied colours,
// near-black and near-white rows).
#pragma once

#include <algorithm>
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

// Smooth gradients, a slanted edge, soft bars, noise from `seed` and a black and a white corner
// block: the picture of the scene, distortion and relief pins.
inline std::vector<u16> PinGradientPicture(int w, int h, uint32_t seed) {
    std::vector<u16> v((size_t)w * h * 3);
    uint32_t r = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            r = r * 1664525u + 1013904223u;
            const int n = (int)(r >> 22) - 512;
            const size_t i = ((size_t)y * w + x) * 3;
            const int edge = x > w / 3 + y / 2 ? 20000 : 0;
            const int bars = ((2 * x + y) / 7) % 2 ? 7000 : 0;
            v[i] = (u16)std::clamp(x * 30000 / w + 5000 + edge + bars + n * 7, 0, 65535);
            v[i + 1] = (u16)std::clamp(y * 30000 / h + 8000 + edge + n * 5, 0, 65535);
            v[i + 2] = (u16)std::clamp(21000 + edge / 2 + bars + n * 11, 0, 65535);
        }
    // Black and white corner blocks of up to 4 x 4 (smaller pictures take what fits).
    for (int y = 0; y < std::min(h, 4); ++y)
        for (int x = 0; x < std::min(w, 4); ++x) {
            std::fill_n(&v[((size_t)y * w + x) * 3], 3, (u16)0);
            std::fill_n(&v[((size_t)(h - 1 - y) * w + (w - 1 - x)) * 3], 3, (u16)65535);
        }
    return v;
}
