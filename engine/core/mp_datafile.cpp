#include "core/mp_datafile.h"
#include "core/mp_datafile_range.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <thread>
#include <vector>

#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"

#include <immintrin.h>
#include <zlib.h>

namespace {

// CRC-32 by folding 16-byte blocks with carry-less multiplication (reflected polynomial
// 0xEDB88320; the constants are x^k mod P for the folding distances, then a Barrett reduction):
// the same value as the table-driven form, several times as fast. `state` is the inverted CRC;
// `bytes` is a multiple of 16 and at least 64.
#define MP_CRC_FOLD __attribute__((target("pclmul,sse4.1")))

MP_CRC_FOLD inline __m128i crcLoad(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

MP_CRC_FOLD inline __m128i crcFold(__m128i x, __m128i k) {
    return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

MP_CRC_FOLD u32 foldCrc32(u32 state, const unsigned char* p, u64 bytes) {
    __m128i x1 = _mm_xor_si128(crcLoad(p), _mm_cvtsi32_si128(int(state)));
    __m128i x2 = crcLoad(p + 16), x3 = crcLoad(p + 32), x4 = crcLoad(p + 48);
    p += 64;
    bytes -= 64;
    const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    for (; bytes >= 64; bytes -= 64, p += 64) {
        x1 = _mm_xor_si128(crcFold(x1, k1k2), crcLoad(p));
        x2 = _mm_xor_si128(crcFold(x2, k1k2), crcLoad(p + 16));
        x3 = _mm_xor_si128(crcFold(x3, k1k2), crcLoad(p + 32));
        x4 = _mm_xor_si128(crcFold(x4, k1k2), crcLoad(p + 48));
    }
    const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    x1 = _mm_xor_si128(crcFold(x1, k3k4), x2);
    x1 = _mm_xor_si128(crcFold(x1, k3k4), x3);
    x1 = _mm_xor_si128(crcFold(x1, k3k4), x4);
    for (; bytes >= 16; bytes -= 16, p += 16) x1 = _mm_xor_si128(crcFold(x1, k3k4), crcLoad(p));
    // 128 -> 64 bits (with 32 zero bits appended), 64 -> 32, then Barrett.
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(k3k4, x1, 0x01), _mm_srli_si128(x1, 8));
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
    const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00), _mm_srli_si128(x1, 4));
    const __m128i poly = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly, 0x00);
    return u32(_mm_extract_epi32(_mm_xor_si128(t, x1), 1));
}

bool useFoldedCrc() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    // The carry-less folding is a vector path: at the Scalar level the table form runs.
    if (!has || MP_SimdLevelLimit == MP_SimdLevel::Scalar) return false;
    MP_NoteVectorPath();
    return true;
}

// Adler-32 over 32-byte blocks: per block, s1 grows by the byte sum and s2 by 32 times s1 before
// the block plus the bytes weighted 32 .. 1. A run of kAdlerRun bytes keeps every 32-bit lane
// below overflow; the sums are reduced modulo 65521 after each run, as the scalar form does
// after its runs. `bytes` is a multiple of 32.
constexpr u32 kAdlerBase = 65521;
constexpr u64 kAdlerRun = 32768;

__attribute__((target("avx2"))) inline u64 laneSum(__m256i v) {
    const __m128i s = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    alignas(16) u32 lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), s);
    return u64(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
}

__attribute__((target("avx2"))) u32 blockAdler32(u32 adler, const unsigned char* p, u64 bytes) {
    u64 s1 = adler & 0xFFFF, s2 = adler >> 16;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
                                             14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m256i ones = _mm256_set1_epi16(1);
    while (bytes > 0) {
        const u64 n = std::min(bytes, kAdlerRun);
        __m256i sums = zero, prefixes = zero, weighted = zero;
        for (u64 i = 0; i < n; i += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
            prefixes = _mm256_add_epi32(prefixes, sums);
            sums = _mm256_add_epi32(sums, _mm256_sad_epu8(v, zero));
            weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(v, weights), ones));
        }
        s2 = (s2 + s1 * n + 32 * laneSum(prefixes) + laneSum(weighted)) % kAdlerBase;
        s1 = (s1 + laneSum(sums)) % kAdlerBase;
        p += n;
        bytes -= n;
    }
    return u32((s2 << 16) | s1);
}

