/*
 * Implements a parameter control in which three widgets hold one number: the outer QAbstractSlider
 * stores it, a child slider takes the mouse, wheel and keys, and a spin box shows it divided by
 * the divisor. User input arrives in sliderUpdated or spinboxUpdated, which pass it to SetValue;
 * that rounds it and writes all three widgets with their signals blocked, so no change loops back.
 * The two slots then emit the control's own signals themselves. m_iLastReported remembers the
 * slider value that needs no further report, and INT_MAX there makes the next one count as new.
 */
#include "hdrslider.h"
#include "helper_math.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "gui_common.h"
#include "gui_helpers.h"
#include "gui_services.h"
#include "gui_spinbox.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"

namespace {

const char* const kSpinBoxArrowStyle =
    "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }";

// Single step for step code 5, chosen from the displayed range.
int StepForRange(int minimum, int maximum) {
    // n is about a twentieth of the range, and the 0.1 lifts a quotient just short of a whole
    // number up to it. A range of 0 to 100 gives 5.1, so n is 5 and the step 5; 0 to 1000 gives n
    // = 50 and a step of 50.
    const int n = static_cast<int>(static_cast<float>(maximum - minimum) / 20.0f + 0.1f);
    if (n < 2) return 1;
    if (n == 2) return 2;
    if (n <= 7) return 5;
    if (n <= 15) return 10;
    if (n <= 36) return 25;
    if (n <= 74) return 50;
    if (n <= 174) return 100;
    if (n <= 374) return 250;
    if (n <= 749) return 500;
    if (n <= 1499) return 1000;
    if (n <= 2999) return 2000;
    if (n <= 5999) return 4000;
    return 8000;
}

int BoundInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// ---- _QSlider -----------------------------------------------------------------------------

_QSlider::_QSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

void _QSlider::mousePressEvent(QMouseEvent* event) { QSlider::mousePressEvent(event); }

void _QSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!isSliderDown() && width() > 0) {
        // A click on the groove: jump to the clicked place.
        const double x = event->position().x();
        // The range is widened by one unit at each end, so both limits are easy to hit, and
        // BoundInt cuts the excess. With 0 to 100 and a width of 200, x = 100 gives 0.5 * 102 - 1
        // = 50, and x = 0 gives -1, which becomes 0.
        const int v = static_cast<int>(x / width() * ((maximum() + 1.0) - (minimum() - 1.0))) + (minimum() - 1);
        setValue(BoundInt(v, minimum(), maximum()));
    }
    QSlider::mouseReleaseEvent(event);
}

void _QSlider::wheelEvent(QWheelEvent* event) {
    // An ignored wheel event goes on to the parent widget, so a panel can scroll under the pointer
    // without changing values. HDRSlider sets the page step to 0, which leads its focused child to
    // StepSliderByWheel.
    if (!hasFocus())
        event->ignore();
    else if (pageStep() > 0)
        QSlider::wheelEvent(event);
    else
        GUI::StepSliderByWheel(this, event);
}

void _QSlider::keyPressEvent(QKeyEvent* event) {
    if (MP_TimerElapsedMs(m_dLastKey) < m_dKeyInterval) return;  // held keys act at most every interval
    // The time is taken only for keys that get through; if dropped repeats counted too, a held key
    // would keep pushing its next step away.
    m_dLastKey = MP_TimerNow();
    QSlider::keyPressEvent(event);
}

// ---- HDRSlider ----------------------------------------------------------------------------

HDRSlider::HDRSlider(QWidget* parent, const QString& caption, const QString& leftText, const QString& rightText,
                     const QString& unitText, int minimum, int maximum, int stepCode, int roundStep, bool tracking,
                     const QString& gradient, bool compact, int divisor)
    : QAbstractSlider(parent) {
    Build(caption, leftText, rightText, unitText, minimum, maximum, stepCode, roundStep, tracking, gradient, compact,
          divisor, true);
}

HDRSlider::HDRSlider(QWidget* parent, const QString& caption, const QString& leftText, const QString& rightText,
                     bool compact)
    : QAbstractSlider(parent) {
    // A percent control: step code 5 yields a step of 5 for this range, and the one-character
    // gradient text means no gradient.
    Build(caption, leftText, rightText, tr("%"), 0, 100, 5, 1, false, QStringLiteral(" "), compact, 1, true);
}

