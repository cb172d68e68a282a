// The ambient light controls of the local adjustments panel: mode list ("Inaktiv", "Homogen",
// "Konturiert"), on/off button, reset button, intensity and softness. The selective painter's
// stage of the run takes ambientLightParameters(); the sliders and the reset button show only
// while the ambient light is in use.
#pragma once

#include <QWidget>

#include "postprocessing/panels/pp_panel_host.h"

class HDRSlider;
namespace GUI {
class CComboBox;
class CPushButton;
}  // namespace GUI

// The four values handed to the engine before the selective painter's effects run.
struct PPAmbientLightParameters {
    int active = 1;          // on/off button checked
    int mode = 0;            // item value of the mode row: 0, 2 or 6
    float intensity = 1.1f;  // (2 r_i)^1.75 x 1.1 x (1 + 0.05 mode)
    float softness = 0.4f;   // r_s^1.5 x 0.92 + 0.08
};
PPAmbientLightParameters PPAmbientLightValues(bool active, int mode, float relIntensity, float relSoftness);

class PPAmbientLightControls : public QWidget {
    Q_OBJECT
public:
    PPAmbientLightControls(PPPanelHost* host, int screenWidth, QWidget* parent = nullptr);

    PPAmbientLightParameters ambientLightParameters() const;
    // In use: mode row not 0 or a slider away from its default by more than 0.001 (relative).
    bool isInUse() const;

    // The modal message box of a mode chosen without an active mask layer (default: HDRMessageBox).
    PPMessageBoxRunner messageBoxRunner;

    GUI::CPushButton* m_pSelectivePainterAmbientLightResetButton = nullptr;
    GUI::CComboBox* m_pSelectivePainterAmbientLightComboBox = nullptr;
    GUI::CPushButton* m_pSelectivePainterAmbientLightActiveButton = nullptr;
    HDRSlider* m_pSelectivePainterAmbientLightIntensitySlider = nullptr;
    HDRSlider* m_pSelectivePainterAmbientLightSoftnessSlider = nullptr;

public slots:
    void UpdateSelectivePainterAmbientLightArea();
    void selectivePainterAmbientLightResetButtonClicked();
    void selectivePainterAmbientLightActiveButtonClicked();
    void selectivePainterAmbientLightIntensitySliderChanged();
    void selectivePainterAmbientLightSoftnessSliderChanged();
    void selectivePainterAmbientLightComboBoxChanged(int);

private:
    void changeSequence();
    PPPanelHost* m_pHost;
    bool m_bWide;
};
