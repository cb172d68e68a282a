// What the finishing panels of the post-processing dock need of the dock, the main window, the
// presets dock and the editing modules. The dock implements it (it owns the panels and knows
// the main window); tests install a recording host. Every member has a neutral default so
// that a panel works without a main window: no recomputation, no image, modules that close at
// once with success.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "core/mp_types.h"

class CPostProcessing;
class QWidget;

// One exposure of the current series as the copy of the result to the source sees it: its two
// buffers with their sizes and its flags.
struct PPSourceExposure {
    u16* full = nullptr;
    int width = 0;
    int height = 0;
    u16* preview = nullptr;
    int previewWidth = 0;
    int previewHeight = 0;
    bool dark = false;
    bool flat = false;
    bool synthetic = false;
    bool* active = nullptr;  // the exposure's active flag, written for synthetic exposures
    QString name;            // for the log line of a skipped exposure
};

// What the transfer window of the selective painter hands back: a mask type and sub-type,
// none (0) while nothing was chosen.
struct PPMaskDescription {
    int type = 0;
    int subType = 0;
    bool IsValid() const { return type != 0; }
};

// A modal message box: parent, icon (QMessageBox::Icon), title, text, the one button's text and
// its style sheet. The dock runs an HDRMessageBox; tests record the call.
using PPMessageBoxRunner = std::function<void(QWidget* parent, int icon, const QString& title, const QString& text,
                                              const QString& button, const QString& buttonStyle)>;

class PPPanelHost {
public:
    virtual ~PPPanelHost() = default;

    // --- Presets dock -------------------------------------------------------------------------
    virtual bool presetsDockVisible() const { return false; }
    virtual void stopPreviewGeneration() {}
    virtual void invalidatePreviews(bool /*all*/) {}

    // --- Current post-processing and the main window's recomputation ---------------------------
    virtual CPostProcessing* currentPostProcessing() { return nullptr; }
    virtual void updateCurrentPostProcessing() {}
    // The post-processing result and the image shown now (null with 0 x 0 when there is none).
    virtual const u16* getPostProcessedImage(int* width, int* height) {
        *width = *height = 0;
        return nullptr;
    }
    virtual const u16* getCurrentImage(int* width, int* height) {
        *width = *height = 0;
        return nullptr;
    }
    // The series' HDR image (before the post-processing; null with 0 x 0 when there is none).
    virtual const u16* getHDRImage(int* width, int* height) {
        *width = *height = 0;
        return nullptr;
    }
    virtual void setUndo() {}
    virtual bool hasStatistics() const { return false; }
    virtual void countStatistic(const char* /*key*/, int /*value*/) {}
    // A check box of the options window ("automatics/...").
    virtual bool option(const QString& /*key*/) const { return false; }
    virtual void saveFocusPeakingMask(int /*width*/, int /*height*/, const u16* /*mask*/) {}
    // Recomputes the series' HDR image from its exposures without showing it.
    virtual void recalculateHDR(bool /*show*/, bool /*changeMode*/) {}
    virtual void processEvents() {}
    virtual void log(const QString& /*line*/) {}

    // --- Central preview: preview mode, real-time mode, view state ----------------------------
    virtual bool isPreviewMode() const { return false; }
    virtual void togglePreviewMode() {}
    virtual bool isRealTimeChecked() const { return false; }
    virtual void toggleRealTime() {}
    virtual bool hasCentralPreview() const { return false; }
    virtual void saveViewState() {}
    virtual void restoreViewState() {}

    // --- Editing modules (modal; true unless closed under program control) --------------------
    virtual bool hasStencilPainter() const { return true; }
    virtual bool showStencilPainter(const u16* /*image*/, int /*width*/, int /*height*/) { return true; }
    virtual void resetStencilPainter() {}
    virtual bool hasSelectivePainter() const { return true; }
    virtual bool showSelectivePainter(quint32 /*flags*/, const PPMaskDescription* /*mask*/) { return true; }
    virtual PPMaskDescription showTransferWindow(int /*kind*/, void* /*buffer*/, int /*width*/, int /*height*/,
                                                 int /*flags*/, bool /*directOpen*/) {
        return {};
    }
    // Mask layers of the selective painter's engine record whose active flag is 1.
    virtual int selectivePainterActiveMaskLayers() const { return 0; }
    virtual void clearSelectivePainter() {}
    virtual bool hasColorModule() const { return true; }
    virtual bool showColorModule() { return true; }
    virtual void clearColorModule() {}

    // --- Exposure series (copy of the result to the source) -----------------------------------
    virtual bool hasExposureSeries() const { return false; }
    virtual std::vector<PPSourceExposure> sourceExposures() { return {}; }
    virtual void updateSyntheticExposures() {}
    virtual void calcSeriesHDRImage(bool /*force*/, bool /*unused*/) {}
};

// Panel helpers shared by the panels of this folder.
namespace PPPanel {
// Translation in the dock's context.
QString text(const char* source);
// "<H4><p>" + translated key + "</p></H4><p></p>".
QString tooltip(const char* key);
// The screen-width extra W: 60 below 2560 pixels, 140 below 3840, 250 from 3840.
int screenExtra(int screenWidth);
inline bool isWide(int screenWidth) { return screenWidth >= 3840; }
// Marks the dock's current post-processing (recalculate and modified) and has the main window
// recompute it; nothing without a current post-processing.
void recompute(PPPanelHost* host);
// Stop and refresh of the preset tiles, only while the presets dock is there and visible.
void stopTiles(PPPanelHost* host);
void refreshTiles(PPPanelHost* host);
// Fixed width 254 + W of a panel group box.
void setPanelWidth(QWidget* panel, int screenWidth);
}  // namespace PPPanel
