// Colour luminosity, vibrance and smart vibrance against a plain per-pixel reference written
// here, sample for sample: the row loops (vector or plain) must give the bits of the scalar
// definition, on 1 and 8 threads, in place and on two buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_test_util.h"
#include "core/mp_simd_level.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "framework/mp_spline.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

// Intensity stops after the curve mix; the other two add a weight from hue and saturation, and
// Smart scales that weight once more.
enum class VibKind { Intensity, Vibrance, Smart };

// Truncates and does not round, so 0.5 gives 32767. The clamp keeps a luminance slightly above 1,
// which float sums can produce, inside the tables of 65536 entries.
int VibIndex16(float v) {
    const int i = (int)(v * 65535.0f);
    return i < 0 ? 0 : (i > 65535 ? 65535 : i);
}

// The lift keeps each channel at 0.001 or more, so the division by the largest channel in pixel()
// never meets a zero.
float VibLifted(u16 v) { return v * 1.5259022e-5f * 0.999f + 0.001f; }
float VibMin(float a, float b) { return b >= a ? a : b; }
float VibMax(float a, float b) { return a >= b ? a : b; }

// The scalar definition of the three filters (simple path: full opacity, no blend, no regions).
struct VibReference {
    // Both tables are built once per setting and read through VibIndex16: table by channel value,
    // curve by luminance.
    std::vector<float> table, curve;
    VibKind kind;
    float slider;

    VibReference(VibKind k, const Params& p) : table(65536), curve(65536), kind(k), slider(p.p[0][0]) {
        const float s = p.p[0][0];
        // The two halves meet at s = 0.5, where both give 1.25, so the effect has no jump there.
        // Slider 0 gives e = 0, 0.2 gives 0.5 and 1 gives 6.25.
        const float e = 10.0f * (s < 0.5f ? 0.25f * s : s - 0.375f);
        // n scales the table so that its last entry is about 1. Intensity takes the power in
        // double and the others in float; the results can differ in the last bit, so the two forms
        // must not be merged.
        const float n = k == VibKind::Intensity ? 1.0f / (float)std::pow(std::log(2.0), (double)e)
                                                : 1.0f / powf(logf(2.0f), e);
        // The first entry is the power of log(1) = 0, which is 0 for e > 0. For e = 0 powf returns
        // 1 there as well, so at slider 0 the whole table is 1.
        for (int i = 0; i < 65536; ++i) table[i] = powf(logf((float)i * 1.5259022e-5f + 1.0f), e) * n;
        const float* q = p.p[1];
        // The points are stored as x, y pairs, but the spline call wants the six x values first
        // and then the six y values.
        MP_FillSplineLUT(0, 65536, curve.data(), q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3], q[5],
                         q[7], q[9], q[11]);
    }

    void pixel(const u16* in, u16* out, const Params& p) const {
        const float s[3] = {VibLifted(in[0]), VibLifted(in[1]), VibLifted(in[2])};
        const float L = p.lumr * s[0] + p.lumg * s[1] + p.lumb * s[2];
        // The curve is read at the luminance of the lifted pixel, so one mask value applies to all
        // three channels.
        const float m = curve[VibIndex16(L)];
        const float t0 = table[VibIndex16(s[0])], t1 = table[VibIndex16(s[1])], t2 = table[VibIndex16(s[2])];
        const float sum = t0 + t1 + t2;
        // k brings the boosted channels back to the sum of the source channels. At slider 0 the
        // table values are 1, 1, 1, so k is the channel mean and all three become equal. The test
        // on sum avoids a division by zero.
        const float k = sum > 0.0f ? (s[0] + s[1] + s[2]) / sum : 1.0f;
        const float b[3] = {VibMin(t0 * k, 1.0f), VibMin(t1 * k, 1.0f), VibMin(t2 * k, 1.0f)};
        float f[3];
        // A mask of 0 keeps the lifted source and a mask of 1 takes the boosted channel. The order
        // of operations counts, because results are compared bit for bit.
        for (int j = 0; j < 3; ++j) f[j] = (1.0f - m) * s[j] + m * b[j];
        if (kind != VibKind::Intensity) {
            const float r = s[0], g = s[1], bl = s[2];
            const float mx = VibMax(r, VibMax(g, bl));
            const float mn = VibMin(r, VibMin(g, bl));
            float d = mx - mn;
            // Grey has no spread, and the hue would be 0 / 0. With d = 0.001 the hue becomes 0 and
            // the saturation stays small.
            if (d <= 0.0f) d = 0.001f;
            const float sat = d / mx;
            float h;
            // On a tie red wins over green and green over blue. For 40000, 40000, 10000 the red
            // branch gives 1 * 60 = 60 degrees. Vector code has to choose in the same order.
            if (r == mx) h = (g - bl) / d;
            else if (g == mx) h = (bl - r) / d + 2.0f;
            else h = (r - g) / d + 4.0f;
            h *= 60.0f;
            if (h < 0.0f) h += 360.0f;
            // Distance around the hue circle from 210 degrees, divided by 180: 0 at 210, 1 at 30.
            // Below 30 the shorter way passes through 0, so hue 0 gives 150 / 180 = 0.833.
            const float x = h >= 30.0f ? fabsf(210.0f - h) / 180.0f : (h + 150.0f) / 180.0f;
            // When raising, hues near 210 and pale colours get the most: hue 210 with saturation
            // 0.5 gives 0.75, hue 30 with saturation 1 gives 0. When lowering, hue plays no part:
            // slider 0.2 with saturation 1 gives 1 - (0.6 + 0.08) = 0.32.
            float v = slider >= 0.5f ? 1.0f - (sqrtf(x) + sat) * 0.5f
                                     : 1.0f - (0.6f * sat * sat + 0.4f * slider);
            // Raising fades out towards full saturation, and lowering fades out towards grey.
            if (kind == VibKind::Smart) v = slider >= 0.5f ? v * (1.0f - sat) : v * sat;
            for (int j = 0; j < 3; ++j) f[j] = (1.0f - v) * s[j] + v * f[j];
        }
        for (int j = 0; j < 3; ++j) {
            // Clamping comes before the cast because a float outside the range of u16 has no
            // defined conversion. The cast then truncates.
            const float c = f[j] > 0.0f ? (f[j] < 1.0f ? f[j] : 1.0f) : 0.0f;
            out[j] = (u16)(c * 65535.0f);
        }
    }

    std::vector<u16> run(const std::vector<u16>& src, const Params& p) const {
        std::vector<u16> out(src.size());
        for (size_t i = 0; i < src.size(); i += 3) pixel(&src[i], &out[i], p);
        return out;
    }
};

