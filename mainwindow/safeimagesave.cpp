/*
 * Encodes a bitmap through FreeImage's I/O callbacks into a temporary file and swaps that in for
 * the target by rename. SaveBitmapReplacing checks the target, CreateSibling opens the temporary
 * file, and SaveToDescriptor runs the encoder, whose output passes through StreamWrite.
 * Permissions, flush and close come before the rename, because from then on the new file is the
 * target. The outcome goes through SaveOutcome into a per-thread number that LastBitmapSaveError
 * returns.
 */
#include "safeimagesave.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One per thread, so parallel saves do not overwrite each other's reason. The fault settings below
// apply to all threads.
thread_local int t_lastSaveError = 0;
std::atomic<int> g_faultError{0};
std::atomic<bool> g_faultAtCreate{false};

// FreeImage's stream on a descriptor: plain POSIX reads, writes and seeks that remember any failure.
struct DescriptorStream {
    int fd = -1;
    bool failed = false;
    int error = 0;  // errno of the first failed write
    // Progress: bytes written, the expected total and the next report's mark.
    const std::function<void(float)>* progress = nullptr;
    // Also counts bytes rewritten after a seek, so it can pass the expected total; the reported
    // share is therefore capped at 1.
    uint64_t written = 0;
    uint64_t expected = 1;
    uint64_t nextReport = 0;
};

