#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "../filters/pin_runner.h"
#include "../filters/pin_test_util.h"
#include "core/mp_simd_level.h"
#include "image_test_util.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

Params BlurParams(float radius, float passes) {
    Params p;
    MP_ClearParams(&p);
    p.p[0][0] = radius;
    p.p[1][0] = passes;
    return p;
}

bool AllEqual(const std::vector<u16>& v, u16 value) {
    return std::all_of(v.begin(), v.end(), [&](u16 x) { return x == value; });
}

}  // namespace

TEST(BoxBlur, UniformImagesStayUniformWithTheFixedPointValues) {
    StartEngine(8);
    const int w = 9, h = 7;
    struct Case {
        u16 value;
        u16 map;   // 16-bit map after one pass of radius 1
        u16 rgb;   // RGB48 after one pass of radius 1
    } cases[] = {{65535, 65364, 65535}, {1000, 853, 1000}, {30000, 29866, 30002}};
    for (const Case& c : cases) {
        std::vector<u16> map((size_t)w * h, c.value);
        ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(1, 1, w, h, map.data(), map.data(), 2, 2), MP_SUCCESS);
        EXPECT_TRUE(AllEqual(map, c.map)) << c.value << " -> " << map[0];
        std::vector<u16> rgb((size_t)w * h * 3, c.value);
        ASSERT_EQ(MP_MT_BoxBlurRGB48(1, 1, w, h, rgb.data(), rgb.data(), 6, 6), MP_SUCCESS);
        EXPECT_TRUE(AllEqual(rgb, c.rgb)) << c.value << " -> " << rgb[0];
    }
    // The glow blur follows the 16-bit rule on red and blue.
    std::vector<u16> glow((size_t)w * h * 3, 65535);
    ASSERT_EQ(MP_MT_BlurRGB48Glow(1, 1, w, h, glow.data(), glow.data(), 6, 6), MP_SUCCESS);
    EXPECT_EQ(glow[0], 65364);
    EXPECT_EQ(glow[1], 65535);  // green untouched
    EXPECT_EQ(glow[2], 65364);
    // Float buffers keep a constant exactly enough.
    std::vector<float> f((size_t)w * h, 0.25f), frgb((size_t)w * h * 3, 0.5f);
    ASSERT_EQ(MP_BlurFloatBuffer(6, 2, w, h, f.data(), f.data(), 4, 4), MP_SUCCESS);
    ASSERT_EQ(MP_MT_BlurFloatRGB(6, 2, w, h, frgb.data(), frgb.data(), 12, 12), MP_SUCCESS);
    for (float v : f) ASSERT_NEAR(v, 0.25f, 1e-6);
    for (float v : frgb) ASSERT_NEAR(v, 0.5f, 1e-6);
}

TEST(BoxBlur, ImpulseGivesTheBox) {
    StartEngine(8);
    const int w = 15, h = 11, cx = 7, cy = 5;
    for (int r : {1, 2, 4}) {
        std::vector<float> f((size_t)w * h, 0.0f);
        f[cy * w + cx] = 1.0f;
        ASSERT_EQ(MP_BlurFloatBuffer(r, 1, w, h, f.data(), f.data(), 4, 4), MP_SUCCESS);
        std::vector<float> frgb((size_t)w * h * 3, 0.0f);
        frgb[((size_t)cy * w + cx) * 3 + 1] = 1.0f;
        ASSERT_EQ(MP_MT_BlurFloatRGB(r, 1, w, h, frgb.data(), frgb.data(), 12, 12), MP_SUCCESS);
        std::vector<u16> rgb((size_t)w * h * 3, 0);
        rgb[((size_t)cy * w + cx) * 3] = 65535;
        ASSERT_EQ(MP_MT_BoxBlurRGB48(r, 1, w, h, rgb.data(), rgb.data(), 6, 6), MP_SUCCESS);
        const u16 inBox = rgb[((size_t)cy * w + cx) * 3];
        const float area = (float)((2 * r + 1) * (2 * r + 1));
        EXPECT_NEAR(inBox, 65535.0f / area, 2.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool in = std::abs(x - cx) <= r && std::abs(y - cy) <= r;
                ASSERT_NEAR(f[y * w + x], in ? 1.0f / area : 0.0f, 1e-6) << r << " " << x << "," << y;
                ASSERT_NEAR(frgb[((size_t)y * w + x) * 3 + 1], in ? 1.0f / area : 0.0f, 1e-6);
                ASSERT_EQ(frgb[((size_t)y * w + x) * 3], 0.0f);
                ASSERT_EQ(rgb[((size_t)y * w + x) * 3], in ? inBox : 0) << r << " " << x << "," << y;
            }
    }
    // 16-bit maps and signed maps spread an impulse over the same box.
    std::vector<u16> map((size_t)w * h, 0);
    std::vector<i16> smap((size_t)w * h, 0);
    map[cy * w + cx] = 65535;
    smap[cy * w + cx] = -32768;
    ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(2, 1, w, h, map.data(), map.data(), 2, 2), MP_SUCCESS);
    ASSERT_EQ(MP_MT_BoxBlurShortBuffer(2, 1, w, h, smap.data(), smap.data(), 2, 2), MP_SUCCESS);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool in = std::abs(x - cx) <= 2 && std::abs(y - cy) <= 2;
            EXPECT_EQ(map[y * w + x] != 0, in);
            EXPECT_EQ(smap[y * w + x] < 0, in);  // arithmetic shifts keep the sign
            EXPECT_LE(smap[y * w + x], 0);
        }
}

