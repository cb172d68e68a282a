// Kernel-name predicates and the property tables (CPU-only, radius, region slot, class).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "mp_engine.h"

// The property tables themselves, for the reference scans below (kept in a namespace of their
// own, apart from the other test files of the batch).
namespace kernel_props_tables {
#include "framework/mp_kernel_props_tables.h"
}

namespace {

// Asks the kernel-name lookups for activity, CPU-only status, radius, indices, class and pack
// size, first with hand-picked names and slider values, then with a large set of generated names.
// The generated names come from propsProbeNames and feed two checks: one compares table lookups
// with a linear scan of the tables included above, the other folds the answers into one digest.
// Sliders live in the fixture's p, which is cleared again where a test moves on to an unrelated
// rule. The force-CPU flags are global and MP_IsCpuOnlyKernel can return their value as its
// answer, so they are zeroed before and after each test.
class KernelProps : public ::testing::Test {
protected:
    void SetUp() override {
        MP_Init("", 4, 1920, 1080);
        MP_ClearParams(&p);
        for (u32& f : g_forceCpuFlags) f = 0;
    }
    void TearDown() override {
        for (u32& f : g_forceCpuFlags) f = 0;
    }
    Params p;
};

TEST_F(KernelProps, ActiveRules) {
    // Sharpen is inactive while strength and curve slider 2 are at zero.
    p.p[0][0] = 0.0005f;
    // Small slider values count as zero, so 0.0005 leaves the filter off while 0.002 turns it on.
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelSharpen", &p), 0);
    p.p[0][0] = 0.002f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelSharpen", &p), 1);

    MP_ClearParams(&p);
    p.p[0][0] = 1.0f;
    // The kernel rests with slots 2 and 3 at 0.5, even with 1.0 in slot 0; 0.498 lies just outside
    // the neutral band and switches it on.
    p.p[2][0] = p.p[3][0] = 0.5f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelLightShadow", &p), 0);
    p.p[2][0] = 0.498f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelLightShadow", &p), 1);

    MP_ClearParams(&p);
    // Three equal sliders make the kernel inactive, here at 0.7; a difference of 0.002 in one of
    // them is enough to make it active.
    p.p[0][2] = p.p[0][3] = p.p[0][4] = 0.7f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelWhitebalance", &p), 0);
    p.p[0][3] = 0.702f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelWhitebalance", &p), 1);

    MP_ClearParams(&p);
    p.p[0][0] = 0.0005f;  // ColorMix tests p0 <= 0, not <= 0.001
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelColorMix", &p), 1);
    p.p[0][0] = 0.0f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelColorMix", &p), 0);

    MP_ClearParams(&p);
    // The sliders hold six x, y pairs. With y = x the curve changes nothing; index 5 is the y of
    // the third pair, so 0.45 lifts the point at x = 0.4 off the line.
    const float identity[12] = {0, 0, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1, 1};
    for (int i = 0; i < 12; ++i) p.p[0][i] = identity[i];
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelGradationLagrange", &p), 0);
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelLogGradationLagrange", &p), 0);
    p.p[0][5] = 0.45f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelGradationLagrange", &p), 1);

    MP_ClearParams(&p);
    for (int k = 0; k < 8; ++k) p.p[k][0] = 0.5f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelColorPalette", &p), 0);
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelBWcorrection", &p), 0);
    p.p[7][0] = 0.5002f;  // inside 0.499..0.501 but outside 0.4999..0.5001
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelColorPalette", &p), 0);
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelBWcorrection", &p), 1);

    MP_ClearParams(&p);
    p.p[0][0] = 0.35385185f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelColorTemperature", &p), 0);
    // The neutral value belongs to the kernel: 0.25 in slot 1 is rest for local contrast but
    // active for soft contrast, which rests at 0.5.
    p.p[1][0] = 0.25f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelLocalContrast", &p), 0);
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelSoftContrast", &p), 1);
    p.p[1][0] = 0.5f;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelSoftContrast", &p), 0);

    // A name no row mentions, and a slider that is not a number, are active.
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelNoSuchKernel", &p), 1);
    MP_ClearParams(&p);
    p.p[0][0] = NAN;
    EXPECT_EQ(MP_IsKernelActive("MP_calcPixelSharpen", &p), 1);
}

TEST_F(KernelProps, NamePredicates) {
    EXPECT_EQ(MP_IsGeometryKernel("MP_calcPixelWarp"), 1);
    EXPECT_EQ(MP_IsGeometryKernel("MP_calcPixelLightPaint"), 1);
    EXPECT_EQ(MP_IsGeometryKernel("MP_calcPixelColorSpaceConversion"), 0);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelSepia"), 0);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelSharpen"), 1);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelDeNoiseLumHD"), 2);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelWarp"), 3);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelGradientSoften"), 4);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelTMsigmoid"), 5);
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelStructureTone"), 7);
    // -1 says that no entry was selected; 0 could not, as it is a real index (Sepia above).
    EXPECT_EQ(MP_GetKernelSplineIndex("MP_calcPixelNoSuchKernel"), -1);
    EXPECT_FLOAT_EQ(MP_GetKernelLoopstepFactor("MP_calcPixelTMfattal"), 0.9f);
    EXPECT_FLOAT_EQ(MP_GetKernelLoopstepFactor("MP_calcPixelTMiterbrillance"), 0.9f);
    EXPECT_FLOAT_EQ(MP_GetKernelLoopstepFactor("MP_calcPixelTMsigmoid"), 1.0f);
    EXPECT_FLOAT_EQ(MP_GetKernelLoopstepFactor("MP_calcPixelNoSuchKernel"), 1.0f);
    EXPECT_EQ(MP_IsToneMappingKernel("MP_calcPixelTMsigmoid"), 1);
    EXPECT_EQ(MP_IsToneMappingKernel("MP_calcPixelLumRetinex"), 1);
    EXPECT_EQ(MP_IsMaskKernel("MP_calcPixelMaskArtifacts"), 1);
    EXPECT_EQ(MP_IsMaskKernel("MP_calcPixelMaskLocalContrast"), 0);
    EXPECT_EQ(MP_IsMaskRemoveKernel("MP_calcPixelMaskRemove"), 1);
    EXPECT_EQ(MP_IsMaskRemoveKernel("MP_calcPixelMaskDetail"), 0);
    EXPECT_EQ(MP_IsOriginalBlendKernel("MP_calcPixelDeNoiseRecover"), 1);
    EXPECT_EQ(MP_IsOriginalBlendKernel("MP_calcPixelOriginalBlend"), 1);
    EXPECT_EQ(MP_IsOriginalBlendKernel("MP_calcPixelDeNoiseColor"), 0);
    // Prefix selection: the first 19 characters of MaskDeNoiseLumHD select two literals.
    EXPECT_EQ(MP_GetKernelSplineIndex(std::string("MP_calcPixelMaskDeNoiseLumHD").substr(0, 19).c_str()), 7);
}

