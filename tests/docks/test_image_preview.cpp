// The central preview: zoom steps, wheel and fit, keeping or recentring the view, panning, the
// mapping of pointer positions to pixmap pixels, the right button's source view, the image
// label's painting at high zoom and its overlays, the browser progress texts, and what the
// preview asks of its host and of the window services.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/app_state.h"
#include "core/mp_settings.h"
#include "docks/hdr_image_preview.h"
#include "docks/picker_globals.h"
#include "gui_buttons.h"
#include "gui_window_services.h"
#include "hdrslider.h"
#include "lumora_build_paths.h"
#include "series/exposure.h"

namespace {

// An image whose every pixel tells its position: red = x, green = y (both mod 256), blue 7.
QPixmap PreviewPositionPixmap(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // The masks make the colours repeat after 256 pixels: x = 3996 gives red 156, just as x = 156
    // does. Where the exact position matters, the tests compare the reported coordinates as well.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x & 255, y & 255, 7));
    return QPixmap::fromImage(image);
}

// Sends the event straight to the given widget and returns after it was handled, so results can be
// checked on the next line. The argument button is the one that changed, buttons is the state
// after the event: a release passes NoButton there, a move passes NoButton as button.
void PreviewMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Records the preview's commands; hands out a source pixmap of 200 x 100 when one is set.
class RecordingPreviewHost final : public CNullImagePreviewHost {
public:
    // The bool is written as 1 or 0, so switching on is logged as "PreviewModeToggled 1". The tool
    // bar test builds its expected text in the same way.
    void PreviewModeToggled(bool on) override { m_Calls << QString("PreviewModeToggled %1").arg(on); }
    void RealTimeModeToggled(bool on) override { m_Calls << QString("RealTimeModeToggled %1").arg(on); }
    void RefreshClicked() override { m_Calls << "RefreshClicked"; }
    void CropClicked() override { m_Calls << "CropClicked"; }
    void Mirror() override { m_Calls << "Mirror"; }
    void Flip() override { m_Calls << "Flip"; }
    void RotateLeft() override { m_Calls << "RotateLeft"; }
    void RotateRight() override { m_Calls << "RotateRight"; }
    void SaveResultImage() override { m_Calls << "SaveResultImage"; }
    QPixmap SourceImagePixmap() override { return m_Source; }
    const IExposure* SourceSeries() const override { return m_pSeries; }
    QStringList m_Calls;
    // Null until a test sets it, which stands for a host without a source image.
    QPixmap m_Source;
    // Not owned. A test that points it to a local series must set it back to null before that
    // series is destroyed, because the preview lives on until TearDown.
    const IExposure* m_pSeries = nullptr;
};

// Writes counters and event codes into one list, so a test can check their order as well as their
// number.
class RecordingPreviewServices final : public GUI::CDefaultWindowServices {
public:
    void CountUsage(const QString& counter, int amount) override {
        m_Calls << QString("%1 +%2").arg(counter).arg(amount);
    }
    void ReportUsageEvent(const QString& code) override { m_Calls << code; }
    QStringList m_Calls;
};

// Gives each test a new main window with a preview in its centre, a tool bar and empty recorders.
// The preview works on the recorders by reference to the fixture's members, so the window has to
// be gone before they are.
class ImagePreview : public ::testing::Test {
protected:
    void SetUp() override {
        // Playback and browser mode are set through free functions and outlast any window. They
        // are cleared before the preview is built and again in TearDown, so a test that stops
        // halfway does not pass its mode on to the next one.
        MP_UI_SetAnimMode(0);
        MP_UI_SetBrowserMode(0);
        m_window = std::make_unique<QMainWindow>();
        m_toolBar = new QToolBar(m_window.get());
        m_window->addToolBar(m_toolBar);
        // The window is the parent of tool bar and preview and deletes them, which is why the
        // fixture holds plain pointers to both.
        m_preview = new HDRImagePreview(m_window.get(), m_toolBar, m_host, m_services);
        m_window->setCentralWidget(m_preview);
        // The area gets its size before the window is shown, so the first layout already has the
        // 1000 x 500 pixels on which the expected zoom values rest.
        SetArea(1000, 500);
        m_window->show();
        // Visibility and scroll ranges mean something just for a window that is really shown. A
        // failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override {
        // Deletes the preview too, while host and services still exist. From here on m_preview and
        // m_toolBar must not be used.
        m_window.reset();
        MP_UI_SetAnimMode(0);
        MP_UI_SetBrowserMode(0);
    }
    // The scroll area (frame included) gets exactly w x h pixels.
    void SetArea(int w, int h) {
        // The fixed size holds the area at w x h whatever the layout would give it, and the window
        // is made larger to leave room for the rest: 1000 x 500 leads to a window of 1200 x 800.
        // Processing the events delivers the pending resizes, so fit and scroll ranges are up to
        // date on return.
        m_preview->m_pScrollArea->setFixedSize(w, h);
        m_window->resize(std::max(w + 200, 1200), h + 300);
        QApplication::processEvents();
    }
    QScrollBar* HBar() const { return m_preview->m_pScrollArea->horizontalScrollBar(); }
    QScrollBar* VBar() const { return m_preview->m_pScrollArea->verticalScrollBar(); }
    // Moves the slider and then runs the preview's own update, so label size and scroll bars match
    // the new zoom on return. Tests that call SetValue alone are choosing the starting percentage
    // for the step that follows. The value should lie in the slider's range of 5 to 1000.
    void SetZoom(int z) {
        m_preview->m_pZoomSlider->SetValue(z);
        m_preview->sliderValueUpdated();
    }

