// The window's side of the project files (project_files.h): the host the container asks for the
// series, the docks and the boxes, the project commands of the menu, the save question and the
// reset to a new project.
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <iostream>

#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_presmooth.h"
#include "core/mp_settings.h"
#include "docks/compare_dock.h"
#include "docks/compare_window.h"
#include "docks/panorama_view.h"
#include "gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow/placeholders/image_dock_placeholders.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "modules/tools/crop_window.h"
#include "modules/tools/geometry_painter.h"
#include "mainwindow/placeholders/postprocessing_placeholders.h"
#include "mainwindow/placeholders/series_placeholders.h"
#include "mainwindow/project_files.h"
#include "mainwindow/undo_points.h"
#include "mainwindow/web_animation_frames.h"
#include "series/exposure_series.h"
#include "series/series_options.h"
#include "services/mp_module_services.h"

namespace {

// Connects the main window to its project container. CWindowProjectHost answers the container's
// questions from the window's own state and carries out its requests. The save commands go the
// other way: they choose a path, let the container write, and add a history entry only when that
// worked. newProject() wraps resetProject(), which closes tool windows, may ask for a save and
// then clears series, docks and paths in a fixed order. createProjectCollaborators() has to run
// before these commands, since they use the container unchecked. MainText() looks texts up in the
// HDRMainWindow context, so functions outside the class share its translations.
QString MainText(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

// One-button box of the project reader ("Warnung").
void ShowProjectWarning(QWidget* parent, const QString& text) {
    HDRMessageBox box(parent, QMessageBox::Warning, MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Warnung")), text, QString(), MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Ok")));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int width = screen ? screen->geometry().width() : 0;
    // Without a primary screen the width counts as 0 and the small buttons are used; 3839 pixels
    // still gives the small size, 3840 the large one.
    box.setStyleSheet(width < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                   : "QPushButton{min-width:80px; min-height: 30px}");
    GUI::ExecMessageBox(box);
}

// Writes the project; a failure is told in a box of the window with the project and the reason
// (the progress window of the save is gone by then).
bool WriteProjectOrTell(CProjectFiles& files, QWidget* parent) {
    // The container keeps the target path and the reason of the failure itself, so both are read
    // back from it only after write() has returned false.
    if (files.write()) return true;
    ShowProjectWarning(parent, MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Das Projekt konnte nicht gespeichert werden:")) +
                                   "\n" + QDir::toNativeSeparators(files.path()) + "\n" + files.lastError());
    return false;
}

}  // namespace

// What the project files ask of the window.
class CWindowProjectHost : public IProjectFilesHost {
public:
    // Keeps a plain reference and owns nothing; the window owns this host through m_pProjectHost,
    // so the reference stays valid for the host's lifetime.
    explicit CWindowProjectHost(HDRMainWindow& window) : m_Window(window) {}

    QString projectSettingsFolder() const override { return m_Window.sessionPaths().userSettings; }
    CExposureSeries* projectSeries() const override { return m_Window.exposureSeries(); }
    // The mode is derived from the exposure series dock, not from the post-processing action: a
    // hidden dock means post-processing, and so does a dock that was not created.
    bool projectInPostProcessing() const override {
        return !(m_Window.m_pExposureSeriesDock && m_Window.m_pExposureSeriesDock->isVisible());
    }
    int projectUndoLevel() const override { return m_Window.undoPoints().level(); }
    void projectVideo(bool& loaded, QString& path) const override {
        loaded = m_Window.documentState().videoIsLoaded;
        path = m_Window.documentState().videoFilePath;
    }
    void setProjectVideo(bool loaded, const QString& path) override {
        m_Window.documentState().videoIsLoaded = loaded;
        m_Window.documentState().videoFilePath = path;
    }
    bool projectModified() const override { return m_Window.isProjectModified(); }
    void setProjectModified(bool modified) override { m_Window.setProjectModified(modified); }
    void updateProjectTitle() override { m_Window.updateWindowTitle(); }
    int projectProgressDelay() const override { return m_Window.getProgressDelay(); }
    // The flag selects between two kinds of box: the window's own warning with an Ok button, or a
    // standard message box whose only button is Cancel. Neither reports an answer back to the
    // caller.
    void projectWarning(const QString& text, bool incompleteBox) override {
        if (!incompleteBox) {
            ShowProjectWarning(&m_Window, text);
            return;
        }
        QMessageBox box(QMessageBox::Warning, MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Warnung")), text,
                        QMessageBox::Cancel, &m_Window);
        GUI::ExecMessageBox(box);
    }

