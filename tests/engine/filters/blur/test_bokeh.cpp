// Bokeh blur and light bokeh: kernel slots (empty, wrong kind, clamped type), the neutral
// settings, a light spot spreading into the kernel's shape, regions, the kernel table and the
// driver contract. The tests fill the kernel slots with kernels they make.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "core/mp_simd_level.h"
#include "filters/blur/mp_bokeh.h"

namespace {

// A disc of radius r (green and the other channels full) in a 64 x 64 RGB48 kernel.
void BokehDiscKernel(int slot, float r = 28.0f) {
    MP_LoadTexture(slot, 64, 64, 6, 0);
    u16* px = static_cast<u16*>(MP_GetTexturePixels(slot));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float dx = (float)x - 32.0f, dy = (float)y - 32.0f;
            const u16 v = dx * dx + dy * dy <= r * r ? 65535 : 0;
            for (int c = 0; c < 3; ++c) px[(y * 64 + x) * 3 + c] = v;
        }
}

class Bokeh : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine(8);
        FillSlots();
    }
    static void FillSlots() {
        for (int s : {68, 99, 660, 677}) BokehDiscKernel(s);
    }
};

Params BokehParams(float type = 0.0f, float blur = 0.5f, float glow = 0.25f) {
    Params p = FilterParams();
    p.p[0][0] = type;
    p.p[1][0] = blur;
    p.p[2][0] = 0.5f;
    p.p[3][0] = glow;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.5f;
    p.p[6][1] = 100.0f;
    return p;
}

TEST_F(Bokeh, EmptyOrWrongKernelSlotsFailAndLeaveTheDestination) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 1);
    struct Case {
        FilterDriver d;
        float type;
    } empty[] = {{MP_calcPixelBokehBlur, 0.5f}, {MP_calcPixelBokehLight, 0.5f}};
    for (const Case& k : empty) {
        int rc = 0;
        EXPECT_EQ(RunDriver(k.d, w, h, src, BokehParams(k.type), &rc, 7), std::vector<u16>(src.size(), 7));
        EXPECT_EQ(rc, -1);
    }
    // An 8-bit texture is no kernel.
    MP_LoadTexture(80, 64, 64, 3, 0);
    int rc = 0;
    RunDriver(MP_calcPixelBokehBlur, w, h, src, BokehParams(12.0f / 31.0f), &rc);
    EXPECT_EQ(rc, -1);
    // The type is kept to its range: far beyond it takes the last slot, below it the first.
    EXPECT_EQ((RunDriver(MP_calcPixelBokehBlur, w, h, src, BokehParams(7.0f), &rc), rc), MP_SUCCESS);
    EXPECT_EQ((RunDriver(MP_calcPixelBokehLight, w, h, src, BokehParams(-3.0f), &rc), rc), MP_SUCCESS);
    EXPECT_EQ((RunDriver(MP_calcPixelBokehLight, w, h, src, BokehParams(1.0f), &rc), rc), MP_SUCCESS);
}

TEST_F(Bokeh, NoBlurGivesTheReducedImageEnlargedAndNoGlowTheSource) {
    const int w = 50, h = 40;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2);
    // Bokeh blur at "Unschärfe" 0: the source reduced to 40 % and enlarged again bilinearly.
    const int sW = 20, sH = 16;
    std::vector<u16> A((size_t)sW * sH * 3);
    MP_MT_ResampleRGB48((float)sW, (float)sH, (float)sW, (float)w, (float)h, 0, 0, (float)w, (float)h, src.data(), A.data());
    const std::vector<u16> B = RoundTrip(A);
    std::vector<u16> expect(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float c[3];
            MP_SampleBilinearRGB16(c, (float)x * ((float)sW / (float)w), (float)y * (float)sH / (float)h, sW, sH, B.data());
            for (int k = 0; k < 3; ++k) expect[((size_t)y * w + x) * 3 + k] = (u16)(std::clamp(c[k], 0.0f, 1.0f) * 65535.0f);
        }
    EXPECT_EQ(RunDriver(MP_calcPixelBokehBlur, w, h, src, BokehParams(0.0f, 0.0f)), expect);
    // Light bokeh at "Leuchten" 0: the source through the float round trip.
    EXPECT_EQ(RunDriver(MP_calcPixelBokehLight, w, h, src, BokehParams(0.0f, 0.5f, 0.0f)), RoundTrip(src));
}

