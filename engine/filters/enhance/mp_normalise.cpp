// Normalise shadows and highlights: every channel stretched linearly between a black level and
// a white level measured in the image itself (the mean colour of the darkest and of the
// brightest pixels of a sample grid). The luminance form softens the measured levels so that a
// colour cast is only partly removed; the RGB form has one pair of strengths per channel.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"
#include "filters/frame/mp_frame.h"

namespace {

// Measured black and white levels per channel (0..1). The job context holds the effective
// black level lo'_c and the scale s_c of channel c in f[2c] and f[2c + 1]; the three stretch
// tables follow the output image.
struct Levels {
    float lo[3], hi[3];
};

Levels measure(int width, int height, const u16* src, const float sh[3], const float hl[3], bool rgb) {
    const int m = std::min(width, height);
    const int n = m <= 500 ? 1 : (m <= 1000 ? 2 : (m <= 1500 ? 3 : 4));
    const long long cols = (width + n - 1) / n, rows = (height + n - 1) / n;
    const long long N = cols * rows;
    std::vector<u32> hist(65536, 0);
    for (int y = 0; y < height; y += n) {
        const u16* row = src + (size_t)y * width * 3;
        for (int x = 0; x < width; x += n) {
            const u16* px = row + (size_t)x * 3;
            const int sum = (int)px[0] + (int)px[1] + (int)px[2];
            hist[(int)std::min((float)sum * 0.33333f, 65535.0f)]++;
        }
    }
    const float shMax = rgb ? std::max({sh[0], sh[1], sh[2]}) : sh[0];
    const float hlMax = rgb ? std::max({hl[0], hl[1], hl[2]}) : hl[0];
    const long long low = (long long)(shMax * 0.0025f * (float)N);
    const long long high = (long long)((1.0f - hlMax * 0.0025f) * (float)N);
    int shadowBin = 65535;
    long long cum = 0;
    for (int i = 0; i < 65536; ++i) {
        cum += hist[i];
        if (cum >= low) {
            shadowBin = i;
            break;
        }
    }
    int lightBin = 0;
    long long rest = N;
    for (int i = 65535; i >= 0; --i) {
        rest -= hist[i];
        if (rest <= high) {
            lightBin = i;
            break;
        }
    }
    const float Ls = (float)shadowBin / 65535.0f, Lh = (float)lightBin / 65535.0f;
    float fS[3] = {0, 0, 0}, fH[3] = {0, 0, 0};
    long long nS = 0, nH = 0;
    for (int y = 0; y < height; y += n) {
        const u16* row = src + (size_t)y * width * 3;
        for (int x = 0; x < width; x += n) {
            const u16* px = row + (size_t)x * 3;
            const float r = px[0] * MP_SAMPLE_SCALE, g = px[1] * MP_SAMPLE_SCALE, b = px[2] * MP_SAMPLE_SCALE;
            const float a = (g + r + b) * 0.33333f;
            if (Ls >= a) {
                fS[0] += r, fS[1] += g, fS[2] += b;
                ++nS;
            }
            if (a >= Lh) {
                fH[0] += r, fH[1] += g, fH[2] += b;
                ++nH;
            }
        }
    }
    float meanS[3] = {0.0f, 0.0f, 0.0f}, meanH[3] = {1.0f, 1.0f, 1.0f};
    if (nS >= 1)
        for (int k = 0; k < 3; ++k) meanS[k] = fS[k] / (float)nS;
    if (nH >= 1)
        for (int k = 0; k < 3; ++k) meanH[k] = fH[k] / (float)nH;
    Levels L{};
    if (rgb) {
        for (int k = 0; k < 3; ++k) L.lo[k] = meanS[k], L.hi[k] = meanH[k];
    } else {
        const float mL = std::clamp(std::max({meanS[0], meanS[1], meanS[2]}), 0.001f, 0.999f);
        const float mH = std::clamp(std::min({meanH[0], meanH[1], meanH[2]}), 0.001f, 0.999f);
        for (int k = 0; k < 3; ++k) {
            L.lo[k] = 1.0f - powf(1.0f - meanS[k], 1.0f - mL);
            L.hi[k] = powf(meanH[k], mH);
        }
    }
    return L;
}

// Effective levels lo' and scales s per channel into c.f[0..5] (lo'_c, s_c).
void effective(MP_FilterJobContext& c, const Levels& L, const float sh[3], const float hl[3]) {
    for (int k = 0; k < 3; ++k) {
        const float a = std::min(1.0f, sh[k]), b = std::min(1.0f, hl[k]);
        const float lo = a * L.lo[k];
        float hi = b * L.hi[k] + (1.0f - b);
        if (lo >= hi) hi = lo + 0.001f;
        c.f[2 * k] = lo;
        c.f[2 * k + 1] = 1.0f / (hi - lo);
    }
}

void balanceTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    u16* t = const_cast<u16*>(c.table);
    for (int k = 0; k < 3; ++k) {
        const float lo = c.f[2 * k], s = c.f[2 * k + 1];
        u16* tk = t + (size_t)k * 65536;
        for (u32 i = job.ystart; i < job.yend; ++i)
            tk[i] = (u16)(u32)(MP_FrameClamp01(((float)i * MP_SAMPLE_SCALE - lo) * s) * 65535.0f);
    }
}

template <bool Rgb>
struct Balance : MP_PointFilterDefaults {
    static constexpr int comboSlot = Rgb ? 6 : 2, geometrySlot = Rgb ? 7 : 3;
    static constexpr size_t extraBytes = 3 * 65536 * sizeof(u16);
    static constexpr MP_TaskFunc simpleWorker = MP_PointRawWorker<Balance>;
    static const u16* s_source;
    static int prepare(MP_FilterJobContext& c, Params* p, void* extra) {
        float sh[3], hl[3];
        for (int k = 0; k < 3; ++k) {
            sh[k] = 2.0f * (Rgb ? p->p[2 * k][0] : p->p[0][0]);
            hl[k] = 2.0f * (Rgb ? p->p[2 * k + 1][0] : p->p[1][0]);
        }
        const Levels L = measure((int)c.width, (int)c.height, s_source, sh, hl, Rgb);
        effective(c, L, sh, hl);
        c.table = static_cast<const u16*>(extra);
        MP_JobContext = c;
        return MP_FrameTablePass(balanceTableWorker, p, MP_FrameTableJobs());
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        for (int k = 0; k < 3; ++k) f[k] = (s[k] - c.f[2 * k]) * c.f[2 * k + 1];
    }
    static void fast(const MP_FilterJobContext& c, const u16* in, u16* out) {
        out[0] = c.table[in[0]];
        out[1] = c.table[65536 + in[1]];
        out[2] = c.table[131072 + in[2]];
    }
};
template <bool Rgb>
const u16* Balance<Rgb>::s_source = nullptr;

template <bool Rgb>
int runBalance(int width, int height, u16* src, u16* dst, Params* params) {
    Balance<Rgb>::s_source = src;
    const int rc = MP_RunPointFilter<Balance<Rgb>>(width, height, src, dst, params);
    Balance<Rgb>::s_source = nullptr;
    return rc;
}

}  // namespace

int MP_calcPixelBalanceShadowLight(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runBalance<false>(width, height, src, dst, params);
}

int MP_calcPixelBalanceRGBShadowLight(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runBalance<true>(width, height, src, dst, params);
}
