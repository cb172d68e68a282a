// The slower colour and light point filters against a plain per-pixel evaluation of their
// definitions, sample for sample, over a table of images and settings: the fast row workers
// (blocks of pixels, vector instructions) must give the same bits as the formula one pixel at a
// time, on 1 and on 8 threads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "core/mp_simd_level.h"
#include "filters/colour/mp_colour.h"
#include "filters/enhance/mp_point_raw.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

class ColourPinned : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

u16 PinnedSample(float v) { return (u16)(MP_FrameClamp01(v) * 65535.0f); }

// Images of the table: noise, every grey level, saturated and dark colours, coloured pixels.
std::vector<std::vector<u16>> PinnedImages(int w, int h) {
    std::vector<std::vector<u16>> images;
    images.push_back(NoiseImage<u16>((size_t)w * h * 3, 41));
    std::vector<u16> grey((size_t)w * h * 3), edges((size_t)w * h * 3), mixed((size_t)w * h * 3);
    const u16 levels[] = {0, 1, 2, 100, 32767, 32768, 65534, 65535};
    for (size_t i = 0; i < grey.size(); i += 3) {
        const u16 g = (u16)((i / 3) * 65535 / (grey.size() / 3 - 1));
        grey[i] = grey[i + 1] = grey[i + 2] = g;
        const size_t j = i / 3;
        edges[i] = levels[j % 8];
        edges[i + 1] = levels[(j / 8) % 8];
        edges[i + 2] = levels[(j / 64) % 8];
        const u32 x = (u32)(j * 2654435761u);
        mixed[i] = (u16)(x >> 16);
        mixed[i + 1] = (u16)((x >> 8) & 0xffff);
        mixed[i + 2] = (u16)(x * 40503u >> 16);
    }
    images.push_back(grey);
    images.push_back(edges);
    images.push_back(mixed);
    return images;
}

// Colour zones of the palette (palette) and the spectra.
void PinnedZones(const float f[8], bool extended, bool palette, const float S[3], float E[3]) {
    static const float kPalette[8][3] = {{1, 0.01f, 0.01f}, {1, 0.5f, 0.01f}, {1, 1, 0.01f},     {0.01f, 1, 0.01f},
                                         {0.01f, 1, 1},     {0.01f, 0.01f, 1}, {1, 0.01f, 1},     {1, 0.05f, 0.5f}};
    static const float kExtended[8][3] = {{1, 0.25f, 0.01f}, {1, 0.75f, 0.01f}, {0.5f, 1, 0.01f}, {0.01f, 1, 0.5f},
                                          {0.01f, 0.5f, 1},  {0.51f, 0.01f, 1}, {1, 0.01f, 0.75f}, {1, 0.05f, 0.25f}};
    static const int kExponent[8] = {4, 12, 12, 3, 7, 2, 12, 12};
    const float u[3] = {S[0] + 0.001f, S[1] + 0.001f, S[2] + 0.001f};
    const float inv = 1.0f / sqrtf(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const float v[3] = {u[0] * inv, u[1] * inv, u[2] * inv};
    float sigma = 0.0f;
    for (int k = 0; k < 8; ++k) {
        float ref[3] = {extended ? kExtended[k][0] : kPalette[k][0], extended ? kExtended[k][1] : kPalette[k][1],
                        extended ? kExtended[k][2] : kPalette[k][2]};
        const MP_Vec3 c = MP_NormalizeVec3(ref);
        const float d = (fabsf(v[0] - c.v[0]) + fabsf(v[1] - c.v[1]) + fabsf(v[2] - c.v[2])) * 0.3333f;
        const float b = 1.0f - d;
        float a = 1.0f;
        for (int e = 0; e < (palette ? kExponent[k] : 7); ++e) a *= b;
        sigma += f[k] * a;
    }
    auto limit = [](float s) { return s > 1.0f ? 1.0f : (s < 0.001f ? 0.001f : s); };
    if (palette) {
        float h, s, V;
        MP_HSVForm(S[0], S[1], S[2], &h, &s, &V);
        if (V <= 0.0f) {
            E[0] = E[1] = E[2] = 0.0f;
            return;
        }
        s = limit(s + sqrtf(s) * sigma);
        if (!MP_HSVFormToRGB(h, s, V, E)) E[0] = S[0], E[1] = S[1], E[2] = S[2];
    } else {
        float h, s, l;
        MP_RGBToHSL(S[0], S[1], S[2], &h, &s, &l);
        s = limit(s + sqrtf(s) * sigma);
        float q = 2.0f * fabsf(l - 0.5f);
        q *= q;
        q *= q;
        l = limit(l + (1.0f - q) * (-0.5f * sigma));
        MP_HSLToRGB(h, s, l, &E[0], &E[1], &E[2]);
    }
}

std::vector<u16> PinnedZonesImage(const std::vector<u16>& src, const Params& p, bool extended, bool palette) {
    float f[8];
    for (int k = 0; k < 8; ++k) f[k] = p.p[k][0] * 2.0f - 1.0f;
    std::vector<u16> out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        const float S[3] = {src[i] * MP_SAMPLE_SCALE, src[i + 1] * MP_SAMPLE_SCALE, src[i + 2] * MP_SAMPLE_SCALE};
        float E[3];
        PinnedZones(f, extended, palette, S, E);
        for (int k = 0; k < 3; ++k) out[i + k] = PinnedSample(E[k]);
    }
    return out;
}

