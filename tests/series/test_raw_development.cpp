// The RAW development chain through a recorder on the series' kernel entry: which kernels run
// for which values and with which record values, what a failed or aborted step leaves, the
// engine settings restored on every path, the protection-mask blend, the painter masks and the
// two size / geometry rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/progress.h"
#include "core/mp_buffers.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "series/exposure_series.h"
#include "series/raw_development.h"
#include "series/series_engine.h"
#include "series/series_options.h"
#include "series_test_env.h"

namespace {

// One kernel run as the runner saw it. The parameter rows are copied, not pointed at, because the
// chain overwrites one record from step to step and a pointer would show the last step's values
// for every run.
struct RawCall {
    std::string kernel;
    float row[MP_MAX_PARAMETER][12];
    float scaling;
    int progressId;
    float offset, span;
    int debugDuring, panoramaDuring;
};

// Records every kernel run; the run adds `effect` to every sample unless it fails.
struct RawRecorder {
    // The tests read this by run number: `calls[0]` is the first kernel run since construction or
    // since the last `calls.clear()`.
    std::vector<RawCall> calls;
    int effect = 1000;
    // Counted against `calls.size()`, so clearing `calls` restarts the count. With -1 no run
    // fails.
    int failAt = -1;           // this run (0-based) answers `failCode`
    int failCode = MP_OUTOFMEMORY;
    bool abortAfter = false;   // ... or succeeds but raises the abort flag

    // The runner and the log hook both capture `this`, so a recorder must stay at its address
    // while it is installed; copying or moving it would leave them writing into the old object.
    RawRecorder() {
        SeriesSetKernelRunner([this](const char* kernel, int w, int h, const u16* src, u16* dst, Params* p, int id,
                                     float off, float span) {
            RawCall c{};
            c.kernel = kernel;
            // Copies all 12 floats of each parameter row, including values a previous step left
            // there, which the chain-order test relies on.
            for (int r = 0; r < MP_MAX_PARAMETER; ++r) std::memcpy(c.row[r], p->p[r], sizeof(c.row[r]));
            c.scaling = p->previewscalingfactor;
            c.progressId = id, c.offset = off, c.span = span;
            c.debugDuring = MP_UI_GetDebugOutput();
            c.panoramaDuring = MP_UI_GetPanoramaMode();
            // Taken before the push, so the run that fails is recorded too: with `failAt` 0 the
            // test still sees one call.
            const int index = int(calls.size());
            calls.push_back(c);
            if (index == failAt) {
                // The abort case reports success and leaves `dst` unwritten. The caller can notice
                // it only by checking the abort flag after the run, not from the return code.
                if (abortAfter) {
                    MP_UI_SetAbort(1);
                    return int(MP_SUCCESS);
                }
                return failCode;
            }
            // The addition is done in int and clipped, so 65000 becomes 65535 instead of wrapping
            // round. Each run leaves a countable trace: two chained runs raise a sample by 2000.
            for (size_t i = 0; i < size_t(w) * h * 3; ++i) dst[i] = u16(std::min(65535, int(src[i]) + effect));
            return int(MP_SUCCESS);
        });
        // Drops whatever hooks an earlier test left before adding the log hook, so a test that
        // needs a mask or painter hook has to install it after its recorder is built.
        RawDevelopmentHooks() = SRawDevelopmentHooks();
        RawDevelopmentHooks().log = [this](const char* line) { log.push_back(line); };
    }
    // Takes out the callbacks that point into this object and lowers the abort flag, so that
    // neither a dangling runner nor a raised flag reaches the next test or the next pass of a
    // loop.
    ~RawRecorder() {
        SeriesSetKernelRunner(nullptr);
        RawDevelopmentHooks() = SRawDevelopmentHooks();
        MP_UI_SetAbort(0);
    }
    std::vector<std::string> kernels() const {
        std::vector<std::string> k;
        for (const RawCall& c : calls) k.push_back(c.kernel);
        return k;
    }
    std::vector<std::string> log;
};

// Starts from the neutral block, so a kernel that runs can be traced to the values listed here. A
// value listed twice keeps its last setting.
SRawDevelopmentBlock RawWith(std::initializer_list<std::pair<EValueFloat, float>> values) {
    SRawDevelopmentBlock b = SRawDevelopmentBlock::Neutral();
    for (const auto& [v, x] : values) b.SetValue(v, x);
    return b;
}

// A repeatable pattern below 60000, which leaves room for five runs of +1000 before a sample
// clips. At 24 x 16 it wraps once: sample 618 is 59946 and sample 619 is 43. Sample 0 is 0 and
// sample 3 is 291.
std::vector<u16> RawRamp(int w, int h) {
    std::vector<u16> v(size_t(w) * h * 3);
    for (size_t i = 0; i < v.size(); ++i) v[i] = u16((i * 97) % 60000);
    return v;
}

constexpr int kRawW = 24, kRawH = 16;

// A series of full size (fw, fh) for the preview scaling factor.
struct RawSeries {
    CExposureSeries series;
    // The full size is set apart from the buffer size given to `develop`. With the defaults both
    // are 24 x 16 and the scaling factor is 1; a series of 48 x 32 gives 0.5 for the same buffer.
    RawSeries(int fw = kRawW, int fh = kRawH) {
        series.m_iWidth = fw;
        series.m_iHeight = fh;
    }
    // Develops with progress id -1, offset 0 and span 1; tests that look at the progress call
    // `CalcRAWAdjustOnBuffer` themselves.
    int develop(const SRawDevelopmentBlock& b, const std::vector<u16>& src, std::vector<u16>& dst, int w = kRawW,
                int h = kRawH) {
        return series.CalcRAWAdjustOnBuffer(&b, w, h, src.data(), dst.data(), -1, 0.0f, 1.0f, 1.0f);
    }
};

// One expected parameter: in run `call`, counted from 0, P`row`[`index`] holds `value`.
struct RawExpect {
    int call, row, index;
    float value;
};

}  // namespace

