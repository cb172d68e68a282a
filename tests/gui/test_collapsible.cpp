/*
 * Checks a collapsible section: which contents fold away, how margins and the arrow follow, and
 * what happens when folding is switched off. Most tests build a shown window around one section,
 * then fold it by a header click or by setExpanded and compare visibility, margins and arrow
 * images. The arrows come from the icon theme, so the theme must be set before these tests run.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "gui_test_support.h"
#include "hdrcollapsible.h"

namespace {

QImage ArrowImage(const char* name) { return QIcon::fromTheme(QLatin1String(name)).pixmap(16).toImage(); }

// The label offers only a pixmap, so the arrow is identified by comparing its pixels with the
// theme icon of that name.
bool ShowsArrow(const HDRCollapsible& section, const char* name) {
    return section.arrowLabel()->pixmap().toImage() == ArrowImage(name);
}

// The section holds three kinds of content: a is in the layout and registered for folding,
// unregistered is in the layout only, and b sits in a row registered as a whole layout.
struct SSection {
    QWidget window;
    HDRCollapsible* section;
    QLabel* a;
    QLabel* b;
    QLabel* unregistered;
    QHBoxLayout* row;
    SSection() {
        auto* layout = new QVBoxLayout(&window);
        section = new HDRCollapsible(&window);
        section->setTitle("Schärfe");
        layout->addWidget(section);
        a = new QLabel("a");
        b = new QLabel("b");
        unregistered = new QLabel("c");
        section->addWidget(a, true, true);
        section->addWidget(unregistered, true, false);
        row = new QHBoxLayout();
        row->setContentsMargins(3, 4, 5, 6);
        row->addWidget(b);
        section->addLayout(row, true);
        window.show();
        // isVisible is true only when the parents are shown too, so the window must be up before a
        // test checks visibility.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void clickHeader() { QTest::mouseClick(section->header(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
};

// Guards the other tests: if the theme were not found, all arrow images would be null and equal,
// and every arrow comparison would pass.
TEST(HDRCollapsible, ThemeArrowsDiffer) {
    ASSERT_FALSE(ArrowImage("CollapsableArrowUp").isNull());
    EXPECT_NE(ArrowImage("CollapsableArrowUp"), ArrowImage("CollapsableArrowDown"));
    EXPECT_NE(ArrowImage("CollapsableArrowUp"), ArrowImage("CollapsableArrowUp_Changed"));
}

TEST(HDRCollapsible, HeaderClickFoldsAndUnfolds) {
    SSection s;
    QSignalSpy collapsed(s.section, &HDRCollapsible::collapse);
    EXPECT_TRUE(s.section->isExpanded());
    EXPECT_TRUE(ShowsArrow(*s.section, "CollapsableArrowUp"));
    EXPECT_EQ(s.section->title(), "Schärfe");

    s.clickHeader();
    EXPECT_FALSE(s.section->isExpanded());
    EXPECT_FALSE(s.a->isVisible());
    // Folding hides registered contents only; a widget added without registration stays visible.
    EXPECT_TRUE(s.unregistered->isVisible());
    // Folding sets the margins of a registered row to 0, so the emptied row takes no space, and
    // cuts the section's own bottom margin from 11 to 2. Unfolding brings both back.
    EXPECT_EQ(s.row->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(s.section->contentLayout()->contentsMargins(), QMargins(11, 2, 11, 2));
    EXPECT_TRUE(ShowsArrow(*s.section, "CollapsableArrowDown"));
    EXPECT_EQ(collapsed.count(), 1);

    s.clickHeader();
    EXPECT_TRUE(s.section->isExpanded());
    EXPECT_TRUE(s.a->isVisible());
    EXPECT_EQ(s.row->contentsMargins(), QMargins(3, 4, 5, 6));
    EXPECT_EQ(s.section->contentLayout()->contentsMargins(), QMargins(11, 2, 11, 11));
    EXPECT_TRUE(ShowsArrow(*s.section, "CollapsableArrowUp"));
    EXPECT_EQ(collapsed.count(), 2);
}

TEST(HDRCollapsible, MarginsChangedWhileExpandedComeBack) {
    SSection s;
    // These margins are set after the row was registered with 3, 4, 5, 6. Getting 7 back shows
    // that they are saved when the section folds, not when the row is added.
    s.row->setContentsMargins(7, 7, 7, 7);
    s.section->setExpanded(false);
    s.section->setExpanded(true);
    EXPECT_EQ(s.row->contentsMargins(), QMargins(7, 7, 7, 7));
}

TEST(HDRCollapsible, NonCollapsibleSectionStaysOpenAndKeepsState) {
    SSection s;
    s.section->setExpanded(false);
    QSignalSpy collapsed(s.section, &HDRCollapsible::collapse);
    // Switching folding off opens the folded section and hides its arrow.
    s.section->setCollapsible(false);
    EXPECT_TRUE(s.section->isExpanded());
    EXPECT_TRUE(s.a->isVisible());
    EXPECT_FALSE(s.section->arrowLabel()->isVisible());
    EXPECT_TRUE(s.section->titleLabel()->styleSheet().contains("QLabel:hover { color: #"));
    // Drops whatever the switch itself emitted, so that the count below covers only the click and
    // the setExpanded call, both of which must have no effect.
    collapsed.clear();

    s.clickHeader();
    s.section->setExpanded(false);
    EXPECT_TRUE(s.section->isExpanded());
    EXPECT_EQ(collapsed.count(), 0);

    // The section was folded before folding was switched off, and it is folded again now although
    // it stood open in between.
    s.section->setCollapsible(true);
    EXPECT_FALSE(s.section->isExpanded());
    EXPECT_FALSE(s.a->isVisible());
    EXPECT_TRUE(s.section->arrowLabel()->isVisible());
}

// The changed mark and the fold state choose the arrow together, so a change to either one must
// refresh it.
TEST(HDRCollapsible, ChangedMarkSwitchesArrowVariant) {
    SSection s;
    s.section->setExpanded(false);
    s.section->setChanged(true);
    EXPECT_TRUE(ShowsArrow(*s.section, "CollapsableArrowDown_Changed"));
    s.section->setExpanded(true);
    EXPECT_TRUE(ShowsArrow(*s.section, "CollapsableArrowUp_Changed"));
    s.section->setChanged(false);
    EXPECT_TRUE(ShowsArrow(*s.section, "CollapsableArrowUp"));
}

TEST(HDRCollapsible, RegisteredWidgetOutsideTheLayout) {
    SSection s;
    QLabel outside("draußen", &s.window);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    outside.show();
    // The first flag puts the widget into the section's layout and the second registers it for
    // folding, so this label folds with the section while lying outside it.
    s.section->addWidget(&outside, false, true);
    QWidget* spacer = s.section->addSpacer(8, true, true);
    EXPECT_EQ(spacer->height(), 8);
    s.clickHeader();
    EXPECT_FALSE(outside.isVisible());
    EXPECT_FALSE(spacer->isVisible());
    s.clickHeader();
    EXPECT_TRUE(outside.isVisible());
}

TEST(HDRCollapsible, TitleUsesResolvedHeadlineStyleAndScreenWidth) {
    HDRCollapsible section;
    EXPECT_EQ(section.titleLabel()->styleSheet(),
              "QLabel { font-size: 14px; font-weight: bold; } QLabel:hover { color: #9a9a9a; }");
    EXPECT_EQ(section.titleLabel()->width(), 254);
    // The new width applies to sections built from here on, so only wide is checked against it.
    // The scope puts the old width back when the test ends.
    TestSupport::CScreenWidthScope large(3840);
    HDRCollapsible wide;
    EXPECT_EQ(wide.titleLabel()->minimumWidth(), 425);
    section.setToolTip("Hilfe");
    // The tip is moved, not copied: the section's own tip is empty afterwards.
    section.moveToolTipToHeader();
    EXPECT_EQ(section.titleLabel()->toolTip(), "Hilfe");
    EXPECT_TRUE(section.toolTip().isEmpty());
}

}  // namespace
