// Tone-mapping operators: the local operators on one bilateral skeleton, the base step and the
// drivers of the iterative tone mappings, the recursive Gaussian surround, the multi-scale
// Retinex engines and the Retinex kernels.
//
// Every kernel driver has the filter-driver signature (width, height, source RGB48,
// destination RGB48, source bytes per pixel, destination bytes per pixel, Params*) and returns
// MP_SUCCESS, MP_OUTOFMEMORY when a buffer cannot be had, MP_ZEROPOINTER for a null image or
// record, MP_NORESOLUTION for a size below 1 and MP_ABORTED when the user's abort stopped it. On
// every error the destination is left as it was. Source and destination may be the same image.
//
// Slider k of the record is p[k][0]. The local operators read slider 0 (radius, relative 0..1:
// r0 = trunc(p[0][0] * 500 * previewscalingfactor * unit_kernel_multiplier)), 1 (strength),
// 2 (light compression), 5 (masking curve, six points interleaved x, y), 6 (blend mode in set 0,
// opacity in percent in set 1) and 7 (local application regions). The caller fills lx / lx_max
// for r0 (MP_CalcCircularKernelRows) and sets cpu_loopstep_mulitplier.
#pragma once

#include "core/mp_params.h"
#include "core/mp_tables.h"
#include "core/mp_tasks.h"
#include "core/mp_types.h"
#include "framework/mp_frame_tables.h"

#define MP_MAX_TM_KERNELSIZE 500
#define MP_TM_DAMPBRIGHTNESS 0.7f
#define MP_TM_TABLESIZE 65536

// ---------------------------------------------------------------------------------------------
// Global tables (floats). The exponential and base-2 logarithm tables are the engine's own
// (built by MP_Init); the others are rebuilt by the drivers before their rows run and are
// read-only while bands run.
inline float* const g_ExpTable = MP_ExpTable;    // exp(-i / 65535)
inline float* const g_Log2Table = MP_Log2Table;  // log2(1 + i / 65535), entry 0 = 0.001
extern float MP_SharedFloatTable[MP_TM_TABLESIZE];  // per-pass table of the running filter
extern float g_TMRangeWeightTable[MP_TM_TABLESIZE];     // 1 / (i / 65535 + 0.001)
extern float g_TMCurveTable[MP_TM_TABLESIZE];           // masking curve, 0..1
extern float g_TMToneCompressionTable[MP_TM_TABLESIZE]; // (i / 65535)^q
extern float g_TMEdgeProtectionTable[MP_TM_TABLESIZE];  // 1 - (i / 65535)^exp * mul
extern float g_TMLogRatioTable[MP_TM_TABLESIZE];        // mean-log ratio of logarithms
extern float g_TMMeanGradPowerTable[MP_TM_TABLESIZE];   // (i / 65535)^(1 - 0.5 s)
extern float g_TMIterGainTable[MP_TM_TABLESIZE];        // gain of the iterative base step
extern float g_TMSignedRangeWeightTable[2 * 65535 + 1]; // R[|d|] at 65535 + d

// Spatial kernel weights (g_KernelWeightTable of framework/mp_frame_tables.h):
// K[dy][dx] = g_ExpTable[min(trunc((dx^2 + dy^2) * f), 65535)] for
// |dy| <= r and |dx| <= the column radius (r, or more when the row half-widths lx of the record
// reach beyond r; never above 500). Rows are filled by MP_KernelWeightTableWorker in bands.
// Returns MP_SUCCESS or MP_ABORTED.
[[nodiscard]] int MP_TMCalcKernelWeights(int r, float f, int columnRadius = -1);
// Band worker: rows ystart..yend of K, both included (ystart may be negative).
void MP_KernelWeightTableWorker(TaskFuncParams job);

// Tone compression table G and edge-protection table P, each behind a one-entry cache.
[[nodiscard]] int MP_TMCalcToneCompressionTable(float licomp);
[[nodiscard]] int MP_TMCalcEdgeProtectionTable(float tmedgeprotectexp, float tmedgeprotectmul);
// Forgets both caches (the next call rebuilds).
void MP_TMResetTableCaches();

