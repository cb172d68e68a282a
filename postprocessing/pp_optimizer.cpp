// The automatic optimiser: de-noise before the operator stack; tonal value, clarity, colour
// dynamics and sharpness after it. Each correction measures the image, adds the entry's trend
// and drives ordinary post-processing kernels.
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "mp_engine.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

float clamp01(float v) { return MP_ClampF(v, 0.0f, 1.0f); }

// How an optimisation type bends the measured corrections. The exponents apply to values between 0
// and 1, so one above 1 lowers the value and one below 1 raises it: 0.5 becomes about 0.76 with
// exponent 0.4 and about 0.23 with 2.09. lightShadow adds a light and shadow pass after the tonal
// correction; the types that set it need a fitting case in the switch of gamma().
struct OptimizerType {
    float gammaExponent;
    bool lightShadow;
    float colourExponent;
};
// Index: natürlich, natürlich kühl, natürlich warm, weich, fein, brillant, intensiv, gedeckte
// Farben, Farbenfroh, High Key, Low Key, Low Key Farbenfroh.
const OptimizerType kOptimizerTypes[12] = {
    {1.0f, false, 1.0f}, {1.1f, false, 1.0f},  {0.95f, false, 1.0f}, {1.0f, false, 1.2f},
    {0.75f, true, 1.1f}, {1.1f, false, 0.9f},  {1.0f, true, 0.83f},  {0.9f, false, 2.0f},
    {0.9f, false, 0.65f}, {0.4f, true, 2.5f},  {2.09f, true, 1.5f},  {1.8f, true, 0.75f},
};

// Carries out one optimiser pass on one image. Each correction follows the same path: estimate the
// current image, report the estimate, add the trend, clamp to 0..1, fill the parameter blocks and
// run a kernel in place. Because the kernels write back into the same image, each later estimate
// measures what the earlier corrections left, so changing their order changes the result.
class Optimizer {
public:
    // Fills the part of the parameters that stays the same for all kernels of the pass; they are
    // cleared first, and later only the blocks are reset. The settings are copied, while the hooks
    // stay a reference to the installed table.
    Optimizer(CPostProcessing* pp, const PPPanelSnapshot& panels, int fullWidth, int fullHeight, u16* image, int width,
              int height)
        : m_pp(pp), m_settings(panels.optimizer), m_hooks(PPGetHooks()), m_image(image), m_width(width),
          m_height(height) {
        MP_ClearParams(&m_params);
        m_params.previewscalingfactor = MP_CalcAspectRatio(fullWidth, fullHeight, width, height);
        MP_UI_GetLuminanceWeights(&m_params.lumr, &m_params.lumg, &m_params.lumb);
        m_params.kernel_exponent = MP_UI_GetKernelExponent();
        m_params.loopstep = MP_UI_GetLoopStep();
        m_fullWidth = fullWidth;
        m_fullHeight = fullHeight;
        m_s = clamp01(m_settings.opacity);
        // The opacity exists in two scales: 0..1 for curve points and 0..100 for layer blocks. A
        // kernel call gets it once, either through a curve scaled by m_s with the layer at 100, or
        // through the layer as m_a. Using both would apply it twice.
        m_a = 100.0f * m_s;
        // Type numbers outside the table are clamped, so 20 reads row 11 and -1 reads row 0. The
        // row and the index must be clamped alike, since the switches use the index and the
        // exponents come from the row.
        m_type = kOptimizerTypes[std::clamp(m_settings.type, 0, 11)];
        m_typeIndex = std::clamp(m_settings.type, 0, 11);
    }

    bool on(int entry) const { return m_settings.on[entry]; }
    float trend(int entry) const { return m_settings.trend[entry]; }
    float scaling() const { return m_params.previewscalingfactor; }

    // Pads the name with dashes to 67 characters for the debug log; nothing is written in
    // animation mode 1.
    void banner(const char* name) {
        if (!MP_UI_GetDebugOutput() || MP_UI_GetAnimMode() == 1) return;
        QString line = QString::fromLatin1(name) + QLatin1Char(' ');
        while (line.size() < 67) line += QLatin1Char('-');
        if (m_hooks.log) m_hooks.log(line);
    }

