// Painting and drawing styles: the band workers that other drivers may reuse. The kernel drivers
// are declared in framework/mp_drivers.h.
#pragma once

#include <algorithm>

#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"

// Pencil tables for the entries [first, end): difference powers (exponent MP_JobContext.f[0] +
// 0.001) into MP_ValueTable, the masking curve of slot 2 into MP_CurveLUT and the hardness
// powers (exponent f[1]) into MP_ShapeTable.
void MP_PencilTablesWorker(TaskFuncParams job);

// Region painting: colour regions grown from seeds and painted with their mean colour.
//
// Fill state of the region growing (the driver sets it before the seeding): image size, the
// source, the label map (one label per pixel, -1 unlabelled) and the colour of the current seed.
struct MP_PaintingFillState {
    int width;
    int height;
    const u16* source;
    i32* labels;
    int seed[3];
};
extern MP_PaintingFillState MP_PaintingFill;

// Grows one region from (x, y): a pixel joins while each channel differs from the seed colour by
// at most trunc(tolerance); every accepted pixel lowers the chain's tolerance by 0.2 % and raises
// its count, and a chain stops at `limit`. Neighbours are taken up, left, right, then down. The
// wrap twin continues a region across the left and right edges (panorama).
void MP_PaintingFloodFill(int x, int y, int label, int count, int limit, float tolerance);
void MP_PaintingFloodFillWrap(int x, int y, int label, int count, int limit, float tolerance);

// What the region-mean workers read besides MP_JobContext (size, source, destination, blend mode,
// opacity, geometry slot): the label map, the per-label float sums (R, G, B) and pixel counts.
struct MP_RegionMeanState {
    const i32* labels;
    const float* sums;
    const i32* counts;
};
extern MP_RegionMeanState MP_RegionMeans;

// Rows [ystart, yend) painted with their region's mean: the plain worker writes the mean, the
// blend worker mixes it into the source by blend mode, opacity and region weight.
void MP_RegionMeanWorker(TaskFuncParams job);
void MP_RegionMeanBlendWorker(TaskFuncParams job);

// Comic tables for the entries [first, end): difference powers (exponent MP_JobContext.f[0] +
// 0.001) into MP_ValueTable, log2(1 + x) into MP_CurveLUT, the solarisation (strength f[1])
// into MP_ShapeTable and the posterisation factors (step f[2]).
void MP_ComicTablesWorker(TaskFuncParams job);

// Brush strokes (shared by the brush and the watercolour strokes). What the stroke worker reads:
// image size, the layer's half stroke size and 14-bit stroke opacity, the stroke texture (RGB48,
// its green channel the alpha), the layer's offset table (index k the horizontal jitter, 65535 - k
// the vertical one), the unchanged picture, the canvas and one row-plus-column index table of
// width + height ints per band (band jobindex).
// Grid step 0 means 2 x half (the brush strokes); with a mask a stroke is painted only when the
// mask at its grid point (clamped into the image) lies in [lo, hi) (the watercolour strokes).
struct MP_StrokeState {
    int width, height, half, opacity14, texW, texH;
    const u16* texture;
    const int* offsets;
    const u16* source;
    u16* canvas;
    int* tables;
    int gridStep = 0;
    const u16* mask = nullptr;
    int lo = 0, hi = 0;
};
extern MP_StrokeState MP_Strokes;

// Paints one layer of strokes into the canvas rows [ystart, yend): every band walks every stroke
// in the same order and takes its colour from the whole footprint, so the result does not depend
// on the bands.
void MP_PaintbrushStrokeWorker(TaskFuncParams job);

// Seeds the engine generator (0x12345678, then `randomSteps` reseeds), then paints `layers`
// layers with half sizes trunc((1 - i / layers x 0.8) x base), each in one band per thread;
// progress after every fourth layer within progressShare of the kernel's range. MP_ABORTED when
// the abort flag is raised, else MP_SUCCESS.
// Seeds the engine generator with 0x12345678, then reseeds it `steps` times from two draws.
void MP_SeedStrokeRandom(int steps);
// Runs MP_PaintbrushStrokeWorker with MP_Strokes over one band per thread and waits.
void MP_RunStrokeBands(int height);
int MP_RunStrokeLayers(int width, int height, const u16* src, u16* canvas, int* tables, const u16* texture,
                       int texW, int texH, float base, int layers, int opacity14, int randomSteps,
                       float progressShare);

// Offers the seed positions ring by ring from the centre (width/2, height/2): for r = 0 ..
// max(width, height)/2, seed(x, y, r) for the top and bottom rows and the side columns of ring r
// inside the picture (a seed tests the ring distance itself). Every 511 rings reports r/R of
// `share` of the kernel's progress. MP_ABORTED when aborted, else MP_SUCCESS.
template <class Seed>
int MP_PaintingSeedRings(int width, int height, float share, Seed&& seed) {
    const int cx = width >> 1, cy = height >> 1;
    const int R = (std::max(width, height) >> 1) + 1;
    for (int r = 0; r < R; ++r) {
        const int y0 = std::max(cy - r, 0), y1 = std::min(cy + r, height - 1);
        const int x0 = std::max(cx - r, 0), x1 = std::min(cx + r, width - 1);
        for (int y = y0; y <= y1; ++y) {
            if (y == y0 || y == y1) {
                for (int x = x0; x <= x1; ++x) seed(x, y, r);
            } else {
                if (cx - r >= 0) seed(cx - r, y, r);
                if (r > 0 && cx + r < width) seed(cx + r, y, r);
            }
        }
        if (r % 511 == 0)
            ReportProgress(MP_KernelProgressId,
                           (float)r / (float)R * MP_KernelProgressScale * share + MP_KernelProgressOffset);
        if (MP_UI_GetAbort()) return MP_ABORTED;
    }
    return MP_SUCCESS;
}

// Channel sums (float) and pixel counts of the labels 0 .. regions - 1 over the n pixels of the
// colour source, in row-major order.
inline void MP_RegionSums(const i32* labels, const u16* src, size_t n, int regions, float* sums, i32* counts) {
    std::fill(sums, sums + (size_t)regions * 3, 0.0f);
    std::fill(counts, counts + regions, 0);
    for (size_t i = 0; i < n; ++i) {
        const i32 k = labels[i];
        sums[(size_t)k * 3] += (float)src[i * 3];
        sums[(size_t)k * 3 + 1] += (float)src[i * 3 + 1];
        sums[(size_t)k * 3 + 2] += (float)src[i * 3 + 2];
        counts[k] += 1;
    }
}