TEST_F(KernelProps, CpuOnlyAndFlags) {
    g_forceCpuFlags[MP_FORCECPU_SHARPEN] = 0;
    // Sharpen answers 1 with its flag at 0, so the flag is not what decides here. DeNoiseLumHD
    // below does follow its flag and turns from 0 to 1 with it.
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelSharpen"), 1);
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelReExposePicture"), 1);
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelDeNoiseLumIterHD"), 1);
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelMaskDeNoiseLumHD"), 1);
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelDeNoiseLumHD"), 0);
    g_forceCpuFlags[MP_FORCECPU_DENOISELUMHD] = 1;
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelDeNoiseLumHD"), 1);
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelColorSpaceConversion"), 0);
    g_forceCpuFlags[MP_FORCECPU_COLORSPACECONVERSION] = 1;
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelColorSpaceConversion"), 1);
    for (const char* k : {"MP_calcPixelWarp", "MP_calcPixelHDRfocusstacklin", "MP_calcPixelHDRfocusstackmce",
                          "MP_calcPixelRadialBlur", "MP_calcPixelNoSuchKernel"})
        EXPECT_EQ(MP_IsCpuOnlyKernel(k), 0) << k;
    for (const char* k : {"MP_calcPixelHDRfocusstackpsflum", "MP_calcPixelHDRfocusstackpyramidvar",
                          "MP_calcPixelHDRlinBlurHorVer"})
        EXPECT_EQ(MP_IsCpuOnlyKernel(k), 1) << k;
    // Every kernel of the table is either CPU-only or one of the 22 that may leave the CPU.
    int deviceCapable = 0;
    // The flags set for two kernels above would make these answer 1 and keep them out of the
    // count, so they go back to 0 first.
    for (u32& f : g_forceCpuFlags) f = 0;
    for (int i = 0; i < MP_KERNEL_TABLE_SIZE; ++i) deviceCapable += MP_IsCpuOnlyKernel(MP_GetKernelTable()[i].name) == 0;
    EXPECT_EQ(deviceCapable, 22);
}

