// Global tables of the tone-mapping operators, their band workers, the luminance plane and the
// small band runners the drivers share.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "framework/mp_spline.h"
#include "tonemap/mp_tonemap_internal.h"

// Fills the lookup tables, the spatial kernel weights and the 16-bit luminance plane that tone
// mapping works from. A calculating function stores its settings in the shared g_TMJob, then hands
// a worker to a band runner or starts tasks itself, and each worker reads those settings back
// through the task's context pointer. Bands write separate entries or rows, so the workers need no
// locks, but g_TMJob must stay unchanged until they finish. The tone-compression and
// edge-protection tables are rebuilt only when their parameters change.
float MP_SharedFloatTable[MP_TM_TABLESIZE];
float g_TMRangeWeightTable[MP_TM_TABLESIZE];
float g_TMCurveTable[MP_TM_TABLESIZE];
float g_TMToneCompressionTable[MP_TM_TABLESIZE];
float g_TMEdgeProtectionTable[MP_TM_TABLESIZE];
float g_TMLogRatioTable[MP_TM_TABLESIZE];
float g_TMMeanGradPowerTable[MP_TM_TABLESIZE];
float g_TMIterGainTable[MP_TM_TABLESIZE];
// Indexed by a signed difference plus 65535, so -65535 lands on entry 0, zero on 65535 and +65535
// on 131070.
float g_TMSignedRangeWeightTable[2 * 65535 + 1];

MP_TMJobContext g_TMJob;
int g_TMWorkerOverride = 0;
int g_TMPortableOnly = 0;

namespace {
// One-entry caches of the tone-compression and edge-protection tables.
float g_cachedLicomp = -1.0f;
float g_cachedEdgeExp = -1.0f;
float g_cachedEdgeMul = -1.0f;

inline const MP_TMJobContext& jobOf(const TaskFuncParams& job) {
    return *static_cast<const MP_TMJobContext*>(job.context);
}
// Caps a band's exclusive end so that a worker cannot write past a table.
inline u32 tableEnd(u32 e) { return e > (u32)MP_TM_TABLESIZE ? (u32)MP_TM_TABLESIZE : e; }

// The 0.001 keeps the divisor above zero: index 0 gives 1000, and index 65535 gives about 0.999.
inline float rangeWeight(int i) { return 1.0f / ((float)i / 65535.0f + 0.001f); }

void fillCurve(const Params* p, u32 first, u32 end) {
    const float* c = p->p[5];
    // The twelve curve values are stored as interleaved pairs, but the spline call takes the six
    // even entries first and then the six odd ones.
    MP_FillSplineLUT((int)first, (int)end, g_TMCurveTable, c[0], c[2], c[4], c[6], c[8], c[10], c[1],
                     c[3], c[5], c[7], c[9], c[11]);
}
}  // namespace

int MP_TMRunTableBands(MP_TaskFunc worker, int bands) {
    TaskFuncParams templ{};
    templ.context = &g_TMJob;
    templ.params = const_cast<Params*>(g_TMJob.params);
    return MP_RunBands(worker, templ, MP_TM_TABLESIZE, 1, 0, false, std::max(1, bands));
}

// ---------------------------------------------------------------------------------------------
// Spatial kernel table.

void MP_KernelWeightTableWorker(TaskFuncParams job) {
    // Unlike the table workers below, this one treats yend as inclusive. Rows are signed offsets
    // from the kernel centre, carried through unsigned fields and cast back here.
    const MP_TMJobContext& c = jobOf(job);
    const int first = (int)(i32)job.ystart;
    const int last = (int)(i32)job.yend;
    // A column radius can only widen the row; one smaller than the radius has no effect.
    const int cr = std::min(std::max(c.columnRadius, c.radius), MP_MAX_TM_KERNELSIZE);
    const float f = c.spatialFactor;
    for (int dy = first; dy <= last; ++dy) {
        if (dy < -MP_MAX_TM_KERNELSIZE || dy > MP_MAX_TM_KERNELSIZE) continue;
        // Points at the centre column of row dy, so dx can index it with negative values.
        float* row = g_KernelWeightTable + (500 + dy) * 1001 + 500;
        for (int dx = -cr; dx <= cr; ++dx) {
            const float idx = (float)(dx * dx + dy * dy) * f;
            // The comparison is made in float before the cast, because a large squared distance
            // times the factor might not fit an int. Anything too big uses entry 65535.
            const int i = idx < 65535.0f ? (int)idx : 65535;
            row[dx] = g_ExpTable[i];
        }
    }
}

