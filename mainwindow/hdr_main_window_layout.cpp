// Work modes and window layout ("window.ini"), the full-screen mode, the window title and the
// workspace after something was loaded.
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QScreen>
#include <QCryptographicHash>
#include <QSettings>
#include <QToolBar>
#include <iostream>

#include "app/checked_ini.h"
#include "app/project.h"
#include "gui_desktop.h"
#include "hdr_main_window.h"
#include "hdr_statistic.h"
#include "core/mp_settings.h"
#include "docks/compare_dock.h"
#include "placeholders/image_dock_placeholders.h"
#include "mainwindow/project_files.h"
#include "placeholders/module_placeholders.h"
#include "placeholders/postprocessing_placeholders.h"
#include "placeholders/series_placeholders.h"
#include "translated_keys.h"
#include "series/exposure_series.h"
#include "texture_library.h"

// ---- Work modes -----------------------------------------------------------------------------

void HDRMainWindow::setDockMode(int mode) {
    // The four docks are switched as a set, so nothing changes until all of them exist.
    if (!m_pExposureSeriesDock || !m_pHDROperatorDock || !m_pPresetsDockWidget || !m_pPostProcessingDockWidget)
        return;
    QDockWidget* const docks[4] = {m_pExposureSeriesDock, m_pHDROperatorDock, m_pPresetsDockWidget,
                                   m_pPostProcessingDockWidget};
    // Showing, hiding and raising docks makes them report visibility changes. Unblocked, such a
    // report could come back through dockVisibilityChanged and start another mode change in the
    // middle of this one.
    for (QDockWidget* dock : docks) dock->blockSignals(true);
    // The modes come in pairs that share their visible docks: 1 and 2 show the series and operator
    // docks, 3 and 4 the presets and post-processing docks. Within a pair the number only selects
    // which dock comes to the front. Any other value hides all four.
    const bool series = mode == 1 || mode == 2;
    const bool postProcessing = mode == 3 || mode == 4;
    m_pExposureSeriesDock->setVisible(series);
    m_pHDROperatorDock->setVisible(series);
    m_pPresetsDockWidget->setVisible(postProcessing);
    m_pPostProcessingDockWidget->setVisible(postProcessing);
    if (mode == 2) m_pHDROperatorDock->raise();
    // Both titles are set on every call, whatever the mode, so the mark of the previous mode is
    // cleared and at most one of the two docks is marked active.
    m_pPresetsDockWidget->setActiveTitle(mode == 3);
    if (mode == 3) m_pPresetsDockWidget->raise();
    m_pPostProcessingDockWidget->setActiveTitle(mode == 4);
    if (mode == 4) m_pPostProcessingDockWidget->raise();
    if (postProcessingAct) postProcessingAct->setChecked(postProcessing);
    for (QDockWidget* dock : docks) dock->blockSignals(false);
    // Comes after the signals are released, so whatever the operator dock emits here gets through
    // again.
    m_pHDROperatorDock->updateDynamicRangeLabel();
}

void HDRMainWindow::dockVisibilityChanged(bool visible) {
    // A dock also reports "not visible" when another tab covers it. Only the dock that came to the
    // front decides the mode; reacting to the covered one as well would switch back.
    if (!visible) return;
    QObject* from = sender();
    // sender() is null when this is called directly and not through a signal; the mode then stays
    // as it is.
    if (!from) return;
    if (from == m_pExposureSeriesDock) setDockMode(1);
    else if (from == m_pHDROperatorDock) setDockMode(2);
    else if (from == m_pPresetsDockWidget) setDockMode(3);
    else if (from == m_pPostProcessingDockWidget) setDockMode(4);
}

void HDRMainWindow::highlightPostProcessingDockWidget() {
    // Changes made by a loading project must not pull the post-processing dock to the front.
    if (g_bProjectLoading) return;
    // Only a dock that is already on screen is highlighted, so a call made while the series docks
    // are up does not leave series mode.
    if (m_pPostProcessingDockWidget && m_pPostProcessingDockWidget->isVisible()) setDockMode(4);
}

