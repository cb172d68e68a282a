#include "chunked_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "alignment_thread.h"
#include "core/mp_settings.h"
#include "series_options.h"

QString ChunkPartName(const QString& name, int part) { return part == 0 ? name : name + QString::number(part); }

quint64 ChunkPartSize(quint64 length) {
    if (!SeriesProgramOptions().m_bMultithreadCompression) return CHUNK_MAX_PART;
    const quint64 p = quint64(std::min(MP_UI_GetThreadCount(), 8));
    const quint64 s = std::max<quint64>(1, (length + p - 1) / p);
    return std::min(s, CHUNK_MAX_PART);
}

int WriteChunkFile(const void* buffer, quint64 offset, quint64 length, const QString& name) {
    if (!buffer && length > 0) return 1;
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    const char* data = static_cast<const char*>(buffer) + offset;
    bool ok;
    if (MP_UI_GetProjectCompression()) {
        const QByteArray packed = qCompress(reinterpret_cast<const uchar*>(data), qsizetype(length),
                                            MP_UI_GetCompressionLevel());
        ok = !packed.isEmpty() && file.write(packed) == packed.size();
    } else {
        ok = file.write(data, qint64(length)) == qint64(length);
    }
    if (!ok) {
        file.cancelWriting();
        return 1;
    }
    return file.commit() ? 0 : 1;
}

int WriteChunkedFile(const void* buffer, quint64 length, const QString& name) {
    const quint64 partSize = ChunkPartSize(length);
    if (!SeriesProgramOptions().m_bMultithreadCompression) {
        if (length == 0) return 1;
        int result = 0;
        int part = 0;
        for (quint64 offset = 0; offset < length; offset += partSize, ++part)
            result |= WriteChunkFile(buffer, offset, std::min(partSize, length - offset), ChunkPartName(name, part));
        return result ? 1 : 0;
    }
    if (length == 0) return 0;
    CAlignmentThreadPool pool;
    int part = 0;
    for (quint64 offset = 0; offset < length; offset += partSize, ++part) {
        CAlignmentThread* job = pool.AddJob(eJOB_WRITE_PART);
        job->m_pData = const_cast<void*>(buffer);
        job->m_iPartOffset = qint64(offset);
        job->m_iPartLength = qint64(std::min(partSize, length - offset));
        job->m_strPath = ChunkPartName(name, part);
    }
    pool.RunAll();
    for (int i = 0; i < pool.Count(); ++i)
        if (pool.Job(i)->m_iResult != 0) return 1;
    return 0;
}

int ReadChunkedFile(void* buffer, quint64 length, const QString& name, QString* error) {
    auto fail = [&](const QString& part, const char* reason) {
        if (error) *error = QFileInfo(part).fileName() + ": " + reason;
        return 1;
    };
    if (length == 0) return 0;
    if (!buffer) return fail(name, "no buffer");
    const bool compressed = MP_UI_GetProjectCompression() != 0;
    char* out = static_cast<char*>(buffer);
    quint64 received = 0;
    for (int part = 0; received < length; ++part) {
        const QString partName = ChunkPartName(name, part);
        QFile file(partName);
        if (!file.open(QIODevice::ReadOnly)) return fail(partName, "missing or unreadable");
        const quint64 remaining = length - received;
        // A part larger than what can still arrive (raw, or zlib's worst case) is not read at all.
        const quint64 limit = compressed ? remaining + remaining / 100 + 1024 : remaining;
        if (quint64(file.size()) > limit) return fail(partName, "holds more data than expected");
        QByteArray data = file.readAll();
        if (file.error() != QFileDevice::NoError) return fail(partName, "read error");
        file.close();
        if (compressed) {
            if (data.size() < 4) return fail(partName, "truncated");
            const uchar* h = reinterpret_cast<const uchar*>(data.constData());
            const quint64 announced = (quint64(h[0]) << 24) | (quint64(h[1]) << 16) | (quint64(h[2]) << 8) | h[3];
            if (announced > remaining) return fail(partName, "holds more data than expected");
            if (announced == 0) return fail(partName, "empty part");
            data = qUncompress(data);
            if (quint64(data.size()) != announced) return fail(partName, "damaged or truncated");
        } else {
            if (data.isEmpty()) return fail(partName, "empty part");
            if (quint64(data.size()) > remaining) return fail(partName, "holds more data than expected");
        }
        std::copy(data.constBegin(), data.constEnd(), out + received);
        received += quint64(data.size());
    }
    return 0;
}
