// The fixed finishing steps of the run: which kernels run with which sliders (recorded), each
// step against the engine kernel run by hand with the record built from the rules, the neutral
// cases that change nothing, and 1 thread against 4.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "mp_engine.h"
#include "pp_test_util.h"
#include "postprocessing/panels/pp_colortones_panel.h"
#include "postprocessing/pp_finish_steps.h"

namespace {

using pptest::Picture;

// The working size of the test picture. It is small enough to run real kernels quickly, and the
// full sizes passed to the steps are whole multiples of it, so the preview scaling comes out as 1,
// 1/2, 1/3 or 1/4.
constexpr int kFsW = 64, kFsH = 48;

// A film-type row with every field neutral (grain size 0.4, colourise colour 0.2/0.4/0.6).
PPFilmTypeRecord FsNeutralRow() {
    PPFilmTypeRecord r;
    float* v = r.value;
    // Neutral is not the same number for each field: the temperature in field 5 rests at 0.36, the
    // amounts in 0 and 3 at 0, and most sliders at 0.5. A field off its neutral value makes a
    // kernel run, so a wrong number here would add calls to the neutral cases below.
    v[0] = 0.0f, v[1] = 0.5f, v[2] = 0.5f, v[3] = 0.0f, v[4] = 0.5f, v[5] = 0.36f, v[6] = 0.7f, v[7] = 0.4f;
    for (int i = 8; i < 16; ++i) v[i] = 0.5f;
    v[16] = 0.0f, v[17] = 0.0f, v[18] = 0.2f, v[19] = 0.4f, v[20] = 0.6f, v[21] = 0.0f, v[22] = 0.0f;
    // The black point rests at 0 and the white point at 1. Moving either one is enough to run the
    // black/white point kernel.
    v[23] = 0.0f, v[24] = 1.0f;
    return r;
}

// A full recorded step: kernel and the whole record.
struct FsCall {
    std::string kernel;
    // A copy by value, taken at the moment of the call. The slider block is cleared between
    // kernels, so a kept pointer would show later contents instead of those the kernel received.
    Params p;
    bool inPlace;
};

// Shared setup for the finishing step tests. The film type rows come from the fixture's own table
// instead of a panel, and a test that calls record() replaces the engine's kernels with a log;
// without it the steps run real kernels. Panels and hooks are global, so both are reset before the
// fixture they point into is destroyed.
class FinishSteps : public ::testing::Test {
protected:
    void SetUp() override {
        pptest::ResetRun();
        PPFinishPanels() = PPFinishPanelReader();
        // Film type n reads rows[n], so the tests that use type 1 edit rows[1]. The reader clamps
        // n to the table, which needs at least one row; with two rows, type 9 gets rows[1].
        rows = {FsNeutralRow(), FsNeutralRow()};
        PPFinishPanels().filmTypeRow = [this](int n, PPFilmTypeRecord* row) {
            *row = rows[(size_t)std::clamp(n, 0, (int)rows.size() - 1)];
            return true;
        };
    }
    void TearDown() override {
        // The row reader and the kernel hook capture this fixture, so they must be dropped here,
        // before it is gone.
        PPFinishPanels() = PPFinishPanelReader();
        PPResetHooks();
        MP_SetProgressSink(nullptr);
    }
    // Records every kernel; the image is left as it is.
    void record() {
        // Checks what the finishing kernels have in common: no progress id, offset and scale 0,
        // and both upload and read back requested. The call then reports success without touching
        // the image, so a step goes on to its next kernel as it would after a real run.
        PPGetHooks().runKernel = [this](const char* kernel, int, int, const u16* src, u16* dst, Params* p, int id,
                                        float off, float scale, bool up, bool down) {
            EXPECT_EQ(id, -1);
            EXPECT_EQ(off, 0.0f);
            EXPECT_EQ(scale, 0.0f);
            EXPECT_TRUE(up && down);
            // Comparing the two pointers tells whether the kernel was asked to write over its own
            // input.
            calls.push_back({kernel, *p, src == dst});
            return (int)MP_SUCCESS;
        };
    }
    std::vector<std::string> kernels() const {
        std::vector<std::string> k;
        for (const FsCall& c : calls) k.push_back(c.kernel);
        return k;
    }
    // Runs the step with a full size four times the working size, which gives the preview scaling
    // of 0.25 expected below. The picture is dropped afterwards because only the recorded calls
    // matter here.
    void filmType(CPostProcessing& pp, int type, float intensity, float grain) {
        pp.setFilmType(type, intensity, grain);
        std::vector<u16> image = Picture(kFsW, kFsH);
        pp.processFilmType(4 * kFsW, 4 * kFsH, image.data(), kFsW, kFsH);
    }
    std::vector<PPFilmTypeRecord> rows;
    std::vector<FsCall> calls;
};

// Checks one layer row: 0 in the first value and 100 in the second. The row number differs per
// kernel because the layer follows that kernel's own sliders.
void FsExpectLayer(const Params& p, int row) {
    EXPECT_EQ(p.p[row][0], 0.0f) << "layer row " << row;
    EXPECT_EQ(p.p[row][1], 100.0f) << "layer row " << row;
}
// A curve row holds six points as x and y in turn, so point i sits at 2i and 2i + 1. The x
// positions are fixed at steps of 0.2 and only the y values differ between callers.
void FsExpectCurve(const float* row, const float y[6]) {
    const float x[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(row[2 * i], x[i]);
        EXPECT_EQ(row[2 * i + 1], y[i]) << "point " << i;
    }
}

TEST_F(FinishSteps, FilmTypeKernelTable) {
    struct Case {
        const char* name;
        int type;
        float intensity, grain;
        // Field index and value pairs written over a neutral rows[1], so a case names just what it
        // changes.
        std::vector<std::pair<int, float>> fields;
        std::vector<std::string> expected;
    };
    // The table pins the switches and their limits. A kernel runs when its field, after blending
    // by the intensity, is off neutral. Grain of 0.0009 is ignored but 0.002 runs, infrared of
    // exactly 0.005 does not run, and the sign of field 3 picks de-noise or sharpen. At intensity
    // 0 the blended fields fall back to neutral, while grain and the black and white points are
    // used unblended and still run. The case with many fields changed also fixes the order of the
    // kernels.
    const std::vector<Case> cases = {
        {"film type 0 runs nothing", 0, 1.0f, 0.5f, {{23, 0.1f}, {16, 0.8f}}, {}},
        {"neutral row without grain", 1, 1.0f, 0.0f, {}, {}},
        {"intensity 0 keeps the raw black point", 1, 0.0f, 0.0f, {{23, 0.1f}, {1, 0.9f}, {16, 0.9f}},
         {"MP_calcPixelmanualbwpoint"}},
        {"intensity 0 keeps the grain", 1, 0.0f, 0.002f, {{23, 0.1f}}, {"MP_calcPixelAddGrain", "MP_calcPixelmanualbwpoint"}},
        {"grain at epsilon", 1, 1.0f, 0.0009f, {}, {}},
        {"infrared exactly 0.005", 1, 1.0f, 0.0f, {{16, 0.005f}}, {}},
        {"negative infrared", 1, 1.0f, 0.0f, {{16, -0.5f}}, {}},
        {"denoise below 0", 1, 1.0f, 0.0f, {{3, -0.3f}}, {"MP_calcPixelDeNoiseAverage"}},
        {"sharpen above 0", 1, 1.0f, 0.0f, {{3, 0.3f}}, {"MP_calcPixelSharpen"}},
        {"white point", 1, 1.0f, 0.0f, {{24, 0.95f}}, {"MP_calcPixelmanualbwpoint"}},
        {"contrast alone", 1, 1.0f, 0.0f, {{2, 0.6f}}, {"MP_calcPixelBasicTools"}},
        {"every field", 1, 1.0f, 0.3f,
         {{0, 0.2f}, {1, 0.6f}, {2, 0.4f}, {3, 0.2f}, {4, 0.7f}, {5, 0.5f}, {9, 0.8f}, {16, 0.6f}, {17, 0.5f},
          {21, 0.4f}, {22, -0.3f}, {23, 0.05f}, {24, 0.9f}},
         {"MP_calcPixelHueExpose", "MP_calcPixelColorPalette", "MP_calcPixelColorMix", "MP_calcPixelVignette",
          "MP_calcPixelGradationLagrange", "MP_calcPixelBasicTools", "MP_calcPixelSharpen",
          "MP_calcPixelColorIntensity", "MP_calcPixelColorTemperature", "MP_calcPixelAddGrain",
          "MP_calcPixelGaussAura", "MP_calcPixelmanualbwpoint"}},
        {"a type beyond the rows uses the last", 9, 1.0f, 0.0f, {{23, 0.2f}}, {"MP_calcPixelmanualbwpoint"}},
    };
    record();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again from neutral rows so that no field of the previous case is left to switch
        // on a kernel.
        rows = {FsNeutralRow(), FsNeutralRow()};
        for (const auto& [field, value] : c.fields) rows[1].value[field] = value;
        calls.clear();
        CPostProcessing pp;
        filmType(pp, c.type, c.intensity, c.grain);
        EXPECT_EQ(kernels(), c.expected);
        for (const FsCall& call : calls) EXPECT_TRUE(call.inPlace);
    }
}

