// Small helpers shared by the fixed panels of the post-processing dock: the dock's translation
// context, the tooltip frame, the panel widths of the screen classes and the slider set-up that
// every panel slider shares.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QSettings>
#include <QString>

#include "hdrslider.h"
#include "postprocessing/panels/pp_panel_host.h"

namespace PPPanel {

// The dock's texts are translated in its context.
inline QString dockText(const char* text) { return QCoreApplication::translate("HDRPostProcessingDockWidget", text); }

// tooltip(key), the translated key framed as the dock shows every tooltip, is the panel host's.

// A fixed panel is 254 pixels plus 60, 140 or 250 by screen class.
inline int panelWidth(int screenWidth) { return 254 + screenExtra(screenWidth); }
inline bool isTall(int screenWidth) { return screenWidth >= 3840; }

// Every panel slider accepts a held key at most every 400 ms.
constexpr int kKeyRepeatMs = 400;

// A slider with the panels' common settings: single step 10, value rounding 1, display divisor 1,
// no tracking, not compact.
inline HDRSlider* makeSlider(QWidget* parent, const QString& caption, const QString& low, const QString& high,
                             const QString& unit, int minimum, int maximum, const QString& gradient) {
    auto* slider = new HDRSlider(parent, caption, low, high, unit, minimum, maximum, 10, 1, false, gradient, false, 1);
    slider->SetKeyRepeatInterval(kKeyRepeatMs);
    return slider;
}

// Project data: the dock's keys are "PostProcessingDock/" + the name.
inline QString projectKey(const QString& name) { return QStringLiteral("PostProcessingDock/") + name; }
inline void saveRel(QSettings& s, const QString& name, const HDRSlider* slider) {
    s.setValue(projectKey(name), slider->GetRelValue());
}
inline void saveChecked(QSettings& s, const QString& name, const QAbstractButton* button) {
    s.setValue(projectKey(name), button->isChecked());
}
inline void saveRow(QSettings& s, const QString& name, const QComboBox* combo) {
    s.setValue(projectKey(name), combo->currentIndex());
}
// Loaders change nothing for an absent key and send no change signal.
inline void loadRel(const QSettings& s, const QString& name, HDRSlider* slider) {
    if (s.contains(projectKey(name))) slider->SetRelValueNoSignal(s.value(projectKey(name)).toFloat());
}
inline void loadChecked(const QSettings& s, const QString& name, QAbstractButton* button) {
    if (s.contains(projectKey(name))) button->setChecked(s.value(projectKey(name)).toBool());
}
inline void loadRow(const QSettings& s, const QString& name, QComboBox* combo) {
    bool ok = false;
    const int row = s.value(projectKey(name)).toInt(&ok);
    if (!ok || row < 0 || row >= combo->count()) return;
    const bool blocked = combo->blockSignals(true);
    combo->setCurrentIndex(row);
    combo->blockSignals(blocked);
}

}  // namespace PPPanel
