/*
 * Answers questions about a filter from its kernel name: whether its sliders leave the picture
 * unchanged, how far it reaches, which parameter slots it uses and whether it has to run on the
 * CPU. A query finds the name through an index over a fixed table, then returns the entry's value,
 * a value computed from the sliders, or a default when nothing matches. The indexes are built
 * together at the first query and stay constant; the force-CPU flags are the state that changes at
 * run time, written by the speed comparison and the settings loader.
 */
#include "framework/mp_kernel_props.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "framework/mp_kernel_props_tables.h"
#include "framework/mp_name_index.h"

// Indexed by MP_ForceCpuFlag. Entry 0 is no verdict but the counter of settings loads since the
// last measurement. Until the flags are loaded or measured they are 0, which leaves the kernels to
// the device.
u32 g_forceCpuFlags[MP_FORCECPU_COUNT] = {};

// The position of a key is its MP_ForceCpuFlag value, so both lists must change together;
// otherwise a verdict is saved and loaded under another kernel's key.
const char* const MP_ForceCpuKeys[MP_FORCECPU_COUNT] = {
    "forceCPU_MP_loaded",
    "forceCPU_MP_calcPixelReExposePicture",
    "forceCPU_MP_calcPixelSyntheticExposePicture",
    "forceCPU_MP_calcPixelColorIntensity",
    "forceCPU_MP_calcPixelDeNoiseMedian",
    "forceCPU_MP_calcPixelSharpen",
    "forceCPU_MP_calcPixelColorSpaceConversion",
    "forceCPU_MP_calcPixelDeNoiseLumHD",
    "forceCPU_MP_calcPixelHDLumSharpen",
    "forceCPU_MP_calcPixelHDRlumentropy",
    "forceCPU_MP_calcPixelHDRlumrgb",
    "forceCPU_MP_calcPixelHDRlinear",
    "forceCPU_MP_calcPixelHDRloglinear",
    "forceCPU_MP_calcPixelHDRquadriclinear",
    "forceCPU_MP_calcPixelHDRsatlig",
};

