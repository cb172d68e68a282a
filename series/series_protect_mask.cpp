/*
 * Turns a protection type number into one or two mask kernel calls that leave the finished mask in
 * the engine's mask cache. blocksOf picks the kernels and their values from the number, fill
 * writes a block into the shared parameter record, and the current runner executes it by kernel
 * name. SeriesCalcProtectMask drives this under the engine lock: it sizes the cache, stores the
 * untouched image there, then runs the silent block of a pair before the shown one. If a kernel
 * fails, the cache is freed. The runner is global state behind its own mutex.
 */
#include "series/series_protect_mask.h"

#include <QMutex>
#include <QMutexLocker>
#include <array>
#include <cstring>
#include <utility>

#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_settings.h"
#include "filters/masks/mp_regionmasks.h"
#include "framework/mp_dispatch.h"
#include "framework/mp_opencl.h"
#include "series/exposure_series.h"
#include "series/series_engine.h"

namespace {

// The kernel of a mask block; the order of its sliders is the kernel's catalogue order.
enum class MaskKernel { Skin, Sky, Green, Detail, Saturation, Gradation, Gradient, Vignette, SmoothLevel,
                        SuperVignette, ExpVignette };

// The two level variants need names here as well, because defaultRunner compares these strings to
// route them to their drivers, and a replaced runner is told the kernel by this name alone.
const char* kernelName(MaskKernel k) {
    switch (k) {
        case MaskKernel::Skin: return "MP_calcPixelMaskProtectSkin";
        case MaskKernel::Sky: return "MP_calcPixelMaskSky";
        case MaskKernel::Green: return "MP_calcPixelMaskGrass";
        case MaskKernel::Detail: return "MP_calcPixelMaskDetail";
        case MaskKernel::Saturation: return "MP_calcPixelMaskSaturation";
        case MaskKernel::Gradation: return "MP_calcPixelMaskGradation";
        case MaskKernel::Gradient: return "MP_calcPixelMaskGradient";
        case MaskKernel::Vignette: return "MP_calcPixelMaskVignette";
        case MaskKernel::SmoothLevel: return "MP_CalcMaskSmoothAreasLevel";
        case MaskKernel::SuperVignette: return "MP_CalcMaskSuperellipseVignette";
        case MaskKernel::ExpVignette: return "MP_calcPixelMaskExpVignette";
    }
    return "";
}

// Luminance curves of the gradation kernel: y at x = 0, 0.2, ..., 1.
enum Curve { kCurveS, kCurveM, kCurveL, kCurveSL, kCurveS1, kCurveS2, kCurveS3, kCurveL1, kCurveL2, kCurveL3 };
// Rows follow the order of Curve, which indexes them, so a new curve needs its enumerator and its
// row at the same position. The first four enumerators must also stay in sequence, since types 13
// to 16 reach them by counting up from kCurveS.
constexpr float kCurves[][6] = {
    {0, 0.3f, 0.7f, 0.9f, 1, 1},       {1, 0.5f, 0.1f, 0.1f, 0.5f, 1},    {1, 1, 0.9f, 0.7f, 0.3f, 0},
    {0, 0.4f, 0.95f, 0.95f, 0.4f, 0},  {0, 0.35f, 0.75f, 0.95f, 1, 1},    {0, 0.3f, 0.7f, 0.9f, 1, 1},
    {0, 0.25f, 0.6f, 0.85f, 1, 1},     {1, 1, 0.95f, 0.75f, 0.35f, 0},    {1, 1, 0.9f, 0.7f, 0.3f, 0},
    {1, 1, 0.85f, 0.6f, 0.25f, 0},
};

// Lines of the gradient kernel (x1, y1, x2, y2): top, bottom, left and right edge.
enum Edge { kTop, kBottom, kLeft, kRight };
// Indexed by Edge through Block::shape, so the two orders have to match.
constexpr float kLines[][4] = {{0.2f, 0, 0.8f, 0}, {0.2f, 1, 0.8f, 1}, {0, 0.2f, 0, 0.8f}, {1, 0.2f, 1, 0.8f}};

// One kernel call of a mask: its amount, invert value, and curve, line or level where it has one.
struct Block {
    // Has no default, so a block names its kernel first. The helpers below fill the members by
    // position and leave the remaining ones at their defaults; reordering members would silently
    // move values.
    MaskKernel kernel;
    float amount = 0.0f;
    float invert = 0.0f;
    int shape = 0;       // curve or line index
    float level = 1.0f;  // smooth-area level and superelliptic vignette
};

// A type: one block, or a silent first block and a shown second one.
struct TypeBlocks {
    // When combined is false this is the only block and takes the caller's show value; otherwise
    // it runs with show off.
    Block first;
    // Read only when combined is set.
    Block second;
    bool combined = false;
};

Block skin(float a) { return {MaskKernel::Skin, a, 0.0f}; }
Block sky(float a, float i) { return {MaskKernel::Sky, a, i}; }
Block green(float a, float i) { return {MaskKernel::Green, a, i}; }
Block detail(float a, float i) { return {MaskKernel::Detail, a, i}; }
Block saturation(float a, float i) { return {MaskKernel::Saturation, a, i}; }
// The curve index travels in shape. The amount stays 0 because fill writes no amount for this
// kernel.
Block gradation(int c) { return {MaskKernel::Gradation, 0.0f, 0.0f, c}; }
Block gradient(float a, int edge) { return {MaskKernel::Gradient, a, 0.0f, edge}; }
Block vignette(float a, float i) { return {MaskKernel::Vignette, a, i}; }

// Light, normal and strong values of the recurring blocks.
constexpr float kSkin[3] = {0.3f, 0.68f, 0.95f};
constexpr float kSky[3] = {0.5f, 0.8f, 1.0f};
// Runs downwards, as kBorder does: in these two rows the strong entry is the smallest number.
constexpr float kSmooth[3] = {0.97f, 0.9f, 0.75f};
constexpr float kDetails[3] = {0.1f, 0.5f, 0.8f};
constexpr float kGreen[3] = {0.7f, 0.85f, 1.0f};
constexpr float kCentre[3] = {0.43f, 0.55f, 0.78f};
constexpr float kBorder[3] = {0.7f, 0.5f, 0.35f};
constexpr float kEdge[3] = {0.3f, 0.65f, 1.0f};
constexpr int kShadowCurves[3] = {kCurveS1, kCurveS2, kCurveS3};
constexpr int kLightCurves[3] = {kCurveL1, kCurveL2, kCurveL3};

TypeBlocks single(Block b) { return {b, Block{}, false}; }
TypeBlocks pair(Block silentFirst, Block second) { return {silentFirst, second, true}; }

// The blocks of type 1..114 (callers have checked the range).
TypeBlocks blocksOf(int type) {
    // Type 5 gives (5 - 1) % 3 = 1 and so the normal sky value 0.8. The tests below go upwards and
    // return at the first match, so a range states only its upper bound and their order must stay.
    const int s = (type - 1) % 3;  // light, normal, strong in the groups from type 1 to 12
    if (type <= 3) return single(skin(kSkin[s]));
    if (type <= 6) return single(sky(kSky[s], 1));
    if (type <= 9) return single(detail(kSmooth[s], 0));
    if (type <= 12) return single(detail(kDetails[s], 1));
    if (type <= 16) return single(gradation(kCurveS + (type - 13)));
    // Indexed from the group's own start, because s is already 1 for type 17.
    if (type <= 19) return single(green(kGreen[type - 17], 1));
    if (type == 20) return single({MaskKernel::Skin, 0.5f, 1.0f});
    if (type == 21) return single(sky(0.75f, 0));
    if (type == 22) return single(green(0.7f, 0));
    // One formula serves all these groups because they have three types each. Type 63 gives (63 -
    // 23) % 3 = 1 and becomes the pair of detail 0.9 and curve kCurveS2. A group of another length
    // would shift the strengths of those after it.
    const int k = (type - 23) % 3;  // light, normal, strong in the groups from type 23 to 100
    if (type <= 25) return single(saturation(std::array<float, 3>{0.4f, 0.75f, 0.95f}[k], 1));
    if (type <= 28) return single(saturation(std::array<float, 3>{0.95f, 0.6f, 0.25f}[k], 0));
    if (type <= 31) return single(vignette(kCentre[k], 1));
    if (type <= 34) return single(vignette(kBorder[k], 0));
    if (type <= 37) return single(gradient(kEdge[k], kTop));
    if (type <= 40) return single(gradient(kEdge[k], kBottom));
    if (type <= 43) return single(gradient(kEdge[k], kLeft));
    if (type <= 46) return single(gradient(kEdge[k], kRight));
    // Silent block of types 47 to 67. In the same way skinFirst serves 68 to 85 and skyFirst 86 to
    // 100, at the same strength step as the second block.
    const Block smooth = detail(kSmooth[k], 0);
    if (type <= 49) return pair(smooth, skin(kSkin[k]));
    if (type <= 52) return pair(smooth, green(kGreen[k], 1));
    if (type <= 55) return pair(smooth, vignette(kCentre[k], 1));
    if (type <= 58) return pair(smooth, vignette(kBorder[k], 0));
    if (type <= 61) return pair(smooth, sky(kSky[k], 1));
    if (type <= 64) return pair(smooth, gradation(kShadowCurves[k]));
    if (type <= 67) return pair(smooth, gradation(kLightCurves[k]));
    const Block skinFirst = skin(kSkin[k]);
    if (type <= 70) return pair(skinFirst, sky(kSky[k], 1));
    if (type <= 73) return pair(skinFirst, green(kGreen[k], 1));
    if (type <= 76) return pair(skinFirst, vignette(kCentre[k], 1));
    if (type <= 79) return pair(skinFirst, vignette(kBorder[k], 0));
    if (type <= 82) return pair(skinFirst, gradation(kShadowCurves[k]));
    if (type <= 85) return pair(skinFirst, gradation(kLightCurves[k]));
    const Block skyFirst = sky(kSky[k], 1);
    if (type <= 88) return pair(skyFirst, green(kGreen[k], 1));
    if (type <= 91) return pair(skyFirst, gradation(kShadowCurves[k]));
    if (type <= 94) return pair(skyFirst, gradation(kLightCurves[k]));
    if (type <= 97) return pair(skyFirst, detail(kDetails[k], 1));
    if (type <= 100) return pair(skyFirst, gradient(kEdge[k], kTop));
    if (type == 101) return single(detail(1.0f, 0));
    if (type == 102) return single(detail(0.4f, 0));
    // The count restarts because the two single types 101 and 102 break the steps of three. Type
    // 110 gives m = 1, hence amount 0.55 and level 0.875.
    const int m = (type - 103) % 3;  // the same from type 103 on
    if (type <= 105) return single({MaskKernel::SmoothLevel, 1.0f, 0.0f, 0, std::array<float, 3>{0.25f, 0.5f, 0.75f}[m]});
    if (type <= 108) return pair(detail(std::array<float, 3>{1.0f, 0.9f, 0.75f}[m], 0), detail(kDetails[m], 1));
    if (type <= 111)
        return single({MaskKernel::SuperVignette, std::array<float, 3>{0.35f, 0.55f, 0.75f}[m], 0.0f, 0,
                       std::array<float, 3>{0.75f, 0.875f, 1.0f}[m]});
    // Within the valid range only types 112 to 114 get this far.
    return single({MaskKernel::ExpVignette, kBorder[m], 0.0f});
}

void setBlend(Params& p, int k) {
    p.p[k][0] = 0.0f;  // blend mode
    p.p[k][1] = 100.0f;  // opacity
}
// Clears the whole row, since an earlier block may have used it for something else: a detail block
// puts opacity 100 into slot 5, which is the region slot of a skin block that follows it.
void setRegions(Params& p, int k) { std::memset(p.p[k], 0, sizeof(p.p[k])); }
void setPair(Params& p, int k, float a, float b) {
    p.p[k][0] = a;
    p.p[k][1] = b;
}

// Writes the block's values into the record (the rest stays as it is).
void fill(const Block& b, Params& p, float s, float show) {
    // The first index is the slider's place in the kernel's own order, so the same value moves
    // between cases: show sits in slot 3 for skin but in slot 4 for detail. The blend and region
    // slots come last in each case. The gradient and the three vignettes take no smoothing value.
    switch (b.kernel) {
        case MaskKernel::Skin:
        case MaskKernel::Green:
            p.p[0][0] = b.amount, p.p[1][0] = s, p.p[2][0] = b.invert, p.p[3][0] = show;
            setBlend(p, 4), setRegions(p, 5);
            break;
        case MaskKernel::Sky:
            p.p[0][0] = b.amount, p.p[1][0] = s, p.p[2][0] = b.invert, p.p[3][0] = show;
            setPair(p, 4, 0.0f, 1.0f), setBlend(p, 5), setRegions(p, 6);
            break;
        case MaskKernel::Detail:
        case MaskKernel::Saturation:
            p.p[0][0] = b.amount, p.p[1][0] = s, p.p[2][0] = 0.5f, p.p[3][0] = b.invert, p.p[4][0] = show;
            setBlend(p, 5), setRegions(p, 6);
            break;
        case MaskKernel::Gradation:
            p.p[0][0] = s, p.p[1][0] = 0.5f, p.p[2][0] = 0.0f, p.p[3][0] = show;
            // Six points stored as x, y pairs: for i = 3, entry 6 gets x = 0.6 and entry 7 the
            // fourth y of the curve, 0.9 for kCurveS.
            for (int i = 0; i < 6; ++i) p.p[4][2 * i] = 0.2f * (float)i, p.p[4][2 * i + 1] = kCurves[b.shape][i];
            setBlend(p, 5), setRegions(p, 6);
            break;
        case MaskKernel::Gradient:
            p.p[0][0] = b.amount, p.p[1][0] = 1.0f, p.p[2][0] = show;
            for (int i = 0; i < 4; ++i) p.p[3][i] = kLines[b.shape][i];
            setBlend(p, 4), setRegions(p, 5);
            break;
        case MaskKernel::Vignette:
            p.p[0][0] = b.amount, p.p[1][0] = b.invert, p.p[2][0] = show;
            setPair(p, 3, 0.5f, 0.5f), setBlend(p, 4), setRegions(p, 5);
            break;
        case MaskKernel::SmoothLevel:
            p.p[0][0] = b.amount, p.p[1][0] = s, p.p[2][0] = 0.5f, p.p[3][0] = 0.0f, p.p[4][0] = show;
            p.p[5][0] = b.level, setBlend(p, 6), setRegions(p, 7);
            break;
        case MaskKernel::SuperVignette:
            p.p[0][0] = b.amount, p.p[1][0] = 1.0f, p.p[2][0] = 1.0f, p.p[3][0] = show;
            setPair(p, 4, 0.5f, 0.5f), p.p[5][0] = b.level, setBlend(p, 6), setRegions(p, 7);
            break;
        case MaskKernel::ExpVignette:
            p.p[0][0] = b.amount, p.p[1][0] = 1.0f, p.p[2][0] = 0.0f, p.p[3][0] = show;
            setPair(p, 4, 0.5f, 0.5f), setBlend(p, 5), setRegions(p, 6);
            break;
    }
}

// The per-kernel entry; a name that selects no driver answers MP_UNKNOWNKERNEL instead of running
// nothing, so that a missing kernel is never taken for a built mask. The two level variants have
// no kernel name: their drivers are called directly.
int defaultRunner(const char* kernel, int width, int height, u16* src, u16* dst, Params* params) {
    if (std::strcmp(kernel, kernelName(MaskKernel::SmoothLevel)) == 0)
        return MP_CalcDetailMaskWithStrength(width, height, src, dst, 6, 6, params);
    if (std::strcmp(kernel, kernelName(MaskKernel::SuperVignette)) == 0)
        return MP_CalcExpVignetteMaskWithStrength(width, height, src, dst, 6, 6, params);
    const MP_KernelEntry* table = MP_GetKernelTable();
    // Left uninitialised, as MP_SelectKernels fills it; only the first count entries are read.
    std::array<int, MP_KERNEL_TABLE_SIZE> selected;
    const int count = MP_SelectKernels(kernel, selected.data());
    if (count == 0) return MP_UNKNOWNKERNEL;
    // One selected entry without a driver is enough to refuse the call, before anything has run.
    for (int k = 0; k < count; ++k)
        if (!table[selected[k]].driver) return MP_UNKNOWNKERNEL;
    return OpenCLManager::instance()->executeKernel(kernel, (unsigned)width, (unsigned)height, src, dst, 6, 6, params,
                                                    -1, 0.0f, 0.0f, 1, 1);
}

// Guards g_runner alone. An empty g_runner stands for defaultRunner.
QMutex g_runnerMutex;
SeriesMaskKernelRunner g_runner;

SeriesMaskKernelRunner currentRunner() {
    QMutexLocker lock(&g_runnerMutex);
    // Returns a copy, so the mutex is free again before a kernel runs, and a runner set meanwhile
    // affects the next mask rather than the current one.
    return g_runner ? g_runner : SeriesMaskKernelRunner(defaultRunner);
}

}  // namespace

