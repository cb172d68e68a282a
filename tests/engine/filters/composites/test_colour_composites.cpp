// Polarising filter, pastel colours and white correction.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"
#include "framework/mp_frame.h"

namespace {

// GoogleTest builds a new fixture object for each test and calls SetUp first, so no test here
// relies on an engine start made by another one.
class ColourComposites : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// k is the slider the tests move, while T and G rest at their middle. Slot 3 holds blend mode 0
// and opacity 100, so what the tests compare is the effect at full opacity rather than a mix with
// the source.
Params Pastel(float k, float T = 0.5f, float G = 0.5f) {
    Params p = FilterParams();
    p.p[0][0] = k, p.p[1][0] = T, p.p[2][0] = G;
    p.p[3][0] = 0.0f, p.p[3][1] = 100.0f;
    return p;
}

// All eight sliders are first put at 0.5, which NeutralSettings requires to return the source
// exactly. The three named ones are written afterwards, so the loop must stay ahead of them. A
// test that moves one slider therefore sees that slider's effect alone.
Params Correction(float white = 0.5f, float cyan = 0.5f, float black = 0.5f) {
    Params p = FilterParams();
    for (int i = 0; i < 8; ++i) p.p[i][0] = 0.5f;
    p.p[0][0] = white, p.p[1][0] = cyan, p.p[4][0] = black;
    p.p[8][0] = 0.0f, p.p[8][1] = 100.0f;
    return p;
}

// Samples are interleaved by threes, so i % 3 is the channel: channel 0 adds samples 0, 3, 6 and
// so on. The default of -1 adds all three channels.
u64 Sum(const std::vector<u16>& v, int channel = -1) {
    u64 s = 0;
    for (size_t i = 0; i < v.size(); ++i)
        if (channel < 0 || (int)(i % 3) == channel) s += v[i];
    return s;
}

}  // namespace

TEST_F(ColourComposites, NeutralSettings) {
    const int w = 30, h = 24;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 111, 60000);
    // The pastel filter may stray by 2 code values at strength 0, whereas the correction below
    // must match bit for bit.
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelPastell, w, h, src, Pastel(0.0f)), src), 2);
    EXPECT_EQ(RunDriver(MP_calcPixelBWcorrection, w, h, src, Correction()), src);
}

TEST_F(ColourComposites, DirectionOfTheSliders) {
    const int w = 30, h = 24;
    // Noise limited to 60000 leaves headroom below 65535, so a brightening filter can raise the
    // sum instead of running into the upper limit.
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 112, 60000);
    EXPECT_GT(Sum(RunDriver(MP_calcPixelPastell, w, h, src, Pastel(1.0f))), Sum(src)) << "pastel brightens";
    EXPECT_GT(Sum(RunDriver(MP_calcPixelBWcorrection, w, h, src, Correction(1.0f))), Sum(src)) << "white up";
    EXPECT_LT(Sum(RunDriver(MP_calcPixelBWcorrection, w, h, src, Correction(0.5f, 0.5f, 0.0f))), Sum(src))
        << "black down";
    // "Cyan" up lowers the red of the highlights.
    EXPECT_LT(Sum(RunDriver(MP_calcPixelBWcorrection, w, h, src, Correction(0.5f, 1.0f)), 0), Sum(src, 0));
}

TEST_F(ColourComposites, Contract) {
    const struct {
        const char* name;
        FilterDriver driver;
        Params p;
        // Index of the slot with blend mode and opacity. It follows the sliders: 3 after the three
        // of Pastel, 8 after the eight of Correction. The region parameters start in the slot
        // after it, hence combo + 1 below.
        int combo;
    } kernels[] = {{"MP_calcPixelPastell", MP_calcPixelPastell, Pastel(0.75f), 3},
                   {"MP_calcPixelBWcorrection", MP_calcPixelBWcorrection, Correction(0.8f, 0.3f, 0.4f), 8}};
    for (const auto& k : kernels) {
        SCOPED_TRACE(k.name);
        ExpectDriverContract(k.driver, k.p);
        // The second contract run changes a copy, because the run by name at the end of the loop
        // still needs the full-opacity record.
        Params p = k.p;
        p.p[k.combo][0] = 3.0f;
        p.p[k.combo][1] = 70.0f;
        CentreRegion(&p, k.combo + 1);
        ExpectDriverContract(k.driver, p);
        ExpectRunsByName(k.name, k.driver, k.p);
    }
}

TEST_F(ColourComposites, PolfilterNeedsTheHighlightTint) {
    const MP_KernelEntry* e = MP_FindKernelEntry(MP_GetKernelTable(), MP_KERNEL_TABLE_SIZE, "MP_calcPixelColorLightShadow");
    // A fatal assertion: it leaves the test on a null entry, so e->driver further down is not read
    // through a null pointer.
    ASSERT_NE(e, nullptr);
    Params p = FilterParams();
    p.p[0][0] = 0.5f, p.p[1][0] = 0.75f, p.p[2][0] = 0.75f, p.p[3][0] = 0.0f, p.p[3][1] = 100.0f;
    p.previewscalingfactor = 0.1f;
    const std::vector<u16> src = NoiseImage<u16>(30 * 20 * 3, 113);
    int rc = 1;
    const std::vector<u16> out = RunDriver(MP_calcPixelPolfilter, 30, 20, src, p, &rc, 5);
    ASSERT_NE(e->driver, nullptr);
    EXPECT_EQ(rc, MP_SUCCESS);
    ExpectDriverContract(MP_calcPixelPolfilter, p);
}
