// Colour scheme from a reference image: a 17 x 17 x 17 colour table built from a reference picture
// of the texture slots 950..979 (per channel a tone curve after the reference's quantiles, and a
// desaturation by hue where the reference holds little colour of that hue), adjusted by the LUT
// settings service and applied to the image by trilinear interpolation.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "services/mp_lut.h"

namespace {

constexpr int kHarmonicN = 17;

// The final mix: the looked-up image (aux) over the source; written into aux itself.
void harmonicBlendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* px = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, px += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float w = MP_FrameRegionWeight((int)x, (int)y, c);
            float f[3] = {s[0], s[1], s[2]};
            if (w > 0.0f) {
                for (int k = 0; k < 3; ++k) f[k] = px[k] * MP_SAMPLE_SCALE;
                MP_FrameFinalMix(s, f, 1.0f, w, c);
            }
            for (int k = 0; k < 3; ++k) px[k] = (u16)(f[k] * 65535.0f);
        }
    }
}

}  // namespace

int MP_ColorHarmonicBuildLUT(const u16* P, int W, int H, float* lut, int n, int mode) {
    if (!P || !lut || W < 1 || H < 1 || n < 2 || n > 64) return MP_ZEROPOINTER;
    u32* hist[3] = {static_cast<u32*>(std::calloc(65536, 4)), static_cast<u32*>(std::calloc(65536, 4)),
                    static_cast<u32*>(std::calloc(65536, 4))};
    if (!hist[0] || !hist[1] || !hist[2]) {
        for (u32* h : hist) std::free(h);
        return MP_OUTOFMEMORY;
    }
    const size_t M = (size_t)W * (size_t)H;
    // 1. Channel histograms, made cumulative.
    for (size_t p = 0; p < M; ++p)
        for (int c = 0; c < 3; ++c) ++hist[c][P[3 * p + c]];
    for (int c = 0; c < 3; ++c)
        for (int i = 1; i < 65536; ++i) hist[c][i] += hist[c][i - 1];
    // 2. Quantiles: the first sample value whose cumulative count passes level k's threshold
    // (greater than it below the median level, at least it from there on); 65536 when none does.
    int q[3][64];
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < n; ++k) {
            const long long thr = ((long long)k * (long long)M) / (long long)(n - 1);
            q[c][k] = 65536;
            for (int i = 0; i < 65536; ++i) {
                const long long cum = hist[c][i];
                if (k < n / 2 ? cum > thr : cum >= thr) {
                    q[c][k] = i;
                    break;
                }
            }
        }
    // 3. Saturation by hue, normalised to the pixel count and scaled by 30.
    float bin[360] = {};
    float count = 0.0f;
    for (size_t p = 0; p < M; ++p) {
        float h, s, v;
        MP_RGBToHSV(P[3 * p] * MP_SAMPLE_SCALE, P[3 * p + 1] * MP_SAMPLE_SCALE, P[3 * p + 2] * MP_SAMPLE_SCALE, &h, &s, &v);
        int b = (int)(h * 359.0f);
        b = b < 0 ? 0 : (b > 359 ? 359 : b);
        bin[b] += s;
        count += 1.0f;
    }
    for (float& b : bin) b = b / count * 30.0f;
    // 4. Smoothed along the hue circle with weights ((60 - |d|) / 60)^2.
    float S[360];
    float wsum = 0.0f;
    for (int d = -60; d <= 60; ++d) {
        const float w = (60.0f - (float)std::abs(d)) / 60.0f;
        wsum += w * w;
    }
    for (int u = 0; u < 360; ++u) {
        float acc = 0.0f;
        for (int d = -60; d <= 60; ++d) {
            const float w = (60.0f - (float)std::abs(d)) / 60.0f;
            acc += w * w * bin[((u + d) % 360 + 360) % 360];
        }
        S[u] = MP_FrameClamp01(acc / wsum);
    }
    // 5. Gammas from the medians.
    float g[3];
    for (int c = 0; c < 3; ++c) g[c] = (0.5f - (float)q[c][n / 2] * (1.0f / 65536.0f)) * 1.1f + 1.0f;
    // 6. The grid.
    const float top = (float)(n - 1);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const float a = (float)i / top, b = (float)j / top, cc = (float)k / top;
                float R = powf((float)q[0][i] * 0.4f * (1.0f / 65536.0f) + a * 0.6f, g[0]);
                float G = powf((float)q[1][j] * 0.4f * (1.0f / 65536.0f) + b * 0.6f, g[1]);
                float B = powf((float)q[2][k] * 0.4f * (1.0f / 65536.0f) + cc * 0.6f, g[2]);
                if (mode == 2) {
                    float h, s, v;
                    MP_RGBToHSV(a, b, cc, &h, &s, &v);
                    const float y = 0.299f * R + 0.587f * G + 0.114f * B;
                    int hb = (int)(h * 359.0f);
                    hb = hb < 0 ? 0 : (hb > 359 ? 359 : hb);
                    const float wt = powf(S[hb], 0.25f);
                    R = wt * R + (1.0f - wt) * y;
                    G = wt * G + (1.0f - wt) * y;
                    B = wt * B + (1.0f - wt) * y;
                }
                float* e = lut + (((size_t)k * n + j) * n + i) * 3;
                e[0] = R;
                e[1] = G;
                e[2] = B;
            }
    for (u32* h : hist) std::free(h);
    return MP_SUCCESS;
}

