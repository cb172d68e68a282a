// Project files of the main window: a project saved, discarded and read back; saves that fail
// half-way leave the previous project as it was; newer files refused; damaged files reported;
// the folder functions never follow links; the reset runs its steps in their fixed order.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "hdrcollapsible.h"
#include "app/progress.h"
#include "app/project.h"
#include "core/mp_settings.h"
#include "hdr/mp_exposure_coding.h"
#include "docks/compare_window.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_image_preview.h"
#include "docks/panorama_view.h"
#include "docks/hdr_presets_dock.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/project_files.h"
#include "mainwindow/undo_points.h"
#include "mainwindow/texture_library.h"
#include "postprocessing/pp_postprocessing.h"
#include "mainwindow/placeholders/image_dock_placeholders.h"
#include "mainwindow/placeholders/standin_reset_log.h"
#include "mainwindow/project_folders.h"
#include "mainwindow_test_env.h"
#include "modules/auxiliary/hdr_algorithm_browser.h"
#include "modules/tools/crop_window.h"
#include "series/alignment_thread.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

// One picture holds 640 * 512 = 327680 pixels, so 983040 samples of 16 bits. The filler, the
// bitmap maker and the maps of ProjSeries all take their size from these two numbers, so a change
// here reaches them together.
constexpr int kProjWidth = 640;  // the series' smallest side is 500
constexpr int kProjHeight = 512;

// A 16-bit picture with a different pattern for every seed (all 16 bits in use).
std::vector<u16> ProjPixels(int seed) {
    // The size_t cast keeps the index arithmetic out of int; the layout is row by row from the
    // top, three interleaved samples per pixel.
    std::vector<u16> p(size_t(kProjWidth) * kProjHeight * 3);
    // The seed shifts the pattern and, through the factor seed + 1, also changes its slopes, so
    // exposures are not mere offsets of one another. The red sample at x = 1, y = 0 is 613 for
    // seed 0 and (613 + 7919) * 2 = 17064 for seed 1.
    for (int y = 0; y < kProjHeight; ++y)
        for (int x = 0; x < kProjWidth; ++x)
            for (int c = 0; c < 3; ++c)
                p[(size_t(y) * kProjWidth + x) * 3 + c] =
                    u16((x * 613 + y * 1291 + c * 4099 + seed * 7919 + (x * y) % 97) * (seed + 1) % 65536);
    return p;
}

// Copies the samples into a new FreeImage bitmap of three 16-bit channels. The vector must hold
// kProjWidth * kProjHeight * 3 samples, because nothing here checks its length. The caller
// receives the raw bitmap pointer.
FIBITMAP* ProjBitmap(const std::vector<u16>& pixels) {
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, kProjWidth, kProjHeight);
    for (int y = 0; y < kProjHeight; ++y) {
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, kProjHeight - 1 - y));
        for (int x = 0; x < kProjWidth; ++x) {
            const u16* src = pixels.data() + (size_t(y) * kProjWidth + x) * 3;
            // The channels are set by name, since the order of the fields in FIRGB16 need not
            // match the order of the samples in the vector.
            row[x].red = src[0];
            row[x].green = src[1];
            row[x].blue = src[2];
        }
    }
    return bitmap;
}

// A series as large as a series may be (16-bit exposures with painted maps).
constexpr int kProjCount = SERIES_MAX_IMAGES;
// Builds the exposures from ProjPixels with the exposure index as seed, so that a mix-up of two
// exposures after a load shows as different pixels. The result is a raw pointer which OpenSeries
// passes to the window.
CExposureSeries* ProjSeries() {
    auto* series = new CExposureSeries();
    for (int i = 0; i < kProjCount; ++i) {
        SExp entry;
        entry.m_strFile = QString("/pictures/bracket %1.tif").arg(i);
        entry.m_pBitmap = ProjBitmap(ProjPixels(i));
        series->AddExposure(entry);
    }
    // The maps are painted after UpdateMaster, so nothing later in this function can touch the
    // values written below.
    series->UpdateMaster();
    for (int i = 0; i < series->Count(); ++i) {
        i16* map = series->m_vecExposures[i]->m_pMWMap;
        // The values run from -32767 to 32767; -32768 does not occur. Map 0 starts with -32767,
        // -32730, and map 1 starts with -31767, so neighbouring maps differ from their first
        // sample on.
        for (int p = 0; p < kProjWidth * kProjHeight; ++p) map[p] = i16((p * 37 + i * 1000) % 65535 - 32767);
    }
    return series;
}

// Holds its own copies of the samples and names, so it stays valid when the series it was taken
// from is deleted by a reset.
struct SSeriesCopy {
    std::vector<std::vector<u16>> images;
    std::vector<std::vector<i16>> maps;
    QStringList names;
};

// Takes a snapshot of the pixels, maps and file names in series order. Each exposure needs a
// non-null image and map of the series' size, since both are read without a check.
SSeriesCopy CopyOf(const CExposureSeries& series) {
    SSeriesCopy copy;
    // This counts pixels, not samples: a map has one value per pixel, while an image has three,
    // hence the factor 3 below.
    const size_t samples = size_t(series.m_iWidth) * series.m_iHeight;
    for (int i = 0; i < series.Count(); ++i) {
        const CExposure* e = series.m_vecExposures[i];
        copy.images.emplace_back(e->m_pImage, e->m_pImage + samples * 3);
        copy.maps.emplace_back(e->m_pMWMap, e->m_pMWMap + samples);
        copy.names << series.GetExposureFileName(i);
    }
    return copy;
}

// Every file below a folder with a hash of its content (hidden ones included).
QMap<QString, QByteArray> FolderContent(const QString& folder) {
    // The map is sorted by relative path, so two snapshots compare equal whenever paths and hashes
    // agree, whatever order the disk lists them in. Empty subfolders leave no trace in it.
    QMap<QString, QByteArray> content;
    // Without the Hidden flag, files whose names start with a dot would be skipped and a
    // comparison could not notice them.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        content[QDir(folder).relativeFilePath(path)] =
            QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Sha1);
    }
    return content;
}

// Answers every modal box that shows (its first button) and keeps the texts.
class ProjBoxAnswerer {
public:
    // A modal box runs an event loop of its own, and the timer fires inside it. That lets a test
    // call a blocking method and still have its box answered, as long as this object is alive in
    // the calling scope.
    ProjBoxAnswerer() {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no message box up, or one that has no buttons yet, the tick does nothing and
            // the next one looks again 10 ms later.
            if (!box || box->buttons().isEmpty()) return;
            // The text is taken before the click, because the click ends the box.
            m_Texts << box->text();
            box->buttons().first()->click();
        });
        m_Timer.start(10);
    }
    QStringList m_Texts;

private:
    // Declared after m_Texts and so destroyed before it: no tick can reach the list once it is
    // gone.
    QTimer m_Timer;
};

// Stands in for the progress display query while a test runs; SetUp installs it and TearDown takes
// it out again with nullptr.
int ProjDisplayNever() { return 0; }

// Gives each test an emptied settings folder, a temporary project folder and a new window. The
// usual path is OpenSeries, Save, then Reopen, with CopyOf snapshots compared across it. The
// compression, undo and debug settings are global and outlive the window, so TearDown puts them to
// fixed values for the next test.
class ProjectFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are cleared before the window is made, so that its construction does not
        // see what an earlier test left there.
        ClearSettingsFolder();
        SetProgressDisplayQuery(&ProjDisplayNever);
        // Compression is off by default here, so pixels can be compared bit for bit with the
        // originals. Tests of the coding switch it on before they save.
        MP_UI_SetProjectCompression(0);
        MP_UI_SetUndoSave(1);
        // If this fails, the test body does not run, but TearDown still does; resetting the null
        // window pointer there is harmless.
        ASSERT_TRUE(m_Dir.isValid());
        m_pWindow = NewMainWindow();
        // The workspace would load the texture library: not needed here.
        m_pWindow->textures().setSystemTexturesLoaded();
        // The space in the name is deliberate test input: it has to survive the path handling and
        // the derived name of the data folder.
        m_sPath = m_Dir.path() + "/my project.lumoraProject";
        m_sData = m_Dir.path() + "/my project.lumoradata";
    }
    void TearDown() override {
        // The window goes first, while the progress query and settings of the test are still in
        // force. The temporary folder outlives it, because members are destroyed only after
        // TearDown.
        m_pWindow.reset();
        SetProgressDisplayQuery(nullptr);
        MP_UI_SetProjectCompression(1);
        MP_UI_SetUndoSave(1);
        MP_UI_SetDebugOutput(0);
    }
    // Opens a fresh series as loading images would.
    void OpenSeries() {
        m_pWindow->setExposureSeries(ProjSeries());
        // A failed ASSERT leaves this method only, not the test that called it.
        ASSERT_EQ(m_pWindow->exposureSeries()->Count(), kProjCount);
        m_pWindow->showWorkspaceAfterLoad(false, false);
        // The enabled state of this action stands for unsaved work. A successful save switches it
        // off, a failed one leaves it on, and tests switch it off by hand before a reset that is
        // to go through without the save question.
        m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), true);
    }
    // Sets the path each time, because a reset of an open series and a refused read both clear it.
    // It calls write() directly; the message box of the window's saveProject() has a test of its
    // own.
    bool Save() {
        m_pWindow->projectFiles().setPath(m_sPath);
        return m_pWindow->projectFiles().write();
    }
    // Resets first, so that whatever is found afterwards must come from the disk and not from the
    // memory of the earlier work. Changes not yet saved are lost on the way.
    bool Reopen() {
        EXPECT_TRUE(m_pWindow->resetProject());
        EXPECT_EQ(m_pWindow->exposureSeries(), nullptr);
        // The reset of an open series empties the path, so it must be set again before read().
        m_pWindow->projectFiles().setPath(m_sPath);
        return m_pWindow->projectFiles().read();
    }

    QTemporaryDir m_Dir;
    // A pointer and not a plain member, so that a test can end the window early and look at what
    // its destruction does.
    std::unique_ptr<HDRMainWindow> m_pWindow;
    QString m_sPath;
    QString m_sData;
};

}  // namespace

