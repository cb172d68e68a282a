// Draws the main window's images: the "silk" theme icons (16 and 48 pixels), the check-box and
// combo-box arrows of the main style sheet, the start-page picture, the splash picture and the
// preview's film strip, and the pictures of the preset pickers' buttons.
// Not part of the build; run it once after changing a drawing:
//   g++ -std=c++20 -fPIC make_images.cpp $(pkg-config --cflags --libs Qt6Gui) -o make_images
//   QT_QPA_PLATFORM=offscreen ./make_images <resources folder>
#include "../../docks/gradient_presets.h"  // the dock's gradient presets, drawn for the picker
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// Colours of the icon set: light strokes on the dark interface, a few accents.
const QColor kInk(0xe2, 0xdc, 0xd2);
// The switched-off drawings take this tone where the active ones have an accent, for example the
// bolt of RealtimeMode_off or the unlit bars of the GrainQuality icons. The start picture, the
// splash picture and SmoothButton repeat the value as a literal, so a change here does not reach
// them.
const QColor kInkDim(0xa8, 0xa0, 0x96);
const QColor kPaper(0xf4, 0xf0, 0xea);
const QColor kBlue(0x5f, 0xa8, 0xe8);
const QColor kGreen(0x7c, 0xc4, 0x6a);
// Default colour of Folder and the dot colour of GradientPicture. The accent of the word mark and
// of the logo is the same value written out as a literal, so those places have to be edited
// separately if the orange changes.
const QColor kOrange(0xe8, 0xa0, 0x4a);
const QColor kRed(0xe0, 0x60, 0x5c);
const QColor kYellow(0xf0, 0xd0, 0x58);
const QColor kPurple(0xb0, 0x88, 0xe0);
// The usual outline colour, mostly through Pen(kDark, 2), which keeps the light shapes readable on
// a light ground too. The translucent veils in the LUTSize and CompareWindow drawings spell out
// the same three values because they add an alpha, so they do not follow a change made here.
const QColor kDark(0x30, 0x2c, 0x28);

using Draw = std::function<void(QPainter&)>;

// Builds the solid pen with round caps and joins that nearly all the drawings use; dashed lines
// construct a QPen directly because the style is fixed here. The width is in units of the 48 x 48
// drawing grid and scales with the painter: 3.0 gives 3 pixels in the large icon and 1 pixel in
// the small one. Round caps reach half a width beyond the end points of a line.
QPen Pen(const QColor& c, qreal w = 3.0) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Draws a sheet whose top right corner is cut off and folded over. The fold takes 30% of the width
// in both directions, so it stays a 45 degree cut whatever the height: a rectangle 28 wide gets a
// fold of 8.4. The caller's rectangle is the outer edge of the paper, with the outline reaching 1
// unit beyond it.
void Page(QPainter& p, QRectF r, const QColor& fill = kPaper) {
    const qreal fold = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(Pen(kDark, 2));
    p.setBrush(fill);
    p.drawPath(path);
    // The folded flap is left as an open path. Filling closes it by itself, while the stroke draws
    // just the two inner sides, since the diagonal already belongs to the outline of the sheet
    // above.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(fill.darker(125));
    p.drawPath(corner);
}

// Paints the back with its tab first and the front panel over it, which is what gives the folder
// its depth. Only the tab's position follows the width; the other offsets are fixed grid units, so
// the rectangle has to be clearly higher than the 12 units by which the front panel starts lower.
// The panel also reaches 2 units past the right edge: for a rectangle from 4 to 44 it ends at 46,
// or 47 with its outline.
void Folder(QPainter& p, QRectF r, const QColor& c = kOrange) {
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top() + 4);
    back.quadTo(r.left(), r.top(), r.left() + 4, r.top());
    back.lineTo(r.left() + r.width() * 0.35, r.top());
    back.lineTo(r.left() + r.width() * 0.45, r.top() + 5);
    back.lineTo(r.right() - 2, r.top() + 5);
    back.lineTo(r.right() - 2, r.bottom());
    back.closeSubpath();
    p.setPen(Pen(kDark, 2));
    p.setBrush(c.darker(130));
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(r.left(), r.bottom());
    front.lineTo(r.left() + 5, r.top() + 12);
    front.lineTo(r.right() + 2, r.top() + 12);
    front.lineTo(r.right() - 3, r.bottom());
    front.closeSubpath();
    p.setBrush(c);
    p.drawPath(front);
}

// A small landscape picture: sky, sun and mountains.
void Photo(QPainter& p, QRectF r) {
    // Every measure inside the picture is a fraction of `r`, so the same scene serves as a whole
    // icon and as a thumbnail 13 units wide. The outline width and the corner radius stay fixed.
    // On return the painter holds the dark 2-unit pen and no brush, so a caller that fills
    // something next has to set its brush.
    p.setPen(Pen(kDark, 2));
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(0x7d, 0xbb, 0xf0));
    sky.setColorAt(1, QColor(0xc8, 0xe4, 0xf8));
    p.setBrush(sky);
    p.drawRoundedRect(r, 3, 3);
    // The sun and the hills must not run over the frame, so they are clipped to a rectangle 1 unit
    // inside `r`, which is where the inner half of the 2-unit outline ends. The save and restore
    // pair takes the clip off again; without it, whatever the icon draws after the photo would be
    // cut to the photo's area.
    p.save();
    p.setClipRect(r.adjusted(1, 1, -1, -1));
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    // Both radii come from the width, which keeps the sun round in narrow and in wide pictures. In
    // a 30 x 22 photo its centre is 21.6 to the right and 6.6 down, with a radius of 3.3.
    p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.3), r.width() * 0.11,
                  r.width() * 0.11);
    QPainterPath hills;
    hills.moveTo(r.left(), r.bottom());
    hills.lineTo(r.left(), r.top() + r.height() * 0.75);
    hills.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.4);
    hills.lineTo(r.left() + r.width() * 0.6, r.top() + r.height() * 0.7);
    hills.lineTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.55);
    hills.lineTo(r.right(), r.top() + r.height() * 0.8);
    hills.lineTo(r.right(), r.bottom());
    hills.closeSubpath();
    p.setBrush(QColor(0x4f, 0x9a, 0x48));
    p.drawPath(hills);
    p.restore();
    // The frame is drawn a second time, without a fill, because the clip was a plain rectangle: in
    // the rounded corners the hills touch the first outline, and this stroke covers them.
    p.setPen(Pen(kDark, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 3, 3);
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, qreal w = 4.5) {
    p.setPen(Pen(c, w));
    p.drawLine(from, to);
    const qreal a = std::atan2(to.y() - from.y(), to.x() - from.x());
    const qreal h = w * 2.2;
    // The rear corners are turned 2.3 radians, about 132 degrees, to either side of the direction,
    // which puts them behind `to` and to the left and right of the shaft. Since the angle was
    // taken from the same downward-growing y axis, the sines need no change of sign here.
    QPolygonF head;
    head << to + QPointF(std::cos(a) * h * 0.6, std::sin(a) * h * 0.6)
         << to + QPointF(std::cos(a + 2.3) * h, std::sin(a + 2.3) * h)
         << to + QPointF(std::cos(a - 2.3) * h, std::sin(a - 2.3) * h);
    // The thin round-joined pen in the fill colour softens the corners of the head; with the wide
    // shaft pen still set, the triangle would swell by half that width on every side.
    p.setPen(Pen(c, 1.5));
    p.setBrush(c);
    p.drawPolygon(head);
}

// Draws a disc of fixed size with a sign in it, usually as the last step of an icon because it has
// to lie on top. The radius is 10 and the outline adds 1, so a centre at (36, 36) reaches 47. A
// sign that is not known here, the empty one included, leaves the bare disc; the Example icons use
// that and write a number over it. For another size the painter is scaled, as About does.
void Badge(QPainter& p, QPointF centre, const QColor& c, const QString& sign) {
    p.setPen(Pen(kDark, 2));
    p.setBrush(c);
    p.drawEllipse(centre, 10, 10);
    p.setPen(Pen(Qt::white, 3.5));
    if (sign == "+") {
        p.drawLine(centre + QPointF(-5, 0), centre + QPointF(5, 0));
        p.drawLine(centre + QPointF(0, -5), centre + QPointF(0, 5));
    } else if (sign == "-") {
        p.drawLine(centre + QPointF(-5, 0), centre + QPointF(5, 0));
    } else if (sign == "x") {
        p.drawLine(centre + QPointF(-4, -4), centre + QPointF(4, 4));
        p.drawLine(centre + QPointF(-4, 4), centre + QPointF(4, -4));
    } else if (sign == "i") {
        // The stem runs from 1 above the centre to 5 below it and the dot sits 5.5 above, so the
        // letter as a whole stays centred on the disc. The dot is a fill, which is why the pen is
        // taken away and the brush replaced.
        p.drawLine(centre + QPointF(0, -1), centre + QPointF(0, 5));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(centre + QPointF(0, -5.5), 2.2, 2.2);
    } else if (sign == "ok") {
        QPolygonF tick;
        tick << centre + QPointF(-5, 0) << centre + QPointF(-1.5, 4) << centre + QPointF(5, -4);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(tick);
    }
}

// Writes one centred label. The size is cut to whole font pixels and then scaled by the painter
// with the rest of the drawing, so size 24 appears 8 pixels high in the 16-pixel icon. The font is
// asked for by name: on a machine without it Qt picks a substitute, and the generated pictures
// will look different.
void Text(QPainter& p, QRectF r, const QString& text, qreal size, const QColor& c, bool bold = true) {
    QFont font("DejaVu Sans");
    font.setPixelSize(int(size));
    font.setBold(bold);
    p.setFont(font);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

// Builds the rim from 16 sections of 22.5 degrees, alternately at the full radius (a tooth) and at
// 78% of it (a gap). Each section adds its start and end point, so the step from one radius to the
// next becomes the straight flank of a tooth. With r = 18 the gaps lie at 14.04 and the hole has a
// radius of 5.94.
void Gear(QPainter& p, QPointF c, qreal r, const QColor& colour) {
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
        const qreal rr = (i % 2 == 0) ? r : r * 0.78;
        const QPointF p0 = c + QPointF(std::cos(a0) * rr, std::sin(a0) * rr);
        const QPointF p1 = c + QPointF(std::cos(a1) * rr, std::sin(a1) * rr);
        if (i == 0) gear.moveTo(p0);
        else gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    // The hub is a second closed shape in the same path. Under the odd-even rule a point inside
    // both shapes counts as outside, so the hole is left transparent and shows whatever the icon
    // drew underneath, rather than being painted in some background colour.
    gear.addEllipse(c, r * 0.33, r * 0.33);
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(Pen(kDark, 2));
    p.setBrush(colour);
    p.drawPath(gear);
}

// Draws three quarters of a circle with an arrow head at one end. `clockwise` mirrors the whole
// figure left to right: the head sits at the upper right for clockwise and at the upper left for
// anticlockwise. The head has a fixed size of 7 units and does not follow `r`, so it looks heavier
// on the small circles that overlay other icons.
void CircularArrow(QPainter& p, QPointF c, qreal r, const QColor& colour, bool clockwise = true) {
    p.setPen(Pen(colour, 4.5));
    p.setBrush(Qt::NoBrush);
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // starts at the arrow head, at 60 degrees, and sweeps 270 degrees away from it to 330; the
    // mirrored one runs from 120 back to -150. The remaining quarter is the gap in front of the
    // head.
    p.drawArc(box, clockwise ? 60 * 16 : 120 * 16, clockwise ? 270 * 16 : -270 * 16);
    const qreal a = (clockwise ? 60.0 : 120.0) * M_PI / 180.0;
    // Arc angles are measured with y pointing up, painter coordinates with y pointing down, hence
    // the minus sign before the sine. For a centre of (24, 25), r = 14 and the anticlockwise form
    // the tip comes out at about (17, 12.9).
    const QPointF tip = c + QPointF(std::cos(a) * r, -std::sin(a) * r);
    QPolygonF head;
    const qreal s = 7;
    if (clockwise) head << tip + QPointF(-s, -s * 0.3) << tip + QPointF(s * 0.7, -s * 0.9) << tip + QPointF(s * 0.5, s);
    else head << tip + QPointF(s, -s * 0.3) << tip + QPointF(-s * 0.7, -s * 0.9) << tip + QPointF(-s * 0.5, s);
    p.setPen(Pen(colour, 1.5));
    p.setBrush(colour);
    p.drawPolygon(head);
}

// Counts down so that the rearmost photo is painted first: it stands at (14, 6), the next at (9,
// 12), and the front one at (4, 18) overlaps both.
void Stack(QPainter& p) {
    for (int i = 2; i >= 0; --i) Photo(p, QRectF(4 + i * 5, 18 - i * 6, 30, 22));
}

// A dark rounded panel that serves as the ground for window shapes, arrows or text. It fills its
// whole rectangle, so it has to be drawn before the content that goes on it.
void Monitor(QPainter& p, QRectF r) {
    p.setPen(Pen(kDark, 2));
    p.setBrush(QColor(0x50, 0x4a, 0x44));
    p.drawRoundedRect(r, 3, 3);
}

// Fills a fixed square of the 48 grid with a vertical gradient and lays a glossy bar over its top.
// The gradient's end points, 6 and 42, are the square's own edges and have to move with it.
// QColor::lighter lowers the saturation once the brightness is at its limit, so a light colour
// such as (191, 191, 191) starts out as pure white at the top.
void Swatch(QPainter& p, const QColor& c) {
    p.setPen(Pen(kDark, 2));
    QLinearGradient g(0, 6, 0, 42);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(6, 6, 36, 36), 7, 7);
    p.setBrush(c.lighter(220));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(12, 12, 24, 8), 3, 3);
}

// ---- The finishing panels' icon buttons ---------------------------------------------------------

// Back to the default: an anticlockwise arrow around a dot of the panel's accent.
void ResetArrow(QPainter& p, const QColor& accent) {
    // The reset buttons differ just in the accent, so the tables of several panels share this
    // drawing. The arrow leaves its own colour in the brush, which makes the setBrush below
    // necessary. The stroke's inner edge lies at 11.75 from the centre and the dot ends at 7, so a
    // clear ring stays between them.
    CircularArrow(p, QPointF(24, 25), 14, kInk, false);
    p.setPen(Pen(kDark, 2));
    p.setBrush(accent);
    p.drawEllipse(QPointF(24, 25), 6, 6);
}

// A strip of film with its sprocket holes.
void FilmStrip(QPainter& p, QRectF r) {
    p.setPen(Pen(kDark, 2));
    p.setBrush(QColor(0x3a, 0x34, 0x2e));
    p.drawRoundedRect(r, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    // Sets a hole every 7 units along both edges while at least 3 units of room are left. From 6
    // to 42 the holes start at 9, 16, 23, 30 and 37, the last one ending at 40.5. The frame below
    // is inset by 8 at the top and bottom to clear the holes, so the strip has to be higher than
    // 16.
    for (qreal x = r.left() + 3; x + 3 < r.right(); x += 7) {
        p.drawRect(QRectF(x, r.top() + 2, 3.5, 3.5));
        p.drawRect(QRectF(x, r.bottom() - 5.5, 3.5, 3.5));
    }
    QLinearGradient frame(r.topLeft(), r.bottomRight());
    frame.setColorAt(0, QColor(0xe8, 0xb0, 0x60));
    frame.setColorAt(1, QColor(0x90, 0x50, 0x30));
    p.setBrush(frame);
    p.drawRect(QRectF(r.left() + 4, r.top() + 8, r.width() - 8, r.height() - 16));
}

// Grain: dots of a few sizes scattered by a fixed rule.
void GrainDots(QPainter& p, QRectF r, const QColor& c, int kind) {
    // The positions come from multiples of fixed steps wrapped into the rectangle, not from a
    // random source, so a new run draws the same dots. For a width of 32, dot 0 lies 3 units from
    // the left, and dot 5 at 39.55 wraps to 7.55. The wrap applies to the centres; with sizes of
    // 1.6, 2.5 and 3.4 a dot near the border reaches beyond `r`.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int i = 0; i < 26; ++i) {
        const qreal x = r.left() + std::fmod(i * 7.31 + 3.0, r.width());
        const qreal y = r.top() + std::fmod(i * 11.17 + 5.0, r.height());
        const qreal s = 1.6 + (i % 3) * 0.9;
        // The kinds match the GrainForm icons, which pass 0 to 5: round by default, then squares,
        // wide and tall ellipses, pairs of dots and triangles. The same positions are used for all
        // of them, so the buttons differ in the shape of the grain alone.
        switch (kind) {
            case 1: p.drawRect(QRectF(x - s, y - s, 2 * s, 2 * s)); break;
            case 2: p.drawEllipse(QPointF(x, y), s * 1.8, s * 0.7); break;
            case 3: p.drawEllipse(QPointF(x, y), s * 0.7, s * 1.8); break;
            case 4:
                p.drawEllipse(QPointF(x, y), s, s);
                p.drawEllipse(QPointF(x + s * 1.4, y + s * 0.6), s * 0.8, s * 0.8);
                break;
            case 5: {
                QPolygonF t;
                t << QPointF(x, y - s * 1.4) << QPointF(x + s * 1.3, y + s) << QPointF(x - s * 1.3, y + s);
                p.drawPolygon(t);
                break;
            }
            default: p.drawEllipse(QPointF(x, y), s, s); break;
        }
    }
}

