/*
 * Checks the exposure coding and the files that hold it, from three sides. Round trips save an
 * image and its weight map, load them back and compare the result with what encoding and decoding
 * in memory give, since some modes lose low bits. Damaged files and bad arguments must yield an
 * error code and leave the caller's buffers alone. The last part carries its own scalar version of
 * the coder and the block transforms, and holds the engine to it bit for bit across modes, sizes,
 * thread counts and block kinds. Compression, thread count and vector level are global engine
 * settings, so tests that depend on them set them first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "align_scene.h"
#include "core/mp_simd_level.h"
#include "mp_engine.h"
#include "test_threads.h"

namespace {

// Returns interleaved samples, three u16 per pixel, so the vector holds w * h * 3 values; the
// coding functions expect this layout.
std::vector<u16> photo(int w, int h, unsigned seed = 1) {
    align_test::Scene scene(w, h, seed);
    return scene.master(0.9f);
}

// Two strokes of opposite sign give the map both negative and positive weights. The sizes follow
// the width: at w = 13 they are 3.25 and 2.17, while at w = 5 the second is 0.83, below one pixel,
// and paints nothing.
std::vector<i16> ghostMap(int w, int h) {
    std::vector<i16> map((size_t)w * h, 0);
    MP_PaintWeightStroke(w, h, w / 3.0f, h / 2.0f, map.data(), w / 4.0f, -0.8f);
    MP_PaintWeightStroke(w, h, w * 0.7f, h * 0.3f, map.data(), w / 6.0f, 0.5f);
    return map;
}

class CodingTest : public ::testing::Test {
protected:
    // The compression settings are global and several tests change them, so each test starts by
    // setting them again. The fatal assertion on the directory keeps the test body from running
    // without a place to write.
    void SetUp() override {
        MP_UI_SetDebugOutput(0);
        MP_UI_SetProjectCompression(1);
        MP_UI_SetCompressionLevel(1);
        ASSERT_TRUE(dir.isValid());
        folder = dir.path().toUtf8();
    }
    // GoogleTest builds a new fixture object per test, so each test gets its own empty directory,
    // which is removed with the fixture.
    QTemporaryDir dir;
    // Kept as a member so that the pointer from constData() stays valid for the calls that take
    // the folder as a C string.
    QByteArray folder;
};

// With compression on, the file holds coded data, so a reader gets the encoded and decoded image;
// with it off, the samples come back exactly. The expected image is built accordingly, and the map
// must be exact in both cases.
TEST_F(CodingTest, ExposureDataRoundTripsThroughBothSaveModesBitForBit) {
    for (int compression : {1, 0}) {
        MP_UI_SetProjectCompression(compression);
        for (int mode : {MP_SAVEMODE_DEFAULT, MP_SAVEMODE_WRITTEN}) {
            for (auto [w, h] : {std::pair{160, 120}, std::pair{13, 10}, std::pair{5, 3}}) {
                const std::vector<u16> original = photo(w, h);
                std::vector<u16> image = original;
                const std::vector<i16> map = ghostMap(w, h);
                ASSERT_EQ(MP_SaveExposureData(folder.constData(), 7, image.data(), map.data(), w, h, mode, false), 0);
                // The save leaves the image in memory as it was; a reader sees it through the coding.
                EXPECT_EQ(image, original) << compression << " " << mode << " " << w;
                // Stands for what a reader should get. Without compression it stays equal to the
                // original, because the coding step is skipped.
                std::vector<u16> seen = original;
                if (compression) {
                    ASSERT_EQ(MP_EncodeExposureData(seen.data(), w, h, mode), 0);
                    ASSERT_EQ(MP_DecodeExposureData(seen.data(), w, h, mode), 0);
                }
                // Filled with 1 rather than 0, so that a load which reports success without
                // writing shows up in the comparison.
                std::vector<u16> loaded((size_t)w * h * 3, 1);
                std::vector<i16> loadedMap((size_t)w * h, 1);
                ASSERT_EQ(MP_LoadExposureData(folder.constData(), 7, loaded.data(), loadedMap.data(), w, h, mode,
                                              false),
                          0);
                EXPECT_EQ(loaded, seen) << compression << " " << mode << " " << w;
                EXPECT_EQ(loadedMap, map);
                // A loaded image saved again stays as it is in memory, and is read back through
                // the coding once more.
                const std::vector<u16> again = loaded;
                // The second save starts from an image that has already lost its low bits. Its
                // expected result is computed from that image, not from the first original,
                // because another pass through a lossy mode may change samples again.
                std::vector<u16> resaved = again;
                ASSERT_EQ(MP_SaveExposureData(folder.constData(), 7, resaved.data(), map.data(), w, h, mode, false),
                          0);
                EXPECT_EQ(resaved, again);
                std::vector<u16> seenAgain = again;
                if (compression) {
                    ASSERT_EQ(MP_EncodeExposureData(seenAgain.data(), w, h, mode), 0);
                    ASSERT_EQ(MP_DecodeExposureData(seenAgain.data(), w, h, mode), 0);
                }
                ASSERT_EQ(MP_LoadExposureData(folder.constData(), 7, loaded.data(), loadedMap.data(), w, h, mode,
                                              false),
                          0);
                EXPECT_EQ(loaded, seenAgain);
            }
        }
    }
    // No temporary files are left behind.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // All 12 rounds (2 compressions, 2 modes, 3 sizes) write index 7, so each save replaces the
    // same pair and exactly two names may remain.
    EXPECT_EQ(files, (QStringList{"CMap0007.dat", "MWMap0007.dat"}));
}

TEST_F(CodingTest, CodingIsCloseToTheImage) {
    const int w = 64, h = 48;
    const std::vector<u16> original = photo(w, h, 3);
    // The modes are bits: 1 splits samples into byte planes, 2 stores differences along the row, 4
    // applies the block transform, and 8 applies it and regroups the coefficients. Mode 3 combines
    // the first two, so its error limit is that of the differences.
    for (int mode : {1, 2, 3, 4, 8}) {
        std::vector<u16> data = original;
        ASSERT_EQ(MP_EncodeExposureData(data.data(), w, h, mode), 0);
        // Guards against an encoder that does nothing, which would pass the error limits below
        // with a perfect score.
        EXPECT_NE(data, original) << mode;
        ASSERT_EQ(MP_DecodeExposureData(data.data(), w, h, mode), 0);
        int worst = 0;
        for (size_t i = 0; i < data.size(); ++i) worst = std::max(worst, std::abs((int)data[i] - (int)original[i]));
        if (mode == 1)
            EXPECT_EQ(worst, 0);  // byte planes lose nothing
        else if (mode & 2)
            EXPECT_LE(worst, 1) << mode;  // the lowest bit
        else
            EXPECT_LE(worst, 200) << mode;  // DCT steps of 1/64 of the orthonormal transform
    }
}

// A difference is taken between halved samples, so the low bit of each sample is dropped. Decoding
// adds twice the difference to the left neighbour, which passes the first sample's low bit along
// the whole row.
TEST_F(CodingTest, DifferencesKeepEvenRowsAndTakeTheFirstSamplesLowBit) {
    const int w = 6, h = 2;
    std::vector<u16> data(w * h * 3);
    for (size_t i = 0; i < data.size(); ++i) data[i] = (u16)(i * 1000 + 2);  // all even
    // Only the red channel of row 1 gets an odd start; green and blue there stay even, as does all
    // of row 0.
    data[w * 3] = 1001;  // row 1, red: odd first sample
    const std::vector<u16> original = data;
    ASSERT_EQ(MP_EncodeExposureData(data.data(), w, h, 2), MP_SUCCESS);
    EXPECT_EQ(data[0], original[0]);
    // With the samples 3002 and 2 this is 32768 + 1501 - 1 = 34268. The first pixel of a row has
    // no left neighbour and is stored as it is.
    EXPECT_EQ(data[3], (u16)(32768 + (original[3] >> 1) - (original[0] >> 1)));
    ASSERT_EQ(MP_DecodeExposureData(data.data(), w, h, 2), MP_SUCCESS);
    for (int i = 0; i < w * 3; ++i) EXPECT_EQ(data[i], original[i]);
    // For example, the second red sample of row 1 is 21002 and is stored as 32768 + 10501 - 500 =
    // 42769. It decodes to 1001 + 85538 - 65536 = 21003, one too high and odd like the first.
    for (int x = 0; x < w; ++x) EXPECT_EQ(data[(w + x) * 3] & 1, 1) << x;  // every red sample of row 1 odd
}

// For a flat block of 16384 the orthonormal transform gives a first coefficient of 8 * 16384 =
// 131072. Steps of 64 make that 2048, and the offset 32767 makes it 34815. The other coefficients
// are zero, which is stored as 32767.
TEST_F(CodingTest, DCTOfAFlatBlock) {
    std::vector<u16> plane(8 * 8, 16384), coef(64, 0);
    MP_ForwardDCT8x8Plane(plane.data(), coef.data(), 8, 8);
    EXPECT_EQ(coef[0], 34815);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(coef[i], 32767) << i;
    std::vector<u16> back(64, 0);
    // One unit of tolerance is needed because the inverse cuts its float result down to an
    // integer, so a value just under 16384 becomes 16383.
    MP_InverseDCT8x8Plane(coef.data(), back.data(), 8, 8);
    for (u16 v : back) EXPECT_NEAR(v, 16384, 1);
}

TEST_F(CodingTest, StripsStayUntransformed) {
    // 13 x 10: one block; the right strip (5 columns of rows 0..7) and the bottom strip (2 rows)
    // keep their samples, in planar order.
    const int w = 13, h = 10;
    std::vector<u16> data(w * h * 3);
    for (int i = 0; i < w * h; ++i) {
        // Each sample value names its plane and pixel: red counts from 100, green from 20000 and
        // blue from 40000. A sample that lands in the wrong place is therefore recognisable.
        data[i * 3] = (u16)(100 + i);
        data[i * 3 + 1] = (u16)(20000 + i);
        data[i * 3 + 2] = (u16)(40000 + i);
    }
    std::vector<u16> coded = data;
    ASSERT_EQ(MP_EncodeExposureData(coded.data(), w, h, 4), MP_SUCCESS);
    const int n = w * h;
    // The planes follow each other, n = 130 samples apiece. The transform covers only columns 0 to
    // 7 of rows 0 to 7, so column 8 still holds 108.
    EXPECT_EQ(coded[8], 100 + 8);                    // R plane, row 0, column 8
    EXPECT_EQ(coded[n + 9 * w + 3], 20000 + 9 * w + 3);  // G plane, bottom strip
    // Mode 8 regroups: 64 coefficients of the single block first, then the strips.
    std::vector<u16> regrouped = data;
    ASSERT_EQ(MP_EncodeExposureData(regrouped.data(), w, h, 8), MP_SUCCESS);
    EXPECT_EQ(regrouped[64], 100 + 8);        // first sample of the right strip
    // Index 104 is 64 coefficients plus 5 columns times 8 rows of right strip. The sample there is
    // the first of row 8, with the value 100 + 104 = 204.
    EXPECT_EQ(regrouped[64 + 5 * 8], 100 + 8 * w);  // bottom strip starts after 40 strip samples
    // Below 8 pixels there are no blocks: the modes only reorder into planes.
    std::vector<u16> tiny(5 * 3 * 3);
    // Each value equals its interleaved index, so red of pixel i is 3 * i. With no block to
    // transform, the round trip must be exact even in a transform mode.
    for (size_t i = 0; i < tiny.size(); ++i) tiny[i] = (u16)i;
    std::vector<u16> tinyCoded = tiny;
    ASSERT_EQ(MP_EncodeExposureData(tinyCoded.data(), 5, 3, 8), MP_SUCCESS);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(tinyCoded[i], tiny[i * 3]);
    ASSERT_EQ(MP_DecodeExposureData(tinyCoded.data(), 5, 3, 8), MP_SUCCESS);
    EXPECT_EQ(tinyCoded, tiny);
}

// A failed load must not touch either buffer, whichever of the two files is at fault. Both storage
// forms are tried because they detect damage differently.
TEST_F(CodingTest, BadFilesGiveAnErrorAndLeaveTheExposure) {
    const int w = 40, h = 30;
    for (int compression : {1, 0}) {
        MP_UI_SetProjectCompression(compression);
        std::vector<u16> image = photo(w, h);
        const std::vector<i16> map = ghostMap(w, h);
        ASSERT_EQ(MP_SaveExposureData(folder.constData(), 1, image.data(), map.data(), w, h, 8, false), 0);
        const QString imagePath = dir.filePath("CMap0001.dat");
        const QString mapPath = dir.filePath("MWMap0001.dat");
        QFile file(imagePath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray good = file.readAll();
        file.close();

        // Truncation matters here: without it a shorter variant would keep the tail of the
        // previous file. A fatal assertion inside the lambda leaves only the lambda, not the test.
        auto writeFile = [&](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        };
        QByteArray corrupt = good;
        // Flips bits in every seventh byte of the second half. The length stays right, so only a
        // check of the content can notice the damage.
        for (int i = corrupt.size() / 2; i < corrupt.size(); i += 7) corrupt[i] = (char)(corrupt[i] ^ 0x5A);
        QByteArray longer = good;
        longer.append("extra");
        // Compressed data is checked by its stream's checksum; raw data by its length.
        const QByteArray variants[] = {good.left(good.size() / 2), good.left(3), QByteArray(),
                                       compression ? corrupt : longer, good.left(good.size() - 1)};
        for (const QByteArray& bad : variants) {
            writeFile(imagePath, bad);
            // The value 77 marks both buffers as untouched; any write by the failed load, even a
            // partial one, breaks the loops below.
            std::vector<u16> loaded((size_t)w * h * 3, 77);
            std::vector<i16> loadedMap((size_t)w * h, 77);
            EXPECT_EQ(MP_LoadExposureData(folder.constData(), 1, loaded.data(), loadedMap.data(), w, h, 8, false),
                      MP_FILEERROR)
                << compression << " " << bad.size();
            for (u16 v : loaded) ASSERT_EQ(v, 77);
            for (i16 v : loadedMap) ASSERT_EQ(v, 77);
        }
        // A good image with a missing map is not loaded either.
        writeFile(imagePath, good);
        // The image file is good again at this point, so the missing map is the only reason left
        // for the load to fail.
        QFile::remove(mapPath);
        std::vector<u16> loaded((size_t)w * h * 3, 77);
        std::vector<i16> loadedMap((size_t)w * h, 77);
        EXPECT_EQ(MP_LoadExposureData(folder.constData(), 1, loaded.data(), loadedMap.data(), w, h, 8, false),
                  MP_FILEERROR);
        // The image could have been read completely before the map was found missing, yet none of
        // it may have reached the caller.
        for (u16 v : loaded) ASSERT_EQ(v, 77);
        // A file of another size is rejected.
        ASSERT_EQ(MP_SaveExposureData(folder.constData(), 1, image.data(), map.data(), w, h, 8, false), 0);
        // The files hold 40 x 30 and the call asks for 31 rows. The buffers have room for 30 only,
        // so the rejection has to come before any sample is written.
        EXPECT_EQ(MP_LoadExposureData(folder.constData(), 1, loaded.data(), loadedMap.data(), w, h + 1, 8, false),
                  MP_FILEERROR);
    }
}

// With the last argument true, save and load work on the map alone and accept a null image
// pointer. The flag has to be the same on both sides, since there is no image file to find.
TEST_F(CodingTest, SyntheticExposuresHaveNoImageFile) {
    const int w = 20, h = 10;
    const std::vector<i16> map = ghostMap(w, h);
    ASSERT_EQ(MP_SaveExposureData(folder.constData(), 2, nullptr, map.data(), w, h, 8, true), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("CMap0002.dat")));
    std::vector<i16> loadedMap((size_t)w * h, 0);
    ASSERT_EQ(MP_LoadExposureData(folder.constData(), 2, nullptr, loadedMap.data(), w, h, 8, true), 0);
    EXPECT_EQ(loadedMap, map);
}

// Covers one failure per code: null buffer, zero width, empty folder, a file that was never saved
// and a folder that does not exist. The image has 2 * 2 * 3 = 12 samples and the map 4.
TEST_F(CodingTest, ArgumentErrors) {
    std::vector<u16> image(12, 5);
    std::vector<i16> map(4, 0);
    EXPECT_EQ(MP_EncodeExposureData(nullptr, 2, 2, 8), MP_ZEROPOINTER);
    EXPECT_EQ(MP_DecodeExposureData(image.data(), 0, 2, 8), MP_NORESOLUTION);
    EXPECT_EQ(MP_SaveExposureData("", 0, image.data(), map.data(), 2, 2, 8, false), MP_NOPATH);
    EXPECT_EQ(MP_LoadExposureData(folder.constData(), 0, image.data(), nullptr, 2, 2, 8, false), MP_ZEROPOINTER);
    EXPECT_EQ(MP_LoadExposureData(folder.constData(), 99, image.data(), map.data(), 2, 2, 8, false), MP_FILEERROR);
    const QByteArray missingFolder = dir.filePath("no/such/folder").toUtf8();
    EXPECT_EQ(MP_SaveExposureData(missingFolder.constData(), 0, image.data(), map.data(), 2, 2, 8, false),
              MP_FILEERROR);
    for (u16 v : image) EXPECT_EQ(v, 5);  // decoded again after the failed write
    char name[32];
    // The number is padded to four digits. The longer of the two names has 13 characters plus the
    // terminator, well within the buffer.
    MP_ExposureImageFileName(12, name, sizeof(name));
    EXPECT_STREQ(name, "CMap0012.dat");
    MP_ExposureMapFileName(3, name, sizeof(name));
    EXPECT_STREQ(name, "MWMap0003.dat");
}

}  // namespace

// Repeated saves would expose rounding that leaks into the caller's buffer. In mode 2, for
// instance, an odd sample after an even row start would come back one lower if the buffer kept the
// decoded data.
TEST_F(CodingTest, EightSavesLeaveTheImageInMemoryUnchanged) {
    const int w = 48, h = 40;
    const std::vector<u16> original = photo(w, h, 5);
    const std::vector<i16> map = ghostMap(w, h);
    // Modes 12 and 15 set both transform bits, which makes the coder run the block transform
    // twice, with the regrouping after the second.
    for (int mode : {1, 2, 3, 4, 8, 12, 15}) {
        std::vector<u16> image = original;
        for (int save = 0; save < 8; ++save)
            ASSERT_EQ(MP_SaveExposureData(folder.constData(), 3, image.data(), map.data(), w, h, mode, false), 0);
        EXPECT_EQ(image, original) << "save mode " << mode;
    }
}

// What the loader returns may depend only on the setting at save time, so the file itself has to
// tell whether it is coded. The size 33 x 21 leaves a strip of one column and one of five rows
// beside the blocks.
TEST_F(CodingTest, ProjectsLoadWhateverTheCompressionSettingIsNow) {
    const int w = 33, h = 21;
    const std::vector<u16> original = photo(w, h, 9);
    const std::vector<i16> map = ghostMap(w, h);
    for (int savedWith : {0, 1}) {
        for (int loadWith : {0, 1}) {
            MP_UI_SetProjectCompression(savedWith);
            ASSERT_EQ(MP_SaveExposureData(folder.constData(), 4, original.data(), map.data(), w, h, 8, false), 0);
            std::vector<u16> expected = original;
            // Follows savedWith and not loadWith: an uncompressed file returns the original
            // samples even if compression is on when it is read.
            if (savedWith) {
                ASSERT_EQ(MP_EncodeExposureData(expected.data(), w, h, 8), 0);
                ASSERT_EQ(MP_DecodeExposureData(expected.data(), w, h, 8), 0);
            }
            MP_UI_SetProjectCompression(loadWith);
            std::vector<u16> loaded((size_t)w * h * 3, 0);
            std::vector<i16> loadedMap((size_t)w * h, 0);
            ASSERT_EQ(MP_LoadExposureData(folder.constData(), 4, loaded.data(), loadedMap.data(), w, h, 8, false), 0)
                << savedWith << " " << loadWith;
            EXPECT_EQ(loaded, expected) << savedWith << " " << loadWith;
            EXPECT_EQ(loadedMap, map);
        }
    }
}

namespace {

// The coding written out plainly, one whole plane at a time, from the public plane transforms:
// the definition that the banded coder must match bit for bit.
void codingRefToPlanar(const u16* in, u16* out, size_t n) {
    // Plane c starts at c * n. Input and output must be separate buffers, as samples would
    // otherwise be overwritten before they are read.
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) out[c * n + i] = in[i * 3 + c];
}
void codingRefFromPlanar(const u16* in, u16* out, size_t n) {
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) out[i * 3 + c] = in[c * n + i];
}
// Positions of one plane in regrouped order: zig-zag position by position over all blocks, then
// the right strip row by row, then the bottom strip.
std::vector<size_t> codingRefRegroupOrder(int w, int h) {
    // Each entry packs a position inside a block as row * 8 + column. The third entry, 8, means
    // row 1, column 0.
    static const int zz[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                               12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                               35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                               58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    // Rounds down to whole blocks: 203 gives 200 and 13 gives 8, while 7 gives 0, in which case
    // the block loops add nothing and the strips cover the whole plane.
    const int W8 = w & ~7, H8 = h & ~7;
    std::vector<size_t> order;
    // The coefficient position is the outer loop, so equal positions of all blocks end up side by
    // side. At 160 x 120 the first 300 entries are the first coefficients of the 20 x 15 blocks.
    for (int z = 0; z < 64; ++z)
        for (int by = 0; by < H8; by += 8)
            for (int bx = 0; bx < W8; bx += 8) order.push_back(size_t(by + zz[z] / 8) * w + bx + zz[z] % 8);
    for (int y = 0; y < H8; ++y)
        for (int x = W8; x < w; ++x) order.push_back(size_t(y) * w + x);
    for (int y = H8; y < h; ++y)
        for (int x = 0; x < w; ++x) order.push_back(size_t(y) * w + x);
    // Entry k is the plane index whose sample goes to place k. Each index occurs exactly once: for
    // 13 x 10 the parts are 64 + 40 + 26 = 130. The decoder relies on this to invert the order.
    return order;
}
// Applies the steps in a fixed order: differences, byte planes, then the transforms. Each step
// reads the buffer as interleaved samples, whatever the previous one left in it.
std::vector<u16> codingRefEncode(std::vector<u16> d, int w, int h, int mode) {
    const size_t n = size_t(w) * h;
    std::vector<u16> t(n * 3);
    // Runs from right to left so that the left neighbour still holds its original value when it is
    // subtracted.
    if (mode & 2)
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < 3; ++c)
                for (int x = w - 1; x >= 1; --x) {
                    u16* row = d.data() + size_t(y) * w * 3;
                    // Halved samples lie in 0..32767, so the result stays in 1..65535 and cannot
                    // wrap.
                    row[x * 3 + c] = u16(32768u + (row[x * 3 + c] >> 1) - (row[(x - 1) * 3 + c] >> 1));
                }
    // Makes six planes of n bytes, first the low bytes of the three channels, then the high bytes.
    // Together they fill the same n * 6 bytes as the samples, which are then read as u16 again.
    if (mode & 1) {
        std::vector<u8> b(n * 6);
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) {
                b[c * n + i] = u8(d[i * 3 + c] & 0xFF);
                b[(3 + c) * n + i] = u8(d[i * 3 + c] >> 8);
            }
        std::memcpy(d.data(), b.data(), n * 6);
    }
    for (int step : {4, 8}) {
        if (!(mode & step)) continue;
        codingRefToPlanar(d.data(), t.data(), n);
        d = t;  // the strips outside the blocks keep their samples
        for (int c = 0; c < 3; ++c) MP_ForwardDCT8x8Plane(t.data() + c * n, d.data() + c * n, w, h);
        // Step 4 ends with the planes in pixel order; step 8 does the same work and goes on to
        // regroup. With both bits set, step 8 starts from the planar output of step 4.
        if (step == 4) continue;
        const std::vector<size_t> order = codingRefRegroupOrder(w, h);
        for (int c = 0; c < 3; ++c)
            for (size_t k = 0; k < n; ++k) t[c * n + k] = d[c * n + order[k]];
        d = t;
    }
    return d;
}
// Undoes the steps of the encoder in reverse order. With a transform bit set the result is only
// close to the image, but it is still fully determined, which is all the comparison needs.
std::vector<u16> codingRefDecode(std::vector<u16> d, int w, int h, int mode) {
    const size_t n = size_t(w) * h;
    std::vector<u16> t(n * 3);
    for (int step : {8, 4}) {
        if (!(mode & step)) continue;
        if (step == 8) {
            const std::vector<size_t> order = codingRefRegroupOrder(w, h);
            // Writes through the order where the encoder read through it, which puts each sample
            // back in its place.
            for (int c = 0; c < 3; ++c)
                for (size_t k = 0; k < n; ++k) t[c * n + order[k]] = d[c * n + k];
            d = t;
        }
        // The inverse transform writes whole blocks only, so the copy supplies the strip samples.
        t = d;
        for (int c = 0; c < 3; ++c) MP_InverseDCT8x8Plane(d.data() + c * n, t.data() + c * n, w, h);
        codingRefFromPlanar(t.data(), d.data(), n);
    }
    if (mode & 1) {
        std::vector<u8> b(n * 6);
        std::memcpy(b.data(), d.data(), n * 6);
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) d[i * 3 + c] = u16(b[c * n + i] | (b[(3 + c) * n + i] << 8));
    }
    if (mode & 2)
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < 3; ++c)
                for (int x = 1; x < w; ++x) {
                    u16* row = d.data() + size_t(y) * w * 3;
                    // Twice the stored difference less 65536 is the change in halved samples,
                    // doubled. The left neighbour must already be decoded, hence the ascending x.
                    // For 10 and 13 the stored value is 32769, and 10 + 65538 - 65536 gives 12.
                    row[x * 3 + c] = u16(u32(row[(x - 1) * 3 + c]) + 2u * row[x * 3 + c] - 65536u);
                }
    return d;
}

// The block transforms written out from their formulas, one block at a time in plain scalar
// code with tables of their own: the definition that the vector blocks must match bit for bit.
struct CodingRefTables {
    // The largest index used is (2 * 7 + 1) * 7 = 105. Entries are cosines times 2048, cut toward
    // zero: the second is 2008, from 2008.65. Rounding them instead would change the result bits.
    int I[106];
    // F serves the forward and G the inverse column pass. Both remove the factor 2048 of the
    // integer table; F also divides by 64 and G multiplies by it. Apart from the cosine itself the
    // factors are powers of two, so they add no rounding.
    float F[106], G[106];
    CodingRefTables() {
        for (int m = 0; m < 106; ++m) {
            const double c = std::cos(double(m) * M_PI / 16.0);
            I[m] = int(2048.0 * c);
            F[m] = float(c) * 0.25f * (1.0f / 64.0f) * (1.0f / 2048.0f);
            G[m] = float(c) * (1.0f / 2048.0f) * 0.25f * 64.0f;
        }
        // Index 0 is reached only for v = 0, so the extra weight of the first row can sit in the
        // table. The forward transform applies that weight separately, so F[0] stays as it is.
        G[0] *= 0.70710677f;
    }
};
// Rows are summed in integers, columns in float. Source and destination both use the plane width w
// as row stride. The order of the float additions and products is part of the definition, since
// another order can round differently.
void codingRefForwardBlock(const u16* s, u16* d, int w) {
    static const CodingRefTables t;
    int R[8][8];
    for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u) {
            // Cannot overflow: 8 * 65535 * 2048 is about 1.07 billion, half of what an int holds.
            int sum = 0;
            for (int x = 0; x < 8; ++x) sum += int(s[y * w + x]) * t.I[(2 * x + 1) * u];
            R[y][u] = sum;
        }
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
            float sum = 0.0f;
            for (int y = 0; y < 8; ++y) sum += float(R[y][u]) * t.F[(2 * y + 1) * v];
            float c = sum * (v == 0 ? 0.70710677f : 1.0f) * (u == 0 ? 0.70710677f : 1.0f);
            // After the clamp, adding 32767.5 and cutting gives 0 for -32767, 32767 for zero and
            // 65534 for 32767, so the code 65535 is never produced.
            c = std::min(std::max(c, -32767.0f), 32767.0f);
            d[v * w + u] = u16(int(c + 32767.5f));
        }
}
void codingRefInverseBlock(const u16* s, u16* d, int w) {
    static const CodingRefTables t;
    float S[8][8];
    for (int v = 0; v < 8; ++v)
        for (int x = 0; x < 8; ++x) {
            int sum = 0;
            for (int u = 1; u < 8; ++u) sum += (int(s[v * w + u]) - 32767) * t.I[(2 * x + 1) * u];
            // The first coefficient is left out of the integer sum because its weight is not an
            // integer; it is added afterwards in float.
            S[v][x] = float(sum) + float((int(s[v * w]) - 32767) * t.I[0]) * 0.70710677f;
        }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            float value = 0.0f;
            for (int v = 0; v < 8; ++v) value += S[v][x] * t.G[(2 * y + 1) * v];
            // Coefficients that do not come from a real picture can lead far outside the sample
            // range, so the value is limited before the cast. The cast then cuts and does not
            // round.
            value = std::min(std::max(value, 0.0f), 65535.0f);
            d[y * w + x] = u16(int(value));
        }
}

}  // namespace

// The plane transforms (plain and vector blocks) give the bits of the formulas for every kind of
// block: flat, extreme, noise, steps and the coefficients of real pictures.
TEST_F(CodingTest, BlockTransformsMatchTheirFormulasBitForBit) {
    // Gives 197 x 35: 24 x 4 blocks plus a strip of five columns and one of three rows.
    const int w = 8 * 24 + 5, h = 8 * 4 + 3;
    std::vector<u16> plane(size_t(w) * h);
    unsigned state = 12345u;
    // Unsigned arithmetic wraps, so the sequence is the same in every run. The cases below take
    // the upper bits of the state.
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int block = (y / 8) * (w / 8) + x / 8;
            u16 v = 0;
            switch (block % 6) {
            case 0: v = u16(next() >> 16); break;                        // noise over the whole range
            case 1: v = (next() >> 31) ? 65535 : 0; break;               // extremes
            case 2: v = u16(block * 997); break;                         // flat
            case 3: v = u16(x % 8 < 4 ? 65535 : 1); break;               // a hard step
            // Covers 32639 to 32894. Read as coefficients, these are small values of both signs
            // around zero, which is stored as 32767.
            case 4: v = u16(32767 + int(next() >> 24) - 128); break;     // around the middle
            default: v = u16(((x * 4099 + y * 257) & 0xFFFF)); break;   // ramps
            }
            plane[size_t(y) * w + x] = v;
        }
    // Coefficient planes to run backwards: real ones, and the same four kinds of raw values.
    std::vector<u16> coefficients(plane.size());
    for (int by = 0; by + 8 <= h; by += 8)
        for (int bx = 0; bx + 8 <= w; bx += 8)
            codingRefForwardBlock(plane.data() + size_t(by) * w + bx, coefficients.data() + size_t(by) * w + bx, w);
    for (bool vectors : {false, true}) {
        MP_SimdLevelLimit = vectors ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
        // Both planes go through both directions, so the inverse also meets raw values that no
        // forward transform would give and that drive it into its clamps.
        for (const std::vector<u16>* source : {&plane, &coefficients}) {
            std::vector<u16> forward(plane.size(), 7), inverse(plane.size(), 7);
            // The strips keep the 7 in the expected planes, so the comparison also proves that the
            // plane transforms write nothing outside whole blocks.
            std::vector<u16> wantForward(plane.size(), 7), wantInverse(plane.size(), 7);
            for (int by = 0; by + 8 <= h; by += 8)
                for (int bx = 0; bx + 8 <= w; bx += 8) {
                    const size_t at = size_t(by) * w + bx;
                    codingRefForwardBlock(source->data() + at, wantForward.data() + at, w);
                    codingRefInverseBlock(source->data() + at, wantInverse.data() + at, w);
                }
            MP_ForwardDCT8x8Plane(source->data(), forward.data(), w, h);
            MP_InverseDCT8x8Plane(source->data(), inverse.data(), w, h);
            EXPECT_EQ(forward, wantForward) << "vectors " << vectors;
            EXPECT_EQ(inverse, wantInverse) << "vectors " << vectors;
        }
    }
    // The limit is a global that outlives the test. The last pass already leaves it at this value;
    // setting it here keeps that true if the order of the passes changes.
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}

// The coder and decoder give the same bits as the plain whole-plane definition for every mode,
// sizes with and without strips, one or several threads, with the plain or the vector blocks;
// coding from one buffer into another gives the same bits as coding in place.
TEST_F(CodingTest, CodingMatchesThePlainDefinitionAtAnyThreadCount) {
    // The plain definition's results do not depend on the thread count or the block kind: they
    // are computed once per mode and size, and every run below is held against them.
    struct Case {
        int mode, w, h;
        std::vector<u16> image, wantCoded, wantDecoded;
    };
    std::vector<Case> cases;
    // The sizes pick out the edges: 160 x 120 and 8 x 8 have no strips, 203 x 77 has both, 7 x 300
    // is tall but too narrow for a block, and 1 x 1 has no neighbour to form a difference with.
    for (int mode : {1, 2, 3, 4, 8, MP_SAVEMODE_DEFAULT, MP_SAVEMODE_WRITTEN, 8 | 2, 15})
        for (auto [w, h] : {std::pair{160, 120}, std::pair{203, 77}, std::pair{13, 10}, std::pair{8, 8}, std::pair{5, 3},
                            std::pair{1, 1}, std::pair{7, 300}}) {
            Case c{mode, w, h, photo(w, h, unsigned(w + h)), {}, {}};
            // The step 97 is not a multiple of 3, so the values 65528 to 65535 reach all three
            // channels in turn.
            for (size_t i = 0; i < c.image.size(); i += 97) c.image[i] = u16(65535 - (i & 7));  // extremes
            c.wantCoded = codingRefEncode(c.image, w, h, mode);
            c.wantDecoded = codingRefDecode(c.wantCoded, w, h, mode);
            cases.push_back(std::move(c));
        }
    for (bool vectors : {false, true}) {
        MP_SimdLevelLimit = vectors ? MP_SimdLevel::AVX512 : MP_SimdLevel::Scalar;
        for (int threads : TestThreadCounts({1, 3, 8})) {
            MP_SetFixedSettings(threads, 1920, 1080);
            for (const Case& c : cases) {
                const int mode = c.mode, w = c.w, h = c.h;
                const std::string what = std::to_string(vectors) + " " + std::to_string(threads) + " " +
                                         std::to_string(mode) + " " + std::to_string(w) + "x" + std::to_string(h);
                std::vector<u16> image = c.image;
                const std::vector<u16>& wantCoded = c.wantCoded;
                const std::vector<u16>& wantDecoded = c.wantDecoded;
                std::vector<u16> coded = image;
                ASSERT_EQ(MP_EncodeExposureData(coded.data(), w, h, mode), MP_SUCCESS);
                EXPECT_EQ(coded, wantCoded) << what;
                // Decoding starts from the expected coded data and not from the encoder's output,
                // so a fault in one direction does not show up as a fault in the other.
                std::vector<u16> decoded = wantCoded;
                ASSERT_EQ(MP_DecodeExposureData(decoded.data(), w, h, mode), MP_SUCCESS);
                EXPECT_EQ(decoded, wantDecoded) << what;
                // Snapshots of both sources, compared at the end of the round: the copying
                // variants must leave their input unchanged.
                const std::vector<u16> imageBefore = image, codedBefore = wantCoded;
                std::vector<u16> codedCopy(image.size(), 3), decodedCopy(image.size(), 3);
                ASSERT_EQ(MP_EncodeExposureCopy(image.data(), codedCopy.data(), w, h, mode), MP_SUCCESS);
                ASSERT_EQ(MP_DecodeExposureCopy(wantCoded.data(), decodedCopy.data(), w, h, mode), MP_SUCCESS);
                EXPECT_EQ(codedCopy, wantCoded) << what;
                EXPECT_EQ(decodedCopy, wantDecoded) << what;
                EXPECT_EQ(image, imageBefore) << what;
                EXPECT_EQ(wantCoded, codedBefore) << what;
            }
        }
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    // The thread count is global as well and would otherwise stay at the last one tried.
    MP_SetFixedSettings(1, 1920, 1080);
}
