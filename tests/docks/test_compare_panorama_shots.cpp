// The compare window and the panorama viewer photographed on a virtual X server over pictures
// drawn here (test-artifacts): the test starts its own program again on the X server, where the
// child opens each window modally and grabs the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

#include "../app/virtual_display.h"
#include "docks/compare_window.h"
#include "docks/panorama_view.h"
#include "gui_buttons.h"
#include "gui_style.h"
#include "lumora_build_paths.h"
#include "panorama_test_host.h"

namespace {

// Keeps a value within 0 to 1 before it is scaled by 65535, since converting an out-of-range float
// to quint16 is undefined. Sums do leave the range: the toned red of the sun reaches about 0.5 +
// 0.5 * 1.35 + 0.07 = 1.245.
float ShotClamp(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A landscape: sky with a sun, hills, a lake with ripples, fine grain. The toned version is
// more contrasty and warmer, like a finished picture.
std::vector<quint16> ShotLandscape(int w, int h, bool toned) {
    std::vector<quint16> v(size_t(w) * h * 3);
    // A fixed start value gives the same grain on every run.
    unsigned seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Shapes are placed in fractions of the picture, so calls with different sizes draw
            // the same scene and the two sides of the compare window line up.
            const float fx = float(x) / w, fy = float(y) / h;
            // The hill line stays between about 0.465 and 0.695 of the height, so it never reaches
            // the lake, which starts at 0.8.
            const float hill = 0.58f + 0.09f * std::sin(fx * 7.0f + 0.5f) + 0.025f * std::sin(fx * 41.0f);
            // The factor 2.2 flattens the sun: with the limit 0.0025 it spans 0.05 of the width to
            // each side but only about 0.034 of the height.
            const float dx = fx - 0.7f, dy = fy - 0.3f, sun = dx * dx + dy * dy * 2.2f;
            float c[3];
            if (fy > 0.8f) {
                const float ripple = 0.06f * std::sin(fy * 420.0f + 4.0f * std::sin(fx * 25.0f));
                c[0] = 0.25f + ripple, c[1] = 0.38f + ripple, c[2] = 0.52f + ripple;
            } else if (fy > hill) {
                const float stripes = 0.05f * std::sin(fx * 300.0f) * std::sin(fy * 200.0f);
                c[0] = 0.18f + 0.12f * fx + stripes, c[1] = 0.36f - 0.3f * (fy - hill) + stripes, c[2] = 0.12f;
            } else if (sun < 0.0025f) {
                c[0] = 1.0f, c[1] = 0.93f, c[2] = 0.7f;
            } else {
                // The glow falls off with the distance from the sun. The added 0.015 bounds it: at
                // the disc's edge it is 0.008 / 0.0175, about 0.46.
                c[0] = 0.45f + 0.45f * fy + 0.008f / (sun + 0.015f), c[1] = 0.58f + 0.28f * fy,
                c[2] = 0.92f - 0.25f * fy;
            }
            // Unsigned arithmetic wraps by definition, so the sequence is well defined. It
            // advances once per pixel in row order, so pictures of different widths get different
            // grain at the same place.
            seed = seed * 1664525u + 1013904223u;
            // The generator's top byte varies better than its low bits; it becomes an offset of
            // -0.015 to +0.015, shared by the three channels.
            const float grain = (float((seed >> 24) & 255) - 127.5f) / 255.0f * 0.03f;
            for (int k = 0; k < 3; ++k) {
                float value = c[k] + grain;
                // Contrast is stretched or squeezed around 0.5. A red of 0.8 becomes 0.5 + 0.3 *
                // 1.35 + 0.07 = 0.975 when toned and 0.55 + 0.3 * 0.7 = 0.76 when flat.
                if (toned) value = 0.5f + (value - 0.5f) * 1.35f + (k == 0 ? 0.07f : k == 2 ? -0.09f : 0.0f);
                else value = 0.55f + (value - 0.5f) * 0.7f;
                v[(size_t(y) * w + x) * 3 + k] = quint16(ShotClamp(value) * 65535.0f);
            }
        }
    return v;
}

// An equirectangular scene: sky gradient with a sun, a chequered plain, coloured towers spread
// around the horizon.
std::vector<quint16> ShotPanorama(int w, int h) {
    std::vector<quint16> v(size_t(w) * h * 3);
    const float towers[8][3] = {{0.9f, 0.2f, 0.2f}, {0.95f, 0.6f, 0.1f}, {0.9f, 0.9f, 0.2f}, {0.3f, 0.8f, 0.3f},
                                {0.2f, 0.7f, 0.9f}, {0.3f, 0.3f, 0.9f}, {0.7f, 0.3f, 0.9f}, {0.9f, 0.9f, 0.9f}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Columns cover one full turn from 0 to 2 pi; rows run from straight up (+pi/2) to
            // almost straight down, with the horizon at half height.
            const float lon = float(x) / w * 6.2831853f, lat = 1.5707963f - float(y) / h * 3.1415927f;
            float c[3];
            if (lat > 0) {
                const float dl = lon - 2.2f, sun = dl * dl + (lat - 0.5f) * (lat - 0.5f);
                c[0] = 0.35f + 0.4f * (1.0f - lat) + 0.02f / (sun + 0.02f);
                c[1] = 0.5f + 0.35f * (1.0f - lat) + 0.015f / (sun + 0.02f);
                c[2] = 0.95f;
                // The turn is cut into eight sectors, one tower in each; the mask on t below keeps
                // the index inside the table even if rounding yields 8.
                const int t = int(lon / 6.2831853f * 8.0f);
                const float inside = std::fmod(lon / 6.2831853f * 8.0f, 1.0f);
                // A tower fills the middle 16 % of its 45 degree sector, about 7 degrees, and
                // rises to 0.25, 0.30 or 0.35 radians in turn.
                if (inside > 0.42f && inside < 0.58f && lat < 0.25f + 0.05f * float(t % 3))
                    for (int k = 0; k < 3; ++k) c[k] = towers[t & 7][k] * (0.8f + 0.2f * std::sin(lat * 60.0f));
            } else {
                // The plain: squares of equal size on the ground, seen from the centre.
                const float d = 1.0f / std::tan(std::max(-lat, 0.01f));
                const float gx = d * std::cos(lon), gy = d * std::sin(lon);
                // Rounding down, not towards zero, keeps the squares beside the axes as large as
                // the others.
                const bool dark = (int(std::floor(gx)) + int(std::floor(gy))) & 1;
                // Full contrast up to distance 3, then fading to a mean colour, as far squares
                // become too small to draw: at distance 30 a tenth of the contrast is left.
                const float fade = std::min(1.0f, 3.0f / d);
                const float base = dark ? 0.25f : 0.6f;
                c[0] = 0.45f + (base - 0.45f) * fade, c[1] = 0.5f + (base + 0.1f - 0.5f) * fade,
                c[2] = 0.35f + (base - 0.2f - 0.35f) * fade;
            }
            for (int k = 0; k < 3; ++k) v[(size_t(y) * w + x) * 3 + k] = quint16(ShotClamp(c[k]) * 65535.0f);
        }
    return v;
}

QImage GrabScreen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

}  // namespace

