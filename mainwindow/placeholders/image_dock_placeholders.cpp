/*
 * Builds three docks: one around an empty widget, one showing a pixmap in a label, and one showing
 * HTML in a read-only browser. Each emits closeClicked before QDockWidget handles the close event.
 * The HTML dock keeps two independent flags. New text, a change of the centred flag and a viewport
 * resize lead to centerText, while docking, floating and the constraint flag lead to
 * applySizeConstraint.
 */
#include "image_dock_placeholders.h"

#include <QLabel>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QToolBar>

#include "gui_style.h"
#include "core/mp_image.h"

namespace {

QTextBrowser* NewBrowser(QWidget* parent) {
    auto* browser = new QTextBrowser(parent);
    browser->setReadOnly(true);
    browser->setFrameShape(QFrame::NoFrame);
    browser->setContextMenuPolicy(Qt::NoContextMenu);
    browser->setOpenExternalLinks(true);
    // Pages name their pictures relative to the program folder.
    browser->setSearchPaths({QDir::currentPath()});
    return browser;
}

}  // namespace

// ---- Docks that only tell the main window when the user closes them -----------------------

HDRExifDockwidget::HDRExifDockwidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags) {
    setWidget(new QWidget(this));
}

void HDRExifDockwidget::closeEvent(QCloseEvent* event) {
    emit closeClicked();
    QDockWidget::closeEvent(event);
}

HDRHistogramDockWidget::HDRHistogramDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags) {
    // The stand-in shows the histogram picture it is given.
    m_pLabel = new QLabel(this);
    m_pLabel->setMinimumSize(labelSize());
    m_pLabel->setAlignment(Qt::AlignCenter);
    setWidget(m_pLabel);
}

void HDRHistogramDockWidget::setPixmap(const QPixmap& pixmap) {
    m_Pixmap = pixmap;
    if (m_pLabel) m_pLabel->setPixmap(pixmap);
}

void HDRHistogramDockWidget::closeEvent(QCloseEvent* event) {
    emit closeClicked();
    QDockWidget::closeEvent(event);
}

// ---- Information dock ---------------------------------------------------------------------

HDRInfoDockWidget::HDRInfoDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags) {
    setAllowedAreas(Qt::AllDockWidgetAreas);
    m_pBrowser = NewBrowser(this);
    setWidget(m_pBrowser);
    // The text is centred again whenever the view changes its size.
    m_pBrowser->viewport()->installEventFilter(this);
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { applySizeConstraint(); });
    connect(this, &QDockWidget::topLevelChanged, this, [this] { applySizeConstraint(); });
}

void HDRInfoDockWidget::setInfoText(const QString& html) {
    m_sHtml = html;
    // New HTML replaces the document's layout, so the centring margin has to be worked out again
    // afterwards.
    m_pBrowser->setHtml(html);
    centerText();
}

void HDRInfoDockWidget::setCenteredView(bool centered) {
    m_bCentered = centered;
    // Hidden bars take no room from the viewport, so the relayout in centerText cannot resize it
    // and trigger the event filter again. The hidden vertical bar can still be moved by code.
    const Qt::ScrollBarPolicy policy = centered ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    m_pBrowser->setHorizontalScrollBarPolicy(policy);
    m_pBrowser->setVerticalScrollBarPolicy(policy);
    centerText();
}

void HDRInfoDockWidget::setDockedSizeConstraint(bool constrained) {
    m_bConstrained = constrained;
    applySizeConstraint();
}

void HDRInfoDockWidget::applySizeConstraint() {
    // Both limits are lifted first; otherwise a dock moved from the left to the bottom would keep
    // its fixed width of 282 besides the new height of 188.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!m_bConstrained || isFloating()) return;
    QMainWindow* window = qobject_cast<QMainWindow*>(parentWidget());
    // Without a main window as parent the dock counts as a bottom one and gets the fixed height.
    const Qt::DockWidgetArea area = window ? window->dockWidgetArea(this) : Qt::BottomDockWidgetArea;
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) setFixedWidth(282);
    else setFixedHeight(188);
}

void HDRInfoDockWidget::centerText() {
    QTextDocument* document = m_pBrowser->document();
    QTextFrameFormat format = document->rootFrame()->frameFormat();
    // The old margin is part of the document height and would distort the measurement below. With
    // centring off, this also returns the text to the top.
    format.setTopMargin(0);
    document->rootFrame()->setFrameFormat(format);
    if (!m_bCentered) return;
    // The height depends on where lines wrap, so the width is set before measuring.
    document->setTextWidth(m_pBrowser->viewport()->width());
    const qreal free = m_pBrowser->viewport()->height() - document->size().height();
    if (free > 0) {
        // A viewport 188 high and a document of 100 leave 88, giving a margin of 44.
        format.setTopMargin(free / 2);
        document->rootFrame()->setFrameFormat(format);
    } else {
        // Text that is too tall shows its middle: a scroll maximum of 112 gives position 56.
        m_pBrowser->verticalScrollBar()->setValue(m_pBrowser->verticalScrollBar()->maximum() / 2);
    }
}

bool HDRInfoDockWidget::eventFilter(QObject* watched, QEvent* event) {
    // The resize is not consumed, so the browser still handles it.
    if (watched == m_pBrowser->viewport() && event->type() == QEvent::Resize) centerText();
    return QDockWidget::eventFilter(watched, event);
}

void HDRInfoDockWidget::closeEvent(QCloseEvent* event) {
    emit closeClicked();
    QDockWidget::closeEvent(event);
}
