// Watercolour strokes: the layers against a plain one-band reference on white paper with the
// detail-mask bands, the layer blend, an empty texture slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "filters/masks/mp_masks.h"

namespace {

// Checks MP_calcPixelAquaPaintbrush exactly, pixel for pixel, against AquaReference, which replays
// the same random sequence over the blot in slot 770 on a white canvas. The reference builds a
// luminance mask first, then goes through the layers, placing strokes only where the mask falls in
// the layer's band. The second test covers in-place runs, thread counts, zero blend, abort and an
// empty slot. The blot has to be loaded after the engine has started, as a start empties the
// texture slots.
class AquaPaint : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine(8);
        LoadAquaTexture();
    }
    void TearDown() override { MP_UI_SetAbort(0); }
    // A 16 x 16 RGB48 blot in slot 770.
    static void LoadAquaTexture() {
        const int tw = 16, th = 16;
        MP_LoadTexture(770, tw, th, 6, 0);
        u16* t = static_cast<u16*>(MP_GetTexturePixels(770));
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                const float dx = (x + 0.5f - 8.0f) / 8.0f, dy = (y + 0.5f - 8.0f) / 8.0f;
                // The floor at 0 matters because converting a negative float to u16 is undefined.
                // The corner gives 1 - 1.326, so 0; the pixel at (7, 7) gives 0.9116, stored as
                // 59742.
                const float v = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                for (int k = 0; k < 3; ++k) t[(y * tw + x) * 3 + k] = (u16)(v * 65535.0f);
            }
    }
};

Params AquaParams(float layers, float opacity, float detail, float fine, float smooth) {
    Params p = FilterParams();
    p.p[1][0] = layers;
    p.p[2][0] = opacity;
    p.p[3][0] = detail;
    p.p[4][0] = fine;
    p.p[5][0] = smooth;
    p.p[6][0] = 0.5f;
    p.p[7][1] = 100.0f;
    return p;
}

std::vector<u16> AquaReference(const std::vector<u16>& src, int W, int H, const Params& p) {
    const u16* tex = static_cast<const u16*>(MP_GetTexturePixels(770));
    const int tw = MP_GetTextureWidth(770), th = MP_GetTextureHeight(770);
    const int n = (int)(p.p[1][0] * 19.0f + 2.0f);
    const int O = (int)((p.p[2][0] * 0.99f + 0.01f) * 16384.0f);
    const float f = p.p[4][0] + 1.0f, q = 1.0f - p.p[5][0] * 0.9f;
    const int wr = (int)(p.lumr * 16384.0f), wg = (int)(p.lumg * 16384.0f), wb = (int)(p.lumb * 16384.0f);
    std::vector<u16> lum((size_t)W * H), mask((size_t)W * H);
    for (size_t i = 0; i < lum.size(); ++i)
        lum[i] = (u16)std::min((wr * src[3 * i] + wg * src[3 * i + 1] + wb * src[3 * i + 2]) >> 14, 65535);
    MP_MT_ShapeMask(p.p[3][0], 0.0f, 1.0f, 8, W, H, lum.data(), mask.data(), &p);
    MP_MT_NormalizeMask(mask.data(), W, H, &p);
    MP_SetRandomSeed(305419896u);
    // The random parameter sets how often the generator is reseeded from its own output: 0.5 gives
    // 500 rounds. The a draw must come before the b draw, or the whole sequence changes.
    for (int i = 0; i < (int)(p.p[6][0] * 1000.0f); ++i) {
        const u32 a = (u32)(MP_Random() & 0x7FFF), b = (u32)(MP_Random() & 0x7FFF);
        MP_SetRandomSeed((a << 16) + b);
    }
    std::vector<u16> canvas(src.size(), 65535);
    std::vector<int> table(65536);
    for (int i = 0; i < n; ++i) {
        // Strokes shrink from layer to layer. The floor of 2 keeps S / 2 at 1 or more, as it
        // serves below both as a divisor and as the grid step.
        const int S = std::max(2, (int)(powf(1.0f - (float)i / (float)n * 0.99f, f) * (float)tw * p.previewscalingfactor));
        // Every layer takes 65536 draws, even if no stroke passes the mask, so later layers stay
        // in step with the generator. With non-negative draws, S = 16 gives shifts from -4 to 3.
        for (int k = 0; k < 65536; ++k) table[k] = MP_Random() % (S / 2) - S / 4;
        // Bands of neighbouring layers overlap by an amount that q sets. With n = 2 and q = 0.1,
        // layer 0 covers -1638 to 34405 and layer 1 covers 31129 to 67173, so a mask value of
        // 65535 still falls in the last layer.
        const int lo = (int)(((float)i - (float)n * 0.25f * q) / (float)n * 65535.0f);
        const int hi = (int)(((float)i + 1.0f + (float)n * 0.25f * q) / (float)n * 65535.0f);
        for (int gy = -S; gy < H + S; gy += S / 2)
            for (int gx = -S; gx < W + S; gx += S / 2) {
                // The grid starts and ends outside the picture, so the mask is read at the nearest
                // border pixel.
                const int m = mask[(size_t)std::clamp(gy, 0, H - 1) * W + std::clamp(gx, 0, W - 1)];
                if (m < lo || m >= hi) continue;
                const int k = (int)((float)gy * 0.71281826f * 31.0f + (float)gx * 0.1415926f * 17.0f) & 0xFFFF;
                const int cy = gy + table[65535 - k], cx = gx + table[k];
                ReferenceTextureStroke(canvas, src, tex, tw, th, W, H, cx, cy, S, O);
            }
    }
    return canvas;
}

}  // namespace