int MP_TMCalcKernelWeights(int r, float f, int columnRadius) {
    r = std::clamp(r, 0, MP_MAX_TM_KERNELSIZE);
    g_TMJob.radius = r;
    g_TMJob.spatialFactor = f;
    // A negative column radius means "same as r".
    g_TMJob.columnRadius = columnRadius < 0 ? r : std::min(columnRadius, MP_MAX_TM_KERNELSIZE);
    const int N = r >= 5 ? std::min(16, MP_UI_GetThreadCount()) : 1;
    const int rows = 2 * r + 1;
    TaskFuncParams job{};
    job.context = &g_TMJob;
    int start = -r;
    for (int i = 1; i <= N; ++i) {
        // Splits the rows without gaps or overlap. With r = 5 and four threads, the 11 rows become
        // -5..-3, -2..0, 1..3 and 4..5.
        const int end = std::min((int)((float)i * (float)rows / (float)N) - r, r);
        if (end >= start) {
            job.ystart = (u32)(i32)start;
            job.yend = (u32)(i32)end;
            MP_StartTask(MP_KernelWeightTableWorker, job);
            start = end + 1;
        }
    }
    // The tasks read g_TMJob, so they must end before the caller can change it again.
    MP_WaitForAllTasks();
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}

// ---------------------------------------------------------------------------------------------
// 65536-entry tables.

void MP_TMRangeWeightWorker(TaskFuncParams job) {
    const u32 end = tableEnd(job.yend);
    for (u32 i = job.ystart; i < end; ++i) g_TMRangeWeightTable[i] = rangeWeight((int)i);
}

void MP_TMCurveWorker(TaskFuncParams job) {
    fillCurve(jobOf(job).params, job.ystart, tableEnd(job.yend));
}

void MP_TMPrepassWorker(TaskFuncParams job) {
    const u32 end = tableEnd(job.yend);
    float* sq = MP_TMSqrtTable();
    for (u32 i = job.ystart; i < end; ++i) {
        g_TMRangeWeightTable[i] = rangeWeight((int)i);
        sq[i] = sqrtf((float)i / 65535.0f);
    }
    fillCurve(jobOf(job).params, job.ystart, end);
}

void MP_TMmeanlogPrepassWorker(TaskFuncParams job) {
    MP_TMPrepassWorker(job);
    const float sp = jobOf(job).strength * 0.999f;
    // Picks the reference entry where the ratio equals 1. Strength 1 gives sp = 0.999 and index
    // 65469. g_Log2Table must be filled before this worker runs.
    const int num = (int)(sp * 65535.0f) & 0xFFFF;
    const float numerator = powf(g_Log2Table[num], sp);
    const u32 end = tableEnd(job.yend);
    for (u32 i = job.ystart; i < end; ++i) g_TMLogRatioTable[i] = numerator / powf(g_Log2Table[i], sp);
}

void MP_TMlummeangradPrepassWorker(TaskFuncParams job) {
    const u32 end = tableEnd(job.yend);
    // Strength 0 gives exponent 1, a straight line; strength 1 gives 0.5, a square root.
    const float e = 1.0f - 0.5f * jobOf(job).strength;
    for (u32 i = job.ystart; i < end; ++i) {
        g_TMRangeWeightTable[i] = rangeWeight((int)i);
        g_TMMeanGradPowerTable[i] = powf((float)i / 65535.0f, e);
    }
    fillCurve(jobOf(job).params, job.ystart, end);
}

void MP_TMIterStepPrepassWorker(TaskFuncParams job) {
    const u32 end = tableEnd(job.yend);
    const float s = jobOf(job).strength;
    for (u32 i = job.ystart; i < end; ++i) {
        const float r = rangeWeight((int)i);
        g_TMRangeWeightTable[i] = r;
        // Mirrors the weight around the centre. Each i touches only its own pair of entries, so
        // bands still don't collide.
        g_TMSignedRangeWeightTable[65535 + i] = r;
        g_TMSignedRangeWeightTable[65535 - i] = r;
        // Entry 0 is set directly because the general formula divides by x.
        if (i == 0) {
            g_TMIterGainTable[0] = 1.0f - s;
        } else {
            const float x = (float)i / 65535.0f;
            // The gain is 1 where x equals s and rises below it: s = 0.5 and x = 0.25 give about
            // 1.46.
            g_TMIterGainTable[i] = powf(x / s, 0.0625f) * (s * s) / x + (1.0f - s);
        }
    }
    fillCurve(jobOf(job).params, job.ystart, end);
}

void MP_TMToneCompressionWorker(TaskFuncParams job) {
    const u32 end = tableEnd(job.yend);
    const float q = jobOf(job).toneExponent;
    for (u32 i = job.ystart; i < end; ++i) g_TMToneCompressionTable[i] = powf((float)i / 65535.0f, q);
}

void MP_TMEdgeProtectionWorker(TaskFuncParams job) {
    const u32 end = tableEnd(job.yend);
    const float e = jobOf(job).edgeExp;
    const float m = jobOf(job).edgeMul;
    for (u32 i = job.ystart; i < end; ++i)
        g_TMEdgeProtectionTable[i] = 1.0f - powf((float)i / 65535.0f, e) * m;
}

