// Slider controls of the module windows: the opacity slider, the composite slider with caption,
// range texts and optional spin box, and the hide capsules that show one of several controls.
#pragma once

#include <QAbstractSlider>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <vector>

#include "gui_common.h"
#include "helper_math.h"
#include "gui_widgets.h"

namespace GUI {

// A forward declaration is enough, as this header only stores and returns pointers to the spin
// box.
class CSpinBoxExt;

// Slider that keeps its own record of the last reported value beside Qt's value. SetValue reports
// by itself with Qt's signals blocked; changes made through Qt arrive in ValueChanged. Both
// compare with the same record, so one change is not reported twice.
class COpacitySlider : public COpacityBase<QSlider> {
    Q_OBJECT
public:
    COpacitySlider(int minimum, int maximum, QWidget* parent = nullptr);

    // Clamps v into the range; false when it is the current value. Reports the change unless
    // silent (a silent change is remembered as reported).
    bool SetValue(int v, bool silent);
    void SetResetValue(int v);
    int GetResetValue() const { return m_iResetValue; }
    void SetDefaultValue(int v);
    int GetDefaultValue() const { return m_iDefaultValue; }
    // Only stores the flag; the handle colour follows at the next UpdateStyle call. The same holds
    // for SetHandleColor.
    void SetDefaultEnabled(bool enabled) { m_bDefaultEnabled = enabled; }
    bool IsDefaultEnabled() const { return m_bDefaultEnabled; }
    // Concerns only SingleStepPlus, and there only the step that leaves the minimum.
    void SetQuantiseFromMinimum(bool on) { m_bQuantiseFromMinimum = on; }
    void SetShiftAcceleration(bool on) { m_bShiftAcceleration = on; }
    void SetHandleColor(const QColor& color) { m_HandleColor = color; }
    void SetGrooveGradient(const QString& stops);
    void UpdateStyle();
    // The single step, ten times that with shift acceleration while only Shift is held.
    int Step() const;
    bool IsOnHandle(const QPoint& position) const;

signals:
    // Emitted without the value; a slot reads it from the slider.
    void SigValueChanged();
    // Emitted on each release of the handle, whether or not the value changed.
    void SigSliderReleased();

public slots:
    void SingleStepMinus();
    void SingleStepPlus();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void ValueChanged();
    void SliderReleased();

private:
    void UpdateHover(const QPoint& position);
    QRect SubControlRect(QStyle::SubControl control) const;

    bool m_bQuantiseFromMinimum;
    // Set by a double click that resets the value and cleared by the next release, which must not
    // move the handle again.
    bool m_bResetByDoubleClick;
    // Set when a release moved the handle to the pointer. The next press clears it, and until then
    // a double click does not reset.
    bool m_bJumpedOnRelease;
    bool m_bDefaultEnabled;
    bool m_bShiftAcceleration;
    int m_iResetValue;
    int m_iDefaultValue;
    // The value last reported or silently set, against which a change is judged.
    int m_iLastValue;
    // Runs for 100 ms after a key that keyPressEvent passed on. The slider is its parent and
    // deletes it.
    QTimer* m_pKeyTimer;
    // Either 0 or QStyle::SC_SliderHandle; paintEvent hands it to the style as the active part.
    int m_iHoveredPart;
    QColor m_HandleColor;
    // Holds the groove rule or nothing. UpdateStyle adds the handle colours to a copy, so this
    // text stays free of them.
    QString m_sBaseStyleSheet;
};

// Composite slider: caption, minimum and maximum texts, the opacity slider and optionally a
// spin box with a unit text. Reports each changed value once and the end of an interaction.
class CSlider : public QWidget {
    Q_OBJECT
public:
    CSlider(QWidget* parent, const QString& caption, const QString& minimumText, const QString& maximumText);
    CSlider(QWidget* parent, const QString& caption, const QString& minimumText, const QString& maximumText,
            const QString& unitText, int minimum, int maximum, int spinBoxWidth);

    void SetValue(int v, bool silent);
    // The fraction runs from 0 at the minimum to 1 at the maximum; GetValueRel is the way back.
    void SetValueRel(float fraction, bool silent);
    int GetValue() const { return m_iValue; }
    float GetValueRel() const;
    void SetResetValue(int v);
    void SetResetValueRel(float fraction);
    void SetDefaultValueRel(float fraction);
    // A step below 1 selects GetDefaultStep, and steps above 1000 are limited to 1000.
    void SetSingleStep(int step);
    int GetDefaultStep() const;
    void SetDefaultEnabled(bool enabled);
    void SetQuantiseFromMinimum(bool on);
    void SetShiftAcceleration(bool on);
    void SetHandleColor(const QColor& color);
    void SetGrooveGradient(const QString& stops);
    bool IsDefault() const;
    // With tracking, SigValueChanged also comes during a drag; without it, only once the slider is
    // released. SigControlFinished waits for the release in both cases.
    void SetTracking(bool tracking) { m_bTracking = tracking; }
    void SetInputEnabled(bool enabled);
    bool IsInputEnabled() const;
    void TriggerAction(QAbstractSlider::SliderAction action);
    void SetOpacity(float opacity);
    int GetMinimum() const { return m_iMinimum; }
    int GetMaximum() const { return m_iMaximum; }

