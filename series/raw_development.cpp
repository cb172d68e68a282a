// The RAW development chain: a fixed list of filter-kernel runs, each only when its values differ
// from neutral, over one RGB48 buffer; the development of a whole series; and the geometry of the
// selective painter's masks that must stay in register with the developed image.
#include "raw_development.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "app/progress.h"
#include "core/mp_bands.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_progress.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "exposure_series.h"
#include "filters/masks/mp_masks.h"
#include "series_engine.h"
#include "series_options.h"

// --- Value block ----------------------------------------------------------------------------

int SRawDevelopmentBlock::WordOfValue(int value) {
    // Out-of-range indices give -1, which the accessors treat as "no word". The tests below depend
    // on their order: each one assumes that the ranges tested before it are already gone.
    if (value < 0 || value > 100) return -1;
    // The mapping keeps the words in a different order from the enum. Values 93 to 100 land on
    // words 67 to 74, 67 to 79 on 75 to 87, 84 and 85 on 96 and 97, and 89 to 92 on 98 to 101. No
    // two values share a word, and words 88 and 102 stay free for the two flags.
    if (value <= 66) return value;                     // white balance .. palette
    if (value >= 93) return 67 + (value - 93);         // colour filters
    if (value <= 79) return 75 + (value - 67);         // distortion
    if (value <= 83) return 89 + (value - 80);         // fog .. pol filter (word 88 is the autofit flag)
    if (value >= 86 && value <= 88) return 93 + (value - 86);  // sepia, grain, fractal grain
    // Only 84 and 85 get here, because 86 to 88 returned on the line before. So 86 becomes word 93
    // while the smaller 84 becomes word 96.
    if (value <= 85) return 96 + (value - 84);         // gauss blur, aura
    return 98 + (value - 89);                          // graduated filters
}

// Flags sit among the value words, in the two gaps that WordOfValue leaves. Any other flag gives
// -1, so it reads as false and cannot be set.
int SRawDevelopmentBlock::WordOfFlag(int flag) {
    if (flag == eDISTORTION_AUTOFIT) return 88;
    if (flag == ePANORAMA_MODE) return 102;
    return -1;
}

// The word holds the bit pattern of the float, so it is copied rather than converted. An index
// without a word reads as 0, which is not the neutral position of most values.
float SRawDevelopmentBlock::Value(EValueFloat v) const {
    const int w = WordOfValue(v);
    if (w < 0) return 0.0f;
    float f;
    std::memcpy(&f, &words[w], sizeof f);
    return f;
}

// Stores the bits that Value reads back. An index without a word is ignored, and the range of the
// value is not checked here.
void SRawDevelopmentBlock::SetValue(EValueFloat v, float value) {
    const int w = WordOfValue(v);
    if (w >= 0) std::memcpy(&words[w], &value, sizeof value);
}

bool SRawDevelopmentBlock::Flag(EValueBool b) const {
    const int w = WordOfFlag(b);
    return w >= 0 && words[w] != 0;
}

void SRawDevelopmentBlock::SetFlag(EValueBool b, bool on) {
    const int w = WordOfFlag(b);
    if (w >= 0) words[w] = on ? 1u : 0u;
}

namespace {

// A value differs from another by `step` or more. The values are floats near 0..1: 0.401f - 0.4f
// is 0.00099998, so a difference that is `step` in the user's decimal numbers must count as well.
bool RawDiffersBy(float a, float b, float step) { return std::fabs(a - b) >= step * 0.999f; }

// Neutral position of a value the chain reads.
float RawNeutralOf(int v) {
    // Neutral and RawActive both use this table, so a block made by Neutral counts as inactive for
    // each value tested through RawActive. A new value that rests anywhere but at 0.5 needs its
    // own case, or its step would run while the control is at rest.
    switch (v) {
    case eDENOISE_NOISE: case eDENOISE_COLOR: case eDENOISE_COLORCLOUDS: case eDENOISE_BANDING:
    case eDENOISE_SMOOTH: case eDENOISE_HOTPIXEL: case eDENOISE_SHARPEN: case eEXPOSE_BRILLIANCE:
    case eEXPOSE_BALANCE_SHADOWS: case eEXPOSE_BALANCE_LIGHTS: case eEXPOSE_BLACKPOINT: case eCOLOR_ABERRATION:
    case eCOLOR_PASTELL: case eCOLOR_BLEACHBYPASS: case eCOLOR_GAMMA_RED: case eCOLOR_GAMMA_GREEN:
    case eCOLOR_GAMMA_BLUE: case eFX_FOG: case eFX_HIGHLIGHTS: case eFX_VEILINGGLARE: case eFX_POLFILTER:
    case eFX_GAUSS_BLUR: case eFX_AURA: case eFX_SEPIA: case eFX_GRAIN: case eFX_FRACTALGRAIN:
        return 0.0f;
    case eEXPOSE_WHITEPOINT: return 1.0f;
    case eDETAIL_CLARITY: case eDETAIL_MICRODETAIL: return 0.25f;
    case eWHITEBALANCE_TEMPERATURE: return 0.34814814f;
    default:
        if (v >= eCOLORFILTER_RED && v <= eCOLORFILTER_PURPLE) return 0.0f;
        return 0.5f;
    }
}

}  // namespace

// Fills the float values only. The flags and the protection fields keep what default construction
// gives them.
SRawDevelopmentBlock SRawDevelopmentBlock::Neutral() {
    SRawDevelopmentBlock b;
    for (int v = 0; v < eVALUEFLOAT_COUNT; ++v) b.SetValue(EValueFloat(v), RawNeutralOf(v));
    return b;
}

// Decides whether the geometry step runs, whether the painter masks are warped and how much of the
// progress bar they get. Lens and rotation use a step ten times finer than the rest: a rotation of
// 0.5002 needs the warp, a zoom of 0.5002 does not. The autofit flag alone does not trigger it.
bool RawNeedsGeometry(const SRawDevelopmentBlock& d) {
    auto off = [&](EValueFloat v, float eps) { return RawDiffersBy(d.Value(v), 0.5f, eps); };
    if (off(eDISTORTION_LENS, 0.0001f) || off(eDISTORTION_ROTATE, 0.0001f)) return true;
    for (EValueFloat v : {eDISTORTION_VERTICAL, eDISTORTION_HORIZONTAL, eDISTORTION_ZOOM, eDISTORTION_ASPECT,
                          eDISTORTION_SCROLLH, eDISTORTION_SCROLLV, eDISTORTION_TRAPEZH, eDISTORTION_TRAPEZV,
                          eDISTORTION_STRETCHH, eDISTORTION_STRETCHV})
        if (off(v, 0.001f)) return true;
    return false;
}

