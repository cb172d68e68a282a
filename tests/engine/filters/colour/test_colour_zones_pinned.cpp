// Bleach bypass, highlight protection, the palette and the two spectra pinned bit for bit: each
// case over a set of pictures (every 16-bit value in every channel on a wide one; patterns,
// greys, pure and tied colours, near-black and near-white rows, noise and a smooth gradient on
// narrow ones whose widths end inside, on and just past the vector blocks and the steps of
// several blocks) gives the recorded output hash on 1 thread and on 8, in place and with two
// buffers, at every vector level. The hashes were taken from the rows before they read their
// tables and curves without gathers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "framework/mp_drivers.h"

namespace {

struct ZonesPicture {
    int w, h;
    std::vector<u16> pixels;
};

// Rows of the nine patterns, two rows of noise and a smooth gradient with fine noise (as the
// benchmark's picture) in the rows after them.
std::vector<u16> zonesPatternRows(int w, int h, u32 seed) {
    std::vector<u16> v((size_t)w * h * 3);
    u32 s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* p = &v[((size_t)y * w + x) * 3];
            s = s * 1664525u + 1013904223u;
            if (PinPatternPixel(p, y, x, (u16)(x * 65535 / std::max(1, w - 1)), (u16)(y * 5003 + 17))) continue;
            if (y < 11) {
                p[0] = (u16)(s >> 16), p[1] = (u16)((s >> 8) ^ 0x5A5A), p[2] = (u16)(s >> 5);
                continue;
            }
            const int noise = (int)(s >> 24) - 128;
            p[0] = (u16)std::clamp(x * 50000 / w + 8000 + noise * 8, 0, 65535);
            p[1] = (u16)std::clamp(y * 3000 + 6000 + noise * 8, 0, 65535);
            p[2] = (u16)std::clamp(30000 + noise * 16, 0, 65535);
        }
    return v;
}

const std::vector<ZonesPicture>& zonesPictures() {
    static std::vector<ZonesPicture> pictures;
    if (!pictures.empty()) return pictures;
    // Every 16-bit value in every channel, then patterns and noise.
    ZonesPicture every{263, 251, {}};
    every.pixels = zonesPatternRows(every.w, every.h, 777);
    PinEveryValuePixels(every.pixels);
    pictures.push_back(every);
    // Widths: one pixel, below, on and past one block of 8 and of 16, around steps of 32 and 64,
    // odd ones and a 601-wide row.
    u32 seed = 1;
    for (int w : {1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 47, 63, 65, 95, 601})
        pictures.push_back({w, 13, zonesPatternRows(w, 13, seed++ * 2654435761u)});
    return pictures;
}

struct ZonesCase {
    const char* name;
    FilterDriver driver;
    void (*setup)(Params*);
};

// Bleach bypass: strength, desaturation; the masking curve in slot 2 (diagonal, or flat at
// `flat`), combo slot 3.
void bleach(Params* p, float strength, float desat, bool diagonal, float flat = 1.0f) {
    p->p[0][0] = strength, p->p[1][0] = desat;
    if (diagonal) DiagonalCurve(p, 2);
    else FlatCurve(p, 2, flat);
    p->p[3][1] = 100.0f;
}

// Highlight protection: iterations, strength, curve; combo slot 3.
void protect(Params* p, float iterations, float strength, float curve) {
    p->p[0][0] = iterations, p->p[1][0] = strength, p->p[2][0] = curve;
    p->p[3][1] = 100.0f;
}

// The eight zone sliders, odd ones at a, even ones at b; combo slot 8.
void zones(Params* p, float a, float b) {
    for (int k = 0; k < 8; ++k) p->p[k][0] = (k & 1) ? a : b;
    p->p[8][1] = 100.0f;
}

// Zone k at v, the other seven at 0.5 (no change).
void oneZone(Params* p, int k, float v) {
    zones(p, 0.5f, 0.5f);
    p->p[k][0] = v;
}

// Each zone its own value.
void everyZone(Params* p) {
    const float v[8] = {0.1f, 0.9f, 0.3f, 0.7f, 0.2f, 0.8f, 0.45f, 1.0f};
    for (int k = 0; k < 8; ++k) p->p[k][0] = v[k];
    p->p[8][1] = 100.0f;
}

