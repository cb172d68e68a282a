/*
 * Starts and stops the engine and compares the global state it leaves with worked values: thread
 * count, lookup tables, stencil preset and buffers. That state is shared by the whole process, so
 * a test sees what earlier calls left behind, and the order of steps within a test matters.
 * Standard output is captured around starts and releases, both to check diagnostic lines and to
 * keep them out of the test log. The last two tests recompute tables and demand exact equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>
#include <string>

#include "core/mp_tables.h"
#include "framework/mp_drivers.h"
#include "mp_engine.h"
#include "test_threads.h"

namespace {

TEST(EngineInit, ThreadCountIsClamped) {
    // Each pair is the requested count and the expected one: values below 1 become 1, and 128
    // becomes 64.
    const int cases[][2] = {{0, 1}, {-5, 1}, {1, 1}, {8, 8}, {64, 64}, {128, 64}};
    for (const auto& c : cases) {
        // GoogleTest allows one stdout capture at a time, so it must be ended before the next pass
        // starts another.
        testing::internal::CaptureStdout();
        MP_Init("/textures", c[0], 1920, 1080);
        EXPECT_EQ(MP_UI_GetThreadCount(), c[1]) << c[0];
        MP_Release();
        testing::internal::GetCapturedStdout();
    }
    // Read after the last MP_Release: screen size and texture path must outlive a release.
    EXPECT_EQ(MP_UI_GetScreenWidth(), 1920);
    EXPECT_STREQ(MP_GetTexturePath(), "/textures");
}

TEST(EngineInit, TablesAndPictures) {
    // Diagnostic lines only while debug output is switched on.
    MP_UI_SetDebugOutput(0);
    testing::internal::CaptureStdout();
    MP_Init("", 4, 800, 600);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    MP_UI_SetDebugOutput(1);
    testing::internal::CaptureStdout();
    MP_Init("", 4, 800, 600);
    const std::string log = testing::internal::GetCapturedStdout();
    MP_UI_SetDebugOutput(0);
    // Matched to the byte, including the \r\n ending and, in the next line, the blank before it.
    EXPECT_NE(log.find("MP_UI_SetAlignMTBSize: 4\r\n"), std::string::npos);
    EXPECT_NE(log.find("MP_UI_SetVideoResolutionModulo(2) \r\n"), std::string::npos);
    EXPECT_NE(log.find("Align Quality: 1\r\n"), std::string::npos);
    EXPECT_NE(log.find("MP_UI_CalcZoomTable: 1\r\n"), std::string::npos);

    EXPECT_FLOAT_EQ(MP_Log2Table[0], 0.001f);
    EXPECT_FLOAT_EQ(MP_Log2Table[65535], 1.0f);
    EXPECT_EQ(MP_ZoomTable[255], 16384);
    // The scale is linear up to 16384 at index 255: 128 * 16384 / 255 = 8224.06, stored as 8224.
    EXPECT_EQ(MP_ZoomTable[128], 8224);
    EXPECT_FLOAT_EQ(MP_ExpTable[0], 1.0f);
    // Index 65535 stands for 1.0, so the last entry is exp(-1); likewise entry 4096 of the
    // fourth-root table belongs to 4096 / 65535.
    EXPECT_NEAR(MP_ExpTable[65535], std::exp(-1.0f), 1e-6f);
    EXPECT_FLOAT_EQ(MP_SqrtTable[65535], 1.0f);
    EXPECT_NEAR(MP_FourthRootTable[4096], std::pow(4096.0f / 65535.0f, 0.25f), 1e-6f);
    EXPECT_FLOAT_EQ(MP_CosTable[0], 1.0f);
    EXPECT_NEAR(MP_CosTable[4096], 0.0f, 1e-6f);
    EXPECT_EQ(MP_align_zoom_steps, 20);
    EXPECT_EQ(MP_UI_GetAlignMTBSize(), 4);
    EXPECT_EQ(MP_ShakeKernelRadiusMax, 50);
    EXPECT_EQ(MP_ShakeSampleDivisor, 93);

    // The colour wheel: black outside the unit circle, white-ish at its centre.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(MP_ColorWheelImage[k], 0);
    // Pixel (40, 40): row times width plus column, times three u16 channels.
    const u16* centre = MP_ColorWheelImage + (40 * MP_COLORWHEEL_SIZE + 40) * 3;
    EXPECT_GT(centre[0], 60000);

    // Stencil preset 1, the HSV grid and the direction table.
    EXPECT_EQ(MP_StencilCircles, 5);
    EXPECT_FLOAT_EQ(MP_StencilDensity, 0.25f);
    // Red is the slowest axis, with 128 * 128 = 16384 cells per step, so step 127 with green and
    // blue at 0 is full red.
    const u16* red = MP_HSVTable + (size_t)(127 * 16384) * 3;  // pure red
    EXPECT_EQ(red[0], 0);
    EXPECT_EQ(red[1], 65535);
    EXPECT_EQ(red[2], 65535);
    // Step 64 on all three axes gives equal channels, hence saturation 0.
    const u16* grey = MP_HSVTable + (size_t)(64 * 16384 + 64 * 128 + 64) * 3;
    EXPECT_EQ(grey[1], 0);
    EXPECT_EQ(MP_NormalTable[0], 0u);
    EXPECT_EQ(MP_NormalTable[31 * 1024] >> 16, 254u);  // pure red direction
    EXPECT_EQ(MP_NormalTable[31 * 1024] & 0xFFFF, 0u);
    testing::internal::CaptureStdout();
    MP_Release();
    testing::internal::GetCapturedStdout();
}

TEST(EngineInit, StencilPresets) {
    const struct {
        int mode, n;
        float outer, density;
    } cases[] = {{1, 5, 1.0f, 0.25f}, {2, 7, 1.0f, 0.3f},   {3, 9, 1.1f, 0.35f}, {4, 11, 1.2f, 0.4f},
                 {99, 2, 1.0f, 0.1f}, {100, 3, 1.0f, 0.2f}, {-4, 3, 1.0f, 0.2f}};
    for (const auto& c : cases) {
        MP_SetStencilModePreset(c.mode);
        EXPECT_EQ(MP_StencilCircles, c.n) << c.mode;
        EXPECT_FLOAT_EQ(MP_StencilOuterFactor, c.outer);
        EXPECT_FLOAT_EQ(MP_StencilDensity, c.density);
        EXPECT_FLOAT_EQ(MP_StencilInnerFactor, 0.75f);
    }
    MP_SetStencilModePreset(57);  // other modes leave the preset
    // The 3 comes from the last row above, mode -4, so that row's circle count and this value
    // belong together.
    EXPECT_EQ(MP_StencilCircles, 3);
}

TEST(EngineInit, ReleaseFreesWhatWasAllocatedAndPrintsOnlyAtTimingOne) {
    testing::internal::CaptureStdout();
    MP_Init("", 2, 800, 600);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(MP_GetScratchBuffer(1 << 20), nullptr);
    MP_AllocMaskCache(64, 32, 1);
    // 10 x 5 values of two bytes make the 100 bytes. The test never frees this block or the one
    // below: MP_Release takes them over.
    MP_CreateMaskBuffer = static_cast<u16*>(malloc(100));
    MP_CreateMaskBufferWidth = 10;
    MP_CreateMaskBufferHeight = 5;
    MP_AutoAdaptBuffers[0] = malloc(64);
    MP_AutoAdaptBufferSize = 64;
    // The first pass has buffers to free; the later two release an already empty engine and must
    // find the same cleared state.
    for (int debug : {1, 0, 2}) {
        MP_UI_SetDebugOutput(debug);
        testing::internal::CaptureStdout();
        MP_Release();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("MP ---> MP_UI_ReleaseCreateMaskBuffer \r\n") != std::string::npos, debug == 1) << debug;
        EXPECT_EQ(MP_GetScratchBufferSize(), 0u);
        EXPECT_EQ(MP_GetMaskCacheWidth(), 0);
        EXPECT_EQ(MP_CreateMaskBuffer, nullptr);
        EXPECT_EQ(MP_CreateMaskBufferWidth, 0);
        // The cleared height is -1, whereas the width goes back to 0.
        EXPECT_EQ(MP_CreateMaskBufferHeight, -1);
        EXPECT_EQ(MP_AutoAdaptBuffers[0], nullptr);
        EXPECT_EQ(MP_AutoAdaptBufferSize, 0u);
        for (int slot : {0, 7, MP_MAX_TEXTURESLOTS - 1}) EXPECT_EQ(MP_GetTexturePixels(slot), nullptr);
    }
}

// A later start (another thread count, other screen) keeps the constant tables and the Mandelbrot
// picture of the first one: they equal a fresh computation bit for bit, also after a filter run
// in between.
TEST(EngineInit, RestartKeepsTheConstantTablesExact) {
    MP_Init("", 8, 1920, 1080);
    std::vector<u16> img(64 * 48 * 3, 20000);
    Params p;
    MP_ClearParams(&p);
    p.p[0][0] = 0.5f;
    EXPECT_EQ(MP_calcPixelMandelbrot(64, 48, img.data(), img.data(), 6, 6, &p), MP_SUCCESS);
    MP_Init("", 1, 800, 600);
    MP_Init("", 3, 1024, 768);
    // std::begin and std::end need real arrays, so this works only while the tables are not plain
    // pointers. The decay strips const and reference from the element type.
    auto copyOf = [](const auto& table) { return std::vector<std::decay_t<decltype(table[0])>>(std::begin(table), std::end(table)); };
    const auto hsv = copyOf(MP_HSVTable);
    const auto normals = copyOf(MP_NormalTable);
    const auto wheel = copyOf(MP_ColorWheelImage);
    const auto mandelbrot = copyOf(MP_MandelbrotImage);
    const auto ex = copyOf(MP_ExpTable), sq = copyOf(MP_SqrtTable), r4 = copyOf(MP_FourthRootTable);
    const auto lg = copyOf(MP_Log2Table), cs = copyOf(MP_CosTable);
    // These calls overwrite the global tables in place, so the copies above have to be taken
    // first.
    MP_CalcHSVTable();
    MP_CalcNormalTable();
    MP_RenderColorWheelImage();
    MP_CalcLookupTables();
    EXPECT_EQ(MP_RenderMandelbrotImage(), MP_SUCCESS);
    EXPECT_TRUE(hsv == copyOf(MP_HSVTable));
    EXPECT_TRUE(normals == copyOf(MP_NormalTable));
    EXPECT_TRUE(wheel == copyOf(MP_ColorWheelImage));
    EXPECT_TRUE(mandelbrot == copyOf(MP_MandelbrotImage));
    // Compared as bits: the tables hold no NaN, but equal bits is what is promised.
    const auto sameBits = [](const std::vector<float>& a, const float* b) {
        // Unlike ==, memcmp tells 0.0 from -0.0. The length comes from the copy, which has the
        // table's element count.
        return std::memcmp(a.data(), b, a.size() * sizeof(float)) == 0;
    };
    EXPECT_TRUE(sameBits(ex, MP_ExpTable));
    EXPECT_TRUE(sameBits(sq, MP_SqrtTable));
    EXPECT_TRUE(sameBits(r4, MP_FourthRootTable));
    EXPECT_TRUE(sameBits(lg, MP_Log2Table));
    EXPECT_TRUE(sameBits(cs, MP_CosTable));
    EXPECT_EQ(MP_UI_GetThreadCount(), 3);
}

// The HSV grid, filled on the pool, equals the cell-by-cell definition on 1 and 8 threads.
TEST(EngineInit, HSVGridEqualsThePlainDefinition) {
    const int n = MP_HSVTABLE_STEPS;
    std::vector<u16> expect((size_t)n * n * n * 3);
    // This is 1 / 127 as a float, so the 128 steps of an axis run from 0 to about 1.
    const float step = 0.007874016f;
    for (int r = 0; r < n; ++r)
        for (int g = 0; g < n; ++g)
            for (int b = 0; b < n; ++b) {
                float h = 0, s = 0, v = 0;
                MP_RGBToHSV((float)r * step, (float)g * step, (float)b * step, &h, &s, &v);
                u16* cell = &expect[(((size_t)r * n + g) * n + b) * 3];
                // The cast cuts off the fraction: 0.5 * 65535 = 32767.5 is stored as 32767.
                // Rounding in the engine's fill would therefore fail the comparison.
                cell[0] = (u16)(int)MP_ClampF(h * 65535.0f, 0.0f, 65535.0f);
                cell[1] = (u16)(int)MP_ClampF(s * 65535.0f, 0.0f, 65535.0f);
                cell[2] = (u16)(int)MP_ClampF(v * 65535.0f, 0.0f, 65535.0f);
            }
    for (int threads : TestThreadCounts({1, 8})) {
        MP_Init("", threads, 1920, 1080);
        // MP_Init may leave a correct table behind. Overwriting it makes cells that
        // MP_CalcHSVTable skips show up as differences.
        std::memset(MP_HSVTable, 0xAB, sizeof(MP_HSVTable));
        MP_CalcHSVTable();
        EXPECT_EQ(std::memcmp(expect.data(), MP_HSVTable, sizeof(MP_HSVTable)), 0) << threads << " threads";
    }
}

}  // namespace
