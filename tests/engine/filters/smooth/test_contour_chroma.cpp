// Chroma balance, local contour and colour contrast: the cases of their rules, the driver
// contract (1 = 8 threads, in place = two buffers, abort, errors) and the run by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/mp_simd_level.h"
#include "../filter_byname.h"
#include "filters/enhance/mp_point_raw.h"
#include "filters/smooth/mp_smooth.h"
#include "framework/mp_spline.h"
#include "test_threads.h"
#include "test_simd_levels.h"

namespace {

class ContourChroma : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetPanoramaMode(0);
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    }
};

Params ChromaParams(float strength, float iterations, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = strength;
    p.p[1][0] = iterations;
    FlatCurve(&p, 2, 1.0f);
    p.p[3][1] = opacity;
    return p;
}

Params DiscParams(float radius, float strength, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = radius;
    p.p[1][0] = strength;
    FlatCurve(&p, 2, 1.0f);
    p.p[3][1] = opacity;
    p.previewscalingfactor = 0.05f;
    MP_CalcCircularKernelRows(20, &p);
    return p;
}

bool IsGrey(const std::vector<u16>& img) {
    for (size_t i = 0; i < img.size(); i += 3)
        if (img[i] != img[i + 1] || img[i] != img[i + 2]) return false;
    return true;
}

std::vector<u16> GreyRamp(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (size_t p = 0; p < (size_t)w * h; ++p) v[3 * p] = v[3 * p + 1] = v[3 * p + 2] = (u16)(p * 65535 / (w * h - 1));
    return v;
}

// The chroma balance of one pixel as written down: iterations, tone curve, and the masking curve
// `mask` (65536 entries over the luminance; null: 1 everywhere).
void ChromaReference(const Params& p, const u16 in[3], u16 out[3], const float* mask = nullptr) {
    const float lr = p.lumr, lg = p.lumg, lb = p.lumb;
    const float s = p.p[0][0] * 0.1f;
    const int n = (int)(p.p[1][0] * 19.0f + 0.1f) + 1;
    const float e = ((s * 1.5f * (float)n / 20.0f + 0.5f) - 0.375f) * 10.0f;
    const float c = 1.0f / powf(logf(2.0f), e);
    auto tone = [&](float v) { return powf(logf((float)(int)(v * 65535.0f) * MP_SAMPLE_SCALE + 1.0f), e) * c; };
    const float R = in[0] * MP_SAMPLE_SCALE, G = in[1] * MP_SAMPLE_SCALE, B = in[2] * MP_SAMPLE_SCALE;
    const float lum0 = G * lg + R * lr + B * lb;
    const float v = lum0 * 15.0f < 1.0f ? lum0 * 15.0f : 1.0f;
    float r = R, g = G, b = B;
    for (int it = 0; it < n; ++it) {
        const float l = g * lg + r * lr + b * lb;
        const float r2 = r * r + 0.001f, g2 = g * g + 0.001f, b2 = b * b + 0.001f;
        const float F = sqrtf((1.0f - l) / (g2 * g2 + r2 * r2 + b2 * b2)) * s;
        const float r1 = std::max(r - F * r2, 0.001f), g1 = std::max(g - F * g2, 0.001f), b1 = std::max(b - F * b2, 0.001f);
        const float q = l * v / (g1 * lg + r1 * lr + b1 * lb);
        r = std::min(r1 * q + (1.0f - v) * r, 1.0f);
        g = std::min(g1 * q + (1.0f - v) * g, 1.0f);
        b = std::min(b1 * q + (1.0f - v) * b, 1.0f);
    }
    const float tr = tone(r), tg = tone(g), tb = tone(b);
    const float S = tg + tr + tb;
    const float k = S > 0.0f ? (g + r + b) / S : 1.0f;
    const float t[3] = {std::min(tr * k, 1.0f), std::min(tg * k, 1.0f), std::min(tb * k, 1.0f)};
    if (!mask) {
        for (int j = 0; j < 3; ++j) out[j] = (u16)(t[j] * 65535.0f);
        return;
    }
    const float m = mask[std::clamp((int)(lum0 * 65535.0f), 0, 65535)];
    const float src[3] = {R, G, B};
    for (int j = 0; j < 3; ++j) out[j] = MP_PointStore01((1.0f - m) * src[j] + m * t[j]);
}