    // Protection: the image before any correction and its mask into the mask cache.
    bool protect() {
        // Has to run before the first correction, because blendBack() uses the cached picture as
        // the unchanged reference. A false answer makes blendBack() skip the blend.
        if (!m_pp->m_pSource || !m_hooks.calcProtectMask) return false;
        return m_hooks.calcProtectMask(m_pp->m_pSource, m_image, m_width, m_height, m_fullWidth, m_fullHeight,
                                       m_settings.protectType);
    }
    // Restores the protected areas after the last correction. The blend needs both cached images
    // in exactly the size of the working image, since the three are combined pixel by pixel. The
    // cache is released in either case, so each protect() needs one blendBack() after it.
    void blendBack(bool made) {
        if (made && m_settings.protectType > 0 && MP_GetMaskCacheRGB48() && MP_GetMaskCacheGrey16A() &&
            MP_GetMaskCacheWidth() == m_width && MP_GetMaskCacheHeight() == m_height && m_hooks.blendByMask)
            m_hooks.blendByMask(m_width, m_height, MP_GetMaskCacheRGB48(), m_image, MP_GetMaskCacheGrey16A());
        MP_FreeMaskCache(0);
    }

    // Reports the bare estimate, before the user's trend is added.
    void handOver(int entry, float estimate) {
        if (MP_UI_GetBatchMode() == 0 && m_hooks.optimizerEstimate) m_hooks.optimizerEstimate(entry, estimate);
    }

    // Blocks of one kernel call.
    void clearBlocks() { std::memset(m_params.p, 0, sizeof(m_params.p)); }
    void slider(int block, float v) { m_params.p[block][0] = v; }
    // Writes the opacity in percent to element 1 and zero to element 0. The block number differs
    // between kernels, as it follows their sliders and curve.
    void layer(int block, float opacity) {
        m_params.p[block][0] = 0.0f;
        m_params.p[block][1] = opacity;
    }
    // Stores six points as x, y pairs in elements 0 to 11, with x evenly spaced from 0 to 1. Point
    // 3, for example, goes to elements 6 and 7 with x = 0.6.
    void curve(int block, const float y[6]) {
        for (int i = 0; i < 6; ++i) m_params.p[block][2 * i] = 0.2f * (float)i, m_params.p[block][2 * i + 1] = y[i];
    }
    void flatCurve(int block) {
        const float y[6] = {m_s, m_s, m_s, m_s, m_s, m_s};
        curve(block, y);
    }
    // Source and destination are the same image, and both upload and read-back are requested, so
    // the estimators and the next kernel work on the result in main memory. After an abort the
    // remaining calls fall through without starting a kernel, while the callers still reach their
    // clean-up and progress steps.
    void run(const char* kernel, int progressId, float offset, float scale) {
        if (MP_UI_GetAbort()) return;
        m_params.width = m_width;
        m_params.height = m_height;
        if (m_hooks.runKernel)
            (void)m_hooks.runKernel(kernel, m_width, m_height, m_image, m_image, &m_params, progressId, offset, scale,
                                    true, true);
    }

    void deNoise();
    void tone();

private:
    void gamma(float offset, float scale);
    void contrast(float offset, float scale);
    void colour(float offset, float scale);
    void sharpen(float offset, float scale);

    CPostProcessing* m_pp;
    PPOptimizerSettings m_settings;
    PPHooks& m_hooks;
    u16* m_image;
    int m_width, m_height, m_fullWidth = 0, m_fullHeight = 0;
    // Shared by all kernel calls of the pass; whatever a step does not clear is still there for
    // the next one.
    Params m_params;
    float m_s = 1.0f, m_a = 100.0f;
    OptimizerType m_type;
    int m_typeIndex = 0;
};

