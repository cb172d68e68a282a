// The animation video: the movie's byte layout (atom sizes, durations that agree with the
// sample table), the wipe and the letterbox, and the whole export read back by ffprobe: 14
// frames of 800 x 600, one duration, black bars, no frame files left, a movie that cannot be
// written not opened.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <vector>

#include "app/progress.h"
#include "gui/gui_dialogs.h"
#include "mainwindow/animation_export.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "mainwindow/quicktime_movie.h"
#include "mainwindow_test_env.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

// Checks the wipe video at two levels. The layout tests call the QuickTimeMovie functions directly
// on made-up sizes and small pictures, and pin down fixed byte offsets. The fixture then opens a
// generated picture in a real main window and runs the whole export, with the file dialog, the
// message boxes and the movie opener replaced by hooks. The last test relies on the offsets pinned
// before it: 36 bytes of header, the frames, then a movie atom of 736 bytes whose size table
// locates each frame.
int VideoDisplayNever() { return 0; }

// Reads big-endian, as QuickTime stores numbers. The unsigned cast keeps bytes above 0x7f from
// being sign-extended. The caller must make sure that four bytes exist at the offset.
quint32 VideoU32(const QByteArray& bytes, int offset) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + offset;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// Walks the atoms in [begin, end): every child lies inside its parent and the children of a
// container fill it exactly. Returns the types seen, in order.
bool VideoWalkAtoms(const QByteArray& bytes, int begin, int end, QStringList* types, QString* problem) {
    // Only atoms whose children start right after the 8-byte header belong here. dref and stsd
    // have a version and an entry count first, so they are listed but not descended into.
    static const QStringList containers = {"moov", "trak", "edts", "mdia", "minf", "dinf", "stbl", "udta"};
    int at = begin;
    while (at < end) {
        // The size and the type need 8 bytes; with fewer left, the reads below would run past the
        // range.
        if (end - at < 8) {
            *problem = QString("short atom at %1").arg(at);
            return false;
        }
        const quint32 size = VideoU32(bytes, at);
        const QString type = QString::fromLatin1(bytes.mid(at + 4, 4));
        // A size below 8 cannot cover its own header, and 0 would leave the position unchanged and
        // loop forever.
        if (size < 8 || at + int(size) > end) {
            *problem = QString("atom %1 at %2 of size %3 leaves its parent").arg(type).arg(at).arg(size);
            return false;
        }
        types->append(type);
        // The parent's type is appended before its children's, so the list is in file order. A
        // problem found deeper down is passed up unchanged.
        if (containers.contains(type) && !VideoWalkAtoms(bytes, at + 8, at + int(size), types, problem)) return false;
        at += int(size);
    }
    // Reached only with the position exactly at the end, which proves that the children fill the
    // range without a gap.
    return true;
}

TEST(AnimationVideoLayout, HeaderAndMovieAtomAsLaidOut) {
    // The 36 bytes are a 20-byte ftyp atom, an 8-byte wide atom and the 8-byte mdat header. The
    // mdat size counts its own header: 123456 + 8 = 123464 = 0x1e248.
    const QByteArray header = QuickTimeMovie::FileHeader(123456);
    ASSERT_EQ(header.size(), 36);
    EXPECT_EQ(header.toHex(),
              QByteArray("00000014667479707174202000000200717420200000000877696465") + QByteArray("0001e2486d646174"));

    QVector<quint32> sizes;
    // Distinct sizes, 40000 up to 41313, so that a swapped or repeated table entry is noticed.
    for (int k = 0; k < 14; ++k) sizes.append(quint32(40000 + k * 101));
    const QByteArray moov = QuickTimeMovie::MovieAtom(sizes);
    ASSERT_EQ(moov.size(), 736);
    QStringList types;
    QString problem;
    ASSERT_TRUE(VideoWalkAtoms(moov, 0, moov.size(), &types, &problem)) << problem.toStdString();
    // The last type begins with the byte 0xA9, which is not valid UTF-8 alone; reading it as
    // Latin-1 here and in the walk makes the two sides equal.
    EXPECT_EQ(types, (QStringList{"moov", "mvhd", "trak", "tkhd", "edts", "elst", "mdia", "mdhd", "hdlr", "minf",
                                  "vmhd", "hdlr", "dinf", "dref", "stbl", "stsd", "stts", "stsc", "stsz", "stco",
                                  "udta", QString::fromLatin1("\xA9swr")}));
    // Offsets count from the start of the moov atom. Rates, sizes and the resolution are 16.16
    // fixed point, so 0x10000 is 1.0 and 800 is stored as 800 << 16. The durations follow from the
    // samples: 14 x 1024 = 14336 media units, and 14336 x 1000 / 15360 = 933.3, stored as 933.
    struct Field {
        int offset;
        quint32 value;
        const char* what;
    } fields[] = {
        {28, 1000, "movie time scale"},       {32, 933, "movie duration"},
        {36, 0x10000, "rate"},                {112, 2, "next track"},
        {132, 3, "track flags"},              {144, 1, "track ID"},
        {152, 933, "track duration"},         {208, 800u << 16, "track width"},
        {212, 600u << 16, "track height"},    {240, 933, "edit duration"},
        {244, 0, "media time"},               {248, 0x10000, "media rate"},
        {280, 15360, "media time scale"},     {284, 14336, "media duration"},
        {571, 14, "samples"},                 {575, 1024, "sample duration"},
        {599, 14, "samples per chunk"},       {619, 0, "sample size"},
        {623, 14, "sample sizes"},            {699, 36, "chunk offset"},
        {505, 72u << 16, "resolution"},
    };
    for (const Field& f : fields) EXPECT_EQ(VideoU32(moov, f.offset), f.value) << f.what;
    for (int k = 0; k < 14; ++k) EXPECT_EQ(VideoU32(moov, 627 + 4 * k), sizes[k]) << k;
    // The three durations are the media's 14336 / 15360 s at the movie's 1000 per second.
    EXPECT_EQ(QuickTimeMovie::kMovieDuration, 933u);
    EXPECT_EQ(moov.mid(473, 4), QByteArray("jpeg"));
    EXPECT_EQ(moov.mid(489, 4), QByteArray("FFMP"));
    // These 13 bytes end at 736, the end of the whole atom.
    EXPECT_EQ(moov.mid(723, 13), QByteArray("Lavf55.16.102"));
    // A counted string: the byte 0x0c is the length of the 12 letters after it.
    EXPECT_EQ(moov.mid(324, 13), QByteArray("\x0cVideoHandler"));
}

