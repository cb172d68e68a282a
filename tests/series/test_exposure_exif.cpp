// The metadata of an exposure's file, read from JPEGs whose EXIF segment the test writes itself.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstring>
#include <vector>

#include "series/exposure.h"
#include "series_test_env.h"

namespace {

// One directory entry of a little-endian TIFF structure.
struct ExifEntry {
    u16 tag;
    u16 type;  // 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL
    // Counts values, not bytes: three rationals have count 3 and 24 bytes of data.
    u32 count;
    // The values as little-endian bytes. Up to four bytes are stored inside the entry itself,
    // longer data goes behind the directory.
    std::vector<u8> data;
};

// Low byte first, as the "II" byte order demands: 0x8769 is written as 69 87.
void ExifPut16(std::vector<u8>& out, u32 v) {
    out.push_back(u8(v));
    out.push_back(u8(v >> 8));
}
void ExifPut32(std::vector<u8>& out, u32 v) {
    ExifPut16(out, v & 0xFFFF);
    ExifPut16(out, v >> 16);
}

ExifEntry ExifAscii(u16 tag, const char* text) {
    // An ASCII value includes its terminating zero in both the count and the data, so "w" has
    // count 2.
    ExifEntry e{tag, 2, u32(std::strlen(text) + 1), {}};
    e.data.assign(text, text + std::strlen(text) + 1);
    return e;
}
ExifEntry ExifShort(u16 tag, u16 value) {
    ExifEntry e{tag, 3, 1, {}};
    ExifPut16(e.data, value);
    return e;
}
ExifEntry ExifLong(u16 tag, u32 value) {
    ExifEntry e{tag, 4, 1, {}};
    ExifPut32(e.data, value);
    return e;
}
ExifEntry ExifRationals(u16 tag, std::initializer_list<std::pair<u32, u32>> values) {
    ExifEntry e{tag, 5, u32(values.size()), {}};
    // Each pair takes eight bytes, numerator first, so a rational is too long to be stored inside
    // its entry.
    for (auto [n, d] : values) {
        ExifPut32(e.data, n);
        ExifPut32(e.data, d);
    }
    return e;
}

size_t ExifIfdSize(const std::vector<ExifEntry>& entries) {
    // Two bytes for the entry count, twelve per entry and four for the offset of the next
    // directory. Data over four bytes is added, rounded up to an even length. The result must
    // match what ExifWriteIfd appends, because ExifSegment computes its offsets from it before
    // anything is written.
    size_t size = 2 + 12 * entries.size() + 4;
    for (const ExifEntry& e : entries)
        if (e.data.size() > 4) size += (e.data.size() + 1) & ~size_t(1);
    return size;
}

// Appends the directory at out.size() (offsets from the TIFF header).
void ExifWriteIfd(std::vector<u8>& out, const std::vector<ExifEntry>& entries) {
    const size_t start = out.size();
    // Offsets count from the start of `out`, so the buffer must already begin with the TIFF
    // header. The long values start right behind the directory's fixed part.
    size_t dataAt = start + 2 + 12 * entries.size() + 4;
    std::vector<u8> data;
    ExifPut16(out, u32(entries.size()));
    for (const ExifEntry& e : entries) {
        ExifPut16(out, e.tag);
        ExifPut16(out, e.type);
        ExifPut32(out, e.count);
        if (e.data.size() <= 4) {
            std::vector<u8> inline4 = e.data;
            // The value field is four bytes wide, so shorter values sit at its front and are
            // padded with zeros.
            inline4.resize(4, 0);
            out.insert(out.end(), inline4.begin(), inline4.end());
        } else {
            // The entry stores where its data will land: the start of the data area plus what
            // earlier entries have put there.
            ExifPut32(out, u32(dataAt + data.size()));
            data.insert(data.end(), e.data.begin(), e.data.end());
            // Keeps the next value at an even offset, as TIFF asks, with the same rounding as in
            // ExifIfdSize.
            if (data.size() & 1) data.push_back(0);
        }
    }
    // A zero offset ends the chain: no further directory follows this one.
    ExifPut32(out, 0);
    out.insert(out.end(), data.begin(), data.end());
}

// The APP1 segment of a main directory with an optional EXIF and GPS directory.
QByteArray ExifSegment(std::vector<ExifEntry> main, const std::vector<ExifEntry>& exif,
                       const std::vector<ExifEntry>& gps) {
    // The pointer entries are added with a value of 0 before the sizes are measured, since they
    // lengthen the main directory themselves. Filling them in later changes no size. Appending
    // them last also keeps the tags in ascending order for the directories built by CameraSegment.
    if (!exif.empty()) main.push_back(ExifLong(0x8769, 0));
    if (!gps.empty()) main.push_back(ExifLong(0x8825, 0));
    // The main directory follows the 8-byte header. For the Nikon picture below it holds 7
    // entries, 90 bytes, plus 66 bytes of data, so the EXIF directory starts at 164. That one
    // takes 78 bytes, which puts the GPS directory at 242.
    const size_t exifAt = 8 + ExifIfdSize(main);
    const size_t gpsAt = exifAt + (exif.empty() ? 0 : ExifIfdSize(exif));
    for (ExifEntry& e : main) {
        // Only the two low bytes of the offset are filled, so the directories must start below
        // 65536.
        if (e.tag == 0x8769) e.data = {u8(exifAt), u8(exifAt >> 8), 0, 0};
        if (e.tag == 0x8825) e.data = {u8(gpsAt), u8(gpsAt >> 8), 0, 0};
    }
    // The TIFF header: little-endian mark, the number 42 and the offset 8 of the first directory.
    std::vector<u8> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
    ExifWriteIfd(tiff, main);
    if (!exif.empty()) ExifWriteIfd(tiff, exif);
    if (!gps.empty()) ExifWriteIfd(tiff, gps);
    QByteArray segment("\xFF\xE1", 2);
    // The JPEG length counts its own two bytes and the six of the Exif mark but not the marker in
    // front. It is written high byte first, unlike the TIFF data, and must fit in 16 bits.
    const size_t length = 2 + 6 + tiff.size();
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    // The explicit size keeps the two zero bytes, at which a plain C string would end.
    segment.append("Exif\0\0", 6);
    segment.append(reinterpret_cast<const char*>(tiff.data()), qsizetype(tiff.size()));
    return segment;
}

// A small JPEG with `segment` right after its start marker.
QString WriteExifJpeg(const QString& name, const QByteArray& segment) {
    const QString path = WriteJpeg(TestRoot(), name, MakeGrey(16, 12, 30000), 16, 12);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // Offset 2 lies behind the two-byte start marker, so the new segment comes before whatever the
    // encoder wrote.
    bytes.insert(2, segment);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// Only make, model and date vary. The fixed values suit the checks below: 1/248 s is not a common
// exposure time, and the GPS references are lower case so that a test can see them turned into
// capitals.
QByteArray CameraSegment(const char* make, const char* model, const char* dateTime) {
    return ExifSegment({ExifAscii(0x010F, make), ExifAscii(0x0110, model), ExifRationals(0x011A, {{240, 1}}),
                        ExifRationals(0x011B, {{240, 1}}), ExifAscii(0x0132, dateTime)},
                       {ExifRationals(0x829A, {{1, 248}}), ExifRationals(0x829D, {{28, 10}}), ExifShort(0x8827, 400),
                        ExifRationals(0x920A, {{50, 1}})},
                       {ExifAscii(0x0001, "n"), ExifRationals(0x0002, {{48, 1}, {8, 1}, {2345, 100}}),
                        ExifAscii(0x0003, "w"), ExifRationals(0x0004, {{11, 1}, {34, 1}, {5, 100}})});
}

}  // namespace

// The text is snapped but the seconds are not: "1/248 sec" is shown as 1/250 while the number
// stays 1/248. Text that gives no usable time, such as "0/0 sec", comes back as it is with 0
// seconds.
TEST(ExposureExif, ExposureTimesAreSnappedToCommonValues) {
    struct Case {
        const char* value;
        const char* shown;
        float seconds;
    };
    const Case cases[] = {
        {"1/250 sec", "1/250 sec", 1.0f / 250.0f},  {"10/2503 sec", "1/250 sec", 10.0f / 2503.0f},
        {"1/248 sec", "1/250 sec", 1.0f / 248.0f},  {"1/1237 sec", "1/1000 sec", 1.0f / 1237.0f},
        {"1/62 sec", "1/60 sec", 1.0f / 62.0f},     {"1/7 sec", "1/7 sec", 1.0f / 7.0f},
        {"1/3000 sec", "1/3000 sec", 1.0f / 3000.0f}, {"1/3200 sec", "1/3000 sec", 1.0f / 3200.0f},
        {"2/1 sec", "2 sec", 2.0f},                  {"5/2 sec", "2 sec", 2.5f},
        {"30 sec", "30 sec", 30.0f},                 {"0/0 sec", "0/0 sec", 0.0f},
        {"", "", 0.0f},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a call that leaves the output unwritten fails the comparison.
        float seconds = -1.0f;
        EXPECT_EQ(CExposure::ExposureTimeText(QString::fromLatin1(c.value), &seconds), QString::fromLatin1(c.shown))
            << c.value;
        EXPECT_FLOAT_EQ(seconds, c.seconds) << c.value;
    }
}

TEST(ExposureExif, CaptureTimesCountSecondsSince1980In64Bits) {
    struct Case {
        const char* text;
        i64 expected;
    };
    // 1 March 1980 lies 31 + 29 = 60 days after the epoch, and 60 * 86400 = 5184000. Dates before
    // 1980, from 2055 on, and text that is no date give -1.
    const Case fixed[] = {{"1980:01:01 00:00:00", 0},       {"1980:03:01 00:00:00", 5184000},
                          {"1979:12:31 23:59:59", -1},      {"2055:01:01 00:00:00", -1},
                          {"1980:01:01 00:00:07", 7},       {"garbage", -1}};
    for (const Case& c : fixed) EXPECT_EQ(CExposure::CaptureTimeFromText(c.text), c.expected) << c.text;
    // Against the calendar, including dates beyond a signed 32-bit count of seconds.
    const QDateTime epoch(QDate(1980, 1, 1), QTime(0, 0), Qt::UTC);
    // 2048:01:19 03:14:08 is exactly 2^31 seconds after 1980, the first value a signed 32-bit
    // count cannot hold. The dates in 1984 and 2000 lie around leap days.
    const char* dates[] = {"1984:02:29 13:14:15", "1984:03:01 00:00:00", "2000:02:29 23:59:59", "2000:12:31 12:00:00",
                           "2038:01:19 03:14:08", "2048:01:19 03:14:08", "2050:06:15 12:30:45", "2054:12:31 23:59:59"};
    for (const char* text : dates) {
        const QDateTime when = QDateTime::fromString(QString::fromLatin1(text), "yyyy:MM:dd HH:mm:ss");
        // The parsed date and time are labelled as UTC again, because a local time would bring the
        // machine's zone and daylight saving into the difference.
        const QDateTime utc(when.date(), when.time(), Qt::UTC);
        EXPECT_EQ(CExposure::CaptureTimeFromText(text), epoch.secsTo(utc)) << text;
    }
    EXPECT_GT(CExposure::CaptureTimeFromText("2054:12:31 23:59:59"), i64(2147483647));
}

TEST(ExposureExif, GpsPositionsAndReferences) {
    CExposure e;
    EXPECT_EQ(e.GetGpsLatitude(), QString());
    // Degrees, minutes and seconds are joined by colons: 48 + 8/60 + 23.45/3600 is about 48.1398.
    // The expected text has eight decimals, so a change in the precision of the calculation can
    // show here.
    e.SetGpsValues("s", "e", "48:8:23.45", "0:30:0.00");
    EXPECT_EQ(e.m_strGpsLatitudeRef, QString("S"));
    EXPECT_EQ(e.m_strGpsLongitudeRef, QString("E"));
    EXPECT_EQ(e.GetGpsLatitude(), QString("48.13985062"));
    EXPECT_EQ(e.GetGpsLongitude(), QString("0.50000000"));
    e.SetGpsValues("", "", "", "");  // empty arguments keep what is stored
    EXPECT_EQ(e.m_strGpsLatitudeRef, QString("S"));
    EXPECT_EQ(e.GetGpsLatitude(), QString("48.13985062"));
}

TEST(ExposureExif, JpegSectionsAndFieldsAreRead) {
    CExposure e;
    e.m_strFilePath = WriteExifJpeg("exif_camera.jpg", CameraSegment("NIKON CORPORATION", "NIKON D800", "2050:06:15 12:30:45"));
    // Nothing has been loaded explicitly: this first request reads the file at the path set above.
    const QMap<int, QString>& titles = e.GetExifData();
    EXPECT_TRUE(e.m_bExifLoaded);
    EXPECT_EQ(titles.value(FIMD_EXIF_MAIN), QString("Exif - main info"));
    EXPECT_EQ(titles.value(FIMD_EXIF_EXIF), QString("Exif - advanced info"));
    EXPECT_EQ(titles.value(FIMD_EXIF_GPS), QString("Exif GPS"));
    EXPECT_FALSE(titles.contains(FIMD_IPTC));
    EXPECT_EQ(e.m_strMake, QString("NIKON CORPORATION"));
    EXPECT_EQ(e.m_strModel, QString("NIKON D800"));
    EXPECT_EQ(e.m_iISO, 400);
    EXPECT_EQ(e.m_iDpiX, 240);
    EXPECT_EQ(e.m_iDpiY, 240);
    // The field keeps the file's 1/248, while the table checked further down shows the snapped
    // 1/250.
    EXPECT_EQ(e.m_strExposureTime, QString("1/248 sec"));
    EXPECT_FLOAT_EQ(e.m_fExposureTime, 1.0f / 248.0f);
    EXPECT_EQ(e.m_strDateTime, QString("2050:06:15 12:30:45"));
    EXPECT_FALSE(e.m_strFNumber.isEmpty());
    EXPECT_FALSE(e.m_strFocalLength.isEmpty());
    EXPECT_EQ(e.m_strGpsLatitudeRef, QString("N"));
    EXPECT_EQ(e.m_strGpsLongitudeRef, QString("W"));
    EXPECT_EQ(e.GetGpsLatitude(), QString("48.13985062"));
    // The tables use the same FreeImage model numbers as keys as the titles do.
    const QString advanced = e.m_mapExifTables.value(FIMD_EXIF_EXIF);
    EXPECT_TRUE(advanced.startsWith("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">"));
    EXPECT_TRUE(advanced.endsWith("</table>"));
    EXPECT_TRUE(advanced.contains("<TD width=\"125\">ExposureTime</TD><TD width=\"200\">1/250 sec</TD>")) << advanced.toStdString();

    // The capture time of a loaded picture, past 2038.
    FIBITMAP* bitmap = FreeImage_Load(FIF_JPEG, QFile::encodeName(e.m_strFilePath).constData(), 0);
    ASSERT_NE(bitmap, nullptr);
    e.SetCaptureTimeFromExif(bitmap);
    EXPECT_EQ(e.m_iCaptureTime, CExposure::CaptureTimeFromText("2050:06:15 12:30:45"));
    EXPECT_GT(e.m_iCaptureTime, i64(2147483647));
    FreeImage_Unload(bitmap);
}

TEST(ExposureExif, ValuesAreHtmlEscaped) {
    CExposure e;
    e.m_strFilePath =
        WriteExifJpeg("exif_markup.jpg", CameraSegment("Acme & Sons", "<b>X1</b><script>", "2020:01:01 00:00:00"));
    e.LoadExif();
    EXPECT_EQ(e.m_strModel, QString("<b>X1</b><script>"));  // the field keeps the value as it is
    const QString main = e.m_mapExifTables.value(FIMD_EXIF_MAIN);
    EXPECT_TRUE(main.contains("&lt;b&gt;X1&lt;/b&gt;&lt;script&gt;")) << main.toStdString();
    EXPECT_TRUE(main.contains("Acme &amp; Sons"));
    // The raw markup must also be absent, since finding the escaped form alone would not rule out
    // a second, unescaped copy.
    EXPECT_FALSE(main.contains("<script>"));
    EXPECT_FALSE(main.contains("<b>"));
}

TEST(ExposureExif, FilesWithoutMetadataOrUnreadableLeaveMapsEmpty) {
    // A PNG stating no resolution.
    FIBITMAP* png = BitmapFromRGB48(MakeGrey(8, 8, 1000), 8, 8, false);
    FreeImage_SetDotsPerMeterX(png, 0);
    FreeImage_SetDotsPerMeterY(png, 0);
    const QString pngPath = TestRoot() + "/exif_plain.png";
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, png, QFile::encodeName(pngPath).constData(), 0));
    FreeImage_Unload(png);
    const QString garbage = TestRoot() + "/exif_garbage.jpg";
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The literal is split because "\x10E" would be read as one longer hex escape. The segment
        // length 16 matches its content, but the first directory's offset points far past the end.
        // The size 20 is given because the data contains zeros.
        f.write(QByteArray("\xFF\xD8\xFF\xE1\x00\x10" "Exif\0\0II*\0\xFF\xFF\xFF\xFF", 20));
    }
    const QString cases[] = {pngPath, garbage, TestRoot() + "/exif_missing.jpg", QString()};
    for (const QString& path : cases) {
        CExposure e;
        e.m_strFilePath = path;
        EXPECT_TRUE(e.GetExifData().isEmpty()) << path.toStdString();
        EXPECT_TRUE(e.m_mapExifTables.isEmpty());
        // The flag is set even when nothing could be read, so a failed read is not repeated on the
        // next request.
        EXPECT_TRUE(e.m_bExifLoaded);
        EXPECT_EQ(e.m_iISO, -1);
        // FreeImage reports its default of 72 dpi for a PNG that states none.
        if (path == pngPath) {
            EXPECT_EQ(e.m_iDpiX, 72);
        }
    }
    // Read once: a file that appears later is not read until the exposure is reloaded.
    CExposure late;
    late.m_strFilePath = TestRoot() + "/exif_late.jpg";
    EXPECT_TRUE(late.GetExifData().isEmpty());
    // The copy puts a readable file at the path only after the first request has found nothing
    // there.
    QFile::copy(WriteExifJpeg("exif_late_source.jpg", CameraSegment("Canon", "EOS", "2020:01:01 00:00:00")),
                late.m_strFilePath);
    EXPECT_TRUE(late.GetExifData().isEmpty());
    // Clearing the flag is what makes the next request read the file again.
    late.m_bExifLoaded = false;
    EXPECT_FALSE(late.GetExifData().isEmpty());
    EXPECT_EQ(late.m_strMake, QString("Canon"));
}
