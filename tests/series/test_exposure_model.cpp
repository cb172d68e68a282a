// The exposure model, its geometry, the worker pool, the chunked files and the bitmap conversion.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>

#include "app/app_state.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "series/alignment_thread.h"
#include "series/bitmap_conversion.h"
#include "series/chunked_file.h"
#include "series/exposure.h"
#include "series/exposure_preprocess.h"
#include "framework/mp_dispatch.h"
#include "framework/mp_drivers.h"
#include "series/series_engine.h"
#include "series/series_options.h"
#include "series_test_env.h"

namespace {

// An exposure of the given size with distinct samples in every buffer.
std::unique_ptr<CExposure> MakeFilledExposure(int width, int height, int previewWidth, int previewHeight) {
    auto e = std::make_unique<CExposure>();
    e->m_iWidth = width;
    e->m_iHeight = height;
    e->m_iPreviewWidth = previewWidth;
    e->m_iPreviewHeight = previewHeight;
    // Allocate takes no arguments, so the four sizes must be set before it is called.
    EXPECT_TRUE(e->Allocate());
    // The values wrap at 65536. Since 7 is odd, they repeat only after 65536 samples, so a moved
    // sample is noticed in the small exposures.
    for (int i = 0; i < width * height * 3; ++i) e->m_pImage[i] = u16(i * 7 + 1);
    // Starting at -100 gives the map negative as well as positive values, so a lost sign would
    // show.
    for (int i = 0; i < width * height; ++i) e->m_pMWMap[i] = i16(i - 100);
    for (int i = 0; i < previewWidth * previewHeight * 3; ++i) e->m_pPreviewImage[i] = u16(i * 3 + 5);
    for (int i = 0; i < previewWidth * previewHeight; ++i) e->m_pPreviewMWMap[i] = i16(-i);
    return e;
}

// A copy of all four buffers at one moment, for comparison after the exposure has been changed.
// Sizes are not stored: 13 x 7 and 7 x 13 give vectors of equal length, so tests that rotate check
// width and height separately.
struct Buffers {
    std::vector<u16> image, preview;
    std::vector<i16> map, previewMap;
    // Reads through all four pointers, so the exposure must have its full image, preview and both
    // maps allocated.
    explicit Buffers(const CExposure& e)
        : image(e.m_pImage, e.m_pImage + e.m_iWidth * e.m_iHeight * 3),
          preview(e.m_pPreviewImage, e.m_pPreviewImage + e.m_iPreviewWidth * e.m_iPreviewHeight * 3),
          map(e.m_pMWMap, e.m_pMWMap + e.m_iWidth * e.m_iHeight),
          previewMap(e.m_pPreviewMWMap, e.m_pPreviewMWMap + e.m_iPreviewWidth * e.m_iPreviewHeight) {}
    bool operator==(const Buffers& o) const {
        return image == o.image && preview == o.preview && map == o.map && previewMap == o.previewMap;
    }
};

}  // namespace

TEST(ExposureModel, PreviewSizeRule) {
    // The limit is in millions of pixels: 1154 x 865 is 998210 and 364 x 273 is 99372, both just
    // below their limit. Pictures of exactly 1000000 pixels, 1000 x 1000 and 1250 x 800, keep
    // their size.
    const struct {
        int w, h;
        float limit;
        int pw, ph;
    } cases[] = {
        {4000, 3000, 1.0f, 1154, 865}, {6000, 4000, 1.0f, 1224, 816}, {4000, 3000, 0.1f, 364, 273},
        {1000, 1000, 1.0f, 1000, 1000}, {1250, 800, 1.0f, 1250, 800},
    };
    for (const auto& c : cases) {
        int pw = 0, ph = 0;
        PreviewSizeFor(c.w, c.h, c.limit, &pw, &ph);
        EXPECT_EQ(pw, c.pw) << c.w << "x" << c.h;
        EXPECT_EQ(ph, c.ph) << c.w << "x" << c.h;
    }
}

TEST(ExposureModel, FileNameFromPath) {
    EXPECT_EQ(FileNameFromPath("/home/user/pic.tif"), QString("pic.tif"));
    // Both kinds of slash separate folders on every platform, and in a mixed path the last one
    // counts. A name without a slash comes back whole.
    EXPECT_EQ(FileNameFromPath("C:\\photos\\pic.jpg"), QString("pic.jpg"));
    EXPECT_EQ(FileNameFromPath("a/b\\c.tif"), QString("c.tif"));
    EXPECT_EQ(FileNameFromPath("plain.tif"), QString("plain.tif"));
}

TEST(ExposureModel, LosslessTransformsRestoreEveryBuffer) {
    // Unequal sides reveal a mix-up of width and height, and the odd width 13 has a middle column
    // that a mirror must leave in place.
    auto e = MakeFilledExposure(13, 7, 6, 3);
    const Buffers original(*e);
    e->Mirror();
    EXPECT_FALSE(Buffers(*e) == original);
    // After mirroring, the first pixel is the former last one of the row, column 12. The factor 3
    // turns a pixel index into a sample index.
    EXPECT_EQ(e->m_pImage[0], original.image[12 * 3]);
    e->Mirror();
    EXPECT_TRUE(Buffers(*e) == original);
    e->Flip();
    e->Flip();
    EXPECT_TRUE(Buffers(*e) == original);
    e->RotateLeft();
    EXPECT_EQ(e->m_iWidth, 7);
    EXPECT_EQ(e->m_iHeight, 13);
    EXPECT_EQ(e->m_iPreviewWidth, 3);
    EXPECT_EQ(e->m_iPreviewHeight, 6);
    // Pixel (x, y) went to (y, width - 1 - x): the top-right pixel is now top-left.
    EXPECT_EQ(e->m_pImage[0], original.image[12 * 3]);
    // The right turn undoes the left turn exactly, for the maps and the preview too, since samples
    // are moved and not interpolated.
    e->RotateRight();
    EXPECT_TRUE(Buffers(*e) == original);
}

