// The sixteen-pixel forms of the colour point filters against their chunk loops (and the
// computed stretches against their tables): widths that leave every remainder of sixteen (the
// last pixels of a band go through the chunk), heights that split into several bands, 1 and 8
// threads, two buffers and in place, the widest vector level against the AVX2 build and the
// baseline build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mp_simd_level.h"
#include "../filter_test_util.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

// One filter run. The driver and its settings stay the same at every vector level and thread
// count, so a difference in the output can only come from those; the name serves the failure
// messages.
struct WideCase {
    std::string name;
    FilterDriver driver;
    Params p;
};

// Each push_back stores its own copy of the settings, so a block can change p and push again
// without touching the cases already in the list. What a block doesn't overwrite carries over to
// its next case.
std::vector<WideCase> WideCases() {
    std::vector<WideCase> cs;
    {
        Params p = FilterParams();
        const float w[6] = {1.0f, 0.2f, 0.7f, 0.0f, 0.4f, 0.9f};
        for (int k = 0; k < 6; ++k) p.p[k][0] = w[k];
        // The 100 goes into the row after the last slider, so its index follows the number of
        // sliders: 6 here, 3 for the colour filter, 2 for light/shadow.
        p.p[6][1] = 100.0f;
        cs.push_back({"greyscale", MP_calcPixelGreyscale, p});
    }
    {
        Params p = FilterParams();
        p.p[0][0] = 0.5f, p.p[1][2] = 0.9f, p.p[1][3] = 0.7f, p.p[1][4] = 0.3f, p.p[2][1] = 100.0f;
        cs.push_back({"colour mix", MP_calcPixelColorMix, p});
        // Only these four values change; the 100 in p.p[2][1] stays from the case above.
        p.p[0][0] = 0.8f, p.p[1][2] = -0.6f, p.p[1][3] = 0.9f, p.p[1][4] = 1.0f;
        cs.push_back({"colour mix negative colour", MP_calcPixelColorMix, p});
    }
    {
        Params p = FilterParams();
        p.p[0][0] = 0.4f, p.p[1][0] = 0.8f, p.p[2][0] = 0.5f, p.p[3][1] = 100.0f;
        cs.push_back({"colour filter", MP_calcPixelColorFilter, p});
        // Intensity exactly 1 (the bench's setting) and just below it, at full strength.
        for (float e : {0.0f, 0.0001f}) {
            p.p[0][0] = 0.1f, p.p[1][0] = 1.0f, p.p[2][0] = e;
            // std::to_string prints six decimals, which keeps the two names apart: 0.000000 and
            // 0.000100.
            cs.push_back({"colour filter strong " + std::to_string(e), MP_calcPixelColorFilter, p});
        }
        p.p[0][0] = 0.0f, p.p[1][0] = 0.3f, p.p[2][0] = 0.0f;
        cs.push_back({"colour filter bench", MP_calcPixelColorFilter, p});
    }
    {
        Params p = FilterParams();
        p.p[0][0] = 0.2f, p.p[1][0] = 0.9f, p.p[2][1] = 100.0f;
        cs.push_back({"light/shadow", MP_calcPixelColorLightShadow, p});
    }
    for (float v : {0.2f, 0.8f, 1.0f, 1.2f}) {
        Params p = FilterParams();
        p.p[0][0] = v;
        cs.push_back({"synthetic exposure " + std::to_string(v), MP_calcPixelSyntheticExposePicture, p});
    }
    // The stretches computed on AVX-512 instead of looked up.
    {
        Params p = FilterParams();
        p.p[0][0] = 0.5f, p.p[1][0] = 0.7f, p.p[2][1] = 100.0f;
        cs.push_back({"normalise", MP_calcPixelBalanceShadowLight, p});
        Params r = FilterParams();
        const float w[6] = {0.1f, 0.9f, 0.5f, 0.2f, 1.0f, 0.4f};
        for (int k = 0; k < 6; ++k) r.p[k][0] = w[k];
        r.p[6][1] = 100.0f;
        cs.push_back({"normalise rgb", MP_calcPixelBalanceRGBShadowLight, r});
        Params q = FilterParams();
        q.p[0][0] = 1.0f, q.p[1][0] = 0.3f, q.p[2][0] = 0.6f, q.p[3][1] = 100.0f;
        cs.push_back({"weighed rgb", MP_calcPixelWeighedRGB, q});
    }
    return cs;
}

// The tests change two settings shared by the whole process, the vector level limit and the
// engine's thread count. TearDown also runs after a failed test, so the next one doesn't inherit a
// scalar limit or a single thread.
class PointWide : public ::testing::Test {
protected:
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        StartEngine(8);
    }
};

}  // namespace

