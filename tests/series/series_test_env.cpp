/*
 * Sets up Qt and the engine once per test process and supplies the pictures, bitmaps, files and
 * progress log the tests work with. The environment object is registered while globals are
 * initialised, so googletest runs its SetUp before the first test and its TearDown after the last.
 * Pictures travel as top-down RGB48 vectors: a scene becomes a FreeImage bitmap, the bitmap is
 * written as TIFF or JPEG, and a bitmap can be turned back into a vector. The progress recorder
 * stands apart from this path and collects messages under a lock while a test runs.
 */
#include "series_test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>

#include "app/progress.h"
#include "mp_init.h"
#include "core/mp_settings.h"
#include "private_home.h"

namespace {

QApplication* g_application = nullptr;
QTemporaryDir* g_root = nullptr;

class SeriesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The private home comes first so that what starts later already sees it. The platform
        // variable has to be set before QApplication is constructed, because Qt reads it there,
        // and a value given from outside is kept.
        g_root = MakePrivateHome(true);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and uses argv for its whole life, so both are
        // static rather than locals of SetUp.
        static int argc = 1;
        static char name[] = "series_tests";
        static char* argv[] = {name, nullptr};
        g_application = new QApplication(argc, argv);
        MP_Init(nullptr, 4, 1920, 1080);
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: engine, application, then the folder, which
        // QTemporaryDir deletes with its contents by default.
        MP_Release();
        delete g_application;
        g_application = nullptr;
        delete g_root;
        g_root = nullptr;
    }
};

// googletest takes ownership of the environment, so nothing here deletes it. The variable exists
// to make the registration run before main.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new SeriesEnvironment);

}  // namespace

// Gives an empty string before SetUp and after TearDown, so a path built from it in a static
// initialiser would not lie in the private folder.
QString TestRoot() { return g_root ? g_root->path() : QString(); }

std::vector<u16> MakeScene(int width, int height, int dx, int dy, float gain, int bx, int by, int box) {
    std::vector<u16> p(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The pattern is sampled at shifted coordinates: with dx = 5, column 0 shows scene
            // column 5, so a positive shift moves the content left.
            const int sx = x + dx, sy = y + dy;
            float r = 0.25f + 0.2f * std::sin(sx * 0.031f) + 0.15f * std::cos(sy * 0.047f);
            float g = 0.35f + 0.2f * std::sin((sx + sy) * 0.023f);
            float b = 0.3f + 0.25f * std::cos((sx - 2 * sy) * 0.017f);
            // Hard-edged shapes give the threshold bitmaps their structure.
            if (((sx / 37) + (sy / 29)) % 3 == 0) {
                r += 0.25f;
                g += 0.2f;
                b += 0.15f;
            }
            // A disc of radius 90 around scene point (300, 220). It is tested in scene coordinates
            // and so moves with the shift.
            if ((sx - 300) * (sx - 300) + (sy - 220) * (sy - 220) < 90 * 90) {
                r *= 0.4f;
                g *= 0.5f;
            }
            // The box is tested in picture coordinates, so it stays in place when the scene
            // shifts. It is still subject to the gain below.
            if (box > 0 && x >= bx && x < bx + box && y >= by && y < by + box) r = g = b = 0.97f;
            const float c[3] = {r, g, b};
            for (int k = 0; k < 3; ++k) {
                // Clamping comes before the conversion because a float outside the u16 range has
                // no defined result. The fraction is cut off: 0.97 at gain 1 gives 63568.
                const float v = std::min(1.0f, std::max(0.0f, c[k] * gain)) * 65535.0f;
                p[(size_t(y) * width + x) * 3 + k] = u16(v);
            }
        }
    }
    return p;
}

std::vector<u16> MakeGrey(int width, int height, u16 value) { return std::vector<u16>(size_t(width) * height * 3, value); }

FIBITMAP* BitmapFromRGB48(const std::vector<u16>& pixels, int width, int height, bool sixteenBit) {
    FIBITMAP* bitmap = sixteenBit ? FreeImage_AllocateT(FIT_RGB16, width, height) : FreeImage_Allocate(width, height, 24);
    for (int y = 0; y < height; ++y) {
        // FreeImage stores the bottom row as scanline 0, so the rows are reversed to keep the
        // vectors top-down.
        BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);
        const u16* src = pixels.data() + size_t(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            if (sixteenBit) {
                auto* px = reinterpret_cast<FIRGB16*>(row) + x;
                px->red = src[3 * x];
                px->green = src[3 * x + 1];
                px->blue = src[3 * x + 2];
            } else {
                // The FI_RGBA constants carry the platform's channel order. The low byte is lost
                // here: 30000 becomes 117.
                row[3 * x + FI_RGBA_RED] = BYTE(src[3 * x] >> 8);
                row[3 * x + FI_RGBA_GREEN] = BYTE(src[3 * x + 1] >> 8);
                row[3 * x + FI_RGBA_BLUE] = BYTE(src[3 * x + 2] >> 8);
            }
        }
    }
    return bitmap;
}

