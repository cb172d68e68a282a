/*
 * Keeps the engine's process-wide settings in atomics, so setters and getters work from different
 * threads without a lock. Plain settings are generated from the two lists in the header and stored
 * unchanged; the rest have hand-written accessors that clamp, normalise or derive a value on the
 * way in, so getters mostly just load. Order matters for the calculation mode: allocation sizes
 * must be stored before a mode is requested, because the setter picks its fallback from them.
 * MP_ResetSettings clears those sizes too, so they have to be stored again after a reset.
 */
#include "core/mp_settings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace {

// X(MarkerSize, 4) becomes std::atomic<int> g_MarkerSize{4}. The same lists also produce the
// accessors and the reset below, so a plain setting is added or removed in the header alone.
#define MP_DEFINE_INT_VAR(Name, Init) std::atomic<int> g_##Name{Init};
#define MP_DEFINE_FLOAT_VAR(Name, Init) std::atomic<float> g_##Name{Init};
MP_PLAIN_INT_SETTINGS(MP_DEFINE_INT_VAR)
MP_PLAIN_FLOAT_SETTINGS(MP_DEFINE_FLOAT_VAR)
#undef MP_DEFINE_INT_VAR
#undef MP_DEFINE_FLOAT_VAR

std::atomic<int> g_CalcMode{MP_CALCMODE_NONE};
// Indexed by calculation mode. For slots 2 and 3 a value of 0 means the mode cannot be chosen.
std::atomic<double> g_MaxMemAllocSize[4] = {0.0, 0.0, 0.0, 0.0};
std::atomic<int> g_ThreadCount{1};
std::atomic<int> g_ScreenWidth{0};
std::atomic<int> g_ScreenHeight{0};
std::atomic<int> g_LoopStep{1};
// Green carries the extra 0.0001 so that the start-up weights add up to 1.
std::atomic<float> g_LumR{0.3333f};
std::atomic<float> g_LumG{0.3334f};
std::atomic<float> g_LumB{0.3333f};
std::atomic<float> g_TMEdgeProtectExp{1.0f};
std::atomic<float> g_TMEdgeProtectMul{0.0f};
std::atomic<int> g_TM3dIterations{0};
std::atomic<float> g_Gamma{2.2f};
std::atomic<int> g_SPAutoAdaptEnable{0};
std::atomic<int> g_SPAutoAdaptPasses{0};
std::atomic<float> g_SPAutoAdaptStrength{0.0f};
std::atomic<float> g_SPAutoAdaptRadius{0.0f};
std::atomic<float> g_PreviewSize{1.0f};
std::atomic<float> g_PreviewScalingFactor{1.0f};
std::atomic<int> g_PreviewReduction{1};
std::atomic<int> g_GridColor{0x8F8F8F};
std::atomic<int> g_AlignMTBSize{4};
std::atomic<int> g_DeGhostLocalMethod{0};
std::atomic<int> g_CompressionLevel{1};
std::atomic<int> g_VideoFrame{0};
std::atomic<float> g_Progress{0.0f};

constexpr float kLatitudeGammaExponent = 1.7f;
constexpr float kVideoFrameRate = 30.0f;
constexpr int kProgressBarUpdateDelayTime = 250;

// Applies f to each 8-bit channel of a 0xRRGGBB colour. f must return 0..255, since a larger
// result would spill into the neighbouring channel; bits above the low 24 are dropped.
int channelScale(int rgb, int (*f)(int)) {
    int r = f((rgb >> 16) & 0xFF), g = f((rgb >> 8) & 0xFF), b = f(rgb & 0xFF);
    return (r << 16) | (g << 8) | b;
}

}  // namespace

// Relaxed order keeps each value whole but orders nothing around it: a thread that sees a new flag
// value cannot conclude that other data written before it is visible as well.
#define MP_DEFINE_INT_ACCESSORS(Name, Init)                                        \
    void MP_UI_Set##Name(int v) { g_##Name.store(v, std::memory_order_relaxed); }    \
    int MP_UI_Get##Name() { return g_##Name.load(std::memory_order_relaxed); }
#define MP_DEFINE_FLOAT_ACCESSORS(Name, Init)                                      \
    void MP_UI_Set##Name(float v) { g_##Name.store(v, std::memory_order_relaxed); }  \
    float MP_UI_Get##Name() { return g_##Name.load(std::memory_order_relaxed); }
MP_PLAIN_INT_SETTINGS(MP_DEFINE_INT_ACCESSORS)
MP_PLAIN_FLOAT_SETTINGS(MP_DEFINE_FLOAT_ACCESSORS)
#undef MP_DEFINE_INT_ACCESSORS
#undef MP_DEFINE_FLOAT_ACCESSORS

