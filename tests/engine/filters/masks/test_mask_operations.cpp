// The mask operations against plain references written here: per-pixel formulas on small
// fixtures, the detail mask at interior and edge columns, 1 thread against 8, and the abort and
// argument contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "../filter_test_util.h"
#include "core/mp_simd_level.h"
#include "test_simd_levels.h"
#include "framework/mp_frame.h"
#include "filters/masks/mp_masks.h"

namespace {

class MaskOperations : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetAbort(0);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetSupersampling(0);
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        MP_MaskAllowAVX512 = true;
        StartEngine(8);
    }
};

std::vector<u16> MopNoise(size_t n, uint32_t seed) { return NoiseImage<u16>(n, seed); }

// Samples with the extremes and the values around the fixed-point steps mixed in.
std::vector<u16> MopEdgyMask(size_t n, uint32_t seed) {
    std::vector<u16> m = MopNoise(n, seed);
    const u16 special[] = {0, 1, 2, 3, 4, 255, 256, 257, 32767, 32768, 65531, 65532, 65534, 65535};
    for (size_t i = 0; i < n; i += 3) m[i] = special[(i / 3) % (sizeof special / sizeof *special)];
    return m;
}

TEST_F(MaskOperations, BlendMixesByTheTopFourteenBitsOfTheMask) {
    const int w = 7, h = 6;
    const std::vector<u16> before = MopNoise((size_t)w * h * 3, 11), after0 = MopNoise((size_t)w * h * 3, 12);
    const std::vector<u16> mask = MopEdgyMask((size_t)w * h, 13);
    std::vector<u16> after = after0;
    ASSERT_EQ(MP_MT_BlendImagesByMask(w, h, before.data(), after.data(), mask.data()), MP_SUCCESS);
    for (size_t i = 0; i < after.size(); ++i) {
        const u32 m = mask[i / 3] >> 2;
        ASSERT_EQ(after[i], (u16)(((u32)after0[i] * m + (u32)before[i] * (16384 - m)) >> 14)) << i;
    }
}

TEST_F(MaskOperations, StrengthAndShowFollowTheirSinglePrecisionFormulas) {
    const int w = 9, h = 5;
    const std::vector<u16> mask = MopEdgyMask((size_t)w * h, 21);
    for (float f : {0.0f, 0.25f, 0.3f, 0.999f}) {
        std::vector<u16> m = mask;
        ASSERT_EQ(MP_MT_SetMaskStrength(m.data(), w, h, f, nullptr), MP_SUCCESS);
        for (size_t i = 0; i < m.size(); ++i)
            ASSERT_EQ(m[i], (u16)(int)((float)mask[i] * f + (1.0f - f) * 65535.0f)) << f << " " << i;
    }
    // A negative strength selects everything, like 0, instead of wrapping.
    std::vector<u16> m = mask;
    MP_MT_SetMaskStrength(m.data(), w, h, -0.5f, nullptr);
    EXPECT_EQ(m, std::vector<u16>(m.size(), 65535));

    const std::vector<u16> img = MopEdgyMask((size_t)w * h * 3, 22);
    for (int k : {3, 100, 8192, 16383, 16384}) {
        std::vector<u16> a = img;
        ASSERT_EQ(MP_MT_ShowMask(a.data(), mask.data(), w, h, k, nullptr), MP_SUCCESS);
        for (size_t i = 0; i < a.size(); ++i) {
            const u32 t = ((u32)img[i] * (u32)(16384 - k) + (u32)mask[i / 3] * (u32)k) >> 14;
            ASSERT_EQ(a[i], (u16)(int)(((float)t * (1.0f / 65535.0f)) * 65535.0f)) << k << " " << i;
        }
    }
    // The one-step loss of the grey at full weight: 257 becomes 256.
    std::vector<u16> px = {9, 9, 9};
    const u16 grey = 257;
    MP_MT_ShowMask(px.data(), &grey, 1, 1, 16384, nullptr);
    EXPECT_EQ(px, (std::vector<u16>{256, 256, 256}));
}

