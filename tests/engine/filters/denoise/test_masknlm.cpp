// Mask-limited luminance de-noise: detail mask and 8x8 artefact mask.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../filter_test_util.h"
#include "filters/denoise/mp_denoise.h"
#include "framework/mp_frame.h"

namespace {

class MaskNLM : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// Slot 0 is the strength, slot 3 the smoothing, slot 5 the inversion and slot 6 the mask display.
// The curve in slot 7 is flat at 1, so it does not limit the effect, and slot 8 holds the opacity.
// The artefact mask needs other values in slots 1 and 2 than the detail mask.
Params Masked(bool artefacts, float invert, float smooth = 0.0f) {
    Params p = FilterParams();
    p.p[0][0] = 0.5f;
    p.p[1][0] = artefacts ? 0.112f : 0.223f;
    p.p[2][0] = artefacts ? 0.8f : 0.5f;
    p.p[3][0] = smooth;
    p.p[4][0] = 0.5f;
    p.p[5][0] = invert;
    p.p[6][0] = 0.0f;
    FlatCurve(&p, 7, 1.0f);
    p.p[8][1] = 100.0f;
    return p;
}

// Left half flat grey, right half strong noise.
std::vector<u16> HalfNoise(int w, int h) {
    // Noise fills the whole picture first, then the left half is overwritten, so the right half
    // keeps its noise.
    std::vector<u16> v = NoiseImage<u16>((size_t)w * h * 3, 21);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            for (int k = 0; k < 3; ++k) v[((size_t)y * w + x) * 3 + k] = 30000;
    return v;
}

}  // namespace

TEST_F(MaskNLM, MixWorkerCases) {
    // Mask 0 keeps A bit for bit; full mask at strength 1 reaches B within 4 code values; a
    // strength above 1 carries the result beyond B.
    const int w = 3, h = 1;
    // The pairs of A and B cover a full-scale rise, a full-scale fall, an equal pair (300 and 300)
    // and small steps, so rounding and both limits are reached.
    const std::vector<u16> A = {0, 65535, 30001, 100, 200, 300, 257, 65000, 1};
    const std::vector<u16> B = {65535, 0, 1, 60000, 10, 300, 1000, 100, 2};
    struct Case {
        u16 mask;
        float strength;
    };
    // Each mask extreme is paired with a strength of 1 and one above it. Mask 0 has to keep A at
    // both strengths.
    for (const Case c : {Case{0, 1.0f}, Case{0, 1.75f}, Case{65535, 1.0f}, Case{65535, 1.75f}}) {
        // The filler 7 does not occur in A or B, so a sample the worker skips cannot pass for a
        // kept one.
        std::vector<u16> out(A.size(), 7);
        const std::vector<u16> mask(w * h, c.mask);
        // The empty braces set the remaining members to their defaults, so the worker sees no
        // stray values in fields this test does not fill.
        MP_FilterJobContext ctx{};
        ctx.width = w;
        ctx.height = h;
        ctx.source = A.data();
        ctx.aux = B.data();
        // The mask has one value per pixel, not per sample. The vector is const, so the worker
        // must not write through this pointer.
        ctx.plane = const_cast<u16*>(mask.data());
        ctx.destination = out.data();
        ctx.f[0] = c.strength;
        TaskFuncParams job{};
        job.ystart = 0;
        // yend is one past the last row: the picture has only row 0.
        job.yend = h;
        job.context = &ctx;
        // The worker is called directly for the whole picture, without a driver that would build a
        // mask of its own.
        MP_MaskMixWorker(job);
        if (c.mask == 0) EXPECT_EQ(out, A);
        else if (c.strength == 1.0f) EXPECT_LE(MaxDiff(out, B), 4);
        else {
            // At strength 1.75 the result overshoots B and must be limited. Sample 0 heads for
            // 1.75 x 65535, sample 1 falls below 0, and sample 3 would reach about 100 + 1.75 x
            // 59900 = 104925.
            EXPECT_EQ(out[0], 65535);
            EXPECT_EQ(out[1], 0);
            EXPECT_EQ(out[3], 65535);
        }
    }
}

