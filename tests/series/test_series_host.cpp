// What the series asks of its host (main window, docks, options window, editing-module engine
// services), and the reloading of an exposure from its file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/app_state.h"
#include "core/mp_image.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "series/bitmap_conversion.h"
#include "series/exposure_series.h"
#include "series/series_options.h"
#include "series_test_env.h"

namespace {

// Stands in for the application's windows. A test sets the answers, such as the preset or the view
// area, before it calls the series, and afterwards reads the counters to see which calls arrived
// and how often.
class RecordingHost : public ISeriesHost {
public:
    int weightPresetIndex() override { return m_iPreset; }
    void mergeStarted() override { ++m_iMerges; }
    void fitPreviewToScreenOnce() override { ++m_iFits; }
    QSize previewViewArea() override { return m_View; }
    // Keeps the maximum, so the order in which pictures of different size are loaded does not
    // matter.
    void countLargestImageLoaded(qint64 pixels) override { m_iLargest = std::max(m_iLargest, pixels); }
    bool createLuminanceRGBFromMaster(const u16*, int width, int height, int) override {
        m_iLuminanceSize = width * height;
        return true;
    }
    int renderHistogram(const u16*, u32* destination, int rowLength, int, int, int width, int height, bool, bool, bool,
                        bool, bool, int) override {
        // Rows in the destination are rowLength apart, which need not equal the width. Indexing by
        // width instead would shear the picture whenever rows are padded.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) destination[y * rowLength + x] = 0xFF202020u;
        return 0;
    }