TEST(AnimationVideoLayout, ScaledSizeAndWipe) {
    struct Size {
        int w, h, sw, sh;
    } sizes[] = {{1600, 1200, 800, 600}, {1000, 400, 800, 320}, {600, 1200, 300, 600},
                 {800, 600, 800, 600},   {3000, 10, 800, 2},    {640, 520, 738, 600}};
    // The picture is fitted into 800 x 600 with its proportions kept, and enlarged if smaller. 640
    // x 520 is limited by its height: 640 x 600 / 520 = 738.5, expected as 738. 3000 x 10 gives a
    // height of 2.67, expected as 2.
    for (const Size& s : sizes) {
        int sw = 0, sh = 0;
        QuickTimeMovie::ScaledSize(s.w, s.h, &sw, &sh);
        EXPECT_EQ(sw, s.sw) << s.w << "x" << s.h;
        EXPECT_EQ(sh, s.sh) << s.w << "x" << s.h;
    }
    // Pictures of 10 x 2: a is 1, b is 2; the expected frames as the picture columns' sources.
    const int w = 10, h = 2;
    std::vector<u16> a(w * h * 3, 1), b(w * h * 3, 2), frame(w * h * 3);
    // Each step moves the edge by a fifth of the width. Frames 1 to 5 uncover a from the left, a
    // then stands still, and frames 10 to 13 bring b back. One step after frame 13 would be all b
    // again, which is frame 0.
    const char* expected[14] = {"bbbbbbbbbb", "aabbbbbbbb", "aaaabbbbbb", "aaaaaabbbb", "aaaaaaaabb",
                                "aaaaaaaaaa", "aaaaaaaaaa", "aaaaaaaaaa", "aaaaaaaaaa", "aaaaaaaaaa",
                                "bbaaaaaaaa", "bbbbaaaaaa", "bbbbbbaaaa", "bbbbbbbbaa"};
    for (int k = 0; k < 14; ++k) {
        // The frame buffer is not cleared between rounds, so a pixel left unwritten would keep the
        // previous frame's value and could fail the comparison.
        QuickTimeMovie::ComposeWipeFrame(k, w, h, a.data(), b.data(), frame.data());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(frame[(y * w + x) * 3 + c], expected[k][x] == 'a' ? 1 : 2) << k << " " << x;
    }
    // The letterbox: the scaled picture centred, the rest black.
    std::vector<u16> scaled(800 * 320 * 3, 500), canvas(800 * 600 * 3, 7);
    // The bars are (600 - 320) / 2 = 140 rows, so the picture covers rows 140 to 459. The canvas
    // starts out as 7, so a bar that was not painted black would show.
    QuickTimeMovie::PlaceOnCanvas(scaled.data(), 800, 320, canvas.data());
    // The rows sit on both sides of each edge, which catches a shift by a single row.
    for (int y : {0, 139, 140, 459, 460, 599})
        EXPECT_EQ(canvas[size_t(y) * 800 * 3 + 400 * 3], (y >= 140 && y < 460) ? 500 : 0) << y;
}

