// The series' side of the project data-file format (core/mp_datafile.h): a buffer of L bytes
// stored as one or more part files, each payload raw, or in qCompress form while project
// compression is on; the reader finds out which from the data. Every part is written to a
// temporary file and renamed over the target; the series adds its part sizes and parallel
// writing.
#pragma once

#include <QString>
#include <QVector>

#include "core/mp_datafile.h"

// Largest payload of one part.
constexpr quint64 CHUNK_MAX_PART = MP_DATAFILE_MAX_PART;

// The file name of part k.
QString ChunkPartName(const QString& name, int part);
// Payload size of the parts of an L-byte buffer in the current mode ("alle Prozessorkerne
// nutzen": up to eight parts, one per engine thread).
quint64 ChunkPartSize(quint64 length);

// 0 on success, non-zero when a part could not be written. An empty buffer writes nothing
// (sequential mode reports it as a failure).
int WriteChunkedFile(const void* buffer, quint64 length, const QString& name);
// Several buffers, each as WriteChunkedFile writes it (the same files, byte for byte); with
// "alle Prozessorkerne nutzen" the parts of all of them are written side by side. 0, or 1 when
// any of them failed.
struct SChunkedFile {
    const void* buffer;
    quint64 length;
    QString name;
};
int WriteChunkedFiles(const QVector<SChunkedFile>& files);
// One part: `length` bytes from `offset`. 0, or 1 when the file cannot be written.
int WriteChunkFile(const void* buffer, quint64 offset, quint64 length, const QString& name);
// Reads the parts into the buffer until `length` bytes have arrived. 0 on success; 1 when a
// part is missing or unreadable, holds more than remains, or is damaged; `error` then names the
// part and the fault, and the buffer is left as it was. `compressed` tells whether the data was
// stored compressed.
int ReadChunkedFile(void* buffer, quint64 length, const QString& name, QString* error = nullptr,
                    bool* compressed = nullptr);
// The same, straight into a buffer that the caller discards on an error (it may then hold part
// of the file): no copy of the file is made and the parts are read in parallel.
int ReadChunkedFileInPlace(void* buffer, quint64 length, const QString& name, QString* error = nullptr,
                           bool* compressed = nullptr);
