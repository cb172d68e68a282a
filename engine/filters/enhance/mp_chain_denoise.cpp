// The light de-noise step of the post-processing chain (each pixel mixed with its 3x3 box mean,
// held back at edges) and the combined pre-pass of freshly loaded exposures (edge-sparing
// luminance smoothing, shadow desaturation, channel balance, two colour matrices).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Box-mean de-noise. Context: f[0] s, f[1] a; i[0] panorama.

template <bool Regions>
void subDeNoiseWorker(TaskFuncParams job) {
    // Reads neighbours from c.source while writing c.destination, so the two must be separate
    // buffers: a row written in place would feed smoothed samples into the means of the next one.
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = job.params;
    const int W = (int)c.width, H = (int)c.height;
    const float s = c.f[0], a = c.f[1];
    const bool pano = c.i[0] != 0;
    // Luminance is summed in 14-bit fixed point. With weights that add up to 1 the sum stays near
    // 65535 * 16383, about 1.07e9, which fits an i32; much larger weights would overflow it. The
    // factor 16383 with a shift by 14 maps full white to at most 65531.
    const i32 wr = (i32)(p->lumr * 16383.0f), wg = (i32)(p->lumg * 16383.0f), wb = (i32)(p->lumb * 16383.0f);
    const i32 iS = (i32)(s * 16384.0f);
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        for (int x = 0; x < W; ++x) {
            int rows[3], cols[3], nr = 0, nc = 0;
            // Outside panorama mode the border rows are repeated, but missing columns are dropped.
            // At x = 0, y = 0 the rows are 0, 0, 1 and the columns 0, 1, so n is 6 and row 0
            // counts twice.
            if (!pano) {
                rows[nr++] = std::max(y - 1, 0);
                rows[nr++] = y;
                rows[nr++] = std::min(y + 1, H - 1);
                if (x >= 1) cols[nc++] = x - 1;
                cols[nc++] = x;
                if (x + 1 < W) cols[nc++] = x + 1;
            } else {
                // In panorama mode it is the other way round: the columns wrap across the left and
                // right border, and rows outside the image are dropped.
                if (y >= 1) rows[nr++] = y - 1;
                rows[nr++] = y;
                if (y + 1 < H) rows[nr++] = y + 1;
                cols[nc++] = MP_FrameColumn(x - 1, W, true);
                cols[nc++] = x;
                cols[nc++] = MP_FrameColumn(x + 1, W, true);
            }
            const int n = nr * nc;
            // The sums need 64 bits once weighted: nine white samples times 16383 come to about
            // 9.7e9, beyond an i32.
            i64 S[3] = {0, 0, 0};
            for (int i = 0; i < nr; ++i) {
                const u16* row = c.source + (size_t)rows[i] * W * 3;
                for (int j = 0; j < nc; ++j) {
                    const u16* q = row + (size_t)cols[j] * 3;
                    S[0] += q[0];
                    S[1] += q[1];
                    S[2] += q[2];
                }
            }
            const u16* px = c.source + ((size_t)y * W + x) * 3;
            u16* out = c.destination + ((size_t)y * W + x) * 3;
            float wgt = 1.0f;
            if (Regions) {
                wgt = MP_CalcGeometryMethodOpacity(x, y, W, H, 2, p);
                // A pixel outside the regions still has to be written, since the destination is a
                // separate block that does not hold the source yet.
                if (wgt <= 0.0f) {
                    out[0] = px[0];
                    out[1] = px[1];
                    out[2] = px[2];
                    continue;
                }
            }
            const i32 L0 = ((i32)px[0] * wr + (i32)px[1] * wg + (i32)px[2] * wb) >> 14;
            const i32 Lm = (i32)(((S[0] * wr + S[1] * wg + S[2] * wb) / n) >> 14);
            const i32 Lb = (Lm * iS + (16384 - iS) * L0) >> 14;
            const i32 d = L0 - Lb / n;
            const float inv = 1.0f / (float)n;
            const float r = (float)std::abs(d) * inv * MP_SAMPLE_SCALE;
            // S holds sums, not means, so the 1/n sits inside k1. For any r the weights satisfy n
            // * k1 + k0 = 1, which leaves flat areas unchanged: with s = 0.5, a = 1, r = 0, n = 9
            // and all samples 900, 8100/18 + 900 * 0.5 gives 900 again. A growing r moves weight
            // from the mean to the pixel itself.
            const float k1 = inv * s * (1.0f - r) * a;
            const float k0 = ((1.0f - s) * (1.0f - r) + r) * a + (1.0f - a);
            for (int k = 0; k < 3; ++k) {
                float v = (float)S[k] * k1 + (float)px[k] * k0;
                // A partial region weight fades the result back towards the source pixel.
                if (Regions && wgt < 1.0f) v = (1.0f - wgt) * (float)px[k] + wgt * v;
                // The clamp comes before the cast because converting an out-of-range float to u16
                // is undefined.
                out[k] = (u16)std::min(std::max(v, 0.0f), 65535.0f);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Combined pre-pass. Context: f[0] e, f[1] br, f[2] bg, f[3] bb, f[4] d; i[0] panorama.

void prePassWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = job.params;
    const int W = (int)c.width, H = (int)c.height;
    const float e = c.f[0], d = c.f[4];
    // For a negative e the fourth root is NaN. It does no harm, because eq is read only under the
    // e >= 0 test below.
    const float e4 = powf(e, 4.0f), eq = powf(e, 0.25f);
    const i32 wr = (i32)(p->lumr * 16383.0f), wg = (i32)(p->lumg * 16383.0f), wb = (i32)(p->lumb * 16383.0f);
    // Each channel's gain is 1 plus the mean balance minus its own value, so equal values give
    // gains of about 1. Balances 0.6, 0.5, 0.4 give gains of about 0.9, 1.0, 1.1: a higher value
    // lowers its channel.
    const float mu = (c.f[2] + c.f[1] + c.f[3]) * 0.33333f;
    const float gr = mu + 1.0f - c.f[1], gg = mu + 1.0f - c.f[2], gb = mu + 1.0f - c.f[3];
    const bool pano = c.i[0] != 0;
    const float q = MP_SAMPLE_SCALE;
    const float* M1 = p->p[3];
    const float* M2 = p->p[4];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        for (int x = 0; x < W; ++x) {
            const u16* px = c.source + ((size_t)y * W + x) * 3;
            float R = px[0], G = px[1], B = px[2];
            if (e >= 0.0f) {
                // The window is cut at the top and bottom, never repeated, and at the sides too
                // unless the panorama wraps them. A corner pixel averages 4 samples outside
                // panorama mode and 6 within it.
                const int dy0 = std::max(-1, -y);
                const int dy1 = y + 1 >= H - 1 ? H - 1 - y : 1;
                const int dx0 = pano ? -1 : std::max(-1, -x);
                const int dx1 = pano ? 1 : (x + 1 >= W - 1 ? W - 1 - x : 1);
                i32 sum = 0, mn = 65535, mx = 0, n = 0;
                for (int dy = dy0; dy <= dy1; ++dy) {
                    const u16* row = c.source + (size_t)(y + dy) * W * 3;
                    for (int dx = dx0; dx <= dx1; ++dx) {
                        const u16* t = row + (size_t)MP_FrameColumn(x + dx, W, pano) * 3;
                        const i32 L = ((i32)t[0] * wr + (i32)t[1] * wg + (i32)t[2] * wb) >> 14;
                        sum += L;
                        mn = std::min(mn, L);
                        mx = std::max(mx, L);
                        ++n;
                    }
                }
                // A window of equal luminance has nothing to smooth and is skipped.
                if (mx - mn > 0) {
                    // k is the share of the pixel that is kept, and it grows with the luminance
                    // range of the window. For e = 0.5 the factor is 0.9375 * 10 + 1 = 10.375, so
                    // a range of 0.05 keeps about 52 percent, and from about 0.096 on k reaches 1
                    // and the edge stays untouched.
                    const float k = MP_MinF(((1.0f - e4) * 10.0f + 1.0f) * (float)(mx - mn) * q, 1.0f);
                    const float Lc = (float)(i32)((G * p->lumg + R * p->lumr + B * p->lumb) * q * 65535.0f);
                    // One ratio for all three channels moves the luminance towards the window's
                    // mean while keeping the proportions between the channels. The 0.001 prevents
                    // a division by zero on black pixels.
                    const float ratio = ((float)(sum / n) * q) / (Lc * q + 0.001f);
                    R = (1.0f - eq) * R + (k * R + ratio * R * (1.0f - k)) * eq;
                    G = (1.0f - eq) * G + (k * G + ratio * G * (1.0f - k)) * eq;
                    B = (1.0f - eq) * B + (k * B + ratio * B * (1.0f - k)) * eq;
                }
            }
            // The luminance is taken anew from the smoothed channels, here on a 0..1 scale while
            // R, G and B stay on 0..65535; hence the factor 65535 in the grey term.
            const float L = (G * p->lumg + R * p->lumr + B * p->lumb) * q;
            if (L < 0.5f) {
                const float t = (0.5f - L) * 2.0f;
                // The square makes the effect start smoothly below mid-grey: L = 0.5 gives 0, L =
                // 0.25 gives 0.25 and black gives 1. With d = 1 a pixel at L = 0.25 thus becomes
                // three quarters colour and one quarter grey.
                const float f = t * t;
                R = (1.0f - d) * R + (R * (1.0f - f) + L * f * 65535.0f) * d;
                G = (1.0f - d) * G + (G * (1.0f - f) + L * f * 65535.0f) * d;
                B = (1.0f - d) * B + (B * (1.0f - f) + L * f * 65535.0f) * d;
            }
            R *= gr;
            G *= gg;
            B *= gb;
            // Both matrices are stored row by row, and M1 is applied before M2. Nothing is clamped
            // in between, so values that leave the range after the first matrix can return with
            // the second; only the final result is limited.
            const float X = R * M1[0] + G * M1[1] + B * M1[2];
            const float Y = R * M1[3] + G * M1[4] + B * M1[5];
            const float Z = R * M1[6] + G * M1[7] + B * M1[8];
            const float o[3] = {X * M2[0] + Y * M2[1] + Z * M2[2], X * M2[3] + Y * M2[4] + Z * M2[5],
                                X * M2[6] + Y * M2[7] + Z * M2[8]};
            u16* out = c.destination + ((size_t)y * W + x) * 3;
            for (int k = 0; k < 3; ++k) out[k] = (u16)MP_ClampF(o[k], 0.0f, 65535.0f);
        }
    }
}

}  // namespace

