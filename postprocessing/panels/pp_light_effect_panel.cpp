/*
 * Lets the user pick one of three light modes and a protection strength, and passes both to the
 * engine through the MP_UI functions. The engine's mode is the reference: the buttons write it
 * through setModeFromButtons() and are set from it by updateTonemappingMultipleButtons(). For the
 * edge protection the slider is the reference, and its value is pushed to the engine. User changes
 * go on to the host links, while construction and project loading only set the engine and the
 * controls.
 */
#include "postprocessing/panels/pp_light_effect_panel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "hdrslider.h"
#include "mp_engine.h"

namespace {

// Looks up the text at run time in the context named by the QT_TRANSLATE_NOOP marks; the two must
// stay equal or the translations are not found.
QString lightText(const char* text) { return QCoreApplication::translate("HDRPostProcessingDockWidget", text); }

struct LightModeButton {
    const char* text;
    const char* tooltip;
};
// The index is the mode number given to the engine, so the order must not change.
const LightModeButton kLightModeButtons[3] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tageslicht"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Tageslicht")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Dämmerung"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Dämmerung")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Nacht"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Nacht")},
};

}  // namespace

PPLightEffectPanel::PPLightEffectPanel(int screenWidth, QWidget* parent) : QGroupBox(parent) {
    const int extra = PPPanel::screenExtra(screenWidth);
    setTitle(lightText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Lichtwirkung")));
    setToolTip(PPPanelToolTip(lightText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung im Tonemapping"))));
    setMinimumWidth(254 + extra);
    setMaximumWidth(254 + extra);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    layout->insertLayout(layout->count(), row);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(lightText(kLightModeButtons[i].text), this);
        button->setToolTip(PPPanelToolTip(lightText(kLightModeButtons[i].tooltip)));
        button->setCheckable(true);
        button->setChecked(i == 0);
        button->setFixedHeight(screenWidth >= 3840 ? 32 : 24);
        connect(button, &QPushButton::clicked, this, &PPLightEffectPanel::tonemappingMultipleButtonClicked);
        row->addWidget(button);
        m_pTonemappingMultipleButton[i] = button;
    }

    m_pTonemappingEdgeProtectSlider =
        new HDRSlider(this, lightText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Detailschutz")), QStringLiteral("-"),
                      QStringLiteral("+"), QStringLiteral("%"), 0, 100, 10, 1, false,
                      QStringLiteral("stop:0 #7f7f7f, stop:1 #2f2f2f"), false, 1);
    m_pTonemappingEdgeProtectSlider->setToolTip(
        PPPanelToolTip(lightText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip TM Detailschutz Slider"))));
    m_pTonemappingEdgeProtectSlider->SetDefaultRel(0.0f);
    m_pTonemappingEdgeProtectSlider->ResetToDefault();
    m_pTonemappingEdgeProtectSlider->slider()->setKeyInterval(400.0);
    connect(m_pTonemappingEdgeProtectSlider, &HDRSlider::valueUpdated, this,
            &PPLightEffectPanel::tonemappingEdgeProtectSliderClicked);
    layout->addWidget(m_pTonemappingEdgeProtectSlider);

    // The first button is the checked one, so this sets mode 0. The engine is set directly,
    // without using the host links, which the owner can fill only after construction.
    setModeFromButtons();
    MP_UI_SetTMEdgeProtect(m_pTonemappingEdgeProtectSlider->GetRelValue());
    m_pTonemappingEdgeProtectSlider->hide();
    hide();
}

// Daylight, dusk, night tested in this order, each check setting the mode.
void PPLightEffectPanel::setModeFromButtons() {
    // With no button checked the engine keeps its mode; with several, the last one would win.
    for (int i = 0; i < 3; ++i)
        if (m_pTonemappingMultipleButton[i]->isChecked()) MP_UI_SetTonemappingMultiple(i);
}

void PPLightEffectPanel::tonemappingMultipleButtonClicked() {
    const int before = MP_UI_GetTonemappingMultiple();
    QObject* clicked = sender();
    // Makes the buttons exclusive by hand. It also checks the clicked button again if the click
    // has just unchecked it.
    for (QPushButton* button : m_pTonemappingMultipleButton) button->setChecked(button == clicked);
    setModeFromButtons();
    // Clicking the active mode again ends here: night on night gives 2 before and after, so
    // nothing is recomputed.
    if (MP_UI_GetTonemappingMultiple() == before) return;
    host.stopPreviews();
    host.recompute();
    host.invalidate();
}

// Recomputes the current image; the preset tiles keep their previews.
void PPLightEffectPanel::tonemappingEdgeProtectSliderClicked() {
    MP_UI_SetTMEdgeProtect(m_pTonemappingEdgeProtectSlider->GetRelValue());
    host.recompute();
}

// Only the display follows the engine: an engine mode of 3 checks the daylight button but stays 3.
// setChecked() emits no clicked signal, so no recomputation starts.
void PPLightEffectPanel::updateTonemappingMultipleButtons() {
    for (QPushButton* button : m_pTonemappingMultipleButton) button->setChecked(false);
    const int mode = MP_UI_GetTonemappingMultiple();
    m_pTonemappingMultipleButton[mode == 1 || mode == 2 ? mode : 0]->setChecked(true);
}

void PPLightEffectPanel::writeProject(QSettings& settings) const {
    settings.setValue(QStringLiteral("PostProcessingDock/TonemappingMultipleMode"), MP_UI_GetTonemappingMultiple());
    settings.setValue(QStringLiteral("PostProcessingDock/TonemappingEdgeProtectExponent"),
                      m_pTonemappingEdgeProtectSlider->GetRelValue());
}

void PPLightEffectPanel::loadProject() {
    // The engine mode is set before the buttons are updated, because they are derived from it;
    // likewise the slider is reset before its value is passed on.
    MP_UI_SetTonemappingMultiple(0);
    m_pTonemappingEdgeProtectSlider->ResetToDefault();
    updateTonemappingMultipleButtons();
    MP_UI_SetTMEdgeProtect(m_pTonemappingEdgeProtectSlider->GetRelValue());
}
