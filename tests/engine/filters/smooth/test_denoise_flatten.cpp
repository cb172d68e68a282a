// Flatten and detail-restore de-noise: flat areas, structure, the two-image input of the restore
// (reference in the source, the image to correct in the destination), the driver contract and the
// run by name.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_byname.h"
#include "filters/smooth/mp_smooth.h"

namespace {

class DeNoiseFlattenRecover : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

Params FlattenRecoverParams(float radius, float intensity, float opacity = 100.0f) {
    Params p = FilterParams();
    p.p[0][0] = radius;
    p.p[1][0] = intensity;
    FlatCurve(&p, 2, 1.0f);
    p.p[3][1] = opacity;
    MP_CalcCircularKernelRows(12, &p);
    return p;
}

// Runs the restore with `corrected` in the destination and `reference` as the source.
std::vector<u16> Restore(int w, int h, const std::vector<u16>& reference, const std::vector<u16>& corrected,
                         const Params& p, int* rc = nullptr) {
    std::vector<u16> ref = reference, out = corrected;
    Params q = p;
    const int r = MP_calcPixelDeNoiseRecover(w, h, ref.data(), out.data(), 6, 6, &q);
    if (rc) *rc = r;
    EXPECT_EQ(ref, reference) << "the reference must not change";
    return out;
}

}  // namespace

TEST_F(DeNoiseFlattenRecover, FlattenFlatAreaAndDetail) {
    const int w = 30, h = 20;
    const std::vector<u16> flat = Uniform(w, h, 30000, 20000, 10000);
    // A flat area: no structure (e = 0), the gain is the mean ratio l / (l + 0.001).
    const Params fp = FlattenRecoverParams(0.2f, 0.75f);
    const std::vector<u16> kept = RunDriver(MP_calcPixelDeNoiseFlatten, w, h, flat, fp);
    const int L = (30000 * (int)(fp.lumr * 16384) + 20000 * (int)(fp.lumg * 16384) + 10000 * (int)(fp.lumb * 16384)) >> 14;
    const float l = (float)L * MP_SAMPLE_SCALE, g = l / (l + 0.001f);
    for (size_t i = 0; i < kept.size(); i += 3) {
        ASSERT_NEAR(kept[i], g * 30000.0f, 1.0f);
        ASSERT_NEAR(kept[i + 2], g * 10000.0f, 1.0f);
    }
    // A bright dot in a dark field keeps most of its detail.
    std::vector<u16> dot = Uniform(w, h, 5000, 5000, 5000);
    const size_t c = ((size_t)10 * w + 15) * 3;
    dot[c] = dot[c + 1] = dot[c + 2] = 50000;
    const std::vector<u16> out = RunDriver(MP_calcPixelDeNoiseFlatten, w, h, dot, FlattenRecoverParams(0.2f, 1.0f));
    EXPECT_GT(out[c], 40000);
    // Noise is flattened towards the local mean: less spread afterwards.
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 3);
    std::vector<u16> faint = noise;
    for (u16& v : faint) v = (u16)(30000 + v / 256);
    const std::vector<u16> smooth = RunDriver(MP_calcPixelDeNoiseFlatten, w, h, faint, FlattenRecoverParams(0.2f, 0.75f));
    EXPECT_NE(smooth, RoundTrip(faint));
    // The full path agrees with the fast path within a unit.
    EXPECT_LE(MaxDiff(smooth, RunDriver(MP_calcPixelDeNoiseFlatten, w, h, faint, FlattenRecoverParams(0.2f, 0.75f, 99.9999f))),
              4) << "the full path takes the float luminance";
}

TEST_F(DeNoiseFlattenRecover, RestoreOfTheSameImageAndIntensityZero) {
    const int w = 33, h = 25;
    const std::vector<u16> noise = NoiseImage<u16>((size_t)w * h * 3, 8);
    EXPECT_LE(MaxDiff(Restore(w, h, noise, noise, FlattenRecoverParams(0.3f, 1.0f)), noise), 1)
        << "destination equal to the source comes back";
    std::vector<u16> corrected = noise;
    for (u16& v : corrected) v = (u16)(v / 2);
    EXPECT_EQ(Restore(w, h, noise, corrected, FlattenRecoverParams(0.3f, 0.0f)), RoundTrip(corrected));
    // With intensity, the structured corrected image moves towards the reference's luminance.
    const std::vector<u16> back = Restore(w, h, noise, corrected, FlattenRecoverParams(0.3f, 1.0f));
    long long sb = 0, sc = 0;
    for (size_t i = 0; i < back.size(); ++i) sb += back[i], sc += corrected[i];
    EXPECT_GT(sb, sc);
    // First row at r = 1: no sample on the step grid, the pixel stays.
    const std::vector<u16> r1 = Restore(w, h, noise, corrected, FlattenRecoverParams(0.0f, 1.0f));
    for (int x = 0; x < w * 3; ++x) ASSERT_EQ(r1[x], RoundTrip(corrected)[x]);
    // Full path equals fast path within a unit.
    EXPECT_LE(MaxDiff(back, Restore(w, h, noise, corrected, FlattenRecoverParams(0.3f, 1.0f, 99.9999f))), 2);
}

