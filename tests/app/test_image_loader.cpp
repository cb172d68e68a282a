/*
 * Runs the image loader over small files written to a temporary folder and checks its results and
 * what it tells the progress object. The fixture writes pictures of known width and type beside
 * files that must fail, and each test queues some or none of them. Results are compared by index,
 * so a failed file has to keep its slot as a null pointer. Progress messages are captured by a
 * recorder that has to be connected before loading starts.
 */
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/image_loader.h"
#include "app/progress.h"
#include "app/progress_window.h"
#include "app_test_env.h"

namespace {

// An image file written by FreeImage: 8 bits per channel (24-bit) or 16 bits per channel.
QString WriteImage(const QString& folder, const QString& name, FREE_IMAGE_FORMAT format, bool sixteenBit, int width,
                   int height) {
    FIBITMAP* bitmap = sixteenBit ? FreeImage_AllocateT(FIT_RGB16, width, height)
                                  : FreeImage_Allocate(width, height, 24);
    // The largest picture here is 25 x 15, so x * 10 ends at 240 and fits a byte; from a width of
    // 27 on it would wrap. The 16-bit branch has room up to x = 65.
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < width; ++x) {
            if (sixteenBit) {
                auto* pixel = reinterpret_cast<FIRGB16*>(row) + x;
                pixel->red = WORD(x * 1000);
                pixel->green = WORD(y * 1000);
                pixel->blue = 40000;
            } else {
                row[3 * x + FI_RGBA_RED] = BYTE(x * 10);
                row[3 * x + FI_RGBA_GREEN] = BYTE(y * 10);
                row[3 * x + FI_RGBA_BLUE] = 200;
            }
        }
    }
    const QString path = folder + "/" + name;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function returning QString.
    EXPECT_TRUE(FreeImage_Save(format, bitmap, path.toUtf8().constData(), 0)) << name.toStdString();
    FreeImage_Unload(bitmap);
    return path;
}

// The file is flushed and closed when `file` goes out of scope, so the returned path can be read
// at once.
QString WriteBytes(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

struct ExpectedImage {
    QString name;
    int width;  // 0: no bitmap
    FREE_IMAGE_TYPE type;
};

// Collects what the loader reports to the current progress object.
struct ProgressRecorder {
    // The direct connection runs the lambda in whichever thread emits, hence the mutex around the
    // lists. An error text lands in both `texts` and `errors`.
    explicit ProgressRecorder(HDRProgressThread& progress) {
        QObject::connect(&progress, &HDRProgressThread::sendMessage, &progress,
                         [this](SMessage message, f32 overall) {
                             QMutexLocker lock(&mutex);
                             overalls.append(overall);
                             if (!message.m_sText.isEmpty()) texts.append(message.m_sText);
                             if (message.m_iKind == 2) errors.append(message.m_sText);
                         },
                         Qt::DirectConnection);
    }
    QMutex mutex;
    QVector<float> overalls;
    QStringList texts;
    QStringList errors;
};

// Ends a progress object whose log holds errors: the user's continue is clicked for it.
void FinishWithContinue(std::unique_ptr<HDRProgressThread>& progress) {
    // The click has to be scheduled before reset(), since it must arrive while the progress object
    // is still ending. With the window as context, the timer is dropped if the window goes first.
    HDRProgressWindow* window = progress->m_pWindow;
    QTimer::singleShot(50, window, [window] { window->m_pContinueButton->click(); });
    progress.reset();
}

}  // namespace

class ImageLoader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(TestApplication(), nullptr);
        ASSERT_TRUE(m_dir.isValid());
        const QString d = m_dir.path();
        // Every good picture has its own width, 21 to 25, so a width found at an index proves
        // which file landed there. The three bad rows differ: no image at all, an image name with
        // junk content, and a path that is never written.
        m_images = {
            {WriteImage(d, "a_8bit.png", FIF_PNG, false, 21, 11), 21, FIT_BITMAP},
            {WriteImage(d, "b_16bit.tif", FIF_TIFF, true, 22, 12), 22, FIT_RGB16},
            {WriteBytes(d, "notes.txt", "just some text\n"), 0, FIT_UNKNOWN},
            {WriteImage(d, "c_8bit.jpg", FIF_JPEG, false, 23, 13), 23, FIT_BITMAP},
            {WriteBytes(d, "broken.png", QByteArray(300, 'x')), 0, FIT_UNKNOWN},
            {WriteImage(d, "d_16bit.png", FIF_PNG, true, 24, 14), 24, FIT_RGB16},
            {WriteImage(d, "e_8bit.tif", FIF_TIFF, false, 25, 15), 25, FIT_BITMAP},
            {d + "/missing.tif", 0, FIT_UNKNOWN},
        };
    }

    QTemporaryDir m_dir;
    QVector<ExpectedImage> m_images;
};

