// Light tuner, soft relief and photo reflector: the light factors of flat images, the direction
// of the light, edge and panorama cases, the kernel table and the driver contract.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "core/mp_simd_level.h"

namespace {

// The fixture starts the engine on 8 threads before each test. Panorama mode is global state that
// outlives a test, so it is put back to 0 afterwards even when an expectation failed.
class Relight : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

// FilterParams give r = 12 for the radius slider at 0.5 and for the reflector.
Params RelightBase() {
    Params p = FilterParams();
    // The kernel rows are stored in the parameters for radius 12, so a test that needs other rows
    // has to overwrite them after this call.
    MP_CalcCircularKernelRows(12, &p);
    return p;
}

// Slot 2 is the light's position, with 0.5, 0.5 straight above the image, and slot 3 the mixing,
// where 100 in its second value leaves the result unmixed.
Params TunerParams(float x = 0.4f, float y = 0.4f, float sharp = 0.5f) {
    Params p = RelightBase();
    p.p[0][0] = 0.5f;
    p.p[1][0] = sharp;
    p.p[2][0] = x;
    p.p[2][1] = y;
    p.p[3][0] = 0.0f;
    p.p[3][1] = 100.0f;
    return p;
}

// Here the light's position sits in slot 4, the tint in slot 5 from its third value on and the
// mixing in slot 6; a tone of 0 switches the toning off.
Params ReliefParams(float tone = 0.5f, float x = 0.4f, float y = 0.4f) {
    Params p = RelightBase();
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.75f;
    p.p[2][0] = 0.35f;
    p.p[3][0] = tone;
    p.p[4][0] = x;
    p.p[4][1] = y;
    p.p[5][2] = 0.47f;
    p.p[5][3] = 0.33f;
    p.p[5][4] = 0.16f;
    p.p[6][0] = 0.0f;
    p.p[6][1] = 100.0f;
    return p;
}

// The light stands at 0.25, 0.25 and its colour fills slot 1 from the third value on. The expected
// length in ReflectorAddsLightByLuminance depends on this position.
Params ReflectorParams(float r = 0.9f, float g = 0.9f, float b = 0.6f) {
    Params p = RelightBase();
    p.p[0][0] = 0.25f;
    p.p[0][1] = 0.25f;
    p.p[1][2] = r;
    p.p[1][3] = g;
    p.p[1][4] = b;
    p.p[2][0] = 0.0f;
    p.p[2][1] = 100.0f;
    return p;
}

TEST_F(Relight, TunerOnAFlatImage) {
    const int w = 40, h = 30;
    const std::vector<u16> src = Uniform(w, h, 30000, 20000, 10000);
    // Light from straight above: c = 1, factor 1 + e / 2.
    const float e = 0.5f * 2.0f + 0.001f;
    std::vector<u16> out = RunDriver(MP_calcPixelLightTuner, w, h, src, TunerParams(0.5f, 0.5f));
    // With e = 1.001 the factor is 1.5005, so 30000, 20000 and 10000 become about 45015, 30010 and
    // 15005, none of which reaches the clamp at 65535.
    const float k = 1.0f + e * 0.5f;
    EXPECT_EQ(out[0], (u16)(30000.0f * k));
    EXPECT_EQ(out[1], (u16)(20000.0f * k));
    EXPECT_EQ(out[2], (u16)(10000.0f * k));
    // A second run on a freshly built image must repeat the first bit for bit.
    EXPECT_EQ(out, RunDriver(MP_calcPixelLightTuner, w, h, Uniform(w, h, 30000, 20000, 10000), TunerParams(0.5f, 0.5f)));
    // The default position: c = 0.1 / sqrt(0.015).
    out = RunDriver(MP_calcPixelLightTuner, w, h, src, TunerParams());
    // The cosine is about 0.8165, which lowers the factor from 1.5005 to about 1.225 and takes
    // 30000 to about 36747.
    const float kd = powf(0.1f / sqrtf(0.015f), e) * k;
    EXPECT_NEAR(out[3 * (w * 15 + 20)], 30000.0f * kd, 3);
    // "Lichtschaerfe" 0: practically unchanged.
    out = RunDriver(MP_calcPixelLightTuner, w, h, src, TunerParams(0.4f, 0.4f, 0.0f));
    // Here e is only 0.001, so both the power and the gain stay close to 1 and the sample moves by
    // about 9.
    EXPECT_NEAR(out[0], 30000, 30);
}

TEST_F(Relight, TunerLightFromTheLeftBrightensSlopesRisingToTheRight) {
    const int w = 60, h = 40;
    std::vector<u16> src((size_t)w * h * 3);
    // The ramp ends at 10000 + 700 * 59 = 51300, so no sample wraps in u16.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) src[3 * ((size_t)y * w + x) + k] = (u16)(10000 + 700 * x);
    const std::vector<u16> left = RunDriver(MP_calcPixelLightTuner, w, h, src, TunerParams(0.2f, 0.5f));
    const std::vector<u16> right = RunDriver(MP_calcPixelLightTuner, w, h, src, TunerParams(0.8f, 0.5f));
    // Pixel (30, 20) is more than 12 pixels from every border, so a radius 12 window around it
    // sees only the ramp.
    const size_t centre = 3 * ((size_t)20 * w + 30);
    EXPECT_GT(left[centre], right[centre]);
}

TEST_F(Relight, RowsWiderThanTheRadiusAndNarrowPanoramas) {
    const int w = 3, h = 20;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2);
    Params wide = TunerParams();
    MP_CalcCircularKernelRows(400, &wide);  // rows of another kernel's radius
    int rc = 1;
    RunDriver(MP_calcPixelLightTuner, w, h, src, wide, &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
    // The mode stays on for the rest of the test, so the 3 pixel wide image and the contract
    // checks both run as panoramas.
    MP_UI_SetPanoramaMode(1);
    for (FilterDriver d : {MP_calcPixelLightTuner, MP_calcPixelSoftRelief, MP_calcPixelAddReflector}) {
        const Params p = d == MP_calcPixelLightTuner ? TunerParams() : d == MP_calcPixelSoftRelief ? ReliefParams()
                                                                                                  : ReflectorParams();
        RunDriver(d, w, h, src, p, &rc);
        EXPECT_EQ(rc, MP_SUCCESS);
        ExpectDriverContract(d, p, 37, 90);
    }
}

TEST_F(Relight, SoftReliefWithoutToningIsTheLitColour) {
    const int w = 60, h = 40;
    const std::vector<u16> src = Uniform(w, h, 30000, 20000, 10000);
    const std::vector<u16> out = RunDriver(MP_calcPixelSoftRelief, w, h, src, ReliefParams(0.0f, 0.5f, 0.5f));
    // The factor is 1 + 1.126 / 2 = 1.563, giving about 46890 and 31260 for the first two
    // channels.
    const float k = 1.0f + (0.75f * 1.5f + 0.001f) * 0.5f;
    const size_t centre = 3 * ((size_t)20 * w + 30);
    EXPECT_NEAR(out[centre], 30000.0f * k, 30);
    EXPECT_NEAR(out[centre + 1], 20000.0f * k, 20);
    // Full toning pulls the colour towards the tint's direction.
    const std::vector<u16> toned = RunDriver(MP_calcPixelSoftRelief, w, h, src, ReliefParams(1.0f, 0.5f, 0.5f));
    EXPECT_NE(toned[centre], out[centre]);
    // Black must stay exactly black, here on an image smaller than the kernel's radius.
    EXPECT_EQ(RunDriver(MP_calcPixelSoftRelief, 8, 8, Uniform(8, 8, 0, 0, 0), ReliefParams(0.0f)),
              Uniform(8, 8, 0, 0, 0));
}

TEST_F(Relight, ReflectorAddsLightByLuminance) {
    const int w = 40, h = 30;
    const std::vector<u16> src = Uniform(w, h, 30000, 30000, 30000);
    const std::vector<u16> out = RunDriver(MP_calcPixelAddReflector, w, h, src, ReflectorParams(1.0f, 0.0f, 0.0f));
    // The squares are those of 0.125, 0.125 and 0.15, so L is about 0.232 and the cosine c about
    // 0.647.
    const float L = sqrtf(0.015625f + 0.015625f + 0.0225f);
    const float c = 0.15f / L;
    const float k = powf(c, 4.001f) * 3.0005f;
    // The luminance is formed in integers: the truncated weights 3481, 11721 and 1181 add up to
    // 16383, not 16384, so 30000 gives 29998.
    const float Y0 = (float)((30000 * ((int)(0.2125f * 16384) + (int)(0.7154f * 16384) + (int)(0.0721f * 16384))) >> 14) *
                     MP_SAMPLE_SCALE;
    const float a = k * Y0 * 0.95f * L;
    // The added light is worth about 3469 levels, so red ends near 33469.
    EXPECT_NEAR(out[0], (30000 * MP_SAMPLE_SCALE + a / 1.001f) * 65535.0f, 3);
    EXPECT_NEAR(out[1], 30000, 1) << "a pure red reflector adds to red only";
    // The added light is proportional to the luminance, so black gains nothing even from a bright
    // reflector.
    EXPECT_EQ(RunDriver(MP_calcPixelAddReflector, w, h, Uniform(w, h, 0, 0, 0), ReflectorParams()),
              Uniform(w, h, 0, 0, 0));
    EXPECT_EQ(RunDriver(MP_calcPixelAddReflector, w, h, src, ReflectorParams(0.0f, 0.0f, 0.0f)), RoundTrip(src));
}

TEST_F(Relight, EightPixelWalkEqualsThePlainWalk) {
    // A width of 97 is twelve groups of eight and one pixel over, so the rows do not divide evenly
    // into groups.
    const int w = 97, h = 45;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 31);
    for (int pano = 0; pano < 2; ++pano) {
        MP_UI_SetPanoramaMode(pano);
        for (FilterDriver d : {MP_calcPixelLightTuner, MP_calcPixelSoftRelief, MP_calcPixelAddReflector}) {
            Params p = d == MP_calcPixelLightTuner ? TunerParams() : d == MP_calcPixelSoftRelief ? ReliefParams()
                                                                                                : ReflectorParams();
            for (int blend = 0; blend < 2; ++blend) {
                // The region goes into the slot after the mixing slot, which differs by driver. It
                // changes p itself, so the plain pass has to come first.
                if (blend) CentreRegion(&p, d == MP_calcPixelLightTuner ? 4 : d == MP_calcPixelSoftRelief ? 7 : 3);
                MP_SimdLevelLimit = MP_SimdLevel::Scalar;
                const std::vector<u16> plain = RunDriver(d, w, h, src, p);
                // Raising the limit again selects the wide path for the comparison and also keeps
                // the scalar cap from reaching later tests.
                MP_SimdLevelLimit = MP_SimdLevel::AVX512;
                EXPECT_EQ(RunDriver(d, w, h, src, p), plain) << pano << " " << blend;
            }
        }
    }
}

TEST_F(Relight, Contracts) {
    const struct {
        const char* name;
        FilterDriver d;
        Params p;
        // combo is the slot of the mixing mode and opacity, geometry the slot of the region; both
        // must match the layout of the builder that made p.
        int combo, geometry;
    } cases[] = {{"MP_calcPixelLightTuner", MP_calcPixelLightTuner, TunerParams(), 3, 4},
                 {"MP_calcPixelSoftRelief", MP_calcPixelSoftRelief, ReliefParams(), 6, 7},
                 {"MP_calcPixelAddReflector", MP_calcPixelAddReflector, ReflectorParams(), 2, 3}};
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        ExpectDriverContract(cs.d, cs.p);
        // The mixed settings go into a copy, because the run by name below still needs the unmixed
        // parameters.
        Params blend = cs.p;
        blend.p[cs.combo][0] = 4.0f;
        blend.p[cs.combo][1] = 60.0f;
        CentreRegion(&blend, cs.geometry);
        ExpectDriverContract(cs.d, blend);
        ExpectRunsByName(cs.name, cs.d, cs.p, 41, 23, false);
    }
}

}  // namespace