TEST_F(AquaPaint, EqualsTheReference) {
    const int w = 50, h = 37;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 23);
    for (const Params& p : {AquaParams(0.5f, 0.748f, 0.75f, 0.5f, 0.25f), AquaParams(0.0f, 1.0f, 0.2f, 1.0f, 1.0f)}) {
        const std::vector<u16> out = RunDriver(MP_calcPixelAquaPaintbrush, w, h, src, p);
        EXPECT_EQ(out, AquaReference(src, w, h, p));
        // Equality alone would also hold if both sides left the paper blank.
        EXPECT_NE(out, std::vector<u16>(src.size(), 65535)) << "strokes on the paper";
    }
}

TEST_F(AquaPaint, BlendEmptySlotAndContract) {
    const int w = 30, h = 70;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2);
    Params p = AquaParams(0.3f, 0.748f, 0.75f, 0.5f, 0.25f);
    ExpectRunsByName("MP_calcPixelAquaPaintbrush", MP_calcPixelAquaPaintbrush, p);
    EXPECT_EQ(RunDriverInPlace(MP_calcPixelAquaPaintbrush, w, h, src, p), RunDriver(MP_calcPixelAquaPaintbrush, w, h, src, p));
    // The blot is loaded again after each thread change, because a restarted engine has empty
    // slots.
    SetThreads(1);
    LoadAquaTexture();
    const std::vector<u16> one = RunDriver(MP_calcPixelAquaPaintbrush, w, h, src, p);
    SetThreads(8);
    LoadAquaTexture();
    EXPECT_EQ(RunDriver(MP_calcPixelAquaPaintbrush, w, h, src, p), one) << "1 thread must equal 8 threads";
    p.p[7][1] = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelAquaPaintbrush, w, h, src, p), RoundTrip(src));
    int rc = 0;
    MP_UI_SetAbort(1);
    EXPECT_EQ(RunDriver(MP_calcPixelAquaPaintbrush, w, h, src, AquaParams(0.3f, 0.7f, 0.7f, 0.5f, 0.2f), &rc, 7),
              std::vector<u16>(src.size(), 7));
    MP_UI_SetAbort(0);
    EXPECT_EQ(rc, MP_ABORTED);
    p = AquaParams(0.3f, 0.748f, 0.75f, 0.5f, 0.25f);
    p.p[0][0] = 1.0f;  // slot 785, empty
    EXPECT_EQ(RunDriver(MP_calcPixelAquaPaintbrush, w, h, src, p, &rc, 7), std::vector<u16>(src.size(), 7));
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
}
