// The local tone-mapping operators against a plain per-pixel reference written from their
// definitions (neighbourhood on the loop-step grid, spatial and range weights, statistics,
// adaptation and the fixed chain), on every pixel of small scenes, for the general, radius-1 and
// region workers, with and without panorama mode, pre-pass weights and edge protection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "tonemap/mp_tonemap_internal.h"
#include "tonemap_fixture.h"

using namespace tmtest;

namespace {

// Selects the adaptation branch in Reference::pixel(). It also decides the distance falloff, the
// strength mapping, and for some operators how the centre luminance and the masking index are
// formed, so a new operator needs a look at each of these places.
enum class Op { MeanDiff, MeanLog, MeanLin, MeanExp, Fattal, Intense, GradLum, ConstGradLum, Sigmoid, LumMeanGrad };

struct OpInfo {
    const char* name;
    Op op;
    MP_ToneMappingDriver driver;
};

const OpInfo kOps[] = {
    {"meandiff", Op::MeanDiff, MP_calcPixelTMmeandiff},
    {"meanlog", Op::MeanLog, MP_calcPixelTMmeanlog},
    {"meanlin", Op::MeanLin, MP_calcPixelTMmeanlin},
    {"meanexp", Op::MeanExp, MP_calcPixelTMmeanexp},
    {"fattal", Op::Fattal, MP_calcPixelTMfattal},
    {"intense", Op::Intense, MP_calcPixelTMintense},
    {"gradlum", Op::GradLum, MP_calcPixelTMgradlum},
    {"constgradlum", Op::ConstGradLum, MP_calcPixelTMconstgradlum},
    {"sigmoid", Op::Sigmoid, MP_calcPixelTMsigmoid},
    {"lummeangrad", Op::LumMeanGrad, MP_calcPixelTMlummeangrad},
};

// For these three operators the scale f makes K() a true Gaussian, exp(-d2 / (2 r2)). The others
// use f = 1 / r2, whose index truncates to a few units at most inside the disc, so the weight is
// practically 1. With r = 12 and d2 = 72 the Gaussian index is 16383 (weight about 0.78), the
// other index 0 (weight 1).
bool gaussianKernel(Op op) { return op == Op::MeanLog || op == Op::MeanLin || op == Op::MeanExp; }

// For a slider of 0 or more the result stays above zero, which Fattal needs because it divides by
// s. A slider of 0.6 gives 0.604 for MeanDiff and 0.601 for the rest.
float strengthOf(Op op, float p1) { return op == Op::MeanDiff ? p1 * 0.99f + 0.01f : p1 + 0.001f; }

// Weight falls with the luminance difference: 1000 for equal values, about 0.999 for the full span
// of 65535. The 0.001 keeps the division finite at difference 0.
float rangeWeight(int i) { return 1.0f / ((float)i / 65535.0f + 0.001f); }

enum Worker { General, Radius1, Region };

// The reference: one pixel at a time, straight from the definitions.
struct Reference {
    Op op;
    const Image& src;
    int W, H;
    // Both src and this record are held by reference and must outlive the object.
    const Params& p;  // the record after the driver's run (regions prepared)
    std::vector<u16> plane;
    const u16* weights = nullptr;  // pre-pass weight image or null
    bool panorama = false;
    int r = 1, st = 1;
    float f = 1, s = 0;
    Worker worker = General;

