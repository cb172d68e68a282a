// Protection masks: which mask kernels a type runs with which slider values, what stays of the
// image and the mask cache, and failures that must not pass for a built mask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mp_buffers.h"
#include "core/mp_image.h"
#include "core/mp_settings.h"
#include "series/exposure_series.h"
#include "series/series_protect_mask.h"
#include "series_test_env.h"

namespace {

// One intercepted kernel call. The parameters are held by value, so each entry keeps the state at
// its own call even when a later block writes to the same slots; the tests for combined types
// compare two such snapshots. `sameBuffer` tells whether source and destination were the same
// pointer.
struct MaskCall {
    std::string kernel;
    Params params;
    bool sameBuffer;
};

// Records the kernel calls; answers `result` from call number `failAt` on (0-based, -1 never).
class MaskRecorder {
public:
    // The installed lambda captures `this`, so the recorder has to outlive every build made while
    // it is installed. It touches no pixels: under a recorder the image stays unchanged even when
    // show is on.
    MaskRecorder() {
        SeriesSetMaskKernelRunner([this](const char* kernel, int, int, u16* src, u16* dst, Params* params) {
            // The call is stored before the failure test, so the size is already the call's index
            // plus one. With `failAt` 1 the first call sees 1 > 1 and succeeds, while the second
            // sees 2 > 1 and returns `result`.
            calls.push_back({kernel, *params, src == dst});
            return (failAt >= 0 && (int)calls.size() > failAt) ? result : (int)MP_SUCCESS;
        });
    }
    // Clears the runner so no callback keeps a pointer to a dead recorder. Tests that create no
    // recorder need this too, as they build with the engine's kernels.
    ~MaskRecorder() { SeriesSetMaskKernelRunner({}); }
    std::vector<MaskCall> calls;
    int failAt = -1;
    int result = MP_SUCCESS;
};

// Width and height differ, so swapping them would show up in the cache size checks.
constexpr int kMaskW = 40, kMaskH = 30;

class ProtectMask : public ::testing::Test {
protected:
    // The mask cache and the abort flag outlive a single test. Several tests expect a null cache
    // after a build that returned early or failed, which only means something if none was left
    // from before.
    void SetUp() override {
        MP_FreeMaskCache(0);
        MP_UI_SetAbort(0);
        image = MakeScene(kMaskW, kMaskH);
    }
    void TearDown() override {
        MP_FreeMaskCache(0);
        MP_UI_SetAbort(0);
    }
    // Passes a reference size four times the image, 160 x 120 for 40 x 30, from which the tests
    // expect a preview scale of 0.25. The result is 1 for a built mask, 0 when the type asks for
    // no protection, and otherwise an error code.
    int build(int type, int show = 0, float smoothing = 0.0f) {
        return CExposureSeries::CalcProtectMask(image.data(), kMaskW, kMaskH, 4 * kMaskW, 4 * kMaskH, show, type,
                                                smoothing);
    }
    std::vector<u16> image;
};

// A slider value: parameter k, value index, expected value.
struct Slider {
    // Indices into `Params::p`: {4, 3, 0.35f} means that p[4][3] must be 0.35.
    int k, i;
    float v;
};

// Expected call of a type that runs a single kernel. The slots are first indices into `Params::p`,
// and they differ between kernels, so they are given per row.
struct SingleCase {
    int type;
    const char* kernel;
    std::vector<Slider> values;  // besides smoothing, show, blend and regions
    int smoothSlot;              // -1 when the kernel has none
    int showSlot;
    // Holds the blend range in elements 0 and 1; the regions are expected in the slot right after
    // it. For a detail row with blend slot 5, p[5] starts with 0 and 100 and p[6] is all zero.
    int blendSlot;
};

// Rows need not list all the values a type sets, only the ones to be checked. A value left out of
// a row is not compared, so a changed slider shows up here only if its slot is listed.
const std::vector<SingleCase>& singleCases() {
    static const std::vector<SingleCase> cases = {
        {1, "MP_calcPixelMaskProtectSkin", {{0, 0, 0.3f}, {2, 0, 0.0f}}, 1, 3, 4},
        {3, "MP_calcPixelMaskProtectSkin", {{0, 0, 0.95f}, {2, 0, 0.0f}}, 1, 3, 4},
        {20, "MP_calcPixelMaskProtectSkin", {{0, 0, 0.5f}, {2, 0, 1.0f}}, 1, 3, 4},
        {5, "MP_calcPixelMaskSky", {{0, 0, 0.8f}, {2, 0, 1.0f}, {4, 0, 0.0f}, {4, 1, 1.0f}}, 1, 3, 5},
        {21, "MP_calcPixelMaskSky", {{0, 0, 0.75f}, {2, 0, 0.0f}}, 1, 3, 5},
        {7, "MP_calcPixelMaskDetail", {{0, 0, 0.97f}, {2, 0, 0.5f}, {3, 0, 0.0f}}, 1, 4, 5},
        {8, "MP_calcPixelMaskDetail", {{0, 0, 0.9f}, {2, 0, 0.5f}, {3, 0, 0.0f}}, 1, 4, 5},
        {12, "MP_calcPixelMaskDetail", {{0, 0, 0.8f}, {3, 0, 1.0f}}, 1, 4, 5},
        {101, "MP_calcPixelMaskDetail", {{0, 0, 1.0f}, {3, 0, 0.0f}}, 1, 4, 5},
        {102, "MP_calcPixelMaskDetail", {{0, 0, 0.4f}, {3, 0, 0.0f}}, 1, 4, 5},
        {13, "MP_calcPixelMaskGradation",
         {{1, 0, 0.5f}, {2, 0, 0.0f}, {4, 0, 0.0f}, {4, 1, 0.0f}, {4, 3, 0.3f}, {4, 5, 0.7f}, {4, 7, 0.9f},
          {4, 8, 0.8f}, {4, 9, 1.0f}, {4, 11, 1.0f}},
         0, 3, 5},
        {14, "MP_calcPixelMaskGradation", {{4, 1, 1.0f}, {4, 3, 0.5f}, {4, 5, 0.1f}, {4, 7, 0.1f}, {4, 9, 0.5f}}, 0, 3,
         5},
        {15, "MP_calcPixelMaskGradation", {{4, 1, 1.0f}, {4, 5, 0.9f}, {4, 9, 0.3f}, {4, 11, 0.0f}}, 0, 3, 5},
        {16, "MP_calcPixelMaskGradation", {{4, 3, 0.4f}, {4, 5, 0.95f}, {4, 7, 0.95f}, {4, 11, 0.0f}}, 0, 3, 5},
        {18, "MP_calcPixelMaskGrass", {{0, 0, 0.85f}, {2, 0, 1.0f}}, 1, 3, 4},
        {22, "MP_calcPixelMaskGrass", {{0, 0, 0.7f}, {2, 0, 0.0f}}, 1, 3, 4},
        {24, "MP_calcPixelMaskSaturation", {{0, 0, 0.75f}, {2, 0, 0.5f}, {3, 0, 1.0f}}, 1, 4, 5},
        {28, "MP_calcPixelMaskSaturation", {{0, 0, 0.25f}, {3, 0, 0.0f}}, 1, 4, 5},
        {29, "MP_calcPixelMaskVignette", {{0, 0, 0.43f}, {1, 0, 1.0f}, {3, 0, 0.5f}, {3, 1, 0.5f}}, -1, 2, 4},
        {34, "MP_calcPixelMaskVignette", {{0, 0, 0.35f}, {1, 0, 0.0f}}, -1, 2, 4},
        {36, "MP_calcPixelMaskGradient", {{0, 0, 0.65f}, {1, 0, 1.0f}, {3, 0, 0.2f}, {3, 1, 0.0f}, {3, 2, 0.8f},
                                          {3, 3, 0.0f}}, -1, 2, 4},
        {40, "MP_calcPixelMaskGradient", {{0, 0, 1.0f}, {3, 0, 0.2f}, {3, 1, 1.0f}, {3, 2, 0.8f}, {3, 3, 1.0f}}, -1, 2,
         4},
        {41, "MP_calcPixelMaskGradient", {{0, 0, 0.3f}, {3, 0, 0.0f}, {3, 1, 0.2f}, {3, 2, 0.0f}, {3, 3, 0.8f}}, -1, 2,
         4},
        {45, "MP_calcPixelMaskGradient", {{0, 0, 0.65f}, {3, 0, 1.0f}, {3, 1, 0.2f}, {3, 2, 1.0f}, {3, 3, 0.8f}}, -1,
         2, 4},
        {104, "MP_CalcMaskSmoothAreasLevel", {{0, 0, 1.0f}, {2, 0, 0.5f}, {3, 0, 0.0f}, {5, 0, 0.5f}}, 1, 4, 6},
        {109, "MP_CalcMaskSuperellipseVignette",
         {{0, 0, 0.35f}, {1, 0, 1.0f}, {2, 0, 1.0f}, {4, 0, 0.5f}, {4, 1, 0.5f}, {5, 0, 0.75f}}, -1, 3, 6},
        {111, "MP_CalcMaskSuperellipseVignette", {{0, 0, 0.75f}, {5, 0, 1.0f}}, -1, 3, 6},
        {113, "MP_calcPixelMaskExpVignette", {{0, 0, 0.5f}, {1, 0, 1.0f}, {2, 0, 0.0f}, {4, 0, 0.5f}, {4, 1, 0.5f}}, -1,
         3, 5},
    };
    return cases;
}

TEST_F(ProtectMask, NoProtectionRunsNothingAndLeavesTheCache) {
    MaskRecorder recorder;
    // Covers zero, negative numbers and numbers past the last type. Show and smoothing are set on
    // purpose, to prove that neither one starts any work by itself.
    for (int type : {0, -1, -40, 115, 200, 100000}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(build(type, 1, 0.5f), 0);
        EXPECT_TRUE(recorder.calls.empty());
        EXPECT_EQ(MP_GetMaskCacheRGB48(), nullptr);  // no allocation, no copy
    }
    // A cache that is there stays as it was.
    MP_AllocMaskCache(8, 8, 1);
    // The 8 x 8 size differs from the 40 x 30 image and 1234 marks the first sample, so a
    // reallocation, a resize or a fresh image copy would each be noticed below.
    u16* cached = MP_GetMaskCacheRGB48();
    cached[0] = 1234;
    EXPECT_EQ(build(0), 0);
    EXPECT_EQ(build(115), 0);
    EXPECT_EQ(MP_GetMaskCacheRGB48(), cached);
    EXPECT_EQ(MP_GetMaskCacheRGB48()[0], 1234);
    EXPECT_EQ(MP_GetMaskCacheWidth(), 8);
}

// A new recorder per pass starts with an empty call list, so exactly one call must come from this
// build.
TEST_F(ProtectMask, OneBlockTypesRunTheirKernelWithItsValues) {
    for (const SingleCase& c : singleCases()) {
        for (int show : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " show " << show);
            MaskRecorder recorder;
            // No row lists 0.37 as a slider value, so finding it in the smoothing slot shows that
            // it came from the argument and not from a type's preset.
            ASSERT_EQ(build(c.type, show, 0.37f), 1);
            ASSERT_EQ(recorder.calls.size(), 1u);
            const MaskCall& call = recorder.calls[0];
            EXPECT_EQ(call.kernel, c.kernel);
            EXPECT_TRUE(call.sameBuffer);
            const Params& p = call.params;
            for (const Slider& s : c.values) EXPECT_FLOAT_EQ(p.p[s.k][s.i], s.v) << "P" << s.k << "[" << s.i << "]";
            // Vignette and gradient kernels have no smoothing slot; their -1 must not be used as
            // an array index.
            if (c.smoothSlot >= 0) {
                EXPECT_FLOAT_EQ(p.p[c.smoothSlot][0], 0.37f);
            }
            EXPECT_FLOAT_EQ(p.p[c.showSlot][0], show ? 1.0f : 0.0f);
            EXPECT_FLOAT_EQ(p.p[c.blendSlot][0], 0.0f);
            EXPECT_FLOAT_EQ(p.p[c.blendSlot][1], 100.0f);
            // Asserts instead of expecting, so a wrong slot stops at its first element and does
            // not report the whole array.
            for (int i = 0; i < MP_MAX_PARAMETERSETS; ++i) ASSERT_EQ(p.p[c.blendSlot + 1][i], 0.0f);  // regions
            // Header: the reference size scales, the engine's weights, exponent and loop step.
            EXPECT_FLOAT_EQ(p.previewscalingfactor, 0.25f);
            float r, g, b;
            // Weights, exponent and loop step are compared with the engine's current settings
            // rather than fixed numbers, so the test holds whatever those settings are.
            MP_UI_GetLuminanceWeights(&r, &g, &b);
            EXPECT_FLOAT_EQ(p.lumr, r);
            EXPECT_FLOAT_EQ(p.lumg, g);
            EXPECT_FLOAT_EQ(p.lumb, b);
            EXPECT_FLOAT_EQ(p.kernel_exponent, MP_UI_GetKernelExponent());
            EXPECT_EQ(p.loopstep, MP_UI_GetLoopStep());
            // The unprocessed copy is in the cache at the image's size.
            ASSERT_NE(MP_GetMaskCacheRGB48(), nullptr);
            EXPECT_EQ(MP_GetMaskCacheWidth(), kMaskW);
            EXPECT_EQ(MP_GetMaskCacheHeight(), kMaskH);
            // `image` can serve as the reference even with show on, because the recorder stands in
            // for the kernel and paints nothing.
            EXPECT_TRUE(std::equal(image.begin(), image.end(), MP_GetMaskCacheRGB48()));
        }
    }
}

