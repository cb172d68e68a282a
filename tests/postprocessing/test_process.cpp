// The post-processing run: stage order, copies and blends, the per-operator steps with their
// passes, rows, seeds and transfer flags, secondary runs and aborts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "pp_test_util.h"
#include "series/bitmap_conversion.h"
#include "series/exposure.h"

using namespace pptest;

namespace {

constexpr int kW = 64, kH = 48;

// Gives each test the picture in the main working buffer, together with a recorder for the kernel
// calls. Hooks, panel snapshot and debug output are global, so they are put back after each test.
// Hooks set in a test often hold references to its local variables, which no longer exist once the
// body has ended.
class PPRun : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRun();
        picture = Picture(kW, kH);
        // The first argument chooses the main or the secondary buffer, and the last two give the
        // size of the working copy. Here that size equals the picture's, so results can be
        // compared sample by sample.
        ASSERT_TRUE(PPAllocateBuffer(false, picture.data(), kW, kH, kW, kH));
    }
    void TearDown() override {
        PPResetHooks();
        PPPublishPanelSnapshot(PPPanelSnapshot());
        MP_UI_SetDebugOutput(0);
    }
    // Copies the main buffer, three values per pixel, so that a later run or allocation cannot
    // change what is being compared. It needs an allocated buffer of kW x kH, which is why the
    // test without buffers asks for the pointer itself.
    std::vector<u16> result() const {
        const u16* p = postProcessingResultBuffer();
        return std::vector<u16>(p, p + (size_t)kW * kH * 3);
    }
    bool run(CPostProcessing& pp, bool secondary = false) { return pp.Process(kW * 4, kH * 4, secondary); }
    std::vector<u16> picture;
    Recorder recorder;
};

}  // namespace

// The mask blend at mask 65535: (after 16383 + before) >> 14, one step short of `after`.
namespace {
// With after 5000 and before 4000 the sum is 81919000, and shifting it by 14 gives 4999. If both
// values are equal the result is exact. The largest sum, with 65535 for both, is 1073725440 and
// still fits into an int.
int FullMaskBlend(int after, int before) { return (after * 16383 + before) >> 14; }
}  // namespace

TEST_F(PPRun, EmptyStackIsBitIdenticalAndClearsRecalculate) {
    CPostProcessing pp;
    // The flag is set by hand so that the run has something to clear. A run that ends normally
    // must reset it even when there are no operators.
    pp.m_bRecalculate = true;
    EXPECT_TRUE(run(pp));
    EXPECT_EQ(result(), picture);
    EXPECT_FALSE(pp.m_bRecalculate);
    // Inactive operators neither run nor change anything.
    recorder.install();
    PPOperator off = Op("MP_calcPixelVibrance");
    off.bActive = false;
    // With only inactive operators the recorder must stay empty, which shows that they are passed
    // over before a kernel is called and not merely undone afterwards.
    pp.m_vOperators = {off, off};
    EXPECT_TRUE(run(pp));
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(result(), picture);
}

TEST_F(PPRun, NoBufferRunsNothing) {
    // Frees what SetUp allocated. The run must then refuse before it reaches a kernel and leave
    // m_bRecalculate set, because the work is still to be done.
    freePostProcessingBuffers();
    recorder.install();
    CPostProcessing pp;
    pp.m_vOperators = {Op("MP_calcPixelVibrance")};
    pp.m_bRecalculate = true;
    EXPECT_FALSE(run(pp));
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(pp.m_bRecalculate);
    EXPECT_EQ(postProcessingResultBuffer(), nullptr);
    // The size outlives the pixels, so a valid size does not prove that a buffer exists. Callers
    // have to check the pointer.
    EXPECT_EQ(postProcessingBufferSize(), std::make_pair(kW, kH));  // the size stays
}

TEST_F(PPRun, StackIntensity) {
    recorder.install();
    struct Case {
        float intensity;
        int change;  // what the stack's +1000 becomes
    };
    // The change is 2 x intensity x 1000, so 0.5 is neutral, 0 takes the stack away and 1.0
    // doubles it. For 0.5005 this gives 1001, which is within the tolerance of 1 used below.
    for (const Case c : {Case{0.0f, 0}, Case{0.5f, 1000}, Case{0.5005f, 1000}, Case{1.0f, 2000}, Case{0.75f, 1500}}) {
        // The run before has changed the working buffer, so every intensity starts again from the
        // untouched picture. Otherwise the changes would add up.
        ASSERT_TRUE(PPAllocateBuffer(false, picture.data(), kW, kH, kW, kH));
        PPPanelSnapshot panels;
        panels.stackIntensity = c.intensity;
        PPPublishPanelSnapshot(panels);
        CPostProcessing pp;
        pp.m_vOperators = {Op("MP_calcPixelVibrance")};
        ASSERT_TRUE(run(pp));
        const std::vector<u16> out = result();
        // A step of 37 is not a multiple of 3, so the samples move through all three colour
        // channels.
        for (size_t i = 0; i < out.size(); i += 37) {
            const int expected = std::clamp((int)picture[i] + c.change, 0, 65535);
            ASSERT_NEAR(out[i], expected, 1) << "intensity " << c.intensity << " sample " << i;
        }
    }
}

TEST_F(PPRun, SecondaryRunLeavesMainBufferAndFlags) {
    recorder.install();
    CPostProcessing pp;
    pp.m_vOperators = {Op("MP_calcPixelVibrance")};
    // The secondary buffer is half as wide and half as high as the main one. A run that took the
    // wrong buffer would show in the size as well as in the pixels.
    ASSERT_TRUE(PPAllocateBuffer(true, picture.data(), kW, kH, kW / 2, kH / 2));
    pp.m_bRecalculate = true;
    int progress = 0;
    // Both hooks belong to main runs. A secondary run must neither send progress messages nor
    // start the effects tied to a main run, and it hands -1 to the kernels as progress id.
    PPGetHooks().progressMessage = [&](int, const QString&, float) { ++progress; };
    bool mainEffects = false;
    PPGetHooks().mainRunStarted = [&] { mainEffects = true; };
    EXPECT_TRUE(pp.Process(kW, kH, true));
    EXPECT_EQ(result(), picture);
    EXPECT_TRUE(pp.m_bRecalculate);
    EXPECT_FALSE(mainEffects);
    EXPECT_EQ(progress, 0);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].progressId, -1);
    const PPResultBuffer& second = PPWorkingBuffer(true);
    EXPECT_EQ(second.width, kW / 2);
    // The first pixel of the reduced copy equals the first pixel of the picture, so one kernel
    // call must leave it 1000 higher, capped at 65535.
    EXPECT_EQ(second.pixels[0], (u16)std::min(65535, (int)picture[0] + 1000));
}

