// Coding of an exposure's full-size RGB48 image for the project files, and the writing and
// reading of an exposure's two data files ("CMap%04i.dat": the image, "MWMap%04i.dat": the
// ghost map).
//
// Save mode: a bit set applied in the order 2, 1, 4, 8 when coding and 8, 4, 1, 2 when decoding:
// 1 byte planes, 2 half-value horizontal differences, 4 planar 8 x 8 DCT, 8 planar 8 x 8 DCT with
// the coefficients regrouped by zig-zag position. The coding is lossy (mode 2 drops the lowest
// bit of every sample but the first of a row, modes 4 and 8 quantise the DCT coefficients), so a
// save codes a copy of the image and never the image held in memory.
#pragma once

#include "core/mp_types.h"

// Save mode of every project written, and of projects without a "SaveMode" key.
constexpr int MP_SAVEMODE_WRITTEN = 8;
constexpr int MP_SAVEMODE_DEFAULT = 3;

// Codes the buffer in place. 0, MP_ZEROPOINTER, MP_NORESOLUTION, or MP_OUTOFMEMORY when a
// temporary buffer cannot be had (the buffer is then unchanged).
[[nodiscard]] int MP_EncodeExposureData(u16* data, int width, int height, int saveMode);
// The exact inverse order; the same results.
[[nodiscard]] int MP_DecodeExposureData(u16* data, int width, int height, int saveMode);
// The same codings from one buffer into another: `coded` receives what MP_EncodeExposureData
// makes of a copy of `image`, `image` what MP_DecodeExposureData makes of a copy of `coded`; the
// source stays as it is. Mode 8 (every project written) then takes one pass and no buffer of
// the image's size. The same results; on an error the destination is unchanged.
[[nodiscard]] int MP_EncodeExposureCopy(const u16* image, u16* coded, int width, int height, int saveMode);
[[nodiscard]] int MP_DecodeExposureCopy(const u16* coded, u16* image, int width, int height, int saveMode);

// 8 x 8 DCT of every full block of a 16-bit plane (row length `width`); nothing else is written.
void MP_ForwardDCT8x8Plane(const u16* src, u16* dst, int width, int height);
void MP_InverseDCT8x8Plane(const u16* src, u16* dst, int width, int height);

// File names of exposure `index` inside the project's data folder.
void MP_ExposureImageFileName(int index, char* out, int size);  // "CMap%04i.dat"
void MP_ExposureMapFileName(int index, char* out, int size);    // "MWMap%04i.dat"

// One data file (the project data-file format of core/mp_datafile.h, one part): `bytes` bytes,
// stored raw, or in qCompress form at the engine's compression level when project compression is
// on. Written to a temporary file in the same folder and renamed over the target. 0, MP_NOPATH
// or MP_FILEERROR.
[[nodiscard]] int MP_WriteExposureFile(const char* path, const void* data, u64 bytes);
// Reads a file written that way into `data` only when it holds exactly `bytes` bytes of
// payload, raw or compressed whatever the setting is now (`compressed` tells which); a missing,
// truncated, oversized or corrupt file gives MP_FILEERROR and leaves `data` unchanged.
[[nodiscard]] int MP_ReadExposureFile(const char* path, void* data, u64 bytes, bool* compressed = nullptr);

// Writes "CMap%04i.dat" (unless `synthetic`) and "MWMap%04i.dat" of exposure `index` into
// `folder`. With project compression on, a copy of the image is encoded with `saveMode` and
// written; the image itself is never changed. 0, or the first error (MP_FILEERROR,
// MP_OUTOFMEMORY, ...); an error of the image file skips the map file.
[[nodiscard]] int MP_SaveExposureData(const char* folder, int index, const u16* image, const i16* ghostMap, int width,
                        int height, int saveMode, bool synthetic);
// Reads both files back (the image only unless `synthetic`), decoding the image with
// `saveMode` when it was stored compressed (whatever the setting is now). The exposure's buffers are written only when
// everything was read completely; otherwise they are left as they were and an error returned.
[[nodiscard]] int MP_LoadExposureData(const char* folder, int index, u16* image, i16* ghostMap, int width,
                        int height, int saveMode, bool synthetic);
