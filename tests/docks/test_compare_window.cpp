// The compare window: its view's geometry (content, viewport, scroll, visible part, radar, loupe)
// against the window's formulas, the top controls' update flags, the captions, the dialog's
// results, and that nothing points at the caller's images once the window has closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <sched.h>
#include <functional>
#include <iostream>
#include <vector>

#include "core/mp_compare_views.h"
#include "docks/compare_window.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "helper_math.h"
#include "mp_engine.h"
#include "test_threads.h"

namespace {

// A uniform RGB48 picture.
std::vector<quint16> CwUniform(int w, int h, quint16 r, quint16 g, quint16 b) {
    std::vector<quint16> v(size_t(w) * h * 3);
    for (size_t i = 0; i < v.size(); i += 3) v[i] = r, v[i + 1] = g, v[i + 2] = b;
    return v;
}

// A picture whose top bytes tell the position: red = x / 16, green = y / 16, blue the side.
std::vector<quint16> CwCoordinates(int w, int h, quint16 blue) {
    std::vector<quint16> v(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            quint16* p = &v[(size_t(y) * w + x) * 3];
            p[0] = quint16(((x / 16) & 255) << 8), p[1] = quint16(((y / 16) & 255) << 8), p[2] = blue;
        }
    return v;
}

// The cores this process may run on.
int CwAvailableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

class CompareWindow : public ::testing::Test {
protected:
    void SetUp() override { m_Window = new CSRCompareWindow(); }
    void TearDown() override { delete m_Window; }

    // Prepares the window over A (original) and B (processed) and gives the view the size of an
    // image area of areaW x areaH; then runs the opening update.
    void Open(int bw, int bh, int areaW, int areaH, int aw = 0, int ah = 0, float cx = 0.5f, float cy = 0.5f) {
        if (aw == 0) aw = bw, ah = bh;
        m_A = CwUniform(aw, ah, 0xFF00, 0, 0);
        m_B = CwUniform(bw, bh, 0, 0, 0xFF00);
        SSRCompareRequest r;
        r.pOriginal = m_A.data();
        r.iOriginalWidth = aw;
        r.iOriginalHeight = ah;
        r.pProcessed = m_B.data();
        r.iProcessedWidth = bw;
        r.iProcessedHeight = bh;
        r.fInitialCentreX = cx;
        r.fInitialCentreY = cy;
        m_Window->Prepare(r);
        View()->resize(areaW + 12, areaH + 12);
        m_Window->OnUpdate(62);
    }
    CSuRe_Image* View() const { return m_Window->View(); }
    CSuRe_TopControls* Top() const { return m_Window->TopControls(); }
    void SetMode(int mode) { Top()->OnDisplayModeChanged(mode); }
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), View()->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &e);
    }

    CSRCompareWindow* m_Window = nullptr;
    std::vector<quint16> m_A, m_B;
};

}  // namespace