TEST_F(MaskNLM, SharpenMixFactorAtFullMask) {
    // Full mask at strength 1 + 0.75 x 1: m = (65535 x 448) >> 10 = 28671, so a difference of
    // 16384 enters as 28671; strength 1 (de-noise, sharpen at 0) gives m = 16383.
    for (const auto& c : {std::pair<float, int>{1.75f, 28671}, std::pair<float, int>{1.0f, 16383}}) {
        // With A at 0 the output is the scaled difference itself. m counts in units of 1/16384, so
        // a difference of 16384 makes out[0] equal to m.
        const std::vector<u16> A = {0, 0, 0}, B = {16384, 16384, 16384};
        const std::vector<u16> mask = {65535};
        std::vector<u16> out(3, 7);
        MP_FilterJobContext ctx{};
        ctx.width = 1;
        ctx.height = 1;
        ctx.source = A.data();
        ctx.aux = B.data();
        ctx.plane = const_cast<u16*>(mask.data());
        ctx.destination = out.data();
        // The strength counts in 256ths: 1.75 is 448 and 1.0 is 256, and (65535 x 256) >> 10 =
        // 16383.
        ctx.f[0] = c.first;
        TaskFuncParams job{};
        job.ystart = 0;
        job.yend = 1;
        job.context = &ctx;
        MP_MaskMixWorker(job);
        EXPECT_EQ(out[0], c.second);
    }
}

TEST_F(MaskNLM, DetailMaskKeepsFlatSourceWhereTheMaskIsZero) {
    const int w = 40, h = 24;
    const std::vector<u16> src = HalfNoise(w, h);
    // Without inversion the flat half has the lowest detail: mask 0, the source bit for bit;
    // the same for the sharpen, which acts on the noisy half only.
    for (FilterDriver d : {MP_calcPixelMaskDeNoiseLumHD, MP_calcPixelMaskHDLumSharpen}) {
        const std::vector<u16> out = RunDriver(d, w, h, src, Masked(false, 0.0f));
        // The check leaves out two rows at the top and bottom and ends at column 16. The noise
        // starts at column 20, and pixels close to it may have a mask above 0.
        for (int y = 2; y < h - 2; ++y)
            for (int x = 0; x < w / 2 - 3; ++x)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(out[((size_t)y * w + x) * 3 + k], src[((size_t)y * w + x) * 3 + k]);
        // Without this a driver that merely copied the source would pass.
        EXPECT_NE(out, src);
    }
}

