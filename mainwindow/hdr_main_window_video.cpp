// The animation video: a before-and-after wipe of the current picture as 14 captioned JPEG
// frames of 800 x 600, packed into a QuickTime movie (quicktime_movie.h) and opened in the
// desktop's default application.
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>
#include <QUrl>
#include <iostream>
#include <memory>
#include <new>

#include "app/progress.h"
#include "core/mp_progress.h"
#include "core/mp_buffers.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "app/cropdata.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow/options/hdr_options_window.h"
#include "mainwindow/quicktime_movie.h"
#include "series/exposure_series.h"

// Builds each frame at the full picture size, scales it down, centres the work on one fixed canvas
// and stores it as a JPEG in a temporary folder, from which QuickTimeMovie::Write packs the files
// in list order. The three pixel buffers are reused from frame to frame. The checks that can end
// the command early come before the progress step begins, so no step is left open. Only a movie
// that was written is opened, through m_fnOpenMovieFile when that is set.
void HDRMainWindow::openMovieFile(const QString& path) {
    if (m_fnOpenMovieFile) {
        m_fnOpenMovieFile(path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void HDRMainWindow::createAnimationVideo(int quality, const QString& author, const QString& title) {
    CExposureSeries* series = m_pExposureSeries;
    if (!series) return;
    MP_UI_ReleaseScratchBuffer();
    // Picture b is the series' own image; picture a the image shown now (the post-processing
    // result in post-processing mode, when it has the series' size).
    int w = series->WorkingWidth(), h = series->WorkingHeight();
    const u16* b = series->WorkingImage();
    if (!b) b = getMasterImage(w, h);  // not merged yet: the view shows the master
    // The size is tested after both sources have been tried, because the buffers below are
    // allocated from it.
    if (!b || w < 1 || h < 1) return;
    const u16* a = b;
    if (isPostProcessingMode()) {
        int rw = 0, rh = 0;
        const u16* result = getPostProcessedImage(rw, rh);
        // ComposeWipeFrame takes one size for both pictures, so a result of another size must not
        // be used. The wipe then runs between two identical pictures.
        if (result && rw == w && rh == h) a = result;
    }
    int sw = 0, sh = 0;
    QuickTimeMovie::ScaledSize(w, h, &sw, &sh);
    // Three 16-bit values per pixel: 6000 x 4000 needs 72 million values, or 144 MB. The casts
    // come before the multiplication because large pictures would overflow an int, and nothrow
    // turns a lack of memory into a null pointer.
    std::unique_ptr<u16[]> frame(new (std::nothrow) u16[size_t(w) * size_t(h) * 3]);
    std::unique_ptr<u16[]> scaled(new (std::nothrow) u16[size_t(sw) * size_t(sh) * 3]);
    std::unique_ptr<u16[]> canvas(new (std::nothrow) u16[size_t(QuickTimeMovie::kWidth) * QuickTimeMovie::kHeight * 3]);
    if (!frame || !scaled || !canvas) return;

    QString folder = getLastSaveValue("lastDialogPath");
    // A results folder set in the options wins over the folder used last.
    const QString results = m_pOptionsWindow ? m_pOptionsWindow->resultsPath() : QString();
    if (!results.isEmpty()) folder = results;
    const QDate date = QDate::currentDate();
    // The colons are taken out of the time because Windows does not allow them in file names:
    // 14:07:09 becomes 140709.
    const QString name = QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL LUMORA") + "_" +
                         QString::asprintf("%04d%02d%02d", date.year(), date.month(), date.day()) + "_" +
                         QTime::currentTime().toString().remove(':');
    QString moviePath = askSaveFileName(tr("Video speichern"), folder + "/" + name, ";;Quicktime (*.mov)", nullptr);
    if (moviePath.isEmpty()) return;
    // Counted as soon as a path is chosen, so a movie that fails later is included.
    if (m_pHDRStatistic) m_pHDRStatistic->Count("m_iVideoCreated", 1);

    SCropData caption;
    // The separator appears only between two texts: "Harbour" and "Studio" give "Harbour -
    // Studio", while a single one stands alone.
    if (author.isEmpty())
        caption.strText = title;
    else if (title.isEmpty())
        caption.strText = author;
    else
        caption.strText = title + " - " + author;
    caption.bTextBackground = true;
    caption.iTextSize = 0;

    HDRProgressThread progress(1, 0);
    BeginProgressStep(14, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Video"));
    // The frames go to a folder of their own inside the settings folder, readable only by the
    // user, and are removed with it.
    QDir().mkpath(m_sUserSettingsPath);
    // Qt replaces the XXXXXX with random characters but does not create parent folders, hence the
    // mkpath before it.
    QTemporaryDir frameFolder(m_sUserSettingsPath + "videoframes-XXXXXX");
    QStringList frameFiles;
    if (!frameFolder.isValid()) {
        PostProgressMessage(14, tr("Dateifehler:") + " " + frameFolder.path() + " " + tr("konnte nicht erstellt werden"), 2);
    } else {
        for (int k = 0; k < QuickTimeMovie::kFrames; ++k) {
            QuickTimeMovie::ComposeWipeFrame(k, w, h, a, b, frame.get());
            // The source rectangle leaves out 3 % at every edge: of a width of 4000 the columns
            // from 120 to 3880 are used.
            MP_MT_ResampleRGB48(float(sw), float(sh), float(sw), float(w), float(h), 0.03f * float(w), 0.03f * float(h),
                                0.97f * float(w), 0.97f * float(h), frame.get(), scaled.get());
            QuickTimeMovie::PlaceOnCanvas(scaled.get(), sw, sh, canvas.get());
            const QString file = frameFolder.filePath(QString::asprintf("%04d.jpg", k));
            writeResultImage(file, canvas.get(), quality, false, nullptr, QuickTimeMovie::kWidth,
                             QuickTimeMovie::kHeight, QString(), &caption);
            frameFiles.append(file);
            // The last frame reaches 0.995; the rest is kept for packing and cleaning up.
            SetStepProgress(14, float(k + 1) / 14.0f * 0.995f);
        }
    }

    if (!moviePath.endsWith(".mov", Qt::CaseInsensitive)) moviePath += ".mov";
    // Without a frame folder Write is not called, and the message for the movie follows the one
    // for the folder.
    const bool written = frameFolder.isValid() && QuickTimeMovie::Write(moviePath, frameFiles);
    if (!written)
        PostProgressMessage(14, tr("Dateifehler:") + " " + moviePath + " " + tr("konnte nicht erstellt werden"), 2);

    // The frames may go only now, after Write has read them.
    for (const QString& file : frameFiles) {
        if (!QFileInfo::exists(file)) continue;
        const bool removed = QFile::remove(file);
        std::cout << "Removed: " << (removed ? 1 : 0) << " - " << file.toLocal8Bit().constData() << std::endl;
    }
    frameFolder.remove();
    SetStepProgress(14, 1.0f);
    if (written) openMovieFile(moviePath);
    FinishProgress();
}
