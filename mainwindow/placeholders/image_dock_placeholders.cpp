#include "image_dock_placeholders.h"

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

// The canvas of the central view: the pixmap scaled to the canvas.
class CImageCanvas : public QWidget {
public:
    explicit CImageCanvas(const QPixmap* pixmap) : m_pPixmap(pixmap) { setAttribute(Qt::WA_OpaquePaintEvent, false); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_pPixmap->isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawPixmap(rect(), *m_pPixmap);
    }

private:
    const QPixmap* m_pPixmap;
};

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
    setWidget(new QWidget(this));
}

void HDRHistogramDockWidget::closeEvent(QCloseEvent* event) {
    emit closeClicked();
    QDockWidget::closeEvent(event);
}

HDRTimelineDockWidget::HDRTimelineDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags) {
    setWidget(new QWidget(this));
}

void HDRTimelineDockWidget::closeEvent(QCloseEvent* event) {
    emit SigClosed();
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
    m_pBrowser->setHtml(html);
    centerText();
}

void HDRInfoDockWidget::setCenteredView(bool centered) {
    m_bCentered = centered;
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
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!m_bConstrained || isFloating()) return;
    QMainWindow* window = qobject_cast<QMainWindow*>(parentWidget());
    const Qt::DockWidgetArea area = window ? window->dockWidgetArea(this) : Qt::BottomDockWidgetArea;
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) setFixedWidth(282);
    else setFixedHeight(188);
}

void HDRInfoDockWidget::centerText() {
    QTextDocument* document = m_pBrowser->document();
    QTextFrameFormat format = document->rootFrame()->frameFormat();
    format.setTopMargin(0);
    document->rootFrame()->setFrameFormat(format);
    if (!m_bCentered) return;
    document->setTextWidth(m_pBrowser->viewport()->width());
    const qreal free = m_pBrowser->viewport()->height() - document->size().height();
    if (free > 0) {
        format.setTopMargin(free / 2);
        document->rootFrame()->setFrameFormat(format);
    } else {
        m_pBrowser->verticalScrollBar()->setValue(m_pBrowser->verticalScrollBar()->maximum() / 2);
    }
}

bool HDRInfoDockWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pBrowser->viewport() && event->type() == QEvent::Resize) centerText();
    return QDockWidget::eventFilter(watched, event);
}

void HDRInfoDockWidget::closeEvent(QCloseEvent* event) {
    emit closeClicked();
    QDockWidget::closeEvent(event);
}

// ---- Central image view -------------------------------------------------------------------

HDRImagePreview::HDRImagePreview(QWidget* parent, QToolBar* toolBarImage, int) : QWidget(parent) {
    setObjectName("imagePreview");
    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setWidgetResizable(false);
    m_pCanvas = new CImageCanvas(&m_Pixmap);
    m_pScrollArea->setWidget(m_pCanvas);
    m_pScrollArea->move(0, 0);

    if (toolBarImage) {
        struct SButton {
            const char* icon;
            const char* text;
            void (HDRImagePreview::*slot)();
        };
        const SButton buttons[] = {
            {"zoomOut", QT_TR_NOOP("Verkleinern"), &HDRImagePreview::zoomOutClicked},
            {"zoomIn", QT_TR_NOOP("Vergrößern"), &HDRImagePreview::zoomInClicked},
            {"zoomFit", QT_TR_NOOP("Bild einpassen"), &HDRImagePreview::fitToScreenClicked},
            {"zoomActual", QT_TR_NOOP("Originalgröße 1:1"), &HDRImagePreview::actualSizeClicked},
        };
        for (const SButton& b : buttons) {
            QAction* action = toolBarImage->addAction(QIcon::fromTheme(b.icon), tr(b.text));
            connect(action, &QAction::triggered, this, b.slot);
        }
    }
}

void HDRImagePreview::setPixmap(const QPixmap& pixmap) {
    const bool sameSize = pixmap.size() == m_Pixmap.size();
    m_Pixmap = pixmap;
    if (!sameSize) m_bFit = true;
    applyBackground();
    applyZoom();
}

void HDRImagePreview::clear() {
    m_Pixmap = QPixmap();
    m_fZoom = 1.0f;
    m_bFit = true;
    applyZoom();
}

void HDRImagePreview::fitToScreen() {
    m_bFit = true;
    applyZoom();
}

void HDRImagePreview::fitToScreenClicked() { fitToScreen(); }

void HDRImagePreview::actualSizeClicked() {
    m_bFit = false;
    m_fZoom = 1.0f;
    applyZoom();
}

void HDRImagePreview::zoomInClicked() {
    m_bFit = false;
    // The next multiple of 25 % above the current zoom.
    const int percent = int(m_fZoom * 100.0f + 0.5f);
    m_fZoom = std::min(1600, (percent / 25 + 1) * 25) / 100.0f;
    applyZoom();
}

void HDRImagePreview::zoomOutClicked() {
    m_bFit = false;
    const int percent = int(m_fZoom * 100.0f + 0.5f);
    m_fZoom = std::max(5, ((percent - 1) / 25) * 25) / 100.0f;
    if (m_fZoom <= 0.05f) m_fZoom = 0.05f;
    applyZoom();
}

void HDRImagePreview::updateFrameColor(bool ambient) {
    m_bAmbient = ambient;
    applyBackground();
}

void HDRImagePreview::applyBackground() {
    QColor colour;
    if (m_bAmbient && !m_Pixmap.isNull()) {
        // The ambient colour is the mean colour of the image's border.
        const QImage image = m_Pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        u8 r = 0, g = 0, b = 0;
        MP_CalcBorderMeanColor(image.width(), image.height(), image.constBits(), &r, &g, &b);
        colour = QColor(r, g, b);
    } else if (!GUI::ResolveStyleColor(QStringLiteral("STYLE_BACKGROUND"), colour)) {
        colour = QColor(0x25, 0x22, 0x1f);
    }
    m_pScrollArea->setStyleSheet(
        QStringLiteral(
            "QScrollArea { border: none; background-color: %1; } QScrollArea > QWidget { background-color: %1; }")
            .arg(colour.name()));
}

void HDRImagePreview::applyZoom() {
    if (m_Pixmap.isNull()) {
        m_pCanvas->resize(0, 0);
        return;
    }
    const QSize view = m_pScrollArea->viewport()->size();
    if (m_bFit && view.width() > 0 && view.height() > 0) {
        const float margin = 20.0f;
        const float zx = (view.width() - margin) / float(m_Pixmap.width());
        const float zy = (view.height() - margin) / float(m_Pixmap.height());
        m_fZoom = std::max(0.01f, std::min(std::min(zx, zy), 1.0f));
    }
    m_pCanvas->resize(std::max(1, int(m_Pixmap.width() * m_fZoom)), std::max(1, int(m_Pixmap.height() * m_fZoom)));
    m_pCanvas->update();
}

void HDRImagePreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_pScrollArea->resize(size());
    applyZoom();
}

void HDRImagePreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyBackground();
    applyZoom();
}
