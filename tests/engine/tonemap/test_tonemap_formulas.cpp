// Tables, adaptation formulas at known values, worker choice, regions, progress and failures of
// the local tone-mapping operators and the base step of the iterative tone mappings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tonemap/mp_tonemap_internal.h"
#include "tonemap_fixture.h"

using namespace tmtest;

namespace {

class ToneMapping : public ::testing::Test {
protected:
    void SetUp() override {
        MP_Init("", 4, 1920, 1080);
        MP_UI_SetDebugOutput(0);
        MP_TMResetTableCaches();
    }
    void TearDown() override {
        MP_UI_SetAbort(0);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetSupersampling(0);
        MP_SetProgressSink(nullptr);
        MP_KernelProgressId = -1;
        MP_KernelProgressOffset = 0.0f;
        MP_KernelProgressScale = 1.0f;
        g_TMWorkerOverride = 0;
    }
};

struct Driver {
    const char* name;
    MP_ToneMappingDriver driver;
};
const Driver kLocal[] = {
    {"meandiff", MP_calcPixelTMmeandiff},   {"meanlog", MP_calcPixelTMmeanlog},
    {"meanlin", MP_calcPixelTMmeanlin},     {"meanexp", MP_calcPixelTMmeanexp},
    {"fattal", MP_calcPixelTMfattal},       {"intense", MP_calcPixelTMintense},
    {"gradlum", MP_calcPixelTMgradlum},     {"constgradlum", MP_calcPixelTMconstgradlum},
    {"sigmoid", MP_calcPixelTMsigmoid},     {"lummeangrad", MP_calcPixelTMlummeangrad},
};

// The iterative base step as a driver with its own buffers.
int iterStep(int w, int h, u16* src, u16* dst, int sb, int db, Params* p) {
    std::vector<u16> plane((size_t)w * h), weights((size_t)w * h * 3);
    return MP_MT_CalcIterTMStep(w, h, src, dst, sb, db, p, plane.data(), weights.data());
}

TEST_F(ToneMapping, GlobalTables) {
    EXPECT_FLOAT_EQ(g_ExpTable[0], 1.0f);
    EXPECT_NEAR(g_ExpTable[65535], std::exp(-1.0f), 1e-7);
    EXPECT_FLOAT_EQ(g_Log2Table[0], 0.001f);
    EXPECT_NEAR(g_Log2Table[32768], std::log2(1.0 + 32768.0 / 65535.0), 1e-6);
    EXPECT_FLOAT_EQ(g_Log2Table[65535], 1.0f);
}

// Spatial weights: a Gaussian with f = 65535 / (2 r^2); with f = 1 / r^2 only 1, exp(-1/65535)
// and exp(-2/65535), so those operators weigh neighbours by the range weight alone.
TEST_F(ToneMapping, SpatialKernelTable) {
    const int r = 20;
    ASSERT_EQ(MP_TMCalcKernelWeights(r, 65535.0f / (2.0f * r * r)), MP_SUCCESS);
    EXPECT_FLOAT_EQ(MP_TMKernelWeight(0, 0), 1.0f);
    EXPECT_NEAR(MP_TMKernelWeight(r, 0), std::exp(-0.5), 1e-4);
    EXPECT_NEAR(MP_TMKernelWeight(-r, r), std::exp(-1.0), 1e-4);
    EXPECT_FLOAT_EQ(MP_TMKernelWeight(7, -3), MP_TMKernelWeight(-3, 7));
    ASSERT_EQ(MP_TMCalcKernelWeights(r, 1.0f / (r * r)), MP_SUCCESS);
    EXPECT_FLOAT_EQ(MP_TMKernelWeight(r, r), g_ExpTable[2]);
    EXPECT_FLOAT_EQ(MP_TMKernelWeight(r, 0), g_ExpTable[1]);
    EXPECT_FLOAT_EQ(MP_TMKernelWeight(3, 4), g_ExpTable[0]);
    // Columns beyond r (a row table wider than the radius) follow the same formula.
    ASSERT_EQ(MP_TMCalcKernelWeights(6, 65535.0f / 72.0f, 8), MP_SUCCESS);
    EXPECT_FLOAT_EQ(MP_TMKernelWeight(1, 8), g_ExpTable[(int)(65.0f * (65535.0f / 72.0f))]);
    EXPECT_FLOAT_EQ(MP_TMKernelWeight(-6, -8), g_ExpTable[65535]);
}

// The fixed-point luminance weights are truncated, so white lies a little below 65535.
TEST_F(ToneMapping, LuminancePlaneOfWhite) {
    struct {
        float r, g, b;
        u16 expected;
    } cases[] = {{0.3333f, 0.3333f, 0.3333f, 65519}, {0.2125f, 0.7154f, 0.0721f, 65531}, {0.299f, 0.587f, 0.114f, 65527}};
    const Image white = makeFlat(4, 3, 65535, 65535, 65535);
    for (auto& c : cases) {
        Params p = makeParams(0.1f, 0.5f, 0.0f);
        p.lumr = c.r, p.lumg = c.g, p.lumb = c.b;
        std::vector<u16> plane(12);
        ASSERT_EQ(MP_TMCalcLuminancePlane(4, 3, white.data(), plane.data(), nullptr, &p), MP_SUCCESS);
        for (u16 v : plane) EXPECT_EQ(v, c.expected);
    }
}

// Log-ratio table of the mean-log operator at the strengths 0.5, 1 and 0.
TEST_F(ToneMapping, MeanLogRatioTable) {
    const Image img = makeFlat(8, 8, 30000, 30000, 30000);
    Image dst(img.size());
    Params p = makeParams(0.05f, 0.5f, 0.0f);
    ASSERT_EQ(MP_calcPixelTMmeanlog(8, 8, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_SUCCESS);
    EXPECT_NEAR(g_TMLogRatioTable[0], 24.273f, 0.002f);
    EXPECT_NEAR(g_TMLogRatioTable[655], 6.400f, 0.001f);
    EXPECT_NEAR(g_TMLogRatioTable[16383], 1.349f, 0.001f);
    EXPECT_NEAR(g_TMLogRatioTable[32768], 1.0004f, 0.0001f);
    EXPECT_NEAR(g_TMLogRatioTable[65535], 0.7649f, 0.0001f);
    p = makeParams(0.05f, 1.0f, 0.0f);
    ASSERT_EQ(MP_calcPixelTMmeanlog(8, 8, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_SUCCESS);
    EXPECT_NEAR(g_TMLogRatioTable[0], 999.98f, 0.01f);
    EXPECT_NEAR(g_TMLogRatioTable[16383], 3.106f, 0.001f);
    EXPECT_NEAR(g_TMLogRatioTable[65535], 0.99999f, 0.00001f);
    p = makeParams(0.05f, 0.0f, 0.0f);
    ASSERT_EQ(MP_calcPixelTMmeanlog(8, 8, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_SUCCESS);
    for (int i = 0; i < 65536; i += 97) {
        EXPECT_GE(g_TMLogRatioTable[i], 0.9934f);
        EXPECT_LE(g_TMLogRatioTable[i], 1.0004f);
    }
}

// Gain table of the iterative base step.
TEST_F(ToneMapping, IterativeGainTable) {
    const Image img = makeFlat(8, 8, 30000, 30000, 30000);
    Image dst(img.size());
    struct {
        float strength;
        int index;
        float value, tolerance;
    } cases[] = {{1.0f, 0, 0.0f, 1e-6f},      {1.0f, 655, 75.03f, 0.01f},    {1.0f, 6554, 8.659f, 0.001f},
                 {1.0f, 32768, 1.915f, 0.001f}, {1.0f, 65535, 1.0f, 1e-5f},  {0.5f, 0, 0.4995f, 1e-6f},
                 {0.5f, 655, 20.12f, 0.01f},    {0.5f, 6554, 2.764f, 0.001f}, {0.5f, 32768, 1.0005f, 0.0001f},
                 {0.5f, 65535, 0.7611f, 0.0001f}, {0.0f, 0, 0.999f, 1e-6f},  {0.0f, 1, 1.0495f, 0.0001f}};
    for (auto& c : cases) {
        Params p = makeParams(0.05f, c.strength, 0.0f);
        ASSERT_EQ(iterStep(8, 8, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_SUCCESS);
        EXPECT_NEAR(g_TMIterGainTable[c.index], c.value, c.tolerance) << c.strength << " at " << c.index;
    }
    // Strength 0: 0.9990 to 0.9992 from M = 0.01 on; the signed range weights mirror R.
    for (int i = 656; i < 65536; i += 101) {
        EXPECT_GE(g_TMIterGainTable[i], 0.9990f);
        EXPECT_LE(g_TMIterGainTable[i], 0.9992f);
    }
    EXPECT_EQ(g_TMSignedRangeWeightTable[65535 + 1234], g_TMSignedRangeWeightTable[65535 - 1234]);
    EXPECT_FLOAT_EQ(g_TMSignedRangeWeightTable[65535], 999.99994f);
}

// A flat grey image: every neighbourhood has M = L and no contrast (D = Z = 0), so each
// operator scales the pixel by its adaptation factor at that mean; the values are the
// operators' documented factors. With the weights (1, 0, 0) L is the red sample; light
// compression 0 leaves W = c0; the masking curve at 1.
struct FlatCase {
    const char* name;
    MP_ToneMappingDriver driver;
    float strength;
    u16 grey;
    float factor;  // T = W * factor
};

TEST_F(ToneMapping, FlatImageFactors) {
    const FlatCase cases[] = {
        {"fattal 0.5 at M 0.5", MP_calcPixelTMfattal, 0.5f, 32768, 1.0010f},
        {"fattal 0.5 at M 0.25", MP_calcPixelTMfattal, 0.5f, 16384, 1.4687f},
        {"fattal 1 at M 0.5", MP_calcPixelTMfattal, 1.0f, 32768, 1.9346f},
        {"fattal 1 at M 0.25", MP_calcPixelTMfattal, 1.0f, 16384, 3.7384f},
        {"meanexp 0.5", MP_calcPixelTMmeanexp, 0.5f, 32768, 1.3563f},
        {"meanlin 0.5", MP_calcPixelTMmeanlin, 0.5f, 32768, 1.0771f},
        {"meanlog 0.5", MP_calcPixelTMmeanlog, 0.5f, 32768, 1.0004f},
        {"meandiff 0.5", MP_calcPixelTMmeandiff, 0.5f, 32768, 0.6713f / 0.5f},
        {"meandiff 1", MP_calcPixelTMmeandiff, 1.0f, 32768, 0.8392f / 0.5f},
        {"constgradlum 0.5", MP_calcPixelTMconstgradlum, 0.5f, 32768, 0.499f + 0.501f * 0.75f / 0.51f},
        {"gradlum 0.5", MP_calcPixelTMgradlum, 0.5f, 32768, 1.0f - 0.99f * 0.501f + 0.75f * 0.99f * 0.501f / 0.51f},
        {"lummeangrad 0.5", MP_calcPixelTMlummeangrad, 0.5f, 32768, 0.499f + 0.501f / 0.51f},
        {"intense 0.5", MP_calcPixelTMintense, 0.5f, 32768, (0.4f * 0.501f + 0.1f) * 3.0f},
        {"sigmoid 0.5", MP_calcPixelTMsigmoid, 0.5f, 32768, 0.9055f},
        {"iterative step 0.5", iterStep, 0.5f, 32768, 1.0005f},
    };
    constexpr int W = 40, H = 30;
    for (const FlatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Image img = makeFlat(W, H, c.grey, c.grey, c.grey);
        Image dst(img.size());
        Params p = makeParams(0.1f, c.strength, 0.0f);
        p.lumr = 1.0f, p.lumg = 0.0f, p.lumb = 0.0f;
        ASSERT_EQ(c.driver(W, H, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_SUCCESS);
        const float L = (float)c.grey / 65535.0f;
        const float Wc = (float)c.grey * 1.5259022e-5f;
        const float T = Wc * c.factor;
        const float a = 0.7f * std::min(T, 1.0f);
        const float x = 2.0f * (0.5f - L);
        const float k = std::pow(x, 6.0f);
        const float expected = (Wc * (a * (1 - k) + k) + T * (1 - a) * (1 - k)) * 65535.0f;
        const int centre = (int)dst[((H / 2) * W + W / 2) * 3];
        EXPECT_NEAR(centre, expected, 3.0);
        // The image stays flat, up to the mean-difference operator's colour sums, which start at
        // 0.01 and so depend a little on how many neighbours a border pixel has.
        const int tolerance = c.driver == MP_calcPixelTMmeandiff ? 1 : 0;
        for (size_t i = 0; i < dst.size(); ++i) ASSERT_NEAR((int)dst[i], centre, tolerance) << "sample " << i;
    }
}

// Fattal: a black neighbourhood (M = 0) gives T = (1 - s) W; the operator's detail sliders 3
// and 4 are not read.
TEST_F(ToneMapping, FattalBlackNeighbourhoodAndUnusedSliders) {
    Image img = makeFlat(24, 24, 0, 0, 0);
    Image d1(img.size()), d2(img.size());
    Params p = makeParams(0.1f, 0.5f, 0.0f);
    Params q = p;
    q.p[3][0] = 0.9f, q.p[4][0] = 0.7f;
    ASSERT_EQ(MP_calcPixelTMfattal(24, 24, img.data(), d1.data(), 6, 6, &p), MP_SUCCESS);
    ASSERT_EQ(MP_calcPixelTMfattal(24, 24, img.data(), d2.data(), 6, 6, &q), MP_SUCCESS);
    EXPECT_TRUE(d1 == d2);
    for (u16 v : d1) EXPECT_EQ(v, 0);
}

// At r = 1 the radius-1 worker and the general worker see the same 3 x 3 neighbourhood inside
// the image. (Not the Fattal operator: its general worker takes the centre luminance from the
// pixel's colour in floating point, its radius-1 worker from the luminance plane.)
TEST_F(ToneMapping, RadiusOneAndGeneralWorkersAgreeInside) {
    const Image img = makeWindowScene(64, 40);
    for (const Driver& d : kLocal) {
        if (d.driver == MP_calcPixelTMfattal) continue;
        SCOPED_TRACE(d.name);
        Params p = makeParams(0.0f, 0.7f, 0.3f);
        Params q = p;
        Image a(img.size()), b(img.size());
        g_TMWorkerOverride = 2;
        ASSERT_EQ(d.driver(64, 40, const_cast<u16*>(img.data()), a.data(), 6, 6, &p), MP_SUCCESS);
        g_TMWorkerOverride = 1;
        ASSERT_EQ(d.driver(64, 40, const_cast<u16*>(img.data()), b.data(), 6, 6, &q), MP_SUCCESS);
        g_TMWorkerOverride = 0;
        // Colour sums of the mean-difference operator start at 0 in the radius-1 worker.
        const int tolerance = d.driver == MP_calcPixelTMmeandiff ? 1 : 0;
        for (int y = 1; y < 39; ++y)
            for (int x = 1; x < 63; ++x)
                for (int k = 0; k < 3; ++k) {
                    const size_t i = ((size_t)y * 64 + x) * 3 + k;
                    ASSERT_NEAR((int)a[i], (int)b[i], tolerance) << x << "," << y;
                }
    }
}

// A radius slider giving r0 = 0 runs the radius-1 worker; with the loop step 2 and r0 = 7 the
// radius is 6.
TEST_F(ToneMapping, RadiusAndLoopStep) {
    const Image img = makeWindowScene(48, 32);
    Params p = makeParams(0.0f, 0.7f, 0.3f);
    Params q = p;
    Image a(img.size()), b(img.size());
    ASSERT_EQ(MP_calcPixelTMfattal(48, 32, const_cast<u16*>(img.data()), a.data(), 6, 6, &p), MP_SUCCESS);
    g_TMWorkerOverride = 2;
    ASSERT_EQ(MP_calcPixelTMfattal(48, 32, const_cast<u16*>(img.data()), b.data(), 6, 6, &q), MP_SUCCESS);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(g_TMJob.radius, 1);

    Params s = makeParams(0.0f, 0.7f, 0.3f);
    s.loopstep = 2;
    s.unit_kernel_multiplier = 1.0f;
    s.p[0][0] = 7.0f / 500.0f + 1e-6f;
    setKernelRows(&s);
    g_TMWorkerOverride = 0;
    ASSERT_EQ(MP_calcPixelTMmeanlog(48, 32, const_cast<u16*>(img.data()), a.data(), 6, 6, &s), MP_SUCCESS);
    EXPECT_EQ(g_TMJob.loopstep, 2);
    EXPECT_EQ(g_TMJob.radius, 6);
}

// Where the regions' weight is 0 the source is written back through the float round trip:
// 512 of the 65536 sample values come back one lower.
TEST_F(ToneMapping, RegionWeightZeroKeepsTheSource) {
    constexpr int W = 256, H = 256;
    Image img((size_t)W * H * 3);
    for (int i = 0; i < W * H; ++i) img[3 * i] = img[3 * i + 1] = img[3 * i + 2] = (u16)i;
    for (const Driver& d : kLocal) {
        SCOPED_TRACE(d.name);
        Params p = makeParams(0.02f, 0.8f, 0.3f);
        // One subtracting region of full strength and hardness covering the whole image.
        float* s = p.p[7];
        s[0] = 2.0f, s[1] = 2.0f, s[2] = 2.0f, s[3] = 1.0f, s[4] = 0.0f, s[5] = 1.0f, s[6] = 0.5f, s[7] = 0.5f;
        Image dst(img.size());
        ASSERT_EQ(d.driver(W, H, img.data(), dst.data(), 6, 6, &p), MP_SUCCESS);
        int lower = 0, other = 0;
        for (int i = 0; i < W * H; ++i) {
            const int diff = (int)img[3 * i] - (int)dst[3 * i];
            lower += diff == 1;
            other += diff != 0 && diff != 1;
        }
        EXPECT_EQ(lower, 512);
        EXPECT_EQ(other, 0);
    }
}

// Tone compression and edge protection keep a one-entry cache; edge protection below 0.001 is
// off even when an earlier table is still in memory.
TEST_F(ToneMapping, TableCachesAndEdgeProtectionSwitch) {
    ASSERT_EQ(MP_TMCalcToneCompressionTable(0.4f), MP_SUCCESS);
    const float q = 0.4f * 0.999f + 1.001f;
    EXPECT_FLOAT_EQ(g_TMToneCompressionTable[30000], std::pow(30000.0f / 65535.0f, q));
    g_TMToneCompressionTable[30000] = -1.0f;
    ASSERT_EQ(MP_TMCalcToneCompressionTable(0.4f), MP_SUCCESS);
    EXPECT_EQ(g_TMToneCompressionTable[30000], -1.0f);  // same value: not rebuilt
    ASSERT_EQ(MP_TMCalcToneCompressionTable(0.5f), MP_SUCCESS);
    EXPECT_GT(g_TMToneCompressionTable[30000], 0.0f);

    MP_UI_SetTMEdgeProtect(0.8f);
    ASSERT_EQ(MP_TMCalcEdgeProtectionTable(MP_UI_GetTMEdgeProtectExp(), MP_UI_GetTMEdgeProtectMul()), MP_SUCCESS);
    for (int i = 0; i < 65536; i += 511) {
        EXPECT_GE(g_TMEdgeProtectionTable[i], 0.0f);
        EXPECT_LE(g_TMEdgeProtectionTable[i], 1.0f);
    }

    const Image img = makeWindowScene(64, 48);
    Params on = makeParams(0.3f, 0.8f, 0.3f);
    on.tmedgeprotectexp = MP_UI_GetTMEdgeProtectExp();
    on.tmedgeprotectmul = 0.8f;
    Params off = makeParams(0.3f, 0.8f, 0.3f);
    off.tmedgeprotectmul = 0.0005f;
    Params fresh = off;
    Image a(img.size()), b(img.size()), c(img.size());
    ASSERT_EQ(MP_calcPixelTMfattal(64, 48, const_cast<u16*>(img.data()), a.data(), 6, 6, &on), MP_SUCCESS);
    ASSERT_EQ(MP_calcPixelTMfattal(64, 48, const_cast<u16*>(img.data()), b.data(), 6, 6, &off), MP_SUCCESS);
    MP_TMResetTableCaches();
    std::memset(g_TMEdgeProtectionTable, 0, sizeof(g_TMEdgeProtectionTable));
    ASSERT_EQ(MP_calcPixelTMfattal(64, 48, const_cast<u16*>(img.data()), c.data(), 6, 6, &fresh), MP_SUCCESS);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(b == c);
}

// Progress: one report per pass, with the end row of the pass; 1000 rows with 4 threads run in
// 3 passes.
std::vector<float> g_reports;
void recordProgress(int, float v) { g_reports.push_back(v); }

TEST_F(ToneMapping, ProgressAfterEveryPass) {
    const Image img = makeWindowScene(32, 1000);
    Image dst(img.size());
    Params p = makeParams(0.05f, 0.5f, 0.2f);
    MP_SetProgressSink(recordProgress);
    MP_KernelProgressId = 3;
    MP_KernelProgressOffset = 0.2f;
    MP_KernelProgressScale = 0.5f;
    g_reports.clear();
    ASSERT_EQ(MP_calcPixelTMmeanexp(32, 1000, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_SUCCESS);
    ASSERT_EQ(g_reports.size(), 3u);
    EXPECT_NEAR(g_reports[0], 0.2f + 0.5f * 333.0f / 1000.0f, 1e-6);
    EXPECT_NEAR(g_reports[1], 0.2f + 0.5f * 666.0f / 1000.0f, 1e-6);
    EXPECT_FLOAT_EQ(g_reports[2], 0.7f);
    // The base step of the iterative tone mappings reports nothing.
    g_reports.clear();
    ASSERT_EQ(iterStep(32, 1000, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_SUCCESS);
    EXPECT_TRUE(g_reports.empty());
}

// Failures: nothing is written.
TEST_F(ToneMapping, FailuresLeaveTheDestinationUntouched) {
    const Image img = makeWindowScene(64, 300);
    for (const Driver& d : kLocal) {
        SCOPED_TRACE(d.name);
        Image dst(img.size(), 4242);
        Params p = makeParams(0.2f, 0.5f, 0.2f);
        EXPECT_EQ(d.driver(64, 300, nullptr, dst.data(), 6, 6, &p), MP_ZEROPOINTER);
        EXPECT_EQ(d.driver(64, 300, const_cast<u16*>(img.data()), nullptr, 6, 6, &p), MP_ZEROPOINTER);
        EXPECT_EQ(d.driver(64, 300, const_cast<u16*>(img.data()), dst.data(), 6, 6, nullptr), MP_ZEROPOINTER);
        EXPECT_EQ(d.driver(0, 300, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_NORESOLUTION);
        // The user's abort, before the start and after the first pass of rows.
        MP_UI_SetAbort(1);
        EXPECT_EQ(d.driver(64, 300, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_ABORTED);
        MP_UI_SetAbort(0);
        MP_Init("", 1, 1920, 1080);
        MP_UI_SetDebugOutput(0);
        MP_KernelProgressId = 1;
        MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
        p = makeParams(0.2f, 0.5f, 0.2f);
        EXPECT_EQ(d.driver(64, 300, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_ABORTED);
        MP_SetProgressSink(nullptr);
        MP_UI_SetAbort(0);
        for (u16 v : dst) ASSERT_EQ(v, 4242);
    }
    // No memory for the buffers of an enormous image: out of memory before anything is read.
    Image dst(12, 4242);
    Params p = makeParams(0.2f, 0.5f, 0.2f);
    EXPECT_EQ(MP_calcPixelTMfattal(150000, 150000, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p), MP_OUTOFMEMORY);
    for (u16 v : dst) EXPECT_EQ(v, 4242);
}

TEST_F(ToneMapping, IterativeStepNeedsItsBuffers) {
    const Image img = makeWindowScene(16, 16);
    Image dst(img.size(), 4242);
    std::vector<u16> plane(256), weights(768);
    Params p = makeParams(0.2f, 0.5f, 0.2f);
    g_TMIterGainTable[100] = -5.0f;
    EXPECT_EQ(MP_MT_CalcIterTMStep(16, 16, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p, nullptr, weights.data()), -1);
    EXPECT_EQ(MP_MT_CalcIterTMStep(16, 16, const_cast<u16*>(img.data()), dst.data(), 6, 6, &p, plane.data(), nullptr), -1);
    for (u16 v : dst) EXPECT_EQ(v, 4242);
    EXPECT_EQ(g_TMIterGainTable[100], -5.0f);
}

}  // namespace
