// A photographer's first session, step by step through the window's own controls: the program
// starts with a photo on its command line, three filters are added from the expert list, a slider
// is moved, the result is saved as JPEG, 16-bit TIFF and 32-bit EXR and as a project; the program
// quits and opens the project again. Every file holds what the preview shows, computed at full
// size, and the project comes back with its picture and its stack. Each step leaves a screenshot
// in the artefact folder.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "app/progress.h"
#include "core/mp_settings.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/pp_list_widgets.h"
#include "gui_dialogs.h"
#include "hdrslider.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/project_files.h"
#include "mainwindow/texture_library.h"
#include "mainwindow_test_env.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

int WalkDisplayNever() { return 0; }
QStringList* s_walkMessages = nullptr;

constexpr int kWalkWidth = 900, kWalkHeight = 600;

// A photograph-like 16-bit picture: a sky gradient, a bright disc and a dark ground with texture.
bool WriteWalkPhoto(const QString& path) {
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, kWalkWidth, kWalkHeight);
    if (!bitmap) return false;
    for (int y = 0; y < kWalkHeight; ++y) {
        // FreeImage keeps the bottom row first.
        const int top = kWalkHeight - 1 - y;
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, y));
        for (int x = 0; x < kWalkWidth; ++x) {
            const double dx = x - 620.0, dy = top - 220.0;
            double r = 0.25 + 0.5 * top / kWalkHeight, g = 0.35 + 0.3 * top / kWalkHeight, b = 0.8 - 0.4 * top / kWalkHeight;
            if (dx * dx + dy * dy < 70.0 * 70.0) r = g = b = 0.95;
            if (top > 420) {
                const double grain = ((x * 7 + top * 13) % 29) / 290.0;
                r = 0.12 + grain, g = 0.2 + grain, b = 0.1 + grain;
            }
            row[x] = FIRGB16{u16(r * 65535), u16(g * 65535), u16(b * 65535)};
        }
    }
    const bool saved = FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(path).constData(), 0);
    FreeImage_Unload(bitmap);
    return saved;
}

// The shown result at full size, RGB48 top row first.
std::vector<u16> ShownResult() {
    const u16* shown = postProcessingResultBuffer();
    const auto size = postProcessingBufferSize();
    if (!shown || size.first != kWalkWidth || size.second != kWalkHeight) return {};
    return std::vector<u16>(shown, shown + size_t(kWalkWidth) * kWalkHeight * 3);
}

// A saved file as 16-bit samples (8-bit ones scaled by 257, floats by 65535), top row first.
std::vector<double> ReadBack(const QString& path, FREE_IMAGE_FORMAT format) {
    std::vector<double> samples;
    FIBITMAP* bitmap = FreeImage_Load(format, QFile::encodeName(path).constData(), 0);
    if (!bitmap) return samples;
    const int width = int(FreeImage_GetWidth(bitmap)), height = int(FreeImage_GetHeight(bitmap));
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    if (width == kWalkWidth && height == kWalkHeight) {
        samples.reserve(size_t(width) * height * 3);
        for (int top = 0; top < height; ++top) {
            const BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - top);
            for (int x = 0; x < width; ++x) {
                if (type == FIT_RGB16) {
                    const auto* p = reinterpret_cast<const FIRGB16*>(row) + x;
                    samples.insert(samples.end(), {double(p->red), double(p->green), double(p->blue)});
                } else if (type == FIT_RGBF || type == FIT_RGBAF) {
                    const float* p = reinterpret_cast<const float*>(row) + x * (type == FIT_RGBF ? 3 : 4);
                    samples.insert(samples.end(), {p[0] * 65535.0, p[1] * 65535.0, p[2] * 65535.0});
                } else if (type == FIT_BITMAP && FreeImage_GetBPP(bitmap) >= 24) {
                    const BYTE* p = row + x * (FreeImage_GetBPP(bitmap) / 8);
                    samples.insert(samples.end(), {p[FI_RGBA_RED] * 257.0, p[FI_RGBA_GREEN] * 257.0,
                                                   p[FI_RGBA_BLUE] * 257.0});
                }
            }
        }
    }
    FreeImage_Unload(bitmap);
    return samples;
}

struct SDifference {
    double mean = 1e9;
    double largest = 1e9;
};

