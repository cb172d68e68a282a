// Requests from outside the running program: the arguments of its own start, the argument list
// a later start hands over through the single-instance channel, and the hand-over files of a
// host. Each opens through the ordinary routines (images, series, projects); a request that is
// refused, or whose files cannot be read, leaves the open work as it was.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <iostream>

#include "app/instance_arguments.h"
#include "app/progress.h"
#include "core/mp_settings.h"
#include "docks/compare_dock.h"
#include "gui_dialogs.h"
#include "mainwindow/command_line.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/project_files.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "mp_engine.h"

namespace {

// Takes argument lists from the program's start or from a later one and works through them one at
// a time. receiveMessage decodes a message and either queues it or passes it to
// interpretCommandLine, which refuses it during a batch, a calculation or filter mode and
// otherwise opens a project, images or a hand-over file. m_bInterpreting marks a request in
// progress, and m_lPendingMessages holds those that arrived meanwhile. openProject serves both
// these requests and the window's own action, so it checks the file itself before the open work is
// given up.
const std::string kHandOverRule(63, '-');

// Without a primary screen the width counts as 0, which selects the small buttons.
QString ButtonStyle() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int width = screen ? screen->geometry().width() : 0;
    return width < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                        : "QPushButton{min-width:80px; min-height: 30px}";
}

// The request may come while another program is in front, hence the flag that keeps the box on
// top. It is set before the box is shown, because Qt hides a visible window when its flags change.
void RunNotice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    HDRMessageBox box(parent, icon, title, text, QString(), QCoreApplication::translate("HDRMainWindow", "Ok"));
    box.setStyleSheet(ButtonStyle());
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    GUI::ExecMessageBox(box);
}

}  // namespace

void HDRMainWindow::showLoadRefusal(const QString& text) {
    RunNotice(this, QMessageBox::Information, tr("Ladevorgang abgelehnt"), text);
}

// Only the value 4 selects the text about filter data arriving in stand-alone mode; any other,
// such as the 1 passed by the callers here, gives the text about new images in filter mode.
void HDRMainWindow::showFilterModeInfo(int text) {
    const QString info =
        text == 4 ? tr("Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte "
                       "schließen Sie den Stand-Alone-Modus.")
                  : tr("Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden.");
    RunNotice(this, QMessageBox::Information, tr("Info"), info);
}

// An open dialog runs its own event loop, so a message can arrive in the middle of another
// request. That is why the state is checked here instead of opening at once.
void HDRMainWindow::receiveMessage(QString message) {
    QStringList arguments;
    const bool decoded = InstanceArguments::Decode(message, &arguments);
    std::cout << "Message received: " << (decoded ? arguments.join(' ') : message).toStdString() << std::endl;
    if (!decoded) {
        // A message cut on the way, or from a program that does not speak this form: its
        // arguments cannot be told apart, so nothing is opened.
        std::cout << "Message refused: not an argument list" << std::endl;
        return;
    }
    if (m_bInterpreting) {
        // A request is still open (its box, say): this one follows when it is done.
        std::cout << "Message queued until the current request is done" << std::endl;
        // Appended at the end and later taken from the front, so requests run in the order they
        // came.
        m_lPendingMessages.append(arguments);
        return;
    }
    // The false marks a request to a running program, which makes handOverFile refuse filter data.
    interpretCommandLine(arguments, false);
}