TEST_F(MaskNLM, SharpenRaisesContrastInDetail) {
    // A hard edge is detail: the masked sharpen darkens its dark side and lightens the bright one.
    const int w = 32, h = 16;
    std::vector<u16> src((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) src[((size_t)y * w + x) * 3 + k] = x < w / 2 ? 20000 : 40000;
    Params p = Masked(false, 0.0f);
    // Full strength, so that the overshoot at the edge is clear.
    p.p[0][0] = 1.0f;
    const std::vector<u16> out = RunDriver(MP_calcPixelMaskHDLumSharpen, w, h, src, p);
    // Red samples of row 8 in columns 15 and 16, the last dark and the first bright column.
    const size_t l = ((size_t)8 * w + w / 2 - 1) * 3, r = l + 3;
    EXPECT_LT(out[l], src[l]);
    EXPECT_GT(out[r], src[r]);
}

TEST_F(MaskNLM, DefaultsDeNoiseFlatAreas) {
    const int w = 48, h = 32;
    // A flat picture with mild noise: the inverted detail mask lets the de-noise in.
    std::vector<u16> noisy = NoiseImage<u16>((size_t)w * h * 3, 5, 1200);
    // Noise of up to 1200 is lifted to lie around 30000, the value that spread measures against.
    for (auto& v : noisy) v = (u16)(v + 29400);
    const std::vector<u16> out = RunDriver(MP_calcPixelMaskDeNoiseLumHD, w, h, noisy, Masked(false, 1.0f, 0.1f));
    // Root mean square distance from 30000 over all samples. A shift of the overall level counts
    // as spread too, so the filter cannot pass by smoothing around a wrong mean.
    auto spread = [&](const std::vector<u16>& img) {
        double s = 0.0;
        for (u16 v : img) s += ((double)v - 30000.0) * ((double)v - 30000.0);
        return std::sqrt(s / (double)img.size());
    };
    // The remaining spread must be at least 20 % lower, not just slightly reduced.
    EXPECT_LT(spread(out), spread(noisy) * 0.8);
}

TEST_F(MaskNLM, ArtefactMaskActsOnBlockBorders) {
    const int w = 64, h = 64;
    std::vector<u16> noisy = NoiseImage<u16>((size_t)w * h * 3, 9, 2000);
    for (auto& v : noisy) v = (u16)(v + 29000);
    const std::vector<u16> out = RunDriver(MP_calcPixelMaskDeNoiseArtifactsLumHD, w, h, noisy, Masked(true, 0.0f));
    double corner = 0.0, centre = 0.0;
    for (int by = 0; by < h; by += 8)
        for (int bx = 0; bx < w; bx += 8) {
            // c0 is the red sample of a block's top left pixel, c1 that of the pixel three to the
            // right and three down in the same block. Summed over the 64 blocks, the change at the
            // corners must exceed four times the change inside.
            const size_t c0 = ((size_t)by * w + bx) * 3, c1 = ((size_t)(by + 3) * w + bx + 3) * 3;
            corner += std::abs((int)out[c0] - (int)noisy[c0]);
            centre += std::abs((int)out[c1] - (int)noisy[c1]);
        }
    EXPECT_GT(corner, 4.0 * centre);
}

TEST_F(MaskNLM, ShowMaskIsGrey) {
    const int w = 20, h = 12;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 3);
    Params p = Masked(false, 1.0f);
    // Slot 6 at 1 puts out the mask in place of the picture. The source is coloured noise, so
    // equal channels cannot come from the source itself.
    p.p[6][0] = 1.0f;
    const std::vector<u16> out = RunDriver(MP_calcPixelMaskDeNoiseLumHD, w, h, src, p);
    for (size_t i = 0; i < out.size(); i += 3) {
        ASSERT_EQ(out[i], out[i + 1]);
        ASSERT_EQ(out[i], out[i + 2]);
    }
}

TEST_F(MaskNLM, ContractAndRunByName) {
    const struct {
        const char* name;
        FilterDriver d;
        bool artefacts;
    } kinds[] = {{"MP_calcPixelMaskDeNoiseLumHD", MP_calcPixelMaskDeNoiseLumHD, false},
                 {"MP_calcPixelMaskDeNoiseArtifactsLumHD", MP_calcPixelMaskDeNoiseArtifactsLumHD, true},
                 {"MP_calcPixelMaskHDLumSharpen", MP_calcPixelMaskHDLumSharpen, false}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        ExpectDriverContract(k.d, Masked(k.artefacts, 1.0f, 0.1f));
        Params p = Masked(k.artefacts, 0.0f, 0.1f);
        // The region goes into slot 9, right after the blend slot 8.
        CentreRegion(&p, 9);
        p.p[6][0] = 0.5f;
        ExpectDriverContract(k.d, p);
        MP_UI_SetSupersampling(0x100 | 0x1000);
        ExpectDriverContract(k.d, Masked(k.artefacts, 1.0f, 0.1f));
        // Supersampling is a setting outside the parameter record and would stay on. It is reset
        // here so that the direct run and the run by name below both work without it.
        MP_UI_SetSupersampling(0);
        const int w = 29, h = 17;
        const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4);
        const std::vector<u16> direct = RunDriver(k.d, w, h, src, p);
        // Filled with 3 before the call, so samples left unwritten would differ from the direct
        // result.
        std::vector<u16> a(src.size(), 3);
        Params q = p;
        EXPECT_EQ(MP_ExecuteKernelCPU(k.name, w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(a, direct);
        int rc = 1;
        // A picture one pixel wide and five high, smaller than a single 8x8 block. Only the return
        // code is checked.
        RunDriver(k.d, 1, 5, std::vector<u16>(15, 1000), p, &rc);
        EXPECT_EQ(rc, MP_SUCCESS);
    }
}
