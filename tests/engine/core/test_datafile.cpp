// The project data-file format: parts, raw or compressed as found in the data, one set of error
// rules, and a buffer that is written only when everything arrived.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

#include "core/mp_datafile_range.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "image_test_util.h"
#include "test_threads.h"

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(DataFile, RoundTripsInPartsRawAndCompressedWhateverTheReaderExpects) {
    QTemporaryDir dir;
    const std::vector<u16> data = NoiseImage<u16>(3000, 4, 4000);
    const u64 bytes = data.size() * 2;
    for (bool compress : {false, true}) {
        for (u64 partSize : {u64(0), u64(1000), u64(1999), bytes}) {
            const QString name = dir.filePath(QString("d%1_%2.dat").arg(compress).arg(partSize));
            ASSERT_EQ(MP_WriteDataFile(name, data.data(), bytes, partSize, compress, 1), MP_SUCCESS);
            std::vector<u16> back(data.size(), 7);
            bool wasCompressed = !compress;
            QString error;
            ASSERT_EQ(MP_ReadDataFile(name, back.data(), bytes, &error, &wasCompressed), MP_SUCCESS)
                << error.toStdString();
            EXPECT_EQ(back, data);
            EXPECT_EQ(wasCompressed, compress);
            u64 length = 0;
            ASSERT_EQ(MP_DataFileLength(name, bytes, &length), MP_SUCCESS);
            EXPECT_EQ(length, bytes);
        }
    }
    // Parts an earlier, longer save left behind are not read.
    const QString name = dir.filePath("stale.dat");
    ASSERT_EQ(MP_WriteDataFile(name, data.data(), bytes, 1000, false, 1), MP_SUCCESS);
    ASSERT_EQ(MP_WriteDataFile(name, data.data(), bytes, 0, true, 1), MP_SUCCESS);
    std::vector<u16> back(data.size(), 7);
    ASSERT_EQ(MP_ReadDataFile(name, back.data(), bytes), MP_SUCCESS);
    EXPECT_EQ(back, data);
}

TEST(DataFile, MissingShortDamagedOrOversizedFilesFailAndLeaveTheBuffer) {
    QTemporaryDir dir;
    const std::vector<u16> data = NoiseImage<u16>(2400, 8, 9000);
    const u64 bytes = data.size() * 2;
    for (bool compress : {false, true}) {
        const QString name = dir.filePath(QString("f%1.dat").arg(compress));
        ASSERT_EQ(MP_WriteDataFile(name, data.data(), bytes, 0, compress, 1), MP_SUCCESS);
        const QByteArray good = ReadBytes(name);
        QByteArray flipped = good;
        for (int i = good.size() / 3; i < good.size(); i += 11) flipped[i] = char(flipped[i] ^ 0x21);
        struct Case {
            const char* what;
            std::function<void()> spoil;
            bool fails;
        };
        const Case cases[] = {
            {"missing", [&] { QFile::remove(name); }, true},
            {"empty", [&] { WriteBytes(name, QByteArray()); }, true},
            {"short", [&] { WriteBytes(name, good.left(good.size() - 1)); }, true},
            {"three bytes", [&] { WriteBytes(name, good.left(3)); }, true},
            {"oversized", [&] { WriteBytes(name, good + QByteArray(4000, 'x')); }, true},
            // The check block finds flipped bits in raw data too.
            {"flipped", [&] { WriteBytes(name, flipped); }, true},
            {"one bit", [&] {
                 QByteArray one = good;
                 one[one.size() / 2] = char(one[one.size() / 2] ^ 0x01);
                 WriteBytes(name, one);
             }, true},
        };
        for (const Case& c : cases) {
            c.spoil();
            std::vector<u16> buffer(data.size(), 77);
            QString error;
            const int rc = MP_ReadDataFile(name, buffer.data(), bytes, &error);
            if (c.fails) {
                EXPECT_EQ(rc, MP_FILEERROR) << c.what << " " << compress;
                EXPECT_FALSE(error.isEmpty()) << c.what;
                EXPECT_EQ(buffer, std::vector<u16>(data.size(), 77)) << c.what << " " << compress;
            } else {
                EXPECT_EQ(rc, MP_SUCCESS) << c.what;
            }
            WriteBytes(name, good);
        }
        // A buffer larger than the file set is not filled either.
        std::vector<u16> bigger(data.size() + 3, 5);
        EXPECT_EQ(MP_ReadDataFile(name, bigger.data(), bytes + 6), MP_FILEERROR);
        EXPECT_EQ(bigger, std::vector<u16>(data.size() + 3, 5));
    }
    u64 length = 1;
    EXPECT_EQ(MP_DataFileLength(dir.filePath("none.dat"), 100, &length), MP_FILEERROR);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(MP_WriteDataFile(dir.filePath("e.dat"), data.data(), 0, 0, false, 1), MP_NORESOLUTION);
    EXPECT_EQ(MP_WriteDataFile(dir.filePath("missing/e.dat"), data.data(), bytes, 0, false, 1), MP_FILEERROR);
}

