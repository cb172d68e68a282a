// Structure light: a light texture added under a masking curve, then the automatic black and
// white point over the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "../filter_byname.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "filters/structure/mp_structurelight.h"
#include "core/mp_simd_level.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

class StructureLight : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_FreeAllTextures(); }
};

// A light texture in slot 110: an orange glow rising to the right, RGB48 (or 8-bit).
void LightFillTexture(int bytes = 6) {
    const int n = 64;
    MP_LoadTexture(110, n, n, bytes, 0);
    void* px = MP_GetTexturePixels(110);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int v[3] = {x * 1000, x * 500 + y * 100, x * 50};
            for (int c = 0; c < 3; ++c) {
                const size_t i = ((size_t)y * n + x) * 3 + c;
                if (bytes == 6) static_cast<u16*>(px)[i] = (u16)v[c];
                else static_cast<u8*>(px)[i] = (u8)(v[c] >> 8);
            }
        }
}

Params LightParams(float intensity, float saturation = 0.5f, float curve = 1.0f) {
    Params p = FilterParams();
    p.p[1][0] = intensity;
    p.p[2][0] = 0.5f;
    p.p[3][0] = saturation;
    p.p[4][0] = 0.5f;
    p.p[4][1] = 0.5f;
    FlatCurve(&p, 5, curve);
    p.p[6][1] = 100.0f;
    return p;
}

// The automatic black and white point alone over `img`, as the driver runs it.
std::vector<u16> LightStretched(int w, int h, std::vector<u16> img) {
    Params q = FilterParams();
    q.p[0][1] = 100.0f;
    MP_MT_CalcLuminanceMinMax((float)w, (float)h, img.data(), &q.lummin, &q.lummax);
    EXPECT_EQ(MP_calcPixelautomaticbwpoint(w, h, img.data(), img.data(), 6, 6, &q), MP_SUCCESS);
    return img;
}

}  // namespace

TEST_F(StructureLight, CurveWorkerIsTheSlotFiveCurve) {
    Params p = FilterParams();
    DiagonalCurve(&p, 5);
    TaskFuncParams job{};
    job.ystart = 0;
    job.yend = 65536;
    job.params = &p;
    MP_SplineLUTSlot5Worker(job);
    std::vector<float> expected(65536);
    const float* q = p.p[5];
    MP_FillSplineLUT(0, 65536, expected.data(), q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3], q[5], q[7], q[9],
                     q[11]);
    EXPECT_EQ(std::vector<float>(MP_CurveLUT, MP_CurveLUT + 65536), expected);
    EXPECT_LT(MP_CurveLUT[1000], MP_CurveLUT[60000]);
}

TEST_F(StructureLight, NoLightOnlyStretches) {
    LightFillTexture();
    const int w = 31, h = 19;
    std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 13);
    for (auto& v : src) v = (u16)(v / 2 + 10000);
    const std::vector<u16> expected = LightStretched(w, h, RoundTrip(src));
    // Intensity 0 and a masking curve at 0 everywhere: the light adds nothing.
    EXPECT_EQ(RunDriver(MP_calcPixelStructureLight, w, h, src, LightParams(0.0f)), expected);
    EXPECT_EQ(RunDriver(MP_calcPixelStructureLight, w, h, src, LightParams(1.0f, 0.5f, 0.0f)), expected);
    // A flat picture: minimum = maximum, the stretch is the identity.
    const std::vector<u16> flat = Uniform(w, h, 20000, 30000, 40000);
    EXPECT_EQ(RunDriver(MP_calcPixelStructureLight, w, h, flat, LightParams(0.0f)), RoundTrip(flat));
}

TEST_F(StructureLight, LightBrightensAndSaturationShapesIt) {
    LightFillTexture();
    const int w = 40, h = 20;
    const std::vector<u16> dark = Uniform(w, h, 8000, 8000, 8000);
    const std::vector<u16> lit = RunDriver(MP_calcPixelStructureLight, w, h, dark, LightParams(1.0f));
    // The right side gets the strongest, orange light: red above green above blue.
    const size_t right = ((size_t)10 * w + w - 2) * 3, left = ((size_t)10 * w + 1) * 3;
    EXPECT_GT(lit[right], lit[left]);
    EXPECT_GT(lit[right], lit[right + 1]);
    EXPECT_GT(lit[right + 1], lit[right + 2]);
    // Saturation -100 %: the light turns grey.
    const std::vector<u16> grey = RunDriver(MP_calcPixelStructureLight, w, h, dark, LightParams(1.0f, 0.0f));
    for (size_t i = 0; i < grey.size(); i += 3) {
        ASSERT_NEAR(grey[i], grey[i + 1], 200) << i;
        ASSERT_NEAR(grey[i], grey[i + 2], 200) << i;
    }
}

