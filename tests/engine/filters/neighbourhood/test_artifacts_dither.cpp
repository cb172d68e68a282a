// Artefact reduction and Floyd-Steinberg dithering: the dither levels, the untouched columns of
// the fast path, the blend path, the neutral settings, regions, threads and aborts. Both drivers
// take their image from the destination, so they are run in place, as their callers run them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"

namespace {

// The engine is started afresh before each test, and nothing is undone afterwards. A test that
// changes the thread count, the abort flag, the progress sink or the SIMD limit therefore has to
// put it back itself.
class NeighbourhoodDither : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// Opacity sits in slot 1 here, while ArtifactParams keeps its 100 in slot 3. At 100 the dither
// takes the fast path; the tests pass 99 or 70 to reach the blend path.
Params DitherParams(float intensity = 0.5f, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = intensity;
    p.p[1][1] = opacity;
    return p;
}

Params ArtifactParams(float correction = 0.3f, float spread = 0.3f, float dither = 0.0f) {
    Params p = FilterParams();
    p.p[0][0] = correction;
    p.p[1][0] = spread;
    p.p[2][0] = dither;
    p.p[3][1] = 100.0f;
    return p;
}

// The same buffer goes in as both image pointers, so the caller's src survives only because it is
// copied first. The parameters are copied too, as the driver takes a non-const pointer. The return
// code is dropped when rc is null.
std::vector<u16> InPlace(FilterDriver d, int w, int h, const std::vector<u16>& src, const Params& p, int* rc = nullptr) {
    std::vector<u16> img = src;
    Params q = p;
    const int r = d(w, h, img.data(), img.data(), 6, 6, &q);
    if (rc) *rc = r;
    return img;
}

TEST_F(NeighbourhoodDither, FullIntensityGivesOnlyThirtyTwoLevelsOnTheFastPath) {
    const int w = 37, h = 23;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4);
    const std::vector<u16> out = InPlace(MP_calcPixelDitherFS, w, h, src, DitherParams(1.0f));
    std::set<u16> levels;
    // The integer division truncates, and the driver's levels must match it exactly: k = 1 gives
    // 2047, k = 16 gives 32767 and k = 32 gives 65535. With 0 included the set holds 33 values, 32
    // steps apart.
    for (int k = 0; k <= 32; ++k) levels.insert((u16)(k * 65535 / 32));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                const size_t i = ((size_t)y * w + x) * 3 + ch;
                if (x == 0 || x == w - 1)
                    EXPECT_EQ(out[i], src[i]) << "first and last columns stay";
                else
                    EXPECT_TRUE(levels.count(out[i])) << out[i] << " at " << x << "," << y;
            }
    // The error is diffused: a mid grey keeps its mean within one level.
    const std::vector<u16> grey = Uniform(w, h, 30000, 30000, 30000);
    // 30000 is not itself a level: it lies between 28671 (k = 14) and 30719 (k = 15), so each
    // dithered sample has to move away from it.
    const std::vector<u16> g = InPlace(MP_calcPixelDitherFS, w, h, grey, DitherParams(1.0f));
    double sum = 0;
    int n = 0;
    // The mean leaves out the first and last columns, which still hold the plain 30000 and would
    // pull it towards the expected value. That leaves 35 * 23 = 805 red samples.
    for (int y = 0; y < h; ++y)
        for (int x = 1; x < w - 1; ++x) sum += g[((size_t)y * w + x) * 3], ++n;
    EXPECT_NEAR(sum / n, 30000.0, 65535.0 / 32);
    EXPECT_GT(*std::max_element(g.begin(), g.end()) - *std::min_element(g.begin(), g.end()), 0);
}

TEST_F(NeighbourhoodDither, ZeroIntensityStaysWithinOneUnit) {
    const int w = 29, h = 17;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 5);
    EXPECT_LE(MaxDiff(InPlace(MP_calcPixelDitherFS, w, h, src, DitherParams(0.0f)), src), 1);
    // Opacity 99 repeats the check on the blend path. One unit is allowed on both, for the
    // rounding between integer and float samples.
    EXPECT_LE(MaxDiff(InPlace(MP_calcPixelDitherFS, w, h, src, DitherParams(0.0f, 99.0f)), src), 1);
}

