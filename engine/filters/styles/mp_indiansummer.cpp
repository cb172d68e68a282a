// Indian Summer: turns green foliage towards autumn reds and yellows in HSV (dark greens the
// furthest), then optionally a glow and grain, and mixes the result back by the style's combo
// and regions (slot 5 and 6).
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_regions.h"
#include "core/mp_settings.h"
#include "filters/styles/mp_styles.h"
#include "framework/mp_drivers.h"

// Context: source, destination (the working image), width, f[0] intensity I, f[1] dV, f[2] dS.
void MP_IndianSummerWorker(TaskFuncParams job) {
    // The context is shared by the bands and only read; a band writes just its own rows ystart ..
    // yend - 1.
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float I = c.f[0], dV = c.f[1], dS = c.f[2];
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t x = 0; x < w; ++x, in += 3, out += 3) {
            const float R = in[0] * MP_SAMPLE_SCALE, G = in[1] * MP_SAMPLE_SCALE, B = in[2] * MP_SAMPLE_SCALE;
            float V = R;
            if (G > V) V = G;
            if (B > V) V = B;
            // Pixels whose blue is the largest sample (ties included), near-black ones and
            // near-greys are copied bit for bit. Past this test V is at least 0.001, so the
            // division by V holds, and the maximum is red or green.
            if (B >= V || V < 0.001f ||
                (fabsf(R - G) < 0.05f && fabsf(R - B) < 0.05f && fabsf(G - B) < 0.05f)) {
                if (out != in) std::memcpy(out, in, 6);
                continue;
            }
            float mn = R;
            if (G < mn) mn = G;
            if (B < mn) mn = B;
            float delta = V - mn;
            if (!(delta > 0.0f)) delta = 0.001f;
            float S = delta / V;
            // Blue is never the maximum here, so two of the three usual hue cases are enough.
            // Example: R 0.4, G 0.5, B 0.1 gives delta 0.4 and h = (0.1 - 0.4) / 0.4 + 2 = 1.25,
            // which is 75 degrees.
            float h = R == V ? (G - B) / delta : (B - R) / delta + 2.0f;
            h = h * 60.0f;
            // Red as the maximum with blue above green gives a negative hue, which moves to 300 ..
            // 360.
            if (h < 0.0f) h += 360.0f;
            if (S > 0.1f && h >= 50.0f && h < 130.0f) {
                // The darker the pixel, the larger the shift: V 0.75 gives s = 0.5, V 0.19 gives
                // 0.9.
                const float s = sqrtf(1.0f - V);
                if (h < 75.0f) {
                    // The ramp runs from 0 at 50 degrees to 1 at 75, so the shift sets in
                    // gradually and meets the full one below without a step. There, h = 100 with s
                    // = 0.5 and I = 0.5 becomes 75.
                    const float ramp = 1.0f - (75.0f - h) / 25.0f;
                    h = h - s * ramp * h * I;
                } else {
                    h = h - s * h * I;
                }
                if (h < 0.0f) h += 360.0f;
                else if (h >= 360.0f) h -= 360.0f;
                V = V + dV;
                // The samples made below never exceed V, so this clamp keeps them within 16 bits
                // after dV is added.
                V = V < 0.0f ? 0.0f : (V > 1.0f ? 1.0f : V);
                S = S + dS;
                if (S > 1.0f) S = 1.0f;
                else if (S < 0.001f) S = 0.001f;
            }
            const float h6 = h * 0.016666666f;
            const float fi = floorf(h6);
            const int i = (int)fi;
            const float f = h6 - fi;
            // p is the lowest channel, q the falling and t the rising one within a sector. Hue 75,
            // S 0.8, V 0.5 gives sector 1, f = 0.25, p = 0.1 and q = 0.4, so r 0.4, g 0.5, b 0.1:
            // the pixel of the hue example again.
            const float p = (1.0f - S) * V, q = (1.0f - f * S) * V, t = (1.0f - (1.0f - f) * S) * V;
            float r, g, b;
            switch (i) {
            case 0: r = V, g = t, b = p; break;
            case 1: r = q, g = V, b = p; break;
            case 2: r = p, g = V, b = t; break;
            case 3: r = p, g = q, b = V; break;
            case 4: r = t, g = p, b = V; break;
            default: r = V, g = p, b = q; break;
            }
            out[0] = (u16)(r * 65535.0f);
            out[1] = (u16)(g * 65535.0f);
            out[2] = (u16)(b * 65535.0f);
        }
    }
}

