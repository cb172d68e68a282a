// The film-type, colour-tones, Virtual Detail and LUT steps of the post-processing run. Which
// kernels run, in which order and with which slider values is fixed here; what the kernels
// compute belongs to the kernels.
#include "postprocessing/pp_finish_steps.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "mp_engine.h"
#include "postprocessing/panels/pp_colortones_panel.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"

// One shared set of callbacks, created at the first call and returned by reference so that others
// can fill it in. Any callback may be unset, so the steps below test each one before they call it.
PPFinishPanelReader& PPFinishPanels() {
    static PPFinishPanelReader reader;
    return reader;
}

namespace {

// A setting closer than this to its neutral value counts as neutral, and its kernel is not run.
constexpr float kFinishEpsilon = 0.001f;
constexpr float kFinishCurveX[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
constexpr float kFinishFlat[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// Field indices of a film-type row.
enum {
    // The palette takes the eight fields 8 to 15, which is why eInfrared is set to 16; the row
    // ends with eWhitepoint at 24.
    eGradation = 0, eBrightness, eContrast, eDenoiseSharp, eSaturation, eTemperature, eGrainStrength, eGrainSize,
    ePalette, eInfrared = 16, eColorizeI, eColorizeR, eColorizeG, eColorizeB, eAura, eVignette, eBlackpoint,
    eWhitepoint
};

// The header of a step's record: loop step, luminance weights, kernel exponent and the preview
// scaling; everything else 0 (the kernel entry fills size and offsets).
void finishHeader(Params& p, int fullWidth, int fullHeight, int width, int height) {
    // Has to come first, because it would wipe the header fields set below.
    MP_ClearParams(&p);
    p.loopstep = MP_UI_GetLoopStep();
    MP_UI_GetLuminanceWeights(&p.lumr, &p.lumg, &p.lumb);
    p.kernel_exponent = MP_UI_GetKernelExponent();
    p.previewscalingfactor = MP_CalcAspectRatio(fullWidth, fullHeight, width, height);
}

// Clears the parameter rows but leaves the header, so one header serves all passes of a step.
// Without it, rows of the previous kernel would reach the next one, which may lay them out
// differently.
void finishClearSliders(Params& p) { std::memset(p.p, 0, sizeof(p.p)); }

void finishCurve(float* row, const float y[6]) {
    // Stores x and y alternately: cells 0 and 1 hold the first point, cells 10 and 11 the last.
    for (int i = 0; i < 6; ++i) row[2 * i] = kFinishCurveX[i], row[2 * i + 1] = y[i];
}
// Cells 0 and 1 are left alone; the catalogue puts its default colours into the same cells 2 to 4.
void finishColour(float* row, float r, float g, float b) { row[2] = r, row[3] = g, row[4] = b; }
// The layer slider: blend mode "Normal" at 100 % opacity.
void finishLayer(float* row) { row[0] = 0.0f, row[1] = 100.0f; }

// One kernel on the working buffer in place; its result is not looked at.
void runFinishKernel(const char* kernel, u16* image, int width, int height, Params& p) {
    const PPKernelRunner& run = PPGetHooks().runKernel;
    // The image is both input and output, so successive passes build on each other. Without an
    // installed runner the pass is left out and the image stays as it is.
    if (run) run(kernel, width, height, image, image, &p, -1, 0.0f, 0.0f, true, true);
}

// The protection mask of `maskType` into the engine's mask cache; true when one was built.
bool finishProtectMask(CPostProcessing* pp, u16* image, int width, int height, int fullWidth, int fullHeight,
                      int maskType) {
    const PPHooks& hooks = PPGetHooks();
    // Callers may ignore a false result, because finishBlendBack looks at the mask cache itself.
    if (!pp->sourceImage() || !hooks.calcProtectMask) return false;
    return hooks.calcProtectMask(pp->m_pSource, image, width, height, fullWidth, fullHeight, maskType);
}

// Where the mask is 0 the pixel keeps its look from before the step.
void finishBlendBack(u16* image, int width, int height) {
    const PPHooks& hooks = PPGetHooks();
    // The sizes must agree because the cached picture, the mask and the image are combined under
    // one width and height. Only presence and size are tested, so a mask left by another step
    // would be accepted too.
    if (MP_GetMaskCacheRGB48() && MP_GetMaskCacheGrey16A() && MP_GetMaskCacheWidth() == width &&
        MP_GetMaskCacheHeight() == height && hooks.blendByMask)
        hooks.blendByMask(width, height, MP_GetMaskCacheRGB48(), image, MP_GetMaskCacheGrey16A());
}

// Gives 0 for 0, so a palette entry at its neutral value stays exactly there.
float finishSign(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

}  // namespace

void CPostProcessing::readFilmTypeSettings() {
    const PPFinishPanelReader& panels = PPFinishPanels();
    // Read into locals first: when the panel gives no settings, the members keep their previous
    // values. processFilmType works from these members, so this has to run before it.
    int type = 0;
    float intensity = 0.0f, graining = 0.0f;
    if (!panels.filmTypeSettings || !panels.filmTypeSettings(&type, &intensity, &graining)) return;
    m_iFilmType = type;
    m_fFilmTypeIntensity = intensity;
    m_fFilmTypeGrain = graining;
}

void CPostProcessing::processFilmType(int fullWidth, int fullHeight, u16* image, int width, int height) {
    // Types below 1 mean that no film is applied.
    if (m_iFilmType < 1 || !image || width < 1 || height < 1) return;
    PPFilmTypeRecord row;
    const PPFinishPanelReader& panels = PPFinishPanels();
    if (!panels.filmTypeRow || !panels.filmTypeRow(m_iFilmType, &row)) return;
    const float* f = row.value;
    const float s = m_fFilmTypeIntensity;
    // Blends a film value towards its neutral one. With s = 0.5, a brightness of 0.8 becomes 0.5 *
    // 0.8 + 0.5 * 0.5 = 0.65. At s = 0 all mixed values are neutral and their passes drop out.
    const auto mix = [s](float v, float neutral) { return s * v + (1.0f - s) * neutral; };
    const float G = mix(f[eGradation], 0.0f), B = mix(f[eBrightness], 0.5f), C = mix(f[eContrast], 0.5f);
    const float D = mix(f[eDenoiseSharp], 0.0f), S = mix(f[eSaturation], 0.5f), T = mix(f[eTemperature], 0.36f);
    const float IR = mix(f[eInfrared], 0.0f), CI = mix(f[eColorizeI], 0.0f), A = mix(f[eAura], 0.0f);
    const float V = mix(f[eVignette], 0.0f);
    float palette[8];
    bool paletteActive = false;
    for (int i = 0; i < 8; ++i) {
        const float q = mix(f[ePalette + i], 0.5f) - 0.5f;
        // Strengthens small deviations: q = 0.0625 becomes 0.125, so the entry is 0.625. The sign
        // is handled apart because pow of a negative base with a fractional exponent is not a
        // number.
        palette[i] = 0.5f + finishSign(q) * std::pow(std::fabs(q), 0.75f);
        if (std::fabs(palette[i] - 0.5f) >= kFinishEpsilon) paletteActive = true;
    }
    // These three are taken from the row as they are, so the intensity does not weaken them; the
    // black and white point pass can run even at intensity 0.
    const float grainSize = f[eGrainSize], blackpoint = f[eBlackpoint], whitepoint = f[eWhitepoint];
    // The grain amount is the panel's own setting and is likewise independent of the intensity.
    const float g = m_fFilmTypeGrain;

    Params p;
    finishHeader(p, fullWidth, fullHeight, width, height);
    // Captures p by reference, so each call sends the rows as they stand at that moment. The
    // passes run in the order written here, each on the result of the one before.
    const auto run = [&](const char* kernel) { runFinishKernel(kernel, image, width, height, p); };
    if (IR > 0.005f) {
        finishClearSliders(p);
        // Spreads the six values around 0.5. IR = 1 gives 0, 0.4, 1, 0.1, 0, 0; IR = 0.5 gives
        // 0.25, 0.45, 0.75, 0.3, 0.25, 0.25; towards 0 they all approach 0.5.
        const float h = (1.0f - IR) * 0.5f;
        p.p[0][0] = h, p.p[1][0] = h + 0.4f * IR, p.p[2][0] = h + IR, p.p[3][0] = h + 0.1f * IR;
        p.p[4][0] = h, p.p[5][0] = h;
        finishLayer(p.p[6]);
        run("MP_calcPixelHueExpose");
    }
    // One entry off neutral is enough, and then all eight are sent.
    if (paletteActive) {
        finishClearSliders(p);
        for (int i = 0; i < 8; ++i) p.p[i][0] = palette[i];
        finishLayer(p.p[8]);
        run("MP_calcPixelColorPalette");
    }
    if (std::fabs(CI) >= kFinishEpsilon) {
        finishClearSliders(p);
        // Only the strength follows the film intensity; the colour comes straight from the row.
        p.p[0][0] = CI;
        finishColour(p.p[1], f[eColorizeR], f[eColorizeG], f[eColorizeB]);
        finishLayer(p.p[2]);
        run("MP_calcPixelColorMix");
    }
    if (std::fabs(V) >= kFinishEpsilon) {
        finishClearSliders(p);
        // Maps V from -1..1 to 0..1, so that V = 0 would be 0.5.
        p.p[0][0] = 0.5f * V + 0.5f, p.p[1][0] = 0.1f, p.p[2][0] = 1.0f;
        p.p[3][0] = 0.5f, p.p[3][1] = 0.5f;
        finishColour(p.p[4], 1.0f, 1.0f, 1.0f);
        finishLayer(p.p[5]);
        run("MP_calcPixelVignette");
    }
    if (std::fabs(G) >= kFinishEpsilon) {
        finishClearSliders(p);
        // The end points stay fixed while the inner ones move apart. G = 0.1 gives 0, 0.1, 0.35,
        // 0.65, 0.9, 1, which is steeper in the middle; a negative G flattens it.
        const float y[6] = {0.0f, 0.2f - G, 0.4f - G / 2.0f, 0.6f + G / 2.0f, 0.8f + G, 1.0f};
        finishCurve(p.p[0], y);
        finishLayer(p.p[1]);
        run("MP_calcPixelGradationLagrange");
    }
    // One kernel handles both values, so either being off neutral starts it and the other goes
    // along unchanged.
    if (std::fabs(B - 0.5f) >= kFinishEpsilon || std::fabs(C - 0.5f) >= kFinishEpsilon) {
        finishClearSliders(p);
        p.p[0][0] = B, p.p[1][0] = C, p.p[2][0] = 0.5f;
        finishCurve(p.p[3], kFinishFlat);
        finishLayer(p.p[4]);
        run("MP_calcPixelBasicTools");
    }
    // Shared row layout of the next four kernels: the value in row 0, a curve of constant 1 in row
    // 1, the layer in row 2.
    const auto valueWithFlatCurve = [&](const char* kernel, float value) {
        finishClearSliders(p);
        p.p[0][0] = value;
        finishCurve(p.p[1], kFinishFlat);
        finishLayer(p.p[2]);
        run(kernel);
    };
    // The sign of D picks the kernel, so at most one of the two runs: -0.3 denoises with 0.3, +0.3
    // sharpens with 0.3.
    if (std::fabs(D) >= kFinishEpsilon && D < 0.0f) valueWithFlatCurve("MP_calcPixelDeNoiseAverage", -D);
    if (std::fabs(D) >= kFinishEpsilon && D > 0.0f) valueWithFlatCurve("MP_calcPixelSharpen", D);
    if (std::fabs(S - 0.5f) >= kFinishEpsilon) valueWithFlatCurve("MP_calcPixelColorIntensity", S);
    if (std::fabs(T - 0.36f) >= kFinishEpsilon) valueWithFlatCurve("MP_calcPixelColorTemperature", T);
    if (std::fabs(g) >= kFinishEpsilon) {
        finishClearSliders(p);
        static const float kGrainCurve[6] = {1.0f, 0.8f, 0.65f, 0.52f, 0.41f, 0.31f};
        p.p[0][0] = g, p.p[1][0] = grainSize;
        finishCurve(p.p[2], kGrainCurve);
        finishLayer(p.p[3]);
        run("MP_calcPixelAddGrain");
    }
    if (std::fabs(A) >= kFinishEpsilon) {
        finishClearSliders(p);
        // The third value is a quarter of the second: A = 0.8 gives 0.2.
        p.p[0][0] = 0.2f, p.p[1][0] = A, p.p[2][0] = 0.25f * A;
        finishLayer(p.p[3]);
        run("MP_calcPixelGaussAura");
    }
    // Neutral is 0 for the black point and 1 for the white point. This pass is the last, so it
    // works on the finished film look.
    if (std::fabs(blackpoint) >= kFinishEpsilon || std::fabs(whitepoint - 1.0f) >= kFinishEpsilon) {
        finishClearSliders(p);
        p.p[0][0] = blackpoint, p.p[1][0] = whitepoint;
        finishLayer(p.p[2]);
        run("MP_calcPixelmanualbwpoint");
    }
}

void CPostProcessing::processColorTones(int fullWidth, int fullHeight, u16* image, int width, int height, int type,
                                        float intensity, float exponent) {
    // The type picks a row of kRuns by type - 1, so the range check also protects that access.
    if (type < 1 || type > 8 || !image || width < 1 || height < 1) return;
    const PPFinishPanelReader& panels = PPFinishPanels();
    const int maskType = panels.colorTonesProtectType ? panels.colorTonesProtectType() : 0;
    // Must run before the first kernel changes the image, since the blend at the end brings back
    // the look from before the step.
    finishProtectMask(this, image, width, height, fullWidth, fullHeight, maskType);

    Params p;
    finishHeader(p, fullWidth, fullHeight, width, height);
    float c1[3], c2[3], t1[3], t2[3];
    PPFilmTypeToneColors(panels.colorTonesHue ? panels.colorTonesHue() : 0.0f, &c1[0], &c1[1], &c1[2], &c2[0],
                         &c2[1], &c2[2]);
    PPCalcToneColor(c1[0], c1[1], c1[2], exponent, &t1[0], &t1[1], &t1[2]);
    PPCalcToneColor(c2[0], c2[1], c2[2], exponent, &t2[0], &t2[1], &t2[2]);

    // Per type: the first run's y factors and colour (1 or 2), then the second run's (none: 0).
    struct Run {
        float y[6];
        int colour;
    };
    // Types 1 to 4 make one run with colour 1: flat, falling, rising, and high in the middle.
    // Types 5 to 8 make two, first with colour 2 and then with colour 1 on top of that result.
    static const Run kRuns[8][2] = {
        {{{1, 1, 1, 1, 1, 1}, 1}, {{}, 0}},
        {{{1, 0.9f, 0.7f, 0.3f, 0.1f, 0}, 1}, {{}, 0}},
        {{{0, 0.1f, 0.3f, 0.7f, 0.9f, 1}, 1}, {{}, 0}},
        {{{0, 0.5f, 0.9f, 0.9f, 0.5f, 0}, 1}, {{}, 0}},
        {{{1, 0.9f, 0.7f, 0.3f, 0.1f, 0}, 2}, {{0, 0.35f, 0.6f, 0.75f, 0.9f, 1}, 1}},
        {{{1, 0.6f, 0.2f, 0.05f, 0.02f, 0}, 2}, {{0, 0.05f, 0.1f, 0.3f, 0.8f, 1}, 1}},
        {{{1, 0.9f, 0.65f, 0.36f, 0.09f, 0}, 2}, {{0, 0.09f, 0.36f, 0.65f, 0.9f, 1}, 1}},
        {{{1, 0.8f, 0.1f, 0.1f, 0.8f, 1}, 2}, {{0, 0.14f, 0.85f, 0.85f, 0.14f, 0}, 1}},
    };
    // Once is enough here, because each run writes rows 0 to 2 anew and zeroes row 3.
    finishClearSliders(p);
    for (const Run& r : kRuns[type - 1]) {
        if (r.colour == 0) break;
        float y[6];
        // Scales the whole curve: type 2 at intensity 0.5 uses 0.5, 0.45, 0.35, 0.15, 0.05, 0.
        for (int i = 0; i < 6; ++i) y[i] = r.y[i] * intensity;
        finishCurve(p.p[0], y);
        const float* c = r.colour == 1 ? t1 : t2;
        finishColour(p.p[1], c[0], c[1], c[2]);
        finishLayer(p.p[2]);
        std::memset(p.p[3], 0, sizeof(p.p[3]));
        runFinishKernel("MP_calcPixelSepia", image, width, height, p);
    }
    if (maskType > 0) finishBlendBack(image, width, height);
    // Runs whether or not a mask was built, so that no mask of this step is left for a later one
    // to blend with.
    MP_FreeMaskCache(0);
}

void CPostProcessing::processVirtualDetail(int fullWidth, int fullHeight, bool tilePass, u16* image, int width,
                                           int height) {
    // A tile pass returns before the first progress report, so it neither touches the image nor
    // the progress display.
    if (tilePass || !image || width < 1 || height < 1) return;
    SetStepProgress(kPPVirtualDetailProgressStep, 0.0f);
    const PPFinishPanelReader& panels = PPFinishPanels();
    const int maskType = panels.virtualDetailProtectType ? panels.virtualDetailProtectType() : 0;
    finishProtectMask(this, image, width, height, fullWidth, fullHeight, maskType);

    Params p;
    finishHeader(p, fullWidth, fullHeight, width, height);
    finishClearSliders(p);
    // Keeps the low eight bits, one per category, to match the loop over c and the count n.
    const int categories = (panels.virtualDetailCategories ? panels.virtualDetailCategories() : 0) & 0xff;
    float values[8] = {};
    if (panels.virtualDetailValues) panels.virtualDetailValues(values);
    const int n = std::popcount((unsigned)categories);
    int done = 0;
    for (int c = 0; c < 8; ++c) {
        if (!(categories & (1 << c))) continue;
        // Each category differs from the others only in this value: c = 0 gives 0, c = 3 gives 21
        // / 55, about 0.38, and c = 7 about 0.89. The eight panel values in rows 1 to 8 are the
        // same for all.
        p.p[0][0] = (float)c * 7.0f / 55.0f;
        for (int i = 0; i < 8; ++i) p.p[1 + i][0] = values[i];
        finishLayer(p.p[9]);
        std::memset(p.p[10], 0, sizeof(p.p[10]));
        runFinishKernel("MP_calcPixelAddMicroStructure", image, width, height, p);
        ++done;
        // Progress counts the selected categories, not the loop index: with bits 0 and 2 set, n is
        // 2 and the reports are 0.5 and 1.
        SetStepProgress(kPPVirtualDetailProgressStep, (float)done / (float)std::max(1, n));
    }
    if (maskType >= 1) finishBlendBack(image, width, height);
    MP_FreeMaskCache(0);
    // Also completes the progress when no category is selected and the loop reported nothing.
    SetStepProgress(kPPVirtualDetailProgressStep, 1.0f);
}

void CPostProcessing::processLUT(int width, int height, u16* image) {
    const PPFinishPanelReader& panels = PPFinishPanels();
    // The whole stage belongs to the callback, which works directly on the image; when it is unset
    // the image passes through unchanged.
    if (panels.lutStage && image && width > 0 && height > 0) panels.lutStage(image, width, height);
}