TEST(RawDevelopment, NeutralBlockRunsNothingAndOnlyCopies) {
    RawRecorder rec;
    RawSeries s;
    const std::vector<u16> src = RawRamp(kRawW, kRawH);
    // Filled with 7 so that a chain which returns success without copying would be caught by the
    // comparison with `src`.
    std::vector<u16> dst(src.size(), 7);
    SRawDevelopmentBlock b = SRawDevelopmentBlock::Neutral();
    b.iProtectShow = 1;  // show without a type: only the copy
    EXPECT_EQ(s.develop(b, src, dst), MP_SUCCESS);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(dst, src);
    // Every value between its neutral position and the activity threshold stays neutral.
    SRawDevelopmentBlock near = SRawDevelopmentBlock::Neutral();
    // Lens and rotation are left out because they react to smaller steps: a lens value of 0.5001
    // already counts as geometry, so an offset of 0.0009 would start a kernel.
    for (int v = 0; v < eVALUEFLOAT_COUNT; ++v)
        if (v != eDISTORTION_LENS && v != eDISTORTION_ROTATE)
            near.SetValue(EValueFloat(v), near.Value(EValueFloat(v)) + 0.0009f);
    EXPECT_EQ(s.develop(near, src, dst), MP_SUCCESS);
    // The streamed text is evaluated only when the expectation fails, so `front()` is not called
    // on an empty list.
    EXPECT_TRUE(rec.calls.empty()) << rec.calls.front().kernel;
}

