/*
 * Saves images through CResultWriter into a fresh temporary folder and reads the files back with
 * FreeImage to check pixels, format, metadata, progress and what is left on disk. The extension
 * selects depth and format, and some names are stored under another extension. RecordingHost
 * supplies options, resolution and the exposure series and collects messages and progress values,
 * so tests set it up before a write and inspect it afterwards. FreeImage counts scan lines from
 * the bottom while the sample arrays run from the top, which is why row lookups use h - 1 - y.
 * Failure tests also check that existing files survive.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProgressBar>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/progress.h"
#include "app/progress_window.h"
#include "mainwindow/safeimagesave.h"
#include "writer_test_util.h"

namespace {

class ResultWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        MP_Init("", 4, 1920, 1080);
        // A fatal failure in SetUp makes googletest skip the test body, so no test writes without
        // a valid folder.
        ASSERT_TRUE(dir_.isValid());
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Hidden entries are included so that a temporary file left behind under a dotted name shows
    // up in the comparisons too.
    QStringList FolderEntries() const { return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    bool Write(const QString& name, const std::vector<u16>& img, int w, int h, int quality = 100,
               const QString& meta = QString(), const SCropData* crop = nullptr, bool allowHdr = false,
               const float* prepared = nullptr) {
        // Each call uses a new writer but the same host, so messages and progress add up over
        // several writes in one test. The default quality of 100 stands for the quality set in the
        // options, not for a literal 100.
        CResultWriter writer(host_);
        return writer.writeResultImage(Path(name), img.data(), quality, allowHdr, prepared, w, h, meta, crop);
    }

    QTemporaryDir dir_;
    RecordingHost host_;
};

// ---- Formats by extension -------------------------------------------------------------------

// JPEG and JPEG 2000 (saved with FreeImage's default rate of 16:1) are lossy.
enum class Check { Exact8, Jpeg8, Exact16, Jp2, FloatExact, FloatHalf, FloatRgbe };

struct FormatCase {
    const char* name;
    // The name found on disk afterwards; it differs from name for .pn8 and .tif32, which are
    // stored as .png and .tif.
    const char* stored;
    FREE_IMAGE_TYPE type;
    unsigned bpp;
    const char* text;
    Check check;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Combines the writer fixture with a parameter; WithParamInterface is needed because the fixture
// already derives from testing::Test.
class ResultFormats : public ResultWriterTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ResultFormats, KnownImageReadsBackInTheFormatsDepthAndPixels) {
    const FormatCase c = GetParam();
    const int w = 67, h = 45;  // JPEG 2000 needs at least 32 pixels a side
    const bool lossy = c.check == Check::Jpeg8 || c.check == Check::Jp2;
    // The lossy formats get the smooth image, so that the error limits below can be tight; the
    // lossless ones must return the other image's samples unchanged.
    const std::vector<u16> img = lossy ? SmoothImage(w, h) : KnownImage(w, h);
    ASSERT_TRUE(Write(c.name, img, w, h, 95));

    const QString stored = Path(c.stored);
    ASSERT_TRUE(QFileInfo::exists(stored)) << c.stored;
    if (QString(c.name) != QString(c.stored)) {
        EXPECT_FALSE(QFileInfo::exists(Path(c.name)));
    }
    EXPECT_EQ(FolderEntries(), QStringList{c.stored});  // nothing else left behind
    Bitmap back = LoadBack(stored);
    ASSERT_TRUE(back);
    EXPECT_EQ(FreeImage_GetImageType(back.get()), c.type);
    EXPECT_EQ(FreeImage_GetBPP(back.get()), c.bpp);
    ASSERT_EQ((int)FreeImage_GetWidth(back.get()), w);
    ASSERT_EQ((int)FreeImage_GetHeight(back.get()), h);

    // Float files hold linear values: a sample s is stored as (s / 65535) to the power of this
    // gamma, and the comparison below repeats that.
    const float gamma = MP_UI_GetGamma();
    int worst = 0;
    long long total = 0;
    for (int y = 0; y < h; ++y) {
        BYTE* line = FreeImage_GetScanLine(back.get(), h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const u16* s = &img[((size_t)y * w + x) * 3];
            switch (c.check) {
                case Check::Exact8:
                case Check::Jpeg8: {
                    const BYTE* p = line + x * 3;
                    // The FI_RGBA constants give FreeImage's byte order for 8-bit pixels, which
                    // depends on the platform; the 16-bit and float pixels have named members
                    // instead.
                    const int got[3] = {p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE]};
                    for (int k = 0; k < 3; ++k) {
                        // 8-bit output is the high byte of the sample, cut and not rounded: 46079
                        // must be stored as 179, although it is almost 180 * 256.
                        worst = std::max(worst, std::abs(got[k] - (s[k] >> 8)));
                        total += std::abs(got[k] - (s[k] >> 8));
                    }
                    break;
                }
                case Check::Jp2: {
                    const FIRGB16* p = reinterpret_cast<FIRGB16*>(line) + x;
                    const int got[3] = {p->red, p->green, p->blue};
                    for (int k = 0; k < 3; ++k) {
                        worst = std::max(worst, std::abs(got[k] - s[k]));
                        total += std::abs(got[k] - s[k]);
                    }
                    break;
                }
                case Check::Exact16: {
                    const FIRGB16* p = reinterpret_cast<FIRGB16*>(line) + x;
                    // The exact 16-bit and the float formats fail at the first wrong pixel; worst
                    // and total are filled only for the 8-bit and JPEG 2000 cases, which are
                    // judged after the loop.
                    ASSERT_EQ(p->red, s[0]) << x << "," << y;
                    ASSERT_EQ(p->green, s[1]);
                    ASSERT_EQ(p->blue, s[2]);
                    break;
                }
                default: {
                    const FIRGBF* p = reinterpret_cast<FIRGBF*>(line) + x;
                    const float got[3] = {p->red, p->green, p->blue};
                    for (int k = 0; k < 3; ++k) {
                        const float want = std::pow((float)s[k] / 65535.0f, gamma);
                        // Half floats keep 11 significant bits; RGBE shares one exponent
                        // among the three channels and keeps 8 bits of the largest.
                        const float largest = std::max({std::pow((float)s[0] / 65535.0f, gamma),
                                                        std::pow((float)s[1] / 65535.0f, gamma),
                                                        std::pow((float)s[2] / 65535.0f, gamma)});
                        // A half float with 11 significant bits is off by at most about 0.0005 of
                        // its value, so 0.001 leaves room for a factor of two. In RGBE the largest
                        // channel's mantissa lies between 128 and 255, so one step is at most
                        // 1/128 of that channel, and the smaller channels share this absolute
                        // step.
                        const float tol = c.check == Check::FloatExact ? 1e-6f + want * 2e-6f
                                          : c.check == Check::FloatHalf ? 1e-7f + want * 1e-3f
                                                                        : largest / 128.0f;
                        ASSERT_NEAR(got[k], want, tol) << c.name << " " << x << "," << y << " " << k;
                    }
                }
            }
        }
    }
    if (c.check == Check::Exact8) {
        EXPECT_EQ(worst, 0);
    } else if (c.check == Check::Jpeg8) {
        // Lossy: small errors, on average well below one level.
        EXPECT_LE(worst, 10);
        EXPECT_LT((double)total / (w * h * 3), 2.0);
    } else if (c.check == Check::Jp2) {
        // These limits are on the 16-bit scale: 1024 is four levels of an 8-bit image, and the
        // mean of 128 is half a level.
        EXPECT_LE(worst, 1024);
        EXPECT_LT((double)total / (w * h * 3), 128.0);
    }

    // Progress: the format's text after the name as given, then success.
    ASSERT_EQ(host_.messages.size(), 2u);
    // The message names the file as the caller gave it, m.tif32 for example, even though the file
    // on disk is m.tif.
    EXPECT_EQ(host_.messages[0].text, Path(c.name) + " " + c.text);
    EXPECT_EQ(host_.messages[0].kind, 0);
    // The first message comes when the bitmap is filled, which is half of the progress; encoding
    // makes up the second half.
    EXPECT_FLOAT_EQ(host_.messages[0].progress, 0.5f);
    EXPECT_FALSE(host_.messages[0].posted);
    EXPECT_EQ(host_.messages[1].text, QString("Speichern erfolgreich"));
    EXPECT_FLOAT_EQ(host_.messages[1].progress, 1.0f);
}

// .tif means 8 bits and .tiff 16 bits, so the two are not interchangeable. Extensions match in any
// case; a name that is kept keeps its spelling (b.TIF), while a replaced extension becomes lower
// case (d.PN8 to d.png). The expected bits per pixel are three channels of 8, 16 or 32.
INSTANTIATE_TEST_SUITE_P(
    Extensions, ResultFormats,
    ::testing::Values(
        FormatCase{"a.tif", "a.tif", FIT_BITMAP, 24, "wird als 8-Bit .tif gespeichert.", Check::Exact8},
        FormatCase{"b.TIF", "b.TIF", FIT_BITMAP, 24, "wird als 8-Bit .tif gespeichert.", Check::Exact8},
        FormatCase{"c.pn8", "c.png", FIT_BITMAP, 24, "wird als 8-Bit .png gespeichert.", Check::Exact8},
        FormatCase{"d.PN8", "d.png", FIT_BITMAP, 24, "wird als 8-Bit .png gespeichert.", Check::Exact8},
        FormatCase{"e.jpg", "e.jpg", FIT_BITMAP, 24, "wird als 8-Bit .jpg gespeichert.", Check::Jpeg8},
        FormatCase{"f.tiff", "f.tiff", FIT_RGB16, 48, "wird als 16-Bit .tiff gespeichert.", Check::Exact16},
        FormatCase{"g.Tiff", "g.Tiff", FIT_RGB16, 48, "wird als 16-Bit .tiff gespeichert.", Check::Exact16},
        FormatCase{"h.png", "h.png", FIT_RGB16, 48, "wird als 16-Bit .png gespeichert.", Check::Exact16},
        FormatCase{"i.jp2", "i.jp2", FIT_RGB16, 48, "wird als 16-Bit .jp2 gespeichert.", Check::Jp2},
        FormatCase{"j.ppm", "j.ppm", FIT_RGB16, 48, "wird als 16-Bit .ppm gespeichert.", Check::Exact16},
        FormatCase{"k.hdr", "k.hdr", FIT_RGBF, 96, "wird als HDR .hdr gespeichert.", Check::FloatRgbe},
        FormatCase{"l.exr", "l.exr", FIT_RGBF, 96, "wird als OpenEXR .exr gespeichert.", Check::FloatHalf},
        FormatCase{"m.tif32", "m.tif", FIT_RGBF, 96, "wird als 32-Bit .tif32 gespeichert.", Check::FloatExact},
        FormatCase{"n.TIF32", "n.tif", FIT_RGBF, 96, "wird als 32-Bit .tif32 gespeichert.", Check::FloatExact},
        FormatCase{"o.pfm", "o.pfm", FIT_RGBF, 96, "wird als 32-Bit .pfm gespeichert.", Check::FloatExact}));

TEST_F(ResultWriterTest, FormatsOnDiskAreTheOnesTheExtensionsName) {
    const struct {
        const char* name;
        const char* stored;
        FREE_IMAGE_FORMAT fif;
    } cases[] = {{"a.tif", "a.tif", FIF_TIFF}, {"b.pn8", "b.png", FIF_PNG},  {"c.jpg", "c.jpg", FIF_JPEG},
                 {"d.tiff", "d.tiff", FIF_TIFF}, {"e.png", "e.png", FIF_PNG}, {"f.jp2", "f.jp2", FIF_JP2},
                 {"g.hdr", "g.hdr", FIF_HDR},  {"h.exr", "h.exr", FIF_EXR},  {"i.tif32", "i.tif", FIF_TIFF},
                 {"j.pfm", "j.pfm", FIF_PFM}};
    // Each case has its own letter, so b.pn8, stored as b.png, does not collide with e.png, nor
    // i.tif32, stored as i.tif, with a.tif.
    const std::vector<u16> img = KnownImage(40, 32);
    for (const auto& c : cases) {
        ASSERT_TRUE(Write(c.name, img, 40, 32)) << c.name;
        EXPECT_EQ(FormatOfFile(Path(c.stored)), c.fif) << c.name;
    }
    ASSERT_TRUE(Write("k.ppm", img, 40, 32));
    EXPECT_TRUE(FileBytes(Path("k.ppm")).startsWith("P6"));  // raw PPM
}

// The 8- and 16-bit files are byte for byte what FreeImage writes for a bitmap of its own filled
// row by row (with the same thumbnail and flags), at widths with and without row padding and a
// height that leaves a short last band.
TEST_F(ResultWriterTest, EightAndSixteenBitFilesAreThoseOfAPlainFreeImageBitmap) {
    const struct {
        const char* name;
        FREE_IMAGE_FORMAT fif;
        int depth;
        bool thumbnail;
    } formats[] = {{"a.tif", FIF_TIFF, 8, true},  {"a.jpg", FIF_JPEG, 8, true}, {"a.tiff", FIF_TIFF, 16, true},
                   {"a.png", FIF_PNG, 16, false}, {"a.pn8", FIF_PNG, 8, false}, {"a.ppm", FIF_PPMRAW, 16, false}};
    // Rows are padded to four bytes. At width 67 an 8-bit row has 201 bytes and is padded to 204,
    // a 16-bit row has 402 and is padded to 404; at width 130 the 16-bit row has 780 and needs no
    // padding.
    for (const QSize size : {QSize(67, 45), QSize(130, 101)}) {
        const int w = size.width(), h = size.height();
        const std::vector<u16> img = SmoothImage(w, h);
        for (const auto& f : formats) {
            ASSERT_TRUE(Write(f.name, img, w, h, 95)) << f.name;
            Bitmap reference(FreeImage_AllocateT(f.depth == 16 ? FIT_RGB16 : FIT_BITMAP, w, h,
                                                           f.depth == 16 ? 48 : 24));
            for (int y = 0; y < h; ++y) {
                BYTE* line = FreeImage_GetScanLine(reference.get(), h - 1 - y);
                const u16* src = &img[(size_t)y * w * 3];
                for (int x = 0; x < w; ++x, src += 3) {
                    if (f.depth == 16) {
                        reinterpret_cast<FIRGB16*>(line)[x] = FIRGB16{src[0], src[1], src[2]};
                    } else {
                        line[x * 3 + FI_RGBA_RED] = BYTE(src[0] >> 8);
                        line[x * 3 + FI_RGBA_GREEN] = BYTE(src[1] >> 8);
                        line[x * 3 + FI_RGBA_BLUE] = BYTE(src[2] >> 8);
                    }
                }
            }
            if (f.thumbnail) {
                // FreeImage_SetThumbnail stores a copy, so the thumbnail made here still belongs
                // to the test and has to be unloaded. The JPEG and TIFF files carry one of at most
                // 100 pixels a side; without it the bytes would differ.
                FIBITMAP* thumbnail = FreeImage_MakeThumbnail(reference.get(), 100, TRUE);
                FreeImage_SetThumbnail(reference.get(), thumbnail);
                FreeImage_Unload(thumbnail);
            }
            // The reference uses default options, so the comparison holds only while host_.options
            // is left as it starts; other compression settings would change the bytes.
            const SFileFormatOptions options;
            const int flags = f.fif == FIF_JPEG  ? ResultJpegFlags(95, options)
                              : f.fif == FIF_TIFF ? ResultTiffFlag(options.tifCompression)
                              : f.fif == FIF_PNG  ? ResultPngFlags(options.pngCompression, options.pngInterlace)
                                                  : 0;
            const QString stored = Path(QString("reference_") + f.name);
            ASSERT_TRUE(FreeImage_Save(f.fif, reference.get(), QFile::encodeName(stored).constData(), flags));
            // a.pn8 is stored as a.png and replaces the 16-bit file of the case before it. This
            // works because each file is compared before the next one is written.
            QFile written(Path(ResultStoredName(f.name)));
            QFile expected(stored);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly)) << f.name;
            // Comparing to a bool keeps a mismatch from printing two whole files.
            EXPECT_TRUE(written.readAll() == expected.readAll()) << f.name << " " << w << " x " << h;
        }
    }
}

// The first half of the progress is the filling (about twenty reports), the second the file
// being written, rising to just below the end.
TEST_F(ResultWriterTest, ProgressIsReportedWhileFillingAndWhileWriting) {
    const int w = 5, h = 45;  // step = 45 / 20 + 1 = 3
    ASSERT_TRUE(Write("p.tiff", KnownImage(w, h), w, h));
    // Filling reports at rows 0, 3, 6 up to 42, which is 15 values, the last being 42 / 45 * 0.5 =
    // 0.467. What follows comes from writing the file. The size has to be asserted first, because
    // the code below skips 15 entries and then takes the front and back of the rest.
    ASSERT_GT(host_.stepProgress.size(), 15u + 1u);
    for (size_t i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(host_.stepProgress[i], (float)(i * 3) / (float)h * 0.5f);
    const std::vector<float> writing(host_.stepProgress.begin() + 15, host_.stepProgress.end());
    EXPECT_TRUE(std::is_sorted(writing.begin(), writing.end()));
    EXPECT_GE(writing.front(), 0.5f);
    EXPECT_GT(writing.back(), 0.9f);
    // Writing stops at 0.99, so that 1.0 is left for the success message.
    EXPECT_LE(writing.back(), 0.99f);
}

namespace {

int WriterDisplayAlways() { return 3; }

// The program's own progress, on a slow disk.
class SlowProgressHost : public CResultWriterHost {
public:
    void setStepProgress(int step, float value) const override {
        // The base class is called by its qualified name, so the real progress step is still
        // updated; the pause only spreads the reports in time, so that the window has intervals in
        // which to repaint.
        CResultWriterHost::setStepProgress(step, value);
        QThread::msleep(15);
    }
};

}  // namespace

// The progress window shown for a save advances while the image is filled and while its file is
// written, though no event loop runs meanwhile.
TEST_F(ResultWriterTest, TheProgressWindowAdvancesDuringTheSave) {
    SetProgressDisplayQuery(&WriterDisplayAlways);
    std::vector<int> shown;
    // The observer holds a reference to the local vector and the display query is global. Both are
    // reset before the first ASSERT, because an early return would leave the observer pointing at
    // a dead vector. For the same reason the result of the save is kept in a variable and checked
    // later.
    SetProgressWindowObserver([&](const HDRProgressWindow& window) {
        if (window.isVisible()) shown.push_back(window.m_pProgressBar->value());
    });
    SlowProgressHost host;
    const int w = 64, h = 300;
    const std::vector<u16> image = KnownImage(w, h);
    bool written = false;
    {
        // The progress object has its own scope, so it is gone before the observer is removed and
        // the values are examined.
        HDRProgressThread progress(1, 0);
        BeginProgressStep(4, false);
        written = CResultWriter(host).writeResultImage(Path("slow.tiff"), image.data(), 100, false, nullptr, w, h,
                                                       QString(), nullptr);
        FinishProgress();
    }
    SetProgressWindowObserver(nullptr);
    SetProgressDisplayQuery(nullptr);
    EXPECT_TRUE(written);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // 50 is the border between filling and writing: a first value below it shows that the window
    // was already repainted during filling, a last one at or above it that it went on during
    // writing.
    EXPECT_LT(shown.front(), 50);
    EXPECT_GE(shown.back(), 50) << "the file's writing shows";
}

// ---- Save flags -----------------------------------------------------------------------------

TEST(ResultSaveFlags, JpegQualityFromArgumentOrOptions) {
    // Qualities 1 to 99 are taken as given; 0, negative values and 100 select the option instead.
    // The option is a slider position from 0 to 1 and maps to 10 + 90 * position: 85 / 90 gives
    // 95, 0 gives 10 and 1 gives 100. A position of 2 is limited to 1 first. The optimize and
    // progressive flags are added to the quality by OR.
    SFileFormatOptions o;
    o.jpgQualityRel = 85.0 / 90.0;  // the slider's default 95
    EXPECT_EQ(ResultJpegFlags(50, o), 50);
    EXPECT_EQ(ResultJpegFlags(1, o), 1);
    EXPECT_EQ(ResultJpegFlags(99, o), 99);
    EXPECT_EQ(ResultJpegFlags(100, o), 95);
    EXPECT_EQ(ResultJpegFlags(0, o), 95);
    EXPECT_EQ(ResultJpegFlags(-3, o), 95);
    o.jpgQualityRel = 0.0;
    EXPECT_EQ(ResultJpegFlags(100, o), 10);
    o.jpgQualityRel = 1.0;
    EXPECT_EQ(ResultJpegFlags(100, o), 100);
    o.jpgQualityRel = 2.0;  // clamped
    EXPECT_EQ(ResultJpegFlags(0, o), 100);
    o.jpgOptimize = true;
    EXPECT_EQ(ResultJpegFlags(50, o), 50 | JPEG_OPTIMIZE);
    o.jpgProgressive = true;
    EXPECT_EQ(ResultJpegFlags(50, o), 50 | JPEG_OPTIMIZE | JPEG_PROGRESSIVE);
}

TEST(ResultSaveFlags, TiffAndPngFlagsByIndex) {
    // The array position is the index stored in the options, so the order of the entries is part
    // of the contract. Index 4 and -1 lie outside the known choices and give 0, FreeImage's
    // default, instead of failing.
    const int tiff[] = {TIFF_NONE, TIFF_PACKBITS, TIFF_DEFLATE, TIFF_LZW, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ResultTiffFlag(i), tiff[i]) << i;
    EXPECT_EQ(ResultTiffFlag(-1), 0);
    const int png[] = {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION, PNG_Z_BEST_COMPRESSION, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ResultPngFlags(i, false), png[i]) << i;
        // Interlacing is independent of the compression: it is added even where the index is
        // unknown and the compression part is 0.
        EXPECT_EQ(ResultPngFlags(i, true), png[i] | PNG_INTERLACED) << i;
    }
}

TEST_F(ResultWriterTest, TiffCompressionFollowsTheOptions) {
    const std::vector<u16> img = KnownImage(16, 16);
    // The tag is the value of the TIFF Compression field: 1 is uncompressed, 32773 PackBits, 32946
    // Deflate and 5 LZW.
    const struct {
        int index;
        int tag;
    } cases[] = {{0, 1}, {1, 32773}, {2, 32946}, {3, 5}};
    for (const auto& c : cases) {
        host_.options.tifCompression = c.index;
        const QString name = QString("c%1").arg(c.index);
        ASSERT_TRUE(Write(name + ".tif", img, 16, 16));
        ASSERT_TRUE(Write(name + ".tiff", img, 16, 16));
        // The extra f in the name keeps this file, stored as .tif, from replacing the 8-bit one.
        // Through writeResultImage the 32-bit file follows the options too, unlike saveHDRImage,
        // which uses LZW whatever they say.
        ASSERT_TRUE(Write(name + "f.tif32", img, 16, 16));
        EXPECT_EQ(TiffCompression(Path(name + ".tif")), c.tag) << c.index;
        EXPECT_EQ(TiffCompression(Path(name + ".tiff")), c.tag) << c.index;
        EXPECT_EQ(TiffCompression(Path(name + "f.tif")), c.tag) << c.index;
    }
}

TEST_F(ResultWriterTest, Png8IsUncompressedWhileABrowserRuns) {
    const std::vector<u16> img = SmoothImage(64, 64);
    ASSERT_TRUE(Write("normal.pn8", img, 64, 64));
    MP_UI_SetBrowserMode(1);
    const bool written = Write("browser.pn8", img, 64, 64);
    // Browser mode is global state, so it is switched off again before the result is asserted;
    // otherwise a failed write would change the PNG files of later tests.
    MP_UI_SetBrowserMode(0);
    ASSERT_TRUE(written);
    // The raw pixels take 64 * 64 * 3 = 12288 bytes. An uncompressed PNG must exceed that, as it
    // adds headers and a filter byte per row; the normal file of the same smooth image must stay
    // below half, 6144.
    EXPECT_GT(QFileInfo(Path("browser.png")).size(), 64 * 64 * 3);
    EXPECT_LT(QFileInfo(Path("normal.png")).size(), 64 * 64 * 3 / 2);
}

// ---- Metadata -------------------------------------------------------------------------------

class ResultMetadata : public ResultWriterTest {
protected:
    void SetUp() override {
        // The base SetUp comes first, because the sources are created inside its temporary folder.
        // They live next to the output, so FolderEntries() would list them too.
        ResultWriterTest::SetUp();
        icc_ = MakeIccProfile();
        ASSERT_TRUE(MakeMetadataSource(Path("source.jpg"), FIF_JPEG, icc_));
        ASSERT_TRUE(MakeMetadataSource(Path("source.tif"), FIF_TIFF, icc_));
    }
    void ExpectCopied(const QString& file, bool exif) {
        Bitmap back = LoadBack(Path(file));
        ASSERT_TRUE(back) << file.toStdString();
        // For PNG files the profile is read from the file by PngIccProfile, for the others from
        // the loaded bitmap; either way it must equal the source's profile byte for byte.
        const std::vector<BYTE> icc = file.endsWith(".png") ? PngIccProfile(Path(file)) : IccOf(back.get());
        EXPECT_EQ(icc, icc_) << file.toStdString();
        EXPECT_TRUE(TagText(back.get(), FIMD_XMP, "XMLPacket").contains("Writer Test")) << file.toStdString();
        // EXIF is checked only on request, since only the JPEG made from the JPEG source is
        // expected to keep that block.
        if (exif) {
            EXPECT_EQ(TagText(back.get(), FIMD_EXIF_MAIN, "Make"), QString("WriterTestMaker")) << file.toStdString();
            EXPECT_EQ(TagText(back.get(), FIMD_EXIF_MAIN, "Model"), QString("Model 7"));
        }
    }
    std::vector<BYTE> icc_;
};

TEST_F(ResultMetadata, ExifIccAndXmpOfAJpegSourceArrive) {
    const std::vector<u16> img = SmoothImage(40, 30);
    ASSERT_TRUE(Write("out.jpg", img, 40, 30, 100, Path("source.jpg")));
    ExpectCopied("out.jpg", true);
    Bitmap back = LoadBack(Path("out.jpg"));
    // The two program tags do not come from the source: the writer adds them itself when it copies
    // metadata.
    EXPECT_FALSE(TagText(back.get(), FIMD_IPTC, "OriginatingProgram").isEmpty());
    EXPECT_FALSE(TagText(back.get(), FIMD_IPTC, "ProgramVersion").isEmpty());
    // Formats that keep no EXIF block still get the profile and the XMP packet.
    for (const char* name : {"out.tif", "out.tiff", "out.png", "out.pn8", "out.tif32"}) {
        ASSERT_TRUE(Write(name, img, 40, 30, 100, Path("source.jpg"))) << name;
    }
    for (const char* stored : {"out.tif", "out.tiff", "out.png"}) ExpectCopied(stored, false);
}

TEST_F(ResultMetadata, IccAndXmpOfATiffSourceArrive) {
    const std::vector<u16> img = KnownImage(40, 30);
    // The bit depth is part of each name, so that t16.png and t8.pn8, stored as t8.png, remain
    // separate files and each depth is checked.
    for (const char* name : {"t8.tif", "t16.tiff", "t16.png", "t8.pn8", "t8.jpg", "t32.tif32"}) {
        ASSERT_TRUE(Write(name, img, 40, 30, 100, Path("source.tif"))) << name;
    }
    for (const char* stored : {"t8.tif", "t16.tiff", "t16.png", "t8.png", "t8.jpg", "t32.tif"}) ExpectCopied(stored, false);
}

TEST_F(ResultMetadata, TiffFilesNeverCarryADamagedIptcBlock) {
    const std::vector<u16> img = KnownImage(20, 10);
    ASSERT_TRUE(Write("i8.tif", img, 20, 10, 100, Path("source.jpg")));
    ASSERT_TRUE(Write("i16.tiff", img, 20, 10, 100, Path("source.jpg")));
    ASSERT_TRUE(Write("i32.tif32", img, 20, 10, 100, Path("source.jpg")));
    CResultWriter writer(host_);
    // 200 is 20 * 10, one mask and one offset value per pixel.
    const std::vector<u16> mask(200, 0);
    const std::vector<i16> offset(200, 0);
    ASSERT_TRUE(writer.saveTiffWithAlpha(Path("ia.tiff"), img.data(), mask.data(), offset.data(), 20, 10, true,
                                         Path("source.jpg")));
    // For types other than FIT_BITMAP FreeImage takes the depth from the type, so the 8 has no
    // effect and the pixels have 96 bits.
    Bitmap tagged(FreeImage_AllocateT(FIT_RGBF, 4, 4, 8));
    SetProgramMetadataTags(tagged.get());
    Bitmap thumbnail(FreeImage_Allocate(2, 2, 24));
    // The thumbnail gets the tags as well, because it is written into the TIFF as an image of its
    // own and could bring an IPTC block along even if the main image had none.
    SetProgramMetadataTags(thumbnail.get());
    FreeImage_SetThumbnail(tagged.get(), thumbnail.get());
    ASSERT_TRUE(writer.saveHDRImage(Path("ih.tif32"), 4, 4, tagged.get()));
    EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_IPTC, tagged.get()), 2u);  // the caller's bitmap keeps its tags
    for (const char* name : {"i8.tif", "i16.tiff", "i32.tif", "ia.tiff", "ih.tif"}) {
        bool present = false;
        EXPECT_TRUE(TiffIptcIntact(Path(name), &present)) << name;
        // There are two acceptable outcomes: the block is there and intact when
        // FreeImageKeepsTiffIptc() says FreeImage can write it, or it is absent. A damaged block
        // fails in either case.
        EXPECT_EQ(present, FreeImageKeepsTiffIptc()) << name;
    }
    // JPEG files keep the program tags in any case.
    ASSERT_TRUE(Write("i.jpg", img, 20, 10, 100, Path("source.tif")));
    Bitmap back = LoadBack(Path("i.jpg"));
    // The expected text is the program's full version string, so this line has to change together
    // with the version.
    EXPECT_EQ(TagText(back.get(), FIMD_IPTC, "ProgramVersion"), QString("V4.33.03822 LUMORA VERSION_PRO"));
}

TEST_F(ResultMetadata, ResolutionIs300DpiOrTheMasterExposures) {
    const std::vector<u16> img = KnownImage(20, 10);
    ASSERT_TRUE(Write("r300.tiff", img, 20, 10, 100, Path("source.tif")));
    // The first file is written with the host's starting value, which has to come out as 300 dpi:
    // 300 / 0.0254 = 11811 dots per metre. From here on the host reports 72.
    host_.dpi = 72;
    ASSERT_TRUE(Write("r72.tiff", img, 20, 10, 100, Path("source.tif")));
    Bitmap a = LoadBack(Path("r300.tiff")), b = LoadBack(Path("r72.tiff"));
    // TIFF keeps dots per inch: 11811 dpm is 300 dpi, 2834 dpm is 71.98 dpi.
    EXPECT_NEAR(FreeImage_GetDotsPerMeterX(a.get()), 11811.0, 1.0);
    EXPECT_NEAR(FreeImage_GetDotsPerMeterY(a.get()), 11811.0, 1.0);
    EXPECT_NEAR(FreeImage_GetDotsPerMeterX(b.get()), 2834.0, 1.0);
    // The writer computes 72 / 0.0254 truncated.
    Bitmap probe(FreeImage_Allocate(1, 1, 24));
    // 72 / 0.0254 is 2834.6, cut to 2834. The check on a bare bitmap can be exact, because no
    // detour through dots per inch in a TIFF is involved.
    SetDotsPerInch(probe.get(), 72);
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(probe.get()), 2834u);
    EXPECT_EQ(FreeImage_GetDotsPerMeterY(probe.get()), 2834u);
}

TEST_F(ResultMetadata, WithoutAReadableSourceNothingIsCopied) {
    const std::vector<u16> img = KnownImage(20, 10);
    ASSERT_TRUE(WriteBytes(Path("broken.jpg"), "not an image"));
    for (const QString& meta : {QString(), Path("missing.tif"), Path("broken.jpg")}) {
        // The messages are cleared each round, so that the last one belongs to this write. An
        // empty, missing or unreadable source is no error: the image is saved and success
        // reported, only without profile, program tags and the resolution of the host.
        host_.messages.clear();
        ASSERT_TRUE(Write("plain.tiff", img, 20, 10, 100, meta));
        Bitmap back = LoadBack(Path("plain.tiff"));
        EXPECT_TRUE(IccOf(back.get()).empty());
        EXPECT_TRUE(TagText(back.get(), FIMD_IPTC, "OriginatingProgram").isEmpty());
        EXPECT_NEAR(FreeImage_GetDotsPerMeterX(back.get()), 2835.0, 1.0);  // FreeImage's own 72 dpi
        EXPECT_EQ(host_.messages.back().text, QString("Speichern erfolgreich"));
    }
}

TEST_F(ResultMetadata, FloatAndPpmFilesNeverCarryCopiedMetadata) {
    const std::vector<u16> img = KnownImage(20, 10);
    // These formats are written without the copying step, so even a readable source with profile
    // and XMP leaves no trace in them.
    for (const char* name : {"x.hdr", "x.exr", "x.pfm", "x.ppm"}) {
        ASSERT_TRUE(Write(name, img, 20, 10, 100, Path("source.tif"))) << name;
        Bitmap back = LoadBack(Path(name));
        ASSERT_TRUE(back);
        EXPECT_TRUE(IccOf(back.get()).empty()) << name;
        EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_XMP, back.get()), 0u) << name;
    }
}

TEST_F(ResultMetadata, CloneMetaDataNeedsBothBitmaps) {
    CResultWriter writer(host_);
    Bitmap source = LoadBack(Path("source.tif"));
    Bitmap target(FreeImage_Allocate(4, 4, 24));
    // A null on either side must leave the call without effect. The target is checked before the
    // real copy, since afterwards it could no longer show that nothing had arrived.
    writer.cloneMetaData(nullptr, target.get());
    writer.cloneMetaData(source.get(), nullptr);
    EXPECT_TRUE(IccOf(target.get()).empty());
    EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_XMP, target.get()), 0u);
    writer.cloneMetaData(source.get(), target.get());
    EXPECT_EQ(IccOf(target.get()), icc_);
    // The resolution is part of the copy: the new bitmap ends at 300 dpi, not at FreeImage's
    // initial 72.
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(target.get()), 11811u);
}

// ---- Failures leave existing files alone ----------------------------------------------------

class ResultFailures : public ResultWriterTest {
protected:
    void ExpectFileError(const QString& file) {
        // Expects the error as the last message, posted and of kind 2, with the path exactly as
        // the caller passed it. The loop also rules out that success was announced at some earlier
        // point of the same test.
        ASSERT_FALSE(host_.messages.empty());
        const Message& m = host_.messages.back();
        EXPECT_TRUE(m.posted);
        EXPECT_EQ(m.kind, 2);
        EXPECT_EQ(m.text, "Dateifehler: " + file + " konnte nicht erstellt werden");
        for (const Message& each : host_.messages) EXPECT_NE(each.text, QString("Speichern erfolgreich"));
    }
};

TEST_F(ResultFailures, FolderThatIsAFileGivesTheFileError) {
    ASSERT_TRUE(WriteBytes(Path("plainfile"), "x"));
    const std::vector<u16> img = KnownImage(8, 8);
    CResultWriter writer(host_);
    // The parent of the target is a regular file, so nothing can be created below it. The file
    // itself must come out with its single byte unchanged.
    const QString target = Path("plainfile/out.tiff");
    EXPECT_FALSE(writer.writeResultImage(target, img.data(), 100, false, nullptr, 8, 8, QString(), nullptr));
    ExpectFileError(target);
    EXPECT_EQ(FileBytes(Path("plainfile")), QByteArray("x"));
}

TEST_F(ResultFailures, TargetThatIsAFolderStaysAFolder) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("busy.tif"));
    // The folder is not empty, so a replacement that first removed the target would show up as a
    // lost file. The final listing also proves that no temporary file remains beside it.
    ASSERT_TRUE(WriteBytes(Path("busy.tif/inside"), "keep"));
    EXPECT_FALSE(Write("busy.tif", KnownImage(8, 8), 8, 8));
    ExpectFileError(Path("busy.tif"));
    EXPECT_TRUE(QFileInfo(Path("busy.tif")).isDir());
    EXPECT_EQ(FileBytes(Path("busy.tif/inside")), QByteArray("keep"));
    EXPECT_EQ(FolderEntries(), QStringList{"busy.tif"});
}

TEST_F(ResultFailures, FailedEncodingLeavesTheOldFileAndNoTemporaryFile) {
    // libpng refuses an ICC profile that is not one: the PNG encoder fails after it has started.
    Bitmap src(FreeImage_Allocate(8, 8, 24));
    std::vector<BYTE> junk(300, 0x5A);
    FreeImage_CreateICCProfile(src.get(), junk.data(), (long)junk.size());
    // TIFF stores the profile bytes without looking at them, so the invalid profile survives in
    // this file and reaches the PNG encoder through the metadata copy.
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, src.get(), Path("junk-icc.tif").toUtf8().constData(), 0));
    const QByteArray old = "previous image";
    ASSERT_TRUE(WriteBytes(Path("kept.png"), old));
    EXPECT_FALSE(Write("kept.png", KnownImage(8, 8), 8, 8, 100, Path("junk-icc.tif")));
    ExpectFileError(Path("kept.png"));
    EXPECT_EQ(FileBytes(Path("kept.png")), old);
    // The names are in the order entryList() sorts them. Only the source and the old target may be
    // left; a half-written temporary file would add a third entry.
    QStringList expected{"junk-icc.tif", "kept.png"};
    EXPECT_EQ(FolderEntries(), expected);
}

TEST_F(ResultFailures, UnknownExtensionWritesAndReportsNothing) {
    const QByteArray old = "old";
    // The names are close to valid ones: c.tif3 and e.pn are cut-off forms of .tif32 and .pn8, and
    // .jpeg is not accepted in place of .jpg. The name is refused before anything is filled or
    // reported, so there is not even an error message.
    for (const char* name : {"a.bmp", "b.jpeg", "c.tif3", "d", "e.pn"}) {
        ASSERT_TRUE(WriteBytes(Path(name), old));
        EXPECT_FALSE(Write(name, KnownImage(8, 8), 8, 8)) << name;
        EXPECT_EQ(FileBytes(Path(name)), old) << name;
    }
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_TRUE(host_.stepProgress.empty());
}

TEST_F(ResultFailures, ReadOnlyTargetIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write every file";
    const QByteArray old = "read only";
    ASSERT_TRUE(WriteBytes(Path("ro.tiff"), old));
    // Replacing a file by renaming needs write permission for the folder only, which the test has.
    // The refusal must therefore come from the permissions of the file itself.
    ASSERT_EQ(::chmod(Path("ro.tiff").toUtf8().constData(), 0444), 0);
    EXPECT_FALSE(Write("ro.tiff", KnownImage(8, 8), 8, 8));
    ExpectFileError(Path("ro.tiff"));
    EXPECT_EQ(FileBytes(Path("ro.tiff")), old);
}

TEST_F(ResultFailures, FullDeviceIsAFailedSave) {
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    Bitmap dib(FreeImage_AllocateT(FIT_RGB16, 300, 200, 8));
    // Opening /dev/full works, but writing to it fails with "no space left". The failure may
    // surface only when buffered data is flushed, and must still reach the return value. The
    // descriptor stays with the test, which uses it twice and closes it.
    EXPECT_FALSE(SaveBitmapToDescriptor(FIF_TIFF, dib.get(), fd, TIFF_NONE));
    EXPECT_FALSE(SaveBitmapToDescriptor(FIF_PNG, dib.get(), fd, 0));
    ::close(fd);
}

TEST_F(ResultFailures, MissingPixelsGiveTheFileError) {
    CResultWriter writer(host_);
    // Neither a null image nor a width of 0 may reach the bitmap code; both make the call return
    // false, and no file is created.
    EXPECT_FALSE(writer.writeResultImage(Path("none.tif"), nullptr, 100, false, nullptr, 8, 8, QString(), nullptr));
    ExpectFileError(Path("none.tif"));
    const std::vector<u16> img = KnownImage(8, 8);
    EXPECT_FALSE(writer.writeResultImage(Path("none.tif"), img.data(), 100, false, nullptr, 0, 8, QString(), nullptr));
    EXPECT_FALSE(QFileInfo::exists(Path("none.tif")));
}

TEST_F(ResultWriterTest, ReplacingAFileKeepsItsPermissions) {
    ASSERT_TRUE(WriteBytes(Path("perm.tiff"), "old"));
    ASSERT_EQ(::chmod(Path("perm.tiff").toUtf8().constData(), 0640), 0);
    ASSERT_TRUE(Write("perm.tiff", KnownImage(8, 8), 8, 8));
    struct stat st;
    ASSERT_EQ(::stat(Path("perm.tiff").toUtf8().constData(), &st), 0);
    // Only the permission bits are compared, as st_mode also holds the file type. A file put in
    // the old one's place would otherwise get the permissions of a new file instead of 0640.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FormatOfFile(Path("perm.tiff")), FIF_TIFF);
    EXPECT_EQ(FolderEntries(), QStringList{"perm.tiff"});
}

TEST_F(ResultWriterTest, SymbolicLinkKeepsPointingAtTheNewImage) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("real"));
    ASSERT_TRUE(WriteBytes(Path("real/image.tiff"), "old"));
    ASSERT_TRUE(QFile::link(Path("real/image.tiff"), Path("link.tiff")));
    ASSERT_TRUE(Write("link.tiff", KnownImage(8, 8), 8, 8));
    // The image has to be written to the target of the link. Replacing the link's own name would
    // turn it into a regular file and leave the old bytes in real/image.tiff. The listing of the
    // real folder shows that no temporary file remains there either.
    EXPECT_TRUE(QFileInfo(Path("link.tiff")).isSymLink());
    EXPECT_EQ(FormatOfFile(Path("real/image.tiff")), FIF_TIFF);
    EXPECT_EQ(QDir(Path("real")).entryList(QDir::Files | QDir::Hidden), QStringList{"image.tiff"});
}

TEST_F(ResultWriterTest, NonAsciiNamesAreWritten) {
    // The umlauts and the euro sign are given as UTF-8 bytes, so the name does not depend on the
    // encoding of the source file.
    const QString name = QString::fromUtf8("Bild \xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC.tiff");
    ASSERT_TRUE(Write(name, KnownImage(8, 8), 8, 8));
    EXPECT_EQ(FormatOfFile(Path(name)), FIF_TIFF);
}

// ---- Crop, subtitle and output size ---------------------------------------------------------

TEST_F(ResultWriterTest, CropDataCutsTheImage) {
    const int w = 40, h = 20;
    const std::vector<u16> img = KnownImage(w, h);
    SCropData crop;
    // On 40 x 20 this is columns 10 to 30 and rows 10 to 20, so output pixel (x, y) is image pixel
    // (x + 10, y + 10).
    crop.rectCrop.SetValue(0.25f, 0.5f, 0.75f, 1.0f);
    ASSERT_TRUE(Write("crop.tiff", img, w, h, 100, QString(), &crop));
    Bitmap back = LoadBack(Path("crop.tiff"));
    ASSERT_EQ(FreeImage_GetWidth(back.get()), 20u);
    ASSERT_EQ(FreeImage_GetHeight(back.get()), 10u);
    for (int y = 0; y < 10; ++y) {
        const FIRGB16* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(back.get(), 9 - y));
        for (int x = 0; x < 20; ++x) ASSERT_EQ(line[x].red, img[((size_t)(y + 10) * w + x + 10) * 3]);
    }
}

TEST_F(ResultWriterTest, OutputSizeResamplesTheCrop) {
    const int w = 64, h = 48;
    const std::vector<u16> img = KnownImage(w, h);
    SCropData crop;
    crop.iScaleWidth = 20;
    crop.iScaleHeight = 15;
    ASSERT_TRUE(Write("scaled.tiff", img, w, h, 100, QString(), &crop));
    std::vector<u16> expected(20 * 15 * 3);
    // The whole image is resampled by the same routine, so the samples can be compared exactly
    // instead of within a tolerance.
    MP_MT_ResampleRGB48(20, 15, 20, w, h, 0, 0, w, h, img.data(), expected.data());
    Bitmap back = LoadBack(Path("scaled.tiff"));
    ASSERT_EQ(FreeImage_GetWidth(back.get()), 20u);
    ASSERT_EQ(FreeImage_GetHeight(back.get()), 15u);
    for (int y = 0; y < 15; ++y) {
        const FIRGB16* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(back.get(), 14 - y));
        for (int x = 0; x < 20; ++x) ASSERT_EQ(line[x].green, expected[((size_t)y * 20 + x) * 3 + 1]);
    }
    // Size equal to the crop, or -1 x -1: no resampling, the pixels are the crop's.
    for (int size : {-1, 0}) {
        SCropData same;
        same.rectCrop.SetValue(0.0f, 0.0f, 0.5f, 0.5f);
        // The loop value is only a switch: 0 asks for 32 x 24, just the size of half of 64 x 48,
        // and -1 leaves the size open. Both must skip resampling.
        same.iScaleWidth = size == 0 ? 32 : -1;
        same.iScaleHeight = size == 0 ? 24 : -1;
        ASSERT_TRUE(Write("same.tiff", img, w, h, 100, QString(), &same));
        Bitmap s = LoadBack(Path("same.tiff"));
        ASSERT_EQ(FreeImage_GetWidth(s.get()), 32u);
        const FIRGB16* top = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(s.get(), 23));
        for (int x = 0; x < 32; ++x) ASSERT_EQ(top[x].blue, img[(size_t)x * 3 + 2]);
    }
}

TEST_F(ResultWriterTest, SubtitleIsBurntIntoTheSavedImage) {
    const int w = 60, h = 40;
    const std::vector<u16> img(w * h * 3, 0);
    SCropData crop;
    crop.strText = "x";
    host_.subtitleRect = QRect(20, 30, 10, 4);
    ASSERT_TRUE(Write("sub.tiff", img, w, h, 100, QString(), &crop));
    EXPECT_EQ(host_.subtitleCalls, 1);
    EXPECT_EQ(host_.lastSubtitleDevice, QSize(w, h));
    Bitmap back = LoadBack(Path("sub.tiff"));
    // Row 31 from the top lies within the text rows 30 to 33, and column 25 within the text
    // columns 20 to 29; column 5 is outside the text and stays black.
    const FIRGB16* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(back.get(), h - 1 - 31));
    EXPECT_EQ(row[25].red, 46079);  // white over black: 65535 * 180 >> 8
    EXPECT_EQ(row[5].red, 0);
}

// ---- Where a 32-bit file comes from ---------------------------------------------------------

class FloatSource : public ResultWriterTest {
protected:
    // Loads the written PFM as floats, rows top to bottom.
    std::vector<float> ReadFloats(const QString& name, int w, int h) {
        Bitmap back = LoadBack(Path(name));
        std::vector<float> v;
        // A file that cannot be loaded gives an empty vector, which then fails the size check in
        // ExpectNear instead of reading through a null bitmap.
        if (!back) return v;
        for (int y = 0; y < h; ++y) {
            const float* line = reinterpret_cast<const float*>(FreeImage_GetScanLine(back.get(), h - 1 - y));
            // An FIRGBF pixel is three floats in a row, so a scan line can be appended as w * 3
            // plain values; the padding at its end is left out.
            v.insert(v.end(), line, line + w * 3);
        }
        return v;
    }
    std::vector<float> FromPixels(const std::vector<u16>& img) {
        std::vector<float> v(img.size());
        // What the file must hold when it is made from the 16-bit pixels: the value scaled to 0 to
        // 1 and then raised to the gamma.
        for (size_t i = 0; i < img.size(); ++i) v[i] = std::pow((float)img[i] / 65535.0f, MP_UI_GetGamma());
        return v;
    }
    static void ExpectNear(const std::vector<float>& a, const std::vector<float>& b) {
        ASSERT_EQ(a.size(), b.size());
        // The tolerance is relative, for float rounding, plus a small absolute part for values at
        // or near zero.
        for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-6f + b[i] * 2e-6f) << i;
    }

    const int w_ = 12, h_ = 8;
    // The sizes are repeated as literals here and in prepared_, so they have to be changed
    // together with w_ and h_.
    std::vector<u16> img_ = KnownImage(12, 8);
    std::vector<float> prepared_ = [] {
        std::vector<float> p(12 * 8 * 3);
        // A pattern from 0 to 0.96 unrelated to img_, so the file's contents tell which of the two
        // sources was used.
        for (size_t i = 0; i < p.size(); ++i) p[i] = 0.01f * (float)(i % 97);
        return p;
    }();
};

TEST_F(FloatSource, PreparedBufferWhenHdrSourceIsAllowed) {
    ASSERT_TRUE(Write("p.pfm", img_, w_, h_, 100, QString(), nullptr, true, prepared_.data()));
    std::vector<float> want(prepared_.size());
    // The prepared values are not stored as they are; the writer applies the gamma to them as it
    // does to scaled 16-bit samples.
    for (size_t i = 0; i < want.size(); ++i) want[i] = std::pow(prepared_[i], MP_UI_GetGamma());
    ExpectNear(ReadFloats("p.pfm", w_, h_), want);
}

TEST_F(FloatSource, SixteenBitPixelsWithoutPermissionOrWithCropData) {
    ASSERT_TRUE(Write("a.pfm", img_, w_, h_, 100, QString(), nullptr, false, prepared_.data()));
    ExpectNear(ReadFloats("a.pfm", w_, h_), FromPixels(img_));
    // This record cuts nothing off, yet its mere presence makes the writer use the 16-bit pixels,
    // even with permission and a prepared buffer.
    SCropData whole;
    ASSERT_TRUE(Write("b.pfm", img_, w_, h_, 100, QString(), &whole, true, prepared_.data()));
    ExpectNear(ReadFloats("b.pfm", w_, h_), FromPixels(img_));
}

TEST_F(FloatSource, SeriesMergeWithoutPreparedBuffer) {
    std::vector<u16> exposure = SmoothImage(w_, h_), map(w_ * h_, 1000);
    std::vector<i16> ghost(w_ * h_, 0);
    host_.hasSeries = true;
    host_.series.width = w_;
    host_.series.height = h_;
    // The series holds plain pointers to the local vectors, which must outlive each write that
    // uses it. The exposure is the smooth image and differs from img_, so a fallback to img_ would
    // be noticed.
    host_.series.active.push_back({exposure.data(), map.data(), ghost.data()});
    ASSERT_TRUE(Write("s.pfm", img_, w_, h_, 100, QString(), nullptr, true, nullptr));

    Bitmap expected(FreeImage_AllocateT(FIT_RGBF, w_, h_, 8));
    FloatImageRequest request{};
    request.width = w_;
    request.height = h_;
    request.image = exposure.data();
    request.weightMap = map.data();
    request.ghostMap = ghost.data();
    request.bitmap = expected.get();
    // The reference comes from the same merge routine, run over rows 0 to h_ in one call, with the
    // request's other members zeroed by the braces.
    MP_BuildFloatImage(&request, 0, h_, -1);
    std::vector<float> want;
    for (int y = 0; y < h_; ++y) {
        const float* line = reinterpret_cast<const float*>(FreeImage_GetScanLine(expected.get(), h_ - 1 - y));
        want.insert(want.end(), line, line + w_ * 3);
    }
    ExpectNear(ReadFloats("s.pfm", w_, h_), want);

    // A series of another size, or none, falls back to the 16-bit pixels.
    host_.series.width = w_ + 1;
    ASSERT_TRUE(Write("t.pfm", img_, w_, h_, 100, QString(), nullptr, true, nullptr));
    ExpectNear(ReadFloats("t.pfm", w_, h_), FromPixels(img_));
    host_.hasSeries = false;
    ASSERT_TRUE(Write("u.pfm", img_, w_, h_, 100, QString(), nullptr, true, nullptr));
    ExpectNear(ReadFloats("u.pfm", w_, h_), FromPixels(img_));
}

// ---- Float image writer ---------------------------------------------------------------------

class FloatWriter : public ResultWriterTest {
protected:
    Bitmap FloatBitmap() {
        Bitmap dib(FreeImage_AllocateT(FIT_RGBF, 9, 7, 8));
        for (int y = 0; y < 7; ++y) {
            FIRGBF* line = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(dib.get(), y));
            // Red grows with x and green with y, so a swapped or flipped axis is noticed; blue is
            // 2.5, above the 0 to 1 range, and shows that nothing is limited to 1. Here y counts
            // from the bottom row.
            for (int x = 0; x < 9; ++x) line[x] = FIRGBF{0.1f * x, 0.05f * y, 2.5f};
        }
        return dib;
    }
};

TEST_F(FloatWriter, Tif32IsStoredAsLzwTiffWhateverTheOptions) {
    // Index 0 would mean no compression, tag 1. The file must have tag 5, LZW, all the same.
    host_.options.tifCompression = 0;
    Bitmap dib = FloatBitmap();
    CResultWriter writer(host_);
    ASSERT_TRUE(writer.saveHDRImage(Path("Result.TIF32"), 9, 7, dib.get()));
    EXPECT_EQ(FolderEntries(), QStringList{"Result.tif"});
    EXPECT_EQ(TiffCompression(Path("Result.tif")), 5);
    Bitmap back = LoadBack(Path("Result.tif"));
    ASSERT_EQ(FreeImage_GetImageType(back.get()), FIT_RGBF);
    // Pixel 4 has red 0.1 * 4 = 0.4. The same pixel is read from the caller's bitmap at the end,
    // which shows that the writer neither changed nor released it.
    EXPECT_FLOAT_EQ(reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(back.get(), 3))[4].red, 0.4f);
    ASSERT_EQ(host_.messages.size(), 2u);
    EXPECT_EQ(host_.messages[0].text, Path("Result.TIF32") + " wird als 32-Bit .tif32 gespeichert.");
    EXPECT_EQ(host_.messages[1].text, QString("Speichern erfolgreich"));
    // The caller's bitmap is still there and unchanged.
    EXPECT_FLOAT_EQ(reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(dib.get(), 3))[4].red, 0.4f);
}

TEST_F(FloatWriter, EachFloatFormat) {
    Bitmap dib = FloatBitmap();
    CResultWriter writer(host_);
    const struct {
        const char* name;
        FREE_IMAGE_FORMAT fif;
    } cases[] = {{"f.hdr", FIF_HDR}, {"f.exr", FIF_EXR}, {"f.pfm", FIF_PFM}};
    for (const auto& c : cases) {
        ASSERT_TRUE(writer.saveHDRImage(Path(c.name), 9, 7, dib.get())) << c.name;
        EXPECT_EQ(FormatOfFile(Path(c.name)), c.fif);
        Bitmap back = LoadBack(Path(c.name));
        // RGBE is the coarsest of the three: for 2.5, between 2 and 4, one step is 4 / 256 =
        // 0.0156, just within the tolerance of 0.02.
        EXPECT_NEAR(reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(back.get(), 6))[8].blue, 2.5f, 0.02f);
    }
}

TEST_F(FloatWriter, OtherNamesAndMissingBitmaps) {
    Bitmap dib = FloatBitmap();
    CResultWriter writer(host_);
    // Only the float extensions are accepted here, so .tif and .tiff return false without a
    // message. A missing bitmap under a valid name is different: it is reported as lack of memory,
    // and no file is created.
    EXPECT_FALSE(writer.saveHDRImage(Path("x.tif"), 9, 7, dib.get()));
    EXPECT_FALSE(writer.saveHDRImage(Path("x.tiff"), 9, 7, dib.get()));
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_FALSE(writer.saveHDRImage(Path("x.hdr"), 9, 7, nullptr));
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, QString("Nicht genug Arbeitsspeicher zum Speichern verfügbar."));
    EXPECT_EQ(host_.messages[0].kind, 2);
    EXPECT_FLOAT_EQ(host_.messages[0].progress, 1.0f);
    EXPECT_TRUE(FolderEntries().isEmpty());
    ASSERT_TRUE(WriteBytes(Path("file"), "f"));
    EXPECT_FALSE(writer.saveHDRImage(Path("file/y.exr"), 9, 7, dib.get()));
    EXPECT_EQ(host_.messages.back().text, "Dateifehler: " + Path("file/y.exr") + " konnte nicht erstellt werden");
    EXPECT_TRUE(host_.messages.back().posted);
}

// ---- TIFF with alpha ------------------------------------------------------------------------

class AlphaWriter : public ResultWriterTest {
protected:
    const int w_ = 6, h_ = 4;
    std::vector<u16> img_ = KnownImage(6, 4);
    // 24 is 6 * 4; masks and offsets hold one value per pixel.
    std::vector<u16> mask_ = std::vector<u16>(24, 30000);
    std::vector<i16> offset_ = std::vector<i16>(24, 0);
};

TEST_F(AlphaWriter, AlphaIsMaskPlusOffsetClamped) {
    mask_[0] = 65535, offset_[0] = 100;   // -> 65535
    mask_[1] = 50, offset_[1] = -100;     // -> 0
    mask_[2] = 1000, offset_[2] = -1;     // -> 999
    CResultWriter writer(host_);
    // The extension decides the depth here too, in any case: .Tiff gives 16 bits per channel, .TIF
    // gives 8. The base name is the same, so both files exist side by side.
    ASSERT_TRUE(writer.saveTiffWithAlpha(Path("a.Tiff"), img_.data(), mask_.data(), offset_.data(), w_, h_, true, {}));
    ASSERT_TRUE(writer.saveTiffWithAlpha(Path("a.TIF"), img_.data(), mask_.data(), offset_.data(), w_, h_, true, {}));
    Bitmap b16 = LoadBack(Path("a.Tiff")), b8 = LoadBack(Path("a.TIF"));
    ASSERT_EQ(FreeImage_GetImageType(b16.get()), FIT_RGBA16);
    ASSERT_EQ(FreeImage_GetImageType(b8.get()), FIT_BITMAP);
    ASSERT_EQ(FreeImage_GetBPP(b8.get()), 32u);
    EXPECT_EQ(TiffCompression(Path("a.Tiff")), 1);
    const FIRGBA16* top16 = reinterpret_cast<FIRGBA16*>(FreeImage_GetScanLine(b16.get(), h_ - 1));
    const BYTE* top8 = FreeImage_GetScanLine(b8.get(), h_ - 1);
    // The sum must be limited before it is narrowed to 16 bits: 65535 + 100 would wrap to 99, and
    // 50 - 100 to 65486.
    const int want[] = {65535, 0, 999, 30000};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(top16[x].alpha, want[x]) << x;
        // The 8-bit alpha is the high byte of the limited sum: 999 becomes 3 and 30000 becomes
        // 117.
        EXPECT_EQ(top8[x * 4 + FI_RGBA_ALPHA], want[x] >> 8) << x;
        EXPECT_EQ(top16[x].red, img_[x * 3]);
        EXPECT_EQ(top16[x].blue, img_[x * 3 + 2]);
        EXPECT_EQ(top8[x * 4 + FI_RGBA_GREEN], img_[x * 3 + 1] >> 8);
    }
    EXPECT_TRUE(host_.messages.empty());  // success reports nothing
}

TEST_F(AlphaWriter, OpaqueWithoutAlpha) {
    // With a mask of zeros alpha would be 0 if the maps were used; since alpha is not asked for,
    // both depths must come out fully opaque.
    mask_.assign(24, 0);
    CResultWriter writer(host_);
    ASSERT_TRUE(writer.saveTiffWithAlpha(Path("o.tiff"), img_.data(), mask_.data(), offset_.data(), w_, h_, false, {}));
    ASSERT_TRUE(writer.saveTiffWithAlpha(Path("o.tif"), img_.data(), mask_.data(), offset_.data(), w_, h_, false, {}));
    Bitmap b16 = LoadBack(Path("o.tiff")), b8 = LoadBack(Path("o.tif"));
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            EXPECT_EQ(reinterpret_cast<FIRGBA16*>(FreeImage_GetScanLine(b16.get(), y))[x].alpha, 65535);
            EXPECT_EQ(FreeImage_GetScanLine(b8.get(), y)[x * 4 + FI_RGBA_ALPHA], 255);
        }
}

TEST_F(AlphaWriter, MetadataOtherNamesAndFailures) {
    const std::vector<BYTE> icc = MakeIccProfile();
    ASSERT_TRUE(MakeMetadataSource(Path("src.tif"), FIF_TIFF, icc));
    CResultWriter writer(host_);
    ASSERT_TRUE(writer.saveTiffWithAlpha(Path("m.tiff"), img_.data(), mask_.data(), offset_.data(), w_, h_, true,
                                         Path("src.tif")));
    Bitmap back = LoadBack(Path("m.tiff"));
    EXPECT_EQ(IccOf(back.get()), icc);
    EXPECT_TRUE(TagText(back.get(), FIMD_XMP, "XMLPacket").contains("Writer Test"));

    // A name that is not a TIFF is refused silently, so the message count below still starts from
    // zero.
    EXPECT_FALSE(writer.saveTiffWithAlpha(Path("p.png"), img_.data(), mask_.data(), offset_.data(), w_, h_, true, {}));
    EXPECT_FALSE(QFileInfo::exists(Path("p.png")));
    EXPECT_TRUE(host_.messages.empty());

    ASSERT_TRUE(WriteBytes(Path("old.tif"), "old"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("dir.tif"));
    EXPECT_FALSE(writer.saveTiffWithAlpha(Path("dir.tif"), img_.data(), mask_.data(), offset_.data(), w_, h_, true, {}));
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "Dateifehler: " + Path("dir.tif") + " konnte nicht erstellt werden");
    EXPECT_EQ(host_.messages[0].kind, 2);
    // Alpha asked for without maps: written opaque.
    ASSERT_TRUE(writer.saveTiffWithAlpha(Path("nomask.tiff"), img_.data(), nullptr, nullptr, w_, h_, true, {}));
    Bitmap opaque = LoadBack(Path("nomask.tiff"));
    EXPECT_EQ(reinterpret_cast<FIRGBA16*>(FreeImage_GetScanLine(opaque.get(), 0))[0].alpha, 65535);
}

}  // namespace
