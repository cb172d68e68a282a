// Enhance, de-noise and colour/tone point filters: the drivers that have no kernel name and the
// band workers that other drivers run. The kernel drivers are declared in
// framework/mp_drivers.h.
#pragma once

#include "core/mp_params.h"
#include "core/mp_tasks.h"
#include "core/mp_types.h"
#include "framework/mp_buffered_drivers.h"
#include "framework/mp_drivers.h"

// Black and white point stretch at half strength: every sample becomes the mean of its
// stretched value (lummin..lummax onto 0..65535) and itself. MP_SUCCESS or an engine error;
// the destination is untouched on error.
int MP_HalfBWPoint(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                   int dstBytesPerPixel, Params* params);

// Table and row workers of the stretch (table in MP_JobContext.table). The black/white point
// row workers compute the samples where the processor has AVX-512, from the black points f[0..2],
// the scales f[3..5] and the identity flag i[0] that the drivers set beside the table; the RGB
// point worker only looks up its three tables.
void MP_BWPointTableWorker(TaskFuncParams job);
void MP_ManualRGBPointTableWorker(TaskFuncParams job);
void MP_BWPointFastWorker(TaskFuncParams job);
void MP_HalfBWPointFastWorker(TaskFuncParams job);
void MP_ManualRGBPointFastWorker(TaskFuncParams job);
// n pixels at `in` mapped through three 65536-entry tables (red through tr, green tg, blue tb) to
// `out`, which may be `in`: the rows of MP_ManualRGBPointFastWorker (c.table holding the three).
void MP_PointTableRun(const u16* tr, const u16* tg, const u16* tb, const u16* in, u16* out, size_t n);

// Colour luminosity and vibrance: transfer table (MP_ValueTable) and masking curve of slot 1.
void MP_ColorIntensityTableWorker(TaskFuncParams job);
// The colour luminosity and vibrance rows run sixteen pixels at a time where the processor has
// AVX-512 (else eight with AVX2); tests switch it off to compare the eight-pixel loop too.
extern bool MP_ColourBoostAVX512;

// Highlight and shadow adjustment on the caller's buffers: MP_LightShadowWithBuffers
// (framework/mp_buffered_drivers.h).
void MP_LightShadowTableWorker(TaskFuncParams job);
void MP_LightShadowScaledTableWorker(TaskFuncParams job);
void MP_LightShadowBlendWorker(TaskFuncParams job);
void MP_LightShadowFastWorker(TaskFuncParams job);
void MP_LightShadowNoClipBlendWorker(TaskFuncParams job);
void MP_LightShadowNoClipFastWorker(TaskFuncParams job);

// Prepared-image mix workers: MP_JobContext.prepared mixed over the source into the destination
// with regions (the worker's geometry slot), blend mode and opacity.
void MP_WeighedBWWorker(TaskFuncParams job);              // slot 2
void MP_WeighedRGBWorker(TaskFuncParams job);             // slot 4
void MP_BlendResultWorkerSlider5(TaskFuncParams job);    // slot 5
void MP_BlendResultWorkerSlider8(TaskFuncParams job);    // slot 8
void MP_BWCorrectionBlendWorker(TaskFuncParams job);      // slot 9
void MP_RGBTransformBlendWorker(TaskFuncParams job);      // slot 10
// Opacity-only mix in 14-bit fixed point: (prepared a + source (16384 - a)) >> 14.
void MP_WeighedBWPrepassWorker(TaskFuncParams job);

void MP_RGBTransformWorker(TaskFuncParams job);

// Box-mean de-noise of the chain (with and without regions of slot 2) and the combined
// pre-pass of loaded exposures.
void MP_SubDeNoiseAverageWorker(TaskFuncParams job);
void MP_SubDeNoiseAverageFastWorker(TaskFuncParams job);
void MP_CombinedPrePassWorker(TaskFuncParams job);

// Min-max de-noise workers (masking curve of slot 1 and ratio table; full and fast rows).
void MP_DeNoiseMinMaxTableWorker(TaskFuncParams job);
void MP_DeNoiseMinMaxWorker(TaskFuncParams job);
void MP_DeNoiseMinMaxFastWorker(TaskFuncParams job);
// The min-max de-noise written straight into `out`, a scratch image of the caller (no output
// block, no copy-back): after an error or an abort `out` holds no defined picture. With out equal
// to src it runs as the driver does.
int MP_DeNoiseMinMaxInto(int width, int height, u16* src, u16* out, Params* params);

// Averaging de-noise workers (power table and masking curve of slot 1; full and fast rows).
void MP_DeNoiseAverageTableWorker(TaskFuncParams job);
void MP_DeNoiseAverageWorker(TaskFuncParams job);
void MP_DeNoiseAverageFastWorker(TaskFuncParams job);

