// The decoder process: what crashes, hangs or exhausts the image library costs that file alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

#include "app/image_loader.h"
#include "core/mp_imagefile.h"
#include "hostile_corpus.h"
#include "lumora_build_paths.h"

namespace {

class ImageDecoder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ImageFile::SetDecoderProgram(LUMORA_IMAGEDECODE);
        ImageFile::SetDecoderTimeLimits(2, 4000);
    }
    void TearDown() override {
        ImageFile::SetDecoderProgram(QString());
        ImageFile::SetDecoderTimeLimits(ImageFile::kDecoderCpuSeconds, ImageFile::kDecoderWallMilliseconds);
    }

    static ImageFile::LoadResult Timed(const QString& path, qint64* ms) {
        QElapsedTimer timer;
        timer.start();
        ImageFile::LoadResult r = ImageFile::Load(path);
        *ms = timer.elapsed();
        return r;
    }

    QTemporaryDir dir_;
};

bool SameBitmaps(FIBITMAP* a, FIBITMAP* b) {
    if (FreeImage_GetImageType(a) != FreeImage_GetImageType(b) || FreeImage_GetBPP(a) != FreeImage_GetBPP(b) ||
        FreeImage_GetWidth(a) != FreeImage_GetWidth(b) || FreeImage_GetHeight(a) != FreeImage_GetHeight(b))
        return false;
    const unsigned line = FreeImage_GetLine(a);
    for (unsigned y = 0; y < FreeImage_GetHeight(a); ++y)
        if (std::memcmp(FreeImage_GetScanLine(a, int(y)), FreeImage_GetScanLine(b, int(y)), line) != 0) return false;
    if (FreeImage_GetColorsUsed(a) != FreeImage_GetColorsUsed(b)) return false;
    return FreeImage_GetColorsUsed(a) == 0 ||
           std::memcmp(FreeImage_GetPalette(a), FreeImage_GetPalette(b), FreeImage_GetColorsUsed(a) * sizeof(RGBQUAD)) == 0;
}

// Through the decoder the corpus gives what decoding in this process gives: the same pixels of
// every file that loads, a refusal naming the file for the rest. Damaged EXR files spin the
// image library; in this process they would hang the test, through the decoder they end in time.
TEST_F(ImageDecoder, CorpusMatchesInProcessDecoding) {
    const QVector<Hostile::Case> cases = Hostile::MakeImageCorpus(dir_.path() + "/corpus");
    for (const Hostile::Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        qint64 ms = 0;
        const ImageFile::LoadResult out = Timed(c.path, &ms);
        EXPECT_LT(ms, 5000);
        if (!out.bitmap) {
            EXPECT_NE(c.expect, Hostile::Expect::Load) << out.error.toStdString();
            EXPECT_TRUE(out.error.startsWith(QFileInfo(c.path).fileName() + ": ")) << out.error.toStdString();
            if (!c.mentions.isEmpty()) {
                EXPECT_TRUE(out.error.contains(c.mentions)) << out.error.toStdString();
            }
        }
        if (c.path.endsWith(".exr") && c.expect == Hostile::Expect::Either) {
            if (out.bitmap) FreeImage_Unload(out.bitmap);
            continue;
        }
        const ImageFile::LoadResult in = ImageFile::LoadInProcess(c.path);
        EXPECT_EQ(out.bitmap != nullptr, in.bitmap != nullptr) << out.error.toStdString() << " / " << in.error.toStdString();
        if (out.bitmap && in.bitmap && c.expect == Hostile::Expect::Load) {
            EXPECT_TRUE(SameBitmaps(out.bitmap, in.bitmap));
            EXPECT_EQ(out.warnings, in.warnings);
        } else if (out.bitmap && in.bitmap) {
            // A damaged file's missing pixels are whatever the library left there: the shape agrees.
            EXPECT_EQ(FreeImage_GetImageType(out.bitmap), FreeImage_GetImageType(in.bitmap));
            EXPECT_EQ(FreeImage_GetWidth(out.bitmap), FreeImage_GetWidth(in.bitmap));
            EXPECT_EQ(FreeImage_GetHeight(out.bitmap), FreeImage_GetHeight(in.bitmap));
        }
        if (out.bitmap) FreeImage_Unload(out.bitmap);
        if (in.bitmap) FreeImage_Unload(in.bitmap);
    }
}

