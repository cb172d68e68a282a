// The post-processing run: the recipe rendered over the cached working buffer in its fixed
// order, with the multi-pass procedures of tone mapping and de-noise and the film grain stage.
#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/startup.h"
#include "mp_engine.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"

// The state of one run, shared by its stages.
struct PPRunState {
    // Process() initialises hooks and panels by position, so these two must stay the first
    // members, in this order.
    PPHooks& hooks;
    // A copy held for the whole run, so its stages work from the same panel values.
    PPPanelSnapshot panels;
    // Points into the cached working buffer and is not owned. The stages change it in place, three
    // u16 per pixel.
    u16* image = nullptr;
    int width = 0;
    int height = 0;
    int fullWidth = 0;
    int fullHeight = 0;
    bool secondary = false;
    bool debug = false;
    bool playback = false;
    // Once set it stays set for the run, and step() then returns without running a kernel.
    bool aborted = false;
    // The image as it was before the first stage, owned by the run and freed at the end of
    // Process(). Null when no stage needs it or the allocation failed.
    u16* sourceCopy = nullptr;
    // Set by the first mask operator and kept to the end of the run, whereas maskActive drops
    // again at a mask-remove operator.
    bool maskSeen = false;
    bool maskActive = false;
    // A one-pixel depth map used when there is no real one. It lives in the run so that the
    // pointer in a record outlasts fillBase().
    u16 emptyDepth[3] = {0, 0, 0};
};