TEST(ExposureModel, CropInsideTheImageAndBeyondIt) {
    // The preview mode is process-wide state, so a test that depends on it sets it itself rather
    // than relying on the test before it.
    AppStateSingleton()->m_bPreviewMode = true;
    auto e = MakeFilledExposure(40, 30, 20, 15);
    const Buffers original(*e);
    // The rectangle is left, top, right, bottom with the last two exclusive: 25 - 5 = 20 columns
    // and 14 - 4 = 10 rows.
    e->Crop(5, 4, 25, 14, true);
    EXPECT_EQ(e->m_iWidth, 20);
    EXPECT_EQ(e->m_iHeight, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // The added 1 picks the green sample, so a shift by single samples instead of whole
            // pixels would show.
            ASSERT_EQ(e->m_pImage[(y * 20 + x) * 3 + 1], original.image[((y + 4) * 40 + x + 5) * 3 + 1]);
            ASSERT_EQ(e->m_pMWMap[y * 20 + x], original.map[(y + 4) * 40 + x + 5]);
        }
    // A rectangle reaching outside keeps what lies inside and leaves the rest black.
    auto f = MakeFilledExposure(40, 30, 20, 15);
    // Of the 20 x 20 result only the upper left 10 x 10 lies inside the 40 x 30 picture. The last
    // pixel would come from (49, 39) and is therefore 0. The first exposure's snapshot serves
    // again because both were filled alike.
    f->Crop(30, 20, 50, 40, false);
    EXPECT_EQ(f->m_iWidth, 20);
    EXPECT_EQ(f->m_iHeight, 20);
    EXPECT_EQ(f->m_pImage[0], original.image[(20 * 40 + 30) * 3]);
    EXPECT_EQ(f->m_pImage[(19 * 20 + 19) * 3], 0);
    ASSERT_NE(f->m_pPreviewImage, nullptr);
}

TEST(ExposureModel, ClearZeroesTheDeGhostingMapsOnce) {
    auto e = MakeFilledExposure(8, 8, 4, 4);
    // Allocate cleared the maps before they were filled; a second Clear leaves them painted.
    e->Clear();
    // Map entry 5 was painted as -95, and a second clearing would have made it 0.
    EXPECT_EQ(e->m_pMWMap[5], i16(5 - 100));
    EXPECT_TRUE(e->m_bMapsCleared);
}

TEST(ExposureModel, SyntheticWithoutSourceAndPath) {
    CExposure e;
    e.m_bSynthetic = true;
    // With neither a source exposure nor a file path there is nothing to build from. The call
    // fails but leaves the synthetic mark set.
    EXPECT_FALSE(e.CreateSynthetic(nullptr, 0.3f));
    EXPECT_TRUE(e.m_bSynthetic);
    auto master = MakeFilledExposure(600, 500, 300, 250);
    CExposure copy;
    AppStateSingleton()->m_bPreviewMode = true;
    EXPECT_TRUE(copy.CreateSynthetic(master.get(), -2.0f));
    // The argument is not stored as given: -2 ends up as an exposure value of 0.5.
    EXPECT_FLOAT_EQ(copy.m_fExposureValue, 0.5f);
    EXPECT_TRUE(copy.m_bSynthetic);
    EXPECT_TRUE(copy.m_bSyntheticPreviewMode);
}

TEST(ExposureModel, BatchPreprocessRefusesNarrowPictures) {
    AppStateSingleton()->m_bPreviewMode = true;
    // The two sizes lie on either side of the limit. A width of 499 is refused despite the greater
    // height, and 500 is accepted.
    for (const auto& size : {std::pair<int, int>{499, 600}, std::pair<int, int>{500, 500}}) {
        CExposureBatch e;
        FIBITMAP* bitmap = BitmapFromRGB48(MakeScene(size.first, size.second), size.first, size.second, true);
        ASSERT_TRUE(e.Load("/x/batch.tif", bitmap));
        // A batch exposure gets a preview of at most 100000 pixels, here from pictures of 299400
        // and 250000 pixels.
        EXPECT_LT(e.m_iPreviewWidth * e.m_iPreviewHeight, 100001);
        // Loading succeeds for both sizes, so it is Prepare that has to turn the narrow picture
        // down.
        EXPECT_EQ(e.Prepare(bitmap, -1.0f), size.first >= 500);
        // The bitmap still belongs to the test after Load and Prepare, so it is released here
        // whether or not the picture was accepted.
        FreeImage_Unload(bitmap);
        if (size.first >= 500) {
            EXPECT_EQ(e.m_pImage, nullptr);  // preview mode keeps the preview only
            EXPECT_GT(e.m_fAvgLuminance, 0.0f);
        }
    }
}