// A list of rows; `ticked` says which rows carry a tick, `dim` which are dimmed.
void ListRows(QPainter& p, const bool ticked[4], const bool dim[4]) {
    // Rows lie 10 units apart from y = 7, so the last box ends at 45. A ticked row is shown by a
    // green box and a dimmed one by a darker line; the two flags are independent. The array
    // parameters are plain pointers, so callers have to hand over four values for each.
    for (int i = 0; i < 4; ++i) {
        const qreal y = 7 + i * 10;
        p.setPen(Pen(kDark, 1.5));
        p.setBrush(ticked[i] ? kGreen : QColor(0x60, 0x5a, 0x54));
        p.drawRoundedRect(QRectF(4, y, 8, 8), 2, 2);
        p.setPen(Pen(dim[i] ? kInkDim.darker(140) : kInk, 3));
        p.drawLine(QPointF(17, y + 4), QPointF(44, y + 4));
    }
}

// Walks ten corners in steps of 36 degrees, alternating between the full radius and 45% of it.
// Starting at minus a quarter turn puts the first point straight up, because y grows downwards.
// With r = 10 the inner corners lie 4.5 from the centre.
void Star(QPainter& p, QPointF c, qreal r, const QColor& colour) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
        star << c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
    }
    p.setPen(Pen(kDark, 1.5));
    p.setBrush(colour);
    p.drawPolygon(star);
}

// A grey mask with a white shape, as the masks of the selective painter look.
void MaskCard(QPainter& p, QRectF r) {
    p.setPen(Pen(kDark, 2));
    p.setBrush(QColor(0x24, 0x22, 0x20));
    p.drawRoundedRect(r, 3, 3);
    // The glow fades to full transparency at 40% of the width, while the ellipse's height follows
    // the rectangle's height. In a square card both ends coincide; in the 26 x 22 card of
    // SP_Transfer_Mask the ellipse stops at 8.8 vertically with the gradient still on its way to
    // 10.4, so the white ends in a faint edge there.
    QRadialGradient g(r.center(), r.width() * 0.4);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(r.center(), r.width() * 0.4, r.height() * 0.4);
}

// `w` is half the width of the eye: the corners lie at c.x - w and c.x + w. The lids are quadratic
// curves whose control points sit 0.9 w above and below, and such a curve reaches half of that, so
// the opening is 0.45 w to each side. With w = 19 this gives 8.55 for the lids, 7.22 for the iris
// and 2.85 for the pupil.
void Eye(QPainter& p, QPointF c, qreal w, const QColor& iris) {
    QPainterPath lid;
    lid.moveTo(c.x() - w, c.y());
    lid.quadTo(c.x(), c.y() - w * 0.9, c.x() + w, c.y());
    lid.quadTo(c.x(), c.y() + w * 0.9, c.x() - w, c.y());
    p.setPen(Pen(kDark, 2));
    p.setBrush(kPaper);
    p.drawPath(lid);
    p.setBrush(iris);
    p.drawEllipse(c, w * 0.38, w * 0.38);
    p.setBrush(kDark);
    p.drawEllipse(c, w * 0.15, w * 0.15);
}

// The stick is the same line stroked twice, 7 units dark and then 4 units light, which leaves a
// border of 1.5 on both sides. The large star comes afterwards because it has to cover the end of
// the stick.
void Wand(QPainter& p) {
    p.setPen(Pen(kDark, 7));
    p.drawLine(QPointF(8, 42), QPointF(30, 20));
    p.setPen(Pen(kInk, 4));
    p.drawLine(QPointF(8, 42), QPointF(30, 20));
    Star(p, QPointF(34, 15), 10, kYellow);
    Star(p, QPointF(14, 12), 5, kBlue.lighter(130));
}

// A focus target whose edges are outlined in the peaking colour.
void PeakingTarget(QPainter& p) {
    Photo(p, QRectF(5, 9, 38, 30));
    p.setPen(Pen(kRed, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(18, 25), QPointF(24, 19));
    p.drawLine(QPointF(24, 19), QPointF(31, 27));
    p.setPen(Pen(kInk, 2));
    // Draws a corner bracket at each of the four points. Comparing with the centre, 24, decides
    // the direction of the two strokes so that they point inwards: for (39, 13) they run 5 to the
    // left and 5 down. zoomFit uses the same scheme.
    for (const QPointF& c : {QPointF(9, 13), QPointF(39, 13), QPointF(9, 35), QPointF(39, 35)}) {
        const qreal sx = c.x() < 24 ? 1 : -1, sy = c.y() < 24 ? 1 : -1;
        p.drawLine(c, c + QPointF(5 * sx, 0));
        p.drawLine(c, c + QPointF(0, 5 * sy));
    }
}

// A small colour-lookup cube: a 3 x 3 grid of cells running from dark to light colours.
void LutGrid(QPainter& p, QRectF r) {
    // Each cell is filled 1 unit short on the right and at the bottom, which leaves thin gaps as
    // grid lines without drawing any. The hue moves by 110 degrees a column and 40 a row, the
    // brightness by 60 a row: the last cell has (220 + 80) % 360 = 300 and 230. The frame comes
    // last to cover the outer edges of the cells.
    const qreal cw = r.width() / 3, ch = r.height() / 3;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            QColor c;
            c.setHsv((x * 110 + y * 40) % 360, 150, 110 + 60 * y);
            p.fillRect(QRectF(r.x() + x * cw, r.y() + y * ch, cw - 1, ch - 1), c);
        }
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// Faces of buttons that once showed only a tooltip: the position picker's pipette and marker, the
// compare dock's buffer flip and luminance toggle, confirm/default/delete buttons, the progress
// window's states, the grain quality steps and the module panels' open buttons.
void AddButtonFaceIcons(std::map<QString, Draw>& icons) {
    // The keys in this map are more than labels: main() uses them as the names of the PNG files.
    // Renaming one here renames the icon file, so whatever loads it by name has to change with it.
    icons["Pipette"] = [](QPainter& p) {
        p.setPen(Pen(kInk, 5));
        p.drawLine(QPointF(12, 36), QPointF(30, 18));
        p.setPen(Pen(kDark, 2));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(28, 6, 14, 14), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(9, 40), 4, 4);
    };
    icons["PositionPicker"] = [](QPainter& p) {
        p.setPen(Pen(kInk, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(24, 24), 12, 12);
        p.drawLine(QPointF(24, 4), QPointF(24, 16));
        p.drawLine(QPointF(24, 32), QPointF(24, 44));
        p.drawLine(QPointF(4, 24), QPointF(16, 24));
        p.drawLine(QPointF(32, 24), QPointF(44, 24));
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawEllipse(QPointF(24, 24), 4, 4);
    };
    icons["CompareBufferFlip"] = [](QPainter& p) {
        Photo(p, QRectF(4, 10, 18, 28));
        Photo(p, QRectF(26, 10, 18, 28));
        // The two green arrows run in opposite directions above and below the photos and so stand
        // for the exchange. They use a stroke of 3, since the head of a wider one would need more
        // room than the strip of 10 units above the pictures gives.
        Arrow(p, QPointF(14, 6), QPointF(34, 6), kGreen, 3);
        Arrow(p, QPointF(34, 43), QPointF(14, 43), kGreen, 3);
    };
    icons["CompareLuminanceSelectOnOff"] = [](QPainter& p) {
        QLinearGradient ramp(QPointF(6, 0), QPointF(42, 0));
        ramp.setColorAt(0, QColor(0x10, 0x10, 0x10));
        ramp.setColorAt(1, QColor(0xf8, 0xf8, 0xf8));
        p.setPen(Pen(kDark, 2));
        p.setBrush(ramp);
        p.drawRoundedRect(QRectF(6, 14, 36, 20), 4, 4);
        p.setPen(Pen(kYellow, 3));
        p.drawLine(QPointF(28, 8), QPointF(28, 40));
    };
    icons["Continue"] = [](QPainter& p) { Arrow(p, QPointF(8, 24), QPointF(38, 24), kGreen, 7); };
    icons["ProgressContinue"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kGreen);
        QPolygonF play;
        play << QPointF(14, 8) << QPointF(40, 24) << QPointF(14, 40);
        p.drawPolygon(play);
    };
    icons["ProgressStop"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kRed);
        p.drawRoundedRect(QRectF(10, 10, 28, 28), 3, 3);
    };
    icons["ProgressWait"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kOrange);
        p.drawRoundedRect(QRectF(11, 9, 10, 30), 2, 2);
        p.drawRoundedRect(QRectF(27, 9, 10, 30), 2, 2);
    };
    icons["SetDefault"] = [](QPainter& p) { ResetArrow(p, kBlue); };
    icons["ExposureDelete"] = [](QPainter& p) {
        Photo(p, QRectF(4, 6, 30, 24));
        Badge(p, QPointF(34, 34), kRed, "x");
    };
    for (int q = 1; q <= 3; ++q)
        icons[QString::asprintf("GrainQuality%d", q)] = [q](QPainter& p) {
            // Three steps of rising height that stand on the same line: the tops are at 30, 20 and
            // 10 and the heights 12, 22 and 32, so each ends at 42. The first q are green, the
            // rest dim. `q` is captured by value because the drawing runs long after the loop is
            // over.
            for (int i = 0; i < 3; ++i) {
                p.setPen(Pen(kDark, 1.5));
                p.setBrush(i < q ? kGreen : kInkDim);
                p.drawRoundedRect(QRectF(6 + i * 13, 30 - i * 10, 10, 12 + i * 10), 2, 2);
            }
        };
    icons["CM_open"] = [](QPainter& p) {
        Swatch(p, QColor(0xd0, 0x70, 0x40));
        Arrow(p, QPointF(20, 28), QPointF(40, 8), kInk, 3.5);
    };
    icons["SP_open"] = [](QPainter& p) {
        MaskCard(p, QRectF(4, 8, 32, 32));
        Arrow(p, QPointF(20, 28), QPointF(40, 8), kInk, 3.5);
    };
    // The compare dock's split lines (and their flipped halves) and luminance selection modes.
    const auto split = [](QPainter& p, const QPolygonF& half, bool flipped) {
        // Paints the whole square in one colour and the second half over it in the other, then the
        // dividing line on top of the seam. The flipped form exchanges the two colours and leaves
        // the geometry alone, so the line stays where it was. The line is taken from the first two
        // points of the polygon, which fixes their place in the table below.
        p.setPen(Qt::NoPen);
        p.setBrush(flipped ? kBlue : kOrange);
        p.drawRect(QRectF(6, 6, 36, 36));
        p.setBrush(flipped ? kOrange : kBlue);
        p.drawPolygon(half);
        p.setPen(Pen(kPaper, 3));
        p.drawLine(half[0], half[1]);
    };
    // Each split: the line, then the corners of the second half.
    const std::pair<const char*, QPolygonF> splits[] = {
        {"CompareVertikal", QPolygonF({QPointF(24, 6), QPointF(24, 42), QPointF(42, 42), QPointF(42, 6)})},
        {"CompareHorizontal", QPolygonF({QPointF(6, 24), QPointF(42, 24), QPointF(42, 42), QPointF(6, 42)})},
        {"CompareDiagonal1", QPolygonF({QPointF(6, 42), QPointF(42, 6), QPointF(42, 42)})},
        {"CompareDiagonal2", QPolygonF({QPointF(6, 6), QPointF(42, 42), QPointF(6, 42)})}};
    for (const auto& [name, half] : splits) {
        // The table of splits is local and gone by the time the icon is drawn, so the lambdas need
        // a polygon of their own. The named copy also avoids capturing a structured binding.
        const QPolygonF polygon = half;
        icons[name] = [split, polygon](QPainter& p) { split(p, polygon, false); };
        icons[QString(name) + "Flipped"] = [split, polygon](QPainter& p) { split(p, polygon, true); };
    }
    for (int mode = 1; mode <= 3; ++mode)
        icons[QString::asprintf("CompareLuminanceSelect%d", mode)] = [mode](QPainter& p) {
            QLinearGradient ramp(QPointF(6, 0), QPointF(42, 0));
            ramp.setColorAt(0, QColor(0x10, 0x10, 0x10));
            ramp.setColorAt(1, QColor(0xf8, 0xf8, 0xf8));
            p.setPen(Pen(kDark, 2));
            p.setBrush(ramp);
            p.drawRoundedRect(QRectF(6, 16, 36, 16), 3, 3);
            // Mode 1 marks the shadows, 2 the highlights, 3 both.
            p.setPen(Pen(kYellow, 4));
            if (mode != 2) p.drawLine(QPointF(10, 10), QPointF(10, 38));
            if (mode != 1) p.drawLine(QPointF(38, 10), QPointF(38, 38));
        };
    // The preset tiles' and the presets dock's buttons.
    icons["PresetFavourite"] = [](QPainter& p) { Star(p, QPointF(24, 25), 18, kYellow); };
    icons["PresetFavouriteUnselected"] = [](QPainter& p) { Star(p, QPointF(24, 25), 18, kInkDim); };
    icons["PresetCopy"] = [](QPainter& p) {
        Page(p, QRectF(6, 4, 24, 30));
        Page(p, QRectF(18, 14, 24, 30));
    };
    icons["PresetToDefault"] = [](QPainter& p) { ResetArrow(p, kOrange); };
    icons["PresetSave"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(6, 6, 36, 36), 4, 4);
        p.setBrush(kPaper);
        p.drawRect(QRectF(14, 6, 20, 12));
        p.drawRect(QRectF(12, 26, 24, 16));
    };
    icons["PresetEdit"] = [](QPainter& p) {
        p.setPen(Pen(kOrange, 7));
        p.drawLine(QPointF(12, 36), QPointF(36, 12));
        p.setPen(Pen(kInk, 3));
        p.drawLine(QPointF(6, 42), QPointF(12, 36));
    };
    icons["PresetDelete"] = [](QPainter& p) {
        p.setPen(Pen(kRed, 6));
        p.drawLine(QPointF(12, 12), QPointF(36, 36));
        p.drawLine(QPointF(36, 12), QPointF(12, 36));
    };
    icons["PresetSearchTag"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kGreen);
        QPolygonF tag;
        tag << QPointF(6, 14) << QPointF(30, 14) << QPointF(42, 24) << QPointF(30, 34) << QPointF(6, 34);
        p.drawPolygon(tag);
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(30, 24), 3, 3);
    };
    icons["Gallery"] = [](QPainter& p) {
        // Lays the six photos out as three columns and two rows: i % 3 picks x out of 3, 18 and
        // 33, and i / 3 picks y out of 8 and 25.
        for (int i = 0; i < 6; ++i) Photo(p, QRectF(3 + (i % 3) * 15, 8 + (i / 3) * 17, 13, 14));
    };
    icons["PresetCombiner"] = [](QPainter& p) {
        Photo(p, QRectF(3, 6, 20, 18));
        Photo(p, QRectF(25, 6, 20, 18));
        Arrow(p, QPointF(13, 28), QPointF(22, 40), kGreen, 3);
        Arrow(p, QPointF(35, 28), QPointF(26, 40), kGreen, 3);
    };
    icons["ShopPage"] = [](QPainter& p) {
        p.setPen(Pen(kInk, 3.5));
        p.setBrush(Qt::NoBrush);
        QPolygonF cart;
        cart << QPointF(4, 10) << QPointF(12, 10) << QPointF(17, 32) << QPointF(38, 32) << QPointF(43, 16)
             << QPointF(14, 16);
        p.drawPolyline(cart);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(19, 39), 3.5, 3.5);
        p.drawEllipse(QPointF(35, 39), 3.5, 3.5);
    };
}

