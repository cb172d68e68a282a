// Synthetic exposure and re-exposure: whole-picture exposure changes reduced to table look-ups.
// The synthetic exposure multiplies every channel by a gain that depends on the pixel's
// luminance and adds (or subtracts) a constant; the re-exposure maps every sample through a
// power curve whose exponent is the ratio of the new to the old exposure value. Both use one
// table pass over all threads and one pass of bands over all rows, without regions, blend mode
// or progress reports. The result goes through the frame's output block, so an abort or a
// failed allocation leaves the destination as it was and source and destination may be one
// buffer.
#include <cmath>
#include <cstdlib>

#include "filters/enhance/mp_enhance.h"
#include "filters/frame/mp_frame.h"

void MP_SyntheticExposeTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float e = c.f[1] - 1.0f;
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = powf((float)i * MP_SAMPLE_SCALE, e);
}

namespace {

template <bool Brighten>
void syntheticRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const float d = c.f[0];
    const size_t n = (size_t)c.width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * n;
        u16* out = c.destination + (size_t)y * n;
        for (size_t i = 0; i < n; i += 3) {
            const float r = in[i] * MP_SAMPLE_SCALE, g = in[i + 1] * MP_SAMPLE_SCALE, b = in[i + 2] * MP_SAMPLE_SCALE;
            int L = (int)((((g * p->lumg + r * p->lumr) + b * p->lumb) + 0.001f) * 65535.0f);
            if (L > 65535) L = 65535;
            if (L < 0) L = 0;
            const float f = MP_ValueTable[L];
            const float ch[3] = {r, g, b};
            for (int k = 0; k < 3; ++k) {
                float v;
                if (Brighten) {
                    v = f * ch[k] + 0.5f * d;
                    if (v > 1.0f) v = 1.0f;
                } else {
                    v = f * ch[k] - 0.125f * d;
                    if (v < 0.0f) v = 0.0f;
                }
                out[i + k] = (u16)(v * 65535.0f);
            }
        }
    }
}

}  // namespace

void MP_SyntheticExposeBrightenWorker(TaskFuncParams job) { syntheticRows<true>(job); }
void MP_SyntheticExposeDarkenWorker(TaskFuncParams job) { syntheticRows<false>(job); }

void MP_ReExposeTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float e = c.f[1] * c.f[0];
    u16* table = const_cast<u16*>(c.table);
    for (u32 i = job.ystart; i < job.yend; ++i) table[i] = (u16)(powf((float)i * MP_SAMPLE_SCALE, e) * 65535.0f);
}

void MP_ReExposeMapWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const u16* t = c.table;
    const size_t n = (size_t)c.width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * n;
        u16* out = c.destination + (size_t)y * n;
        for (size_t i = 0; i < n; ++i) out[i] = t[in[i]];
    }
}

namespace {
float syntheticExponent(float v, float* d) {
    if (v > 0.5f) {
        *d = (v - 0.5f) * 2.0f;
        return 1.0f / (*d * 2.0f + 1.0f);
    }
    *d = (0.5f - v) * 2.0f;
    return *d * 2.0f + 1.0f;
}
}  // namespace

int MP_calcPixelSyntheticExposePicture(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.opacity = 1.0f;
    c.geometrySlot = c.curveSlot = -1;
    float d = 0.0f;
    const float x = syntheticExponent(params->p[0][0], &d);
    const bool brighten = params->p[0][0] > 0.5f;
    c.f[0] = d;
    c.f[1] = x;
    MP_JobContext = c;
    rc = MP_FrameTablePass(MP_SyntheticExposeTableWorker, params, MP_FrameAllThreadJobs());
    if (rc != MP_SUCCESS) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    rc = MP_FrameOnePass(brighten ? MP_SyntheticExposeBrightenWorker : MP_SyntheticExposeDarkenWorker, params,
                         height);
    return MP_FrameFinish(rc, out, dst, width, height);
}

int MP_calcPixelReExposePicture(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, 65536 * sizeof(u16));
    if (!out) return MP_OUTOFMEMORY;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.opacity = 1.0f;
    c.geometrySlot = c.curveSlot = -1;
    const float oldbase = (1.0f - params->p[0][0]) + 0.5f;
    const float newbase = (1.0f - params->p[1][0]) + 0.5f;
    c.f[0] = 1.0f / powf(oldbase, 1.3f);
    c.f[1] = powf(newbase, 1.3f);
    c.table = static_cast<const u16*>(scope.extra());
    MP_JobContext = c;
    rc = MP_FrameTablePass(MP_ReExposeTableWorker, params, MP_FrameAllThreadJobs());
    if (rc != MP_SUCCESS) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    rc = MP_FrameOnePass(MP_ReExposeMapWorker, params, height);
    return MP_FrameFinish(rc, out, dst, width, height);
}