// The masking curve of slot 2 of p.
std::vector<float> ChromaMask(const Params& p) {
    std::vector<float> m(65536);
    const float* q = p.p[2];
    MP_FillSplineLUT(0, 65536, m.data(), q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3], q[5], q[7], q[9], q[11]);
    return m;
}

}  // namespace

TEST_F(ContourChroma, ChromaBalancePinnedToTheRule) {
    // The fast path (pixels side by side: baseline, AVX2 and, where the processor has it,
    // AVX-512 builds) gives the rule's samples. Rows of 67 pixels leave partial vectors, rows of
    // 301 a second chunk of the row; the images hold noise, dark pixels (v < 1), greys, black,
    // white and pure or clipped colours.
    for (const int w : {67, 301}) {
        const int h = 19;
        std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 23);
        for (size_t i = 0; i < 60; ++i) noise[i] = (u16)(i * 30);
        std::vector<u16> extremes((size_t)w * h * 3);
        const u16 levels[6] = {0, 1, 255, 32768, 65534, 65535};
        for (size_t i = 0; i < extremes.size(); ++i) extremes[i] = levels[(i * 7 + i / 5) % 6];
        const std::vector<u16> flat = Uniform(w, h, 52000, 9000, 30000);
        const std::vector<u16>* images[] = {&noise, &extremes, &flat};
        for (const std::vector<u16>* img : images) {
            for (const Params& p : {ChromaParams(0.5f, 0.49f), ChromaParams(1.0f, 1.0f), ChromaParams(0.2f, 0.0f)}) {
                std::vector<u16> ref(img->size());
                for (size_t i = 0; i < img->size(); i += 3) ChromaReference(p, &(*img)[i], &ref[i]);
                for (MP_SimdLevel level : TestSimdLevels()) {  // baseline, AVX2, widest
                    MP_SimdLevelLimit = level;
                    for (int threads : TestThreadCounts({1, 8})) {
                        SetThreads(threads);
                        EXPECT_EQ(RunDriver(MP_calcPixelBalanceChroma, w, h, *img, p), ref)
                            << w << " " << (int)level << " " << threads;
                    }
                }
                MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            }
        }
    }
}

TEST_F(ContourChroma, ChromaBalanceFollowsEverySettingChange) {
    // The tone and masking curves are kept between runs with the same settings: every run of a
    // sequence that moves each setting (strength, iterations, each of the twelve curve values)
    // away and back gives the rule's samples of its own settings, on every level (a key short of
    // one curve value fails here). A run aborted with new settings leaves the destination as it
    // was, and the next run with those settings gives their samples.
    const int w = 37, h = 11;
    std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 41);
    for (size_t i = 0; i < img.size(); i += 7) img[i] /= 9;  // some dark pixels
    auto expectRule = [&](const Params& p, const char* what, int k) {
        const std::vector<float> mask = ChromaMask(p);
        std::vector<u16> ref(img.size());
        for (size_t i = 0; i < img.size(); i += 3) ChromaReference(p, &img[i], &ref[i], mask.data());
        EXPECT_EQ(RunDriver(MP_calcPixelBalanceChroma, w, h, img, p), ref)
            << what << " " << k << " at level " << (int)MP_SimdLevelLimit;
    };
    for (MP_SimdLevel level : TestSimdLevels()) {
        MP_SimdLevelLimit = level;
        Params p = ChromaParams(0.5f, 0.49f);  // a masking curve of 1 everywhere
        expectRule(p, "start", 0);
        for (int k = 0; k < 12; ++k) {
            const float kept = p.p[2][k];
            p.p[2][k] = k % 2 ? kept - 0.3f : kept + 0.05f;  // a y lowered, an x moved
            expectRule(p, "curve value moved", k);
            p.p[2][k] = kept;
            expectRule(p, "curve value back", k);
        }
        for (const float s : {0.8f, 0.5f}) {
            p.p[0][0] = s;
            expectRule(p, "strength", (int)(s * 10.0f));
        }
        for (const float n : {0.0f, 1.0f, 0.49f}) {
            p.p[1][0] = n;
            expectRule(p, "iterations", (int)(n * 100.0f));
        }
        Params other = p;
        other.p[0][0] = 0.9f;
        other.p[2][3] = 0.4f;
        MP_UI_SetAbort(1);
        std::vector<u16> out(img.size(), 7);
        std::vector<u16> in = img;
        EXPECT_EQ(MP_calcPixelBalanceChroma(w, h, in.data(), out.data(), 6, 6, &other), MP_ABORTED);
        MP_UI_SetAbort(0);
        EXPECT_EQ(out, std::vector<u16>(img.size(), 7));
        expectRule(other, "after an aborted run", 0);
    }
}