// Registers the icons of the lookup-table panel. Nearly all of them are put together from a
// LutGrid, which marks the subject, and an overlay that names the action, such as a badge, an
// arrow or a page. Like its sister functions it fills the map with drawings and paints nothing
// itself; Icons() calls it near its end.
void AddLutAreaIcons(std::map<QString, Draw>& icons) {
    const struct {
        const char* name;
        QColor accent;
    } resets[] = {{"LUTReset", kPurple}, {"LUTResetParameter", kBlue}, {"LUTResetBalance", kOrange},
                  {"LUTResetProtect", kGreen}};
    for (const auto& r : resets) {
        // `r` refers to an element of an array that ends with this function, while the lambda is
        // kept in the map. Copying the colour first lets the lambda hold it by value.
        const QColor accent = r.accent;
        icons[r.name] = [accent](QPainter& p) { ResetArrow(p, accent); };
    }
    icons["LUTView"] = [](QPainter& p) {
        LutGrid(p, QRectF(4, 4, 26, 26));
        Eye(p, QPointF(30, 32), 30, kBlue);
    };
    icons["LUTShowValuesOn"] = [](QPainter& p) { Eye(p, QPointF(24, 24), 40, kGreen); };
    icons["LUTShowValuesOff"] = [](QPainter& p) { Eye(p, QPointF(24, 24), 40, kInkDim); };
    icons["LUTCreateNew"] = [](QPainter& p) {
        LutGrid(p, QRectF(4, 4, 32, 32));
        Badge(p, QPointF(35, 35), kGreen, "+");
    };
    icons["LUTCreateFromImage"] = [](QPainter& p) {
        Photo(p, QRectF(2, 6, 26, 22));
        Arrow(p, QPointF(20, 30), QPointF(28, 38), kOrange, 4);
        LutGrid(p, QRectF(26, 24, 20, 20));
    };
    icons["LUTLoadFromFile"] = [](QPainter& p) {
        Page(p, QRectF(10, 4, 28, 38));
        LutGrid(p, QRectF(16, 14, 16, 16));
    };
    icons["LUTExport"] = [](QPainter& p) {
        LutGrid(p, QRectF(4, 14, 24, 24));
        Arrow(p, QPointF(24, 20), QPointF(44, 8), kGreen, 4.5);
    };
    icons["LUTPrevImage"] = [](QPainter& p) { Arrow(p, QPointF(38, 24), QPointF(8, 24), kInk, 6); };
    icons["LUTNextImage"] = [](QPainter& p) { Arrow(p, QPointF(10, 24), QPointF(40, 24), kInk, 6); };
    for (const char* size : {"17", "25", "32", "64"}) {
        const QString text = QString::fromLatin1(size);
        icons[QStringLiteral("LUTSize") + text] = [text](QPainter& p) {
            LutGrid(p, QRectF(3, 3, 42, 42));
            // The cells differ strongly in brightness, so the digits would be hard to read
            // directly on them. A nearly opaque dark bar goes between the grid and the text; it
            // lets the colours shine through a little and must come before the text.
            p.fillRect(QRectF(8, 14, 32, 20), QColor(0x30, 0x2c, 0x28, 210));
            Text(p, QRectF(3, 3, 42, 42), text, 20, kInk);
        };
    }
    // The three table types: full colour, luminance only, colour only.
    icons["LUTType1"] = [](QPainter& p) { LutGrid(p, QRectF(4, 4, 40, 40)); };
    icons["LUTType2"] = [](QPainter& p) {
        QLinearGradient g(4, 44, 44, 4);
        g.setColorAt(0, QColor(0x18, 0x18, 0x18));
        g.setColorAt(1, QColor(0xf0, 0xf0, 0xf0));
        p.fillRect(QRectF(4, 4, 40, 40), g);
        p.setPen(QPen(kInk, 2));
        p.drawRect(QRectF(4, 4, 40, 40));
    };
    icons["LUTType3"] = [](QPainter& p) {
        QLinearGradient g(4, 24, 44, 24);
        // Seven stops lead once around the colour circle: 0, 60 and so on to 300, and the last
        // one, 360 % 360, is 0 again. The ramp thus begins and ends in the same red, and the
        // modulo keeps the value in the range that QColor accepts.
        for (int i = 0; i <= 6; ++i) g.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 170, 200));
        p.fillRect(QRectF(4, 4, 40, 40), g);
        p.setPen(QPen(kInk, 2));
        p.drawRect(QRectF(4, 4, 40, 40));
    };
    icons["LUTAddToDatabase"] = [](QPainter& p) {
        Stack(p);
        Badge(p, QPointF(35, 35), kGreen, "+");
    };
    icons["LUTDelFromDatabase"] = [](QPainter& p) {
        Stack(p);
        Badge(p, QPointF(35, 35), kRed, "-");
    };
    icons["LUTChangeDatabaseFolder"] = [](QPainter& p) {
        Folder(p, QRectF(4, 10, 40, 30));
        LutGrid(p, QRectF(16, 20, 16, 16));
    };
    // The colour-tone palette buttons: saturation, brightness and contrast.
    icons["LUTcolortoneSaturation"] = [](QPainter& p) { Swatch(p, QColor(0xd0, 0x50, 0x40)); };
    icons["LUTcolortoneBrightness"] = [](QPainter& p) { Swatch(p, QColor(0xe8, 0xe0, 0xc8)); };
    icons["LUTcolortoneContrast"] = [](QPainter& p) { Swatch(p, QColor(0x40, 0x40, 0x48)); };
}

// A dashed elliptic region as the geometry painter draws it.
void Region(QPainter& p, QRectF r, const QColor& fill = QColor(0x4a, 0x90, 0xd0, 110)) {
    // The default fill is translucent, so regions that overlap stay visible through each other, as
    // in GeometryDuplicate. The pen is built directly because Pen() has no dashes; Qt measures the
    // dashes in multiples of the pen width, so their length grows with it.
    p.setBrush(fill);
    p.setPen(QPen(kInk, 2.5, Qt::DashLine));
    p.drawEllipse(r);
}

// A picture frame of the crop window's buttons (48 x 48 design grid).
void CropFrame(QPainter& p, QRectF r = QRectF(6, 9, 36, 30)) {
    // The default frame covers 6 to 42 by 9 to 39. The helper lines, the spiral and the text band
    // below are worked out from these same numbers as literals, so the frame cannot be moved or
    // resized here alone.
    p.setPen(Pen(kInkDim, 2));
    p.setBrush(QColor(0x4a, 0x6a, 0x90));
    p.drawRect(r);
}

