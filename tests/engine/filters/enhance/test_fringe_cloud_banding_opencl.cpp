// The device kernels of the chromatic-aberration correction, the colour-cloud and the banding
// de-noise against their CPU drivers on an OpenCL CPU device (PoCL). The two sides compute
// differently on purpose (the device: float luminances and weights computed per sample; the
// CPU: the 16-bit plane and tables), so each side is checked against its own formula at chosen
// pixels, and the two against each other within a stated tolerance on a natural-looking image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "../opencl_cpu_test.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class FringeCloudBandingOpenCL : public OpenCLCpuTest {};

// A natural-looking picture: soft colour gradients and blobs, a hard luminance edge with a
// colour fringe along it, and fine noise of a few hundred levels.
std::vector<u16> FcbNaturalImage(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    uint32_t s = 12345u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float base[3] = {0.45f + 0.25f * sinf((float)x / 11.0f) * cosf((float)y / 17.0f),
                             0.40f + 0.20f * cosf((float)(x + y) / 14.0f), 0.35f + 0.25f * sinf((float)y / 9.0f)};
            if (x >= w / 2) base[0] *= 0.4f, base[1] *= 0.4f, base[2] *= 0.4f;
            if (x == w / 2 - 1) base[0] = 0.2f, base[1] = 0.25f, base[2] = 0.85f;  // purple fringe
            for (int c = 0; c < 3; ++c) {
                s = s * 1664525u + 1013904223u;
                const float n = ((float)(s >> 16) / 65536.0f - 0.5f) * 0.008f;
                v[((size_t)y * w + x) * 3 + c] = (u16)(std::clamp(base[c] + n, 0.0f, 1.0f) * 65535.0f);
            }
        }
    return v;
}

float FcbChan(const std::vector<u16>& img, int w, int x, int y, int c) {
    return (float)img[((size_t)y * w + x) * 3 + c] * 1.5259022e-5f;
}
float FcbLum(const std::vector<u16>& img, int w, int x, int y, const Params& p) {
    return p.lumr * FcbChan(img, w, x, y, 0) + p.lumg * FcbChan(img, w, x, y, 1) + p.lumb * FcbChan(img, w, x, y, 2);
}

// Device formula of the chromatic-aberration correction (no panorama, whole image).
void FcbDeviceFringe(const std::vector<u16>& img, int w, int h, int x, int y, const Params& p, float out[3]) {
    const int R = std::max((int)(p.p[0][0] * 30.0f * p.previewscalingfactor * p.unit_kernel_multiplier), 1);
    const float L0 = FcbLum(img, w, x, y, p);
    double sd = 0.0, sg = 0.0;
    for (int ky = std::max(-R, -y); ky <= std::min(R, h - 1 - y); ++ky) {
        const int hw = p.lx[500 + ky];
        for (int kx = std::max(-hw, -x); kx <= std::min(hw, w - 1 - x); ++kx) {
            const double g = std::exp(-(double)(kx * kx + ky * ky) / (double)(R * R)) /
                             (std::fabs(L0 - FcbLum(img, w, x + kx, y + ky, p)) + 0.05);
            double e = 0.0;
            for (int c = 0; c < 3; ++c) e += std::fabs(FcbChan(img, w, x, y, c) - FcbChan(img, w, x + kx, y + ky, c));
            sd += e * 0.3333 * g;
            sg += g;
        }
    }
    const double a = std::clamp((sd / sg - 0.02) * (double)(p.p[1][0] * 20.0f), 0.0, 1.0);
    for (int c = 0; c < 3; ++c) out[c] = (float)(FcbChan(img, w, x, y, c) * (1.0 - a) + L0 * a);
}

