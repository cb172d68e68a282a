// The crop window's record: crop rectangle, aspect ratio, helper lines, output size and the
// subtitle. The result writers read it; the crop window and the animation export fill it.
#pragma once

#include <QMetaType>
#include <QString>

#include "helper_math.h"

// The aspect preset of a crop and its ratio terms (width : height).
struct CAspectRatio {
    // The 72 presets, in list order: 0 free, 1 the image's own ratio, 2 typed by the user, then
    // the fixed formats (photo prints, medium format, film, portrait, paper, golden section,
    // postcards, monitors).
    enum ERatios : int { eFREE = 0, eIMAGE = 1, eUSER = 2, eCOUNT = 72 };

    ERatios eRatio = eFREE;
    float fImageA = 1.0f;  // the current image's ratio: longer side over shorter on its own term
    float fImageB = 1.0f;
    float fA = 1.0f;       // width term, 1.0 .. 999.99
    float fB = 1.0f;       // height term, 1.0 .. 999.99

    // The terms clamped into 1.0 .. 999.99 and the kind.
    void Set(float a, float b, ERatios kind);
    // The terms of the preset (free: 1 : 1, image: the image's ratio, user: 1 : 1).
    void Set(ERatios kind);
    // The preset's width and height terms; -1, -1 for the free entry and for values outside the
    // table; the image's ratio for eIMAGE.
    void PresetTerms(ERatios kind, float* a, float* b) const;
    // fA / fB for a fixed kind with positive terms, else -1 (free).
    float Effective() const { return eRatio != eFREE && fA > 0.0f && fB > 0.0f ? fA / fB : -1.0f; }
    // The translation keys of a preset's label joined by "___SPACE___"; empty outside the table.
    static QString PresetLabel(int kind);
    // The kinds before which the list has a separator.
    static bool StartsGroup(int kind);
};
Q_DECLARE_METATYPE(CAspectRatio::ERatios)

struct SCropData {
    SCropData() { Reset(); }
    // The defaults of every field; the image ratio of `aspect` is kept, its kind becomes free.
    void Reset();

    bool bCrop = false;                // a crop rectangle other than the whole image is in use
    Helper::CBoundedRectF rectCrop;    // left, top, right, bottom as fractions of the image
    float fAspect = -1.0f;             // width / height of the crop; 0 or less: free
    float fHelperPosition = -1.0f;     // fraction at which helper lines are drawn, -1 none
    bool bCenterMarking = false;
    bool bCenterCrop = false;
    bool bHelperFlipX = false;
    bool bHelperFlipY = false;
    int iHelperLines = 0;
    CAspectRatio aspect;
    bool bTextBottom = true;           // subtitle at the bottom, else at the top
    bool bTextBackground = false;      // darkened box behind the subtitle
    bool bScale = false;
    float fScale = 1.0f;
    int iScalePreset = -1;
    int iCropWidth = -1;
    int iCropHeight = -1;
    int iScaleWidth = -1;              // requested output size; below 1: keep the size
    int iScaleHeight = -1;
    int iUserWidth = -1;
    int iUserHeight = -1;
    int iTextSize = 1;                 // 0 small, 1 medium, 2 large
    QString strText;                   // the subtitle; empty: none
    QString strFont = QStringLiteral("Arial");

    float cropLeft() const { return rectCrop.m_Position.m_X.m_fValue; }
    float cropTop() const { return rectCrop.m_Position.m_Y.m_fValue; }
    float cropRight() const { return rectCrop.m_Size.m_X.m_fValue; }
    float cropBottom() const { return rectCrop.m_Size.m_Y.m_fValue; }
};
