#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <vector>

#include "align_scene.h"
#include "mp_engine.h"

namespace {

std::vector<u16> photo(int w, int h, unsigned seed = 1) {
    align_test::Scene scene(w, h, seed);
    return scene.master(0.9f);
}

std::vector<i16> ghostMap(int w, int h) {
    std::vector<i16> map((size_t)w * h, 0);
    MP_PaintWeightStroke(w, h, w / 3.0f, h / 2.0f, map.data(), w / 4.0f, -0.8f);
    MP_PaintWeightStroke(w, h, w * 0.7f, h * 0.3f, map.data(), w / 6.0f, 0.5f);
    return map;
}

class CodingTest : public ::testing::Test {
protected:
    void SetUp() override {
        MP_UI_SetDebugOutput(0);
        MP_UI_SetProjectCompression(1);
        MP_UI_SetCompressionLevel(1);
        ASSERT_TRUE(dir.isValid());
        folder = dir.path().toUtf8();
    }
    QTemporaryDir dir;
    QByteArray folder;
};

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
                std::vector<u16> seen = original;
                if (compression) {
                    ASSERT_EQ(MP_EncodeExposureData(seen.data(), w, h, mode), 0);
                    ASSERT_EQ(MP_DecodeExposureData(seen.data(), w, h, mode), 0);
                }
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
    EXPECT_EQ(files, (QStringList{"CMap0007.dat", "MWMap0007.dat"}));
}