const ZonesCase kZonesCases[] = {
    // The benchmark's settings.
    {"BleachBench", MP_calcPixelBleachBypass, [](Params* p) { bleach(p, 0.25f, 0.5f, true); }},
    // The RAW chain's at the middle of its slider (flat curve).
    {"BleachRaw", MP_calcPixelBleachBypass, [](Params* p) { bleach(p, 0.325f, 0.45f, false); }},
    {"BleachFull", MP_calcPixelBleachBypass, [](Params* p) { bleach(p, 1.0f, 1.0f, false); }},
    {"BleachNone", MP_calcPixelBleachBypass, [](Params* p) { bleach(p, 0.0f, 0.0f, true); }},
    {"BleachHalfCurve", MP_calcPixelBleachBypass, [](Params* p) { bleach(p, 0.6f, 0.3f, false, 0.5f); }},
    {"BleachZeroCurve", MP_calcPixelBleachBypass, [](Params* p) { bleach(p, 0.5f, 0.5f, false, 0.0f); }},
    {"BleachMixed", MP_calcPixelBleachBypass, [](Params* p) { bleach(p, 0.4f, 0.6f, true), p->p[3][1] = 60.0f; }},
    // Sliders beyond 0..1 (a preset's): an exponent below 1 and a desaturation past full.
    {"BleachPreset", MP_calcPixelBleachBypass, [](Params* p) { bleach(p, -0.4f, 1.3f, true); }},
    {"ProtectBench", MP_calcPixelHighlightProtect, [](Params* p) { protect(p, 0.0f, 0.5f, 0.5f); }},
    {"ProtectStrong", MP_calcPixelHighlightProtect, [](Params* p) { protect(p, 0.0f, 1.0f, 1.0f); }},
    {"ProtectWeak", MP_calcPixelHighlightProtect, [](Params* p) { protect(p, 0.0f, 0.0f, 0.0f); }},
    {"ProtectIterations", MP_calcPixelHighlightProtect, [](Params* p) { protect(p, 0.5f, 0.9f, 0.4f); }},
    {"ProtectTen", MP_calcPixelHighlightProtect, [](Params* p) { protect(p, 1.0f, 0.7f, 0.8f); }},
    {"ProtectPreset", MP_calcPixelHighlightProtect, [](Params* p) { protect(p, 0.2f, 1.6f, 1.4f); }},
    {"ProtectMixed", MP_calcPixelHighlightProtect,
     [](Params* p) { protect(p, 0.0f, 0.6f, 0.3f), p->p[3][1] = 50.0f; }},
    // A strength that is not a number: every pixel that changes gets NaN, stored as 0.
    {"ProtectNaNStrength", MP_calcPixelHighlightProtect, [](Params* p) { protect(p, 0.0f, NAN, 0.5f); }},
    // The benchmark's zone settings: zone 1 at 0.8, the others at the middle.
    {"PaletteBench", MP_calcPixelColorPalette, [](Params* p) { oneZone(p, 1, 0.8f); }},
    {"PaletteEvery", MP_calcPixelColorPalette, everyZone},
    {"PaletteTwo", MP_calcPixelColorPalette, [](Params* p) { oneZone(p, 0, 0.0f), p->p[5][0] = 1.0f; }},
    {"PaletteNeutral", MP_calcPixelColorPalette, [](Params* p) { zones(p, 0.5f, 0.5f); }},
    {"SpectrumBench", MP_calcPixelColorSpectrum, [](Params* p) { oneZone(p, 1, 0.8f); }},
    {"SpectrumEvery", MP_calcPixelColorSpectrum, everyZone},
    {"SpectrumTwo", MP_calcPixelColorSpectrum, [](Params* p) { oneZone(p, 6, 1.0f), p->p[3][0] = 0.0f; }},
    {"SpectrumNeutral", MP_calcPixelColorSpectrum, [](Params* p) { zones(p, 0.5f, 0.5f); }},
    {"ExtSpectrumBench", MP_calcPixelExtendedColorSpectrum, [](Params* p) { oneZone(p, 1, 0.8f); }},
    {"ExtSpectrumEvery", MP_calcPixelExtendedColorSpectrum, everyZone},
    {"ExtSpectrumLow", MP_calcPixelExtendedColorSpectrum, [](Params* p) { zones(p, 0.0f, 0.1f); }},
    {"ExtSpectrumMixed", MP_calcPixelExtendedColorSpectrum,
     [](Params* p) { oneZone(p, 4, 0.9f), p->p[8][1] = 70.0f; }},
    // Palette controls past 2^64 in magnitude (a saturation may then be NaN or infinite): the
    // rows take the sector channels by the selects instead of the sector's V, p, q or t.
    {"PaletteHugeControl", MP_calcPixelColorPalette,
     [](Params* p) { oneZone(p, 2, 1e20f), p->p[5][0] = -1e21f, p->p[0][0] = 0.9f; }},
    // Spectrum controls past the float range and huge: infinite closeness (NaN saturation and
    // lightness where it meets a zero), stored as 0.
    {"SpectrumHugeControl", MP_calcPixelColorSpectrum,
     [](Params* p) { oneZone(p, 1, 3e38f), p->p[4][0] = -1e30f, p->p[6][0] = 1e25f; }},
    {"ExtSpectrumHugeControl", MP_calcPixelExtendedColorSpectrum,
     [](Params* p) { oneZone(p, 3, -3e38f), p->p[7][0] = 2e30f; }},
};
constexpr size_t kZonesCount = sizeof(kZonesCases) / sizeof(kZonesCases[0]);

