/*
 * Displays the working picture in an area that can be zoomed and dragged, together with its tool
 * bar. HDRImagePreview holds the view state: setPixmap takes a picture, the zoom slider holds the
 * percentage, and resizeLabel turns both into the label's size and scroll positions. The scroll
 * area and the label translate mouse events into signals for it, and the label also paints the
 * overlays, reading the scroll area's press and drag state. Commands such as rotating or saving
 * are passed to the host, which delivers new pictures in return.
 */
#include "docks/hdr_image_preview.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "app/app_state.h"
#include "core/mp_bands.h"
#include "core/mp_display.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_settings.h"
#include "docks/picker_globals.h"
#include "gui_buttons.h"
#include "gui_desktop.h"
#include "gui_services.h"
#include "gui_style.h"
#include "gui_widgets.h"
#include "gui_window_services.h"
#include "hdrslider.h"
#include "docks/hdr_postprocessing_dock.h"
#include "series/exposure_series.h"
#include "series/bitmap_conversion.h"

// Points to the preview constructed last and is null when there is none, so the painting code
// tests it before each use.
HDRImagePreview* g_pImagePreview = nullptr;

namespace {

bool isLargeScreen() { return MP_UI_GetScreenWidth() >= 3840; }

QString previewToolTip(const QString& text) { return "<H4><p>" + text + "</p></H4><p></p>"; }

// A shadowed text: black one pixel row and column down-right by two, then the colour.
void drawShadowed(QPainter& painter, const QRect& rect, const QString& text, const QColor& colour) {
    if (text.isEmpty()) return;
    painter.setPen(Qt::black);
    painter.drawText(rect.translated(2, 2), Qt::AlignHCenter | Qt::AlignVCenter, text);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter, text);
}

QFont arial(int pointSize) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    return font;
}

}  // namespace

// ---- Browser progress texts ------------------------------------------------------------------

SBrowserProgressTexts BrowserProgressTexts(int mode, float p, float t) {
    // p is the finished fraction from 0 to 1, and t enters the estimate below as elapsed
    // milliseconds. For modes other than 1 and 2 the first two lines stay empty.
    SBrowserProgressTexts texts;
    const QString percent = QString::asprintf(" ... %3.0f%%", double(p * 100.0f));
    if (mode == 1) {
        texts.line1 = _QPreviewLabel::tr("Vorschaubilder werden erzeugt") + percent;
        texts.line2 = _QPreviewLabel::tr("Bitte einen Moment Geduld");
    } else if (mode == 2) {
        texts.line1 = _QPreviewLabel::tr("Galerie wird erstellt") + percent;
        texts.line2 = _QPreviewLabel::tr("ESC zum abbrechen");
    }
    if (!texts.line2.isEmpty()) {
        // Each finished tenth puts one more dot on both sides of the line: p = 0.37 gives three on
        // the left and three on the right. The clamp keeps a fraction outside 0..1 from adding
        // more than ten.
        const int wraps = std::clamp(MP_SafeTrunc(p * 10.0f), 0, 10);
        for (int i = 0; i < wraps; ++i) texts.line2 = ". " + texts.line2 + " .";
    }
    // Without progress or elapsed time there is nothing to extrapolate from, and p = 0 would
    // divide by zero.
    if (p > 0.0f && t > 0.0f) {
        // Projects the elapsed time onto the part still to do, adds a tenth as a margin and one
        // second so that the display never falls to zero. With p = 0.25 and t = 20000 this is 22 s
        // * 0.75 / 0.25 = 66, plus 1 = 67, shown as 1 minute 7 seconds.
        const int s = 1 - MP_SafeTrunc((t * -1.1f / 1000.0f) * (1.0f - p) / p);
        const int n = s / 60, r = s % 60;
        QString remaining;
        if (n >= 2)
            remaining = QString::asprintf("%d", n) + " " + _QPreviewLabel::tr("Minuten") + " " +
                        QString::asprintf("%d", r) + " " + _QPreviewLabel::tr("Sekunden");
        else if (n == 1)
            remaining = "1 " + _QPreviewLabel::tr("Minute") + " " + QString::asprintf("%d", r) + " " +
                        _QPreviewLabel::tr("Sekunden");
        else
            remaining = QString::asprintf("%d", r) + " " + _QPreviewLabel::tr("Sekunden");
        texts.line3 = _QPreviewLabel::tr("verbleibende Berechnungszeit") + ": " + remaining;
    }
    return texts;
}

// ---- Scroll area -------------------------------------------------------------------------------

_QScrollArea::_QScrollArea(QWidget* parent) : QScrollArea(parent) {}

// Sets the bar ranges at once from the current sizes, so that resizeLabel can place the bars
// directly after resizing the label. A label 1000 pixels wide in a view of 800 gives the range
// 0..200; a label smaller than the view gives 0..0.
void _QScrollArea::syncScrollRanges() {
    QWidget* w = widget();
    if (!w) return;
    const QSize view = viewport()->size();
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, std::max(0, w->width() - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, w->height() - view.height()));
}

// Remembers the pointer and both bar positions at the press. Every later drag step is measured
// from these values, so rounding in one step does not add up over the drag.
void _QScrollArea::mousePressEvent(QMouseEvent* event) {
    setCursor(GUI::g_CursorClosedHand);
    m_PressPos = event->position().toPoint();
    m_iPressScrollX = horizontalScrollBar()->value();
    m_iPressScrollY = verticalScrollBar()->value();
    m_iDragDistanceSq = 0;
    m_bLeftButton = event->button() == Qt::LeftButton;
    // m_bPressed is set by any button and is one of the conditions for the navigator inset. The
    // repaint lets the inset appear without waiting for a move.
    if (!m_bPressed) {
        m_bPressed = true;
        viewport()->update();
        if (widget()) widget()->update();
    }
    // Holding the right button shows the source picture; the release handler sends false to bring
    // the result back.
    if (event->button() == Qt::RightButton) emit SigSwapImage(true);
}

void _QScrollArea::mouseReleaseEvent(QMouseEvent* event) {
    setCursor(GUI::g_CursorOpenHand);
    if (m_bPressed) {
        m_bPressed = false;
        viewport()->update();
        if (widget()) widget()->update();
    }
    if (event->button() == Qt::RightButton) emit SigSwapImage(false);
}

// The base class is not called, so the second press of a double click does not start a new drag.
void _QScrollArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit doubleClick();
}

void _QScrollArea::mouseMoveEvent(QMouseEvent* event) {
    // While an override cursor is set for the application, moving the pointer does not drag the
    // picture.
    if (!m_bPressed || QApplication::overrideCursor()) return;
    const QPoint pos = event->position().toPoint();
    // Press position minus current position: moving the pointer 30 pixels to the left gives +30,
    // which scrolls the view to the right as if the picture were pulled along.
    const QPoint d = m_PressPos - pos;
    // Kept squared to spare a square root; paintNavigator compares it with 25, a distance of 5
    // pixels.
    m_iDragDistanceSq = d.x() * d.x() + d.y() * d.y();
    emit cursorDrag(d.x(), d.y(), quint32(m_iPressScrollX), quint32(m_iPressScrollY));
}

void _QScrollArea::resizeEvent(QResizeEvent* event) {
    emit sizeUpdated();
    QScrollArea::resizeEvent(event);
}

// ---- Image label --------------------------------------------------------------------------------

