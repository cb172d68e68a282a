// Saving the result image on the real main window and handing it to other programs: the format
// memory, a failed save that keeps the old file, sends to an editor started with exactly the
// written file as its argument, a missing editor, and the hand-back to the filter host.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_settings.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_inputs.h"
#include "docks/hdr_postprocessing_dock.h"
#include "app/cropdata.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/result_saver.h"
#include "mainwindow/safeimagesave.h"
#include "mainwindow/texture_library.h"
#include "postprocessing/panels/pp_optimizer_panel.h"
#include "postprocessing/panels/pp_optimizer_trends.h"
#include "mainwindow/options/hdr_options_window.h"
#include "mainwindow_test_env.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

// Installed as the progress display query for each test here. The query outlives a test, so
// whoever installs this function has to set it back to null at the end.
int SaveDisplayNever() { return 0; }

// A file that is missing, unreadable or empty gives an empty array in each case, so a comparison
// with expected content also fails when nothing was written.
QByteArray SaveFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The defaults mean "could not be read": a check against a real type or size fails on them without
// a separate test for a missing file.
struct SSavedImage {
    FREE_IMAGE_TYPE type = FIT_UNKNOWN;
    int width = 0;
    int height = 0;
};

// The format is detected from the file itself and not taken from the ending that the save was
// asked for. The image type then gives the depth: FIT_BITMAP for the 8-bit files here, FIT_RGB16
// for 16-bit and FIT_RGBF for float.
SSavedImage SaveReadBack(const QString& path) {
    SSavedImage result;
    const QByteArray name = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(name.constData(), 0);
    FIBITMAP* bitmap = format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, name.constData(), 0);
    if (!bitmap) return result;
    result.type = FreeImage_GetImageType(bitmap);
    result.width = int(FreeImage_GetWidth(bitmap));
    result.height = int(FreeImage_GetHeight(bitmap));
    // The type and size are copied out first, because the bitmap cannot be asked after it is
    // unloaded.
    FreeImage_Unload(bitmap);
    return result;
}