TEST_F(StructureLight, MissingOrWrongTextureGivesMinusOne) {
    const int w = 12, h = 9;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2);
    for (int bytes : {0, 3}) {
        MP_FreeAllTextures();
        if (bytes) LightFillTexture(bytes);
        int rc = 0;
        EXPECT_EQ(RunDriver(MP_calcPixelStructureLight, w, h, src, LightParams(0.5f), &rc, 7),
                  std::vector<u16>(src.size(), 7));
        EXPECT_EQ(rc, MP_OUTOFMEMORY) << bytes;
    }
}

TEST_F(StructureLight, ContractAndRunByName) {
    const int w = 37, h = 150;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 77);
    for (int pass = 0; pass < 2; ++pass) {
        Params q = LightParams(0.7f, 0.8f);
        q.p[2][0] = 0.3f;
        if (pass) {
            CentreRegion(&q, 7);
            q.p[6][1] = 70.0f;
        }
        StartEngine(1);
        LightFillTexture();
        int rc = 1;
        const std::vector<u16> one = RunDriver(MP_calcPixelStructureLight, w, h, src, q, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        StartEngine(8);
        LightFillTexture();
        EXPECT_EQ(RunDriver(MP_calcPixelStructureLight, w, h, src, q), one);
        EXPECT_EQ(RunDriverInPlace(MP_calcPixelStructureLight, w, h, src, q), one);
        MP_UI_SetAbort(1);
        EXPECT_EQ(RunDriver(MP_calcPixelStructureLight, w, h, src, q, &rc), std::vector<u16>(src.size(), 7));
        MP_UI_SetAbort(0);
        EXPECT_EQ(rc, MP_ABORTED);
    }
    ExpectRunsByName("MP_calcPixelStructureLight", MP_calcPixelStructureLight, LightParams(0.5f));
}

// The wide rows against the plain ones: picture widths around the 16-pixel steps, textures whose
// read columns sit close together (one window of the blended texture row per 16 pixels) and far
// apart (gathered), with and without the saturation shift.
TEST_F(StructureLight, WideRowsEqualThePlainOnes) {
    for (int w : {5, 16, 37, 130}) {
        const int h = 19;
        const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, (uint32_t)w + 3);
        for (int tw : {64, 900}) {
            MP_LoadTexture(110, tw, 40, 6, 0);
            u16* t = static_cast<u16*>(MP_GetTexturePixels(110));
            uint32_t r = (uint32_t)tw;
            for (size_t i = 0; i < (size_t)tw * 40 * 3; ++i) t[i] = (u16)((r = r * 1664525u + 1013904223u) >> 16);
            for (float saturation : {0.3f, 0.8f}) {
                SCOPED_TRACE(std::to_string(w) + " " + std::to_string(tw) + " " + std::to_string(saturation));
                Params p = LightParams(0.7f, saturation);
                p.p[4][0] = 0.3f, p.p[4][1] = 0.6f;
                ExpectEveryLevelGivesThePlain(MP_calcPixelStructureLight, w, h, src, p);
            }
        }
    }
}

// Lights whose hue comes closest to a whole turn (blue one step above green, red far above: the
// hue is 1 - q turns with the least q), on one texel everywhere so that the bilinear read keeps
// them: the rows without a shift, which leave the hue's wrap at 360 out, give the plain samples.
TEST_F(StructureLight, HuesNearAWholeTurnEqualThePlainOnes) {
    const u16 texels[][3] = {{65535, 0, 1}, {65535, 30000, 30001}, {40000, 1000, 1001}, {65535, 65534, 65535},
                             {1, 0, 1}, {2, 0, 1}};
    const int w = 53, h = 7;
    const std::vector<u16> src = PinGradientPicture(w, h, 5u);
    for (const auto& t : texels) {
        MP_LoadTexture(110, 8, 8, 6, 0);
        u16* px = static_cast<u16*>(MP_GetTexturePixels(110));
        for (int k = 0; k < 64; ++k) std::memcpy(px + 3 * k, t, sizeof(t));
        const Params p = LightParams(0.5f);
        SCOPED_TRACE(std::to_string(t[0]) + " " + std::to_string(t[1]));
        ExpectEveryLevelGivesThePlain(MP_calcPixelStructureLight, w, h, src, p);
    }
}

