/*
 * Implements a horizontal slider with adjustable opacity and a composite control that joins it
 * with labels and an optional spin box. Input changes the inner slider or the spin box, which
 * signals only a value that differs from the last one it recorded. The composite then copies that
 * value silently into both inner controls and reports it at once or when the drag ends. Build
 * creates the child widgets and stores the range, so the constructors run it before anything else.
 * The capsule classes at the end supply the enabling call that fits their object type.
 */
#include "gui_slider.h"
#include "helper_math.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

#include "gui_spinbox.h"
#include "gui_style.h"
#include "core/mp_settings.h"

namespace GUI {

using Helper::ClampBetween;

// ---- COpacitySlider -----------------------------------------------------------------------

COpacitySlider::COpacitySlider(int minimum, int maximum, QWidget* parent)
    : COpacityBase<QSlider>(Qt::Horizontal, parent),
      m_bQuantiseFromMinimum(false),
      m_bResetByDoubleClick(false),
      m_bJumpedOnRelease(false),
      m_bDefaultEnabled(false),
      m_bShiftAcceleration(false),
      m_iResetValue((minimum + maximum) / 2),
      m_iDefaultValue((minimum + maximum) / 2),
      m_iLastValue((minimum + maximum) / 2),
      m_pKeyTimer(new QTimer(this)),
      m_iHoveredPart(0),
      m_HandleColor(Qt::red) {
    // keyPressEvent starts this timer after each key it passes on and drops further keys during
    // the 100 ms, which slows auto-repeat.
    m_pKeyTimer->setSingleShot(true);
    m_pKeyTimer->setInterval(100);
    setRange(minimum, maximum);
    // Range and value are set before the connections below, so construction reports nothing. For 0
    // to 100 the value and m_iLastValue both begin at 50.
    setValue((minimum + maximum) / 2);
    setSingleStep(1);
    // A page step of 0 makes wheelEvent use StepSliderByWheel; a positive one selects Qt's own
    // wheel handling.
    setPageStep(0);
    connect(this, &QSlider::valueChanged, this, &COpacitySlider::ValueChanged);
    connect(this, &QSlider::sliderReleased, this, &COpacitySlider::SliderReleased);
}

bool COpacitySlider::SetValue(int v, bool silent) {
    v = Helper::ClampBetween(v, minimum(), maximum());
    if (v == value()) return false;
    // The block keeps setValue from reaching ValueChanged, which would emit even for a silent
    // change. Restoring the earlier state leaves the signals blocked for a caller that had blocked
    // them.
    const bool wasBlocked = blockSignals(true);
    setValue(v);
    blockSignals(wasBlocked);
    if (v != m_iLastValue) {
        // Recorded before the emit, so a slot that sets the slider again is compared with the new
        // value.
        m_iLastValue = v;
        if (!silent) emit SigValueChanged();
    }
    if (isVisible()) UpdateStyle();
    return true;
}

// The range in force at the call limits the value, so set the range first: 150 in 0 to 100 is
// stored as 100.
void COpacitySlider::SetResetValue(int v) { m_iResetValue = Helper::ClampBetween(v, minimum(), maximum()); }
void COpacitySlider::SetDefaultValue(int v) { m_iDefaultValue = Helper::ClampBetween(v, minimum(), maximum()); }

// The stops text is inserted as it stands after the gradient coordinates. An empty text removes
// the groove rule.
void COpacitySlider::SetGrooveGradient(const QString& stops) {
    m_sBaseStyleSheet =
        stops.isEmpty()
            ? QString()
            : "QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, " + stops + "); }";
    if (isVisible()) UpdateStyle();
}

// Builds the sheet anew from the base sheet and adds the handle colours only while the value is
// off an enabled default. A return to the default therefore drops the handle rule again.
void COpacitySlider::UpdateStyle() {
    QString style = m_sBaseStyleSheet;
    if (m_bDefaultEnabled && value() != m_iDefaultValue) {
        QString handle = QStringLiteral(
            "QSlider::handle:horizontal { background: COLOR_TAG0; }"
            "QSlider::handle:horizontal:hover { background: COLOR_TAG1; }");
        handle = ReplaceColorTag(handle, QStringLiteral("COLOR_TAG0"), m_HandleColor);
        handle = ReplaceColorTag(handle, QStringLiteral("COLOR_TAG1"), m_HandleColor.lighter(130));
        style += handle;
    }
    // Setting a style sheet makes Qt restyle the widget, and this method runs on value changes, so
    // an equal sheet is not set again.
    if (style != styleSheet()) setStyleSheet(style);
}

// With a single step of 5, Shift alone gives 50, while Ctrl and Shift together give 5.
int COpacitySlider::Step() const {
    int step = singleStep();
    if (m_bShiftAcceleration && QGuiApplication::keyboardModifiers() == Qt::ShiftModifier) step *= 10;
    return step;
}

void COpacitySlider::SingleStepMinus() {
    if (isEnabled()) SetValue(value() - Step(), false);
}

void COpacitySlider::SingleStepPlus() {
    if (!isEnabled()) return;
    const int step = Step();
    int n = value() + step;
    // Aligns only the first step away from the minimum. With minimum 1 and step 10 the sum 11
    // becomes 10, so the next steps give 20 and 30 instead of 21 and 31. The test for 0 protects
    // the modulo.
    if (m_bQuantiseFromMinimum && step != 0 && value() == minimum() && n % step != 0) {
        n = (n / step) * step;
        LogLine(QStringLiteral("GUI::COpacitySlider::SingleStepPlus() -> New value has been quantised."));
    }
    SetValue(n, false);
}

// Arrow keys are consumed here, before QSlider::event could pass them to keyPressEvent, so they
// use Step and are not held back by the key timer.
bool COpacitySlider::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Up) {
                LogLine(QStringLiteral("GUI::COpacitySlider::event() -> Key: Qt::Key_Right / Qt::Key_Up"));
                SingleStepPlus();
                e->accept();
                return true;
            }
            if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Down) {
                LogLine(QStringLiteral("GUI::COpacitySlider::event() -> Key: Qt::Key_Left / Qt::Key_Down"));
                if (isEnabled()) SetValue(value() - Step(), false);
                e->accept();
                return true;
            }
            break;
        }
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
            UpdateHover(static_cast<QHoverEvent*>(e)->position().toPoint());
            break;
        default:
            break;
    }
    return QSlider::event(e);
}

