// The web animation: 14 JPEG frames that wipe between the image before post-processing and the
// result, and one page whose script shows them one a second, forever. The page is opened with
// the desktop's URL handler when it is written.
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QTextStream>
#include <QTime>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>

#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_buffers.h"
#include "core/mp_progress.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "docks/hdr_exposure_dock.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/options/hdr_options_window.h"
#include "mainwindow/translated_keys.h"
#include "mainwindow/web_animation_frames.h"
#include "modules/tools/crop_window.h"
#include "postprocessing/pp_result_cache.h"
#include "series/exposure_series.h"

namespace {

// The export loop, the frame count in the page's script and the hidden preload list all take their
// length from this constant, so the page asks for exactly the files that a complete export writes.
constexpr int kWebFrames = CWebAnimationFrames::kFrames;

// A heading text as the page holds it: markup characters escaped, and every character outside
// 7-bit ASCII as a numeric reference, so that the page reads the same in any 8-bit encoding.
QString WebPageText(const QString& text) {
    // Markup is escaped before the numeric references are added. In the reverse order the "&" of
    // each reference would itself be escaped and the page would show the reference as text.
    const QString escaped = text.toHtmlEscaped();
    QString out;
    out.reserve(escaped.size());
    for (const QChar c : escaped) {
        // Code 127 and below passes unchanged. "ä" has code 228 and becomes "&#228;".
        if (c.unicode() < 128)
            out += c;
        else
            out += QString("&#%1;").arg(int(c.unicode()));
    }
    return out;
}

}  // namespace