// Many texels of every sector through the eight-lane rows: each texel's channels are a high, a
// middle and a low value in one of the six orders, the middle one tied with or one step from
// either end, or anywhere between (hues at and beside every sector's edge); a picture half the
// texture's size reads every texel of the read quarter on its own (u, v whole texel positions), a
// picture of another size reads blends of them. Shifts and curves that choose other rows.
TEST_F(StructureLight, EveryTexelOrderEqualsThePlain) {
    const int tw = 1024, th = 64;
    MP_LoadTexture(110, tw, th, 6, 0);
    u16* t = static_cast<u16*>(MP_GetTexturePixels(110));
    static const int kOrder[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    uint32_t r = 12345u;
    for (size_t i = 0; i < (size_t)tw * th; ++i) {
        const int hi = 1 + (int)((r = r * 1664525u + 1013904223u) >> 17) % 65535;
        const int lo = (int)((r = r * 1664525u + 1013904223u) >> 16) % hi;
        const int mids[5] = {hi, hi - 1, lo + 1, lo, lo + (int)((r = r * 1664525u + 1013904223u) >> 16) % (hi - lo)};
        const int v[3] = {hi, std::min(hi, std::max(lo, mids[(i / 6) % 5])), lo};
        for (int k = 0; k < 3; ++k) t[i * 3 + k] = (u16)v[kOrder[i % 6][k]];
    }
    const struct {
        int w, h;
        float intensity, hue, saturation;
        bool rising;
    } cases[] = {
        {512, 32, 0.5f, 0.5f, 0.5f, false}, {512, 32, 0.7f, 0.5f, 0.5f, true}, {512, 32, 0.5f, 0.83f, 0.5f, false},
        {512, 32, 0.5f, 0.5f, 0.9f, false}, {512, 32, 0.6f, 0.1f, 0.2f, false}, {203, 29, 0.5f, 0.5f, 0.5f, false},
        // Shifts by less than a degree down: hues of 0 wrap to just below 360 or to 360 itself
        // (the way back's sector 6, which takes sector 0's form).
        {512, 32, 0.5f, 0.5f - 0x1p-24f, 0.5f, false}, {512, 32, 0.5f, 0.5f - 0x1p-25f, 0.5f, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + " " + std::to_string(k.hue) + " " + std::to_string(k.saturation));
        const std::vector<u16> src = PinGradientPicture(k.w, k.h, 7u);
        Params p = LightParams(k.intensity, k.saturation);
        p.p[2][0] = k.hue;
        if (k.rising) DiagonalCurve(&p, 5);
        ExpectEveryLevelGivesThePlain(MP_calcPixelStructureLight, k.w, k.h, src, p);
    }
}

// Structure light pinned bit for bit. The texture mixes noise with greys, black texels and tied
// channels (no chroma, two equal maxima); the cases cover hue shifts that wrap both ways,
// saturation shifts both ways (the bright parts' own colour above zero), a masking curve that is
// not flat, a region with opacity, and read columns close together (one window per 16 pixels),
// far apart (gathered) and past the blended line (the 16-lane sampler). Each case gives the
// recorded hash at every vector level, on 1 and 8 threads, in place and with two buffers.
namespace {

void StructureLightPinTexture(int tw, int th) {
    MP_LoadTexture(110, tw, th, 6, 0);
    u16* t = static_cast<u16*>(MP_GetTexturePixels(110));
    uint32_t r = (uint32_t)tw * 7u + (uint32_t)th;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            u16* p = t + ((size_t)y * tw + x) * 3;
            r = r * 1664525u + 1013904223u;
            const u16 a = (u16)(r >> 16), b = (u16)(r >> 3);
            switch ((x / 3 + y) % 7) {
                case 0: p[0] = p[1] = p[2] = a; break;              // grey
                case 1: p[0] = p[1] = p[2] = 0; break;              // black
                case 2: p[0] = p[1] = a, p[2] = b; break;           // red = green
                case 3: p[0] = b, p[1] = p[2] = a; break;           // green = blue
                default:
                    p[0] = a, p[1] = b, p[2] = (u16)((a * 3u + b) >> 2);
            }
        }
}

struct StructureLightPinCase {
    int w, h, tw, th;
    float intensity, hue, saturation;
    int curve;  // masking curve: 0 flat at 1, 1 rising, 2 flat at 0.6
    bool region;
    uint64_t hash;
};

const StructureLightPinCase kStructureLightPins[] = {
    {203, 57, 512, 512, 0.5f, 0.5f, 0.5f, 0, false, 0xfcd4a16f6c7b8df5ull},
    {203, 57, 512, 512, 0.9f, 0.13f, 0.8f, 0, false, 0x63d3d94e862f40a3ull},
    {203, 57, 512, 512, 0.7f, 0.91f, 0.2f, 1, false, 0xd3cd9d4a330fd126ull},
    {61, 40, 64, 48, 1.0f, 0.7f, 1.0f, 0, false, 0xcafeb09d3c2a678cull},
    {701, 23, 64, 48, 0.8f, 0.45f, 0.6f, 0, false, 0x90c24dbc440ffaffull},
    {97, 75, 300, 200, 0.8f, 0.3f, 0.65f, 1, true, 0x7a0d7f4a69441e0cull},
    {37, 29, 900, 40, 0.6f, 0.05f, 0.9f, 0, false, 0xc402c4107a7208a4ull},
    {45, 19, 5000, 8, 0.6f, 0.95f, 0.35f, 0, false, 0xcf77c3d7ad79e733ull},
    {16, 5, 512, 512, 0.4f, 0.6f, 0.7f, 0, false, 0xda54ded6387525d6ull},
    {5, 7, 64, 48, 0.4f, 0.6f, 0.7f, 1, false, 0xba1b96da93a7a14dull},
    // Without shifts, under a flat curve below 1 and a rising one; a flat curve with shifts.
    {131, 21, 512, 512, 0.7f, 0.5f, 0.5f, 2, false, 0xcd64ef4e7b637f85ull},
    {131, 21, 64, 48, 0.7f, 0.5f, 0.5f, 1, false, 0x5f689a98fdc33c84ull},
    {77, 13, 300, 200, 0.9f, 0.2f, 0.9f, 2, false, 0x13c1b585b5bb9ab5ull},
    // Gathered and sampler reads on rows of several steps of 64 pixels.
    {141, 9, 900, 40, 0.6f, 0.05f, 0.9f, 1, false, 0x44702e7c062c0b3eull},
    {133, 7, 5000, 8, 0.6f, 0.95f, 0.35f, 0, false, 0x4b03b290bf5ea512ull},
};

}  // namespace