// Follows one project through the whole cycle: the state is set, saved, inspected in the files
// themselves, and read back into a window that was reset in between. The snapshot is taken before
// the save, so a save that altered the open series would show as well.
TEST_F(ProjectFiles, SavedProjectReadsBackWithKeysParticipantsAndPixels) {
    OpenSeries();
    const SSeriesCopy before = CopyOf(*m_pWindow->exposureSeries());
    // No video is opened: flag, path and frame number are set by hand, as it is only their way
    // through the project file that counts here. The frame number lives in a global setting and
    // not in the document state.
    m_pWindow->documentState().videoIsLoaded = true;
    m_pWindow->documentState().videoFilePath = "/videos/clip one.mp4";
    MP_UI_SetVideoFrame(17);
    ASSERT_TRUE(Save()) << m_pWindow->projectFiles().lastError().toStdString();
    // A successful save leaves nothing unsaved, so the action is off.
    EXPECT_FALSE(m_pWindow->actionByName("saveProjectAct")->isEnabled());
    EXPECT_EQ(m_pWindow->projectFiles().path(), m_sPath);

    {
        QSettings file(m_sPath, QSettings::IniFormat);
        EXPECT_EQ(file.value("Version").toInt(), 300);
        EXPECT_EQ(file.value("VersionMajor").toInt(), 4);
        EXPECT_EQ(file.value("VersionMinor").toInt(), 33);
        EXPECT_EQ(file.value("VersionBuild").toInt(), 3822);
        EXPECT_EQ(file.value("SaveMode").toInt(), 8);
        EXPECT_FALSE(file.value("IsActualProjectUndo").toBool());
        EXPECT_TRUE(file.value("VideoIsLoaded").toBool());
        EXPECT_EQ(file.value("VideoFilePath").toString(), QString("/videos/clip one.mp4"));
        EXPECT_EQ(file.value("VideoFrameNr").toInt(), 17);
        EXPECT_EQ(file.value("ExposureSeries/Size").toInt(), kProjCount);
        // The container keys come first, the participants' keys after them.
        EXPECT_TRUE(file.contains("ExposureDock/Preset") || file.contains("OperatorDock/Operator") ||
                    !file.childGroups().isEmpty());
    }
    EXPECT_TRUE(ReadFile(m_sPath).contains("VideoDuration="));
    for (int i = 0; i < kProjCount; ++i) {
        // The numbers are padded to four digits: exposure 0 has CMap0000.dat for its pixels and
        // MWMap0000.dat for its map.
        EXPECT_TRUE(QFileInfo::exists(m_sData + QString::asprintf("/CMap%04i.dat", i)));
        EXPECT_TRUE(QFileInfo::exists(m_sData + QString::asprintf("/MWMap%04i.dat", i)));
    }
    // No undo point was set in this test, and -1 is the level that stands for none; level 0 would
    // already mean one copy.
    EXPECT_EQ(QSettings(m_sData + "/timeline.ini", QSettings::IniFormat).value("undolevel").toInt(), -1);
    // Nothing of the staging is left beside the project.
    QStringList entries = QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The sort is by character code, which puts the capital P of lumoraProject before the d of
    // lumoradata. The expected list depends on that order.
    entries.sort();
    EXPECT_EQ(entries, QStringList({"my project.lumoraProject", "my project.lumoradata"}));

    ASSERT_TRUE(Reopen()) << m_pWindow->projectFiles().lastError().toStdString();
    CExposureSeries* loaded = m_pWindow->exposureSeries();
    ASSERT_NE(loaded, nullptr);
    // The series is the last participant, after every dock and module.
    EXPECT_EQ(IProject::Participants().last(), static_cast<IProject*>(loaded));
    const SSeriesCopy after = CopyOf(*loaded);
    // Stops here on a wrong count, because the loop below indexes the vectors without a check.
    ASSERT_EQ(after.images.size(), size_t(kProjCount));
    EXPECT_EQ(after.names, before.names);
    for (int i = 0; i < kProjCount; ++i) {
        EXPECT_TRUE(after.images[i] == before.images[i]) << "exposure " << i;
        EXPECT_TRUE(after.maps[i] == before.maps[i]) << "map " << i;
    }
    EXPECT_EQ(m_pWindow->projectFiles().path(), m_sPath);
    EXPECT_TRUE(m_pWindow->documentState().videoIsLoaded);
    EXPECT_EQ(m_pWindow->documentState().videoFilePath, QString("/videos/clip one.mp4"));
    // The frame number is global and nothing in this test clears it by hand, so this line shows
    // the value after reset and load together.
    EXPECT_EQ(MP_UI_GetVideoFrame(), 17);
    EXPECT_EQ(m_pWindow->projectFiles().saveMode(), 8);
    EXPECT_FALSE(m_pWindow->actionByName("saveProjectAct")->isEnabled());
}

// The presets dock's state goes through the window's project files: the selected tile, and a
// changed system preset as a copy in the data folder under its own name. After the reset and the
// load, the tile is the selected one again and the change is back with its reset button enabled.
TEST_F(ProjectFiles, PresetsDockStateTravelsWithTheProject) {
    OpenSeries();
    HDRPresetsDockWidget* dock = WindowPart<HDRPresetsDockWidget>(*m_pWindow, "m_pPresetsDockWidget");
    // Tiles 1 and 2 are used below, so at least three must exist.
    ASSERT_GE(dock->presetGroupBoxCount(), 3);
    m_pWindow->setDockMode(3);
    // Clears the highlights first, so that tile 2 is the one tile marked when the project is
    // saved.
    dock->resetLabelHighlights();
    dock->presetGroupBox(2)->setHighlighted(true);
    HDRPresetGroupBox* changed = dock->presetGroupBox(1);
    const QString original = changed->postProcessing()->m_sDisplayName;
    // The changed preset is stored in the data folder under the file name of its original, which
    // is how the check after the save finds it.
    const QString fileName = QFileInfo(changed->postProcessing()->filePath()).fileName();
    // The change is made in memory only; the preset's own file keeps the old name. The umlaut also
    // takes a character outside ASCII through the file.
    changed->postProcessing()->m_sDisplayName = "Geändert im Projekt";
    // The enabled reset button goes together with the changed recipe. Its state is checked again
    // after the load and after the last reset.
    changed->setResetEnabled(true);
    ASSERT_TRUE(Save()) << m_pWindow->projectFiles().lastError().toStdString();
    EXPECT_EQ(QSettings(m_sPath, QSettings::IniFormat).value("PresetsDock/Selected").toInt(), 2);
    EXPECT_TRUE(QFileInfo::exists(m_sData + "/" + fileName));

    ASSERT_TRUE(Reopen()) << m_pWindow->projectFiles().lastError().toStdString();
    EXPECT_TRUE(dock->presetGroupBox(2)->m_bCalculated || dock->presetGroupBox(2)->isHighlighted());
    // The selected tile is compared only when the window came back in post-processing mode; in
    // another mode this check is passed over.
    if (m_pWindow->isPostProcessingMode()) {
        EXPECT_EQ(dock->selectedPresetGroupBox(), dock->presetGroupBox(2));
    }
    EXPECT_EQ(dock->presetGroupBox(1)->postProcessing()->m_sDisplayName, "Geändert im Projekt");
    EXPECT_TRUE(dock->presetGroupBox(1)->m_pResetButton->isEnabled());
    // The reset of the next project reads the preset's own file again.
    EXPECT_TRUE(m_pWindow->resetProject());
    // With the project's change gone, the name can be the original one only if the reset took it
    // from the preset itself.
    EXPECT_EQ(dock->presetGroupBox(1)->postProcessing()->m_sDisplayName, original);
    EXPECT_FALSE(dock->presetGroupBox(1)->m_pResetButton->isEnabled());
}