    RecordingPreviewHost m_host;
    RecordingPreviewServices m_services;
    std::unique_ptr<QMainWindow> m_window;
    QToolBar* m_toolBar = nullptr;
    HDRImagePreview* m_preview = nullptr;
};

TEST_F(ImagePreview, PublishesItselfAndItsLabel) {
    EXPECT_EQ(g_pImagePreview, m_preview);
    EXPECT_EQ(g_pPreviewLabel, m_preview->m_pLabel);
    // Without an image the size is -1 x -1, which can't be confused with the size of a real
    // picture.
    EXPECT_EQ(m_preview->imageSize(), QSize(-1, -1));
    EXPECT_EQ(m_preview->zoomPercent(), 100);
    // Both ends of this range return in the later tests as the limits at which steps and fits are
    // held.
    EXPECT_EQ(m_preview->m_pZoomSlider->minimum(), 5);
    EXPECT_EQ(m_preview->m_pZoomSlider->maximum(), 1000);  // a 1920-pixel screen
    EXPECT_FALSE(m_preview->isFitToScreen());
    EXPECT_EQ(m_preview->m_pSaveButton->text(), "SPEICHERN");
}

TEST_F(ImagePreview, ButtonStepsGoToMultiplesOf25WithinTheSliderRange) {
    m_preview->setPixmap(PreviewPositionPixmap(64, 48));
    struct Case {
        int from;
        bool in;
        int to;
    };
    // A step goes to the next multiple of 25 in its direction and not by 25: 110 becomes 125 or
    // 100. A value that is already a multiple moves on to its neighbour, so 100 becomes 125. Going
    // down from 20 would give 0 and is held at 5; going up from 990 gives 1000.
    const Case cases[] = {{100, true, 125}, {110, true, 125}, {100, false, 75}, {110, false, 100},
                          {5, false, 5},     {20, false, 5},   {5, true, 25},   {1000, true, 1000},
                          {1000, false, 975}, {990, true, 1000}};
    for (const Case& c : cases) {
        m_preview->m_pZoomSlider->SetValue(c.from);
        // Fit is switched on before each step, so the check below shows that the step itself
        // switched it off.
        m_preview->m_pFitToScreenButton->setChecked(true);
        if (c.in)
            m_preview->zoomInClicked();
        else
            m_preview->zoomOutClicked();
        EXPECT_EQ(m_preview->zoomPercent(), c.to) << c.from << (c.in ? " in" : " out");
        EXPECT_FALSE(m_preview->isFitToScreen());
        // The label's width is cut to whole pixels: 64 at 125 percent is 80, at 5 percent 3.2
        // becomes 3.
        EXPECT_EQ(m_preview->m_pLabel->width(), int(64 * (c.to / 100.0f)));
    }
}

TEST_F(ImagePreview, WheelStepsOnePerEventWhateverTheDelta) {
    m_preview->setPixmap(PreviewPositionPixmap(64, 48));
    struct Case {
        int from, delta, to;
    };
    // The values fit a step of a tenth of the current zoom, but at least 1: 100 goes to 110 or 90,
    // 10 to 11 or 9, and 6 to 5. Of the delta just the sign counts, so 1 steps as far as 120 and
    // -960 no further than -120, while 0 leaves the zoom alone.
    const Case cases[] = {{10, 120, 11}, {10, -120, 9}, {5, -120, 5},  {100, 120, 110}, {100, -120, 90},
                          {100, 1, 110}, {100, -960, 90}, {100, 0, 100}, {1000, 120, 1000}, {6, -120, 5}};
    for (const Case& c : cases) {
        m_preview->m_pZoomSlider->SetValue(c.from);
        m_preview->wheelZoom(c.delta, QPoint(0, 0));
        EXPECT_EQ(m_preview->zoomPercent(), c.to) << c.from << " delta " << c.delta;
    }
}

TEST_F(ImagePreview, FitTakesTheLimitingSideWithAOnePercentMargin) {
    struct Case {
        int areaW, areaH, imageW, imageH, zoom;
    };
    const Case cases[] = {
        {1000, 500, 4000, 3000, 16},   // W/H = 2 >= 4/3: 99 x 500/3000 = 16.5
        {1000, 500, 4000, 1000, 24},   // wider image: 99 x 1000/4000 = 24.75
        {1000, 500, 1000, 500, 99},    // the same aspect ratio
        {1000, 500, 1, 1, 1000},       // a 1 x 1 image is held by the slider's maximum
        {1000, 500, 60000, 2, 5},      // a strip: held by the minimum
        {333, 777, 101, 99, 326},      // odd sizes: 99 x 333/101 = 326.4, on the width
    };
    for (const Case& c : cases) {
        SetArea(c.areaW, c.areaH);
        m_preview->setPixmap(PreviewPositionPixmap(c.imageW, c.imageH));
        m_preview->fitToScreen();
        const float W = float(c.areaW), H = float(c.areaH), w = float(c.imageW), h = float(c.imageH);
        // If the view is relatively wider than the image, or equally wide, the height limits,
        // otherwise the width. The 99 leaves the margin and the cut to int rounds down, so the
        // image can't outgrow the view. The strip gives 99 x 1000/60000 = 1.65 and is raised to 5;
        // the single pixel gives 49500 and is lowered to 1000.
        const int expected = std::clamp(int(99.0f * ((W / H >= w / h) ? H / h : W / w)), 5, 1000);
        EXPECT_EQ(m_preview->zoomPercent(), expected) << c.imageW << "x" << c.imageH;
        // The number written in the table is checked besides the formula, so a mistake made alike
        // in the formula and in the preview would still show.
        EXPECT_EQ(m_preview->zoomPercent(), c.zoom);
        EXPECT_TRUE(m_preview->isFitToScreen());
        // Fitted within the slider's range, the image lies inside the view: nothing to scroll.
        if (c.zoom > 5 && c.zoom < 1000) {
            // At a held zoom this need not be so: the strip at 5 percent is still 3000 pixels wide
            // in a view of 1000.
            EXPECT_EQ(HBar()->maximum(), 0);
            EXPECT_EQ(VBar()->maximum(), 0);
        }
    }
}

TEST_F(ImagePreview, FitBeforeTheFirstImageGivesTheMinimum) {
    // There is no image size to divide by, so the fit has to end at a defined value, the slider's
    // minimum, and leave the label empty.
    m_preview->fitToScreenClicked();
    EXPECT_EQ(m_preview->zoomPercent(), 5);
    EXPECT_EQ(m_preview->m_pLabel->size(), QSize(0, 0));
}

TEST_F(ImagePreview, FitFollowsResizesOnlyWhileChecked) {
    m_preview->setPixmap(PreviewPositionPixmap(4000, 3000));
    m_preview->fitToScreen();
    EXPECT_EQ(m_preview->zoomPercent(), 16);
    SetArea(1000, 800);  // now W/H = 1.25 is below 4/3: the width limits
    EXPECT_EQ(m_preview->zoomPercent(), 24);
    // W/H is now 2.4, so the height limits again: 99 x 500/3000 = 16.5, cut to 16. The wider area
    // alone changes nothing.
    SetArea(1200, 500);
    EXPECT_EQ(m_preview->zoomPercent(), 16);
    // Going to 1:1 switches fit off, so the resize that follows leaves the zoom at 100.
    m_preview->actualSizeClicked();
    EXPECT_EQ(m_preview->zoomPercent(), 100);
    EXPECT_FALSE(m_preview->isFitToScreen());
    SetArea(900, 600);
    EXPECT_EQ(m_preview->zoomPercent(), 100);
}

// 1:1 shows one picture pixel per screen pixel: in preview mode the display pixmap is the
// series' preview, so the label takes the series' full size, whatever percentage the slider can
// show; another zoom ends it. Without preview mode, or for a pixmap that is not the preview,
// the pixmap is the picture.
TEST_F(ImagePreview, ActualSizeShowsThePictureSizeNotThePreviewSize) {
    CExposure series;
    series.m_iWidth = 6000;
    series.m_iHeight = 4000;
    series.m_iPreviewWidth = 1225;
    series.m_iPreviewHeight = 817;
    m_host.m_pSeries = &series;
    // The application state is shared by the whole program, so the mode found here is put back at
    // the end.
    const bool previewMode = AppStateSingleton()->m_bPreviewMode;
    // In the first case the label must be 6000 wide while the pixmap has 1225, and 6000/1225 =
    // 4.898 is shown as 490 percent, rounded and not cut. The second has the preview's size
    // without preview mode, the third the full size, and the fourth matches neither, so in these
    // the pixmap's own size counts and 100 is shown.
    struct Case {
        bool previewMode;
        QSize pixmap, label;
        int percent;
    } const cases[] = {
        {true, {1225, 817}, {6000, 4000}, 490},
        {false, {1225, 817}, {1225, 817}, 100},
        {true, {6000, 4000}, {6000, 4000}, 100},
        {true, {800, 600}, {800, 600}, 100},
    };
    for (const Case& c : cases) {
        AppStateSingleton()->m_bPreviewMode = c.previewMode;
        m_preview->setPixmap(PreviewPositionPixmap(c.pixmap.width(), c.pixmap.height()));
        // Fitting first takes the preview out of 1:1, so each round shows that the click brings it
        // back.
        m_preview->fitToScreen();
        m_preview->actualSizeClicked();
        EXPECT_TRUE(m_preview->isActualSize());
        EXPECT_EQ(m_preview->m_pLabel->size(), c.label) << c.pixmap.width();
        EXPECT_EQ(m_preview->zoomPercent(), c.percent) << c.pixmap.width();
        // A new display pixmap of the same picture keeps 1:1.
        m_preview->setPixmap(PreviewPositionPixmap(c.pixmap.width(), c.pixmap.height()));
        EXPECT_EQ(m_preview->m_pLabel->size(), c.label) << c.pixmap.width();
    }
    // The last case left an 800 x 600 pixmap at 100 percent, so one step down gives 75 percent and
    // 600 x 450.
    m_preview->zoomOutClicked();
    EXPECT_FALSE(m_preview->isActualSize());
    EXPECT_EQ(m_preview->m_pLabel->size(), QSize(800 * 75 / 100, 600 * 75 / 100));
    AppStateSingleton()->m_bPreviewMode = previewMode;
    // The series is a local object and the preview outlives this function, so the host must not
    // keep pointing to it.
    m_host.m_pSeries = nullptr;
}

TEST_F(ImagePreview, ZoomKeepsTheRelativeScrollPosition) {
    m_preview->setPixmap(PreviewPositionPixmap(2000, 1200));
    ASSERT_GT(HBar()->maximum(), 0);
    // Freshly shown: centred.
    EXPECT_EQ(HBar()->value(), HBar()->maximum() / 2);
    EXPECT_EQ(VBar()->value(), VBar()->maximum() / 2);
    // A quarter on one bar and the very end on the other: a zoom that recentred the view would
    // fail on both.
    HBar()->setValue(HBar()->maximum() / 4);
    VBar()->setValue(VBar()->maximum());
    // The ratio is taken from the value read back, because the division by 4 has already dropped a
    // fraction.
    const float rx = float(HBar()->value()) / float(HBar()->maximum());
    SetZoom(300);
    EXPECT_EQ(m_preview->m_pLabel->size(), QSize(6000, 3600));
    // The new position is the same share of the new range, cut to an int. Keeping the old pixel
    // value instead would move the view towards the left edge as the image grows.
    EXPECT_EQ(HBar()->value(), int(float(HBar()->maximum()) * rx));
    EXPECT_EQ(VBar()->value(), VBar()->maximum());
    m_preview->zoomOutClicked();
    EXPECT_EQ(m_preview->zoomPercent(), 275);
    EXPECT_EQ(VBar()->value(), VBar()->maximum());
}

TEST_F(ImagePreview, ANewImageKeepsTheViewOnlyAtTheSameSizeAndZoom) {
    m_preview->setPixmap(PreviewPositionPixmap(800, 600));
    SetZoom(400);
    // At 400 percent the label is 3200 x 2400, so both values lie inside the scroll ranges and
    // differ from the centre.
    HBar()->setValue(123);
    VBar()->setValue(456);
    // A recomputed image of the same size while zoomed: the view stays.
    m_preview->setPixmap(PreviewPositionPixmap(800, 600));
    EXPECT_EQ(m_preview->zoomPercent(), 400);
    EXPECT_EQ(HBar()->value(), 123);
    EXPECT_EQ(VBar()->value(), 456);
    // Another size: the same zoom, the view centred.
    m_preview->setPixmap(PreviewPositionPixmap(801, 599));
    EXPECT_EQ(m_preview->zoomPercent(), 400);
    EXPECT_EQ(m_preview->m_pLabel->size(), QSize(3204, 2396));
    EXPECT_EQ(HBar()->value(), HBar()->maximum() / 2);
    EXPECT_EQ(VBar()->value(), VBar()->maximum() / 2);
    EXPECT_FALSE(m_preview->refitFlag());
}

TEST_F(ImagePreview, SavedViewStateSurvivesARecomputation) {
    m_preview->setPixmap(PreviewPositionPixmap(800, 600));
    SetZoom(250);
    HBar()->setValue(77);
    VBar()->setValue(88);
    // Saved before the fit, which changes zoom, fit switch and scroll position together.
    m_preview->saveViewState();
    m_preview->fitToScreen();
    m_preview->setPixmap(PreviewPositionPixmap(800, 600));
    // Restoring comes after the new pixmap. The label must first be 2000 x 1500 again, 250 percent
    // of 800 x 600, before the bars have a range in which 77 and 88 can be set.
    m_preview->restoreViewState();
    EXPECT_EQ(m_preview->zoomPercent(), 250);
    EXPECT_FALSE(m_preview->isFitToScreen());
    EXPECT_EQ(HBar()->value(), 77);
    EXPECT_EQ(VBar()->value(), 88);
}

TEST_F(ImagePreview, DraggingPansAndABarWithoutRangeStaysAtZero) {
    m_preview->setPixmap(PreviewPositionPixmap(3000, 200));  // wider than the view, lower than it
    HBar()->setValue(500);
    // The label passes presses on to the scroll area, which measures in its viewport's coordinates.
    QWidget* viewport = m_preview->m_pScrollArea->viewport();
    PreviewMouse(m_preview->m_pLabel, QEvent::MouseButtonPress, QPoint(700, 100), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(m_preview->m_pScrollArea->m_bPressed);
    EXPECT_TRUE(m_preview->m_pScrollArea->m_bLeftButton);
    const QPoint press = m_preview->m_pScrollArea->m_PressPos;
    // With the view scrolled by 500, x = 700 on the label lies near 200 in the viewport. Storing
    // the label's own coordinates would make the first move jump by the scroll offset.
    EXPECT_EQ(press, m_preview->m_pLabel->mapTo(viewport, QPoint(700, 100)));
    // The image follows the pointer: 40 pixels to the left raise the horizontal bar from 500 to
    // 540. The 30 pixels upwards have no effect, because an image 200 high leaves the vertical bar
    // no range.
    PreviewMouse(viewport, QEvent::MouseMove, press - QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(HBar()->value(), 540);
    EXPECT_EQ(VBar()->value(), 0);
    // The distance is kept squared, here 2500 for 50 pixels, so it can be compared with a squared
    // limit without a root.
    EXPECT_EQ(m_preview->m_pScrollArea->m_iDragDistanceSq, 40 * 40 + 30 * 30);
    // Beyond the end the bar holds at its maximum.
    m_preview->cursorDrag(100000, 0, 500, 0);
    EXPECT_EQ(HBar()->value(), HBar()->maximum());
    m_preview->cursorDrag(-100000, -50, 500, 0);
    EXPECT_EQ(HBar()->value(), 0);
    EXPECT_EQ(VBar()->value(), 0);
    PreviewMouse(viewport, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(m_preview->m_pScrollArea->m_bPressed);
}

TEST_F(ImagePreview, PointerPositionsMapToPixmapPixelsAtTheEdges) {
    struct Case {
        int imageW, imageH, zoom;
        QPoint at, pixel;
    };
    // A position is divided by the zoom and cut to whole pixels: 999 / 0.25 = 3996, 29 / 10 gives
    // 2 and 20 / 3 gives 6. The outermost screen pixels are among the cases because rounding up
    // there would name a pixel outside the image.
    const Case cases[] = {
        {4000, 3000, 25, {250, 100}, {1000, 400}},  // 1000 pixels wide on screen
        {4000, 3000, 25, {0, 0}, {0, 0}},
        {4000, 3000, 25, {999, 749}, {3996, 2996}},
        {3, 3, 1000, {29, 29}, {2, 2}},              // a tiny image magnified
        {3, 3, 1000, {10, 9}, {1, 0}},
        {1, 1, 1000, {9, 9}, {0, 0}},
        {7, 5, 300, {20, 14}, {6, 4}},               // odd sizes: 21 x 15 on screen
    };
    for (const Case& c : cases) {
        m_preview->setPixmap(PreviewPositionPixmap(c.imageW, c.imageH));
        SetZoom(c.zoom);
        // A new spy for each case starts counting at zero, so exactly one signal per move is
        // expected.
        QSignalSpy moves(m_preview->m_pLabel, &_QPreviewLabel::moveSignal);
        PreviewMouse(m_preview->m_pLabel, QEvent::MouseMove, c.at, Qt::NoButton, Qt::NoButton);
        ASSERT_EQ(moves.count(), 1);
        const QPoint pixel = moves[0][0].toPoint();
        EXPECT_EQ(pixel, c.pixel) << c.imageW << "x" << c.imageH << " at " << c.zoom;
        // The signal also carries the colour under the pointer. As the colour encodes the
        // position, this shows that it was read at the reported pixel: (3996, 2996) gives red 156
        // and green 180.
        EXPECT_EQ(moves[0][1].value<QRgb>(), qRgb(c.pixel.x() & 255, c.pixel.y() & 255, 7));
    }
}

TEST_F(ImagePreview, WithoutAnImageNoReadoutNoZoomAndNoPaint) {
    QSignalSpy moves(m_preview->m_pLabel, &_QPreviewLabel::moveSignal);
    QSignalSpy wheels(m_preview->m_pLabel, &_QPreviewLabel::wheelZoom);
    PreviewMouse(m_preview->m_pLabel, QEvent::MouseMove, QPoint(1, 1), Qt::NoButton, Qt::NoButton);
    // An angle delta of 120 is one notch of a usual wheel. With an image shown it would change the
    // zoom, so the unchanged 100 below comes from the missing image.
    QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_preview->m_pLabel, &wheel);
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(wheels.count(), 0);
    EXPECT_EQ(m_preview->zoomPercent(), 100);
    // Without an image the label has no area; the size set by hand gives the grab something to
    // paint on.
    m_preview->m_pLabel->resize(10, 10);
    (void)m_preview->m_pLabel->grab();  // paints nothing, and does not fail
}

TEST_F(ImagePreview, WheelOnTheImageZoomsAndReportsThePixel) {
    m_preview->setPixmap(PreviewPositionPixmap(400, 300));
    SetZoom(50);
    QSignalSpy wheels(m_preview->m_pLabel, &_QPreviewLabel::wheelZoom);
    QWheelEvent wheel(QPointF(100, 60), m_preview->m_pLabel->mapToGlobal(QPointF(100, 60)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_preview->m_pLabel, &wheel);
    ASSERT_EQ(wheels.count(), 1);
    // The pixel belongs to the zoom before the step: 100 / 0.5 = 200 and 60 / 0.5 = 120. Mapped
    // after the change to 55 percent, x would be about 181.
    EXPECT_EQ(wheels[0][1].toPoint(), QPoint(200, 120));
    EXPECT_EQ(m_preview->zoomPercent(), 55);
}

TEST_F(ImagePreview, ClearRemovesTheImageAndResetsTheZoom) {
    m_preview->setPixmap(PreviewPositionPixmap(400, 300));
    // The fit moves the zoom to 165 and checks the switch, so clear has both to reset.
    m_preview->fitToScreen();
    m_preview->clear();
    EXPECT_TRUE(m_preview->pixmap().isNull());
    EXPECT_EQ(m_preview->zoomPercent(), 100);
    EXPECT_FALSE(m_preview->isFitToScreen());
}

TEST_F(ImagePreview, RightButtonAsksForTheSourceWhileHeldAndDoubleClickToggles) {
    m_preview->setPixmap(PreviewPositionPixmap(400, 300));
    QSignalSpy swaps(m_preview->m_pScrollArea, &_QScrollArea::SigSwapImage);
    QWidget* viewport = m_preview->m_pScrollArea->viewport();
    PreviewMouse(viewport, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
    PreviewMouse(viewport, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    // Two signals, true for the press and false for the release. The view of the source lasts as
    // long as the button is held.
    ASSERT_EQ(swaps.count(), 2);
    EXPECT_TRUE(swaps[0][0].toBool());
    EXPECT_FALSE(swaps[1][0].toBool());
    EXPECT_EQ(m_preview->pixmap().size(), QSize(400, 300));  // no source image here: the result stays

    // Starts the double clicks from the fitted state: the first goes to 100 percent, the second
    // back to the fit, where the height limits and 99 x 500/300 gives 165.
    m_preview->fitToScreen();
    PreviewMouse(viewport, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(m_preview->zoomPercent(), 100);
    EXPECT_FALSE(m_preview->isFitToScreen());
    PreviewMouse(viewport, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(m_preview->isFitToScreen());
    EXPECT_EQ(m_preview->zoomPercent(), int(99.0f * 500.0f / 300.0f));
}

TEST_F(ImagePreview, ToolBarButtonsCallTheHostAndTheRightButtonShowsItsSource) {
    // The crop button is looked up by its object name. The search returns null if the name
    // changes, and the pointer is used below, hence the ASSERT.
    auto* crop = m_window->findChild<QAbstractButton*>("ImageCrop");
    ASSERT_NE(crop, nullptr);
    const struct {
        QAbstractButton* button;
        const char* call;
    } cases[] = {{m_preview->m_pMirrorButton, "Mirror"},
                 {m_preview->m_pFlipButton, "Flip"},
                 {m_preview->m_pRotateLeftButton, "RotateLeft"},
                 {m_preview->m_pRotateRightButton, "RotateRight"},
                 {m_preview->m_pRefreshButton, "RefreshClicked"},
                 {crop, "CropClicked"},
                 {m_preview->m_pSaveButton, "SaveResultImage"},
                 {m_preview->m_pPreviewModeButton, "PreviewModeToggled"},
                 {m_preview->m_pRealTimeModeButton, "RealTimeModeToggled"}};
    for (const auto& c : cases) {
        m_host.m_Calls.clear();
        // A disabled button ignores click(), and whether a button is enabled here may depend on
        // the preview's state.
        c.button->setEnabled(true);
        // A switch reports the state it goes to.
        const QString call = c.button->isCheckable() ? QString("%1 %2").arg(c.call).arg(!c.button->isChecked())
                                                     : QString(c.call);
        // The expected text has to be ready before this click, because the click turns isChecked
        // round.
        c.button->click();
        // The list was emptied at the start of the round, so this also shows that a click makes
        // one host call and no second one.
        EXPECT_EQ(m_host.m_Calls, QStringList({call})) << c.call;
    }
    // Switching the border pixels on counts and reports it; switching off does neither.
    m_preview->showBorderPixelButton();
    m_preview->m_pBorderPixelButton->click();
    // The list has not been cleared since the start of the test, so the comparison also shows that
    // the nine buttons above counted and reported nothing.
    EXPECT_EQ(m_services.m_Calls, QStringList({"m_iBorderPixelViewed +1", "0303_BorderPixel"}));
    m_preview->m_pBorderPixelButton->click();
    EXPECT_EQ(m_services.m_Calls.size(), 2);

    // The right button shows the host's source while held; without a result pixmap the shown
    // image stays at release.
    m_preview->setPixmap(PreviewPositionPixmap(400, 300));
    // The source differs in size from the result, so the size alone tells which of the two is
    // shown.
    m_host.m_Source = PreviewPositionPixmap(200, 100);
    QWidget* viewport = m_preview->m_pScrollArea->viewport();
    PreviewMouse(viewport, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(m_preview->pixmap().size(), QSize(200, 100));
    PreviewMouse(viewport, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(m_preview->pixmap().size(), QSize(200, 100));
}

TEST_F(ImagePreview, PaintsTheExposedPartOfAHighZoomExactly) {
    MP_UI_SetDisplayQuality(0);  // nearest: every image pixel becomes a 10 x 10 block
    m_preview->setPixmap(PreviewPositionPixmap(3001, 2001));
    SetZoom(1000);
    // Scaled as a whole, this image would need about 2.4 GB at four bytes per pixel, so the
    // painting has to keep to the exposed part.
    ASSERT_EQ(m_preview->m_pLabel->size(), QSize(30010, 20010));
    struct Spot {
        int x, y;
    };
    for (const Spot s : {Spot{0, 0}, Spot{15000, 10000}, Spot{30000, 20000}, Spot{12345, 678}}) {
        QImage out(20, 20, QImage::Format_ARGB32);
        out.fill(Qt::magenta);
        // Paints just the 10 x 10 pixels at the spot, moved to the corner of the small image:
        // out's pixel (0, 0) is the label's (s.x, s.y). The magenta fill would show where nothing
        // was painted.
        m_preview->m_pLabel->render(&out, QPoint(), QRegion(s.x, s.y, 10, 10), QWidget::DrawChildren);
        for (int dy = 0; dy < 10; ++dy)
            for (int dx = 0; dx < 10; ++dx) {
                // Turns a label position into an image pixel. The spot (12345, 678) starts inside
                // a block, so column 1234 changes to 1235 at dx = 5 and row 67 to 68 at dy = 2; an
                // offset of a single screen pixel would show there.
                const int ix = (s.x + dx) / 10, iy = (s.y + dy) / 10;
                ASSERT_EQ(out.pixel(dx, dy), qRgb(ix & 255, iy & 255, 7)) << s.x + dx << "," << s.y + dy;
            }
    }
    // The quality is a setting of the whole program, and the test of the quality button counts on
    // starting from 1.
    MP_UI_SetDisplayQuality(1);
}

TEST_F(ImagePreview, NavigatorAppearsAtOnceForTheLeftButtonAndAfterFivePixelsOtherwise) {
    m_preview->setPixmap(PreviewPositionPixmap(3000, 2000));
    _QScrollArea* area = m_preview->m_pScrollArea;
    _QPreviewLabel* label = m_preview->m_pLabel;
    QWidget* viewport = area->viewport();
    PreviewMouse(viewport, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    (void)label->grab(QRect(0, 0, 50, 50));
    // The flag is brought up to date while the label paints, so every check in this test follows a
    // grab, which paints at once instead of waiting for the event loop.
    EXPECT_TRUE(label->m_bNavigatorShown);
    PreviewMouse(viewport, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::LeftButton, Qt::NoButton);
    (void)label->grab(QRect(0, 0, 50, 50));
    EXPECT_FALSE(label->m_bNavigatorShown);

    PreviewMouse(viewport, QEvent::MouseButtonPress, QPoint(50, 50), Qt::MiddleButton, Qt::MiddleButton);
    (void)label->grab(QRect(0, 0, 50, 50));
    EXPECT_FALSE(label->m_bNavigatorShown);
    // The distance is written directly in place of pointer moves, to meet the limit exactly: 24 is
    // just below 5 x 5, 25 reaches it.
    area->m_iDragDistanceSq = 24;
    (void)label->grab(QRect(0, 0, 50, 50));
    EXPECT_FALSE(label->m_bNavigatorShown);
    area->m_iDragDistanceSq = 25;
    (void)label->grab(QRect(0, 0, 50, 50));
    EXPECT_TRUE(label->m_bNavigatorShown);
    area->m_iDragDistanceSq = 0;  // back near the press point: it stays
    (void)label->grab(QRect(0, 0, 50, 50));
    EXPECT_TRUE(label->m_bNavigatorShown);
    PreviewMouse(viewport, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::MiddleButton, Qt::NoButton);

    // An image inside the view has no navigator.
    SetZoom(5);
    // At 5 percent the image is 150 x 100 and lies wholly inside the view, so even the left button
    // brings up no navigator.
    PreviewMouse(viewport, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    (void)label->grab();
    EXPECT_FALSE(label->m_bNavigatorShown);
    PreviewMouse(viewport, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
}

TEST_F(ImagePreview, FilmStripRunsOnlyDuringPlayback) {
    m_preview->setPixmap(PreviewPositionPixmap(300, 200));
    _QPreviewLabel* label = m_preview->m_pLabel;
    (void)label->grab();
    EXPECT_EQ(label->m_iFilmStripOffset, 0);
    MP_UI_SetAnimMode(1);
    (void)label->grab();
    (void)label->grab();
    // Each painting during playback moves the strip one step, so two grabs give 2. No events are
    // processed in between, which keeps waiting repaints out of the count.
    EXPECT_EQ(label->m_iFilmStripOffset, 2);
    MP_UI_SetAnimMode(0);
    (void)label->grab();
    // A painting outside playback sets the offset back to 0, so the next playback starts again
    // with 1.
    EXPECT_EQ(label->m_iFilmStripOffset, 0);
    MP_UI_SetAnimMode(1);
    (void)label->grab();
    EXPECT_EQ(label->m_iFilmStripOffset, 1);
}

TEST(ImagePreviewTexts, BrowserProgressLinesAndRemainingTime) {
    // The arguments are the mode, the finished share and the elapsed milliseconds. The estimates
    // here fit elapsed x (1 - share) / share, raised by a tenth and one second: 7000 at 0.35
    // leaves 13 seconds, which gives 15.3 and is shown as 15.
    const SBrowserProgressTexts a = BrowserProgressTexts(1, 0.35f, 7000.0f);
    EXPECT_EQ(a.line1, "Vorschaubilder werden erzeugt ...  35%");
    EXPECT_EQ(a.line2, ". . . Bitte einen Moment Geduld . . .");
    EXPECT_EQ(a.line3, "verbleibende Berechnungszeit: 15 Sekunden");

    const SBrowserProgressTexts b = BrowserProgressTexts(2, 0.5f, 60000.0f);
    EXPECT_EQ(b.line1, "Galerie wird erstellt ...  50%");
    EXPECT_EQ(b.line2, ". . . . . ESC zum abbrechen . . . . .");
    // 60 seconds remain, raised to 67. One minute takes the singular, the two minutes of the next
    // case the plural.
    EXPECT_EQ(b.line3, "verbleibende Berechnungszeit: 1 Minute 7 Sekunden");

    EXPECT_EQ(BrowserProgressTexts(1, 0.5f, 120000.0f).line3,
              "verbleibende Berechnungszeit: 2 Minuten 13 Sekunden");
    // The percentage fills three places, so 100 has one space before it where 35 has two, and the
    // line keeps its length.
    EXPECT_EQ(BrowserProgressTexts(1, 1.0f, 5000.0f).line1, "Vorschaubilder werden erzeugt ... 100%");
    // Nothing yet to estimate from, and a mode without texts.
    EXPECT_TRUE(BrowserProgressTexts(1, 0.0f, 5000.0f).line3.isEmpty());
    // A share of 0 would be a division by zero and an elapsed time of 0 would promise an immediate
    // end, so in both cases the line stays empty.
    EXPECT_TRUE(BrowserProgressTexts(1, 0.2f, 0.0f).line3.isEmpty());
    const SBrowserProgressTexts none = BrowserProgressTexts(3, 0.5f, 1000.0f);
    EXPECT_TRUE(none.line1.isEmpty());
    EXPECT_TRUE(none.line2.isEmpty());
}

TEST_F(ImagePreview, RefreshKeepFlagHoldsForOneCall) {
    // Starts disabled, so a swallowed call to enable the button can be seen.
    m_preview->m_pRefreshButton->setEnabled(false);
    m_preview->setKeepRefreshState(true);
    m_preview->setRefreshEnabled(true);
    // The first call used up the keep flag and changed nothing; the second one works normally.
    EXPECT_FALSE(m_preview->isRefreshEnabled());
    m_preview->setRefreshEnabled(true);
    EXPECT_TRUE(m_preview->isRefreshEnabled());
    // Toggling the real-time mode disables the button just enabled.
    m_preview->m_pRealTimeModeButton->toggle();
    EXPECT_FALSE(m_preview->isRefreshEnabled());
}

TEST_F(ImagePreview, GeometryButtonsFollowTheToggleAndBorderPixelsSwitchOff) {
    QApplication::processEvents();
    EXPECT_FALSE(m_preview->isAdditionalChecked());
    EXPECT_FALSE(m_preview->m_pMirrorButton->isVisible());
    // The placeholder is visible while the geometry buttons are hidden and disappears when they
    // come, so one of the two is shown at a time.
    EXPECT_TRUE(m_preview->m_pAdditionalPlaceholder->isVisible());
    m_preview->m_pAdditionalButton->click();
    QApplication::processEvents();
    EXPECT_TRUE(m_preview->m_pMirrorButton->isVisible());
    EXPECT_FALSE(m_preview->m_pAdditionalPlaceholder->isVisible());

    QSignalSpy limits(m_preview, &HDRImagePreview::showLimitsClicked);
    m_preview->showBorderPixelButton();
    m_preview->m_pBorderPixelButton->click();
    EXPECT_EQ(MP_UI_GetShowLimits(), 1);
    EXPECT_EQ(limits.count(), 1);
    // Hiding the button also switches the marking off and unchecks it; otherwise the marks would
    // stay on without a visible switch to remove them.
    m_preview->hideBorderPixelButton();
    EXPECT_EQ(MP_UI_GetShowLimits(), 0);
    EXPECT_FALSE(m_preview->m_pBorderPixelButton->isChecked());

    // The quality is 1 before this click, so the click switches it to 0 and reset has something to
    // restore.
    m_preview->m_pDisplayQualityButton->click();
    EXPECT_EQ(MP_UI_GetDisplayQuality(), 0);
    m_preview->reset();
    EXPECT_EQ(MP_UI_GetDisplayQuality(), 1);
}

}  // namespace

namespace {

// A landscape drawn here as a stand-in for a photograph: a sky graded towards the horizon, a
// low sun with a halo, two layers of hills, a lake with reflections and fine grain.
QImage PreviewLandscape(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // A fixed seed makes the grain, and so the whole picture, the same in each run.
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = float(x) / float(w), fy = float(y) / float(h);
            const float far = 0.55f + 0.05f * std::sin(fx * 7.0f + 1.0f) + 0.02f * std::sin(fx * 31.0f);
            // The near ridge stays below 0.765 in this measure, so it doesn't reach the lake's
            // edge at 0.8. The branches run from front to back: a point of the lake also satisfies
            // the tests for both hills, and asking for the far hill first would paint over
            // everything in front of it.
            const float near = 0.68f + 0.07f * std::sin(fx * 4.0f + 2.5f) + 0.015f * std::sin(fx * 47.0f);
            // A squared distance from the sun's centre; the factor 1.8 on the vertical part
            // changes the disc's proportions. The limit of 0.002 below means a half width of about
            // 0.045 of the picture.
            const float dx = fx - 0.7f, dy = fy - 0.42f, sun = dx * dx + dy * dy * 1.8f;
            float r, g, b;
            if (fy > 0.8f) {  // lake: the sky mirrored and darkened, with ripples
                const float ripple = 0.05f * std::sin(fy * 400.0f + std::sin(fx * 40.0f) * 3.0f);
                r = 0.35f + ripple, g = 0.45f + ripple, b = 0.6f + ripple;
                // The sun's reflection widens towards the viewer, from 0.03 on either side at the
                // lake's edge to 0.09 at the bottom.
                if (std::abs(fx - 0.7f) < 0.03f + (fy - 0.8f) * 0.3f) r += 0.4f, g += 0.3f;
            } else if (fy > near) {
                r = 0.12f + 0.1f * fx, g = 0.3f - 0.2f * (fy - near), b = 0.1f;
            } else if (fy > far) {
                r = 0.3f, g = 0.38f, b = 0.45f;
            } else {
                r = 0.35f + 0.55f * fy, g = 0.5f + 0.3f * fy, b = 0.95f - 0.25f * fy;
                if (sun < 0.002f) r = 1.0f, g = 0.95f, b = 0.7f;
                else r += 0.02f / (sun + 0.02f) * 0.3f, g += 0.015f / (sun + 0.02f) * 0.2f;
            }
            // A linear congruential step. Unsigned arithmetic wraps at 32 bits by definition, and
            // the grain is taken from the top byte because the low bits of such a sequence repeat
            // quickly.
            seed = seed * 1664525u + 1013904223u;
            const float grain = (float((seed >> 24) & 255) - 127.5f) / 255.0f * 0.04f;
            // The same grain, at most 0.02 up or down, goes into the three channels, so it changes
            // the brightness and not the tint. The clamp catches sums outside 0 to 1, such as the
            // sun's red of 1.0 with positive grain.
            auto c = [grain](float v) { return std::clamp(int((v + grain) * 255.0f), 0, 255); };
            image.setPixel(x, y, qRgb(c(r), c(g), c(b)));
        }
    return image;
}

}  // namespace

// The film strip picture ships with the program; during playback it runs along the top and the
// bottom edge of the label, the image stays between.
TEST_F(ImagePreview, FilmStripPictureFramesThePlayback) {
    _QPreviewLabel* label = m_preview->m_pLabel;
    // Without the picture the brightness checks below would say nothing, so the test stops here.
    ASSERT_FALSE(label->m_FilmStrip.isNull());
    EXPECT_EQ(label->m_FilmStrip.size(), QSize(64, 22));
    QImage white(300, 200, QImage::Format_RGB32);
    // On a white image, dark pixels near the edges can come from nothing but the strip.
    white.fill(Qt::white);
    m_preview->setPixmap(QPixmap::fromImage(white));
    MP_UI_SetAnimMode(1);
    // The zoom is still 100 percent, so the shot has the image's 300 x 200 pixels and the
    // coordinates below can be read as image positions. The mode is switched off straight after
    // the shot, before the checks.
    const QImage shot = label->grab().toImage();
    MP_UI_SetAnimMode(0);
    // The strip's band is dark between the sprocket holes, top and bottom; the middle is white.
    EXPECT_LT(qGray(shot.pixel(1, 3)), 80);
    EXPECT_LT(qGray(shot.pixel(1, shot.height() - 3)), 80);
    EXPECT_GT(qGray(shot.pixel(8, 11)), 180);  // a hole shows the light inside
    // The row y = 120 lies well away from the strip's 22 rows at either edge, and the unscaled
    // image must arrive there unchanged.
    EXPECT_EQ(shot.pixel(150, 120), qRgb(255, 255, 255));
}

// A screenshot of the preview with a photograph, fitted, and during playback (test-artifacts).
TEST_F(ImagePreview, ScreenshotOfAPhotograph) {
    SetArea(900, 600);
    m_preview->setPixmap(QPixmap::fromImage(PreviewLandscape(1800, 1200)));
    m_preview->fitToScreen();
    QApplication::processEvents();
    // View and image both have the ratio 3 to 2, so the height is used: 99 x 600/1200 = 49.5, cut
    // to 49.
    EXPECT_EQ(m_preview->zoomPercent(), 49);
    const QString folder = QString(LUMORA_TEST_OUTPUT_DIR);
    EXPECT_TRUE(m_window->grab().save(folder + "/image_preview.png"));
    // The hint is set after the first picture was saved, so it belongs to the playback picture
    // alone.
    m_preview->setHintText("Belichtung: 1.25 EV");
    MP_UI_SetAnimMode(1);
    EXPECT_TRUE(m_window->grab().save(folder + "/image_preview_playback.png"));
    MP_UI_SetAnimMode(0);
}