int MP_calcPixelColorHarmonic(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // The "Typ" slider picks one of the reference slots 950..979, whatever value it holds.
    int slot = (int)(params->p[0][0] * 29.0f + 0.05f) + 950;
    slot = slot < 950 ? 950 : (slot > 979 ? 979 : slot);
    const u16* ref = static_cast<const u16*>(MP_GetTexturePixels(slot));
    const int rw = MP_GetTextureWidth(slot), rh = MP_GetTextureHeight(slot);
    // An empty slot (or one that holds no RGB48 picture) is an error: the image stays as it was.
    if (!ref || rw < 1 || rh < 1 || MP_GetTextureBytesPerPixel(slot) != 6) return MP_OUTOFMEMORY;
    const float intensity = params->p[1][0];
    const float brightness = params->p[2][0];
    const float contrast = powf(params->p[3][0], 1.0f - params->p[1][0] * 0.5f);
    const float colour = powf(params->p[4][0], 1.0f - params->p[1][0] * 0.25f);
    const float sky = 1.0f - params->p[5][0];
    const float skin = 1.0f - params->p[6][0];
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 8, 7);
    const size_t lutBytes = (size_t)kHarmonicN * kHarmonicN * kHarmonicN * 3 * sizeof(float);
    MP_FrameScope scope;
    u16* C = scope.output(width, height, 2 * lutBytes);
    if (!C) return MP_OUTOFMEMORY;
    float* lut1 = static_cast<float*>(scope.extra());
    float* lut2 = lut1 + lutBytes / sizeof(float);
    rc = MP_PrepareGeometrySets(width, height, 8, params);
    if (rc != MP_SUCCESS) return rc;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    MP_ReportKernelProgress(0.01f);
    rc = MP_ColorHarmonicBuildLUT(ref, rw, rh, lut1, kHarmonicN, 2);
    if (rc != MP_SUCCESS) return MP_OUTOFMEMORY;  // no table: the image stays as it was
    MP_ReportKernelProgress(0.1f);
    MP_calcLUTtoLUTCalc(kHarmonicN, lut1, lut2, intensity, brightness, contrast, colour, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f,
                        0.5f, 0.5f, 0.5f, 0.35385185f, 0.5f, 0.5f, 0.5f, 0.5f, 0.35385185f, 0.5f, 0.5f, 0.5f, 0.5f,
                        0.35385185f, 0.5f, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                        0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f,
                        0.0f, skin, sky, 0.0f);
    if (MP_UI_GetAbort()) return MP_ABORTED;
    // The table is applied to a copy, which replaces the destination only when every row is done:
    // the copy of the source for the final mix, else the destination's own image (the filter
    // works in place).
    MP_MT_CopyRGB48(full ? src : dst, C, width, height);
    MP_ReportKernelProgress(0.2f);
    MP_calcLUTtoImage(width, height, kHarmonicN, lut2, 0, C);
    if (MP_UI_GetAbort()) return MP_ABORTED;
    MP_ReportKernelProgress(0.6f);
    if (full) {
        c.source = src;
        c.destination = C;
        MP_JobContext = c;
        rc = MP_FrameOnePass(harmonicBlendWorker, params, height);
    }
    rc = MP_FrameFinish(rc, C, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