namespace {

const char* const kLocalContrast = "MP_calcPixelLocalContrast";
const char* const kBWPoint = "MP_calcPixelbwpoint";
constexpr float kCurveX[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};

bool cpuOnly(const char* kernel) { return MP_IsCpuOnlyKernel(kernel) == 1; }
bool cpuOnly(const QString& kernel) { return cpuOnly(kernel.toLatin1().constData()); }

void logLine(PPRunState& run, const QString& line) {
    if (run.hooks.log) run.hooks.log(line);
}

void logTiming(PPRunState& run, double start, const char* stage) {
    logLine(run, QString::asprintf("%11.4f ms %s", MP_TimerElapsedMs(start), stage));
}

// The stage banner: the name, a blank and dashes, 67 characters in all.
void logBanner(PPRunState& run, const char* name) {
    // "Post-Processing" has 15 characters, so it is followed by the blank and 51 dashes.
    QString line = QString::fromLatin1(name) + QLatin1Char(' ');
    while (line.size() < 67) line += QLatin1Char('-');
    logLine(run, line);
}

// One engine step. A kernel without a driver (MP_UNKNOWNKERNEL) is skipped with a log line; a failing kernel is
// logged with the operator and the code and the run goes on; an abort marks the run.
void step(PPRunState& run, const QString& operatorName, const char* kernel, const u16* src, u16* dst, Params* params,
          int progressId, float offset, float scale, bool upload, bool readBack) {
    // Asked before the kernel as well as after it, so that an abort raised between two steps, for
    // example during a blend, stops the next one.
    if (run.aborted || MP_UI_GetAbort()) {
        run.aborted = true;
        return;
    }
    // A secondary run must not move the main run's progress display, so the caller's range is
    // replaced.
    if (run.secondary) progressId = -1, offset = 0.0f, scale = 0.0f;
    // The size is filled in here for all callers; a record passed to step() needs no width or
    // height of its own.
    params->width = run.width;
    params->height = run.height;
    // Without a runKernel hook each step counts as an unavailable kernel: it is logged and the
    // image stays as it is.
    const int rc = run.hooks.runKernel
                       ? run.hooks.runKernel(kernel, run.width, run.height, src, dst, params, progressId, offset, scale,
                                             upload, readBack)
                       : MP_UNKNOWNKERNEL;
    // The flag is read again because it may have been raised while a kernel ran that still
    // returned success.
    if (rc == MP_ABORTED || MP_UI_GetAbort()) {
        run.aborted = true;
        return;
    }
    if (rc == MP_UNKNOWNKERNEL)
        logLine(run, QStringLiteral("Post-Processing: %1 skipped, kernel %2 is not available")
                         .arg(operatorName, QString::fromLatin1(kernel)));
    else if (rc != MP_SUCCESS)
        logLine(run, QStringLiteral("Post-Processing: %1 (%2) failed with code %3")
                         .arg(operatorName, QString::fromLatin1(kernel))
                         .arg(rc));
}

// The caller's part of a record: zeroed, then scaling, weights, exponent, loop step, depth map.
void fillBase(PPRunState& run, void* source, Params& p) {
    // Clearing comes first, since it would wipe the fields set below. Luminance range and
    // parameter rows stay zero until the caller fills them.
    MP_ClearParams(&p);
    p.previewscalingfactor = MP_CalcAspectRatio(run.fullWidth, run.fullHeight, run.width, run.height);
    MP_UI_GetLuminanceWeights(&p.lumr, &p.lumg, &p.lumb);
    p.kernel_exponent = MP_UI_GetKernelExponent();
    p.loopstep = MP_UI_GetLoopStep();
    p.depthmapwidth = 1;
    p.depthmapheight = 1;
    p.depthmap = run.emptyDepth;
    if (source && run.hooks.depthMap) {
        void* buffer = nullptr;
        int w = 0, h = 0;
        if (run.hooks.depthMap(source, &buffer, &w, &h) && buffer && w > 0 && h > 0)
            p.depthmap = buffer, p.depthmapwidth = w, p.depthmapheight = h;
    }
}

// A slot that does not exist clears the row, so the -1 from geometrySlot() can be passed directly.
// The copy takes a full row, which therefore must not be larger than pfValues.
void copyRow(Params& p, int row, const PPOperator& op, int slot) {
    if (row < 0 || row >= MP_MAX_PARAMETER) return;
    if (slot >= 0 && slot < (int)op.params.size())
        std::memcpy(p.p[row], op.params[slot].pfValues, sizeof(p.p[row]));
    else
        std::memset(p.p[row], 0, sizeof(p.p[row]));
}

// Rows beyond the operator's slots are not touched: with 5 slots, rows 5 and up keep what they
// held. Callers therefore start from a cleared record.
void copyRows(Params& p, const PPOperator& op) {
    const int rows = std::min((int)op.params.size(), MP_MAX_PARAMETER);
    for (int k = 0; k < rows; ++k) copyRow(p, k, op, k);
}

// Searched from the end, so the last geometry slot counts if there are several; -1 when there is
// none.
int geometrySlot(const PPOperator& op) {
    for (int k = (int)op.params.size() - 1; k >= 0; --k)
        if (op.params[k].eType == eGEO) return k;
    return -1;
}

// A curve lies in the row as x, y pairs: row[0] = 0, row[1] = y[0], row[2] = 0.2, row[3] = y[1],
// twelve floats in all.
void setCurve(float* row, const float y[6]) {
    for (int i = 0; i < 6; ++i) row[2 * i] = kCurveX[i], row[2 * i + 1] = y[i];
}

// The multi-pass procedures zero the mode value in their earlier passes, except for values in this
// range, both ends included.
bool keepsChannelMode(float mode) { return mode >= 37.0f && mode <= 42.0f; }

// Light passes and 3D detail iterations of a local tone mapping.
void toneMappingProcedure(PPRunState& run, const PPOperator& op, const char* kernel, Params& p, float o, float s,
                          bool upload, bool readBack) {
    const int m = MP_UI_GetTonemappingMultiple();
    const int iterations = std::max(0, MP_UI_GetTM3dIterations());
    // Progress is split into 2 * iterations + 21 units. With m = 2 and 3 iterations that is 27:
    // the first pass takes 18, the light passes start at 18 and 19, the iterations fill 20 to 25
    // and the last sharpening starts at 26.
    const float u = s / (float)(2 * iterations + 21);
    const int geo = geometrySlot(op);
    u16* image = run.image;
    // Read before the light passes zero both values; the 3D iterations further down need it as
    // their first parameter.
    const float d = std::max(p.p[3][0], p.p[4][0]);
    if (m > 0) {
        const float v = p.p[1][0];
        // Lowers the value when light passes follow, while 0 and 1 stay fixed: 0.5 becomes about
        // 0.076 + 0.25 = 0.326.
        p.p[1][0] = std::pow(v, 2.71f) * v + (1.0f - v) * v;
    }
    // The caller's read-back is passed on here only if this is the last step; otherwise a later
    // pass carries it.
    step(run, op.name, kernel, image, image, &p, 5, o, (float)(20 - m) * u, upload,
         iterations == 0 && m == 0 ? readBack : false);
    const int prePass = MP_UI_GetSupersampling();
    // Supersampling is off during the light passes and restored straight after them. The saved
    // setting still decides how these passes and the iterations upload and read back.
    MP_UI_SetSupersampling(0);
    for (int k = 0; k < m; ++k) {
        p.p[0][0] = 0.0f;
        // Each pass moves the value halfway towards 0.5: 0.326 becomes 0.413, then 0.457.
        p.p[1][0] = p.p[1][0] * 0.5f + 0.25f;
        p.p[3][0] = p.p[4][0] = 0.0f;
        copyRow(p, 7, op, geo);
        step(run, op.name, kernel, image, image, &p, 5, o + (float)(20 - m + k) * u, u, prePass != 0,
             prePass != 0 || (k == m - 1 && iterations == 0 && readBack));
    }
    MP_UI_SetSupersampling(prePass);
    if (iterations > 0) {
        // Sets the strength k / t of iteration k. With 2 iterations t is 3.4 and the strengths are
        // about 0.29 and 0.59; with 20 iterations t is 14 and they run from 0.07 to 1.43.
        const float t = (1.7f - (float)(iterations - 2) / 18.0f) * (float)iterations;
        const bool pre = prePass != 0;
        for (int k = 1; k <= iterations; ++k) {
            p.p[0][0] = d;
            p.p[1][0] = (float)k / t;
            copyRow(p, 2, op, geo);
            step(run, op.name, "MP_calcPixelSubSharpen", image, image, &p, 5, o + (float)(20 + 2 * (k - 1)) * u, u,
                 pre, pre);
            // Row 2 is shared by the two kernels of an iteration: sharpening gets the geometry
            // there, de-noise the operator's own slot 2. It has to be refilled before each step.
            copyRow(p, 2, op, 2);
            step(run, op.name, "MP_calcPixelSubDeNoiseAverage", image, image, &p, 5,
                 o + (float)(21 + 2 * (k - 1)) * u, u, pre, pre);
        }
        copyRow(p, 2, op, 2);
        // Last step of the procedure, so the caller's read-back is honoured here. It runs with the
        // strength of the last iteration, still in row 1.
        step(run, op.name, "MP_calcPixelSubSharpen", image, image, &p, 5, o + (float)(20 + 2 * iterations) * u, u,
             pre, pre || readBack);
    }
}

struct TwoPassFamily {
    const char* kernel;
    const char* second;
    bool hd;  // second pass values of the HD kernels
    // Part of the operator's progress range given to the first pass; the second pass gets the
    // remainder.
    float firstShare;
};
const TwoPassFamily kTwoPass[] = {
    {"MP_calcPixelDeNoiseLumHD", "MP_calcPixelDeNoiseLumHD", true, 0.75f},
    {"MP_calcPixelDeNoiseHD", "MP_calcPixelDeNoiseHD", true, 0.75f},
    {"MP_calcPixelDeNoiseLumUHD", "MP_calcPixelDeNoiseLumHD", false, 0.75f},
    {"MP_calcPixelDeNoiseUHD", "MP_calcPixelDeNoiseHD", false, 0.75f},
    {"MP_calcPixelDeNoiseLumU2HD", "MP_calcPixelDeNoiseLumHD", false, 0.85f},
    {"MP_calcPixelDeNoiseU2HD", "MP_calcPixelDeNoiseHD", false, 0.85f},
};

void twoPassProcedure(PPRunState& run, const PPOperator& op, const TwoPassFamily& family, Params& p, float o, float s,
                      bool upload, bool readBack) {
    // The first pass changes row 3, so the second one starts again from the operator's own values.
    const Params saved = p;
    if (!keepsChannelMode(p.p[3][0])) p.p[3][0] = 0.0f;
    const bool sameKernel = std::strcmp(family.kernel, family.second) == 0;
    // The pixels need to pass through main memory between the passes only if one kernel is
    // CPU-only and the other is not. The same flag is the read-back of the first pass and the
    // upload of the second.
    const bool handOver = !sameKernel && cpuOnly(family.kernel) != cpuOnly(family.second);
    step(run, op.name, family.kernel, run.image, run.image, &p, 5, o, s * family.firstShare, upload, handOver);
    p = saved;
    p.p[0][0] *= 0.33333f;
    // The HD kernels halve the value. The others map it into 0.2 to 1: 0 becomes 0.2, 0.5 becomes
    // 0.6 and 1 stays 1.
    p.p[1][0] = family.hd ? p.p[1][0] * 0.5f : std::clamp(p.p[1][0], 0.0f, 1.0f) * 0.8f + 0.2f;
    step(run, op.name, family.second, run.image, run.image, &p, 5, o + s * family.firstShare,
         s * (1.0f - family.firstShare), handOver, readBack);
}

void iterativeDeNoise(PPRunState& run, const PPOperator& op, const char* kernel, Params& p, float o, float s,
                      bool upload, bool readBack) {
    const Params saved = p;
    // The slider gives 1 to 200 passes: 0 yields 1, 0.5 yields 100 and 1 yields 200.
    const int count = (int)(p.p[2][0] * 199.0f + 1.0f);
    const float s0 = p.p[0][0], q0 = p.p[1][0];
    int n = 1;
    for (int k = 1; k <= count; ++k)
        if (s0 * std::pow(0.9659f, (float)(k - 1)) > 0.001f) n = k;
    for (int k = 1; k <= n; ++k) {
        // Starts from the saved record each time; the factors are powers of k and would otherwise
        // compound.
        p = saved;
        p.p[0][0] = s0 * std::pow(0.9659f, (float)(k - 1));
        p.p[1][0] = q0 * std::pow(0.5f, (float)(k - 1));
        if (k < n && !keepsChannelMode(p.p[4][0])) p.p[4][0] = 0.0f;
        // Pass k covers the share from k to k + 1 of n + 1 parts. With n = 4 and s = 1 the passes
        // start at 0.2, 0.4, 0.6 and 0.8, and the last ends at 1.
        const float offset = o + (float)k * s / (float)(n + 1);
        // The caller's upload applies to the first pass and its read-back to the last; the passes
        // between ask for neither.
        step(run, op.name, kernel, run.image, run.image, &p, 5, offset, s / (float)(n + 1), k == 1 && upload,
             k == n && readBack);
        if (!run.secondary) SetStepProgress(5, offset);
    }
}

// Natural or fractal grain, P passes with the seeds moving on, then the protection blend.
void grainKind(PPRunState& run, CPostProcessing* pp, bool natural) {
    const PPPanelSnapshot& g = run.panels;
    const int passes = std::clamp(g.grainQualityIndex + 1, 1, 3);
    const int mode = std::clamp(g.grainColorMode, 0, 2);
    const int protect = natural ? g.naturalGrainProtect : g.fractalGrainProtect;
    bool masked = false;
    // Has to run before the grain loop, so that the hook sees the image without grain. The blend
    // after the loop depends on its result.
    if (pp->m_pSource && run.hooks.calcProtectMask)
        masked = run.hooks.calcProtectMask(pp->m_pSource, run.image, run.width, run.height, run.fullWidth, run.fullHeight,
                                  protect);
    static const char* const kNatural[3] = {"MP_calcPixelAnalogGrain", "MP_calcPixelAnalogHSVGrain",
                                            "MP_calcPixelAnalogHSLGrain"};
    static const char* const kFractal[3] = {"MP_calcPixelFractalGrain", "MP_calcPixelFractalHSVGrain",
                                            "MP_calcPixelFractalHSLGrain"};
    // Strength over the curve positions of kCurveX: flat, rising, falling, and strong at both
    // ends. Natural grain picks one by the tonal mask setting, fractal grain uses the flat one.
    static const float kTonal[4][6] = {{1, 1, 1, 1, 1, 1},
                                       {0, 0.05f, 0.15f, 0.4f, 0.85f, 1},
                                       {1, 0.85f, 0.4f, 0.15f, 0.05f, 0},
                                       {1, 0.7f, 0.1f, 0.1f, 0.7f, 1}};
    for (int k = 0; k < passes; ++k) {
        Params p;
        fillBase(run, nullptr, p);
        p.depthmap = run.emptyDepth;
        // The passes get 100, 50 and 33.3.
        const float opacity = 100.0f / (float)(k + 1);
        if (natural) {
            // The small addend keeps form 0 just above zero.
            p.p[0][0] = (float)g.grainForm / 17.0f + 0.000001f;
            // The strength is divided among the passes: with three passes each one gets a third.
            p.p[1][0] = g.naturalGrainIso / (float)passes;
            p.p[2][0] = g.naturalGrainSize;
            // Each pass needs another seed, or the same pattern would be laid over itself. A start
            // value r gives r, r + 17 and r + 34.
            p.p[3][0] = g.naturalGrainRandom + 17.0f * (float)k;
            setCurve(p.p[4], kTonal[std::clamp(g.grainTonalMask, 0, 3)]);
            p.p[5][2] = p.p[5][3] = p.p[5][4] = 1.0f;
            p.p[6][0] = 0.0f;
            p.p[6][1] = opacity;
        } else {
            p.p[0][0] = g.fractalGrainIso / (float)passes;
            p.p[1][0] = g.fractalGrainRandom + 13.0f * (float)k;
            p.p[2][0] = g.fractalGrainIterations;
            setCurve(p.p[3], kTonal[0]);
            p.p[4][0] = 0.0f;
            p.p[4][1] = opacity;
        }
        const char* kernel = natural ? kNatural[mode] : kFractal[mode];
        // Upload and read-back are both requested because the mask blend and the hooks around this
        // stage work on run.image in memory. Three passes start at 0.25, 0.333 and 0.417 of the
        // progress.
        step(run, QStringLiteral("Grain"), kernel, run.image, run.image, &p, 5,
             0.25f + 0.25f * (float)k / (float)passes, 0.25f / (float)passes, true, true);
    }
    // The blend needs both cache planes at exactly this image's size, and it is left out after an
    // abort.
    if (masked && protect > 0 && MP_GetMaskCacheRGB48() && MP_GetMaskCacheGrey16A() && MP_GetMaskCacheWidth() == run.width &&
        MP_GetMaskCacheHeight() == run.height && run.hooks.blendByMask && !run.aborted)
        run.hooks.blendByMask(run.width, run.height, MP_GetMaskCacheRGB48(), run.image, MP_GetMaskCacheGrey16A());
    // Released whether or not a mask was made, so that a following grain stage does not meet this
    // one's mask.
    MP_FreeMaskCache(0);
}

// Returns null when memory runs out; otherwise the caller releases the copy with std::free. A
// pixel takes 6 bytes, and the casts keep the product from overflowing int on large images.
u16* copyOf(const u16* image, int width, int height) {
    auto* copy = static_cast<u16*>(std::malloc((size_t)width * (size_t)height * 6));
    if (copy) MP_MT_CopyRGB48(image, copy, width, height);
    return copy;
}

}  // namespace

