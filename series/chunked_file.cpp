/*
 * Cuts a buffer into part files and passes each part to the data-file layer. Without multithreaded
 * compression one library call writes the whole file; with it, every part becomes a job on a
 * thread pool, and the job results are collected once the pool has run. The part size matters only
 * for writing: reading goes through one helper that takes the total length and no part size.
 */
#include "chunked_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "alignment_thread.h"
#include "core/mp_datafile.h"
#include "core/mp_settings.h"
#include "series_options.h"

QString ChunkPartName(const QString& name, int part) { return MP_DataFilePartName(name, part); }

// Rounds the division up so that the last part is the short one: 10 bytes on 4 threads give parts
// of 3, 3, 3 and 1. The lower bound of 1 keeps the writers' offset loops advancing, and the cap
// can push the number of parts above eight for a very large buffer.
quint64 ChunkPartSize(quint64 length) {
    if (!SeriesProgramOptions().m_bMultithreadCompression) return CHUNK_MAX_PART;
    const quint64 p = quint64(std::min(MP_UI_GetThreadCount(), 8));
    const quint64 s = std::max<quint64>(1, (length + p - 1) / p);
    return std::min(s, CHUNK_MAX_PART);
}

int WriteChunkFile(const void* buffer, quint64 offset, quint64 length, const QString& name) {
    if (!buffer && length > 0) return 1;
    // A null buffer gets this far only with length 0; the offset is then left out, so no
    // arithmetic is done on a null pointer.
    const char* data = static_cast<const char*>(buffer) + (buffer ? offset : 0);
    return MP_WriteDataPart(name, data, length, MP_UI_GetProjectCompression() != 0, MP_UI_GetCompressionLevel()) ==
                   MP_SUCCESS
               ? 0
               : 1;
}

int WriteChunkedFile(const void* buffer, quint64 length, const QString& name) {
    const quint64 partSize = ChunkPartSize(length);
    if (!SeriesProgramOptions().m_bMultithreadCompression) {
        if (length == 0) return 1;
        return MP_WriteDataFile(name, buffer, length, partSize, MP_UI_GetProjectCompression() != 0,
                                MP_UI_GetCompressionLevel()) == MP_SUCCESS
                   ? 0
                   : 1;
    }
    if (length == 0) return 0;
    CAlignmentThreadPool pool;
    int part = 0;
    for (quint64 offset = 0; offset < length; offset += partSize, ++part) {
        CAlignmentThread* job = pool.AddJob(eJOB_WRITE_PART);
        // The job holds a pointer into the caller's buffer, which must stay alive and unchanged
        // until the pool has run.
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

int WriteChunkedFiles(const QVector<SChunkedFile>& files) {
    int result = 0;
    if (!SeriesProgramOptions().m_bMultithreadCompression) {
        // A failure does not stop the loop: the remaining files are still written.
        for (const SChunkedFile& f : files) result |= WriteChunkedFile(f.buffer, f.length, f.name);
        return result;
    }
    CAlignmentThreadPool pool;
    for (const SChunkedFile& f : files) {
        const quint64 partSize = ChunkPartSize(f.length);
        int part = 0;
        for (quint64 offset = 0; offset < f.length; offset += partSize, ++part) {
            CAlignmentThread* job = pool.AddJob(eJOB_WRITE_PART);
            job->m_pData = const_cast<void*>(f.buffer);
            job->m_iPartOffset = qint64(offset);
            job->m_iPartLength = qint64(std::min(partSize, f.length - offset));
            job->m_strPath = ChunkPartName(f.name, part);
        }
    }
    pool.RunAll();
    for (int i = 0; i < pool.Count(); ++i)
        if (pool.Job(i)->m_iResult != 0) result = 1;
    return result;
}

namespace {

int ReadChunks(void* buffer, quint64 length, const QString& name, QString* error, bool* compressed, bool inPlace) {
    // Succeeds without looking for a file, and leaves `error` and `compressed` unset, so the
    // caller has to initialise them.
    if (length == 0) return 0;
    if (!buffer) {
        if (error) *error = QFileInfo(name).fileName() + ": no buffer";
        return 1;
    }
    const int rc = inPlace ? MP_ReadDataFileInPlace(name, buffer, length, error, compressed)
                           : MP_ReadDataFile(name, buffer, length, error, compressed);
    return rc == MP_SUCCESS ? 0 : 1;
}

}  // namespace

int ReadChunkedFile(void* buffer, quint64 length, const QString& name, QString* error, bool* compressed) {
    return ReadChunks(buffer, length, name, error, compressed, false);
}

int ReadChunkedFileInPlace(void* buffer, quint64 length, const QString& name, QString* error, bool* compressed) {
    return ReadChunks(buffer, length, name, error, compressed, true);
}