// The crop window's buttons: ratio reset, centre crop, helper lines, centre marking, spiral
// mirrors and the subtitle's background, sizes and positions.
void AddCropIcons(std::map<QString, Draw>& icons) {
    icons["CropFormatReset"] = [](QPainter& p) {
        CropFrame(p);
        p.setPen(QPen(kInk, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(14, 15, 20, 18));
        Arrow(p, QPointF(38, 40), QPointF(26, 28), kGreen, 3.5);
    };
    icons["CropMode_Center"] = [](QPainter& p) {
        CropFrame(p);
        p.setPen(Pen(kInk, 2));
        p.drawLine(QPointF(10, 13), QPointF(20, 21));
        p.drawLine(QPointF(38, 13), QPointF(28, 21));
        p.drawLine(QPointF(10, 35), QPointF(20, 27));
        p.drawLine(QPointF(38, 35), QPointF(28, 27));
    };
    icons["CropHelplines_None"] = [](QPainter& p) { CropFrame(p); };
    const auto lines = [](QPainter& p, float t) {
        CropFrame(p);
        p.setPen(Pen(kInk, 2));
        // Draws a pair of lines in each direction, at the fraction t and at its mirror image 1 -
        // t. For a third this gives x = 18 and 30 and y = 19 and 29 in the 36 x 30 frame; for
        // 0.382 the vertical lines are at about 19.75 and 28.25.
        for (float f : {t, 1.0f - t}) {
            p.drawLine(QPointF(6 + 36 * f, 9), QPointF(6 + 36 * f, 39));
            p.drawLine(QPointF(6, 9 + 30 * f), QPointF(42, 9 + 30 * f));
        }
    };
    icons["CropHelplines_GoldenerSchnitt"] = [lines](QPainter& p) { lines(p, 0.382f); };
    icons["CropHelplines_Drittel"] = [lines](QPainter& p) { lines(p, 1.0f / 3.0f); };
    const auto spiral = [](QPainter& p, bool fx, bool fy) {
        CropFrame(p);
        // Mirrors the spiral about the middle of the icon: the origin moves to (24, 24), an axis
        // is reversed by a scale of -1, and the origin moves back. The frame is symmetric about
        // that point, so the arcs stay in place relative to it. The restore matters to the flip
        // icons, which add a green arrow afterwards in ordinary coordinates.
        p.save();
        p.translate(24, 24);
        p.scale(fx ? -1 : 1, fy ? -1 : 1);
        p.translate(-24, -24);
        p.setPen(Pen(kInk, 2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(6, 9, 44, 60), 90 * 16, 90 * 16);
        p.drawArc(QRectF(6, 9, 44, 44), 0, 90 * 16);
        p.drawArc(QRectF(20, 14, 22, 25), 270 * 16, 90 * 16);
        p.restore();
    };
    icons["CropHelplines_GoldenSpiral"] = [spiral](QPainter& p) { spiral(p, false, false); };
    icons["CropHelplines_flipX"] = [spiral](QPainter& p) {
        spiral(p, true, false);
        Arrow(p, QPointF(14, 44), QPointF(34, 44), kGreen, 3);
    };
    icons["CropHelplines_flipY"] = [spiral](QPainter& p) {
        spiral(p, false, true);
        Arrow(p, QPointF(44, 14), QPointF(44, 34), kGreen, 3);
    };
    icons["CropHelpLines_Center"] = [](QPainter& p) {
        CropFrame(p);
        // A wider dark ring lies under the white one and shows 1 unit of edge on both sides, so
        // the mark stands out from light and dark pictures alike.
        p.setPen(Pen(kDark, 5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(24, 24), 7, 7);
        p.setPen(Pen(Qt::white, 3));
        p.drawEllipse(QPointF(24, 24), 7, 7);
    };
    const auto text = [](QPainter& p, float size, bool bottom, bool box) {
        CropFrame(p);
        QFont font;
        font.setPixelSize(int(size));
        font.setBold(true);
        p.setFont(font);
        // The band is 2 units higher than the text. At the bottom it starts at 39 - size - 3 and
        // so ends at 38 whatever the size, 1 unit above the lower edge of the frame; at size 14 it
        // runs from 22 to 38. At the top it starts at 11. The optional box is filled before the
        // text and is 4 units narrower on each side.
        const QRectF band(6, bottom ? 39 - size - 3 : 11, 36, size + 2);
        if (box) p.fillRect(band.adjusted(4, 0, -4, 0), QColor(0x20, 0x20, 0x20, 200));
        p.setPen(Qt::white);
        p.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Abc"));
    };
    icons["CropTextBackground"] = [text](QPainter& p) { text(p, 14, true, true); };
    icons["CropTextSmall"] = [text](QPainter& p) { text(p, 10, true, false); };
    icons["CropTextMedium"] = [text](QPainter& p) { text(p, 14, true, false); };
    icons["CropTextLarge"] = [text](QPainter& p) { text(p, 19, true, false); };
    icons["CropTextBottom"] = [text](QPainter& p) {
        text(p, 12, true, false);
        Arrow(p, QPointF(24, 14), QPointF(24, 24), kGreen, 3);
    };
    icons["CropTextTop"] = [text](QPainter& p) {
        text(p, 12, false, false);
        Arrow(p, QPointF(24, 36), QPointF(24, 26), kGreen, 3);
    };
}

// The geometry painter's buttons and the undo timeline's entry buttons.
void AddToolIcons(std::map<QString, Draw>& icons) {
    // The positive and the negative region share one shape and differ in fill and badge. The dark
    // fill passed for the negative one has an alpha of 150, so it still reads as a region; the
    // invert icons pass the same colour without an alpha and so get a solid hole.
    icons["GeometryAddPositive"] = [](QPainter& p) {
        Region(p, QRectF(4, 8, 34, 26));
        Badge(p, QPointF(35, 35), kGreen, "+");
    };
    icons["GeometryAddNegative"] = [](QPainter& p) {
        Region(p, QRectF(4, 8, 34, 26), QColor(0x20, 0x20, 0x20, 150));
        Badge(p, QPointF(35, 35), kRed, "-");
    };
    icons["GeometryInvert"] = [](QPainter& p) {
        // Inverting is shown by filling the surroundings and leaving the region dark. The field
        // has to be painted first and the region passed as an opaque colour, or the lighter field
        // would show through it.
        p.fillRect(QRectF(4, 4, 40, 40), kInkDim);
        Region(p, QRectF(10, 12, 28, 24), QColor(0x20, 0x20, 0x20));
    };
    icons["GeometryDuplicate"] = [](QPainter& p) {
        Region(p, QRectF(4, 4, 28, 22));
        Region(p, QRectF(16, 20, 28, 22));
    };
    icons["GeometrySingleDelete"] = [](QPainter& p) {
        Region(p, QRectF(4, 8, 34, 26));
        Badge(p, QPointF(35, 35), kRed, "x");
    };
    icons["GeometryInvertAll"] = [](QPainter& p) {
        p.fillRect(QRectF(4, 4, 40, 40), kInkDim);
        // The three regions are staggered: x runs 6, 18, 30 and y alternates 8, 24, 8, so they do
        // not touch although their columns are just 12 apart and they are 14 wide.
        for (int i = 0; i < 3; ++i) Region(p, QRectF(6 + i * 12, 8 + (i % 2) * 16, 14, 14), QColor(0x20, 0x20, 0x20));
    };
    icons["GeometryShowNone"] = [](QPainter& p) {
        Eye(p, QPointF(24, 24), 40, kInkDim);
        p.setPen(Pen(kRed, 4));
        p.drawLine(QPointF(8, 40), QPointF(40, 8));
    };
    icons["GeometryShowSingle"] = [](QPainter& p) {
        Region(p, QRectF(4, 4, 26, 20));
        Eye(p, QPointF(28, 34), 30, kBlue);
    };
    icons["GeometryShowAll"] = [](QPainter& p) {
        Region(p, QRectF(2, 2, 18, 14));
        Region(p, QRectF(24, 4, 20, 14));
        Region(p, QRectF(8, 16, 18, 12));
        Eye(p, QPointF(28, 36), 30, kBlue);
    };
    icons["GeometrySelectNext"] = [](QPainter& p) {
        Region(p, QRectF(2, 6, 24, 20));
        Arrow(p, QPointF(14, 36), QPointF(44, 36), kOrange, 5);
    };
    icons["GeometrySelectPrevious"] = [](QPainter& p) {
        Region(p, QRectF(22, 6, 24, 20));
        Arrow(p, QPointF(34, 36), QPointF(4, 36), kOrange, 5);
    };
    icons["TimelineLoad"] = [](QPainter& p) {
        Photo(p, QRectF(4, 4, 30, 26));
        CircularArrow(p, QPointF(32, 32), 11, kGreen, false);
    };
    icons["TimelineEdit"] = [](QPainter& p) {
        Page(p, QRectF(6, 4, 28, 38));
        p.setPen(Pen(kOrange, 5));
        p.drawLine(QPointF(20, 36), QPointF(42, 12));
        p.setPen(Pen(kDark, 2));
        p.drawLine(QPointF(17, 40), QPointF(20, 36));
    };
    icons["TimelineDelete"] = [](QPainter& p) {
        Photo(p, QRectF(4, 4, 30, 26));
        Badge(p, QPointF(35, 35), kRed, "x");
    };
}

// Registers the icons of the finishing panels, the operator lists and the stack. Families of
// buttons are described by local tables and loops: a row gives the file name and what differs, and
// one drawing serves the whole family. A new member therefore usually means a new row. The loops
// copy the fields out of the row before capturing them, because the tables are gone when main()
// draws.
void AddFinishPanelIcons(std::map<QString, Draw>& icons) {
    // Resets of the panels.
    const struct {
        const char* name;
        QColor accent;
    } resets[] = {{"FarbfilterToDefault", kOrange}, {"FilmTypeToDefault", kYellow}, {"ResetVirtualDetail", kBlue},
                  {"ResetHSLBlend", kPurple},       {"ResetFocusPeaking", kRed},    {"ResetOptimizer", kGreen},
                  {"InfoArea_Default", kInkDim}};
    for (const auto& r : resets) {
        const QColor accent = r.accent;
        icons[r.name] = [accent](QPainter& p) { ResetArrow(p, accent); };
    }
    icons["InfoArea_Clear"] = [](QPainter& p) { Badge(p, QPointF(24, 24), kRed, "x"); };
    icons["HDRBrowser"] = [](QPainter& p) {
        for (int i = 0; i < 4; ++i) Photo(p, QRectF(4 + (i % 2) * 21, 6 + (i / 2) * 19, 19, 16));
    };
    // Film type: the previous and the next film of the list.
    icons["FilmTypPre"] = [](QPainter& p) {
        FilmStrip(p, QRectF(16, 8, 28, 32));
        Arrow(p, QPointF(20, 24), QPointF(6, 24), kGreen, 4);
    };
    icons["FilmTypPost"] = [](QPainter& p) {
        FilmStrip(p, QRectF(4, 8, 28, 32));
        Arrow(p, QPointF(28, 24), QPointF(42, 24), kGreen, 4);
    };
    // The eight colour tones: a ramp from deep shadow through the tone to light.
    const QColor tones[8] = {QColor(0xa8, 0x78, 0x48), QColor(0x78, 0x88, 0xa8), QColor(0x58, 0xa0, 0xa0),
                             QColor(0xb8, 0x98, 0x50), QColor(0x98, 0x60, 0x88), QColor(0x70, 0x98, 0x58),
                             QColor(0xc0, 0x68, 0x50), QColor(0x60, 0x70, 0xc0)};
    for (int i = 0; i < 8; ++i) {
        const QColor t = tones[i];
        icons[QString("Farbtonung%1").arg(i + 1)] = [t](QPainter& p) {
            // The gradient runs from the lower left to the upper right corner. The tone itself
            // sits slightly past the middle, at 0.55, between a shadow at a third of its
            // brightness and a lighter form of it, so the button shows what the tone does to dark
            // and bright parts.
            QLinearGradient g(6, 42, 42, 6);
            g.setColorAt(0, t.darker(300));
            g.setColorAt(0.55, t);
            g.setColorAt(1, t.lighter(170));
            p.setPen(Pen(kDark, 2));
            p.setBrush(g);
            p.drawRoundedRect(QRectF(6, 6, 36, 36), 7, 7);
        };
    }
    // The alias copies the drawing, so it has to come after the loop that creates Farbtonung1.
    // Looked up too early, operator[] would insert an empty function under that name, and calling
    // an empty std::function throws.
    icons["InfoArea_Farbtonung"] = icons["Farbtonung1"];
    // Grain.
    icons["GrainRandom"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(8, 8, 32, 32), 7, 7);
        p.setPen(Qt::NoPen);
        p.setBrush(kDark);
        for (const QPointF& d : {QPointF(16, 16), QPointF(24, 24), QPointF(32, 32), QPointF(32, 16), QPointF(16, 32)})
            p.drawEllipse(d, 3, 3);
    };
    for (int i = 0; i < 6; ++i)
        icons[QString("GrainForm%1").arg(i + 1)] = [i](QPainter& p) { GrainDots(p, QRectF(8, 8, 32, 32), kInk, i); };
    // Grain masks: everywhere, in the lights, in the shadows, in both.
    for (int i = 0; i < 4; ++i) {
        icons[QString("GrainMask%1").arg(i + 1)] = [i](QPainter& p) {
            QLinearGradient g(6, 0, 42, 0);
            g.setColorAt(0, QColor(0x18, 0x18, 0x18));
            g.setColorAt(1, QColor(0xf0, 0xf0, 0xf0));
            p.setPen(Pen(kDark, 2));
            p.setBrush(g);
            p.drawRect(QRectF(6, 10, 36, 28));
            // The red dots show where the grain goes: over the whole ramp, its light right side,
            // its dark left side, or both sides. For the last case the dots are spread over the
            // full width and a grey bar from 19 to 29 then covers the middle, which leaves them at
            // both ends.
            const QRectF parts[4] = {QRectF(8, 12, 32, 24), QRectF(26, 12, 14, 24), QRectF(8, 12, 14, 24),
                                     QRectF(8, 12, 32, 24)};
            GrainDots(p, parts[i], kRed, 0);
            if (i == 3) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0x80, 0x80, 0x80));
                p.drawRect(QRectF(19, 12, 10, 24));
            }
        };
    }
    icons["InfoArea_Grain"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(QColor(0x70, 0x68, 0x60));
        p.drawRoundedRect(QRectF(6, 6, 36, 36), 5, 5);
        GrainDots(p, QRectF(8, 8, 32, 32), kPaper, 0);
    };
    icons["InfoArea_GrainFraktal"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(QColor(0x70, 0x68, 0x60));
        p.drawRoundedRect(QRectF(6, 6, 36, 36), 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(kPaper);
        // A small Sierpinski carpet: the fractal grain's self-similar pattern.
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                // A cell is a hole if its column and row have the digit 1 in the same place when
                // written in base 3. The loop looks at the lowest digit and then divides by 3,
                // until both numbers are 0. (4, 1) is a hole at the first step; (4, 3) passes it
                // and becomes one at the second, as both are then 1. Of the 81 cells 64 are drawn.
                bool hole = false;
                for (int a = x, b = y; a > 0 || b > 0; a /= 3, b /= 3)
                    if (a % 3 == 1 && b % 3 == 1) hole = true;
                if (!hole) p.drawRect(QRectF(10.5 + x * 3, 10.5 + y * 3, 3, 3));
            }
    };
    // Information assistant.
    icons["InfoArea_Fotofilm"] = [](QPainter& p) { FilmStrip(p, QRectF(6, 8, 36, 32)); };
    icons["InfoArea_Optimizer"] = [](QPainter& p) { Wand(p); };
    icons["InfoArea_HSLBlend"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 1.5));
        // The circles overlap in the middle and carry an alpha of 200, so each later one tints the
        // earlier ones instead of hiding them; opaque colours would lose the mixing that the icon
        // shows.
        const QColor c[3] = {QColor(232, 96, 92, 200), QColor(124, 196, 106, 200), QColor(95, 168, 232, 200)};
        const QPointF at[3] = {{18, 18}, {30, 18}, {24, 29}};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(c[i]);
            p.drawEllipse(at[i], 12, 12);
        }
    };
    icons["InfoArea_VirtualDetail"] = [](QPainter& p) {
        Photo(p, QRectF(4, 6, 32, 26));
        p.setPen(Pen(kDark, 6));
        p.drawLine(QPointF(32, 32), QPointF(43, 43));
        p.setPen(Pen(kInk, 3));
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawEllipse(QPointF(26, 26), 9, 9);
    };
    icons["InfoArea_LUT"] = [](QPainter& p) {
        const QColor c[9] = {kRed, kOrange, kYellow, kGreen, kBlue, kPurple, kInk, kInkDim, kDark.lighter(200)};
        p.setPen(Pen(kDark, 1.5));
        for (int i = 0; i < 9; ++i) {
            p.setBrush(c[i]);
            p.drawRect(QRectF(7 + (i % 3) * 11.5, 7 + (i / 3) * 11.5, 11, 11));
        }
    };
    icons["InfoArea_FocusPeaking"] = [](QPainter& p) { PeakingTarget(p); };
    // Both names get the same drawing. The entry on the right has to exist already, which the line
    // above takes care of.
    icons["FocusPeaking"] = icons["InfoArea_FocusPeaking"];
    icons["FocusPeakingSaveMask"] = [](QPainter& p) {
        MaskCard(p, QRectF(4, 4, 30, 30));
        p.setPen(Pen(kDark, 2));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(24, 24, 20, 20), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(28, 24, 12, 7));
    };
    // Selective painter, stencil and their transfers.
    icons["StencilView"] = [](QPainter& p) {
        MaskCard(p, QRectF(4, 4, 40, 40));
        Eye(p, QPointF(24, 24), 13, kBlue);
    };
    icons["SP_optimize"] = [](QPainter& p) { Wand(p); };
    icons["SP_Transfer_Image"] = [](QPainter& p) {
        Photo(p, QRectF(4, 4, 26, 22));
        Arrow(p, QPointF(22, 26), QPointF(38, 42), kGreen, 4);
    };
    icons["SP_Transfer_Mask"] = [](QPainter& p) {
        MaskCard(p, QRectF(4, 4, 26, 22));
        Arrow(p, QPointF(22, 26), QPointF(38, 42), kGreen, 4);
    };
    icons["SP_Transfer_Mask_small"] = icons["SP_Transfer_Mask"];
    icons["Copy2Original"] = [](QPainter& p) {
        Photo(p, QRectF(20, 18, 24, 22));
        Page(p, QRectF(4, 4, 16, 20));
        Arrow(p, QPointF(14, 28), QPointF(20, 38), kOrange, 3.5);
    };
    icons["RadiusDisplay"] = [](QPainter& p) {
        p.setPen(Pen(kInk, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(24, 24), 17, 17);
        Arrow(p, QPointF(24, 24), QPointF(38, 17), kOrange, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(24, 24), 3, 3);
    };
    icons["RadarCompareWindow"] = [](QPainter& p) {
        Monitor(p, QRectF(3, 8, 42, 32));
        Photo(p, QRectF(6, 11, 17, 26));
        Photo(p, QRectF(25, 11, 17, 26));
        p.setPen(Pen(kYellow, 2));
        p.drawLine(QPointF(24, 8), QPointF(24, 40));
    };
    // Black-and-white conversion: the colour filters in front of the lens.
    const struct {
        const char* name;
        QColor colour;
    } filters[] = {{"Farbfilter_rot", kRed},        {"Farbfilter_orange", kOrange}, {"Farbfilter_gelb", kYellow},
                   {"Farbfilter_grun", kGreen},     {"Farbfilter_cyan", QColor(0x60, 0xc8, 0xd0)},
                   {"Farbfilter_blau", kBlue},      {"Farbfilter_violett", kPurple},
                   {"Farbfilter_weiss", kPaper}};
    for (const auto& f : filters) {
        const QColor c = f.colour;
        icons[f.name] = [c](QPainter& p) {
            p.setPen(Pen(kDark, 2));
            p.setBrush(QColor(0x50, 0x4a, 0x44));
            p.drawEllipse(QPointF(24, 24), 19, 19);
            // The bright centre of the glass lies up and to the left of the middle, as a
            // reflection. The gradient ends 16 units from there, less than the far edge of the
            // glass, and beyond its end Qt goes on with the last colour, so the lower right shows
            // the pure filter colour.
            QRadialGradient g(QPointF(19, 19), 16);
            g.setColorAt(0, c.lighter(150));
            g.setColorAt(1, c);
            p.setBrush(g);
            p.drawEllipse(QPointF(24, 24), 14, 14);
        };
    }
    // Virtual Detail's subjects.
    icons["VD_mat01_Portrait"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(QColor(0xe8, 0xc0, 0xa0));
        p.drawEllipse(QPointF(24, 17), 9, 10);
        p.setBrush(kBlue);
        // A chord over the upper 180 degrees of an ellipse whose centre is at y = 43: it gives the
        // shoulders with a straight lower edge, without having to clip the lower half away.
        p.drawChord(QRectF(8, 29, 32, 28), 0, 180 * 16);
    };
    icons["VD_mat02_landscape"] = [](QPainter& p) { Photo(p, QRectF(4, 8, 40, 32)); };
    icons["VD_mat03_technic"] = [](QPainter& p) { Gear(p, QPointF(24, 24), 18, kInkDim); };
    icons["VD_mat04_animal"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kOrange);
        p.drawEllipse(QPointF(24, 31), 11, 9);
        for (const QPointF& t : {QPointF(11, 20), QPointF(19, 12), QPointF(29, 12), QPointF(37, 20)}) p.drawEllipse(t, 4.5, 5.5);
    };
    icons["VD_mat05_architecture"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kPaper.darker(115));
        QPolygonF roof;
        roof << QPointF(5, 18) << QPointF(24, 6) << QPointF(43, 18);
        p.drawPolygon(roof);
        p.drawRect(QRectF(5, 38, 38, 5));
        for (int i = 0; i < 4; ++i) p.drawRect(QRectF(9 + i * 9, 19, 5, 19));
    };
    icons["VD_mat06_flower"] = [](QPainter& p) {
        p.setPen(Pen(kGreen.darker(130), 3));
        p.drawLine(QPointF(24, 28), QPointF(24, 45));
        p.setPen(Pen(kDark, 1.5));
        p.setBrush(kPurple.lighter(120));
        // Six petals of radius 6 stand every 60 degrees on a circle of radius 9, so neighbours
        // overlap. The yellow centre is painted after them and covers the place where they meet;
        // the stem was drawn before, so it appears to come from behind.
        for (int i = 0; i < 6; ++i) {
            const qreal a = i * M_PI / 3;
            p.drawEllipse(QPointF(24 + std::cos(a) * 9, 19 + std::sin(a) * 9), 6, 6);
        }
        p.setBrush(kYellow);
        p.drawEllipse(QPointF(24, 19), 5, 5);
    };
    icons["VD_mat07_mountain"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(QColor(0x80, 0x78, 0x90));
        QPolygonF m;
        m << QPointF(3, 42) << QPointF(19, 12) << QPointF(28, 26) << QPointF(34, 18) << QPointF(45, 42);
        p.drawPolygon(m);
        p.setBrush(kPaper);
        QPolygonF snow;
        snow << QPointF(19, 12) << QPointF(14, 22) << QPointF(19, 20) << QPointF(24, 22);
        p.drawPolygon(snow);
    };
    icons["VD_mat08_document"] = [](QPainter& p) {
        Page(p, QRectF(10, 4, 28, 40), QColor(0xe8, 0xdc, 0xb8));
        p.setPen(Pen(kInkDim.darker(160), 2));
        for (int i = 0; i < 4; ++i) p.drawLine(QPointF(15, 20 + i * 6), QPointF(32, 20 + i * 6));
    };
    // Structure types and tools.
    icons["StructureShowDetection"] = [](QPainter& p) { Eye(p, QPointF(24, 24), 19, kGreen); };
    icons["StrukturSetValue"] = [](QPainter& p) {
        p.setPen(Pen(kInkDim, 4));
        p.drawLine(QPointF(6, 34), QPointF(42, 34));
        p.setPen(Pen(kDark, 2));
        p.setBrush(kOrange);
        p.drawRoundedRect(QRectF(26, 27, 8, 14), 2, 2);
        Arrow(p, QPointF(30, 6), QPointF(30, 22), kGreen, 3.5);
    };
    const struct {
        const char* name;
        QColor top, bottom;
        int motif;
    } structures[] = {{"StrukturTyp_01_Wiese", QColor(0x9c, 0xd0, 0xf0), QColor(0x5c, 0xa0, 0x40), 0},
                      {"StrukturTyp_02_Altstadt", QColor(0xa8, 0xc8, 0xe8), QColor(0xb8, 0x80, 0x58), 1},
                      {"StrukturTyp_03_Strand", QColor(0x7c, 0xc0, 0xf0), QColor(0xe8, 0xd0, 0x90), 2},
                      {"StrukturTyp_04_Blume", QColor(0x6c, 0xa0, 0x50), QColor(0x40, 0x70, 0x30), 3},
                      {"StrukturTyp_05_Wald", QColor(0x90, 0xc0, 0x90), QColor(0x2c, 0x5c, 0x30), 4},
                      {"StrukturTyp_06_Wuste", QColor(0xf0, 0xc8, 0x80), QColor(0xd0, 0x90, 0x50), 5},
                      {"StrukturTyp_07_Schneeberg", QColor(0x8c, 0xb8, 0xe8), QColor(0xf0, 0xf0, 0xf4), 6},
                      {"StrukturTyp_08_Sharpness", QColor(0x50, 0x4a, 0x44), QColor(0x50, 0x4a, 0x44), 7},
                      {"StrukturTyp_09_Luminanz", QColor(0x10, 0x10, 0x10), QColor(0xf0, 0xf0, 0xf0), 8},
                      {"StrukturTyp_10_Saturation", QColor(0x90, 0x90, 0x90), QColor(0xe0, 0x40, 0x40), 9}};
    for (const auto& s : structures) {
        const QColor top = s.top, bottom = s.bottom;
        const int motif = s.motif;
        icons[s.name] = [top, bottom, motif](QPainter& p) {
            // Motifs below 8 are scenes: the gradient runs downwards, and the two stops at 0.55
            // and 0.56 are so close that they make a horizon at about y = 26. Motifs from 8 on are
            // plain ramps from left to right.
            QLinearGradient g(0, 6, motif >= 8 ? 42 : 0, motif >= 8 ? 6 : 42);
            g.setColorAt(0, top);
            g.setColorAt(motif >= 8 ? 1.0 : 0.55, motif >= 8 ? bottom : top.lighter(110));
            if (motif < 8) g.setColorAt(0.56, bottom);
            // For the ramps, darker(100) returns the colour unchanged, so this stop just repeats
            // the end colour set above at the same position. The scenes get a ground that darkens
            // towards the lower edge.
            g.setColorAt(1, bottom.darker(motif < 8 ? 120 : 100));
            p.setPen(Pen(kDark, 2));
            p.setBrush(g);
            p.drawRoundedRect(QRectF(5, 6, 38, 36), 4, 4);
            p.setPen(Pen(kDark, 1.5));
            switch (motif) {
                case 0:
                    p.setPen(Pen(QColor(0x3c, 0x80, 0x28), 2));
                    for (int i = 0; i < 8; ++i) p.drawLine(QPointF(9 + i * 4.3, 40), QPointF(11 + i * 4.3, 29));
                    break;
                case 1:
                    p.setBrush(QColor(0xd8, 0xa0, 0x70));
                    // The middle house starts 5 units higher and is 5 units taller, so the three
                    // differ in height and still stand on the same line at y = 40.
                    for (int i = 0; i < 3; ++i) p.drawRect(QRectF(9 + i * 11, 18 - (i % 2) * 5, 9, 22 + (i % 2) * 5));
                    break;
                case 2:
                    p.setBrush(kYellow);
                    p.drawEllipse(QPointF(33, 15), 4.5, 4.5);
                    p.setPen(Pen(kBlue.lighter(130), 2));
                    p.drawLine(QPointF(7, 27), QPointF(41, 27));
                    break;
                case 3:
                    p.setBrush(kRed);
                    // 1.2566 radians are a fifth of a full turn, which spaces the five petals
                    // evenly around (24, 22). The yellow centre follows them so that it lies on
                    // top.
                    for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(24 + std::cos(i * 1.2566) * 7, 22 + std::sin(i * 1.2566) * 7), 5, 5);
                    p.setBrush(kYellow);
                    p.drawEllipse(QPointF(24, 22), 4, 4);
                    break;
                case 4:
                    p.setBrush(QColor(0x2c, 0x70, 0x34));
                    for (int i = 0; i < 3; ++i) {
                        QPolygonF tree;
                        tree << QPointF(12 + i * 12, 10) << QPointF(6 + i * 12, 36) << QPointF(18 + i * 12, 36);
                        p.drawPolygon(tree);
                    }
                    break;
                case 5: {
                    p.setBrush(QColor(0xe0, 0xa8, 0x60));
                    QPainterPath dune;
                    dune.moveTo(5, 34);
                    dune.quadTo(18, 18, 30, 30);
                    dune.quadTo(37, 24, 43, 28);
                    dune.lineTo(43, 42);
                    dune.lineTo(5, 42);
                    dune.closeSubpath();
                    p.drawPath(dune);
                    break;
                }
                case 6: {
                    p.setBrush(QColor(0x78, 0x80, 0x98));
                    QPolygonF m;
                    m << QPointF(6, 40) << QPointF(22, 12) << QPointF(42, 40);
                    p.drawPolygon(m);
                    p.setBrush(Qt::white);
                    QPolygonF cap;
                    cap << QPointF(22, 12) << QPointF(16, 23) << QPointF(28, 23);
                    p.drawPolygon(cap);
                    break;
                }
                case 7:
                    p.setPen(Pen(kInk, 2.5));
                    p.drawLine(QPointF(24, 10), QPointF(24, 38));
                    p.drawLine(QPointF(10, 24), QPointF(38, 24));
                    p.setBrush(Qt::NoBrush);
                    p.drawEllipse(QPointF(24, 24), 9, 9);
                    break;
                case 8: Text(p, QRectF(5, 6, 38, 36), "L", 24, kRed); break;
                default: Text(p, QRectF(5, 6, 38, 36), "S", 24, kPaper); break;
            }
        };
    }
    // The operator lists: all on, all off, importance levels and the operator kinds.
    icons["FilterListAllActive"] = [](QPainter& p) {
        const bool on[4] = {true, true, true, true}, dim[4] = {false, false, false, false};
        ListRows(p, on, dim);
    };
    icons["FilterListAllInActive"] = [](QPainter& p) {
        const bool on[4] = {false, false, false, false}, dim[4] = {true, true, true, true};
        ListRows(p, on, dim);
    };
    const struct {
        const char* name;
        int stars;  // 0: all
    } importance[] = {{"FilterList_Importance1", 1}, {"FilterList_Importance2", 2}, {"FilterList_Importance3", 3},
                      {"FilterList_ImportanceAll", 0}, {"FilterListTM_Importance1", 1},
                      {"FilterListTM_Importance2", 2}, {"FilterListTM_ImportanceAll", 0}};
    for (const auto& im : importance) {
        const int stars = im.stars;
        // The two operator lists share the drawing and differ in the colour of the stars. Which
        // list an entry belongs to is read from its name, so the letters TM in a new name choose
        // blue.
        const bool tm = QString(im.name).contains("TM");
        icons[im.name] = [stars, tm](QPainter& p) {
            const QColor c = tm ? kBlue.lighter(120) : kYellow;
            if (stars == 0) {
                Star(p, QPointF(24, 20), 15, c);
                Text(p, QRectF(4, 30, 40, 18), "ALL", 12, kInk);
                return;
            }
            // More stars are drawn smaller, and they are spread evenly around the middle of the
            // icon. The distance is 2 r - 3, so neighbours move together slightly. Two stars have
            // r = 12 and a distance of 21, which puts them at 13.5 and 34.5; a single star has the
            // offset 0.
            const qreal r = stars == 1 ? 18 : (stars == 2 ? 12 : 10);
            for (int i = 0; i < stars; ++i) Star(p, QPointF(24 + (i - (stars - 1) / 2.0) * (2 * r - 3), 25), r, c);
        };
    }
    icons["MaskButton"] = [](QPainter& p) { MaskCard(p, QRectF(6, 6, 36, 36)); };
    icons["EnhanceButton"] = [](QPainter& p) {
        Photo(p, QRectF(4, 8, 40, 32));
        p.setPen(Pen(kPaper, 2.5));
        p.drawLine(QPointF(7, 33), QPointF(18, 18));
        p.drawLine(QPointF(18, 18), QPointF(27, 32));
    };
    icons["GeometryButton"] = [](QPainter& p) {
        p.setPen(Pen(kInk, 3));
        p.setBrush(Qt::NoBrush);
        // Turns the square by 15 degrees about the middle of the icon, which is why it is given
        // around the origin, from -13 to 13. Restoring the painter first keeps the circular arrow
        // from being turned along with it.
        p.save();
        p.translate(24, 24);
        p.rotate(15);
        p.drawRect(QRectF(-13, -13, 26, 26));
        p.restore();
        CircularArrow(p, QPointF(24, 24), 19, kOrange, true);
    };
    icons["ExposureButton"] = [](QPainter& p) {
        p.setPen(Pen(kYellow, 3));
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4;
            p.drawLine(QPointF(24 + std::cos(a) * 13, 24 + std::sin(a) * 13), QPointF(24 + std::cos(a) * 20, 24 + std::sin(a) * 20));
        }
        p.setPen(Pen(kDark, 2));
        p.setBrush(kYellow);
        p.drawEllipse(QPointF(24, 24), 9, 9);
    };
    icons["ColorizeButton"] = [](QPainter& p) {
        // A conical gradient comes back to its start after a full turn, so the first and the last
        // of the seven hues have to be the same colour; otherwise a hard edge would show at three
        // o'clock. StyleSheetFree relies on the same closure.
        QConicalGradient g(24, 24, 0);
        const QColor hues[7] = {kRed, kOrange, kYellow, kGreen, kBlue, kPurple, kRed};
        for (int i = 0; i < 7; ++i) g.setColorAt(i / 6.0, hues[i]);
        p.setPen(Pen(kDark, 2));
        p.setBrush(g);
        p.drawEllipse(QPointF(24, 24), 19, 19);
        p.setBrush(QColor(0x50, 0x4a, 0x44));
        p.drawEllipse(QPointF(24, 24), 6, 6);
    };
    icons["SmoothButton"] = [](QPainter& p) {
        QRadialGradient g(QPointF(24, 24), 20);
        g.setColorAt(0, kPaper);
        g.setColorAt(0.5, QColor(0xa8, 0xa0, 0x96, 160));
        g.setColorAt(1, QColor(0xa8, 0xa0, 0x96, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(24, 24), 20, 20);
    };
    icons["ArtisticButton"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 7));
        p.drawLine(QPointF(10, 40), QPointF(32, 14));
        p.setPen(Pen(QColor(0xb0, 0x80, 0x50), 4));
        p.drawLine(QPointF(10, 40), QPointF(32, 14));
        p.setPen(Pen(kDark, 2));
        p.setBrush(kRed);
        QPolygonF tip;
        tip << QPointF(30, 12) << QPointF(40, 4) << QPointF(38, 18) << QPointF(34, 17);
        p.drawPolygon(tip);
    };
    icons["PanoramaButton"] = [](QPainter& p) {
        Photo(p, QRectF(2, 14, 44, 20));
        Text(p, QRectF(2, 34, 44, 14), "360", 11, kInk);
    };
    // The stack's activation buttons: all on, up to this one, only this one, all off.
    const struct {
        const char* name;
        bool on[4];
        bool dim[4];
    } stacks[] = {{"StacklistAllActive", {true, true, true, true}, {false, false, false, false}},
                  {"StacklistUptothis", {true, true, false, false}, {false, false, true, true}},
                  {"StacklistOnlythis", {false, true, false, false}, {true, false, true, true}},
                  {"StacklistAllInActive", {false, false, false, false}, {true, true, true, true}}};
    for (const auto& s : stacks) {
        // The rows are copied into local arrays because a lambda that captures an array by value
        // copies its elements, while the table row it came from does not outlive the function.
        // ListRows can then take the captured arrays as they are.
        bool on[4], dim[4];
        for (int i = 0; i < 4; ++i) on[i] = s.on[i], dim[i] = s.dim[i];
        icons[s.name] = [on, dim](QPainter& p) { ListRows(p, on, dim); };
    }
}

