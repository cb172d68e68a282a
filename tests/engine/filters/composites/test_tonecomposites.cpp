// Tone calibration, brightness flattening and histogram equalisation: what they hand to their
// sub-filters, neutral settings, the caller's record, the kernel table and the driver contract.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"

namespace {

class ToneComposites : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// Writes six curve points as alternating x and y, the layout the curve drivers read. Point k lands
// in entries 2k and 2k + 1, so k = 2 fills entries 4 and 5.
void ToneCurveSlot(Params* p, int slot, const float x[6], const float y[6]) {
    for (int k = 0; k < 6; ++k) {
        p->p[slot][2 * k] = x[k];
        p->p[slot][2 * k + 1] = y[k];
    }
}

// Strength in slot 0 and the blend in slot 1, so a region for this filter starts in slot 2.
Params EqualizeParams(float strength) {
    Params p = FilterParams();
    p.p[0][0] = strength;
    p.p[1][0] = 0.0f;
    p.p[1][1] = 100.0f;
    return p;
}

TEST_F(ToneComposites, EqualisationKeepsTheCallersRecordAndHandsItsCurveToTheToneCurve) {
    const int w = 60, h = 50;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 21);
    Params p = EqualizeParams(0.8f);
    CentreRegion(&p, 2);
    p.p[1][1] = 70.0f;
    // The snapshot is taken after the region and the opacity are set; taken earlier, it would
    // differ from p even if the driver wrote nothing.
    const Params before = p;
    std::vector<u16> out(src.size());
    std::vector<u16> in = src;
    // The driver gets the address of p itself, so a write to the caller's record shows up in the
    // byte comparison that follows.
    ASSERT_EQ(MP_calcPixelHistogramEqualize(w, h, in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
    EXPECT_EQ(std::memcmp(&p, &before, sizeof(Params)), 0) << "the caller's record is unchanged";
    // A second run of the same record gives the same image.
    std::vector<u16> again(src.size());
    ASSERT_EQ(MP_calcPixelHistogramEqualize(w, h, in.data(), again.data(), 6, 6, &p), MP_SUCCESS);
    EXPECT_EQ(again, out);

    // Strength 0: the diagonal through 0.2 .. 0.8.
    Params diag = FilterParams();
    DiagonalCurve(&diag, 0);
    diag.p[1][0] = 0.0f;
    diag.p[1][1] = 100.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelHistogramEqualize, w, h, src, EqualizeParams(0.0f)),
              RunDriver(MP_calcPixelGradationLagrange, w, h, src, diag));

