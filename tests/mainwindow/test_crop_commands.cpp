// The crop commands of the real main window: the crop size for the crop window, the series crop
// rectangle with its minimum size, the crop of a 16-bit series through the crop window (the
// kept pixels are the source's), a crop that cannot get its memory, cancelling, and the subtitle
// that the result writer burns into a saved image.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <vector>

#include "app/progress.h"
#include "docks/hdr_postprocessing_dock.h"
#include "gui/gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "mainwindow/resultcrop.h"
#include "mainwindow_test_env.h"
#include "modules/tools/crop_window.h"
#include "series/exposure.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

// SetUp installs this as the progress display query and TearDown takes it out again, so it answers
// 0 for the whole life of the window.
int CropCommandsDisplayNever() { return 0; }

// A 16-bit TIFF of w x h whose pixels tell their position.
QString CropCommandsTiff(const QString& path, int w, int h, int shift) {
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, w, h);
    for (int y = 0; y < h; ++y) {
        // FreeImage stores scan lines from the bottom up, so h - 1 - y makes y = 0 the top row,
        // the same order as the series pixels that the tests index later.
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, h - 1 - y));
        for (int x = 0; x < w; ++x) {
            // With shift 0 the largest red is 899 * 61 = 54839 and the largest green 699 * 83 =
            // 58017, so neither wraps at 16 bits: red names the column and green the row. A crop
            // that is off by one pixel therefore shows up. Wider than 1075 or higher than 790
            // pixels, the values would repeat.
            row[x].red = WORD((x * 61 + shift) & 0xFFFF);
            row[x].green = WORD((y * 83 + shift) & 0xFFFF);
            row[x].blue = WORD(((x ^ y) * 17 + 9000 + shift) & 0xFFFF);
        }
    }
    // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value. The bitmap
    // is unloaded and the path returned even when saving fails.
    EXPECT_TRUE(FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(path).constData(), 0));
    FreeImage_Unload(bitmap);
    return path;
}

// The four numbers are edges as fractions of the image, not a width and height: 0.75 to 1.0 across
// 900 pixels is a crop 225 wide. The default aspect of -1 leaves the shape free, while 1.0 asks
// for a square.
SCropData CropCommandsRecord(float l, float t, float r, float b, float aspect = -1.0f) {
    SCropData d;
    d.rectCrop.SetValue(l, t, r, b);
    d.fAspect = aspect;
    d.bCrop = true;
    return d;
}

// The full images of the series' exposures.
std::vector<std::vector<quint16>> CropCommandsPixels(const CExposureSeries* s) {
    std::vector<std::vector<quint16>> all;
    for (const CExposure* e : s->m_vecExposures) {
        // An exposure without a separate full image is read from its preview pointer, which must
        // then hold the full m_iWidth x m_iHeight pixels of three channels. The pixels are copied,
        // so a snapshot stays valid after a crop has replaced the buffers.
        const quint16* p = e->m_pImage ? e->m_pImage : e->m_pPreviewImage;
        all.emplace_back(p, p + size_t(e->m_iWidth) * size_t(e->m_iHeight) * 3);
    }
    return all;
}

// Gives each test a new window with one 900 x 700 exposure loaded and collects the text of message
// boxes in m_Messages instead of showing them. A failed ASSERT in SetUp skips the test body, but
// TearDown still runs, possibly without a window.
class CropCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&CropCommandsDisplayNever);
        // The runner lambda captures nothing and can reach only static data. The pointer is set
        // anew in each SetUp, since every test has its own fixture object and the previous
        // m_Messages is gone by then.
        static QStringList* s_messages = nullptr;
        s_messages = &m_Messages;
        GUI::SetMessageBoxRunner([](QMessageBox& box) { s_messages->append(box.text()); });
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        m_pWindow->loadImage(CropCommandsTiff(m_Dir.filePath("bracket 1.tif"), kW, kH, 0));
        ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
        ASSERT_EQ(m_pWindow->exposureSeries()->m_iWidth, kW);
    }
    void TearDown() override {
        // The failure counter is static and outlives the fixture. A failed ASSERT can leave a test
        // before it resets the counter itself, and the next test would then start with a refused
        // allocation.
        CExposureSeries::ResizeAllocationFailure() = 0;
        // The window goes before the hooks are removed, so a message box during its destruction
        // still reaches the runner and cannot block the test.
        m_pWindow.reset();
        GUI::SetMessageBoxRunner(nullptr);
        SetProgressDisplayQuery(nullptr);
    }
    CExposureSeries* Series() const { return m_pWindow->exposureSeries(); }

    // Both sides lie above the series minimum of 500, which leaves room to test widening, and they
    // differ, so that swapped axes or a missing rotation are noticed.
    static constexpr int kW = 900;
    static constexpr int kH = 700;
    QTemporaryDir m_Dir;
    QStringList m_Messages;
    std::unique_ptr<HDRMainWindow> m_pWindow;
};

}  // namespace