// Shrinks in steps of 0.1 percent until one side reaches its limit, then goes back one step, so
// the result is the last size with both sides still above 160 and 120. 6000 x 4000 stops when the
// height passes 120 and gives 180 x 120 after truncation. A size with either side already within
// its limit, such as 200 x 100, comes back unchanged.
void FitThumbnailSize(int iWidth, int iHeight, int* pOutWidth, int* pOutHeight) {
    float w = float(iWidth), h = float(iHeight);
    if (w > 160.0f) {
        int steps = 0;
        // The step limit is only a backstop: even the largest int height needs fewer than 17000
        // steps to come down to 120.
        while (h > 120.0f && steps < 1000000) {
            w *= 0.999f;
            h *= 0.999f;
            ++steps;
            if (!(w > 160.0f)) break;
        }
        // Undoes the step that crossed a limit. Without it the truncation below would return 119
        // instead of 120 for the limiting side.
        if (steps > 0) {
            w /= 0.999f;
            h /= 0.999f;
        }
    }
    if (pOutWidth) *pOutWidth = int(w);
    if (pOutHeight) *pOutHeight = int(h);
}

SRawDevelopmentHooks& RawDevelopmentHooks() {
    // Created on the first call and shared by all callers, so a hook installed through the
    // returned reference takes effect for the following calls.
    static SRawDevelopmentHooks hooks;
    return hooks;
}

namespace {

void RawLog(const char* line) {
    // An installed hook replaces the console output completely. Callers supply the line end
    // themselves.
    if (const auto& log = RawDevelopmentHooks().log) {
        log(line);
        return;
    }
    std::fputs(line, stdout);
    std::fflush(stdout);
}

// --- Fixed parameter contents -------------------------------------------------------------

void RawSetCurve(Params* p, int row, const float y[6]) {
    // Writes six x/y pairs into columns 0 to 11 of the row, with x at 0, 0.2, 0.4 and so on up to
    // 1.
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = 0.2f * float(i);
        p->p[row][2 * i + 1] = y[i];
    }
}
void RawFlat(Params* p, int row) {
    static const float y[6] = {1, 1, 1, 1, 1, 1};
    RawSetCurve(p, row, y);
}
void RawBell(Params* p, int row) {
    // Zero at both ends and full in the middle, so the two extremes of the curve's input get no
    // weight.
    static const float y[6] = {0, 0.8f, 1, 1, 0.8f, 0};
    RawSetCurve(p, row, y);
}
void RawNormal(Params* p, int row) {
    // Column 1 is the amount. Steps that fade in with their control write 0 to 100 there
    // themselves and call RawNoRegions instead of RawNZ, which would put the amount back to 100.
    p->p[row][0] = 0.0f;
    p->p[row][1] = 100.0f;
}
void RawNoRegions(Params* p, int row) { std::memset(p->p[row], 0, sizeof(p->p[row])); }
// Blend and region rows after the step's own rows.
void RawNZ(Params* p, int blendRow) {
    // Takes two consecutive rows, so blendRow has to be the first row after the step's own ones.
    RawNormal(p, blendRow);
    RawNoRegions(p, blendRow + 1);
}

void RawFillHeader(Params* p, int fullWidth, int fullHeight, int width, int height) {
    // Clearing wipes the whole structure and must come first. The chain calls this once and then
    // reuses the same Params, so a step finds the contents of earlier steps in cells it does not
    // write itself.
    MP_ClearParams(p);
    p->previewscalingfactor = MP_CalcAspectRatio(fullWidth, fullHeight, width, height);
    MP_UI_GetLuminanceWeights(&p->lumr, &p->lumg, &p->lumb);
    p->kernel_exponent = MP_UI_GetKernelExponent();
    p->loopstep = MP_UI_GetLoopStep();
}

// Used both by the chain and by ApplyRAWGeometry, so that image and painter masks are warped with
// the same numbers. A change to the warp belongs here and not in one of the callers.
void RawFillGeometry(Params* p, const SRawDevelopmentBlock& d) {
    p->p[0][0] = d.Value(eDISTORTION_LENS);
    p->p[1][0] = d.Value(eDISTORTION_VERTICAL);
    p->p[2][0] = d.Value(eDISTORTION_HORIZONTAL);
    p->p[3][0] = d.Value(eDISTORTION_ROTATE);
    // Zoom is passed as a signed offset, so its neutral 0.5 becomes 0, unlike the neighbouring
    // values, which keep 0.5 as their rest position.
    p->p[4][0] = d.Value(eDISTORTION_ZOOM) - 0.5f;
    p->p[5][0] = d.Value(eDISTORTION_ASPECT);
    p->p[6][0] = d.Value(eDISTORTION_SCROLLH);
    p->p[6][1] = d.Value(eDISTORTION_SCROLLV);
    p->p[7][0] = 0.5f;
    p->p[7][1] = 0.5f;
    p->p[8][0] = d.Flag(eDISTORTION_AUTOFIT) ? 1.0f : 0.0f;
    // The four values of this row are mirrored around 0.5: 0.6 becomes 0.4 and neutral stays
    // neutral. The stretch pair is stored vertical first, the trapeze pair horizontal first.
    p->p[9][0] = 1.0f - d.Value(eDISTORTION_TRAPEZH);
    p->p[9][1] = 1.0f - d.Value(eDISTORTION_TRAPEZV);
    p->p[9][2] = 1.0f - d.Value(eDISTORTION_STRETCHV);
    p->p[9][3] = 1.0f - d.Value(eDISTORTION_STRETCHH);
}

// Clarity / micro-detail strength and band curve.
float RawDetailStrength(float c) { return c > 0.25f ? 2.0f * (c - 0.25f) : c; }
void RawBandCurve(Params* p, int row, float S, float M, float L) {
    // Turns three band levels into six curve nodes, where the middle nodes mix in a quarter of the
    // neighbouring band. S = 1 with M = L = 0 gives 1, 1, 0.25, 0, 0, 0; all three at 0.5 give 0.5
    // at the ends and 0.625 between.
    const float y[6] = {MP_ClampF(S, 0, 1),          MP_ClampF(S + M / 4.0f, 0, 1), MP_ClampF(S / 4.0f + M, 0, 1),
                        MP_ClampF(L / 4.0f + M, 0, 1), MP_ClampF(L + M / 4.0f, 0, 1), MP_ClampF(L, 0, 1)};
    RawSetCurve(p, row, y);
}

// One entry of the chain: a kernel run, or (kernel null) a refresh of the luminance reference.
struct RawStep {
    const char* kernel = nullptr;
    // Relative weight for the progress display. Only its share of the sum over the active steps
    // matters.
    double cost = 0.0;
    // Called just before the kernel runs, long after the chain was built. It is empty for the
    // refresh entries and for the brilliance step, and the run loop must not call it for those.
    std::function<void(Params*)> fill;
    // Marks the step whose parameters depend on the current pixels and whose result is mixed with
    // the image before it.
    bool brilliance = false;
};

