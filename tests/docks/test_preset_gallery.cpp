// The preset browser and the HTML gallery over presets of the dock: the real variant browser
// with a scripted choice, and a gallery of five presets written to a temporary folder with the
// desktop launcher recorded.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <iostream>
#include <memory>

#include "browser_test_script.h"
#include "core/mp_settings.h"
#include "desktop_launcher.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_dialogs.h"
#include "gui_inputs.h"
#include "modules/auxiliary/hdr_algorithm_browser.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/presets/pp_user_presets.h"
#include "presets_test_host.h"
#include "recording_window_services.h"

namespace {

QByteArray GalleryPresetText(const QString& category, const QString& name) {
    return "[General]\nCategory=" + category.toUtf8() + "\nDisplayName=" + name.toUtf8() +
           "\nTimeStamp=1\n\n[Operator_000000]\nKernel=MP_calcPixelBasicTools\nbActive=true\neType=3\n";
}

void GalleryWrite(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

struct SLaunch {
    QString program;
    QStringList arguments;
};

class PresetGalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_System = m_Root.path() + "/program/settings/";
        m_Out = m_Root.path() + "/out";
        QDir().mkpath(m_Out);
        m_User = HDRPresetsDockWidget::userSettingsPath();
        QDir(m_User).removeRecursively();
        QDir().mkpath(m_User);
        SPresetSources sources;
        sources.systemFolder = m_System;
        sources.userFolder = m_User;
        HDRPresetsDockWidget::setSourcesProvider([sources] { return sources; });
        HDRPresetsDockWidget::setMissingPresetsHandler([] {});
        PPResetHooks();
        GalleryWrite(m_System + "lumorapp_v3_b.ini", GalleryPresetText("vintage", "Braun"));
        GalleryWrite(m_System + "lumorapp_v3_c.ini", GalleryPresetText("", "../x"));
        GalleryWrite(m_User + "lumorapp_vu_000000.ini", GalleryPresetText("user", "<i>Fett</i> & co"));
        GalleryWrite(m_User + "lumorapp_vu_000001.ini", GalleryPresetText("user", "Zwei"));
        GalleryWrite(m_User + "lumorapp_vu_000002.ini", GalleryPresetText("user", "Drei"));
        SetImageSize(40, 30);

        GUI::SetMessageBoxRunner([this](QMessageBox& box) {
            m_Boxes << box.windowTitle();
            auto* hdr = qobject_cast<HDRMessageBox*>(&box);
            if (hdr && hdr->yesButton()) (m_bAnswerYes ? hdr->yesButton() : hdr->noButton())->click();
        });
        GUI::SetDesktopLauncher([this](const QString& program, const QStringList& arguments) {
            m_Launches.push_back({program, arguments});
            return true;
        });
        SPresetToolHooks hooks;
        hooks.dialogFolder = [this] { return m_Out; };
        hooks.getExistingDirectory = [this](const QString& caption, const QString&) {
            EXPECT_EQ(caption, "Speicherpfad auswählen");
            return m_Chosen;
        };
        hooks.currentImage = [this](int& w, int& h) {
            w = m_iW, h = m_iH;
            return m_Current.data();
        };
        hooks.masterImage = [this](int& w, int& h) {
            w = m_iW, h = m_iH;
            return m_Master.data();
        };
        hooks.writeImage = [this](const QString& file, const quint16* pixels, int w, int h) {
            if (m_fnBeforeWrite) m_fnBeforeWrite(file);
            QImage image(w, h, QImage::Format_RGB888);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w * 3; ++x) image.scanLine(y)[x] = uchar(pixels[size_t(y) * w * 3 + x] >> 8);
            return image.save(file, "JPG", 100);
        };
        hooks.browser = [this] { return &m_Browser; };
        hooks.previewMode = [this] { return m_bPreviewMode; };
        hooks.togglePreviewMode = [this] {
            m_bPreviewMode = !m_bPreviewMode;
            ++m_iToggles;
        };
        HDRPresetsDockWidget::setToolHooks(hooks);