// Gives each test a fresh window and an empty settings folder, and records dialogs and opened
// movies instead of showing them.
class AnimationVideo : public ::testing::Test {
protected:
    void SetUp() override {
        // Leftovers of an earlier test would otherwise be counted by LeftFrames().
        ClearSettingsFolder();
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&VideoDisplayNever);
        GUI::SetMessageBoxRunner([](QMessageBox&) {});
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        // The answer is read when the dialog is asked for, so a test can set m_sAnswer after
        // SetUp; an empty one stands for cancelling.
        m_pWindow->standIns().setSaveFileName([this](const QString& caption, const QString& path, const QString& filter,
                                                QString*) {
            m_Dialogs.append(caption + "|" + filter + "|" + path);
            return m_sAnswer;
        });
        m_pWindow->animationExport().setMovieOpener([this](const QString& path) { m_Opened.append(path); });
    }
    void TearDown() override {
        // The window goes first, while the hooks are still in place; these are then reset so that
        // they do not reach later tests.
        m_pWindow.reset();
        GUI::SetMessageBoxRunner(nullptr);
        SetProgressDisplayQuery(nullptr);
    }
    void OpenPicture(int width, int height) {
        const QString path = m_Dir.filePath("wide picture.tif");
        FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
        for (int y = 0; y < height; ++y) {
            // FreeImage counts rows from the bottom, so blue grows upwards in the picture.
            BYTE* row = FreeImage_GetScanLine(bitmap, y);
            for (int x = 0; x < width; ++x) {
                // Red runs from 120 to 219 and blue from 90 to 189, so no value wraps in a byte.
                // With green at 150 the picture has no dark spot that could pass for a bar.
                row[x * 3 + FI_RGBA_RED] = BYTE(120 + 100 * x / width);
                row[x * 3 + FI_RGBA_GREEN] = 150;
                row[x * 3 + FI_RGBA_BLUE] = BYTE(90 + 100 * y / height);
            }
        }
        ASSERT_TRUE(FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(path).constData(), 0));
        FreeImage_Unload(bitmap);
        m_pWindow->loadExposureLatitude({path});
        ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
    }
    // Files the export may leave: frames or their folder in the settings folder.
    QStringList LeftFrames() {
        QStringList left;
        // Folders are listed as well, so an emptied "videoframes" folder left behind still counts.
        QDirIterator it(SettingsFolder(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(".jpg") || path.contains("videoframes")) left.append(path);
        }
        return left;
    }

    // Declared before the window, so the folder still exists when the members are destroyed in
    // reverse order.
    QTemporaryDir m_Dir;
    std::unique_ptr<HDRMainWindow> m_pWindow;
    QStringList m_Dialogs, m_Opened;
    QString m_sAnswer;
};

TEST_F(AnimationVideo, WithoutSeriesOrWhenCancelledNothingHappens) {
    // A usable answer is ready, so the missing series alone must keep the dialog from being asked
    // for.
    m_sAnswer = m_Dir.filePath("nothing.mov");
    m_pWindow->createAnimationVideo(80, "Ann", "Lake");
    EXPECT_TRUE(m_Dialogs.isEmpty());
    OpenPicture(400, 300);
    m_sAnswer.clear();
    m_pWindow->createAnimationVideo(80, "Ann", "Lake");
    ASSERT_EQ(m_Dialogs.size(), 1);
    // Only the start is compared, since the suggested path after the last bar may vary.
    EXPECT_TRUE(m_Dialogs[0].startsWith("Video speichern|;;Quicktime (*.mov)|")) << m_Dialogs[0].toStdString();
    EXPECT_TRUE(m_Opened.isEmpty());
    EXPECT_TRUE(LeftFrames().isEmpty());
}

TEST_F(AnimationVideo, MovieThatCannotBeWrittenIsNotOpened) {
    OpenPicture(400, 300);
    // The parent folder does not exist, so the file cannot be created; the frames must be removed
    // in this case too.
    m_sAnswer = m_Dir.filePath("missing folder/movie.mov");
    m_pWindow->createAnimationVideo(80, QString(), QString());
    EXPECT_FALSE(QFileInfo::exists(m_sAnswer));
    EXPECT_TRUE(m_Opened.isEmpty());
    EXPECT_TRUE(LeftFrames().isEmpty()) << LeftFrames().join(", ").toStdString();
}