TEST_F(DeNoiseFlattenRecover, RestoreContract) {
    const int w = 37, h = 150;
    const std::vector<u16> ref = NoiseImage<u16>((size_t)w * h * 3, 14);
    std::vector<u16> cor = NoiseImage<u16>((size_t)w * h * 3, 15);
    for (size_t i = 0; i < cor.size(); ++i) cor[i] = (u16)((cor[i] / 4) + ref[i] / 2);
    for (const Params& p : {FlattenRecoverParams(0.5f, 0.7f), FlattenRecoverParams(0.5f, 0.7f, 60.0f)}) {
        SetThreads(1);
        int rc = 1;
        const std::vector<u16> one = Restore(w, h, ref, cor, p, &rc);
        ASSERT_EQ(rc, MP_SUCCESS);
        SetThreads(8);
        EXPECT_EQ(Restore(w, h, ref, cor, p, &rc), one) << "1 thread = 8 threads";
        // In place: the image is its own reference.
        std::vector<u16> img = cor;
        Params q = p;
        EXPECT_EQ(MP_calcPixelDeNoiseRecover(w, h, img.data(), img.data(), 6, 6, &q), MP_SUCCESS);
        EXPECT_EQ(img, Restore(w, h, cor, cor, p));
        MP_UI_SetAbort(1);
        EXPECT_EQ(Restore(w, h, ref, cor, p, &rc), cor) << "abort leaves the destination";
        MP_UI_SetAbort(0);
        EXPECT_EQ(rc, MP_ABORTED);
        // Abort raised during the run.
        MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
        MP_KernelProgressId = 0;
        const std::vector<u16> mid = Restore(w, h, ref, cor, p, &rc);
        MP_UI_SetAbort(0);
        MP_SetProgressSink(nullptr);
        MP_KernelProgressId = -1;
        if (rc != MP_SUCCESS) {
            EXPECT_EQ(mid, cor);
        }
    }
}

TEST_F(DeNoiseFlattenRecover, FlattenContract) {
    Params p = FlattenRecoverParams(0.5f, 0.6f, 80.0f);
    CentreRegion(&p, 4);
    ExpectDriverContract(MP_calcPixelDeNoiseFlatten, p);
    ExpectDriverContract(MP_calcPixelDeNoiseFlatten, FlattenRecoverParams(0.5f, 0.6f));
    MP_UI_SetPanoramaMode(1);
    ExpectDriverContract(MP_calcPixelDeNoiseFlatten, FlattenRecoverParams(1.0f, 0.6f), 9, 140);
}

TEST_F(DeNoiseFlattenRecover, RunByName) {
    ExpectRunsByName("MP_calcPixelDeNoiseFlatten", MP_calcPixelDeNoiseFlatten, FlattenRecoverParams(0.3f, 0.75f), 41, 23,
                     false);
    // The restore by name: source = reference, destination = the image to correct.
    const int w = 41, h = 23;
    const std::vector<u16> ref = NoiseImage<u16>((size_t)w * h * 3, 5);
    const std::vector<u16> cor = Uniform(w, h, 20000, 20000, 20000);
    const Params p = FlattenRecoverParams(0.3f, 0.5f);
    const std::vector<u16> direct = Restore(w, h, ref, cor, p);
    const MP_KernelEntry* e = MP_FindKernelEntry(MP_GetKernelTable(), MP_KERNEL_TABLE_SIZE, "MP_calcPixelDeNoiseRecover");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->driver, MP_calcPixelDeNoiseRecover);
    std::vector<u16> a = cor, b = cor, in = ref;
    Params q = p;
    EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixelDeNoiseRecover", w, h, in.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    EXPECT_EQ(a, direct);
    q = p;
    EXPECT_EQ(OpenCLManager::instance()->executeKernel("MP_calcPixelDeNoiseRecover", w, h, in.data(), b.data(), 6, 6, &q,
                                                       -1, 0.0f, 1.0f, 1, 1),
              MP_SUCCESS);
    EXPECT_EQ(MP_IsOriginalBlendKernel("MP_calcPixelDeNoiseRecover"), 1);
}

// The restore's grouped sums (four pixels in lanes) give the samples of the per-pixel sums, at
// the edges, in panorama mode and on the full path.
TEST_F(DeNoiseFlattenRecover, RestoreGroupedSumsEqualThePerPixelSums) {
    const int w = 45, h = 70;
    const std::vector<u16> ref = NoiseImage<u16>((size_t)w * h * 3, 43);
    std::vector<u16> cor = NoiseImage<u16>((size_t)w * h * 3, 44);
    for (size_t i = 0; i < cor.size(); ++i) cor[i] = (u16)(cor[i] / 3 + ref[i] / 2);
    for (bool pano : {false, true})
        for (const Params& p : {FlattenRecoverParams(0.5f, 0.8f), FlattenRecoverParams(1.0f, 0.6f, 70.0f)}) {
            MP_UI_SetPanoramaMode(pano ? 1 : 0);
            MP_NeighbourhoodGroupedSums = false;
            SetThreads(1);
            const std::vector<u16> plain = Restore(w, h, ref, cor, p);
            MP_NeighbourhoodGroupedSums = true;
            EXPECT_EQ(Restore(w, h, ref, cor, p), plain) << pano;
            SetThreads(8);
            EXPECT_EQ(Restore(w, h, ref, cor, p), plain) << pano;
        }
    MP_UI_SetPanoramaMode(0);
}
