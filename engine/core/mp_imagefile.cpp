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
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/mp_settings.h"

extern "C" void __real_FreeImage_Unload(FIBITMAP* bitmap);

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
std::atomic<int> g_cpuSeconds{60};
std::atomic<int> g_wallMilliseconds{120000};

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
    const Outcome outcome = AwaitDecoder(d, std::max(100, g_wallMilliseconds.load()), maxPixels, output, status);
    if (outcome == Outcome::TimedOut) {
        result.error = name + ": " + Text("Das Dekodieren der Bilddatei dauerte zu lange und wurde abgebrochen");
        return result;
    }
    QString error;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("W ")) result.warnings.append(QString::fromUtf8(line.mid(2)));
        else if (line.startsWith("E ")) error = QString::fromUtf8(line.mid(2));
    }
    if (outcome == Outcome::Reported) {
        result.bitmap = BitmapFromArea(d, maxPixels);
        LetEnd(d);
        if (!result.bitmap) result.error = name + ": " + Text("Datei konnte nicht geladen werden.");
        return result;
    }
    if (!WIFEXITED(status)) {
        d.Dispose();
        result.error = name + ": " + Text("Die Bilddatei hat den Bilddekoder zum Absturz gebracht oder seine Grenzen überschritten");
        return result;
    }
    if (WEXITSTATUS(status) != 0) {
        d.Dispose();
        result.error = error.isEmpty() ? name + ": " + Text("Datei konnte nicht geladen werden.") : error;
        return result;
    }
    result.bitmap = BitmapFromArea(d, maxPixels);  // ended well, its "OK" beyond the kept output
    d.Dispose();
    if (!result.bitmap) result.error = name + ": " + Text("Datei konnte nicht geladen werden.");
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
    LoadResult result = LoadHere(input, FREE_IMAGE_FORMAT(job.format), job.flags, job.maxPixels);
    g_area.armed = false;
    for (const QString& warning : result.warnings) std::printf("W %s\n", warning.simplified().toUtf8().constData());
    if (!result.bitmap) {
        std::printf("E %s\n", result.error.simplified().toUtf8().constData());
        std::fflush(stdout);
        return 2;
    }
    const bool handed = HandBack(fd, result.bitmap);
    FreeImage_Unload(result.bitmap);
    if (!handed) {
        std::printf("E %s: %s\n", NameOf(input).toUtf8().constData(), Text("Datei konnte nicht geladen werden.").toUtf8().constData());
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
