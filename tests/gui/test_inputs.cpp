/*
 * Drives the input widgets with simulated mouse, key, wheel and context menu events and checks
 * their values, style sheets and signals. QSignalSpy counts separate changes made by the user from
 * those set by code, which should often stay silent. Widgets under test are mostly children of a
 * local window, which deletes them and has to be shown before focus and visibility behave as in
 * the program.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include "gui_inputs.h"
#include "gui_spinbox.h"
#include "gui_style.h"
#include "gui_test_support.h"

namespace {

TEST(CCheckBox, ReportsRealChangesOnly) {
    QWidget window;
    auto* box = new GUI::CCheckBox("Automatisch", &window);
    window.show();
    QSignalSpy changed(box, &GUI::CCheckBox::SigValueChanged);
    // Three silent cases: setting the value it already has, a change with signals blocked by the
    // second argument, and a repeat with signals allowed.
    box->SetChecked(false, false);
    EXPECT_EQ(changed.count(), 0);
    box->SetChecked(true, true);
    box->SetChecked(true, false);
    EXPECT_EQ(changed.count(), 0);
    // A QCheckBox reacts to clicks on its indicator and label, so the click goes close to the left
    // edge.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(changed.count(), 1);
}

TEST(CCheckBox, IndicatorMarksDifferenceFromDefault) {
    GUI::CCheckBox box;
    box.SetDefaultEnabled(true);
    box.SetDefaultValue(false);
    box.SetIndicatorColor(QColor(0, 0, 255));
    EXPECT_TRUE(box.IsDefault());
    box.SetChecked(true, false);
    // Both states get the colour, since the value that differs from the default may be the checked
    // or the unchecked one. Returning to the default clears the sheet.
    EXPECT_EQ(box.styleSheet(), "QCheckBox::indicator:checked { background: #0000ff; }"
                                "QCheckBox::indicator:unchecked { background: #0000ff; }");
    EXPECT_FALSE(box.IsDefault());
    box.SetChecked(false, false);
    EXPECT_TRUE(box.styleSheet().isEmpty());
}

// The window owns the combo box, so it must not be deleted separately. The constructor uses EXPECT
// because the ASSERT macros contain a return and can't be used there.
struct SCombo {
    QWidget window;
    GUI::CComboBox* combo;
    SCombo() {
        combo = new GUI::CComboBox(&window, true);
        combo->addItems({"Linear", "Logarithmisch", "Exponentiell"});
        window.resize(200, 80);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(CComboBox, WheelOnlyAfterFocus) {
    SCombo c;
    c.window.setFocus();
    // Qt counts wheel turns in eighths of a degree, so -120 is one notch of 15 degrees down the
    // list. Without focus it must leave the index alone.
    TestSupport::SendWheel(c.combo, -120);
    EXPECT_EQ(c.combo->currentIndex(), 0);
    QTest::mouseClick(c.combo, Qt::LeftButton);
    // The click gives the combo box focus but also opens its list, which is closed again so that
    // the wheel reaches the box itself.
    c.combo->hidePopup();
    ASSERT_TRUE(c.combo->hasFocus());
    TestSupport::SendWheel(c.combo, -120);
    EXPECT_EQ(c.combo->currentIndex(), 1);
}

TEST(CComboBox, CurrentItemHighlightAndItalicUnselectable) {
    SCombo c;
    c.combo->SetCurrentIndex(1, true);  // blocked: the highlight stays on the first item
    EXPECT_EQ(c.combo->currentIndex(), 1);
    EXPECT_TRUE(c.combo->itemData(0, Qt::ForegroundRole).isValid());
    c.combo->SetCurrentIndex(2, false);
    EXPECT_EQ(c.combo->currentIndex(), 2);
    c.combo->SetCurrentIndex(5, false);  // out of range: ignored
    EXPECT_EQ(c.combo->currentIndex(), 2);
    // The highlight moves with an unblocked change: row 2 gets the colour and row 0 loses it.
    EXPECT_EQ(c.combo->itemData(2, Qt::ForegroundRole).value<QColor>(), QColor(0x59, 0xb0, 0x2f));
    EXPECT_FALSE(c.combo->itemData(0, Qt::ForegroundRole).isValid());

    EXPECT_EQ(c.combo->CountSelectableItems(), 3);
    c.combo->SetItemSelectable(1, false);
    EXPECT_EQ(c.combo->CountSelectableItems(), 2);
    EXPECT_TRUE(c.combo->itemData(1, Qt::FontRole).value<QFont>().italic());
    c.combo->SetItemSelectable(1, true);
    // Making the entry selectable again removes the italic font from the model instead of storing
    // a normal one.
    EXPECT_FALSE(c.combo->itemData(1, Qt::FontRole).isValid());
}

TEST(CComboBox, UpDownKeysCanBeKept) {
    SCombo c;
    c.combo->setFocus();
    c.combo->m_bPassUpDownKeys = false;
    QTest::keyClick(c.combo, Qt::Key_Down);
    EXPECT_EQ(c.combo->currentIndex(), 0);
    c.combo->m_bPassUpDownKeys = true;
    QTest::keyClick(c.combo, Qt::Key_Down);
    EXPECT_EQ(c.combo->currentIndex(), 1);
}

TEST(CComboBox, RightClickOnListRequestsContextMenu) {
    SCombo c;
    QSignalSpy closed(c.combo, &GUI::CComboBox::SigListClosed);
    QSignalSpy menu(c.combo, &GUI::CComboBox::SigContextMenu);
    c.combo->showPopup();
    QAbstractItemView* view = c.combo->view();
    QWidget* viewport = view->viewport();
    // visualRect is in viewport coordinates, so the events go to the viewport and not to the view.
    const QPoint onRow1 = view->visualRect(c.combo->model()->index(1, 0)).center();
    // Releasing the right button must not pick the row and close the list, or there would be
    // nothing left to open a menu on.
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, onRow1);
    EXPECT_TRUE(view->isVisible());
    QContextMenuEvent request(QContextMenuEvent::Mouse, onRow1, viewport->mapToGlobal(onRow1));
    QApplication::sendEvent(viewport, &request);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toInt(), 1);
    // The point lies 50 pixels below the viewport, where there is no row, so the count stays at 1.
    QContextMenuEvent below(QContextMenuEvent::Mouse, QPoint(5, viewport->height() + 50), QPoint());
    QApplication::sendEvent(viewport, &below);
    EXPECT_EQ(menu.count(), 1);
    c.combo->hidePopup();
    EXPECT_EQ(closed.count(), 1);
}

TEST(CLineEdit, ClearButtonFollowsText) {
    QWidget window;
    auto* edit = new GUI::CLineEdit(GUI::CLineEdit::eCLEAR_BUTTON, "LineeditSearch", &window);
    window.show();
    ASSERT_NE(edit->ClearButton(), nullptr);
    EXPECT_FALSE(edit->ClearButton()->isVisible());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_TRUE(edit->ClearButton()->isVisible());
    EXPECT_TRUE(edit->ClearButton()->isEnabled());
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(edit->ClearButton()->isVisible());
    QTest::keyClicks(edit, "Himmel");
    QTest::mouseClick(edit->ClearButton(), Qt::LeftButton);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(edit->ClearButton()->toolTip().startsWith("<H4><p>tooltip LineEdit Clear Button"));
}

TEST(CLineEdit, PaddingsAroundIconAndClearButton) {
    QWidget window;
    auto* edit = new GUI::CLineEdit(GUI::CLineEdit::eCLEAR_BUTTON, "LineeditSearch", &window);
    window.show();
    // The sizes below depend on this height, so the test stops if it differs: icon and button are
    // 24 - 2 = 22 pixels, and the paddings leave room for them with 8 and 4 pixels to spare.
    ASSERT_EQ(edit->height(), 24);
    EXPECT_EQ(edit->styleSheet(), "QLineEdit {padding-left: 30px;padding-right: 26px;}");
    EXPECT_EQ(edit->IconLabel()->size(), QSize(22, 22));
    EXPECT_EQ(edit->ClearButton()->size(), QSize(22, 22));
    GUI::CLineEdit bare(0, "");
    EXPECT_EQ(bare.ClearButton(), nullptr);
    EXPECT_EQ(bare.IconLabel(), nullptr);
}

TEST(CLineEdit, ReportsFinishedEditingOnce) {
    QWidget window;
    auto* edit = new GUI::CLineEdit(0, "", &window);
    auto* other = new QLineEdit(&window);
    // Moved down so that the two fields don't overlap and clicks reach the intended one.
    other->move(0, 40);
    window.show();
    QSignalSpy finished(edit, &GUI::CLineEdit::SigEditingFinished);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, "abc");
    QTest::mouseClick(other, Qt::LeftButton);  // leaving by a click reports nothing
    EXPECT_EQ(finished.count(), 0);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, "d");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(finished.count(), 1);
    QTest::mouseClick(edit, Qt::LeftButton);
    // The event is built by hand because its accepted flag is checked afterwards. An accepted
    // Return does not travel on to the parent, where it could trigger a dialog's default button.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(finished.count(), 2);
}

TEST(CColorElement, ComponentsFieldAndEnabledState) {
    QWidget window;
    auto* rgb = new GUI::CColorElement(0, true, &window);
    window.show();
    EXPECT_EQ(rgb->GetColor(), QColor(0, 0, 0, 255));
    EXPECT_EQ(rgb->Component(0)->GetValue(), 0);
    QSignalSpy changed(rgb, &GUI::CColorElement::SigValueChanged);
    // Setting the colour in code updates the components and the field but sends no signal.
    rgb->SetColor(QColor(10, 20, 30));
    EXPECT_EQ(rgb->Component(1)->GetValue(), 20);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(rgb->ColorField()->pixmap().toImage().pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_TRUE(rgb->ColorField()->styleSheet().contains("#" + GUI::ResolveStyleTokens("STYLE_BACKGROUND+1")));

    rgb->Component(0)->setFocus();
    // The old value is selected so that typing replaces it. Three digits and Return then give a
    // single signal.
    rgb->Component(0)->selectAll();
    QTest::keyClicks(rgb->Component(0), "200");
    QTest::keyClick(rgb->Component(0), Qt::Key_Return);
    EXPECT_EQ(rgb->GetColor(), QColor(200, 20, 30));
    EXPECT_EQ(changed.count(), 1);

    rgb->SetEnabled(false);
    // Disabling paints the field black but keeps the colour, which returns on enabling.
    EXPECT_EQ(rgb->ColorField()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::black));
    rgb->SetEnabled(true);
    EXPECT_EQ(rgb->ColorField()->pixmap().toImage().pixelColor(0, 0), QColor(200, 20, 30));
    rgb->SetReadOnly(true);
    EXPECT_TRUE(rgb->Component(2)->isReadOnly());

    GUI::CColorElement hsl(1, false);
    hsl.SetColor(QColor::fromHsl(120, 200, 100));
    EXPECT_EQ(hsl.Component(0)->GetValue(), 120);
    // Hue is an angle in whole degrees, so its largest value is 359, as 360 would equal 0.
    EXPECT_EQ(hsl.Component(0)->maximum(), 359);

    GUI::CColorElement fieldOnly(2, false);
    // This mode creates no child widgets, yet the element still stores and returns its colour.
    EXPECT_TRUE(fieldOnly.findChildren<QWidget*>().isEmpty());
    fieldOnly.SetColor(Qt::red);
    EXPECT_EQ(fieldOnly.GetColor(), QColor(Qt::red));
}

}  // namespace
