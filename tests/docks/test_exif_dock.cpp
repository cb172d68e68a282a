// The EXIF dock: the sections it shows for an exposure's metadata, their heights, the reset of
// their expansion, the map address of a GPS position (south and west negative, nothing but
// numbers in it) and the map button through the desktop launcher. The dock keeps copies: the
// exposure may go while the dock shows it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <memory>

#include "desktop_launcher.h"
#include "docks/hdr_exif_dock.h"
#include "hdrcollapsible.h"
#include "series/exposure.h"

namespace {

QString ExifTestTable(int rows) {
    QString table = "<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">";
    for (int i = 0; i < rows; ++i)
        table += QString("<TR><TD width=\"125\">Key%1</TD><TD width=\"200\">%1</TD><TD width=\"200\">&nbsp;</TD></TR>")
                     .arg(i);
    return table + "</table>";
}

// An exposure whose metadata have been read: main info (10 rows), advanced info (3 rows) and a
// maker note whose maker's name carries markup.
std::unique_ptr<CExposure> ExifTestExposure() {
    auto exposure = std::make_unique<CExposure>();
    exposure->m_strFileName = "IMG_0001.jpg";
    exposure->m_bExifLoaded = true;
    exposure->m_mapExifTitles = {{0, "Comments"}, {1, "Exif - main info"}, {2, "Exif - advanced info"},
                                 {4, "<b>Maker</b> & Co Makernote"}};
    exposure->m_mapExifTables = {{0, ExifTestTable(1)}, {1, ExifTestTable(10)}, {2, ExifTestTable(3)},
                                 {4, ExifTestTable(2) + "<a href=\"file:///etc/passwd\">x</a>"}};
    return exposure;
}

struct SExifLaunch {
    QString program;
    QStringList arguments;
    int count = 0;
};

}  // namespace

TEST(ExifDock, StartsWithTwoExpandedEmptySectionsAndResizesNothingBeforeData) {
    HDRExifDockwidget dock("Exif-Informationen");
    for (int k = 1; k <= HDRExifDockwidget::kSections; ++k) {
        ASSERT_NE(dock.section(k), nullptr);
        EXPECT_EQ(dock.section(k)->isExpanded(), k <= 2) << k;
        EXPECT_TRUE(dock.section(k)->title().isEmpty());
        EXPECT_TRUE(dock.browser(k)->toPlainText().isEmpty());
    }
    EXPECT_EQ(dock.section(0), nullptr);
    EXPECT_EQ(dock.section(9), nullptr);
    EXPECT_EQ(dock.gpsButton()->text(), QString("GPS auf Google Maps öffnen"));
    EXPECT_EQ(dock.minimumSize(), QSize(282, 282));
    const QSize before = dock.content()->size();
    dock.resizeContent();
    EXPECT_EQ(dock.content()->size(), before);
    EXPECT_EQ(dock.section(1)->maximumHeight(), QWIDGETSIZE_MAX);
    // Nothing to show for no exposure.
    dock.showExif(nullptr);
    EXPECT_FALSE(dock.hasData());
    EXPECT_EQ(dock.windowTitle(), QString("Exif-Informationen"));
}

