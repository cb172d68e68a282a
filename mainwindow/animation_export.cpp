// The before-and-after exports (see animation_export.h): the web animation and the animation
// video.
#include "animation_export.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTime>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>

#include "app/progress.h"
#include "core/mp_buffers.h"
#include "core/mp_progress.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "app/cropdata.h"
#include "mainwindow/quicktime_movie.h"
#include "mainwindow/translated_keys.h"
#include "mainwindow/web_animation_frames.h"

namespace {

// The export loop, the page's script and its list of images all count with this value, so the
// files 0000.jpg to 0013.jpg match the ids FP0 to FP13.
constexpr int kWebFrames = CWebAnimationFrames::kFrames;

// A heading text as the page holds it: markup characters escaped, and every character outside
// 7-bit ASCII as a numeric reference, so that the page reads the same in any 8-bit encoding.
QString WebPageText(const QString& text) {
    // Escaping the markup has to come first: done after the loop it would turn the "&" of a
    // finished "&#228;" into "&amp;" and the page would show the code instead of the letter.
    const QString escaped = text.toHtmlEscaped();
    QString out;
    out.reserve(escaped.size());
    for (const QChar c : escaped) {
        // ASCII passes through unchanged, while a letter such as U+00E4 becomes "&#228;".
        if (c.unicode() < 128)
            out += c;
        else
            out += QString("&#%1;").arg(int(c.unicode()));
    }
    return out;
}

// The progress message of a file or folder that could not be made.
QString NotCreatedText(const QString& path) {
    return QCoreApplication::translate("HDRMainWindow", "Dateifehler:") + " " + path + " " +
           QCoreApplication::translate("HDRMainWindow", "konnte nicht erstellt werden");
}

}  // namespace

// Only one side is limited and the other follows in proportion, with its fraction cut off: 3000 x
// 2000 gives 1280 x 853, and 2000 x 3000 gives 682 x 1024. A square picture takes the landscape
// branch, so 2000 x 2000 gives 1280 x 1280. Smaller pictures keep their size and are not enlarged.
void CAnimationExport::WebAnimationSize(int width, int height, int* outWidth, int* outHeight) {
    if (height > width && height > 1024) {
        *outHeight = 1024;
        *outWidth = int(double(width) * 1024.0 / double(height));
    } else if (height <= width && width > 1280) {
        *outWidth = 1280;
        *outHeight = int(double(height) * 1280.0 / double(width));
    } else {
        *outWidth = width;
        *outHeight = height;
    }
}

// Gives the split column of one frame. For a width of 1000 the frames 0 to 4 split at 0, 200, 400,
// 600 and 800, the result growing in from the left. Frames 5 to 9 split at 0 and show the result
// alone, and 10 to 13 split at 200 to 800 while the earlier picture grows back. Frame 0 then shows
// that picture whole, which closes the loop.
int CAnimationExport::WebAnimationSplit(int frame, int width, bool* resultLeft) {
    // Frames 0..4 show the result left of the split, 5..13 the image before it.
    *resultLeft = frame < 5;
    // A split at 0 leaves nothing on the left side, so the picture on the right fills the frame:
    // the earlier one for frame 0, the result for 5 to 9.
    if (frame == 0 || (frame >= 5 && frame <= 9)) return 0;
    const int j = frame < 5 ? frame : frame - 9;
    // The product is formed in 64 bits so that a very wide picture cannot overflow int before the
    // division.
    return int((long long)j * width / 5);
}

