// The window's links (manual, home page, logo), the send-to menu, the user texture files and
// database, and the version check's start without a server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_inputs.h"
#include "mainwindow/downloads.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/undo_points.h"
#include "mainwindow/texture_library.h"
#include "mainwindow/options/hdr_options_window.h"
#include "mainwindow_test_env.h"
#include "url_recorder.h"

using namespace MainWindowTest;

namespace {

// Message boxes answered in place; their texts recorded.
struct SPeripheryMessages {
    // The lambda captures nothing and finds the list through the function's static pointer. Each
    // construction points it at the new object's texts, so with two objects alive only the later
    // one records.
    SPeripheryMessages() {
        static QStringList* s_list = nullptr;
        s_list = &texts;
        // The box is never executed, only its text is kept, so no test waits for a click.
        GUI::SetMessageBoxRunner([](QMessageBox& box) { s_list->append(box.text()); });
    }
    // Without this reset a later message box would append to a list that no longer exists.
    ~SPeripheryMessages() { GUI::SetMessageBoxRunner(nullptr); }
    QStringList texts;
};

// Installs the recorder for the given schemes while it lives.
struct SUrlHandlers {
    // Qt calls the recorder's slot by its name, "open", so renaming that slot breaks the recording
    // without a compile error. The scheme pointers are stored, not copied: pass string literals or
    // strings that outlive this object.
    explicit SUrlHandlers(std::initializer_list<const char*> schemes) : m_Schemes(schemes) {
        for (const char* scheme : m_Schemes) QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    }
    // The destructor's body runs before the members are destroyed, so no scheme is left pointing
    // at a dead recorder.
    ~SUrlHandlers() {
        for (const char* scheme : m_Schemes) QDesktopServices::unsetUrlHandler(scheme);
    }
    CUrlRecorder recorder;
    std::vector<const char*> m_Schemes;
};

// Writes a shell script that stands in for an external editor and returns its path. The space in
// the script's name makes the launch cope with a program path that needs quoting.
QString PeripheryRecordingEditor(const QString& folder, const QString& record) {
    const QString script = folder + "/bin/record editor";
    QDir().mkpath(folder + "/bin");
    QFile file(script);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The script writes one argument per line to a ".part" file beside itself and then renames it
    // to `record`. A reader polling for `record` therefore doesn't see a half-written list. The
    // path stands inside double quotes in the script, so it must not contain quotes, dollar signs
    // or backticks.
    file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\nmv \"$0.part\" \"" +
               QFile::encodeName(record) + "\"\n");
    file.close();
    // A newly created file has no execute permission, and the script is started as a program.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// Polls every 20 ms for at most 10 seconds. On a timeout the result is empty, so the caller's
// checks fail instead of hanging. The sleep blocks this thread, and no Qt events are handled
// meanwhile.
QByteArray PeripheryWaitForFile(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(path) && timer.elapsed() < 10000) QThread::msleep(20);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(WindowLinks, ManualHomepageAndLogoOpenThroughTheDesktop) {
    ClearSettingsFolder();
    SPeripheryMessages messages;
    // Declared before the window, so that on an early return from a failed ASSERT the window is
    // destroyed first and the handlers last.
    SUrlHandlers handlers({"file", "http", "https"});
    auto window = NewMainWindow();
    window->windowTexts().homepageURL = "https://lumora.example.org/";

    window->help();
    const QString manual = QDir::currentPath() + "/help/lumorahelp3_" + AppStateSingleton()->m_sLocale + ".pdf";
    // An ASSERT, because the next line indexes the list.
    ASSERT_EQ(handlers.recorder.urls.size(), 1);
    EXPECT_EQ(handlers.recorder.urls[0], QUrl::fromLocalFile(manual));
    EXPECT_EQ(window->helpFilePath(), manual);

    window->homepage();
    // The direct call and the menu action each record one address, which takes the count from 1 to
    // 3.
    window->actionByName("homepageAct")->trigger();
    ASSERT_EQ(handlers.recorder.urls.size(), 3);
    EXPECT_EQ(handlers.recorder.urls[1].host(), QString("lumora.example.org"));
    EXPECT_EQ(handlers.recorder.urls[2], handlers.recorder.urls[1]);

    // The logo: the home page without news, the news (escaped) otherwise.
    window->downloads().setNewsText(QString());
    window->mervaleLogo();
    ASSERT_EQ(handlers.recorder.urls.size(), 4);
    EXPECT_EQ(handlers.recorder.urls[3], QUrl("https://lumora.example.org/"));
    window->downloads().setNewsText("Neu <script>x</script>");
    window->mervaleLogo();
    // With news set the logo opens a message box instead of an address, so the count stays at 4.
    EXPECT_EQ(handlers.recorder.urls.size(), 4);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QString("Neu &lt;script&gt;x&lt;/script&gt;"));
    CloseAndDestroy(window);
}