TEST_F(AnimationVideo, FourteenFramesOf800x600ReadBackByFfprobe) {
    OpenPicture(1000, 400);
    m_sAnswer = m_Dir.filePath("wipe");  // the ending is added
    // Must exist before the export runs, because the "Removed: 1 - " check below reads what it
    // collected.
    CCoutCapture out;
    m_pWindow->createAnimationVideo(90, QString(), QString());
    const QString movie = m_sAnswer + ".mov";
    ASSERT_TRUE(QFileInfo::exists(movie));
    EXPECT_EQ(m_Opened, QStringList{movie});
    EXPECT_TRUE(LeftFrames().isEmpty()) << LeftFrames().join(", ").toStdString();
    EXPECT_NE(out.Text().find("Removed: 1 - "), std::string::npos);

    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Guards the reads at fixed offsets that follow.
    ASSERT_GT(bytes.size(), 36 + 736);
    // Offset 28 is the mdat size field, after 20 bytes of ftyp and 8 of wide; taking off its
    // 8-byte header leaves the length of the frames.
    const quint32 data = VideoU32(bytes, 28) - 8;
    ASSERT_EQ(bytes.size(), int(36 + data + 736));
    const QByteArray moov = bytes.mid(36 + int(data));
    EXPECT_EQ(moov.mid(4, 4), QByteArray("moov"));
    // The frames back to back from offset 36, each a JPEG of 800 x 600 with black bars of 140
    // rows above and below the 800 x 320 picture.
    int offset = 36;
    for (int k = 0; k < 14; ++k) {
        // The size table starts at 627 in the movie atom, with four bytes per frame.
        const quint32 size = VideoU32(moov, 627 + 4 * k);
        const QImage frame = QImage::fromData(bytes.mid(offset, int(size)), "JPG");
        offset += int(size);
        ASSERT_FALSE(frame.isNull()) << k;
        EXPECT_EQ(frame.size(), QSize(800, 600));
        // The bars are rows 0 to 139 and 460 to 599. The samples stay about 10 rows away from the
        // picture, where JPEG may blur the edge, and the limit is 24 instead of 0 because the
        // compression is lossy.
        for (int y : {2, 130, 470, 597}) {
            int maxValue = 0;
            for (int x = 0; x < 800; x += 7) {
                const QRgb p = frame.pixel(x, y);
                maxValue = std::max({maxValue, qRed(p), qGreen(p), qBlue(p)});
            }
            EXPECT_LT(maxValue, 24) << "frame " << k << " row " << y;
        }
        // The centre lies inside the picture, so a frame that is black throughout fails here.
        EXPECT_GT(qGreen(frame.pixel(400, 300)), 100) << k;
    }
    // The table's sizes add up to the mdat content, so no bytes lie between or after the frames.
    EXPECT_EQ(offset, int(36 + data));

    // Placed after the byte checks, so those run even where the tool is not installed.
    if (QStandardPaths::findExecutable("ffprobe").isEmpty()) GTEST_SKIP() << "ffprobe is not installed";
    QProcess probe;
    // -count_frames makes ffprobe read the frames through, so nb_read_frames is a real count and
    // not a header value.
    probe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                            "stream=codec_name,width,height,nb_read_frames,duration:format=duration", "-of",
                            "default=noprint_wrappers=1", movie});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString report = QString::fromUtf8(probe.readAllStandardOutput());
    const QString errors = QString::fromUtf8(probe.readAllStandardError());
    EXPECT_TRUE(errors.trimmed().isEmpty()) << errors.toStdString();
    // A list per key, because "duration" is reported twice: for the stream first, then for the
    // format.
    QMap<QString, QStringList> values;
    for (const QString& line : report.split('\n', Qt::SkipEmptyParts)) {
        const int eq = line.indexOf('=');
        if (eq > 0) values[line.left(eq)].append(line.mid(eq + 1).trimmed());
    }
    EXPECT_EQ(values["codec_name"], QStringList{"mjpeg"}) << report.toStdString();
    EXPECT_EQ(values["width"], QStringList{"800"});
    EXPECT_EQ(values["height"], QStringList{"600"});
    EXPECT_EQ(values["nb_read_frames"], QStringList{"14"});
    // Fatal, since both entries are indexed next.
    ASSERT_EQ(values["duration"].size(), 2) << report.toStdString();
    const double streamDuration = values["duration"][0].toDouble(), formatDuration = values["duration"][1].toDouble();
    // The media gives 0.9333 s and the movie's rounded 933 / 1000 gives 0.933 s; the tolerance of
    // 0.002 covers that difference.
    EXPECT_NEAR(streamDuration, 14336.0 / 15360.0, 0.002);
    EXPECT_NEAR(formatDuration, streamDuration, 0.002) << "one duration for the movie and its track";
}

}  // namespace