TEST_F(PPRun, PanoramaModeRestoredAndTimingLines) {
    MP_UI_SetPanoramaMode(1);
    int panoramaDuringRun = -1;
    // This hook writes no pixels. It only notes the panorama mode as a kernel would see it in the
    // middle of the run.
    PPGetHooks().runKernel = [&](const char*, int, int, const u16*, u16*, Params*, int, float, float, bool, bool) {
        panoramaDuringRun = MP_UI_GetPanoramaMode();
        return (int)MP_SUCCESS;
    };
    QStringList lines;
    PPGetHooks().log = [&](const QString& line) { lines << line; };
    MP_UI_SetDebugOutput(1);
    CPostProcessing pp;
    pp.m_vOperators = {Op("MP_calcPixelVibrance")};
    PPPanelSnapshot panels;
    // An intensity of 0.5 would be neutral. With 0.8 the blend has work to do, so its timing line
    // appears in the log.
    panels.stackIntensity = 0.8f;
    PPPublishPanelSnapshot(panels);
    ASSERT_TRUE(run(pp));
    MP_UI_SetDebugOutput(0);
    EXPECT_EQ(panoramaDuringRun, 0);  // a picture below 500 pixels runs without panorama mode
    // The run turns the mode off for itself only and has to give the caller's setting back at the
    // end.
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);
    MP_UI_SetPanoramaMode(0);
    // The line count is asserted first, because the checks below read the last two entries by
    // position.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.first(), "BEGIN");
    EXPECT_TRUE(lines.contains("Post-Processing ---------------------------------------------------"));
    EXPECT_TRUE(lines.contains("PP-Intensity Blending ---------------------------------------------"));
    for (const QString& l : lines) {
        // These timing headings are filled up with dashes to one common width of 67 characters.
        if (l.startsWith("Post-Processing") || l.startsWith("PP-Intensity Blending ")) {
            EXPECT_EQ(l.size(), 67);
        }
    }
    EXPECT_EQ(lines[lines.size() - 2], "END");
    EXPECT_TRUE(lines.last().endsWith(" ms Process()"));
    // The elapsed time takes up the first 11 characters of the line, so the unit stands at a fixed
    // column.
    EXPECT_EQ(lines.last().indexOf(" ms"), 11);
}

TEST_F(PPRun, OperatorRowsAndBWPoint) {
    recorder.install();
    CPostProcessing pp;
    PPOperator op = Op("MP_calcPixelVibrance", {0.25f, 0.75f});
    op.bReadBWPoint = true;
    op.bCalcBW = true;
    // Inserting at the front turns the order round: the slider made with k = 9 ends at index 0 and
    // the one with k = 0 at index 9. The operator's own 0.25 therefore lands at index 10, the last
    // row that still reaches the kernel, while 0.75 and the two slots after it are cut off.
    for (int k = 0; k < 10; ++k) op.params.insert(op.params.begin(), PPParameter{eSLIDER, {0.01f * k}});
    ASSERT_EQ(op.params.size(), 14u);  // only 11 reach the record
    pp.m_vOperators = {op};
    ASSERT_TRUE(run(pp));
    // bCalcBW adds a second kernel call after the operator's own, and bReadBWPoint makes the first
    // one receive a luminance range. Checking that the minimum is below the maximum shows that
    // real values were passed.
    ASSERT_EQ(recorder.kernels(), (std::vector<std::string>{"MP_calcPixelVibrance", "MP_calcPixelbwpoint"}));
    const Call& k = recorder.calls[0];
    EXPECT_FLOAT_EQ(k.row[9][0], 0.0f);
    EXPECT_FLOAT_EQ(k.row[10][0], 0.25f);
    EXPECT_LT(k.lummin, k.lummax);
    const Call& bw = recorder.calls[1];
    // Row 10 held 0.25 in the call before. If the rows were not cleared, the black and white point
    // would run with leftover slider values.
    EXPECT_FLOAT_EQ(bw.row[10][0], 0.0f);  // rows cleared for the black and white point
    EXPECT_EQ(bw.progressId, -1);
    EXPECT_TRUE(bw.inPlace);
}

TEST_F(PPRun, PreSmoothingPass) {
    recorder.install();
    CPostProcessing pp;
    PPOperator op = Op("MP_calcPixelVibrance", {0.3f});
    // With one slider, index 1 is the blend slot and index 2 the geometry slot. Both are given
    // values so that their way into the smoothing pass can be followed.
    op.params[1].pfValues[1] = 60.0f;  // opacity of the blend slot
    op.params[2].pfValues[0] = 1.0f;   // one region
    op.iprecalcSmooth = 1;
    pp.m_vOperators = {Op("MP_calcPixelVibrance"), op};
    ASSERT_TRUE(run(pp));
    // iprecalcSmooth makes the second operator run in two passes, with a local contrast step ahead
    // of its own kernel. The first operator has no such step.
    ASSERT_EQ(recorder.kernels(), (std::vector<std::string>{"MP_calcPixelVibrance", "MP_calcPixelLocalContrast",
                                                            "MP_calcPixelVibrance"}));
    // The smoothing pass uses its own fixed settings in the first rows. The operator's blend and
    // geometry slots follow in rows 3 and 4, so the smoothing is limited to the same region and
    // opacity as the operator.
    const Call& s = recorder.calls[1];
    EXPECT_FLOAT_EQ(s.row[0][0], 0.05f);
    EXPECT_FLOAT_EQ(s.row[1][0], 0.0f);
    EXPECT_FLOAT_EQ(s.row[2][8], 0.8f);
    EXPECT_FLOAT_EQ(s.row[2][9], 0.8f);
    EXPECT_FLOAT_EQ(s.row[3][1], 60.0f);
    EXPECT_FLOAT_EQ(s.row[4][0], 1.0f);
    // Two active operators take half of the progress range each. The second half is shared by two
    // passes, which start at 0.5 and 0.75 and have a length of 0.25.
    EXPECT_FLOAT_EQ(s.offset, 0.5f);
    EXPECT_FLOAT_EQ(s.scale, 0.25f);
    EXPECT_FLOAT_EQ(recorder.calls[2].offset, 0.75f);
    EXPECT_FLOAT_EQ(recorder.calls[2].scale, 0.25f);
    // The operator's own pass must see its slider again and not the smoothing settings that were
    // in the rows before.
    EXPECT_FLOAT_EQ(recorder.calls[2].row[0][0], 0.3f);
}