void HDRMainWindow::interpretCommandLine(const QStringList& arguments, bool bStartup) {
    const double start = MP_TimerNow();
    // The destructor runs on every way out, the refusals below included, so the flag cannot stay
    // set. Only the call that found the flag clear resets it; a nested call leaves flag and queue
    // to the outer one.
    struct SInterpreting {
        HDRMainWindow* window;
        bool outer;
        ~SInterpreting() {
            if (!outer) return;
            window->m_bInterpreting = false;
            // The next request starts from the event loop, after this call has fully returned.
            // Only one is taken at a time, and its own end schedules the one after it: three
            // waiting requests run as three separate calls. With the window as context, the timer
            // does nothing once the window is destroyed.
            if (!window->m_lPendingMessages.isEmpty())
                QTimer::singleShot(0, window, [w = window] {
                    // Checked again, because another request may have started or emptied the queue
                    // before the timer fired.
                    if (!w->m_lPendingMessages.isEmpty() && !w->m_bInterpreting)
                        w->interpretCommandLine(w->m_lPendingMessages.takeFirst(), false);
                });
        }
    } interpreting{this, !m_bInterpreting};
    // Must follow the guard above, which reads the old value to learn whether this is the outer
    // call.
    m_bInterpreting = true;
    if (m_pBatchWindow && m_pBatchWindow->isVisible()) {
        showLoadRefusal(tr("Der Ladevorgang konnte nicht während des Batch ausgeführt werden."));
        return;
    }
    if (g_pCurrentProgressThread) {
        showLoadRefusal(tr("Während einer Berechnung können keine neue Bilddaten geladen werden."));
        return;
    }
    if (isFilterMode()) {
        showFilterModeInfo(1);
        return;
    }

    // Both settings are changed for this request only and put back at the end. The code between
    // has no return, and one added there would have to restore them as well.
    const int rawQuery = MP_UI_GetRawDevelopmentQuery();
    const int saveQuery = MP_UI_GetSaveQuery();
    MP_UI_SetSaveQuery(0);

    if (!arguments.isEmpty()) {
        // The former value is kept and restored after the switch, so the mark covers only the
        // opening itself.
        const int handOver = MP_UI_GetHandOverActive();
        MP_UI_SetHandOverActive(1);
        const CommandLine::SRequest request = CommandLine::Classify(arguments);
        // The options' "Bildvorbereitung bei Import anzeigen" is on until the options window
        // has the check box: without the option the series load options are asked as well.
        MP_UI_SetRawDevelopmentQuery(1);

        std::cout << arguments.join(' ').toStdString() << std::endl;
        // Arguments that were not understood are only logged; they do not stop the rest of the
        // request.
        for (const QString& line : request.ignored) std::cout << "Command line: " << line.toStdString() << std::endl;

        switch (request.kind) {
            case CommandLine::SRequest::Project:
                std::cout << "OpenProject: " << request.paths.first().toStdString() << std::endl;
                activateWindow();
                raise();
                m_Document.welcomeHandled = true;
                openProject(request.paths.first());
                break;
            case CommandLine::SRequest::HandOver:
                handOverFile(request.paths.first(), bStartup);
                break;
            case CommandLine::SRequest::Images: {
                std::cout << "Command Line Load:" << request.paths.join(' ').toStdString() << std::endl;
                activateWindow();
                raise();
                m_Document.welcomeHandled = true;
                // One path opens as a single image, two or more as an exposure series in a new
                // project.
                if (request.paths.size() == 1) {
                    const QString path = request.paths.first();
                    loadImage(path, true);
                    const QString lower = path.toLower();
                    // The ending is compared in lower case, so "A.PPM" counts as well as "a.ppm".
                    if (lower.endsWith(".ppm") || lower.endsWith(".pfm")) countUsage("m_iImagesFromPlugin", 1);
                } else {
                    loadExposureLatitude(request.paths, true);
                }
                break;
            }
            case CommandLine::SRequest::Nothing:
                break;
        }
        MP_UI_SetHandOverActive(handOver);
    }

    MP_UI_SetSaveQuery(saveQuery);
    MP_UI_SetRawDevelopmentQuery(rawQuery);
    std::cout << "InterpretReceivedMessage: " << int(MP_TimerElapsedMs(start)) << " ms" << std::endl;
}

