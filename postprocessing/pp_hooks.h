// What the post-processing run needs of the layers above and beside it, installed by them:
// the panel values (one snapshot the dock publishes on the GUI thread, so that a run on the
// batch thread never touches a widget), the stages that other modules compute (film type,
// colour tones, virtual detail, optimiser, manual-correction layers, LUT, HSL blend, focus
// peaking, protection masks, estimators) and the main-window effects of a main run. Every hook
// is optional; an absent one is neutral (the stage leaves the image as it is). The engine's own
// stages (HSL blend, focus peaking, blend by mask) and the optimiser's estimators are installed
// by default.
#pragma once

#include <QString>
#include <functional>

#include "core/mp_params.h"
#include "core/mp_types.h"

class CPostProcessing;

// The optimiser entries, in the panel's order.
enum PPOptimizerEntry { ePP_OPT_DENOISE = 0, ePP_OPT_GAMMA, ePP_OPT_CONTRAST, ePP_OPT_COLOR, ePP_OPT_SHARPEN, ePP_OPT_COUNT };

// The optimiser panel: entries on and their trends, opacity, type and protection.
struct PPOptimizerSettings {
    bool on[ePP_OPT_COUNT] = {false, false, false, false, false};
    float trend[ePP_OPT_COUNT] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float opacity = 1.0f;  // relative 0..1
    int type = 0;          // one of the twelve optimisation types
    int protectType = 0;   // mask type of the protection list, 0 none
};

// The values of the dock's fixed panels that a run reads, at their neutral settings.
struct PPPanelSnapshot {
    PPOptimizerSettings optimizer;
    float stackIntensity = 0.5f;     // "globale Intensität", relative, neutral 0.5
    float hslAmount = 0.0f;          // luminance blending amount
    int hslMode = 0;                 // luminance blending method (combo row)
    bool scaChecked = false;         // options: smart colour-space adaption
    // The options' fixed luminance weights (red, green, blue); negative while the options were
    // not published (the engine keeps the weights it has).
    float optionWeights[3] = {-1.0f, -1.0f, -1.0f};
    bool spOptimizeChecked = false;  // selective painter optimise button
    int filmTypePrePost = 1;         // 0: film type before the stack, otherwise after
    int colorToneIndex = 0;
    float colorToneOpacity = 0.0f;
    float colorToneSaturation = 0.0f;
    // Film grain panel.
    int grainQualityIndex = 0;       // passes = index + 1
    int grainColorMode = 0;          // 0 RGB, 1 HSV, 2 HSL
    int grainForm = 0;               // 0, 3, 6, 9, 12 or 15
    int grainTonalMask = 0;          // 0 everywhere, 1 highlights, 2 shadows, 3 both
    bool naturalGrainOn = false;
    int naturalGrainProtect = 0;
    float naturalGrainIso = 0.0f, naturalGrainSize = 0.0f, naturalGrainRandom = 0.5f;
    bool fractalGrainOn = false;
    int fractalGrainProtect = 0;
    float fractalGrainIso = 0.0f, fractalGrainIterations = 0.0f, fractalGrainRandom = 0.5f;
    // Focus peaking: drawn on the displayed copy only.
    bool focusPeakingActive = false;
    float focusPeakingThreshold = 0.0f;
};

// The dock publishes its panel values here (GUI thread); a run takes one copy at its start.
void PPPublishPanelSnapshot(const PPPanelSnapshot& snapshot);
PPPanelSnapshot PPCurrentPanelSnapshot();

// One engine step of the run: (kernel, width, height, source, destination, Params, progress id,
// offset, scale, upload, read back) -> engine return code. The default is the per-kernel entry
// (OpenCLManager::executeKernel); tests install a recorder.
using PPKernelRunner = std::function<int(const char* kernel, int width, int height, const u16* src, u16* dst,
                                         Params* params, int progressId, float offset, float scale, bool upload,
                                         bool readBack)>;
// A stage working in place on the working buffer.
using PPImageStage = std::function<void(CPostProcessing* pp, int fullWidth, int fullHeight, bool secondary,
                                        u16* image, int width, int height)>;

struct PPHooks {
    // The dock's catalogue; absent while there is no dock (every kernel is then accepted).
    std::function<bool(const QString& kernel)> knowsKernel;
    PPKernelRunner runKernel;
    // Stages of other modules, each neutral while absent.
    // Estimators of the optimiser (by default the engine's MP_Estimate* services); an entry whose
    // estimator is absent is left out.
    std::function<float(int width, int height, const u16* image, int step)> estimateDeNoise;
    std::function<float(int width, int height, const u16* image)> estimateGamma;
    std::function<float(int width, int height, const u16* image, float megapixels)> estimateContrast;
    std::function<float(int width, int height, const u16* image)> estimateColor;
    std::function<float(int width, int height, int step, const u16* image)> estimateSharpen;
    // A fresh estimate for the optimiser panel (not called in batch mode).
    std::function<void(int entry, float estimate)> optimizerEstimate;
    PPImageStage filmType;          // processFilmType
    std::function<void(CPostProcessing*, int fullWidth, int fullHeight, bool secondary, u16* image, int width,
                       int height, int tone, float opacity, float saturation)>
        colorTones;                 // processColorTones
    PPImageStage virtualDetail;     // processVirtualDetail (nothing in a secondary run)
    PPImageStage selectivePainter;  // the selective painter's layer
    PPImageStage stencil;           // the stencil painter
    PPImageStage colorModule;       // the colour module's layer
    PPImageStage lut;               // the LUT area's LUT
    // HSL blend of the source colours back into the result (default MP_MT_CalcHSLBlend).
    std::function<void(int width, int height, float amount, const u16* source, u16* image, int mode)> hslBlend;
    // Focus peaking on the displayed copy of the main result (default MP_MT_CalcFocusPeaking in
    // blue).
    std::function<void(u16* image, int width, int height, int threshold)> focusPeaking;
    // Protection mask of the given type into the engine's mask cache (CalcProtectMask); true when
    // a mask was built (false for no protection and for a mask that could not be built: the
    // caller then blends nothing).
    std::function<bool(void* source, u16* image, int width, int height, int fullWidth, int fullHeight,
                       int maskType)> calcProtectMask;
    // Luminance weights from the picture (smart colour-space adaption; default: the engine's
    // MP_MT_CreateLuminanceRGBFromMaster). Without it the options' fixed weights of the snapshot
    // are set.
    std::function<void(const u16* image, int width, int height)> luminanceFromImage;
    // Keeps the change of `image` against `reference` where the grey mask is high
    // (default: the mask operations' MP_MT_BlendImagesByMask).
    std::function<void(int width, int height, const u16* reference, u16* image, const u16* mask)> blendByMask;
    // Depth map of the source series: buffer, width, height; false without one.
    std::function<bool(void* source, void** buffer, int* width, int* height)> depthMap;
    // Main-window effects at the start of a main run (fit once, save action, counter, title).
    std::function<void()> mainRunStarted;
    // Progress (main run only) and the statistics counter.
    std::function<void(int stepId, const QString& text, float progress)> progressMessage;
    std::function<void(const char* key, int value)> countStatistic;
    // Timing and failure lines of the run (default: standard output).
    std::function<void(const QString& line)> log;
};

// The installed hooks; higher layers fill what they provide.
PPHooks& PPGetHooks();
// Back to the defaults (every stage absent, the per-kernel entry as the kernel runner).
void PPResetHooks();