TEST_F(PPRun, TransferFlagsKeepDeviceStepsOnTheDevice) {
    recorder.install();
    // Vibrance may run on a device; the tone mappings and the de-noise average run on the CPU.
    ASSERT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelVibrance"), 0);
    ASSERT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelDeNoiseAverage"), 1);
    CPostProcessing pp;
    PPOperator off = Op("MP_calcPixelVibrance");
    off.bActive = false;
    // The inactive operator stands directly before the CPU step. The second vibrance call must
    // look past it to find out where the next active operator runs, and only then knows that it
    // has to read back.
    pp.m_vOperators = {Op("MP_calcPixelVibrance"), Op("MP_calcPixelVibrance"), off, Op("MP_calcPixelDeNoiseAverage"),
                       Op("MP_calcPixelVibrance")};
    ASSERT_TRUE(run(pp));
    ASSERT_EQ(recorder.calls.size(), 4u);
    struct Flags {
        bool upload, readBack;
    };
    // Device to device: no transfer; into the CPU step: read back; out of it: upload.
    const Flags expected[] = {{true, false}, {false, true}, {false, false}, {true, true}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(recorder.calls[i].upload, expected[i].upload) << i;
        EXPECT_EQ(recorder.calls[i].readBack, expected[i].readBack) << i;
        EXPECT_FLOAT_EQ(recorder.calls[i].offset, 0.25f * (float)i) << "inactive operators do not count";
    }
}

TEST_F(PPRun, ToneMappingPasses) {
    struct Case {
        int light, iterations;
        std::vector<std::string> kernels;
    };
    const std::string tm = "MP_calcPixelTMmeanlin", sharpen = "MP_calcPixelSubSharpen",
                      average = "MP_calcPixelSubDeNoiseAverage";
    // A light mode of n gives n + 1 tone mapping passes. With m iterations, m + 1 sharpen passes
    // follow, with an average between each two of them, so light 0 with 2 iterations makes 1 + 3 +
    // 2 = 6 calls.
    const Case cases[] = {
        {0, 0, {tm}},
        {2, 0, {tm, tm, tm}},
        {0, 2, {tm, sharpen, average, sharpen, average, sharpen}},
        {1, 1, {tm, tm, sharpen, average, sharpen}},
    };
    for (const Case& c : cases) {
        recorder.calls.clear();
        recorder.install();
        // Both settings live in the engine and not in the operator, so they have to be set before
        // each run.
        MP_UI_SetTonemappingMultiple(c.light);
        MP_UI_SetTM3dIterations(c.iterations);
        CPostProcessing pp;
        PPOperator op = Op(tm.c_str(), {0.4f, 0.6f, 0.2f, 0.3f, 0.7f, 0.1f, 0.1f});
        op.params.back().pfValues[0] = 3.0f;  // a region kind in the geometry slot
        pp.m_vOperators = {op};
        ASSERT_TRUE(run(pp));
        ASSERT_EQ(recorder.kernels(), c.kernels) << c.light << "/" << c.iterations;
        // The first pass takes by far the largest share of the progress. With 2 iterations u is
        // 1/25, so the tone mapping covers 20/25 or 0.8 of the range. With light 2 and no
        // iterations it covers 18/21.
        const float u = 1.0f / (float)(2 * c.iterations + 21);
        EXPECT_NEAR(recorder.calls[0].scale, (float)(20 - c.light) * u, 1e-6f);
        if (c.light == 0 && c.iterations == 0) {
            EXPECT_TRUE(recorder.calls[0].readBack);
        }
        if (c.light == 2) {
            // Intensity raised by the light mode, then moving towards 0.5, radius and detail 0.
            const float v = 0.6f, raised = std::pow(v, 2.71f) * v + (1.0f - v) * v;
            EXPECT_FLOAT_EQ(recorder.calls[0].row[1][0], raised);
            EXPECT_FLOAT_EQ(recorder.calls[1].row[1][0], raised * 0.5f + 0.25f);
            EXPECT_FLOAT_EQ(recorder.calls[2].row[1][0], (raised * 0.5f + 0.25f) * 0.5f + 0.25f);
            EXPECT_FLOAT_EQ(recorder.calls[2].row[0][0], 0.0f);
            EXPECT_FLOAT_EQ(recorder.calls[2].row[3][0], 0.0f);
            EXPECT_FLOAT_EQ(recorder.calls[2].row[4][0], 0.0f);
            // The region kind has to be present in the last pass as well, although other rows were
            // set to 0. Without it the later passes would not keep to the region.
            EXPECT_FLOAT_EQ(recorder.calls[2].row[7][0], 3.0f);
            // The passes of one operator follow each other without a transfer, so only the last of
            // them reads the image back.
            EXPECT_FALSE(recorder.calls[0].readBack);
            EXPECT_TRUE(recorder.calls[2].readBack);
        }
        if (c.iterations == 2) {
            // T = 3.4; d = max(macro, micro) = 0.7; row 2 the geometry for the sharpen passes.
            EXPECT_FLOAT_EQ(recorder.calls[1].row[0][0], 0.7f);
            EXPECT_FLOAT_EQ(recorder.calls[1].row[1][0], 1.0f / 3.4f);
            EXPECT_FLOAT_EQ(recorder.calls[3].row[1][0], 2.0f / 3.4f);
            EXPECT_FLOAT_EQ(recorder.calls[1].row[2][0], 3.0f);
            // The sharpen passes borrow row 2 for the region, so the slider value 0.2 has to be
            // put back before the average runs.
            EXPECT_FLOAT_EQ(recorder.calls[2].row[2][0], 0.2f);  // restored for the average
            EXPECT_TRUE(recorder.calls.back().readBack);
        }
    }
}