TEST_F(NeighbourhoodDither, NarrowImagesAreLeftAloneAndTheBlendPathDithersEveryColumn) {
    // At width 1 or 2 every column is a first or last one, so the fast path has no column to
    // dither, yet it must still report success.
    for (int w : {1, 2}) {
        const std::vector<u16> src = NoiseImage<u16>((size_t)w * 9 * 3, 6);
        int rc = 1;
        EXPECT_EQ(InPlace(MP_calcPixelDitherFS, w, 9, src, DitherParams(1.0f), &rc), src);
        EXPECT_EQ(rc, MP_SUCCESS);
    }
    const int w = 16, h = 12;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 7);
    const std::vector<u16> out = InPlace(MP_calcPixelDitherFS, w, h, src, DitherParams(1.0f, 99.0f));
    int changed = 0;
    for (int y = 0; y < h; ++y)
        for (int ch = 0; ch < 3; ++ch)
            changed += out[((size_t)y * w) * 3 + ch] != src[((size_t)y * w) * 3 + ch];
    // Column 0 has 12 * 3 = 36 samples and more than 12 of them must change. The fast path would
    // leave this count at 0.
    EXPECT_GT(changed, h);
}

TEST_F(NeighbourhoodDither, RegionsKeepUncoveredPixels) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 9);
    // The region goes in the slot after the one holding the opacity: slot 2 for the dither, slot 4
    // for the artefact reduction. A region in the wrong slot would not test the mask.
    Params d = DitherParams(1.0f);
    d.geometry_needed = 1;
    CentreRegion(&d, 2);
    Params a = ArtifactParams(0.3f, 0.3f, 1.0f);
    a.geometry_needed = 1;
    CentreRegion(&a, 4);
    for (auto [drv, p] : {std::pair<FilterDriver, Params>{MP_calcPixelDitherFS, d}, std::pair<FilterDriver, Params>{MP_calcPixelRemoveArtifacts, a}}) {
        const std::vector<u16> out = InPlace(drv, w, h, src, p);
        // Uncovered pixels are compared with the round trip of the source rather than the source
        // itself, because they may carry the rounding of the float conversion.
        const std::vector<u16> rt = RoundTrip(src);
        for (int x = 0; x < 5; ++x)
            for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(out[(size_t)x * 3 + ch], rt[(size_t)x * 3 + ch]);
        // Without this check a driver that ignored its input and filtered nothing would pass the
        // corner test above.
        EXPECT_NE(out, rt);
    }
}

TEST_F(NeighbourhoodDither, ArtifactReductionSmoothsFlatAreasAndKeepsUniformOnes) {
    const int w = 48, h = 40;
    // A uniform image stays within one unit, with and without dithering.
    const std::vector<u16> flat = Uniform(w, h, 33000, 12000, 51000);
    EXPECT_LE(MaxDiff(InPlace(MP_calcPixelRemoveArtifacts, w, h, flat, ArtifactParams()), flat), 1);
    EXPECT_LE(MaxDiff(InPlace(MP_calcPixelRemoveArtifacts, w, h, flat, ArtifactParams(0.3f, 1.0f, 0.0f)), flat), 1);
    // Faint noise on a flat area is smoothed (its spread shrinks); strong texture is kept.
    std::vector<u16> faint = flat;
    uint32_t r = 1;
    // The top six bits of the generator give 0 to 63, so the noise runs from -32 to 31 and cannot
    // wrap the flat values of 12000 to 51000. The fixed seed makes the picture the same on each
    // run.
    for (u16& v : faint) v = (u16)(v + (int)((r = r * 1664525u + 1013904223u) >> 26) - 32);
    const std::vector<u16> out = InPlace(MP_calcPixelRemoveArtifacts, w, h, faint, ArtifactParams());
    EXPECT_LT(MaxDiff(out, flat), MaxDiff(faint, flat));
    // Black and white pixels at random deviate by about 0.5 on average: most of such texture is kept.
    std::vector<u16> bw((size_t)w * h * 3);
    // One random bit sets all three channels, so the texture is pure black and white with no
    // colour noise. The generator carries on from the state the faint noise left.
    for (size_t i = 0; i < bw.size(); i += 3)
        bw[i] = bw[i + 1] = bw[i + 2] = (((r = r * 1664525u + 1013904223u) >> 31) ? 65535 : 0);
    const std::vector<u16> kept = InPlace(MP_calcPixelRemoveArtifacts, w, h, bw, ArtifactParams());
    size_t same = 0;
    for (size_t i = 0; i < bw.size(); ++i) same += kept[i] == bw[i];
    // Of the 5760 samples more than 4032 must be bit-identical. The product is taken before the
    // division, so the limit is not rounded down early.
    EXPECT_GT(same, bw.size() * 7 / 10);
}