// Collects the drawings under their file names; nothing is painted until main() hands an entry to
// Render. The drawings use a grid of 48 x 48 units whatever the final size. Assigning to a name
// that is already present replaces the earlier drawing, so an entry from one of the Add functions,
// called towards the end, would win over one made here. The map also gives main() the names in
// sorted order.
std::map<QString, Draw> Icons() {
    std::map<QString, Draw> icons;
    icons["newProject"] = [](QPainter& p) {
        // Start page: a house.
        p.setPen(Pen(kDark, 2));
        p.setBrush(kPaper);
        QPolygonF house;
        house << QPointF(8, 24) << QPointF(24, 9) << QPointF(40, 24) << QPointF(40, 42) << QPointF(8, 42);
        p.drawPolygon(house);
        p.setBrush(kRed);
        QPolygonF roof;
        roof << QPointF(3, 25) << QPointF(24, 5) << QPointF(45, 25) << QPointF(40, 29) << QPointF(24, 14)
             << QPointF(8, 29);
        p.drawPolygon(roof);
        p.setBrush(kOrange.darker(140));
        p.drawRect(QRectF(20, 29, 9, 13));
    };
    icons["openProject"] = [](QPainter& p) {
        Folder(p, QRectF(4, 10, 38, 30));
        Arrow(p, QPointF(33, 30), QPointF(33, 6), kGreen, 4);
    };
    icons["menuProject"] = [](QPainter& p) {
        Page(p, QRectF(14, 4, 24, 30));
        Folder(p, QRectF(4, 16, 38, 26));
    };
    for (int i = 1; i <= 3; ++i) {
        icons[QString("Example%1").arg(i)] = [i](QPainter& p) {
            Photo(p, QRectF(4, 8, 40, 30));
            // The empty sign asks Badge for the disc alone. The text rectangle from 26 to 46 is
            // centred on the same point, (36, 36), so the number lands in the middle of the disc.
            Badge(p, QPointF(36, 36), kBlue, "");
            Text(p, QRectF(26, 26, 20, 20), QString::number(i), 14, Qt::white);
        };
    }
    icons["saveProject"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kBlue);
        QPolygonF disk;
        disk << QPointF(6, 6) << QPointF(36, 6) << QPointF(42, 12) << QPointF(42, 42) << QPointF(6, 42);
        p.drawPolygon(disk);
        p.setBrush(kPaper);
        p.drawRect(QRectF(12, 6, 20, 12));
        p.setBrush(kDark);
        p.drawRect(QRectF(25, 9, 4, 7));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(12, 25, 24, 17), 2, 2);
    };
    // The lambda keeps its own copy of the map as it stands here, so saveProject has to be
    // registered before this line; at() would throw for a missing name when the icon is drawn. A
    // reference would not do, since the map is local to this function and the drawing runs after
    // it has returned.
    icons["saveProjectAs"] = [icons](QPainter& p) {
        icons.at("saveProject")(p);
        p.setPen(Pen(kDark, 2));
        p.setBrush(kYellow);
        QPolygonF pencil;
        pencil << QPointF(27, 45) << QPointF(29, 37) << QPointF(43, 23) << QPointF(49, 29) << QPointF(35, 43);
        p.drawPolygon(pencil);
    };
    icons["loadImage"] = [](QPainter& p) {
        Photo(p, QRectF(4, 12, 34, 28));
        Arrow(p, QPointF(40, 4), QPointF(40, 26), kGreen, 4.5);
    };
    icons["batchbrowser"] = [](QPainter& p) {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) Photo(p, QRectF(4 + x * 21, 6 + y * 17, 18, 14));
        p.setPen(Pen(kDark, 2));
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawEllipse(QPointF(30, 34), 9, 9);
        p.setPen(Pen(kInk, 4));
        p.drawLine(QPointF(36.5, 40.5), QPointF(44, 46));
    };
    icons["History"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(24, 24), 19, 19);
        p.setPen(Pen(kDark, 3.5));
        p.drawLine(QPointF(24, 24), QPointF(24, 12));
        p.drawLine(QPointF(24, 24), QPointF(33, 29));
        CircularArrow(p, QPointF(24, 24), 21, kBlue, false);
    };
    icons["saveResultImage"] = [](QPainter& p) {
        Photo(p, QRectF(4, 4, 32, 26));
        p.setPen(Pen(kDark, 2));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(24, 24, 21, 21), 3, 3);
        p.setBrush(kPaper);
        p.drawRect(QRectF(29, 24, 11, 7));
        p.drawRect(QRectF(28, 35, 13, 10));
    };
    icons["ErgebnisbildDrucken"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kPaper);
        p.drawRect(QRectF(13, 4, 22, 14));
        p.setBrush(kInkDim);
        p.drawRoundedRect(QRectF(4, 16, 40, 18), 4, 4);
        p.setBrush(kPaper);
        p.drawRect(QRectF(12, 28, 24, 16));
        p.setPen(Pen(kInkDim, 2));
        p.drawLine(QPointF(16, 34), QPointF(32, 34));
        p.drawLine(QPointF(16, 39), QPointF(28, 39));
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(38, 22), 2.5, 2.5);
    };
    icons["Clipboard"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kOrange.darker(120));
        p.drawRoundedRect(QRectF(8, 6, 32, 38), 4, 4);
        p.setBrush(kPaper);
        p.drawRect(QRectF(12, 12, 24, 28));
        p.setBrush(kInkDim);
        p.drawRoundedRect(QRectF(17, 3, 14, 8), 2, 2);
        Photo(p, QRectF(15, 18, 18, 14));
    };
    icons["sendResultImageToQuorvane"] = [](QPainter& p) {
        Photo(p, QRectF(4, 10, 28, 22));
        Arrow(p, QPointF(22, 38), QPointF(44, 38), kOrange, 4.5);
        Arrow(p, QPointF(30, 22), QPointF(44, 22), kOrange, 4.5);
    };
    icons["sendResultImageTo_menu"] = [](QPainter& p) {
        Photo(p, QRectF(4, 10, 28, 22));
        p.setPen(Pen(kDark, 2));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(26, 24, 18, 18), 3, 3);
        Arrow(p, QPointF(14, 36), QPointF(38, 36), kGreen, 4);
    };
    icons["BelichtungsreiheErzeugen"] = [](QPainter& p) {
        const QColor tones[3] = {QColor(0x3a, 0x48, 0x5a), QColor(0x6a, 0x8a, 0xb0), QColor(0xd8, 0xe8, 0xf8)};
        // The three exposures are painted from dark to bright, each 10 to the right and 8 below
        // the one before, so the brightest lies in front. The badge comes after the loop to stay
        // on top of them.
        for (int i = 0; i < 3; ++i) {
            p.setPen(Pen(kDark, 2));
            p.setBrush(tones[i]);
            p.drawRoundedRect(QRectF(4 + i * 10, 6 + i * 8, 24, 20), 3, 3);
        }
        Badge(p, QPointF(38, 38), kGreen, "+");
    };
    icons["UndoSpeichern"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(24, 24), 18, 18);
        p.setPen(Pen(Qt::white, 4));
        p.drawLine(QPointF(24, 14), QPointF(24, 34));
        p.drawLine(QPointF(14, 24), QPointF(34, 24));
    };
    icons["UndoLaden"] = [](QPainter& p) {
        p.setPen(Pen(kInk, 5));
        // The path is open and would be filled between its ends if a brush were set. The bend is
        // one cubic curve that leaves the upper line and returns to the lower one in the opposite
        // direction.
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(14, 18);
        path.lineTo(30, 18);
        path.cubicTo(44, 18, 44, 40, 30, 40);
        path.lineTo(18, 40);
        p.drawPath(path);
        QPolygonF head;
        head << QPointF(4, 18) << QPointF(16, 8) << QPointF(16, 28);
        p.setPen(Pen(kInk, 1.5));
        p.setBrush(kInk);
        p.drawPolygon(head);
    };
    icons["Timeline"] = [](QPainter& p) {
        p.setPen(Pen(kInk, 4));
        p.drawLine(QPointF(4, 24), QPointF(44, 24));
        const QColor dots[4] = {kBlue, kGreen, kOrange, kRed};
        for (int i = 0; i < 4; ++i) {
            p.setPen(Pen(kDark, 2));
            p.setBrush(dots[i]);
            p.drawEllipse(QPointF(9 + i * 10, 24), 5.5, 5.5);
        }
    };
    icons["SequencePlayer"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(QColor(0x40, 0x3a, 0x34));
        p.drawRoundedRect(QRectF(4, 8, 40, 32), 4, 4);
        p.setBrush(kPaper);
        for (int i = 0; i < 5; ++i) {
            p.drawRect(QRectF(8 + i * 7.5, 10, 4, 4));
            p.drawRect(QRectF(8 + i * 7.5, 34, 4, 4));
        }
        p.setBrush(kGreen);
        QPolygonF play;
        play << QPointF(19, 17) << QPointF(32, 24) << QPointF(19, 31);
        p.drawPolygon(play);
    };
    icons["panorama"] = [](QPainter& p) {
        Photo(p, QRectF(2, 14, 44, 20));
        p.setPen(Pen(kInk, 3));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(4, 6, 40, 40), 30 * 16, 120 * 16);
    };
    icons["CompareWindow"] = [](QPainter& p) {
        Photo(p, QRectF(4, 8, 40, 32));
        p.setPen(Qt::NoPen);
        // The veil covers just the right half, from the dividing line at 24 to 1 unit inside the
        // frame. It is translucent, so both halves show the same picture in two states.
        p.setBrush(QColor(0x30, 0x2c, 0x28, 150));
        p.drawRect(QRectF(24, 9, 19, 30));
        p.setPen(Pen(Qt::white, 3));
        p.drawLine(QPointF(24, 4), QPointF(24, 44));
    };
    icons["ProgramQuit"] = [](QPainter& p) {
        p.setPen(Pen(kRed, 5));
        p.setBrush(Qt::NoBrush);
        // The arc starts at 120 degrees and sweeps 300, so it ends at 60 and leaves a gap of 60
        // degrees centred at the top. The vertical stroke runs through that gap.
        p.drawArc(QRectF(8, 9, 32, 32), 120 * 16, 300 * 16);
        p.drawLine(QPointF(24, 5), QPointF(24, 24));
    };
    icons["RAWadjust"] = [](QPainter& p) {
        for (int i = 0; i < 3; ++i) {
            const qreal y = 11 + i * 13;
            p.setPen(Pen(kInkDim, 3));
            p.drawLine(QPointF(5, y), QPointF(43, y));
            // The knobs stand at different places, 30, 15 and 35, so the three tracks read as
            // sliders in use. A knob is centred on its track: 8 wide and 12 high around (x, y).
            const qreal x = (i == 0) ? 30 : (i == 1 ? 15 : 35);
            p.setPen(Pen(kDark, 2));
            p.setBrush(i == 0 ? kRed : (i == 1 ? kGreen : kBlue));
            p.drawRoundedRect(QRectF(x - 4, y - 6, 8, 12), 2, 2);
        }
    };
    icons["postProcessing"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        QLinearGradient g(4, 44, 44, 4);
        g.setColorAt(0, QColor(0x20, 0x20, 0x28));
        g.setColorAt(1, QColor(0xf0, 0xe8, 0xd8));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(4, 4, 40, 40), 5, 5);
        p.setPen(Pen(kYellow, 4));
        p.setBrush(Qt::NoBrush);
        QPainterPath curve;
        curve.moveTo(8, 40);
        curve.cubicTo(20, 38, 20, 10, 40, 8);
        p.drawPath(curve);
    };
    icons["rawdevelopment"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kInkDim);
        p.drawRoundedRect(QRectF(4, 14, 40, 28), 5, 5);
        p.drawRect(QRectF(15, 8, 16, 8));
        p.setBrush(QColor(0x30, 0x30, 0x38));
        p.drawEllipse(QPointF(24, 28), 10, 10);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(24, 28), 5, 5);
        Text(p, QRectF(2, 30, 24, 18), "RAW", 9, kYellow);
    };
    icons["ResetWindowPositions"] = [](QPainter& p) {
        Monitor(p, QRectF(4, 6, 40, 30));
        p.setPen(Pen(kDark, 1.5));
        p.setBrush(kPaper);
        p.drawRect(QRectF(8, 10, 12, 22));
        p.drawRect(QRectF(22, 10, 18, 14));
        CircularArrow(p, QPointF(34, 34), 8, kGreen);
    };
    icons["properties"] = [](QPainter& p) { Gear(p, QPointF(24, 24), 19, kInkDim); };
    icons["GlobalReset"] = [](QPainter& p) { CircularArrow(p, QPointF(24, 25), 15, kOrange); };
    icons["GlobalReset_Interface"] = [](QPainter& p) {
        Monitor(p, QRectF(4, 6, 36, 28));
        CircularArrow(p, QPointF(33, 33), 9, kOrange);
    };
    icons["GlobalReset_Calc"] = [](QPainter& p) {
        Gear(p, QPointF(20, 20), 15, kInkDim);
        CircularArrow(p, QPointF(33, 33), 9, kOrange);
    };
    icons["batch"] = [](QPainter& p) {
        Stack(p);
        Gear(p, QPointF(36, 36), 10, kOrange);
    };
    icons["Web"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(24, 24), 19, 19);
        p.setPen(Pen(kPaper, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(24, 24), 8, 18);
        p.drawLine(QPointF(6, 24), QPointF(42, 24));
        p.drawLine(QPointF(24, 6), QPointF(24, 42));
        p.drawArc(QRectF(8, 2, 32, 18), 200 * 16, 140 * 16);
        p.drawArc(QRectF(8, 28, 32, 18), 20 * 16, 140 * 16);
    };
    icons["Statistic"] = [](QPainter& p) {
        const QColor bars[4] = {kBlue, kGreen, kOrange, kRed};
        const qreal heights[4] = {16, 28, 22, 36};
        for (int i = 0; i < 4; ++i) {
            p.setPen(Pen(kDark, 2));
            p.setBrush(bars[i]);
            // y grows downwards, so a bar of height h starts at 42 - h and all four stand on 42.
            // The base line is drawn after them at 43 and hides their lower outlines.
            p.drawRect(QRectF(5 + i * 10, 42 - heights[i], 8, heights[i]));
        }
        p.setPen(Pen(kInk, 2.5));
        p.drawLine(QPointF(3, 43), QPointF(45, 43));
    };
    icons["Benchmark"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(QColor(0x40, 0x3a, 0x34));
        // The dial, the coloured arcs and the needle share the centre (24, 28): the rectangles are
        // 40 and 30 wide around it. Counted anticlockwise from the right, red takes 0 to 45
        // degrees, orange 45 to 100 and green 100 to 180, which fills the half circle without a
        // gap. Changing one span means moving the start of the next.
        p.drawPie(QRectF(4, 8, 40, 40), 0, 180 * 16);
        p.setPen(Pen(kGreen, 4.5));
        p.drawArc(QRectF(9, 13, 30, 30), 100 * 16, 80 * 16);
        p.setPen(Pen(kOrange, 4.5));
        p.drawArc(QRectF(9, 13, 30, 30), 45 * 16, 55 * 16);
        p.setPen(Pen(kRed, 4.5));
        p.drawArc(QRectF(9, 13, 30, 30), 0, 45 * 16);
        p.setPen(Pen(kPaper, 3.5));
        p.drawLine(QPointF(24, 28), QPointF(35, 17));
    };
    icons["UpdateCheck"] = [](QPainter& p) {
        CircularArrow(p, QPointF(24, 24), 15, kBlue);
        Badge(p, QPointF(36, 36), kGreen, "ok");
    };
    icons["About"] = [](QPainter& p) {
        // Badge has a fixed radius of 10, so the full-size sign is made by scaling the painter by
        // 1.9 around the middle of the icon: the disc gets a radius of 19, and its outline and the
        // letter grow with it.
        p.save();
        p.translate(24, 24);
        p.scale(1.9, 1.9);
        Badge(p, QPointF(0, 0), kBlue, "i");
        p.restore();
    };
    icons["help"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(24, 24), 19, 19);
        Text(p, QRectF(4, 4, 40, 40), "?", 28, Qt::white);
    };
    icons["ShortCutWindow"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kInkDim);
        p.drawRoundedRect(QRectF(3, 12, 42, 26), 4, 4);
        p.setBrush(kPaper);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 5; ++c) p.drawRoundedRect(QRectF(7 + c * 7.5, 16 + r * 7.5, 5.5, 5.5), 1, 1);
        p.drawRoundedRect(QRectF(13, 31, 22, 4.5), 1, 1);
    };
    icons["RawFormatWindow"] = [](QPainter& p) {
        Page(p, QRectF(8, 4, 32, 40));
        Text(p, QRectF(8, 12, 32, 24), "RAW", 11, kBlue.darker(130));
    };
    icons["showExifInfo"] = [](QPainter& p) {
        Page(p, QRectF(8, 4, 32, 40));
        p.setPen(Pen(kInkDim, 3));
        // Odd rows end at 28 and even ones at 33, so that the lines look like running text and not
        // like a grid.
        for (int i = 0; i < 4; ++i) p.drawLine(QPointF(14, 16 + i * 7), QPointF(i % 2 ? 28 : 33, 16 + i * 7));
        Badge(p, QPointF(35, 36), kBlue, "i");
    };
    icons["histogramm"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(QColor(0x28, 0x26, 0x24));
        p.drawRoundedRect(QRectF(3, 6, 42, 36), 4, 4);
        QPainterPath hist;
        hist.moveTo(5, 40);
        hist.cubicTo(12, 40, 12, 14, 20, 18);
        hist.cubicTo(27, 22, 28, 34, 33, 26);
        hist.cubicTo(37, 20, 40, 36, 43, 40);
        hist.closeSubpath();
        QLinearGradient g(0, 14, 0, 40);
        g.setColorAt(0, kInk);
        g.setColorAt(1, kInkDim);
        p.setPen(Pen(kPaper, 1.5));
        p.setBrush(g);
        p.drawPath(hist);
    };
    icons["HideInterface"] = [](QPainter& p) {
        Monitor(p, QRectF(4, 6, 40, 32));
        const QColor c = kPaper;
        Arrow(p, QPointF(17, 17), QPointF(10, 11), c, 3);
        Arrow(p, QPointF(31, 17), QPointF(38, 11), c, 3);
        Arrow(p, QPointF(17, 27), QPointF(10, 33), c, 3);
        Arrow(p, QPointF(31, 27), QPointF(38, 33), c, 3);
    };
    icons["FrameColor"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        QLinearGradient g(4, 4, 44, 44);
        g.setColorAt(0, kOrange);
        g.setColorAt(1, kPurple);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(4, 4, 40, 40), 4, 4);
        Photo(p, QRectF(12, 13, 24, 22));
    };
    // The piece is shared by the three add-on icons, which copy the lambda and add a badge. The
    // two knobs are half circles added with arcTo, which first draws a straight line from the
    // current point to the start of the arc. The sweep of -180 runs clockwise, so both knobs bulge
    // outwards, one at the top and one on the right.
    auto puzzle = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(kGreen);
        QPainterPath piece;
        piece.moveTo(6, 12);
        piece.lineTo(16, 12);
        piece.arcTo(QRectF(16, 5, 10, 10), 180, -180);
        piece.lineTo(36, 12);
        piece.lineTo(36, 22);
        piece.arcTo(QRectF(34, 22, 10, 10), 90, -180);
        piece.lineTo(36, 40);
        piece.lineTo(6, 40);
        piece.closeSubpath();
        p.drawPath(piece);
    };
    icons["AddonImport"] = [puzzle](QPainter& p) {
        puzzle(p);
        Badge(p, QPointF(36, 37), kBlue, "+");
    };
    icons["AddonRemove"] = [puzzle](QPainter& p) {
        puzzle(p);
        Badge(p, QPointF(36, 37), kRed, "x");
    };
    icons["AddonInfo"] = [puzzle](QPainter& p) {
        puzzle(p);
        Badge(p, QPointF(36, 37), kBlue, "i");
    };
    const QColor styleColors[7] = {QColor(88, 85, 101), QColor(100, 97, 75), QColor(101, 101, 101),
                                   QColor(191, 191, 191), QColor(79, 79, 100), QColor(100, 69, 69),
                                   QColor(100, 84, 70)};
    for (int i = 0; i < 7; ++i) {
        const QColor c = styleColors[i];
        icons[QString("StyleSheet%1").arg(i + 1)] = [c](QPainter& p) { Swatch(p, c); };
    }
    icons["StyleSheetFree"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        QConicalGradient g(24, 24, 0);
        const QColor hues[7] = {kRed, kOrange, kYellow, kGreen, kBlue, kPurple, kRed};
        for (int i = 0; i < 7; ++i) g.setColorAt(i / 6.0, hues[i]);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(6, 6, 36, 36), 7, 7);
    };
    icons["StyleMenu"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(QColor(0xd8, 0xb8, 0x88));
        QPainterPath palette;
        // The thumb hole is a second ellipse inside the first; the odd-even rule leaves it
        // unpainted, so the hole is transparent. The four dots of paint are placed clear of it.
        palette.addEllipse(QRectF(4, 8, 40, 32));
        palette.addEllipse(QRectF(26, 26, 9, 9));
        palette.setFillRule(Qt::OddEvenFill);
        p.drawPath(palette);
        const QColor dots[4] = {kRed, kYellow, kGreen, kBlue};
        const QPointF at[4] = {{13, 20}, {22, 14}, {32, 16}, {13, 30}};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(dots[i]);
            p.drawEllipse(at[i], 4, 4);
        }
    };
    icons["FontFamilyMenu"] = [](QPainter& p) {
        Text(p, QRectF(0, 2, 30, 44), "A", 34, kInk);
        Text(p, QRectF(22, 12, 26, 34), "a", 24, kBlue, false);
    };
    icons["FontMenu"] = [](QPainter& p) {
        Text(p, QRectF(0, 4, 32, 40), "A", 32, kInk);
        Arrow(p, QPointF(39, 28), QPointF(39, 8), kGreen, 3);
        Arrow(p, QPointF(39, 28), QPointF(39, 44), kGreen, 3);
    };
    icons["FontFamilyMenu_Reset"] = [](QPainter& p) {
        Text(p, QRectF(0, 2, 34, 42), "A", 32, kInk);
        Badge(p, QPointF(36, 36), kOrange, "x");
    };
    icons["FontFamilyMenu_Entry"] = [](QPainter& p) { Text(p, QRectF(4, 4, 40, 40), "a", 30, kInk, false); };
    for (int i = 1; i <= 5; ++i) {
        icons[QString("FontSize%1").arg(i)] = [i](QPainter& p) {
            // The five sizes grow in equal steps of 6: 20, 26, 32, 38 and 44. The text rectangle
            // is the whole icon, so the letter stays centred while it grows.
            Text(p, QRectF(0, 0, 48, 48), "A", 14 + i * 6, kInk);
        };
    }
    auto magnifier = [](QPainter& p) {
        // Shared by the zoom icons and the loupe of the compare bar. The lens is centred on (20,
        // 20) with a radius of 14, so a sign that belongs inside it has to be centred there and
        // not on the middle of the icon; the plus and minus strokes span 13 to 27 for that reason.
        p.setPen(Pen(kDark, 2));
        p.setBrush(QColor(0xc8, 0xe4, 0xf8, 120));
        p.drawEllipse(QPointF(20, 20), 14, 14);
        p.setPen(Pen(kInk, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(20, 20), 14, 14);
        p.setPen(Pen(kInk, 6));
        p.drawLine(QPointF(31, 31), QPointF(43, 43));
    };
    icons["zoomIn"] = [magnifier](QPainter& p) {
        magnifier(p);
        p.setPen(Pen(kInk, 3.5));
        p.drawLine(QPointF(13, 20), QPointF(27, 20));
        p.drawLine(QPointF(20, 13), QPointF(20, 27));
    };
    icons["zoomOut"] = [magnifier](QPainter& p) {
        magnifier(p);
        p.setPen(Pen(kInk, 3.5));
        p.drawLine(QPointF(13, 20), QPointF(27, 20));
    };
    icons["zoomFit"] = [](QPainter& p) {
        Photo(p, QRectF(12, 14, 24, 20));
        p.setPen(Pen(kInk, 3.5));
        // Brackets at the four corners, turned inwards by the same comparison with 24 as in
        // PeakingTarget: for (43, 5) the strokes go 9 to the left and 9 down.
        for (const QPointF& c : {QPointF(5, 5), QPointF(43, 5), QPointF(5, 43), QPointF(43, 43)}) {
            const qreal sx = c.x() < 24 ? 1 : -1, sy = c.y() < 24 ? 1 : -1;
            p.drawLine(c, c + QPointF(9 * sx, 0));
            p.drawLine(c, c + QPointF(0, 9 * sy));
        }
    };
    icons["zoomActual"] = [](QPainter& p) {
        p.setPen(Pen(kDark, 2));
        p.setBrush(QColor(0x40, 0x3a, 0x34));
        p.drawRoundedRect(QRectF(3, 9, 42, 30), 5, 5);
        Text(p, QRectF(3, 9, 42, 30), "1:1", 17, kInk);
    };
    // The central preview's tool bar.
    auto eye = [](QPainter& p, const QColor& iris) {
        // A separate eye for the tool bar, with a dark opening, a light outline and a fixed size,
        // unlike Eye(). The control points at 4 and 44 pull the lids half way, so they reach y =
        // 14 and 34; the iris, with a radius of 8, fits between them.
        QPainterPath lid;
        lid.moveTo(4, 24);
        lid.quadTo(24, 4, 44, 24);
        lid.quadTo(24, 44, 4, 24);
        p.setPen(Pen(kInk, 3));
        p.setBrush(kDark);
        p.drawPath(lid);
        p.setPen(Qt::NoPen);
        p.setBrush(iris);
        p.drawEllipse(QPointF(24, 24), 8, 8);
        p.setBrush(kDark);
        p.drawEllipse(QPointF(24, 24), 3.5, 3.5);
    };
    auto bolt = [](QPainter& p, const QColor& c) {
        QPolygonF b;
        b << QPointF(28, 3) << QPointF(10, 27) << QPointF(22, 27) << QPointF(18, 45) << QPointF(38, 19)
          << QPointF(26, 19) << QPointF(30, 3);
        p.setPen(Pen(kDark, 2));
        p.setBrush(c);
        p.drawPolygon(b);
    };
    auto strike = [](QPainter& p) {
        // The switched-off icons draw their symbol in the dim tone and then this stroke over it,
        // so it has to be called last.
        p.setPen(Pen(kRed, 4.5));
        p.drawLine(QPointF(8, 40), QPointF(40, 8));
    };
    icons["PreviewMode"] = [eye](QPainter& p) { eye(p, kBlue); };
    icons["PreviewMode_off"] = [eye, strike](QPainter& p) {
        eye(p, kInkDim);
        strike(p);
    };
    icons["RealtimeMode"] = [bolt](QPainter& p) { bolt(p, kYellow); };
    icons["RealtimeMode_off"] = [bolt, strike](QPainter& p) {
        bolt(p, kInkDim);
        strike(p);
    };
    icons["RealtimeModeRefresh"] = [](QPainter& p) { CircularArrow(p, QPointF(24, 24), 16, kGreen, true); };
    icons["DisplayQuality"] = [](QPainter& p) {
        Monitor(p, QRectF(4, 8, 40, 28));
        p.setPen(Pen(kInk, 3));
        p.setBrush(Qt::NoBrush);
        QPainterPath wave;
        wave.moveTo(10, 28);
        wave.cubicTo(18, 8, 26, 34, 38, 14);
        p.drawPath(wave);
        p.drawLine(QPointF(18, 42), QPointF(30, 42));
    };
    icons["BorderPixel"] = [](QPainter& p) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // Marks the cells whose x + y is 0, 3 or 6. The sums 0 and 6 are even and turn
                // red, the 3 is odd and gives a blue diagonal of four cells; the remaining cells
                // stay dim.
                const bool clipped = (x + y) % 3 == 0;
                p.setPen(Pen(kDark, 1.5));
                p.setBrush(clipped ? ((x + y) % 2 ? kBlue : kRed) : kInkDim);
                p.drawRect(QRectF(5 + x * 10, 5 + y * 10, 9, 9));
            }
    };
    icons["Zoom1to1"] = [](QPainter& p) {
        p.setPen(Pen(kInk, 2.5));
        p.setBrush(kDark);
        p.drawRoundedRect(QRectF(4, 8, 40, 32), 4, 4);
        Text(p, QRectF(4, 8, 40, 32), "1:1", 15, kInk);
    };
    icons["ZoomFit2Screen"] = [](QPainter& p) {
        p.setPen(Pen(kInk, 2.5));
        p.setBrush(kDark);
        p.drawRoundedRect(QRectF(4, 8, 40, 32), 4, 4);
        Arrow(p, QPointF(18, 20), QPointF(9, 13), kInk, 3);
        Arrow(p, QPointF(30, 20), QPointF(39, 13), kInk, 3);
        Arrow(p, QPointF(18, 28), QPointF(9, 35), kInk, 3);
        Arrow(p, QPointF(30, 28), QPointF(39, 35), kInk, 3);
    };
    icons["Geometrie"] = [](QPainter& p) {
        p.setPen(Pen(kInk, 3));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(6, 40), QPointF(42, 40));
        p.drawLine(QPointF(8, 42), QPointF(8, 6));
        p.setPen(Pen(kOrange, 3));
        p.drawLine(QPointF(8, 40), QPointF(38, 10));
        // The arc is centred on (8, 40), where the orange line starts, and has a radius of 14.
        // That line rises at 45 degrees, which is just the span of the arc, so it marks the angle
        // between the line and the base. Moving one of them means moving the other.
        p.drawArc(QRectF(-6, 26, 28, 28), 0, 45 * 16);
    };
    icons["ImageCrop"] = [](QPainter& p) {
        p.setPen(Pen(kInk, 4));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF() << QPointF(12, 4) << QPointF(12, 36) << QPointF(44, 36));
        p.drawPolyline(QPolygonF() << QPointF(4, 12) << QPointF(36, 12) << QPointF(36, 44));
    };
    icons["Mirror"] = [](QPainter& p) {
        p.setPen(QPen(kInkDim, 2, Qt::DashLine));
        p.drawLine(QPointF(24, 4), QPointF(24, 44));
        p.setPen(Pen(kDark, 2));
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF() << QPointF(20, 10) << QPointF(20, 38) << QPointF(4, 38));
        p.setBrush(kInkDim);
        p.drawPolygon(QPolygonF() << QPointF(28, 10) << QPointF(28, 38) << QPointF(44, 38));
    };
    icons["Flip"] = [](QPainter& p) {
        p.setPen(QPen(kInkDim, 2, Qt::DashLine));
        p.drawLine(QPointF(4, 24), QPointF(44, 24));
        p.setPen(Pen(kDark, 2));
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF() << QPointF(10, 20) << QPointF(38, 20) << QPointF(38, 4));
        p.setBrush(kInkDim);
        p.drawPolygon(QPolygonF() << QPointF(10, 28) << QPointF(38, 28) << QPointF(38, 44));
    };
    icons["RotateLeft"] = [](QPainter& p) {
        Photo(p, QRectF(14, 16, 28, 24));
        CircularArrow(p, QPointF(18, 18), 12, kOrange, false);
    };
    icons["RotateRight"] = [](QPainter& p) {
        Photo(p, QRectF(6, 16, 28, 24));
        CircularArrow(p, QPointF(30, 18), 12, kOrange, true);
    };
    // The groups come after the entries above and write into the same map. They do not read
    // entries of other groups, just a few they have made themselves, so their order matters only
    // if two of them use the same name.
    AddFinishPanelIcons(icons);
    AddLutAreaIcons(icons);
    AddToolIcons(icons);
    AddCropIcons(icons);
    AddButtonFaceIcons(icons);
    // The compare window's bar: split and side-by-side arrangements (a grey original, a coloured
    // result), the radar, the loupe and where the loupe sits; the panorama viewer's inversions.
    // The original's part of a picture drawn in grey.
    auto half = [](QPainter& p, QRectF r, bool) {
        // Source-atop paints where the picture already has coverage and keeps the transparency of
        // the rest, so the grey does not fill the empty corners around the photo. It needs the
        // photo underneath and has to be called after it. The restore brings back normal painting
        // for the dividing line. With an alpha of 200 the scene still shows faintly through the
        // grey.
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(r, QColor(0x9a, 0x9a, 0x9a, 200));
        p.restore();
    };
    for (int mode = 0; mode < 4; ++mode) {
        icons[QString("SRCompare_DisplayType_%1").arg(mode)] = [mode, half](QPainter& p) {
            // Modes 0 and 1 divide one picture, modes 2 and 3 put two side by side; within each
            // pair the even mode has the coloured result on the left. The grey goes to the other
            // side: in mode 0 it covers 24 to 44, in mode 1 it covers 4 to 24.
            const bool resultLeft = mode == 0 || mode == 2;
            if (mode < 2) {
                const QRectF whole(4, 10, 40, 28);
                Photo(p, whole);
                half(p, QRectF(resultLeft ? 24 : 4, 10, 20, 28), false);
                p.setPen(Pen(kYellow, 2.5));
                p.drawLine(QPointF(24, 6), QPointF(24, 42));
            } else {
                Photo(p, QRectF(2, 13, 21, 22));
                Photo(p, QRectF(25, 13, 21, 22));
                half(p, QRectF(resultLeft ? 25 : 2, 13, 21, 22), false);
            }
        };
    }
    icons["SRCompare_Radar"] = [](QPainter& p) {
        Photo(p, QRectF(4, 8, 40, 32));
        p.setPen(Pen(Qt::white, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(17, 16, 14, 11));
    };
    icons["SRCompare_Zoom"] = [magnifier](QPainter& p) {
        magnifier(p);
        Text(p, QRectF(8, 8, 24, 24), "x", 16, kInk);
    };
    icons["SRCompare_ZoomMode1"] = [](QPainter& p) {
        p.setPen(Pen(kInk, 3));
        p.setBrush(QColor(0xc8, 0xe4, 0xf8, 120));
        p.drawEllipse(QPointF(24, 24), 17, 17);
        p.setPen(Pen(kOrange, 3));
        p.drawLine(QPointF(24, 17), QPointF(24, 31));
        p.drawLine(QPointF(17, 24), QPointF(31, 24));
    };
    icons["SRCompare_ZoomMode2"] = [](QPainter& p) {
        p.setPen(Pen(kInk, 3));
        p.setBrush(QColor(0xc8, 0xe4, 0xf8, 120));
        p.drawEllipse(QPointF(30, 30), 14, 14);
        p.setPen(Pen(kOrange, 3));
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        p.drawLine(QPointF(12, 6), QPointF(12, 18));
    };
    icons["MouseInvertVertikal"] = [](QPainter& p) {
        Arrow(p, QPointF(24, 24), QPointF(24, 6), kInk, 4);
        Arrow(p, QPointF(24, 24), QPointF(24, 42), kOrange, 4);
    };
    icons["MouseInvertHorizontal"] = [](QPainter& p) {
        Arrow(p, QPointF(24, 24), QPointF(6, 24), kInk, 4);
        Arrow(p, QPointF(24, 24), QPointF(42, 24), kOrange, 4);
    };
    return icons;
}

