// The main window's side of the HDR operator dock, the series load options dialog and the
// supported RAW cameras window.
#include <QFileInfo>
#include <QSettings>
#include <iostream>

#include "mainwindow/hdr_main_window.h"
#include "app/checked_ini.h"
#include "mainwindow/undo_points.h"
#include "mainwindow/placeholders/series_placeholders.h"
#include "core/mp_buffers.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_presets_dock.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "mp_engine.h"
#include "series/exposure_series.h"

// Remembers the importing application, reads single switches from options.ini and opens the modal
// windows of the menus, skipping a window that does not exist. The step with a fixed order is
// rawModule: it asks optionChecked whether to save an undo point, then stores the view and stops
// the previews, runs the module and afterwards brings both back.
void HDRMainWindow::setImportApplication(const QString& application, const QString& mode) {
    m_Start.importApplication = application;
    CExposureSeries::SetSourceApplication(application);
    if (m_pHDROperatorDock) m_pHDROperatorDock->setExportButtons(m_Start.importApplication, mode);
    std::cout << "Set ImportApplication: " << m_Start.importApplication.toLatin1().constData() << std::endl;
}

void HDRMainWindow::rawDevelopment() {
    if (!m_pRAWDevelopmentWindow) return;
    m_pRAWDevelopmentWindow->exec();
    if (MP_UI_GetDebugOutput())
        std::cout << "rawDevelopment: " << m_pRAWDevelopmentWindow->m_bConfirmed << std::endl;
}

// The file is read at each call, so a changed option counts at once. A missing file or key gives
// defaultValue, and the file is screened before QSettings parses it.
bool HDRMainWindow::optionChecked(const QString& key, bool defaultValue) const {
    const QString path = m_Paths.userSettings + "options.ini";
    if (!QFileInfo(path).isFile()) return defaultValue;
    CheckedIni::Screen(path, "HDRMainWindow::optionChecked()");
    return QSettings(path, QSettings::IniFormat).value(key, defaultValue).toBool();
}

void HDRMainWindow::rawModule() {
    // The undo point has to be saved before the module runs, or it would already hold the module's
    // changes.
    if (optionChecked("automatics/m_pAutoUndoRAWCheckBox", false)) {
        m_pUndoPoints->save();
        m_pUndoPoints->checkSpace(true);
    }
    if (m_pHDRStatistic) m_pHDRStatistic->Count("m_iRawWindowOpened", 1);
    MP_UI_ReleaseScratchBuffer();
    if (m_pImagePreview) m_pImagePreview->saveViewState();
    // Kept in a variable because the mode could change while the module is open; previews stopped
    // here are then still renewed afterwards.
    const bool presets = isPostProcessingMode() && m_pPresetsDockWidget;
    if (presets) m_pPresetsDockWidget->stopPreviewGeneration();
    if (const auto& standIn = standIns().rawModuleRun())
        standIn();
    else if (m_pRawModule)
        m_pRawModule->exec();
    if (m_pImagePreview) m_pImagePreview->restoreViewState();
    if (presets) m_pPresetsDockWidget->invalidatePreviews();
}

void HDRMainWindow::rawformat() {
    if (m_pRawformatWindow) m_pRawformatWindow->exec();
}

void HDRMainWindow::about() {
    if (m_pHDRStatistic) m_pHDRStatistic->Count("m_iAboutOpened", 1);
    if (m_pAboutWindow) execDialog(m_pAboutWindow);
}

void HDRMainWindow::shortcut() {
    if (m_pShortcutWindow) execDialog(m_pShortcutWindow);
}