    COpacitySlider* Slider() const { return m_pSlider; }
    // Null for a slider built without a spin box, so check it before use.
    CSpinBoxExt* SpinBox() const { return m_pSpinBox; }

signals:
    void SigValueChanged();
    // Follows SigValueChanged once the interaction has ended; an interaction that changed nothing
    // does not emit it.
    void SigControlFinished();

public slots:
    void SingleStepMinus();
    void SingleStepPlus();

protected:
    bool event(QEvent* event) override;

private slots:
    void SliderUpdated();
    void SpinBoxUpdated();

private:
    void Build(const QString& caption, const QString& minimumText, const QString& maximumText, const QString& unitText,
               int minimum, int maximum, bool withSpinBox, int spinBoxWidth);
    // Sets the value in all parts without reporting; the callers decide about the report.
    bool SetValueInternal(int v);
    void ReportFinished(bool silent);

    int m_iMinimum = 0;
    int m_iMaximum = 0;
    int m_iValue = 0;
    // Differs from m_iValue while an untracked drag is under way.
    int m_iLastReported = 0;
    bool m_bWithSpinBox = false;
    bool m_bTracking = false;
    // True while a reported value still waits for its SigControlFinished, as during a tracked
    // drag.
    bool m_bFinishPending = false;
    COpacitySlider* m_pSlider = nullptr;
    CSpinBoxExt* m_pSpinBox = nullptr;
    COpacityLabel* m_pMinLabel = nullptr;
    COpacityLabel* m_pCaptionLabel = nullptr;
    COpacityLabel* m_pMaxLabel = nullptr;
    // Stays null without a spin box, which SetOpacity allows for.
    COpacityLabel* m_pUnitLabel = nullptr;
};

// A stacked widget that shows one of its objects (page index + 1) or the empty page 0 while
// keeping its space. Only the shown object is enabled.
template <class T>
class CHideCapsuleBase : public QStackedWidget {
public:
    explicit CHideCapsuleBase(QWidget* parent = nullptr) : QStackedWidget(parent) {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
    }

    // Left to the derived classes because the object types are enabled in different ways:
    // SetInputEnabled for CSlider, setEnabled for QPushButton.
    virtual void SetEnabled(int index, bool enabled) = 0;
    virtual bool IsEnabled(int index) const = 0;

    // Index of the object; -1 for null. The first object gives the capsule its size rules.
    int AddObject(T* object) {
        if (!object) return -1;
        // Adding the same object twice returns its first index and creates no second page.
        for (size_t i = 0; i < m_Objects.size(); ++i)
            if (m_Objects[i] == object) return static_cast<int>(i);
        // The empty page must be added before the first object, so that it becomes page 0 and
        // object 0 becomes page 1. It takes the same size rules, which keeps the space when
        // nothing is shown.
        if (count() == 0) {
            setSizePolicy(object->sizePolicy());
            setMinimumSize(object->minimumSize());
            setMaximumSize(object->maximumSize());
            QWidget* placeholder = new QWidget(this);
            placeholder->setAttribute(Qt::WA_NoSystemBackground);
            placeholder->setAttribute(Qt::WA_TranslucentBackground);
            placeholder->setSizePolicy(object->sizePolicy());
            placeholder->setMinimumSize(object->minimumSize());
            placeholder->setMaximumSize(object->maximumSize());
            placeholder->setVisible(true);
            addWidget(placeholder);
        }
        m_Objects.push_back(object);
        object->setVisible(true);
        // The stacked widget becomes the parent of the object and so takes over its ownership.
        addWidget(object);
        return static_cast<int>(m_Objects.size()) - 1;
    }

    T* GetObject(int index) const {
        if (!Helper::IsIndexInRange(index, ObjectCount())) {
            LogLine(QStringLiteral("GUI::CHideCapsuleBase::GetObject() -> Index out of range!"));
            return nullptr;
        }
        return m_Objects[static_cast<size_t>(index)];
    }

    int ObjectCount() const { return static_cast<int>(m_Objects.size()); }

    // With three objects, index 1 enables object 1, disables 0 and 2 and shows page 2. An index
    // out of range, such as -1, disables all and shows the empty page.
    void ShowObject(int index) {
        for (int i = 0; i < ObjectCount(); ++i) {
            const bool wanted = i == index;
            if (IsEnabled(i) != wanted) SetEnabled(i, wanted);
        }
        const int page = Helper::IsIndexInRange(index, ObjectCount()) ? index + 1 : 0;
        // The count test covers a capsule without objects, which does not even have page 0.
        if (page != currentIndex() && page < count()) setCurrentIndex(page);
    }

protected:
    // In the order of adding and without duplicates; entry i belongs to page i + 1.
    std::vector<T*> m_Objects;
};

// An entry counts as enabled while its slider or its spin box accepts input.
class CSliderHideCapsule : public CHideCapsuleBase<CSlider> {
    Q_OBJECT
public:
    explicit CSliderHideCapsule(QWidget* parent = nullptr);
    void SetEnabled(int index, bool enabled) override;
    bool IsEnabled(int index) const override;
};

class CPushButtonHideCapsule : public CHideCapsuleBase<QPushButton> {
    Q_OBJECT
public:
    explicit CPushButtonHideCapsule(QWidget* parent = nullptr);
    void SetEnabled(int index, bool enabled) override;
    bool IsEnabled(int index) const override;
};

}  // namespace GUI
