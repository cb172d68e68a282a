// Bit-for-bit pins of the colour and tone point filters and the exposure kernels: every kernel
// over a table of settings (fast path, mixing path, regions) on an image that holds every
// 16-bit value in every channel plus greys, pure and tied colours and noise. The hashes were
// taken from the straightforward per-pixel implementations; a faster one must give the same
// samples, on 1 thread and on 8, in the baseline build of the row loops and (where the
// processor has it) the AVX2 build.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/mp_simd_level.h"
#include "../filter_test_util.h"
#include "../pin_test_util.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"
#include "framework/mp_frame.h"
#include "filters/smooth/mp_smooth.h"
#include "test_threads.h"
#include "test_simd_levels.h"

namespace {

// The first 256 rows give 256 * 256 = 65536 pixels, one for each 16-bit value. The other 44 rows
// are four rounds of the 11 row kinds picked by (y - 256) % 11. A change to either size changes
// the pinned hashes.
constexpr int kPinW = 256, kPinH = 300;

// Rows 0..255: pixel i holds i in red and two permutations of i in green and blue. Rows
// 256..299: greys, pure colours, pairs of equal channels, near-black and near-white, noise.
const std::vector<u16>& PinImage() {
    // The image is built on the first call and handed out by reference afterwards, so it must not
    // be written to: later cases and the mirrored original read the same buffer.
    static std::vector<u16> v;
    if (!v.empty()) return v;
    v.resize((size_t)kPinW * kPinH * 3);
    PinEveryValuePixels(v);
    const std::vector<u16> noise = NoiseImage<u16>((size_t)kPinW * 44 * 3, 77);
    u32 s = 99;
    for (int y = 256; y < kPinH; ++y)
        for (int x = 0; x < kPinW; ++x) {
            u16* p = &v[((size_t)y * kPinW + x) * 3];
            // x * 257 spreads 0..255 over the whole range, with 255 * 257 = 65535 exactly. The row
            // value b grows from 3 in row 256 to 43 * 1489 + 3 = 64030 in the last row, so neither
            // cast cuts anything off.
            const u16 a = (u16)(x * 257), b = (u16)((y - 256) * 1489 + 3);
            // The generator steps for every pixel, also for those the pattern takes, so the noise
            // at a position does not depend on which row kinds the pattern handles. The u32
            // product wraps, which is well defined, and the upper 16 bits are used.
            s = s * 1664525u + 1013904223u;
            const u16 n = (u16)(s >> 16);
            // A true result means that the pixel is done. Otherwise row kind 9 gets the linked
            // noise below and the remaining kinds take theirs from the noise image.
            if (PinPatternPixel(p, (y - 256) % 11, x, a, b)) continue;
            if ((y - 256) % 11 == 9) {
                // The three channels hang together here: green is red with a fixed set of bits
                // flipped and blue is half of red, so blue is never above red.
                p[0] = n, p[1] = (u16)(n ^ 0x5A5A), p[2] = (u16)(n >> 1);
            } else {
                // The noise image has just the 44 lower rows, hence the row index y - 256.
                const u16* q = &noise[((size_t)(y - 256) * kPinW + x) * 3];
                p[0] = q[0], p[1] = q[1], p[2] = q[2];
            }
        }
    return v;
}

// A second image for the original blend: the first one mirrored.
std::vector<u16> PinOriginal() {
    const std::vector<u16>& a = PinImage();
    std::vector<u16> o(a.size());
    const size_t n = a.size() / 3;
    for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k) o[3 * i + k] = a[3 * (n - 1 - i) + (2 - k)];
    return o;
}

// Starts from the default parameters and sets a combination slot: entry 0 to 0 and entry 1 to the
// opacity in percent. The slot differs per filter, as it follows that filter's own settings.
Params PinCombo(int slot, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[slot][0] = 0.0f;
    p.p[slot][1] = opacity;
    return p;
}

// A rising masking curve in `slot`.
void PinRamp(Params* p, int slot) {
    const float y[6] = {0.1f, 0.35f, 0.5f, 0.8f, 0.9f, 1.0f};
    for (int k = 0; k < 6; ++k) {
        p->p[slot][2 * k] = 0.2f * (float)k;
        p->p[slot][2 * k + 1] = y[k];
    }
}

// One run of one kernel. The name is also the key into kPinned, so it has to match the table text
// exactly, down to spaces and decimals.
struct PinCase {
    std::string name;
    FilterDriver driver;
    Params p;
};