TEST(ExifDock, ShowsTheGroupsOfTheExposureAndSizesTheSections) {
    HDRExifDockwidget dock("Exif-Informationen");
    auto exposure = ExifTestExposure();
    dock.showExif(exposure.get());
    EXPECT_EQ(dock.windowTitle(), QString("Exif-Informationen: IMG_0001.jpg"));
    const bool shown[9] = {false, true, true, false, true, false, false, false, false};
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(!dock.section(k)->isHidden(), shown[k]) << k;
    EXPECT_EQ(dock.section(1)->title(), QString("Exif - main info"));
    EXPECT_TRUE(dock.browser(1)->toPlainText().contains("Key9"));
    // The maker's name is shown as it stands, not as markup.
    EXPECT_EQ(dock.section(4)->titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(dock.section(4)->title(), QString("<b>Maker</b> & Co Makernote"));
    EXPECT_FALSE(dock.browser(4)->openLinks());
    EXPECT_FALSE(dock.browser(4)->openExternalLinks());

    // Expanded: (rows + 1) x 17 + 50; collapsed: 50; all 580 wide.
    EXPECT_EQ(dock.section(1)->height(), 11 * 17 + 50);
    EXPECT_EQ(dock.section(2)->height(), 4 * 17 + 50);
    EXPECT_EQ(dock.section(4)->height(), 50);
    EXPECT_EQ(dock.section(1)->width(), 580);
    EXPECT_EQ(dock.content()->size(), QSize(600, 237 + 118 + 50 + 50));
    EXPECT_EQ(dock.maximumWidth(), 620);

    // The dock holds copies: the exposure may go, and a section opened later is still sized.
    exposure.reset();
    dock.section(4)->collapseClicked();
    EXPECT_TRUE(dock.section(4)->isExpanded());
    EXPECT_EQ(dock.section(4)->height(), 3 * 17 + 50);
    EXPECT_TRUE(dock.browser(4)->toPlainText().contains("Key1"));

    // A second exposure without a maker note hides that section again.
    auto plain = std::make_unique<CExposure>();
    plain->m_strFileName = "b.png";
    plain->m_bExifLoaded = true;
    plain->m_mapExifTitles = {{8, "GEOTIFF"}};
    plain->m_mapExifTables = {{8, ExifTestTable(1)}};
    dock.showExif(plain.get());
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(!dock.section(k)->isHidden(), k == 8) << k;
    EXPECT_EQ(dock.content()->height(), 50 + 50);  // section 8 starts collapsed
}

TEST(ExifDock, ResetRestoresTheExpansionWithoutReports) {
    HDRExifDockwidget dock("Exif-Informationen");
    auto exposure = ExifTestExposure();
    dock.showExif(exposure.get());
    dock.section(1)->collapseClicked();
    dock.section(4)->collapseClicked();
    ASSERT_FALSE(dock.section(1)->isExpanded());
    QSignalSpy one(dock.section(1), &HDRCollapsible::collapse);
    QSignalSpy four(dock.section(4), &HDRCollapsible::collapse);
    dock.resetSections();
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(dock.section(k)->isExpanded(), k <= 2) << k;
    EXPECT_EQ(one.count(), 0);
    EXPECT_EQ(four.count(), 0);
}

TEST(ExifDock, MapAddressOfAPosition) {
    const struct {
        const char *latRef, *lonRef, *lat, *lon, *address;
    } cases[] = {
        {"S", "W", "33.50000000", "151.25000000", "https://www.openstreetmap.org/#map=17/-33.50000000/-151.25000000"},
        {"N", "E", "48.13985062", "11.57500000", "https://www.openstreetmap.org/#map=17/48.13985062/11.57500000"},
        {"", "", "0.00000000", "0.00000000", "https://www.openstreetmap.org/#map=17/0.00000000/0.00000000"},
        // Nothing but numbers inside their ranges reaches the address.
        {"S", "W", "", "151.25000000", ""},
        {"S", "W", "33.5", "", ""},
        {"N", "E", "91.00000000", "10.00000000", ""},
        {"N", "E", "10.00000000", "180.50000000", ""},
        {"N", "E", "-3.00000000", "10.00000000", ""},
        {"N", "E", "1/../../x", "10.00000000", ""},
        {"N", "E", "10.0\"><script>", "10.00000000", ""},
        {"N", "E", "10.00000000", "10.0 onclick", ""},
    };
    for (const auto& c : cases) {
        const SExposureGps gps{c.latRef, c.lonRef, c.lat, c.lon};
        EXPECT_EQ(GpsMapAddress(gps), QString(c.address)) << c.lat << " " << c.lon;
    }
}

TEST(ExifDock, MapButtonFollowsTheMasterExposureAndOpensThroughTheLauncher) {
    SExifLaunch launched;
    GUI::SetDesktopLauncher([&launched](const QString& program, const QStringList& arguments) {
        launched.program = program;
        launched.arguments = arguments;
        ++launched.count;
        return true;
    });
    HDRExifDockwidget dock("Exif-Informationen");
    auto exposure = ExifTestExposure();
    dock.showExif(exposure.get());
    // No series: no button, and a click opens nothing.
    dock.show();
    EXPECT_FALSE(dock.gpsButton()->isVisible());
    dock.gpsButtonClicked();
    EXPECT_EQ(launched.count, 0);
    dock.hide();

    SExposureGps master{"S", "W", "33.50000000", "151.25000000"};
    dock.m_fnMasterGps = [&master] { return master; };
    dock.show();
    EXPECT_TRUE(dock.gpsButton()->isVisible());
    // Docked or not, a shown dock without a main window is floating: at most the content's width.
    EXPECT_EQ(dock.maximumWidth(), dock.content()->width() + 20);
    dock.gpsButton()->click();
    EXPECT_EQ(launched.count, 1);
    EXPECT_EQ(launched.program, QString("xdg-open"));
    EXPECT_EQ(launched.arguments, QStringList("https://www.openstreetmap.org/#map=17/-33.50000000/-151.25000000"));

    // A position that is no number opens nothing; a master without a position hides the button.
    master.latitude = "33.5; rm -rf";
    dock.gpsButtonClicked();
    EXPECT_EQ(launched.count, 1);
    master = SExposureGps();
    dock.hide();
    dock.show();
    EXPECT_FALSE(dock.gpsButton()->isVisible());
    QSignalSpy closed(&dock, &HDRExifDockwidget::closeClicked);
    dock.close();
    EXPECT_EQ(closed.count(), 1);
    GUI::SetDesktopLauncher(nullptr);
}

namespace {

// The exposure model's GPS accessors, once it has them, give decimal degrees.
template <typename E>
bool ExifModelHasGpsReader() {
    return requires(E& e) { e.GetGpsLatitude(); };
}

}  // namespace

TEST(ExifDock, PositionOfAnExposureFromItsGpsFields) {
    EXPECT_FALSE(ExposureGpsPosition(nullptr).present());
    if (!ExifModelHasGpsReader<CExposure>()) GTEST_SKIP() << "the exposure model has no GPS reader yet";
    CExposure exposure;
    exposure.m_bExifLoaded = true;
    exposure.m_strGpsLatitudeRef = "S";
    exposure.m_strGpsLongitudeRef = "W";
    exposure.m_strGpsLatitude = "33:30:0.00";
    exposure.m_strGpsLongitude = "151:15:0.00";
    const SExposureGps gps = ExposureGpsPosition(&exposure);
    EXPECT_EQ(GpsMapAddress(gps), QString("https://www.openstreetmap.org/#map=17/-33.50000000/-151.25000000"));
}
