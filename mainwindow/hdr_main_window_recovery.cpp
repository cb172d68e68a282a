// The window's side of the start-up recovery offer (recovery_offer.h): the question box, the
// opening of the left work as a command-line project and the window's state after it.
#include <QAction>
#include <QCoreApplication>

#include "gui/gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/project_files.h"
#include "mainwindow/recovery_offer.h"
#include "mp_engine.h"
#include "series/exposure_series.h"

namespace {

// Lets the start-up recovery offer work through the main window. The host shows the yes/no
// question, opens the left project the way a command-line file is opened, and afterwards sets the
// window's project state. createRecoveryOffer() builds the host first, because the offer is
// constructed from a reference to it.
QString RecoveryText(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

// What the recovery offer asks of the window.
class CWindowRecoveryHost : public IRecoveryHost {
public:
    explicit CWindowRecoveryHost(HDRMainWindow& window) : m_Window(window) {}

    QString recoverySettingsFolder() const override { return m_Window.sessionPaths().userSettings; }
    bool askLoadRecovery() override {
        HDRMessageBox box(&m_Window, QMessageBox::Question,
                          RecoveryText(QT_TRANSLATE_NOOP("HDRMainWindow", "Automatisch gespeichertes Projekt")),
                          RecoveryText(QT_TRANSLATE_NOOP("HDRMainWindow", "Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?")),
                          RecoveryText(QT_TRANSLATE_NOOP("HDRMainWindow", "Ja")),
                          RecoveryText(QT_TRANSLATE_NOOP("HDRMainWindow", "Nein")));
        box.setDefaultYes();
        box.setStyleSheet(MP_UI_GetScreenWidth() >= 3840 ? "QPushButton{min-width:110px; min-height: 30px}"
                                                          : "QPushButton{min-width:80px; min-height: 20px}");
        GUI::ExecMessageBox(box);
        return box.isYesClicked();
    }
    bool openRecoveredProject(const QString& path) override {
        m_Window.interpretCommandLine(QStringList{path}, true);
        // Success is read from the window's state after opening: there must be a series with at
        // least one exposure and a project path. A series with a count of 0 is reported as
        // failure.
        return m_Window.exposureSeries() && m_Window.exposureSeries()->Count() > 0 &&
               !m_Window.projectFiles().path().isEmpty();
    }
    void recoveryFinished(bool loaded) override {
        if (loaded) {
            // Emptying the path detaches the window from the recovery file, so the next save asks
            // for a place. It must follow openRecoveredProject(), whose check needs the path still
            // set.
            m_Window.projectFiles().setPath(QString());
            m_Window.setProjectModified(true);
        }
        m_Window.updateWindowTitle();
    }

private:
    HDRMainWindow& m_Window;
};

}  // namespace

void HDRMainWindow::createRecoveryOffer() {
    m_pRecoveryHost = std::make_unique<CWindowRecoveryHost>(*this);
    m_pRecoveryOffer = std::make_unique<CRecoveryOffer>(*m_pRecoveryHost);
}