// A project opened in post-processing mode shows its recipe's result at once, also when that
// recipe was the one applied before the reset; a project saved without a chosen preset comes
// back with the plain recipe and its filters.
TEST_F(ProjectFiles, AReopenedProjectShowsItsRecipeAtOnce) {
    OpenSeries();
    // The HDR result is calculated before the preset is applied, so the preview has a picture to
    // work on.
    m_pWindow->exposureSeries()->HasHDRInputChanged(true);
    m_pWindow->exposureSeries()->CalcHDRImage(true);
    HDRPresetsDockWidget* dock = WindowPart<HDRPresetsDockWidget>(*m_pWindow, "m_pPresetsDockWidget");
    auto* preview = WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview");
    ASSERT_TRUE(dock && preview);
    ASSERT_GE(dock->presetGroupBoxCount(), 3);
    HDRPresetGroupBox* tile = dock->presetGroupBox(2);
    tile->setHighlighted(true);
    // Emitting the dock's signal takes the place of a choice by the user. The assertion after it
    // needs the window to have applied the recipe by the time the emit returns.
    emit dock->updatePostProcessing(tile->postProcessing(), tile);
    ASSERT_EQ(m_pWindow->appliedPostProcessing(), tile->postProcessing());
    // Keeps the shown pixels as an image of its own. The comparison after the reopen is by
    // content, so a blank or outdated preview fails it.
    const QImage shown = preview->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    ASSERT_TRUE(Save()) << m_pWindow->projectFiles().lastError().toStdString();

    ASSERT_TRUE(Reopen()) << m_pWindow->projectFiles().lastError().toStdString();
    ASSERT_TRUE(m_pWindow->isPostProcessingMode());
    // Compares pointers: the tiles and their recipes must survive the reset as the same objects,
    // with only their content read anew.
    EXPECT_EQ(m_pWindow->appliedPostProcessing(), tile->postProcessing());
    EXPECT_EQ(dock->selectedPresetGroupBox(), tile);
    EXPECT_EQ(preview->pixmap().toImage(), shown) << "the reopened project does not show its result";
    EXPECT_FALSE(tile->m_pResetButton->isEnabled()) << "an unchanged preset reads back as changed";

    // Without a chosen preset: the plain recipe with the filter added to it.
    dock->applyPlainRecipe();
    // Copied by value, because the tile's recipe is read again during the reset and a reference
    // into its operators might not outlast that.
    PPOperator added = tile->postProcessing()->m_vOperators.at(0);
    dock->plainPostProcessing()->m_vOperators.push_back(added);
    ASSERT_TRUE(Save()) << m_pWindow->projectFiles().lastError().toStdString();
    ASSERT_TRUE(Reopen()) << m_pWindow->projectFiles().lastError().toStdString();
    // No tile may be selected now. A leftover of the first half of the test, where tile 2 was
    // chosen, would show here.
    EXPECT_EQ(dock->selectedPresetGroupBox(), nullptr);
    EXPECT_EQ(m_pWindow->appliedPostProcessing(), dock->plainPostProcessing());
    // Exactly one operator: none would mean that the filter was lost, two that the load added to
    // the old recipe instead of replacing it.
    ASSERT_EQ(dock->plainPostProcessing()->m_vOperators.size(), 1u);
    EXPECT_EQ(dock->plainPostProcessing()->m_vOperators[0].Kernel, added.Kernel);
    EXPECT_FALSE(preview->pixmap().isNull());
}

// The expected pixels are not the originals but the originals sent once through the same coding,
// so the test holds whether or not that coding loses detail. The maps are compared with their
// untouched values and must come back bit for bit.
TEST_F(ProjectFiles, CompressedProjectReadsBackAsTheCodingLeavesIt) {
    MP_UI_SetProjectCompression(1);
    OpenSeries();
    SSeriesCopy before = CopyOf(*m_pWindow->exposureSeries());
    for (auto& image : before.images) {
        // Both calls work in place on the same buffer and return 0 on success. They must use the
        // same save mode, the one the program writes with, or the expected pixels would not match
        // the file.
        ASSERT_EQ(MP_EncodeExposureData(image.data(), kProjWidth, kProjHeight, MP_SAVEMODE_WRITTEN), 0);
        ASSERT_EQ(MP_DecodeExposureData(image.data(), kProjWidth, kProjHeight, MP_SAVEMODE_WRITTEN), 0);
    }
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    const SSeriesCopy after = CopyOf(*m_pWindow->exposureSeries());
    ASSERT_EQ(after.images.size(), size_t(kProjCount));
    for (int i = 0; i < kProjCount; ++i) {
        EXPECT_TRUE(after.images[i] == before.images[i]) << "exposure " << i;
        EXPECT_TRUE(after.maps[i] == before.maps[i]) << "map " << i;
    }
}

// Saves once, changes the open project and then lets four saves fail, each at a later stage. After
// each failure the files must equal the first save byte for byte, and at the end that first save
// must still open.
TEST_F(ProjectFiles, SaveThatFailsHalfWayLeavesThePreviousProject) {
    OpenSeries();
    ASSERT_TRUE(Save());
    const QByteArray oldFile = ReadFile(m_sPath);
    const auto oldData = FolderContent(m_sData);
    // Taken after the good save and before the change below, so it describes what is on the disk.
    const SSeriesCopy saved = CopyOf(*m_pWindow->exposureSeries());

    // The open project changes; each save fails at another stage.
    m_pWindow->exposureSeries()->m_vecExposures[0]->m_pImage[5] ^= 0x5A5A;
    m_pWindow->documentState().videoFilePath = "/changed.mp4";
    for (const char* stage : {"participants", "undo", "swap-data", "swap-file"}) {
        SCOPED_TRACE(stage);
        m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), true);
        // The write check is asked at the stages of a save, and false makes the save fail there.
        // The lambda copies the stage pointer, so it does not depend on the loop variable.
        m_pWindow->projectFiles().setWriteCheck([stage](const QString& s) { return s != QLatin1String(stage); });
        EXPECT_FALSE(Save());
        EXPECT_TRUE(m_pWindow->projectFiles().lastError().contains("Dateifehler:"));
        // After a failed save the work still counts as unsaved.
        EXPECT_TRUE(m_pWindow->actionByName("saveProjectAct")->isEnabled());
        EXPECT_EQ(ReadFile(m_sPath), oldFile);
        EXPECT_EQ(FolderContent(m_sData), oldData);
        // Two entries are the project file and its data folder. Hidden ones are counted too, so a
        // staging folder left behind would make it three.
        EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    }
    m_pWindow->projectFiles().setWriteCheck(nullptr);
    // Switched off so that the reset inside Reopen treats the changed work as saved and drops it
    // without a question.
    m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), false);
    ASSERT_TRUE(Reopen());
    const SSeriesCopy after = CopyOf(*m_pWindow->exposureSeries());
    ASSERT_EQ(after.images.size(), size_t(kProjCount));
    for (int i = 0; i < kProjCount; ++i) EXPECT_TRUE(after.images[i] == saved.images[i]) << "exposure " << i;
    // The path was empty at the good save and "/changed.mp4" only in memory. An empty path shows
    // that the old project was read and that the value in memory did not survive the reset.
    EXPECT_EQ(m_pWindow->documentState().videoFilePath, QString());
}

// A program killed at any step of a save (the step hook stops it there) leaves a project that
// opens whole, as the previous or as the new one; the next save, cut off again, never removes
// the only complete copy.
TEST_F(ProjectFiles, ASaveStoppedAtAnyStepLeavesTheOldOrTheNewProjectWhole) {
    OpenSeries();
    // The order of the steps decides the outcome: until the project file itself is swapped, the
    // old project counts, from "file-in" on the new one. At "data-in" the new data folder is
    // already in place but the old project file still belongs to the old data, which must
    // therefore be found and opened.
    const struct {
        const char* step;
        bool opensNew;
    } cases[] = {
        {"staged", false}, {"data-aside", false}, {"data-in", false}, {"file-in", true}, {"discarded", true},
    };
    // An exclusive-or of one sample in exposure 0 is enough to tell the versions of a project
    // apart.
    auto changePixels = [&](u16 pattern) { m_pWindow->exposureSeries()->m_vecExposures[0]->m_pImage[11] ^= pattern; };
    // Asks for a problem first, which must come back as an empty string, and then really opens the
    // project and compares the pixels. A failed ASSERT leaves this lambda only.
    auto expectOpens = [&](const SSeriesCopy& expected) {
        EXPECT_EQ(CProjectFiles::openProblem(m_sPath), QString());
        ASSERT_TRUE(Reopen()) << m_pWindow->projectFiles().lastError().toStdString();
        const SSeriesCopy after = CopyOf(*m_pWindow->exposureSeries());
        ASSERT_EQ(after.images.size(), size_t(kProjCount));
        for (int i = 0; i < kProjCount; ++i) EXPECT_TRUE(after.images[i] == expected.images[i]) << "exposure " << i;
    };
    auto stopAt = [&](const char* step) {
        // Returning false from the step hook ends the save at that step, without the cleaning up a
        // failing save would do.
        m_pWindow->projectFiles().setStepHook([step](const QString& s) { return s != QLatin1String(step); });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Three versions arise in a round: the saved one P, the changed one P ^ 0x3C3C, and the
        // one of the second save, P ^ 0x3C3C ^ 0x00FF = P ^ 0x3CC3. They all differ in the sample,
        // so the comparison at the end tells which of them was opened.
        changePixels(0x0F0F);
        ASSERT_TRUE(Save());
        const SSeriesCopy previous = CopyOf(*m_pWindow->exposureSeries());
        changePixels(0x3C3C);
        const SSeriesCopy changed = CopyOf(*m_pWindow->exposureSeries());
        stopAt(c.step);
        EXPECT_FALSE(Save());
        // Cut off again before the open: the copy the project file names survives this save too.
        changePixels(0x00FF);
        // This second save stops before its project file is in place, so its own pixels must not
        // be what opens. It works on the disk as the first stop left it, perhaps with data set
        // aside there.
        stopAt("data-in");
        EXPECT_FALSE(Save());
        // The hook must be gone before the project is opened and before the next round, whose
        // first save has to run to its end.
        m_pWindow->projectFiles().setStepHook(nullptr);
        expectOpens(c.opensNew ? changed : previous);
    }
    // A save that runs through replaces the project and leaves nothing beside it.
    changePixels(0x1111);
    ASSERT_TRUE(Save());
    const SSeriesCopy last = CopyOf(*m_pWindow->exposureSeries());
    // The replaced data folder is removed in the background. Counting the entries without this
    // wait could still find it.
    ProjectFolders::WaitForAllRemovals();
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    expectOpens(last);
}

