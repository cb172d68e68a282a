// Pre-processing of a loaded exposure: conversion into RGB48, RAW brightness matching, tone
// balance, de-noise, hot pixels, dark areas, white balance and colour space, then the preview;
// and the reloading of an exposure from its file.
#include <QCoreApplication>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/app_state.h"
#include "app/image_loader.h"
#include "app/progress.h"
#include "bitmap_conversion.h"
#include "exposure.h"
#include "exposure_preprocess.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "series_engine.h"
#include "series_options.h"

namespace {

// RGB-to-XYZ matrices, row by row: entries 0..15 adapted to D50, 16..23 at the space's own white.
const float kColorSpaces[24][9] = {
    {0.4360747f, 0.3850649f, 0.1430804f, 0.2225045f, 0.7168786f, 0.0606169f, 0.0139322f, 0.0971045f, 0.7141733f},
    {0.6097559f, 0.2052401f, 0.1492240f, 0.3111242f, 0.6256560f, 0.0632197f, 0.0194811f, 0.0608902f, 0.7448387f},
    {0.7976749f, 0.1351917f, 0.0313534f, 0.2880402f, 0.7118741f, 0.0000857f, 0.0000000f, 0.0000000f, 0.8252100f},
    {0.4755678f, 0.3396722f, 0.1489800f, 0.2551812f, 0.6725693f, 0.0722496f, 0.0184697f, 0.1133771f, 0.6933632f},
    {0.6326696f, 0.2045558f, 0.1269946f, 0.2284569f, 0.7373523f, 0.0341908f, 0.0000000f, 0.0095142f, 0.8156958f},
    {0.7161046f, 0.1009296f, 0.1471858f, 0.2581874f, 0.7249378f, 0.0168748f, 0.0000000f, 0.0517813f, 0.7734287f},
    {0.5093439f, 0.3209071f, 0.1339691f, 0.2748840f, 0.6581315f, 0.0669845f, 0.0242545f, 0.1087821f, 0.6921735f},
    {0.6343706f, 0.1852204f, 0.1446290f, 0.3109496f, 0.5915984f, 0.0974520f, -0.0011817f, 0.0555518f, 0.7708399f},
    {0.4552773f, 0.3675500f, 0.1413926f, 0.2323025f, 0.7077956f, 0.0599019f, 0.0145457f, 0.1049154f, 0.7057489f},
    {0.6712537f, 0.1745834f, 0.1183829f, 0.3032726f, 0.6637861f, 0.0329413f, 0.0000000f, 0.0407010f, 0.7845090f},
    {0.4941816f, 0.3204834f, 0.1495550f, 0.2521531f, 0.6844869f, 0.0633600f, 0.0157886f, 0.0629304f, 0.7464909f},
    {0.4868870f, 0.3062984f, 0.1710347f, 0.1746583f, 0.8247541f, 0.0005877f, -0.0012563f, 0.0169832f, 0.8094831f},
    {0.6457711f, 0.1933511f, 0.1250978f, 0.2783496f, 0.6879702f, 0.0336802f, 0.0037113f, 0.0179861f, 0.8035125f},
    {0.6502043f, 0.1780774f, 0.1359384f, 0.3202499f, 0.6020711f, 0.0776791f, 0.0000000f, 0.0678390f, 0.7573710f},
    {0.5938914f, 0.2729801f, 0.0973485f, 0.2606286f, 0.7349465f, 0.0044249f, 0.0000000f, 0.0419969f, 0.7832131f},
    {0.4163290f, 0.3931464f, 0.1547446f, 0.2216999f, 0.7032549f, 0.0750452f, 0.0136576f, 0.0913604f, 0.7201920f},
    {0.4124564f, 0.3575761f, 0.1804375f, 0.2126729f, 0.7151522f, 0.0721750f, 0.0193339f, 0.1191920f, 0.9503041f},
    {0.5767309f, 0.1855540f, 0.1881852f, 0.2973769f, 0.6273491f, 0.0752741f, 0.0270343f, 0.0706872f, 0.9911085f},
    {0.4497288f, 0.3162486f, 0.1844926f, 0.2446525f, 0.6720283f, 0.0833192f, 0.0251848f, 0.1411824f, 0.9224628f},
    {0.4674162f, 0.2944512f, 0.1886026f, 0.2410115f, 0.6835475f, 0.0754410f, 0.0219101f, 0.0736128f, 0.9933071f},
    {0.4306190f, 0.3415419f, 0.1783091f, 0.2220379f, 0.7066384f, 0.0713236f, 0.0201853f, 0.1295504f, 0.9390944f},
    {0.3935891f, 0.3652497f, 0.1916313f, 0.2124132f, 0.7010437f, 0.0865432f, 0.0187423f, 0.1119313f, 0.9581563f},
    {0.6068909f, 0.1735011f, 0.2003480f, 0.2989164f, 0.5865990f, 0.1144845f, 0.0000000f, 0.0660957f, 1.1162243f},
    {0.4887180f, 0.3106803f, 0.2006017f, 0.1762044f, 0.8129847f, 0.0108109f, 0.0000000f, 0.0102048f, 0.9897952f},
};

// XYZ (D50) to sRGB.
const float kXYZToSRGB[9] = {3.13386f, -1.61687f, -0.49061f, -0.97877f, 1.91614f, 0.03345f, 0.07195f, -0.22899f, 1.40524f};

// The masking curve of the de-noise kernels: six points at full strength.
void SetFlatCurve(float* values) {
    // Writes twelve floats as x, y pairs: x runs 0, 0.2 .. 1.0 and y stays 1. For i = 3, values[6]
    // is 0.6 and values[7] is 1.
    for (int i = 0; i < 6; ++i) {
        values[2 * i] = 0.2f * float(i);
        values[2 * i + 1] = 1.0f;
    }
}

// The context must stay the same as in the QT_TRANSLATE_NOOP marks at the callers, or the lookup
// finds no translation.
QString ExposureText(const char* text) { return QCoreApplication::translate("IExposure", text); }

// Engine record of the tone kernels: loop step, weights, exponent and the preview ratio.
void ToneParams(const CExposure* e, Params* params) {
    // The record is cleared first because the lines below fill only some of its fields; callers
    // add their p entries afterwards.
    MP_ClearParams(params);
    params->loopstep = MP_UI_GetLoopStep();
    MP_UI_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
    params->kernel_exponent = MP_UI_GetKernelExponent();
    params->previewscalingfactor = MP_CalcAspectRatio(e->m_iWidth, e->m_iHeight, e->m_iPreviewWidth, e->m_iPreviewHeight);
}

float FullMeanLuminance(const CExposure* e) {
    // The lock lives until the return value has been computed. Image calls made directly into the
    // engine hold it in this code, while SeriesRunKernel is called without it.
    SEngineLock lock;
    return MP_CalcFullAverageLuminance(float(e->m_iWidth), float(e->m_iHeight), e->m_pImage);
}

}  // namespace

