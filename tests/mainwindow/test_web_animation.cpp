// The web animation of a loaded photograph: frame sizes and split columns, the 14 frames with
// their wipe, the page's lines with an escaped heading, the page handed to the desktop's URL
// handler, nothing without a series, and the page as a browser shows it (headless Chromium,
// where installed; the screenshot is left in the artefact folder).
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <chrono>
#include <thread>

#include "app/app_state.h"
#include "app/progress.h"
#include "app/cropdata.h"
#include "core/mp_progress.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "mainwindow/animation_export.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "mainwindow/web_animation_frames.h"
#include "mainwindow_test_env.h"
#include "mp_engine.h"
#include "postprocessing/pp_result_cache.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

int WebAnimDisplayNever() { return 0; }

// Receives the URLs the export hands to the desktop.
class WebAnimUrlCatcher : public QObject {
    Q_OBJECT
public:
    WebAnimUrlCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~WebAnimUrlCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

struct SWebFrame {
    int width = 0, height = 0;
    std::vector<int> rgb;
};

SWebFrame WebAnimRead(const QString& path) {
    SWebFrame out;
    const QByteArray name = QFile::encodeName(path);
    FIBITMAP* bitmap = FreeImage_Load(FIF_JPEG, name.constData(), 0);
    if (!bitmap) return out;
    out.width = int(FreeImage_GetWidth(bitmap));
    out.height = int(FreeImage_GetHeight(bitmap));
    for (int y = out.height - 1; y >= 0; --y) {
        const BYTE* line = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < out.width; ++x)
            for (int c : {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE}) out.rgb.push_back(line[x * 3 + c]);
    }
    FreeImage_Unload(bitmap);
    return out;
}

// Frame k as the split table defines it: the composite of result and before, resampled over the
// whole frame.
std::vector<u16> WebAnimReference(int k, const u16* result, const u16* before, int w, int h, int outW, int outH) {
    bool resultLeft = false;
    const int s = CAnimationExport::WebAnimationSplit(k, w, &resultLeft);
    const u16* left = resultLeft ? result : before;
    const u16* right = resultLeft ? before : result;
    std::vector<u16> composite(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * w + x) * 3 + c;
                composite[i] = x < s ? left[i] : right[i];
            }
    std::vector<u16> out(size_t(outW) * outH * 3);
    MP_MT_ResampleRGB48(float(outW), float(outH), float(outW), float(w), float(h), 0.0f, 0.0f, float(w), float(h),
                        composite.data(), out.data());
    return out;
}

std::vector<u16> WebAnimNoise(size_t samples, unsigned seed) {
    std::vector<u16> v(samples);
    unsigned s = seed * 2654435761u + 12345u;
    for (u16& x : v) {
        s = s * 1664525u + 1013904223u;
        x = u16(s >> 12);
    }
    return v;
}

QByteArray WebAnimFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Mean red of the columns [x0, x1) of a frame.
double WebAnimRed(const SWebFrame& f, int x0, int x1) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = x0; x < x1; ++x) sum += f.rgb[(size_t(y) * f.width + x) * 3], ++n;
    return n ? sum / n : 0.0;
}

// The progress sink of the interrupted exports: once frame `afterFrame` is written, either the
// engine's abort flag goes up or a folder takes the name of frame afterFrame + 2, so that the
// writer cannot write it.
struct SWebAnimInterrupt {
    QString webFolder;
    int afterFrame = -1;
    bool abort = false;
    bool done = false;
};
SWebAnimInterrupt g_WebAnimInterrupt;

void WebAnimInterruptSink(int stepId, float value) {
    SWebAnimInterrupt& i = g_WebAnimInterrupt;
    if (stepId != 14 || i.done || value < float(i.afterFrame + 1) / float(CWebAnimationFrames::kFrames) * 0.995f)
        return;
    i.done = true;
    if (i.abort) {
        MP_UI_SetAbort(1);
        return;
    }
    const QStringList made = QDir(i.webFolder).entryList({"Lumora_html_*"}, QDir::Dirs);
    if (!made.isEmpty())
        QDir().mkpath(i.webFolder + "/" + made.first() + QString::asprintf("/ImageSequence/%04d.jpg", i.afterFrame + 2));
}

class WebAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&WebAnimDisplayNever);
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        m_pWindow->animationExport().setWebAnimationFolderDialog([this] { return m_Dir.filePath("web"); });
        m_pWindow->animationExport().setWebAnimationCropDialog([](SCropData*) { return true; });
        QDir().mkpath(m_Dir.filePath("web"));
    }
    void TearDown() override {
        if (m_bWithResult) {
            freePostProcessingBuffers();
            AppStateSingleton()->m_bPreviewMode = m_bPreviewBefore;
        }
        m_pWindow.reset();
        SetProgressDisplayQuery(nullptr);
    }
    // A photograph (300 x 200 unless told): dark red on the left, bright on the right.
    void LoadPhoto(int width = 300, int height = 200) {
        const QString path = m_Dir.filePath("Strand.jpg");
        FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
        for (int y = 0; y < height; ++y) {
            BYTE* row = FreeImage_GetScanLine(bitmap, y);
            for (int x = 0; x < width; ++x) {
                row[x * 3 + FI_RGBA_RED] = BYTE(40 + (x * 200) / width);
                row[x * 3 + FI_RGBA_GREEN] = BYTE(80 + (y * 50) / height);
                row[x * 3 + FI_RGBA_BLUE] = 120;
            }
        }
        ASSERT_TRUE(FreeImage_Save(FIF_JPEG, bitmap, QFile::encodeName(path).constData(), JPEG_QUALITYSUPERB));
        FreeImage_Unload(bitmap);
        m_pWindow->loadImage(path);
        ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
    }

    // The photograph at full size (so that the frames are area averages) with a post-processing
    // result, the photograph inverted: the result's samples (none when it could not be set up).
    std::vector<u16> LoadPhotoWithResult(int width, int height) {
        m_bPreviewBefore = AppStateSingleton()->m_bPreviewMode;
        m_bWithResult = true;
        m_pWindow->setPreviewModeForSave(false);
        LoadPhoto(width, height);
        AppStateSingleton()->m_bPreviewMode = false;
        const CExposureSeries* series = m_pWindow->exposureSeries();
        const u16* before = series ? series->WorkingImage() : nullptr;
        if (!before) return {};
        const int w = series->WorkingWidth(), h = series->WorkingHeight();
        std::vector<u16> result(before, before + size_t(w) * h * 3);
        for (u16& v : result) v = u16(65535 - v);
        if (!PPAllocateBuffer(false, result.data(), w, h, w, h)) return {};
        return result;
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<HDRMainWindow> m_pWindow;
    bool m_bWithResult = false, m_bPreviewBefore = false;
};

TEST_F(WebAnimation, FrameSizesAndSplits) {
    const struct {
        int w, h, outW, outH;
    } sizes[] = {{4000, 3000, 1280, 960}, {3000, 4000, 768, 1024}, {1000, 800, 1000, 800},
                 {2000, 2000, 1280, 1280}, {1000, 1100, 930, 1024}, {900, 1000, 900, 1000},
                 {6000, 1001, 1280, 213}};
    for (const auto& s : sizes) {
        int w = 0, h = 0;
        CAnimationExport::WebAnimationSize(s.w, s.h, &w, &h);
        EXPECT_EQ(w, s.outW) << s.w << "x" << s.h;
        EXPECT_EQ(h, s.outH) << s.w << "x" << s.h;
    }
    // Width 7: the result wipes in over 1, 2, 4, 5 columns, and the image before over the same.
    const int splits[14] = {0, 1, 2, 4, 5, 0, 0, 0, 0, 0, 1, 2, 4, 5};
    for (int k = 0; k < 14; ++k) {
        bool resultLeft = false;
        EXPECT_EQ(CAnimationExport::WebAnimationSplit(k, 7, &resultLeft), splits[k]) << k;
        EXPECT_EQ(resultLeft, k < 5) << k;
    }
}

