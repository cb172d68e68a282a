// The blend-mode list through which the user picks one of the engine's numbered blend modes
// (every operator's layer combo, the LUT layer, the selective painter), the layer icon and tool
// tip of a stack row, and the layer-mode browser that renders the image once per mode.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "core/mp_types.h"

class QComboBox;
class QListWidgetItem;
class PPOperatorCatalogue;

struct PPBlendModeEntry {
    const char* label;  // translation key, context "HDRPostProcessingDockWidget"
    int mode;           // engine blend-mode number
};

// The list in order: 81 entries in 19 groups. group[i] is the group of entry i (0..18).
constexpr int kPPBlendModeCount = 81;
constexpr int kPPBlendModeGroupCount = 19;
extern const PPBlendModeEntry kPPBlendModes[kPPBlendModeCount];
extern const int kPPBlendModeGroup[kPPBlendModeCount];

// Appends the whole list to `combo`: translated labels with the mode number as Qt::UserRole
// data, a separator between groups. The current index is left to the caller; null does nothing.
void PPFillBlendModeComboBox(QComboBox* combo);

// Icon theme name and (untranslated) state text of a stack row's layer code; unknown codes
// show as not available.
struct PPLayerIconInfo {
    const char* icon;
    const char* state;
};
PPLayerIconInfo PPLayerIconOf(unsigned code);
// Sets the row's icon and tool tip from its layer code and its operator (found in the catalogue
// by the row's Qt::UserRole id). Null does nothing.
void PPSetLayerIcon(QListWidgetItem* item, unsigned code, const PPOperatorCatalogue& catalogue);

// One rendered variant of the browser: 8-bit RGB (the high bytes of the result), null when it
// could not be allocated.
struct PPLayerModeVariant {
    std::unique_ptr<u8[]> rgb;
    int width = 0;
    int height = 0;
};

// A browser variant of an RGB48 picture: the high byte of every sample. Empty without a picture
// or without memory for it.
PPLayerModeVariant PPVariantFromImage(const u16* pixels, int width, int height);
// The same of the picture `currentImage` gives (a browser hook); empty when it gives none.
PPLayerModeVariant PPVariantOfCurrentImage(const std::function<bool(const u16**, int*, int*)>& currentImage);

// What the layer-mode browser needs of the main window. Absent view-state and preview hooks are
// skipped; without currentImage every variant is empty.
struct PPLayerModeBrowserHooks {
    std::function<bool()> previewMode;         // the application's preview flag
    std::function<void()> togglePreviewMode;   // the image preview's preview-mode button
    std::function<void()> saveViewState;
    std::function<void()> restoreViewState;
    std::function<void()> stopPresetPreviews;  // the preset tiles' preview generation
    // The image shown now (RGB48); false when there is none.
    std::function<bool(const u16** pixels, int* width, int* height)> currentImage;
    // Shows the variants with their names and the current one; returns the chosen variant, -1
    // without a choice or kLayerModeBrowserCancelled.
    std::function<int(const std::vector<PPLayerModeVariant>& variants, const QStringList& names, int current)>
        choose;
    // Marks the current post-processing modified (and played back) and recomputes it.
    std::function<void()> recompute;
    std::function<void(const QString&)> log;   // standard output when absent
};

// The browser's answer when the project reset cancelled it.
constexpr int kLayerModeBrowserCancelled = -2;

// Runs the browser over `combo` (an operator's layer combo): selects every mode in turn (the
// combo's change signal recomputes the image), collects the variants, lets the user choose and
// sets the chosen mode, or the one set before when none was chosen. Returns the final index, -1
// when there is no combo, or kLayerModeBrowserCancelled (nothing set) after a cancel.
int PPRunLayerModeBrowser(QComboBox* combo, const PPLayerModeBrowserHooks& hooks);
