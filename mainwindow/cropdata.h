// The crop window's record: crop rectangle, aspect ratio, helper lines, output size and the
// subtitle. The result writers read it; the crop window and the animation export fill it.
#pragma once

#include <QString>

#include "helper_math.h"

struct SCropData {
    SCropData() { rectCrop.SetValue(0.0f, 0.0f, 1.0f, 1.0f); }

    bool bCrop = false;                // a crop rectangle other than the whole image is in use
    Helper::CBoundedRectF rectCrop;    // left, top, right, bottom as fractions of the image
    float fAspect = -1.0f;             // width / height of the crop; 0 or less: free
    float fHelperPosition = -1.0f;     // fraction at which helper lines are drawn, -1 none
    bool bCenterMarking = false;
    bool bCenterCrop = false;
    bool bHelperFlipX = false;
    bool bHelperFlipY = false;
    int iHelperLines = 0;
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