TEST_F(CodingTest, CodingIsCloseToTheImage) {
    const int w = 64, h = 48;
    const std::vector<u16> original = photo(w, h, 3);
    for (int mode : {1, 2, 3, 4, 8}) {
        std::vector<u16> data = original;
        ASSERT_EQ(MP_EncodeExposureData(data.data(), w, h, mode), 0);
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

TEST_F(CodingTest, DifferencesKeepEvenRowsAndTakeTheFirstSamplesLowBit) {
    const int w = 6, h = 2;
    std::vector<u16> data(w * h * 3);
    for (size_t i = 0; i < data.size(); ++i) data[i] = (u16)(i * 1000 + 2);  // all even
    data[w * 3] = 1001;  // row 1, red: odd first sample
    const std::vector<u16> original = data;
    ASSERT_EQ(MP_EncodeExposureData(data.data(), w, h, 2), MP_SUCCESS);
    EXPECT_EQ(data[0], original[0]);
    EXPECT_EQ(data[3], (u16)(32768 + (original[3] >> 1) - (original[0] >> 1)));
    ASSERT_EQ(MP_DecodeExposureData(data.data(), w, h, 2), MP_SUCCESS);
    for (int i = 0; i < w * 3; ++i) EXPECT_EQ(data[i], original[i]);
    for (int x = 0; x < w; ++x) EXPECT_EQ(data[(w + x) * 3] & 1, 1) << x;  // every red sample of row 1 odd
}

TEST_F(CodingTest, DCTOfAFlatBlock) {
    std::vector<u16> plane(8 * 8, 16384), coef(64, 0);
    MP_ForwardDCT8x8Plane(plane.data(), coef.data(), 8, 8);
    EXPECT_EQ(coef[0], 34815);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(coef[i], 32767) << i;
    std::vector<u16> back(64, 0);
    MP_InverseDCT8x8Plane(coef.data(), back.data(), 8, 8);
    for (u16 v : back) EXPECT_NEAR(v, 16384, 1);
}

TEST_F(CodingTest, StripsStayUntransformed) {
    // 13 x 10: one block; the right strip (5 columns of rows 0..7) and the bottom strip (2 rows)
    // keep their samples, in planar order.
    const int w = 13, h = 10;
    std::vector<u16> data(w * h * 3);
    for (int i = 0; i < w * h; ++i) {
        data[i * 3] = (u16)(100 + i);
        data[i * 3 + 1] = (u16)(20000 + i);
        data[i * 3 + 2] = (u16)(40000 + i);
    }
    std::vector<u16> coded = data;
    ASSERT_EQ(MP_EncodeExposureData(coded.data(), w, h, 4), MP_SUCCESS);
    const int n = w * h;
    EXPECT_EQ(coded[8], 100 + 8);                    // R plane, row 0, column 8
    EXPECT_EQ(coded[n + 9 * w + 3], 20000 + 9 * w + 3);  // G plane, bottom strip
    // Mode 8 regroups: 64 coefficients of the single block first, then the strips.
    std::vector<u16> regrouped = data;
    ASSERT_EQ(MP_EncodeExposureData(regrouped.data(), w, h, 8), MP_SUCCESS);
    EXPECT_EQ(regrouped[64], 100 + 8);        // first sample of the right strip
    EXPECT_EQ(regrouped[64 + 5 * 8], 100 + 8 * w);  // bottom strip starts after 40 strip samples
    // Below 8 pixels there are no blocks: the modes only reorder into planes.
    std::vector<u16> tiny(5 * 3 * 3);
    for (size_t i = 0; i < tiny.size(); ++i) tiny[i] = (u16)i;
    std::vector<u16> tinyCoded = tiny;
    ASSERT_EQ(MP_EncodeExposureData(tinyCoded.data(), 5, 3, 8), MP_SUCCESS);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(tinyCoded[i], tiny[i * 3]);
    ASSERT_EQ(MP_DecodeExposureData(tinyCoded.data(), 5, 3, 8), MP_SUCCESS);
    EXPECT_EQ(tinyCoded, tiny);
}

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

        auto writeFile = [&](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        };
        QByteArray corrupt = good;
        for (int i = corrupt.size() / 2; i < corrupt.size(); i += 7) corrupt[i] = (char)(corrupt[i] ^ 0x5A);
        QByteArray longer = good;
        longer.append("extra");
        // Compressed data is checked by its stream's checksum; raw data by its length.
        const QByteArray variants[] = {good.left(good.size() / 2), good.left(3), QByteArray(),
                                       compression ? corrupt : longer, good.left(good.size() - 1)};
        for (const QByteArray& bad : variants) {
            writeFile(imagePath, bad);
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
        QFile::remove(mapPath);
        std::vector<u16> loaded((size_t)w * h * 3, 77);
        std::vector<i16> loadedMap((size_t)w * h, 77);
        EXPECT_EQ(MP_LoadExposureData(folder.constData(), 1, loaded.data(), loadedMap.data(), w, h, 8, false),
                  MP_FILEERROR);
        for (u16 v : loaded) ASSERT_EQ(v, 77);
        // A file of another size is rejected.
        ASSERT_EQ(MP_SaveExposureData(folder.constData(), 1, image.data(), map.data(), w, h, 8, false), 0);
        EXPECT_EQ(MP_LoadExposureData(folder.constData(), 1, loaded.data(), loadedMap.data(), w, h + 1, 8, false),
                  MP_FILEERROR);
    }
}

TEST_F(CodingTest, SyntheticExposuresHaveNoImageFile) {
    const int w = 20, h = 10;
    const std::vector<i16> map = ghostMap(w, h);
    ASSERT_EQ(MP_SaveExposureData(folder.constData(), 2, nullptr, map.data(), w, h, 8, true), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("CMap0002.dat")));
    std::vector<i16> loadedMap((size_t)w * h, 0);
    ASSERT_EQ(MP_LoadExposureData(folder.constData(), 2, nullptr, loadedMap.data(), w, h, 8, true), 0);
    EXPECT_EQ(loadedMap, map);
}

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
    MP_ExposureImageFileName(12, name, sizeof(name));
    EXPECT_STREQ(name, "CMap0012.dat");
    MP_ExposureMapFileName(3, name, sizeof(name));
    EXPECT_STREQ(name, "MWMap0003.dat");
}

}  // namespace

TEST_F(CodingTest, EightSavesLeaveTheImageInMemoryUnchanged) {
    const int w = 48, h = 40;
    const std::vector<u16> original = photo(w, h, 5);
    const std::vector<i16> map = ghostMap(w, h);
    for (int mode : {1, 2, 3, 4, 8, 12, 15}) {
        std::vector<u16> image = original;
        for (int save = 0; save < 8; ++save)
            ASSERT_EQ(MP_SaveExposureData(folder.constData(), 3, image.data(), map.data(), w, h, mode, false), 0);
        EXPECT_EQ(image, original) << "save mode " << mode;
    }
}

