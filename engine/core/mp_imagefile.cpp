#include "core/mp_imagefile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/mp_settings.h"

namespace ImageFile {
namespace {

// ---- messages -------------------------------------------------------------------------------

// The load running on this thread: FreeImage's messages go to its warnings.
thread_local LoadResult* t_load = nullptr;
thread_local QString t_loadName;

QString Text(const char* text) { return QCoreApplication::translate("ImageFile", text); }

QString NameOf(const QString& path) { return QFileInfo(path).fileName(); }

void MessageHook(FREE_IMAGE_FORMAT fif, const char* message) {
    const QString text = QString::fromUtf8(message ? message : "");
    if (t_load) {
        t_load->warnings.append(t_loadName + ": " + text);
        return;
    }
    const char* format = fif != FIF_UNKNOWN ? FreeImage_GetFormatFromFIF(fif) : nullptr;
    std::printf("\n*** %s%s%s\n ***\n", format ? format : "", format ? " Format\n" : "", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Sets the current load of this thread for the life of the object.
class LoadScope {
public:
    LoadScope(LoadResult* result, const QString& path) : m_previous(t_load), m_previousName(t_loadName) {
        InstallMessageHook();
        t_load = result;
        t_loadName = NameOf(path);
    }
    ~LoadScope() {
        t_load = m_previous;
        t_loadName = m_previousName;
    }

private:
    LoadResult* m_previous;
    QString m_previousName;
};

// ---- limits ---------------------------------------------------------------------------------

constexpr double kDefaultMaxAllocBytes = 1073741824.0;

QString MegapixelText(double pixels) { return QString::number(pixels / 1e6, 'f', 1); }

// Empty when the picture fits, else the message naming the file and its declared size.
QString CheckSize(const QString& path, qint64 width, qint64 height, int bpp, qint64 maxPixels, qint64 available) {
    const QString name = NameOf(path);
    if (width < 1 || height < 1) return name + ": " + Text("Die Bilddatei nennt keine gültige Bildgröße");
    const double pixels = double(width) * double(height);
    const QString declared = QString("%1 x %2 ").arg(width).arg(height) + Text("Pixel") + ", " + MegapixelText(pixels) +
                             " " + Text("Megapixel");
    if (pixels > double(maxPixels)) {
        return name + ": " + Text("Das Bild ist zu groß") + " (" + declared + "; " + Text("höchstens") + " " +
               MegapixelText(double(maxPixels)) + " " + Text("Megapixel") + ")";
    }
    // The decoded bitmap and the engine's 16-bit RGB copy of it.
    const double bytes = pixels * (double(std::max(bpp, 8)) / 8.0 + 6.0);
    if (available >= 0 && bytes > double(available)) {
        return name + ": " + Text("Nicht genügend Speicher für das Bild") + " (" + declared + ", " +
               QString::number(bytes / 1048576.0, 'f', 0) + " MB; " + Text("verfügbar") + " " +
               QString::number(double(available) / 1048576.0, 'f', 0) + " MB)";
    }
    return QString();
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

// Reads the header (no pixels) and checks the declared size; the format must be known.
bool HeaderCheck(const QString& path, FREE_IMAGE_FORMAT format, int flags, qint64 maxPixels, LoadResult& result) {
    if (!FreeImage_FIFSupportsNoPixels(format)) return true;  // checked after the load instead
    FIBITMAP* header = FreeImage_Load(format, Encoded(path).constData(), flags | FIF_LOAD_NOPIXELS);
    if (!header) {
        result.error = NameOf(path) + ": " + Text("Datei konnte nicht geladen werden.");
        return false;
    }
    result.error = CheckSize(path, FreeImage_GetWidth(header), FreeImage_GetHeight(header), int(FreeImage_GetBPP(header)),
                             maxPixels, AvailableMemory());
    FreeImage_Unload(header);
    return result.error.isEmpty();
}

LoadResult LoadHere(const QString& path, FREE_IMAGE_FORMAT format, int flags, qint64 maxPixels) {
    LoadResult result;
    LoadScope scope(&result, path);
    if (format == FIF_UNKNOWN) format = FileType(path);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) {
        result.error = NameOf(path) + ": " + Text("Datei ist kein Bild");
        return result;
    }
    if (QFileInfo(path).size() == 0) {
        result.error = NameOf(path) + ": " + Text("Die Datei ist leer");
        return result;
    }
    if (!HeaderCheck(path, format, flags, maxPixels, result)) return result;
    result.bitmap = FreeImage_Load(format, Encoded(path).constData(), flags);
    if (!result.bitmap) {
        result.error = NameOf(path) + ": " + Text("Datei konnte nicht geladen werden.");
        return result;
    }
    FIICCPROFILE* icc = FreeImage_GetICCProfile(result.bitmap);
    if (icc && icc->size > long(kMaxIccBytes)) {
        result.warnings.append(NameOf(path) + ": " + Text("Das Farbprofil ist zu groß und wird nicht verwendet") +
                               QString(" (%1 MB)").arg(double(icc->size) / 1048576.0, 0, 'f', 1));
        FreeImage_DestroyICCProfile(result.bitmap);
    }
    if (!FreeImage_FIFSupportsNoPixels(format)) {
        result.error = CheckSize(path, FreeImage_GetWidth(result.bitmap), FreeImage_GetHeight(result.bitmap),
                                 int(FreeImage_GetBPP(result.bitmap)), maxPixels, -1);
        if (!result.error.isEmpty()) {
            FreeImage_Unload(result.bitmap);
            result.bitmap = nullptr;
        }
    }
    return result;
}

// ---- the decoder process --------------------------------------------------------------------

// The file the decoder hands the pixels back in: this header, the palette, the bits, then the
// colour profile. Besides the pixels the loader needs the EXIF orientation and the ICC profile;
// both are bounded (orientation 1..8, profile at most kMaxIccBytes) on both sides.
struct DecodedHeader {
    char magic[8];
    quint32 width, height, bpp, type, pitch;
    quint32 redMask, greenMask, blueMask;
    qint32 dotsPerMeterX, dotsPerMeterY;
    quint32 paletteEntries;
    quint32 orientation;  // 0: none
    quint32 iccBytes;
    quint32 iccFlags;
    quint64 bitsBytes;
};
constexpr char kMagic[8] = {'L', 'M', 'D', 'E', 'C', '0', '2', 0};

QMutex g_decoderMutex;
QString g_decoderProgram;
bool g_decoderProgramSet = false;
std::atomic<int> g_cpuSeconds{60};
std::atomic<int> g_wallMilliseconds{120000};

// A folder in memory when there is one: the pixels never touch the disk.
QString HandOverFolder() {
    const QFileInfo shm("/dev/shm");
    if (shm.isDir() && shm.isWritable()) return shm.absoluteFilePath();
    return QDir::tempPath();
}

// Copies the decoder's file into a new bitmap with its orientation and colour profile; null
// when it does not check out.
FIBITMAP* BitmapFromHandOver(QFile& file) {
    const qint64 size = file.size();
    if (size < qint64(sizeof(DecodedHeader))) return nullptr;
    uchar* map = file.map(0, size);
    if (!map) return nullptr;
    DecodedHeader h;
    std::memcpy(&h, map, sizeof h);
    FIBITMAP* bitmap = nullptr;
    const quint64 paletteBytes = quint64(std::min<quint32>(h.paletteEntries, 256)) * sizeof(RGBQUAD);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.paletteEntries <= 256 && h.iccBytes <= kMaxIccBytes &&
        h.orientation <= 8 && h.bitsBytes <= quint64(size) &&
        quint64(size) == sizeof h + paletteBytes + h.bitsBytes + h.iccBytes) {
        bitmap = FreeImage_AllocateT(FREE_IMAGE_TYPE(h.type), int(h.width), int(h.height), int(h.bpp), h.redMask,
                                     h.greenMask, h.blueMask);
    }
    if (bitmap && FreeImage_GetPitch(bitmap) == h.pitch && quint64(h.pitch) * h.height == h.bitsBytes &&
        (h.paletteEntries == 0 || FreeImage_GetColorsUsed(bitmap) == h.paletteEntries)) {
        if (h.paletteEntries) std::memcpy(FreeImage_GetPalette(bitmap), map + sizeof h, paletteBytes);
        std::memcpy(FreeImage_GetBits(bitmap), map + sizeof h + paletteBytes, h.bitsBytes);
        FreeImage_SetDotsPerMeterX(bitmap, unsigned(std::max(0, h.dotsPerMeterX)));
        FreeImage_SetDotsPerMeterY(bitmap, unsigned(std::max(0, h.dotsPerMeterY)));
        SetExifOrientation(bitmap, int(h.orientation));
        if (h.iccBytes > 0) {
            FIICCPROFILE* icc = FreeImage_CreateICCProfile(bitmap, map + sizeof h + paletteBytes + h.bitsBytes, long(h.iccBytes));
            if (icc) icc->flags = WORD(h.iccFlags);
        }
    } else if (bitmap) {
        FreeImage_Unload(bitmap);
        bitmap = nullptr;
    }
    file.unmap(map);
    return bitmap;
}

LoadResult LoadThroughDecoder(const QString& program, const QString& path, FREE_IMAGE_FORMAT format, int flags) {
    LoadResult result;
    const QString name = NameOf(path);
    QTemporaryFile handOver(HandOverFolder() + "/lumora-decode-XXXXXX");
    if (!handOver.open()) {
        result.error = name + ": " + Text("Datei konnte nicht geladen werden.");
        return result;
    }
    const qint64 maxPixels = MaxPicturePixels();
    const qint64 available = AvailableMemory();
    // Room for the libraries, the decoded bitmap and the decoder's own work buffers.
    rlim_t addressSpace = rlim_t(1) << 30;
    addressSpace += rlim_t(maxPixels) * 24;
    if (available > 0) addressSpace = std::min<rlim_t>(addressSpace, std::max<rlim_t>(rlim_t(available), rlim_t(3) << 29));
    const rlim_t cpuSeconds = rlim_t(std::max(1, g_cpuSeconds.load()));

    QProcess process;
    process.setProgram(program);
    process.setArguments({path, handOver.fileName(), QString::number(int(format)), QString::number(flags),
                          QString::number(maxPixels)});
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setChildProcessModifier([addressSpace, cpuSeconds]() {
        const rlimit memory{addressSpace, addressSpace};
        const rlimit cpu{cpuSeconds, cpuSeconds + 1};
        const rlimit core{0, 0};
        setrlimit(RLIMIT_AS, &memory);
        setrlimit(RLIMIT_CPU, &cpu);
        setrlimit(RLIMIT_CORE, &core);
    });
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(10000)) {
        result.error = name + ": " + Text("Der Bilddekoder konnte nicht gestartet werden");
        return result;
    }
    const bool finished = process.waitForFinished(std::max(100, g_wallMilliseconds.load()));
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
        result.error = name + ": " + Text("Das Dekodieren der Bilddatei dauerte zu lange und wurde abgebrochen");
        return result;
    }
    QString error;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("W ")) result.warnings.append(QString::fromUtf8(line.mid(2)));
        else if (line.startsWith("E ")) error = QString::fromUtf8(line.mid(2));
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        result.error = name + ": " + Text("Die Bilddatei hat den Bilddekoder zum Absturz gebracht oder seine Grenzen überschritten");
        return result;
    }
    if (process.exitCode() != 0) {
        result.error = error.isEmpty() ? name + ": " + Text("Datei konnte nicht geladen werden.") : error;
        return result;
    }
    result.bitmap = BitmapFromHandOver(handOver);
    if (!result.bitmap) result.error = name + ": " + Text("Datei konnte nicht geladen werden.");
    return result;
}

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
    return CheckSize(path, width, height, bpp, MaxPicturePixels(), AvailableMemory());
}