TEST_F(StructureLight, PinnedAtEveryLevel) {
    for (const StructureLightPinCase& k : kStructureLightPins) {
        const std::vector<u16> src = PinGradientPicture(k.w, k.h, 17u + (uint32_t)k.w);
        Params p = LightParams(k.intensity, k.saturation);
        p.p[2][0] = k.hue;
        p.p[4][0] = 0.37f, p.p[4][1] = 0.58f;
        if (k.curve == 1) DiagonalCurve(&p, 5);
        if (k.curve == 2) FlatCurve(&p, 5, 0.6f);
        if (k.region) {
            CentreRegion(&p, 7);
            p.p[6][1] = 70.0f;
        }
        for (MP_SimdLevel level : TestSimdLevels()) {
            MP_SimdLevelLimit = level;
            for (int threads : TestThreadCounts({1, 8})) {
                StartEngine(threads);
                StructureLightPinTexture(k.tw, k.th);
                const uint64_t h = PinSampleHash(RunDriver(MP_calcPixelStructureLight, k.w, k.h, src, p));
                EXPECT_EQ(h, k.hash) << k.w << "x" << k.h << " level " << (int)level << ", " << threads;
                EXPECT_EQ(PinSampleHash(RunDriverInPlace(MP_calcPixelStructureLight, k.w, k.h, src, p)), k.hash)
                    << k.w << "x" << k.h << " in place";
            }
        }
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    }
}

