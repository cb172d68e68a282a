// The compare dock: the split line's geometry and its mouse handling, the sides the two images
// take, the luminance thresholds and marking, the dock's buttons, lock, reset and size rule, and a
// small before/after pair shown through the dock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "docks/compare_dock.h"
#include "gui_buttons.h"
#include "lumora_build_paths.h"

namespace {

// A uniform RGB48 image.
std::vector<quint16> CompareFill(int w, int h, quint16 r, quint16 g, quint16 b) {
    // The cast comes first so that the product is formed in size_t and not in int; 40 x 30 pixels
    // give 3600 values.
    std::vector<quint16> v(size_t(w) * h * 3);
    // The length is a multiple of three, so i + 2 stays inside the vector, also for an empty one.
    for (size_t i = 0; i < v.size(); i += 3) {
        v[i] = r;
        v[i + 1] = g;
        v[i + 2] = b;
    }
    return v;
}

// Hands the dock whatever the test's function returns; no function: no images.
class CCompareTestHost : public ICompareDockHost {
public:
    SCompareSources CompareSources() override {
        ++calls;
        // Calling an empty std::function throws, so a host without one answers with default
        // sources instead.
        return sources ? sources() : SCompareSources();
    }
    std::function<SCompareSources()> sources;
    int calls = 0;
};

// The fixture owns the host and both pixel buffers, and the views and docks of the tests are built
// on that host. Black before and white after make the side visible in a single channel: 0 or 255.
class CompareDock : public ::testing::Test {
protected:
    void SetUp() override {
        m_A = CompareFill(40, 30, 0, 0, 0);
        m_B = CompareFill(40, 30, 65535, 65535, 65535);
        Install(40, 30);
    }
    void SetSources(std::function<SCompareSources()> sources) { m_Host.sources = std::move(sources); }
    // The function reads m_A and m_B anew at each call, so a test may replace their contents after
    // Install. The width and height are captured by value: new buffers of another size need
    // another Install, or the image would be described with the old size.
    void Install(int w, int h) {
        SetSources([this, w, h] {
            SCompareSources s;
            // The sources only borrow the pixels. Each vector must hold w * h * 3 values and stay
            // unchanged in size while a render reads it.
            s.before = {m_A.data(), w, h};
            s.after = {m_B.data(), w, h};
            return s;
        });
    }
    // Delivers the event directly and returns after the widget has handled it, so a test can check
    // the state on the next line. Points outside the widget arrive too. For a move, `button` is
    // NoButton and `buttons` tells what is held down.
    static void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // A shown split view of 400 x 300 pixels with a rendered comparison.
    std::unique_ptr<CCompareLabel> NewView(int w = 400, int h = 300) {
        auto view = std::make_unique<CCompareLabel>(m_Host, nullptr);
        view->resize(w, h);
        view->show();
        // Mode and position are set before the render, so that the first pixmap already shows a
        // vertical line in the middle.
        view->State().compareMode = 1;
        view->State().splitPosition.SetValue(0.5f);
        view->Render(0, false, false, nullptr);
        return view;
    }
    // Coordinates are those of the view's pixmap, not of the source image. Each call converts the
    // whole pixmap, so loops over many pixels take the image once and read from that.
    static QRgb At(const CCompareLabel& view, int x, int y) { return view.pixmap().toImage().pixel(x, y); }