// Content, viewport, scroll offset, visible fractions and the divider for the centre of the
// image, in a split and a side-by-side mode and for a small image.
TEST_F(CompareWindow, GeometryFollowsTheFormulas) {
    struct Case {
        int mode, bw, bh, areaW, areaH;
        QRect content, viewport;
        QPoint scroll;
        double left, top, width, height;
        int divider;
        bool radarNeeded;
    } cases[] = {
        // Split: half view (800, 450) minus the image centre (2000, 1500).
        {1, 4000, 3000, 1600, 900, {0, 0, 4000, 3000}, {0, 0, 1600, 900}, {-1200, -1050}, 0.3, 0.35, 0.4, 0.3, 799,
         true},
        {0, 4000, 3000, 1600, 900, {0, 0, 4000, 3000}, {0, 0, 1600, 900}, {-1200, -1050}, 0.3, 0.35, 0.4, 0.3, 799,
         true},
        // Side by side: content twice as wide, half view (400, 450).
        {3, 4000, 3000, 1600, 900, {0, 0, 8000, 3000}, {0, 0, 1600, 900}, {-1600, -1050}, 0.2, 0.35, 0.2, 0.3, 799,
         true},
        // A small image: viewport twice its width, shown whole and unscaled.
        {1, 500, 400, 1600, 900, {0, 0, 500, 400}, {0, 0, 1000, 400}, {250, 0}, 0.0, 0.0, 1.0, 1.0, 249, false},
        {2, 500, 400, 1600, 900, {0, 0, 1000, 400}, {0, 0, 1000, 400}, {0, 0}, 0.0, 0.0, 1.0, 1.0, 499, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " image " << c.bw << "x" << c.bh);
        Top()->ResetState();
        if (c.mode != 1) SetMode(c.mode);
        Open(c.bw, c.bh, c.areaW, c.areaH);
        EXPECT_EQ(View()->Content(), c.content);
        EXPECT_EQ(View()->Viewport(), c.viewport);
        EXPECT_EQ(View()->ScrollOffset(), c.scroll);
        const double* f = View()->VisibleFraction();
        EXPECT_NEAR(f[0], c.left, 1e-9);
        EXPECT_NEAR(f[1], c.top, 1e-9);
        EXPECT_NEAR(f[2], c.width, 1e-9);
        EXPECT_NEAR(f[3], c.height, 1e-9);
        EXPECT_EQ(View()->Divider(), c.divider);
        EXPECT_EQ(View()->RadarNeeded(), c.radarNeeded);
        EXPECT_EQ(Top()->RadarButton()->isEnabled(), c.radarNeeded);
        // The request the engine got: left/right scaled by k, top/bottom as fractions.
        const SSRCompareRequest& q = m_Window->Request();
        const double k = c.mode >= 2 ? 2.0 : 1.0;
        EXPECT_FLOAT_EQ(q.fLeft, float(k * c.left));
        EXPECT_FLOAT_EQ(q.fRight, float(k * (c.left + c.width)));
        EXPECT_FLOAT_EQ(q.fTop, float(c.top));
        EXPECT_FLOAT_EQ(q.fBottom, float(c.top + c.height));
        EXPECT_EQ(View()->ViewImage().size(), View()->VisiblePart().size());
    }
}

// A small image sits in the middle of the image area: its centre on the widget's centre line.
TEST_F(CompareWindow, SmallImageIsCentredUnscaled) {
    Open(500, 400, 1600, 900);
    const QRect onScreen = View()->VisiblePart().translated(View()->CentreOffset());
    EXPECT_EQ(onScreen.size(), QSize(500, 400));
    EXPECT_EQ(onScreen.left() + 250, View()->width() / 2);
    EXPECT_EQ(onScreen.top() + 200, View()->height() / 2);
}

// The image area's centre column divides the two images: A left of it in mode 1, B in mode 0;
// side by side the same place of the image shows on both halves.
TEST_F(CompareWindow, ViewShowsEachImageOnItsSide) {
    const int w = 800, h = 600;
    m_A = CwCoordinates(w, h, 0x1100);
    m_B = CwCoordinates(w, h, 0xEE00);
    SSRCompareRequest r;
    r.pOriginal = m_A.data(), r.iOriginalWidth = w, r.iOriginalHeight = h;
    r.pProcessed = m_B.data(), r.iProcessedWidth = w, r.iProcessedHeight = h;
    for (int mode : {1, 0, 3, 2}) {
        SCOPED_TRACE(mode);
        Top()->ResetState();
        if (mode != 1) SetMode(mode);
        m_Window->Prepare(r);
        View()->resize(612, 412);  // area 600 x 400
        m_Window->OnUpdate(62);
        const QImage& img = View()->ViewImage();
        const int d = View()->Divider();
        ASSERT_GT(d, 0);
        const int leftBlue = qBlue(img.pixel(d - 1, 10)), rightBlue = qBlue(img.pixel(d, 10));
        const bool aLeft = mode == 1 || mode == 3;
        EXPECT_EQ(leftBlue, aLeft ? 0x11 : 0xEE);
        EXPECT_EQ(rightBlue, aLeft ? 0xEE : 0x11);
        if (mode >= 2) {
            // Both halves start at the same image column.
            EXPECT_EQ(qRed(img.pixel(0, 10)), qRed(img.pixel(d, 10)));
        } else {
            // One continuous place: the columns either side of the divider are neighbours.
            EXPECT_LE(std::abs(qRed(img.pixel(d - 1, 10)) - qRed(img.pixel(d, 10))), 1);
        }
    }
}

