// Shared state of the tone-mapping module: the job record read by every band worker, the table
// workers and the seams the tests use to pick a row worker or the portable neighbourhood path.
#pragma once

#include "tonemap/mp_tonemap.h"

// The tone-mapping job record. One engine operation runs at a time: the driver fills it on the
// calling thread before it submits bands, and the bands only read it.
struct MP_TMJobContext {
    int width;
    int height;
    int radius;          // r, a multiple of the loop step, at least 1
    int loopstep;        // st
    float spatialFactor; // f of the spatial kernel table
    float strength;      // s, mapped per operator
    float licomp;        // slider 2, unmapped
    float opacity;       // 0..1
    int blendMode;
    const u16* source;
    u16* output;
    const u16* plane;    // luminance plane
    const u16* weights;  // pre-smoothed weight image or null
    // Fields of the table builders and of the operators.
    int columnRadius;    // columns of the spatial kernel table: max(r, widest row of lx)
    int usePrepass;      // pre-pass setting above 0 and a weight image present
    int panorama;
    int edgeProtect;     // tmedgeprotectmul >= 0.001
    float toneExponent;  // q of the tone-compression table
    float edgeExp;
    float edgeMul;
    float lumr, lumg, lumb;
    const Params* params;
    const u16* colourPlanes;  // planar R, G, B copies of the source (mean-difference operator)
};
extern MP_TMJobContext g_TMJob;

// Row worker choice, for tests: 0 by the rules, 1 general, 2 radius-1, 3 region worker.
extern int g_TMWorkerOverride;
// Non-zero: the neighbourhood sums use the portable per-pixel path only (no vector batches).
extern int g_TMPortableOnly;

// Table workers over index ranges [ystart, yend) of 0..65536 (job.context: MP_TMJobContext).
void MP_TMRangeWeightWorker(TaskFuncParams job);
void MP_TMCurveWorker(TaskFuncParams job);
void MP_TMPrepassWorker(TaskFuncParams job);
void MP_TMmeanlogPrepassWorker(TaskFuncParams job);
void MP_TMlummeangradPrepassWorker(TaskFuncParams job);
void MP_TMIterStepPrepassWorker(TaskFuncParams job);
void MP_TMToneCompressionWorker(TaskFuncParams job);
void MP_TMEdgeProtectionWorker(TaskFuncParams job);
// Row workers (rows [ystart, yend)): region worker, radius-1 worker and general worker.
void MP_TMintenseBlendWorker(TaskFuncParams job);
void MP_TMintenseWorker3x3(TaskFuncParams job);
void MP_TMintenseWorker(TaskFuncParams job);
void MP_TMgradlumBlendWorker(TaskFuncParams job);
void MP_TMgradlumWorker3x3(TaskFuncParams job);
void MP_TMgradlumWorker(TaskFuncParams job);
void MP_TMconstgradlumBlendWorker(TaskFuncParams job);
void MP_TMconstgradlumWorker3x3(TaskFuncParams job);
void MP_TMconstgradlumWorker(TaskFuncParams job);
void MP_TMsigmoidBlendWorker(TaskFuncParams job);
void MP_TMsigmoidWorker3x3(TaskFuncParams job);
void MP_TMsigmoidWorker(TaskFuncParams job);
void MP_TMlummeangradBlendWorker(TaskFuncParams job);
void MP_TMlummeangradWorker3x3(TaskFuncParams job);
void MP_TMlummeangradWorker(TaskFuncParams job);
void MP_TMIterStepBlendWorker(TaskFuncParams job);
void MP_TMIterStepWorker3x3(TaskFuncParams job);
void MP_TMIterStepWorker(TaskFuncParams job);

// Rows [ystart, yend) of the luminance plane.
void MP_TMLuminanceWorker(TaskFuncParams job);

// The square-root table of the local operators lives in MP_SharedFloatTable.
inline float* MP_TMSqrtTable() { return MP_SharedFloatTable; }

// Runs a table worker over the 65536 indices in `bands` bands (one pass, no progress).
// Returns MP_SUCCESS or MP_ABORTED.
[[nodiscard]] int MP_TMRunTableBands(MP_TaskFunc worker, int bands);

// Float channel value of a sample (the float nearest 1/65535) and the truncating store of a
// value limited to 0..1 (a NaN stores 0).
inline float MP_TMToFloat(u16 v) { return (float)v * MP_U16_TO_F; }
inline u16 MP_TMStore(float v) {
    v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    return (u16)(int)(v * 65535.0f);
}

// The auto-adapt amounts a1..a10 of the iterative driver come from engine settings that have no
// setter (all 0, so the optional steps never run). While `active` is set the driver takes these
// amounts instead: the seam through which the optional steps are exercised.
struct MP_AutoAdaptAmounts {
    bool active = false;
    float a[11] = {};
};
extern MP_AutoAdaptAmounts MP_TMAutoAdaptOverride;