// Noise, then rows of hand-picked pixels: grey levels, black, white, primaries, ties of the
// largest channel (each hue branch), hues either side of 30 degrees, near-grey pixels.
std::vector<u16> VibImage(int w, int h) {
    std::vector<u16> v = NoiseImage<u16>((size_t)w * h * 3, 31);
    const u16 picked[][3] = {
        {0, 0, 0},         {65535, 65535, 65535}, {30000, 30000, 30000}, {1, 1, 1},
        {65535, 0, 0},     {0, 65535, 0},         {0, 0, 65535},         {65535, 65535, 0},
        {0, 65535, 65535}, {65535, 0, 65535},     {40000, 40000, 10000}, {10000, 40000, 40000},
        {40000, 10000, 40000}, {50000, 25000, 0}, {50000, 25001, 0},     {50000, 24999, 0},
        {30000, 30001, 30000}, {30001, 30000, 30000}, {30000, 30000, 30001}, {200, 100, 50},
        {65534, 65535, 65533}, {12345, 54321, 33333}, {60000, 2, 60001},  {7, 65535, 8},
    };
    const size_t n = sizeof(picked) / sizeof(picked[0]);
    // Stops at the end of the image if it has fewer pixels than the table. The picked pixels
    // continue into the next row when the image is narrower than 24 pixels.
    for (size_t i = 0; i < n && i * 3 + 2 < v.size(); ++i)
        for (int k = 0; k < 3; ++k) v[i * 3 + k] = picked[i][k];
    // A run of every grey level step and of slow colour ramps in the last rows.
    for (int x = 0; x < w; ++x) {
        // The last two rows are overwritten, so the image needs at least two rows, and at least
        // two columns because w - 1 is a divisor.
        u16* a = &v[((size_t)(h - 1) * w + x) * 3];
        a[0] = a[1] = a[2] = (u16)(x * 65535 / (w - 1));
        u16* b = &v[((size_t)(h - 2) * w + x) * 3];
        b[0] = (u16)(x * 65535 / (w - 1));
        // Red and green run against each other, so the largest channel changes from green to red
        // along the row while blue stays near 20000.
        b[1] = (u16)(65535 - b[0]);
        b[2] = (u16)(20000 + x * 7);
    }
    return v;
}

class ColourVibranceExact : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    // The SIMD limit and the sixteen-pixel switch are globals that the tests change. Without this
    // reset, later tests would run on whichever loop was chosen last.
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        MP_ColourBoostAVX512 = true;
    }
};

}  // namespace