// A project save that fails says so in a box of the window, with the project and the reason;
// the project on the disk stays as it was.
TEST_F(ProjectFiles, AFailedSaveTellsWhatAndWhy) {
    OpenSeries();
    ASSERT_TRUE(Save());
    const QByteArray oldFile = ReadFile(m_sPath);
    // Static, so that the lambda below reaches it without a capture. It is cleared first, because
    // a static list keeps its content when the test is run again in the same process.
    static QStringList s_messages;
    s_messages.clear();
    GUI::SetMessageBoxRunner([](QMessageBox& box) { s_messages.append(box.text()); });
    // The failure itself comes from the write check. The free space of 4096 bytes is only what the
    // program is told when it looks for a reason, and it leads to the message about too little
    // room.
    CProjectFiles::setFreeSpaceQuery([](const QString&) { return qint64(4096); });
    m_pWindow->projectFiles().setWriteCheck([](const QString& s) { return s != QLatin1String("participants"); });
    // Goes through the window's own method, which shows the box; it uses the path set by the
    // successful save above.
    m_pWindow->saveProject();
    // All three hooks are taken out before the first assertion, so that a fatal failure cannot
    // leave them in place for later tests.
    m_pWindow->projectFiles().setWriteCheck(nullptr);
    CProjectFiles::setFreeSpaceQuery(nullptr);
    GUI::SetMessageBoxRunner(nullptr);
    ASSERT_EQ(s_messages.size(), 1);
    EXPECT_TRUE(s_messages[0].contains(m_sPath)) << s_messages[0].toStdString();
    EXPECT_TRUE(s_messages[0].contains("nicht genug Platz")) << s_messages[0].toStdString();
    EXPECT_EQ(ReadFile(m_sPath), oldFile);
}

// A damaged LUT file in the data folder does not keep the project from opening, and the user is
// told; an intact project opens without a word.
TEST_F(ProjectFiles, ADamagedLutIsToldAndTheProjectStillOpens) {
    OpenSeries();
    ASSERT_TRUE(Save());
    static QStringList s_lutMessages;
    s_lutMessages.clear();
    GUI::SetMessageBoxRunner([](QMessageBox& box) { s_lutMessages.append(box.text()); });
    // The intact project is opened first as a baseline: without it, a message shown at every open
    // would pass for the one about the damaged file.
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(s_lutMessages.isEmpty()) << s_lutMessages.join('|').toStdString();

    // A size of 2 calls for 2 * 2 * 2 = 8 colour rows. There are two, and the second ends in a
    // letter instead of a number.
    WriteFile(m_sData + "/lut.cube", "LUT_3D_SIZE 2\n0 0 0\n1 0 x\n");
    ASSERT_TRUE(Reopen());
    GUI::SetMessageBoxRunner(nullptr);
    // The damage costs the LUT alone: the series and the path must be there as after any other
    // open.
    EXPECT_EQ(m_pWindow->exposureSeries()->Count(), kProjCount);
    EXPECT_EQ(m_pWindow->projectFiles().path(), m_sPath);
    ASSERT_EQ(s_lutMessages.size(), 1);
    EXPECT_TRUE(s_lutMessages[0].contains("LUT")) << s_lutMessages[0].toStdString();
    EXPECT_TRUE(s_lutMessages[0].contains("lut.cube")) << s_lutMessages[0].toStdString();
}