Params PinnedZoneParams(const float v[8]) {
    Params p = FilterParams();
    for (int k = 0; k < 8; ++k) p.p[k][0] = v[k];
    p.p[8][1] = 100.0f;
    return p;
}

}  // namespace

TEST_F(ColourPinned, PaletteAndSpectraEqualTheirDefinition) {
    // No zone, one, three and seven zones moved, and every zone at its ends; rows not a multiple
    // of the block width, and wide rows (207 = 3 x 64 + 15: steps of several blocks, single blocks
    // and a plain tail), at every vector level, on 1 and 8 threads, in place and on two buffers.
    const float settings[][8] = {
        {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
        {0.5f, 0.8f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
        {0.9f, 0.5f, 0.5f, 0.2f, 0.5f, 0.5f, 0.5f, 1.0f},
        {0.1f, 0.9f, 0.3f, 0.7f, 0.2f, 0.8f, 0.5f, 1.0f},
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
        {0.1f, 0.9f, 0.3f, 0.7f, 0.2f, 0.8f, 0.45f, 1.0f},
    };
    struct Kind {
        const char* what;
        FilterDriver d;
        bool extended, palette;
    };
    const Kind kinds[] = {{"palette", MP_calcPixelColorPalette, false, true},
                          {"spectrum", MP_calcPixelColorSpectrum, false, false},
                          {"extended spectrum", MP_calcPixelExtendedColorSpectrum, true, false}};
    const int sizes[][2] = {{67, 13}, {207, 5}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        for (const std::vector<u16>& src : PinnedImages(w, h))
            for (const Kind& k : kinds)
                for (const auto& s : settings) {
                    const Params p = PinnedZoneParams(s);
                    const std::vector<u16> expected = PinnedZonesImage(src, p, k.extended, k.palette);
                    for (MP_SimdLevel level : TestSimdLevels())
                        for (int threads : TestThreadCounts({1, 8})) {
                            MP_SimdLevelLimit = level;
                            SetThreads(threads);
                            EXPECT_EQ(RunDriver(k.d, w, h, src, p), expected)
                                << k.what << " " << w << " " << s[0] << " level " << (int)level << " threads " << threads;
                            EXPECT_EQ(RunDriverInPlace(k.d, w, h, src, p), expected)
                                << k.what << " " << w << " " << s[0] << " in place";
                        }
                    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
                    SetThreads(8);
                }
    }
    for (const Kind& k : kinds) ExpectDriverContract(k.d, PinnedZoneParams(settings[6]), 37, 150, 3);
}

namespace {

// Hue, saturation and value shifts under the masking curve of slot 3, as MP_CurveLUT holds it
// after the driver's run.
std::vector<u16> PinnedHslImage(const std::vector<u16>& src, const Params& p) {
    // The masking curve of slot 3, filled here (a run whose flat curve it has seen before does
    // not fill the table).
    Params q = p;
    EXPECT_EQ(MP_FrameFillCurve(&q, 3), MP_SUCCESS);
    const std::vector<float> curve(MP_CurveLUT, MP_CurveLUT + MP_CURVELUT_SIZE);
    const float dh = (p.p[0][0] - 0.5f) * 360.0f, ds = 2.0f * p.p[1][0] - 1.0f, dv = 2.0f * p.p[2][0] - 1.0f;
    std::vector<u16> out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        const float s[3] = {src[i] * MP_SAMPLE_SCALE, src[i + 1] * MP_SAMPLE_SCALE, src[i + 2] * MP_SAMPLE_SCALE};
        float H, S, V, f[3];
        MP_HSVForm(s[0], s[1], s[2], &H, &S, &V);
        V = MP_FrameClamp01(V + dv);
        S += ds;
        if (S > 1.0f) S = 1.0f;
        if (S < 0.001f) S = 0.001f;
        H += dh;
        if (H < 0.0f) H += 360.0f;
        if (H >= 360.0f) H -= 360.0f;
        if (!MP_HSVFormToRGB(H, S, V, f)) f[0] = s[0], f[1] = s[1], f[2] = s[2];
        const float L = MP_FrameClamp01(p.lumr * s[0] + p.lumg * s[1] + p.lumb * s[2]);
        const float m = curve[(int)(L * 65535.0f)];
        for (int k = 0; k < 3; ++k) out[i + k] = PinnedSample((1.0f - m) * s[k] + m * f[k]);
    }
    return out;
}

// Hue/saturation of src (w x h) under p against its
// definition at every vector level, on 1 and 8 threads, in place and on two buffers.
void ExpectHslEqualsItsDefinitionOnEveryPath(int w, int h, const std::vector<u16>& src, const Params& p,
                                             const std::string& label) {
    const std::vector<u16> expected = PinnedHslImage(src, p);
    for (MP_SimdLevel level : TestSimdLevels())
        for (int threads : TestThreadCounts({1, 8})) {
            MP_SimdLevelLimit = level;
            SetThreads(threads);
            EXPECT_EQ(RunDriver(MP_calcPixelHSL, w, h, src, p), expected)
                << label << " level " << (int)level << " threads " << threads;
            EXPECT_EQ(RunDriverInPlace(MP_calcPixelHSL, w, h, src, p), expected) << label << " in place";
        }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    SetThreads(8);
}

}  // namespace

TEST_F(ColourPinned, HueSaturationEqualsItsDefinition) {
    const float settings[][3] = {{0.5f, 0.5f, 0.5f}, {0.6f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f},
                                 {0.25f, 0.8f, 0.3f}, {0.9f, 0.2f, 0.7f}};
    // 95 = 5 x 16 + 15 = 11 x 8 + 7 = 23 x 4 + 3: an odd number of blocks at every lane width
    // (rows may take blocks two at a time) and a plain tail.
    const int w = 95, h = 13;
    for (const std::vector<u16>& src : PinnedImages(w, h))
        for (const auto& s : settings)
            for (bool diagonal : {false, true}) {
                Params p = FilterParams();
                p.p[0][0] = s[0], p.p[1][0] = s[1], p.p[2][0] = s[2];
                p.p[4][1] = 100.0f;
                if (diagonal)
                    DiagonalCurve(&p, 3);
                else
                    FlatCurve(&p, 3, 1.0f);
                const std::vector<u16> out = RunDriver(MP_calcPixelHSL, w, h, src, p);
                EXPECT_EQ(out, PinnedHslImage(src, p)) << s[0] << " " << s[1] << " " << s[2] << " " << diagonal;
            }
    Params p = FilterParams();
    p.p[0][0] = 0.3f, p.p[1][0] = 0.7f, p.p[2][0] = 0.6f;
    p.p[4][1] = 100.0f;
    DiagonalCurve(&p, 3);
    ExpectDriverContract(MP_calcPixelHSL, p, 37, 150, 4);
}

namespace {

// Hue range correction: the shifts weighted by the likeness to the chosen colour.
std::vector<u16> PinnedAdjustHslImage(const std::vector<u16>& src, const Params& p) {
    const float dh = (p.p[0][0] - 0.5f) * 360.0f, ds = 2.0f * p.p[1][0] - 1.0f, dv = 2.0f * p.p[2][0] - 1.0f;
    const float tau = powf(p.p[3][0], 0.1f) * 0.4f + 0.55f;
    float ch, cs, cv;
    MP_HSVForm(p.p[4][2], p.p[4][3], p.p[4][4], &ch, &cs, &cv);
    std::vector<u16> out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        const float s[3] = {src[i] * MP_SAMPLE_SCALE, src[i + 1] * MP_SAMPLE_SCALE, src[i + 2] * MP_SAMPLE_SCALE};
        float H, S, V, f[3];
        MP_HSVForm(s[0], s[1], s[2], &H, &S, &V);
        const float e = fabsf(ch - H);
        const float delta = std::min(e, 360.0f - e);
        const float wh = std::max(0.0f, 1.0f - delta / 360.0f - tau) / (1.0f - tau);
        const float w = wh * (1.0f - fabsf(cs - S)) * (1.0f - fabsf(cv - V));
        V = MP_FrameClamp01(V + w * dv * 0.25f);
        S = S + w * ds * S * 2.0f;
        if (S > 1.0f) S = 1.0f;
        if (S < 0.001f) S = 0.001f;
        H += w * dh;
        if (H < 0.0f) H += 360.0f;
        if (H >= 360.0f) H -= 360.0f;
        if (!MP_HSVFormToRGB(H, S, V, f)) f[0] = s[0], f[1] = s[1], f[2] = s[2];
        for (int k = 0; k < 3; ++k) out[i + k] = PinnedSample(f[k]);
    }
    return out;
}

}  // namespace