// The engine-wide settings the chain changes, restored on every path.
class RawChainSettingsGuard {
public:
    // The old settings are read in the initialiser list, before the body overwrites them.
    explicit RawChainSettingsGuard(int panorama)
        : m_debug(MP_UI_GetDebugOutput()), m_panorama(MP_UI_GetPanoramaMode()) {
        MP_UI_SetDebugOutput(0);
        MP_UI_SetPanoramaMode(panorama);
    }
    // Runs on each way out of the chain, including errors. It frees the mask cache, so the
    // protection blend has to be finished before the guard goes out of scope.
    ~RawChainSettingsGuard() {
        MP_FreeMaskCache(0);
        MP_UI_SetDebugOutput(m_debug);
        MP_SetProgress(1.0f);
        MP_UI_SetPanoramaMode(m_panorama);
    }
    // The level from before the guard. The current setting is 0 while the guard lives, so it
    // cannot tell whether the caller wanted timing output.
    int debug() const { return m_debug; }
    // A copy would free the cache and restore the settings a second time, possibly in the middle
    // of a chain.
    RawChainSettingsGuard(const RawChainSettingsGuard&) = delete;
    RawChainSettingsGuard& operator=(const RawChainSettingsGuard&) = delete;

private:
    int m_debug, m_panorama;
};

// Silences the debug output only and leaves progress, panorama mode and mask cache alone. Under
// this guard a nested RawChainSettingsGuard saves level 0, so the per-buffer timing line is not
// logged during the development of a series.
class RawDebugOutputGuard {
public:
    RawDebugOutputGuard() : m_debug(MP_UI_GetDebugOutput()) { MP_UI_SetDebugOutput(0); }
    ~RawDebugOutputGuard() { MP_UI_SetDebugOutput(m_debug); }
    RawDebugOutputGuard(const RawDebugOutputGuard&) = delete;
    RawDebugOutputGuard& operator=(const RawDebugOutputGuard&) = delete;

private:
    int m_debug;
};

void RawRefreshLuminanceReference(const u16* image, int width, int height) {
    // With the smart colour space the reference is computed from the current pixels, under the
    // engine lock. Otherwise only the luminance weights are applied and the image is not read.
    if (SeriesProgramOptions().m_bSmartColorspace) {
        SEngineLock lock;
        SeriesHost()->createLuminanceRGBFromMaster(image, width, height, 1);
    } else {
        SeriesHost()->applyLuminanceWeights();
    }
}

bool RawActive(const SRawDevelopmentBlock& d, EValueFloat v) { return RawDiffersBy(d.Value(v), RawNeutralOf(v), 0.001f); }