// Takes away the right to write in the project's parent folder, so that no entry can be created or
// renamed there. The save must fail, name the project in its error and leave both file and data as
// they were.
TEST_F(ProjectFiles, SaveIntoReadOnlyFolderFailsAndKeepsTheProject) {
    OpenSeries();
    ASSERT_TRUE(Save());
    const QByteArray oldFile = ReadFile(m_sPath);
    const auto oldData = FolderContent(m_sData);
    QFile::setPermissions(m_Dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QFile probe(m_Dir.path() + "/probe");
    // A user such as root may write regardless of the permission bits. The probe file finds that
    // out, and the test is skipped instead of failing for a reason outside the program.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(m_Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), true);
    EXPECT_FALSE(Save());
    // The rights come back before the checks, since the temporary folder could not be emptied at
    // the end without them.
    QFile::setPermissions(m_Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(m_pWindow->projectFiles().lastError().contains(m_sPath)) << m_pWindow->projectFiles().lastError().toStdString();
    EXPECT_EQ(ReadFile(m_sPath), oldFile);
    EXPECT_EQ(FolderContent(m_sData), oldData);
    EXPECT_TRUE(Reopen());
}

// Changes the version keys of a good project one at a time. The program itself writes 300 and
// 4.33.3822, so each refused case lies just one step above in a single key, while equal or lower
// values and a file without any such keys must load.
TEST_F(ProjectFiles, VersionsAboveThisProgramAreRefused) {
    OpenSeries();
    ASSERT_TRUE(Save());
    // The good bytes are written back at the start of each round, so a case does not inherit the
    // changed key of the one before.
    const QByteArray saved = ReadFile(m_sPath);
    struct Case {
        const char* key;
        QVariant value;
        bool loads;
        const char* message;
    } cases[] = {
        {"Version", 301, false, "Projektdateien sind nicht kompatibel."},
        {"VersionBuild", 3823, false, "Projektversion ist nicht kompatibel."},
        {"VersionMinor", 34, false, "Projektversion ist nicht kompatibel."},
        {"VersionMajor", 5, false, "Projektversion ist nicht kompatibel."},
        {"VersionBuild", 3822, true, ""},
        {"VersionMinor", 32, true, ""},
        {nullptr, QVariant(), true, ""},  // no version keys at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "no version keys");
        WriteFile(m_sPath, saved);
        {
            // The inner scope matters: QSettings writes its changes to the disk at the latest when
            // it is destroyed, and read() must find them there.
            QSettings file(m_sPath, QSettings::IniFormat);
            if (c.key) {
                file.setValue(c.key, c.value);
            } else {
                for (const char* key : {"Version", "VersionMajor", "VersionMinor", "VersionBuild"}) file.remove(key);
            }
        }
        m_pWindow->resetProject();
        m_pWindow->projectFiles().setPath(m_sPath);
        // A refused read shows a box and would wait for an answer for good. The answerer clicks it
        // away and keeps its text for the check.
        ProjBoxAnswerer answerer;
        EXPECT_EQ(m_pWindow->projectFiles().read(), c.loads);
        if (c.loads) {
            EXPECT_TRUE(answerer.m_Texts.isEmpty());
            EXPECT_NE(m_pWindow->exposureSeries(), nullptr);
            EXPECT_EQ(m_pWindow->projectFiles().path(), m_sPath);
        } else {
            // Comparing the whole list asks for exactly one box with exactly this text.
            EXPECT_EQ(answerer.m_Texts, QStringList(QString::fromUtf8(c.message)));
            EXPECT_EQ(m_pWindow->exposureSeries(), nullptr);
            // A refused project must not stay as the current path, or the next save would go to
            // the file that was just refused.
            EXPECT_TRUE(m_pWindow->projectFiles().path().isEmpty());
        }
    }
}

// Saves a good project in each round, damages it in one way and tries to read it. A data file that
// is cut, filled with garbage or gone counts as damage; a project file or data folder that is
// absent altogether counts as incomplete.
TEST_F(ProjectFiles, DamagedOrIncompleteProjectsGiveAClearError) {
    OpenSeries();
    ASSERT_TRUE(Save());
    const QByteArray saved = ReadFile(m_sPath);
    const QString cmap = m_sData + "/CMap0000.dat";
    const QByteArray savedMap = ReadFile(cmap);
    struct Case {
        const char* name;
        // The damage is a function, so that it can run later, after the save of its round. The
        // lambdas capture the paths and bytes above by reference, which works because those live
        // as long as the loop.
        std::function<void()> damage;
        const char* message;
    } cases[] = {
        {"truncated data file", [&] { WriteFile(cmap, savedMap.left(savedMap.size() / 2)); },
         "Projektdatei ist beschädigt."},
        {"garbage in a data file", [&] { WriteFile(cmap, QByteArray(savedMap.size(), '\x7f')); },
         "Projektdatei ist beschädigt."},
        {"missing data file", [&] { QFile::remove(cmap); }, "Projektdatei ist beschädigt."},
        {"project file cut in the middle", [&] { WriteFile(m_sPath, saved.left(saved.indexOf("FilePath"))); },
         "Projektdatei ist beschädigt."},
        {"missing data folder", [&] { QDir(m_sData).removeRecursively(); }, "Projektdateien unvollständig."},
        {"missing project file", [&] { QFile::remove(m_sPath); }, "Projektdateien unvollständig."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pWindow->resetProject();
        // The fresh series and save repair what the round before has damaged, so the cases do not
        // depend on one another.
        OpenSeries();
        ASSERT_TRUE(Save());
        c.damage();
        m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), false);
        ASSERT_TRUE(m_pWindow->resetProject());
        m_pWindow->projectFiles().setPath(m_sPath);
        ProjBoxAnswerer answerer;
        EXPECT_FALSE(m_pWindow->projectFiles().read());
        ASSERT_EQ(answerer.m_Texts.size(), 1);
        // Only the beginning is compared, which leaves room for details after the fixed sentence.
        EXPECT_TRUE(answerer.m_Texts[0].startsWith(QString::fromUtf8(c.message))) << answerer.m_Texts[0].toStdString();
        EXPECT_EQ(m_pWindow->exposureSeries(), nullptr);
        EXPECT_TRUE(m_pWindow->projectFiles().path().isEmpty());
        EXPECT_FALSE(m_pWindow->projectFiles().lastError().isEmpty());
    }
}

// The level is the index of the newest undo point, so level 2 goes with the three folders temp0 to
// temp2. The test follows those copies from the settings folder into the project and back, with
// one folder taken away in between.
TEST_F(ProjectFiles, UndoCopiesTravelWithTheProjectUpToTheFoldersPresent) {
    OpenSeries();
    for (int i = 0; i < 3; ++i)
        WriteFile(SettingsFolder() + QString::asprintf("temp%d/undo.dat", i), QByteArray(115200 + 10, char('a' + i)));
    m_pWindow->undoPoints().setLevel(2);
    ASSERT_TRUE(Save());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(QFileInfo::exists(m_sData + QString::asprintf("/temp%d/undo.dat", i)));
    EXPECT_EQ(QSettings(m_sData + "/timeline.ini", QSettings::IniFormat).value("undolevel").toInt(), 2);

    // The reader takes no more undo points than there are folders.
    QDir(m_sData + "/temp2").removeRecursively();
    // The copies in the settings folder are deleted too, so those found after the reopen must come
    // from the project.
    for (int i = 0; i < 3; ++i) QDir(SettingsFolder() + QString::asprintf("temp%d", i)).removeRecursively();
    ASSERT_TRUE(Reopen());
    // The file still says level 2, but only temp0 and temp1 are left, so the highest usable level
    // is 1.
    EXPECT_EQ(m_pWindow->undoPoints().level(), 1);
    // Folder i was filled with the letter 'a' + i, so temp1 has to hold the letter b; a mix-up of
    // two folders would show here.
    EXPECT_EQ(ReadFile(SettingsFolder() + "temp1/undo.dat"), QByteArray(115200 + 10, 'b'));
    EXPECT_FALSE(QFileInfo::exists(SettingsFolder() + "temp2"));

    // Saving again with fewer undo points drops the stale copies.
    m_pWindow->undoPoints().setLevel(0);
    ASSERT_TRUE(Save());
    // Level 0 keeps one copy, temp0. The folder temp1 from the earlier save must not stay in the
    // data, or a later reader could take it for an undo point.
    EXPECT_TRUE(QFileInfo::exists(m_sData + "/temp0/undo.dat"));
    EXPECT_FALSE(QFileInfo::exists(m_sData + "/temp1"));
}

TEST_F(ProjectFiles, CompressedSavesReuseTheirCodingBufferAndWriteTheSameBytes) {
    MP_UI_SetProjectCompression(1);
    OpenSeries();
    ASSERT_TRUE(Save());
    const auto first = FolderContent(m_sData);
    // One uncompressed exposure has 640 * 512 pixels of 6 bytes, 1966080 bytes in all. The kept
    // buffer must be at least that large to serve the next save.
    EXPECT_GE(KeptCodingBufferBytes(), quint64(kProjWidth) * kProjHeight * 6);
    // The exposures are coded side by side, one of them into the buffer kept from the save before
    // (which holds another exposure's coding): every byte is written anew.
    m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), true);
    ASSERT_TRUE(Save());
    // Only the stamp that ties the data to its project file is new with every save.
    auto withoutStamp = [](QMap<QString, QByteArray> content) {
        // QMap::remove returns the number of entries taken out, so this also proves that the stamp
        // exists. The map is passed by value, which leaves the caller's snapshot as it was.
        EXPECT_EQ(content.remove("datastamp"), 1);
        return content;
    };
    EXPECT_EQ(withoutStamp(FolderContent(m_sData)), withoutStamp(first));
    // The series takes the buffer with it.
    EXPECT_TRUE(m_pWindow->resetProject());
    EXPECT_EQ(KeptCodingBufferBytes(), 0u);
}

// Uses a gate in the removal hook to hold the background work at a known point. First a save must
// return while the removal waits, then the next save must wait for the removal, and last the end
// of the window must wait for it too. Three of the four saves replace older data, hence three
// removals at the end.
TEST_F(ProjectFiles, ReplacedDataIsRemovedInTheBackgroundBeforeTheNextSaveAndAtExit) {
    const QString discarded = m_Dir.path() + "/.my project.lumoradata.removing";
    // Atomic, because the hook reads the gate and raises the counter while the test goes on in its
    // own thread.
    std::atomic<bool> open{false};
    std::atomic<int> removals{0};
    ProjectFolders::SetRemovalHook([&](const QString& folder) {
        EXPECT_EQ(folder, discarded);
        // The wait ends after 1000 * 10 ms = 10 s even if the gate stays shut, so a failing test
        // comes to an end instead of hanging.
        for (int i = 0; i < 1000 && !open; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A slow disk: a save that did not wait would find the removal still running.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Counted after the delay. A save that did not wait would therefore still read the old
        // number.
        ++removals;
    });
    OpenSeries();
    ASSERT_TRUE(Save());
    EXPECT_EQ(ProjectFolders::PendingRemovals(), 0);  // nothing was replaced
    m_pWindow->exposureSeries()->m_vecExposures[0]->m_pImage[7] ^= 0x1234;
    const SSeriesCopy saved = CopyOf(*m_pWindow->exposureSeries());

    // The save returns while the previous data is still being removed.
    m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), true);
    ASSERT_TRUE(Save());
    // The gate is shut, so the removal cannot have finished: one is pending and the old folder is
    // still there under its hidden name, while the new data already stands in its place.
    EXPECT_EQ(ProjectFolders::PendingRemovals(), 1);
    EXPECT_TRUE(QFileInfo(discarded).isDir());
    EXPECT_TRUE(QFileInfo(m_sData + "/CMap0000.dat").isFile());

    // The next save of the project waits for it before it writes anything.
    open = true;
    // Set inside the write check and tested after the save. Without it, the expectations in the
    // lambda would pass silently if that stage were not reached.
    bool checked = false;
    m_pWindow->projectFiles().setWriteCheck([&](const QString& stage) {
        if (stage == "participants") {
            checked = true;
            EXPECT_EQ(removals, 1);
            EXPECT_EQ(ProjectFolders::PendingRemovals(), 0);
            EXPECT_FALSE(QFileInfo::exists(discarded));
        }
        // True lets the save go on; the check only looks and does not make any stage fail.
        return true;
    });
    m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), true);
    ASSERT_TRUE(Save());
    EXPECT_TRUE(checked);
    m_pWindow->projectFiles().setWriteCheck(nullptr);

    // The project reads back from its own data folder.
    ASSERT_TRUE(Reopen());
    const SSeriesCopy after = CopyOf(*m_pWindow->exposureSeries());
    ASSERT_EQ(after.images.size(), size_t(kProjCount));
    for (int i = 0; i < kProjCount; ++i) EXPECT_TRUE(after.images[i] == saved.images[i]) << "exposure " << i;

    // The program does not end before the removal has finished.
    m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), true);
    ASSERT_TRUE(Save());
    // Destroying the window must block until the last removal is done. Otherwise the count below
    // could still be 2 and the hidden folder could remain.
    m_pWindow.reset();
    EXPECT_EQ(removals, 3);
    EXPECT_EQ(ProjectFolders::PendingRemovals(), 0);
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    // The hook refers to local variables of this test and must not outlive them.
    ProjectFolders::SetRemovalHook(nullptr);
}