// A check sum over `bytes` bytes: the vector form over the whole blocks of `block` bytes when
// `vector` (and there are at least 64 bytes), zlib's plain form over the rest, in 1 GB pieces.
template <class Blocks>
u32 blocksThenPlain(u32 sum, const unsigned char* p, u64 bytes, bool vector, u64 block, const Blocks& blocks,
                    uLong (*plain)(uLong, const Bytef*, uInt)) {
    if (bytes >= 64 && vector) {
        const u64 whole = bytes - bytes % block;
        sum = blocks(sum, p, whole);
        p += whole;
        bytes -= whole;
    }
    uLong rest = sum;
    while (bytes > 0) {
        const uInt chunk = (uInt)std::min<u64>(bytes, 1u << 30);
        rest = plain(rest, p, chunk);
        p += chunk;
        bytes -= chunk;
    }
    return (u32)rest;
}

}  // namespace

u32 MP_Adler32(u32 adler, const void* data, u64 bytes) {
    return blocksThenPlain(adler, static_cast<const unsigned char*>(data), bytes, MP_FrameUseAVX2(), 32, blockAdler32,
                           adler32);
}

u32 MP_Crc32(u32 crc, const void* data, u64 bytes) {
    return blocksThenPlain(
        crc, static_cast<const unsigned char*>(data), bytes, useFoldedCrc(), 16,
        [](u32 c, const unsigned char* p, u64 n) { return ~foldCrc32(~c, p, n); }, crc32);
}

namespace {

u64 bigEndian32(const unsigned char* b) {
    return ((u64)b[0] << 24) | ((u64)b[1] << 16) | ((u64)b[2] << 8) | (u64)b[3];
}

// The first six bytes look like qCompress output announcing 1..remaining bytes: a length header
// and a zlib stream header (deflate, window up to 32 KB, check bits valid).
bool looksCompressed(const QByteArray& data, u64 remaining) {
    if (data.size() < 6) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(data.constData());
    const u64 announced = bigEndian32(b);
    if (announced == 0 || announced > remaining) return false;
    const unsigned cmf = b[4], flg = b[5];
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0;
}

// Every part the writer stores ends in a check block: the tag "LMRDCRC1", the length of the
// stored bytes before it and their CRC-32 (both 32-bit big-endian). Parts written before the
// block existed end without it and still load; a part whose block does not match its bytes is
// damaged.
constexpr char kCheckTag[8] = {'L', 'M', 'R', 'D', 'C', 'R', 'C', '1'};
constexpr qsizetype kCheckBytes = 16;

u32 crcOf(const char* data, u64 bytes) { return MP_Crc32(0, data, bytes); }

enum class Check { None, Good, Bad };

// Looks for the check block at the end of a stored part of `size` bytes whose last bytes are
// `tail` (at least kCheckBytes of them, or the whole part when shorter). A tag with a length that
// does not fit the part is data, not a block.
bool hasCheckBlock(const QByteArray& tail, qint64 size, u32* crc) {
    if (size < kCheckBytes || tail.size() < kCheckBytes) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(tail.constData() + tail.size() - kCheckBytes);
    if (std::memcmp(b, kCheckTag, sizeof kCheckTag) != 0) return false;
    if (bigEndian32(b + 8) != (u64)(size - kCheckBytes)) return false;
    if (crc) *crc = (u32)bigEndian32(b + 12);
    return true;
}

// Removes the check block from a whole stored part: None (no block), Good or Bad (the bytes do
// not match their checksum).
Check stripCheckBlock(QByteArray& stored) {
    u32 crc = 0;
    if (!hasCheckBlock(stored, stored.size(), &crc)) return Check::None;
    stored.chop(kCheckBytes);
    return crcOf(stored.constData(), (u64)stored.size()) == crc ? Check::Good : Check::Bad;
}

// Inflates a qCompress-form part into exactly `announced` bytes; false unless the zlib stream
// ends exactly at the end of the part (bytes after it mean a damaged or truncated part).
bool inflateWhole(const QByteArray& stored, u64 announced, QByteArray* payload) {
    payload->clear();
    if (stored.size() <= 4 || announced == 0) return false;
    payload->resize((qsizetype)announced);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        payload->clear();
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.constData() + 4));
    zs.avail_in = (uInt)(stored.size() - 4);
    zs.next_out = reinterpret_cast<Bytef*>(payload->data());
    zs.avail_out = (uInt)announced;
    const int rc = inflate(&zs, Z_FINISH);
    const bool whole = rc == Z_STREAM_END && zs.avail_in == 0 && zs.total_out == announced;
    inflateEnd(&zs);
    if (!whole) payload->clear();
    return whole;
}