// Asks the engine whether the kernel does anything with these parameter values. The bActive switch
// is not looked at here; the callers test it themselves.
bool CPostProcessing::isOperatorActive(const PPOperator& op) const {
    Params p;
    MP_ClearParams(&p);
    copyRows(p, op);
    return MP_IsKernelActive(op.Kernel.toLatin1().constData(), &p) != 0;
}

// Tells whether the step at `index` must upload its input. An operator's stages run as smoothing,
// kernel, black and white point, so going backwards they are asked in reverse, and the first one
// found decides.
bool CPostProcessing::previousStepOnCpu(int index) const {
    for (int k = std::min(index, (int)m_vOperators.size()) - 1; k >= 0; --k) {
        const PPOperator& op = m_vOperators[k];
        if (!op.bActive) continue;
        if (op.bCalcBW) return cpuOnly(kBWPoint);
        if (isOperatorActive(op)) return cpuOnly(op.Kernel);
        if (op.iprecalcSmooth > 0) return cpuOnly(kLocalContrast);
    }
    // Nothing ran before, so the image is still in the working buffer in memory.
    return true;
}

// Counterpart for the read-back: the stages are asked in running order, since the first one that
// will run is the one that takes over the image.
bool CPostProcessing::nextStepOnCpu(int index) const {
    for (int k = std::max(index + 1, 0); k < (int)m_vOperators.size(); ++k) {
        const PPOperator& op = m_vOperators[k];
        if (!op.bActive) continue;
        if (op.iprecalcSmooth > 0) return cpuOnly(kLocalContrast);
        if (isOperatorActive(op)) return cpuOnly(op.Kernel);
        if (op.bCalcBW) return cpuOnly(kBWPoint);
    }
    // After the last operator the image has to be back in memory for the finishing stages.
    return true;
}