// The active steps of the chain in order, with the two luminance refresh points.
std::vector<RawStep> RawBuildChain(const SRawDevelopmentBlock& d, float s) {
    // The order of the blocks below is the processing order, and moving one changes the picture.
    // Nothing is computed here apart from a few derived strengths: the kernels run later, in
    // CalcRAWAdjustOnBuffer.
    std::vector<RawStep> chain;
    auto add = [&](const char* kernel, double cost, std::function<void(Params*)> fill) {
        chain.push_back(RawStep{kernel, cost, std::move(fill), false});
    };
    // The fill functions copy V, but V itself refers to the caller's block. That block must
    // therefore outlive the returned chain and stay unchanged until the last step has been filled.
    auto V = [&](EValueFloat v) { return d.Value(v); };
    auto on = [&](EValueFloat v) { return RawActive(d, v); };
    const float q = V(eDENOISE_QUALITY);
    // Lifted slightly and capped, so 0.5 becomes 0.501 and 1 stays 1. The cost estimates use the
    // plain q.
    const float quality = std::fmin(q + 0.001f, 1.0f);

    if (on(eDENOISE_COLOR))
        add("MP_calcPixelDeNoiseColor", 341.2, [=](Params* p) {
            p->p[0][0] = 1.0f, p->p[1][0] = V(eDENOISE_COLOR);
            RawFlat(p, 2), RawNZ(p, 3);
        });
    // Two runs of the same kernel share this control: the main one, then a lighter one with a
    // third of the strength and half the quality. A control at 0.5 gives n = 0.435, so with s = 1
    // the strengths are 0.435 and 0.145. The cost grows with the quality, from a tenth of the base
    // figure at 0 to 3.1 times it at 1, and is split 75 to 25.
    if (on(eDENOISE_NOISE)) {
        const double cost = 995.8 * (3.0 * q + 0.1);
        const float n = std::pow(V(eDENOISE_NOISE), 1.2f);
        add("MP_calcPixelDeNoiseLumHD", 0.75 * cost, [=](Params* p) {
            p->p[0][0] = n * std::sqrt(s), p->p[1][0] = quality;
            RawFlat(p, 2), RawNZ(p, 3);
        });
        add("MP_calcPixelDeNoiseLumHD", 0.25 * cost, [=](Params* p) {
            p->p[0][0] = n * 0.33333f * std::sqrt(s), p->p[1][0] = 0.5f * quality;
            RawFlat(p, 2), RawNZ(p, 3);
        });
    }
    if (on(eDENOISE_COLORCLOUDS))
        add("MP_calcPixelColorClouds", 1285.4, [=](Params* p) {
            p->p[0][0] = 0.5f, p->p[1][0] = V(eDENOISE_COLORCLOUDS);
            RawFlat(p, 2), RawNZ(p, 3);
        });
    if (on(eDENOISE_BANDING))
        add("MP_calcPixelDeNoiseBanding", 1360.8, [=](Params* p) {
            p->p[0][0] = 1.0f, p->p[1][0] = V(eDENOISE_BANDING);
            RawFlat(p, 2), RawNZ(p, 3);
        });
    // Uses the kernel of clarity and micro-detail, twice in a row, with a strength below their
    // neutral 0.25. The control moves it from just under 0.25 down to 0.0625 at full position.
    if (on(eDENOISE_SMOOTH))
        for (int i = 0; i < 2; ++i)
            add("MP_calcPixelLocalContrast", 525.05, [=](Params* p) {
                p->p[0][0] = 0.1f, p->p[1][0] = 0.25f - 0.1875f * std::pow(V(eDENOISE_SMOOTH), 0.75f);
                RawFlat(p, 2), RawNZ(p, 3);
            });
    if (on(eDENOISE_HOTPIXEL))
        add("MP_calcPixelDeNoiseMedian", 208.7, [=](Params* p) {
            p->p[0][0] = V(eDENOISE_HOTPIXEL);
            RawBell(p, 1), RawNZ(p, 2);
        });
    if (on(eWHITEBALANCE_TEMPERATURE))
        add("MP_calcPixelColorTemperature", 24.7, [=](Params* p) {
            p->p[0][0] = V(eWHITEBALANCE_TEMPERATURE);
            RawFlat(p, 1), RawNZ(p, 2);
        });
    {
        // Only the relation between the channels counts. Red, green and blue all at 0.7 add no
        // step, although each is away from its neutral 0.5.
        const float r = V(eWHITEBALANCE_RED), g = V(eWHITEBALANCE_GREEN), b = V(eWHITEBALANCE_BLUE);
        if (RawDiffersBy(r, g, 0.001f) || RawDiffersBy(r, b, 0.001f) || RawDiffersBy(g, b, 0.001f))
            add("MP_calcPixelWhitebalance", 14.5, [=](Params* p) {
                p->p[0][2] = r, p->p[0][3] = g, p->p[0][4] = b;
                RawNZ(p, 1);
            });
    }
    // One run serves the three channels, so a channel still at rest is written too. The rows are
    // in the order green, blue, red.
    if (on(eCOLOR_CA_GREEN) || on(eCOLOR_CA_BLUE) || on(eCOLOR_CA_RED))
        add("MP_calcPixelChromaticZoom", 130.0, [=](Params* p) {
            p->p[0][0] = MP_ClampF(V(eCOLOR_CA_GREEN), 0, 1);
            p->p[1][0] = MP_ClampF(V(eCOLOR_CA_BLUE), 0, 1);
            p->p[2][0] = MP_ClampF(V(eCOLOR_CA_RED), 0, 1);
            p->p[3][0] = 0.0f, p->p[4][0] = 0.5f, p->p[4][1] = 0.5f;
            RawNZ(p, 5);
        });
    if (on(eCOLOR_ABERRATION))
        add("MP_calcPixelChromaticAberration", 660.1, [=](Params* p) {
            p->p[0][0] = 0.4f, p->p[1][0] = V(eCOLOR_ABERRATION);
            RawNZ(p, 2);
        });
    // The control's travel is halved around the middle: its range of 0 to 1 reaches the kernel as
    // 0.25 to 0.75.
    if (on(eCOLORBALANCE_CR) || on(eCOLORBALANCE_MG) || on(eCOLORBALANCE_YB))
        add("MP_calcPixelColorBalance", 17.7, [=](Params* p) {
            p->p[0][0] = 0.5f + 0.5f * (V(eCOLORBALANCE_CR) - 0.5f);
            p->p[1][0] = 0.5f + 0.5f * (V(eCOLORBALANCE_MG) - 0.5f);
            p->p[2][0] = 0.5f + 0.5f * (V(eCOLORBALANCE_YB) - 0.5f);
            RawNZ(p, 3);
        });
    {
        bool any = false;
        // The test walks the enum range, and the fill takes eight values in sequence from its
        // first member. The enum order is thus the row order of the kernel.
        for (int v = eCOLORBALANCE_WHITE; v <= eCOLORBALANCE_BLACK_YB; ++v) any |= on(EValueFloat(v));
        if (any)
            add("MP_calcPixelBWcorrection", 138.6, [=](Params* p) {
                for (int k = 0; k < 8; ++k) p->p[k][0] = V(EValueFloat(eCOLORBALANCE_WHITE + k));
                RawNZ(p, 8);
            });
    }
    if (on(eEXPOSE_EV) || on(eEXPOSE_EV_FINE))
        add("MP_calcPixelExposureValue", 131.2, [=](Params* p) {
            p->p[0][0] = V(eEXPOSE_EV), p->p[1][0] = V(eEXPOSE_EV_FINE);
            RawNZ(p, 2);
        });
    if (on(eEXPOSE_BRILLIANCE)) {
        // P0 needs the image's mean luminance just before this step: filled at run time.
        chain.push_back(RawStep{"MP_calcPixelWeighedBW", 16.8, nullptr, true});
    }
    if (on(eFX_HIGHLIGHTS))
        add("MP_calcPixelHighlightRecover", 131.0, [=](Params* p) {
            p->p[0][0] = V(eFX_HIGHLIGHTS), p->p[1][0] = 1.0f, p->p[2][0] = 1.0f;
            RawNZ(p, 3);
        });
    if (on(eFX_VEILINGGLARE))
        add("MP_calcPixelVeilingGlare", 248.3, [=](Params* p) {
            p->p[0][0] = 0.75f, p->p[1][0] = 0.6f * V(eFX_VEILINGGLARE);
            RawBell(p, 2), RawNZ(p, 3);
        });
    // The control does not change the effect itself but the amount it is blended with: 0.3 gives
    // 30. Hence RawNoRegions alone at the end.
    if (on(eFX_POLFILTER))
        add("MP_calcPixelPolfilter", 304.7, [=](Params* p) {
            p->p[0][0] = 1.0f, p->p[1][0] = 0.38f, p->p[2][0] = 0.0f;
            p->p[3][0] = 0.0f, p->p[3][1] = 100.0f * V(eFX_POLFILTER);
            RawNoRegions(p, 4);
        });
    if (on(eEXPOSE_GAMMA) || on(eEXPOSE_CONTRAST))
        add("MP_calcPixelBasicTools", 72.9, [=](Params* p) {
            p->p[0][0] = 0.5f, p->p[1][0] = V(eEXPOSE_CONTRAST);
            p->p[2][0] = 0.5f + 0.5f * (V(eEXPOSE_GAMMA) - 0.5f);
            RawFlat(p, 3), RawNZ(p, 4);
        });
    // The distance from neutral also sets the blend amount, so the effect fades in from nothing:
    // 0.6 is blended with 20, 0 and 1 with 100.
    if (on(eEXPOSE_DYN_BRIGHTNESS))
        add("MP_calcPixelDynamicLuminance", 110.5, [=](Params* p) {
            p->p[0][0] = V(eEXPOSE_DYN_BRIGHTNESS), p->p[1][0] = 0.0f;
            p->p[2][0] = 0.0f, p->p[2][1] = 200.0f * std::fabs(V(eEXPOSE_DYN_BRIGHTNESS) - 0.5f);
            RawNoRegions(p, 3);
        });
    if (on(eEXPOSE_SHADOWS) || on(eEXPOSE_LIGHTS))
        add("MP_calcPixelLightShadow", 62.4, [=](Params* p) {
            p->p[0][0] = 1.0f, p->p[1][0] = 0.0f, p->p[2][0] = V(eEXPOSE_LIGHTS), p->p[3][0] = V(eEXPOSE_SHADOWS);
            RawNZ(p, 4);
        });
    // The kernel takes this value the other way round, so 0.7 on the control arrives as 0.3.
    if (on(eEXPOSE_SOFTCONTRAST))
        add("MP_calcPixelSoftContrast", 47.1, [=](Params* p) {
            p->p[0][0] = 1.0f, p->p[1][0] = 1.0f - V(eEXPOSE_SOFTCONTRAST);
            RawBell(p, 2), RawNZ(p, 3);
        });
    if (on(eEXPOSE_BALANCE_SHADOWS) || on(eEXPOSE_BALANCE_LIGHTS))
        add("MP_calcPixelBalanceShadowLight", 53.3, [=](Params* p) {
            p->p[0][0] = V(eEXPOSE_BALANCE_SHADOWS), p->p[1][0] = V(eEXPOSE_BALANCE_LIGHTS);
            RawNZ(p, 2);
        });
    if (on(eEXPOSE_BLACKPOINT) || on(eEXPOSE_WHITEPOINT))
        add("MP_calcPixelmanualbwpoint", 9.4, [=](Params* p) {
            p->p[0][0] = V(eEXPOSE_BLACKPOINT), p->p[1][0] = V(eEXPOSE_WHITEPOINT);
            RawNZ(p, 2);
        });
    // The tone steps above have changed the image since the reference was first taken, so the
    // steps from clarity on get one that matches the current pixels. The entry is added even if
    // nothing is active; the run loop skips it then.
    chain.push_back(RawStep{});  // luminance refresh
    if (on(eDETAIL_CLARITY))
        add("MP_calcPixelLocalContrast", 845.1, [=](Params* p) {
            p->p[0][0] = 1.0f, p->p[1][0] = RawDetailStrength(V(eDETAIL_CLARITY));
            RawBandCurve(p, 2, V(eDETAIL_CLARITY_SHADOWS), V(eDETAIL_CLARITY_MIDTONES), V(eDETAIL_CLARITY_LIGHTS));
            RawNZ(p, 3);
        });
    if (on(eDETAIL_MICRODETAIL))
        add("MP_calcPixelLocalContrast", 496.2, [=](Params* p) {
            p->p[0][0] = 0.1f, p->p[1][0] = RawDetailStrength(V(eDETAIL_MICRODETAIL));
            RawBandCurve(p, 2, V(eDETAIL_MICRODETAIL_SHADOWS), V(eDETAIL_MICRODETAIL_MIDTONES),
                      V(eDETAIL_MICRODETAIL_LIGHTS));
            RawNZ(p, 3);
        });
    if (on(eDETAIL_SOFTDETAIL))
        add("MP_calcPixelSoftDetail", 47.8, [=](Params* p) {
            p->p[0][0] = 0.4f, p->p[1][0] = V(eDETAIL_SOFTDETAIL);
            RawBell(p, 2), RawNZ(p, 3);
        });
    {
        static const float hue[8] = {0.0f, 0.083333336f, 0.16666667f, 0.25f, 0.33333334f, 0.5f, 0.6666667f, 0.8333333f};
        static const float factor[8] = {0.45f, 0.55f, 0.6f, 0.55f, 0.45f, 0.6f, 0.45f, 0.6f};
        // Each active colour gets its own run, in enum order, and works on the result of the
        // previous one. The factor limits the reach per colour: the first filter at 1 arrives as
        // 0.45.
        for (int k = 0; k < 8; ++k) {
            const EValueFloat v = EValueFloat(eCOLORFILTER_RED + k);
            if (on(v))
                add("MP_calcPixelColorFilter", 47.2, [=](Params* p) {
                    p->p[0][0] = hue[k], p->p[1][0] = V(v) * factor[k], p->p[2][0] = 0.0f;
                    RawNZ(p, 3);
                });
        }
    }
    if (on(eCOLOR_DYNAMIC))
        add("MP_calcPixelColorVibrance", 65.8, [=](Params* p) {
            p->p[0][0] = V(eCOLOR_DYNAMIC);
            RawFlat(p, 1), RawNZ(p, 2);
        });
    if (on(eCOLOR_INTENSITY))
        add("MP_calcPixelColorIntensity", 35.4, [=](Params* p) {
            p->p[0][0] = V(eCOLOR_INTENSITY);
            RawFlat(p, 1), RawNZ(p, 2);
        });
    // These controls start at 0 and only go up, so the kernel sees 0.5 at rest and at most 0.75.
    if (on(eCOLOR_GAMMA_RED) || on(eCOLOR_GAMMA_GREEN) || on(eCOLOR_GAMMA_BLUE))
        add("MP_calcPixelGammaColor", 10.6, [=](Params* p) {
            p->p[0][0] = 0.5f + 0.25f * V(eCOLOR_GAMMA_RED);
            p->p[1][0] = 0.5f + 0.25f * V(eCOLOR_GAMMA_GREEN);
            p->p[2][0] = 0.5f + 0.25f * V(eCOLOR_GAMMA_BLUE);
            RawNZ(p, 3);
        });
    if (on(eCOLOR_HUE))
        add("MP_calcPixelHSL", 39.4, [=](Params* p) {
            p->p[0][0] = V(eCOLOR_HUE), p->p[1][0] = 0.5f, p->p[2][0] = 0.5f;
            RawFlat(p, 3), RawNZ(p, 4);
        });
    {
        bool any = false;
        // As with the black and white correction, the eight palette values must stay consecutive
        // in the enum, in the order of the kernel's rows.
        for (int v = ePALETTE_RED; v <= ePALETTE_MAGENTA; ++v) any |= on(EValueFloat(v));
        if (any)
            add("MP_calcPixelColorPalette", 47.2, [=](Params* p) {
                for (int k = 0; k < 8; ++k) p->p[k][0] = V(EValueFloat(ePALETTE_RED + k));
                RawNZ(p, 8);
            });
    }
    if (on(eCOLOR_SHADOWS) || on(eCOLOR_LIGHTS))
        add("MP_calcPixelColorLightShadow", 32.8, [=](Params* p) {
            p->p[0][0] = V(eCOLOR_LIGHTS), p->p[1][0] = V(eCOLOR_SHADOWS);
            RawNZ(p, 2);
        });
    if (on(eCOLOR_PASTELL))
        add("MP_calcPixelPastell", 115.4, [=](Params* p) {
            p->p[0][0] = V(eCOLOR_PASTELL), p->p[1][0] = 0.5f, p->p[2][0] = 0.5f;
            RawNZ(p, 3);
        });
    if (on(eCOLOR_BLEACHBYPASS))
        add("MP_calcPixelBleachBypass", 11.4, [=](Params* p) {
            p->p[0][0] = 0.65f * V(eCOLOR_BLEACHBYPASS), p->p[1][0] = 0.9f * V(eCOLOR_BLEACHBYPASS);
            RawFlat(p, 2), RawNZ(p, 3);
        });
    if (on(eDISTORTION_VIGNETTE))
        add("MP_calcPixelVignette", 68.4, [=](Params* p) {
            // Signed distance from neutral, -1 to 1. The power is taken of the absolute value,
            // because a negative base with exponent 1.5 gives NaN, and the sign is put back after.
            // A control at 0.75 gives dv = 0.5 and a parameter of about 0.624; the ends give 0.15
            // and 0.85.
            const float dv = 2.0f * (V(eDISTORTION_VIGNETTE) - 0.5f);
            p->p[0][0] = 0.5f + 0.35f * MP_SignF(dv) * std::pow(std::fabs(dv), 1.5f);
            p->p[1][0] = 0.0f, p->p[2][0] = 1.0f, p->p[3][0] = 0.5f, p->p[3][1] = 0.5f;
            p->p[4][2] = 1.0f, p->p[4][3] = 1.0f, p->p[4][4] = 1.0f;
            RawNZ(p, 5);
        });
    // The steps before this one work on the unwarped frame, those after it on the corrected one.
    // Grain and graduated filters are therefore not bent by the correction. This fill holds its
    // own copy of the block and writes no blend or region rows.
    if (RawNeedsGeometry(d)) add("MP_calcPixelRAWGeometry", 361.2, [=](Params* p) { RawFillGeometry(p, d); });
    if (on(eFX_FOG))
        add("MP_calcPixelReduceFog", 219.5, [=](Params* p) {
            p->p[0][0] = V(eFX_FOG);
            RawNZ(p, 1);
        });
    // One control drives both the strength and the blend amount: 0.25 gives 0.125 and an amount of
    // 25.
    if (on(eFX_GAUSS_BLUR))
        add("MP_calcPixelGaussSmooth", 181.7, [=](Params* p) {
            p->p[0][0] = std::pow(V(eFX_GAUSS_BLUR), 1.5f);
            p->p[1][0] = 0.0f, p->p[1][1] = 100.0f * V(eFX_GAUSS_BLUR);
            RawNoRegions(p, 2);
        });
    if (on(eFX_AURA))
        add("MP_calcPixelGaussAura", 211.5, [=](Params* p) {
            p->p[0][0] = 0.2f, p->p[1][0] = V(eFX_AURA), p->p[2][0] = 0.2f * V(eFX_AURA);
            RawNZ(p, 3);
        });
    if (on(eFX_GRAIN))
        add("MP_calcPixelAddGrain", 41.9, [=](Params* p) {
            p->p[0][0] = V(eFX_GRAIN), p->p[1][0] = 0.0f;
            RawFlat(p, 2), RawNZ(p, 3);
        });
    // One control makes four runs: two grain runs enclosing a reduction of colour intensity and
    // contrast. At G = 1 intensity drops from 0.5 to 0.1 and contrast from 0.5 to 0.35. The grain
    // runs differ in their second parameter only.
    if (on(eFX_FRACTALGRAIN)) {
        const float G = V(eFX_FRACTALGRAIN);
        add("MP_calcPixelFractalGrain", 48.16, [=](Params* p) {
            p->p[0][0] = 0.1f * G, p->p[1][0] = 0.94f, p->p[2][0] = 0.5f + 0.5f * G;
            RawBell(p, 3), RawNZ(p, 4);
        });
        add("MP_calcPixelColorIntensity", 12.04, [=](Params* p) {
            p->p[0][0] = 0.5f - 0.4f * G;
            RawFlat(p, 1), RawNZ(p, 2);
        });
        add("MP_calcPixelBasicTools", 12.04, [=](Params* p) {
            p->p[0][0] = 0.5f, p->p[1][0] = 0.5f - 0.15f * G, p->p[2][0] = 0.5f;
            RawFlat(p, 3), RawNZ(p, 4);
        });
        add("MP_calcPixelFractalGrain", 48.16, [=](Params* p) {
            p->p[0][0] = 0.1f * G, p->p[1][0] = 0.005f, p->p[2][0] = 0.5f + 0.5f * G;
            RawBell(p, 3), RawNZ(p, 4);
        });
    }
    if (on(eFX_SEPIA))
        add("MP_calcPixelSepia", 10.2, [=](Params* p) {
            // The strength is the height of a flat curve, equal at all six nodes, and the blend
            // amount stays at 100.
            const float y = V(eFX_SEPIA);
            const float ys[6] = {y, y, y, y, y, y};
            RawSetCurve(p, 0, ys);
            p->p[1][2] = 0.92941177f, p->p[1][3] = 0.7529412f, p->p[1][4] = 0.47058824f;
            RawNZ(p, 2);
        });
    {
        static const float line[4][4] = {
            {0.25f, 1, 0.75f, 1}, {0.25f, 0, 0.75f, 0}, {1, 0.25f, 1, 0.75f}, {0, 0.25f, 0, 0.75f}};
        for (int k = 0; k < 4; ++k) {
            // The index k picks both the control and the row of the table above, so the table must
            // follow the enum order from eFX_ND_TOP on. Several active filters are applied one
            // after another.
            const EValueFloat v = EValueFloat(eFX_ND_TOP + k);
            if (on(v))
                add("MP_calcPixelTiltGamma", 37.3, [=](Params* p) {
                    p->p[0][0] = V(v), p->p[1][0] = 0.0f;
                    for (int i = 0; i < 4; ++i) p->p[2][i] = line[k][i];
                    RawNZ(p, 3);
                });
        }
    }
    // Taken again because detail, colour, geometry and effect steps lie between. Sharpening comes
    // last and so also acts on the grain.
    chain.push_back(RawStep{});  // luminance refresh
    if (on(eDENOISE_SHARPEN))
        add("MP_calcPixelHDLumSharpen", 678.6 * (3.0 * q + 0.1), [=](Params* p) {
            p->p[0][0] = V(eDENOISE_SHARPEN) * std::sqrt(s), p->p[1][0] = quality;
            RawFlat(p, 2), RawNZ(p, 3);
        });
    return chain;
}