TEST_F(NeighbourhoodDither, ArtifactDitherOnlyBelowOneHundredTwentyEightLevels) {
    const int w = 40, h = 30;
    std::vector<u16> ramp((size_t)w * h * 3);
    // The largest sample is 39 * 1500 + 200 = 58700, so the ramp never wraps in 16 bits.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch) ramp[((size_t)y * w + x) * 3 + ch] = (u16)(x * 1500 + ch * 100);
    // The run without dithering is the baseline: the two runs below share its correction and
    // spread, so what differs from it comes from the dither stage alone.
    const std::vector<u16> smooth = InPlace(MP_calcPixelRemoveArtifacts, w, h, ramp, ArtifactParams(0.3f, 0.3f, 0.0f));
    // N of about 128 and above diffuses nothing: the quantised values only.
    const std::vector<u16> fine = InPlace(MP_calcPixelRemoveArtifacts, w, h, ramp, ArtifactParams(0.3f, 0.3f, 0.1f));
    const std::vector<u16> coarse = InPlace(MP_calcPixelRemoveArtifacts, w, h, ramp, ArtifactParams(0.3f, 0.3f, 1.0f));
    EXPECT_LE(MaxDiff(fine, smooth), 65535 / 128 + 1);
    EXPECT_GT(MaxDiff(coarse, smooth), 65535 / 128);
    // The limits are integer arithmetic: 65535 / 128 is 511, and 2 * 65535 / 14 is 9362. The
    // coarse run must therefore differ by more than 511 somewhere, but nowhere by more than 9363.
    EXPECT_LE(MaxDiff(coarse, smooth), 2 * 65535 / 14 + 1);
}

// The artefact reduction's output pinned bit for bit (FNV-1a of the samples) over a table of
// sizes, spreads and dither levels, at 1 and 8 threads, with and without the vector lanes: the smoothing pass may be reorganised
// for speed, never change a sample. The pictures are gentle ramps with faint noise and a hard
// edge, so flat and busy neighbourhoods both occur; widths from 1 to 97 put pixels near both
// edges and in the middle of rows.
std::vector<u16> ArtefactPinImage(int w, int h, u32 seed) {
    // The pinned hashes depend on each constant and on the order of the generator calls in here,
    // so a change to this picture invalidates the whole table.
    std::vector<u16> v((size_t)w * h * 3);
    u32 r = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            r = r * 1664525u + 1013904223u;
            // The top byte gives -128 to 127. The generator steps once per pixel, so the three
            // channels share one noise value, scaled by 2, 1 and 3.
            const int noise = (int)(r >> 24) - 128;
            // The edge slants, moving one column to the right every three rows. In the 7 x 40
            // picture it starts right of column 3 and has left the image by row 9.
            const int edge = x > w / 2 + y / 3 ? 15000 : 0;
            const size_t i = ((size_t)y * w + x) * 3;
            // The clamp matters at width 300: right of the edge the red value is at least 8000 +
            // 45300 + 15000 - 256 = 68044, which would wrap in 16 bits instead of saturating.
            v[i] = (u16)std::clamp(8000 + x * 300 + edge + noise * 2, 0, 65535);
            v[i + 1] = (u16)std::clamp(12000 + y * 200 + noise, 0, 65535);
            v[i + 2] = (u16)std::clamp(30000 - edge + noise * 3, 0, 65535);
        }
    return v;
}
TEST_F(NeighbourhoodDither, ArtefactReductionPinnedBitForBit) {
    struct Case {
        int w, h;
        float correction, spread, dither;
        // One hash serves all four runs of a case, so threads and vector lanes must agree with
        // each other as well as with the pinned value.
        uint64_t hash;
    };
    const Case cases[] = {
        {1, 9, 0.3f, 0.3f, 0.0f, 6232961350217184847ull},
        {2, 5, 0.3f, 0.3f, 0.0f, 7238598923253419155ull},
        {7, 40, 0.3f, 0.3f, 0.0f, 11074574740670658279ull},
        {16, 16, 0.3f, 0.3f, 0.0f, 5479957023650704775ull},
        {23, 31, 0.3f, 0.3f, 0.5f, 11061736242776373647ull},
        {37, 29, 0.0f, 0.3f, 0.0f, 14764108211710451053ull},
        {53, 47, 1.0f, 0.6f, 0.0f, 14054586241373755993ull},
        {64, 19, 0.3f, 0.0f, 0.1f, 15575496014920190077ull},
        {97, 61, 0.3f, 0.3f, 0.0f, 2863023390166950096ull},
        {97, 61, 0.5f, 1.0f, 0.0f, 8663180061403624117ull},
        {300, 17, 0.3f, 0.6f, 0.0f, 1839949496515605542ull},
        {300, 17, 0.3f, 1.0f, 1.0f, 17433045648743593373ull},
    };
    for (const Case& k : cases) {
        // The seed comes from the size alone, e.g. 97 * 131 + 61 = 12768. Rows of equal size
        // therefore filter the same picture and differ only in their settings.
        const std::vector<u16> src = ArtefactPinImage(k.w, k.h, (u32)(k.w * 131 + k.h));
        const Params p = ArtifactParams(k.correction, k.spread, k.dither);
        for (bool lanes : {true, false})
            for (int threads : {1, 8}) {
                SetThreads(threads);
                MP_SimdLevelLimit = lanes ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
                int rc = 1;
                const std::vector<u16> out = InPlace(MP_calcPixelRemoveArtifacts, k.w, k.h, src, p, &rc);
                // The limit goes back up before the assertion, because a failing ASSERT_EQ leaves
                // the test at once and would otherwise keep later tests on the scalar code.
                MP_SimdLevelLimit = MP_SimdLevel::AVX512;
                ASSERT_EQ(rc, MP_SUCCESS);
                EXPECT_EQ(PinSampleHash(out), k.hash) << k.w << "x" << k.h << " spread " << k.spread << " correction "
                                                      << k.correction << " dither " << k.dither << " threads "
                                                      << threads << " lanes " << lanes;
            }
    }
}