    // Derives all per-image values once, so that pixel() only reads. The panorama mode comes from
    // global state here, so it must still be the one the driver ran with.
    Reference(Op which, const Image& img, int w, int h, const Params& rec, const u16* wimg)
        : op(which), src(img), W(w), H(h), p(rec), plane((size_t)w * h), weights(wimg) {
        panorama = MP_UI_GetPanoramaMode() != 0;
        const float rf = p.p[0][0] * 500.0f * p.previewscalingfactor * p.unit_kernel_multiplier;
        int r0 = std::min((int)rf, 500);
        // The step grows with the radius by integer division, and a multiplier below 1 counts as
        // 1. With loop step 1, radius 25 and multiplier 10 the step is 1 + 2 = 3, and the next
        // line cuts the radius to 24.
        st = p.loopstep + r0 / std::max(1, (int)p.cpu_loopstep_mulitplier);
        // A radius that is a multiple of the step lets the row grid from -r to r pass through the
        // centre row. The following lower limit of 1 keeps f finite when the slider gives radius
        // 0.
        r0 -= r0 % st;
        r = std::max(r0, 1);
        f = gaussianKernel(op) ? 65535.0f / (2.0f * r * r) : 1.0f / ((float)r * r);
        s = strengthOf(op, p.p[1][0]);
        // Luminance is computed in integers with 14 fractional bits, each weight truncated on its
        // own. The pre-pass weights carry 15 fractional bits instead, hence the different shift
        // above.
        const int wr = (int)(p.lumr * 16384), wg = (int)(p.lumg * 16384), wb = (int)(p.lumb * 16384);
        for (size_t i = 0; i < plane.size(); ++i) {
            const u16* c = &src[3 * i];
            if (weights)
                plane[i] = (u16)(((u32)c[0] * weights[3 * i] + (u32)c[1] * weights[3 * i + 1] +
                                  (u32)c[2] * weights[3 * i + 2]) >> 15);
            else
                plane[i] = (u16)(((int)c[0] * wr + (int)c[1] * wg + (int)c[2] * wb) >> 14);
        }
        // The blend mode is truncated, so 0.9 counts as 0. Regions, a blend mode or an opacity
        // below 100 select the region worker even at radius 1, because that test comes first.
        const int b = (int)p.p[6][0];
        const float o = p.p[6][1] * 0.01f;
        worker = (p.geometry_needed != 0 || b > 0 || o < 1.0f) ? Region : (r == 1 ? Radius1 : General);
    }

    // The index saturates at 65535, so the weight does not drop below exp(-1). For a Gaussian
    // operator at radius 1, f is 32767.5: a direct neighbour gets exp(-0.5) and a corner (d2 = 2)
    // reaches exactly index 65535.
    float K(int dy, int dx) const {
        const float idx = (float)(dx * dx + dy * dy) * f;
        return g_ExpTable[idx < 65535.0f ? (int)idx : 65535];  // exp(-i / 65535)
    }

    // Weighted sums over the neighbourhood: total weight, luminance, absolute and signed
    // difference, signed square root of the difference, and colour. pixel() divides them by w to
    // get means.
    struct Sums {
        float w = 0, ln = 0, ab = 0, sd = 0, sq = 0, c[3] = {0, 0, 0};
    };

    // Adds the sample at pixel index n with spatial weight k. The sums are single precision and
    // the test demands identical output, so the order of the calls and of the operations matters.
    void add(Sums& S, float k, int Lc, size_t n) const {
        const int ln = plane[n];
        const int d = Lc - ln;
        const int ad = std::abs(d);
        const float w = k * rangeWeight(std::min(ad, 65535));
        S.w += w;
        S.ln += w * (float)ln;
        S.ab += w * (float)ad;
        S.sd += w * (float)d;
        // The root is taken of the magnitude and the sign put back afterwards: positive where the
        // centre is brighter than the neighbour.
        const float q = sqrtf((float)std::min(ad, 65535) / 65535.0f);
        S.sq += w * (d < 0 ? -q : q);
        for (int k2 = 0; k2 < 3; ++k2) S.c[k2] += w * (float)src[3 * n + k2];
    }