TEST_F(FinishSteps, FilmTypeSliderValues) {
    PPFilmTypeRecord& r = rows[1];
    r.value[16] = 0.6f;   // infrared
    r.value[8] = 0.9f;    // palette red
    r.value[10] = 0.2f;   // palette yellow
    r.value[17] = 0.5f;   // colourise
    r.value[22] = 0.4f;   // vignette
    r.value[0] = 0.3f;    // gradation
    r.value[3] = -0.4f;   // de-noise
    r.value[21] = 0.8f;   // aura
    r.value[23] = 0.02f;  // black point
    record();
    CPostProcessing pp;
    // With intensity 0.5 a blended slider lands halfway between its row value and its neutral
    // value, so a step that forgot to blend, or blended a raw field, gives a different number.
    const float s = 0.5f;
    filmType(pp, 1, s, 0.25f);
    ASSERT_EQ(kernels(), (std::vector<std::string>{"MP_calcPixelHueExpose", "MP_calcPixelColorPalette",
                                                    "MP_calcPixelColorMix", "MP_calcPixelVignette",
                                                    "MP_calcPixelGradationLagrange", "MP_calcPixelDeNoiseAverage",
                                                    "MP_calcPixelAddGrain", "MP_calcPixelGaussAura",
                                                    "MP_calcPixelmanualbwpoint"}));
    // The blend towards neutral that the step is expected to apply. The results are compared with
    // EXPECT_EQ, so they must match exactly; a formula that is equal on paper but rounds
    // differently can fail here.
    const auto mix = [s](float v, float n) { return s * v + (1.0f - s) * n; };
    // The header: preview scaling of the working size against the full size, nothing else.
    for (const FsCall& c : calls) {
        EXPECT_EQ(c.p.previewscalingfactor, 0.25f);
        EXPECT_EQ(c.p.kernel_exponent, MP_UI_GetKernelExponent());
        EXPECT_EQ(c.p.width, 0);
        EXPECT_EQ(c.p.depthmap, nullptr);
    }
    const Params& hue = calls[0].p;
    // Infrared 0.6 blends to IR = 0.3, so the base level h is 0.7 * 0.5 = 0.35. The six hue
    // sliders then become 0.35, 0.47, 0.65, 0.38, 0.35 and 0.35.
    const float IR = mix(0.6f, 0.0f), h = (1.0f - IR) * 0.5f;
    const float hueExpected[6] = {h, h + 0.4f * IR, h + IR, h + 0.1f * IR, h, h};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(hue.p[k][0], hueExpected[k]);
    FsExpectLayer(hue, 6);
    EXPECT_EQ(hue.p[7][0], 0.0f);
    const Params& palette = calls[1].p;
    // Palette sliders work on the distance from 0.5, raised to the power 0.75 with the sign put
    // back. Red 0.9 blends to 0.7, a distance of 0.2, and gives about 0.799; yellow 0.2 blends to
    // 0.35, a distance of -0.15, and gives about 0.259. fabs is needed because pow of a negative
    // base with a fractional exponent is not a number.
    const float qRed = mix(0.9f, 0.5f) - 0.5f, qYellow = mix(0.2f, 0.5f) - 0.5f;
    EXPECT_EQ(palette.p[0][0], 0.5f + std::pow(std::fabs(qRed), 0.75f));
    EXPECT_EQ(palette.p[1][0], 0.5f);
    EXPECT_EQ(palette.p[2][0], 0.5f - std::pow(std::fabs(qYellow), 0.75f));
    FsExpectLayer(palette, 8);
    const Params& colourMix = calls[2].p;
    // The amount is blended, 0.5 to 0.25, but the colour from fields 18 to 20 goes through
    // unchanged.
    EXPECT_EQ(colourMix.p[0][0], mix(0.5f, 0.0f));
    EXPECT_EQ(colourMix.p[1][0], 0.0f);
    EXPECT_EQ(colourMix.p[1][2], 0.2f);
    EXPECT_EQ(colourMix.p[1][3], 0.4f);
    EXPECT_EQ(colourMix.p[1][4], 0.6f);
    FsExpectLayer(colourMix, 2);
    const Params& vignette = calls[3].p;
    // Vignette 0.4 blends to 0.2 and is mapped around the centre 0.5, giving 0.6. A negative field
    // would land below 0.5.
    EXPECT_EQ(vignette.p[0][0], 0.5f * mix(0.4f, 0.0f) + 0.5f);
    EXPECT_EQ(vignette.p[1][0], 0.1f);
    EXPECT_EQ(vignette.p[2][0], 1.0f);
    EXPECT_EQ(vignette.p[3][0], 0.5f);
    EXPECT_EQ(vignette.p[3][1], 0.5f);
    EXPECT_EQ(vignette.p[4][2], 1.0f);
    FsExpectLayer(vignette, 5);
    const float G = mix(0.3f, 0.0f);
    // G is 0.15 here, so the curve runs through 0, 0.05, 0.325, 0.675, 0.95 and 1: lower in the
    // shadows and higher in the lights, with both ends fixed.
    const float gradation[6] = {0.0f, 0.2f - G, 0.4f - G / 2.0f, 0.6f + G / 2.0f, 0.8f + G, 1.0f};
    FsExpectCurve(calls[4].p.p[0], gradation);
    FsExpectLayer(calls[4].p, 1);
    // Field 3 is negative for de-noise, but the kernel takes a positive strength: -0.4 blends to
    // -0.2 and is passed as 0.2.
    EXPECT_EQ(calls[5].p.p[0][0], -mix(-0.4f, 0.0f));
    const float flat[6] = {1, 1, 1, 1, 1, 1};
    FsExpectCurve(calls[5].p.p[1], flat);
    const Params& grain = calls[6].p;
    // The grain strength is the 0.25 given to setFilmType and not 0.125, so the film type's
    // intensity does not weaken it.
    EXPECT_EQ(grain.p[0][0], 0.25f);
    EXPECT_EQ(grain.p[1][0], 0.4f);
    const float grainCurve[6] = {1.0f, 0.8f, 0.65f, 0.52f, 0.41f, 0.31f};
    FsExpectCurve(grain.p[2], grainCurve);
    FsExpectLayer(grain, 3);
    const Params& aura = calls[7].p;
    EXPECT_EQ(aura.p[0][0], 0.2f);
    EXPECT_EQ(aura.p[1][0], mix(0.8f, 0.0f));
    // The third slider follows the second at a quarter of its value: 0.8 blends to 0.4, and a
    // quarter of that is 0.1.
    EXPECT_EQ(aura.p[2][0], 0.25f * mix(0.8f, 0.0f));
    const Params& bw = calls[8].p;
    // The black point arrives as the raw 0.02, not as a blended 0.01.
    EXPECT_EQ(bw.p[0][0], 0.02f);
    EXPECT_EQ(bw.p[1][0], 1.0f);
    FsExpectLayer(bw, 2);
    // The slider block is cleared between kernels: nothing of the palette is left in the aura.
    for (int k = 4; k < MP_MAX_PARAMETER; ++k) EXPECT_EQ(aura.p[k][0], 0.0f);
}