// Edge enhancer: range table V (MP_ValueTable at 65536 + d), signed square roots D
// (MP_DifferenceTable) and masking curve of slot 3 in MP_ShapeTable; full and fast rows.
void MP_EnhanceTableWorker(TaskFuncParams job);
void MP_EnhanceWorker(TaskFuncParams job);
void MP_EnhanceFastWorker(TaskFuncParams job);
// Hue and artistic edge enhancers: signed powers E (MP_ValueTable at 65536 + d), range weights
// V (MP_DifferenceTable) and, for the hue enhancer, the 24th-power hue table in MP_ShapeTable.
void MP_ColorEnhanceTableWorker(TaskFuncParams job);
void MP_ColorEnhanceWorker(TaskFuncParams job);
void MP_ColorEnhanceFastWorker(TaskFuncParams job);
void MP_ArtworkEnhanceTableWorker(TaskFuncParams job);
void MP_ArtworkEnhanceWorker(TaskFuncParams job);
void MP_ArtworkEnhanceFastWorker(TaskFuncParams job);
// 16-bit luminance plane rows of MP_JobContext.source into MP_JobContext.plane.
void MP_PlaneFromRGB48Worker(TaskFuncParams job);

// Synthetic exposure (gain table from MP_JobContext.f[1], offset d in f[0]) and re-exposure
// (16-bit curve from 1/oldbase^1.3 in f[0], newbase^1.3 in f[1]); the two tables are the
// exposure file's own, kept between runs with the same exponent.
void MP_SyntheticExposeTableWorker(TaskFuncParams job);
void MP_SyntheticExposeBrightenWorker(TaskFuncParams job);
void MP_SyntheticExposeDarkenWorker(TaskFuncParams job);
void MP_ReExposeTableWorker(TaskFuncParams job);
void MP_ReExposeMapWorker(TaskFuncParams job);

// Per-channel gamma tables: entry i of MP_LevelTable, MP_CurveLUT and MP_ThirdLevelTable is
// (i / 65535) raised to the red, green and blue gamma in MP_JobContext.f[0], f[1] and f[2].
extern float MP_LevelTable[65536];
extern float MP_ThirdLevelTable[65536];
void MP_RGBGammaTableWorker(TaskFuncParams job);

// Balanced channel exponents of the colour temperature slider p (0..1; 0.35385185 is neutral).
void MP_ColorTemperatureExponents(float p, float* r, float* g, float* b);

// Weighted colour channels: the stretch of channel MP_JobContext.i[0] (black point f[0], scale
// f[1]) into MP_JobContext.prepared; and the histogram worker of the weighted black/white point
// drivers (job j counts all samples of its rows into histogram j of the block in
// MP_JobContext.plane, taken as 65536 u32 counters per job).
void MP_WeighedRGBChannelWorker(TaskFuncParams job);
void MP_RGBHistogramWorker(TaskFuncParams job);

// Pastel: the source in HSV with the value raised to 1 - 0.9 a and the saturation scaled down
// (a = MP_JobContext.f[0]) into the destination. The value curve (clamped) is MP_ValueTable,
// filled for the same a by a table pass of MP_PastellValueTableWorker.
void MP_PastellValueTableWorker(TaskFuncParams job);
void MP_PastellHSVWorker(TaskFuncParams job);
// Flatness mask (MP_JobContext.destination, a 16-bit plane) and grey level (MP_JobContext.plane)
// of every pixel over its 7 x 7 window.
void MP_FlattenLuminanceMaskWorker(TaskFuncParams job);
// Weights by grey level into the first of MP_IntLevelTables: largest (16383 x S) at the base
// luminance Lc, 0 beyond 0.15 G + 0.1. On the calling thread.
void MP_CalcFlattenLuminanceWeights(float Lc, float S, float G);
// Gamma table of the flattening into MP_IntWorkTable: entry i = trunc(65535 x (i / 65535)^g),
// g = MP_JobContext.f[0] (table jobs).
void MP_FlattenLuminanceGammaWorker(TaskFuncParams job);
// Mixes the processed destination into the source by the grey-level weight and the mask plane
// (MP_JobContext.prepared, 16-bit), through the gamma table; the destination in place.
void MP_FlattenLuminanceWorker(TaskFuncParams job);

// Colour table of the colour scheme from a reference picture (RGB48, W x H): n x n x n nodes of
// three floats, red fastest; mode 2 adds the desaturation by the reference's hues. MP_SUCCESS,
// MP_ZEROPOINTER for a null or empty reference (or n outside 2..64), MP_OUTOFMEMORY when the
// histograms cannot be had; the table is written only on success.
int MP_ColorHarmonicBuildLUT(const u16* reference, int width, int height, float* lut, int n, int mode);