    void startProjectSeries() override {
        // Deleting a null series is harmless, so this also works when none is open. The old
        // pointer is invalid until the next line replaces it, so nothing may use the series in
        // between.
        delete m_Window.exposureSeries();
        m_Window.setExposureSeries(new CExposureSeries());
    }
    void applyProjectOperator() override {
        if (!m_Window.m_pHDROperatorDock) return;
        // The dock fills the array through a flat pointer to 11 x 256 = 2816 floats, while
        // SetOperator receives the same memory as rows. Both sides must therefore agree on the row
        // length of 256. A series has to exist at this point, because it is dereferenced without a
        // check.
        float parameters[11][256];
        m_Window.m_pHDROperatorDock->currentOperatorParameters(&parameters[0][0]);
        m_Window.exposureSeries()->SetOperator(m_Window.m_pHDROperatorDock->currentOperatorName(), parameters);
    }
    void startEmptyProject() override { m_Window.newProject(); }
    void showLoadedProject(bool inPostProcessing) override { m_Window.showWorkspaceAfterLoad(true, inPostProcessing); }
    void restoreProjectUndoPoints(const QString& dataFolder) override {
        m_Window.undoPoints().restoreFromProject(dataFolder);
    }
    void finishProjectLoad() override {
        // The presets dock restored its selection, filter and scroll positions: in post-processing
        // mode the selected preset is applied and the tile pictures start again.
        if (HDRPresetsDockWidget* presets = m_Window.m_pPresetsDockWidget) {
            // Generation is stopped in either mode, but only post-processing mode invalidates the
            // tiles afterwards; with the series shown they are left stopped.
            presets->stopPreviewGeneration();
            if (m_Window.isPostProcessingMode()) presets->invalidatePreviews();
        }
    }

private:
    HDRMainWindow& m_Window;
};

void HDRMainWindow::createProjectCollaborators() {
    // The host comes first because the container on the next line is built from a reference to it.
    m_pProjectHost = std::make_unique<CWindowProjectHost>(*this);
    m_pProjectFiles = std::make_unique<CProjectFiles>(*m_pProjectHost);
    createUndoPoints();
    createRecoveryOffer();
}

// ---- Commands --------------------------------------------------------------------------------

void HDRMainWindow::saveProject() {
    // Without a path there is no target to write to, so the command turns into "save as", which
    // does its own writing and history entry; hence the return right after it.
    if (m_pProjectFiles->path().isEmpty()) {
        saveProjectAs();
        return;
    }
    // An example project that has a path is left as it is on disk, and no message is shown.
    if (m_Document.exampleProject) return;
    if (WriteProjectOrTell(*m_pProjectFiles, this)) writeHistoryEntry(true);
}

// Proposes a folder and a name, then writes to the chosen place. The last used folder is taken
// only if it still exists, otherwise the home directory. The name comes from the loaded video,
// else from the series, else from a fixed default. Cancelling the dialog returns before anything
// is stored.
void HDRMainWindow::saveProjectAs() {
    QString folder = getLastSaveValue("lastDialogPath");
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    QString name;
    // completeBaseName() drops only the last suffix, so a video "clip.final.mp4" proposes
    // "clip.final".
    if (m_Document.videoIsLoaded)
        name = QFileInfo(m_Document.videoFilePath).completeBaseName();
    else if (m_pExposureSeries)
        name = m_pExposureSeries->BuildResultFileName(30, false);
    if (name.isEmpty()) name = tr("MyProject");
    QString path = QFileDialog::getSaveFileName(this, tr("Projekt speichern"), folder + "/" + name,
                                                m_Filters.project);
    if (path.isEmpty()) return;
    setLastSaveValue(path, "lastDialogPath", true);
    // Only this exact ending, compared with case, counts as present: "shot" becomes
    // "shot.lumoraProject" and "shot.v2" becomes "shot.v2.lumoraProject", while
    // "shot.lumoraProject" stays unchanged.
    if (!path.endsWith(".lumoraProject")) path += ".lumoraProject";
    // write() takes no argument and works on the stored path, so the path has to be set before it
    // is called.
    m_pProjectFiles->setPath(path);
    if (m_pHDRStatistic) m_pHDRStatistic->Count("m_iProjectsSaved", 1);
    if (WriteProjectOrTell(*m_pProjectFiles, this)) writeHistoryEntry(true);
}