    CCompareTestHost m_Host;
    std::vector<quint16> m_A, m_B;
};

// The 40 x 30 source has the shape of the 400 x 300 view, so a scale of ten fills it without bars.
// X2 and Y2 are inclusive, hence 399 and 299.
TEST_F(CompareDock, FittedRectangleOfAFourToThreeImage) {
    auto view = NewView();
    ASSERT_FALSE(view->pixmap().isNull());
    EXPECT_EQ(view->pixmap().size(), QSize(400, 300));
    const Helper::CBoundedRect& r = view->State().imageRect;
    EXPECT_EQ(QRect(QPoint(r.X1(), r.Y1()), QPoint(r.X2(), r.Y2())), QRect(QPoint(0, 0), QPoint(399, 299)));
}

TEST_F(CompareDock, StraightSplitLinesFollowThePosition) {
    auto view = NewView();
    const struct {
        int mode;
        float position;
        QLine line;
    } cases[] = {
        {1, 0.5f, QLine(200, 0, 200, 299)},   // through the centre
        {1, 0.0f, QLine(10, 0, 10, 299)},     // ten pixels from the left edge
        {1, 1.0f, QLine(389, 0, 389, 299)},   // ten pixels from the right edge
        {1, 0.25f, QLine(100, 0, 100, 299)},  // grows to the right
        {2, 0.2f, QLine(0, 239, 399, 239)},   // 20 % of the height above the bottom
        {2, 0.0f, QLine(0, 289, 399, 289)},
        {2, 1.0f, QLine(0, 10, 399, 10)},
        {0, 0.5f, QLine(0, 0, 0, 0)},  // no line without a mode
    };
    // The expected lines fit the position times the full size, held ten pixels inside the edges:
    // 0.25 * 400 = 100, while position 1 would give 400 and stops at 389. Mode 2 counts from the
    // bottom: 299 - 0.2 * 300 = 239. No render is needed in between, as SplitLine follows the
    // state at once.
    for (const auto& c : cases) {
        view->State().compareMode = c.mode;
        view->State().splitPosition.SetValue(c.position);
        EXPECT_EQ(view->SplitLine(), c.line) << c.mode << " " << c.position;
    }
    // Without a line the distance is a huge number rather than 0, so that no point can count as
    // near it. The distance is signed in general, hence the fabs.
    view->State().compareMode = 0;
    EXPECT_EQ(view->TravelLength(), 0.0f);
    EXPECT_GT(std::fabs(view->DistanceToLine(QPoint(5, 5))), 1e38f);
}

TEST_F(CompareDock, DiagonalLinesKeepTheirMarginFromTheCorners) {
    auto view = NewView();
    const Helper::CBoundedRect& r = view->State().imageRect;
    // Off-diagonal corners: mode 3 runs from top-right to bottom-left, mode 4 from top-left to
    // bottom-right; position 0 lies at the first corner, 1 at the second.
    const struct {
        int mode;
        float position;
        QPoint corner;
    } cases[] = {
        {3, 0.0f, QPoint(r.X1(), r.Y1())},
        {3, 1.0f, QPoint(r.X2(), r.Y2())},
        {4, 0.0f, QPoint(r.X1(), r.Y2())},
        {4, 1.0f, QPoint(r.X2(), r.Y1())},
    };
    // At either end of the travel the diagonal must stay about twenty pixels short of the corner.
    // The band from 19 to 21.5 leaves room for end points rounded to whole pixels.
    for (const auto& c : cases) {
        view->State().compareMode = c.mode;
        view->State().splitPosition.SetValue(c.position);
        const float d = std::fabs(view->DistanceToLine(c.corner));
        EXPECT_GE(d, 19.0f) << c.mode << " " << c.position;
        EXPECT_LE(d, 21.5f) << c.mode << " " << c.position;
        const QLine line = view->SplitLine();
        // Both end points must lie in the image, edges included; a line moved towards a corner has
        // to be shortened to fit.
        for (QPoint p : {line.p1(), line.p2()}) {
            EXPECT_TRUE(p.x() >= r.X1() && p.x() <= r.X2() && p.y() >= r.Y1() && p.y() <= r.Y2())
                << c.mode << " " << c.position << " " << p.x() << "," << p.y();
        }
    }
    // In the middle the diagonal runs corner to corner (within a pixel).
    view->State().compareMode = 4;
    view->State().splitPosition.SetValue(0.5f);
    EXPECT_LE(std::fabs(view->DistanceToLine(QPoint(r.X1(), r.Y1()))), 1.0f);
    EXPECT_LE(std::fabs(view->DistanceToLine(QPoint(r.X2(), r.Y2()))), 1.0f);
}

// Margins of ten pixels on both sides need 20 pixels, but this image is only 16 wide. The line
// then has no room to travel and must give the same result for positions 0 and 1.
TEST_F(CompareDock, NarrowImageKeepsTheLineInTheMiddle) {
    m_A = CompareFill(16, 100, 0, 0, 0);
    m_B = CompareFill(16, 100, 65535, 65535, 65535);
    // The function installed by SetUp still says 40 x 30, so the new size has to be installed
    // before the view renders.
    Install(16, 100);
    auto view = NewView(100, 100);
    const Helper::CBoundedRect& r = view->State().imageRect;
    // Sixteen columns at scale one, with an inclusive right edge: the difference is 15.
    ASSERT_EQ(r.X2() - r.X1(), 15);
    view->State().splitPosition.SetValue(0.0f);
    const QLine first = view->SplitLine();
    view->State().splitPosition.SetValue(1.0f);
    EXPECT_EQ(view->SplitLine(), first);
    // The middle of an even width falls between two pixels, so either neighbour is accepted.
    EXPECT_LE(std::abs(first.x1() - (r.X1() + r.X2()) / 2), 1);
}

TEST_F(CompareDock, TinyFitLeavesNoUsableRectangleAndMissingImagesKeepThePixmap) {
    auto view = NewView();
    const QRect before = QRect(QPoint(view->State().imageRect.X1(), view->State().imageRect.Y1()),
                               QPoint(view->State().imageRect.X2(), view->State().imageRect.Y2()));
    // Different sizes: nothing is rendered, pixmap and rectangle stay.
    SetSources([this] {
        // Both sizes describe 1200 pixels, so the buffers are long enough whichever way they are
        // read; only the shapes differ.
        SCompareSources s;
        s.before = {m_A.data(), 40, 30};
        s.after = {m_B.data(), 30, 40};
        return s;
    });
    // A pixmap's cache key changes when its contents are replaced or altered, so an equal key
    // shows that the failed render left it alone.
    const qint64 key = view->pixmap().cacheKey();
    view->Render(0, false, false, nullptr);
    EXPECT_EQ(view->pixmap().cacheKey(), key);
    EXPECT_TRUE(view->HasUsableRect());
    EXPECT_EQ(QRect(QPoint(view->State().imageRect.X1(), view->State().imageRect.Y1()),
                    QPoint(view->State().imageRect.X2(), view->State().imageRect.Y2())),
              before);
    // A 400 x 2 image fits 400 x 3 pixels: no line, no frame, no mouse handling.
    m_A = CompareFill(400, 2, 0, 0, 0);
    m_B = CompareFill(400, 2, 0, 0, 0);
    // Unlike the mismatch above, this pair is valid and is rendered; the rectangle is replaced by
    // one too flat to use.
    Install(400, 2);
    view->Render(0, false, false, nullptr);
    EXPECT_FALSE(view->HasUsableRect());
    EXPECT_EQ(view->TravelLength(), 0.0f);
    QSignalSpy spy(view.get(), &CCompareLabel::SigUpdate);
    SendMouse(view.get(), QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(view->State().dragging);
    // The press starts no drag, yet the view still reports one update.
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(CompareDock, ClickMovesTheLineUnderTheMouseAndDragsIt) {
    auto view = NewView();
    QSignalSpy spy(view.get(), &CCompareLabel::SigUpdate);
    ASSERT_EQ(view->SplitLine().x1(), 200);
    // The press lands 50 pixels from the line at 200, and the line jumps to it. Clicks are not
    // limited to the line itself.
    SendMouse(view.get(), QEvent::MouseButtonPress, QPoint(250, 150), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(view->State().dragging);
    EXPECT_TRUE(view->State().hovered);
    EXPECT_LE(std::abs(view->SplitLine().x1() - 250), 1);
    SendMouse(view.get(), QEvent::MouseMove, QPoint(260, 150), Qt::NoButton, Qt::LeftButton);
    EXPECT_LE(std::abs(view->SplitLine().x1() - 260), 1);
    SendMouse(view.get(), QEvent::MouseButtonRelease, QPoint(260, 150), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view->State().dragging);
    EXPECT_TRUE(view->State().hovered);  // still over the line
    EXPECT_EQ(view->State().grabOffset, QPoint(0, 0));
    // Hover follows the mouse only with no button down, and only near the line.
    SendMouse(view.get(), QEvent::MouseMove, QPoint(100, 150), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(view->State().hovered);
    // The line now stands at about 260: ten pixels away still counts as hovering, the 160 pixels
    // of the move before do not.
    SendMouse(view.get(), QEvent::MouseMove, QPoint(270, 150), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(view->State().hovered);
    // A drag grabbed off the midpoint keeps the grab offset: moving 30 pixels moves the line 30.
    SendMouse(view.get(), QEvent::MouseButtonPress, QPoint(268, 40), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(view->State().dragging);
    // Read after the press, so that the comparison measures the drag alone: from 268 to 238 is 30
    // pixels left. The vertical part of the move, 40 to 60, must not matter to a vertical line.
    const int x0 = view->SplitLine().x1();
    SendMouse(view.get(), QEvent::MouseMove, QPoint(238, 60), Qt::NoButton, Qt::LeftButton);
    EXPECT_LE(std::abs(view->SplitLine().x1() - (x0 - 30)), 1);
    // Leaving the widget ends the drag without a release, so the line is not left stuck to the
    // mouse.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.get(), &leave);
    EXPECT_FALSE(view->State().dragging);
    EXPECT_FALSE(view->State().hovered);
    // One update for each event sent: three presses and releases, four moves and the leave. An
    // event added to this test changes the number.
    EXPECT_EQ(spy.count(), 8);
}

TEST_F(CompareDock, FlipExchangesTheSides) {
    auto view = NewView();
    const struct {
        int mode;
        bool flip;
        QPoint firstSide, secondSide;
    } cases[] = {
        {1, false, QPoint(100, 150), QPoint(300, 150)},
        {1, true, QPoint(100, 150), QPoint(300, 150)},
        {2, false, QPoint(200, 50), QPoint(200, 250)},  // above the horizontal line: first image
        {2, true, QPoint(200, 50), QPoint(200, 250)},
    };
    // The sample points lie 100 pixels from the line in both modes, well clear of anything drawn
    // along it.
    for (const auto& c : cases) {
        view->State().compareMode = c.mode;
        view->State().splitPosition.SetValue(0.5f);
        view->Render(0, c.flip, false, nullptr);
        // Both images are grey, so the red channel alone tells which one is shown.
        const int first = qRed(At(*view, c.firstSide.x(), c.firstSide.y()));
        const int second = qRed(At(*view, c.secondSide.x(), c.secondSide.y()));
        // A is black (before), B white (after); with flip the after image comes first.
        EXPECT_EQ(first, c.flip ? 255 : 0) << c.mode << " " << c.flip;
        EXPECT_EQ(second, c.flip ? 0 : 255) << c.mode << " " << c.flip;
    }
}

TEST_F(CompareDock, LuminanceMarkingHatchesTheSelectedRange) {
    m_A = CompareFill(40, 30, 26214, 26214, 26214);  // luminance 0.4, inverted about 0.6
    m_B = m_A;
    auto view = NewView();
    CLuminanceLabel strip(nullptr);
    const struct {
        int m;
        float low, high;
        bool hatched;
    } cases[] = {
        {0, 0.3f, 0.7f, false},  {1, 1 / 22.f, 21 / 22.f, false}, {1, 0.38f, 0.9f, true},
        {1, 0.1f, 0.42f, true},  {1, 0.3f, 0.5f, false},          {2, 1 / 22.f, 21 / 22.f, true},
        {2, 0.6f, 0.9f, false},  {2, 0.1f, 0.3f, false},          {3, 1 / 22.f, 21 / 22.f, false},
        {3, 0.6f, 0.9f, true},   {3, 0.1f, 0.3f, true},
    };
    // Mode 0 marks nothing. Mode 1 marks values close to a threshold: 0.4 is 0.02 away from 0.38
    // and from 0.42, but 0.1 away from 0.3 and 0.5. Mode 2 marks what lies between the thresholds,
    // mode 3 what lies outside them.
    for (const auto& c : cases) {
        // The thresholds push each other when they come too close. The pairs here are at least 0.2
        // apart, so neither call moves the other, and the asserts confirm that before the render.
        strip.ResetThresholds();
        strip.SetThreshold(1, c.high);
        strip.SetThreshold(0, c.low);
        ASSERT_FLOAT_EQ(strip.Low(), c.low);
        ASSERT_FLOAT_EQ(strip.High(), c.high);
        view->Render(c.m, false, false, &strip);
        const QImage image = view->pixmap().toImage();
        int inverted = 0, plain = 0;
        // A hatch inverts only some pixels, so one sample could miss it; a block of 8 x 8 is
        // counted instead. Plain 0.4 is about 102 of 255 and inverted about 153, so 128 separates
        // them. The block lies far from the split line at x = 200.
        for (int y = 20; y < 28; ++y)
            for (int x = 20; x < 28; ++x) (qRed(image.pixel(x, y)) > 128 ? inverted : plain)++;
        EXPECT_EQ(inverted > 0, c.hatched) << c.m << " " << c.low << " " << c.high;
        // Some pixels must stay plain in every case: the marking is a pattern, not a filled area.
        EXPECT_GT(plain, 0);
    }
}

TEST_F(CompareDock, GreyDrawsWithoutColour) {
    m_A = CompareFill(40, 30, 60000, 1000, 1000);
    m_B = m_A;
    auto view = NewView();
    view->Render(0, false, false, nullptr);
    // With the same image on both sides it does not matter which side the sample falls on. Red
    // 60000 becomes about 233 of 255 and the others about 4, so the margin of 100 is ample.
    const QRgb colour = At(*view, 100, 150);
    EXPECT_GT(qRed(colour), qGreen(colour) + 100);
    view->Render(0, false, true, nullptr);
    const QRgb grey = At(*view, 100, 150);
    EXPECT_EQ(qRed(grey), qGreen(grey));
    EXPECT_EQ(qGreen(grey), qBlue(grey));
}

TEST_F(CompareDock, ThresholdsStayApart) {
    CLuminanceLabel strip(nullptr);
    EXPECT_FLOAT_EQ(strip.Low(), 0.045454547f);
    EXPECT_FLOAT_EQ(strip.High(), 0.95454544f);
    const struct {
        float low0, high0;
        int which;
        float v;
        float low, high;
    } cases[] = {
        {0.5f, 0.95f, 0, 0.93f, 0.93f, 0.98f},   // low pushes high up
        {0.5f, 0.95f, 0, 0.97f, 0.97f, 1.0f},    // high stops at 1
        {0.2f, 0.5f, 1, 0.22f, 0.17f, 0.22f},    // high pushes low down
        {0.2f, 0.5f, 1, 0.02f, 0.0f, 0.02f},     // low stops at 0
        {0.2f, 0.5f, 0, -1.0f, 0.0f, 0.5f},      // clamped into 0..1
        {0.2f, 0.5f, 1, 3.0f, 0.2f, 1.0f},
    };
    // The thresholds keep a gap of 0.05: low set to 0.93 puts high at 0.98. The value being set
    // wins and the other gives way, even where the range ends: low at 0.97 would need high at
    // 1.02, so high stops at 1 and the gap shrinks to 0.03.
    for (const auto& c : cases) {
        // Starting from the defaults keeps a case from inheriting the thresholds pushed by the one
        // before it.
        strip.ResetThresholds();
        strip.SetThreshold(0, c.low0);
        strip.SetThreshold(1, c.high0);
        strip.SetThreshold(c.which, c.v);
        EXPECT_NEAR(strip.Low(), c.low, 1e-6) << c.which << " " << c.v;
        EXPECT_NEAR(strip.High(), c.high, 1e-6) << c.which << " " << c.v;
    }
}

TEST_F(CompareDock, StripHandlesDragAndDoubleClick) {
    CLuminanceLabel strip(nullptr);
    // A strip of 308 pixels holds a bar of 300 with four pixels free on each side. Position 0 is
    // therefore at pixel 4, position 1 at the bar's last pixel 303, and the middle at 4 + 150 =
    // 154.
    strip.resize(308, 25);
    strip.show();
    // Without a pixmap the strip ignores the mouse.
    QSignalSpy spy(&strip, &CLuminanceLabel::SigUpdate);
    SendMouse(&strip, QEvent::MouseMove, QPoint(strip.HandleX(strip.Low()), 12), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(spy.count(), 0);
    ASSERT_TRUE(strip.RenderStrip(0));
    EXPECT_EQ(strip.pixmap().size(), QSize(300, 10));
    EXPECT_EQ(strip.HandleX(0.0f), 4);
    EXPECT_EQ(strip.HandleX(1.0f), 303);
    EXPECT_EQ(strip.HandleX(0.5f), 154);

    // Drag the low handle to 0.93 while high is 0.95: high moves to 0.98.
    strip.SetThreshold(1, 0.95f);
    const int lowX = strip.HandleX(strip.Low());
    SendMouse(&strip, QEvent::MouseMove, QPoint(lowX + 3, 12), Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(strip.Handle(0).hovered);
    SendMouse(&strip, QEvent::MouseButtonPress, QPoint(lowX + 3, 12), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(strip.Handle(0).pressed);
    // The offset is the handle minus the mouse. It keeps the handle from jumping by three pixels
    // when the drag begins.
    EXPECT_EQ(strip.Handle(0).grabOffset, -3);
    // The mouse at 283 less the offset of 3 puts the handle at 280, which is 276 pixels into the
    // bar: 276 / 300 = 0.92. High was at 0.95, too close, and moves to 0.97.
    SendMouse(&strip, QEvent::MouseMove, QPoint(283, 12), Qt::NoButton, Qt::LeftButton);  // x = 280 -> 0.92
    EXPECT_NEAR(strip.Low(), 0.92f, 1e-6);
    EXPECT_NEAR(strip.High(), 0.97f, 1e-6);
    // To the far right: low stops at 0.95 and high at 1.
    SendMouse(&strip, QEvent::MouseMove, QPoint(400, 12), Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(strip.Low(), 0.95f, 1e-6);
    EXPECT_NEAR(strip.High(), 1.0f, 1e-6);
    SendMouse(&strip, QEvent::MouseButtonRelease, QPoint(400, 12), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(strip.Handle(0).pressed);

    // A double click on the hovered high handle returns it to 21/22 and pushes low down.
    const int highX = strip.HandleX(strip.High());
    SendMouse(&strip, QEvent::MouseMove, QPoint(highX, 12), Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(strip.Handle(1).hovered);
    SendMouse(&strip, QEvent::MouseButtonDblClick, QPoint(highX, 12), Qt::LeftButton, Qt::LeftButton);
    // The default 21/22 is about 0.9545, less than 0.05 above low at 0.95, so low has to give way
    // to about 0.9045.
    EXPECT_FLOAT_EQ(strip.High(), 21.0f / 22.0f);
    EXPECT_NEAR(strip.Low(), 21.0f / 22.0f - 0.05f, 1e-6);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&strip, &leave);
    EXPECT_FALSE(strip.Handle(1).hovered);
}

TEST_F(CompareDock, ButtonsCycleOrientationFlipAndModes) {
    CCompareDockWidget dock(m_Host);
    dock.show();
    // Showing a window is not finished when show() returns. The view has its rectangle only once
    // the dock has been laid out and rendered.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    CCompareLabel* view = dock.CompareView();
    ASSERT_TRUE(view->HasUsableRect());
    EXPECT_EQ(view->State().compareMode, 1);
    // The dock starts with button 0, so beginning at 1 makes every press a real change and the
    // round ends at the default again. The mode is the button's number plus one, since 0 stands
    // for no line.
    for (int id : {1, 2, 3, 0}) {
        // Moves the line off the middle first; otherwise the check for 0.5 would pass even if the
        // press did not centre it.
        view->State().splitPosition.SetValue(0.1f);
        QTest::mousePress(dock.OrientationButton(id), Qt::LeftButton);
        QTest::mouseRelease(dock.OrientationButton(id), Qt::LeftButton);
        EXPECT_EQ(view->State().compareMode, id + 1);
        EXPECT_FLOAT_EQ(view->State().splitPosition.GetValue(), 0.5f);
        EXPECT_TRUE(dock.OrientationButton(id)->isChecked());
    }
    dock.OnOrientationChanged(7);  // unknown id: nothing changes
    EXPECT_EQ(view->State().compareMode, 1);

    EXPECT_EQ(dock.OrientationIconName(2), "CompareDiagonal1");
    dock.FlipButton()->click();
    EXPECT_TRUE(dock.IsFlipped());
    const char* flipped[] = {"CompareVertikalFlipped", "CompareHorizontalFlipped", "CompareDiagonal1Flipped",
                             "CompareDiagonal2Flipped"};
    // Flipping renames the icons of all four buttons, not only that of the checked one.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dock.OrientationIconName(i), flipped[i]);

    // The mode button and the strip follow the marking toggle; three presses return to mode 0.
    EXPECT_FALSE(dock.LuminanceModeButton()->isEnabled());
    EXPECT_FALSE(dock.LuminanceStrip()->isEnabled());
    // With the marking off the engine gets mode 0, whatever mode the button has selected.
    EXPECT_EQ(dock.EngineLuminanceMode(), 0);
    dock.LuminanceToggle()->click();
    EXPECT_TRUE(dock.LuminanceModeButton()->isEnabled());
    EXPECT_TRUE(dock.LuminanceStrip()->isEnabled());
    // The engine's mode is the button's index plus one. The index goes 0, 1, 2 and back to 0, so
    // the presses give 2, 3 and then 1.
    const int expected[] = {2, 3, 1};
    for (int press = 0; press < 3; ++press) {
        QTest::mousePress(dock.LuminanceModeButton(), Qt::LeftButton);
        QTest::mouseRelease(dock.LuminanceModeButton(), Qt::LeftButton);
        EXPECT_EQ(dock.EngineLuminanceMode(), expected[press]);
    }
    EXPECT_EQ(dock.LuminanceModeIndex(), 0);
    EXPECT_EQ(dock.LuminanceModeIconName(), "CompareLuminanceSelect1");

    // Reset returns every control to its default.
    dock.OnGreyEnable(true);
    dock.LuminanceStrip()->SetThreshold(0, 0.5f);
    dock.Reset();
    EXPECT_FALSE(dock.IsFlipped() || dock.IsLuminanceMarking() || dock.IsGrey() || dock.IsUpdateLocked());
    EXPECT_FALSE(dock.FlipButton()->isChecked() || dock.LuminanceToggle()->isChecked());
    EXPECT_TRUE(dock.OrientationButton(0)->isChecked());
    EXPECT_EQ(view->State().compareMode, 1);
    EXPECT_FLOAT_EQ(view->State().splitPosition.GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(dock.LuminanceStrip()->Low(), 1.0f / 22.0f);
    EXPECT_EQ(dock.OrientationIconName(0), "CompareVertikal");
}

TEST_F(CompareDock, WithoutImagesTheOrientationButtonsAreDisabled) {
    // Sources without images differ from a missing dock host: the dock opens normally, but has
    // nothing to split.
    SetSources([] { return SCompareSources(); });
    CCompareDockWidget dock(m_Host);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    EXPECT_TRUE(dock.CompareView()->pixmap().isNull());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(dock.OrientationButton(i)->isEnabled());
    EXPECT_FALSE(dock.FlipButton()->isEnabled());
    // The marking toggle does not depend on images and stays usable.
    EXPECT_TRUE(dock.LuminanceToggle()->isEnabled());
    Install(40, 30);
    // New images do not announce themselves; the dock asks the host again on Refresh, and that
    // enables the buttons.
    EXPECT_TRUE(dock.Refresh());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(dock.OrientationButton(i)->isEnabled());
}

TEST_F(CompareDock, LockRefreshAndSizeRule) {
    CCompareDockWidget dock(m_Host);
    EXPECT_EQ(dock.windowTitle(), "Compare Window");
    // Hidden: refresh renders nothing.
    const int renders = dock.RenderCount();
    // A hidden dock reports false, and the unchanged render count shows that no work was done
    // behind it.
    EXPECT_FALSE(dock.Refresh());
    EXPECT_EQ(dock.RenderCount(), renders);

    // Each capture must be ended by GetCapturedStdout before another begins, since only one can
    // run at a time.
    testing::internal::CaptureStdout();
    dock.SetUpdateLocked(true, true);
    dock.SetUpdateLocked(true, true);
    dock.SetUpdateLocked(false, true);  // hidden: clears the lock without rendering
    const std::string log = testing::internal::GetCapturedStdout();
    // Three calls give two lines: the second sets a value that is already set and is ignored
    // without a message.
    EXPECT_EQ(log,
              "CCompareDockWidget::SetUpdateLocked(): 1\n"
              "CCompareDockWidget::SetUpdateLocked(): 0\n");
    EXPECT_FALSE(dock.IsUpdateLocked());
    EXPECT_EQ(dock.RenderCount(), renders);

    // A locked dock renders nothing; reset clears the lock, so the unlock call does nothing.
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    dock.SetUpdateLocked(true, false);
    const int shown = dock.RenderCount();
    // Refresh returns true even while the lock holds back the render, so only the count shows the
    // difference.
    EXPECT_TRUE(dock.Refresh());
    EXPECT_EQ(dock.RenderCount(), shown);
    dock.Reset();
    EXPECT_FALSE(dock.IsUpdateLocked());
    testing::internal::CaptureStdout();
    dock.SetUpdateLocked(false, true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(dock.Refresh());
    // Exactly one render more than before the lock: neither the reset nor the unlock call that
    // followed rendered anything.
    EXPECT_EQ(dock.RenderCount(), shown + 1);

    QSignalSpy closed(&dock, &CCompareDockWidget::SigClosed);
    dock.close();
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(CompareDock, DockedAndFloatingSizes) {
    // The test engine runs on a 1920-pixel screen: docked 342 x 342, floating at least that.
    QMainWindow window;
    // The window is the dock's parent and deletes it, so the test must not. The host belongs to
    // the fixture and outlives both.
    auto* dock = new CCompareDockWidget(m_Host, &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_FALSE(dock->isFloating());
    EXPECT_EQ(dock->size(), QSize(342, 342));
    // Equal minimum and maximum fix the size, so the main window's layout cannot stretch a docked
    // view.
    EXPECT_EQ(dock->minimumSize(), QSize(342, 342));
    EXPECT_EQ(dock->maximumSize(), QSize(342, 342));
    dock->setFloating(true);
    dock->UpdateSizeConstraints(true);
    EXPECT_EQ(dock->minimumSize(), QSize(342, 342));
    EXPECT_GT(dock->maximumSize().width(), 100000);
    EXPECT_GT(dock->maximumSize().height(), 100000);
    // Works only because the upper limit has been lifted; with the docked limits the resize would
    // be cut back to 342 x 342.
    dock->resize(600, 500);
    EXPECT_EQ(dock->size(), QSize(600, 500));
}

TEST_F(CompareDock, ShowsTheBeforeAndAfterOfASmallPair) {
    // Before: dark red; after: light blue.
    m_A = CompareFill(64, 48, 30000, 0, 0);
    m_B = CompareFill(64, 48, 0, 20000, 65535);
    Install(64, 48);
    CCompareDockWidget dock(m_Host);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    CCompareLabel* view = dock.CompareView();
    ASSERT_FALSE(view->pixmap().isNull());
    // A reference into the view's state, so it also gives the current rectangle after the flip
    // below.
    const Helper::CBoundedRect& r = view->State().imageRect;
    ASSERT_TRUE(view->HasUsableRect());
    const int cy = (r.Y1() + r.Y2()) / 2;
    const QImage image = view->pixmap().toImage();
    // Five pixels inside the edges keeps the samples off the border, and the two sides are far
    // from the line in the middle. Red 30000 becomes about 117 of 255, well above the limit of 50.
    const QRgb left = image.pixel(r.X1() + 5, cy), right = image.pixel(r.X2() - 5, cy);
    EXPECT_GT(qRed(left), 50);
    EXPECT_EQ(qBlue(left), 0);
    EXPECT_EQ(qRed(right), 0);
    EXPECT_EQ(qBlue(right), 255);
    // Outside the fitted image the engine's background shows, not either image.
    if (r.Y1() > 2) {
        EXPECT_NE(image.pixel(r.X1() + 5, 0), left);
    }
    dock.grab().save(QString(LUMORA_TEST_OUTPUT_DIR) + "/compare_dock.png");

    dock.FlipButton()->click();
    // The click has rendered by the time it returns. The earlier `image` is a copy of its own, so
    // its two colours can be compared with the exchanged ones.
    const QImage flipped = view->pixmap().toImage();
    EXPECT_EQ(flipped.pixel(r.X1() + 5, cy), right);
    EXPECT_EQ(flipped.pixel(r.X2() - 5, cy), left);
}

}  // namespace

namespace {

// A landscape drawn here in RGB48 as a stand-in for a photograph (sky, sun, hills, a lake and
// grain); `toned` gives the "after" look: warmer, more contrast.
std::vector<quint16> CompareLandscape(int w, int h, bool toned) {
    std::vector<quint16> v(size_t(w) * h * 3);
    // The fixed seed gives the same grain in every run and in both calls, so the before and after
    // images differ by the toning alone.
    quint32 seed = 777;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = float(x) / float(w), fy = float(y) / float(h);
            const float hill = 0.6f + 0.08f * std::sin(fx * 6.0f + 1.0f) + 0.02f * std::sin(fx * 37.0f);
            const float dx = fx - 0.3f, dy = fy - 0.35f, sun = dx * dx + dy * dy;
            float c[3];
            // The order decides what covers what: lake, hills, sun, then sky. The hills' edge lies
            // between 0.5 and 0.7, so there is always land above the lake at 0.82.
            if (fy > 0.82f) {
                const float ripple = 0.05f * std::sin(fy * 300.0f + 3.0f * std::sin(fx * 30.0f));
                c[0] = 0.3f + ripple, c[1] = 0.42f + ripple, c[2] = 0.55f + ripple;
            } else if (fy > hill) {
                c[0] = 0.15f + 0.15f * fx, c[1] = 0.32f - 0.25f * (fy - hill), c[2] = 0.1f;
            } else if (sun < 0.003f) {
                c[0] = 1.0f, c[1] = 0.95f, c[2] = 0.75f;
            } else {
                // The glow falls with the squared distance from the sun; adding 0.02 limits it and
                // keeps the divisor away from zero. At the sun's rim it is 0.01 / 0.023, about
                // 0.43, and the clamp below takes care of sums above 1.
                c[0] = 0.4f + 0.5f * fy + 0.01f / (sun + 0.02f), c[1] = 0.55f + 0.3f * fy, c[2] = 0.95f - 0.2f * fy;
            }
            // The unsigned product wraps, which is well defined. One step per pixel gives all
            // three channels the same grain, so it changes brightness and not colour.
            seed = seed * 1664525u + 1013904223u;
            // The top eight bits, centred on zero, give grain from -0.015 to 0.015.
            const float grain = (float((seed >> 24) & 255) - 127.5f) / 255.0f * 0.03f;
            for (int k = 0; k < 3; ++k) {
                float value = c[k] + grain;
                // Contrast is stretched around 0.5, then red is raised and blue lowered: 0.7
                // becomes 0.76, which ends as 0.82 in red and 0.68 in blue.
                if (toned) value = 0.5f + (value - 0.5f) * 1.3f + (k == 0 ? 0.06f : k == 2 ? -0.08f : 0.0f);
                // The clamp has to come before the cast, as converting a float outside the range
                // of quint16 is undefined.
                v[(size_t(y) * w + x) * 3 + k] = quint16(std::clamp(value, 0.0f, 1.0f) * 65535.0f);
            }
        }
    return v;
}

}  // namespace

// A screenshot of the dock splitting a photograph into its before and after (test-artifacts).
TEST_F(CompareDock, ScreenshotOfAPhotograph) {
    m_A = CompareLandscape(1200, 800, false);
    m_B = CompareLandscape(1200, 800, true);
    Install(1200, 800);
    CCompareDockWidget dock(m_Host);
    dock.resize(560, 600);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    CCompareLabel* view = dock.CompareView();
    ASSERT_TRUE(view->HasUsableRect());
    const Helper::CBoundedRect& r = view->State().imageRect;
    const QImage image = view->pixmap().toImage();
    // A fifth of the way down is above both the sun, whose top is near 0.295, and the hills, so
    // both samples are plain sky.
    const int y = r.Y1() + (r.Y2() - r.Y1()) / 5;  // in the sky
    // The toned side of the sky is warmer than the same row on the plain side.
    const QRgb left = image.pixel(r.X1() + 10, y), right = image.pixel(r.X2() - 10, y);
    // The check asks only that the sides differ; how the toning looks is left to the saved
    // picture.
    EXPECT_NE(left, right);
    EXPECT_TRUE(dock.grab().save(QString(LUMORA_TEST_OUTPUT_DIR) + "/compare_dock_photo.png"));
}
