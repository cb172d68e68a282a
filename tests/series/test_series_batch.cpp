// The batch window's preview series of three exposures: alignment to the master, de-ghosting,
// synthetic exposures and global weights.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/app_state.h"
#include "hdr/mp_align.h"
#include "hdr/mp_exposure_curve.h"
#include "core/mp_image.h"
#include "core/mp_settings.h"
#include "series/exposure_series.h"
#include "series/series_options.h"
#include "series_test_env.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 540;

struct BatchCase {
    int threads;
    bool parallelJobs;
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.threads << " threads" << (c.parallelJobs ? ", parallel jobs" : ", one job at a time"); }

// Share of equal samples inside a margin.
double InteriorMatch(const u16* a, const u16* b, int width, int height, int margin) {
    size_t equal = 0, total = 0;
    for (int y = margin; y < height - margin; ++y)
        for (int x = margin; x < width - margin; ++x)
            for (int k = 0; k < 3; ++k) {
                const size_t i = (size_t(y) * width + x) * 3 + k;
                equal += a[i] == b[i];
                ++total;
            }
    return double(equal) / double(total);
}

// Mean absolute sample difference inside a margin.
double InteriorDistance(const u16* a, const u16* b, int width, int height, int margin) {
    double sum = 0.0;
    size_t total = 0;
    for (int y = margin; y < height - margin; ++y)
        for (int x = margin * 3; x < (width - margin) * 3; ++x) {
            const size_t i = size_t(y) * width * 3 + x;
            sum += std::abs(int(a[i]) - int(b[i]));
            ++total;
        }
    return sum / double(total);
}

CExposureBatch* MakeBatchExposure(const std::vector<u16>& pixels, const QString& name) {
    auto* e = new CExposureBatch();
    FIBITMAP* bitmap = BitmapFromRGB48(pixels, kWidth, kHeight, true);
    EXPECT_TRUE(e->Load("/batch/" + name, bitmap));
    EXPECT_TRUE(e->Prepare(bitmap, -1.0f));
    FreeImage_Unload(bitmap);
    return e;
}

class BatchSeries : public ::testing::TestWithParam<BatchCase> {
protected:
    void SetUp() override {
        SetThreads(GetParam().threads, GetParam().parallelJobs);
        SeriesLoadOptions() = SSeriesLoadOptions();
        // The batch keeps full-size images while it prepares a series.
        AppStateSingleton()->m_bPreviewMode = false;
    }
    void TearDown() override { AppStateSingleton()->m_bPreviewMode = true; }
};

}  // namespace

TEST_P(BatchSeries, ThreeExposuresAreAlignedAndDeGhosted) {
    // The same scene shifted, with a bright object that moves between the shots.
    const std::vector<u16> master = MakeScene(kWidth, kHeight, 0, 0, 1.0f, 420, 60, 100);
    const std::vector<u16> left = MakeScene(kWidth, kHeight, 6, 4, 1.0f, 150, 300, 100);
    const std::vector<u16> right = MakeScene(kWidth, kHeight, -5, 3, 1.0f, 500, 330, 100);
    CExposureSeries series;
    CExposureBatch* e0 = MakeBatchExposure(left, "left.tif");
    CExposureBatch* e1 = MakeBatchExposure(master, "master.tif");
    CExposureBatch* e2 = MakeBatchExposure(right, "right.tif");
    series.AddBatchExposure(e0);
    series.AddBatchExposure(e1);
    series.AddBatchExposure(e2);
    // A fourth exposure stays with the caller.
    std::unique_ptr<CExposureBatch> fourth(MakeBatchExposure(master, "fourth.tif"));
    series.AddBatchExposure(fourth.get());
    ASSERT_EQ(series.Count(), 3);
    EXPECT_LT(series.m_iPreviewWidth * series.m_iPreviewHeight, 100001);

    // The master is fixed by hand: the three shots are equally bright.
    for (CExposure* e : series.m_vecExposures) e->m_bMaster = false;
    e1->m_bMaster = true;
    series.m_pMasterExposure = e1;
    const std::vector<u16> masterBefore(e1->m_pImage, e1->m_pImage + master.size());

    const double before0 = InteriorMatch(e0->m_pImage, e1->m_pImage, kWidth, kHeight, 40);
    {
        ProgressRecorder recorder;
        series.CalcAlignment(2, true, false, false, false, false, 0.5f, 0.5f, false, 0, false, nullptr);
        EXPECT_GE(recorder.Find("left.tif wurde erfolgreich ausgerichtet"), 0) << recorder.Texts().join(" | ").toStdString();
        EXPECT_GE(recorder.Find("right.tif wurde erfolgreich ausgerichtet"), 0);
        EXPECT_EQ(recorder.Find("master.tif wurde"), -1);
    }
    // Outside the moving object the shifted shots now match the master's pixels.
    EXPECT_LT(before0, 0.2);
    EXPECT_GT(InteriorMatch(e0->m_pImage, master.data(), kWidth, kHeight, 40), 0.88);
    EXPECT_GT(InteriorMatch(e2->m_pImage, master.data(), kWidth, kHeight, 40), 0.88);
    // The master is re-exposed for the search in a copy only: its pixels are unchanged.
    EXPECT_EQ(CountDifferences(e1->m_pImage, masterBefore.data(), masterBefore.size()), 0u);

    // De-ghosting paints the moving object into the maps of the two other exposures.
    series.ClearMWMaps();
    series.CalcDeGhosting(0.5f, 0.5f, 0.0f, 0);
    auto painted = [](const i16* map, size_t n) {
        size_t count = 0;
        for (size_t i = 0; i < n; ++i) count += map[i] != 0;
        return count;
    };
    const size_t full = size_t(kWidth) * kHeight;
    const size_t preview = size_t(series.m_iPreviewWidth) * series.m_iPreviewHeight;
    EXPECT_GT(painted(e0->m_pMWMap, full), 0u);
    EXPECT_GT(painted(e2->m_pMWMap, full), 0u);
    EXPECT_EQ(painted(e1->m_pMWMap, full), 0u);
    // The batch keeps the maps of its working size only.
    EXPECT_EQ(e0->m_pPreviewMWMap, nullptr);
    (void)preview;
}

