// The dispatcher's kernel table against the fixed list of kernel names, and the dispatcher's
// contract (name selection, null buffers, drivers that do not exist yet, abort).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "mp_engine.h"

namespace {

// Every kernel of the system, in dispatch order.
const char* const kKernelNames[] = {
    "MP_calcPixelCombinedPrePass", "MP_calcPixelRAWGeometry", "MP_calcPixelEnhance",
    "MP_calcPixelColorEnhance", "MP_calcPixelArtworkEnhance", "MP_calcPixelOilpaint",
    "MP_calcPixelTMmeandiff", "MP_calcPixelTMmeanlog", "MP_calcPixelTMmeanlin",
    "MP_calcPixelTMmeanexp", "MP_calcPixelTMfattal", "MP_calcPixelTMgradlum",
    "MP_calcPixelTMconstgradlum", "MP_calcPixelTMsigmoid", "MP_calcPixelTMlummeangrad",
    "MP_calcPixelTMintense", "MP_calcPixelTMitercontrast", "MP_calcPixelTMiterbrillance",
    "MP_calcPixelMaskRemove", "MP_calcPixelMaskDetail", "MP_calcPixelMaskNonDetail",
    "MP_calcPixelMaskLuminance", "MP_calcPixelMaskSaturation", "MP_calcPixelMaskColor",
    "MP_calcPixelMaskHighlights", "MP_calcPixelMaskMidtones", "MP_calcPixelMaskShadows",
    "MP_calcPixelMaskChannelR", "MP_calcPixelMaskChannelG", "MP_calcPixelMaskChannelB",
    "MP_calcPixelMaskMinMax", "MP_calcPixelMaskGradation", "MP_calcPixelMaskGradient",
    "MP_calcPixelMaskVignette", "MP_calcPixelMaskExpVignette", "MP_calcPixelMaskSkin",
    "MP_calcPixelMaskProtectSkin", "MP_calcPixelMaskSky", "MP_calcPixelMaskGrass",
    "MP_calcPixelMaskArtifacts", "MP_calcPixelDeNoiseAverage", "MP_calcPixelSubDeNoiseAverage",
    "MP_calcPixelDeNoiseMedian", "MP_calcPixelDeNoiseGapfill", "MP_calcPixelDeNoiseVariance",
    "MP_calcPixelDeNoiseMinMax", "MP_calcPixelDeNoiseIterative", "MP_calcPixelDeNoiseHD",
    "MP_calcPixelDeNoiseUHD", "MP_calcPixelDeNoiseU2HD", "MP_calcPixelDeNoiseLumHD",
    "MP_calcPixelMaskDeNoiseLumHD", "MP_calcPixelMaskDeNoiseArtifactsLumHD",
    "MP_calcPixelDeNoiseLumIterHD", "MP_calcPixelDeNoiseLumUHD", "MP_calcPixelDeNoiseLumU2HD",
    "MP_calcPixelOriginalBlend", "MP_calcPixelSyntheticExposePicture",
    "MP_calcPixelReExposePicture", "MP_calcPixelLocalWhitebalance", "MP_calcPixelColorIntensity",
    "MP_calcPixelColorVibrance", "MP_calcPixelSmartColorVibrance", "MP_calcPixelColorMix",
    "MP_calcPixelColorTemperature", "MP_calcPixelDaytime", "MP_calcPixelYeartime",
    "MP_calcPixelPolfilter", "MP_calcPixelPastell", "MP_calcPixelWeighedBW",
    "MP_calcPixelHalfWeighedBW", "MP_calcPixelWeighedRGB", "MP_calcPixelReduceFog",
    "MP_calcPixelFlattenLuminance", "MP_calcPixelColorTint", "MP_calcPixelbwpoint",
    "MP_calcPixelmanualbwpoint", "MP_calcPixelautomaticbwpoint", "MP_calcPixelManualRGBpoint",
    "MP_calcPixelLightShadow", "MP_calcPixelColorLightShadow", "MP_calcPixelExposureValue",
    "MP_calcPixelBalanceShadowLight", "MP_calcPixelBalanceRGBShadowLight",
    "MP_calcPixelColorHarmonic", "MP_calcPixelChromaticAberration", "MP_calcPixelLightPaint",
    "MP_calcPixelComicPaint", "MP_calcPixelPencilPaint", "MP_calcPixelColorPencilPaint",
    "MP_calcPixelChannelSmooth", "MP_calcPixelImageSmooth", "MP_calcPixelGaussSmooth",
    "MP_calcPixelGaussSaturationSmooth", "MP_calcPixelReduceVignette", "MP_calcPixelGaussAura",
    "MP_calcPixelVeilingGlare", "MP_calcPixelLocalContrast", "MP_calcPixelMaskLocalContrast",
    "MP_calcPixelLocalContour", "MP_calcPixelColorContrast", "MP_calcPixelColorClouds",
    "MP_calcPixelBalanceChroma", "MP_calcPixelDeNoiseBanding", "MP_calcPixelDeNoiseColor",
    "MP_calcPixelDeNoiseFlatten", "MP_calcPixelDeNoiseRecover", "MP_calcPixelColorSmooth",
    "MP_calcPixelSkySmooth", "MP_calcPixelImageBloom", "MP_calcPixelNeonLight",
    "MP_calcPixelSharpen", "MP_calcPixelHDSharpen", "MP_calcPixelHDLumSharpen",
    "MP_calcPixelMaskHDLumSharpen", "MP_calcPixelUHDLumSharpen", "MP_calcPixelU2HDLumSharpen",
    "MP_calcPixelSubSharpen", "MP_calcPixelBasicTools", "MP_calcPixelHighlightProtect",
    "MP_calcPixelHighlightRecover", "MP_calcPixelAddGrain", "MP_calcPixelFractalGrain",
    "MP_calcPixelFractalHSVGrain", "MP_calcPixelFractalHSLGrain", "MP_calcPixelAnalogGrain",
    "MP_calcPixelAnalogHSVGrain", "MP_calcPixelAnalogHSLGrain", "MP_calcPixelHSL",
    "MP_calcPixelAdjustHSL", "MP_calcPixelHueShift", "MP_calcPixelHueExpose",
    "MP_calcPixelVignette", "MP_calcPixelCenterLight", "MP_calcPixelLensCorrection",
    "MP_calcPixelChromaticMove", "MP_calcPixelFocus", "MP_calcPixelBokehBlur",
    "MP_calcPixelBokehLight", "MP_calcPixelTiltShift", "MP_calcPixelTiltFog", "MP_calcPixelFlash",
    "MP_calcPixelTiltColor", "MP_calcPixelTiltGamma", "MP_calcPixelBWcorrection",
    "MP_calcPixelToneCalibrate", "MP_calcPixelRGBTransform", "MP_calcPixelAutoRGBTransform",
    "MP_calcPixelRetinex", "MP_calcPixelLumRetinex", "MP_calcPixelHistogramEqualize",
    "MP_calcPixelWhitebalance", "MP_calcPixelGradationLagrange", "MP_calcPixelLogGradationLagrange",
    "MP_calcPixelAdjustLuminance", "MP_calcPixelColorGradation", "MP_calcPixelLogColorGradation",
    "MP_calcPixelDynamicLuminance", "MP_calcPixelDoubleDynamicLuminance",
    "MP_calcPixelBleachBypass", "MP_calcPixelPosterize", "MP_calcPixelLightTuner",
    "MP_calcPixelWaxPaint", "MP_calcPixelGradientHDSharpen", "MP_calcPixelGradientSoften",
    "MP_calcPixelKirlian", "MP_calcPixelFire", "MP_calcPixelSmoke", "MP_calcPixelSoftKirlian",
    "MP_calcPixelFluidKirlian", "MP_calcPixelSoftRelief", "MP_calcPixelOelbild",
    "MP_calcPixelPaintbrush", "MP_calcPixelAquaPaintbrush", "MP_calcPixelChalkPaint",
    "MP_calcPixelPlastics", "MP_calcPixelAddReflector", "MP_calcPixelUnderWater",
    "MP_calcPixelColorSolarize", "MP_calcPixelGreyscale", "MP_calcPixelColorFilter",
    "MP_calcPixelNegative", "MP_calcPixelGammaColor", "MP_calcPixelSigmoidColor",
    "MP_calcPixelSepia", "MP_calcPixelColorBalance", "MP_calcPixelColorExchange",
    "MP_calcPixelColorPalette", "MP_calcPixelColorSpectrum", "MP_calcPixelExtendedColorSpectrum",
    "MP_calcPixelMandelbrot", "MP_calcPixelC64", "MP_calcPixelHalftone", "MP_calcPixelPainting",
    "MP_calcPixelBubble", "MP_calcPixelAirbag", "MP_calcPixelRotate", "MP_calcPixelChromaticZoom",
    "MP_calcPixelKaleidoskop", "MP_calcPixelAddFrame", "MP_calcPixelTrapez", "MP_calcPixelOffset",
    "MP_calcPixelPerspective", "MP_calcPixelScissor", "MP_calcPixelStretch", "MP_calcPixelHorizon",
    "MP_calcPixelPointilize", "MP_calcPixelDissolve", "MP_calcPixelHorMirror",
    "MP_calcPixelVerMirror", "MP_calcPixelTwirl", "MP_calcPixelMagnet", "MP_calcPixelWarp",
    "MP_calcPixelDirBlur", "MP_calcPixelHorBlur", "MP_calcPixelVerBlur", "MP_calcPixelDirSharpen",
    "MP_calcPixelGradientSharpen", "MP_calcPixelKernelSharpen", "MP_calcPixelKernelRGBSharpen",
    "MP_calcPixelLocalKernelSharpen", "MP_calcPixelRadialBlur", "MP_calcPixelWaveDistort",
    "MP_calcPixelBorder", "MP_calcPixelColorSpaceConversion", "MP_calcPixelSinCity",
    "MP_calcPixelInvSinCity", "MP_calcPixelStars", "MP_calcPixelOrnament", "MP_calcPixelReflection",
    "MP_calcPixelMoon", "MP_calcPixelGlasStruct", "MP_calcPixelCubify", "MP_calcPixelLightBorder",
    "MP_calcPixelLightWindow", "MP_calcPixelFaultExposure", "MP_calcPixelStructureTone",
    "MP_calcPixelStructureDust", "MP_calcPixelStructureLight", "MP_calcPixelStructureGlow",
    "MP_calcPixelStructureLaser", "MP_calcPixelStructureSpot", "MP_calcPixelStructureFirework",
    "MP_calcPixelStructureDouble", "MP_calcPixelStructureFilmframe",
    "MP_calcPixelStructureProjection", "MP_calcPixelStructureVignette",
    "MP_calcPixelStructureCloth", "MP_calcPixelStructureLinen", "MP_calcPixelStructureCrack",
    "MP_calcPixelStructureStone", "MP_calcPixelStructurePaper", "MP_calcPixelStructureMetal",
    "MP_calcPixelStructureWave", "MP_calcPixelStructurePuzzle", "MP_calcPixelAging",
    "MP_calcPixelAddMicroStructure", "MP_calcPixelFlags", "MP_calcPixelMotiv",
    "MP_calcPixelHWMotiv", "MP_calcPixelBlackWhite", "MP_calcPixelLensFlare",
    "MP_calcPixelLensGlow", "MP_calcPixelRain", "MP_calcPixelHatching", "MP_calcPixelSnow",
    "MP_calcPixelAirBubbles", "MP_calcPixelSoapBubbles", "MP_calcPixelRegenbogen",
    "MP_calcPixelPolarLight", "MP_calcPixelPopart", "MP_calcPixelPsycho",
    "MP_calcPixelSoftAstroDetail", "MP_calcPixelSoftContrast", "MP_calcPixelLuminanceContrast",
    "MP_calcPixelSoftDetail", "MP_calcPixelSoftContour", "MP_calcPixelSoftRGBContrast",
    "MP_calcPixelSoftBorderlight", "MP_calcPixelRemoveArtifacts", "MP_calcPixelDitherFS",
    "MP_calcPixelPolygonize", "MP_calcPixelpercentbwpoint", "MP_calcPixelErode",
    "MP_calcPixelDilate", "MP_calcPixelDoppler", "MP_calcPixelRedEyes",
    "MP_calcPixelStyleIndianSummer", "MP_calcPixelStyleButtercream", "MP_calcPixelStyleHolga",
    "MP_calcPixelStyleOrton", "MP_calcPixelStyleLomo", "MP_calcPixelStyleDragan",
    "MP_calcPixelStyleLithPrint", "MP_calcPixelStyleInfrared", "MP_calcPixelStyleHighKey",
    "MP_calcPixelStyleLowKey", "MP_calcPixelFotoMosaik", "MP_calcPixelThemeMosaik",
    "MP_calcPixelStyleCross", "MP_calcPixelHDRaverage", "MP_calcPixelFastHDRentropy",
    "MP_calcPixelFastHDRdistance", "MP_calcPixelFastHDRrgrbgb", "MP_calcPixelHDRlumentropy",
    "MP_calcPixelHDRlumrgb", "MP_calcPixelHDRlinear", "MP_calcPixelHDRloglinear",
    "MP_calcPixelHDRquadriclinear", "MP_calcPixelHDRsatlig", "MP_calcPixelFastHDRabsdist",
    "MP_calcPixelHDRdetail", "MP_calcPixelHDRrgbdetail", "MP_calcPixelFastHDRrgbabsdist",
    "MP_calcPixelFastHDRmaxentropy", "MP_calcPixelHDRfocusstackpsflum",
    "MP_calcPixelHDRfocusstackpsfrgb", "MP_calcPixelHDRfocusstacklin",
    "MP_calcPixelHDRfocusstacklum", "MP_calcPixelHDRfocusstackrgb", "MP_calcPixelHDRfocusstackvar",
    "MP_calcPixelHDRfocusstackmse", "MP_calcPixelHDRfocusstackmce",
    "MP_calcPixelHDRfocusstackpyramidmse", "MP_calcPixelHDRfocusstackpyramidmce",
    "MP_calcPixelHDRfocusstackpyramidrgb", "MP_calcPixelHDRfocusstackpyramidvar",
    "MP_calcPixelHDRlinBlurHorVer"
};
// The tests use one index for both this list and the dispatcher's table, so the two must be
// equally long. A kernel added to the table without a name here stops the build instead of reading
// past the end of the list.
static_assert(sizeof(kKernelNames) / sizeof(kKernelNames[0]) == MP_KERNEL_TABLE_SIZE);

// The abort flag is global state that outlives a test. It is cleared before each test, because a
// set flag makes MP_ExecuteKernelCPU return MP_ABORTED, and again afterwards, even when a failed
// ASSERT has left the test body early.
class KernelTable : public ::testing::Test {
protected:
    void SetUp() override {
        MP_Init("", 4, 1920, 1080);
        MP_UI_SetAbort(0);
    }
    void TearDown() override { MP_UI_SetAbort(0); }
};

// Checks the order position by position, then the property that makes selection by prefix usable:
// a full name must not match a second entry. Entries without a driver are only printed here;
// EveryEntryHasADriver is the test that fails on them.
TEST_F(KernelTable, ListsEveryKernelInOrderAndReportsMissingDrivers) {
    const MP_KernelEntry* table = MP_GetKernelTable();
    std::vector<std::string> missing;
    for (int i = 0; i < MP_KERNEL_TABLE_SIZE; ++i) {
        // Stops at the first difference, because one inserted or removed name shifts all the
        // entries after it and would report each of them. The position in the message counts from
        // 1.
        ASSERT_STREQ(table[i].name, kKernelNames[i]) << "position " << i + 1;
        if (!table[i].driver) missing.push_back(table[i].name);
    }
    printf("Kernels without a CPU driver (%zu of %d):\n", missing.size(), MP_KERNEL_TABLE_SIZE);
    for (const std::string& name : missing) printf("  %s\n", name.c_str());
    // No name is a prefix of another, so a full name selects exactly its own entry.
    for (int i = 0; i < MP_KERNEL_TABLE_SIZE; ++i) {
        // Both orders of each pair are tried, since being a prefix works in one direction only. If
        // a kernel "MP_calcPixelSharpenX" were added, "MP_calcPixelSharpen" would select both and
        // this check would fail. It also catches a name listed twice.
        for (int j = 0; j < MP_KERNEL_TABLE_SIZE; ++j) {
            if (i != j) {
                EXPECT_FALSE(MP_KernelNameSelects(kKernelNames[i], kKernelNames[j])) << kKernelNames[i];
            }
        }
    }
    EXPECT_NE(MP_FindKernelEntry(table, MP_KERNEL_TABLE_SIZE, "MP_calcPixelColorSpaceConversion")->driver, nullptr);
}

// Threads that look names up at once (the first lookups build the index) all get the entries of
// their names.
TEST_F(KernelTable, IndexServesSeveralThreadsAtOnce) {
    std::vector<std::thread> threads;
    // The threads only count their errors, and the test thread checks the sum after joining them.
    // The counter is atomic because all four may raise it at the same time.
    std::atomic<int> wrong{0};
    // Each thread captures its number by value, because t changes while the threads are already
    // running. The counter is captured by reference and outlives them, since they are joined
    // before the test ends.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &wrong] {
            // Every thread fills its own result array. It has room for the whole table, because a
            // short prefix can select every entry.
            int selected[MP_KERNEL_TABLE_SIZE];
            // Thread 0 looks up the names 0, 4, 8 and so on, thread 1 the names 1, 5, 9, so
            // together the four cover each name exactly once.
            for (int i = t; i < MP_KERNEL_TABLE_SIZE; i += 4)
                if (MP_SelectKernels(kKernelNames[i], selected) != 1 || selected[0] != i) ++wrong;
        });
    // Joining comes before the counter is read, so no thread can still be adding to it.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

