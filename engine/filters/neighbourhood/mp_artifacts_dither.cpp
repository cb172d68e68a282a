// Artefact reduction and Floyd-Steinberg dithering. Both take the image from the destination
// (their callers pass one buffer as source and destination) and share the error diffusion:
// rows from the top, each from left to right, the quantisation error of a pixel pushed into its
// right, lower-left, lower and lower-right neighbours (weights 7, 3, 5, 1) scaled by a factor of
// the neighbour. The diffusion is sequential by its nature and runs on the calling thread; it
// writes a private output block, copied to the destination when the run completes.
//
// Artefact reduction first smooths each pixel with a weighted multi-scale mean of its
// surroundings where they are flat (a parallel pass; at most 1 + 9 + 49 + 7 x 64 = 507 samples
// a pixel, 123 at the default spread 3) and records the flatness in a mask plane, which then
// scales the diffused error. Context of its worker: source = the image I, destination = A,
// plane = M, fplane = the luminances of I (a pass before), f[0] the level-weight exponent e,
// i[0] the spread s, i[1] whether groups of 8 pixels whose levels lie inside their row run in
// vector lanes.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "core/mp_bands.h"
#include "core/mp_image.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/neighbourhood/mp_neighbourhood.h"
#include "framework/mp_drivers.h"

namespace {

constexpr float kArtefactLumScale = 5.085832e-6f;

int artefactStep(int r) {
    if (r < 4) return 1;
    if (r < 8) return 2;
    if (r < 16) return 4;
    if (r < 32) return 8;
    if (r < 64) return 16;
    if (r < 128) return 32;
    if (r < 256) return 64;
    if (r < 512) return 128;
    return 256;
}

// The smoothing of pixel (x, y), its columns kept inside the row.
inline void artefactPixel(const MP_FilterJobContext& c, const float* wl, int levels, int x, int y) {
    const int W = (int)c.width, H = (int)c.height;
    const u16* in = c.source + ((size_t)y * W + x) * 3;
    const float m = (float)((int)in[0] + (int)in[1] + (int)in[2]) * kArtefactLumScale;
    float V = 0.0f, sumW = 0.0f;
    float mean[3] = {0.0f, 0.0f, 0.0f};
    int sumN = 0;
    for (int k = 0; k < levels; ++k) {
        const int r = (1 << k) - 1;
        const int d = artefactStep(r);
        int S[3] = {0, 0, 0};
        for (int dy = -r; dy <= r; dy += d) {
            const int yy = std::clamp(y + dy, 0, H - 1);
            const u16* row = c.source + (size_t)yy * W * 3;
            for (int dx = -r; dx <= r; dx += d) {
                const u16* q = row + (size_t)std::clamp(x + dx, 0, W - 1) * 3;
                S[0] += q[0], S[1] += q[1], S[2] += q[2];
                const float t = (float)((int)q[0] + (int)q[1] + (int)q[2]) * kArtefactLumScale;
                V += (t - m) * (t - m);
            }
        }
        const int side = (2 * r) / d + 1;
        const int nk = side * side;
        sumN += nk;
        sumW += wl[k];
        const float f = wl[k] / (float)nk;
        for (int ch = 0; ch < 3; ++ch) mean[ch] += (float)S[ch] * f;
    }
    V = V / (float)sumN;
    for (int ch = 0; ch < 3; ++ch) mean[ch] = mean[ch] / sumW;
    c.plane[(size_t)y * W + x] = (u16)((1.0f - V) * 65535.0f);
    const float a = std::min(1.0f, sqrtf(V) * 1.5f);
    u16* out = c.destination + ((size_t)y * W + x) * 3;
    for (int ch = 0; ch < 3; ++ch) out[ch] = (u16)((1.0f - a) * mean[ch] + a * (float)in[ch]);
}

// The smoothing of the 8 pixels x .. x + 7 of row y, whose levels all lie inside the row, in
// vector lanes: every lane adds its samples in the order of a single pixel (the flatness sums
// are float; the colour sums are integers), so the group gives the bits of artefactPixel. The
// samples' luminances come from the float plane c.fplane (the same values artefactPixel
// computes); the colour sums run over the 24 interleaved samples of the 8 pixels at once.
inline void artefactGroup(const MP_FilterJobContext& c, const float* wl, int levels, int x, int y) {
    const int W = (int)c.width, H = (int)c.height;
    const float* trow0 = c.fplane + (size_t)y * W + x;
    const __m128 m0 = _mm_loadu_ps(trow0), m1 = _mm_loadu_ps(trow0 + 4);
    __m128 V0 = _mm_setzero_ps(), V1 = _mm_setzero_ps();
    float mean[24] = {};
    float sumW = 0.0f;
    int sumN = 0;
    const __m128i zero = _mm_setzero_si128();
    for (int k = 0; k < levels; ++k) {
        const int r = (1 << k) - 1;
        const int d = artefactStep(r);
        __m128i S[6];
        for (__m128i& v : S) v = zero;
        for (int dy = -r; dy <= r; dy += d) {
            const int yy = std::clamp(y + dy, 0, H - 1);
            const u16* row = c.source + ((size_t)yy * W + x) * 3;
            const float* trow = c.fplane + (size_t)yy * W + x;
            for (int dx = -r; dx <= r; dx += d) {
                const u16* q = row + (ptrdiff_t)dx * 3;
                const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
                const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 8));
                const __m128i a2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16));
                S[0] = _mm_add_epi32(S[0], _mm_unpacklo_epi16(a0, zero));
                S[1] = _mm_add_epi32(S[1], _mm_unpackhi_epi16(a0, zero));
                S[2] = _mm_add_epi32(S[2], _mm_unpacklo_epi16(a1, zero));
                S[3] = _mm_add_epi32(S[3], _mm_unpackhi_epi16(a1, zero));
                S[4] = _mm_add_epi32(S[4], _mm_unpacklo_epi16(a2, zero));
                S[5] = _mm_add_epi32(S[5], _mm_unpackhi_epi16(a2, zero));
                const __m128 d0 = _mm_sub_ps(_mm_loadu_ps(trow + dx), m0);
                const __m128 d1 = _mm_sub_ps(_mm_loadu_ps(trow + dx + 4), m1);
                V0 = _mm_add_ps(V0, _mm_mul_ps(d0, d0));
                V1 = _mm_add_ps(V1, _mm_mul_ps(d1, d1));
            }
        }
        const int side = (2 * r) / d + 1;
        const int nk = side * side;
        sumN += nk;
        sumW += wl[k];
        const float f = wl[k] / (float)nk;
        alignas(16) i32 s[24];
        for (int j = 0; j < 6; ++j) _mm_store_si128(reinterpret_cast<__m128i*>(s + 4 * j), S[j]);
        for (int j = 0; j < 24; ++j) mean[j] += (float)s[j] * f;
    }
    alignas(16) float V[8];
    _mm_store_ps(V, V0);
    _mm_store_ps(V + 4, V1);
    const u16* in = c.source + ((size_t)y * W + x) * 3;
    for (int l = 0; l < 8; ++l) {
        const float v = V[l] / (float)sumN;
        float M[3];
        for (int ch = 0; ch < 3; ++ch) M[ch] = mean[l * 3 + ch] / sumW;
        c.plane[(size_t)y * W + x + l] = (u16)((1.0f - v) * 65535.0f);
        const float a = std::min(1.0f, sqrtf(v) * 1.5f);
        u16* out = c.destination + ((size_t)y * W + x + l) * 3;
        for (int ch = 0; ch < 3; ++ch) out[ch] = (u16)((1.0f - a) * M[ch] + a * (float)in[l * 3 + ch]);
    }
}