TEST(ExposureModel, DisplayWorkBufferFollowsTheLiveExposures) {
    // The buffer is shared by all live exposures, so the sizes below hold only if none is left
    // over from another test. The fatal check stops the test in that case.
    ASSERT_EQ(IExposure::LiveInstances(), 0);
    {
        auto e = MakeFilledExposure(30, 20, 15, 10);
        EXPECT_EQ(IExposure::DisplayWorkBufferPixels(), 600u);
        auto f = MakeFilledExposure(40, 40, 20, 20);
        // The second exposure has 1600 pixels, yet the buffer keeps the 600 set by the first. It
        // is not enlarged while exposures are alive.
        EXPECT_EQ(IExposure::DisplayWorkBufferPixels(), 600u);
    }
    // The buffer goes away with the last exposure, and the next one sizes it anew: 50 * 10 = 500.
    EXPECT_EQ(IExposure::DisplayWorkBuffer(), nullptr);
    auto g = MakeFilledExposure(50, 10, 25, 5);
    EXPECT_EQ(IExposure::DisplayWorkBufferPixels(), 500u);
}

TEST(ExposureModel, PixmapsOfTheWorkingImage) {
    AppStateSingleton()->m_bPreviewMode = false;
    auto e = MakeFilledExposure(1200, 900, 600, 450);
    // A request of -1 by -1 means the full working size.
    const QPixmap whole = e->CreatePixmap(-1, -1);
    EXPECT_EQ(whole.size(), QSize(1200, 900));
    // 300 is below 500: the preview image is converted, at the aspect-fitted 400 x 300.
    const QPixmap small = e->CreatePixmap(600, 300);
    EXPECT_EQ(small.size(), QSize(400, 300));
    const QPixmap map = e->CreateMapPixmap(-1, -1);
    EXPECT_EQ(map.size(), QSize(1200, 900));
    // Put back to preview mode, because the flag outlives this test.
    AppStateSingleton()->m_bPreviewMode = true;
}

TEST(ExposureModel, AdjustSizeToAspect) {
    int w = 600, h = 300;
    // The picture is 4:3, so a height of 300 allows a width of 400 and the requested 600 is
    // reduced.
    EXPECT_TRUE(AdjustSizeToAspect(&w, &h, 1200, 900));
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    w = -1;
    h = -1;
    // Negative sizes are replaced by the picture's own, and the return value false tells that no
    // fitting took place.
    EXPECT_FALSE(AdjustSizeToAspect(&w, &h, 1200, 900));
    EXPECT_EQ(w, 1200);
    w = 2000;
    h = 100;
    // Here the width exceeds the picture's 1200, and the result is the full size even though the
    // requested height is only 100.
    EXPECT_TRUE(AdjustSizeToAspect(&w, &h, 1200, 900));
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 900);
}

// ------------------------------------------------------------------------------------------------

TEST(WorkerPool, WavesFollowTheParallelSwitch) {
    {
        // The switch is set before the pool is created, since the pool's limit is checked right
        // after construction, before any job exists.
        SetThreads(4, false);
        CAlignmentThreadPool pool;
        EXPECT_EQ(pool.m_iMaxRunning, 1);
        pool.RunAll();
        // Running an empty pool returns without recording a wave.
        EXPECT_TRUE(pool.m_WaveSizes.isEmpty());
        for (int i = 0; i < 10; ++i) pool.AddJob(99);
        pool.RunAll();
        // With the switch off, each of the ten jobs forms a wave of its own, even though four
        // threads are set.
        EXPECT_EQ(pool.m_WaveSizes, QList<int>(10, 1));
        for (int i = 0; i < 10; ++i) {
            EXPECT_TRUE(pool.Job(i)->isFinished());
            EXPECT_EQ(pool.Job(i)->m_iResult, 0);
        }
    }
    {
        SetThreads(4, true);
        CAlignmentThreadPool pool;
        EXPECT_EQ(pool.m_iMaxRunning, 64);
        // One hundred jobs exceed the limit of 64, so they are split into a full wave and a second
        // one with the remaining 36.
        for (int i = 0; i < 100; ++i) pool.AddJob(99);
        pool.RunAll();
        EXPECT_EQ(pool.m_WaveSizes, (QList<int>{64, 36}));
    }
}

TEST(WorkerPool, SaveJobLeavesTheImageAsItWas) {
    SetThreads(4, true);
    QTemporaryDir dir;
    for (int compression : {0, 1}) {
        MP_UI_SetProjectCompression(compression);
        auto e = MakeFilledExposure(24, 16, 12, 8);
        const Buffers before(*e);
        // The pool is declared after the exposure and is therefore destroyed first, so no job
        // outlives the buffers it points to.
        CAlignmentThreadPool pool;
        CAlignmentThread* job = pool.AddJob(eJOB_SAVE_EXPOSURE);
        job->m_pExposure = e.get();
        job->m_strFile = dir.path() + "/img.dat";
        job->m_strMapFile = dir.path() + "/map.dat";
        job->m_iSaveMode = 2;  // differences only: exact for even samples
        // Clears the lowest bit of each sample, for example 15 becomes 14, because this save mode
        // restores only even values exactly. It has to happen before the pool runs, and the
        // reference copy is taken afterwards.
        for (int i = 0; i < 24 * 16 * 3; ++i) e->m_pImage[i] = u16(e->m_pImage[i] & ~1u);
        const std::vector<u16> even(e->m_pImage, e->m_pImage + 24 * 16 * 3);
        pool.RunAll();
        EXPECT_EQ(job->m_iResult, 0);
        // The job works on the exposure's own buffer, so the image is compared after the save and
        // not just the result code.
        EXPECT_EQ(std::vector<u16>(e->m_pImage, e->m_pImage + even.size()), even) << compression;
        (void)before;
    }
    // The compression setting is engine-wide, so it is set to 1 again for the tests that follow.
    MP_UI_SetProjectCompression(1);
}

