// The panorama viewer: view size, motion per tick (poles, damping, zoom limits, automatic
// flight), mouse and key handling, "panorama.ini" and that the viewer keeps no image of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <sched.h>
#include <iostream>
#include <vector>

#include "app/ini_files.h"
#include "docks/panorama_view.h"
#include "gui_buttons.h"
#include "gui_style.h"
#include "panorama_test_host.h"
#include "mp_engine.h"
#include "test_threads.h"

namespace {

// An equirectangular test panorama: hue by longitude, brightness by latitude.
std::vector<quint16> PvPanorama(int w, int h, quint16 tint) {
    std::vector<quint16> v(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            quint16* p = &v[(size_t(y) * w + x) * 3];
            const float lon = float(x) / w, lat = float(y) / h;
            p[0] = quint16(65535.0f * (0.5f + 0.5f * std::sin(6.2831853f * lon)) * (1.0f - lat));
            p[1] = quint16(65535.0f * (0.5f + 0.5f * std::cos(6.2831853f * lon)) * (1.0f - 0.5f * lat));
            p[2] = ((x / 64 + y / 64) & 1) ? tint : quint16(tint / 2);
        }
    return v;
}

class PanoramaView : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(HDRPanoramaView::SettingsPath());
        m_Image = PvPanorama(1024, 512, 0xFFFF);
        m_Host.image = [this](int& w, int& h) -> const quint16* {
            if (m_Image.empty()) return nullptr;
            w = m_iWidth, h = m_iHeight;
            return m_Image.data();
        };
        m_View = new HDRPanoramaView(m_Host, m_Style, nullptr, QSize(640, 320));
    }
    void TearDown() override {
        delete m_View;
        QFile::remove(HDRPanoramaView::SettingsPath());
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) m_View->calcView();
    }
    void SendToArea(QEvent* e) { QApplication::sendEvent(m_View->scrollArea()->viewport(), e); }
    void MouseToArea(QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(type, QPointF(p), QPointF(p), b, bs, Qt::NoModifier);
        SendToArea(&e);
    }
    void WheelToArea(int delta, Qt::MouseButtons buttons) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), buttons, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        SendToArea(&e);
    }

    DockTest::CPanoramaTestHost m_Host;
    GUI::CDefaultStyleResolver m_Style;
    std::vector<quint16> m_Image;
    int m_iWidth = 1024, m_iHeight = 512;
    HDRPanoramaView* m_View = nullptr;
};

}  // namespace

// The view: 0.9 of the screen width in multiples of 32, half as high, made smaller while its
// height does not fit the screen.
TEST(PanoramaViewSize, FollowsTheScreen) {
    const struct {
        QSize screen, view;
    } cases[] = {
        {{1920, 1080}, {1728, 864}}, {{3840, 2160}, {3456, 1728}}, {{1600, 1000}, {1440, 704}},
        {{1920, 800}, {1504, 736}},  {{1000, 100}, {224, 96}},
    };
    for (const auto& c : cases) EXPECT_EQ(HDRPanoramaView::ViewSizeForScreen(c.screen), c.view) << c.screen.width();
}