// Under a flat curve of 1 the lit sum goes out without its mix; intensities below 0 (a dark
// light), 0 and beyond 1 pinned there too (hashes from the code before the lit sum's lower clamp
// was left out for intensities known not to be below 0), and powers of two (hashes from the code
// before the rows fused their exact products).
TEST_F(StructureLight, PinnedUnderAWholeCurveAtAnyIntensity) {
    const struct {
        float intensity, hue, saturation;
        uint64_t hash;
    } cases[] = {
        {-0.6f, 0.5f, 0.5f, 0x476dd01e14c159faull},
        {-0.3f, 0.8f, 0.7f, 0x9dff96910059e17eull},
        {0.0f, 0.5f, 0.5f, 0xd54c770af667898bull},
        {2.5f, 0.3f, 0.2f, 0x9d8b210d88ac1535ull},
        // Powers of two at and just past the ends of the range whose products with the light
        // are exact, and one below 0 (a saturation shift up: the bright parts' own colour).
        {-0.5f, 0.5f, 0.8f, 0xecf568b713473a1eull},
        {4.0f, 0.5f, 0.5f, 0x9df250f18f08bfafull},
        {0x1p-20f, 0.5f, 0.5f, 0x6e6e1f8109f612b6ull},
        {0x1p-21f, 0.5f, 0.5f, 0x6e6e1f8109f612b6ull},
        {0x1p20f, 0.4f, 0.5f, 0xe914298d74a5aec9ull},
        {0x1p21f, 0.4f, 0.5f, 0xe914298d74a5aec9ull},
        // Either side of 1024, up to which the eight-lane rows clamp the whole curve's samples
        // as integers (hashes from the code before they did).
        {1024.0f, 0.6f, 0.7f, 0x00cb6bc57d8240aeull},
        {1030.0f, 0.6f, 0.3f, 0xe914298d74a5aec9ull},
    };
    const int w = 83, h = 13;
    const std::vector<u16> src = PinGradientPicture(w, h, 29u);
    for (const auto& k : cases) {
        Params p = LightParams(k.intensity, k.saturation);
        p.p[2][0] = k.hue;
        p.p[4][0] = 0.37f, p.p[4][1] = 0.58f;
        for (MP_SimdLevel level : TestSimdLevels()) {
            MP_SimdLevelLimit = level;
            for (int threads : TestThreadCounts({1, 8})) {
                StartEngine(threads);
                StructureLightPinTexture(512, 512);
                const uint64_t got = PinSampleHash(RunDriver(MP_calcPixelStructureLight, w, h, src, p));
                EXPECT_EQ(got, k.hash) << k.intensity << " level " << (int)level << ", " << threads << std::hex
                                       << " 0x" << got;
                EXPECT_EQ(PinSampleHash(RunDriverInPlace(MP_calcPixelStructureLight, w, h, src, p)), k.hash)
                    << k.intensity << " in place";
            }
        }
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    }
}

