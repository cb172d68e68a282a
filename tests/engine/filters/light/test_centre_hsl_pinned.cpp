// Centre light and the hue/saturation family (hue/saturation, hue correction, palette, the two
// spectra) pinned bit for bit: each case on an odd-sized picture that holds every 16-bit value
// in every channel, greys, pure and tied colours, near-black and near-white rows and noise gives
// the recorded output hash on 1 thread and on 8, in place and with two buffers, at every vector
// level. The hashes were taken from the per-pixel implementation of centre light and the
// select-based lane rows of the family.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kCentreHslW = 263, kCentreHslH = 271;

// Pixels 0..65535 hold every value in every channel; the rows after them patterns and noise.
const std::vector<u16>& centreHslPicture() {
    static std::vector<u16> v;
    if (!v.empty()) return v;
    v.resize((size_t)kCentreHslW * kCentreHslH * 3);
    PinEveryValuePixels(v);
    u32 s = 90210;
    for (size_t i = 65536; i < (size_t)kCentreHslW * kCentreHslH; ++i) {
        const int x = (int)(i % kCentreHslW), y = (int)(i / kCentreHslW);
        u16* p = &v[3 * i];
        s = s * 1664525u + 1013904223u;
        if (PinPatternPixel(p, y % 11, x, (u16)(x * 249), (u16)(y * 811 + 3))) continue;
        p[0] = (u16)(s >> 16), p[1] = (u16)((s >> 8) ^ 0x5A5A), p[2] = (u16)(s >> 5);
    }
    return v;
}

struct CentreHslCase {
    const char* name;
    FilterDriver driver;
    void (*setup)(Params*);
};

// Centre light: centre and edge strength, zone aspect, centre position; combo slot 4.
void centreLight(Params* p, float centre, float edges, float aspect, float cx, float cy) {
    p->p[0][0] = centre;
    p->p[1][0] = edges;
    p->p[2][0] = aspect;
    p->p[3][0] = cx, p->p[3][1] = cy;
    p->p[4][1] = 100.0f;
}

// Hue, saturation and value shifts; the masking curve in slot 3, combo slot 4.
// A diagonal curve, or a flat one at `flat`.
void hueSat(Params* p, float h, float s, float v, bool diagonal, float flat = 1.0f) {
    p->p[0][0] = h, p->p[1][0] = s, p->p[2][0] = v;
    if (diagonal) DiagonalCurve(p, 3);
    else FlatCurve(p, 3, flat);
    p->p[4][1] = 100.0f;
}

// Hue correction: shifts, tolerance, the chosen colour; combo slot 5.
void hueCorrection(Params* p, float h, float s, float v, float tol, float r, float g, float b) {
    p->p[0][0] = h, p->p[1][0] = s, p->p[2][0] = v, p->p[3][0] = tol;
    p->p[4][2] = r, p->p[4][3] = g, p->p[4][4] = b;
    p->p[5][1] = 100.0f;
}

// The eight zone sliders of the palette and the spectra; combo slot 8.
void zones(Params* p, float a, float b) {
    for (int k = 0; k < 8; ++k) p->p[k][0] = (k & 1) ? a : b;
    p->p[8][1] = 100.0f;
}

// Zone k at v, the other seven at 0.5 (no change); combo slot 8.
void oneZone(Params* p, int k, float v) {
    zones(p, 0.5f, 0.5f);
    p->p[k][0] = v;
}