// Luminance plane of an RGB48 image: (R wr + G wg + B wb) >> 14 with w = trunc(lum * 16384), or
// with a pre-smoothed weight image (pre-pass setting on) (R wR + G wG + B wB) >> 15.
[[nodiscard]] int MP_TMCalcLuminancePlane(int width, int height, const u16* source, u16* plane,
                            const u16* weights, const Params* params);

// ---------------------------------------------------------------------------------------------
// Local tone-mapping operators (kernel drivers).
int MP_calcPixelTMmeandiff(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                           int dstBytesPerPixel, Params* params);
int MP_calcPixelTMmeanlog(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params);
int MP_calcPixelTMmeanlin(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params);
int MP_calcPixelTMmeanexp(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params);
int MP_calcPixelTMfattal(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                         int dstBytesPerPixel, Params* params);
int MP_calcPixelTMintense(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params);
int MP_calcPixelTMgradlum(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params);
int MP_calcPixelTMconstgradlum(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                               int dstBytesPerPixel, Params* params);
int MP_calcPixelTMsigmoid(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params);
int MP_calcPixelTMlummeangrad(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                              int dstBytesPerPixel, Params* params);

// ---------------------------------------------------------------------------------------------
// Iterative tone mapping.

// One iteration: a local operator whose adaptation is a gain table over the local mean. The
// luminance plane (width x height) and the weight image (width x height x 3) are the caller's.
// Writes the destination directly (it may be the source). No progress reports. Returns
// MP_SUCCESS, MP_OUTOFMEMORY (-1) for a null plane or weight image, MP_ABORTED.
[[nodiscard]] int MP_MT_CalcIterTMStep(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                         int dstBytesPerPixel, Params* params, u16* plane, u16* weights);

int MP_calcPixelTMitercontrast(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                               int dstBytesPerPixel, Params* params);
int MP_calcPixelTMiterbrillance(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                int dstBytesPerPixel, Params* params);
// The shared driver. operatorSelect: 0 base step, 1 luminance Retinex, 2 RGB Retinex.
[[nodiscard]] int MP_MT_CalcIterativeTM(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params, int brilliance, int contrast,
                          int operatorSelect);
// Copies the engine's auto-adapt settings (iteration count, amplitude, exponent, amounts a1..a10)
// into the driver.
void MP_LoadAutoAdaptSettings();
// Mixes result with source in place by the slider-5 masking curve of params.
void MP_MT_ApplyMaskingCurve(int width, int height, const u16* source, u16* result,
                             const Params* params);
// Band workers of the iterative driver (job.context: MP_TMBlendJob).
struct MP_TMBlendJob {
    int width;
    int height;
    const u16* source;
    u16* result;       // masking: read and written; blend: the layer
    u16* destination;  // blend only
    int blendMode;
    float opacity;
    const Params* params;
    int geometrySlot;
};
void MP_MaskingCurveWorker(TaskFuncParams job);
void MP_BlendResultWorker(TaskFuncParams job);
// Fills its index range of MP_SharedFloatTable from the slider-5 curve of job.params.
void MP_SplineLUTWorkerSlider5(TaskFuncParams job);

// The optional adjustment steps and the two flavour steps of the iterative tone mapping belong
// to other filter families. Each entry has the signature of the family's buffered routine;
// a null entry makes the driver skip that step (it still advances the progress budget).
typedef int (*MP_TMStepDriver)(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                               int dstBytesPerPixel, Params* params);
typedef int (*MP_TMStepBuffered2)(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                  int dstBytesPerPixel, Params* params, u16* plane, u16* rgbBuffer);
typedef int (*MP_TMStepBuffered3)(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                                  int dstBytesPerPixel, Params* params, u16* plane, u16* rgbBuffer,
                                  u16* rgbBuffer2);
typedef int (*MP_TMStepAura)(int mode, int width, int height, u16* src, u16* dst,
                             int srcBytesPerPixel, int dstBytesPerPixel, Params* params,
                             u16* rgbBuffer, u16* rgbBuffer2);