// Expected calls of a type that runs two kernels in order. The show slots are kept separately
// because the kernels place that switch differently: 4 for detail, 2 for vignette and gradient, 3
// for the rest of this table.
struct PairCase {
    int type;
    const char* first;
    float firstAmount;
    int firstShowSlot;
    const char* second;
    Slider secondValue;  // the second block's distinguishing value
    int secondShowSlot;
};

// Only the second kernel may paint. If the first one did, it would alter the image that the second
// kernel reads, since the blocks work in place.
TEST_F(ProtectMask, CombinedTypesComputeTheirFirstMaskSilently) {
    const char* detail = "MP_calcPixelMaskDetail";
    const char* skin = "MP_calcPixelMaskProtectSkin";
    const char* sky = "MP_calcPixelMaskSky";
    const char* green = "MP_calcPixelMaskGrass";
    const char* vignette = "MP_calcPixelMaskVignette";
    const char* gradation = "MP_calcPixelMaskGradation";
    const char* gradient = "MP_calcPixelMaskGradient";
    const std::vector<PairCase> cases = {
        {47, detail, 0.97f, 4, skin, {0, 0, 0.3f}, 3},
        {49, detail, 0.75f, 4, skin, {0, 0, 0.95f}, 3},
        {51, detail, 0.9f, 4, green, {0, 0, 0.85f}, 3},
        {53, detail, 0.97f, 4, vignette, {1, 0, 1.0f}, 2},
        {58, detail, 0.75f, 4, vignette, {0, 0, 0.35f}, 2},
        {60, detail, 0.9f, 4, sky, {0, 0, 0.8f}, 3},
        {62, detail, 0.97f, 4, gradation, {4, 3, 0.35f}, 3},
        {64, detail, 0.75f, 4, gradation, {4, 3, 0.25f}, 3},
        {66, detail, 0.9f, 4, gradation, {4, 7, 0.7f}, 3},
        {67, detail, 0.75f, 4, gradation, {4, 5, 0.85f}, 3},
        {68, skin, 0.3f, 3, sky, {0, 0, 0.5f}, 3},
        {72, skin, 0.68f, 3, green, {2, 0, 1.0f}, 3},
        {76, skin, 0.95f, 3, vignette, {0, 0, 0.78f}, 2},
        {77, skin, 0.3f, 3, vignette, {0, 0, 0.7f}, 2},
        {81, skin, 0.68f, 3, gradation, {4, 1, 0.0f}, 3},
        {85, skin, 0.95f, 3, gradation, {4, 9, 0.25f}, 3},
        {86, sky, 0.5f, 3, green, {0, 0, 0.7f}, 3},
        {90, sky, 0.8f, 3, gradation, {4, 5, 0.7f}, 3},
        {94, sky, 1.0f, 3, gradation, {4, 7, 0.6f}, 3},
        {95, sky, 0.5f, 3, detail, {0, 0, 0.1f}, 4},
        {100, sky, 1.0f, 3, gradient, {3, 2, 0.8f}, 2},
        {106, detail, 1.0f, 4, detail, {0, 0, 0.1f}, 4},
        {108, detail, 0.75f, 4, detail, {3, 0, 1.0f}, 4},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        MaskRecorder recorder;
        // Show is requested here, so the zero expected in the first call's show slot has to be set
        // by the build itself. For type 47 that means p[4][0] is 0 in the first call and p[3][0]
        // is 1 in the second.
        ASSERT_EQ(build(c.type, 1, 0.2f), 1);
        ASSERT_EQ(recorder.calls.size(), 2u);
        EXPECT_EQ(recorder.calls[0].kernel, c.first);
        EXPECT_FLOAT_EQ(recorder.calls[0].params.p[0][0], c.firstAmount);
        EXPECT_FLOAT_EQ(recorder.calls[0].params.p[c.firstShowSlot][0], 0.0f);  // silent
        EXPECT_EQ(recorder.calls[1].kernel, c.second);
        EXPECT_FLOAT_EQ(recorder.calls[1].params.p[c.secondValue.k][c.secondValue.i], c.secondValue.v);
        EXPECT_FLOAT_EQ(recorder.calls[1].params.p[c.secondShowSlot][0], 1.0f);  // shown on request
    }
}

