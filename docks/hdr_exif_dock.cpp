/*
 * Shows one exposure's metadata in collapsible sections and opens the master exposure's position
 * in a web map. The free functions copy metadata and coordinates out of an exposure and build the
 * map address from checked numbers. showExif stores the copy, fills or hides the sections and then
 * calls resizeContent, which computes the fixed sizes from the stored tables. The position is not
 * stored: the dock asks the m_fnMasterGps callback for it on each show and each click.
 */
#include "docks/hdr_exif_dock.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBrowser>
#include <QUrl>
#include <iostream>

#include "core/mp_settings.h"
#include "desktop_launcher.h"
#include "hdrcollapsible.h"
#include "series/exposure.h"

namespace {

// The exposure model reads the file's metadata on its first request; an exposure model without
// that reader shows what its fields hold.
template <typename E>
void ExifLoadOnce(E& exposure) {
    // The requires test depends on E, so an exposure type without this method still compiles and
    // the call is dropped. This works only inside a template.
    if constexpr (requires { exposure.GetExifData(); }) (void)exposure.GetExifData();
}

// Without the getter the result is an empty string, which makes SExposureGps::present() false and
// so hides the GPS button.
template <typename E>
QString ExifGpsLatitude(E& exposure) {
    if constexpr (requires { exposure.GetGpsLatitude(); })
        return exposure.GetGpsLatitude();
    else
        return QString();
}

// Same fallback as for the latitude.
template <typename E>
QString ExifGpsLongitude(E& exposure) {
    if constexpr (requires { exposure.GetGpsLongitude(); })
        return exposure.GetGpsLongitude();
    else
        return QString();
}

// A plain decimal number (digits, one optional point) inside -limit..limit.
bool ExifCoordinate(const QString& text, double limit) {
    // Accepts "48.137" but not "-48.1", "48." or "1e2". The sign comes from the hemisphere
    // reference instead, which is why only the upper limit is tested below: "90.5" fits the
    // pattern but fails as a latitude.
    static const QRegularExpression kDecimal(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,12})?$"));
    if (!kDecimal.match(text).hasMatch()) return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value <= limit;
}

// Counts the literal tag only, so a row written with attributes would not add to the section's
// height.
int ExifRowCount(const QString& table) { return int(table.count(QStringLiteral("<tr>"), Qt::CaseInsensitive)); }

}  // namespace

SExifSections ReadExposureExif(CExposure* exposure) {
    SExifSections sections;
    if (!exposure) return sections;
    // Has to run before the maps are read, since they may be unfilled until the metadata is
    // loaded.
    ExifLoadOnce(*exposure);
    sections.titles = exposure->m_mapExifTitles;
    sections.tables = exposure->m_mapExifTables;
    return sections;
}

// A null exposure gives empty strings, the same result as a picture without a position.
SExposureGps ExposureGpsPosition(CExposure* exposure) {
    SExposureGps gps;
    if (!exposure) return gps;
    ExifLoadOnce(*exposure);
    gps.latitudeRef = exposure->m_strGpsLatitudeRef;
    gps.longitudeRef = exposure->m_strGpsLongitudeRef;
    gps.latitude = ExifGpsLatitude(*exposure);
    gps.longitude = ExifGpsLongitude(*exposure);
    return gps;
}

QString GpsMapAddress(const SExposureGps& gps) {
    // The coordinates come from the picture's file: only numbers reach the address.
    if (!ExifCoordinate(gps.latitude, 90.0) || !ExifCoordinate(gps.longitude, 180.0)) return QString();
    // Any reference other than exactly "S" or "W", including an empty one, counts as north or
    // east. "S" 33.8568 and "E" 151.2153 give "#map=17/-33.8568/151.2153".
    const QString latitudeSign = gps.latitudeRef == QLatin1String("S") ? QStringLiteral("-") : QString();
    const QString longitudeSign = gps.longitudeRef == QLatin1String("W") ? QStringLiteral("-") : QString();
    return QLatin1String(HDRExifDockwidget::kMapBase) + "#map=17/" + latitudeSign + gps.latitude + "/" +
           longitudeSign + gps.longitude;
}

