// Operations on 16-bit masks (one value a pixel, 65535 = full) used by the mask operators, the
// mask-limited filters, the pre-smoothing pass and the series and post-processing pipelines.
// Every operation works in horizontal bands on the worker pool and returns when all are done;
// each takes the engine guard itself. Each returns MP_SUCCESS (also when its arguments ask for
// nothing to be done), MP_ZEROPOINTER or MP_NORESOLUTION for missing buffers or an empty size,
// or MP_ABORTED when the abort flag was raised before it started; its buffers are then
// untouched. Once started an operation finishes all its rows, so no buffer is left half done.
#pragma once

#include <algorithm>
#include <cstddef>

#include "core/mp_params.h"
#include "core/mp_types.h"

// Mixes the saved image `before` into the processed image `after` (in place) by the mask:
// m = mask >> 2, after = (after m + before (16384 - m)) >> 14. A mask of 0 restores `before`
// exactly, 65535 gives (after 16383 + before) >> 14. Nothing for a null pointer.
int MP_MT_BlendImagesByMask(int width, int height, const u16* before, u16* after, const u16* mask);
// The integer weights (x 16384) of the record's luminance weights where the plane's vector loop
// takes them (vector loops on, 0..32767 each, at most 65535 together); false otherwise.
bool MP_MaskLuminanceWeights(const Params* params, int k[3]);
// The plane's luminance of n pixels with those weights: (r kr + g kg + b kb) >> 14, at most 65535.
void MP_MaskLuminanceRun(const u16* image, u16* plane, const int k[3], size_t n);
// 16-bit luminance plane of an RGB48 image: with a weight image and supersampling on
// (W_R R + W_G G + W_B B) >> 15, otherwise (R kR + G kG + B kB) >> 14 with k = trunc(lum x 16384).
int MP_MT_CalcLuminancePlane(const u16* image, const u16* weights, u16* plane, int width, int height,
                             const Params* params);
// Box blur of the mask in place, radius trunc(radius), two passes above 1 and one otherwise;
// columns wrap in panorama mode. Nothing for a radius below 1. MP_SUCCESS or the blur's error
// (the mask is then unchanged).
int MP_BlurMask(u16* mask, int width, int height, float radius);
// The same with the caller's work buffer (width x height samples) for the blur's temporary
// image; without a work buffer (outside panorama mode) nothing happens.
int MP_BlurMaskWithBuffer(u16* mask, int width, int height, float radius, u16* work);
// Stretches the values mn..mx onto 0..65532 (trunc((v - mn) x 16383 / (mx - mn)) x 4); a mask
// with mx <= mn is left unchanged.
int MP_MT_NormalizeMask(u16* mask, int width, int height, const Params* params);
// v -> 65535 - v for every value, unless `invert` is 0.
int MP_MT_InvertMask(u16* mask, int width, int height, int invert, const Params* params);
// v -> trunc(v f + (1 - f) 65535) for a strength f below 1 (0 selects everything); nothing for
// f >= 1.
int MP_MT_SetMaskStrength(u16* mask, int width, int height, float strength, const Params* params);
// Mixes the mask as grey into the RGB48 image by weight/16384 (3..16384); nothing below 3.
int MP_MT_ShowMask(u16* image, const u16* mask, int width, int height, int weight, const Params* params);
// dst = src for every sample, in bands on the worker pool; runs to its end also when the abort
// flag is raised (it commits a finished mask). Nothing for src = dst.
int MP_MT_CopyMask(const u16* src, u16* dst, int width, int height);
// target = min(target, other) per sample.
int MP_MT_IntersectMask(u16* target, const u16* other, int width, int height, const Params* params);
// The smallest and largest value of a mask in *mn and *mx (65535 and 0 for an aborted start).
int MP_MT_MaskRange(const u16* mask, int width, int height, int* mn, int* mx);
// MP_MT_NormalizeMask for a mask whose values are known to lie in mn..mx (its range pass left out).
// A mask operator's smoothing: MP_MT_NormalizeMaskInRange(mn, mx), MP_BlurMaskWithBuffer and
// MP_MT_MaskRange into range[0] and range[1], the same samples; where the blur runs fused
// (MP_MT_BlurMapFused), the normalisation is folded into its reading of the mask and the range
// into its writing, two passes over the mask fewer.
int MP_BlurNormalisedMask(u16* mask, int width, int height, float radius, u16* work, int mn, int mx, int* range,
                          const Params* params);