// Hashes of the outputs, by case name.
const std::map<std::string, uint64_t> kPinned = {
    {"normalise grid 1100", 0xa7f76c297c7a992full},
    {"normalise rgb grid 1100", 0x0c912c07580ad69eull},
    {"normalise grid 1600", 0xdfac06ca59d8df6cull},
    {"normalise rgb grid 1600", 0x8708fbfa1958b78dull},
    {"colour filter 50 %", 0x5962443f8e9810d5ull},
    {"colour filter green-cyan", 0x2a70e89f2d985484ull},
    {"colour filter magenta grey", 0x6391244f9f23dffdull},
    {"colour filter red", 0x5f442fce2d3a7e44ull},
    {"colour filter strong", 0xa2ba42876562c2eaull},
    {"colour filter strong near 1", 0xcfbc0829918356dfull},
    {"colour mix 70 %", 0x2a5532a9c73990edull},
    {"colour mix negative colour", 0x3aac23183f6456dfull},
    {"colour mix neutral", 0xbf9b40d8d89e4b8aull},
    {"colour mix region", 0xe6c6ee6b9e2fe16cull},
    {"colour mix", 0xe30c4b5018f33761ull},
    {"grey ink 0.1", 0x8d675c0b0b0967a3ull},
    {"grey ink 0.6 ramp", 0x0a697c6b04a497dbull},
    {"grey ink 70 %", 0x864ad9e8d61c20cfull},
    {"greyscale 80 %", 0x6d2dfc52da37db6eull},
    {"greyscale defaults", 0x18c2d1c784930edbull},
    {"greyscale weights", 0x9fba4c8269ffc9b2ull},
    {"light/shadow 0.2/0.9", 0xb81a36f9534d22e8ull},
    {"light/shadow 0.5/0.5", 0x60d01f5447fcc95cull},
    {"light/shadow 1/0", 0xe2ee59e59d044429ull},
    {"light/shadow 70 %", 0xfe6877767e3782eeull},
    {"normalise 0.2/0.8", 0x89c6d02ae9bba232ull},
    {"normalise 0.5/0.5", 0x17e2439f224fad4aull},
    {"normalise 70 %", 0xcee40e18e5b398b8ull},
    {"normalise rgb 0.5", 0xd0a1c3e919be31eaull},
    {"normalise rgb mixed", 0x516ae2381b424326ull},
    {"original blend 0", 0x600ad8509fb8fb68ull},
    {"original blend 0.2 ramp", 0xbef4b09dc195f62bull},
    {"original blend 0.7", 0xc057e828b2866cfcull},
    {"original blend 0.7 mask 0.999", 0x0f337759d2e77038ull},
    {"original blend 70 %", 0x7a632b53a4f2c45aull},
    {"pastel 0.000000", 0xf067efbd4f683becull},
    {"pastel 0.400000", 0x3d4b05bbe8f8cc2cull},
    {"pastel 1.000000", 0x4965ea69ce8bd023ull},
    {"re-expose 0.300000/0.700000", 0x1a00a4b0e10ba2a4ull},
    {"re-expose 0.500000/1.000000", 0x352099b536f99c01ull},
    {"re-expose 0.900000/0.200000", 0xbba4b787b6ab7a7full},
    {"synthetic 0.000000", 0xdf6a47ce30a0cce7ull},
    {"synthetic 0.300000", 0xdf3f53265f5c4a7cull},
    {"synthetic 0.500000", 0x3d0576aa98f034c8ull},
    {"synthetic 0.700000", 0x89791dfc69472425ull},
    {"synthetic 1.000000", 0x5b58ab3f055a20c6ull},
    {"synthetic 1.200000", 0xf60197d6c7d28905ull},
    {"temperature 0.2 ramp", 0x983ba123457e6836ull},
    {"temperature 0.6", 0xa72b0c091dc3a91eull},
    {"temperature 0.9 60 %", 0xf2518bbcac6b545dull},
    {"weighed rgb 0.05", 0x3d0576aa98f034c8ull},
    {"weighed rgb 0.3", 0x934bc885637af99bull},
    {"weighed rgb 50 %", 0xf5e692b5243952e9ull},
    {"weighed rgb mixed", 0xff1703b414bd1ea6ull},
    {"exposure value defaults", 0x3d0576aa98f034c8ull},
    {"exposure value just above 0 EV", 0xb1b70a7658765d06ull},
    {"exposure value just below 0 EV", 0x552e46a019b48e2cull},
    {"exposure value 0.8/0.6", 0x2312e356ad4cdadaull},
    {"exposure value 1/1", 0xce656f02f01fdc25ull},
    {"exposure value 0.2/0.5", 0x9072f4a63862b8a0ull},
    {"exposure value 0.45/0.4", 0x169c13d10e8df7deull},
    {"exposure value 0.3/0.2 70 %", 0x3a4c75f1d2fc1ea8ull},
    {"exposure value 0.7 region", 0x5ade6f39e42a3b63ull},
    {"chroma balance 0.5/0.49", 0xb048b232d0acb031ull},
    {"chroma balance 1/1", 0x8c06c05c33bd07e3ull},
    {"chroma balance 0.2/0 ramp", 0xc4872977cb706113ull},
    {"chroma balance 70 %", 0x6478f08baf74a7caull},
};

