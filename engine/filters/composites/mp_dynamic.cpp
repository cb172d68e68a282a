// Automatic RGB transformation and dynamic brightness: composites of the RGB transformation,
// the tone curve and the weighted black/white point, run on private copies of the caller's
// record. A failed sub-filter fails the composite and leaves the destination as it was.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/composites/mp_composite_mix.h"
#include "filters/frame/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

void clearSlot(Params* p, int slot) { std::memset(p->p[slot], 0, sizeof(p->p[slot])); }

// Counts the samples of every `step`-th row and column into three running-sum histograms.
void countHistograms(const u16* img, int width, int height, int step, u32* H) {
    std::memset(H, 0, 3 * 65536 * sizeof(u32));
    for (int y = 0; y < height; y += step)
        for (int x = 0; x < width; x += step) {
            const u16* p = img + ((size_t)y * width + x) * 3;
            for (int c = 0; c < 3; ++c) ++H[c * 65536 + p[c]];
        }
    for (int c = 0; c < 3; ++c)
        for (int i = 1; i < 65536; ++i) H[c * 65536 + i] += H[c * 65536 + i - 1];
}

int firstAtLeast(const u32* h, u64 v) {
    for (int i = 0; i < 65536; ++i)
        if (h[i] >= v) return i;
    return 65535;
}

// The dynamic brightness curve for intensity I and compression K in slot 0 of P.
void dynamicCurve(Params* P, float I, float K) {
    const float v = (I - 0.5f) * 2.0f, c = std::fabs(I - 0.5f) * 2.0f * K;
    const bool dark = v < 0.0f;
    const float y[4] = {0.2f + 0.16f * c + (dark ? 0.15f : 0.16f) * v, 0.4f + 0.08f * c + (dark ? 0.24f : 0.21f) * v,
                        0.6f - 0.08f * c + (dark ? 0.26f : 0.19f) * v, 0.8f - 0.16f * c + (dark ? 0.19f : 0.14f) * v};
    const float pts[12] = {0.0f, 0.0f, 0.2f, y[0], 0.4f, y[1], 0.6f, y[2], 0.8f, y[3], 1.0f, 1.0f};
    std::memcpy(P->p[0], pts, sizeof(pts));
    P->p[1][0] = 0.0f;
    P->p[1][1] = 100.0f;
    clearSlot(P, 2);
}

void spreadZero(Params* P) {
    P->p[0][0] = 0.0f;
    P->p[1][0] = 0.0f;
    P->p[1][1] = 100.0f;
    clearSlot(P, 2);
}

struct ProgressWindow {
    float offset = MP_KernelProgressOffset, scale = MP_KernelProgressScale;
    ~ProgressWindow() {
        MP_KernelProgressOffset = offset;
        MP_KernelProgressScale = scale;
    }
};

int runDynamic(bool twice, int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float I = params->p[0][0], K = params->p[1][0];
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * height * 6);
    if (!out) return MP_OUTOFMEMORY;
    u16* R = static_cast<u16*>(scope.extra());
    Params P = *params;
    dynamicCurve(&P, I, K);
    if ((rc = MP_calcPixelGradationLagrange(width, height, src, R, sb, db, &P)) != MP_SUCCESS) return rc;
    if (twice) {
        P = *params;
        dynamicCurve(&P, I, K);
        if ((rc = MP_calcPixelGradationLagrange(width, height, R, R, sb, db, &P)) != MP_SUCCESS) return rc;
    }
    P = *params;
    spreadZero(&P);
    if ((rc = MP_calcPixelWeighedBW(width, height, R, R, sb, db, &P)) != MP_SUCCESS) return rc;
    rc = MP_CompositeFinish(width, height, src, R, out, params, 2, 3);
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

int MP_calcPixelDynamicLuminance(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runDynamic(false, width, height, src, dst, sb, db, params);
}

int MP_calcPixelDoubleDynamicLuminance(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runDynamic(true, width, height, src, dst, sb, db, params);
}

int MP_calcPixelAutoRGBTransform(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int T = (int)(params->p[0][0] * 65536.0f);
    const int N = std::max(1, 5 - (int)(-6.0f * params->p[1][0]));
    const size_t histBytes = 3 * 65536 * sizeof(u32);
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * height * 6 + histBytes);
    if (!out) return MP_OUTOFMEMORY;
    // The histograms first: the block's start is aligned for them, the image after them needs 2 bytes only.
    u32* H = static_cast<u32*>(scope.extra());
    u16* R = reinterpret_cast<u16*>(reinterpret_cast<char*>(H) + histBytes);
    Params P = *params;
    countHistograms(src, width, height, 1, H);
    const u64 lo = (u64)((float)width * 0.0025f * (float)height);
    const u64 hi = (u64)((float)width * 0.99999f * (float)height);
    float black[3], white[3], gamma[3], step[3];
    for (int c = 0; c < 3; ++c) {
        black[c] = (float)firstAtLeast(H + c * 65536, lo) * MP_SAMPLE_SCALE;
        white[c] = (float)firstAtLeast(H + c * 65536, hi) * MP_SAMPLE_SCALE;
        gamma[c] = 0.5f;
        step[c] = 0.25f;
    }
    ProgressWindow window;
    MP_KernelProgressScale = window.scale / (float)N;
    for (int it = 0; it < N; ++it) {
        for (int c = 0; c < 3; ++c) {
            P.p[3 * c][0] = black[c];
            P.p[3 * c + 1][0] = gamma[c];
            P.p[3 * c + 2][0] = white[c];
        }
        P.p[9][0] = 0.0f;
        P.p[9][1] = 100.0f;
        clearSlot(&P, 10);
        if ((rc = MP_calcPixelRGBTransform(width, height, src, R, sb, db, &P)) != MP_SUCCESS) return rc;
        MP_KernelProgressOffset += MP_KernelProgressScale;
        if (it == N - 1) break;
        countHistograms(R, width, height, 2, H);
        const u64 n = (u64)((height + 1) / 2) * (u64)((width + 1) / 2);
        const u64 m = n / 2;
        for (int c = 0; c < 3; ++c) {
            const int median = firstAtLeast(H + c * 65536, m);
            gamma[c] += median > T ? -step[c] : step[c];
            step[c] *= 0.5f;
        }
    }
    rc = MP_CompositeFinish(width, height, src, R, out, params, 2, 3);
    return MP_FrameFinish(rc, out, dst, width, height);
}