// In a main run each of these kernels is followed by a second, weaker pass, which may use a
// different kernel. A secondary run makes do with the first pass alone.
TEST_F(PPRun, DeNoisePasses) {
    struct Case {
        const char* kernel;
        bool secondary;
        std::vector<std::string> kernels;
        float firstScale;
    };
    const Case cases[] = {
        {"MP_calcPixelDeNoiseLumHD", false, {"MP_calcPixelDeNoiseLumHD", "MP_calcPixelDeNoiseLumHD"}, 0.75f},
        {"MP_calcPixelDeNoiseLumUHD", false, {"MP_calcPixelDeNoiseLumUHD", "MP_calcPixelDeNoiseLumHD"}, 0.75f},
        {"MP_calcPixelDeNoiseU2HD", false, {"MP_calcPixelDeNoiseU2HD", "MP_calcPixelDeNoiseHD"}, 0.85f},
        {"MP_calcPixelDeNoiseLumHD", true, {"MP_calcPixelDeNoiseLumHD"}, 0.0f},
    };
    for (const Case& c : cases) {
        recorder.calls.clear();
        recorder.install();
        CPostProcessing pp;
        PPOperator op = Op(c.kernel, {0.6f, 0.5f, 0.2f});
        op.params[3].pfValues[0] = 12.0f;  // a blend mode applied by the last pass only
        pp.m_vOperators = {op};
        // A secondary run works on its own buffer, which SetUp does not allocate.
        if (c.secondary) {
            ASSERT_TRUE(PPAllocateBuffer(true, picture.data(), kW, kH, kW, kH));
        }
        ASSERT_TRUE(pp.Process(kW, kH, c.secondary));
        ASSERT_EQ(recorder.kernels(), c.kernels) << c.kernel;
        if (c.secondary) continue;
        // The first pass gets three quarters or more of the operator's progress range, and the
        // rest is left to the second.
        EXPECT_FLOAT_EQ(recorder.calls[0].scale, c.firstScale) << c.kernel;
        // The blend mode is held back in the first pass, so the intermediate image is not blended
        // and the mode 12 takes effect once, at the end.
        EXPECT_FLOAT_EQ(recorder.calls[0].row[3][0], 0.0f);
        EXPECT_FLOAT_EQ(recorder.calls[1].row[3][0], 12.0f);
        // The second pass keeps a third of the strength, so 0.6 becomes about 0.2. The second
        // slider goes from 0.5 to 0.25 for the HD kernel and to 0.5 x 0.8 + 0.2 = 0.6 for the
        // others.
        EXPECT_FLOAT_EQ(recorder.calls[1].row[0][0], 0.6f * 0.33333f);
        const bool hd = std::string(c.kernel) == "MP_calcPixelDeNoiseLumHD";
        EXPECT_FLOAT_EQ(recorder.calls[1].row[1][0], hd ? 0.25f : 0.5f * 0.8f + 0.2f);
        // The HD kernels keep the image where it is between their passes; the others hand it over
        // exactly when the two kernels run on different sides.
        const bool handOver = !hd && MP_IsCpuOnlyKernel(c.kernels[0].c_str()) != MP_IsCpuOnlyKernel(c.kernels[1].c_str());
        EXPECT_EQ(recorder.calls[0].readBack, handOver) << c.kernel;
        EXPECT_EQ(recorder.calls[1].upload, handOver) << c.kernel;
        EXPECT_TRUE(recorder.calls[1].readBack) << c.kernel;
    }
}

TEST_F(PPRun, IterativeDeNoise) {
    struct Case {
        float strength, iterations;
        size_t passes;
    };
    // The third slider gives the number of passes on a scale of 200, and there is at least one:
    // 0.02 makes 4, 1.0 makes 200 and 0 still makes 1. A strength as low as 0.001 gets a single
    // pass whatever the slider says.
    for (const Case c : {Case{0.001f, 1.0f, 1}, Case{0.5f, 0.0f, 1}, Case{0.5f, 0.02f, 4}, Case{1.0f, 1.0f, 200}}) {
        recorder.calls.clear();
        recorder.install();
        CPostProcessing pp;
        PPOperator op = Op("MP_calcPixelDeNoiseLumIterHD", {c.strength, 0.8f, c.iterations, 0.0f});
        // With four sliders the blend slot is at index 4. This mode must be passed on in every
        // pass, unlike the mode in the two-pass kernels, which waits for the last one.
        op.params[4].pfValues[0] = 38.0f;  // a single-channel mode stays for every pass
        pp.m_vOperators = {op};
        ASSERT_TRUE(run(pp));
        ASSERT_EQ(recorder.calls.size(), c.passes) << c.strength << " " << c.iterations;
        for (size_t k = 0; k < c.passes; ++k) {
            // Both sliders fade from pass to pass. In the fourth pass (k = 3) a strength of 0.5 is
            // down to about 0.451 and 0.8 down to 0.1. In a run of 200 passes the halved value
            // ends up at 0 in float, and the expected value does so in the same way.
            EXPECT_FLOAT_EQ(recorder.calls[k].row[0][0], c.strength * std::pow(0.9659f, (float)k));
            EXPECT_FLOAT_EQ(recorder.calls[k].row[1][0], 0.8f * std::pow(0.5f, (float)k));
            EXPECT_FLOAT_EQ(recorder.calls[k].row[4][0], 38.0f);
            // The image goes up once and then stays where it is. Transfers in between would repeat
            // up to 200 times.
            EXPECT_EQ(recorder.calls[k].upload, k == 0);
        }
        EXPECT_TRUE(recorder.calls.back().readBack);
    }
}