const CentreHslCase kCentreHslCases[] = {
    {"CentreDefaults", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 0.6f, 0.4f, 0.5f, 0.5f, 0.5f); }},
    {"CentreBright", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 1.0f, 0.5f, 0.0f, 0.5f, 0.5f); }},
    {"CentreDark", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 0.0f, 0.5f, 1.0f, 0.3f, 0.7f); }},
    {"EdgesBright", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 0.5f, 1.0f, 0.0f, 0.5f, 0.5f); }},
    {"EdgesDark", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 0.5f, 0.0f, 0.3f, 0.8f, 0.2f); }},
    {"CentreBothStrong", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 0.95f, 0.02f, 0.7f, 0.1f, 0.9f); }},
    {"CentreNeutral", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f); }},
    {"CentreOutside", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 0.8f, 0.3f, 0.5f, 1.4f, -0.3f); }},
    {"CentreMixed", MP_calcPixelCenterLight,
     [](Params* p) { centreLight(p, 0.7f, 0.2f, 0.5f, 0.5f, 0.5f), p->p[4][1] = 70.0f; }},
    {"CentreRegion", MP_calcPixelCenterLight,
     [](Params* p) { centreLight(p, 0.8f, 0.6f, 0.5f, 0.5f, 0.5f), CentreRegion(p, 5); }},
    {"HslShift", MP_calcPixelHSL, [](Params* p) { hueSat(p, 0.6f, 0.5f, 0.5f, false); }},
    {"HslFull", MP_calcPixelHSL, [](Params* p) { hueSat(p, 1.0f, 1.0f, 1.0f, false); }},
    {"HslNone", MP_calcPixelHSL, [](Params* p) { hueSat(p, 0.0f, 0.0f, 0.0f, true); }},
    {"HslCurve", MP_calcPixelHSL, [](Params* p) { hueSat(p, 0.25f, 0.8f, 0.3f, true); }},
    {"HslMixed", MP_calcPixelHSL, [](Params* p) { hueSat(p, 0.9f, 0.2f, 0.7f, true), p->p[4][1] = 60.0f; }},
    {"HslHalfCurve", MP_calcPixelHSL, [](Params* p) { hueSat(p, 0.3f, 0.7f, 0.6f, false, 0.5f); }},
    {"HslFlatMixed", MP_calcPixelHSL, [](Params* p) { hueSat(p, 0.7f, 0.4f, 0.4f, false), p->p[4][1] = 80.0f; }},
    // Hue sliders beyond 0..1 (a preset's): shifts beyond half a turn either way.
    {"HslPresetShift", MP_calcPixelHSL, [](Params* p) { hueSat(p, 1.3f, 0.6f, 0.5f, false); }},
    {"HslPresetShiftBack", MP_calcPixelHSL, [](Params* p) { hueSat(p, -0.45f, 0.5f, 0.4f, false); }},
    {"HueCorrection", MP_calcPixelAdjustHSL,
     [](Params* p) { hueCorrection(p, 0.75f, 0.5f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f); }},
    {"HueCorrectionWide", MP_calcPixelAdjustHSL,
     [](Params* p) { hueCorrection(p, 0.6f, 0.8f, 0.3f, 0.5f, 0.2f, 0.9f, 0.4f); }},
    {"HueCorrectionGrey", MP_calcPixelAdjustHSL,
     [](Params* p) { hueCorrection(p, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 0.5f); }},
    {"HueCorrectionStrong", MP_calcPixelAdjustHSL,
     [](Params* p) { hueCorrection(p, 1.0f, 1.0f, 0.0f, 0.3f, 0.1f, 0.2f, 0.9f); }},
    {"Palette", MP_calcPixelColorPalette, [](Params* p) { zones(p, 0.8f, 0.5f); }},
    {"PaletteLow", MP_calcPixelColorPalette, [](Params* p) { zones(p, 0.0f, 0.1f); }},
    {"PaletteHigh", MP_calcPixelColorPalette, [](Params* p) { zones(p, 1.0f, 0.9f); }},
    {"Spectrum", MP_calcPixelColorSpectrum, [](Params* p) { zones(p, 0.8f, 0.5f); }},
    {"SpectrumLow", MP_calcPixelColorSpectrum, [](Params* p) { zones(p, 0.0f, 0.2f); }},
    {"SpectrumHigh", MP_calcPixelColorSpectrum, [](Params* p) { zones(p, 1.0f, 0.7f); }},
    {"ExtSpectrum", MP_calcPixelExtendedColorSpectrum, [](Params* p) { zones(p, 0.8f, 0.5f); }},
    {"ExtSpectrumLow", MP_calcPixelExtendedColorSpectrum, [](Params* p) { zones(p, 0.1f, 0.0f); }},
    {"ExtSpectrumHigh", MP_calcPixelExtendedColorSpectrum, [](Params* p) { zones(p, 0.9f, 1.0f); }},
    {"PaletteNeutral", MP_calcPixelColorPalette, [](Params* p) { zones(p, 0.5f, 0.5f); }},
    {"PaletteOneZone", MP_calcPixelColorPalette, [](Params* p) { oneZone(p, 2, 0.3f); }},
    {"SpectrumNeutral", MP_calcPixelColorSpectrum, [](Params* p) { zones(p, 0.5f, 0.5f); }},
    {"SpectrumOneZone", MP_calcPixelColorSpectrum, [](Params* p) { oneZone(p, 7, 0.9f); }},
    {"ExtSpectrumNeutral", MP_calcPixelExtendedColorSpectrum, [](Params* p) { zones(p, 0.5f, 0.5f); }},
    {"ExtSpectrumOneZone", MP_calcPixelExtendedColorSpectrum, [](Params* p) { oneZone(p, 0, 0.15f); }},
    {"PaletteOneZoneMixed", MP_calcPixelColorPalette, [](Params* p) { oneZone(p, 3, 0.9f), p->p[8][1] = 70.0f; }},
    {"SpectrumOneZoneRegion", MP_calcPixelColorSpectrum, [](Params* p) { oneZone(p, 1, 0.2f), CentreRegion(p, 9); }},
};
constexpr size_t kCentreHslCount = sizeof(kCentreHslCases) / sizeof(kCentreHslCases[0]);