// Each frame is the composite of its split resampled over the whole frame, bit for bit: for a
// copy, area averages and bilinear steps, with one and four threads, for one image twice and for
// the two images swapped; in order, then out of order (the frames share the columns they hold).
TEST_F(WebAnimation, FramesAreTheCompositesResampled) {
    const struct {
        int w, h, outW, outH;
    } sizes[] = {{37, 23, 37, 23}, {61, 40, 13, 9}, {50, 31, 25, 15}, {53, 31, 20, 15}, {37, 23, 20, 15},
                 {7, 5, 3, 2},     {7, 5, 7, 5},    {20, 10, 45, 23}, {640, 12, 128, 3}};
    for (const int threads : {1, 4}) {
        MP_Init("", threads, 1920, 1080);
        for (const auto& z : sizes) {
            const size_t samples = size_t(z.w) * z.h * 3;
            const std::vector<u16> result = WebAnimNoise(samples, unsigned(z.w * 7 + z.h));
            const std::vector<u16> before = WebAnimNoise(samples, unsigned(z.w * 11 + z.h + 1));
            CWebAnimationFrames frames;
            ASSERT_TRUE(frames.Allocate(z.w, z.h, z.outW, z.outH));
            // The two images, one image, then the two images the other way round.
            for (const int pass : {0, 1, 2}) {
                const u16* a = pass == 2 ? before.data() : result.data();
                const u16* b = pass == 0 ? before.data() : result.data();
                frames.Prepare(a, b);
                for (const int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 12, 3, 11, 1, 4, 13, 2, 10, 0, 5, 3}) {
                    const std::vector<u16> expected = WebAnimReference(k, a, b, z.w, z.h, z.outW, z.outH);
                    const u16* frame = frames.Frame(k);
                    ASSERT_NE(frame, nullptr);
                    EXPECT_EQ(std::vector<u16>(frame, frame + expected.size()), expected)
                        << z.w << "x" << z.h << " to " << z.outW << "x" << z.outH << ", frame " << k << ", "
                        << threads << " threads, pass " << pass;
                }
            }
        }
    }
    MP_Init("", 4, 1920, 1080);
    CWebAnimationFrames none;
    EXPECT_FALSE(none.Allocate(0, 10, 5, 5));
    EXPECT_EQ(none.Frame(0), nullptr);
}

// The narrow composite at its edges: width 5 puts a split on the last column (4) and on the
// first's neighbour (1); halving widths put splits on box edges. Area averages in lanes and in
// the plain loop.
TEST_F(WebAnimation, NarrowCompositeAtTheEdges) {
    const struct {
        int w, h, outW, outH;
    } sizes[] = {{5, 4, 2, 2}, {5, 4, 5, 4}, {5, 4, 3, 3}, {10, 6, 5, 3}, {40, 8, 20, 4}, {5, 3, 9, 5}};
    MP_Init("", 4, 1920, 1080);
    for (const bool lanes : {true, false}) {
        MP_ResampleAllowAVX512 = lanes;
        for (const auto& z : sizes) {
            const size_t samples = size_t(z.w) * z.h * 3;
            const std::vector<u16> result = WebAnimNoise(samples, unsigned(z.w * 3 + z.h));
            const std::vector<u16> before = WebAnimNoise(samples, unsigned(z.w * 5 + z.h + 2));
            CWebAnimationFrames frames;
            ASSERT_TRUE(frames.Allocate(z.w, z.h, z.outW, z.outH));
            frames.Prepare(result.data(), before.data());
            for (int k = 0; k < CWebAnimationFrames::kFrames; ++k) {
                const std::vector<u16> expected =
                    WebAnimReference(k, result.data(), before.data(), z.w, z.h, z.outW, z.outH);
                const u16* frame = frames.Frame(k);
                ASSERT_NE(frame, nullptr);
                EXPECT_EQ(std::vector<u16>(frame, frame + expected.size()), expected)
                    << z.w << "x" << z.h << " to " << z.outW << "x" << z.outH << ", frame " << k
                    << (lanes ? ", lanes" : "");
            }
        }
    }
    MP_ResampleAllowAVX512 = true;
}