TEST_F(FinishSteps, ReadFilmTypeSettings) {
    CPostProcessing pp;
    pp.setFilmType(3, 0.25f, 0.5f);
    // Without a panel reader the values set by hand must survive the read. With a reader that
    // returns true, the three values are replaced together.
    PPFinishPanels().filmTypeSettings = nullptr;
    pp.readFilmTypeSettings();
    EXPECT_EQ(pp.m_iFilmType, 3);
    PPFinishPanels().filmTypeSettings = [](int* t, float* i, float* g) {
        *t = 7, *i = 0.75f, *g = 1.25f;
        return true;
    };
    pp.readFilmTypeSettings();
    EXPECT_EQ(pp.m_iFilmType, 7);
    EXPECT_EQ(pp.m_fFilmTypeIntensity, 0.75f);
    EXPECT_EQ(pp.m_fFilmTypeGrain, 1.25f);
}

TEST_F(FinishSteps, ColorTonesRuns) {
    const float hue = 0.3f, exponent = 0.6f, s = 0.8f;
    PPFinishPanels().colorTonesHue = [hue] { return hue; };
    float c1[3], c2[3], t1[3], t2[3];
    // One hue yields two colours, and each is then shaped by the exponent. They are computed once
    // with the same functions as the step, so the test checks which colour goes to which run, not
    // the colour maths.
    PPFilmTypeToneColors(hue, &c1[0], &c1[1], &c1[2], &c2[0], &c2[1], &c2[2]);
    PPCalcToneColor(c1[0], c1[1], c1[2], exponent, &t1[0], &t1[1], &t1[2]);
    PPCalcToneColor(c2[0], c2[1], c2[2], exponent, &t2[0], &t2[1], &t2[2]);
    struct Case {
        int type;
        float intensity;
        // Base curve heights before the intensity is applied. For type 3 at intensity 0.8 the
        // second point is 0.1 * 0.8 = 0.08.
        std::vector<std::vector<float>> y;  // per run
        // Which of the two tone colours a run uses, 1 for the first and 2 for the second.
        std::vector<int> colour;
    };
    // Types 6 and 8 need two runs, and the second colour comes first. Type 1 at intensity 0 still
    // makes its single run, with a curve of zeros, so a zero intensity is not a reason to skip the
    // kernel.
    const std::vector<Case> cases = {
        {1, 0.0f, {{0, 0, 0, 0, 0, 0}}, {1}},
        {3, s, {{0, 0.1f, 0.3f, 0.7f, 0.9f, 1}}, {1}},
        {6, s, {{1, 0.6f, 0.2f, 0.05f, 0.02f, 0}, {0, 0.05f, 0.1f, 0.3f, 0.8f, 1}}, {2, 1}},
        {8, s, {{1, 0.8f, 0.1f, 0.1f, 0.8f, 1}, {0, 0.14f, 0.85f, 0.85f, 0.14f, 0}}, {2, 1}},
    };
    record();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        calls.clear();
        CPostProcessing pp;
        std::vector<u16> image = Picture(kFsW, kFsH);
        pp.processColorTones(kFsW, kFsH, image.data(), kFsW, kFsH, c.type, c.intensity, exponent);
        ASSERT_EQ(calls.size(), c.y.size());
        for (size_t r = 0; r < calls.size(); ++r) {
            EXPECT_EQ(calls[r].kernel, "MP_calcPixelSepia");
            float y[6];
            for (int i = 0; i < 6; ++i) y[i] = c.y[r][(size_t)i] * c.intensity;
            FsExpectCurve(calls[r].p.p[0], y);
            const float* colour = c.colour[r] == 1 ? t1 : t2;
            // The tone colour sits in values 2 to 4 of row 1.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(calls[r].p.p[1][2 + i], colour[i]);
            FsExpectLayer(calls[r].p, 2);
            EXPECT_EQ(calls[r].p.p[3][0], 0.0f);
        }
    }
}