LoadResult LoadInProcess(const QString& path, FREE_IMAGE_FORMAT format, int flags) {
    return LoadHere(path, format, flags, MaxPicturePixels());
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
    LoadResult result;
    LoadScope scope(&result, path);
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
    return bitmap && FreeImage_Save(format, bitmap, Encoded(path).constData(), flags);
}

void SetDecoderProgram(const QString& program) {
    QMutexLocker lock(&g_decoderMutex);
    g_decoderProgram = program;
    g_decoderProgramSet = true;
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

int DecoderMain(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <input> <output> <format> <flags> <max pixels>\n", argc > 0 ? argv[0] : "decoder");
        return 64;
    }
    const QString input = QFile::decodeName(argv[1]);
    bool ok1 = false, ok2 = false, ok3 = false;
    const int format = QByteArray(argv[3]).toInt(&ok1);
    const int flags = QByteArray(argv[4]).toInt(&ok2);
    const qint64 maxPixels = QByteArray(argv[5]).toLongLong(&ok3);
    if (!ok1 || !ok2 || !ok3 || format < 0 || format >= FreeImage_GetFIFCount() || maxPixels < 1) return 64;

    LoadResult result = LoadHere(input, FREE_IMAGE_FORMAT(format), flags, maxPixels);
    for (const QString& warning : result.warnings) std::printf("W %s\n", warning.simplified().toUtf8().constData());
    if (!result.bitmap) {
        std::printf("E %s\n", result.error.simplified().toUtf8().constData());
        std::fflush(stdout);
        return 2;
    }
    FIBITMAP* bitmap = result.bitmap;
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
    h.bitsBytes = quint64(h.pitch) * h.height;
    h.orientation = quint32(ExifOrientation(bitmap));
    const FIICCPROFILE* icc = FreeImage_GetICCProfile(bitmap);
    const bool withIcc = icc && icc->data && icc->size > 0 && icc->size <= long(kMaxIccBytes);  // larger ones: dropped above
    h.iccBytes = withIcc ? quint32(icc->size) : 0;
    h.iccFlags = withIcc ? icc->flags : 0;
    const size_t paletteBytes = size_t(h.paletteEntries) * sizeof(RGBQUAD);
    const size_t total = sizeof h + paletteBytes + h.bitsBytes + h.iccBytes;

    const int fd = ::open(argv[2], O_RDWR | O_CLOEXEC);
    void* map = MAP_FAILED;
    if (fd >= 0 && ::ftruncate(fd, off_t(total)) == 0)
        map = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        if (fd >= 0) ::close(fd);
        FreeImage_Unload(bitmap);
        std::printf("E %s: %s\n", NameOf(input).toUtf8().constData(), Text("Datei konnte nicht geladen werden.").toUtf8().constData());
        std::fflush(stdout);
        return 3;
    }
    auto* bytes = static_cast<uchar*>(map);
    std::memcpy(bytes, &h, sizeof h);
    if (paletteBytes) std::memcpy(bytes + sizeof h, FreeImage_GetPalette(bitmap), paletteBytes);
    std::memcpy(bytes + sizeof h + paletteBytes, FreeImage_GetBits(bitmap), h.bitsBytes);
    if (h.iccBytes) std::memcpy(bytes + sizeof h + paletteBytes + h.bitsBytes, icc->data, h.iccBytes);
    ::munmap(map, total);
    ::close(fd);
    FreeImage_Unload(bitmap);
    std::fflush(stdout);
    return 0;
}

}  // namespace ImageFile