// Gets the keys that event() leaves over, such as Home and End. The first one acts at once and the
// waiting time starts after it.
void COpacitySlider::keyPressEvent(QKeyEvent* event) {
    if (m_pKeyTimer->isActive()) return;
    QSlider::keyPressEvent(event);
    m_pKeyTimer->start();
}

// Asks the current style, so the hit tests and the jump in mouseReleaseEvent use the same geometry
// as the drawing.
QRect COpacitySlider::SubControlRect(QStyle::SubControl control) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, control, this);
}

bool COpacitySlider::IsOnHandle(const QPoint& position) const {
    return SubControlRect(QStyle::SC_SliderHandle).contains(position);
}

void COpacitySlider::UpdateHover(const QPoint& position) {
    const int part = IsOnHandle(position) ? static_cast<int>(QStyle::SC_SliderHandle) : 0;
    // Repaints only when the pointer enters or leaves the handle, not on each hover move.
    if (part != m_iHoveredPart) {
        m_iHoveredPart = part;
        update();
    }
}

void COpacitySlider::mousePressEvent(QMouseEvent* event) {
    m_bJumpedOnRelease = false;
    QSlider::mousePressEvent(event);
}

// A release off the handle centres the handle under the pointer. After a reset by double click the
// handle may have moved away from the pointer, and m_bResetByDoubleClick then prevents a jump that
// would undo the reset.
void COpacitySlider::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (!IsOnHandle(position) && !m_bResetByDoubleClick) {
        const QRect H = SubControlRect(QStyle::SC_SliderHandle);
        const QRect G = SubControlRect(QStyle::SC_SliderGroove);
        const int low = G.left();
        // The largest left edge the handle may take. For a groove from 0 to 99 and a handle 11
        // pixels wide this is 99 - 10 - 1 = 88. The max keeps the bounds in the order std::clamp
        // requires.
        const int high = std::max(G.right() - (H.right() - H.left()) - 1, low);
        // Turns the pointer position into the left edge of a centred handle. With the same handle,
        // 49 gives 49 - 5 = 44, the fraction 44 / 88 = 0.5 and, in a range of 0 to 100, the value
        // 50.
        int x = position.x() - ((H.left() + H.right()) / 2 - H.left());
        x = std::clamp(x, low, high);
        int v = minimum();
        // If the handle has no room to travel, the value stays at the minimum and the division by
        // zero is avoided.
        if (high != low) {
            const float fraction = static_cast<float>(x - low) / static_cast<float>(high - low);
            v = minimum() + Helper::RoundToInt(static_cast<float>(maximum() - minimum()) * fraction);
        }
        SetValue(v, false);
        UpdateHover(position);
        m_bJumpedOnRelease = true;
    }
    m_bResetByDoubleClick = false;
    QSlider::mouseReleaseEvent(event);
}