TEST(RawDevelopment, OneValueBlocksRunTheirKernelsWithTheirValues) {
    // Each row gives a block, the kernels it must start in order, and samples of their parameters.
    // Luminance noise 0.5 with quality 0.4, for instance, runs twice: P0[0] is 0.5^1.2 = 0.435 and
    // then a third of it, 0.145, while P1[0] is 0.401 and then half of it, 0.2005. For clarity
    // bands 0.2, 0.4 and 0.9 the in-between entries take one band whole and a quarter of its
    // neighbour: 0.2 + 0.1 = 0.3, 0.05 + 0.4 = 0.45 and 0.225 + 0.4 = 0.625.
    const struct {
        const char* name;
        SRawDevelopmentBlock block;
        std::vector<std::string> kernels;
        std::vector<RawExpect> values;
    } cases[] = {
        {"colour noise", RawWith({{eDENOISE_COLOR, 0.3f}}), {"MP_calcPixelDeNoiseColor"},
         {{0, 0, 0, 1.0f}, {0, 1, 0, 0.3f}, {0, 2, 1, 1.0f}, {0, 2, 10, 1.0f}, {0, 3, 0, 0.0f}, {0, 3, 1, 100.0f},
          {0, 4, 0, 0.0f}}},
        {"luminance noise", RawWith({{eDENOISE_NOISE, 0.5f}, {eDENOISE_QUALITY, 0.4f}}),
         {"MP_calcPixelDeNoiseLumHD", "MP_calcPixelDeNoiseLumHD"},
         {{0, 0, 0, std::pow(0.5f, 1.2f)}, {0, 1, 0, 0.401f}, {1, 0, 0, std::pow(0.5f, 1.2f) * 0.33333f},
          {1, 1, 0, 0.5f * 0.401f}}},
        {"smoothing twice", RawWith({{eDENOISE_SMOOTH, 0.6f}}),
         {"MP_calcPixelLocalContrast", "MP_calcPixelLocalContrast"},
         {{0, 1, 0, 0.25f - 0.1875f * std::pow(0.6f, 0.75f)}, {1, 0, 0, 0.1f}}},
        {"hot pixels, bell curve", RawWith({{eDENOISE_HOTPIXEL, 0.2f}}), {"MP_calcPixelDeNoiseMedian"},
         {{0, 0, 0, 0.2f}, {0, 1, 1, 0.0f}, {0, 1, 3, 0.8f}, {0, 1, 5, 1.0f}, {0, 2, 1, 100.0f}}},
        {"temperature at neutral", RawWith({{eWHITEBALANCE_TEMPERATURE, 0.34814814f}}), {}, {}},
        {"temperature", RawWith({{eWHITEBALANCE_TEMPERATURE, 0.35f}}), {"MP_calcPixelColorTemperature"},
         {{0, 0, 0, 0.35f}}},
        {"white balance equal", RawWith({{eWHITEBALANCE_RED, 0.4f}, {eWHITEBALANCE_GREEN, 0.4f}, {eWHITEBALANCE_BLUE, 0.4f}}),
         {}, {}},
        {"white balance", RawWith({{eWHITEBALANCE_RED, 0.4f}, {eWHITEBALANCE_GREEN, 0.4f}, {eWHITEBALANCE_BLUE, 0.401f}}),
         {"MP_calcPixelWhitebalance"},
         {{0, 0, 2, 0.4f}, {0, 0, 3, 0.4f}, {0, 0, 4, 0.401f}, {0, 1, 1, 100.0f}}},
        {"chromatic zoom clamps", RawWith({{eCOLOR_CA_BLUE, 1.5f}}), {"MP_calcPixelChromaticZoom"},
         {{0, 1, 0, 1.0f}, {0, 0, 0, 0.5f}, {0, 4, 1, 0.5f}, {0, 5, 1, 100.0f}}},
        {"colour balance", RawWith({{eCOLORBALANCE_MG, 0.9f}}), {"MP_calcPixelColorBalance"},
         {{0, 0, 0, 0.5f}, {0, 1, 0, 0.5f + 0.5f * (0.9f - 0.5f)}}},
        {"black point", RawWith({{eCOLORBALANCE_BLACK_YB, 0.2f}}), {"MP_calcPixelBWcorrection"},
         {{0, 7, 0, 0.2f}, {0, 0, 0, 0.5f}, {0, 8, 1, 100.0f}}},
        {"exposure", RawWith({{eEXPOSE_EV_FINE, 0.6f}}), {"MP_calcPixelExposureValue"},
         {{0, 0, 0, 0.5f}, {0, 1, 0, 0.6f}}},
        {"polariser", RawWith({{eFX_POLFILTER, 0.4f}}), {"MP_calcPixelPolfilter"},
         {{0, 1, 0, 0.38f}, {0, 3, 0, 0.0f}, {0, 3, 1, 40.0f}}},
        {"gamma", RawWith({{eEXPOSE_GAMMA, 0.7f}}), {"MP_calcPixelBasicTools"},
         {{0, 1, 0, 0.5f}, {0, 2, 0, 0.5f + 0.5f * (0.7f - 0.5f)}}},
        {"dynamic brightness", RawWith({{eEXPOSE_DYN_BRIGHTNESS, 0.3f}}), {"MP_calcPixelDynamicLuminance"},
         {{0, 0, 0, 0.3f}, {0, 2, 1, 200.0f * std::fabs(0.3f - 0.5f)}}},
        {"lights", RawWith({{eEXPOSE_LIGHTS, 0.8f}}), {"MP_calcPixelLightShadow"}, {{0, 2, 0, 0.8f}, {0, 3, 0, 0.5f}}},
        {"soft contrast", RawWith({{eEXPOSE_SOFTCONTRAST, 0.7f}}), {"MP_calcPixelSoftContrast"}, {{0, 1, 0, 1.0f - 0.7f}}},
        {"white point", RawWith({{eEXPOSE_WHITEPOINT, 0.9f}}), {"MP_calcPixelmanualbwpoint"},
         {{0, 0, 0, 0.0f}, {0, 1, 0, 0.9f}}},
        {"clarity 0.2", RawWith({{eDETAIL_CLARITY, 0.2f}}), {"MP_calcPixelLocalContrast"}, {{0, 0, 0, 1.0f}, {0, 1, 0, 0.2f}}},
        {"clarity 0.75 with bands",
         RawWith({{eDETAIL_CLARITY, 0.75f}, {eDETAIL_CLARITY_SHADOWS, 0.2f}, {eDETAIL_CLARITY_MIDTONES, 0.4f},
               {eDETAIL_CLARITY_LIGHTS, 0.9f}}),
         {"MP_calcPixelLocalContrast"},
         {{0, 1, 0, 1.0f}, {0, 2, 0, 0.0f}, {0, 2, 1, 0.2f}, {0, 2, 3, 0.2f + 0.4f / 4}, {0, 2, 5, 0.2f / 4 + 0.4f},
          {0, 2, 7, 0.9f / 4 + 0.4f}, {0, 2, 9, 1.0f}, {0, 2, 10, 1.0f}, {0, 2, 11, 0.9f}}},
        {"micro detail", RawWith({{eDETAIL_MICRODETAIL, 0.5f}}), {"MP_calcPixelLocalContrast"},
         {{0, 0, 0, 0.1f}, {0, 1, 0, 0.5f}}},
        {"colour filters", RawWith({{eCOLORFILTER_YELLOW, 0.5f}, {eCOLORFILTER_PURPLE, 1.0f}}),
         {"MP_calcPixelColorFilter", "MP_calcPixelColorFilter"},
         {{0, 0, 0, 0.16666667f}, {0, 1, 0, 0.5f * 0.6f}, {1, 0, 0, 0.8333333f}, {1, 1, 0, 0.6f}}},
        {"colour gamma", RawWith({{eCOLOR_GAMMA_GREEN, 0.4f}}), {"MP_calcPixelGammaColor"},
         {{0, 0, 0, 0.5f}, {0, 1, 0, 0.5f + 0.25f * 0.4f}}},
        {"palette", RawWith({{ePALETTE_MAGENTA, 0.1f}}), {"MP_calcPixelColorPalette"}, {{0, 7, 0, 0.1f}, {0, 0, 0, 0.5f}}},
        {"colour lights and shadows", RawWith({{eCOLOR_SHADOWS, 0.3f}}), {"MP_calcPixelColorLightShadow"},
         {{0, 0, 0, 0.5f}, {0, 1, 0, 0.3f}}},
        {"bleach bypass", RawWith({{eCOLOR_BLEACHBYPASS, 0.5f}}), {"MP_calcPixelBleachBypass"},
         {{0, 0, 0, 0.325f}, {0, 1, 0, 0.45f}}},
        {"vignette only", RawWith({{eDISTORTION_VIGNETTE, 0.75f}}), {"MP_calcPixelVignette"},
         {{0, 0, 0, 0.5f + 0.35f * std::pow(0.5f, 1.5f)}, {0, 3, 1, 0.5f}, {0, 4, 3, 1.0f}}},
        {"rotation", RawWith({{eDISTORTION_ROTATE, 0.6f}, {eDISTORTION_ZOOM, 0.5f}, {eDISTORTION_TRAPEZV, 0.2f}}),
         {"MP_calcPixelRAWGeometry"},
         {{0, 3, 0, 0.6f}, {0, 4, 0, 0.0f}, {0, 7, 1, 0.5f}, {0, 8, 0, 0.0f}, {0, 9, 1, 0.8f}, {0, 9, 2, 0.5f}}},
        {"gauss blur", RawWith({{eFX_GAUSS_BLUR, 0.25f}}), {"MP_calcPixelGaussSmooth"},
         {{0, 0, 0, 0.125f}, {0, 1, 1, 25.0f}}},
        {"fractal grain", RawWith({{eFX_FRACTALGRAIN, 0.5f}}),
         {"MP_calcPixelFractalGrain", "MP_calcPixelColorIntensity", "MP_calcPixelBasicTools",
          "MP_calcPixelFractalGrain"},
         {{0, 1, 0, 0.94f}, {0, 2, 0, 0.75f}, {1, 0, 0, 0.3f}, {2, 1, 0, 0.5f - 0.15f * 0.5f}, {3, 1, 0, 0.005f}}},
        {"sepia", RawWith({{eFX_SEPIA, 0.3f}}), {"MP_calcPixelSepia"},
         {{0, 0, 1, 0.3f}, {0, 0, 10, 1.0f}, {0, 0, 11, 0.3f}, {0, 1, 2, 0.92941177f}, {0, 1, 4, 0.47058824f}}},
        {"graduated filters top and right", RawWith({{eFX_ND_TOP, 0.7f}, {eFX_ND_RIGHT, 0.2f}}),
         {"MP_calcPixelTiltGamma", "MP_calcPixelTiltGamma"},
         {{0, 0, 0, 0.7f}, {0, 2, 1, 1.0f}, {0, 2, 2, 0.75f}, {1, 0, 0, 0.2f}, {1, 2, 0, 0.0f}, {1, 2, 3, 0.75f}}},
        {"sharpening", RawWith({{eDENOISE_SHARPEN, 0.4f}, {eDENOISE_QUALITY, 1.0f}}), {"MP_calcPixelHDLumSharpen"},
         {{0, 0, 0, 0.4f}, {0, 1, 0, 1.0f}}},
    };
    // A new recorder and series for each row, so run numbers start at 0 and no parameter values
    // carry over in `calls`.
    for (const auto& c : cases) {
        RawRecorder rec;
        RawSeries s;
        const std::vector<u16> src = RawRamp(kRawW, kRawH);
        std::vector<u16> dst(src.size());
        EXPECT_EQ(s.develop(c.block, src, dst), MP_SUCCESS) << c.name;
        EXPECT_EQ(rec.kernels(), c.kernels) << c.name;
        // A wrong kernel list has been reported above; going on would index `calls` with run
        // numbers that may not exist.
        if (rec.calls.size() != c.kernels.size()) continue;
        for (const RawExpect& e : c.values)
            EXPECT_FLOAT_EQ(rec.calls[e.call].row[e.row][e.index], e.value)
                << c.name << ": run " << e.call << " P" << e.row << "[" << e.index << "]";
        for (const RawCall& call : rec.calls) {
            EXPECT_EQ(call.debugDuring, 0) << c.name;
            EXPECT_FLOAT_EQ(call.scaling, 1.0f) << c.name;
        }
        // Every run adds 1000 in the recorder: the developed buffer shows each run once.
        const int runs = int(c.kernels.size());
        // Sample 3 starts at 291, far from clipping. The four runs of the fractal grain must give
        // 4291, which holds only if each run reads the output of the one before. Brilliance is not
        // in the table because it mixes its result back and would add less than 1000.
        EXPECT_EQ(dst[3], u16(std::min(65535, int(src[3]) + 1000 * runs))) << c.name;
    }
}