// Recorded hashes (two buffers, in place: every picture's samples one after the other), in
// table order.
const uint64_t kZonesHashes[][2] = {
    {0x514212469733d860ull, 0x514212469733d860ull},  // BleachBench
    {0xaba80bd96c356a77ull, 0xaba80bd96c356a77ull},  // BleachRaw
    {0x30c397f835505bf2ull, 0x30c397f835505bf2ull},  // BleachFull
    {0xb80fad0aabba1e0full, 0xb80fad0aabba1e0full},  // BleachNone
    {0xe424bf6fda69aa7eull, 0xe424bf6fda69aa7eull},  // BleachHalfCurve
    {0xa0eead6c2efc7358ull, 0xa0eead6c2efc7358ull},  // BleachZeroCurve
    {0x1d31a77104d8ffe1ull, 0x1d31a77104d8ffe1ull},  // BleachMixed
    {0x255f4107cc448b13ull, 0x255f4107cc448b13ull},  // BleachPreset
    {0x557fbc465eb5d772ull, 0x557fbc465eb5d772ull},  // ProtectBench
    {0x1bcdf1161f991717ull, 0x1bcdf1161f991717ull},  // ProtectStrong
    {0xb893f2ec5c3efae9ull, 0xb893f2ec5c3efae9ull},  // ProtectWeak
    {0xf9f936f70b9e6a80ull, 0xea2d27be2ea62827ull},  // ProtectIterations
    {0x936de625a86d3429ull, 0xe733092888d01e7bull},  // ProtectTen
    {0xa220f0196af445b1ull, 0xc9e839bd7d1d52eaull},  // ProtectPreset
    {0x65fb5a836bfe9f0bull, 0x65fb5a836bfe9f0bull},  // ProtectMixed
    {0x7fe35f21279ac371ull, 0x7fe35f21279ac371ull},  // ProtectNaNStrength
    {0xb35ed0b033a5fc73ull, 0xb35ed0b033a5fc73ull},  // PaletteBench
    {0x878ca6afe62450e9ull, 0x878ca6afe62450e9ull},  // PaletteEvery
    {0xcad67f4bbe9eb913ull, 0xcad67f4bbe9eb913ull},  // PaletteTwo
    {0x074936ce1a715fc2ull, 0x074936ce1a715fc2ull},  // PaletteNeutral
    {0xaf7a49e9eb2452c8ull, 0xaf7a49e9eb2452c8ull},  // SpectrumBench
    {0xda9136ae88197d74ull, 0xda9136ae88197d74ull},  // SpectrumEvery
    {0x7b025bf5479fee13ull, 0x7b025bf5479fee13ull},  // SpectrumTwo
    {0xf92e3470e2913e16ull, 0xf92e3470e2913e16ull},  // SpectrumNeutral
    {0x9cee5392efba4086ull, 0x9cee5392efba4086ull},  // ExtSpectrumBench
    {0xd6f13ffd84572f40ull, 0xd6f13ffd84572f40ull},  // ExtSpectrumEvery
    {0xd9520105ede3fb3dull, 0xd9520105ede3fb3dull},  // ExtSpectrumLow
    {0x9ec2d590a733e0f8ull, 0x9ec2d590a733e0f8ull},  // ExtSpectrumMixed
    {0x556079f26e4328adull, 0x556079f26e4328adull},  // PaletteHugeControl
    {0x99d7f0e9f80f4501ull, 0x99d7f0e9f80f4501ull},  // SpectrumHugeControl
    {0xa8fc212b95647c1bull, 0xa8fc212b95647c1bull},  // ExtSpectrumHugeControl
};

}  // namespace