// An unknown name gives 0 instead of adding an entry. A case without a pinned hash therefore fails
// its comparison and prints the row to put into the table.
uint64_t PinnedHash(const std::string& name) {
    const auto it = kPinned.find(name);
    return it == kPinned.end() ? 0 : it->second;
}

// Gives the original blend the same calling shape as the other kernels. The driver reads the
// current image from its destination and overwrites it there, so cur is copied into out first and
// the mirrored image is passed as the source.
int RunOriginalBlendOn(int w, int h, u16* cur, u16* out, const Params& p) {
    // The current image is the destination; keep the caller's destination as the current image.
    static const std::vector<u16> original = PinOriginal();
    // The driver takes a pointer to writable samples, so each call works on its own copy and the
    // shared original stays the same for later cases.
    std::vector<u16> o = original;
    std::copy(cur, cur + (size_t)w * h * 3, out);
    Params q = p;
    return MP_calcPixelOriginalBlend(w, h, o.data(), out, 6, 6, &q);
}

// Builds the case list for the kernels that read one image; the test adds the original blend cases
// itself. Within a block the same Params object is changed step by step, so a case keeps every
// earlier setting that is not set again. Moving or removing a case can change the settings of
// those after it.
std::vector<PinCase> PinCases() {
    std::vector<PinCase> cs;
    // The parameters are copied into the list, so later changes to p leave the cases already added
    // alone.
    auto add = [&](const std::string& n, FilterDriver d, const Params& p) { cs.push_back({n, d, p}); };
    for (float v : {0.0f, 0.3f, 0.5f, 0.7f, 1.0f, 1.2f}) {
        Params p = FilterParams();
        p.p[0][0] = v;
        // std::to_string writes six decimals, so 0.3f becomes "synthetic 0.300000" in the table.
        // The last strength, 1.2, lies beyond 1 on purpose of coverage above that value.
        add("synthetic " + std::to_string(v), MP_calcPixelSyntheticExposePicture, p);
    }
    for (auto [o, n] : {std::pair{0.5f, 1.0f}, {0.3f, 0.7f}, {0.9f, 0.2f}}) {
        Params p = FilterParams();
        p.p[0][0] = o, p.p[1][0] = n;
        add("re-expose " + std::to_string(o) + "/" + std::to_string(n), MP_calcPixelReExposePicture, p);
    }
    {
        Params p = PinCombo(2);
        p.p[0][0] = 0.5f, p.p[1][2] = 0.9f, p.p[1][3] = 0.7f, p.p[1][4] = 0.3f;
        add("colour mix", MP_calcPixelColorMix, p);
        p.p[0][0] = 1.0f, p.p[1][2] = p.p[1][3] = p.p[1][4] = 0.0f;
        add("colour mix neutral", MP_calcPixelColorMix, p);
        p.p[0][0] = 0.3f, p.p[1][2] = 0.1f, p.p[1][3] = 0.2f, p.p[1][4] = 1.0f, p.p[2][1] = 70.0f;
        add("colour mix 70 %", MP_calcPixelColorMix, p);
        // Full opacity is set again before the region is added, so this case differs from the 70 %
        // one in both points and does not mix the two effects.
        p.p[2][1] = 100.0f;
        CentreRegion(&p, 3);
        add("colour mix region", MP_calcPixelColorMix, p);
        // A negative colour weight: mixes below 0 and above 1 on both sides of the clamp.
        Params q = PinCombo(2);
        q.p[0][0] = 0.8f, q.p[1][2] = -0.6f, q.p[1][3] = 0.9f, q.p[1][4] = 1.0f;
        add("colour mix negative colour", MP_calcPixelColorMix, q);
    }
    {
        Params p = PinCombo(2);
        p.p[0][0] = 0.6f;
        FlatCurve(&p, 1, 1.0f);
        add("temperature 0.6", MP_calcPixelColorTemperature, p);
        p.p[0][0] = 0.2f;
        PinRamp(&p, 1);
        add("temperature 0.2 ramp", MP_calcPixelColorTemperature, p);
        // The rising curve from the case before is still in slot 1, so this run combines the ramp
        // with the 60 % mix.
        p.p[0][0] = 0.9f, p.p[2][1] = 60.0f;
        add("temperature 0.9 60 %", MP_calcPixelColorTemperature, p);
    }
    {
        Params p = PinCombo(3);
        p.p[0][0] = 0.0f, p.p[1][0] = 0.3f, p.p[2][0] = 0.0f;
        add("colour filter red", MP_calcPixelColorFilter, p);
        p.p[0][0] = 0.4f, p.p[1][0] = 0.8f, p.p[2][0] = 0.5f;
        add("colour filter green-cyan", MP_calcPixelColorFilter, p);
        p.p[0][0] = 0.9f, p.p[1][0] = 1.0f, p.p[2][0] = 1.0f;
        add("colour filter magenta grey", MP_calcPixelColorFilter, p);
        // Same filter settings as the case before, 0.9, 1 and 1, now with the mix at half opacity.
        p.p[3][1] = 50.0f;
        add("colour filter 50 %", MP_calcPixelColorFilter, p);
        // Full strength (negative filter weights, samples past both clamps) at an intensity of
        // exactly 1 and just below it.
        Params q = PinCombo(3);
        q.p[0][0] = 0.1f, q.p[1][0] = 1.0f, q.p[2][0] = 0.0f;
        add("colour filter strong", MP_calcPixelColorFilter, q);
        q.p[2][0] = 0.0001f;
        add("colour filter strong near 1", MP_calcPixelColorFilter, q);
    }
    {
        // The six weights take slots 0 to 5, which puts the combination into slot 6.
        Params p = PinCombo(6);
        for (int k = 0; k < 6; ++k) p.p[k][0] = 0.5f;
        add("greyscale defaults", MP_calcPixelGreyscale, p);
        const float w[6] = {1.0f, 0.2f, 0.7f, 0.0f, 0.4f, 0.9f};
        for (int k = 0; k < 6; ++k) p.p[k][0] = w[k];
        add("greyscale weights", MP_calcPixelGreyscale, p);
        p.p[6][1] = 80.0f;
        add("greyscale 80 %", MP_calcPixelGreyscale, p);
    }
    {
        Params p = PinCombo(2);
        p.p[0][0] = 0.1f;
        FlatCurve(&p, 1, 1.0f);
        add("grey ink 0.1", MP_calcPixelColorTint, p);
        p.p[0][0] = 0.6f;
        PinRamp(&p, 1);
        add("grey ink 0.6 ramp", MP_calcPixelColorTint, p);
        // Still 0.6 with the ramp; only the opacity changes.
        p.p[2][1] = 70.0f;
        add("grey ink 70 %", MP_calcPixelColorTint, p);
    }
    {
        Params p = PinCombo(2);
        p.p[0][0] = p.p[1][0] = 0.5f;
        add("light/shadow 0.5/0.5", MP_calcPixelColorLightShadow, p);
        p.p[0][0] = 1.0f, p.p[1][0] = 0.0f;
        add("light/shadow 1/0", MP_calcPixelColorLightShadow, p);
        p.p[0][0] = 0.2f, p.p[1][0] = 0.9f;
        add("light/shadow 0.2/0.9", MP_calcPixelColorLightShadow, p);
        p.p[2][1] = 70.0f;
        add("light/shadow 70 %", MP_calcPixelColorLightShadow, p);
    }
    {
        Params p = PinCombo(2);
        p.p[0][0] = p.p[1][0] = 0.5f;
        add("normalise 0.5/0.5", MP_calcPixelBalanceShadowLight, p);
        p.p[0][0] = 0.2f, p.p[1][0] = 0.8f;
        add("normalise 0.2/0.8", MP_calcPixelBalanceShadowLight, p);
        p.p[2][1] = 70.0f;
        add("normalise 70 %", MP_calcPixelBalanceShadowLight, p);
        // The per-channel kernel has six levels in slots 0 to 5 instead of two, and so its
        // combination is in slot 6.
        Params r = PinCombo(6);
        for (int k = 0; k < 6; ++k) r.p[k][0] = 0.5f;
        add("normalise rgb 0.5", MP_calcPixelBalanceRGBShadowLight, r);
        const float w[6] = {0.1f, 0.9f, 0.5f, 0.2f, 1.0f, 0.0f};
        for (int k = 0; k < 6; ++k) r.p[k][0] = w[k];
        add("normalise rgb mixed", MP_calcPixelBalanceRGBShadowLight, r);
    }
    {
        Params p = PinCombo(3);
        // The pinned hash of this case is also that of "synthetic 0.500000" and "exposure value
        // defaults": three different kernels have to give the same samples here.
        p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.05f;
        add("weighed rgb 0.05", MP_calcPixelWeighedRGB, p);
        p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.3f;
        add("weighed rgb 0.3", MP_calcPixelWeighedRGB, p);
        p.p[0][0] = 1.0f, p.p[1][0] = 0.3f, p.p[2][0] = 0.6f;
        add("weighed rgb mixed", MP_calcPixelWeighedRGB, p);
        p.p[3][1] = 50.0f;
        add("weighed rgb 50 %", MP_calcPixelWeighedRGB, p);
    }
    {
        // Exposure value: the identity curve, brightening, darkening (range stretch) and mixes.
        Params p = PinCombo(2);
        p.p[0][0] = p.p[1][0] = 0.5f;
        add("exposure value defaults", MP_calcPixelExposureValue, p);
        // A step off 0 EV: gamma still 1 (linear curve), the gain above 1; below 0 EV with the
        // range stretch.
        p.p[0][0] = 0.50001f;
        add("exposure value just above 0 EV", MP_calcPixelExposureValue, p);
        p.p[0][0] = 0.49999f;
        add("exposure value just below 0 EV", MP_calcPixelExposureValue, p);
        p.p[0][0] = 0.8f, p.p[1][0] = 0.6f;
        add("exposure value 0.8/0.6", MP_calcPixelExposureValue, p);
        p.p[0][0] = 1.0f, p.p[1][0] = 1.0f;
        add("exposure value 1/1", MP_calcPixelExposureValue, p);
        p.p[0][0] = 0.2f, p.p[1][0] = 0.5f;
        add("exposure value 0.2/0.5", MP_calcPixelExposureValue, p);
        p.p[0][0] = 0.45f, p.p[1][0] = 0.4f;
        add("exposure value 0.45/0.4", MP_calcPixelExposureValue, p);
        p.p[0][0] = 0.3f, p.p[1][0] = 0.2f, p.p[2][1] = 70.0f;
        add("exposure value 0.3/0.2 70 %", MP_calcPixelExposureValue, p);
        // The opacity goes back to 100 so that only the region limits the result. Slot 1 still
        // holds 0.2 from the case before.
        p.p[0][0] = 0.7f, p.p[2][1] = 100.0f;
        CentreRegion(&p, 3);
        add("exposure value 0.7 region", MP_calcPixelExposureValue, p);
    }
    {
        // Chroma balance: one and twenty iterations, a masking ramp and a mix.
        Params p = PinCombo(3);
        p.p[0][0] = 0.5f, p.p[1][0] = 0.49f;
        FlatCurve(&p, 2, 1.0f);
        add("chroma balance 0.5/0.49", MP_calcPixelBalanceChroma, p);
        p.p[0][0] = 1.0f, p.p[1][0] = 1.0f;
        add("chroma balance 1/1", MP_calcPixelBalanceChroma, p);
        p.p[0][0] = 0.2f, p.p[1][0] = 0.0f;
        PinRamp(&p, 2);
        add("chroma balance 0.2/0 ramp", MP_calcPixelBalanceChroma, p);
        // The ramp in slot 2 stays in force, so this case covers the mask and the 70 % mix
        // together.
        p.p[0][0] = 0.7f, p.p[1][0] = 0.3f, p.p[3][1] = 70.0f;
        add("chroma balance 70 %", MP_calcPixelBalanceChroma, p);
    }
    return cs;
}

