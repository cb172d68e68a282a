// The window's side of the undo points (undo_points.h): the host the points ask for the picture,
// the actions, the boxes and the reset of the open work, and the window's undo commands.
#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <iostream>

#include "core/mp_settings.h"
#include "docks/compare_dock.h"
#include "docks/hdr_presets_dock.h"
#include "docks/hdr_timeline_dock.h"
#include "gui/gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "mainwindow/undo_points.h"

namespace {

// Connects the window with the undo points in both directions. When the points need the picture, a
// message box, the options or a reset of the open work, they call CWindowUndoHost, which passes
// the request to the window. In the other direction the docks' forwarders and the undo commands go
// straight to m_pUndoPoints without testing it, so createUndoPoints has to run before any of them.
// The modified state of the project has no variable here: it is the enabled state of
// saveProjectAct, read and written through isProjectModified and setProjectModified.
QString WindowUndoText(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

// A missing primary screen and one that reports a width of 0 are treated alike: the width then
// comes from MP_UI_GetScreenWidth.
int WindowUndoScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int width = screen ? screen->geometry().width() : 0;
    return width > 0 ? width : MP_UI_GetScreenWidth();
}

}  // namespace

// What the undo points ask of the window.
class CWindowUndoHost : public IUndoPointsHost {
public:
    explicit CWindowUndoHost(HDRMainWindow& window) : m_Window(window) {}