_QPreviewLabel::_QPreviewLabel(QScrollArea* parent, const IImagePreviewHost& host)
    : QLabel(parent),
      m_pScrollArea(parent),
      m_pLoupe(new QLabel(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint)),
      m_Host(host) {
    // Runs before the film strip is loaded, because that image comes from the resources built into
    // the program.
    GUI::InitWidgetResources();
    m_FilmStrip = QImage(QStringLiteral(":/images/Filmstreifen.png"));
    m_pLoupe->setFixedSize(105, 105);
    m_pLoupe->hide();
    // Without tracking, Qt would send move events only while a button is held, and the position
    // readout and the loupe would not follow the free pointer.
    setMouseTracking(true);
}

// The loupe is a top-level window without a parent, so Qt does not delete it along with the label.
_QPreviewLabel::~_QPreviewLabel() { delete m_pLoupe; }

// Converts a label position into a pixel of the unscaled pixmap. The ratio of the widths serves
// both axes: with a pixmap 2000 wide shown at 500, the factor is 4 and (100, 50) becomes (400,
// 200). Without a pixmap the result is (-1, -1).
QPoint _QPreviewLabel::pixmapPixelAt(const QPoint& labelPos) const {
    const QPixmap pm = pixmap();
    if (pm.isNull() || width() <= 0) return QPoint(-1, -1);
    const float f = float(pm.width()) / float(width());
    return QPoint(MP_SafeTrunc(float(labelPos.x()) * f), MP_SafeTrunc(float(labelPos.y()) * f));
}

// Asked again on each enter and move, so the loupe vanishes with the next move after picking has
// ended.
bool _QPreviewLabel::loupeWanted() const { return QApplication::overrideCursor() && g_iGlobalPickMode == 4; }

void _QPreviewLabel::mouseMoveEvent(QMouseEvent* event) {
    const QPixmap pm = pixmap();
    if (!pm.isNull()) {
        const QPoint p = pixmapPixelAt(event->position().toPoint());
        const QImage image = pm.toImage();
        // The pointer can map to a place outside the pixmap, where QImage::pixel must not be
        // called; the colour is then 0.
        const QRgb colour = image.valid(p) ? image.pixel(p) : QRgb(0);
        emit moveSignal(p, colour);
        updateLoupe(p, event->globalPosition().toPoint());
    }
    QLabel::mouseMoveEvent(event);
}

void _QPreviewLabel::updateLoupe(const QPoint& p, const QPoint& globalPos) {
    if (!loupeWanted()) {
        m_pLoupe->hide();
        return;
    }
    const QPixmap pm = pixmap();
    // A pixmap smaller than 7 x 7 cannot supply the block. The loupe then keeps its last picture
    // and just follows the pointer.
    if (pm.width() >= 7 && pm.height() >= 7) {
        // The centre is held three pixels away from each edge so that the 7 x 7 block lies fully
        // inside. In a pixmap 100 wide, x stays within 3..96, and the last block covers columns 93
        // to 99.
        const QPoint q(std::clamp(p.x(), 3, pm.width() - 4), std::clamp(p.y(), 3, pm.height() - 4));
        const QImage block =
            pm.copy(QRect(q.x() - 3, q.y() - 3, 7, 7)).toImage().convertToFormat(QImage::Format_ARGB32);
        std::vector<u32> src(49), dst;
        bool ok = block.width() == 7 && block.height() == 7;
        if (ok) {
            try {
                dst.resize(105 * 105);
            } catch (const std::bad_alloc&) {
                ok = false;  // keep the previous picture
            }
        }
        if (ok) {
            // Copied row by row because a QImage row is reached through its scan line, while the
            // drawing function gets 49 consecutive pixels.
            for (int y = 0; y < 7; ++y)
                std::copy_n(reinterpret_cast<const u32*>(block.constScanLine(y)), 7, src.data() + y * 7);
            MP_UI_DrawPreviewCursor(105, 105, 7, 7, src.data(), dst.data());
            const QImage picture(reinterpret_cast<const uchar*>(dst.data()), 105, 105, 105 * 4,
                                 QImage::Format_ARGB32);
            // The QImage merely borrows the memory of dst, which is gone at the end of this block,
            // so a deep copy is handed on.
            m_pLoupe->setPixmap(QPixmap::fromImage(picture.copy()));
        }
    }
    // The offset keeps the loupe from lying under the pointer, where it would take the pointer
    // from the label and set off leaveEvent.
    m_pLoupe->move(globalPos + QPoint(10, 10));
}

void _QPreviewLabel::wheelEvent(QWheelEvent* event) {
    // Accepted even without a picture, so that the event does not travel on to the scroll area and
    // scroll it.
    event->accept();
    if (pixmap().isNull()) return;
    emit wheelZoom(GUI::GetWheelDelta(event), pixmapPixelAt(GUI::GetWheelPos(event)));
}

void _QPreviewLabel::enterEvent(QEnterEvent* event) {
    m_bPointerInside = true;
    m_pLoupe->setVisible(loupeWanted());
    QLabel::enterEvent(event);
}

void _QPreviewLabel::leaveEvent(QEvent* event) {
    m_bPointerInside = false;
    emit leaveSignal();
    m_pLoupe->hide();
    QLabel::leaveEvent(event);
}

// Scales the pixmap into the label and then paints the overlays on top. S is the size of the
// scroll area, not of the label; the overlays are placed by it so that they stay in view while a
// large picture is scrolled.
void _QPreviewLabel::paintEvent(QPaintEvent* event) {
    // Written when the paint has ended (after the painter below).
    struct STimingLine {
        _QPreviewLabel* label;
        ~STimingLine() {
            // Zero or less means that no measurement is pending. The value is cleared after
            // printing, so one call of timeNextPaint yields one line. This object is declared
            // before the painter and is therefore destroyed after it.
            if (label->m_dTimedSince <= 0.0) return;
            std::cout << QString::asprintf(" %.1f ms - ", MP_TimerElapsedMs(label->m_dTimedSince)).toStdString()
                      << label->m_sTimedWhat.toStdString() << std::endl;
            label->m_dTimedSince = 0.0;
        }
    } timingLine{this};
    const QPixmap pm = pixmap();
    if (pm.isNull()) return;
    const QSize S = m_pScrollArea ? m_pScrollArea->size() : size();
    const QSize P = pm.size();
    QPainter painter(this);
    // The painter clips to the exposed region: only that part of the scaled image is computed.
    painter.setClipRegion(event->region());
    // Copies the pixels as they are instead of blending them with what lies beneath.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Smooth scaling costs more time and is used only while the display quality button has set the
    // quality to 1.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, MP_UI_GetDisplayQuality() == 1);
    painter.drawPixmap(QRect(0, 0, width(), height()), pm);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);

    paintRadiusMarker(painter, S, P);
    paintNavigator(painter, S, P);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintFilmStrip(painter, S);
    paintBrowserProgress(painter, S);
}

