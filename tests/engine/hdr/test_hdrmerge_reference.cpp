// The kernels that use running sums, block sums, grouped samples or grid ranges against plain
// per-pixel loops over the neighbourhood as the measures define them. Constant powers are taken
// with the engine's MP_Pow at run time, as the kernels take them (a power folded by the
// compiler may differ from the library's in the last bit).
#include "hdrmerge_fixtures.h"

using namespace hdrtest;

namespace {

// Float close to 1 / 65535, bringing 16-bit values into 0 to 1. Several tests compare with
// ASSERT_EQ, so dividing by 65535 instead could shift a result by a rounding step.
constexpr float k1 = 1.5259022e-5f;

class HDRReference : public ::testing::Test {
protected:
    // gtest calls this before each test, so each one begins with a new MP_Init and 4 worker jobs.
    void SetUp() override { MP_Init("", 4, 1920, 1080); }
};

// Fixed-point luminance with truncated weights. Scale 16384 gives 4898, 9617 and 1867; scale 16383
// lowers only the green one, to 9616. The tests therefore have to pass the scale of the kernel
// they mirror. The sum for white, 65535 x 16382, still fits in 32 bits and gives 65527.
int Lum(const u16* p, float scale) {
    const u32 wr = (u32)(0.299f * scale), wg = (u32)(0.587f * scale), wb = (u32)(0.114f * scale);
    return (int)(((p[0] * wr + p[1] * wg + p[2] * wb) >> 14) & 0xFFFF);
}

// The row table is centred on MP_MAX_KERNEL_HEIGHT, so negative dy is a valid offset. Clamping at
// 0 keeps at least the centre column of a row.
int HalfWidth(const Params& p, int dy) { return std::max(0, (int)p.lx[MP_MAX_KERNEL_HEIGHT + dy]); }

// Visits the circle of radius r around (x, y), sampling every `step`-th row and column from the
// first offset inside the image.
template <typename F>
void Circle(const Params& p, int r, int step, int x, int y, int w, int h, F&& f) {
    // Clipping moves the sampling phase: with r = 9, step 3 and y = 2 the rows are -2, 1, 4, 7
    // rather than -9, -6 and so on. For a pixel inside the image both ranges contain 0, so f runs
    // at least once and the callers' counts are never 0.
    for (int dy = std::max(-r, -y); dy <= std::min(r, h - 1 - y); dy += step) {
        const int hh = HalfWidth(p, dy);
        for (int dx = std::max(-hh, -x); dx <= std::min(hh, w - 1 - x); dx += step) f(x + dx, y + dy);
    }
}

u16 Enc(float w) { return Expected(w); }

}  // namespace

// Both measures are compared exactly, so the order of the float operations is part of what is
// checked.
TEST_F(HDRReference, FocusLinAndLumMatchDirectCircleSums) {
    const Rgb48 img = Textured(40, 33, 12);
    const Params p = MakeParams({0.2f, 0.5f, 0.6f, 0.1f, 1.0f});  // r = 10
    const int r = 10;
    std::vector<int> L(40 * 33);
    for (int i = 0; i < 40 * 33; ++i) L[i] = Lum(&img.px[i * 3], 16384.0f);
    const Map16 lin = RunOk("MP_calcPixelHDRfocusstacklin", img, p);
    const Map16 lum = RunOk("MP_calcPixelHDRfocusstacklum", img, p);
    // The gain is the cube of twice slider 2, here 1.2 ^ 3 = 1.728; sliders of 0.5 in other tests
    // make it 1.
    const float weight = MP_Pow(2.0f * 0.6f, 3.0f);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 40; ++x) {
            long long S = 0, n = 0;
            Circle(p, r, 1, x, y, 40, 33, [&](int qx, int qy) {
                S += L[qy * 40 + qx];
                ++n;
            });
            // This is n times the distance from the circle's mean, kept in integers until one
            // conversion to float. With L = 100 and three pixels summing to 270, |300 - 270| / 3 =
            // 10 = |100 - 90|.
            const long long d = std::llabs(n * L[y * 40 + x] - S);
            ASSERT_EQ(lin.at(x, y), Enc((float)d * k1 / (float)n * weight - 0.1f * 0.13f)) << x << "," << y;

            float D = 0.0f, nf = 0.0f;
            // Differences are summed as integers within a row and added as floats row by row. One
            // running float sum over the circle could round differently and break the exact
            // comparison.
            for (int dy = std::max(-r, -y); dy <= std::min(r, 32 - y); ++dy) {
                const int hh = HalfWidth(p, dy);
                unsigned rs = 0;
                int cnt = 0;
                for (int qx = std::max(0, x - hh); qx <= std::min(39, x + hh); ++qx, ++cnt)
                    rs += (unsigned)std::abs(L[y * 40 + x] - L[(y + dy) * 40 + qx]);
                D += (float)rs;
                nf += (float)cnt;
            }
            ASSERT_EQ(lum.at(x, y), Enc(k1 / nf * D * weight - 0.1f * 0.29f)) << x << "," << y;
        }
}

