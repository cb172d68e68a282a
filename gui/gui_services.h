// What the widget layer asks of the rest of the program. The options window fills the settings
// provider, the main window (with its info dock and image preview) the main-window services;
// until they are installed the widget layer uses the defaults below.
#pragma once

#include <QString>

class QWidget;

namespace GUI {

// The switches of the options window that the message boxes honour.
class ISettingsProvider {
public:
    virtual ~ISettingsProvider() = default;
    // "Sicherheitsabfragen immer anzeigen" ("automatics/m_pAutoSafeBoxCheckBox"), on by default.
    virtual bool AlwaysShowSecurityQueries() const { return true; }
    // "Informationsdialoge immer anzeigen" ("automatics/m_pAutoInfoBoxCheckBox"), on by default.
    virtual bool AlwaysShowInformation() const { return true; }
};

// Installs the provider (null restores the defaults); it must outlive its installation.
void SetSettingsProvider(const ISettingsProvider* provider);
const ISettingsProvider& SettingsProvider();

// The main window, its info dock and its image preview, as the dialogs, docks and sliders of
// the widget layer use them.
class IMainWindowServices {
public:
    virtual ~IMainWindowServices() = default;
    // The main window: info dialogs centre themselves on its frame.
    virtual QWidget* MainWindowWidget() const = 0;
    // Checked state of the main window's info window action.
    virtual bool IsInfoWindowActionChecked() const = 0;
    // Sets the info window action checked without signals and shows the info dock when the
    // action is enabled and checked.
    virtual void SetInfoDockVisible(bool visible) = 0;
    // An info dialog's help button was toggled.
    virtual void ShowInfoClickedExternal(bool show) = 0;
    // The HTML of the info dock's text, and replacing it.
    virtual QString InfoDockHtml() const = 0;
    virtual void SetInfoDockText(const QString& html) = 0;
    virtual void HideInfoDock() = 0;
    // Second overlay text of the image preview (the caption of a kernel radius slider).
    virtual void SetPreviewSliderText(const QString& text) = 0;
};

// Installs the services (null removes them); null until the main window registers itself.
void SetMainWindowServices(IMainWindowServices* services);
IMainWindowServices* MainWindowServices();

}  // namespace GUI