TEST_F(FinishSteps, ProtectionMaskOfColorTonesAndVirtualDetail) {
    // With a source and a mask type, the mask is built with that type and the step's result is
    // blended back through it; without a source nothing is built.
    record();
    std::vector<std::string> events;
    // Stands in for the mask builder: it logs the type and the full width, then fills the mask
    // cache as a real builder would, which gives the step something to free afterwards.
    PPGetHooks().calcProtectMask = [&](void*, u16* image, int w, int h, int fw, int, int type) {
        events.push_back("mask " + std::to_string(type) + " " + std::to_string(fw));
        MP_AllocMaskCache(w, h, 1);
        MP_MT_CopyRGB48(image, MP_GetMaskCacheRGB48(), w, h);
        return true;
    };
    PPGetHooks().blendByMask = [&](int, int, const u16*, u16*, const u16*) { events.push_back("blend"); };
    PPFinishPanels().colorTonesProtectType = [] { return 3; };
    PPFinishPanels().virtualDetailProtectType = [] { return 2; };
    // Category 0 is switched on so that virtual detail has a kernel to run.
    PPFinishPanels().virtualDetailCategories = [] { return 1; };
    int source = 0;
    CPostProcessing pp;
    std::vector<u16> image = Picture(kFsW, kFsH);
    // No source is set yet, so the protection type of 3 must have no effect.
    pp.processColorTones(2 * kFsW, 2 * kFsH, image.data(), kFsW, kFsH, 1, 0.5f, 0.5f);
    EXPECT_TRUE(events.empty());
    pp.m_pSource = &source;
    pp.processColorTones(2 * kFsW, 2 * kFsH, image.data(), kFsW, kFsH, 1, 0.5f, 0.5f);
    pp.processVirtualDetail(2 * kFsW, 2 * kFsH, false, image.data(), kFsW, kFsH);
    // The 128 is the full width, 2 * 64, which shows that the builder gets the full size as well
    // as the working size. Each blend must follow its own mask.
    EXPECT_EQ(events, (std::vector<std::string>{"mask 3 128", "blend", "mask 2 128", "blend"}));
    EXPECT_EQ(MP_GetMaskCacheRGB48(), nullptr);  // freed by each step
}