TEST_F(KernelProps, Radius) {
    p.p[0][0] = 0.5f;
    p.previewscalingfactor = 0.25f;
    // The slider spans 500 pixels, scaled by the preview factor and truncated: 0.5 x 500 x 0.25 =
    // 62.5 gives 62.
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelTMfattal", &p), 62);
    p.previewscalingfactor = 1.0f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelTMfattal", &p), 250);
    p.p[0][0] = 1.0f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelDeNoiseColor", &p), 16);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelChromaticAberration", &p), 30);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelRadialBlur", &p), 200);
    p.p[0][0] = 12.7f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelHDRlinBlurHorVer", &p), 12);
    p.p[0][0] = 0.0f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelLocalContrast", &p), 0);
    p.previewscalingfactor = 0.5f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelStyleOrton", &p), 50);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelDirBlur", &p), 250);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelPaintbrush", &p), 2);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelBokehBlur", &p), 256);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelU2HDLumSharpen", &p), 100);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelManualRGBpoint", &p), 0);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelGradationLagrange", &p), 500);
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelLogGradationLagrange", &p), 0);
    // 500 is the fallback for a name without a row, so the same answer for GradationLagrange does
    // not show by itself that a row was found.
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelNoSuchKernel", &p), 500);
    // A slider far outside 0..1 saturates instead of overflowing.
    p.p[0][0] = 1e30f;
    // The value lies far beyond the range of int, and converting such a float to int is undefined
    // in C++, so the limit has to apply before the conversion.
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelHDRlinBlurHorVer", &p), 2147483647);
}

TEST_F(KernelProps, GeometryIndexAndClass) {
    EXPECT_EQ(MP_GetKernelGeometryIndex("MP_calcPixelMaskRemove"), 1);
    EXPECT_EQ(MP_GetKernelGeometryIndex("MP_calcPixelSharpen"), 3);
    EXPECT_EQ(MP_GetKernelGeometryIndex("MP_calcPixelTMfattal"), 7);
    EXPECT_EQ(MP_GetKernelGeometryIndex("MP_calcPixelRGBTransform"), 10);
    EXPECT_EQ(MP_GetKernelGeometryIndex("MP_calcPixelColorSpaceConversion"), -1);
    EXPECT_EQ(MP_GetKernelGeometryIndex("MP_calcPixelHDRaverage"), -1);
    EXPECT_EQ(MP_GetKernelClass("MP_calcPixelTMitercontrast"), 1);
    EXPECT_EQ(MP_GetKernelClass("MP_calcPixelTMfattal"), 2);
    EXPECT_EQ(MP_GetKernelClass("MP_calcPixelDeNoiseLumUHD"), 3);
    EXPECT_EQ(MP_GetKernelClass("MP_calcPixelUHDLumSharpen"), 3);
    EXPECT_EQ(MP_GetKernelClass("MP_calcPixelLightWindow"), 3);
    EXPECT_EQ(MP_GetKernelClass("MP_calcPixelHDRaverage"), 3);
    EXPECT_EQ(MP_GetKernelClass("MP_calcPixelNoSuchKernel"), 3);
}