// Structure light pinned bit for bit at the catalogue defaults (intensity 0.5, no hue or
// saturation shift, position 0.5, a flat curve at 1: the bench's setting) on pictures 1, 7, 8, 9,
// 15, 16, 17, 23, 24, 31, 33, 47, 49, 97 and 601 pixels wide (below, at and above the steps of
// eight, sixteen and three times sixteen pixels, tails of every length), and on 41, 113 and 601
// pixels beside them: a rising curve, a flat curve below 1, a hue shift, saturation shifts both
// ways, intensities of 1 and 3, the position at the texture's edge (clamped reads) and a small
// texture; pictures whose extremes sit in the first and last pixel or in a row's tail, and one
// grey picture without light (nothing to stretch). Every vector level, 1 and 8 threads, two
// buffers and in place, poisoned output blocks.
namespace {

struct LightDefaultPinCase {
    const char* name;
    int w, h;
    int tw, th;
    float intensity = 0.5f, hue = 0.5f, saturation = 0.5f, pos = 0.5f;
    int curve = 0;  // 0 flat at 1, 1 rising, 2 flat at 0.6
    // 0 the gradient; 1 a black first and a white last pixel; 2 black and white in the middle
    // row's last W mod 16 pixels; 3 one grey everywhere (with no light: no range to stretch)
    int extremes = 0;
};

const LightDefaultPinCase kLightDefaultPins[] = {
    {"One", 1, 9, 512, 512},
    {"Seven", 7, 7, 512, 512},
    {"Eight", 8, 7, 512, 512},
    {"Nine", 9, 7, 512, 512},
    {"Fifteen", 15, 7, 512, 512},
    {"Sixteen", 16, 7, 512, 512},
    {"Seventeen", 17, 7, 512, 512},
    {"TwentyThree", 23, 5, 512, 512},
    {"TwentyFour", 24, 5, 512, 512},
    {"ThirtyOne", 31, 5, 512, 512},
    {"ThirtyThree", 33, 5, 512, 512},
    {"FortySeven", 47, 5, 512, 512},
    {"FortyNine", 49, 5, 512, 512},
    {"NinetySeven", 97, 5, 512, 512},
    {"Wide", 601, 6, 512, 512},
    {"RisingOneHundredThirteen", 113, 5, 512, 512, 0.5f, 0.5f, 0.5f, 0.5f, 1},
    {"Rising", 41, 9, 512, 512, 0.5f, 0.5f, 0.5f, 0.5f, 1},
    {"WideRising", 601, 5, 512, 512, 0.5f, 0.5f, 0.5f, 0.5f, 1},
    {"FlatBelowOne", 41, 9, 512, 512, 0.5f, 0.5f, 0.5f, 0.5f, 2},
    {"HueShift", 41, 9, 512, 512, 0.5f, 0.62f, 0.5f},
    {"WideHueShift", 601, 5, 512, 512, 0.5f, 0.2f, 0.5f},
    {"SaturationUp", 41, 9, 512, 512, 0.5f, 0.5f, 0.8f},
    {"SaturationDown", 41, 9, 512, 512, 0.5f, 0.5f, 0.1f},
    {"WideSaturationUp", 601, 5, 512, 512, 0.5f, 0.5f, 0.7f},
    {"IntensityOne", 41, 9, 512, 512, 1.0f},
    {"WideIntensityThree", 601, 5, 512, 512, 3.0f},
    {"EdgePosition", 41, 9, 512, 512, 0.5f, 0.5f, 0.5f, 0.0f},
    {"SmallTexture", 601, 5, 64, 48},
    // Where the picture's extremes sit: its first and last pixel, a row's tail, bands' edges.
    {"ExtremesFirstLast", 41, 9, 512, 512, 0.5f, 0.5f, 0.5f, 0.5f, 0, 1},
    {"OneExtremesFirstLast", 1, 33, 512, 512, 0.5f, 0.5f, 0.5f, 0.5f, 0, 1},
    {"WideExtremesFirstLast", 601, 37, 512, 512, 0.5f, 0.5f, 0.5f, 0.5f, 0, 1},
    {"ExtremesInTail", 601, 6, 512, 512, 0.5f, 0.5f, 0.5f, 0.5f, 0, 2},
    {"RisingExtremesInTail", 37, 23, 512, 512, 0.5f, 0.5f, 0.5f, 0.5f, 1, 2},
    {"ShiftedExtremesInTail", 113, 17, 512, 512, 0.5f, 0.62f, 0.7f, 0.5f, 0, 2},
    {"FlatNoLight", 45, 21, 512, 512, 0.0f, 0.5f, 0.5f, 0.5f, 0, 3},
};
constexpr size_t kLightDefaultPinCount = sizeof(kLightDefaultPins) / sizeof(kLightDefaultPins[0]);

const uint64_t kLightDefaultPinHashes[][2] = {
    {0xb91f9841766f664bull, 0xb91f9841766f664bull},  // One
    {0x12dac79bf5b8ee53ull, 0x12dac79bf5b8ee53ull},  // Seven
    {0x65e7b86f03574353ull, 0x65e7b86f03574353ull},  // Eight
    {0x262dc72fa6e543b1ull, 0x262dc72fa6e543b1ull},  // Nine
    {0x6c1887010571e410ull, 0x6c1887010571e410ull},  // Fifteen
    {0xb2d6ac55bc55738bull, 0xb2d6ac55bc55738bull},  // Sixteen
    {0x61137ad30ecceda8ull, 0x61137ad30ecceda8ull},  // Seventeen
    {0xed5d9f68027d0b1aull, 0xed5d9f68027d0b1aull},  // TwentyThree
    {0xc9b621201b0cd2beull, 0xc9b621201b0cd2beull},  // TwentyFour
    {0x2a60bffea926a797ull, 0x2a60bffea926a797ull},  // ThirtyOne
    {0x59693b976312a246ull, 0x59693b976312a246ull},  // ThirtyThree
    {0x3fd4913dc29392f7ull, 0x3fd4913dc29392f7ull},  // FortySeven
    {0x6d1e6862ae3474b3ull, 0x6d1e6862ae3474b3ull},  // FortyNine
    {0xd9517bcd51caef67ull, 0xd9517bcd51caef67ull},  // NinetySeven
    {0xab3611a9908e4546ull, 0xab3611a9908e4546ull},  // Wide
    {0xe27b9c87a5d5fe93ull, 0xe27b9c87a5d5fe93ull},  // RisingOneHundredThirteen
    {0x80eda67e7355d041ull, 0x80eda67e7355d041ull},  // Rising
    {0xd303212905d144cbull, 0xd303212905d144cbull},  // WideRising
    {0xd1ddd4411cc8154cull, 0xd1ddd4411cc8154cull},  // FlatBelowOne
    {0x59625a65264e3997ull, 0x59625a65264e3997ull},  // HueShift
    {0x3d5efbc3efbc6408ull, 0x3d5efbc3efbc6408ull},  // WideHueShift
    {0x5b06da553360801bull, 0x5b06da553360801bull},  // SaturationUp
    {0x03b9db61c1420209ull, 0x03b9db61c1420209ull},  // SaturationDown
    {0xcee742716558a242ull, 0xcee742716558a242ull},  // WideSaturationUp
    {0x27dfa9c1493bba24ull, 0x27dfa9c1493bba24ull},  // IntensityOne
    {0x6efc73af8c91e58eull, 0x6efc73af8c91e58eull},  // WideIntensityThree
    {0xec2d5bcd3fe7a25full, 0xec2d5bcd3fe7a25full},  // EdgePosition
    {0x7290e76020f34e65ull, 0x7290e76020f34e65ull},  // SmallTexture
    {0xe92dfd495f513854ull, 0xe92dfd495f513854ull},  // ExtremesFirstLast
    {0x0e139ca1e97d51eaull, 0x0e139ca1e97d51eaull},  // OneExtremesFirstLast
    {0xe762bc23beb70890ull, 0xe762bc23beb70890ull},  // WideExtremesFirstLast
    {0x025e4629668c8dddull, 0x025e4629668c8dddull},  // ExtremesInTail
    {0xc20326175294a801ull, 0xc20326175294a801ull},  // RisingExtremesInTail
    {0xea43a59aa427bd31ull, 0xea43a59aa427bd31ull},  // ShiftedExtremesInTail
    {0x02d17143e94735beull, 0x02d17143e94735beull},  // FlatNoLight
};

class StructureLightPins : public PinFixture {
protected:
    void TearDown() override {
        PinFixture::TearDown();
        MP_FreeAllTextures();
    }
};

}  // namespace