TEST_F(PPRun, GrainPasses) {
    struct Case {
        int quality, colour;
        bool natural, fractal;
        std::vector<std::string> kernels;
    };
    // The quality index q gives q + 1 passes, and the colour mode picks the plain, HSV or HSL
    // kernel. Grain needs no operator: the stack is empty in all four cases, and with both kinds
    // switched off nothing runs.
    const Case cases[] = {
        {0, 0, true, false, {"MP_calcPixelAnalogGrain"}},
        {2, 1, true, false, {"MP_calcPixelAnalogHSVGrain", "MP_calcPixelAnalogHSVGrain", "MP_calcPixelAnalogHSVGrain"}},
        {1, 2, false, true, {"MP_calcPixelFractalHSLGrain", "MP_calcPixelFractalHSLGrain"}},
        {0, 0, false, false, {}},
    };
    for (const Case& c : cases) {
        recorder.calls.clear();
        recorder.install();
        PPPanelSnapshot panels;
        panels.grainQualityIndex = c.quality;
        panels.grainColorMode = c.colour;
        panels.naturalGrainOn = c.natural;
        panels.fractalGrainOn = c.fractal;
        panels.grainForm = 6;
        panels.grainTonalMask = 1;
        // The natural and the fractal grain get different values, so a run that read the settings
        // of the wrong kind would show in the rows.
        panels.naturalGrainIso = 0.9f;
        panels.fractalGrainIso = 0.6f;
        panels.naturalGrainRandom = 0.3f;
        panels.fractalGrainRandom = 0.4f;
        PPPublishPanelSnapshot(panels);
        CPostProcessing pp;
        ASSERT_TRUE(run(pp));
        ASSERT_EQ(recorder.kernels(), c.kernels);
        const float passes = (float)(c.quality + 1);
        for (size_t k = 0; k < recorder.calls.size(); ++k) {
            const Call& g = recorder.calls[k];
            EXPECT_TRUE(g.upload && g.readBack);
            // The grain takes the part of the progress from 0.25 to 0.5. With three passes the
            // second one starts at 0.25 + 0.25 / 3, about 0.333.
            EXPECT_FLOAT_EQ(g.offset, 0.25f + 0.25f * (float)k / passes);
            if (c.natural) {
                // Each pass moves the random value on by 17, so 0.3 is followed by 17.3 and 34.3.
                // With one value for all passes the same pattern would be laid over itself.
                EXPECT_FLOAT_EQ(g.row[3][0], 0.3f + 17.0f * (float)k);
                // The grain is divided among the passes, so 0.9 becomes 0.3 for each of three. The
                // opacity in row 6 falls as 100, 50 and 33.3 with the pass number.
                EXPECT_FLOAT_EQ(g.row[1][0], 0.9f / passes);
                EXPECT_FLOAT_EQ(g.row[0][0], 6.0f / 17.0f + 0.000001f);
                EXPECT_FLOAT_EQ(g.row[4][1], 0.0f);   // highlights only: no grain in the shadows
                EXPECT_FLOAT_EQ(g.row[4][11], 1.0f);
                EXPECT_FLOAT_EQ(g.row[6][1], 100.0f / (float)(k + 1));
            } else {
                // The fractal grain moves its random value on by 13 per pass and has its opacity
                // in row 4, where the natural grain keeps its tonal curve.
                EXPECT_FLOAT_EQ(g.row[1][0], 0.4f + 13.0f * (float)k);
                EXPECT_FLOAT_EQ(g.row[4][1], 100.0f / (float)(k + 1));
            }
        }
        // No grain in a secondary run.
        recorder.calls.clear();
        ASSERT_TRUE(PPAllocateBuffer(true, picture.data(), kW, kH, kW, kH));
        ASSERT_TRUE(pp.Process(kW, kH, true));
        EXPECT_TRUE(recorder.calls.empty());
    }
}

TEST_F(PPRun, ProtectionMaskKeepsGrainInsideTheMask) {
    recorder.install();
    PPPanelSnapshot panels;
    panels.naturalGrainOn = true;
    panels.naturalGrainProtect = 5;
    PPPublishPanelSnapshot(panels);
    int maskType = -1;
    // Left half protected (mask 0), right half open (mask 65535).
    PPGetHooks().calcProtectMask = [&](void*, u16* image, int w, int h, int, int, int type) {
        maskType = type;
        MP_AllocMaskCache(w, h, 1);
        MP_MT_CopyRGB48(image, MP_GetMaskCacheRGB48(), w, h);
        u16* mask = MP_GetMaskCacheGrey16A();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) mask[(size_t)y * w + x] = x < w / 2 ? 0 : 65535;
        return true;
    };
    CPostProcessing pp;
    // The source is just the address of a local variable, which is enough because the hook never
    // looks at it.
    int source = 0;
    pp.m_pSource = &source;
    ASSERT_TRUE(run(pp));
    EXPECT_EQ(maskType, 5);
    const std::vector<u16> out = result();
    // The index stands for column 32, row 1, green channel, which is the first column of the open
    // half.
    const int opened = picture[3 * (kW / 2) + kW * 3 + 1];
    // Even a fully open mask goes through the integer blend, so the open half is one step below
    // the plain +1000 when nothing is capped.
    EXPECT_EQ(out[3 * (kW / 2) + 1 * kW * 3 + 1], FullMaskBlend(std::min(65535, opened + 1000), opened));
    // Column 2 lies in the protected half and must be exactly the old value.
    EXPECT_EQ(out[3 * 2 + 20 * kW * 3], picture[3 * 2 + 20 * kW * 3]);
    EXPECT_EQ(MP_GetMaskCacheRGB48(), nullptr);  // freed after the stage
}

TEST_F(PPRun, GrainKeepsEverywhereWhenTheMaskCouldNotBeBuilt) {
    recorder.install();
    PPPanelSnapshot panels;
    panels.naturalGrainOn = true;
    panels.naturalGrainProtect = 5;
    PPPublishPanelSnapshot(panels);
    // A stale mask that would protect everything, with the report that no mask was built.
    PPGetHooks().calcProtectMask = [&](void*, u16* image, int w, int h, int, int, int) {
        MP_AllocMaskCache(w, h, 1);
        MP_MT_CopyRGB48(image, MP_GetMaskCacheRGB48(), w, h);
        // A mask of zeros would take back all of the grain if it were used, so any use of it
        // despite the report would be easy to see.
        std::fill(MP_GetMaskCacheGrey16A(), MP_GetMaskCacheGrey16A() + (size_t)w * h, (u16)0);
        return false;
    };
    CPostProcessing pp;
    int source = 0;
    pp.m_pSource = &source;
    ASSERT_TRUE(run(pp));
    const std::vector<u16> out = result();
    const size_t at = 3 * 2 + 20 * kW * 3;
    // The plain +1000 is expected without the one step that the mask blend costs, which shows that
    // the blend did not run at all.
    EXPECT_EQ(out[at], std::min(65535, picture[at] + 1000));  // the grain stays, nothing was blended back
    // The cache has to be freed on this path as well, although its mask was not used.
    EXPECT_EQ(MP_GetMaskCacheRGB48(), nullptr);
}