TEST_F(ColourVibranceExact, EqualsThePlainDefinitionSampleForSample) {
    const int w = 67, h = 41;  // odd width: the vector loops' tails
    const std::vector<u16> src = VibImage(w, h);
    const struct {
        VibKind kind;
        FilterDriver driver;
    } drivers[] = {{VibKind::Intensity, MP_calcPixelColorIntensity},
                   {VibKind::Vibrance, MP_calcPixelColorVibrance},
                   {VibKind::Smart, MP_calcPixelSmartColorVibrance}};
    // 0.4999 and 0.5 sit on either side of the point where the exponent and the weight change
    // formula.
    const float sliders[] = {0.0f, 0.2f, 0.4999f, 0.5f, 0.5625f, 0.8f, 1.0f};
    // A curve that is 1 everywhere, one that is flat but partial, and one whose mask varies with
    // luminance.
    const float curves[][6] = {{1, 1, 1, 1, 1, 1}, {0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f},
                               {0.1f, 0.9f, 0.3f, 1.0f, 0.6f, 0.2f}};
    const auto caseParams = [](float slider, const float* curve) {
        Params p = FilterParams();
        p.p[0][0] = slider;
        for (int k = 0; k < 6; ++k) {
            p.p[1][2 * k] = 0.2f * (float)k;
            p.p[1][2 * k + 1] = curve[k];
        }
        p.p[2][1] = 100.0f;
        return p;
    };
    // The definition's samples of every case, once for all the loops below.
    std::vector<std::vector<u16>> expected;
    for (const auto& d : drivers)
        for (float slider : sliders)
            for (const auto& curve : curves) {
                const Params p = caseParams(slider, curve);
                // The results are stored in the order driver, slider, curve. The loops below read
                // them with a running index, so their nesting must stay the same.
                expected.push_back(VibReference(d.kind, p).run(src, p));
            }
    // Vector loops of sixteen pixels (where the processor has them), of eight, and plain.
    const MP_SimdLevel levels[] = {MP_SimdLevel::AVX512, MP_SimdLevel::AVX2, MP_SimdLevel::Scalar};
    for (int mode : {0, 1, 2}) {
        // Levels that cannot run here are skipped, so a machine without them still passes on the
        // remaining loops.
        if (!TestSimdLevelRuns(levels[mode])) continue;
        const bool vector = mode < 2;
        MP_SimdLevelLimit = vector ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
        // Modes 0 and 1 share the same limit; this switch alone decides between sixteen and eight
        // pixels a step.
        MP_ColourBoostAVX512 = mode == 0;
        // Starts again for each mode, as every mode is compared with the same stored results.
        size_t n = 0;
        for (const auto& d : drivers) {
            for (float slider : sliders) {
                for (const auto& curve : curves) {
                    const Params p = caseParams(slider, curve);
                    const std::vector<u16>& expect = expected[n++];
                    const std::string what = "driver " + std::to_string((int)d.kind) + " slider " +
                                             std::to_string(slider) + " curve " + std::to_string(curve[1]) +
                                             (mode == 0 ? " vector 16" : vector ? " vector 8" : " plain");
                    for (int threads : TestThreadCounts({1, 8})) {
                        SetThreads(threads);
                        int rc = 0;
                        EXPECT_EQ(RunDriver(d.driver, w, h, src, p, &rc), expect) << what << " " << threads << " threads";
                        EXPECT_EQ(rc, MP_SUCCESS);
                    }
                    EXPECT_EQ(RunDriverInPlace(d.driver, w, h, src, p), expect) << what << " in place";
                }
            }
        }
    }
}

// Narrow images: rows shorter than a vector, and a single column.
TEST_F(ColourVibranceExact, NarrowImagesEqualThePlainDefinition) {
    // Widths just below and above 8, 16 and 32 give rows that are all tail, or whole blocks with
    // one pixel left over.
    for (int w : {1, 3, 7, 9, 17, 31, 33}) {
        const int h = 5;
        const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 40 + w);
        Params p = FilterParams();
        p.p[0][0] = 0.7f;
        FlatCurve(&p, 1, 1.0f);
        p.p[2][1] = 100.0f;
        EXPECT_EQ(RunDriver(MP_calcPixelSmartColorVibrance, w, h, src, p),
                  VibReference(VibKind::Smart, p).run(src, p))
            << "width " << w;
        EXPECT_EQ(RunDriver(MP_calcPixelColorIntensity, w, h, src, p),
                  VibReference(VibKind::Intensity, p).run(src, p))
            << "width " << w;
    }
}