TEST(RawDevelopment, StepsRunInChainOrderAndShareTheProgressByCost) {
    RawRecorder rec;
    RawSeries s;
    const std::vector<u16> src = RawRamp(kRawW, kRawH);
    std::vector<u16> dst(src.size());
    // Given out of order on purpose: sharpening last, de-noise first, the geometry between.
    const SRawDevelopmentBlock b = RawWith(
        {{eDENOISE_SHARPEN, 0.3f}, {eDISTORTION_LENS, 0.6f}, {eDENOISE_COLOR, 0.2f}, {eDENOISE_QUALITY, 0.0f}});
    // Progress id 22, start 0.2, span 0.5 and a final divisor of 2, which applies to the offsets
    // inside the chain.
    EXPECT_EQ(s.series.CalcRAWAdjustOnBuffer(&b, kRawW, kRawH, src.data(), dst.data(), 22, 0.2f, 0.5f, 2.0f), MP_SUCCESS);
    ASSERT_EQ(rec.kernels(), (std::vector<std::string>{"MP_calcPixelDeNoiseColor", "MP_calcPixelRAWGeometry",
                                                        "MP_calcPixelHDLumSharpen"}));
    // The cost weights of the three steps in run order; the sharpening counts with a tenth of
    // 678.6. The total is 770.26.
    const double costs[3] = {341.2, 361.2, 678.6 * 0.1};
    const double total = costs[0] + costs[1] + costs[2];
    double done = 0.0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rec.calls[i].progressId, 22);
        // The offset divides the finished share by 2 while the span multiplies the step's share by
        // 0.5, so here the steps join without a gap: they start at 0.2, 0.4215 and 0.656, and the
        // last ends at 0.7, which is 0.2 + 0.5.
        EXPECT_NEAR(rec.calls[i].offset, 0.2 + (done / total) / 2.0, 1e-5) << i;
        EXPECT_NEAR(rec.calls[i].span, 0.5 * costs[i] / total, 1e-5) << i;
        done += costs[i];
    }
    // The record is cleared once and then only overwritten: the sharpening writes P0..P4 and still
    // carries the geometry's P7 and P9; the geometry never writes P10.
    EXPECT_FLOAT_EQ(rec.calls[2].row[7][1], 0.5f);
    EXPECT_FLOAT_EQ(rec.calls[2].row[9][1], 0.5f);
    // Still the zero from the initial clearing, since neither the colour de-noise nor the geometry
    // has written this row.
    EXPECT_FLOAT_EQ(rec.calls[1].row[10][0], 0.0f);
}

TEST(RawDevelopment, HalfSizeBufferScalesNoiseAndSharpeningBySqrtOfTheScale) {
    RawRecorder rec;
    // Twice the buffer in both directions, so the buffer counts as a half-size preview.
    RawSeries s(2 * kRawW, 2 * kRawH);
    const std::vector<u16> src = RawRamp(kRawW, kRawH);
    std::vector<u16> dst(src.size());
    const SRawDevelopmentBlock b = RawWith({{eDENOISE_NOISE, 0.5f}, {eDENOISE_SHARPEN, 0.4f}, {eDENOISE_QUALITY, 0.3f}});
    EXPECT_EQ(s.develop(b, src, dst), MP_SUCCESS);
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_FLOAT_EQ(rec.calls[0].scaling, 0.5f);
    // 0.5^1.2 = 0.435 at full size becomes 0.308 at half size, because the strength is multiplied
    // by sqrt(0.5) = 0.707.
    EXPECT_FLOAT_EQ(rec.calls[0].row[0][0], std::pow(0.5f, 1.2f) * std::sqrt(0.5f));
    // Luminance noise takes runs 0 and 1, so the sharpening is run 2; its strength falls from 0.4
    // to 0.283.
    EXPECT_FLOAT_EQ(rec.calls[2].row[0][0], 0.4f * std::sqrt(0.5f));
}

TEST(RawDevelopment, SettingsAreSetDuringTheChainAndRestoredOnEveryPath) {
    for (int path = 0; path < 4; ++path) {  // success, failure, abort flag, null destination
        // Built anew for each path, since its destructor lowers the abort flag that path 2 raises;
        // otherwise path 3 would start aborted.
        RawRecorder rec;
        RawSeries s;
        rec.failAt = path == 1 || path == 2 ? 0 : -1;
        rec.abortAfter = path == 2;
        // Two values that start one kernel each, so a stop after the first step shows as one call
        // instead of two.
        SRawDevelopmentBlock b = RawWith({{eEXPOSE_EV, 0.7f}, {eFX_FOG, 0.5f}});
        b.SetFlag(ePANORAMA_MODE, true);
        // Any protection type makes the chain ask for a mask, which brings the mask cache into
        // play as one more thing to release on every path.
        b.iProtectType = 3;
        rec.log.clear();
        // Stands in for the real mask calculation: it allocates the cache and stores the image in
        // it, three samples of two bytes per pixel, hence `* 6`. The grey mask is not filled
        // because this test does not check pixels.
        RawDevelopmentHooks().calcProtectMask = [](u16* image, int w, int h, int, int, bool, int, float) {
            MP_AllocMaskCache(w, h, 1);
            if (!MP_GetMaskCacheRGB48()) return false;
            std::memcpy(MP_GetMaskCacheRGB48(), image, size_t(w) * h * 6);
            return true;
        };
        // Both settings start opposite to what the chain needs, debug output on and panorama off.
        // A setting that was not switched, or not put back, therefore shows.
        MP_UI_SetDebugOutput(1);
        MP_UI_SetPanoramaMode(0);
        const std::vector<u16> src = RawRamp(kRawW, kRawH);
        std::vector<u16> dst(src.size());
        const int rc = s.series.CalcRAWAdjustOnBuffer(&b, kRawW, kRawH, src.data(), path == 3 ? nullptr : dst.data(), -1,
                                                      0.0f, 1.0f, 1.0f);
        EXPECT_EQ(rc == MP_SUCCESS, path == 0) << path;
        if (path == 1) {
            EXPECT_EQ(rc, MP_OUTOFMEMORY);
        }
        // The kernel itself answered success here, so `MP_ABORTED` has to come from the chain's
        // own look at the abort flag.
        if (path == 2) {
            EXPECT_EQ(rc, MP_ABORTED);
        }
        // Two runs on success, one when the first run fails or is aborted, and none with a null
        // destination, which must be refused before any kernel starts.
        EXPECT_EQ(rec.calls.size(), path == 0 ? 2u : path == 3 ? 0u : 1u) << path;
        for (const RawCall& c : rec.calls) {
            EXPECT_EQ(c.debugDuring, 0);
            EXPECT_EQ(c.panoramaDuring, 1);
        }
        EXPECT_EQ(MP_UI_GetDebugOutput(), 1) << path;
        EXPECT_EQ(MP_UI_GetPanoramaMode(), 0) << path;
        // The hook allocated this cache, but the chain has to free it, after a failure or an abort
        // as well.
        EXPECT_EQ(MP_GetMaskCacheRGB48(), nullptr) << path;
        MP_UI_SetDebugOutput(0);
    }
}

