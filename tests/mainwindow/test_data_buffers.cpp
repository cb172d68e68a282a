// The main window's data-buffer writer and reader: the project data-file format, compression
// found from the data when reading, and a failed read that leaves the buffer untouched.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "core/mp_settings.h"

// Checks the data-buffer writer and reader as a pair: a patterned 16-bit buffer is saved to a
// temporary file, loaded into a buffer with other contents and compared. The tests share the
// program-wide compression setting, which they switch before a transfer and leave at 1. One test
// mixes the setting between save and load; the other spoils or removes the file and expects a
// non-zero result with the target unchanged.
int MT_SaveDataBuffer(int count, const QString* paths, void* const* data, const uint32_t* widths,
                      const uint32_t* heights, const uint32_t* bytesPerPixel);
int MT_LoadDataBuffer(int count, const QString* paths, void* const* data, const uint32_t* widths,
                      const uint32_t* heights, const uint32_t* bytesPerPixel);

namespace {

// 37 x 23 pixels of 6 bytes (three 16-bit samples) give 2553 samples, or 5106 bytes.
constexpr uint32_t kW = 37, kH = 23, kBpp = 6;

std::vector<uint16_t> Pattern(uint16_t seed) {
    std::vector<uint16_t> v(size_t(kW) * kH * 3);
    // The factor 131 is odd, so the 2553 samples stay distinct after wrapping to 16 bits, and a
    // shifted or swapped sample shows in the comparison.
    for (size_t i = 0; i < v.size(); ++i) v[i] = uint16_t(i * 131u + seed * 7919u);
    return v;
}

int Transfer(bool save, const QString& path, std::vector<uint16_t>& buffer) {
    void* data[1] = {buffer.data()};
    const uint32_t w[1] = {kW}, h[1] = {kH}, b[1] = {kBpp};
    return save ? MT_SaveDataBuffer(1, &path, data, w, h, b) : MT_LoadDataBuffer(1, &path, data, w, h, b);
}

}  // namespace

TEST(DataBuffers, SavedWithEitherSettingLoadWithEither) {
    QTemporaryDir dir;
    const QString path = dir.filePath("buffer.dat");
    for (int savedWith : {0, 1}) {
        for (int loadWith : {0, 1}) {
            // Seeds 0 to 3 differ per combination, so a file left from the previous pass cannot
            // match.
            std::vector<uint16_t> data = Pattern(uint16_t(savedWith * 2 + loadWith));
            MP_UI_SetProjectCompression(savedWith);
            ASSERT_EQ(Transfer(true, path, data), 0);
            MP_UI_SetProjectCompression(loadWith);
            std::vector<uint16_t> back(data.size(), 1);
            EXPECT_EQ(Transfer(false, path, back), 0) << savedWith << " " << loadWith;
            EXPECT_EQ(back, data) << savedWith << " " << loadWith;
        }
    }
    MP_UI_SetProjectCompression(1);
}

TEST(DataBuffers, MissingShortOrDamagedFilesFailAndLeaveTheBuffer) {
    QTemporaryDir dir;
    const QString path = dir.filePath("buffer.dat");
    for (int compression : {0, 1}) {
        MP_UI_SetProjectCompression(compression);
        std::vector<uint16_t> data = Pattern(5);
        ASSERT_EQ(Transfer(true, path, data), 0);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray good = file.readAll();
        file.close();
        QByteArray damaged = good;
        // The first 8 bytes stay intact and every fifth byte after them is flipped; the length
        // does not change, unlike in the shortened files.
        for (int i = 8; i < damaged.size(); i += 5) damaged[i] = char(damaged[i] ^ 0x3C);
        const QByteArray spoilt[] = {good.left(good.size() - 2), good.left(good.size() / 2), QByteArray()};
        for (const QByteArray& bytes : spoilt) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
            out.close();
            std::vector<uint16_t> buffer(data.size(), 99);
            EXPECT_NE(Transfer(false, path, buffer), 0) << compression << " " << bytes.size();
            EXPECT_EQ(buffer, std::vector<uint16_t>(data.size(), 99)) << compression << " " << bytes.size();
        }
        // Altered bytes at full length are expected to fail only for a file saved with
        // compression.
        if (compression) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(damaged);
            out.close();
            std::vector<uint16_t> buffer(data.size(), 99);
            EXPECT_NE(Transfer(false, path, buffer), 0);
            EXPECT_EQ(buffer, std::vector<uint16_t>(data.size(), 99));
        }
        QFile::remove(path);
        std::vector<uint16_t> buffer(data.size(), 99);
        EXPECT_NE(Transfer(false, path, buffer), 0);
        EXPECT_EQ(buffer, std::vector<uint16_t>(data.size(), 99));
    }
    MP_UI_SetProjectCompression(1);
}
