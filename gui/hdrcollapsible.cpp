/*
 * Builds a group box whose content folds away under a clickable header with an arrow and a title.
 * A press on the header leads through collapseClicked to setExpanded, which shows or hides the
 * registered widgets, swaps layout margins, updates the arrow and emits collapse(). Widgets and
 * layouts take part in folding only if they were registered as collapsible. While the section is
 * fixed open, setExpanded does nothing, so setCollapsible must switch the flag and the state in
 * the right order.
 */
#include "hdrcollapsible.h"

#include <QHBoxLayout>
#include <QIcon>

#include "gui_common.h"
#include "gui_style.h"

namespace {
const char* const kTitleStyleCollapsible =
    "QLabel { font-size: STYLE_FONTSIZEHEADLINE; font-weight: bold; } QLabel:hover { color: #STYLE_TEXTCOLOR-4; }";
const char* const kTitleStyleFixed =
    "QLabel { font-size: STYLE_FONTSIZEHEADLINE; font-weight: bold; } QLabel:hover { color: #STYLE_TEXTCOLOR-1; }";
// Space reserved in advance, not a limit; the lists can grow beyond it.
constexpr int kReservedEntries = 256;
}  // namespace

// Reacts to the press, not the release, and to any mouse button. Presses on the arrow and title
// labels arrive here too, as a plain QLabel passes them on to its parent.
void HDRCollapsibleHeader::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    emit clicked();
}

HDRCollapsible::HDRCollapsible(QWidget* parent)
    : QGroupBox(parent), m_bExpanded(true), m_bChanged(false), m_bCollapsible(true), m_bSavedExpanded(true) {
    m_CollapsibleWidgets.reserve(kReservedEntries);
    m_CollapsibleLayouts.reserve(kReservedEntries);
    m_SavedMargins.reserve(kReservedEntries);

    m_pContentLayout = new QVBoxLayout(this);
    m_pContentLayout->setAlignment(Qt::AlignTop);
    m_pContentLayout->setSpacing(0);
    m_pContentLayout->setContentsMargins(11, 2, 11, 11);

    auto* headerLayout = new QHBoxLayout();
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    headerLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The header is never put on the collapsible list, so it stays visible to open the section
    // again.
    m_pHeader = new HDRCollapsibleHeader(this);
    m_pContentLayout->addWidget(m_pHeader);
    m_pHeader->setLayout(headerLayout);
    connect(m_pHeader, &HDRCollapsibleHeader::clicked, this, &HDRCollapsible::collapseClicked);

    m_pArrowLabel = new QLabel(m_pHeader);
    headerLayout->addWidget(m_pArrowLabel);
    m_pArrowLabel->setPixmap(QIcon::fromTheme(QStringLiteral("CollapsableArrowUp")).pixmap(16));
    m_pArrowLabel->setFixedSize(22, 22);
    m_pArrowLabel->setAlignment(Qt::AlignCenter);

    m_pTitleLabel = new QLabel(m_pHeader);
    headerLayout->addWidget(m_pTitleLabel);
    // Grows with the screen: an extra width of 100 gives 100 * 9 / 10 + 200 = 290 pixels. It is
    // computed once, at construction.
    m_pTitleLabel->setFixedWidth(GUI::ScreenExtraWidth() * 9 / 10 + 200);
    m_pTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pTitleLabel->setStyleSheet(GUI::ResolveStyleTokens(QLatin1String(kTitleStyleCollapsible)));
}

void HDRCollapsible::setTitle(const QString& title) { m_pTitleLabel->setText(title); }

// Picks one of four pictures from the two flags, so it must run after either of them changes.
void HDRCollapsible::updateArrow() {
    const char* name = m_bChanged ? (m_bExpanded ? "CollapsableArrowUp_Changed" : "CollapsableArrowDown_Changed")
                                  : (m_bExpanded ? "CollapsableArrowUp" : "CollapsableArrowDown");
    m_pArrowLabel->setPixmap(QIcon::fromTheme(QLatin1String(name)).pixmap(16));
}

