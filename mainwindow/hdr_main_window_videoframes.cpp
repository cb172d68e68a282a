// A video opened as an image sequence: the external frame extractor writes every frame into a
// new folder beside the video, and every frame or every n-th frame is loaded as an exposure
// series. The application itself reads no video format. The extractor is started with an
// argument list (never through a shell), without standard input, and can be cancelled; it is
// stopped after a time-out.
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
#include "helper_files.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/options/hdr_options_window.h"

namespace {

// Leads from a video file to a loaded exposure series: questions about the file, the preparation
// and the image format, then the run of the extractor, then the choice of how many frames to load.
// A cancelled question ends the command at that point, and frames already extracted stay on the
// disk. m_sLastVideoError links the stages: it is cleared at the start, set by a failed run, and
// tested before frames are listed and again once the progress has ended. Answers travel as
// indexes, so each list of choices must keep the order of the table or test that reads it.
QString VideoText(const char* text) { return QCoreApplication::translate("CExposureSeries", text); }

// A question box of this command: the index of the clicked choice, -1 for "Abbrechen" or a box
// closed otherwise. With acceptRejectRole the choices are in the reject role as well.
int AskVideoQuestion(HDRMainWindow* window, QMessageBox::Icon icon, const QString& text, const QString& informative,
                     const QStringList& choices, int minWidth, bool choicesRejectRole = false) {
    QMessageBox box;
    box.setIcon(icon);
    box.setText(text);
    box.setInformativeText(informative);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices) {
        QPushButton* button =
            box.addButton(choice, choicesRejectRole ? QMessageBox::RejectRole : QMessageBox::ActionRole);
        // The list is still empty for the first choice only, so just that one becomes green.
        if (buttons.isEmpty()) window->setGreenButtonStyle(button);
        buttons << button;
    }
    QPushButton* cancel = box.addButton(VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen")),
                                        QMessageBox::RejectRole);
    window->setRedButtonStyle(cancel);
    // When the choices share the reject role, no escape button is set, and Qt finds none by itself
    // because the role is no longer unique.
    if (!choicesRejectRole) box.setEscapeButton(cancel);
    box.setStyleSheet(window->resolveStyleTokens(QString::fromLatin1(kQuestionBoxStyle).arg(minWidth)));
    GUI::ExecMessageBox(box);
    // Cancel is not in the list, so indexOf gives -1 for it, as it does for a null button.
    return int(buttons.indexOf(box.clickedButton()));
}

}  // namespace

QString HDRMainWindow::videoFrameExtractor() const {
    // Without a configured folder the result depends on the current directory at the time of the
    // call.
    const QString folder = m_sVideoExtractorFolder.isEmpty() ? QDir::currentPath() : m_sVideoExtractorFolder;
    return folder + "/ffmpeg/" + "ffmpeg";
}

// The path must use '/' as separator. "/films/clip.v2.mov" with "JPG" gives
// "/films/clip_v2_mov_jpg/": the old ending stays in the name, so clip.mov and clip.mp4 get
// different folders, and so do two formats of one video.
QString HDRMainWindow::VideoFrameFolder(const QString& videoPath, const QString& format) {
    const QString name = videoPath.mid(videoPath.lastIndexOf('/') + 1);
    const QString folder = videoPath.left(videoPath.lastIndexOf('/'));
    return folder + "/" + QString(name).replace('.', '_') + "_" + format.toLower() + "/";
}

QStringList HDRMainWindow::VideoFramesToLoad(const QString& frameFolder, const QStringList& frames, int step) {
    QStringList chosen;
    // The step counts positions in the list, so frames must arrive in video order. A step below 1
    // is raised to 1, since 0 would never end the loop. frameFolder needs its closing slash
    // because the names are simply appended.
    for (int i = 0; i < frames.size(); i += std::max(1, step)) chosen << frameFolder + frames[i];
    // The result runs backwards: 12 frames with step 5 select positions 0, 5 and 10, which come
    // out as frame_00011, frame_00006, frame_00001.
    std::sort(chosen.begin(), chosen.end(),
              [](const QString& a, const QString& b) { return a.toLower() > b.toLower(); });
    return chosen;
}