TEST(WindowUndoAction, LevelEnablesTheAction) {
    ClearSettingsFolder();
    auto window = NewMainWindow();
    // The cases run in order on one window. Levels below -1 are stored as -1, and 0 already
    // enables the action. The -1 after 10 shows that an enabled action is disabled again.
    const struct {
        int level, stored;
        bool enabled;
    } cases[] = {{-5, -1, false}, {0, 0, true}, {9, 9, true}, {10, 10, true}, {-1, -1, false}, {25, 25, true}};
    for (const auto& c : cases) {
        window->updateUndoLoadAction(c.level);
        EXPECT_EQ(window->undoPoints().level(), c.stored) << c.level;
        EXPECT_EQ(window->actionByName("getUndoAct")->isEnabled(), c.enabled) << c.level;
    }
    CloseAndDestroy(window);
}

TEST(WindowSendTo, EachMenuEntrySendsToItsEditor) {
    ClearSettingsFolder();
    QTemporaryDir dir;
    SetProgressDisplayQuery([]() { return 0; });
    SPeripheryMessages messages;
    auto window = NewMainWindow();
    window->textures().setSystemTexturesLoaded();
    const QString photo = dir.path() + "/photos/Harbour.jpg";
    QDir().mkpath(dir.path() + "/photos");
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    ASSERT_TRUE(picture.save(photo, "JPG"));
    window->loadImage(photo);
    ASSERT_NE(window->exposureSeries(), nullptr);

    HDROptionsWindow* options = WindowPart<HDROptionsWindow>(*window, "options_window");
    ASSERT_NE(options, nullptr);
    const QString record = dir.path() + "/record.txt";
    // Editors are indexed from 0 but the actions are numbered from 1: index 3 belongs to
    // sendResultImageToNo4Act.
    options->m_pExternalEditorLineEdit[3]->setText(PeripheryRecordingEditor(dir.path(), record));
    options->m_sExternalEditorName[3] = "Editor Four";
    // Starts from another editor, so that finding 3 after the trigger proves the menu entry
    // changed the selection.
    options->setCurrentExternalEditor(0);
    options->applyClicked();
    window->updateSendToActionTexts();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(window->actionByName(QString("sendResultImageToNo%1Act").arg(i + 1))->text(),
                  options->externalEditorName(i))
            << i;
    EXPECT_EQ(window->actionByName("sendResultImageToNo4Act")->text(), QString("Editor Four"));

    window->actionByName("sendResultImageToNo4Act")->trigger();
    const QByteArray sent = PeripheryWaitForFile(record);
    EXPECT_EQ(options->currentExternalEditor(), 3);
    EXPECT_TRUE(sent.endsWith("\n")) << sent.toStdString();
    EXPECT_TRUE(sent.contains("Harbour")) << sent.toStdString();
    // The whole output is taken as one path. This holds only if the editor got exactly one
    // argument, since a second would leave a line break inside the path.
    EXPECT_TRUE(QFileInfo::exists(QString::fromUtf8(sent).trimmed()));
    SetProgressDisplayQuery(nullptr);
    CloseAndDestroy(window);
}

