// Saving and loading lists of data buffers, one file set per buffer, all buffers in parallel.
// A buffer of L bytes is stored as part files: the named file, then the name with 1, 2, ...
// appended, each holding at most 0x6FFFFFFF bytes of payload, raw or in qCompress form as the
// engine's project compression says.
#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QVector>
#include <QtConcurrent/QtConcurrentMap>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <iostream>

#include "core/mp_helpers.h"
#include "core/mp_settings.h"

namespace {

constexpr quint64 kMaxPartPayload = 0x6FFFFFFF;

QString PartName(const QString& name, int part) { return part == 0 ? name : name + QString::number(part); }

// Writes one part through a temporary file; 0 on success, 1 when the file cannot be written.
int WritePart(const char* data, quint64 length, const QString& name) {
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    bool ok = true;
    if (MP_UI_GetProjectCompression()) {
        const QByteArray packed = qCompress(reinterpret_cast<const uchar*>(data), qsizetype(length),
                                            MP_UI_GetCompressionLevel());
        ok = file.write(packed) == packed.size();
    } else {
        ok = file.write(data, qint64(length)) == qint64(length);
    }
    if (!ok) {
        file.cancelWriting();
        return 1;
    }
    return file.commit() ? 0 : 1;
}

int WriteParts(const char* data, quint64 length, const QString& name) {
    if (length == 0) return 1;
    int result = 0;
    int part = 0;
    for (quint64 offset = 0; offset < length; offset += kMaxPartPayload, ++part) {
        const quint64 size = std::min(kMaxPartPayload, length - offset);
        if (WritePart(data + offset, size, PartName(name, part)) != 0) result = 1;
    }
    return result;
}

// Reads the parts until the buffer is full; a missing or unreadable part ends the reading, and
// nothing is written past the buffer.
void ReadParts(char* data, quint64 length, const QString& name) {
    quint64 offset = 0;
    for (int part = 0; offset < length; ++part) {
        QFile file(PartName(name, part));
        if (!file.open(QIODevice::ReadOnly)) return;
        QByteArray payload = file.readAll();
        if (MP_UI_GetProjectCompression()) payload = qUncompress(payload);
        if (payload.isEmpty()) return;
        const quint64 size = std::min<quint64>(quint64(payload.size()), length - offset);
        std::memcpy(data + offset, payload.constData(), size);
        offset += size;
    }
}

struct SJob {
    QString path;
    char* data;
    quint64 length;
    int result;
};

int Transfer(bool save, int count, const QString* paths, void* const* data, const uint32_t* widths,
             const uint32_t* heights, const uint32_t* bytesPerPixel) {
    std::cout << (save ? "MT_SaveDataBuffer" : "MT_LoadDataBuffer");
    const double start = MP_TimerNow();
    int result = 0;
    if (!paths || !data || !widths || !heights || !bytesPerPixel) {
        result = -2;
    } else {
        QVector<SJob> jobs;
        for (int i = 0; i < count; ++i) {
            if (!data[i]) continue;
            jobs.append({paths[i], static_cast<char*>(data[i]), quint64(widths[i]) * heights[i] * bytesPerPixel[i], 0});
        }
        QtConcurrent::blockingMap(jobs, [save](SJob& job) {
            if (save) job.result = WriteParts(job.data, job.length, job.path);
            else ReadParts(job.data, job.length, job.path);
        });
        // Any failed file makes the whole save fail, not only the last one.
        for (const SJob& job : jobs)
            if (job.result != 0) result = job.result;
    }
    std::cout << " - Error:" << result << " - Time: " << MP_TimerElapsedMs(start) << " ms" << std::endl;
    return result;
}

}  // namespace

int MT_SaveDataBuffer(int count, const QString* paths, void* const* data, const uint32_t* widths,
                      const uint32_t* heights, const uint32_t* bytesPerPixel) {
    return Transfer(true, count, paths, data, widths, heights, bytesPerPixel);
}

int MT_LoadDataBuffer(int count, const QString* paths, void* const* data, const uint32_t* widths,
                      const uint32_t* heights, const uint32_t* bytesPerPixel) {
    return Transfer(false, count, paths, data, widths, heights, bytesPerPixel);
}
