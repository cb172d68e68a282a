// Numeric entry fields. The mouse wheel acts only while a spin box has the keyboard focus;
// without it the wheel event goes on to the parent, so the enclosing scroll area scrolls.
#pragma once

#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QSpinBox>
#include <QWheelEvent>

#include "gui_helpers.h"

namespace GUI {

template <class T>
class CSpinBoxBase : public T {
public:
    explicit CSpinBoxBase(QWidget* parent = nullptr) : T(parent) {
        this->setContextMenuPolicy(Qt::NoContextMenu);
        this->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
        this->setKeyboardTracking(false);
        this->setFocusPolicy(Qt::StrongFocus);
        this->setAlignment(Qt::AlignRight);
        this->setFixedWidth(ScaleForScreen(40, 1.0f));
        this->setFixedHeight(ScaleForScreen(22, 1.0f));
    }

protected:
    void wheelEvent(QWheelEvent* event) override {
        if (this->hasFocus())
            T::wheelEvent(event);
        else
            event->ignore();
    }
    void focusInEvent(QFocusEvent* event) override {
        this->setFocusPolicy(Qt::WheelFocus);
        T::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        this->setFocusPolicy(Qt::StrongFocus);
        T::focusOutEvent(event);
    }
};

class CSpinBox : public CSpinBoxBase<QSpinBox> {
    Q_OBJECT
public:
    explicit CSpinBox(QWidget* parent = nullptr);
    // Without arrow buttons, with the range.
    CSpinBox(QWidget* parent, int minimum, int maximum);
};

class CDoubleSpinBox : public CSpinBoxBase<QDoubleSpinBox> {
    Q_OBJECT
public:
    explicit CDoubleSpinBox(QWidget* parent = nullptr);
};

// Integer spin box without arrow buttons that reports each new value once, can be reset to a
// reset value and shows its text in a colour while its value differs from an enabled default.
class CSpinBoxExt : public CSpinBox {
    Q_OBJECT
public:
    CSpinBoxExt(QWidget* parent, int minimum, int maximum);

    // Clamps v into the range; false when it is the current value. Reports the change unless
    // silent (a silent change is remembered as reported).
    bool SetValue(int v, bool silent);
    void Reset(bool silent);
    int GetValue() const { return value(); }
    bool IsResetValue() const { return value() == m_iResetValue; }
    void SetResetValue(int v);
    int GetResetValue() const { return m_iResetValue; }
    void SetDefaultValue(int v);
    int GetDefaultValue() const { return m_iDefaultValue; }
    void SetDefaultEnabled(bool enabled) { m_bDefaultEnabled = enabled; }
    bool IsDefault() const { return m_bDefaultEnabled && value() == m_iDefaultValue; }
    void SetTextColor(const QColor& color) { m_TextColor = color; }
    void SetBaseStyleSheet(const QString& styleSheet) { m_sBaseStyleSheet = styleSheet; }
    void UpdateStyle();

signals:
    void SigValueChanged();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void ValueChanged();

private:
    int m_iResetValue;
    int m_iDefaultValue;
    int m_iLastValue;
    bool m_bDefaultEnabled;
    QColor m_TextColor;
    QString m_sBaseStyleSheet;
};

// Sets the value, with the signals blocked when asked; afterwards the signals are unblocked
// in every case. Returns true.
bool SetSpinBoxValue(QSpinBox* spinBox, int value, bool blockSignals);

// The style sheet that hides the arrow buttons of a spin box.
extern const char* const kSpinBoxNoButtonsStyle;

}  // namespace GUI