TEST_P(BatchSeries, AlignmentKeepsThePixelsOfExposuresItDoesNotMoveAndOfAnAbortedRun) {
    // A dark exposure is re-exposed for the search; when the search finds nothing to change,
    // or the run is aborted, every exposure keeps its pixels bit for bit.
    const std::vector<u16> scene = MakeScene(kWidth, kHeight);
    const std::vector<u16> dark = MakeScene(kWidth, kHeight, 0, 0, 0.015f);
    const std::vector<u16> darkShifted = MakeScene(kWidth, kHeight, 5, -4, 0.015f);
    for (bool abort : {false, true}) {
        CExposureSeries series;
        CExposureBatch* master = MakeBatchExposure(scene, "m.tif");
        CExposureBatch* still = MakeBatchExposure(dark, "still.tif");
        CExposureBatch* moved = MakeBatchExposure(darkShifted, "moved.tif");
        series.AddBatchExposure(master);
        series.AddBatchExposure(still);
        series.AddBatchExposure(moved);
        for (CExposure* e : series.m_vecExposures) e->m_bMaster = e == master;
        series.m_pMasterExposure = master;
        // The series orders its exposures by brightness: keep them by role.
        std::vector<std::vector<u16>> before;
        for (const CExposure* e : {static_cast<CExposure*>(master), static_cast<CExposure*>(still),
                                   static_cast<CExposure*>(moved)})
            before.emplace_back(e->m_pImage, e->m_pImage + scene.size());
        ASSERT_LT(MP_UI_GetAverageLuminance(float(kWidth), float(kHeight), still->m_pImage), 0.02f);
        if (abort) MP_UI_SetAbort(1);
        series.CalcAlignment(2, true, false, false, false, false, 0.5f, 0.5f, false, 0, false, nullptr);
        MP_UI_SetAbort(0);
        EXPECT_EQ(CountDifferences(master->m_pImage, before[0].data(), scene.size()), 0u) << abort;
        EXPECT_EQ(CountDifferences(still->m_pImage, before[1].data(), scene.size()), 0u) << abort;
        if (abort)
            EXPECT_EQ(CountDifferences(moved->m_pImage, before[2].data(), scene.size()), 0u);
        else  // the shifted one was aligned in its re-exposed copy and brought back (up to rounding)
            EXPECT_LT(InteriorDistance(moved->m_pImage, still->m_pImage, kWidth, kHeight, 40),
                      0.25 * InteriorDistance(before[2].data(), still->m_pImage, kWidth, kHeight, 40));
    }
}

TEST_P(BatchSeries, AutoCropKeepsTheAreaEveryExposureCovers) {
    CExposureSeries series;
    CExposureBatch* master = MakeBatchExposure(MakeScene(kWidth, kHeight), "m.tif");
    CExposureBatch* shifted = MakeBatchExposure(MakeScene(kWidth, kHeight, 7, -5), "s.tif");
    series.AddBatchExposure(master);
    series.AddBatchExposure(shifted);
    for (CExposure* e : series.m_vecExposures) e->m_bMaster = e == master;
    series.m_pMasterExposure = master;
    // Only the shifted exposure is searched when it is given alone.
    series.CalcAlignment(2, true, false, false, false, false, 0.5f, 0.5f, true, 1, false, shifted);
    EXPECT_LT(series.m_iWidth, kWidth);
    EXPECT_LT(series.m_iHeight, kHeight);
    EXPECT_GE(series.m_iWidth, kWidth - 8);
    EXPECT_GE(series.m_iHeight, kHeight - 6);
    for (const CExposure* e : series.m_vecExposures) {
        EXPECT_EQ(e->m_iWidth, series.m_iWidth);
        EXPECT_EQ(e->m_iHeight, series.m_iHeight);
        EXPECT_EQ(e->m_iPreviewWidth, series.m_iPreviewWidth);
    }
}