QStringList CAnimationExport::WebAnimationPage(const QString& title, const QString& author, const QString& homepage,
                                               const QDateTime& now) {
    const QString t = ProgramTexts::DisplayName() + " " + ProgramTexts::EditionName() + " - " +
                      ProgramTexts::VersionText();
    QStringList l;
    l << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";
    l << "<html xmlns=\"http://www.w3.org/1999/xhtml\">";
    l << "<head>";
    l << " <title>" + t + "</title>";
    l << "<SCRIPT language=\"JavaScript\">;";
    l << "var DelayMs = " + QString::number(1000) + ";";
    l << "var AnimationArr = new Array ();";
    l << "    AnimationArr[0] = new Array ();";
    // In the script's array, entry 1 is the number of frames, entry 2 the frame now shown and
    // entry 3 the handle of the running timer.
    l << "    AnimationArr[0][1] = " + QString::number(kWebFrames) + ";";
    l << "    AnimationArr[0][2] = 0;";
    l << "    AnimationArr[0][3] = null;";
    l << "function StartAnimation() {" << "    for (var i = 0; i < AnimationArr.length; i++)" << "        Next(i);"
      << "}";
    // The onload handler is set before src changes, so the wait for the next frame starts only
    // once this one has loaded.
    l << "function ShowImage(idx) {"
      << "    var ImageAnimator = window.document.getElementById(\"Animation\");"
      << "    var CurrentImage = window.document.getElementById(\"FP\" + AnimationArr[0][2]);"
      << "    ImageAnimator.onload = NextImage;" << "    ImageAnimator.src = CurrentImage.src;" << "}";
    // Steps on and wraps: after frame 13 the counter reaches 14, which is above 14 - 1, and goes
    // back to 0. As the counter starts at 0, the first call shows frame 1 in place of the 0000.jpg
    // already on the page.
    l << "function Next(idx) {" << "    AnimationArr[idx][2]++;"
      << "    if (AnimationArr[idx][2] > AnimationArr[idx][1]-1)" << "        AnimationArr[idx][2] = 0;"
      << "    ShowImage(idx);" << "}";
    // As an onload handler this receives an event object, not an index. parseInt then gives NaN
    // and the index falls back to 0, the one animation on the page.
    l << "function NextImage(idx) {" << "    if (isNaN(parseInt(idx)))" << "        idx = 0;"
      << "    AnimationArr[idx][3] = window.setTimeout('Next('+idx+')', DelayMs);" << "}";
    l << "</SCRIPT>";
    l << "<style>" << "    BR.clear {" << "        height: 2px;" << "        font-size: 2px;"
      << "        clear: both;" << "    }";
    l << "    #LoadAllImages {" << "        display: none;" << "    }";
    l << "    #ImageStart {" << "        float: left;" << "        margin: 0 0px;" << "        padding: 3px;"
      << "        border: 3px solid #808080;" << "    }";
    l << "    #resolution {" << "        float: left;" << "        margin: 0 0px;" << "        padding: 3px;"
      << "        border: 3px solid #808080;" << "        display: none;" << "    }";
    l << "</style>" << "</head>" << "<body bgcolor=\"#272727\">" << "<font face=Arial,Verdana>";
    const QString ti = WebPageText(title), au = WebPageText(author);
    if (!ti.isEmpty() || !au.isEmpty()) {
        // The dash appears only between two texts; a title or an author alone stands without it,
        // and with neither there is no heading at all.
        const QString heading = ti.isEmpty() ? au : au.isEmpty() ? ti : ti + " - " + au;
        l << " <font size=\"6\" color=\"#cfcfcf\"> " + heading + "</br>";
    }
    l << "<div id=\"frame\">" << " <br class=\"clear\" />" << " <div id=\"content\">" << "  <br class=\"clear\"/>"
      << "  <div id=\"images-container\">";
    l << "    <div id='ImageStart'><img src=\"ImageSequence/0000.jpg\" id=\"Animation\" align=\"left\" "
         "valign=\"top\" /></div>";
    l << "    <div id='resolution'><img src=\"ImageSequence/0000.jpg\" /></div>";
    l << "    <br class=\"clear\"/>" << "  </div>" << " <br class=\"clear\"/>" << " </div>" << " <br class=\"clear\"/>"
      << "</div>";
    // This block is hidden by its style but makes the browser load all the frames in advance.
    // ShowImage takes the address of each frame from these elements, so their ids must keep the
    // form "FP" and number.
    QString all = "<div id=\"LoadAllImages\">";
    for (int k = 0; k < kWebFrames; ++k)
        all += QString::asprintf(" <img src=\"ImageSequence/%04d.jpg\" id=\"FP%d\"/>", k, k);
    l << all + "</div>";
    l << " <font size=\"4\" color=\"#cfcfcf\">" + now.date().toString() + ", " + now.time().toString() +
             "</font></br></br>";
    l << " <font size=\"5\" color=\"#cfcfcf\">" + QCoreApplication::translate("HDRMainWindow", "Erstellt mit") +
             " <a href=\"http://" + homepage + "\">" + t + "</a></font></br>";
    l << "</font>" << "</body>";
    // The window's load event waits for the images in the page, so the animation starts with its
    // frames at hand.
    l << "<SCRIPT language=\"JavaScript\">" << "    window.onload = function() \t{" << "        StartAnimation();"
      << "    }" << "</SCRIPT>";
    l << "</html>";
    return l;
}

