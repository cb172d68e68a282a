// Light frame, exposure fault and light window.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "../filter_byname.h"
#include "../texture_contract.h"

namespace {

// Each test fills its own texture slots. Freeing them all in TearDown keeps a slot filled by one
// test from supplying pixels to the next.
class LightFrames : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_FreeAllTextures(); }
};

// Loads the slot first, because the pixel pointer is fetched from the loaded texture, then writes
// tightly packed rows with interleaved channels. Results of value are cast to u8, so anything
// outside 0 to 255 wraps instead of clamping.
void FrameFill(int slot, int w, int h, const std::function<int(int x, int y, int c)>& value, int bpp = 3) {
    MP_LoadTexture(slot, w, h, bpp, 0);
    u8* px = static_cast<u8*>(MP_GetTexturePixels(slot));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < bpp; ++c) px[((size_t)y * w + x) * bpp + c] = (u8)value(x, y, c);
}
// Cells 5 wide and 7 high alternate. Odd cells hold 250, 210, 170 in the three channels, so (5, 0)
// is coloured; even cells hold a dark grey ramp from 0 to 31, so (4, 6) is 18.
void FrameNoise(int slot) {
    FrameFill(slot, 40, 40, [](int x, int y, int c) { return ((x / 5 + y / 7) & 1) ? 250 - c * 40 : (x * 3 + y) & 31; });
}

// first and last are texture slots; window picks the parameter layout in LightFrameParams and the
// region index in the contract test.
struct LightFrameKind {
    const char* name;
    FilterDriver d;
    int first, last;
    bool window;
};
// Order matters: RowAndColumnCases takes entries 0 and 1 and treats 1 as the exposure fault, and
// WindowCases takes entry 2.
const LightFrameKind kLightFrameKinds[] = {
    {"MP_calcPixelLightBorder", MP_calcPixelLightBorder, 630, 653, false},
    {"MP_calcPixelFaultExposure", MP_calcPixelFaultExposure, 680, 689, false},
    {"MP_calcPixelLightWindow", MP_calcPixelLightWindow, 790, 799, true},
};

// The window layout is two groups shorter: its curve sits at 5 and its 100 at p[6][1], against 7
// and p[8][1] for the other two.
Params LightFrameParams(const LightFrameKind& k) {
    Params p = FilterParams();
    if (k.window) {
        p.p[1][0] = 0.2f;
        p.p[2][0] = 0.1f;
        p.p[3][0] = 0.6f;
        p.p[4][0] = 0.5f;
        FlatCurve(&p, 5, 1.0f);
        p.p[6][1] = 100.0f;
    } else {
        p.p[1][0] = 0.2f;
        p.p[2][0] = 0.1f;
        p.p[3][0] = 0.75f;
        p.p[4][0] = 0.1f;
        p.p[5][0] = 0.6f;
        p.p[6][0] = 0.7f;
        FlatCurve(&p, 7, 1.0f);
        p.p[8][1] = 100.0f;
    }
    return p;
}

// Pixels that get no light are expected to equal this double round trip exactly, not the raw
// source.
std::vector<u16> LightFrameRT2(const std::vector<u16>& v) { return RoundTrip(RoundTrip(v)); }

}  // namespace

TEST_F(LightFrames, SlotsAndTyp) {
    for (const LightFrameKind& k : kLightFrameKinds) {
        SCOPED_TRACE(k.name);
        ExpectTexturesByTyp(
            k.d, LightFrameParams(k), 30, 20, 21, k.first,
            [&] { FrameFill(k.first, 8, 8, [](int, int, int) { return 99; }, 1); }, [&] { FrameNoise(k.last); },
            {1.0f, 4.0f});
    }
}