// The contract of the in-place drivers: 1 thread = 8 threads, aborts and errors leave the
// image as it was.
void ExpectInPlaceContract(FilterDriver d, const Params& p) {
    const int w = 37, h = 150;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 31);
    SetThreads(1);
    int rc = 1;
    const std::vector<u16> one = InPlace(d, w, h, src, p, &rc);
    // A failure here leaves only this helper, and the calling test goes on with its next driver.
    // The later checks need a good reference, so going on would be pointless.
    ASSERT_EQ(rc, MP_SUCCESS);
    SetThreads(8);
    EXPECT_EQ(InPlace(d, w, h, src, p, &rc), one);
    // Guards the comparison above: a driver that never touched the image would also agree with
    // itself at any thread count.
    EXPECT_NE(one, src);
    MP_UI_SetAbort(1);
    EXPECT_EQ(InPlace(d, w, h, src, p, &rc), src);
    EXPECT_EQ(rc, MP_ABORTED);
    MP_UI_SetAbort(0);
    SetThreads(1);
    // The flag is clear when this run starts and is raised by the first progress report, so the
    // abort arrives after work has begun. MP_ABORTED below thus also shows that progress was
    // reported.
    MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
    MP_KernelProgressId = 0;
    const std::vector<u16> aborted = InPlace(d, w, h, src, p, &rc);
    // The flag and the sink are global. They are reset before the checks, since a flag left set
    // would abort the driver runs that follow.
    MP_UI_SetAbort(0);
    MP_SetProgressSink(nullptr);
    MP_KernelProgressId = -1;
    EXPECT_EQ(rc, MP_ABORTED);
    // Source and destination are one buffer, so a half-written result would destroy the only copy
    // of the picture. The driver must leave it whole however far it got.
    EXPECT_EQ(aborted, src);
    SetThreads(8);
    Params q = p;
    std::vector<u16> img = src;
    EXPECT_EQ(d(w, h, img.data(), nullptr, 6, 6, &q), MP_ZEROPOINTER);
    EXPECT_EQ(d(0, h, img.data(), img.data(), 6, 6, &q), MP_NORESOLUTION);
}

TEST_F(NeighbourhoodDither, KernelTableAndContract) {
    ExpectRunsByName("MP_calcPixelDitherFS", MP_calcPixelDitherFS, DitherParams());
    ExpectRunsByName("MP_calcPixelRemoveArtifacts", MP_calcPixelRemoveArtifacts, ArtifactParams(0.3f, 0.3f, 0.5f));
    // Opacity 100 and 70 put both the fast path and the blend path of the dither through the
    // contract.
    ExpectInPlaceContract(MP_calcPixelDitherFS, DitherParams(1.0f));
    ExpectInPlaceContract(MP_calcPixelDitherFS, DitherParams(0.8f, 70.0f));
    ExpectInPlaceContract(MP_calcPixelRemoveArtifacts, ArtifactParams(0.3f, 0.6f, 0.5f));
}

}  // namespace