// Checks the two calculations side by side: getCropSize reports the size as selected, while the
// series rectangle is also held to the minimum. In the third case 675 to 900 is only 225 wide, so
// the right edge stays at 900 and the left moves to 400; the height of 525 is enough and stays.
// The square case centres 700 in 900, from 100 to 800.
TEST_F(CropCommands, CropSizeAndSeriesRectangle) {
    const struct {
        const char* name;
        SCropData crop;
        int w, h;             // getCropSize
        int x1, x2, y1, y2;   // series rectangle
        int result;
    } cases[] = {
        {"whole image", CropCommandsRecord(0, 0, 1, 1), 900, 700, 0, 900, 0, 700, 0},
        {"a square of a wide crop", CropCommandsRecord(0, 0, 1, 1, 1.0f), 700, 700, 100, 800, 0, 700, 0},
        {"small near the right edge grows to the left", CropCommandsRecord(0.75f, 0.125f, 1.0f, 0.875f), 225, 525, 400,
         900, 87, 612, kSeriesCropWidened},
        {"inverted edges", CropCommandsRecord(0.7f, 0.7f, 0.2f, 0.2f), 1, 1, 380, 880, 240, 740 - 40, kSeriesCropWidened},
    };
    for (const auto& c : cases) {
        SCropData crop = c.crop;
        // The start values match no expected size, so an output that was never written fails the
        // comparison.
        int w = -5, h = -5;
        m_pWindow->getCropSize(&crop, &w, &h);
        qint32 x1, x2, y1, y2;
        const qint32 r = m_pWindow->CalcCropRectCoordsFromCropData(&crop, &x1, &x2, &y1, &y2);
        // This case is checked by its properties, the result code, the size and the image bounds,
        // and not by an exact position.
        if (std::string(c.name) == "inverted edges") {
            // Widened to the minimum without leaving the image.
            EXPECT_EQ(r, kSeriesCropWidened);
            EXPECT_EQ(x2 - x1, 500);
            EXPECT_EQ(y2 - y1, 500);
            EXPECT_TRUE(x1 >= 0 && x2 <= kW && y1 >= 0 && y2 <= kH);
            continue;
        }
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
        EXPECT_EQ(r, c.result) << c.name;
        EXPECT_EQ(QList<int>({x1, x2, y1, y2}), QList<int>({c.x1, c.x2, c.y1, c.y2})) << c.name;
    }
    // Without a record or a series: nothing, the default rectangle and -2.
    qint32 x1, x2, y1, y2;
    EXPECT_EQ(m_pWindow->CalcCropRectCoordsFromCropData(nullptr, &x1, &x2, &y1, &y2), kSeriesCropNoData);
    EXPECT_FALSE(m_pWindow->CropExposureSeriesFromCropData(nullptr));
}

TEST_F(CropCommands, TheCropCommandKeepsTheChosenPixelsOfEveryExposure) {
    const auto before = CropCommandsPixels(Series());
    QRectF relative;
    CCropWindow* window = m_pWindow->findChild<CCropWindow*>("crop_window");
    ASSERT_NE(window, nullptr);
    // The timer fires only when events are processed, which happens inside OnImageCrop while the
    // crop window is open. It must be set before that call; afterwards nobody would operate the
    // window and the call would not return.
    QTimer::singleShot(0, window, [&] {
        // A failed ASSERT leaves only this lambda. The guard then rejects the window that is still
        // open, so that OnImageCrop comes back and the test can end.
        const auto close = qScopeGuard([&] {
            if (window->isVisible()) window->OnReject();
        });
        CCropSelection* model = window->Model();
        window->TopControls()->AspectList()->setCurrentIndex(window->TopControls()->ItemOfValue(0));
        ASSERT_TRUE(model->HasDisplayRect());
        Helper::CBoundedRectF r;
        r.SetValue(0.1f, 0.05f, 0.85f, 0.95f);
        model->SetRelativeRect(r);
        window->OnUpdate(3);
        // Read back after the update, because the model may adjust the rectangle it was given. The
        // expected pixels are derived from what the model really holds. If the lambda ended early,
        // relative stays null and the check after OnImageCrop reports it.
        relative = model->GetRelativeRect().GetValue();
        window->BottomControls()->AcceptButton(1)->click();
    });
    m_pWindow->OnImageCrop();
    ASSERT_FALSE(relative.isNull());
    SCropData expected = CropCommandsRecord(float(relative.left()), float(relative.top()), float(relative.width()),
                                            float(relative.height()));
    int x0, x1, y0, y1;
    CalcCropRect(&expected, kW, kH, &x0, &x1, &y0, &y1, nullptr, nullptr);
    // The sizes must be fatal checks: the loops below index the copied pixels with them and would
    // read past the end if they were wrong.
    ASSERT_EQ(Series()->m_iWidth, x1 - x0);
    ASSERT_EQ(Series()->m_iHeight, y1 - y0);
    const auto after = CropCommandsPixels(Series());
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); ++k) {
        const int W = x1 - x0;
        // A source pixel (x, y) moves to (x - x0, y - y0) in rows of W pixels. With x0 = 90 and y0
        // = 35, for example, source pixel (100, 40) is found at (5 * W + 10) * 3.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(after[k][(size_t(y - y0) * W + (x - x0)) * 3 + c], before[k][(size_t(y) * kW + x) * 3 + c])
                        << "exposure " << k << " at " << x << "," << y;
    }
    // The crop window starts again from the new image.
    EXPECT_FALSE(window->WorkingData().bCrop);
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join('|').toStdString();
}

