// The EXIF dock: the metadata of one exposure as up to eight collapsible sections, one per
// metadata group of its file (each a read-only HTML table made by the exposure model), and a
// button that opens the GPS position of the series' master exposure in a web map.
//
// The dock keeps copies of what it shows, never a pointer into an exposure, so a new image or a
// project reset while it is shown is safe.
#pragma once

#include <QMap>
#include <QString>
#include <functional>

#include "hdrinfodialog.h"

class CExposure;
class HDRCollapsible;
class QPushButton;
class QTextBrowser;

// The metadata sections of an exposure, by metadata group (1..8 are shown).
struct SExifSections {
    QMap<int, QString> titles;
    QMap<int, QString> tables;
};

// The GPS position of an exposure: references ("N"/"S", "E"/"W") and decimal degrees.
struct SExposureGps {
    QString latitudeRef, longitudeRef;
    QString latitude, longitude;
    // Both coordinates are present.
    bool present() const { return !latitude.isEmpty() && !longitude.isEmpty(); }
};

// Reads the exposure's metadata (the file is read on first use) and returns copies.
SExifSections ReadExposureExif(CExposure* exposure);
// The exposure's GPS position; empty coordinates when it has none.
SExposureGps ExposureGpsPosition(CExposure* exposure);
// The web-map address of the position ("#map=17/lat/lon", south and west negative); empty when
// a coordinate is not a plain decimal number inside its range.
QString GpsMapAddress(const SExposureGps& gps);

class HDRExifDockwidget : public HDRDockWidget {
    Q_OBJECT
public:
    static constexpr int kSections = 8;
    // The web map the GPS button opens.
    static constexpr const char* kMapBase = "https://www.openstreetmap.org/";

    HDRExifDockwidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Shows the metadata of `exposure`; null changes nothing.
    void showExif(CExposure* exposure);
    // Sections 1 and 2 expanded, the others collapsed, without reports.
    void resetSections();

    // The GPS position of the current series' master exposure (the main window sets it; unset:
    // no series).
    std::function<SExposureGps()> m_fnMasterGps;

    HDRCollapsible* section(int k) const { return k >= 1 && k <= kSections ? m_pSections[k - 1] : nullptr; }
    QTextBrowser* browser(int k) const { return k >= 1 && k <= kSections ? m_pBrowsers[k - 1] : nullptr; }
    QPushButton* gpsButton() const { return m_pGpsButton; }
    bool hasData() const { return m_bHasData; }

    void getInfoText(QString&) override {}

signals:
    void closeClicked();

public slots:
    void resizeContent();
    void gpsButtonClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    SExposureGps masterGps() const { return m_fnMasterGps ? m_fnMasterGps() : SExposureGps(); }

    HDRCollapsible* m_pSections[kSections] = {};
    QTextBrowser* m_pBrowsers[kSections] = {};
    QPushButton* m_pGpsButton = nullptr;
    SExifSections m_Shown;
    bool m_bHasData = false;
};