// ------------------------------------------------------------------------------------------------

TEST(ChunkedFile, PartsFollowTheThreadCount) {
    SetThreads(12, true);
    SeriesProgramOptions().m_bMultithreadCompression = true;
    // Twelve threads would give parts of 6000000 bytes, but 72000000 / 9000000 = 8: the number of
    // parts stops growing before the thread count is reached.
    EXPECT_EQ(ChunkPartSize(72000000), 9000000u);
    SetThreads(3, true);
    // The part size is rounded up: 1000 / 3 gives 334, so three parts are enough and the last one
    // is shorter.
    EXPECT_EQ(ChunkPartSize(1000), 334u);
    SeriesProgramOptions().m_bMultithreadCompression = false;
    // Without parallel compression the thread count plays no role and the fixed maximum applies.
    EXPECT_EQ(ChunkPartSize(1000), CHUNK_MAX_PART);
    // Part 0 carries the plain name, and later parts have their number appended after the
    // extension.
    EXPECT_EQ(ChunkPartName("CMap0000.dat", 0), QString("CMap0000.dat"));
    EXPECT_EQ(ChunkPartName("CMap0000.dat", 7), QString("CMap0000.dat7"));
    // Assigning a fresh object restores the default options, which are shared by the whole
    // process.
    SeriesProgramOptions() = SSeriesProgramOptions();
}

TEST(ChunkedFile, RoundTripAndFaults) {
    QTemporaryDir dir;
    std::vector<u8> data(1000);
    // The step 13 is odd, so the bytes run through all 256 values before repeating and a part read
    // at the wrong place does not match.
    for (size_t i = 0; i < data.size(); ++i) data[i] = u8(i * 13 + 7);
    const QString name = dir.path() + "/buffer.dat";
    for (int compression : {0, 1}) {
        MP_UI_SetProjectCompression(compression);
        SetThreads(3, true);
        SeriesProgramOptions().m_bMultithreadCompression = true;
        ASSERT_EQ(WriteChunkedFile(data.data(), data.size(), name), 0);
        // Three threads split 1000 bytes into 334, 334 and 332. The parts are the plain name, "1"
        // and "2", and there must be no "3".
        EXPECT_TRUE(QFile::exists(name + "2"));
        EXPECT_FALSE(QFile::exists(name + "3"));
        if (compression) {
            // A compressed part starts with its uncompressed size. The middle part is a full one,
            // so the size is 334, or 0x14e.
            QFile part(name + "1");
            ASSERT_TRUE(part.open(QIODevice::ReadOnly));
            const QByteArray head = part.read(4);
            EXPECT_EQ(head, QByteArray::fromHex("0000014e"));  // 334, big-endian
        }
        // Zeros differ from the stored pattern, so a read that reports success without filling the
        // buffer is caught by the comparison.
        std::vector<u8> back(data.size(), 0);
        QString error;
        EXPECT_EQ(ReadChunkedFile(back.data(), back.size(), name, &error), 0) << error.toStdString();
        EXPECT_EQ(back, data);

        // A missing part, and a buffer shorter than the stored data.
        ASSERT_TRUE(QFile::rename(name + "2", name + "x"));
        EXPECT_NE(ReadChunkedFile(back.data(), back.size(), name, &error), 0);
        // The message has to name the missing part itself, not just the base name.
        EXPECT_TRUE(error.contains("buffer.dat2")) << error.toStdString();
        // The part is put back first, so that the short buffer is the only reason for the next
        // failure.
        ASSERT_TRUE(QFile::rename(name + "x", name + "2"));
        EXPECT_NE(ReadChunkedFile(back.data(), 500, name, &error), 0);
    }
    // Sequential mode: one file; an empty buffer counts as a failure there.
    SeriesProgramOptions().m_bMultithreadCompression = false;
    MP_UI_SetProjectCompression(0);
    const QString single = dir.path() + "/single.dat";
    ASSERT_EQ(WriteChunkedFile(data.data(), data.size(), single), 0);
    EXPECT_EQ(QFile(single).size(), 1000 + 16);  // the data and its check block
    EXPECT_FALSE(QFile::exists(single + "1"));
    EXPECT_NE(WriteChunkedFile(data.data(), 0, single), 0);
    // A folder that cannot be written.
    EXPECT_NE(WriteChunkedFile(data.data(), data.size(), dir.path() + "/missing/x.dat"), 0);
    MP_UI_SetProjectCompression(1);
    SeriesProgramOptions() = SSeriesProgramOptions();
}

// ------------------------------------------------------------------------------------------------