    QString undoSettingsFolder() const override { return m_Window.sessionPaths().userSettings; }
    HDRTimelineDockWidget* undoTimeline() const override { return m_Window.m_pTimelineDock; }
    bool undoProjectModified() const override { return m_Window.isProjectModified(); }
    void setUndoProjectModified(bool modified) override { m_Window.setProjectModified(modified); }
    void updateUndoTitle() override { m_Window.updateWindowTitle(); }
    // Without an exposure series the answer is null and width and height stay as the caller passed
    // them, so the pointer must be tested before the size is used. With a series the current image
    // has priority, and getHDRImage is asked only when there is none.
    const quint16* undoPicture(int& width, int& height) override {
        if (!m_Window.exposureSeries()) return nullptr;
        const quint16* image = m_Window.getCurrentImage(width, height);
        return image ? image : m_Window.getHDRImage(width, height);
    }
    // 98 stands where createAnimationVideo passes its quality. The last argument, there the
    // caption, is null here, so the preview carries no text.
    bool writeUndoPreview(const QString& file, const quint16* pixels, int width, int height) override {
        return m_Window.writeResultImage(file, pixels, 98, false, nullptr, width, height, QString(), nullptr);
    }
    void enableUndoLoad(bool enabled) override { m_Window.enableUndoLoadAction(enabled); }
    void showUndoLevel(int level) override { m_Window.showUndoLoadLevel(level); }
    void syncUndoTimeline() override { m_Window.syncTimelineAction(); }
    void openUndoTimeline() override { m_Window.openTimelineWindow(); }
    // Without a statistic object the count is dropped and the undo point goes on as usual.
    void countUndoUsage(const QString& counter) override {
        if (m_Window.usageStatistic()) m_Window.usageStatistic()->Count(counter, 1);
    }
    void undoWarning(const QString& text) override {
        HDRMessageBox box(&m_Window, QMessageBox::Warning,
                          WindowUndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Warnung")), text, QString(),
                          WindowUndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Ok")));
        // The boundary belongs to the large buttons: a width of 3839 gives 80 x 20, 3840 gives 110
        // x 30. askUndoCleanup writes the same test the other way round, so both must change
        // together.
        box.setStyleSheet(WindowUndoScreenWidth() < 3840 ? "QPushButton{min-width:80px; min-height: 20px}"
                                                         : "QPushButton{min-width:110px; min-height: 30px}");
        GUI::ExecMessageBox(box);
    }
    bool askUndoCleanup() override {
        HDRMessageBox box(&m_Window, QMessageBox::Question,
                          WindowUndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Undo-Speicherplatz")),
                          WindowUndoText(QT_TRANSLATE_NOOP("HDRMainWindow",
                                                           "Es steht nur noch wenig Speicher für weitere Undo-Punkte "
                                                           "zur Verfügung. Wollen Sie die Undo-Punkte automatisch "
                                                           "bereinigen lassen?")),
                          WindowUndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Ja")),
                          WindowUndoText(QT_TRANSLATE_NOOP("HDRMainWindow", "Nein")));
        box.setDefaultYes();
        box.setStyleSheet(WindowUndoScreenWidth() >= 3840 ? "QPushButton{min-width:110px; min-height: 30px}"
                                                          : "QPushButton{min-width:80px; min-height: 20px}");
        GUI::ExecMessageBox(box);
        return box.isYesClicked();
    }
    // Without an options window the limit is the one that the options assign to index 5, so the
    // points get a number in either case.
    int undoMaxPoints() const override {
        return m_Window.m_pOptionsWindow ? m_Window.m_pOptionsWindow->maxUndoPoints()
                                         : HDROptionsWindow::UndoPointsForIndex(5);
    }
    // False means that there is no options window and that gigabytes was not written; the caller
    // needs a value of its own then.
    bool undoOptionsFreeGB(double& gigabytes) const override {
        if (!m_Window.m_pOptionsWindow) return false;
        gigabytes = m_Window.m_pOptionsWindow->undoSafetyMemGB();
        return true;
    }
    int undoProgressDelay() const override { return m_Window.getProgressDelay(); }
    void discardWorkForUndoPoint() override {
        HDRMainWindow& w = m_Window;
        // The project reset forgets the hand-over, which the undo point's work keeps.
        const SSessionPaths paths = w.sessionPaths();
        // These are copies, not references: resetProject clears the originals, and the values are
        // written back from here afterwards.
        const QString importApplication = w.startupFacts().importApplication;
        const QString pluginType = w.startupFacts().pluginType;
        // The compare dock stays locked for the whole reset, so it does not update from a project
        // that is half torn down. Each lock needs the matching unlock below.
        if (w.m_pCompareDock) w.m_pCompareDock->SetUpdateLocked(true, false);
        w.resetProject();
        if (w.m_pCompareDock) w.m_pCompareDock->SetUpdateLocked(false, false);
        // The write-back has to follow resetProject, which would wipe it otherwise. sessionPaths()
        // and startupFacts() give access to the window's own data, so these assignments change the
        // window itself.
        w.sessionPaths() = paths;
        w.startupFacts().importApplication = importApplication;
        w.startupFacts().pluginType = pluginType;
        // Called last, so that it works with the restored application and plug-in type and not
        // with the emptied ones.
        w.setImportApplication(w.startupFacts().importApplication, w.startupFacts().pluginType);
    }
    void pauseUndoPreviews() override {
        if (m_Window.isPostProcessingMode() && m_Window.m_pPresetsDockWidget)
            m_Window.m_pPresetsDockWidget->stopPreviewGeneration();
    }

private:
    // The host does not own the window and must not outlive it; the window holds the host in
    // m_pUndoHost.
    HDRMainWindow& m_Window;
};

// The order matters: the points are built with a reference to the host, so the host must exist
// first. m_pProjectFiles is dereferenced here and must have been created earlier.
void HDRMainWindow::createUndoPoints() {
    m_pUndoHost = std::make_unique<CWindowUndoHost>(*this);
    m_pUndoPoints = std::make_unique<CUndoPoints>(*m_pUndoHost, *m_pProjectFiles);
}

// ---- Forwarders of the docks ------------------------------------------------------------------

void HDRMainWindow::updateUndoLoadAction(int level) { m_pUndoPoints->showLevel(level); }
int HDRMainWindow::undoLevel() const { return m_pUndoPoints->level(); }
int HDRMainWindow::calculationsSinceUndo() const { return m_pUndoPoints->calculationsSincePoint(); }
bool HDRMainWindow::saveUndoPoint() { return m_pUndoPoints->save(); }
bool HDRMainWindow::loadUndoPoint(int index) { return m_pUndoPoints->load(index); }

// Without a save action the project counts as unmodified. Code that enables or disables
// saveProjectAct for another reason changes this answer too.
bool HDRMainWindow::isProjectModified() const { return saveProjectAct && saveProjectAct->isEnabled(); }
void HDRMainWindow::setProjectModified(bool modified) { enableAction(saveProjectAct, modified); }
void HDRMainWindow::enableUndoLoadAction(bool enabled) { enableAction(getUndoAct, enabled); }

// Levels count from 0 and a negative level means that there is nothing to load. The icon shows the
// level plus one: level 0 gives UndoLaden01, level 9 gives UndoLaden10, and from level 10 on it is
// UndoLaden10p.
void HDRMainWindow::showUndoLoadLevel(int level) {
    enableAction(getUndoAct, level >= 0);
    if (!getUndoAct) return;
    QString icon = "UndoLaden";
    if (level >= 10) icon = "UndoLaden10p";
    else if (level >= 0) icon = QString::asprintf("UndoLaden%02d", level + 1);
    // An icon theme without the numbered picture falls back to the plain UndoLaden.
    getUndoAct->setIcon(QIcon::hasThemeIcon(icon) ? QIcon::fromTheme(icon) : QIcon::fromTheme("UndoLaden"));
}

// ---- Timeline action and commands ------------------------------------------------------------

void HDRMainWindow::openTimelineWindow() {
    // Triggering a checkable action toggles it, so the test keeps a window that is already open
    // from being closed.
    if (timelineWindowAct && !timelineWindowAct->isChecked()) timelineWindowAct->trigger();
}

void HDRMainWindow::syncTimelineAction() {
    if (!m_pTimelineDock || !timelineWindowAct) return;
    const bool entries = m_pTimelineDock->entryCount() > 0;
    if (entries != timelineWindowAct->isChecked()) timelineWindowAct->trigger();
    // An unavailable action cannot be triggered; its state follows the timeline all the same.
    if (entries != timelineWindowAct->isChecked()) {
        // setChecked does not emit triggered, so the handler has to be called by hand to bring the
        // window in line with the new check mark.
        timelineWindowAct->setChecked(entries);
        OnTimelineWindowAct();
    }
}

// The space check follows only a successful save, so it already sees the new point.
void HDRMainWindow::setUndo() {
    if (!m_pUndoPoints->save()) return;
    m_pUndoPoints->checkSpace(true);
}

void HDRMainWindow::getUndo() { m_pUndoPoints->restoreNewest(); }

void HDRMainWindow::clearUndo() { m_pUndoPoints->clear(); }
