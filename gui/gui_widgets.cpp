/*
 * Implements small Qt widgets that paint at an opacity, measure their contents for image views or
 * take their look from the current style. Styled widgets keep a token text and resolve it in
 * showEvent, before the base class handles the event, so a style installed after construction
 * still reaches them at the next show. The label bases share the colour lookup with its black
 * fallback, but one computes in floating point and the other in whole pixels. The cursors are
 * global objects that InitCursors fills after the embedded images have been registered.
 */
#include "gui_widgets.h"

#include <QPainter>
#include <algorithm>
#include <QStyleOption>
#include <QStyleOptionGroupBox>
#include <QTextOption>

#include "gui_helpers.h"
#include "gui_style.h"

// The resources live in a static library: register them explicitly (outside any namespace).
static void InitGuiWidgetsResource() { Q_INIT_RESOURCE(gui_widgets); }

namespace GUI {

// A const object at namespace scope is normally private to its source file; the extern declaration
// in the included header is what makes this one visible to others.
const QColor kOpaqueBlack(0, 0, 0, 255);

namespace {
// The "#CLine" and "#LocalFrame" selectors match the object names set in the constructors.
// Renaming an object there without changing its selector would silently drop the style.
const char* const kLineStyle = "#CLine { background-color:#STYLE_BOXCOLOR; color:#STYLE_BORDERCOLOR; }";
const char* const kLocalFrameStyle = "#LocalFrame { border: 1px solid; border-color: #STYLE_BORDERCOLOR; }";
// Selects by class instead of object name, so scroll areas nested inside the styled one match it
// too.
const char* const kScrollAreaStyle = "QScrollArea { border: 1px solid; border-color: #STYLE_BORDERCOLOR; }";

// Setting a style sheet makes Qt work out the widget's style again, so repeated shows with an
// unchanged style skip it.
void SetStyleSheetIfChanged(QWidget* widget, const QString& styleSheet) {
    if (widget->styleSheet() != styleSheet) widget->setStyleSheet(styleSheet);
}

// ResolveStyleColor leaves the colour alone when it fails, so the black set first is the fallback.
QColor StyleColorOrBlack(const char* token) {
    QColor color(Qt::black);
    ResolveStyleColor(QLatin1String(token), color);
    return color;
}
}  // namespace

// ---- COpacityLabel ------------------------------------------------------------------------

COpacityLabel::COpacityLabel(const QString& text, QWidget* parent) : COpacityBase<QLabel>(parent, Qt::WindowFlags()) {
    setText(text);
}

// Only stores the text, which showEvent applies; a label already on screen changes at its next
// show. Tokens are not resolved here, so the caller passes finished text.
void COpacityLabel::SetDeferredStyleSheet(const QString& styleSheet) { m_sDeferredStyleSheet = styleSheet; }

// Replaces QLabel's painting altogether: the label's pixmap and its own alignment have no effect.
// The default QTextOption starts at the top left and wraps at word boundaries.
void COpacityLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    const QRect r = contentsRect();
    painter.drawText(QRectF(r.left(), r.top(), r.width(), r.height()), text(), QTextOption());
}

void COpacityLabel::showEvent(QShowEvent* event) {
    // An empty deferred text leaves the current style sheet in place, and an equal one is not set
    // again.
    if (!m_sDeferredStyleSheet.isEmpty() && m_sDeferredStyleSheet != styleSheet()) setStyleSheet(m_sDeferredStyleSheet);
    QLabel::showEvent(event);
}

// ---- COpacityGroupBox ---------------------------------------------------------------------

COpacityGroupBox::COpacityGroupBox(QWidget* parent) : COpacityBase<QGroupBox>(parent) {}

// Draws the box through the style as usual, but with a painter set to the opacity. Child widgets
// paint themselves and are not faded by it.
void COpacityGroupBox::paintEvent(QPaintEvent*) {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
}

// ---- CBaseLabel ---------------------------------------------------------------------------

CBaseLabel::CBaseLabel(QWidget* parent) : QLabel(parent, Qt::WindowFlags()), m_fBorderWidth(0.0f) {}

// Negative widths become 0. The width only insets GetInnerRectF; the outline of DrawBorder stays
// one pixel wide.
void CBaseLabel::SetBorderWidth(float width) { m_fBorderWidth = width > 0.0f ? width : 0.0f; }