TEST_F(ColourPinned, HueCorrectionEqualsItsDefinition) {
    const float settings[][8] = {{0.75f, 0.5f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
                                 {0.6f, 0.8f, 0.3f, 0.5f, 0.2f, 0.9f, 0.4f, 0.0f},
                                 {0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.0f},
                                 {1.0f, 1.0f, 0.0f, 0.3f, 0.1f, 0.2f, 0.9f, 0.0f},
                                 // A preset's chosen colour and saturation shift so large that a
                                 // black pixel near the chosen hue gets a NaN saturation
                                 // (infinite change times 0) while its value rises to 1.
                                 {0.5f, 5e9f, 0.9f, 0.0f, 1e10f, -1e35f, 0.0f, 0.0f}};
    // 95 = 5 x 16 + 15 = 11 x 8 + 7 = 23 x 4 + 3: an odd number of blocks at every lane width
    // (rows may take blocks two at a time) and a plain tail.
    const int w = 95, h = 13;
    for (const std::vector<u16>& src : PinnedImages(w, h))
        for (const auto& s : settings) {
            Params p = FilterParams();
            for (int k = 0; k < 4; ++k) p.p[k][0] = s[k];
            p.p[4][2] = s[4], p.p[4][3] = s[5], p.p[4][4] = s[6];
            p.p[5][1] = 100.0f;
            EXPECT_EQ(RunDriver(MP_calcPixelAdjustHSL, w, h, src, p), PinnedAdjustHslImage(src, p)) << s[0] << " " << s[4];
        }
    Params p = FilterParams();
    p.p[0][0] = 0.7f, p.p[1][0] = 0.6f, p.p[2][0] = 0.4f, p.p[3][0] = 0.5f, p.p[4][2] = 0.8f;
    p.p[5][1] = 100.0f;
    ExpectDriverContract(MP_calcPixelAdjustHSL, p, 37, 150, 6);
}

namespace {

// Bleach bypass under the masking curve of slot 2; the gain table (MP_LevelTable) and the curve
// (MP_CurveLUT) as the driver's run left them.
std::vector<u16> PinnedBleachImage(const std::vector<u16>& src, const Params& p) {
    const float keep = 1.0f - p.p[1][0];
    std::vector<u16> out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        const float s[3] = {src[i] * MP_SAMPLE_SCALE, src[i + 1] * MP_SAMPLE_SCALE, src[i + 2] * MP_SAMPLE_SCALE};
        const float Y = p.lumr * s[0] + p.lumg * s[1] + p.lumb * s[2];
        const float g = MP_LevelTable[(u32)(int)(Y * 65535.0f) & 0xFFFFu];
        float b[3], f[3];
        for (int k = 0; k < 3; ++k) b[k] = std::min(g * s[k], 1.0f);
        const float Yb = (p.lumr * b[0] + p.lumg * b[1] + p.lumb * b[2]) * (1.0f - keep);
        for (int k = 0; k < 3; ++k) f[k] = b[k] * keep + Yb;
        const float m = MP_CurveLUT[(int)(MP_FrameClamp01(Y) * 65535.0f)];
        for (int k = 0; k < 3; ++k) out[i + k] = PinnedSample((1.0f - m) * s[k] + m * f[k]);
    }
    return out;
}

// One iteration of the highlight protection; its log table (MP_LevelTable) as the driver's run
// left it.
std::vector<u16> PinnedHighlightProtectImage(const std::vector<u16>& src, const Params& p) {
    const float p1 = p.p[1][0];
    std::vector<u16> out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        const float v[3] = {src[i] * MP_SAMPLE_SCALE, src[i + 1] * MP_SAMPLE_SCALE, src[i + 2] * MP_SAMPLE_SCALE};
        const float vR = v[0], vG = v[1], vB = v[2];
        const float l = vG * p.lumg + vR * p.lumr + vB * p.lumb;
        float E[3] = {vR, vG, vB};
        if (!(l <= 0.0f || l >= 1.0f || (vR == 1.0f && vG == 1.0f && vB == 1.0f))) {
            const float sum = (1.0f - vG) + (1.0f - vR) + (1.0f - vB);
            const float m = ((l * p1) * l) * l;
            const float f =
                ((((1.0f - vG) / sum) * vG + ((1.0f - vR) / sum) * vR + ((1.0f - vB) / sum) * vB) * m) / l + (1.0f - m);
            float t[3];
            for (int k = 0; k < 3; ++k) t[k] = MP_LevelTable[(u32)(int)(v[k] * 65535.0f) & 0xFFFFu];
            const float tSum = t[1] + t[0] + t[2];
            const float ratio = tSum <= 0.0f ? 1.0f : (vG + vR + vB) / tSum;
            const float k3 = l * l * l;
            for (int k = 0; k < 3; ++k) E[k] = (1.0f - k3) * f * v[k] + std::min(t[k] * ratio, 1.0f) * k3;
        }
        for (int k = 0; k < 3; ++k) out[i + k] = PinnedSample(E[k]);
    }
    return out;
}

}  // namespace