TEST_F(KernelProps, HDFilterBorderAndPackSize) {
    // A higher quality in slot 1 narrows the border: 64 at 0, 32 at 0.25, 16 at 0.5, 8 at 0.7 and
    // 4 at 1 for the HD kernels. The name matters too: quality 0.3 gives 4 for the UHD kernel and
    // 8 for U2HDLumSharpen. Border 0 is the answer for kernels without an HD border.
    struct Case {
        const char* name;
        float quality;
        int border;
    } cases[] = {
        {"MP_calcPixelDeNoiseLumHD", 0.0f, 64},  {"MP_calcPixelDeNoiseLumHD", 0.25f, 32},
        {"MP_calcPixelHDLumSharpen", 0.5f, 16},  {"MP_calcPixelDeNoiseHD", 0.7f, 8},
        {"MP_calcPixelHDSharpen", 1.0f, 4},      {"MP_calcPixelDeNoiseUHD", 0.3f, 4},
        {"MP_calcPixelDeNoiseU2HD", 0.2f, 16},   {"MP_calcPixelU2HDLumSharpen", 0.3f, 8},
        {"MP_calcPixelMaskDeNoiseLumHD", 0.0f, 0}, {"MP_calcPixelSharpen", 0.0f, 0},
    };
    for (const Case& c : cases) {
        p.p[1][0] = c.quality;
        EXPECT_EQ(MP_GetHDFilterBorder(c.name, &p), c.border) << c.name << " " << c.quality;
    }
    MP_ClearParams(&p);
    // r in the notes below is the radius times this 0.5. The pack is 8192 times a factor that
    // shrinks as r grows: 128 at 0, 112 at 5 and 80 at 50, before the 2.5 that TMfattal adds on
    // top.
    p.unit_kernel_multiplier = 0.5f;
    p.kernel_exponent = 4.0f;
    EXPECT_EQ(MP_GetKernelPixelsPerPack("MP_calcPixelColorSpaceConversion", &p), 8192 * 128);  // r = 0
    p.p[0][0] = 0.2f;
    p.previewscalingfactor = 1.0f;  // TMfattal: radius 100, r = 50 -> 80, x 2.5 = 200
    EXPECT_EQ(MP_GetKernelPixelsPerPack("MP_calcPixelTMfattal", &p), 8192 * 200);
    p.p[0][0] = 0.02f;  // radius 10, r = 5 -> 112 x 2.5 = 280 -> 256
    EXPECT_EQ(MP_GetKernelPixelsPerPack("MP_calcPixelTMfattal", &p), 8192 * 256);
    p.p[1][0] = 0.0f;  // the HD border replaces the factor
    EXPECT_EQ(MP_GetKernelPixelsPerPack("MP_calcPixelDeNoiseLumHD", &p), 8192 * 64);
}

// --- Name lookups against a scan of the tables -------------------------------------------------