namespace {

// The two overloads let one NameIndex constructor take plain lists of names as well as tables of
// records with a name field.
inline const char* entryName(const char* name) { return name; }
template <typename Entry>
const char* entryName(const Entry& entry) {
    return entry.name;
}

// The name index of one of the fixed tables below.
class NameIndex : public MP_NameIndex {
public:
    template <typename Entry, size_t N>
    explicit NameIndex(const Entry (&table)[N]) : MP_NameIndex(N, [&table](size_t i) { return entryName(table[i]); }) {}
};

// The index must have been built from the same table, because its entry number is used directly as
// the subscript. Returns null when no entry matches.
template <typename Entry, size_t N>
const Entry* lookup(const Entry (&table)[N], const NameIndex& index, const char* name) {
    const int i = index.last(name);
    return i >= 0 ? &table[i] : nullptr;
}

// Truncation toward zero that saturates instead of overflowing (NaN gives 0), so a corrupt
// slider value cannot make the conversion undefined.
int truncInt(float v) {
    if (v != v) return 0;
    // 2147483520 is the largest float below 2^31, so any value that passes both limits fits an int
    // and the cast is defined.
    if (v >= 2147483520.0f) return 2147483647;
    if (v <= -2147483520.0f) return -2147483647 - 1;
    return (int)v;
}

// Slider k of the record (p[k][0]).
inline float slider(const Params* p, int k) { return p->p[k][0]; }
// Single-precision constants of the conditions, compared after promotion.
constexpr float kLow = 0.001f;
constexpr float kHigh = 0.999f;
// A NaN slider fails low, high, middle and near alike, so a kernel with such a value counts as
// active instead of being skipped.
inline bool low(float v) { return v <= kLow; }
inline bool high(float v) { return v >= kHigh; }
inline bool middle(float v) { return v >= 0.499f && v <= 0.501f; }
// x ~ v: |x - v| <= 0.001 in double precision.
inline bool near(float x, float v) { return std::fabs((double)x - (double)v) <= (double)kLow; }
bool slidersInMiddle(const Params* p, int first, int last) {
    for (int k = first; k <= last; ++k)
        if (!middle(slider(p, k))) return false;
    return true;
}
// The slot holds six (x, y) points, and the curve is the identity when each lies on the diagonal:
// (0.2, 0.2005) passes, (0.2, 0.21) does not.
bool curveIsIdentity(const Params* p, int k) {
    for (int i = 0; i < 6; ++i)
        if (!near(p->p[k][2 * i], p->p[k][2 * i + 1])) return false;
    return true;
}

typedef bool (*InactiveTest)(const Params*);
// Pairs a kernel name with the test that tells when its sliders leave the picture unchanged.
struct InactiveRow {
    const char* name;
    InactiveTest inactive;
};

bool lowP0P2(const Params* p) { return low(slider(p, 0)) && low(slider(p, 2)); }
bool lowP0P3(const Params* p) { return low(slider(p, 0)) && low(slider(p, 3)); }
bool lowP0P1(const Params* p) { return low(slider(p, 0)) && low(slider(p, 1)); }
bool lowP1P2(const Params* p) { return low(slider(p, 1)) && low(slider(p, 2)); }
bool lowP1P3(const Params* p) { return low(slider(p, 1)) && low(slider(p, 3)); }
bool lowP1P4(const Params* p) { return low(slider(p, 1)) && low(slider(p, 4)); }
// The neutral position differs by slider: the first rests at 1, the second and fifth at 0, the
// third and fourth at 0.5.
bool lightShadowNeutral(const Params* p) {
    return high(slider(p, 0)) && low(slider(p, 1)) && middle(slider(p, 2)) && middle(slider(p, 3)) &&
           low(slider(p, 4));
}
bool manualBWNeutral(const Params* p) {
    return low(slider(p, 0)) && high(slider(p, 1)) && low(slider(p, 2));
}
bool threeMiddleP3Low(const Params* p) { return slidersInMiddle(p, 0, 2) && low(slider(p, 3)); }
bool colorMixNeutral(const Params* p) { return slider(p, 0) <= 0.0f && low(slider(p, 2)); }
bool eightMiddleP8Low(const Params* p) { return slidersInMiddle(p, 0, 7) && low(slider(p, 8)); }
bool threeMiddleP4Low(const Params* p) { return slidersInMiddle(p, 0, 2) && low(slider(p, 4)); }
bool sixMiddleP6Low(const Params* p) { return slidersInMiddle(p, 0, 5) && low(slider(p, 6)); }
bool twoMiddleP2Low(const Params* p) { return slidersInMiddle(p, 0, 1) && low(slider(p, 2)); }
bool greyWhitebalance(const Params* p) {
    const float* c = p->p[0];
    // All three pairs are compared because closeness does not carry over: with 0.5, 0.5008 and
    // 0.5016 the neighbours are near each other, but the outer two differ by 0.0016 and the white
    // balance stays active.
    return near(c[2], c[3]) && near(c[2], c[4]) && near(c[3], c[4]) && low(slider(p, 1));
}
bool radialBlurNeutral(const Params* p) {
    return low(slider(p, 0)) && middle(slider(p, 1)) && low(slider(p, 2));
}
bool colorTemperatureNeutral(const Params* p) {
    return near(slider(p, 0), 0.35385185f) && low(slider(p, 2));
}
bool gradationIdentity(const Params* p) { return curveIsIdentity(p, 0) && low(slider(p, 1)); }
bool bwCorrectionNeutral(const Params* p) {
    for (int k = 0; k <= 7; ++k) {
        float v = slider(p, k);
        // The band is ten times narrower than that of middle(), so 0.5005 already counts as a
        // change here. The negated form also rejects NaN.
        if (!(v >= 0.4999f && v <= 0.5001f)) return false;
    }
    return low(slider(p, 8));
}
bool p1HalfP3Low(const Params* p) { return near(slider(p, 1), 0.5f) && low(slider(p, 3)); }
bool p1ZeroP3Low(const Params* p) { return near(slider(p, 1), 0.0f) && low(slider(p, 3)); }
bool p1QuarterP3Low(const Params* p) { return near(slider(p, 1), 0.25f) && low(slider(p, 3)); }

const InactiveRow kInactiveRows[] = {
    {"MP_calcPixelSharpen", lowP0P2},
    {"MP_calcPixelDeNoiseAverage", lowP0P2},
    {"MP_calcPixelDeNoiseMedian", lowP0P2},
    {"MP_calcPixelDeNoiseMinMax", lowP0P2},
    {"MP_calcPixelColorTint", lowP0P2},
    {"MP_calcPixelAddGrain", lowP0P3},
    {"MP_calcPixelLightShadow", lightShadowNeutral},
    {"MP_calcPixelmanualbwpoint", manualBWNeutral},
    {"MP_calcPixelRedEyes", lowP0P1},
    {"MP_calcPixelLocalWhitebalance", lowP1P2},
    {"MP_calcPixelColorBalance", threeMiddleP3Low},
    {"MP_calcPixelColorMix", colorMixNeutral},
    {"MP_calcPixelColorPalette", eightMiddleP8Low},
    {"MP_calcPixelColorSpectrum", eightMiddleP8Low},
    {"MP_calcPixelExtendedColorSpectrum", eightMiddleP8Low},
    {"MP_calcPixelHSL", threeMiddleP4Low},
    {"MP_calcPixelBasicTools", threeMiddleP4Low},
    {"MP_calcPixelHueShift", sixMiddleP6Low},
    {"MP_calcPixelHueExpose", sixMiddleP6Low},
    {"MP_calcPixelColorLightShadow", twoMiddleP2Low},
    {"MP_calcPixelWhitebalance", greyWhitebalance},
    {"MP_calcPixelImageBloom", lowP1P4},
    {"MP_calcPixelRadialBlur", radialBlurNeutral},
    {"MP_calcPixelColorTemperature", colorTemperatureNeutral},
    {"MP_calcPixelImageSmooth", lowP1P3},
    {"MP_calcPixelGradationLagrange", gradationIdentity},
    {"MP_calcPixelLogGradationLagrange", gradationIdentity},
    {"MP_calcPixelBWcorrection", bwCorrectionNeutral},
    {"MP_calcPixelSoftContrast", p1HalfP3Low},
    {"MP_calcPixelSoftDetail", p1HalfP3Low},
    {"MP_calcPixelLocalContour", p1HalfP3Low},
    {"MP_calcPixelSoftRGBContrast", p1ZeroP3Low},
    {"MP_calcPixelLocalContrast", p1QuarterP3Low},
    {"MP_calcPixelColorContrast", p1QuarterP3Low},
};
// Adding or dropping a row stops the build until this count is changed too, so the table cannot
// change length unnoticed.
static_assert(sizeof(kInactiveRows) / sizeof(kInactiveRows[0]) == 34);

// Pack borders of the multi-scale de-noise and sharpen kernels: one group per quality rule. A name
// that selects entries of several groups takes the last group's rule.
enum HDGroup { kHDGroup, kUHDGroup, kU2HDGroup };
// The order of the rows matters. "MP_calcPixelDeNoiseLum" is a prefix of entries in all three
// groups, and the last of them, MP_calcPixelDeNoiseLumU2HD, decides the rule.
const NameInt kHDBorderGroups[] = {
    {"MP_calcPixelDeNoiseHD", kHDGroup},           {"MP_calcPixelDeNoiseLumHD", kHDGroup},
    {"MP_calcPixelDeNoiseLumIterHD", kHDGroup},    {"MP_calcPixelHDSharpen", kHDGroup},
    {"MP_calcPixelHDLumSharpen", kHDGroup},        {"MP_calcPixelDeNoiseLumUHD", kUHDGroup},
    {"MP_calcPixelDeNoiseUHD", kUHDGroup},         {"MP_calcPixelUHDLumSharpen", kUHDGroup},
    {"MP_calcPixelDeNoiseLumU2HD", kU2HDGroup},    {"MP_calcPixelDeNoiseU2HD", kU2HDGroup},
    {"MP_calcPixelU2HDLumSharpen", kU2HDGroup},
};

// The name index of every table, built together on first use (the entry asks several of them per
// kernel call).
struct PropsIndex {
    NameIndex inactive{kInactiveRows};
    NameIndex geometry{kGeometryKernels};
    NameIndex spline{kSplineIndex};
    NameIndex loopstep{kLoopstep09Kernels};
    NameIndex mask{kMaskKernels};
    NameIndex toneMapping{kToneMappingKernels};
    NameIndex cpuOnly{kCpuOnlyKernels};
    NameIndex flags{kFlagKernels};
    NameIndex radius{kRadius};
    NameIndex geometryIndex{kGeometryIndex};
    NameIndex kernelClass{kKernelClass};
    NameIndex hdBorder{kHDBorderGroups};
};

// A function-local static is initialised once even when several threads make the first call
// together, and it needs no order among the static initialisers of other source files.
const PropsIndex& props() {
    static const PropsIndex index;
    return index;
}

}  // namespace

