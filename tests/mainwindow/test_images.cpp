// Pixmaps for worker threads, the image accessors without a series, opening an image into the
// central view, and data-buffer lists written and read in parallel.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <atomic>
#include <vector>

#include "helper_buffers.h"
#include "helper_exceptions.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow/placeholders/image_dock_placeholders.h"
#include "gui/gui_pixmap.h"
#include "mainwindow_test_env.h"
#include "core/mp_imagefile.h"
#include "hostile_corpus.h"
#include "mp_engine.h"
#include "lumora_build_paths.h"

using namespace MainWindowTest;

namespace {

// Every test starts with an emptied settings folder and its own main window, so nothing saved by
// one test reaches the next. The folder has to be cleared before the window is built, because the
// window reads its settings while it starts.
class ImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        m_pWindow = NewMainWindow();
    }
    void TearDown() override { m_pWindow.reset(); }

    std::unique_ptr<HDRMainWindow> m_pWindow;
};

// Red grows with x, green with y and blue stays 90, so a mirrored, flipped or shifted copy gives
// other colours at the probed pixels. The division is whole-numbered and never reaches 255: at
// width 40, x = 39 gives 39 * 255 / 40 = 248.
QImage Gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
    return image;
}

}  // namespace

TEST_F(ImagesTest, PixmapsOnTheGuiThreadAreBuiltAtOnce) {
    const QImage image = Gradient(40, 30);
    ThreadSafePixmap pixmap(&image);
    EXPECT_EQ(pixmap.pixmap().size(), QSize(40, 30));
    // The top right pixel is qRgb(248, 0, 90). A mirrored copy would have red 0 there, and an
    // upside-down one green 246.
    EXPECT_EQ(pixmap.pixmap().toImage().pixel(39, 0), image.pixel(39, 0));
    // A null image is accepted and gives a null pixmap.
    ThreadSafePixmap empty(nullptr);
    EXPECT_TRUE(empty.pixmap().isNull());
}

TEST_F(ImagesTest, WorkerThreadsGetTheirPixmapsFromTheGuiThreadOneAfterAnother) {
    constexpr int kThreads = 4;
    std::vector<QImage> images;
    // The sizes run from 10x8 to 13x11, so a pixmap handed to the wrong worker shows up in the
    // final comparison.
    for (int i = 0; i < kThreads; ++i) images.push_back(Gradient(10 + i, 8 + i));
    // Sized in full before any thread starts: each worker writes only its own element and the
    // vector never reallocates, so no lock is needed.
    std::vector<QSize> sizes(kThreads);
    std::atomic<int> finished{0};
    std::vector<QThread*> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop variable changes while the workers run.
        // Everything else is captured by reference and has to outlive the threads.
        threads.push_back(QThread::create([&, i] {
            ThreadSafePixmap pixmap(&images[i]);
            sizes[i] = pixmap.pixmap().size();
            // Raised last, so once the main thread reads 4 here, every size has been written and
            // may be read.
            ++finished;
        }));
        threads.back()->start();
    }
    // The main thread keeps processing events while the workers run. If it went straight to
    // wait(), a worker that needs the GUI thread for its pixmap could not finish. After ten
    // seconds the loop gives up.
    QElapsedTimer timer;
    timer.start();
    while (finished < kThreads && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (QThread* thread : threads) {
        // A QThread must have finished before it is deleted; destroying one that still runs ends
        // the program.
        thread->wait();
        delete thread;
    }
    ASSERT_EQ(finished, kThreads);
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(sizes[i], QSize(10 + i, 8 + i)) << i;
}

