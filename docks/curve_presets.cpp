/*
 * Holds two constant tables, the combo-box texts and the six-point curves, and two lookup
 * functions that check their arguments before touching either table. Both tables are indexed by
 * kind first. The text table has one more entry per kind than the curve table, because entry 0,
 * "custom", has a name but no stored points. EntryText therefore uses the index as it is, while
 * Point subtracts 1. The rows of both tables must stay in the same order, or a name would select
 * another curve's points.
 */
#include "docks/curve_presets.h"

#include <QtGlobal>

namespace {

// The macro only marks each literal for the translation tools and leaves the string untranslated,
// so a caller has to translate it at run time with the same context. A changed literal is a new
// key and loses its existing translations.
const char* const kCurveEntryTexts[CurvePresets::kKinds][CurvePresets::kPresets + 1] = {
    {QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation custom"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation linear"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation over exposed"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation under exposed"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation compress"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation expand"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation compress intense"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation overexpand"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation bright light"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation deep shadow"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation Artwork"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation inverted")},
    {QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect custom"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect flat"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect lights"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect midtones"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect shadows"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect extremes"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect constant low"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect cut extremes"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect protect light"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect protect shadow"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect protect light&shadow"),
     QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect centered")},
};

// y of points 0..5; x is 0, 0.2, 0.4, 0.6, 0.8, 1 unless a curve lists its own.
struct SCurvePreset {
    // In the table below, x rises from 0 to 1 in each curve, while y stays within 0..1 but may
    // fall or turn back.
    float x[CurvePresets::kPoints];
    float y[CurvePresets::kPoints];
};

// A macro, because an array member cannot be initialised from another array constant.
#define CURVE_X_STEPS {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}

// Row i - 1 holds the points of combo-box entry i. For kind 0, entry 2 ("over exposed") is row 1,
// and its point 2 is (0.4, 0.52).
const SCurvePreset kCurvePresets[CurvePresets::kKinds][CurvePresets::kPresets] = {
    {
        {CURVE_X_STEPS, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}},
        {CURVE_X_STEPS, {0.0f, 0.27f, 0.52f, 0.74f, 0.9f, 1.0f}},
        {CURVE_X_STEPS, {0.0f, 0.08f, 0.2f, 0.39f, 0.7f, 1.0f}},
        {CURVE_X_STEPS, {0.0f, 0.26f, 0.45f, 0.55f, 0.75f, 1.0f}},
        {CURVE_X_STEPS, {0.0f, 0.1f, 0.35f, 0.65f, 0.9f, 1.0f}},
        {CURVE_X_STEPS, {0.0f, 0.4f, 0.49f, 0.51f, 0.6f, 1.0f}},
        {CURVE_X_STEPS, {0.2f, 0.0f, 0.3f, 0.7f, 1.0f, 0.8f}},
        {CURVE_X_STEPS, {0.0f, 0.2f, 0.4f, 0.65f, 0.88f, 1.0f}},
        {CURVE_X_STEPS, {0.0f, 0.12f, 0.35f, 0.6f, 0.8f, 1.0f}},
        {{0.0f, 0.2f, 0.27f, 0.73f, 0.8f, 1.0f}, {0.0f, 0.16f, 0.33f, 0.67f, 0.84f, 1.0f}},
        {CURVE_X_STEPS, {1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f}},
    },
    {
        {CURVE_X_STEPS, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
        {CURVE_X_STEPS, {0.0f, 0.02f, 0.04f, 0.2f, 0.8f, 1.0f}},
        {CURVE_X_STEPS, {0.0f, 0.15f, 0.85f, 0.85f, 0.15f, 0.0f}},
        {CURVE_X_STEPS, {1.0f, 0.8f, 0.2f, 0.04f, 0.02f, 0.0f}},
        {{0.0f, 0.15f, 0.3f, 0.7f, 0.85f, 1.0f}, {1.0f, 0.8f, 0.3f, 0.3f, 0.8f, 1.0f}},
        {CURVE_X_STEPS, {0.0f, 0.1f, 0.35f, 0.65f, 0.9f, 1.0f}},
        {CURVE_X_STEPS, {1.0f, 0.9f, 0.65f, 0.35f, 0.1f, 0.0f}},
        {CURVE_X_STEPS, {1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.0f}},
        {CURVE_X_STEPS, {0.0f, 0.8f, 1.0f, 1.0f, 1.0f, 1.0f}},
        {CURVE_X_STEPS, {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f}},
        {CURVE_X_STEPS, {0.5f, 0.9f, 1.0f, 1.0f, 0.9f, 0.5f}},
    },
};

#undef CURVE_X_STEPS

}  // namespace

namespace CurvePresets {

const char* EntryText(int kind, int index) {
    // index == kPresets is valid here, since entry 0 makes the row one longer.
    if (kind < 0 || kind >= kKinds || index < 0 || index > kPresets) return nullptr;
    return kCurveEntryTexts[kind][index];
}

bool Point(int kind, int index, int p, float* x, float* y) {
    // Index 0 is refused because "custom" has no points. On false, *x and *y are left untouched.
    if (kind < 0 || kind >= kKinds || index < 1 || index > kPresets || p < 0 || p >= kPoints) return false;
    const SCurvePreset& preset = kCurvePresets[kind][index - 1];
    // Either output may be null when the caller needs one coordinate only.
    if (x) *x = preset.x[p];
    if (y) *y = preset.y[p];
    return true;
}

}  // namespace CurvePresets