TEST_F(ProtectMask, EveryCombinedTypeRunsTwoKernelsAndEveryOtherOne) {
    MaskRecorder recorder;
    for (int type = 1; type <= kSeriesProtectMaskTypes; ++type) {
        // One recorder serves all types, so the list has to be emptied before each build for the
        // count to belong to that type.
        recorder.calls.clear();
        ASSERT_EQ(build(type, 1), 1) << type;
        // The types with two blocks lie in two separate ranges, 47 to 100 and 106 to 108; 101 to
        // 105 and those from 109 on run one kernel. A new type must be placed on the right side of
        // this condition.
        const bool combined = (type >= 47 && type <= 100) || (type >= 106 && type <= 108);
        EXPECT_EQ(recorder.calls.size(), combined ? 2u : 1u) << type;
    }
}

TEST_F(ProtectMask, SecondBlockOverwritesTheFirstBlocksBlendWithRegions) {
    // Type 47: the detail block leaves its blend in P5, where the skin block has its regions.
    MaskRecorder recorder;
    ASSERT_EQ(build(47), 1);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_FLOAT_EQ(recorder.calls[0].params.p[5][1], 100.0f);
    // Without the second block's own write, the 100 left by the detail block would reach the skin
    // kernel as a region value.
    EXPECT_FLOAT_EQ(recorder.calls[1].params.p[5][1], 0.0f);
    EXPECT_FLOAT_EQ(recorder.calls[1].params.p[4][1], 100.0f);
    // Values the second block does not write stay from the first (P6 regions of both are zero).
    EXPECT_FLOAT_EQ(recorder.calls[1].params.p[1][0], recorder.calls[0].params.p[1][0]);
}