void HDRMainWindow::hideWorkspaceDocks() {
    if (m_pExposureSeriesDock) {
        m_pExposureSeriesDock->raise();
        m_pExposureSeriesDock->hide();
    }
    if (m_pHDROperatorDock) {
        m_pHDROperatorDock->hide();
        // Resetting the operators must not reach the listeners of the dock while the workspace is
        // being put away. The earlier blocking state is restored afterwards, so a block set by the
        // caller survives.
        const bool blocked = m_pHDROperatorDock->blockSignals(true);
        m_pHDROperatorDock->resetAllOperators();
        m_pHDROperatorDock->blockSignals(blocked);
    }
    if (m_pPresetsDockWidget) {
        m_pPresetsDockWidget->raise();
        m_pPresetsDockWidget->hide();
    }
    if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->hide();
    // These widgets may be missing, hence the test for each one before it is hidden.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pExifDock, m_pHistogramDock, m_pImagePreview,
                                                            m_pToolBarImage, m_pCompareDock, m_pTimelineDock})
        if (widget) widget->hide();
}

// ---- "window.ini" ---------------------------------------------------------------------------

namespace {

// Size limit handed over when reading the geometry and the dock state, 262144 bytes for each of
// the two.
constexpr int kMaxWindowStateBytes = 256 * 1024;
// Upper end of the range accepted for a saved dock width or height; the lower end is 0.
constexpr int kMaxDockExtent = 16384;

// The checksum stored with the saved geometry and dock layout.
QString WindowStateCheck(const QByteArray& geometry, const QByteArray& state) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(geometry);
    // The separator fixes where the geometry ends. Without it "ab" with "c" and "a" with "bc"
    // would give the same checksum, as both join to "abc".
    hash.addData(QByteArrayView("|"));
    hash.addData(state);
    // SHA-256 gives 32 bytes and so 64 hex digits, which is the length limit used when the value
    // is read back.
    return QString::fromLatin1(hash.result().toHex());
}

}  // namespace

