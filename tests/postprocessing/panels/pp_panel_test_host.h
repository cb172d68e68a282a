// A panel host that records what the finishing panels ask of the dock and the main window: the
// calls in order, the recomputations with the engine switches they saw, the module dialogs with
// the switches while they ran, and a series of exposures for the copy to the source.
#pragma once

#include <QStringList>
#include <vector>

#include "core/mp_settings.h"
#include "postprocessing/panels/pp_panel_host.h"
#include "postprocessing/pp_postprocessing.h"

// The five module switches of the engine as one value, for tables.
struct PanelTestSwitches {
    // The order of the five members is part of the interface: now() fills them by position, and so
    // does a table written as {stencil, painter, colour, editing, windowOpen}. A new switch has to
    // be added here, in now(), in set() and in the comparison.
    int stencil, painter, colour, editing, windowOpen;
    // Reads the engine at the moment of the call and returns a copy, so a recorded value keeps
    // showing the old state after a panel has changed the switches again.
    static PanelTestSwitches now() {
        return {MP_UI_GetStencilActive(), MP_UI_GetSelectivePainterActive(), MP_UI_GetColorModuleActive(),
                MP_UI_GetModuleEditing(), MP_UI_GetModuleWindowOpen()};
    }
    // Writes all five switches, so a table case starts from a known state whatever the case before
    // it left in the engine.
    static void set(const PanelTestSwitches& s) {
        MP_UI_SetStencilActive(s.stencil);
        MP_UI_SetSelectivePainterActive(s.painter);
        MP_UI_SetColorModuleActive(s.colour);
        MP_UI_SetModuleEditing(s.editing);
        MP_UI_SetModuleWindowOpen(s.windowOpen);
    }
    // Compares the raw ints: a switch set to 2 is not equal to one set to 1, though both count as
    // on.
    bool operator==(const PanelTestSwitches& o) const {
        return stencil == o.stencil && painter == o.painter && colour == o.colour && editing == o.editing &&
               windowOpen == o.windowOpen;
    }
};

// The public fields are the answers a test prepares in advance; requests that would change
// something leave a line in calls, while plain queries leave no trace there.
class RecordingPanelHost : public PPPanelHost {
public:
    QStringList calls;
    // False makes currentPostProcessing() return null, the case of a panel without a
    // post-processing object.
    bool withPostProcessing = true;
    CPostProcessing pp;
    bool tilesVisible = true;
    bool previewMode = false;
    bool realTime = false;
    // One shared answer for the stencil, painter and colour dialogs, handed back by module().
    bool moduleResult = true;
    int updates = 0;
    // Filled by updateCurrentPostProcessing() and also by togglePreviewMode(), so it can hold more
    // entries than updates counts.
    std::vector<PanelTestSwitches> switchesAtUpdate;
    std::vector<PanelTestSwitches> switchesInModule;
    std::vector<int> transferKinds;
    int activeMaskLayers = 0;
    std::vector<u16> result;  // the post-processing result and the image shown
    // Nothing ties the size to the number of values in result; a test that fills one has to set
    // the other.
    int resultWidth = 0, resultHeight = 0;
    std::vector<PPSourceExposure> exposures;
    QStringList logLines;
    QStringList options;
    PPMaskDescription transferAnswer{1, 0};

    bool presetsDockVisible() const override { return tilesVisible; }
    void stopPreviewGeneration() override { calls << "stop"; }
    void invalidatePreviews(bool all) override { calls << (all ? "invalidate" : "invalidate(false)"); }
    CPostProcessing* currentPostProcessing() override { return withPostProcessing ? &pp : nullptr; }
    // Acts like a finished recomputation: the switches are taken first, then both flags of pp are
    // cleared. A flag the panel raised before the call can no longer be seen afterwards.
    void updateCurrentPostProcessing() override {
        calls << "update";
        ++updates;
        switchesAtUpdate.push_back(PanelTestSwitches::now());
        pp.m_bModified = false;
        pp.m_bRecalculate = false;
    }
    const u16* getPostProcessedImage(int* w, int* h) override {
        *w = resultWidth;
        *h = resultHeight;
        // The size is written in either case. The explicit null is needed because data() of an
        // empty vector need not be null.
        return result.empty() ? nullptr : result.data();
    }
    const u16* getCurrentImage(int* w, int* h) override { return getPostProcessedImage(w, h); }
    void setUndo() override { calls << "undo"; }
    bool hasStatistics() const override { return true; }
    void countStatistic(const char* key, int value) override { calls << QString("count %1 %2").arg(key).arg(value); }
    // An option is on when its key is in the list; a key that is missing reads as off.
    bool option(const QString& key) const override { return options.contains(key); }
    void saveFocusPeakingMask(int w, int h, const u16*) override { calls << QString("save mask %1x%2").arg(w).arg(h); }
    void recalculateHDR(bool, bool) override { calls << "recalculateHDR"; }
    void processEvents() override { calls << "events"; }
    void log(const QString& line) override { logLines << line; }
    bool isPreviewMode() const override { return previewMode; }
    // The main window recomputes after a toggle: the switches it sees count as a recomputation's.
    void togglePreviewMode() override {
        // Taken before the mode flips, and without a line "update" or a step of the updates
        // counter.
        switchesAtUpdate.push_back(PanelTestSwitches::now());
        previewMode = !previewMode;
        calls << (previewMode ? "preview on" : "preview off");
    }
    bool isRealTimeChecked() const override { return realTime; }
    void toggleRealTime() override {
        realTime = !realTime;
        calls << (realTime ? "realtime on" : "realtime off");
    }
    bool hasCentralPreview() const override { return true; }
    void saveViewState() override { calls << "save view"; }
    void restoreViewState() override { calls << "restore view"; }
    bool showStencilPainter(const u16*, int, int) override { return module("stencil"); }
    void resetStencilPainter() override { calls << "reset stencil"; }
    bool showSelectivePainter(quint32 flags, const PPMaskDescription*) override {
        // The flags appear in decimal, so flags 5 are recorded as "painter 5"; the mask
        // description leaves no trace.
        return module(QString("painter %1").arg(flags));
    }
    PPMaskDescription showTransferWindow(int kind, void*, int, int, int flags, bool directOpen) override {
        transferKinds.push_back(kind);
        // The bool is written as a number: kind 2, flags 0 and a direct opening give "transfer 2 0
        // 1".
        calls << QString("transfer %1 %2 %3").arg(kind).arg(flags).arg(directOpen);
        return transferAnswer;
    }
    int selectivePainterActiveMaskLayers() const override { return activeMaskLayers; }
    void clearSelectivePainter() override { calls << "clear painter"; }
    bool showColorModule() override { return module("colour"); }
    void clearColorModule() override { calls << "clear colour"; }
    // Derived from the same list that sourceExposures() returns, so the two answers cannot
    // contradict each other.
    bool hasExposureSeries() const override { return !exposures.empty(); }
    std::vector<PPSourceExposure> sourceExposures() override { return exposures; }
    void updateSyntheticExposures() override { calls << "synthetic"; }
    void calcSeriesHDRImage(bool, bool) override { calls << "series HDR"; }

    // Counts whole entries, not parts of them: count("invalidate") leaves out "invalidate(false)".
    int count(const QString& call) const { return int(calls.count(call)); }

private:
    // Common path of the three module dialogs. No window opens; name and switches are stored
    // together and the prepared answer returns at once. The transfer window does not pass through
    // here and so adds nothing to switchesInModule.
    bool module(const QString& name) {
        calls << name;
        switchesInModule.push_back(PanelTestSwitches::now());
        return moduleResult;
    }
};
