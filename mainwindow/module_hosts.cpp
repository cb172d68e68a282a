/*
 * Answers what the docks and module windows ask and passes their commands on to the main window.
 * De-ghosting values travel both ways between the operator dock and the RAW development window,
 * which are reached through the main window's pointers. Either one may not exist: a query then
 * returns false and leaves values as it was, and a copy command does nothing.
 */
#include "mainwindow/module_hosts.h"

#include "mainwindow/hdr_main_window.h"

// ---- HDR operator dock ----------------------------------------------------------------------

bool CModuleHosts::HasExposureSeries() const { return m_Window.exposureSeries() != nullptr; }

void CModuleHosts::ExportToHostApplication() { m_Window.exportToHostApplication(); }

void CModuleHosts::SaveDepthMap() { m_Window.saveDepthMap(); }

void CModuleHosts::ExitProgram() { m_Window.exit(); }

bool CModuleHosts::LoadOptionsDeGhostValues(SDeGhostValues& values) const {
    if (!m_Window.m_pRAWDevelopmentWindow) return false;
    values = m_Window.m_pRAWDevelopmentWindow->deGhostValues();
    return true;
}

void CModuleHosts::CopyDeGhostValuesToLoadOptions() {
    if (m_Window.m_pRAWDevelopmentWindow) m_Window.m_pRAWDevelopmentWindow->setDeGhostValues();
}

// ---- Series load options dialog ---------------------------------------------------------------

bool CModuleHosts::OperatorDockDeGhostValues(SDeGhostValues& values) const {
    if (!m_Window.m_pHDROperatorDock) return false;
    values = m_Window.m_pHDROperatorDock->deGhostValues();
    return true;
}

void CModuleHosts::CopyDeGhostValuesToOperatorDock() {
    if (m_Window.m_pHDROperatorDock) m_Window.m_pHDROperatorDock->SetDeGhostValuesFromRAWDevelopment();
}

// ---- Crop window and geometry painter ---------------------------------------------------------

const quint16* CModuleHosts::CropImage(int& width, int& height) {
    // Falls back to the HDR image when there is no current one; width and height then come from
    // the second call.
    const quint16* image = m_Window.getCurrentImage(width, height);
    return image ? image : m_Window.getHDRImage(width, height);
}

void CModuleHosts::CropSize(const SCropData& data, int* width, int* height) {
    // The window gets a pointer to a copy, so the caller's data stays as it is.
    SCropData crop = data;
    m_Window.getCropSize(&crop, width, height);
}

const quint16* CModuleHosts::GeometryImage(int& width, int& height) { return m_Window.getCurrentImage(width, height); }