// Saving returns early from its own branch. Everything after that branch belongs to restoring, and
// its last part, which settles the info and timeline docks, runs even when there is no
// "window.ini".
void HDRMainWindow::saveRestoreWindowState(bool bSave) {
    const QString path = m_Paths.userSettings + "window.ini";
    if (bSave) {
        // A file that could not be parsed is not written over by the settings object: replace it.
        if (m_DamagedIniFiles.contains("window.ini")) {
            QFile::remove(path);
            m_DamagedIniFiles.remove("window.ini");
        }
        // Has to be created after the removal above, because the settings object takes in what the
        // file holds.
        QSettings settings(path, QSettings::IniFormat);
        // Geometry and state are taken once and kept, so the checksum covers exactly the bytes
        // that are stored.
        const QByteArray geometry = saveGeometry();
        // The version number 0 must equal the one given to restoreState() below; Qt refuses a
        // state saved under a different version.
        const QByteArray state = saveState(0);
        settings.setValue("window/geometry", geometry);
        settings.setValue("window/state", state);
        settings.setValue("window/statecheck", WindowStateCheck(geometry, state));
        if (m_pPresetsDockWidget) {
            settings.setValue("presetsdock/width", m_pPresetsDockWidget->width());
            settings.setValue("presetsdock/height", m_pPresetsDockWidget->height());
        }
        settings.setValue("infoact/checked", showInfoAct->isChecked());
        if (m_pInfoDockWidget) {
            settings.setValue("infodock/width", m_pInfoDockWidget->width());
            settings.setValue("infodock/height", m_pInfoDockWidget->height());
        }
        settings.setValue("exifact/checked", showExifAct->isChecked());
        settings.setValue("histogramact/checked", showHistogramAct->isChecked());
        settings.setValue("framecoloract/checked", frameColorAct->isChecked());
        settings.setValue("imagepreview/additional/checked",
                          m_pImagePreview ? m_pImagePreview->isAdditionalChecked() : false);
        settings.setValue("comparewindowact/checked", compareWindowAct->isChecked());
        settings.setValue("timelinewindowact/checked", timelineWindowAct->isChecked());
        settings.sync();
        return;
    }

    CheckedIni settings(path, "HDRMainWindow::saveRestoreWindowState()");
    // A marker beside "window.ini" stands while the saved state is being restored: one still there
    // at this start means that the restore did not return last time, and the state is dropped.
    const QString restoring = path + ".restoring";
    // Read before the restore sets a marker of its own, since the answer is needed again at the
    // end to clear away the old one.
    const bool restoreFailedBefore = QFile::exists(restoring);
    if (settings.Exists()) {
        // The saved geometry and dock layout are restored only when they check out against the
        // checksum written with them: anything else gives the default layout.
        const QByteArray geometry = settings.Bytes("window/geometry", kMaxWindowStateBytes);
        const QByteArray state = settings.Bytes("window/state", kMaxWindowStateBytes);
        const QString check = settings.String("window/statecheck", QString(), 64);
        // With both values empty there is nothing to restore and nothing to check. This is also
        // what a dropped state looks like when it is read back, so it causes no second message.
        if (!geometry.isEmpty() || !state.isEmpty()) {
            if (restoreFailedBefore) {
                std::cout << "HDRMainWindow::saveRestoreWindowState() -> window.ini: restoring the saved window state "
                             "did not finish at the last start, using the default layout"
                          << std::endl;
                settings.Replace("window/statecheck", QString(), "window state dropped");
                settings.Set("window/geometry", QByteArray());
                settings.Set("window/state", QByteArray());
            } else if (check == WindowStateCheck(geometry, state)) {
                QFile marker(restoring);
                // The marker has no content; that it exists is the whole message. It counts as set
                // only if the file could be opened and flushed.
                const bool marked = marker.open(QIODevice::WriteOnly | QIODevice::Truncate) && marker.flush();
                // Closed before the restore, because Windows does not delete a file that is still
                // open and the marker would then outlive a successful start.
                marker.close();
                // Without the marker a crashing state would crash every start: it is not risked.
                if (marked) {
                    // Geometry goes first, so that the dock layout is fitted into the window at
                    // its restored size.
                    if (!geometry.isEmpty()) restoreGeometry(geometry);
                    if (!state.isEmpty()) restoreState(state, 0);
                    // Reached only when both restore calls have returned; a crash in either of
                    // them leaves the marker for the next start to find.
                    QFile::remove(restoring);
                } else {
                    std::cout << "HDRMainWindow::saveRestoreWindowState() -> window.ini: the saved window state is not "
                                 "restored (no marker can be written beside it), using the default layout"
                              << std::endl;
                }
            } else {
                std::cout << "HDRMainWindow::saveRestoreWindowState() -> window.ini: the saved window state does not "
                             "check out, using the default layout"
                          << std::endl;
                settings.Replace("window/statecheck", QString(), "window state dropped");
                settings.Set("window/geometry", QByteArray());
                settings.Set("window/state", QByteArray());
            }
        }
        // The default of -1 lies outside the accepted range of 0 to 16384 and so stands for "no
        // usable value". A size is applied only as a pair: a width of 300 with a height of -1
        // leaves the dock as it is.
        auto dockSize = [&settings](const char* width, const char* height, QWidget* dock) {
            if (!dock || !settings.Contains(width) || !settings.Contains(height)) return;
            const int w = settings.Int(width, -1, 0, kMaxDockExtent);
            const int h = settings.Int(height, -1, 0, kMaxDockExtent);
            if (w >= 0 && h >= 0) dock->resize(w, h);
        };
        dockSize("presetsdock/width", "presetsdock/height", m_pPresetsDockWidget);
        dockSize("infodock/width", "infodock/height", m_pInfoDockWidget);
        // A missing key keeps the action's present state. setChecked() emits toggled() on a change
        // but not triggered(), so slots connected to triggered() do not run here.
        auto checked = [&settings](const char* key, QAction* action) {
            if (action && settings.Contains(key)) action->setChecked(settings.Bool(key, action->isChecked()));
        };
        checked("infoact/checked", showInfoAct);
        checked("exifact/checked", showExifAct);
        // The histogram has two actions, and both must show the same state, so the one saved value
        // is applied to each.
        if (settings.Contains("histogramact/checked")) {
            const bool on = settings.Bool("histogramact/checked", showHistogramAct->isChecked());
            showHistogramAct->setChecked(on);
            showHistogramMenuAct->setChecked(on);
        }
        // Toggles only if the saved value differs from the present one; an equal value leaves the
        // action untouched.
        if (settings.Contains("framecoloract/checked") &&
            settings.Bool("framecoloract/checked", frameColorAct->isChecked()) != frameColorAct->isChecked())
            frameColorAct->toggle();
        if (m_pImagePreview && settings.Contains("imagepreview/additional/checked"))
            m_pImagePreview->setAdditionalChecked(settings.Bool("imagepreview/additional/checked", false));
        checked("comparewindowact/checked", compareWindowAct);
        checked("timelinewindowact/checked", timelineWindowAct);
        settings.RepairIfNeeded();
    }
    // Removes the marker of the failed start, even if "window.ini" is gone, so that one failure
    // costs the layout once and not at each later start.
    if (restoreFailedBefore) QFile::remove(restoring);

    // The enabled state of showInfoAct chooses between the two info docks: enabled, the normal
    // dock follows the check mark; disabled, the start dock is shown instead. The two are never
    // asked to be visible together.
    if (m_pInfoDockWidget) m_pInfoDockWidget->setVisible(showInfoAct->isEnabled() && showInfoAct->isChecked());
    if (m_pInfoDockWidgetStart) m_pInfoDockWidgetStart->setVisible(!showInfoAct->isEnabled());
    if (m_pTimelineDock && timelineWindowAct) {
        // The timeline's content overrules the check mark restored above. If it was saved as
        // checked but the timeline has no entries, trigger() unchecks it and, unlike setChecked(),
        // also runs the slots connected to triggered().
        const bool entries = m_pTimelineDock->entryCount() > 0;
        if (entries != timelineWindowAct->isChecked()) timelineWindowAct->trigger();
        // An unavailable action cannot be triggered; its state follows the timeline all the same.
        if (entries != timelineWindowAct->isChecked()) timelineWindowAct->setChecked(entries);
    }
}