void COpacitySlider::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends press, release, double click, release. If the first release made the handle jump
    // under the pointer, the click began on the groove and must not count as a reset.
    if (IsOnHandle(event->position().toPoint()) && !m_bJumpedOnRelease) {
        // The signals stay active here, so ValueChanged reports the reset.
        setValue(m_iResetValue);
        UpdateHover(event->position().toPoint());
        m_bResetByDoubleClick = true;
    }
    QSlider::mouseDoubleClickEvent(event);
}

void COpacitySlider::wheelEvent(QWheelEvent* event) {
    // An ignored wheel event goes on to the parent, so scrolling across an unfocused slider leaves
    // its value alone.
    if (!hasFocus())
        event->ignore();
    else if (pageStep() > 0)
        QSlider::wheelEvent(event);
    else
        GUI::StepSliderByWheel(this, event);
}

void COpacitySlider::focusInEvent(QFocusEvent* event) {
    // WheelFocus holds only while the slider has the focus. focusOutEvent returns to StrongFocus,
    // under which the wheel cannot give it the focus.
    setFocusPolicy(Qt::WheelFocus);
    QSlider::focusInEvent(event);
}

void COpacitySlider::focusOutEvent(QFocusEvent* event) {
    setFocusPolicy(Qt::StrongFocus);
    QSlider::focusOutEvent(event);
}

void COpacitySlider::paintEvent(QPaintEvent*) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Tick marks are left out; only groove and handle are drawn, both with m_fOpacity.
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    option.activeSubControls = static_cast<QStyle::SubControls>(m_iHoveredPart);
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

void COpacitySlider::showEvent(QShowEvent* event) {
    // Catches up on the style updates that SetValue and SetGrooveGradient skip while the slider is
    // hidden.
    UpdateStyle();
    QSlider::showEvent(event);
}

void COpacitySlider::ValueChanged() {
    UpdateStyle();
    // Reached when the value changes with signals active, as in a drag. The comparison keeps a
    // value that is already recorded from being reported again.
    if (value() != m_iLastValue) {
        m_iLastValue = value();
        emit SigValueChanged();
    }
}

void COpacitySlider::SliderReleased() {
    UpdateStyle();
    emit SigSliderReleased();
}

// ---- CSlider ------------------------------------------------------------------------------

CSlider::CSlider(QWidget* parent, const QString& caption, const QString& minimumText, const QString& maximumText)
    : QWidget(parent) {
    Build(caption, minimumText, maximumText, QString(), 0, 100, false, 0);
}

CSlider::CSlider(QWidget* parent, const QString& caption, const QString& minimumText, const QString& maximumText,
                 const QString& unitText, int minimum, int maximum, int spinBoxWidth)
    : QWidget(parent) {
    Build(caption, minimumText, maximumText, unitText, minimum, maximum, true, spinBoxWidth);
}