// The luminances of the source's pixels for the groups: (R + G + B) x the flatness scale.
void artefactLuminanceRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        float* t = c.fplane + (size_t)y * W;
        for (size_t x = 0; x < W; ++x, in += 3) t[x] = (float)((int)in[0] + (int)in[1] + (int)in[2]) * kArtefactLumScale;
    }
}

void removeArtifactsRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const int s = c.i[0];
    const float e = c.f[0];
    float wl[12];
    for (int k = 0; k <= s; ++k) wl[k] = powf(1.0f - (float)k / (float)(2 * s + 1), e);
    // The levels taken (radius 2^k - 1 up to 2^s, and less than the width) and the widest.
    int levels = 0, reach = 0;
    for (int k = 0; k <= s; ++k) {
        const int r = (1 << k) - 1;
        if (r > (1 << s) || r >= W) break;
        levels = k + 1;
        reach = r;
    }
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        int x = 0;
        for (; x < W && x < reach; ++x) artefactPixel(c, wl, levels, x, y);
        if (c.i[1])
            for (; x + 7 + reach <= W - 1; x += 8) artefactGroup(c, wl, levels, x, y);
        for (; x < W; ++x) artefactPixel(c, wl, levels, x, y);
    }
}

// The error diffusion over the diffusion buffer D (its samples receive the diffused error),
// reading the unfiltered image I and writing out. Factor: the mask plane M (artefacts) or, with
// M null, the neighbour's own sample in I (dither). fast: the dither's path without blending,
// columns 1..W-2 only. Progress after each row y with y mod every = 0: base + span x y / H.
// MP_ABORTED when the abort flag stops it (out is then incomplete).
int errorDiffusion(const MP_FilterJobContext& c, const u16* I, u16* D, const u16* M, u16* out, float N,
                   int scale, bool fast, int every, float base, float span) {
    const int W = (int)c.width, H = (int)c.height;
    const float invN = 1.0f / N;
    const bool regions = c.params->geometry_needed != 0;
    const int x0 = fast ? 1 : 0, x1 = fast ? W - 1 : W;
    for (int y = 0; y < H; ++y) {
        const u16* irow = I + (size_t)y * W * 3;
        u16* drow = D + (size_t)y * W * 3;
        u16* orow = out + (size_t)y * W * 3;
        const bool below = y + 1 < H;
        if (fast) {
            // The first and the last column keep their input values.
            for (int ch = 0; ch < 3; ++ch) {
                orow[ch] = irow[ch];
                orow[(size_t)(W - 1) * 3 + ch] = irow[(size_t)(W - 1) * 3 + ch];
            }
        }
        for (int x = x0; x < x1; ++x) {
            const u16* ip = irow + (size_t)x * 3;
            u16* dp = drow + (size_t)x * 3;
            u16* op = orow + (size_t)x * 3;
            const float o[3] = {ip[0] * MP_SAMPLE_SCALE, ip[1] * MP_SAMPLE_SCALE, ip[2] * MP_SAMPLE_SCALE};
            const float g = regions ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (!(g > 0.0f)) {
                for (int ch = 0; ch < 3; ++ch) op[ch] = (u16)(o[ch] * 65535.0f);
                continue;
            }
            float q[3];
            for (int ch = 0; ch < 3; ++ch) {
                const float f = dp[ch] * MP_SAMPLE_SCALE;
                q[ch] = (float)(int)(f * N) * invN;
                const int err = (int)((f - q[ch]) * (float)scale);
                if (err == 0) continue;
                // Right (7), lower left (3), below (5), lower right (1).
                const int nx[4] = {x + 1, x - 1, x, x + 1};
                const int ny[4] = {y, y + 1, y + 1, y + 1};
                const int wt[4] = {7, 3, 5, 1};
                for (int j = 0; j < 4; ++j) {
                    if (nx[j] < 0 || nx[j] >= W || (j > 0 && !below)) continue;
                    const size_t pix = (size_t)ny[j] * W + nx[j];
                    const int factor = M ? (int)M[pix] : (int)I[pix * 3 + ch];
                    u16& t = D[pix * 3 + ch];
                    t = (u16)std::min(65535, (int)t + ((factor * err * wt[j]) >> 11));
                }
            }
            if (fast) {
                for (int ch = 0; ch < 3; ++ch) op[ch] = (u16)(q[ch] * 65535.0f);
            } else {
                MP_NbBlendStore(o, q, g, c, op);
            }
        }
        if (y % every == 0) {
            MP_ReportKernelProgress(base + span * (float)y / (float)H);
            if (MP_UI_GetAbort()) return MP_ABORTED;
        }
    }
    return MP_SUCCESS;
}

}  // namespace

