// The neighbourhood de-noise and smoothing filters pinned bit for bit: each kernel over a table
// of settings (two radii, the fast path, the mixing path, panorama) on a photo-like picture gives
// the recorded output hash, on 1 thread and on 8 threads. The hashes were taken from the plain
// per-pixel implementation; the grouped sums (MP_NeighbourhoodGroupedSums) and the per-pixel
// sums must both reproduce them exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "filters/smooth/mp_smooth.h"
#include "test_threads.h"

namespace {

// One table row: a driver and the settings it needs beyond the common ones. setup fills the slots
// that differ between kernels; comboSlot is the slot whose element 1 takes the opacity, so setup
// must leave that slot alone.
struct PinnedKernel {
    const char* name;
    FilterDriver driver;
    void (*setup)(Params*);
    int comboSlot;
    // Span 500 with radius 0.5 and scale 0.1 gives 25 before the multiplier. The product is
    // truncated and then raised to at least 1.
    float span;  // kernel rows: (int)(p[0][0] * span * scale * multiplier); 0 = none
};

void pinFlat(Params* p, int slot) { FlatCurve(p, slot, 1.0f); }

// The row index is also the row index of kPinnedHashes, so a kernel moved or inserted here needs
// the same change there. The setups capture nothing, which lets the lambdas convert to the plain
// function pointer in PinnedKernel.
const PinnedKernel kPinnedKernels[] = {
    {"Banding", MP_calcPixelDeNoiseBanding, [](Params* p) { p->p[1][0] = 0.5f, pinFlat(p, 2); }, 3, 500.0f},
    {"Colour", MP_calcPixelDeNoiseColor, [](Params* p) { p->p[1][0] = 0.8f, pinFlat(p, 2); }, 3, 50.0f / 3.0f},
    {"Clouds", MP_calcPixelColorClouds, [](Params* p) { p->p[1][0] = 0.5f, pinFlat(p, 2); }, 3, 500.0f},
    {"ColourSmooth", MP_calcPixelColorSmooth,
     [](Params* p) { p->p[1][0] = 0.5f, p->p[2][2] = 1.0f, p->p[2][3] = 0.6f, p->p[2][4] = 0.3f; }, 3, 500.0f},
    {"SkySmooth", MP_calcPixelSkySmooth,
     [](Params* p) { p->p[1][0] = 0.5f, p->p[2][2] = 0.3f, p->p[2][3] = 0.6f, p->p[2][4] = 1.0f; }, 3, 500.0f},
    {"Variance", MP_calcPixelDeNoiseVariance, [](Params* p) { p->p[1][0] = 0.25f, pinFlat(p, 2); }, 3, 50.0f},
    {"Aberration", MP_calcPixelChromaticAberration, [](Params* p) { p->p[1][0] = 0.5f; }, 2, 30.0f},
    {"ChannelSmooth", MP_calcPixelChannelSmooth,
     [](Params* p) { p->p[1][0] = 0.7f, p->p[2][0] = 0.5f, p->p[3][0] = 0.2f; }, 4, 500.0f},
    {"VeilingGlare", MP_calcPixelVeilingGlare, [](Params* p) { p->p[1][0] = 0.5f, pinFlat(p, 2); }, 3, 500.0f},
    {"Enhance", MP_calcPixelEnhance, [](Params* p) { p->p[1][0] = 0.6f, p->p[2][0] = 0.1f, pinFlat(p, 3); }, 4,
     500.0f},
    {"ColourEnhance", MP_calcPixelColorEnhance,
     [](Params* p) { p->p[1][0] = 0.5f, p->p[2][0] = 0.2f, p->p[3][2] = 1.0f, p->p[3][3] = 0.8f, p->p[3][4] = 0.5f; },
     4, 500.0f},
    {"ArtworkEnhance", MP_calcPixelArtworkEnhance, [](Params* p) { p->p[1][0] = 0.5f; }, 2, 500.0f},
    {"Iterative", MP_calcPixelDeNoiseIterative,
     [](Params* p) { p->p[1][0] = 0.334f, p->p[2][0] = 0.25f, pinFlat(p, 3); }, 4, 50.0f},
    {"Gapfill", MP_calcPixelDeNoiseGapfill, [](Params* p) { p->p[1][0] = 0.3f, pinFlat(p, 3); }, 4, 0.0f},
};

// Settings of one case: radius slider, preview scale, opacity (below 100 takes the mixing
// path), panorama.
struct PinnedCase {
    float radius, scale, opacity;
    bool pano;
};
// The order is the column order of kPinnedHashes. The fourth case repeats the second with panorama
// on, so those two differ in the wrapping alone. At radius 1 and scale 1 a span of 500 asks for
// 500 pixels before the multiplier, far more than the 150 x 96 picture.
const PinnedCase kPinnedCases[] = {
    {0.5f, 0.1f, 100.0f, false}, {1.0f, 0.1f, 100.0f, false}, {0.3f, 0.1f, 60.0f, false},
    {1.0f, 0.1f, 100.0f, true},  {0.4f, 1.0f, 100.0f, false}, {0.2f, 1.0f, 70.0f, false},
    {1.0f, 1.0f, 100.0f, false}, {0.8f, 1.0f, 60.0f, false},
};
// Also the column count of kPinnedHashes. A new case needs a hash in each row there: a shorter row
// is filled up with zeros, and the comparison would run against 0.
constexpr size_t kPinnedCaseCount = sizeof(kPinnedCases) / sizeof(kPinnedCases[0]);

// Smooth gradients, an edge and noise.
std::vector<u16> pinnedPicture(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    uint32_t r = 99;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // One draw per pixel in row order, wrapping at 32 bits as unsigned arithmetic does.
            // The recorded hashes depend on the seed, on both constants and on this order.
            r = r * 1664525u + 1013904223u;
            // The top ten bits give 0 to 1023, so n runs from -512 to 511. The channels share it
            // with different factors, so the noise shifts colour as well as brightness.
            const int n = (int)(r >> 22) - 512;
            const size_t i = ((size_t)y * w + x) * 3;
            // The comparison is with the whole sum, which slants the edge: at width 150 it lies
            // after column 75 in row 0 and after column 98 in row 95.
            const int edge = x > w / 2 + (y / 4) ? 20000 : 0;
            // The clamp has to come before the cast. At column 149 of 150 the sum can reach 39733
            // + 5000 + 20000 + 3066 = 67799, which a bare cast to u16 would wrap to 2263.
            v[i] = (u16)std::clamp(x * 40000 / w + 5000 + edge + n * 6, 0, 65535);
            v[i + 1] = (u16)std::clamp(y * 40000 / h + 7000 + edge + n * 5, 0, 65535);
            v[i + 2] = (u16)std::clamp(25000 + edge / 2 + n * 12 + ((x * y) & 255) * 20, 0, 65535);
        }
    return v;
}

