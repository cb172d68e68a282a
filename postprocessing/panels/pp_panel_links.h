// What the dock's small panels (light effect, structure assistant, grey conversion) need of the
// dock around them: its current recipe, the preset tiles' recipes and the three reactions of a
// change (stop the tile previews, recompute the current image, invalidate the tile previews).
// The dock fills the members when it builds a panel; an absent member does nothing.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "postprocessing/panels/pp_panel_host.h"

class CPostProcessing;

struct PPPanelLinks {
    // The dock's current recipe, or null.
    std::function<CPostProcessing*()> currentPostProcessing;
    // The recipes of every preset tile.
    std::function<std::vector<CPostProcessing*>()> presetTiles;
    std::function<void()> stopPreviewGeneration;
    std::function<void(bool)> invalidatePreviews;
    // The main window recomputes the current recipe.
    std::function<void()> updateCurrentPostProcessing;

    CPostProcessing* current() const { return currentPostProcessing ? currentPostProcessing() : nullptr; }
    std::vector<CPostProcessing*> tiles() const {
        return presetTiles ? presetTiles() : std::vector<CPostProcessing*>();
    }
    void stopPreviews() const {
        if (stopPreviewGeneration) stopPreviewGeneration();
    }
    void invalidate() const {
        if (invalidatePreviews) invalidatePreviews(true);
    }
    // Marks the current recipe for a new run and asks for it; nothing without a current recipe.
    void recompute() const;
};

// The structure parameter set on every tile's recipe: type, smoothing, the four class weights,
// the show flag and the four class colours.
void PPSetStructureForAll(const std::vector<CPostProcessing*>& tiles, int type, float smoothing, float weight1,
                          float weight2, float weight3, float weight4, bool show, int colour1, int colour2,
                          int colour3, int colour4);
// The grey conversion (colour and saturation, relative) on every tile's recipe.
void PPSetGreyScaleForAll(const std::vector<CPostProcessing*>& tiles, float colour, float saturation);

// "<H4><p>" + text + "</p></H4><p></p>", the panels' tool tip frame.
QString PPPanelToolTip(const QString& text);