// Recorded hashes (two buffers, in place), in table order.
const uint64_t kCentreHslHashes[][2] = {
    {0x06b2d2b2c6b9801aull, 0x06b2d2b2c6b9801aull},  // CentreDefaults
    {0xc7964b510b6c09e7ull, 0xc7964b510b6c09e7ull},  // CentreBright
    {0xd6031ae0d7b10eb1ull, 0xd6031ae0d7b10eb1ull},  // CentreDark
    {0xb84556ec7dc033dbull, 0xb84556ec7dc033dbull},  // EdgesBright
    {0x0d07d99be9b5ec3full, 0x0d07d99be9b5ec3full},  // EdgesDark
    {0x7d6d9c9a0ced6d4bull, 0x7d6d9c9a0ced6d4bull},  // CentreBothStrong
    {0xaaed943ff28e17eaull, 0xaaed943ff28e17eaull},  // CentreNeutral
    {0x996beb3fc3ded051ull, 0x996beb3fc3ded051ull},  // CentreOutside
    {0x2cf6175f485c7bacull, 0x2cf6175f485c7bacull},  // CentreMixed
    {0x7f7ff40079cb8158ull, 0x7f7ff40079cb8158ull},  // CentreRegion
    {0x82fcb6fb4b1e87fcull, 0x82fcb6fb4b1e87fcull},  // HslShift
    {0x14b06079b1967bfdull, 0x14b06079b1967bfdull},  // HslFull
    {0x80a8009b45a4559full, 0x80a8009b45a4559full},  // HslNone
    {0xa88d2a73c3a952f0ull, 0xa88d2a73c3a952f0ull},  // HslCurve
    {0xdec8503143d895d8ull, 0xdec8503143d895d8ull},  // HslMixed
    {0x9cd25e0f1137f0f7ull, 0x9cd25e0f1137f0f7ull},  // HslHalfCurve
    {0x9c5949671d34802cull, 0x9c5949671d34802cull},  // HslFlatMixed
    {0x92a75a4bacc30a16ull, 0x92a75a4bacc30a16ull},  // HslPresetShift
    {0xf1f31ab0a836bb43ull, 0xf1f31ab0a836bb43ull},  // HslPresetShiftBack
    {0x4e9f547dc3505429ull, 0x4e9f547dc3505429ull},  // HueCorrection
    {0xb80215d809efc805ull, 0xb80215d809efc805ull},  // HueCorrectionWide
    {0xd60bdce6508631efull, 0xd60bdce6508631efull},  // HueCorrectionGrey
    {0xdcc9cd2e5cd90b14ull, 0xdcc9cd2e5cd90b14ull},  // HueCorrectionStrong
    {0x35ab803c59fa7207ull, 0x35ab803c59fa7207ull},  // Palette
    {0x234de3c6dccd8134ull, 0x234de3c6dccd8134ull},  // PaletteLow
    {0x430dff55f100e279ull, 0x430dff55f100e279ull},  // PaletteHigh
    {0xaeb381fb1e7e0e0aull, 0xaeb381fb1e7e0e0aull},  // Spectrum
    {0x3a37819cd9d44c2eull, 0x3a37819cd9d44c2eull},  // SpectrumLow
    {0xda7724679612e473ull, 0xda7724679612e473ull},  // SpectrumHigh
    {0x28385cb05be96f02ull, 0x28385cb05be96f02ull},  // ExtSpectrum
    {0x5c4c20589afd64ceull, 0x5c4c20589afd64ceull},  // ExtSpectrumLow
    {0x26fbb5a81765bdedull, 0x26fbb5a81765bdedull},  // ExtSpectrumHigh
    {0xb09bf9943e98469bull, 0xb09bf9943e98469bull},  // PaletteNeutral
    {0xf436fc254fe006ffull, 0xf436fc254fe006ffull},  // PaletteOneZone
    {0xe042c7ecad338bdeull, 0xe042c7ecad338bdeull},  // SpectrumNeutral
    {0x0261613a8ee4c43dull, 0x0261613a8ee4c43dull},  // SpectrumOneZone
    {0xe042c7ecad338bdeull, 0xe042c7ecad338bdeull},  // ExtSpectrumNeutral
    {0xb8925f597e29d28dull, 0xb8925f597e29d28dull},  // ExtSpectrumOneZone
    {0x44758c5ac38b54b9ull, 0x44758c5ac38b54b9ull},  // PaletteOneZoneMixed
    {0x274a51e9faeee43aull, 0x274a51e9faeee43aull},  // SpectrumOneZoneRegion
};

}  // namespace