void Optimizer::deNoise() {
    // Both estimators are needed, as the noise estimate is weighted by the tonal one. A skipped
    // step still reports step 12 as complete.
    if (MP_UI_GetAnimMode() == 1 || MP_UI_GetBrowserMode() != 0 || !on(ePP_OPT_DENOISE) || !m_hooks.estimateDeNoise ||
        !m_hooks.estimateGamma) {
        SetStepProgress(12, 1.0f);
        return;
    }
    const bool made = protect();
    banner("Optimizer DeNoise");
    const float d = m_hooks.estimateDeNoise(m_width, m_height, m_image, 2);
    const float g = m_hooks.estimateGamma(m_width, m_height, m_image);
    // Combines the noise estimate, the preview scaling and the tonal estimate, clamped after each
    // stage. With d = 0.25, scaling 1 and g = 1, e is 0.5, and the last line turns it into 0.5 to
    // the power 1.05, about 0.483. With trend 0 that gives q of about 0.233.
    float e = clamp01(std::pow(d, 0.5f) * std::pow(scaling(), 0.5f));
    e = clamp01(e * std::pow(g, 0.25f));
    e = std::pow(std::pow(e, 2.1f), 0.5f);
    handOver(ePP_OPT_DENOISE, e);
    const float a = clamp01(trend(ePP_OPT_DENOISE) + e);
    const float q = a * a;
    clearBlocks();
    slider(0, q);
    slider(1, 0.112f);
    flatCurve(2);
    layer(3, 100.0f);
    run("MP_calcPixelDeNoiseLumHD", 12, 0.0f, 1.0f);
    clearBlocks();
    slider(0, 0.05f);
    // The fourth root of q is the square root of a, so this pass reacts more strongly to small
    // amounts than the first: a = 0.483 gives about 0.695 here against 0.233 there.
    slider(1, std::pow(q, 0.25f));
    flatCurve(2);
    layer(3, 100.0f);
    run("MP_calcPixelColorClouds", 12, 0.0f, 1.0f);
    blendBack(made);
    SetStepProgress(12, 1.0f);
}

void Optimizer::gamma(float offset, float scale) {
    banner("Optimizer Gamma");
    // The luminance range must be measured before the black and white point kernel runs. It lives
    // outside the parameter blocks, so clearBlocks() leaves it alone.
    MP_CalcLuminanceMinMax((float)m_width, (float)m_height, m_image, &m_params.lummin, &m_params.lummax);
    clearBlocks();
    layer(0, m_a);
    run("MP_calcPixelautomaticbwpoint", -1, 0.0f, 0.0f);
    // Measured only after the black and white point pass, so the estimate describes the already
    // adjusted image.
    const float e = clamp01(1.0f - m_hooks.estimateGamma(m_width, m_height, m_image));
    handOver(ePP_OPT_GAMMA, e);
    const float c = clamp01(trend(ePP_OPT_GAMMA) + e);
    // Maps c to a tonal value around the middle: c = 0 gives about 0.28, c = 0.5 about 0.48 and c
    // = 1 about 0.68, before the type's exponent shifts it.
    float x = std::pow(0.4f * c + 0.3f, 1.07f);
    x = std::pow(x, m_type.gammaExponent);
    clearBlocks();
    // The two halves use different kernels. The lower one stretches x to 2x - 0.5, which equals x
    // at 0.5, so the slider value does not jump at the change-over; x = 0.45 becomes 0.4.
    if (x >= 0.5f) {
        slider(0, 0.5f);
        slider(1, 0.5f);
        slider(2, x);
        const float y[6] = {0.0f, 0.8f * m_s, m_s, m_s, 0.8f * m_s, 0.0f};
        curve(3, y);
        layer(4, 100.0f);
        run("MP_calcPixelBasicTools", 13, offset, scale);
    } else {
        slider(0, 2.0f * x - 0.5f);
        slider(1, 0.0f);
        layer(2, m_a);
        run("MP_calcPixelDynamicLuminance", 13, offset, scale);
    }
    if (m_type.lightShadow) {
        float lights = 0.5f, shadows = 0.5f;
        // Moves the two sliders away from 0.5 in proportion to c. With c = 0.5, type 4 gets lights
        // 0.3 and shadows 0.45, and the low-key types get 0.5 and 0.3.
        switch (m_typeIndex) {
        case 4: lights = 0.5f - 0.4f * c, shadows = 0.5f - 0.1f * c; break;
        case 6: lights = 0.5f + 0.1f * c, shadows = 0.5f - 0.1f * c; break;
        case 9: lights = 0.5f + 0.25f * c, shadows = 0.5f; break;
        default: lights = 0.5f, shadows = 0.5f - 0.4f * c; break;  // the two low-key types
        }
        clearBlocks();
        slider(0, 1.0f);
        slider(1, 0.0f);
        slider(2, lights);
        slider(3, shadows);
        layer(4, m_a);
        run("MP_calcPixelLightShadow", 13, offset, scale);
    }
}

