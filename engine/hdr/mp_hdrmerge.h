// HDR merge weight kernels and focus-stacking kernels.
//
// Every kernel turns one RGB48 exposure (or one image of a focus stack) into a weight map: one
// unsigned 16-bit value per pixel in 1..65535, 1 meaning "barely counts" and 65535 "full
// weight". The kernels are ordinary filter drivers run by kernel name; they only read the
// source, write every value of the destination map and return an engine code.
//
// Common driver contract:
// - (width, height, source, destination, source bytes per pixel, destination bytes per pixel,
//   Params*); the byte counts are not read (the source is RGB48, the map one u16 per pixel),
//   except by MP_calcPixelHDRlinBlurHorVer, which blurs a 16-bit map into a 16-bit map.
// - MP_SUCCESS, MP_OUTOFMEMORY when a buffer cannot be had, MP_ABORTED when the engine's abort
//   flag is seen before the map is written, MP_ZEROPOINTER / MP_NORESOLUTION for null buffers
//   or sizes below 1. On every error the destination is left as it was.
// - Source and destination may share memory: the map is then computed aside and copied in.
// - One engine operation at a time: the kernels keep their job state in module globals.
#pragma once

#include <cstddef>

#include "core/mp_params.h"
#include "core/mp_types.h"

// Per-pixel HDR merge weights.
int MP_calcPixelHDRaverage(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                           int dstBytesPerPixel, Params* params);
int MP_calcPixelFastHDRentropy(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                               int dstBytesPerPixel, Params* params);
int MP_calcPixelFastHDRmaxentropy(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                  int dstBytesPerPixel, Params* params);
int MP_calcPixelFastHDRabsdist(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                               int dstBytesPerPixel, Params* params);
int MP_calcPixelFastHDRrgbabsdist(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                  int dstBytesPerPixel, Params* params);
int MP_calcPixelFastHDRrgrbgb(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                              int dstBytesPerPixel, Params* params);
int MP_calcPixelFastHDRdistance(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                int dstBytesPerPixel, Params* params);

// Neighbourhood HDR merge weights.
int MP_calcPixelHDRlinear(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params);
int MP_calcPixelHDRlumrgb(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params);
int MP_calcPixelHDRloglinear(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                             int dstBytesPerPixel, Params* params);
int MP_calcPixelHDRdetail(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params);
int MP_calcPixelHDRrgbdetail(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                             int dstBytesPerPixel, Params* params);
int MP_calcPixelHDRquadriclinear(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                 int dstBytesPerPixel, Params* params);
int MP_calcPixelHDRsatlig(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params);
int MP_calcPixelHDRlumentropy(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                              int dstBytesPerPixel, Params* params);

// Focus stacking: sharpness weights.
enum FocusStackMeasure : int {
    eFOCUS_MCE = 0,
    eFOCUS_MSE = 1,
    eFOCUS_VAR = 2,
    eFOCUS_RGB = 3,
};

// Measure pass plus circle mean at full scale, and the same at scales 1, 1/2 and 1/4 averaged.
[[nodiscard]] int MP_FocusStackByMeasure(int measure, int width, int height, u16* src, u16* dst,
                           int srcBytesPerPixel, int dstBytesPerPixel, Params* params);
[[nodiscard]] int MP_FocusStackByMeasurePyramid(int measure, int width, int height, u16* src, u16* dst,
                                  int srcBytesPerPixel, int dstBytesPerPixel, Params* params);

int MP_calcPixelHDRfocusstacklin(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                 int dstBytesPerPixel, Params* params);
int MP_calcPixelHDRfocusstacklum(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                 int dstBytesPerPixel, Params* params);
int MP_calcPixelHDRfocusstackmce(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                 int dstBytesPerPixel, Params* params);
int MP_calcPixelHDRfocusstackmse(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                 int dstBytesPerPixel, Params* params);
int MP_calcPixelHDRfocusstackvar(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                 int dstBytesPerPixel, Params* params);
int MP_calcPixelHDRfocusstackrgb(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                 int dstBytesPerPixel, Params* params);
int MP_calcPixelHDRfocusstackpyramidmce(int width, int height, u16* src, u16* dst,
                                        int srcBytesPerPixel, int dstBytesPerPixel,
                                        Params* params);
int MP_calcPixelHDRfocusstackpyramidmse(int width, int height, u16* src, u16* dst,
                                        int srcBytesPerPixel, int dstBytesPerPixel,
                                        Params* params);