// The brilliance mix: (before (16384 - t) + after t) >> 14 per sample, in bands on the pool.
struct RawBrillianceMix {
    // Pixels from before the kernel run, owned by the caller, which must keep them until the last
    // band is done.
    const u16* before;
    u16* image;
    size_t rowSamples;
    // Weight of the kernel's result in units of 1/16384. It must not exceed 16384, or the weight
    // of the old pixels would wrap around.
    u32 t;
};

void RawMixBrillianceBand(TaskFuncParams job) {
    const auto* m = static_cast<const RawBrillianceMix*>(job.context);
    // Each band covers the rows from ystart up to but not including yend. Bands write to separate
    // rows and need no lock among themselves.
    const size_t begin = size_t(job.ystart) * m->rowSamples, end = size_t(job.yend) * m->rowSamples;
    // With before 1000, after 2000 and t = 8192 the sample becomes 1500. The two weights add up to
    // 16384, so the sum stays below 2^30 and fits 32 bits even for two samples of 65535.
    for (size_t i = begin; i < end; ++i)
        m->image[i] = u16((u32(m->before[i]) * (16384u - m->t) + u32(m->image[i]) * m->t) >> 14);
}

// Whether the step failed or the user aborted it.
bool RawStepFailed(int rc) { return rc != MP_SUCCESS || MP_UI_GetAbort() != 0; }

}  // namespace

