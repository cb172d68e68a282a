// Shared pieces of the result writer tests: a host that records what the writer reports, a
// temporary folder, known images, source files with metadata, and read-back helpers.
#pragma once

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/cropdata.h"
#include "core/mp_imagefile.h"
#include "mainwindow/resultwriter.h"
#include "mp_engine.h"

// Text painting needs an application object; one for all tests of the program.
inline void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "mainwindow_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

struct Message {
    bool posted;  // PostProgressMessage (no progress), else SendProgressMessage
    int step;
    QString text;
    int kind;
    float progress;
};

class RecordingHost : public CResultWriterHost {
public:
    SFileFormatOptions fileFormatOptions() const override { return options; }
    int masterExposureDpi() const override { return dpi; }
    bool seriesFloatSource(SSeriesFloatSource* source) const override {
        if (!hasSeries) return false;
        *source = series;
        return true;
    }
    void drawSubtitle(QPainter& painter, const SCropData& crop) const override {
        if (subtitleRect.isNull()) {
            CResultWriterHost::drawSubtitle(painter, crop);
        } else {
            ++subtitleCalls;
            lastSubtitleDevice = QSize(painter.device()->width(), painter.device()->height());
            painter.fillRect(subtitleRect, Qt::white);
        }
    }
    void sendProgressMessage(int step, const QString& text, int kind, float progress) const override {
        if (text.isEmpty()) stepProgress.push_back(progress);
        else messages.push_back({false, step, text, kind, progress});
    }
    void postProgressMessage(int step, const QString& text, int kind) const override {
        messages.push_back({true, step, text, kind, -1.0f});
    }
    void setStepProgress(int step, float value) const override {
        EXPECT_EQ(step, 4);
        stepProgress.push_back(value);
    }

    SFileFormatOptions options;
    int dpi = 0;
    bool hasSeries = false;
    SSeriesFloatSource series;
    QRect subtitleRect;  // when set, the subtitle is this white rectangle instead of text
    mutable int subtitleCalls = 0;
    mutable QSize lastSubtitleDevice;
    mutable std::vector<Message> messages;
    mutable std::vector<float> stepProgress;
};

