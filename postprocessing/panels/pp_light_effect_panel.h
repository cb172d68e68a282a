// The light effect panel ("Lichtwirkung") of the post-processing dock: daylight, dusk or night
// for the tone mapping and its detail protection. Both are engine settings (light mode and
// tone-mapping edge protection); the panel keeps nothing beyond its controls. It is built hidden
// and stays hidden in both editing modes, but initialises the engine settings when built.
#pragma once

#include <QGroupBox>

#include "postprocessing/panels/pp_panel_links.h"

class HDRSlider;
class QPushButton;
class QSettings;

class PPLightEffectPanel : public QGroupBox {
    Q_OBJECT
public:
    // Builds the panel (the dock's construction step "InitializeMultipleTonemapping") and sets
    // the engine's light mode from the buttons (daylight) and its edge protection from the
    // slider (0). `screenWidth` picks the sizes.
    explicit PPLightEffectPanel(int screenWidth, QWidget* parent = nullptr);

    PPPanelLinks host;

    // Checks the button of the engine's light mode (daylight for values other than 1 and 2).
    void updateTonemappingMultipleButtons();
    // Project data: the light mode and the slider's relative value.
    void writeProject(QSettings& settings) const;
    // Project loading reads neither key: daylight, slider at its default, both into the engine.
    void loadProject();

    QPushButton* daylightButton() const { return m_pTonemappingMultipleButton[0]; }
    QPushButton* duskButton() const { return m_pTonemappingMultipleButton[1]; }
    QPushButton* nightButton() const { return m_pTonemappingMultipleButton[2]; }
    HDRSlider* edgeProtectSlider() const { return m_pTonemappingEdgeProtectSlider; }

public slots:
    void tonemappingMultipleButtonClicked();
    void tonemappingEdgeProtectSliderClicked();

private:
    void setModeFromButtons();

    QPushButton* m_pTonemappingMultipleButton[3] = {};
    HDRSlider* m_pTonemappingEdgeProtectSlider = nullptr;
};
