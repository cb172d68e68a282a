// The downloads of the version list and the statistics text against a web server of the test
// on 127.0.0.1: which download replaces the stored list, when the update notice shows, which links
// it carries, and the news.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QMessageBox>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "core/mp_helpers.h"
#include "gui/gui_dialogs.h"
#include "mainwindow/downloads.h"
#include "mainwindow/file_downloader.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow_test_env.h"

using namespace MainWindowTest;

namespace {

// Message boxes answered in place; their texts recorded.
struct SDownloadMessages {
    // The runner captures nothing and reaches the list through a static pointer, so the newest
    // recorder receives the texts and two must not be in use at once. The box is never executed,
    // so no test waits for a click.
    SDownloadMessages() {
        static QStringList* s_list = nullptr;
        s_list = &texts;
        GUI::SetMessageBoxRunner([](QMessageBox& box) { s_list->append(box.text()); });
    }
    // Removing the runner keeps later boxes from writing into the destroyed list.
    ~SDownloadMessages() { GUI::SetMessageBoxRunner(nullptr); }
    QStringList texts;
};

// A web server on 127.0.0.1 that answers "/versions.ini" with a given status and body, answers
// every other path with "stat text", or never answers.
class CVersionServer {
public:
    enum EMode { eANSWER, eSILENT };
    CVersionServer() {
        // Port 0 lets the system choose a free port, which folder() then reports.
        EXPECT_TRUE(m_Server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_Server, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied.
            while (QTcpSocket* socket = m_Server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may arrive in pieces; they are collected per socket until the
                    // blank line that ends the headers.
                    m_Requests[socket] += socket->readAll();
                    const QByteArray& request = m_Requests[socket];
                    // In silent mode the socket stays open without a reply and the path is not
                    // recorded, so the client has to give up by itself.
                    if (!request.contains("\r\n\r\n") || mode == eSILENT) return;
                    // The second word of the request line is the path: "GET /versions.ini
                    // HTTP/1.1" gives "/versions.ini".
                    const QByteArray path = request.split(' ').value(1);
                    paths.append(QString::fromLatin1(path));
                    const bool version = path == "/versions.ini";
                    const QByteArray body = version ? this->body : QByteArray("stat text");
                    const int code = version ? status : 200;
                    socket->write("HTTP/1.1 " + QByteArray::number(code) + " X\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    // Closes after the pending bytes are sent, so the body is not cut off.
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
        // The inner scope matters: QSettings writes its changes to disk at the latest when
        // destroyed, so the file is complete before it is read back.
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

// Runs the event loop in place, since the test's server and the downloader both need it, for at
// most 15 seconds. A failed or timed-out download also counts as finished; false means a null
// downloader or one still running.
bool WaitForDownload(const FileDownloader* downloader) {
    QElapsedTimer timer;
    timer.start();
    while (downloader && !downloader->finished() && timer.elapsed() < 15000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QCoreApplication::processEvents();
    return downloader && downloader->finished();
}

}  // namespace

TEST(Downloads, VersionNumbersIn64Bits) {
    EXPECT_EQ(CDownloads::versionNumber(4, 33, 3822), CDownloads::kRunningVersion);
    // 30000 as major version must give a number above the 32-bit maximum of 2147483647, which
    // shows the calculation is done in 64 bits.
    EXPECT_GT(CDownloads::versionNumber(30000, 0, 0), qint64(2147483647));
    EXPECT_GT(CDownloads::versionNumber(30000, 0, 0), CDownloads::kRunningVersion);
}

TEST(Downloads, NewerEqualLateAndFailedDownloads) {
    QTemporaryDir settings;
    SDownloadMessages messages;
    CVersionServer server;
    QList<bool> news;
    CDownloads downloads(settings.path() + "/", nullptr, [&news](bool hasNews) { news.append(hasNews); }, 500);
    const QString prefix = CDownloads::versionKeyPrefix();
    const QString stored = settings.path() + "/versiondownload.ini";

    struct Case {
        const char* what;
        CVersionServer::EMode mode;
        int status;
        qint64 major, minor, build;
        const char* link;
        bool replaced;    // the stored list is the download afterwards
        const char* shown;  // the version in the notice; empty: no notice
    };
    // The order matters: the last three cases store nothing, so they still show the 30000.0.0 list
    // left by the case before them. The notice pads minor to two digits and build to five, as in
    // 4.34.0 shown as V4.34.00000. In "older", build 99999 must not lift 4.32 above the running
    // 4.33.3822, though the list is stored all the same.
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
        // Taken before the download, to prove that a failed, empty or late one leaves the file
        // byte for byte as it was.
        const QByteArray before = ReadFile(stored);
        server.mode = c.mode;
        server.status = c.status;
        server.body = QString(c.what) == "empty" ? QByteArray()
                                                  : VersionList(c.major, c.minor, c.build, c.link, prefix);
        messages.texts.clear();
        news.clear();
        // The start time is renewed per case because a download is accepted only within a limited
        // time after it; otherwise the earlier cases would use up the window.
        downloads.setStartTime(MP_TimerNow());
        downloads.startDownloads(server.folder());
        ASSERT_TRUE(WaitForDownload(downloads.versionDownloader()));
        // Both downloads must end before the next case changes the server's mode and body.
        ASSERT_TRUE(WaitForDownload(downloads.statTextDownloader()));
        QCoreApplication::processEvents();
        if (c.replaced)
            EXPECT_EQ(ReadFile(stored), server.body + "\n");
        else
            EXPECT_EQ(ReadFile(stored), before);
        const QString shown = QString::fromLatin1(c.shown);
        if (shown.isEmpty()) {
            EXPECT_TRUE(downloads.updateText().isEmpty());
            EXPECT_TRUE(messages.texts.isEmpty());
        } else {
            EXPECT_TRUE(downloads.updateText().contains(prefix + shown)) << downloads.updateText().toStdString();
            // One box per evaluation, with the same text that updateText() keeps.
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_EQ(messages.texts[0], downloads.updateText());
        }
        // Every evaluation tells whether there is news; every list here has some.
        EXPECT_EQ(news, QList<bool>{true});
    }
    // Links: only web addresses, escaped.
    server.mode = CVersionServer::eANSWER;
    server.status = 200;
    // The ampersand in the address has to appear as &amp; inside the href attribute.
    server.body = VersionList(5, 0, 0, "http://lumora.example.org/a?b=1&c=2", prefix);
    downloads.setStartTime(MP_TimerNow());
    downloads.startDownloads(server.folder());
    ASSERT_TRUE(WaitForDownload(downloads.versionDownloader()));
    EXPECT_TRUE(downloads.updateText().contains("href=\"http://lumora.example.org/a?b=1&amp;c=2\""))
        << downloads.updateText().toStdString();
    // A link that is no valid address is left out.
    server.body = VersionList(5, 0, 0, "http://lumora.example.org/\"><script>", prefix);
    // The start time set for the previous link still applies to this download and the next.
    downloads.startDownloads(server.folder());
    ASSERT_TRUE(WaitForDownload(downloads.versionDownloader()));
    EXPECT_FALSE(downloads.updateText().contains("<script>"));
    EXPECT_FALSE(downloads.updateText().contains("href"));
    server.body = VersionList(5, 0, 0, "javascript:alert(1)", prefix);
    downloads.startDownloads(server.folder());
    ASSERT_TRUE(WaitForDownload(downloads.versionDownloader()));
    EXPECT_FALSE(downloads.updateText().contains("href"));
    EXPECT_FALSE(downloads.updateText().contains("javascript"));
    // The news of the language; another language reads the English text.
    EXPECT_FALSE(downloads.newsText().isEmpty());
    EXPECT_TRUE(server.paths.contains("/versions.ini"));

    // A download after the 2000 ms window is skipped: the stored list stays.
    const QByteArray kept = ReadFile(stored);
    // Version 1.0.0 differs from the stored 5.0.0, so a wrongly accepted download would change the
    // file.
    server.body = VersionList(1, 0, 0, "", prefix);
    // Moves the start 5000 ms into the past, at 1e6 timer units per millisecond, well beyond the
    // 2000 ms window. The server still answers normally, so lateness alone decides.
    downloads.setStartTime(MP_TimerNow() - 5000.0 * 1e6);
    downloads.startDownloads(server.folder());
    ASSERT_TRUE(WaitForDownload(downloads.versionDownloader()));
    EXPECT_EQ(ReadFile(stored), kept);

}

TEST(Downloads, TheUpdateBoxAlsoWhenTheVersionIsCurrent) {
    SDownloadMessages messages;
    CDownloads downloads(QDir::tempPath() + "/", nullptr);
    // Without a newer version the box stays away unless the argument asks for it, as a user's own
    // check does.
    downloads.showUpdateInformation(false);
    EXPECT_TRUE(messages.texts.isEmpty());
    downloads.showUpdateInformation(true);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("font size=\"5\""));
}

TEST(Downloads, TheMenuCommandShowsTheBox) {
    ClearSettingsFolder();
    // Created before the window, so the recorder is in place for boxes opened at start-up and
    // outlives the window. The exact count of 1 below therefore also means that start-up showed
    // none.
    SDownloadMessages messages;
    auto window = NewMainWindow();
    QAction* updateCheck = window->actionByName("updateCheckAct");
    ASSERT_NE(updateCheck, nullptr);
    // trigger() runs the connected command directly and the runner replaces the modal box, so the
    // text is already recorded on return.
    updateCheck->trigger();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("font size=\"5\""));
    CloseAndDestroy(window);
}