std::vector<std::pair<int, float>> g_fsProgress;
// The sink is a free function without captures, so what it receives goes into a global list that
// the test clears before each run.
void FsProgressSink(int step, float value) { g_fsProgress.push_back({step, value}); }

TEST_F(FinishSteps, VirtualDetailCategories) {
    record();
    MP_SetProgressSink(FsProgressSink);
    const float values[8] = {0.9f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    // The copy takes its size from the array outside; inside the lambda v is just a pointer, and
    // sizeof(v) would give the size of that pointer.
    PPFinishPanels().virtualDetailValues = [&values](float v[8]) { std::memcpy(v, values, sizeof(values)); };
    struct Case {
        int mask;
        std::vector<int> categories;
        std::vector<float> progress;
    };
    // Bit k of the mask switches on category k, so 0x12 means categories 1 and 4. Progress opens
    // with 0, adds one equal step per category and closes with a further 1, which is why 1 appears
    // twice when a category ran. With no category just the opening 0 and the closing 1 remain.
    const std::vector<Case> cases = {
        {0, {}, {0.0f, 1.0f}},
        {0xff, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1, 1}},
        {0x12, {1, 4}, {0, 0.5f, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        calls.clear();
        g_fsProgress.clear();
        PPFinishPanels().virtualDetailCategories = [&c] { return c.mask; };
        CPostProcessing pp;
        std::vector<u16> image = Picture(kFsW, kFsH);
        pp.processVirtualDetail(kFsW, kFsH, false, image.data(), kFsW, kFsH);
        ASSERT_EQ(calls.size(), c.categories.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].kernel, "MP_calcPixelAddMicroStructure");
            // The 56 texture slots give seven to each of the eight categories, so category c
            // begins 7c slots in, scaled by the last index 55. Category 4 gives 28 / 55, about
            // 0.509.
            EXPECT_EQ(calls[i].p.p[0][0], (float)c.categories[i] * 7.0f / 55.0f);
            // Each run receives the eight slider values, not just the one of its own category.
            for (int k = 0; k < 8; ++k) EXPECT_EQ(calls[i].p.p[1 + k][0], values[k]);
            FsExpectLayer(calls[i].p, 9);
            EXPECT_EQ(calls[i].p.p[10][0], 0.0f);
        }
        std::vector<float> progress;
        for (const auto& [step, value] : g_fsProgress) {
            EXPECT_EQ(step, kPPVirtualDetailProgressStep);
            progress.push_back(value);
        }
        EXPECT_EQ(progress, c.progress);
    }
    // The tile pass: no kernel and no progress.
    calls.clear();
    g_fsProgress.clear();
    PPFinishPanels().virtualDetailCategories = [] { return 0xff; };
    CPostProcessing pp;
    std::vector<u16> image = Picture(kFsW, kFsH);
    pp.processVirtualDetail(kFsW, kFsH, true, image.data(), kFsW, kFsH);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(g_fsProgress.empty());
}