// The start state, also after "Panorama Reset": a slow turn and a zoom from 1.3 to 1.0.
TEST_F(PanoramaView, ResetGivesTheStartState) {
    m_View->setViewState(1.0f, 0.5f, 4.0f, 0.0f, 0.1f, 4.0f);
    m_View->automaticButton()->click();
    ASSERT_TRUE(m_View->automatic());
    m_View->resetButton()->click();
    EXPECT_FLOAT_EQ(m_View->yaw(), -1.57f);
    EXPECT_FLOAT_EQ(m_View->pitch(), 0.0f);
    EXPECT_FLOAT_EQ(m_View->yawSpeed(), 0.003f);
    EXPECT_FLOAT_EQ(m_View->pitchSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(m_View->zoom(), 1.3f);
    EXPECT_FLOAT_EQ(m_View->targetZoom(), 1.0f);
    EXPECT_FALSE(m_View->automatic());
    EXPECT_FALSE(m_View->automaticButton()->isChecked());
    const float zoom0 = m_View->zoom();
    Ticks(1);
    EXPECT_LT(m_View->zoom(), zoom0);
    EXPECT_GT(m_View->yaw(), -1.57f);
}

// Turning up without end stops at the pole, where the upward speed drops to 0; the same
// downwards.
TEST_F(PanoramaView, PitchStopsAtThePoles) {
    for (float speed : {0.2f, -0.2f}) {
        m_View->setViewState(0.0f, 0.0f, 1.0f, 0.0f, speed, 1.0f);
        m_View->setFrameInterval(30.0f);
        bool reached = false;
        for (int i = 0; i < 200 && !reached; ++i) {
            m_View->setViewState(m_View->yaw(), m_View->pitch(), 1.0f, 0.0f, speed, 1.0f);
            m_View->calcView();
            reached = std::fabs(m_View->pitch()) >= HDRPanoramaView::kPole;
        }
        ASSERT_TRUE(reached) << speed;
        EXPECT_FLOAT_EQ(m_View->pitch(), speed > 0 ? HDRPanoramaView::kPole : -HDRPanoramaView::kPole);
        EXPECT_EQ(m_View->pitchSpeed(), 0.0f);
    }
}

// Wheel notches aim at 1.48 / 0.52 times the current zoom and stop at 5.0 and 0.5.
TEST_F(PanoramaView, WheelZoomLimits) {
    m_View->setViewState(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    m_View->wheelZoom(120);
    EXPECT_FLOAT_EQ(m_View->targetZoom(), 1.48f);
    m_View->wheelZoom(-120);
    EXPECT_FLOAT_EQ(m_View->targetZoom(), 0.52f);
    m_View->setFrameInterval(30.0f);
    for (int i = 0; i < 60; ++i) {
        m_View->wheelZoom(120);
        Ticks(20);
    }
    EXPECT_FLOAT_EQ(m_View->targetZoom(), 5.0f);
    EXPECT_NEAR(m_View->zoom(), 5.0f, 0.01f);
    for (int i = 0; i < 60; ++i) {
        m_View->wheelZoom(-120);
        Ticks(20);
    }
    EXPECT_FLOAT_EQ(m_View->targetZoom(), 0.5f);
    EXPECT_NEAR(m_View->zoom(), 0.5f, 0.01f);
}

// Mouse and wheel on the view: a drag sets speeds from the offset to the press point; the wheel
// zooms unless the left button is held; moves without a button do not steer.
TEST_F(PanoramaView, MouseAndWheelTable) {
    const float s = std::sqrt(1.69f);
    const struct {
        bool invertH, invertV;
        QPoint to;
        float yawSpeed, pitchSpeed;
    } drags[] = {
        {false, false, {250, 100}, -150.0f / 15000.0f / s, 0.0f},
        {true, false, {250, 100}, 150.0f / 15000.0f / s, 0.0f},
        {false, false, {100, 175}, 0.0f, 75.0f / 7500.0f / s},
        {false, true, {100, 175}, 0.0f, -75.0f / 7500.0f / s},
    };
    for (const auto& d : drags) {
        m_View->setViewState(0.0f, 0.0f, 1.69f, 0.0f, 0.0f, 1.69f);
        m_View->horizontalInvertButton()->setChecked(d.invertH);
        m_View->mouseHorizontalInvertClicked();
        m_View->verticalInvertButton()->setChecked(d.invertV);
        m_View->mouseVertikalInvertClicked();
        m_View->automaticButton()->setChecked(true);
        m_View->autoClicked();
        MouseToArea(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
        MouseToArea(QEvent::MouseMove, d.to, Qt::NoButton, Qt::LeftButton);
        EXPECT_FLOAT_EQ(m_View->yawSpeed(), d.yawSpeed);
        EXPECT_FLOAT_EQ(m_View->pitchSpeed(), d.pitchSpeed);
        EXPECT_FALSE(m_View->automatic());
        EXPECT_FALSE(m_View->automaticButton()->isChecked());
        MouseToArea(QEvent::MouseButtonRelease, d.to, Qt::LeftButton, Qt::NoButton);
    }
    // A move without a button changes nothing.
    m_View->setViewState(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    MouseToArea(QEvent::MouseMove, {400, 300}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(m_View->yawSpeed(), 0.0f);
    EXPECT_EQ(m_View->pitchSpeed(), 0.0f);
    // The wheel: zooms, but not while the left button is held.
    WheelToArea(120, Qt::LeftButton);
    EXPECT_FLOAT_EQ(m_View->targetZoom(), 1.0f);
    WheelToArea(120, Qt::NoButton);
    EXPECT_FLOAT_EQ(m_View->targetZoom(), 1.48f);
}

// After a drag the turn dies away tick by tick: each tick multiplies the speed by 1 - k/600.
TEST_F(PanoramaView, TurnDiesAway) {
    m_View->setViewState(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    m_View->setFrameInterval(30.0f);
    m_View->cursorDrag(-150, 0);
    float speed = m_View->yawSpeed();
    EXPECT_FLOAT_EQ(speed, -0.01f);
    for (int i = 0; i < 5; ++i) {
        const float yaw = m_View->yaw();
        m_View->calcView();
        EXPECT_FLOAT_EQ(m_View->yaw(), yaw + 30.0f * speed / 30.0f);
        speed *= 1.0f - 30.0f * 0.05f / 30.0f;
        EXPECT_FLOAT_EQ(m_View->yawSpeed(), speed);
    }
    Ticks(400);
    EXPECT_LT(std::fabs(m_View->yawSpeed()), 0.0001f);
}

// The automatic flight: target zoom 1, no speeds, two steps per tick on the fixed path.
TEST_F(PanoramaView, AutomaticFlight) {
    m_View->setFrameInterval(30.0f);
    m_View->automaticButton()->click();
    EXPECT_TRUE(m_View->automatic());
    EXPECT_FLOAT_EQ(m_View->targetZoom(), 1.0f);
    EXPECT_EQ(m_View->yawSpeed(), 0.0f);
    const int step = m_View->autoStep();
    Ticks(3);
    EXPECT_EQ(m_View->autoStep(), step + 6);
    const float c = float(m_View->autoStep()), a = 1.3f * c, b = 1.2f * c, pi = 3.14159265f;
    const float k = 30.0f;
    EXPECT_FLOAT_EQ(m_View->yaw(),
                    std::cos(a * 0.000179f * k / 30.0f) * pi * 0.7721f + std::sin(a * 0.000473f * k / 30.0f) * pi);
    EXPECT_FLOAT_EQ(m_View->pitch(),
                    std::cos(b * 0.0037f * k / 30.0f) * 0.12f + std::sin(b * 0.0017f * k / 30.0f) * 0.12f);
    // The wheel ends it.
    m_View->wheelZoom(120);
    EXPECT_FALSE(m_View->automatic());
}

// A still view costs no render per tick; a new image is taken at the next render, and without
// an image a tick moves the view but shows nothing new.
TEST_F(PanoramaView, RendersOnlyWhenSomethingMoves) {
    m_View->setViewState(0.3f, 0.1f, 1.0f, 0.0f, 0.0f, 1.0f);
    Ticks(1);  // the pending redraw of the start
    const int renders = m_View->renderCount();
    Ticks(5);
    EXPECT_EQ(m_View->renderCount(), renders);
    const QImage before = m_View->label()->pixmap().toImage();
    ASSERT_FALSE(before.isNull());
    // Another image of another size: the next frame shows it, nothing of the old one is kept.
    m_Image = PvPanorama(800, 400, 0x2000);
    m_iWidth = 800, m_iHeight = 400;
    m_View->cursorDrag(10, 0);
    Ticks(1);
    EXPECT_EQ(m_View->renderCount(), renders + 1);
    EXPECT_NE(m_View->label()->pixmap().toImage(), before);
    // No image: the state moves, the picture stays.
    m_Image.clear();
    const float yaw = m_View->yaw();
    const QImage last = m_View->label()->pixmap().toImage();
    Ticks(1);
    EXPECT_NE(m_View->yaw(), yaw);
    EXPECT_EQ(m_View->renderCount(), renders + 1);
    EXPECT_EQ(m_View->label()->pixmap().toImage(), last);
}

// The inversions survive the program ("panorama.ini"); a damaged file reads as both off, a
// missing one leaves them as they are.
TEST_F(PanoramaView, SettingsRoundTripAndDamagedFile) {
    m_View->horizontalInvertButton()->click();
    EXPECT_TRUE(m_View->horizontalInvert());
    ASSERT_TRUE(QFile::exists(HDRPanoramaView::SettingsPath()));
    {
        HDRPanoramaView other(m_Host, m_Style, nullptr, QSize(64, 32));
        other.loadSettings();
        EXPECT_TRUE(other.horizontalInvert());
        EXPECT_FALSE(other.verticalInvert());
        EXPECT_TRUE(other.horizontalInvertButton()->isChecked());
    }
    const struct {
        QByteArray text;
        bool vertical, horizontal;
    } files[] = {
        {"[General]\nmousevertikalinvert=true\nmousehorizontalinvert=false\n", true, false},
        {"mousevertikalinvert=1\n", true, false},
        {"[General]\nmousevertikalinvert=maybe\nmousehorizontalinvert=\x01\x02\n", false, false},
        {QByteArray("\x00\xff\xfe[[[=\n\n==", 11), false, false},
        {"", false, false},
    };
    for (const auto& f : files) {
        // Replaced as the program replaces it: a file rewritten in place at the same size
        // within the clock's granularity would be read from QSettings' cached copy.
        const QString temp = HDRPanoramaView::SettingsPath() + ".test";
        QFile file(temp);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(f.text), f.text.size());
        file.close();
        ASSERT_TRUE(IniReplaceFile(temp, HDRPanoramaView::SettingsPath()));
        HDRPanoramaView other(m_Host, m_Style, nullptr, QSize(64, 32));
        other.horizontalInvertButton()->setChecked(true);
        other.loadSettings();
        EXPECT_EQ(other.verticalInvert(), f.vertical) << f.text.toStdString();
        EXPECT_EQ(other.horizontalInvert(), f.horizontal) << f.text.toStdString();
        EXPECT_EQ(other.verticalInvertButton()->isChecked(), f.vertical);
    }
    QFile::remove(HDRPanoramaView::SettingsPath());
    HDRPanoramaView other(m_Host, m_Style, nullptr, QSize(64, 32));
    other.horizontalInvertButton()->click();  // writes the file
    QFile::remove(HDRPanoramaView::SettingsPath());
    other.loadSettings();
    EXPECT_TRUE(other.horizontalInvert());
}

// Showing renders at once and starts the timer at 1.5 times the render time plus 1 ms; Escape
// and the exit button close the dialog and end the timer.
TEST_F(PanoramaView, ShowStartsAndCloseEndsTheTimer) {
    for (int way = 0; way < 2; ++way) {
        m_View->show();
        ASSERT_NE(m_View->timer(), nullptr);
        EXPECT_TRUE(m_View->timer()->isActive());
        EXPECT_FLOAT_EQ(m_View->frameInterval(), m_View->label()->m_fRenderTime * 1.5f + 1.0f);
        EXPECT_FALSE(m_View->label()->pixmap().isNull());
        if (way == 0)
            QTest::keyClick(m_View, Qt::Key_Escape);
        else
            m_View->exitButton()->click();
        EXPECT_FALSE(m_View->isVisible()) << way;
        EXPECT_EQ(m_View->timer(), nullptr);
    }
}

// Frames of a 1600 x 800 view into a 24-megapixel panorama while it turns: a timed log line,
// not a pass condition (30 frames a second need under 33 ms each).
TEST_F(PanoramaView, FrameTimeIsLogged) {
    m_iWidth = 6928, m_iHeight = 3464;
    m_Image = PvPanorama(m_iWidth, m_iHeight, 0xFFFF);
    HDRPanoramaView view(m_Host, m_Style, nullptr, QSize(1600, 800));
    view.setFrameInterval(30.0f);
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? std::max(1, CPU_COUNT(&set)) : 1;
    for (int threads : {1, cores}) {
        MP_Release();
        MP_Init("", threads, 1920, 1080);
        // Turning along the horizon, and looking at a pole (the tiles there are mapped pixel by pixel).
        for (float pitch : {0.2f, HDRPanoramaView::kPole}) {
            view.setViewState(0.0f, pitch, 1.0f, 0.0f, 0.0f, 1.0f);
            view.calcView();
            const int frames = 60;
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < frames; ++i) {
                view.cursorDrag(-400, 0);
                view.calcView();
            }
            std::cout << "[ timing ] panorama viewer frame 1600 x 800 of 24 MP, pitch " << pitch << ", " << threads
                      << " threads: " << double(timer.nsecsElapsed()) / 1e6 / frames << " ms" << std::endl;
        }
    }
    MP_Release();
    MP_Init("", 4, 1920, 1080);
}
