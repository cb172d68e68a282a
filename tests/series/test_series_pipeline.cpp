// The series road from files to the result image: a real 16-bit TIFF and a real JPEG loaded,
// prepared and merged in preview and full mode, at one and at several threads.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/app_state.h"
#include "framework/mp_dispatch.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "series/exposure_series.h"
#include "series/series_options.h"
#include "series_test_env.h"

namespace {

constexpr int kPipelineWidth = 800;
constexpr int kPipelineHeight = 600;

bool KernelHasDriver(const char* name) {
    const MP_KernelEntry* table = MP_GetKernelTable();
    for (int i = 0; i < MP_KERNEL_TABLE_SIZE; ++i)
        if (std::strcmp(table[i].name, name) == 0) return table[i].driver != nullptr;
    return false;
}

struct PipelineCase {
    int threads;
    bool parallelJobs;
};

void PrintTo(const PipelineCase& c, std::ostream* os) { *os << c.threads << " threads" << (c.parallelJobs ? ", parallel jobs" : ", one job at a time"); }

class SeriesPipeline : public ::testing::TestWithParam<PipelineCase> {
protected:
    void SetUp() override {
        SetThreads(GetParam().threads, GetParam().parallelJobs);
        SeriesLoadOptions() = SSeriesLoadOptions();
        MP_UI_SetPreviewSize(0.2f);
        ASSERT_TRUE(m_dir.isValid());
        m_scene = MakeScene(kPipelineWidth, kPipelineHeight);
    }
    void TearDown() override {
        AppStateSingleton()->m_bPreviewMode = true;
        MP_UI_SetPreviewSize(1.0f);
    }

    // Loads one file into a new series with a recorder around the load.
    std::unique_ptr<CExposureSeries> Load(const QString& path, ProgressRecorder& recorder) {
        (void)recorder;
        auto series = std::make_unique<CExposureSeries>();
        VecSExp list;
        SExp entry;
        entry.m_strFile = path;
        list.append(entry);
        series->LoadSeries(list);
        return series;
    }

    QTemporaryDir m_dir;
    std::vector<u16> m_scene;
};

}  // namespace

TEST_P(SeriesPipeline, Tiff16LoadsPreparesAndMergesInFullMode) {
    const QString path = WriteTiff16(m_dir.path(), "scene16.tif", m_scene, kPipelineWidth, kPipelineHeight);
    AppStateSingleton()->m_bPreviewMode = false;
    std::unique_ptr<CExposureSeries> series;
    QStringList texts;
    {
        ProgressRecorder recorder;
        series = Load(path, recorder);
        texts = recorder.Texts();
    }
    ASSERT_EQ(series->Count(), 1);
    CExposure* e = series->m_vecExposures[0];
    EXPECT_TRUE(e->m_bMaster);
    EXPECT_EQ(series->m_pMasterExposure, e);
    EXPECT_EQ(series->m_iWidth, kPipelineWidth);
    EXPECT_EQ(series->m_iHeight, kPipelineHeight);
    EXPECT_LT(series->m_iPreviewWidth * series->m_iPreviewHeight, 200001);
    EXPECT_EQ(e->GetFileName(), QString("scene16.tif"));
    // The 16-bit samples arrive unchanged (no correction is switched on by default).
    EXPECT_EQ(CountDifferences(e->m_pImage, m_scene.data(), m_scene.size()), 0u);
    EXPECT_GT(e->m_fAvgLuminance, 0.1f);

    // Full mode: the full result is the master's image, the preview result its preview (the
    // sharpening kernel of the preview pass changes it only where its driver is linked).
    ASSERT_NE(series->m_pImage, nullptr);
    ASSERT_NE(series->m_pPreviewImage, nullptr);
    EXPECT_EQ(CountDifferences(series->m_pImage, e->m_pImage, m_scene.size()), 0u);
    const size_t previewSamples = size_t(series->m_iPreviewWidth) * series->m_iPreviewHeight * 3;
    if (!KernelHasDriver("MP_calcPixelSharpen")) {
        EXPECT_EQ(CountDifferences(series->m_pPreviewImage, e->m_pPreviewImage, previewSamples), 0u);
    } else {
        EXPECT_GT(CountDifferences(series->m_pPreviewImage, e->m_pPreviewImage, previewSamples), 0u)
            << "the preview pass sharpens";
    }
    EXPECT_FALSE(AppStateSingleton()->m_bPreviewMode);

    // Progress: the file is prepared, the series is full, then the merge texts in order.
    const int prepared = texts.indexOf("scene16.tif: Bild wird vorbereitet");
    ASSERT_GE(prepared, 0) << texts.join(" | ").toStdString();
    const QStringList merge = {"Berechne HDR-Bild", "Erzeuge Gewichtungsmaps", "Fusioniere Belichtungsreihe",
                               "HDR-Berechnung abgeschlossen"};
    int at = prepared;
    for (const QString& text : merge) {
        const int next = texts.indexOf(text, at + 1);
        ASSERT_GT(next, at) << text.toStdString() << " in " << texts.join(" | ").toStdString();
        at = next;
    }
    EXPECT_EQ(texts.count("Berechne HDR-Bild"), 1);
    EXPECT_GE(texts.indexOf("Die maximale Anzahl ladbarer Bilddateien ist erreicht."), 0);
    EXPECT_EQ(texts.indexOf("Es konnten nicht alle Bilder geladen werden."), -1);

    // Nothing changed since the stored snapshot: the merge computes nothing.
    series->StoreHDRInputState();
    std::fill(series->m_pImage, series->m_pImage + m_scene.size(), u16(7));
    {
        ProgressRecorder recorder;
        EXPECT_FALSE(series->CalcHDRImage(false));
        EXPECT_EQ(recorder.Find("Berechne HDR-Bild"), -1);
    }
    EXPECT_EQ(series->m_pImage[0], 7);
    EXPECT_EQ(series->m_pImage[m_scene.size() - 1], 7);
    // The snapshot was consumed: the next call computes again.
    EXPECT_TRUE(series->CalcHDRImage(false));
    EXPECT_EQ(CountDifferences(series->m_pImage, e->m_pImage, m_scene.size()), 0u);
}