// Runs one case on the shared image and returns its output. The driver gets copies of the samples
// and parameters because it takes writable pointers to both. A failed return code is reported but
// does not stop the run, so the caller still gets a full-sized buffer to compare.
std::vector<u16> RunPinCase(const PinCase& c) {
    const std::vector<u16>& src = PinImage();
    // The fill value 7 makes samples that a kernel leaves unwritten show up as a difference from
    // the pinned hash.
    std::vector<u16> out(src.size(), 7);
    int rc;
    if (c.driver == MP_calcPixelOriginalBlend) {
        // The const_cast is harmless to the shared image because RunOriginalBlendOn only copies
        // from cur.
        rc = RunOriginalBlendOn(kPinW, kPinH, const_cast<u16*>(src.data()), out.data(), c.p);
    } else {
        std::vector<u16> in = src;
        Params q = c.p;
        rc = c.driver(kPinW, kPinH, in.data(), out.data(), 6, 6, &q);
    }
    EXPECT_EQ(rc, MP_SUCCESS) << c.name;
    return out;
}

class PointPin : public ::testing::Test {
protected:
    // The SIMD limit and the thread count are global. A failed ASSERT can leave a test while the
    // limit is still Scalar, so both are put back here for whichever test comes next.
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        StartEngine(8);
    }
};

}  // namespace