        m_pDock = std::make_unique<HDRPresetsDockWidget>("Voreinstellungen", m_Host, m_Services);
        m_pDock->resize(m_pDock->width(), 900);
        // As the main window: the applied preset's picture becomes the current image.
        QObject::connect(m_pDock.get(),
                         qOverload<CPostProcessing*, HDRPresetGroupBox*>(&HDRPresetsDockWidget::updatePostProcessing),
                         [this](CPostProcessing*, HDRPresetGroupBox* tile) {
                             m_Applied.push_back(tile);
                             m_pDock->resetCalculatedStates();
                             if (!tile) {  // the plain recipe: the picture as it is
                                 m_Current = m_Master;
                                 return;
                             }
                             tile->m_bCalculated = true;
                             int index = 0;
                             while (m_pDock->presetGroupBox(index) != tile) ++index;
                             std::fill(m_Current.begin(), m_Current.end(), quint16((index + 1) * 0x1000));
                         });
        m_pDock->show();
        m_pDock->m_apFilterButtons[0]->click();  // "Alle"
        m_Applied.clear();
    }
    void TearDown() override {
        m_pDock.reset();
        HDRPresetsDockWidget::setToolHooks({});
        GUI::SetDesktopLauncher(nullptr);
        GUI::SetMessageBoxRunner(nullptr);
        HDRPresetsDockWidget::setSourcesProvider({});
        HDRPresetsDockWidget::setMissingPresetsHandler({});
        MP_UI_SetBrowserMode(0);
        MP_UI_SetStopRequest(0);
        QDir(m_User).removeRecursively();
    }
    // Every file below `root`, relative to it.
    QStringList FilesBelow(const QString& root) const {
        QStringList files;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    // The image size of the current and unprocessed images.
    void SetImageSize(int w, int h) {
        m_iW = w, m_iH = h;
        m_Master.assign(size_t(m_iW) * m_iH * 3, 0x8000);
        m_Current.assign(size_t(m_iW) * m_iH * 3, 0);
    }
    int m_iW = 40, m_iH = 30;
    QTemporaryDir m_Root;
    QString m_System, m_User, m_Out, m_Chosen;
    DockTest::CPresetsTestHost m_Host;
    DockTest::CRecordingWindowServices m_Services;
    std::unique_ptr<HDRPresetsDockWidget> m_pDock;
    HDRAlgorithmBrowser m_Browser;
    std::vector<quint16> m_Master, m_Current;
    std::vector<HDRPresetGroupBox*> m_Applied;
    std::vector<SLaunch> m_Launches;
    std::function<void(const QString&)> m_fnBeforeWrite;
    QStringList m_Boxes;
    bool m_bAnswerYes = false;
    bool m_bPreviewMode = true;
    int m_iToggles = 0;
};

}  // namespace

