// RGB transformation: per channel a black point (acting at 0.975 of its value), a white point
// and a power curve, run as a point filter through per-channel lookup tables.
#include <cmath>
#include <cstring>

#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"
#include "framework/mp_frame.h"

namespace {

// Channel k of the lookup tables (c.table, 3 x 65536 entries) for its black point f[9 + k]
// (0.975 of the slider's), scale f[12 + k] (1 over the span to the white point) and exponent
// f[3k + 2]: the curve depends on the sample alone, so a run costs 65536 powers per distinct
// channel instead of one per sample. Channels with the same curve
// share the first one's entries (copied after the pass).
void tableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    u16* table = const_cast<u16*>(c.table);
    for (int k = 0; k < c.i[0]; ++k) {
        const float b = c.f[9 + k], r = c.f[12 + k];
        const float e = c.f[3 * k + 2];
        u16* t = table + (size_t)k * 65536;
        // Exact shortcuts: 1 to any power is 1, 0 to a positive power is 0, and v to the power
        // 1 is v (the neutral gamma slider); only the samples between the points need powf.
        const bool linear = e == 1.0f;
        for (u32 i = job.ystart; i < job.yend; ++i) {
            const float v = MP_FrameClamp01(((float)(int)i * MP_SAMPLE_SCALE - b) * r);
            if (v == 1.0f) t[i] = 65535;
            else if (v == 0.0f && e > 0.0f) t[i] = 0;
            else t[i] = (u16)((linear ? v : powf(v, e)) * 65535.0f);
        }
    }
}

// The tables, kept for the next run with the same points and exponents.
u16 g_rgbTables[3 * 65536];
MP_KeptTableKey g_rgbKey;

struct RGBTransform : MP_PointFilterDefaults {
    static constexpr int comboSlot = 9, geometrySlot = 10;
    static constexpr bool reportAtEnd = true;
    static constexpr MP_TaskFunc simpleWorker = MP_RGBTransformWorker;
    static int prepare(MP_FilterJobContext& c, Params* params, void*) {
        for (int k = 0; k < 3; ++k) {
            float black = params->p[3 * k][0] * 0.999f;
            const float white = params->p[3 * k + 2][0] * 0.999f + 0.001f;
            const float d = (1.0f - params->p[3 * k + 1][0]) * 2.0f - 1.0f;
            const float sign = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
            if (black > white) black = white - 0.001f;
            c.f[3 * k] = black;
            c.f[3 * k + 1] = white;
            c.f[3 * k + 2] = 1.0f + 0.99f * sign * powf(fabsf(d), 1.5f);
        }
        // Each channel's black point b and scale r (f[9..11], f[12..14]) for the tables. With
        // every exponent 1 (the neutral gamma) and a rising span in every channel the table holds
        // trunc(clamp01((v / 65535 - b) x r) x 65535), the black and white point stretch: the
        // rows then compute their samples with the stretch rows instead of looking them up.
        c.i[1] = 1;
        for (int k = 0; k < 3; ++k) {
            const float b = 0.975f * c.f[3 * k];
            const float span = c.f[3 * k + 1] - b;
            if (c.f[3 * k + 2] != 1.0f || !(span > 0.0f)) c.i[1] = 0;
            c.f[9 + k] = b;
            c.f[12 + k] = 1.0f / span;
        }
        const bool same = std::memcmp(c.f, c.f + 3, 3 * sizeof(float)) == 0 &&
                          std::memcmp(c.f, c.f + 6, 3 * sizeof(float)) == 0;
        c.table = g_rgbTables;
        c.i[0] = same ? 1 : 3;
        if (g_rgbKey.matches(c.f, 9)) return MP_SUCCESS;
        g_rgbKey.clear();
        MP_JobContext = c;
        const int rc = MP_FrameTablePass(tableWorker, params, MP_FrameTableJobs());
        if (rc != MP_SUCCESS) return rc;
        if (same) {
            std::memcpy(g_rgbTables + 65536, g_rgbTables, 65536 * 2);
            std::memcpy(g_rgbTables + 2 * 65536, g_rgbTables, 65536 * 2);
        }
        g_rgbKey.keep(c.f, 9);
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float*, const u16* in, float f[3]) {
        f[0] = c.table[in[0]] * MP_SAMPLE_SCALE;
        f[1] = c.table[65536 + in[1]] * MP_SAMPLE_SCALE;
        f[2] = c.table[2 * 65536 + in[2]] * MP_SAMPLE_SCALE;
    }
};

}  // namespace

// Rows through the three channel tables of MP_JobContext.table, or, for linear curves where the
// processor has AVX2, computed as the stretch the tables hold.
void MP_RGBTransformWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (!c.i[1] || !MP_PointUseAVX2()) {
        MP_ManualRGBPointFastWorker(job);
        return;
    }
    // The band as one run of samples (its rows lie one after the other, each of whole pixels).
    const size_t n = (size_t)c.width * 3;
    MP_PointStretchRow(c.f + 9, c.f + 12, false, c.source + (size_t)job.ystart * n,
                       c.destination + (size_t)job.ystart * n, (size_t)(job.yend - job.ystart) * n);
}

int MP_calcPixelRGBTransform(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<RGBTransform>(width, height, src, dst, params);
}
