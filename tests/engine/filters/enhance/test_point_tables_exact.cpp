// The table-driven point filters (black/white points, RGB point, RGB transformation) against
// their per-sample definitions written out here: every 16-bit value in every channel, a table
// of settings, 1 and 8 threads, two buffers and in place. The tables are filled in vector
// loops and with shortcuts for the exact cases (clipped samples, exponent 1); none may change a
// sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/mp_simd_level.h"
#include "../filter_test_util.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"
#include "test_threads.h"

namespace {

constexpr float kTblScale = 1.5259022e-5f;

// 256 x 256 pixels: red holds i, green and blue two permutations of i.
const std::vector<u16>& TblImage() {
    static std::vector<u16> v;
    if (!v.empty()) return v;
    v.resize(65536 * 3);
    for (u32 i = 0; i < 65536; ++i) {
        v[3 * i] = (u16)i;
        v[3 * i + 1] = (u16)((i * 40503u + 11u) & 0xFFFFu);
        v[3 * i + 2] = (u16)((i * 12345u + 777u) & 0xFFFFu);
    }
    return v;
}

float TblClamp(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// The stretch of black lo and white hi; an empty or inverted range gives the identity
// (identityWhenEmpty) or factor 1.
u16 TblStretch(u32 i, float lo, float hi, bool identityWhenEmpty) {
    const float span = hi - lo;
    if (!(span > 0.0f) && identityWhenEmpty) return (u16)i;
    const float k = span > 0.0f ? 1.0f / span : 1.0f;
    return (u16)(TblClamp(((float)i * kTblScale - lo) * k) * 65535.0f);
}

// Channel k of the RGB transformation for its black, gamma and white sliders.
u16 TblTransform(u32 i, float sb, float sg, float sw) {
    float black = sb * 0.999f;
    const float white = sw * 0.999f + 0.001f;
    const float d = (1.0f - sg) * 2.0f - 1.0f;
    const float sign = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
    if (black > white) black = white - 0.001f;
    const float e = 1.0f + 0.99f * sign * powf(fabsf(d), 1.5f);
    const float b = 0.975f * black;
    const float r = 1.0f / (white - b);
    const float v = TblClamp(((float)(int)i * kTblScale - b) * r);
    return (u16)(powf(v, e) * 65535.0f);
}

struct TblCase {
    const char* name;
    FilterDriver driver;
    Params p;
    std::function<u16(int channel, u32 value)> expect;
};

std::vector<TblCase> TblCases() {
    std::vector<TblCase> cs;
    const float ranges[][2] = {{0.0f, 1.0f}, {0.1f, 0.9f}, {0.499f, 0.501f}, {0.3f, 0.3f}, {0.7f, 0.2f},
                               {-0.2f, 1.3f}};
    for (const auto& r : ranges) {
        const float lo = r[0], hi = r[1];
        Params p = FilterParams();
        p.lummin = lo;
        p.lummax = hi;
        p.p[0][1] = 100.0f;  // full opacity of the automatic driver
        cs.push_back({"bwpoint", MP_calcPixelbwpoint, p, [=](int, u32 v) { return TblStretch(v, lo, hi, true); }});
        cs.push_back({"automatic", MP_calcPixelautomaticbwpoint, p,
                      [=](int, u32 v) { return TblStretch(v, lo, hi, true); }});
        cs.push_back({"half", MP_HalfBWPoint, p,
                      [=](int, u32 v) { return (u16)(((u32)TblStretch(v, lo, hi, true) + v) >> 1); }});
    }
    const float sliders[][2] = {{0.0f, 1.0f}, {0.2f, 0.6f}, {1.0f, 0.0f}, {0.5f, 0.5f}};
    for (const auto& s : sliders) {
        Params p = FilterParams();
        p.p[0][0] = s[0];
        p.p[1][0] = s[1];
        p.p[2][1] = 100.0f;
        const float lo = s[0] * 0.499f, hi = s[1] * 0.499f + 0.501f;
        cs.push_back({"manual", MP_calcPixelmanualbwpoint, p,
                      [=](int, u32 v) { return TblStretch(v, lo, hi, true); }});
    }
    {
        Params p = FilterParams();
        const float sl[6] = {0.1f, 0.8f, 0.0f, 1.0f, 0.6f, 0.2f};
        for (int k = 0; k < 6; ++k) p.p[k][0] = sl[k];
        p.p[6][1] = 100.0f;
        cs.push_back({"rgb point", MP_calcPixelManualRGBpoint, p, [=](int ch, u32 v) {
                          return TblStretch(v, sl[2 * ch] * 0.499f, sl[2 * ch + 1] * 0.499f + 0.501f, false);
                      }});
    }
    // Black, gamma and white slider per channel; the same three in every channel share a table.
    const float transforms[][9] = {{0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f},
                                   {0.1f, 0.3f, 0.9f, 0.1f, 0.3f, 0.9f, 0.1f, 0.3f, 0.9f},
                                   {0.2f, 0.5f, 0.7f, 0.0f, 0.0f, 1.0f, 0.05f, 1.0f, 0.95f},
                                   {0.8f, 0.7f, 0.5f, 0.3f, 0.5f, 0.4f, 0.0f, 0.2f, 0.0f},
                                   {0.0f, 0.5f, 0.6f, 0.4f, 0.5f, 1.0f, 0.3f, 0.5f, 0.5f},
                                   // neutral gammas: every channel linear, its own points
                                   {0.2f, 0.5f, 0.7f, 0.0f, 0.5f, 0.9f, 0.6f, 0.5f, 1.0f},
                                   {1.0f, 0.5f, 1.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f, 0.001f}};
    for (const auto& t : transforms) {
        Params p = FilterParams();
        for (int k = 0; k < 9; ++k) p.p[k][0] = t[k];
        p.p[9][1] = 100.0f;
        cs.push_back({"rgb transform", MP_calcPixelRGBTransform, p, [=](int ch, u32 v) {
                          return TblTransform(v, t[3 * ch], t[3 * ch + 1], t[3 * ch + 2]);
                      }});
    }
    return cs;
}

}  // namespace

TEST(PointTablesExact, EverySampleEqualsItsDefinition) {
    const std::vector<u16>& full = TblImage();
    // The whole image, and an odd width (251 x 261 of its pixels) for the ends of the rows.
    const std::vector<u16> odd(full.begin(), full.begin() + 251 * 261 * 3);
    const struct {
        int w, h;
        const std::vector<u16>& src;
    } sizes[] = {{256, 256, full}, {251, 261, odd}};
    const std::vector<TblCase> cases = TblCases();
    // Every case's samples by its definition, once over the whole image: the odd width's image is
    // the first part of it.
    std::vector<std::vector<u16>> expected;
    for (const TblCase& c : cases) {
        std::vector<u16>& e = expected.emplace_back(full.size());
        for (size_t i = 0; i < full.size(); ++i) e[i] = c.expect((int)(i % 3), full[i]);
    }
    // The computed AVX-512 rows (where the processor has them) and the table look-ups.
    for (bool wide : {true, false}) {
        MP_SimdLevelLimit = wide ? MP_SimdLevel::AVX512 : MP_SimdLevel::AVX2;
        for (int threads : TestThreadCounts({1, 8})) {
            StartEngine(threads);
            for (const auto& sz : sizes)
                for (size_t n = 0; n < cases.size(); ++n) {
                    const TblCase& c = cases[n];
                    const std::vector<u16>& src = sz.src;
                    int rc = -99;
                    const std::vector<u16> out = RunDriver(c.driver, sz.w, sz.h, src, c.p, &rc);
                    ASSERT_EQ(rc, MP_SUCCESS) << c.name << " case " << n;
                    for (size_t i = 0; i < src.size(); ++i)
                        ASSERT_EQ(out[i], expected[n][i])
                            << c.name << " case " << n << " sample " << i << " (" << src[i] << ") on " << threads
                            << " threads, width " << sz.w << (wide ? "" : ", table look-ups");
                    EXPECT_EQ(RunDriverInPlace(c.driver, sz.w, sz.h, src, c.p), out) << c.name << " case " << n;
                }
        }
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}

TEST(PointTablesExact, RgbTransformTablesFollowEverySlider) {
    // The transformation's tables are kept between runs with the same settings: moving any one
    // slider (and back) must give that setting's samples.
    StartEngine(4);
    const int w = 41, h = 11;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 71);
    const float base[9] = {0.1f, 0.3f, 0.9f, 0.1f, 0.3f, 0.9f, 0.1f, 0.3f, 0.9f};
    auto check = [&](const float t[9], const char* what, int k) {
        Params p = FilterParams();
        for (int j = 0; j < 9; ++j) p.p[j][0] = t[j];
        p.p[9][1] = 100.0f;
        const std::vector<u16> out = RunDriver(MP_calcPixelRGBTransform, w, h, src, p);
        for (size_t i = 0; i < src.size(); ++i) {
            const int ch = (int)(i % 3);
            ASSERT_EQ(out[i], TblTransform(src[i], t[3 * ch], t[3 * ch + 1], t[3 * ch + 2]))
                << what << " slider " << k << " sample " << i;
        }
    };
    for (int k = 0; k < 9; ++k) {
        float moved[9];
        std::copy(base, base + 9, moved);
        moved[k] += 0.05f;
        check(base, "base", k);
        check(moved, "moved", k);
        check(moved, "moved again", k);
    }
    check(base, "base", 9);
}

TEST(PointTablesExact, StretchRowEqualsThePlainFormAtEveryLength) {
    // The computed row against trunc(clamp01((v x scale - lo) x k) x 65535) per sample: every
    // length up to three repeats of the channel pattern and a tail, both halves, two buffers and in
    // place; black points and scales that give negative, above-one, infinite and NaN values (a NaN
    // gives 0), and the edge of the largest value for which the AVX2 rows need no min(1, v) (they
    // check it per run). Every vector level the processor has: the AVX-512 rows, the AVX2 rows
    // (steps of 16 after the samples up to a 32-byte boundary, those and the tail as a step
    // through a block) and the plain form.
    struct Restore {
        MP_SimdLevel level = MP_SimdLevelLimit;
        ~Restore() { MP_SimdLevelLimit = level; }
    } restore;
    for (MP_SimdLevel level : {MP_SimdLevel::AVX512, MP_SimdLevel::AVX2, MP_SimdLevel::Scalar}) {
        MP_SimdLevelLimit = level;
        if (MP_SimdLevelInUse() != level) continue;
        SCOPED_TRACE(testing::Message() << "level " << (int)level);
        const float inf = INFINITY;
        const float settings[][6] = {{0.1f, 0.3f, 0.5f, 1.25f, 2.5f, 5.0f},
                                     {-0.2f, 0.0f, 0.7f, 0.8f, 1.0f, 1e9f},
                                     {-inf, 0.2f, inf, 0.0f, 3.0f, 1.0f},
                                     {NAN, 0.4f, 0.9f, 1.0f, NAN, -2.0f},
                                     // Values up to just below 2^31 / 65535 (the AVX2 rows then
                                     // leave the min(1, v) out), one whose product with 65535
                                     // rounds to 2^31, one that reaches it only at sample 0 and
                                     // a channel of -inf values beside finite ones.
                                     {0.0f, 0.5f, 0.25f, 32768.0f, -65536.0f, 43690.0f},
                                     {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 32768.5f},
                                     {0.5f, 0.0f, 0.0f, -1e6f, 1.0f, 1.0f},
                                     {inf, 0.0f, 0.1f, 1.0f, 1.0f, 2.0f}};
        std::vector<u16> src(3 * 100);
        for (size_t i = 0; i < src.size(); ++i) src[i] = (u16)((i * 40503u + 7u) & 0xFFFFu);
        src[0] = 0, src[1] = 65535, src[5] = 65535, src[6] = 0, src.back() = 65535;
        for (const auto& s : settings)
            for (bool half : {false, true})
                for (size_t n = 0; n <= src.size(); ++n) {
                    std::vector<u16> expect(n);
                    for (size_t i = 0; i < n; ++i) {
                        const int k = (int)(i % 3);
                        const u16 t = (u16)(TblClamp(((float)src[i] * kTblScale - s[k]) * s[3 + k]) * 65535.0f);
                        expect[i] = half ? (u16)(((u32)t + src[i]) >> 1) : t;
                    }
                    // The rows start at several offsets from a cache line (the first samples up to
                    // a 64-byte boundary go separately).
                    for (size_t off : {0, 1, 7, 19, 31}) {
                        std::vector<u16> out(n + 64, 12345);
                        MP_PointStretchRow(s, s + 3, half, src.data(), out.data() + off, n);
                        ASSERT_EQ(std::vector<u16>(out.begin() + (long)off, out.begin() + (long)(off + n)), expect)
                            << n << " half " << half << " offset " << off;
                        for (size_t i = 0; i < out.size(); ++i) {
                            if (i < off || i >= off + n) {
                                ASSERT_EQ(out[i], 12345) << "written outside the row at " << n;
                            }
                        }
                        std::vector<u16> in(n + 64);
                        std::copy(src.begin(), src.begin() + (long)n, in.begin() + (long)off);
                        MP_PointStretchRow(s, s + 3, half, in.data() + off, in.data() + off, n);
                        ASSERT_EQ(std::vector<u16>(in.begin() + (long)off, in.begin() + (long)(off + n)), expect)
                            << "in place, " << n << " half " << half << " offset " << off;
                    }
                }
        // Every sample value once in each channel (the rows' product of a sample with the sample
        // scale, whatever form the level takes, is the plain form's for every word).
        std::vector<u16> every(3 * 65536 + 5);
        for (size_t i = 0; i < every.size(); ++i) every[i] = (u16)(i / 3);
        for (const auto& s : settings) {
            std::vector<u16> out(every.size()), expect(every.size());
            for (size_t i = 0; i < every.size(); ++i) {
                const int k = (int)(i % 3);
                expect[i] = (u16)(TblClamp(((float)every[i] * kTblScale - s[k]) * s[3 + k]) * 65535.0f);
            }
            MP_PointStretchRow(s, s + 3, false, every.data(), out.data(), every.size());
            ASSERT_EQ(out, expect);
        }
    }
}
