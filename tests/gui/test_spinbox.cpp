/*
 * Checks how the spin boxes clamp, report and colour their values, and when they react to the
 * mouse wheel. The wheel tests put a box into a scrolling panel, so that an event the box does not
 * take shows up as movement of the scroll bar. Focus decides between the two, which is why those
 * tests set and verify it before sending an event. The last test covers the helper that sets a
 * value with or without signals.
 */
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "gui_spinbox.h"
#include "gui_test_support.h"

namespace {

TEST(CSpinBoxExt, StartsInTheMiddle) {
    GUI::CSpinBoxExt spin(nullptr, 0, 255);
    // Half of 255 is 127 in integer division. The reset and default values start there too.
    EXPECT_EQ(spin.GetValue(), 127);
    EXPECT_EQ(spin.GetResetValue(), 127);
    EXPECT_EQ(spin.GetDefaultValue(), 127);
    EXPECT_EQ(spin.buttonSymbols(), QAbstractSpinBox::NoButtons);
    EXPECT_EQ(spin.contextMenuPolicy(), Qt::NoContextMenu);
    // With keyboard tracking off, Qt reports a typed number when it is committed and not after
    // each digit.
    EXPECT_FALSE(spin.keyboardTracking());
    EXPECT_EQ(spin.width(), 40);
    EXPECT_EQ(spin.height(), 22);
}

TEST(CSpinBoxExt, SetValueClampsAndReportsOnce) {
    GUI::CSpinBoxExt spin(nullptr, 0, 255);
    QSignalSpy changed(&spin, &GUI::CSpinBoxExt::SigValueChanged);
    // The value 300 is clamped to 255, which differs from the starting 127, so the call returns
    // true. The repeat clamps to 255 again, finds no change, returns false and sends nothing.
    EXPECT_TRUE(spin.SetValue(300, false));
    EXPECT_EQ(spin.GetValue(), 255);
    EXPECT_FALSE(spin.SetValue(300, false));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(spin.SetValue(10, true));  // silent, but remembered as reported
    EXPECT_EQ(changed.count(), 1);
    spin.SetResetValue(-5);
    EXPECT_EQ(spin.GetResetValue(), 0);
    // Goes from 10 to the reset value, which was clamped from -5 to 0, and is the second reported
    // change.
    spin.Reset(false);
    EXPECT_TRUE(spin.IsResetValue());
    EXPECT_EQ(changed.count(), 2);
}

TEST(CSpinBoxExt, UserInputReportsAndColoursNonDefault) {
    QWidget window;
    auto* spin = new GUI::CSpinBoxExt(&window, 0, 100);
    spin->SetDefaultValue(10);
    spin->SetDefaultEnabled(true);
    spin->SetTextColor(QColor(0, 0, 255));
    // Puts the value on the default first, so the sheet starts without a colour rule.
    spin->SetValue(10, true);
    window.show();
    EXPECT_FALSE(spin->styleSheet().contains("color"));
    EXPECT_TRUE(spin->IsDefault());

    QSignalSpy changed(spin, &GUI::CSpinBoxExt::SigValueChanged);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, "11");
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(spin->GetValue(), 11);
    EXPECT_EQ(changed.count(), 1);
    // The colour rule exists only while the value differs from the default; returning to 10 below
    // takes it out again.
    EXPECT_TRUE(spin->styleSheet().contains("QSpinBox { color: #0000ff; }"));
    EXPECT_FALSE(spin->IsDefault());
    spin->SetValue(10, false);
    EXPECT_FALSE(spin->styleSheet().contains("color"));
}

// A spin box inside a scrolling panel taller than its view.
struct SScrollPanel {
    // The area takes ownership of the content widget and so of the spin box inside it.
    QScrollArea area;
    QWidget* content;
    GUI::CSpinBoxExt* spin;
    SScrollPanel() {
        content = new QWidget();
        auto* layout = new QVBoxLayout(content);
        spin = new GUI::CSpinBoxExt(content, 0, 100);
        layout->addWidget(spin);
        // Far taller than the 200 pixel view, so the panel has room to scroll.
        layout->addSpacing(1000);
        // Set after the layout is filled, because the area sizes the content from its size hint at
        // this moment.
        area.setWidget(content);
        area.resize(200, 200);
        area.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
    }
};

TEST(SpinBoxes, WheelWithoutFocusScrollsThePanel) {
    SScrollPanel panel;
    panel.area.setFocus();
    ASSERT_FALSE(panel.spin->hasFocus());
    // A negative delta scrolls down, which is the direction with room left when the scroll bar is
    // at 0.
    TestSupport::SendWheel(panel.spin, -120);
    EXPECT_EQ(panel.spin->GetValue(), 50);
    EXPECT_GT(panel.area.verticalScrollBar()->value(), 0);
}

TEST(SpinBoxes, WheelWithFocusChangesTheValue) {
    SScrollPanel panel;
    QTest::mouseClick(panel.spin, Qt::LeftButton);
    ASSERT_TRUE(panel.spin->hasFocus());
    EXPECT_EQ(panel.spin->focusPolicy(), Qt::WheelFocus);
    TestSupport::SendWheel(panel.spin, 120);
    EXPECT_EQ(panel.spin->GetValue(), 51);
    EXPECT_EQ(panel.area.verticalScrollBar()->value(), 0);
    // The focus policy accepts the wheel only while the box has the focus and falls back as soon
    // as it loses it.
    panel.area.setFocus();
    EXPECT_EQ(panel.spin->focusPolicy(), Qt::StrongFocus);
}

TEST(SpinBoxes, PlainAndDoubleSpinBoxesFollowTheWheelRule) {
    QWidget window;
    auto* plain = new GUI::CSpinBox(&window, 0, 10);
    auto* real = new GUI::CDoubleSpinBox(&window);
    real->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Takes the focus away from both boxes. As it is added after the window was shown, it needs
    // its own show call.
    auto* elsewhere = new QLineEdit(&window);
    elsewhere->move(0, 80);
    elsewhere->show();
    elsewhere->setFocus();
    ASSERT_FALSE(plain->hasFocus());
    plain->setValue(5);
    real->setValue(5.0);
    TestSupport::SendWheel(plain, 120);
    TestSupport::SendWheel(real, 120);
    EXPECT_EQ(plain->value(), 5);
    EXPECT_EQ(real->value(), 5.0);
    QTest::mouseClick(real, Qt::LeftButton);
    ASSERT_TRUE(real->hasFocus());
    TestSupport::SendWheel(real, 120);
    EXPECT_EQ(real->value(), 6.0);
}

TEST(SetSpinBoxValue, UnblocksAfterwards) {
    QSpinBox spin;
    spin.blockSignals(true);
    EXPECT_TRUE(GUI::SetSpinBoxValue(&spin, 7, false));
    EXPECT_EQ(spin.value(), 7);
    // The helper always leaves signals unblocked; it does not restore the blocked state that was
    // set before the call.
    EXPECT_FALSE(spin.signalsBlocked());
    QSignalSpy changed(&spin, &QSpinBox::valueChanged);
    GUI::SetSpinBoxValue(&spin, 8, true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(spin.signalsBlocked());
}

}  // namespace
