// Shake reduction by deconvolution with a kernel estimated from the image itself, and what the
// shake-reduction family shares: its job context, the noise-weight table and the band workers
// (luminance plane, noise table, kernel estimation, deconvolution step, blend-back).
#pragma once

#include "core/mp_params.h"
#include "core/mp_tasks.h"
#include "core/mp_types.h"

constexpr int MP_KernelMaxRadius = 50;     // kernel tables are 101 x 101 cells, offsets -50..50
constexpr int MP_KernelSampleDivisor = 93;  // estimation grid: about 93 samples on the shorter side
constexpr int MP_KernelSide = 2 * MP_KernelMaxRadius + 1;

// The family's one job context. The tables are indexed [ky + 50][kx + 50].
struct MP_KernelSharpenContext {
    int width;
    int height;
    int radius;        // kernel radius of the current level (1..50)
    int step;          // sampling step of the estimation
    float type;        // 0 luminance .. 1 detail map
    float strength;    // strength of one deconvolution step
    float noise;       // noise reduction, read by the noise-table worker
    float artefacts;   // artefact limiter
    float colorcorrection;  // adaptive gradient sharpening: keep the source's colour direction
    const u16* src;    // image the workers read (RGB48)
    u16* dst;          // image they write (RGB48)
    u16* lumplane;     // 16-bit luminance of src
    u16* detailplane;  // detail map of the luminance
    const u16* presmoothed;  // per-pixel luminance weights, or null
    float (*kernel)[MP_KernelSide];
    int (*weights)[MP_KernelSide];
    int* rowFirst;     // first and last column of the positive weights of each kernel row
    int* rowLast;
    int blendmode;
    float opacity;
    int regionSlot;
    int channel = -1;  // colour shake reduction: the one channel (0..2) read and written; -1 all three
    Params* params;
};
extern MP_KernelSharpenContext MP_KernelSharpenJob;

// T[m] = sqrt(m / 65535) n + (1 - n) for a detail value m: how much of a step a pixel takes.
extern float MP_NoiseWeightTable[65536];

// Entries [ystart, yend) of the noise table from `noise`.
void MP_NoiseWeightTableWorker(TaskFuncParams job);
// Rows [ystart, yend) of `lumplane` from `src`: (R wr + G wg + B wb) >> 14 with the 14-bit
// luminance weights of the record, or the per-pixel weights of `presmoothed` (>> 15).
void MP_DeconvolveLumaWorker(TaskFuncParams job);
// Kernel rows ky = ystart - radius .. yend - 1 - radius of `kernel` (bands over 0..2 radius) for every kx in -radius..radius:
// 1 - sqrt(mean squared difference of the image and its copy shifted by (kx, ky)), from the
// luminance, the detail map or a mix of both by `type`, on a sparse grid of `step`.
void MP_KernelEstimateWorker(TaskFuncParams job);
// One deconvolution step of rows [ystart, yend) from `src` into `dst`; the bands of a pass share
// the rows and split the columns (band jobindex of jobcount): blocks of 32 columns, or single
// interleaved columns for the region worker, which leaves pixels of region weight below 0.001
// at their source value. A pixel without any kernel weight inside the image stays unchanged.
void MP_DeconvolveWorker(TaskFuncParams job);
void MP_DeconvolveRegionWorker(TaskFuncParams job);
// Rows [ystart, yend): blends `dst` (the filtered image) onto `src` (the image before filtering)
// by blend mode, opacity and region weight, into `dst`.
void MP_DeconvolveBlendBackWorker(TaskFuncParams job);
// Colour shake reduction: rows [ystart, yend) of `lumplane` from sample `channel` of `src`, and
// the deconvolution step of that sample alone (the region worker also keeps a source sample of 0).
void MP_DeconvolveChannelPlaneWorker(TaskFuncParams job);
void MP_DeconvolveChannelWorker(TaskFuncParams job);
void MP_DeconvolveChannelRegionWorker(TaskFuncParams job);
// Rows [ystart, yend) of the adaptive gradient sharpening into `dst`; the second blends the
// result onto `src` by blend mode, opacity and region weight.
void MP_GradientSharpenWorker(TaskFuncParams job);
void MP_GradientSharpenBlendWorker(TaskFuncParams job);
// Local shake reduction: rows [ystart, yend) from `src` into `dst`, each 2 x 2 block with its own
// patch-matching weights over offsets up to `radius` (at most 16), noise weight and artefact
// limiter as above; pixels outside the regions of slot 5 keep their source value.
void MP_LocalDeconvolveWorker(TaskFuncParams job);
