// The before-and-after exports of the current picture: a wipe between the picture before
// post-processing and the result.
//
// The web animation: 14 JPEG frames (at most 1280 wide, 1024 high for portrait pictures) in
// "<folder>/<program>_html_<yyyymmdd>_<hhmmss>/ImageSequence/%04d.jpg" and one page "Web.html"
// beside them whose script shows them one a second, forever. The page is written last (a frame
// that cannot be written or an abort ends the export without it) and opened with the desktop's
// URL handler.
//
// The animation video: 14 captioned frames of 800 x 600 packed into a QuickTime movie (".mov",
// see quicktime_movie.h) that is opened in the desktop's default application; the frames live in
// a private folder of the settings folder until the movie is written.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QDateTime;
class QWidget;
struct SCropData;

class CAnimationExport {
public:
    // The two pictures of a wipe, RGB48 of one size (only read): the picture before
    // post-processing and the result; before is null when there is nothing to export.
    struct SWipe {
        const quint16* before = nullptr;
        const quint16* result = nullptr;
        int width = 0, height = 0;
    };
    // What the exports ask of the window.
    struct SHost {
        QWidget* dialogParent = nullptr;
        QString settingsFolder;                          // with "/"
        std::function<bool()> hasSeries;                 // an exposure series is open
        std::function<SWipe()> webAnimationPictures;     // the series' merged image and the result shown
        std::function<SWipe()> videoPictures;            // the series' image (or master) and the result
        std::function<QString()> startFolder;            // where the folder and file dialogs start
        std::function<QString()> homepage;               // the home page the web page links to
        // Asks for the crop of the frames (the crop window): false for cancel.
        std::function<bool(SCropData* crop)> askCrop;
        // The save dialog (caption, default path, filter list): the chosen file, empty for cancel.
        std::function<QString(const QString&, const QString&, const QString&)> askSaveFileName;
        // The central result-image writer: true when the file was written.
        std::function<bool(const QString& file, const quint16* pixels, int quality, int width, int height,
                           const SCropData* crop)>
            writeImage;
        std::function<void(const QString& counter)> countUsage;
    };

    explicit CAnimationExport(SHost host) : m_Host(std::move(host)) {}

    // The web animation (JPEG quality 1..100, the page's heading from title and author).
    void createWebAnimation(int quality, const QString& author, const QString& title);
    // The animation video; nothing without a series.
    void createAnimationVideo(int quality, const QString& author, const QString& title);
    // The page of the last web animation; empty when the last one wrote none.
    QString lastWebAnimationPage() const { return m_sLastWebAnimationPage; }

    // The frame size for a picture of width x height (at most 1280 wide, 1024 high for portrait
    // pictures), the split column of frame k and which picture lies left of it, and the page's lines.
    static void WebAnimationSize(int width, int height, int* outWidth, int* outHeight);
    static int WebAnimationSplit(int frame, int width, bool* resultLeft);
    static QStringList WebAnimationPage(const QString& title, const QString& author, const QString& homepage,
                                        const QDateTime& now);

    // Dialogs in place of the system's: the folder of the web animation (empty for cancel), the
    // crop of its frames (false for cancel), and the opening of a written movie.
    void setWebAnimationFolderDialog(std::function<QString()> dialog) { m_fnFolderDialog = std::move(dialog); }
    void setWebAnimationCropDialog(std::function<bool(SCropData*)> dialog) { m_fnCropDialog = std::move(dialog); }
    void setMovieOpener(std::function<void(const QString&)> opener) { m_fnOpenMovie = std::move(opener); }

private:
    void openMovieFile(const QString& path);

    SHost m_Host;
    QString m_sLastWebAnimationPage;
    std::function<QString()> m_fnFolderDialog;
    std::function<bool(SCropData*)> m_fnCropDialog;
    std::function<void(const QString&)> m_fnOpenMovie;
};
