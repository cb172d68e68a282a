// A save while the display is computed at preview size: the result is computed again at full
// size for the file (the same pixels as a save with the preview mode off), at once or when the
// user says yes, and the preview mode comes back; declined, the preview-size image is written.
// The RAW development command saves an undo point first when the options ask for it.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_settings.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/undo_points.h"
#include "mainwindow/texture_library.h"
#include "mainwindow_test_env.h"
#include "postprocessing/pp_result_cache.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

struct SFullSizePicture {
    int width = 0;
    int height = 0;
    std::vector<u16> pixels;
};

SFullSizePicture FullSizeReadBack(const QString& path) {
    SFullSizePicture result;
    FIBITMAP* bitmap = FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), 0);
    if (!bitmap) return result;
    result.width = int(FreeImage_GetWidth(bitmap));
    result.height = int(FreeImage_GetHeight(bitmap));
    for (int y = 0; y < result.height; ++y) {
        const auto* row = reinterpret_cast<const u16*>(FreeImage_GetScanLine(bitmap, y));
        result.pixels.insert(result.pixels.end(), row, row + size_t(result.width) * 3);
    }
    FreeImage_Unload(bitmap);
    return result;
}

int FullSizeDisplayNever() { return 0; }
constexpr int kFullSizeWidth = 1500, kFullSizeHeight = 1000;
QStringList* s_fullSizeMessages = nullptr;
bool s_fullSizeYes = true;

class SaveFullSize : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&FullSizeDisplayNever);
        s_fullSizeMessages = &m_Messages;
        s_fullSizeYes = true;
        GUI::SetMessageBoxRunner([](QMessageBox& box) {
            s_fullSizeMessages->append(box.text());
            auto* h = dynamic_cast<HDRMessageBox*>(&box);
            if (h && h->yesButton() && s_fullSizeYes) h->yesButton()->click();
            else if (h && h->noButton()) h->noButton()->click();
        });
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        // A picture large enough for a preview smaller than the image: 1.5 megapixels over the
        // default preview size of 1 (the tests below assert that the preview is smaller).
        const QString photo = m_Dir.filePath("large photo.tif");
        FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, kFullSizeWidth, kFullSizeHeight);
        for (int y = 0; y < kFullSizeHeight; ++y) {
            auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, y));
            for (int x = 0; x < kFullSizeWidth; ++x) row[x] = FIRGB16{u16(x * 21), u16(y * 31), u16((x ^ y) * 7)};
        }
        ASSERT_TRUE(FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(photo).constData(), 0));
        FreeImage_Unload(bitmap);
        m_pWindow->loadImage(photo);
        ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
        ASSERT_EQ(m_pWindow->exposureSeries()->m_iWidth, kFullSizeWidth);
    }
    void TearDown() override {
        m_pWindow.reset();
        GUI::SetMessageBoxRunner(nullptr);
        s_fullSizeMessages = nullptr;
        SetProgressDisplayQuery(nullptr);
    }
    bool previewMode() const { return AppStateSingleton()->m_bPreviewMode; }

    QTemporaryDir m_Dir;
    QStringList m_Messages;
    std::unique_ptr<HDRMainWindow> m_pWindow;
};

}  // namespace

