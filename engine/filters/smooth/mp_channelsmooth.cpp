// Per-channel smoothing: the luminance-guided average of the edge-preserving smoothing (weights
// by distance and by the reciprocal luminance difference), with each colour channel moved
// towards it by its own share. No edge table and no masking curve.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_settings.h"
#include "filters/frame/mp_frame.h"
#include "filters/smooth/mp_smooth.h"
#include "tonemap/mp_tonemap.h"

void MP_ChannelSmoothTableWorker(TaskFuncParams job) {
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float d = 1.0f / ((float)i * MP_SAMPLE_SCALE + 0.05f);
        MP_DifferenceTable[65536 + i] = d;
        if (i > 0) MP_DifferenceTable[65536 - i] = d;
    }
}

namespace {

// Context: i[0] ks, i[1] ls, i[2] panorama; f[1] kernel weight scale, f[2..4] channel shares.
struct Sums {
    float g, c[3];
};

inline Sums accumulate(const MP_FilterJobContext& c, int x, int y) {
    const int W = (int)c.width, H = (int)c.height;
    const int ks = c.i[0], ls = c.i[1];
    const bool pano = c.i[2] != 0;
    const Params* p = c.params;
    const int Lc = c.plane[(size_t)y * W + x];
    const float* D = MP_DifferenceTable + 65536 - Lc;
    int y1 = -ks;
    if (pano) {
        if (y - ks < 0) y1 = -y;
    } else {
        while (y + y1 < 0) y1 += ls;
    }
    const int y2 = y + ks >= H - 1 ? H - 1 - y : ks;
    Sums s{0.0f, {0.0f, 0.0f, 0.0f}};
    for (int ky = y1; ky <= y2; ky += ls) {
        const int lx = std::min<int>(p->lx[500 + ky], 501);
        const size_t row = (size_t)(y + ky) * W;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        int x1 = -lx, x2 = lx;
        if (!pano) {
            while (x + x1 < 0) x1 += ls;
            if (x + lx >= W - 1) x2 = W - 1 - x;
        }
        for (int kx = x1; kx <= x2; kx += ls) {
            // Panorama columns wrap with a true modulo, also on images narrower than the kernel.
            const int cx = pano ? MP_FrameColumn(x + kx, W, true) : x + kx;
            const float kw = kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, c.f[1]);
            const float g = kw * D[c.plane[row + cx]];
            const u16* px = c.source + (row + cx) * 3;
            s.g += g;
            s.c[0] += g * (float)px[0];
            s.c[1] += g * (float)px[1];
            s.c[2] += g * (float)px[2];
        }
    }
    return s;
}

template <bool Full>
void channelSmoothWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const float k[3] = {c.f[2], c.f[3], c.f[4]};
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (Full) {
                const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {c0[0], c0[1], c0[2]};
                if (wgt > 0.0f) {
                    const Sums s = accumulate(c, (int)x, (int)y);
                    const float inv = s.g > 0.0f ? 1.0f / s.g : 0.0f;  // an empty support averages to 0
                    for (int j = 0; j < 3; ++j)
                        f[j] = (1.0f - k[j]) * c0[j] + k[j] * s.c[j] * inv * MP_SAMPLE_SCALE;
                    MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
                }
                for (int j = 0; j < 3; ++j) out[j] = (u16)(f[j] * 65535.0f);
            } else {
                const Sums s = accumulate(c, (int)x, (int)y);
                const float inv = s.g > 0.0f ? 1.0f / s.g : 0.0f;
                for (int j = 0; j < 3; ++j) out[j] = (u16)((float)in[j] * (1.0f - k[j]) + (s.c[j] * inv) * k[j]);
            }
        }
    }
}

}  // namespace

void MP_ChannelSmoothBlendWorker(TaskFuncParams job) { channelSmoothWorker<true>(job); }
void MP_ChannelSmoothFastWorker(TaskFuncParams job) { channelSmoothWorker<false>(job); }

int MP_calcPixelChannelSmooth(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 5;
    c.curveSlot = -1;
    int ks = 1, ls = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &ks, &ls);
    c.i[0] = ks;
    c.i[1] = ls;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    c.f[1] = 65535.0f / (((float)ks * 2.0f) * (float)ks);
    c.f[2] = params->p[1][0];
    c.f[3] = params->p[2][0];
    c.f[4] = params->p[3][0];
    MP_FrameReadCombo(params, 4, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    u16* plane = static_cast<u16*>(std::malloc((size_t)width * (size_t)height * 2));
    if (!out || !plane) {
        std::free(plane);
        return MP_OUTOFMEMORY;
    }
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED)
        rc = MP_TMCalcKernelWeights(ks, c.f[1], std::clamp<int>(params->lx_max, ks, 500));
    if (rc == MP_SUCCESS) {
        MP_JobContext = c;
        rc = MP_FrameTablePass(MP_ChannelSmoothTableWorker, params, MP_FrameAllThreadJobs());
    }
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.plane = plane;
        MP_JobContext = c;
        rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    }
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(full ? MP_ChannelSmoothBlendWorker : MP_ChannelSmoothFastWorker, params, height, 1);
    }
    std::free(plane);
    return MP_FrameFinish(rc, out, dst, width, height);
}