TEST(RawDevelopment, ProtectionMaskKeepsTheUndevelopedImageWhereItIsEmpty) {
    RawRecorder rec;
    RawSeries s;
    const std::vector<u16> src = RawRamp(kRawW, kRawH);
    std::vector<u16> dst(src.size());
    // Filled in by the hook, to show that type and softening reach the mask calculation unchanged.
    int seenType = 0;
    float seenSoften = 0.0f;
    RawDevelopmentHooks().calcProtectMask = [&](u16* image, int w, int h, int, int, bool show, int type,
                                                float soften) {
        seenType = type, seenSoften = soften;
        MP_AllocMaskCache(w, h, 1);
        std::memcpy(MP_GetMaskCacheRGB48(), image, size_t(w) * h * 6);
        u16* mask = MP_GetMaskCacheGrey16A();
        // A hard edge down the middle: columns 0 to 11 are empty and columns 12 to 23 are full.
        for (int i = 0; i < w * h; ++i) mask[i] = (i % w) < w / 2 ? 0 : 65535;
        // Shows the mask by writing each grey value into all three samples of its pixel,
        // overwriting the image the chain passed in.
        if (show)
            for (int i = 0; i < w * h * 3; ++i) image[i] = mask[i / 3];
        return true;
    };
    SRawDevelopmentBlock b = RawWith({{eEXPOSE_EV, 0.7f}});
    b.iProtectType = 5;
    b.fProtectSoften = 0.25f;
    ASSERT_EQ(s.develop(b, src, dst), MP_SUCCESS);
    EXPECT_EQ(seenType, 5);
    EXPECT_FLOAT_EQ(seenSoften, 0.25f);
    for (int i = 0; i < kRawW * kRawH * 3; ++i) {
        const int x = (i / 3) % kRawW;
        const int developed = std::min(65535, src[i] + 1000);
        // The weights add up to 16384, and a full mask gives the developed image only 16383 of
        // them. Sample 36, the first one in column 12, is 3492 and is developed to 4492; the blend
        // gives 4491, one below the developed value. Where the mask is empty the source must come
        // back exactly. The largest product, 65535 * 16383, still fits in an int.
        const int expected = x < kRawW / 2 ? src[i] : (developed * 16383 + src[i]) >> 14;
        ASSERT_EQ(dst[i], expected) << i;
    }
    // The show flag paints the mask and develops nothing.
    rec.calls.clear();
    // Unlike in the neutral test the block still has a type, so there is a mask to show. The
    // exposure value is active too, yet its kernel must not run.
    b.iProtectShow = 1;
    ASSERT_EQ(s.develop(b, src, dst), MP_SUCCESS);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(dst[0], 0);
    // The last pixel of the first row, in the full half of the mask.
    EXPECT_EQ(dst[3 * (kRawW - 1)], 65535);
}

TEST(RawDevelopment, BrillianceMixesTheKernelResultBySqrtOfTheValue) {
    RawRecorder rec;
    RawSeries s;
    const std::vector<u16> src = RawRamp(kRawW, kRawH);
    std::vector<u16> dst(src.size());
    ASSERT_EQ(s.develop(RawWith({{eEXPOSE_BRILLIANCE, 0.25f}}), src, dst), MP_SUCCESS);
    ASSERT_EQ(rec.kernels(), std::vector<std::string>{"MP_calcPixelWeighedBW"});
    const u32 t = 8192;  // trunc(sqrt(0.25) * 16384)
    for (size_t i = 0; i < src.size(); ++i) {
        const u32 after = std::min(65535, src[i] + 1000);
        // At value 0.25 half of the kernel result is mixed in, so sample 3 goes from 291 to (291 +
        // 1291) / 2 = 791. The two weights add up to 16384, and the sum stays within 32 bits even
        // for 65535.
        ASSERT_EQ(dst[i], u16((src[i] * (16384 - t) + after * t) >> 14)) << i;
    }
    // The kernel gets a reduced strength, checked here only as a range: above zero and below the
    // 0.25 that was set.
    EXPECT_GT(rec.calls[0].row[0][0], 0.0f);
    EXPECT_LT(rec.calls[0].row[0][0], 0.25f);
}