    // Gathers the neighbourhood sums the way the chosen worker walks the image, turns them into
    // means, then runs the fixed chain from tone compression to the final clamp.
    void pixel(int x, int y, u16 out[3]) const {
        const size_t pix = (size_t)y * W + x;
        const u16* sp = &src[3 * pix];
        float c0[3];
        for (int k = 0; k < 3; ++k) c0[k] = (float)sp[k] * 1.5259022e-5f;
        float g = 1.0f;
        if (worker == Region && p.geometry_needed) g = MP_CalcGeometryMethodOpacity(x, y, W, H, 7, &p);
        if (g <= 0.0f) {
            // The source goes through the float conversion and truncation instead of being copied,
            // which keeps the same rounding as the end of the chain.
            for (int k = 0; k < 3; ++k) out[k] = (u16)(int)(c0[k] * 65535.0f);
            return;
        }
        int Lc = plane[pix];
        float L = (float)Lc / 65535.0f;
        // Fattal takes the centre luminance from the float colours, and Lc follows it, so the
        // differences and the masking index change too. Neighbours still come from the integer
        // plane. The factor 2 / 65535 matches weights in which 32768 stands for 1.
        if (op == Op::Fattal && worker != Radius1) {
            if (weights)
                L = ((float)weights[3 * pix] * c0[0] + (float)weights[3 * pix + 1] * c0[1] +
                     (float)weights[3 * pix + 2] * c0[2]) * (2.0f / 65535.0f);
            else
                L = p.lumr * c0[0] + p.lumg * c0[1] + p.lumb * c0[2];
            Lc = (int)(L * 65535.0f);
        }
        Sums S;
        if (worker == Radius1) {
            // Rows beyond the image repeat the border row, so nine samples are always added and
            // border pixels count more than once. Panorama mode wraps the columns only.
            const int ys[3] = {std::max(y - 1, 0), y, std::min(y + 1, H - 1)};
            int xl = std::max(x - 1, 0), xr = std::min(x + 1, W - 1);
            if (panorama) xl = (x - 1 + W) % W, xr = (x + 1) % W;
            const int xs[3] = {xl, x, xr};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    // Only three distances occur in a 3 x 3 block: centre, direct neighbour and
                    // corner.
                    const float k = (i == 1 && j == 1) ? K(0, 0) : ((i == 1 || j == 1) ? K(-1, 0) : K(-1, -1));
                    add(S, k, Lc, (size_t)ys[j] * W + xs[i]);
                }
        } else {
            // The colour sums start at 0.01 here but at 0 in the radius-1 branch; MeanDiff is the
            // operator that reads them.
            for (float& c : S.c) c = 0.01f;
            // Near the top the start moves down in whole steps and stays on the grid, while
            // panorama mode starts exactly at row 0. For y = 5, r = 12 and step 3 that is -3
            // against -5.
            int y1 = -r;
            if (y + y1 < 0) {
                if (panorama) y1 = -y;
                else
                    while (y + y1 < 0) y1 += st;
            }
            const int y2 = (y + r < H - 1) ? r : H - 1 - y;
            for (int dy = y1; dy <= y2; dy += st) {
                // The row table is centred at index 500. The radius limit of 500 in the
                // constructor keeps 500 + dy inside 0..1000.
                const int hw = std::min<int>(p.lx[500 + dy], 500);
                if (!panorama) {
                    int x1 = -hw;
                    while (x + x1 < 0) x1 += st;
                    const int x2 = (x + hw < W - 1) ? hw : W - 1 - x;
                    for (int dx = x1; dx <= x2; dx += st) add(S, K(dy, dx), Lc, (size_t)(y + dy) * W + x + dx);
                } else {
                    for (int dx = -hw; dx <= hw; dx += st) {
                        // The double modulo also handles offsets wider than the image: x = 2, dx =
                        // -30, W = 23 gives -5 and then column 18. On narrow images a column can
                        // therefore be counted repeatedly.
                        const int col = ((x + dx) % W + W) % W;
                        add(S, K(dy, dx), Lc, (size_t)(y + dy) * W + col);
                    }
                }
            }
        }
        // M is the mean luminance, D the mean absolute difference and Z the mean of centre minus
        // neighbour, all scaled by 65535.
        const float M = S.ln / S.w / 65535.0f;
        const float D = S.ab / S.w / 65535.0f;
        const float Z = S.sd / S.w / 65535.0f;
        // 1. Tone compression.
        const float licomp = p.p[2][0];
        const float q = licomp * 0.999f + 1.001f;
        const float v = licomp * 0.99f + 0.01f;
        // Compression starts above L = 1 - v and reaches full effect at L = 1. A slider of 0.35
        // gives v = 0.3565 and q = 1.35065, so pixels up to 0.6435 keep their colour. The 0.01 in
        // v prevents a division by zero at slider 0.
        const float t = (L - (1.0f - v)) / v;
        float Wc[3];
        for (int k = 0; k < 3; ++k)
            Wc[k] = t > 0.0f ? t * powf((float)(int)(c0[k] * 65535.0f) / 65535.0f, q) + (1.0f - t) * c0[k] : c0[k];
        // 2. Adaptation.
        float T[3] = {0.0f, 0.0f, 0.0f};
        // Length of the compressed colour; the 0.001 keeps this divisor at about 0.03 for black.
        const float n = sqrtf(Wc[0] * Wc[0] + Wc[1] * Wc[1] + Wc[2] * Wc[2] + 0.001f);
        switch (op) {
        case Op::MeanDiff: {
            float ca[3];
            for (int k = 0; k < 3; ++k) ca[k] = S.c[k] / S.w / 65535.0f;
            const float u = 1.0f / sqrtf(sqrtf(ca[0] * ca[1] * ca[2] + 0.001f));
            for (int k = 0; k < 3; ++k) T[k] = (1.0f - s) * Wc[k] + s * (L + 0.001f) / (M + 0.001f) * ca[k] * u;
            break;
        }
        case Op::MeanLog: {
            // The factor 0.999 keeps the table index in range: at slider 1, s is 1.001, which
            // would give index 65600 and wrap to 64, while sp gives 65534.
            const float sp = s * 0.999f;
            const int i = (int)(S.ln / S.w) & 0xFFFF;
            const float Q = powf(g_Log2Table[(int)(sp * 65535.0f) & 0xFFFF], sp) / powf(g_Log2Table[i], sp);
            for (int k = 0; k < 3; ++k) T[k] = Wc[k] * Q;
            break;
        }
        case Op::MeanLin: {
            const float vv = std::clamp(M - S.sq / S.w, 0.0f, 1.0f);
            for (int k = 0; k < 3; ++k) T[k] = Wc[k] * ((L + 1.0f) * s / (n * (vv + 1.0f)) + (1.0f - s));
            break;
        }
        case Op::MeanExp: {
            const float sp = s * 0.999f;
            // A mean of 0 would divide by zero, so the factor falls back to 1. Fattal and Intense
            // guard their divisors likewise but fall back to 0.
            const float qq = M > 0 ? powf((sp + L) * 0.75f / M, 1.5f * sp) : 1.0f;
            for (int k = 0; k < 3; ++k) T[k] = Wc[k] * qq;
            break;
        }
        case Op::Fattal: {
            const float gg = M > 0 ? (s / M) * powf(M / s, D + 0.05f) : 0.0f;
            for (int k = 0; k < 3; ++k) T[k] = Wc[k] * ((1.0f - s) + s * gg);
            break;
        }
        case Op::Intense: {
            const float qq = L > 0 ? (0.4f * s + 0.1f) / L * 1.5f : 0.0f;
            // The exponent runs from 1.5 at black to 0.5 at white.
            for (int k = 0; k < 3; ++k) T[k] = powf(Wc[k] * qq, 1.5f - L);
            break;
        }
        case Op::GradLum: {
            const float j = M * D / (L + 0.01f);
            for (int k = 0; k < 3; ++k)
                T[k] = Wc[k] * (j / n + (1.0f - j) * (1.0f - 0.99f * s + 0.75f * 0.99f * s / (L + 0.01f)));
            break;
        }
        case Op::ConstGradLum: {
            const float pp = sqrtf(sqrtf(D));
            for (int k = 0; k < 3; ++k) T[k] = Wc[k] * ((1.0f - s) + s * (pp + (1.0f - pp) * 0.75f / (M + 0.01f)));
            break;
        }
        case Op::Sigmoid: {
            const float u = expf(16.0f * Z - (8.0f * g_Log2Table[Lc] - 4.0f));
            for (int k = 0; k < 3; ++k) T[k] = Wc[k] * ((1.0f - s) + 0.5f * s * (1.0f + 1.0f / n) * L * (1.0f + u));
            break;
        }
        case Op::LumMeanGrad: {
            const float e = 1.0f - 0.5f * s;
            float h = 1.0f / (M + 0.01f);
            // powf with a negative base and a fractional exponent gives NaN, so the magnitude is
            // raised and the sign decides between adding and subtracting.
            if (Z >= 0) h += powf((float)(int)(Z * 65535.0f) / 65535.0f, e);
            else h -= powf((float)(int)(-Z * 65535.0f) / 65535.0f, e);
            for (int k = 0; k < 3; ++k) T[k] = Wc[k] * ((1.0f - s) + s * h);
            break;
        }
        }
        // 3.-5. Damping, dark compression, edge protection.
        const float a = 0.7f * std::clamp(p.lumr * T[0] + p.lumg * T[1] + p.lumb * T[2], 0.0f, 1.0f);
        const float xk = 2.0f * (0.5f - L);
        // Sixth power of the distance from mid grey: 0 at L = 0.5, about 0.016 at 0.25, and 1 at
        // both black and white.
        const float kd = (xk * xk) * (xk * xk) * (xk * xk);
        float V[3];
        // The two weights sum to 1. At black and white kd is 1 and only Wc remains; at mid grey
        // the adapted colour keeps at least 30 %, since a is at most 0.7.
        for (int k = 0; k < 3; ++k) V[k] = Wc[k] * (a * (1.0f - kd) + kd) + T[k] * (1.0f - a) * (1.0f - kd);
        if (p.tmedgeprotectmul >= 0.001f) {
            // The larger the mean difference times strength, the smaller e becomes and the more of
            // Wc returns.
            const int i = (int)(D * s * 65535.0f) & 0xFFFF;
            const float e = 1.0f - powf((float)i / 65535.0f, p.tmedgeprotectexp) * p.tmedgeprotectmul;
            for (int k = 0; k < 3; ++k) V[k] = V[k] * e + Wc[k] * (1.0f - e);
        }
        // 6. Masking curve.
        int mi = Lc;
        // These three operators rebuild the index from the float luminance in the region worker,
        // so its rounding applies instead of the integer Lc.
        if (worker == Region && (op == Op::MeanLog || op == Op::MeanLin || op == Op::MeanExp)) mi = (int)(L * 65535.0f);
        const float m = g_TMCurveTable[mi & 0xFFFF];
        float X[3];
        for (int k = 0; k < 3; ++k) X[k] = V[k] * m + c0[k] * (1.0f - m);
        // 7. Clamp or layer effect and regions.
        if (worker == Region) {
            const int b = (int)p.p[6][0];
            const float o = p.p[6][1] * 0.01f;
            // The order matters: blend mode, opacity, clamp, then the region weight. Clamping
            // first keeps values outside 0..1 from leaking into the mix with the source.
            if (b > 0) MP_BlendPixelByMode(X, c0, X, b);
            if (o < 1.0f)
                for (int k = 0; k < 3; ++k) X[k] = (1.0f - o) * c0[k] + o * X[k];
            for (float& xv : X) xv = std::clamp(xv, 0.0f, 1.0f);
            if (g < 1.0f)
                for (int k = 0; k < 3; ++k) X[k] = (1.0f - g) * c0[k] + g * X[k];
        }
        for (int k = 0; k < 3; ++k) out[k] = (u16)(int)(std::clamp(X[k], 0.0f, 1.0f) * 65535.0f);
    }
};