// The kernel's code must come back unchanged, neither turned into 1 nor into a general error,
// whichever of the two blocks fails.
TEST_F(ProtectMask, KernelFailureIsReturnedAndNoMaskIsLeft) {
    struct FailCase {
        int type, failAt, result;
        // Kernel calls expected in total, counting the failing one.
        size_t calls;
    };
    const FailCase cases[] = {
        {8, 0, MP_OUTOFMEMORY, 1},    {47, 0, MP_ZEROPOINTER, 1},  // first block fails: no second one
        {47, 1, MP_ABORTED, 2},       {112, 0, MP_UNKNOWNKERNEL, 1},
        {100, 1, MP_OUTOFMEMORY, 2},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " failing call " << c.failAt);
        MaskRecorder recorder;
        recorder.failAt = c.failAt;
        recorder.result = c.result;
        EXPECT_EQ(build(c.type, 1), c.result);
        EXPECT_EQ(recorder.calls.size(), c.calls);
        // Both the image copy and the mask have to be gone, so a caller that looks only at the
        // cache cannot take a leftover for a result.
        EXPECT_EQ(MP_GetMaskCacheRGB48(), nullptr);
        EXPECT_EQ(MP_GetMaskCacheGrey16A(), nullptr);
    }
}

// The cache starts at 80 x 60, which has ample room for the image. Enough room is therefore not
// sufficient for reuse: the recorded dimensions must become 40 x 30.
TEST_F(ProtectMask, CacheOfAnotherSizeIsRebuiltAtTheImageSize) {
    MaskRecorder recorder;
    MP_AllocMaskCache(2 * kMaskW, 2 * kMaskH, 1);
    ASSERT_EQ(build(8), 1);
    EXPECT_EQ(MP_GetMaskCacheWidth(), kMaskW);
    EXPECT_EQ(MP_GetMaskCacheHeight(), kMaskH);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), MP_GetMaskCacheRGB48()));
}