TEST(BoxBlur, RadiusSchedules) {
    StartEngine(8);
    const int w = 31, h = 23;
    const std::vector<u16> map = NoiseImage<u16>((size_t)w * h, 41);
    auto blurU16 = [&](std::vector<int> radii) {
        std::vector<u16> v = map;
        for (int r : radii)
            EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(r, 1, w, h, v.data(), v.data(), 2, 2), MP_SUCCESS);
        return v;
    };
    // R = 5, n = 2: radii 3 then 2; the Ex twin 2 and 2; the mask blur (wrapping) 3 then 2.
    std::vector<u16> v = map;
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(5, 2, w, h, v.data(), v.data(), 2, 2), MP_SUCCESS);
    EXPECT_EQ(v, blurU16({3, 2}));
    std::vector<u16> temp((size_t)w * h);
    v = map;
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeEx(5, 2, w, h, v.data(), v.data(), 2, 2, temp.data()), MP_SUCCESS);
    EXPECT_EQ(v, blurU16({2, 2}));
    auto mask = [&](float R, float n, std::vector<u16> in) {
        Params p = BlurParams(R, n);
        EXPECT_EQ(MP_BoxBlurMask16(w, h, in.data(), in.data(), 2, 2, &p), MP_SUCCESS);
        return in;
    };
    EXPECT_EQ(mask(5, 2, map), mask(2, 1, mask(3, 1, map)));
    EXPECT_NE(mask(5, 2, map), mask(2, 1, mask(2, 1, map)));

    // Every pass reads the source: with a separate destination only the last pass shows.
    std::vector<u16> dst(map.size());
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(6, 3, w, h, map.data(), dst.data(), 2, 2), MP_SUCCESS);
    EXPECT_EQ(dst, blurU16({2}));
    // The RGB48 blur reads the destination after its first pass.
    const std::vector<u16> rgb = NoiseImage<u16>((size_t)w * h * 3, 42);
    std::vector<u16> a(rgb.size()), b = rgb;
    EXPECT_EQ(MP_MT_BoxBlurRGB48(6, 2, w, h, rgb.data(), a.data(), 6, 6), MP_SUCCESS);
    EXPECT_EQ(MP_MT_BoxBlurRGB48(3, 1, w, h, b.data(), b.data(), 6, 6), MP_SUCCESS);
    EXPECT_EQ(MP_MT_BoxBlurRGB48(3, 1, w, h, b.data(), b.data(), 6, 6), MP_SUCCESS);
    EXPECT_EQ(a, b);
    // R = 1, n = 2 (radius 0) with a separate destination: a copy.
    std::vector<u16> c(rgb.size(), 0);
    EXPECT_EQ(MP_MT_BoxBlurRGB48(1, 2, w, h, rgb.data(), c.data(), 6, 6), MP_SUCCESS);
    EXPECT_EQ(c, rgb);
    // ... while the other kinds leave the destination alone.
    std::vector<u16> d(map.size(), 9);
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeEx(1, 2, w, h, map.data(), d.data(), 2, 2, temp.data()), 0);
    EXPECT_TRUE(AllEqual(d, 9));
    // Radius beyond the width is lowered to width - 1.
    const std::vector<u16> narrow = NoiseImage<u16>(4 * 9 * 3, 43);
    std::vector<u16> big(narrow.size()), three(narrow.size());
    EXPECT_EQ(MP_MT_BoxBlurRGB48(50, 1, 4, 9, narrow.data(), big.data(), 6, 6), MP_SUCCESS);
    EXPECT_EQ(MP_MT_BoxBlurRGB48(3, 1, 4, 9, narrow.data(), three.data(), 6, 6), MP_SUCCESS);
    EXPECT_EQ(big, three);
}

TEST(BoxBlur, SingleThreadedParamsRoutinesMatchTheMultiThreadedOnes) {
    StartEngine(8);
    const int w = 40, h = 25;
    std::vector<i16> s = NoiseImage<i16>((size_t)w * h, 44, 32767);
    for (size_t i = 0; i < s.size(); i += 3) s[i] = (i16)-s[i];
    std::vector<i16> a = s, b = s;
    Params p = BlurParams(7, 2);  // radius 7 / 2 = 3 (float quotient, truncated) per pass
    ASSERT_EQ(MP_BoxBlurShortBuffer(w, h, a.data(), a.data(), 2, 2, &p), MP_SUCCESS);
    ASSERT_EQ(MP_MT_BoxBlurShortBuffer(6, 2, w, h, b.data(), b.data(), 2, 2), MP_SUCCESS);
    EXPECT_EQ(a, b);
    std::vector<i16> temp(s.size()), c = s;
    ASSERT_EQ(MP_MT_BoxBlurShortBufferEx(6, 2, w, h, c.data(), c.data(), 2, 2, temp.data()), MP_SUCCESS);
    EXPECT_EQ(c, b);
    const std::vector<float> f = NoiseImage<float>((size_t)w * h, 45, 1000);
    std::vector<float> single = f, rgb((size_t)w * h * 3);
    for (size_t i = 0; i < f.size(); ++i) rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = f[i];
    ASSERT_EQ(MP_BlurFloatBuffer(4, 2, w, h, single.data(), single.data(), 4, 4), MP_SUCCESS);
    ASSERT_EQ(MP_MT_BlurFloatRGB(4, 2, w, h, rgb.data(), rgb.data(), 12, 12), MP_SUCCESS);
    for (size_t i = 0; i < f.size(); ++i) ASSERT_NEAR(rgb[i * 3 + 2], single[i], 1e-2);
}

TEST(BoxBlur, WrappingEdgesSpreadAcrossTheBorder) {
    StartEngine(4);
    const int w = 20, h = 10;
    std::vector<i16> s((size_t)w * h, 0);
    s[5 * w + 0] = 30000;  // bright pixel at column 0
    Params p = BlurParams(2, 1);
    std::vector<i16> clamp = s, wrap = s;
    ASSERT_EQ(MP_BoxBlurShortBuffer(w, h, clamp.data(), clamp.data(), 2, 2, &p), MP_SUCCESS);
    ASSERT_EQ(MP_BoxBlurWithParams(w, h, wrap.data(), wrap.data(), 2, 2, &p), MP_SUCCESS);
    EXPECT_EQ(clamp[5 * w + w - 1], 0);
    EXPECT_GT(wrap[5 * w + w - 1], 0);
    EXPECT_GT(clamp[5 * w + 0], wrap[5 * w + 0]);  // clamped edges pile the value up
    EXPECT_EQ(wrap[5 * w + w - 1], wrap[5 * w + 1]);
    // Rows wrap as well: a pixel on row 0 reaches the last row.
    std::vector<u16> m((size_t)w * h, 0);
    m[0 * w + 7] = 60000;
    ASSERT_EQ(MP_BoxBlurMask16(w, h, m.data(), m.data(), 2, 2, &p), MP_SUCCESS);
    EXPECT_GT(m[(h - 1) * w + 7], 0);
    EXPECT_GT(m[0 * w + 7], 0);
    EXPECT_EQ(m[(h - 1) * w + 7], m[1 * w + 7]);
    EXPECT_EQ(m[5 * w + 7], 0);
}

TEST(BoxBlur, GlowLeavesGreenAndFloatBlurClampsNegatives) {
    StartEngine(8);
    const int w = 12, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 46);
    std::vector<u16> dst((size_t)w * h * 3, 1234);
    ASSERT_EQ(MP_MT_BlurRGB48Glow(4, 2, w, h, src.data(), dst.data(), 6, 6), MP_SUCCESS);
    for (size_t i = 0; i < dst.size(); i += 3) {
        ASSERT_EQ(dst[i + 1], 1234);
        ASSERT_NE(dst[i], 1234);
    }
    std::vector<float> neg((size_t)w * h, -1.0f);
    std::vector<float> negRGB((size_t)w * h * 3, -1.0f);
    ASSERT_EQ(MP_BlurFloatBuffer(2, 1, w, h, neg.data(), neg.data(), 4, 4), MP_SUCCESS);
    ASSERT_EQ(MP_MT_BlurFloatRGB(2, 1, w, h, negRGB.data(), negRGB.data(), 12, 12), MP_SUCCESS);
    for (float v : neg) ASSERT_EQ(v, 0.0f);
    for (float v : negRGB) ASSERT_NEAR(v, -1.0f, 1e-6);
}

