// The series against the review's hostile inputs and the faults it found: projects with values
// that are not numbers or sizes their data files do not hold, pictures of pixel types the RGB48
// conversion refuses, slider moves that must not wear the exposure down, failed kernel steps.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>

#include "core/mp_settings.h"
#include "hostile_inputs.h"
#include "series/exposure_series.h"
#include "series/series_engine.h"
#include "series/series_options.h"
#include "series_test_env.h"
#include "test_threads.h"

namespace {

// The count starts at -1, which no loaded series can report, so a load that never ran cannot pass
// for an empty one.
struct LoadResult {
    QString error;
    int count = -1;
    qint64 ms = 0;
};

LoadResult LoadHostileProject(const char* name, CExposureSeries& series) {
    QTemporaryDir dir;
    LoadResult r;
    // If the copy fails, the error text neither contains the expected part nor is empty, so both
    // tests that use this helper fail instead of passing by accident.
    if (!CopyHostileInput(name, dir.path())) {
        r.error = "copy failed";
        return r;
    }
    QElapsedTimer timer;
    // Started after the copy, so slow disk work in preparing the input does not count against the
    // time limit.
    timer.start();
    QSettings settings(dir.filePath("project.ini"), QSettings::IniFormat);
    series.LoadProject(settings, dir.path());
    r.ms = timer.elapsed();
    r.error = series.LastProjectError();
    r.count = series.Count();
    return r;
}

}  // namespace

TEST(SeriesHostile, ProjectsWithBadValuesOrSizesAreRefusedQuicklyAndChangeNothing) {
    SKIP_WITHOUT_HOSTILE_INPUTS();
    SetThreads(4, true);
    const struct {
        const char* folder;
        const char* errorPart;
    } cases[] = {{"project-scalingfactor-nan", "scaling factor"},
                 {"hang-project-width46340", "CMap0000.dat"},
                 {"slow-project-height46341-nosize", "number of exposures"}};
    for (const auto& c : cases) {
        // A known value set before each load. A project that is refused only after some of its
        // settings were applied would leave a different factor behind, which the last check of the
        // loop detects.
        MP_UI_SetPreviewScalingFactor(0.25f);
        CExposureSeries series;
        ProgressRecorder recorder;
        const LoadResult r = LoadHostileProject(c.folder, series);
        EXPECT_TRUE(r.error.contains(c.errorPart)) << c.folder << ": " << r.error.toStdString();
        EXPECT_GE(recorder.Find("Projekt could not be loaded"), 0) << c.folder;
        EXPECT_EQ(r.count, 0) << c.folder;
        // -1 is the width of a series that holds nothing; any other value would mean that the
        // refused project had already set its size.
        EXPECT_EQ(series.m_iWidth, -1) << c.folder;
        // The limit catches a loader that works its way through the declared size before noticing
        // that the data does not match it.
        EXPECT_LT(r.ms, 5000) << c.folder;
        EXPECT_EQ(MP_UI_GetPreviewScalingFactor(), 0.25f) << c.folder;
    }
}

TEST(SeriesHostile, RawProjectLoadsWhateverTheCompressionSettingIs) {
    SKIP_WITHOUT_HOSTILE_INPUTS();
    SetThreads(4, true);
    // Raw data has no checksum: flipped bytes load (as the pixels they now are) under either
    // setting; the setting no longer makes the reader take raw data for compressed.
    for (int compression : {0, 1}) {
        MP_UI_SetProjectCompression(compression);
        CExposureSeries series;
        const LoadResult r = LoadHostileProject("project-raw-bitflip-loads-silently", series);
        EXPECT_TRUE(r.error.isEmpty()) << compression << ": " << r.error.toStdString();
        EXPECT_EQ(r.count, 1) << compression;
        EXPECT_EQ(series.m_iWidth, 96);
        EXPECT_EQ(series.m_iHeight, 72);
    }
    // The setting is engine-wide, so it is put back for the tests that follow.
    MP_UI_SetProjectCompression(1);
}

TEST(SeriesHostile, RefusedPixelTypesMakeNoExposureAndSaySo) {
    SKIP_WITHOUT_HOSTILE_INPUTS();
    SetThreads(4, true);
    QTemporaryDir dir;
    for (const char* file : {"int16-512x512.tif", "uint32-512x512.tif", "double-512x512.tif"}) {
        const QString path = dir.filePath(file);
        ASSERT_TRUE(CopyHostileInput(file, path)) << file;
        // The byte array needs a name of its own, because constData points into it and must stay
        // valid until FreeImage_Load has returned.
        const QByteArray local = path.toLocal8Bit();
        SExp entry;
        entry.m_strFile = path;
        entry.m_pBitmap = FreeImage_Load(FIF_TIFF, local.constData(), 0);
        // FreeImage itself can read these files, so the refusal below comes from the series and
        // not from a failed load.
        ASSERT_NE(entry.m_pBitmap, nullptr) << file;
        CExposureSeries series;
        ProgressRecorder recorder;
        EXPECT_FALSE(series.AddExposure(entry)) << file;
        // The bitmap changes hands even when the exposure is refused. The caller must not unload
        // it after the call, whatever the answer was.
        EXPECT_EQ(entry.m_pBitmap, nullptr);  // taken over and released
        EXPECT_EQ(series.Count(), 0) << file;
        EXPECT_GE(recorder.Find("Pixelformat"), 0) << file;
    }
}