namespace {

// CRC-32 (the polynomial of zlib and PNG) one byte at a time.
u32 PlainCrc32(const QByteArray& bytes) {
    u32 table[256];
    for (u32 n = 0; n < 256; ++n) {
        u32 c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    u32 crc = 0xFFFFFFFFu;
    for (char b : bytes) crc = table[(crc ^ u8(b)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray BigEndian32(u32 v) {
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((v >> shift) & 0xFF));
    return out;
}

}  // namespace

// The check sums are CRC-32 whatever way they are taken: every length and start around the
// folded blocks, and in pieces continued one after the other.
TEST(DataFile, ChecksumIsCrc32) {
    std::vector<u16> noise = NoiseImage<u16>(size_t(1) << 19, 31);
    const QByteArray all(reinterpret_cast<const char*>(noise.data()), qsizetype(noise.size() * 2));
    for (int start = 0; start < 17; ++start)
        for (int length = 0; length < 300; length += (length < 140 ? 1 : 7)) {
            const QByteArray piece = all.mid(start, length);
            ASSERT_EQ(MP_Crc32(0, piece.constData(), u64(piece.size())), PlainCrc32(piece)) << start << " " << length;
        }
    EXPECT_EQ(MP_Crc32(0, all.constData(), u64(all.size())), PlainCrc32(all));
    u32 pieces = 0;
    for (qsizetype at = 0, step = 1; at < all.size(); at += step, step = step * 3 + 1)
        pieces = MP_Crc32(pieces, all.constData() + at, u64(std::min(step, all.size() - at)));
    EXPECT_EQ(pieces, PlainCrc32(all));
    EXPECT_EQ(MP_Crc32(0, "123456789", 9), 0xCBF43926u);
}

namespace {

// Adler-32 one byte at a time, continuing `adler`.
u32 PlainAdler32(u32 adler, const unsigned char* data, size_t bytes) {
    u32 s1 = adler & 0xFFFF, s2 = adler >> 16;
    for (size_t i = 0; i < bytes; ++i) {
        s1 = (s1 + data[i]) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    return (s2 << 16) | s1;
}

}  // namespace

// The Adler-32 of the compressed parts' trailers, vector blocks on and off: every length and
// start around the 32-byte blocks and the runs between reductions, sums near the modulus to
// start from, bytes of 255 throughout (the largest lane sums), and pieces one after the other.
TEST(DataFile, Adler32IsZlibsSum) {
    std::vector<unsigned char> noise(size_t(1) << 21);
    u32 state = 12345;
    for (unsigned char& b : noise) b = (unsigned char)((state = state * 1103515245u + 12345u) >> 23);
    const std::vector<unsigned char> full(size_t(3) << 17, 255);
    for (bool vector : {false, true}) {
        MP_SimdLevelLimit = vector ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
        for (u32 start : {1u, 0xFFF0FFF0u, 0x12345678u % 65521u})
            for (size_t offset = 0; offset < 17; ++offset)
                for (size_t length = 0; length < 300; length += (length < 140 ? 1 : 7))
                    ASSERT_EQ(MP_Adler32(start, noise.data() + offset, length),
                              PlainAdler32(start, noise.data() + offset, length))
                        << vector << " " << start << " " << offset << " " << length;
        for (size_t length : {size_t(32767), size_t(32768), size_t(32769), size_t(32800), size_t(65536 + 31),
                              size_t(100003), (size_t(1) << 21) - 5}) {
            const size_t offset = length % 7;
            const size_t n = std::min(length, noise.size() - offset);
            EXPECT_EQ(MP_Adler32(0xFFF0FFF0u, noise.data() + offset, n), PlainAdler32(0xFFF0FFF0u, noise.data() + offset, n))
                << vector << " " << length;
        }
        EXPECT_EQ(MP_Adler32(0xFFF0FFF0u, full.data(), full.size()), PlainAdler32(0xFFF0FFF0u, full.data(), full.size()));
        u32 pieces = 1;
        for (size_t at = 0, step = 1; at < noise.size(); at += step, step = step * 3 + 1)
            pieces = MP_Adler32(pieces, noise.data() + at, std::min(step, noise.size() - at));
        EXPECT_EQ(pieces, PlainAdler32(1, noise.data(), noise.size())) << vector;
        EXPECT_EQ(MP_Adler32(1, "Wikipedia", 9), 0x11E60398u);
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}

// A stored part is the payload (the buffer, or qCompress's form of it at the level) followed by
// "LMRDCRC1", the payload's length and its CRC-32, byte for byte, also when the payload spans
// several of the writer's windows.
TEST(DataFile, StoredPartsAreTheFormatsBytes) {
    QTemporaryDir dir;
    // 3 MB of noise and ramps: every payload, compressed at any level or not, spans at least two
    // of the writer's 1 MB windows and ends in a cut one.
    std::vector<u16> data = NoiseImage<u16>((size_t(3) << 19) + 777, 700, 6000);
    for (size_t i = 0; i < data.size(); i += 3) data[i] = u16(i / 4096);
    const QByteArray raw(reinterpret_cast<const char*>(data.data()), qsizetype(data.size() * 2));
    for (int level : {-1, 0, 1, 5, 9}) {
        for (bool compress : {false, true}) {
            const QString name = dir.filePath(QString("p%1_%2.dat").arg(level).arg(compress));
            ASSERT_EQ(MP_WriteDataPart(name, raw.constData(), u64(raw.size()), compress, level), MP_SUCCESS);
            const QByteArray payload = compress ? qCompress(raw, level) : raw;
            EXPECT_GT(payload.size(), 1 << 20) << level << " " << compress;
            EXPECT_NE(payload.size() % (1 << 20), 0) << level << " " << compress;
            const QByteArray want = payload + QByteArray("LMRDCRC1") + BigEndian32(u32(payload.size())) +
                                    BigEndian32(PlainCrc32(payload));
            EXPECT_TRUE(ReadBytes(name) == want) << level << " " << compress;
        }
    }
}

// The compressed payload is qCompress's at a level of each class of zlib's header and at
// lengths around the writer's 1 MB input windows, the trailer's sum from the vector blocks and
// from the plain loop.
TEST(DataFile, CompressedPayloadIsQCompressAtEveryLevelClassAndLength) {
    QTemporaryDir dir;
    const qsizetype window = qsizetype(1) << 20;
    const std::vector<u16> data = NoiseImage<u16>(size_t(window) + 8, 300, 1800);  // 2 MB
    const QByteArray all(reinterpret_cast<const char*>(data.data()), qsizetype(data.size() * 2));
    const struct {
        int level;
        bool vector;
    } cases[] = {{1, false}, {1, true}, {4, true}, {6, true}, {8, true}};
    for (const auto& c : cases) {
        MP_SimdLevelLimit = c.vector ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
        for (qsizetype length : {qsizetype(1), qsizetype(33), window - 1, window + 1, all.size()}) {
            const QByteArray raw = all.left(length);
            const QString name = dir.filePath(QString("q%1_%2.dat").arg(c.level).arg(length));
            ASSERT_EQ(MP_WriteDataPart(name, raw.constData(), u64(raw.size()), true, c.level), MP_SUCCESS);
            const QByteArray payload = qCompress(raw, c.level);
            EXPECT_TRUE(ReadBytes(name).left(payload.size()) == payload) << c.vector << " " << c.level << " " << length;
        }
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}

TEST(DataFile, PartsWithoutTheCheckBlockStillLoad) {
    // Files written before the check block existed: raw bytes, or qCompress output, and nothing
    // after them.
    QTemporaryDir dir;
    const std::vector<u16> data = NoiseImage<u16>(1800, 5, 3000);
    const u64 bytes = data.size() * 2;
    const QByteArray raw(reinterpret_cast<const char*>(data.data()), (qsizetype)bytes);
    for (bool compress : {false, true}) {
        const QString name = dir.filePath(QString("old%1.dat").arg(compress));
        WriteBytes(name, compress ? qCompress(raw, 1) : raw);
        WriteBytes(name + "1", QByteArray("stale"));  // a left-over part is not read
        std::vector<u16> back(data.size(), 3);
        QString error;
        bool wasCompressed = !compress;
        ASSERT_EQ(MP_ReadDataFile(name, back.data(), bytes, &error, &wasCompressed), MP_SUCCESS) << error.toStdString();
        EXPECT_EQ(back, data);
        EXPECT_EQ(wasCompressed, compress);
        u64 length = 0;
        ASSERT_EQ(MP_DataFileLength(name, bytes, &length), MP_SUCCESS);
        EXPECT_EQ(length, bytes);
    }
    // Two old raw parts make one buffer as before.
    const QString split = dir.filePath("split.dat");
    WriteBytes(split, raw.left(1000));
    WriteBytes(split + "1", raw.mid(1000));
    std::vector<u16> back(data.size(), 3);
    ASSERT_EQ(MP_ReadDataFile(split, back.data(), bytes), MP_SUCCESS);
    EXPECT_EQ(back, data);
}

TEST(DataFile, ADamagedPartNamesTheChecksum) {
    QTemporaryDir dir;
    const std::vector<u16> data = NoiseImage<u16>(1200, 6, 5000);
    const u64 bytes = data.size() * 2;
    const QString name = dir.filePath("p.dat");
    ASSERT_EQ(MP_WriteDataFile(name, data.data(), bytes, 1000, false, 1), MP_SUCCESS);
    QByteArray second = ReadBytes(name + "1");
    ASSERT_EQ(second.size(), 1000 + 16);
    second[10] = char(second[10] ^ 0x40);
    WriteBytes(name + "1", second);
    std::vector<u16> back(data.size(), 3);
    QString error;
    EXPECT_EQ(MP_ReadDataFile(name, back.data(), bytes, &error), MP_FILEERROR);
    EXPECT_TRUE(error.startsWith("p.dat1: ")) << error.toStdString();
    EXPECT_TRUE(error.contains("checksum")) << error.toStdString();
    EXPECT_EQ(back, std::vector<u16>(data.size(), 3));
}

TEST(DataFile, TheVerifierFindsWhatTheReaderRefusesWithoutDecoding) {
    // Over the spoilt files of the reader's table, in the current and in the old form (raw or
    // compressed, without check block): the verifier passes exactly the files the reader loads.
    QTemporaryDir dir;
    const std::vector<u16> data = NoiseImage<u16>(2400, 8, 9100);
    const u64 bytes = data.size() * 2;
    const QByteArray raw(reinterpret_cast<const char*>(data.data()), (qsizetype)bytes);
    for (int form = 0; form < 4; ++form) {
        const bool compress = form & 1, old = form & 2;
        const QString name = dir.filePath(QString("v%1.dat").arg(form));
        if (old)
            WriteBytes(name, compress ? qCompress(raw, 1) : raw);
        else
            ASSERT_EQ(MP_WriteDataFile(name, data.data(), bytes, 0, compress, 1), MP_SUCCESS);
        const QByteArray good = ReadBytes(name);
        QByteArray flipped = good;
        for (int i = good.size() / 3; i < good.size(); i += 11) flipped[i] = char(flipped[i] ^ 0x21);
        QByteArray one = good;
        one[one.size() / 2] = char(one[one.size() / 2] ^ 0x01);
        const struct {
            const char* what;
            QByteArray content;
            bool remove;
        } cases[] = {{"good", good, false},          {"missing", {}, true},
                     {"empty", QByteArray(), false}, {"short", good.left(good.size() - 1), false},
                     {"half", good.left(good.size() / 2), false},
                     {"three bytes", good.left(3), false},
                     {"oversized", good + QByteArray(4000, 'x'), false},
                     {"flipped", flipped, false},    {"one bit", one, false}};
        for (const auto& c : cases) {
            if (c.remove)
                QFile::remove(name);
            else
                WriteBytes(name, c.content);
            std::vector<u16> buffer(data.size(), 77);
            const bool loads = MP_ReadDataFile(name, buffer.data(), bytes) == MP_SUCCESS;
            QString error;
            const int rc = MP_VerifyDataFile(name, bytes, &error);
            EXPECT_EQ(rc == MP_SUCCESS, loads) << c.what << " form " << form << " " << error.toStdString();
            if (rc != MP_SUCCESS) {
                EXPECT_TRUE(error.startsWith(QString("v%1.dat").arg(form))) << error.toStdString();
            }
        }
        WriteBytes(name, good);
    }
}

// The direct reader gives the copying reader's results over a table of file sets (raw and
// compressed, one or several parts, with and without check blocks, parts larger than one read
// range) at one and several threads, and the same error and message for every spoilt set.
TEST(DataFile, TheDirectReaderAgreesWithTheCopyingReader) {
    QTemporaryDir dir;
    // The reader's ranges shrunk from 16 MB to 64 KB (its windows from 4 MB to 16 KB), so that a
    // small file goes the same ways. A range and a little of noise-like samples: a raw part of
    // it spans two read ranges, the second short and ending off any boundary, and a compressed
    // one several windows; further ranges would be read the same way.
    const u64 wholeRange = MP_DataFileReadRange;
    MP_DataFileReadRange = 64 << 10;
    struct RestoreRange {
        u64 range;
        ~RestoreRange() { MP_DataFileReadRange = range; }
    } restoreRange{wholeRange};
    std::vector<u16> data((size_t)MP_DataFileReadRange / 2 + 4321);
    for (size_t i = 0; i < data.size(); ++i) data[i] = u16((i * 2654435761u) >> 13);
    const u64 bytes = data.size() * 2;
    const QByteArray raw(reinterpret_cast<const char*>(data.data()), (qsizetype)bytes);
    struct Set {
        const char* what;
        std::function<void(const QString&)> write;
        bool compressed;
    };
    const Set sets[] = {
        {"raw, one part", [&](const QString& n) { ASSERT_EQ(MP_WriteDataFile(n, data.data(), bytes, 0, false, 1), 0); }, false},
        {"raw, three parts", [&](const QString& n) { ASSERT_EQ(MP_WriteDataFile(n, data.data(), bytes, bytes / 3 + 1, false, 1), 0); }, false},
        {"compressed, one part", [&](const QString& n) { ASSERT_EQ(MP_WriteDataFile(n, data.data(), bytes, 0, true, 1), 0); }, true},
        {"compressed, five parts", [&](const QString& n) { ASSERT_EQ(MP_WriteDataFile(n, data.data(), bytes, bytes / 5 + 7, true, 1), 0); }, true},
        {"old raw", [&](const QString& n) { WriteBytes(n, raw.left(12345)); WriteBytes(n + "1", raw.mid(12345)); }, false},
        {"old compressed", [&](const QString& n) { WriteBytes(n, qCompress(raw, 1)); }, true},
        {"old compressed, then raw", [&](const QString& n) { WriteBytes(n, qCompress(raw.left(999), 1)); WriteBytes(n + "1", raw.mid(999)); }, true},
    };
    int index = 0;
    for (const Set& set : sets) {
        const QString name = dir.filePath(QString("direct%1.dat").arg(index++));
        set.write(name);
        for (int threads : TestThreadCounts({1, 4})) {
            MP_SetFixedSettings(threads, 1920, 1080);
            std::vector<u16> back(data.size(), 9);
            bool wasCompressed = !set.compressed;
            QString error = "x";
            ASSERT_EQ(MP_ReadDataFileInPlace(name, back.data(), bytes, &error, &wasCompressed), MP_SUCCESS)
                << set.what << " " << error.toStdString();
            EXPECT_TRUE(back == data) << set.what << " " << threads;
            EXPECT_EQ(wasCompressed, set.compressed) << set.what;
            EXPECT_TRUE(error.isEmpty()) << set.what;
        }
        QFile::remove(name);
        for (int part = 1; part < 8; ++part) QFile::remove(MP_DataFilePartName(name, part));
    }
    MP_SetFixedSettings(1, 1920, 1080);

    // Spoilt sets: the same code and message as the copying reader.
    const std::vector<u16> small(5000, 1234);
    const u64 smallBytes = small.size() * 2;
    for (bool compress : {false, true}) {
        const QString name = dir.filePath(QString("spoilt%1.dat").arg(compress));
        ASSERT_EQ(MP_WriteDataFile(name, small.data(), smallBytes, 3000, compress, 1), MP_SUCCESS);
        const QByteArray second = ReadBytes(name + "1");
        const std::function<void()> spoils[] = {
            [&] { QFile::remove(name + "1"); },
            [&] { WriteBytes(name + "1", second.left(second.size() - 1)); },
            [&] { QByteArray b = second; b[b.size() / 2] = char(b[b.size() / 2] ^ 0x10); WriteBytes(name + "1", b); },
            [&] { WriteBytes(name + "1", second + QByteArray(9000, 'x')); },
            [&] { WriteBytes(name + "1", second.left(second.size() - 16)); },  // no check block: still fine
            [&] { WriteBytes(name + "1", qCompress(QByteArray(3000, 'a'), 1).left(40)); },  // a cut stream
        };
        for (size_t s = 0; s < std::size(spoils); ++s) {
            spoils[s]();
            std::vector<u16> copying(small.size(), 5), direct(small.size(), 5);
            QString copyingError, directError;
            const int want = MP_ReadDataFile(name, copying.data(), smallBytes, &copyingError);
            EXPECT_EQ(MP_ReadDataFileInPlace(name, direct.data(), smallBytes, &directError), want) << compress << s;
            EXPECT_EQ(directError, copyingError) << compress << " " << s;
            if (want == MP_SUCCESS) {
                EXPECT_EQ(direct, copying) << compress << " " << s;
            }
            WriteBytes(name + "1", second);
        }
    }
    EXPECT_EQ(MP_ReadDataFileInPlace(dir.filePath("none.dat"), nullptr, 4), MP_ZEROPOINTER);
    EXPECT_EQ(MP_ReadDataFileInPlace(QString(), nullptr, 4), MP_NOPATH);
}
