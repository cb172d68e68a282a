// Simple (unmixed) row workers of point filters whose fast path works on the raw 16-bit samples.
//
// MP_PointRawWorker: Filter::fast(c, in, out) writes the three output samples of one pixel.
// MP_PointChunkWorker: Filter::chunk(c, in, out, n) converts n <= MP_POINT_CHUNK pixels of a
// row. A chunk is written as short branch-free loops over the pixels (table look-ups in a loop
// of their own) so that the compiler vectorises the arithmetic; the operations and their order
// are those of the per-pixel definition, so the samples are the same bits.
#pragma once

#include "framework/mp_frame.h"

template <class Filter>
void MP_PointRawWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t n = (size_t)c.width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * n;
        u16* out = c.destination + (size_t)y * n;
        for (size_t i = 0; i < n; i += 3) Filter::fast(c, in + i, out + i);
    }
}

constexpr int MP_POINT_CHUNK = 256;
#define MP_POINT_INLINE __attribute__((always_inline)) inline

// The chunk workers run an AVX2 build of the same loops where the processor has AVX2 (only
// the instruction set differs: no fused multiply-add, the same operations in the same order, so
// the same bits). Both follow MP_SimdLevelInUse(), so a test that lowers MP_SimdLevelLimit to
// Scalar gets the baseline build.
bool MP_PointUseAVX2();

template <class Filter>
MP_POINT_INLINE void MP_PointChunkRows(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const size_t w = c.width;
    for (u32 y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t x = 0; x < w; x += MP_POINT_CHUNK) {
            const int n = (int)(w - x < (size_t)MP_POINT_CHUNK ? w - x : (size_t)MP_POINT_CHUNK);
            Filter::chunk(c, in + 3 * x, out + 3 * x, n);
        }
    }
}

template <class Filter>
__attribute__((target("avx2"))) void MP_PointChunkRowsAVX2(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    MP_PointChunkRows<Filter>(c, y0, y1);
}

template <class Filter>
void MP_PointChunkRowsBaseline(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    MP_PointChunkRows<Filter>(c, y0, y1);
}

template <class Filter>
void MP_PointChunkWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_PointUseAVX2()) MP_PointChunkRowsAVX2<Filter>(c, job.ystart, job.yend);
    else MP_PointChunkRowsBaseline<Filter>(c, job.ystart, job.yend);
}

// Chunk filters whose loops are bound by divisions and square roots (sixteen lanes halve their
// cost) can take MP_PointChunkWorkerWide: an AVX-512 build of the same loops where the
// processor has it, else as MP_PointChunkWorker. The lanes are wider, the operations and their
// order the same, so the same bits. MP_SimdLevelLimit at AVX2 keeps the AVX2 build.
bool MP_PointUseAVX512();

template <class Filter>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) void MP_PointChunkRowsAVX512(
    const MP_FilterJobContext& c, u32 y0, u32 y1) {
    MP_PointChunkRows<Filter>(c, y0, y1);
}

template <class Filter>
void MP_PointChunkWorkerWide(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_PointUseAVX512()) MP_PointChunkRowsAVX512<Filter>(c, job.ystart, job.yend);
    else MP_PointChunkWorker<Filter>(job);
}

// clamp(v, 0, 1) as MP_FrameClamp01 (NaN gives 0), written as two selects so that loops using it
// vectorise.
MP_POINT_INLINE float MP_PointClamp01(float v) {
    const float hi = v < 1.0f ? v : 1.0f;
    return v > 0.0f ? hi : 0.0f;
}
// clamp(v, 0, 65535) as v < 0 ? 0 : (v > 65535 ? 65535 : v) (NaN stays NaN), as two selects.
MP_POINT_INLINE float MP_PointClamp16(float v) {
    const float hi = v > 65535.0f ? 65535.0f : v;
    return v < 0.0f ? 0.0f : hi;
}

// trunc(clamp(v, 0, 1) x 65535), the simple worker's store, clamped after the scaling (the same
// value for every v, NaN giving 0).
MP_POINT_INLINE u16 MP_PointStore01(float v) {
    const float g = v * 65535.0f;
    const float hi = g < 65535.0f ? g : 65535.0f;
    return (u16)(g > 0.0f ? hi : 0.0f);
}

// Rows of the black and white point stretch, computed instead of looked up (sixteen-lane rows with
// AVX-512, eight-lane ones with AVX2, the plain per-sample form otherwise): for the channel k
// of each sample trunc(clamp01((v x (1/65535) - lo[k]) x scale[k]) x 65535), with half the mean
// (stretched + v) >> 1; the expression the stretch tables are filled with, so the same samples.
void MP_PointStretchRow(const float lo[3], const float scale[3], bool half, const u16* in, u16* out, size_t n);

// Normalise's shadow and light bins of N grid points' histogram bins: the first bin where the
// count of bins at or below it reaches low, and the last bin from the top where the count of bins
// below it is at most high. MP_NormaliseLevelBins from the whole histogram; ...ByWindow (AVX2)
// from windows of bin values, false (bins unknown) where it cannot tell. hist: 65536 counters,
// scratch of the second.
void MP_NormaliseLevelBins(const u32* hist, long long N, long long low, long long high, int* shadowBin, int* lightBin);
bool MP_NormaliseLevelBinsByWindow(const u16* bins, long long N, long long low, long long high, u32* hist,
                                   int* shadowBin, int* lightBin);