// Most bytes a part may hold when `remaining` bytes are still to come: zlib's worst case.
u64 partSizeLimit(u64 remaining) { return remaining + remaining / 100 + 1024 + kCheckBytes; }

}  // namespace

QString MP_DataFilePartName(const QString& name, int part) {
    return part == 0 ? name : name + QString::number(part);
}

namespace {

// The stored bytes of a part on their way into the file, in windows: each window's checksum is
// taken while it is fresh in the cache, then it is written.
class CPartSink {
public:
    explicit CPartSink(QSaveFile& file) : m_File(file) {}
    bool Put(const char* data, u64 bytes) {
        m_iLength += bytes;
        while (bytes > 0) {
            const qint64 n = (qint64)std::min<u64>(bytes, kWriteWindow);
            m_iCrc = MP_Crc32(m_iCrc, data, (u64)n);
            if (m_File.write(data, n) != n) return false;
            data += n;
            bytes -= (u64)n;
        }
        return true;
    }
    // The check block after the stored bytes.
    bool Finish() {
        QByteArray block(kCheckTag, sizeof kCheckTag);
        const u32 words[2] = {(u32)m_iLength, (u32)m_iCrc};
        for (u32 w : words)
            for (int shift = 24; shift >= 0; shift -= 8) block.append(char((w >> shift) & 0xFF));
        return m_File.write(block) == block.size();
    }
    static constexpr u64 kWriteWindow = u64(1) << 20;

private:
    QSaveFile& m_File;
    u32 m_iCrc = 0;
    u64 m_iLength = 0;
};

// The qCompress form of `bytes` bytes (4-byte big-endian length, then the zlib stream of
// deflateInit at `level`), deflated window by window into the sink: the same bytes as qCompress
// makes, without a copy of the whole stream. The stream is made as a raw deflate stream between
// the zlib header and the Adler-32 trailer written here (the same bytes zlib would wrap around
// it), so that the trailer's sum is taken by MP_Adler32 over each input window just before it is
// deflated. The deflated bytes do not depend on how the input is handed over.
bool deflateInto(CPartSink& sink, const char* data, u64 bytes, int level) {
    if (level == 0) {
        // Stored blocks are cut where the output space ends, which qCompress grows as it goes:
        // they are made by qCompress itself, so that they stay the same.
        const QByteArray packed = qCompress(reinterpret_cast<const uchar*>(data), (qsizetype)bytes, 0);
        return !packed.isEmpty() && sink.Put(packed.constData(), (u64)packed.size());
    }
    // zlib's header for a 32 KB window at this level: the level class in FLEVEL, then FCHECK.
    const int effective = level < 0 ? 6 : level;
    const unsigned flevel = effective < 2 ? 0 : (effective < 6 ? 1 : (effective == 6 ? 2 : 3));
    unsigned header = (0x78u << 8) | (flevel << 6);
    header += 31 - header % 31;
    const unsigned char head[6] = {(unsigned char)(bytes >> 24), (unsigned char)(bytes >> 16),
                                   (unsigned char)(bytes >> 8),  (unsigned char)bytes,
                                   (unsigned char)(header >> 8), (unsigned char)header};
    if (!sink.Put(reinterpret_cast<const char*>(head), sizeof head)) return false;
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // The output window: 1 MB, or what the whole stream of a smaller part can take at most; not
    // cleared, deflate writes it before the sink reads it. How the output is cut does not change
    // its bytes.
    const u64 firstInput = std::min<u64>(bytes, CPartSink::kWriteWindow);
    const size_t windowSize = (size_t)std::min<u64>(CPartSink::kWriteWindow, deflateBound(&zs, (uLong)firstInput) + 16);
    std::unique_ptr<char[]> windowBlock(new (std::nothrow) char[windowSize]);
    if (!windowBlock) {
        deflateEnd(&zs);
        return false;
    }
    const std::span<char> window(windowBlock.get(), windowSize);
    zs.next_out = reinterpret_cast<Bytef*>(window.data());
    zs.avail_out = (uInt)window.size();
    u32 adler = 1;
    u64 fed = 0;
    bool ok = true;
    for (;;) {
        if (zs.avail_in == 0 && fed < bytes) {
            const u64 n = std::min<u64>(bytes - fed, CPartSink::kWriteWindow);
            adler = MP_Adler32(adler, data + fed, n);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data + fed));
            zs.avail_in = (uInt)n;
            fed += n;
        }
        const int rc = deflate(&zs, fed == bytes ? Z_FINISH : Z_NO_FLUSH);
        if (rc == Z_STREAM_END) break;
        if ((rc != Z_OK && !(rc == Z_BUF_ERROR && zs.avail_out == 0)) || (zs.avail_out > 0 && zs.avail_in > 0)) {
            ok = false;  // an error, or no progress with output space left
            break;
        }
        if (zs.avail_out == 0) {
            if (!(ok = sink.Put(window.data(), window.size()))) break;
            zs.next_out = reinterpret_cast<Bytef*>(window.data());
            zs.avail_out = (uInt)window.size();
        }
    }
    deflateEnd(&zs);
    const unsigned char trailer[4] = {(unsigned char)(adler >> 24), (unsigned char)(adler >> 16),
                                      (unsigned char)(adler >> 8), (unsigned char)adler};
    return ok && sink.Put(window.data(), window.size() - zs.avail_out) &&
           sink.Put(reinterpret_cast<const char*>(trailer), sizeof trailer);
}

}  // namespace