// Folds in the low byte and then the high byte of each sample, so the result depends on the sample
// order but not on the byte order of the machine. The product wraps at 64 bits, and the start
// value is part of what the recorded hashes rest on.
uint64_t pinnedHash(const std::vector<u16>& v) {
    uint64_t h = 1469598103934665603ull;
    for (u16 s : v) {
        h = (h ^ (s & 0xFF)) * 1099511628211ull;
        h = (h ^ (s >> 8)) * 1099511628211ull;
    }
    return h;
}

// The order matters: setup, then the halved radius, then the opacity slot, and last the kernel
// rows, because they are computed from the final p[0][0].
Params pinnedParams(const PinnedKernel& k, const PinnedCase& pc) {
    Params p = FilterParams();
    p.previewscalingfactor = pc.scale;
    p.p[0][0] = pc.radius;
    k.setup(&p);
    // Compared as std::string, since == on two const char* compares addresses. Renaming one of
    // these table entries would drop the halving. Iterative at radius 1 and scale 1 gets 0.5 * 50
    // = 25 pixels before the multiplier.
    if (k.name == std::string("Iterative") || k.name == std::string("Gapfill")) p.p[0][0] = pc.radius * 0.5f;
    p.p[k.comboSlot][0] = 0.0f;
    p.p[k.comboSlot][1] = pc.opacity;
    // Gapfill has span 0 and keeps whatever rows FilterParams left. Its recorded hashes for cases
    // 1 and 6 (counted from 0), which differ in the preview scale alone, are equal.
    if (k.span > 0.0f)
        MP_CalcCircularKernelRows(
            std::max(1, (int)(p.p[0][0] * k.span * p.previewscalingfactor * p.unit_kernel_multiplier)), &p);
    return p;
}