TEST_F(HDRReference, NeighbourMeasureMeanMatchesTheDirectMean) {
    const Rgb48 img = Textured(70, 31, 13);
    const Params p = MakeParams({0.2f, 0.5f, 0.5f, 0.0f, 1.0f});  // r = 10, block length 4
    const int w = 70, h = 31, r = 10;
    std::vector<double> m(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const u16* c = img.at(x, y);
            // Neighbours are clamped at the borders, so a missing one is the pixel itself and adds
            // 0, while the divisor stays 12 (four neighbours, three channels).
            const int nx[4] = {x, x, std::max(0, x - 1), std::min(w - 1, x + 1)};
            const int ny[4] = {std::max(0, y - 1), std::min(h - 1, y + 1), y, y};
            int s = 0;
            for (int i = 0; i < 4; ++i)
                for (int ch = 0; ch < 3; ++ch) s += std::abs(img.at(nx[i], ny[i])[ch] - c[ch]);
            m[y * w + x] = (double)s / 65535.0 / 12.0;
        }
    const Map16 out = RunOk("MP_calcPixelHDRfocusstackvar", img, p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double S = 0;
            int n = 0;
            Circle(p, r, 1, x, y, w, h, [&](int qx, int qy) {
                S += m[qy * w + qx];
                ++n;
            });
            // The reference adds in double precision and in another order than running or block
            // sums would, hence the tolerance of one step.
            ASSERT_NEAR(out.at(x, y), Enc((float)(S / n)), 1) << x << "," << y;
        }
}

TEST_F(HDRReference, DetailMatchesTheDirectCircleSum) {
    const Rgb48 img = Textured(45, 29, 14, 2500);
    const Params p = MakeParams({0.12f, 0.5f, 0.5f, 0.4f, 0.7f});  // r = 6
    const int w = 45, h = 29, r = 6;
    std::vector<float> A(65536);
    const float ev = MP_Pow(0.7f, 0.5f);
    // The curve is applied to luminance before differences are taken; entries stay unrounded
    // floats on the 0 to 65535 scale.
    for (int i = 0; i < 65536; ++i) A[i] = std::pow((float)i * k1, ev) * 65535.0f;
    std::vector<double> P1(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float e = A[Lum(img.at(x, y), 16383.0f)];
            const int nx[4] = {x, x, std::max(0, x - 1), std::min(w - 1, x + 1)};
            const int ny[4] = {std::max(0, y - 1), std::min(h - 1, y + 1), y, y};
            float s = 0.0f;
            for (int i = 0; i < 4; ++i) {
                const float d = A[Lum(img.at(nx[i], ny[i]), 16383.0f)] - e;
                s += d * d;
            }
            P1[y * w + x] = s;
        }
    const Map16 out = RunOk("MP_calcPixelHDRdetail", img, p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double S = 0;
            Circle(p, r, 1, x, y, w, h, [&](int qx, int qy) { S += P1[qy * w + qx]; });
            const u16* c = img.at(x, y);
            // 5461 / 16384 is just under 1 / 3, so this is the channel average without a division;
            // white gives 65531.
            const int g = (int)(((u32)(c[0] + c[1] + c[2]) * 5461u) >> 14);
            // The factor peaks at 0.2 where the grey equals slider 3 (0.4) and falls linearly with
            // distance, to 0.12 for black.
            const float F = ((1.0f - std::fabs(0.4f - (float)g * k1)) * 0.2f) * 1.0f;
            // The two k1 factors undo the squared 16-bit scale. The sum is not divided by the
            // pixel count, so a circle cut by the border has fewer terms to add.
            ASSERT_NEAR(out.at(x, y), Enc(std::sqrt((float)S * k1 * k1) * F), 1) << x << "," << y;
        }
}

