/*
 * Checks the push button, its context-menu variant, the button group and the helper that checks a
 * button from code. The tests send mouse, hover, help and context-menu events to real widgets,
 * then read the widget state or count signals with QSignalSpy. The group tests share a window of
 * three checkable buttons whose ids differ from their indexes, so mixing up the two shows. A
 * QApplication must exist before any of them runs.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "gui_buttons.h"
#include "gui_test_support.h"

namespace {

// One flat colour per icon lets a test tell which icon a button shows by comparing images.
QIcon SolidIcon(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

TEST(CPushButton, TextPrefixWithIconOnce) {
    QWidget window;
    auto* withIcon = new GUI::CPushButton(SolidIcon(Qt::red), "Save", &window);
    auto* trimmed = new GUI::CPushButton(SolidIcon(Qt::red), " Save ", &window);
    auto* plain = new GUI::CPushButton("Save", &window);
    window.show();
    // Blanks around the text are dropped before the two-space prefix is added, so "Save" and "
    // Save " end up alike. A button without an icon keeps its text.
    EXPECT_EQ(withIcon->text(), "  Save");
    EXPECT_EQ(trimmed->text(), "  Save");
    EXPECT_EQ(plain->text(), "Save");
    // Showing the button a second time must not put another prefix in front of the first.
    withIcon->hide();
    withIcon->show();
    EXPECT_EQ(withIcon->text(), "  Save");
    EXPECT_FALSE(withIcon->isDefault());
    EXPECT_FALSE(withIcon->autoDefault());
    EXPECT_EQ(withIcon->GetId(), INT_MIN);
}

TEST(CPushButton, IconFollowsEnabledState) {
    QWidget window;
    auto* button = new GUI::CPushButton("Los", &window);
    const QIcon on = SolidIcon(Qt::green), off = SolidIcon(Qt::gray);
    button->SetId(4);
    button->SetIcons(on, off);
    EXPECT_EQ(button->GetId(), INT_MIN);
    // Disabling before the first show checks that the button comes up with the right icon.
    // Enabling it later checks the switch while it is visible.
    button->setEnabled(false);
    window.show();
    EXPECT_EQ(button->icon().pixmap(16).toImage(), off.pixmap(16).toImage());
    button->setEnabled(true);
    EXPECT_EQ(button->icon().pixmap(16).toImage(), on.pixmap(16).toImage());
}

TEST(CPushButton, ToolTipsCanBeSuppressed) {
    GUI::CPushButton button("x");
    button.setToolTip("Hilfe");
    button.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button.mapToGlobal(QPoint(2, 2)));
    button.SetToolTipsEnabled(false);
    // The help event counts as handled even while tips are suppressed, but no tip appears.
    EXPECT_TRUE(QApplication::sendEvent(&button, &help));
    EXPECT_FALSE(QToolTip::isVisible());
    button.SetToolTipsEnabled(true);
    QApplication::sendEvent(&button, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Hilfe");
    // The tip is global to the application and would otherwise stay visible for later tests.
    QToolTip::hideText();
}

TEST(CPushButton, HoverSignalsAndColourBorder) {
    GUI::CPushButton button("x");
    QSignalSpy enter(&button, &GUI::CPushButton::SigEnter);
    QSignalSpy leave(&button, &GUI::CPushButton::SigLeave);
    QHoverEvent in(QEvent::HoverEnter, QPointF(1, 1), QPointF(1, 1), QPointF());
    QHoverEvent out(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(1, 1));
    QApplication::sendEvent(&button, &in);
    QApplication::sendEvent(&button, &out);
    // A disabled button must not report hovering, so the second enter event leaves the count at 1.
    button.setEnabled(false);
    QApplication::sendEvent(&button, &in);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(leave.count(), 1);

    button.SetColor(QColor(0x12, 0x34, 0x56));
    button.ShowColorBorder(true);
    // The colour is written as lower-case hex. Turning the border off empties the style sheet.
    EXPECT_EQ(button.styleSheet(), "QPushButton { border: 2px solid #123456; }");
    button.ShowColorBorder(false);
    EXPECT_TRUE(button.styleSheet().isEmpty());
}

// The same event is sent three times: without an id, with an id but unchecked, and checked. Only
// the last one gets through, and the signal carries the id and the global position (100, 200), not
// the local one.
TEST(CContextMenuPushButton, RequestsOnlyWithIdAndCheckState) {
    GUI::CContextMenuPushButton button;
    button.setCheckable(true);
    QSignalSpy spy(&button, &GUI::CContextMenuPushButton::SigContextMenu);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(100, 200));
    QApplication::sendEvent(&button, &event);
    EXPECT_EQ(spy.count(), 0);  // id -1
    button.SetContextMenuId(3);
    button.SetContextMenuOnlyWhenChecked(true);
    QApplication::sendEvent(&button, &event);
    EXPECT_EQ(spy.count(), 0);
    button.setChecked(true);
    QApplication::sendEvent(&button, &event);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
    EXPECT_EQ(spy.at(0).at(1).toPoint(), QPoint(100, 200));
}

// Members are destroyed in reverse order, so the group goes first, while its buttons still exist;
// the window then deletes the buttons as its children. Keep window declared before group.
struct SGroup {
    QWidget window;
    GUI::CPushButton* buttons[3];
    GUI::CButtonGroup group;
    explicit SGroup(bool allowNone) : group(allowNone) {
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new GUI::CPushButton(QString::number(i), &window);
            buttons[i]->setCheckable(true);
            buttons[i]->move(0, 30 * i);
            group.AddButton(buttons[i], 10 + i);
        }
        window.show();
    }
};

TEST(CButtonGroup, ClicksKeepOneButtonChecked) {
    SGroup g(false);
    QSignalSpy pressed(&g.group, &GUI::CButtonGroup::SigButtonPressed);
    QTest::mouseClick(g.buttons[1], Qt::LeftButton);
    EXPECT_TRUE(g.buttons[1]->isChecked());
    QTest::mouseClick(g.buttons[2], Qt::LeftButton);
    EXPECT_FALSE(g.buttons[1]->isChecked());
    EXPECT_TRUE(g.buttons[2]->isChecked());
    ASSERT_EQ(pressed.count(), 2);
    // The signal carries the id, not the index: button 2 was added as 10 + 2 = 12.
    EXPECT_EQ(pressed.at(1).at(0).toInt(), 12);
    // Clicking the checked button leaves it checked and reports nothing.
    QTest::mouseClick(g.buttons[2], Qt::LeftButton);
    EXPECT_TRUE(g.buttons[2]->isChecked());
    EXPECT_EQ(pressed.count(), 2);
}

// With allowNone set, a second click on the checked button unchecks it and is reported with -1 for
// no button.
TEST(CButtonGroup, AllowNoneUnchecksAll) {
    SGroup g(true);
    QSignalSpy pressed(&g.group, &GUI::CButtonGroup::SigButtonPressed);
    QTest::mouseClick(g.buttons[0], Qt::LeftButton);
    QTest::mouseClick(g.buttons[0], Qt::LeftButton);
    for (auto* b : g.buttons) EXPECT_FALSE(b->isChecked());
    ASSERT_EQ(pressed.count(), 2);
    EXPECT_EQ(pressed.at(1).at(0).toInt(), -1);
}

TEST(CButtonGroup, AddRulesAndProgrammaticChecks) {
    SGroup g(false);
    // Declared after g, so it is destroyed first and leaves the window's child list before the
    // window deletes its children.
    GUI::CPushButton extra("x", &g.window);
    g.group.AddButton(g.buttons[0], 20);  // button already in
    g.group.AddButton(&extra, 11);        // id already in
    g.group.AddButton(&extra, -1);        // negative id
    g.group.AddButton(nullptr, 30);
    // None of the four calls above adds an entry, so the three buttons of the fixture remain.
    EXPECT_EQ(g.group.Count(), 3);
    EXPECT_EQ(g.group.IndexOfId(12), 2);
    EXPECT_EQ(g.group.IndexOfButton(&extra), -1);

    QSignalSpy pressed(&g.group, &GUI::CButtonGroup::SigButtonPressed);
    g.group.SetChecked(11, true);
    EXPECT_TRUE(g.buttons[1]->isChecked());
    EXPECT_EQ(pressed.count(), 0);
    // An id that is not in the group unchecks every button, even in a group built without
    // allowNone. With false as second argument the requested id 99 is reported, whereas the call
    // with true above stayed silent.
    g.group.SetChecked(99, false);
    for (auto* b : g.buttons) EXPECT_FALSE(b->isChecked());
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 99);
    g.group.SetEnabled(false);
    EXPECT_FALSE(g.buttons[2]->isEnabled());
}

// The helper does not restore the earlier blocking state. Signals blocked before the call are live
// after it, so a caller who needs them blocked must block them again.
TEST(SetButtonChecked, AlwaysUnblocksAfterwards) {
    GUI::CPushButton button("x");
    button.setCheckable(true);
    button.blockSignals(true);
    GUI::SetButtonChecked(&button, true, false);
    EXPECT_TRUE(button.isChecked());
    EXPECT_FALSE(button.signalsBlocked());
}

}  // namespace