// Runs in a fixed order: get the pictures, allocate, ask for folder and crop, make and write the
// frames, then write the page. Everything up to the last dialog can return without a trace on
// disk.
void CAnimationExport::createWebAnimation(int quality, const QString& author, const QString& title) {
    // Cleared before the first early return, so a cancelled or failed export cannot report the
    // page of an earlier one.
    m_sLastWebAnimationPage.clear();
    MP_UI_ReleaseScratchBuffer();
    // Without a series there is nothing to animate.
    const SWipe pictures = m_Host.webAnimationPictures ? m_Host.webAnimationPictures() : SWipe();
    if (!pictures.before) return;
    const int w = pictures.width;
    const int h = pictures.height;
    if (w < 1 || h < 1) return;
    const u16* before = pictures.before;
    // Without a result the earlier picture stands in for it, and all frames then look alike.
    const u16* result = pictures.result ? pictures.result : before;
    int outW = 0, outH = 0;
    WebAnimationSize(w, h, &outW, &outH);
    CWebAnimationFrames animationFrames;
    // Memory is claimed before the dialogs, so the user is not asked for a folder when the export
    // cannot run.
    if (!animationFrames.Allocate(w, h, outW, outH)) return;

    const QString start = m_Host.startFolder ? m_Host.startFolder() : QString();
    const QString caption = QCoreApplication::translate("HDRMainWindow", "Speicherpfad auswählen");
    const QString folder = m_fnFolderDialog ? m_fnFolderDialog()
                                            : QFileDialog::getExistingDirectory(m_Host.dialogParent, caption, start,
                                                                                QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) return;
    SCropData crop;
    // The dialog set on this object wins over the host's. With neither, the crop keeps its
    // defaults and the export goes on.
    if (m_fnCropDialog) {
        if (!m_fnCropDialog(&crop)) return;
    } else if (m_Host.askCrop) {
        if (!m_Host.askCrop(&crop)) return;
    }
    // A caption text alone is enough to hand the crop data to the writer; with neither crop nor
    // text the writer gets a null pointer.
    const bool useCrop = crop.bCrop || !crop.strText.isEmpty();

    // The frames are made on a thread of their own while the writer codes earlier ones.
    animationFrames.Start(result, before);
    // Counted after both dialogs, so a cancelled export does not count.
    if (m_Host.countUsage) m_Host.countUsage("m_iWebAnimCreated");
    HDRProgressThread progress(1, 0);
    BeginProgressStep(14, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Web-Animation"));

    // Taken once, so the folder's name and the date printed on the page agree.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QString name = ProgramTexts::DisplayName() + "_html_" +
                         QString::asprintf("%04d%02d%02d", d.year(), d.month(), d.day()) + "_" +
                         now.time().toString().remove(':');
    const QString animation = folder + "/" + name;
    const QString frames = animation + "/ImageSequence";
    QDir().mkpath(frames);

    // A frame that cannot be written (the writer reports it) or the engine's abort flag ends
    // the export: the files written so far stay, no page is written and nothing is opened.
    bool complete = true;
    for (int k = 0; k < kWebFrames; ++k) {
        // The pixels of frame k are used only between this call and Release(k).
        const u16* frame = animationFrames.Wait(k);
        // Tested after the wait, so an abort that comes in while waiting still stops this frame
        // from being written.
        if (MP_UI_GetAbort()) {
            complete = false;
            break;
        }
        const QString file = frames + QString::asprintf("/%04d.jpg", k);
        // A host without a writer counts as a failed write and ends the export at the first frame.
        const bool written =
            m_Host.writeImage && m_Host.writeImage(file, frame, quality, outW, outH, useCrop ? &crop : nullptr);
        // Stands before the test of the result, so the frame is given back after a failed write
        // too.
        animationFrames.Release(k);
        if (!written) {
            std::cout << "createWebAnimation: frame not written: " << file.toStdString() << std::endl;
            complete = false;
            break;
        }
        // The frames fill the step up to 0.995, with frame 6 at 0.4975; the rest is left for the
        // page.
        SetStepProgress(14, float(k + 1) / float(kWebFrames) * 0.995f);
    }
    // Reached from every way out of the loop, so the frame maker is stopped before the export
    // returns or goes on to the page.
    animationFrames.Stop();
    if (!complete) {
        FinishProgress();
        return;
    }

    const QString page = animation + "/Web.html";
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves no half page under the final name.
    QSaveFile file(page);
    bool pageWritten = false;
    if (file.open(QIODevice::WriteOnly)) {
        QTextStream out(&file);
        const QString homepage = m_Host.homepage ? m_Host.homepage() : QString();
        for (const QString& line : WebAnimationPage(title, author, homepage, now)) out << line << "\n";
        // The text stream buffers what it is given; without the flush the end of the page could be
        // missing when the file is committed.
        out.flush();
        pageWritten = file.commit();
    }
    if (!pageWritten) std::cout << "createWebAnimation: page not written: " << page.toStdString() << std::endl;
    SetStepProgress(14, 1.0f);
    if (pageWritten) {
        m_sLastWebAnimationPage = page;
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
    }
    FinishProgress();
}

// ---- The animation video --------------------------------------------------------------------

void CAnimationExport::openMovieFile(const QString& path) {
    if (m_fnOpenMovie) {
        m_fnOpenMovie(path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Composes, scales and captions each frame as a JPEG in a temporary folder, then packs the files
// into the movie. The frames are deleted after packing, whether or not the movie could be written.
void CAnimationExport::createAnimationVideo(int quality, const QString& author, const QString& title) {
    if (!m_Host.hasSeries || !m_Host.hasSeries()) return;
    MP_UI_ReleaseScratchBuffer();
    // Picture b is the series' own image; picture a the image shown now.
    const SWipe pictures = m_Host.videoPictures ? m_Host.videoPictures() : SWipe();
    const int w = pictures.width, h = pictures.height;
    const u16* b = pictures.before;
    if (!b || w < 1 || h < 1) return;
    const u16* a = pictures.result ? pictures.result : b;
    int sw = 0, sh = 0;
    QuickTimeMovie::ScaledSize(w, h, &sw, &sh);
    // The sizes are multiplied as size_t because 30000 x 30000 x 3 is 2.7 billion and no longer
    // fits an int. The nothrow form gives null when memory is short, which the check below turns
    // into a quiet return before any dialog.
    std::unique_ptr<u16[]> frame(new (std::nothrow) u16[size_t(w) * size_t(h) * 3]);
    std::unique_ptr<u16[]> scaled(new (std::nothrow) u16[size_t(sw) * size_t(sh) * 3]);
    std::unique_ptr<u16[]> canvas(new (std::nothrow) u16[size_t(QuickTimeMovie::kWidth) * QuickTimeMovie::kHeight * 3]);
    if (!frame || !scaled || !canvas) return;

    const QString folder = m_Host.startFolder ? m_Host.startFolder() : QString();
    const QDate date = QDate::currentDate();
    const QString name = QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL LUMORA") + "_" +
                         QString::asprintf("%04d%02d%02d", date.year(), date.month(), date.day()) + "_" +
                         QTime::currentTime().toString().remove(':');
    // A host without a save dialog gives an empty path, which is handled like a cancel.
    QString moviePath =
        m_Host.askSaveFileName ? m_Host.askSaveFileName(QCoreApplication::translate("HDRMainWindow", "Video speichern"),
                                                        folder + "/" + name, ";;Quicktime (*.mov)")
                               : QString();
    if (moviePath.isEmpty()) return;
    if (m_Host.countUsage) m_Host.countUsage("m_iVideoCreated");

    SCropData caption;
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
    QDir().mkpath(m_Host.settingsFolder);
    // The template is appended directly, so settingsFolder must end with "/". The X characters are
    // replaced to give a name not yet in use.
    QTemporaryDir frameFolder(m_Host.settingsFolder + "videoframes-XXXXXX");
    QStringList frameFiles;
    if (!frameFolder.isValid()) {
        PostProgressMessage(14, NotCreatedText(frameFolder.path()), 2);
    } else {
        for (int k = 0; k < QuickTimeMovie::kFrames; ++k) {
            // Composed at the picture's full size, then scaled into a second buffer and placed on
            // the canvas; all three buffers are reused from frame to frame.
            QuickTimeMovie::ComposeWipeFrame(k, w, h, a, b, frame.get());
            // The corners passed for the source leave out 3 percent at each edge: for 1000 x 800
            // they are 30, 24 and 970, 776.
            MP_MT_ResampleRGB48(float(sw), float(sh), float(sw), float(w), float(h), 0.03f * float(w), 0.03f * float(h),
                                0.97f * float(w), 0.97f * float(h), frame.get(), scaled.get());
            QuickTimeMovie::PlaceOnCanvas(scaled.get(), sw, sh, canvas.get());
            const QString file = frameFolder.filePath(QString::asprintf("%04d.jpg", k));
            if (m_Host.writeImage)
                m_Host.writeImage(file, canvas.get(), quality, QuickTimeMovie::kWidth, QuickTimeMovie::kHeight,
                                  &caption);
            // The list keeps the order of the wipe, and the movie is written from it in that
            // order.
            frameFiles.append(file);
            SetStepProgress(14, float(k + 1) / 14.0f * 0.995f);
        }
    }

    // Added after the dialog: "clip" becomes "clip.mov", while "clip.MOV" stays as it is.
    if (!moviePath.endsWith(".mov", Qt::CaseInsensitive)) moviePath += ".mov";
    // An invalid frame folder skips the writing, so the movie's own message follows the one about
    // the folder.
    const bool written = frameFolder.isValid() && QuickTimeMovie::Write(moviePath, frameFiles);
    if (!written)
        PostProgressMessage(14, NotCreatedText(moviePath), 2);

    // Must come after the movie is written, since that is made from these files.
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
