// The built-in curves of the tone-curve pickers: eleven gradation curves (kind 0) and eleven
// effect curves (kind 1), each six points (x, y), with the combo-box texts of both kinds.
#pragma once

namespace CurvePresets {

constexpr int kKinds = 2;
constexpr int kPresets = 11;  // preset i = 1..11 of a kind; entry 0 of the combo box is "custom"
constexpr int kPoints = 6;

// Translation key of combo-box entry `index` (0..11) of `kind` (context "HDRPositionPicker");
// null outside.
const char* EntryText(int kind, int index);
// Point p (0..5) of preset `index` (1..11) of `kind`: x, y. False outside.
bool Point(int kind, int index, int p, float* x, float* y);

}  // namespace CurvePresets
