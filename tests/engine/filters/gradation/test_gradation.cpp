// Tone curves and per-channel tone curves.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../filter_byname.h"
#include "framework/mp_frame.h"
#include "test_threads.h"

namespace {

class Gradation : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params Tone(bool perChannel) {
    Params p = FilterParams();
    for (int s = 0; s < (perChannel ? 3 : 1); ++s) {
        DiagonalCurve(&p, s);
        p.p[s][5] = 0.55f;  // lift the middle a little
    }
    const int combo = perChannel ? 3 : 1;
    p.p[combo][0] = 0.0f;
    p.p[combo][1] = 100.0f;
    return p;
}

const struct {
    const char* name;
    FilterDriver driver;
    bool perChannel;
    bool log;
} kKernels[] = {{"MP_calcPixelGradationLagrange", MP_calcPixelGradationLagrange, false, false},
                {"MP_calcPixelLogGradationLagrange", MP_calcPixelLogGradationLagrange, false, true},
                {"MP_calcPixelColorGradation", MP_calcPixelColorGradation, true, false},
                {"MP_calcPixelLogColorGradation", MP_calcPixelLogColorGradation, true, true}};

}  // namespace

TEST_F(Gradation, DiagonalCurve) {
    const std::vector<u16> grey = Uniform(1, 2, 32768, 32768, 32768);
    std::vector<u16> img = grey;
    img[3] = img[4] = img[5] = 65535;
    for (const auto& k : kKernels) {
        if (k.log) continue;
        Params p = Tone(k.perChannel);
        for (int s = 0; s < (k.perChannel ? 3 : 1); ++s) DiagonalCurve(&p, s);
        const std::vector<u16> out = RunDriver(k.driver, 1, 2, img, p);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(out[c], 32768, 2) << k.name;
            EXPECT_NEAR(out[3 + c], 0.9906 * 65535, 30) << k.name;
        }
    }
}

TEST_F(Gradation, LogFormsLeaveTheRecordAndRepeat) {
    const int w = 11, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 14);
    for (const auto& k : kKernels) {
        if (!k.log) continue;
        Params p = Tone(k.perChannel);
        const Params before = p;
        std::vector<u16> a(src.size()), b(src.size());
        std::vector<u16> in = src;
        ASSERT_EQ(k.driver(w, h, in.data(), a.data(), 6, 6, &p), MP_SUCCESS);
        ASSERT_EQ(k.driver(w, h, in.data(), b.data(), 6, 6, &p), MP_SUCCESS);
        EXPECT_EQ(a, b) << k.name;
        EXPECT_EQ(std::memcmp(p.p, before.p, sizeof(p.p)), 0) << k.name;
        // The squared points give what the plain form gives on squared points.
        Params sq = before;
        for (int s = 0; s < 3; ++s)
            for (int j = 0; j < 12; ++j) sq.p[s][j] *= sq.p[s][j];
        const FilterDriver plain = k.perChannel ? MP_calcPixelColorGradation : MP_calcPixelGradationLagrange;
        EXPECT_EQ(RunDriver(plain, w, h, src, sq), a) << k.name;
    }
}

TEST_F(Gradation, IdenticalChannelCurvesEqualTheToneCurve) {
    const int w = 13, h = 5;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 15);
    Params p = Tone(true);
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelColorGradation, w, h, src, p),
                      RunDriver(MP_calcPixelGradationLagrange, w, h, src, Tone(false))),
              1);
    // A pixel of luminance index 0 comes out black.
    const std::vector<u16> dark = Uniform(1, 1, 0, 0, 1);
    EXPECT_EQ(RunDriver(MP_calcPixelGradationLagrange, 1, 1, dark, Tone(false)), Uniform(1, 1, 0, 0, 0));
}

