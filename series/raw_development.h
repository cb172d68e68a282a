// The RAW development chain: the development's value block, the test whether it moves pixels,
// the size of the development dialog's small preview, and the hooks through which the chain
// reaches the protection masks and the selective painter's buffers. The chain itself
// (CalcRAWAdjustOnBuffer, CalcRAWDevelopment, CalcRAWAdjustSelectivePainterMasks,
// ApplyRAWGeometry) is a member of CExposureSeries (raw_development.cpp).
#pragma once

#include <cstddef>
#include <functional>

#include "core/mp_types.h"

// The development's float values (all relative 0..1), in their stored numbering.
enum EValueFloat {
    eWHITEBALANCE_TEMPERATURE = 0, eWHITEBALANCE_RED, eWHITEBALANCE_GREEN, eWHITEBALANCE_BLUE,
    eDENOISE_QUALITY, eDENOISE_NOISE, eDENOISE_COLOR, eDENOISE_COLORCLOUDS, eDENOISE_BANDING, eDENOISE_SMOOTH,
    eDENOISE_HOTPIXEL, eDENOISE_SHARPEN,
    eCOLORBALANCE_CR, eCOLORBALANCE_MG, eCOLORBALANCE_YB, eCOLORBALANCE_WHITE, eCOLORBALANCE_WHITE_CR,
    eCOLORBALANCE_WHITE_MG, eCOLORBALANCE_WHITE_YB, eCOLORBALANCE_BLACK, eCOLORBALANCE_BLACK_CR,
    eCOLORBALANCE_BLACK_MG, eCOLORBALANCE_BLACK_YB,
    eEXPOSE_EV, eEXPOSE_EV_FINE, eEXPOSE_BRILLIANCE, eEXPOSE_GAMMA, eEXPOSE_DYN_BRIGHTNESS, eEXPOSE_CONTRAST,
    eEXPOSE_SHADOWS, eEXPOSE_LIGHTS, eEXPOSE_SOFTCONTRAST, eEXPOSE_BALANCE_SHADOWS, eEXPOSE_BALANCE_LIGHTS,
    eEXPOSE_BLACKPOINT, eEXPOSE_WHITEPOINT,
    eDETAIL_CLARITY, eDETAIL_CLARITY_SHADOWS, eDETAIL_CLARITY_MIDTONES, eDETAIL_CLARITY_LIGHTS,
    eDETAIL_MICRODETAIL, eDETAIL_MICRODETAIL_SHADOWS, eDETAIL_MICRODETAIL_MIDTONES, eDETAIL_MICRODETAIL_LIGHTS,
    eDETAIL_SOFTDETAIL,
    eCOLOR_CA_GREEN, eCOLOR_CA_BLUE, eCOLOR_CA_RED, eCOLOR_ABERRATION, eCOLOR_DYNAMIC, eCOLOR_INTENSITY,
    eCOLOR_SHADOWS, eCOLOR_LIGHTS, eCOLOR_PASTELL, eCOLOR_BLEACHBYPASS, eCOLOR_GAMMA_RED, eCOLOR_GAMMA_GREEN,
    eCOLOR_GAMMA_BLUE, eCOLOR_HUE,
    ePALETTE_RED, ePALETTE_ORANGE, ePALETTE_YELLOW, ePALETTE_GREEN, ePALETTE_CYAN, ePALETTE_BLUE,
    ePALETTE_PURPLE, ePALETTE_MAGENTA,
    eDISTORTION_VIGNETTE, eDISTORTION_LENS, eDISTORTION_ROTATE, eDISTORTION_VERTICAL, eDISTORTION_HORIZONTAL,
    eDISTORTION_ZOOM, eDISTORTION_TRAPEZH, eDISTORTION_TRAPEZV, eDISTORTION_STRETCHV, eDISTORTION_STRETCHH,
    eDISTORTION_ASPECT, eDISTORTION_SCROLLH, eDISTORTION_SCROLLV,
    eFX_FOG, eFX_HIGHLIGHTS, eFX_VEILINGGLARE, eFX_POLFILTER, eFX_GAUSS_BLUR, eFX_AURA, eFX_SEPIA, eFX_GRAIN,
    eFX_FRACTALGRAIN, eFX_ND_TOP, eFX_ND_BOTTOM, eFX_ND_LEFT, eFX_ND_RIGHT,
    eCOLORFILTER_RED, eCOLORFILTER_ORANGE, eCOLORFILTER_YELLOW, eCOLORFILTER_YELLOGREEN, eCOLORFILTER_GREEN,
    eCOLORFILTER_CYAN, eCOLORFILTER_BLUE, eCOLORFILTER_PURPLE,
    eVALUEFLOAT_COUNT
};
enum EValueBool { eDISTORTION_AUTOFIT = 0, ePANORAMA_MODE = 1 };

// The value block as the chain reads it: 106 four-byte words (protection type, show flag,
// protection smoothing, then the values in storage order). Copied by value.
struct SRawDevelopmentBlock {
    i32 iProtectType = 0;
    i32 iProtectShow = 0;
    float fProtectSoften = 0.0f;
    u32 words[103] = {};

    // Storage word (index into `words`) of a float value; -1 outside 0..100.
    static int WordOfValue(int value);
    static int WordOfFlag(int flag);  // -1 outside 0..1

    float Value(EValueFloat v) const;
    void SetValue(EValueFloat v, float value);
    bool Flag(EValueBool b) const;
    void SetFlag(EValueBool b, bool on);

    // Every value at its neutral position: the development does nothing.
    static SRawDevelopmentBlock Neutral();
};
static_assert(sizeof(SRawDevelopmentBlock) == 424);

// True when the block moves pixels (the geometry kernel must run).
bool RawNeedsGeometry(const SRawDevelopmentBlock& block);

// Size of the development dialog's small preview: the last size of w x h shrunk in steps of
// 0.999 that still exceeds 160 x 120 in both directions; a side of 160 / 120 or less keeps the
// size. Either output may be null.
void FitThumbnailSize(int iWidth, int iHeight, int* pOutWidth, int* pOutHeight);

// The selective painter's buffers that the development's geometry must follow (null entries
// do not exist). Masks are single-channel 16-bit, composite images RGB48, all of mask size.
struct SRawPainterBuffers {
    int width = 0, height = 0;
    u16* effectMasks[15] = {};
    u16* compositeMasks[8] = {};
    u16* compositeImages[8] = {};
    u16* textureMasks[16] = {};
    u16* colorFilterMasks[8] = {};
    u16* colorizeMasks[8] = {};
};

// What the chain takes from other modules; each is absent until its module installs it.
struct SRawDevelopmentHooks {
    // Builds the protection mask of `type` for `image` into the engine's mask cache (a copy of
    // the undeveloped image in the cache's RGB48 buffer, the mask in grey buffer A) and, when
    // `show`, paints the mask into `image`. False when no mask was built (nothing is blended).
    // Without a hook the series' own CalcProtectMask builds it.
    std::function<bool(u16* image, int width, int height, int refWidth, int refHeight, bool show, int type,
                       float soften)>
        calcProtectMask;
    // The selective painter's buffers; false when there is no painter.
    std::function<bool(SRawPainterBuffers* buffers)> painterBuffers;
    // Timing and failure lines (default: standard output).
    std::function<void(const char* line)> log;
};
SRawDevelopmentHooks& RawDevelopmentHooks();
