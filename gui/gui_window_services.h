// What every dock, panel and module window asks of the program's main window: the usage
// counters and events, the look of the window and the per-user settings folder. The main window
// hands itself over as this interface when it builds a dock or a module window; a test hands a
// stub (CDefaultWindowServices or its own). A dock that needs more declares its own narrow
// interface beside its header.
#pragma once

#include <QString>
#include <utility>

#include "gui_style.h"

class QPushButton;

namespace GUI {

class IWindowServices : public IStyleResolver {
public:
    // Adds the amount to the usage counter of that member name ("m_iPresetCreated"), or raises a
    // maximum counter to it; nothing for a name that is no counter.
    virtual void CountUsage(const QString& counter, int amount = 1) = 0;
    // Reports a usage event by its code ("0303_BorderPixel").
    virtual void ReportUsageEvent(const QString& code) = 0;
    // The red highlight style of push buttons; nothing for a null button.
    virtual void SetRedButtonStyle(QPushButton* button) const = 0;
    // The per-user settings folder, ending with "/".
    virtual QString UserSettingsPath() const = 0;
};

// Counts and reports nothing, resolves the default style, and names no settings folder (or the
// one given): for tests and for a dock built without a main window.
class CDefaultWindowServices : public IWindowServices {
public:
    explicit CDefaultWindowServices(QString userSettingsPath = QString())
        : m_sUserSettingsPath(std::move(userSettingsPath)) {}
    QString ResolveStyleTokens(const QString& styleSheet) const override {
        return m_Style.ResolveStyleTokens(styleSheet);
    }
    void CountUsage(const QString&, int = 1) override {}
    void ReportUsageEvent(const QString&) override {}
    void SetRedButtonStyle(QPushButton*) const override {}
    QString UserSettingsPath() const override { return m_sUserSettingsPath; }

private:
    CDefaultStyleResolver m_Style;
    QString m_sUserSettingsPath;
};

}  // namespace GUI
