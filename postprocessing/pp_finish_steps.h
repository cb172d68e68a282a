// The fixed finishing steps of a post-processing run that come from the dock's panels rather
// than from the operator stack: film type, colour tones, Virtual Detail and the LUT (CPostProcessing
// members in pp_finish_steps.cpp). Each works in place on the working buffer and runs engine
// kernels by name through the run's kernel runner (the per-kernel entry by default).
//
// The steps read the panels through PPFinishPanels(), which the dock fills when it is built;
// an absent reader answers the panel's neutral value.
#pragma once

#include <functional>

#include "postprocessing/panels/pp_filmtype_panel.h"

struct PPFinishPanelReader {
    // Film type number, intensity and graining of the film-type panel; false without the panel.
    std::function<bool(int* filmType, float* intensity, float* graining)> filmTypeSettings;
    // The film-type table's row of `filmType`, a number beyond the loaded rows clamped to the
    // last one; false without a table.
    std::function<bool(int filmType, PPFilmTypeRecord* row)> filmTypeRow;
    // Item data of the colour tones' protection combo box, relative value of the hue slider.
    std::function<int()> colorTonesProtectType;
    std::function<float()> colorTonesHue;
    // Virtual Detail: category bit mask (bit i: category button i + 1), the eight values
    // (strength, grey, red, yellow, green, cyan, blue, purple) and the protection mask type.
    std::function<int()> virtualDetailCategories;
    std::function<void(float values[8])> virtualDetailValues;
    std::function<int()> virtualDetailProtectType;
    // The LUT area's stage on the working buffer (its own switch, module and size tests).
    std::function<void(u16* image, int width, int height)> lutStage;
};

PPFinishPanelReader& PPFinishPanels();

// Progress step of the Virtual Detail step.
constexpr int kPPVirtualDetailProgressStep = 44;