// Works in three stages: read and check the file, load its images, and only then take over its
// paths. A failure in the first two leaves the paths of the earlier hand-over in place.
void HDRMainWindow::handOverFile(const QString& path, bool bStartup) {
    std::cout << kHandOverRule << std::endl << "Open .lif File: " << path.toStdString() << std::endl;
    CommandLine::SHandOver handOver;
    QString error;
    if (!CommandLine::ReadHandOver(path, &handOver, &error)) {
        std::cout << "Hand-over file refused: " << error.toStdString() << std::endl << kHandOverRule << std::endl;
        showLoadRefusal(tr("Die Übergabedatei ist ungültig und wurde nicht geladen:") + "\n" +
                        QDir::toNativeSeparators(path) + "\n" + error);
        return;
    }
    std::cout << "SourceApplication: " << handOver.sourceApplication.toStdString() << std::endl
              << "ImageCount: " << handOver.imageCount << std::endl
              << "ImportPath: " << handOver.importPath.toStdString() << std::endl
              << "ExportPath: " << handOver.exportPath.toStdString() << std::endl
              << "SourcePath: " << handOver.sourcePath.toStdString() << std::endl
              << "PluginType: " << handOver.pluginType.toStdString() << std::endl
              << "ExportFile: " << handOver.exportImage.toStdString() << std::endl;
    for (int i = 0; i < handOver.images.size(); ++i)
        std::cout << "Path of Image " << i << ": " << handOver.images[i].toStdString() << std::endl;
    std::cout << kHandOverRule << std::endl;
    activateWindow();
    raise();

    const bool filter = handOver.pluginType == QLatin1String("FILTER");
    // Filter data is accepted only at the program's own start. The return comes before any counter
    // or member is changed.
    if (filter && !bStartup) {
        showFilterModeInfo(4);
        return;
    }
    m_Document.welcomeHandled = true;
    countUsage("m_iLIFImports", 1);
    countUsage("m_iLIFImagesLoaded", int(handOver.images.size()));
    // The type is set before the images are loaded, so the old one is kept to be put back if the
    // load brings nothing.
    const QString previousType = m_Start.pluginType;
    m_Start.pluginType = handOver.pluginType;
    if (filter) reportUsage("0002_StartAsFilterPlugin");
    if (handOver.sourceApplication == QLatin1String("Lightroom")) reportUsage("0116_ImportFromLightroom");

    // The loader's outcome is read from the series pointer: if it is the same as before, or null,
    // nothing was loaded. The old pointer is only compared and must not be followed, since the
    // load may have replaced the series.
    const CExposureSeries* before = m_pExposureSeries;
    loadExposureLatitude(handOver.images, true);
    if (m_pExposureSeries == before || !m_pExposureSeries) {
        // Nothing could be read: the open work and its hand-over stay as they were.
        m_Start.pluginType = previousType;
        std::cout << "Hand-over: no image could be loaded, nothing taken over" << std::endl;
        return;
    }
    // Reached only with a new series in place, so paths and images always belong to the same
    // hand-over. The import path serves twice, as import folder and as image folder.
    m_Paths.source = handOver.sourcePath;
    m_Paths.exportImage = handOver.exportImage;
    m_Paths.import = handOver.importPath;
    m_Paths.exportFolder = handOver.exportPath;
    m_Paths.imageFolder = handOver.importPath;
    setImportApplication(handOver.sourceApplication, handOver.pluginType);
    updateWindowTitle();
}

// ---- Opening a project --------------------------------------------------------------------

void HDRMainWindow::openProjectFromAction() {
    // openProject has no such test of its own; interpretCommandLine makes it for requests from
    // outside.
    if (isFilterMode()) {
        showFilterModeInfo(1);
        return;
    }
    openProject();
}

// An empty path means that the user is asked for the file. A given path is tested before the open
// project is reset, and one from the dialog right after it was chosen.
void HDRMainWindow::openProject(QString FilePath) {
    // A given file is checked first: one that cannot be opened keeps the open work.
    if (!FilePath.isEmpty()) {
        // An empty text means that the file can be opened; otherwise it is the reason shown to the
        // user.
        const QString problem = m_pProjectFiles->checkBeforeOpen(FilePath);
        if (!problem.isEmpty()) {
            std::cout << "openProject: " << problem.toStdString() << " " << FilePath.toStdString() << std::endl;
            RunNotice(this, QMessageBox::Warning, tr("Warnung"), problem + "\n" + QDir::toNativeSeparators(FilePath));
            return;
        }
    }
    if (m_pExposureSeries) {
        // The compare dock's updates are locked while the project is reset. The lock is lifted
        // before the result is looked at, so it does not remain when the reset was declined.
        if (m_pCompareDock) m_pCompareDock->SetUpdateLocked(true, false);
        const bool discarded = resetProject();
        if (m_pCompareDock) m_pCompareDock->SetUpdateLocked(false, false);
        if (!discarded) return;
    }
    if (FilePath.isEmpty()) {
        QString folder = getLastSaveValue("lastDialogPath");
        FilePath = QFileDialog::getOpenFileName(this, tr("Projekt laden"), folder, m_Filters.project);
        // Stored only for a chosen file, so a cancelled dialog keeps the remembered folder.
        if (!FilePath.isEmpty()) setLastSaveValue(FilePath, "lastDialogPath", true);
        countUsage("m_iProjectsLoaded", 1);
        if (FilePath.isEmpty()) return;
        // The check at the top saw only an empty path, so the file from the dialog has to be
        // tested here.
        const QString problem = m_pProjectFiles->checkBeforeOpen(FilePath);
        if (!problem.isEmpty()) {
            RunNotice(this, QMessageBox::Warning, tr("Warnung"), problem + "\n" + QDir::toNativeSeparators(FilePath));
            return;
        }
    }
    // The path must be set first, because read() takes no argument of its own.
    m_pProjectFiles->setPath(FilePath);
    m_pProjectFiles->read();
}