// Five presets shown under "Alle" give six images, one table of four and one of two; every name stays inside the gallery folder and every text
// of the page is escaped; the page is opened once through the launcher.
TEST_F(PresetGalleryTest, GalleryOfFivePresetsWritesSixImagesAndOpensThePage) {
    int shown = 0;
    for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i) shown += m_pDock->presetGroupBox(i)->isVisible();
    ASSERT_EQ(shown, 5);
    m_pDock->presetGroupBox(1)->setHighlighted(true);
    m_Chosen = m_Out;
    QElapsedTimer clock;
    clock.start();
    m_pDock->galleryButtonClicked();
    std::cout << "gallery of 5 presets (" << m_iW << " x " << m_iH << "): " << clock.elapsed() << " ms" << std::endl;

    const QStringList galleries = QDir(m_Out).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(galleries.size(), 1);
    EXPECT_TRUE(galleries[0].startsWith("VERSION_NAME_NEUTRAL LUMORA Gallery ")) << galleries[0].toStdString();
    const QString gallery = m_Out + "/" + galleries[0];
    const QStringList files = FilesBelow(gallery);
    ASSERT_EQ(files.size(), 7) << files.join(" | ").toStdString();
    EXPECT_EQ(files.last(), "images/Alle/005_user Drei.jpg");
    EXPECT_TRUE(files.contains("Alle.html"));
    EXPECT_TRUE(files.contains("images/Alle/000_Originalbild.jpg"));
    EXPECT_TRUE(files.contains("images/Alle/002___x.jpg"));
    EXPECT_TRUE(files.contains("images/Alle/003_user _i_Fett__i_ & co.jpg"));
    for (const QString& f : files) {
        EXPECT_FALSE(f.contains("..")) << f.toStdString();
        if (f.endsWith(".jpg")) {
            EXPECT_FALSE(QImage(gallery + "/" + f).isNull()) << f.toStdString();
        }
    }
    // Nothing outside the gallery folder.
    EXPECT_EQ(FilesBelow(m_Out).size(), 7);
    // The images are the results of the presets in dock order: image 1 is tile 0 ("Braun").
    EXPECT_NEAR(qRed(QImage(gallery + "/images/Alle/001_vintage Braun.jpg").pixel(5, 5)), 0x10, 2);
    EXPECT_NEAR(qRed(QImage(gallery + "/images/Alle/004_user Zwei.jpg").pixel(5, 5)), 0x40, 2);

    QFile page(gallery + "/Alle.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_EQ(html.count("<table "), 2);
    EXPECT_EQ(html.count("<td "), 6);
    const int second = html.indexOf("<table ", html.indexOf("<table ") + 1);
    EXPECT_EQ(html.left(second).count("<td "), 4);
    EXPECT_TRUE(html.contains("        </table>\n\n        <table border=\"2\""));
    EXPECT_TRUE(html.contains("<h1 align=\"center\">VERSION_NAME_NEUTRAL LUMORA LUMORA VERSION_PRO - Gallery 'Alle'</h1>"));
    EXPECT_TRUE(html.contains("<a href=\"images/Alle/000_Originalbild.jpg\"><img border=\"0\" "
                              "src=\"images/Alle/000_Originalbild.jpg\" alt=\"000_Originalbild.jpg\" width=\"400\"></a>"));
    EXPECT_TRUE(html.contains("images/Alle/003_user%20_i_Fett__i_%20%26%20co.jpg"));
    EXPECT_TRUE(html.contains("<br/> <a href=\"images/Alle/001_vintage%20Braun.jpg\">vintage Braun</a>"));
    EXPECT_FALSE(html.contains("<i>"));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>\n    <html>\n    <font face=\"Arial\">\n    <head>\n"));
    EXPECT_TRUE(html.endsWith("</font>\n</html>\n"));

    ASSERT_EQ(m_Launches.size(), 1u);
    EXPECT_EQ(m_Launches[0].program, "xdg-open");
    ASSERT_EQ(m_Launches[0].arguments.size(), 1);
    EXPECT_EQ(QUrl(m_Launches[0].arguments[0]).toLocalFile(), gallery + "/Alle.html");
    // The selection of the start is applied again at the end; the preview mode is as before.
    ASSERT_EQ(m_Applied.size(), 6u);
    EXPECT_EQ(m_Applied.back(), m_pDock->presetGroupBox(1));
    EXPECT_EQ(m_pDock->selectedPresetGroupBox(), m_pDock->presetGroupBox(1));
    EXPECT_EQ(MP_UI_GetBrowserMode(), 0);
    EXPECT_EQ(m_iToggles, 0);
}