TEST(CompareAndPanoramaShots, OnTheVirtualScreen) {
    // The child inherits this variable, so it can't start a further child from here.
    if (!qEnvironmentVariableIsEmpty("LUMORA_CP_SHOT")) GTEST_SKIP() << "inside the child";
    TestVirtualDisplay display(510, 40, 590);
    if (display.Display().isEmpty()) GTEST_SKIP() << "no virtual X server (Xvfb) could be started";
    const QString folder = qEnvironmentVariable("LUMORA_TEST_OUTPUT", QString(LUMORA_TEST_OUTPUT_DIR));
    QDir().mkpath(folder);
    const QStringList pngs = {folder + "/compare_window.png", folder + "/panorama_viewer.png"};
    // Pictures left by an earlier run would otherwise pass the checks below.
    for (const QString& png : pngs) QFile::remove(png);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display.Display());
    env.insert("LUMORA_CP_SHOT", folder);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CompareAndPanoramaShots.Child"});
    ASSERT_TRUE(child.waitForFinished(180000));
    const QByteArray output = child.readAll();
    // A skipped child also exits with 0, so the pictures themselves are checked afterwards.
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    for (const QString& png : pngs) {
        const QImage shot(png);
        ASSERT_FALSE(shot.isNull()) << png.toStdString() << output.toStdString();
        EXPECT_EQ(shot.size(), QSize(1600, 1000));
        // Something was drawn: many colours, not one flat screen.
        QSet<QRgb> colours;
        // Every seventh pixel each way gives about 32,700 samples, enough to count colours
        // quickly.
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7) colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 500) << png.toStdString();
    }
}