TEST_F(HDRReference, LinearMatchesTheSampledCircle) {
    const Rgb48 img = Textured(43, 37, 15);
    // Sample-rate multiplier 4: r0 = 10, step 1 + 10 / 4 = 3, r = 9.
    const Params p = MakeParams({0.2f, 0.3f, 0.6f, 0.4f, 0.9f}, 4.0f);
    const int w = 43, h = 37, r = 9, step = 3;
    const float bp = (1.0f - 0.3f) * 1.99f + 0.001f, gain = MP_Pow(1.2f, 3.0f);
    std::vector<int> E(65536), D(65536);
    for (int i = 0; i < 65536; ++i) {
        E[i] = (int)(std::pow((float)i * k1, 0.9f) * 65535.0f);
        D[i] = (int)(std::pow((float)i * k1, bp) * 65535.0f);
    }
    // Negative differences use index -d - 1: 5 reads D[5] but -5 reads D[4], and -1 reads D[0]. A
    // plain absolute value would pick other entries and fail the exact comparison.
    auto Dm = [&](int d) { return d >= 0 ? D[d] : D[-d - 1]; };
    const Map16 out = RunOk("MP_calcPixelHDRlinear", img, p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int e0 = E[Lum(img.at(x, y), 16383.0f)];
            unsigned sum = 0;
            int count = 0;
            Circle(p, r, step, x, y, w, h, [&](int qx, int qy) {
                sum += (unsigned)Dm(E[Lum(img.at(qx, qy), 16383.0f)] - e0);
                ++count;
            });
            // Brightness weight, mean and gain are applied in this order because the result must
            // match to the last step.
            const float v = ((1.0f - std::fabs(0.4f - (float)e0 * k1)) * ((float)sum * k1)) / (float)count * gain;
            ASSERT_EQ(out.at(x, y), Enc(v)) << x << "," << y;
        }
}