unsigned DLL_CALLCONV StreamRead(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* s = static_cast<DescriptorStream*>(handle);
    const size_t total = (size_t)size * count;
    if (total == 0) return 0;
    size_t done = 0;
    while (done < total) {
        const ssize_t n = ::read(s->fd, static_cast<char*>(buffer) + done, total - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += (size_t)n;
    }
    // Only whole items count, as with fread: 18 bytes read at size 4 give 4.
    return size ? (unsigned)(done / size) : 0;
}

unsigned DLL_CALLCONV StreamWrite(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* s = static_cast<DescriptorStream*>(handle);
    const size_t total = (size_t)size * count;
    size_t done = 0;
    const int fault = g_faultAtCreate.load() ? 0 : g_faultError.load();
    while (done < total) {
        if (fault != 0) errno = fault;
        const ssize_t n = fault != 0 ? -1 : ::write(s->fd, static_cast<const char*>(buffer) + done, total - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The first failure keeps its error number, whatever later writes report. A write that
            // takes no bytes without an error counts as a full disk.
            if (!s->failed) s->error = n < 0 ? errno : ENOSPC;
            s->failed = true;
            break;
        }
        done += (size_t)n;
    }
    s->written += done;
    if (s->progress && *s->progress && s->written >= s->nextReport) {
        (*s->progress)(std::min(1.0f, float(double(s->written) / double(s->expected))));
        // With 3200 bytes expected, the first report is due at 100; a write that reaches exactly
        // 100 sets the next mark to 100 + 100 + 1 = 201.
        s->nextReport = s->written + s->expected / 32 + 1;
    }
    return size ? (unsigned)(done / size) : 0;
}

int DLL_CALLCONV StreamSeek(fi_handle handle, long offset, int origin) {
    auto* s = static_cast<DescriptorStream*>(handle);
    // FreeImage expects the result of fseek, 0 or nonzero, not the new offset that lseek returns.
    return ::lseek(s->fd, (off_t)offset, origin) < 0 ? -1 : 0;
}

long DLL_CALLCONV StreamTell(fi_handle handle) {
    auto* s = static_cast<DescriptorStream*>(handle);
    return (long)::lseek(s->fd, 0, SEEK_CUR);
}

// Opens a new, unique file beside the target (permissions as for any new file).
int CreateSibling(const QString& target, QString* path) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (g_faultAtCreate.load() && g_faultError.load() != 0) {
        errno = g_faultError.load();
        return -1;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        // "bild.tif" becomes something like ".bild.tif.0a1b2c3d.part". It must lie in the target's
        // folder, since rename cannot cross file systems. arg() fills only the last literal, so a
        // "%1" in the file name stays as it is.
        const QString candidate = folder + QStringLiteral("/.") + info.fileName().left(40) +
                                  QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
        // O_EXCL refuses a name already in use, so no other file is overwritten; only that case is
        // worth another random name. Reading is allowed too because StreamRead works on the same
        // descriptor.
        const int fd = ::open(candidate.toUtf8().constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *path = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

}  // namespace

namespace {

// SaveBitmapToDescriptor with the reason of a failure: errno of the failed write, -1 when
// FreeImage refused without one.
bool SaveToDescriptor(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, int fd, int flags, int* error,
                      const std::function<void(float)>* progress = nullptr) {
    *error = -1;
    if (!bitmap || fd < 0) return false;
    DescriptorStream stream;
    stream.fd = fd;
    stream.progress = progress;
    stream.expected = std::max<uint64_t>(1, uint64_t(FreeImage_GetPitch(bitmap)) * FreeImage_GetHeight(bitmap));
    stream.nextReport = stream.expected / 32;
    FreeImageIO io;
    io.read_proc = StreamRead;
    io.write_proc = StreamWrite;
    io.seek_proc = StreamSeek;
    io.tell_proc = StreamTell;
    if (format == FIF_PFM) {
        // A PFM stores its rows bottom first; the image library writes them top first.
        FIBITMAP* flipped = FreeImage_Clone(bitmap);
        // Flipping a clone leaves the caller's bitmap unchanged. If the clone or the flip fails,
        // nothing is written.
        const BOOL saved = flipped && FreeImage_FlipVertical(flipped) &&
                           FreeImage_SaveToHandle(format, flipped, &io, static_cast<fi_handle>(&stream), flags);
        if (flipped) FreeImage_Unload(flipped);
        return saved && !stream.failed;
    }
    const BOOL saved = FreeImage_SaveToHandle(format, bitmap, &io, static_cast<fi_handle>(&stream), flags);
    // FreeImage may report success although a write failed, so the stream's own flag decides as
    // well. Without a failed write, a refusal keeps the -1 set at the start.
    if (stream.failed) *error = stream.error;
    if (saved && !stream.failed) *error = 0;
    return saved && !stream.failed;
}

// Remembers the reason of the save's outcome for LastBitmapSaveError.
bool SaveOutcome(bool ok, int error) {
    // A failure without a number becomes -1, so that 0 stands for success alone.
    t_lastSaveError = ok ? 0 : (error != 0 ? error : -1);
    return ok;
}

}  // namespace

int LastBitmapSaveError() { return t_lastSaveError; }

void SetBitmapSaveFault(int errorNumber, bool atCreate) {
    g_faultAtCreate.store(atCreate);
    g_faultError.store(errorNumber);
}

bool SaveBitmapToDescriptor(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, int fd, int flags) {
    int error = 0;
    // The reason is dropped here, and LastBitmapSaveError keeps the value of the last
    // SaveBitmapReplacing.
    return SaveToDescriptor(format, bitmap, fd, flags, &error);
}

bool SaveBitmapReplacing(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const QString& requested, int flags,
                         const std::function<void(float share)>& progress) {
    if (!bitmap || requested.isEmpty()) return SaveOutcome(false, requested.isEmpty() ? ENOENT : -1);
    // A symbolic link stays a link: the file it points to is replaced.
    QString target = requested;
    struct stat link;
    // Resolving the link first also puts the temporary file into the real file's folder, where the
    // rename can work.
    if (::lstat(requested.toUtf8().constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = ::realpath(requested.toUtf8().constData(), nullptr)) {
            target = QString::fromUtf8(real);
            ::free(real);
        }
    }
    const QByteArray targetName = target.toUtf8();
    struct stat existing;
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return SaveOutcome(false, S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
    // The rename needs write permission only for the folder, so without this check a read-only
    // file would be replaced.
    if (exists && ::access(targetName.constData(), W_OK) != 0) return SaveOutcome(false, errno);

    QString partPath;
    const int fd = CreateSibling(target, &partPath);
    if (fd < 0) return SaveOutcome(false, errno);
    const QByteArray partName = partPath.toUtf8();

    int error = 0;
    bool ok = SaveToDescriptor(format, bitmap, fd, flags, &error, &progress);
    // Takes errno right after the failed call, before the clean-up can change it, and keeps an
    // error already recorded.
    auto step = [&](bool done) {
        if (!done && error == 0) error = errno;
        return done;
    };
    // Done before the rename, so the new file never appears under the target name with other
    // permissions.
    if (ok && exists) ok = step(::fchmod(fd, existing.st_mode & 07777) == 0);
    // The data must be on the disk before the name points to it; otherwise a crash could leave an
    // empty or partial file in place of the old one.
    if (ok) ok = step(::fdatasync(fd) == 0);
    // The descriptor is closed after a failure too, but then the earlier error remains the reason.
    if (::close(fd) != 0 && ok) ok = step(false);
    if (ok) ok = step(::rename(partName.constData(), targetName.constData()) == 0);
    if (!ok) {
        ::unlink(partName.constData());
        return SaveOutcome(false, error);
    }
    // The new name reaches the disk with the folder.
    const int dir = ::open(QFileInfo(target).absolutePath().toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The image is already in place, so a failure to open or flush the folder does not turn the
    // save into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return SaveOutcome(true, 0);
}