// The two halves of a pass make the whole pass (itself pinned), on every level and thread count,
// with a block at full scale, between buffers and in place.
TEST(BoxBlur, FirstAndSecondPassMakeOnePass) {
    const int w = 33, h = 21;
    std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 47);
    std::fill(src.begin(), src.begin() + (size_t)w * 7 * 3, (u16)65535);
    for (MP_SimdLevel level : TestSimdLevels()) {
        MP_SimdLevelLimit = level;
        for (int threads : TestThreadCounts({1, 2, 8})) {
            StartEngine(threads);
            std::vector<u16> whole(src.size()), half(src.size()), two(src.size());
            ASSERT_EQ(MP_MT_BoxBlurRGB48(3, 1, w, h, src.data(), whole.data(), 6, 6), MP_SUCCESS);
            ASSERT_EQ(MP_MT_BoxBlurRGB48FirstPass(3, w, h, src.data(), half.data()), MP_SUCCESS);
            ASSERT_EQ(MP_MT_BoxBlurRGB48SecondPass(3, w, h, half.data(), two.data()), MP_SUCCESS);
            EXPECT_EQ(two, whole) << (int)level << ", " << threads;
            std::vector<u16> inPlace = src;
            ASSERT_EQ(MP_MT_BoxBlurRGB48FirstPass(3, w, h, inPlace.data(), inPlace.data()), MP_SUCCESS);
            EXPECT_EQ(inPlace, half) << (int)level << ", " << threads;
            ASSERT_EQ(MP_MT_BoxBlurRGB48SecondPass(3, w, h, inPlace.data(), inPlace.data()), MP_SUCCESS);
            EXPECT_EQ(inPlace, whole) << (int)level << ", " << threads;
        }
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    StartEngine(8);
    std::vector<u16> untouched(src.size(), 5);
    EXPECT_EQ(MP_MT_BoxBlurRGB48FirstPass(0, w, h, src.data(), untouched.data()), MP_SUCCESS);
    EXPECT_EQ(MP_MT_BoxBlurRGB48SecondPass(-1, w, h, src.data(), untouched.data()), MP_SUCCESS);
    EXPECT_TRUE(AllEqual(untouched, 5));
}

TEST(BoxBlur, ErrorCodes) {
    StartEngine(4);
    std::vector<u16> u(16 * 3, 7);
    std::vector<i16> s(16, 7);
    std::vector<float> f(16 * 3, 7.0f);
    Params p = BlurParams(2, 1);
    for (auto [w, h] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-3, 4}}) {
        EXPECT_EQ(MP_MT_BoxBlurRGB48(2, 1, w, h, u.data(), u.data(), 6, 6), MP_INVALIDBUFFERSIZE);
        EXPECT_EQ(MP_MT_BoxBlurRGB48Ex(2, 1, w, h, u.data(), u.data(), 6, 6, nullptr), MP_INVALIDBUFFERSIZE);
        EXPECT_EQ(MP_MT_BoxBlurRGB48FirstPass(2, w, h, u.data(), u.data()), MP_INVALIDBUFFERSIZE);
        EXPECT_EQ(MP_MT_BoxBlurRGB48SecondPass(2, w, h, u.data(), u.data()), MP_INVALIDBUFFERSIZE);
        EXPECT_EQ(MP_MT_BlurRGB48Glow(2, 1, w, h, u.data(), u.data(), 6, 6), MP_INVALIDBUFFERSIZE);
        EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(2, 1, w, h, u.data(), u.data(), 2, 2), MP_INVALIDBUFFERSIZE);
        EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeEx(2, 1, w, h, u.data(), u.data(), 2, 2, u.data()),
                  MP_INVALIDBUFFERSIZE);
        EXPECT_EQ(MP_MT_BoxBlurShortBuffer(2, 1, w, h, s.data(), s.data(), 2, 2), MP_INVALIDBUFFERSIZE);
        EXPECT_EQ(MP_MT_BoxBlurShortBufferEx(2, 1, w, h, s.data(), s.data(), 2, 2, s.data()), MP_INVALIDBUFFERSIZE);
        EXPECT_EQ(MP_MT_BlurFloatRGB(2, 1, w, h, f.data(), f.data(), 12, 12), MP_INVALIDBUFFERSIZE);
        EXPECT_EQ(MP_BlurFloatBuffer(2, 1, w, h, f.data(), f.data(), 4, 4), MP_INVALIDBUFFERSIZE);
        EXPECT_EQ(MP_BoxBlurShortBuffer(w, h, s.data(), s.data(), 2, 2, &p), MP_INVALIDBUFFERSIZE);
        EXPECT_EQ(MP_BoxBlurWithParams(w, h, s.data(), s.data(), 2, 2, &p), MP_INVALIDBUFFERSIZE);
        EXPECT_EQ(MP_BoxBlurMask16(w, h, u.data(), u.data(), 2, 2, &p), MP_INVALIDBUFFERSIZE);
    }
    EXPECT_EQ(MP_MT_BoxBlurRGB48(2, 1, 4, 4, nullptr, u.data(), 6, 6), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_BlurFloatRGB(2, 1, 4, 4, f.data(), nullptr, 12, 12), MP_ZEROPOINTER);
    EXPECT_EQ(MP_BoxBlurMask16(4, 4, u.data(), u.data(), 2, 2, nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(MP_BoxBlurShortBuffer(4, 4, nullptr, s.data(), 2, 2, &p), MP_ZEROPOINTER);
    // A null temporary image of an Ex twin: -1, before the radius checks.
    EXPECT_EQ(MP_MT_BoxBlurRGB48Ex(2, 1, 4, 4, u.data(), u.data(), 6, 6, nullptr), MP_OUTOFMEMORY);
    EXPECT_EQ(MP_MT_BoxBlurRGB48Ex(0, 0, 4, 4, u.data(), u.data(), 6, 6, nullptr), MP_OUTOFMEMORY);
    EXPECT_EQ(MP_MT_BoxBlurShortBufferEx(2, 1, 4, 4, s.data(), s.data(), 2, 2, nullptr), MP_OUTOFMEMORY);
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeEx(2, 1, 4, 4, u.data(), u.data(), 2, 2, nullptr),
              MP_OUTOFMEMORY);
    // No passes or no radius: nothing changes.
    Params none = BlurParams(3, 0), small = BlurParams(1, 2);
    EXPECT_EQ(MP_BoxBlurShortBuffer(4, 4, s.data(), s.data(), 2, 2, &none), MP_SUCCESS);
    EXPECT_EQ(MP_BoxBlurWithParams(4, 4, s.data(), s.data(), 2, 2, &small), MP_SUCCESS);
    EXPECT_EQ(MP_MT_BoxBlurRGB48(5, 0, 4, 4, u.data(), u.data(), 6, 6), MP_SUCCESS);
    EXPECT_EQ(MP_MT_BlurFloatRGB(5, -2, 4, 4, f.data(), f.data(), 12, 12), MP_SUCCESS);
    EXPECT_TRUE(AllEqual(u, 7));
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](i16 v) { return v == 7; }));
}