struct Case {
    const char* name;
    float radius;
    int blendMode;
    float opacity;
    bool region;
    bool panorama;
    bool prepass;
    float edgeProtect;
    int loopstep;
};

// Each row departs from the general case in what its name says. Radius 0 ends up as radius 1
// through the lower limit, and opacity 99 alone is enough to select the region worker.
const Case kCases[] = {
    {"general", 0.4f, 0, 100, false, false, false, 0.0f, 1},
    {"general-step2", 0.4f, 0, 100, false, false, false, 0.0f, 2},
    {"panorama", 0.4f, 0, 100, false, true, false, 0.0f, 1},
    {"radius1", 0.0f, 0, 100, false, false, false, 0.0f, 1},
    {"radius1-panorama", 0.0f, 0, 100, false, true, false, 0.0f, 1},
    {"region-blend", 0.4f, 3, 70, true, false, false, 0.0f, 1},
    {"opacity-only", 0.3f, 0, 99, false, false, false, 0.0f, 1},
    {"edge-protect", 0.4f, 0, 100, false, false, false, 0.6f, 1},
    {"prepass", 0.4f, 0, 100, false, false, true, 0.0f, 1},
};

class LocalOperators : public ::testing::Test {
protected:
    void SetUp() override {
        MP_Init("", 8, 1920, 1080);
        MP_UI_SetDebugOutput(0);
    }
    // These switches are global, and a failed ASSERT leaves a test early, so they are reset here
    // rather than only in the test bodies.
    void TearDown() override {
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetSupersampling(0);
        MP_UI_SetAbort(0);
        g_TMWorkerOverride = 0;
        g_TMPortableOnly = 0;
    }
};

