/*
 * Copies the de-ghosting settings from the widgets into a plain value struct and back. A field
 * added to the struct has to be handled in both functions, or it is lost on the way.
 */
#include "docks/deghost_controls.h"

#include <QCheckBox>
#include <QGroupBox>

#include "docks/hdr_operator_dock.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"

SDeGhostValues ReadDeGhostControls(const SDeGhostControls& c) {
    SDeGhostValues v;
    v.bEnabled = c.group->isChecked();
    v.bLocal = c.local->isChecked();
    v.iLocalMode = c.localMode->currentIndex();
    v.fBlend = c.blend->GetRelValue();
    v.fStrength = c.strength->GetRelValue();
    v.bPanorama = c.panorama->isChecked();
    v.fGradient = c.gradient->GetRelValue();
    v.fGradientMinimum = c.gradientMinimum->GetRelValue();
    return v;
}

void WriteDeGhostControls(const SDeGhostControls& c, const SDeGhostValues& v) {
    c.group->setChecked(v.bEnabled);
    c.local->setChecked(v.bLocal);
    c.localMode->setCurrentIndex(v.iLocalMode);
    // Reads the two switches back from the widgets, so it has to follow both setChecked calls
    // above.
    c.localMode->setEnabled(c.group->isChecked() && c.local->isChecked());
    c.blend->SetRelValue(v.fBlend);
    c.strength->SetRelValue(v.fStrength);
    c.panorama->setChecked(v.bPanorama);
    // The array must hold eight valid buttons.
    for (int i = 0; i < 8; ++i) c.gradientButtons[i]->setChecked(false);
    c.gradient->SetRelValue(v.fGradient);
    c.gradientMinimum->SetRelValue(v.fGradientMinimum);
}