TEST_F(SaveFullSize, APreviewModeSaveIsComputedAgainAtFullSize) {
    CExposureSeries* series = m_pWindow->exposureSeries();
    // The reference: saved with the preview mode off.
    m_pWindow->setPreviewModeForSave(false);
    ASSERT_FALSE(previewMode());
    const QString reference = m_Dir.filePath("reference.tiff");
    ASSERT_TRUE(m_pWindow->saveResultImage(reference));
    EXPECT_TRUE(m_Messages.isEmpty());
    ASSERT_EQ(FullSizeReadBack(reference).width, kFullSizeWidth);

    m_pWindow->setPreviewModeForSave(true);
    ASSERT_TRUE(previewMode());
    ASSERT_LT(MP_UI_GetPreviewScalingFactor(), 1.0f);
    const int previewWidth = series->m_iPreviewWidth, previewHeight = series->m_iPreviewHeight;
    ASSERT_LT(previewWidth, kFullSizeWidth);

    // With the options' check box on (its default) the save switches without asking; off, it asks.
    const struct {
        const char* option;  // the check box in "options.ini"; null: no file
        bool yes;
        bool sendTo;
        const char* question;  // null: no question
    } cases[] = {{nullptr, true, false, nullptr},
                 {"true", true, true, nullptr},
                 {"false", true, false, "Preview-Modus! Neu berechnen?"},
                 {"false", true, true, "Preview-Modus! Neu berechnen für SendTo?"},
                 {"false", false, false, "Preview-Modus! Neu berechnen?"}};
    int n = 0;
    for (const auto& c : cases) {
        m_Messages.clear();
        s_fullSizeYes = c.yes;
        QFile::remove(SettingsFolder() + "options.ini");
        if (c.option)
            WriteFile(SettingsFolder() + "options.ini",
                      QByteArray("[automatics]\nm_pAutoSaveImagePreviewModeCheckBox=") + c.option + "\n");
        const QString file = m_Dir.filePath(QString("saved %1.tiff").arg(n++));
        ASSERT_TRUE(m_pWindow->saveResultImage(file, c.sendTo));
        EXPECT_EQ(m_Messages, c.question ? QStringList{QString::fromUtf8(c.question)} : QStringList()) << n;
        const SFullSizePicture saved = FullSizeReadBack(file);
        if (c.yes) {
            const SFullSizePicture full = FullSizeReadBack(reference);
            EXPECT_EQ(saved.width, kFullSizeWidth);
            EXPECT_EQ(saved.height, kFullSizeHeight);
            size_t differing = 0;
            int largest = 0;
            for (size_t i = 0; i < std::min(saved.pixels.size(), full.pixels.size()); ++i)
                if (saved.pixels[i] != full.pixels[i]) {
                    ++differing;
                    largest = std::max(largest, std::abs(int(saved.pixels[i]) - int(full.pixels[i])));
                }
            EXPECT_TRUE(saved.pixels == full.pixels) << "the full-size save differs from the reference in "
                                                     << differing << " samples, by up to " << largest
                                                     << " pp=" << m_pWindow->isPostProcessingMode();
        } else {
            EXPECT_EQ(saved.width, previewWidth);
            EXPECT_EQ(saved.height, previewHeight);
        }
        // The preview mode is back on, with the button and the preview-size image.
        EXPECT_TRUE(previewMode());
        if (WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview") &&
            WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->m_pPreviewModeButton) {
            EXPECT_TRUE(WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->m_pPreviewModeButton->isChecked());
        }
        EXPECT_EQ(series->WorkingWidth(), previewWidth);
    }
}

TEST_F(SaveFullSize, TheRawModuleSavesAnUndoPointFirstWhenTheOptionsSaySo) {
    m_pWindow->undoPoints().setMinimumFreeGB([] { return 0.0; });
    int runs = 0;
    int levelWhenRun = -2;
    m_pWindow->standIns().setRawModuleRun([&] {
        ++runs;
        levelWhenRun = m_pWindow->undoPoints().level();
    });
    // Off by default: the module opens without a point.
    m_pWindow->rawModule();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(levelWhenRun, -1);
    EXPECT_FALSE(QFileInfo::exists(SettingsFolder() + "temp0"));

    WriteFile(SettingsFolder() + "options.ini", "[automatics]\nm_pAutoUndoRAWCheckBox=true\n");
    m_pWindow->actionByName("rawModuleAct")->setEnabled(true);
    m_pWindow->actionByName("rawModuleAct")->trigger();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(levelWhenRun, 0);  // the point was there before the module opened
    EXPECT_TRUE(QFileInfo(SettingsFolder() + "temp0/undo.lumoraProject").isFile());
    EXPECT_TRUE(m_pWindow->actionByName("getUndoAct")->isEnabled());
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join("\n").toStdString();
}