// The name index selects what a scan of the whole table selects (every entry whose name starts
// with the given one, in table order): every name, every prefix of every name, and names that
// select nothing.
TEST_F(KernelTable, IndexSelectsWhatTheScanSelects) {
    const MP_KernelEntry* table = MP_GetKernelTable();
    // Hand-picked edges: wrong case, bytes below and above all letters, a trailing character or
    // space, and the last and first names of the table with their final letter changed. The byte
    // 0xff is negative where char is signed, so a lookup that mixes signed and unsigned order
    // could go wrong on it. "M" and "MP_" select the whole table.
    std::vector<std::string> names = {"MP_calcPixel3drotation", "mp_calcpixelcolorspaceconversion", "A", "zzz",
                                      "\xff", "\x01", "MP_calcPixelColorSpaceConversionX", "MP_calcPixelbwpoint ",
                                      "MP_calcPixelHDRlinBlurHorVes", "MP_calcPixelCombinedPrePasr", "M", "MP_"};
    for (const char* name : kKernelNames) {
        const std::string full = name;
        // Prefixes start at length 1, because the empty name has a rule of its own and is checked
        // separately at the end.
        for (size_t n = 1; n <= full.size(); ++n) names.push_back(full.substr(0, n));
        names.push_back(full + "X");
        // The last character is moved one up and one down, which gives near misses right beside a
        // real name: "MP_calcPixelSharpen" becomes "MP_calcPixelSharpeo" and
        // "MP_calcPixelSharpem". A search that stops one entry too early or too late would show
        // here.
        names.push_back(full.substr(0, full.size() - 1) + (char)(full.back() + 1));
        names.push_back(full.substr(0, full.size() - 1) + (char)(full.back() - 1));
    }
    int selected[MP_KERNEL_TABLE_SIZE];
    for (const std::string& name : names) {
        // The expected answer comes from testing every entry in turn, so its indices are in
        // ascending table order.
        std::vector<int> scan;
        for (int i = 0; i < MP_KERNEL_TABLE_SIZE; ++i)
            if (MP_KernelNameSelects(name.c_str(), table[i].name)) scan.push_back(i);
        const int count = MP_SelectKernels(name.c_str(), selected);
        // Only the first count elements of the array belong to this lookup; the rest may be left
        // from an earlier name. Comparing whole vectors checks the number, the entries and their
        // order at once.
        ASSERT_EQ(std::vector<int>(selected, selected + count), scan) << name;
    }
    for (int i = 0; i < MP_KERNEL_TABLE_SIZE; ++i) {
        ASSERT_EQ(MP_SelectKernels(kKernelNames[i], selected), 1) << kKernelNames[i];
        EXPECT_EQ(selected[0], i);
    }
    // All names share this prefix, so the result fills the array to its last element.
    EXPECT_EQ(MP_SelectKernels("MP_calcPixel", selected), MP_KERNEL_TABLE_SIZE);
    // The two are MP_calcPixelColorSpaceConversion and MP_calcPixelColorSpectrum.
    // MP_calcPixelExtendedColorSpectrum contains the text but does not start with it.
    EXPECT_EQ(MP_SelectKernels("MP_calcPixelColorSp", selected), 2);
    // The empty string is a prefix of every name, yet it must select nothing, just like a null
    // name.
    EXPECT_EQ(MP_SelectKernels("", selected), 0);
    EXPECT_EQ(MP_SelectKernels(nullptr, selected), 0);
}

