// Process-wide engine settings with their MP_UI_Set<Name> / MP_UI_Get<Name> accessors.
// No locks: the GUI (and the batch and series threads for the switches they own) writes,
// band workers only read. Every value is an atomic word (relaxed order for the plain ones), so
// the abort and stop flags and the rest may be read and written from any thread.
#pragma once

#include <cstdio>

#include "core/mp_types.h"

// Diagnostic output of the engine: printed only while the debug-output setting is on.
#define MP_DebugPrintf(...)                           \
    do {                                              \
        if (MP_UI_GetDebugOutput()) printf(__VA_ARGS__); \
    } while (0)

// Plain settings: (name, type, start-up value). Setter stores unchanged, getter returns.
#define MP_PLAIN_INT_SETTINGS(X)          \
    X(CalcForceMode, MP_CALCMODE_NONE)    \
    X(MaxPixelPerKernelPack, 8192)        \
    X(Supersampling, 0)                   \
    X(PreviewSizeMode, 0)                 \
    X(DisplayQuality, 0)                  \
    X(ShowLimits, 0)                      \
    X(RadiusDisplay, 0)                   \
    X(MarkerSize, 4)                      \
    X(EditMode, 0)                        \
    X(PanoramaMode, 0)                    \
    X(BackgroundColor, 0x2E2E2E)          \
    X(ShadeColor, 0x2E2E2E)               \
    X(HighlightColor, 0x5E5E5E)           \
    X(AlignFlag, 0)                       \
    X(DeGhostFlag, 1)                     \
    X(DeGhostPanorama, 0)                 \
    X(ProjectCompression, 1)              \
    X(MultithreadCompression, 1)          \
    X(UndoSave, 1)                        \
    X(SaveQuery, 1)                       \
    X(RawDevelopmentQuery, 1)             \
    X(HandOverActive, 0)                  \
    X(HistoryEnabled, 1)                  \
    X(FilmTypePrePost, 1)                 \
    X(TonemappingMultiple, 0)             \
    X(StencilActive, 1)                   \
    X(SelectivePainterActive, 0)          \
    X(ColorModuleActive, 0)               \
    X(ModuleEditing, 0)                   \
    X(ModuleWindowOpen, 0)                \
    X(ProcessState, 0)                    \
    X(BatchMode, 0)                       \
    X(AnimMode, 0)                        \
    X(StopRequest, 0)                     \
    X(BrowserMode, 0)                     \
    X(DebugOutput, 0)                     \
    X(Abort, 0)

#define MP_PLAIN_FLOAT_SETTINGS(X)        \
    X(KernelExponent, 4.0f)               \
    X(UnitKernelMultiplier, 0.5f)         \
    X(SampleRate, 0.65f)                  \
    X(SliderMarkerPos, 1.0f)              \
    X(AnimCount, 0.0f)                    \
    X(BrowserProgress, 0.0f)              \
    X(BrowserSubProgress, 0.0f)           \
    X(VideoDuration, 0.0f)

#define MP_DECLARE_INT_SETTING(Name, Init) \
    void MP_UI_Set##Name(int v);           \
    int MP_UI_Get##Name();
#define MP_DECLARE_FLOAT_SETTING(Name, Init) \
    void MP_UI_Set##Name(float v);           \
    float MP_UI_Get##Name();
MP_PLAIN_INT_SETTINGS(MP_DECLARE_INT_SETTING)
MP_PLAIN_FLOAT_SETTINGS(MP_DECLARE_FLOAT_SETTING)
#undef MP_DECLARE_INT_SETTING
#undef MP_DECLARE_FLOAT_SETTING

// Calculation mode: falls back to the best available mode (see the allocation sizes).
void MP_UI_SetCalcMode(int mode);
int MP_UI_GetCalcMode();
void MP_UI_SetMaxMemAllocSize(int mode, double bytes);
double MP_UI_GetMaxMemAllocSize(int mode);
double MP_UI_GetMaxPictureSize(int mode);  // megapixels of a 12-byte-per-pixel picture

// Fixed at MP_Init.
int MP_UI_GetThreadCount();
int MP_UI_GetScreenWidth();
int MP_UI_GetScreenHeight();
int MP_UI_GetLoopStep();
float MP_UI_GetLatitudeGammaExponent();
float MP_UI_GetVideoFrameRate();
int MP_UI_GetProgressBarUpdateDelayTime();
void MP_UI_GetAutoAdaptSettings(int* i, float* f1, float* f2, float* f3, float* f4, float* f5, float* f6,
                                float* f7, float* f8, float* f9, float* f10, float* f11, float* f12);

// Settings with a setter rule.
void MP_UI_SetLuminanceWeights(float r, float g, float b);
void MP_UI_GetLuminanceWeights(float* r, float* g, float* b);
// Stores the three weights as given, without normalising them (weights derived from an image).
void MP_StoreLuminanceWeights(float r, float g, float b);
void MP_GetLuminanceWeightsPreset(int preset, float* r, float* g, float* b);
void MP_UI_SetTMEdgeProtect(float v);
float MP_UI_GetTMEdgeProtectExp();
float MP_UI_GetTMEdgeProtectMul();
void MP_UI_SetTM3dIterations(int v);
int MP_UI_GetTM3dIterations();
void MP_UI_SetGamma(float v);
float MP_UI_GetGamma();
void MP_UI_SetSPAutoAdapt(int enable, int passes, float strength, float radius);
void MP_UI_GetSPAutoAdapt(int* enable, int* passes, float* strength, float* radius);
void MP_UI_SetPreviewSize(float megapixels);
float MP_UI_GetPreviewSize();
void MP_UI_SetPreviewScalingFactor(float v);
float MP_UI_GetPreviewScalingFactor();
int MP_UI_GetPreviewReduction();
void MP_UI_SetGridColor(int rgb);
int MP_UI_GetGridColor(int level);
int MP_UI_GetMixedBackgroundColor();
int MP_UI_GetShadedBackgroundColor(int level);
int MP_UI_GetAlignMTBSize();
void MP_SetAlignMTBSizeValue(int v);  // raw store for the alignment settings
void MP_UI_SetDeGhostLocalMethod(int v);
int MP_UI_GetDeGhostLocalMethod();
void MP_UI_SetCompressionLevel(int v);
int MP_UI_GetCompressionLevel();
void MP_UI_SetVideoFrame(int v);
int MP_UI_GetVideoFrame();
float MP_GetVideoPosInSeconds();

// Fits an image size for display; the only writer of the preview reduction factor.
void MP_FitToMaxSize(int width, int height, int* fittedWidth, int* fittedHeight);

// Engine progress value of the running operation: clamped to 0..1, only rises until reset.
void MP_SetProgress(float v);
float MP_GetProgress();
void MP_UI_ResetProgress();

// Writes the start-up value of every setting (called by MP_Init) and the values fixed there.
void MP_ResetSettings();
void MP_SetFixedSettings(int threads, int screenWidth, int screenHeight);
void MP_SetPreviewReduction(int factor);
