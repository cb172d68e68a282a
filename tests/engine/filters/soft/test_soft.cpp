// The soft family: clarity, soft contrast, soft detail, soft contour, intense glow, edge light,
// and the in-place routines of the iterative tone mapping.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"
#include "framework/mp_frame.h"
#include "filters/soft/mp_soft.h"

namespace {

// Runs six filters from one table through shared checks, so that a new table row is covered by the
// contract test without further code. The table says which slots a filter uses and whether it
// reads the destination, and that flag picks the in-place contract or the general driver contract.
// Other tests address rows by index and check neutral settings, brightness and the in-place
// routines against their drivers. Supersampling and panorama mode are global, so TearDown resets
// them.
class Soft : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_UI_SetSupersampling(0);
        MP_UI_SetPanoramaMode(0);
    }
};

// combo is the slot holding the opacity pair, with the centre region in the slot after it; curve
// is the masking curve's slot, or -1 for none. g and t are the defaults for slots 0 and 1.
struct SoftKernel {
    const char* name;
    FilterDriver driver;
    bool readsDestination;
    int combo, curve;
    float g, t;
};

// The order matters: tests below pick rows by number, for example 0 for the detail filter without
// a curve and 5 for the border light. Append new rows at the end.
const SoftKernel kSoft[] = {
    {"MP_calcPixelSoftAstroDetail", MP_calcPixelSoftAstroDetail, false, 2, -1, 0.5f, 0.3f},
    {"MP_calcPixelSoftContrast", MP_calcPixelSoftContrast, false, 3, 2, 0.75f, 0.375f},
    {"MP_calcPixelSoftDetail", MP_calcPixelSoftDetail, true, 3, 2, 0.4f, 0.75f},
    {"MP_calcPixelSoftContour", MP_calcPixelSoftContour, true, 3, 2, 0.498f, 0.25f},
    {"MP_calcPixelSoftRGBContrast", MP_calcPixelSoftRGBContrast, true, 3, 2, 0.5f, 0.5f},
    {"MP_calcPixelSoftBorderlight", MP_calcPixelSoftBorderlight, true, 7, 6, 0.75f, 0.05f},
};

// Row 5, for example, gets 0.75 and 0.05 in slots 0 and 1, 0.25 in slots 2 to 5, a flat curve of 1
// in slot 6 and opacity 100 in slot 7.
Params Defaults(const SoftKernel& k) {
    Params p = FilterParams();
    p.p[0][0] = k.g;
    p.p[1][0] = k.t;
    if (k.combo == 7)
        for (int s = 2; s <= 5; ++s) p.p[s][0] = 0.25f;
    // A curve of -1 has to be skipped, as it would index before the first slot.
    if (k.curve >= 0) FlatCurve(&p, k.curve, 1.0f);
    p.p[k.combo][0] = 0.0f;
    p.p[k.combo][1] = 100.0f;
    return p;
}

// The contract of the filters that read their input from the destination: in place, 1 thread
// equals 8 threads, an abort leaves the image as it was.
void ExpectInPlaceContract(FilterDriver d, const Params& p, int w = 37, int h = 150) {
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 41);
    SetThreads(1);
    const std::vector<u16> one = RunDriverInPlace(d, w, h, src, p);
    SetThreads(8);
    EXPECT_EQ(RunDriverInPlace(d, w, h, src, p), one) << "1 thread must equal 8 threads";
    // The image must change, or the two unchanged-image checks after an abort would prove nothing.
    EXPECT_NE(one, src);
    MP_UI_SetAbort(1);
    std::vector<u16> img = src;
    Params q = p;
    EXPECT_EQ(d(w, h, img.data(), img.data(), 6, 6, &q), MP_ABORTED);
    MP_UI_SetAbort(0);
    EXPECT_EQ(img, src);
    SetThreads(1);
    // The second abort comes from inside the run, at its first progress report, and reuses img,
    // which the first abort left equal to src.
    MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
    MP_KernelProgressId = 0;
    q = p;
    const int rc = d(w, h, img.data(), img.data(), 6, 6, &q);
    MP_UI_SetAbort(0);
    MP_SetProgressSink(nullptr);
    MP_KernelProgressId = -1;
    // A run that completes in spite of the abort is accepted. img may then hold filtered samples,
    // which does no harm, as the calls below check only return codes.
    if (rc != MP_SUCCESS) {
        EXPECT_EQ(rc, MP_ABORTED);
        EXPECT_EQ(img, src);
    }
    SetThreads(8);
    q = p;
    EXPECT_EQ(d(w, h, nullptr, img.data(), 6, 6, &q), MP_ZEROPOINTER);
    EXPECT_EQ(d(0, h, img.data(), img.data(), 6, 6, &q), MP_NORESOLUTION);
}

}  // namespace

