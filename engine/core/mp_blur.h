// Separable box blurs with running sums (cost independent of the radius), run n times to
// approach a Gaussian. R is the total radius, n the number of passes. Every routine returns
// MP_SUCCESS, MP_OUTOFMEMORY (allocation failed, or the temporary image of an Ex twin is
// null), MP_ZEROPOINTER (null source, destination or Params), MP_INVALIDBUFFERSIZE (width or
// height below 1) or, for the multi-threaded ones, MP_ABORTED (destination untouched).
// sizeA is not used; size is the byte size of one pixel of the temporary image.
#pragma once

#include <cstddef>

#include "core/mp_params.h"
#include "core/mp_types.h"

// Multi-threaded, edges clamped.
[[nodiscard]] int MP_MT_BoxBlurShortBuffer(int R, int n, int width, int height, const i16* src, i16* dst, int sizeA,
                             int size);
[[nodiscard]] int MP_MT_BoxBlurShortBufferEx(int R, int n, int width, int height, const i16* src, i16* dst, int sizeA,
                               int size, void* temp);
[[nodiscard]] int MP_MT_BlurUnsignedShortBufferKernelSize(int R, int n, int width, int height, const u16* src, u16* dst,
                                            int sizeA, int size);
[[nodiscard]] int MP_MT_BlurUnsignedShortBufferKernelSizeEx(int R, int n, int width, int height, const u16* src,
                                              u16* dst, int sizeA, int size, void* temp);
[[nodiscard]] int MP_MT_BoxBlurRGB48(int R, int n, int width, int height, const u16* src, u16* dst, int sizeA, int size);
[[nodiscard]] int MP_MT_BoxBlurRGB48Ex(int R, int n, int width, int height, const u16* src, u16* dst, int sizeA, int size,
                         void* temp);
// One horizontal (first) or vertical (second) pass of radius r from src to dst.
[[nodiscard]] int MP_MT_BoxBlurRGB48FirstPass(int r, int width, int height, const u16* src, u16* dst);
[[nodiscard]] int MP_MT_BoxBlurRGB48SecondPass(int r, int width, int height, const u16* src, u16* dst);
// Red and blue samples of an RGB48 image; the green samples of dst are never written.
[[nodiscard]] int MP_MT_BlurRGB48Glow(int R, int n, int width, int height, const u16* src, u16* dst, int sizeA, int size);
// Three floats per pixel.
[[nodiscard]] int MP_MT_BlurFloatRGB(int R, int n, int width, int height, const float* src, float* dst, int sizeA,
                       int size);

// The mask smoothing's two passes in place (radius r1, then r2) fused per column strip, with
// `load(context, in, out, n)` applied first to every sample of `map` (on pieces of rows, sample
// by sample: out is in itself or a piece apart from it; null: none) and the smallest and largest sample of the result in *mn and
// *mx: the same samples as `load` over the whole map, then the two passes, then the range. Only
// where MP_MapBlurFusable says so (AVX-512 in use, both radii from 1 to width - 1); otherwise
// MP_INVALIDBUFFERSIZE and nothing done. MP_ABORTED, map untouched, when aborted before it starts.
using MP_MapLoad = void (*)(const void* context, const u16* in, u16* out, size_t n);
[[nodiscard]] bool MP_MapBlurFusable(int r1, int r2, int width);
[[nodiscard]] int MP_MT_BlurMapFused(int r1, int r2, int width, int height, u16* map, MP_MapLoad load,
                                     const void* context, int* mn, int* mx);

// The same where the AVX2 map passes run in row bands (MP_MapBlurBanded: AVX2 in use without
// AVX-512, a picture tall enough for a band per thread), for the passes of
// MP_MT_BlurUnsignedShortBufferKernelSizeEx(R, n) in place through the caller's temporary `temp`
// (a whole image): `load` (null: none) on the first pass's reading of every row, the range of
// the last pass's output in *mn and *mx. Two passes run fused (the first pass's rows handed
// straight to the second, the map read and written once) where the bands are tall enough.
// Otherwise MP_INVALIDBUFFERSIZE and nothing done. MP_ABORTED, map untouched, when aborted before
// it starts.
[[nodiscard]] bool MP_MapBlurBanded(int R, int n, int width, int height);
[[nodiscard]] int MP_MT_BlurMapBanded(int R, int n, int width, int height, u16* map, u16* temp, MP_MapLoad load,
                                      const void* context, int* mn, int* mx);

// Single-threaded. The Params routines read the radius from p[0][0] and the pass count from
// p[1][0]; MP_BoxBlurWithParams and MP_BoxBlurMask16 wrap around the edges (panoramas).
[[nodiscard]] int MP_BoxBlurShortBuffer(int width, int height, const i16* src, i16* dst, int sizeA, int size,
                          const Params* p);
[[nodiscard]] int MP_BoxBlurWithParams(int width, int height, const i16* src, i16* dst, int sizeA, int size,
                         const Params* p);
[[nodiscard]] int MP_BoxBlurMask16(int width, int height, const u16* src, u16* dst, int sizeA, int size, const Params* p);
[[nodiscard]] int MP_BlurFloatBuffer(int R, int n, int width, int height, const float* src, float* dst, int sizeA,
                       int size);
