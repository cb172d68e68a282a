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
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

void clearSlot(Params* p, int slot) { std::memset(p->p[slot], 0, sizeof(p->p[slot])); }

constexpr int kCountBands = 8;
constexpr size_t kChannelEntries = 3 * 65536;

// Context of the count jobs: the image, its size, the per-band counts (every sample, then every
// second row and column) and the merged counts.
struct CountContext {
    const u16* image;
    int width, height;
    u32* bands;   // kCountBands x 2 x kChannelEntries
    u32* all;     // every sample, per channel
    u32* half;    // every second row and column, per channel
};
CountContext g_count;

// Counts of band jobindex of eight fixed bands: every sample and the samples of every second row
// and column (even row and column indices).
void countBandWorker(TaskFuncParams job) {
    const CountContext& c = g_count;
    u32* a = c.bands + (size_t)job.jobindex * 2 * kChannelEntries;
    u32* h = a + kChannelEntries;
    std::memset(a, 0, 2 * kChannelEntries * sizeof(u32));
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* p = c.image + (size_t)y * c.width * 3;
        if (y & 1) {
            for (int x = 0; x < c.width; ++x, p += 3) {
                ++a[p[0]];
                ++a[65536 + p[1]];
                ++a[2 * 65536 + p[2]];
            }
        } else {
            for (int x = 0; x < c.width; ++x, p += 3) {
                ++a[p[0]];
                ++a[65536 + p[1]];
                ++a[2 * 65536 + p[2]];
                if (!(x & 1)) {
                    ++h[p[0]];
                    ++h[65536 + p[1]];
                    ++h[2 * 65536 + p[2]];
                }
            }
        }
    }
}

// Sums the bands' counts over the job's entries (of each channel).
void mergeCountsWorker(TaskFuncParams job) {
    const CountContext& c = g_count;
    for (int ch = 0; ch < 3; ++ch)
        for (u32 i = job.ystart; i < job.yend; ++i) {
            const size_t e = (size_t)ch * 65536 + i;
            u32 a = 0, h = 0;
            for (int b = 0; b < kCountBands; ++b) {
                a += c.bands[(size_t)b * 2 * kChannelEntries + e];
                h += c.bands[(size_t)b * 2 * kChannelEntries + kChannelEntries + e];
            }
            c.all[e] = a;
            c.half[e] = h;
        }
}

// Counts of every sample and of every second row and column of the image, per channel, in eight
// fixed bands on the pool; MP_ABORTED on abort.
int countImage(const u16* img, int width, int height, u32* bands, u32* all, u32* half, Params* params) {
    if (MP_UI_GetAbort()) return MP_ABORTED;
    g_count = {img, width, height, bands, all, half};
    TaskFuncParams job{};
    job.params = params;
    job.jobcount = kCountBands;
    // Even band starts keep the rows' parity.
    for (int k = 0; k < kCountBands; ++k) {
        job.ystart = (u32)std::min(height, ((height * k / kCountBands) + 1) & ~1);
        job.yend = (u32)std::min(height, ((height * (k + 1) / kCountBands) + 1) & ~1);
        if (k == kCountBands - 1) job.yend = (u32)height;
        job.jobindex = (u32)k;
        MP_StartTask(countBandWorker, job);
    }
    MP_WaitForAllTasks();
    return MP_FrameTablePass(mergeCountsWorker, params, MP_FrameTableJobs());
}

// Running sums of three per-channel histograms.
void runningSums(u32* H) {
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
    // Block: the image, the counts of every sample (running sums), of every second row and
    // column, the histograms of the transformed half grid (running sums), the band counts, the
    // transformed ramp. The counts first: the block's start is aligned for them.
    const size_t countBytes = kChannelEntries * sizeof(u32);
    const size_t rampBytes = 65536 * 6;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (3 + 2 * kCountBands) * countBytes + (size_t)width * height * 6 + 2 * rampBytes);
    if (!out) return MP_OUTOFMEMORY;
    u32* H = static_cast<u32*>(scope.extra());
    u32* half = H + kChannelEntries;
    u32* G = half + kChannelEntries;
    u32* bands = G + kChannelEntries;
    u16* R = reinterpret_cast<u16*>(bands + 2 * kCountBands * kChannelEntries);
    u16* ramp = R + (size_t)width * height * 3;
    u16* mapped = ramp + 65536 * 3;
    Params P = *params;
    if ((rc = countImage(src, width, height, bands, H, half, params)) != MP_SUCCESS) return rc;
    runningSums(H);
    for (int i = 0; i < 65536; ++i) ramp[3 * i] = ramp[3 * i + 1] = ramp[3 * i + 2] = (u16)i;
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
        if (it == N - 1) {
            if ((rc = MP_calcPixelRGBTransform(width, height, src, R, sb, db, &P)) != MP_SUCCESS) return rc;
            MP_KernelProgressOffset += MP_KernelProgressScale;
            break;
        }
        // The transformation maps each channel's sample through its own table (no regions,
        // blend mode or opacity here), so the histograms of the transformed image's half grid
        // follow from the source's half-grid counts and the transformed ramp 0..65535.
        if ((rc = MP_calcPixelRGBTransform(65536, 1, ramp, mapped, sb, db, &P)) != MP_SUCCESS) return rc;
        MP_KernelProgressOffset += MP_KernelProgressScale;
        std::memset(G, 0, countBytes);
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 65536; ++i) G[c * 65536 + mapped[3 * i + c]] += half[c * 65536 + i];
        runningSums(G);
        const u64 n = (u64)((height + 1) / 2) * (u64)((width + 1) / 2);
        const u64 m = n / 2;
        for (int c = 0; c < 3; ++c) {
            const int median = firstAtLeast(G + c * 65536, m);
            gamma[c] += median > T ? -step[c] : step[c];
            step[c] *= 0.5f;
        }
    }
    rc = MP_CompositeFinish(width, height, src, R, out, params, 2, 3);
    return MP_FrameFinish(rc, out, dst, width, height);
}
