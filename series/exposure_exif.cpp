// The metadata of an exposure's image file: section tables for the EXIF dock, the camera, the
// exposure values, the capture time and the GPS position.
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "exposure.h"

namespace {

// The integer at the start of a text as the C library reads it ("72/1" gives 72, "abc" 0).
int LeadingInt(const QString& text) { return std::atoi(text.toLatin1().constData()); }

QString TagText(FREE_IMAGE_MDMODEL model, FITAG* tag) {
    // FreeImage returns the text in a buffer of its own that a later call reuses, so it is copied
    // into a QString at once. A null result becomes an empty string, which LeadingInt reads as 0.
    const char* text = FreeImage_TagToString(model, tag, nullptr);
    return text ? QString::fromUtf8(text) : QString();
}

// The common shutter value a denominator is snapped to (a later match wins).
int SnapShutterDenominator(int q) {
    // A denominator outside the reach of the bands, such as 7, keeps its value.
    int snapped = q;
    struct Band {
        int from, to, step, tolerance;
    };
    // The bands overlap at their ends, and their order decides there: 188 first snaps to 190
    // (186..194) in the second band, then to 200 (188..212) in the third. Reordering the rows
    // changes the shown shutter times.
    static const Band kBands[] = {
        {10, 100, 5, 2}, {100, 200, 10, 4}, {200, 500, 25, 12}, {500, 1000, 50, 24}, {1000, 10000, 500, 249}};
    for (const Band& band : kBands)
        for (int v = band.from; v <= band.to; v += band.step)
            if (q >= v - band.tolerance && q <= v + band.tolerance) snapped = v;
    return snapped;
}

// Decimal degrees of a "D:M:S.F" position text, summed in single precision.
QString DecimalDegrees(QString text) {
    if (text.isEmpty()) return QString();
    // A missing separator gives -1, for which left() returns the whole rest. The removal then
    // empties the text and the later parts read as 0, so "12" gives 12.00000000.
    qsizetype at = text.indexOf(QLatin1Char(':'));
    const QString d = text.left(at);
    text.remove(0, d.size() + 1);
    at = text.indexOf(QLatin1Char(':'));
    const QString m = text.left(at);
    text.remove(0, m.size() + 1);
    at = text.indexOf(QLatin1Char('.'));
    const QString s = text.left(at);
    text.remove(0, s.size() + 1);
    float value = float(LeadingInt(d));
    value += float(LeadingInt(m)) / 60.0f;
    value += float(LeadingInt(s)) / 3600.0f;
    // The two digits after the point are hundredths of a second, hence 3600 * 100. "48:8:30.50"
    // sums 48 + 0.133333 + 0.008333 + 0.000139, about 48.1418.
    value += float(LeadingInt(text)) / 360000.0f;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.8f", double(value));
    return QString::fromLatin1(buffer);
}

QString Row(const QString& key, const QString& value, const QString& description) {
    // The placeholder for an empty description goes in unescaped, since escaping would show the
    // entity as literal text.
    const QString third = description.isEmpty() ? QStringLiteral("&nbsp;") : description.toHtmlEscaped();
    // The three texts go into one arg() call, which replaces the markers in a single pass. With
    // chained calls a tag value that itself contains "%3" would be filled in as a marker.
    return QStringLiteral("<TR><TD width=\"125\">%1</TD><TD width=\"200\">%2</TD><TD width=\"200\">%3</TD></TR>")
        .arg(key.toHtmlEscaped(), value.toHtmlEscaped(), third);
}

}  // namespace

// Splits the text at the first slash and the last blank into numerator, denominator and unit.
// "10/2500 sec" gives n = 10 and d = 2500, is shown as "1/250 sec" and yields 0.004 seconds. The
// snapping affects the shown text only; the seconds come from the unsnapped numbers.
QString CExposure::ExposureTimeText(const QString& value, float* seconds) {
    const qsizetype slash = value.indexOf(QLatin1Char('/'));
    const qsizetype blank = value.lastIndexOf(QLatin1Char(' '));
    const int n = slash >= 0 ? LeadingInt(value.left(slash)) : 0;
    // Without a slash this is 0, so a plain "2 sec" is read as d = 2 with n = 0. Its text is then
    // shown unchanged and its value is 2 seconds.
    const qsizetype dFrom = slash + 1;
    const int d = LeadingInt(blank > dFrom ? value.mid(dFrom, blank - dFrom) : value.mid(dFrom));
    const QString suffix = blank >= 0 ? value.mid(blank + 1) : QString();
    QString shown = value;
    if (n > 0 && d > 0) {
        const double t = double(n) / double(d);
        // From one second up the shown number is cut to whole seconds: "5/2 sec" is shown as "2
        // sec", while the value stays 2.5.
        if (t < 1.0)
            shown = QStringLiteral("1/%1 ").arg(SnapShutterDenominator(d / n)) + suffix;
        else
            shown = QStringLiteral("%1 ").arg(int(t)) + suffix;
    }
    if (seconds) {
        if (d == 0)
            *seconds = 0.0f;
        else if (n == 0)
            *seconds = float(d);
        else
            *seconds = float(n) / float(d);
    }
    return shown;
}

