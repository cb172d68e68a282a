// Three-dimensional colour look-up tables of the editing modules: applying a table to an RGB48
// image and computing a table from a source table and the LUT settings.
//
// A table of size N holds N x N x N nodes of three floats (output red, green, blue, nominally
// 0..1); node (ir, ig, ib) starts at float index ((ib x N + ig) x N + ir) x 3 (red fastest) and
// stands for the input colour (ir, ig, ib) / (N - 1).
#pragma once

#include "core/mp_types.h"

// Replaces every pixel of the RGB48 image (in place) by its trilinearly looked-up colour; a blend
// mode above 0 mixes the looked-up colour over the pixel's input colour by that blend mode. Runs
// in bands on the worker pool. A size below 1 or a null pointer leaves the image untouched; while
// the abort flag is set no further band starts and those rows keep their values.
void MP_calcLUTtoImage(int width, int height, int n, const float* lut, int blendMode, u16* image);

// The LUT settings in the order of the LUT area's sliders (all relative slider values 0..1 but
// the colour space of the colour tones, 0 = HSL, else HSV).
struct SLutCalcSettings {
    float m_fIntensity, m_fBrightness, m_fContrast, m_fSaturation, m_fCompression, m_fWhitePoint, m_fBlackPoint;
    float m_fBalanceBlack, m_fBalanceWhite;
    float m_fBalanceRed, m_fBalanceGreen, m_fBalanceBlue, m_fBalanceColorTemp, m_fBalanceHue;
    float m_fShadowRed, m_fShadowGreen, m_fShadowBlue, m_fShadowColorTemp, m_fShadowHue;
    float m_fLightRed, m_fLightGreen, m_fLightBlue, m_fLightColorTemp, m_fLightHue;
    i32 m_iColorSpace;
    float m_fTone[24];  // red, yellow, green, cyan, blue, purple: hue, saturation, brightness, contrast
    float m_fProtectLights, m_fProtectMidtones, m_fProtectShadows, m_fProtectSaturation, m_fProtectSkin,
        m_fProtectSky, m_fProtectOrganic;
};

// Computes the result table (size n, same layout) from the source table and the 56 settings
// (setting 25, the colour space, an integer) in bands of blue indices on the worker pool. The
// result may be the source. The colour tones and the colour balance by tone range are not part of
// this build: their settings must stay neutral (0.5, temperatures 0.35385185).
void MP_calcLUTtoLUTCalc(int n, const float* source, float* result, float intensity, float brightness,
                         float contrast, float saturation, float compression, float whitePoint, float blackPoint,
                         float balanceBlack, float balanceWhite, float balanceRed, float balanceGreen,
                         float balanceBlue, float balanceColorTemp, float balanceHue, float shadowRed,
                         float shadowGreen, float shadowBlue, float shadowColorTemp, float shadowHue, float lightRed,
                         float lightGreen, float lightBlue, float lightColorTemp, float lightHue, int colorSpace,
                         float redHue, float redSaturation, float redBrightness, float redContrast, float yellowHue,
                         float yellowSaturation, float yellowBrightness, float yellowContrast, float greenHue,
                         float greenSaturation, float greenBrightness, float greenContrast, float cyanHue,
                         float cyanSaturation, float cyanBrightness, float cyanContrast, float blueHue,
                         float blueSaturation, float blueBrightness, float blueContrast, float purpleHue,
                         float purpleSaturation, float purpleBrightness, float purpleContrast, float protectLights,
                         float protectMidtones, float protectShadows, float protectSaturation, float protectSkin,
                         float protectSky, float protectOrganic);
// The same with the settings in one record.
void MP_calcLUTtoLUTCalcWith(int n, const float* source, float* result, const SLutCalcSettings& settings);