// Gives each test a window with a loaded photograph, an emptied settings folder and a temporary
// folder of its own. Message boxes are collected in m_Messages, so a test can require either
// silence or one particular text.
class SaveResult : public ::testing::Test {
protected:
    // The settings are cleared and TMPDIR is set before the window is created, so that it starts
    // without a remembered format. A failed ASSERT here skips the test body, but TearDown still
    // runs.
    void SetUp() override {
        ClearSettingsFolder();
        ASSERT_TRUE(m_Dir.isValid());
        // Has to be read before the variable is replaced below; TearDown puts it back for the
        // tests that follow in the same process.
        m_sOldTemp = qEnvironmentVariable("TMPDIR");
        QDir().mkpath(m_Dir.filePath("tmp"));
        // On Unix, Qt takes its temporary path from TMPDIR, so files placed there land inside
        // m_Dir and are removed with it. m_Dir itself was constructed earlier and lies in the
        // former temporary path.
        qputenv("TMPDIR", QFile::encodeName(m_Dir.filePath("tmp")));
        SetProgressDisplayQuery(&SaveDisplayNever);
        // Static, so that the runner below can reach it without a capture. It is pointed at the
        // current fixture's list on each SetUp and is stale once that fixture is gone, which is
        // why TearDown takes the runner out.
        static QStringList* s_messages = nullptr;
        s_messages = &m_Messages;
        // The runner notes the text and presses no button.
        GUI::SetMessageBoxRunner([](QMessageBox& box) { s_messages->append(box.text()); });
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        // Counts the closes asked for after a hand-back, so the test can go on using the window
        // and check the number.
        m_pWindow->standIns().setCloseAfterHandBack([this] { ++m_iClosed; });
        // A photograph of 640 x 520 opened as a user would.
        m_sPhoto = m_Dir.filePath("photos/Sunset at the lake.jpg");
        QDir().mkpath(m_Dir.filePath("photos"));
        FIBITMAP* bitmap = FreeImage_Allocate(640, 520, 24);
        for (int y = 0; y < 520; ++y) {
            BYTE* row = FreeImage_GetScanLine(bitmap, y);
            for (int x = 0; x < 640; ++x) {
                // The casts keep the low eight bits, so both gradients start again at 256: column
                // 300 gives 300 - 256 = 44, and row 519 gives 519 - 512 = 7.
                row[x * 3] = BYTE(x);
                row[x * 3 + 1] = BYTE(y);
                row[x * 3 + 2] = 90;
            }
        }
        ASSERT_TRUE(FreeImage_Save(FIF_JPEG, bitmap, QFile::encodeName(m_sPhoto).constData(), 0));
        FreeImage_Unload(bitmap);
        m_pWindow->loadImage(m_sPhoto);
        ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
        // The expected size is the series' working size and not the 640 x 520 of the file, as a
        // load may change it. Tests compare saved files with these two values.
        m_iWidth = m_pWindow->exposureSeries()->WorkingWidth();
        m_iHeight = m_pWindow->exposureSeries()->WorkingHeight();
        ASSERT_GT(m_iWidth, 0);
    }
    // The window goes first, while the message runner and the display query are still in place for
    // whatever its destruction sets off.
    void TearDown() override {
        m_pWindow.reset();
        GUI::SetMessageBoxRunner(nullptr);
        SetProgressDisplayQuery(nullptr);
        // A variable that was unset and one that was empty both read as an empty string, so both
        // end up unset.
        if (m_sOldTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", QFile::encodeName(m_sOldTemp));
    }
    // Reads the settings file through a new object on each call, so a save made in between is
    // seen. The result is text, and it is empty when no format has been remembered.
    QString LastFormat() const {
        return QSettings(SettingsFolder() + "lastsaveformat.ini", QSettings::IniFormat)
            .value("lastSavedFormat")
            .toString();
    }
    // An editor that writes each argument it was started with on a line of its own.
    QString RecordingEditor(const QString& record) {
        // The space in the program name is useful: a start that splits its command line at spaces
        // would not find this script.
        const QString script = m_Dir.filePath("bin/record editor.sh");
        QDir().mkpath(m_Dir.filePath("bin"));
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The arguments go to a side file that is then moved to the record's name. Both lie in the
        // same temporary folder, so the record appears complete and WaitForFile, which only waits
        // for it to exist, does not read half of it.
        file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\nmv \"$0.part\" \"" +
                   QFile::encodeName(record) + "\"\n");
        // The text is buffered until the file is closed, so the script must be closed before
        // anyone starts it.
        file.close();
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }
    // Looks every 20 ms for at most 10 seconds, because the editor runs as a process of its own.
    // After the timeout the result is empty and the caller's comparison fails instead of hanging.
    // A test that sends twice must remove the record first, or the wait ends at once with the old
    // text.
    static QByteArray WaitForFile(const QString& path) {
        QElapsedTimer timer;
        timer.start();
        while (!QFileInfo::exists(path) && timer.elapsed() < 10000) QThread::msleep(20);
        return SaveFileBytes(path);
    }

    // Destroyed with the fixture, after TearDown has already released the window that uses files
    // in it.
    QTemporaryDir m_Dir;
    QString m_sOldTemp;
    QStringList m_Messages;
    std::unique_ptr<HDRMainWindow> m_pWindow;
    QString m_sPhoto;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iClosed = 0;
};

}  // namespace