TEST_F(StructureLightPins, DefaultsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kLightDefaultPinHashes, kLightDefaultPinCount);
    for (size_t k = 0; k < kLightDefaultPinCount; ++k) {
        const LightDefaultPinCase& pc = kLightDefaultPins[k];
        std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 211u + (uint32_t)pc.w);
        const size_t tail = ((size_t)(pc.h / 2) * pc.w + pc.w - 1) * 3;
        if (pc.extremes == 1) std::fill_n(src.begin(), 3, (u16)0), std::fill_n(src.end() - 3, 3, (u16)65535);
        if (pc.extremes == 2) std::fill_n(src.begin() + tail - 3, 3, (u16)0), std::fill_n(src.begin() + tail, 3, (u16)65535);
        if (pc.extremes == 3) src = Uniform(pc.w, pc.h, 23456, 23456, 23456);
        Params p = LightParams(pc.intensity, pc.saturation);
        p.p[2][0] = pc.hue;
        p.p[4][0] = p.p[4][1] = pc.pos;
        if (pc.curve == 1) DiagonalCurve(&p, 5);
        if (pc.curve == 2) FlatCurve(&p, 5, 0.6f);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, MP_calcPixelStructureLight, pc.w, pc.h, src, p,
                                    [&] { StructureLightPinTexture(pc.tw, pc.th); }, &first, &firstInPlace));
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}