TEST_F(ImageLoader, LoadsInTheOrderOfAddingWithRisingProgressAndSkipsBadFiles) {
    // A limit of 0 must still load everything, and 16 exceeds the eight files queued.
    for (const int maxParallel : {0, 1, 2, 16}) {
        auto progress = std::make_unique<HDRProgressThread>(1, 60000);
        ProgressRecorder recorder(*progress);
        CImageLoader loader;
        loader.m_iMaxParallel = maxParallel;
        for (const ExpectedImage& image : m_images) loader.AddFile(image.name, true);
        loader.LoadAll();
        EXPECT_TRUE(loader.m_Threads.isEmpty());
        // Ending the progress object first means the recorder can be read below without its lock.
        FinishWithContinue(progress);

        ASSERT_EQ(loader.m_Bitmaps.size(), m_images.size());
        ASSERT_EQ(loader.m_PreviewLuminances.size(), m_images.size());
        for (int i = 0; i < m_images.size(); ++i) {
            FIBITMAP* bitmap = loader.m_Bitmaps[i];
            EXPECT_EQ(loader.m_PreviewLuminances[i], -1.0f);
            if (m_images[i].width == 0) {
                EXPECT_EQ(bitmap, nullptr) << i;
                continue;
            }
            ASSERT_NE(bitmap, nullptr) << i;
            EXPECT_EQ(int(FreeImage_GetWidth(bitmap)), m_images[i].width) << i;
            EXPECT_EQ(FreeImage_GetImageType(bitmap), m_images[i].type) << i;
            // The test releases each bitmap itself, once per round.
            FreeImage_Unload(bitmap);
        }

        ASSERT_FALSE(recorder.overalls.isEmpty());
        for (int i = 1; i < recorder.overalls.size(); ++i) {
            // Equal neighbours are allowed; only a step backwards fails.
            ASSERT_GE(recorder.overalls[i], recorder.overalls[i - 1]) << "step " << i << " with " << maxParallel;
        }
        EXPECT_FLOAT_EQ(recorder.overalls.last(), 1.0f);
        EXPECT_EQ(recorder.texts.first(), "Ladevorgang");
        EXPECT_TRUE(recorder.texts.contains("Lade Bild: a_8bit.png"));
        EXPECT_EQ(recorder.errors.size(), 3);
        // Looked up by content, not position, because parallel loads may report in varying order.
        EXPECT_TRUE(recorder.errors.contains("notes.txt: Datei ist kein Bild"));
        EXPECT_TRUE(recorder.errors.contains("broken.png: Datei konnte nicht geladen werden."));
        EXPECT_TRUE(recorder.errors.contains("missing.tif: Datei konnte nicht geladen werden."));
    }
}

TEST_F(ImageLoader, CheckOnlyModeMarksReadableFilesWithoutDecoding) {
    CImageLoader loader;
    // Added as 1, 2, 0, so the bad file sits between two readable ones and a shifted result would
    // show.
    loader.AddFile(m_images[1].name, false);
    loader.AddFile(m_images[2].name, false);
    loader.AddFile(m_images[0].name, false);
    loader.LoadAll();
    ASSERT_EQ(loader.m_Bitmaps.size(), 3);
    // The marker is only compared as a pointer; unlike a decoded bitmap it is not unloaded here.
    EXPECT_EQ(loader.m_Bitmaps[0], CLoadThread::CheckedMarker());
    EXPECT_EQ(loader.m_Bitmaps[1], nullptr);
    EXPECT_EQ(loader.m_Bitmaps[2], CLoadThread::CheckedMarker());
}

TEST_F(ImageLoader, WithoutFilesOnlyTheOpeningIsReported) {
    auto progress = std::make_unique<HDRProgressThread>(1, 60000);
    ProgressRecorder recorder(*progress);
    CImageLoader loader;
    EXPECT_FALSE(loader.HasPendingThreads());
    loader.LoadAll();
    QCoreApplication::processEvents();
    EXPECT_TRUE(loader.m_Bitmaps.isEmpty());
    EXPECT_TRUE(loader.m_PreviewLuminances.isEmpty());
    EXPECT_EQ(recorder.texts, QStringList({"Ladevorgang"}));
    EXPECT_EQ(progress->m_pWindow->windowTitle(), "Fortschritt Bilder laden");
}

TEST_F(ImageLoader, ParallelLimitFollowsTheMachine) {
    CImageLoader loader;
    // For example, 8 threads give a limit of 8, and 32 give 16.
    EXPECT_EQ(loader.m_iMaxParallel, std::min(16, QThread::idealThreadCount()));
    loader.AddFile(m_images[0].name, true);
    // Adding a file only queues it: it is pending before LoadAll() has been called.
    EXPECT_TRUE(loader.HasPendingThreads());
}
