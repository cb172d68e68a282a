// Channel gamma, sigmoid and colour balance without mixing are three 16-bit tables, one per
// channel, kept between runs with the same settings. Each run must give the samples of the
// per-pixel formula, whatever ran before it (every setting change refills the tables), at every
// vector level, on 1 and 8 threads, in place and with two buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_test_util.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "test_simd_levels.h"

namespace {

enum class ChannelKind { Gamma, Sigmoid, Balance };

struct ChannelCase {
    ChannelKind kind;
    float v[6];  // gamma and balance: three sliders; sigmoid: gamma and steepness per channel
};

Params ChannelParams(const ChannelCase& c) {
    Params p = FilterParams();
    const int combo = c.kind == ChannelKind::Sigmoid ? 6 : 3;
    for (int k = 0; k < combo; ++k) p.p[k][0] = c.v[k];
    p.p[combo][0] = 0.0f;
    p.p[combo][1] = 100.0f;
    return p;
}

FilterDriver ChannelDriver(ChannelKind k) {
    return k == ChannelKind::Gamma ? MP_calcPixelGammaColor
                                   : (k == ChannelKind::Sigmoid ? MP_calcPixelSigmoidColor : MP_calcPixelColorBalance);
}

// The unmixed output sample of channel k for the sample s, written out from the definitions.
u16 ChannelReference(const ChannelCase& c, int k, u16 s) {
    const float x = (float)s * MP_SAMPLE_SCALE;
    if (c.kind == ChannelKind::Gamma) return (u16)(powf(x, (1.0f - c.v[k]) * 1.99f + 0.005f) * 65535.0f);
    if (c.kind == ChannelKind::Balance) {
        float g0[3];
        for (int j = 0; j < 3; ++j) g0[j] = (1.0f - c.v[j]) * 1.99f + 0.005f;
        float g = g0[k] - (fabsf(1.0f - g0[(k + 1) % 3]) + fabsf(1.0f - g0[(k + 2) % 3])) * 0.5f;
        g = g < 0.0f ? 0.0f : (g > 4.0f ? 4.0f : g);
        return (u16)(i32)(powf(x, g) * 65535.0f);
    }
    const float e = 1.0f - c.v[2 * k] + 0.5f;
    const float sigma = c.v[2 * k + 1] * 3.0f + 1.0f;
    const float lo = 1.0f / (expf(sigma) + 1.0f), hi = 1.0f / (expf(-sigma) + 1.0f);
    const float u = powf(x, e);
    const float y = 1.0f / (expf(-(2.0f * u - 1.0f) * sigma) + 1.0f);
    return (u16)(MP_FrameClamp01((y - lo) / (hi - lo)) * 65535.0f);
}

std::vector<u16> ChannelReferenceImage(const ChannelCase& c, const std::vector<u16>& src) {
    std::vector<u16> out(src.size());
    for (size_t i = 0; i < src.size(); ++i) out[i] = ChannelReference(c, (int)(i % 3), src[i]);
    return out;
}

// Every level in each channel (256 x 256 pixels, the channels in different orders).
std::vector<u16> ChannelAllLevels() {
    std::vector<u16> v(65536 * 3);
    for (u32 i = 0; i < 65536; ++i) {
        v[3 * i] = (u16)i;
        v[3 * i + 1] = (u16)(65535 - i);
        v[3 * i + 2] = (u16)(i * 40503u);
    }
    return v;
}

const ChannelCase kChannelCases[] = {
    {ChannelKind::Gamma, {0.6f, 0.5f, 0.5f}},
    {ChannelKind::Gamma, {0.0f, 1.0f, 0.3f}},
    {ChannelKind::Gamma, {0.6f, 0.5f, 0.51f}},
    {ChannelKind::Sigmoid, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
    {ChannelKind::Sigmoid, {0.1f, 1.0f, 0.9f, 0.0f, 0.5f, 0.3f}},
    {ChannelKind::Sigmoid, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.6f}},
    {ChannelKind::Balance, {0.6f, 0.5f, 0.5f}},
    {ChannelKind::Balance, {1.0f, 1.0f, 1.0f}},
    {ChannelKind::Balance, {0.2f, 0.6f, 0.5f}},
    {ChannelKind::Balance, {0.2f, 0.6f, 0.51f}},
};

}  // namespace

TEST(ChannelTables, EqualTheirDefinitionAtEveryLevelAndThreadCount) {
    const std::vector<u16> all = ChannelAllLevels();
    const int w = 67, h = 13;  // odd width, several bands
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 50);
    const MP_SimdLevel saved = MP_SimdLevelLimit;
    for (int threads : {1, 8}) {
        SetThreads(threads);
        for (MP_SimdLevel level : TestSimdLevels()) {
            MP_SimdLevelLimit = level;
            for (const ChannelCase& c : kChannelCases) {
                const Params p = ChannelParams(c);
                const FilterDriver d = ChannelDriver(c.kind);
                EXPECT_EQ(RunDriver(d, 256, 256, all, p), ChannelReferenceImage(c, all))
                    << (int)c.kind << " " << c.v[0] << " threads " << threads << " level " << (int)level;
                const std::vector<u16> ref = ChannelReferenceImage(c, noise);
                EXPECT_EQ(RunDriver(d, w, h, noise, p), ref) << (int)c.kind << " " << c.v[0];
                EXPECT_EQ(RunDriverInPlace(d, w, h, noise, p), ref) << (int)c.kind << " " << c.v[0] << " in place";
            }
        }
    }
    MP_SimdLevelLimit = saved;
}

TEST(ChannelTables, EverySettingChangeRefillsTheKeptTables) {
    SetThreads(4);
    const int w = 33, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 51);
    for (ChannelKind kind : {ChannelKind::Gamma, ChannelKind::Sigmoid, ChannelKind::Balance}) {
        const int n = kind == ChannelKind::Sigmoid ? 6 : 3;
        // The base setting, then each slider moved on its own, back to the base after each.
        std::vector<ChannelCase> runs;
        const ChannelCase base{kind, {0.55f, 0.45f, 0.6f, 0.4f, 0.65f, 0.35f}};
        for (int k = 0; k < n; ++k) {
            ChannelCase moved = base;
            moved.v[k] += 0.01f;
            runs.push_back(base);
            runs.push_back(moved);
            runs.push_back(moved);
        }
        runs.push_back(base);
        for (const ChannelCase& c : runs)
            EXPECT_EQ(RunDriver(ChannelDriver(kind), w, h, src, ChannelParams(c)), ChannelReferenceImage(c, src))
                << (int)kind << " " << c.v[0] << " " << c.v[1] << " " << c.v[2] << " " << c.v[3] << " " << c.v[4]
                << " " << c.v[5];
        // An aborted run with new settings leaves no stale tables behind.
        ChannelCase other = base;
        other.v[0] = 0.1f;
        MP_UI_SetAbort(1);
        int rc = 0;
        RunDriver(ChannelDriver(kind), w, h, src, ChannelParams(other), &rc);
        MP_UI_SetAbort(0);
        EXPECT_EQ(rc, MP_ABORTED);
        EXPECT_EQ(RunDriver(ChannelDriver(kind), w, h, src, ChannelParams(other)), ChannelReferenceImage(other, src));
        EXPECT_EQ(RunDriver(ChannelDriver(kind), w, h, src, ChannelParams(base)), ChannelReferenceImage(base, src));
    }
}