// `index` addresses the stack and its neighbours; `activeIndex` counts switched-on operators and
// serves the progress range.
void CPostProcessing::runOperator(int index, int activeIndex, int activeCount, PPRunState& run) {
    const PPOperator& op = m_vOperators[index];
    const QByteArray kernelName = op.Kernel.toLatin1();
    const char* kernel = kernelName.constData();
    const float n = (float)activeCount;
    const float j = (float)activeIndex;
    const bool main = !run.secondary;
    const bool active = isOperatorActive(op);
    const int geo = geometrySlot(op);

    Params p;
    fillBase(run, m_pSource, p);
    copyRows(p, op);
    // Measured on the operator's input, so it has to come before the smoothing and the kernel
    // change the image.
    if (op.bReadBWPoint) MP_CalcLuminanceMinMax((float)run.width, (float)run.height, run.image, &p.lummin, &p.lummax);

    const bool isMask = MP_IsMaskKernel(kernel) == 1;
    if (isMask) {
        MP_AllocMaskCache(run.width, run.height, run.maskActive ? 0 : 1);
        // Stays in force for the operators that follow; Process() restores the saved mode after
        // the stack.
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
        run.maskSeen = true;
        run.maskActive = true;
    }

    // Operator j of n owns the range from j/n to (j + 1)/n, and smoothing takes its first half.
    // With n = 4 and j = 1, smoothing starts at 0.25 and the kernel at 0.375.
    float o = j / n, s = 1.0f / n;
    const bool smoothed = op.iprecalcSmooth > 0;
    if (smoothed) {
        // Copied to keep the base fields and the luminance range; the rows are cleared because the
        // local-contrast kernel reads them in its own layout.
        Params smooth = p;
        std::memset(smooth.p, 0, sizeof(smooth.p));
        smooth.p[0][0] = 0.05f;
        smooth.p[1][0] = 0.0f;
        const float curveY[6] = {1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 1.0f};
        setCurve(smooth.p[2], curveY);
        smooth.p[3][0] = 0.0f;
        // By the slot order of PPOperator the slot before the geometry is the blend slot. Its
        // second value is handed on, or 100 when no slot precedes the geometry.
        smooth.p[3][1] = geo > 0 ? op.params[geo - 1].pfValues[1] : 100.0f;
        if (geo >= 0) copyRow(smooth, 4, op, geo);
        // Whoever reads the image next decides: this operator's kernel if it is active, then its
        // black and white point, then the following operators.
        const bool readBack = active ? cpuOnly(kernel) : (op.bCalcBW ? cpuOnly(kBWPoint) : nextStepOnCpu(index));
        step(run, op.name, kLocalContrast, run.image, run.image, &smooth, 5, j / n, 0.5f / n,
             previousStepOnCpu(index), readBack);
        o = (j + 0.5f) / n;
        s = 0.5f / n;
    }
    copyRows(p, op);
    if (main && run.hooks.progressMessage) run.hooks.progressMessage(5, op.name, o);

    const bool upload = smoothed ? cpuOnly(kLocalContrast) : previousStepOnCpu(index);
    const bool readBack = op.bCalcBW ? cpuOnly(kBWPoint) : nextStepOnCpu(index);

    const TwoPassFamily* family = nullptr;
    for (const TwoPassFamily& f : kTwoPass)
        if (op.Kernel == QLatin1String(f.kernel)) family = &f;
    // The order of the tests matters: tone mapping has its procedure in both kinds of run, while
    // the de-noise procedures run in main runs only and a secondary run takes a single step for
    // the same kernels.
    if (MP_IsToneMappingKernel(kernel) == 1) {
        toneMappingProcedure(run, op, kernel, p, o, s, upload, readBack);
    } else if (MP_IsOriginalBlendKernel(kernel) == 1) {
        // Without the source copy a source-blend operator leaves the image as it is.
        if (run.sourceCopy) step(run, op.name, kernel, run.sourceCopy, run.image, &p, 5, o, s, upload, readBack);
    } else if (main && family) {
        twoPassProcedure(run, op, *family, p, o, s, upload, readBack);
    } else if (main && op.Kernel == QLatin1String("MP_calcPixelDeNoiseLumIterHD")) {
        iterativeDeNoise(run, op, kernel, p, o, s, upload, readBack);
    } else {
        step(run, op.name, kernel, run.image, run.image, &p, 5, o, s, upload, readBack);
    }

    if (op.bCalcBW) {
        // The black and white point kernel gets empty rows and a range measured anew, since the
        // kernel above has changed the image.
        std::memset(p.p, 0, sizeof(p.p));
        MP_CalcLuminanceMinMax((float)run.width, (float)run.height, run.image, &p.lummin, &p.lummax);
        // The last step that really ran decides about the upload: the kernel, else the smoothing,
        // else an earlier operator.
        const bool bwUpload = active ? cpuOnly(kernel) : (smoothed ? cpuOnly(kLocalContrast) : previousStepOnCpu(index));
        step(run, op.name, kBWPoint, run.image, run.image, &p, -1, 0.0f, 0.0f, bwUpload, nextStepOnCpu(index));
    }
    if (main) SetStepProgress(5, (j + 1.0f) / n);

    // Asked after the steps, as the cache may be missing or have another size; then neither the
    // blend nor the refresh below touches it.
    const bool cacheFits = MP_GetMaskCacheRGB48() && MP_GetMaskCacheWidth() == run.width &&
                           MP_GetMaskCacheHeight() == run.height;
    // Limits the operator's effect by the mask: the cache holds the image from before this
    // operator together with the mask plane. Mask operators themselves are not blended.
    if (run.maskSeen && cacheFits && !isMask && run.hooks.blendByMask && !run.aborted)
        run.hooks.blendByMask(run.width, run.height, MP_GetMaskCacheRGB48(), run.image, MP_GetMaskCacheGrey16A());
    if (MP_IsMaskRemoveKernel(kernel) == 1) run.maskActive = false;
    // Refreshes the cached image after the blend, so that the next operator is blended against its
    // own input.
    if (run.maskActive && cacheFits) MP_MT_CopyRGB48(run.image, MP_GetMaskCacheRGB48(), run.width, run.height);
}

