// The main window's side of the HDR operator dock, the series load options dialog and the
// supported RAW cameras window.
#include <iostream>

#include "mainwindow/hdr_main_window.h"
#include "mainwindow/placeholders/series_placeholders.h"
#include "mp_engine.h"

void HDRMainWindow::setImportApplication(const QString& application, const QString& mode) {
    m_sImportApplication = application;
    if (m_pHDROperatorDock) m_pHDROperatorDock->setExportButtons(m_sImportApplication, mode);
    std::cout << "Set ImportApplication: " << m_sImportApplication.toLatin1().constData() << std::endl;
}

void HDRMainWindow::rawDevelopment() {
    if (!m_pRAWDevelopmentWindow) return;
    m_pRAWDevelopmentWindow->exec();
    if (MP_UI_GetDebugOutput())
        std::cout << "rawDevelopment: " << m_pRAWDevelopmentWindow->m_bConfirmed << std::endl;
}

void HDRMainWindow::rawformat() {
    if (m_pRawformatWindow) m_pRawformatWindow->exec();
}