// CPU formula of the correction's simple worker: the 14-bit-weight plane, the kernel weight
// table exp(-i/65535) at trunc(distance^2 x 65535 / R^2) and the range table.
void FcbCpuFringe(const std::vector<u16>& img, int w, int h, int x, int y, const Params& p, float out[3]) {
    const int R = std::max((int)(p.p[0][0] * 30.0f * p.previewscalingfactor * p.unit_kernel_multiplier), 1);
    const int wr = (int)(p.lumr * 16384.0f), wg = (int)(p.lumg * 16384.0f), wb = (int)(p.lumb * 16384.0f);
    auto L = [&](int xx, int yy) {
        const u16* q = &img[((size_t)yy * w + xx) * 3];
        return ((int)q[0] * wr + (int)q[1] * wg + (int)q[2] * wb) >> 14;
    };
    const float s = 65535.0f / (float)(R * R);
    const int L0 = L(x, y);
    double sd = 0.0, sg = 0.0;
    for (int ky = std::max(-R, -y); ky <= std::min(R, h - 1 - y); ++ky) {
        const int hw = p.lx[500 + ky];
        for (int kx = std::max(-hw, -x); kx <= std::min(hw, w - 1 - x); ++kx) {
            const int idx = (int)std::min((float)(kx * kx + ky * ky) * s, 65535.0f);
            const double g = std::exp(-(double)idx / 65535.0) /
                             ((double)std::abs(L(x + kx, y + ky) - L0) * (1.0 / 65535.0) + 0.05);
            int e = 0;
            for (int c = 0; c < 3; ++c)
                e += std::abs((int)img[((size_t)y * w + x) * 3 + c] - (int)img[((size_t)(y + ky) * w + x + kx) * 3 + c]);
            sd += (double)e * g;
            sg += g;
        }
    }
    const double a = std::clamp((sd * (0.3333 / 65535.0) / sg - 0.02) * (double)(p.p[1][0] * 20.0f), 0.0, 1.0);
    for (int c = 0; c < 3; ++c) out[c] = (float)((img[((size_t)y * w + x) * 3 + c] * (1.0 - a) + L0 * a) / 65535.0);
}

// Device formula shared by the colour-cloud and banding kernels: the sampled bilateral sums.
struct FcbSums {
    double g = 0.0, d = 0.0, c[3] = {0.0, 0.0, 0.0};
};
FcbSums FcbDeviceSums(const std::vector<u16>& img, int w, int h, int x, int y, int r, int step, const Params& p) {
    FcbSums s;
    const float L0 = FcbLum(img, w, x, y, p);
    int ky = -r;
    while (y + ky < 0) ky += step;
    for (; ky <= std::min(r, h - 1 - y); ky += step) {
        const int hw = p.lx[500 + ky];
        int kx = -hw;
        while (x + kx < 0) kx += step;
        for (; kx <= std::min(hw, w - 1 - x); kx += step) {
            const double d = std::fabs(L0 - FcbLum(img, w, x + kx, y + ky, p));
            const double g = std::exp(-(double)(kx * kx + ky * ky) / (double)(r * r)) / (d + 0.01);
            s.g += g;
            s.d += g * d;
            for (int c = 0; c < 3; ++c) s.c[c] += g * FcbChan(img, w, x + kx, y + ky, c);
        }
    }
    return s;
}

void FcbDeviceClouds(const std::vector<u16>& img, int w, int h, int x, int y, const Params& p, float out[3]) {
    const int r = std::clamp((int)(p.p[0][0] * 500.0f * p.previewscalingfactor * p.unit_kernel_multiplier), 1, 500);
    const int step = std::max(1, p.loopstep + r / std::max(1, (int)p.gpu_loopstep_mulitplier));
    const FcbSums s = FcbDeviceSums(img, w, h, x, y, r, step, p);
    const double a = std::pow(std::clamp(s.d / s.g * 32.0, 0.0, 1.0), 0.05 + 1.95 * p.p[1][0]);
    double col[3];
    for (int c = 0; c < 3; ++c)
        col[c] = std::clamp(s.c[c] / s.g * (1.0 - a * a) + FcbChan(img, w, x, y, c) * a * a, 0.001, 1.0);
    const double l1 = p.lumr * col[0] + p.lumg * col[1] + p.lumb * col[2];
    for (int c = 0; c < 3; ++c) out[c] = (float)(col[c] * FcbLum(img, w, x, y, p) / l1);
}

void FcbDeviceBanding(const std::vector<u16>& img, int w, int h, int x, int y, const Params& p, float out[3]) {
    const int r0 = std::clamp((int)(p.p[0][0] * 500.0f * p.previewscalingfactor * p.unit_kernel_multiplier), 0, 500);
    const int step = std::max(1, p.loopstep + r0 / std::max(1, (int)p.gpu_loopstep_mulitplier));
    const int r = std::max(r0 - r0 % step, 1);
    const FcbSums s = FcbDeviceSums(img, w, h, x, y, r, step, p);
    const double e = std::pow(std::clamp(s.d / s.g * 32.0, 0.0, 1.0), 0.05 + 1.45 * p.p[1][0]);
    for (int c = 0; c < 3; ++c) out[c] = (float)(FcbChan(img, w, x, y, c) * e + s.c[c] / s.g * (1.0 - e));
}