// Type 8 is valid, so the errors can only come from the image arguments. They are reported before
// a kernel runs or a cache exists.
TEST_F(ProtectMask, BadImageArgumentsAreErrors) {
    MaskRecorder recorder;
    EXPECT_EQ(CExposureSeries::CalcProtectMask(nullptr, kMaskW, kMaskH, kMaskW, kMaskH, 0, 8, 0.0f), MP_ZEROPOINTER);
    EXPECT_EQ(CExposureSeries::CalcProtectMask(image.data(), 0, kMaskH, kMaskW, kMaskH, 0, 8, 0.0f), MP_NORESOLUTION);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(MP_GetMaskCacheRGB48(), nullptr);
}

// The engine's own mask kernels, on a small picture.
TEST_F(ProtectMask, EveryTypeBuildsAMaskWithTheEngineKernels) {
    const std::vector<u16> before = image;
    // One extra entry lets the type number be the index; entry 0 stays empty.
    std::vector<std::vector<u16>> masks(kSeriesProtectMaskTypes + 1);
    const int savedThreads = MP_UI_GetThreadCount();
    // The single-thread pass must come first, because it fills the masks that the pass with four
    // threads is compared with.
    for (int threads : {1, 4}) {
        SetThreads(threads, false);
        for (int type = 1; type <= kSeriesProtectMaskTypes; ++type) {
            SCOPED_TRACE(testing::Message() << "type " << type << " threads " << threads);
            const int rc = build(type, 0, 0.3f);
            EXPECT_EQ(rc, 1);
            // After a failure there may be no cache to read, so the remaining checks are skipped
            // and the loop goes on with the next type.
            if (rc != 1) continue;
            EXPECT_EQ(image, before);  // without show the image stays as it was
            ASSERT_NE(MP_GetMaskCacheGrey16A(), nullptr);
            EXPECT_TRUE(std::equal(before.begin(), before.end(), MP_GetMaskCacheRGB48()));
            const u16* mask = MP_GetMaskCacheGrey16A();
            // The mask has one 16-bit value per pixel. It is copied out because the next build
            // reuses or replaces the cache.
            std::vector<u16> built(mask, mask + kMaskW * kMaskH);
            if (threads == 1) masks[type] = std::move(built);
            else EXPECT_EQ(built, masks[type]);  // the same mask on one and on several threads
        }
    }
    // The thread count is a global setting, so later tests would otherwise run with four threads.
    SetThreads(savedThreads, false);
    // The level variants lift the smooth-area and vignette masks towards full selection.
    ASSERT_EQ(build(103), 1);
    // Has to be copied before type 105 is built, since that build writes its own mask into the
    // cache.
    const std::vector<u16> lifted(MP_GetMaskCacheGrey16A(), MP_GetMaskCacheGrey16A() + kMaskW * kMaskH);
    ASSERT_EQ(build(105), 1);
    const std::vector<u16> less(MP_GetMaskCacheGrey16A(), MP_GetMaskCacheGrey16A() + kMaskW * kMaskH);
    // Rules out two identical masks, which would satisfy the per-pixel comparison below without
    // any lift.
    EXPECT_NE(lifted, less);
    for (size_t i = 0; i < lifted.size(); ++i) ASSERT_GE(lifted[i], less[i]) << i;
    // Integer arithmetic gives 65535 * 3 / 4 = 49151, less one for rounding: no pixel of type 103
    // may fall below 49150, about three quarters of full selection.
    for (size_t i = 0; i < lifted.size(); ++i) ASSERT_GE(lifted[i], 65535 * 3 / 4 - 1) << i;
}

// Uses the engine's kernel, as a recorder would leave the image unpainted.
TEST_F(ProtectMask, ShowPaintsTheMaskIntoTheImage) {
    const std::vector<u16> before = image;
    ASSERT_EQ(build(8, 1, 0.0f), 1);
    EXPECT_NE(image, before);
    // The copy in the cache is the image before painting.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), MP_GetMaskCacheRGB48()));
}

TEST_F(ProtectMask, AbortIsAFailure) {
    const std::vector<u16> before = image;
    // Set before the build, so the abort is pending from the start. Show is on, yet the image must
    // come back unpainted; `TearDown` clears the flag for the tests that follow.
    MP_UI_SetAbort(1);
    EXPECT_EQ(build(8, 1), MP_ABORTED);
    EXPECT_EQ(image, before);
    EXPECT_EQ(MP_GetMaskCacheRGB48(), nullptr);
}

}  // namespace
