// The series commands on the real main window with a series opened from a 16-bit TIFF made here
// (six synthetic exposures added where a command needs a longer series): every-nth and the order,
// the geometry commands with their counters and the filter-mode refusal, exposure switches with
// and without real-time, the post-processing action, the event filter, the reset of the
// calculation settings, and the image accessors that never hand out a stale result.
#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <vector>

#include "app/app_state.h"
#include "app/progress.h"
#include "docks/hdr_exposure_dock.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_inputs.h"
#include "gui/gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow/placeholders/series_placeholders.h"
#include "mainwindow/placeholders/standin_reset_log.h"
#include "mainwindow_test_env.h"
#include "mp_engine.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"
#include "series/exposure_series.h"

namespace {

int CommandsDisplayNever() { return 0; }

// A 16-bit RGB TIFF whose every sample tells its position and channel.
bool WriteCommandsTiff(const QString& path, int width, int height) {
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, width, height);
    if (!bitmap) return false;
    for (int y = 0; y < height; ++y) {
        FIRGB16* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, height - 1 - y));
        for (int x = 0; x < width; ++x) {
            row[x].red = WORD((x * 911 + y * 503) % 60000 + 2000);
            row[x].green = WORD((x * 311 + y * 1703 + 7001) % 60000 + 2000);
            row[x].blue = WORD((x * 97 + y * 57 + 14002) % 60000 + 2000);
        }
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(path).constData(), TIFF_NONE) != 0;
    FreeImage_Unload(bitmap);
    return ok;
}

class SeriesCommands : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowTest::ClearSettingsFolder();
        SetProgressDisplayQuery(&CommandsDisplayNever);
        static QStringList* s_boxes = nullptr;
        static QStringList* s_answers = nullptr;
        s_boxes = &boxes;
        s_answers = &answers;
        GUI::SetMessageBoxRunner([](QMessageBox& box) {
            s_boxes->append(box.text());
            const QString want = s_answers->isEmpty() ? QString() : s_answers->takeFirst();
            for (QAbstractButton* b : box.buttons())
                if (!want.isEmpty() && b->text() == want) b->click();
        });
        window = MainWindowTest::NewMainWindow();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("series16.tif");
        ASSERT_TRUE(WriteCommandsTiff(path, kWidth, kHeight));
        AppStateSingleton()->m_bRealTimeMode = true;
        window->loadImage(path);
        series = window->exposureSeries();
        ASSERT_NE(series, nullptr);
        ASSERT_EQ(series->Count(), 1);
        // The loader brings small pictures up to its minimum size, the aspect kept.
        ASSERT_NEAR(double(series->m_pMasterExposure->m_iWidth) / series->m_pMasterExposure->m_iHeight,
                    double(kWidth) / kHeight, 0.01);
        window->setDockMode(1);
    }
    void TearDown() override {
        window->startupFacts().pluginType.clear();
        MainWindowTest::CloseAndDestroy(window);
        GUI::SetMessageBoxRunner(nullptr);
        SetProgressDisplayQuery(nullptr);
        AppStateSingleton()->m_bRealTimeMode = true;
    }
    // Six synthetic exposures after the loaded one, told apart by their names.
    void GrowToSeven() {
        for (int i = 1; i < 7; ++i) {
            auto* e = new CExposure();
            ASSERT_TRUE(e->CreateSynthetic(series->m_pMasterExposure, 0.1f * i));
            e->m_strFileName = QString("syn%1").arg(i);
            series->m_vecExposures.append(e);
        }
        window->updateExposureDisplay(false, true, true);
    }
    QVector<bool> ActiveFlags() const {
        QVector<bool> flags;
        for (const CExposure* e : series->m_vecExposures) flags.append(e->m_bActive);
        return flags;
    }
    CPostProcessing* ApplyAPreset() {
        HDRPresetsDockWidget* dock = MainWindowTest::WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget");
        for (int i = 0; i < dock->presetGroupBoxCount(); ++i) {
            HDRPresetGroupBox* tile = dock->presetGroupBox(i);
            if (tile->m_bFaulty || !tile->postProcessing()) continue;
            for (const PPOperator& op : tile->postProcessing()->m_vOperators)
                if (op.bActive) {
                    window->updatePostProcessing(tile->postProcessing(), tile);
                    return tile->postProcessing();
                }
        }
        return nullptr;
    }

    static constexpr int kWidth = 64, kHeight = 48;
    QTemporaryDir folder;
    QStringList boxes, answers;
    std::unique_ptr<HDRMainWindow> window;
    CExposureSeries* series = nullptr;
};

}  // namespace