// A cancelled folder dialog leaves no file and the preview mode as it was; a page that cannot be
// written is reported and not opened; Escape with "Ja" ends the run early.
TEST_F(PresetGalleryTest, CancelledFailedAndStoppedGalleries) {
    m_bPreviewMode = false;
    m_bAnswerYes = true;  // "Vorschaumodus?" yes: the preview mode is switched on for the run
    m_Chosen.clear();
    m_pDock->galleryButtonClicked();
    EXPECT_EQ(m_Boxes, QStringList({"Vorschaumodus?"}));
    EXPECT_FALSE(m_bPreviewMode);
    EXPECT_EQ(m_iToggles, 2);
    EXPECT_TRUE(FilesBelow(m_Out).isEmpty());
    EXPECT_TRUE(m_Launches.empty());

    // The page's place is taken by a folder: reported, not opened.
    m_bPreviewMode = true;
    m_Boxes.clear();
    m_Chosen = m_Out + "/blocked";
    m_fnBeforeWrite = [](const QString& file) {
        QDir().mkpath(QFileInfo(file).absolutePath() + "/../../Alle.html");
    };
    m_pDock->galleryButtonClicked();
    EXPECT_EQ(m_Boxes.size(), 1);
    EXPECT_TRUE(m_Launches.empty());

    // Escape after the first preset, answered "Ja": the unprocessed image and one preset.
    m_fnBeforeWrite = [](const QString& file) {
        if (QFileInfo(file).fileName().startsWith("001_")) MP_UI_SetStopRequest(1);
    };
    m_Boxes.clear();
    m_Chosen = m_Out + "/stopped";
    m_pDock->galleryButtonClicked();
    EXPECT_EQ(m_Boxes, QStringList({"Berechnung abbrechen?"}));
    const QStringList files = FilesBelow(m_Out + "/stopped");
    ASSERT_EQ(files.size(), 3) << files.join(" | ").toStdString();
    ASSERT_EQ(m_Launches.size(), 1u);
    EXPECT_EQ(MP_UI_GetBrowserMode(), 0);
}

// The browser over the user presets with the real variant browser: one thumbnail a shown preset
// (high bytes of the current image), the selected preset as the starting entry, and the
// double-clicked entry applied at the end.
TEST_F(PresetGalleryTest, BrowserShowsTheUserPresetsAndAppliesTheChosenOne) {
    m_pDock->m_apFilterButtons[1]->click();  // "Benutzer": three presets, the first applied
    HDRPresetGroupBox* second = m_pDock->presetGroupBox(3);
    m_pDock->resetLabelHighlights();
    second->setHighlighted(true);
    m_Applied.clear();
    m_bPreviewMode = false;
    std::vector<int> firstBytes;
    int count = -1, selected = -1;
    QTimer::singleShot(0, &m_Browser, [&] {
        count = m_Browser.variantCount();
        selected = m_Browser.selected();
        for (int k = 0; k < count; ++k) firstBytes.push_back(m_Browser.entry(k).pixels ? m_Browser.entry(k).pixels[0] : -1);
    });
    BrowserTestScriptDoubleClick(&m_Browser, 2);
    QElapsedTimer clock;
    clock.start();
    m_pDock->presetBrowserButtonClicked();
    std::cout << "browser of 3 presets (" << m_iW << " x " << m_iH << "): " << clock.elapsed() << " ms" << std::endl;

    EXPECT_EQ(count, 3);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(firstBytes, std::vector<int>({0x30, 0x40, 0x50}));  // tiles 2, 3 and 4 of the dock
    ASSERT_EQ(m_Applied.size(), 4u);
    HDRPresetGroupBox* third = m_pDock->presetGroupBox(4);
    EXPECT_EQ(m_Applied.back(), third);
    EXPECT_EQ(m_pDock->selectedPresetGroupBox(), third);
    EXPECT_EQ(m_Browser.result(), 2);
    EXPECT_EQ(m_iToggles, 2);  // preview mode on for the run, then off again
    EXPECT_FALSE(m_bPreviewMode);
    EXPECT_EQ(MP_UI_GetBrowserMode(), 0);

    // Cancelled: the preset of the start is applied again.
    m_Applied.clear();
    QTimer::singleShot(0, &m_Browser, [this] { m_Browser.cancel(); });
    m_pDock->presetBrowserButtonClicked();
    ASSERT_EQ(m_Applied.size(), 4u);
    EXPECT_EQ(m_Applied.back(), third);

    // Without a preset chosen before, closing goes back to the plain recipe: the browser's runs
    // leave no preset applied.
    m_pDock->resetLabelHighlights();
    m_pDock->resetCalculatedStates();
    m_Applied.clear();
    QTimer::singleShot(0, &m_Browser, [this] { m_Browser.cancel(); });
    m_pDock->presetBrowserButtonClicked();
    ASSERT_EQ(m_Applied.size(), 4u);
    EXPECT_EQ(m_Applied.back(), nullptr);
    EXPECT_EQ(m_pDock->selectedPresetGroupBox(), nullptr);

    // Nothing shown: "Leere Auswahl" and no browser.
    m_pDock->m_pSearchLineEdit->setText("passt auf nichts");
    m_Applied.clear();
    m_pDock->presetBrowserButtonClicked();
    EXPECT_EQ(m_Boxes.last(), "Leere Auswahl");
    EXPECT_TRUE(m_Applied.empty());
}