const float* ColorSpaceMatrix(int index) {
    // An index outside the table falls back to entry 0, so the caller can always read nine floats.
    if (index < 0 || index >= 24) index = 0;
    return kColorSpaces[index];
}

const float* XYZToSRGBMatrix() { return kXYZToSRGB; }

float MapWhiteBalanceTemperature(float kelvin) {
    // Written as a negated range so that a NaN is returned unchanged as well; 16500 and above also
    // pass through.
    if (!(kelvin >= 1000.0f && kelvin < 16500.0f)) return kelvin;
    const float c = 0.353851854f;
    const float u = (kelvin - 1000.0f) / 15500.0f;
    // Mirrors the range around a fixed point at u = c, about 6485 K: 1000 maps to 16500 and values
    // near 16500 approach 1000. The two sides have different lengths, so each is stretched onto
    // the other. 3000 K gives u = 0.129 and mapped = 0.764, about 12848 K.
    const float mapped = u < c ? c + (c - u) / c * 0.646148146f : c - (u - c) / 0.646148146f * c;
    return mapped * 15500.0f + 1000.0f;
}

// Works in place on the full-size image, using the one strength for two parameters.
// AdjustRawLuminance passes 0.4 after a brightness match and 0.25 without one.
void CExposure::BalanceShadowLight(float strength) {
    Params params;
    ToneParams(this, &params);
    params.p[0][0] = strength;
    params.p[1][0] = strength;
    params.p[2][0] = 0.0f;
    params.p[2][1] = 100.0f;
    // A failed step is reported by the run and leaves the image as it was.
    (void)SeriesRunKernel("MP_calcPixelBalanceShadowLight", m_iWidth, m_iHeight, m_pImage, m_pImage, &params);
}