u64 MP_DataFileReadRange = u64(16) << 20;

int MP_WriteDataPart(const QString& path, const void* data, u64 bytes, bool compress, int level) {
    if (path.isEmpty()) return MP_NOPATH;
    if (!data && bytes > 0) return MP_ZEROPOINTER;
    if (bytes > MP_DATAFILE_MAX_PART) return MP_FILEERROR;
    const char* raw = static_cast<const char*>(data);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return MP_FILEERROR;
    CPartSink sink(file);
    // An empty buffer is stored as qCompress stores it: a zero length and no stream.
    const bool ok = (compress ? (bytes == 0 ? sink.Put("\0\0\0\0", 4) : deflateInto(sink, raw, bytes, std::clamp(level, -1, 9)))
                              : sink.Put(raw, bytes)) &&
                    sink.Finish();
    if (!ok) {
        file.cancelWriting();
        return MP_FILEERROR;
    }
    return file.commit() ? MP_SUCCESS : MP_FILEERROR;
}

int MP_WriteDataFile(const QString& name, const void* data, u64 bytes, u64 partSize, bool compress, int level) {
    if (name.isEmpty()) return MP_NOPATH;
    if (bytes == 0) return MP_NORESOLUTION;
    if (!data) return MP_ZEROPOINTER;
    if (partSize == 0 || partSize > MP_DATAFILE_MAX_PART) partSize = MP_DATAFILE_MAX_PART;
    int result = MP_SUCCESS;
    int part = 0;
    for (u64 offset = 0; offset < bytes; offset += partSize, ++part) {
        const int rc = MP_WriteDataPart(MP_DataFilePartName(name, part), static_cast<const char*>(data) + offset,
                                        std::min(partSize, bytes - offset), compress, level);
        if (rc != MP_SUCCESS && result == MP_SUCCESS) result = rc;
    }
    return result;
}

