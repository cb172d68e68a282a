// The synthetic exposure of the HDR benchmarks: smooth colour waves with noise, RGB48.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "mp_engine.h"

// Fills an interleaved RGB buffer with two sine waves, their mean and noise from a fixed seed, so
// every run measures identical pixels. The noise spans -4096..4095 and the first wave peaks at
// 0.8, so red reaches at most 56523 and the clamp cuts nothing.
inline std::vector<u16> MakeHdrBenchExposure(int width, int height) {
    std::vector<u16> px((size_t)width * height * 3);
    u32 s = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            s = s * 1664525u + 1013904223u;
            const int n = (int)((s >> 16) & 0x1FFF) - 4096;
            const double a = 0.5 + 0.3 * std::sin(x * 0.013 + y * 0.007);
            const double b = 0.5 + 0.25 * std::cos(x * 0.005 - y * 0.011);
            u16* p = &px[((size_t)y * width + x) * 3];
            auto c16 = [](double v) { return (u16)std::max(0.0, std::min(65535.0, v)); };
            p[0] = c16(a * 65535 + n);
            p[1] = c16(b * 65535 + n / 2);
            p[2] = c16((a + b) * 0.5 * 65535 - n);
        }
    return px;
}
