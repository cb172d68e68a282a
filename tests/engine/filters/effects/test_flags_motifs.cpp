// Flag and motif overlays: slot choice by "Typ", the intensity ends, the stretch of a flag and the
// cover fit of a motif, and the driver contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../filter_byname.h"
#include "../texture_contract.h"
#include "effect_textures.h"
#include "framework/mp_frame.h"

namespace {

class FlagsMotifs : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_FreeAllTextures();
        MP_UI_SetAbort(0);
    }
};

struct OverlayPictureKind {
    const char* name;
    FilterDriver d;
    int first, last;
};
const OverlayPictureKind kOverlayPictureKinds[] = {
    {"MP_calcPixelFlags", MP_calcPixelFlags, 360, 391},
    {"MP_calcPixelMotiv", MP_calcPixelMotiv, 420, 429},
    {"MP_calcPixelHWMotiv", MP_calcPixelHWMotiv, 480, 497},
};

Params OverlayPictureParams(float typ, float intensity) {
    Params p = FilterParams();
    p.p[0][0] = typ;
    p.p[1][0] = intensity;
    p.p[2][1] = 100.0f;
    return p;
}

}  // namespace

// Typ 0 reads the first slot, typ 1 the last; an empty slot fails without writing.
TEST_F(FlagsMotifs, FirstLastAndEmptySlot) {
    const int w = 20, h = 14;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 3);
    const std::vector<u16> untouched(src.size(), 7);
    for (const OverlayPictureKind& k : kOverlayPictureKinds) {
        SCOPED_TRACE(k.name);
        int rc = 0;
        for (float typ : {0.0f, 1.0f}) {
            EXPECT_EQ(RunDriver(k.d, w, h, src, OverlayPictureParams(typ, 0.5f), &rc), untouched);
            EXPECT_EQ(rc, MP_OUTOFMEMORY);
        }
        // An 8-bit texture in the slot is not a picture of these filters.
        MP_LoadTexture(k.first, 8, 8, 3, 0);
        RunDriver(k.d, w, h, src, OverlayPictureParams(0.0f, 0.5f), &rc);
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
        EffectTextureFill(k.first, 6, 4, [](int, int, int) { return 0; });
        EffectTextureFill(k.last, 6, 4, [](int, int, int) { return 65535; });
        EffectTextureFill(k.first + 1, 6, 4, [](int, int, int) { return 30000; });
        // Intensity 1 over a white image shows the picture itself.
        const std::vector<u16> white = Uniform(w, h, 65535, 65535, 65535);
        std::vector<u16> out = RunDriver(k.d, w, h, white, OverlayPictureParams(0.0f, 1.0f), &rc);
        EXPECT_EQ(rc, MP_SUCCESS);
        EXPECT_EQ(out, std::vector<u16>(src.size(), 0)) << "typ 0: first slot";
        out = RunDriver(k.d, w, h, white, OverlayPictureParams(1.0f, 1.0f), &rc);
        EXPECT_EQ(rc, MP_SUCCESS);
        EXPECT_GE(*std::min_element(out.begin(), out.end()), 65534) << "typ 1: last slot";
        // A preset value outside 0..1 stays within the operator's slots.
        RunDriver(k.d, w, h, white, OverlayPictureParams(3.0f, 1.0f), &rc);
        EXPECT_EQ(rc, MP_SUCCESS);
        MP_FreeTexture(k.last);
        EXPECT_EQ(RunDriver(k.d, w, h, src, OverlayPictureParams(1.0f, 1.0f), &rc), untouched);
        EXPECT_EQ(rc, MP_OUTOFMEMORY);
    }
}