TEST_F(Gradation, Contract) {
    for (const auto& k : kKernels) {
        SCOPED_TRACE(k.name);
        ExpectDriverContract(k.driver, Tone(k.perChannel));
        Params p = Tone(k.perChannel);
        p.p[k.perChannel ? 3 : 1][0] = 4.0f;
        p.p[k.perChannel ? 3 : 1][1] = 50.0f;
        CentreRegion(&p, k.perChannel ? 4 : 2);
        ExpectDriverContract(k.driver, p);
        ExpectRunsByName(k.name, k.driver, Tone(k.perChannel));
    }
    MP_UI_SetSupersampling(0x100 | 0x1000);
    ExpectDriverContract(MP_calcPixelGradationLagrange, Tone(false));
    ExpectDriverContract(MP_calcPixelLogGradationLagrange, Tone(false));
    MP_UI_SetSupersampling(0);
}

namespace {

// The per-pixel rows of the tone curves before the direct write, kept as the reference:
// gain tables filled in one piece, the gain at the lumr/lumg/lumb luminance times each sample.
std::vector<u16> GradationReference(const std::vector<u16>& src, Params p, bool perChannel, bool log) {
    const int curves = perChannel ? 3 : 1;
    if (log)
        for (int s = 0; s < curves; ++s)
            for (int j = 0; j < 12; ++j) p.p[s][j] *= p.p[s][j];
    std::vector<float> T((size_t)curves * 65536);
    for (int s = 0; s < curves; ++s) {
        const float* q = p.p[s];
        MP_FillSplineLUT(0, 65536, T.data() + s * 65536, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                         q[5], q[7], q[9], q[11]);
    }
    for (int i = 0; i < 65536; ++i) {
        if (!perChannel) {
            T[i] = i > 0 ? T[i] / ((float)i * MP_SAMPLE_SCALE) : 0.0f;
            continue;
        }
        const float q = 1.0f / ((float)i * MP_SAMPLE_SCALE);
        for (int s = 0; s < 3; ++s) T[s * 65536 + i] = i < 1 ? 0.0f : q * T[s * 65536 + i];
    }
    std::vector<u16> out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        const u16* in = &src[i];
        const float L = p.lumr * (float)in[0] + p.lumg * (float)in[1] + p.lumb * (float)in[2];
        const u16 j = (u16)(int)L;
        for (int k = 0; k < 3; ++k) {
            const float g = perChannel ? T[k * 65536 + j] : T[j];
            out[i + k] = (u16)std::min(g * (float)in[k], 65535.0f);
        }
    }
    return out;
}

}  // namespace

TEST_F(Gradation, DirectRowsEqualTheReferenceRows) {
    const int super = MP_UI_GetSupersampling();
    MP_UI_SetSupersampling(0);  // no pre-smoothing weights: the luminance of lumr, lumg, lumb
    std::vector<u16> src = NoiseImage<u16>(256 * 256 * 3, 31);
    for (u32 i = 0; i < 65536; ++i) src[i * 3] = (u16)i;  // every sample value in red
    for (int threads : TestThreadCounts({1, 8})) {
        SetThreads(threads);
        for (const auto& k : kKernels) {
            Params p = Tone(k.perChannel);
            p.p[0][7] = 0.35f;
            const std::vector<u16> want = GradationReference(src, p, k.perChannel, k.log);
            EXPECT_EQ(RunDriver(k.driver, 256, 256, src, p), want) << k.name << " " << threads;
            EXPECT_EQ(RunDriverInPlace(k.driver, 256, 256, src, p), want) << k.name << " in place";
        }
    }
    MP_UI_SetSupersampling(super);
}

