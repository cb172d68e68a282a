// The texts fetched from the maker's server at start-up: the version list (update notice and
// news) and the statistics text. Nothing is fetched unless a server folder is configured.
//
//   settings/link_lumora.ini   (program folder) "versionserver": the server folder, empty: none
//   <folder>versions.ini       the version list: "<prefix>_major", "_minor", "_build",
//                              "_win_url" and the news "<prefix>_de_DE" / "_fr_FR" / "_en_GB"
//   <folder><name>_Windows 64-Bit.txt   the statistics text (only logged)
//   versiondownload.ini        (settings folder) the last complete, non-empty version list
//
// A download that arrives more than 2000 ms after the start time is ignored; the stored version
// list is then evaluated as it is. A newer version than the running one shows the update notice
// in a message box; the news of the user's language is kept for the logo button.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class FileDownloader;
class QWidget;

class CDownloads : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kRunningVersion = 403303822;  // 4.33.3822

    // Told after every evaluation of the version list whether there is a news text.
    using NewsChanged = std::function<void(bool hasNews)>;

    // settingsFolder: the per-user settings folder (with "/"); dialogParent: the parent of the
    // message boxes; timeoutMs: how long a reply may take.
    CDownloads(const QString& settingsFolder, QWidget* dialogParent, NewsChanged newsChanged = nullptr,
               int timeoutMs = 10000);
    ~CDownloads() override;

    // The server folder of the setting "versionserver" (settings/link_lumora.ini of the current
    // folder); empty when there is none.
    static QString versionServerFolder();
    // The key prefix of this program in the version list, and a version as one number.
    static QString versionKeyPrefix();
    static qint64 versionNumber(qint64 major, qint64 minor, qint64 build);

    // The moment (MP_TimerNow) the 2000 ms window of the downloads starts.
    void setStartTime(double time) { m_dStartTime = time; }
    // Starts both downloads from the server folder; an empty folder fetches nothing.
    void startDownloads(const QString& serverFolder);
    // The update notice; with bShowAlways also the box saying that the version is current.
    void showUpdateInformation(bool bShowAlways);

    QString updateText() const { return m_sUpdateText; }
    // The downloaded news text; empty when there is none. The setter stands for a download.
    QString newsText() const { return m_sNewsText; }
    void setNewsText(const QString& text) { m_sNewsText = text; }
    // The downloads of the last start (null before one).
    const FileDownloader* versionDownloader() const { return m_pVersionDownloader; }
    const FileDownloader* statTextDownloader() const { return m_pStatTextDownloader; }

private slots:
    void versionTextDownloaded();
    void statTextDownloaded();

private:
    QString m_sSettingsFolder;
    QWidget* m_pDialogParent;
    NewsChanged m_fnNewsChanged;
    int m_iTimeoutMs;
    double m_dStartTime = 0.0;
    FileDownloader* m_pVersionDownloader = nullptr;
    FileDownloader* m_pStatTextDownloader = nullptr;
    QString m_sUpdateText;
    QString m_sNewsText;
};