TEST_F(ImagesTest, WithoutASeriesThereIsNoCurrentImage) {
    // Starting at -1 makes the zeros below prove that the call wrote both outputs, even though it
    // returned no image.
    int width = -1, height = -1;
    EXPECT_EQ(m_pWindow->getCurrentImage(width, height), nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    width = height = -1;
    EXPECT_EQ(m_pWindow->getPostProcessedImage(width, height), nullptr);
    EXPECT_EQ(width + height, 0);
    EXPECT_TRUE(m_pWindow->getSourceImagePixmap().isNull());
    EXPECT_EQ(m_pWindow->getProgressDelay(), 0);

    // The 5x5 size differs from both the 4x4 and the 2x0 requested next, so an unchanged size
    // shows that null data and a zero height each leave the target alone.
    QPixmap target(5, 5);
    m_pWindow->createPixmapFromRGB48(target, nullptr, 4, 4);
    EXPECT_EQ(target.size(), QSize(5, 5));
    // Two pixels of three 16-bit channels: pure red, then one with green at half and blue at full
    // range.
    const quint16 pixels[2 * 3] = {65535, 0, 0, 0, 32768, 65535};
    m_pWindow->createPixmapFromRGB48(target, pixels, 2, 0);
    EXPECT_EQ(target.size(), QSize(5, 5));
    m_pWindow->createPixmapFromRGB48(target, pixels, 2, 1);
    ASSERT_EQ(target.size(), QSize(2, 1));
    EXPECT_EQ(target.toImage().pixel(0, 0), qRgb(255, 0, 0));
    // Sixteen bits become eight by keeping the high byte: 32768 / 256 = 128 and 65535 / 256 = 255.
    EXPECT_EQ(target.toImage().pixel(1, 0), qRgb(0, 128, 255));
}

TEST_F(ImagesTest, OpeningAnImageShowsItInTheCentralView) {
    QTemporaryDir folder;
    const QString path = folder.filePath("photo.png");
    // PNG is lossless, so the pixel read back later can be compared exactly.
    ASSERT_TRUE(Gradient(320, 200).save(path));
    m_pWindow->show();
    EXPECT_FALSE(WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->isVisible());
    ASSERT_TRUE(m_pWindow->showImageFile(path));
    EXPECT_TRUE(WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->isVisible());
    EXPECT_EQ(WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->pixmap().size(), QSize(320, 200));
    // The middle pixel has 160 * 255 / 320 = 127 for red and 100 * 255 / 200 = 127 for green.
    EXPECT_EQ(WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->pixmap().toImage().pixel(160, 100),
              Gradient(320, 200).pixel(160, 100));
    EXPECT_FALSE(m_pWindow->findChild<HDRInfoDockWidget*>("m_pInfoDockWidgetStart")->isVisible());
    EXPECT_TRUE(m_pWindow->findChild<QToolBar*>("toolBarImage")->isVisible());
    EXPECT_TRUE(m_pWindow->windowTitle().endsWith(" - " + path));
    EXPECT_EQ(m_pWindow->usageStatistic()->m_iSingleImagesLoaded, 1);
    // The image tool bar's zoom commands.
    WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->actualSizeClicked();
    EXPECT_FLOAT_EQ(WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->zoom(), 1.0f);
    WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->zoomInClicked();
    // One step in goes from 1.0 to 1.25, and two steps out from there end at 0.75, which fits
    // steps of a quarter.
    EXPECT_FLOAT_EQ(WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->zoom(), 1.25f);
    WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->zoomOutClicked();
    WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->zoomOutClicked();
    EXPECT_FLOAT_EQ(WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->zoom(), 0.75f);

    const QString broken = folder.filePath("broken.png");
    WriteFile(broken, "not an image at all");
    // Two kinds of failure: a file that exists but holds no image, and one that does not exist.
    // Both are reported by the return value.
    EXPECT_FALSE(m_pWindow->showImageFile(broken));
    EXPECT_FALSE(m_pWindow->showImageFile(folder.filePath("missing.tif")));
    EXPECT_EQ(WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->pixmap().size(),
              QSize(320, 200));  // the shown image stays
}

TEST_F(ImagesTest, DataBufferListsRoundTripAndReportEveryFailure) {
    QTemporaryDir folder;
    std::vector<quint16> a(64 * 3), b(10 * 3), readA(64 * 3, 0), readB(10 * 3, 0);
    // The values wrap around at 65536: index 66 gives 66000 - 65536 = 464. The pattern therefore
    // uses low and high bytes alike.
    for (size_t i = 0; i < a.size(); ++i) a[i] = quint16(i * 1000);
    for (size_t i = 0; i < b.size(); ++i) b[i] = quint16(65535 - i);
    for (int compression : {0, 1}) {
        // The compression switch belongs to the engine, not to the list, so it outlasts this test.
        // It is set back to 1 after the loop.
        MP_UI_SetProjectCompression(compression);
        Helper::SDataBufferList save;
        save.m_FilePaths << folder.filePath("a.dat") << folder.filePath("skipped.dat") << folder.filePath("b.dat");
        // An entry without data is skipped: no file is written for it. The lists run in parallel,
        // so it still needs a path, a width, a height and a pixel size to keep the later entries
        // aligned.
        save.m_Data << a.data() << nullptr << b.data();
        save.m_Widths << 8 << 1 << 10;
        save.m_Heights << 8 << 1 << 1;
        save.m_BytesPerPixel << 6 << 6 << 6;
        EXPECT_NO_THROW(save.Save());
        EXPECT_FALSE(QFile::exists(folder.filePath("skipped.dat")));
        // Uncompressed, the file takes 64 pixels * 6 bytes + 16 = 400 bytes. The comparison of two
        // truth values also demands that the compressed file has any other size.
        EXPECT_EQ(QFileInfo(folder.filePath("a.dat")).size() == 64 * 6 + 16, compression == 0);  // raw + check

        // The copy keeps paths and sizes, and only the two data pointers are turned to the read
        // buffers. The middle one stays null, so its missing file is no failure on loading either.
        Helper::SDataBufferList load = save;
        load.m_Data[0] = readA.data();
        load.m_Data[2] = readB.data();
        EXPECT_NO_THROW(load.Load());
        EXPECT_EQ(readA, a);
        EXPECT_EQ(readB, b);
        // Cleared so that the second pass cannot succeed on values left over from the first.
        std::fill(readA.begin(), readA.end(), 0);
        std::fill(readB.begin(), readB.end(), 0);
    }
    MP_UI_SetProjectCompression(1);

    // A file that cannot be written fails the save even when a later one succeeds.
    Helper::SDataBufferList failing;
    failing.m_FilePaths << folder.filePath("no/such/folder/a.dat") << folder.filePath("c.dat");
    failing.m_Data << a.data() << b.data();
    failing.m_Widths << 8 << 10;
    failing.m_Heights << 8 << 1;
    failing.m_BytesPerPixel << 6 << 6;
    EXPECT_THROW(failing.Save(), Helper::CExceptionIOFailure);

    // A missing file is a failure and leaves the buffer as it was.
    std::vector<quint16> untouched(10 * 3, 7);
    Helper::SDataBufferList missing;
    missing.m_FilePaths << folder.filePath("nothing.dat");
    missing.m_Data << untouched.data();
    missing.m_Widths << 10;
    missing.m_Heights << 1;
    missing.m_BytesPerPixel << 6;
    EXPECT_THROW(missing.Load(), Helper::CExceptionIOFailure);
    EXPECT_EQ(untouched, std::vector<quint16>(10 * 3, 7));
}

TEST_F(ImagesTest, ImagesOfEveryDepthAreShown) {
    QTemporaryDir folder;
    // 16 bits per channel, as a TIFF.
    FIBITMAP* deep = FreeImage_AllocateT(FIT_RGB16, 8, 4);
    ASSERT_NE(deep, nullptr);
    for (unsigned y = 0; y < 4; ++y) {
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(deep, y));
        // Every pixel has the same colour, so the order in which the rows are stored does not
        // matter for the check.
        for (unsigned x = 0; x < 8; ++x) row[x] = {0x8000, 0x4000, 0xFF00};
    }
    const QString deepPath = folder.filePath("deep.tif");
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, deep, deepPath.toUtf8().constData(), 0));
    FreeImage_Unload(deep);
    // 8-bit grey.
    QImage grey(6, 3, QImage::Format_Grayscale8);
    grey.fill(100);
    const QString greyPath = folder.filePath("grey.png");
    ASSERT_TRUE(grey.save(greyPath));

    // The 16-bit colour is expected as its high bytes: 0x8000 becomes 0x80, 0x4000 becomes 0x40
    // and 0xFF00 becomes 0xFF. Grey 100 must come out as three equal channels.
    const struct {
        QString path;
        QSize size;
        QRgb pixel;
    } cases[] = {{deepPath, QSize(8, 4), qRgb(0x80, 0x40, 0xFF)}, {greyPath, QSize(6, 3), qRgb(100, 100, 100)}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_pWindow->showImageFile(c.path)) << c.path.toStdString();
        const QImage shown = WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->pixmap().toImage();
        EXPECT_EQ(shown.size(), c.size);
        // The mask drops the alpha byte, so only the colour is compared.
        EXPECT_EQ(shown.pixel(1, 1) & 0xFFFFFF, c.pixel & 0xFFFFFF) << c.path.toStdString();
    }
}