TEST_F(Soft, ZeroStrengthReturnsTheSource) {
    const int w = 31, h = 17;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 51);
    const std::vector<u16> trip = RoundTrip(src);
    // The neutral value differs by filter: row 0 is neutral at 0 in slot 0, rows 1 to 3 at 0.5 in
    // slot 1.
    const struct {
        int kernel;
        int slot;
        float v;
    } cases[] = {{0, 0, 0.0f}, {1, 1, 0.5f}, {2, 1, 0.5f}, {3, 1, 0.5f}};
    for (const auto& c : cases) {
        Params p = Defaults(kSoft[c.kernel]);
        p.p[c.slot][0] = c.v;
        // One step of tolerance against the round trip, since the neutral setting still goes
        // through the filter's arithmetic.
        EXPECT_LE(MaxDiff(RunDriverInPlace(kSoft[c.kernel].driver, w, h, src, p), trip), 1) << kSoft[c.kernel].name;
        // A masking curve of 0 leaves the image too.
        if (kSoft[c.kernel].curve >= 0) {
            // Starts from the default strengths again, so that only the zero curve can cancel the
            // effect.
            Params q = Defaults(kSoft[c.kernel]);
            FlatCurve(&q, kSoft[c.kernel].curve, 0.0f);
            EXPECT_LE(MaxDiff(RunDriverInPlace(kSoft[c.kernel].driver, w, h, src, q), trip), 1) << kSoft[c.kernel].name;
        }
    }
}

TEST_F(Soft, ClarityAtFullStrengthOnFlatGrey) {
    const int w = 40, h = 30;
    const std::vector<u16> grey = Uniform(w, h, 32768, 32768, 32768);
    Params p = Defaults(kSoft[0]);
    p.p[0][0] = 1.0f;
    const std::vector<u16> out = RunDriver(MP_calcPixelSoftAstroDetail, w, h, grey, p);
    // The target is 16383.75, so samples from 15584 to 17183 pass.
    for (u16 v : out) EXPECT_NEAR(v, 0.25 * 65535, 800);  // the box blur rounds the plane down a little
}

TEST_F(Soft, Contract) {
    for (const auto& k : kSoft) {
        SCOPED_TRACE(k.name);
        Params p = Defaults(k);
        if (k.readsDestination) ExpectInPlaceContract(k.driver, p);
        else ExpectDriverContract(k.driver, p);
        p.p[k.combo][0] = 3.0f;
        p.p[k.combo][1] = 60.0f;
        // The region goes into the slot after the opacity pair, so slot 8 for the row whose combo
        // is 7.
        CentreRegion(&p, k.combo + 1);
        if (k.readsDestination) ExpectInPlaceContract(k.driver, p);
        else ExpectDriverContract(k.driver, p);
        ExpectRunsByName(k.name, k.driver, Defaults(k));
    }
    // The second pass repeats the contracts with both modes set at once, on a smaller picture and
    // at the default settings only.
    MP_UI_SetSupersampling(0x100 | 0x1000);
    MP_UI_SetPanoramaMode(1);
    for (const auto& k : kSoft) {
        SCOPED_TRACE(k.name);
        if (k.readsDestination) ExpectInPlaceContract(k.driver, Defaults(k), 29, 140);
        else ExpectDriverContract(k.driver, Defaults(k), 29, 140);
    }
}

TEST_F(Soft, InPlaceRoutinesEqualTheirDrivers) {
    const int w = 45, h = 33;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 61);
    for (int super : {0, 0x100 | 0x1000}) {
        MP_UI_SetSupersampling(super);
        // The caller owns the scratch buffers: one sample per pixel for plane and work, three for
        // weights. At 45 x 33 that is 1485 and 4455 samples. They are reused across the cases
        // without clearing, so a routine must not rely on their earlier contents.
        std::vector<u16> plane((size_t)w * h), weights((size_t)w * h * 3), work((size_t)w * h);
        const struct {
            int kernel;
            int (*routine)(int, int, u16*, u16*, int, int, Params*, u16*, u16*, u16*);
        } cases[] = {{1, MP_SoftContrastInPlace}, {2, MP_SoftDetailInPlace}};
        for (const auto& c : cases) {
            const Params p = Defaults(kSoft[c.kernel]);
            std::vector<u16> img = src;
            Params q = p;
            ASSERT_EQ(c.routine(w, h, img.data(), img.data(), 6, 6, &q, plane.data(), weights.data(), work.data()),
                      MP_SUCCESS);
            EXPECT_EQ(img, RunDriverInPlace(kSoft[c.kernel].driver, w, h, src, p)) << kSoft[c.kernel].name << super;
            img = src;
            q = p;
            // A missing plane buffer has to be reported before any sample of the image is written.
            EXPECT_EQ(c.routine(w, h, img.data(), img.data(), 6, 6, &q, nullptr, weights.data(), work.data()),
                      MP_OUTOFMEMORY);
            EXPECT_EQ(img, src);
        }
    }
}

TEST_F(Soft, EdgeLightBrightensItsSide) {
    const int w = 60, h = 40;
    // On a flat picture, a difference between the left and right ends can come only from the
    // filter.
    const std::vector<u16> grey = Uniform(w, h, 30000, 30000, 30000);
    Params p = Defaults(kSoft[5]);
    p.p[1][0] = 1.0f;  // k = 4
    p.p[2][0] = 0.0f;  // left bright
    p.p[3][0] = 1.0f;  // right dark
    const std::vector<u16> out = RunDriverInPlace(MP_calcPixelSoftBorderlight, w, h, grey, p);
    // Index of the middle row's first sample: 20 * 60 * 3 = 3600. The last pixel of that row
    // starts at 3777, and only the first channel of each is compared.
    const size_t row = (size_t)(h / 2) * w * 3;
    EXPECT_GT(out[row], out[row + (w - 1) * 3]);
}