bool CExposureSeries::NeedsRAWGeometry(const SRawDevelopmentBlock* pData) const {
    return pData && RawNeedsGeometry(*pData);
}

// Copies the source, lets the protection mask be built from the still undeveloped pixels, runs the
// active steps in place on pDst and finally blends the protected areas back. After an error or
// abort pDst is left partly developed, so a caller that must keep its pixels passes a separate
// target. A kernel that reports success under an abort still yields MP_ABORTED.
int CExposureSeries::CalcRAWAdjustOnBuffer(const SRawDevelopmentBlock* pData, int iWidth, int iHeight,
                                           const u16* pSrc, u16* pDst, int iProgressId, float fProgressStart,
                                           float fProgressRange, float fProgressDivisor) {
    MP_UI_ResetProgress();
    if (!pData || !pSrc || !pDst) return MP_ZEROPOINTER;
    if (iWidth < 1 || iHeight < 1) return MP_NORESOLUTION;
    // The fill functions refer to this copy. It is declared before the chain and so outlives it.
    const SRawDevelopmentBlock d = *pData;
    const double start = MP_TimerNow();
    const size_t samples = size_t(iWidth) * size_t(iHeight) * 3;
    // Set up after the argument checks, so a rejected call neither frees the mask cache nor sets
    // the progress to the end.
    RawChainSettingsGuard guard(d.Flag(ePANORAMA_MODE) ? 1 : 0);
    // Source and target may be the same buffer; memcpy must not be called on overlapping memory.
    if (pSrc != pDst) std::memcpy(pDst, pSrc, samples * sizeof(u16));

    const int type = d.iProtectType;
    const bool show = d.iProtectShow != 0;
    bool masked = false;
    // Has to happen before the first kernel, while pDst still holds the undeveloped pixels. With
    // iProtectShow set, both the chain and the final blend are skipped, and pDst stays as the mask
    // call left it.
    if (type >= 1) {
        if (RawDevelopmentHooks().calcProtectMask)
            masked = RawDevelopmentHooks().calcProtectMask(pDst, iWidth, iHeight, m_iWidth, m_iHeight, show, type,
                                                           d.fProtectSoften);
        else  // the series' own protection masks; a mask that was not built is not blended in
            masked = CalcProtectMask(pDst, iWidth, iHeight, m_iWidth, m_iHeight, show ? 1 : 0, type,
                                     d.fProtectSoften) == 1;
    }

    int rc = MP_SUCCESS;
    if (!show) {
        // Relation of the working size to the full size of the series. Its square root scales the
        // noise reduction and sharpening strengths.
        const float s = MP_CalcAspectRatio(m_iWidth, m_iHeight, iWidth, iHeight);
        std::vector<RawStep> chain = RawBuildChain(d, s);
        // Refresh entries have no kernel and add nothing. If no step is active the total stays 0,
        // but then the loop below meets only refresh entries and never reaches the divisions.
        double total = 0.0;
        bool any = false;
        for (const RawStep& step : chain)
            if (step.kernel) total += step.cost, any = true;
        Params params;
        RawFillHeader(&params, m_iWidth, m_iHeight, iWidth, iHeight);
        if (any) RawRefreshLuminanceReference(pDst, iWidth, iHeight);
        double done = 0.0;
        for (const RawStep& step : chain) {
            if (!step.kernel) {
                if (any) RawRefreshLuminanceReference(pDst, iWidth, iHeight);
                continue;
            }
            // The divisor is the reciprocal of the range, as CalcRAWDevelopment passes it. With
            // four exposures and no geometry the range is 0.25 and the divisor 4, so a step
            // starting halfway through the chain begins 0.125 after fProgressStart.
            const float offset = fProgressStart + float(done / total) / fProgressDivisor;
            const float span = fProgressRange * float(step.cost / total);
            std::vector<u16> before;
            float brilliance = 0.0f;
            if (step.brilliance) {
                brilliance = d.Value(eEXPOSE_BRILLIANCE);
                float L;
                {
                    SEngineLock lock;
                    // Measured here and not when the chain is built, because the preceding steps
                    // change the brightness. With brilliance 0.5 and a mean of 0.25 the parameter
                    // becomes 0.5 * 0.125 = 0.0625.
                    L = MP_MT_CalcFullAverageLuminance(float(iWidth), float(iHeight), pDst);
                }
                params.p[0][0] = brilliance * std::pow(L, 1.5f);
                RawNZ(&params, 1);
                try {
                    // The kernel overwrites pDst, so the mix needs a copy of the pixels. If there
                    // is no memory for it, the mix is left out and the kernel's full result
                    // stands.
                    before.assign(pDst, pDst + samples);
                } catch (const std::bad_alloc&) {
                    before.clear();
                }
            } else {
                step.fill(&params);
            }
            rc = SeriesRunKernel(step.kernel, iWidth, iHeight, pDst, pDst, &params, iProgressId, offset, span);
            if (RawStepFailed(rc)) {
                // Callers look only at the return code, so an abort must not be reported as
                // success.
                if (rc == MP_SUCCESS) rc = MP_ABORTED;
                break;
            }
            if (step.brilliance && !before.empty()) {
                // The square root makes the mix rise quickly at small settings: brilliance 0.25
                // gives t = 8192, half old and half new.
                RawBrillianceMix mix{before.data(), pDst, size_t(iWidth) * 3,
                                  u32(std::trunc(std::sqrt(brilliance) * 16384.0f))};
                // The job and the mix live on this stack frame, so the bands must have finished
                // before this block is left.
                TaskFuncParams job{};
                job.context = &mix;
                SEngineLock lock;
                MP_RunBandsComplete(&RawMixBrillianceBand, job, iHeight);
            }
            // Added only after the run, so the next step's offset starts where this step's span
            // ended.
            done += step.cost;
        }
    }

    // Puts the undeveloped pixels back according to the mask. This relies on the cache that the
    // guard frees on return.
    if (rc == MP_SUCCESS && !show && masked) {
        const u16* undeveloped = MP_GetMaskCacheRGB48();
        const u16* mask = MP_GetMaskCacheGrey16A();
        // Computed in 64 bits, as the product of two int sizes can overflow. A cache with fewer
        // pixels than the image would be read past its end, so it is not used.
        const long long cached = (long long)MP_GetMaskCacheWidth() * MP_GetMaskCacheHeight();
        if (undeveloped && mask && cached >= (long long)iWidth * iHeight)
            MP_MT_BlendImagesByMask(iWidth, iHeight, undeveloped, pDst, mask);
    }
    if (guard.debug()) {
        char line[96];
        std::snprintf(line, sizeof line, "CalcRAWAdjustOnBuffer: %.0f ms\n", MP_TimerElapsedMs(start));
        RawLog(line);
    }
    return rc;
}