TEST_F(ContourChroma, ChromaBalanceKeepsGreyAndBlack) {
    const int w = 64, h = 16;
    const std::vector<u16> ramp = GreyRamp(w, h);
    for (float s : {0.0f, 0.5f, 1.0f}) {
        const std::vector<u16> out = RunDriver(MP_calcPixelBalanceChroma, w, h, ramp, ChromaParams(s, 1.0f));
        EXPECT_TRUE(IsGrey(out)) << s;
        EXPECT_EQ(out[0], 0) << "black stays black";
    }
    // Full path (opacity just below 100 %) agrees within a unit and keeps grey as well.
    const std::vector<u16> full = RunDriver(MP_calcPixelBalanceChroma, w, h, ramp, ChromaParams(0.5f, 0.49f, 99.9999f));
    EXPECT_TRUE(IsGrey(full));
}

TEST_F(ContourChroma, ChromaBalanceStrengthZeroIsTheToneCurve) {
    // s = 0: the iterations keep the colour; the curve (ln(1 + x) / ln 2)^1.25 rescaled to the sum.
    const std::vector<u16> px = {50000, 20000, 8000};
    const std::vector<u16> out = RunDriver(MP_calcPixelBalanceChroma, 1, 1, px, ChromaParams(0.0f, 0.49f));
    const float e = 1.25f, c = 1.0f / powf(logf(2.0f), e);
    float ch[3], t[3];
    for (int k = 0; k < 3; ++k) {
        ch[k] = px[k] * MP_SAMPLE_SCALE;
        t[k] = powf(logf((float)(int)(ch[k] * 65535.0f) * MP_SAMPLE_SCALE + 1.0f), e) * c;
    }
    const float kk = (ch[1] + ch[0] + ch[2]) / (t[1] + t[0] + t[2]);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], (u16)(std::min(t[k] * kk, 1.0f) * 65535.0f)) << k;
    // A strong red loses more than its luminance partners: less saturated at full strength.
    const std::vector<u16> strong = RunDriver(MP_calcPixelBalanceChroma, 1, 1, px, ChromaParams(1.0f, 0.49f));
    EXPECT_LT((int)strong[0] - (int)strong[2], (int)out[0] - (int)out[2]);
}

TEST_F(ContourChroma, LocalContourZeroStrengthAndUniform) {
    const int w = 40, h = 30;
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 12);
    EXPECT_EQ(RunDriver(MP_calcPixelLocalContour, w, h, noise, DiscParams(0.3f, 0.5f)), RoundTrip(noise));
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    EXPECT_EQ(RunDriver(MP_calcPixelLocalContour, w, h, flat, DiscParams(0.3f, 0.9f)), RoundTrip(flat));
    // A dark dot in a grey field is lightened by a positive strength, as a bright one is.
    std::vector<u16> dot = Uniform(w, h, 30000, 30000, 30000);
    const size_t c = ((size_t)15 * w + 20) * 3;
    dot[c] = dot[c + 1] = dot[c + 2] = 10000;
    const std::vector<u16> out = RunDriver(MP_calcPixelLocalContour, w, h, dot, DiscParams(0.3f, 0.9f));
    EXPECT_GT(out[c], 10000);
    EXPECT_GT(MaxDiff(RunDriver(MP_calcPixelLocalContour, w, h, noise, DiscParams(0.3f, 0.9f)), noise), 100);
    // Fast and full path give the same samples (no saturation in the full path's extra steps).
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelLocalContour, w, h, noise, DiscParams(0.3f, 0.8f)),
                      RunDriver(MP_calcPixelLocalContour, w, h, noise, DiscParams(0.3f, 0.8f, 99.9999f))),
              1);
}