// Paints one drawing into a square image of the given size. A new QImage holds undefined pixels,
// so it is cleared to transparent first. The scale maps the 48-unit grid to the image: at size 16
// a unit is a third of a pixel. The painter is declared after the image so that it is destroyed
// first, as it must not outlive the device it paints on.
QImage Render(const Draw& draw, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.scale(size / 48.0, size / 48.0);
    draw(p);
    return image;
}

// The program's mark: an aperture of six blades around a bright centre.
void Aperture(QPainter& p, QPointF c, qreal r) {
    // Each blade covers a sector of 60 degrees between 0.34 r and r, but its last corner is turned
    // 0.5 radians, almost 29 degrees, beyond the sector. It thereby leans over its neighbour,
    // which gives the twisted look of an aperture. The blades are painted in turn, so a later one
    // overlaps the one before it.
    const QColor blades[6] = {QColor(0xe8, 0x8a, 0x3c), QColor(0xe8, 0xb0, 0x48), QColor(0xd8, 0xc8, 0x70),
                              QColor(0x78, 0xb0, 0xd8), QColor(0x58, 0x88, 0xc8), QColor(0xb0, 0x70, 0xa8)};
    for (int i = 0; i < 6; ++i) {
        const qreal a0 = i * M_PI / 3.0, a1 = a0 + M_PI / 3.0;
        QPainterPath blade;
        blade.moveTo(c + QPointF(std::cos(a0) * r * 0.34, std::sin(a0) * r * 0.34));
        blade.lineTo(c + QPointF(std::cos(a0) * r, std::sin(a0) * r));
        // The corner points are computed with y pointing down, whereas arcTo counts degrees with y
        // pointing up. The angle and the sweep are therefore negated; otherwise the rim would be
        // drawn on the wrong side and a line would cross the mark.
        blade.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -a0 * 180 / M_PI, -60);
        blade.lineTo(c + QPointF(std::cos(a1 + 0.5) * r * 0.34, std::sin(a1 + 0.5) * r * 0.34));
        blade.closeSubpath();
        p.setPen(QPen(QColor(0x20, 0x1c, 0x18), r * 0.04));
        p.setBrush(blades[i]);
        p.drawPath(blade);
    }
    // The glow has a radius of 0.4 r, a little more than the inner ends of the blades at 0.34 r,
    // so it covers the opening and fades out on the blades.
    QRadialGradient light(c, r * 0.4);
    light.setColorAt(0, QColor(255, 250, 235));
    light.setColorAt(1, QColor(255, 230, 180, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(c, r * 0.4, r * 0.4);
}

// Writes the name and sets a small raised second word behind it. The position of the second word
// follows from the measured width of the first, so it fits whatever font is substituted. At size
// 76 the second font is 31 pixels, the gap 9.12 and the word is raised by 15.2. `r` gives the left
// edge and the vertical centre; the second word extends to the right independently of its width.
void Wordmark(QPainter& p, QRectF r, qreal size, const QColor& colour, const QColor& accent) {
    QFont font("DejaVu Sans");
    font.setPixelSize(int(size));
    font.setWeight(QFont::Light);
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, "lumora");
    QFont pro("DejaVu Sans");
    pro.setPixelSize(int(size * 0.42));
    pro.setBold(true);
    p.setFont(pro);
    p.setPen(accent);
    // Measured with `font`, not with `pro`, because the width wanted is that of the first word
    // including its letter spacing of 108%.
    const qreal w = QFontMetricsF(font).boundingRect("lumora").width();
    p.drawText(QRectF(r.left() + w + size * 0.12, r.top() - size * 0.2, size * 2, r.height()),
               Qt::AlignLeft | Qt::AlignVCenter, "PRO");
}