void SeriesSetMaskKernelRunner(SeriesMaskKernelRunner runner) {
    QMutexLocker lock(&g_runnerMutex);
    g_runner = std::move(runner);
}

int SeriesCalcProtectMask(u16* image, int width, int height, int referenceWidth, int referenceHeight, int show,
                          int type, float smoothing) {
    // Types above the highest one act as no protection (no chooser offers them).
    if (type <= 0 || type > kSeriesProtectMaskTypes) return 0;
    // Tested after the type, so a request for no mask answers 0 even with a null image or an empty
    // size.
    if (!image) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    // Fetched once, so that both blocks of a pair go through the same runner, and before the
    // engine lock, so that the runner mutex is never waited for while the engine is held.
    const SeriesMaskKernelRunner runner = currentRunner();
    // Held until return: the cache is shared, and another holder of the engine between the
    // allocation and the last kernel could resize or overwrite it.
    SEngineLock lock;
    // A cache of another size is rebuilt at this one, so that callers comparing its size with the
    // image's find the mask they asked for.
    if (MP_GetMaskCacheRGB48() && (MP_GetMaskCacheWidth() != width || MP_GetMaskCacheHeight() != height))
        MP_FreeMaskCache(0);
    MP_AllocMaskCache(width, height, 1);
    // Both planes are needed; if one is missing, the other is given back too.
    if (!MP_GetMaskCacheRGB48() || !MP_GetMaskCacheGrey16A()) {
        MP_FreeMaskCache(0);
        return MP_OUTOFMEMORY;
    }
    // Has to come before the kernels: with show set, the last one paints into image, and the
    // unprocessed pixels would be lost.
    MP_MT_CopyRGB48(image, MP_GetMaskCacheRGB48(), width, height);

    // One record serves both blocks. fill replaces the slots its kernel uses, while the scale,
    // luminance weights, exponent and loop step set here carry over to the second call.
    Params params;
    MP_ClearParams(&params);
    params.previewscalingfactor = MP_CalcAspectRatio(referenceWidth, referenceHeight, width, height);
    MP_UI_GetLuminanceWeights(&params.lumr, &params.lumg, &params.lumb);
    params.kernel_exponent = MP_UI_GetKernelExponent();
    params.loopstep = MP_UI_GetLoopStep();

    const TypeBlocks blocks = blocksOf(type);
    const float shown = show ? 1.0f : 0.0f;
    int rc = MP_SUCCESS;
    if (blocks.combined) {
        // Passes show 0 whatever the caller asked for, because the second kernel reads the same
        // image and would otherwise work on a painted mask.
        fill(blocks.first, params, smoothing, 0.0f);
        rc = runner(kernelName(blocks.first.kernel), width, height, image, image, &params);
    }
    if (rc == MP_SUCCESS) {
        const Block& last = blocks.combined ? blocks.second : blocks.first;
        fill(last, params, smoothing, shown);
        rc = runner(kernelName(last.kernel), width, height, image, image, &params);
    }
    // Covers a pair that stopped halfway as well: the cache could then hold the first block's mask
    // alone, which is not the requested type.
    if (rc != MP_SUCCESS) {
        MP_FreeMaskCache(0);
        // Success is 1, so a positive code is negated to keep failures apart from it: 5 and -5
        // both come back as -5.
        return rc < 0 ? rc : -rc;
    }
    return 1;
}

int CExposureSeries::CalcProtectMask(u16* image, int width, int height, int referenceWidth, int referenceHeight,
                                     int show, int type, float smoothing) {
    return SeriesCalcProtectMask(image, width, height, referenceWidth, referenceHeight, show, type, smoothing);
}
