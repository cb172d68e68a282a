// The series object: master choice, list operations, snapshot of the merge inputs, the merge's
// choice of source, geometry, exposure optimisation and preparation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/app_state.h"
#include "core/mp_image.h"
#include "core/mp_settings.h"
#include "series/exposure_series.h"
#include "series/series_options.h"
#include "series_test_env.h"

namespace {

// An exposure without pixels, only its luminance and flags.
CExposure* Bare(float luminance, bool synthetic = false) {
    auto* e = new CExposure();
    e->m_fAvgLuminance = luminance;
    e->m_bSynthetic = synthetic;
    return e;
}

// An exposure of uniform grey at full and preview size.
CExposure* Grey(int width, int height, u16 value) {
    auto* e = new CExposure();
    e->m_iWidth = width;
    e->m_iHeight = height;
    // The preview size has to be set before Allocate, which takes no arguments and so can only go
    // by the size fields. The buffers are then filled as width * height * 3 samples, three per
    // pixel.
    PreviewSizeFor(width, height, 0.1f, &e->m_iPreviewWidth, &e->m_iPreviewHeight);
    EXPECT_TRUE(e->Allocate());
    std::fill(e->m_pImage, e->m_pImage + size_t(width) * height * 3, value);
    std::fill(e->m_pPreviewImage, e->m_pPreviewImage + size_t(e->m_iPreviewWidth) * e->m_iPreviewHeight * 3, value);
    // The luminance is measured from the pixels rather than computed as value / 65535, so the
    // field agrees with what the engine itself would find in this picture.
    e->m_fAvgLuminance = MP_UI_GetAverageLuminance(float(width), float(height), e->m_pImage);
    return e;
}

// Appends directly to the list and bypasses the series' own add methods. The first exposure gives
// the series its full and preview size; later ones are expected to match it. No master is chosen
// here, so a test that needs one must set it or call UpdateMaster.
void Adopt(CExposureSeries& series, CExposure* e) {
    if (series.m_vecExposures.isEmpty()) {
        series.m_iWidth = e->m_iWidth;
        series.m_iHeight = e->m_iHeight;
        series.m_iPreviewWidth = e->m_iPreviewWidth;
        series.m_iPreviewHeight = e->m_iPreviewHeight;
    }
    series.m_vecExposures.append(e);
}

// Thread count, load options and preview mode outlive a single test, so each test starts by
// putting them back to known values. Without this an option switched on by one test would still be
// on in the next.
class SeriesCore : public ::testing::Test {
protected:
    void SetUp() override {
        SetThreads(4, true);
        SeriesLoadOptions() = SSeriesLoadOptions();
        AppStateSingleton()->m_bPreviewMode = true;
    }
};

}  // namespace

// The bases noted below fit the darkest usable luminance plus 0.3 of the range: 0.2 + 0.3 * (0.8 -
// 0.2) = 0.38. From there 0.5 is 0.12 away, 0.2 is 0.18 and 0.8 is 0.42, so 0.5 becomes master.
// With nothing usable the base is 0.25, and 0.02 is nearer to it than 0.95 or 0.99.
TEST_F(SeriesCore, MasterIsNearestToTheBaseLuminance) {
    const struct {
        std::vector<float> luminances;
        float master;
    } cases[] = {
        {{0.05f, 0.3f, 0.95f}, 0.3f},   // only 0.3 usable: base 0.3
        {{0.02f, 0.95f, 0.99f}, 0.02f}, // none usable: base 0.25
        {{0.2f, 0.5f, 0.8f}, 0.5f},     // base 0.38
        {{0.4f, 0.4f}, 0.4f},
    };
    for (const auto& c : cases) {
        CExposureSeries series;
        for (float l : c.luminances) series.m_vecExposures.append(Bare(l));
        series.UpdateMaster();
        ASSERT_NE(series.m_pMasterExposure, nullptr);
        EXPECT_FLOAT_EQ(series.m_pMasterExposure->m_fAvgLuminance, c.master);
        // The flags are summed as 0 or 1. The pair of equal luminances matters here: both are
        // equally near to the base, yet only one may carry the flag.
        int flagged = 0;
        for (const CExposure* e : series.m_vecExposures) flagged += e->m_bMaster;
        EXPECT_EQ(flagged, 1);
    }
    // Equally near: the darker one wins.
    CExposureSeries tie;
    tie.m_vecExposures.append(Bare(0.45f));
    tie.m_vecExposures.append(Bare(0.15f));
    tie.UpdateMaster();  // base 0.24: 0.15 is 0.09 away, 0.45 is 0.21 away
    EXPECT_FLOAT_EQ(tie.m_pMasterExposure->m_fAvgLuminance, 0.15f);
    // Only synthetic exposures: the master stays as it was.
    CExposureSeries synthetic;
    synthetic.m_vecExposures.append(Bare(0.4f, true));
    synthetic.UpdateMaster();
    EXPECT_EQ(synthetic.m_pMasterExposure, nullptr);
}

