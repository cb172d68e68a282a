/*
 * Holds the table of aspect presets and the defaults of the crop record. CAspectRatio looks up a
 * kind's terms in PresetTerms and passes them through the clamping Set, so the stored terms end up
 * usable as a divisor even where the table says -1. SCropData::Reset uses the same path to make
 * the aspect free, and the record's constructor calls it.
 */
#include "cropdata.h"

#include <algorithm>

namespace {

// One row of the preset list. Rows are addressed by the ERatios number, so their order is part of
// the meaning: inserting or moving one also changes eCOUNT or the numbers in StartsGroup. Terms of
// -1 mean that the table itself gives no ratio.
struct SAspectPreset {
    const char* label;  // translation keys joined by "___SPACE___"
    float a, b;
};

// Index = preset kind. Kinds 0 and 2 start at 1 : 1; kind 1 takes the image's ratio.
const SAspectPreset kAspectPresets[CAspectRatio::eCOUNT] = {
    {"ItemDesc_Aspect_Free", -1.0f, -1.0f},
    {"ItemDesc_Aspect_Free_AB_Fixed", -1.0f, -1.0f},
    {"ItemDesc_Aspect_Free_AB", 1.0f, 1.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(10 x 7)", 10.0f, 7.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(7 x 10)", 7.0f, 10.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(13 x 9)", 13.0f, 9.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(9 x 13)", 9.0f, 13.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(13 x 10)", 13.0f, 10.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(10 x 13)", 10.0f, 13.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(15 x 10)", 15.0f, 10.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(10 x 15)", 10.0f, 15.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(18 x 13)", 18.0f, 13.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(13 x 18)", 13.0f, 18.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(19 x 13)", 19.0f, 13.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(13 x 19)", 13.0f, 19.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(24 x 18)", 24.0f, 18.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(18 x 24)", 18.0f, 24.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(30 x 20)", 30.0f, 20.0f},
    {"ItemDesc_Aspect_Foto___SPACE___(20 x 30)", 20.0f, 30.0f},
    {"ItemDesc_Aspect_Mittelformat_Kleinst", 4.0f, 3.0f},
    {"ItemDesc_Aspect_Mittelformat_Kleinst___SPACE___(hoch)", 3.0f, 4.0f},
    {"ItemDesc_Aspect_Mittelformat_Klassisch", 6.0f, 6.0f},
    {"ItemDesc_Aspect_Mittelformat_Rechteckig", 7.0f, 6.0f},
    {"ItemDesc_Aspect_Mittelformat_Rechteckig___SPACE___(hoch)", 6.0f, 7.0f},
    {"ItemDesc_Aspect_Mittelformat_Gross", 9.0f, 6.0f},
    {"ItemDesc_Aspect_Mittelformat_Gross___SPACE___(hoch)", 6.0f, 9.0f},
    {"ItemDesc_Aspect_Pocket_Film", 17.0f, 13.0f},
    {"ItemDesc_Aspect_Pocket_Film___SPACE___(hoch)", 13.0f, 17.0f},
    {"ItemDesc_Aspect_Instamatic_Filme", 28.0f, 28.0f},
    {"ItemDesc_Aspect_Kleinbild_Halbformate", 24.0f, 24.0f},
    {"ItemDesc_Aspect_Minox_Filme", 11.0f, 8.0f},
    {"ItemDesc_Aspect_Minox_Filme___SPACE___(hoch)", 8.0f, 11.0f},
    {"ItemDesc_Aspect_Portraet___SPACE___2:1", 2.0f, 1.0f},
    {"ItemDesc_Aspect_Portraet___SPACE___1:2", 1.0f, 2.0f},
    {"ItemDesc_Aspect_Portraet___SPACE___3:2", 3.0f, 2.0f},
    {"ItemDesc_Aspect_Portraet___SPACE___2:3", 2.0f, 3.0f},
    {"ItemDesc_Aspect_Portraet___SPACE___4:3", 4.0f, 3.0f},
    {"ItemDesc_Aspect_Portraet___SPACE___3:4", 3.0f, 4.0f},
    {"ItemDesc_Aspect_Din_A4", 29.7f, 21.0f},
    {"ItemDesc_Aspect_Din_A4___SPACE___(hoch)", 21.0f, 29.7f},
    {"ItemDesc_Aspect_Din_B4", 35.3f, 25.0f},
    {"ItemDesc_Aspect_Din_B4___SPACE___(hoch)", 25.0f, 35.3f},
    {"ItemDesc_Aspect_Din_C4", 32.4f, 22.9f},
    {"ItemDesc_Aspect_Din_C4___SPACE___(hoch)", 22.9f, 32.4f},
    {"ItemDesc_Aspect_Din_D4", 27.2f, 19.2f},
    {"ItemDesc_Aspect_Din_D4___SPACE___(hoch)", 19.2f, 27.2f},
    {"ItemDesc_Aspect_Goldener_Schnitt", 16.18f, 10.0f},
    {"ItemDesc_Aspect_Goldener_Schnitt___SPACE___(hoch)", 10.0f, 16.18f},
    {"ItemDesc_Aspect_Postkarte", 14.8f, 10.0f},
    {"ItemDesc_Aspect_Postkarte___SPACE___(hoch)", 10.0f, 14.8f},
    {"ItemDesc_Aspect_Postkarte_Gross", 23.5f, 12.5f},
    {"ItemDesc_Aspect_Postkarte_Gross___SPACE___(hoch)", 12.5f, 23.5f},
    {"ItemDesc_Aspect_Postkarte_US", 15.24f, 10.16f},
    {"ItemDesc_Aspect_Postkarte_US___SPACE___(hoch)", 10.16f, 15.24f},
    {"ItemDesc_Aspect_Postkarte_US_Gross", 17.78f, 12.7f},
    {"ItemDesc_Aspect_Postkarte_US_Gross___SPACE___(hoch)", 12.7f, 17.78f},
    {"ItemDesc_Aspect_Monitor___SPACE___3:2", 3.0f, 2.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___2:3___SPACE___(hoch)", 2.0f, 3.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___4:3", 4.0f, 3.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___3:4___SPACE___(hoch)", 3.0f, 4.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___5:3", 5.0f, 3.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___3:5___SPACE___(hoch)", 3.0f, 5.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___5:4", 5.0f, 4.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___4:5___SPACE___(hoch)", 4.0f, 5.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___16:9", 16.0f, 9.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___9:16___SPACE___(hoch)", 9.0f, 16.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___16:10", 16.0f, 10.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___10:16___SPACE___(hoch)", 10.0f, 16.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___17:10", 17.0f, 10.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___10:17___SPACE___(hoch)", 10.0f, 17.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___25:16", 25.0f, 16.0f},
    {"ItemDesc_Aspect_Monitor___SPACE___16:25___SPACE___(hoch)", 16.0f, 25.0f},
};

// The lower end also turns the -1 of a preset without a ratio into 1, so fB never becomes zero or
// negative through Set.
float ClampTerm(float v) { return std::clamp(v, 1.0f, 999.99f); }

}  // namespace

// Each term is clamped on its own, so large terms can change the ratio: 2000 and 1000 both become
// 999.99, which is 1 : 1.
void CAspectRatio::Set(float a, float b, ERatios kind) {
    // A NaN term becomes the lower end.
    fA = a == a ? ClampTerm(a) : 1.0f;
    // A NaN is the one value that differs from itself. It has to be caught here because std::clamp
    // would return it unchanged, all its comparisons being false.
    fB = b == b ? ClampTerm(b) : 1.0f;
    eRatio = kind;
}

// Either pointer may be null when the caller wants just one term. The results are not clamped, so
// -1 can still be told apart from a real term.
void CAspectRatio::PresetTerms(ERatios kind, float* a, float* b) const {
    float ta = -1.0f, tb = -1.0f;
    // The image entry has to be handled before the table, whose row for it holds -1 terms.
    if (kind == eIMAGE) {
        ta = fImageA;
        tb = fImageB;
    } else if (kind > eFREE && kind < eCOUNT) {
        ta = kAspectPresets[kind].a;
        tb = kAspectPresets[kind].b;
    }
    if (a) *a = ta;
    if (b) *b = tb;
}

void CAspectRatio::Set(ERatios kind) {
    fA = fB = -1.0f;
    float a, b;
    PresetTerms(kind, &a, &b);
    // For the free kind, -1 and -1 become 1 : 1 here, yet Effective still returns -1 because it
    // looks at the kind. For the 16:9 monitor preset the terms pass unchanged and Effective gives
    // about 1.78.
    Set(a, b, kind);
}

QString CAspectRatio::PresetLabel(int kind) {
    // The range test guards the array index, so a list position such as -1 yields an empty text.
    return kind >= 0 && kind < eCOUNT ? QLatin1String(kAspectPresets[kind].label) : QString();
}

bool CAspectRatio::StartsGroup(int kind) {
    switch (kind) {
        // First rows of the groups in kAspectPresets: photo prints at 3, medium format at 19,
        // small film formats at 26, portrait at 32, paper at 38, golden section at 46, postcards
        // at 48 and monitors at 56.
        case 3: case 19: case 26: case 32: case 38: case 46: case 48: case 56: return true;
        default: return false;
    }
}

void SCropData::Reset() {
    bCrop = false;
    rectCrop = Helper::CBoundedRectF();
    // The four values are edges, not a position and a size: the whole image runs from 0, 0 to 1,
    // 1, and cropRight and cropBottom read the last two.
    rectCrop.SetValue(0.0f, 0.0f, 1.0f, 1.0f);
    fAspect = -1.0f;
    fHelperPosition = -1.0f;
    bCenterMarking = bCenterCrop = bHelperFlipX = bHelperFlipY = false;
    iHelperLines = 0;
    // Set writes fA, fB and eRatio but not fImageA and fImageB, which is how the image's ratio
    // survives a reset.
    aspect.Set(CAspectRatio::eFREE);
    bTextBottom = true;
    bTextBackground = false;
    bScale = false;
    fScale = 1.0f;
    iScalePreset = -1;
    // With -1 in the scale fields no output size is requested.
    iCropWidth = iCropHeight = iScaleWidth = iScaleHeight = iUserWidth = iUserHeight = -1;
    iTextSize = 1;
    strText.clear();
    strFont = QStringLiteral("Arial");
}
