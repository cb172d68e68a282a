// The film grain panel ("Filmkorn") of the post-processing dock: the natural grain (ISO, size,
// six shapes, four areas of effect, protection mask) and the fractal grain (ISO, iteration
// amount, protection mask), their shared quality level and colour space, and a random value per
// engine that the user can re-roll. The panel only holds the settings; the dock recomputes on
// changed(). Unlike the film type and colour tones it leaves the preset tiles alone.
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

// The re-roll of a grain random value: seeds the engine's generator from the old value and draws
// the new one. The sequence after a reset is therefore always the same.
float PPRerollGrainRandom(float value);
// The natural ISO sliders' banded groove.
QString PPGrainIsoGradient();

class PPGrainPanel : public QGroupBox {
    Q_OBJECT
public:
    PPGrainPanel(int screenWidth, QWidget* parent = nullptr);

    // Values of a run.
    int grainColorMode() const;  // 0 RGB, 1 HSV, 2 HSL
    int grainForm() const;       // 3 x (highest checked shape button - 1): 0, 3, .. 15
    int grainTonalMask() const;  // highest checked of area buttons 2..4 gives 1..3, else 0
    int grainPasses() const;     // quality index + 1
    // Writes the grain fields of the run's panel snapshot.
    void fillSnapshot(PPPanelSnapshot& snapshot) const;

    void resetGrainQuality();
    void resetGrainColorMode();
    void resetAnalogGrain();
    void resetFractalGrain();
    void updateGrainControls();
    // The panel's part of the dock's project data ("PostProcessingDock/..." keys). Loading sets
    // the controls without a recomputation; absent keys keep the current setting.
    void saveProjectState(QSettings& settings) const;
    void loadProjectState(const QSettings& settings);

    float m_pGrainAnalogRandomValue = 0.5f;
    float m_pGrainFraktalRandomValue = 0.5f;

    GUI::CComboBox* m_pGrainQualityComboBox = nullptr;
    GUI::CPushButton* m_pGrainSpaceButton[3] = {};
    GUI::CPushButton* m_pGrainAnalogResetButton = nullptr;
    GUI::CPushButton* m_pGrainAnalogButton = nullptr;
    GUI::CPushButton* m_pGrainAnalogRandomButton = nullptr;
    GUI::CComboBox* m_pGrainAnalogProtectComboBox = nullptr;
    QLabel* m_pGrainAnalogFormLabel = nullptr;
    GUI::CPushButton* m_pGrainAnalogFormButton[6] = {};
    HDRSlider* m_pGrainAnalogISOSlider = nullptr;
    HDRSlider* m_pGrainAnalogSizeSlider = nullptr;
    QLabel* m_pGrainAnalogMaskLabel = nullptr;
    GUI::CPushButton* m_pGrainAnalogMaskButton[4] = {};
    GUI::CPushButton* m_pGrainFraktalResetButton = nullptr;
    GUI::CPushButton* m_pGrainFraktalButton = nullptr;
    GUI::CPushButton* m_pGrainFraktalRandomButton = nullptr;
    GUI::CComboBox* m_pGrainFraktalProtectComboBox = nullptr;
    HDRSlider* m_pGrainFraktalISOSlider = nullptr;
    HDRSlider* m_pGrainFraktalIterationSlider = nullptr;

signals:
    // A setting of the run changed: the dock marks its current post-processing and recomputes.
    void changed();

public slots:
    void GrainQualityComboBoxClicked();
    void GrainAnalogProtectComboBoxChanged(int index);
    void GrainFraktalProtectComboBoxChanged(int index);
    void GrainSpaceButtonClicked();
    void GrainAnalogResetButtonClicked();
    void GrainAnalogButtonClicked();
    void GrainAnalogRandomButtonClicked();
    void GrainAnalogFormButtonClicked();
    void GrainAnalogMaskButtonClicked();
    void GrainAnalogISOSliderChanged();
    void GrainAnalogSizeSliderChanged();
    void GrainFraktalResetButtonClicked();
    void GrainFraktalButtonClicked();
    void GrainFraktalRandomButtonClicked();
    void GrainFraktalISOSliderChanged();
    void GrainFraktalIterationSliderChanged();

private:
    void exclusiveChoice(GUI::CPushButton* const* group, int count, QObject* from);
    void controlsChanged();
};