TEST(SeriesHostile, TwentyReExposureMovesBackToTheStartGiveTheOriginal) {
    for (int threads : TestThreadCounts({1, 4})) {
        SetThreads(threads, true);
        constexpr int kW = 600, kH = 500;
        CExposureSeries series;
        SExp entry;
        entry.m_strFile = "/pictures/moves.tif";
        entry.m_pBitmap = BitmapFromRGB48(MakeScene(kW, kH, 2, 3), kW, kH, true);
        (void)series.AddExposure(entry);
        ASSERT_EQ(series.Count(), 1);
        CExposure* e = series.m_vecExposures[0];
        ASSERT_NE(e->m_pImage, nullptr);
        // The exact float is kept and passed back later, so the exposure value can be compared
        // with EXPECT_EQ and no tolerance.
        const float start = e->m_fExposureValue;
        const size_t samples = size_t(e->m_iWidth) * e->m_iHeight * 3;
        const std::vector<u16> original(e->m_pImage, e->m_pImage + samples);
        std::vector<u16> originalPreview;
        if (e->m_pPreviewImage)
            originalPreview.assign(e->m_pPreviewImage,
                                   e->m_pPreviewImage + size_t(e->m_iPreviewWidth) * e->m_iPreviewHeight * 3);
        // Since 7 and 20 share no factor, (i * 7) % 20 meets each of 0 to 19 once, but in jumps:
        // 0, 7, 14, 1 and so on. The exposure values are therefore 0.2, 0.41, 0.62, 0.23 and
        // onwards, up to 0.77 at most.
        for (int i = 0; i < 20; ++i) e->ReExpose(0.2f + 0.03f * float((i * 7) % 20));
        e->ReExpose(start);
        EXPECT_EQ(e->m_fExposureValue, start);
        // Exact equality is possible only if each move starts from the kept original. Working from
        // the previous result would add up the 16-bit rounding, and samples clipped by a bright
        // setting could not be recovered.
        EXPECT_EQ(CountDifferences(e->m_pImage, original.data(), samples), 0u) << threads;
        if (!originalPreview.empty()) {
            EXPECT_EQ(CountDifferences(e->m_pPreviewImage, originalPreview.data(), originalPreview.size()), 0u);
        }
        // A change by anything else than a re-exposure is the new starting point.
        e->m_pImage[0] ^= 0x0100;
        // One flipped bit shifts the sample by 256 levels. Moving away and back must return this
        // edited value; returning the older one would mean that a stale original was used and the
        // edit lost.
        const u16 changed = e->m_pImage[0];
        e->ReExpose(0.7f);
        e->ReExpose(start);
        EXPECT_EQ(e->m_pImage[0], changed);
    }
}

TEST(SeriesHostile, AFailedKernelStepIsReportedAndLeavesTheImage) {
    SetThreads(4, true);
    const int w = 40, h = 30;
    std::vector<u16> image = MakeScene(w, h);
    const std::vector<u16> before = image;
    Params params;
    SeriesPrepassParams(&params);
    ProgressRecorder recorder;
    // A step that cannot run (the flag overlay without its picture), and a run stopped by the abort flag.
    MP_FreeTexture(360);
    // Source and destination are the same buffer, so a step that wrote anything before failing
    // would damage the picture. The comparison with the copy further down covers both failed runs.
    EXPECT_EQ(SeriesRunKernel("MP_calcPixelFlags", w, h, image.data(), image.data(), &params), MP_OUTOFMEMORY);
    MP_UI_SetAbort(1);
    EXPECT_NE(SeriesRunKernel("MP_calcPixelColorSpaceConversion", w, h, image.data(), image.data(), &params),
              MP_SUCCESS);
    // The flag is cleared at once because it is engine-wide and would stop later kernel runs as
    // well.
    MP_UI_SetAbort(0);
    EXPECT_EQ(image, before);
    const int first = recorder.Find("MP_calcPixelFlags");
    // An assertion rather than an expectation, because the position is used as an index into the
    // message kinds and must not be -1.
    ASSERT_GE(first, 0);
    EXPECT_GE(recorder.Find("Berechnung fehlgeschlagen"), 0);
    EXPECT_EQ(recorder.Kinds()[first], 2);
    EXPECT_GE(recorder.Find("MP_calcPixelColorSpaceConversion"), 0);
}