    // All sampled luminances in bins 0..9: every share is 0, strength 1 gives 0.13, 0.12, 0.18, 0.52.
    const float x[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    // The two outer points lose 0.35 of their value and the two inner ones 0.7, so the curve dips
    // from 0.13 to 0.12 before it rises. The products stay written out because the image
    // comparison is exact and a rounded literal could differ in the last float bit.
    const float y[6] = {0.0f, 0.2f - 0.2f * 0.35f, 0.4f - 0.4f * 0.7f, 0.6f - 0.6f * 0.7f, 0.8f - 0.8f * 0.35f, 1.0f};
    // Copying diag keeps its blend slot, so only the curve in slot 0 changes.
    Params curve = diag;
    ToneCurveSlot(&curve, 0, x, y);
    std::vector<u16> noisyDark = NoiseImage<u16>((size_t)w * h * 3, 5);
    // The remainder leaves samples of 0 to 29 out of 65535, far below the first inner curve point
    // at 0.2, which is about 13107.
    for (u16& v : noisyDark) v = (u16)(v % 30);
    EXPECT_EQ(RunDriver(MP_calcPixelHistogramEqualize, w, h, noisyDark, EqualizeParams(1.0f)),
              RunDriver(MP_calcPixelGradationLagrange, w, h, noisyDark, curve));
}

// Slot 0 is the strength under test and slot 4 the blend. The base tone sits in entries 2 to 4 of
// slot 3: 0.45 of full scale is about 29491, close to the flat colour of 30000, 29000, 31000 used
// below, so that area counts as near the base tone.
Params FlattenParams(float strength) {
    Params p = FilterParams();
    p.p[0][0] = strength;
    p.p[1][0] = 0.2f;
    p.p[2][0] = 0.3f;
    p.p[3][2] = p.p[3][3] = p.p[3][4] = 0.45f;
    p.p[4][0] = 0.0f;
    p.p[4][1] = 100.0f;
    return p;
}

TEST_F(ToneComposites, FlatteningAtStrengthZeroReturnsTheSource) {
    const int w = 40, h = 30;
    std::vector<u16> src = Uniform(w, h, 30000, 29000, 31000);
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 8);
    // Half of the 3600 samples are replaced. A row has 120, so the noise fills the upper 15 rows
    // and the lower 15 stay flat.
    for (size_t i = 0; i < src.size() / 2; ++i) src[i] = noise[i];  // a textured half
    EXPECT_EQ(RunDriver(MP_calcPixelFlattenLuminance, w, h, src, FlattenParams(0.0f)), src);
    EXPECT_EQ(RunDriverInPlace(MP_calcPixelFlattenLuminance, w, h, src, FlattenParams(0.0f)), src);
    // At full strength the flat half of the base tone changes, the textured half barely.
    const std::vector<u16> full = RunDriver(MP_calcPixelFlattenLuminance, w, h, src, FlattenParams(1.0f));
    // With 40 x 30 pixels this is 3600 - 123 - 15 = 3462, the red sample of column 34 in row 28.
    // That lies in the flat half and off the picture border.
    const size_t last = src.size() - 3 * (w + 1) - 3 * 5;
    EXPECT_NE(full[last], src[last]);
}

TEST_F(ToneComposites, FlatteningContract) {
    ExpectDriverContract(MP_calcPixelFlattenLuminance, FlattenParams(0.75f));
    Params blend = FlattenParams(0.75f);
    blend.p[4][0] = 5.0f;
    blend.p[4][1] = 60.0f;
    // The blend is in slot 4, so the region goes into slot 5.
    CentreRegion(&blend, 5);
    ExpectDriverContract(MP_calcPixelFlattenLuminance, blend);
    ExpectRunsByName("MP_calcPixelFlattenLuminance", MP_calcPixelFlattenLuminance, FlattenParams(0.75f));
}

// Slots 0 to 3 are the red, green, blue and luminance sliders, where 0.5 stands for an unchanged
// curve. Slot 5 switches the display marks, slot 6 holds the reference tone in entries 2 to 4, and
// slot 7 is the blend.
Params CalibrateParams(float r, float g, float b, float l, float smooth = 0.5f) {
    Params p = FilterParams();
    p.p[0][0] = r;
    p.p[1][0] = g;
    p.p[2][0] = b;
    p.p[3][0] = l;
    p.p[4][0] = smooth;
    p.p[5][0] = 0.0f;
    p.p[6][2] = p.p[6][3] = p.p[6][4] = 0.5f;
    p.p[7][0] = 0.0f;
    p.p[7][1] = 100.0f;
    return p;
}

