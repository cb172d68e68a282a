// The dock's side of the run's finishing steps: the panel reader and the run's stage hooks.
#include <QComboBox>
#include <algorithm>

#include "docks/hdr_lut_area.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_postprocessing_dock_state.h"
#include "gui/hdrslider.h"
#include "postprocessing/panels/pp_colortones_panel.h"
#include "postprocessing/panels/pp_filmtype_panel.h"
#include "postprocessing/panels/pp_virtualdetail_panel.h"
#include "postprocessing/pp_finish_steps.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

// Connects a post-processing run to the dock by filling two shared tables of functions: one reads
// panel values, the other forwards stages to CPostProcessing methods. The reader functions capture
// nothing and look the dock up through g_pPostProcessingDock on every call, so they can be
// installed before a dock exists and follow the pointer when it changes. A missing dock, a missing
// panel or a panel of another type all end as a null pointer here, which each reader turns into
// its neutral answer.
template <typename Panel>
Panel* dockPanel(const char* step) {
    return g_pPostProcessingDock ? qobject_cast<Panel*>(g_pPostProcessingDock->panel(QLatin1String(step))) : nullptr;
}
PPFilmTypePanel* filmPanel() { return dockPanel<PPFilmTypePanel>("InitializeFilmtypes"); }
PPColorTonesPanel* tonesPanel() { return dockPanel<PPColorTonesPanel>("InitializeColorTones"); }
PPVirtualDetailPanel* detailPanel() { return dockPanel<PPVirtualDetailPanel>("InitializeVirtualDetailArea"); }

}  // namespace

HDRLutArea* PPDockLutArea(const HDRPostProcessingDockWidget* dock) {
    return dock ? qobject_cast<HDRLutArea*>(dock->panel(QStringLiteral("InitializeLUTArea"))) : nullptr;
}

void PPInstallDockFinishSteps() {
    // A reference to the shared table, as h is below, so each assignment takes effect there and a
    // second call merely replaces the entries with equal ones.
    PPFinishPanelReader& r = PPFinishPanels();
    r.filmTypeSettings = [](int* type, float* intensity, float* graining) {
        const PPFilmTypePanel* film = filmPanel();
        // On false the three outputs are left unwritten, so the caller may use them only after
        // true.
        if (!film) return false;
        *type = film->currentFilmType();
        *intensity = film->intensity();
        *graining = film->graining();
        return true;
    };
    r.filmTypeRow = [](int number, PPFilmTypeRecord* row) {
        const PPFilmTypePanel* film = filmPanel();
        // The count test must come before the clamp: with no types the upper bound would be -1,
        // below the lower bound 0, which std::clamp does not allow. With 12 types, number 15 gives
        // row 11 and -1 gives row 0.
        if (!film || film->filmTypeCount() < 1) return false;
        const PPFilmTypeRecord* found = film->record(std::clamp(number, 0, film->filmTypeCount() - 1));
        if (!found) return false;
        *row = *found;
        return true;
    };
    r.colorTonesProtectType = [] {
        const PPColorTonesPanel* tones = tonesPanel();
        return tones ? tones->colorToneProtectType() : 0;
    };
    r.colorTonesHue = [] {
        const PPColorTonesPanel* tones = tonesPanel();
        return tones ? tones->hueSlider()->GetRelValue() : 0.0f;
    };
    r.virtualDetailCategories = [] { return g_pPostProcessingDock ? g_pPostProcessingDock->virtualDetailCategories() : 0; };
    // Without a dock the array is not touched, so the caller has to fill its eight values
    // beforehand.
    r.virtualDetailValues = [](float v[8]) {
        if (g_pPostProcessingDock)
            g_pPostProcessingDock->virtualDetailValues(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    };
    r.virtualDetailProtectType = [] {
        const PPVirtualDetailPanel* detail = detailPanel();
        return detail ? detail->virtualDetailProtectType() : 0;
    };
    // Works on the caller's buffer; without a LUT area the image stays as it is.
    r.lutStage = [](u16* image, int width, int height) {
        if (HDRLutArea* area = PPDockLutArea(g_pPostProcessingDock)) area->applyLutStage(image, width, height);
    };

    PPHooks& h = PPGetHooks();
    // The unnamed flag is dropped here; among these four stages only the virtual detail one passes
    // it on.
    h.filmType = [](CPostProcessing* pp, int fullWidth, int fullHeight, bool, u16* image, int width, int height) {
        pp->processFilmType(fullWidth, fullHeight, image, width, height);
    };
    h.colorTones = [](CPostProcessing* pp, int fullWidth, int fullHeight, bool, u16* image, int width, int height,
                      int type, float intensity, float exponent) {
        pp->processColorTones(fullWidth, fullHeight, image, width, height, type, intensity, exponent);
    };
    h.virtualDetail = [](CPostProcessing* pp, int fullWidth, int fullHeight, bool tilePass, u16* image, int width,
                         int height) { pp->processVirtualDetail(fullWidth, fullHeight, tilePass, image, width, height); };
    // Needs only the size of the buffer at hand, so the full size is ignored; note that processLUT
    // takes the image last.
    h.lut = [](CPostProcessing* pp, int, int, bool, u16* image, int width, int height) {
        pp->processLUT(width, height, image);
    };
}
