/*
 * Runs the luminance and mask overlay workers on tiny images and compares the pixels with integer
 * arithmetic worked out in the test. A test fills an MP_BandWorkerContext with buffers and sizes,
 * and run() passes it with the fixture's Params through MP_RunBands, after which the buffers hold
 * the result. The overlay also reads the global MP_CurveLUT, and the supersampling option decides
 * whether per-pixel weights count, so both are set before the run that depends on them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mp_engine.h"

namespace {

class BandWorkers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MP_Init("", 4, 1920, 1080); }
    void SetUp() override {
        params = std::make_unique<Params>();
        // The cleared Params hold no regions, which the overlay tests without regions rely on; the
        // three weights set next add up to 1.
        MP_ClearParams(params.get());
        params->lumr = 0.299f;
        params->lumg = 0.587f;
        params->lumb = 0.114f;
    }
    // The option is global and would otherwise reach the next test.
    void TearDown() override { MP_UI_SetSupersampling(0); }

    void run(MP_TaskFunc worker, MP_BandWorkerContext& ctx) {
        TaskFuncParams templ{};
        templ.params = params.get();
        templ.context = &ctx;
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_EQ(MP_RunBands(worker, templ, ctx.height, 1, 0, false), MP_SUCCESS);
    }

    std::unique_ptr<Params> params;
};

// The table is global and keeps its contents from test to test, so overlay tests that check tinted
// pixels fill it themselves.
void fillCurve(float value) {
    for (float& v : MP_CurveLUT) v = value;
}

}  // namespace

TEST_F(BandWorkers, LuminanceWithTheOperatorWeights) {
    const u16 px[][3] = {{65535, 65535, 65535}, {0, 0, 0}, {65535, 0, 0}, {1000, 2000, 3000}};
    const int W = 4, H = 1;
    std::vector<u16> src;
    for (const auto& p : px) src.insert(src.end(), p, p + 3);
    // Starting at 1 shows that the 0 expected for the black pixel was really written.
    std::vector<u16> lum(W * H, 1);
    MP_BandWorkerContext ctx{};
    ctx.width = W;
    ctx.height = H;
    ctx.source = src.data();
    ctx.luminance = lum.data();
    // The three integer weights add up to 16382, not 16384, so white comes out as (65535 * 16382)
    // >> 14 = 65527, a little below full scale.
    run(MP_LuminancePlaneWorker, ctx);
    // 0.299, 0.587, 0.114 become 4898, 9617, 1867.
    EXPECT_EQ(lum[0], 65527);
    EXPECT_EQ(lum[1], 0);
    EXPECT_EQ(lum[2], (65535 * 4898) >> 14);
    // The sum is 29733000, and the shift cuts it down to 1814.
    EXPECT_EQ(lum[3], (1000 * 4898 + 2000 * 9617 + 3000 * 1867) >> 14);
}

TEST_F(BandWorkers, LuminanceWithPerPixelWeights) {
    const int W = 3, H = 2;
    std::vector<u16> src = {100, 100, 100, 40000, 40000, 40000, 65535, 65535, 65535,
                            65535, 0, 0,       0,     65535, 0,    0,     0,     65535};
    std::vector<u16> weights;
    // Here the weights of a pixel add up to 32767 and the shift is 15, so grey loses a little: 100
    // becomes 99 and 65535 becomes 65533.
    for (int i = 0; i < W * H; ++i) weights.insert(weights.end(), {10922, 10922, 10923});
    weights[9] = 32767;  // pixel 3: all of red
    weights[10] = weights[11] = 0;
    std::vector<u16> lum(W * H);
    MP_BandWorkerContext ctx{};
    ctx.width = W;
    ctx.height = H;
    ctx.source = src.data();
    ctx.luminance = lum.data();
    ctx.weights = weights.data();

    MP_UI_SetSupersampling(0x2221);
    run(MP_LuminancePlaneWorker, ctx);
    EXPECT_EQ(lum[0], (32767 * 100) >> 15);
    EXPECT_EQ(lum[1], (32767 * 40000) >> 15);
    EXPECT_EQ(lum[2], (32767 * 65535) >> 15);
    EXPECT_EQ(lum[3], (32767 * 65535) >> 15);
    // Pixel 4 is pure green, so only its own green weight of 10922 counts.
    EXPECT_EQ(lum[4], (10922 * 65535) >> 15);

    // With the option off the per-pixel weights are not used.
    MP_UI_SetSupersampling(0);
    run(MP_LuminancePlaneWorker, ctx);
    EXPECT_EQ(lum[3], (65535 * 4898) >> 14);
}

TEST_F(BandWorkers, MaskOverlayWithoutRegions) {
    const int W = 5, H = 3;
    std::vector<u16> work(W * H * 3, 1234), lum(W * H, 40000), mask(W * H, 65535);
    mask[7] = 0;
    fillCurve(1.0f);
    MP_BandWorkerContext ctx{};
    ctx.width = W;
    ctx.height = H;
    // 16384 is full strength: the old pixel value drops out and the tint alone remains.
    ctx.overlayStrength = 16384;
    ctx.regionSlot = 9;
    ctx.work = work.data();
    ctx.luminance = lum.data();
    ctx.mask = mask.data();
    run(MP_MaskOverlayWorker, ctx);
    // A curve value of 1 becomes 16383, and (16383 * 65535) >> 14 is 65531. Pixel 7 has mask 0, so
    // its tint is 0 and at full strength it turns black.
    for (int i = 0; i < W * H; ++i)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(work[i * 3 + c], i == 7 ? 0 : 65531) << i;
}

TEST_F(BandWorkers, MaskOverlayTintsByStrengthAndCurve) {
    const int W = 2, H = 1;
    std::vector<u16> work = {10000, 20000, 30000, 60000, 0, 500};
    std::vector<u16> lum = {1000, 50000}, mask = {30000, 65535};
    MP_FillSplineLUT(0, MP_CURVELUT_SIZE, MP_CurveLUT, 0, 0.25f, 0.5f, 0.75f, 1, 1, 0, 0.25f, 0.5f,
                     0.75f, 1, 1);
    MP_BandWorkerContext ctx{};
    ctx.width = W;
    ctx.height = H;
    ctx.overlayStrength = 4096;
    ctx.regionSlot = 9;
    ctx.work = work.data();
    ctx.luminance = lum.data();
    ctx.mask = mask.data();
    // The worker overwrites its input, so the old values are kept for the expected mix.
    const std::vector<u16> before = work;
    run(MP_MaskOverlayWorker, ctx);
    for (int x = 0; x < W; ++x) {
        const int g = ((int)(MP_CurveLUT[lum[x]] * 16383.0f) * mask[x]) >> 14;
        for (int c = 0; c < 3; ++c) {
            // A strength of 4096 is a quarter: an old value of 10000 adds 7500 and the tint g adds
            // a quarter of itself.
            const int v = (before[x * 3 + c] * (16384 - 4096) + g * 4096) >> 14;
            // The worker's result passes through 0..1 floats and is cut, not rounded. The test
            // repeats the same steps so that the two match exactly.
            EXPECT_EQ(work[x * 3 + c], (u16)(int)(((float)v * 1.5259022e-5f) * 65535.0f)) << x << c;
        }
    }
}

TEST_F(BandWorkers, MaskOverlayInsideRegionsOnly) {
    const int W = 40, H = 20;
    float* set = params->p[9];
    set[0] = 1;  // one adding region on the left half
    set[1] = 0.2f;
    set[2] = 0.5f;
    set[3] = 0.5f;
    set[4] = 0.5f;
    set[5] = 1.0f;
    set[6] = 0.25f;
    set[7] = 0.5f;
    // Has to come after slot 9 is filled and before the worker, which then finds the regions
    // prepared for this image size.
    ASSERT_EQ(MP_PrepareGeometrySets(W, H, 9, params.get()), MP_SUCCESS);
    std::vector<u16> work(W * H * 3, 30000), lum(W * H, 30000), mask(W * H, 65535);
    work[(10 * W + 39) * 3] = 65535;  // outside: only the float round trip
    fillCurve(1.0f);
    MP_BandWorkerContext ctx{};
    ctx.width = W;
    ctx.height = H;
    ctx.overlayStrength = 16384;
    ctx.regionSlot = 9;
    ctx.work = work.data();
    ctx.luminance = lum.data();
    ctx.mask = mask.data();
    run(MP_MaskOverlayWorker, ctx);
    EXPECT_EQ(work[(10 * W + 10) * 3], 65531);  // the centre, weight 1
    // Pixel 14 lies in the region's soft edge. The two asserts below make sure of that, since a
    // weight of 0 or 1 would not test the mix.
    const float w = MP_CalcGeometryMethodOpacity(14, 10, W, H, 9, params.get());
    ASSERT_GT(w, 0.0f);
    ASSERT_LT(w, 1.0f);
    const float f = 30000 * 1.5259022e-5f;
    // The mix is done on 0..1 floats, with the full tint of 65531 weighted by w and the old value
    // by the rest.
    EXPECT_EQ(work[(10 * W + 14) * 3], (u16)(int)(((1 - w) * f + w * (65531 * 1.5259022e-5f)) * 65535.0f));
    EXPECT_EQ(work[(10 * W + 30) * 3], (u16)(int)(f * 65535.0f));
    EXPECT_EQ(work[(10 * W + 39) * 3], (u16)(int)((65535 * 1.5259022e-5f) * 65535.0f));
}

TEST_F(BandWorkers, MissingBuffersDoNothing) {
    std::vector<u16> work(12, 5), lum(4, 5);
    MP_BandWorkerContext ctx{};
    ctx.width = 2;
    ctx.height = 2;
    ctx.work = work.data();
    ctx.luminance = lum.data();
    // The buffers start at 5, so a worker that wrote anything despite the missing input would
    // show.
    run(MP_MaskOverlayWorker, ctx);  // no mask
    run(MP_LuminancePlaneWorker, ctx);  // no source
    EXPECT_EQ(work, std::vector<u16>(12, 5));
    EXPECT_EQ(lum, std::vector<u16>(4, 5));
    // The context stays null, and the calls pass if they return at all. yend = 2 gives the workers
    // a band that isn't empty.
    TaskFuncParams job{};
    job.yend = 2;
    MP_LuminancePlaneWorker(job);  // no context
    MP_MaskOverlayWorker(job);
}