// Timed log for the closing note (no limit is asserted): the dock's own cost per entry at a
// preview of 1600 x 1067 (thumbnail, highlight, hand-over; for the gallery the JPEG file), with
// the preset run itself replaced by a fill.
TEST_F(PresetGalleryTest, PerEntryCostLog) {
    SetImageSize(1600, 1067);
    const int entries = m_pDock->presetGroupBoxCount();
    QElapsedTimer clock;
    QTimer::singleShot(0, &m_Browser, [this] { m_Browser.cancel(); });
    clock.start();
    m_pDock->presetBrowserButtonClicked();
    const double browser = double(clock.nsecsElapsed()) / 1e6;
    m_Chosen = m_Out;
    clock.restart();
    m_pDock->galleryButtonClicked();
    const double gallery = double(clock.nsecsElapsed()) / 1e6;
    std::cout << "preset browser: " << entries << " entries at 1600 x 1067 in " << browser << " ms, "
              << browser / entries << " ms an entry" << std::endl;
    std::cout << "preset gallery: " << entries + 1 << " images at 1600 x 1067 in " << gallery << " ms, "
              << gallery / (entries + 1) << " ms an image" << std::endl;
    EXPECT_EQ(m_Launches.size(), 1u);
}

// Names from preset titles never leave their folder and never hide.
TEST(PresetGalleryNames, SanitisedNamesStayInsideTheirFolder) {
    struct SNameCase {
        QString title, expected;
    };
    const SNameCase cases[] = {
        {"vintage Braun", "vintage Braun"},
        {"../x", "__x"},
        {"..", "_"},
        {"a/b\\c", "a_b_c"},
        {QString("tab\there") + QChar(0x7f) + "end", "tab_here_end"},
        {".versteckt", "_versteckt"},
        {"", "_"},
        {"   ", "_"},
        {"über 50% #1?", "über 50_ _1_"},
        {QString::fromUtf8("a\u202eb"), "a_b"},
    };
    for (const SNameCase& c : cases) {
        const QString name = PPUserPresets::SanitizeFileName(c.title);
        EXPECT_EQ(name, c.expected) << c.title.toStdString();
        EXPECT_FALSE(name.contains('/') || name.contains("..") || name.startsWith('.'));
    }
    EXPECT_EQ(PPUserPresets::GalleryCategory("A"), "gallery");
    EXPECT_EQ(PPUserPresets::GalleryCategory("Alle"), "Alle");
    EXPECT_EQ(PPUserPresets::GalleryFolderName("Lumora", QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              "Lumora Gallery 20260304_050607");
    EXPECT_EQ(PPUserPresets::GalleryCaption("012_vintage Braun.jpg"), "vintage Braun");
}
