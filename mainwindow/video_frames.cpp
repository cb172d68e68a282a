// A video opened as an image sequence (see video_frames.h).
#include "video_frames.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <algorithm>
#include <iostream>

#include "mainwindow/question_box_style.h"
#include "app/progress.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "gui_dialogs.h"
#include "gui_window_services.h"
#include "helper_files.h"

namespace {

// Walks the user through a chain of question boxes, runs the external extractor on the chosen
// video, and hands a thinned-out list of the written images to the host. loadVideo drives
// everything: askQuestion turns each box into an index that selects from a table or branch, and a
// negative index ends the command. The two static helpers derive the frame folder and the load
// order from their arguments alone. m_sLastError links extraction to the steps after it: it is
// cleared first, and a non-empty text stops the listing and opening of frames. Host callbacks are
// tested before use, so a missing one skips its step.
QString VideoText(const char* text) { return QCoreApplication::translate("CExposureSeries", text); }

}  // namespace

// A question box of this command: the index of the clicked choice, -1 for "Abbrechen" or a box
// closed otherwise. With choicesRejectRole the choices are in the reject role as well.
int CVideoFrames::askQuestion(int icon, const QString& text, const QString& informative, const QStringList& choices,
                              int minWidth, bool choicesRejectRole) {
    QMessageBox box;
    box.setIcon(QMessageBox::Icon(icon));
    box.setText(text);
    box.setInformativeText(informative);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices) {
        QPushButton* button =
            box.addButton(choice, choicesRejectRole ? QMessageBox::RejectRole : QMessageBox::ActionRole);
        // The list is still empty only for the first choice, so that one alone gets the green
        // style; the button must be appended after this test.
        if (buttons.isEmpty() && m_Host.services) m_Host.services->SetGreenButtonStyle(button);
        buttons << button;
    }
    // Cancel is deliberately not put into the list: indexOf then finds nothing and gives the -1
    // that callers test for.
    QPushButton* cancel = box.addButton(VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen")),
                                        QMessageBox::RejectRole);
    if (m_Host.services) m_Host.services->SetRedButtonStyle(cancel);
    // Escape and the window's close button act as cancel here. With the choices in the reject role
    // too, no escape button is named.
    if (!choicesRejectRole) box.setEscapeButton(cancel);
    const QString style = QString::fromLatin1(kQuestionBoxStyle).arg(minWidth);
    box.setStyleSheet(m_Host.services ? m_Host.services->ResolveStyleTokens(style) : style);
    GUI::ExecMessageBox(box);
    // Buttons were appended in the order of the choices, so the index can be used directly on the
    // callers' parallel tables.
    return int(buttons.indexOf(box.clickedButton()));
}

QString CVideoFrames::frameExtractor() const {
    const QString folder = m_sProgramFolder.isEmpty() ? QDir::currentPath() : m_sProgramFolder;
    return folder + "/ffmpeg/" + "ffmpeg";
}

// The path needs "/" separators, as both parts are cut at the last one. Every dot of the name is
// replaced, not only the one before the extension: "/v/my.clip.mp4" with "JPG" gives
// "/v/my_clip_mp4_jpg/". Keeping the extension and format in the name separates videos that differ
// only in these.
QString CVideoFrames::VideoFrameFolder(const QString& videoPath, const QString& format) {
    const QString name = videoPath.mid(videoPath.lastIndexOf('/') + 1);
    const QString folder = videoPath.left(videoPath.lastIndexOf('/'));
    return folder + "/" + QString(name).replace('.', '_') + "_" + format.toLower() + "/";
}

// A step below 1 counts as 1, which keeps the loop advancing. Seven frames with step 3 give
// indexes 0, 3 and 6, and the descending sort, which ignores case, returns them as 6, 3, 0.
QStringList CVideoFrames::VideoFramesToLoad(const QString& frameFolder, const QStringList& frames, int step) {
    QStringList chosen;
    for (int i = 0; i < frames.size(); i += std::max(1, step)) chosen << frameFolder + frames[i];
    std::sort(chosen.begin(), chosen.end(),
              [](const QString& a, const QString& b) { return a.toLower() > b.toLower(); });
    return chosen;
}