    int m_iPreset = -1;
    int m_iMerges = 0;
    int m_iFits = 0;
    // A default QSize is invalid, so a test that needs a usable view area has to set one.
    QSize m_View;
    qint64 m_iLargest = 0;
    int m_iLuminanceSize = 0;
};

class SeriesHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetThreads(4, true);
        SeriesLoadOptions() = SSeriesLoadOptions();
        AppStateSingleton()->m_bPreviewMode = true;
        // The series is given a plain pointer to a member of this fixture, so TearDown must take
        // it back before the member is destroyed.
        SetSeriesHost(&m_host);
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override {
        SetSeriesHost(nullptr);
        // Preview size and its mode belong to the engine, not to the series. Left changed, they
        // would alter the preview dimensions in the tests that follow.
        MP_UI_SetPreviewSizeMode(0);
        MP_UI_SetPreviewSize(1.0f);
    }
    RecordingHost m_host;
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(SeriesHostTest, LoadingAndMergingReachTheHost) {
    const QString path = WriteTiff16(m_dir.path(), "host.tif", MakeScene(900, 600), 900, 600);
    // Has to be set before loading, since the weight checked at the end is already in place when
    // LoadSeries returns.
    m_host.m_iPreset = 1;  // "equal"
    CExposureSeries series;
    VecSExp list(1);
    list[0].m_strFile = path;
    series.LoadSeries(list);
    ASSERT_EQ(series.Count(), 1);
    EXPECT_EQ(m_host.m_iLargest, 900 * 600);
    // Loading a series merges once and fits the preview once. A higher count would mean the same
    // work is repeated during one load.
    EXPECT_EQ(m_host.m_iMerges, 1);
    EXPECT_EQ(m_host.m_iFits, 1);
    EXPECT_EQ(m_host.m_iLuminanceSize, 900 * 600);  // the master's full image
    EXPECT_FLOAT_EQ(series.m_vecExposures[0]->m_fGlobalWeight, 0.5f);
}

TEST_F(SeriesHostTest, PreviewsFollowTheViewArea) {
    CExposureSeries series;
    SExp entry;
    entry.m_strFile = "/x/wide.tif";
    // The picture is handed over as a bitmap, so the path above does not need to exist on disk.
    entry.m_pBitmap = BitmapFromRGB48(MakeScene(1500, 1000), 1500, 1000, true);
    ASSERT_TRUE(series.AddExposure(entry));
    const int pw = series.m_iPreviewWidth;
    // Preview size mode 0, or a view of 150 pixels: the engine's preview size stays.
    m_host.m_View = QSize(1200, 800);
    // The view area is already set here, so this shows that mode 0 ignores it.
    series.UpdatePreviews();
    EXPECT_FLOAT_EQ(MP_UI_GetPreviewSize(), 1.0f);
    EXPECT_EQ(series.m_iPreviewWidth, pw);

    MP_UI_SetPreviewSizeMode(1);
    // An arbitrary value different from the usual ones: updating the previews may change the
    // preview size but must not touch the scaling factor.
    MP_UI_SetPreviewScalingFactor(0.625f);
    series.UpdatePreviews();
    // 1500 x 1000 shrinks to 1184 x 789 inside the 1200 x 800 view.
    EXPECT_NEAR(MP_UI_GetPreviewSize(), 0.934176f, 1e-6f);
    EXPECT_FLOAT_EQ(MP_UI_GetPreviewScalingFactor(), 0.625f);
    const CExposure* e = series.m_vecExposures[0];
    EXPECT_LE(series.m_iPreviewWidth * series.m_iPreviewHeight, 934176);
    EXPECT_EQ(e->m_iPreviewWidth, series.m_iPreviewWidth);
    EXPECT_EQ(e->m_iPreviewHeight, series.m_iPreviewHeight);
    std::vector<u16> expected(size_t(e->m_iPreviewWidth) * e->m_iPreviewHeight * 3);
    // Builds the expected preview from the full image with the engine's own resampler, over the
    // whole 1500 x 1000 source. The exact match shows that the preview is made afresh from the
    // full image and not rescaled from the previous preview.
    MP_ResampleRGB48(float(e->m_iPreviewWidth), float(e->m_iPreviewHeight), float(e->m_iPreviewWidth), 1500.0f,
                     1000.0f, 0.0f, 0.0f, 1500.0f, 1000.0f, e->m_pImage, expected.data());
    EXPECT_EQ(CountDifferences(e->m_pPreviewImage, expected.data(), expected.size()), 0u);

    MP_UI_SetPreviewSizeMode(2);
    series.UpdatePreviews();
    // Half the width gives 592 x 394 = 233248 pixels, or 0.233248 million, which lies below the
    // lower limit of 0.3.
    EXPECT_FLOAT_EQ(MP_UI_GetPreviewSize(), 0.3f);  // 0.233248 raised to the minimum
}

TEST_F(SeriesHostTest, HistogramPixmapsNeverExceedTheSource) {
    auto e = std::make_unique<CExposure>();
    e->m_iWidth = 640;
    e->m_iHeight = 480;
    e->m_iPreviewWidth = 320;
    e->m_iPreviewHeight = 240;
    ASSERT_TRUE(e->Allocate());
    EXPECT_EQ(e->CreateHistogramPixmap(256, 128, true, true, true, true, false).size(), QSize(256, 128));
    // Larger than the source on both sides, so the result is cut to 320 x 240, the preview size,
    // and not to the full 640 x 480.
    EXPECT_EQ(e->CreateHistogramPixmap(1000, 1000, true, false, false, false, true).size(), QSize(320, 240));
    // Each side is limited on its own and the proportions are not kept: 900 is cut to 640, while
    // 100 is below 480 and stays.
    EXPECT_EQ(CreateHistogramPixmapFromRGB48(e->m_pImage, 640, 480, 900, 100, true, true, true, true, false).size(),
              QSize(640, 100));
    EXPECT_EQ(g_uDisplayFrameColor[0], 46);
    SetSeriesHost(nullptr);  // without the renderer there is no histogram
    EXPECT_TRUE(e->CreateHistogramPixmap(256, 128, true, true, true, true, false).isNull());
}

TEST_F(SeriesHostTest, SyntheticExposureReloadsItsFile) {
    const std::vector<u16> scene = MakeScene(700, 520);
    const QString path = WriteTiff16(m_dir.path(), "reload.tif", scene, 700, 520);
    CExposureSeries series;
    VecSExp list(1);
    list[0].m_strFile = path;
    series.LoadSeries(list);
    ASSERT_EQ(series.Count(), 1);
    CExposure* e = series.m_vecExposures[0];
    CExposure copy;
    ASSERT_TRUE(copy.CreateSynthetic(e, 0.3f));
    // The path and size are filled in by hand because the reload depends on them: the path says
    // what to read, and the size is what the file's picture is compared with. The file name
    // appears in the messages checked below.
    copy.m_strFilePath = path;
    copy.m_strFileName = "reload.tif";
    copy.m_iWidth = 700;
    copy.m_iHeight = 520;
    EXPECT_TRUE(copy.m_bSynthetic);
    // Without a source the exposure becomes its file's picture again.
    EXPECT_TRUE(copy.CreateSynthetic(nullptr, -1.0f));
    EXPECT_FALSE(copy.m_bSynthetic);
    EXPECT_FLOAT_EQ(copy.m_fExposureValue, 0.5f);
    EXPECT_EQ(CountDifferences(copy.m_pImage, scene.data(), scene.size()), 0u);

    // A file that changed its size is refused and the picture kept.
    WriteTiff16(m_dir.path(), "reload.tif", MakeScene(640, 520), 640, 520);
    // The successful reload cleared the flag, so it is set again to bring the exposure back to the
    // state of a synthetic one.
    copy.m_bSynthetic = true;
    {
        ProgressRecorder recorder;
        EXPECT_FALSE(copy.CreateSynthetic(nullptr, -1.0f));
        EXPECT_GE(recorder.Find("reload.tif: Die neu geladene Bilddatei hat nicht die passene Auflösung"), 0);
    }
    // The file is now 640 wide while the exposure holds 700, so the size has to be checked before
    // any pixel of the existing buffer is overwritten.
    EXPECT_EQ(CountDifferences(copy.m_pImage, scene.data(), scene.size()), 0u);
    QFile::remove(path);
    {
        ProgressRecorder recorder;
        // With the file gone the failure is a different one and has its own message, so the user
        // can tell a missing file from one of the wrong size.
        EXPECT_FALSE(copy.Reload());
        EXPECT_GE(recorder.Find("reload.tif: Die Bilddatei konnte nicht neu geladen werden"), 0);
    }
}
