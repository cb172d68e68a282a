// Exposure value: every sample goes through one transfer curve T[i] = (i / 65535 x M)^g, a gain
// and gamma that brighten (x > 0) or darken (x < 0) by up to 11 EV. A darkened image is then
// stretched by k = |x| x 0.1 towards its own range lo..hi of channel means.
//
// The curve is a table of 65536 floats. The darkened range is measured in a pass of its own
// over the source (the channel sums T[R] + T[G] + T[B], the same values a float image of the
// mapped samples would hold), so no float image is kept; and since the simple path's output of
// a sample depends on that sample alone, it is a 16-bit table as well.
#include <algorithm>
#include <cmath>

#include "core/mp_helpers.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"
#include "framework/mp_frame.h"

namespace {

// Context: f[0] E, f[1] A, f[2] k, f[3] lo, f[4] hi, f[5] the curve's gain M; i[1] set for a
// linear curve (gamma 1).
const u16* g_exposureSource = nullptr;
u16 g_exposureOut[65536];
constexpr int kMaxBands = 256;
float g_bandLo[kMaxBands];
float g_bandHi[kMaxBands];

float exposureX(float E, float A) { return (A * 0.1f + E) / 1.1f; }

// The stretched value of one mapped sample v (not clamped).
inline float stretch(float v, float k, float lo, float hi) { return (v - lo) * (k / (hi - lo)) + v * (1.0f - k); }

// MP_FrameToSample(v), trunc(clamp(v, 0, 1) x 65535), as trunc(v x 65535) clamped to 0..65535
// in integers (vectorises without giving up trap semantics): the same sample for every finite v
// below 2^31 / 65535 in size (the curve and its stretch are finite and stay below 700).
MP_POINT_INLINE u16 sampleOf(float v) {
    const int q = (int)(v * 65535.0f);
    return (u16)(q < 0 ? 0 : (q > 65535 ? 65535 : q));
}

// The transfer curve; with i[0] set (no range to measure, no mix) also the output table, from
// the stretch values already in f[2..4], so the run needs no second table pass. powf(v, 1) is v,
// so the neutral curve skips it.
void exposureTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float x = exposureX(c.f[0], c.f[1]);
    const float ax = fabsf(x);
    const float M = x >= 0.0f ? 1.0f + 5.5f * ax : 1.0f / (1.0f + 3.75f * ax);
    const float g = 1.0f / (MP_SignF(x) * 0.5f * (ax * ax) + 1.0f);
    if (g == 1.0f) {
        for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = (float)i * MP_SAMPLE_SCALE * M;
    } else {
        for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = powf((float)i * MP_SAMPLE_SCALE * M, g);
    }
    if (c.i[0]) {
        for (u32 i = job.ystart; i < job.yend; ++i)
            g_exposureOut[i] = MP_FrameToSample(stretch(MP_ValueTable[i], c.f[2], c.f[3], c.f[4]));
    }
}

void exposureOutTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    for (u32 i = job.ystart; i < job.yend; ++i)
        g_exposureOut[i] = MP_FrameToSample(stretch(MP_ValueTable[i], c.f[2], c.f[3], c.f[4]));
}

// Smallest and largest channel sum of the band's pixels.
void exposureRangeWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    float lo = 1e9f, hi = 0.0f;
    const size_t n = (size_t)c.width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = g_exposureSource + (size_t)y * n;
        for (size_t i = 0; i < n; i += 3) {
            const float v = MP_ValueTable[in[i]] + MP_ValueTable[in[i + 1]] + MP_ValueTable[in[i + 2]];
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
    }
    g_bandLo[job.jobindex % kMaxBands] = std::min(g_bandLo[job.jobindex % kMaxBands], lo);
    g_bandHi[job.jobindex % kMaxBands] = std::max(g_bandHi[job.jobindex % kMaxBands], hi);
}