namespace {

// While a file decodes (here one that keeps the decoder busy until its time limit), the window
// keeps answering: timers of the GUI thread fire, and the shown image and the error name the file.
TEST_F(ImagesTest, OpeningAnImageKeepsTheWindowAnswering) {
    SKIP_WITHOUT_HOSTILE_FIXTURES();
    QTemporaryDir folder;
    const QString path = folder.filePath("shown.png");
    ASSERT_TRUE(Gradient(64, 48).save(path));
    m_pWindow->show();
    // A good image goes first, so that the failed open below has something to leave in place.
    ASSERT_TRUE(m_pWindow->showImageFile(path));

    ImageFile::SetDecoderProgram(LUMORA_IMAGEDECODE);
    // One second of processor time and 2000 milliseconds in all keep the wait short. Program and
    // limits are static settings, so both are put back right after the call.
    ImageFile::SetDecoderTimeLimits(1, 2000);
    int ticks = 0;
    QTimer timer;
    // The timer belongs to this thread, so the count rises only if showImageFile() lets events
    // through while it waits. At 20 ms a tick, one second allows about 50; asking for more than 10
    // leaves room for a slow machine.
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(20);
    QString error;
    EXPECT_FALSE(m_pWindow->showImageFile(Hostile::Fixture("freeimage-hang.exr"), &error));
    timer.stop();
    ImageFile::SetDecoderProgram(QString());
    ImageFile::SetDecoderTimeLimits(ImageFile::kDecoderCpuSeconds, ImageFile::kDecoderWallMilliseconds);

    EXPECT_GT(ticks, 10);
    // The message begins with the bare file name, without its folder.
    EXPECT_TRUE(error.startsWith("freeimage-hang.exr: ")) << error.toStdString();
    EXPECT_EQ(WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->pixmap().size(), QSize(64, 48));
    EXPECT_TRUE(m_pWindow->windowTitle().endsWith(" - " + path));
}

}  // namespace
