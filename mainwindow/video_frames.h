// A video opened as an image sequence: the external frame extractor ("<program folder>/ffmpeg/
// ffmpeg") writes every frame into a new folder beside the video ("<name>_<ext>_<format>/
// frame_%05d.<format>"), and every frame or every n-th frame is then opened as an exposure
// series, last frame first. The application itself reads no video format. The extractor is
// started with an argument list (never through a shell), without standard input, and can be
// cancelled; it is stopped after a time-out.
//
// The command asks in order: the warning (once per run), the video file, whether the series load
// options are shown first, the frame format, and after the extraction how many frames to open.
// Each question can be cancelled, and nothing is opened then.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
namespace GUI {
class IWindowServices;
}

class CVideoFrames {
public:
    // What the command asks of the window.
    struct SHost {
        QWidget* dialogParent = nullptr;
        // The look of the question boxes.
        GUI::IWindowServices* services = nullptr;
        // The last dialog folder and the options' folder of single images (empty: not set); a
        // chosen video becomes the last dialog folder only without the options' folder.
        std::function<QString()> lastDialogFolder;
        std::function<void(const QString& file)> setLastDialogFolder;
        std::function<QString()> singleImageFolder;
        // The open dialog of videos (caption, start folder): the chosen file, empty for cancel.
        std::function<QString(const QString& caption, const QString& folder)> askVideoFile;
        // The series load options, shown when the user asks for them.
        std::function<void()> showLoadOptions;
        // Opens the chosen frames as a series.
        std::function<void(const QStringList& files, bool forceNewProject)> openFrames;
    };

    explicit CVideoFrames(SHost host) : m_Host(std::move(host)) {}

    // The command: asks, extracts and opens (see above).
    void loadVideo(bool forceNewProject = true);
    // Why the last extraction failed (shown in a message box too); empty when it did not.
    QString lastError() const { return m_sLastError; }

    // The frame extractor of the program folder (the current folder unless set).
    QString frameExtractor() const;
    void setProgramFolder(const QString& folder) { m_sProgramFolder = folder; }
    // How long the extractor may run (default 30 minutes).
    void setExtractorTimeout(int milliseconds) { m_iTimeoutMs = milliseconds; }
    // The video file in place of the host's dialog (empty for cancel).
    void setVideoFileDialog(std::function<QString()> dialog) { m_fnVideoFileDialog = std::move(dialog); }

    // The frame folder of a video ("/" separators) for a format ("JPG", "BMP", "PNG"), with a
    // final "/"; the frames of a step from a folder's sorted frame names, last frame first.
    static QString VideoFrameFolder(const QString& videoPath, const QString& format);
    static QStringList VideoFramesToLoad(const QString& frameFolder, const QStringList& frames, int step);

private:
    int askQuestion(int icon, const QString& text, const QString& informative, const QStringList& choices,
                    int minWidth, bool choicesRejectRole = false);

    SHost m_Host;
    QString m_sLastError;
    QString m_sProgramFolder;
    int m_iTimeoutMs = 30 * 60 * 1000;
    bool m_bWarningPending = true;
    std::function<QString()> m_fnVideoFileDialog;
};