int MP_MT_NormalizeMaskInRange(u16* mask, int width, int height, int mn, int mx, const Params* params);
// The end of a mask operator's chain on its work mask, whose values lie in mn..mx, with the
// samples of the separate operations: normalise, invert (unless `invert` is 0), set the strength
// (below 1), intersect with `current` and, when `renormalise`, normalise again; in two passes
// over the mask instead of about seven. The result goes to `out`, the work mask or another mask
// (the current mask: then the work mask keeps the intersection before the last normalisation).
// Runs to its end once started (it may commit a mask); MP_ABORTED only when the abort flag was
// raised before it started, everything then untouched.
int MP_MT_FinishMask(u16* work, const u16* current, u16* out, int width, int height, int mn, int mx, int invert,
                     float strength, bool renormalise, const Params* params);

// The last step of a mask operator: shows the finished work mask on the picture (weight >= 3,
// through the filter frame into dst) and commits it as the current mask. MP_ABORTED, nothing
// changed, when the abort flag is raised; the frame's errors likewise.
int MP_FinishShownMask(u16* current, const u16* work, int show, int width, int height, u16* dst, Params* params);

// The per-band value ranges of a mask written by band workers (band = job index, at most 256):
// each band folds its rows in, the caller merges them after the run.
struct MP_MaskBandRanges {
    u16 lo[256], hi[256];
    void reset() {
        for (int i = 0; i < 256; ++i) lo[i] = 65535, hi[i] = 0;
    }
    // Folds samples [0, n) of a row into band b's range (vector loop when `vectors`).
    void add(u32 b, const u16* row, size_t n, bool vectors);
    void merge(int* mn, int* mx) const {
        *mn = 65535, *mx = 0;
        for (int i = 0; i < 256; ++i) *mn = std::min(*mn, (int)lo[i]), *mx = std::max(*mx, (int)hi[i]);
    }
};

// Texture mask of a plane: per pixel a steep power of the weighted 3x3 variance,
// trunc(65535 x (v (1 - q) + q)^g) with q = ((1 - a) 0.99 + 0.01) 0.0001 and
// g = 0.8 - 0.799 sqrt(a), plus the luminance term of e; inverted for s < 0. A flat plane gives
// about 41 for a = 0, 6407 for 0.5 and 64636 for 1. `threads` is the band count before the
// small-image cap (0: the thread count).
// With `range`, the smallest and largest value written land in range[0] and range[1].
int MP_MT_ShapeMask(float a, float e, float s, int threads, int width, int height, const u16* input,
                    u16* output, const Params* params, int* range = nullptr);
// Block-grid mask: the distance of each pixel from the centre of its 8 x 8 block, d in
// 1/7..1, as d^((1 - level) 7 + 1) x 65535, plus the luminance term of e; inverted for s < 0.
int MP_MT_DotScreenMask(float level, float e, float s, int threads, int width, int height,
                        const u16* input, u16* output, const Params* params, int* range = nullptr);

// The luminance plane of a mask operator (2 bytes a pixel) and, with supersampling, the per-pixel
// weights (6 more) in the engine's scratch block: kept between calls, so that an operator on a
// large picture does not map and fault in fresh pages every time. Without room for the weights
// the plane is made from the record's weights. plane is null when the block cannot be had. A
// later user of the scratch block of at most this size (the grey mask passes) reuses it.
struct MP_MaskPlanes {
    u16* plane = nullptr;
    u16* weights = nullptr;
    explicit MP_MaskPlanes(size_t pixels);
};

// Whether the mask display and the detail mask may run their AVX-512 loops where the processor
// has them (tests switch it off to compare the AVX2 loops; the plain loops follow the engine's
// vector switch). Every loop gives the same samples.
extern bool MP_MaskAllowAVX512;
// Whether the AVX-512 normalisation may take the 52-bit multiply where the processor has it (tests
// switch it off to compare the 32-bit multiply). The same samples either way.
extern bool MP_MaskAllowIFMA;
// Work mask size in bytes from which the tonal mask operators' AVX-512 mask pass writes past the
// caches (the blur reads such a mask back from memory anyway); tests lower it to reach that path
// on small pictures. The samples are the same either way.
extern size_t MP_MaskStreamBytes;
// Whether the saturation operator's AVX2 rows at the level's middle may take the C library's
// powf(b, 1) as b where a check once found it so beside every step of the 16-bit scale (tests
// switch it off to reach the rows that set the pixels beside a step aside). The same samples
// either way.
extern bool MP_MaskAllowUnitPower;

// The luminance term added to a mask value: for a > 0 trunc(a 2 max(0, L - 32768)), for a < 0
// trunc(a (2 min(32767, L) - 65534)), nothing for a = 0. Never negative.
inline int MP_MaskLuminanceTerm(float a, int L) {
    if (a > 0.0f) return (int)(a * 2.0f * (float)(L > 32768 ? L - 32768 : 0));
    if (a < 0.0f) return (int)(a * (float)(2 * (L < 32767 ? L : 32767) - 65534));
    return 0;
}
