// The post-processing dock's part in a run and in a project: the reader through which the run's
// finishing steps see the dock's panels (film type, colour tones, Virtual Detail, LUT area),
// and the helpers of the dock's project state (hdr_postprocessing_dock_state.cpp).
#pragma once

class HDRLutArea;
class HDRPostProcessingDockWidget;

// Points the run's finishing steps (film type, colour tones, Virtual Detail, LUT) at the dock
// that g_pPostProcessingDock names; each reader answers neutrally while there is none.
void PPInstallDockFinishSteps();

// The LUT area plugged as the dock's "InitializeLUTArea" step; null without it.
HDRLutArea* PPDockLutArea(const HDRPostProcessingDockWidget* dock);
