#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cmath>
#include <memory>
#include <vector>

#include "mp_engine.h"

namespace {

std::unique_ptr<Params> gammaParams(float s0, float s1) {
    auto p = std::make_unique<Params>();
    MP_ClearParams(p.get());
    p->p[0][0] = s0;
    p->p[1][0] = s1;
    return p;
}

TEST(GammaCurve, NeutralCurveKeepsTheImage) {
    std::vector<u16> img(256 * 3);
    for (size_t i = 0; i < img.size(); ++i) img[i] = (u16)(i * 85);
    std::vector<u16> out(img.size());
    ASSERT_EQ(MP_ApplyGammaLUT(256, 1, img.data(), out.data(), 6, 6, gammaParams(0.5f, 0.5f).get()), 0);
    for (size_t i = 0; i < img.size(); ++i) {
        EXPECT_LE(out[i], img[i]);
        EXPECT_GE(out[i] + 1, img[i]);
    }
}

TEST(GammaCurve, ExponentFollowsTheSliders) {
    // s1 = 1 brightens with e = 0.5^1.3, s1 = 0 darkens with e = 1.5^1.3; in place.
    for (float s1 : {1.0f, 0.0f}) {
        std::vector<u16> img = {16384, 32768, 49152};
        ASSERT_EQ(MP_ApplyGammaLUT(1, 1, img.data(), img.data(), 6, 6, gammaParams(0.5f, s1).get()), 0);
        const float e = std::pow(1.5f - s1, 1.3f);
        EXPECT_NEAR(img[1], std::pow(32768.0f / 65535.0f, e) * 65535.0f, 1.0f);
        if (s1 > 0.5f)
            EXPECT_GT(img[0], 16384);
        else
            EXPECT_LT(img[0], 16384);
    }
    std::vector<u16> img(3, 7);
    EXPECT_EQ(MP_ApplyGammaLUT(1, 1, img.data(), img.data(), 6, 6, nullptr), MP_ZEROPOINTER);
}

TEST(SigmoidCurve, FillsFromTheBottom) {
    MP_UI_SetBackgroundColor(0x123456);
    const int w = 64, h = 40, stride = 70;
    std::vector<u32> buf((size_t)stride * h, 0);
    ASSERT_EQ(MP_DrawSigmoidCurve(buf.data(), w, h, stride, 0.5f), 0);
    // Column 0 is never filled; the last column is filled to the top row.
    EXPECT_EQ(buf[(size_t)(h - 1) * stride + 0], 0xFF808080u);  // grid dot on the bottom row
    EXPECT_EQ(buf[(size_t)(h - 2) * stride + 1], 0xFF123456u);
    const u32 lastGrey = 0xFF000000u + (u32)(int)((float)(w - 1) / w * 255.0f) * 0x010101u;
    EXPECT_EQ(buf[1 * stride + (w - 1)], lastGrey);
    // Past the width nothing is written.
    EXPECT_EQ(buf[5 * stride + w], 0u);
    // A steeper curve (s = 0) is filled less in the left half than the flattest one.
    std::vector<u32> steep((size_t)stride * h, 0);
    ASSERT_EQ(MP_DrawSigmoidCurve(steep.data(), w, h, stride, 0.0f), MP_SUCCESS);
    auto filled = [&](const std::vector<u32>& b, int x) {
        int n = 0;
        for (int y = 0; y < h; ++y) n += (b[(size_t)y * stride + x] & 0xFFFFFF) != 0x123456 && (b[(size_t)y * stride + x] != 0xFF808080u);
        return n;
    };
    EXPECT_LE(filled(steep, w / 4), filled(buf, w / 4));
    EXPECT_EQ(MP_DrawSigmoidCurve(nullptr, w, h, stride, 0.5f), MP_ZEROPOINTER);
}

TEST(FloatImage, StretchesTheMeansAndAppliesTheGamma) {
    MP_UI_SetGamma(2.2f);
    const int w = 3, h = 2;
    // Pixel means 0.1, 0.35 and 0.6 of full scale in row 0; row 1 at 0.35.
    const u16 v01 = (u16)(0.1f * 65535), v35 = (u16)(0.35f * 65535), v60 = (u16)(0.6f * 65535);
    std::vector<u16> image = {v01, v01, v01, v35, v35, v35, v60, v60, v60, v35, v35, v35, v35, v35, v35, v35, v35, v35};
    std::vector<u16> weights(w * h, 1);
    std::vector<i16> ghosts(w * h, 0);
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGBF, w, h);
    ASSERT_NE(bitmap, nullptr);
    FloatImageRequest request{};
    request.width = w;
    request.height = h;
    request.image = image.data();
    request.weightMap = weights.data();
    request.ghostMap = ghosts.data();
    request.bitmap = bitmap;
    MP_BuildFloatImage(&request, 0, h, 4);
    // Image row 0 is the bitmap's last scanline.
    auto* top = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(bitmap, h - 1));
    EXPECT_NEAR(top[0].red, 0.0f, 1e-5f);
    EXPECT_NEAR(top[1].green, std::pow(0.5f, 2.2f), 1e-3f);
    EXPECT_NEAR(top[2].blue, 1.0f, 1e-4f);
    auto* bottom = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(bitmap, 0));
    EXPECT_NEAR(bottom[0].red, 0.2176f, 1e-3f);

    // Without a ghost map the exposure does not count: every value 0, no division by zero.
    request.ghostMap = nullptr;
    MP_BuildFloatImage(&request, 0, h, 4);
    EXPECT_EQ(top[1].green, 0.0f);
    EXPECT_FALSE(std::isnan(top[1].green));
    // A bitmap of the wrong kind is left alone.
    FIBITMAP* wrong = FreeImage_AllocateT(FIT_BITMAP, w, h, 24);
    request.bitmap = wrong;
    MP_BuildFloatImage(&request, 0, h, 4);
    request.bitmap = nullptr;
    MP_BuildFloatImage(&request, 0, h, 4);
    MP_BuildFloatImage(nullptr, 0, h, 4);
    FreeImage_Unload(wrong);
    FreeImage_Unload(bitmap);
}

}  // namespace