void MP_SubDeNoiseAverageWorker(TaskFuncParams job) { subDeNoiseWorker<true>(job); }
void MP_SubDeNoiseAverageFastWorker(TaskFuncParams job) { subDeNoiseWorker<false>(job); }
void MP_CombinedPrePassWorker(TaskFuncParams job) { prePassWorker(job); }

int MP_calcPixelSubDeNoiseAverage(int width, int height, u16* src, u16* dst, int, int,
                                  Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 2;
    c.curveSlot = -1;
    c.opacity = 1.0f;
    // The order is crossed: p[1] supplies s, the share of the mean in the mix, and p[0] supplies
    // a, the overall strength.
    c.f[0] = params->p[1][0];
    c.f[1] = params->p[0][0];
    // The mode is read once here, so every row of the pass treats the borders alike.
    c.i[0] = MP_UI_GetPanoramaMode() != 0;
    rc = MP_PrepareGeometrySets(width, height, 2, params);
    // Only these two codes end the run; any other result is dropped when rc is overwritten by the
    // row pass.
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    c.source = src;
    c.destination = out;
    // The context is published only after both buffers are entered, since the workers take their
    // pointers, size and factors from it.
    MP_JobContext = c;
    // The fast worker leaves out the weight call per pixel, which is possible when no geometry is
    // in use.
    rc = MP_FrameRowPasses(params->geometry_needed ? MP_SubDeNoiseAverageWorker : MP_SubDeNoiseAverageFastWorker,
                           params, height);
    return MP_FrameFinish(rc, out, dst, width, height);
}

int MP_calcPixelCombinedPrePass(int width, int height, u16* src, u16* dst, int, int,
                                Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    // This pass has no region or curve mix: the worker applies its result to the whole image.
    c.geometrySlot = -1;
    c.curveSlot = -1;
    c.opacity = 1.0f;
    c.f[0] = params->p[0][0];
    c.f[1] = params->p[2][0];
    c.f[2] = params->p[2][1];
    c.f[3] = params->p[2][2];
    c.f[4] = params->p[1][0];
    c.i[0] = MP_UI_GetPanoramaMode() != 0;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    rc = MP_FrameRowPasses(MP_CombinedPrePassWorker, params, height, 0);
    return MP_FrameFinish(rc, out, dst, width, height);
}
