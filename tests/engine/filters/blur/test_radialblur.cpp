// Radial blur: against a plain reference of its table phases, the neutral settings, the centre,
// tiny images, the kernel table and the driver contract; pinned bit for bit on every vector level
// and thread count; and its device kernel against the CPU driver on an OpenCL CPU device (PoCL).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "../opencl_cpu_test.h"
#include "../pin_runner.h"

namespace {

class RadialBlur : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params RadialParams(float length = 0.3f, float angle = 0.55f) {
    Params p = FilterParams();
    p.p[0][0] = length;
    p.p[1][0] = angle;
    p.p[2][1] = 100.0f;
    return p;
}

std::vector<u16> ReferenceRadial(const std::vector<u16>& src, int w, int h, const Params& p) {
    std::vector<float> sine(65536);
    for (int i = 0; i < 65536; ++i) sine[i] = sinf((float)i * MP_SAMPLE_SCALE * 2.0f * 3.1415927f);
    const int n = (int)(p.p[0][0] * 200.0f * p.previewscalingfactor);
    const float angle = ((1.0f - p.p[1][0]) - 0.5f) * 2.0f * 3.1415927f;
    const int dP = (int)((1.0f / p.previewscalingfactor) * 0.002f * angle * 2670136.0f);
    const float cx = (float)w * 0.5f, cy = (float)h * 0.5f;
    std::vector<u16> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float X = (float)x - cx, Y = (float)y - cy;
            const float r = sqrtf(X * X + Y * Y), a = atan2f(Y, X);
            const int P0 = (int)((a - 1.5707964f) * 2670136.0f);
            const bool inside = r < (float)std::min(w - 10, h - 10) * 0.5f;
            long s[3] = {0, 0, 0};
            int c = 0;
            for (int i = 0; i < n; ++i) {
                const int P = P0 + i * dP;
                const float sn = sine[(P >> 8) & 0xFFFF], cs = sine[((P >> 8) + 16384) & 0xFFFF];
                const float fc = cx - r * sn, fr = r * cs + cy;
                const int col = (int)fc, row = (int)fr;
                if (!inside && (fc <= -1.0f || fr <= -1.0f || col >= w || row >= h)) continue;
                for (int k = 0; k < 3; ++k) s[k] += src[((size_t)row * w + col) * 3 + k];
                ++c;
            }
            for (int k = 0; k < 3; ++k) {
                const size_t i = ((size_t)y * w + x) * 3 + k;
                out[i] = c > 0 ? (u16)((float)s[k] * (MP_SAMPLE_SCALE / (float)c) * 65535.0f)
                               : (u16)(src[i] * MP_SAMPLE_SCALE * 65535.0f);
            }
        }
    return out;
}

TEST_F(RadialBlur, MatchesTheReference) {
    struct Case {
        int w, h;
        float length, angle, preview;
    } cases[] = {{64, 48, 0.3f, 0.55f, 1.0f}, {64, 48, 1.0f, 0.0f, 1.0f}, {51, 77, 0.6f, 0.9f, 1.0f},
                 {64, 48, 0.6f, 0.3f, 0.5f},  {64, 48, 0.5f, 0.5f, 1.0f}, {8, 6, 0.4f, 0.2f, 1.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.w << "x" << k.h << " " << k.length << " " << k.angle << " " << k.preview);
        const std::vector<u16> src = NoiseImage<u16>((size_t)k.w * k.h * 3, 19);
        Params p = RadialParams(k.length, k.angle);
        p.previewscalingfactor = k.preview;
        EXPECT_EQ(RunDriver(MP_calcPixelRadialBlur, k.w, k.h, src, p), ReferenceRadial(src, k.w, k.h, p));
    }
}

TEST_F(RadialBlur, LengthZeroReturnsTheSourceAndTheCentreSamplesItself) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 4);
    EXPECT_EQ(RunDriver(MP_calcPixelRadialBlur, w, h, src, RadialParams(0.0f)), RoundTrip(src));
    const std::vector<u16> out = RunDriver(MP_calcPixelRadialBlur, w, h, src, RadialParams(1.0f, 0.1f));
    const size_t c = ((size_t)15 * w + 20) * 3;
    for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs((int)out[c + k] - (int)src[c + k]), 1);
    EXPECT_GT(MaxDiff(out, src), 1000);
}

TEST_F(RadialBlur, RegionsLeaveUncoveredPixelsAtTheSource) {
    const int w = 40, h = 30;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 8);
    Params p = RadialParams(0.5f, 0.3f);
    p.geometry_needed = 1;
    CentreRegion(&p, 3);
    const std::vector<u16> out = RunDriver(MP_calcPixelRadialBlur, w, h, src, p);
    const std::vector<u16> rt = RoundTrip(src);
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(out[ch], rt[ch]);
    EXPECT_NE(out, rt);
}