// The ending alone picks the format here: ".tiff" is written with 16 bits per channel and ".tif"
// with 8, and "out.TIFF" shows that letter case does not count. Keep "out.pfm" as the last row,
// since the checks after the loop expect its index 6 to be remembered.
TEST_F(SaveResult, FormatsAreWrittenAndRemembered) {
    const struct {
        const char* name;
        FREE_IMAGE_TYPE type;
        const char* format;  // lastSavedFormat afterwards
    } cases[] = {
        {"out.TIFF", FIT_RGB16, "2"}, {"out.jpg", FIT_BITMAP, "1"}, {"out.png", FIT_RGB16, "7"},
        {"out.ppm", FIT_RGB16, "9"},  {"out.tif", FIT_BITMAP, "0"}, {"out.pfm", FIT_RGBF, "6"},
    };
    for (const auto& c : cases) {
        const QString path = m_Dir.filePath(QString("results/") + c.name);
        QDir().mkpath(m_Dir.filePath("results"));
        EXPECT_TRUE(m_pWindow->saveResultImage(path)) << c.name;
        const SSavedImage saved = SaveReadBack(path);
        EXPECT_EQ(saved.type, c.type) << c.name;
        EXPECT_EQ(saved.width, m_iWidth) << c.name;
        EXPECT_EQ(saved.height, m_iHeight) << c.name;
        EXPECT_EQ(LastFormat(), c.format) << c.name;
    }
    // An ending outside the table writes nothing and leaves the memory; a send leaves it too.
    EXPECT_FALSE(m_pWindow->saveResultImage(m_Dir.filePath("results/out.bmp")));
    // Still the 6 of "out.pfm". The send below would store 2 for its ".tiff" if it counted as an
    // ordinary save.
    EXPECT_EQ(LastFormat(), "6");
    ASSERT_EQ(m_Messages.size(), 1);
    EXPECT_TRUE(m_Messages[0].contains("out.bmp")) << m_Messages[0].toStdString();
    EXPECT_TRUE(m_pWindow->saveResultImage(m_Dir.filePath("results/sent.tiff"), true));
    EXPECT_EQ(LastFormat(), "6");
    // The lookup is static and needs no file, so it also covers endings that the loop does not
    // write.
    EXPECT_EQ(CResultSaver::saveFormatIndex("a.tif32"), 5);
    EXPECT_EQ(CResultSaver::saveFormatIndex("a.TIF"), 0);
    EXPECT_EQ(CResultSaver::saveFormatIndex("a.jp2"), 8);
}

TEST_F(SaveResult, TheDialogPathIsRememberedAndACancelWritesNothing) {
    const QString chosen = m_Dir.filePath("chosen folder/result.tiff");
    QDir().mkpath(m_Dir.filePath("chosen folder"));
    m_pWindow->standIns().setResultSaveDialog([&] { return chosen; });
    EXPECT_TRUE(m_pWindow->saveResultImage());
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_EQ(m_pWindow->getLastSaveValue("lastDialogPath"), m_Dir.filePath("chosen folder"));
    EXPECT_EQ(LastFormat(), "2");

    // An empty name is how the dialog reports a cancel. The 2 checked below is left from the first
    // save.
    m_pWindow->standIns().setResultSaveDialog([] { return QString(); });
    EXPECT_FALSE(m_pWindow->saveResultImage());
    EXPECT_EQ(LastFormat(), "2");
}

// A name without an ending, as typed or as the dialog suggests it, takes the type chosen in the
// dialog (here the preselected, remembered one; JPEG without a memory).
TEST_F(SaveResult, ANameWithoutEndingTakesTheDialogsType) {
    // The settings folder is empty at this point, so the save falls back to index 1 and appends
    // ".jpg".
    QDir().mkpath(m_Dir.filePath("typed"));
    m_pWindow->standIns().setResultSaveDialog([&] { return m_Dir.filePath("typed/result"); });
    ASSERT_TRUE(m_pWindow->saveResultImage());
    EXPECT_EQ(SaveReadBack(m_Dir.filePath("typed/result.jpg")).type, FIT_BITMAP);
    EXPECT_EQ(LastFormat(), "1");

    // The temporary object writes its value when it is destroyed at the end of this statement, so
    // the next save finds index 2 and appends ".tiff".
    QSettings(SettingsFolder() + "lastsaveformat.ini", QSettings::IniFormat).setValue("lastSavedFormat", 2);
    m_pWindow->standIns().setResultSaveDialog([&] { return m_Dir.filePath("typed/second"); });
    ASSERT_TRUE(m_pWindow->saveResultImage());
    EXPECT_EQ(SaveReadBack(m_Dir.filePath("typed/second.tiff")).type, FIT_RGB16);
    // Hidden files are listed too, so a leftover partial file or one written under the bare typed
    // name would show up here.
    EXPECT_EQ(QDir(m_Dir.filePath("typed")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"result.jpg", "second.tiff"}));
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join('|').toStdString();
}

// File > Save Result Image is there for every loaded picture, not only the green button.
TEST_F(SaveResult, TheSaveActionIsEnabledWithAPicture) {
    QAction* save = m_pWindow->actionByName("saveResultImageAct");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isEnabled());
    const QString chosen = m_Dir.filePath("by the menu.tiff");
    m_pWindow->standIns().setResultSaveDialog([&] { return chosen; });
    // The trigger runs the save before it returns, so the file can be read straight away. Had
    // nothing been written, the width would read as 0.
    save->trigger();
    EXPECT_EQ(SaveReadBack(chosen).width, m_iWidth);
}

