// The version list and the statistics text from the maker's server (see downloads.h).
#include "downloads.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QUrl>
#include <iostream>

#include "app/app_state.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "file_downloader.h"
#include "gui/gui_dialogs.h"
#include "translated_keys.h"

namespace {

// Counted from m_dStartTime and checked when a reply is handled. It is separate from m_iTimeoutMs:
// with the default 10000 ms, a reply after 3 seconds is still received, but its content is not
// used.
constexpr double kDownloadWindowMs = 2000.0;

bool DownloadsWideScreen() { return MP_UI_GetScreenWidth() >= 3840; }

// A link is only shown when it is a web address.
bool IsWebLink(const QString& link) {
    // Strict parsing makes a malformed link invalid instead of having it repaired. The host test
    // also drops forms such as "http:" alone, and the scheme test drops "file" and the like.
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace

// Only stores its arguments. Both handlers measure from m_dStartTime, so setStartTime has to be
// called before replies come in.
CDownloads::CDownloads(const QString& settingsFolder, QWidget* dialogParent, NewsChanged newsChanged, int timeoutMs)
    : m_sSettingsFolder(settingsFolder),
      m_pDialogParent(dialogParent),
      m_fnNewsChanged(std::move(newsChanged)),
      m_iTimeoutMs(timeoutMs) {}

CDownloads::~CDownloads() = default;

// Looks below the current folder, not in m_sSettingsFolder, so the result depends on the working
// directory at the time of the call. The existence test comes first, and a missing key also gives
// an empty string, which startDownloads takes as "fetch nothing".
QString CDownloads::versionServerFolder() {
    const QString path = QDir::currentPath() + "/settings/" + "link_lumora.ini";
    if (!QFile::exists(path)) return QString();
    return QSettings(path, QSettings::IniFormat).value("versionserver").toString().trimmed();
}

// The result is used for the keys of the list and as the name shown in the update notice.
// startDownloads builds the statistics address from the same two texts.
QString CDownloads::versionKeyPrefix() {
    QString prefix = ProgramTexts::DisplayName() + " " + ProgramTexts::EditionName();
    return prefix.remove('#');
}

// Packs the parts so that versions compare as plain numbers: 4, 33, 3822 gives 4033 * 100000 +
// 3822 = 403303822, the value of kRunningVersion. The order holds while minor stays below 1000 and
// build below 100000.
qint64 CDownloads::versionNumber(qint64 major, qint64 minor, qint64 build) {
    return (major * 1000 + minor) * 100000 + build;
}

void CDownloads::startDownloads(const QString& serverFolder) {
    if (serverFolder.isEmpty()) return;
    // The file name is appended directly, so serverFolder has to end with its own "/".
    QString versionAddress = serverFolder + "versions" + ".ini";
    versionAddress.remove('#');
    // Deleting the downloader of an earlier start also drops its connection, so an old reply can
    // no longer reach the handler.
    delete m_pVersionDownloader;
    m_pVersionDownloader = new FileDownloader(QUrl(versionAddress), this, m_iTimeoutMs);
    std::cout << "Starting Download: " << versionAddress.toStdString() << std::endl;
    connect(m_pVersionDownloader, &FileDownloader::downloaded, this, &CDownloads::versionTextDownloaded);

    QString statAddress = serverFolder + QString("%1 %2").arg(ProgramTexts::DisplayName(), ProgramTexts::EditionName());
    statAddress.remove('#');
    statAddress += QStringLiteral("_Windows") + " 64-Bit" + ".txt";
    // Removing "& " takes the ampersand and the blank after it, so "A & B" becomes "A B" in the
    // address.
    statAddress.remove('#').remove("& ");
    delete m_pStatTextDownloader;
    m_pStatTextDownloader = new FileDownloader(QUrl(statAddress), this, m_iTimeoutMs);
    std::cout << "Starting Download (stat): " << statAddress.toStdString() << std::endl;
    connect(m_pStatTextDownloader, &FileDownloader::downloaded, this, &CDownloads::statTextDownloaded);
}

// Runs the evaluation whether or not the new list could be used: a late, failed or empty download
// just leaves the stored file of an earlier start to be read below.
void CDownloads::versionTextDownloaded() {
    const QString prefix = versionKeyPrefix();
    const QString path = m_sSettingsFolder + "versiondownload.ini";
    if (MP_TimerElapsedMs(m_dStartTime) > kDownloadWindowMs) {
        std::cout << "VersionText skipped (2000ms elapsed)" << std::endl;
    } else if (m_pVersionDownloader && m_pVersionDownloader->succeeded() &&
               !m_pVersionDownloader->receivedData().isEmpty()) {
        // The stored list is replaced only by a complete, non-empty download.
        const QString versionText = QString::fromLatin1(m_pVersionDownloader->receivedData());
        // QSaveFile writes to a temporary file and replaces the old list at commit, so an
        // interrupted write leaves the previous list intact.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            if (MP_UI_GetDebugOutput()) std::cout << "Writing File: " << path.toStdString() << std::endl;
            file.write(versionText.toLatin1());
            file.write("\n");
            if (!file.commit()) std::cout << "Writing File failed: " << path.toStdString() << std::endl;
        }
    } else {
        std::cout << "VersionText download failed" << std::endl;
    }

    // Cleared before reading, so that a notice or news from an earlier evaluation does not survive
    // when the list no longer contains it.
    m_sUpdateText.clear();
    m_sNewsText.clear();
    // Missing keys leave zeros, which make version 0 and so never trigger the notice.
    qint64 major = 0, minor = 0, build = 0;
    QString link;
    if (QFile::exists(path)) {
        QSettings ini(path, QSettings::IniFormat);
        if (ini.contains(prefix + "_major")) major = ini.value(prefix + "_major").toLongLong();
        if (ini.contains(prefix + "_minor")) minor = ini.value(prefix + "_minor").toLongLong();
        if (ini.contains(prefix + "_build")) build = ini.value(prefix + "_build").toLongLong();
        if (ini.contains(prefix + "_win_url")) link = ini.value(prefix + "_win_url").toString();
        const QString locale = AppStateSingleton()->m_sLocale;
        // Any locale other than German or French gets the English news.
        const QString newsKey = prefix + (locale == "de_DE" ? "_de_DE" : (locale == "fr_FR" ? "_fr_FR" : "_en_GB"));
        if (ini.contains(newsKey)) m_sNewsText = ini.value(newsKey).toString();
    }
    const qint64 downloaded = versionNumber(major, minor, build);
    std::cout << "|" << prefix.toStdString() << "| act: " << kRunningVersion << " - dwn: " << downloaded << std::endl;
    // Strictly greater: the same version gives no notice.
    if (downloaded > kRunningVersion) {
        QString text = "<center><p><font size=\"5\" color=\"#001f00\"><b>" +
                       QCoreApplication::translate("HDRMainWindow", "Eine neue Version ist verfügbar") + "</b><br/>" +
                       prefix.toHtmlEscaped() + QString::asprintf(" V%lld.%02lld.%05lld", major, minor, build) +
                       "<br/><br/>";
        // The link comes from the downloaded list. One that fails the test is left out, but the
        // notice itself is still shown; an accepted one is escaped before it goes into the markup.
        if (IsWebLink(link)) {
            const QString escaped = link.toHtmlEscaped();
            text += QCoreApplication::translate("HDRMainWindow", "Zum Download bitte den Link anklicken") +
                    "</font><br/>" + "<font size=\"5\" color=\"#1f0000\"><a href=\"" + escaped + "\">" + escaped +
                    "</a></font><br/>";
        } else {
            text += "</font><br/>";
        }
        m_sUpdateText = text + "</p></center>";
    }
    showUpdateInformation(false);
    // Called after showUpdateInformation has returned, and also when there is no news, so the
    // receiver can reset its display.
    if (m_fnNewsChanged) m_fnNewsChanged(!m_sNewsText.isEmpty());
}

// An empty m_sUpdateText means that no newer version is known. The automatic call passes false and
// then stays silent; with true the user gets the "current version" text instead.
void CDownloads::showUpdateInformation(bool bShowAlways) {
    if (m_sUpdateText.isEmpty() && !bShowAlways) return;
    const bool wide = DownloadsWideScreen();
    QString text = m_sUpdateText;
    QString style;
    if (text.isEmpty()) {
        text = "<center><p><font size=\"5\" color=\"#001f00\">" +
               QCoreApplication::translate("HDRMainWindow", "Sie benutze die aktuelle Version") + "</font></center>";
        style = wide ? "QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:110px; min-height: 30px}"
                     : "QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:80px; min-height: 20px}";
    } else {
        style = wide ? "QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:80px; min-height: 30px}"
                     : "QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:50px; min-height: 20px}";
    }
    HDRMessageBox box(m_pDialogParent, QMessageBox::Information,
                      QCoreApplication::translate("HDRMainWindow", "Update-Information"), text, QString(),
                      QCoreApplication::translate("HDRMainWindow", "Ok"));
    // Both texts are built as HTML, so the format is set rather than left to detection.
    box.setTextFormat(Qt::RichText);
    box.setStyleSheet(style);
    GUI::ExecMessageBox(box);
}

// Only logs the text; nothing is stored or evaluated, so a late reply can simply be dropped.
void CDownloads::statTextDownloaded() {
    if (MP_TimerElapsedMs(m_dStartTime) > kDownloadWindowMs) {
        std::cout << "StatText skipped (2000ms elapsed)" << std::endl;
        return;
    }
    std::cout << "---------- downloaded stat/*.txt ------------" << std::endl;
    if (m_pStatTextDownloader) std::cout << QString::fromLatin1(m_pStatTextDownloader->receivedData()).toStdString() << std::endl;
    std::cout << "------ end downloaded stat/*.txt ------------" << std::endl;
}