int MP_calcPixelRemoveArtifacts(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    c.f[0] = (1.0f - params->p[0][0]) * 8.0f + 1.0f;
    // The spread is kept to the slider's range 1..9 (the level weights are a table of s + 1).
    c.i[0] = std::clamp(MP_SafeTrunc(params->p[1][0] * 8.0f + 1.0f), 1, 9);
    c.i[1] = MP_FrameVectorPathsEnabled() ? 1 : 0;
    const float N = (1.0f - powf(params->p[2][0], 0.001f)) * 65521.0f + 14.0f;

    // Output block, then A, the luminance plane T and M.
    const size_t pixels = (size_t)width * (size_t)height;
    const size_t aBytes = (pixels * 6 + 15) & ~(size_t)15;
    const size_t tBytes = (pixels * 4 + 15) & ~(size_t)15;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, aBytes + tBytes + pixels * 2);
    if (!out) return MP_OUTOFMEMORY;
    u16* A = static_cast<u16*>(scope.extra());
    float* T = reinterpret_cast<float*>(static_cast<char*>(scope.extra()) + aBytes);
    u16* M = reinterpret_cast<u16*>(static_cast<char*>(scope.extra()) + aBytes + tBytes);
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = dst;
    c.destination = A;
    c.fplane = T;
    c.plane = M;
    MP_JobContext = c;
    rc = MP_FrameOnePass(artefactLuminanceRows, params, height);
    if (rc == MP_SUCCESS) rc = MP_FrameRowPasses(removeArtifactsRows, params, height, 0);
    if (rc == MP_SUCCESS) MP_ReportKernelProgress(0.7f);
    if (rc == MP_SUCCESS && MP_UI_GetAbort()) rc = MP_ABORTED;
    if (rc == MP_SUCCESS) rc = errorDiffusion(c, dst, A, M, out, N, 128, false, 1024, 0.7f, 0.3f);
    return MP_FrameFinish(rc, out, dst, width, height);
}

int MP_calcPixelDitherFS(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 2;
    c.curveSlot = -1;
    MP_FrameReadCombo(params, 1, &c.blendMode, &c.opacity);
    const float N = (1.0f - powf(params->p[0][0], 0.001f)) * 65503.0f + 32.0f;

    // Output block, then the working copy B.
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * (size_t)height * 6);
    if (!out) return MP_OUTOFMEMORY;
    u16* B = static_cast<u16*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, 2, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_MT_CopyRGB48(dst, B, width, height);
    const bool blend = params->geometry_needed != 0 || (float)c.blendMode >= 0.01f || c.opacity <= 0.999f;
    if (!blend && width <= 2) {
        // Nothing is processed: every column is a first or a last one.
        MP_MT_CopyRGB48(dst, out, width, height);
        MP_ReportKernelProgress(0.0f);
    } else {
        rc = errorDiffusion(c, dst, B, nullptr, out, N, 512, !blend, 512, 0.0f, 1.0f);
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}