void _QPreviewLabel::paintRadiusMarker(QPainter& painter, const QSize& S, const QSize& P) {
    const float m = MP_UI_GetSliderMarkerPos();
    // The comparison is written in negated form so that a NaN marker value is rejected too.
    if (MP_UI_GetRadiusDisplay() == 0 || !(m >= 1.0f) || width() <= 0) return;
    if (!m_Host.IsPostProcessingDockVisible()) return;
    // The middle of the visible area, converted into label coordinates: the circle stays in the
    // centre of the view however far the picture is scrolled.
    const QPoint c = mapFromParent(QPoint(S.width() / 2, S.height() / 2));
    // Converts the marker size from pixmap pixels to label pixels: m = 50 with a pixmap 2000 wide
    // shown at 1000 gives d = 25. From here on d is used as the diameter of the circle.
    float d = m / (float(P.width()) / float(width()));
    if (g_pImagePreview && g_pImagePreview->m_pPreviewModeButton && g_pImagePreview->m_pPreviewModeButton->isChecked())
        d *= MP_UI_GetPreviewScalingFactor();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen = painter.pen();
    pen.setWidth(2);
    pen.setStyle(Qt::DashLine);
    // Length of the 45-degree line along each axis. Dividing by 2.02 instead of 2 lets the line
    // end just inside the circle: for d = 200, k is 70, while the circle itself lies at 70.7.
    const int k = MP_SafeTrunc(d / 2.02f / std::sqrt(2.0f));
    // Each shape is drawn twice, dark and slightly shifted first, then light, so that it can be
    // seen on bright and dark pictures alike.
    pen.setColor(QColor(32, 32, 32));
    painter.setPen(pen);
    painter.drawLine(c.x(), c.y() + 1, c.x() + k, c.y() - k + 1);
    pen.setColor(QColor(255, 255, 192));
    painter.setPen(pen);
    painter.drawLine(c.x(), c.y(), c.x() + k, c.y() - k);
    pen.setStyle(Qt::SolidLine);
    const int di = MP_SafeTrunc(d);
    pen.setColor(QColor(32, 32, 32));
    painter.setPen(pen);
    painter.drawEllipse(MP_SafeTrunc(float(c.x()) + 1.0f - d / 2), MP_SafeTrunc(float(c.y()) + 1.0f - d / 2), di, di);
    pen.setColor(QColor(224, 224, 224));
    painter.setPen(pen);
    painter.drawEllipse(MP_SafeTrunc(float(c.x()) - d / 2), MP_SafeTrunc(float(c.y()) - d / 2), di, di);
    pen.setWidth(1);
    pen.setColor(Qt::white);
    painter.setPen(pen);
    // A ruler under the circle spans its full diameter, with a tick at each end and a shorter one
    // in the middle.
    const int ys = MP_SafeTrunc(float(c.y()) + d / 2 + 4), xl = MP_SafeTrunc(float(c.x()) - d / 2),
              xr = MP_SafeTrunc(float(c.x()) + d / 2);
    painter.drawLine(xl, ys, xr, ys);
    painter.drawLine(xl, ys, xl, ys - 5);
    painter.drawLine(xr, ys, xr, ys - 5);
    painter.drawLine(c.x(), ys, c.x(), ys - 3);
    painter.setFont(arial(10));
    const QString mText = QString::asprintf("%i", MP_SafeTrunc(m));
    for (const auto& [x, text] : {std::pair<float, QString>{float(c.x()) - d / 2, QStringLiteral("0")},
                                  std::pair<float, QString>{float(c.x()) + d / 2, mText}}) {
        // The text box is 20 pixels high and starts 17 above the bottom of the circle, so it ends
        // one pixel above the ruler.
        const int ty = MP_SafeTrunc(float(c.y()) + d / 2 - 17);
        painter.setPen(Qt::black);
        painter.drawText(QRect(MP_SafeTrunc(x - 20 + 1), ty + 1, 40, 20), Qt::AlignCenter, text);
        painter.setPen(QColor(255, 255, 192));
        painter.drawText(QRect(MP_SafeTrunc(x - 20), ty, 40, 20), Qt::AlignCenter, text);
    }
    const QString sliderText = g_pImagePreview ? g_pImagePreview->sliderText() : QString();
    if (!sliderText.isEmpty()) {
        painter.setFont(arial(14));
        const int ty = MP_SafeTrunc(float(c.y()) + d / 2 + 3);
        painter.setPen(Qt::black);
        painter.drawText(QRect(c.x() - 49, ty + 1, 100, 20), Qt::AlignCenter, sliderText);
        painter.setPen(QColor(255, 255, 192));
        painter.drawText(QRect(c.x() - 50, ty, 100, 20), Qt::AlignCenter, sliderText);
    }
    painter.restore();
}

