// The filter driver frame: what every post-processing filter driver shares.
//
// A driver is a pixel effect plus its parameters. The frame checks the arguments, prepares the
// local application regions, runs the table pass and the row passes on the worker pool through
// the one global job context, applies the final mix (masking curve, blend mode, opacity, clamp,
// region weight) and writes the result into a private output block, which is copied to the
// destination only when every pass ran. An abort or a failure therefore leaves the destination
// as it was, and source and destination may always be the same buffer.
//
// A point filter (each output pixel depends only on the same source pixel) is one struct with a
// static per-pixel effect, run by MP_RunPointFilter<Filter>; see filters/enhance for examples.
#pragma once

#include <algorithm>
#include <cstddef>

#include "core/mp_bandpool.h"
#include "core/mp_blend.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_regions.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"
#include "core/mp_types.h"
#include "framework/mp_spline.h"

// The job context of the filter drivers. One global instance (MP_JobContext); only the
// driver's own thread writes it, and only between passes.
struct MP_FilterJobContext {
    u32 width;
    u32 height;
    const u16* source;
    u16* destination;
    float opacity;       // 0..1
    i32 blendMode;       // 0 = none
    i32 geometrySlot;    // slot of the operator's regions, -1 for none
    i32 curveSlot;       // slot of the masking curve, -1 for none
    const Params* params;
    // Per-filter fields.
    const u16* table;    // 16-bit lookup table(s)
    const float* ftable; // float lookup table
    const u16* prepared; // prepared image of the mix workers
    u16* plane;          // luminance or mask plane
    const u16* aux;      // second image (a blurred copy, the pre-smoothing weights)
    float* fplane;       // float luminance plane (MP_LuminanceFloatPlaneWorker)
    const u16* weights;  // per-pixel luminance weights of the pre-smoothing, null for none
    float f[16];         // filter scalars
    i32 i[8];            // filter integers
};

extern MP_FilterJobContext MP_JobContext;

// Argument checks of every driver: MP_ZEROPOINTER for a null image or record,
// MP_NORESOLUTION for a size below 1, MP_ABORTED while the abort flag is set, else MP_SUCCESS.
[[nodiscard]] int MP_FrameCheck(int width, int height, const u16* src, const u16* dst, const Params* params);

// Blend mode (p[slot][0] truncated) and opacity (p[slot][1] x 0.01) of the combo slot.
void MP_FrameReadCombo(const Params* params, int slot, int* blendMode, float* opacity);
// Context of a driver that runs its own workers: size and parameters, the regions of
// geometrySlot, no masking curve, and blend mode and opacity from comboSlot.
inline MP_FilterJobContext MP_FrameContext(int width, int height, const Params* params, int geometrySlot,
                                           int comboSlot) {
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = geometrySlot;
    c.curveSlot = -1;
    MP_FrameReadCombo(params, comboSlot, &c.blendMode, &c.opacity);
    return c;
}
// The full worker is needed when regions apply, a blend mode is set or the opacity is below 1.
inline bool MP_FrameNeedsFullMix(const Params* params, int blendMode, float opacity) {
    return params->geometry_needed != 0 || (float)blendMode > 0.0f || opacity < 1.0f;
}

// Output block of a running driver. Drivers may call each other (a composite runs another
// driver on its own buffers), so each nesting level has its own block; blocks grow only and
// are kept until MP_FrameReleaseBuffers. The scope returns its level on destruction.
class MP_FrameScope {
public:
    MP_FrameScope();
    ~MP_FrameScope();
    MP_FrameScope(const MP_FrameScope&) = delete;
    MP_FrameScope& operator=(const MP_FrameScope&) = delete;
    // Output image of width x height RGB48 pixels followed by `extraBytes` (16-byte aligned);
    // null when the block cannot be had (or the nesting is deeper than the frame supports).
    u16* output(int width, int height, size_t extraBytes = 0);
    void* extra() const { return m_extra; }
    // Only the `extraBytes` (no output image), for a driver that writes straight into its
    // destination; null when the block cannot be had.
    void* reserve(size_t extraBytes);

private:
    int m_level;
    void* m_extra = nullptr;
};
// Frees the blocks of the levels not running (all of them between runs); called by
// MP_UI_ReleaseScratchBuffer.
void MP_FrameReleaseBuffers();
// Bytes the output blocks hold now.
size_t MP_FrameBufferBytes();