TEST(BoxBlur, AbortedBlurLeavesTheDestination) {
    StartEngine(8);
    const int w = 50, h = 40;
    std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 48);
    const std::vector<u16> orig = img;
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_MT_BoxBlurRGB48(6, 3, w, h, img.data(), img.data(), 6, 6), MP_ABORTED);
    EXPECT_EQ(MP_MT_BoxBlurRGB48FirstPass(3, w, h, img.data(), img.data()), MP_ABORTED);
    EXPECT_EQ(MP_MT_BoxBlurRGB48SecondPass(3, w, h, img.data(), img.data()), MP_ABORTED);
    MP_UI_SetAbort(0);
    EXPECT_EQ(img, orig);
}

TEST(BoxBlur, SameWithOneAndEightThreads) {
    const int w = 203, h = 67;
    const std::vector<u16> rgb = NoiseImage<u16>((size_t)w * h * 3, 49);
    const std::vector<i16> s = NoiseImage<i16>((size_t)w * h, 50, 32767);
    const std::vector<float> f = NoiseImage<float>((size_t)w * h * 3, 51, 1000);
    auto [a, b] = WithOneAndEightThreads<u16>([&] {
        std::vector<u16> out = rgb, glow = rgb, map(rgb.begin(), rgb.begin() + (size_t)w * h);
        std::vector<i16> sm = s;
        std::vector<float> fr = f;
        EXPECT_EQ(MP_MT_BoxBlurRGB48(9, 3, w, h, out.data(), out.data(), 6, 6), MP_SUCCESS);
        EXPECT_EQ(MP_MT_BlurRGB48Glow(9, 3, w, h, glow.data(), glow.data(), 6, 6), MP_SUCCESS);
        EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(9, 3, w, h, map.data(), map.data(), 2, 2), MP_SUCCESS);
        EXPECT_EQ(MP_MT_BoxBlurShortBuffer(9, 3, w, h, sm.data(), sm.data(), 2, 2), MP_SUCCESS);
        EXPECT_EQ(MP_MT_BlurFloatRGB(9, 3, w, h, fr.data(), fr.data(), 12, 12), MP_SUCCESS);
        out.insert(out.end(), glow.begin(), glow.end());
        out.insert(out.end(), map.begin(), map.end());
        for (i16 v : sm) out.push_back((u16)v);
        for (float v : fr) out.push_back((u16)(v * 60.0f));
        return out;
    });
    EXPECT_EQ(a, b);
}

TEST(BoxBlur, EverySmallSizeStaysInsideItsBuffers) {
    StartEngine(8);
    Params p = BlurParams(5, 2);
    for (int w = 1; w <= 5; ++w)
        for (int h = 1; h <= 5; ++h)
            for (int R : {1, 3, 40}) {
                const size_t n = (size_t)w * h;
                std::vector<u16> rgb = NoiseImage<u16>(n * 3, (uint32_t)(w * 7 + h)), map(rgb.begin(), rgb.begin() + n);
                std::vector<u16> rgbTemp(n * 3), mapTemp(n);
                std::vector<i16> s(n, -5), sTemp(n);
                std::vector<float> f(n * 3, 1.0f);
                EXPECT_EQ(MP_MT_BoxBlurRGB48(R, 1, w, h, rgb.data(), rgb.data(), 6, 6), MP_SUCCESS);
                EXPECT_EQ(MP_MT_BoxBlurRGB48Ex(R, 2, w, h, rgb.data(), rgb.data(), 6, 6, rgbTemp.data()), MP_SUCCESS);
                EXPECT_EQ(MP_MT_BoxBlurRGB48FirstPass(R, w, h, rgb.data(), rgb.data()), MP_SUCCESS);
                EXPECT_EQ(MP_MT_BoxBlurRGB48SecondPass(R, w, h, rgb.data(), rgb.data()), MP_SUCCESS);
                EXPECT_EQ(MP_MT_BlurRGB48Glow(R, 1, w, h, rgb.data(), rgb.data(), 6, 6), MP_SUCCESS);
                EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(R, 2, w, h, map.data(), map.data(), 2, 2), MP_SUCCESS);
                EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeEx(R, 1, w, h, map.data(), map.data(), 2, 2,
                                                                    mapTemp.data()),
                          MP_SUCCESS);
                EXPECT_EQ(MP_MT_BoxBlurShortBuffer(R, 1, w, h, s.data(), s.data(), 2, 2), MP_SUCCESS);
                EXPECT_EQ(MP_MT_BoxBlurShortBufferEx(R, 1, w, h, s.data(), s.data(), 2, 2, sTemp.data()), MP_SUCCESS);
                EXPECT_EQ(MP_MT_BlurFloatRGB(R, 1, w, h, f.data(), f.data(), 12, 12), MP_SUCCESS);
                EXPECT_EQ(MP_BlurFloatBuffer(R, 1, w, h, f.data(), f.data(), 4, 4), MP_SUCCESS);
                p.p[0][0] = (float)R;
                EXPECT_EQ(MP_BoxBlurShortBuffer(w, h, s.data(), s.data(), 2, 2, &p), MP_SUCCESS);
                EXPECT_EQ(MP_BoxBlurWithParams(w, h, s.data(), s.data(), 2, 2, &p), MP_SUCCESS);
                EXPECT_EQ(MP_BoxBlurMask16(w, h, map.data(), map.data(), 2, 2, &p), MP_SUCCESS);
            }
}

namespace {

// Straightforward box blur of one pass with the RGB48 rule: every window summed anew.
std::vector<u16> ReferenceRGB48(const std::vector<u16>& in, int w, int h, int r) {
    const u64 wt = 16777816u / (u32)(2 * r + 1);
    auto F = [&](u64 s) { return (u16)std::min<u64>((s * wt) >> 24, 65535); };
    std::vector<u16> t(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                u64 s = 0;
                for (int d = -r; d <= r; ++d) s += in[((size_t)y * w + std::clamp(x + d, 0, w - 1)) * 3 + c];
                t[((size_t)y * w + x) * 3 + c] = F(s);
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                u64 s = 0;
                for (int d = -r; d <= r; ++d) s += t[((size_t)std::clamp(y + d, 0, h - 1) * w + x) * 3 + c];
                out[((size_t)y * w + x) * 3 + c] = F(s);
            }
    return out;
}

}  // namespace