void MP_UI_SetCalcMode(int mode) {
    switch (mode) {
    case MP_CALCMODE_CPU:
        g_CalcMode = MP_CALCMODE_CPU;
        break;
    case MP_CALCMODE_OPENCL_CPU:
        // The size is looked at only now. Storing a size later does not revise a mode that has
        // already been chosen.
        g_CalcMode = g_MaxMemAllocSize[2] > 0 ? MP_CALCMODE_OPENCL_CPU : MP_CALCMODE_CPU;
        break;
    case MP_CALCMODE_OPENCL_GPU:
        // Falls back one step at a time: with slot 3 at 0 and slot 2 above 0 a GPU request ends as
        // OpenCL on the CPU, and with both at 0 as the plain CPU mode.
        if (g_MaxMemAllocSize[3] > 0)
            g_CalcMode = MP_CALCMODE_OPENCL_GPU;
        else if (g_MaxMemAllocSize[2] > 0)
            g_CalcMode = MP_CALCMODE_OPENCL_CPU;
        else
            g_CalcMode = MP_CALCMODE_CPU;
        break;
    // A value without a case keeps the current mode.
    default:
        break;
    }
}
int MP_UI_GetCalcMode() { return g_CalcMode; }

void MP_UI_SetMaxMemAllocSize(int mode, double bytes) {
    if (mode >= 0 && mode < 4) g_MaxMemAllocSize[mode] = bytes;
}
double MP_UI_GetMaxMemAllocSize(int mode) { return (mode >= 0 && mode < 4) ? g_MaxMemAllocSize[mode].load() : 0.0; }
// Twelve bytes per pixel: 1.2e9 bytes give 100 megapixels. A mode outside 0..3 gives 0.
double MP_UI_GetMaxPictureSize(int mode) { return MP_UI_GetMaxMemAllocSize(mode) / 12.0 / 1000000.0; }

int MP_UI_GetThreadCount() { return g_ThreadCount; }
int MP_UI_GetScreenWidth() { return g_ScreenWidth; }
int MP_UI_GetScreenHeight() { return g_ScreenHeight; }
int MP_UI_GetLoopStep() { return g_LoopStep; }
float MP_UI_GetLatitudeGammaExponent() { return kLatitudeGammaExponent; }
float MP_UI_GetVideoFrameRate() { return kVideoFrameRate; }
int MP_UI_GetProgressBarUpdateDelayTime() { return kProgressBarUpdateDelayTime; }