QPointF CBaseLabel::MapToRelative(const QPointF& p) const {
    QPointF result(0.0, 0.0);
    const QRectF contents = GetContentsRectF();
    const qreal w = contents.width(), h = contents.height();
    // The size check avoids a division by zero. With contents of 200 x 100, the point (50, 150)
    // gives (0.25, 1.0), the second value clamped from 1.5.
    if (w > 0.0 && h > 0.0) result = QPointF(std::clamp(p.x() / w, 0.0, 1.0), std::clamp(p.y() / h, 0.0, 1.0));
    return result;
}

QPointF CBaseLabel::MapPointToRelative(const QPoint& p) const { return MapToRelative(QPointF(p)); }

// The rectangle starts at (0, 0) and has the pixmap's own size; it does not tell where the label
// shows the picture.
QRectF CBaseLabel::GetPixmapRectF() const {
    const QPixmap pm = pixmap();
    if (!IsPixmapValid(&pm)) return QRectF(0.0, 0.0, 0.0, 0.0);
    return QRectF(pm.rect());
}

QRectF CBaseLabel::GetContentsRectF() const { return QRectF(contentsRect()); }

QRectF CBaseLabel::GetInnerRectF() const {
    const QRectF c = GetContentsRectF();
    const qreal b = m_fBorderWidth;
    // Both sides must exceed twice the border, so the result has a positive size or is the zero
    // rectangle. For 100 x 50 contents a border of 10 leaves 80 x 30, while 25 leaves nothing,
    // since 50 is not greater than 50.
    if (!(c.width() > 2.0 * b && c.height() > 2.0 * b)) return QRectF(0.0, 0.0, 0.0, 0.0);
    return QRectF(c.x() + b, c.y() + b, c.width() - 2.0 * b, c.height() - 2.0 * b);
}

// Saves and restores the painter, so the caller's pen survives. If the border token does not
// resolve to a colour, nothing is drawn.
void CBaseLabel::DrawBorder(QPainter& painter) const {
    painter.save();
    const QRect r = contentsRect();
    // The right and bottom of a QRect are the last pixels inside it, so an empty rectangle has
    // right below left. For the same reason the four lines run inside the contents area.
    if (r.left() <= r.right() && r.top() <= r.bottom()) {
        QColor color;
        if (ResolveStyleColor(QStringLiteral("STYLE_BORDERCOLOR"), color)) {
            QPen pen(Qt::SolidLine);
            pen.setWidth(1);
            pen.setColor(color);
            painter.setPen(pen);
            painter.drawLine(r.bottomRight(), r.bottomLeft());
            painter.drawLine(r.bottomRight(), r.topRight());
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
        }
    }
    painter.restore();
}

// Looked up anew on each call, so the colour follows a newly installed style.
QColor CBaseLabel::GetBackgroundColor() const { return StyleColorOrBlack("STYLE_BACKGROUND"); }
QColor CBaseLabel::GetBackgroundColorPlus2() const { return StyleColorOrBlack("STYLE_BACKGROUND+2"); }

// ---- iCBaseLabel --------------------------------------------------------------------------

iCBaseLabel::iCBaseLabel(QWidget* parent) : QLabel(parent, Qt::WindowFlags()), m_iBorderWidth(0) {}

void iCBaseLabel::SetBorderWidth(int width) { m_iBorderWidth = width < 0 ? 0 : width; }

QPointF iCBaseLabel::MapToRelative(const QPoint& p) const {
    QPointF result(0.0, 0.0);
    const QRect contents = GetContentsRect();
    if (RectExceedsSize(contents, QSize(0, 0))) {
        // The + 1 is needed because right() and bottom() are inclusive: pixels 0 to 199 make a
        // width of 200.
        const float w = static_cast<float>(contents.right() - contents.left() + 1);
        const float h = static_cast<float>(contents.bottom() - contents.top() + 1);
        result = QPointF(std::clamp(static_cast<float>(p.x()) / w, 0.0f, 1.0f),
                         std::clamp(static_cast<float>(p.y()) / h, 0.0f, 1.0f));
    }
    return result;
}

QRect iCBaseLabel::GetPixmapRect() const {
    const QPixmap pm = pixmap();
    if (!IsPixmapValid(&pm)) return QRect();
    return pm.rect();
}

QRect iCBaseLabel::GetContentsRect() const { return contentsRect(); }

QRect iCBaseLabel::GetInnerRect() const {
    const QRect c = GetContentsRect();
    const int b = m_iBorderWidth;
    if (!RectExceedsSize(c, QSize(2 * b, 2 * b))) return QRect();
    // Built from two inclusive corners, so the border comes off each side directly: columns 0 to
    // 99 with a border of 10 leave 10 to 89, which is 80 pixels.
    return QRect(QPoint(c.left() + b, c.top() + b), QPoint(c.right() - b, c.bottom() - b));
}

