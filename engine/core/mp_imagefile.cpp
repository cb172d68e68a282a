#include "core/mp_imagefile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QVector>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/mp_settings.h"

extern "C" void __real_FreeImage_Unload(FIBITMAP* bitmap);

namespace ImageFile {
namespace {

// ---- messages -------------------------------------------------------------------------------

// One message of a load in a form that crosses from the decoder process to the program: the
// untranslated text (with %1, %2, ... for the arguments), translated where it is shown, so that
// the user reads it in the program's language. Without a text, the first argument is the image
// library's own message, shown as it is.
struct Note {
    QByteArray source;
    QStringList args;

    bool IsEmpty() const { return source.isEmpty() && args.isEmpty(); }
    // The message after the file's name.
    QString Text() const {
        if (source.isEmpty()) return args.value(0);
        // %1..%9 in one pass: an argument's own text (a library message) is never read again.
        const QString form = QCoreApplication::translate("ImageFile", source.constData());
        QString text;
        for (qsizetype i = 0; i < form.size(); ++i) {
            const int k = i + 1 < form.size() && form[i] == '%' ? form[i + 1].digitValue() : -1;
            if (k >= 1 && k <= args.size()) {
                text += args[k - 1];
                ++i;
            } else {
                text += form[i];
            }
        }
        return text;
    }
    QString For(const QString& name) const { return name + ": " + Text(); }
    // One line of the decoder's output: the fields apart by a unit separator, no line breaks.
    QByteArray Encoded() const {
        QByteArray line = source;
        for (const QString& arg : args) line += '\x1f' + arg.simplified().toUtf8().replace('\x1f', ' ');
        return line;
    }
    static Note Decoded(const QByteArray& line) {
        const QList<QByteArray> fields = line.split('\x1f');
        Note note;
        note.source = fields.value(0);
        for (int i = 1; i < fields.size() && i <= 8; ++i) note.args.append(QString::fromUtf8(fields[i]));
        return note;
    }
};

Note MakeNote(const char* source, const QStringList& args = {}) { return Note{QByteArray(source), args}; }
Note LibraryNote(const QString& text) { return Note{QByteArray(), {text}}; }

// The outcome of one load before it is put into words: the decoder process hands it over as it
// is, the program translates it.
struct Loaded {
    FIBITMAP* bitmap = nullptr;
    Note error;  // empty on success
    QVector<Note> warnings;
};

// The load running on this thread: FreeImage's messages go to its warnings.
thread_local Loaded* t_load = nullptr;
thread_local FREE_IMAGE_FORMAT t_loadFormat = FIF_UNKNOWN;

QString Text(const char* text) { return QCoreApplication::translate("ImageFile", text); }

QString NameOf(const QString& path) { return QFileInfo(path).fileName(); }

// Inside the decoder process: a message that makes the picture worthless ends the decode at
// once (set by DecoderMain; see DamageOf).
bool g_endOnDamage = false;
void EndDecoderWith(const Loaded& loaded, const Note& error);

// The image library's messages that say that the picture data are cut short or damaged: such a
// picture is refused (a truncated JPEG would show a grey lower part, a truncated TIFF black
// strips) with what is missing. Other messages stay warnings (a JPEG's stray bytes between its
// segments harm nothing).
Note DamageOf(FREE_IMAGE_FORMAT fif, const QString& message) {
    if (fif == FIF_JPEG) {
        if (message.startsWith("Premature end of JPEG file"))
            return MakeNote(QT_TRANSLATE_NOOP("ImageFile", "Die Datei endet, bevor die Bilddaten vollständig sind"));
        if (message.startsWith("Corrupt JPEG data") && !message.contains("extraneous bytes"))
            return MakeNote(QT_TRANSLATE_NOOP("ImageFile", "Die Bilddaten sind beschädigt (%1)"), {message});
    }
    if (fif == FIF_TIFF && message.contains("Image may be incomplete"))
        return MakeNote(QT_TRANSLATE_NOOP("ImageFile", "Die Bilddaten sind unvollständig oder beschädigt (%1)"), {message});
    return Note();
}

void MessageHook(FREE_IMAGE_FORMAT fif, const char* message) {
    const QString text = QString::fromUtf8(message ? message : "");
    if (t_load) {
        if (g_endOnDamage) {
            const Note damage = DamageOf(fif != FIF_UNKNOWN ? fif : t_loadFormat, text);
            if (!damage.IsEmpty()) EndDecoderWith(*t_load, damage);
        }
        t_load->warnings.append(LibraryNote(text));
        return;
    }
    const char* format = fif != FIF_UNKNOWN ? FreeImage_GetFormatFromFIF(fif) : nullptr;
    std::printf("\n*** %s%s%s\n ***\n", format ? format : "", format ? " Format\n" : "", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Sets the current load of this thread for the life of the object.
class LoadScope {
public:
    LoadScope(Loaded* loaded, FREE_IMAGE_FORMAT format) : m_previous(t_load), m_previousFormat(t_loadFormat) {
        InstallMessageHook();
        t_load = loaded;
        t_loadFormat = format;
    }
    ~LoadScope() {
        t_load = m_previous;
        t_loadFormat = m_previousFormat;
    }

private:
    Loaded* m_previous;
    FREE_IMAGE_FORMAT m_previousFormat;
};

LoadResult ResultOf(const Loaded& loaded, const QString& name) {
    LoadResult result;
    result.bitmap = loaded.bitmap;
    if (!loaded.bitmap) result.error = loaded.error.For(name);
    for (const Note& warning : loaded.warnings) result.warnings.append(warning.For(name));
    return result;
}

// ---- limits ---------------------------------------------------------------------------------

constexpr double kDefaultMaxAllocBytes = 1073741824.0;

QString MegapixelText(double pixels) { return QString::number(pixels / 1e6, 'f', 1); }

// Empty when the picture fits, else what is wrong with its declared size.
Note CheckSize(qint64 width, qint64 height, int bpp, qint64 maxPixels, qint64 available) {
    if (width < 1 || height < 1) return MakeNote(QT_TRANSLATE_NOOP("ImageFile", "Die Bilddatei nennt keine gültige Bildgröße"));
    const double pixels = double(width) * double(height);
    if (pixels > double(maxPixels)) {
        return MakeNote(QT_TRANSLATE_NOOP("ImageFile", "Das Bild ist zu groß (%1 x %2 Pixel, %3 Megapixel; höchstens %4 Megapixel)"),
                        {QString::number(width), QString::number(height), MegapixelText(pixels), MegapixelText(double(maxPixels))});
    }
    // The decoded bitmap and the engine's 16-bit RGB copy of it.
    const double bytes = pixels * (double(std::max(bpp, 8)) / 8.0 + 6.0);
    if (available >= 0 && bytes > double(available)) {
        return MakeNote(QT_TRANSLATE_NOOP("ImageFile",
                                          "Nicht genügend Speicher für das Bild (%1 x %2 Pixel, %3 Megapixel, %4 MB; verfügbar %5 MB)"),
                        {QString::number(width), QString::number(height), MegapixelText(pixels),
                         QString::number(bytes / 1048576.0, 'f', 0), QString::number(double(available) / 1048576.0, 'f', 0)});
    }
    return Note();
}

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

constexpr quint32 kExifOrientationTag = 0x0112;

// Writes the EXIF orientation (1..8) into the bitmap's main EXIF metadata, where a load in this
// process would have put it.
void SetExifOrientation(FIBITMAP* bitmap, int orientation) {
    if (!bitmap || orientation < 1 || orientation > 8) return;
    FITAG* tag = FreeImage_CreateTag();
    if (!tag) return;
    const WORD value = WORD(orientation);
    FreeImage_SetTagKey(tag, "Orientation");
    FreeImage_SetTagID(tag, WORD(kExifOrientationTag));
    FreeImage_SetTagType(tag, FIDT_SHORT);
    FreeImage_SetTagCount(tag, 1);
    FreeImage_SetTagLength(tag, sizeof value);
    FreeImage_SetTagValue(tag, &value);
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", tag);
    FreeImage_DeleteTag(tag);
}

// Inside the decoder process: lowers its address-space limit to what a picture of the declared
// size needs (the library's code and heap so far with room to spare, the bitmap, a copy of it for
// a turn or a conversion, and 16 bytes a pixel of the decoders' own work: a progressive JPEG's
// coefficients, a camera RAW file's four-channel image), so that a small file declaring a huge
// picture cannot take more than its size allows.
void LimitMemoryToDeclaredSize(qint64 width, qint64 height, int bpp) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    if (!g_endOnDamage || width < 1 || height < 1) return;
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return;
    bool ok = false;
    const double used = double(statm.readLine(64).split(' ').value(0).toLongLong(&ok)) * double(sysconf(_SC_PAGESIZE));
    if (!ok || used <= 0) return;
    const double pixels = double(width) * double(height);
    const double budget = used + 512.0 * 1048576.0 + pixels * (2.0 * double(std::max(bpp, 8)) / 8.0 + 16.0);
    rlimit current{};
    if (::getrlimit(RLIMIT_AS, &current) != 0) return;
    if (current.rlim_cur != RLIM_INFINITY && budget >= double(current.rlim_cur)) return;
    const rlimit lowered{rlim_t(budget), current.rlim_max};
    ::setrlimit(RLIMIT_AS, &lowered);
#else
    (void)width, (void)height, (void)bpp;
#endif
}

// Why the image library gave no picture: its last message when it said something.
Note UnreadableNote(const Loaded& loaded) {
    for (qsizetype i = loaded.warnings.size() - 1; i >= 0; --i) {
        if (!loaded.warnings[i].source.isEmpty()) continue;
        const QString text = loaded.warnings[i].Text().simplified();
        if (!text.isEmpty()) return MakeNote(QT_TRANSLATE_NOOP("ImageFile", "Die Bilddatei konnte nicht gelesen werden (%1)"), {text});
    }
    return MakeNote(QT_TRANSLATE_NOOP("ImageFile", "Datei konnte nicht geladen werden."));
}

Note TruncatedNote(qint64 fileBytes, qint64 neededBytes) {
    return MakeNote(QT_TRANSLATE_NOOP("ImageFile", "Die Datei endet, bevor die Bilddaten vollständig sind (%1 von %2 Bytes)"),
                    {QString::number(fileBytes), QString::number(neededBytes)});
}

// -- the layout of the formats whose size the file's length must match --

// The header of a Netpbm picture (P1..P6) or a PFM (PF, Pf): its numbers in decimal, separated
// by white space and comments, then one white-space character and the pixels.
struct NetpbmHeader {
    char kind = 0;           // '1'..'6', 'F' (colour float), 'f' (grey float)
    qint64 width = -1, height = -1, maxValue = 0;
    bool valid = false;      // every number present and plain
    qint64 dataOffset = 0;
};

NetpbmHeader ReadNetpbmHeader(const QByteArray& head) {
    NetpbmHeader h;
    if (head.size() < 3 || head[0] != 'P') return h;
    h.kind = head[1];
    const bool floats = h.kind == 'F' || h.kind == 'f';
    const int tokens = floats ? 3 : (h.kind == '1' || h.kind == '4') ? 2 : 3;
    qsizetype at = 2;
    QByteArray values[3];
    for (int t = 0; t < tokens; ++t) {
        while (at < head.size()) {  // white space and comments
            const char c = head[at];
            if (c == '#') {
                while (at < head.size() && head[at] != '\n' && head[at] != '\r') ++at;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                ++at;
            } else {
                break;
            }
        }
        const qsizetype start = at;
        while (at < head.size() && !QByteArrayView(" \t\n\r\v\f#").contains(head[at])) ++at;
        if (at == start || at >= head.size()) return h;  // no number, or no room for the pixels
        values[t] = head.mid(start, at - start);
    }
    h.dataOffset = at + 1;  // the one white-space character after the last number
    auto number = [](const QByteArray& text) -> qint64 {
        if (text.isEmpty() || text.size() > 15) return text.isEmpty() ? -1 : std::numeric_limits<qint64>::max();
        for (const char c : text)
            if (c < '0' || c > '9') return -1;
        return text.toLongLong();
    };
    h.width = number(values[0]);
    h.height = number(values[1]);
    if (floats) {
        bool ok = false;
        const double scale = values[2].toDouble(&ok);
        h.valid = ok && scale != 0.0 && std::isfinite(scale);
    } else {
        h.maxValue = tokens == 3 ? number(values[2]) : 1;
        h.valid = h.maxValue >= 1 && h.maxValue <= 65535;
    }
    h.valid = h.valid && h.width >= 1 && h.height >= 1;
    return h;
}

// The bytes a Netpbm or PFM picture of that header needs after its header; for the text forms
// (P1..P3) the least they can take (one digit a sample, separated from the next).
double NetpbmDataBytes(const NetpbmHeader& h) {
    const double w = double(h.width), rows = double(h.height);
    const double sampleBytes = h.maxValue > 255 ? 2.0 : 1.0;
    switch (h.kind) {
        case '1': return w * rows;
        case '2': return w * rows * 2.0 - 1.0;
        case '3': return w * rows * 6.0 - 1.0;
        case '4': return std::ceil(w / 8.0) * rows;
        case '5': return w * rows * sampleBytes;
        case '6': return w * rows * 3.0 * sampleBytes;
        case 'F': return w * rows * 12.0;
        case 'f': return w * rows * 4.0;
        default: return 0.0;
    }
}

Note CheckNetpbm(const QString& path, qint64 fileBytes, qint64 maxPixels) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return MakeNote(QT_TRANSLATE_NOOP("ImageFile", "Datei konnte nicht geladen werden."));
    const NetpbmHeader h = ReadNetpbmHeader(file.read(4096));
    if (!QByteArrayView("123456Ff").contains(h.kind)) return Note();  // not ours to judge
    if (!h.valid) return MakeNote(QT_TRANSLATE_NOOP("ImageFile", "Die Bilddatei nennt keine gültige Bildgröße"));
    const bool wide = h.maxValue > 255;
    const int bpp = h.kind == 'F' ? 96 : h.kind == 'f' ? 32 : (h.kind == '1' || h.kind == '4') ? 1
                    : (h.kind == '2' || h.kind == '5') ? (wide ? 16 : 8) : (wide ? 48 : 24);
    const Note size = CheckSize(h.width, h.height, bpp, maxPixels, AvailableMemory());
    if (!size.IsEmpty()) return size;
    const double needed = double(h.dataOffset) + NetpbmDataBytes(h);
    if (double(fileBytes) < needed) return TruncatedNote(fileBytes, qint64(needed));
    LimitMemoryToDeclaredSize(h.width, h.height, bpp);
    return Note();
}

// A TIFF's first picture: every strip or tile its directory names lies within the file.
Note CheckTiffStrips(const QString& path, qint64 fileBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Note();
    const QByteArray head = file.read(8);
    if (head.size() < 8) return Note();
    const bool little = head.startsWith("II");
    if (!little && !head.startsWith("MM")) return Note();
    auto u16At = [little](const QByteArray& b, qsizetype at) -> quint32 {
        const quint32 b0 = quint8(b[at]), b1 = quint8(b[at + 1]);
        return little ? (b0 | b1 << 8) : (b0 << 8 | b1);
    };
    auto u32At = [little](const QByteArray& b, qsizetype at) -> quint32 {
        quint32 v = 0;
        for (int k = 0; k < 4; ++k) v |= quint32(quint8(b[at + (little ? k : 3 - k)])) << (8 * k);
        return v;
    };
    if (u16At(head, 2) != 42) return Note();  // BigTIFF and the rest: left to the library
    const quint32 directory = u32At(head, 4);
    if (directory < 8 || qint64(directory) + 2 > fileBytes || !file.seek(directory)) return Note();
    const QByteArray count = file.read(2);
    if (count.size() != 2) return Note();
    const quint32 entries = u16At(count, 0);
    const QByteArray table = file.read(qint64(entries) * 12);
    if (table.size() != qint64(entries) * 12) return TruncatedNote(fileBytes, qint64(directory) + 2 + qint64(entries) * 12);
    // Offsets and byte counts: tags 273/279 (strips) or 324/325 (tiles), SHORT or LONG values.
    constexpr quint32 kMaxParts = 1u << 22;
    quint64 listEnd = 0;
    auto values = [&](quint32 tag, QVector<quint64>& out) -> bool {
        for (quint32 i = 0; i < entries; ++i) {
            const qsizetype at = qsizetype(i) * 12;
            if (u16At(table, at) != tag) continue;
            const quint32 type = u16At(table, at + 2), count = u32At(table, at + 4);
            const int size = type == 3 ? 2 : type == 4 ? 4 : 0;
            if (size == 0 || count == 0 || count > kMaxParts) return false;
            QByteArray data;
            if (quint64(count) * size <= 4) {
                data = table.mid(at + 8, 4);
            } else {
                const quint32 offset = u32At(table, at + 8);
                if (qint64(offset) + qint64(count) * size > fileBytes || !file.seek(offset)) {
                    listEnd = std::max(listEnd, quint64(offset) + quint64(count) * size);  // the list itself is cut off
                    out.clear();
                    return true;
                }
                data = file.read(qint64(count) * size);
                if (data.size() != qint64(count) * size) return false;
            }
            out.clear();
            for (quint32 k = 0; k < count; ++k)
                out.append(size == 2 ? u16At(data, qsizetype(k) * 2) : u32At(data, qsizetype(k) * 4));
            return true;
        }
        return false;
    };
    QVector<quint64> offsets, counts;
    const bool strips = values(273, offsets) && values(279, counts);
    if (!strips && !(values(324, offsets) && values(325, counts))) return Note();
    // Uncompressed strips need only their rows: some writers give the last, shorter strip the
    // byte count of a whole one, and the reader takes no more than the rows it has.
    auto first = [&](quint32 tag, quint64 otherwise) {
        QVector<quint64> v;
        return values(tag, v) && !v.isEmpty() ? v[0] : otherwise;
    };
    QVector<quint64> stripBytes;
    if (strips && first(259, 1) == 1) {
        const quint64 width = first(256, 0), height = first(257, 0), bits = first(258, 1), samples = first(277, 1);
        const quint64 rowsPerStrip = std::min(first(278, height), height);
        const bool planar = first(284, 1) == 2;
        const quint64 rowBytes = (width * bits * (planar ? 1 : samples) + 7) / 8;
        const quint64 stripsPerPlane = rowsPerStrip > 0 ? (height + rowsPerStrip - 1) / rowsPerStrip : 0;
        if (width > 0 && height > 0 && bits <= 64 && samples <= 64 && width <= (1u << 24) && stripsPerPlane > 0) {
            for (qsizetype k = 0; k < counts.size(); ++k) {
                const quint64 inPlane = quint64(k) % stripsPerPlane;
                const double bytes = double(std::min(rowsPerStrip, height - inPlane * rowsPerStrip)) * double(rowBytes);
                stripBytes.append(bytes < double(counts[k]) ? quint64(bytes) : counts[k]);
            }
        }
    }
    quint64 end = listEnd;
    for (qsizetype k = 0; k < std::min(offsets.size(), counts.size()); ++k)
        end = std::max(end, offsets[k] + (k < stripBytes.size() ? std::min(counts[k], stripBytes[k]) : counts[k]));
    if (end > quint64(fileBytes)) return TruncatedNote(fileBytes, qint64(end));
    return Note();
}

// Checks what the file's length says about the picture before the image library sees it.
Note CheckLayout(const QString& path, FREE_IMAGE_FORMAT format, qint64 fileBytes, qint64 maxPixels) {
    switch (format) {
        case FIF_PBM: case FIF_PBMRAW: case FIF_PGM: case FIF_PGMRAW: case FIF_PPM: case FIF_PPMRAW: case FIF_PFM:
            return CheckNetpbm(path, fileBytes, maxPixels);
        case FIF_TIFF:
            return CheckTiffStrips(path, fileBytes);
        default:
            return Note();
    }
}

// Reads the header (no pixels) and checks the declared size; the format must be known.
bool HeaderCheck(const QString& path, FREE_IMAGE_FORMAT format, int flags, qint64 maxPixels, Loaded& loaded) {
    if (!FreeImage_FIFSupportsNoPixels(format)) return true;  // checked after the load instead
    FIBITMAP* header = FreeImage_Load(format, Encoded(path).constData(), flags | FIF_LOAD_NOPIXELS);
    if (!header) {
        loaded.error = UnreadableNote(loaded);
        return false;
    }
    const qint64 width = FreeImage_GetWidth(header), height = FreeImage_GetHeight(header);
    const int bpp = int(FreeImage_GetBPP(header));
    FreeImage_Unload(header);
    loaded.error = CheckSize(width, height, bpp, maxPixels, AvailableMemory());
    if (!loaded.error.IsEmpty()) return false;
    LimitMemoryToDeclaredSize(width, height, bpp);
    return true;
}

Loaded LoadHere(const QString& path, FREE_IMAGE_FORMAT format, int flags, qint64 maxPixels) {
    Loaded loaded;
    if (format == FIF_UNKNOWN) format = FileType(path);
    LoadScope scope(&loaded, format);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) {
        loaded.error = MakeNote(QT_TRANSLATE_NOOP("ImageFile", "Datei ist kein Bild"));
        return loaded;
    }
    const qint64 fileBytes = QFileInfo(path).size();
    if (fileBytes == 0) {
        loaded.error = MakeNote(QT_TRANSLATE_NOOP("ImageFile", "Die Datei ist leer"));
        return loaded;
    }
    loaded.error = CheckLayout(path, format, fileBytes, maxPixels);
    if (!loaded.error.IsEmpty()) return loaded;
    if (!HeaderCheck(path, format, flags, maxPixels, loaded)) return loaded;
    loaded.bitmap = FreeImage_Load(format, Encoded(path).constData(), flags);
    if (!loaded.bitmap) {
        loaded.error = UnreadableNote(loaded);
        return loaded;
    }
    for (const Note& warning : loaded.warnings) {
        const Note damage = DamageOf(format, warning.Text());
        if (damage.IsEmpty()) continue;
        FreeImage_Unload(loaded.bitmap);
        loaded.bitmap = nullptr;
        loaded.error = damage;
        return loaded;
    }
    FIICCPROFILE* icc = FreeImage_GetICCProfile(loaded.bitmap);
    if (icc && icc->size > long(kMaxIccBytes)) {
        loaded.warnings.append(MakeNote(QT_TRANSLATE_NOOP("ImageFile", "Das Farbprofil ist zu groß und wird nicht verwendet (%1 MB)"),
                                        {QString::number(double(icc->size) / 1048576.0, 'f', 1)}));
        FreeImage_DestroyICCProfile(loaded.bitmap);
    }
    if (!FreeImage_FIFSupportsNoPixels(format)) {
        loaded.error = CheckSize(FreeImage_GetWidth(loaded.bitmap), FreeImage_GetHeight(loaded.bitmap),
                                 int(FreeImage_GetBPP(loaded.bitmap)), maxPixels, -1);
        if (!loaded.error.IsEmpty()) {
            FreeImage_Unload(loaded.bitmap);
            loaded.bitmap = nullptr;
            return loaded;
        }
    }
    // The image library reads a PFM's rows top first; the format stores them bottom first.
    if (format == FIF_PFM) FreeImage_FlipVertical(loaded.bitmap);
    return loaded;
}

// ---- the decoder process --------------------------------------------------------------------

// The shared file the decoder hands the pixels back in: this header and the palette on its first
// page, the bits from the next page boundary on (so that the caller's bitmap wraps them where they
// are), then the colour profile. Besides the pixels the loader needs the EXIF orientation and the
// ICC profile; both are bounded (orientation 1..8, profile at most kMaxIccBytes) on both sides.
struct DecodedHeader {
    char magic[8];
    quint32 width, height, bpp, type, pitch;
    quint32 redMask, greenMask, blueMask;
    qint32 dotsPerMeterX, dotsPerMeterY;
    quint32 paletteEntries;
    quint32 orientation;  // 0: none
    quint32 iccBytes;
    quint32 iccFlags;
    quint64 bitsOffset;
    quint64 bitsBytes;
};
constexpr char kMagic[8] = {'L', 'M', 'D', 'E', 'C', '0', '3', 0};

// The job the parent writes to the decoder's standard input.
struct DecoderJob {
    char magic[8];
    qint32 format, flags;
    qint64 maxPixels;
    quint32 pathBytes;
};
constexpr char kJobMagic[8] = {'L', 'M', 'J', 'O', 'B', '0', '1', 0};
constexpr quint32 kMaxJobPathBytes = 65536;
constexpr int kAreaFd = 3;               // the shared file's descriptor in the decoder
constexpr int kMaxOutputBytes = 1 << 20;  // of warnings and errors kept from one decode

quint64 PageBytes() {
    static const quint64 page = quint64(std::max(4096L, sysconf(_SC_PAGESIZE)));
    return page;
}

QMutex g_decoderMutex;
QString g_decoderProgram;
bool g_decoderProgramSet = false;
std::atomic<int> g_cpuSeconds{kDecoderCpuSeconds};
std::atomic<int> g_wallMilliseconds{kDecoderWallMilliseconds};

// -- the caller's side: bitmaps that wrap shared pages --

std::mutex g_sharedMutex;
std::unordered_map<FIBITMAP*, std::pair<void*, size_t>> g_sharedBitmaps;
std::atomic<int> g_sharedCount{0};

void RegisterShared(FIBITMAP* bitmap, void* map, size_t bytes) {
    std::lock_guard<std::mutex> lock(g_sharedMutex);
    g_sharedBitmaps[bitmap] = {map, bytes};
    g_sharedCount.store(int(g_sharedBitmaps.size()));
}

// The mapping of a shared bitmap being unloaded, forgotten; {nullptr, 0} for any other bitmap.
std::pair<void*, size_t> UnregisterShared(FIBITMAP* bitmap) {
    if (!bitmap || g_sharedCount.load() == 0) return {nullptr, 0};
    std::lock_guard<std::mutex> lock(g_sharedMutex);
    auto it = g_sharedBitmaps.find(bitmap);
    if (it == g_sharedBitmaps.end()) return {nullptr, 0};
    const auto mapping = it->second;
    g_sharedBitmaps.erase(it);
    g_sharedCount.store(int(g_sharedBitmaps.size()));
    return mapping;
}

// -- the caller's side: the decoder processes --

int PidfdOpen(pid_t pid) { return int(syscall(SYS_pidfd_open, pid, 0)); }

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// One started decoder process: its pid (and pidfd), the socket of its standard input and output,
// and the shared file it will decode into.
struct Decoder {
    QByteArray program;
    pid_t pid = -1;
    int pidfd = -1;
    int channel = -1;
    int area = -1;
    void* premap = nullptr;  // the claimed pixels, mapped and touched while the decoder decodes
    size_t premapBytes = 0;