// Every name of the kernel table and of the property tables, every prefix of each, and names that
// select nothing (one letter more, the last letter one up or down, other cases, control bytes).
std::vector<std::string> propsProbeNames() {
    namespace t = kernel_props_tables;
    std::vector<std::string> full;
    for (int i = 0; i < MP_KERNEL_TABLE_SIZE; ++i) full.push_back(MP_GetKernelTable()[i].name);
    for (const char* n : t::kGeometryKernels) full.push_back(n);
    for (const char* n : t::kLoopstep09Kernels) full.push_back(n);
    for (const char* n : t::kMaskKernels) full.push_back(n);
    for (const char* n : t::kToneMappingKernels) full.push_back(n);
    for (const char* n : t::kCpuOnlyKernels) full.push_back(n);
    for (const auto& e : t::kSplineIndex) full.push_back(e.name);
    for (const auto& e : t::kFlagKernels) full.push_back(e.name);
    for (const auto& e : t::kRadius) full.push_back(e.name);
    for (const auto& e : t::kGeometryIndex) full.push_back(e.name);
    for (const auto& e : t::kKernelClass) full.push_back(e.name);
    // Added by hand so that the border, blend and mask-remove lookups, for which no table is
    // walked here, meet names of their own kernels too.
    for (const char* n : {"MP_calcPixelDeNoiseHD", "MP_calcPixelHDSharpen", "MP_calcPixelDeNoiseLumUHD",
                          "MP_calcPixelDeNoiseUHD", "MP_calcPixelUHDLumSharpen", "MP_calcPixelDeNoiseLumU2HD",
                          "MP_calcPixelDeNoiseU2HD", "MP_calcPixelU2HDLumSharpen", "MP_calcPixelOriginalBlend",
                          "MP_calcPixelDeNoiseRecover", "MP_calcPixelMaskRemove"})
        full.push_back(n);
    std::vector<std::string> names = {"A", "zzz", "\xff", "\x01", "M", "MP_", "mp_calcpixelsharpen",
                                      "MP_calcPixelNoSuchKernel", "MP_calcPixelSharpen ", "MP_calcPixel"};
    for (const std::string& f : full) {
        // Starts at one letter, because the empty name selects nothing and is tested apart.
        // MP_calcPixelWarp with its 16 letters gives 16 prefixes, the whole name included.
        for (size_t n = 1; n <= f.size(); ++n) names.push_back(f.substr(0, n));
        names.push_back(f + "X");
        // Changing the last letter, Warp to Warq and then to Waro, gives near misses of the same
        // length as the real name.
        names.push_back(f.substr(0, f.size() - 1) + (char)(f.back() + 1));
        names.push_back(f.substr(0, f.size() - 1) + (char)(f.back() - 1));
    }
    // unique drops only equal neighbours, and many names share prefixes, so the sort must come
    // first. It also fixes the order in which the digest test folds the answers.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

template <size_t N>
bool scanSelects(const char* const (&list)[N], const char* name) {
    // One hit settles membership, so this scan may stop early, unlike scanValue, where the last
    // hit gives the value.
    for (const char* entry : list)
        if (MP_KernelNameSelects(name, entry)) return true;
    return false;
}
template <typename Entry, size_t N>
int scanValue(const Entry (&table)[N], const char* name, int none) {
    const Entry* e = MP_FindKernelEntry(table, name);
    return e ? e->value : none;
}

// Each lookup answers what a scan of its whole table answers (the last entry the name selects
// wins), for every name, every prefix and names that select nothing; null and empty names select
// nothing.
TEST_F(KernelProps, LookupsAnswerWhatTheScanAnswers) {
    namespace t = kernel_props_tables;
    // Distinct flag values show which flag a lookup read: index 2 answers 102, which cannot be
    // mistaken for the 1 of the CPU-only list.
    for (int i = 0; i < MP_FORCECPU_COUNT; ++i) g_forceCpuFlags[i] = 100u + (u32)i;
    for (const std::string& s : propsProbeNames()) {
        const char* name = s.c_str();
        ASSERT_EQ(MP_IsGeometryKernel(name), scanSelects(t::kGeometryKernels, name) ? 1 : 0) << s;
        ASSERT_EQ(MP_GetKernelSplineIndex(name), scanValue(t::kSplineIndex, name, -1)) << s;
        ASSERT_EQ(MP_GetKernelLoopstepFactor(name), scanSelects(t::kLoopstep09Kernels, name) ? 0.9f : 1.0f) << s;
        ASSERT_EQ(MP_IsMaskKernel(name), scanSelects(t::kMaskKernels, name) ? 1 : 0) << s;
        ASSERT_EQ(MP_IsToneMappingKernel(name), scanSelects(t::kToneMappingKernels, name) ? 1 : 0) << s;
        // A flag entry outranks the CPU-only list: when the name selects one, the flag's value is
        // the expected answer and the list is not asked.
        const int flag = scanValue(t::kFlagKernels, name, -1);
        ASSERT_EQ(MP_IsCpuOnlyKernel(name),
                  flag >= 0 ? 100 + flag : (scanSelects(t::kCpuOnlyKernels, name) ? 1 : 0))
            << s;
        ASSERT_EQ(MP_GetKernelGeometryIndex(name), scanValue(t::kGeometryIndex, name, -1)) << s;
        ASSERT_EQ(MP_GetKernelClass(name), scanValue(t::kKernelClass, name, 3)) << s;
    }
    // With these values a radius that was scaled by mistake would show: 500 x 0.81 = 405 instead
    // of the plain 500 expected below.
    p.p[0][0] = 0.37f;
    p.previewscalingfactor = 0.81f;
    for (const char* name : {"", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(MP_IsGeometryKernel(name), 0);
        EXPECT_EQ(MP_GetKernelSplineIndex(name), -1);
        EXPECT_EQ(MP_GetKernelLoopstepFactor(name), 1.0f);
        EXPECT_EQ(MP_IsMaskKernel(name), 0);
        EXPECT_EQ(MP_IsToneMappingKernel(name), 0);
        EXPECT_EQ(MP_IsCpuOnlyKernel(name), 0);
        EXPECT_EQ(MP_GetKernelRadius(name, &p), 500);
        EXPECT_EQ(MP_GetKernelGeometryIndex(name), -1);
        EXPECT_EQ(MP_GetKernelClass(name), 3);
        EXPECT_EQ(MP_IsKernelActive(name, &p), 1);
        EXPECT_EQ(MP_GetHDFilterBorder(name, &p), 0);
    }
}

// Every property of every probe name under a set of slider records, folded into one digest that
// the table scans gave: the activity rules, radius rules and pack borders keep their answers.
TEST_F(KernelProps, EveryAnswerKeepsItsDigest) {
    // Several values sit on or beside limits of the activity rules, such as 0.001 and 0.0011 or
    // 0.5 and 0.5002, while 12.7 and -0.3 lie outside 0..1.
    const float values[] = {0.0f, 0.0005f, 0.001f, 0.0011f, 0.25f, 0.35385185f, 0.499f,
                            0.5f, 0.5002f, 0.501f, 0.999f, 1.0f, 12.7f, -0.3f};
    constexpr int kRecords = 12;
    std::vector<Params> records(kRecords);
    // A fixed seed and wrapping 32-bit arithmetic give the same records on each run, which the
    // stored digest needs.
    uint32_t seed = 12345u;
    for (int r = 0; r < kRecords; ++r) {
        Params& q = records[r];
        MP_ClearParams(&q);
        const bool uniform = r < 4;  // all sliders on one value: the neutral settings of most rows
        const float u = values[(r * 5 + 2) % 14];
        for (int k = 0; k < 10; ++k)
            for (int j = 0; j < 12; ++j) {
                seed = seed * 1664525u + 1013904223u;
                // Record 3 holds the identity curve: j / 2 is an integer division, so j = 4 and j
                // = 5 both give 0.4. Records from 4 on draw from the upper bits of seed, as the
                // lowest bits of such a generator repeat after few steps.
                q.p[k][j] = uniform ? (r == 3 ? 0.2f * (float)(j / 2) : u) : values[(seed >> 16) % 14];
            }
        q.previewscalingfactor = 0.25f + 0.125f * (float)(r % 7);
    }
    for (int i = 0; i < MP_FORCECPU_COUNT; ++i) g_forceCpuFlags[i] = 100u + (u32)i;
    uint64_t h = 1469598103934665603ull;
    auto fold = [&h](int64_t v) {
        // All eight bytes go in, lowest first, each by an xor and a multiply, so the digest
        // depends on the values and on their order; -1 goes in as eight bytes of 0xff.
        for (int b = 0; b < 8; ++b) h = (h ^ (uint64_t)((v >> (8 * b)) & 0xff)) * 1099511628211ull;
    };
    int inactive = 0;
    for (const std::string& s : propsProbeNames()) {
        const char* name = s.c_str();
        fold(MP_IsGeometryKernel(name));
        fold(MP_GetKernelSplineIndex(name));
        // Times ten keeps the tenths that the cast would drop: 0.9 goes in as 9 and 1.0 as 10.
        fold((int64_t)(MP_GetKernelLoopstepFactor(name) * 10.0f));
        fold(MP_IsMaskKernel(name));
        fold(MP_IsMaskRemoveKernel(name));
        fold(MP_IsToneMappingKernel(name));
        fold(MP_IsOriginalBlendKernel(name));
        fold(MP_IsCpuOnlyKernel(name));
        fold(MP_GetKernelGeometryIndex(name));
        fold(MP_GetKernelClass(name));
        for (const Params& q : records) {
            const int active = MP_IsKernelActive(name, &q);
            inactive += active == 0;
            fold(active);
            fold(MP_GetKernelRadius(name, &q));
            fold(MP_GetHDFilterBorder(name, &q));
        }
    }
    EXPECT_EQ(inactive, 436);  // the records reach the neutral settings of the rows
    // The literal depends on the tables, the probe names, the records and the order of the fold
    // calls; a change to one of these can move it even where each lookup answers correctly.
    EXPECT_EQ(h, 0xdc46ea06f686da53ull) << std::hex << h;
}

// The lookups serve several threads at once, also when the first calls come together.
TEST_F(KernelProps, LookupsServeSeveralThreadsAtOnce) {
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so no lock is needed; the sums are read after the
    // joins.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &wrong] {
            Params q;
            MP_ClearParams(&q);
            for (int i = 0; i < 200; ++i) {
                wrong[t] += MP_GetKernelClass("MP_calcPixelTMitercontrast") != 1;
                wrong[t] += MP_GetKernelGeometryIndex("MP_calcPixelRGBTransform") != 10;
                wrong[t] += MP_IsToneMappingKernel("MP_calcPixelLumRetinex") != 1;
                wrong[t] += MP_IsKernelActive("MP_calcPixelSharpen", &q) != 0;
            }
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(wrong[t], 0) << t;
}

}  // namespace