// Every n-th exposure from the first is switched on and the rest off; 0 and 1 switch all on. The
// command merges again (forced) and ends in the series mode.
TEST_F(SeriesCommands, EveryNthAndAllAndReverse) {
    GrowToSeven();
    const struct {
        int n;
        QVector<bool> active;
    } cases[] = {
        {3, {true, false, false, true, false, false, true}},
        {2, {true, false, true, false, true, false, true}},
        {1, {true, true, true, true, true, true, true}},
        {0, {true, true, true, true, true, true, true}},
        {-4, {true, true, true, true, true, true, true}},
        {9, {true, false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        window->setDockMode(3);
        const quint64 merges = window->mergeCount();
        window->activateEveryNthExposure(c.n);
        EXPECT_EQ(ActiveFlags(), c.active);
        EXPECT_EQ(window->mergeCount(), merges + 1);
        EXPECT_TRUE(window->isSeriesDockShown());
    }
    window->activateEveryNthExposure(3);
    window->activateAllExposures();
    EXPECT_EQ(ActiveFlags(), QVector<bool>(7, true));

    QStringList before, after;
    for (const CExposure* e : series->m_vecExposures) before.prepend(e->m_strFileName);
    window->reverseExposureOrder();
    for (const CExposure* e : series->m_vecExposures) after.append(e->m_strFileName);
    EXPECT_EQ(after, before);
}

// One exposure: the order stays, yet the series is merged again.
TEST_F(SeriesCommands, ReverseOfOneExposureStillMerges) {
    CExposure* only = series->m_vecExposures[0];
    const quint64 merges = window->mergeCount();
    window->reverseExposureOrder();
    ASSERT_EQ(series->Count(), 1);
    EXPECT_EQ(series->m_vecExposures[0], only);
    EXPECT_EQ(window->mergeCount(), merges + 1);
}

// The four geometry commands transform every exposure and the painter's masks, count their
// counter once and merge again; in plug-in filter mode the rotations only inform, mirroring runs.
TEST_F(SeriesCommands, GeometryCountersAndFilterModeRefusal) {
    GrowToSeven();
    struct Case {
        const char* name;
        void (HDRMainWindow::*command)();
        const char* counter;
        const char* painter;
        bool filterMode;
        bool refused;
        bool swapsSides;
        QPoint (*to)(int x, int y, int w, int h);
    };
    const auto mirror = [](int x, int y, int w, int) { return QPoint(w - 1 - x, y); };
    const auto flip = [](int x, int y, int, int h) { return QPoint(x, h - 1 - y); };
    const auto left = [](int x, int y, int w, int) { return QPoint(y, w - 1 - x); };
    const auto right = [](int x, int y, int, int h) { return QPoint(h - 1 - y, x); };
    const Case cases[] = {
        {"mirror", &HDRMainWindow::Mirror, "m_iHMirrorClicked", "CSelectivePainter::Mirror", false, false, false, mirror},
        {"flip", &HDRMainWindow::Flip, "m_iVMirrorClicked", "CSelectivePainter::Flip", false, false, false, flip},
        {"rotate left", &HDRMainWindow::RotateLeft, "m_iRotateLeftClicked", "CSelectivePainter::RotateLeft", false,
         false, true, left},
        {"rotate right", &HDRMainWindow::RotateRight, "m_iRotateRightClicked", "CSelectivePainter::RotateRight", false,
         false, true, right},
        {"rotate left, filter", &HDRMainWindow::RotateLeft, "m_iRotateLeftClicked", nullptr, true, true, false, nullptr},
        {"rotate right, filter", &HDRMainWindow::RotateRight, "m_iRotateRightClicked", nullptr, true, true, false,
         nullptr},
        {"mirror, filter", &HDRMainWindow::Mirror, "m_iHMirrorClicked", "CSelectivePainter::Mirror", true, false, false,
         mirror},
    };
    HDRStatistic* statistic = window->usageStatistic();
    ASSERT_NE(statistic, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->startupFacts().pluginType = c.filterMode ? "FILTER" : "";
        boxes.clear();
        StandInResetLog().clear();
        CExposure* last = series->m_vecExposures.last();
        const int w = last->m_iWidth, h = last->m_iHeight;
        const std::vector<u16> before(last->m_pImage, last->m_pImage + size_t(w) * h * 3);
        const int counted = statistic->Value(c.counter);
        const quint64 merges = window->mergeCount();

        (window.get()->*c.command)();

        if (c.refused) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].contains("Filter-Plugin-Modus"));
            EXPECT_EQ(statistic->Value(c.counter), counted);
            EXPECT_EQ(window->mergeCount(), merges);
            EXPECT_TRUE(StandInResetLog().isEmpty());
            EXPECT_EQ(std::vector<u16>(last->m_pImage, last->m_pImage + size_t(w) * h * 3), before);
            continue;
        }
        EXPECT_TRUE(boxes.isEmpty());
        EXPECT_EQ(statistic->Value(c.counter), counted + 1);
        EXPECT_EQ(window->mergeCount(), merges + 1);
        EXPECT_EQ(StandInResetLog(), QStringList{c.painter});
        const int nw = c.swapsSides ? h : w, nh = c.swapsSides ? w : h;
        for (const CExposure* e : series->m_vecExposures) ASSERT_EQ(QSize(e->m_iWidth, e->m_iHeight), QSize(nw, nh));
        EXPECT_EQ(QSize(series->m_iWidth, series->m_iHeight), QSize(nw, nh));
        for (const QPoint p : {QPoint(0, 0), QPoint(5, 1), QPoint(w - 1, h - 2)}) {
            const QPoint q = c.to(p.x(), p.y(), w, h);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(last->m_pImage[(size_t(q.y()) * nw + q.x()) * 3 + k], before[(size_t(p.y()) * w + p.x()) * 3 + k]);
        }
    }
}

