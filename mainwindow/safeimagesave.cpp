#include "safeimagesave.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// FreeImage's stream on a descriptor: plain POSIX reads, writes and seeks that remember any failure.
struct DescriptorStream {
    int fd = -1;
    bool failed = false;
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
    return size ? (unsigned)(done / size) : 0;
}

unsigned DLL_CALLCONV StreamWrite(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* s = static_cast<DescriptorStream*>(handle);
    const size_t total = (size_t)size * count;
    size_t done = 0;
    while (done < total) {
        const ssize_t n = ::write(s->fd, static_cast<const char*>(buffer) + done, total - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            s->failed = true;
            break;
        }
        done += (size_t)n;
    }
    return size ? (unsigned)(done / size) : 0;
}

int DLL_CALLCONV StreamSeek(fi_handle handle, long offset, int origin) {
    auto* s = static_cast<DescriptorStream*>(handle);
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
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = folder + QStringLiteral("/.") + info.fileName().left(40) +
                                  QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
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

bool SaveBitmapToDescriptor(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, int fd, int flags) {
    if (!bitmap || fd < 0) return false;
    DescriptorStream stream;
    stream.fd = fd;
    FreeImageIO io;
    io.read_proc = StreamRead;
    io.write_proc = StreamWrite;
    io.seek_proc = StreamSeek;
    io.tell_proc = StreamTell;
    if (format == FIF_PFM) {
        // A PFM stores its rows bottom first; the image library writes them top first.
        FIBITMAP* flipped = FreeImage_Clone(bitmap);
        const BOOL saved = flipped && FreeImage_FlipVertical(flipped) &&
                           FreeImage_SaveToHandle(format, flipped, &io, static_cast<fi_handle>(&stream), flags);
        if (flipped) FreeImage_Unload(flipped);
        return saved && !stream.failed;
    }
    const BOOL saved = FreeImage_SaveToHandle(format, bitmap, &io, static_cast<fi_handle>(&stream), flags);
    return saved && !stream.failed;
}

bool SaveBitmapReplacing(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const QString& requested, int flags) {
    if (!bitmap || requested.isEmpty()) return false;
    // A symbolic link stays a link: the file it points to is replaced.
    QString target = requested;
    struct stat link;
    if (::lstat(requested.toUtf8().constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = ::realpath(requested.toUtf8().constData(), nullptr)) {
            target = QString::fromUtf8(real);
            ::free(real);
        }
    }
    const QByteArray targetName = target.toUtf8();
    struct stat existing;
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || ::access(targetName.constData(), W_OK) != 0)) return false;

    QString partPath;
    const int fd = CreateSibling(target, &partPath);
    if (fd < 0) return false;
    const QByteArray partName = partPath.toUtf8();

    bool ok = SaveBitmapToDescriptor(format, bitmap, fd, flags);
    if (ok && exists) ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    if (ok) ok = ::fdatasync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(partName.constData(), targetName.constData()) == 0;
    if (!ok) {
        ::unlink(partName.constData());
        return false;
    }
    // The new name reaches the disk with the folder.
    const int dir = ::open(QFileInfo(target).absolutePath().toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
