// Hostile inputs for every reader of outside files: a corpus the tests make themselves
// (zero-length and truncated files of each format, headers declaring huge sizes, random bytes
// under image extensions, a folder named like an image, non-ASCII and space-filled paths) and
// the shared folder of files that once crashed, hung or exhausted a reader.
#pragma once

#include <FreeImage.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QVector>
#include <algorithm>
#include <cstdlib>
#include <random>

namespace Hostile {

// The shared folder of hostile files: LUMORA_HOSTILE_FIXTURES in the environment (the test
// environment sets it to the folder next to the checkout unless it is set); empty when absent.
inline QString FixtureFolder() {
    const QByteArray fromEnvironment = qgetenv("LUMORA_HOSTILE_FIXTURES");
    const QString folder = QString::fromLocal8Bit(fromEnvironment);
    if (folder.isEmpty()) return QString();
    return QFileInfo(folder).isDir() ? QDir(folder).absolutePath() : QString();
}

inline QString Fixture(const char* name) {
    const QString folder = FixtureFolder();
    return folder.isEmpty() ? QString() : folder + "/" + QString::fromUtf8(name);
}

#define SKIP_WITHOUT_HOSTILE_FIXTURES()                                                                   \
    if (Hostile::FixtureFolder().isEmpty())                                                               \
    GTEST_SKIP() << "the shared hostile fixtures (../shared/fixtures/hostile next to the source tree, or " \
                    "LUMORA_HOSTILE_FIXTURES) are absent"

enum class Expect { Load, Refuse, Either };

struct Case {
    QString name;  // what the case is, for messages
    QString path;
    Expect expect;
    QString mentions;  // a text the refusal must contain (besides the file name), may be empty
};

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small picture of the given type with a gradient, for saving in any format.
inline FIBITMAP* SamplePicture(FREE_IMAGE_TYPE type, int width = 40, int height = 30) {
    FIBITMAP* dib = type == FIT_BITMAP ? FreeImage_Allocate(width, height, 24) : FreeImage_AllocateT(type, width, height);
    for (int y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(dib, y);
        for (int x = 0; x < width; ++x) {
            const float r = float(x) / float(width), g = float(y) / float(height), b = 0.5f;
            if (type == FIT_BITMAP) {
                line[3 * x + FI_RGBA_RED] = BYTE(r * 255);
                line[3 * x + FI_RGBA_GREEN] = BYTE(g * 255);
                line[3 * x + FI_RGBA_BLUE] = BYTE(b * 255);
            } else if (type == FIT_RGB16) {
                auto* p = reinterpret_cast<FIRGB16*>(line) + x;
                p->red = WORD(r * 65535), p->green = WORD(g * 65535), p->blue = WORD(b * 65535);
            } else {
                auto* p = reinterpret_cast<FIRGBF*>(line) + x;
                p->red = r, p->green = g, p->blue = b;
            }
        }
    }
    return dib;
}

// A format FreeImage writes, its extension and the picture type it takes.
struct Format {
    FREE_IMAGE_FORMAT fif;
    const char* extension;
    FREE_IMAGE_TYPE type;
    int flags;
};

inline QVector<Format> WritableFormats() {
    const Format all[] = {{FIF_JPEG, "jpg", FIT_BITMAP, JPEG_QUALITYGOOD}, {FIF_PNG, "png", FIT_BITMAP, 0},
                          {FIF_TIFF, "tif", FIT_RGB16, TIFF_NONE},         {FIF_BMP, "bmp", FIT_BITMAP, 0},
                          {FIF_EXR, "exr", FIT_RGBF, 0},                   {FIF_PFM, "pfm", FIT_RGBF, 0},
                          {FIF_HDR, "hdr", FIT_RGBF, 0},                   {FIF_WEBP, "webp", FIT_BITMAP, 0},
                          {FIF_JP2, "jp2", FIT_BITMAP, 0},                 {FIF_TARGA, "tga", FIT_BITMAP, 0}};
    QVector<Format> formats;
    for (const Format& f : all)
        if (FreeImage_FIFSupportsWriting(f.fif) && FreeImage_FIFSupportsExportType(f.fif, f.type)) formats.append(f);
    return formats;
}

inline QByteArray Encoded(FIBITMAP* dib, const Format& f, const QString& scratch) {
    const bool saved = FreeImage_Save(f.fif, dib, QFile::encodeName(scratch).constData(), f.flags);
    const QByteArray bytes = saved ? ReadFile(scratch) : QByteArray();
    QFile::remove(scratch);
    return bytes;
}

inline quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PutBE32(QByteArray& b, int at, quint32 v) {
    for (int k = 0; k < 4; ++k) b[at + k] = char((v >> (24 - 8 * k)) & 0xFF);
}

// A PNG whose header declares width x height (with a correct checksum).
inline QByteArray PngDeclaring(QByteArray png, quint32 width, quint32 height) {
    // Signature (8), chunk length (4), "IHDR" (4), data (13), CRC (4).
    if (png.size() < 33 || png.mid(12, 4) != "IHDR") return QByteArray();
    PutBE32(png, 16, width);
    PutBE32(png, 20, height);
    PutBE32(png, 29, Crc32(png.mid(12, 17)));
    return png;
}

// A JPEG whose frame header declares width x height.
inline QByteArray JpegDeclaring(QByteArray jpeg, quint16 width, quint16 height) {
    for (int i = 2; i + 9 < jpeg.size(); ++i) {
        if (quint8(jpeg[i]) != 0xFF) continue;
        const quint8 marker = quint8(jpeg[i + 1]);
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            jpeg[i + 5] = char(height >> 8), jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8), jpeg[i + 8] = char(width & 0xFF);
            return jpeg;
        }
    }
    return QByteArray();
}