// In mode 1 pMap is a mask with one sample per pixel, and pWork is scratch space of three samples
// per pixel. In any other mode the RGB48 image in pWork is warped in place and pMap only has to be
// non-null. If the kernel fails or the user aborts, a mask keeps its old contents.
int CExposureSeries::ApplyRAWGeometry(const SRawDevelopmentBlock* pData, int iWidth, int iHeight, u16* pMap,
                                      u16* pWork, int iMode) {
    if (!pData || !pMap || !pWork) return MP_ZEROPOINTER;
    if (iWidth < 1 || iHeight < 1) return MP_NORESOLUTION;
    Params params;
    RawFillHeader(&params, m_iWidth, m_iHeight, iWidth, iHeight);
    RawFillGeometry(&params, *pData);
    const size_t pixels = size_t(iWidth) * size_t(iHeight);
    // The kernel works on RGB48, so the mask is spread over three equal channels and read back
    // from the first one below.
    if (iMode == 1)
        for (size_t i = 0; i < pixels; ++i) pWork[3 * i] = pWork[3 * i + 1] = pWork[3 * i + 2] = pMap[i];
    int rc = SeriesRunKernel("MP_calcPixelRAWGeometry", iWidth, iHeight, pWork, pWork, &params, -1, 0.0f, 0.0f);
    if (rc == MP_SUCCESS && MP_UI_GetAbort()) rc = MP_ABORTED;
    if (rc == MP_SUCCESS && iMode == 1)
        for (size_t i = 0; i < pixels; ++i) pMap[i] = pWork[3 * i];
    return rc;
}