int MP_TMCalcToneCompressionTable(float licomp) {
    if (licomp == g_cachedLicomp) return MP_SUCCESS;
    // Maps licomp 0 to exponent 1.001 and licomp 1 to 2.0.
    g_TMJob.toneExponent = licomp * 0.999f + 1.001f;
    const int rc = MP_TMRunTableBands(MP_TMToneCompressionWorker, std::min(16, MP_UI_GetThreadCount()));
    if (rc != MP_SUCCESS) {
        g_cachedLicomp = -1.0f;  // partly rebuilt: build again next time
        return rc;
    }
    g_cachedLicomp = licomp;
    return MP_SUCCESS;
}

int MP_TMCalcEdgeProtectionTable(float tmedgeprotectexp, float tmedgeprotectmul) {
    if (tmedgeprotectexp == g_cachedEdgeExp && tmedgeprotectmul == g_cachedEdgeMul) return MP_SUCCESS;
    // Below this multiplier the table keeps its earlier contents, though the pair is still
    // recorded as current. A later call with a larger multiplier rebuilds it.
    if (tmedgeprotectmul >= 0.001f) {
        g_TMJob.edgeExp = tmedgeprotectexp;
        g_TMJob.edgeMul = tmedgeprotectmul;
        const int rc =
            MP_TMRunTableBands(MP_TMEdgeProtectionWorker, std::min(16, MP_UI_GetThreadCount()));
        if (rc != MP_SUCCESS) {
            // An interrupted build leaves mixed entries, so the key is cleared to force a rebuild.
            g_cachedEdgeExp = g_cachedEdgeMul = -1.0f;
            return rc;
        }
    }
    g_cachedEdgeExp = tmedgeprotectexp;
    g_cachedEdgeMul = tmedgeprotectmul;
    return MP_SUCCESS;
}

void MP_TMResetTableCaches() {
    // Clears the keys only; the table contents stay until the next calculation call replaces them.
    g_cachedLicomp = -1.0f;
    g_cachedEdgeExp = g_cachedEdgeMul = -1.0f;
}

// ---------------------------------------------------------------------------------------------
// Luminance plane.

void MP_TMLuminanceWorker(TaskFuncParams job) {
    const MP_TMJobContext& c = jobOf(job);
    const size_t w = (size_t)c.width;
    if (c.usePrepass) {
        for (u32 y = job.ystart; y < job.yend; ++y) {
            const u16* s = c.source + y * w * 3;
            const u16* k = c.weights + y * w * 3;
            u16* out = const_cast<u16*>(c.plane) + y * w;
            for (size_t x = 0; x < w; ++x) {
                // Weights are per pixel and channel, with 32768 meaning 1.0. Samples 60000 and
                // 30000 weighted 16384 each, with a zero third weight, give 45000. The three
                // weights must sum to at most 32768 for the result to fit 16 bits.
                const u32 v = ((u32)s[3 * x] * k[3 * x] + (u32)s[3 * x + 1] * k[3 * x + 1] +
                               (u32)s[3 * x + 2] * k[3 * x + 2]) >> 15;
                out[x] = (u16)v;
            }
        }
        return;
    }
    // Fixed-point weights with 14 fractional bits, so 0.25 becomes 4096. The cast below keeps just
    // the low 16 bits, so the weighted sum must stay within 0..65535.
    const int wr = (int)(c.lumr * 16384.0f);
    const int wg = (int)(c.lumg * 16384.0f);
    const int wb = (int)(c.lumb * 16384.0f);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* s = c.source + y * w * 3;
        u16* out = const_cast<u16*>(c.plane) + y * w;
        for (size_t x = 0; x < w; ++x) {
            const i64 v = ((i64)s[3 * x] * wr + (i64)s[3 * x + 1] * wg + (i64)s[3 * x + 2] * wb) >> 14;
            out[x] = (u16)v;
        }
    }
}

int MP_TMCalcLuminancePlane(int width, int height, const u16* source, u16* plane,
                            const u16* weights, const Params* params) {
    g_TMJob.width = width;
    g_TMJob.height = height;
    g_TMJob.source = source;
    g_TMJob.plane = plane;
    g_TMJob.weights = weights;
    // Per-pixel weights are used only with supersampling on and a non-null pointer; otherwise the
    // three global factors apply.
    g_TMJob.usePrepass = (MP_UI_GetSupersampling() > 0 && weights) ? 1 : 0;
    g_TMJob.lumr = params->lumr;
    g_TMJob.lumg = params->lumg;
    g_TMJob.lumb = params->lumb;
    TaskFuncParams templ{};
    templ.context = &g_TMJob;
    return MP_RunBands(MP_TMLuminanceWorker, templ, height, 1, 0, false);
}