void CExposure::AdjustRawLuminance(float previewLuminance) {
    // Both settings belong to the engine as a whole, not to this exposure, and are put back at the
    // end. A return added in between would leave them changed for later runs.
    const int calcForceMode = MP_UI_GetCalcForceMode();
    const int debugOutput = MP_UI_GetDebugOutput();
    MP_UI_SetCalcForceMode(1);
    MP_UI_SetDebugOutput(0);

    const SSeriesLoadOptions& options = SeriesLoadOptions();
    // A negative preview luminance means that none is known, as when Reload has loaded nothing;
    // then at most the plain balance step runs.
    if (options.m_bRAWjpgprvlum && previewLuminance >= 0.0f) {
        // ReExpose moves from the current exposure value to the new one, so the start must be the
        // neutral 0.5 for v to mean what is computed here.
        m_fExposureValue = 0.5f;
        const float M = FullMeanLuminance(this);
        const float d = previewLuminance - M;
        // The small exponent makes even slight differences count: a mean of 0.30 against a preview
        // of 0.35 gives d = 0.05, 0.05^0.175 = 0.592 and v = 0.796. Equal luminances give 0.5, and
        // the clamp keeps v at 0.01 or more.
        const float v = MP_ClampF(0.5f + 0.5f * MP_SignF(d) * powf(std::fabs(d), 0.175f), 0.01f, 1.0f);
        ReExpose(v);
        // The matched image becomes the new neutral state, so later exposure changes count from
        // it.
        m_fExposureValue = 0.5f;
        printf("RAWlum (%f): %f -> %f (%f)\r\n", double(previewLuminance), double(M), double(v), double(m_fAvgLuminance));
        if (options.m_bRAWNormalize) BalanceShadowLight(0.4f);
        if (options.m_bRAWOptimize) {
            Params params;
            ToneParams(this, &params);
            params.p[1][0] = 0.0f;
            params.p[1][1] = 100.0f;
            (void)SeriesRunKernel("MP_calcPixelWeighedBW", m_iWidth, m_iHeight, m_pImage, m_pImage, &params);
        }
    } else if (options.m_bRAWNormalize) {
        BalanceShadowLight(0.25f);
    }

    MP_UI_SetDebugOutput(debugOutput);
    MP_UI_SetCalcForceMode(calcForceMode);
}

