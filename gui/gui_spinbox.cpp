/*
 * Implements the numeric entry fields, chiefly an integer field that reports a value only when it
 * differs from the last recorded one. Programmed changes go through SetValue, which blocks Qt's
 * signal and reports by itself, while typed entries and steps arrive through ValueChanged. Both
 * refresh the text colour while the field is visible, and showEvent does so for changes made while
 * it was hidden.
 */
#include "gui_spinbox.h"
#include "helper_math.h"

#include "gui_common.h"
#include "gui_style.h"

namespace GUI {

const char* const kSpinBoxNoButtonsStyle =
    "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }";

CSpinBox::CSpinBox(QWidget* parent) : CSpinBoxBase<QSpinBox>(parent) {}

CSpinBox::CSpinBox(QWidget* parent, int minimum, int maximum) : CSpinBoxBase<QSpinBox>(parent) {
    setStyleSheet(QLatin1String(kSpinBoxNoButtonsStyle));
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setRange(minimum, maximum);
}

CDoubleSpinBox::CDoubleSpinBox(QWidget* parent) : CSpinBoxBase<QDoubleSpinBox>(parent) {}

CSpinBoxExt::CSpinBoxExt(QWidget* parent, int minimum, int maximum)
    : CSpinBox(parent),
      m_iResetValue((minimum + maximum) / 2),
      m_iDefaultValue((minimum + maximum) / 2),
      m_iLastValue((minimum + maximum) / 2),
      m_bDefaultEnabled(false),
      m_TextColor(Qt::red),
      m_sBaseStyleSheet(QLatin1String(kSpinBoxNoButtonsStyle)) {
    setRange(minimum, maximum);
    // Set before the connection, so construction reports nothing.
    setValue((minimum + maximum) / 2);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    connect(this, &QSpinBox::valueChanged, this, &CSpinBoxExt::ValueChanged);
}

bool CSpinBoxExt::SetValue(int v, bool silent) {
    v = Helper::ClampBetween(v, minimum(), maximum());
    if (v == value()) return false;
    // Keeps ValueChanged from running, which would report a silent change too.
    const bool wasBlocked = blockSignals(true);
    setValue(v);
    blockSignals(wasBlocked);
    if (v != m_iLastValue) {
        if (!silent) emit SigValueChanged();
        m_iLastValue = v;
    }
    if (isVisible()) UpdateStyle();
    return true;
}

void CSpinBoxExt::Reset(bool silent) {
    // Does nothing if the field already holds the reset value.
    if (value() != m_iResetValue) SetValue(m_iResetValue, silent);
}

void CSpinBoxExt::SetResetValue(int v) { m_iResetValue = Helper::ClampBetween(v, minimum(), maximum()); }

void CSpinBoxExt::SetDefaultValue(int v) { m_iDefaultValue = Helper::ClampBetween(v, minimum(), maximum()); }

// The colour rule is added to a copy of the base sheet, so it disappears once the value equals the
// default or the default is disabled.
void CSpinBoxExt::UpdateStyle() {
    QString style = m_sBaseStyleSheet;
    if (m_bDefaultEnabled && value() != m_iDefaultValue)
        style += ReplaceColorTag(QStringLiteral("QSpinBox { color: COLOR_TAG; }"), QStringLiteral("COLOR_TAG"),
                                 m_TextColor);
    if (style != styleSheet()) setStyleSheet(style);
}

void CSpinBoxExt::wheelEvent(QWheelEvent* event) {
    // Passes the wheel on to the parent unless the field has the focus.
    if (hasFocus())
        QSpinBox::wheelEvent(event);
    else
        event->ignore();
}

void CSpinBoxExt::showEvent(QShowEvent* event) {
    UpdateStyle();
    CSpinBox::showEvent(event);
}

void CSpinBoxExt::ValueChanged() {
    if (isVisible()) UpdateStyle();
    // A value equal to the recorded one is not reported again.
    if (value() != m_iLastValue) {
        m_iLastValue = value();
        emit SigValueChanged();
    }
}

bool SetSpinBoxValue(QSpinBox* spinBox, int value, bool blockSignals) {
    // A null pointer is accepted and also gives true.
    if (!spinBox) return true;
    if (blockSignals) spinBox->blockSignals(true);
    spinBox->setValue(value);
    spinBox->blockSignals(false);
    return true;
}

}  // namespace GUI