// Scene of 96 x 64 whose neighbourhood (radius 0.4 at this preview scale: 12 pixels) fits the
// vector batches in the middle of each row and the per-pixel path at the borders.
constexpr int kW = 96, kH = 64;

// Edge protection is a global setting that TearDown does not reset; setting it for each case
// replaces the value of the case before.
Params caseParams(const Case& c) {
    MP_UI_SetTMEdgeProtect(c.edgeProtect);
    Params p = makeParams(c.radius, 0.6f, 0.35f);
    p.previewscalingfactor = 0.12f;
    p.loopstep = c.loopstep;
    setKernelRows(&p);
    p.p[6][0] = (float)c.blendMode;
    p.p[6][1] = c.opacity;
    // A masking curve that leaves the darkest pixels alone.
    const float y[6] = {0.0f, 0.6f, 1.0f, 1.0f, 0.9f, 0.8f};
    // Row 5 holds six x, y pairs; only the y values are replaced.
    for (int i = 0; i < 6; ++i) p.p[5][2 * i + 1] = y[i];
    if (c.region) {
        float* s = p.p[7];
        s[0] = 1.0f, s[1] = 0.3f, s[2] = 0.4f, s[3] = 0.5f, s[4] = 0.3f, s[5] = 0.9f, s[6] = 0.45f, s[7] = 0.5f;
        s[8] = 2.0f, s[9] = 0.1f, s[10] = 0.1f, s[11] = 0.8f, s[12] = 0.5f, s[13] = 1.0f, s[14] = 0.5f, s[15] = 0.5f;
    }
    return p;
}