SDifference Compare(const std::vector<double>& saved, const std::vector<u16>& shown) {
    SDifference d;
    if (saved.size() != shown.size() || shown.empty()) return d;
    double sum = 0.0, largest = 0.0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const double e = std::abs(saved[i] - shown[i]);
        sum += e;
        largest = std::max(largest, e);
    }
    d.mean = sum / shown.size();
    d.largest = largest;
    return d;
}

class UserWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&WalkDisplayNever);
        s_walkMessages = &m_Messages;
        GUI::SetMessageBoxRunner([](QMessageBox& box) { s_walkMessages->append(box.text()); });
        m_sPhoto = m_Dir.filePath("Urlaub am See.tif");
        ASSERT_TRUE(WriteWalkPhoto(m_sPhoto));
    }
    void TearDown() override {
        m_pWindow.reset();
        GUI::SetMessageBoxRunner(nullptr);
        s_walkMessages = nullptr;
        SetProgressDisplayQuery(nullptr);
    }
    // The program as started with these arguments, shown on the screen.
    void Start(const QStringList& arguments) {
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        m_pWindow->resize(1600, 1000);
        m_pWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
        m_pWindow->interpretCommandLine(arguments, true);
        QTest::qWait(50);
    }
    void Shot(const char* name) {
        QTest::qWait(50);
        EXPECT_TRUE(m_pWindow->grab().toImage().save(ArtefactFolder() + "/walk_" + name + ".png")) << name;
    }
    HDRPostProcessingDockWidget* Dock() const {
        return WindowPart<HDRPostProcessingDockWidget>(*m_pWindow, "m_pPostProcessingDockWidget");
    }

    QTemporaryDir m_Dir;
    QStringList m_Messages;
    QString m_sPhoto;
    std::unique_ptr<HDRMainWindow> m_pWindow;
};

}  // namespace