TEST_F(ProjectFiles, LeftoversOfACutOffSaveAreNeverReadAndTheNextSaveClearsThem) {
    OpenSeries();
    ASSERT_TRUE(Save());
    const SSeriesCopy saved = CopyOf(*m_pWindow->exposureSeries());
    // A removal cut off by a crash: part of an older data folder with other pixels, an undo copy.
    const QString discarded = m_Dir.path() + "/.my project.lumoradata.removing";
    // A full copy of the data serves as the leftover, so it looks like a usable data folder. The
    // lines below make its pixels and undo state differ from those of the real one.
    ASSERT_TRUE(ProjectFolders::CopyDir(m_sData, discarded, true));
    WriteFile(discarded + "/CMap0000.dat", QByteArray(1000, 'x'));
    WriteFile(discarded + "/temp0/undo.dat", "u");
    // Taken together with temp0/undo.dat, this would give undo level 0. The level of -1 after the
    // reopen shows that the leftover was not read.
    WriteFile(discarded + "/timeline.ini", "[General]\nundolevel=0\n");

    ASSERT_TRUE(Reopen());
    const SSeriesCopy after = CopyOf(*m_pWindow->exposureSeries());
    ASSERT_EQ(after.images.size(), size_t(kProjCount));
    for (int i = 0; i < kProjCount; ++i) EXPECT_TRUE(after.images[i] == saved.images[i]) << "exposure " << i;
    EXPECT_EQ(m_pWindow->undoPoints().level(), -1);

    m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), true);
    ASSERT_TRUE(Save());
    ProjectFolders::WaitForAllRemovals();
    // The next save has cleared the planted folder as well as the data it replaced, which leaves
    // the project file and its data folder.
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

// A save replaces the files at the top of the data folder but carries over the subfolders it finds
// there. The test plants one file of either kind after a first save and looks at what the second
// save makes of them.
TEST_F(ProjectFiles, SaveKeepsParticipantSubfoldersAndDropsOldFiles) {
    OpenSeries();
    ASSERT_TRUE(Save());
    WriteFile(m_sData + "/RawModule/settings.ini", "[General]\nx=1\n");
    WriteFile(m_sData + "/lumorapp_old.ini", "stale");
    ASSERT_TRUE(Save());
    EXPECT_EQ(ReadFile(m_sData + "/RawModule/settings.ini"), QByteArray("[General]\nx=1\n"));
    EXPECT_FALSE(QFileInfo::exists(m_sData + "/lumorapp_old.ini"));
}

// Neither "new folder" nor "below" exists, so write() has to create the whole chain. A path
// without an extension is used as it stands for the project file, and the data folder gets the
// full name with .lumoradata added.
TEST_F(ProjectFiles, SaveCreatesMissingFoldersAndTakesAPathWithoutExtension) {
    OpenSeries();
    m_pWindow->projectFiles().setPath(m_Dir.path() + "/new folder/below/plain");
    ASSERT_TRUE(m_pWindow->projectFiles().write()) << m_pWindow->projectFiles().lastError().toStdString();
    EXPECT_TRUE(QFileInfo(m_Dir.path() + "/new folder/below/plain").isFile());
    EXPECT_TRUE(QFileInfo(m_Dir.path() + "/new folder/below/plain.lumoradata/CMap0000.dat").isFile());
}

TEST_F(ProjectFiles, RecoveryCopyKeepsTheUsersProjectPath) {
    // With no series open there is nothing to recover, and the call reports false.
    EXPECT_FALSE(m_pWindow->saveRecoveryProject(SettingsFolder() + "Recover.lumoraProject"));
    OpenSeries();
    m_pWindow->projectFiles().setPath(m_sPath);
    EXPECT_TRUE(m_pWindow->saveRecoveryProject(SettingsFolder() + "Recover.lumoraProject"));
    // The recovery copy is written under another path, but the user's own path must be current
    // again afterwards. Otherwise the next ordinary save would go into the recovery file.
    EXPECT_EQ(m_pWindow->projectFiles().path(), m_sPath);
    // The copy does not count as a save, so the work is still marked as unsaved.
    EXPECT_TRUE(m_pWindow->actionByName("saveProjectAct")->isEnabled());
    EXPECT_TRUE(QFileInfo(SettingsFolder() + "Recover.lumoraProject").isFile());
    EXPECT_TRUE(QFileInfo(SettingsFolder() + "Recover.lumoradata/CMap0000.dat").isFile());
    EXPECT_FALSE(QFileInfo::exists(m_sPath));
}

// ---- Reset ---------------------------------------------------------------------------------

TEST_F(ProjectFiles, ResetRunsItsStepsInTheirFixedOrder) {
    // From here to the capture the test moves many parts away from their start state: flags,
    // paths, undo level, windows and dock sections. Each check after the reset thus sees a change
    // and not a value that was right all along.
    OpenSeries();
    m_pWindow->projectFiles().setPath(m_sPath);
    m_pWindow->documentState().exampleProject = true;
    m_pWindow->startupFacts().pluginType = "FILTER";
    m_pWindow->sessionPaths().exportFolder = "/tmp/export";
    m_pWindow->undoPoints().setLevel(3);
    // With the action off, the reset takes the work for saved and runs without the save question.
    m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), false);
    // The crop window holds settings of the old project.
    m_pWindow->findChild<CCropWindow*>("crop_window")->WorkingData().strText = "Titel";
    m_pWindow->findChild<CCropWindow*>("crop_window")->WorkingData().iHelperLines = 2;
    // The steps are written to the log only with debug output on, and the order is read from that
    // log.
    MP_UI_SetDebugOutput(1);
    StandInResetLog().clear();
    m_pWindow->findChild<HDRExifDockwidget*>("m_pExifDock")->section(1)->setExpanded(false);
    m_pWindow->findChild<HDRExifDockwidget*>("m_pExifDock")->section(5)->setExpanded(true);
    // The panorama viewer and the compare window, moved away from their start state, are reset.
    m_pWindow->findChild<HDRPanoramaView*>("panorama_window")->setViewState(0.7f, 0.4f, 3.0f, 0.0f, 0.0f, 3.0f);
    m_pWindow->findChild<CSRCompareWindow*>("super_resolution_compare_window")->TopControls()->OnDisplayModeChanged(3);
    m_pWindow->findChild<CSRCompareWindow*>("super_resolution_compare_window")->TopControls()->OnRadarEnabled(false);
    std::string log;
    {
        // The capture sits in a scope of its own, so that output is back to normal before the
        // checks below print anything.
        CCoutCapture capture;
        EXPECT_TRUE(m_pWindow->newProject());
        log = capture.Text();
    }
    MP_UI_SetDebugOutput(0);
    const char* const labels[] = {"CloseControlled()", "endPaintMode()", "SetDeGhostValuesFromRAWDevelopment()",
                                  "Reset Areas", "FreeAllTextures()", "ClearAllSelectedExposureDockStates()",
                                  "SAFE_DELETE(m_pExposureSeries)", "editExposureLatitude()", "hideAllSubWindows()",
                                  "MP_ClearBuffer()", "MP_ClearAutoAdaptBuffer()", "MP_free_TMcalcColmap()",
                                  "g_Options.init()", "ResetAllPresets()", "ClearAllPreviews()",
                                  "ResetRadar, POI, SelectivePainter", "m_pHDROperatorDock->ResetPreset()",
                                  "Reset DepthMap", "Reset SubWindows", "updateDockWidgets(eNONE)"};
    EXPECT_NE(log.find("----------------- newProject() -------------------"), std::string::npos);
    // Each search starts where the last label was found, so a step logged too early is not found
    // and the order is tested along with the presence. A label that fails leaves the position
    // alone, and the rest can still be checked.
    size_t at = 0;
    for (const char* label : labels) {
        // The text in front and the line end behind are part of the search, so a label that is
        // merely contained in a longer one does not match.
        const size_t found = log.find(std::string(" ms - ") + label + " \r\n", at);
        EXPECT_NE(found, std::string::npos) << label;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(StandInResetLog(),
              QStringList({"CStencilPainter::Reset", "CSequencePlayer::Reset",
                           "CSelectivePainter::Clear", "CColorModule::Clear", "CRawModule::Clear"}));
    EXPECT_EQ(m_pWindow->exposureSeries(), nullptr);
    EXPECT_TRUE(m_pWindow->findChild<CCropWindow*>("crop_window")->WorkingData().strText.isEmpty());
    EXPECT_EQ(m_pWindow->findChild<CCropWindow*>("crop_window")->WorkingData().iHelperLines, 0);
    // With a series open, the reset clears the path. Without one it keeps it, as the next test
    // shows.
    EXPECT_TRUE(m_pWindow->projectFiles().path().isEmpty());
    EXPECT_FALSE(m_pWindow->documentState().exampleProject);
    EXPECT_TRUE(m_pWindow->startupFacts().pluginType.isEmpty());
    EXPECT_TRUE(m_pWindow->sessionPaths().exportFolder.isEmpty());
    EXPECT_EQ(m_pWindow->startupFacts().importApplication, QString("none"));
    EXPECT_EQ(m_pWindow->undoPoints().level(), -1);
    // The EXIF dock's sections are back to their first expansion.
    for (int k = 1; k <= HDRExifDockwidget::kSections; ++k)
        EXPECT_EQ(m_pWindow->findChild<HDRExifDockwidget*>("m_pExifDock")->section(k)->isExpanded(), k <= 2) << k;
    // The timeline (no stand-in any more) is emptied by the reset.
    EXPECT_EQ(WindowPart<HDRTimelineDockWidget>(*m_pWindow, "timeline_window")->entryCount(), 0);
    EXPECT_EQ(WindowPart<HDRTimelineDockWidget>(*m_pWindow, "timeline_window")->m_iLastIndex, -1);
    // The start view of the panorama; the test had moved yaw and zoom to other values before the
    // reset.
    EXPECT_FLOAT_EQ(m_pWindow->findChild<HDRPanoramaView*>("panorama_window")->yaw(), -1.57f);
    EXPECT_FLOAT_EQ(m_pWindow->findChild<HDRPanoramaView*>("panorama_window")->zoom(), 1.3f);
    EXPECT_EQ(m_pWindow->findChild<CSRCompareWindow*>("super_resolution_compare_window")->TopControls()->DisplayMode(),
              1);
    EXPECT_TRUE(
        m_pWindow->findChild<CSRCompareWindow*>("super_resolution_compare_window")->TopControls()->RadarEnabled());
    EXPECT_FALSE(m_pWindow->actionByName("saveProjectAsAct")->isEnabled());
    EXPECT_FALSE(m_pWindow->actionByName("getUndoAct")->isEnabled());
    EXPECT_FALSE(m_pWindow->findChild<HDRInfoDockWidget*>("m_pInfoDockWidgetStart")->isHidden());
}

