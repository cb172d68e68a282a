// The frame shared by the selective effect kernels: argument checks, mask sampling through the
// column and row maps, the two weight forms and the band split over the region's rows.
#pragma once

#include "core/mp_tasks.h"
#include "services/mp_speffects.h"

namespace sp_frame {

// 1/65535 as the nearest single-precision value; normalised samples are multiplied by it.
constexpr float kInv65535 = 1.0f / 65535.0f;

// What every kernel's workers read: the destination, the clamped region, the mask with its maps
// and the strength s (0..16384). Kernels that need more keep it beside this in their own job.
struct Frame {
    u16* dst = nullptr;
    const u16* orig = nullptr;  // unprocessed, for the effects that mix back towards it
    int width = 0, height = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const u16* mask = nullptr;
    int maskWidth = 0, maskHeight = 0;
    const u32* columnMap = nullptr;
    const u32* rowMap = nullptr;
    int strength = 0;
    int smart = 0;
};

// s = trunc(intensity x 16384) with the single-precision product, kept within 0..16384 so that
// the 32-bit weight products cannot overflow (a NaN counts as 0).
int Strength(float intensity);

// Checks the arguments, clamps the region to the image and fills `f`. MP_SUCCESS, or the error
// code of mp_speffects.h (nothing is written then). The abort flag is checked here as well.
int Prepare(const SPEffectsParams* p, const u16* mask, float intensity, int x0, int y0, int x1, int y1,
            const u32* columnMap, const u32* rowMap, Frame& f);

// Runs `worker` over the rows [y0, y1) in 3 x thread-count bands: band i (1..N) ends at
// min(trunc(float(i) x float(y1 - y0) / float(N) + float(y0)), y1); empty bands are not run. The
// job's context is `context`; every band is finished before the call returns.
void RunRegionBands(MP_TaskFunc worker, void* context, int y0, int y1);
// Runs `worker` over [0, count) in thread-count parts, every part submitted (tables).
void RunTableBands(MP_TaskFunc worker, void* context, int count);

// Mask row of image row y (a map entry beyond the mask is held at its last row or column).
inline const u16* MaskRow(const Frame& f, int y) {
    u32 r = f.rowMap[y];
    if (r >= (u32)f.maskHeight) r = (u32)f.maskHeight - 1;
    return f.mask + (size_t)r * (size_t)f.maskWidth;
}
inline int MaskSample(const Frame& f, const u16* maskRow, int x) {
    u32 c = f.columnMap[x];
    if (c >= (u32)f.maskWidth) c = (u32)f.maskWidth - 1;
    return maskRow[c];
}

// Calls fn(pixel, m, x, y) for every pixel of the band's rows within the region whose mask sample
// m is not 0 (pixel: its three samples in the destination). A pixel under mask 0 is neither read
// nor written.
template <class Fn>
inline void ForMaskedPixels(const Frame& f, const TaskFuncParams& t, Fn&& fn) {
    for (int y = (int)t.ystart; y < (int)t.yend; ++y) {
        const u16* maskRow = MaskRow(f, y);
        u16* row = f.dst + (size_t)y * (size_t)f.width * 3;
        for (int x = f.x0; x < f.x1; ++x) {
            const int m = MaskSample(f, maskRow, x);
            if (m != 0) fn(row + (size_t)x * 3, m, x, y);
        }
    }
}

// The fractional weight a = float((m x s) >> 14) / 65535 and the Q14 weight w = (m x s) >> 16.
inline float FractionalWeight(int m, int s) { return (float)((m * s) >> 14) * kInv65535; }
inline int Q14Weight(int m, int s) { return (m * s) >> 16; }

// trunc(v x 65535) held to the sample range.
inline u16 Store(float v) {
    float t = v * 65535.0f;
    if (!(t > 0.0f)) return 0;
    if (t >= 65535.0f) return 65535;
    return (u16)(int)t;
}
inline u16 ClampSample(int v) { return (u16)(v < 0 ? 0 : (v > 65535 ? 65535 : v)); }
inline float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

}  // namespace sp_frame