class CentreHslPinned : public PinFixture {};

TEST_F(CentreHslPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kCentreHslHashes, kCentreHslCount);
    const std::vector<u16>& src = centreHslPicture();
    for (size_t k = 0; k < kCentreHslCount; ++k) {
        const CentreHslCase& pc = kCentreHslCases[k];
        Params p = FilterParams();
        pc.setup(&p);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, pc.driver, kCentreHslW, kCentreHslH, src, p, nullptr, &first,
                                    &firstInPlace));
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

// Centre light's rows run sixteen-pixel blocks, then single pixels: widths that end after an
// even or odd number of blocks or pixels of either, with a zone of exponent 1
// beside a moved one, must give the same samples on every path (the baseline being the
// per-pixel powf). The pixels start near the top of the every-value run and go on into the
// patterns and noise, black included.
TEST_F(CentreHslPinned, CentreLightAgreesOnEveryPathAtEveryBlockSplit) {
    const std::vector<u16>& picture = centreHslPicture();
    const int widths[] = {1, 15, 17, 32, 47, 50, 63, 64};
    const CentreHslCase cases[] = {
        {"CentreBright", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 1.0f, 0.5f, 0.0f, 0.5f, 0.5f); }},
        {"CentreOnly", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 0.6f, 0.5f, 0.5f, 0.2f, 0.5f); }},
        {"EdgesOnly", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 0.5f, 0.9f, 1.0f, 0.7f, 0.4f); }},
    };
    constexpr int h = 9;
    for (const int w : widths) {
        const std::vector<u16> src(picture.begin() + 3 * 65344, picture.begin() + 3 * (65344 + (size_t)w * h));
        for (const CentreHslCase& pc : cases) {
            Params p = FilterParams();
            pc.setup(&p);
            std::vector<u16> first, firstInPlace;
            ASSERT_TRUE(PinRunEveryPath(pc.name, pc.driver, w, h, src, p, nullptr, &first, &firstInPlace)) << w;
            EXPECT_EQ(first, firstInPlace) << pc.name << " at width " << w;
        }
    }
}