// A palette picture and a 16-bit grey picture come back with their palette and type.
TEST_F(ImageDecoder, PaletteAndGreyTypesComeBackWhole) {
    FIBITMAP* grey = FreeImage_AllocateT(FIT_UINT16, 33, 17);
    for (unsigned y = 0; y < 17; ++y) {
        auto* line = reinterpret_cast<WORD*>(FreeImage_GetScanLine(grey, int(y)));
        for (unsigned x = 0; x < 33; ++x) line[x] = WORD(x * 1900 + y * 7);
    }
    FIBITMAP* colour = Hostile::SamplePicture(FIT_BITMAP, 33, 17);
    FIBITMAP* palette = FreeImage_ColorQuantize(colour, FIQ_WUQUANT);
    const struct {
        FIBITMAP* dib;
        FREE_IMAGE_FORMAT fif;
        const char* name;
    } rows[] = {{grey, FIF_PNG, "grey16.png"}, {palette, FIF_PNG, "palette.png"}, {palette, FIF_BMP, "palette.bmp"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir_.filePath(row.name);
        ASSERT_TRUE(ImageFile::Save(row.fif, row.dib, path));
        const ImageFile::LoadResult out = ImageFile::Load(path);
        ASSERT_NE(out.bitmap, nullptr) << out.error.toStdString();
        EXPECT_TRUE(SameBitmaps(out.bitmap, row.dib));
        FreeImage_Unload(out.bitmap);
    }
    FreeImage_Unload(grey);
    FreeImage_Unload(colour);
    FreeImage_Unload(palette);
}

// A JPEG of the sample picture with an EXIF orientation and a colour profile of `iccBytes` bytes
// (in as many APP2 segments as it takes), spliced in after the start marker.
QByteArray JpegWithMetadata(int orientation, int iccBytes) {
    FIBITMAP* dib = Hostile::SamplePicture(FIT_BITMAP, 24, 16);
    FIMEMORY* memory = FreeImage_OpenMemory();
    EXPECT_TRUE(FreeImage_SaveToMemory(FIF_JPEG, dib, memory, JPEG_QUALITYGOOD));
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    const QByteArray plain(reinterpret_cast<const char*>(data), int(size));
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(dib);

    auto segment = [](int marker, const QByteArray& payload) {
        QByteArray s;
        s.append(char(0xFF)).append(char(marker));
        const int length = payload.size() + 2;
        s.append(char(length >> 8)).append(char(length & 0xFF));
        return s + payload;
    };
    // Little-endian TIFF header, one IFD entry: Orientation (0x0112), SHORT, 1, value.
    const char tiff[] = {'I', 'I', 0x2A, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0,
                         char(orientation), 0, 0, 0, 0, 0, 0, 0};
    QByteArray spliced = plain.left(2) + segment(0xE1, QByteArray("Exif\0\0", 6) + QByteArray(tiff, sizeof tiff));
    QByteArray profile(iccBytes, 0);
    for (int i = 0; i < iccBytes; ++i) profile[i] = char((i * 31 + 7) & 0xFF);
    const int chunk = 65519, chunks = (iccBytes + chunk - 1) / chunk;
    for (int k = 0; k < chunks; ++k) {
        QByteArray payload("ICC_PROFILE\0", 12);
        payload.append(char(k + 1)).append(char(chunks));
        spliced += segment(0xE2, payload + profile.mid(k * chunk, chunk));
    }
    return spliced + plain.mid(2);
}

QByteArray IccOf(FIBITMAP* bitmap) {
    const FIICCPROFILE* icc = FreeImage_GetICCProfile(bitmap);
    return icc && icc->data ? QByteArray(static_cast<const char*>(icc->data), int(icc->size)) : QByteArray();
}

// The decoder hands back what the loader needs besides the pixels, as decoding in this process
// gives it: the EXIF orientation and the colour profile; an oversized profile is dropped on both
// paths with a warning naming the file.
TEST_F(ImageDecoder, OrientationAndColourProfileComeBack) {
    const struct {
        const char* name;
        int orientation;
        int iccBytes;
        bool keepsProfile;
    } rows[] = {{"turned.jpg", 6, 3000, true},
                {"plain.jpg", 1, 0, false},
                {"huge-profile.jpg", 8, int(ImageFile::kMaxIccBytes) + 70000, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir_.filePath(row.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(JpegWithMetadata(row.orientation, row.iccBytes));
        file.close();
        const ImageFile::LoadResult out = ImageFile::Load(path);
        const ImageFile::LoadResult in = ImageFile::LoadInProcess(path);
        ASSERT_NE(out.bitmap, nullptr) << out.error.toStdString();
        ASSERT_NE(in.bitmap, nullptr) << in.error.toStdString();
        EXPECT_TRUE(SameBitmaps(out.bitmap, in.bitmap));
        EXPECT_EQ(ImageFile::ExifOrientation(out.bitmap), row.orientation);
        EXPECT_EQ(ImageFile::ExifOrientation(in.bitmap), row.orientation);
        EXPECT_EQ(IccOf(out.bitmap), IccOf(in.bitmap));
        EXPECT_EQ(IccOf(out.bitmap).size(), row.keepsProfile ? row.iccBytes : 0);
        EXPECT_EQ(out.warnings, in.warnings);
        if (row.iccBytes > int(ImageFile::kMaxIccBytes)) {
            ASSERT_EQ(out.warnings.size(), 1);
            EXPECT_TRUE(out.warnings[0].startsWith(QString(row.name) + ": ")) << out.warnings[0].toStdString();
        }
        FreeImage_Unload(out.bitmap);
        FreeImage_Unload(in.bitmap);
    }
}

// The shared files that crash, hang or exhaust the image library: each costs its own decode,
// reported by name, within seconds.
TEST_F(ImageDecoder, SharedCrashHangAndBombFilesAreReportedByName) {
    SKIP_WITHOUT_HOSTILE_FIXTURES();
    const char* files[] = {"freeimage-negative-memset.psd", "freeimage-hang.exr", "bmp-bomb-37x16776983.bmp"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        qint64 ms = 0;
        const ImageFile::LoadResult r = Timed(Hostile::Fixture(file), &ms);
        EXPECT_EQ(r.bitmap, nullptr);
        EXPECT_TRUE(r.error.startsWith(QString(file) + ": ")) << r.error.toStdString();
        EXPECT_LT(ms, 6000);
    }
    const ImageFile::LoadResult bomb = ImageFile::Load(Hostile::Fixture("bmp-bomb-37x16776983.bmp"));
    EXPECT_TRUE(bomb.error.contains("37 x 16776983")) << bomb.error.toStdString();
}

// The loader carries on past a file that takes its decoder down: the good file still loads and
// the bad one is named.
TEST_F(ImageDecoder, LoaderSurvivesCrashingFileBesideGoodOne) {
    SKIP_WITHOUT_HOSTILE_FIXTURES();
    FIBITMAP* dib = Hostile::SamplePicture(FIT_BITMAP, 20, 10);
    const QString good = dir_.filePath("good.png");
    ASSERT_TRUE(ImageFile::Save(FIF_PNG, dib, good));
    FreeImage_Unload(dib);
    CImageLoader loader;
    loader.AddFile(Hostile::Fixture("freeimage-negative-memset.psd"), true);
    loader.AddFile(good, true);
    loader.LoadAll();
    ASSERT_EQ(loader.m_Bitmaps.size(), 2);
    EXPECT_EQ(loader.m_Bitmaps[0], nullptr);
    EXPECT_TRUE(loader.m_Errors[0].startsWith("freeimage-negative-memset.psd: ")) << loader.m_Errors[0].toStdString();
    ASSERT_NE(loader.m_Bitmaps[1], nullptr);
    EXPECT_EQ(FreeImage_GetWidth(loader.m_Bitmaps[1]), 20u);
    EXPECT_TRUE(loader.m_Errors[1].isEmpty());
    FreeImage_Unload(loader.m_Bitmaps[1]);
}

// The shared mappings of decoded pictures in this process, and its open descriptors.
int DecoderMappings() {
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    return int(maps.readAll().count("memfd:lumora-decode"));
}
int OpenDescriptors() { return int(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size()); }
// Processes whose parent is this process (a decoder waiting or ending).
int ChildProcesses() {
    int count = 0;
    const QString self = QString::number(::getpid());
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self.toUtf8()) ++count;
    }
    return count;
}

// A picture through the decoder wraps the decoder's shared pages; it depends on nothing else:
// a clone and conversions of it outlive it, and releasing it gives the pages back. Many loads,
// good and bad, leave no mapping, descriptor or process behind.
TEST_F(ImageDecoder, SharedPicturesLeaveNothingBehind) {
    FIBITMAP* dib = Hostile::SamplePicture(FIT_BITMAP, 301, 203);
    const QString good = dir_.filePath("good.png");
    ASSERT_TRUE(ImageFile::Save(FIF_PNG, dib, good));
    const QString bad = dir_.filePath("bad.png");
    ASSERT_TRUE(Hostile::WriteFile(bad, Hostile::ReadFile(good).left(300)));

    ImageFile::LoadResult first = ImageFile::Load(good);
    ASSERT_NE(first.bitmap, nullptr) << first.error.toStdString();
    EXPECT_TRUE(ImageFile::IsSharedBitmap(first.bitmap));
    EXPECT_TRUE(SameBitmaps(first.bitmap, dib));
    EXPECT_GE(DecoderMappings(), 1);
    FIBITMAP* clone = FreeImage_Clone(first.bitmap);
    FIBITMAP* rgb16 = FreeImage_ConvertToRGB16(first.bitmap);
    FreeImage_Unload(first.bitmap);
    EXPECT_FALSE(ImageFile::IsSharedBitmap(first.bitmap));
    EXPECT_EQ(DecoderMappings(), 0);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(SameBitmaps(clone, dib));
    ASSERT_NE(rgb16, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(rgb16), 301u);
    FreeImage_Unload(clone);
    FreeImage_Unload(rgb16);

    const int descriptors = OpenDescriptors();
    for (int i = 0; i < 24; ++i) {
        ImageFile::LoadResult r = ImageFile::Load(i % 3 == 2 ? bad : good);
        if (i % 3 == 2) {
            EXPECT_EQ(r.bitmap, nullptr);
            continue;
        }
        ASSERT_NE(r.bitmap, nullptr) << r.error.toStdString();
        FreeImage_Unload(r.bitmap);
    }
    EXPECT_EQ(DecoderMappings(), 0);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_LE(ChildProcesses(), 9);  // the spare and at most eight decoders still ending
    ImageFile::SetDecoderProgram(QString());  // ends the spare and reaps every decoder
    EXPECT_EQ(ChildProcesses(), 0);
    FreeImage_Unload(dib);
}

// A decoder that hangs, dies, or reports success without a usable hand-over costs that file
// alone: each is reported by the file's name, in time, and the next good file loads.
TEST_F(ImageDecoder, FailingDecoderIsReportedByName) {
    FIBITMAP* dib = Hostile::SamplePicture(FIT_BITMAP, 20, 10);
    const QString picture = dir_.filePath("picture one.png");
    ASSERT_TRUE(ImageFile::Save(FIF_PNG, dib, picture));
    FreeImage_Unload(dib);
    const struct {
        const char* name;
        const char* script;
        const char* mentions;
    } rows[] = {
        {"hangs", "exec sleep 30", "dauerte zu lange"},
        {"dies", "head -c 1 >/dev/null; kill -KILL $$", "Absturz"},
        {"fails", "head -c 1 >/dev/null; exit 7", "konnte nicht geladen werden"},
        {"empty", "head -c 1 >/dev/null; printf 'OK\\n'", "konnte nicht geladen werden"},
        {"garbage", "head -c 1 >/dev/null; head -c 9000 /dev/urandom >&3; printf 'A\\nOK\\n'", "konnte nicht geladen werden"},
    };
    ImageFile::SetDecoderTimeLimits(2, 700);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString program = dir_.filePath(QString("decoder-") + row.name + ".sh");
        ASSERT_TRUE(Hostile::WriteFile(program, QByteArray("#!/bin/sh\n") + row.script + "\n"));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ImageFile::SetDecoderProgram(program);
        qint64 ms = 0;
        const ImageFile::LoadResult r = Timed(picture, &ms);
        EXPECT_EQ(r.bitmap, nullptr);
        EXPECT_TRUE(r.error.startsWith("picture one.png: ")) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(row.mentions)) << r.error.toStdString();
        EXPECT_LT(ms, 3000);
    }
    // The real decoder reads the same picture, under the fixture's limits again: the 700 ms above
    // are for the scripts, and a busy machine may take longer to start a process.
    ImageFile::SetDecoderProgram(LUMORA_IMAGEDECODE);
    ImageFile::SetDecoderTimeLimits(2, 4000);
    const ImageFile::LoadResult r = ImageFile::Load(picture);
    ASSERT_NE(r.bitmap, nullptr) << r.error.toStdString();
    FreeImage_Unload(r.bitmap);
    ImageFile::SetDecoderProgram(QString());
    EXPECT_EQ(ChildProcesses(), 0);
}