TEST_F(WebAnimation, PageLines) {
    const QDateTime now(QDate(2026, 3, 7), QTime(9, 5, 2));
    const QStringList lines =
        CAnimationExport::WebAnimationPage("Sommer <am> \"See\" & Wald", "Jörg", "www.example.org", now);
    const QString t = "Lumora Pro - V4.33.03822";
    EXPECT_EQ(lines[0],
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
    EXPECT_EQ(lines[3], " <title>" + t + "</title>");
    EXPECT_EQ(lines[4], "<SCRIPT language=\"JavaScript\">;");
    EXPECT_EQ(lines[5], "var DelayMs = 1000;");
    EXPECT_EQ(lines[8], "    AnimationArr[0][1] = 14;");
    EXPECT_TRUE(lines.contains(" <font size=\"6\" color=\"#cfcfcf\"> Sommer &lt;am&gt; &quot;See&quot; &amp; Wald - "
                               "J&#246;rg</br>"));
    QString all = "<div id=\"LoadAllImages\">";
    for (int k = 0; k < 14; ++k) all += QString::asprintf(" <img src=\"ImageSequence/%04d.jpg\" id=\"FP%d\"/>", k, k);
    EXPECT_TRUE(lines.contains(all + "</div>"));
    EXPECT_TRUE(lines.contains(" <font size=\"4\" color=\"#cfcfcf\">" + now.date().toString() + ", 09:05:02" +
                               "</font></br></br>"));
    EXPECT_TRUE(lines.contains(" <font size=\"5\" color=\"#cfcfcf\">Erstellt mit <a href=\"http://www.example.org\">" +
                               t + "</a></font></br>"));
    EXPECT_TRUE(lines.contains("    window.onload = function() \t{"));
    EXPECT_EQ(lines.last(), "</html>");

    // The heading: none, the title alone, the author alone.
    const auto heading = [](const QStringList& page) {
        for (const QString& line : page)
            if (line.startsWith(" <font size=\"6\"")) return line;
        return QString();
    };
    EXPECT_EQ(heading(CAnimationExport::WebAnimationPage("", "", "h", now)), "");
    EXPECT_EQ(heading(CAnimationExport::WebAnimationPage("Titel", "", "h", now)),
              " <font size=\"6\" color=\"#cfcfcf\"> Titel</br>");
    EXPECT_EQ(heading(CAnimationExport::WebAnimationPage("", "Autor", "h", now)),
              " <font size=\"6\" color=\"#cfcfcf\"> Autor</br>");
}

TEST_F(WebAnimation, NothingWithoutASeries) {
    WebAnimUrlCatcher catcher;
    bool asked = false;
    m_pWindow->animationExport().setWebAnimationFolderDialog([&] {
        asked = true;
        return m_Dir.filePath("web");
    });
    m_pWindow->createWebAnimation(80, "a", "t");
    EXPECT_FALSE(asked);
    EXPECT_TRUE(QDir(m_Dir.filePath("web")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(catcher.urls.isEmpty());
}

TEST_F(WebAnimation, FramesAndPageOfAPhoto) {
    LoadPhoto();
    WebAnimUrlCatcher catcher;
    m_pWindow->createWebAnimation(90, "Anna & Ben", "Strand <2026>");
    const QString page = m_pWindow->animationExport().lastWebAnimationPage();
    ASSERT_FALSE(page.isEmpty());
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(page));
    const QDir animation = QFileInfo(page).dir();
    EXPECT_TRUE(animation.dirName().startsWith("Lumora_html_")) << animation.dirName().toStdString();
    EXPECT_EQ(animation.dirName().size(), QString("Lumora_html_20260307_090502").size());

    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains(" <font size=\"6\" color=\"#cfcfcf\"> Strand &lt;2026&gt; - Anna &amp; Ben</br>\n"));
    EXPECT_FALSE(text.contains("\r"));

    const QStringList frames = QDir(animation.filePath("ImageSequence")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(frames.size(), 14);
    EXPECT_EQ(frames.first(), "0000.jpg");
    EXPECT_EQ(frames.last(), "0013.jpg");
    // In the series stage the result is the image itself: all frames alike, at the image's size.
    const SWebFrame first = WebAnimRead(animation.filePath("ImageSequence/0000.jpg"));
    EXPECT_EQ(first.width, m_pWindow->exposureSeries()->WorkingWidth());
    EXPECT_EQ(first.height, m_pWindow->exposureSeries()->WorkingHeight());
    for (const QString& name : frames) {
        const SWebFrame f = WebAnimRead(animation.filePath("ImageSequence/" + name));
        EXPECT_EQ(f.rgb, first.rgb) << name.toStdString();
    }
    EXPECT_LT(WebAnimRed(first, 0, first.width / 3), WebAnimRed(first, 2 * first.width / 3, first.width));
}

// With a post-processing result the frames wipe between it and the image before; each file is
// the one the writer makes of the frame's composite resampled.
TEST_F(WebAnimation, TheResultWipesInAndOut) {
    const std::vector<u16> result = LoadPhotoWithResult(2600, 560);
    ASSERT_FALSE(result.empty());
    const CExposureSeries* series = m_pWindow->exposureSeries();
    const int w = series->WorkingWidth(), h = series->WorkingHeight();
    const u16* before = series->WorkingImage();
    WebAnimUrlCatcher catcher;
    m_pWindow->createWebAnimation(90, "", "");
    const QString page = m_pWindow->animationExport().lastWebAnimationPage();
    ASSERT_FALSE(page.isEmpty());
    const QDir frames(QFileInfo(page).dir().filePath("ImageSequence"));
    int outW = 0, outH = 0;
    CAnimationExport::WebAnimationSize(w, h, &outW, &outH);
    EXPECT_LT(outW, w / 2) << "the frames are area averages of the image: " << w << "x" << h;
    std::vector<QByteArray> written;
    for (int k = 0; k < CWebAnimationFrames::kFrames; ++k) {
        const std::vector<u16> expected = WebAnimReference(k, result.data(), before, w, h, outW, outH);
        const QString reference = m_Dir.filePath(QString::asprintf("reference_%02d.jpg", k));
        ASSERT_TRUE(m_pWindow->writeResultImage(reference, expected.data(), 90, false, nullptr, outW, outH,
                                                QString(), nullptr));
        written.push_back(WebAnimFileBytes(frames.filePath(QString::asprintf("%04d.jpg", k))));
        EXPECT_FALSE(written.back().isEmpty()) << k;
        EXPECT_EQ(written.back(), WebAnimFileBytes(reference)) << "frame " << k << " of " << w << "x" << h;
    }
    EXPECT_NE(written[0], written[5]) << "the result differs from the image before";
    EXPECT_EQ(written[5], written[9]);
    EXPECT_NE(written[2], written[12]);
}

// The frames an export makes beside its writer: in order, each the composite resampled, while
// the caller still holds the one before; at one thread (the caller makes them) and at two and
// four; for two images and for one. Stop ends a producer that waits for a buffer the caller
// holds; the abort flag ends it before the first frame.
TEST_F(WebAnimation, FramesMadeBesideTheWriter) {
    const struct {
        int w, h, outW, outH;
    } sizes[] = {{61, 40, 13, 9}, {53, 31, 20, 15}, {7, 5, 7, 5}, {20, 10, 45, 23}, {640, 12, 128, 3}};
    for (const int threads : {1, 2, 4}) {
        MP_Init("", threads, 1920, 1080);
        for (const auto& z : sizes) {
            const size_t samples = size_t(z.w) * z.h * 3;
            const std::vector<u16> result = WebAnimNoise(samples, unsigned(z.w * 13 + z.h));
            const std::vector<u16> before = WebAnimNoise(samples, unsigned(z.w * 17 + z.h + 3));
            CWebAnimationFrames frames;
            ASSERT_TRUE(frames.Allocate(z.w, z.h, z.outW, z.outH));
            for (const u16* b : {before.data(), result.data()}) {
                frames.Start(result.data(), b);
                std::vector<u16> previous;
                const u16* previousFrame = nullptr;
                for (int k = 0; k < CWebAnimationFrames::kFrames; ++k) {
                    const std::vector<u16> expected = WebAnimReference(k, result.data(), b, z.w, z.h, z.outW, z.outH);
                    const u16* frame = frames.Wait(k);
                    ASSERT_NE(frame, nullptr) << k;
                    const std::string what = std::to_string(z.w) + "x" + std::to_string(z.h) + " to " +
                                             std::to_string(z.outW) + "x" + std::to_string(z.outH) + ", frame " +
                                             std::to_string(k) + ", " + std::to_string(threads) + " threads" +
                                             (b == result.data() ? ", one image" : "");
                    EXPECT_EQ(std::vector<u16>(frame, frame + expected.size()), expected) << what;
                    // The frame before is still whole while the next ones are made; it is given
                    // back only now.
                    if (k > 0) {
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                        EXPECT_EQ(std::vector<u16>(previousFrame, previousFrame + previous.size()), previous)
                            << what << ", the frame before";
                        frames.Release(k - 1);
                    }
                    previous = expected;
                    previousFrame = frame;
                }
                frames.Stop();
            }
            frames.Start(result.data(), before.data());
            for (int k = 0; k < 3; ++k) ASSERT_NE(frames.Wait(k), nullptr);
            frames.Stop();
            if (threads > 1) {
                EXPECT_EQ(frames.Wait(5), nullptr) << "after Stop";
            }
            MP_UI_SetAbort(1);
            frames.Start(result.data(), before.data());
            EXPECT_EQ(frames.Wait(0), nullptr) << "with the abort flag up";
            frames.Stop();
            MP_UI_SetAbort(0);
        }
    }
    MP_Init("", 4, 1920, 1080);
}

// A frame that cannot be written, and the abort flag raised, in the middle of an export end it:
// the frames before stay whole, nothing after them is written or left half-written, there is no
// page and nothing is opened; at one thread (the writer's thread makes the frames) and at two
// (made beside it).
TEST_F(WebAnimation, AFailedFrameOrAnAbortEndsTheExport) {
    ASSERT_FALSE(LoadPhotoWithResult(2600, 560).empty());
    int outW = 0, outH = 0;
    CAnimationExport::WebAnimationSize(m_pWindow->exposureSeries()->WorkingWidth(),
                                    m_pWindow->exposureSeries()->WorkingHeight(), &outW, &outH);
    const QString web = m_Dir.filePath("web");
    for (const int threads : {1, 2}) {
        MP_Init("", threads, 1920, 1080);
        for (const bool abort : {false, true}) {
            QDir(web).removeRecursively();
            QDir().mkpath(web);
            g_WebAnimInterrupt = SWebAnimInterrupt{web, 3, abort, false};
            MP_SetProgressSink(&WebAnimInterruptSink);
            WebAnimUrlCatcher catcher;
            m_pWindow->createWebAnimation(90, "", "");
            MP_SetProgressSink(nullptr);
            const bool aborted = MP_UI_GetAbort() != 0;
            MP_UI_SetAbort(0);
            const std::string what = std::to_string(threads) + (abort ? " threads, abort" : " threads, failed frame");
            EXPECT_TRUE(g_WebAnimInterrupt.done) << what;
            EXPECT_EQ(aborted, abort) << what;
            EXPECT_TRUE(m_pWindow->animationExport().lastWebAnimationPage().isEmpty()) << what;
            EXPECT_TRUE(catcher.urls.isEmpty()) << what;
            const QStringList made = QDir(web).entryList({"Lumora_html_*"}, QDir::Dirs);
            ASSERT_EQ(made.size(), 1) << what;
            const QDir animation(QDir(web).filePath(made.first()));
            EXPECT_FALSE(animation.exists("Web.html")) << what;
            const QDir sequence(animation.filePath("ImageSequence"));
            QStringList expected = {"0000.jpg", "0001.jpg", "0002.jpg", "0003.jpg"};
            if (!abort) expected << "0004.jpg" << "0005.jpg";  // the last one the folder in its way
            EXPECT_EQ(sequence.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected)
                << what;
            for (int k = 0; k < 4; ++k) {
                const SWebFrame f = WebAnimRead(sequence.filePath(QString::asprintf("%04d.jpg", k)));
                EXPECT_EQ(f.width, outW) << what << ", frame " << k;
                EXPECT_EQ(f.height, outH) << what << ", frame " << k;
            }
        }
    }
    MP_Init("", 4, 1920, 1080);
}

// The working memory of an export is kept for the next one (the same memory, not more) and goes
// with the project.
TEST_F(WebAnimation, WorkingMemoryKeptUntilTheProjectIsReset) {
    LoadPhoto();
    CWebAnimationFrames::ReleaseKeptMemory();
    ASSERT_EQ(CWebAnimationFrames::KeptMemoryBytes(), 0u);
    WebAnimUrlCatcher catcher;
    m_pWindow->createWebAnimation(90, "", "");
    ASSERT_FALSE(m_pWindow->animationExport().lastWebAnimationPage().isEmpty());
    const size_t kept = CWebAnimationFrames::KeptMemoryBytes();
    EXPECT_GT(kept, 0u);
    QDir(m_Dir.filePath("web")).removeRecursively();
    QDir().mkpath(m_Dir.filePath("web"));
    m_pWindow->createWebAnimation(90, "", "");
    EXPECT_FALSE(m_pWindow->animationExport().lastWebAnimationPage().isEmpty());
    EXPECT_EQ(CWebAnimationFrames::KeptMemoryBytes(), kept);
    m_pWindow->resetProject();
    EXPECT_EQ(CWebAnimationFrames::KeptMemoryBytes(), 0u);
}

TEST_F(WebAnimation, ThePageInAHeadlessBrowser) {
    const QString chromium = "/usr/bin/chromium";
    if (!QFileInfo(chromium).isExecutable()) GTEST_SKIP() << "no browser at " << chromium.toStdString();
    LoadPhoto();
    WebAnimUrlCatcher catcher;
    m_pWindow->createWebAnimation(90, "Anna", "Strand");
    const QString page = m_pWindow->animationExport().lastWebAnimationPage();
    ASSERT_FALSE(page.isEmpty());
    const QString profile = m_Dir.filePath("browser-profile");
    QDir().mkpath(profile);
    const QString shot = ArtefactFolder() + "/web_animation_page.png";
    QFile::remove(shot);
    QProcess browser;
    browser.setStandardInputFile(QProcess::nullDevice());
    browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                             "--disable-background-networking", "--disable-component-update", "--disable-sync",
                             "--user-data-dir=" + profile, "--window-size=1000,800", "--screenshot=" + shot,
                             QUrl::fromLocalFile(page).toString()});
    ASSERT_TRUE(browser.waitForStarted(10000));
    if (!browser.waitForFinished(90000)) {
        browser.kill();
        browser.waitForFinished();
        FAIL() << "the browser did not finish";
    }
    FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, QFile::encodeName(shot).constData(), 0);
    ASSERT_NE(bitmap, nullptr) << browser.readAllStandardError().toStdString();
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(bitmap);
    FreeImage_Unload(bitmap);
    // The page's dark background with the picture on it: the picture's bright pixels and the
    // background's colour are both there.
    const int w = int(FreeImage_GetWidth(rgb)), h = int(FreeImage_GetHeight(rgb));
    int background = 0, picture = 0;
    for (int y = 0; y < h; ++y) {
        const BYTE* line = FreeImage_GetScanLine(rgb, y);
        for (int x = 0; x < w; ++x) {
            const BYTE* p = line + x * 3;
            if (p[FI_RGBA_RED] == 0x27 && p[FI_RGBA_GREEN] == 0x27 && p[FI_RGBA_BLUE] == 0x27) ++background;
            if (p[FI_RGBA_BLUE] > 100 && p[FI_RGBA_GREEN] > 70 && p[FI_RGBA_BLUE] < 140) ++picture;
        }
    }
    FreeImage_Unload(rgb);
    EXPECT_GT(background, w * h / 10);
    EXPECT_GT(picture, 200 * 150) << "the frame is shown";
}