TEST_F(ColourPinned, BleachBypassAndHighlightProtectEqualTheirDefinition) {
    const float settings[][3] = {{0.25f, 0.5f, 0.5f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}, {0.6f, 0.3f, 0.8f}};
    const int w = 67, h = 13;
    for (const std::vector<u16>& src : PinnedImages(w, h))
        for (const auto& s : settings)
            for (bool diagonal : {false, true}) {
                Params b = FilterParams();
                b.p[0][0] = s[0], b.p[1][0] = s[1];
                b.p[3][1] = 100.0f;
                if (diagonal)
                    DiagonalCurve(&b, 2);
                else
                    FlatCurve(&b, 2, s[2]);
                const std::vector<u16> bleached = RunDriver(MP_calcPixelBleachBypass, w, h, src, b);
                EXPECT_EQ(bleached, PinnedBleachImage(src, b)) << s[0] << " " << s[1] << " " << diagonal;
                Params hp = FilterParams();
                hp.p[0][0] = diagonal ? 0.5f : 0.0f, hp.p[1][0] = s[1], hp.p[2][0] = s[2];
                hp.p[3][1] = 100.0f;
                const std::vector<u16> kept = RunDriver(MP_calcPixelHighlightProtect, w, h, src, hp);
                EXPECT_EQ(kept, PinnedHighlightProtectImage(src, hp)) << s[1] << " " << s[2] << " " << diagonal;
            }
    Params b = FilterParams();
    b.p[0][0] = 0.4f, b.p[1][0] = 0.6f;
    b.p[3][1] = 100.0f;
    DiagonalCurve(&b, 2);
    ExpectDriverContract(MP_calcPixelBleachBypass, b, 37, 150, 9);
    Params hp = FilterParams();
    hp.p[0][0] = 0.0f, hp.p[1][0] = 0.9f, hp.p[2][0] = 0.4f;  // one iteration: in place = two buffers
    hp.p[3][1] = 100.0f;
    ExpectDriverContract(MP_calcPixelHighlightProtect, hp, 37, 150, 9);
}

namespace {

// Channel mixing on the raw samples: red with green, red with blue, green with blue.
std::vector<u16> PinnedExchangeImage(const std::vector<u16>& src, float a, float b, float cc) {
    std::vector<u16> out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        const float R = src[i], G = src[i + 1], B = src[i + 2];
        const float R1 = (1.0f - a) * R + a * G, G1 = (1.0f - a) * G + a * R;
        const float B1 = (1.0f - b) * B + b * R1, R2 = (1.0f - b) * R1 + b * B;
        const float G2 = (1.0f - cc) * G1 + cc * B1, B2 = (1.0f - cc) * B1 + cc * G1;
        const float f[3] = {R2, G2, B2};
        for (int k = 0; k < 3; ++k) out[i + k] = f[k] <= 0.0f ? 0 : (f[k] >= 65535.0f ? 65535 : (u16)f[k]);
    }
    return out;
}