// Lays out a three-column row of labels, with the slider in a row of its own below. Without a spin
// box the caption stands in the middle column; with one it moves to the left column and the spin
// box and unit take the right.
void CSlider::Build(const QString& caption, const QString& minimumText, const QString& maximumText,
                    const QString& unitText, int minimum, int maximum, bool withSpinBox, int spinBoxWidth) {
    const QString minText = minimumText.isEmpty() ? QString::number(minimum) : minimumText;
    const QString maxText = maximumText.isEmpty() ? QString::number(maximum) : maximumText;
    m_iMinimum = minimum;
    m_iMaximum = maximum;
    // The slider and the spin box start at this same midpoint, so the three values agree before
    // the first input.
    m_iValue = m_iLastReported = (minimum + maximum) / 2;
    m_bWithSpinBox = withSpinBox;
    m_bTracking = false;
    m_bFinishPending = false;
    m_pSpinBox = nullptr;
    m_pUnitLabel = nullptr;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(4);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* left = new QHBoxLayout();
    auto* middle = new QHBoxLayout();
    auto* right = new QHBoxLayout();
    for (QHBoxLayout* l : {left, middle, right}) {
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
    }
    grid->addLayout(left, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addLayout(right, 0, 2);
    layout->addLayout(grid);
    auto* bottom = new QHBoxLayout();
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    layout->addLayout(bottom);

    // Enlarges the label fonts by 0, 2 or 4 pixels: a caption of 12 becomes 16 on a screen that is
    // both wide and large.
    const int extra = (IsWideScreen() ? 2 : 0) + (IsLargeScreen() ? 2 : 0);
    auto makeLabel = [this, extra](const QString& text, int size) {
        auto* label = new COpacityLabel(text, this);
        label->SetDeferredStyleSheet(QStringLiteral("font: %1px;").arg(size + extra));
        return label;
    };
    m_pMinLabel = makeLabel(minText, 9);
    m_pCaptionLabel = makeLabel(caption, 12);
    m_pMaxLabel = makeLabel(maxText, 9);

    left->addWidget(m_pMinLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    left->addStretch();
    if (withSpinBox) {
        left->addWidget(m_pCaptionLabel, 0, Qt::AlignRight | Qt::AlignVCenter);
        middle->addSpacing(2);
        m_pUnitLabel = makeLabel(unitText, 10);
        m_pSpinBox = new CSpinBoxExt(this, minimum, maximum);
        if (spinBoxWidth > 0) m_pSpinBox->setFixedWidth(ScaleForScreen(spinBoxWidth, 1.5f));
        m_pSpinBox->SetValue((minimum + maximum) / 2, true);
        right->addWidget(m_pSpinBox, 0, Qt::AlignLeft | Qt::AlignVCenter);
        right->addSpacing(2);
        right->addWidget(m_pUnitLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
        connect(m_pSpinBox, &CSpinBoxExt::SigValueChanged, this, &CSlider::SpinBoxUpdated);
    } else {
        middle->addWidget(m_pCaptionLabel, 0, Qt::AlignCenter);
    }
    right->addStretch();
    right->addWidget(m_pMaxLabel, 0, Qt::AlignRight | Qt::AlignBottom);

    m_pSlider = new COpacitySlider(minimum, maximum, this);
    m_pSlider->SetValue((minimum + maximum) / 2, true);
    bottom->addWidget(m_pSlider);
    connect(m_pSlider, &COpacitySlider::SigValueChanged, this, &CSlider::SliderUpdated);
    // The release uses the same slot as a change, because a drag must be finished even if its last
    // value was reported already.
    connect(m_pSlider, &COpacitySlider::SigSliderReleased, this, &CSlider::SliderUpdated);

    m_pSlider->setSingleStep(std::clamp(GetDefaultStep(), 1, 1000));
    SetOpacity(1.0f);
}

// The rows run from the largest range to the smallest and the first match wins, so their order
// matters. A range of 100 fails 150, meets 60 and gives 5; a range below 30 gives 1.
int CSlider::GetDefaultStep() const {
    const int r = m_iMaximum - m_iMinimum;
    static const int kSteps[][2] = {{15000, 1000}, {7500, 500}, {3000, 250}, {1500, 100}, {750, 50},
                                    {300, 25},     {150, 10},   {60, 5},     {30, 2}};
    for (const auto& entry : kSteps)
        if (r >= entry[0]) return entry[1];
    return 1;
}

void CSlider::SetSingleStep(int step) {
    if (!m_pSlider) return;
    // A step below 1 asks for the default that suits the range.
    if (step < 1) step = GetDefaultStep();
    m_pSlider->setSingleStep(std::clamp(step, 1, 1000));
}

float CSlider::GetValueRel() const {
    const int range = m_iMaximum - m_iMinimum;
    // An empty range would divide by zero and yields 0. In a range of 100 to 300 the value 150
    // gives 0.25.
    if (range <= 0) return 0.0f;
    return std::clamp(static_cast<float>(m_iValue - m_iMinimum) / static_cast<float>(range), 0.0f, 1.0f);
}

// Brings slider, spin box and m_iValue to the same value. Both controls are set silently, so their
// signals do not lead back here. True means that at least one of the three differed.
bool CSlider::SetValueInternal(int v) {
    v = Helper::ClampBetween(v, m_iMinimum, m_iMaximum);
    bool changed = false;
    if (m_pSlider && m_pSlider->SetValue(v, true)) changed = true;
    if (m_pSpinBox && m_pSpinBox->SetValue(v, true)) changed = true;
    if (m_iValue != v) {
        m_iValue = v;
        changed = true;
    }
    return changed;
}

// Emits the value first and the end of the interaction second. After a tracked drag the value is
// already reported, so only SigControlFinished follows. A silent call updates the same state
// without emitting, so the value is not reported later.
void CSlider::ReportFinished(bool silent) {
    if (m_iValue != m_iLastReported) {
        m_iLastReported = m_iValue;
        m_bFinishPending = true;
        if (!silent) emit SigValueChanged();
    }
    if (m_bFinishPending) {
        m_bFinishPending = false;
        if (!silent) emit SigControlFinished();
    }
}

// In a drag from 50 to 70 the spin box follows throughout. Without tracking, 70 is reported on
// release; with tracking, each new value is reported during the drag and the release adds only the
// finish.
void CSlider::SliderUpdated() {
    SetValueInternal(m_pSlider->value());
    if (!m_pSlider->isSliderDown()) {
        ReportFinished(false);
    } else if (m_bTracking && m_iValue != m_iLastReported) {
        m_iLastReported = m_iValue;
        m_bFinishPending = true;
        emit SigValueChanged();
    }
}

// A spin box entry has no drag phase, so it is reported and finished at once.
void CSlider::SpinBoxUpdated() {
    SetValueInternal(m_pSpinBox->value());
    ReportFinished(false);
}

void CSlider::SetValue(int v, bool silent) {
    if (SetValueInternal(v)) ReportFinished(silent);
}

void CSlider::SetValueRel(float fraction, bool silent) {
    SetValue(Helper::InterpolateInt(m_iMinimum, m_iMaximum, fraction), silent);
}

// Affects only the double click on the slider; the spin box keeps its own reset value.
void CSlider::SetResetValue(int v) {
    if (m_pSlider) m_pSlider->SetResetValue(v);
}

void CSlider::SetResetValueRel(float fraction) {
    SetResetValue(Helper::InterpolateInt(m_iMinimum, m_iMaximum, fraction));
}

void CSlider::SetDefaultValueRel(float fraction) {
    if (m_pSlider) m_pSlider->SetDefaultValue(Helper::InterpolateInt(m_iMinimum, m_iMaximum, fraction));
}

void CSlider::SetDefaultEnabled(bool enabled) {
    if (m_pSlider) m_pSlider->SetDefaultEnabled(enabled);
}
void CSlider::SetQuantiseFromMinimum(bool on) {
    if (m_pSlider) m_pSlider->SetQuantiseFromMinimum(on);
}
void CSlider::SetShiftAcceleration(bool on) {
    if (m_pSlider) m_pSlider->SetShiftAcceleration(on);
}
void CSlider::SetHandleColor(const QColor& color) {
    if (m_pSlider) m_pSlider->SetHandleColor(color);
}
void CSlider::SetGrooveGradient(const QString& stops) {
    if (m_pSlider) m_pSlider->SetGrooveGradient(stops);
}

bool CSlider::IsDefault() const {
    // Without an enabled default the answer is false, even if the values match.
    return m_pSlider && m_pSlider->IsDefaultEnabled() && m_pSlider->value() == m_pSlider->GetDefaultValue();
}

void CSlider::SetInputEnabled(bool enabled) {
    if (m_pSlider) m_pSlider->setEnabled(enabled);
    if (m_pSpinBox) m_pSpinBox->setEnabled(enabled);
}

bool CSlider::IsInputEnabled() const {
    // One enabled input is enough.
    return (m_pSlider && m_pSlider->isEnabled()) || (m_pSpinBox && m_pSpinBox->isEnabled());
}

void CSlider::TriggerAction(QAbstractSlider::SliderAction action) {
    // The action runs through Qt's slider with signals active, so a resulting change is reported
    // like user input.
    if (m_pSlider) m_pSlider->triggerAction(action);
}

void CSlider::SetOpacity(float opacity) {
    // With a spin box the opacity stays at 1, whatever the caller passes, so the labels and slider
    // match the spin box, which is not set here.
    const float o = m_bWithSpinBox ? 1.0f : opacity;
    for (COpacityLabel* label : {m_pMinLabel, m_pMaxLabel, m_pCaptionLabel, m_pUnitLabel})
        if (label) label->SetOpacity(o);
    if (m_pSlider) m_pSlider->SetOpacity(o);
}

void CSlider::SingleStepMinus() {
    if (m_pSlider && m_pSlider->isEnabled()) m_pSlider->SetValue(m_pSlider->value() - m_pSlider->Step(), false);
}

void CSlider::SingleStepPlus() {
    // Left to the slider, because the first step from the minimum may be aligned there.
    if (m_pSlider) m_pSlider->SingleStepPlus();
}

bool CSlider::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (m_pSpinBox && m_pSpinBox->hasFocus()) {
                // Return or Enter ends the entry by moving the focus to the slider.
                m_pSlider->setFocus(Qt::OtherFocusReason);
                LogLine(QStringLiteral("GUI::CSlider::event() -> Focus of spinbox removed."));
            }
            e->accept();
            return true;
        }
        // Other keys skip QWidget::event and count as unhandled here.
        return false;
    }
    return QWidget::event(e);
}

