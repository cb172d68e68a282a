// Automatic local white balance: for every pixel an edge-preserving mean colour of its disc (a
// Gaussian in distance times 1 / (|luminance difference| + 0.001)), squared and normalised so that
// its strongest channel is 1; each channel of the pixel is then scaled down the more that channel
// dominates the local mean. The strength mixes the correction with the unchanged pixel.
#include <algorithm>
#include <cmath>

#include "core/mp_settings.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_disc.h"
#include "filters/smooth/mp_disc_lanes.h"
#include "filters/smooth/mp_smooth.h"
#include "tonemap/mp_tonemap.h"

namespace {

// Context: i[0] r, i[1] step, i[2] panorama; f[0] S, f[1] kernel weight scale; plane: luminance.

// MP_DiscLanes16WhitebalanceSums computes the range weights as this table holds them: keep the two
// expressions alike.
void whitebalanceTableWorker(TaskFuncParams job) {
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        MP_ValueTable[i] = powf(x, 2.0f);
        const float d = 1.0f / (x + 0.001f);
        MP_DifferenceTable[65536 + i] = d;
        MP_DifferenceTable[65536 - i] = d;
    }
}

template <bool Full>
void whitebalanceWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const bool pano = c.i[2] != 0;
    const float S = c.f[0];
    // Pixels are summed four at a time (side by side in the inner column zone).
    const MP_LanesGroups groups(c, c.i[0], pano, MP_NeighbourhoodGroupedSums && c.aux);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        float gU[16], gA[16][3];
        size_t groupStart = W, groupLen = 4;  // the group's first pixel (W for none) and its pixels
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (groups.starts(x) && !(x >= groupStart && x < groupStart + groupLen)) {
                if (groups.starts16(x)) {
                    MP_DiscLanes16WhitebalanceSums(c, (int)x, (int)y, c.i[0], c.i[1], c.f[1], gU, gA);
                    groupLen = 16;
                } else {
                    const float* T[4];
                    for (int l = 0; l < 4; ++l)
                        T[l] = MP_DifferenceTable + 65536 - c.plane[(size_t)y * W + std::min<size_t>(x + l, W - 1)];
                    MP_DiscLanesColourSums(c, (int)x, (int)y, c.i[0], c.i[1], pano, groups.inner(x), c.f[1], T, gU,
                                           gA);
                    groupLen = 4;
                }
                groupStart = x;
            }
            const bool grouped = x >= groupStart && x < groupStart + groupLen;
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float wgt = 1.0f;
            if (Full) {
                wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                if (!(wgt > 0.0f)) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(s[k] * 65535.0f);
                    continue;
                }
            }
            const int L0 = c.plane[(size_t)y * W + x];
            const float* D = MP_DifferenceTable + 65536 - L0;
            float U = 0.0f, A0 = 0.0f, A1 = 0.0f, A2 = 0.0f;
            if (grouped) {
                const size_t l = x - groupStart;
                U = gU[l], A0 = gA[l][0], A1 = gA[l][1], A2 = gA[l][2];
            } else MP_FrameVisitDisc(c, (int)x, (int)y, c.i[0], c.i[1], pano, c.f[1], [&](size_t i, float kw) {
                const float u = D[c.plane[i]] * kw;
                const u16* q = c.source + i * 3;
                U += u;
                A0 += (float)q[0] * u;
                A1 += (float)q[1] * u;
                A2 += (float)q[2] * u;
            });
            float f[3] = {s[0], s[1], s[2]};
            if (U > 0.0f) {  // else no sample in reach: the pixel stays
                float t[3] = {MP_ValueTable[std::min((int)(A0 / U), 65535)], MP_ValueTable[std::min((int)(A1 / U), 65535)],
                              MP_ValueTable[std::min((int)(A2 / U), 65535)]};
                const float tmax = std::max(t[0], std::max(t[1], t[2]));
                if (tmax > 0.0f) {
                    const float k = 1.0f / tmax;
                    for (float& v : t) v = v * k;
                }
                const float v = (t[0] + t[1] + t[2]) * 0.33333f + 1.0f;
                for (int k = 0; k < 3; ++k) {
                    const float d = v - t[k];
                    f[k] = (d * d * S + (1.0f - S)) * s[k];
                }
            }
            if (Full) {
                MP_FrameFinalMix(s, f, 1.0f, wgt, c);
                for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
            } else {
                for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(f[k]);
            }
        }
    }
}

void whitebalanceRowsFull(TaskFuncParams job) { whitebalanceWorker<true>(job); }
void whitebalanceRowsFast(TaskFuncParams job) { whitebalanceWorker<false>(job); }

}  // namespace

int MP_calcPixelLocalWhitebalance(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    int r = 1, t = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &r, &t);
    MP_FrameScope scope;
    const size_t pixels = (size_t)width * (size_t)height;
    u16* out = scope.output(width, height, pixels * 2 + pixels * 6);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 3, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 3;
    c.curveSlot = -1;
    c.source = src;
    c.destination = out;
    c.plane = static_cast<u16*>(scope.extra());
    c.aux = c.plane + pixels;  // the planar copy of the grouped sums
    c.i[0] = r;
    c.i[1] = t;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    c.f[0] = 0.45f * params->p[1][0];
    c.f[1] = 65535.0f / ((float)r * 2.0f * (float)r);
    MP_FrameReadCombo(params, 2, &c.blendMode, &c.opacity);
    MP_JobContext = c;
    rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    if (rc == MP_SUCCESS) rc = MP_FrameOnePass(MP_SplitRGBPlanesWorker, params, height);
    if (rc == MP_SUCCESS) rc = MP_TMCalcKernelWeights(r, c.f[1], std::clamp<int>(params->lx_max, r, 500));
    if (rc == MP_SUCCESS) {
        MP_JobContext = c;
        rc = MP_FrameTablePass(whitebalanceTableWorker, params, MP_FrameAllThreadJobs());
    }
    if (rc == MP_SUCCESS)
        rc = MP_FrameRowPasses(MP_FrameNeedsFullMix(params, c.blendMode, c.opacity) ? whitebalanceRowsFull
                                                                                    : whitebalanceRowsFast,
                               params, height, 1);
    return MP_FrameFinish(rc, out, dst, width, height);
}
