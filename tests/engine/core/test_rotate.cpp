// Turn, twist and zoom of an RGB48 image on the worker pool.
#include <gtest/gtest.h>

#include <vector>

#include "../image_test_util.h"
#include "core/mp_rotate.h"
#include "mp_engine.h"
#include "../filters/pin_test_util.h"
#include "core/mp_simd_level.h"
#include "test_simd_levels.h"
#include "test_threads.h"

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

// The turn pinned bit for bit on odd sizes: clamped and wrapping reads, twist, zoom, a centre
// off the middle and one on a pixel (the angle of the centre row and column), each giving the
// recorded hash at every vector level, on 1 and 8 threads, in place and with two buffers.
namespace {

struct RotatePinCase {
    int w, h;
    float turn, twist, zoom, cx, cy;
    int wrap;
    uint64_t hash;
};

const RotatePinCase kRotatePins[] = {
    {97, 75, 0.3f, 0.5f, 0.0f, 0.5f, 0.5f, 0, 0x448fea792e105762ull},
    {83, 61, 0.7f, 0.2f, 0.4f, 0.4f, 0.6f, 0, 0x5bf8746c34c400e6ull},
    {61, 47, 0.15f, 0.8f, 0.1f, 0.3f, 0.7f, 1, 0xbefc29b62ab4d202ull},
    {131, 33, 0.55f, 0.5f, 0.0f, 0.51f, 0.49f, 1, 0x904c12c6fb1e4789ull},
    {33, 130, 0.0f, 0.45f, 0.2f, 0.5f, 0.5f, 0, 0x7bb219695d911656ull},
    {64, 40, 0.9f, 0.5f, 0.0f, 0.5f, 0.5f, 0, 0x3cc78657e86da3faull},
    {64, 40, 0.62f, 0.35f, 0.0f, 0.5f, 0.5f, 1, 0xe80afc3d033127a0ull},
    {17, 5, 0.4f, 0.5f, 1.5f, 1.7f, -0.4f, 0, 0x967c91b584766acbull},
};

}  // namespace

TEST(RotateRGB48, PinnedAtEveryLevel) {
    for (const RotatePinCase& k : kRotatePins) {
        const std::vector<u16> src = PinGradientPicture(k.w, k.h, 2025u + (uint32_t)k.w);
        for (MP_SimdLevel level : TestSimdLevels()) {
            MP_SimdLevelLimit = level;
            for (int threads : TestThreadCounts({1, 8})) {
                StartEngine(threads);
                std::vector<u16> out(src.size(), 7), img = src;
                ASSERT_EQ(MP_MT_RotateRGB48(k.w, k.h, src.data(), out.data(), k.turn, k.twist, k.zoom, k.cx, k.cy,
                                            k.wrap),
                          MP_SUCCESS);
                ASSERT_EQ(MP_MT_RotateRGB48(k.w, k.h, img.data(), img.data(), k.turn, k.twist, k.zoom, k.cx, k.cy,
                                            k.wrap),
                          MP_SUCCESS);
                EXPECT_EQ(PinSampleHash(out), k.hash) << k.w << "x" << k.h << " level " << (int)level << ", " << threads;
                EXPECT_EQ(img, out) << k.w << "x" << k.h << " in place";
            }
        }
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    }
}