// A JPEG the library turns by its EXIF orientation comes back as a new bitmap (the decoder copies
// it into the shared file instead of decoding in place): the same pixels as in this process.
TEST_F(ImageDecoder, TurnedJpegComesBackLikeInProcess) {
    const QString path = dir_.filePath("turned.jpg");
    ASSERT_TRUE(Hostile::WriteFile(path, JpegWithMetadata(6, 0)));
    const ImageFile::LoadResult out = ImageFile::Load(path, FIF_JPEG, JPEG_EXIFROTATE);
    const ImageFile::LoadResult in = ImageFile::LoadInProcess(path, FIF_JPEG, JPEG_EXIFROTATE);
    ASSERT_NE(out.bitmap, nullptr) << out.error.toStdString();
    ASSERT_NE(in.bitmap, nullptr) << in.error.toStdString();
    EXPECT_EQ(FreeImage_GetWidth(in.bitmap), 16u);  // turned
    EXPECT_TRUE(ImageFile::IsSharedBitmap(out.bitmap));
    EXPECT_TRUE(SameBitmaps(out.bitmap, in.bitmap));
    FreeImage_Unload(out.bitmap);
    FreeImage_Unload(in.bitmap);
}

// Translates the image-file texts by marking them, to show which language a message is in.
class MarkingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        return QByteArray(context) == "ImageFile" ? "<" + QString::fromUtf8(source) + ">" : QString();
    }
};