void Optimizer::contrast(float offset, float scale) {
    banner("Optimizer Contrast");
    const float k = m_hooks.estimateContrast(m_width, m_height, m_image, 0.4f);
    // A higher measured contrast asks for less correction: k = 0.025 gives about 0.55, and from k
    // = 0.1 upwards the estimate is 0. The clamp keeps the base of the outer power from going
    // negative.
    const float e = std::pow(1.0f - std::pow(clamp01(10.0f * k), 0.5f), 0.85f);
    handOver(ePP_OPT_CONTRAST, e);
    const float c = clamp01(trend(ePP_OPT_CONTRAST) + e);
    const double sf = (double)scaling();
    // Picture size with the preview scaling divided out, as a share of 18 megapixels and capped at
    // 1. It makes the radius follow the full picture: 9 megapixels at scaling 1 give M = 0.5 and,
    // for type 0, a radius of 0.6.
    const float M = (float)std::min((double)m_width * (double)m_height / (sf * sf) / 1000000.0 / 18.0, 1.0);
    // Local contrast with a curve that fades to zero at both ends of its range.
    auto local = [&](float radius, float strength) {
        clearBlocks();
        slider(0, radius);
        slider(1, strength);
        const float y[6] = {0.0f, 0.69f * m_s, 0.95f * m_s, 0.95f * m_s, 0.69f * m_s, 0.0f};
        curve(2, y);
        layer(3, 100.0f);
        run("MP_calcPixelLocalContrast", 13, offset, scale);
    };
    // Soft detail with a curve that falls from full opacity at its start to zero at its end.
    auto soft = [&](float details) {
        clearBlocks();
        slider(0, 0.5f);
        slider(1, details);
        const float y[6] = {m_s, 0.9f * m_s, 0.65f * m_s, 0.35f * m_s, 0.1f * m_s, 0.0f};
        curve(2, y);
        layer(3, 100.0f);
        run("MP_calcPixelSoftDetail", 13, offset, scale);
    };
    // Types 4 and 6 run both kernels, the soft detail pass working on the result of local
    // contrast. Both use the strength derived from the single measurement above.
    switch (m_typeIndex) {
    case 0: local(0.2f + 0.8f * M, std::pow(c, 1.4f)); break;
    case 1: local(0.2f + 0.8f * M, std::pow(c, 1.1f)); break;
    case 2: local(0.2f + 0.8f * M, std::pow(c, 1.3f)); break;
    case 3: local(0.1f + 0.1f * M, 0.25f * c); break;
    case 4: local(0.15f + 0.6f * M, c), soft(0.5f + 0.25f * std::pow(c, 0.333f)); break;
    case 5: soft(std::pow(c, 0.333f)); break;
    case 6: local(0.2f + 0.8f * M, std::pow(c, 1.4f)), soft(std::pow(c, 0.333f)); break;
    case 7: local(0.2f + 0.6f * M, 0.4f * std::pow(c, 1.5f)); break;
    case 8: local(0.2f + 0.8f * M, std::pow(c, 1.4f)); break;
    case 9: local(0.1f + 0.2f * M, 0.4f * std::pow(c, 1.5f)); break;
    case 10: local(0.2f + 0.8f * M, 0.4f * std::pow(c, 1.5f)); break;
    default: local(0.2f + 0.8f * M, 0.4f * std::pow(c, 1.2f)); break;
    }
}

void Optimizer::colour(float offset, float scale) {
    banner("Optimizer Color");
    const float k = m_hooks.estimateColor(m_width, m_height, m_image);
    const float e = 1.0f - std::pow(MP_ClampF(k, 0.01f, 0.99f), 0.55f);
    handOver(ePP_OPT_COLOR, e);
    const float c = clamp01(trend(ePP_OPT_COLOR) + e);
    float y = 0.6f * c + 0.2f;
    // Type 9 also halves the value: c = 0.5 gives y = 0.5 and then about 0.09.
    y = m_typeIndex == 9 ? 0.5f * std::pow(y, 2.5f) : std::pow(y, m_type.colourExponent);
    clearBlocks();
    slider(0, y);
    flatCurve(1);
    layer(2, 100.0f);
    run("MP_calcPixelColorVibrance", 13, offset, scale);
    if (m_typeIndex == 1 || m_typeIndex == 2) {
        // Only block 0 is replaced; the opacity curve in block 1 and the layer in block 2 are
        // reused from the vibrance call, so the blocks must not be cleared in between. With y =
        // 0.5, type 1 gets about 0.25 and type 2 about 0.55, on either side of the common base.
        slider(0, m_typeIndex == 1 ? 0.353851852f - 0.2f * y : 0.353851852f + 0.4f * y);
        if (m_typeIndex == 1)
            run("MP_calcPixelColorTemperature", 13, offset, scale);
        else
            run("MP_calcPixelColorTemperature", -1, 0.0f, 0.0f);
    }
}