// Expects the tool bars, docks and actions to exist already; apart from the statistic and the
// image preview they are used without a test.
void HDRMainWindow::restoreDefaultWindowState() {
    if (m_pHDRStatistic) m_pHDRStatistic->Count("m_iWindowsResetted", 1);

    m_pToolBar->show();
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    addToolBar(Qt::TopToolBarArea, m_pToolBarImage);

    for (QDockWidget* dock : std::initializer_list<QDockWidget*>{m_pHDROperatorDock, m_pExposureSeriesDock,
                                                                  m_pPresetsDockWidget}) {
        dock->setFloating(false);
        addDockWidget(Qt::LeftDockWidgetArea, dock);
    }
    m_pPostProcessingDockWidget->setFloating(false);
    addDockWidget(Qt::RightDockWidgetArea, m_pPostProcessingDockWidget);

    m_pExifDock->setFloating(true);
    addDockWidget(Qt::LeftDockWidgetArea, m_pExifDock);
    m_pExifDock->setVisible(showExifAct->isChecked());
    // Qt does not go below a widget's minimum size, so asking for 0 by 0 shrinks the dock to its
    // smallest. Its width is needed further down to place it.
    m_pExifDock->resize(0, 0);
    m_pHistogramDock->setFloating(true);
    addDockWidget(Qt::LeftDockWidgetArea, m_pHistogramDock);
    m_pHistogramDock->setVisible(showHistogramAct->isChecked());

    m_pInfoDockWidget->setFloating(false);
    addDockWidget(Qt::BottomDockWidgetArea, m_pInfoDockWidget);
    // Unchecked first, so the visibility set in the next line comes out as hidden whether or not
    // the action is enabled.
    showInfoAct->setChecked(false);
    m_pInfoDockWidget->setVisible(showInfoAct->isEnabled() && showInfoAct->isChecked());
    m_pInfoDockWidget->setDockedSizeConstraint(m_pExposureSeries != nullptr || !m_Document.shownImagePath.isEmpty());
    m_pInfoDockWidgetStart->setFloating(false);
    addDockWidget(Qt::TopDockWidgetArea, m_pInfoDockWidgetStart);
    m_pInfoDockWidgetStart->setVisible(!showInfoAct->isEnabled());

    if (frameColorAct->isChecked()) frameColorAct->toggle();
    if (m_pImagePreview) m_pImagePreview->setAdditionalChecked(false);

    const QRect screen = GUI::GetScreenGeometry();
    // Four fifths of the screen, with fractions cut off: 1920 by 1080 gives 1536 by 864.
    resize(int(screen.width() * 0.8), int(screen.height() * 0.8));
    const QRect available = GUI::GetAvailableScreenGeometry();
    // The frame with title bar and borders is centred, not just the inner area; move() also
    // positions the frame, so the two fit together.
    QRect frame = frameGeometry();
    frame.moveCenter(QPoint((available.left() + available.right()) / 2, (available.top() + available.bottom()) / 2));
    // A screen smaller than the window's minimum size keeps the menu bar and the tool bar on it.
    if (frame.left() < available.left()) frame.moveLeft(available.left());
    // For example, a frame 800 high on an available height of 700 would be centred with its top at
    // -50; it is moved down to 0 and runs over the lower edge instead.
    if (frame.top() < available.top()) frame.moveTop(available.top());
    move(frame.topLeft());

    // Taken after the window was sized and moved, since the floating docks below are placed
    // relative to it.
    const int x = this->x(), y = this->y(), w = width();
    m_pExifDock->move(x + w - m_pExifDock->width() - 40, y + 120);
    // bottom() minus top() is one less than the height. An EXIF dock 300 high gives 299 + 171 =
    // 470, which is 50 pixels below its lower edge at 120 + 300 = 420.
    m_pHistogramDock->move(x + w - m_pHistogramDock->width() - 40,
                           y + (m_pExifDock->geometry().bottom() - m_pExifDock->geometry().top()) + 171);

    m_pCompareDock->setFloating(true);
    addDockWidget(Qt::LeftDockWidgetArea, m_pCompareDock);
    m_pCompareDock->setVisible(compareWindowAct->isChecked());
    m_pCompareDock->move(x + 40, y + 120);
    m_pCompareDock->UpdateSizeConstraints(true);
    m_pTimelineDock->setFloating(false);
    addDockWidget(Qt::BottomDockWidgetArea, m_pTimelineDock);
    m_pTimelineDock->setVisible(timelineWindowAct->isChecked());
    m_pTimelineDock->move(x + 40, y + 120);
    m_pTimelineDock->adjustFloatingSize(true);

    // Both docks were put into the bottom area above. The second argument ends up as the tab in
    // front, here the info dock.
    tabifyDockWidget(m_pTimelineDock, m_pInfoDockWidget);
}

