// The parameter controls of one catalogue operator: the widgets its page gets for each parameter
// element (blend row, geometry picker and buttons, sliders, line, point, curve and colour
// pickers), their sizes for the screen class, their connections to the post-processing dock's
// slots, and the value each control contributes to its operator's parameter slot.
#pragma once

#include <QVector>

#include "postprocessing/pp_catalogue.h"

class QObject;
class QVBoxLayout;
class QWidget;

// What the controls of an operator page call: the post-processing dock's slots. Each slot finds
// the control that fired through QObject::sender() of controlReceiver(), the object the
// connections belong to (and whose life ends them).
class IPPControlReceiver {
public:
    virtual ~IPPControlReceiver() = default;
    virtual QObject* controlReceiver() = 0;
    // The browser button of a blend row.
    virtual void layermodeTypBrowserButtonClicked() = 0;
    // A blend combo box, a slider or a picker changed.
    virtual void parameterValueChanged() = 0;
    // A blend row's opacity changed.
    virtual void opactiySpinBoxValueChanged() = 0;
    // One of the geometry buttons (edit, copy, paste, delete, preset) was pressed.
    virtual void geometryButtonPressed() = 0;
    // A texture slider's selection button and a slider's play button were pressed.
    virtual void textureButtonPressed() = 0;
    virtual void sliderButtonPressed() = 0;
};

// Fixed widget sizes of the parameter pages for one screen width.
struct PPControlSizes {
    int base = 60;        // 60 below 2560 pixels, 140 up to 3839, 250 from 3840
    bool large = false;   // 3840 pixels or more
    int browserButtonWidth = 32, browserButtonHeight = 26;
    int comboWidth = 0, comboHeight = 24;
    int opacityWidth = 0, opacityHeight = 24;
    int geometryEditWidth = 0, geometryButtonWidth = 0, geometryDeleteWidth = 0, geometryButtonHeight = 32;
    int textureButtonHeight = 40;
    int playWidth = 14, playHeight = 18;
    int sliderWidth = 0;
    int pickerWidth = 0;
};
PPControlSizes PPControlSizesFor(int screenWidth);

// Builds the controls of `elements` (in the catalogue's element order: blend, geometry, slider,
// line, position, spline, colour) onto `page` through its vertical `layout` and records them in
// `controls`. The controls' signals go to the receiver's slots; a null receiver connects nothing.
// Texture sliders tag their texture slots in the engine.
void PPBuildOperatorControls(const QVector<PPCatalogueElement>& elements, QWidget* page, QVBoxLayout* layout,
                             PPOperatorControls* controls, IPPControlReceiver* receiver, int screenWidth);

// The parameter slot (slot order: sliders, positions, lines, splines, colours, blend, geometry)
// of the control `sender`, or -1 when it is none of them. A geometry, slider or texture button
// answers the slot of its picker or slider.
int PPControlSlotOf(const PPOperatorControls& controls, const QObject* sender);
// The slot count of the controls (one per element).
int PPControlSlotCount(const PPOperatorControls& controls);

// Replaces the slots of `op` with one slot per control, filled with the controls' defaults (not
// their current values): a slider's default position, a picker's default points, and mode 0 at
// full opacity for a blend row whatever it shows. This is what a newly added operator starts with.
void PPDefaultSlots(const PPOperatorControls& controls, PPOperator* op);

// Writes the value that the control of slot `slot` shows into `out` (kind and values): a
// slider's relative value (not clamped) into value 0; a blend mode number into value 0 and the
// opacity into value 1; a picker's 256 point values. False for a slot without a control.
bool PPReadControl(const PPOperatorControls& controls, int slot, PPParameter* out);
// Shows the slots of `op` in the controls without any change signal.
void PPShowSlots(PPOperatorControls& controls, const PPOperator& op);
// Returns every control to its default without change signals (a blend combo to its first
// entry and its opacity to 100) and writes what the controls then show into the slots of `op`.
void PPResetControls(PPOperatorControls& controls, PPOperator* op);

// Takes the value of the control `sender` into its slot of `op`. Returns the slot, or -1 when
// the sender is none of the controls (nothing is stored then). `changed` tells whether the value
// moved enough to compute again: a slider by 0.0002 or more, a blend mode by 0.002 or else its
// opacity by 0.001 or more, a picker by any of the values of its kind (exact comparison).
int PPTakeControlValue(const PPOperatorControls& controls, const QObject* sender, PPOperator* op, bool* changed);
