#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "align_scene.h"
#include "mp_engine.h"

using align_test::Scene;

namespace {

class DeGhostTest : public ::testing::Test {
protected:
    void SetUp() override {
        MP_SetFixedSettings(4, 1920, 1080);
        MP_UI_SetDebugOutput(0);
        MP_UI_SetLuminanceWeights(0.3333f, 0.3334f, 0.3333f);
        MP_UI_SetPreviewScalingFactor(0.5f);
        MP_UI_SetDeGhostPanorama(0);
        MP_UI_SetDeGhostFlag(1);
        testing::internal::CaptureStdout();
        MP_UI_SetDeGhostLocalMethod(0);
        testing::internal::GetCapturedStdout();
    }
};

// ---- Brush strokes --------------------------------------------------------------------------------

TEST_F(DeGhostTest, StrokeProfileAtItsCentreAndRim) {
    std::vector<i16> map(20 * 20, 0);
    MP_PaintWeightStroke(20, 20, 0.0f, 0.0f, map.data(), 10.0f, -1.0f);
    EXPECT_EQ(map[0], -32767);
    EXPECT_EQ(map[4 * 20 + 3], -24575);
    EXPECT_EQ(map[8 * 20 + 6], 0);
    EXPECT_EQ(map[10 * 20 + 10], 0);  // outside the disc

    MP_PaintWeightStroke(20, 20, 0.0f, 0.0f, map.data(), 10.0f, -1.0f);
    EXPECT_EQ(map[0], -32767);  // clamped, not -65534
}

TEST_F(DeGhostTest, StrokeStrengthAndSize) {
    struct Case {
        float size, strength;
        int centre;
    };
    const Case cases[] = {
        {10.0f, 2.5f, 32767},                               // strength clamped to 1
        {10.0f, 0.0f, 0},                                   // nothing changes
        {10.9f, 1.0f, (int)(100.0f * (1.0f / (10.9f * 10.9f) * 32767.0f))},  // about 84 %
        {0.9f, 1.0f, 0},                                    // below one pixel: r = 0
    };
    for (const Case& c : cases) {
        std::vector<i16> map(40 * 40, 0);
        MP_PaintWeightStroke(40, 40, 20.0f, 20.0f, map.data(), c.size, c.strength);
        EXPECT_NEAR(map[20 * 40 + 20], c.centre, 1) << c.size << " " << c.strength;
    }
}

TEST_F(DeGhostTest, StrokeCentredOutsideTheMapPaintsTheInsidePart) {
    std::vector<i16> map(10 * 10, 0);
    MP_PaintWeightStroke(10, 10, -3.0f, 5.0f, map.data(), 6.0f, -1.0f);
    EXPECT_LT(map[5 * 10 + 0], 0);
    EXPECT_LT(map[5 * 10 + 2], 0);
    EXPECT_EQ(map[5 * 10 + 3], 0);
    std::vector<i16> untouched(10 * 10, 0);
    MP_PaintWeightStroke(10, 10, -30.0f, 5.0f, untouched.data(), 6.0f, -1.0f);
    MP_PaintWeightStroke(10, 10, 5.0f, 5.0f, nullptr, 6.0f, -1.0f);
    MP_PaintWeightStroke(10, 10, NAN, 1e30f, untouched.data(), 1e30f, -1.0f);
    for (i16 v : untouched) EXPECT_EQ(v, 0);
}

TEST_F(DeGhostTest, MapReductionAveragesBoxes) {
    // 6 x 4 source of value x + 10 y, halved: each destination pixel averages the 3 x 3 box
    // around every second source pixel, clipped at the edges.
    std::vector<i16> src(6 * 4), dst(3 * 2, 99);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) src[y * 6 + x] = (i16)(x + 10 * y);
    MP_ResampleExposureMaps(3, 2, 3, 6, 4, 0, 0, 6, 4, src.data(), dst.data());
    EXPECT_EQ(dst[0], (i16)((0 + 1 + 10 + 11) / 4.0f));    // box x 0..1, y 0..1
    EXPECT_EQ(dst[1], (i16)((1 + 2 + 3 + 11 + 12 + 13) / 6.0f));
    EXPECT_EQ(dst[4], (i16)((21 + 22 + 23 + 31 + 32 + 33 + 11 + 12 + 13) / 9.0f));
    MP_ResampleExposureMaps(0, 2, 3, 6, 4, 0, 0, 6, 4, src.data(), dst.data());  // nothing
    EXPECT_EQ(dst[4], (i16)((21 + 22 + 23 + 31 + 32 + 33 + 11 + 12 + 13) / 9.0f));
}

// ---- Gradient weight ----------------------------------------------------------------------------