void Optimizer::sharpen(float offset, float scale) {
    banner("Optimizer Sharpen");
    const float k = m_hooks.estimateSharpen(m_width, m_height, 3, m_image);
    // The estimate falls as k rises: 0.02 gives about 0.64, and 0.04 or more gives 0.
    const float e = std::pow(clamp01(1.0f - k / 0.04f), 0.65f);
    handOver(ePP_OPT_SHARPEN, e);
    const float a = clamp01(trend(ePP_OPT_SHARPEN) + e);
    clearBlocks();
    slider(0, a);
    slider(1, 0.112f);
    slider(2, 0.75f);
    slider(3, 0.1f);
    slider(4, 0.5f);
    flatCurve(7);
    layer(8, 100.0f);
    run("MP_calcPixelMaskHDLumSharpen", 13, offset, scale);
}

void Optimizer::tone() {
    const bool anim = MP_UI_GetAnimMode() == 1;
    // An entry whose estimator is not installed cannot measure and is left out.
    const bool g = on(ePP_OPT_GAMMA) && m_hooks.estimateGamma;
    const bool k = on(ePP_OPT_CONTRAST) && m_hooks.estimateContrast;
    const bool c = on(ePP_OPT_COLOR) && m_hooks.estimateColor;
    const bool s = on(ePP_OPT_SHARPEN) && m_hooks.estimateSharpen;
    // Sharpening does not count in animation mode, so with only that entry on no protection mask
    // is built.
    const bool active = g || k || c || (s && !anim);
    if (!active) {
        SetStepProgress(13, 1.0f);
        return;
    }
    const bool made = protect();
    // Shares of progress step 13 for the entries switched on. With only tonal value and colour on,
    // W is 0.2 and each takes half: offsets 0 and 0.5, scale 0.5. An active run has at least one
    // entry on, so W is never zero here. An entry that is on but does not run leaves its share
    // open, which the final progress call closes.
    const float W = (on(ePP_OPT_GAMMA) ? 0.1f : 0.0f) + (on(ePP_OPT_CONTRAST) ? 0.2f : 0.0f) +
                    (on(ePP_OPT_COLOR) ? 0.1f : 0.0f) + (on(ePP_OPT_SHARPEN) ? 0.6f : 0.0f);
    float o = 0.0f;
    if (g) gamma(o, 0.1f / W), o += 0.1f / W;
    if (k) contrast(o, 0.2f / W), o += 0.2f / W;
    if (c) colour(o, 0.1f / W), o += 0.1f / W;
    if (s && !anim) sharpen(o, 0.6f / W);
    blendBack(made);
    SetStepProgress(13, 1.0f);
}

}  // namespace

void CPostProcessing::OptimizerDeNoise(int fullWidth, int fullHeight, u16* image, int width, int height) {
    // Takes a fresh snapshot for a stand-alone call; a caller that already holds one passes it to
    // runOptimizer() and keeps the same values throughout.
    runOptimizer(false, PPCurrentPanelSnapshot(), fullWidth, fullHeight, image, width, height);
}

void CPostProcessing::OptimizerTone(int fullWidth, int fullHeight, u16* image, int width, int height) {
    runOptimizer(true, PPCurrentPanelSnapshot(), fullWidth, fullHeight, image, width, height);
}

void CPostProcessing::runOptimizer(bool tone, const PPPanelSnapshot& panels, int fullWidth, int fullHeight, u16* image,
                                   int width, int height) {
    // Checked before the optimiser is built, because its constructor already calculates with the
    // image size.
    if (!image || width < 1 || height < 1) return;
    Optimizer optimizer(this, panels, fullWidth, fullHeight, image, width, height);
    if (tone)
        optimizer.tone();
    else
        optimizer.deNoise();
}
