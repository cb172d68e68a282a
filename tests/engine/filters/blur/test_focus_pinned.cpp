// Focus pinned bit for bit: the sums run in groups of pixels side by side (the inner column zone
// in fours in the plain form, whole rows in sixteens with AVX-512 and in eights with AVX2, the
// mixing rows too); every grouping, thread count and in-place run must give the recorded samples.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

struct FocusPinCase {
    const char* name;
    int w, h;
    float blur, zone, cx, cy, opacity;
    float mode = 0.0f;  // blend mode of the mix
    bool region = false;  // a centre region (the mixing rows' region weights)
};

// Odd widths wide enough for several 16-pixel groups beside the edge zones; radius 3 step 1,
// radius 10 step 2 and radius 18 step 3; the last case mixes at 60 % (the blending rows).
const FocusPinCase kFocusPinCases[] = {
    {"r3", 157, 23, 0.012f, 0.5f, 0.5f, 0.5f, 100.0f},  {"r10", 203, 31, 0.04f, 0.3f, 0.3f, 0.6f, 100.0f},
    {"r18", 121, 37, 0.08f, 0.2f, 0.7f, 0.2f, 100.0f},  {"r18 narrow", 45, 29, 0.08f, 0.5f, 0.5f, 0.5f, 100.0f},
    {"r10 mixed", 99, 21, 0.04f, 0.5f, 0.5f, 0.5f, 60.0f},
    // Widths below, at and past the eight-pixel blocks, each plain and mixed (blend mode 6 as the
    // styles use it): the edge blocks whose columns leave the image on one or both sides, the
    // inner blocks and the pixels after the last whole block.
    {"w1 r10", 1, 13, 0.04f, 0.5f, 0.5f, 0.5f, 100.0f},
    {"w5 r10 mixed", 5, 13, 0.04f, 0.5f, 0.5f, 0.5f, 60.0f},
    {"w17 r18", 17, 19, 0.08f, 0.4f, 0.2f, 0.5f, 100.0f},
    {"w17 r3 mode 6", 17, 19, 0.012f, 0.4f, 0.2f, 0.5f, 75.0f, 6.0f},
    {"w61 r10", 61, 15, 0.04f, 0.3f, 0.6f, 0.4f, 100.0f},
    {"w61 r18 mode 6", 61, 15, 0.08f, 0.3f, 0.6f, 0.4f, 100.0f, 6.0f},
    {"w601 r18", 601, 9, 0.08f, 0.5f, 0.5f, 0.5f, 100.0f},
    {"w601 r10 mode 6", 601, 9, 0.04f, 0.2f, 0.3f, 0.5f, 40.0f, 6.0f},
    {"w61 r10 region", 61, 15, 0.04f, 0.3f, 0.6f, 0.4f, 100.0f, 0.0f, true},
    {"w601 r18 region mode 6", 601, 9, 0.08f, 0.5f, 0.5f, 0.5f, 100.0f, 6.0f, true},
};

const uint64_t kFocusPinHashes[] = {
    0x29bdd2410152071aull,  // r3
    0xa3c8005a1d50a92full,  // r10
    0xc40d5c28e70a75a2ull,  // r18
    0xeba84c22a86e7e98ull,  // r18 narrow
    0x663109567f0ccf98ull,  // r10 mixed
    0x4d3dc15c49d8f4dbull,  // w1 r10
    0x22a62f5aa019e5c9ull,  // w5 r10 mixed
    0xbea6a60cacb8510cull,  // w17 r18
    0x5b455043357c6732ull,  // w17 r3 mode 6
    0x50184d93f9d672acull,  // w61 r10
    0x539737314fa059fcull,  // w61 r18 mode 6
    0x6c4bcbb1eb5eec82ull,  // w601 r18
    0x24560ca9eec21f04ull,  // w601 r10 mode 6
    0x48620f1e7820a15dull,  // w61 r10 region
    0x04f0bf4aa8647e44ull,  // w601 r18 region mode 6
};

Params FocusPinParams(const FocusPinCase& pc) {
    Params p = FilterParams();
    p.p[0][0] = pc.blur;
    MP_CalcCircularKernelRows((int)(pc.blur * 500.0f * p.previewscalingfactor * p.unit_kernel_multiplier), &p);
    p.p[1][0] = pc.zone;
    p.p[2][0] = pc.cx;
    p.p[2][1] = pc.cy;
    p.p[3][0] = pc.mode;
    p.p[3][1] = pc.opacity;
    if (pc.region) CentreRegion(&p, 4);
    return p;
}

class FocusPinned : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        SetThreads(8);
    }
};

}  // namespace

TEST_F(FocusPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    const size_t count = sizeof(kFocusPinCases) / sizeof(kFocusPinCases[0]);
    const bool recorded = sizeof(kFocusPinHashes) / sizeof(uint64_t) == count;
    std::string table;
    for (size_t k = 0; k < count; ++k) {
        const FocusPinCase& pc = kFocusPinCases[k];
        const std::vector<u16> src = NoiseImage<u16>((size_t)pc.w * pc.h * 3, 17 + (int)k);
        const Params p = FocusPinParams(pc);
        std::vector<u16> first;
        for (MP_SimdLevel level : TestSimdLevels())
            for (int threads : TestThreadCounts({1, 8})) {
                MP_SimdLevelLimit = level;
                SetThreads(threads);
                int rc = 1;
                const std::vector<u16> out = RunDriver(MP_calcPixelFocus, pc.w, pc.h, src, p, &rc);
                ASSERT_EQ(rc, MP_SUCCESS) << pc.name;
                if (first.empty()) first = out;
                EXPECT_EQ(out, first) << pc.name << " at level " << (int)level << " on " << threads << " threads";
                EXPECT_EQ(RunDriverInPlace(MP_calcPixelFocus, pc.w, pc.h, src, p), first) << pc.name << " in place";
            }
        const uint64_t hash = PinSampleHash(first);
        char line[64];
        std::snprintf(line, sizeof line, "    0x%016llxull,  // %s\n", (unsigned long long)hash, pc.name);
        table += line;
        if (recorded) {
            EXPECT_EQ(hash, kFocusPinHashes[k]) << pc.name;
        }
    }
    if (!recorded) ADD_FAILURE() << "record these hashes in kFocusPinHashes:\n" << table;
}