// ---- Real kernels ---------------------------------------------------------------------------------

// The record of a step as the rules build it, for running a kernel by hand.
Params FsHandRecord(int fullW, int fullH, int w, int h) {
    Params p;
    // Clearing has to come first, as it would wipe the header fields set below.
    MP_ClearParams(&p);
    p.loopstep = MP_UI_GetLoopStep();
    MP_UI_GetLuminanceWeights(&p.lumr, &p.lumg, &p.lumb);
    p.kernel_exponent = MP_UI_GetKernelExponent();
    // A full size three times the working size in both directions gives a scaling of 1/3, the case
    // used by the tests below.
    p.previewscalingfactor = MP_CalcAspectRatio(fullW, fullH, w, h);
    return p;
}
// Runs one kernel directly on the engine, in place and with the same progress, upload and read
// back arguments that the recorder expects of a step. Image and record are taken by value, so the
// caller's picture stays as the reference.
std::vector<u16> FsByHand(const char* kernel, std::vector<u16> image, Params p) {
    EXPECT_EQ(OpenCLManager::instance()->executeKernel(kernel, kFsW, kFsH, image.data(), image.data(), 6, 6, &p, -1,
                                                       0.0f, 0.0f, 1, 1),
              0);
    return image;
}
void FsLayer(float* row) { row[0] = 0.0f, row[1] = 100.0f; }