// A save that fails says what and why in a box of the main window (the progress window closes
// with the save); the earlier file stays as it was and nothing is left beside it.
TEST_F(SaveResult, AFailedSaveTellsWhatAndWhy) {
    const QString folder = m_Dir.filePath("kept");
    QDir().mkpath(folder);
    const QString old = folder + "/result.tiff";
    {
        // The inner block closes the file, and so flushes it, before the first save looks at it.
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the previous result");
    }
    // The flag says whether the error strikes when the file is created or later. Missing rights
    // and a read-only file system show at creation, a full disk only while data is written; the
    // first two share one reason text.
    const struct {
        int error;
        bool atCreate;
        const char* reason;
    } cases[] = {
        {EACCES, true, "schreibgeschützt"},
        {EROFS, true, "schreibgeschützt"},
        {ENOSPC, false, "nicht genug Platz"},
    };
    for (const auto& c : cases) {
        // Each error is tried with a plain save to the old file and with a send, which has to fail
        // before it starts its editor.
        for (bool sendTo : {false, true}) {
            m_Messages.clear();
            SetBitmapSaveFault(c.error, c.atCreate);
            const bool written = sendTo ? m_pWindow->resultSaver().saveResultImageAndSendTo(
                                              RecordingEditor(m_Dir.filePath("record.txt")), false, ".tiff")
                                        : m_pWindow->saveResultImage(old);
            // The injected fault stays in force until it is reset, and the plain save at the end
            // of the test needs it gone.
            SetBitmapSaveFault(0, false);
            EXPECT_FALSE(written) << c.reason;
            ASSERT_EQ(m_Messages.size(), 1) << c.reason << " " << sendTo;
            EXPECT_TRUE(m_Messages[0].contains(c.reason)) << m_Messages[0].toStdString();
            // A send chooses its own file name, so only the ending is looked for in its message.
            EXPECT_TRUE(m_Messages[0].contains(sendTo ? ".tiff" : "result.tiff")) << m_Messages[0].toStdString();
            EXPECT_EQ(SaveFileBytes(old), QByteArray("the previous result"));
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"result.tiff"});
        }
    }
    EXPECT_FALSE(QFileInfo::exists(m_Dir.filePath("record.txt"))) << "no editor for a file not written";
    m_Messages.clear();
    // The same path works once the fault is gone, so the failures above came from the injected
    // errors and not from the folder.
    EXPECT_TRUE(m_pWindow->saveResultImage(old));
    EXPECT_TRUE(m_Messages.isEmpty());
}

TEST_F(SaveResult, AFailedSaveKeepsTheOldFile) {
    // The folder is a file: nothing can be created in it.
    const QString plain = m_Dir.filePath("plain");
    // Opening for writing creates an empty file, and the temporary object closes it at the end of
    // the statement.
    QFile(plain).open(QIODevice::WriteOnly);
    EXPECT_FALSE(m_pWindow->saveResultImage(plain + "/result.tiff"));
    EXPECT_TRUE(QFileInfo(plain).isFile());

    // The target is a folder.
    QDir().mkpath(m_Dir.filePath("busy.jpg/inside"));
    // The folder is not empty, so it can be neither replaced by a file nor removed as an empty
    // one; its content must survive the attempt.
    EXPECT_FALSE(m_pWindow->saveResultImage(m_Dir.filePath("busy.jpg")));
    EXPECT_TRUE(QFileInfo(m_Dir.filePath("busy.jpg/inside")).isDir());
}

TEST_F(SaveResult, ASaveIntoAReadOnlyFolderKeepsTheOldFile) {
    // Permission bits do not stop root, so the save would succeed and the test would fail for no
    // fault of the saver.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into every folder";
    const QString locked = m_Dir.filePath("locked");
    QDir().mkpath(locked);
    const QString old = locked + "/result.tiff";
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the previous result");
    }
    // Mode 0555 allows listing and entering but no new entries. The old file itself stays
    // writable, so this fails only for a save that first creates a new file beside the old one.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    // Only EXPECT checks from here on: an ASSERT would return before the folder is writable again,
    // and the temporary folder could then not be removed.
    EXPECT_FALSE(m_pWindow->saveResultImage(old));
    EXPECT_EQ(SaveFileBytes(old), QByteArray("the previous result"));
    EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{"result.tiff"});
    ::chmod(QFile::encodeName(locked).constData(), 0755);
}