    bool Running() const { return pid > 0; }
    // Ends the process if it still runs and reaps it.
    void Dispose() {
        if (pid > 0) {
            CloseFd(channel);  // a waiting decoder ends by itself on the closed input
            ::kill(pid, SIGKILL);
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        pid = -1;
        CloseFd(pidfd);
        CloseFd(channel);
        CloseFd(area);
        if (premap) ::munmap(premap, premapBytes);
        premap = nullptr;
        premapBytes = 0;
    }
};

// Starts the decoder program with its fixed argument list (no shell): standard input and output
// are one end of a socket pair, standard error goes nowhere, descriptor 3 is a new empty memfd,
// every other descriptor is closed, signals are as on a fresh start.
bool SpawnDecoder(const QByteArray& program, Decoder& d) {
    d = Decoder();
    d.program = program;
    int sockets[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return false;
    d.channel = sockets[0];
    d.area = ::memfd_create("lumora-decode", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (d.area < 0) {
        ::close(sockets[1]);
        d.Dispose();
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], 0);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, d.area, kAreaFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, kAreaFd + 1);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    QByteArray areaArg = QByteArray::number(kAreaFd);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>("--area-fd"), areaArg.data(), nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.constData(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(sockets[1]);
    if (rc != 0) {
        d.Dispose();
        return false;
    }
    d.pid = pid;
    d.pidfd = PidfdOpen(pid);
    return true;
}

// The spare: one decoder started ahead of time, waiting for its job.
std::mutex g_spareMutex;
Decoder g_spare;
// Decoders that have reported their result and are ending: reaped later, without waiting for
// the system to take their address space down.
std::vector<Decoder> g_ending;


void ReapEnding(bool all);

struct SpareReaper {
    ~SpareReaper() {
        {
            std::lock_guard<std::mutex> lock(g_spareMutex);
            g_spare.Dispose();
        }
        ReapEnding(true);
    }
};
SpareReaper g_spareReaper;

// The spare for this program, or a newly started decoder; false when none can be started.
void ReapEnding(bool all);

bool TakeDecoder(const QByteArray& program, Decoder& d) {
    ReapEnding(false);
    {
        std::lock_guard<std::mutex> lock(g_spareMutex);
        if (g_spare.Running() && g_spare.program == program) {
            d = g_spare;
            g_spare = Decoder();
            return true;
        }
    }
    return SpawnDecoder(program, d);
}

// Starts a spare for the program unless one waits already; an old program's spare is ended.
void StartSpare(const QByteArray& program) {
    {
        std::lock_guard<std::mutex> lock(g_spareMutex);
        if (g_spare.Running() && g_spare.program == program) return;
    }
    Decoder fresh;
    if (!SpawnDecoder(program, fresh)) return;
    Decoder old;
    {
        std::lock_guard<std::mutex> lock(g_spareMutex);
        old = g_spare;
        g_spare = fresh;
        if (old.Running() && old.program == program) {  // another thread was quicker: keep its spare
            g_spare = old;
            old = fresh;
        }
    }
    old.Dispose();
}

void EndSpare() {
    Decoder old;
    {
        std::lock_guard<std::mutex> lock(g_spareMutex);
        old = g_spare;
        g_spare = Decoder();
    }
    old.Dispose();
    ReapEnding(true);
}

bool SendAll(int fd, const char* data, size_t bytes) {
    while (bytes > 0) {
        const ssize_t n = ::send(fd, data, bytes, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        bytes -= size_t(n);
    }
    return true;
}

bool SendJob(const Decoder& d, const QByteArray& path, FREE_IMAGE_FORMAT format, int flags, qint64 maxPixels) {
    DecoderJob job{};
    std::memcpy(job.magic, kJobMagic, sizeof kJobMagic);
    job.format = format;
    job.flags = flags;
    job.maxPixels = maxPixels;
    job.pathBytes = quint32(path.size());
    QByteArray message(reinterpret_cast<const char*>(&job), sizeof job);
    message += path;
    if (!SendAll(d.channel, message.constData(), size_t(message.size()))) return false;
    ::shutdown(d.channel, SHUT_WR);
    return true;
}

// Sets the decoder's limits before it sees the file: address space (room for the libraries, the
// decoded bitmap and the decoder's own work buffers), CPU seconds, file size (the shared file),
// no core file.
void SetLimits(pid_t pid, qint64 maxPixels) {
    const qint64 available = AvailableMemory();
    rlim_t addressSpace = rlim_t(1) << 30;
    addressSpace += rlim_t(maxPixels) * 24;
    if (available > 0) addressSpace = std::min<rlim_t>(addressSpace, std::max<rlim_t>(rlim_t(available), rlim_t(3) << 29));
    const rlim_t cpuSeconds = rlim_t(std::max(1, g_cpuSeconds.load()));
    const rlim_t fileBytes = rlim_t(maxPixels) * 16 + kMaxIccBytes + (rlim_t(1) << 20);
    const rlimit memory{addressSpace, addressSpace};
    const rlimit cpu{cpuSeconds, cpuSeconds + 1};
    const rlimit file{fileBytes, fileBytes};
    const rlimit core{0, 0};
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    ::prlimit(pid, RLIMIT_AS, &memory, nullptr);  // a sanitizer's shadow memory takes terabytes of address space
#else
    (void)memory;
#endif
    ::prlimit(pid, RLIMIT_CPU, &cpu, nullptr);
    ::prlimit(pid, RLIMIT_FSIZE, &file, nullptr);
    ::prlimit(pid, RLIMIT_CORE, &core, nullptr);
}

qint64 NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The decoder has laid out the pixels in its shared file ("A" on its output): this process maps
// them now and touches every page, while the decoder fills them, so that the caller's first pass
// over the picture does not wait for the pages to be mapped. The file may grow but no longer
// shrink (a mapped page cannot vanish).
void PremapArea(Decoder& d, qint64 maxPixels) {
    const quint64 page = PageBytes();
    struct stat st{};
    if (::fcntl(d.area, F_ADD_SEALS, F_SEAL_SHRINK) != 0 || ::fstat(d.area, &st) != 0) return;
    const quint64 size = quint64(st.st_size);
    if (size <= page || size - page > quint64(maxPixels) * 16) return;
    const size_t bytes = size_t(size - page);
    void* map = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, d.area, off_t(page));
    if (map == MAP_FAILED) return;
    const volatile char* bytes8 = static_cast<const volatile char*>(map);
    for (size_t offset = 0; offset < bytes; offset += page) (void)bytes8[offset];
    d.premap = map;
    d.premapBytes = bytes;
}

// Reaps the ending decoders that have ended; with `all`, ends and reaps every one.
void ReapEnding(bool all) {
    std::vector<Decoder> ending;
    {
        std::lock_guard<std::mutex> lock(g_spareMutex);
        ending.swap(g_ending);
    }
    std::vector<Decoder> left;
    for (Decoder& d : ending) {
        int status = 0;
        pid_t r;
        while ((r = ::waitpid(d.pid, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (r == d.pid || r < 0) {
            d.pid = -1;
            d.Dispose();
        } else if (all) {
            d.Dispose();
        } else {
            left.push_back(d);
        }
    }
    std::lock_guard<std::mutex> lock(g_spareMutex);
    g_ending.insert(g_ending.end(), left.begin(), left.end());
}

// Keeps a decoder that has reported its result until it has ended; its descriptors and
// mappings go at once. More than a few still ending are ended at once.
void LetEnd(Decoder& d) {
    Decoder ending;  // the pid alone: it is reaped by pid
    ending.pid = d.pid;
    d.pid = -1;
    d.Dispose();
    bool crowded = false;
    {
        std::lock_guard<std::mutex> lock(g_spareMutex);
        g_ending.push_back(ending);
        crowded = g_ending.size() > 8;
    }
    ReapEnding(crowded);
}

enum class Outcome { Ended, Reported, TimedOut };

// Reads the decoder's output until it closes it, then waits for its end, both within the wall
// limit. A decoder whose output ends with "OK" has handed everything back: it is not waited for
// (Reported). On timeout the decoder is killed and reaped.
Outcome AwaitDecoder(Decoder& d, int wallMs, qint64 maxPixels, QByteArray& output, int& status) {
    const qint64 deadline = NowMs() + wallMs;
    bool open = true;
    bool premapped = false;
    while (true) {
        const qint64 left = deadline - NowMs();
        if (left <= 0) break;
        pollfd fds[2] = {{open ? d.channel : -1, POLLIN, 0}, {d.pidfd, POLLIN, 0}};
        const int n = ::poll(fds, 2, int(std::min<qint64>(left, 1 << 30)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        if (open && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buffer[16384];
            const ssize_t got = ::read(d.channel, buffer, sizeof buffer);
            if (got > 0) {
                if (output.size() < kMaxOutputBytes) output.append(buffer, int(std::min<ssize_t>(got, kMaxOutputBytes - output.size())));
                if (!premapped && (output.startsWith("A\n") || output.contains("\nA\n"))) {
                    premapped = true;
                    PremapArea(d, maxPixels);
                }
            } else if (got == 0 || errno != EINTR) {
                open = false;
                if (output.endsWith("\nOK\n") || output == "OK\n") return Outcome::Reported;
            }
        }
        const bool exited = d.pidfd < 0 || (fds[1].revents & POLLIN);
        if (!open && exited) {
            pid_t r;
            while ((r = ::waitpid(d.pid, &status, d.pidfd < 0 ? WNOHANG : 0)) < 0 && errno == EINTR) {
            }
            if (r == d.pid) {
                d.pid = -1;
                return Outcome::Ended;
            }
            if (d.pidfd >= 0) break;  // cannot happen with a pidfd that reported the end
            ::usleep(1000);           // no pidfd: look again shortly
        }
    }
    d.Dispose();
    return Outcome::TimedOut;
}

// The decoder's shared file as a bitmap wrapping its pages, with palette, resolution,
// orientation and colour profile; null when the file does not check out.
FIBITMAP* BitmapFromArea(Decoder& d, qint64 maxPixels) {
    const int area = d.area;
    // Nobody may change the file's size under the mapping any more.
    struct stat st{};
    if (::fcntl(area, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0 || ::fstat(area, &st) != 0 ||
        st.st_size < qint64(sizeof(DecodedHeader)))
        return nullptr;
    const quint64 size = quint64(st.st_size);
    DecodedHeader h{};
    if (::pread(area, &h, sizeof h, 0) != ssize_t(sizeof h)) return nullptr;
    const quint64 paletteBytes = quint64(std::min<quint32>(h.paletteEntries, 256)) * sizeof(RGBQUAD);
    const quint64 page = PageBytes();
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.paletteEntries > 256 || h.iccBytes > kMaxIccBytes ||
        h.orientation > 8 || h.width < 1 || h.height < 1 || quint64(h.width) * h.height > quint64(maxPixels) ||
        h.bpp < 1 || h.bpp > 128 || h.bitsOffset % page != 0 || h.bitsOffset < sizeof h + paletteBytes ||
        h.bitsBytes == 0 || h.bitsBytes != quint64(h.pitch) * h.height || quint64(h.pitch) * 8 < quint64(h.width) * h.bpp ||
        h.bitsOffset > size || h.bitsBytes > size - h.bitsOffset || h.iccBytes != size - h.bitsOffset - h.bitsBytes)
        return nullptr;
    void* map = nullptr;
    if (d.premap && h.bitsOffset == page && h.bitsBytes == d.premapBytes) {  // the pages touched already
        map = d.premap;
        d.premap = nullptr;
        d.premapBytes = 0;
    } else {
        map = ::mmap(nullptr, size_t(h.bitsBytes), PROT_READ | PROT_WRITE, MAP_SHARED, area, off_t(h.bitsOffset));
        if (map == MAP_FAILED) return nullptr;
    }
    ::madvise(map, size_t(h.bitsBytes), MADV_DONTFORK);  // a forked child does not share the picture
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBitsEx(FALSE, static_cast<BYTE*>(map), FREE_IMAGE_TYPE(h.type), int(h.width),
                                                      int(h.height), int(h.pitch), h.bpp, h.redMask, h.greenMask,
                                                      h.blueMask, FALSE);
    bool ok = bitmap && FreeImage_GetBits(bitmap) == map && FreeImage_GetPitch(bitmap) == h.pitch &&
              FreeImage_GetBPP(bitmap) == h.bpp && FreeImage_GetLine(bitmap) <= h.pitch &&
              (h.paletteEntries == 0 || FreeImage_GetColorsUsed(bitmap) == h.paletteEntries);
    if (ok && h.paletteEntries)
        ok = ::pread(area, FreeImage_GetPalette(bitmap), paletteBytes, sizeof h) == ssize_t(paletteBytes);
    if (ok && h.iccBytes > 0) {
        QByteArray icc(int(h.iccBytes), Qt::Uninitialized);
        ok = ::pread(area, icc.data(), h.iccBytes, off_t(h.bitsOffset + h.bitsBytes)) == ssize_t(h.iccBytes);
        FIICCPROFILE* profile = ok ? FreeImage_CreateICCProfile(bitmap, icc.data(), long(h.iccBytes)) : nullptr;
        if (profile) profile->flags = WORD(h.iccFlags);
    }
    if (!ok) {
        if (bitmap) FreeImage_Unload(bitmap);  // not registered yet: the header alone
        ::munmap(map, size_t(h.bitsBytes));
        return nullptr;
    }
    FreeImage_SetDotsPerMeterX(bitmap, unsigned(std::max(0, h.dotsPerMeterX)));
    FreeImage_SetDotsPerMeterY(bitmap, unsigned(std::max(0, h.dotsPerMeterY)));
    SetExifOrientation(bitmap, int(h.orientation));
    RegisterShared(bitmap, map, size_t(h.bitsBytes));
    return bitmap;
}

LoadResult LoadThroughDecoder(const QString& program, const QString& path, FREE_IMAGE_FORMAT format, int flags) {
    LoadResult result;
    const QString name = NameOf(path);
    const QByteArray program8 = QFile::encodeName(program);
    const qint64 maxPixels = MaxPicturePixels();
    Decoder d;
    bool sent = false;
    // A spare that has died meanwhile (it cannot read its job) is replaced once.
    for (int attempt = 0; attempt < 2 && !sent; ++attempt) {
        if (!TakeDecoder(program8, d)) break;
        SetLimits(d.pid, maxPixels);
        sent = SendJob(d, Encoded(path), format, flags, maxPixels);
        if (!sent) d.Dispose();
    }
    StartSpare(program8);  // the next load's decoder starts while this one decodes
    if (!sent) {
        result.error = name + ": " + Text("Der Bilddekoder konnte nicht gestartet werden");
        return result;
    }
    QByteArray output;
    int status = 0;
    const int wallMs = std::max(100, g_wallMilliseconds.load());
    const Outcome outcome = AwaitDecoder(d, wallMs, maxPixels, output, status);
    const QString tooLong = name + ": " + Text("Das Dekodieren der Bilddatei dauerte zu lange und wurde nach %1 s abgebrochen")
                                              .arg(QString::number(double(wallMs) / 1000.0, 'f', wallMs % 1000 ? 1 : 0));
    if (outcome == Outcome::TimedOut) {
        result.error = tooLong;
        return result;
    }
    // The decoder's messages, put into words here (in the program's language).
    QString error;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("W ")) result.warnings.append(Note::Decoded(line.mid(2)).For(name));
        else if (line.startsWith("E ")) error = Note::Decoded(line.mid(2)).For(name);
    }
    const QString unreadable = name + ": " + Text("Datei konnte nicht geladen werden.");
    if (outcome == Outcome::Reported) {
        result.bitmap = BitmapFromArea(d, maxPixels);
        LetEnd(d);
        if (!result.bitmap) result.error = unreadable;
        return result;
    }
    if (!WIFEXITED(status)) {
        d.Dispose();
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {  // its CPU time ran out
            result.error = tooLong;
        } else {
            result.error = name + ": " + Text("Die Bilddatei hat den Bilddekoder zum Absturz gebracht oder seine Grenzen überschritten");
        }
        return result;
    }
    if (WEXITSTATUS(status) != 0) {
        d.Dispose();
        result.error = error.isEmpty() ? unreadable : error;
        return result;
    }
    result.bitmap = BitmapFromArea(d, maxPixels);  // ended well, its "OK" beyond the kept output
    d.Dispose();
    if (!result.bitmap) result.error = unreadable;
    return result;
}

// -- the decoder's side --

// The shared file of this decoder and the bitmap laid into it.
struct Area {
    int fd = -1;
    bool armed = false;
    qint64 maxPixels = 0;
    FIBITMAP* bitmap = nullptr;  // the claimed bitmap (its header belongs to FreeImage)
    void* bits = nullptr;
    size_t bitsBytes = 0;
};
Area g_area;

}  // namespace

// ---- public ---------------------------------------------------------------------------------

FREE_IMAGE_FORMAT FileType(const QString& path) {
    if (!QFileInfo(path).isFile()) return FIF_UNKNOWN;
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(Encoded(path).constData(), 0);
    if (format == FIF_UNKNOWN) format = FormatFromName(path);
    if (format != FIF_UNKNOWN && !FreeImage_FIFSupportsReading(format)) format = FIF_UNKNOWN;
    return format;
}

FREE_IMAGE_FORMAT FormatFromName(const QString& path) { return FreeImage_GetFIFFromFilename(Encoded(path).constData()); }

qint64 MaxPicturePixels() {
    double bytes = std::max(MP_UI_GetMaxMemAllocSize(MP_CALCMODE_CPU), MP_UI_GetMaxMemAllocSize(MP_UI_GetCalcMode()));
    if (bytes <= 0) bytes = kDefaultMaxAllocBytes;
    return qint64(bytes / 12.0);
}

qint64 AvailableMemory() {
    QFile meminfo("/proc/meminfo");
    if (!meminfo.open(QIODevice::ReadOnly)) return -1;
    for (int i = 0; i < 64 && !meminfo.atEnd(); ++i) {
        const QByteArray line = meminfo.readLine(256);
        if (!line.startsWith("MemAvailable:")) continue;
        bool ok = false;
        const qint64 kb = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok && kb >= 0 ? kb * 1024 : -1;
    }
    return -1;
}

QString CheckDeclaredSize(const QString& path, qint64 width, qint64 height, int bpp) {
    const Note note = CheckSize(width, height, bpp, MaxPicturePixels(), AvailableMemory());
    return note.IsEmpty() ? QString() : note.For(NameOf(path));
}

LoadResult LoadInProcess(const QString& path, FREE_IMAGE_FORMAT format, int flags) {
    return ResultOf(LoadHere(path, format, flags, MaxPicturePixels()), NameOf(path));
}

LoadResult Load(const QString& path, FREE_IMAGE_FORMAT format, int flags) {
    InstallMessageHook();
    if (format == FIF_UNKNOWN) format = FileType(path);
    if (format == FIF_UNKNOWN) {
        LoadResult result;
        result.error = NameOf(path) + ": " + Text("Datei ist kein Bild");
        return result;
    }
    const QString program = DecoderProgram();
    if (program.isEmpty()) return LoadInProcess(path, format, flags);
    return LoadThroughDecoder(program, path, format, flags);
}

FIBITMAP* LoadHeader(const QString& path) {
    const FREE_IMAGE_FORMAT format = FileType(path);
    if (format == FIF_UNKNOWN) return nullptr;
    int flags = 0;
    if (format == FIF_RAW) flags = RAW_PREVIEW;
    else if (FreeImage_FIFSupportsNoPixels(format)) flags = FIF_LOAD_NOPIXELS;
    Loaded loaded;
    LoadScope scope(&loaded, format);
    return FreeImage_Load(format, Encoded(path).constData(), flags);
}

int ExifOrientation(FIBITMAP* bitmap) {
    FITAG* tag = nullptr;
    if (!bitmap || !FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", &tag) || !tag) return 0;
    if (FreeImage_GetTagType(tag) != FIDT_SHORT || FreeImage_GetTagCount(tag) < 1 || !FreeImage_GetTagValue(tag)) return 0;
    WORD value = 0;
    std::memcpy(&value, FreeImage_GetTagValue(tag), sizeof value);
    return value >= 1 && value <= 8 ? int(value) : 0;
}

bool Save(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const QString& path, int flags) {
    if (!bitmap) return false;
    if (format != FIF_PFM) return FreeImage_Save(format, bitmap, Encoded(path).constData(), flags);
    // A PFM stores its rows bottom first; the image library writes them top first.
    FIBITMAP* flipped = FreeImage_Clone(bitmap);
    const bool saved = flipped && FreeImage_FlipVertical(flipped) && FreeImage_Save(format, flipped, Encoded(path).constData(), flags);
    if (flipped) FreeImage_Unload(flipped);
    return saved;
}

void SetDecoderProgram(const QString& program) {
    {
        QMutexLocker lock(&g_decoderMutex);
        g_decoderProgram = program;
        g_decoderProgramSet = true;
    }
    EndSpare();  // a spare of another program is of no use any more
}

void PrepareDecoder() {
    const QString program = DecoderProgram();
    if (!program.isEmpty()) StartSpare(QFile::encodeName(program));
}

bool IsSharedBitmap(FIBITMAP* bitmap) {
    if (!bitmap || g_sharedCount.load() == 0) return false;
    std::lock_guard<std::mutex> lock(g_sharedMutex);
    return g_sharedBitmaps.count(bitmap) != 0;
}

QString DecoderProgram() {
    QMutexLocker lock(&g_decoderMutex);
    if (!g_decoderProgramSet && QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + "/lumora-imagedecode";
        if (QFileInfo(beside).isExecutable()) return beside;
        return QString();
    }
    return g_decoderProgram;
}

void SetDecoderTimeLimits(int cpuSeconds, int wallMilliseconds) {
    g_cpuSeconds.store(std::max(1, cpuSeconds));
    g_wallMilliseconds.store(std::max(100, wallMilliseconds));
}

void InstallMessageHook() {
    static std::once_flag once;
    std::call_once(once, [] { FreeImage_SetOutputMessage(MessageHook); });
}

FIBITMAP* DecoderClaimBitmap(FREE_IMAGE_TYPE type, int width, int height, int bpp, unsigned redMask,
                             unsigned greenMask, unsigned blueMask) {
    if (!g_area.armed) return nullptr;
    g_area.armed = false;  // the first full bitmap of the job only
    if (width < 1 || height < 1 || double(width) * double(height) > double(g_area.maxPixels)) return nullptr;
    // Depth and pitch as FreeImage lays the bitmap out (rows padded to 4 bytes).
    int depth = bpp;
    switch (type) {
        case FIT_BITMAP: depth = (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32) ? bpp : 8; break;
        case FIT_UINT16: case FIT_INT16: depth = 16; break;
        case FIT_UINT32: case FIT_INT32: case FIT_FLOAT: depth = 32; break;
        case FIT_RGB16: depth = 48; break;
        case FIT_DOUBLE: case FIT_RGBA16: depth = 64; break;
        case FIT_RGBF: depth = 96; break;
        case FIT_RGBAF: case FIT_COMPLEX: depth = 128; break;
        default: return nullptr;
    }
    const quint64 line = (quint64(width) * quint64(depth) + 7) / 8;
    if (line > 0xFFFFFFF0ull) return nullptr;
    const unsigned pitch = unsigned((line + 3) & ~quint64(3));
    const size_t bytes = size_t(pitch) * size_t(height);
    if (pitch == 0 || bytes == 0) return nullptr;
    const off_t offset = off_t(PageBytes());
    if (::ftruncate(g_area.fd, offset + off_t(bytes)) != 0) return nullptr;
    // Populated at once: one call instead of a page fault per page.
    void* map = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, g_area.fd, offset);
    if (map == MAP_FAILED) return nullptr;
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBitsEx(FALSE, static_cast<BYTE*>(map), type, width, height, int(pitch),
                                                      unsigned(depth), redMask, greenMask, blueMask, FALSE);
    if (!bitmap || FreeImage_GetBits(bitmap) != map || FreeImage_GetPitch(bitmap) != pitch ||
        FreeImage_GetBPP(bitmap) != unsigned(depth)) {
        if (bitmap) FreeImage_Unload(bitmap);
        ::munmap(map, bytes);
        return nullptr;
    }
    g_area.bitmap = bitmap;
    g_area.bits = map;
    g_area.bitsBytes = bytes;
    // Tells the parent that the pixels' pages are laid out (it maps them while this decodes).
    const ssize_t told = ::write(1, "A\n", 2);
    (void)told;
    return bitmap;
}

namespace {

bool ReadAll(int fd, char* data, size_t bytes) {
    while (bytes > 0) {
        const ssize_t n = ::read(fd, data, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        bytes -= size_t(n);
    }
    return true;
}

// Writes the decoded bitmap into the shared file: header and palette on the first page, the bits
// from the next page on (where they are already when FreeImage decoded into the claimed bitmap),
// the colour profile behind them.
bool HandBack(int fd, FIBITMAP* bitmap) {
    DecodedHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = FreeImage_GetWidth(bitmap);
    h.height = FreeImage_GetHeight(bitmap);
    h.bpp = FreeImage_GetBPP(bitmap);
    h.type = FreeImage_GetImageType(bitmap);
    h.pitch = FreeImage_GetPitch(bitmap);
    h.redMask = FreeImage_GetRedMask(bitmap);
    h.greenMask = FreeImage_GetGreenMask(bitmap);
    h.blueMask = FreeImage_GetBlueMask(bitmap);
    h.dotsPerMeterX = qint32(FreeImage_GetDotsPerMeterX(bitmap));
    h.dotsPerMeterY = qint32(FreeImage_GetDotsPerMeterY(bitmap));
    h.paletteEntries = FreeImage_GetPalette(bitmap) ? std::min(256u, FreeImage_GetColorsUsed(bitmap)) : 0;
    h.bitsOffset = PageBytes();
    const bool inPlace = bitmap == g_area.bitmap && FreeImage_GetBits(bitmap) == g_area.bits &&
                         quint64(h.pitch) * h.height == g_area.bitsBytes;
    if (!inPlace && g_area.bits) {
        // The claimed pages may be mapped by the parent: the file only grows, the bits go behind.
        const quint64 page = PageBytes();
        h.bitsOffset = page + (g_area.bitsBytes + page - 1) / page * page;
    }
    h.bitsBytes = quint64(h.pitch) * h.height;
    h.orientation = quint32(ExifOrientation(bitmap));
    const FIICCPROFILE* icc = FreeImage_GetICCProfile(bitmap);
    const bool withIcc = icc && icc->data && icc->size > 0 && icc->size <= long(kMaxIccBytes);  // larger ones: dropped
    h.iccBytes = withIcc ? quint32(icc->size) : 0;
    h.iccFlags = withIcc ? icc->flags : 0;
    const size_t paletteBytes = size_t(h.paletteEntries) * sizeof(RGBQUAD);
    const off_t end = off_t(h.bitsOffset + h.bitsBytes);

    if (!inPlace) {
        // FreeImage replaced the claimed bitmap (a rotation, a conversion): the bits are copied.
        if (g_area.bits) ::munmap(g_area.bits, g_area.bitsBytes);
        g_area.bits = nullptr;
        if (::ftruncate(fd, end) != 0) return false;
        void* map = ::mmap(nullptr, size_t(h.bitsBytes), PROT_READ | PROT_WRITE, MAP_SHARED, fd, off_t(h.bitsOffset));
        if (map == MAP_FAILED) return false;
        std::memcpy(map, FreeImage_GetBits(bitmap), size_t(h.bitsBytes));
        ::munmap(map, size_t(h.bitsBytes));
    }
    if (::ftruncate(fd, end + off_t(h.iccBytes)) != 0) return false;
    if (::pwrite(fd, &h, sizeof h, 0) != ssize_t(sizeof h)) return false;
    if (paletteBytes && ::pwrite(fd, FreeImage_GetPalette(bitmap), paletteBytes, sizeof h) != ssize_t(paletteBytes))
        return false;
    if (h.iccBytes && ::pwrite(fd, icc->data, h.iccBytes, end) != ssize_t(h.iccBytes)) return false;
    return true;
}

// The picture is damaged beyond use (see DamageOf): the decoder reports it and ends at once,
// without decoding the rest of what the file claims.
void EndDecoderWith(const Loaded& loaded, const Note& error) {
    for (const Note& warning : loaded.warnings) std::printf("W %s\n", warning.Encoded().constData());
    std::printf("E %s\n", error.Encoded().constData());
    std::fflush(stdout);
    ::_exit(2);
}

}  // namespace

int DecoderMain(int argc, char** argv) {
    bool ok = argc == 3 && std::strcmp(argv[1], "--area-fd") == 0;
    const int fd = ok ? QByteArray(argv[2]).toInt(&ok) : -1;
    struct stat st{};
    if (!ok || fd < 0 || ::fstat(fd, &st) != 0) {
        std::fprintf(stderr, "usage: %s --area-fd <fd> (the job comes through standard input)\n", argc > 0 ? argv[0] : "decoder");
        return 64;
    }
    // The spare waits here; a closed input before any job ends it quietly.
    DecoderJob job{};
    if (!ReadAll(0, reinterpret_cast<char*>(&job), sizeof job)) return 0;
    if (std::memcmp(job.magic, kJobMagic, sizeof kJobMagic) != 0 || job.pathBytes == 0 || job.pathBytes > kMaxJobPathBytes ||
        job.format < 0 || job.format >= FreeImage_GetFIFCount() || job.maxPixels < 1)
        return 64;
    QByteArray path8(int(job.pathBytes), Qt::Uninitialized);
    if (!ReadAll(0, path8.data(), job.pathBytes)) return 64;
    const QString input = QFile::decodeName(path8);

    g_area.fd = fd;
    g_area.maxPixels = job.maxPixels;
    g_area.armed = true;
    g_endOnDamage = true;
    const Loaded loaded = LoadHere(input, FREE_IMAGE_FORMAT(job.format), job.flags, job.maxPixels);
    g_area.armed = false;
    for (const Note& warning : loaded.warnings) std::printf("W %s\n", warning.Encoded().constData());
    if (!loaded.bitmap) {
        std::printf("E %s\n", loaded.error.Encoded().constData());
        std::fflush(stdout);
        return 2;
    }
    FIBITMAP* bitmap = loaded.bitmap;
    const bool handed = HandBack(fd, bitmap);
    FreeImage_Unload(bitmap);
    if (!handed) {
        std::printf("E %s\n", MakeNote(QT_TRANSLATE_NOOP("ImageFile", "Datei konnte nicht geladen werden.")).Encoded().constData());
        std::fflush(stdout);
        return 3;
    }
    // Everything is handed back: the parent need not wait until this process has ended.
    std::printf("OK\n");
    std::fflush(stdout);
    ::shutdown(1, SHUT_WR);
    return 0;
}

}  // namespace ImageFile

// FreeImage_Unload as the engine's programs link it: a bitmap handed back by the decoder process
// also gives its shared pages back.
extern "C" void __wrap_FreeImage_Unload(FIBITMAP* bitmap) {
    const auto mapping = ImageFile::UnregisterShared(bitmap);
    __real_FreeImage_Unload(bitmap);
    if (mapping.first) ::munmap(mapping.first, mapping.second);
}
