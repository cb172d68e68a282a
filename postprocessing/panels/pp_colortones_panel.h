// The colour tones panel ("Farbtonungen") of the post-processing dock: eight tone presets that
// tone the picture with a colour and its complement, the tone's hue, saturation and opacity, and
// a protection mask. Also the two colour routines the colour-tone step of a run uses.
#pragma once

#include <QGroupBox>
#include <QSettings>

#include "postprocessing/pp_hooks.h"

class HDRSlider;
class QLabel;
namespace GUI {
class CComboBox;
class CPushButton;
}  // namespace GUI

constexpr int kPPColorToneCount = 8;

// The tone colour at `hue` (0..1 around the six-sector wheel red, yellow, green, cyan, blue,
// magenta) and its complement at the opposite hue. Null outputs are skipped.
void PPFilmTypeToneColors(float hue, float* r1, float* g1, float* b1, float* r2, float* g2, float* b2);
// A tone colour raised to `exponent` + 0.01 per channel and brought to length 1 (the length
// taken as at least 0.001): small exponents desaturate. Null outputs are skipped.
void PPCalcToneColor(float r, float g, float b, float exponent, float* outR, float* outG, float* outB);

// A tone preset: relative values of the three sliders.
struct PPColorTonePreset {
    float opacity;
    float saturation;
    float hue;
};
extern const PPColorTonePreset PPColorTonePresets[kPPColorToneCount];

class PPColorTonesPanel : public QGroupBox {
    Q_OBJECT
public:
    PPColorTonesPanel(int screenWidth, QWidget* parent = nullptr);

    // Values of a run: the tone number (0 none, else the checked tone button 1..8), the
    // relative opacity, saturation and hue, and the protection mask type.
    int colorToneIndex() const;
    float colorToneOpacity() const;
    float colorToneSaturation() const;
    float colorToneHue() const;
    int colorToneProtectType() const;
    // Writes the colour-tone fields of the run's panel snapshot.
    void fillSnapshot(PPPanelSnapshot& snapshot) const;

    // The tone colour and its complement at the hue slider's value.
    void filmTypeToneColors(float* r1, float* g1, float* b1, float* r2, float* g2, float* b2) const;
    static void calcToneColor(float r, float g, float b, float exponent, float* outR, float* outG, float* outB) {
        PPCalcToneColor(r, g, b, exponent, outR, outG, outB);
    }

    // Shows the controls of a chosen tone (hides them without one), the reset button's state and
    // the saturation slider's gradient.
    void updateColorTonesControls();
    void updateColorTonesGradient();
    // The panel's part of the dock's project data ("PostProcessingDock/..." keys). Loading sets
    // the controls without a recomputation; absent keys keep the current setting.
    void saveProjectState(QSettings& settings) const;
    void loadProjectState(const QSettings& settings);
    // The saturation slider's gradient stops as last set.
    QString saturationGradient() const { return m_sSaturationGradient; }

    GUI::CPushButton* resetButton() const { return m_pColorTonesResetButton; }
    GUI::CPushButton* toneButton(int tone) const { return m_pColorTonesButton[tone - 1]; }
    GUI::CComboBox* protectComboBox() const { return m_pColorTonesProtectComboBox; }
    QLabel* protectLabel() const { return m_pColorTonesProtectLabel; }
    HDRSlider* opacitySlider() const { return m_pColorTonesOpacitySlider; }
    HDRSlider* saturationSlider() const { return m_pColorTonesSaturationSlider; }
    HDRSlider* hueSlider() const { return m_pColorTonesHueSlider; }

signals:
    // The change sequence: stop the preset tiles, recompute, let the tiles render again.
    void stopPreviewGeneration();
    void changed();
    void invalidatePreviews(bool all);

public slots:
    void colortonesButtonClicked();
    void ColorTonesChanged();
    void colorTonesProtectComboBoxChanged(int index);

private:
    void applyButton(QObject* sender);
    void changeSequence();

    GUI::CPushButton* m_pColorTonesResetButton = nullptr;
    GUI::CPushButton* m_pColorTonesButton[kPPColorToneCount] = {};
    QLabel* m_pColorTonesSpacer1 = nullptr;
    QLabel* m_pColorTonesSpacer2 = nullptr;
    QLabel* m_pColorTonesProtectLabel = nullptr;
    GUI::CComboBox* m_pColorTonesProtectComboBox = nullptr;
    HDRSlider* m_pColorTonesHueSlider = nullptr;
    HDRSlider* m_pColorTonesSaturationSlider = nullptr;
    HDRSlider* m_pColorTonesOpacitySlider = nullptr;
    QString m_sSaturationGradient;
};