int MP_IsKernelActive(const char* kernelName, const Params* params) {
    if (!params) return 1;
    int active = 1;
    // Unlike the lookups where the last match wins, one satisfied row is enough here.
    // "MP_calcPixelSoft" selects the contrast, detail and RGB contrast rows; with slider 1 at 0.5
    // and slider 3 at 0 the first two hold, and the result is 0. A name without a row stays
    // active.
    props().inactive.forEach(kernelName, [&](int i) {
        if (kInactiveRows[i].inactive(params)) active = 0;
    });
    return active;
}

int MP_IsGeometryKernel(const char* kernelName) { return props().geometry.any(kernelName) ? 1 : 0; }

int MP_GetKernelSplineIndex(const char* kernelName) {
    const NameInt* e = lookup(kSplineIndex, props().spline, kernelName);
    return e ? e->value : -1;
}

float MP_GetKernelLoopstepFactor(const char* kernelName) {
    return props().loopstep.any(kernelName) ? 0.9f : 1.0f;
}

int MP_IsMaskKernel(const char* kernelName) { return props().mask.any(kernelName) ? 1 : 0; }

int MP_IsMaskRemoveKernel(const char* kernelName) {
    return MP_KernelNameSelects(kernelName, "MP_calcPixelMaskRemove") ? 1 : 0;
}