TEST_F(RadialBlur, KernelTableAndContract) {
    ExpectRunsByName("MP_calcPixelRadialBlur", MP_calcPixelRadialBlur, RadialParams());
    ExpectDriverContract(MP_calcPixelRadialBlur, RadialParams());
    Params blended = RadialParams(0.4f, 0.8f);
    blended.p[2][0] = 2.0f;
    blended.p[2][1] = 70.0f;
    ExpectDriverContract(MP_calcPixelRadialBlur, blended);
}

// Pinned cases on noise: sample counts below, at and past the eight-sample groups (n = 1, 7, 8,
// 9, 45, 60, 200, 600), no step (angle 0.5), the longest arcs either way, the preview scale,
// pictures whose circles stay inside (square ones) or leave at once (thin ones, one pixel), arcs
// that reach the last pixel of the picture (the thin ones at 1 x 12 and 2 x 9), the mixing path
// and a region.
struct RadialPinCase {
    const char* name;
    int w, h;
    float length, angle, preview;
    float blend = 0.0f, opacity = 100.0f;
    bool region = false;
};

const RadialPinCase kRadialPinCases[] = {
    {"97x61 default", 97, 61, 0.3f, 0.55f, 1.0f},
    {"1x1", 1, 1, 0.3f, 0.55f, 1.0f},
    {"1x23 n200", 1, 23, 1.0f, 0.2f, 1.0f},
    {"23x1 n60", 23, 1, 0.3f, 0.8f, 1.0f},
    {"5x19 n7", 5, 19, 0.0375f, 0.55f, 1.0f},
    {"77x53 n45", 77, 53, 0.2275f, 0.4f, 1.0f},
    {"1x12 to the last pixel", 1, 12, 0.3f, 0.0f, 1.0f},
    {"2x9 n200 to the last pixel", 2, 9, 1.0f, 0.8f, 1.0f},
    {"17x40 n1", 17, 40, 0.0075f, 0.3f, 1.0f},
    {"64x64 n8", 64, 64, 0.0425f, 0.1f, 1.0f},
    {"64x64 n9", 64, 64, 0.0475f, 0.9f, 1.0f},
    {"64x64 n200 angle 0", 64, 64, 1.0f, 0.0f, 1.0f},
    {"80x50 n200 angle 1", 80, 50, 1.0f, 1.0f, 1.0f},
    {"80x50 no step", 80, 50, 0.5f, 0.5f, 1.0f},
    {"80x50 n600", 80, 50, 3.0f, 0.35f, 1.0f},
    {"70x90 preview 0.5", 70, 90, 0.6f, 0.3f, 0.5f},
    {"601x9", 601, 9, 0.3f, 0.55f, 1.0f},
    {"9x601", 9, 601, 0.7f, 0.6f, 1.0f},
    {"601x41 mixed", 601, 41, 0.4f, 0.8f, 1.0f, 2.0f, 70.0f},
    {"61x45 region", 61, 45, 0.5f, 0.3f, 1.0f, 0.0f, 100.0f, true},
};
constexpr size_t kRadialPinCount = sizeof(kRadialPinCases) / sizeof(kRadialPinCases[0]);

// Recorded hashes (two buffers, in place), in table order.
const uint64_t kRadialPinHashes[][2] = {
    {0x43697be44572cdd0ull, 0x43697be44572cdd0ull},  // 97x61 default
    {0x65b7adb4015adc90ull, 0x65b7adb4015adc90ull},  // 1x1
    {0x8de42f9845898674ull, 0x8de42f9845898674ull},  // 1x23 n200
    {0x176499db5df79836ull, 0x176499db5df79836ull},  // 23x1 n60
    {0x1b8e415f95ecd2caull, 0x1b8e415f95ecd2caull},  // 5x19 n7
    {0xcb325434fcdad95full, 0xcb325434fcdad95full},  // 77x53 n45
    {0x3cdd96ba17680637ull, 0x3cdd96ba17680637ull},  // 1x12 to the last pixel
    {0x19762303b681e696ull, 0x19762303b681e696ull},  // 2x9 n200 to the last pixel
    {0x45404508a1820b71ull, 0x45404508a1820b71ull},  // 17x40 n1
    {0x0365efb325418ffbull, 0x0365efb325418ffbull},  // 64x64 n8
    {0x898b2ee4819ea7efull, 0x898b2ee4819ea7efull},  // 64x64 n9
    {0x607ba74f3729a1baull, 0x607ba74f3729a1baull},  // 64x64 n200 angle 0
    {0x14c95c624e560901ull, 0x14c95c624e560901ull},  // 80x50 n200 angle 1
    {0x4965b21b6798fc35ull, 0x4965b21b6798fc35ull},  // 80x50 no step
    {0x9ecd6f6acc6f5e70ull, 0x9ecd6f6acc6f5e70ull},  // 80x50 n600
    {0x149744457d17c4e4ull, 0x149744457d17c4e4ull},  // 70x90 preview 0.5
    {0x27d04c2fec823c06ull, 0x27d04c2fec823c06ull},  // 601x9
    {0x0d650bf75d49e0cfull, 0x0d650bf75d49e0cfull},  // 9x601
    {0xde813339edf55416ull, 0xde813339edf55416ull},  // 601x41 mixed
    {0xc87f77d0f0aacfc9ull, 0xc87f77d0f0aacfc9ull},  // 61x45 region
};