int MP_ReadDataFile(const QString& name, void* data, u64 bytes, QString* error, bool* compressed) {
    // A part that looked compressed but did not inflate is read as raw data; should the file set
    // then not add up, that part is named as the damaged one.
    QString suspect;
    auto fail = [&](const QString& part, const char* reason) {
        if (error) *error = QFileInfo(suspect.isEmpty() ? part : suspect).fileName() + ": " +
                            (suspect.isEmpty() ? QString::fromLatin1(reason) : QStringLiteral("damaged or truncated"));
        return MP_FILEERROR;
    };
    if (name.isEmpty()) return MP_NOPATH;
    if (bytes == 0) return MP_SUCCESS;
    if (!data) return MP_ZEROPOINTER;
    QList<QByteArray> payloads;
    bool anyCompressed = false;
    u64 received = 0;
    for (int part = 0; received < bytes; ++part) {
        const QString partName = MP_DataFilePartName(name, part);
        QFile file(partName);
        if (!file.open(QIODevice::ReadOnly)) return fail(partName, "missing or unreadable");
        const u64 remaining = bytes - received;
        // A part larger than anything that can still arrive is not read at all.
        if ((u64)file.size() > partSizeLimit(remaining)) return fail(partName, "holds more data than expected");
        QByteArray stored = file.readAll();
        if (file.error() != QFileDevice::NoError || stored.size() != file.size()) return fail(partName, "read error");
        file.close();
        if (stripCheckBlock(stored) == Check::Bad) return fail(partName, "damaged (checksum mismatch)");
        if (stored.isEmpty()) return fail(partName, "empty part");
        QByteArray payload;
        if (looksCompressed(stored, remaining)) {
            const u64 announced = bigEndian32(reinterpret_cast<const unsigned char*>(stored.constData()));
            if (!inflateWhole(stored, announced, &payload)) {
                payload.clear();
                if (suspect.isEmpty()) suspect = partName;
            } else {
                anyCompressed = true;
            }
        }
        if (payload.isEmpty()) {
            if ((u64)stored.size() > remaining) return fail(partName, "holds more data than expected");
            payload = std::move(stored);
        }
        received += (u64)payload.size();
        payloads.append(std::move(payload));
    }
    char* out = static_cast<char*>(data);
    for (const QByteArray& p : payloads) {
        std::memcpy(out, p.constData(), (size_t)p.size());
        out += p.size();
    }
    if (error) error->clear();
    if (compressed) *compressed = anyCompressed;
    return MP_SUCCESS;
}

