/*
 * Shows one HTML text in a read-only browser inside a dockable panel and controls the panel's
 * sizes and scroll position by hand. resizeEvent gives the content widget and the browser fixed
 * sizes, while applySizeRule limits the dock itself and acts on a visible dock only, which is why
 * showEvent calls it again. The centred flag is shared: setCenteredView merely stores it, and
 * setInfoText, the show and resize events and the range-change handler read it.
 */
#include "docks/hdr_info_dock.h"

#include <QCloseEvent>
#include <QDir>
#include <QMainWindow>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBrowser>

namespace {

// The widest size Qt allows a widget; as a maximum it lifts an earlier fixed width or height.
constexpr int kNoLimit = QWIDGETSIZE_MAX;

// The middle is half the maximum, cut to a whole number: a maximum of 301 gives 150.
void CentreAndHide(QScrollBar* bar) {
    bar->setValue(int(bar->maximum() * 0.5));
    bar->hide();
}

}  // namespace

HDRInfoDockWidget::HDRInfoDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags) {
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The docked size rule starts switched off: none of the base's width limits apply.
    setMinimumSize(1, 1);
    setMaximumSize(kNoLimit, kNoLimit);
    m_pContent->setMinimumSize(1, 1);
    m_pContent->setMaximumSize(kNoLimit, kNoLimit);
    m_pContentLayout->setContentsMargins(0, 0, 0, 0);

    m_pTextBrowser = new QTextBrowser(m_pContent);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setOpenExternalLinks(true);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    // Pages name their pictures relative to the program folder.
    m_pTextBrowser->setSearchPaths({QDir::currentPath()});
    m_pContentLayout->addWidget(m_pTextBrowser);
    // The text is laid out and the browser sized after a centring call returns: a centred view
    // follows every later change of the scroll range, so it stays in the text's middle.
    for (QScrollBar* bar : {m_pTextBrowser->horizontalScrollBar(), m_pTextBrowser->verticalScrollBar()})
        connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
            if (m_bCenteredView) bar->setValue(int(maximum * 0.5));
        });
}

void HDRInfoDockWidget::setInfoText(const QString& html) {
    // The input is kept beside the browser because toHtml returns Qt's own rewriting of the
    // document.
    m_strInfoText = html;
    m_pTextBrowser->setHtml(html);
    if (m_bCenteredView) centreScrollBars();
}

QString HDRInfoDockWidget::getHtml() const { return m_pTextBrowser->toHtml(); }

void HDRInfoDockWidget::setCenteredView(bool centered) { m_bCenteredView = centered; }

void HDRInfoDockWidget::setDockedSizeConstraint(bool constrained) {
    m_bDockedSizeConstraint = constrained;
    if (constrained) {
        applySizeRule();
    } else {
        // Both limits are reopened here, since a fixed width or height from the rule would
        // otherwise stay.
        setMinimumSize(1, 1);
        setMaximumSize(kNoLimit, kNoLimit);
    }
}

void HDRInfoDockWidget::centreScrollBars() {
    CentreAndHide(m_pTextBrowser->horizontalScrollBar());
    CentreAndHide(m_pTextBrowser->verticalScrollBar());
    m_pTextBrowser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTextBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void HDRInfoDockWidget::applySizeRule() {
    // Qt marks the widget visible before it sends the show event, so the call from showEvent
    // passes this test.
    if (!m_bDockedSizeConstraint || !isVisible()) return;
    if (isFloating()) {
        setMinimumSize(282, 200);
        setMaximumSize(kNoLimit, kNoLimit);
        return;
    }
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    // Without a main window as parent the dock gets the rule for the sides.
    const Qt::DockWidgetArea area = window ? window->dockWidgetArea(this) : Qt::LeftDockWidgetArea;
    if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) {
        // The width is freed first: a dock that was at the side still carries its fixed 282.
        setMinimumWidth(1);
        setMaximumWidth(kNoLimit);
        setFixedHeight(188);
    } else {
        setFixedWidth(282);
        setMinimumHeight(200);
        setMaximumHeight(kNoLimit);
    }
}

// A plain dock of 282 x 400 gets a content of 272 x 370 and a browser of 262 x 370; the lower
// bound of 1 keeps tiny docks from negative sizes.
void HDRInfoDockWidget::resizeEvent(QResizeEvent* event) {
    const int w = event->size().width(), h = event->size().height();
    if (m_bCenteredView) {
        m_pContent->setFixedSize(std::max(1, w - 10), std::max(1, h - 10));
        m_pTextBrowser->setFixedSize(std::max(1, w - 10), std::max(1, h - 8));
        centreScrollBars();
    } else {
        m_pContent->setFixedSize(std::max(1, w - 10), std::max(1, h - 30));
        m_pTextBrowser->setFixedSize(std::max(1, w - 20), std::max(1, h - 30));
    }
    HDRDockWidget::resizeEvent(event);
}

void HDRInfoDockWidget::showEvent(QShowEvent* event) {
    if (m_bCenteredView) centreScrollBars();
    applySizeRule();
    HDRDockWidget::showEvent(event);
}

void HDRInfoDockWidget::closeEvent(QCloseEvent* event) {
    emit closeClicked();
    HDRDockWidget::closeEvent(event);
}