void CVideoFrames::loadVideo(bool forceNewProject) {
    // Later steps read an empty text as success, so the failure of an earlier run must not survive
    // into this one.
    m_sLastError.clear();
    const QString title = QCoreApplication::translate("HDRMainWindow", "Video in Bildsequenz umwandeln");
    if (m_bWarningPending) {
        const int answer = askQuestion(
            QMessageBox::Warning, VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Video in Bildsequenz umwandeln")),
            VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Video als Sequenz einladen Warnungen")),
            {VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Akzeptieren"))}, 220, true);
        if (answer != 0) return;
        // Cleared only after acceptance: a declined warning is asked again at the next call.
        m_bWarningPending = false;
    }

    // The video file.
    QString folder = m_Host.lastDialogFolder ? m_Host.lastDialogFolder() : QString();
    const QString single = m_Host.singleImageFolder ? m_Host.singleImageFolder() : QString();
    // The options' folder wins over the last dialog folder; the movies location is used only when
    // both are empty.
    if (!single.isEmpty()) folder = single;
    if (folder.isEmpty()) folder = Helper::GetMoviesLocation();
    QString video;
    if (m_fnVideoFileDialog)
        video = m_fnVideoFileDialog();
    else if (m_Host.askVideoFile)
        video = m_Host.askVideoFile(title, folder);
    if (!video.isEmpty() && single.isEmpty() && m_Host.setLastDialogFolder) m_Host.setLastDialogFolder(video);
    if (video.isEmpty()) return;

    const int preparation = askQuestion(
        QMessageBox::Question, VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Bildvorbereitung anzeigen")),
        VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Wollen Sie die Bildvorbeitung öffnen?")),
        {VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "ohne Bildvorbereitung")),
         VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "mit Bildvorbereitung"))},
        220);
    if (preparation < 0) return;
    if (preparation == 1 && m_Host.showLoadOptions) m_Host.showLoadOptions();

    // Same order as the button texts below, because the answer indexes this table.
    static const char* const kFormats[] = {"JPG", "BMP", "PNG"};
    const int format = askQuestion(
        QMessageBox::Question, VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Bildformat wählen")),
        VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "In welchem Bildformat möchten Sie die Bildsequenz erzeugen?")),
        {"JPG", "BMP", "PNG"}, 220);
    if (format < 0) return;
    const QString ending = "." + QString(kFormats[format]).toLower();
    const QString frameFolder = VideoFrameFolder(video, kFormats[format]);
    // The extractor itself replaces %05d with a running number padded to five digits, which makes
    // name order equal frame order up to 99999.
    const QString pattern = frameFolder + "frame_%05d" + ending;

    QStringList frames;
    {
        // The surrounding block ends this object's life before the error box or the next question
        // appears.
        HDRProgressThread progress(1, 0);
        BeginProgressStep(1, false);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Video in Bildsequenz umwandeln"));
        SetStepProgress(1, 0.0f);
        if (!QFileInfo(frameFolder).isDir()) QDir().mkdir(frameFolder);
        SetStepProgress(1, 0.02f);

        const QString program = frameExtractor();
        // Each entry reaches the program as one argument, so a video path with spaces needs no
        // quoting.
        const QStringList arguments{"-i", video, "-q:v", "2", pattern};
        const QFileInfo info(program);
        if (!info.exists() || !info.isExecutable()) {
            m_sLastError = QCoreApplication::translate(
                               "HDRMainWindow", "Das Programm zur Umwandlung von Videos wurde nicht gefunden:") +
                           "\n" + QDir::toNativeSeparators(program);
        } else {
            QProcess process;
            process.setProgram(program);
            process.setArguments(arguments);
            // With the null device as input the program cannot sit waiting for an answer on the
            // console.
            process.setStandardInputFile(QProcess::nullDevice());
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.setStandardOutputFile(QProcess::nullDevice());
            std::cout << "Video: " << program.toStdString() << " " << arguments.join(' ').toStdString() << std::endl;
            process.start();
            QString failure;
            if (!process.waitForStarted(10000)) {
                failure = process.errorString();
            } else {
                // Started after the program is running, so the wait of up to 10 seconds for its
                // start does not count towards the time-out.
                QElapsedTimer timer;
                timer.start();
                // The events processed between the waits may deliver the program's end themselves;
                // waitForFinished then answers false for good, so the state ends the loop.
                while (process.state() != QProcess::NotRunning && !process.waitForFinished(100)) {
                    // Keeps the windows repainting during the wait while holding back clicks and
                    // keys, so the user cannot start another command from here.
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                    // Looked at after each wait of at most 100 ms, so a cancel takes effect
                    // quickly.
                    if (MP_UI_GetAbort() || MP_UI_GetStopRequest()) {
                        failure = QCoreApplication::translate("HDRMainWindow", "abgebrochen");
                        break;
                    }
                    if (timer.elapsed() > m_iTimeoutMs) {
                        failure = QCoreApplication::translate("HDRMainWindow", "Zeitüberschreitung");
                        break;
                    }
                }
                // A text at this point means the loop was left by cancel or time-out, with the
                // program possibly still running. It is killed and given up to 5 seconds to end
                // before the QProcess object is destroyed.
                if (!failure.isEmpty()) {
                    process.kill();
                    process.waitForFinished(5000);
                } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
                    failure = QString("exit %1").arg(process.exitCode());
                }
            }
            if (!failure.isEmpty())
                m_sLastError = QCoreApplication::translate(
                                   "HDRMainWindow", "Das Programm zur Umwandlung von Videos ist fehlgeschlagen:") +
                               "\n" + QDir::toNativeSeparators(program) + " (" + failure + ")";
        }
        SetStepProgress(1, 0.9f);
        // Frames are listed only after a successful run; after a failure the list stays empty and
        // the command ends below.
        if (m_sLastError.isEmpty())
            frames = QDir(frameFolder).entryList({"*" + ending}, QDir::Files, QDir::Name);
        SetStepProgress(1, 1.0f);
        FinishProgress();
    }
    if (!m_sLastError.isEmpty()) {
        std::cout << m_sLastError.toStdString() << std::endl;
        HDRMessageBox box(m_Host.dialogParent, QMessageBox::Warning, title, m_sLastError, QString(),
                          QCoreApplication::translate("HDRMainWindow", "Ok"));
        box.setStyleSheet(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                                         : "QPushButton{min-width:80px; min-height: 30px}");
        GUI::ExecMessageBox(box);
        return;
    }

    // Parallel to the six choices below: index 3, "Jedes 10-te Bild", takes step 10.
    static const int kSteps[] = {1, 2, 5, 10, 30, 50};
    // The count goes into the text where its translation has a place for it.
    QString question = VideoText(
        QT_TRANSLATE_NOOP("CExposureSeries", "Möchten Sie die aus dem Video erzeugte Bildsequenz direkt einladen?"));
    // QString::arg warns when the text has no place marker, hence the test.
    if (question.contains("%1")) question = question.arg(int(frames.size()), 0, 10, QChar(' '));
    const int stepIndex = askQuestion(
        QMessageBox::Question,
        VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Bildsequenz aus Video direkt einladen?")),
        question,
        {VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Jedes Bild")),
         VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 2-te Bild")),
         VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 5-te Bild")),
         VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 10-te Bild")),
         VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 30-te Bild")),
         VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 50-te Bild"))},
        120);
    // Cancelling here only skips the opening; the extracted images stay in their folder.
    if (stepIndex < 0) return;
    // With 95 frames and step 30 the indexes 0, 30, 60 and 90 are taken, and the frame at index 90
    // comes first.
    const QStringList chosen = VideoFramesToLoad(frameFolder, frames, kSteps[stepIndex]);
    if (m_Host.openFrames) m_Host.openFrames(chosen, forceNewProject);
}