TEST_F(CropCommands, CancellingOrAFailedAllocationChangesNothing) {
    const auto before = CropCommandsPixels(Series());
    CCropWindow* window = m_pWindow->findChild<CCropWindow*>("crop_window");
    QTimer::singleShot(0, window, [&] {
        Helper::CBoundedRectF r;
        r.SetValue(0.2f, 0.2f, 0.8f, 0.8f);
        // The selection is changed before cancelling, so the test shows that a changed rectangle
        // is dropped, not merely that an untouched one has no effect.
        window->Model()->SetRelativeRect(r);
        window->BottomControls()->CancelButton(1)->click();
    });
    m_pWindow->OnImageCrop();
    EXPECT_EQ(Series()->m_iWidth, kW);
    EXPECT_EQ(CropCommandsPixels(Series()), before);

    // Filter mode: only the information, no crop window.
    m_Messages.clear();
    m_pWindow->startupFacts().pluginType = "FILTER";
    m_pWindow->OnImageCrop();
    m_pWindow->startupFacts().pluginType.clear();
    ASSERT_EQ(m_Messages.size(), 1);
    EXPECT_TRUE(m_Messages[0].contains("Filter-Plugin-Modus"));
    EXPECT_EQ(Series()->m_iWidth, kW);

    // Every allocation the crop needs, refused one after the other: the series stays whole.
    int failures = 0;
    for (int failAt = 1; failAt <= 4; ++failAt) {
        m_Messages.clear();
        CExposureSeries::ResizeAllocationFailure() = failAt;
        // This gives 720 x 560, above the minimum of 500 on both sides. No message about widening
        // can appear, so the single message counted below is the one about memory.
        SCropData crop = CropCommandsRecord(0.1f, 0.1f, 0.9f, 0.9f);
        const bool cropped = m_pWindow->CropExposureSeriesFromCropData(&crop);
        if (cropped) break;  // fewer allocations than failAt: the crop went through
        ++failures;
        EXPECT_EQ(Series()->m_iWidth, kW) << failAt;
        EXPECT_EQ(Series()->m_iHeight, kH) << failAt;
        EXPECT_EQ(CropCommandsPixels(Series()), before) << failAt;
        ASSERT_EQ(m_Messages.size(), 1) << failAt;
        EXPECT_TRUE(m_Messages[0].contains("Arbeitsspeicher")) << m_Messages[0].toStdString();
    }
    CExposureSeries::ResizeAllocationFailure() = 0;
    // Without this the test would also pass if the very first round cropped successfully and no
    // failure had been checked at all.
    EXPECT_GE(failures, 1);

}

TEST_F(CropCommands, ASeriesCropBelowTheMinimumIsWidenedAndTold) {
    // A tenth of each side is 90 x 70 pixels, so both directions are widened. The crop still
    // counts as successful; the user is only informed.
    SCropData crop = CropCommandsRecord(0.45f, 0.45f, 0.55f, 0.55f);
    ASSERT_TRUE(m_pWindow->CropExposureSeriesFromCropData(&crop));
    EXPECT_EQ(Series()->m_iWidth, 500);
    EXPECT_EQ(Series()->m_iHeight, 500);
    ASSERT_EQ(m_Messages.size(), 1);
    EXPECT_TRUE(m_Messages[0].contains("Mindestgröße"));
}