bool CPostProcessing::Process(int fullWidth, int fullHeight, bool secondary) {
    readFilmTypeSettings();
    PPResultBuffer& buffer = PPWorkingBuffer(secondary);
    // Leaves before the abort flag, the process state or the panorama mode are touched, so there
    // is nothing to restore.
    if (!buffer.pixels || buffer.width < 1 || buffer.height < 1) return false;
    PPRunState run{PPGetHooks(), PPCurrentPanelSnapshot()};
    run.image = buffer.pixels;
    run.width = buffer.width;
    run.height = buffer.height;
    // An unknown full size falls back to the buffer size, as if the buffer were the full image.
    run.fullWidth = fullWidth > 0 ? fullWidth : buffer.width;
    run.fullHeight = fullHeight > 0 ? fullHeight : buffer.height;
    run.secondary = secondary;
    run.debug = MP_UI_GetDebugOutput() != 0;
    run.playback = MP_UI_GetAnimMode() == 1;
    const bool main = !secondary;
    const PPPanelSnapshot& panels = run.panels;
    const double start = MP_TimerNow();

    if (main && run.debug && !run.playback) logLine(run, QStringLiteral("BEGIN"));
    if (main) {
        MP_UI_ReleaseScratchBuffer();
        // Paired with the reset to 0 at the end; there must be no return in between.
        MP_UI_SetProcessState(1);
        // Once the program is asked to end, every run is aborted from its start.
        MP_UI_SetAbort(TerminationRequested() ? 1 : 0);
        if (run.hooks.mainRunStarted) run.hooks.mainRunStarted();
    }
    const int panorama = MP_UI_GetPanoramaMode();
    // Panorama mode is off for buffers under 500 pixels on either side, and the saved value is put
    // back at the end.
    if (run.width < 500 || run.height < 500) MP_UI_SetPanoramaMode(0);

    // The copies, made only when a stage needs them.
    // The intensity blend runs in main runs only.
    const bool needStackCopy = main && std::fabs(panels.stackIntensity - 0.5f) > 0.001f;
    bool needSource = panels.hslAmount > 0.0f;
    for (const PPOperator& op : m_vOperators)
        if (op.bActive && MP_IsOriginalBlendKernel(op.Kernel.toLatin1().constData()) == 1) needSource = true;
    // Taken before the first stage, so that the source-blend operators and the HSL blend work
    // against the unprocessed image.
    if (needSource) run.sourceCopy = copyOf(run.image, run.width, run.height);

    // Must come before the stages, because fillBase() reads these weights for each record. A
    // negative first option weight leaves the current ones in place.
    if (panels.scaChecked && run.hooks.luminanceFromImage) {
        run.hooks.luminanceFromImage(run.image, run.width, run.height);
    } else if (!panels.scaChecked && panels.optionWeights[0] >= 0.0f) {
        MP_UI_SetLuminanceWeights(panels.optionWeights[0], panels.optionWeights[1], panels.optionWeights[2]);
    }

    if (main && !m_bShowStructureDetection) {
        runOptimizer(false, panels, run.fullWidth, run.fullHeight, run.image, run.width, run.height);
    }
    // The film type runs once per run, before the stack for 0 and after it otherwise.
    if (panels.filmTypePrePost == 0) {
        if (run.debug && !run.playback && main) logBanner(run, "Process Filmtype (Pre)");
        if (run.hooks.filmType)
            run.hooks.filmType(this, run.fullWidth, run.fullHeight, secondary, run.image, run.width, run.height);
    }
    // Copied after the optimiser and an early film type, so the intensity blend covers the
    // operator stack alone. Without a buffer the blend is left out.
    u16* stackInput = needStackCopy ? PPStackInputBuffer(run.width, run.height) : nullptr;
    if (stackInput) MP_MT_CopyRGB48(run.image, stackInput, run.width, run.height);

    if (main && run.debug && !run.playback) logBanner(run, "Post-Processing");
    int activeCount = 0;
    for (const PPOperator& op : m_vOperators) activeCount += op.bActive ? 1 : 0;
    const int n = std::max(1, activeCount);
    // Saved because a mask operator switches the mode to CPU for the rest of the stack.
    const int forceMode = MP_UI_GetCalcForceMode();
    for (int i = 0, j = 0; i < (int)m_vOperators.size(); ++i) {
        if (!m_vOperators[i].bActive) continue;
        runOperator(i, j++, n, run);
    }
    // Frees the stack's mask before the grain stage uses the same cache for its own.
    MP_FreeMaskCache(0);
    MP_UI_SetCalcForceMode(forceMode);

    if (stackInput) {
        if (main && std::fabs(panels.stackIntensity - 0.5f) > 0.001f && !run.aborted) {
            const double blendStart = MP_TimerNow();
            if (!run.playback) logBanner(run, "PP-Intensity Blending");
            // A setting of 0.25 gives the factor 0.5, and 1 gives 2.
            MP_MT_BlendRGB48(stackInput, run.image, run.width, run.height, 2.0f * panels.stackIntensity);
            if (!run.playback) logTiming(run, blendStart, "PP-Intensity Blending");
        }
    }
    if (main) SetStepProgress(5, 1.0f);

    const bool layers = main && MP_UI_GetBatchMode() == 0;
    // Called at two places, of which spOptimizeChecked selects one: ahead of the HSL blend and the
    // late optimiser, or after the grain.
    auto selectivePainter = [&] {
        if (!layers || MP_UI_GetSelectivePainterActive() == 0 || !run.hooks.selectivePainter) return;
        const double t = MP_TimerNow();
        run.hooks.selectivePainter(this, run.fullWidth, run.fullHeight, secondary, run.image, run.width, run.height);
        if (run.debug) logTiming(run, t, "SelectivePainter()");
    };
    if (panels.spOptimizeChecked) selectivePainter();

    if (run.sourceCopy && panels.hslAmount > 0.0f && run.hooks.hslBlend && !run.aborted) {
        const double t = MP_TimerNow();
        run.hooks.hslBlend(run.width, run.height, panels.hslAmount, run.sourceCopy, run.image, panels.hslMode);
        if (run.debug) logTiming(run, t, "HSL-Blend");
    }
    if (main && !m_bShowStructureDetection) {
        runOptimizer(true, panels, run.fullWidth, run.fullHeight, run.image, run.width, run.height);
    }
    if (panels.filmTypePrePost != 0) {
        if (run.debug && !run.playback && main) logBanner(run, "Process Filmtype (Post)");
        if (run.hooks.filmType)
            run.hooks.filmType(this, run.fullWidth, run.fullHeight, secondary, run.image, run.width, run.height);
    }
    if (panels.colorToneIndex > 0 && run.hooks.colorTones)
        run.hooks.colorTones(this, run.fullWidth, run.fullHeight, secondary, run.image, run.width, run.height,
                             panels.colorToneIndex, panels.colorToneOpacity, panels.colorToneSaturation);
    if (run.hooks.virtualDetail)
        run.hooks.virtualDetail(this, run.fullWidth, run.fullHeight, secondary, run.image, run.width, run.height);
    if (main) {
        if (panels.naturalGrainOn) grainKind(run, this, true);
        if (panels.fractalGrainOn) grainKind(run, this, false);
    }
    if (!panels.spOptimizeChecked) selectivePainter();
    // Unlike the painter and the colour module, the stencil also runs in secondary runs and in
    // batch mode.
    if (MP_UI_GetStencilActive() != 0 && run.hooks.stencil) {
        const double t = MP_TimerNow();
        run.hooks.stencil(this, run.fullWidth, run.fullHeight, secondary, run.image, run.width, run.height);
        if (run.debug) logTiming(run, t, "StencilPainter()");
    }
    if (layers && MP_UI_GetColorModuleActive() != 0 && run.hooks.colorModule) {
        const double t = MP_TimerNow();
        run.hooks.colorModule(this, run.fullWidth, run.fullHeight, secondary, run.image, run.width, run.height);
        if (run.debug) logTiming(run, t, "ColorModule()");
    }
    // Comes after the other image stages, so it acts on their combined result.
    if (run.hooks.lut) run.hooks.lut(this, run.fullWidth, run.fullHeight, secondary, run.image, run.width, run.height);
    // Focus peaking is drawn on the displayed copy only (postProcessingPixmap), never into the
    // result that is saved, printed, put into undo points or handed to the batch.

    std::free(run.sourceCopy);
    run.sourceCopy = nullptr;
    // Catches an abort raised after the last kernel step. It must be read before the flag is reset
    // further down, since the return value depends on it.
    if (MP_UI_GetAbort()) run.aborted = true;
    // A secondary run leaves the flag alone, because it says nothing about the main buffer.
    if (main && !run.aborted) m_bRecalculate = false;
    MP_UI_SetPanoramaMode(panorama);

    if (main && run.debug && !run.playback) logLine(run, QStringLiteral("END"));
    if (run.debug) logTiming(run, start, "Process()");
    if (run.hooks.countStatistic)
        run.hooks.countStatistic("m_iHighestPPCalcTime", (int)MP_TimerElapsedMs(start));
    if (main) {
        MP_UI_SetProcessState(0);
        if (MP_UI_GetAbort() == 1) MP_UI_ReleaseScratchBuffer();
        // Clears a user's abort so that it does not reach later work; when the program is ending
        // the flag stays up.
        MP_UI_SetAbort(TerminationRequested() ? 1 : 0);
    }
    return !run.aborted;
}