// Copies the output block to the destination when rc is MP_SUCCESS (and the abort flag is not
// set); returns rc, or MP_ABORTED when the abort flag was raised during the run.
[[nodiscard]] int MP_FrameFinish(int rc, const u16* out, u16* dst, int width, int height);

// Table pass over 65536 entries in `jobs` jobs (the frame's split; min(16, T) unless the
// filter says T). The jobs see the band in ystart/yend, the record and MP_JobContext.
[[nodiscard]] int MP_FrameTablePass(MP_TaskFunc worker, Params* params, int jobs, int entries = 65536);
// The same table filled on the calling thread in one job: for tables whose fill costs less than
// a round trip of the pool. MP_ABORTED when the abort flag is set before or after the fill.
[[nodiscard]] int MP_FrameTableInline(MP_TaskFunc worker, Params* params, int entries = 65536);
// Table jobs: min(16, T) and T.
int MP_FrameTableJobs();
int MP_FrameAllThreadJobs();

// One pass of T bands over the rows (planes, and filters that run their rows in one pass).
[[nodiscard]] int MP_FrameOnePass(MP_TaskFunc worker, Params* params, int height);
// Row passes of T x rowsPerBand rows each: max(trunc(H / (T x rowsPerBand)), 1) passes of T
// bands (empty bands are not submitted). onPass(k, end) runs after pass k has finished, end
// being the last band end; MP_ABORTED when the abort flag stops the passes, else MP_SUCCESS.
template <class OnPass>
[[nodiscard]] int MP_FrameRowPassesOf(int rowsPerBand, MP_TaskFunc worker, Params* params, int height,
                                      OnPass onPass) {
    const int T = std::max(1, MP_UI_GetThreadCount());
    const int P = std::max((int)((float)height / (float)(T * rowsPerBand)), 1);
    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_JobContext;
    job.jobcount = (u32)T;
    // The passes run on the engine's band pool with the calling thread taking bands too: its
    // threads spin briefly between runs, so the wait after each pass costs no wake-up of a
    // sleeping thread (a row pass is short on a small picture, and there are many of them).
    MP_BandList bands(T);
    u32 ystart = 0;
    for (int k = 0; k < P; ++k) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        const int count = bands.fill(T, k, P, height, ystart);
        MP_RunBandList(worker, job, bands.data(), count, true);
        onPass(k, (int)ystart);
    }
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}
// The frame's row passes: bands of 64 rows a thread; progress after every pass k with
// k mod progressEvery = 0 (progressEvery 0: no reports).
[[nodiscard]] int MP_FrameRowPasses(MP_TaskFunc worker, Params* params, int height, int progressEvery = 8);

// Bands of a run that finishes once started: bandsPerThread x T (4 T unless a filter says
// otherwise), fewer for images under 16 x bandsPerThread x T rows (bands of at least 16 rows),
// but at least min(T, height).
int MP_FramePointBands(int height, int bandsPerThread = 4);
// Rows that finish once started: one pass of MP_FramePointBands bands (whatever onePass says),
// and a band the pool did not start because the abort flag was raised runs on
// the calling thread, so the rows are all written. For a driver writing straight into its
// destination. Progress 1 is reported at the end when !onePass and progressEvery > 0.
// MP_ABORTED (nothing run) when the abort flag is set before the first band, else MP_SUCCESS.
[[nodiscard]] int MP_FrameCompletePasses(MP_TaskFunc worker, Params* params, int height, bool onePass,
                            int progressEvery, int bandsPerThread = 4);

