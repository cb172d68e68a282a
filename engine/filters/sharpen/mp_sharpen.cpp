// Sharpen and sub-sharpen: each pixel's colour is stretched by where its luminance lies within
// the luminance range of its 3x3 neighbourhood. Neighbours are read from the 16-bit luminance
// plane of a first pass only, so a run in place gives the same image as two buffers.
#include <algorithm>
#include <cstdlib>

#include "core/mp_settings.h"
#include "filters/frame/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

// Smallest and largest plane value of the 3x3 neighbourhood of (x, y): rows clamped, columns
// clamped or (panorama) wrapped. Leaving the outside rows and columns out gives the same pair.
inline void rangeAt(const u16* L, int W, int H, int x, int y, bool pano, int* lo, int* hi) {
    const int rows[3] = {std::max(y - 1, 0), y, std::min(y + 1, H - 1)};
    const int cols[3] = {MP_FrameColumn(x - 1, W, pano), x, MP_FrameColumn(x + 1, W, pano)};
    int mn = 65535, mx = 0;
    for (int ry : rows) {
        const u16* row = L + (size_t)ry * W;
        for (int cx : cols) {
            const int v = row[cx];
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
    }
    *lo = mn;
    *hi = mx;
}

// Context: f[0] strength s, f[1] neighbourhood mix (sub-sharpen), i[0] panorama, plane.
template <bool Full>
void sharpenWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const bool pano = c.i[0] != 0;
    const float s = c.f[0];
    const float range = 20.0f / 65535.0f;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float E[3] = {S[0], S[1], S[2]};
            const float w = Full ? MP_FrameRegionWeight(x, (int)y, c) : 1.0f;
            if (w > 0.0f) {
                const int L = c.plane[(size_t)y * W + x];
                int lo, hi;
                rangeAt(c.plane, W, H, x, (int)y, pano, &lo, &hi);
                if (hi - lo > 0) {
                    const float a = std::min((float)(hi - lo) * range, 1.0f);
                    const int m = lo >> 1, M = hi >> 1;
                    const float q =
                        L == 0 ? 0.0f : (float)(L - m) / ((float)(M - m + 32768) * ((float)L * MP_SAMPLE_SCALE));
                    float t = q * a + (1.0f - a);
                    t = t * s + (1.0f - s);
                    for (int k = 0; k < 3; ++k) E[k] = S[k] * t;
                }
                const float cv = MP_CurveLUT[L];
                for (int k = 0; k < 3; ++k) E[k] = (1.0f - cv) * S[k] + cv * E[k];
                if (Full) MP_FrameFinalMix(S, E, 1.0f, w, c);
            }
            for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(E[k]);
        }
    }
}

template <bool Full>
void subSharpenWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const bool pano = c.i[0] != 0;
    const float s = c.f[0];
    const int k14 = (int)(c.f[1] * 16384.0f);
    const int wr = (int)(c.params->lumr * 16384.0f);
    const int wg = (int)(c.params->lumg * 16384.0f);
    const int wb = (int)(c.params->lumb * 16384.0f);
    const float unit = 1.0f / (65535.0f * 32768.0f);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float w = Full ? MP_FrameRegionWeight(x, (int)y, c) : 1.0f;
            if (w <= 0.0f) {
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
                continue;
            }
            const int Lc = (in[0] * wr + in[1] * wg + in[2] * wb) >> 14;
            int lo, hi;
            rangeAt(c.plane, W, H, x, (int)y, pano, &lo, &hi);
            const float lo2 = (float)(lo * k14 + (16384 - k14) * Lc) * unit;
            const float hi2 = (float)(hi * k14 + (16384 - k14) * Lc) * unit + 0.5f;
            const float l = (float)Lc * MP_SAMPLE_SCALE;
            const float f = (1.0f - s) + ((l - lo2) / ((hi2 - lo2) * (l + 0.001f))) * s;
            const u16 src[3] = {in[0], in[1], in[2]};
            for (int k = 0; k < 3; ++k) {
                float E = std::min((float)src[k] * f, 65535.0f);
                if (Full && w < 1.0f) E = (1.0f - w) * (float)src[k] + w * E;
                out[k] = (u16)(E > 0.0f ? E : 0.0f);
            }
        }
    }
}

// The shared run of both drivers: luminance plane, optional masking curve of slot 1, row passes.
int runSharpen(bool sub, int width, int height, u16* src, u16* dst, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const size_t pixels = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, pixels * 2);
    if (!out) return MP_OUTOFMEMORY;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.curveSlot = -1;
    c.opacity = 1.0f;
    c.geometrySlot = sub ? 2 : 3;
    c.f[0] = params->p[0][0];
    c.f[1] = params->p[1][0];
    c.i[0] = MP_UI_GetPanoramaMode() != 0;
    if (!sub) MP_FrameReadCombo(params, 2, &c.blendMode, &c.opacity);
    rc = MP_PrepareGeometrySets(width, height, c.geometrySlot, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.plane = static_cast<u16*>(scope.extra());
    MP_JobContext = c;
    rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    if (rc == MP_SUCCESS && !sub) rc = MP_FrameTablePass(MP_SplineLUTWorkerSlider1, params, MP_FrameTableJobs());
    if (rc != MP_SUCCESS) return rc;
    c.destination = out;
    MP_JobContext = c;
    const bool full = sub ? params->geometry_needed != 0 : MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    MP_TaskFunc worker = sub ? (full ? subSharpenWorker<true> : subSharpenWorker<false>)
                             : (full ? sharpenWorker<true> : sharpenWorker<false>);
    rc = MP_FrameRowPasses(worker, params, height);
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

int MP_calcPixelSharpen(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runSharpen(false, width, height, src, dst, params);
}

int MP_calcPixelSubSharpen(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runSharpen(true, width, height, src, dst, params);
}