struct BitmapDeleter {
    void operator()(FIBITMAP* b) const {
        if (b) FreeImage_Unload(b);
    }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// A written file read back by the program's own reader (a PFM's rows bottom first, as the format
// stores them).
inline Bitmap LoadBack(const QString& path) {
    const QByteArray name = path.toUtf8();
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
    if (fif == FIF_UNKNOWN) return Bitmap();
    return Bitmap(ImageFile::LoadInProcess(path, fif).bitmap);
}

inline FREE_IMAGE_FORMAT FormatOfFile(const QString& path) {
    return FreeImage_GetFileType(path.toUtf8().constData(), 0);
}

// A known RGB48 image with every sample different from its neighbours.
inline std::vector<u16> KnownImage(int w, int h) {
    std::vector<u16> img((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* p = &img[((size_t)y * w + x) * 3];
            p[0] = (u16)((x * 1777 + y * 311 + 5) % 65536);
            p[1] = (u16)((x * 613 + y * 2903 + 17) % 65536);
            p[2] = (u16)(65535 - (x * 97 + y * 1301) % 65536);
        }
    return img;
}

// A smooth image (for the lossy formats).
inline std::vector<u16> SmoothImage(int w, int h) {
    std::vector<u16> img((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* p = &img[((size_t)y * w + x) * 3];
            p[0] = (u16)(8000 + x * 50000 / w);
            p[1] = (u16)(8000 + y * 50000 / h);
            p[2] = (u16)(30000);
        }
    return img;
}

// A well-formed ICC profile (display class, RGB, XYZ connection space, one tag). libpng's reader
// drops profiles whose compressed stream ends within its first read, so the profile carries a
// few kilobytes of padding after its tag.
inline std::vector<BYTE> MakeIccProfile() {
    std::vector<BYTE> p(128 + 4 + 12 + 20 + 4000, 0);
    auto be32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) p[at + i] = (BYTE)(v >> (24 - 8 * i));
    };
    auto tag4 = [&](size_t at, const char* s) { std::memcpy(&p[at], s, 4); };
    be32(0, (uint32_t)p.size());
    be32(8, 0x02100000);  // version 2.1
    tag4(12, "mntr");
    tag4(16, "RGB ");
    tag4(20, "XYZ ");
    tag4(36, "acsp");
    be32(68, 0x0000F6D6);  // D50 illuminant
    be32(72, 0x00010000);
    be32(76, 0x0000D32D);
    be32(128, 1);  // one tag: the media white point
    tag4(132, "wtpt");
    be32(136, 144);
    be32(140, 20);
    tag4(144, "XYZ ");
    be32(152, 0x0000F6D6);
    be32(156, 0x00010000);
    be32(160, 0x0000D32D);
    for (size_t i = 164; i < p.size(); ++i) p[i] = (BYTE)(i * 7);
    return p;
}

// An EXIF block as FreeImage keeps it for JPEG files: "Exif\0\0" and a little-endian TIFF
// structure with Make and Model in IFD0.
inline std::vector<BYTE> MakeExifBlock(const char* make, const char* model) {
    std::vector<BYTE> e = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
    auto put16 = [&](unsigned v) {
        e.push_back((BYTE)(v & 255));
        e.push_back((BYTE)(v >> 8));
    };
    auto put32 = [&](unsigned v) {
        for (int i = 0; i < 4; ++i) e.push_back((BYTE)(v >> (8 * i)));
    };
    const unsigned makeLen = (unsigned)std::strlen(make) + 1, modelLen = (unsigned)std::strlen(model) + 1;
    const unsigned data = 8 + 2 + 2 * 12 + 4;
    put16(2);
    put16(0x010F), put16(2), put32(makeLen), put32(data);
    put16(0x0110), put16(2), put32(modelLen), put32(data + makeLen);
    put32(0);
    e.insert(e.end(), make, make + makeLen);
    e.insert(e.end(), model, model + modelLen);
    return e;
}

inline void SetTag(FIBITMAP* dib, FREE_IMAGE_MDMODEL model, const char* key, FREE_IMAGE_MDTYPE type, const void* data,
                   size_t length) {
    FITAG* tag = FreeImage_CreateTag();
    FreeImage_SetTagKey(tag, key);
    FreeImage_SetTagType(tag, type);
    FreeImage_SetTagLength(tag, (DWORD)length);
    FreeImage_SetTagCount(tag, (DWORD)length);
    FreeImage_SetTagValue(tag, data);
    FreeImage_SetMetadata(model, dib, key, tag);
    FreeImage_DeleteTag(tag);
}

inline const char* kXmpPacket =
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
    "<rdf:Description xmlns:dc='http://purl.org/dc/elements/1.1/' dc:creator='Writer Test'/></rdf:RDF></x:xmpmeta>";

// A metadata source file: EXIF (JPEG only), XMP, an ICC profile and 200 dpi.
inline bool MakeMetadataSource(const QString& path, FREE_IMAGE_FORMAT fif, const std::vector<BYTE>& icc) {
    Bitmap dib(FreeImage_Allocate(32, 24, 24));
    const std::vector<BYTE> exif = MakeExifBlock("WriterTestMaker", "Model 7");
    SetTag(dib.get(), FIMD_EXIF_RAW, "ExifRaw", FIDT_BYTE, exif.data(), exif.size());
    SetTag(dib.get(), FIMD_XMP, "XMLPacket", FIDT_ASCII, kXmpPacket, std::strlen(kXmpPacket) + 1);
    if (!icc.empty()) FreeImage_CreateICCProfile(dib.get(), (void*)icc.data(), (long)icc.size());
    FreeImage_SetDotsPerMeterX(dib.get(), 7874);
    FreeImage_SetDotsPerMeterY(dib.get(), 7874);
    return FreeImage_Save(fif, dib.get(), path.toUtf8().constData(), fif == FIF_JPEG ? 90 : 0);
}

inline QString TagText(FIBITMAP* dib, FREE_IMAGE_MDMODEL model, const char* key) {
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(model, dib, key, &tag) || !tag) return QString();
    return QString::fromUtf8(FreeImage_TagToString(model, tag));
}