// The micro-structure textures of the eight categories (slots 1000 to 1055), a noise of their own.
void FsFillTextures() {
    uint32_t state = 99;
    for (int slot = 1000; slot < 1056; ++slot) {
        MP_LoadTexture(slot, 32, 32, 3, 0);
        auto* px = static_cast<u8*>(MP_GetTexturePixels(slot));
        ASSERT_NE(px, nullptr);
        // The state restarts at 99 on each call, so two fills produce identical textures. The top
        // byte is used because the low bits of such a generator repeat after short periods; the
        // multiplication wraps at 32 bits by definition.
        for (int i = 0; i < 32 * 32 * 3; ++i) px[i] = (u8)((state = state * 1664525u + 1013904223u) >> 24);
    }
}
void FsFreeTextures() {
    for (int slot = 1000; slot < 1056; ++slot) MP_FreeTexture(slot);
}

TEST_F(FinishSteps, EachStepEqualsItsKernelByHand) {
    const std::vector<u16> picture = Picture(kFsW, kFsH);
    const int fw = 3 * kFsW, fh = 3 * kFsH;
    FsFillTextures();
    // Film type at intensity 0 with a black point: the black/white point kernel alone.
    {
        rows[1].value[23] = 0.08f;
        rows[1].value[24] = 0.9f;
        CPostProcessing pp;
        pp.setFilmType(1, 0.0f, 0.0f);
        std::vector<u16> image = picture;
        pp.processFilmType(fw, fh, image.data(), kFsW, kFsH);
        Params p = FsHandRecord(fw, fh, kFsW, kFsH);
        p.p[0][0] = 0.08f, p.p[1][0] = 0.9f;
        FsLayer(p.p[2]);
        const std::vector<u16> expected = FsByHand("MP_calcPixelmanualbwpoint", picture, p);
        // Guards the comparison below: if the kernel changed nothing, a step that did nothing
        // would pass as well.
        EXPECT_NE(expected, picture);
        EXPECT_EQ(image, expected);
    }
    // Film type with only the temperature: the colour temperature kernel with a flat curve.
    {
        // Drops the black and white points of the block above, which would otherwise run a second
        // kernel.
        rows[1] = FsNeutralRow();
        rows[1].value[5] = 0.6f;
        CPostProcessing pp;
        pp.setFilmType(1, 1.0f, 0.0f);
        std::vector<u16> image = picture;
        pp.processFilmType(fw, fh, image.data(), kFsW, kFsH);
        Params p = FsHandRecord(fw, fh, kFsW, kFsH);
        p.p[0][0] = 0.6f;
        const float x[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
        for (int i = 0; i < 6; ++i) p.p[1][2 * i] = x[i], p.p[1][2 * i + 1] = 1.0f;
        FsLayer(p.p[2]);
        const std::vector<u16> expected = FsByHand("MP_calcPixelColorTemperature", picture, p);
        EXPECT_NE(expected, picture);
        EXPECT_EQ(image, expected);
    }
    // Colour tones type 1: one sepia run with the tone colour.
    {
        PPFinishPanels().colorTonesHue = [] { return 0.1f; };
        CPostProcessing pp;
        std::vector<u16> image = picture;
        pp.processColorTones(fw, fh, image.data(), kFsW, kFsH, 1, 0.7f, 0.5f);
        Params p = FsHandRecord(fw, fh, kFsW, kFsH);
        const float x[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
        // Type 1 has a flat base curve of 1, so the intensity of 0.7 becomes the height of each
        // point.
        for (int i = 0; i < 6; ++i) p.p[0][2 * i] = x[i], p.p[0][2 * i + 1] = 0.7f;
        float r, g, b, tr, tg, tb;
        // Type 1 uses the first colour alone, so the outputs for the second are passed as null.
        PPFilmTypeToneColors(0.1f, &r, &g, &b, nullptr, nullptr, nullptr);
        PPCalcToneColor(r, g, b, 0.5f, &tr, &tg, &tb);
        p.p[1][2] = tr, p.p[1][3] = tg, p.p[1][4] = tb;
        FsLayer(p.p[2]);
        const std::vector<u16> expected = FsByHand("MP_calcPixelSepia", picture, p);
        EXPECT_NE(expected, picture);
        EXPECT_EQ(image, expected);
    }
    // Virtual Detail, category 3 only.
    {
        const float values[8] = {0.8f, 0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.9f};
        PPFinishPanels().virtualDetailCategories = [] { return 1 << 3; };
        PPFinishPanels().virtualDetailValues = [&values](float v[8]) { std::memcpy(v, values, sizeof(values)); };
        CPostProcessing pp;
        std::vector<u16> image = picture;
        pp.processVirtualDetail(fw, fh, false, image.data(), kFsW, kFsH);
        Params p = FsHandRecord(fw, fh, kFsW, kFsH);
        // Category 3 begins 21 slots in, so the slider is 21 / 55, about 0.382.
        p.p[0][0] = 3.0f * 7.0f / 55.0f;
        for (int k = 0; k < 8; ++k) p.p[1 + k][0] = values[k];
        FsLayer(p.p[9]);
        const std::vector<u16> expected = FsByHand("MP_calcPixelAddMicroStructure", picture, p);
        EXPECT_NE(expected, picture);
        EXPECT_EQ(image, expected);
    }
    FsFreeTextures();
}

TEST_F(FinishSteps, NeutralSettingsLeaveThePictureAlone) {
    const std::vector<u16> picture = Picture(kFsW, kFsH);
    CPostProcessing pp;
    // The same image passes through each call below, so a change made by any of them is still
    // there at the final comparison.
    std::vector<u16> image = picture;
    pp.setFilmType(0, 1.0f, 0.5f);
    pp.processFilmType(kFsW, kFsH, image.data(), kFsW, kFsH);
    pp.setFilmType(1, 1.0f, 0.0f);  // neutral row
    pp.processFilmType(kFsW, kFsH, image.data(), kFsW, kFsH);
    pp.processVirtualDetail(kFsW, kFsH, false, image.data(), kFsW, kFsH);  // no category
    pp.processColorTones(kFsW, kFsH, image.data(), kFsW, kFsH, 0, 1.0f, 1.0f);  // no type
    pp.processLUT(kFsW, kFsH, image.data());                                  // no LUT stage
    EXPECT_EQ(image, picture);
}

TEST_F(FinishSteps, OneThreadEqualsFour) {
    // Switches on several film type kernels at once, among them gradation, contrast, palette,
    // infrared, aura, vignette and sharpen, so that many of them take part in the thread
    // comparison.
    rows[1].value[0] = 0.2f, rows[1].value[2] = 0.6f, rows[1].value[9] = 0.8f, rows[1].value[16] = 0.4f;
    rows[1].value[21] = 0.3f, rows[1].value[22] = 0.5f, rows[1].value[3] = 0.3f;
    PPFinishPanels().colorTonesHue = [] { return 0.6f; };
    // Bits 0, 2 and 5 are set, so virtual detail makes three runs.
    PPFinishPanels().virtualDetailCategories = [] { return 0x25; };
    PPFinishPanels().virtualDetailValues = [](float v[8]) {
        for (int i = 0; i < 8; ++i) v[i] = 0.3f + 0.05f * (float)i;
    };
    const std::vector<u16> picture = Picture(kFsW, kFsH);
    std::vector<u16> results[2];
    for (int t = 0; t < 2; ++t) {
        // The second argument is the thread count. Weights and textures are set again after each
        // start so that the two runs differ in nothing else.
        MP_Init("", t == 0 ? 1 : 4, 1920, 1080);
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
        FsFillTextures();
        CPostProcessing pp;
        pp.setFilmType(1, 0.8f, 0.3f);
        results[t] = picture;
        // The three steps work on the same buffer in turn, so a difference caused by threading in
        // an early step carries through to the result.
        pp.processFilmType(2 * kFsW, 2 * kFsH, results[t].data(), kFsW, kFsH);
        pp.processColorTones(2 * kFsW, 2 * kFsH, results[t].data(), kFsW, kFsH, 7, 0.6f, 0.4f);
        pp.processVirtualDetail(2 * kFsW, 2 * kFsH, false, results[t].data(), kFsW, kFsH);
    }
    // Shows that the steps did change the picture; two untouched copies would be equal for any
    // thread count.
    EXPECT_NE(results[0], picture);
    EXPECT_EQ(results[0], results[1]);
    FsFreeTextures();
    // This test started the engine with its own settings, so the common setup is run again for the
    // tests that follow.
    pptest::ResetRun();
}

}  // namespace
