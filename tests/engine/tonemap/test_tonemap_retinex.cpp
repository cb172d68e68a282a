// Recursive Gaussian surround, the multi-scale Retinex engines and the Retinex kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "tonemap/mp_tonemap_internal.h"
#include "tonemap_fixture.h"

using namespace tmtest;

namespace {

class Retinex : public ::testing::Test {
protected:
    void SetUp() override {
        MP_Init("", 4, 1920, 1080);
        MP_UI_SetDebugOutput(0);
    }
    void TearDown() override {
        MP_UI_SetAbort(0);
        MP_UI_SetSupersampling(0);
        MP_SetProgressSink(nullptr);
        MP_KernelProgressId = -1;
        MP_KernelProgressOffset = 0.0f;
        MP_KernelProgressScale = 1.0f;
    }
};

TEST_F(Retinex, SurroundCoefficientBranches) {
    MP_Gauss3Coefficients c;
    auto qOf = [](const MP_Gauss3Coefficients& k) { return std::cbrt(k.b3 / 0.422205f); };
    MP_Gauss3Coefs(&c, 0.3f);
    EXPECT_NEAR(qOf(c), 0.1147705f, 1e-6);
    MP_Gauss3Coefs(&c, 2.5f);
    EXPECT_NEAR(qOf(c), 0.98711f * 2.5f - 0.96330f, 1e-5);
    MP_Gauss3Coefs(&c, 0.5f);
    EXPECT_NEAR(qOf(c), 3.97156 - 4.14554 * std::sqrt(1.0 - 0.26891 * 0.5), 1e-5);
    // The recursion keeps a constant: B + (b1 + b2 + b3) / b0 = 1.
    MP_Gauss3Coefs(&c, 40.0f);
    EXPECT_NEAR(c.B + (c.b1 + c.b2 + c.b3) / c.b0, 1.0f, 1e-6);
}

TEST_F(Retinex, SurroundLine) {
    MP_Gauss3Coefficients c;
    MP_Gauss3Coefs(&c, 6.0f);
    std::vector<float> w1(400), w2(400), out(300);
    // A constant line stays constant; a line of one sample returns the sample.
    std::vector<float> flat(300, 123.0f);
    MP_Gauss3Line(flat.data(), out.data(), w1.data(), w2.data(), 300, &c);
    for (float v : out) EXPECT_NEAR(v, 123.0f, 0.005f);  // float rounding of the recursion
    float one = 7.5f, o = 0;
    MP_Gauss3Line(&one, &o, w1.data(), w2.data(), 1, &c);
    EXPECT_NEAR(o, 7.5f, 1e-5);
    // An impulse spreads like a Gaussian of that sigma and keeps its mass.
    std::vector<float> imp(300, 0.0f);
    imp[150] = 1.0f;
    MP_Gauss3Line(imp.data(), out.data(), w1.data(), w2.data(), 300, &c);
    double mass = 0, var = 0;
    for (int i = 0; i < 300; ++i) mass += out[i], var += out[i] * (i - 150.0) * (i - 150.0);
    EXPECT_NEAR(mass, 1.0, 1e-3);
    EXPECT_NEAR(std::sqrt(var / mass), 6.0, 0.9);  // the recursive design runs about 10 % wide
    EXPECT_NEAR(out[140], out[160], 1e-6);
}

// The band worker runs sixteen lines side by side; each line must come out exactly as the
// single-line routine gives it, for rows and for columns, whatever the band split.
TEST_F(Retinex, SurroundBandsEqualSingleLines) {
    const int W = 37, H = 53;
    std::vector<float> in((size_t)W * H);
    for (size_t i = 0; i < in.size(); ++i) in[i] = (float)((i * 7919) % 1000);
    MP_Gauss3Coefficients c;
    MP_Gauss3Coefs(&c, 9.0f);
    std::vector<float> w1(100), w2(100);
    std::vector<float> rows((size_t)W * H), cols((size_t)W * H);
    for (int y = 0; y < H; ++y) MP_Gauss3Line(&in[(size_t)y * W], &rows[(size_t)y * W], w1.data(), w2.data(), W, &c);
    for (int x = 0; x < W; ++x) MP_Gauss3LineStrided(&in[x], &cols[x], w1.data(), w2.data(), H, W, &c);

    std::vector<float> b1(MP_Gauss3WorkBufferFloats(H)), b2(b1.size()), out((size_t)W * H);
    auto run = [&](MP_Gauss3Pass pass, u32 lines, u32 split) {
        TaskFuncParams job{};
        job.context = &pass;
        job.spare1 = (u64)(uintptr_t)b1.data();
        job.spare2 = (u64)(uintptr_t)b2.data();
        job.ystart = 0, job.yend = split;
        MP_Gauss3LinesWorker(job);
        job.ystart = split, job.yend = lines;
        MP_Gauss3LinesWorker(job);
    };
    run(MP_Gauss3Pass{in.data(), out.data(), W, 1, W, &c}, H, 21);
    EXPECT_TRUE(out == rows);
    run(MP_Gauss3Pass{in.data(), out.data(), H, W, 1, &c}, W, 5);
    EXPECT_TRUE(out == cols);
}

TEST_F(Retinex, Scales) {
    float t[5];
    MP_RetinexScales(t, 3, 100);
    EXPECT_FLOAT_EQ(t[0], 2.0f);
    EXPECT_FLOAT_EQ(t[1], 14.5f);
    EXPECT_FLOAT_EQ(t[2], 52.0f);
    MP_RetinexScales(t, 1, 250);
    EXPECT_FLOAT_EQ(t[0], 2.0f);
}

// On a flat image every surround equals the input, so each pixel's value follows from the
// restoration and the fixed window alone.
TEST_F(Retinex, EngineOnAFlatImage) {
    const int W = 30, H = 20;
    const u16 v = 20000;
    const Image img = makeFlat(W, H, v, v, v);
    Image dst(img.size(), 0);
    for (int n : {1, 3}) {
        MP_MT_CalcRetinex(img.data(), dst.data(), W, H, 3, 2.0f, n, -1, 0.0f, 1.0f);
        ASSERT_EQ(MP_GetLastRetinexResult(), MP_SUCCESS);
        const double in = v / 256.0 + 1.0;
        const double I = v + 1.0;
        const double sum = (std::log(I * 128.0) - std::log(3.0 * v + 3.0)) * (std::log(I) - std::log(in));
        const double lo = 20.0 - 6.0, range = 12.0;
        const double expected = std::clamp((sum - lo) * 65535.0 / range, 0.0, 65535.0);
        for (u16 s : dst) ASSERT_NEAR(s, expected, 2.0);
    }
}

// A black pixel has the restoration factor log 128 - log 3 in the RGB engine (I = 1) and
// log 8 + log 128 - log 3 with I raised to 8 in the luminance engine; dynamic 0 gives the window
// 20..21.
TEST_F(Retinex, BlackPixelsAndTheWindow) {
    const Image black = makeFlat(8, 8, 0, 0, 0);
    Image dst(black.size(), 7);
    MP_MT_CalcRetinex(black.data(), dst.data(), 8, 8, 3, 0.0f, 2, -1, 0.0f, 1.0f);
    // log(1) - w * sum = 0 - log(1) = 0: the value 0 maps below the window 20..21.
    for (u16 s : dst) EXPECT_EQ(s, 0);
    Params p = makeParams(0.5f, 0.5f, 0.5f);
    MP_MT_CalcLumRetinex(black.data(), dst.data(), 8, 8, 3, 0.0f, 2, -1, 0.0f, 1.0f, &p, nullptr);
    // (log 1024 - log 3) * log 8 = 12.1 also lies below 20.
    for (u16 s : dst) EXPECT_EQ(s, 0);
    MP_MT_CalcLumRetinex(black.data(), dst.data(), 8, 8, 3, -2.5f, 2, -1, 0.0f, 1.0f, &p, nullptr);
    // Window 27.5 .. 12.5 (a negative range): the value 12.1 lies beyond its far end.
    const double value = (std::log(8.0 * 128.0) - std::log(3.0)) * std::log(8.0);
    const double expected = std::clamp((value - 27.5) * (65535.0 / -15.0), 0.0, 65535.0);
    for (u16 s : dst) EXPECT_NEAR(s, expected, 2.0);
}

// With the pre-pass on and an all-zero weight image the luminance input is 1 everywhere.
TEST_F(Retinex, LuminanceWithZeroPrepassWeights) {
    MP_UI_SetSupersampling(0x2221);
    const Image img = makeFlat(10, 10, 1000, 3000, 5000);
    const std::vector<u16> weights(300, 0);
    Image dst(img.size());
    Params p = makeParams(0.5f, 0.5f, 0.5f);
    MP_MT_CalcLumRetinex(img.data(), dst.data(), 10, 10, 3, 10.0f, 1, -1, 0.0f, 1.0f, &p, weights.data());
    ASSERT_EQ(MP_GetLastRetinexResult(), MP_SUCCESS);
    const double L = std::log(9003.0);
    const u16 src[3] = {1000, 3000, 5000};
    for (int c = 0; c < 3; ++c) {
        const double v = (std::log((src[c] + 1.0) * 128.0) - L) * std::log(src[c] + 1.0);  // S = log 1 = 0
        EXPECT_NEAR(dst[c], std::clamp((v + 10.0) * 65535.0 / 60.0, 0.0, 65535.0), 2.0);
    }
}

// Slider mappings of the kernels: 0.25 runs two scales, 0.2499 one.
TEST_F(Retinex, ScaleCountSlider) {
    const Image img = makeWindowScene(80, 60);
    Image a(img.size()), b(img.size()), c(img.size());
    for (auto [p0, out] : {std::pair{0.0f, &a}, std::pair{0.2499f, &b}, std::pair{0.25f, &c}}) {
        Params p = makeParams(p0, 0.8f, 0.5f);
        ASSERT_EQ(MP_calcPixelRetinex(80, 60, const_cast<u16*>(img.data()), out->data(), 6, 6, &p), MP_SUCCESS);
    }
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(b == c);
}

// Strength 0 leaves the source; the mix worker weighs the Retinex image by strength x curve.
TEST_F(Retinex, MixByStrengthCurve) {
    const Image img = makeWindowScene(64, 48);
    for (auto kernel : {MP_calcPixelRetinex, MP_calcPixelLumRetinex}) {
        Image dst(img.size(), 1);
        Params p = makeParams(0.5f, 0.0f, 0.5f);
        ASSERT_EQ(kernel(64, 48, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_SUCCESS);
        EXPECT_TRUE(dst == img);
    }
    // Full strength with the curve at 1: the Retinex image itself.
    Image full(img.size()), retinex(img.size());
    Params p = makeParams(0.5f, 1.0f, 0.5f);
    ASSERT_EQ(MP_calcPixelRetinex(64, 48, const_cast<u16*>(img.data()), full.data(), 6, 6, &p), MP_SUCCESS);
    MP_MT_CalcRetinex(img.data(), retinex.data(), 64, 48, 3, 0.5f * 1.5f + 1.0f, 3, -1, 0.0f, 1.0f);
    for (size_t i = 0; i < img.size(); ++i) ASSERT_NEAR(full[i], retinex[i], 1) << i;
}

// Blend mode 0.9 alone does not select the blend worker; opacity 99 does and mixes 1 % of the
// source back in; where the regions' weight is 0 the source is written back.
TEST_F(Retinex, BlendWorkerChoiceAndRegions) {
    const Image img = makeWindowScene(64, 48);
    Image mix(img.size()), frac(img.size()), op99(img.size()), reg(img.size());
    Params p = makeParams(0.5f, 0.7f, 0.5f);
    Params q = p, r = p, g = p;
    ASSERT_EQ(MP_calcPixelRetinex(64, 48, const_cast<u16*>(img.data()), mix.data(), 6, 6, &p), MP_SUCCESS);
    q.p[6][0] = 0.9f;
    ASSERT_EQ(MP_calcPixelRetinex(64, 48, const_cast<u16*>(img.data()), frac.data(), 6, 6, &q), MP_SUCCESS);
    EXPECT_TRUE(mix == frac);
    r.p[6][1] = 99.0f;
    ASSERT_EQ(MP_calcPixelRetinex(64, 48, const_cast<u16*>(img.data()), op99.data(), 6, 6, &r), MP_SUCCESS);
    for (size_t i = 0; i < img.size(); ++i)
        ASSERT_NEAR(op99[i], 0.99 * mix[i] + 0.01 * img[i], 2.0) << i;
    float* s = g.p[7];
    s[0] = 2.0f, s[1] = 2.0f, s[2] = 2.0f, s[3] = 1.0f, s[4] = 0.0f, s[5] = 1.0f, s[6] = 0.5f, s[7] = 0.5f;
    ASSERT_EQ(MP_calcPixelRetinex(64, 48, const_cast<u16*>(img.data()), reg.data(), 6, 6, &g), MP_SUCCESS);
    for (size_t i = 0; i < img.size(); ++i)
        ASSERT_EQ(reg[i], (u16)(int)((float)img[i] * 1.5259022e-5f * 65535.0f)) << i;
}

std::vector<float> g_values;
void record(int, float v) { g_values.push_back(v); }

TEST_F(Retinex, ProgressAndFailures) {
    const Image img = makeWindowScene(40, 30);
    MP_SetProgressSink(record);
    MP_KernelProgressId = 2;
    MP_KernelProgressOffset = 0.1f;
    MP_KernelProgressScale = 0.8f;
    Image dst(img.size(), 4242);
    Params p = makeParams(0.25f, 0.7f, 0.5f);  // two scales
    g_values.clear();
    ASSERT_EQ(MP_calcPixelLumRetinex(40, 30, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_SUCCESS);
    const std::vector<float> lum = {0.1f + 0.28f, 0.1f + 0.56f, 0.1f + 0.56f, 0.1f + 0.64f, 0.1f + 0.72f, 0.9f};
    ASSERT_EQ(g_values.size(), lum.size());
    for (size_t i = 0; i < lum.size(); ++i) EXPECT_NEAR(g_values[i], lum[i], 1e-6);
    g_values.clear();
    ASSERT_EQ(MP_calcPixelRetinex(40, 30, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_SUCCESS);
    EXPECT_EQ(g_values.size(), 6u + 4u);  // 3 x 2 scale steps, 0.7, 0.8, 0.9 and the end
    EXPECT_NEAR(g_values.back(), 0.9f, 1e-6);

    // Null buffers of the buffered entries; no memory; abort.
    Image keep(img.size(), 4242);
    EXPECT_EQ(MP_CalcRetinexBuffered(40, 30, const_cast<u16*>(img.data()), keep.data(), 6, 6, &p, nullptr), -1);
    std::vector<u16> inter(img.size());
    EXPECT_EQ(MP_CalcLumRetinexBuffered(40, 30, const_cast<u16*>(img.data()), keep.data(), 6, 6, &p, inter.data(), nullptr), -1);
    g_values.clear();
    EXPECT_EQ(MP_calcPixelRetinex(150000, 150000, const_cast<u16*>(img.data()), keep.data(), 6, 6, &p), MP_OUTOFMEMORY);
    ASSERT_EQ(g_values.size(), 1u);
    EXPECT_NEAR(g_values[0], 0.9f, 1e-6);
    MP_SetProgressSink([](int, float v) {
        if (v > 0.3f) MP_UI_SetAbort(1);
    });
    EXPECT_EQ(MP_calcPixelRetinex(40, 30, const_cast<u16*>(img.data()), keep.data(), 6, 6, &p), MP_ABORTED);
    MP_UI_SetAbort(0);
    EXPECT_EQ(MP_calcPixelLumRetinex(40, 30, const_cast<u16*>(img.data()), keep.data(), 6, 6, &p), MP_ABORTED);
    MP_UI_SetAbort(0);
    for (u16 v : keep) ASSERT_EQ(v, 4242);
}

}  // namespace