// Intensity 0 gives the source back through the 0..1 round trip; a flag at intensity 1 replaces
// the image by its colour, a motif multiplies it.
TEST_F(FlagsMotifs, IntensityEnds) {
    const int w = 23, h = 17;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 9);
    for (const OverlayPictureKind& k : kOverlayPictureKinds) {
        SCOPED_TRACE(k.name);
        EffectTextureNoise(k.first);
        int rc = 0;
        EXPECT_EQ(RunDriver(k.d, w, h, src, OverlayPictureParams(0.0f, 0.0f), &rc), RoundTrip(src));
        EXPECT_EQ(rc, MP_SUCCESS);
        EffectTextureFill(k.first, 5, 3, [](int, int, int c) { return c == 0 ? 32768 : (c == 1 ? 65535 : 0); });
        const std::vector<u16> out = RunDriver(k.d, w, h, src, OverlayPictureParams(0.0f, 1.0f), &rc);
        for (size_t i = 0; i < out.size(); i += 3) {
            const bool motif = k.first != 360;
            const int expectR = motif ? (int)((float)src[i] * MP_SAMPLE_SCALE * (32768.0f / 65535.0f) * 65535.0f) : 32768;
            EXPECT_NEAR(out[i], expectR, 1);
            EXPECT_NEAR(out[i + 1], motif ? (int)src[i + 1] : 65535, 1);
            EXPECT_EQ(out[i + 2], 0);
        }
    }
}

// An 8 x 6 picture with one black edge (column 0 or row 0), all else white, over a white image at
// intensity 1: the flag is stretched over any image and always shows the edge; the motif covers
// the image, so a square image cuts its sides and a wide image its top and bottom.
TEST_F(FlagsMotifs, StretchAndCoverFit) {
    struct Case {
        FilterDriver d;
        bool blackColumn;  // else a black row
        int w, h;
        bool edgeShows;
    };
    const Case cases[] = {
        {MP_calcPixelFlags, true, 12, 12, true},   {MP_calcPixelFlags, false, 24, 6, true},
        {MP_calcPixelMotiv, true, 12, 12, false},  {MP_calcPixelMotiv, true, 24, 6, true},
        {MP_calcPixelMotiv, false, 12, 12, true},  {MP_calcPixelMotiv, false, 24, 6, false},
        {MP_calcPixelHWMotiv, true, 12, 12, false}, {MP_calcPixelHWMotiv, false, 24, 6, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.blackColumn << " " << t.w << "x" << t.h);
        const int slot = t.d == MP_calcPixelFlags ? 360 : (t.d == MP_calcPixelMotiv ? 420 : 480);
        EffectTextureFill(slot, 8, 6, [&](int x, int y, int) { return (t.blackColumn ? x : y) == 0 ? 0 : 65535; });
        int rc = 0;
        const std::vector<u16> out =
            RunDriver(t.d, t.w, t.h, Uniform(t.w, t.h, 65535, 65535, 65535), OverlayPictureParams(0.0f, 1.0f), &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        // The first column (or row) of the image is black exactly when the edge shows.
        bool black = true, restWhite = true;
        for (int y = 0; y < t.h; ++y)
            for (int x = 0; x < t.w; ++x) {
                const u16 g = out[((size_t)y * t.w + x) * 3 + 1];
                if ((t.blackColumn ? x : y) == 0) black = black && g == 0;
                else if ((t.blackColumn ? x : y) > 1) restWhite = restWhite && g >= 65534;
            }
        EXPECT_EQ(black, t.edgeShows);
        if (!t.edgeShows) {
            EXPECT_TRUE(restWhite);
        }
    }
}

TEST_F(FlagsMotifs, ContractAndByName) {
    for (const OverlayPictureKind& k : kOverlayPictureKinds) {
        SCOPED_TRACE(k.name);
        const int slot = k.first + (int)(0.5f * (float)(k.last - k.first) + 0.05f);
        auto fill = [&] { EffectTextureNoise(slot); };
        fill();
        ExpectRunsByName(k.name, k.d, OverlayPictureParams(0.5f, 0.6f));
        ExpectTexturedDriverContract(k.d, OverlayPictureParams(0.5f, 0.6f), fill);
        Params layer = OverlayPictureParams(0.5f, 0.6f);
        layer.p[2][0] = 3.0f;
        layer.p[2][1] = 60.0f;
        CentreRegion(&layer, 3);
        ExpectTexturedDriverContract(k.d, layer, fill);
        fill();
        ExpectRunsByName(k.name, k.d, layer);
    }
}