TEST_F(CodingTest, ProjectsLoadWhateverTheCompressionSettingIsNow) {
    const int w = 33, h = 21;
    const std::vector<u16> original = photo(w, h, 9);
    const std::vector<i16> map = ghostMap(w, h);
    for (int savedWith : {0, 1}) {
        for (int loadWith : {0, 1}) {
            MP_UI_SetProjectCompression(savedWith);
            ASSERT_EQ(MP_SaveExposureData(folder.constData(), 4, original.data(), map.data(), w, h, 8, false), 0);
            std::vector<u16> expected = original;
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
    static const int zz[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                               12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                               35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                               58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    const int W8 = w & ~7, H8 = h & ~7;
    std::vector<size_t> order;
    for (int z = 0; z < 64; ++z)
        for (int by = 0; by < H8; by += 8)
            for (int bx = 0; bx < W8; bx += 8) order.push_back(size_t(by + zz[z] / 8) * w + bx + zz[z] % 8);
    for (int y = 0; y < H8; ++y)
        for (int x = W8; x < w; ++x) order.push_back(size_t(y) * w + x);
    for (int y = H8; y < h; ++y)
        for (int x = 0; x < w; ++x) order.push_back(size_t(y) * w + x);
    return order;
}
std::vector<u16> codingRefEncode(std::vector<u16> d, int w, int h, int mode) {
    const size_t n = size_t(w) * h;
    std::vector<u16> t(n * 3);
    if (mode & 2)
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < 3; ++c)
                for (int x = w - 1; x >= 1; --x) {
                    u16* row = d.data() + size_t(y) * w * 3;
                    row[x * 3 + c] = u16(32768u + (row[x * 3 + c] >> 1) - (row[(x - 1) * 3 + c] >> 1));
                }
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
        if (step == 4) continue;
        const std::vector<size_t> order = codingRefRegroupOrder(w, h);
        for (int c = 0; c < 3; ++c)
            for (size_t k = 0; k < n; ++k) t[c * n + k] = d[c * n + order[k]];
        d = t;
    }
    return d;
}
std::vector<u16> codingRefDecode(std::vector<u16> d, int w, int h, int mode) {
    const size_t n = size_t(w) * h;
    std::vector<u16> t(n * 3);
    for (int step : {8, 4}) {
        if (!(mode & step)) continue;
        if (step == 8) {
            const std::vector<size_t> order = codingRefRegroupOrder(w, h);
            for (int c = 0; c < 3; ++c)
                for (size_t k = 0; k < n; ++k) t[c * n + order[k]] = d[c * n + k];
            d = t;
        }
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
                    row[x * 3 + c] = u16(u32(row[(x - 1) * 3 + c]) + 2u * row[x * 3 + c] - 65536u);
                }
    return d;
}

}  // namespace

// The coder and decoder give the same bits as the plain whole-plane definition for every mode,
// sizes with and without strips, and one or several threads.
TEST_F(CodingTest, CodingMatchesThePlainDefinitionAtAnyThreadCount) {
    for (int threads : {1, 3, 8}) {
        MP_SetFixedSettings(threads, 1920, 1080);
        for (int mode : {1, 2, 3, 4, 8, MP_SAVEMODE_DEFAULT, MP_SAVEMODE_WRITTEN, 8 | 2, 15}) {
            for (auto [w, h] : {std::pair{160, 120}, std::pair{203, 77}, std::pair{13, 10}, std::pair{8, 8},
                                std::pair{5, 3}, std::pair{1, 1}, std::pair{7, 300}}) {
                std::vector<u16> image = photo(w, h, unsigned(w + h));
                for (size_t i = 0; i < image.size(); i += 97) image[i] = u16(65535 - (i & 7));  // extremes
                const std::vector<u16> wantCoded = codingRefEncode(image, w, h, mode);
                std::vector<u16> coded = image;
                ASSERT_EQ(MP_EncodeExposureData(coded.data(), w, h, mode), MP_SUCCESS);
                EXPECT_EQ(coded, wantCoded) << threads << " " << mode << " " << w << "x" << h;
                std::vector<u16> decoded = wantCoded;
                ASSERT_EQ(MP_DecodeExposureData(decoded.data(), w, h, mode), MP_SUCCESS);
                EXPECT_EQ(decoded, codingRefDecode(wantCoded, w, h, mode))
                    << threads << " " << mode << " " << w << "x" << h;
            }
        }
    }
    MP_SetFixedSettings(1, 1920, 1080);
}