class ColourZonesPinned : public PinFixture {};

TEST_F(ColourZonesPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kZonesHashes, kZonesCount);
    for (size_t k = 0; k < kZonesCount; ++k) {
        const ZonesCase& zc = kZonesCases[k];
        Params p = FilterParams();
        zc.setup(&p);
        std::vector<u16> all, allInPlace;
        for (const ZonesPicture& pic : zonesPictures()) {
            std::vector<u16> first, firstInPlace;
            ASSERT_TRUE(PinRunEveryPath(zc.name, zc.driver, pic.w, pic.h, pic.pixels, p, nullptr, &first,
                                        &firstInPlace))
                << pic.w;
            all.insert(all.end(), first.begin(), first.end());
            allInPlace.insert(allInPlace.end(), firstInPlace.begin(), firstInPlace.end());
        }
        hashes.Check(k, zc.name, all, allInPlace);
    }
}

// The bleach bypass and the highlight protection keep their tables between runs with the same
// settings and share MP_LevelTable with other drivers: a run with kept settings after another
// driver filled that table must give the samples of its first run, on rows too short for the
// vector blocks (read from the table pixel by pixel), on wide rows and under a partial mix.
TEST_F(ColourZonesPinned, KeptTablesGiveTheFirstRunsSamplesAfterOtherDrivers) {
    const struct {
        const char* name;
        FilterDriver driver;
        void (*setup)(Params*);
    } runs[] = {
        {"BleachBench", MP_calcPixelBleachBypass, [](Params* p) { bleach(p, 0.25f, 0.5f, true); }},
        {"ProtectBench", MP_calcPixelHighlightProtect, [](Params* p) { protect(p, 0.0f, 0.5f, 0.5f); }},
        {"BleachMixed", MP_calcPixelBleachBypass, [](Params* p) { bleach(p, 0.4f, 0.6f, true), p->p[3][1] = 60.0f; }},
        {"ProtectMixed", MP_calcPixelHighlightProtect,
         [](Params* p) { protect(p, 0.0f, 0.6f, 0.3f), p->p[3][1] = 50.0f; }},
        {"Sepia", MP_calcPixelSepia, [](Params* p) { RampCurve(p, 0), p->p[1][2] = 0.9f, p->p[2][1] = 100.0f; }},
    };
    constexpr size_t n = sizeof runs / sizeof runs[0];
    for (int w : {7, 67}) {
        const std::vector<u16> src = zonesPatternRows(w, 13, 4242);
        std::vector<std::vector<u16>> first(n);
        // Each run after every other one, twice over: every run but the first of each finds its
        // settings kept and the shared table filled by the run before it.
        const char* before = "nothing";
        for (int pass = 0; pass < 2; ++pass)
            for (size_t a = 0; a < n; ++a)
                for (size_t b = 0; b < n; ++b)
                    for (size_t k : {b, a}) {
                        Params p = FilterParams();
                        runs[k].setup(&p);
                        const std::vector<u16> out = RunDriver(runs[k].driver, w, 13, src, p);
                        if (first[k].empty()) first[k] = out;
                        EXPECT_EQ(out, first[k]) << runs[k].name << " after " << before << " at width " << w;
                        before = runs[k].name;
                    }
    }
}