TEST_F(ColourVibranceExact, KeptFlatCurveFollowsEveryCurvePoint) {
    // A curve found to be 1 everywhere is remembered by its points: a run with the same points
    // skips the curve, and moving any point (or back) must give that setting's samples, also on
    // the plain rows, which read the curve pixel by pixel.
    const int w = 23, h = 9;
    const std::vector<u16> src = VibImage(w, h);
    Params flat = FilterParams();
    flat.p[0][0] = 0.7f;
    for (int k = 0; k < 6; ++k) flat.p[1][2 * k] = 0.2f * (float)k, flat.p[1][2 * k + 1] = 1.0f;
    flat.p[2][1] = 100.0f;
    for (bool vector : {true, false}) {
        MP_SimdLevelLimit = vector ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
        for (FilterDriver d : {MP_calcPixelColorIntensity, MP_calcPixelColorVibrance}) {
            const VibKind kind = d == MP_calcPixelColorIntensity ? VibKind::Intensity : VibKind::Vibrance;
            // The flat result is computed once, as the flat setting returns for each of the twelve
            // moved entries.
            const std::vector<u16> flatOut = VibReference(kind, flat).run(src, flat);
            for (int j = 0; j < 12; ++j) {
                Params moved = flat;
                // Even entries are x positions and move by 0.1; odd ones are heights and drop from
                // 1 to 0.7. Moving only an x checks that the remembered points include positions
                // as well as heights.
                moved.p[1][j] += j % 2 ? -0.3f : 0.1f;
                EXPECT_EQ(RunDriver(d, w, h, src, flat), flatOut) << "entry " << j << " vector " << vector;
                // The same call again on purpose: the first flat run follows a moved curve, the
                // second follows an identical one and can use the remembered result.
                EXPECT_EQ(RunDriver(d, w, h, src, flat), flatOut) << "entry " << j << " vector " << vector;
                EXPECT_EQ(RunDriver(d, w, h, src, moved), VibReference(kind, moved).run(src, moved))
                    << "entry " << j << " vector " << vector;
            }
        }
    }
}

// Rows of whole groups of sixteen-pixel blocks, of groups and single blocks, and of blocks and a
// tail: the vector loops may take several blocks a step, and every way through a row must give
// the definition's samples for every filter, slider side and masking curve.
TEST_F(ColourVibranceExact, RowsOfManyBlocksEqualThePlainDefinition) {
    const FilterDriver drivers[] = {MP_calcPixelColorIntensity, MP_calcPixelColorVibrance,
                                    MP_calcPixelSmartColorVibrance};
    const VibKind kinds[] = {VibKind::Intensity, VibKind::Vibrance, VibKind::Smart};
    const MP_SimdLevel levels[] = {MP_SimdLevel::AVX512, MP_SimdLevel::AVX2, MP_SimdLevel::Scalar};
    // In blocks of sixteen, 64 is exactly 4 blocks, 115 is 7 blocks and 3 pixels, and 158 is 9
    // blocks and 14 pixels.
    for (int w : {64, 115, 158}) {
        const int h = 7;
        const std::vector<u16> src = VibImage(w, h);
        for (float slider : {0.3f, 0.8f}) {
            for (float bend : {1.0f, 0.35f}) {
                Params p = FilterParams();
                p.p[0][0] = slider;
                for (int k = 0; k < 6; ++k) {
                    p.p[1][2 * k] = 0.2f * (float)k;
                    // Only the third point bends, so the setting with 0.35 needs the curve while
                    // the one with 1 is flat.
                    p.p[1][2 * k + 1] = k == 2 ? bend : 1.0f;
                }
                p.p[2][1] = 100.0f;
                for (int d = 0; d < 3; ++d) {
                    // Computed once per driver and setting, then compared with each mode and
                    // thread count.
                    const std::vector<u16> expect = VibReference(kinds[d], p).run(src, p);
                    for (int mode : {0, 1, 2}) {
                        if (!TestSimdLevelRuns(levels[mode])) continue;
                        MP_SimdLevelLimit = (mode < 2) ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
                        MP_ColourBoostAVX512 = mode == 0;
                        const std::string what = "width " + std::to_string(w) + " slider " + std::to_string(slider) +
                                                 " curve " + std::to_string(bend) + " driver " + std::to_string(d) +
                                                 " mode " + std::to_string(mode);
                        for (int threads : TestThreadCounts({1, 8})) {
                            SetThreads(threads);
                            EXPECT_EQ(RunDriver(drivers[d], w, h, src, p), expect) << what << " " << threads << " threads";
                        }
                        // Runs with the last thread count of the loop above, and checks that a row
                        // written over its own input is not read again after it has changed.
                        EXPECT_EQ(RunDriverInPlace(drivers[d], w, h, src, p), expect) << what << " in place";
                    }
                }
            }
        }
    }
}