// Recorded hashes, kernels in table order, cases in table order.
const uint64_t kPinnedHashes[][kPinnedCaseCount] = {
    {0xdadc6af0bff64f18ull, 0x6f0232322356fee9ull, 0x98f587008b2f806eull, 0x9a29b061ace80a22ull, 0xb8a5234b3e3b0d88ull, 0x41afcb32653360c7ull, 0x98a35c523837c3d4ull, 0xd620c275945d8f74ull},  // Banding
    {0x8b9a6161dd9c5f8eull, 0x8b9a6161dd9c5f8eull, 0x9a202e38021923d1ull, 0x9bfa41dab2127231ull, 0x6668356f23286ae0ull, 0xcc0c9f1246dbb185ull, 0xd799450e21767152ull, 0xff4308f2e7cfca6aull},  // Colour
    {0x0656ba6cb728d974ull, 0xe643dac9f22994f7ull, 0x3415e8b1245091e8ull, 0x5ae34760c73b3859ull, 0xed799110847b21f8ull, 0xe2a75743757045b4ull, 0x57f14307cd042c35ull, 0x993f8401230f8158ull},  // Clouds
    {0x65fcff3b8836b063ull, 0x7dc21c811e8e0d75ull, 0x4a9aa454798bef01ull, 0xec145977f5286ea5ull, 0x4bee5d53a14db815ull, 0x3f1fc6070a92a41aull, 0xa0bd59343ecb86c1ull, 0xe2a5c65104f359e4ull},  // ColourSmooth
    {0x9d454cfffbcdd5efull, 0xa75f09493c871194ull, 0x99cc79c0d987cf49ull, 0xdfb3e1560c0e9636ull, 0xb1c461aa14df8a27ull, 0xd7e0dcc1ddb766faull, 0x42c7a38de18c7e66ull, 0xee5513ec74ca3a3cull},  // SkySmooth
    {0x7824a1a9114588bfull, 0xc1bcd03f138bef64ull, 0x5761dcc043333335ull, 0xf5d06f90bd4e334aull, 0x7d04f81455330133ull, 0x25171490c30415c9ull, 0x5928307475d569ebull, 0x8d511333f0fd3a98ull},  // Variance
    {0x6bc78b8696b5af5bull, 0x6bc78b8696b5af5bull, 0x4a832f4b4c0b186aull, 0xd4c72bbff9a6cbdaull, 0x141d65106b98e318ull, 0xd52e0d12d3db28e3ull, 0xed801d1e2195a926ull, 0xe73c1152e07803edull},  // Aberration
    {0x7b5b3b4da80344afull, 0x997f90241ced8462ull, 0x9b84dd20c4b43078ull, 0xdf545f7b6b227ba7ull, 0x952d9eb7aede5298ull, 0x3c03e981e0b735d8ull, 0x046178e0dcf9e14full, 0x87fe96714330fb9dull},  // ChannelSmooth
    {0xad2fcab421a39a30ull, 0xe1be98c3949ccc3full, 0xa36bb2f14f5748f5ull, 0xc2c22170da603f12ull, 0x6358863cb1250ce5ull, 0xbd13936afb9ddf24ull, 0x76dfc4a533ba91c2ull, 0x47a4509458cf21e3ull},  // VeilingGlare
    {0x2b098ac69b8ad5efull, 0x97c218594b0f8a94ull, 0xf102f697f68ac702ull, 0xf701d551eff0bff5ull, 0xe8fdee172bde17ccull, 0x46e7931d4f1e422bull, 0x929a33cda043055eull, 0xe7093d42c4fecfafull},  // Enhance
    {0x6c73ca22fc1ee8c7ull, 0xdf87b1d4486cc013ull, 0x4b28c75511a41bb7ull, 0x677b84762aed097full, 0x4f8dd684c10b34a7ull, 0x04a685025c7079c5ull, 0x9e1dd807b7e5e611ull, 0xf1baf8213c3f39a8ull},  // ColourEnhance
    {0xcbd4819400c72fd2ull, 0x48ce2b1408035fd6ull, 0x5cbe455c35bc0c5eull, 0xe0723f12b526db6full, 0x5fe3ccd56b238ffeull, 0x833d68c873554bb2ull, 0x261ee27d609a7a2dull, 0x2ac62d576a561f60ull},  // ArtworkEnhance
    {0xa6a2b4b951aac7d3ull, 0xa6a2b4b951aac7d3ull, 0x080e8cf960e95b7eull, 0xa7f0de1ef8197e3dull, 0x0df732139aab8cb8ull, 0xe04d00098c0f731eull, 0xbebccab482029e26ull, 0x2186ddf850793858ull},  // Iterative
    {0xaf150eee6e47e1a5ull, 0x6e1779cc40c42058ull, 0x897631ed3fe63920ull, 0x2fee95bd4f13152dull, 0x797a05f105958982ull, 0xe567eeec9b238438ull, 0x6e1779cc40c42058ull, 0xbaeb9e7ec715e3bbull},  // Gapfill
};

class NeighbourhoodPinned : public ::testing::Test {
protected:
    // Runs also after an ASSERT has left a test early, perhaps with panorama on or with one
    // thread, so that state does not reach the next test.
    void TearDown() override {
        MP_UI_SetPanoramaMode(0);
        MP_NeighbourhoodGroupedSums = true;
        SetThreads(8);
    }
};

}  // namespace