// A test picture with three 16-bit values per pixel, all set to v; 5 x 3 pixels give 45 values.
// The size is widened to size_t before the multiplication, so the product is not formed in int.
struct Image {
    int w, h;
    std::vector<u16> px;
    Image(int w_, int h_, u16 v = 0) : w(w_), h(h_), px((size_t)w_ * h_ * 3, v) {}
};

// Writes a 3 x 3 identity matrix into the parameter rows 3 and 4. The diagonal elements are at 0,
// 4 and 8, which are the indices divisible by 4. With both set, a test can change one element and
// know which channel must differ.
void identityMatrices(Params* p) {
    for (int j = 0; j < 9; ++j) p->p[3][j] = p->p[4][j] = (j % 4 == 0) ? 1.0f : 0.0f;
}

TEST_F(KernelTable, NullBufferStoresProgressWindowAndFails) {
    Image src(4, 4, 100);
    Params p;
    MP_ClearParams(&p);
    // The source is valid and only the target is null; the second call below swaps the two, so
    // either one alone must be enough to fail.
    EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixelColorSpaceConversion", 4, 4, src.px.data(), nullptr, 6, 6, &p, 7,
                                  0.25f, 0.5f),
              MP_ZEROPOINTER);
    // The progress id, offset and scale are stored although the call fails, so a caller finds them
    // set even after MP_ZEROPOINTER.
    EXPECT_EQ(MP_KernelProgressId, 7);
    EXPECT_FLOAT_EQ(MP_KernelProgressOffset, 0.25f);
    EXPECT_FLOAT_EQ(MP_KernelProgressScale, 0.5f);
    EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixelColorSpaceConversion", 4, 4, nullptr, src.px.data(), 6, 6, &p, -1,
                                  0, 1),
              MP_ZEROPOINTER);
}

