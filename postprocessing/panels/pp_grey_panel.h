// The grey conversion panel ("Grauwandlung") of the post-processing dock: the hue of a colour
// filter in front of the lens and its intensity for the black-and-white conversion of the run.
// Eight buttons set the classic filter colours, a reset button the neutral setting. Every change
// reaches the dock's current recipe and every preset tile. Built hidden; hidden in both editing
// modes, its values still travel with the project and the presets.
#pragma once

#include <QGroupBox>

#include "postprocessing/panels/pp_panel_links.h"

class HDRSlider;
class QSettings;
namespace GUI {
class CPushButton;
}

class PPGreyConversionPanel : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kFilterCount = 8;  // white, red, orange, yellow, green, cyan, blue, purple

    // Builds the panel (the dock's construction step "InitializeGreyConversion").
    explicit PPGreyConversionPanel(int screenWidth, QWidget* parent = nullptr);

    PPPanelLinks host;

    // Disabled at the neutral setting (hue 0.5, intensity 0 within 0.001), enabled otherwise.
    void updateGreyConversionResetButton();
    // Relative values handed on: colour = hue / 360, saturation = intensity / 300.
    float greyScaleColor() const;
    float greyScaleSaturation() const;
    void writeProject(QSettings& settings) const;
    // Both sliders from the project (0.5 and 0.0 when either key is missing), the reset button
    // and every preset tile.
    void loadProject(const QSettings& settings);

    GUI::CPushButton* resetButton() const { return m_pFarbfilterResetButton; }
    GUI::CPushButton* filterButton(int i) const { return m_pFarbfilterButton[i]; }
    HDRSlider* hueSlider() const { return m_pGreyScaleColorSlider; }
    HDRSlider* intensitySlider() const { return m_pGreyScaleIntensitySlider; }

public slots:
    void farbfilterButtonClicked();
    void greyScaleColorSliderChanged();
    void greyScaleIntensitySliderChanged();
    void GreyScaleChanged();

private:
    GUI::CPushButton* m_pFarbfilterResetButton = nullptr;
    GUI::CPushButton* m_pFarbfilterButton[kFilterCount] = {};
    HDRSlider* m_pGreyScaleColorSlider = nullptr;
    HDRSlider* m_pGreyScaleIntensitySlider = nullptr;
};