TEST(BitmapConversion, PixelTypes) {
    // Palettised grey through a 24-bit copy; the caller's bitmap is unchanged.
    FIBITMAP* grey = FreeImage_Allocate(4, 2, 8);
    // The palette is written as an identity ramp, so index 100 means grey 100 and the expected
    // values follow directly from the stored bytes.
    RGBQUAD* palette = FreeImage_GetPalette(grey);
    for (int i = 0; i < 256; ++i) palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = BYTE(i);
    // Column 1 differs between the scanlines, 100 below and 101 above, which shows whether the
    // rows were turned over.
    for (int y = 0; y < 2; ++y) FreeImage_GetScanLine(grey, y)[1] = BYTE(100 + y);
    // The target starts with ones, so a sample the conversion skipped does not look like a
    // converted 0.
    std::vector<u16> out(4 * 2 * 3, 1);
    EXPECT_TRUE(ConvertBitmapToRGB48(grey, out.data(), false));
    EXPECT_EQ(out[3], 101 << 8);  // row 0 of the engine is the bitmap's top row (scanline 1)
    EXPECT_EQ(out[4 * 3 + 3], 100 << 8);
    // Still 8 bits deep: the 24-bit intermediate is a separate bitmap.
    EXPECT_EQ(FreeImage_GetBPP(grey), 8u);
    FreeImage_Unload(grey);

    // 32-bit RGBA: alpha ignored.
    FIBITMAP* rgba = FreeImage_Allocate(2, 1, 32);
    BYTE* px = FreeImage_GetScanLine(rgba, 0);
    px[FI_RGBA_RED] = 10;
    px[FI_RGBA_GREEN] = 20;
    px[FI_RGBA_BLUE] = 30;
    // A fully transparent pixel must keep its colour, so any multiplication by alpha would show as
    // black.
    px[FI_RGBA_ALPHA] = 0;
    std::vector<u16> o2(6, 0);
    // The single-threaded and the multithreaded path have to give the same samples.
    for (bool mt : {false, true}) {
        EXPECT_TRUE(ConvertBitmapToRGB48(rgba, o2.data(), mt));
        EXPECT_EQ(o2[0], 10 << 8);
        EXPECT_EQ(o2[1], 20 << 8);
        EXPECT_EQ(o2[2], 30 << 8);
    }
    FreeImage_Unload(rgba);

    // Signed 16-bit: nothing converted.
    FIBITMAP* signedGrey = FreeImage_AllocateT(FIT_INT16, 2, 2);
    std::vector<u16> o3(12, 9);
    EXPECT_FALSE(ConvertBitmapToRGB48(signedGrey, o3.data(), true));
    // The nines must survive, so an unsupported type is refused before the target is touched.
    EXPECT_EQ(o3, std::vector<u16>(12, 9));
    FreeImage_Unload(signedGrey);

    // Float grey: negative samples become 0 in the bitmap, all-equal samples give 0.
    FIBITMAP* flat = FreeImage_AllocateT(FIT_FLOAT, 3, 1);
    float* f = reinterpret_cast<float*>(FreeImage_GetScanLine(flat, 0));
    // After the negative sample has been raised to 0, all three are equal and the value range is
    // 0. There is then nothing to stretch, and the result has to be 0 instead of a division by
    // that range.
    f[0] = -1.0f;
    f[1] = 0.0f;
    f[2] = 0.0f;
    std::vector<u16> o4(9, 5);
    EXPECT_TRUE(ConvertBitmapToRGB48(flat, o4.data(), false));
    EXPECT_EQ(f[0], 0.0f);
    EXPECT_EQ(o4, std::vector<u16>(9, 0));
    FreeImage_Unload(flat);
}

TEST(BitmapConversion, ScaleLoadedBitmap) {
    // The load options are process-wide and influence scaling, so the test starts from their
    // defaults.
    SeriesLoadOptions() = SSeriesLoadOptions();
    FIBITMAP* small = BitmapFromRGB48(MakeScene(400, 300), 400, 300, true);
    // The -1 arguments leave the size to the function, which enlarges a picture of 300 rows to
    // 500. The test goes on with the returned bitmap each time and releases only the last, so it
    // treats a replaced bitmap as no longer its own.
    FIBITMAP* scaled = ScaleLoadedBitmap(small, -1.0f, -1, -1);
    ASSERT_NE(scaled, small);
    EXPECT_EQ(FreeImage_GetHeight(scaled), 500u);
    EXPECT_EQ(FreeImage_GetWidth(scaled), 667u);  // 400 / (300 / 500.25)
    // Within one pixel of the target: the same bitmap.
    FIBITMAP* same = ScaleLoadedBitmap(scaled, -1.0f, -1, -1);
    EXPECT_EQ(same, scaled);
    // An explicit size is taken literally: 700 x 520 does not keep the 4:3 shape.
    FIBITMAP* fixed = ScaleLoadedBitmap(same, -1.0f, 700, 520);
    EXPECT_EQ(FreeImage_GetWidth(fixed), 700u);
    EXPECT_EQ(FreeImage_GetHeight(fixed), 520u);
    FreeImage_Unload(fixed);
    EXPECT_EQ(ScaleLoadedBitmap(nullptr, -1.0f, -1, -1), nullptr);
}