i64 CExposure::CaptureTimeFromText(const QString& dateTime) {
    QString text = dateTime;
    // With the blank turned into a colon, date and time form one list of six numbers that the loop
    // takes off from the right.
    text.replace(QLatin1Char(' '), QLatin1Char(':'));
    int parts[6] = {0, 0, 0, 0, 0, 0};  // second, minute, hour, day, month, year
    for (int& part : parts) {
        // Once no colon is left, the remaining text is taken whole and emptied, and further parts
        // become 0. A date without a time therefore shifts into the time fields, leaves year 0 and
        // is rejected below.
        const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
        part = LeadingInt(text.mid(colon + 1));
        text.truncate(colon < 0 ? 0 : colon);
    }
    const int second = parts[0], minute = parts[1], hour = parts[2], day = parts[3], month = parts[4], year = parts[5];
    if (year < 1980 || year > 2054) return -1;
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    i64 days = i64(year - 1980) * 365;
    // Dividing by 4 is the full leap-year test within 1980..2054, because 2000 is a leap year.
    // Widening the range past 2099 would need the century rule.
    for (int y = 1980; y < year; ++y) days += (y % 4 == 0) ? 1 : 0;
    // The month table holds 28 days for February, so the leap day of the year itself is added from
    // March on. "1980:03:01 00:00:00" counts 1 + 31 + 28 = 60 days, or 5184000 seconds.
    if (year % 4 == 0 && month >= 3) days += 1;
    for (int m = 1; m < month && m <= 12; ++m) days += kMonthDays[m - 1];
    days += day - 1;
    // The sum runs in 64 bits because days is i64; the late years of the range exceed a signed
    // 32-bit number.
    return ((days * 24 + hour) * 60 + minute) * 60 + second;
}

void CExposure::SetCaptureTimeFromExif(FIBITMAP* bitmap) {
    FITAG* tag = nullptr;
    if (!bitmap || !FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "DateTime", &tag) || !tag) {
        // A time from an earlier read must not survive a file that lacks the tag.
        m_iCaptureTime = -1;
        return;
    }
    m_iCaptureTime = CaptureTimeFromText(TagText(FIMD_EXIF_MAIN, tag));
}

QString CExposure::GetGpsLatitude() const { return DecimalDegrees(m_strGpsLatitude); }
QString CExposure::GetGpsLongitude() const { return DecimalDegrees(m_strGpsLongitude); }

void CExposure::SetGpsValues(const QString& latitudeRef, const QString& longitudeRef, const QString& latitude,
                             const QString& longitude) {
    auto upper = [](QString text) {
        text.replace(QLatin1Char('n'), QLatin1Char('N')).replace(QLatin1Char('s'), QLatin1Char('S'));
        return text.replace(QLatin1Char('w'), QLatin1Char('W')).replace(QLatin1Char('e'), QLatin1Char('E'));
    };
    // An empty argument leaves the stored value alone, which lets ReadMetadataSection pass the
    // four GPS tags one at a time, in whatever order they arrive.
    if (!latitudeRef.isEmpty()) m_strGpsLatitudeRef = upper(latitudeRef);
    if (!longitudeRef.isEmpty()) m_strGpsLongitudeRef = upper(longitudeRef);
    if (!latitude.isEmpty()) m_strGpsLatitude = latitude;
    if (!longitude.isEmpty()) m_strGpsLongitude = longitude;
}