// Vector row loops: a filter may run its rows with AVX2 where the processor has it and
// MP_SimdLevelLimit allows it (MP_SimdLevelInUse at least AVX2); the plain loop gives the same
// samples. Tests lower the limit to Scalar to compare both.
bool MP_FrameUseAVX2();
// Whether the processor has fused multiply-adds (rows that take them beside AVX2 check this too).
bool MP_FrameHasFMA();
// Whether the loops that group pixels into lanes with the baseline instructions run: always,
// unless MP_SimdLevelLimit is Scalar (then their drivers run the one-pixel loops instead).
bool MP_FrameVectorPathsEnabled();

// Final progress report of a driver (offset + scale of the kernel progress window).
void MP_FrameReportDone();
// Tail of a driver that writes through the output block: row passes of worker, the copy to dst
// once every pass ran, and the done report on success.
[[nodiscard]] inline int MP_FrameRowPassesFinish(MP_TaskFunc worker, Params* params, const u16* out, u16* dst,
                                                 int width, int height, int progressEvery) {
    int rc = MP_FrameRowPasses(worker, params, height, progressEvery);
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}

constexpr float MP_SAMPLE_SCALE = 1.5259022e-5f;  // single-precision value nearest 1/65535

inline float MP_FrameClamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
// Texture slot of the "Typ" slider p[0][0] over base .. base + span; a value outside 0..1 (a
// preset value) stays within the operator's range.
inline int MP_FrameTypSlot(const Params* p, int base, float span) {
    return base + (int)(MP_FrameClamp01(p->p[0][0]) * span + 0.05f);
}
// The pixels of slot `slot` with its size when it holds an 8-bit RGB texture (3 bytes a pixel) of
// at least 1 x 1; null otherwise.
inline const u8* MP_FrameTextureRGB8(int slot, int* tw, int* th) {
    const void* px = MP_GetTexturePixels(slot);
    *tw = MP_GetTextureWidth(slot);
    *th = MP_GetTextureHeight(slot);
    if (!px || *tw < 1 || *th < 1 || MP_GetTextureBytesPerPixel(slot) != 3) return nullptr;
    return static_cast<const u8*>(px);
}

// Final mix of a full worker after the effect: masking curve m (pass 1 for none), blend mode,
// opacity, clamp, region weight w. s is the source pixel, f the effect (overwritten).
inline void MP_FrameFinalMix(const float s[3], float f[3], float m, float w,
                             const MP_FilterJobContext& c) {
    if (m < 1.0f) {
        for (int k = 0; k < 3; ++k) f[k] = (1.0f - m) * s[k] + m * f[k];
    }
    MP_BlendPixelWithOpacity(f, s, f, c.blendMode, c.opacity);
    if (w < 1.0f) {
        for (int k = 0; k < 3; ++k) f[k] = (1.0f - w) * s[k] + w * f[k];
    }
}

// Masking curve value of a source pixel (float luminance form), 1 without a curve.
inline float MP_FrameCurveAt(const float s[3], const MP_FilterJobContext& c) {
    if (c.curveSlot < 0) return 1.0f;
    const Params* p = c.params;
    const float L = MP_FrameClamp01(p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2]);
    return MP_CurveLUT[(int)(L * 65535.0f)];
}

// Region weight of pixel (x, y), 1 without regions.
inline float MP_FrameRegionWeight(int x, int y, const MP_FilterJobContext& c) {
    if (!c.params->geometry_needed) return 1.0f;
    return MP_CalcGeometryMethodOpacity(x, y, (int)c.width, (int)c.height, c.geometrySlot,
                                        c.params);
}

// Columns wrap around in panorama mode, else they are clamped; a true modulo for any offset.
inline int MP_FrameColumn(int x, int width, bool panorama) {
    if (panorama) {
        int m = x % width;
        return m < 0 ? m + width : m;
    }
    return x < 0 ? 0 : (x >= width ? width - 1 : x);
}

// Radius and loop step of the radius-based drivers: k0 = trunc(v x 500 x previewscalingfactor x
// unit_kernel_multiplier) (at most 500); t = loopstep + k0 / trunc(cpu_loopstep_mulitplier),
// both the divisor and t at least 1; k = k0 - (k0 mod t), at least 1.
void MP_FrameKernelRadius(const Params* params, float v, int* radius, int* step);