// Centre light at the ends of its exponent range over every 16-bit value: a zone centre far
// outside the picture puts every pixel at the edges' full strength (exponent 8, where the darkest
// samples' powers fall far below one step; exponent 0, where every power is 1), a strong centre
// runs from exponent 0 up, and sliders beyond 0..1 (a preset's) give negative exponents and
// exponents past 8.
TEST_F(CentreHslPinned, CentreLightAtTheEndsOfItsExponentRange) {
    const CentreHslCase cases[] = {
        {"EdgesDarkEverywhere", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 0.5f, 0.0f, 0.5f, 3.0f, 3.0f); }},
        {"EdgesBrightEverywhere", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 0.5f, 1.0f, 0.5f, -2.0f, 3.0f); }},
        {"CentreFullAndEdgesDark", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 1.0f, 0.0f, 1.0f, 0.6f, 0.4f); }},
        {"SlidersBeyondRange", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 1.6f, -0.7f, 0.5f, 0.5f, 0.5f); }},
        // The zone's centre on a corner of the picture: the ring between the zones runs the whole
        // exponent range above 1 within blocks of sixteen (up to the edges' 8 next to the outer zone,
        // whose blocks read the one-exponent table), and a full centre runs from 0 up, over every
        // 16-bit value; the hashes were taken from the rows that form every power in double.
        {"EdgesDarkFromCorner", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f); }},
        {"BothFullFromCorner", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f); }},
        {"EdgesHalfFromCorner", MP_calcPixelCenterLight, [](Params* p) { centreLight(p, 0.3f, 0.2f, 0.6f, 0.0f, 1.0f); }},
    };
    const uint64_t hashes[][2] = {
        {0x7ccd955196020002ull, 0x7ccd955196020002ull},  // EdgesDarkEverywhere
        {0x8ee2dd4b1ff9f1adull, 0x8ee2dd4b1ff9f1adull},  // EdgesBrightEverywhere
        {0x645a61282d897586ull, 0x645a61282d897586ull},  // CentreFullAndEdgesDark
        {0x230118b19689c9dbull, 0x230118b19689c9dbull},  // SlidersBeyondRange
        {0x414b7c9c250ce1edull, 0x414b7c9c250ce1edull},  // EdgesDarkFromCorner
        {0x25fcff68f8149297ull, 0x25fcff68f8149297ull},  // BothFullFromCorner
        {0x3806b61c3317a496ull, 0x3806b61c3317a496ull},  // EdgesHalfFromCorner
    };
    PinHashTable table(hashes, sizeof cases / sizeof cases[0]);
    const std::vector<u16>& src = centreHslPicture();
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
        Params p = FilterParams();
        cases[k].setup(&p);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(cases[k].name, cases[k].driver, kCentreHslW, kCentreHslH, src, p, nullptr, &first,
                                    &firstInPlace));
        table.Check(k, cases[k].name, first, firstInPlace);
    }
}

// Defined with centre light's rows (engine/filters/light/mp_light.cpp).
bool MP_CentreLightLanes8MatchLibrary();

// The pins above cannot see the AVX2 powf lanes fail: rows whose lanes miss the library's bits
// go pixel by pixel through powf and still give the pinned samples, only slower. The check that
// decides it must pass where the processor has AVX2 with FMA.
TEST(CentreLightLanes, EightLanePowersHaveTheLibrarysBits) {
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) GTEST_SKIP() << "no AVX2 with FMA";
    EXPECT_TRUE(MP_CentreLightLanes8MatchLibrary());
}