TEST_F(SaveResult, AnEditorReceivesExactlyTheWrittenFile) {
    const QString record = m_Dir.filePath("record.txt");
    const QString editor = RecordingEditor(record);
    // The folder comes with its closing slash, as file names are appended to it directly below.
    const QString folder = CResultSaver::exportFolder();
    ASSERT_FALSE(folder.isEmpty());
    // Exported pictures lie in the temporary path, so the group and others must not be able to
    // read the folder, nor others write to it.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);

    ASSERT_TRUE(m_pWindow->resultSaver().saveResultImageAndSendTo(editor, false, ".tiff"));
    const QString expected = folder + "Sunset at the lake.tiff";
    // The record holds one line for each argument, so this equality proves a single argument.
    // Split at its spaces, the name would have given several lines.
    EXPECT_EQ(WaitForFile(record), (expected + "\n").toUtf8());
    EXPECT_EQ(SaveReadBack(expected).type, FIT_RGB16);

    // A second send into the export folder first removes the earlier files, then writes the
    // plain name again.
    QFile::remove(record);
    // Planted to show that the next send empties the folder. The earlier "Sunset at the lake.tiff"
    // goes too, which is why the plain name is free again.
    QFile(folder + "older.jpg").open(QIODevice::WriteOnly);
    ASSERT_TRUE(m_pWindow->resultSaver().saveResultImageAndSendTo(editor, false, ".tiff"));
    EXPECT_EQ(WaitForFile(record), (expected + "\n").toUtf8());
    EXPECT_FALSE(QFileInfo::exists(folder + "older.jpg"));

    // Beside the master image an existing file is never overwritten: the name gets a stamp.
    // (No suffix here: the options' prefix and suffix have their own test.)
    WindowPart<HDROptionsWindow>(*m_pWindow, "options_window")->m_pExportSuffixLineEdit->clear();
    // Kept for the end of the test: the photograph is a ".jpg", so a send beside it in that format
    // aims at the photograph's own name.
    const QByteArray photoBefore = SaveFileBytes(m_sPhoto);
    QFile::remove(record);
    // The second argument asks for the file beside the master image. No ".tiff" lies there yet, so
    // this first send still gets the plain name.
    ASSERT_TRUE(m_pWindow->resultSaver().saveResultImageAndSendTo(editor, true, ".tiff"));
    EXPECT_EQ(WaitForFile(record), (m_Dir.filePath("photos/Sunset at the lake.tiff") + "\n").toUtf8());
    // Both names are now taken, ".tiff" by the send just above and ".jpg" by the photograph
    // itself, so each send has to add a stamp.
    for (const char* format : {".tiff", ".jpg"}) {
        QFile::remove(record);
        ASSERT_TRUE(m_pWindow->resultSaver().saveResultImageAndSendTo(editor, true, format));
        // Drops the newline that the script adds after the argument.
        const QString stamped = QString::fromUtf8(WaitForFile(record)).chopped(1);
        // The stamp is eight digits, an underscore and six digits. The backslash at the end of the
        // literal escapes the dot that begins the format, giving "\.tiff$" for the first one.
        const QRegularExpression pattern(QString("/photos/Sunset at the lake_\\d{8}_\\d{6}\\") + format + "$");
        EXPECT_TRUE(pattern.match(stamped).hasMatch()) << stamped.toStdString();
        EXPECT_TRUE(QFileInfo::exists(stamped)) << stamped.toStdString();
    }
    EXPECT_EQ(SaveFileBytes(m_sPhoto), photoBefore);
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join('|').toStdString();
}