// Spatial weight of offset (dy, dx) for the scale s of the kernel weight table that
// MP_TMCalcKernelWeights filled: the table inside +-500 columns, the same formula beyond (the
// odd half-width 501 of the largest kernel).
float MP_FrameKernelWeight(int dy, int dx, float s);

// ---------------------------------------------------------------------------------------------
// Point filters. A Filter struct provides:
//   static constexpr int comboSlot, geometrySlot, curveSlot (-1 for none);
//   static int prepare(MP_FilterJobContext& c, Params* p, void* extra)  (MP_SUCCESS or error;
//       extra: the filter's extraBytes after the output image)
//   static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3])\n//       (s the mapped source pixel, in its samples, f the effect in 0..1)
//   prepare may run table passes (MP_FrameTablePass) after storing c in MP_JobContext;
//   and the defaults of MP_PointFilterDefaults (derive from it and override).
// The simple worker writes trunc(clamp(f) x 65535); the full worker applies the final mix.

template <class Filter>
void MP_PointSimpleWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t x = 0; x < w; ++x, in += 3, out += 3) {
            float s[3];
            float f[3];
            Filter::source(in, s);
            Filter::effect(c, s, in, f);
            if (c.curveSlot >= 0) {
                const float m = MP_FrameCurveAt(s, c);
                for (int k = 0; k < 3; ++k) f[k] = (1.0f - m) * s[k] + m * f[k];
            }
            out[0] = (u16)(MP_FrameClamp01(f[0]) * 65535.0f);
            out[1] = (u16)(MP_FrameClamp01(f[1]) * 65535.0f);
            out[2] = (u16)(MP_FrameClamp01(f[2]) * 65535.0f);
        }
    }
}

template <class Filter>
void MP_PointFullWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t x = 0; x < w; ++x, in += 3, out += 3) {
            float s[3];
            Filter::source(in, s);
            const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
            float f[3] = {s[0], s[1], s[2]};
            if (wgt > 0.0f) {
                Filter::effect(c, s, in, f);
                MP_FrameFinalMix(s, f, MP_FrameCurveAt(s, c), wgt, c);
            }
            out[0] = (u16)(f[0] * 65535.0f);
            out[1] = (u16)(f[1] * 65535.0f);
            out[2] = (u16)(f[2] * 65535.0f);
        }
    }
}

// Fills MP_CurveLUT from the curve of slot `Slot` (elements 0, 2, .., 10 then 1, 3, .., 11).
template <int Slot>
void MP_SplineLUTWorkerSlot(TaskFuncParams job) {
    const float* q = job.params->p[Slot];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8],
                     q[10], q[1], q[3], q[5], q[7], q[9], q[11]);
}
void MP_SplineLUTWorkerSlider1(TaskFuncParams job);
void MP_SplineLUTWorkerSlider2(TaskFuncParams job);
void MP_SplineLUTWorkerSlider3(TaskFuncParams job);
// Fills the masking curve of `slot` (0..10) on the calling thread; MP_ABORTED on abort.
[[nodiscard]] int MP_FrameFillCurve(Params* params, int slot);
// Whether the filled masking curve holds the same entry (bit for bit) everywhere, so that rows may
// read entry 0 once instead of looking each pixel's up.
bool MP_FrameCurveFlat();
// The same test for any table of MP_CURVELUT_SIZE entries.
bool MP_FrameTableFlat(const float* t);

// Luminance plane rows of MP_JobContext.source into MP_JobContext.plane:
// (R trunc(lumr 16384) + G trunc(lumg 16384) + B trunc(lumb 16384)) >> 14.
void MP_LuminanceBandWorker(TaskFuncParams job);