// ---- Hide capsules ------------------------------------------------------------------------

CSliderHideCapsule::CSliderHideCapsule(QWidget* parent) : CHideCapsuleBase<CSlider>(parent) {}

// An index outside the list is ignored, and IsEnabled answers false for it.
void CSliderHideCapsule::SetEnabled(int index, bool enabled) {
    if (Helper::IsIndexInRange(index, ObjectCount())) m_Objects[static_cast<size_t>(index)]->SetInputEnabled(enabled);
}

bool CSliderHideCapsule::IsEnabled(int index) const {
    return Helper::IsIndexInRange(index, ObjectCount()) && m_Objects[static_cast<size_t>(index)]->IsInputEnabled();
}

CPushButtonHideCapsule::CPushButtonHideCapsule(QWidget* parent) : CHideCapsuleBase<QPushButton>(parent) {}

// Buttons are switched as whole widgets, whereas the slider capsule switches only the inputs
// inside the composite.
void CPushButtonHideCapsule::SetEnabled(int index, bool enabled) {
    if (Helper::IsIndexInRange(index, ObjectCount())) m_Objects[static_cast<size_t>(index)]->setEnabled(enabled);
}

bool CPushButtonHideCapsule::IsEnabled(int index) const {
    return Helper::IsIndexInRange(index, ObjectCount()) && m_Objects[static_cast<size_t>(index)]->isEnabled();
}

}  // namespace GUI