TEST_F(PPRun, MaskKernelLimitsLaterOperators) {
    recorder.install();
    // The recorder only collects the names here, as the hook set below takes the place of its own
    // kernel function.
    recorder.effect = 0;
    // The mask kernel marks the left half; removing the mask opens it everywhere; the other
    // operators change the picture by +1000.
    PPGetHooks().runKernel = [&](const char* kernel, int w, int h, const u16* src, u16* dst, Params*, int, float, float,
                                 bool, bool) {
        Call call{};
        call.kernel = kernel;
        recorder.calls.push_back(call);
        if (std::string(kernel) == "MP_calcPixelMaskLuminance") {
            u16* mask = MP_GetMaskCacheGrey16A();
            // The remainder of i by w is the column, so the left half of every row is set to 65535
            // and the right half to 0.
            for (int i = 0; i < w * h; ++i) mask[i] = (i % w) < w / 2 ? 65535 : 0;
            return (int)MP_SUCCESS;
        }
        if (std::string(kernel) == "MP_calcPixelMaskRemove") {
            std::fill(MP_GetMaskCacheGrey16A(), MP_GetMaskCacheGrey16A() + (size_t)w * h, (u16)65535);
            return (int)MP_SUCCESS;
        }
        for (size_t i = 0; i < (size_t)w * h * 3; ++i) dst[i] = (u16)std::min(65535, src[i] + 1000);
        return (int)MP_SUCCESS;
    };
    // The run may change the calculation mode while a mask is in use, and it has to put back the
    // value noted here.
    const int force = MP_UI_GetCalcForceMode();
    CPostProcessing pp;
    pp.m_vOperators = {Op("MP_calcPixelMaskLuminance"), Op("MP_calcPixelVibrance"), Op("MP_calcPixelMaskRemove"),
                       Op("MP_calcPixelVibrance")};
    ASSERT_TRUE(run(pp));
    EXPECT_EQ(MP_UI_GetCalcForceMode(), force);
    const std::vector<u16> out = result();
    // Both samples are green values in row 20, one in column 2 and the other in column 54, well
    // away from the mask's edge in column 32.
    const size_t inside = 3 * 2 + 20 * kW * 3 + 1, outside = 3 * (kW - 10) + 20 * kW * 3 + 1;
    // Inside the mask both vibrance steps act; outside only the one after the removal.
    const int first = FullMaskBlend(std::min(65535, picture[inside] + 1000), picture[inside]);
    EXPECT_EQ(out[inside], FullMaskBlend(std::min(65535, first + 1000), first));
    EXPECT_EQ(out[outside], FullMaskBlend(std::min(65535, picture[outside] + 1000), picture[outside]));
}

TEST_F(PPRun, AbortKeepsRecalculateAndTellsTheCaller) {
    recorder.install();
    // The abort comes up in the middle one of three operators, so the test can see that the one
    // before it ran and the one behind it did not.
    recorder.abortAt = "MP_calcPixelColorIntensity";
    CPostProcessing pp;
    pp.m_vOperators = {Op("MP_calcPixelVibrance"), Op("MP_calcPixelColorIntensity"), Op("MP_calcPixelVibrance")};
    pp.m_bRecalculate = true;
    EXPECT_FALSE(run(pp));
    EXPECT_TRUE(pp.m_bRecalculate);
    EXPECT_EQ(recorder.calls.size(), 2u);  // nothing runs after the abort
    // The abort request is used up by this run. If it stayed set, the next run would stop as well.
    EXPECT_EQ(MP_UI_GetAbort(), 0);         // cleared at the end of the main run
    EXPECT_EQ(MP_UI_GetProcessState(), 0);
}

TEST_F(PPRun, FailingAndMissingKernelsAreLoggedAndPassedOver) {
    QStringList lines;
    PPGetHooks().log = [&](const QString& line) { lines << line; };
    CPostProcessing pp;
    // A kernel the engine cannot run (every entry of the table has its driver, so the engine's
    // answer is given here), then one that fails.
    const QByteArray missing = "MP_calcPixelPosterizeNoSuchDriver";
    // The engine's own function is kept so that the new hook can pass on every other kernel to it.
    // The copy has to be taken before the hook is replaced, or the hook would call itself.
    const auto engine = PPGetHooks().runKernel;
    ASSERT_TRUE(engine);
    PPGetHooks().runKernel = [&](const char* kernel, int w, int h, const u16* src, u16* dst, Params* p, int id,
                                 float offset, float scale, bool upload, bool readBack) {
        if (missing == kernel) return (int)MP_UNKNOWNKERNEL;
        return engine(kernel, w, h, src, dst, p, id, offset, scale, upload, readBack);
    };
    pp.m_vOperators = {Op(missing.constData()), Op("MP_calcPixelVibrance")};
    // A kernel that cannot run is no reason to stop: the run still counts as done and the operator
    // behind it gets its turn. Only an abort makes the run return false.
    ASSERT_TRUE(run(pp));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.join("\n").contains(QString::fromLatin1(missing) + " is not available"));
    recorder.install();
    recorder.result = MP_OUTOFMEMORY;
    // The lines of the first run are dropped, so that the count below shows exactly one message
    // for one failing kernel.
    lines.clear();
    pp.m_vOperators = {Op("MP_calcPixelVibrance")};
    EXPECT_TRUE(run(pp));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("MP_calcPixelVibrance")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QString::number(MP_OUTOFMEMORY)));
}

TEST_F(PPRun, StagesInOrder) {
    QStringList order;
    // Makes a hook that only notes its name. The name is captured by value because the parameter
    // is gone when the hook is called, while the list is shared by reference.
    auto stage = [&](const char* name) {
        return [&order, name](CPostProcessing*, int, int, bool, u16*, int, int) { order << name; };
    };
    PPHooks& h = PPGetHooks();
    h.estimateDeNoise = [&](int, int, const u16*, int) { order << "denoise-optimiser"; return 0.1f; };
    // This one stays silent because the gamma and colour estimates belong to the same tone
    // optimiser step, which should appear once in the order.
    h.estimateGamma = [&](int, int, const u16*) { return 0.5f; };
    h.estimateColor = [&](int, int, const u16*) { order << "tone-optimiser"; return 0.5f; };
    h.filmType = stage("film");
    h.virtualDetail = stage("detail");
    h.selectivePainter = stage("painter");
    h.stencil = stage("stencil");
    h.colorModule = stage("colour-module");
    h.lut = stage("lut");
    h.colorTones = [&](CPostProcessing*, int, int, bool, u16*, int, int, int, float, float) { order << "tones"; };
    h.hslBlend = [&](int, int, float, const u16*, u16*, int) { order << "hsl"; };
    h.runKernel = [&](const char* kernel, int, int, const u16*, u16*, Params*, int, float, float, bool, bool) {
        // Other kernels may run during the stages, so only the operator's own kernel marks the
        // stack.
        if (std::string(kernel) == "MP_calcPixelVibrance") order << "stack";
        return (int)MP_SUCCESS;
    };
    MP_UI_SetSelectivePainterActive(1);
    MP_UI_SetColorModuleActive(1);
    MP_UI_SetStencilActive(1);
    PPPanelSnapshot panels;
    // With this value the film stage is expected ahead of the stack. The HSL amount, the tone
    // index and the two optimiser switches below are set so that their stages have something to
    // do.
    panels.filmTypePrePost = 0;
    panels.hslAmount = 0.5f;
    panels.colorToneIndex = 2;
    panels.optimizer.on[ePP_OPT_DENOISE] = panels.optimizer.on[ePP_OPT_COLOR] = true;
    PPPublishPanelSnapshot(panels);
    CPostProcessing pp;
    pp.m_vOperators = {Op("MP_calcPixelVibrance")};
    ASSERT_TRUE(run(pp));
    EXPECT_EQ(order.join(","), "denoise-optimiser,film,stack,hsl,tone-optimiser,tones,detail,painter,stencil,"
                               "colour-module,lut");
    // Structure detection shown: no optimiser; a secondary run keeps film, tones, stencil and LUT.
    order.clear();
    // Two things change at once: the structure display drops both optimisers, and the secondary
    // run leaves out the painter and the colour module, although both are still switched on in the
    // engine.
    pp.m_bShowStructureDetection = true;
    ASSERT_TRUE(PPAllocateBuffer(true, picture.data(), kW, kH, kW, kH));
    ASSERT_TRUE(pp.Process(kW, kH, true));
    EXPECT_EQ(order.join(","), "film,stack,hsl,tones,detail,stencil,lut");
    // These switches are global in the engine, so they are turned off again for later tests.
    MP_UI_SetSelectivePainterActive(0);
    MP_UI_SetColorModuleActive(0);
}