TEST_F(SeriesCore, SortKeepsEqualLuminancesInOrder) {
    CExposureSeries series;
    CExposure* a = Bare(0.5f);
    CExposure* b = Bare(0.2f);
    CExposure* c = Bare(0.5f);
    CExposure* d = Bare(0.1f);
    for (CExposure* e : {a, b, c, d}) series.m_vecExposures.append(e);
    series.SortByLuminance();
    // The vectors hold pointers, so this compares identities. That is the only way to see the
    // order of a and c, whose luminances are both 0.5: a was appended first and must stay first.
    EXPECT_EQ(series.m_vecExposures, (QVector<CExposure*>{d, b, a, c}));
    // The order is now d, b, a, c; swapping the ends gives c, b, a, d. Swapping index 1 with
    // itself afterwards must leave b in place.
    series.SwapExposures(0, 3);
    EXPECT_EQ(series.m_vecExposures[0], c);
    series.SwapExposures(1, 1);
    EXPECT_EQ(series.m_vecExposures[1], b);
    // An index below the range gives the same answer as index 0 instead of reading outside the
    // list.
    EXPECT_EQ(series.GetExposureFileName(-5), series.GetExposureFileName(0));
}

TEST_F(SeriesCore, RemovingExposuresAndTheMaster) {
    CExposureSeries series;
    CExposure* a = Bare(0.05f);  // too dark to be used: the base is 0.5
    CExposure* b = Bare(0.5f);
    series.m_vecExposures = {a, b};
    series.UpdateMaster();
    ASSERT_EQ(series.m_pMasterExposure, b);
    // The last argument decides whether the master may be removed. With false the call is a silent
    // no-op for the master, which the unchanged count of 2 shows.
    series.RemoveExposure(b, true, false);  // the master may not go
    EXPECT_EQ(series.Count(), 2);
    // Once the master is gone a new one is chosen from what is left. Exposure a is too dark to
    // count as usable, but it is the only one remaining, so it takes over and the pointer does not
    // dangle.
    series.RemoveExposure(b, true, true);
    EXPECT_EQ(series.Count(), 1);
    EXPECT_EQ(series.m_pMasterExposure, a);
    CExposure stranger;
    // An exposure that is not in the list must be left alone. This one lives on the stack, so
    // deleting it on the series' behalf would be an error, not just a wrong count.
    series.RemoveExposure(&stranger, false, true);
    EXPECT_EQ(series.Count(), 1);
}

TEST_F(SeriesCore, SnapshotOfTheMergeInputs) {
    CExposureSeries series;
    series.m_vecExposures.append(Bare(0.4f));
    series.UpdateMaster();
    series.StoreHDRInputState();
    EXPECT_FALSE(series.HasHDRInputChanged(false));
    // Each entry alters one merge input: an operator parameter, the operator name, a weight, the
    // active flag, a luminance. The changes pile up on the same series, so the snapshot is stored
    // again before each one. The NaN entry must stay last, because after it every comparison
    // reports a change and would hide what a later entry does.
    const std::function<void(CExposureSeries&)> changes[] = {
        [](CExposureSeries& s) { s.m_fOperatorParameters[10][255] = 1.0f; },
        [](CExposureSeries& s) { s.m_strOperatorName = "MP_calcPixelHDRaverage"; },
        [](CExposureSeries& s) { s.m_vecExposures[0]->m_fGlobalWeight = 0.6f; },
        [](CExposureSeries& s) { s.m_vecExposures[0]->m_bActive = false; },
        [](CExposureSeries& s) { s.m_vecExposures[0]->m_fAvgLuminance = std::numeric_limits<float>::quiet_NaN(); },
    };
    for (const auto& change : changes) {
        series.StoreHDRInputState();
        change(series);
        EXPECT_TRUE(series.HasHDRInputChanged(false));
    }
    // NaN never equals itself: still changed right after storing.
    series.StoreHDRInputState();
    // Passing true also resets the snapshot after the comparison; the calls with false leave it in
    // place.
    EXPECT_TRUE(series.HasHDRInputChanged(true));
    // Reset: a cleared snapshot differs from a series with an exposure.
    series.m_vecExposures[0]->m_fAvgLuminance = 0.4f;
    EXPECT_TRUE(series.HasHDRInputChanged(false));
}