// White balance of the unmixed path (mean formed with 0.33333).
std::vector<u16> PinnedWhitebalanceImage(const std::vector<u16>& src, const float col[3]) {
    const float mf = (col[0] + col[1] + col[2]) * 0.33333f + 1.0f;
    std::vector<u16> out(src.size());
    for (size_t i = 0; i < src.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            out[i + k] = PinnedSample(src[i + k] * MP_SAMPLE_SCALE * ((mf - col[k]) * (mf - col[k])));
    return out;
}

// Channel gamma (sliders g) or, with `sigmoid`, the sigmoid (gamma and steepness g per
// channel) of the unmixed path, per sample.
std::vector<u16> PinnedChannelTablesImage(const std::vector<u16>& src, bool sigmoid, const float g[3]) {
    std::vector<u16> out(src.size());
    for (size_t i = 0; i < src.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const float x = src[i + k] * MP_SAMPLE_SCALE;
            if (!sigmoid) {
                out[i + k] = (u16)(powf(x, (1.0f - g[k]) * 1.99f + 0.005f) * 65535.0f);
                continue;
            }
            // Slider 2k is the gamma, 2k + 1 the steepness of channel k (both g[k % 3]).
            const float e = 1.0f - g[(2 * k) % 3] + 0.5f, sigma = g[(2 * k + 1) % 3] * 3.0f + 1.0f;
            const float lo = 1.0f / (expf(sigma) + 1.0f), hi = 1.0f / (expf(-sigma) + 1.0f);
            const float y = 1.0f / (expf(-(2.0f * powf(x, e) - 1.0f) * sigma) + 1.0f);
            out[i + k] = PinnedSample((y - lo) / (hi - lo));
        }
    return out;
}

}  // namespace

// The sepia's eight-pixel rows against the baseline build of its chunk loops: rows shorter than
// a step, steps with and without a rest, a wide row; a flat and a rising curve and a curve whose
// amounts leave 0..1 (the 64-bit form); 1 and 8 threads, two buffers and in place.
TEST_F(ColourPinned, SepiaRowsEqualTheBaselineBuild) {
    struct Restore {
        ~Restore() { MP_SimdLevelLimit = MP_SimdLevel::AVX512; }
    } restore;
    for (int curve = 0; curve < 3; ++curve)
        for (int w : {1, 7, 8, 9, 67, 601}) {
            const int h = w == 601 ? 3 : 11;
            Params p = FilterParams();
            if (curve == 0) FlatCurve(&p, 0, 0.7f);
            if (curve == 1) RampCurve(&p, 0);
            if (curve == 2) FlatCurve(&p, 0, 1.3f);
            p.p[1][2] = 0.9f, p.p[1][3] = 0.8f, p.p[1][4] = 0.6f;
            p.p[2][1] = 100.0f;
            for (const std::vector<u16>& src : PinnedImages(w, h)) {
                MP_SimdLevelLimit = MP_SimdLevel::Scalar;
                SetThreads(1);
                const std::vector<u16> want = RunDriver(MP_calcPixelSepia, w, h, src, p);
                for (MP_SimdLevel level : TestSimdLevels())
                    for (int threads : TestThreadCounts({1, 8})) {
                        MP_SimdLevelLimit = level;
                        SetThreads(threads);
                        EXPECT_EQ(RunDriver(MP_calcPixelSepia, w, h, src, p), want)
                            << "curve " << curve << " width " << w << " level " << (int)level << " threads " << threads;
                        EXPECT_EQ(RunDriverInPlace(MP_calcPixelSepia, w, h, src, p), want)
                            << "in place, curve " << curve << " width " << w << " level " << (int)level;
                    }
            }
        }
}