void MP_UI_GetAutoAdaptSettings(int* i, float* f1, float* f2, float* f3, float* f4, float* f5, float* f6,
                                float* f7, float* f8, float* f9, float* f10, float* f11, float* f12) {
    // Fixed values, not settings: no setter changes them. Each output pointer may be null and is
    // then skipped.
    const float values[12] = {3.0f, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    float* out[12] = {f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12};
    if (i) *i = 4;
    for (int k = 0; k < 12; ++k)
        if (out[k]) *out[k] = values[k];
}

void MP_UI_SetLuminanceWeights(float r, float g, float b) {
    float sum = r + g + b;
    // Scales the weights to a sum of 1, so 1, 1, 2 is stored as 0.25, 0.25, 0.5. A sum of zero or
    // less cannot be scaled this way, and the weights are then stored as given.
    if (sum > 0) {
        r /= sum;
        g /= sum;
        b /= sum;
    }
    g_LumR = r;
    g_LumG = g;
    g_LumB = b;
}
void MP_StoreLuminanceWeights(float r, float g, float b) {
    g_LumR = r;
    g_LumG = g;
    g_LumB = b;
}
void MP_UI_GetLuminanceWeights(float* r, float* g, float* b) {
    if (r) *r = g_LumR;
    if (g) *g = g_LumG;
    if (b) *b = g_LumB;
}
void MP_GetLuminanceWeightsPreset(int preset, float* r, float* g, float* b) {
    float w[3];
    switch (preset) {
    case 1: w[0] = w[1] = w[2] = 0.3333f; break;
    case 2: w[0] = 0.2125f; w[1] = 0.7154f; w[2] = 0.0721f; break;
    case 3: w[0] = 0.299f; w[1] = 0.587f; w[2] = 0.114f; break;
    // An unknown preset writes nothing, so the caller's variables keep what they held before the
    // call.
    default: return;
    }
    if (r) *r = w[0];
    if (g) *g = w[1];
    if (b) *b = w[2];
}

// The slider's relative value: a value that is not a number leaves the setting, others are
// clamped to 0..1 (a negative value would make the exponent not a number).
void MP_UI_SetTMEdgeProtect(float v) {
    if (std::isnan(v)) return;
    v = std::clamp(v, 0.0f, 1.0f);
    g_TMEdgeProtectMul = v;
    // Falls from 1 at v = 0 to 0.3 at v = 1, steeply at first: v = 0.5 already gives about 0.47.
    // Both values come from the same v and have to be updated together.
    g_TMEdgeProtectExp = 1.0f - powf(v, 0.4f) * 0.7f;
}
float MP_UI_GetTMEdgeProtectExp() { return g_TMEdgeProtectExp; }
float MP_UI_GetTMEdgeProtectMul() { return g_TMEdgeProtectMul; }

void MP_UI_SetTM3dIterations(int v) { g_TM3dIterations = v < 0 ? 0 : v; }
int MP_UI_GetTM3dIterations() { return g_TM3dIterations; }

// Values that are not numbers leave these settings as they are (a clamp would let NaN through).
void MP_UI_SetGamma(float v) {
    if (std::isnan(v)) return;
    // Infinities end at the limits, and the stored gamma stays above zero.
    g_Gamma = std::clamp(v, 0.01f, 9.99f);
}
float MP_UI_GetGamma() { return g_Gamma; }

void MP_UI_SetSPAutoAdapt(int enable, int passes, float strength, float radius) {
    g_SPAutoAdaptEnable = enable;
    g_SPAutoAdaptPasses = passes;
    g_SPAutoAdaptStrength = strength;
    g_SPAutoAdaptRadius = radius;
}
void MP_UI_GetSPAutoAdapt(int* enable, int* passes, float* strength, float* radius) {
    if (enable) *enable = g_SPAutoAdaptEnable;
    if (passes) *passes = g_SPAutoAdaptPasses;
    if (strength) *strength = g_SPAutoAdaptStrength;
    if (radius) *radius = g_SPAutoAdaptRadius;
}

void MP_UI_SetPreviewSize(float megapixels) {
    if (std::isnan(megapixels)) return;
    g_PreviewSize = std::clamp(megapixels, 0.1f, 1.0e6f);
}
float MP_UI_GetPreviewSize() { return g_PreviewSize; }
void MP_UI_SetPreviewScalingFactor(float v) {
    if (std::isnan(v)) return;
    g_PreviewScalingFactor = std::clamp(v, 0.0f, 1.0f);
}
float MP_UI_GetPreviewScalingFactor() { return g_PreviewScalingFactor; }
int MP_UI_GetPreviewReduction() { return g_PreviewReduction; }
void MP_SetPreviewReduction(int factor) { g_PreviewReduction = factor; }

void MP_UI_SetGridColor(int rgb) { g_GridColor = rgb; }
int MP_UI_GetGridColor(int level) {
    switch (level) {
    // With the start-up grey 0x8F (143) per channel, level 0 gives 71, level 2 gives 214, and
    // level 3 would give 429 and is cut to 255. Other levels return the colour unchanged.
    case 0: return channelScale(g_GridColor, [](int c) { return c >> 1; });
    case 2: return channelScale(g_GridColor, [](int c) { return std::min(255, c * 150 / 100); });
    case 3: return channelScale(g_GridColor, [](int c) { return std::min(255, c * 300 / 100); });
    default: return g_GridColor;
    }
}
int MP_UI_GetMixedBackgroundColor() {
    const int accent = 0xFF8528;
    int out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int a = (accent >> shift) & 0xFF, bg = (g_BackgroundColor >> shift) & 0xFF;
        // The weights add up to 100, so a channel cannot exceed 255 and needs no clamp. Background
        // 0x2E2E2E gives 0xC06A29.
        out |= ((a * 70 + bg * 30) / 100) << shift;
    }
    return out;
}
int MP_UI_GetShadedBackgroundColor(int level) {
    level = std::clamp(level, 0, 1000);
    int out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int c = (g_BackgroundColor >> shift) & 0xFF;
        // level is a percentage applied to a lifted, halved channel: 46 becomes 53 at level 100
        // and 106 at level 200, while level 0 gives black. High levels pass 255, hence the clamp
        // before the shift.
        out |= std::clamp(((c + 60) * 50 / 100) * level / 100, 0, 255) << shift;
    }
    return out;
}