TEST(BoxBlur, TallImagesBlurInStripesLikeTheWholeImage) {
    StartEngine(8);
    const int w = 23, h = 700;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 52);
    for (int r : {1, 5, 22}) {
        std::vector<u16> inPlace = src;
        ASSERT_EQ(MP_MT_BoxBlurRGB48(r, 1, w, h, inPlace.data(), inPlace.data(), 6, 6), MP_SUCCESS);
        EXPECT_EQ(inPlace, ReferenceRGB48(src, w, h, r)) << r;
    }
    // Several passes in place, ring against the caller's whole temporary image.
    std::vector<u16> a = src, b = src, temp(src.size());
    ASSERT_EQ(MP_MT_BoxBlurRGB48(60, 3, w, h, a.data(), a.data(), 6, 6), MP_SUCCESS);
    ASSERT_EQ(MP_MT_BoxBlurRGB48Ex(60, 3, w, h, b.data(), b.data(), 6, 6, temp.data()), MP_SUCCESS);
    EXPECT_EQ(a, b);
    std::vector<u16> map(src.begin(), src.begin() + (size_t)w * h), map2 = map, mapTemp(map.size());
    ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(140, 2, w, h, map.data(), map.data(), 2, 2), MP_SUCCESS);
    ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeEx(140, 2, w, h, map2.data(), map2.data(), 2, 2, mapTemp.data()),
              MP_SUCCESS);
    EXPECT_EQ(map, map2);
    // Float RGB: the same with one and eight threads, over several stripes.
    const std::vector<float> f = NoiseImage<float>((size_t)w * h * 3, 53, 1000);
    auto [one, eight] = WithOneAndEightThreads<float>([&] {
        std::vector<float> out = f;
        EXPECT_EQ(MP_MT_BlurFloatRGB(30, 2, w, h, out.data(), out.data(), 12, 12), MP_SUCCESS);
        return out;
    });
    EXPECT_EQ(one, eight);
}

TEST(BoxBlur, FailedAllocationsReturnOutOfMemoryAndTouchNothing) {
    StartEngine(8);
    // Sizes whose working memory cannot be had; the buffers themselves are never reached.
    const int w = 2147483647, h = 1 << 20;
    std::vector<u16> u(12, 7);
    std::vector<float> f(12, 7.0f);
    std::vector<i16> s(12, 7);
    Params p = BlurParams(2, 1);
    EXPECT_EQ(MP_MT_BoxBlurRGB48(2, 1, w, h, u.data(), u.data(), 6, 6), MP_OUTOFMEMORY);
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(2, 1, w, h, u.data(), u.data(), 2, 2), MP_OUTOFMEMORY);
    EXPECT_EQ(MP_MT_BlurFloatRGB(2, 1, w, h, f.data(), f.data(), 12, 12), MP_OUTOFMEMORY);
    EXPECT_EQ(MP_BlurFloatBuffer(2, 1, w, h, f.data(), f.data(), 4, 4), MP_OUTOFMEMORY);
    EXPECT_EQ(MP_BoxBlurShortBuffer(w, h, s.data(), s.data(), 2, 2, &p), MP_OUTOFMEMORY);
    EXPECT_EQ(MP_MT_RotateTwirlZoomRGB48(w, h, u.data(), u.data(), 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0), MP_OUTOFMEMORY);
    EXPECT_EQ(u, std::vector<u16>(12, 7));
    EXPECT_EQ(f, std::vector<float>(12, 7.0f));
}

// The RGB48 box blur pinned bit for bit (the row sums' normalisation runs sixteen samples at a
// time with AVX-512): odd sizes, radii from 1 to past the picture, one and three passes, through a
// working image and the ring of rows, at every vector level, on 1 and 8 threads.
TEST(BoxBlur, RGB48PinnedAtEveryLevel) {
    const struct {
        int w, h, R, n;
        bool temp;
        uint64_t hash;
    } cases[] = {
        {97, 75, 5, 1, false, 0xcef1de3b871887c1ull},   {131, 33, 40, 3, true, 0x20e9fbcca5b15a5full}, {17, 301, 9, 3, false, 0x0b9893cce529419cull},
        {300, 200, 600, 3, true, 0x17f5b131d1c46e55ull}, {5, 7, 2, 1, true, 0x0ae3fed823e7f60eull},
        {61, 97, 1, 1, false, 0x1fa91ae4191702c6ull},  {601, 53, 7, 1, false, 0x5c0ead71040e86f1ull},
        {61, 41, 30, 1, true, 0x6413ad7d0bf70c75ull},  {17, 23, 30, 1, false, 0x1f425116cb252b51ull},
        {1, 5, 3, 1, false, 0xb503f0fe34c0ecf2ull},    {601, 19, 3, 1, true, 0x04ee8388b404d9ddull},
    };
    for (const auto& k : cases) {
        std::vector<u16> src((size_t)k.w * k.h * 3);
        uint32_t r = (uint32_t)(k.w * 31 + k.h);
        for (u16& v : src) v = (u16)((r = r * 1664525u + 1013904223u) >> 16);
        for (size_t i = 0; i < src.size(); i += 97) src[i] = 65535;
        std::vector<u16> temp(src.size());
        for (MP_SimdLevel level : TestSimdLevels()) {
            MP_SimdLevelLimit = level;
            for (int threads : TestThreadCounts({1, 8})) {
                StartEngine(threads);
                std::vector<u16> out(src.size(), 7);
                const int rc = k.temp ? MP_MT_BoxBlurRGB48Ex(k.R, k.n, k.w, k.h, src.data(), out.data(), 6, 6, temp.data())
                                      : MP_MT_BoxBlurRGB48(k.R, k.n, k.w, k.h, src.data(), out.data(), 6, 6);
                ASSERT_EQ(rc, MP_SUCCESS);
                const uint64_t got = PinSampleHash(out);
                EXPECT_EQ(got, k.hash) << k.w << "x" << k.h << " R " << k.R << " level " << (int)level << ", "
                                       << threads << " threads: 0x" << std::hex << got;
            }
        }
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    }
}

namespace {

// One pass of the 16-bit map blur by its definition: the clamped window sum of 2r + 1 samples
// across, normalised as ((s >> 8) x (65536 / (2r + 1))) >> 8, then the same down the columns.
std::vector<u16> MapBlurReference(const std::vector<u16>& in, int w, int h, int r) {
    const int wt = 65536 / (2 * r + 1);
    auto norm = [wt](int s) { return (u16)(((s >> 8) * wt) >> 8); };
    std::vector<u16> across(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int s = 0;
            for (int i = x - r; i <= x + r; ++i) s += in[(size_t)y * w + std::clamp(i, 0, w - 1)];
            across[(size_t)y * w + x] = norm(s);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int s = 0;
            for (int i = y - r; i <= y + r; ++i) s += across[(size_t)std::clamp(i, 0, h - 1) * w + x];
            out[(size_t)y * w + x] = norm(s);
        }
    return out;
}

}  // namespace