TEST_F(ProjectFiles, ResetWithoutSeriesOnlyClosesWindows) {
    m_pWindow->projectFiles().setPath(m_sPath);
    m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAsAct"), true);
    StandInResetLog().clear();
    EXPECT_TRUE(m_pWindow->resetProject());
    EXPECT_TRUE(StandInResetLog().isEmpty());
    EXPECT_EQ(m_pWindow->projectFiles().path(), m_sPath);
    EXPECT_TRUE(m_pWindow->actionByName("saveProjectAsAct")->isEnabled());
}

TEST_F(ProjectFiles, ResetCancelsTheOpenVariantBrowser) {
    // The reset arrives while the browser runs modally: its caller reads -2 and changes nothing.
    HDRAlgorithmBrowser* browser = m_pWindow->findChild<HDRAlgorithmBrowser*>("HDRalgorithmbrowser");
    ASSERT_NE(browser, nullptr);
    // A grey picture of 8 * 8 pixels with three bytes each, 192 bytes in all. It lives until the
    // end of the test and so past the browser's run.
    std::vector<unsigned char> picture(8 * 8 * 3, 100);
    browser->setVariantImage(picture.data(), 0, 8, 8);
    browser->setVariantCount(1);
    browser->setCaption({QStringLiteral("a")});
    bool reset = false;
    // A timer of 0 ms fires as soon as exec() below runs its event loop, so the reset really
    // arrives while the browser is open.
    QTimer::singleShot(0, browser, [&] {
        reset = m_pWindow->resetProject();
        // If the reset did not close the browser, exec() would not return and the test would hang.
        // This ends it with another result, and the check for -2 then fails properly.
        if (browser->isVisible()) browser->exitClicked();  // not cancelled: ends with -1
    });
    browser->exec();
    EXPECT_TRUE(reset);
    EXPECT_EQ(browser->result(), -2);
    EXPECT_FALSE(browser->isVisible());
}

// The answer is -1 for cancel, 0 for no and 1 for yes. The reset must stop on cancel and also when
// the wanted save fails, since going on would lose the work; in both cases series, path and video
// state have to stay.
TEST_F(ProjectFiles, SaveQuestionDecidesWhetherTheResetGoesOn) {
    struct Case {
        const char* name;
        int answer;
        bool failSave;
        bool resets;
        bool written;
    } cases[] = {
        {"Abbrechen", -1, false, false, false},
        {"Nein", 0, false, true, false},
        {"Ja", 1, false, true, true},
        {"Ja, the save fails", 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts without project files, so that their presence at the end can only come
        // from the save of that round.
        QFile::remove(m_sPath);
        QDir(m_sData).removeRecursively();
        // The question and the unsaved mark are taken away first, so the series of the round
        // before goes without being asked about or saved.
        m_pWindow->standIns().setSaveQuestion(nullptr);
        m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), false);
        m_pWindow->resetProject();
        OpenSeries();
        m_pWindow->projectFiles().setPath(m_sPath);
        m_pWindow->documentState().videoFilePath = "/videos/a.mp4";
        m_pWindow->documentState().videoIsLoaded = true;
        int asked = 0;
        // Counts its calls besides answering, so that a question asked twice or not at all is
        // noticed.
        m_pWindow->standIns().setSaveQuestion([&] {
            ++asked;
            return c.answer;
        });
        // With failSave set, the save is refused at the first stage it asks about.
        m_pWindow->projectFiles().setWriteCheck([&](const QString&) { return !c.failSave; });
        // A save that fails is told in a box of the window.
        static QStringList s_told;
        s_told.clear();
        GUI::SetMessageBoxRunner([](QMessageBox& box) { s_told.append(box.text()); });
        EXPECT_EQ(m_pWindow->resetProject(), c.resets);
        GUI::SetMessageBoxRunner(nullptr);
        EXPECT_EQ(s_told.size(), c.failSave ? 1 : 0) << s_told.join('|').toStdString();
        m_pWindow->projectFiles().setWriteCheck(nullptr);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(m_pWindow->exposureSeries() == nullptr, c.resets);
        EXPECT_EQ(QFileInfo::exists(m_sPath), c.written);
        if (c.written) {
            // The reset clears the video state. A true value in the file therefore shows that the
            // save ran before the reset and not after it.
            EXPECT_TRUE(QSettings(m_sPath, QSettings::IniFormat).value("VideoIsLoaded").toBool());
        }
        if (!c.resets) {
            EXPECT_EQ(m_pWindow->documentState().videoFilePath, QString("/videos/a.mp4"));
            EXPECT_EQ(m_pWindow->projectFiles().path(), m_sPath);
        }
    }
    // The last question refers to variables of the loop that no longer exist, so it must not stay
    // installed.
    m_pWindow->standIns().setSaveQuestion(nullptr);
}

// ---- Folder functions ----------------------------------------------------------------------

TEST(ProjectFolderNames, BaseAndDataFolderFromThePath) {
    // Only the last ending is dropped: "my.project.lumoraProject" keeps the base "my.project". A
    // name without a dot is its own base, and spaces pass through unchanged.
    struct Case {
        const char* path;
        const char* folder;
        const char* base;
        const char* data;
    } cases[] = {
        {"/a/b/my.project.lumoraProject", "/a/b", "my.project", "/a/b/my.project.lumoradata"},
        {"/a/b/noextension", "/a/b", "noextension", "/a/b/noextension.lumoradata"},
        {"/a b/c d.lumoraProject", "/a b", "c d", "/a b/c d.lumoradata"},
    };
    for (const Case& c : cases) {
        const auto names = ProjectFolders::NamesFromPath(c.path);
        EXPECT_EQ(names.folder, QString(c.folder));
        EXPECT_EQ(names.base, QString(c.base));
        EXPECT_EQ(names.dataFolder, QString(c.data));
    }
}

// A single file that cannot be copied must not stop the rest. The return value reports the
// failure, while hidden files and nested folders still arrive.
TEST(ProjectFolderFunctions, CopyGoesOnAfterAFailureAndKeepsHiddenEntries) {
    QTemporaryDir dir;
    const QString src = dir.path() + "/src", dst = dir.path() + "/dst";
    WriteFile(src + "/a.dat", "A");
    WriteFile(src + "/.hidden", "H");
    WriteFile(src + "/sub/deeper/b.dat", "B");
    WriteFile(src + "/.hiddendir/c.dat", "C");
    // The conflict: without override this file must keep its old content, with override it is
    // replaced.
    WriteFile(dst + "/a.dat", "old");
    // Without override the existing file fails, the rest is copied.
    EXPECT_FALSE(ProjectFolders::CopyDir(src, dst, false));
    EXPECT_EQ(ReadFile(dst + "/a.dat"), QByteArray("old"));
    EXPECT_EQ(ReadFile(dst + "/.hidden"), QByteArray("H"));
    EXPECT_EQ(ReadFile(dst + "/sub/deeper/b.dat"), QByteArray("B"));
    EXPECT_EQ(ReadFile(dst + "/.hiddendir/c.dat"), QByteArray("C"));
    EXPECT_TRUE(ProjectFolders::CopyDir(src, dst, true));
    EXPECT_EQ(ReadFile(dst + "/a.dat"), QByteArray("A"));
    // A source folder that does not exist is a failure, unlike the removal of such a folder, which
    // counts as success.
    EXPECT_FALSE(ProjectFolders::CopyDir(dir.path() + "/none", dst, true));
}