TEST_F(MaskOperations, LuminancePlaneFromTheRecordOrThePerPixelWeights) {
    const int w = 8, h = 5;
    const std::vector<u16> img = MopEdgyMask((size_t)w * h * 3, 31);
    Params p;
    MP_ClearParams(&p);
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    // Per-pixel weights summing to at most 32767.
    std::vector<u16> wts((size_t)w * h * 3);
    for (size_t i = 0; i < (size_t)w * h; ++i) {
        wts[i * 3] = (u16)(i * 131 % 10923);
        wts[i * 3 + 1] = (u16)(i * 71 % 10922);
        wts[i * 3 + 2] = (u16)(32767 - 10922 - 10922 + i % 3);
    }
    struct Case {
        int supersampling;
        bool withWeights;
    } cases[] = {{0, false}, {0, true}, {1, false}, {1, true}};
    for (const Case& c : cases) {
        MP_UI_SetSupersampling(c.supersampling);
        std::vector<u16> plane((size_t)w * h, 7);
        ASSERT_EQ(MP_MT_CalcLuminancePlane(img.data(), c.withWeights ? wts.data() : nullptr, plane.data(), w, h, &p),
                  MP_SUCCESS);
        const bool perPixel = c.withWeights && c.supersampling > 0;
        const i64 kr = (int)(p.lumr * 16384.0f), kg = (int)(p.lumg * 16384.0f), kb = (int)(p.lumb * 16384.0f);
        for (size_t i = 0; i < plane.size(); ++i) {
            const u16* px = &img[i * 3];
            const i64 L = perPixel ? ((i64)px[0] * wts[i * 3] + (i64)px[1] * wts[i * 3 + 1] +
                                      (i64)px[2] * wts[i * 3 + 2]) >> 15
                                   : ((i64)px[0] * kr + (i64)px[1] * kg + (i64)px[2] * kb) >> 14;
            ASSERT_EQ(plane[i], (u16)L) << c.supersampling << c.withWeights << " " << i;
        }
    }
    // Without the record's weights and without per-pixel weights there is nothing to compute.
    std::vector<u16> plane((size_t)w * h, 7);
    EXPECT_EQ(MP_MT_CalcLuminancePlane(img.data(), nullptr, plane.data(), w, h, nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(plane, std::vector<u16>(plane.size(), 7));
}

// Plain detail mask of one pixel, written from the description of the variance.
u16 MopShapeRef(const std::vector<u16>& src, int W, int H, int x, int y, float s, float a, float sign, bool pano) {
    static const int kw[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    float V;
    auto at = [&](int cx, int ry) { return (float)src[(size_t)ry * W + cx]; };
    const int ys[3] = {y > 0 ? y - 1 : y, y, y < H - 1 ? y + 1 : y};
    if (x >= 1 && x <= W - 2) {
        float sum = 0.0f;
        for (int r = 0; r < 3; ++r)
            for (int dx = -1; dx <= 1; ++dx) sum += at(x + dx, ys[r]);
        const float mean = sum * 0.11111111f;
        float acc = 0.0f;
        for (int r = 0; r < 3; ++r)
            for (int dx = -1; dx <= 1; ++dx) {
                const float d = mean - at(x + dx, ys[r]);
                acc += (float)kw[r][dx + 1] * d * d;
            }
        V = 0.0625f * acc;
    } else {
        std::vector<std::pair<float, int>> nb;
        for (int dy = -1; dy <= 1; ++dy) {
            if (y + dy < 0 || y + dy >= H) continue;
            for (int dx = -1; dx <= 1; ++dx) {
                int cx = x + dx;
                if (cx < 0 || cx >= W) {
                    if (!pano) continue;
                    cx = (cx + W) % W;
                }
                nb.push_back({at(cx, y + dy), kw[dy + 1][dx + 1]});
            }
        }
        float sum = 0.0f;
        for (auto& v : nb) sum += v.first;
        const float mean = sum / (float)nb.size();
        float acc = 0.0f;
        int ws = 0;
        for (auto& v : nb) {
            acc += (float)v.second * (mean - v.first) * (mean - v.first);
            ws += v.second;
        }
        V = acc / (float)ws;
    }
    const float e = 0.8f - 0.799f * sqrtf(s), c = ((1.0f - s) * 0.99f + 0.01f) * 0.0001f;
    const float k = 1.0f / 65535.0f;
    const float value = powf(V * (k * k) * (1.0f - c) + c, e) * 65535.0f;
    const int r = std::min((int)value + MP_MaskLuminanceTerm(a, src[(size_t)y * W + x]), 65535);
    return (u16)(sign < 0.0f ? 65535 - r : r);
}

TEST_F(MaskOperations, DetailMaskMatchesThePlainVarianceEverywhere) {
    const int W = 11, H = 9;
    // Noise with a flat patch and a hard edge, so the power sees small and large variances.
    std::vector<u16> src = MopNoise((size_t)W * H, 41);
    for (int y = 2; y < 5; ++y)
        for (int x = 0; x < 5; ++x) src[(size_t)y * W + x] = 30000;
    for (int y = 6; y < H; ++y) src[(size_t)y * W + 10] = 65535, src[(size_t)y * W] = 0;
    struct Case {
        float s, a, sign;
        int pano;
    } cases[] = {{0.0f, 0.0f, 1.0f, 0}, {0.5f, 0.4f, 1.0f, 0}, {1.0f, -0.6f, -1.0f, 0}, {0.3f, 0.0f, 1.0f, 1},
                 {0.8f, 1.0f, -1.0f, 1}};
    for (const Case& c : cases) {
        MP_UI_SetPanoramaMode(c.pano);
        std::vector<u16> out((size_t)W * H, 3);
        ASSERT_EQ(MP_MT_ShapeMask(c.s, c.a, c.sign, 4, W, H, src.data(), out.data(), nullptr), MP_SUCCESS);
        int bad = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (out[(size_t)y * W + x] != MopShapeRef(src, W, H, x, y, c.s, c.a, c.sign, c.pano != 0)) ++bad;
        EXPECT_EQ(bad, 0) << c.s << " " << c.a << " " << c.sign << " pano " << c.pano;
    }
}

TEST_F(MaskOperations, DotScreenFollowsTheBlockDistanceAndTheLuminanceTerm) {
    const int W = 19, H = 13;
    const std::vector<u16> plane = MopEdgyMask((size_t)W * H, 51);
    for (float level : {0.0f, 0.5f, 1.0f})
        for (float a : {0.0f, 0.7f, -0.4f})
            for (float sign : {1.0f, -1.0f}) {
                std::vector<u16> out((size_t)W * H);
                ASSERT_EQ(MP_MT_DotScreenMask(level, a, sign, 3, W, H, plane.data(), out.data(), nullptr), MP_SUCCESS);
                const float e = (1.0f - level) * 7.0f + 1.0f;
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        const float dx = (float)(x % 8) - 3.5f, dy = (float)(y % 8) - 3.5f;
                        const float d = sqrtf(dx * dx + dy * dy) / (sqrtf(2.0f) * 3.5f);
                        const int r = std::min((int)(powf(d, e) * 65535.0f) +
                                                   MP_MaskLuminanceTerm(a, plane[(size_t)y * W + x]),
                                               65535);
                        ASSERT_EQ(out[(size_t)y * W + x], sign < 0.0f ? 65535 - r : r)
                            << level << " " << a << " " << sign << " at " << x << "," << y;
                    }
            }
}

TEST_F(MaskOperations, LuminanceTermTable) {
    struct Case {
        float a;
        int L, term;
    } cases[] = {{0.0f, 65535, 0},      {0.5f, 32768, 0},      {0.5f, 65535, 32767}, {1.0f, 40000, 14464},
                 {-0.5f, 0, 32767},     {-1.0f, 32767, 0},     {-1.0f, 65535, 0},    {-0.25f, 1000, 15883},
                 {0.5f, 10000, 0},      {-0.5f, 60000, 0}};
    for (const Case& c : cases) EXPECT_EQ(MP_MaskLuminanceTerm(c.a, c.L), c.term) << c.a << " " << c.L;
}

// Every operation on one set of inputs, writing into `out` (the buffer it changes).
struct MopRun {
    const char* name;
    std::function<int(std::vector<u16>& out)> run;
    std::vector<u16> initial;
};

std::vector<MopRun> MopAllOperations(int W, int H) {
    static Params lum = [] {
        Params p;
        MP_ClearParams(&p);
        p.lumr = 0.2126f;
        p.lumg = 0.7152f;
        p.lumb = 0.0722f;
        return p;
    }();
    static std::vector<u16> img, other, plane;
    img = MopEdgyMask((size_t)W * H * 3, 61);
    other = MopEdgyMask((size_t)W * H, 62);
    plane = MopNoise((size_t)W * H, 63);
    const std::vector<u16> mask = MopEdgyMask((size_t)W * H, 64), pic = MopNoise((size_t)W * H * 3, 65);
    return {
        {"blend", [=](std::vector<u16>& o) { return MP_MT_BlendImagesByMask(W, H, img.data(), o.data(), other.data()); }, pic},
        {"luminance", [=](std::vector<u16>& o) { return MP_MT_CalcLuminancePlane(img.data(), nullptr, o.data(), W, H, &lum); }, mask},
        {"normalize", [=](std::vector<u16>& o) { return MP_MT_NormalizeMask(o.data(), W, H, nullptr); }, plane},
        {"invert", [=](std::vector<u16>& o) { return MP_MT_InvertMask(o.data(), W, H, 1, nullptr); }, mask},
        {"strength", [=](std::vector<u16>& o) { return MP_MT_SetMaskStrength(o.data(), W, H, 0.4f, nullptr); }, mask},
        {"show", [=](std::vector<u16>& o) { return MP_MT_ShowMask(o.data(), other.data(), W, H, 5000, nullptr); }, pic},
        {"intersect", [=](std::vector<u16>& o) { return MP_MT_IntersectMask(o.data(), other.data(), W, H, nullptr); }, mask},
        {"shape", [=](std::vector<u16>& o) { return MP_MT_ShapeMask(0.6f, 0.3f, -1.0f, 0, W, H, plane.data(), o.data(), nullptr); }, mask},
        {"dots", [=](std::vector<u16>& o) { return MP_MT_DotScreenMask(0.4f, -0.3f, 1.0f, 0, W, H, plane.data(), o.data(), nullptr); }, mask},
        {"blur", [=](std::vector<u16>& o) { return MP_BlurMask(o.data(), W, H, 3.5f); }, mask},
    };
}

TEST_F(MaskOperations, OneThreadEqualsEightAndAbortLeavesTheBufferUntouched) {
    // Tall enough that 8 threads make many bands; wide enough for the edge columns to matter.
    const int W = 23, H = 157;
    for (int pano : {0, 1}) {
        MP_UI_SetPanoramaMode(pano);
        for (const MopRun& op : MopAllOperations(W, H)) {
            StartEngine(1);
            MP_UI_SetPanoramaMode(pano);
            std::vector<u16> one = op.initial;
            ASSERT_EQ(op.run(one), MP_SUCCESS) << op.name;
            EXPECT_NE(one, op.initial) << op.name << " changes its buffer";
            StartEngine(8);
            MP_UI_SetPanoramaMode(pano);
            std::vector<u16> eight = op.initial;
            ASSERT_EQ(op.run(eight), MP_SUCCESS) << op.name;
            EXPECT_EQ(one, eight) << op.name << " pano " << pano;

            MP_UI_SetAbort(1);
            std::vector<u16> aborted = op.initial;
            EXPECT_EQ(op.run(aborted), MP_ABORTED) << op.name;
            MP_UI_SetAbort(0);
            EXPECT_EQ(aborted, op.initial) << op.name;
        }
    }
}

TEST_F(MaskOperations, MissingBuffersAreReportedAndChangeNothing) {
    std::vector<u16> m(12, 5), img(36, 9);
    EXPECT_EQ(MP_MT_BlendImagesByMask(4, 3, nullptr, img.data(), m.data()), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_BlendImagesByMask(4, 3, img.data(), img.data(), nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_ShapeMask(0.5f, 0.0f, 1.0f, 0, 4, 3, nullptr, m.data(), nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_DotScreenMask(0.5f, 0.0f, 1.0f, 0, 4, 3, m.data(), nullptr, nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_IntersectMask(m.data(), nullptr, 4, 3, nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_NormalizeMask(m.data(), 0, 3, nullptr), MP_NORESOLUTION);
    EXPECT_EQ(MP_BlurMask(nullptr, 4, 3, 2.0f), MP_ZEROPOINTER);
    EXPECT_EQ(m, std::vector<u16>(12, 5));
    EXPECT_EQ(img, std::vector<u16>(36, 9));
    // Arguments that ask for nothing succeed without a buffer being touched.
    EXPECT_EQ(MP_MT_InvertMask(m.data(), 4, 3, 0, nullptr), MP_SUCCESS);
    EXPECT_EQ(MP_MT_SetMaskStrength(m.data(), 4, 3, 1.0f, nullptr), MP_SUCCESS);
    EXPECT_EQ(MP_MT_ShowMask(img.data(), m.data(), 4, 3, 2, nullptr), MP_SUCCESS);
    EXPECT_EQ(MP_BlurMask(m.data(), 4, 3, 0.5f), MP_SUCCESS);
    EXPECT_EQ(m, std::vector<u16>(12, 5));
    EXPECT_EQ(img, std::vector<u16>(36, 9));
}

}  // namespace

// Blend and normalisation on a size whose rows do not fill whole vector registers, at 1 and 8
// threads, against the plain formulas.
TEST_F(MaskOperations, BlendAndNormaliseMatchThePlainLoopsAtOneAndEightThreads) {
    const int w = 37, h = 29;
    const std::vector<u16> before = MopEdgyMask((size_t)w * h * 3, 41), after0 = MopNoise((size_t)w * h * 3, 42);
    const std::vector<u16> mask = MopEdgyMask((size_t)w * h, 43);
    std::vector<u16> expected = after0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const u32 m = mask[i / 3] >> 2;
        expected[i] = (u16)(((u32)after0[i] * m + (u32)before[i] * (16384 - m)) >> 14);
    }
    std::vector<u16> narrow = mask;
    for (u16& v : narrow) v = (u16)(1000 + v % 20000);  // range 1000..20999
    int mn = 65535, mx = 0;
    for (u16 v : narrow) mn = std::min<int>(mn, v), mx = std::max<int>(mx, v);
    std::vector<u16> normalised = narrow;
    for (u16& v : normalised) v = (u16)std::clamp((v - mn) * 16383 / (mx - mn) * 4, 0, 65535);
    for (int threads : {1, 8}) {
        StartEngine(threads);
        std::vector<u16> after = after0;
        ASSERT_EQ(MP_MT_BlendImagesByMask(w, h, before.data(), after.data(), mask.data()), MP_SUCCESS);
        EXPECT_EQ(after, expected) << threads;
        std::vector<u16> m = narrow;
        ASSERT_EQ(MP_MT_NormalizeMask(m.data(), w, h, nullptr), MP_SUCCESS);
        EXPECT_EQ(m, normalised) << threads;
    }
}

namespace {

// Plain per-sample references of the point operations, written from their formulas.
struct MopPointCase {
    const char* name;
    int samplesPerPixel;  // of the buffer the operation changes
    std::function<int(int w, int h, std::vector<u16>& out)> run;
    std::function<void(int w, int h, std::vector<u16>& out)> reference;
};

// Values 1000..20999, so that the normalisation divides by a range that is not a power of two.
void MopSqueeze(std::vector<u16>& o) {
    for (u16& v : o) v = (u16)(1000 + v % 20000);
}

u16 MopClampLum(i64 v) { return (u16)std::clamp<i64>(v, 0, 65535); }

std::vector<MopPointCase> MopPointCases(const std::vector<u16>& img, const std::vector<u16>& other) {
    auto lumCase = [&](const char* name, float r, float g, float b) {
        return MopPointCase{
            name, 1,
            [&img, r, g, b](int w, int h, std::vector<u16>& o) {
                Params p;
                MP_ClearParams(&p);
                p.lumr = r, p.lumg = g, p.lumb = b;
                return MP_MT_CalcLuminancePlane(img.data(), nullptr, o.data(), w, h, &p);
            },
            [&img, r, g, b](int, int, std::vector<u16>& o) {
                const i64 kr = (int)(r * 16384.0f), kg = (int)(g * 16384.0f), kb = (int)(b * 16384.0f);
                for (size_t i = 0; i < o.size(); ++i)
                    o[i] = MopClampLum((img[i * 3] * kr + img[i * 3 + 1] * kg + img[i * 3 + 2] * kb) >> 14);
            }};
    };
    auto dotsCase = [&](const char* name, float level, float a, float sign) {
        return MopPointCase{
            name, 1,
            [&other, level, a, sign](int w, int h, std::vector<u16>& o) {
                return MP_MT_DotScreenMask(level, a, sign, 0, w, h, other.data(), o.data(), nullptr);
            },
            [&other, level, a, sign](int w, int, std::vector<u16>& o) {
                const float e = (1.0f - level) * 7.0f + 1.0f;
                for (size_t i = 0; i < o.size(); ++i) {
                    const int x = (int)(i % (size_t)w), y = (int)(i / (size_t)w);
                    const float dx = (float)(x % 8) - 3.5f, dy = (float)(y % 8) - 3.5f;
                    const float d = sqrtf(dx * dx + dy * dy) / (sqrtf(2.0f) * 3.5f);
                    const int r = std::min((int)(powf(d, e) * 65535.0f) + MP_MaskLuminanceTerm(a, other[i]), 65535);
                    o[i] = (u16)(sign < 0.0f ? 65535 - r : r);
                }
            }};
    };
    std::vector<MopPointCase> cases = {
        {"blend", 3,
         [&](int w, int h, std::vector<u16>& o) { return MP_MT_BlendImagesByMask(w, h, img.data(), o.data(), other.data()); },
         [&](int, int, std::vector<u16>& o) {
             for (size_t i = 0; i < o.size(); ++i) {
                 const u32 m = other[i / 3] >> 2;
                 o[i] = (u16)(((u32)o[i] * m + (u32)img[i] * (16384 - m)) >> 14);
             }
         }},
        {"blend onto itself", 3,
         [&](int w, int h, std::vector<u16>& o) { return MP_MT_BlendImagesByMask(w, h, o.data(), o.data(), other.data()); },
         [](int, int, std::vector<u16>&) {}},
        lumCase("luminance", 0.2126f, 0.7152f, 0.0722f),
        lumCase("luminance above full scale", 0.9f, 0.95f, 1.3f),
        lumCase("luminance with large weights", 2.5f, 1.5f, 0.5f),
        lumCase("luminance with a negative weight", -0.1f, 1.0f, 0.1f),
        {"normalize", 1, [](int w, int h, std::vector<u16>& o) { return MP_MT_NormalizeMask(o.data(), w, h, nullptr); },
         [](int, int, std::vector<u16>& o) {
             const int mn = *std::min_element(o.begin(), o.end()), mx = *std::max_element(o.begin(), o.end());
             if (mx <= mn) return;
             for (u16& v : o) v = (u16)std::clamp((v - mn) * 16383 / (mx - mn) * 4, 0, 65535);
         }},
        {"normalize a narrow range", 1,
         [](int w, int h, std::vector<u16>& o) {
             MopSqueeze(o);
             return MP_MT_NormalizeMask(o.data(), w, h, nullptr);
         },
         [](int, int, std::vector<u16>& o) {
             MopSqueeze(o);
             const int mn = *std::min_element(o.begin(), o.end()), mx = *std::max_element(o.begin(), o.end());
             for (u16& v : o) v = (u16)std::clamp((v - mn) * 16383 / (mx - mn) * 4, 0, 65535);
         }},
        {"invert", 1, [](int w, int h, std::vector<u16>& o) { return MP_MT_InvertMask(o.data(), w, h, 1, nullptr); },
         [](int, int, std::vector<u16>& o) {
             for (u16& v : o) v = (u16)(65535 - v);
         }},
        {"intersect", 1,
         [&](int w, int h, std::vector<u16>& o) { return MP_MT_IntersectMask(o.data(), other.data(), w, h, nullptr); },
         [&](int, int, std::vector<u16>& o) {
             for (size_t i = 0; i < o.size(); ++i) o[i] = std::min(o[i], other[i]);
         }},
        dotsCase("dots", 0.5f, 0.0f, 1.0f),
        dotsCase("dots with highlights, inverted", 0.2f, 0.7f, -1.0f),
        dotsCase("dots with shadows", 1.0f, -0.4f, 1.0f),
    };
    for (float f : {0.0f, 0.3f, 0.999f})
        cases.push_back({"strength", 1, [f](int w, int h, std::vector<u16>& o) { return MP_MT_SetMaskStrength(o.data(), w, h, f, nullptr); },
                         [f](int, int, std::vector<u16>& o) {
                             for (u16& v : o) v = (u16)(int)((float)v * f + (1.0f - f) * 65535.0f);
                         }});
    for (int k : {3, 5000, 16384})
        cases.push_back({"show", 3, [&, k](int w, int h, std::vector<u16>& o) { return MP_MT_ShowMask(o.data(), other.data(), w, h, k, nullptr); },
                         [&, k](int, int, std::vector<u16>& o) {
                             for (size_t i = 0; i < o.size(); ++i) {
                                 const u32 t = ((u32)o[i] * (u32)(16384 - k) + (u32)other[i / 3] * (u32)k) >> 14;
                                 o[i] = (u16)(int)(((float)t * (1.0f / 65535.0f)) * 65535.0f);
                             }
                         }});
    return cases;
}

}  // namespace

// The loops a test runs: AVX-512 where the processor has it, AVX2, plain.
enum class MopLoops { Wide, Avx2, Plain };
constexpr MopLoops kMopLoops[] = {MopLoops::Wide, MopLoops::Avx2, MopLoops::Plain};

void MopSelectLoops(MopLoops loops) {
    MP_SimdLevelLimit = (loops != MopLoops::Plain) ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
    MP_MaskAllowAVX512 = loops == MopLoops::Wide;
}

// Every point operation against its plain formula on widths that are no multiple of a vector's
// width (so every row and band has a remainder), in the AVX-512, AVX2 and plain loops, at 1 and
// 8 threads.
TEST_F(MaskOperations, PointOperationsMatchTheirFormulasAtAnyWidthThreadCountAndLoop) {
    const int H = 13;
    for (int threads : {1, 8}) {
        StartEngine(threads);
        for (MopLoops vectors : kMopLoops)
            for (int w : {1, 7, 15, 17, 45, 97, 131}) {
                const size_t n = (size_t)w * H;
                const std::vector<u16> img = MopEdgyMask(n * 3, 71), other = MopEdgyMask(n, 72);
                const std::vector<u16> pic = MopNoise(n * 3, 73), mask = MopEdgyMask(n, 74);
                for (const MopPointCase& c : MopPointCases(img, other)) {
                    const std::vector<u16>& initial = c.samplesPerPixel == 3 ? pic : mask;
                    std::vector<u16> expected = initial, out = initial;
                    c.reference(w, H, expected);
                    MopSelectLoops(vectors);
                    const int rc = c.run(w, H, out);
                    MopSelectLoops(MopLoops::Wide);
                    ASSERT_EQ(rc, MP_SUCCESS) << c.name;
                    size_t bad = 0;
                    while (bad < out.size() && out[bad] == expected[bad]) ++bad;
                    EXPECT_EQ(bad, out.size()) << c.name << " width " << w << " threads " << threads << " loops "
                                               << (int)vectors << ": first difference at sample " << bad;
                }
            }
    }
}

// Every value of ranges of many widths (every width up to 300, then widths spread over the rest
// with the powers of two and their neighbours), so that the quotient meets every remainder: the
// vector loops' multiplies (AVX2 in 16-bit words, AVX-512) and the plain loop's table agree with
// the integer formula.
TEST_F(MaskOperations, NormaliseMapsEveryValueOfItsRange) {
    StartEngine(1);
    std::vector<int> widths;
    for (int d = 1; d <= 300; ++d) widths.push_back(d);
    for (int d = 301; d < 65536; d += 1237) widths.push_back(d);
    for (int p = 9; p <= 16; ++p)
        for (int e : {-1, 0, 1}) widths.push_back(std::min((1 << p) + e, 65535));
    for (int d : {16382, 16383, 16384, 32767, 32768, 40000, 65534}) widths.push_back(d);
    for (int d : widths)
        for (MP_SimdLevel level : TestSimdLevels()) {
            // The plain loop at the Scalar level, the vector loops up to the level.
            const int mn = (d * 7919) % (65536 - d), n = d + 1;
            std::vector<u16> m((size_t)n);
            for (int j = 0; j < n; ++j) m[(size_t)j] = (u16)(mn + (int)(((i64)j * 65537) % n));
            std::vector<u16> expected = m;
            for (u16& v : expected) v = (u16)((v - mn) * 16383 / d * 4);
            MP_SimdLevelLimit = level;
            const int rc = MP_MT_NormalizeMask(m.data(), n, 1, nullptr);
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            ASSERT_EQ(rc, MP_SUCCESS);
            EXPECT_EQ(m, expected) << "range " << d << " level " << (int)level;
        }
}

// The mask display's integer form of the float round trip, for every blend result: at full
// weight the blend result is the mask value itself, so a mask holding all 65536 values meets
// every case, in each loop and at 1 and 8 threads.
TEST_F(MaskOperations, ShowMaskRoundTripHoldsForEveryValueInEveryLoop) {
    const int W = 256, H = 256;
    std::vector<u16> mask((size_t)W * H);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = (u16)(i * 40503u);  // odd factor: every value once
    const std::vector<u16> img = MopNoise(mask.size() * 3, 81);
    std::vector<u16> expected(img.size());
    for (size_t i = 0; i < img.size(); ++i)
        expected[i] = (u16)(int)(((float)mask[i / 3] * (1.0f / 65535.0f)) * 65535.0f);
    for (int threads : {1, 8}) {
        StartEngine(threads);
        for (MopLoops loops : kMopLoops) {
            std::vector<u16> out = img;
            MopSelectLoops(loops);
            const int rc = MP_MT_ShowMask(out.data(), mask.data(), W, H, 16384, nullptr);
            MopSelectLoops(MopLoops::Wide);
            ASSERT_EQ(rc, MP_SUCCESS);
            EXPECT_EQ(out, expected) << "threads " << threads << " loops " << (int)loops;
        }
    }
}

// The detail mask's vector rows (a double-precision power in place of powf) against the plain
// per-pixel reference, which calls powf: exact 16-bit equality at every pixel, over a random
// plane and a photo-like one (smooth ramps with fine noise, flat patches and a hard edge, so the
// power meets tiny, middling and large variances), at several sizes whose rows end in every
// remainder of the sixteen-pixel step, for detail values 0..1 (and just above) with luminance
// terms of both signs and both inversions, in each loop, at 1 and 8 threads.
TEST_F(MaskOperations, DetailMaskVectorRowsEqualThePowfReference) {
    struct Size {
        int w, h;
    } sizes[] = {{18, 5}, {37, 23}, {130, 61}, {301, 47}};
    struct Setting {
        float s, a, sign;
    } settings[] = {{0.0f, 0.0f, 1.0f}, {0.25f, 0.4f, 1.0f}, {0.5f, 0.0f, -1.0f},
                    {0.8f, -0.6f, 1.0f}, {1.0f, 1.0f, -1.0f}, {0.6f, -1.0f, -1.0f},
                    {1.002f, 0.0f, 1.0f}};  // just past full detail: a tiny exponent, still positive
    for (const Size& z : sizes) {
        const size_t n = (size_t)z.w * z.h;
        std::vector<u16> photo(n);
        uint32_t r = 977;
        for (int y = 0; y < z.h; ++y)
            for (int x = 0; x < z.w; ++x) {
                r = r * 1664525u + 1013904223u;
                const int noise = (int)(r >> 28) - 8;  // +-8: the small variances of a photo's flat areas
                int v = x * 40000 / z.w + y * 20000 / z.h + noise;
                if (x > z.w / 2 && y < z.h / 3) v = 30000;     // flat patch
                if (x == z.w * 3 / 4) v = 65535;                // hard edge
                photo[(size_t)y * z.w + x] = (u16)std::clamp(v, 0, 65535);
            }
        const std::vector<u16> planes[2] = {MopNoise(n, 91 + (uint32_t)z.w), photo};
        for (const std::vector<u16>& plane : planes)
            for (const Setting& c : settings) {
                std::vector<u16> expected(n);
                for (int y = 0; y < z.h; ++y)
                    for (int x = 0; x < z.w; ++x)
                        expected[(size_t)y * z.w + x] = MopShapeRef(plane, z.w, z.h, x, y, c.s, c.a, c.sign, false);
                for (int threads : {1, 8}) {
                    StartEngine(threads);
                    for (MopLoops loops : kMopLoops) {
                        std::vector<u16> out(n, 7);
                        MopSelectLoops(loops);
                        const int rc = MP_MT_ShapeMask(c.s, c.a, c.sign, 0, z.w, z.h, plane.data(), out.data(), nullptr);
                        MopSelectLoops(MopLoops::Wide);
                        ASSERT_EQ(rc, MP_SUCCESS);
                        size_t bad = 0;
                        for (size_t i = 0; i < n; ++i) bad += out[i] != expected[i];
                        EXPECT_EQ(bad, 0u) << z.w << "x" << z.h << " plane " << (&plane == &planes[1] ? "photo" : "random")
                                           << " s " << c.s << " threads " << threads << " loops " << (int)loops;
                    }
                }
            }
    }
}

// Neighbourhoods at full detail whose 16-bit value the C library's powf makes one higher than
// the correctly rounded power would (65187 for 65186, 64636 for 64635, ...; the flat plane's
// 64636 is one of them): the vector rows must keep powf's value, not the nearest one.
TEST_F(MaskOperations, DetailMaskKeepsPowfsValueWhereItIsNotTheNearest) {
    static const int kHoods[][9] = {
        {36607, 32168, 26490, 24289, 35066, 23942, 32750, 31943, 26471},
        {29999, 30004, 30002, 29998, 29996, 30001, 29998, 30004, 30004},
        {29975, 30009, 30025, 29968, 29988, 30002, 30010, 29977, 29971},
        {29993, 29996, 29996, 29993, 29995, 29998, 30007, 29995, 29997},
        {32965, 32534, 26223, 28776, 26879, 32238, 28401, 27298, 32319},
        {30008, 30005, 30005, 29999, 29999, 30000, 30003, 30001, 29995},
    };
    const int n = (int)(sizeof kHoods / sizeof *kHoods), W = 3 * n + 16, H = 3;
    // Each neighbourhood in three columns of its own, centred on row 1; flat columns after them.
    std::vector<u16> plane((size_t)W * H, 30000);
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < 9; ++k) plane[(size_t)(k / 3) * W + 3 * j + k % 3] = (u16)kHoods[j][k];
    std::vector<u16> expected((size_t)W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) expected[(size_t)y * W + x] = MopShapeRef(plane, W, H, x, y, 1.0f, 0.0f, 1.0f, false);
    EXPECT_EQ(expected[(size_t)W + 1], 65187);
    EXPECT_EQ(expected[(size_t)W + 4], 64636);
    for (MopLoops loops : kMopLoops) {
        std::vector<u16> out((size_t)W * H);
        MopSelectLoops(loops);
        const int rc = MP_MT_ShapeMask(1.0f, 0.0f, 1.0f, 1, W, H, plane.data(), out.data(), nullptr);
        MopSelectLoops(MopLoops::Wide);
        ASSERT_EQ(rc, MP_SUCCESS);
        EXPECT_EQ(out, expected) << "loops " << (int)loops;
    }
}

// The AVX-512 normalisation by the 52-bit multiply and by the 32-bit one, against the integer
// formula for every value of ranges of many widths (every width up to 300, then widths spread over
// the rest with the powers of two and their neighbours), each from a lowest value that moves with
// the width; then the finishing chain (normalise, invert, intersect, normalise) by either
// multiply on a mask with the extremes mixed in, at 1 and 8 threads.
TEST_F(MaskOperations, NormaliseByEitherMultiplyMapsEveryValueOfItsRange) {
    if (MP_SimdLevelInUse() != MP_SimdLevel::AVX512) GTEST_SKIP() << "no AVX-512";
    StartEngine(1);
    std::vector<int> widths;
    for (int d = 1; d <= 300; ++d) widths.push_back(d);
    for (int d = 301; d < 65536; d += 1237) widths.push_back(d);
    for (int p = 9; p <= 16; ++p)
        for (int e : {-1, 0, 1}) widths.push_back(std::min((1 << p) + e, 65535));
    for (int d : widths) {
        const int mn = (d * 7919) % (65536 - d), n = d + 1;
        std::vector<u16> src((size_t)n);
        for (int j = 0; j < n; ++j) src[(size_t)j] = (u16)(mn + (int)(((i64)j * 65537) % n));
        std::vector<u16> expected = src;
        for (u16& v : expected) v = (u16)((v - mn) * 16383 / d * 4);
        for (bool ifma : {true, false}) {
            std::vector<u16> m = src;
            MP_MaskAllowIFMA = ifma;
            const int rc = MP_MT_NormalizeMaskInRange(m.data(), n, 1, mn, mn + d, nullptr);
            MP_MaskAllowIFMA = true;
            ASSERT_EQ(rc, MP_SUCCESS);
            ASSERT_EQ(m, expected) << "range " << d << " from " << mn << " ifma " << ifma;
        }
    }
    const int W = 203, H = 37;
    const std::vector<u16> work = MopEdgyMask((size_t)W * H, 91), current = MopNoise((size_t)W * H, 92);
    for (int threads : {1, 8})
        for (int invert : {0, 1}) {
            StartEngine(threads);
            std::vector<u16> out[2];
            for (int ifma : {0, 1}) {
                std::vector<u16> w = work;
                out[ifma] = current;
                MP_MaskAllowIFMA = ifma != 0;
                const int rc = MP_MT_FinishMask(w.data(), current.data(), out[ifma].data(), W, H, 0, 65535, invert,
                                                1.0f, true, nullptr);
                MP_MaskAllowIFMA = true;
                ASSERT_EQ(rc, MP_SUCCESS);
            }
            EXPECT_EQ(out[0], out[1]) << threads << " threads, invert " << invert;
        }
}

// Rows long enough that the lanes whose power needs the exact path overflow the per-row store
// of them, on a repeating pattern (few distinct neighbourhoods, many of them near a step of the
// 16-bit scale: the remembered exact values are taken again) and on noise (many distinct ones,
// so the remembered values are replaced), at detail values with their own exponents, 1 and 8
// threads and each loop.
TEST_F(MaskOperations, DetailMaskLongRowsEqualThePowfReference) {
    const int W = 4133, H = 4;
    const size_t n = (size_t)W * H;
    std::vector<u16> pattern(n);
    for (size_t i = 0; i < n; ++i) pattern[i] = (u16)(i * 7919 % 65536);
    const std::vector<u16> planes[2] = {pattern, MopNoise(n, 313)};
    for (const std::vector<u16>& plane : planes)
        for (float s : {0.5f, 0.9f, 0.1f}) {
            std::vector<u16> expected(n);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    expected[(size_t)y * W + x] = MopShapeRef(plane, W, H, x, y, s, 0.3f, -1.0f, false);
            for (int threads : {1, 8}) {
                StartEngine(threads);
                for (MopLoops loops : kMopLoops) {
                    std::vector<u16> out(n, 7);
                    MopSelectLoops(loops);
                    const int rc = MP_MT_ShapeMask(s, 0.3f, -1.0f, 0, W, H, plane.data(), out.data(), nullptr);
                    MopSelectLoops(MopLoops::Wide);
                    ASSERT_EQ(rc, MP_SUCCESS);
                    size_t bad = 0;
                    for (size_t i = 0; i < n; ++i) bad += out[i] != expected[i];
                    EXPECT_EQ(bad, 0u) << "plane " << (&plane == &planes[0] ? "pattern" : "noise") << " s " << s
                                       << " threads " << threads << " loops " << (int)loops;
                }
            }
        }
}

// Rows that the AVX-512 loops take in strips of columns: widths that end 0..17 columns past a
// strip of 1024 (a remainder shorter than a block of sixteen joins the strip before it) and rows
// of several strips, heights whose bands start and end on the clamped top and bottom rows, with
// luminance terms of both signs, panorama edges, 1 and 8 threads and each loop.
TEST_F(MaskOperations, DetailMaskRowsAcrossColumnStripsEqualThePowfReference) {
    struct Setting {
        float s, a, sign;
        int pano;
    } settings[] = {{0.5f, 0.3f, -1.0f, 0}, {0.9f, -0.7f, 1.0f, 1}};
    for (int W : {1025, 1026, 1027, 1034, 1041, 1042, 1043, 2067, 3091}) {
        const int H = W < 2000 ? 3 : 7;
        const size_t n = (size_t)W * H;
        std::vector<u16> plane = MopNoise(n, 500 + (uint32_t)W);
        for (size_t i = 0; i < n; i += 5) plane[i] = (u16)(30000 + i % 7);  // small variances too
        for (const Setting& c : settings) {
            std::vector<u16> expected(n);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    expected[(size_t)y * W + x] = MopShapeRef(plane, W, H, x, y, c.s, c.a, c.sign, c.pano != 0);
            for (int threads : {1, 8}) {
                StartEngine(threads);  // which leaves panorama mode off
                MP_UI_SetPanoramaMode(c.pano);
                for (MopLoops loops : kMopLoops) {
                    std::vector<u16> out(n, 7);
                    MopSelectLoops(loops);
                    const int rc = MP_MT_ShapeMask(c.s, c.a, c.sign, 0, W, H, plane.data(), out.data(), nullptr);
                    MopSelectLoops(MopLoops::Wide);
                    ASSERT_EQ(rc, MP_SUCCESS);
                    size_t bad = 0;
                    for (size_t i = 0; i < n; ++i) bad += out[i] != expected[i];
                    EXPECT_EQ(bad, 0u) << W << "x" << H << " s " << c.s << " threads " << threads << " loops "
                                       << (int)loops;
                }
            }
        }
    }
}
