// Focus: a round zone around a chosen centre stays sharp, the rest of the image is replaced more
// and more by an edge-preserving (bilateral) mean of its neighbourhood. A neighbour's weight is a
// Gaussian of its offset times the reciprocal of its luminance difference from the centre pixel.
//
// Context: i[0] radius r, i[1] step; f[1] kernel weight scale, f[2] centre x, f[3] centre y,
// f[4] z (the sharp zone's size), f[5] width / m, f[6] height / m (m the smaller side); plane the
// luminance plane; MP_ValueTable the difference weights (65536 + difference).
#include <algorithm>
#include <cmath>

#include "core/mp_helpers.h"
#include "filters/frame/mp_frame.h"
#include "filters/frame/mp_frame_disc.h"
#include "framework/mp_drivers.h"
#include "tonemap/mp_tonemap.h"

namespace {

// Difference weights 1 / (d / 65535 + 0.25): entry 65536 + d and 65535 - d for d = 0..65535, so
// a negative difference looks up the weight of its magnitude less one.
void focusDiffWeightTableWorker(TaskFuncParams job) {
    for (u32 d = job.ystart; d < job.yend; ++d) {
        const float w = 1.0f / ((float)d * MP_SAMPLE_SCALE + 0.25f);
        MP_ValueTable[65536 + d] = w;
        MP_ValueTable[65535 - d] = w;
    }
}

struct FocusSums {
    float g, c[3];
};

inline FocusSums focusAccumulate(const MP_FilterJobContext& c, int x, int y) {
    const float* D = MP_ValueTable + 65536 - (int)c.plane[(size_t)y * c.width + x];
    FocusSums s{0.0f, {0.0f, 0.0f, 0.0f}};
    MP_FrameVisitDisc(c, x, y, c.i[0], c.i[1], false, c.f[1], [&](size_t i, float kw) {
        const float g = D[c.plane[i]] * kw;
        const u16* px = c.source + i * 3;
        s.g += g;
        s.c[0] += g * (float)px[0];
        s.c[1] += g * (float)px[1];
        s.c[2] += g * (float)px[2];
    });
    return s;
}

// The sums of the four pixels x .. x+3 of a group of the inner column zone.
inline void focusAccumulate4(const MP_FilterJobContext& c, int x, int y, FocusSums s[4]) {
    const float* D[4];
    for (int k = 0; k < 4; ++k) {
        D[k] = MP_ValueTable + 65536 - (int)c.plane[(size_t)y * c.width + x + k];
        s[k] = FocusSums{0.0f, {0.0f, 0.0f, 0.0f}};
    }
    MP_FrameVisitDisc4(c, x, y, c.i[0], c.i[1], c.f[1], [&](int k, size_t i, float kw) {
        const float g = D[k][c.plane[i]] * kw;
        const u16* px = c.source + i * 3;
        s[k].g += g;
        s[k].c[0] += g * (float)px[0];
        s[k].c[1] += g * (float)px[1];
        s[k].c[2] += g * (float)px[2];
    });
}

// Share of the source at (x, y): z^4 / (dx^2 + dy^2 + z^2)^2, exactly 1 at the centre.
inline float focusAlpha(const MP_FilterJobContext& c, int x, int y) {
    const float dx = ((float)x / (float)c.width - c.f[2]) * c.f[5];
    const float dy = ((float)y / (float)c.height - c.f[3]) * c.f[6];
    const float z2 = c.f[4] * c.f[4];
    const float d = dx * dx + dy * dy + z2;
    return (z2 * z2) / (d * d);
}

template <bool Full>
void focusRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const MP_FrameDiscZone zone = MP_FrameDiscZoneOf(c, c.i[0], Full);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        FocusSums group[4];
        size_t groupStart = W;  // first pixel of `group`, W for none
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (Full) {
                const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {s[0], s[1], s[2]};
                if (wgt > 0.0f) {
                    const FocusSums m = focusAccumulate(c, (int)x, (int)y);
                    const float a = focusAlpha(c, (int)x, (int)y);
                    if (m.g > 0.0f) {  // an empty neighbourhood keeps the source pixel
                        for (int k = 0; k < 3; ++k)
                            f[k] = a * s[k] + (1.0f - a) * ((m.c[k] / m.g) * MP_SAMPLE_SCALE);
                    }
                    MP_FrameFinalMix(s, f, 1.0f, wgt, c);
                }
                for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
            } else {
                if (zone.startsGroup(x)) {
                    focusAccumulate4(c, (int)x, (int)y, group);
                    groupStart = x;
                }
                const bool grouped = x >= groupStart && x < groupStart + 4;
                const FocusSums m = grouped ? group[x - groupStart] : focusAccumulate(c, (int)x, (int)y);
                if (!(m.g > 0.0f)) {
                    out[0] = in[0], out[1] = in[1], out[2] = in[2];
                    continue;
                }
                const float a = focusAlpha(c, (int)x, (int)y);
                for (int k = 0; k < 3; ++k) out[k] = (u16)(a * (float)in[k] + (1.0f - a) * (m.c[k] / m.g));
            }
        }
    }
}

}  // namespace

int MP_calcPixelFocus(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    // The radius is limited to the 500 of the kernel tables and the step's divisor to at least 1.
    int r = 1, step = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &r, &step);
    c.i[0] = r;
    c.i[1] = step;
    const float v = MP_Pow(1.0f - params->p[1][0], 0.33f) * 1.99f;
    c.f[1] = 65535.0f / (((float)r * 2.0f) * (float)r);
    c.f[2] = params->p[2][0];
    c.f[3] = params->p[2][1];
    c.f[4] = 2.0f - fabsf(v);
    const float m = (float)std::min(width, height);
    c.f[5] = (float)width / m;
    c.f[6] = (float)height / m;
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    // The luminance plane follows the output image in the frame's block (kept between runs).
    u16* out = scope.output(width, height, (size_t)width * (size_t)height * 2);
    if (!out) return MP_OUTOFMEMORY;
    u16* plane = static_cast<u16*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED) {
        c.source = src;
        c.plane = plane;
        MP_JobContext = c;
        rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    }
    if (rc == MP_SUCCESS) rc = MP_TMCalcKernelWeights(r, c.f[1], std::clamp<int>(params->lx_max, r, 500));
    if (rc == MP_SUCCESS) rc = MP_FrameTablePass(focusDiffWeightTableWorker, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(full ? focusRows<true> : focusRows<false>, params, height, 1);
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}