struct MP_IterativeTMSteps {
    MP_TMStepBuffered3 softDetail;     // MP_SoftDetailInPlace (Y, V, W)
    MP_TMStepBuffered3 softContrast;   // MP_SoftContrastInPlace (Y, V, W)
    MP_TMStepBuffered3 localContrast;  // MP_LocalContrastWithBuffers (Y mask, V pre-smoothing, W de-noised)
    MP_TMStepDriver vibrance;          // MP_calcPixelSmartColorVibrance
    MP_TMStepDriver gradation;         // MP_calcPixelGradationLagrange
    MP_TMStepBuffered2 lightShadow;    // MP_LightShadowWithBuffers (Y, V pre-smoothing)
    MP_TMStepDriver balance;           // MP_calcPixelBalanceShadowLight
    MP_TMStepAura aura;                // MP_GaussAuraWithBuffers (V blurred, W temporary)
};
// The table the driver calls, filled with the families' routines (framework/mp_buffered_drivers.h
// and the kernel drivers of framework/mp_drivers.h).
extern MP_IterativeTMSteps MP_IterativeTMStepTable;

// ---------------------------------------------------------------------------------------------
// Recursive Gaussian surround (third-order recursive filter, cost independent of sigma).
struct MP_Gauss3Coefficients {
    float B;
    float b0;
    float b1;
    float b2;
    float b3;
};
void MP_Gauss3Coefs(MP_Gauss3Coefficients* coefs, float sigma);
// Smooths one line; in and out are different arrays; w1, w2 hold length + 3 floats.
void MP_Gauss3Line(const float* in, float* out, float* w1, float* w2, int length,
                   const MP_Gauss3Coefficients* coefs);
void MP_Gauss3LineStrided(const float* in, float* out, float* w1, float* w2, int length,
                          int stride, const MP_Gauss3Coefficients* coefs);
// Band worker of a surround pass (lines ystart..yend-1; job.spare1 / spare2: the band's work
// buffers, job.context: MP_Gauss3Pass).
struct MP_Gauss3Pass {
    const float* input;
    float* output;
    int length;     // samples per line
    int stride;     // distance between samples of a line
    int lineStep;   // distance between the first samples of consecutive lines
    const MP_Gauss3Coefficients* coefs;
};
void MP_Gauss3LinesWorker(TaskFuncParams job);
// Floats per work buffer of a surround band for lines of up to `length` samples.
size_t MP_Gauss3WorkBufferFloats(int length);

// ---------------------------------------------------------------------------------------------
// Multi-scale Retinex engines. dst is left unchanged when an allocation fails or on abort.
void MP_RetinexScales(float* table, int n, int size);
void MP_MT_CalcRetinex(const u16* src, u16* dst, int width, int height, int channels, float dynamic,
                       int scaleCount, int progressId, float progressOffset, float progressSpan);
void MP_MT_CalcLumRetinex(const u16* src, u16* dst, int width, int height, int channels,
                          float dynamic, int scaleCount, int progressId, float progressOffset,
                          float progressSpan, const Params* params, const u16* weightImage);
// Result of the last engine call: MP_SUCCESS, MP_OUTOFMEMORY or MP_ABORTED.
int MP_GetLastRetinexResult();

int MP_calcPixelRetinex(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                        int dstBytesPerPixel, Params* params);
int MP_calcPixelLumRetinex(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                           int dstBytesPerPixel, Params* params);
int MP_CalcRetinexBuffered(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                           int dstBytesPerPixel, Params* params, u16* intermediate);
int MP_CalcLumRetinexBuffered(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                              int dstBytesPerPixel, Params* params, u16* intermediate,
                              u16* weightImage);

// Band workers of the Retinex kernels: the strength table (entries of MP_SharedFloatTable) and
// the two mix workers (rows).
void MP_RetinexCurveTableWorker(TaskFuncParams job);
void MP_RetinexMixWorker(TaskFuncParams job);
void MP_RetinexBlendWorker(TaskFuncParams job);

// ---------------------------------------------------------------------------------------------
// Kernel names and drivers of this module, for the dispatcher's table.
typedef int (*MP_ToneMappingDriver)(int width, int height, u16* src, u16* dst,
                                    int srcBytesPerPixel, int dstBytesPerPixel, Params* params);
struct MP_ToneMappingKernel {
    const char* name;
    MP_ToneMappingDriver driver;
};
extern const MP_ToneMappingKernel MP_ToneMappingKernels[];
extern const int MP_ToneMappingKernelCount;