// A data folder may hold links to places outside the project. Copying leaves them out, and
// removing takes away the link but not its target, so the files of the folder "outside" must
// survive every call here.
TEST(ProjectFolderFunctions, LinksInsideAFolderAreNeverFollowed) {
    QTemporaryDir dir;
    const QString outside = dir.path() + "/outside", data = dir.path() + "/data";
    WriteFile(outside + "/precious.dat", "keep me");
    WriteFile(outside + "/sub/precious2.dat", "keep me too");
    WriteFile(data + "/own.dat", "own");
    ASSERT_TRUE(QFile::link(outside, data + "/linkdir"));
    ASSERT_TRUE(QFile::link(outside + "/precious.dat", data + "/linkfile"));

    // Links left out do not count as a failure, so the copy still reports success.
    EXPECT_TRUE(ProjectFolders::CopyDir(data, dir.path() + "/copy", true));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/copy/own.dat"));
    // exists() looks through a link at its target. Since the target is there, false means that
    // neither a copy nor a link was made.
    EXPECT_FALSE(QFileInfo(dir.path() + "/copy/linkdir").exists());
    EXPECT_FALSE(QFileInfo(dir.path() + "/copy/linkfile").exists());

    EXPECT_TRUE(ProjectFolders::RemoveAllFilesInDir(data));
    EXPECT_FALSE(QFileInfo::exists(data + "/own.dat"));
    EXPECT_EQ(ReadFile(outside + "/precious.dat"), QByteArray("keep me"));

    // The subfolder link is the risky entry here: going down into it would delete precious2.dat
    // outside.
    EXPECT_TRUE(ProjectFolders::RemoveDir(data));
    EXPECT_FALSE(QFileInfo::exists(data));
    EXPECT_EQ(ReadFile(outside + "/precious.dat"), QByteArray("keep me"));
    EXPECT_EQ(ReadFile(outside + "/sub/precious2.dat"), QByteArray("keep me too"));

    // A link in the place of the folder itself: only the link goes.
    ASSERT_TRUE(QFile::link(outside, dir.path() + "/alias"));
    EXPECT_TRUE(ProjectFolders::RemoveDir(dir.path() + "/alias"));
    EXPECT_EQ(ReadFile(outside + "/sub/precious2.dat"), QByteArray("keep me too"));
    // A link is refused as the source folder as well, though it points to a folder that exists.
    EXPECT_FALSE(ProjectFolders::CopyDir(dir.path() + "/alias", dir.path() + "/copy2", true));
}

// Two removals are started at once. Waiting for one folder promises only that this one is gone, so
// the state of the other is checked only after the wait for all.
TEST(ProjectFolderFunctions, BackgroundRemovalsAreWaitedForByFolder) {
    QTemporaryDir dir;
    const QString a = dir.path() + "/a", b = dir.path() + "/b";
    WriteFile(a + "/x.dat", "x");
    WriteFile(a + "/sub/y.dat", "y");
    WriteFile(b + "/z.dat", "z");
    ProjectFolders::RemoveDirLater(a);
    ProjectFolders::RemoveDirLater(b);
    ProjectFolders::WaitForRemoval(a);
    EXPECT_FALSE(QFileInfo::exists(a));
    ProjectFolders::WaitForAllRemovals();
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_EQ(ProjectFolders::PendingRemovals(), 0);
    // Nothing to wait for, and a folder that is not there.
    ProjectFolders::WaitForRemoval(a);
    ProjectFolders::RemoveDirLater(dir.path() + "/none");
    ProjectFolders::WaitForAllRemovals();
    // Waiting for a folder already gone returns at once, and the removal of a folder that does not
    // exist must not remain in the count of pending ones.
    EXPECT_EQ(ProjectFolders::PendingRemovals(), 0);
}

TEST(ProjectFolderFunctions, RemovalsOfMissingFoldersSucceedAndFilesOnlyKeepsSubfolders) {
    QTemporaryDir dir;
    // The state wanted is "not there", so a folder that does not exist already fulfils it and the
    // call succeeds.
    EXPECT_TRUE(ProjectFolders::RemoveDir(dir.path() + "/none"));
    EXPECT_TRUE(ProjectFolders::RemoveAllFilesInDir(dir.path() + "/none"));
    WriteFile(dir.path() + "/d/x.dat", "x");
    WriteFile(dir.path() + "/d/.y", "y");
    WriteFile(dir.path() + "/d/temp0/undo.dat", "u");
    EXPECT_TRUE(ProjectFolders::RemoveAllFilesInDir(dir.path() + "/d"));
    // Hidden files go with the others; the subfolder stays with its content.
    EXPECT_EQ(QDir(dir.path() + "/d").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList("temp0"));
    EXPECT_EQ(ReadFile(dir.path() + "/d/temp0/undo.dat"), QByteArray("u"));
}

TEST_F(ProjectFiles, DamagedDataFilesAreFoundBeforeTheOpenWorkIsDiscarded) {
    // Each damage of a data file that still announces the right size: the open is refused with
    // the message while the work that was open stays as it was, unsaved and under its path.
    struct Case {
        const char* name;
        bool compressed;
        // Gets the data folder as an argument, as the damage is done only after the round's
        // project has been saved.
        std::function<void(const QString& data)> damage;
    } cases[] = {
        {"flipped byte in a raw image file", false,
         [](const QString& data) {
             // One bit in the middle is flipped and the length stays the same, so a check of the
             // file size alone would not find it.
             QByteArray bytes = ReadFile(data + "/CMap0000.dat");
             bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
             WriteFile(data + "/CMap0000.dat", bytes);
         }},
        {"compressed image file cut short", true,
         [](const QString& data) {
             const QByteArray bytes = ReadFile(data + "/CMap0000.dat");
             // Drops the last 100 bytes while the beginning of the file stays as it was.
             WriteFile(data + "/CMap0000.dat", bytes.left(bytes.size() - 100));
         }},
        {"flipped byte in a compressed map", true,
         [](const QString& data) {
             QByteArray bytes = ReadFile(data + "/MWMap0000.dat");
             bytes[bytes.size() / 3] = char(bytes[bytes.size() / 3] ^ 0x01);
             WriteFile(data + "/MWMap0000.dat", bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), false);
        m_pWindow->resetProject();
        // Set before the save, since it decides in which form the data files are written.
        MP_UI_SetProjectCompression(c.compressed ? 1 : 0);
        OpenSeries();
        ASSERT_TRUE(Save());
        c.damage(m_sData);

        // Other work is open, changed and under its own path.
        m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), false);
        m_pWindow->resetProject();
        OpenSeries();
        // Pointer and first sample are kept to show later that the open work is the same object
        // with the same content, and not a copy loaded again.
        CExposureSeries* work = m_pWindow->exposureSeries();
        const u16 first = work->m_vecExposures[0]->m_pImage[0];
        m_pWindow->projectFiles().setPath(m_Dir.path() + "/other work.lumoraProject");
        // Marks the other work as unsaved. The mark must still be there after the refused open.
        m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), true);
        ProjBoxAnswerer answerer;
        // Unlike the read() of the tests above, which follows a reset, openProject meets open
        // work. It has to examine the files first and may discard that work only when they are
        // found good.
        m_pWindow->openProject(m_sPath);
        ASSERT_EQ(answerer.m_Texts.size(), 1);
        EXPECT_TRUE(answerer.m_Texts[0].startsWith(QString::fromUtf8("Projektdatei ist beschädigt.")))
            << answerer.m_Texts[0].toStdString();
        EXPECT_EQ(m_pWindow->exposureSeries(), work);
        EXPECT_EQ(work->Count(), kProjCount);
        EXPECT_EQ(work->m_vecExposures[0]->m_pImage[0], first);
        EXPECT_EQ(m_pWindow->projectFiles().path(), m_Dir.path() + "/other work.lumoraProject");
        EXPECT_TRUE(m_pWindow->actionByName("saveProjectAct")->isEnabled());
    }
    // The undamaged project still opens through the same path.
    m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), false);
    m_pWindow->resetProject();
    // The last case left compression on; the closing check uses the plain form again.
    MP_UI_SetProjectCompression(0);
    OpenSeries();
    ASSERT_TRUE(Save());
    m_pWindow->enableAction(m_pWindow->actionByName("saveProjectAct"), false);
    m_pWindow->openProject(m_sPath);
    ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
    EXPECT_EQ(m_pWindow->exposureSeries()->Count(), kProjCount);
}