TEST_F(Bokeh, ALightSpotSpreadsIntoTheKernelsShape) {
    // One bright 5 x 5 spot on dark grey. Reduction 0.4, blur factor 0.4 x 2.5 = 1: kernels of 64
    // reduced pixels, a disc of radius 28 x 64 / 64 = 28 reduced pixels, 70 full-size pixels.
    const int w = 300, h = 300;
    std::vector<u16> src = Uniform(w, h, 3000, 3000, 3000);
    for (int y = 148; y < 153; ++y)
        for (int x = 148; x < 153; ++x)
            for (int c = 0; c < 3; ++c) src[((size_t)y * w + x) * 3 + c] = 65535;
    for (FilterDriver d : {MP_calcPixelBokehBlur, MP_calcPixelBokehLight}) {
        const std::vector<u16> out = RunDriver(d, w, h, src, BokehParams(0.0f, 0.5f, 0.25f));
        const auto at = [&](int x, int y) { return (int)out[((size_t)y * w + x) * 3 + 1]; };
        const auto bg = at(10, 10);
        EXPECT_GT(at(150 + 50, 150), bg + 50) << "inside the disc";
        EXPECT_GT(at(150, 150 - 50), bg + 50) << "inside the disc";
        EXPECT_LE(std::abs(at(150 + 90, 150) - bg), 2) << "beyond the disc";
        EXPECT_LE(std::abs(at(150 + 65, 150 + 65) - bg), 2) << "beyond the disc, diagonally";
    }
}

TEST_F(Bokeh, PixelGroupsGiveTheSamplesOfSinglePixels) {
    // Groups of 8 reduced pixels share their kernel rows (with AVX2 where the processor has it,
    // and without); with the vector loops off every pixel is gathered on its own.
    const int w = 160, h = 90;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 14);
    struct Case {
        float blur, glow;
        int blend;
        float opacity;
    } cases[] = {{0.5f, 0.25f, 0, 100.0f}, {0.15f, 0.625f, 0, 100.0f}, {0.3f, 0.5f, 2, 70.0f}, {0.23f, 0.4f, 0, 100.0f}};
    for (FilterDriver d : {MP_calcPixelBokehBlur, MP_calcPixelBokehLight})
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << k.blur << " " << k.glow << " " << k.blend);
            Params p = BokehParams(0.0f, k.blur, k.glow);
            p.p[6][0] = (float)k.blend;
            p.p[6][1] = k.opacity;
            const std::vector<u16> grouped = RunDriver(d, w, h, src, p);
            MP_BokehSetAVX2Groups(false);
            const std::vector<u16> baseline = RunDriver(d, w, h, src, p);
            MP_BokehSetAVX2Groups(true);
            MP_SimdLevelLimit = MP_SimdLevel::Scalar;
            const std::vector<u16> single = RunDriver(d, w, h, src, p);
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            EXPECT_EQ(grouped, single);
            EXPECT_EQ(baseline, single) << "groups without AVX2";
        }
}

TEST_F(Bokeh, RegionsLeaveUncoveredPixelsAtTheSource) {
    const int w = 60, h = 50;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 8);
    for (FilterDriver d : {MP_calcPixelBokehBlur, MP_calcPixelBokehLight}) {
        Params p = BokehParams(0.0f, 0.3f, 0.6f);
        p.geometry_needed = 1;
        CentreRegion(&p, 7);
        const std::vector<u16> out = RunDriver(d, w, h, src, p);
        const std::vector<u16> rt = RoundTrip(src);
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(out[ch], rt[ch]);
        EXPECT_NE(out, rt);
    }
}

TEST_F(Bokeh, KernelTableAndContract) {
    const Params p = BokehParams(0.0f, 0.3f, 0.5f);
    ExpectRunsByName("MP_calcPixelBokehBlur", MP_calcPixelBokehBlur, p);
    FillSlots();
    ExpectRunsByName("MP_calcPixelBokehLight", MP_calcPixelBokehLight, p);
    // The contract restarts the engine (which empties the slots): fill them after each start.
    for (FilterDriver d : {MP_calcPixelBokehBlur, MP_calcPixelBokehLight}) {
        for (int t : {1, 8}) {
            SetThreads(t);
            FillSlots();
        }
        const int w = 37, h = 150;
        const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 5);
        SetThreads(1);
        FillSlots();
        const std::vector<u16> one = RunDriver(d, w, h, src, p);
        SetThreads(8);
        FillSlots();
        EXPECT_EQ(RunDriver(d, w, h, src, p), one) << "1 thread must equal 8 threads";
        EXPECT_EQ(RunDriverInPlace(d, w, h, src, p), one) << "in place must equal two buffers";
        Params blended = p;
        blended.p[6][0] = 2.0f;
        blended.p[6][1] = 70.0f;
        SetThreads(1);
        FillSlots();
        const std::vector<u16> bone = RunDriver(d, w, h, src, blended);
        SetThreads(8);
        FillSlots();
        EXPECT_EQ(RunDriver(d, w, h, src, blended), bone);
        // Aborts, before the run and from the first progress report.
        MP_UI_SetAbort(1);
        int rc = 0;
        EXPECT_EQ(RunDriver(d, w, h, src, p, &rc, 7), std::vector<u16>(src.size(), 7));
        EXPECT_EQ(rc, MP_ABORTED);
        MP_UI_SetAbort(0);
        MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
        MP_KernelProgressId = 0;
        const std::vector<u16> ab = RunDriver(d, w, h, src, p, &rc, 7);
        MP_UI_SetAbort(0);
        MP_SetProgressSink(nullptr);
        MP_KernelProgressId = -1;
        EXPECT_EQ(rc, MP_ABORTED);
        EXPECT_EQ(ab, std::vector<u16>(src.size(), 7));
    }
}

}  // namespace
