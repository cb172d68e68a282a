// Small helpers shared by the fixed panels of the post-processing dock: the dock's translation
// context, the tooltip frame, the panel widths of the screen classes and the slider set-up that
// every panel slider shares.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "hdrslider.h"

namespace PPPanel {

// The dock's texts are translated in its context.
inline QString dockText(const char* text) { return QCoreApplication::translate("HDRPostProcessingDockWidget", text); }

// A tooltip: the translated key framed as the dock shows every tooltip.
inline QString tooltip(const char* key) {
    return QStringLiteral("<H4><p>") + dockText(key) + QStringLiteral("</p></H4><p></p>");
}

// A fixed panel is 254 pixels plus 60, 140 or 250 by screen class.
inline int panelWidth(int screenWidth) { return 254 + (screenWidth < 2560 ? 60 : (screenWidth < 3840 ? 140 : 250)); }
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

}  // namespace PPPanel