TEST_P(SeriesPipeline, JpegMergesInPreviewModeOnly) {
    const QString path = WriteJpeg(m_dir.path(), "scene8.jpg", m_scene, kPipelineWidth, kPipelineHeight);
    FIBITMAP* reference = FreeImage_Load(FIF_JPEG, path.toUtf8().constData(), JPEG_ACCURATE | JPEG_EXIFROTATE);
    ASSERT_NE(reference, nullptr);
    const std::vector<u16> expected = RGB48FromBitmap(reference);
    FreeImage_Unload(reference);

    AppStateSingleton()->m_bPreviewMode = true;
    std::unique_ptr<CExposureSeries> series;
    QStringList texts;
    {
        ProgressRecorder recorder;
        series = Load(path, recorder);
        texts = recorder.Texts();
    }
    ASSERT_EQ(series->Count(), 1);
    const CExposure* e = series->m_vecExposures[0];
    // 8-bit samples become their byte shifted into the high half.
    EXPECT_EQ(CountDifferences(e->m_pImage, expected.data(), expected.size()), 0u);
    // Preview mode: only the preview result is computed.
    ASSERT_NE(series->m_pPreviewImage, nullptr);
    const size_t previewSamples = size_t(series->m_iPreviewWidth) * series->m_iPreviewHeight * 3;
    if (!KernelHasDriver("MP_calcPixelSharpen")) {
        EXPECT_EQ(CountDifferences(series->m_pPreviewImage, e->m_pPreviewImage, previewSamples), 0u);
    } else {
        EXPECT_GT(CountDifferences(series->m_pPreviewImage, e->m_pPreviewImage, previewSamples), 0u)
            << "the preview pass sharpens";
    }
    EXPECT_TRUE(AppStateSingleton()->m_bPreviewMode);
    EXPECT_EQ(texts.count("Berechne HDR-Bild"), 1);
    EXPECT_GE(texts.indexOf("HDR-Berechnung abgeschlossen"), texts.indexOf("Berechne HDR-Bild"));

    // The full result was allocated with the series but not filled by a preview merge.
    std::fill(series->m_pImage, series->m_pImage + expected.size(), u16(3));
    EXPECT_TRUE(series->CalcHDRImage(true));
    EXPECT_EQ(series->m_pImage[0], 3);
    series->StoreHDRInputState();
    EXPECT_FALSE(series->CalcHDRImage(false));

    // A changed input (the operator's parameters) computes again.
    series->StoreHDRInputState();
    series->m_fOperatorParameters[3][7] = 0.25f;
    EXPECT_TRUE(series->CalcHDRImage(false));
}