// Every entry of the table runs on the CPU: no name selects an entry without a driver.
TEST_F(KernelTable, EveryEntryHasADriver) {
    const MP_KernelEntry* t = MP_GetKernelTable();
    // EXPECT rather than ASSERT, so one run names every entry that lacks a driver.
    for (int i = 0; i < MP_KERNEL_TABLE_SIZE; ++i) EXPECT_NE(t[i].driver, nullptr) << t[i].name;
}

// Runs the colour space conversion under different names and reads from the picture whether it
// took effect. The return value alone cannot tell: a name that selects nothing also returns
// MP_SUCCESS, while an empty or null name is an error.
TEST_F(KernelTable, NameSelection) {
    Params p;
    MP_ClearParams(&p);
    identityMatrices(&p);
    p.p[4][0] = 0.5f;  // halves red
    // The field runs says whether the picture must change, separately from the expected return
    // value.
    struct Case {
        const char* name;
        int result;
        bool runs;
    } cases[] = {
        {"MP_calcPixel3drotation", MP_SUCCESS, false},             // selects nothing: not an error
        {"MP_calcPixelColorSpaceConversion", MP_SUCCESS, true},    // its own driver
        {"MP_calcPixelColorSpace", MP_SUCCESS, true},              // a prefix of one name
        {"MP_calcPixelColorSp", MP_SUCCESS, true},                 // ColorSpectrum, then this: last wins
        {"", MP_UNKNOWNKERNEL, false},                             // would select every entry
        {nullptr, MP_UNKNOWNKERNEL, false},
        {"mp_calcpixelcolorspaceconversion", MP_SUCCESS, false},   // case matters
    };
    for (const Case& c : cases) {
        // A new picture for every case, because the kernel works in place: a second run on the
        // same one would turn 500 into 250. The parameters are copied too, so no call can affect
        // the next case through them.
        Image img(5, 3, 1000);
        Params q = p;
        EXPECT_EQ(MP_ExecuteKernelCPU(c.name, 5, 3, img.px.data(), img.px.data(), 6, 6, &q, -1, 0, 1), c.result)
            << (c.name ? c.name : "(null)");
        // Red goes from 1000 to 1000 * 0.5 = 500 if the conversion ran. The next value, green, has
        // an unchanged matrix row and stays at 1000 in either case.
        EXPECT_EQ(img.px[0], c.runs ? 500 : 1000) << (c.name ? c.name : "(null)");
        EXPECT_EQ(img.px[1], 1000);
    }
}

