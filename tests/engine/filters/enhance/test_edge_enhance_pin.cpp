// The edge enhancer and the artistic enhancer pinned bit for bit on pictures of odd widths (one
// pixel, narrower than the kernel, a few eight-pixel runs with a ragged end, a wide row), small
// and large kernels with and without a sampling step, the fast and the mixing path, a region and
// panorama: each case gives the recorded hashes on every vector level, on 1 and 8 threads, with
// two buffers and in place. The hashes were taken from the four-pixel grouped implementation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "filters/enhance/mp_edge_lanes.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/smooth/mp_smooth.h"

namespace {

struct EdgePinCase {
    const char* name;
    FilterDriver driver;
    int w, h;
    float radius, scale, opacity;
    bool region, pano;
    bool curve = false;  // the edge enhancer's detail curve rising from 0.3 to 1 (else flat at 1)
};

// Kernels (radius slider x 500 x preview scale x 0.5, the step from the loop-step multiplier 8):
// 0.125 / 0.1 -> radius 3 step 1; 0.4 / 0.1 -> radius 10 step 2; 0.2 / 1 -> radius 24 step 4;
// 0.7 / 1 -> radius 154 step 22 (the catalogue default).
const EdgePinCase kEdgePinCases[] = {
    {"Enhance w1", MP_calcPixelEnhance, 1, 23, 0.125f, 0.1f, 100.0f, false, false},
    {"Enhance w5", MP_calcPixelEnhance, 5, 19, 0.125f, 0.1f, 100.0f, false, false},
    {"Enhance w17 mix", MP_calcPixelEnhance, 17, 21, 0.125f, 0.1f, 60.0f, false, false},
    {"Enhance w17 r10", MP_calcPixelEnhance, 17, 21, 0.4f, 0.1f, 100.0f, false, false},
    {"Enhance w61 r3", MP_calcPixelEnhance, 61, 29, 0.125f, 0.1f, 100.0f, false, false},
    {"Enhance w61 r10 mix", MP_calcPixelEnhance, 61, 29, 0.4f, 0.1f, 60.0f, false, false},
    {"Enhance w601 r10", MP_calcPixelEnhance, 601, 37, 0.4f, 0.1f, 100.0f, false, false},
    {"Enhance w601 r24 mix", MP_calcPixelEnhance, 601, 37, 0.2f, 1.0f, 60.0f, false, false},
    {"Enhance w601 r24 region", MP_calcPixelEnhance, 601, 37, 0.2f, 1.0f, 100.0f, true, false},
    {"Enhance w601 r154", MP_calcPixelEnhance, 601, 37, 0.7f, 1.0f, 100.0f, false, false},
    // The inner zone of 609 columns (10 .. 618) ends in a run of 16, one of 8 and one of 4.
    {"Enhance w629 r10 curve", MP_calcPixelEnhance, 629, 31, 0.4f, 0.1f, 100.0f, false, false, true},
    {"Enhance w629 r10 curve mix", MP_calcPixelEnhance, 629, 31, 0.4f, 0.1f, 60.0f, false, false, true},
    // One row of kernel columns inside the picture, none of them on the last pixel's column: that
    // pixel's support is empty.
    {"Enhance w8 r154 empty", MP_calcPixelEnhance, 8, 5, 0.7f, 1.0f, 100.0f, false, false},
    {"Enhance w61 panorama", MP_calcPixelEnhance, 61, 29, 0.4f, 0.1f, 100.0f, false, true},
    {"Enhance w601 r24 panorama", MP_calcPixelEnhance, 601, 37, 0.2f, 1.0f, 100.0f, false, true},
    {"Artwork w5", MP_calcPixelArtworkEnhance, 5, 19, 0.125f, 0.1f, 100.0f, false, false},
    {"Artwork w17 r10", MP_calcPixelArtworkEnhance, 17, 21, 0.4f, 0.1f, 100.0f, false, false},
    {"Artwork w61 r3 mix", MP_calcPixelArtworkEnhance, 61, 29, 0.125f, 0.1f, 60.0f, false, false},
    {"Artwork w601 r10", MP_calcPixelArtworkEnhance, 601, 37, 0.4f, 0.1f, 100.0f, false, false},
    {"Artwork w601 r24 region", MP_calcPixelArtworkEnhance, 601, 37, 0.2f, 1.0f, 100.0f, true, false},
    {"Artwork w601 r154 mix", MP_calcPixelArtworkEnhance, 601, 37, 0.7f, 1.0f, 60.0f, false, false},
    {"Artwork w629 r10", MP_calcPixelArtworkEnhance, 629, 31, 0.4f, 0.1f, 100.0f, false, false},
    {"Artwork w629 r10 mix", MP_calcPixelArtworkEnhance, 629, 31, 0.4f, 0.1f, 60.0f, false, false},
    {"Artwork w8 r154 empty", MP_calcPixelArtworkEnhance, 8, 5, 0.7f, 1.0f, 100.0f, false, false},
    // The last eight pixels in one block at the right edge, over the white corner block.
    {"Artwork w64 r3", MP_calcPixelArtworkEnhance, 64, 29, 0.125f, 0.1f, 100.0f, false, false},
    {"Artwork w61 panorama", MP_calcPixelArtworkEnhance, 61, 29, 0.4f, 0.1f, 100.0f, false, true},
};
constexpr size_t kEdgePinCount = sizeof(kEdgePinCases) / sizeof(kEdgePinCases[0]);

// Recorded hashes (two buffers, in place), in table order.
const uint64_t kEdgePinHashes[][2] = {
    {0x93815d4865fd8459ull, 0x93815d4865fd8459ull},  // Enhance w1
    {0x0907ed683ef626e2ull, 0x0907ed683ef626e2ull},  // Enhance w5
    {0x3cb6d15c77e91f32ull, 0x3cb6d15c77e91f32ull},  // Enhance w17 mix
    {0xee939619d1ad5d57ull, 0xee939619d1ad5d57ull},  // Enhance w17 r10
    {0x4660105c6af5a825ull, 0x4660105c6af5a825ull},  // Enhance w61 r3
    {0xd70e95b795f02df4ull, 0xd70e95b795f02df4ull},  // Enhance w61 r10 mix
    {0x78d6e8949fbc32dbull, 0x78d6e8949fbc32dbull},  // Enhance w601 r10
    {0x39cd145bcc00cb88ull, 0x39cd145bcc00cb88ull},  // Enhance w601 r24 mix
    {0x2d5454da08a6b4f9ull, 0x2d5454da08a6b4f9ull},  // Enhance w601 r24 region
    {0xfb06af849b23c6bbull, 0xfb06af849b23c6bbull},  // Enhance w601 r154
    {0xe071d27c5beadfb9ull, 0xe071d27c5beadfb9ull},  // Enhance w629 r10 curve
    {0xfa586bc25be282a8ull, 0xfa586bc25be282a8ull},  // Enhance w629 r10 curve mix
    {0x817ebf1cba430a2dull, 0x817ebf1cba430a2dull},  // Enhance w8 r154 empty
    {0xc1bb239432104b53ull, 0xc1bb239432104b53ull},  // Enhance w61 panorama
    {0xe79153030c2f07f7ull, 0xe79153030c2f07f7ull},  // Enhance w601 r24 panorama
    {0xd28c30ee7b72f7e1ull, 0xd28c30ee7b72f7e1ull},  // Artwork w5
    {0x478605953be28a59ull, 0x478605953be28a59ull},  // Artwork w17 r10
    {0x1909d3fa3c73126eull, 0x1909d3fa3c73126eull},  // Artwork w61 r3 mix
    {0x22695bf5d155e584ull, 0x22695bf5d155e584ull},  // Artwork w601 r10
    {0x45a01d340659b06cull, 0x45a01d340659b06cull},  // Artwork w601 r24 region
    {0xeb7662ad9da8ad7full, 0xeb7662ad9da8ad7full},  // Artwork w601 r154 mix
    {0xf01d16c2ae38cc9bull, 0xf01d16c2ae38cc9bull},  // Artwork w629 r10
    {0x7a6e647240a28ca6ull, 0x7a6e647240a28ca6ull},  // Artwork w629 r10 mix
    {0x7331069b065be8b4ull, 0x7331069b065be8b4ull},  // Artwork w8 r154 empty
    {0x7b0ed49989df7be3ull, 0x7b0ed49989df7be3ull},  // Artwork w64 r3
    {0xacc7066f21c19e38ull, 0xacc7066f21c19e38ull},  // Artwork w61 panorama
};

Params edgePinParams(const EdgePinCase& c) {
    Params p = FilterParams();
    p.previewscalingfactor = c.scale;
    p.p[0][0] = c.radius;
    const bool art = c.driver == MP_calcPixelArtworkEnhance;
    if (art) {
        p.p[1][0] = 0.5f;
    } else {
        p.p[1][0] = 0.6f, p.p[2][0] = 0.1f;
        FlatCurve(&p, 3, 1.0f);
        if (c.curve)
            for (int k = 0; k < 6; ++k) p.p[3][2 * k + 1] = 0.3f + 0.14f * (float)k;
    }
    const int combo = art ? 2 : 4;
    p.p[combo][0] = 0.0f;
    p.p[combo][1] = c.opacity;
    if (c.region) CentreRegion(&p, combo + 1);
    MP_CalcCircularKernelRows(std::max(1, (int)(c.radius * 500.0f * c.scale * p.unit_kernel_multiplier)), &p);
    return p;
}

class EdgeEnhancePin : public PinFixture {};

// Every difference -65535 .. 65535 through the eight-lane range weight and signed root against
// the tables the last run left: the edge enhancer's (weights in MP_ValueTable, roots in
// MP_DifferenceTable) or the artistic enhancer's (weights in MP_DifferenceTable); the number of
// differing entries (the first few reported).
__attribute__((target("avx2"))) int edgeLaneTableMismatches(bool artwork) {
    const float* weights = artwork ? MP_DifferenceTable : MP_ValueTable;
    int bad = 0;
    for (int d0 = -65535; d0 <= 65535; d0 += 8) {
        alignas(32) int d[8];
        alignas(32) float V[8], D[8];
        for (int l = 0; l < 8; ++l) d[l] = std::min(d0 + l, 65535);
        const __m256i dv = _mm256_load_si256(reinterpret_cast<const __m256i*>(d));
        const __m256 x = MP_EdgeScaled8(dv);
        _mm256_store_ps(V, MP_EdgeRangeWeight8(x));
        _mm256_store_ps(D, MP_EdgeSignedRoot8(x, dv));
        for (int l = 0; l < 8; ++l) {
            const float* v = &weights[65536 + d[l]];
            const float* r = artwork ? &D[l] : &MP_DifferenceTable[65536 + d[l]];
            if ((std::memcmp(v, &V[l], sizeof(float)) != 0 || std::memcmp(r, &D[l], sizeof(float)) != 0) && ++bad <= 5)
                ADD_FAILURE() << "difference " << d[l] << ": " << V[l] << ", " << D[l] << " instead of " << *v << ", "
                              << *r;
        }
    }
    return bad;
}

}  // namespace

