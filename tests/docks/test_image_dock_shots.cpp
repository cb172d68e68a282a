// The EXIF dock and the histogram dock photographed on a virtual X server (test-artifacts): a
// picture drawn here is shown with the engine's histogram of it, beside an exposure whose
// metadata tables are filled as the exposure model makes them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QMainWindow>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

#include "core/mp_widget_render.h"
#include "hdrcollapsible.h"
#include <QPushButton>
#include <QLabel>
#include "docks/hdr_exif_dock.h"
#include "docks/hdr_histogram_dock.h"
#include "series/exposure.h"
#include "virtual_x_rerun.h"

namespace {

// Suite and test name joined by a dot, the form in which googletest names a test. It has to change
// together with the TEST at the end of the file: the outer run hands it to RerunOnVirtualX and
// then looks for one passed test in the output.
constexpr const char* kImageDockShotTest = "ImageDockShots.OnTheVirtualScreen";

// An evening scene: a warm sky over a dark hill and a lake, so that the histogram has shadows,
// mid-tones and a bright peak in its channels.
std::vector<quint16> ShotEveningScene(int w, int h) {
    // Three 16-bit values per pixel, row after row without padding. The cast on w makes the whole
    // product a size_t instead of an int.
    std::vector<quint16> v(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = float(x) / w, fy = float(y) / h;
            // The ridge lies between 0.47 and 0.63 of the height, above the lake's edge at 0.8, so
            // every column crosses sky, hill and lake.
            const float hill = 0.55f + 0.08f * std::sin(fx * 9.0f);
            float c[3];
            if (fy < hill) {
                const float d = (fx - 0.3f) * (fx - 0.3f) + (fy - 0.4f) * (fy - 0.4f);
                // The last term of red is a glow around (0.3, 0.4). At its centre d is 0, so it
                // adds 0.002 / 0.004 = 0.5 and red reaches 1.33, which the clamp below cuts to 1.
                c[0] = 0.95f - 0.3f * fy + 0.002f / (d + 0.004f), c[1] = 0.55f - 0.2f * fy, c[2] = 0.35f + 0.3f * fy;
            } else if (fy < 0.8f) {
                c[0] = 0.12f + 0.05f * std::sin(fx * 80.0f), c[1] = 0.18f, c[2] = 0.1f;
            } else {
                c[0] = 0.45f, c[1] = 0.35f + 0.1f * std::sin(fy * 300.0f), c[2] = 0.5f;
            }
            // Clamping comes before the conversion because a float outside the range of quint16
            // has no defined result. For example 0.18 becomes 11796 and 1.33 becomes 65535.
            for (int k = 0; k < 3; ++k)
                v[(size_t(y) * w + x) * 3 + k] = quint16(std::clamp(c[k], 0.0f, 1.0f) * 65535.0f);
        }
    return v;
}

// Builds one table row per pair. Both texts are escaped, so "EOS <R6>" is shown as text and not
// read as a tag, and both go into one arg call, so a percent sign in a key is not taken for a
// placeholder.
QString ShotExifTable(const std::vector<std::pair<const char*, const char*>>& rows) {
    QString table = "<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">";
    for (const auto& [key, value] : rows)
        table += QString("<TR><TD width=\"125\">%1</TD><TD width=\"200\">%2</TD><TD width=\"200\">&nbsp;</TD></TR>")
                     .arg(QString(key).toHtmlEscaped(), QString(value).toHtmlEscaped());
    return table + "</table>";
}

// Needs a real X screen, since it photographs the screen itself. The function returns void because
// the ASSERT macros leave it with a plain return.
void RunImageDockShots() {
    QIcon::setThemeName(QStringLiteral("silk"));
    const QString folder = qEnvironmentVariable("LUMORA_TEST_OUTPUT", QString(LUMORA_TEST_OUTPUT_DIR));
    QDir().mkpath(folder);

    QMainWindow window;
    window.resize(1200, 900);
    // At the corner, the 1200 x 900 window lies wholly inside the 1600 x 1000 screen that the
    // outer run asks for.
    window.move(0, 0);
    auto* centre = new QLabel(&window);
    window.setCentralWidget(centre);
    const int w = 900, h = 600;
    const std::vector<quint16> scene = ShotEveningScene(w, h);
    QImage picture(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const quint16* p = &scene[(size_t(y) * w + x) * 3];
            picture.setPixel(x, y, qRgb(p[0] >> 8, p[1] >> 8, p[2] >> 8));
        }
    centre->setPixmap(QPixmap::fromImage(picture.scaled(800, 533)));

    auto* histogram = new HDRHistogramDockWidget("HDR-Histogramm", &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, histogram);
    // The histogram is rendered at exactly the label's size, so the picture is shown without
    // scaling.
    const QSize size = histogram->labelSize();
    QImage drawn(size, QImage::Format_RGB32);
    const bool on[5] = {true, true, true, true, false};
    // The stride is passed in 32-bit pixels, hence the division of bytesPerLine by 4. A result
    // other than 0 ends the run before the unfilled image could be shown.
    ASSERT_EQ(MP_UI_RenderHistogram(scene.data(), reinterpret_cast<quint32*>(drawn.bits()),
                                    int(drawn.bytesPerLine() / 4), w, h, size.width(), size.height(), on[0], on[1],
                                    on[2], on[3], on[4], 1),
              0);
    histogram->setPixmap(QPixmap::fromImage(drawn));

    auto* exif = new HDRExifDockwidget("Exif-Informationen", &window);
    window.addDockWidget(Qt::RightDockWidgetArea, exif);
    auto exposure = std::make_unique<CExposure>();
    exposure->m_strFileName = "Abendlicht_0001.jpg";
    exposure->m_bExifLoaded = true;
    exposure->m_mapExifTitles = {{1, "Exif - main info"}, {2, "Exif - advanced info"}, {3, "Exif GPS"}};
    exposure->m_mapExifTables = {
        {1, ShotExifTable({{"Make", "Canon"}, {"Model", "EOS <R6>"}, {"Orientation", "top, left side"},
                           {"XResolution", "300"}, {"DateTime", "2026:06:21 21:43:10"}})},
        {2, ShotExifTable({{"ExposureTime", "1/250 sec"}, {"FNumber", "F8"}, {"ISOSpeedRatings", "100"},
                           {"FocalLength", "35 mm"}})},
        {3, ShotExifTable({{"GPSLatitudeRef", "S"}, {"GPSLatitude", "33:30:0.00"}})}};
    // The callback is set before showExif, so it is in place when the exposure is shown. Its
    // latitude is the table's 33:30 in decimal degrees.
    exif->m_fnMasterGps = [] { return SExposureGps{"S", "W", "33.50000000", "151.25000000"}; };
    exif->showExif(exposure.get());
    exposure.reset();  // the dock shows its own copy
    window.show();
    // Keeps the event loop running while the X server maps the window and the docks paint; the
    // grab below takes whatever is on the screen at that moment.
    QTest::qWait(800);

    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_FALSE(screen.isNull());
    // Cuts a dock out of the screen picture by its global position, taking one picture pixel for
    // one widget pixel.
    const auto cut = [&](QWidget* dock) {
        return screen.copy(QRect(dock->mapToGlobal(QPoint(0, 0)), dock->size()));
    };
    const QImage histogramShot = cut(histogram), exifShot = cut(exif);
    EXPECT_TRUE(screen.save(folder + "/image_docks.png"));
    EXPECT_TRUE(histogramShot.save(folder + "/histogram_dock.png"));
    EXPECT_TRUE(exifShot.save(folder + "/exif_dock.png"));
    // Something was drawn in both: many colours in the histogram, text in the EXIF dock.
    QSet<QRgb> colours;
    for (int y = 0; y < histogramShot.height(); y += 2)
        for (int x = 0; x < histogramShot.width(); x += 2) colours.insert(histogramShot.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
    EXPECT_TRUE(exif->gpsButton()->isVisible());
    // The GPS table has key 3, so its section must be open to the user.
    EXPECT_FALSE(exif->section(3)->isHidden());
}

}  // namespace

// Runs in two stages: on another platform it starts itself again on a virtual X server and judges
// that run's output; on xcb it takes the pictures directly.
TEST(ImageDockShots, OnTheVirtualScreen) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        RunImageDockShots();
        return;
    }
    const VirtualXRun run = RerunOnVirtualX(kImageDockShotTest, "1600x1000x24");
    if (!run.skip.empty()) GTEST_SKIP() << run.skip;
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // Exit code 0 is not enough, because a run whose test was skipped also ends with 0. This line
    // appears when one test really passed.
    EXPECT_TRUE(run.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << run.output.toStdString();
}