HDRSlider::HDRSlider(QWidget* parent, const QString& leftText, const QString& rightText) : QAbstractSlider(parent) {
    // Neither "UNDEFINED" text is seen at first, because withCaption = false hides the caption,
    // the spin box and the unit.
    Build(QStringLiteral("UNDEFINED"), leftText, rightText, QStringLiteral("UNDEFINED"), 0, 100, 5, 1, false,
          QStringLiteral(" "), false, 1, false);
}

void HDRSlider::Build(const QString& caption, const QString& leftText, const QString& rightText,
                      const QString& unitText, int minimum, int maximum, int stepCode, int roundStep, bool tracking,
                      const QString& gradient, bool compact, int divisor, bool withCaption) {
    // The outer slider only holds the value model; keys and the wheel go to its children.
    setFocusPolicy(Qt::NoFocus);
    // At least 1, since DisplayValue divides by it. A range of 0 to 5 with divisor 100 is held
    // internally as 0 to 500, while the spin box still runs from 0 to 5.
    m_iDivisor = divisor < 1 ? 1 : divisor;
    m_iBaseMin = minimum * m_iDivisor;
    m_iBaseMax = maximum * m_iDivisor;
    setRange(m_iBaseMin, m_iBaseMax);
    m_iLastReported = INT_MAX;
    m_bKernelRadius = false;
    m_bTracking = tracking;
    m_bResetOnDoubleClick = true;
    m_sCaption = caption;
    m_sUnit = unitText;
    const bool wide = GUI::IsWideScreen(), large = GUI::IsLargeScreen();
    m_iFontSize[0] = large ? 16 : (wide ? 14 : 12);
    m_iFontSize[1] = large ? 14 : (wide ? 12 : 10);
    m_iFontSize[2] = m_iFontSize[3] = large ? 13 : (wide ? 11 : 9);

    // Code 5 is not a step of five but asks for one that suits the range; other codes are the step
    // itself, in displayed units.
    const int step = stepCode == 5 ? StepForRange(minimum, maximum) : stepCode;
    setSingleStep(step * m_iDivisor);
    setPageStep(0);
    // Needs the range set above. The default starts in the middle, at 50 for 0 to 100, until an
    // owner sets another.
    SetDefaultRel(0.5f);
    m_iRoundStep = roundStep == 0 ? 1u : static_cast<unsigned int>(roundStep);

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignTop);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* firstRow = new QHBoxLayout();
    auto* secondRow = new QHBoxLayout();
    for (QHBoxLayout* row : {firstRow, secondRow}) {
        row->setSpacing(0);
        row->setContentsMargins(0, 0, 0, 0);
        layout->addLayout(row);
    }

    m_pLeftLabel = new QLabel(leftText, this);
    m_pRightLabel = new QLabel(rightText, this);
    m_pCaptionLabel = new QLabel(caption, this);
    m_pUnitLabel = new QLabel(unitText, this);
    m_pSpinBox = new GUI::CSpinBox(this, minimum, maximum);
    m_pSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    if (large) m_pSpinBox->setFixedHeight(26);
    m_pSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    // A typed number is reported when editing ends or Enter is pressed, not after each digit.
    m_pSpinBox->setKeyboardTracking(false);

    firstRow->addWidget(m_pLeftLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    if (!compact) {
        m_pCaptionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_pCaptionLabel->setMinimumWidth(90 + GUI::ScreenExtraWidth() / 6);
        firstRow->addWidget(m_pCaptionLabel);
        firstRow->addSpacing(2);
        m_pSpinBox->setFixedWidth(GUI::ScaleForScreen(40, 1.5f));
        firstRow->addWidget(m_pSpinBox);
        firstRow->addSpacing(2);
        m_pUnitLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        firstRow->addWidget(m_pUnitLabel);
    } else {
        auto* block = new QHBoxLayout();
        block->setSpacing(0);
        block->setContentsMargins(0, 0, 0, 0);
        block->addStretch(8);
        m_pCaptionLabel->setAlignment(Qt::AlignVCenter);
        block->addWidget(m_pCaptionLabel);
        // Both spacers exist only in the compact form; SetSpinBoxVisible therefore tests them for
        // null.
        m_pSpacerBefore = new QSpacerItem(4, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        block->addSpacerItem(m_pSpacerBefore);
        m_pSpinBox->setFixedWidth(40 + GUI::ScreenExtraWidth() / 6);
        m_pSpinBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        block->addWidget(m_pSpinBox);
        m_pSpacerAfter = new QSpacerItem(4, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        block->addSpacerItem(m_pSpacerAfter);
        m_pUnitLabel->setAlignment(Qt::AlignVCenter);
        block->addWidget(m_pUnitLabel);
        block->addStretch(8);
        firstRow->addLayout(block);
    }
    firstRow->addWidget(m_pRightLabel, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pSpinBox, &QSpinBox::valueChanged, this, &HDRSlider::spinboxUpdated);
    if (!withCaption) {
        m_pCaptionLabel->hide();
        SetSpinBoxVisible(false);
    }

    m_pSlider = new _QSlider(Qt::Horizontal, this);
    m_pSlider->setFixedHeight(14);
    m_pSlider->setRange(QAbstractSlider::minimum(), QAbstractSlider::maximum());
    m_pSlider->setSingleStep(singleStep());
    m_pSlider->setPageStep(pageStep());
    // The child tracks whatever m_bTracking says, so the spin box follows a drag at once. Whether
    // the drag is also reported is decided in sliderUpdated.
    m_pSlider->setTracking(true);
    if (gradient.length() > 1) SetGradient(gradient);
    secondRow->addWidget(m_pSlider);

    // Slots run in the order of connection. This one writes the raw value to the spin box and
    // sliderUpdated then the rounded one; the other way round, the unrounded number would stay
    // visible.
    connect(m_pSlider, &QSlider::valueChanged, this, &HDRSlider::updateSpinBoxValue);
    connect(m_pSlider, &QSlider::valueChanged, this, &HDRSlider::sliderUpdated);
    connect(m_pSlider, &QSlider::sliderReleased, this, &HDRSlider::sliderUpdated);
    connect(m_pSlider, &QSlider::sliderPressed, this, &HDRSlider::sliderClicked);
}

// ---- Relative values ----------------------------------------------------------------------

float HDRSlider::GetRelValue() const {
    // The bounds are widened to double before subtracting, so a very large range cannot overflow
    // int.
    const double range = static_cast<double>(maximum()) - minimum();
    return static_cast<float>((static_cast<double>(value()) - minimum()) / range);
}

float HDRSlider::GetRelValueClamped() const {
    const double range = static_cast<double>(maximum()) - minimum();
    // An empty range yields 0 here, which avoids the division by zero.
    if (range <= 0.0) return 0.0f;
    const double rel = (static_cast<double>(value()) - minimum()) / range;
    return static_cast<float>(rel < 0.0 ? 0.0 : (rel > 1.0 ? 1.0 : rel));
}

void HDRSlider::SetRelValue(float rel) {
    rel = rel < 0.0f ? 0.0f : (rel > 1.0f ? 1.0f : rel);
    const int k = std::max(1, m_iDivisor / 100);
    const int range = maximum() - minimum();
    // Truncates, but over a range enlarged by k, so float error does not drop a value to the unit
    // below. With 0 to 100 and divisor 1, 0.29 gives 29.29 and thus 29; 1.0 gives 101, which the
    // slider's own bounds cut to 100.
    SetValue(minimum() + static_cast<int>(static_cast<float>(k + range) * rel));
}

void HDRSlider::SetRelValueNoSignal(float rel) {
    SetRelValue(rel);
    // Marks the new value as already known, so a later slider event that ends on the same value
    // does not emit valueUpdated.
    m_iLastReported = m_pSlider->value();
}

void HDRSlider::SetRelValueRounded(float rel) {
    const int range = maximum() - minimum();
    // Rounds over the plain range, without the enlargement used by SetRelValue. rel itself is not
    // limited; the result is bounded instead.
    const int v = minimum() + Helper::RoundToInt(static_cast<float>(range) * rel);
    SetValue(BoundInt(v, minimum(), maximum()));
}

float HDRSlider::GetDefaultRel() const {
    return static_cast<float>(m_iDefault - minimum()) / static_cast<float>(maximum() - minimum());
}

void HDRSlider::SetDefaultRel(float rel) {
    const int range = maximum() - minimum();
    // Cuts the fraction off: 0.5 over a range of 0 to 5 gives 2. SetDefaultRelRounded rounds
    // instead.
    m_iDefault = BoundInt(minimum() + static_cast<int>(static_cast<float>(range) * rel), minimum(), maximum());
}

void HDRSlider::SetDefaultRelRounded(float rel) {
    const int range = maximum() - minimum();
    m_iDefault = BoundInt(minimum() + Helper::RoundToInt(static_cast<float>(range) * rel), minimum(), maximum());
}

// ---- Absolute values ----------------------------------------------------------------------

int HDRSlider::DisplayValue(int v) const { return (m_iDivisor / 2 + v) / m_iDivisor; }

void HDRSlider::SetValue(int v) {
    if (m_iRoundStep > 1) {
        // The nearest multiple of the round step, halves upward (also for negative values).
        const long long s = m_iRoundStep;
        // Worked out in long long, because adding half a step to a value near INT_MAX would
        // overflow int.
        const long long shifted = static_cast<long long>(v) + s / 2;
        long long q = shifted / s;
        // Integer division cuts toward zero, so a negative value with a remainder needs one less
        // to round down. With step 5 and v = -8, shifted is -6 and q goes from -1 to -2, which
        // gives -10.
        if (shifted % s != 0 && shifted < 0) --q;
        v = static_cast<int>(std::clamp(q * s, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
    }
    // Callers get no signal from SetValue. The earlier blocking state is put back each time, so a
    // caller that has blocked the widgets itself, as paintEvent does, keeps them blocked.
    bool wasBlocked = blockSignals(true);
    QAbstractSlider::setValue(v);
    blockSignals(wasBlocked);
    wasBlocked = m_pSpinBox->blockSignals(true);
    // DisplayValue adds half the divisor before dividing: with divisor 100, 249 shows as 2 and 250
    // as 3. The internal value keeps the finer amount.
    m_pSpinBox->setValue(DisplayValue(v));
    m_pSpinBox->blockSignals(wasBlocked);
    wasBlocked = m_pSlider->blockSignals(true);
    m_pSlider->setValue(v);
    m_pSlider->blockSignals(wasBlocked);
}

void HDRSlider::SetDefault(int v) { m_iDefault = BoundInt(v, minimum(), maximum()); }

void HDRSlider::ResetToDefault() {
    SetValue(m_iDefault);
    // Nothing is emitted here, but the next slider event reports its value even if it equals the
    // one reported last.
    m_iLastReported = INT_MAX;
}

void HDRSlider::SetEnabledSilent(bool enabled) {
    const bool wasBlocked = blockSignals(true);
    QAbstractSlider::setEnabled(enabled);
    blockSignals(wasBlocked);
    // Must follow the change of state, because the style is chosen by isEnabled.
    UpdateSpinBoxStyle();
}

void HDRSlider::SetSpinBoxVisible(bool visible) {
    m_pSpinBox->setVisible(visible);
    m_pUnitLabel->setVisible(visible);
    for (QSpacerItem* spacer : {m_pSpacerBefore, m_pSpacerAfter})
        if (spacer) spacer->changeSize(visible ? 4 : 0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A layout does not notice changeSize on its own; without this the old gaps would stay.
    if (layout()) layout()->invalidate();
}

void HDRSlider::SetLabelText(const QString& text) {
    // Kept besides the label because paintEvent sends this text to the main window's preview.
    m_sCaption = text;
    m_pCaptionLabel->setText(text);
}

void HDRSlider::SetGradient(const QString& stops) {
    // Texts shorter than two characters count as "no gradient" and leave the present style as it
    // is.
    if (!m_pSlider || stops.length() < 2) return;
    m_pSlider->setStyleSheet("QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, " +
                             stops + "); }");
}

void HDRSlider::ApplyStyles() {
    // The order must match m_iFontSize: caption, unit, left text, right text.
    QLabel* labels[4] = {m_pCaptionLabel, m_pUnitLabel, m_pLeftLabel, m_pRightLabel};
    for (int i = 0; i < 4; ++i)
        if (labels[i] && m_iFontSize[i] >= 1) labels[i]->setStyleSheet(QString::asprintf("font: %dpx;", m_iFontSize[i]));
    m_pSpinBox->setStyleSheet(QLatin1String(kSpinBoxArrowStyle));
}

void HDRSlider::UpdateSpinBoxStyle() {
    if (isEnabled()) {
        m_pSpinBox->setStyleSheet(QLatin1String(kSpinBoxArrowStyle));
        return;
    }
    // Disabled: the number takes the background colour, so it cannot be seen.
    const QColor c = m_pSpinBox->palette().color(m_pSpinBox->backgroundRole());
    // setStyleSheet replaces the whole sheet, so the rule that removes the arrows has to be
    // repeated along with the colour.
    m_pSpinBox->setStyleSheet(QLatin1String(kSpinBoxArrowStyle) + " " +
                              QString::asprintf("QSpinBox { color : rgba( %i, %i, %i, %i ); }", c.red(), c.green(),
                                                c.blue(), c.alpha()));
}

// ---- Slots --------------------------------------------------------------------------------

void HDRSlider::sliderUpdated() {
    const bool down = m_pSlider->isSliderDown();
    // In a drag without tracking only the spin box moves; the release then comes through here with
    // down = false and reports the result.
    if (!down || m_bTracking) {
        SetValue(m_pSlider->value());
        // Compares the slider after SetValue has rounded it. With a round step of 10, moving from
        // 42 to 44 stays at 40 and is reported once.
        if (m_pSlider->value() != m_iLastReported) {
            m_iLastReported = m_pSlider->value();
            emit valueUpdated();
        }
    }
    // Wheel, keys and a groove click change the value without holding the handle, so each such
    // change counts as finished at once.
    if (!down)
        emit controlFinished();
    else if (m_bTracking)
        emit controlUpdated();
}

void HDRSlider::updateSpinBoxValue(int v) {
    const bool wasBlocked = m_pSpinBox->blockSignals(true);
    m_pSpinBox->setValue(DisplayValue(v));
    m_pSpinBox->blockSignals(wasBlocked);
}

void HDRSlider::spinboxUpdated() {
    SetValue(m_iDivisor * m_pSpinBox->value());
    // Stays blocked while the signals go out, so a connected slot that writes to the spin box does
    // not start this slot again.
    const bool wasBlocked = m_pSpinBox->blockSignals(true);
    if (m_pSlider->value() != m_iLastReported) {
        m_iLastReported = m_pSlider->value();
        emit valueUpdated();
    }
    emit controlFinished();
    m_pSpinBox->blockSignals(wasBlocked);
}

void HDRSlider::sliderClicked() {
    if (!m_bResetOnDoubleClick) return;
    // Two presses of the handle within 200 ms count as a double click.
    if (MP_TimerElapsedMs(m_dLastClick) <= 200.0) {
        SetValue(m_iDefault);
        m_iLastReported = INT_MAX;  // the release reports the reset
    }
    m_dLastClick = MP_TimerNow();
}

// Unlike SetValue, this moves only the outer value, with Qt's own signals: it does not round and
// leaves the child slider and spin box as they are.
void HDRSlider::setValue(int v) { QAbstractSlider::setValue(v); }
void HDRSlider::setEnabled(bool enabled) { QAbstractSlider::setEnabled(enabled); }

// ---- Events -------------------------------------------------------------------------------

void HDRSlider::wheelEvent(QWheelEvent* event) {
    // Build sets Qt::NoFocus, so neither click nor Tab focuses this widget; without focus the
    // wheel event passes on to the parent.
    if (hasFocus())
        QAbstractSlider::wheelEvent(event);
    else
        event->ignore();
}

void HDRSlider::showEvent(QShowEvent* event) {
    if (!m_bInitialised) {
        ApplyStyles();
        m_bInitialised = true;
    }
    QAbstractSlider::showEvent(event);
}

void HDRSlider::paintEvent(QPaintEvent* event) {
    if (m_bKernelRadius) {
        // The upper limit depends on a multiplier that is asked for at each paint. With a
        // multiplier of 1 and a base maximum of 50, it becomes 100.
        const int newMax = static_cast<int>(MP_UI_GetUnitKernelMultiplier() * static_cast<float>(m_iBaseMax) * 2.0f + 0.5f);
        if (newMax != maximum()) {
            const bool b0 = blockSignals(true), b1 = m_pSlider->blockSignals(true), b2 = m_pSpinBox->blockSignals(true);
            // Read before the ranges change, so that SetRelValue below can put the handle back at
            // the same relative place.
            const float rel = GetRelValue();
            const int oldMax = maximum();
            QAbstractSlider::setRange(m_iBaseMin, newMax);
            m_pSlider->setRange(m_iBaseMin, newMax);
            // The default moves with the range: with a minimum of 0, a default of 30 goes to 60
            // when the maximum grows from 100 to 200. An old maximum of 0 would divide by zero.
            if (oldMax > 0)
                m_iDefault = static_cast<int>(static_cast<double>(m_iDefault - minimum()) * newMax / oldMax + m_iBaseMin + 0.5);
            // The spin box works in displayed units, so both internal limits are divided.
            m_pSpinBox->setRange(m_iBaseMin / m_iDivisor, newMax / m_iDivisor);
            SetRelValue(rel);
            m_pSpinBox->blockSignals(b2);
            m_pSlider->blockSignals(b1);
            blockSignals(b0);
        }
        if (GUI::IMainWindowServices* services = GUI::MainWindowServices()) services->SetPreviewSliderText(m_sCaption);
        // Minimum plus relative value times range is the current value again, passed on as a float
        // in internal units.
        MP_UI_SetSliderMarkerPos(static_cast<float>(minimum()) + GetRelValue() * static_cast<float>(maximum() - minimum()));
    }
    QAbstractSlider::paintEvent(event);
}