namespace {

// One part of a file set as the direct reader plans it from the part's first and last bytes.
struct SPlannedPart {
    QString path;
    u64 offset;      // where its payload starts in the buffer
    u64 payload;     // payload bytes (raw: stored bytes; compressed: the announced length)
    qint64 stored;   // stored bytes before the check block
    bool compressed;
    bool checked;
    u32 crc;
};

// A piece of work: raw parts are read in ranges, each compressed part is one piece.
struct SReadPiece {
    int part;
    qint64 begin, end;  // stored bytes of the part
    u32 crc;            // of the range read (raw pieces)
    bool ok;
};


// The file is read through windows of a quarter of a range (at least 1 byte).
qint64 readWindow() { return std::max<qint64>(1, (qint64)std::max<u64>(MP_DataFileReadRange, 1) / 4); }

// Plans the parts the reader would accept: false when any of them would make it fail or decide
// on its contents (a part it cannot open, an oversized or empty one).
bool planParts(const QString& name, u64 bytes, std::vector<SPlannedPart>* parts) {
    u64 received = 0;
    for (int part = 0; received < bytes; ++part) {
        SPlannedPart p{MP_DataFilePartName(name, part), received, 0, 0, false, false, 0};
        QFile file(p.path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const u64 remaining = bytes - received;
        const qint64 size = file.size();
        if ((u64)size > partSizeLimit(remaining)) return false;
        const QByteArray head = file.read(6);
        QByteArray tail;
        if (size >= kCheckBytes && file.seek(size - kCheckBytes)) tail = file.read(kCheckBytes);
        p.checked = hasCheckBlock(tail, size, &p.crc);
        p.stored = p.checked ? size - kCheckBytes : size;
        if (p.stored <= 0) return false;
        const QByteArray storedHead = head.left((qsizetype)std::min<qint64>(p.stored, 6));
        if (looksCompressed(storedHead, remaining)) {
            p.compressed = true;
            p.payload = bigEndian32(reinterpret_cast<const unsigned char*>(storedHead.constData()));
        } else {
            if ((u64)p.stored > remaining) return false;
            p.payload = (u64)p.stored;
        }
        received += p.payload;
        parts->push_back(p);
    }
    return true;
}

// Reads a raw range straight into its place, its checksum taken while the bytes are fresh.
bool readRawPiece(const SPlannedPart& p, SReadPiece& piece, char* out) {
    QFile file(p.path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !file.seek(piece.begin)) return false;
    uLong crc = crc32(0L, Z_NULL, 0);
    char* at = out + p.offset + (u64)piece.begin;
    for (qint64 left = piece.end - piece.begin; left > 0;) {
        const qint64 n = file.read(at, std::min(left, readWindow()));
        if (n <= 0) return false;
        if (p.checked) crc = MP_Crc32((u32)crc, at, (u64)n);
        at += n;
        left -= n;
    }
    piece.crc = (u32)crc;
    return true;
}

// Inflates a compressed part straight into its place, reading it in windows; true when the
// stream ends exactly at the end of the part with the announced length and the check block,
// when there is one, matches the stored bytes.
bool inflatePiece(const SPlannedPart& p, char* out) {
    QFile file(p.path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    std::vector<char> window((size_t)std::min(p.stored, readWindow()));
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_out = reinterpret_cast<Bytef*>(out + p.offset);
    zs.avail_out = (uInt)p.payload;
    uLong crc = crc32(0L, Z_NULL, 0);
    int rc = Z_OK;
    bool first = true;
    qint64 left = p.stored;
    while (left > 0) {
        const qint64 n = file.read(window.data(), std::min(left, (qint64)window.size()));
        if (n <= 0) break;
        left -= n;
        if (p.checked) crc = MP_Crc32((u32)crc, window.data(), (u64)n);
        const qint64 skip = first ? std::min<qint64>(4, n) : 0;  // the length header
        first = false;
        if (rc != Z_OK) continue;  // the rest is only checked
        zs.next_in = reinterpret_cast<Bytef*>(window.data() + skip);
        zs.avail_in = (uInt)(n - skip);
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_BUF_ERROR && zs.avail_out > 0) rc = Z_OK;  // needs more input
        if (rc == Z_STREAM_END && (zs.avail_in > 0 || left > 0)) rc = Z_DATA_ERROR;  // bytes after the stream
    }
    const bool whole = left == 0 && rc == Z_STREAM_END && zs.total_out == p.payload;
    inflateEnd(&zs);
    return whole && (!p.checked || (u32)crc == p.crc);
}

}  // namespace

int MP_ReadDataFileInPlace(const QString& name, void* data, u64 bytes, QString* error, bool* compressed) {
    if (name.isEmpty()) return MP_NOPATH;
    if (bytes == 0) return MP_SUCCESS;
    if (!data) return MP_ZEROPOINTER;
    std::vector<SPlannedPart> parts;
    std::vector<SReadPiece> pieces;
    bool planned = planParts(name, bytes, &parts);
    if (planned) {
        const qint64 range = (qint64)std::max<u64>(MP_DataFileReadRange, 1);
        for (int i = 0; i < (int)parts.size(); ++i) {
            const SPlannedPart& p = parts[(size_t)i];
            if (p.compressed) {
                pieces.push_back({i, 0, p.stored, 0, false});
                continue;
            }
            for (qint64 b = 0; b < p.stored; b += range)
                pieces.push_back({i, b, std::min(p.stored, b + range), 0, false});
        }
        // Compressed parts first: each is one long piece.
        std::stable_sort(pieces.begin(), pieces.end(), [&](const SReadPiece& a, const SReadPiece& b) {
            return parts[(size_t)a.part].compressed && !parts[(size_t)b.part].compressed;
        });
        char* out = static_cast<char*>(data);
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t k; (k = next.fetch_add(1)) < pieces.size();) {
                SReadPiece& piece = pieces[k];
                const SPlannedPart& p = parts[(size_t)piece.part];
                piece.ok = p.compressed ? inflatePiece(p, out) : readRawPiece(p, piece, out);
            }
        };
        const int threads = (int)std::min<size_t>(pieces.size(), (size_t)std::clamp(MP_UI_GetThreadCount(), 1, 64));
        std::vector<std::thread> helpers;
        for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
        work();
        for (std::thread& t : helpers) t.join();
        for (const SReadPiece& piece : pieces) planned = planned && piece.ok;
        // The checksum of a raw part from the checksums of its ranges, in order.
        for (int i = 0; planned && i < (int)parts.size(); ++i) {
            const SPlannedPart& p = parts[(size_t)i];
            if (p.compressed || !p.checked) continue;
            uLong crc = crc32(0L, Z_NULL, 0);
            for (const SReadPiece& piece : pieces)
                if (piece.part == i) crc = crc32_combine(crc, piece.crc, (z_off_t)(piece.end - piece.begin));
            planned = (u32)crc == p.crc;
        }
    }
    if (!planned) {
        // Whatever did not go straight through is read once more the careful way: the same
        // decisions and messages as the copying reader.
        return MP_ReadDataFile(name, data, bytes, error, compressed);
    }
    if (error) error->clear();
    if (compressed)
        *compressed = std::any_of(parts.begin(), parts.end(), [](const SPlannedPart& p) { return p.compressed; });
    return MP_SUCCESS;
}