TEST(RawDevelopment, SeriesDevelopmentKeepsTheExposureWhenAStepFailsOrIsAborted) {
    for (int path = 0; path < 3; ++path) {  // success, failing step, aborted step
        RawRecorder rec;
        // Run 1 is the second of the two steps, so the first has already succeeded when the chain
        // stops. The exposure can stay intact only if the steps do not write straight into its
        // image.
        rec.failAt = path == 0 ? -1 : 1;
        rec.abortAfter = path == 2;
        CExposureSeries series;
        series.m_iWidth = kRawW, series.m_iHeight = kRawH;
        auto* e = new CExposure();
        e->m_iWidth = kRawW, e->m_iHeight = kRawH, e->m_iPreviewWidth = kRawW / 2, e->m_iPreviewHeight = kRawH / 2;
        ASSERT_TRUE(e->Allocate());
        const std::vector<u16> image = RawRamp(kRawW, kRawH);
        std::memcpy(e->m_pImage, image.data(), image.size() * 2);
        // 24 * 16 * 3 / 4 is the sample count of the 12 x 8 preview. The constant 5 marks a
        // preview that has not been rebuilt.
        std::fill(e->m_pPreviewImage, e->m_pPreviewImage + kRawW * kRawH * 3 / 4, u16(5));
        series.m_vecExposures.push_back(e);
        MP_UI_SetDebugOutput(1);
        // The block leaves the panorama flag unset, so this checks that a setting which was on
        // before the call is on again afterwards.
        MP_UI_SetPanoramaMode(1);
        const SRawDevelopmentBlock b = RawWith({{eEXPOSE_EV, 0.7f}, {eFX_FOG, 0.4f}});
        const int rc = series.CalcRAWDevelopment(&b);
        EXPECT_EQ(rc == MP_SUCCESS, path == 0) << path;
        EXPECT_EQ(MP_UI_GetDebugOutput(), 1) << path;
        EXPECT_EQ(MP_UI_GetPanoramaMode(), 1) << path;
        const std::vector<u16> now(e->m_pImage, e->m_pImage + image.size());
        if (path == 0) {
            // Sample 0 of the ramp is 0 and both steps add 1000, so the result is 2000.
            EXPECT_EQ(now[0], image[0] + 2000);
            EXPECT_NE(e->m_pPreviewImage[0], 5) << "preview rebuilt from the developed image";
        } else {
            EXPECT_EQ(now, image) << path;
            EXPECT_EQ(e->m_pPreviewImage[0], 5) << path;
            bool said = false;
            // Any logged line with "failed" will do, and it is required for the abort as well as
            // for the failing kernel.
            for (const std::string& line : rec.log) said |= line.find("failed") != std::string::npos;
            EXPECT_TRUE(said) << path;
        }
        MP_UI_SetDebugOutput(0);
        MP_UI_SetPanoramaMode(0);
    }
}

TEST(RawDevelopment, SyntheticDarkAndFlatExposuresAreNotDeveloped) {
    RawRecorder rec;
    CExposureSeries series;
    series.m_iWidth = kRawW, series.m_iHeight = kRawH;
    std::vector<CExposure*> list;
    for (int i = 0; i < 4; ++i) {
        auto* e = new CExposure();
        e->m_iWidth = kRawW, e->m_iHeight = kRawH, e->m_iPreviewWidth = kRawW / 2, e->m_iPreviewHeight = kRawH / 2;
        ASSERT_TRUE(e->Allocate());
        // A flat 100 makes the outcome readable from one sample: 1100 after the single exposure
        // step, 100 if the exposure was passed over.
        std::fill(e->m_pImage, e->m_pImage + kRawW * kRawH * 3, u16(100));
        series.m_vecExposures.push_back(e);
        list.push_back(e);
    }
    list[1]->m_bDark = true;
    list[3]->m_bFlat = true;
    const SRawDevelopmentBlock b = RawWith({{eEXPOSE_EV, 0.7f}});
    ASSERT_EQ(series.CalcRAWDevelopment(&b), MP_SUCCESS);
    // Exposures 0 and 2 only; a dark or flat one costs no kernel run.
    EXPECT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(list[0]->m_pImage[0], 1100);
    EXPECT_EQ(list[1]->m_pImage[0], 100);
    EXPECT_EQ(list[2]->m_pImage[0], 1100);
    EXPECT_EQ(list[3]->m_pImage[0], 100);
    // Two developed of two: the second starts half-way, without geometry the factor is 1.
    EXPECT_EQ(rec.calls[1].progressId, 22);
    EXPECT_NEAR(rec.calls[1].offset, 0.5f, 1e-6);
    EXPECT_NEAR(rec.calls[1].span, 0.5f, 1e-6);
}

TEST(RawDevelopment, GeometryOnOneBufferAndOnThePainterMasks) {
    RawRecorder rec;
    RawSeries s;
    const int w = 6, h = 4;
    // The map has one sample per pixel, but the kernel runner reads and writes three, so the map
    // must be widened for the run and narrowed again afterwards. `work` has room for the
    // three-sample form.
    std::vector<u16> map(size_t(w) * h), work(size_t(w) * h * 3);
    for (size_t i = 0; i < map.size(); ++i) map[i] = u16(i * 100);
    // Just past the 0.0001 at which rotation starts to count, so the smallest useful turn is
    // enough to run the kernel.
    const SRawDevelopmentBlock rotate = RawWith({{eDISTORTION_ROTATE, 0.5002f}});
    ASSERT_EQ(s.series.ApplyRAWGeometry(&rotate, w, h, map.data(), work.data(), 1), MP_SUCCESS);
    ASSERT_EQ(rec.kernels(), std::vector<std::string>{"MP_calcPixelRAWGeometry"});
    EXPECT_EQ(rec.calls[0].progressId, -1);
    EXPECT_FLOAT_EQ(rec.calls[0].row[3][0], 0.5002f);
    for (size_t i = 0; i < map.size(); ++i) ASSERT_EQ(map[i], u16(i * 100 + 1000));
    // A failed run leaves the map as it was.
    rec.failAt = 1;
    const std::vector<u16> kept = map;
    EXPECT_EQ(s.series.ApplyRAWGeometry(&rotate, w, h, map.data(), work.data(), 1), MP_OUTOFMEMORY);
    EXPECT_EQ(map, kept);
    EXPECT_EQ(s.series.ApplyRAWGeometry(&rotate, w, h, nullptr, work.data(), 1), MP_ZEROPOINTER);

    // Painter masks: only existing entries, in group order, and only when the geometry moves.
    rec.calls.clear();
    // Needed together with the clearing: the run count starts at 0 again, and a leftover 1 would
    // make the second painter buffer fail.
    rec.failAt = -1;
    std::vector<u16> effect(size_t(w) * h, 10), texture(size_t(w) * h, 20), composite(size_t(w) * h * 3, 30);
    // Fills three slots, one of each kind, and leaves the others alone. The indices differ so that
    // a mix-up between the arrays would show in the log or in the buffers.
    RawDevelopmentHooks().painterBuffers = [&](SRawPainterBuffers* p) {
        p->width = w, p->height = h;
        p->effectMasks[2] = effect.data();
        p->compositeImages[1] = composite.data();
        p->textureMasks[15] = texture.data();
        return true;
    };
    // A vignette runs through the geometry kernel family but moves no pixel, so the painted masks
    // still fit and must not be touched.
    const SRawDevelopmentBlock vignette = RawWith({{eDISTORTION_VIGNETTE, 0.9f}});
    s.series.CalcRAWAdjustSelectivePainterMasks(&vignette);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(effect[0], 10);
    rec.log.clear();
    // Static because the progress sink is a lambda without captures, which can still reach a
    // static variable. It is cleared explicitly since it outlives the test body when tests are
    // repeated.
    static std::vector<float> steps;
    steps.clear();
    MP_SetProgressSink([](int id, float v) {
        if (id == 22) steps.push_back(v);
    });
    s.series.CalcRAWAdjustSelectivePainterMasks(&rotate);
    InstallProgressSink();
    // The 55 entries move step 22 from 0.7 to 0.9: the 15 effect masks by 3/79, the 8 composites by 6.4/79.
    ASSERT_EQ(steps.size(), 56u);
    // Empty slots advance the bar as well. The expected values fit weights of 1 for each of the 15
    // effect masks, 4 for each of the 8 composites and 1 for each of the other 32 entries, 79 in
    // all, spread over 0.2. The bar thus stands at 0.738 after the effect masks and 0.819 after
    // the composites. The 56th value is a closing 0.9.
    EXPECT_NEAR(steps[14], 0.7f + 3.0f / 79.0f, 1e-5);
    EXPECT_NEAR(steps[22], 0.7f + 9.4f / 79.0f, 1e-5);
    EXPECT_NEAR(steps[54], 0.9f, 1e-5);
    EXPECT_FLOAT_EQ(steps[55], 0.9f);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i], steps[i - 1]);
    EXPECT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(effect[0], 1010);
    EXPECT_EQ(composite[0], 1030);
    EXPECT_EQ(texture[0], 1020);
    // The composite image is transformed between the two masks but writes no log line.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"RAWAdjust EffectMask: 2\n", "RAWAdjust TextureMask: 15\n"}));
}