TEST_F(UserWalk, StartAddFiltersMoveASliderSaveQuitAndReopen) {
    // 1. Started with the photo: the picture is shown as it is.
    Start({m_sPhoto});
    ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
    ASSERT_EQ(m_pWindow->exposureSeries()->m_iWidth, kWalkWidth);
    HDRPostProcessingDockWidget* dock = Dock();
    ASSERT_NE(dock, nullptr);
    const std::vector<u16> plain = ShownResult();
    ASSERT_FALSE(plain.empty());
    auto* preview = WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview");
    ASSERT_NE(preview, nullptr);
    const int startZoom = preview->zoomPercent();
    EXPECT_GE(startZoom, 50) << "the picture is not fitted to the view";
    Shot("1_started");

    // 2. Three filters from the expert list, each by a double click on its row.
    QTest::mouseClick(dock->expertModeButton(), Qt::LeftButton);
    QTest::qWait(100);
    HDRPostProcessListWidget* effects = dock->effectList();
    const char* const names[] = {"Vignettierung", "Helligkeit Kontrast Gamma", "Schärfen"};
    for (int i = 0; i < 3; ++i) {
        const QList<QListWidgetItem*> found = effects->findItems(QString::fromUtf8(names[i]), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << names[i];
        QListWidgetItem* item = found.front();
        effects->scrollToItem(item);
        QTest::qWait(20);
        const QPoint at = effects->visualItemRect(item).center();
        QTest::mouseClick(effects->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(effects->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_EQ(dock->stackList()->count(), i + 1)
            << "the double click on \"" << item->text().toStdString() << "\" at " << at.x() << "," << at.y()
            << " added no filter (list shown: " << effects->isVisible() << ", dock shown: " << dock->isVisible() << ")";
    }
    CPostProcessing* recipe = m_pWindow->appliedPostProcessing();
    ASSERT_NE(recipe, nullptr);
    ASSERT_EQ(recipe->m_vOperators.size(), 3u);
    const std::vector<u16> filtered = ShownResult();
    ASSERT_FALSE(filtered.empty());
    EXPECT_NE(filtered, plain) << "three filters changed nothing on the screen";
    Shot("2_three_filters");

    // 3. A slider of the selected filter moved by a click on its groove.
    dock->stackList()->setCurrentRow(1);
    QSlider* groove = nullptr;
    for (HDRSlider* slider : dock->findChildren<HDRSlider*>())
        if (slider != dock->intensitySlider() && slider->isVisible() && slider->isEnabled() &&
            (groove = slider->findChild<QSlider*>()))
            break;
    ASSERT_NE(groove, nullptr) << "no parameter slider is shown for the selected filter";
    const int before = groove->value();
    QTest::mouseClick(groove, Qt::LeftButton, Qt::NoModifier,
                      QPoint(groove->value() > (groove->minimum() + groove->maximum()) / 2 ? groove->width() * 3 / 8
                                                                                          : groove->width() * 5 / 8,
                             groove->height() / 2));
    QTest::qWait(300);
    ASSERT_NE(groove->value(), before) << "the click on the groove did not move the slider";
    const std::vector<u16> shown = ShownResult();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown, filtered) << "the moved slider changed nothing on the screen";
    Shot("3_slider_moved");

    // 4. Saved as JPEG, 16-bit TIFF and 32-bit EXR: each file is what the screen shows.
    struct {
        const char* name;
        FREE_IMAGE_FORMAT format;
        double meanLimit;     // in 16-bit steps
        double largestLimit;  // in 16-bit steps
    } const saves[] = {{"result.jpg", FIF_JPEG, 3.0 * 257, 64.0 * 257},
                       {"result.tiff", FIF_TIFF, 0.0, 0.0},
                       {"result.exr", FIF_EXR, 8.0, 80.0}};
    for (const auto& save : saves) {
        const QString path = m_Dir.filePath(save.name);
        ASSERT_TRUE(m_pWindow->saveResultImage(path)) << save.name << ": " << m_Messages.join('|').toStdString();
        std::vector<double> samples = ReadBack(path, save.format);
        // A 32-bit file holds the result linear: each sample raised to the display gamma, stored
        // as half floats.
        if (save.format == FIF_EXR)
            for (double& v : samples) v = std::pow(std::max(v, 0.0) / 65535.0, 1.0 / MP_UI_GetGamma()) * 65535.0;
        const SDifference d = Compare(samples, shown);
        std::cout << save.name << ": mean " << d.mean << ", largest " << d.largest << std::endl;
        EXPECT_LE(d.mean, save.meanLimit) << save.name;
        EXPECT_LE(d.largest, save.largestLimit) << save.name;
    }
    EXPECT_EQ(ShownResult(), shown) << "saving changed what the screen shows";
    Shot("4_saved");

    // 5. Saved as a project, then the program quits.
    const QString project = m_Dir.filePath("See.lumoraProject");
    m_pWindow->projectFiles().setPath(project);
    ASSERT_TRUE(m_pWindow->projectFiles().write()) << m_pWindow->projectFiles().lastError().toStdString();
    EXPECT_FALSE(m_pWindow->isProjectModified());
    QStringList kernels;
    for (const PPOperator& op : recipe->m_vOperators) kernels.push_back(op.Kernel);
    const std::vector<float> firstValues(recipe->m_vOperators[1].params[0].pfValues,
                                         recipe->m_vOperators[1].params[0].pfValues + 1);
    CloseAndDestroy(m_pWindow);

    // 6. Started again with the project: its picture and its stack, and the same result.
    Start({project});
    ASSERT_NE(m_pWindow->exposureSeries(), nullptr) << m_Messages.join('|').toStdString();
    EXPECT_EQ(m_pWindow->exposureSeries()->m_iWidth, kWalkWidth);
    ASSERT_NE(m_pWindow->appliedPostProcessing(), nullptr);
    QStringList reopened;
    for (const PPOperator& op : m_pWindow->appliedPostProcessing()->m_vOperators) reopened.push_back(op.Kernel);
    EXPECT_EQ(reopened, kernels);
    EXPECT_EQ(Dock()->stackList()->count(), 3);
    // The project file keeps parameter values in thousandths: the stack comes back with the
    // moved value to that precision, and the result differs from the saved one by no more than
    // such a step does.
    if (reopened.size() == 3)
        EXPECT_NEAR(m_pWindow->appliedPostProcessing()->m_vOperators[1].params[0].pfValues[0], firstValues[0], 0.001);
    std::vector<double> reopenedResult;
    for (u16 v : ShownResult()) reopenedResult.push_back(v);
    const SDifference d = Compare(reopenedResult, shown);
    EXPECT_LE(d.mean, 32.0) << "the reopened project does not show the saved result";
    // Fitted to the view as at the first start, not shrunk to a dot.
    preview = WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->zoomPercent(), startZoom);
    Shot("5_reopened");
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join('|').toStdString();
}