HDRExifDockwidget::HDRExifDockwidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags) {
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setMinimumSize(282, 282);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_pContentLayout->setContentsMargins(1, 1, 1, 1);
    m_pContentLayout->setSpacing(1);
    m_pContentLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (int k = 0; k < kSections; ++k) {
        auto* section = new HDRCollapsible(this);
        // Titles come from the file (the camera maker's name): shown as plain text.
        section->titleLabel()->setTextFormat(Qt::PlainText);
        section->setStyleSheet(QStringLiteral("padding-top: 0px;"));
        m_pContentLayout->addWidget(section);
        auto* browser = new QTextBrowser(this);
        browser->setStyleSheet(QStringLiteral("padding-top: 6px;"));
        browser->setContextMenuPolicy(Qt::NoContextMenu);
        browser->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
        browser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
        // A link inside metadata opens nothing, neither outside nor in the view.
        browser->setOpenLinks(false);
        browser->setOpenExternalLinks(false);
        section->addWidget(browser, true, true);
        // Expanded before the connect below, so building the sections triggers no resizing.
        section->setExpanded(k < 2);
        connect(section, &HDRCollapsible::collapse, this, &HDRExifDockwidget::resizeContent);
        m_pSections[k] = section;
        m_pBrowsers[k] = browser;
    }

    auto* spacer = new QLabel(this);
    spacer->setFixedHeight(10);
    m_pContentLayout->addWidget(spacer);

    m_pGpsButton = new QPushButton(tr("GPS auf Google Maps öffnen"), this);
    m_pGpsButton->setToolTip("<H4><p>" + tr("tooltip GPS auf Google Maps öffnen") + "</p></H4><p></p>");
    m_pGpsButton->setFixedHeight(30);
    connect(m_pGpsButton, &QPushButton::clicked, this, &HDRExifDockwidget::gpsButtonClicked);
    m_pContentLayout->addWidget(m_pGpsButton);

    resetSections();
}

void HDRExifDockwidget::showExif(CExposure* exposure) {
    if (!exposure) return;
    setWindowTitle(m_sName + ": " + exposure->GetFileName());
    // The copy is kept because resizeContent counts table rows again whenever a section is folded.
    m_Shown = ReadExposureExif(exposure);
    // Must be set before the resizeContent call below, which returns at once without data.
    m_bHasData = true;
    // Groups are numbered from 1, the arrays from 0. A group without a title is hidden even if it
    // has a table.
    for (int k = 1; k <= kSections; ++k) {
        HDRCollapsible* section = m_pSections[k - 1];
        if (m_Shown.titles.contains(k)) {
            section->setTitle(m_Shown.titles.value(k));
            m_pBrowsers[k - 1]->setHtml(m_Shown.tables.value(k));
            section->show();
        } else {
            section->hide();
        }
    }
    resizeContent();
}

void HDRExifDockwidget::resetSections() {
    for (int k = 0; k < kSections; ++k) {
        // Blocking the collapse signal also skips resizeContent, so sizes stay as they were until
        // its next call.
        const QSignalBlocker blocker(m_pSections[k]);
        m_pSections[k]->setExpanded(k < 2);
    }
}

void HDRExifDockwidget::resizeContent() {
    if (!m_bHasData) return;
    int total = 0;
    for (int k = 1; k <= kSections; ++k) {
        HDRCollapsible* section = m_pSections[k - 1];
        // isHidden rather than !isVisible: while the dock itself is not shown no section is
        // visible, yet the sections still need their sizes.
        if (section->isHidden()) continue;
        // 17 pixels per table row plus one spare row, and 50 for the header: ten rows give 11 * 17
        // + 50 = 237. A folded section takes 50.
        const int height =
            section->isExpanded() ? (ExifRowCount(m_Shown.tables.value(k)) + 1) * 17 + 50 : 50;
        section->setFixedSize(580, height);
        total += height;
    }
    // With the first section at 580 the content is 600 wide, and the dock may grow to 620.
    m_pContent->setFixedSize(m_pSections[0]->width() + 20, total + 50);
    setMaximumWidth(m_pContent->width() + 20);
}

void HDRExifDockwidget::showEvent(QShowEvent* event) {
    // Evaluated on each show only, so a change of master exposure reaches the button when the dock
    // is next shown.
    m_pGpsButton->setVisible(masterGps().present());
    HDRDockWidget::showEvent(event);
    resizeContent();
    if (!isVisible()) return;
    // Runs after resizeContent because that sets the maximum width too. Docked, minimum and
    // maximum are both pinned to 282; floating, the maximum is released again up to the content's
    // width.
    if (isFloating()) {
        setMinimumWidth(282);
        setMaximumWidth(m_pContent->width() + 20);
    } else {
        setFixedWidth(282);
    }
}

void HDRExifDockwidget::gpsButtonClicked() {
    const QString address = GpsMapAddress(masterGps());
    // A position can be present and still fail the number check, in which case the click does
    // nothing.
    if (address.isEmpty()) return;
    if (MP_UI_GetDebugOutput()) std::cout << "OpenURL: " << address.toStdString() << std::endl;
    GUI::OpenWithDesktop(QUrl(address));
}

void HDRExifDockwidget::closeEvent(QCloseEvent* event) {
    // Sent before the base class handles the event, so directly connected receivers run while the
    // close is still in progress.
    emit closeClicked();
    HDRDockWidget::closeEvent(event);
}
