/*
 * Implements push buttons that react to show, enable, wheel, tooltip and hover events, plus
 * helpers that measure button text and a group that keeps its buttons' check marks consistent. The
 * base button works from its event handler, which refreshes icon and text before passing the event
 * on to Qt. The group listens to user clicks, turns the clicked button into an id, rewrites the
 * check state of its entries with signals blocked and then reports the id once. An id of -1 stands
 * for no button checked.
 */
#include "gui_buttons.h"
#include "helper_math.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <QToolTip>
#include <QWheelEvent>

#include "gui_common.h"
#include "gui_style.h"

namespace GUI {

// ---- CPushButton --------------------------------------------------------------------------

CPushButton::CPushButton(QWidget* parent, bool passWheelWhenDisabled) : QPushButton(parent) {
    Init(passWheelWhenDisabled);
}

CPushButton::CPushButton(const QString& text, QWidget* parent, bool passWheelWhenDisabled)
    : QPushButton(text, parent) {
    Init(passWheelWhenDisabled);
}

CPushButton::CPushButton(const QIcon& icon, const QString& text, QWidget* parent, bool passWheelWhenDisabled)
    : QPushButton(icon, text, parent) {
    Init(passWheelWhenDisabled);
}

void CPushButton::Init(bool passWheelWhenDisabled) {
    m_bPassWheelWhenDisabled = passWheelWhenDisabled;
    // Inside a dialog, push buttons are auto-default, so Enter could press one; both flags are
    // cleared to prevent that.
    setDefault(false);
    setAutoDefault(false);
}

// Only stores the pair; the visible icon changes when UpdateIcon next runs, which the event
// handler does on show and on an enable change.
void CPushButton::SetIcons(const QIcon& enabledIcon, const QIcon& disabledIcon) {
    m_EnabledIcon = enabledIcon;
    m_DisabledIcon = disabledIcon;
    m_iId = INT_MIN;
}

void CPushButton::ApplyHighlightStyle() {
    if (isCheckable())
        StyleResolver().SetGreenButtonStyleFromMainColor(this);
    else
        StyleResolver().SetGreenButtonStyle(this);
}

void CPushButton::ShowColorBorder(bool on) {
    const QString style =
        on ? ReplaceColorTag(QStringLiteral("QPushButton { border: 2px solid COLOR_TAG; }"), QStringLiteral("COLOR_TAG"),
                             m_Color)
           : QString();
    // Setting a style sheet makes Qt restyle the widget, so an unchanged sheet is not set again.
    // Turning the border off sets an empty sheet.
    if (style != styleSheet()) setStyleSheet(style);
}

void CPushButton::UpdateIcon() {
    // Without an enabled icon the button keeps whatever icon it already has, even if a disabled
    // icon was given.
    if (m_EnabledIcon.isNull()) return;
    setIcon(!m_DisabledIcon.isNull() && !isEnabled() ? m_DisabledIcon : m_EnabledIcon);
}

void CPushButton::AdjustText() {
    if (!m_bAdjustText || text().isEmpty() || icon().isNull()) return;
    // The prefix test makes repeated calls harmless: once the text starts with the prefix, later
    // show or enable events add nothing.
    if (!text().startsWith(m_sTextPrefix, Qt::CaseSensitive)) {
        LogLine(QStringLiteral("GUI::CPushButton::AdjustText -> Leading spaces added."));
        setText(m_sTextPrefix + text().trimmed());
    }
}

bool CPushButton::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::Show:
        case QEvent::EnabledChange:
            UpdateIcon();
            AdjustText();
            break;
        case QEvent::Wheel:
            if (m_bPassWheelWhenDisabled && !isEnabled()) {
                // Qt's button swallows wheel events while disabled. Calling the handler directly
                // bypasses that, and QWidget's default handler ignores the event, so a scrollable
                // parent can receive it.
                wheelEvent(static_cast<QWheelEvent*>(e));
                return true;
            }
            break;
        case QEvent::ToolTip:
            if (!m_bToolTipsEnabled) {
                QToolTip::hideText();
                // Accepting and returning true ends the event here, so neither this button nor a
                // parent shows a tip.
                e->accept();
                return true;
            }
            break;
        case QEvent::HoverEnter:
            if (isEnabled()) emit SigEnter();
            break;
        case QEvent::HoverLeave:
            if (isEnabled()) emit SigLeave();
            break;
        default:
            break;
    }
    return QPushButton::event(e);
}

// ---- COpacityPushButton -------------------------------------------------------------------

COpacityPushButton::COpacityPushButton(QWidget* parent) : COpacityBase<CPushButton>(parent, false) {}