// For each case the run on 8 threads with the widest row loops is the reference. The runs on 1
// thread, with the lower SIMD levels and in place must equal it sample for sample, and its hash
// must equal the pinned one. A mismatch between two runs thus points at threading, a vector build
// or buffer use, while a lone hash mismatch means that the runs agree on different samples.
TEST_F(PointPin, KernelsGiveThePinnedSamplesOnOneAndEightThreads) {
    std::vector<PinCase> cases = PinCases();
    {
        Params p = PinCombo(2);
        p.p[0][0] = 0.7f;
        FlatCurve(&p, 1, 1.0f);
        cases.push_back({"original blend 0.7", MP_calcPixelOriginalBlend, p});
        p.p[0][0] = 0.2f;
        PinRamp(&p, 1);
        cases.push_back({"original blend 0.2 ramp", MP_calcPixelOriginalBlend, p});
        // Keeps strength 0.2 and the ramp, so the mask and the final mix act together.
        p.p[2][1] = 70.0f;
        cases.push_back({"original blend 70 %", MP_calcPixelOriginalBlend, p});
        // Strength 0 (the blend 2d - o, past both clamps) with the mask 1 everywhere, and a mask
        // flat just below 1.
        Params q = PinCombo(2);
        // With 2d - o, d = 60000 and o = 10000 give 110000, which is clamped to 65535, and the two
        // swapped give -40000, which is clamped to 0.
        q.p[0][0] = 0.0f;
        FlatCurve(&q, 1, 1.0f);
        cases.push_back({"original blend 0", MP_calcPixelOriginalBlend, q});
        q.p[0][0] = 0.7f;
        FlatCurve(&q, 1, 0.999f);
        cases.push_back({"original blend 0.7 mask 0.999", MP_calcPixelOriginalBlend, q});
    }
    // Holds the 1-thread outputs in the order of cases, so one[i] belongs to cases[i]. It stays
    // empty when those runs are switched off, and the comparison below is then skipped. Collecting
    // them first means that the engine is restarted once and not for every case.
    std::vector<std::vector<u16>> one;
    if (TestOneThreadRuns()) {
        StartEngine(1);
        for (const PinCase& c : cases) one.push_back(RunPinCase(c));
    }
    StartEngine(8);
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::vector<u16> eight = RunPinCase(cases[i]);
        if (!one.empty()) {
            EXPECT_EQ(eight, one[i]) << cases[i].name << ": 1 thread must equal 8 threads";
        }
        MP_SimdLevelLimit = MP_SimdLevel::Scalar;
        EXPECT_EQ(RunPinCase(cases[i]), eight) << cases[i].name << ": the baseline build must equal the widest build";
        if (kTestEveryVectorLevel) {
            MP_SimdLevelLimit = MP_SimdLevel::AVX2;
            EXPECT_EQ(RunPinCase(cases[i]), eight) << cases[i].name << ": the AVX2 build must equal the widest build";
        }
        // The limit must be back at the top before the in-place run and before the next case,
        // whose reference run would otherwise use a lower build.
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        const uint64_t h = PinSampleHash(eight);
        // Prints the row in the form of the kPinned entries, with the hash padded to 16 hex
        // digits, so that it can be copied into the table once a change of samples is intended.
        if (h != PinnedHash(cases[i].name)) std::printf("    {\"%s\", 0x%016" PRIx64 "ull},\n", cases[i].name.c_str(), h);
        EXPECT_EQ(h, PinnedHash(cases[i].name)) << cases[i].name;
        // The original blend is left out because its destination already holds the second input
        // image, so it has no in-place form with a single buffer.
        if (cases[i].driver != MP_calcPixelOriginalBlend) {
            EXPECT_EQ(RunDriverInPlace(cases[i].driver, kPinW, kPinH, PinImage(), cases[i].p), eight)
                << cases[i].name << ": in place must equal two buffers";
        }
    }
}