TEST(CompareAndPanoramaShots, Child) {
    const QString folder = qEnvironmentVariable("LUMORA_CP_SHOT");
    if (folder.isEmpty()) GTEST_SKIP() << "started by OnTheVirtualScreen only";
    QIcon::setThemeName(QStringLiteral("silk"));

    // The compare window: a half-size, flat original against the finished picture, split mode,
    // radar and the loupe beside the pointer.
    {
        const std::vector<quint16> before = ShotLandscape(1500, 1000, false);
        const std::vector<quint16> after = ShotLandscape(3000, 2000, true);
        SSRCompareRequest r;
        const std::u16string title = u"Vergleichsansicht";
        r.pTitle = title.c_str();
        r.pOriginal = before.data(), r.iOriginalWidth = 1500, r.iOriginalHeight = 1000;
        r.pProcessed = after.data(), r.iProcessedWidth = 3000, r.iProcessedHeight = 2000;
        r.fInitialCentreX = 0.62f, r.fInitialCentreY = 0.42f;
        CSRCompareWindow window;
        bool saved = false;
        // Show blocks until the window closes, so the work is queued beforehand and runs inside
        // its event loop.
        QTimer::singleShot(1500, &window, [&] {
            window.TopControls()->ZoomButton()->click();
            window.TopControls()->OnZoomModeChanged(1);
            CSuRe_Image* view = window.View();
            const QPoint p(view->width() / 2 - 220, view->height() / 2 - 60);
            QMouseEvent move(QEvent::MouseMove, QPointF(p), view->mapToGlobal(QPointF(p)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view, &move);
            // Lets the event loop run so that the loupe is painted before the screen is grabbed.
            QTest::qWait(500);
            saved = GrabScreen().save(folder + "/compare_window.png");
            // Ends the modal Show; without it the child would hang until the parent's time limit.
            window.PageControls()->AcceptButton()->click();
        });
        EXPECT_EQ(window.Show(r), GUI::CDialog::eACCEPTED);
        EXPECT_TRUE(saved);
    }

    // The panorama viewer over a drawn scene, turning.
    {
        const int w = 4096, h = 2048;
        const std::vector<quint16> scene = ShotPanorama(w, h);
        DockTest::CPanoramaTestHost host;
        // Hands out a pointer into scene, which is declared before the viewer and so outlives it.
        host.image = [&](int& iw, int& ih) -> const quint16* {
            iw = w, ih = h;
            return scene.data();
        };
        const GUI::CDefaultStyleResolver style;
        HDRPanoramaView viewer(host, style);
        viewer.setViewState(1.6f, 0.12f, 1.0f, 0.0f, 0.0f, 0.9f);
        bool saved = false;
        QTimer::singleShot(1500, &viewer, [&] {
            saved = GrabScreen().save(folder + "/panorama_viewer.png");
            viewer.exitButton()->click();
        });
        viewer.exec();
        EXPECT_TRUE(saved);
    }
}