void HDRCollapsible::collapseClicked() {
    if (m_bCollapsible) setExpanded(!m_bExpanded);
}

// Expanding shows each listed widget, whatever its visibility was before. The signal goes out in
// both directions, and after the new state is in place.
void HDRCollapsible::setExpanded(bool expanded) {
    if (!m_bCollapsible) return;
    for (QWidget* widget : std::as_const(m_CollapsibleWidgets)) widget->setVisible(expanded);
    // A layout cannot be hidden, but its margins would still take up space, so collapsing saves
    // them and sets them to zero. Widgets inside such a layout must be registered through
    // addCollapsibleWidget to disappear.
    for (qsizetype i = 0; i < m_CollapsibleLayouts.size(); ++i) {
        QLayout* layout = m_CollapsibleLayouts[i];
        if (expanded) {
            layout->setContentsMargins(m_SavedMargins[i]);
        } else {
            m_SavedMargins[i] = layout->contentsMargins();
            layout->setContentsMargins(0, 0, 0, 0);
        }
    }
    m_bExpanded = expanded;
    updateArrow();
    m_pContentLayout->setContentsMargins(11, 2, 11, expanded ? 11 : 2);
    emit collapse();
}

void HDRCollapsible::setCollapsible(bool collapsible) {
    if (collapsible == m_bCollapsible) return;
    if (!collapsible) {
        // Remembered before setExpanded(true) overwrites it, so a section that was collapsed
        // returns to that state when it becomes collapsible again.
        m_bSavedExpanded = m_bExpanded;
        setExpanded(true);
        // Cleared only after expanding, because setExpanded returns at once when the flag is
        // false. The other branch sets the flag first for the same reason.
        m_bCollapsible = false;
        m_pArrowLabel->hide();
        m_pTitleLabel->setStyleSheet(GUI::ResolveStyleTokens(QLatin1String(kTitleStyleFixed)));
    } else {
        m_bCollapsible = true;
        setExpanded(m_bSavedExpanded);
        m_pArrowLabel->show();
        m_pTitleLabel->setStyleSheet(GUI::ResolveStyleTokens(QLatin1String(kTitleStyleCollapsible)));
    }
}

void HDRCollapsible::setChanged(bool changed) {
    if (changed == m_bChanged) return;
    m_bChanged = changed;
    updateArrow();
}

// Pass addToLayout as false for a widget that is placed elsewhere but should fold with this
// section. Nothing here removes an entry, so a registered widget must live as long as the section
// is used.
void HDRCollapsible::addWidget(QWidget* widget, bool addToLayout, bool collapsible) {
    if (!widget) return;
    if (addToLayout) m_pContentLayout->addWidget(widget, 0);
    if (collapsible) m_CollapsibleWidgets.append(widget);
}

void HDRCollapsible::addCollapsibleWidget(QWidget* widget) {
    if (widget) m_CollapsibleWidgets.append(widget);
}

QWidget* HDRCollapsible::addSpacer(int height, bool addToLayout, bool collapsible) {
    auto* spacer = new QWidget(this);
    addWidget(spacer, addToLayout, collapsible);
    spacer->setFixedHeight(height);
    spacer->setStyleSheet(GUI::ResolveStyleTokens(QStringLiteral("background: transparent;")));
    return spacer;
}

void HDRCollapsible::addLayout(QLayout* layout, bool collapsible) {
    if (!layout) return;
    m_pContentLayout->addLayout(layout, 0);
    if (collapsible) {
        m_CollapsibleLayouts.append(layout);
        // Appended together with the layout, so one index serves both lists. Expanding restores
        // these margins even before a first collapse, so set a layout's margins before adding it.
        m_SavedMargins.append(layout->contentsMargins());
    }
}

// Call it after setting the section's tool tip. Clearing the section's own text keeps the tip from
// appearing over the content; a call without a new tip clears the title's tip as well.
void HDRCollapsible::moveToolTipToHeader() {
    m_pTitleLabel->setToolTip(toolTip());
    setToolTip(QString());
}
