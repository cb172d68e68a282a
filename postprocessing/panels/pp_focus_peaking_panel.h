// The focus peaking panel: while on, the run shows the result as a grey picture with sharp
// edges tinted blue, and the panel shows the histogram of edge strengths with the part above
// the threshold tinted. The same sharpness information can be saved as a mask image or handed
// to the selective painter as a 16-bit mask.
#pragma once

#include <QGroupBox>
#include <functional>

#include "core/mp_types.h"

struct PPPanelSnapshot;
class HDRSlider;
class PPPanelHost;
class QLabel;
namespace GUI {
class CPushButton;
}  // namespace GUI

class PPFocusPeakingPanel : public QGroupBox {
    Q_OBJECT
public:
    // The construction step of the dock (InitializeFocusPeakingArea).
    PPFocusPeakingPanel(PPPanelHost* host, int screenWidth, QWidget* parent = nullptr);

    bool isFocusPeakingActive() const;
    // The slider's relative value t (0..1) and the engine threshold trunc(t x 65535).
    float focusPeakingThreshold() const;
    int thresholdValue() const;
    // Project state: checked state and relative slider value, then updateFocusPeakingControls.
    void setState(bool on, float threshold);

    void updateFocusPeakingControls();
    // Off and slider at its default, without a recomputation (the main window's project reset).
    void resetFocusPeaking();
    // Renders the histogram of the post-processing result into the label.
    void updateFocusPeakingMask();
    // The run's last stage on the displayed result (in place): nothing for a preset tile, while
    // a module window is open or while the panel is off; the label is not redrawn in batch mode.
    void applyFocusPeaking(u16* image, int width, int height, bool presetTile);
    // The values of the run: on and the relative threshold. The dock installs the run's
    // focus-peaking hook as applyFocusPeaking on the displayed copy of a main result.
    void publish(PPPanelSnapshot& snapshot) const;

    // Opens the selective painter with its transfer window (the manual-correction panel's
    // selectivePainterOpen with true and true); set by the dock.
    std::function<void(bool showTransferWindow, bool directOpen)> selectivePainterOpen;

    GUI::CPushButton* m_pFocusPeakingResetButton = nullptr;
    GUI::CPushButton* m_pFocusPeakingButton = nullptr;
    GUI::CPushButton* m_pFocusPeakingTransferMaskButton = nullptr;
    GUI::CPushButton* m_pFocusPeakingSaveMaskButton = nullptr;
    HDRSlider* m_pFocusPeakingValueSlider = nullptr;
    QLabel* m_pFocusPeakingLabel = nullptr;

public slots:
    void focusPeakingButtonClicked();
    void focusPeakingValueSliderChanged();
    void focusPeakingResetButtonClicked();
    void focusPeakingSaveMaskButtonClicked();
    void focusPeakingTransferMaskButtonClicked();

private:
    void changeSequence();
    void maskSequence(bool transfer);
    PPPanelHost* m_pHost;
    int m_iLabelWidth;
    int m_iLabelHeight;
};