TEST_F(PPRun, RealKernelsOnThePicture) {
    // Local contrast and the black and white point through the real per-kernel entry: the run
    // changes the picture and gives the same result at 1 and 4 threads.
    CPostProcessing pp;
    PPOperator op = Op("MP_calcPixelLocalContrast", {0.3f, 0.8f});
    op.bCalcBW = true;
    pp.m_vOperators = {op};
    std::vector<u16> results[2];
    for (int t = 0; t < 2; ++t) {
        // The weights are set again after each start of the engine, so that the two runs differ in
        // nothing but the number of threads.
        MP_Init("", t == 0 ? 1 : 4, 1920, 1080);
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
        ASSERT_TRUE(PPAllocateBuffer(false, picture.data(), kW, kH, kW, kH));
        ASSERT_TRUE(run(pp));
        results[t] = result();
    }
    // The picture must have changed, as two runs that did nothing would also be equal. The second
    // check asks for bit-identical results, so no value may depend on how the rows are divided
    // among threads.
    EXPECT_NE(results[0], picture);
    EXPECT_EQ(results[0], results[1]);
}

TEST(PPResultCache, PixmapsAndFrameColour) {
    // This test has no fixture, so it resets the state itself here and clears hooks and snapshot
    // at the end.
    ResetRun();
    const std::vector<u16> picture = Picture(40, 30);
    ASSERT_TRUE(PPAllocateBuffer(false, picture.data(), 40, 30, 40, 30));
    // The two buffers get different sizes, so the size of a pixmap tells which of them it was made
    // from.
    ASSERT_TRUE(PPAllocateBuffer(true, picture.data(), 40, 30, 20, 15));
    const QPixmap main = postProcessingPixmap(true, false);
    EXPECT_EQ(main.size(), QSize(40, 30));
    const QPixmap second = postProcessingPixmap(false, true);
    EXPECT_EQ(second.size(), QSize(20, 15));
    EXPECT_EQ(g_uDisplayFrameColor[0], 46);
    EXPECT_EQ(g_uDisplayFrameColor[2], 46);
    // Focus peaking goes onto the displayed copy only.
    PPPanelSnapshot panels;
    panels.focusPeakingActive = true;
    PPPublishPanelSnapshot(panels);
    // The hook paints everything black. The shown pixel must then be black while the result buffer
    // still equals the picture, because the marking must never get into the saved image.
    PPGetHooks().focusPeaking = [](u16* image, int w, int h, int) {
        std::fill(image, image + (size_t)w * h * 3, (u16)0);
    };
    const QImage shown = postProcessingPixmap(false, false).toImage();
    EXPECT_EQ(qRed(shown.pixel(5, 5)), 0);
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), postProcessingResultBuffer()));
    PPResetHooks();
    PPPublishPanelSnapshot(PPPanelSnapshot());
}

namespace {
// Pixels of the histogram picture drawn in exactly one colour (the curves' outlines).
int PPCountColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) | 0xff000000u) == colour;
    return n;
}
}  // namespace

// The display pixmap of the result is its histogram: the size rule of the histogram pictures,
// one outline per chosen channel, and the saved result rather than the focus-peaking copy.
TEST(PPResultCache, DisplayPixmapIsTheHistogramOfTheResultByTheFiveFlags) {
    ResetRun();
    // Without a result there is nothing to count, and the answer is a null pixmap.
    freePostProcessingBuffers();
    EXPECT_TRUE(postProcessingDisplayPixmap(40, 30, true, true, true, true, false).isNull());
    const std::vector<u16> picture = Picture(160, 120);
    ASSERT_TRUE(PPAllocateBuffer(false, picture.data(), 160, 120, 160, 120));
    struct SizeCase {
        int w, h;
        QSize expected;
    };
    // A size of -1 means the picture's own 160 x 120. Larger requests are cut to the picture, each
    // side by itself, so 500 x 40 becomes 160 x 40 and the proportions are not kept. A width of 0
    // gives an empty pixmap.
    for (const SizeCase& c : {SizeCase{-1, -1, {160, 120}}, SizeCase{100, 100, {100, 100}},
                              SizeCase{500, 40, {160, 40}}, SizeCase{32, 28, {32, 28}}, SizeCase{0, 28, {0, 0}}})
        EXPECT_EQ(postProcessingDisplayPixmap(c.w, c.h, true, true, true, true, false).size(), c.expected)
            << c.w << " x " << c.h;
    // Luminance, red, green, blue: white, red, green and blue outlines; the cumulative flag
    // changes the curves.
    const QRgb outline[4] = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    // Each channel is switched on alone. Its outline must cover more than 20 pixels and the other
    // three colours must not occur, so mixed-up flags would be noticed.
    for (int chosen = 0; chosen < 4; ++chosen) {
        bool on[4] = {};
        on[chosen] = true;
        const QImage shown = postProcessingDisplayPixmap(150, 100, on[0], on[1], on[2], on[3], false).toImage();
        ASSERT_FALSE(shown.isNull());
        for (int k = 0; k < 4; ++k) {
            if (k == chosen)
                EXPECT_GT(PPCountColour(shown, outline[k]), 20) << chosen;
            else
                EXPECT_EQ(PPCountColour(shown, outline[k]), 0) << chosen << " " << k;
        }
    }
    // The red curve serves twice as the reference: the cumulative form must differ from it, and
    // the picture drawn with focus peaking on must equal it.
    const QImage plain = postProcessingDisplayPixmap(150, 100, false, true, false, false, false).toImage();
    EXPECT_NE(postProcessingDisplayPixmap(150, 100, false, true, false, false, true).toImage(), plain);
    // Focus peaking paints the displayed copy, not the result the histogram shows.
    PPPanelSnapshot panels;
    panels.focusPeakingActive = true;
    PPPublishPanelSnapshot(panels);
    PPGetHooks().focusPeaking = [](u16* image, int w, int h, int) {
        std::fill(image, image + (size_t)w * h * 3, (u16)0);
    };
    // A histogram of the blackened copy would look quite different, so equality proves that the
    // result buffer was counted.
    EXPECT_EQ(postProcessingDisplayPixmap(150, 100, false, true, false, false, false).toImage(), plain);
    PPResetHooks();
    PPPublishPanelSnapshot(PPPanelSnapshot());
}

