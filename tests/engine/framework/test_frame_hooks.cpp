// The frame's passes and the hooks the filters fill in other engine parts: the optional steps
// of the iterative tone mapping.
#include <gtest/gtest.h>

#include <vector>

#include "../filters/filter_test_util.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "filters/smooth/mp_smooth.h"
#include "tonemap/mp_tonemap_internal.h"
#include "tonemap/tonemap_fixture.h"

namespace {

// Drives the frame's row and table passes with workers that only count, then checks column lookup,
// the optional tone mapping steps and the release of output memory. A pass test sizes a global
// counter vector, the frame splits the range into half-open jobs for its threads, and the counts
// are read once the pass has returned. The step test compares two runs that differ in one entry of
// the global step table. The auto-adapt override is cleared after each test, so forced amounts do
// not reach the next one.
class FrameHooks : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine(4);
        MP_UI_SetDebugOutput(0);
    }
    void TearDown() override { MP_TMAutoAdaptOverride = MP_AutoAdaptAmounts{}; }
};

std::vector<u32> g_rows;
// g_rows must hold height entries before the pass starts, as jobs index it directly. Atomic adds
// keep the count exact even if two jobs were to hit the same row.
void countRows(TaskFuncParams job) {
    for (u32 y = job.ystart; y < job.yend; ++y) __atomic_fetch_add(&g_rows[y], 1u, __ATOMIC_RELAXED);
}
std::vector<u32> g_entries;
void countEntries(TaskFuncParams job) {
    for (u32 i = job.ystart; i < job.yend; ++i) __atomic_fetch_add(&g_entries[i], 1u, __ATOMIC_RELAXED);
}

}  // namespace

TEST_F(FrameHooks, EveryRowAndTableEntryOnce) {
    for (int threads : {1, 3, 8, 20}) {
        StartEngine(threads);
        for (int height : {1, 2, 7, 385, 1000}) {
            g_rows.assign(height, 0);
            Params p = FilterParams();
            ASSERT_EQ(MP_FrameRowPasses(countRows, &p, height), MP_SUCCESS);
            for (int y = 0; y < height; ++y) ASSERT_EQ(g_rows[y], 1u) << threads << " " << height << " " << y;
            g_rows.assign(height, 0);
            ASSERT_EQ(MP_FrameOnePass(countRows, &p, height), MP_SUCCESS);
            for (int y = 0; y < height; ++y) ASSERT_EQ(g_rows[y], 1u);
        }
        g_entries.assign(65536, 0);
        Params p = FilterParams();
        ASSERT_EQ(MP_FrameTablePass(countEntries, &p, MP_FrameTableJobs()), MP_SUCCESS);
        for (u32 v : g_entries) ASSERT_EQ(v, 1u);
        // Table jobs stop growing at 16: 8 threads give 8 jobs, 20 threads give 16.
        EXPECT_EQ(MP_FrameTableJobs(), std::min(16, threads));
    }
}

TEST_F(FrameHooks, TrueModuloAndClampedColumns) {
    // A panorama wraps to a result that is not negative, unlike C++ %: -12 in width 5 gives -12 +
    // 15 = 3, where % gives -2. Without panorama the column is clamped, so -3 gives 0 and 9 gives
    // 4.
    const struct {
        int x, width;
        bool pano;
        int expect;
    } cases[] = {{-1, 5, true, 4}, {-12, 5, true, 3}, {17, 5, true, 2}, {-3, 5, false, 0}, {9, 5, false, 4},
                 {2, 5, true, 2}, {-1001, 7, true, 0}};
    for (const auto& c : cases) EXPECT_EQ(MP_FrameColumn(c.x, c.width, c.pano), c.expect) << c.x;
}

TEST_F(FrameHooks, IterativeToneMappingRunsEachFilledStep) {
    using namespace tmtest;
    const int w = 48, h = 32;
    const Image img = makeWindowScene(w, h);
    struct Step {
        const char* what;
        int amount;  // index of a1..a10
        float value;
        void clear(MP_IterativeTMSteps& s) const {
            if (amount == 2) s.localContrast = nullptr;
            if (amount == 10) s.vibrance = nullptr;
            if (amount == 4) s.lightShadow = nullptr;
            if (amount == 9) s.aura = nullptr;
            if (amount == 7) s.balance = nullptr;
        }
    } steps[] = {{"local contrast", 2, 0.8f}, {"vibrance", 10, 0.8f}, {"light/shadow", 4, 0.6f}, {"aura", 9, 0.8f}, {"balance", 7, 0.8f}};
    const MP_IterativeTMSteps filled = MP_IterativeTMStepTable;
    ASSERT_NE(filled.localContrast, nullptr);
    ASSERT_NE(filled.vibrance, nullptr);
    ASSERT_NE(filled.lightShadow, nullptr);
    ASSERT_NE(filled.aura, nullptr);
    ASSERT_NE(filled.balance, nullptr);
    for (const Step& s : steps) {
        // Reset for each step, so that the amount of the step before does not linger beside the
        // new one.
        MP_TMAutoAdaptOverride = MP_AutoAdaptAmounts{};
        MP_TMAutoAdaptOverride.active = true;
        MP_TMAutoAdaptOverride.a[s.amount] = s.value;
        Image with(img.size()), without(img.size());
        Params p = makeParams(0.3f, 0.6f, 0.3f, 0.9f);
        ASSERT_EQ(MP_calcPixelTMitercontrast(w, h, const_cast<u16*>(img.data()), with.data(), 6, 6, &p), MP_SUCCESS)
            << s.what;
        s.clear(MP_IterativeTMStepTable);
        p = makeParams(0.3f, 0.6f, 0.3f, 0.9f);
        const int rc = MP_calcPixelTMitercontrast(w, h, const_cast<u16*>(img.data()), without.data(), 6, 6, &p);
        // The table is global and a failed ASSERT leaves the test at once, so the whole table goes
        // back before rc is checked; otherwise later tests would run without this step.
        MP_IterativeTMStepTable = filled;
        ASSERT_EQ(rc, MP_SUCCESS);
        EXPECT_FALSE(with == without) << s.what << " must change the result";
    }
}

TEST_F(FrameHooks, ScratchReleaseFreesTheOutputBlocks) {
    // An in-place run needs the private output block; releasing the scratch memory frees it.
    const int w = 16, h = 9;
    std::vector<u16> img = NoiseImage<u16>((size_t)w * h * 3, 3);
    Params p = FilterParams();
    p.p[0][0] = 0.3f;
    ASSERT_EQ(MP_calcPixelColorIntensity(w, h, img.data(), img.data(), 6, 6, &p), MP_SUCCESS);
    // Three 16-bit samples take 6 bytes a pixel, so at least 16 x 9 x 6 = 864 bytes are held.
    EXPECT_GE(MP_FrameBufferBytes(), (size_t)w * h * 6);
    MP_UI_ReleaseScratchBuffer();
    EXPECT_EQ(MP_FrameBufferBytes(), 0u);
}
