// The post-processing dock's 32 construction steps, in the order the start-up log writes them.
#pragma once

namespace DockTest {

// Gives the start-up step texts as one fixed list whose index is the step's place in the log, from
// 0 for "Clear Data" to 31 for "SetupDockWidgetByMode". A new step goes in at its place and raises
// the bound: a 33rd text would not compile, while a missing one would leave a null pointer at the
// end.
inline constexpr const char* kConstructionSteps[32] = {
    "Clear Data",
    "SetupOptimizerTrends",
    "InitializeEditingMode",
    "InitializeExportArea",
    "InitializeVideoSplitArea",
    "InitializeRadarLabel",
    "InitializeExpertInfoArea",
    "InitializeTonemappingPostprocessList",
    "InitializeGreyConversion",
    "InitializeFilmtypes",
    "InitializeMultipleTonemapping",
    "InitializeStructureDetection",
    "InitializeHSLBlendArea",
    "InitializeOptimizerArea",
    "InitializeColorTones",
    "InitializeVirtualDetailArea",
    "InitializeGrainEngine",
    "InitializeSelectivePainter",
    "InitializeColorModule",
    "InitializeLUTArea",
    "InitializeStencilPainter",
    "InitializeFocusPeakingArea",
    "InitializeWebAnimArea",
    "InitializeFilterStack",
    "AddEffectsToStackedWidget",
    "Addons AddEffectsToStackedWidget",
    "AddEffectsToListWidgets",
    "RecalcExpertInfoArea",
    "updateListHeader",
    "SetDynamicStyleSheets",
    "ResetAllFilterButtons",
    "SetupDockWidgetByMode",
};

}  // namespace DockTest
