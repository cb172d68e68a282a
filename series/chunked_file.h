// The chunked file format of the series' project data: a buffer of L bytes stored as one or
// more part files (the named file, then the name with 1, 2, ... appended), whose payloads
// concatenated give the buffer; each payload raw, or in qCompress form (4-byte big-endian
// length, zlib stream) while project compression is on. Every part is written to a temporary
// file and renamed over the target.
#pragma once

#include <QString>

// Largest payload of one part.
constexpr quint64 CHUNK_MAX_PART = 0x6FFFFFFFull;

// The file name of part k.
QString ChunkPartName(const QString& name, int part);
// Payload size of the parts of an L-byte buffer in the current mode ("alle Prozessorkerne
// nutzen": up to eight parts, one per engine thread).
quint64 ChunkPartSize(quint64 length);

// 0 on success, non-zero when a part could not be written. An empty buffer writes nothing
// (sequential mode reports it as a failure).
int WriteChunkedFile(const void* buffer, quint64 length, const QString& name);
// One part: `length` bytes from `offset`. 0, or 1 when the file cannot be written.
int WriteChunkFile(const void* buffer, quint64 offset, quint64 length, const QString& name);
// Reads the parts into the buffer until `length` bytes have arrived. 0 on success; 1 when a
// part is missing or unreadable, holds more than remains, or does not uncompress; `error` then
// names the part and the fault. The buffer may hold part of the data after an error.
int ReadChunkedFile(void* buffer, quint64 length, const QString& name, QString* error = nullptr);