QColor iCBaseLabel::GetBackgroundColor() const { return StyleColorOrBlack("STYLE_BACKGROUND"); }

// ---- Lines, frames and scroll areas -------------------------------------------------------

CLine::CLine(QWidget* parent) : QFrame(parent, Qt::WindowFlags()) {
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Plain);
    setObjectName("CLine");
}

void CLine::showEvent(QShowEvent* event) {
    SetStyleSheetIfChanged(this, ResolveStyleTokens(QLatin1String(kLineStyle)));
    QFrame::showEvent(event);
}

CGlobalSectionFrame::CGlobalSectionFrame(QWidget* parent) : QFrame(parent, Qt::WindowFlags()) {
    setObjectName("GlobalFrame");
}

CLocalSectionFrame::CLocalSectionFrame(QWidget* parent) : QFrame(parent, Qt::WindowFlags()) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    QStyleOption option;
    option.initFrom(this);
    // visualRect mirrors the rectangle for right-to-left layouts. Here it is mirrored within
    // itself, so the frame gets the widget's whole rectangle as it is at construction.
    setFrameRect(QStyle::visualRect(option.direction, option.rect, rect()));
    setObjectName("LocalFrame");
}

void CLocalSectionFrame::showEvent(QShowEvent* event) {
    SetStyleSheetIfChanged(this, ResolveStyleTokens(QLatin1String(kLocalFrameStyle)));
    QFrame::showEvent(event);
}

CScrollArea::CScrollArea(QWidget* parent, bool styled) : QScrollArea(parent), m_bStyled(styled) {}

void CScrollArea::showEvent(QShowEvent* event) {
    // An unstyled area keeps whatever style sheet it has been given.
    if (m_bStyled) setStyleSheet(ResolveStyleTokens(QLatin1String(kScrollAreaStyle)));
    QScrollArea::showEvent(event);
}

// ---- Cursors ------------------------------------------------------------------------------

QCursor g_CursorArrow;
QCursor g_CursorPipette;
QCursor g_CursorClosedHand;
QCursor g_CursorOpenHand;
QCursor g_CursorCross;
QCursor g_CursorPaint;
QCursor g_CursorPaintStamp;
QCursor g_CursorSmooth;
QCursor g_CursorSmoothStamp;
QCursor g_CursorDeGhost;
QCursor g_CursorClear;
QCursor g_CursorClearStamp;
QCursor g_CursorDragDirection;
QCursor g_CursorFill;

void InitWidgetResources() {
    // Makes repeated calls harmless, since InitCursors and the program may both call this.
    static bool s_bDone = false;
    if (s_bDone) return;
    s_bDone = true;
    InitGuiWidgetsResource();
}

// Needs a running GUI application, because it creates pixmaps. The images must be registered
// before the loop, or the resource paths would find nothing. A widget given one of these cursors
// earlier keeps its copy of the default.
void InitCursors() {
    InitWidgetResources();
    // The hot spot is the pixel of the picture that marks the pointer position, counted from the
    // top left.
    struct SCursorEntry {
        QCursor* cursor;
        const char* name;
        int hotX, hotY;
    };
    const SCursorEntry entries[] = {
        {&g_CursorArrow, "Arrow", 1, 0},           {&g_CursorPipette, "Pipette", 0, 29},
        {&g_CursorClosedHand, "ClosedHand", 9, 9}, {&g_CursorOpenHand, "OpenHand", 9, 9},
        {&g_CursorCross, "Cross", 16, 15},         {&g_CursorPaint, "Paint", 2, 2},
        {&g_CursorPaintStamp, "PaintStamp", 2, 2}, {&g_CursorSmooth, "Smooth", 6, 3},
        {&g_CursorSmoothStamp, "SmoothStamp", 6, 3}, {&g_CursorDeGhost, "DeGhost", 3, 3},
        {&g_CursorClear, "Clear", 6, 5},           {&g_CursorClearStamp, "ClearStamp", 6, 5},
        {&g_CursorDragDirection, "DragDirection", 12, 12}, {&g_CursorFill, "Fill", 10, 21},
    };
    for (const SCursorEntry& e : entries) {
        // The name completes the resource path, as in ":/cursor/Cursor_Arrow.png", so a name in
        // the table must match its image file.
        const QPixmap pixmap(QStringLiteral(":/cursor/Cursor_%1.png").arg(QLatin1String(e.name)));
        *e.cursor = QCursor(pixmap, e.hotX, e.hotY);
    }
}

}  // namespace GUI