// Draws in plain pixels, without the 48-unit grid of the icons. The ground stays transparent, so
// the page behind the picture shows through. The mark has a radius of 86 around (110, 110) and
// ends at 196, which leaves a margin before the name begins at 220.
QImage StartPicture() {
    QImage image(620, 260, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    Aperture(p, QPointF(110, 110), 86);
    Wordmark(p, QRectF(220, 50, 400, 110), 76, QColor(0xe8, 0xe0, 0xd4), QColor(0xe8, 0xa0, 0x4a));
    QFont font("DejaVu Sans");
    font.setPixelSize(19);
    p.setFont(font);
    p.setPen(QColor(0xa8, 0xa0, 0x96));
    p.drawText(QRectF(226, 150, 400, 30), Qt::AlignLeft | Qt::AlignVCenter,
               "HDR  \u00b7  Tone Mapping  \u00b7  Finishing");
    // No sentence below the name: a picture cannot follow the user-interface language.
    return image;
}

// Unlike the start picture this one is opaque: the gradient fills the whole image, which is also
// why no clearing is needed first. Leaving part of it unpainted would show undefined pixels. Mark
// and name are placed like those of the start picture, a little smaller.
QImage SplashPicture() {
    QImage image(640, 360, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QLinearGradient g(0, 0, 0, 360);
    g.setColorAt(0, QColor(0x36, 0x31, 0x2c));
    g.setColorAt(1, QColor(0x1c, 0x1a, 0x17));
    p.fillRect(image.rect(), g);
    p.setPen(QPen(QColor(0x5d, 0x56, 0x4f), 2));
    p.setBrush(Qt::NoBrush);
    // A pen 2 pixels wide is centred on its line, so the rectangle is inset by 1: the border then
    // fills exactly the outermost two pixels on each side instead of losing half of its width
    // outside the image.
    p.drawRect(QRectF(1, 1, 638, 358));
    Aperture(p, QPointF(150, 160), 80);
    Wordmark(p, QRectF(255, 105, 380, 110), 68, QColor(0xe8, 0xe0, 0xd4), QColor(0xe8, 0xa0, 0x4a));
    QFont font("DejaVu Sans");
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(QColor(0xa8, 0xa0, 0x96));
    // The version is drawn into the picture, so a new one takes an edit here and another run of
    // the tool. The digits match kPresetVersionNumber in pp_user_presets.h, 43303822, but this
    // tool does not include that header, so the two have to be kept in step by hand.
    p.drawText(QRectF(260, 200, 360, 30), Qt::AlignLeft | Qt::AlignVCenter, "Version 4.33.03822");
    return image;
}

// Draws the small mark with its two lines of text at 128 x 68. main() stores it as it is for the
// large icon folder and reduces it to 30 x 16 for the small one; the proportions are nearly equal,
// 1.88 to 1, so the reduced logo is not distorted.
QImage Logo() {
    QImage image(128, 68, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    Aperture(p, QPointF(30, 34), 25);
    QFont font("DejaVu Sans");
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0xe8, 0xe0, 0xd4));
    p.drawText(QRectF(60, 6, 68, 34), Qt::AlignLeft | Qt::AlignVCenter, "4");
    // The painter works with a copy of the font, so the changed size takes effect only through the
    // next setFont. The bold setting carries over from the first line.
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(QColor(0xe8, 0xa0, 0x4a));
    p.drawText(QRectF(60, 32, 68, 28), Qt::AlignLeft | Qt::AlignVCenter, "PRO");
    return image;
}

// Draws a check mark or a chevron as a rounded line of 4 pixels on a transparent 26 x 26 image.
// "check" and "up" are the kinds it tells apart; any other text gives the arrow that points down.
// The colour is the single thing that separates the normal, hover, pressed and disabled states, so
// their shapes cover each other exactly when they are exchanged.
QImage Indicator(const QString& kind, const QColor& colour) {
    QImage image(26, 26, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (kind == "check") {
        QPolygonF tick;
        tick << QPointF(5, 13) << QPointF(11, 19) << QPointF(21, 7);
        p.drawPolyline(tick);
    } else {
        QPolygonF arrow;
        if (kind == "up") arrow << QPointF(5, 17) << QPointF(13, 9) << QPointF(21, 17);
        else arrow << QPointF(5, 9) << QPointF(13, 17) << QPointF(21, 9);
        p.drawPolyline(arrow);
    }
    return image;
}

// The film strip drawn along the top and bottom edges of the preview during real-time slider
// playback: a dark band with light sprocket holes, seamless when repeated sideways (64 wide, a
// hole every 16 pixels).
QImage FilmStrip() {
    // An overload without parameters, separate from the FilmStrip that paints into an icon. The
    // holes start 4 pixels into each 16-pixel step and are 8 wide, so the gap between two of them
    // is 8. The last one ends at 60, and the 4 pixels left there plus the first 4 of the next copy
    // make up the same 8, which hides the seam.
    QImage image(64, 22, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x14, 0x12, 0x10, 210));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(0, 0, 64, 1.5), QColor(0x3a, 0x36, 0x30));
    p.fillRect(QRectF(0, 20.5, 64, 1.5), QColor(0x3a, 0x36, 0x30));
    p.setBrush(QColor(0xd8, 0xd2, 0xc6, 230));
    for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(i * 16 + 4, 6, 8, 10), 2, 2);
    return image;
}


// ---- The preset pickers' pictures ---------------------------------------------------------------