// The exports with a stub window: the frames go to the host's writer in their order, the page
// comes last and only after every frame; the result picture defaults to the picture before.
TEST(AnimationExportHost, FramesThroughTheHostsWriterThenThePage) {
    SetProgressDisplayQuery([]() { return 0; });
    WebAnimUrlCatcher catcher;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<quint16> before(size_t(16) * 12 * 3, 20000);
    QStringList written, counted;
    int failAt = -1;
    CAnimationExport::SHost host;
    host.settingsFolder = dir.path() + "/";
    host.webAnimationPictures = [&] { return CAnimationExport::SWipe{before.data(), nullptr, 16, 12}; };
    host.homepage = [] { return QString("www.example.org"); };
    host.writeImage = [&](const QString& file, const quint16* pixels, int quality, int width, int height,
                          const SCropData* crop) {
        EXPECT_NE(pixels, nullptr);
        EXPECT_EQ(quality, 70);
        EXPECT_EQ(width, 16);
        EXPECT_EQ(height, 12);
        EXPECT_EQ(crop, nullptr);
        if (written.size() == failAt) return false;
        written << QFileInfo(file).fileName();
        return true;
    };
    host.countUsage = [&](const QString& counter) { counted << counter; };
    CAnimationExport exports(host);
    exports.setWebAnimationFolderDialog([&] { return dir.path(); });
    exports.setWebAnimationCropDialog([](SCropData*) { return true; });

    exports.createWebAnimation(70, "Ann", "See");
    ASSERT_EQ(written.size(), CWebAnimationFrames::kFrames);
    EXPECT_EQ(written.first(), "0000.jpg");
    EXPECT_EQ(written.last(), "0013.jpg");
    EXPECT_EQ(counted, QStringList{"m_iWebAnimCreated"});
    const QString page = exports.lastWebAnimationPage();
    ASSERT_TRUE(QFileInfo::exists(page));
    EXPECT_TRUE(ReadFile(page).contains("www.example.org"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(page));

    // A frame the writer refuses ends the export: no page, nothing opened.
    written.clear();
    failAt = 3;
    exports.createWebAnimation(70, "", "");
    EXPECT_EQ(written.size(), 3);
    EXPECT_TRUE(exports.lastWebAnimationPage().isEmpty());
    EXPECT_EQ(catcher.urls.size(), 1);

    // The video without a series asks for nothing.
    bool asked = false;
    host.hasSeries = [] { return false; };
    host.askSaveFileName = [&](const QString&, const QString&, const QString&) {
        asked = true;
        return QString();
    };
    CAnimationExport video(host);
    video.createAnimationVideo(80, "", "");
    EXPECT_FALSE(asked);
    SetProgressDisplayQuery(nullptr);
}
}  // namespace

#include "test_web_animation.moc"