// A BMP of 24-bit pixels whose header declares width x height, with `payload` bytes of data.
inline QByteArray BmpDeclaring(qint32 width, qint32 height, int payload) {
    QByteArray b(54 + payload, '\x40');
    auto le32 = [&b](int at, quint32 v) {
        for (int k = 0; k < 4; ++k) b[at + k] = char((v >> (8 * k)) & 0xFF);
    };
    b[0] = 'B', b[1] = 'M';
    le32(2, quint32(b.size()));
    le32(6, 0);
    le32(10, 54);
    le32(14, 40);
    le32(18, quint32(width));
    le32(22, quint32(height));
    b[26] = 1, b[27] = 0, b[28] = 24, b[29] = 0;
    le32(30, 0);
    le32(34, 0);
    for (int at = 38; at < 54; at += 4) le32(at, 0);
    return b;
}

// An uncompressed RGB TIFF of `bits` (8 or 16) per sample whose directory comes first and whose
// pixels follow in strips of `rowsPerStrip` rows (as many cameras and scanners write it, so that
// a file cut short keeps its directory). `lastStripAt` > 0 moves the last strip's offset there;
// `wholeLastCount` gives the last strip the byte count of a whole strip (as some writers do).
inline QByteArray TiffStripsFirst(int width, int height, int bits, int rowsPerStrip, quint32 lastStripAt = 0,
                                  bool wholeLastCount = false) {
    const quint32 rowBytes = quint32(width) * 3u * quint32(bits / 8);
    const int strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    const int entries = 11;
    const quint32 bitsAt = 8 + 2 + entries * 12 + 4, offsetsAt = bitsAt + 6, countsAt = offsetsAt + 4 * strips;
    const quint32 dataAt = countsAt + 4 * strips;
    QByteArray b;
    auto le16 = [&b](quint32 v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto le32 = [&b, &le16](quint32 v) { le16(v & 0xFFFF), le16(v >> 16); };
    auto entry = [&](quint32 tag, quint32 type, quint32 count, quint32 value) {
        le16(tag), le16(type), le32(count);
        if (type == 3 && count == 1) le16(value), le16(0);
        else le32(value);
    };
    b.append("II*", 3).append('\0');
    le32(8);
    le16(entries);
    entry(256, 4, 1, quint32(width)), entry(257, 4, 1, quint32(height)), entry(258, 3, 3, bitsAt);
    entry(259, 3, 1, 1), entry(262, 3, 1, 2), entry(273, 4, quint32(strips), offsetsAt), entry(277, 3, 1, 3);
    entry(278, 4, 1, quint32(rowsPerStrip)), entry(279, 4, quint32(strips), countsAt), entry(284, 3, 1, 1);
    entry(339, 3, 1, 1);
    le32(0);
    le16(quint32(bits)), le16(quint32(bits)), le16(quint32(bits));
    quint32 at = dataAt;
    for (int s = 0; s < strips; ++s) {
        const quint32 rows = quint32(std::min(rowsPerStrip, height - s * rowsPerStrip));
        le32(s + 1 == strips && lastStripAt > 0 ? lastStripAt : at);
        at += rows * rowBytes;
    }
    for (int s = 0; s < strips; ++s)
        le32(quint32(wholeLastCount ? rowsPerStrip : std::min(rowsPerStrip, height - s * rowsPerStrip)) * rowBytes);
    for (quint32 i = 0; i < quint32(height) * rowBytes; ++i) b.append(char((i * 7u) & 0xFF));
    return b;
}

// A Netpbm or PFM file: its header line as given, then `dataBytes` bytes of pixels.
inline QByteArray Netpbm(const QByteArray& header, qint64 dataBytes) {
    return header + QByteArray(int(dataBytes), '\x33');
}

// Builds the corpus in `folder` (made if missing).
inline QVector<Case> MakeImageCorpus(const QString& folder) {
    QDir().mkpath(folder);
    QVector<Case> cases;
    std::mt19937 random(20260);
    const QString scratch = folder + "/scratch.tmp";
    for (const Format& f : WritableFormats()) {
        const QString ext = QString::fromLatin1(f.extension);
        FIBITMAP* dib = SamplePicture(f.type);
        const QByteArray good = Encoded(dib, f, scratch);
        FreeImage_Unload(dib);
        if (good.isEmpty()) continue;

        const QString valid = folder + "/valid." + ext;
        WriteFile(valid, good);
        cases.append({"valid " + ext, valid, Expect::Load, QString()});
        const QString empty = folder + "/zero-length." + ext;
        WriteFile(empty, QByteArray());
        cases.append({"zero-length " + ext, empty, Expect::Refuse, QString()});
        const QString header = folder + "/header-only." + ext;
        WriteFile(header, good.left(std::min<qsizetype>(24, good.size() / 2)));
        cases.append({"header-only " + ext, header, Expect::Either, QString()});
        const QString half = folder + "/truncated." + ext;
        WriteFile(half, good.left(good.size() / 2));
        cases.append({"truncated " + ext, half, Expect::Either, QString()});
        QByteArray noise(4096, '\0');
        for (char& c : noise) c = char(random() & 0xFF);
        const QString randomBytes = folder + "/random." + ext;
        WriteFile(randomBytes, noise);
        cases.append({"random bytes as " + ext, randomBytes, Expect::Either, QString()});
        const QString folderLike = folder + "/a-folder." + ext;
        QDir().mkpath(folderLike);
        cases.append({"folder named " + ext, folderLike, Expect::Refuse, QString()});

        if (f.fif == FIF_PNG) {
            const QString huge = folder + "/huge-header.png";
            WriteFile(huge, PngDeclaring(good, 65500, 65500));
            cases.append({"png declaring 65500 x 65500", huge, Expect::Refuse, "65500 x 65500"});
            const QString spaced = folder + "/Bild mit  Leerzeichen äöü 写真 .png";
            WriteFile(spaced, good);
            cases.append({"non-ASCII path with spaces", spaced, Expect::Load, QString()});
        }
        if (f.fif == FIF_JPEG) {
            const QString huge = folder + "/huge-header.jpg";
            WriteFile(huge, JpegDeclaring(good, 65500, 65500));
            cases.append({"jpeg declaring 65500 x 65500", huge, Expect::Refuse, "65500 x 65500"});
        }
    }
    const QString bomb = folder + "/tall.bmp";
    WriteFile(bomb, BmpDeclaring(37, 16776983, 2560));
    cases.append({"bmp declaring 37 x 16776983", bomb, Expect::Refuse, "37 x 16776983"});
    const QString missing = folder + "/missing.png";
    cases.append({"missing file", missing, Expect::Refuse, QString()});
    return cases;
}

}  // namespace Hostile