// Switching an exposure: with real-time the series is merged at once, without it only the
// refresh button comes on; an unchanged exposure value merges nothing.
TEST_F(SeriesCommands, ExposureSwitchesAndValues) {
    GrowToSeven();
    CExposure* third = series->m_vecExposures[2];
    const struct {
        bool realTime;
        bool active;
        bool merged;
        bool refresh;
    } cases[] = {{true, false, true, false}, {false, true, false, true}, {true, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.realTime);
        AppStateSingleton()->m_bRealTimeMode = c.realTime;
        MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")->setRefreshEnabled(false);
        const quint64 merges = window->mergeCount();
        window->activateExposure(third, c.active);
        EXPECT_EQ(third->m_bActive, c.active);
        EXPECT_EQ(window->mergeCount(), merges + (c.merged ? 1 : 0));
        EXPECT_EQ(MainWindowTest::WindowPart<HDRImagePreview>(*window, "imagePreview")->isRefreshEnabled(), c.refresh);
        EXPECT_TRUE(window->isSeriesDockShown());
    }
    AppStateSingleton()->m_bRealTimeMode = true;
    const quint64 merges = window->mergeCount();
    window->synExposureValueChanged(third, third->m_fExposureValue);
    EXPECT_EQ(window->mergeCount(), merges);
    window->synExposureValueChanged(third, 0.9f);
    EXPECT_FLOAT_EQ(third->m_fExposureValue, 0.9f);
    EXPECT_EQ(window->mergeCount(), merges + 1);
    // Null exposures are ignored.
    window->activateExposure(nullptr, false);
    window->deleteExposure(nullptr);
    EXPECT_EQ(series->Count(), 7);
}