// The 16-bit map blur (the mask smoothing) on every vector level and on 1 and 8 threads equals
// its definition, with two buffers, in place and with the caller's temporary; rows shorter and
// longer than the vector steps, radii from 1 to the row length, a picture tall enough for a band
// of rows per thread at the small radii.
TEST(BoxBlur, MapBlurEqualsItsDefinitionOnEveryLevel) {
    const int sizes[][2] = {{1, 5}, {2, 9}, {17, 6}, {33, 7}, {34, 11}, {97, 13}, {203, 9}, {517, 4}, {23, 70}};
    for (MP_SimdLevel level : TestSimdLevels())
        for (int threads : TestThreadCounts({1, 8})) {
            StartEngine(threads);
            MP_SimdLevelLimit = level;
            for (const auto& s : sizes) {
                const int w = s[0], h = s[1];
                const std::vector<u16> in = NoiseImage<u16>((size_t)w * h, 70 + w);
                for (int r : {1, 2, 5, 16, 40, 100, w - 1}) {
                    if (r < 1 || r > w - 1) continue;
                    SCOPED_TRACE(testing::Message() << w << " x " << h << " radius " << r << " level " << (int)level
                                                    << " threads " << threads);
                    const std::vector<u16> ref = MapBlurReference(in, w, h, r);
                    std::vector<u16> out(in.size(), 3), same = in, temp(in.size());
                    ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(r, 1, w, h, in.data(), out.data(), 2, 2),
                              MP_SUCCESS);
                    EXPECT_EQ(out, ref);
                    ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeEx(r, 1, w, h, same.data(), same.data(), 2, 2,
                                                                        temp.data()),
                              MP_SUCCESS);
                    EXPECT_EQ(same, ref);
                }
            }
        }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    StartEngine(8);
}

// The mask smoothing's call: two passes in place through the caller's temporary image, each of
// radius R / 2, equals the definition applied twice; out of place only the last pass shows. Rows
// wider than one column strip of a thread (the large radius), heights beyond a stripe of rows,
// radii beyond the height, pictures tall enough for a band of rows per thread (the shortest such
// bands too); every vector level, 1 and 8 threads. The blur without a temporary
// (its own radius schedule, the remainder last) against the same definition. The shortest radii
// (1 to 3 a pass), whose windows are summed sample by sample: rows of one to a few samples (both
// ends repeated into one window), rows of whole and partial vectors, several column strips at 8
// threads (inner strips start inside the row), bands of rows (heights not a multiple of the bands).
TEST(BoxBlur, MapBlurOfTwoPassesInPlaceEqualsItsDefinition) {
    const struct {
        int w, h, R;
    } cases[] = {{1, 5, 2},    {2, 3, 9},    {33, 7, 3},    {97, 300, 11}, {19, 131, 6},  {517, 13, 80},
                 {1403, 6, 200}, {41, 3, 60}, {2, 5, 2},    {3, 4, 4},     {5, 1, 4},     {16, 3, 2},
                 {17, 9, 4},   {32, 5, 5},   {64, 40, 4},   {250, 97, 3},  {517, 13, 2},  {517, 13, 5},
                 {1403, 6, 4}, {1403, 6, 6}, {4, 7, 6},     {33, 70, 7}};
    for (MP_SimdLevel level : TestSimdLevels())
        for (int threads : TestThreadCounts({1, 8})) {
            StartEngine(threads);
            MP_SimdLevelLimit = level;
            for (const auto& k : cases) {
                SCOPED_TRACE(testing::Message() << k.w << " x " << k.h << " R " << k.R << " level " << (int)level
                                                << " threads " << threads);
                const std::vector<u16> in = NoiseImage<u16>((size_t)k.w * k.h, 90 + k.w);
                auto pass = [&](const std::vector<u16>& v, int r) {
                    r = std::min(r, k.w - 1);
                    return r < 1 ? v : MapBlurReference(v, k.w, k.h, r);
                };
                const std::vector<u16> once = pass(in, k.R / 2), twice = pass(once, k.R / 2);
                std::vector<u16> same = in, out(in.size(), 5), temp(in.size(), 9);
                ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeEx(k.R, 2, k.w, k.h, same.data(), same.data(), 2, 2,
                                                                    temp.data()),
                          MP_SUCCESS);
                EXPECT_EQ(same, twice);
                ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeEx(k.R, 2, k.w, k.h, in.data(), out.data(), 2, 2,
                                                                    temp.data()),
                          MP_SUCCESS);
                // (Without a pass to run, the destination is not written.)
                if (std::min(k.R / 2, k.w - 1) >= 1) {
                    EXPECT_EQ(out, once);
                }
                const int step = (k.R + 1) / 2;
                same = in;
                ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(k.R, 2, k.w, k.h, same.data(), same.data(), 2, 2),
                          MP_SUCCESS);
                EXPECT_EQ(same, pass(pass(in, step), k.R - step));
            }
        }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    StartEngine(8);
}

namespace {

// Every multi-threaded blur kind of one case (w x h, total radius R in n passes) in one hash:
// RGB48 with and without the caller's temporary, glow, the 16-bit map with and without it, the
// signed short buffer with and without it, three floats per pixel (their bits), each in place
// and from another buffer.
uint64_t BlurKindsHash(int w, int h, int R, int n) {
    const size_t px = (size_t)w * h;
    std::vector<u16> rgb(px * 3);
    uint32_t s = (uint32_t)(w * 131 + h * 7 + R);
    for (u16& v : rgb) v = (u16)((s = s * 1664525u + 1013904223u) >> 16);
    for (size_t i = 0; i < rgb.size(); i += 89) rgb[i] = 65535;
    // A block at full scale: whole windows of the largest sample (the widest sums).
    for (int y = 0; y < (h + 2) / 3; ++y)
        std::fill(rgb.begin() + (size_t)y * w * 3, rgb.begin() + ((size_t)y * w + (size_t)(w + 1) / 2) * 3, (u16)65535);
    const std::vector<u16> map(rgb.begin(), rgb.begin() + px);
    std::vector<i16> shorts(px);
    for (size_t i = 0; i < px; ++i) shorts[i] = (i16)(rgb[px + i] - 32768);
    std::vector<float> floats(px * 3);
    for (size_t i = 0; i < floats.size(); ++i) floats[i] = (float)rgb[i] * 0.01f - 50.0f;
    std::vector<u16> all;
    auto add = [&](const auto& v) {
        using T = std::decay_t<decltype(v[0])>;
        for (const T& x : v) {
            u32 bits = 0;
            std::memcpy(&bits, &x, sizeof(T));
            all.push_back((u16)bits);
            if (sizeof(T) == 4) all.push_back((u16)(bits >> 16));
        }
    };
    for (bool inPlace : {true, false}) {
        std::vector<u16> a = rgb, b(rgb.size(), 7), temp(rgb.size());
        u16* out = inPlace ? a.data() : b.data();
        EXPECT_EQ(MP_MT_BoxBlurRGB48(R, n, w, h, a.data(), out, 6, 6), MP_SUCCESS);
        add(inPlace ? a : b);
        a = rgb, b.assign(rgb.size(), 7);
        EXPECT_EQ(MP_MT_BoxBlurRGB48Ex(R, n, w, h, a.data(), out, 6, 6, temp.data()), MP_SUCCESS);
        add(inPlace ? a : b);
        a = rgb, b.assign(rgb.size(), 7);
        EXPECT_EQ(MP_MT_BlurRGB48Glow(R, n, w, h, a.data(), out, 6, 6), MP_SUCCESS);
        add(inPlace ? a : b);
        std::vector<u16> m = map, mo(px, 7), mt(px);
        u16* mout = inPlace ? m.data() : mo.data();
        EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(R, n, w, h, m.data(), mout, 2, 2), MP_SUCCESS);
        add(inPlace ? m : mo);
        m = map, mo.assign(px, 7);
        EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeEx(R, n, w, h, m.data(), mout, 2, 2, mt.data()), MP_SUCCESS);
        add(inPlace ? m : mo);
        std::vector<i16> sh = shorts, so(px, 7), st(px);
        i16* sout = inPlace ? sh.data() : so.data();
        EXPECT_EQ(MP_MT_BoxBlurShortBuffer(R, n, w, h, sh.data(), sout, 2, 2), MP_SUCCESS);
        add(inPlace ? sh : so);
        sh = shorts, so.assign(px, 7);
        EXPECT_EQ(MP_MT_BoxBlurShortBufferEx(R, n, w, h, sh.data(), sout, 2, 2, st.data()), MP_SUCCESS);
        add(inPlace ? sh : so);
        std::vector<float> f = floats, fo(floats.size(), 7.0f);
        EXPECT_EQ(MP_MT_BlurFloatRGB(R, n, w, h, f.data(), inPlace ? f.data() : fo.data(), 12, 12), MP_SUCCESS);
        add(inPlace ? f : fo);
    }
    return PinSampleHash(all);
}

}  // namespace