inline std::vector<BYTE> IccOf(FIBITMAP* dib) {
    FIICCPROFILE* p = FreeImage_GetICCProfile(dib);
    if (!p || !p->data || p->size == 0) return {};
    const BYTE* d = static_cast<const BYTE*>(p->data);
    return std::vector<BYTE>(d, d + p->size);
}

// The Compression tag (259) of the first directory of a little-endian TIFF; 0 when not found.
inline int TiffCompression(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray d = f.readAll();
    auto u16at = [&](qsizetype at) { return (int)(uchar)d[at] | ((int)(uchar)d[at + 1] << 8); };
    auto u32at = [&](qsizetype at) { return (qint64)u16at(at) | ((qint64)u16at(at + 2) << 16); };
    if (d.size() < 8 || d[0] != 'I') return 0;
    const qint64 ifd = u32at(4);
    if (ifd + 2 > d.size()) return 0;
    const int n = u16at(ifd);
    for (int i = 0; i < n; ++i) {
        const qint64 e = ifd + 2 + 12 * i;
        if (e + 12 > d.size()) return 0;
        if (u16at(e) == 259) return u16at(e + 8);
    }
    return 0;
}

// The ICC profile of a PNG file's iCCP chunk (FreeImage writes it but does not read it back).
inline std::vector<BYTE> PngIccProfile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray d = f.readAll();
    auto be32 = [&](qsizetype at) {
        return ((quint32)(uchar)d[at] << 24) | ((quint32)(uchar)d[at + 1] << 16) | ((quint32)(uchar)d[at + 2] << 8) |
               (quint32)(uchar)d[at + 3];
    };
    for (qsizetype at = 8; at + 12 <= d.size();) {
        const quint32 length = be32(at);
        const QByteArray type = d.mid(at + 4, 4);
        if (type == "iCCP") {
            const QByteArray body = d.mid(at + 8, length);
            const qsizetype zero = body.indexOf('\0');
            if (zero < 0) return {};
            QByteArray packed = body.mid(zero + 2);
            packed.prepend(QByteArray("\x00\x10\x00\x00", 4));  // qUncompress's size hint: 1 MB
            const QByteArray profile = qUncompress(packed);
            return std::vector<BYTE>(profile.begin(), profile.end());
        }
        at += 12 + length;
    }
    return {};
}

// Whether the IPTC blocks of a little-endian TIFF (tag 33723, in every directory of the chain and
// in sub-directories such as the thumbnail's) hold whole records: true when there are none or
// every record fits in its block.
inline bool TiffIptcIntact(const QString& path, bool* present) {
    QFile f(path);
    *present = false;
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray d = f.readAll();
    auto u16at = [&](qint64 at) { return (int)(uchar)d[at] | ((int)(uchar)d[at + 1] << 8); };
    auto u32at = [&](qint64 at) { return (qint64)u16at(at) | ((qint64)u16at(at + 2) << 16); };
    if (d.size() < 8 || d[0] != 'I') return false;
    std::vector<qint64> pending{u32at(4)};
    for (int guard = 0; !pending.empty() && guard < 32; ++guard) {
        const qint64 ifd = pending.back();
        pending.pop_back();
        if (ifd <= 0 || ifd + 2 > d.size()) continue;
        const int n = u16at(ifd);
        if (ifd + 2 + 12 * n + 4 > d.size()) return false;
        for (int i = 0; i < n; ++i) {
            const qint64 e = ifd + 2 + 12 * i;
            if (u16at(e) == 330 && u32at(e + 4) == 1) pending.push_back(u32at(e + 8));  // one sub-directory
            if (u16at(e) != 33723) continue;
            *present = true;
            const qint64 bytes = u16at(e + 2) == 4 ? u32at(e + 4) * 4 : u32at(e + 4);
            const qint64 start = bytes > 4 ? u32at(e + 8) : e + 8;
            if (start + bytes > d.size()) return false;
            for (qint64 at = start; at < start + bytes && d[at] == 0x1C;) {
                if (at + 5 > start + bytes) return false;
                at += 5 + (((uchar)d[at + 3] << 8) | (uchar)d[at + 4]);
                if (at > start + bytes) return false;
            }
        }
        pending.push_back(u32at(ifd + 2 + 12 * n));
    }
    return true;
}

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