TEST(Preprocessing, WhiteBalanceScaleAndColourSpaces) {
    // The scale runs backwards around 6484.7, which maps to itself: 3000 goes up to 12848 and
    // 10000 down to 4560. The value 1000 reaches 16500, while 16500 and the negative -1 pass
    // through unchanged.
    EXPECT_NEAR(MapWhiteBalanceTemperature(6484.7f), 6484.7f, 0.5f);
    EXPECT_NEAR(MapWhiteBalanceTemperature(3000.0f), 12848.0f, 2.0f);
    EXPECT_NEAR(MapWhiteBalanceTemperature(10000.0f), 4560.0f, 2.0f);
    EXPECT_NEAR(MapWhiteBalanceTemperature(1000.0f), 16500.0f, 0.01f);
    EXPECT_EQ(MapWhiteBalanceTemperature(16500.0f), 16500.0f);
    EXPECT_EQ(MapWhiteBalanceTemperature(-1.0f), -1.0f);
    // Every RGB-to-XYZ matrix maps white to its white point: Y of white is 1.
    for (int i = 0; i < 24; ++i) {
        const float* m = ColorSpaceMatrix(i);
        // Elements 3 to 5 form the second row, which yields Y. For white all three inputs are 1,
        // so Y is the sum of the row.
        EXPECT_NEAR(m[3] + m[4] + m[5], 1.0f, 2e-4f) << i;
    }
    // The XYZ-to-sRGB matrix undoes the D50 sRGB matrix.
    const float* a = XYZToSRGBMatrix();
    const float* b = ColorSpaceMatrix(0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            float s = 0.0f;
            // Both matrices are stored row by row, so this sums row r of the first times column c
            // of the second. The product must be the identity within rounding.
            for (int k = 0; k < 3; ++k) s += a[r * 3 + k] * b[k * 3 + c];
            EXPECT_NEAR(s, r == c ? 1.0f : 0.0f, 2e-4f);
        }
}

TEST(Preprocessing, ColourSpaceAloneRunsTheConversionOnly) {
    AppStateSingleton()->m_bPreviewMode = true;
    SeriesLoadOptions() = SSeriesLoadOptions();
    const std::vector<u16> scene = MakeScene(600, 500);
    auto load = [&](bool colourSpace) {
        SeriesLoadOptions().m_bColorspaceGroup = colourSpace;
        // The index is set in both loads, so the group switch alone decides whether the colours
        // are converted.
        SeriesLoadOptions().m_iColorspaceIndex = 1;
        auto e = std::make_unique<CExposure>();
        FIBITMAP* bitmap = BitmapFromRGB48(scene, 600, 500, true);
        EXPECT_TRUE(e->Load("/x/c.tif", bitmap));
        // The value -1 stands for no camera preview luminance, so no brightness matching joins in.
        EXPECT_TRUE(e->Prepare(bitmap, -1.0f));
        return e;
    };
    auto plain = load(false);
    // With the switch off the picture must come through bit for bit, which makes the difference
    // found below the work of the conversion.
    EXPECT_EQ(CountDifferences(plain->m_pImage, scene.data(), scene.size()), 0u);
    auto converted = load(true);
    EXPECT_GT(CountDifferences(converted->m_pImage, scene.data(), scene.size()), scene.size() / 2);
    SeriesLoadOptions() = SSeriesLoadOptions();
}

// Optimising the dark areas runs the combined pre-pass on the loaded picture: the exposure
// equals the pre-pass kernel run by hand with the record the loading path fills.
TEST(Preprocessing, DarkAreaOptimisationRunsTheCombinedPrePass) {
    AppStateSingleton()->m_bPreviewMode = true;
    SeriesLoadOptions() = SSeriesLoadOptions();
    SeriesLoadOptions().m_bOptimizeGroup = true;
    SeriesLoadOptions().m_bOptimizeDarkGrey = true;
    const std::vector<u16> scene = MakeScene(600, 500);
    auto e = std::make_unique<CExposure>();
    FIBITMAP* bitmap = BitmapFromRGB48(scene, 600, 500, true);
    ASSERT_TRUE(e->Load("/x/d.tif", bitmap));
    ASSERT_TRUE(e->Prepare(bitmap, -1.0f));
    // The exposure is finished at this point, so the options can go back to their defaults before
    // the comparison is built.
    SeriesLoadOptions() = SSeriesLoadOptions();

    Params R;
    // The shared part of the record comes from the same helper the series code offers, and the
    // lines below set the remaining slots.
    SeriesPrepassParams(&R);
    R.p[0][0] = -1.0f;  // no smoothing
    R.p[1][0] = 1.0f;   // full shadow desaturation
    R.p[2][0] = R.p[2][1] = R.p[2][2] = 1.0f;
    // The kernel receives the matrix pair that an earlier test shows to be each other's inverse,
    // nine floats each.
    std::memcpy(R.p[3], ColorSpaceMatrix(0), 9 * sizeof(float));
    std::memcpy(R.p[4], XYZToSRGBMatrix(), 9 * sizeof(float));
    std::vector<u16> byHand = scene;
    // The panorama mode belongs to the engine, so the old value is remembered and put back after
    // the run by hand.
    const int panorama = MP_UI_GetPanoramaMode();
    MP_UI_SetPanoramaMode(1);
    // Source and target are the same buffer, so the kernel works in place on the copy of the
    // scene.
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelCombinedPrePass", 600, 500, byHand.data(), byHand.data(), 6, 6, &R,
                                  -1, 0.0f, 1.0f),
              MP_SUCCESS);
    MP_UI_SetPanoramaMode(panorama);
    EXPECT_EQ(CountDifferences(e->m_pImage, byHand.data(), byHand.size()), 0u);
    // Equality alone would also hold if neither path changed anything, so the result must differ
    // from the input as well.
    EXPECT_GT(CountDifferences(e->m_pImage, scene.data(), scene.size()), 0u);
}

