// The histogram dock on its own: its switches and their first states, the picture's size by
// screen class, one redraw request per toggled switch and the large-view request on a click.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

#include "docks/hdr_histogram_dock.h"
#include "docks/hdr_lut_area.h"

TEST(HistogramDock, SwitchesStartAsLuminanceAndChannelsWithoutCumulative) {
    HDRHistogramDockWidget dock("HDR-Histogramm");
    const char* texts[5] = {"Luminanz", "R", "G", "B", "kumulativ"};
    const bool on[5] = {true, true, true, true, false};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(dock.checkBox(i), nullptr);
        EXPECT_EQ(dock.checkBox(i)->text(), QString(texts[i]));
        EXPECT_EQ(dock.channelChecked(i), on[i]) << i;
        EXPECT_TRUE(dock.checkBox(i)->toolTip().startsWith("<H4><p>tooltip Histogramm")) << i;
    }
    EXPECT_FALSE(dock.channelChecked(-1));
    EXPECT_FALSE(dock.channelChecked(5));
    EXPECT_EQ(dock.checkBox(1)->styleSheet(), QString("QCheckBox { color: red; font: 16px; }"));
    // 1920 pixels wide (the test engine's screen): 60 + 248 by 45 + 150.
    EXPECT_EQ(dock.labelSize(), QSize(308, 195));
    EXPECT_TRUE(dock.features() & QDockWidget::DockWidgetClosable);
    EXPECT_TRUE(dock.pixmap().isNull());
}

TEST(HistogramDock, EachToggleAsksForOneRedrawAndAClickForTheLargeView) {
    HDRHistogramDockWidget dock("HDR-Histogramm");
    dock.show();
    QSignalSpy redraw(&dock, &HDRHistogramDockWidget::updateHistogram);
    QSignalSpy large(&dock, &HDRHistogramDockWidget::showHistogram);
    for (int i = 0; i < 5; ++i) {
        dock.checkBox(i)->click();
        EXPECT_EQ(redraw.count(), i + 1) << i;
    }
    // All five off still asks for a redraw; the states are what the main window reads.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(dock.channelChecked(i));
    EXPECT_TRUE(dock.channelChecked(4));
    dock.checkBox(4)->click();
    EXPECT_EQ(redraw.count(), 6);
    EXPECT_EQ(large.count(), 0);

    // A click anywhere on the picture, also while it shows none.
    QTest::mouseClick(dock.pictureLabel(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(dock.pictureLabel(), Qt::LeftButton, {}, QPoint(300, 190));
    EXPECT_EQ(large.count(), 2);
    EXPECT_EQ(redraw.count(), 6);

    QPixmap picture(dock.labelSize());
    picture.fill(Qt::darkGray);
    dock.setPixmap(picture);
    EXPECT_EQ(dock.pixmap().size(), dock.labelSize());
    QSignalSpy closed(&dock, &HDRHistogramDockWidget::closeClicked);
    dock.close();
    EXPECT_EQ(closed.count(), 1);
}