TEST(RawDevelopment, NeedsGeometryTable) {
    // The limits differ by value: lens and rotation count from 0.0001 away from 0.5, while zoom
    // needs 0.001. That is why lens 0.5001 needs geometry and zoom 0.5009 does not. Both
    // directions count, as rotation 0.4999 shows. The vignette never does.
    const struct {
        EValueFloat value;
        float x;
        bool needs;
    } cases[] = {
        {eDISTORTION_VIGNETTE, 0.9f, false}, {eDISTORTION_LENS, 0.5001f, true},  {eDISTORTION_LENS, 0.50009f, false},
        {eDISTORTION_ROTATE, 0.4999f, true}, {eDISTORTION_ZOOM, 0.5009f, false}, {eDISTORTION_ZOOM, 0.501f, true},
        {eDISTORTION_VERTICAL, 0.3f, true},  {eDISTORTION_HORIZONTAL, 0.6f, true}, {eDISTORTION_ASPECT, 0.49f, true},
        {eDISTORTION_SCROLLH, 0.6f, true},   {eDISTORTION_SCROLLV, 0.4f, true},  {eDISTORTION_TRAPEZH, 0.6f, true},
        {eDISTORTION_TRAPEZV, 0.6f, true},   {eDISTORTION_STRETCHH, 0.6f, true}, {eDISTORTION_STRETCHV, 0.6f, true},
        {eFX_FOG, 0.6f, false},
    };
    CExposureSeries series;
    // A missing block means no geometry instead of an error.
    EXPECT_FALSE(series.NeedsRAWGeometry(nullptr));
    for (const auto& c : cases) {
        SRawDevelopmentBlock b = SRawDevelopmentBlock::Neutral();
        b.SetValue(c.value, c.x);
        EXPECT_EQ(series.NeedsRAWGeometry(&b), c.needs) << c.value << " = " << c.x;
    }
    SRawDevelopmentBlock autofit = SRawDevelopmentBlock::Neutral();
    // Fitting the frame has nothing to do when nothing is moved, so the flag alone does not ask
    // for geometry.
    autofit.SetFlag(eDISTORTION_AUTOFIT, true);
    EXPECT_FALSE(series.NeedsRAWGeometry(&autofit));
}

TEST(RawDevelopment, ValueBlockStorageOrder) {
    // Words after the three header words: the spots of a few values and the two flags.
    const struct {
        // The flag words lie among the values: word 88 is the autofit flag, so
        // `eDISTORTION_SCROLLV` is at 87 and `eFX_FOG` already at 89. Numbers outside the values,
        // -1 and 101, answer -1.
        int value, word;
    } cases[] = {{eWHITEBALANCE_TEMPERATURE, 0}, {ePALETTE_MAGENTA, 66}, {eCOLORFILTER_RED, 67},
                 {eCOLORFILTER_PURPLE, 74}, {eDISTORTION_VIGNETTE, 75}, {eDISTORTION_SCROLLV, 87},
                 {eFX_FOG, 89},  {eFX_POLFILTER, 92}, {eFX_SEPIA, 93}, {eFX_FRACTALGRAIN, 95},
                 {eFX_GAUSS_BLUR, 96}, {eFX_AURA, 97}, {eFX_ND_TOP, 98}, {eFX_ND_RIGHT, 101},
                 {-1, -1}, {101, -1}};
    for (const auto& c : cases) EXPECT_EQ(SRawDevelopmentBlock::WordOfValue(c.value), c.word) << c.value;
    EXPECT_EQ(SRawDevelopmentBlock::WordOfFlag(eDISTORTION_AUTOFIT), 88);
    EXPECT_EQ(SRawDevelopmentBlock::WordOfFlag(ePANORAMA_MODE), 102);
    // Every value and flag has a word of its own.
    std::vector<int> used(103, 0);
    // Each index must be a real word here; a value without one would answer -1 and index in front
    // of the vector.
    for (int v = 0; v < eVALUEFLOAT_COUNT; ++v) ++used[SRawDevelopmentBlock::WordOfValue(v)];
    ++used[88], ++used[102];
    // 101 values and two flags fill the 103 words. A 0 would be a gap in the stored block and a 2
    // would mean that two settings overwrite each other.
    for (int wd = 0; wd < 103; ++wd) EXPECT_EQ(used[wd], 1) << wd;
}

