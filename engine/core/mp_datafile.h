// The data files of a project: a buffer of L bytes stored as one or more part files (the named
// file, then the name with 1, 2, ... appended) whose payloads concatenated give the buffer. Each
// payload is raw, or in qCompress form (4-byte big-endian length, zlib stream). The writer's
// compression setting only chooses how to write: the reader tells the two forms apart by the data
// of each part, so projects load whatever the setting is now. One set of error rules for every
// reader: a missing, short, oversized or damaged part is an error, and the buffer is written only
// when all of it arrived. Every part is written with a CRC-32 check block at its end, so a flipped
// bit in raw data is found too; parts from before the check block load as they always did. Parts past the last one needed are not read (an earlier save with more
// parts may have left them).
#pragma once

#include <QString>

#include "core/mp_types.h"

// CRC-32 of `bytes` bytes continuing `crc` (0 to start): the value of zlib's crc32, the check
// of every stored part.
u32 MP_Crc32(u32 crc, const void* data, u64 bytes);

// Adler-32 of `bytes` bytes continuing `adler` (1 to start): the value of zlib's adler32, the
// check that ends every compressed part's zlib stream. With AVX2 where the processor has it and
// the vector paths are on (the same value either way).
u32 MP_Adler32(u32 adler, const void* data, u64 bytes);

// Largest payload of one part.
constexpr u64 MP_DATAFILE_MAX_PART = 0x6FFFFFFFull;

// The file name of part k (k = 0: the name itself).
QString MP_DataFilePartName(const QString& name, int part);

// Writes one part: `bytes` bytes of `data`, raw or compressed at zlib level `level`, through a
// temporary file renamed over the target. MP_SUCCESS, MP_NOPATH, MP_ZEROPOINTER or MP_FILEERROR.
[[nodiscard]] int MP_WriteDataPart(const QString& path, const void* data, u64 bytes, bool compress, int level);

// Writes the buffer as parts of at most `partSize` bytes (0 or more than MP_DATAFILE_MAX_PART:
// MP_DATAFILE_MAX_PART). An empty buffer is an error (MP_NORESOLUTION). Every part is tried; the
// first error is returned.
[[nodiscard]] int MP_WriteDataFile(const QString& name, const void* data, u64 bytes, u64 partSize, bool compress,
                                   int level);

// Reads the parts of `name` into `data` when together they hold exactly `bytes` bytes.
// MP_SUCCESS; MP_FILEERROR for a missing, unreadable, empty, oversized or damaged part (`error`, when given, then names the part and the fault), MP_OUTOFMEMORY. On an
// error `data` is left as it was. `compressed`, when given, tells whether the data was stored
// compressed (any part), which is how project readers know that the image was also coded.
[[nodiscard]] int MP_ReadDataFile(const QString& name, void* data, u64 bytes, QString* error = nullptr,
                                  bool* compressed = nullptr);

// Reads like MP_ReadDataFile, but straight into `data` with no copy of the file: the parts and
// ranges of raw parts in parallel, each checksum taken as the bytes arrive, compressed parts
// inflated into place. For a buffer that the caller throws away on an error: `data` may then
// hold part of the file. The same results, errors and messages as MP_ReadDataFile (a file set
// that does not go straight through is read once more by it).
[[nodiscard]] int MP_ReadDataFileInPlace(const QString& name, void* data, u64 bytes, QString* error = nullptr,
                                         bool* compressed = nullptr);

// The payload length the parts of `name` announce (raw: their sizes; compressed: their length
// headers), read from the first bytes of each part only: lets a reader check a size taken from
// elsewhere before it allocates anything. MP_SUCCESS or MP_FILEERROR (no part 0). Parts are
// counted until the first missing one or until more than `limit` bytes are announced.
[[nodiscard]] int MP_DataFileLength(const QString& name, u64 limit, u64* length);

// Whether the first part of `name` holds its payload in compressed form, from its first bytes
// only (false when it cannot be read). A hint of where to read to; what the reader finds is what
// counts.
bool MP_DataFileLooksCompressed(const QString& name, u64 bytes);

// Verifies the stored parts of `name` that together announce `bytes` bytes without decoding
// them: each part's bytes against its check block, read in small pieces (no buffer of the
// file's size). Parts from before the check block pass when their length fits. MP_SUCCESS, or
// MP_FILEERROR with `error` naming the part and the fault (missing, short, damaged).
[[nodiscard]] int MP_VerifyDataFile(const QString& name, u64 bytes, QString* error = nullptr);