// Returns 1 for yes, 0 for no and -1 for cancel or a failed save; resetProject() stops only on -1.
// Example projects answer 0 without showing a box.
int HDRMainWindow::askSaveProject() {
    if (m_Document.exampleProject) return 0;
    int answer = 0;
    // An answer supplied here replaces the box but runs through the same saving step below as a
    // clicked button.
    if (const auto& standIn = standIns().saveQuestion()) {
        answer = standIn();
    } else {
        QMessageBox box(this);
        QPushButton* yes = box.addButton(MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Ja")), QMessageBox::YesRole);
        QPushButton* no = box.addButton(MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Nein")), QMessageBox::NoRole);
        QPushButton* cancel = box.addButton(MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Abbrechen")), QMessageBox::RejectRole);
        setRedButtonStyle(cancel);
        box.setIcon(QMessageBox::Question);
        box.setText(MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Warnung")));
        box.setInformativeText(MainText(QT_TRANSLATE_NOOP("HDRMainWindow", "Projekt nicht gespeichert. Speichern?")));
        const QScreen* screen = QGuiApplication::primaryScreen();
        const bool large = screen && screen->geometry().width() >= 3840;
        QString style =
            "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } QPushButton { "
            "min-width:85px; min-height: 20px;  background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
            "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: "
            "0, y2: 1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: "
            "STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: "
            "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); "
            "border-radius: STYLE_BORDERRADIUS-1; border: 1px solid #STYLE_MAINCOLOR+3; }";
        // The replacement matches the literal text in the style above, spaces included. If the
        // button size there is edited, this search text must change with it, or large screens
        // silently keep the small buttons.
        if (large) style.replace("min-width:85px; min-height: 20px;", "min-width:115px; min-height: 30px;");
        box.setStyleSheet(resolveStyleTokens(style));
        GUI::ExecMessageBox(box);
        // Anything other than the first two buttons, including closing the box without a choice,
        // counts as cancel.
        answer = box.clickedButton() == yes ? 1 : box.clickedButton() == no ? 0 : -1;
        Q_UNUSED(cancel);
    }
    if (answer == 1) {
        // The answer stands for a save: when it fails, the project is kept as if cancelled.
        if (m_pProjectFiles->path().isEmpty() || m_Document.exampleProject) return answer;
        if (!WriteProjectOrTell(*m_pProjectFiles, this)) return -1;
    }
    return answer;
}

// Returns the result to the caller without showing a box, unlike the save commands, and writes no
// history entry.
bool HDRMainWindow::saveRecoveryProject(const QString& path) {
    return m_pProjectFiles->writeCopy(path, saveProjectAsAct && saveProjectAsAct->isEnabled());
}

// ---- Reset to a new project ------------------------------------------------------------------

bool HDRMainWindow::newProject() {
    // The lock is set and released here rather than inside resetProject(), which has several
    // returns; this way the compare dock is unlocked after a cancelled reset too.
    if (m_pCompareDock) m_pCompareDock->SetUpdateLocked(true, false);
    const bool result = resetProject();
    if (m_pCompareDock) m_pCompareDock->SetUpdateLocked(false, false);
    return result;
}

// Returns false only when the save question was cancelled. The windows are closed before that
// question, so they stay closed even if the project is kept.
bool HDRMainWindow::resetProject() {
    const bool debug = MP_UI_GetDebugOutput() != 0;
    const char* const dashes = "--------------------------------------------------";
    if (debug) {
        std::cout << dashes << std::endl << "----------------- newProject() -------------------" << std::endl
                  << dashes << std::endl;
    }
    double timer = MP_TimerNow();
    // Captures the timer by reference, so the later assignments to it restart the measurement for
    // the following step. Output appears only in debug mode; 12.5 prints as 12.5000, padded to
    // eleven characters.
    auto step = [&](const char* label) {
        if (debug) std::cout << QString::asprintf(" %11.4f ms - %s \r\n", MP_TimerElapsedMs(timer), label).toStdString();
    };

    // Tool windows.
    for (QDialog* dialog : std::initializer_list<QDialog*>{
             m_pPanoramaView, m_pAboutWindow, m_pShortcutWindow, m_pRawformatWindow, m_pStyleSelectWindow,
             m_pGrainDefaultWindow, m_pGradientWindow, m_pHistoryView})
        if (dialog && dialog->isVisible()) dialog->reject();
    // Naming QDialog* as the element type lets pointers to different dialog classes share one
    // list. Null entries and hidden windows are skipped.
    for (QDialog* dialog : std::initializer_list<QDialog*>{m_pPresetCombineWindow, m_pBenchmarkWindow,
                                                            m_pOptionsWindow})
        if (dialog && dialog->isVisible()) dialog->close();
    // The variant browser's caller sees the cancel and changes nothing.
    if (m_pAlgorithmBrowser && m_pAlgorithmBrowser->isVisible()) m_pAlgorithmBrowser->cancel();
    // Module windows.
    for (QDialog* dialog : std::initializer_list<QDialog*>{m_pRawModule, m_pSequencePlayer, m_pSRCompareWindow,
                                                            m_pSelectivePainter})
        if (dialog && dialog->isVisible()) dialog->close();
    if (m_pCropWindow) m_pCropWindow->CloseAll();
    for (QDialog* dialog : std::initializer_list<QDialog*>{m_pStencilPainter, m_pGeometryPainter})
        if (dialog && dialog->isVisible()) dialog->close();
    // trigger() flips the action and runs its command, so it may be called only while the action
    // is checked; otherwise it would switch full screen on.
    if (showFullscreenAct && showFullscreenAct->isChecked()) showFullscreenAct->trigger();
    step("CloseControlled()");

    // With no series open there is no project to clear, so closing the windows was enough and the
    // reset counts as done.
    if (!m_pExposureSeries) return true;

    // The question comes last in the condition, so the box appears only if the option is on and
    // there is something to save, which the enabled save action signals.
    if (MP_UI_GetSaveQuery() && saveProjectAct && saveProjectAct->isEnabled() && askSaveProject() == -1)
        return false;

    // From here on the reset can no longer be cancelled: the document's state is being cleared and
    // the only result left is true.
    m_Document.videoIsLoaded = false;
    m_Document.videoFilePath.clear();
    MP_UI_SetVideoFrame(0);
    SeriesHost()->applyLuminanceWeights();
    MP_UI_SetEditMode(0);
    timer = MP_TimerNow();
    step("endPaintMode()");
    // The HDR operator dock's de-ghosting controls follow the load options once they exist.
    step("SetDeGhostValuesFromRAWDevelopment()");
    if (postProcessingAct && postProcessingAct->isChecked() && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewGeneration();

    m_Document.exampleProject = false;
    m_Paths.source.clear();
    m_Paths.exportImage.clear();
    m_Start.pluginType.clear();
    m_Paths.import.clear();
    m_Paths.exportFolder.clear();
    m_Paths.imageFolder.clear();
    setImportApplication("none", QString());

    if (m_pPostProcessingDockWidget) {
        // The options' two reset choices are checked until the options window has its controls.
        m_pPostProcessingDockWidget->resetGrainControls();
        m_pPostProcessingDockWidget->updateGrainControls();
        m_pPostProcessingDockWidget->resetVirtualDetail();
    }
    step("Reset Areas");
    m_Document.fitPreviewOnce = true;
    timer = MP_TimerNow();
    step("FreeAllTextures()");
    if (m_pPresetsDockWidget) m_pPresetsDockWidget->clearSearchFilter();
    // Needs the series as an argument and so has to run before the deletion below.
    if (m_pExposureSeriesDock) m_pExposureSeriesDock->clearGroupBoxHighlight(m_pExposureSeries);
    step("ClearAllSelectedExposureDockStates()");
    delete m_pExposureSeries;
    // The pointer is raw and checked for null elsewhere, so it must be cleared at once; the
    // remaining steps and a second reset then see that no series is open.
    m_pExposureSeries = nullptr;
    step("SAFE_DELETE(m_pExposureSeries)");
    MP_UI_SetEditMode(0);
    if (m_pImagePreview) m_pImagePreview->clear();
    step("editExposureLatitude()");
    hideWorkspaceDocks();
    step("hideAllSubWindows()");
    MP_UI_ReleaseScratchBuffer();
    CWebAnimationFrames::ReleaseKeptMemory();
    step("MP_ClearBuffer()");
    MP_FreeAutoAdaptBuffers();
    step("MP_ClearAutoAdaptBuffer()");
    MP_ReleasePreSmoothCache();
    step("MP_free_TMcalcColmap()");
    AppStateSingleton()->Init();
    if (m_pImagePreview) m_pImagePreview->reset();
    step("g_Options.init()");
    enableAction(frameColorAct, false);
    if (m_pPresetsDockWidget) m_pPresetsDockWidget->reloadAllPresets();
    // No recipe is applied until the next picture or project chooses one; the next one is then
    // computed and shown even when it is the recipe applied before.
    m_pPostProcessing = nullptr;
    if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->setPostProcessing(nullptr);
    step("ResetAllPresets()");
    if (m_pPresetsDockWidget) m_pPresetsDockWidget->clearPreviews();
    step("ClearAllPreviews()");
    if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->resetForNewProject();
    step("ResetRadar, POI, SelectivePainter");
    if (m_pHDROperatorDock) m_pHDROperatorDock->ResetPreset();
    step("m_pHDROperatorDock->ResetPreset()");
    if (m_pHDROperatorDock) m_pHDROperatorDock->resetDepthMap();
    step("Reset DepthMap");
    if (m_pExposureSeriesDock) m_pExposureSeriesDock->ResetPresetToIndex(1);

    if (m_pExifDock) m_pExifDock->resetSections();
    if (m_pPanoramaView) m_pPanoramaView->resetClicked();
    if (m_pCropWindow) m_pCropWindow->Reset(true, false);
    if (m_pCompareDock) m_pCompareDock->Reset();
    if (m_pTimelineDock) m_pTimelineDock->clear();
    if (m_pStencilPainter) m_pStencilPainter->Reset();
    if (m_pSequencePlayer) m_pSequencePlayer->Reset();
    if (m_pSelectivePainter) m_pSelectivePainter->Clear();
    if (m_pColorModule) m_pColorModule->Clear();
    if (m_pRawModule) m_pRawModule->Clear();
    if (m_pSRCompareWindow) m_pSRCompareWindow->Reset();
    step("Reset SubWindows");

    // A disabled save action also keeps the next resetProject() from asking about a project that
    // has just been cleared.
    enableAction(saveProjectAct, false);
    enableAction(saveProjectAsAct, false);
    // With an empty path the next save asks for a file instead of overwriting the project that was
    // open before.
    m_pProjectFiles->setPath(QString());
    // The check mark follows the number of entries, so it is read only after the timeline was
    // cleared above.
    if (timelineWindowAct && m_pTimelineDock) timelineWindowAct->setChecked(m_pTimelineDock->entryCount() > 0);
    m_pUndoPoints->resetForNewProject();
    enableAction(getUndoAct, false);
    enableAction(setUndoAct, false);
    enableAction(getUndoAct, false);
    enableAction(timelineWindowAct, false);
    updateToolBar(false);
    setDockMode(0);
    step("updateDockWidgets(eNONE)");
    // Both info docks receive the start text, but the regular one is hidden and the start page's
    // one is shown in its place.
    if (m_pInfoDockWidget) {
        m_pInfoDockWidget->setDockedSizeConstraint(false);
        m_pInfoDockWidget->hide();
        m_pInfoDockWidget->setInfoText(m_Texts.start);
    }
    enableAction(showInfoAct, false);
    if (m_pInfoDockWidgetStart) {
        m_pInfoDockWidgetStart->setInfoText(m_Texts.start);
        m_pInfoDockWidgetStart->show();
    }
    updateWindowTitle();
    if (debug) std::cout << dashes << std::endl;
    return true;
}