TEST_F(HDRReference, PsfMatchesTheSampledPairs) {
    const Rgb48 img = Textured(33, 27, 16);
    for (float s0 : {0.0f, 0.14f}) {  // R = 1 (step 1) and R = 7 (step 2, offsets -7, -5, ..., 7)
        const Params p = MakeParams({s0, 0.5f, 0.5f, 0.3f, 1.0f});
        const int w = 33, h = 27, R = std::max(1, (int)(s0 * 50.0f));
        // 7 ^ 0.4 is about 2.18, truncated to 2; R = 1 gives 1.
        const int s = std::max(1, (int)std::pow((float)R, 0.4f));
        const float thr = MP_Pow(0.3f, 1.8f) * 0.13f;
        const Map16 lum = RunOk("MP_calcPixelHDRfocusstackpsflum", img, p);
        const Map16 rgb = RunOk("MP_calcPixelHDRfocusstackpsfrgb", img, p);
        auto T = [](int d, float q) { return std::pow((float)std::abs(d) * k1, q); };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sl = 0.0f, sc = 0.0f;
                int nl = 0, nc = 0;
                for (int a = -1; a <= 1; ++a)
                    for (int b = -1; b <= 1; ++b) {
                        if (!a && !b) continue;
                        for (int j = -R; j <= R; j += s) {
                            // Pairs with either end outside are skipped, not clamped, and not
                            // counted. Unlike in Circle, the offsets still start at -R, so the
                            // sampling phase is the same at borders.
                            if (y + j < 0 || y + j >= h || y + a + j < 0 || y + a + j >= h) continue;
                            for (int k = -R; k <= R; k += s) {
                                if (x + k < 0 || x + k >= w || x + b + k < 0 || x + b + k >= w) continue;
                                const u16* p1 = img.at(x + k, y + j);
                                const u16* p2 = img.at(x + b + k, y + a + j);
                                sl += T(Lum(p1, 16384.0f) - Lum(p2, 16384.0f), 1.5f);
                                ++nl;
                                for (int ch = 0; ch < 3; ++ch) sc += T(p1[ch] - p2[ch], 1.25f);
                                // Each pair counts three times here, once per channel, so the rgb
                                // mean is taken over channel differences.
                                nc += 3;
                            }
                        }
                    }
                ASSERT_EQ(lum.at(x, y), Enc(sl / (float)std::max(1, nl) - thr)) << x << "," << y << " R=" << R;
                ASSERT_EQ(rgb.at(x, y), Enc(sc / (float)std::max(1, nc) - thr)) << x << "," << y << " R=" << R;
            }
    }
}

TEST_F(HDRReference, QuadricLinearMatchesTheSampledBilateralMean) {
    const Rgb48 img = Textured(47, 31, 18);
    // Sample-rate multiplier 3: r0 = 8, step 1 + 8 / 3 = 3, r = 6.
    const Params p = MakeParams({0.16f, 0.35f, 0.55f, 0.45f, 0.9f}, 3.0f);
    const int w = 47, h = 31, r = 6, step = 3;
    const float bp = (1.0f - 0.35f) * 1.99f + 0.001f, gain = MP_Pow(1.1f, 3.0f);
    // Range weight: 1000 for equal luminances, falling to about 1 at full difference. The 0.001
    // keeps the division finite.
    auto A = [](int d) { return 1.0f / ((float)std::abs(d) * k1 + 0.001f); };
    auto B = [&](int d) { return d == 0 ? 0.0f : std::pow((float)std::abs(d) * k1, 4.0f * bp) * A(d); };
    auto C = [&](int c) { return ((1.0f - std::fabs(0.45f - (float)c * k1)) * gain) * 150.0f; };
    auto S = [&](int dx, int dy) {
        // The squared distance ratio is truncated to an integer before the exponential: offset (3,
        // 3) with r = 6 gives 18 / 36, hence 0 and a weight of 1.
        const int i = std::min(65535, (int)((float)(dx * dx + dy * dy) * (1.0f / (float)(r * r))));
        return (float)std::exp(-(double)i / 65535.0);
    };
    std::vector<int> L(w * h);
    for (int i = 0; i < w * h; ++i)
        L[i] = (int)(std::pow((float)Lum(&img.px[i * 3], 16384.0f) * k1, 0.9f) * 65535.0f);
    const Map16 out = RunOk("MP_calcPixelHDRquadriclinear", img, p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = L[y * w + x];
            float num = 0.0f, den = 0.0f;
            Circle(p, r, step, x, y, w, h, [&](int qx, int qy) {
                const int d = c - L[qy * w + qx];
                const float s = S(qx - x, qy - y);
                // Both sums share the weight s x A, so num / den is a weighted mean of the
                // difference raised to 4 x bp. All weights are positive, which keeps den above 0.
                den += s * A(d);
                num += s * B(d);
            });
            const float v = std::min(1.0f, num * (C(c) / den));
            // Three square roots make an eighth root, which lifts small values strongly: 1 / 256
            // becomes 0.5. The cap at 1 above keeps the result within 1.
            ASSERT_EQ(out.at(x, y), Enc(std::sqrt(std::sqrt(std::sqrt(v))))) << x << "," << y;
        }
}
