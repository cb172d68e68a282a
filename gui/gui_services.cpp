/*
 * Holds the two process-wide pointers through which the widget layer reaches settings and main
 * window; neither is owned, and without a provider a static default object answers, so callers
 * always get a valid reference.
 */
#include "gui_services.h"

namespace GUI {

namespace {
const ISettingsProvider* g_pSettingsProvider = nullptr;
IMainWindowServices* g_pMainWindowServices = nullptr;
}  // namespace

void SetSettingsProvider(const ISettingsProvider* provider) { g_pSettingsProvider = provider; }

const ISettingsProvider& SettingsProvider() {
    static const ISettingsProvider s_defaults;
    return g_pSettingsProvider ? *g_pSettingsProvider : s_defaults;
}

void SetMainWindowServices(IMainWindowServices* services) { g_pMainWindowServices = services; }
IMainWindowServices* MainWindowServices() { return g_pMainWindowServices; }

}  // namespace GUI
