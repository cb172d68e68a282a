/*
 * Carries out panel changes on recipes: one function marks the current recipe and asks for its
 * update, two others write a parameter set to every tile's recipe, passing over null entries.
 */
#include "postprocessing/panels/pp_panel_links.h"

#include "postprocessing/pp_postprocessing.h"

void PPPanelLinks::recompute() const {
    CPostProcessing* pp = current();
    if (!pp) return;
    pp->m_bRecalculate = true;
    pp->m_bModified = true;
    // The recipe stays marked even when no update callback is set.
    if (updateCurrentPostProcessing) updateCurrentPostProcessing();
}

void PPSetStructureForAll(const std::vector<CPostProcessing*>& tiles, int type, float smoothing, float weight1,
                          float weight2, float weight3, float weight4, bool show, int colour1, int colour2,
                          int colour3, int colour4) {
    // The order is fixed by position: smoothing comes first, then the four weights, and the
    // colours follow the same class order.
    const float values[5] = {smoothing, weight1, weight2, weight3, weight4};
    const int colours[4] = {colour1, colour2, colour3, colour4};
    for (CPostProcessing* pp : tiles)
        if (pp) pp->setStructureParameters(type, values, show, colours);
}

void PPSetGreyScaleForAll(const std::vector<CPostProcessing*>& tiles, float colour, float saturation) {
    for (CPostProcessing* pp : tiles) {
        if (!pp) continue;
        pp->setGreyScaleColor(colour);
        pp->setGreyScaleSaturation(saturation);
    }
}

QString PPPanelToolTip(const QString& text) {
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

