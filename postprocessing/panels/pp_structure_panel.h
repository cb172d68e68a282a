// The structure assistant ("Struktur-Assistent") of the post-processing dock: the scene type
// (none or one of ten), four weights of the type's content classes, a smoothing weight and a
// switch that asks the run to show the detected structure. The panel remembers the four
// weights per type (recovery table), sets all four to 0 or full at once and hands the whole set
// to every preset tile. It is built hidden and stays hidden in both editing modes; its state
// still reaches the tiles, the project and the batch window.
#pragma once

#include <QGroupBox>

#include "postprocessing/panels/pp_panel_links.h"

class HDRSlider;
class QPushButton;
class QSettings;
namespace GUI {
class CPushButton;
}

class PPStructurePanel : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kTypeCount = 11;  // type 0 (none) and ten scene types

    // Builds the panel (the dock's construction step "InitializeStructureDetection").
    explicit PPStructurePanel(int screenWidth, QWidget* parent = nullptr);

    PPPanelLinks host;

    // Applies row n of the class table (buttons, visibility, captions, gradients, colours);
    // sends nothing. Other values of n only uncheck the type buttons.
    void setStructureType(int n);
    // The last checked type button, 0 when none is checked.
    int structureType() const;
    // Smoothing and the four weights, relative, without signals.
    void setStructureSliders(float smoothing, float weight1, float weight2, float weight3, float weight4);
    // Project data: type, the five relative values and the recovery table.
    void writeProject(QSettings& settings) const;
    // Project loading reads none of the keys: type 0, values 0.25, 1, 1, 1, 1; the recovery
    // table stays.
    void loadProject();

    int structureColor(int cls) const { return m_iStructureColor[cls]; }
    float recoveryValue(int type, int cls) const { return m_fStructureRecover[type][cls]; }
    GUI::CPushButton* typeButton(int type) const { return m_pStructureTypButton[type]; }
    GUI::CPushButton* showButton() const { return m_pStructureShowButton; }
    GUI::CPushButton* zeroButton() const { return m_pStructureZeroButton; }
    GUI::CPushButton* fullButton() const { return m_pStructureFullButton; }
    HDRSlider* classSlider(int cls) const { return m_pStructureSlider[cls]; }
    HDRSlider* smoothSlider() const { return m_pStructureSmoothSlider; }
    QWidget* separator(int i) const { return m_pStructureSeparator[i]; }

public slots:
    void structureTypButtonClicked();
    void structureTypToZeroButtonClicked();
    void structureTypToFullButtonClicked();
    void structureSliderChanged();

private:
    void sendStructure(int type);
    void setAllWeights(float value);
    void storeWeights(int type);

    GUI::CPushButton* m_pStructureTypButton[kTypeCount] = {};
    GUI::CPushButton* m_pStructureShowButton = nullptr;
    GUI::CPushButton* m_pStructureZeroButton = nullptr;
    GUI::CPushButton* m_pStructureFullButton = nullptr;
    QWidget* m_pStructureSeparator[2] = {};
    HDRSlider* m_pStructureSlider[4] = {};
    HDRSlider* m_pStructureSmoothSlider = nullptr;
    int m_iStructureColor[4] = {0xffffff, 0xffffff, 0xffffff, 0xffffff};
    float m_fStructureRecover[kTypeCount][4];
};