// Runs the pastel workers directly instead of through a driver, so the test itself fills the job
// context and starts the passes in order: first the value table, then the rows. The hash is the
// same for each thread count.
TEST_F(PointPin, PastelWorkerGivesThePinnedSamples) {
    const std::vector<u16>& src = PinImage();
    const float strengths[] = {0.0f, 0.4f, 1.0f};
    for (int t : TestThreadCounts({1, 8})) {
        StartEngine(t);
        for (int k = 0; k < 3; ++k) {
            std::vector<u16> out(src.size(), 7);
            MP_FilterJobContext c{};
            c.width = kPinW, c.height = kPinH, c.source = src.data(), c.destination = out.data();
            c.f[0] = strengths[k];
            // The workers take their buffers and strength from this global, so it has to be set
            // before the first pass.
            MP_JobContext = c;
            Params p = FilterParams();
            ASSERT_EQ(MP_FrameTablePass(MP_PastellValueTableWorker, &p, MP_FrameTableJobs()), MP_SUCCESS);
            ASSERT_EQ(MP_FrameRowPasses(MP_PastellHSVWorker, &p, kPinH), MP_SUCCESS);
            // The baseline build of the rows gives the same samples.
            std::vector<u16> base(src.size(), 7);
            c.destination = base.data();
            // The global holds a copy of c, so the new destination takes effect only with this
            // second assignment. The table pass is not repeated, as the strength and the source
            // are unchanged.
            MP_JobContext = c;
            MP_SimdLevelLimit = MP_SimdLevel::Scalar;
            ASSERT_EQ(MP_FrameRowPasses(MP_PastellHSVWorker, &p, kPinH), MP_SUCCESS);
            // Back to the widest level before the next strength, whose first row pass is the
            // reference.
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            EXPECT_EQ(base, out) << "pastel " << strengths[k] << ": the baseline build must equal the AVX2 build";
            const uint64_t h = PinSampleHash(out);
            const std::string name = "pastel " + std::to_string(strengths[k]);
            if (h != PinnedHash(name)) std::printf("    {\"%s\", 0x%016" PRIx64 "ull},\n", name.c_str(), h);
            EXPECT_EQ(h, PinnedHash(name)) << name << " on " << t;
        }
    }
}