bool MP_DataFileLooksCompressed(const QString& name, u64 bytes) {
    QFile file(MP_DataFilePartName(name, 0));
    return file.open(QIODevice::ReadOnly) && looksCompressed(file.read(6), bytes);
}

int MP_DataFileLength(const QString& name, u64 limit, u64* length) {
    if (length) *length = 0;
    u64 total = 0;
    for (int part = 0; total < limit; ++part) {
        QFile file(MP_DataFilePartName(name, part));
        if (!file.open(QIODevice::ReadOnly)) {
            if (part == 0) return MP_FILEERROR;
            break;
        }
        const QByteArray head = file.read(6);
        qint64 size = file.size();
        if (size >= kCheckBytes && file.seek(size - kCheckBytes) && hasCheckBlock(file.read(kCheckBytes), size, nullptr))
            size -= kCheckBytes;
        const u64 remaining = limit - total;
        if (looksCompressed(head, remaining) && (u64)size <= partSizeLimit(remaining))
            total += bigEndian32(reinterpret_cast<const unsigned char*>(head.constData()));
        else
            total += (u64)std::max<qint64>(0, size);
    }
    if (length) *length = total;
    return MP_SUCCESS;
}

namespace {

// Inflates the stored qCompress part of `stored` bytes in `file` piece by piece into a small
// window; true when the stream ends exactly at the end of the part with `announced` bytes.
bool inflatesWhole(QFile& file, qint64 stored, u64 announced, std::vector<char>& piece) {
    if (!file.seek(4) || stored <= 4) return false;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    std::vector<char> window(size_t(1) << 18);
    int rc = Z_OK;
    for (qint64 left = stored - 4; left > 0 && rc == Z_OK;) {
        const qint64 n = file.read(piece.data(), std::min<qint64>(left, (qint64)piece.size()));
        if (n <= 0) break;
        left -= n;
        zs.next_in = reinterpret_cast<Bytef*>(piece.data());
        zs.avail_in = (uInt)n;
        while (zs.avail_in > 0 && rc == Z_OK) {
            zs.next_out = reinterpret_cast<Bytef*>(window.data());
            zs.avail_out = (uInt)window.size();
            rc = inflate(&zs, Z_NO_FLUSH);
        }
        if (rc == Z_STREAM_END && (zs.avail_in > 0 || left > 0)) rc = Z_DATA_ERROR;  // bytes after the stream
    }
    const bool whole = rc == Z_STREAM_END && zs.total_out == announced;
    inflateEnd(&zs);
    return whole;
}

}  // namespace

