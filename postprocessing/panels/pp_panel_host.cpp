/*
 * Implements the helpers the panels share: translated texts, sizes by screen width, and calls to
 * the host that tolerate a null host.
 */
#include "postprocessing/panels/pp_panel_host.h"

#include <QCoreApplication>
#include <QWidget>

#include "postprocessing/pp_postprocessing.h"

namespace PPPanel {

QString text(const char* source) { return QCoreApplication::translate("HDRPostProcessingDockWidget", source); }

QString tooltip(const char* key) { return QStringLiteral("<H4><p>") + text(key) + QStringLiteral("</p></H4><p></p>"); }

// The bounds belong to the larger class: a width of exactly 2560 gives 140, so setPanelWidth fixes
// the panel at 394.
int screenExtra(int screenWidth) { return screenWidth < 2560 ? 60 : (screenWidth < 3840 ? 140 : 250); }

void recompute(PPPanelHost* host) {
    if (!host) return;
    CPostProcessing* pp = host->currentPostProcessing();
    if (!pp) return;
    // Both flags are set before the host is called, so that its update already finds the recipe
    // marked.
    pp->m_bRecalculate = true;
    pp->m_bModified = true;
    host->updateCurrentPostProcessing();
}

void stopTiles(PPPanelHost* host) {
    if (host && host->presetsDockVisible()) host->stopPreviewGeneration();
}

void refreshTiles(PPPanelHost* host) {
    if (host && host->presetsDockVisible()) host->invalidatePreviews(true);
}

void setPanelWidth(QWidget* panel, int screenWidth) {
    const int w = 254 + screenExtra(screenWidth);
    panel->setMinimumWidth(w);
    panel->setMaximumWidth(w);
}

}  // namespace PPPanel
