#include "quicktime_movie.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

namespace QuickTimeMovie {

namespace {

class CAtomBytes {
public:
    void u8(quint8 v) { m_Bytes.append(char(v)); }
    void u16(quint16 v) {
        u8(quint8(v >> 8));
        u8(quint8(v));
    }
    void u32(quint32 v) {
        u16(quint16(v >> 16));
        u16(quint16(v));
    }
    void text(const char* s) { m_Bytes.append(s, int(std::strlen(s))); }
    void atom(quint32 size, const char* fourCC) {
        u32(size);
        text(fourCC);
    }
    void zeros(int n) { m_Bytes.append(n, '\0'); }
    // The identity matrix: a = d = 1.0 (16.16), w = 1.0 (2.30), the rest 0.
    void matrix() {
        const quint32 values[9] = {0x00010000u, 0, 0, 0, 0x00010000u, 0, 0, 0, 0x40000000u};
        for (quint32 v : values) u32(v);
    }
    const QByteArray& bytes() const { return m_Bytes; }

private:
    QByteArray m_Bytes;
};

}  // namespace

QByteArray FileHeader(quint32 dataBytes) {
    CAtomBytes a;
    a.atom(20, "ftyp");
    a.text("qt  ");
    a.u32(0x00000200u);
    a.text("qt  ");
    a.atom(8, "wide");
    a.atom(8 + dataBytes, "mdat");
    return a.bytes();
}

QByteArray MovieAtom(const QVector<quint32>& frameSizes) {
    CAtomBytes a;
    a.atom(kMovieAtomBytes, "moov");
    // Movie header.
    a.atom(108, "mvhd");
    a.u32(0);  // version and flags
    a.u32(0);  // creation time
    a.u32(0);  // modification time
    a.u32(kMovieTimeScale);
    a.u32(kMovieDuration);
    a.u32(0x00010000u);  // preferred rate 1.0
    a.u16(0x0100);       // preferred volume 1.0
    a.zeros(10);
    a.matrix();
    a.zeros(24);  // preview, poster, selection and current times
    a.u32(2);     // next track ID
    // The one video track.
    a.atom(587, "trak");
    a.atom(92, "tkhd");
    a.u32(3);  // enabled, in movie
    a.u32(0);
    a.u32(0);
    a.u32(1);  // track ID
    a.u32(0);
    a.u32(kMovieDuration);
    a.zeros(8);
    a.u16(0);  // layer
    a.u16(0);  // alternate group
    a.u16(0);  // volume
    a.u16(0);
    a.matrix();
    a.u32(quint32(kWidth) << 16);
    a.u32(quint32(kHeight) << 16);
    a.atom(36, "edts");
    a.atom(28, "elst");
    a.u32(0);
    a.u32(1);  // one edit
    a.u32(kMovieDuration);
    a.u32(0);            // media time
    a.u32(0x00010000u);  // media rate 1.0
    // Media.
    a.atom(451, "mdia");
    a.atom(32, "mdhd");
    a.u32(0);
    a.u32(0);
    a.u32(0);
    a.u32(kMediaTimeScale);
    a.u32(kFrames * kSampleDuration);
    a.u16(0);  // language
    a.u16(0);  // quality
    a.atom(45, "hdlr");
    a.u32(0);
    a.text("mhlr");
    a.text("vide");
    a.zeros(12);
    a.u8(12);
    a.text("VideoHandler");
    a.atom(366, "minf");
    a.atom(20, "vmhd");
    a.u32(1);  // version 0, flags 1
    a.u16(0);  // graphics mode
    a.zeros(6);
    a.atom(44, "hdlr");
    a.u32(0);
    a.text("dhlr");
    a.text("url ");
    a.zeros(12);
    a.u8(11);
    a.text("DataHandler");
    a.atom(36, "dinf");
    a.atom(28, "dref");
    a.u32(0);
    a.u32(1);
    a.atom(12, "url ");
    a.u32(1);  // data in this file
    // Sample table.
    a.atom(258, "stbl");
    a.atom(102, "stsd");
    a.u32(0);
    a.u32(1);
    a.atom(86, "jpeg");
    a.zeros(6);
    a.u16(1);  // data reference index
    a.u16(0);  // version
    a.u16(0);  // revision level
    a.text("FFMP");
    a.u32(512);  // temporal quality
    a.u32(512);  // spatial quality
    a.u16(kWidth);
    a.u16(kHeight);
    a.u32(72u << 16);
    a.u32(72u << 16);
    a.u32(0);  // data size
    a.u16(1);  // frame count
    a.zeros(32);
    a.u16(24);      // depth
    a.u16(0xFFFF);  // colour table ID -1
    a.atom(24, "stts");
    a.u32(0);
    a.u32(1);
    a.u32(kFrames);
    a.u32(kSampleDuration);
    a.atom(28, "stsc");
    a.u32(0);
    a.u32(1);
    a.u32(1);  // first chunk
    a.u32(kFrames);
    a.u32(1);  // sample description ID
    a.atom(76, "stsz");
    a.u32(0);
    a.u32(0);  // sizes in the table
    a.u32(kFrames);
    for (int k = 0; k < kFrames; ++k) a.u32(k < frameSizes.size() ? frameSizes[k] : 0);
    a.atom(20, "stco");
    a.u32(0);
    a.u32(1);
    a.u32(kHeaderBytes);  // the chunk begins right after the "mdat" header
    a.atom(33, "udta");
    a.atom(25, "\xA9swr");
    a.u16(13);
    a.u16(0x55C4);
    a.text("Lavf55.16.102");
    return a.bytes();
}

QVector<quint32> FrameSizes(const QStringList& frameFiles) {
    QVector<quint32> sizes;
    for (const QString& file : frameFiles) {
        QFile f(file);
        sizes.append(f.open(QIODevice::ReadOnly) ? quint32(f.size()) : 0u);
    }
    return sizes;
}

bool Write(const QString& path, const QStringList& frameFiles) {
    // Each frame is read once: its size in the table is the number of bytes copied, so the
    // offsets stay consistent even when a file cannot be read.
    QVector<QByteArray> frames;
    QVector<quint32> sizes;
    quint32 total = 0;
    for (const QString& file : frameFiles) {
        QFile f(file);
        QByteArray data = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        sizes.append(quint32(data.size()));
        total += quint32(data.size());
        frames.append(std::move(data));
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    bool ok = out.write(FileHeader(total)) == kHeaderBytes;
    for (const QByteArray& data : frames) ok = ok && out.write(data) == data.size();
    ok = ok && out.write(MovieAtom(sizes)) == kMovieAtomBytes;
    if (!ok) {
        out.cancelWriting();
        out.commit();
        return false;
    }
    return out.commit();
}

void ScaledSize(int width, int height, int* scaledWidth, int* scaledHeight) {
    int sw = 0, sh = 0;
    if (width > 0 && height > 0) {
        sh = int(float(height) * 800.0f / float(width));
        sw = 800;
        if (sh > 600) {
            sw = int(800.0f * 600.0f / float(sh));
            sh = 600;
        }
        sw = std::min(std::max(sw, 1), 800);
        sh = std::min(std::max(sh, 1), 600);
    }
    *scaledWidth = sw;
    *scaledHeight = sh;
}

void ComposeWipeFrame(int k, int width, int height, const u16* a, const u16* b, u16* frame) {
    // Columns [0, s) come from `left`, [s, width) from `right`.
    const u16* left = a;
    const u16* right = b;
    int s = width;
    if (k <= 4) {
        s = (k * width) / 5;
    } else if (k >= 10) {
        s = ((k - 9) * width) / 5;
        left = b;
        right = a;
    }
    const size_t row = size_t(width) * 3;
    for (int y = 0; y < height; ++y) {
        const size_t o = size_t(y) * row;
        if (s > 0) std::memcpy(frame + o, left + o, size_t(s) * 3 * sizeof(u16));
        if (s < width) std::memcpy(frame + o + size_t(s) * 3, right + o + size_t(s) * 3, size_t(width - s) * 3 * sizeof(u16));
    }
}

void PlaceOnCanvas(const u16* scaled, int sw, int sh, u16* canvas) {
    std::memset(canvas, 0, size_t(kWidth) * kHeight * 3 * sizeof(u16));
    const int x0 = (kWidth - sw) / 2, y0 = (kHeight - sh) / 2;
    for (int y = 0; y < sh; ++y)
        std::memcpy(canvas + (size_t(y0 + y) * kWidth + x0) * 3, scaled + size_t(y) * sw * 3, size_t(sw) * 3 * sizeof(u16));
}

}  // namespace QuickTimeMovie