TEST_P(SeriesPipeline, ListOfThreeAddsOnlyTheFirstAndReleasesTheRest) {
    const QString a = WriteTiff16(m_dir.path(), "a.tif", m_scene, kPipelineWidth, kPipelineHeight);
    const QString b = WriteJpeg(m_dir.path(), "b.jpg", m_scene, kPipelineWidth, kPipelineHeight);
    const QString small = WriteJpeg(m_dir.path(), "small.jpg", MakeScene(499, 800), 499, 800);
    AppStateSingleton()->m_bPreviewMode = true;
    CExposureSeries series;
    VecSExp list(3);
    list[0].m_strFile = a;
    list[1].m_strFile = b;
    list[2].m_strFile = small;
    ProgressRecorder recorder;
    series.LoadSeries(list);
    EXPECT_EQ(series.Count(), 1);
    for (const SExp& entry : list) EXPECT_EQ(entry.m_pBitmap, nullptr);
    EXPECT_GE(recorder.Find("Es konnten nicht alle Bilder geladen werden."), 0);
}

// A damaged file of the list is left out with its name and the reader's reason, kept for the
// window to show; the next good file makes the series. Files left out because the series is full
// are no problem of theirs.
TEST_P(SeriesPipeline, DamagedMemberIsLeftOutWithItsReason) {
    const QString good = WriteJpeg(m_dir.path(), "good.jpg", m_scene, kPipelineWidth, kPipelineHeight);
    const QString twin = WriteJpeg(m_dir.path(), "twin.jpg", m_scene, kPipelineWidth, kPipelineHeight);
    QFile whole(good);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = m_dir.filePath("cut short.jpg");
    QFile damaged(cut);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes.left(bytes.size() / 2));
    damaged.close();

    CExposureSeries series;
    VecSExp list(3);
    list[0].m_strFile = cut;
    list[1].m_strFile = good;
    list[2].m_strFile = twin;
    series.LoadSeries(list);
    ASSERT_EQ(series.Count(), 1);
    EXPECT_EQ(series.m_vecExposures[0]->m_strFilePath, good);
    const QStringList problems = series.LastLoadProblems();
    ASSERT_EQ(problems.size(), 1) << problems.join(" | ").toStdString();
    EXPECT_TRUE(problems[0].startsWith("cut short.jpg: Die Datei endet, bevor die Bilddaten vollständig sind"))
        << problems[0].toStdString();

    VecSExp again(1);
    again[0].m_strFile = twin;
    CExposureSeries clean;
    clean.LoadSeries(again);
    EXPECT_EQ(clean.Count(), 1);
    EXPECT_TRUE(clean.LastLoadProblems().isEmpty());
}

TEST_P(SeriesPipeline, FirstImageBelowMinimumSideIsRefused) {
    // The load-time scaling lifts small pictures to 500.25 pixels; at a fixed size it does not.
    CExposureSeries series;
    SExp tooSmall;
    tooSmall.m_strFile = "/nowhere/narrow.tif";
    tooSmall.m_pBitmap = BitmapFromRGB48(MakeScene(499, 800), 499, 800, true);
    ProgressRecorder recorder;
    EXPECT_FALSE(series.AddExposure(tooSmall));
    EXPECT_EQ(series.Count(), 0);
    EXPECT_EQ(tooSmall.m_pBitmap, nullptr);
    EXPECT_GE(recorder.Find("narrow.tif: Die geladene Bilddatei hat eine zu geringe Auflösung."), 0);

    SExp square;
    square.m_strFile = "/nowhere/square.tif";
    square.m_pBitmap = BitmapFromRGB48(MakeScene(500, 500), 500, 500, true);
    EXPECT_TRUE(series.AddExposure(square));
    EXPECT_EQ(series.Count(), 1);
    // Full: a further entry is not touched.
    SExp more;
    more.m_strFile = "/nowhere/more.tif";
    EXPECT_TRUE(series.AddExposure(more));
    EXPECT_EQ(series.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Threads, SeriesPipeline,
                         ::testing::Values(PipelineCase{1, false}, PipelineCase{6, true}),
                         [](const ::testing::TestParamInfo<PipelineCase>& info) {
                             return "T" + std::to_string(info.param.threads) + (info.param.parallelJobs ? "Parallel" : "Serial");
                         });