void CExposure::ReadMetadataSection(FIBITMAP* bitmap, const char* title, int model) {
    const auto mdModel = FREE_IMAGE_MDMODEL(model);
    FITAG* tag = nullptr;
    // A null handle means the section has no tags. The maps then get no entry for it, and an entry
    // from an earlier read stays.
    FIMETADATA* handle = FreeImage_FindFirstMetadata(mdModel, bitmap, &tag);
    if (!handle) return;
    QString table = QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">");
    do {
        // In a do-while loop, continue jumps to the condition, so the search still moves on to the
        // next tag.
        if (!tag) continue;
        QString value = TagText(mdModel, tag);
        const char* keyText = FreeImage_GetTagKey(tag);
        const QString key = keyText ? QString::fromUtf8(keyText) : QString();
        const char* descriptionText = FreeImage_GetTagDescription(tag);
        const QString description = descriptionText ? QString::fromUtf8(descriptionText) : QString();
        if (key == QLatin1String("ExposureTime")) {
            // The member keeps the file's own text; the table row gets the snapped text made from
            // it on the next line.
            m_strExposureTime = value;
            value = ExposureTimeText(value, &m_fExposureTime);
        } else if (key == QLatin1String("XResolution") || key == QLatin1String("YResolution")) {
            // Both axes share one value, so the tag read last decides. "72/1" gives 72, replacing
            // the resolution that ReadMetadata took from the bitmap.
            m_iDpiX = m_iDpiY = LeadingInt(value);
        } else if (key == QLatin1String("ISOSpeedRatings") || key == QLatin1String("Tag 0x8832")) {
            m_iISO = LeadingInt(value);
        } else if (key == QLatin1String("Make")) {
            m_strMake = value;
        } else if (key == QLatin1String("Model")) {
            m_strModel = value;
        } else if (key == QLatin1String("FNumber")) {
            m_strFNumber = value;
        } else if (key == QLatin1String("FocalLength")) {
            m_strFocalLength = value;
        } else if (key == QLatin1String("DateTime")) {
            m_strDateTime = value;
        } else if (key == QLatin1String("DateTimeOriginal")) {
            m_strDateTimeOriginal = value;
        } else if (key == QLatin1String("GPSLatitudeRef")) {
            SetGpsValues(value, QString(), QString(), QString());
        } else if (key == QLatin1String("GPSLongitudeRef")) {
            SetGpsValues(QString(), value, QString(), QString());
        } else if (key == QLatin1String("GPSLatitude")) {
            SetGpsValues(QString(), QString(), value, QString());
        } else if (key == QLatin1String("GPSLongitude")) {
            SetGpsValues(QString(), QString(), QString(), value);
        }
        table += Row(key, value, description);
    } while (FreeImage_FindNextMetadata(handle, &tag));
    FreeImage_FindCloseMetadata(handle);
    table += QStringLiteral("</table>");
    // Title and table are stored under the same model number, so a key found in one map can be
    // looked up in the other.
    m_mapExifTitles[model] = QString::fromUtf8(title);
    m_mapExifTables[model] = table;
}

void CExposure::ReadMetadata(FIBITMAP* bitmap) {
    m_iDpiX = m_iDpiY = 300;
    if (!bitmap) return;
    // Dots per metre become dots per inch, rounded: 11811 gives 299.9994 + 0.5, cut to 300. When
    // neither axis has a resolution, the 300 set above stays.
    const int dpiX = int(double(FreeImage_GetDotsPerMeterX(bitmap)) / 100.0 * 2.54 + 0.5);
    const int dpiY = int(double(FreeImage_GetDotsPerMeterY(bitmap)) / 100.0 * 2.54 + 0.5);
    const int dpi = std::max(dpiX, dpiY);
    if (dpi > 0) m_iDpiX = m_iDpiY = dpi;
    ReadMetadataSection(bitmap, "Comments", FIMD_COMMENTS);
    ReadMetadataSection(bitmap, "Exif - main info", FIMD_EXIF_MAIN);
    ReadMetadataSection(bitmap, "Exif - advanced info", FIMD_EXIF_EXIF);
    ReadMetadataSection(bitmap, "Exif GPS", FIMD_EXIF_GPS);
    ReadMetadataSection(bitmap, "Exif interoperability", FIMD_EXIF_INTEROP);
    FITAG* make = nullptr;
    // The maker note section is titled with the maker's name, so it is read only when the "Make"
    // tag exists.
    if (FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Make", &make) && make) {
        const QByteArray title = (TagText(FIMD_EXIF_MAIN, make) + QStringLiteral(" Makernote")).toUtf8();
        ReadMetadataSection(bitmap, title.constData(), FIMD_EXIF_MAKERNOTE);
    }
    ReadMetadataSection(bitmap, "IPTC/NAA", FIMD_IPTC);
    ReadMetadataSection(bitmap, "GEOTIFF", FIMD_GEOTIFF);
}

void CExposure::LoadExif() {
    const double start = MP_TimerNow();
    const QByteArray path = QFile::encodeName(m_strFilePath);
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    if (!path.isEmpty()) {
        // The file's content is asked first; its name decides only when the content is not
        // recognised.
        format = FreeImage_GetFileType(path.constData(), 0);
        if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.constData());
    }
    const bool readable = format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format);
    const bool wanted = format == FIF_JPEG || format == FIF_TIFF || format == FIF_PNG || format == FIF_GIF ||
                        format == FIF_RAW;
    if (readable && wanted) {
        // The pixels are not needed here: RAW files load their embedded preview, and formats that
        // support it load the header and metadata alone.
        int flags = 0;
        if (format == FIF_RAW)
            flags = RAW_PREVIEW;
        else if (FreeImage_FIFSupportsNoPixels(format))
            flags = FIF_LOAD_NOPIXELS;
        if (FIBITMAP* bitmap = FreeImage_Load(format, path.constData(), flags)) {
            ReadMetadata(bitmap);
            FreeImage_Unload(bitmap);
        }
    }
    // Set after a failed read too, so GetExifData does not open an unreadable file again on each
    // call. Reload clears it.
    m_bExifLoaded = true;
    if (MP_UI_GetDebugOutput()) std::printf("%11.4f ms LoadExif()\r\n", MP_TimerElapsedMs(start));
}

const QMap<int, QString>& CExposure::GetExifData() {
    if (!m_bExifLoaded) LoadExif();
    return m_mapExifTitles;
}