struct ExposureValue : MP_PointFilterDefaults {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static constexpr MP_TaskFunc simpleWorker = MP_PointChunkWorkerWide<ExposureValue>;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float E = (p->p[0][0] - 0.5f) * 2.0f;
        const float A = (p->p[1][0] - 0.5f) * 2.0f;
        c.f[0] = E;
        c.f[1] = A;
        const float x = exposureX(E, A);
        const float ax = fabsf(x);
        c.f[5] = x >= 0.0f ? 1.0f + 5.5f * ax : 1.0f / (1.0f + 3.75f * ax);
        c.i[1] = 1.0f / (MP_SignF(x) * 0.5f * (ax * ax) + 1.0f) == 1.0f;
        const bool fullMix = MP_FrameNeedsFullMix(p, c.blendMode, c.opacity);
        // Without a range to measure the stretch is k 0 over 0..1, known before the curve.
        c.f[2] = 0.0f;
        c.f[3] = 0.0f;
        c.f[4] = 1.0f;
        c.i[0] = x >= 0.0f && !fullMix;
        MP_JobContext = c;
        // 0 EV without a mix: the chunks compute the samples without the tables.
        if (c.i[0] && c.i[1] && c.f[5] == 1.0f) return MP_SUCCESS;
        int rc = MP_FrameTablePass(exposureTableWorker, p, MP_FrameAllThreadJobs());
        if (rc != MP_SUCCESS) return rc;
        if (c.i[0]) return MP_SUCCESS;
        float k = 0.0f, lo = 0.0f, hi = 1.0f;
        if (x < 0.0f) {
            std::fill(g_bandLo, g_bandLo + kMaxBands, 1e9f);
            std::fill(g_bandHi, g_bandHi + kMaxBands, 0.0f);
            rc = MP_FrameOnePass(exposureRangeWorker, p, (int)c.height);
            if (rc != MP_SUCCESS) return rc;
            lo = 1e9f;
            hi = 0.0f;
            for (int b = 0; b < kMaxBands; ++b) {
                lo = std::min(lo, g_bandLo[b]);
                hi = std::max(hi, g_bandHi[b]);
            }
            lo = lo / 3.0f;
            if (lo < 0.0f) lo = 0.0f;
            hi = hi / 3.0f;
            if (hi > 1.0f) hi = 1.0f;
            if (lo >= hi) hi = lo + 0.001f;
            k = (float)fabs((double)x) * 0.1f;
        }
        c.f[2] = k;
        c.f[3] = lo;
        c.f[4] = hi;
        c.i[0] = 0;
        MP_JobContext = c;
        if (!fullMix) {
            rc = MP_FrameTablePass(exposureOutTableWorker, p, MP_FrameTableJobs());
            if (rc != MP_SUCCESS) return rc;
        }
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float*, const u16* in, float f[3]) {
        for (int k = 0; k < 3; ++k) f[k] = stretch(MP_ValueTable[in[k]], c.f[2], c.f[3], c.f[4]);
    }
    // A linear curve (gain 1, as at 0 EV) is computed in lanes, with the operations of the
    // tables (curve entry, stretch, sample); any other curve is the 16-bit table.
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out,
                                      int n) {
        if (c.i[1] && c.f[5] == 1.0f && c.f[2] == 0.0f && c.f[3] == 0.0f && c.f[4] == 1.0f) {
            // 0 EV: curve entry v = s x (1/65535) x 1 = s x (1/65535), and the stretch by k = 0 over
            // 0..1 gives (v - 0) x 0 + v x 1 = v for every such v (finite, not negative).
            for (int i = 0; i < 3 * n; ++i) out[i] = sampleOf((float)in[i] * MP_SAMPLE_SCALE);
            return;
        }
        if (c.i[1]) {
            const float M = c.f[5], k = c.f[2], lo = c.f[3], hi = c.f[4];
            for (int i = 0; i < 3 * n; ++i) out[i] = sampleOf(stretch((float)in[i] * MP_SAMPLE_SCALE * M, k, lo, hi));
            return;
        }
        for (int i = 0; i < 3 * n; ++i) out[i] = g_exposureOut[in[i]];
    }
};

}  // namespace

int MP_calcPixelExposureValue(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    g_exposureSource = src;
    const int rc = MP_RunPointFilter<ExposureValue>(width, height, src, dst, params);
    g_exposureSource = nullptr;
    return rc;
}