std::vector<u16> RGB48FromBitmap(FIBITMAP* bitmap) {
    const int width = int(FreeImage_GetWidth(bitmap)), height = int(FreeImage_GetHeight(bitmap));
    std::vector<u16> p(size_t(width) * height * 3);
    const bool sixteen = FreeImage_GetImageType(bitmap) == FIT_RGB16;
    const int bytes = sixteen ? 0 : int(FreeImage_GetBPP(bitmap) / 8);
    for (int y = 0; y < height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);
        u16* out = p.data() + size_t(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            if (sixteen) {
                const auto* px = reinterpret_cast<const FIRGB16*>(row) + x;
                out[3 * x] = px->red;
                out[3 * x + 1] = px->green;
                out[3 * x + 2] = px->blue;
            } else {
                // The byte returns as the high byte with a zero low byte, so 117 gives 29952 and
                // 255 gives 65280, not 65535.
                out[3 * x] = u16(row[bytes * x + FI_RGBA_RED] << 8);
                out[3 * x + 1] = u16(row[bytes * x + FI_RGBA_GREEN] << 8);
                out[3 * x + 2] = u16(row[bytes * x + FI_RGBA_BLUE] << 8);
            }
        }
    }
    return p;
}

QString WriteTiff16(const QString& folder, const QString& name, const std::vector<u16>& pixels, int width, int height) {
    FIBITMAP* bitmap = BitmapFromRGB48(pixels, width, height, true);
    const QString path = folder + "/" + name;
    // A non-fatal check, so a failed save still releases the bitmap and returns the path.
    EXPECT_TRUE(FreeImage_Save(FIF_TIFF, bitmap, path.toUtf8().constData(), TIFF_NONE));
    FreeImage_Unload(bitmap);
    return path;
}

QString WriteJpeg(const QString& folder, const QString& name, const std::vector<u16>& pixels, int width, int height) {
    FIBITMAP* bitmap = BitmapFromRGB48(pixels, width, height, false);
    const QString path = folder + "/" + name;
    EXPECT_TRUE(FreeImage_Save(FIF_JPEG, bitmap, path.toUtf8().constData(), JPEG_QUALITYGOOD));
    FreeImage_Unload(bitmap);
    return path;
}

void SetThreads(int threads, bool parallelJobs) {
    MP_SetFixedSettings(threads, 1920, 1080);
    MP_UI_SetMultithreadCompression(parallelJobs ? 1 : 0);
}

// Both lists grow together under the mutex, so an index from Find also addresses the matching
// kind.
struct ProgressRecorder::Data {
    mutable QMutex mutex;
    QStringList texts;
    QVector<int> kinds;
};

ProgressRecorder::ProgressRecorder() : m_data(std::make_shared<Data>()) {
    SetProgressDisplayQuery(nullptr);
    m_progress = std::make_unique<HDRProgressThread>(8, 1000000);
    std::shared_ptr<Data> data = m_data;
    // A direct connection runs the lambda in the emitting thread at once, without waiting for an
    // event loop, which is why the lists need the mutex. The lambda holds its own share of the
    // data.
    QObject::connect(m_progress.get(), &HDRProgressThread::sendMessage, m_progress.get(),
                     [data](SMessage message, f32) {
                         if (message.m_sText.isEmpty()) return;
                         QMutexLocker lock(&data->mutex);
                         data->texts.append(message.m_sText);
                         data->kinds.append(message.m_iKind);
                     },
                     Qt::DirectConnection);
    // The steps a caller of the series (project container, main window) registers.
    for (int step = 0; step <= 10; ++step) BeginProgressStep(step, false);
}

ProgressRecorder::~ProgressRecorder() {
    // An error keeps the window open until the user continues: continue at once.
    HDRProgressThread* progress = m_progress.get();
    // The timers are armed before the reset because they need an event loop running during the
    // destruction to fire. With the progress object as context they are dropped once it is gone.
    QTimer::singleShot(0, progress, [progress] { progress->continueClicked(); });
    QTimer::singleShot(50, progress, [progress] { progress->continueClicked(); });
    m_progress.reset();
}

QStringList ProgressRecorder::Texts() const {
    QMutexLocker lock(&m_data->mutex);
    return m_data->texts;
}

QVector<int> ProgressRecorder::Kinds() const {
    QMutexLocker lock(&m_data->mutex);
    return m_data->kinds;
}

int ProgressRecorder::Find(const QString& part, int from) const {
    // The search runs on one snapshot, so messages arriving meanwhile do not disturb it. A
    // negative start counts as 0.
    const QStringList texts = Texts();
    for (int i = std::max(0, from); i < texts.size(); ++i)
        if (texts[i].contains(part)) return i;
    return -1;
}
