// Shared frame of the HDR merge and focus-stacking kernels: map encoding, radius and sampling
// step, 14-bit luminance, band runner, the module tables and the output guard for drivers whose
// source and destination share memory. Only the kernel sources of this module include it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/mp_params.h"
#include "core/mp_tasks.h"
#include "core/mp_types.h"

namespace mp_hdr {

constexpr float kInv65535 = MP_U16_TO_F;  // the float nearest to 1/65535
constexpr float MP_HDR_MUL = 65534.0f;
constexpr float MP_HDR_ADD = 1.0f;
constexpr int MP_MAX_HDR_KERNELSIZE = 50;
constexpr float HDR_WEIGHT_POWER = 3.0f;
constexpr float MP_EPSILON = 0.001f;
constexpr int kMaxRadius = MP_MAX_KERNEL_HEIGHT;  // row offsets of a circle: -500..500
constexpr int kMaxHalfWidth = MP_MAX_KERNEL_HEIGHT + 1;  // widest circle row (radius 500 made odd)

// Map value of a measure w in units of full scale: trunc(w' * 65534 + 1), w' = w limited to 0..1.
// A measure that is not a number counts as 0.
inline u16 Encode(float w) {
    if (!(w > 0.0f)) w = 0.0f;
    if (w > 1.0f) w = 1.0f;
    return (u16)(int)(w * MP_HDR_MUL + MP_HDR_ADD);
}
// Limits w to 0..1 (not-a-number becomes 0) without encoding it.
inline float Limit01(float w) {
    if (!(w > 0.0f)) return 0.0f;
    return w > 1.0f ? 1.0f : w;
}

// trunc(f) limited to lo..hi; not-a-number gives lo.
inline int TruncClamp(float f, int lo, int hi) {
    if (!(f > (float)lo)) return lo;
    if (f >= (float)hi) return hi;
    return (int)f;
}
// trunc(v * 65535) of a value in 16-bit units, kept inside 0..65535.
inline u32 ToUnits16(float v) { return (u32)TruncClamp(v * 65535.0f, 0, 65535); }

// Checks the common driver arguments: MP_SUCCESS, MP_ZEROPOINTER or MP_NORESOLUTION.
int CheckArgs(int width, int height, const void* src, const void* dst, const Params* params);

// Gain (2 * slider 2) ^ 3.
float Gain(const Params* params);
// trunc(slider 0 * 50 * previewscalingfactor * unit_kernel_multiplier), limited to 0..500.
int KernelSize(const Params* params);
struct Radius {
    int r0;
    int step;
    int r;
};
// Neighbourhood radius rounded down to a multiple of the sampling step, at least 1.
Radius NeighbourhoodRadius(const Params* params);
// Row half-widths of the circle of radius r: hw[dy + r] = lx[500 + dy], limited to 0..501.
void CircleRows(const Params* params, int r, int* hw);

// Sampled circle of the neighbourhood kernels: rows dy0, dy0 + step, ... from the first row
// inside the image, in each row the columns from the first offset inside the image in steps of
// `step`. Acc is a per-pixel accumulator with add(index of the sample, spatial factor); the
// spatial factors come from g_Spatial (filled for radius r before the weight pass).
struct SampledCircle {
    int width;
    int height;
    int r;
    int step;
    const int* hw;  // row half-widths, hw[dy + r]
    int hmax;       // the largest of them
};
int MaxHalfWidth(const int* hw, int r);

// Runs the accumulators of one row: make(x) starts the accumulator of pixel x and
// finish(x, acc) writes its result. Pixels whose circle lies inside the row go G at a time,
// each accumulator visiting its samples in the same order as a pixel alone; the others alone.
template <int G, typename Make, typename Finish>
inline void SampleRow(const SampledCircle& c, const float* spatial, int y, Make make, Finish finish) {
    const int w = c.width, r = c.r, step = c.step, side = 2 * c.hmax + 1;
    const int dy0 = y - r < 0 ? -y : -r;
    const int dy1 = y + r > c.height - 1 ? c.height - 1 - y : r;
    int x = 0;
    while (x < w) {
        if (x >= c.hmax && x + G - 1 + c.hmax <= w - 1) {
            decltype(make(0)) acc[G];
            for (int g = 0; g < G; ++g) acc[g] = make(x + g);
            for (int dy = dy0; dy <= dy1; dy += step) {
                const int hh = c.hw[dy + r];
                const size_t base = (size_t)(y + dy) * w + x;
                const float* S = spatial + (dy + r) * side + c.hmax;
                for (int dx = -hh; dx <= hh; dx += step)
                    for (int g = 0; g < G; ++g) acc[g].add(base + g + dx, S[dx]);
            }
            for (int g = 0; g < G; ++g) finish(x + g, acc[g]);
            x += G;
            continue;
        }
        auto acc = make(x);
        for (int dy = dy0; dy <= dy1; dy += step) {
            const int hh = c.hw[dy + r];
            const int dx0 = x - hh < 0 ? -x : -hh;
            const int dx1 = x + hh > w - 1 ? w - 1 - x : hh;
            const size_t base = (size_t)(y + dy) * w + x;
            const float* S = spatial + (dy + r) * side + c.hmax;
            for (int dx = dx0; dx <= dx1; dx += step) acc.add(base + dx, S[dx]);
        }
        finish(x, acc);
        ++x;
    }
}

// Luminance weights in 14-bit fixed point: trunc(lum * scale), scale 16383 or 16384.
struct LumWeights {
    u32 wr;
    u32 wg;
    u32 wb;
};
LumWeights LumWeights14(const Params* params, float scale);
// (R * wr + G * wg + B * wb) >> 14 in unsigned 32-bit arithmetic, low 16 bits.
inline u32 Lum14(const u16* p, const LumWeights& w) {
    return ((p[0] * w.wr + p[1] * w.wg + p[2] * w.wb) >> 14) & 0xFFFFu;
}

// Band runner. Cuts `count` rows (or table indices) into passes x N bands, N the worker thread
// count (MP_BandJobs), and runs them pass by pass on the pool. Bands that the abort flag kept
// from starting are either run on the calling thread (complete = true, MP_RunBandsComplete: the
// pass writes the destination, which must never be left half written) or make the call return
// MP_ABORTED (complete = false, MP_RunBands).
int RunBands(MP_TaskFunc worker, const TaskFuncParams& templ, int count, int passes, bool complete);
// Table pass over 0..count-1 and pre-pass over all rows: one pass, stops at an abort.
inline int RunTablePass(MP_TaskFunc worker, const TaskFuncParams& templ, int count = 65536) {
    return RunBands(worker, templ, count, 1, false);
}
inline int RunPrePass(MP_TaskFunc worker, const TaskFuncParams& templ, int height) {
    return RunBands(worker, templ, height, 1, false);
}
// Weight passes over all rows in passes of about thread count x 64 rows; always completes.
void RunWeightPasses(MP_TaskFunc worker, const TaskFuncParams& templ, int height);
// The same as one single pass.
void RunWeightSinglePass(MP_TaskFunc worker, const TaskFuncParams& templ, int height);
// Job template with the Params pointer and the job context.
TaskFuncParams MakeJob(Params* params, void* context);

// exp(-i / 65535), i = 0..65535.
const float* ExpTable();
// The bilateral table 1 / (|d| / 65535 + 0.001) for d = -65535..65535, built once; the returned
// pointer addresses d = 0.
const float* BilateralTable();

// Module tables. A kernel fills what it reads before its weight pass; nothing carries over
// from one call to the next. Mirrored tables are addressed at their centre (index 65536), so
// that signed differences -65536..65535 can be looked up directly.
extern float g_TableF0[65536];
extern float g_TableF1[65536];
extern float g_TableF2[65536];
extern u32 g_TableU0[65536];
extern u32 g_TableU1[65536];
extern float g_MirrorStoreF[131072];
extern u32 g_MirrorStoreU[131072];
inline float* MirrorF() { return g_MirrorStoreF + 65536; }
inline u32* MirrorU() { return g_MirrorStoreU + 65536; }
// Spatial table of the circle: S[(dy + r) * (2 hx + 1) + (dx + hx)] for dy = -r..r and
// dx = -hx..hx, hx the widest row of the circle (the row half-widths come from the caller's
// record and may reach beyond r).
extern float g_Spatial[(2 * kMaxHalfWidth + 1) * (2 * kMaxRadius + 1)];
// Spatial factor of offset (dx, dy) for radius r: exp table at min(65535, trunc((dx^2 + dy^2) / r^2)).
float SpatialFactor(int dx, int dy, int r);
// Fills the spatial table for radius r and half-width hx.
void FillSpatialTable(int r, int hx);

// Output guard: when the destination map overlaps the source, the kernel writes a private map
// that commit() copies into the destination at the end.
class MapTarget {
public:
    MapTarget() = default;
    MapTarget(const MapTarget&) = delete;
    MapTarget& operator=(const MapTarget&) = delete;
    ~MapTarget();
    // false when a private map is needed and cannot be had.
    bool open(const void* src, size_t srcBytes, u16* dst, size_t count);
    u16* out() const { return m_out; }
    void commit();

private:
    u16* m_dst = nullptr;
    u16* m_out = nullptr;
    u16* m_private = nullptr;
    size_t m_count = 0;
};

inline size_t PixelCount(int width, int height) { return (size_t)width * (size_t)height; }

}  // namespace mp_hdr