// Size 1, angle 0, a white texture smaller than the picture: the rows whose texture row reaches
// th - 1 stay unlit; the light frame also leaves the first column and the columns whose texture
// column reaches tw - 1; the exposure fault lights every column. Aura 0 adds nothing, aura 1
// spreads light into the unlit rows.
TEST_F(LightFrames, RowAndColumnCases) {
    const int w = 20, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 22, 30000);
    const std::vector<u16> twice = LightFrameRT2(src);
    for (int k = 0; k < 2; ++k) {
        const LightFrameKind& kind = kLightFrameKinds[k];
        SCOPED_TRACE(kind.name);
        FrameFill(kind.first, 8, 8, [](int, int, int) { return 255; });
        Params p = LightFrameParams(kind);
        p.p[1][0] = 0.0f;
        p.p[2][0] = 0.0f;
        p.p[3][0] = 1.0f;
        p.p[4][0] = 0.0f;
        p.p[5][0] = 0.5f;
        p.p[6][0] = 0.5f;
        const std::vector<u16> out = RunDriver(kind.d, w, h, src, p);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // With h = 30 row 26 gives 6.93 and is lit, while row 27 gives 7.2, so rows 27 to
                // 29 stay unlit. Across, the step is 0.4: the light frame lights columns 1 to 17.
                const bool rowLit = (float)y / (float)h * 8.0f < 7.0f;
                const float u = (float)x * (1.0f / (float)w * 8.0f);
                const bool colLit = k == 1 || (u > 0.0f && u < 7.0f);
                const size_t i = ((size_t)y * w + x) * 3;
                if (rowLit && colLit)
                    ASSERT_GT(out[i + 1], 60000) << x << "," << y;
                else
                    ASSERT_EQ(out[i + 1], twice[i + 1]) << x << "," << y;
            }
        p.p[4][0] = 1.0f;
        const std::vector<u16> aura = RunDriver(kind.d, w, h, src, p);
        // The middle of the bottom row is unlit at aura 0, so a rise here can come only from the
        // aura, the one parameter changed between the runs.
        EXPECT_GT(aura[((size_t)(h - 1) * w + w / 2) * 3 + 1], twice[((size_t)(h - 1) * w + w / 2) * 3 + 1] + 1000);
    }
}

TEST_F(LightFrames, WindowCases) {
    const int w = 24, h = 18;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 23);
    const LightFrameKind& k = kLightFrameKinds[2];
    FrameNoise(790);
    Params p = LightFrameParams(k);
    // With both of these at zero the noise texture must leave the picture unchanged to within 2
    // levels.
    p.p[3][0] = 0.0f;
    p.p[4][0] = 0.0f;
    EXPECT_LE(MaxDiff(RunDriver(k.d, w, h, src, p), src), 2);
    // Black window, default intensity: the unlit room, c^1.2 twice.
    FrameFill(790, 8, 8, [](int, int, int) { return 0; });
    // p[4][0] stays 0 from the run above; only this value and the texture change.
    p.p[3][0] = 0.25f;
    const std::vector<u16> dark = RunDriver(k.d, w, h, src, p);
    // The exponent 1.44 is 1.2 * 1.2, so a source of 32768 should come out near 24150. The stride
    // 37 leaves remainder 1 on division by 3, so the samples cycle through all three channels.
    for (size_t i = 0; i < src.size(); i += 37)
        EXPECT_NEAR(dark[i], std::pow(src[i] / 65535.0, 1.44) * 65535.0, 3.0) << i;
}

TEST_F(LightFrames, ContractAndRunByName) {
    for (const LightFrameKind& k : kLightFrameKinds) {
        SCOPED_TRACE(k.name);
        for (int regions : {0, 1}) {
            // Rebuilt on each pass, so the region and the 60 set below never carry over into the
            // pass without regions.
            Params p = LightFrameParams(k);
            if (regions) {
                CentreRegion(&p, k.window ? 7 : 9);
                p.p[k.window ? 6 : 8][1] = 60.0f;
            }
            ExpectTexturedDriverContract(k.d, p, [&k] { FrameNoise(k.first); });
            ExpectRunsByName(k.name, k.d, p);
        }
    }
}
