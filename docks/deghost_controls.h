// The de-ghosting controls as both the HDR operator dock and the series load options dialog
// build them: one group, the local switch and mode, four sliders, the panorama switch and eight
// gradient buttons. Reading and writing them goes through here so that the two copies of the
// settings (SDeGhostValues) never drift apart.
#pragma once

class HDRSlider;
class QCheckBox;
class QGroupBox;
struct SDeGhostValues;
namespace GUI {
class CComboBox;
class CPushButton;
}  // namespace GUI

struct SDeGhostControls {
    QGroupBox* group = nullptr;
    QCheckBox* local = nullptr;
    GUI::CComboBox* localMode = nullptr;
    HDRSlider* blend = nullptr;
    HDRSlider* strength = nullptr;
    QCheckBox* panorama = nullptr;
    GUI::CPushButton* const* gradientButtons = nullptr;  // eight
    HDRSlider* gradient = nullptr;
    HDRSlider* gradientMinimum = nullptr;
};

// The controls' current settings.
SDeGhostValues ReadDeGhostControls(const SDeGhostControls& controls);
// Sets the controls to values: the local mode is enabled exactly while the group and the local
// switch are on, and no gradient button stays pressed. Signals are the caller's business.
void WriteDeGhostControls(const SDeGhostControls& controls, const SDeGhostValues& values);
