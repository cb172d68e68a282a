// Turn, twist and zoom of an RGB48 image on the worker pool.
#include <gtest/gtest.h>

#include <vector>

#include "../image_test_util.h"
#include "core/mp_rotate.h"
#include "mp_engine.h"

namespace {

// A smooth test picture.
std::vector<u16> RotateGradient(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) v[((size_t)y * w + x) * 3 + c] = (u16)(400 * x + 300 * y + 5000 * c);
    return v;
}

int RotateMaxDiff(const std::vector<u16>& a, const std::vector<u16>& b) {
    int m = 0;
    for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs((int)a[i] - (int)b[i]));
    return m;
}

}  // namespace

TEST(RotateRGB48, Cases) {
    StartEngine(8);
    const int w = 40, h = 30;
    const std::vector<u16> src = RotateGradient(w, h);
    // turn 0.5: no turn, magnified by 1 / 0.9995 about the centre.
    std::vector<u16> out(src.size(), 7);
    ASSERT_EQ(MP_MT_RotateRGB48(w, h, src.data(), out.data(), 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0), MP_SUCCESS);
    EXPECT_LE(RotateMaxDiff(out, src), 20);
    // turn 0: 180 degrees about (w / 2, h / 2): pixel (x, y) reads (w - x, h - y).
    ASSERT_EQ(MP_MT_RotateRGB48(w, h, src.data(), out.data(), 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0), MP_SUCCESS);
    for (int y = 2; y < h - 1; y += 5)
        for (int x = 2; x < w - 1; x += 5)
            EXPECT_NEAR(out[((size_t)y * w + x) * 3], src[((size_t)(h - y) * w + (w - x)) * 3], 40) << x << "," << y;
    // A quarter turn of a 40 x 30 picture: the corner reads from outside the source, black unless
    // the sampler wraps.
    ASSERT_EQ(MP_MT_RotateRGB48(w, h, src.data(), out.data(), 0.25f, 0.5f, 0.0f, 0.5f, 0.5f, 0), MP_SUCCESS);
    EXPECT_EQ(out[0], 0) << "outside the source is black";
    std::vector<u16> wrapped(src.size(), 7);
    ASSERT_EQ(MP_MT_RotateRGB48(w, h, src.data(), wrapped.data(), 0.25f, 0.5f, 0.0f, 0.5f, 0.5f, 1), MP_SUCCESS);
    EXPECT_NE(wrapped[0], 0) << "the wrapping sampler reads across the edge";
    // In place equals two buffers, 1 thread equals 8.
    std::vector<u16> img = src;
    ASSERT_EQ(MP_MT_RotateRGB48(w, h, img.data(), img.data(), 0.3f, 0.2f, 0.4f, 0.4f, 0.6f, 0), MP_SUCCESS);
    ASSERT_EQ(MP_MT_RotateRGB48(w, h, src.data(), out.data(), 0.3f, 0.2f, 0.4f, 0.4f, 0.6f, 0), MP_SUCCESS);
    EXPECT_EQ(img, out);
    StartEngine(1);
    std::vector<u16> one(src.size());
    ASSERT_EQ(MP_MT_RotateRGB48(w, h, src.data(), one.data(), 0.3f, 0.2f, 0.4f, 0.4f, 0.6f, 0), MP_SUCCESS);
    EXPECT_EQ(one, out);
    // Errors and abort leave the destination.
    std::vector<u16> dst(src.size(), 7);
    EXPECT_EQ(MP_MT_RotateRGB48(w, h, nullptr, dst.data(), 0.3f, 0.5f, 0.0f, 0.5f, 0.5f, 0), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_RotateRGB48(0, h, src.data(), dst.data(), 0.3f, 0.5f, 0.0f, 0.5f, 0.5f, 0), MP_NORESOLUTION);
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_MT_RotateRGB48(w, h, src.data(), dst.data(), 0.3f, 0.5f, 0.0f, 0.5f, 0.5f, 0), MP_ABORTED);
    MP_UI_SetAbort(0);
    EXPECT_EQ(dst, std::vector<u16>(src.size(), 7));
}