TEST_F(SaveResult, AMissingEditorGivesAMessageAndWritesNothing) {
    const QString folder = CResultSaver::exportFolder();
    // Three ways to have no program: an empty setting, a path that does not exist, and a path that
    // exists but is a folder.
    for (const QString& program : {QString(), m_Dir.filePath("bin/none"), m_Dir.filePath("photos")}) {
        m_Messages.clear();
        EXPECT_FALSE(m_pWindow->resultSaver().saveResultImageAndSendTo(program, false, ".tiff"));
        ASSERT_EQ(m_Messages.size(), 1) << program.toStdString();
        EXPECT_TRUE(m_Messages[0].contains("Das Programm wurde nicht gefunden")) << m_Messages[0].toStdString();
    }
    // The program is checked before the picture is written, so the export folder stays empty.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    // Not executable.
    const QString text = m_Dir.filePath("bin/readme");
    QDir().mkpath(m_Dir.filePath("bin"));
    QFile(text).open(QIODevice::WriteOnly);
    QFile::setPermissions(text, QFile::ReadOwner | QFile::WriteOwner);
    m_Messages.clear();
    // The file exists but lacks the execute right, so a check for existence alone would not be
    // enough. This calls the start directly, without a save.
    EXPECT_FALSE(m_pWindow->resultSaver().startExternalProgram(text, {"x"}));
    EXPECT_EQ(m_Messages.size(), 1);
}

TEST_F(SaveResult, TheFilterHostGetsItsFileBackAndOnlyThenTheProgramEnds) {
    const QString exchange = m_Dir.filePath("exchange");
    QDir().mkpath(exchange);
    const QString target = exchange + "/Holiday_Processed.ppm";
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the plug-in's old file");
    }
    m_pWindow->startupFacts().pluginType = "FILTER";
    m_pWindow->startupFacts().importApplication = "Photoshop";
    m_pWindow->sessionPaths().exportFolder = exchange;
    m_pWindow->sessionPaths().exportImage = "Holiday_Processed.ppm";
    // Set to 1 so that the 0 checked after the export can only come from the hand-back.
    MP_UI_SetSaveQuery(1);
    m_pWindow->exportToHostApplication();
    EXPECT_EQ(m_iClosed, 1);
    EXPECT_EQ(MP_UI_GetSaveQuery(), 0);
    MP_UI_SetSaveQuery(1);
    const QByteArray written = SaveFileBytes(target);
    // "P6" opens a binary PPM file. The old text did not begin with it, so this also shows that
    // the old file was replaced.
    EXPECT_TRUE(written.startsWith("P6")) << written.left(20).toStdString();
    const SSavedImage saved = SaveReadBack(target);
    EXPECT_EQ(saved.type, FIT_RGB16);
    EXPECT_EQ(saved.width, m_iWidth);
    EXPECT_EQ(saved.height, m_iHeight);
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join('|').toStdString();

    // A file that cannot be written: an error, and the program stays.
    m_pWindow->sessionPaths().exportFolder = m_Dir.filePath("gone");
    // The folder "gone" was never created. The close count stays at 1 from the first hand-back, so
    // the picture is not lost with a closing program.
    m_pWindow->exportToHostApplication();
    EXPECT_EQ(m_iClosed, 1);
    EXPECT_EQ(m_Messages.size(), 1);

    // Another host or none: nothing happens.
    m_Messages.clear();
    // The plug-in type still matches, only the application does not. The export folder is still
    // the missing one, so an attempted write would raise a message, and the empty list shows that
    // none was tried.
    m_pWindow->startupFacts().importApplication = "FILTER";
    m_pWindow->exportToHostApplication();
    EXPECT_EQ(m_iClosed, 1);
    EXPECT_TRUE(m_Messages.isEmpty());
}

// The optimiser learns from saved results only: a written file adds one trend sample of every
// entry that is on to "optimizer.ini"; a save that fails adds none.
TEST_F(SaveResult, OnlyAWrittenResultAddsOptimizerTrendSamples) {
    HDRPostProcessingDockWidget* dock =
        WindowPart<HDRPostProcessingDockWidget>(*m_pWindow, "m_pPostProcessingDockWidget");
    ASSERT_NE(dock, nullptr);
    // The cast gives null for a missing panel or one of another type, and the assertion below
    // stops the test before it is used.
    auto* optimizer = qobject_cast<PPOptimizerPanel*>(dock->panel(QStringLiteral("InitializeOptimizerArea")));
    ASSERT_NE(optimizer, nullptr);
    // A click toggles the entry, so the assertion below makes sure that it ended up on.
    optimizer->entryButton(ePP_OPT_GAMMA)->click();
    ASSERT_TRUE(optimizer->settings().on[ePP_OPT_GAMMA]);
    const QString file = SettingsFolder() + "optimizer.ini";
    // Opens the file again on each call and gives 0 when the entry is missing, so the count before
    // the first written result needs no special case.
    auto samples = [&] {
        return QSettings(file, QSettings::IniFormat).value(PPOptimizerTrendFile::entryName(ePP_OPT_GAMMA) + "/amount", 0)
            .toInt();
    };
    // A plain file used as the folder makes the first save fail without an injected error.
    const QString plain = m_Dir.filePath("plain");
    QFile(plain).open(QIODevice::WriteOnly);
    EXPECT_FALSE(m_pWindow->saveResultImage(plain + "/result.tiff"));
    EXPECT_EQ(samples(), 0);
    EXPECT_TRUE(m_pWindow->saveResultImage(m_Dir.filePath("learnt.tiff")));
    EXPECT_EQ(samples(), 1);
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(PPOptimizerTrendFile::entryName(ePP_OPT_DENOISE) + "/amount", 0)
                  .toInt(),
              0)
        << "an entry that is off adds nothing";
}