TEST_F(ColourPinned, ChannelFiltersEqualTheirDefinition) {
    const float settings[][3] = {{0.2f, 0.2f, 0.2f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.5f}, {0.7f, 0.35f, 0.9f}};
    const int h = 13;
    // The AVX-512 and AVX2 builds of the row loops (where the processor has them) and the
    // baseline build; rows shorter than a vector step and rows of steps and a rest.
    for (int w : {5, 67, 75})
    for (MP_SimdLevel level : TestSimdLevels())
    for (const std::vector<u16>& src : PinnedImages(w, h))
        for (const auto& s : settings) {
            MP_SimdLevelLimit = level;
            Params p = FilterParams();
            p.p[0][0] = s[0], p.p[1][0] = s[1], p.p[2][0] = s[2];
            p.p[3][1] = 100.0f;
            EXPECT_EQ(RunDriver(MP_calcPixelColorExchange, w, h, src, p), PinnedExchangeImage(src, s[0], s[1], s[2]))
                << "mixing " << s[0] << " " << s[1] << " " << s[2];
            const std::vector<u16> gamma = RunDriver(MP_calcPixelGammaColor, w, h, src, p);
            EXPECT_EQ(gamma, PinnedChannelTablesImage(src, false, s)) << "gamma " << s[0];
            Params wb = FilterParams();
            wb.p[0][2] = s[0], wb.p[0][3] = s[1], wb.p[0][4] = s[2];
            wb.p[1][1] = 100.0f;
            EXPECT_EQ(RunDriver(MP_calcPixelWhitebalance, w, h, src, wb), PinnedWhitebalanceImage(src, s))
                << "white balance " << s[0] << " " << s[1] << " " << s[2];
            Params sg = FilterParams();
            for (int k = 0; k < 6; ++k) sg.p[k][0] = s[k % 3];
            sg.p[6][1] = 100.0f;
            const std::vector<u16> sigmoid = RunDriver(MP_calcPixelSigmoidColor, w, h, src, sg);
            EXPECT_EQ(sigmoid, PinnedChannelTablesImage(src, true, s)) << "sigmoid " << s[0];
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        }
    Params p = FilterParams();
    p.p[0][0] = 0.3f, p.p[1][0] = 0.6f, p.p[2][0] = 0.8f, p.p[3][1] = 100.0f;
    ExpectDriverContract(MP_calcPixelColorExchange, p, 37, 150, 10);
    ExpectDriverContract(MP_calcPixelGammaColor, p, 37, 150, 10);
    Params wb = FilterParams();
    wb.p[0][2] = 0.6f, wb.p[0][3] = 0.5f, wb.p[0][4] = 0.4f, wb.p[1][1] = 100.0f;
    ExpectDriverContract(MP_calcPixelWhitebalance, wb, 37, 150, 10);
}

TEST_F(ColourPinned, LaneRowsEqualOnEveryVectorBuild) {
    // The AVX2 and AVX-512 builds (where the processor has them) against the baseline build,
    // whose lanes the tests above pin to the definitions.
    // 95 = 5 x 16 + 15 = 11 x 8 + 7 = 23 x 4 + 3: an odd number of blocks at every lane width
    // (rows may take blocks two at a time) and a plain tail.
    const int w = 95, h = 13;
    Params hsl = FilterParams();
    hsl.p[0][0] = 0.3f, hsl.p[1][0] = 0.7f, hsl.p[2][0] = 0.6f, hsl.p[4][1] = 100.0f;
    DiagonalCurve(&hsl, 3);
    Params adjust = FilterParams();
    adjust.p[0][0] = 0.7f, adjust.p[1][0] = 0.6f, adjust.p[2][0] = 0.4f, adjust.p[3][0] = 0.5f, adjust.p[4][2] = 0.8f;
    adjust.p[5][1] = 100.0f;
    const float zones[8] = {0.1f, 0.9f, 0.3f, 0.7f, 0.2f, 0.8f, 0.45f, 1.0f};
    Params bleach = FilterParams();
    bleach.p[0][0] = 0.4f, bleach.p[1][0] = 0.6f, bleach.p[3][1] = 100.0f;
    DiagonalCurve(&bleach, 2);
    Params protect = FilterParams();
    protect.p[1][0] = 0.9f, protect.p[2][0] = 0.4f, protect.p[3][1] = 100.0f;
    const struct {
        const char* what;
        FilterDriver d;
        Params p;
    } cases[] = {{"hue/saturation", MP_calcPixelHSL, hsl},
                 {"hue correction", MP_calcPixelAdjustHSL, adjust},
                 {"palette", MP_calcPixelColorPalette, PinnedZoneParams(zones)},
                 {"spectrum", MP_calcPixelColorSpectrum, PinnedZoneParams(zones)},
                 {"extended spectrum", MP_calcPixelExtendedColorSpectrum, PinnedZoneParams(zones)},
                 {"bleach bypass", MP_calcPixelBleachBypass, bleach},
                 {"highlight protection", MP_calcPixelHighlightProtect, protect}};
    for (const std::vector<u16>& src : PinnedImages(w, h))
        for (const auto& c : cases) {
            MP_SimdLevelLimit = MP_SimdLevel::Scalar;
            const std::vector<u16> baseline = RunDriver(c.d, w, h, src, c.p);
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            for (MP_SimdLevel level : {MP_SimdLevel::AVX2, MP_SimdLevel::AVX512})
                for (int threads : TestThreadCounts({1, 8})) {
                    MP_SimdLevelLimit = level;
                    SetThreads(threads);
                    EXPECT_EQ(RunDriver(c.d, w, h, src, c.p), baseline)
                        << c.what << " at level " << (int)level << " on " << threads << " threads";
                    EXPECT_EQ(RunDriverInPlace(c.d, w, h, src, c.p), baseline) << c.what << " in place";
                }
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            SetThreads(8);
        }
}

namespace {

// Sepia on the unmixed path: 14-bit luminance, the curve's amount (MP_LevelTable as the driver's
// run left it) and the tint in 64-bit integers.
std::vector<u16> PinnedSepiaImage(const std::vector<u16>& src, const Params& p) {
    const float r = p.p[1][2], g = p.p[1][3], b = p.p[1][4], m = (r + g + b) / 3.0f;
    const float f[3] = {r - m + 1.0f, g - m + 1.0f, b - m + 1.0f};
    const i32 lum[3] = {(i32)(p.lumr * 16384.0f), (i32)(p.lumg * 16384.0f), (i32)(p.lumb * 16384.0f)};
    std::vector<u16> out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        i32 L = ((i32)src[i] * lum[0] + (i32)src[i + 1] * lum[1] + (i32)src[i + 2] * lum[2]) >> 14;
        L = std::clamp(L, 0, 65535);
        const i32 t = (i32)(MP_LevelTable[L] * 16384.0f);
        for (int k = 0; k < 3; ++k) {
            const int64_t v = ((((int64_t)L * (i32)(f[k] * 16383.0f)) >> 14) * t + (int64_t)src[i + k] * (16384 - t)) >> 14;
            out[i + k] = (u16)std::clamp<int64_t>(v, 0, 65535);
        }
    }
    return out;
}

}  // namespace