void COpacityPushButton::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    QPainter painter(this);
    // The opacity must be set before the style draws, so that frame, icon and label fade together.
    painter.setOpacity(m_fOpacity);
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

// ---- CContextMenuPushButton ---------------------------------------------------------------

CContextMenuPushButton::CContextMenuPushButton(QWidget* parent) : CPushButton(parent, false) {}

void CContextMenuPushButton::contextMenuEvent(QContextMenuEvent* event) {
    // A menu id of -1 means no menu is assigned.
    if (isEnabled() && m_iContextMenuId != -1 && (!m_bOnlyWhenChecked || isChecked()))
        emit SigContextMenu(m_iContextMenuId, event->globalPos());
    CPushButton::contextMenuEvent(event);
}

// ---- Button groups ------------------------------------------------------------------------

int PushButtonPadding(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = button->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    // No text in the option: some styles give a text button a minimum width, which is no padding.
    return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 0), button).width();
}

int PushButtonTextWidth(QPushButton* button) {
    button->ensurePolished();  // the style sheet's font and padding
    QString text = button->text();
    // Doubled ampersands are parked as a control character while the single mnemonic marks are
    // removed, then restored as one. "A && &B" thus becomes "A & B", the text that is actually
    // drawn.
    text.replace(QLatin1String("&&"), QLatin1String("\x1f"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1String("\x1f"), QLatin1String("&"));
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return button->fontMetrics().horizontalAdvance(text) + icon + PushButtonPadding(button);
}

// The given width is a lower bound: with 80 requested and 95 needed, the button is fixed at 95.
void SetFixedWidthForText(QPushButton* button, int width) {
    button->setFixedWidth(std::max(width, PushButtonTextWidth(button)));
}

void SetButtonChecked(QAbstractButton* button, bool checked, bool blockSignals) {
    if (!button) return;
    button->blockSignals(blockSignals);
    button->setChecked(checked);
    button->blockSignals(false);
}

CButtonGroup::CButtonGroup(bool allowNone, QObject* parent) : QObject(parent), m_bAllowNone(allowNone) {}

void CButtonGroup::AddButton(QAbstractButton* button, int id) {
    // Negative ids are refused because -1 means "none"; a button or id already in the group is
    // ignored, so lookups stay unambiguous.
    if (!button || id < 0 || IndexOfButton(button) >= 0 || IndexOfId(id) >= 0) return;
    m_Entries.push_back({button, id});
    // Qt emits clicked for user clicks but not for setChecked, so the group's own updates do not
    // re-enter the slot.
    connect(button, &QAbstractButton::clicked, this, &CButtonGroup::OnButtonClicked);
}

void CButtonGroup::SetChecked(int id, bool silent) {
    CheckIndex(IndexOfId(id));
    if (!silent) emit SigButtonPressed(id);
}

void CButtonGroup::SetEnabled(bool enabled) {
    for (const SEntry& e : m_Entries) e.button->setEnabled(enabled);
}

int CButtonGroup::IndexOfButton(const QAbstractButton* button) const {
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].button == button) return static_cast<int>(i);
    return -1;
}

int CButtonGroup::IndexOfId(int id) const {
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].id == id) return static_cast<int>(i);
    return -1;
}

// Clears every button before checking the one at index; an out-of-range index such as -1 leaves
// the whole group unchecked.
void CButtonGroup::CheckIndex(int index) {
    for (const SEntry& e : m_Entries) SetButtonChecked(e.button, false, true);
    if (Helper::IsIndexInRange(index, Count())) SetButtonChecked(m_Entries[static_cast<size_t>(index)].button, true, true);
}

void CButtonGroup::OnButtonClicked() {
    auto* button = qobject_cast<QAbstractButton*>(sender());
    if (!button) return;
    const int index = IndexOfButton(button);
    if (index < 0) return;
    // Qt toggles a checkable button before emitting clicked, so an unchecked state here means the
    // active button was clicked again.
    const int id = button->isChecked() ? m_Entries[static_cast<size_t>(index)].id : -1;
    LogLine(QStringLiteral("CButtonGroup::OnButtonClicked(): %1").arg(id));
    if (!m_bAllowNone && id == -1) {
        LogLine(QStringLiteral("CButtonGroup::OnButtonClicked(): -> Button cannot be disabled."));
        // Restores the mark the click removed and returns without a signal, since the selection
        // has not changed.
        SetButtonChecked(button, true, true);
        return;
    }
    CheckIndex(IndexOfId(id));
    emit SigButtonPressed(id);
}

}  // namespace GUI