// The image of 1100 by 700 has one side above 1000 and one above 500 only; in the image of 1600 by
// 1100 both sides are above 1000. Each is run on 1 and on 8 threads, which must agree before the
// hash is compared.
TEST_F(PointPin, NormaliseOnASampleGridGivesThePinnedSamples) {
    // Sides above 500 and 1000: the levels are measured on every second and every third pixel.
    struct Size {
        int w, h;
    };
    for (const Size sz : {Size{1100, 700}, Size{1600, 1100}}) {
        std::vector<u16> src((size_t)sz.w * sz.h * 3);
        // The seed is set anew for each size, so an image does not depend on the sizes run before
        // it.
        u32 r = 4321;
        for (int y = 0; y < sz.h; ++y)
            for (int x = 0; x < sz.w; ++x) {
                r = r * 1664525u + 1013904223u;
                // The top eight bits minus 128 give -128..127, and the three channels of a pixel
                // share this value.
                const int noise = (int)(r >> 24) - 128;
                u16* p = &src[((size_t)y * sz.w + x) * 3];
                // Red rises from left to right and green from top to bottom, each with noise of
                // -1024..1016, while blue stays within 17200..42700. The lowest possible sample is
                // 2000 - 1024 = 976 and the highest stays below 54000, so no channel touches
                // either end of the range.
                p[0] = (u16)std::clamp(x * 50000 / sz.w + 3000 + noise * 8, 0, 65535);
                p[1] = (u16)std::clamp(y * 50000 / sz.h + 2000 + noise * 8, 0, 65535);
                p[2] = (u16)std::clamp(30000 + noise * 100, 0, 65535);
            }
        Params lum = PinCombo(2);
        lum.p[0][0] = 0.5f, lum.p[1][0] = 0.7f;
        Params rgb = PinCombo(6);
        const float w[6] = {0.1f, 0.9f, 0.5f, 0.2f, 1.0f, 0.4f};
        for (int k = 0; k < 6; ++k) rgb.p[k][0] = w[k];
        const struct {
            const char* name;
            FilterDriver d;
            const Params& p;
        } runs[] = {{"normalise grid", MP_calcPixelBalanceShadowLight, lum},
                    {"normalise rgb grid", MP_calcPixelBalanceRGBShadowLight, rgb}};
        for (const auto& run : runs) {
            // Only the width goes into the name, so two sizes of equal width would share one
            // pinned hash.
            const std::string name = std::string(run.name) + " " + std::to_string(sz.w);
            StartEngine(1);
            const std::vector<u16> one = RunDriver(run.d, sz.w, sz.h, src, run.p);
            StartEngine(8);
            const std::vector<u16> eight = RunDriver(run.d, sz.w, sz.h, src, run.p);
            EXPECT_EQ(one, eight) << name;
            const uint64_t h = PinSampleHash(eight);
            if (h != PinnedHash(name)) std::printf("    {\"%s\", 0x%016" PRIx64 "ull},\n", name.c_str(), h);
            EXPECT_EQ(h, PinnedHash(name)) << name;
        }
    }
}