// Panning stops where the image's edge meets the centre line; the centre follows the offset.
TEST_F(CompareWindow, PanningStopsAtTheCentreLine) {
    Open(4000, 3000, 1600, 900);
    const QPoint start = View()->VisiblePart().translated(View()->CentreOffset()).center();
    Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(View()->DragMode(), 1);
    for (int i = 1; i <= 10; ++i)
        Mouse(QEvent::MouseMove, start - QPoint(500 * i, 0), Qt::NoButton, Qt::LeftButton);
    // Right edge at the centre line: offset = 800 - 4000.
    EXPECT_EQ(View()->ScrollOffset().x(), 800 - 4000);
    EXPECT_DOUBLE_EQ(View()->ViewCentre().x(), 1.0);
    Mouse(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(View()->DragMode(), 0);
    // Side by side: the right half of the content cannot reach the centre line.
    SetMode(3);
    m_Window->OnUpdate(18);
    View()->CentreOn(1.0, 0.5);
    EXPECT_EQ(View()->ScrollOffset().x(), 800 - 4000);
    View()->CentreOn(-3.0, 7.0);
    EXPECT_EQ(View()->ScrollOffset(), QPoint(0, 900 - 3000));
}

// A click in the radar centres the view there and keeps following; a double click on the
// image returns to the centre.
TEST_F(CompareWindow, RadarClickAndDoubleClick) {
    Open(4000, 3000, 1600, 900);
    ASSERT_TRUE(View()->RadarNeeded());
    // Mode 1: radar (300 x 225) at (42, 645), the size reduced to the image's 4:3.
    EXPECT_EQ(View()->RadarRect(), QRect(42, 645, 300, 225));
    EXPECT_EQ(View()->RadarFrame(), QRect(36, 639, 312, 237));
    // The indicator: (0.4 x 0.3) of the radar, moved by (0.3, 0.35) of it.
    EXPECT_EQ(View()->RadarIndicator(), QRect(42 + 90, 645 + 79, 120, 68));
    const QPoint quarter(42 + 75, 645 + 56);  // (0.25, 0.25) of the radar, rounded down
    Mouse(QEvent::MouseButtonPress, quarter, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(View()->DragMode(), 2);
    EXPECT_NEAR(View()->ViewCentre().x(), 0.25, 1.0 / 4000);
    EXPECT_NEAR(View()->ViewCentre().y(), 0.2489, 1.0 / 1000);
    Mouse(QEvent::MouseMove, QPoint(42 + 150, 645 + 112), Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(View()->ViewCentre().x(), 0.5, 1.0 / 4000);
    Mouse(QEvent::MouseButtonRelease, QPoint(42 + 150, 645 + 112), Qt::LeftButton, Qt::NoButton);
    View()->CentreOn(0.1, 0.9);
    Mouse(QEvent::MouseButtonDblClick, QPoint(800, 300), Qt::LeftButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(View()->ViewCentre().x(), 0.5);
    EXPECT_DOUBLE_EQ(View()->ViewCentre().y(), 0.5);
    // Modes 0 and 2 put the radar at the right.
    SetMode(0);
    m_Window->OnUpdate(16);
    EXPECT_EQ(View()->RadarRect().topLeft(), QPoint(1600 - 300 - 30, 645));
}

// The top controls' signals: same class 16, other class 18, zoom on 192, off 1.
TEST_F(CompareWindow, TopControlsSendTheirUpdateFlags) {
    Open(4000, 3000, 1600, 900);
    QSignalSpy spy(Top(), &CSuRe_TopControls::SigUpdate);
    const struct {
        std::function<void()> act;
        quint32 flags;
    } steps[] = {
        {[&] { Top()->OnDisplayModeChanged(0); }, 16},
        {[&] { Top()->OnDisplayModeChanged(2); }, 18},
        {[&] { Top()->OnDisplayModeChanged(3); }, 16},
        {[&] { Top()->OnDisplayModeChanged(1); }, 18},
        {[&] { Top()->OnRadarEnabled(false); }, 16},
        {[&] { Top()->OnZoomEnabled(true); }, 192},
        {[&] { Top()->OnZoomEnabled(false); }, 1},
    };
    for (const auto& s : steps) {
        spy.clear();
        s.act();
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toUInt(), s.flags);
    }
    // Zoom modes other than 0 and 1 are ignored.
    Top()->OnZoomModeChanged(1);
    Top()->OnZoomModeChanged(7);
    EXPECT_EQ(Top()->ZoomMode(), 1);
}

// Strength entries carry 2..10; an entry whose data is no number stores 2.
TEST_F(CompareWindow, ZoomStrengthFromTheList) {
    GUI::CComboBox* list = Top()->StrengthList();
    ASSERT_EQ(list->count(), 9);
    EXPECT_EQ(list->itemText(2), QCoreApplication::translate("CSuRe_TopControls", "Zoom Strength 2"));
    Top()->OnZoomStrength(8);
    EXPECT_EQ(Top()->ZoomStrength(), 10);
    Top()->OnZoomStrength(0);
    EXPECT_EQ(Top()->ZoomStrength(), 2);
    Top()->OnZoomStrength(5);
    EXPECT_EQ(Top()->ZoomStrength(), 7);
    list->setItemData(5, QStringLiteral("strong"));
    Top()->OnZoomStrength(5);
    EXPECT_EQ(Top()->ZoomStrength(), 2);
    // Synchronising selects the entry of the stored factor.
    Top()->ResetState();
    Top()->Synchronise(true);
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_FALSE(list->isEnabled());
}

// The loupe: strength 10 on a 340 x 200 loupe takes 34 x 20 image pixels; mode 0 centres it on
// the pointer, mode 1 puts it beside and flips it near the right edge.
TEST_F(CompareWindow, LoupeSizeAndPlacement) {
    Open(4000, 3000, 1000, 588);  // loupe 340 x 200
    Top()->OnZoomStrength(8);
    Top()->OnZoomEnabled(true);
    const QPoint p(400, 300);
    Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(View()->LoupeShown());
    const double* s = View()->LoupeSource();
    EXPECT_DOUBLE_EQ(s[2], 34.0 / 4000);
    EXPECT_DOUBLE_EQ(s[3], 20.0 / 3000);
    EXPECT_EQ(View()->LoupeContent().size(), QSize(340, 200));
    EXPECT_EQ(View()->LoupeImage().size(), QSize(340, 200));
    EXPECT_EQ(View()->LoupeFrame(), QRect(p - QPoint(176, 106), QSize(352, 212)));
    Top()->OnZoomModeChanged(1);
    Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(View()->LoupeFrame().topLeft(), p + QPoint(20, 20));
    // Within 340 + 62 pixels of the right edge the loupe jumps to the left of the pointer.
    const QPoint nearRight(View()->width() - 1 - 300, 100);
    Mouse(QEvent::MouseMove, nearRight, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(View()->LoupeFrame().left(), nearRight.x() - 352 - 20);
    // Leaving hides it; switching zoom off keeps it from being drawn.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(View(), &leave);
    EXPECT_FALSE(View()->LoupeShown());
}

// A loupe at the image's left edge is cut there and its content moved right by the cut.
TEST_F(CompareWindow, LoupeCutAtTheImageEdge) {
    Open(4000, 3000, 1000, 588, 4000, 3000, 0.0f, 0.5f);
    Top()->OnZoomStrength(8);  // factor 10: 34 x 20
    Top()->OnZoomEnabled(true);
    const QRect onScreen = View()->VisiblePart().translated(View()->CentreOffset());
    const QPoint p(onScreen.left() + 7, onScreen.center().y());
    Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(View()->LoupeShown());
    // The region would start 10 pixels left of the image: 24 pixels are left, shown 100 further right.
    EXPECT_DOUBLE_EQ(View()->LoupeSource()[0], 0.0);
    EXPECT_DOUBLE_EQ(View()->LoupeSource()[2], 24.0 / 4000);
    EXPECT_EQ(View()->LoupeContent().width(), 240);
    EXPECT_EQ(View()->LoupeContent().left() - View()->LoupeFrame().left(), 100);
}

// Captions follow the display mode; a request without title or captions shows the defaults.
TEST_F(CompareWindow, TitleAndCaptions) {
    Open(400, 300, 600, 400);
    EXPECT_EQ(m_Window->windowTitle(), QStringLiteral("Compare view"));
    const QString original =
        QCoreApplication::translate("CSuRe_InfoAera", "Compare Window Original Image FAMILY_LUMORA");
    const QString processed =
        QCoreApplication::translate("CSuRe_InfoAera", "Compare Window Processed Image FAMILY_LUMORA");
    for (int mode : {0, 1, 2, 3}) {
        Top()->OnDisplayModeChanged(mode);
        const bool processedLeft = mode == 0 || mode == 2;
        EXPECT_EQ(m_Window->InfoArea()->LeftLabel()->text(), processedLeft ? processed : original) << mode;
        EXPECT_EQ(m_Window->InfoArea()->RightLabel()->text(), processedLeft ? original : processed) << mode;
    }
    const std::u16string title = u"Vergleich", left = u"HDR";
    SSRCompareRequest r = m_Window->Request();
    r.pTitle = title.c_str();
    r.pOriginalCaption = left.c_str();
    m_Window->Prepare(r);
    m_Window->InfoArea()->OnSetInfo();
    EXPECT_EQ(m_Window->windowTitle(), QStringLiteral("Vergleich"));
    EXPECT_EQ(m_Window->InfoArea()->LeftLabel()->text(), QStringLiteral("HDR"));  // mode 3: original left
    EXPECT_EQ(m_Window->InfoArea()->RightLabel()->text(), processed);
}

// Accept gives eACCEPTED, the close button eREJECTED; Discard is never visible; after the
// window has closed it holds no pixel buffer and no pointer into the caller's images, so the
// images may go and later updates read nothing.
TEST_F(CompareWindow, ShowResultsAndReleasedImages) {
    m_A = CwUniform(640, 480, 0xFF00, 0, 0);
    m_B = CwUniform(1280, 960, 0, 0xFF00, 0);
    SSRCompareRequest r;
    r.pOriginal = m_A.data(), r.iOriginalWidth = 640, r.iOriginalHeight = 480;
    r.pProcessed = m_B.data(), r.iProcessedWidth = 1280, r.iProcessedHeight = 960;
    bool sawImage = false, discardVisible = true;
    QTimer::singleShot(0, m_Window, [&] {
        sawImage = !View()->ViewImage().isNull();
        discardVisible = m_Window->PageControls()->DiscardButton()->isVisible();
        m_Window->PageControls()->AcceptButton()->click();
    });
    EXPECT_EQ(m_Window->Show(r), GUI::CDialog::eACCEPTED);
    EXPECT_TRUE(sawImage);
    EXPECT_FALSE(discardVisible);
    EXPECT_FALSE(View()->HoldsBuffers());
    EXPECT_EQ(m_Window->Request().pOriginal, nullptr);
    EXPECT_EQ(m_Window->Request().pProcessed, nullptr);

    QTimer::singleShot(0, m_Window, [&] { m_Window->close(); });
    EXPECT_EQ(m_Window->Show(r), GUI::CDialog::eREJECTED);
    // A project reset closes the window on the program's behalf.
    QTimer::singleShot(0, m_Window, [&] { m_Window->CloseControlled(); });
    EXPECT_EQ(m_Window->Show(r), GUI::CDialog::eCONTROLLED_CLOSED);
    m_A = {};
    m_B = {};
    View()->UpdateView(62 | 128);
    EXPECT_TRUE(View()->ViewImage().isNull());
    // A request without images does not open the window.
    SSRCompareRequest empty;
    EXPECT_EQ(m_Window->Show(empty), GUI::CDialog::eREJECTED);
    EXPECT_FALSE(m_Window->isVisible());
}

// Display mode, zoom mode, strength and radar persist between openings; Reset restores them.
TEST_F(CompareWindow, SettingsPersistUntilReset) {
    Open(400, 300, 600, 400);
    Top()->OnDisplayModeChanged(2);
    Top()->OnZoomModeChanged(1);
    Top()->OnZoomStrength(6);
    Top()->OnRadarEnabled(false);
    Top()->OnZoomEnabled(true);
    Open(400, 300, 600, 400);
    EXPECT_EQ(Top()->DisplayMode(), 2);
    EXPECT_EQ(Top()->ZoomMode(), 1);
    EXPECT_EQ(Top()->ZoomStrength(), 8);
    EXPECT_FALSE(Top()->RadarEnabled());
    EXPECT_FALSE(Top()->ZoomEnabled());  // each opening starts with the loupe off
    m_Window->Reset();
    EXPECT_EQ(Top()->DisplayMode(), 1);
    EXPECT_EQ(Top()->ZoomMode(), 0);
    EXPECT_EQ(Top()->ZoomStrength(), 4);
    EXPECT_TRUE(Top()->RadarEnabled());
}

// The rendered view is the same at one and at four worker threads.
TEST_F(CompareWindow, ViewSameAtOneAndFourThreads) {
    const int w = 1500, h = 1100;
    m_A = CwCoordinates(w / 2, h / 2, 0x3300);
    m_B = CwCoordinates(w, h, 0xCC00);
    SSRCompareRequest r;
    r.pOriginal = m_A.data(), r.iOriginalWidth = w / 2, r.iOriginalHeight = h / 2;
    r.pProcessed = m_B.data(), r.iProcessedWidth = w, r.iProcessedHeight = h;
    std::vector<QImage> images;
    for (int threads : TestThreadCounts({1, 4})) {
        MP_Release();
        MP_Init("", threads, 1920, 1080);
        for (int mode : {1, 2}) {
            Top()->ResetState();
            if (mode != 1) SetMode(mode);
            m_Window->Prepare(r);
            View()->resize(1012, 712);
            m_Window->OnUpdate(62);
            images.push_back(View()->ViewImage().copy());
        }
    }
    MP_Release();
    MP_Init("", 4, 1920, 1080);
    if (images.size() == 4) {
        EXPECT_EQ(images[0], images[2]);
        EXPECT_EQ(images[1], images[3]);
    }
}

// One compare-window viewport (1600 x 900 of a 24-megapixel pair) rendered after a pan: a
// timed log line, not a pass condition.
TEST_F(CompareWindow, ViewportRenderIsTimed) {
    const int w = 6000, h = 4000;
    m_A = CwCoordinates(w, h, 0x2200);
    m_B = CwCoordinates(w, h, 0xDD00);
    SSRCompareRequest r;
    r.pOriginal = m_A.data(), r.iOriginalWidth = w, r.iOriginalHeight = h;
    r.pProcessed = m_B.data(), r.iProcessedWidth = w, r.iProcessedHeight = h;
    m_Window->Prepare(r);
    View()->resize(1612, 912);
    m_Window->OnUpdate(62);
    for (int threads : {1, CwAvailableCores()}) {
        MP_Release();
        MP_Init("", threads, 1920, 1080);
        for (int mode : {1, 3}) {
            Top()->OnDisplayModeChanged(mode);
            m_Window->OnUpdate(18);
            const int runs = 40;
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < runs; ++i) {
                View()->CentreOn(0.3 + 0.01 * i, 0.5);
                View()->UpdateView(16);
            }
            std::cout << "[ timing ] compare window viewport 1600 x 900 of 24 MP, mode " << mode << ", " << threads
                      << " threads: " << double(timer.nsecsElapsed()) / 1e6 / runs << " ms" << std::endl;
        }
    }
    MP_Release();
    MP_Init("", 4, 1920, 1080);
}

namespace {

// The compare window's renderer written out per pixel: each output pixel maps linearly onto the
// source rectangle; nearest pixels, B held at its near edges; side by side the second part
// starts again at the left edge and is transparent black outside the image.
std::vector<quint32> CwReferenceView(const MP_CompareRecord& r) {
    std::vector<quint32> out(size_t(r.viewWidth) * r.viewHeight);
    const int vw = int(r.viewWidth), split = int(r.split);
    const bool side = r.mode == 2 || r.mode == 3, aFirst = r.mode == 1 || r.mode == 3;
    auto top = [](quint32 a, quint32 b, quint32 c) { return 0xFF000000u | ((a >> 8) << 16) | ((b >> 8) << 8) | (c >> 8); };
    for (int y = 0; y < int(r.viewHeight); ++y) {
        const float v = r.top + float(y) * (r.bottom - r.top) / float(r.viewHeight);
        for (int x = 0; x < vw; ++x) {
            const bool first = x < split;
            const int px = (side && !first) ? x - split : x;
            const float u = r.left + float(px) * (r.right - r.left) / float(vw);
            quint32& o = out[size_t(y) * vw + x];
            if ((side && !(u >= 0.0f && u <= 1.0f)) || !std::isfinite(u) || !std::isfinite(v)) {
                o = 0;
                continue;
            }
            if (first == aFirst) {
                const int W = int(r.widthA), H = int(r.heightA);
                const int sx = std::clamp(int(std::trunc(float(W) * u)), 0, W - 1);
                const int sy = std::clamp(int(std::trunc(float(H) * v)), 0, H - 1);
                const quint16* p = r.imageA + (size_t(sy) * W + sx) * 3;
                o = top(p[0], p[1], p[2]);
            } else {
                const int W = int(r.widthB), H = int(r.heightB);
                const int sx = std::min(int(std::floor(std::max(float(W) * u, 0.0f))), W - 1);
                const int sy = std::min(int(std::floor(std::max(float(H) * v, 0.0f))), H - 1);
                const quint16* p = r.imageB + (size_t(sy) * W + sx) * 3;
                o = top(p[0], p[1], p[2]);
            }
        }
    }
    return out;
}

}  // namespace

// The engine's view render equals the per-pixel definition bit for bit over a table of regions,
// modes and sizes, at one and at four threads.
TEST(CompareWindowRender, MatchesThePerPixelDefinition) {
    const std::vector<quint16> a = CwCoordinates(333, 211, 0x1200), b = CwCoordinates(517, 389, 0xAB00);
    const struct {
        int vw, vh, split, mode;
        float left, top, right, bottom;
    } cases[] = {
        {160, 90, 80, 0, 0.3f, 0.35f, 0.7f, 0.65f},   {160, 90, 80, 1, 0.3f, 0.35f, 0.7f, 0.65f},
        {161, 91, 37, 2, 0.4f, 0.1f, 0.8f, 0.9f},     {161, 91, 80, 3, 0.0f, 0.0f, 2.0f, 1.0f},
        {517, 389, 258, 1, 0.0f, 0.0f, 1.0f, 1.0f},   {300, 200, 150, 3, -0.2f, -0.1f, 1.4f, 1.2f},
        {97, 1, 0, 1, 0.999f, 0.5f, 1.001f, 0.5f},    {1, 97, 1, 0, 0.5f, 0.0f, 0.5f, 1.0f},
        {240, 200, 500, 2, 0.25f, 0.25f, 0.75f, 0.75f}, {64, 48, 32, 7, 0.1f, 0.1f, 0.9f, 0.9f},
    };
    for (int threads : TestThreadCounts({1, 4})) {
        MP_Release();
        MP_Init("", threads, 1920, 1080);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "case " << c.vw << "x" << c.vh << " mode " << c.mode << ", " << threads
                                            << " threads");
            std::vector<quint32> out(size_t(c.vw) * c.vh, 0x12345678u);
            MP_CompareRecord r{};
            r.imageA = a.data(), r.widthA = 333, r.heightA = 211;
            r.imageB = b.data(), r.widthB = 517, r.heightB = 389;
            r.dst = out.data(), r.viewWidth = u32(c.vw), r.viewHeight = u32(c.vh);
            r.split = u32(c.split), r.mode = u32(c.mode);
            r.left = c.left, r.top = c.top, r.right = c.right, r.bottom = c.bottom;
            ASSERT_EQ(MP_UI_RenderSuReView(&r), 0);
            // Modes outside 0..3 draw as the engine's default: compare with mode 0 of the definition.
            if (r.mode > 3) r.mode = 0;
            EXPECT_EQ(out, CwReferenceView(r));
        }
    }
    MP_Release();
    MP_Init("", 4, 1920, 1080);
}