void _QPreviewLabel::paintNavigator(QPainter& painter, const QSize& S, const QSize& P) {
    auto* area = qobject_cast<_QScrollArea*>(m_pScrollArea);
    const bool larger = width() > S.width() || height() > S.height();
    // The inset needs a held button and a picture larger than the area. The left button shows it
    // at once; another button shows it only after a drag of 5 pixels, so a plain right click to
    // compare pictures stays free of it. Once shown, m_bNavigatorShown keeps it until the button
    // is released, even if the pointer returns to its start.
    if (!area || !area->m_bPressed || !larger ||
        !(m_bNavigatorShown || area->m_bLeftButton || area->m_iDragDistanceSq >= 25)) {
        m_bNavigatorShown = false;
        return;
    }
    m_bNavigatorShown = true;
    // Up to 30 percent of the area in each direction, but never larger than the pixmap, before the
    // aspect is adjusted. An area of 1000 x 800 starts with 300 x 240.
    int w = std::clamp(MP_SafeTrunc(float(S.width()) * 0.3f), 0, P.width());
    int h = std::clamp(MP_SafeTrunc(float(S.height()) * 0.3f), 0, P.height());
    AdjustSizeToAspect(&w, &h, P.width(), P.height());
    if (w < 1 || h < 1) return;
    // Aims at the lower left corner of the view with a margin of 25. If the label does not fill
    // the area in one direction, that point can lie outside the label, where nothing can be
    // painted; the two lines below then move it back inside.
    QPoint o = mapFromParent(QPoint(25, S.height() - h - 25));
    if (o.x() < 0) o.setX(25);
    if (o.y() > height() - h - 22) o.setY(height() - h - 25);

    painter.save();
    painter.setClipping(false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen pen(Qt::gray, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(o.x() - 6, o.y() - 6, w + 11, h + 11);
    pen.setColor(Qt::darkGray);
    painter.setPen(pen);
    const QColor background = QColor::fromRgb(QRgb(MP_UI_GetBackgroundColor()) | 0xFF000000u).darker(300);
    painter.setBrush(background);
    painter.drawRect(QRect(QPoint(o.x() - 5, o.y() - 5), QPoint(o.x() + w + 4, o.y() + h + 4)));
    painter.setBrush(Qt::NoBrush);

    // The thumbnail of the current pixmap is kept until the pixmap or the inset size changes.
    static qint64 s_key = 0;
    static QSize s_size;
    static QPixmap s_thumb;
    const QPixmap pm = pixmap();
    if (s_key != pm.cacheKey() || s_size != QSize(w, h)) {
        // Scaled in two steps to save time: a fast pass to twice the inset size, then a smooth
        // halving. For an inset of 300 x 200 the smooth pass reads 600 x 400 pixels instead of the
        // whole picture.
        s_thumb = pm.scaled(2 * w, 2 * h, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                      .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        s_key = pm.cacheKey();
        s_size = QSize(w, h);
    }
    const QPixmap& t = s_thumb;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(o.x(), o.y(), w, h, t);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Darkens the whole thumbnail; the visible part is drawn again at full brightness further
    // down.
    painter.fillRect(QRect(QPoint(o.x(), o.y()), QPoint(o.x() + w - 1, o.y() + h - 1)), QColor(0, 0, 0, 128));

    // The corners of the view in label coordinates, limited to the label and then scaled to the
    // inset. If the view starts at 500 of a label 2000 wide, the bright part starts at 75 in an
    // inset 300 wide.
    QPoint a = mapFromParent(QPoint(0, 0)), b = mapFromParent(QPoint(S.width(), S.height()));
    a = QPoint(std::max(a.x(), 0), std::max(a.y(), 0));
    b = QPoint(std::min(b.x(), width()), std::min(b.y(), height()));
    const QPoint a2(MP_SafeTrunc(float(a.x()) / float(width()) * float(w)),
                    MP_SafeTrunc(float(a.y()) / float(height()) * float(h)));
    const QPoint b2(MP_SafeTrunc(float(b.x()) / float(width()) * float(w)),
                    MP_SafeTrunc(float(b.y()) / float(height()) * float(h)));
    painter.setPen(QPen(QColor(224, 224, 255), 2));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRect part(a2.x(), a2.y(), b2.x() - a2.x(), b2.y() - a2.y());
    painter.drawPixmap(QRect(o + a2, part.size()), t, part);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawRect(QRect(o + a2, QPoint(o.x() + b2.x() - 1, o.y() + b2.y() - 1)));
    painter.restore();
}

void _QPreviewLabel::paintFilmStrip(QPainter& painter, const QSize& S) {
    if (MP_UI_GetAnimMode() == 0) {
        // Starting from zero lets the next animation begin with the strip in its first position.
        m_iFilmStripOffset = 0;
        return;
    }
    const int fw = m_FilmStrip.width(), fh = m_FilmStrip.height();
    if (fw > 0 && fh > 0) {
        // Tiles the strip along the upper and lower edge. With a strip 64 wide and an offset of
        // 70, the first copy starts at -6; running one strip width past the label closes the gap
        // this opens on the right.
        for (int i = 0; i < width() + fw; i += fw) {
            const int x = i - (m_iFilmStripOffset % fw);
            painter.drawImage(x, 0, m_FilmStrip);
            painter.drawImage(x, height() - fh, m_FilmStrip);
        }
    }
    painter.save();
    painter.setClipping(false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The height that the label leaves free in the area. Added to the text box, it makes up for
    // the label being centred: in an area 600 high, a label 400 high starts at 100, v.y is -70 and
    // the box is 230 high, so the text centre lies 45 below the label's top, just as it does for a
    // label filling the area.
    const int spare = std::max(0, S.height() - height());
    const QPoint v = mapFromParent(QPoint(0, 30));
    const QString hint = g_pImagePreview ? g_pImagePreview->hintText() : QString();
    painter.setFont(arial(18));
    painter.setPen(Qt::black);
    painter.drawText(QRect(v.x(), v.y(), S.width(), 30 + spare), Qt::AlignHCenter | Qt::AlignVCenter, hint);
    painter.setPen(Qt::white);
    painter.drawText(QRect(v.x() - 2, v.y() - 2, S.width(), 30 + spare), Qt::AlignHCenter | Qt::AlignVCenter, hint);
    painter.setFont(arial(12));
    const QString stop = tr("Leertaste zum stoppen");
    painter.setPen(Qt::black);
    painter.drawText(QRect(v.x(), v.y(), S.width(), 72 + spare), Qt::AlignHCenter | Qt::AlignVCenter, stop);
    painter.setPen(QColor(255, 255, 192));
    painter.drawText(QRect(v.x() - 2, v.y() - 2, S.width(), 72 + spare), Qt::AlignHCenter | Qt::AlignVCenter, stop);
    painter.restore();
    // The strip moves one pixel per paint, so its speed depends on how often the label is
    // repainted.
    ++m_iFilmStripOffset;
}

void _QPreviewLabel::paintBrowserProgress(QPainter& painter, const QSize& S) {
    const int mode = MP_UI_GetBrowserMode();
    if (mode <= 0) return;
    const SBrowserProgressTexts texts =
        BrowserProgressTexts(mode, MP_UI_GetBrowserProgress(), MP_UI_GetBrowserSubProgress());
    painter.save();
    painter.setClipping(false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Same placement as in paintFilmStrip. The three boxes share their top edge and differ in
    // height, and since the text is centred vertically, heights of 25, 72 and 114 put the lines
    // about 12, 36 and 57 pixels below it.
    const int spare = std::max(0, S.height() - height());
    const QPoint v = mapFromParent(QPoint(0, 30));
    painter.setFont(arial(18));
    drawShadowed(painter, QRect(v.x(), v.y(), S.width(), 25 + spare), texts.line1, Qt::white);
    painter.setFont(arial(12));
    drawShadowed(painter, QRect(v.x(), v.y(), S.width(), 72 + spare), texts.line2, QColor(255, 255, 192));
    painter.setFont(arial(11));
    drawShadowed(painter, QRect(v.x(), v.y(), S.width(), 114 + spare), texts.line3, Qt::white);
    painter.restore();
}

// ---- Central preview ------------------------------------------------------------------------------

HDRImagePreview::HDRImagePreview(QWidget* parent, QToolBar* toolBar, IImagePreviewHost& host,
                                 GUI::IWindowServices& services)
    : QWidget(parent), m_Host(host), m_Services(services) {
    setObjectName("imagePreview");
    g_pImagePreview = this;
    // Called before the scroll area and the label exist. This works because buildToolBar sets the
    // starting values first and connects the preview's slots, which use both, at its end.
    buildToolBar(toolBar);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* areaRow = new QHBoxLayout();
    areaRow->setContentsMargins(0, 0, 0, 0);
    m_pScrollArea = new _QScrollArea(this);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setCursor(GUI::g_CursorOpenHand);
    // The bars are hidden but still in use: their values and ranges are the scroll position for
    // dragging, zooming and saving the view.
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pLabel = new _QPreviewLabel(m_pScrollArea, m_Host);
    m_pLabel->setScaledContents(true);
    m_pScrollArea->setWidget(m_pLabel);
    g_pPreviewLabel = m_pLabel;
    areaRow->addWidget(m_pScrollArea);
    layout->addLayout(areaRow, 1);

    auto* saveRow = new QHBoxLayout();
    saveRow->setContentsMargins(0, 4, 0, 4);
    m_pSaveButton = new QPushButton(tr("SPEICHERN"), this);
    m_pSaveButton->setObjectName("previewSaveButton");
    m_pSaveButton->setFixedSize(250, 40);
    m_pSaveButton->setCheckable(false);
    QFont saveFont = m_pSaveButton->font();
    saveFont.setPointSize(15);
    m_pSaveButton->setFont(saveFont);
    m_Services.SetGreenButtonStyle(m_pSaveButton);
    saveRow->addStretch();
    saveRow->addWidget(m_pSaveButton);
    saveRow->addStretch();
    layout->addLayout(saveRow);
    connect(m_pSaveButton, &QPushButton::clicked, this, &HDRImagePreview::saveResultImage);

    connect(m_pScrollArea, &_QScrollArea::cursorDrag, this, &HDRImagePreview::cursorDrag);
    connect(m_pScrollArea, &_QScrollArea::sizeUpdated, this, &HDRImagePreview::fitToScreenResize);
    connect(m_pScrollArea, &_QScrollArea::doubleClick, this, &HDRImagePreview::doubleClick);
    connect(m_pScrollArea, &_QScrollArea::SigSwapImage, this, &HDRImagePreview::OnSwapImage);
    connect(m_pLabel, &_QPreviewLabel::wheelZoom, this, &HDRImagePreview::wheelZoom);
    connect(m_pLabel, &_QPreviewLabel::moveSignal, this, &HDRImagePreview::updateStatusBar);
    // Needs the scroll area, so it comes last. It also applies the first resolved style sheet.
    updateFrameColor(m_bAmbientFrame);
}

HDRImagePreview::~HDRImagePreview() {
    // A preview created later may already have taken over the globals, so each one is cleared only
    // if it still refers to this object.
    if (g_pImagePreview == this) g_pImagePreview = nullptr;
    if (g_pPreviewLabel == m_pLabel) g_pPreviewLabel = nullptr;
}

void HDRImagePreview::buildToolBar(QToolBar* toolBar) {
    const int side = isLargeScreen() ? 48 : 40;
    // Without a tool bar the controls become children of the preview and are hidden near the end.
    // They still have to exist, because the button states and the zoom value are read from them.
    QWidget* host = toolBar ? static_cast<QWidget*>(toolBar) : this;
    auto makeButton = [&](const char* icon, const char* text, bool checkable) {
        auto* button = new GUI::CPushButton(QIcon::fromTheme(QString::fromLatin1(icon)), QString(), host, false);
        button->setObjectName(QString::fromLatin1(icon));
        button->setToolTip(previewToolTip(tr(text)));
        button->setFixedSize(side, side);
        button->setIconSize(QSize(side - 8, side - 8));
        button->setCheckable(checkable);
        return button;
    };
    // Returns the action that the tool bar creates for the widget. Inside a QToolBar a widget is
    // shown and hidden through this action, which is why several are stored; without a tool bar
    // the result is null and callers must test it.
    auto add = [&](QWidget* widget) -> QAction* { return toolBar ? toolBar->addWidget(widget) : nullptr; };
    auto separator = [&] {
        if (toolBar) toolBar->addSeparator();
    };
    // One spacer before the controls and one after them share the free width, which keeps the
    // controls centred.
    auto spacer = [&] {
        auto* w = new QWidget(host);
        w->setStyleSheet("QWidget { background: transparent; }");
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        add(w);
    };
    const CAppState* state = AppStateSingleton();

    spacer();
    m_pPreviewModeButton = makeButton("PreviewMode", QT_TR_NOOP("Vorschaumodus an/aus"), true);
    m_pPreviewModeButton->setChecked(state->m_bPreviewMode);
    m_pPreviewModeAction = add(m_pPreviewModeButton);
    m_pRealTimeModeButton = makeButton("RealtimeMode", QT_TR_NOOP("Echtzeitberechnung an/aus"), true);
    m_pRealTimeModeButton->setChecked(state->m_bRealTimeMode);
    add(m_pRealTimeModeButton);
    m_pRefreshButton = makeButton("RealtimeModeRefresh", QT_TR_NOOP("neu berechnen"), false);
    // Recalculating by hand is offered only while real-time calculation is off.
    m_pRefreshButton->setEnabled(!state->m_bRealTimeMode);
    add(m_pRefreshButton);

    separator();
    m_pDisplayQualityButton = makeButton("DisplayQuality", QT_TR_NOOP("Tooltip DisplayQuality"), true);
    m_pDisplayQualityButton->setChecked(true);
    // Sets the engine to match the button, since checking it in code does not run
    // updateDisplayQuality.
    MP_UI_SetDisplayQuality(1);
    m_pDisplayQualityAction = add(m_pDisplayQualityButton);

    separator();
    m_pBorderPixelButton = makeButton("BorderPixel", QT_TR_NOOP("Grenzpixel anzeigen"), true);
    m_pBorderPixelAction = add(m_pBorderPixelButton);
    m_pBorderPixelButton->setVisible(false);
    if (m_pBorderPixelAction) m_pBorderPixelAction->setVisible(false);

    separator();
    m_pActualSizeButton = makeButton("Zoom1to1", QT_TR_NOOP("Originalgröße"), false);
    add(m_pActualSizeButton);
    // The largest zoom is 1000 percent below a screen width of 2560, 1500 from there and 2000 from
    // 3840, where both steps apply.
    int maximum = 1000;
    if (MP_UI_GetScreenWidth() >= 2560) maximum += 500;
    if (MP_UI_GetScreenWidth() >= 3840) maximum += 500;
    m_pZoomSlider = new HDRSlider(host, tr("Zoomfaktor"), tr("kleiner"), tr("größer"), "%", 5, maximum, 5, 1, true,
                                  QStringLiteral(" "), false, 1);
    m_pZoomSlider->setObjectName("zoomSlider");
    // At least the usual width, wider where the captions need it (a long translation): its
    // layout would otherwise draw the number over the caption.
    m_pZoomSlider->setMinimumWidth(isLargeScreen() ? 300 : 220);
    m_pZoomSlider->setSizePolicy(QSizePolicy::Fixed, m_pZoomSlider->sizePolicy().verticalPolicy());
    m_pZoomSlider->SetDefault(100);
    m_pZoomSlider->SetValue(100);
    m_pZoomSlider->SetResetOnDoubleClick(false);
    add(m_pZoomSlider);
    m_pFitToScreenButton = makeButton("ZoomFit2Screen", QT_TR_NOOP("passende Größe"), true);
    add(m_pFitToScreenButton);

    separator();
    m_pAdditionalButton = makeButton("Geometrie", QT_TR_NOOP("Zusatzfunktionen ein-/ausblenden"), true);
    add(m_pAdditionalButton);
    m_pAdditionalPlaceholder = new QWidget(host);
    m_pAdditionalPlaceholder->setStyleSheet("QWidget { background: transparent; }");
    m_pAdditionalPlaceholder->setFixedWidth(isLargeScreen() ? 240 : 200);
    m_pAdditionalPlaceholderAction = add(m_pAdditionalPlaceholder);
    GUI::CPushButton* crop = makeButton("ImageCrop", QT_TR_NOOP("Belichtungsreihe zuschneiden"), false);
    QAction* cropAction = add(crop);
    separator();
    m_pMirrorButton = makeButton("Mirror", QT_TR_NOOP("horizontal spiegeln COLOR SILVER"), false);
    QAction* mirrorAction = add(m_pMirrorButton);
    m_pFlipButton = makeButton("Flip", QT_TR_NOOP("vertikal spiegeln COLOR SILVER"), false);
    QAction* flipAction = add(m_pFlipButton);
    m_pRotateLeftButton = makeButton("RotateLeft", QT_TR_NOOP("90 Grad nach links drehen COLOR SILVER"), false);
    QAction* leftAction = add(m_pRotateLeftButton);
    m_pRotateRightButton = makeButton("RotateRight", QT_TR_NOOP("90 Grad nach rechts drehen COLOR SILVER"), false);
    QAction* rightAction = add(m_pRotateRightButton);
    // The crop, mirror, flip and rotate actions follow the additional button directly and start
    // hidden. additionalButtonToggled switches the placeholder the opposite way.
    for (QAction* action : {cropAction, mirrorAction, flipAction, leftAction, rightAction}) {
        if (!action) continue;
        connect(m_pAdditionalButton, &QAbstractButton::toggled, action, &QAction::setVisible);
        action->setVisible(false);
    }
    // There are no actions to switch without a tool bar, so the same connections are made to the
    // buttons themselves.
    if (!toolBar)
        for (QWidget* w : {static_cast<QWidget*>(crop), static_cast<QWidget*>(m_pMirrorButton),
                           static_cast<QWidget*>(m_pFlipButton), static_cast<QWidget*>(m_pRotateLeftButton),
                           static_cast<QWidget*>(m_pRotateRightButton)}) {
            w->hide();
            connect(m_pAdditionalButton, &QAbstractButton::toggled, w, &QWidget::setVisible);
        }
    m_pAdditionalButton->setChecked(false);
    spacer();
    if (!toolBar)
        for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != m_pScrollArea) w->hide();  // the controls live in the tool bar only

    // The host's commands run before the preview's own (connected first).
    connect(m_pPreviewModeButton, &QAbstractButton::toggled, this,
            [this](bool on) { m_Host.PreviewModeToggled(on); });
    connect(m_pRealTimeModeButton, &QAbstractButton::toggled, this,
            [this](bool on) { m_Host.RealTimeModeToggled(on); });
    connect(m_pRefreshButton, &QAbstractButton::clicked, this, [this] { m_Host.RefreshClicked(); });
    connect(crop, &QAbstractButton::clicked, this, [this] { m_Host.CropClicked(); });
    connect(m_pPreviewModeButton, &QAbstractButton::toggled, this, &HDRImagePreview::previewModeToggled);
    connect(m_pRealTimeModeButton, &QAbstractButton::toggled, this, &HDRImagePreview::realTimeModeToggled);
    // From here on the checkable buttons are mostly connected through clicked, which setChecked
    // does not emit. Code that changes the display quality or border pixel button must therefore
    // set the engine value itself, as reset does. The two mode buttons above use toggled, so
    // changing them in code does reach the host.
    connect(m_pDisplayQualityButton, &QAbstractButton::clicked, this, &HDRImagePreview::updateDisplayQuality);
    connect(m_pBorderPixelButton, &QAbstractButton::clicked, this, &HDRImagePreview::updateShowLimits);
    connect(m_pActualSizeButton, &QAbstractButton::clicked, this, &HDRImagePreview::actualSizeClicked);
    connect(m_pZoomSlider, &HDRSlider::valueUpdated, this, &HDRImagePreview::sliderValueUpdated);
    connect(m_pFitToScreenButton, &QAbstractButton::clicked, this, &HDRImagePreview::fitToScreenClicked);
    connect(m_pAdditionalButton, &QAbstractButton::toggled, this, &HDRImagePreview::additionalButtonToggled);
    connect(m_pMirrorButton, &QAbstractButton::clicked, this, &HDRImagePreview::updateMirror);
    connect(m_pFlipButton, &QAbstractButton::clicked, this, &HDRImagePreview::updateFlip);
    connect(m_pRotateLeftButton, &QAbstractButton::clicked, this, &HDRImagePreview::updateRotateLeft);
    connect(m_pRotateRightButton, &QAbstractButton::clicked, this, &HDRImagePreview::updateRotateRight);
    updateModeIcons();
}

void HDRImagePreview::updateModeIcons() {
    m_pPreviewModeButton->setIcon(
        QIcon::fromTheme(m_pPreviewModeButton->isChecked() ? "PreviewMode" : "PreviewMode_off"));
    m_pRealTimeModeButton->setIcon(
        QIcon::fromTheme(m_pRealTimeModeButton->isChecked() ? "RealtimeMode" : "RealtimeMode_off"));
}

// ---- View state -------------------------------------------------------------------------------------

int HDRImagePreview::zoomPercent() const { return m_pZoomSlider->GetValue(); }
bool HDRImagePreview::isFitToScreen() const { return m_pFitToScreenButton->isChecked(); }
bool HDRImagePreview::isAdditionalChecked() const { return m_pAdditionalButton->isChecked(); }
void HDRImagePreview::setAdditionalChecked(bool checked) { m_pAdditionalButton->setChecked(checked); }
QPixmap HDRImagePreview::pixmap() const { return m_pLabel->pixmap(); }

namespace {

// The zoom that shows the whole picture in the area (99 % of the fitting factor).
int FitZoomPercent(const QSize& area, int imageWidth, int imageHeight) {
    // Compares the proportions to find the side that limits the zoom. An area of 1000 x 800 and a
    // picture of 4000 x 2000 give 1.25 < 2, so the width decides: 0.25 * 99 = 24.75, cut to 24
    // percent. An unknown picture size or an area without height gives 0, which setZoomPercent
    // raises to the slider's minimum.
    const float W = float(area.width()), H = float(area.height());
    const float w = float(imageWidth), h = float(imageHeight);
    float factor = 0.0f;
    if (H > 0.0f && h != 0.0f && w != 0.0f) factor = (W / H >= w / h) ? H / h : W / w;
    return MP_SafeTrunc(99.0f * factor);
}

}  // namespace

// Changes the slider only; the label keeps its size until resizeLabel runs.
void HDRImagePreview::setZoomPercent(int z) {
    m_pZoomSlider->SetValue(std::clamp(z, m_pZoomSlider->minimum(), m_pZoomSlider->maximum()));
}

void HDRImagePreview::setPixmap(const QPixmap& pixmap) {
    // Label size and scroll position are taken before anything changes, for the comparison at the
    // end.
    const QSize oldSize = m_pLabel->size();
    const int oldX = m_pScrollArea->horizontalScrollBar()->value();
    const int oldY = m_pScrollArea->verticalScrollBar()->value();
    const bool newSize = pixmap.width() != m_iImageWidth || pixmap.height() != m_iImageHeight;
    m_iImageWidth = pixmap.width();
    m_iImageHeight = pixmap.height();
    m_pLabel->setPixmap(pixmap);
    // "Fit to screen" follows the picture: a fit made before the first picture of a document
    // arrived (a project opened at start) knew no picture size.
    if (newSize && isFitToScreen() && m_iImageWidth > 0 && m_iImageHeight > 0)
        setZoomPercent(FitZoomPercent(m_pScrollArea->size(), m_iImageWidth, m_iImageHeight));
    // The ambient colour: the mean colour of the display image's border, read from 32-bit pixels.
    // The display pixmaps hold such pixels already: only another kind is converted (for a 24 MP
    // picture the conversion cost more than the rest of the display).
    QImage image = pixmap.toImage();
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    // This dark grey is the ambient colour when the pixmap is empty.
    u8 r = 46, g = 46, b = 46;
    if (!image.isNull()) MP_CalcBorderMeanColor(image.width(), image.height(), image.constBits(), &r, &g, &b);
    m_aucAmbientColor[0] = r;
    m_aucAmbientColor[1] = g;
    m_aucAmbientColor[2] = b;
    updateFrameColor(m_bAmbientFrame);
    resizeLabel(false);
    // resizeLabel(false) has just centred the view. If the label kept its size, as with a
    // recalculated picture, the old position is put back so that the picture does not jump; with a
    // different size the view stays centred.
    if (m_pLabel->size() == oldSize) {
        m_pScrollArea->horizontalScrollBar()->setValue(oldX);
        m_pScrollArea->verticalScrollBar()->setValue(oldY);
    }
    m_pLabel->update();
    // With the flag cleared, the next setRefitFlag(true) fits the picture again.
    m_bRefitFlag = false;
}

// Arms one time measurement: the next paint prints the milliseconds since the given timer value
// together with the text. A value of zero or less prints nothing.
void HDRImagePreview::timeNextPaint(double since, const QString& what) {
    m_pLabel->m_dTimedSince = since;
    m_pLabel->m_sTimedWhat = what;
    m_pLabel->update();
}

// Stores the scroll positions as plain bar values, which fit only the label size belonging to the
// zoom saved with them.
void HDRImagePreview::saveViewState() {
    m_fSavedZoomRel = m_pZoomSlider->GetRelValue();
    m_bSavedActualSize = m_bActualSize;
    m_fSavedScrollX = float(m_pScrollArea->horizontalScrollBar()->value());
    m_fSavedScrollY = float(m_pScrollArea->verticalScrollBar()->value());
}

// The order matters. The actual-size flag follows the slider because sliderValueUpdated clears it,
// and the bars come last because resizeLabel sets their ranges and moves them; an earlier position
// would be lost.
void HDRImagePreview::restoreViewState() {
    m_pZoomSlider->SetRelValue(m_fSavedZoomRel);
    m_bActualSize = m_bSavedActualSize;
    m_pFitToScreenButton->setChecked(false);
    resizeLabel(true);
    m_pScrollArea->horizontalScrollBar()->setValue(MP_SafeTrunc(m_fSavedScrollX));
    m_pScrollArea->verticalScrollBar()->setValue(MP_SafeTrunc(m_fSavedScrollY));
}

void HDRImagePreview::setRefreshEnabled(bool bEnabled) {
    if (bEnabled) {
        m_Host.UpdateWindowTitle();
    }
    // m_bKeepRefreshState makes a single call leave the button alone and is then used up. The
    // window title is updated in that case too.
    if (!m_bKeepRefreshState) m_pRefreshButton->setEnabled(bEnabled);
    m_bKeepRefreshState = false;
}

bool HDRImagePreview::isRefreshEnabled() const { return m_pRefreshButton->isEnabled(); }

void HDRImagePreview::setPreviewModeVisible(bool bVisible) {
    m_pPreviewModeButton->setVisible(bVisible);
    if (m_pPreviewModeAction) m_pPreviewModeAction->setVisible(bVisible);
}

void HDRImagePreview::showBorderPixelButton() {
    m_pBorderPixelButton->setVisible(true);
    if (m_pBorderPixelAction) m_pBorderPixelAction->setVisible(true);
}

// Unchecking the button does not run updateShowLimits, so the engine's display of the limits is
// switched off here as well. showLimitsClicked is not emitted.
void HDRImagePreview::hideBorderPixelButton() {
    m_pBorderPixelButton->setChecked(false);
    MP_UI_SetShowLimits(0);
    m_pBorderPixelButton->setVisible(false);
    if (m_pBorderPixelAction) m_pBorderPixelAction->setVisible(false);
}

void HDRImagePreview::reset() {
    setPreviewModeVisible(true);
    const CAppState* state = AppStateSingleton();
    // Comes before the real-time button because switching preview mode on also checks that one;
    // the next line then applies the real-time state of its own.
    m_pPreviewModeButton->setChecked(state->m_bPreviewMode);
    m_pRealTimeModeButton->setChecked(state->m_bRealTimeMode);
    // Set after both mode buttons, since each change of the real-time button disables the refresh
    // button.
    m_pRefreshButton->setEnabled(!state->m_bRealTimeMode);
    m_pFitToScreenButton->setChecked(false);
    m_pDisplayQualityButton->setChecked(true);
    m_pDisplayQualityButton->setVisible(true);
    if (m_pDisplayQualityAction) m_pDisplayQualityAction->setVisible(true);
    MP_UI_SetDisplayQuality(1);
    hideBorderPixelButton();
}

void HDRImagePreview::clear() {
    m_pLabel->clear();
    m_pLabel->adjustSize();
    m_bActualSize = false;
    m_pZoomSlider->SetValue(m_pZoomSlider->GetDefault());
    m_pFitToScreenButton->setChecked(false);
}

// setChecked emits no clicked, so the fit runs once and the checked button then keeps it up to
// date when the area is resized.
void HDRImagePreview::fitToScreen() {
    fitToScreenClicked();
    m_pFitToScreenButton->setChecked(true);
}

// Fits the picture only when the flag changes, in either direction; repeating the same value does
// nothing until setPixmap clears the flag.
void HDRImagePreview::setRefitFlag(bool bRefit) {
    if (bRefit != m_bRefitFlag) fitToScreenClicked();
    m_bRefitFlag = bRefit;
}

// ---- Slots ------------------------------------------------------------------------------------------

void HDRImagePreview::previewModeToggled(bool bEnabled) {
    // Preview mode brings real-time calculation with it. Checking the button emits toggled, so the
    // host hears of the preview mode first and of the real-time mode after it. Switching preview
    // mode off leaves real-time calculation as it is.
    if (bEnabled) m_pRealTimeModeButton->setChecked(true);
    updateModeIcons();
}

void HDRImagePreview::realTimeModeToggled(bool) {
    // Holds for both directions of the toggle. The host's handler is connected first, so the
    // button is disabled even if the host enabled it there; setRefreshEnabled turns it on later.
    m_pRefreshButton->setEnabled(false);
    updateModeIcons();
}

void HDRImagePreview::realTimeModeClicked() { m_pRealTimeModeButton->click(); }

void HDRImagePreview::updateDisplayQuality() {
    MP_UI_SetDisplayQuality(m_pDisplayQualityButton->isChecked() ? 1 : 0);
    m_pLabel->update();
}

void HDRImagePreview::updateShowLimits() {
    const bool checked = m_pBorderPixelButton->isChecked();
    MP_UI_SetShowLimits(checked ? 1 : 0);
    if (checked) {
        // Usage is counted when the display is switched on, not when it is switched off.
        m_Services.CountUsage(QStringLiteral("m_iBorderPixelViewed"), 1);
        m_Services.ReportUsageEvent(QStringLiteral("0303_BorderPixel"));
    }
    emit showLimitsClicked();
}

void HDRImagePreview::actualSizeClicked() {
    // The slider shows the nearest percentage of the pixmap; the label takes the exact size.
    const QSize picture = pictureSize();
    // In preview mode the pixmap can be a reduced picture: 1000 pixels for an original of 3000
    // give a ratio of 3, and the slider goes to 300. Adding 0.5 rounds to the nearest percentage.
    const float ratio = m_iImageWidth > 0 ? float(picture.width()) / float(m_iImageWidth) : 1.0f;
    m_pZoomSlider->SetValue(MP_SafeTrunc(100.0f * ratio + 0.5f));
    // Set after the slider has moved, because sliderValueUpdated clears the flag.
    m_bActualSize = true;
    m_pFitToScreenButton->setChecked(false);
    resizeLabel(true);
}

// The size that counts as 1:1. The full size of the series is returned only in preview mode and
// only if the pixmap has exactly the series' preview size; any other picture, such as a histogram
// shown large, counts with its own pixels.
QSize HDRImagePreview::pictureSize() const {
    const QSize pixmap(m_iImageWidth, m_iImageHeight);
    const IExposure* series = m_Host.SourceSeries();
    if (!series || !AppStateSingleton()->m_bPreviewMode) return pixmap;
    if (series->m_iPreviewWidth != m_iImageWidth || series->m_iPreviewHeight != m_iImageHeight) return pixmap;
    if (series->m_iWidth < 1 || series->m_iHeight < 1) return pixmap;
    return QSize(series->m_iWidth, series->m_iHeight);
}

void HDRImagePreview::zoomInClicked() {
    m_bActualSize = false;
    const int z = zoomPercent();
    // Goes to the next multiple of 25: 60 becomes 75, and 75 becomes 100.
    setZoomPercent((z / 25 + 1) * 25);
    m_pFitToScreenButton->setChecked(false);
    resizeLabel(true);
}

void HDRImagePreview::zoomOutClicked() {
    m_bActualSize = false;
    const int z = zoomPercent();
    // Goes to the multiple of 25 below: 60 becomes 50, and 75 becomes 50 as well. From 25 the
    // result is 0, which setZoomPercent raises to the slider's minimum.
    setZoomPercent(z % 25 == 0 ? z - 25 : z / 25 * 25);
    m_pFitToScreenButton->setChecked(false);
    resizeLabel(true);
}

// Choosing a zoom by hand ends both special states, the exact 1:1 size and the fit to the area.
void HDRImagePreview::sliderValueUpdated() {
    m_bActualSize = false;
    m_pFitToScreenButton->setChecked(false);
    resizeLabel(true);
}

// Fits the picture whichever state the click left the button in; the checked state decides only
// whether the fit is repeated later. The view is centred, since no scroll position is kept.
void HDRImagePreview::fitToScreenClicked() {
    m_bActualSize = false;
    setZoomPercent(FitZoomPercent(m_pScrollArea->size(), m_iImageWidth, m_iImageHeight));
    resizeLabel(false);
}

void HDRImagePreview::fitToScreenResize() {
    if (m_pFitToScreenButton->isChecked()) fitToScreenClicked();
}

void HDRImagePreview::wheelZoom(qint32 iDelta, QPoint iPos) {
    m_bActualSize = false;
    const int z = zoomPercent();
    int next = z;
    if (iDelta < 0) {
        next = MP_SafeTrunc(float(z) * 0.9090909f);
        if (next == z) next = z - 1;
    } else if (iDelta > 0) {
        next = MP_SafeTrunc(float(z) * 1.101f);
        // Truncation can swallow a small step: 9 * 1.101 = 9.9 falls back to 9, and the zoom would
        // stick there. In that case it moves by one percent; at 100 the factor alone leads to 110.
        if (next == z) next = z + 1;
    }
    setZoomPercent(next);
    m_pFitToScreenButton->setChecked(false);
    resizeLabel(true);
    // The zoom keeps the relative scroll position and not the pixel under the pointer; iPos is
    // used only for the radar.
    moveRadarTo(iPos);
}

void HDRImagePreview::cursorDrag(qint32 iDeltaX, qint32 iDeltaY, quint32 uiScrollStartX, quint32 uiScrollStartY) {
    QScrollBar* bars[2] = {m_pScrollArea->horizontalScrollBar(), m_pScrollArea->verticalScrollBar()};
    const float delta[2] = {float(iDeltaX), float(iDeltaY)};
    const float start[2] = {float(uiScrollStartX), float(uiScrollStartY)};
    for (int i = 0; i < 2; ++i) {
        const float maximum = float(bars[i]->maximum());
        // (delta / maximum) x maximum: a bar without range gets NaN and goes to its minimum.
        const float v = (delta[i] / maximum) * maximum + start[i];
        // Measured from the position at the press: a start of 200 and a drag of +30 give 230.
        // QScrollBar limits the value to its range, so dragging past the edge stops there.
        bars[i]->setValue(std::isfinite(v) ? MP_SafeTrunc(v) : bars[i]->minimum());
    }
}

// Switches between the fitted view and the actual size. click is used so that the button changes
// its check mark and its connected slot runs, just as with the mouse.
void HDRImagePreview::doubleClick() {
    if (m_pFitToScreenButton->isChecked())
        m_pActualSizeButton->click();
    else
        m_pFitToScreenButton->click();
}

void HDRImagePreview::resizeLabel() { resizeLabel(true); }

void HDRImagePreview::resizeLabel(bool bKeepScrollBarPos) {
    QScrollBar* bars[2] = {m_pScrollArea->horizontalScrollBar(), m_pScrollArea->verticalScrollBar()};
    // Scroll positions are carried over as fractions of the range, with 0.5 for a centred view and
    // for a bar without range. A bar at 100 of 200 stands at 300 when zooming in extends the range
    // to 600.
    float r[2] = {0.5f, 0.5f};
    if (bKeepScrollBarPos)
        for (int i = 0; i < 2; ++i)
            r[i] = bars[i]->maximum() > 0 ? float(bars[i]->value()) / float(bars[i]->maximum()) : 0.5f;
    const float z = float(zoomPercent()) / 100.0f;
    int w = std::max(0, MP_SafeTrunc(float(m_iImageWidth) * z));
    int h = std::max(0, MP_SafeTrunc(float(m_iImageHeight) * z));
    // Replaces the size computed from the slider, whose whole percentages would in general miss
    // the exact 1:1 size by a few pixels.
    if (m_bActualSize && m_iImageWidth > 0 && m_iImageHeight > 0) {
        const QSize picture = pictureSize();
        w = picture.width();
        h = picture.height();
    }
    m_pLabel->resize(w, h);
    // Must come before the bars are set, because QScrollBar would cut the new values to the old
    // ranges.
    m_pScrollArea->syncScrollRanges();
    for (int i = 0; i < 2; ++i) bars[i]->setValue(MP_SafeTrunc(float(bars[i]->maximum()) * r[i]));
}

void HDRImagePreview::updateFrameColor(bool bAmbient) {
    QString style;
    if (bAmbient)
        style = QString("QScrollArea { border: 2px inset #STYLE_BORDERCOLOR; background-color: rgb(%1, %2, %3); }")
                    .arg(m_aucAmbientColor[0])
                    .arg(m_aucAmbientColor[1])
                    .arg(m_aucAmbientColor[2]);
    else
        style = "QScrollArea { border: 2px inset #STYLE_BORDERCOLOR; background-color: #STYLE_BACKGROUND; }";
    style = m_Services.ResolveStyleTokens(style);
    // A new style sheet polishes the scroll area and the image label again: only on a change.
    if (m_pScrollArea->styleSheet() != style) m_pScrollArea->setStyleSheet(style);
    // Remembered so that setPixmap can apply the same kind of frame again with the colour of the
    // new picture.
    m_bAmbientFrame = bAmbient;
}

void HDRImagePreview::additionalButtonToggled(bool bChecked) {
    // The placeholder takes up room in the tool bar while the additional buttons are hidden and
    // gives way when they appear.
    if (m_pAdditionalPlaceholderAction) m_pAdditionalPlaceholderAction->setVisible(!bChecked);
}

void HDRImagePreview::updateMirror() { m_Host.Mirror(); }
void HDRImagePreview::updateFlip() { m_Host.Flip(); }
void HDRImagePreview::updateRotateLeft() { m_Host.RotateLeft(); }
void HDRImagePreview::updateRotateRight() { m_Host.RotateRight(); }

void HDRImagePreview::OnSwapImage(bool bSource) {
    const QPixmap pm = bSource ? m_Host.SourceImagePixmap() : m_Host.ResultImagePixmap();
    // An empty pixmap leaves the current picture in place. Source and result of the same size keep
    // zoom and scroll position through setPixmap, so the same detail can be compared.
    if (!pm.isNull()) setPixmap(pm);
}

void HDRImagePreview::saveResultImage() { m_Host.SaveResultImage(); }

// Of the label's move signal only the position is used; the colour under the pointer is ignored.
void HDRImagePreview::updateStatusBar(QPoint pos, QRgb) { moveRadarTo(pos); }

void HDRImagePreview::moveRadarTo(const QPoint& pos) {
    // The source image is the host's current series; without one there is no readout.
    const IExposure* source = m_Host.SourceSeries();
    if (!source || !g_pPostProcessingDock) return;
    const bool preview = AppStateSingleton()->m_bPreviewMode;
    // The divisor has to match the picture on display, so the preview size is used in preview mode
    // and the full size otherwise.
    const int w = preview ? source->m_iPreviewWidth : source->m_iWidth;
    const int h = preview ? source->m_iPreviewHeight : source->m_iHeight;
    if (w < 1 || h < 1) return;
    // Passes the centre of the pixel as a fraction of the picture: x = 0 in a width of 1000 gives
    // 0.0005, and x = 999 gives 0.9995.
    g_pPostProcessingDock->updateRadar((float(pos.x()) + 0.5f) / float(w), (float(pos.y()) + 0.5f) / float(h));
}