TEST_F(LocalOperators, EveryPixelFollowsTheDefinition) {
    const Image scene = makeWindowScene(kW, kH);
    for (const Case& c : kCases) {
        for (const OpInfo& op : kOps) {
            SCOPED_TRACE(std::string(op.name) + " / " + c.name);
            MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
            MP_UI_SetSupersampling(c.prepass ? 0x2221 : 0);
            // The record is built anew for each run because the driver prepares it in place, and
            // the reference then reads that prepared record.
            Params p = caseParams(c);
            Image dst(scene.size(), 7);
            ASSERT_EQ(op.driver(kW, kH, const_cast<u16*>(scene.data()), dst.data(), 6, 6, &p), MP_SUCCESS);
            std::vector<u16> weights;
            if (c.prepass) {
                weights.resize(scene.size());
                // Recomputes the weight image from the same radius slider and source, so the
                // reference does not depend on the driver's own buffer.
                MP_PreSmoothImage(p.p[0][0], scene.data(), weights.data(), kW, kH, 6, 6);
            }
            // The driver's tables stay in memory; the reference reads only the masking curve.
            Reference ref(op.op, scene, kW, kH, p, c.prepass ? weights.data() : nullptr);
            int worst = 0, bad = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    u16 e[3];
                    ref.pixel(x, y, e);
                    for (int k = 0; k < 3; ++k) {
                        const int d = std::abs((int)e[k] - (int)dst[((size_t)y * kW + x) * 3 + k]);
                        worst = std::max(worst, d);
                        bad += d > 1;
                    }
                }
            // The limit is 0, so even a difference of one unit fails. The count of larger
            // differences in the message helps to tell rounding from a wrong formula.
            EXPECT_LE(worst, 0) << bad << " samples differ by more than one unit";
        }
    }
}

// The vector batches (inside and, masked, near the borders) and the per-pixel path give the
// same floats: wide rows, rows narrower than a neighbourhood, rows of one group of eight or
// less, and a loop step of 2.
TEST_F(LocalOperators, PortablePathGivesTheSameResult) {
    struct Size {
        int w, h, loopstep;
    };
    for (const Size sz : {Size{160, 48, 1}, Size{23, 30, 1}, Size{8, 20, 1}, Size{7, 12, 1}, Size{45, 21, 2}}) {
        const Image scene = makeWindowScene(sz.w, sz.h);
        Case c = kCases[0];
        c.loopstep = sz.loopstep;
        for (const OpInfo& op : kOps) {
            SCOPED_TRACE(std::string(op.name) + " " + std::to_string(sz.w) + " x " + std::to_string(sz.h));
            // The copy is taken before the first run, so both runs start from the same unprepared
            // record.
            Params a = caseParams(c), b = a;
            Image d1(scene.size()), d2(scene.size());
            ASSERT_EQ(op.driver(sz.w, sz.h, const_cast<u16*>(scene.data()), d1.data(), 6, 6, &a), MP_SUCCESS);
            g_TMPortableOnly = 1;
            ASSERT_EQ(op.driver(sz.w, sz.h, const_cast<u16*>(scene.data()), d2.data(), 6, 6, &b), MP_SUCCESS);
            // Must be cleared before the next operator, or its first run would also take the
            // portable path and the comparison would prove nothing.
            g_TMPortableOnly = 0;
            EXPECT_TRUE(d1 == d2);
        }
    }
}

}  // namespace
