// Aurora: polar-light curtains along a drawn line, a chain of thin vertical light strips whose
// position, height, brightness and vertical offset wander under nine sine terms with random
// frequencies (from a fixed seed, varied by the "variant" slider), each strip brightest towards
// its lower edge, all in one colour, added to the picture.
//
// The strips are painted into the frame's output block, which starts as a copy of the source.
// Every band runs the whole sequence of steps and paints only its own rows, so the result does
// not depend on the number of bands.
#include <algorithm>
#include <cmath>

#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "framework/mp_frame.h"
#include "filters/styles/mp_styles.h"
#include "framework/mp_drivers.h"

namespace {

constexpr float kAuroraPi = 3.1415927f;
constexpr int kAuroraProfile[13] = {1, 7, 18, 35, 56, 81, 102, 119, 134, 145, 152, 112, 1};
constexpr float kAuroraFreqScale[9] = {2.97f, 5.77f, 1.79f, 7.53f, 5.34f, 13.97f, 37.33f, 3.75f, 11.11f};

struct AuroraSetup {
    float X1, Y1, DX, DY, N, F, h, A, col[3], f[9];
    int top;  // first row of the curtain pass
};
AuroraSetup g_Aurora;

// Height of the strip at step parameter theta whose baseline row is ys.
inline int auroraStripHeight(const AuroraSetup& a, float theta, int ys, int height) {
    const float hs = (sinf(theta * a.f[3]) * 0.05f + sinf(theta * a.f[2]) * 0.1f + 0.7f) * ((float)height * a.h) *
                     (1.0f - (float)ys * (1.0f / (float)height) * 0.8f);
    return std::max((int)hs, 1);
}
inline int auroraOffset(const AuroraSetup& a, float theta) {
    return (int)((sinf(theta * a.f[7]) * a.DY * 0.05f + sinf(theta * a.f[8]) * a.DY * 0.03f) * 0.5f * a.F);
}
inline float auroraColumn(const AuroraSetup& a, float tau, float theta) {
    return sinf(theta * a.f[0]) * a.DX * 0.05f + sinf(theta * a.f[1]) * a.DX * 0.03f + tau * a.DX + a.X1;
}

void auroraWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const AuroraSetup& a = g_Aurora;
    const int W = (int)c.width, H = (int)c.height;
    const int first = (int)job.ystart + a.top, end = (int)job.yend + a.top;
    u16* img = c.destination;
    float last = a.DX > 0.0f ? -1e9f : (a.DX < 0.0f ? 1e9f : 0.0f);
    const float halfN = a.N / 2.0f;
    for (int t = 0; (float)t < a.N; ++t) {
        const float tau = (float)t / a.N, theta = tau * kAuroraPi * a.F;
        const float xs = auroraColumn(a, tau, theta);
        const int xi = (int)xs;
        if (a.DX > 0.0f && xs <= last) continue;
        if (a.DX < 0.0f && xs >= last) continue;
        if (!(xi >= 1 && xi < W - 1)) continue;
        last = xs;
        const float e0 = fabsf(halfN - (float)t) / halfN, e = e0 * e0;
        const float b = (sinf(theta * a.f[4]) * 0.15f + sinf(theta * a.f[5]) * 0.1f + sinf(theta * a.f[6]) * 0.05f +
                         0.4f) *
                        (1.0f - e);
        if (!(b * a.A > 0.05f)) continue;
        const int ys = (int)(tau * a.DY + a.Y1);
        const int H1 = auroraStripHeight(a, theta, ys, H);
        const int s = ys + auroraOffset(a, theta) - H1 / 2;
        const float fr = xs - (float)xi;
        int left[3], right[3];
        for (int k = 0; k < 3; ++k) {
            const float Ck = a.col[k] * a.A * b * 256.0f;
            left[k] = (int)((1.0f - fr) * Ck);
            right[k] = (int)(fr * Ck);
        }
        const float q = 12.0f / (float)H1;
        const int j0 = std::max(0, first - s), j1 = std::min(H1, end - s);
        for (int j = j0; j < j1; ++j) {
            const float z = (float)j * q;
            const int i = std::min((int)z, 11);
            const int g = (int)((z - (float)i) * 256.0f);
            const int w = kAuroraProfile[i] * (256 - g) + kAuroraProfile[i + 1] * g;
            u16* px = img + ((size_t)(s + j) * W + xi) * 3;
            for (int k = 0; k < 3; ++k) {
                px[k] = (u16)std::min((int)px[k] + ((w * left[k]) >> 16), 65535);
                px[k + 3] = (u16)std::min((int)px[k + 3] + ((w * right[k]) >> 16), 65535);
            }
        }
    }
}

}  // namespace

int MP_calcPixelPolarLight(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 7, 6);
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 7, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_MT_CopyRGB48(src, out, width, height);

    AuroraSetup& a = g_Aurora;
    const float* line = params->p[4];
    a.X1 = (float)width * line[0];
    a.Y1 = (float)height * line[1];
    a.DX = (float)width * line[2] - a.X1;
    a.DY = (float)height * line[3] - a.Y1;
    a.N = MP_MaxF(10.0f * sqrtf(a.DX * a.DX + a.DY * a.DY), 1.0f);
    a.F = 0.7f * params->p[2][0];
    a.h = params->p[1][0];
    a.A = params->p[0][0] * 5.0f * 5.0f;
    for (int k = 0; k < 3; ++k) a.col[k] = params->p[5][2 + k];

    MP_SetRandomSeed(305419896u);
    const float v = 100.0f * params->p[3][0];
    if (v > 0.0f) {
        const int times = (int)ceilf(MP_MinF(v, 100.0f));  // the slider's range: no endless reseeding
        for (int i = 0; i < times; ++i) {
            const u32 r1 = (u32)MP_Random();
            const u32 r2 = (u32)MP_Random();
            MP_SetRandomSeed((r1 << 15) + r2);
        }
    }
    for (int k = 0; k < 9; ++k) a.f[k] = ((float)(MP_Random() & 0x7FFF) / 26384.0f + 1.0f) * kAuroraFreqScale[k];

    // Rows the curtains can touch.
    int top = height, bottom = 0;
    for (int t = 0; (float)t < a.N; ++t) {
        const float tau = (float)t / a.N, theta = tau * kAuroraPi * a.F;
        const int x = (int)auroraColumn(a, tau, theta);
        if (x < 0 || x >= width) continue;
        const float y = tau * a.DY + a.Y1;
        const int H1 = auroraStripHeight(a, theta, (int)y, height);
        const int cy = (int)y + auroraOffset(a, theta);
        top = std::min(top, cy - H1 / 2);
        bottom = std::max(bottom, cy + H1 - H1 / 2);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, height);
    a.top = top;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    if (bottom > top) {
        TaskFuncParams job{};
        job.params = params;
        job.context = &MP_JobContext;
        if ((rc = MP_RunBands(auroraWorker, job, bottom - top, 1, 0, false)) != MP_SUCCESS) return rc;
    }
    if (MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        c.prepared = out;
        MP_JobContext = c;
        if ((rc = MP_FrameRowPasses(MP_BlendBackWorker7, params, height, 0)) != MP_SUCCESS) return rc;
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}