TEST_F(ToneComposites, CalibrationRunsTheChannelAndLuminanceCurves) {
    const int w = 33, h = 21;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 13);
    // "Rot" at 1 with the reference 0.5 and sigma 0.3.
    const float x[6] = {0.0f, 0.27f, 0.45f, 0.55f, 0.73f, 1.0f};
    // Each inner point moves part of the way towards 1: the two next to the reference by half, the
    // two outer ones by 0.15. So 0.45 becomes 0.45 + 0.5 x 0.55 = 0.725, and 0.73 becomes 0.73 +
    // 0.15 x 0.27 = 0.7705.
    const float yr[6] = {0.0f, 0.3795f, 0.725f, 0.775f, 0.7705f, 1.0f};
    Params ch = FilterParams();
    ToneCurveSlot(&ch, 0, x, yr);
    // Green and blue get x as y too. Their sliders stand at 0.5, so their points lie on the
    // diagonal.
    ToneCurveSlot(&ch, 1, x, x);
    ToneCurveSlot(&ch, 2, x, x);
    ch.p[3][1] = 100.0f;
    const std::vector<u16> channels = RunDriver(MP_calcPixelColorGradation, w, h, src, ch);
    Params lum = FilterParams();
    ToneCurveSlot(&lum, 0, x, x);
    lum.p[1][1] = 100.0f;
    // The luminance curve runs on the result of the channel curves, not on the source. It is run
    // even though its points lie on the diagonal, so the reference goes through both passes and
    // their rounding.
    const std::vector<u16> expect = RunDriver(MP_calcPixelGradationLagrange, w, h, channels, lum);
    // One code value of difference is allowed here, unlike the exact comparisons of the
    // equalisation test.
    EXPECT_LE(MaxDiff(RunDriver(MP_calcPixelToneCalibrate, w, h, src, CalibrateParams(1.0f, 0.5f, 0.5f, 0.5f)), expect),
              1);
    // "Rot" at 0 lowers the red channel instead.
    const std::vector<u16> low = RunDriver(MP_calcPixelToneCalibrate, w, h, src, CalibrateParams(0.0f, 0.5f, 0.5f, 0.5f));
    const std::vector<u16> mid = RunDriver(MP_calcPixelToneCalibrate, w, h, src, CalibrateParams(0.5f, 0.5f, 0.5f, 0.5f));
    long long dr = 0;
    // Steps of three visit the red samples only. The sum is signed because the result has to be
    // negative.
    for (size_t i = 0; i < src.size(); i += 3) dr += (long long)low[i] - mid[i];
    EXPECT_LT(dr, 0);
}

TEST_F(ToneComposites, CalibrationDisplayMarksAndTinyImages) {
    Params p = CalibrateParams(0.8f, 0.3f, 0.5f, 0.6f);
    // Slot 5 is the only difference between p and off, so a difference between the two images
    // comes from the marks.
    p.p[5][0] = 1.0f;
    const int w = 40, h = 30;
    const std::vector<u16> src = Uniform(w, h, 1000, 1000, 1000);
    Params off = p;
    off.p[5][0] = 0.0f;
    EXPECT_NE(RunDriver(MP_calcPixelToneCalibrate, w, h, src, p), RunDriver(MP_calcPixelToneCalibrate, w, h, src, off));
    // Under 3 x 3 pixels no marks are drawn (and nothing is written outside the image).
    for (int s : {1, 2}) {
        const std::vector<u16> tiny = Uniform(s, s, 1000, 1000, 1000);
        EXPECT_EQ(RunDriver(MP_calcPixelToneCalibrate, s, s, tiny, p), RunDriver(MP_calcPixelToneCalibrate, s, s, tiny, off));
    }
}

TEST_F(ToneComposites, Contracts) {
    const Params cal = CalibrateParams(0.8f, 0.3f, 0.5f, 0.6f);
    ExpectDriverContract(MP_calcPixelToneCalibrate, cal);
    Params blend = cal;
    blend.p[7][0] = 2.0f;
    blend.p[7][1] = 50.0f;
    // The region follows the blend slot 7.
    CentreRegion(&blend, 8);
    ExpectDriverContract(MP_calcPixelToneCalibrate, blend);
    ExpectRunsByName("MP_calcPixelToneCalibrate", MP_calcPixelToneCalibrate, cal);
    ExpectDriverContract(MP_calcPixelHistogramEqualize, EqualizeParams(0.7f));
    ExpectRunsByName("MP_calcPixelHistogramEqualize", MP_calcPixelHistogramEqualize, EqualizeParams(0.7f));
}

}  // namespace