int MP_IsToneMappingKernel(const char* kernelName) { return props().toneMapping.any(kernelName) ? 1 : 0; }

int MP_IsOriginalBlendKernel(const char* kernelName) {
    return (MP_KernelNameSelects(kernelName, "MP_calcPixelOriginalBlend") ||
            MP_KernelNameSelects(kernelName, "MP_calcPixelDeNoiseRecover"))
               ? 1
               : 0;
}

int MP_IsCpuOnlyKernel(const char* kernelName) {
    // The measured flags are asked first, so a kernel that is also in the CPU-only table follows
    // its verdict.
    if (const NameInt* e = lookup(kFlagKernels, props().flags, kernelName)) return (int)g_forceCpuFlags[e->value];
    return props().cpuOnly.any(kernelName) ? 1 : 0;
}

int MP_GetKernelRadius(const char* kernelName, const Params* params) {
    const RadiusEntry* e = lookup(kRadius, props().radius, kernelName);
    if (!e) return 500;
    // Without a record both factors are 0, so the rules that use the slider or the preview scale
    // give radius 0, while a constant radius is unaffected.
    const float r0 = params ? params->p[0][0] : 0.0f;
    const float s = params ? params->previewscalingfactor : 0.0f;
    float v = 0.0f;
    // For kRadiusR0S a slider of 10, an entry value of 2 and a preview scale of 0.25 give 5
    // pixels. kRadiusR0 takes the slider as it is, without the preview scale. Fractions are cut
    // off afterwards, so 7.9 becomes 7.
    switch (e->rule) {
    case kRadiusConst: v = e->value; break;
    case kRadiusR0S: v = r0 * e->value * s; break;
    case kRadiusR0Third: v = r0 * e->value / 3.0f * s; break;
    case kRadiusR0: v = r0; break;
    case kRadiusS: v = s * e->value; break;
    }
    return truncInt(v);
}

int MP_GetKernelGeometryIndex(const char* kernelName) {
    const NameInt* e = lookup(kGeometryIndex, props().geometryIndex, kernelName);
    return e ? e->value : -1;
}

int MP_GetKernelClass(const char* kernelName) {
    const NameInt* e = lookup(kKernelClass, props().kernelClass, kernelName);
    return e ? e->value : 3;
}

int MP_GetHDFilterBorder(const char* kernelName, const Params* params) {
    const NameInt* e = lookup(kHDBorderGroups, props().hdBorder, kernelName);
    if (!e) return 0;
    const float quality = params ? params->p[1][0] : 0.0f;
    if (e->value == kUHDGroup) return 4;
    // The border halves once the scaled quality reaches 15: quality 0.28 gives trunc(14.721) = 14
    // and a border of 16, quality 0.3 gives trunc(15.701) = 15 and a border of 8.
    if (e->value == kU2HDGroup) return truncInt(quality * 49.0f + 1.001f) < 15 ? 16 : 8;
    // Quality 0.445 gives trunc(4.105) + 1 = 5 and so a border of 16; quality 0 gives 1 and 64.
    // The added 0.1 keeps a slider meant as k/9 from dropping a step through rounding. The sum is
    // 64-bit because truncInt may return the largest int, to which 1 could not be added.
    const long long q = (long long)truncInt(quality * 9.0f + 0.1f) + 1;
    return q <= 2 ? 64 : q <= 4 ? 32 : q <= 6 ? 16 : q <= 8 ? 8 : 4;
}