int MP_VerifyDataFile(const QString& name, u64 bytes, QString* error) {
    auto fail = [&](const QString& part, const char* reason) {
        if (error) *error = QFileInfo(part).fileName() + ": " + QString::fromLatin1(reason);
        return MP_FILEERROR;
    };
    if (name.isEmpty()) return MP_NOPATH;
    u64 received = 0;
    std::vector<char> piece(size_t(1) << 20);
    for (int part = 0; received < bytes; ++part) {
        const QString partName = MP_DataFilePartName(name, part);
        QFile file(partName);
        if (!file.open(QIODevice::ReadOnly)) return fail(partName, "missing or unreadable");
        const u64 remaining = bytes - received;
        const qint64 size = file.size();
        if ((u64)size > partSizeLimit(remaining)) return fail(partName, "holds more data than expected");
        const QByteArray head = file.read(6);
        QByteArray tail;
        if (size >= kCheckBytes && file.seek(size - kCheckBytes)) tail = file.read(kCheckBytes);
        u32 crc = 0;
        const bool checked = hasCheckBlock(tail, size, &crc);
        const qint64 stored = checked ? size - kCheckBytes : size;
        if (stored <= 0) return fail(partName, "empty part");
        if (checked) {
            if (!file.seek(0)) return fail(partName, "read error");
            uLong sum = crc32(0L, Z_NULL, 0);
            for (qint64 left = stored; left > 0;) {
                const qint64 n = file.read(piece.data(), std::min<qint64>(left, (qint64)piece.size()));
                if (n <= 0) return fail(partName, "read error");
                sum = MP_Crc32((u32)sum, piece.data(), (u64)n);
                left -= n;
            }
            if ((u32)sum != crc) return fail(partName, "damaged (checksum mismatch)");
        }
        QByteArray storedHead = head.left((qsizetype)std::min<qint64>(stored, 6));
        if (looksCompressed(storedHead, remaining)) {
            const u64 announced = bigEndian32(reinterpret_cast<const unsigned char*>(storedHead.constData()));
            // Without a check block only the stream itself tells whether the part is whole: it
            // is inflated into a small window and thrown away.
            if (!checked && !inflatesWhole(file, stored, announced, piece)) {
                // The reader takes such a part as raw data.
                if ((u64)stored > remaining) return fail(partName, "damaged or truncated");
                received += (u64)stored;
                continue;
            }
            received += announced;
        } else if ((u64)stored > remaining)
            return fail(partName, "holds more data than expected");
        else
            received += (u64)stored;
    }
    if (error) error->clear();
    return MP_SUCCESS;
}