TEST_F(Gradation, KeptGainTablesFollowEveryCurvePoint) {
    // The gain tables are kept between runs with the same curves. A run of another kind first
    // forces a fresh fill; after that, moving any point (or another channel's curve) must give
    // the fresh run's samples, and so must going back.
    const int w = 19, h = 7;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 61);
    Params adjust = FilterParams();
    for (int j = 0; j < 8; ++j) adjust.p[j][0] = 0.1f * (float)(j + 1);
    adjust.p[8][1] = 100.0f;
    auto fresh = [&](FilterDriver d, const Params& p) {
        RunDriver(MP_calcPixelAdjustLuminance, w, h, src, adjust);
        return RunDriver(d, w, h, src, p);
    };
    for (const auto& k : kKernels) {
        const Params base = Tone(k.perChannel);
        const std::vector<u16> baseOut = fresh(k.driver, base);
        for (int s = 0; s < (k.perChannel ? 3 : 1); ++s)
            for (int j = 0; j < 12; ++j) {
                Params moved = base;
                moved.p[s][j] += j == 10 ? -0.02f : 0.02f;  // keep the last x inside 0..1
                const std::vector<u16> expected = fresh(k.driver, moved);
                RunDriver(k.driver, w, h, src, base);
                EXPECT_EQ(RunDriver(k.driver, w, h, src, moved), expected) << k.name << " curve " << s << " entry " << j;
                EXPECT_EQ(RunDriver(k.driver, w, h, src, base), baseOut) << k.name << " curve " << s << " entry " << j;
            }
    }
    // The tonal range adjustment keys on its eight sliders.
    const std::vector<u16> adjustOut = RunDriver(MP_calcPixelAdjustLuminance, w, h, src, adjust);
    for (int j = 0; j < 8; ++j) {
        Params moved = adjust;
        moved.p[j][0] -= 0.05f;
        RunDriver(MP_calcPixelGradationLagrange, w, h, src, Tone(false));
        const std::vector<u16> expected = RunDriver(MP_calcPixelAdjustLuminance, w, h, src, moved);
        EXPECT_NE(expected, adjustOut) << "slider " << j;
        RunDriver(MP_calcPixelAdjustLuminance, w, h, src, adjust);
        EXPECT_EQ(RunDriver(MP_calcPixelAdjustLuminance, w, h, src, moved), expected) << "slider " << j;
    }
}

TEST_F(Gradation, LuminanceAtTheTableEndEqualsTheReference) {
    // Near-white pixels (red at 65535 with blue and green just below it, white among them) under
    // weights whose white luminance lies just below, exactly at and just past 65536: an index of
    // 65536 or more wraps to the table's first entries, one below it is the last entry; and a
    // negative weight, whose indices below 0 wrap to the last entries.
    const int super = MP_UI_GetSupersampling();
    MP_UI_SetSupersampling(0);
    const int w = 37, h = 9;
    std::vector<u16> src((size_t)w * h * 3);
    for (int n = 0; n < w * h; ++n) {
        src[3 * n] = (u16)(65535 - (n % 5 == 4 ? n % 11 : 0));
        src[3 * n + 1] = (u16)(65535 - n * 13 % 256);
        src[3 * n + 2] = (u16)(65535 - n * 7 % 256);
    }
    const struct {
        float lr, lg, lb;
    } kWeights[] = {{1.0f, 0.0f, 0.0f},           // white at 65535
                    {1.0f, 0.0f, 0x1p-17f},       // white at 65535.5
                    {1.0f, 0.0f, 0x1p-16f},       // white at 65536: the brightest wrap to 0
                    {1.0f, 0x1p-16f, 0x1p-16f},   // white at 65537
                    {0.5f, 0.5f, 0x1p-15f},       // white at 65537 from two halves
                    {0.5f, -1.0f, 0.0f}};         // white at -32767.5: wraps to the upper half
    for (const auto& k : kKernels)
        for (const auto& wt : kWeights) {
            Params p = Tone(k.perChannel);
            p.lumr = wt.lr, p.lumg = wt.lg, p.lumb = wt.lb;
            const std::vector<u16> want = GradationReference(src, p, k.perChannel, k.log);
            EXPECT_EQ(RunDriver(k.driver, w, h, src, p), want) << k.name << " " << wt.lr << " " << wt.lg << " " << wt.lb;
            EXPECT_EQ(RunDriverInPlace(k.driver, w, h, src, p), want) << k.name << " " << wt.lr << " " << wt.lg << " " << wt.lb << " in place";
        }
    MP_UI_SetSupersampling(super);
}