TEST_F(PPRun, OpenCLStackEqualsTheCpuRun) {
    OpenCLManager* manager = OpenCLManager::instance();
    // The steps depend on each other from left to right, and the chain stops at the first one that
    // fails. The test is then skipped, since a machine without such a device is no error.
    const bool available = manager->loadLibrary() && manager->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0 &&
                           MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > 0 &&
                           manager->init(MP_CALCMODE_OPENCL_CPU) == 0;
    if (!available) GTEST_SKIP() << "no OpenCL CPU device";
    // Operators with device twins, one of them between CPU-only steps, each with its black and
    // white point: uploads and read-backs at every border.
    CPostProcessing pp;
    PPOperator a = Op("MP_calcPixelColorSpaceConversion", {0.3f, 0.6f});
    a.bCalcBW = true;
    PPOperator b = Op("MP_calcPixelLocalContrast", {0.2f, 0.8f});
    PPOperator c = Op("MP_calcPixelColorSpaceConversion", {0.7f, 0.2f});
    c.bCalcBW = true;
    pp.m_vOperators = {a, b, c};
    std::vector<u16> results[2];
    // The CPU comes first, so results[0] is the reference for the device run.
    const int modes[2] = {MP_CALCMODE_CPU, MP_CALCMODE_OPENCL_CPU};
    for (int m = 0; m < 2; ++m) {
        MP_UI_SetCalcMode(modes[m]);
        ASSERT_TRUE(PPAllocateBuffer(false, picture.data(), kW, kH, kW, kH));
        ASSERT_TRUE(run(pp));
        results[m] = result();
    }
    // The mode is global in the engine and goes back to the CPU before the checks, so a failing
    // check cannot leave the device switched on.
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    int worst = 0;
    for (size_t i = 0; i < picture.size(); ++i) worst = std::max(worst, std::abs((int)results[0][i] - (int)results[1][i]));
    // Device and CPU may round differently by one step. The check after it makes sure that the
    // operators did change the picture, because two untouched results would agree as well.
    EXPECT_LE(worst, 1);
    EXPECT_NE(results[0], picture);
}

// The preset tiles read g_pPostProcessingSource at a later timer tick: an exposure that is
// destroyed is forgotten there, another one stays recorded.
TEST(PPSourceImage, ADestroyedExposureIsForgotten) {
    auto kept = std::make_unique<CExposure>();
    auto gone = std::make_unique<CExposure>();
    CPostProcessing pp;
    pp.setSourceImage(gone.get());
    ASSERT_EQ(g_pPostProcessingSource, gone.get());
    // Destroying the recorded exposure has to clear the global pointer by itself, as nothing calls
    // setSourceImage in between.
    gone.reset();
    EXPECT_EQ(g_pPostProcessingSource, nullptr);
    pp.setSourceImage(kept.get());
    // The destructor may clear the pointer only if it refers to the object being destroyed.
    // Clearing it for every exposure would lose the source that is still in use.
    auto other = std::make_unique<CExposure>();
    other.reset();
    EXPECT_EQ(g_pPostProcessingSource, kept.get());
    // The global pointer is emptied at the end, so nothing refers to an object of this test
    // afterwards.
    pp.setSourceImage(nullptr);
}

// The luminance weights of a run: with smart colour-space adaption the engine derives them from
// the working picture; without it the options' fixed weights of the snapshot are set; options not
// yet published leave the engine's weights as they are.
TEST_F(PPRun, LuminanceWeightsFromThePictureOrTheOptions) {
    float fromPicture[3];
    // The engine is asked directly for the weights of this picture, and they serve as the expected
    // values of the first case. This has to happen before the loop sets other weights.
    ASSERT_EQ(MP_MT_CreateLuminanceRGBFromMaster(picture.data(), kW, kH, 1), MP_SUCCESS);
    MP_UI_GetLuminanceWeights(&fromPicture[0], &fromPicture[1], &fromPicture[2]);
    struct Case {
        bool sca;
        float options[3];
        float expected[3];
    };
    const Case cases[] = {
        {true, {0.2f, 0.5f, 0.3f}, {fromPicture[0], fromPicture[1], fromPicture[2]}},
        {false, {0.2f, 0.5f, 0.3f}, {0.2f, 0.5f, 0.3f}},
        {false, {-1.0f, -1.0f, -1.0f}, {0.1f, 0.7f, 0.2f}},
    };
    for (const Case& c : cases) {
        // These values are set before every run as a mark. In the third case the options are -1,
        // which stands for not published, and the mark must still be there after the run.
        MP_UI_SetLuminanceWeights(0.1f, 0.7f, 0.2f);
        PPPanelSnapshot panels;
        panels.scaChecked = c.sca;
        std::copy(c.options, c.options + 3, panels.optionWeights);
        PPPublishPanelSnapshot(panels);
        ASSERT_TRUE(PPAllocateBuffer(false, picture.data(), kW, kH, kW, kH));
        CPostProcessing pp;
        // The stack is empty here, so the weights have to be set by the run itself and not by one
        // of its operators.
        EXPECT_TRUE(run(pp));
        float w[3];
        MP_UI_GetLuminanceWeights(&w[0], &w[1], &w[2]);
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(w[k], c.expected[k]) << c.sca << " " << c.options[0] << " " << k;
    }
    // The weights stay in the engine after the test, so the usual values are put back for those
    // that follow.
    MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
}