TEST_F(DeGhostTest, GradientCurves) {
    EXPECT_NEAR(MP_DeGhostGradientExponent(0.0f), 4.0513f, 1e-3f);
    EXPECT_NEAR(MP_DeGhostGradientExponent(0.5f), 1.5367f, 1e-3f);
    EXPECT_NEAR(MP_DeGhostGradientExponent(1.0f), 0.3088f, 1e-3f);
    EXPECT_NEAR(MP_DeGhostGradientFloor(0.5f), std::pow(0.5f, 1.9f), 1e-6f);
    EXPECT_EQ(MP_CalcDeGhostGradientWeight(0, 2.0f, 0.3f, 5, 5, 100, 100), 1.0f);
    // Top gradient: 1 at the top row, the floor at the bottom.
    EXPECT_FLOAT_EQ(MP_CalcDeGhostGradientWeight(0x01, 1.0f, 0.2f, 50, 0, 100, 100), 1.0f);
    EXPECT_FLOAT_EQ(MP_CalcDeGhostGradientWeight(0x01, 1.0f, 0.2f, 50, 100, 100, 100), 0.2f);
    EXPECT_FLOAT_EQ(MP_CalcDeGhostGradientWeight(0x01, 1.0f, 0.2f, 50, 500, 100, 100), 0.2f);  // clamped
    // Centre and corners.
    EXPECT_FLOAT_EQ(MP_CalcDeGhostGradientWeight(0x10, 1.0f, 0.0f, 50, 50, 100, 100), 1.0f);
    EXPECT_FLOAT_EQ(MP_CalcDeGhostGradientWeight(0x20, 1.0f, 0.0f, 0, 0, 100, 100), 1.0f);
    // Several bits take the strongest.
    EXPECT_FLOAT_EQ(MP_CalcDeGhostGradientWeight(0x01 | 0x02, 1.0f, 0.0f, 50, 25, 100, 100), 0.75f);
}

// ---- Bitmaps and ghost detection ---------------------------------------------------------------------

constexpr int PW = 240, PH = 180;  // preview size; the full size is twice that (F = 0.5)

// The scene with a bright disc of radius 14 at (cx, cy), as an exposure of the given gain.
std::vector<u16> withObject(const Scene& scene, float cx, float cy, float gain) {
    std::vector<u16> img = scene.master(gain);
    for (int y = 0; y < PH; ++y)
        for (int x = 0; x < PW; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 14.0f * 14.0f)
                for (int k = 0; k < 3; ++k) img[((size_t)y * PW + x) * 3 + k] = (u16)(60000 * gain);
    return img;
}

struct GhostRun {
    int result;
    std::vector<i16> preview, full;
};

GhostRun runDeGhost(const std::vector<u16>& master, const std::vector<u16>& exposure, float strength = 1.0f) {
    std::vector<u8> ref((size_t)PW * PH);
    if (MP_UI_GetDeGhostFlag() == 1)
        MP_CalcReferenceMTBEx(master.data(), ref.data(), PW, PH, nullptr, nullptr);
    else
        MP_CalcReferenceMTB(master.data(), ref.data(), PW, PH, nullptr, nullptr);
    GhostRun run{0, std::vector<i16>((size_t)PW * PH, 0), std::vector<i16>((size_t)4 * PW * PH, 0)};
    MP_UI_SetDebugOutput(1);  // the search reports its minimum error as a diagnostic line
    testing::internal::CaptureStdout();
    run.result = MP_CalcDeGhostMap(PW, PH, 2 * PW, 2 * PH, exposure.data(), ref.data(), run.preview.data(),
                                   run.full.data(), strength, 0.5f, 0.5f, 0);
    const std::string log = testing::internal::GetCapturedStdout();
    MP_UI_SetDebugOutput(0);
    EXPECT_NE(log.find("DeGhost MinError: "), std::string::npos);
    return run;
}