TEST_P(BatchSeries, SyntheticExposuresCarryTheirExposureValues) {
    const std::vector<u16> scene = MakeScene(kWidth, kHeight);
    CExposureSeries series;
    CExposureBatch* a = MakeBatchExposure(MakeScene(kWidth, kHeight, 0, 0, 0.6f), "dark.tif");
    CExposureBatch* b = MakeBatchExposure(scene, "mid.tif");
    CExposureBatch* c = MakeBatchExposure(MakeScene(kWidth, kHeight, 0, 0, 1.4f), "bright.tif");
    series.AddBatchExposure(a);
    series.AddBatchExposure(b);
    series.AddBatchExposure(c);
    for (CExposure* e : series.m_vecExposures) e->m_bMaster = false;
    b->m_bMaster = true;
    series.m_pMasterExposure = b;

    // The master cannot become synthetic; another exposure becomes a neutral copy of it.
    series.AddSyntheticExposure(b, 0.8f, true, false);
    EXPECT_FALSE(b->m_bSynthetic);
    series.AddSyntheticExposure(a, 0.8f, true, false);
    EXPECT_TRUE(a->m_bSynthetic);
    EXPECT_FLOAT_EQ(a->m_fExposureValue, 0.5f);

    // Exposure values 0.25 and 0.75 make a darker and a brighter picture of the master, exactly
    // the master's samples through the re-exposure curve.
    a->m_fExposureValue = 0.25f;
    c->CreateSynthetic(b, 0.75f);
    series.UpdateSyntheticExposures();
    EXPECT_TRUE(c->m_bSynthetic);
    EXPECT_FLOAT_EQ(c->m_fExposureValue, 0.75f);
    EXPECT_FLOAT_EQ(a->m_fExposureValue, 0.25f);
    EXPECT_LT(a->m_fAvgLuminance, b->m_fAvgLuminance);
    EXPECT_GT(c->m_fAvgLuminance, b->m_fAvgLuminance);
    Params params;
    MP_ClearParams(&params);
    params.p[0][0] = 0.5f;
    params.p[1][0] = 0.75f;
    std::vector<u16> expected(scene.size());
    ASSERT_EQ(MP_ApplyGammaLUT(kWidth, kHeight, b->m_pImage, expected.data(), 6, 6, &params), 0);
    EXPECT_EQ(CountDifferences(c->m_pImage, expected.data(), expected.size()), 0u);
    EXPECT_FALSE(c->m_bSyntheticPreviewMode);

    // The master stays the only non-synthetic candidate.
    series.UpdateMaster();
    EXPECT_EQ(series.m_pMasterExposure, b);
    // A full-mode merge re-creates the synthetic pictures at preview size first (pass 0).
    EXPECT_TRUE(series.CalcHDRImage(true));
    EXPECT_FALSE(c->m_bSyntheticPreviewMode);
}

TEST_P(BatchSeries, GlobalWeightsByMethod) {
    AppStateSingleton()->m_bPreviewMode = true;  // the batch keeps previews only
    CExposureSeries series;
    const u16 levels[3] = {13107, 32768, 52428};  // luminance 0.2, 0.5, 0.8
    for (int i = 0; i < 3; ++i) series.AddBatchExposure(MakeBatchExposure(MakeGrey(kWidth, kHeight, levels[i]), "g"));
    series.UpdateMaster();
    for (CExposure* e : series.m_vecExposures) e->m_fGlobalWeight = 0.3f;
    series.CalcGlobalHDRWeights(0);
    series.CalcGlobalHDRWeights(9);
    series.CalcGlobalHDRWeights(-1);
    for (CExposure* e : series.m_vecExposures) EXPECT_FLOAT_EQ(e->m_fGlobalWeight, 0.3f);

    series.CalcGlobalHDRWeights(6);
    EXPECT_NEAR(series.m_vecExposures[0]->m_fGlobalWeight, 1.0f, 1e-3);
    EXPECT_NEAR(series.m_vecExposures[1]->m_fGlobalWeight, 0.571f, 1e-3);
    EXPECT_NEAR(series.m_vecExposures[2]->m_fGlobalWeight, 0.143f, 1e-3);
    series.CalcGlobalHDRWeights(7);
    EXPECT_NEAR(series.m_vecExposures[1]->m_fGlobalWeight, 1.0f, 1e-3);
    series.CalcGlobalHDRWeights(1);
    for (CExposure* e : series.m_vecExposures) EXPECT_FLOAT_EQ(e->m_fGlobalWeight, 0.5f);
    // Congruence: the master and identical pictures agree everywhere.
    series.CalcGlobalHDRWeights(3);
    for (CExposure* e : series.m_vecExposures) EXPECT_NEAR(e->m_fGlobalWeight, 1.0f, 1e-6);
    EXPECT_EQ(MP_UI_GetAlignMTBSize(), 4);
}

INSTANTIATE_TEST_SUITE_P(Threads, BatchSeries, ::testing::Values(BatchCase{1, false}, BatchCase{8, true}),
                         [](const ::testing::TestParamInfo<BatchCase>& info) {
                             return "T" + std::to_string(info.param.threads) + (info.param.parallelJobs ? "Parallel" : "Serial");
                         });
