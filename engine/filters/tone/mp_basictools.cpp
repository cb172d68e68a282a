// Brightness, contrast and gamma: a point filter whose every step is weighted by the masking
// curve at the pixel's luminance; the gamma curve is a table filled once per run. With a flat
// masking curve (weight 1 at every luminance) each output sample depends on its own source
// sample only, so the run fills one 16-bit table of the whole effect and the rows look it up.
#include <cmath>
#include <cstring>

#include "filters/frame/mp_frame.h"
#include "filters/smooth/mp_smooth.h"
#include "framework/mp_drivers.h"

namespace {

// The sample table of a flat masking curve, kept for the next run with the same exponent,
// brightness, contrast and curve points (only this file writes it; the engine guard keeps runs
// apart). The points decide the curve, so a kept key also says that the curve is flat.
u16 g_basicSamples[65536];
MP_KeptTableKey g_basicKey;  // gamma exponent, brightness, contrast, the 12 curve entries

// Context: f[0] gamma exponent (read by the gamma table worker and the sample table), f[1] brightness, f[2] contrast;
// table the sample table of a flat masking curve (null otherwise).
struct BasicTools : MP_PointFilterDefaults {
    static constexpr int comboSlot = 4;
    static constexpr int geometrySlot = 5;
    static void tableWorker(TaskFuncParams job);
    static void fastWorker(TaskFuncParams job);
    static constexpr MP_TaskFunc simpleWorker = fastWorker;

    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        float g = (1.0f - p->p[2][0]) * 1.99f + 0.005f;
        if (g >= 1.0f) g = g * g;
        c.f[0] = g;
        c.f[1] = (p->p[0][0] - 0.5f) * 2.0f;
        c.f[2] = p->p[1][0] * 2.0f;
        c.table = nullptr;
        MP_JobContext = c;
        if (MP_UI_GetAbort()) return MP_ABORTED;
        const float* q = p->p[3];
        const bool simple = !MP_FrameNeedsFullMix(p, c.blendMode, c.opacity);
        float key[15] = {c.f[0], c.f[1], c.f[2]};
        for (int k = 0; k < 12; ++k) key[3 + k] = q[k];
        if (simple && g_basicKey.matches(key, 15)) {
            c.table = g_basicSamples;
            return MP_SUCCESS;
        }
        // The masking curve (slot 3) on this thread: it costs less than a round trip of the pool.
        MP_FillSplineLUT(0, 65536, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3], q[5], q[7],
                         q[9], q[11]);
        // The sample table serves the simple worker only; the full worker reads the gamma table.
        bool flat = simple;
        for (int i = 0; flat && i < 65536; ++i) flat = MP_CurveLUT[i] == 1.0f;
        if (!flat) return MP_FrameTablePass(MP_GammaTableWorker, p, MP_FrameTableJobs());
        // A flat curve: one pass fills the sample table, each entry taking its gamma value
        // straight from powf (the gamma table's own formula) instead of a pass of its own.
        g_basicKey.clear();
        c.table = g_basicSamples;
        MP_JobContext = c;
        const int rc = MP_FrameTablePass(tableWorker, p, MP_FrameTableJobs());
        if (rc == MP_SUCCESS) g_basicKey.keep(key, 15);
        return rc;
    }

    // One channel of sample value v under the curve weight cv.
    // Direct: the gamma value from powf instead of the gamma table (the same value).
    template <bool Direct = false>
    static float channel(const MP_FilterJobContext& c, float cv, float bc, float v) {
        const float t = MP_FrameClamp01((((bc + v) - 0.5f) * c.f[2] + 0.5f) * cv + (1.0f - cv) * v);
        const int i = (int)(t * 65535.0f);
        const float gv = Direct ? powf((float)(u32)i * MP_SAMPLE_SCALE, c.f[0]) : MP_ValueTable[i];
        return cv * gv + (1.0f - cv) * v;
    }

    static void effect(const MP_FilterJobContext& c, const float v[3], const u16*, float E[3]) {
        const Params* p = c.params;
        const u16 j = (u16)(int)((v[1] * p->lumg + v[0] * p->lumr + v[2] * p->lumb) * 65535.0f);
        const float cv = MP_CurveLUT[j];
        const float bc = cv * c.f[1];
        for (int k = 0; k < 3; ++k) E[k] = channel(c, cv, bc, v[k]);
    }
};

// The simple worker's output of every sample value under a flat curve (curve weight 1).
void BasicTools::tableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    u16* table = const_cast<u16*>(c.table);
    const float cv = 1.0f;
    const float bc = cv * c.f[1];
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const u16 in = (u16)i;
        const float v = in * MP_SAMPLE_SCALE;
        table[i] = (u16)(MP_FrameClamp01(channel<true>(c, cv, bc, v)) * 65535.0f);
    }
}

void BasicTools::fastWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (!c.table) {
        MP_PointSimpleWorker<BasicTools>(job);
        return;
    }
    const u16* T = c.table;
    const size_t n = (size_t)c.width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * n;
        u16* out = c.destination + (size_t)y * n;
        size_t x = 0;
        // Eight lookups, then their eight stores: the loads of a group do not wait on its stores.
        for (; x + 8 <= n; x += 8) {
            u16 v[8];
            for (int k = 0; k < 8; ++k) v[k] = T[in[x + k]];
            for (int k = 0; k < 8; ++k) out[x + k] = v[k];
        }
        for (; x < n; ++x) out[x] = T[in[x]];
    }
}

}  // namespace

int MP_calcPixelBasicTools(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<BasicTools>(width, height, src, dst, params);
}