TEST_F(DeGhostTest, MovingObjectIsMarkedAndTheStaticSceneIsNot) {
    Scene scene(PW, PH);
    for (int flag : {1, 0}) {
        MP_UI_SetDeGhostFlag(flag);
        const std::vector<u16> master = withObject(scene, 60, 60, 1.0f);
        // A darker exposure in which the object has moved to (170, 120).
        const GhostRun moved = runDeGhost(master, withObject(scene, 170, 120, 0.6f));
        ASSERT_EQ(moved.result, 1) << flag;
        // Both places of the object are marked, in the preview and the full-size map.
        EXPECT_LT(moved.preview[120 * PW + 170], -2000) << flag;
        EXPECT_LT(moved.preview[60 * PW + 60], -2000) << flag;
        EXPECT_LT(moved.full[(240) * 2 * PW + 340], -2000) << flag;
        EXPECT_LT(moved.full[(120) * 2 * PW + 120], -2000) << flag;
        // Far from both, nothing.
        EXPECT_EQ(moved.preview[160 * PW + 20], 0) << flag;
        EXPECT_EQ(moved.full[(320) * 2 * PW + 40], 0) << flag;
        for (i16 v : moved.preview) ASSERT_LE(v, 0);

        // The same scene, only darker: nothing moved, nothing marked.
        const GhostRun still = runDeGhost(master, withObject(scene, 60, 60, 0.6f));
        EXPECT_EQ(still.result, 0) << flag;
        for (i16 v : still.preview) ASSERT_EQ(v, 0);
        for (i16 v : still.full) ASSERT_EQ(v, 0);
    }
}

TEST_F(DeGhostTest, StrengthZeroFindsButDoesNotPaint) {
    Scene scene(PW, PH);
    const std::vector<u16> master = withObject(scene, 60, 60, 1.0f);
    const GhostRun run = runDeGhost(master, withObject(scene, 170, 120, 1.0f), 0.0f);
    EXPECT_EQ(run.result, 1);
    for (i16 v : run.preview) ASSERT_EQ(v, 0);
}

TEST_F(DeGhostTest, UnusableExposuresAndMethods) {
    Scene scene(PW, PH);
    const std::vector<u16> master = scene.master();
    // A nearly black exposure with the global bitmap: its quantiles lie below 0.02.
    MP_UI_SetDeGhostFlag(0);
    const GhostRun black = runDeGhost(master, std::vector<u16>((size_t)PW * PH * 3, 0));
    EXPECT_EQ(black.result, 0);
    for (i16 v : black.preview) ASSERT_EQ(v, 0);
    // An unknown local method paints nothing.
    MP_UI_SetDeGhostFlag(1);
    testing::internal::CaptureStdout();
    MP_UI_SetDeGhostLocalMethod(7);
    testing::internal::GetCapturedStdout();
    const GhostRun unknown = runDeGhost(master, withObject(scene, 100, 100, 1.0f));
    EXPECT_EQ(unknown.result, 0);
    for (i16 v : unknown.preview) ASSERT_EQ(v, 0);
}

TEST_F(DeGhostTest, LocalMethodsClassifyAgainstTheNeighbourhood) {
    // A mid-grey field with a dark line at x = 10 and a bright line at x = 30: the lines stand
    // out of their windows (0 and 1), the flat field lies between the quantiles (2).
    const int w = 40, h = 12;
    std::vector<u16> img((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                img[((size_t)y * w + x) * 3 + k] = x == 10 ? 8000 : (x == 30 ? 56000 : 30000);
    for (int method = 0; method <= 3; ++method) {
        testing::internal::CaptureStdout();
        MP_UI_SetDeGhostLocalMethod(method);
        testing::internal::GetCapturedStdout();
        std::vector<u8> bmp((size_t)w * h, 9);
        float q45 = 0, q55 = 0;
        MP_CalcReferenceMTBEx(img.data(), bmp.data(), w, h, &q45, &q55);
        EXPECT_FLOAT_EQ(q45, 0.45f);
        EXPECT_FLOAT_EQ(q55, 0.55f);
        EXPECT_EQ(bmp[5 * w + 2], 2) << method;
        EXPECT_EQ(bmp[5 * w + 20], 2) << method;
        if (method == 3) continue;  // grey pixels have no colour: the measure is flat everywhere
        EXPECT_EQ(bmp[5 * w + 10], 0) << method;
        EXPECT_EQ(bmp[5 * w + 30], 1) << method;
        EXPECT_EQ(bmp[0 * w + 10], 0) << method;  // clipped window at the top edge
    }
}

TEST_F(DeGhostTest, GlobalBitmapCutsAtTheQuantiles) {
    // A ramp of 100 grey values: 45 % below the lower cut, 45 % above the upper.
    std::vector<u16> ramp(100 * 3);
    for (int i = 0; i < 100; ++i) ramp[i * 3] = ramp[i * 3 + 1] = ramp[i * 3 + 2] = (u16)(i * 650);
    std::vector<u8> bmp(100);
    float q45 = -1, q55 = -1;
    MP_CalcReferenceMTB(ramp.data(), bmp.data(), 100, 1, &q45, &q55);
    int counts[3] = {};
    for (u8 v : bmp) ++counts[v];
    EXPECT_NEAR(counts[0], 45, 1);
    EXPECT_NEAR(counts[1], 45, 1);
    EXPECT_LT(q45, q55);
}

}  // namespace