// A save straight after a load writes the picture as it is: no look is applied before the user
// chooses one, and the view shows the same picture. With a preset chosen, the file holds the
// full-size result that the view shows.
TEST(SaveAfterLoad, TheFileIsThePictureUntilAPresetIsChosenThenTheShownResult) {
    ClearSettingsFolder();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SetProgressDisplayQuery(&FullSizeDisplayNever);
    QStringList messages;
    s_fullSizeMessages = &messages;
    GUI::SetMessageBoxRunner([](QMessageBox& box) { s_fullSizeMessages->append(box.text()); });
    {
        auto window = NewMainWindow();
        window->textures().setSystemTexturesLoaded();
        int width = 641, height = 479;  // odd sizes: no even-size shortcut hides a fault
        const QString photo = dir.filePath("photo.tif");
        FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, width, height);
        ASSERT_NE(bitmap, nullptr);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, y));
            for (int x = 0; x < width; ++x)
                row[x] = FIRGB16{u16(x * 100 + y), u16(y * 130), u16(((x * 7) ^ (y * 13)) * 15)};
        }
        ASSERT_TRUE(FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(photo).constData(), 0));
        FreeImage_Unload(bitmap);
        window->loadImage(photo);
        ASSERT_NE(window->exposureSeries(), nullptr);
        ASSERT_TRUE(window->isPostProcessingMode());
        // The picture as the series holds it (the load may widen it to its working size), top
        // row first as the file stores it.
        width = window->exposureSeries()->WorkingWidth();
        height = window->exposureSeries()->WorkingHeight();
        SFullSizePicture source;
        const u16* loaded = window->exposureSeries()->WorkingImage();
        ASSERT_NE(loaded, nullptr);
        for (int y = height - 1; y >= 0; --y)
            source.pixels.insert(source.pixels.end(), loaded + size_t(y) * width * 3, loaded + size_t(y + 1) * width * 3);
        HDRPresetsDockWidget* presets = WindowPart<HDRPresetsDockWidget>(*window, "m_pPresetsDockWidget");
        ASSERT_NE(presets, nullptr);
        EXPECT_EQ(presets->selectedPresetGroupBox(), nullptr);

        const QString first = dir.filePath("first.tiff");
        ASSERT_TRUE(window->saveResultImage(first));
        const SFullSizePicture saved = FullSizeReadBack(first);
        ASSERT_EQ(saved.width, width);
        ASSERT_EQ(saved.height, height);
        EXPECT_TRUE(saved.pixels == source.pixels) << "the first save differs from the loaded picture";
        // The view shows the same: the applied (plain) recipe's result, top row first.
        auto shownPicture = [&] {
            std::vector<u16> shown;
            const u16* result = postProcessingResultBuffer();
            if (!result || postProcessingBufferSize() != std::make_pair(width, height)) return shown;
            for (int y = height - 1; y >= 0; --y)
                shown.insert(shown.end(), result + size_t(y) * width * 3, result + size_t(y + 1) * width * 3);
            return shown;
        };
        EXPECT_TRUE(shownPicture() == source.pixels) << "the view does not show the loaded picture";
        EXPECT_EQ(presets->selectedPresetGroupBox(), nullptr) << "the save chose a preset";

        // A chosen preset: the file holds the result the view shows, and it is not the picture.
        HDRPresetGroupBox* tile = nullptr;
        for (int i = 0; i < presets->presetGroupBoxCount() && !tile; ++i)
            if (!presets->presetGroupBox(i)->m_bFaulty && presets->presetGroupBox(i)->m_bShown)
                tile = presets->presetGroupBox(i);
        ASSERT_NE(tile, nullptr);
        tile->setHighlighted(true);
        emit presets->updatePostProcessing(tile->postProcessing(), tile);
        ASSERT_EQ(window->appliedPostProcessing(), tile->postProcessing());
        const std::vector<u16> shown = shownPicture();
        ASSERT_FALSE(shown.empty());
        EXPECT_FALSE(shown == source.pixels) << "the preset left the picture unchanged";
        const QString second = dir.filePath("second.tiff");
        ASSERT_TRUE(window->saveResultImage(second));
        EXPECT_TRUE(FullSizeReadBack(second).pixels == shown) << "the save differs from the shown result";
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    }
    GUI::SetMessageBoxRunner(nullptr);
    s_fullSizeMessages = nullptr;
    SetProgressDisplayQuery(nullptr);
}