void HDRMainWindow::setInfoDockVisible(bool bChecked) {
    if (!showInfoAct) return;
    // The action is set silently and the dock is switched by hand below, so no slot of the action
    // runs. With the action disabled the dock stays hidden whatever bChecked says.
    const bool blocked = showInfoAct->blockSignals(true);
    showInfoAct->setChecked(bChecked);
    showInfoAct->blockSignals(blocked);
    if (m_pInfoDockWidget) m_pInfoDockWidget->setVisible(showInfoAct->isEnabled() && showInfoAct->isChecked());
}

void HDRMainWindow::showFullscreenClicked() {
    // A part's position here is also its index in m_bFullscreenVisible. Entering and leaving share
    // this order and the count of 10, so a new part needs the array and both loops adapted.
    QWidget* const parts[10] = {m_pExposureSeriesDock, m_pHDROperatorDock, m_pPresetsDockWidget,
                                m_pPostProcessingDockWidget, m_pHistogramDock, m_pExifDock,
                                m_pInfoDockWidget, m_pToolBar, m_pCompareDock, m_pTimelineDock};
    QAction* const actions[6] = {postProcessingAct, showInfoAct,          showExifAct,
                                 showHistogramAct,  showHistogramMenuAct, restoreDefaultWindowStateAct};
    if (showFullscreenAct->isChecked()) {
        // Geometry and maximized state must be read before showFullScreen(), which changes both.
        m_FullscreenGeometry = geometry();
        m_bFullscreenMaximized = isMaximized();
        showFullScreen();
        if (m_pImagePreview && !m_pImagePreview->isFitToScreen()) m_pImagePreview->fitToScreenClicked();
        for (int i = 0; i < 10; ++i) {
            // Visibility is noted before hiding; a missing part is noted as hidden.
            m_bFullscreenVisible[i] = parts[i] && parts[i]->isVisible();
            if (parts[i]) parts[i]->hide();
        }
        for (QAction* action : actions)
            if (action) action->setEnabled(false);
    } else {
        // Relies on the values stored on entering. The normal geometry is set first, then the
        // window is maximized again if it was so before.
        setGeometry(m_FullscreenGeometry);
        if (m_bFullscreenMaximized) showMaximized();
        else showNormal();
        if (m_pImagePreview) m_pImagePreview->actualSizeClicked();
        for (int i = 0; i < 10; ++i)
            if (parts[i]) parts[i]->setVisible(m_bFullscreenVisible[i]);
        for (QAction* action : actions) enableAction(action, true);
    }
}