struct FcbCase {
    const char* kernel;
    float p0, p1, psf;
    void (*device)(const std::vector<u16>&, int, int, int, int, const Params&, float*);
    void (*cpu)(const std::vector<u16>&, int, int, int, int, const Params&, float*);  // null: tested elsewhere
    // Largest CPU-device difference on the natural image, in 16-bit levels. The fringe
    // correction amplifies the difference mean (x 20 x "Schärfe" above the threshold), so at the
    // fringe itself the plane's 14-bit weights against the float luminance move its amount by up
    // to about a fifth of the range; elsewhere the sides agree within a few levels.
    int natural;
};

}  // namespace

TEST_F(FringeCloudBandingOpenCL, EachSideFollowsItsOwnFormulaAndTheTwoStayClose) {
    const FcbCase cases[] = {
        {"MP_calcPixelChromaticAberration", 0.4f, 0.5f, 0.25f, FcbDeviceFringe, FcbCpuFringe, 12500},
        {"MP_calcPixelColorClouds", 0.5f, 0.5f, 0.02f, FcbDeviceClouds, nullptr, 1000},
        {"MP_calcPixelDeNoiseBanding", 1.0f, 0.5f, 0.02f, FcbDeviceBanding, nullptr, 500},
    };
    const int w = 64, h = 48;
    const std::vector<u16> src = FcbNaturalImage(w, h);
    const int chosen[][2] = {{0, 0}, {w / 2 - 1, 20}, {w / 2, 21}, {10, 30}, {w - 1, h - 1}, {45, 5}};
    for (const FcbCase& k : cases) {
        SCOPED_TRACE(k.kernel);
        Params p = FilterParams();
        MP_FillParamsFromSettings(&p);
        p.lumr = 0.2125f, p.lumg = 0.7154f, p.lumb = 0.0721f;
        p.previewscalingfactor = k.psf;
        p.p[0][0] = k.p0;
        p.p[1][0] = k.p1;
        FlatCurve(&p, 2, 1.0f);
        p.p[std::string(k.kernel) == "MP_calcPixelChromaticAberration" ? 2 : 3][1] = 100.0f;
        Params q = p;
        std::vector<u16> in = src, dev(src.size(), 5), cpu(src.size(), 5);
        CaptureStdout();
        const int rc = OpenCLManager::instance()->executeKernel(k.kernel, w, h, in.data(), dev.data(), 6, 6, &q, -1,
                                                                0.0f, 1.0f, 1, 1);
        const std::string log = GetCapturedStdout();
        ASSERT_EQ(rc, MP_SUCCESS);
        EXPECT_NE(log.find("OCL_CPU"), std::string::npos) << log;
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
        // q now holds what the device saw (kernel rows, unit multiplier, loop step divisor); the
        // CPU runs on the same record.
        Params qc = q;
        ASSERT_EQ(MP_ExecuteKernelCPU(k.kernel, w, h, in.data(), cpu.data(), 6, 6, &qc, -1, 0.0f, 1.0f), MP_SUCCESS);
        for (const auto& xy : chosen) {
            float want[3];
            k.device(src, w, h, xy[0], xy[1], q, want);
            for (int c = 0; c < 3; ++c) {
                const float got = dev[((size_t)xy[1] * w + xy[0]) * 3 + c];
                EXPECT_NEAR(got, std::clamp(want[c], 0.0f, 1.0f) * 65535.0f, 3.0f)
                    << "device at " << xy[0] << "," << xy[1] << " channel " << c;
            }
            if (!k.cpu) continue;
            k.cpu(src, w, h, xy[0], xy[1], q, want);
            for (int c = 0; c < 3; ++c) {
                const float got = cpu[((size_t)xy[1] * w + xy[0]) * 3 + c];
                EXPECT_NEAR(got, want[c] * 65535.0f, 2.0f) << "CPU at " << xy[0] << "," << xy[1] << " channel " << c;
            }
        }
        // Both change the picture, and stay within the stated tolerance of each other.
        EXPECT_NE(dev, src);
        EXPECT_NE(cpu, src);
        const int diff = MaxDiff(cpu, dev);
        double mean = 0.0;
        for (size_t i = 0; i < src.size(); ++i) mean += std::abs((int)cpu[i] - (int)dev[i]);
        mean /= (double)src.size();
        RecordProperty(std::string(k.kernel) + "_max_diff", diff);
        std::printf("%s: CPU vs device max %d, mean %.1f levels\n", k.kernel, diff, mean);
        EXPECT_LE(diff, k.natural);
        EXPECT_LE(mean, 100.0);
    }
}
