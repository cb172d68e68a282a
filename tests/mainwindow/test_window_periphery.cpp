// The window's links (manual, home page, logo), the send-to menu, the user texture files and
// database, and the version check against a web server of the test on 127.0.0.1.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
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
#include "mainwindow/file_downloader.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/undo_points.h"
#include "mainwindow/options/hdr_options_window.h"
#include "mainwindow_test_env.h"
#include "url_recorder.h"

using namespace MainWindowTest;

namespace {

// Message boxes answered in place; their texts recorded.
struct SPeripheryMessages {
    SPeripheryMessages() {
        static QStringList* s_list = nullptr;
        s_list = &texts;
        GUI::SetMessageBoxRunner([](QMessageBox& box) { s_list->append(box.text()); });
    }
    ~SPeripheryMessages() { GUI::SetMessageBoxRunner(nullptr); }
    QStringList texts;
};

// Installs the recorder for the given schemes while it lives.
struct SUrlHandlers {
    explicit SUrlHandlers(std::initializer_list<const char*> schemes) : m_Schemes(schemes) {
        for (const char* scheme : m_Schemes) QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    }
    ~SUrlHandlers() {
        for (const char* scheme : m_Schemes) QDesktopServices::unsetUrlHandler(scheme);
    }
    CUrlRecorder recorder;
    std::vector<const char*> m_Schemes;
};

QString PeripheryRecordingEditor(const QString& folder, const QString& record) {
    const QString script = folder + "/bin/record editor";
    QDir().mkpath(folder + "/bin");
    QFile file(script);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\nmv \"$0.part\" \"" +
               QFile::encodeName(record) + "\"\n");
    file.close();
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

QByteArray PeripheryWaitForFile(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(path) && timer.elapsed() < 10000) QThread::msleep(20);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A web server on 127.0.0.1 that answers "/versions.ini" with a given status and body, answers
// every other path with "stat text", or never answers.
class CVersionServer {
public:
    enum EMode { eANSWER, eSILENT };
    CVersionServer() {
        EXPECT_TRUE(m_Server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_Server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_Server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_Requests[socket] += socket->readAll();
                    const QByteArray& request = m_Requests[socket];
                    if (!request.contains("\r\n\r\n") || mode == eSILENT) return;
                    const QByteArray path = request.split(' ').value(1);
                    paths.append(QString::fromLatin1(path));
                    const bool version = path == "/versions.ini";
                    const QByteArray body = version ? this->body : QByteArray("stat text");
                    const int code = version ? status : 200;
                    socket->write("HTTP/1.1 " + QByteArray::number(code) + " X\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString folder() const { return QString("http://127.0.0.1:%1/").arg(m_Server.serverPort()); }

    EMode mode = eANSWER;
    int status = 200;
    QByteArray body;
    QStringList paths;

private:
    QTcpServer m_Server;
    QHash<QTcpSocket*, QByteArray> m_Requests;
};

// The bytes of a version list with the given keys under this program's prefix.
QByteArray VersionList(qint64 major, qint64 minor, qint64 build, const QString& link, const QString& prefix) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/list.ini";
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(prefix + "_major", major);
        ini.setValue(prefix + "_minor", minor);
        ini.setValue(prefix + "_build", build);
        ini.setValue(prefix + "_win_url", link);
        ini.setValue(prefix + "_de_DE", "Neu <b>im</b> Programm");
        ini.setValue(prefix + "_en_GB", "New <b>in</b> the program");
        ini.setValue(prefix + "_fr_FR", "Nouveau");
    }
    return ReadFile(path);
}

bool WaitForDownload(FileDownloader* downloader) {
    QElapsedTimer timer;
    timer.start();
    while (downloader && !downloader->finished() && timer.elapsed() < 15000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QCoreApplication::processEvents();
    return downloader && downloader->finished();
}

}  // namespace

TEST(WindowLinks, ManualHomepageAndLogoOpenThroughTheDesktop) {
    ClearSettingsFolder();
    SPeripheryMessages messages;
    SUrlHandlers handlers({"file", "http", "https"});
    auto window = NewMainWindow();
    window->m_sHomepageURL = "https://lumora.example.org/";

    window->help();
    const QString manual = QDir::currentPath() + "/help/lumorahelp3_" + AppStateSingleton()->m_sLocale + ".pdf";
    ASSERT_EQ(handlers.recorder.urls.size(), 1);
    EXPECT_EQ(handlers.recorder.urls[0], QUrl::fromLocalFile(manual));
    EXPECT_EQ(window->helpFilePath(), manual);

    window->homepage();
    window->actionByName("homepageAct")->trigger();
    ASSERT_EQ(handlers.recorder.urls.size(), 3);
    EXPECT_EQ(handlers.recorder.urls[1].host(), QString("lumora.example.org"));
    EXPECT_EQ(handlers.recorder.urls[2], handlers.recorder.urls[1]);

    // The logo: the home page without news, the news (escaped) otherwise.
    window->m_sNewsText.clear();
    window->mervaleLogo();
    ASSERT_EQ(handlers.recorder.urls.size(), 4);
    EXPECT_EQ(handlers.recorder.urls[3], QUrl("https://lumora.example.org/"));
    window->m_sNewsText = "Neu <script>x</script>";
    window->mervaleLogo();
    EXPECT_EQ(handlers.recorder.urls.size(), 4);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QString("Neu &lt;script&gt;x&lt;/script&gt;"));
    CloseAndDestroy(window);
}

TEST(WindowUndoAction, LevelEnablesTheAction) {
    ClearSettingsFolder();
    auto window = NewMainWindow();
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
    window->m_bSystemTexturesLoaded = true;
    const QString photo = dir.path() + "/photos/Harbour.jpg";
    QDir().mkpath(dir.path() + "/photos");
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    ASSERT_TRUE(picture.save(photo, "JPG"));
    window->loadImage(photo);
    ASSERT_NE(window->m_pExposureSeries, nullptr);

    HDROptionsWindow* options = window->m_pOptionsWindow;
    ASSERT_NE(options, nullptr);
    const QString record = dir.path() + "/record.txt";
    options->m_pExternalEditorLineEdit[3]->setText(PeripheryRecordingEditor(dir.path(), record));
    options->m_sExternalEditorName[3] = "Editor Four";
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
    for (int n : {0, 5, 63}) WriteFile(folder + QString::asprintf("lum_sp_%03d.dat", n), "t");
    EXPECT_EQ(window->userTextureFile(805), folder + "lum_sp_005.dat");
    const struct {
        int slot;
        bool exists;
    } textureSlots[] = {{799, false}, {800, true}, {801, false}, {805, true}, {863, true}, {864, false}};
    for (const auto& s : textureSlots) EXPECT_EQ(window->userTextureExists(s.slot), s.exists) << s.slot;

    // Slot 800 has its file and pixels, 805 only its file, 810 only pixels: only 800 is written.
    const size_t block = 3145728;
    for (int slot : {800, 810}) {
        auto* pixels = static_cast<unsigned char*>(std::malloc(block));
        ASSERT_NE(pixels, nullptr);
        for (size_t i = 0; i < block; ++i) pixels[i] = static_cast<unsigned char>((i * 7 + slot) & 0xFF);
        MP_SetTexture(slot, 1024, 1024, pixels, 3);
    }
    const QString tdb = folder + "all.tdb";
    EXPECT_EQ(window->writeTextureDatabase(tdb), 0);
    const QByteArray bytes = ReadFile(tdb);
    ASSERT_EQ(bytes.size(), qsizetype(68 + block));
    EXPECT_EQ(bytes.left(4), QByteArray("\x40\0\0\0", 4));
    for (int i = 0; i < 64; ++i) EXPECT_EQ(bytes[4 + i], char(i == 0 ? 1 : 0)) << i;
    EXPECT_EQ(std::memcmp(bytes.constData() + 68, MP_GetTexturePixels(800), block), 0);

    // No texture present: exactly the 68 header bytes.
    MP_FreeTexture(800);
    MP_FreeTexture(810);
    EXPECT_EQ(window->writeTextureDatabase(tdb), 0);
    EXPECT_EQ(ReadFile(tdb), QByteArray("\x40\0\0\0", 4) + QByteArray(64, '\0'));

    // Failures: an empty path, a path that cannot be written (the old file stays).
    EXPECT_EQ(window->writeTextureDatabase(QString()), -8);
    EXPECT_EQ(window->writeTextureDatabase(folder + "missing/x.tdb"), HDRMainWindow::kTextureDatabaseError);
    EXPECT_EQ(window->writeTextureDatabase(folder), HDRMainWindow::kTextureDatabaseError);
    EXPECT_FALSE(QFileInfo::exists(folder + "missing"));

    EXPECT_EQ(window->removeUserTexture(799), -10);
    EXPECT_EQ(window->removeUserTexture(864), -10);
    EXPECT_EQ(window->removeUserTexture(805), 0);
    EXPECT_FALSE(QFileInfo::exists(folder + "lum_sp_005.dat"));
    EXPECT_EQ(window->removeUserTexture(805), 0);  // already gone
    window->removeAllUserTextures();
    EXPECT_FALSE(QFileInfo::exists(folder + "lum_sp_000.dat"));
    EXPECT_FALSE(QFileInfo::exists(folder + "lum_sp_063.dat"));
    EXPECT_TRUE(QFileInfo::exists(tdb));
    SetProgressDisplayQuery(nullptr);
    CloseAndDestroy(window);
}

TEST(WindowVersionCheck, NothingIsFetchedWithoutAServer) {
    ClearSettingsFolder();
    auto window = NewMainWindow();
    EXPECT_TRUE(window->versionServerFolder().isEmpty());
    EXPECT_EQ(window->m_pVersionDownloader, nullptr);
    EXPECT_EQ(window->m_pStatTextDownloader, nullptr);
    window->startDownloads(QString());
    EXPECT_EQ(window->m_pVersionDownloader, nullptr);
    CloseAndDestroy(window);
}

TEST(WindowVersionCheck, VersionNumbersIn64Bits) {
    EXPECT_EQ(HDRMainWindow::versionNumber(4, 33, 3822), HDRMainWindow::kRunningVersion);
    EXPECT_GT(HDRMainWindow::versionNumber(30000, 0, 0), qint64(2147483647));
    EXPECT_GT(HDRMainWindow::versionNumber(30000, 0, 0), HDRMainWindow::kRunningVersion);
}

TEST(WindowVersionCheck, NewerEqualLateAndFailedDownloads) {
    ClearSettingsFolder();
    SPeripheryMessages messages;
    CVersionServer server;
    auto window = NewMainWindow();
    const QString prefix = HDRMainWindow::versionKeyPrefix();
    const QString stored = window->getUserSettingsPath() + "versiondownload.ini";
    window->m_iDownloadTimeoutMs = 500;

    struct Case {
        const char* what;
        CVersionServer::EMode mode;
        int status;
        qint64 major, minor, build;
        const char* link;
        bool replaced;    // the stored list is the download afterwards
        const char* shown;  // the version in the notice; empty: no notice
    };
    const Case cases[] = {
        {"newer", CVersionServer::eANSWER, 200, 4, 33, 3823, "https://lumora.example.org/get", true, " V4.33.03823"},
        {"equal", CVersionServer::eANSWER, 200, 4, 33, 3822, "https://lumora.example.org/get", true, ""},
        {"next minor", CVersionServer::eANSWER, 200, 4, 34, 0, "http://lumora.example.org/a?b=1&c=2", true, " V4.34.00000"},
        {"older", CVersionServer::eANSWER, 200, 4, 32, 99999, "https://lumora.example.org/get", true, ""},
        {"beyond 32 bits", CVersionServer::eANSWER, 200, 30000, 0, 0, "javascript:alert(1)", true, " V30000.00.00000"},
        // The stored list of the case before stays and is evaluated again.
        {"failed", CVersionServer::eANSWER, 404, 9, 0, 0, "https://x.example.org/", false, " V30000.00.00000"},
        {"empty", CVersionServer::eANSWER, 200, 0, 0, 0, "", false, " V30000.00.00000"},
        {"late", CVersionServer::eSILENT, 200, 9, 0, 0, "https://x.example.org/", false, " V30000.00.00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = ReadFile(stored);
        server.mode = c.mode;
        server.status = c.status;
        server.body = QString(c.what) == "empty" ? QByteArray()
                                                  : VersionList(c.major, c.minor, c.build, c.link, prefix);
        messages.texts.clear();
        window->m_dMainWindowInitTime = MP_TimerNow();
        window->startDownloads(server.folder());
        ASSERT_TRUE(WaitForDownload(window->m_pVersionDownloader));
        ASSERT_TRUE(WaitForDownload(window->m_pStatTextDownloader));
        QCoreApplication::processEvents();
        if (c.replaced)
            EXPECT_EQ(ReadFile(stored), server.body + "\n");
        else
            EXPECT_EQ(ReadFile(stored), before);
        const QString shown = QString::fromLatin1(c.shown);
        if (shown.isEmpty()) {
            EXPECT_TRUE(window->m_sUpdateText.isEmpty());
            EXPECT_TRUE(messages.texts.isEmpty());
        } else {
            EXPECT_TRUE(window->m_sUpdateText.contains(prefix + shown)) << window->m_sUpdateText.toStdString();
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_EQ(messages.texts[0], window->m_sUpdateText);
        }
    }
    // Links: only web addresses, escaped.
    server.mode = CVersionServer::eANSWER;
    server.status = 200;
    server.body = VersionList(5, 0, 0, "http://lumora.example.org/a?b=1&c=2", prefix);
    window->m_dMainWindowInitTime = MP_TimerNow();
    window->startDownloads(server.folder());
    ASSERT_TRUE(WaitForDownload(window->m_pVersionDownloader));
    EXPECT_TRUE(window->m_sUpdateText.contains("href=\"http://lumora.example.org/a?b=1&amp;c=2\""))
        << window->m_sUpdateText.toStdString();
    // A link that is no valid address is left out.
    server.body = VersionList(5, 0, 0, "http://lumora.example.org/\"><script>", prefix);
    window->startDownloads(server.folder());
    ASSERT_TRUE(WaitForDownload(window->m_pVersionDownloader));
    EXPECT_FALSE(window->m_sUpdateText.contains("<script>"));
    EXPECT_FALSE(window->m_sUpdateText.contains("href"));
    server.body = VersionList(5, 0, 0, "javascript:alert(1)", prefix);
    window->startDownloads(server.folder());
    ASSERT_TRUE(WaitForDownload(window->m_pVersionDownloader));
    EXPECT_FALSE(window->m_sUpdateText.contains("href"));
    EXPECT_FALSE(window->m_sUpdateText.contains("javascript"));
    // The news of the language; another language reads the English text.
    EXPECT_FALSE(window->m_sNewsText.isEmpty());
    EXPECT_TRUE(server.paths.contains("/versions.ini"));

    // A download after the 2000 ms window is skipped: the stored list stays.
    const QByteArray kept = ReadFile(stored);
    server.body = VersionList(1, 0, 0, "", prefix);
    window->m_dMainWindowInitTime = MP_TimerNow() - 5000.0 * 1e6;
    window->startDownloads(server.folder());
    ASSERT_TRUE(WaitForDownload(window->m_pVersionDownloader));
    EXPECT_EQ(ReadFile(stored), kept);

    // The menu command shows the box also when the version is current.
    window->m_sUpdateText.clear();
    messages.texts.clear();
    window->updateCheckOnMenu();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("font size=\"5\""));
    CloseAndDestroy(window);
}