class RadialBlurPin : public PinFixture {};

TEST_F(RadialBlurPin, GivesThePinnedSamplesOnEveryPathAndThreadCount) {
    PinHashTable table(kRadialPinHashes, kRadialPinCount);
    for (size_t k = 0; k < kRadialPinCount; ++k) {
        const RadialPinCase& c = kRadialPinCases[k];
        uint32_t seed = 2166136261u;
        for (const char* n = c.name; *n; ++n) seed = (seed ^ (uint8_t)*n) * 16777619u;
        const std::vector<u16> src = NoiseImage<u16>((size_t)c.w * c.h * 3, seed);
        Params p = RadialParams(c.length, c.angle);
        p.previewscalingfactor = c.preview;
        p.p[2][0] = c.blend;
        p.p[2][1] = c.opacity;
        if (c.region) {
            p.geometry_needed = 1;
            CentreRegion(&p, 3);
        }
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(c.name, MP_calcPixelRadialBlur, c.w, c.h, src, p, nullptr, &first, &firstInPlace));
        table.Check(k, c.name, first, firstInPlace);
    }
}

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class RadialBlurOpenCL : public OpenCLCpuTest {};

// Soft colour gradients with a little noise: a sample position one pixel off moves the mean by
// little, so the two sides' different sine sources show as small differences only.
std::vector<u16> RadialSmoothImage(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    uint32_t s = 99u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float base[3] = {0.45f + 0.3f * sinf((float)x / 23.0f) * cosf((float)y / 31.0f),
                                   0.5f + 0.3f * cosf((float)(x + y) / 27.0f), 0.4f + 0.3f * sinf((float)y / 19.0f)};
            for (int c = 0; c < 3; ++c) {
                s = s * 1664525u + 1013904223u;
                v[((size_t)y * w + x) * 3 + c] = (u16)std::clamp((int)(base[c] * 65535.0f) + (int)(s >> 24) - 128, 0, 65535);
            }
        }
    return v;
}

TEST_F(RadialBlurOpenCL, DeviceKernelStaysNearTheDriverAndIsNeverStriped) {
    // Taller than a stripe (500 rows plus the kernel radius), so a striped run would show.
    const int w = 300, h = 760;
    const std::vector<u16> src = RadialSmoothImage(w, h);
    struct Case {
        float length, angle, preview;
        int blend;
        float opacity;
    } cases[] = {{0.3f, 0.55f, 1.0f, 0, 100.0f}, {1.0f, 0.1f, 1.0f, 0, 100.0f}, {0.7f, 0.8f, 0.5f, 2, 60.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.length << " " << k.angle << " " << k.preview);
        Params p = FilterParams();
        MP_FillParamsFromSettings(&p);
        p.lumr = 0.2125f, p.lumg = 0.7154f, p.lumb = 0.0721f;
        p.previewscalingfactor = k.preview;
        p.p[0][0] = k.length;
        p.p[1][0] = k.angle;
        p.p[2][0] = (float)k.blend;
        p.p[2][1] = k.opacity;
        Params q = p;
        std::vector<u16> in = src, cpu(src.size()), dev(src.size(), 5);
        ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelRadialBlur", w, h, in.data(), cpu.data(), 6, 6, &q, -1, 0.0f, 1.0f),
                  MP_SUCCESS);
        q = p;
        CaptureStdout();
        const int rc = OpenCLManager::instance()->executeKernel("MP_calcPixelRadialBlur", w, h, in.data(), dev.data(),
                                                                6, 6, &q, -1, 0.0f, 1.0f, 1, 1);
        const std::string out = GetCapturedStdout();
        ASSERT_EQ(rc, MP_SUCCESS);
        EXPECT_NE(out.find("OCL_CPU"), std::string::npos) << out;
        EXPECT_NE(out.find("komplett"), std::string::npos) << out;
        EXPECT_EQ(out.find("zerlegt"), std::string::npos) << out;
        EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
        // Tolerance: the table phase (2 pi / 65536 steps, floored) puts a sample a pixel away from
        // the device's where the two positions straddle a pixel border; over soft gradients that
        // moves a mean by a few units. Near the corners, where an arc leaves the image after a
        // few samples, one sample more or less inside moves the mean of those few by up to 2.5 %
        // of full scale (measured: at most 1616 units, on average 9 units a sample).
        EXPECT_LE(MaxDiff(cpu, dev), 2000);
        double sum = 0;
        for (size_t i = 0; i < cpu.size(); ++i) sum += std::abs((int)cpu[i] - (int)dev[i]);
        EXPECT_LE(sum / (double)cpu.size(), 12.0);
    }
}

}  // namespace
