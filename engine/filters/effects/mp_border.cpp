// Frame border: a strip of one colour along the edges, w x max(W, H) pixels wide on every side,
// with straight inner corners ("Rundung" at 0) or inner corners that curve and fade softly into
// the picture. Every output pixel depends only on its own source pixel and its position.
#include <algorithm>
#include <cmath>

#include "core/mp_resample.h"
#include "filters/effects/mp_effects.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kBorderCombo = 3, kBorderGeometry = 4;

// Worker kinds: the fast worker (no regions, blend or opacity), the opacity-only worker and the
// layer worker (layer output step).
enum BorderKind { kBorderFast, kBorderOpacity, kBorderLayer };

// Context: f[0] corner exponent e, f[1] bx, f[2] by, f[3..5] frame colour; MP_FloatTable holds
// (i / 65535)^e.
template <BorderKind Kind>
void borderWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const float e = c.f[0], bx = c.f[1], by = c.f[2];
    const float col[3] = {c.f[3], c.f[4], c.f[5]};
    const u16 colSample[3] = {(u16)(col[0] * 65535.0f), (u16)(col[1] * 65535.0f), (u16)(col[2] * 65535.0f)};
    const bool straight = e <= 0.1f;
    const float fW = (float)W, fH = (float)H;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const float dy = 0.5f - fabsf((float)(H - 1 - y) / fH - 0.5f) - by;
        const bool rowInside = dy >= 0.0f && dy <= 1.0f;
        const float py = rowInside ? powf(dy, e) : 0.0f;
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float dx = 0.5f - fabsf((float)(W - 1 - x) / fW - 0.5f) - bx;
            const bool frame = !rowInside || !(dx >= 0.0f && dx <= 1.0f);
            if (Kind == kBorderFast) {
                if (frame) {
                    out[0] = colSample[0], out[1] = colSample[1], out[2] = colSample[2];
                } else if (straight) {
                    out[0] = in[0], out[1] = in[1], out[2] = in[2];
                } else {
                    float m = MP_FrameClamp01(py + MP_FloatTable[(int)(dx * 65535.0f)]);
                    m *= m, m *= m, m *= m;
                    for (int k = 0; k < 3; ++k)
                        out[k] = (u16)(((1.0f - m) * col[k] + m * (in[k] * MP_SAMPLE_SCALE)) * 65535.0f);
                }
                continue;
            }
            const float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float w = Kind == kBorderLayer ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Kind == kBorderLayer && w <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(o[k] * 65535.0f);
                continue;
            }
            float f[3];
            if (frame) {
                f[0] = col[0], f[1] = col[1], f[2] = col[2];
            } else if (straight) {
                f[0] = o[0], f[1] = o[1], f[2] = o[2];
            } else {
                float m = MP_FrameClamp01(py + MP_FloatTable[(int)(dx * 65535.0f)]);
                m *= m, m *= m, m *= m;
                for (int k = 0; k < 3; ++k) f[k] = (1.0f - m) * col[k] + m * o[k];
            }
            if (Kind == kBorderOpacity) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(((1.0f - c.opacity) * o[k] + c.opacity * f[k]) * 65535.0f);
                continue;
            }
            MP_FrameFinalMix(o, f, 1.0f, w, c);
            for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
        }
    }
}

}  // namespace

int MP_calcPixelBorder(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kBorderGeometry, kBorderCombo);
    const float e = p->p[0][0] * 0.25f + 0.1f;
    const float w = p->p[1][0] * 0.32f + 0.001f;
    const float shorter = (float)std::min(width, height);
    c.f[0] = e;
    c.f[1] = (float)height * w / shorter;
    c.f[2] = (float)width * w / shorter;
    c.f[3] = p->p[2][2], c.f[4] = p->p[2][3], c.f[5] = p->p[2][4];
    // With two buffers the rows are written straight into the destination once the first band
    // starts; in place the output block keeps the source intact until every pass ran.
    const bool direct = src != dst;
    MP_FrameScope scope;
    u16* out = direct ? dst : scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, kBorderGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_JobContext = c;
    if ((rc = MP_FrameTablePass(MP_PowTableWorker, params, MP_FrameTableJobs())) != MP_SUCCESS) return rc;
    const int kind = (params->geometry_needed ? 4 : 0) + ((float)c.blendMode > 0.0f ? 2 : 0) + (c.opacity < 1.0f ? 1 : 0);
    const MP_TaskFunc worker = kind > 1    ? borderWorker<kBorderLayer>
                               : kind == 1 ? borderWorker<kBorderOpacity>
                                           : borderWorker<kBorderFast>;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    if (direct) {
        rc = MP_FrameCompletePasses(worker, params, height, false, 8);
    } else {
        rc = MP_FrameRowPasses(worker, params, height, 8);
        rc = MP_FrameFinish(rc, out, dst, width, height);
    }
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