// A RAW-optimised load (a picture with the luminance of its camera preview, display matching and
// automatic optimisation on) runs the weighted black/white point after the brightness matching:
// the exposure equals the same load without optimisation followed by the kernel run by hand
// with the record the loading path fills (spread 0, full opacity).
TEST(Preprocessing, RawOptimisedLoadRunsTheWeightedBlackWhitePoint) {
    AppStateSingleton()->m_bPreviewMode = true;
    const int w = 600, h = 500;
    // A dull scene (samples well inside 0..65535), so the black and white points move.
    std::vector<u16> scene = MakeScene(w, h);
    // Squeezes the samples into 12000 to 33845, since 65535 / 3 = 21845. This leaves room at both
    // ends for the black and white points to move.
    for (u16& v : scene) v = u16(12000 + v / 3);
    auto load = [&](bool optimise) {
        // Each load starts from fresh defaults, so the two exposures differ in the optimisation
        // switch and nothing else.
        SeriesLoadOptions() = SSeriesLoadOptions();
        SeriesLoadOptions().m_bRAWjpgprvlum = true;
        SeriesLoadOptions().m_bRAWNormalize = false;
        SeriesLoadOptions().m_bRAWOptimize = optimise;
        auto e = std::make_unique<CExposure>();
        FIBITMAP* bitmap = BitmapFromRGB48(scene, w, h, true);
        EXPECT_TRUE(e->Load("/x/raw.tif", bitmap));
        // A positive luminance, here 0.45, marks the picture as having a camera preview to be
        // matched.
        EXPECT_TRUE(e->Prepare(bitmap, 0.45f));
        return e;
    };
    auto matched = load(false);
    auto optimised = load(true);
    SeriesLoadOptions() = SSeriesLoadOptions();
    ASSERT_TRUE(matched->m_pImage && optimised->m_pImage);

    Params R;
    MP_ClearParams(&R);
    // Step, weights, exponent and preview scale come from the live engine settings, because the
    // loading path uses them too and fixed numbers would break the exact comparison.
    R.loopstep = MP_UI_GetLoopStep();
    MP_UI_GetLuminanceWeights(&R.lumr, &R.lumg, &R.lumb);
    R.kernel_exponent = MP_UI_GetKernelExponent();
    R.previewscalingfactor = MP_CalcAspectRatio(w, h, optimised->m_iPreviewWidth, optimised->m_iPreviewHeight);
    R.p[1][0] = 0.0f;
    R.p[1][1] = 100.0f;
    // The run by hand starts from the matched exposure and not from the scene, because the
    // brightness matching has to come before the black and white points.
    std::vector<u16> byHand(matched->m_pImage, matched->m_pImage + scene.size());
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelWeighedBW", w, h, byHand.data(), byHand.data(), 6, 6, &R, -1, 0.0f,
                                  1.0f),
              MP_SUCCESS);
    EXPECT_EQ(CountDifferences(optimised->m_pImage, byHand.data(), byHand.size()), 0u);
    EXPECT_GT(CountDifferences(optimised->m_pImage, matched->m_pImage, scene.size()), scene.size() / 2);
    // Without the preview luminance (not a RAW load) neither step runs.
    SeriesLoadOptions().m_bRAWOptimize = true;
    auto plain = std::make_unique<CExposure>();
    FIBITMAP* bitmap = BitmapFromRGB48(scene, w, h, true);
    ASSERT_TRUE(plain->Load("/x/plain.tif", bitmap));
    ASSERT_TRUE(plain->Prepare(bitmap, -1.0f));
    SeriesLoadOptions() = SSeriesLoadOptions();
    EXPECT_EQ(CountDifferences(plain->m_pImage, scene.data(), scene.size()), 0u);
}

// The high-quality de-noise of the loading path runs the luminance de-noise: with a strength
// estimate from the host the loaded picture changes, without one (no estimator) it does not.
TEST(Preprocessing, HighQualityDeNoiseChangesTheImage) {
    struct EstimatingHost : ISeriesHost {
        float estimateDeNoise(int, int, const u16*, int) override { return 0.6f; }
    } host;
    AppStateSingleton()->m_bPreviewMode = true;
    std::vector<u16> scene = MakeScene(600, 500);
    // A fixed seed gives the same noise in every run, so the result can be repeated.
    uint32_t r = 7;
    for (u16& v : scene) {
        r = r * 1664525u + 1013904223u;
        // The top ten bits give 0 to 1023, so the noise lies between -512 and 511. The sum is
        // formed as int and clamped, because a u16 would wrap around at black or white.
        v = (u16)std::clamp((int)v + (int)(r >> 22) - 512, 0, 65535);
    }
    auto load = [&](bool denoise) {
        SeriesLoadOptions() = SSeriesLoadOptions();
        SeriesLoadOptions().m_bDenoiseGroup = denoise;
        SeriesLoadOptions().m_iDenoiseQuality = 1;
        SeriesLoadOptions().m_fDenoiseSlider = 0.8f;
        auto e = std::make_unique<CExposure>();
        FIBITMAP* bitmap = BitmapFromRGB48(scene, 600, 500, true);
        EXPECT_TRUE(e->Load("/x/n.tif", bitmap));
        EXPECT_TRUE(e->Prepare(bitmap, -1.0f));
        return e;
    };
    auto plain = load(false);
    // The host is a local object and is registered by address, so it is removed again before the
    // test ends. It has to be present during the second load, when the strength is asked for.
    SetSeriesHost(&host);
    auto denoised = load(true);
    SetSeriesHost(nullptr);
    SeriesLoadOptions() = SSeriesLoadOptions();
    ASSERT_NE(plain->m_pImage, nullptr);
    ASSERT_NE(denoised->m_pImage, nullptr);
    // More than half of the samples have to change, so a filter that touches a few pixels does not
    // pass.
    EXPECT_GT(CountDifferences(denoised->m_pImage, plain->m_pImage, scene.size()), scene.size() / 2);
}