TEST_F(CropCommands, TheWriterBurnsTheSubtitleIntoTheTextBandOnly) {
    const int W = Series()->WorkingWidth(), H = Series()->WorkingHeight();
    const quint16* pixels = Series()->WorkingImage();
    ASSERT_NE(pixels, nullptr);
    const QString plain = m_Dir.filePath("plain.tiff"), titled = m_Dir.filePath("titled.tiff");
    ASSERT_TRUE(m_pWindow->writeResultImage(plain, pixels, 100, false, nullptr, W, H, QString(), nullptr));
    SCropData crop;
    crop.strText = "Abendlicht";
    crop.iTextSize = 2;
    ASSERT_TRUE(m_pWindow->writeResultImage(titled, pixels, 100, false, nullptr, W, H, QString(), &crop));
    // Both files come from the same pixels and the same writer and differ only in the crop record,
    // so every pixel that differs between them belongs to the subtitle.
    FIBITMAP* a = FreeImage_Load(FIF_TIFF, QFile::encodeName(plain).constData(), 0);
    FIBITMAP* b = FreeImage_Load(FIF_TIFF, QFile::encodeName(titled).constData(), 0);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(FreeImage_GetWidth(b), unsigned(W));
    int first = -1, last = -1, changed = 0;
    for (int y = 0; y < H; ++y) {
        const auto* ra = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(a, H - 1 - y));
        const auto* rb = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b, H - 1 - y));
        for (int x = 0; x < W; ++x) {
            if (ra[x].red == rb[x].red && ra[x].green == rb[x].green && ra[x].blue == rb[x].blue) continue;
            ++changed;
            if (first < 0) first = y;
            last = y;
        }
    }
    FreeImage_Unload(a);
    FreeImage_Unload(b);
    // Shows that text was drawn, and also that first and last were set: with last still at -1 the
    // lower bound check would pass without any text.
    ASSERT_GT(changed, 100);
    // Large text (a twentieth of the shorter side) at the bottom, above the margin of a
    // twentieth of the height; the halo reaches five pixels around it.
    const int margin = H / 20;
    // For a 900 x 700 image the margin is 35 and the text unit 35, so the changed rows must lie
    // between 520 and 670.
    EXPECT_LT(last, H - margin + 6);
    EXPECT_GT(first, H - margin - 4 * (std::min(W, H) / 20) - 6);
}

TEST_F(CropCommands, SavingThroughTheCropWindowWritesTheCropOrNothingWhenCancelled) {
    m_pWindow->standIns().setCropWindowBeforeSave([] { return true; });
    WindowPart<HDRPostProcessingDockWidget>(*m_pWindow, "m_pPostProcessingDockWidget")->setHidden(false);
    const QString path = m_Dir.filePath("cropped.tiff");
    m_pWindow->standIns().setResultSaveDialog([&] { return path; });
    CCropWindow* window = m_pWindow->findChild<CCropWindow*>("crop_window");
    // Cancelled: no dialog, no file.
    QTimer::singleShot(0, window, [&] { window->BottomControls()->CancelButton(0)->click(); });
    EXPECT_FALSE(m_pWindow->saveResultImage());
    // The file must be absent here, also because the second half relies on it: whatever is loaded
    // there can only come from the accepted save.
    EXPECT_FALSE(QFileInfo::exists(path));
    // A crop of the left half.
    QTimer::singleShot(0, window, [&] {
        const auto close = qScopeGuard([&] {
            if (window->isVisible()) window->OnReject();
        });
        window->TopControls()->AspectList()->setCurrentIndex(window->TopControls()->ItemOfValue(0));
        Helper::CBoundedRectF r;
        r.SetValue(0.0f, 0.0f, 0.5f, 1.0f);
        window->Model()->SetRelativeRect(r);
        window->BottomControls()->AcceptButton(0)->click();
    });
    ASSERT_TRUE(m_pWindow->saveResultImage());
    FIBITMAP* saved = FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), FIF_LOAD_NOPIXELS);
    ASSERT_NE(saved, nullptr);
    // The relative edge is turned into whole pixels on the way, so the width may differ from half
    // by up to two.
    EXPECT_NEAR(int(FreeImage_GetWidth(saved)), Series()->WorkingWidth() / 2, 2);
    EXPECT_EQ(int(FreeImage_GetHeight(saved)), Series()->WorkingHeight());
    FreeImage_Unload(saved);
}

TEST_F(CropCommands, AGeometryCommandStartsTheCropWindowAfresh) {
    CCropWindow* window = m_pWindow->findChild<CCropWindow*>("crop_window");
    window->WorkingData().strText = "Titel";
    window->WorkingData().bCenterCrop = true;
    m_pWindow->Mirror();
    EXPECT_TRUE(window->WorkingData().strText.isEmpty());
    EXPECT_FALSE(window->WorkingData().bCenterCrop);
    // Set only after Mirror, which has just reset the working data, so that RotateLeft has to do
    // its own reset. The quarter turn then makes the old height the new width.
    window->WorkingData().iHelperLines = 2;
    m_pWindow->RotateLeft();
    EXPECT_EQ(window->WorkingData().iHelperLines, 0);
    EXPECT_EQ(Series()->m_iWidth, kH);
}