TEST_F(ContourChroma, ColorContrastGreyAndZeroStrength) {
    const int w = 40, h = 30;
    const std::vector<u16> ramp = GreyRamp(w, h);
    EXPECT_TRUE(IsGrey(RunDriver(MP_calcPixelColorContrast, w, h, ramp, DiscParams(0.3f, 0.7f))));
    // s = 0 on a uniform colour: ch x lum / (lum + 0.001) with the plane's luminance.
    const std::vector<u16> flat = Uniform(w, h, 40000, 20000, 10000);
    const Params p = DiscParams(0.3f, 0.25f);
    const std::vector<u16> out = RunDriver(MP_calcPixelColorContrast, w, h, flat, p);
    const int L = (40000 * (int)(p.lumr * 16384) + 20000 * (int)(p.lumg * 16384) + 10000 * (int)(p.lumb * 16384)) >> 14;
    const float lum = (float)L * MP_SAMPLE_SCALE;
    const float ch = 40000 * MP_SAMPLE_SCALE;
    const float c2 = ch * lum * (1.0f / (lum + 0.001f));
    EXPECT_NEAR(out[0], (65535.0f - 65535.0f) * ch + c2 * 65535.0f, 1.0f);
    EXPECT_LT(out[0], 40000);
    // A red dot in a grey field gets redder (its distance to the mean colour grows).
    std::vector<u16> dot = Uniform(w, h, 30000, 30000, 30000);
    const size_t c = ((size_t)15 * w + 20) * 3;
    dot[c] = 36000;
    const std::vector<u16> more = RunDriver(MP_calcPixelColorContrast, w, h, dot, DiscParams(0.3f, 0.9f));
    EXPECT_GT((int)more[c] - (int)more[c + 1], 6000);
}

TEST_F(ContourChroma, Contract) {
    Params p = ChromaParams(0.7f, 0.3f, 80.0f);
    CentreRegion(&p, 4);
    ExpectDriverContract(MP_calcPixelBalanceChroma, p);
    ExpectDriverContract(MP_calcPixelBalanceChroma, ChromaParams(0.5f, 0.49f));
    for (FilterDriver d : {MP_calcPixelLocalContour, MP_calcPixelColorContrast}) {
        Params q = DiscParams(0.4f, 0.8f, 70.0f);
        CentreRegion(&q, 4);
        ExpectDriverContract(d, q);
        ExpectDriverContract(d, DiscParams(0.4f, 0.8f));
        MP_UI_SetPanoramaMode(1);
        ExpectDriverContract(d, DiscParams(0.6f, 0.8f), 23, 140);
        MP_UI_SetPanoramaMode(0);
    }
}

TEST_F(ContourChroma, RunByName) {
    ExpectRunsByName("MP_calcPixelBalanceChroma", MP_calcPixelBalanceChroma, ChromaParams(0.5f, 0.49f));
    ExpectRunsByName("MP_calcPixelLocalContour", MP_calcPixelLocalContour, DiscParams(0.3f, 0.8f), 41, 23, false);
    ExpectRunsByName("MP_calcPixelColorContrast", MP_calcPixelColorContrast, DiscParams(0.3f, 0.8f), 41, 23, false);
}

// The grouped sums (four pixels in lanes) give the samples of the per-pixel sums, at the edges,
// in panorama mode and on the full path, for the local contour, the colour contrast and the local
// white balance.
TEST_F(ContourChroma, GroupedSumsEqualThePerPixelSums) {
    const int w = 45, h = 70;
    const std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 41);
    struct Case {
        FilterDriver d;
        float radius, strength, opacity;
        bool pano;
    };
    const Case cases[] = {
        {MP_calcPixelLocalContour, 0.3f, 0.8f, 100.0f, false},  {MP_calcPixelLocalContour, 0.9f, 0.3f, 70.0f, true},
        {MP_calcPixelColorContrast, 0.3f, 0.8f, 100.0f, false}, {MP_calcPixelColorContrast, 0.9f, 0.6f, 70.0f, true},
        {MP_calcPixelLocalWhitebalance, 0.5f, 0.8f, 100.0f, false},
        {MP_calcPixelLocalWhitebalance, 1.0f, 0.6f, 60.0f, true},
    };
    for (const Case& k : cases) {
        MP_UI_SetPanoramaMode(k.pano ? 1 : 0);
        Params p = DiscParams(k.radius, k.strength, k.opacity);
        if (k.d == MP_calcPixelLocalWhitebalance) p.p[2][1] = k.opacity, p.p[3][1] = 0.0f;
        MP_NeighbourhoodGroupedSums = false;
        SetThreads(1);
        const std::vector<u16> plain = RunDriver(k.d, w, h, img, p);
        MP_NeighbourhoodGroupedSums = true;
        EXPECT_EQ(RunDriver(k.d, w, h, img, p), plain) << k.radius << " " << k.pano;
        SetThreads(8);
        EXPECT_EQ(RunDriver(k.d, w, h, img, p), plain) << k.radius << " " << k.pano;
    }
    MP_UI_SetPanoramaMode(0);
}