// The grouped run on 8 threads is the reference: the other runs are compared with it sample by
// sample, and it alone is hashed.
TEST_F(NeighbourhoodPinned, OutputsEqualTheRecordedOnesOnOneAndEightThreads) {
    const int w = 150, h = 96;
    const std::vector<u16> src = pinnedPicture(w, h);
    const size_t nk = sizeof(kPinnedKernels) / sizeof(kPinnedKernels[0]);
    // Compares the row counts only. If they differ, the hash check is skipped, which also keeps
    // kPinnedHashes[k] within its bounds, and the test fails at the end with a fresh table.
    const bool recorded = sizeof(kPinnedHashes) / sizeof(kPinnedHashes[0]) == nk;
    std::string table;
    for (size_t k = 0; k < nk; ++k) {
        char line[512];
        std::snprintf(line, sizeof line, "    {");
        table += line;
        for (size_t ci = 0; ci < kPinnedCaseCount; ++ci) {
            const PinnedCase& pc = kPinnedCases[ci];
            const Params p = pinnedParams(kPinnedKernels[k], pc);
            MP_UI_SetPanoramaMode(pc.pano ? 1 : 0);
            int rc = 0;
            SetThreads(8);
            const std::vector<u16> eight = RunDriver(kPinnedKernels[k].driver, w, h, src, p, &rc);
            ASSERT_EQ(rc, MP_SUCCESS) << kPinnedKernels[k].name << " case " << ci;
            if (TestOneThreadRuns()) {
                SetThreads(1);
                const std::vector<u16> one = RunDriver(kPinnedKernels[k].driver, w, h, src, p, &rc);
                ASSERT_EQ(rc, MP_SUCCESS) << kPinnedKernels[k].name << " case " << ci;
                EXPECT_EQ(one, eight) << kPinnedKernels[k].name << " case " << ci << ": 1 thread must equal 8 threads";
                // Back to 8 threads, so the per-pixel run below differs from the reference in the
                // summing alone.
                SetThreads(8);
            }
            MP_NeighbourhoodGroupedSums = false;
            const std::vector<u16> single = RunDriver(kPinnedKernels[k].driver, w, h, src, p, &rc);
            MP_NeighbourhoodGroupedSums = true;
            ASSERT_EQ(rc, MP_SUCCESS);
            EXPECT_EQ(single, eight) << kPinnedKernels[k].name << " case " << ci << ": grouped sums must equal per pixel";
            const uint64_t hash = pinnedHash(eight);
            if (recorded) {
                EXPECT_EQ(hash, kPinnedHashes[k][ci]) << kPinnedKernels[k].name << " case " << ci;
            }
            // After the last case the separator closes the row and opens a comment for the kernel
            // name, so the printed text has the form of a kPinnedHashes row.
            std::snprintf(line, sizeof line, "0x%016llxull%s", (unsigned long long)hash, ci + 1 < kPinnedCaseCount ? ", " : "},  // ");
            table += line;
        }
        table += kPinnedKernels[k].name;
        table += "\n";
    }
    if (!recorded) ADD_FAILURE() << "no recorded hashes; the current ones:\n" << table;
}

// Images narrower than the kernel, with and without panorama (columns wrap with a true modulo),
// and widths that are no multiple of four: the grouped sums equal the per-pixel ones.
TEST_F(NeighbourhoodPinned, GroupedSumsEqualPerPixelOnNarrowImages) {
    const size_t nk = sizeof(kPinnedKernels) / sizeof(kPinnedKernels[0]);
    // Divided by four these widths leave 3, 2 and 1, so each incomplete group of four occurs.
    for (int w : {3, 6, 37})
        for (bool pano : {false, true}) {
            const int h = 41;
            const std::vector<u16> src = pinnedPicture(w, h);
            MP_UI_SetPanoramaMode(pano ? 1 : 0);
            for (size_t k = 0; k < nk; ++k)
                for (const PinnedCase& pc : {PinnedCase{1.0f, 0.1f, 100.0f, pano}, PinnedCase{0.6f, 1.0f, 60.0f, pano}}) {
                    const Params p = pinnedParams(kPinnedKernels[k], pc);
                    int rc = 0;
                    const std::vector<u16> grouped = RunDriver(kPinnedKernels[k].driver, w, h, src, p, &rc);
                    ASSERT_EQ(rc, MP_SUCCESS);
                    MP_NeighbourhoodGroupedSums = false;
                    const std::vector<u16> single = RunDriver(kPinnedKernels[k].driver, w, h, src, p, &rc);
                    MP_NeighbourhoodGroupedSums = true;
                    ASSERT_EQ(rc, MP_SUCCESS);
                    EXPECT_EQ(grouped, single) << kPinnedKernels[k].name << " width " << w << " panorama " << pano
                                               << " radius " << pc.radius;
                }
        }
}