bool CExposure::Preprocess(FIBITMAP** bitmap, float previewLuminance) {
    FIBITMAP* source = bitmap ? *bitmap : nullptr;
    // The caller's pointer is nulled before the first check, so the bitmap belongs to this method
    // on failure too. The paths below each unload it once.
    if (bitmap) *bitmap = nullptr;  // taken over: unloaded here
    // Allocate does not free earlier images, so the old buffers must go first or they would leak.
    // After a failure the previous picture is therefore gone.
    FreeBuffer(m_pImage);
    FreeBuffer(m_pPreviewImage);
    FreeBuffer(m_pWeightMap);
    FreeBuffer(m_pPreviewWeightMap);
    // A bitmap of another size than the exposure's cannot be converted into its buffers.
    const bool sizeMatches = source && int(FreeImage_GetWidth(source)) == m_iWidth &&
                             int(FreeImage_GetHeight(source)) == m_iHeight;
    // The size test comes first, so a mismatched bitmap costs no allocation. Conversion writes
    // into buffers sized from m_iWidth and m_iHeight, which is why the sizes must be equal.
    if (!sizeMatches || !Allocate()) {
        if (source) FreeImage_Unload(source);
        return false;
    }
    const bool converted = ConvertBitmapToRGB48(source, m_pImage, true);
    FreeImage_Unload(source);
    if (!converted) {
        FreeBuffer(m_pImage);
        FreeBuffer(m_pPreviewImage);
        FreeBuffer(m_pWeightMap);
        FreeBuffer(m_pPreviewWeightMap);
        return false;
    }

    // Runs before the de-noise and white balance steps, so their measurements see the matched
    // brightness.
    AdjustRawLuminance(previewLuminance);

    const SSeriesLoadOptions& options = SeriesLoadOptions();
    const float slider = options.m_fDenoiseSlider;

    // High-quality de-noise.
    if (options.m_bDenoiseGroup && (options.m_iDenoiseQuality == 1 || options.m_iDenoiseQuality == 2)) {
        const float sigma0 = SeriesHost()->estimateDeNoise(m_iWidth, m_iHeight, m_pImage, 2);
        // A negative estimate skips the step and leaves the image as it is.
        if (sigma0 >= 0.0f) {
            float t;
            if (options.m_bDenoiseDark) {
                const float L = SeriesMeanLuminance(m_iWidth, m_iHeight, m_pImage);
                // The exponent runs from 0.08 for a black picture to 0.12 for a white one. With
                // the slider at 0.5 that gives 0.946 against 0.920, so darker pictures get the
                // larger sigma.
                t = powf(slider, 0.12f - 0.04f * (1.0f - L));
            } else {
                t = powf(slider, 0.1f);
            }
            // Example without the dark option: slider 0.5 gives t = 0.933, an estimate of 0.16
            // gives 0.16^0.75 = 0.253, and sigma becomes 0.236.
            const float sigma = MP_ClampF(t * powf(sigma0, 0.75f), 0.0f, 1.0f);
            if (MP_UI_GetDebugOutput()) std::cout << "DeNoiseLumHD -> sigma: " << sigma0 << " -> " << sigma << std::endl;
            Params params;
            SeriesPrepassParams(&params);
            params.p[0][0] = sigma;
            params.p[1][0] = options.m_iDenoiseQuality == 1 ? 0.112f : 0.445f;
            SetFlatCurve(params.p[2]);
            params.p[3][0] = 0.0f;
            params.p[3][1] = 100.0f;
            (void)SeriesRunKernel("MP_calcPixelDeNoiseLumHD", m_iWidth, m_iHeight, m_pImage, m_pImage, &params);
        }
    }

    // Hot pixels; the record stays in use for the combined pre-pass.
    Params R;
    SeriesPrepassParams(&R);
    if (options.m_bDenoiseGroup && options.m_bDenoiseHotPixel) {
        // The panorama mode is an engine setting, so it is saved, forced on for this kernel run
        // and restored straight after.
        const int panorama = MP_UI_GetPanoramaMode();
        MP_UI_SetPanoramaMode(1);
        PostProgressMessage(
            2, m_strFileName + ": " + ExposureText(QT_TRANSLATE_NOOP("IExposure", "Hotpixel werden entfernt")), 0);
        R.p[0][0] = 1.0f;
        SetFlatCurve(R.p[1]);
        R.p[2][0] = 0.0f;
        R.p[2][1] = 100.0f;
        (void)SeriesRunKernel("MP_calcPixelDeNoiseMedian", m_iWidth, m_iHeight, m_pImage, m_pImage, &R);
        MP_UI_SetPanoramaMode(panorama);
    }

    // Combined pre-pass.
    int mask = 0;
    // The hot pixel step has used p[0], p[1] and p[2] for its own values, so the entries of the
    // combined pass are set again from here on. A step that is not chosen gets a neutral value: 0
    // here, factors of 1 for white balance.
    R.p[1][0] = 0.0f;
    if (options.m_bOptimizeGroup && options.m_bOptimizeDarkGrey) {
        PostProgressMessage(
            2, m_strFileName + ": " + ExposureText(QT_TRANSLATE_NOOP("IExposure", "dunkle Bereiche werden optimiert")),
            0);
        // The mask adds 1 for dark areas, 2 for white balance, 4 for de-noise and 8 for colour
        // space. It only picks the kernel below and is not stored in R, so a new step needs its
        // parameters set as well as its bit.
        mask = 1;
        R.p[1][0] = 1.0f;
    }
    R.p[2][0] = R.p[2][1] = R.p[2][2] = 1.0f;
    if (options.m_bWhiteBalanceGroup) {
        PostProgressMessage(
            2, m_strFileName + ": " + ExposureText(QT_TRANSLATE_NOOP("IExposure", "Weißabgleich wird berechnet")), 0);
        mask += 2;
        // The gains are measured on the image as the earlier steps left it, and go straight into
        // the record that the combined pass applies.
        const float mapped = MapWhiteBalanceTemperature(options.m_fColorTemperature);
        const double start = MP_TimerNow();
        {
            SEngineLock lock;
            MP_CalcWhiteBalance(mapped, float(m_iWidth), float(m_iHeight), m_pImage, &R.p[2][0], &R.p[2][1], &R.p[2][2]);
        }
        printf("%11.4f ms MP_GetWhiteValue (temp: %f) - r:%f g:%f b:%f\r\n", MP_TimerElapsedMs(start), double(mapped),
               double(R.p[2][0]), double(R.p[2][1]), double(R.p[2][2]));
    }
    // Marks de-noise as not chosen; the square root below cannot yield a negative number.
    R.p[0][0] = -1.0f;
    // Quality 0 de-noises within the combined pass, whereas 1 and 2 have already run their own
    // kernel above.
    if (options.m_bDenoiseGroup && options.m_iDenoiseQuality == 0) {
        PostProgressMessage(
            2, m_strFileName + ": " + ExposureText(QT_TRANSLATE_NOOP("IExposure", "Entrauschen wird berechnet")), 0);
        mask += 4;
        R.p[0][0] = std::sqrt(slider);
        if (options.m_bDenoiseDark) {
            const double start = MP_TimerNow();
            const float L = SeriesMeanLuminance(m_iWidth, m_iHeight, m_pImage);
            const float s = R.p[0][0];
            // Moves the strength towards 1 as the picture gets darker: a slider of 0.25 gives s =
            // 0.5, and a mean of 0.2 raises it to 0.5 + 0.5 * 0.8 = 0.9. A mean of 1 leaves s
            // unchanged.
            R.p[0][0] = s + (1.0f - s) * (1.0f - L);
            printf("%11.4f ms MP_UI_GetAverageLuminance Lum:%f -> Schärfe:%f\r\n", MP_TimerElapsedMs(start), double(L),
                   double(R.p[0][0]));
        }
    }
    // Entry 0 multiplied by the XYZ-to-sRGB matrix is nearly the identity, so it serves as the
    // neutral choice, and index 0 adds nothing to the mask.
    const int space = options.m_bColorspaceGroup ? options.m_iColorspaceIndex : 0;
    std::memcpy(R.p[3], ColorSpaceMatrix(space), 9 * sizeof(float));
    std::memcpy(R.p[4], kXYZToSRGB, 9 * sizeof(float));
    if (options.m_bColorspaceGroup && options.m_iColorspaceIndex != 0) mask += 8;

    // Colour space alone has its own kernel. Combined with another step, for example white balance
    // (2 + 8 = 10), it goes through the combined pass, and with a mask of 0 no kernel runs.
    if (mask == 8) {
        (void)SeriesRunKernel("MP_calcPixelColorSpaceConversion", m_iWidth, m_iHeight, m_pImage, m_pImage, &R);
    } else if (mask > 0) {
        const int panorama = MP_UI_GetPanoramaMode();
        MP_UI_SetPanoramaMode(1);
        (void)SeriesRunKernel("MP_calcPixelCombinedPrePass", m_iWidth, m_iHeight, m_pImage, m_pImage, &R);
        MP_UI_SetPanoramaMode(panorama);
    }

    // Preview, unless the alignment builds it.
    if (!(options.m_bAlignmentGroup && options.AnyAlignmentStep())) {
        SEngineLock lock;
        MP_MT_ResampleRGB48(float(m_iPreviewWidth), float(m_iPreviewHeight), float(m_iPreviewWidth), float(m_iWidth),
                            float(m_iHeight), 0.0f, 0.0f, float(m_iWidth), float(m_iHeight), m_pImage, m_pPreviewImage);
    }
    return true;
}