namespace {

// Saves the global progress window when constructed and restores it on every return path of the
// driver.
struct IndianSummerProgress {
    float offset = MP_KernelProgressOffset, scale = MP_KernelProgressScale;
    ~IndianSummerProgress() {
        MP_KernelProgressOffset = offset;
        MP_KernelProgressScale = scale;
    }
};

void zeroSlot(Params* q, int slot) { std::memset(q->p[slot], 0, sizeof q->p[slot]); }
void setCurve(Params* q, int slot, const float (&y)[6]) {
    static const float kX[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int k = 0; k < 6; ++k) {
        q->p[slot][2 * k] = kX[k];
        q->p[slot][2 * k + 1] = y[k];
    }
}

}  // namespace

// The colour pass, the glow (above 0.001 "Leuchten") and the grain (above 0.001 "Körnung") work
// on the frame's output block, which reaches the destination only when every step succeeded:
// a failed step or an abort returns its code and leaves the destination as it was.
int MP_calcPixelStyleIndianSummer(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float I = params->p[0][0];
    // A control of 0.5 is neutral; 0 .. 1 maps to -0.2 .. 0.2, so 0.75 adds 0.1.
    const float dV = (params->p[1][0] - 0.5f) * 2.0f * 0.2f;
    const float dS = (params->p[2][0] - 0.5f) * 2.0f * 0.2f;
    const float grain = params->p[3][0];
    const float glow = params->p[4][0];
    int mode;
    float opacity;
    MP_FrameReadCombo(params, 5, &mode, &opacity);

    // The glow and grain set-ups overwrite slots in work; pristine brings the caller's parameters
    // back before the style's own regions are prepared.
    std::unique_ptr<Params> work(new (std::nothrow) Params(*params));
    std::unique_ptr<Params> pristine(new (std::nothrow) Params(*params));
    if (!work || !pristine) return MP_OUTOFMEMORY;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;

    IndianSummerProgress window;
    // Each of the three stages owns a third of the window, and the offset advances even when glow
    // or grain is skipped.
    const float share = window.scale / 3.0f;
    MP_KernelProgressScale = share;

    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.source = src;
    c.destination = out;
    c.f[0] = I;
    c.f[1] = dV;
    c.f[2] = dS;
    c.params = params;
    TaskFuncParams job{};
    job.params = params;
    job.context = &c;
    if ((rc = MP_RunBands(MP_IndianSummerWorker, job, height, MP_PassesOf64Rows(height), 0, false)) != MP_SUCCESS)
        return rc;
    MP_KernelProgressOffset += share;

    Params* q = work.get();
    if (glow > 0.001f) {
        // The kernel rows must be refilled for the glow's radius before the bloom runs; the
        // style's radius is scaled to the preview and cut to an integer.
        MP_CalcCircularKernelRows((int)(q->previewscalingfactor * 25.0f * q->unit_kernel_multiplier), q);
        q->p[0][0] = 0.05f;
        q->p[1][0] = 0.75f * glow;
        q->p[2][0] = 0.34814799f;
        setCurve(q, 3, {0.0f, 0.6f, 1.0f, 1.0f, 0.6f, 0.0f});
        q->p[4][0] = 0.0f;
        q->p[4][1] = 100.0f;
        // Slot 5 holds the style's combo but is the bloom's regions slot, so it is cleared lest
        // the combo be read as regions.
        zeroSlot(q, 5);
        if ((rc = MP_calcPixelImageBloom(width, height, out, out, sb, db, q)) != MP_SUCCESS) return rc;
        if (MP_UI_GetAbort()) return MP_ABORTED;
    }
    MP_KernelProgressOffset += share;
    if (grain > 0.001f) {
        q->p[0][0] = grain;
        q->p[1][0] = 0.1f;
        setCurve(q, 2, {0.3f, 0.8f, 1.0f, 1.0f, 0.8f, 0.3f});
        q->p[3][0] = 0.0f;
        q->p[3][1] = 100.0f;
        zeroSlot(q, 4);
        if ((rc = MP_calcPixelAddGrain(width, height, out, out, sb, db, q)) != MP_SUCCESS) return rc;
        if (MP_UI_GetAbort()) return MP_ABORTED;
    }
    MP_KernelProgressOffset += share;

    // The style's own regions, prepared after the chained drivers replaced the engine's tables.
    *params = *pristine;
    // Only running out of memory or an abort ends the run here; other codes go on to the mix.
    rc = MP_PrepareGeometrySets(width, height, 6, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    if (MP_FrameNeedsFullMix(params, mode, opacity)) {
        // The job still points to c, whose source is still the untouched input, so the mix blends
        // the finished style with the original, in place in the output block.
        c.prepared = out;
        c.destination = out;
        c.blendMode = mode;
        c.opacity = opacity;
        if ((rc = MP_RunBands(MP_BlendBackWorker6, job, height, MP_PassesOf64Rows(height), 0, false)) != MP_SUCCESS)
            return rc;
    }
    return MP_FrameFinish(MP_SUCCESS, out, dst, width, height);
}