TEST_F(SeriesCore, MergeSourceAndPanoramaMode) {
    CExposureSeries series;
    CExposure* dark = Grey(600, 500, 19661);   // 0.3
    CExposure* light = Grey(600, 500, 39321);  // 0.6
    Adopt(series, dark);
    Adopt(series, light);
    // Adopt chose no master, so the merge has to find its source without one. The expected preview
    // pixel below is that of the first exposure, dark.
    ASSERT_EQ(series.m_pMasterExposure, nullptr);
    MP_UI_SetDeGhostPanorama(1);
    MP_UI_SetPanoramaMode(0);
    EXPECT_TRUE(series.CalcHDRImage(true));
    // The panorama mode is an engine-wide setting. Whatever the merge does with it while de-ghost
    // panorama is on, the caller must find its own value again, also on the path below where
    // nothing is calculated.
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    ASSERT_NE(series.m_pPreviewImage, nullptr);
    EXPECT_EQ(series.m_pPreviewImage[0], dark->m_pPreviewImage[0]);
    // The snapshot holds one exposure: a series of more always counts as changed.
    series.StoreHDRInputState();
    EXPECT_TRUE(series.CalcHDRImage(false));
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    // takeLast only removes the pointer from the list, so the test has to delete the exposure
    // itself. With one exposure left the snapshot can match, and CalcHDRImage(false) then answers
    // false because there is nothing to recalculate.
    delete series.m_vecExposures.takeLast();
    series.StoreHDRInputState();
    EXPECT_FALSE(series.CalcHDRImage(false));
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    MP_UI_SetDeGhostPanorama(0);
    EXPECT_EQ(MP_UI_GetProcessState(), 0);
}

TEST_F(SeriesCore, SyntheticOnAFullSeriesAddsNothing) {
    CExposureSeries series;
    Adopt(series, Grey(600, 500, 30000));
    series.UpdateMaster();
    // The answer is true although nothing was added, so a caller that needs to know whether the
    // series grew has to look at the count.
    EXPECT_TRUE(series.AddSyntheticExposure(nullptr, 0.7f, true, true));
    EXPECT_EQ(series.Count(), 1);
    // A batch preview series takes three exposures and no more.
    CExposureSeries batch;
    // Owns the fourth exposure, which the series does not take over. Were it accepted into the
    // list as well, it would have two owners.
    std::vector<std::unique_ptr<CExposure>> extra;
    for (int i = 0; i < 4; ++i) {
        CExposure* e = Grey(600, 500, u16(10000 * (i + 1)));
        if (i < 3) {
            batch.AddBatchExposure(e);
        } else {
            extra.emplace_back(e);
            batch.AddBatchExposure(e);
        }
    }
    EXPECT_EQ(batch.Count(), 3);
}

TEST_F(SeriesCore, GeometryOfTheSeries) {
    CExposureSeries series;
    Adopt(series, Grey(800, 600, 20000));
    Adopt(series, Grey(800, 600, 40000));
    EXPECT_EQ(series.RotateLeft(), 0);
    EXPECT_EQ(series.m_iWidth, 600);
    EXPECT_EQ(series.m_iHeight, 800);
    // The turn must reach three places that have to agree: the size of the series, its preview
    // size, and the sizes held by the exposures.
    EXPECT_EQ(series.m_iPreviewWidth, series.m_vecExposures[0]->m_iPreviewWidth);
    EXPECT_EQ(series.m_vecExposures[1]->m_iWidth, 600);
    series.RotateRight();
    EXPECT_EQ(series.m_iWidth, 800);
    // The arguments are two corners, not a corner and a size: 110 - 10 = 100 wide and 70 - 20 = 50
    // high, so the right and bottom edges are exclusive.
    EXPECT_EQ(series.Resize(10, 20, 110, 70, true), 0);
    EXPECT_EQ(series.m_iWidth, 100);
    EXPECT_EQ(series.m_iHeight, 50);
    for (const CExposure* e : series.m_vecExposures) {
        EXPECT_EQ(e->m_iWidth, 100);
        EXPECT_EQ(e->m_iHeight, 50);
    }
    CExposureSeries empty;
    // An empty series has no pixels to crop, but the call still succeeds and the series takes on
    // the new size.
    EXPECT_EQ(empty.Resize(0, 0, 640, 480, false), 0);
    EXPECT_EQ(empty.m_iWidth, 640);
}

