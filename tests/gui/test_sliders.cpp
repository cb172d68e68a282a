/*
 * Drives the slider widgets with simulated mouse, key and wheel input as well as through their
 * setters, then checks that the slider, its inner bar and its spin box agree on the value.
 * SComposite supplies a shown window with one slider, because handle and groove positions come
 * from the laid-out widget. Signal spies count changes and finished operations separately; a value
 * set silently is not signalled but still counts as the last one reported. The final test covers
 * the containers that show one of several widgets at a time.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "gui_slider.h"
#include "gui_spinbox.h"
#include "gui_test_support.h"

namespace {

using TestSupport::SliderSubControl;

// The window owns the slider and must be exposed before a test sends mouse events, so the
// constructor waits for that. handle() is worked out anew on each call and follows the current
// value; drag tests store it once to keep a fixed starting point.
struct SComposite {
    QWidget window;
    GUI::CSlider* slider;
    SComposite(int minimum, int maximum, bool withSpinBox) {
        // Only the form with a spin box receives the range. Without one, minimum and maximum are
        // not passed on, and the tests give 0 and 100 there.
        slider = withSpinBox ? new GUI::CSlider(&window, "Radius", "", "", "px", minimum, maximum, 30)
                             : new GUI::CSlider(&window, "Deckkraft", "0", "100");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(slider);
        window.resize(300, 70);
        window.show();
        // EXPECT is used because the ASSERT macros contain a return statement that a constructor
        // does not accept.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    GUI::COpacitySlider* bar() const { return slider->Slider(); }
    QPoint handle() const { return SliderSubControl(bar(), QStyle::SC_SliderHandle).center(); }
};

TEST(CSlider, NewSliderStartsInTheMiddle) {
    SComposite c(0, 100, true);
    EXPECT_EQ(c.slider->GetValue(), 50);
    EXPECT_EQ(c.bar()->value(), 50);
    EXPECT_EQ(c.slider->SpinBox()->GetValue(), 50);
    // A range of 100 gets a default step of 5, in line with the table in the next test.
    EXPECT_EQ(c.bar()->singleStep(), 5);
    EXPECT_EQ(c.slider->SpinBox()->width(), 30);  // scaled only on wide screens
    GUI::CSlider plain(nullptr, "a", "", "");
    EXPECT_EQ(plain.SpinBox(), nullptr);
    EXPECT_FLOAT_EQ(plain.GetValueRel(), 0.5f);
}

TEST(CSlider, DefaultStepsBySize) {
    GUI::CSlider big(nullptr, "c", "", "", "", 0, 20000, 0);
    EXPECT_EQ(big.Slider()->singleStep(), 1000);
    // A step of 5000 is a quarter of the range and is not accepted, and neither is 0 below. Both
    // leave 1000, while 7 is taken as given.
    big.SetSingleStep(5000);
    EXPECT_EQ(big.Slider()->singleStep(), 1000);
    big.SetSingleStep(0);
    EXPECT_EQ(big.Slider()->singleStep(), 1000);
    big.SetSingleStep(7);
    EXPECT_EQ(big.Slider()->singleStep(), 7);
    // Each pair holds a maximum, with the minimum at 0, and the step expected for it. The first
    // two pairs show a limit: a range of 29 steps by 1, a range of 30 by 2.
    const int cases[][2] = {{29, 1}, {30, 2}, {60, 5}, {150, 10}, {300, 25}, {750, 50}, {1500, 100}, {3000, 250}, {7500, 500}};
    for (const auto& c : cases) {
        GUI::CSlider s(nullptr, "c", "", "", "", 0, c[0], 0);
        EXPECT_EQ(s.GetDefaultStep(), c[1]) << c[0];
    }
    // With minimum and maximum equal, the relative value has no range to divide by, and 0 is
    // expected.
    GUI::CSlider empty(nullptr, "c", "", "", "", 5, 5, 0);
    EXPECT_EQ(empty.GetValueRel(), 0.0f);
}

TEST(CSlider, KeyboardStepsWithShiftAccelerationAndQuantising) {
    SComposite c(0, 100, false);
    c.slider->SetSingleStep(2);
    c.slider->SetShiftAcceleration(true);
    c.bar()->setFocus();
    QSignalSpy changed(c.slider, &GUI::CSlider::SigValueChanged);
    QSignalSpy finished(c.slider, &GUI::CSlider::SigControlFinished);
    // Starting at 50 with a step of 2, Shift moves ten steps to 70. Control together with Shift
    // moves a single step to 72, and the plain Left key goes back to 70. Each key press counts as
    // one change and one finished operation.
    QTest::keyClick(c.bar(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(c.slider->GetValue(), 70);
    QTest::keyClick(c.bar(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(c.slider->GetValue(), 72);
    QTest::keyClick(c.bar(), Qt::Key_Left);
    EXPECT_EQ(c.slider->GetValue(), 70);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(finished.count(), 3);

    SComposite q(1, 100, true);
    // Steps now land on multiples of the step size instead of being added to the minimum: 1 goes
    // to 10, not 11, and then to 20.
    q.slider->SetQuantiseFromMinimum(true);
    q.slider->SetSingleStep(10);
    q.slider->SetValue(1, true);
    q.slider->SingleStepPlus();
    EXPECT_EQ(q.slider->GetValue(), 10);
    q.slider->SingleStepPlus();
    EXPECT_EQ(q.slider->GetValue(), 20);
    q.slider->SetValue(10, true);
    // One step down from 10 would be 0, which is below the minimum, so the value ends at 1 and the
    // spin box follows.
    q.slider->SingleStepMinus();
    EXPECT_EQ(q.slider->GetValue(), 1);
    EXPECT_EQ(q.slider->SpinBox()->GetValue(), 1);
}

TEST(CSlider, GrooveClickJumpsAndDoubleClickOnHandleResets) {
    SComposite c(0, 100, true);
    c.slider->SetResetValue(40);
    QSignalSpy changed(c.slider, &GUI::CSlider::SigValueChanged);
    const QRect groove = SliderSubControl(c.bar(), QStyle::SC_SliderGroove);
    // An eighth of the groove's width corresponds to a value of about 12, comfortably under the
    // limit of 20 checked below.
    const QPoint left(groove.left() + groove.width() / 8, groove.center().y());
    QTest::mouseClick(c.bar(), Qt::LeftButton, Qt::NoModifier, left);
    EXPECT_LT(c.slider->GetValue(), 20);
    EXPECT_EQ(changed.count(), 1);
    // A double click right after the jump does not reset.
    QTest::mouseDClick(c.bar(), Qt::LeftButton, Qt::NoModifier, c.handle());
    // The explicit release ends the double click, so the bar is not left pressed when the next
    // click arrives.
    QTest::mouseRelease(c.bar(), Qt::LeftButton, Qt::NoModifier, c.handle());
    EXPECT_LT(c.slider->GetValue(), 20);

    // This click hits the handle and causes no jump, so the double click after it counts as a
    // reset to 40. handle() is read again because the handle moved with the earlier jump.
    QTest::mouseClick(c.bar(), Qt::LeftButton, Qt::NoModifier, c.handle());
    QTest::mouseDClick(c.bar(), Qt::LeftButton, Qt::NoModifier, c.handle());
    QTest::mouseRelease(c.bar(), Qt::LeftButton, Qt::NoModifier, c.handle());
    EXPECT_EQ(c.slider->GetValue(), 40);
    EXPECT_EQ(c.slider->SpinBox()->GetValue(), 40);
}

TEST(CSlider, DragReportsOnceAtReleaseWithoutTracking) {
    SComposite c(0, 100, true);
    QSignalSpy changed(c.slider, &GUI::CSlider::SigValueChanged);
    QSignalSpy finished(c.slider, &GUI::CSlider::SigControlFinished);
    // Kept in a variable because the handle moves during the drag, while the offsets below are
    // meant from the point of the press.
    const QPoint start = c.handle();
    QTest::mousePress(c.bar(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(c.bar(), start + QPoint(30, 0));
    QTest::mouseMove(c.bar(), start + QPoint(60, 0));
    // Without tracking, the moves change the displayed value but are not signalled; the release
    // reports the final value once.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_GT(c.slider->GetValue(), 50);  // the controls follow the handle
    QTest::mouseRelease(c.bar(), Qt::LeftButton, Qt::NoModifier, start + QPoint(60, 0));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(c.slider->SpinBox()->GetValue(), c.slider->GetValue());
}

TEST(CSlider, DragWithTrackingReportsEachValue) {
    SComposite c(0, 100, true);
    c.slider->SetTracking(true);
    QSignalSpy changed(c.slider, &GUI::CSlider::SigValueChanged);
    QSignalSpy finished(c.slider, &GUI::CSlider::SigControlFinished);
    const QPoint start = c.handle();
    QTest::mousePress(c.bar(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(c.bar(), start + QPoint(30, 0));
    QTest::mouseMove(c.bar(), start + QPoint(60, 0));
    // One change for each of the two moves, as each gives a new value, while the operation is
    // still open.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(finished.count(), 0);
    QTest::mouseRelease(c.bar(), Qt::LeftButton, Qt::NoModifier, start + QPoint(60, 0));
    // The release happens where the last move ended. That value was already reported, so only the
    // finished signal is added.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(finished.count(), 1);
}

TEST(CSlider, SilentValueCountsAsReported) {
    SComposite c(0, 100, true);
    // Set before the spies exist, and silently. From here on 30 is the last reported value that
    // the end of the drag is compared with.
    c.slider->SetValue(30, true);
    QSignalSpy changed(c.slider, &GUI::CSlider::SigValueChanged);
    QSignalSpy finished(c.slider, &GUI::CSlider::SigControlFinished);
    const QPoint start = c.handle();
    QTest::mousePress(c.bar(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(c.bar(), start + QPoint(40, 0));
    // The drag returns to its start, so at release the value is again 30 and neither signal is
    // sent, although it was different in between.
    QTest::mouseMove(c.bar(), start);
    QTest::mouseRelease(c.bar(), Qt::LeftButton, Qt::NoModifier, start);
    EXPECT_EQ(c.slider->GetValue(), 30);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(finished.count(), 0);
    // A relative value of 1 is the maximum, here 100. The second argument is false, so this call
    // reports both signals.
    c.slider->SetValueRel(1.0f, false);
    EXPECT_EQ(c.slider->GetValue(), 100);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(finished.count(), 1);
}

TEST(CSlider, SpinBoxEntryAndEnterMovesFocusToSlider) {
    SComposite c(0, 100, true);
    QSignalSpy changed(c.slider, &GUI::CSlider::SigValueChanged);
    QSignalSpy finished(c.slider, &GUI::CSlider::SigControlFinished);
    QTest::mouseClick(c.slider->SpinBox(), Qt::LeftButton);
    // Selecting the old text makes the typed digits replace the 50 instead of being inserted next
    // to it.
    c.slider->SpinBox()->selectAll();
    QTest::keyClicks(c.slider->SpinBox(), "77");
    QTest::keyClick(c.slider->SpinBox(), Qt::Key_Return);
    EXPECT_EQ(c.slider->GetValue(), 77);
    EXPECT_EQ(c.bar()->value(), 77);
    // Typing two digits and pressing Return gives one change in total, not one per digit.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(c.bar()->hasFocus());
}

TEST(CSlider, WheelActsOnlyWithFocus) {
    SComposite c(0, 100, false);
    // Moves the focus away from the bar, so the wheel event must leave the value at 50.
    c.window.setFocus();
    TestSupport::SendWheel(c.bar(), 120);
    EXPECT_EQ(c.slider->GetValue(), 50);
    // Clicking on the handle gives the bar the focus without moving the value. One wheel notch of
    // 120 then adds the default step of 5.
    QTest::mouseClick(c.bar(), Qt::LeftButton, Qt::NoModifier, c.handle());
    ASSERT_TRUE(c.bar()->hasFocus());
    EXPECT_EQ(c.bar()->focusPolicy(), Qt::WheelFocus);
    QSignalSpy finished(c.slider, &GUI::CSlider::SigControlFinished);
    TestSupport::SendWheel(c.bar(), 120);
    EXPECT_EQ(c.slider->GetValue(), 55);
    EXPECT_EQ(finished.count(), 1);
}

TEST(COpacitySlider, HandleColourWhileNotDefaultAndOpacity) {
    QWidget window;
    auto* bar = new GUI::COpacitySlider(0, 10, &window);
    bar->SetDefaultValue(5);
    bar->SetDefaultEnabled(true);
    bar->SetHandleColor(QColor(0x80, 0x20, 0x20));
    window.show();
    EXPECT_TRUE(bar->styleSheet().isEmpty());
    // A value of 7 differs from the default 5, so the handle rule appears in the sheet, with a
    // hover colour 30 percent brighter. Going back to 5 removes it again.
    bar->SetValue(7, false);
    EXPECT_TRUE(bar->styleSheet().contains("QSlider::handle:horizontal { background: #802020; }"));
    EXPECT_TRUE(bar->styleSheet().contains("QSlider::handle:horizontal:hover { background: " +
                                           QColor(0x80, 0x20, 0x20).lighter(130).name()));
    bar->SetValue(5, false);
    EXPECT_TRUE(bar->styleSheet().isEmpty());
    // The groove rule is independent of the default, so it is present even though the value is 5.
    bar->SetGrooveGradient("stop:0 #000, stop:1 #fff");
    EXPECT_TRUE(bar->styleSheet().startsWith("QSlider::groove:horizontal"));
    bar->SetOpacity(0.3f);
    EXPECT_FALSE(bar->grab().isNull());
}

TEST(CSlider, OpacityOnlyWithoutSpinBox) {
    SComposite with(0, 100, true);
    with.slider->SetOpacity(0.2f);
    // A slider with a spin box leaves its bar fully opaque, whereas one without passes the opacity
    // on to it.
    EXPECT_EQ(with.bar()->GetOpacity(), 1.0f);
    SComposite without(0, 100, false);
    without.slider->SetOpacity(0.2f);
    EXPECT_EQ(without.bar()->GetOpacity(), 0.2f);
}

TEST(HideCapsules, ShowOneObjectAtATime) {
    GUI::CPushButtonHideCapsule capsule;
    QPushButton* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QPushButton(QString::number(i));
        EXPECT_EQ(capsule.AddObject(buttons[i]), i);
    }
    // Adding a known object again returns its existing index and a null pointer returns -1;
    // neither creates a page.
    EXPECT_EQ(capsule.AddObject(buttons[1]), 1);
    EXPECT_EQ(capsule.AddObject(nullptr), -1);
    // Three buttons make four pages because page 0 is the empty one. Object i sits on page i + 1,
    // so showing object 1 makes page 2 current, and -1 selects page 0.
    EXPECT_EQ(capsule.count(), 4);
    capsule.ShowObject(1);
    EXPECT_EQ(capsule.currentIndex(), 2);
    // Objects that are not shown are also disabled, which keeps them out of reach of input.
    EXPECT_FALSE(buttons[0]->isEnabled());
    EXPECT_TRUE(buttons[1]->isEnabled());
    EXPECT_FALSE(buttons[2]->isEnabled());
    capsule.ShowObject(-1);
    EXPECT_EQ(capsule.currentIndex(), 0);
    for (auto* b : buttons) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(capsule.GetObject(2), buttons[2]);
    EXPECT_EQ(capsule.GetObject(3), nullptr);

    GUI::CSliderHideCapsule sliders;
    auto* a = new GUI::CSlider(nullptr, "a", "", "");
    auto* b = new GUI::CSlider(nullptr, "b", "", "");
    sliders.AddObject(a);
    sliders.AddObject(b);
    sliders.ShowObject(1);
    EXPECT_FALSE(a->IsInputEnabled());
    EXPECT_TRUE(b->IsInputEnabled());
    EXPECT_EQ(sliders.currentWidget(), b);
}

}  // namespace