int MP_UI_GetAlignMTBSize() { return g_AlignMTBSize; }
void MP_SetAlignMTBSizeValue(int v) { g_AlignMTBSize = v; }
void MP_UI_SetDeGhostLocalMethod(int v) {
    g_DeGhostLocalMethod = v;
    if (MP_UI_GetDebugOutput()) MP_DebugPrintf("DeGhostLocalMethod: %d\n", v);
}
int MP_UI_GetDeGhostLocalMethod() { return g_DeGhostLocalMethod; }

void MP_UI_SetCompressionLevel(int v) { g_CompressionLevel = std::clamp(v, 0, 5); }
int MP_UI_GetCompressionLevel() { return g_CompressionLevel; }
void MP_UI_SetVideoFrame(int v) { g_VideoFrame = v < 0 ? 0 : v; }
int MP_UI_GetVideoFrame() { return g_VideoFrame; }
// Frame 45 is at 1.5 seconds. The lower bound keeps the divisor above zero if the rate constant is
// ever changed.
float MP_GetVideoPosInSeconds() { return (float)g_VideoFrame / std::max(kVideoFrameRate, 0.001f); }

void MP_FitToMaxSize(int width, int height, int* fittedWidth, int* fittedHeight) {
    int factor = g_PreviewReduction;
    // An image with both sides below 500 keeps its size and leaves the stored factor as it was.
    if (width >= 500 || height >= 500) {
        factor = 1;
        // Halves both sides until each side and the pixel count fit, doubling the factor each
        // time: 40000 x 30000 becomes 20000 x 15000 with factor 2. Integer halving drops the odd
        // pixel.
        while (width > 32767 || height > 32767 || (double)width * (double)height > 536870911.0) {
            width /= 2;
            height /= 2;
            factor *= 2;
        }
    }
    g_PreviewReduction = factor;
    if (fittedWidth) *fittedWidth = width;
    if (fittedHeight) *fittedHeight = height;
}

void MP_SetProgress(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    float old = g_Progress.load();
    // A failed exchange reloads old, so the loop ends once v is stored or another thread has
    // stored at least as much. If 0.5 and 0.6 race, 0.6 remains whichever comes first.
    while (v > old && !g_Progress.compare_exchange_weak(old, v)) {
    }
}
float MP_GetProgress() { return std::clamp(g_Progress.load(), 0.0f, 1.0f); }
void MP_UI_ResetProgress() { g_Progress = 0.0f; }

void MP_SetFixedSettings(int threads, int screenWidth, int screenHeight) {
    // At least 1, because MP_PassesOf64Rows divides by a multiple of this count.
    g_ThreadCount = std::clamp(threads, 1, 64);
    g_ScreenWidth = screenWidth;
    g_ScreenHeight = screenHeight;
}

// The hand-written part repeats the initialisers at the top, so a changed start-up value must be
// changed in both places. Thread count and screen size are left alone; they belong to
// MP_SetFixedSettings.
void MP_ResetSettings() {
    // The debug-output switch is the user's and outlives a restart of the engine.
    const int debugOutput = g_DebugOutput;
// The list contains DebugOutput too, which is why its value is saved before and put back after.
#define MP_RESET(Name, Init) g_##Name = Init;
    MP_PLAIN_INT_SETTINGS(MP_RESET)
    MP_PLAIN_FLOAT_SETTINGS(MP_RESET)
#undef MP_RESET
    g_DebugOutput = debugOutput;
    // Written directly because MP_UI_SetCalcMode has no case for this value and would ignore it.
    g_CalcMode = MP_CALCMODE_NONE;
    for (std::atomic<double>& s : g_MaxMemAllocSize) s = 0.0;
    g_LoopStep = 1;
    g_LumR = 0.3333f;
    g_LumG = 0.3334f;
    g_LumB = 0.3333f;
    g_TMEdgeProtectExp = 1.0f;
    g_TMEdgeProtectMul = 0.0f;
    g_TM3dIterations = 0;
    g_Gamma = 2.2f;
    g_SPAutoAdaptEnable = 0;
    g_SPAutoAdaptPasses = 0;
    g_SPAutoAdaptStrength = 0.0f;
    g_SPAutoAdaptRadius = 0.0f;
    g_PreviewSize = 1.0f;
    g_PreviewScalingFactor = 1.0f;
    g_PreviewReduction = 1;
    g_GridColor = 0x8F8F8F;
    g_AlignMTBSize = 4;
    if (g_DebugOutput == 1) MP_DebugPrintf("MP_UI_SetAlignMTBSize: %d\r\n", 4);
    g_DeGhostLocalMethod = 0;
    g_CompressionLevel = 1;
    g_VideoFrame = 0;
    g_Progress = 0.0f;
}