TEST(RawDevelopment, FitThumbnailSizeTable) {
    const struct {
        int w, h;
    } cases[] = {{4000, 3000}, {4000, 2000}, {3000, 4000}, {161, 121}, {1000, 125}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        FitThumbnailSize(c.w, c.h, &w, &h);
        // Covers 160 x 120, and one more step of 0.999 would not.
        EXPECT_GE(w, 160) << c.w << "x" << c.h;
        EXPECT_GE(h, 120) << c.w << "x" << c.h;
        EXPECT_TRUE(w <= 161 || h <= 121) << c.w << "x" << c.h << " -> " << w << "x" << h;
    }
    int w = 0, h = 0;
    FitThumbnailSize(4000, 3000, &w, &h);
    EXPECT_LE(w, 161);
    EXPECT_LE(h, 121);
    // The height is the limiting side: 2000 shrinks to 120, a factor of 0.06, which leaves a width
    // of about 240.
    FitThumbnailSize(4000, 2000, &w, &h);
    EXPECT_NEAR(w, 240, 2);
    EXPECT_LE(h, 121);
    // Sizes with a side already at or below its limit, 160 wide or 120 high, come back unchanged
    // however long the other side is: shrinking would push the short side under the limit.
    const struct {
        int w, h;
    } kept[] = {{150, 1000}, {160, 5000}, {5000, 120}, {0, 0}};
    // `w` and `h` keep the previous result from row to row, so the 0 x 0 case, following 5000 x
    // 120, also proves that zeros are written out.
    for (const auto& c : kept) {
        FitThumbnailSize(c.w, c.h, &w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    FitThumbnailSize(4000, 3000, nullptr, &h);  // either output may be null
    FitThumbnailSize(4000, 3000, &w, nullptr);
}

TEST(RawDevelopment, RealKernelsDevelopAlikeAtOneAndFourThreadsAndAnAbortKeepsTheExposure) {
    // Every step family once, through the engine's own per-kernel entry.
    SRawDevelopmentBlock b = RawWith({{eDENOISE_COLOR, 0.3f},    {eWHITEBALANCE_TEMPERATURE, 0.4f},
                                   {eEXPOSE_EV, 0.6f},        {eEXPOSE_BRILLIANCE, 0.3f},
                                   {eEXPOSE_CONTRAST, 0.7f},  {eDETAIL_CLARITY, 0.5f},
                                   {eCOLORFILTER_GREEN, 0.4f}, {eDISTORTION_ROTATE, 0.55f},
                                   {eFX_FRACTALGRAIN, 0.3f},  {eFX_ND_TOP, 0.6f}});
    const int w = 64, h = 48;
    const std::vector<u16> src = MakeScene(w, h);
    std::vector<std::vector<u16>> results;
    // Each development derives the luminance weights from its image (smart colour-space
    // adaption): every run starts from the same weights.
    const auto sameStart = [] { MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f); };
    for (int threads : {1, 4}) {
        SetThreads(threads, true);
        sameStart();
        CExposureSeries series;
        series.m_iWidth = w, series.m_iHeight = h;
        std::vector<u16> dst(src.size());
        ASSERT_EQ(series.CalcRAWAdjustOnBuffer(&b, w, h, src.data(), dst.data(), -1, 0.0f, 1.0f, 1.0f), MP_SUCCESS);
        // More than half of the samples must have changed. Without this the comparison below would
        // also pass if both developments merely copied the source.
        EXPECT_GT(CountDifferences(dst.data(), src.data(), dst.size()), dst.size() / 2);
        results.push_back(dst);
    }
    // Bit for bit the same, with no tolerance: the number of threads must not influence the
    // result.
    EXPECT_EQ(CountDifferences(results[0].data(), results[1].data(), results[0].size()), 0u);

    CExposureSeries series;
    series.m_iWidth = w, series.m_iHeight = h;
    auto* e = new CExposure();
    e->m_iWidth = w, e->m_iHeight = h, e->m_iPreviewWidth = w / 2, e->m_iPreviewHeight = h / 2;
    ASSERT_TRUE(e->Allocate());
    std::memcpy(e->m_pImage, src.data(), src.size() * 2);
    series.m_vecExposures.push_back(e);
    // Raised before the call, so the chain starts with the abort pending; it must report something
    // other than success and leave the stored image alone.
    MP_UI_SetAbort(1);
    EXPECT_NE(series.CalcRAWDevelopment(&b), MP_SUCCESS);
    // Nothing in this test lowers the flag by itself, since no recorder is in use, and the
    // development below would stop as well.
    MP_UI_SetAbort(0);
    EXPECT_EQ(CountDifferences(e->m_pImage, src.data(), src.size()), 0u);
    sameStart();
    ASSERT_EQ(series.CalcRAWDevelopment(&b), MP_SUCCESS);
    // Developing the stored exposure gives the same samples as the plain buffer call above, and
    // the aborted attempt has left nothing behind that changes them.
    EXPECT_EQ(CountDifferences(e->m_pImage, results[1].data(), src.size()), 0u);
}

namespace {
// Counts which of the two ways of refreshing the luminance reference the chain takes, and
// remembers the last image it was given.
struct RawLuminanceHost : ISeriesHost {
    int fromImage = 0, fixed = 0;
    const u16* lastImage = nullptr;
    bool createLuminanceRGBFromMaster(const u16* image, int, int, int) override {
        ++fromImage;
        lastImage = image;
        return true;
    }
    void applyLuminanceWeights() override { ++fixed; }
};
}  // namespace

TEST(RawDevelopment, LuminanceReferenceIsRefreshedBeforeAndTwiceDuringAnActiveChain) {
    // The smart colour-space option decides the way: on, the weights are derived from the image;
    // off, the fixed ones are applied. An active block asks three times by one way and not at all
    // by the other, and a neutral block never asks.
    const struct {
        bool smart;
        SRawDevelopmentBlock block;
        int fromImage, fixed;
    } cases[] = {{true, SRawDevelopmentBlock::Neutral(), 0, 0},
                 {true, RawWith({{eFX_AURA, 0.5f}}), 3, 0},
                 {false, RawWith({{eFX_AURA, 0.5f}}), 0, 3}};
    // The options are shared by the whole program, so the value found here is put back after the
    // loop.
    const bool savedSmart = SeriesProgramOptions().m_bSmartColorspace;
    for (const auto& c : cases) {
        RawRecorder rec;
        RawLuminanceHost host;
        SetSeriesHost(&host);
        SeriesProgramOptions().m_bSmartColorspace = c.smart;
        RawSeries s;
        const std::vector<u16> src = RawRamp(kRawW, kRawH);
        std::vector<u16> dst(src.size());
        EXPECT_EQ(s.develop(c.block, src, dst), MP_SUCCESS);
        // The host is a local object; it is unregistered before the pass ends so that no pointer
        // to it remains.
        SetSeriesHost(nullptr);
        EXPECT_EQ(host.fromImage, c.fromImage) << c.smart;
        EXPECT_EQ(host.fixed, c.fixed) << c.smart;
        if (c.fromImage) {
            // The last refresh must look at the buffer being developed, not at the untouched
            // source.
            EXPECT_EQ(host.lastImage, dst.data());
        }
    }
    SeriesProgramOptions().m_bSmartColorspace = savedSmart;
}