// The saver with a stub window: the remembered format preselects the dialog, the chosen folder and
// format are remembered, the host's picture goes to the host's writer without a crop record, the
// previews rest meanwhile; a cancelled crop writes nothing; a hand-back without its folder fails
// with a message.
TEST(ResultSaverHost, ThePictureGoesThroughTheHostsWriter) {
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    const QString folder = settings.path() + "/";
    QSettings(folder + "lastsaveformat.ini", QSettings::IniFormat).setValue("lastSavedFormat", 2);
    QStringList messages;
    static QStringList* s_messages = nullptr;
    s_messages = &messages;
    GUI::SetMessageBoxRunner([](QMessageBox& box) { s_messages->append(box.text()); });
    SetProgressDisplayQuery(&SaveDisplayNever);
    // The application state is shared by the whole process, so the value is put back at the end.
    // With the preview mode off, the save takes the picture as it is and has no question to ask.
    const bool preview = AppStateSingleton()->m_bPreviewMode;
    AppStateSingleton()->m_bPreviewMode = false;

    // 4 x 3 pixels with three channels make 36 samples. The writer stub compares the pointer, so
    // the saver must pass on this very buffer.
    std::vector<quint16> pixels(size_t(4) * 3 * 3, 1000);
    // Each callback adds a line here, so one comparison checks the values and also the order of
    // the steps.
    QStringList calls;
    bool cancelCrop = false;
    CResultSaver::SHost host;
    host.settingsFolder = folder;
    // The saver gets back the function that restarts the previews and has to call it on each way
    // out, a cancel included.
    host.pausePreviews = [&calls]() -> std::function<void()> {
        calls << "pause";
        return [&calls] { calls << "restart"; };
    };
    host.askCrop = [&](SCropData*) { return !cancelCrop; };
    host.lastDialogFolder = [] { return QString("/last"); };
    host.resultFileName = [] { return QString("Name"); };
    // The selected filter arrives preset from the remembered format and is left unchanged. The
    // returned ".jpg" disagrees with it on purpose: the ending of the name wins.
    host.askSaveFile = [&](const QString& initial, QString* selected) {
        calls << "dialog " + initial + " " + *selected;
        return settings.filePath("out.jpg");
    };
    host.setLastSaveValue = [&](const QString& value, const QString& key, bool folderOnly) {
        calls << key + "=" + QFileInfo(value).fileName() + (folderOnly ? " folder" : "");
    };
    host.hasSeriesImage = [] { return true; };
    host.picture = [&] { return CResultSaver::SPicture{pixels.data(), false, 4, 3}; };
    host.writeImage = [&](const QString& file, const quint16* p, bool fromSeries, int w, int h, const QString&,
                          const SCropData* crop) {
        EXPECT_EQ(p, pixels.data());
        EXPECT_FALSE(fromSeries);
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 3);
        EXPECT_EQ(crop, nullptr);
        calls << "write " + QFileInfo(file).fileName();
        return true;
    };
    host.afterSave = [&] {
        calls << "after";
        return true;
    };
    CResultSaver saver(host);
    EXPECT_TRUE(saver.saveResultImage());
    // Index 2 gives the suggested ".tiff" and its filter, while the chosen "out.jpg" stores index
    // 1. Folder and format are remembered before the write, and the previews restart only after
    // the step that follows the save.
    EXPECT_EQ(calls, (QStringList{"pause", "dialog /last/Name.tiff TIFF 16-Bit (*.tiff)", "lastDialogPath=out.jpg folder",
                                  "lastSavedFormat=1", "write out.jpg", "after", "restart"}));

    calls.clear();
    cancelCrop = true;
    // The crop question comes before the dialog, so a cancel there leaves no dialog entry, yet the
    // previews restart.
    EXPECT_FALSE(saver.saveResultImage());
    EXPECT_EQ(calls, (QStringList{"pause", "restart"}));

    // The host now reports a filter plug-in but no export folder, so the hand-back has nowhere to
    // write. A new saver is built from the changed host.
    host.filterPlugin = [] { return true; };
    CResultSaver handBack(host);
    EXPECT_FALSE(handBack.saveResultImageAndSendTo(QString(), false, ".tiff"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Filter-Plugin"));

    AppStateSingleton()->m_bPreviewMode = preview;
    SetProgressDisplayQuery(nullptr);
    GUI::SetMessageBoxRunner(nullptr);
}

// A name typed without a known ending takes the type chosen in the dialog, else the remembered
// one; when neither names a type the user is told and nothing is written.
TEST(ResultSaverHost, ANameWithoutEndingTakesTheChosenType) {
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    const QString folder = settings.path() + "/";
    // Static for the runner's sake, which has no capture. It keeps its content between rows and is
    // therefore cleared for each one.
    static QStringList s_told;
    GUI::SetMessageBoxRunner([](QMessageBox& box) { s_told.append(box.text()); });
    SetProgressDisplayQuery(&SaveDisplayNever);
    const bool preview = AppStateSingleton()->m_bPreviewMode;
    AppStateSingleton()->m_bPreviewMode = false;
    std::vector<quint16> pixels(size_t(4) * 3 * 3, 1000);

    // A known ending in the typed name beats the filter, as "kept.jpg" shows. An unknown one is
    // kept and added to: "my.photo" becomes "my.photo.tiff" from index 2. A filter with two
    // patterns gives its first, ".tif32", and index 99 names no type, so that row writes nothing.
    const struct {
        int remembered;      // lastSavedFormat
        const char* chosen;  // the filter the dialog hands back
        const char* typed;
        const char* written;  // null: nothing written, the user is told
    } cases[] = {
        {2, "PNG 16-Bit (*.png)", "out", "out.png"},
        {2, "TIFF 32-Bit (*.tif32 *.tif)", "out", "out.tif32"},
        {2, "All files (*)", "my.photo", "my.photo.tiff"},
        {99, "All files (*)", "out", nullptr},
        {2, "PNG 16-Bit (*.png)", "kept.jpg", "kept.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QSettings(folder + "lastsaveformat.ini", QSettings::IniFormat).setValue("lastSavedFormat", c.remembered);
        s_told.clear();
        QString written;
        // Only the callbacks that this path needs are set; the save has to work with the others,
        // such as the crop question and the preview pause, left empty.
        CResultSaver::SHost host;
        host.settingsFolder = folder;
        host.askSaveFile = [&](const QString&, QString* selected) {
            *selected = QString::fromLatin1(c.chosen);
            return settings.filePath(QString::fromLatin1(c.typed));
        };
        host.hasSeriesImage = [] { return true; };
        host.picture = [&] { return CResultSaver::SPicture{pixels.data(), false, 4, 3}; };
        host.writeImage = [&](const QString& file, const quint16*, bool, int, int, const QString&, const SCropData*) {
            // Set only when the saver reaches the writer, so it stays empty in the row that must
            // write nothing.
            written = QFileInfo(file).fileName();
            return true;
        };
        // The return value, the written name and the number of messages must agree: either a file
        // and silence, or no file and exactly one message.
        EXPECT_EQ(CResultSaver(host).saveResultImage(), c.written != nullptr);
        EXPECT_EQ(written, c.written ? QString::fromLatin1(c.written) : QString());
        EXPECT_EQ(s_told.size(), c.written ? 0 : 1) << s_told.join('|').toStdString();
    }
    // Puts the shared state back for the tests that run after this one.
    AppStateSingleton()->m_bPreviewMode = preview;
    SetProgressDisplayQuery(nullptr);
    GUI::SetMessageBoxRunner(nullptr);
}