// Fits the image into the page without ever enlarging it: the height of a portrait is limited to
// 1024, the width of a landscape or square image to 1280. The other side follows in proportion and
// is cut to a whole number, so 6000 x 4000 gives 1280 x 853 and 4000 x 6000 gives 682 x 1024.
// Testing the longer side is enough, because the other one cannot be larger.
void HDRMainWindow::WebAnimationSize(int width, int height, int* outWidth, int* outHeight) {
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

// Returns the column of the split and tells which image lies left of it. With a width of 1280,
// frames 0 to 4 split at 0, 256, 512, 768 and 1024, so the result grows in from the left. Frames 5
// to 9 split at 0 with the sides exchanged, which holds the full result for five steps. Frames 10
// to 13 split at 256 to 1024 again, now with the earlier image growing, and frame 0 then closes
// the loop.
int HDRMainWindow::WebAnimationSplit(int frame, int width, bool* resultLeft) {
    // Frames 0..4 show the result left of the split, 5..13 the image before it.
    *resultLeft = frame < 5;
    if (frame == 0 || (frame >= 5 && frame <= 9)) return 0;
    // Frame 10 becomes step 1 and frame 13 step 4. The product below is formed in 64 bits, so a
    // large width cannot overflow before the division.
    const int j = frame < 5 ? frame : frame - 9;
    return int((long long)j * width / 5);
}

// Builds the page as a list of lines without line ends, which the caller adds. The image paths are
// relative, so the page must lie next to the "ImageSequence" folder. The time is passed in rather
// than read here, so that the page and the folder name carry the same moment.
QStringList HDRMainWindow::WebAnimationPage(const QString& title, const QString& author, const QString& homepage,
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
    // Slot 1 holds the number of frames, slot 2 the index of the frame on show and slot 3 the
    // handle of the pending timer.
    l << "    AnimationArr[0][1] = " + QString::number(kWebFrames) + ";";
    l << "    AnimationArr[0][2] = 0;";
    l << "    AnimationArr[0][3] = null;";
    l << "function StartAnimation() {" << "    for (var i = 0; i < AnimationArr.length; i++)" << "        Next(i);"
      << "}";
    // The visible image takes its source from the hidden image with the id "FP" plus the index.
    // The load handler is set before the source, so that the load event of the new frame finds it
    // and schedules the next step.
    l << "function ShowImage(idx) {"
      << "    var ImageAnimator = window.document.getElementById(\"Animation\");"
      << "    var CurrentImage = window.document.getElementById(\"FP\" + AnimationArr[0][2]);"
      << "    ImageAnimator.onload = NextImage;" << "    ImageAnimator.src = CurrentImage.src;" << "}";
    // The index is advanced before the frame is shown. The page starts with 0000.jpg in place, so
    // the first call goes to frame 1; after 13 the index reaches 14 and returns to 0.
    l << "function Next(idx) {" << "    AnimationArr[idx][2]++;"
      << "    if (AnimationArr[idx][2] > AnimationArr[idx][1]-1)" << "        AnimationArr[idx][2] = 0;"
      << "    ShowImage(idx);" << "}";
    // As a load handler this receives the event object instead of an index. That does not parse as
    // a number, so index 0 is used. The delay starts only once a frame has loaded, so a slow load
    // lengthens a step but skips no frame.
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
    // The dash is set only between two texts that are both present. With neither title nor author
    // the heading is left out.
    if (!ti.isEmpty() || !au.isEmpty()) {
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
    QString all = "<div id=\"LoadAllImages\">";
    // These ids are what ShowImage() looks up, and the four-digit names must match those that
    // createWebAnimation() gives the files.
    for (int k = 0; k < kWebFrames; ++k)
        all += QString::asprintf(" <img src=\"ImageSequence/%04d.jpg\" id=\"FP%d\"/>", k, k);
    l << all + "</div>";
    l << " <font size=\"4\" color=\"#cfcfcf\">" + now.date().toString() + ", " + now.time().toString() +
             "</font></br></br>";
    l << " <font size=\"5\" color=\"#cfcfcf\">" + QCoreApplication::translate("HDRMainWindow", "Erstellt mit") +
             " <a href=\"http://" + homepage + "\">" + t + "</a></font></br>";
    l << "</font>" << "</body>";
    // The load event of the window fires after the images of the page have loaded, so the
    // animation starts with its frames at hand.
    l << "<SCRIPT language=\"JavaScript\">" << "    window.onload = function() \t{" << "        StartAnimation();"
      << "    }" << "</SCRIPT>";
    l << "</html>";
    return l;
}

// Runs the export from the choice of images to the opened page. The stored page path is cleared
// first and set only after the page is written, so an empty path afterwards means that no page was
// made.
void HDRMainWindow::createWebAnimation(int quality, QString author, QString title) {
    m_sLastWebAnimationPage.clear();
    MP_UI_ReleaseScratchBuffer();
    // Without a series there is nothing to animate.
    if (!m_pExposureSeries || !m_pExposureSeries->WorkingImage()) return;
    const int w = m_pExposureSeries->WorkingWidth();
    const int h = m_pExposureSeries->WorkingHeight();
    if (w < 1 || h < 1) return;
    const u16* before = m_pExposureSeries->WorkingImage();
    const u16* result = before;
    // The post-processed image is used only while the series dock is hidden and its buffer has the
    // size of the working image, since the frame maker is given one size for both. Otherwise both
    // sides show the working image.
    if (m_pExposureSeriesDock && !m_pExposureSeriesDock->isVisible()) {
        const auto [rw, rh] = postProcessingBufferSize();
        if (postProcessingResultBuffer() && rw == w && rh == h) result = postProcessingResultBuffer();
    }
    int outW = 0, outH = 0;
    WebAnimationSize(w, h, &outW, &outH);
    CWebAnimationFrames animationFrames;
    // The buffers are claimed before any dialog, so a failed allocation ends the export before the
    // user has chosen anything.
    if (!animationFrames.Allocate(w, h, outW, outH)) return;

    const QString results = m_pOptionsWindow ? m_pOptionsWindow->resultsPath() : QString();
    const QString start = results.isEmpty() ? getLastSaveValue("lastDialogPath") : results;
    // A folder function, when set, stands in for the dialog. An empty answer counts as cancelled,
    // and at this point nothing has been started, counted or written.
    const QString folder = m_fnWebAnimationFolder
                               ? m_fnWebAnimationFolder()
                               : QFileDialog::getExistingDirectory(this, tr("Speicherpfad auswählen"), start,
                                                                   QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) return;
    SCropResult crop;
    crop.bCancelled = false;
    if (m_fnWebAnimationCrop) {
        if (!m_fnWebAnimationCrop(&crop.data)) return;
    } else if (m_pCropWindow) {
        crop = m_pCropWindow->Show(0);
        if (crop.bCancelled) return;
    }
    const bool useCrop = crop.data.bCrop || !crop.data.strText.isEmpty();

    // The frames are made on a thread of their own while the writer codes earlier ones.
    animationFrames.Start(result, before);
    countUsage("m_iWebAnimCreated", 1);
    HDRProgressThread progress(1, 0);
    BeginProgressStep(14, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Web-Animation"));

    // The clock is read once for both folder name and page. The colons are taken out of the time
    // because Windows does not allow them in file names: 14:07:09 becomes 140709.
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
        const u16* frame = animationFrames.Wait(k);
        // The flag is read after the wait, so an abort raised while the frame was being made still
        // prevents it from being written.
        if (MP_UI_GetAbort()) {
            complete = false;
            break;
        }
        const QString file = frames + QString::asprintf("/%04d.jpg", k);
        const bool written = writeResultImage(file, frame, quality, false, nullptr, outW, outH, QString(),
                                              useCrop ? &crop.data : nullptr);
        // The frame is released before the write result is tested, so a failed write gives it back
        // too. The pointer must not be used after this.
        animationFrames.Release(k);
        if (!written) {
            std::cout << "createWebAnimation: frame not written: " << file.toStdString() << std::endl;
            complete = false;
            break;
        }
        // The frames fill the bar to 0.995: after the seventh of 14 it stands at 0.4975. The rest
        // is left for the page.
        SetStepProgress(14, float(k + 1) / float(kWebFrames) * 0.995f);
    }
    // Both the full loop and its early exits come through here, so the frame thread is stopped
    // before the function returns.
    animationFrames.Stop();
    if (!complete) {
        FinishProgress();
        return;
    }

    const QString page = animation + "/Web.html";
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial page under
    // the final name.
    QSaveFile file(page);
    bool pageWritten = false;
    if (file.open(QIODevice::WriteOnly)) {
        QTextStream out(&file);
        for (const QString& line : WebAnimationPage(title, author, getHomepageURL(), now)) out << line << "\n";
        // The stream has its own buffer. Without the flush its last part would not have reached
        // the file when commit() closes it.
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