QRgb MixRgb(const QColor& a, const QColor& b, float t) {
    // Blends two colours channel by channel; t = 0 gives `a` and t = 1 gives `b`. The clamp lets
    // GradientPicture pass weights outside that range without a channel overflowing. Half way
    // between 0x2a and 0xf0 the red channel is 42 + 198 x 0.5 = 141. qRgb sets full opacity, so
    // the result is also a valid premultiplied pixel.
    t = std::clamp(t, 0.0f, 1.0f);
    return qRgb(int(std::lround(a.red() + (b.red() - a.red()) * t)), int(std::lround(a.green() + (b.green() - a.green()) * t)),
                int(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
}

// One gradient preset as the weight of its region over a square picture: light where the filter
// applies, dark where it does not, and a dot at the region's centre.
QImage GradientPicture(const float* g, int size) {
    // Reads eight values from `g`, indices 0 to 7, so the pointer has to lead to at least that
    // many. The centre and the radii are fractions of the picture and not pixels, which makes the
    // result independent of `size`. The upper limit of 0.95 for the hardness keeps the division by
    // 1 - hardness below away from zero.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    const QColor off(0x2a, 0x27, 0x24), on(0xf0, 0xd8, 0xa8);
    const float hardness = std::clamp(g[3], 0.0f, 0.95f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The half added to x and y samples the middle of a pixel, so a region centred at 0.5
            // comes out symmetric. The offsets are then divided by the radii, with 0.01 as the
            // smallest divisor so that a radius of 0 cannot divide by zero. After that the edge of
            // the ellipse lies at the distance 1 in every direction.
            const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            const float dx = (u - g[6]) / std::max(g[1], 0.01f), dy = (v - g[7]) / std::max(g[2], 0.01f);
            const float d = std::sqrt(dx * dx + dy * dy);
            // t is 0 inside the hard core, rises evenly from there and reaches 1 at the edge. With
            // a hardness of 0.5, a pixel at distance 0.75 gets t = 0.5. The weight is 1 - t raised
            // to 0.5 + g[4] and multiplied by g[5]; for g[4] = 0.5 the exponent is 1 and the
            // weight is half of g[5].
            const float t = std::clamp((d - hardness) / (1.0f - hardness), 0.0f, 1.0f);
            const float w = std::pow(1.0f - t, 0.5f + g[4]) * g[5];
            // A first value of 2 exchanges inside and outside by using 1 - w; other values leave
            // the weight as it is. MixRgb turns the weight into a colour between dark and light.
            image.setPixel(x, y, MixRgb(off, on, g[0] == 2 ? 1.0f - w : w));
        }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0x5d, 0x56, 0x4f), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, size - 2, size - 2));
    p.setPen(QPen(QColor(0x20, 0x1d, 0x1a), 1.5));
    p.setBrush(kOrange);
    // The centre of a region may lie at the border of the picture or outside it. The dot is held
    // at least 5 pixels inside, between 5 and 79 for a size of 84, so it stays completely visible.
    p.drawEllipse(QPointF(std::clamp(g[6] * size, 5.0f, size - 5.0f), std::clamp(g[7] * size, 5.0f, size - 5.0f)), 3.5, 3.5);
    return image;
}

// The scene of the grain and style pictures: evening sky, sun, mountains, a lake and a shore.
QImage Landscape(int w, int h) {
    // The scene is described on a grid of 100 x 75 and stretched to the requested size on each
    // axis separately, so it fills the image without a border. The sky covers the entire grid
    // first, which matters because the new image is not cleared. From there the layers go from far
    // to near, and each later one hides the lower part of those before it.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(w / 100.0, h / 75.0);
    QLinearGradient sky(0, 0, 0, 42);
    sky.setColorAt(0, QColor(0x2c, 0x4f, 0x8c));
    sky.setColorAt(0.6, QColor(0x8c, 0x9c, 0xc4));
    sky.setColorAt(1, QColor(0xf2, 0xb8, 0x78));
    p.fillRect(QRectF(0, 0, 100, 75), sky);
    QRadialGradient sun(QPointF(68, 36), 22);
    sun.setColorAt(0, QColor(0xff, 0xf4, 0xd0));
    sun.setColorAt(0.18, QColor(0xff, 0xe0, 0x98));
    sun.setColorAt(1, QColor(0xff, 0xc0, 0x80, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(68, 36), 22, 22);
    // The far range closes at y = 44, exactly where the lake begins, so the two meet without a
    // gap. The snow cap below repeats the summit at (38, 16) and has to move with it.
    QPainterPath far;
    far.moveTo(0, 44);
    far.lineTo(0, 30);
    far.lineTo(14, 22);
    far.lineTo(24, 28);
    far.lineTo(38, 16);
    far.lineTo(52, 30);
    far.lineTo(60, 26);
    far.lineTo(78, 38);
    far.lineTo(90, 30);
    far.lineTo(100, 34);
    far.lineTo(100, 44);
    far.closeSubpath();
    QLinearGradient farShade(0, 16, 0, 44);
    farShade.setColorAt(0, QColor(0x6c, 0x74, 0x98));
    farShade.setColorAt(1, QColor(0x44, 0x4a, 0x6c));
    p.setBrush(farShade);
    p.drawPath(far);
    p.setBrush(QColor(0xee, 0xf2, 0xf8));
    QPainterPath snow;
    snow.moveTo(38, 16);
    snow.lineTo(43, 21);
    snow.lineTo(40, 20);
    snow.lineTo(37, 22);
    snow.lineTo(34, 20);
    snow.closeSubpath();
    p.drawPath(snow);
    QLinearGradient lake(0, 44, 0, 62);
    lake.setColorAt(0, QColor(0xd8, 0xa8, 0x78));
    lake.setColorAt(1, QColor(0x2a, 0x44, 0x70));
    // The lake is painted after the sun and the mountains and cuts both off at y = 44. The sun's
    // glow has its centre at 36 and a radius of 22, so without this its lower part would reach
    // down to 58.
    p.fillRect(QRectF(0, 44, 100, 31), lake);
    p.setBrush(QColor(0xff, 0xe8, 0xb0, 150));
    // The reflection consists of six thin bars below the sun. They lie 2.2 apart, become narrower
    // from 10 to 5, and every second one is shifted by 2, which breaks up the column of light.
    for (int i = 0; i < 6; ++i) p.drawRect(QRectF(63 + (i % 2) * 2, 46 + i * 2.2, 10 - i, 0.8));
    QPainterPath shore;
    shore.moveTo(0, 75);
    shore.lineTo(0, 56);
    shore.cubicTo(18, 50, 30, 60, 46, 62);
    shore.cubicTo(60, 64, 72, 66, 100, 60);
    shore.lineTo(100, 75);
    shore.closeSubpath();
    QLinearGradient grass(0, 52, 0, 75);
    grass.setColorAt(0, QColor(0x5c, 0x8a, 0x3c));
    grass.setColorAt(1, QColor(0x1c, 0x2e, 0x14));
    p.setBrush(grass);
    p.drawPath(shore);
    p.setBrush(QColor(0x1a, 0x24, 0x12));
    for (int i = 0; i < 5; ++i) {
        // The trees move right in steps of 5.5 while their feet rise a little, and the height
        // changes between 12, 15 and 18. The tip is computed from the foot, so a tree stays on its
        // base line when the height is changed.
        const qreal x = 8 + i * 5.5, base = 58 - i * 0.6, tall = 12 + (i % 3) * 3;
        QPolygonF tree;
        tree << QPointF(x, base - tall) << QPointF(x + 3, base) << QPointF(x - 3, base);
        p.drawPolygon(tree);
    }
    return image;
}

// Applies f(r, g, b, x, y) to every pixel; channels 0..1.
template <typename F>
QImage Toned(QImage image, F f) {
    // Works on a copy: the conversion to opaque RGB gives 32 bits a pixel, which the direct access
    // through QRgb needs, and the caller's image is left as it was. That lets StylePicture use one
    // landscape as its source for whichever style is asked for.
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The function receives the three channels as one array and changes it in place, along
            // with the position as a fraction of width and height. Pixels are visited row by row
            // from the top left, an order on which the grain depends, since its generator advances
            // by one step with each call.
            float c[3] = {qRed(row[x]) / 255.0f, qGreen(row[x]) / 255.0f, qBlue(row[x]) / 255.0f};
            f(c, float(x) / image.width(), float(y) / image.height());
            // Values are brought back into 0 to 1 only here, after the function is done. A style
            // can therefore chain several steps that go beyond the range in between: 1.2 is stored
            // as 255 and -0.01 as 0. A function that changes nothing gives back the same channel
            // values.
            row[x] = qRgb(int(std::lround(std::clamp(c[0], 0.0f, 1.0f) * 255)),
                          int(std::lround(std::clamp(c[1], 0.0f, 1.0f) * 255)),
                          int(std::lround(std::clamp(c[2], 0.0f, 1.0f) * 255)));
        }
    }
    return image;
}

// Moves each channel away from or towards the pixel's grey value: 0 gives grey, 1 leaves the
// colour alone, more than 1 strengthens it. The weights add up to 1, so the grey value itself is
// kept. For (0.8, 0.4, 0.4) it is 0.5196, and an amount of 1.4 gives about 0.912 and 0.352. The
// results may leave the range 0 to 1; Toned limits them.
void Saturate(float c[3], float amount) {
    const float l = 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
    for (int i = 0; i < 3; ++i) c[i] = l + (c[i] - l) * amount;
}
// Stretches the channels around `pivot`, which itself does not move: a lower pivot brightens more
// of the picture, a higher one darkens more. With 1.6 and 0.55, 0.8 becomes 0.95 and 0.2 becomes
// -0.01, which Toned later turns into black.
void Contrast(float c[3], float amount, float pivot = 0.5f) {
    for (int i = 0; i < 3; ++i) c[i] = pivot + (c[i] - pivot) * amount;
}
// Returns the factor by which a pixel is darkened: 1 in the middle, falling with the square of the
// distance. The limit of 1 is reached just before the corners, where 0.5 x 2.2 = 1.1, so a corner
// gets exactly 1 - strength. At the middle of an edge a strength of 0.55 gives 1 - 0.55 x 0.55 =
// 0.6975.
float Vignette(float x, float y, float strength) {
    const float dx = x - 0.5f, dy = y - 0.5f;
    return 1.0f - strength * std::min(1.0f, (dx * dx + dy * dy) * 2.2f);
}

// The grain picker's pictures: the scene clean (1) and with film grain (2).
QImage GrainPicture(int n) {
    QImage image = Landscape(496, 376);
    // The clean picture goes through Toned as well, with a function that does nothing, so that
    // both pictures leave here in the same pixel format and differ in the grain alone.
    if (n == 1) return Toned(image, [](float*, float, float) {});
    // The start value is fixed, so each run of the tool produces the same grain. The lambda holds
    // it by reference and carries the state from pixel to pixel; that is valid because Toned has
    // finished before this function returns. The unsigned arithmetic wraps around at 32 bits,
    // which the generator relies on.
    quint32 seed = 0x2545f491u;
    return Toned(image, [&seed](float* c, float, float) {
        seed = seed * 1664525u + 1013904223u;
        // Three bits of the state give 0 to 7; less 3.5 and divided by 3.5 this becomes -1 to 1 in
        // eight steps, and the factor limits the grain to 0.07 either way. The same amount goes to
        // all three channels, so the grain changes the brightness and adds no coloured specks.
        const float grain = (float((seed >> 24) & 7) - 3.5f) / 3.5f * 0.07f;
        const float l = 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
        // The weight is 1 at a grey value of 0.5 and falls to 0.5 at black and white, so the grain
        // is halved there and does not vanish.
        const float weight = 1.0f - std::fabs(l - 0.5f);  // strongest in the mid-tones
        for (int i = 0; i < 3; ++i) c[i] += grain * weight;
    });
}

// The HDR style picker's pictures: natural, vivid, painterly, dramatic, black and white.
QImage StylePicture(int n) {
    // Each style gets the same landscape and a function for one pixel, assembled from Saturate,
    // Contrast and Vignette. The number matches the one in the file name that main() writes;
    // numbers without a case of their own, 5 among them, give the black-and-white picture.
    const QImage image = Landscape(362, 242);
    switch (n) {
        case 1:
            return Toned(image, [](float* c, float, float) {
                Contrast(c, 1.08f);
                Saturate(c, 1.1f);
            });
        case 2:
            return Toned(image, [](float* c, float x, float y) {
                Saturate(c, 1.65f);
                Contrast(c, 1.25f, 0.45f);
                for (int i = 0; i < 3; ++i) c[i] *= Vignette(x, y, 0.15f);
            });
        case 3:
            return Toned(image, [](float* c, float, float) {
                Saturate(c, 1.4f);
                // Rounds the channel to tenths and mixes 45% of that with 55% of the original,
                // which suggests flat areas of paint but keeps some of the shading: 0.43 is
                // rounded to 0.4 and becomes 0.4165. The lines after it warm the result by lifting
                // the red and green of dark pixels and lowering the blue slightly.
                for (int i = 0; i < 3; ++i) c[i] = std::round(c[i] * 10.0f) / 10.0f * 0.45f + c[i] * 0.55f;
                c[0] = c[0] * 0.92f + 0.1f;
                c[1] = c[1] * 0.95f + 0.05f;
                c[2] -= 0.02f;
            });
        case 4:
            return Toned(image, [](float* c, float x, float y) {
                Saturate(c, 0.55f);
                Contrast(c, 1.6f, 0.55f);
                for (int i = 0; i < 3; ++i) c[i] *= Vignette(x, y, 0.55f);
            });
        default:
            return Toned(image, [](float* c, float x, float y) {
                const float l = 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
                // The grey value is stretched around the middle by 1.35 and then darkened towards
                // the corners. It is worked out before the channels are overwritten, and giving
                // the three of them the same value is what removes the colour.
                const float v = (0.5f + (l - 0.5f) * 1.35f) * Vignette(x, y, 0.2f);
                c[0] = c[1] = c[2] = v;
            });
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The Qt application object has to exist before any text is drawn, because the fonts depend on
    // it, so it comes before the check of the arguments. The resources folder is the one argument;
    // without it the tool ends with 1 and writes nothing.
    QGuiApplication app(argc, argv);
    if (argc < 2) return 1;
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // QImage::save does not create folders, so each target folder is made before the first file
    // goes into it. mkpath creates the missing parents too and accepts a folder that is already
    // there, which allows the tool to be run again over earlier results.
    root.mkpath("icons/silk/16x16");
    root.mkpath("icons/silk/48x48");
    root.mkpath("program/images");
    // Each icon is drawn anew for both sizes instead of being reduced from the large one, so lines
    // and text are smoothed for the actual pixels. The key becomes the file name. "help" is
    // written in the large size only.
    for (const auto& [name, draw] : Icons()) {
        if (name != "help") Render(draw, 16).save(root.filePath("icons/silk/16x16/" + name + ".png"));
        Render(draw, 48).save(root.filePath("icons/silk/48x48/" + name + ".png"));
    }
    const QImage logo = Logo();
    logo.scaled(30, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(root.filePath("icons/silk/16x16/NeutralLogo.png"));
    logo.save(root.filePath("icons/silk/48x48/NeutralLogo.png"));

    // Four tones stand for the normal, hover, pressed and disabled states of the check box. The
    // arrows use the same `off` tone when disabled and otherwise shades of their own. The file
    // names are what ties these pictures to the states, so they have to stay as they are when a
    // drawing changes.
    const QColor check(0x8c, 0xd0, 0x6c), hover(0xb0, 0xe8, 0x90), pressed(0x6a, 0xa8, 0x50), off(0x70, 0x6a, 0x64);
    const QColor arrow(0xd8, 0xd2, 0xc8);
    Indicator("check", check).save(root.filePath("checkbox_checked.png"));
    Indicator("check", hover).save(root.filePath("checkbox_checked_hover.png"));
    Indicator("check", pressed).save(root.filePath("checkbox_checked_pressed.png"));
    Indicator("check", off).save(root.filePath("checkbox_checked_disabled.png"));
    Indicator("down", arrow).save(root.filePath("combobox_downarrow.png"));
    Indicator("down", Qt::white).save(root.filePath("combobox_downarrow_hover.png"));
    Indicator("down", arrow.darker(130)).save(root.filePath("combobox_downarrow_pressed.png"));
    Indicator("down", off).save(root.filePath("combobox_downarrow_disabled.png"));
    // The open state shows the arrow pointing up, although the file name speaks of a down arrow
    // like the names of the other states.
    Indicator("up", arrow).save(root.filePath("combobox_downarrow_open.png"));

    StartPicture().save(root.filePath("program/images/lumorabackpro.png"));
    SplashPicture().save(root.filePath("program/images/lumorastartuppro.png"));
    root.mkpath("images");
    FilmStrip().save(root.filePath("images/Filmstreifen.png"));
    // The pictures of the preset pickers' buttons, drawn at their button sizes.
    root.mkpath("icons/silk/pictures");
    // Draws the first 56 rows of kGradientPresetTable from the included dock header, so the
    // pictures follow the presets once the tool is run again. The count is a literal: the table
    // needs at least that many rows, and further ones get no picture until it is raised. File
    // numbers start at 1, so row 0 becomes Gradient01.png.
    for (int i = 0; i < 56; ++i)
        GradientPicture(kGradientPresetTable[i], 84)
            .save(root.filePath(QString::asprintf("icons/silk/pictures/Gradient%02d.png", i + 1)));
    for (int i = 1; i <= 2; ++i)
        GrainPicture(i).save(root.filePath(QString::asprintf("icons/silk/pictures/graindefault_%02d.png", i)));
    for (int i = 1; i <= 5; ++i)
        StylePicture(i).save(root.filePath(QString::asprintf("icons/silk/pictures/TMStyle%02d.png", i)));
    return 0;
}
