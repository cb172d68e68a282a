// Pictures of the started program in its default style, kept as artefacts: the start screen and
// the window with an opened photograph.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTest>

#include "docks/hdr_image_preview.h"
#include "hdrslider.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow_test_env.h"

using namespace MainWindowTest;

namespace {

// Mean luminance 0..255 and the share of pixels that differ clearly from the darkest tone.
void Measure(const QImage& image, double& meanLuminance, double& detailShare) {
    double sum = 0.0;
    long detail = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // qGray weighs the channels as (11 r + 16 g + 5 b) / 32 in whole numbers, so each
            // pixel adds 0 to 255 to the sum.
            const int grey = qGray(image.pixel(x, y));
            sum += grey;
            // The cut is a fixed grey, whatever the darkest tone of the picture is: 80 does not
            // count, 81 does.
            if (grey > 80) ++detail;
        }
    // An empty image gives 0 / 0 here, so both results become NaN and every EXPECT_LT or EXPECT_GT
    // on them fails.
    const double count = double(image.width()) * image.height();
    meanLuminance = sum / count;
    detailShare = detail / count;
}

// A photograph-like test picture: sky, sun and hills.
QImage Landscape() {
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor(40, 90, 170));
    // The last stop lies at y = 480 (0.6 of 800); below it the gradient keeps this colour.
    sky.setColorAt(0.6, QColor(240, 170, 110));
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor(255, 230, 160));
    // Without this the default pen would draw a dark outline round the sun and the hills.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(820, 420), 70, 70);
    p.setBrush(QColor(50, 70, 45));
    QPolygonF hills;
    hills << QPointF(0, 800) << QPointF(0, 520) << QPointF(300, 430) << QPointF(560, 560) << QPointF(900, 470)
          << QPointF(1200, 600) << QPointF(1200, 800);
    p.drawPolygon(hills);
    return image;
}

}  // namespace

TEST(Screenshot, StartScreenInTheDefaultStyle) {
    ClearSettingsFolder();
    auto window = NewMainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Being exposed does not mean that layout and painting have settled; qWait keeps the event
    // loop running so that pending events are handled before the grab.
    QTest::qWait(100);
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(ArtefactFolder() + "/mainwindow_start.png"));
    EXPECT_GE(shot.width(), 1360);
    EXPECT_GE(shot.height(), 750);
    double mean = 0.0, detail = 0.0;
    Measure(shot, mean, detail);
    EXPECT_LT(mean, 70.0);     // a dark interface
    // For a shot of 1360 x 750 this asks for more than 5100 pixels above grey 80.
    EXPECT_GT(detail, 0.005);  // with a menu, a tool bar and the start picture on it
    window.reset();
}

TEST(Screenshot, OpenedPhotograph) {
    ClearSettingsFolder();
    // Declared before the window, so the folder and its file are deleted only after the window is
    // gone.
    QTemporaryDir folder;
    const QString path = folder.filePath("landscape.jpg");
    ASSERT_TRUE(Landscape().save(path, "JPG", 92));
    auto window = NewMainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(window->showImageFile(path));
    QTest::qWait(100);
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(shot.save(ArtefactFolder() + "/mainwindow_image.png"));
    double mean = 0.0, detail = 0.0;
    Measure(shot, mean, detail);
    // The sky (grey about 85 at the top, 184 low down) and the sun count as detail; the hills, at
    // about 59, do not.
    EXPECT_GT(detail, 0.1);  // the photograph fills the middle
    window.reset();
}

TEST(Screenshot, PreviewZoomedWhilePanning) {
    ClearSettingsFolder();
    QTemporaryDir folder;
    const QString path = folder.filePath("landscape.jpg");
    ASSERT_TRUE(Landscape().save(path, "JPG", 92));
    auto window = NewMainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(window->showImageFile(path));
    window->removeToolBar(
        window->findChild<QToolBar*>("toolBarImage"));  // the preview's controls in a row of their own
    window->addToolBarBreak(Qt::TopToolBarArea);
    window->addToolBar(Qt::TopToolBarArea, window->findChild<QToolBar*>("toolBarImage"));
    // removeToolBar hides the bar but leaves it a child of the window, so findChild still finds it
    // and it must be shown again after being added.
    window->findChild<QToolBar*>("toolBarImage")->show();
    QTest::qWait(50);
    HDRImagePreview* preview = WindowPart<HDRImagePreview>(*window, "imagePreview");
    EXPECT_TRUE(preview->isFitToScreen());
    preview->m_pZoomSlider->SetValue(300);
    preview->sliderValueUpdated();
    // 300 is a percentage of the picture's own size: 1200 x 800 becomes 3600 x 2400.
    EXPECT_EQ(preview->m_pLabel->size(), QSize(3600, 2400));
    // Holding the left button over the image shows the navigator inset.
    QWidget* viewport = preview->m_pScrollArea->viewport();
    // sendEvent delivers straight to the viewport and returns once it is handled, so the real
    // mouse pointer plays no part. The button stays down until the release below, which must
    // follow the shot and the navigator check.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 200), viewport->mapToGlobal(QPointF(200, 200)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QTest::qWait(100);
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(shot.save(ArtefactFolder() + "/mainwindow_preview_zoomed.png"));
    EXPECT_TRUE(preview->m_pLabel->m_bNavigatorShown);
    // The fourth argument is the button that changed, the fifth the buttons still held afterwards,
    // hence none.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(200, 200), viewport->mapToGlobal(QPointF(200, 200)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    // The middle of the view shows the sun's part of the picture magnified: bright and warm.
    const QPoint middle = preview->m_pScrollArea->mapTo(window.get(), preview->m_pScrollArea->rect().center());
    // The sky's red is about 40 + 200 * y / 480, so it passes 150 from picture row 264 down; the
    // hills, with red 50, would fail.
    EXPECT_GT(qRed(shot.pixel(middle)), 150);
    window.reset();
}

TEST(Screenshot, ViewMenu) {
    ClearSettingsFolder();
    auto window = NewMainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // popup returns at once, where exec would block the test until the menu closed. It expects
    // global coordinates.
    window->findChild<QMenu*>("m_pViewMenu")->popup(window->mapToGlobal(QPoint(240, 30)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->findChild<QMenu*>("m_pViewMenu")));
    QTest::qWait(50);
    // The menu is a top-level window of its own, so a grab of the main window would not contain
    // it.
    const QImage shot = window->findChild<QMenu*>("m_pViewMenu")->grab().toImage();
    EXPECT_TRUE(shot.save(ArtefactFolder() + "/mainwindow_view_menu.png"));
    double mean = 0.0, detail = 0.0;
    Measure(shot, mean, detail);
    EXPECT_LT(mean, 90.0);
    EXPECT_GT(detail, 0.01);
    window->findChild<QMenu*>("m_pViewMenu")->hide();
    window.reset();
}