TEST_F(SeriesCore, OptimisationSpreadsTheMiddleExposure) {
    CExposureSeries series;
    const u16 levels[3] = {13107, 29491, 45875};  // 0.2, 0.45, 0.7
    for (u16 v : levels) Adopt(series, Grey(600, 500, v));
    // The master is marked by its flag alone; m_pMasterExposure stays null in this test.
    series.m_vecExposures[1]->m_bMaster = true;
    series.OptimizeLatitude();
    // Measures the preview pixels themselves. Reading m_fAvgLuminance would not show whether the
    // picture was really re-exposed.
    auto previewLuminance = [](const CExposure* e) {
        return MP_CalcFullAverageLuminance(float(e->m_iPreviewWidth), float(e->m_iPreviewHeight), e->m_pPreviewImage);
    };
    EXPECT_NEAR(previewLuminance(series.m_vecExposures[0]), 0.2f, 1e-3);
    // The outer exposures stay and the middle one moves from 0.45 to about 0.354. As ratios the
    // steps were 0.45 / 0.2 = 2.25 and 0.7 / 0.45 = 1.56; they become about 1.77 and 1.98, which
    // is more even.
    EXPECT_NEAR(previewLuminance(series.m_vecExposures[1]), 0.354f, 3e-3);
    EXPECT_NEAR(previewLuminance(series.m_vecExposures[2]), 0.7f, 1e-3);
    // Fewer than three qualifying exposures: nothing changes.
    CExposureSeries two;
    Adopt(two, Grey(600, 500, 13107));
    Adopt(two, Grey(600, 500, 45875));
    const u16 before = two.m_vecExposures[0]->m_pImage[0];
    two.OptimizeLatitude();
    EXPECT_EQ(two.m_vecExposures[0]->m_pImage[0], before);
    EXPECT_EQ(MP_UI_GetDebugOutput(), 0);  // restored: off, the start-up value
}

TEST_F(SeriesCore, AlignmentWithoutMasterChangesNothing) {
    CExposureSeries series;
    Adopt(series, Grey(600, 500, 20000));
    Adopt(series, Grey(600, 500, 30000));
    const u16 before = series.m_vecExposures[1]->m_pImage[7];
    // All the boolean switches are on, so an unchanged picture is due to the absent master and not
    // to a correction left off.
    series.CalcAlignment(2, true, true, true, true, true, 0.5f, 0.5f, true, 1, true, nullptr);
    EXPECT_EQ(series.m_vecExposures[1]->m_pImage[7], before);
    EXPECT_EQ(series.m_iWidth, 600);
}

TEST_F(SeriesCore, PreparationRunsWhatTheOptionsEnable) {
    CExposureSeries series;
    for (u16 v : {13107, 29491, 45875}) Adopt(series, Grey(600, 500, v));
    series.m_vecExposures[1]->m_bMaster = true;
    series.m_pMasterExposure = series.m_vecExposures[1];
    std::vector<u16> before(series.m_vecExposures[1]->m_pImage, series.m_vecExposures[1]->m_pImage + 600 * 500 * 3);
    // The alignment group without any correction box does not align.
    SeriesLoadOptions().m_bAlignmentGroup = true;
    {
        // Each run has its own recorder in its own block, so a message from one run cannot satisfy
        // or spoil the check of another. Find gives the position of the message, or -1 if it never
        // came.
        ProgressRecorder recorder;
        series.PrepareSeries(nullptr, true);
        EXPECT_EQ(recorder.Find("Berechne Bildausrichtung"), -1);
    }
    // The de-ghosting group runs the de-ghosting, but not for a single exposure.
    SeriesLoadOptions().m_bDeGhostGroup = true;
    {
        ProgressRecorder recorder;
        // Naming an exposure limits the preparation to that one, while nullptr means the whole
        // series. The alignment group is still enabled from the step above.
        series.PrepareSeries(series.m_vecExposures[0], true);
        EXPECT_EQ(recorder.Find("Ermittle Geisterbilder"), -1);
    }
    {
        ProgressRecorder recorder;
        series.PrepareSeries(nullptr, true);
        EXPECT_GE(recorder.Find("Ermittle Geisterbilder"), 0);
    }
    // Covers all three runs together: the master's full image, 600 * 500 * 3 samples, must come
    // through them unchanged.
    EXPECT_EQ(CountDifferences(series.m_vecExposures[1]->m_pImage, before.data(), before.size()), 0u);
}
