// The "Virtual Detail" panel of the post-processing dock: eight material categories, a strength
// and seven colour-tone amounts, a protection mask and a list of 24 presets that set all of them.
// The panel holds no state besides its controls; the Virtual Detail step of a run reads them.
#pragma once

#include <QGroupBox>
#include <QSettings>

class HDRSlider;
class QLabel;
namespace GUI {
class CComboBox;
class CPushButton;
}  // namespace GUI

constexpr int kPPVirtualDetailCategories = 8;
constexpr int kPPVirtualDetailValues = 8;  // strength, grey, red, yellow, green, cyan, blue, violet
constexpr int kPPVirtualDetailPresets = 25;

// A preset: its id (the combo's item data), source text, category bits (bit k: category k + 1)
// and the relative slider values in the order above. Id 0 is the user's own setting.
struct PPVirtualDetailPreset {
    int id;
    const char* text;
    unsigned categories;
    float values[kPPVirtualDetailValues];
};
extern const PPVirtualDetailPreset PPVirtualDetailPresets[kPPVirtualDetailPresets];

class PPVirtualDetailPanel : public QGroupBox {
    Q_OBJECT
public:
    // Builds the panel and puts it into its reset state.
    PPVirtualDetailPanel(int screenWidth, QWidget* parent = nullptr);

    bool isVirtualDetailActive() const;
    int getVirtualDetailCategories() const;
    // Relative values (unclamped) through each non-null pointer.
    void getVirtualDetailValues(float* strength, float* grey, float* red, float* yellow, float* green, float* cyan,
                                float* blue, float* violet) const;
    int virtualDetailProtectType() const;

    void updateVirtualDetailControls();
    // Back to the reset state without a recomputation.
    void resetVirtualDetail();
    // The panel's part of the dock's project data ("PostProcessingDock/..." keys). Loading sets
    // the controls without a recomputation; absent keys keep the current setting.
    void saveProjectState(QSettings& settings) const;
    void loadProjectState(const QSettings& settings);

    GUI::CPushButton* m_pVirtualDetailResetButton = nullptr;
    GUI::CComboBox* m_pVirtualDetailComboBox = nullptr;
    GUI::CPushButton* m_pVirtualDetailCatButton[kPPVirtualDetailCategories] = {};  // Cat1 .. Cat8
    HDRSlider* m_pVirtualDetailStrengthSlider = nullptr;
    QLabel* m_pVirtualDetailProtectSpacer = nullptr;
    QLabel* m_pVirtualDetailProtectLabel = nullptr;
    GUI::CComboBox* m_pVirtualDetailProtectComboBox = nullptr;
    QLabel* m_pVirtualDetailColorSpacer = nullptr;
    QLabel* m_pVirtualDetailColorLabel = nullptr;
    HDRSlider* m_pVirtualDetailGreySlider = nullptr;
    HDRSlider* m_pVirtualDetailRedSlider = nullptr;
    HDRSlider* m_pVirtualDetailYellowSlider = nullptr;
    HDRSlider* m_pVirtualDetailGreenSlider = nullptr;
    HDRSlider* m_pVirtualDetailCyanSlider = nullptr;
    HDRSlider* m_pVirtualDetailBlueSlider = nullptr;
    HDRSlider* m_pVirtualDetailPurpleSlider = nullptr;
    // The eight sliders in value order (strength first).
    HDRSlider* valueSlider(int i) const;

signals:
    // The change sequence: stop the preset tiles, recompute, let the tiles render again.
    void stopPreviewGeneration();
    void changed();
    void invalidatePreviews(bool all);

public slots:
    void virtualDetailComboBoxChanged(int index);
    void virtualDetailCatButtonClicked();
    void virtualDetailSliderChanged();
    void virtualDetailProtectComboBoxChanged(int index);
    void virtualDetailResetButtonClicked();

private:
    void changeSequence();
};