void HDRMainWindow::frameColorClicked(bool bAmbient) {
    frameColorAct->setText(bAmbient ? tr("Rahmenfarbe: Ambient") : tr("Rahmenfarbe: Graukarte"));
}

// ---- Window title ---------------------------------------------------------------------------

void HDRMainWindow::updateWindowTitle() {
    if (MP_UI_GetBatchMode()) return;
    QString document;
    // The first match wins: filter mode names no document, then come a loaded video, the project
    // file and last the single image.
    if (m_Start.startMode == QLatin1String("FILTER")) {
    } else if (m_Document.videoIsLoaded && !m_Document.videoFilePath.isEmpty()) {
        document = " - " + m_Document.videoFilePath;
    } else if (!m_pProjectFiles->path().isEmpty()) {
        // The star stands before the project path as long as saving is possible.
        document = " - " + QString(saveProjectAct && saveProjectAct->isEnabled() ? "*" : "") + m_pProjectFiles->path();
    } else if (!m_Document.shownImagePath.isEmpty()) {
        // The image in the central view stands for a series of one image.
        document = " - " + m_Document.shownImagePath;
    }
    // All values go into one arg() call, which fills the places in a single pass. With chained
    // calls a file name containing "%1" would itself be taken for a place to fill.
    QString title = QString("%1 %2 %3 %4- %5%6%7%8")
                        .arg(ProgramTexts::DisplayName(), ProgramTexts::EditionName(), "(" + tr("64-Bit") + ")",
                             QString(), ProgramTexts::VersionText(), QString(), QString(), document);
    // Empty parts leave double spaces behind. Each pass halves a run of spaces, so five passes
    // bring up to 32 down to one.
    for (int pass = 0; pass < 5; ++pass) title.replace("  ", " ");
    setWindowTitle(title);
}

// ---- Workspace after loading ----------------------------------------------------------------

void HDRMainWindow::showWorkspaceAfterLoad(bool fromProject, bool projectInPostProcessing) {
    // Only a project that was not in post-processing opens in series mode; a plain image or series
    // goes straight to the presets.
    const bool seriesMode = fromProject && !projectInPostProcessing;
    MP_UI_SetEditMode(0);
    m_pExposureSeriesDock->setVisible(seriesMode);
    m_pHDROperatorDock->setVisible(seriesMode);
    if (m_pExposureSeries && m_pExposureSeries->m_pMasterExposure)
        m_pExifDock->showExif(m_pExposureSeries->m_pMasterExposure);
    m_pExifDock->setVisible(showExifAct->isChecked());
    m_pHistogramDock->setVisible(showHistogramAct->isChecked());
    m_pPresetsDockWidget->setVisible(!seriesMode);
    m_pPostProcessingDockWidget->setVisible(!seriesMode);
    m_pImagePreview->show();
    m_pToolBarImage->show();
    m_pExposureSeriesDock->scrollToTop();
    m_pInfoDockWidget->setDockedSizeConstraint(true);
    // The enabled state is not tested here, as it is elsewhere, because the next line enables the
    // action.
    m_pInfoDockWidget->setVisible(showInfoAct->isChecked());
    enableAction(showInfoAct, true);
    m_pInfoDockWidgetStart->hide();
    for (QAction* action : {saveProjectAsAct, frameColorAct, setUndoAct, timelineWindowAct}) enableAction(action, true);
    updateToolBar(true);
    // Comes after the setVisible() calls above, whose signals are not blocked and may have changed
    // the mode through dockVisibilityChanged; this call has the last word.
    setDockMode(seriesMode ? 1 : 3);
    // The exposure dock and the actions that need a picture (post-processing, RAW adjustment,
    // saving, histogram, EXIF, ...) follow the loaded series; a project opened in series mode
    // shows its merged image at once.
    if (m_pExposureSeries && m_pExposureSeries->Count() > 0) updateExposureDisplay(false, seriesMode, true);
    m_pCompareDock->setVisible(compareWindowAct->isChecked());
    m_pTimelineDock->setVisible(timelineWindowAct->isChecked());
    m_pTextures->ensureSystemTexturesLoaded();
}