TEST(WindowTextures, UserTextureFilesAndTheDatabase) {
    ClearSettingsFolder();
    SetProgressDisplayQuery([]() { return 0; });
    auto window = NewMainWindow();
    const QString folder = window->getUserSettingsPath() + "textures/";
    QDir().mkpath(folder);
    // File numbers are the slot minus 800: these three files belong to slots 800, 805 and 863, the
    // first, a middle and the last user slot.
    for (int n : {0, 5, 63}) WriteFile(folder + QString::asprintf("lum_sp_%03d.dat", n), "t");
    EXPECT_EQ(window->textures().userTextureFile(805), folder + "lum_sp_005.dat");
    const struct {
        int slot;
        bool exists;
    } textureSlots[] = {{799, false}, {800, true}, {801, false}, {805, true}, {863, true}, {864, false}};
    for (const auto& s : textureSlots) EXPECT_EQ(window->textures().userTextureExists(s.slot), s.exists) << s.slot;

    // Slot 800 has its file and pixels, 805 only its file, 810 only pixels: only 800 is written.
    const size_t block = 3145728;
    for (int slot : {800, 810}) {
        auto* pixels = static_cast<unsigned char*>(std::malloc(block));
        ASSERT_NE(pixels, nullptr);
        // The slot shifts the pattern: slot 800 starts with bytes 32, 39, 46 and slot 810 with 42,
        // 49, 56. Writing the wrong slot's pixels would fail the comparison below.
        for (size_t i = 0; i < block; ++i) pixels[i] = static_cast<unsigned char>((i * 7 + slot) & 0xFF);
        MP_SetTexture(slot, 1024, 1024, pixels, 3);
    }
    const QString tdb = folder + "all.tdb";
    EXPECT_EQ(window->textures().writeTextureDatabase(tdb), 0);
    const QByteArray bytes = ReadFile(tdb);
    // Four bytes of slot count, 64 presence bytes and one block of 1024 x 1024 x 3 bytes: 68 +
    // 3145728 = 3145796. Absent slots take no room after the header.
    ASSERT_EQ(bytes.size(), qsizetype(68 + block));
    // The slot count, 64, as a little-endian 32-bit number.
    EXPECT_EQ(bytes.left(4), QByteArray("\x40\0\0\0", 4));
    for (int i = 0; i < 64; ++i) EXPECT_EQ(bytes[4 + i], char(i == 0 ? 1 : 0)) << i;
    EXPECT_EQ(std::memcmp(bytes.constData() + 68, MP_GetTexturePixels(800), block), 0);

    // No texture present: exactly the 68 header bytes.
    MP_FreeTexture(800);
    MP_FreeTexture(810);
    EXPECT_EQ(window->textures().writeTextureDatabase(tdb), 0);
    // The texture files still exist here, so a file without pixels doesn't count as present. The
    // exact comparison also shows that nothing remains of the longer database written before to
    // the same path.
    EXPECT_EQ(ReadFile(tdb), QByteArray("\x40\0\0\0", 4) + QByteArray(64, '\0'));

    // Failures: an empty path, a path that cannot be written (the old file stays).
    EXPECT_EQ(window->textures().writeTextureDatabase(QString()), -8);
    EXPECT_EQ(window->textures().writeTextureDatabase(folder + "missing/x.tdb"), CTextureLibrary::kDatabaseError);
    EXPECT_EQ(window->textures().writeTextureDatabase(folder), CTextureLibrary::kDatabaseError);
    EXPECT_FALSE(QFileInfo::exists(folder + "missing"));

    // 799 and 864 lie just outside the user slots 800 to 863 and are refused with -10.
    EXPECT_EQ(window->textures().removeUserTexture(799), -10);
    EXPECT_EQ(window->textures().removeUserTexture(864), -10);
    EXPECT_EQ(window->textures().removeUserTexture(805), 0);
    EXPECT_FALSE(QFileInfo::exists(folder + "lum_sp_005.dat"));
    EXPECT_EQ(window->textures().removeUserTexture(805), 0);  // already gone
    window->textures().removeAllUserTextures();
    EXPECT_FALSE(QFileInfo::exists(folder + "lum_sp_000.dat"));
    EXPECT_FALSE(QFileInfo::exists(folder + "lum_sp_063.dat"));
    // The database lies in the same folder as the textures, so removing them all must not clear
    // the whole folder.
    EXPECT_TRUE(QFileInfo::exists(tdb));
    SetProgressDisplayQuery(nullptr);
    CloseAndDestroy(window);
}

TEST(WindowVersionCheck, NothingIsFetchedWithoutAServer) {
    ClearSettingsFolder();
    auto window = NewMainWindow();
    EXPECT_TRUE(CDownloads::versionServerFolder().isEmpty());
    EXPECT_EQ(window->downloads().versionDownloader(), nullptr);
    EXPECT_EQ(window->downloads().statTextDownloader(), nullptr);
    // Starting with an empty text and no server folder must leave the downloader null, as it was
    // before the call.
    window->downloads().startDownloads(QString());
    EXPECT_EQ(window->downloads().versionDownloader(), nullptr);
    CloseAndDestroy(window);
}