TEST_F(ColourPinned, SepiaEqualsItsDefinition) {
    // Tint (r, g, b) and the curve: flat at a level, the diagonal, or a curve overshooting 1.
    // A tint far outside 0..1 gives factors beyond the 32-bit range of the block loop.
    const float settings[][4] = {{0.9f, 0.8f, 0.6f, 0.5f}, {1.0f, 0.0f, 0.0f, 1.0f}, {0.2f, 0.5f, 1.0f, -1.0f},
                                 {0.5f, 0.5f, 0.5f, 0.0f}, {4.0f, 0.0f, 0.0f, 0.7f}, {0.9f, 0.8f, 0.6f, -2.0f}};
    const int w = 67, h = 13;
    // The AVX-512, AVX2 and baseline builds of the chunk loop.
    for (MP_SimdLevel level : TestSimdLevels())
        for (const std::vector<u16>& src : PinnedImages(w, h))
            for (const auto& s : settings) {
                MP_SimdLevelLimit = level;
                Params p = FilterParams();
                p.p[1][2] = s[0], p.p[1][3] = s[1], p.p[1][4] = s[2];
                p.p[2][1] = 100.0f;
                if (s[3] == -1.0f) {
                    DiagonalCurve(&p, 0);
                } else if (s[3] == -2.0f) {
                    FlatCurve(&p, 0, 0.5f);
                    p.p[0][5] = 1.6f;  // the spline overshoots above 1 around the third point
                } else {
                    FlatCurve(&p, 0, s[3]);
                }
                const std::vector<u16> toned = RunDriver(MP_calcPixelSepia, w, h, src, p);  // fills the table first
                EXPECT_EQ(toned, PinnedSepiaImage(src, p))
                    << s[0] << " " << s[3] << " " << (int)level;
                MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            }
    Params p = FilterParams();
    p.p[1][2] = 0.9f, p.p[1][3] = 0.8f, p.p[1][4] = 0.6f, p.p[2][1] = 100.0f;
    DiagonalCurve(&p, 0);
    ExpectDriverContract(MP_calcPixelSepia, p, 37, 150, 11);
}