TEST_F(KernelTable, AbortRunsNothing) {
    Image img(8, 8, 1000);
    Params p;
    MP_ClearParams(&p);
    identityMatrices(&p);
    // The matrix must change something; with a pure identity the picture would look untouched even
    // if the kernel had run.
    p.p[4][0] = 0.5f;
    // Set only now, after SetUp() has cleared the flag and before the call, so the dispatcher
    // meets it at the start. TearDown() clears it again.
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixelColorSpaceConversion", 8, 8, img.px.data(), img.px.data(), 6, 6, &p,
                                  -1, 0, 1),
              MP_ABORTED);
    // All 192 values are checked, so a run that stopped after a few rows would be noticed as well.
    for (u16 v : img.px) ASSERT_EQ(v, 1000);
}

TEST_F(KernelTable, EmptyImageIsRejected) {
    // The buffer is real and both pointers are valid, so the width of 0 is the only reason left to
    // refuse the call. The height stays 2: one empty dimension is enough for MP_NORESOLUTION.
    Image img(2, 2, 1);
    Params p;
    MP_ClearParams(&p);
    EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixelColorSpaceConversion", 0, 2, img.px.data(), img.px.data(), 6, 6, &p,
                                  -1, 0, 1),
              MP_NORESOLUTION);
}

}  // namespace