// A click on the checked post-processing action keeps it checked and shows the presets.
TEST_F(SeriesCommands, PostProcessingActionStaysChecked) {
    window->actionByName("postProcessingAct")->setEnabled(true);
    window->actionByName("postProcessingAct")->trigger();  // series mode -> post-processing
    EXPECT_TRUE(window->actionByName("postProcessingAct")->isChecked());
    EXPECT_FALSE(window->isSeriesDockShown());
    EXPECT_FALSE(MainWindowTest::WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")->isHidden());
    window->actionByName("postProcessingAct")->trigger();  // the user clicks the checked action
    EXPECT_TRUE(window->actionByName("postProcessingAct")->isChecked());
    EXPECT_FALSE(MainWindowTest::WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget")->isHidden());
    EXPECT_EQ(MP_UI_GetEditMode(), 0);
    window->editExposureLatitude();
    EXPECT_TRUE(window->isSeriesDockShown());
    EXPECT_FALSE(window->actionByName("postProcessingAct")->isChecked());
    EXPECT_EQ(window->appliedPostProcessing(), nullptr);
    EXPECT_EQ(MP_UI_GetEditMode(), 1);
}

// Wheels over plain combo boxes are swallowed, over the program's own they reach the box;
// Escape leaves the full-screen view.
TEST_F(SeriesCommands, EventFilter) {
    QComboBox plain;
    GUI::CComboBox own(nullptr, false);
    for (QComboBox* box : {&plain, static_cast<QComboBox*>(&own)}) {
        box->addItems({"a", "b", "c"});
        box->setCurrentIndex(1);
    }
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    EXPECT_TRUE(window->eventFilter(&plain, &wheel));
    EXPECT_FALSE(window->eventFilter(&own, &wheel));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    window->actionByName("showFullscreenAct")->setEnabled(true);
    window->actionByName("showFullscreenAct")->setChecked(false);
    EXPECT_FALSE(window->eventFilter(window.get(), &escape));
    window->actionByName("showFullscreenAct")->setChecked(true);
    EXPECT_TRUE(window->eventFilter(window.get(), &escape));
    EXPECT_FALSE(window->actionByName("showFullscreenAct")->isChecked());
}

// The reset of the calculation settings asks first; "Nein" changes nothing, "Ja" resets the
// load options.
TEST_F(SeriesCommands, ResetOfCalculationSettingsAsksFirst) {
    QCheckBox* rotate =
        MainWindowTest::WindowPart<HDRRAWDevelopmentWindow>(*window, "m_pRAWDevelopmentWindow")->m_pOrientationCheckBox;
    ASSERT_NE(rotate, nullptr);
    rotate->setChecked(true);
    answers = {"Nein"};
    window->resetGfxCalcSettings();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(rotate->isChecked());
    answers = {"Ja"};
    window->resetGfxCalcSettings();
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_FALSE(rotate->isChecked());
}

// The image accessors: the post-processing result only while it belongs to the applied preset,
// the series' latest merge and the post-processing mode; otherwise the merged image.
TEST_F(SeriesCommands, AccessorsNeverHandOutAStaleResult) {
    CPostProcessing* pp = ApplyAPreset();
    ASSERT_NE(pp, nullptr);
    ASSERT_FALSE(window->isSeriesDockShown());
    int w = 0, h = 0;
    EXPECT_EQ(window->getCurrentImage(w, h), postProcessingResultBuffer());
    EXPECT_EQ(QSize(w, h), QSize(series->WorkingWidth(), series->WorkingHeight()));
    EXPECT_EQ(window->getPostProcessedImage(w, h), postProcessingResultBuffer());

    // The series is merged again: the cached result shows an older picture.
    window->recalculateHDR(false, true);
    EXPECT_EQ(window->getPostProcessedImage(w, h), nullptr);
    EXPECT_EQ(QSize(w, h), QSize(0, 0));
    EXPECT_EQ(window->getCurrentImage(w, h), series->WorkingImage());
    EXPECT_TRUE(window->getResultImagePixmap().isNull());

    // Computed again: current; back in the series mode: not handed out.
    window->refreshClicked();
    EXPECT_EQ(window->getCurrentImage(w, h), postProcessingResultBuffer());
    window->setDockMode(1);
    EXPECT_EQ(window->getPostProcessedImage(w, h), nullptr);
    EXPECT_EQ(window->getCurrentImage(w, h), series->WorkingImage());

    // Another post-processing object than the one computed.
    window->setDockMode(3);
    EXPECT_NE(window->getPostProcessedImage(w, h), nullptr);
    CPostProcessing other;
    window->setAppliedPostProcessing(&other);
    EXPECT_EQ(window->getPostProcessedImage(w, h), nullptr);
    window->setAppliedPostProcessing(nullptr);
    EXPECT_EQ(window->getCurrentImage(w, h), series->WorkingImage());
}

// The progress windows of large pictures open at once, of small ones after 500 ms.
TEST_F(SeriesCommands, ProgressDelayBySize) {
    const bool preview = AppStateSingleton()->m_bPreviewMode;
    AppStateSingleton()->m_bPreviewMode = false;
    const float limit = MP_UI_GetPreviewSize();
    MP_UI_SetPreviewSize(1.0f);
    const int width = series->m_iWidth, height = series->m_iHeight;
    const struct {
        int w, h, delay;
    } cases[] = {{1000, 1000, 500}, {1000, 1001, 0}, {64, 48, 500}};
    for (const auto& c : cases) {
        series->m_iWidth = c.w;
        series->m_iHeight = c.h;
        EXPECT_EQ(window->getProgressDelay(), c.delay) << c.w << "x" << c.h;
    }
    series->m_iWidth = width;
    series->m_iHeight = height;
    MP_UI_SetPreviewSize(limit);
    AppStateSingleton()->m_bPreviewMode = preview;
    CExposureSeries* kept = window->exposureSeries();
    window->setExposureSeries(nullptr);
    EXPECT_EQ(window->getProgressDelay(), 0);
    window->setExposureSeries(kept);
}
