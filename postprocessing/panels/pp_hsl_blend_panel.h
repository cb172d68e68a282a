// The luminance blending panel ("Luminanz-Blending"): blends the picture as it was before the
// operators back into the result by one of four luminance methods with an intensity; off at
// intensity 0. The run reads method() and intensity(); the panel keeps its reset button and
// starts the recomputations.
#pragma once

#include <QGroupBox>

struct PPPanelSnapshot;
class HDRSlider;
class PPPanelHost;
namespace GUI {
class CComboBox;
class CPushButton;
}  // namespace GUI

class PPHSLBlendPanel : public QGroupBox {
    Q_OBJECT
public:
    // The construction step of the dock (InitializeHSLBlendArea).
    PPHSLBlendPanel(PPPanelHost* host, int screenWidth, QWidget* parent = nullptr);

    // Method row 0..3 (the engine's method number) and the intensity, relative 0..1.
    int method() const;
    float intensity() const;
    // Whether the information assistant shows its row (intensity at least 0.001).
    bool isActive() const;
    // Project state: sets both without a recomputation, then updateHSLBlendResetButton.
    void setState(int method, float intensity);

    void updateHSLBlendResetButton();
    // The values of the run: amount and method.
    void publish(PPPanelSnapshot& snapshot) const;

    GUI::CPushButton* m_pHSLBlendResetButton = nullptr;
    GUI::CComboBox* m_pHSLBlendComboBox = nullptr;
    HDRSlider* m_pHSLBlendSlider = nullptr;

public slots:
    void hslblendComboBoxChanged(int row);
    void hslblendSliderChanged();
    void hslblendResetButtonClicked();

private:
    void changeSequence();
    PPPanelHost* m_pHost;
};