// The lanes compute the tables' bits, -0 of the root at difference 0 included, for both filters.
TEST_F(EdgeEnhancePin, LaneTablesEqualTheTablesForEveryDifference) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2";
    for (const EdgePinCase& c : {kEdgePinCases[6], kEdgePinCases[kEdgePinCount - 5]}) {
        const bool artwork = c.driver == MP_calcPixelArtworkEnhance;
        int rc = 1;
        RunDriver(c.driver, c.w, c.h, PinGradientPicture(c.w, c.h, 1u), edgePinParams(c), &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        if (!artwork) {
            ASSERT_TRUE(std::signbit(MP_DifferenceTable[65536]));
        }
        EXPECT_EQ(edgeLaneTableMismatches(artwork), 0) << c.name;
    }
}

TEST_F(EdgeEnhancePin, GivesThePinnedSamplesOnEveryPathAndThreadCount) {
    PinHashTable table(kEdgePinHashes, kEdgePinCount);
    for (size_t k = 0; k < kEdgePinCount; ++k) {
        const EdgePinCase& c = kEdgePinCases[k];
        uint32_t seed = 2166136261u;  // from the name, so that a new case leaves the others' pictures
        for (const char* n = c.name; *n; ++n) seed = (seed ^ (uint8_t)*n) * 16777619u;
        const std::vector<u16> src = PinGradientPicture(c.w, c.h, seed);
        const Params p = edgePinParams(c);
        MP_UI_SetPanoramaMode(c.pano ? 1 : 0);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(c.name, c.driver, c.w, c.h, src, p, nullptr, &first, &firstInPlace));
        table.Check(k, c.name, first, firstInPlace);
    }
}