// Runs a point filter through the whole frame. A point filter reads only the source pixel it
// writes, so with two buffers it writes straight into the destination: up to the first band
// an abort or failure returns with the destination untouched, after it the run completes (a
// late abort is left for the caller's next step). In place, the private output block keeps the
// source intact until every pass ran, unless the filter sets `inPlaceDirect`: then it runs in
// place as on two buffers (one complete pass, no output block and no copy-back), which its
// workers allow by reading each pixel before writing it.
template <class Filter>
int MP_RunPointFilter(int width, int height, u16* src, u16* dst, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = Filter::geometrySlot;
    c.curveSlot = Filter::curveSlot;
    c.blendMode = 0;
    c.opacity = 1.0f;
    if (Filter::comboSlot >= 0) MP_FrameReadCombo(params, Filter::comboSlot, &c.blendMode, &c.opacity);
    const bool direct = src != dst || Filter::inPlaceDirect;
    MP_FrameScope scope;
    u16* out = dst;
    void* extra = nullptr;
    if (direct) {
        if (Filter::extraBytes && !(extra = scope.reserve(Filter::extraBytes))) return MP_OUTOFMEMORY;
    } else {
        out = scope.output(width, height, Filter::extraBytes);
        if (!out) return MP_OUTOFMEMORY;
        extra = scope.extra();
    }
    rc = MP_PrepareGeometrySets(width, height, Filter::geometrySlot, params);
    if (rc == MP_OUTOFMEMORY) return rc;
    if (rc == MP_ABORTED) return rc;
    // The masking curve is filled before the filter's own preparation, which may look at it.
    if (Filter::curveSlot >= 0 && (rc = MP_FrameFillCurve(params, Filter::curveSlot)) != MP_SUCCESS)
        return rc;
    rc = Filter::prepare(c, params, extra);
    if (rc != MP_SUCCESS) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    MP_TaskFunc worker = full ? MP_PointFullWorker<Filter> : MP_PointSimpleWorker<Filter>;
    if (!full && Filter::simpleWorker) worker = Filter::simpleWorker;
    if (direct) {
        rc = MP_FrameCompletePasses(worker, params, height, Filter::onePass, Filter::progressEvery,
                                    Filter::bandsPerThread);
    } else {
        rc = Filter::onePass ? MP_FrameOnePass(worker, params, height)
                             : MP_FrameRowPasses(worker, params, height, Filter::progressEvery);
        rc = MP_FrameFinish(rc, out, dst, width, height);
    }
    if (rc == MP_SUCCESS && Filter::reportAtEnd) MP_FrameReportDone();
    return rc;
}

// Defaults of a point filter, to derive from.
struct MP_PointFilterDefaults {
    static constexpr int curveSlot = -1;
    static constexpr size_t extraBytes = 0;
    static constexpr int progressEvery = 8;
    static constexpr bool reportAtEnd = false;
    static constexpr bool onePass = false;              // one pass of T bands, no progress
    static constexpr bool inPlaceDirect = false;        // in place without the output block
    static constexpr MP_TaskFunc simpleWorker = nullptr;  // own worker without the final mix
    static constexpr int bandsPerThread = 4;              // bands of a run written straight out
    // Sample mapping of the source pixel: s x (1/65535).
    static void source(const u16* in, float s[3]) {
        s[0] = in[0] * MP_SAMPLE_SCALE;
        s[1] = in[1] * MP_SAMPLE_SCALE;
        s[2] = in[2] * MP_SAMPLE_SCALE;
    }
};
// The lifted mapping s x (1/65535) x 0.999 + 0.001 (no value below 0.001).
struct MP_LiftedSource {
    static void source(const u16* in, float s[3]) {
        s[0] = in[0] * MP_SAMPLE_SCALE * 0.999f + 0.001f;
        s[1] = in[1] * MP_SAMPLE_SCALE * 0.999f + 0.001f;
        s[2] = in[2] * MP_SAMPLE_SCALE * 0.999f + 0.001f;
    }
};

// Engine-wide float tables of the running driver (valid only during its run): the per-filter
// transfer table (131072 entries: a sample value, or 65536 + a signed difference) and the shape
// table. The masking curve is MP_CurveLUT.
extern float MP_ValueTable[131072];
extern float MP_ShapeTable[65536];

#include "framework/mp_frame_tables.h"
