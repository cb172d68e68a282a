// The panel values a post-processing run reads: the dock gathers them from its panels on the GUI
// thread into one snapshot, so that a run on any thread never touches a widget. A panel that is
// not built (a stand-in section) leaves its fields at their neutral values.
#include "docks/hdr_postprocessing_dock.h"
#include "gui/hdrslider.h"
#include "postprocessing/panels/pp_colortones_panel.h"
#include "postprocessing/panels/pp_filmtype_panel.h"
#include "postprocessing/panels/pp_focus_peaking_panel.h"
#include "postprocessing/panels/pp_grain_panel.h"
#include "postprocessing/panels/pp_hsl_blend_panel.h"
#include "postprocessing/panels/pp_module_panels.h"
#include "postprocessing/panels/pp_optimizer_panel.h"
#include "postprocessing/pp_hooks.h"
#include "series/series_options.h"

PPPanelSnapshot HDRPostProcessingDockWidget::panelSnapshot() const {
    PPPanelSnapshot s;
    const auto step = [this](const char* name) { return panel(QLatin1String(name)); };
    if (m_pIntensitySlider) s.stackIntensity = m_pIntensitySlider->GetRelValue();
    s.scaChecked = SeriesProgramOptions().m_bSmartColorspace;
    for (int k = 0; k < 3; ++k) s.optionWeights[k] = SeriesProgramOptions().m_afLuminanceWeights[k];
    if (const auto* opt = qobject_cast<PPOptimizerPanel*>(step("InitializeOptimizerArea"))) s.optimizer = opt->settings();
    if (const auto* hsl = qobject_cast<PPHSLBlendPanel*>(step("InitializeHSLBlendArea"))) hsl->publish(s);
    if (const auto* sp = qobject_cast<PPSelectivePainterPanel*>(step("InitializeSelectivePainter"))) sp->publish(s);
    if (const auto* film = qobject_cast<PPFilmTypePanel*>(step("InitializeFilmtypes"))) s.filmTypePrePost = film->prePost();
    if (const auto* tones = qobject_cast<PPColorTonesPanel*>(step("InitializeColorTones"))) tones->fillSnapshot(s);
    if (const auto* grain = qobject_cast<PPGrainPanel*>(step("InitializeGrainEngine"))) grain->fillSnapshot(s);
    if (const auto* fp = qobject_cast<PPFocusPeakingPanel*>(step("InitializeFocusPeakingArea"))) fp->publish(s);
    return s;
}

void HDRPostProcessingDockWidget::publishPanelSnapshot() const { PPPublishPanelSnapshot(panelSnapshot()); }