// Hot pixels and the RAW normalisation on: the loaded exposure equals the normalisation and the
// median de-noise run by hand (the de-noise quality is none that runs a de-noise of its own).
TEST(Preprocessing, HotPixelsAndRawNormalisationRunTheirKernels) {
    AppStateSingleton()->m_bPreviewMode = true;
    SeriesLoadOptions() = SSeriesLoadOptions();
    SeriesLoadOptions().m_bRAWNormalize = true;
    SeriesLoadOptions().m_bDenoiseGroup = true;
    SeriesLoadOptions().m_bDenoiseHotPixel = true;
    SeriesLoadOptions().m_iDenoiseQuality = 3;
    std::vector<u16> scene = MakeScene(600, 500);
    // Places 40 single-sample spikes, 13 columns and 11 rows apart, in red, green and blue by
    // turns. The first is at column 5, row 7, the last at column 512, row 436, so all lie inside
    // the picture and none touches another.
    for (int i = 0; i < 40; ++i) scene[((size_t)(i * 11 + 7) * 600 + i * 13 + 5) * 3 + i % 3] = 65535;  // hot pixels
    auto e = std::make_unique<CExposure>();
    FIBITMAP* bitmap = BitmapFromRGB48(scene, 600, 500, true);
    ASSERT_TRUE(e->Load("/x/h.tif", bitmap));
    ASSERT_TRUE(e->Prepare(bitmap, -1.0f));
    SeriesLoadOptions() = SSeriesLoadOptions();

    std::vector<u16> byHand = scene;
    // The normalisation comes first and the median works on its result, in the same buffer.
    // Swapping the two would feed the kernels other samples and spoil the exact comparison.
    Params N;
    MP_ClearParams(&N);
    N.p[0][0] = N.p[1][0] = 0.25f;
    N.p[2][1] = 100.0f;
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelBalanceShadowLight", 600, 500, byHand.data(), byHand.data(), 6, 6, &N,
                                  -1, 0.0f, 1.0f),
              MP_SUCCESS);
    Params R;
    SeriesPrepassParams(&R);
    R.p[0][0] = 1.0f;
    // Fills six pairs: the first number rises from 0 to 1 in steps of 0.2, the second is 1
    // throughout.
    for (int k = 0; k < 6; ++k) R.p[1][2 * k] = 0.2f * (float)k, R.p[1][2 * k + 1] = 1.0f;
    R.p[2][0] = 0.0f;
    R.p[2][1] = 100.0f;
    const int panorama = MP_UI_GetPanoramaMode();
    MP_UI_SetPanoramaMode(1);
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelDeNoiseMedian", 600, 500, byHand.data(), byHand.data(), 6, 6, &R, -1,
                                  0.0f, 1.0f),
              MP_SUCCESS);
    MP_UI_SetPanoramaMode(panorama);
    EXPECT_EQ(CountDifferences(e->m_pImage, byHand.data(), byHand.size()), 0u);
    // Each spike must have fallen below the maximum. This checks the effect itself, which the
    // comparison of two equal kernel runs cannot show.
    for (int i = 0; i < 40; ++i)
        EXPECT_LT(e->m_pImage[((size_t)(i * 11 + 7) * 600 + i * 13 + 5) * 3 + i % 3], 65535) << "hot pixel " << i;
}

// Re-exposure through the series entry is the kernel's result, in place or not.
TEST(Preprocessing, SeriesReExposeIsTheKernel) {
    const std::vector<u16> scene = MakeScene(64, 48);
    std::vector<u16> viaSeries(scene.size()), byHand(scene.size());
    // The series entry takes the two strength values as plain arguments, and the record below
    // passes the same 0.5 and 1.0 in slots 0 and 1.
    ASSERT_EQ(SeriesReExpose(64, 48, scene.data(), viaSeries.data(), 0.5f, 1.0f, false), MP_SUCCESS);
    Params p;
    MP_ClearParams(&p);
    p.p[0][0] = 0.5f;
    p.p[1][0] = 1.0f;
    // The kernel gets its own copy as input, so the scene stays untouched for the last check.
    std::vector<u16> in = scene;
    ASSERT_EQ(MP_calcPixelReExposePicture(64, 48, in.data(), byHand.data(), 6, 6, &p), MP_SUCCESS);
    EXPECT_EQ(viaSeries, byHand);
    // A value of 0.5 has to change the picture, otherwise two plain copies would pass as equal.
    EXPECT_NE(viaSeries, scene);
}