// Every multi-threaded blur kind pinned bit for bit (hashes from the code that split each pass into
// a row stage and a column stage): noise with a block at full scale, odd widths, radii 0, 1, 2 and past the row, pictures tall enough
// for a band of rows per thread and too short for one, one and several passes, in place and from
// another buffer, at every vector level, on 1, 2 and 8 threads.
TEST(BoxBlur, EveryKindPinnedInPlaceAndBetweenBuffers) {
    const struct {
        int w, h, R, n;
        uint64_t hash;
    } cases[] = {
        {1, 9, 3, 1, 0x84985c62bb03f4c4ull}, {13, 7, 0, 1, 0xd636a660483e1b8full}, {37, 61, 1, 1, 0xdf9b78436769ff2cull},
        {61, 97, 2, 1, 0x377dd6e579f73e0dull}, {45, 131, 6, 3, 0xb32448c369361d3ull}, {33, 200, 48, 2, 0x255b5de4f113f520ull},
        {131, 67, 300, 2, 0xbb3a15ca5bfffe4ull}, {7, 300, 5, 1, 0x43c56bc8e6ad8544ull}, {259, 41, 9, 3, 0x581541c846d157ull},
        {19, 257, 3, 2, 0x877de70e0d4d01fcull},
    };
    for (const auto& k : cases) {
        for (MP_SimdLevel level : TestSimdLevels()) {
            MP_SimdLevelLimit = level;
            for (int threads : TestThreadCounts({1, 2, 8})) {
                StartEngine(threads);
                const uint64_t got = BlurKindsHash(k.w, k.h, k.R, k.n);
                EXPECT_EQ(got, k.hash) << k.w << "x" << k.h << " R " << k.R << " n " << k.n << " level " << (int)level
                                       << ", " << threads << " threads: 0x" << std::hex << got;
            }
        }
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    }
}