TEST_F(ColourPinned, HueCorrectionOnSmoothHuesEqualsItsDefinition) {
    // A smooth image (red across, green down, blue level with a little noise) whose blocks lie
    // wholly inside, wholly outside or across the chosen hue range, for chosen colours on both
    // sides of the hue wrap, the narrowest and widest ranges, and settings a preset may hold
    // (shifts and ranges outside the sliders, an infinite shift, a chosen colour outside 0..1).
    // 207 = 3 x 64 + 15: steps of several blocks, single blocks and a plain tail.
    const int w = 207, h = 13;
    std::vector<u16> src((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = ((size_t)y * w + x) * 3;
            const int noise = (int)((x * 7 + y * 13) % 9) - 4;
            src[i] = (u16)(x * 60000 / (w - 1) + 2000);
            src[i + 1] = (u16)(y * 50000 / (h - 1) + 6000);
            src[i + 2] = (u16)(30000 + noise * 16);
        }
    const float settings[][7] = {{0.6f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f},   {0.75f, 0.8f, 0.3f, 1.0f, 1.0f, 0.0f, 0.0f},
                                 {0.2f, 0.3f, 0.9f, 0.0f, 1.0f, 0.0f, 0.05f},  {0.6f, 0.5f, 0.5f, 0.5f, 0.2f, 0.9f, 0.6f},
                                 {3.0f, -2.0f, 4.0f, 0.7f, 1.0f, 0.0f, 0.0f},  {INFINITY, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f},
                                 {0.6f, 0.5f, 0.5f, -1.0f, 1.0f, 0.0f, 0.0f},  {0.6f, 0.5f, 0.5f, 0.5f, 2.0f, -1.0f, 0.5f},
                                 {0.6f, 0.5f, 0.5f, 1e-30f, 0.5f, 1.0f, 0.5f},  {0.6f, 0.5f, 0.5f, 5.0f, 1.0f, 0.0f, 0.0f}};
    for (const auto& s : settings) {
        Params p = FilterParams();
        for (int k = 0; k < 4; ++k) p.p[k][0] = s[k];
        p.p[4][2] = s[4], p.p[4][3] = s[5], p.p[4][4] = s[6];
        p.p[5][1] = 100.0f;
        const std::vector<u16> expected = PinnedAdjustHslImage(src, p);
        for (MP_SimdLevel level : TestSimdLevels())
            for (int threads : TestThreadCounts({1, 8})) {
                MP_SimdLevelLimit = level;
                SetThreads(threads);
                EXPECT_EQ(RunDriver(MP_calcPixelAdjustHSL, w, h, src, p), expected)
                    << s[0] << " " << s[3] << " " << s[4] << " level " << (int)level << " threads " << threads;
                EXPECT_EQ(RunDriverInPlace(MP_calcPixelAdjustHSL, w, h, src, p), expected)
                    << s[0] << " " << s[3] << " " << s[4] << " in place";
            }
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        SetThreads(8);
    }
}

TEST_F(ColourPinned, HueSaturationWithoutMaskEqualsItsDefinition) {
    // No masking (a flat curve at 1) on wide rows, which the rows take several blocks a step:
    // hue shifts inside half a turn and beyond it (a preset's), saturation and value moved or
    // not, at every vector level, on 1 and 8 threads, in place and on two buffers.
    const float settings[][3] = {{0.6f, 0.5f, 0.5f}, {1.0f, 0.9f, 0.2f}, {0.0f, 0.1f, 0.8f},
                                 {2.0f, 0.5f, 0.5f}, {-1.3f, 0.7f, 0.4f}, {0.35f, 0.0f, 1.0f}};
    // 207 = 3 x 64 + 15 = 6 x 32 + 15: a step of several blocks, single blocks and a plain tail.
    const int w = 207, h = 5;
    for (const std::vector<u16>& src : PinnedImages(w, h))
        for (const auto& s : settings) {
            Params p = FilterParams();
            p.p[0][0] = s[0], p.p[1][0] = s[1], p.p[2][0] = s[2];
            p.p[4][1] = 100.0f;
            FlatCurve(&p, 3, 1.0f);
            ExpectHslEqualsItsDefinitionOnEveryPath(
                w, h, src, p, std::to_string(s[0]) + " " + std::to_string(s[1]) + " " + std::to_string(s[2]));
        }
}

TEST_F(ColourPinned, HueSaturationAndPaletteWithNonFiniteSettingsEqualTheirDefinition) {
    // Settings a preset may hold that make a saturation NaN or push it past the limits: the rows
    // then take the sector selects instead of the per-channel terms (a NaN saturation leaves the
    // channels that take the value as they are). Without masking and under the diagonal curve;
    // 207 = 3 x 64 + 15: a step of several blocks, single blocks and a plain tail.
    const int w = 207, h = 5;
    const float hsl[][3] = {{0.6f, NAN, 0.5f}, {0.6f, NAN, 0.3f}, {0.6f, INFINITY, 0.5f}, {0.4f, -INFINITY, 0.7f}};
    const float zones[][8] = {{NAN, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                              {0.5f, 0.5f, 1e30f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                              {0.1f, 0.9f, 0.3f, 0.7f, INFINITY, 0.8f, 0.45f, 1.0f},
                              {0.5f, -INFINITY, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}};
    for (const std::vector<u16>& src : PinnedImages(w, h)) {
        for (const auto& s : hsl)
            for (bool diagonal : {false, true}) {
                Params p = FilterParams();
                p.p[0][0] = s[0], p.p[1][0] = s[1], p.p[2][0] = s[2];
                p.p[4][1] = 100.0f;
                if (diagonal) DiagonalCurve(&p, 3);
                else FlatCurve(&p, 3, 1.0f);
                ExpectHslEqualsItsDefinitionOnEveryPath(w, h, src, p,
                                                        std::to_string(s[1]) + " " + std::to_string(diagonal));
            }
        for (const auto& z : zones) {
            const Params p = PinnedZoneParams(z);
            const std::vector<u16> expected = PinnedZonesImage(src, p, false, true);
            for (MP_SimdLevel level : TestSimdLevels()) {
                MP_SimdLevelLimit = level;
                EXPECT_EQ(RunDriver(MP_calcPixelColorPalette, w, h, src, p), expected)
                    << z[0] << " " << z[2] << " level " << (int)level;
                EXPECT_EQ(RunDriverInPlace(MP_calcPixelColorPalette, w, h, src, p), expected) << z[0] << " in place";
            }
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        }
    }
}

TEST_F(ColourPinned, HueSaturationUnderAFlatCurveSeenBeforeEqualsItsDefinition) {
    // A flat masking curve seen before is not filled again for the unmixed rows, which take its
    // kept entry: the table as another filter's run left it must reach neither them (nor the
    // plain tail of a row: 207 = 3 x 64 + 15) nor, mixed at half opacity, the mixing worker,
    // which reads the table and so must have it filled.
    const int w = 207, h = 5;
    const std::vector<u16> src = PinnedImages(w, h)[3];
    for (float entry : {1.0f, 0.5f, 0.0f})
        for (float opacity : {100.0f, 50.0f}) {
            Params p = FilterParams();
            p.p[0][0] = 0.6f, p.p[1][0] = 0.7f, p.p[2][0] = 0.4f;
            p.p[4][1] = opacity;
            FlatCurve(&p, 3, entry);
            const std::vector<u16> first = RunDriver(MP_calcPixelHSL, w, h, src, p);
            if (opacity == 100.0f) {
                EXPECT_EQ(first, PinnedHslImage(src, p)) << entry;
            }
            for (MP_SimdLevel level : TestSimdLevels()) {
                MP_SimdLevelLimit = level;
                std::fill(MP_CurveLUT, MP_CurveLUT + MP_CURVELUT_SIZE, 0.25f);
                MP_CurveLUT[1000] = 0.75f;
                EXPECT_EQ(RunDriver(MP_calcPixelHSL, w, h, src, p), first) << entry << " " << opacity;
                std::fill(MP_CurveLUT, MP_CurveLUT + MP_CURVELUT_SIZE, 0.25f);
                EXPECT_EQ(RunDriverInPlace(MP_calcPixelHSL, w, h, src, p), first) << entry << " in place";
            }
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        }
}