bool CExposure::Reload() {
    BeginProgressStep(1, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Ladevorgang"));
    FIBITMAP* bitmap = nullptr;
    float previewLuminance = -1.0f;
    {
        CImageLoader loader;
        loader.AddFile(m_strFilePath, true);
        loader.LoadAll();
        if (!loader.m_Bitmaps.isEmpty()) {
            bitmap = ScaleLoadedBitmap(loader.m_Bitmaps[0], -1.0f, -1, -1);
            previewLuminance = loader.m_PreviewLuminances[0];
        }
    }
    // Cleared before the checks, so the metadata is read afresh on the next request even if the
    // reload fails.
    m_bExifLoaded = false;
    if (!bitmap) {
        PostProgressMessage(
            1,
            m_strFileName + ": " +
                ExposureText(QT_TRANSLATE_NOOP("IExposure", "Die Bilddatei konnte nicht neu geladen werden")),
            2);
        return false;
    }
    // Checked before Preprocess frees the buffers, so after a wrong-sized file the exposure keeps
    // its current picture.
    if (int(FreeImage_GetWidth(bitmap)) != m_iWidth || int(FreeImage_GetHeight(bitmap)) != m_iHeight) {
        PostProgressMessage(1,
                            m_strFileName + ": " +
                                ExposureText(QT_TRANSLATE_NOOP(
                                    "IExposure", "Die neu geladene Bilddatei hat nicht die passene Auflösung")),
                            2);
        FreeImage_Unload(bitmap);
        return false;
    }
    if (!Preprocess(&bitmap, previewLuminance)) return false;
    const double start = MP_TimerNow();
    // Measured after pre-processing, because the steps there change the brightness. The new
    // picture then counts as the neutral exposure value 0.5.
    m_fAvgLuminance = SeriesMeanLuminance(m_iWidth, m_iHeight, m_pImage);
    printf("%11.4f ms MP_UI_GetAverageLuminance\r\n", MP_TimerElapsedMs(start));
    m_fExposureValue = 0.5f;
    return true;
}

// The batch variant does conversion, RAW matching and the preview, without the de-noise, white
// balance and colour space steps. It neither unloads the bitmap nor nulls the pointer, so the
// bitmap stays with the caller. The buffers are freed before the checks, so a rejected bitmap
// leaves the exposure without images.
bool CExposureBatch::Preprocess(FIBITMAP** bitmap, float previewLuminance) {
    FreeBuffer(m_pImage);
    FreeBuffer(m_pPreviewImage);
    FreeBuffer(m_pWeightMap);
    FreeBuffer(m_pPreviewWeightMap);
    FIBITMAP* source = bitmap ? *bitmap : nullptr;
    // A bitmap loaded as header and metadata alone has no pixels to convert.
    if (!source || !FreeImage_HasPixels(source)) return false;
    // Both sides need at least 500 pixels; 499 x 3000 is refused.
    if (FreeImage_GetWidth(source) < 500 || FreeImage_GetHeight(source) < 500) return false;
    if (int(FreeImage_GetWidth(source)) != m_iWidth || int(FreeImage_GetHeight(source)) != m_iHeight) return false;
    if (!Allocate()) return false;
    if (!ConvertBitmapToRGB48(source, m_pImage, true)) {
        FreeBuffer(m_pImage);
        FreeBuffer(m_pPreviewImage);
        return false;
    }
    AdjustRawLuminance(previewLuminance);
    // The preview is filled in both modes: Prepare measures the exposure's luminance on it.
    {
        SEngineLock lock;
        MP_ResampleRGB48(float(m_iPreviewWidth), float(m_iPreviewHeight), float(m_iPreviewWidth), float(m_iWidth),
                         float(m_iHeight), 0.0f, 0.0f, float(m_iWidth), float(m_iHeight), m_pImage, m_pPreviewImage);
    }
    // Must follow the resampling, which reads the full image. From here on m_pImage is null in
    // preview mode, and later code has to go through the working image.
    if (AppStateSingleton()->m_bPreviewMode) FreeBuffer(m_pImage);
    return true;
}
