/*
 * Tests the base widgets for geometry, colours taken from the style, and style sheets that are
 * applied when a widget is shown. Expected colours are those of the default style resolver, so the
 * one test that swaps the resolver has to put the default back. Sheets set on show are checked
 * only after the window is visible. The last test checks the images and hot spots of the shared
 * cursors.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include "gui_style.h"
#include "gui_test_support.h"
#include "gui_widgets.h"

namespace {

// Counts style sheet changes of a widget.
class CStyleChangeCounter : public QObject {
public:
    int m_iCount = 0;
    // Returning false lets the event go on to the watched widget, so counting does not alter its
    // behaviour.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::StyleChange) ++m_iCount;
        return false;
    }
};

TEST(CBaseLabel, BorderWidthAndRelativeMapping) {
    GUI::CBaseLabel label;
    label.SetBorderWidth(-2.5f);
    EXPECT_EQ(label.GetBorderWidth(), 0.0f);
    label.SetBorderWidth(0.0f);
    EXPECT_EQ(label.GetBorderWidth(), 0.0f);

    label.resize(100, 50);
    // Positions are divided by the label size and clamped to 0 to 1. In a label of 100 by 50, x =
    // 150 would be 1.5 and becomes 1, and x = -5 becomes 0.
    EXPECT_EQ(label.MapToRelative(QPointF(150, 25)), QPointF(1.0, 0.5));
    EXPECT_EQ(label.MapPointToRelative(QPoint(-5, 10)), QPointF(0.0, 0.2));
    EXPECT_EQ(label.GetPixmapRectF(), QRectF(0, 0, 0, 0));

    label.SetBorderWidth(5.0f);
    // A border of 5 on both sides uses up a width of 10 completely, which gives an empty rectangle
    // at the origin. One more pixel leaves an inner width of 1, and the height is 40 - 10 = 30.
    label.resize(10, 40);
    EXPECT_EQ(label.GetInnerRectF(), QRectF(0, 0, 0, 0));
    label.resize(11, 40);
    EXPECT_EQ(label.GetInnerRectF(), QRectF(5, 5, 1, 30));

    QPixmap pixmap(30, 20);
    pixmap.fill(Qt::gray);
    label.setPixmap(pixmap);
    // The rectangle has the pixmap's own size, even though the label is only 11 by 40.
    EXPECT_EQ(label.GetPixmapRectF(), QRectF(0, 0, 30, 20));
    EXPECT_EQ(label.GetBackgroundColor(), QColor(0x25, 0x22, 0x1f));
    EXPECT_EQ(label.GetBackgroundColorPlus2(), QColor(0x2e, 0x2b, 0x27));
}

TEST(CBaseLabel, DrawBorderInStyleBorderColour) {
    GUI::CBaseLabel label;
    label.resize(20, 10);
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::green);
    label.DrawBorder(painter);
    // DrawBorder must hand the painter back with the pen it came with.
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    painter.end();
    const QColor border(0x17, 0x15, 0x13);
    EXPECT_EQ(image.pixelColor(0, 0), border);
    // The last row and column of a 20 by 10 image are 9 and 19, so the border has to lie fully
    // inside the label.
    EXPECT_EQ(image.pixelColor(19, 9), border);
    EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::white));

    // Returns its input unchanged, so style tokens never become valid colours. DrawBorder then
    // paints nothing, and the background colour falls back to black.
    class CBroken : public GUI::IStyleResolver {
    public:
        QString ResolveStyleTokens(const QString& s) const override { return s; }
    } broken;
    GUI::SetStyleResolver(&broken);
    image.fill(Qt::white);
    QPainter p2(&image);
    label.DrawBorder(p2);
    p2.end();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(label.GetBackgroundColor(), QColor(Qt::black));
    // The resolver is a local object, so it must be deregistered before it goes out of scope, and
    // later tests expect the default one.
    GUI::SetStyleResolver(nullptr);
}

TEST(iCBaseLabel, IntegerGeometry) {
    GUI::iCBaseLabel label;
    label.SetBorderWidth(-1);
    EXPECT_EQ(label.GetBorderWidth(), 0);
    EXPECT_FALSE(label.GetPixmapRect().isValid());
    label.resize(100, 50);
    EXPECT_EQ(label.MapToRelative(QPoint(50, 25)), QPointF(0.5, 0.5));
    label.SetBorderWidth(5);
    // The lower right corner of a QRect is inclusive: 100 - 1 - 5 = 94 and 50 - 1 - 5 = 44.
    EXPECT_EQ(label.GetInnerRect(), QRect(QPoint(5, 5), QPoint(94, 44)));
    label.resize(10, 50);
    // At a width of 10 the left edge is 5 and the right edge 4, which QRect treats as invalid.
    EXPECT_FALSE(label.GetInnerRect().isValid());
}

TEST(CLine, StyledOnShowOnlyWhenChanged) {
    QWidget window;
    auto* line = new GUI::CLine(&window);
    EXPECT_EQ(line->objectName(), "CLine");
    EXPECT_EQ(line->frameShape(), QFrame::HLine);
    CStyleChangeCounter counter;
    line->installEventFilter(&counter);
    window.show();
    EXPECT_EQ(line->styleSheet(), "#CLine { background-color:#2e2b27; color:#171513; }");
    // The number of changes on the first show is left open. What matters is that showing the line
    // again with the same style adds none.
    const int afterFirstShow = counter.m_iCount;
    EXPECT_GE(afterFirstShow, 1);
    line->hide();
    line->show();
    EXPECT_EQ(counter.m_iCount, afterFirstShow);
}

TEST(SectionFramesAndScrollArea, StylesAndNames) {
    QWidget window;
    auto* global = new GUI::CGlobalSectionFrame(&window);
    auto* local = new GUI::CLocalSectionFrame(&window);
    auto* styled = new GUI::CScrollArea(&window, true);
    auto* plain = new GUI::CScrollArea(&window, false);
    window.show();
    EXPECT_EQ(global->objectName(), "GlobalFrame");
    // The global frame has no sheet of its own; it can be styled from outside through its object
    // name.
    EXPECT_TRUE(global->styleSheet().isEmpty());
    EXPECT_EQ(local->objectName(), "LocalFrame");
    EXPECT_EQ(local->styleSheet(), "#LocalFrame { border: 1px solid; border-color: #171513; }");
    EXPECT_EQ(styled->styleSheet(), "QScrollArea { border: 1px solid; border-color: #171513; }");
    EXPECT_TRUE(plain->styleSheet().isEmpty());
}

TEST(OpacityWidgets, OpacityAndDeferredStyle) {
    QWidget window;
    auto* label = new GUI::COpacityLabel("Deckkraft", &window);
    // The sheet is only stored here and takes effect when the label is shown, which is why it
    // still reads as empty on the next line.
    label->SetDeferredStyleSheet("font: 11px;");
    EXPECT_TRUE(label->styleSheet().isEmpty());
    label->SetOpacity(0.25f);
    EXPECT_EQ(label->GetOpacity(), 0.25f);
    auto* box = new GUI::COpacityGroupBox(&window);
    EXPECT_EQ(box->GetOpacity(), 1.0f);
    window.show();
    EXPECT_EQ(label->styleSheet(), "font: 11px;");
    // Grabbing makes the label paint itself, so this runs its drawing with an opacity below 1.
    QImage shot = label->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST(Cursors, LoadedWithHotSpots) {
    // Has to run first, as it fills the global cursors that the table points to.
    GUI::InitCursors();
    const struct {
        const QCursor* cursor;
        QPoint hotSpot;
    } cases[] = {{&GUI::g_CursorArrow, {1, 0}},       {&GUI::g_CursorPipette, {0, 29}},
                 {&GUI::g_CursorCross, {16, 15}},      {&GUI::g_CursorFill, {10, 21}},
                 {&GUI::g_CursorDragDirection, {12, 12}}, {&GUI::g_CursorClearStamp, {6, 5}}};
    for (const auto& c : cases) {
        EXPECT_FALSE(c.cursor->pixmap().isNull());
        EXPECT_EQ(c.cursor->hotSpot(), c.hotSpot);
    }
}

}  // namespace