void HDRMainWindow::loadVideoExposureLatitudeFromAction(bool bForceNewProject) {
    // An empty text means success further down, so an error of an earlier run must not survive.
    m_sLastVideoError.clear();
    const QString title = tr("Video in Bildsequenz umwandeln");
    if (m_bVideoWarningPending) {
        const int answer = AskVideoQuestion(
            this, QMessageBox::Warning, VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Video in Bildsequenz umwandeln")),
            VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Video als Sequenz einladen Warnungen")),
            {VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Akzeptieren"))}, 220, true);
        // The flag is cleared only after acceptance, so a cancelled warning appears again at the
        // next call.
        if (answer != 0) return;
        m_bVideoWarningPending = false;
    }

    // The video file.
    QString folder = getLastSaveValue("lastDialogPath");
    // The single-image path from the options comes first, then the folder used last; the system's
    // movie folder serves only when both are empty.
    const QString single = optionsSingleImagePath();
    if (!single.isEmpty()) folder = single;
    if (folder.isEmpty()) folder = Helper::GetMoviesLocation();
    QString video;
    if (m_fnVideoFileDialog) {
        video = m_fnVideoFileDialog();
    } else {
        // Passed in as the preselected filter and changed by the dialog to the one the user
        // picked, which is then remembered.
        QString filter = getLastVideoFileFilter();
        video = QFileDialog::getOpenFileName(this, title, folder, m_sVideoFileFilter, &filter);
        setLastVideoFileFilter(filter);
    }
    // With a fixed path in the options the last folder is left alone, as it was not the starting
    // point of the dialog.
    if (!video.isEmpty() && single.isEmpty()) setLastSaveValue(video, "lastDialogPath", true);
    if (video.isEmpty()) return;

    const int preparation = AskVideoQuestion(
        this, QMessageBox::Question, VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Bildvorbereitung anzeigen")),
        VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Wollen Sie die Bildvorbeitung öffnen?")),
        {VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "ohne Bildvorbereitung")),
         VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "mit Bildvorbereitung"))},
        220);
    if (preparation < 0) return;
    if (preparation == 1) rawDevelopment();

    // The order must match the choices of the question below, because the answer is used as an
    // index into this table.
    static const char* const kFormats[] = {"JPG", "BMP", "PNG"};
    const int format = AskVideoQuestion(
        this, QMessageBox::Question, VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Bildformat wählen")),
        VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "In welchem Bildformat möchten Sie die Bildsequenz erzeugen?")),
        {"JPG", "BMP", "PNG"}, 220);
    if (format < 0) return;
    const QString ending = "." + QString(kFormats[format]).toLower();
    const QString frameFolder = VideoFrameFolder(video, kFormats[format]);
    // The extractor fills in %05d, giving frame_00001.jpg and so on. The leading zeros make the
    // order by name equal the order in the video, up to 99999 frames.
    const QString pattern = frameFolder + "frame_%05d" + ending;

    QStringList frames;
    {
        // The progress lives in a block of its own, so it has ended before the error box or the
        // next question opens.
        HDRProgressThread progress(1, 0);
        BeginProgressStep(1, false);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Video in Bildsequenz umwandeln"));
        SetStepProgress(1, 0.0f);
        // mkdir creates one level only, which is enough because the parent already holds the
        // video.
        if (!QFileInfo(frameFolder).isDir()) QDir().mkdir(frameFolder);
        SetStepProgress(1, 0.02f);

        const QString program = videoFrameExtractor();
        const QStringList arguments{"-i", video, "-q:v", "2", pattern};
        const QFileInfo info(program);
        // Tested before the start so that a missing program gets its own message, with the path
        // where it was expected.
        if (!info.exists() || !info.isExecutable()) {
            m_sLastVideoError = tr("Das Programm zur Umwandlung von Videos wurde nicht gefunden:") + "\n" +
                                QDir::toNativeSeparators(program);
        } else {
            QProcess process;
            process.setProgram(program);
            process.setArguments(arguments);
            // With the null device as input the program cannot sit waiting for a key that nobody
            // can press.
            process.setStandardInputFile(QProcess::nullDevice());
            // Error output goes straight to the application's own error stream, while standard
            // output is discarded; neither is collected here.
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.setStandardOutputFile(QProcess::nullDevice());
            std::cout << "Video: " << program.toStdString() << " " << arguments.join(' ').toStdString() << std::endl;
            process.start();
            QString failure;
            if (!process.waitForStarted(10000)) {
                failure = process.errorString();
            } else {
                QElapsedTimer timer;
                timer.start();
                // The events processed between the waits may deliver the program's end themselves;
                // waitForFinished then answers false for good, so the state ends the loop.
                while (process.state() != QProcess::NotRunning && !process.waitForFinished(100)) {
                    // The window can repaint between the waits of at most 100 ms, but clicks and
                    // keys are held back, so no second command starts in the middle of this one.
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                    if (MP_UI_GetAbort() || MP_UI_GetStopRequest()) {
                        failure = tr("abgebrochen");
                        break;
                    }
                    // The limit covers the whole run since the start, not the time without
                    // progress, so a long video needs a limit to match.
                    if (timer.elapsed() > m_iVideoExtractorTimeoutMs) {
                        failure = tr("Zeitüberschreitung");
                        break;
                    }
                }
                if (!failure.isEmpty()) {
                    // kill only asks the system to end the process; the wait of up to 5 seconds
                    // lets it finish before the QProcess object is destroyed.
                    process.kill();
                    process.waitForFinished(5000);
                } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
                    // Reached when the program ended by itself, but by a crash or with a code
                    // other than 0; code 1 gives "exit 1" in the message.
                    failure = QString("exit %1").arg(process.exitCode());
                }
            }
            if (!failure.isEmpty())
                m_sLastVideoError = tr("Das Programm zur Umwandlung von Videos ist fehlgeschlagen:") + "\n" +
                                    QDir::toNativeSeparators(program) + " (" + failure + ")";
        }
        SetStepProgress(1, 0.9f);
        // Listed only after a successful run, so a partial sequence is not offered for loading.
        // The entries are bare file names in name order, as VideoFramesToLoad needs them.
        if (m_sLastVideoError.isEmpty())
            frames = QDir(frameFolder).entryList({"*" + ending}, QDir::Files, QDir::Name);
        SetStepProgress(1, 1.0f);
        FinishProgress();
    }
    if (!m_sLastVideoError.isEmpty()) {
        std::cout << m_sLastVideoError.toStdString() << std::endl;
        HDRMessageBox box(this, QMessageBox::Warning, title, m_sLastVideoError, QString(), tr("Ok"));
        box.setStyleSheet(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                                         : "QPushButton{min-width:80px; min-height: 30px}");
        GUI::ExecMessageBox(box);
        return;
    }

    // Parallel to the six choices below: index 3, "Jedes 10-te Bild", gives step 10, so 300 frames
    // become 30.
    static const int kSteps[] = {1, 2, 5, 10, 30, 50};
    // The count goes into the text where its translation has a place for it.
    QString question = VideoText(
        QT_TRANSLATE_NOOP("CExposureSeries", "Möchten Sie die aus dem Video erzeugte Bildsequenz direkt einladen?"));
    // QString::arg warns when the text has no place marker, so a translation without %1 is used as
    // it is.
    if (question.contains("%1")) question = question.arg(int(frames.size()), 0, 10, QChar(' '));
    const int stepIndex = AskVideoQuestion(
        this, QMessageBox::Question,
        VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Bildsequenz aus Video direkt einladen?")),
        question,
        {VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Jedes Bild")),
         VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 2-te Bild")),
         VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 5-te Bild")),
         VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 10-te Bild")),
         VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 30-te Bild")),
         VideoText(QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 50-te Bild"))},
        120);
    if (stepIndex < 0) return;
    const QStringList chosen = VideoFramesToLoad(frameFolder, frames, kSteps[stepIndex]);
    // When this hook is set it receives the chosen files in place of the loader, and
    // bForceNewProject is not passed on.
    if (m_fnOpenDocument)
        m_fnOpenDocument("loadExposureLatitude", chosen);
    else
        loadExposureLatitude(chosen, bForceNewProject);
}
