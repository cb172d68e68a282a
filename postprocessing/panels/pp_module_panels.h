// The manual-correction panels: the stencil panel ("Kratzer/Sensorverunreinigungen"), the
// local adjustments panel ("lokale Anpassungen", with the image and mask transfer and the
// ambient light controls) and the colour module panel. Each opens its module through a fixed
// opening sequence: engine switches saved and set, the picture recomputed without the
// module's stage, the module run modally (through the host), the switches, preview mode and
// view restored, the picture recomputed with the new result. The on/off buttons set the
// engine's module switches.
#pragma once

#include <QGroupBox>

#include "postprocessing/panels/pp_panel_host.h"

class PPAmbientLightControls;
struct PPPanelSnapshot;
class QPushButton;
namespace GUI {
class CPushButton;
}  // namespace GUI

class PPStencilPanel : public QGroupBox {
    Q_OBJECT
public:
    // The construction step of the dock (InitializeStencilPainter).
    PPStencilPanel(PPPanelHost* host, int screenWidth, QWidget* parent = nullptr);

    QPushButton* m_pStencilOpenButton = nullptr;
    GUI::CPushButton* m_pStencilActiveButton = nullptr;

public slots:
    void stencilActiveButtonClicked();
    void stencilOpenButtonClicked();

private:
    PPPanelHost* m_pHost;
};

class PPSelectivePainterPanel : public QGroupBox {
    Q_OBJECT
public:
    // The construction step of the dock (InitializeSelectivePainter); sets the engine's
    // selective painter switch from the on/off button (on).
    PPSelectivePainterPanel(PPPanelHost* host, int screenWidth, QWidget* parent = nullptr);

    bool isOptimizeChecked() const;
    // The value of the run: where the local adjustments are applied (optimise button).
    void publish(PPPanelSnapshot& snapshot) const;
    PPAmbientLightControls* ambientLight() const { return m_pAmbientLight; }

    GUI::CPushButton* m_pSelectivePainterOptimizerButton = nullptr;
    GUI::CPushButton* m_pSelectivePainterOpenButton = nullptr;
    GUI::CPushButton* m_pSelectivePainterActiveButton = nullptr;
    GUI::CPushButton* m_pSelectivePainterTransferImageButton = nullptr;
    GUI::CPushButton* m_pSelectivePainterTransferMaskButton = nullptr;

public slots:
    void selectivePainterActiveButtonClicked();
    void selectivePainterOptimizerButtonClicked();
    void selectivePainterOpenButtonClicked();
    // The opening sequence; also called by the image docks' transfer buttons (true, false) and by
    // the focus peaking panel's mask transfer (true, true).
    void selectivePainterOpen(bool bShowTransferWindow, bool bShowTransferDirectOpen);
    void selectivePainterOpenTransferImage();
    void selectivePainterOpenTransferMask();

private:
    void transfer(bool mask);
    PPPanelHost* m_pHost;
    PPAmbientLightControls* m_pAmbientLight = nullptr;
};

class PPColorModulePanel : public QGroupBox {
    Q_OBJECT
public:
    // The construction step of the dock (InitializeColorModule); sets the engine's colour module
    // switch from the on/off button (on).
    PPColorModulePanel(PPPanelHost* host, int screenWidth, QWidget* parent = nullptr);

    GUI::CPushButton* m_pColorModuleOpenButton = nullptr;
    GUI::CPushButton* m_pColorModuleActiveButton = nullptr;

public slots:
    void colorModuleActiveButtonClicked();
    void colorModuleOpenButtonClicked();

private:
    PPPanelHost* m_pHost;
};
