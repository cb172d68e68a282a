// Small helpers of the image routine tests: engine start-up with a thread count, test images.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "mp_engine.h"

// Starts the engine with `threads` worker jobs per pass (and Rec. 709 luminance weights).
inline void StartEngine(int threads) {
    MP_Init("", threads, 1920, 1080);
    MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
}

// Deterministic pseudo-random samples.
template <typename T>
std::vector<T> NoiseImage(size_t samples, uint32_t seed, uint32_t maxValue = 65535) {
    std::vector<T> v(samples);
    uint32_t s = seed * 2654435761u + 12345u;
    for (auto& x : v) {
        s = s * 1664525u + 1013904223u;
        x = (T)((s >> 8) % (maxValue + 1));
    }
    return v;
}

// A w x h RGB48 image of one colour.
inline std::vector<u16> Uniform(int w, int h, u16 r, u16 g, u16 b) {
    std::vector<u16> v((size_t)w * h * 3);
    for (size_t i = 0; i < v.size(); i += 3) {
        v[i] = r;
        v[i + 1] = g;
        v[i + 2] = b;
    }
    return v;
}

// The view background as an opaque ARGB32 pixel.
inline u32 ViewBackgroundARGB() { return 0xFF000000u | ((u32)MP_UI_GetBackgroundColor() & 0xFFFFFFu); }

// Runs `run` once with 1 and once with 8 threads and returns both outputs.
template <typename T>
std::pair<std::vector<T>, std::vector<T>> WithOneAndEightThreads(const std::function<std::vector<T>()>& run) {
    StartEngine(1);
    std::vector<T> one = run();
    StartEngine(8);
    std::vector<T> eight = run();
    return {one, eight};
}