namespace {

// The RGB48 routines of the pinned table below.
enum class RGB48Call { Blur, BlurEx, FirstPass, SecondPass };

struct RGB48PinCase {
    const char* name;
    RGB48Call call;
    int w, h, R, n;  // n: passes of the blurs (the halves take R as their radius)
};

// Widths from 1 to past the vector steps and the row pieces (1, 2, 3, 5, 7, 8, 9, 11, 16, 21, 22,
// 63, 64, 65, 129, 601), radii 0, 1 to 3, 5, 64 (the benchmark's), the row length less one and
// past the row and the picture, one and several passes, pictures too short and tall enough for
// a band of rows per thread, each routine through two buffers and in place.
const RGB48PinCase kRGB48PinCases[] = {
    {"blur 1x7 R3", RGB48Call::Blur, 1, 7, 3, 1},
    {"blur 2x9 R1", RGB48Call::Blur, 2, 9, 1, 1},
    {"blur 3x5 R2", RGB48Call::Blur, 3, 5, 2, 1},
    {"blur 5x11 R3", RGB48Call::Blur, 5, 11, 3, 1},
    {"blur 7x13 R2", RGB48Call::Blur, 7, 13, 2, 1},
    {"blur 8x6 R5", RGB48Call::Blur, 8, 6, 5, 1},
    {"blur 11x40 R4", RGB48Call::Blur, 11, 40, 4, 1},
    {"blur 16x17 R1", RGB48Call::Blur, 16, 17, 1, 1},
    {"blur 21x33 R6", RGB48Call::Blur, 21, 33, 6, 1},
    {"blur 22x19 R10", RGB48Call::Blur, 22, 19, 10, 1},
    {"blur 63x30 R2", RGB48Call::Blur, 63, 30, 2, 1},
    {"blur 64x50 R62 n2", RGB48Call::Blur, 64, 50, 62, 2},
    {"blur 65x45 R64", RGB48Call::Blur, 65, 45, 64, 1},
    {"blur 129x70 R9 n3", RGB48Call::Blur, 129, 70, 9, 3},
    {"blur 601x23 R2", RGB48Call::Blur, 601, 23, 2, 1},
    {"blur 601x300 R64", RGB48Call::Blur, 601, 300, 64, 1},
    {"blur 43x400 R0", RGB48Call::Blur, 43, 400, 0, 1},
    {"blur 250x37 R700", RGB48Call::Blur, 250, 37, 700, 1},
    {"ex 97x1100 R64", RGB48Call::BlurEx, 97, 1100, 64, 1},
    {"ex 35x260 R8 n4", RGB48Call::BlurEx, 35, 260, 8, 4},
    {"ex 9x5 R2", RGB48Call::BlurEx, 9, 5, 2, 1},
    {"first 1x5 r3", RGB48Call::FirstPass, 1, 5, 3, 1},
    {"first 2x7 r1", RGB48Call::FirstPass, 2, 7, 1, 1},
    {"first 9x6 r4", RGB48Call::FirstPass, 9, 6, 4, 1},
    {"first 17x5 r16", RGB48Call::FirstPass, 17, 5, 16, 1},
    {"first 66x9 r65", RGB48Call::FirstPass, 66, 9, 65, 1},
    {"first 601x7 r64", RGB48Call::FirstPass, 601, 7, 64, 1},
    {"first 70x4 r0", RGB48Call::FirstPass, 70, 4, 0, 1},
    {"second 1x9 r3", RGB48Call::SecondPass, 1, 9, 3, 1},
    {"second 5x40 r2", RGB48Call::SecondPass, 5, 40, 2, 1},
    {"second 6x300 r64", RGB48Call::SecondPass, 6, 300, 64, 1},
    {"second 11x7 r30", RGB48Call::SecondPass, 11, 7, 30, 1},
    {"second 601x31 r5", RGB48Call::SecondPass, 601, 31, 5, 1},
    {"second 37x5 r0", RGB48Call::SecondPass, 37, 5, 0, 1},
};
constexpr size_t kRGB48PinCount = sizeof(kRGB48PinCases) / sizeof(kRGB48PinCases[0]);

// Hashes of the table's outputs (two buffers, in place).
const uint64_t kRGB48PinHashes[][2] = {
    {0x8181f41dc6ea61e7ull, 0x8181f41dc6ea61e7ull},  // blur 1x7 R3
    {0xf016e95533ee2825ull, 0xf016e95533ee2825ull},  // blur 2x9 R1
    {0x3a4ad00a0a0d6da7ull, 0x3a4ad00a0a0d6da7ull},  // blur 3x5 R2
    {0x340469342186bd64ull, 0x340469342186bd64ull},  // blur 5x11 R3
    {0x1bf81677cfc23c16ull, 0x1bf81677cfc23c16ull},  // blur 7x13 R2
    {0x4f62cccdf4835e2eull, 0x4f62cccdf4835e2eull},  // blur 8x6 R5
    {0xaa36fe61440da3a2ull, 0xaa36fe61440da3a2ull},  // blur 11x40 R4
    {0x6eabe288df3f5433ull, 0x6eabe288df3f5433ull},  // blur 16x17 R1
    {0xa567bed69ca55c54ull, 0xa567bed69ca55c54ull},  // blur 21x33 R6
    {0x46f4b9de6c617748ull, 0x46f4b9de6c617748ull},  // blur 22x19 R10
    {0xe05131653fad68e6ull, 0xe05131653fad68e6ull},  // blur 63x30 R2
    {0x1f82b0efcc1ed97eull, 0x1f82b0efcc1ed97eull},  // blur 64x50 R62 n2
    {0x8987c5922b105ca9ull, 0x8987c5922b105ca9ull},  // blur 65x45 R64
    {0xd7f26144db424378ull, 0xd7f26144db424378ull},  // blur 129x70 R9 n3
    {0x860a06a7bc54aaeeull, 0x860a06a7bc54aaeeull},  // blur 601x23 R2
    {0x3d65bdcd967563f9ull, 0x3d65bdcd967563f9ull},  // blur 601x300 R64
    {0x49a2c5b824efa0d5ull, 0x49a2c5b824efa0d5ull},  // blur 43x400 R0
    {0xc1e832d02774facfull, 0xc1e832d02774facfull},  // blur 250x37 R700
    {0x0adcf132b58baa2eull, 0x0adcf132b58baa2eull},  // ex 97x1100 R64
    {0x3e5ee966cfd92343ull, 0x3e5ee966cfd92343ull},  // ex 35x260 R8 n4
    {0x9b3fb75bea09c7c2ull, 0x9b3fb75bea09c7c2ull},  // ex 9x5 R2
    {0x8c5a08d9d7448513ull, 0x8c5a08d9d7448513ull},  // first 1x5 r3
    {0x42d8f7cea0b0e2ddull, 0x42d8f7cea0b0e2ddull},  // first 2x7 r1
    {0x8287e46c590fb8ceull, 0x8287e46c590fb8ceull},  // first 9x6 r4
    {0xd34efabaee8f5cf9ull, 0xd34efabaee8f5cf9ull},  // first 17x5 r16
    {0x408c859f50366339ull, 0x408c859f50366339ull},  // first 66x9 r65
    {0xd6b4921a3f45b779ull, 0xd6b4921a3f45b779ull},  // first 601x7 r64
    {0x81db09ebae253ff3ull, 0xc166bf84fa3cc290ull},  // first 70x4 r0
    {0x9d1d5b26030bff49ull, 0x9d1d5b26030bff49ull},  // second 1x9 r3
    {0x5f5f5a8f916d2accull, 0x5f5f5a8f916d2accull},  // second 5x40 r2
    {0x4551d72ea1ddf3a4ull, 0x4551d72ea1ddf3a4ull},  // second 6x300 r64
    {0xfccd17bab25da433ull, 0xfccd17bab25da433ull},  // second 11x7 r30
    {0x481dd93d2c5fa449ull, 0x481dd93d2c5fa449ull},  // second 601x31 r5
    {0x9fcc5149ec9ff7d2ull, 0x4ab61102b67fa7e2ull},  // second 37x5 r0
};

// Noise with a block of full-scale samples over the left half of the top rows and one over the
// right half of the bottom rows (windows of the largest samples at either end of a row and of a
// column: the widest sums and the clamp), and one of zeros below the first.
std::vector<u16> RGB48PinPicture(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    uint32_t s = (uint32_t)(w * 977 + h * 13);
    for (u16& x : v) x = (u16)((s = s * 1664525u + 1013904223u) >> 16);
    for (int y = 0; y < h; ++y) {
        const auto row = v.begin() + (size_t)y * w * 3;
        if (y < (h + 2) / 3)
            std::fill(row, row + (size_t)(w + 1) / 2 * 3, (u16)65535);
        else if (y < (h + 2) / 2)
            std::fill(row, row + (size_t)(w + 1) / 2 * 3, (u16)0);
        else
            std::fill(row + (size_t)(w / 2) * 3, row + (size_t)w * 3, (u16)65535);
    }
    return v;
}

int RunRGB48Call(const RGB48PinCase& k, const u16* src, u16* dst) {
    switch (k.call) {
    case RGB48Call::Blur:
        return MP_MT_BoxBlurRGB48(k.R, k.n, k.w, k.h, src, dst, 6, 6);
    case RGB48Call::BlurEx: {
        std::vector<u16> temp((size_t)k.w * k.h * 3, 0xBEEF);
        return MP_MT_BoxBlurRGB48Ex(k.R, k.n, k.w, k.h, src, dst, 6, 6, temp.data());
    }
    case RGB48Call::FirstPass:
        return MP_MT_BoxBlurRGB48FirstPass(k.R, k.w, k.h, src, dst);
    case RGB48Call::SecondPass:
        return MP_MT_BoxBlurRGB48SecondPass(k.R, k.w, k.h, src, dst);
    }
    return -1;
}

class BoxBlurPins : public PinFixture {};

}  // namespace

// The RGB48 blur and its two halves pinned bit for bit on every vector level, on 1 and 8 threads,
// through two buffers and in place.
TEST_F(BoxBlurPins, RGB48EveryWidthAndRadius) {
    PinHashTable hashes(kRGB48PinHashes, kRGB48PinCount);
    for (size_t k = 0; k < kRGB48PinCount; ++k) {
        const RGB48PinCase& pc = kRGB48PinCases[k];
        const std::vector<u16> src = RGB48PinPicture(pc.w, pc.h);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinEveryPath(
            pc.name,
            [&](std::vector<u16>* out, std::vector<u16>* inPlace) {
                out->assign(src.size(), 0xBEEF);
                if (RunRGB48Call(pc, src.data(), out->data()) != MP_SUCCESS) return false;
                *inPlace = src;
                return RunRGB48Call(pc, inPlace->data(), inPlace->data()) == MP_SUCCESS;
            },
            &first, &firstInPlace));
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}