// The run limited to Scalar on 8 threads is the reference, and every other run must equal it
// sample for sample.
TEST_F(PointWide, SixteenLanesEqualTheChunkLoopsAtEveryRemainder) {
    struct Size {
        int w, h;
    };
    // Widths 1, 7 and 15 are below sixteen, 16 fits exactly, 17 has one over, 37 is 2 x 16 + 5 and
    // 250 is 15 x 16 + 10.
    const Size sizes[] = {{1, 70}, {7, 9}, {15, 33}, {16, 5}, {17, 70}, {37, 41}, {250, 3}};
    for (const WideCase& c : WideCases()) {
        for (const Size sz : sizes) {
            const std::string at = c.name + " " + std::to_string(sz.w) + "x" + std::to_string(sz.h);
            std::vector<u16> src = NoiseImage<u16>((size_t)sz.w * sz.h * 3, (uint32_t)(sz.w * 31 + sz.h));
            // Greys, black and white among the noise (the tied-channel and zero branches).
            for (size_t i = 0; i + 2 < src.size(); i += 3 * 5) src[i + 1] = src[i + 2] = src[i];
            // Steps are multiples of 3, so whole pixels are set. Later loops win where they meet:
            // pixel 45 is first grey, then black; pixel 67 is first black, then white.
            for (size_t i = 3; i + 2 < src.size(); i += 3 * 11) src[i] = src[i + 1] = src[i + 2] = 0;
            for (size_t i = 6; i + 2 < src.size(); i += 3 * 13) src[i] = src[i + 1] = src[i + 2] = 65535;
            // Needed for every size, since the one-thread run at the end of the previous pass
            // leaves the engine at 1.
            StartEngine(8);
            MP_SimdLevelLimit = MP_SimdLevel::Scalar;
            const std::vector<u16> base = RunDriver(c.driver, sz.w, sz.h, src, c.p);
            if (kTestEveryVectorLevel) {
                MP_SimdLevelLimit = MP_SimdLevel::AVX2;
                EXPECT_EQ(RunDriver(c.driver, sz.w, sz.h, src, c.p), base) << at << ": AVX2 build";
            }
            // The limit is a ceiling: a processor without AVX-512 runs the best level it has.
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            EXPECT_EQ(RunDriver(c.driver, sz.w, sz.h, src, c.p), base) << at << ": widest build";
            // Here source and destination are one buffer, so a form that reads a sample after
            // overwriting it would show up.
            EXPECT_EQ(RunDriverInPlace(c.driver, sz.w, sz.h, src, c.p), base) << at << ": in place";
            if (TestOneThreadRuns()) {
                StartEngine(1);
                EXPECT_EQ(RunDriver(c.driver, sz.w, sz.h, src, c.p), base) << at << ": one thread";
            }
        }
    }
}

// The driver is called directly because both buffers are inputs: the destination must hold the
// current image before the call.
TEST_F(PointWide, OriginalBlendRowsEqualTheChunkLoopsAtEveryRemainder) {
    // The current image (the destination, blended in place) and the unprocessed one (the source)
    // differ; strength 0 gives 2d - o, past both clamps; the mask 1 everywhere or flat below 1.
    struct Setting {
        float strength, mask;
    };
    // With strength 0, d = 60000 and o = 10000 give 110000, above 65535, while d = 10000 and o =
    // 60000 give -40000, below 0.
    const Setting settings[] = {{0.7f, 1.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.999f}};
    const int sizes[][2] = {{1, 70}, {7, 9}, {15, 33}, {16, 5}, {17, 70}, {37, 41}, {601, 3}};
    for (const Setting st : settings) {
        Params p = FilterParams();
        p.p[0][0] = st.strength, p.p[2][1] = 100.0f;
        FlatCurve(&p, 1, st.mask);
        for (const auto& sz : sizes) {
            const int w = sz[0], h = sz[1];
            const std::string at = std::to_string(st.strength) + "/" + std::to_string(st.mask) + " " +
                                   std::to_string(w) + "x" + std::to_string(h);
            const std::vector<u16> cur = NoiseImage<u16>((size_t)w * h * 3, (uint32_t)(w * 7 + h));
            // The two seeds differ by 6w + 1, so they are never equal and the images are not the
            // same noise.
            const std::vector<u16> orig = NoiseImage<u16>((size_t)w * h * 3, (uint32_t)(w * 13 + h + 1));
            // Every run starts from fresh copies, because the blend overwrites its destination;
            // reusing it would blend an already blended image.
            auto run = [&]() {
                std::vector<u16> o = orig, out = cur;
                Params q = p;
                EXPECT_EQ(MP_calcPixelOriginalBlend(w, h, o.data(), out.data(), 6, 6, &q), MP_SUCCESS) << at;
                EXPECT_EQ(o, orig) << at << ": the unprocessed image must not change";
                return out;
            };
            StartEngine(8);
            MP_SimdLevelLimit = MP_SimdLevel::Scalar;
            const std::vector<u16> base = run();
            // If the filter left the image alone, all levels would agree and the comparisons below
            // would pass without testing the blend.
            EXPECT_NE(base, cur) << at;
            if (kTestEveryVectorLevel) {
                MP_SimdLevelLimit = MP_SimdLevel::AVX2;
                EXPECT_EQ(run(), base) << at << ": AVX2 build";
            }
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            EXPECT_EQ(run(), base) << at << ": widest build";
            if (TestOneThreadRuns()) {
                StartEngine(1);
                EXPECT_EQ(run(), base) << at << ": one thread";
            }
        }
    }
}
