// The information dock on its own and inside a bare main window: the text it shows, the docked
// size rule by area, the centred view of the start page, and its close report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBrowser>

#include "docks/hdr_info_dock.h"

namespace {

void InfoDockSettle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

TEST(InfoDock, ShowsTheTextSetAndAnEmptyTextEmptiesTheView) {
    HDRInfoDockWidget dock("Informationen");
    EXPECT_TRUE(dock.infoText().isEmpty());
    EXPECT_TRUE(dock.browser()->toPlainText().isEmpty());
    EXPECT_EQ(dock.allowedAreas(), Qt::AllDockWidgetAreas);
    EXPECT_TRUE(dock.features() & QDockWidget::DockWidgetClosable);
    EXPECT_EQ(dock.sizeHint(), QSize(1, 1));
    EXPECT_EQ(dock.browser()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(dock.browser()->openExternalLinks());

    const QString html = "<h3>Belichtungsreihe</h3><p>Ein <a href=\"https://example.org/\">Link</a> &amp; mehr</p>";
    dock.setInfoText(html);
    EXPECT_EQ(dock.infoText(), html);
    EXPECT_EQ(dock.browser()->toPlainText(), QString("Belichtungsreihe\nEin Link & mehr"));
    EXPECT_TRUE(dock.getHtml().contains("https://example.org/"));
    // The kept text belongs to other windows: setting a text leaves it alone.
    dock.m_strSavedText = "kept";
    dock.setInfoText(QString());
    EXPECT_TRUE(dock.browser()->toPlainText().isEmpty());
    EXPECT_TRUE(dock.infoText().isEmpty());
    EXPECT_EQ(dock.m_strSavedText, QString("kept"));
}

TEST(InfoDock, DockedSizeRuleFollowsTheAreaAndSwitchesOffAtOnce) {
    QMainWindow window;
    window.resize(1400, 900);
    auto* dock = new HDRInfoDockWidget("Informationen", &window);
    window.setCentralWidget(new QWidget(&window));
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    // Without the rule the dock has no limits, whatever its base would have set.
    EXPECT_EQ(dock->minimumWidth(), 1);
    EXPECT_EQ(dock->maximumWidth(), QWIDGETSIZE_MAX);
    window.show();
    dock->setDockedSizeConstraint(true);
    InfoDockSettle();
    EXPECT_EQ(dock->width(), 282);
    EXPECT_EQ(dock->minimumWidth(), 282);
    EXPECT_EQ(dock->maximumWidth(), 282);
    EXPECT_EQ(dock->minimumHeight(), 200);

    // Moved to the bottom and shown again: 188 high, as wide as the area allows.
    window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->hide();
    dock->show();
    InfoDockSettle();
    EXPECT_EQ(dock->height(), 188);
    EXPECT_EQ(dock->minimumWidth(), 1);
    EXPECT_EQ(dock->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_GT(dock->width(), 282);

    // Floating: at least 282 x 200, no maximum.
    dock->setFloating(true);
    dock->hide();
    dock->show();
    InfoDockSettle();
    EXPECT_EQ(dock->minimumSize(), QSize(282, 200));
    EXPECT_EQ(dock->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    // Switched off, the limits go without a new show.
    dock->setFloating(false);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->hide();
    dock->show();
    InfoDockSettle();
    EXPECT_EQ(dock->maximumWidth(), 282);
    dock->setDockedSizeConstraint(false);
    EXPECT_EQ(dock->minimumSize(), QSize(1, 1));
    EXPECT_EQ(dock->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST(InfoDock, CentredViewOpensALongTextInItsMiddleWithoutScrollBars) {
    QMainWindow window;
    window.resize(900, 700);
    auto* dock = new HDRInfoDockWidget(QString(), &window);
    window.setCentralWidget(new QWidget(&window));
    window.addDockWidget(Qt::TopDockWidgetArea, dock);
    dock->setCenteredView(true);
    QString html = "<p>Start</p>";
    for (int i = 0; i < 200; ++i) html += QString("<p>Zeile %1</p>").arg(i);
    dock->setInfoText(html);
    window.show();
    InfoDockSettle();
    dock->resize(dock->width(), dock->height() + 1);  // a resize centres again with the laid-out text
    InfoDockSettle();
    QScrollBar* bar = dock->browser()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), int(bar->maximum() * 0.5));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(dock->browser()->horizontalScrollBar()->isVisible());
    // The normal view leaves 30 pixels for the title.
    HDRInfoDockWidget plain("Informationen");
    plain.resize(400, 300);
    plain.show();
    InfoDockSettle();
    EXPECT_EQ(plain.browser()->size(), QSize(plain.width() - 20, plain.height() - 30));
}

TEST(InfoDock, ClosingReportsFirst) {
    HDRInfoDockWidget dock("Informationen");
    dock.show();
    QSignalSpy closed(&dock, &HDRInfoDockWidget::closeClicked);
    dock.close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(dock.isVisible());
}