// A refusal in the decoder process reaches the program as its reason, in the program's language:
// the decoder has no translations, the program puts its message into words.
TEST_F(ImageDecoder, RefusalReasonIsTranslatedByTheProgram) {
    const QString path = dir_.filePath("short.ppm");
    ASSERT_TRUE(Hostile::WriteFile(path, Hostile::Netpbm("P6\n4000 3000\n255\n", 751)));
    MarkingTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    const ImageFile::LoadResult r = ImageFile::Load(path);
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(r.bitmap, nullptr);
    EXPECT_EQ(r.error, "short.ppm: <Die Datei endet, bevor die Bilddaten vollständig sind (768 von 36000017 Bytes)>")
        << r.error.toStdString();
}

// The decoder's memory limit follows the declared size: honest pictures of some size, in the
// formats whose decoders need the most beside the bitmap, still load whole.
TEST_F(ImageDecoder, HonestLargePicturesFitTheDeclaredSizeBudget) {
    const struct {
        const char* name;
        FREE_IMAGE_FORMAT fif;
        FREE_IMAGE_TYPE type;
        int flags;
    } rows[] = {{"progressive.jpg", FIF_JPEG, FIT_BITMAP, JPEG_QUALITYGOOD | JPEG_PROGRESSIVE},
                {"sixteen.tif", FIF_TIFF, FIT_RGB16, TIFF_LZW},
                {"sixteen.ppm", FIF_PPMRAW, FIT_RGB16, 0},
                {"float.pfm", FIF_PFM, FIT_RGBF, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FIBITMAP* dib = Hostile::SamplePicture(row.type, 3000, 2000);
        const QString path = dir_.filePath(row.name);
        ASSERT_TRUE(ImageFile::Save(row.fif, dib, path, row.flags));
        FreeImage_Unload(dib);
        const ImageFile::LoadResult r = ImageFile::Load(path);
        ASSERT_NE(r.bitmap, nullptr) << r.error.toStdString();
        EXPECT_EQ(FreeImage_GetWidth(r.bitmap), 3000u);
        EXPECT_EQ(FreeImage_GetHeight(r.bitmap), 2000u);
        FreeImage_Unload(r.bitmap);
    }
}

// The peak resident memory of the decoders that have ended, in bytes.
qint64 DecodersPeakBytes() {
    rusage usage{};
    return ::getrusage(RUSAGE_CHILDREN, &usage) == 0 ? qint64(usage.ru_maxrss) * 1024 : -1;
}

// Every picture of the shared hostile files through the decoder under the program's own limits:
// each is refused with its reason or loads, within ten seconds and 1 GB. The EXR file that spins
// the image library is cut off by the wall limit; the JPEG declaring 9000 x 9000 with 12 KB of
// data ends at its first damaged segment.
TEST(ImageDecoderLimits, SharedPicturesEndWithinTheProgramsLimits) {
    SKIP_WITHOUT_HOSTILE_FIXTURES();
    ImageFile::SetDecoderProgram(LUMORA_IMAGEDECODE);
    ImageFile::SetDecoderTimeLimits(ImageFile::kDecoderCpuSeconds, ImageFile::kDecoderWallMilliseconds);
    const struct {
        const char* file;
        const char* mentions;  // empty: loads
    } known[] = {
        {"freeimage-hang.exr", "dauerte zu lange"},
        {"claims-9000x9000.jpg", "beschädigt"},
        {"bmp-bomb-37x16776983.bmp", "37 x 16776983"},
        {"freeimage-negative-memset.psd", ""},  // a refusal of some kind: checked below
        {"int16-512x512.tif", ""},
        {"pfm-red-rows-last.pfm", ""},
    };
    int pictures = 0;
    QDirIterator it(Hostile::FixtureFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (ImageFile::FileType(path) == FIF_UNKNOWN) continue;
        ++pictures;
        const QString name = QFileInfo(path).fileName();
        SCOPED_TRACE(name.toStdString());
        QElapsedTimer timer;
        timer.start();
        const ImageFile::LoadResult r = ImageFile::Load(path);
        EXPECT_LT(timer.elapsed(), ImageFile::kDecoderWallMilliseconds + 1500);
        if (r.bitmap) {
            EXPECT_TRUE(r.error.isEmpty());
            FreeImage_Unload(r.bitmap);
        } else {
            // A reason after the name, not the name alone.
            EXPECT_TRUE(r.error.startsWith(name + ": ")) << r.error.toStdString();
            EXPECT_GT(r.error.size(), name.size() + 10) << r.error.toStdString();
        }
        for (const auto& k : known) {
            if (name != k.file) continue;
            const bool loads = *k.mentions == '\0' && name != "freeimage-negative-memset.psd";
            EXPECT_EQ(r.bitmap != nullptr, loads) << r.error.toStdString();
            if (!loads) {
                EXPECT_TRUE(r.error.contains(QString::fromUtf8(k.mentions))) << r.error.toStdString();
            }
        }
    }
    EXPECT_GE(pictures, 8);
    ImageFile::SetDecoderProgram(QString());  // ends the spare, reaps every decoder
    EXPECT_LT(DecodersPeakBytes(), qint64(1) << 30);
}

}  // namespace
