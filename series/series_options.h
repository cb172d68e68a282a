// What the series pipeline reads from outside itself: the values of the series load options
// dialog (its store's defaults until the dialog exists), the few program options it consults,
// and a small host interface through which it reaches the main window and the engine services
// that other parts of the program provide. Without an installed host every call has a neutral
// default, so the series works without a main window (tests, batch).
#pragma once

#include <FreeImage.h>

#include <QSize>
#include <QString>

#include "core/mp_types.h"

// The state of the series load options dialog, by the members the pipeline reads. Initial
// values are the dialog's defaults (the load options store's "defaultClicked()").
struct SSeriesLoadOptions {
    // Scaling of loaded bitmaps.
    double m_dScalePercent = 100.0;  // m_pScaleSpinBox: area percentage
    int m_iScaleMethod = 4;          // m_pScaleComboBox: 0 box .. 5 Lanczos-3

    // RAW brightness and tone.
    bool m_bRAWjpgprvlum = true;  // "Kameradislay Anpassung"
    bool m_bRAWNormalize = false; // "automatische Farb-Normalisierung"
    bool m_bRAWOptimize = true;   // "automatische Optimieren"

    // De-noise and hot pixels.
    bool m_bDenoiseGroup = false;
    int m_iDenoiseQuality = 0;               // 0 normal, 1 high, 2 ultra
    float m_fDenoiseSlider = 24.0f / 99.0f;  // relative value of 25 on 1..100
    bool m_bDenoiseDark = true;
    bool m_bDenoiseHotPixel = false;

    // Exposure optimisation and dark areas.
    bool m_bOptimizeGroup = false;
    bool m_bOptimizeExposure = true;
    bool m_bOptimizeDarkGrey = false;

    // White balance and colour space.
    bool m_bWhiteBalanceGroup = false;
    float m_fColorTemperature = -1.0f;  // Kelvin; below 0 automatic
    bool m_bColorspaceGroup = false;
    int m_iColorspaceIndex = 1;

    // Alignment.
    bool m_bAlignmentGroup = false;
    bool m_bAlignDisplacement = false;
    bool m_bAlignRotate = false;
    bool m_bAlignZoom = false;
    bool m_bAlignDetail = false;
    bool m_bAlignMicroDetails = false;
    float m_fAlignSearchRadius = 0.5f;  // slider "Suchradius", relative
    float m_fAlignAccuracy = 0.5f;      // slider "Genauigkeit", relative
    bool m_bAlignAutoCrop = false;
    int m_iAlignInterpolation = 0;  // m_pAlignmentReduceArtifactsComboBox 0..6
    bool m_bAlignGenetic = false;
    int m_iAlignmentQuality = 1;  // checked quality button 0..4

    // De-ghosting.
    bool m_bDeGhostGroup = false;
    bool m_bDeGhostLocal = true;
    float m_fDeGhostSlider = 49.0f / 99.0f;          // "Schärfe": 50 on 1..100
    float m_fDeGhostGradientSlider = 49.0f / 99.0f;  // "Gradientengröße": 50 on 1..100
    float m_fDeGhostGradientMinimumSlider = 0.0f;    // "Gradientenuntergrenze"
    float m_fDeGhostBlendSlider = 0.5f;              // "Intensität": 100 on 0..200

    bool AnyAlignmentStep() const {
        return m_bAlignDisplacement || m_bAlignRotate || m_bAlignZoom || m_bAlignDetail || m_bAlignMicroDetails;
    }
};

// The options window's controls that the series reads, with their defaults.
struct SSeriesProgramOptions {
    bool m_bSmartColorspace = true;        // "SCA (Smart Colorspace Adaption) verwenden"
    bool m_bHDRGammaView = false;          // "HDR-Gamma in der Bildanzeige"
    bool m_bMultithreadCompression = true; // "alle Prozessorkerne nutzen"
    // The fixed luminance weights (relative red, green, blue); negative until the window published.
    float m_afLuminanceWeights[3] = {-1.0f, -1.0f, -1.0f};
};

// The process-wide values; the dialogs (or a test) write them.
SSeriesLoadOptions& SeriesLoadOptions();
SSeriesProgramOptions& SeriesProgramOptions();

// The series' window onto the rest of the program. The main window installs its own host; the
// defaults answer as a program without main window, docks and options window would, and reach the
// engine services of the editing modules that exist (luminance weights, noise estimate).
class ISeriesHost {
public:
    virtual ~ISeriesHost() = default;

    // --- Main window --------------------------------------------------------------------------
    // Index of the exposure dock's weight preset, or -1 when there is no exposure dock.
    virtual int weightPresetIndex() { return -1; }
    // A merge starts: enable "Projekt speichern", count the change, update the window title.
    virtual void mergeStarted() {}
    // The one-shot fit of the central preview after a load.
    virtual void fitPreviewToScreenOnce() {}
    // Size of the central preview's view area; empty without a preview.
    virtual QSize previewViewArea() { return QSize(); }
    // After a merge while the post-processing dock is not hidden.
    virtual void refreshCompareDock() {}
    // The usage counter "m_iLargestImageLoaded" (keeps the largest value given).
    virtual void countLargestImageLoaded(qint64 /*pixels*/) {}
    // The project save mode the container keeps ("SaveMode"): written projects use 8.
    virtual int projectSaveMode();
    // Plug-in filter mode of the hand-over file (scaling of loaded bitmaps is off then).
    virtual bool isFilterMode() { return false; }
    // The image loader of the main window (worker job 29): the bitmap of a file or null; the
    // luminance of a RAW file's embedded preview, -1 when none was measured.
    virtual FIBITMAP* loadImageToFiBitmap(const QString& /*path*/, float* luminance) {
        if (luminance) *luminance = -1.0f;
        return nullptr;
    }

    // --- Options window -----------------------------------------------------------------------
    // Hands the options window's three luminance weight sliders to the engine.
    virtual void applyLuminanceWeights() {}

    // --- Engine services of the editing modules -------------------------------------------------
    // Derives the engine's luminance weights from an image (MP_MT_CreateLuminanceRGBFromMaster);
    // false when the service is missing or the image is not usable (the weights are then equal).
    virtual bool createLuminanceRGBFromMaster(const u16* image, int width, int height, int multithreaded);
    // One de-noise strength estimate of a picture (MP_EstimateDeNoise, `mode` its sampling step);
    // negative when the service is missing or the picture cannot be measured.
    virtual float estimateDeNoise(int width, int height, const u16* image, int mode);
    // The engine's histogram renderer; -3 when the service is missing (nothing drawn).
    virtual int renderHistogram(const u16* /*source*/, u32* /*destination*/, int /*rowLength*/,
                                int /*sourceWidth*/, int /*sourceHeight*/, int /*width*/, int /*height*/,
                                bool /*luminance*/, bool /*red*/, bool /*green*/, bool /*blue*/,
                                bool /*cumulative*/, int /*gridMode*/) {
        return -3;
    }
};

// The installed host, or the default one. Installing null restores the default.
ISeriesHost* SeriesHost();
void SetSeriesHost(ISeriesHost* host);