int MP_calcPixelHDRfocusstackpyramidvar(int width, int height, u16* src, u16* dst,
                                        int srcBytesPerPixel, int dstBytesPerPixel,
                                        Params* params);
int MP_calcPixelHDRfocusstackpyramidrgb(int width, int height, u16* src, u16* dst,
                                        int srcBytesPerPixel, int dstBytesPerPixel,
                                        Params* params);
int MP_calcPixelHDRfocusstackpsflum(int width, int height, u16* src, u16* dst,
                                    int srcBytesPerPixel, int dstBytesPerPixel, Params* params);
int MP_calcPixelHDRfocusstackpsfrgb(int width, int height, u16* src, u16* dst,
                                    int srcBytesPerPixel, int dstBytesPerPixel, Params* params);

// Separable box blur of a 16-bit map: slider 0 the total radius in pixels, slider 1 the number
// of passes; single-threaded on the calling thread (the alignment thread runs it directly).
// Source and destination may be the same buffer (the passes then compound).
int MP_calcPixelHDRlinBlurHorVer(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                 int dstBytesPerPixel, Params* params);

// The kernels of this module by name, in the order of the CPU dispatcher's table.
typedef int (*MP_HDRMergeDriver)(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                 int dstBytesPerPixel, Params* params);
struct MP_HDRMergeKernelEntry {
    const char* name;
    MP_HDRMergeDriver driver;
};

inline constexpr MP_HDRMergeKernelEntry MP_HDRMergeKernels[] = {
    {"MP_calcPixelHDRaverage", MP_calcPixelHDRaverage},
    {"MP_calcPixelFastHDRentropy", MP_calcPixelFastHDRentropy},
    {"MP_calcPixelFastHDRdistance", MP_calcPixelFastHDRdistance},
    {"MP_calcPixelFastHDRrgrbgb", MP_calcPixelFastHDRrgrbgb},
    {"MP_calcPixelHDRlumentropy", MP_calcPixelHDRlumentropy},
    {"MP_calcPixelHDRlumrgb", MP_calcPixelHDRlumrgb},
    {"MP_calcPixelHDRlinear", MP_calcPixelHDRlinear},
    {"MP_calcPixelHDRloglinear", MP_calcPixelHDRloglinear},
    {"MP_calcPixelHDRquadriclinear", MP_calcPixelHDRquadriclinear},
    {"MP_calcPixelHDRsatlig", MP_calcPixelHDRsatlig},
    {"MP_calcPixelFastHDRabsdist", MP_calcPixelFastHDRabsdist},
    {"MP_calcPixelHDRdetail", MP_calcPixelHDRdetail},
    {"MP_calcPixelHDRrgbdetail", MP_calcPixelHDRrgbdetail},
    {"MP_calcPixelFastHDRrgbabsdist", MP_calcPixelFastHDRrgbabsdist},
    {"MP_calcPixelFastHDRmaxentropy", MP_calcPixelFastHDRmaxentropy},
    {"MP_calcPixelHDRfocusstackpsflum", MP_calcPixelHDRfocusstackpsflum},
    {"MP_calcPixelHDRfocusstackpsfrgb", MP_calcPixelHDRfocusstackpsfrgb},
    {"MP_calcPixelHDRfocusstacklin", MP_calcPixelHDRfocusstacklin},
    {"MP_calcPixelHDRfocusstacklum", MP_calcPixelHDRfocusstacklum},
    {"MP_calcPixelHDRfocusstackrgb", MP_calcPixelHDRfocusstackrgb},
    {"MP_calcPixelHDRfocusstackvar", MP_calcPixelHDRfocusstackvar},
    {"MP_calcPixelHDRfocusstackmse", MP_calcPixelHDRfocusstackmse},
    {"MP_calcPixelHDRfocusstackmce", MP_calcPixelHDRfocusstackmce},
    {"MP_calcPixelHDRfocusstackpyramidmse", MP_calcPixelHDRfocusstackpyramidmse},
    {"MP_calcPixelHDRfocusstackpyramidmce", MP_calcPixelHDRfocusstackpyramidmce},
    {"MP_calcPixelHDRfocusstackpyramidrgb", MP_calcPixelHDRfocusstackpyramidrgb},
    {"MP_calcPixelHDRfocusstackpyramidvar", MP_calcPixelHDRfocusstackpyramidvar},
    {"MP_calcPixelHDRlinBlurHorVer", MP_calcPixelHDRlinBlurHorVer},
};
constexpr size_t MP_HDRMergeKernelCount = sizeof(MP_HDRMergeKernels) / sizeof(MP_HDRMergeKernels[0]);