TEST_F(PointPin, OriginalBlendKeepsOnlyTheVerdictOfAFlatMask) {
    // A run with the mask 1 everywhere keeps that verdict for its curve points; the shared curve
    // itself may be refilled by another filter in between (grey ink with a ramp here). A run with
    // those points that needs the curve (a final mix at 70 %) must fill it again, and one that
    // does not gives the flat samples.
    std::vector<u16> cur = PinImage();
    // flat and mixed have the same strength and the same curve points and differ only in opacity,
    // 100 against 70. That makes a verdict kept for the points of one apply to the other as well.
    Params flat = PinCombo(2), mixed = PinCombo(2, 70.0f), ink = PinCombo(2);
    flat.p[0][0] = mixed.p[0][0] = 0.3f;
    FlatCurve(&flat, 1, 1.0f);
    FlatCurve(&mixed, 1, 1.0f);
    ink.p[0][0] = 0.6f;
    PinRamp(&ink, 1);
    // Called only for its effect on the shared curve, which it refills with the ramp; the samples
    // are dropped. A failed ASSERT leaves just this lambda, not the test.
    auto runInk = [&] {
        std::vector<u16> out(cur.size(), 7);
        ASSERT_EQ(MP_calcPixelColorTint(kPinW, kPinH, cur.data(), out.data(), 6, 6, &ink), MP_SUCCESS);
    };
    StartEngine(8);
    runInk();
    // The names passed here serve as labels in failure messages and are not looked up in kPinned.
    // Both references are compared only with later runs of this test.
    const std::vector<u16> mixedFresh = RunPinCase({"mixed", MP_calcPixelOriginalBlend, mixed});
    const std::vector<u16> flatFresh = RunPinCase({"flat", MP_calcPixelOriginalBlend, flat});
    runInk();
    // The flat run above has kept its verdict and the ink run has since put the ramp into the
    // shared curve. Mixing with that leftover ramp would give other samples than the reference.
    EXPECT_EQ(RunPinCase({"mixed", MP_calcPixelOriginalBlend, mixed}), mixedFresh) << "final mix after a kept verdict";
    runInk();
    EXPECT_EQ(RunPinCase({"flat", MP_calcPixelOriginalBlend, flat}), flatFresh) << "flat mask after a kept verdict";
    // No ink run comes before this one. The flat run just above need not have filled the curve, so
    // the ramp may still be in it, and the mixed run has to fill the curve itself.
    EXPECT_EQ(RunPinCase({"mixed", MP_calcPixelOriginalBlend, mixed}), mixedFresh) << "final mix after a kept verdict";
}
