// The position picker: construction by mode, the constraints of each mode, hover, press, drag and
// release, the spin boxes, the colour mode's wheel, geometry entries and picks from the preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "docks/hdr_position_picker.h"
#include "docks/picker_globals.h"
#include "gui_buttons.h"
#include "gui_spinbox.h"

namespace {

// Every test begins with a marker size of 9 and no source image, so that hit radii and picture
// heights do not depend on the test that ran before. The static readers copy the whole float block
// out of the picker on each call, so they show its state at that moment.
class PositionPicker : public ::testing::Test {
protected:
    void SetUp() override {
        // The hover test works out its hit radius from the same 9, so the two numbers have to
        // change together.
        MP_UI_SetMarkerSize(9);
        SetPickerSourceImageProvider(nullptr);
    }
    void TearDown() override {
        SetPickerSourceImageProvider(nullptr);
        // A test may point this global at a label on its own stack. That label is already gone
        // when the teardown runs, so the pointer must not live on into the next test.
        g_pPreviewLabel = nullptr;
    }
    static float X(const HDRPositionPicker& p, int i) {
        float v[HDRPositionPicker::kFloatCount];
        p.getPositions(v);
        // Point i occupies the floats 2 * i and 2 * i + 1, so point 124 starts at float 248.
        return v[2 * i];
    }
    static float Y(const HDRPositionPicker& p, int i) {
        float v[HDRPositionPicker::kFloatCount];
        p.getPositions(v);
        return v[2 * i + 1];
    }
    // Reads a float by its raw index. The colour mode needs this, because there the floats 2, 3
    // and 4 hold red, green and blue in 0..1 and not the coordinates of further points.
    static float F(const HDRPositionPicker& p, int k) {
        float v[HDRPositionPicker::kFloatCount];
        p.getPositions(v);
        return v[k];
    }
    // Hover over point (x, y in picture coordinates), press, drag to (tx, ty), release.
    static void Drag(HDRPositionPicker& p, float x, float y, float tx, float ty) {
        // The hover has to come first: it decides which point is grabbed, and the drag moves that
        // point.
        p.mouseMove(x, y);
        p.mousePress(x, y);
        p.mouseDrag(tx, ty);
        p.mouseRelease(tx, ty);
    }
};

TEST_F(PositionPicker, ChildrenByMode) {
    const struct {
        int mode;
        bool caption, picture, spinBoxes, pipette, position;
    } cases[] = {
        {0, true, true, true, false, true}, {1, true, true, false, false, false}, {3, true, true, false, false, false},
        {4, true, true, true, true, false}, {5, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        HDRPositionPicker picker(c.mode, "Caption", nullptr, 1);
        // A child widget counts as visible only once its window is shown, so the button checks
        // below depend on this call.
        picker.show();
        EXPECT_EQ(picker.mode(), c.mode);
        EXPECT_EQ(picker.pictureLabel() != nullptr, c.picture);
        EXPECT_EQ(picker.spinBox(0) != nullptr, c.spinBoxes);
        // The pointer is tested first, so a mode without this button yields false instead of
        // dereferencing null.
        EXPECT_EQ(picker.pipetteButton() && picker.pipetteButton()->isVisible(), c.pipette);
        EXPECT_EQ(picker.positionButton() && picker.positionButton()->isVisible(), c.position);
        // Mode 5 has no picture label, and asking it for a width would dereference null.
        if (c.picture) {
            EXPECT_EQ(picker.pictureLabel()->width(), HDRPositionPicker::pictureSide());
        }
        float points[HDRPositionPicker::kFloatCount];
        picker.getPositions(points);
        // A new picker starts with the whole block at zero, in each of the tested modes. Other
        // tests rely on this when they set only some of the points.
        EXPECT_TRUE(std::all_of(points, points + HDRPositionPicker::kFloatCount, [](float v) { return v == 0.0f; }));
        picker.updateView();  // a picker without a picture label ignores it
    }
    // The picture heights expected further down (219, 234 and 293) are derived from this side
    // length and change with it.
    EXPECT_EQ(HDRPositionPicker::pictureSide(), 293);  // the tests' screen is 1920 wide
}

// The curve mode judges the two axes separately: a refused x leaves the point's x as it was, while
// the y of the same drag is still taken.
TEST_F(PositionPicker, CurvePointsKeepTheirOrderAndEnds) {
    HDRPositionPicker picker(3, "Curve", nullptr, 1);
    // The points lie on the diagonal, 0.2 apart, so an inner point has room to move before it
    // comes within 0.05 of a neighbour.
    const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int i = 0; i < 6; ++i) picker.setPosition(xs[i], xs[i], i);
    // The spy is connected after the points are set, so its count covers the drags alone.
    QSignalSpy updated(&picker, &HDRPositionPicker::valueUpdated);
    // Curve points are drawn upside down: point (x, y) lies at picture position (x, 1 - y).
    Drag(picker, 0.0f, 1.0f, 0.3f, 0.4f);  // point 0 keeps x = 0, y follows
    // The drop at picture height 0.4 gives y = 1 - 0.4 = 0.6, and the dragged x of 0.3 is dropped.
    // The comparison of x is exact because the end point's x is held at 0.
    EXPECT_EQ(X(picker, 0), 0.0f);
    EXPECT_FLOAT_EQ(Y(picker, 0), 0.6f);
    // Point 5 sits at (1, 1) on the curve and is therefore picked up at picture position (1, 0).
    Drag(picker, 1.0f, 0.0f, 0.5f, 0.9f);  // point 5 keeps x = 1
    EXPECT_EQ(X(picker, 5), 1.0f);
    EXPECT_FLOAT_EQ(Y(picker, 5), 0.1f);
    // The target x of 0.58 is only 0.02 away from point 3 at 0.6. Picture height 0 is the top of
    // the curve, y = 1.
    Drag(picker, 0.4f, 0.6f, 0.58f, 0.0f);  // within 0.05 of point 3: x refused, y taken
    EXPECT_FLOAT_EQ(X(picker, 2), 0.4f);
    EXPECT_FLOAT_EQ(Y(picker, 2), 1.0f);
    // The previous drag left the point at (0.4, 1), so it is now found at picture height 0. The
    // new x of 0.5 keeps 0.1 from point 3.
    Drag(picker, 0.4f, 0.0f, 0.5f, 1.0f);  // a free x is taken
    EXPECT_FLOAT_EQ(X(picker, 2), 0.5f);
    EXPECT_FLOAT_EQ(Y(picker, 2), 0.0f);
    // Four complete gestures give four signals, including the one whose x was refused.
    EXPECT_EQ(updated.count(), 4);
}

// In contrast to the curve, a line point that comes too close to the other one keeps both of its
// old coordinates.
TEST_F(PositionPicker, LinePointsNeverMeet) {
    HDRPositionPicker picker(1, "Line", nullptr, 0);
    picker.setPosition(0.2f, 0.2f, 0);
    picker.setPosition(0.8f, 0.8f, 1);
    picker.mouseMove(0.2f, 0.2f);
    // The drags below act on the grabbed point. Without a grab the later checks would prove
    // nothing, so the test stops here.
    ASSERT_EQ(picker.grabbedPoint(), 0);
    picker.mouseDrag(0.5f, 0.5f);
    picker.mouseDrag(0.78f, 0.79f);  // within 0.05 of point 1: refused as a whole
    EXPECT_FLOAT_EQ(X(picker, 0), 0.5f);
    EXPECT_FLOAT_EQ(Y(picker, 0), 0.5f);
    // Here x equals that of point 1 and only y differs, by 0.8 - 0.76 = 0.04.
    picker.mouseDrag(0.8f, 0.76f);  // 0.04 away: still refused
    EXPECT_FLOAT_EQ(X(picker, 0), 0.5f);
    picker.mousePress(0.1f, 0.1f);  // a press alone moves nothing in this mode
    EXPECT_FLOAT_EQ(X(picker, 0), 0.5f);
}

TEST_F(PositionPicker, HoverHitsStrictlyInsideTheMarkerRadius) {
    HDRPositionPicker picker(0, "Pos", nullptr, 0);
    picker.setPosition(0.5f, 0.5f, 0);
    // The marker size is in pixels while positions run from 0 to 1, hence the division by the
    // picture side: 18 / 293 is about 0.061.
    const float r = 2.0f * 9 / HDRPositionPicker::pictureSide();
    // The second case lies about 0.055 from the point and hits. The last two lie about 0.068 away,
    // once along x and once along y, and miss, which reads as -1.
    const struct {
        float fx, fy;
        int grabbed;
    } cases[] = {{0.5f, 0.5f, 0}, {0.5f + r * 0.9f, 0.5f, 0}, {0.5f + r * 1.1f, 0.5f, -1}, {0.5f, 0.5f - r * 1.1f, -1}};
    for (const auto& c : cases) {
        // All cases use one picker, so the misses also show that an earlier grab is dropped as
        // soon as the pointer leaves the marker.
        picker.mouseMove(c.fx, c.fy);
        EXPECT_EQ(picker.grabbedPoint(), c.grabbed) << c.fx << ", " << c.fy;
    }
    // Releasing without having hovered over a point emits nothing.
    HDRPositionPicker line(1, "Line", nullptr, 0);
    QSignalSpy updated(&line, &HDRPositionPicker::valueUpdated);
    // Both points of a new line picker are still at (0, 0), far from this position.
    line.mouseMove(0.9f, 0.1f);
    line.mouseRelease(0.9f, 0.1f);
    EXPECT_EQ(updated.count(), 0);
}

// The spin boxes count in image pixels, the stored position in fractions of the image: 150 of 300
// rows is 0.5.
TEST_F(PositionPicker, PositionModeSpinBoxes) {
    SetPickerSourceImageProvider([] {
        SPickerSourceImage s;
        s.width = 400;
        s.height = 300;
        return s;
    });
    HDRPositionPicker picker(0, "Pos", nullptr, 0);
    // This call takes the size from the provider and sets the limits of the boxes, so the provider
    // has to be installed before it.
    picker.updateImageSize();
    GUI::CSpinBox* x = picker.spinBox(0);
    GUI::CSpinBox* y = picker.spinBox(1);
    EXPECT_EQ(x->maximum(), 400);
    EXPECT_EQ(y->maximum(), 300);
    EXPECT_EQ(picker.pictureLabel()->height(), 219);  // trunc(max(trunc(293 x 0.75), 0.75 x 293))
    QSignalSpy updated(&picker, &HDRPositionPicker::valueUpdated);
    x->setValue(200);
    x->setValue(400);  // a typed maximum gives x = 1
    EXPECT_EQ(X(picker, 0), 1.0f);
    y->setValue(150);
    EXPECT_FLOAT_EQ(Y(picker, 0), 0.5f);
    // Each of the three box changes counts as user input and emits once.
    EXPECT_EQ(updated.count(), 3);
    picker.setPosition(1.0f, 0.25f, 0);  // the box clamps max + 1
    EXPECT_EQ(x->value(), 400);
    EXPECT_EQ(y->value(), 75);
    EXPECT_EQ(updated.count(), 3);  // programmatic changes emit nothing
    // In this mode a press moves the point without a hover before it, and grabs it for a following
    // drag. 0.25 of 400 columns is 100.
    picker.mousePress(0.25f, 0.75f);
    EXPECT_EQ(x->value(), 100);
    EXPECT_EQ(picker.grabbedPoint(), 0);
}

TEST_F(PositionPicker, PictureHeightFollowsTheImage) {
    // The height is the side times the image's ratio, held between three quarters of the side and
    // the full side. 1000 x 800 gives 293 x 0.8 = 234.4, cut to 234; 1000 x 500 would give 146 and
    // is raised to 219; a portrait image stops at 293.
    const struct {
        int w, h, height;
    } cases[] = {{1000, 500, 219}, {1000, 800, 234}, {500, 1000, 293}, {1000, 1000, 293}};
    for (const auto& c : cases) {
        // The case is captured by value because the last provider stays installed until the
        // teardown, after the table has gone.
        SetPickerSourceImageProvider([c] {
            SPickerSourceImage s;
            s.width = c.w;
            s.height = c.h;
            return s;
        });
        HDRPositionPicker picker(1, "Line", nullptr, 0);
        picker.updateImageSize();
        EXPECT_EQ(picker.pictureLabel()->height(), std::max(c.height, (int)(0.75f * 293))) << c.w << "x" << c.h;
    }
}

TEST_F(PositionPicker, ColourModeKeepsWheelAndChannelsTogether) {
    HDRPositionPicker picker(4, "Colour", nullptr, 0);
    // A press outside the wheel lands on its edge at the same angle.
    picker.mousePress(1.0f, 0.5f);
    // The wheel has its centre at (0.5, 0.5) and a radius of 0.5, so this press is exactly on the
    // edge and stays where it is.
    EXPECT_FLOAT_EQ(X(picker, 0), 1.0f);
    EXPECT_FLOAT_EQ(Y(picker, 0), 0.5f);
    picker.mousePress(1.0f, 1.0f);
    // The corner is about 0.707 from the centre. Pulled back to 0.5 along the same 45 degrees, x
    // becomes about 0.854.
    EXPECT_NEAR(X(picker, 0), 0.5f + 0.5f / std::sqrt(2.0f), 1e-6);
    EXPECT_EQ(picker.grabbedPoint(), 0);
    // A position gives its colour, in steps of 1/255, and the boxes show it.
    picker.setPosition(0.3f, 0.6f, 7);
    float r, g, b;
    MP_CalcColorWheel(0.3f, 0.6f, &r, &g, &b);
    // The channel is cut down to a whole step, not rounded, and the boxes below are expected to
    // show the same cut values.
    EXPECT_EQ(F(picker, 2), (int)(255 * r) / 255.0f);
    EXPECT_EQ(picker.spinBox(1)->value(), (int)(255 * g));
    EXPECT_EQ(picker.spinBox(2)->value(), (int)(255 * b));
    // A colour gives the nearest wheel position; typed channels arrive the same way.
    QSignalSpy updated(&picker, &HDRPositionPicker::valueUpdated);
    picker.spinBox(0)->setValue(255);
    picker.spinBox(1)->setValue(0);
    picker.spinBox(2)->setValue(0);
    EXPECT_EQ(updated.count(), 3);
    // The typed channels are kept exactly, although the wheel position next to them stands for a
    // different, nearest colour. Position and channels therefore need not convert into each other
    // after typing.
    EXPECT_EQ(F(picker, 2), 1.0f);
    EXPECT_EQ(F(picker, 3), 0.0f);
    MP_CalcColorWheel(X(picker, 0), Y(picker, 0), &r, &g, &b);
    EXPECT_GT(r, 0.45f);  // pure red is not on the wheel: its nearest point is a reddish one
    EXPECT_LT(g, r);
    // Channels outside 0..255 are taken at the nearest bound.
    picker.setColorRGB(300, -4, 128);
    EXPECT_EQ(picker.spinBox(0)->value(), 255);
    EXPECT_EQ(F(picker, 3), 0.0f);
    EXPECT_EQ(F(picker, 4), 128 / 255.0f);
    // Colour calls do nothing in other modes.
    HDRPositionPicker position(0, "Pos", nullptr, 0);
    position.setColor(1.0f, 1.0f, 1.0f);
    position.setDefaultColor(1.0f, 1.0f, 1.0f);
    float all[HDRPositionPicker::kFloatCount];
    position.getDefaultPositions(all);
    // Float 2 would be red in colour mode but is the x of point 1 here, so a colour accepted by
    // mistake would overwrite a coordinate.
    EXPECT_EQ(all[2], 0.0f);
    EXPECT_EQ(F(position, 2), 0.0f);
}

TEST_F(PositionPicker, DefaultsAreRestoredByMode) {
    HDRPositionPicker colour(4, "Colour", nullptr, 0);
    colour.setDefaultColorRGB(10, 200, 30);
    // Black is set in between so that the 200 found later can only come from the restored
    // defaults.
    colour.setColorRGB(0, 0, 0);
    colour.setPositions(true);
    EXPECT_EQ(colour.spinBox(1)->value(), 200);
    EXPECT_EQ(F(colour, 3), 200 / 255.0f);

    HDRPositionPicker geometry(5, QString(), nullptr, 0);
    // Each point gets its own pair of values, so a point that was skipped or swapped during the
    // restore would show in the comparison.
    for (int i = 0; i < HDRPositionPicker::kPointCount; ++i) geometry.setDefaultPosition(i / 128.0f, 1 - i / 128.0f, i);
    geometry.setDefaultPosition(5.0f, 5.0f, 128);  // outside the block: skipped
    geometry.setPositions(true);
    float a[HDRPositionPicker::kFloatCount], d[HDRPositionPicker::kFloatCount];
    geometry.getPositions(a);
    geometry.getDefaultPositions(d);
    EXPECT_TRUE(std::equal(a, a + HDRPositionPicker::kFloatCount, d));
}

TEST_F(PositionPicker, GeometryEntries) {
    HDRPositionPicker picker(5, QString(), nullptr, 0);
    // One entry is four points, that is eight floats. Entry 31 fills the floats 248 to 255, the
    // end of the block, and entry 32 would start behind it.
    picker.setGeometry(1, 2, 3, 4, 5, 6, 7, 8, 31);
    picker.setGeometry(9, 9, 9, 9, 9, 9, 9, 9, 32);  // beyond the 128 points: skipped
    picker.setGeometry(9, 9, 9, 9, 9, 9, 9, 9, -1);
    float x0 = 0, y0 = 0, x3 = 0, y3 = 0;
    // Each output may be null when the caller does not want it; the call below leaves out all
    // eight.
    picker.getGeometry(&x0, &y0, nullptr, nullptr, nullptr, nullptr, &x3, &y3, 31);
    EXPECT_EQ(x0, 1.0f);
    EXPECT_EQ(y0, 2.0f);
    EXPECT_EQ(x3, 7.0f);
    EXPECT_EQ(y3, 8.0f);
    picker.getGeometry(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 3);
    float all[HDRPositionPicker::kFloatCount];
    picker.getPositions(all);
    EXPECT_EQ(all[248], 1.0f);
    // The value 9 appears only in the two refused writes, so a single 9 in the block would mean
    // that one of them got through.
    EXPECT_EQ(std::count(all, all + HDRPositionPicker::kFloatCount, 9.0f), 0);
    QSignalSpy updated(&picker, &HDRPositionPicker::valueUpdated);
    picker.emitValueUpdated();
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(PositionPicker, LabelReportsRelativeCoordinates) {
    HDRPositionPicker picker(0, "Pos", nullptr, 0);
    picker.show();
    HDRPositionPickerLabel* label = picker.pictureLabel();
    QSignalSpy press(label, &HDRPositionPickerLabel::mousePress);
    QSignalSpy move(label, &HDRPositionPickerLabel::mouseMove);
    QSignalSpy drag(label, &HDRPositionPickerLabel::mouseDrag);
    const int side = label->width();
    // Integer division makes this 73 of 293 pixels, slightly less than a quarter, so the expected
    // value is built from the same division instead of 0.25.
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(side / 4, side / 2));
    ASSERT_EQ(press.count(), 1);
    EXPECT_FLOAT_EQ(press[0][0].toFloat(), float(side / 4) / side);
    EXPECT_FLOAT_EQ(X(picker, 0), float(side / 4) / side);
    // The buttons held during a move decide between a drag and a plain move. The event is built by
    // hand because its position lies outside the label.
    QMouseEvent held(QEvent::MouseMove, QPointF(2.0 * side, -5), QPointF(2.0 * side, -5), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &held);
    ASSERT_EQ(drag.count(), 1);
    EXPECT_EQ(drag[0][0].toFloat(), 1.0f);  // clamped into the picture
    EXPECT_EQ(drag[0][1].toFloat(), 0.0f);
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QMouseEvent free(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &free);
    // Only the move without a button is counted; the held one was reported as a drag alone.
    EXPECT_EQ(move.count(), 1);
}

TEST_F(PositionPicker, PickFromThePreviewRunsUntilAnotherEvent) {
    QLabel preview;
    preview.resize(200, 100);
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    // The pixmap is twice the label's size, so this single red pixel belongs to label position
    // (100, 50). Everything around it is blue, and a wrong scale would pick blue.
    image.setPixel(200, 100, qRgb(255, 0, 0));
    preview.setPixmap(QPixmap::fromImage(image));
    g_pPreviewLabel = &preview;

    HDRPositionPicker picker(0, "Pos", nullptr, 0);
    picker.show();
    QSignalSpy updated(&picker, &HDRPositionPicker::valueUpdated);
    // The handler is called directly and not through a click, so the button has to be checked by
    // hand to match a running pick.
    picker.positionButton()->setChecked(true);
    picker.OnPositionButtonClicked();
    // The global holds the mode number of the picker that is picking, and -1 when none is.
    EXPECT_EQ(g_iGlobalPickMode, 0);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 75), QPointF(50, 75), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_FALSE(picker.eventFilter(&preview, &press));  // taken: the pick goes on
    // The position is taken relative to the label: 50 of 200 and 75 of 100.
    EXPECT_FLOAT_EQ(X(picker, 0), 0.25f);
    EXPECT_FLOAT_EQ(Y(picker, 0), 0.75f);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 75), QPointF(50, 75), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    EXPECT_FALSE(picker.eventFilter(&preview, &release));  // the release that follows is swallowed
    // The press emitted the one signal; the swallowed release adds none.
    EXPECT_EQ(updated.count(), 1);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    EXPECT_TRUE(picker.eventFilter(&preview, &right));  // not a left press: the pick ends
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_TRUE(picker.eventFilter(&picker, &key));
    // Through the application: a key press ends the pick and unchecks the button.
    QTest::keyClick(&picker, Qt::Key_Escape);
    EXPECT_EQ(g_iGlobalPickMode, -1);
    EXPECT_FALSE(picker.positionButton()->isChecked());

    // The colour pick samples the preview's pixmap at the label position times its scale.
    HDRPositionPicker colour(4, "Colour", nullptr, 0);
    colour.show();
    colour.pipetteButton()->setChecked(true);
    colour.pipetteButtonClicked();
    EXPECT_EQ(g_iGlobalPickMode, 4);
    QMouseEvent pick(QEvent::MouseButtonPress, QPointF(100, 50), QPointF(100, 50), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    EXPECT_FALSE(colour.eventFilter(&preview, &pick));
    // Label position (100, 50) times 2 is the red pixel at (200, 100).
    EXPECT_EQ(colour.spinBox(0)->value(), 255);
    EXPECT_EQ(colour.spinBox(2)->value(), 0);
    // At the scale of 2 this would be column 1000 of a pixmap 400 wide. The colour picked before
    // has to survive it.
    QMouseEvent outside(QEvent::MouseButtonPress, QPointF(500, 50), QPointF(500, 50), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(colour.eventFilter(&preview, &outside));  // beyond the pixmap: nothing sampled
    EXPECT_EQ(colour.spinBox(0)->value(), 255);
}

TEST_F(PositionPicker, DestroyingAPickerEndsItsPick) {
    // The picker is held by pointer so that it can be destroyed in the middle of its pick.
    auto picker = std::make_unique<HDRPositionPicker>(0, "Pos", nullptr, 0);
    picker->show();
    picker->positionButton()->setChecked(true);
    picker->OnPositionButtonClicked();
    ASSERT_EQ(g_iGlobalPickMode, 0);
    picker.reset();
    EXPECT_EQ(g_iGlobalPickMode, -1);
    // A cursor left on the application's stack would outlive the picker and stay over all windows.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QWidget other;
    // There is nothing to compare afterwards: if the destroyed picker were still registered for
    // application events, this key press would call into freed memory.
    other.show();
    QTest::keyClick(&other, Qt::Key_A);  // no receiver left to call
}

}  // namespace