// Warps the painter's masks and composite images like the developed photo, so that painted areas
// stay on their subject. Returns quietly if there is no geometry to apply, no hook, no painter
// data or no memory for the scratch buffer.
void CExposureSeries::CalcRAWAdjustSelectivePainterMasks(const SRawDevelopmentBlock* pData) {
    RawDebugOutputGuard debug;
    if (!NeedsRAWGeometry(pData)) return;
    SRawPainterBuffers painter;
    if (!RawDevelopmentHooks().painterBuffers || !RawDevelopmentHooks().painterBuffers(&painter)) return;
    if (painter.width < 1 || painter.height < 1) return;
    const int w = painter.width, h = painter.height;
    std::vector<u16> work;
    try {
        // One scratch image serves the masks in turn, since the buffers share the painter's size.
        work.resize(size_t(w) * size_t(h) * 3);
    } catch (const std::bad_alloc&) {
        return;
    }
    const SRawDevelopmentBlock d = *pData;
    // Matches the 0.7 that CalcRAWDevelopment reserves for the exposures when geometry is active.
    // The two have to be changed together.
    float progress = 0.7f;
    // Empty slots are skipped but still move the progress, so each group ends at its planned
    // position. The shares of the five groups add up to 15.8, and 15.8 / 79 = 0.2 brings the
    // display from 0.7 to 0.9.
    auto group = [&](const char* label, u16* const* masks, u16* const* images, int count, float share) {
        const float before = progress;
        for (int i = 0; i < count; ++i) {
            char line[96];
            if (masks[i]) {
                (void)ApplyRAWGeometry(&d, w, h, masks[i], work.data(), 1);
                std::snprintf(line, sizeof line, "%s%d\n", label, i);
                RawLog(line);
            }
            // The image is passed twice because mode 0 works in place on the second pointer and
            // merely checks the first.
            if (images && images[i]) (void)ApplyRAWGeometry(&d, w, h, images[i], images[i], 0);
            SetStepProgress(22, before + share / 79.0f * float(i + 1) / float(count));
        }
        progress = before + share / 79.0f;
    };
    group("RAWAdjust EffectMask: ", painter.effectMasks, nullptr, 15, 3.0f);
    group("RAWAdjust CompositeMask: ", painter.compositeMasks, painter.compositeImages, 8, 6.4f);
    group("RAWAdjust TextureMask: ", painter.textureMasks, nullptr, 16, 3.2f);
    group("RAWAdjust ColorFilterMask: ", painter.colorFilterMasks, nullptr, 8, 1.6f);
    group("RAWAdjust ColorizeMask: ", painter.colorizeMasks, nullptr, 8, 1.6f);
    SetStepProgress(22, 0.9f);
}

// Develops the real exposures one by one, then warps the painter masks, then updates the synthetic
// exposures. The first failure ends the run: exposures already done stay developed, and the two
// later stages are not reached.
int CExposureSeries::CalcRAWDevelopment(const SRawDevelopmentBlock* pData) {
    if (!pData) return MP_ZEROPOINTER;
    const SRawDevelopmentBlock d = *pData;
    const float f = RawNeedsGeometry(d) ? 0.7f : 1.0f;
    RawDebugOutputGuard debug;

    // The count uses the same conditions as the loop below, so the last exposure shows n/n.
    // Synthetic, dark and flat exposures are left out of both.
    int n = 0;
    for (const CExposure* e : m_vecExposures)
        if (!e->m_bSynthetic && !e->m_bDark && !e->m_bFlat) ++n;
    n = std::max(n, 1);
    MP_SetProgress(0.0f);

    const QString title = QCoreApplication::translate("ProgressWindowTitle", "RAW-Entwicklung");
    int k = 0;
    for (CExposure* e : m_vecExposures) {
        if (e->m_bSynthetic || e->m_bDark || e->m_bFlat) continue;
        ++k;
        const double start = MP_TimerNow();
        SetProgressTitle(title + QString::asprintf(" %d/%d", k, n));
        // An exposure without pixels is passed over but still counts in the title and in the
        // progress.
        if (e->m_pImage && e->m_iWidth > 0 && e->m_iHeight > 0) {
            const int w = e->m_iWidth, h = e->m_iHeight;
            // Developed into a copy: a failed or aborted development leaves the exposure as it was.
            std::vector<u16> developed;
            try {
                developed.resize(size_t(w) * size_t(h) * 3);
            } catch (const std::bad_alloc&) {
                RawLog("RAW-Adjust: out of memory, the exposure was not developed\n");
                return MP_OUTOFMEMORY;
            }
            // Each exposure gets an equal slice of f. With n = 4 and f = 0.7 the second one starts
            // at 0.175 and spans 0.175.
            const int rc = CalcRAWAdjustOnBuffer(&d, w, h, e->m_pImage, developed.data(), 22,
                                                 float(k - 1) * f / float(n), f / float(n), float(n) / f);
            if (rc != MP_SUCCESS) {
                char line[128];
                std::snprintf(line, sizeof line, "RAW-Adjust %d/%d failed (%d): the exposure keeps its pixels\n", k,
                              n, rc);
                RawLog(line);
                return rc;
            }
            // Copies into the existing buffer instead of replacing it, so pointers to the
            // exposure's pixels stay valid.
            std::memcpy(e->m_pImage, developed.data(), developed.size() * sizeof(u16));
            // The preview is made anew from the developed pixels, otherwise it would go on showing
            // the old state.
            if (e->m_pPreviewImage && e->m_iPreviewWidth > 0 && e->m_iPreviewHeight > 0) {
                SEngineLock lock;
                MP_MT_ResampleRGB48(float(e->m_iPreviewWidth), float(e->m_iPreviewHeight),
                                    float(e->m_iPreviewWidth), float(w), float(h), 0.0f, 0.0f, float(w), float(h),
                                    e->m_pImage, e->m_pPreviewImage);
            }
        }
        SetProgressTitle(title + QString::asprintf(" %d/%d", k, n));
        SetStepProgress(22, float(k) * f / float(n));
        char line[96];
        std::snprintf(line, sizeof line, "RAW-Adjust %d/%d: %.0f ms\n", k, n, MP_TimerElapsedMs(start));
        RawLog(line);
    }

    const double start = MP_TimerNow();
    // Runs once for the series, after the last exposure, because the masks are shared. Inside the
    // loop they would be warped again for each exposure.
    CalcRAWAdjustSelectivePainterMasks(&d);
    char line[96];
    std::snprintf(line, sizeof line, "%11.4f ms - CalcRAWAdjustSelectivePainterMasks \r\n", MP_TimerElapsedMs(start));
    RawLog(line);
    // The loop left the synthetic exposures out, so they are updated only now that the real ones
    // hold their developed pixels.
    UpdateSyntheticExposures();
    return MP_SUCCESS;
}
