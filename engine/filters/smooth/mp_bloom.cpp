// Image bloom: every pixel becomes a tinted, squared version of the weighted mean luminance of
// its neighbourhood, scaled by its own colour, mixed in by strength and masking curve.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_bandworkers.h"
#include "core/mp_image.h"
#include "core/mp_presmooth.h"
#include "core/mp_settings.h"
#include "core/mp_tables.h"
#include "filters/frame/mp_frame.h"
#include "filters/frame/mp_frame_disc.h"
#include "filters/smooth/mp_smooth.h"
#include "tonemap/mp_tonemap.h"

void MP_ImageBloomLuminanceWorker(TaskFuncParams job) {
    // The engine's luminance plane worker (with the pre-smoothing weights in aux when present).
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    MP_BandWorkerContext b{};
    b.width = (i32)c.width;
    b.height = (i32)c.height;
    b.source = c.source;
    b.luminance = c.plane;
    b.weights = c.aux;
    job.context = &b;
    MP_LuminancePlaneWorker(job);
}

namespace {

// Context: i[0] r, i[1] step, i[2] panorama; f[0] weight scale c, f[1] s, f[2..4] tint factors.
inline float meanLuminance(const MP_FilterJobContext& c, int x, int y, bool* empty) {
    const int r = c.i[0], step = c.i[1];
    const bool pano = c.i[2] != 0;
    float sum = 0.0f, wsum = 0.0f;
    MP_FrameVisitDisc(c, x, y, r, step, pano, c.f[0], [&](size_t i, float w) {
        sum += w * (float)c.plane[i];
        wsum += w;
    });
    *empty = !(wsum > 0.0f);
    return *empty ? 0.0f : sum * ((1.0f / wsum) * MP_SAMPLE_SCALE);
}

// The mean luminances of the four pixels x .. x+3 of a group of the inner column zone.
inline void meanLuminance4(const MP_FilterJobContext& c, int x, int y, float A[4], bool empty[4]) {
    float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f}, wsum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    MP_FrameVisitDisc4(c, x, y, c.i[0], c.i[1], c.f[0], [&](int k, size_t i, float w) {
        sum[k] += w * (float)c.plane[i];
        wsum[k] += w;
    });
    for (int k = 0; k < 4; ++k) {
        empty[k] = !(wsum[k] > 0.0f);
        A[k] = empty[k] ? 0.0f : sum[k] * ((1.0f / wsum[k]) * MP_SAMPLE_SCALE);
    }
}

template <bool Full>
void bloomWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float s = c.f[1];
    const size_t W = c.width;
    // Inner column zone: pixels whose kernels need no column checks are summed four at a time.
    const MP_FrameDiscZone zone = MP_FrameDiscZoneOf(c, c.i[0], c.i[2] != 0);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        float groupA[4];
        bool groupEmpty[4];
        size_t groupStart = W;  // first pixel of the group, W for none
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (zone.startsGroup(x)) {
                meanLuminance4(c, (int)x, (int)y, groupA, groupEmpty);
                groupStart = x;
            }
            const bool grouped = x >= groupStart && x < groupStart + 4;
            const float src[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float wgt = Full ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            float f[3] = {src[0], src[1], src[2]};
            if (wgt > 0.0f) {
                bool empty = grouped && groupEmpty[x - groupStart];
                const float A = grouped ? groupA[x - groupStart] : meanLuminance(c, (int)x, (int)y, &empty);
                if (!empty) {  // an empty footprint keeps the source pixel
                    const int L0 = c.plane[(size_t)y * W + x];
                    const float q = MP_SqrtTable[L0];
                    const float k = 1.0f / ((float)L0 * MP_SAMPLE_SCALE + 0.001f);
                    const float m = MP_CurveLUT[L0];
                    for (int j = 0; j < 3; ++j) {
                        const float b = (A * src[j] * k * q + (1.0f - q) * A) * c.f[2 + j];
                        const float e = 1.7f * b * b * s + (1.0f - s) * src[j];
                        f[j] = e * m + src[j] * (1.0f - m);
                    }
                }
                if (Full) MP_FrameFinalMix(src, f, 1.0f, wgt, c);
            }
            for (int j = 0; j < 3; ++j) out[j] = (u16)(MP_FrameClamp01(f[j]) * 65535.0f);
        }
    }
}

}  // namespace

void MP_ImageBloomWorker(TaskFuncParams job) { bloomWorker<true>(job); }
void MP_ImageBloomFastWorker(TaskFuncParams job) { bloomWorker<false>(job); }

int MP_calcPixelImageBloom(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 5;
    c.curveSlot = -1;
    int r = 1, step = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &r, &step);
    c.i[0] = r;
    c.i[1] = step;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    c.f[0] = 65535.0f / (float)(r * r);
    c.f[1] = params->p[1][0] * 0.5f;
    float K[3];
    MP_CalcKelvinToRGB(params->p[2][0] * 15500.0f + 1000.0f, &K[0], &K[1], &K[2]);
    const float v = 1.0f + (K[0] + K[1] + K[2]) * 0.33333f;
    for (int j = 0; j < 3; ++j) c.f[2 + j] = v - K[j];
    MP_FrameReadCombo(params, 4, &c.blendMode, &c.opacity);

    const size_t pixels = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, pixels * 2);
    u16* presmooth = MP_UI_GetSupersampling() > 0 ? static_cast<u16*>(std::malloc(pixels * 6)) : nullptr;
    if (!out || (MP_UI_GetSupersampling() > 0 && !presmooth)) {
        std::free(presmooth);
        return MP_OUTOFMEMORY;
    }
    if (presmooth) MP_PreSmoothImage(params->p[0][0], src, presmooth, width, height, sb, db);
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED)
        rc = MP_TMCalcKernelWeights(r, c.f[0], std::clamp<int>(params->lx_max, r, 500));
    if (rc == MP_SUCCESS) rc = MP_FrameFillCurve(params, 3);
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.plane = static_cast<u16*>(scope.extra());
        c.aux = presmooth;
        MP_JobContext = c;
        rc = MP_FrameOnePass(MP_ImageBloomLuminanceWorker, params, height);
    }
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(full ? MP_ImageBloomWorker : MP_ImageBloomFastWorker, params, height, 1);
    }
    std::free(presmooth);
    return MP_FrameFinish(rc, out, dst, width, height);
}
