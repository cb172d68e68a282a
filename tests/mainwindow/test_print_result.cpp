// Printing the result through a printer that writes a PDF file: the placement rule, the page's
// orientation, the picture where the rule puts it (the page rendered with pdftoppm), the full
// size printed from preview mode with the view restored, and the warning without an image.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/app_state.h"
#include "app/progress.h"
#include "docks/hdr_image_preview.h"
#include "gui/gui_buttons.h"
#include "gui/gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "mainwindow/result_printer.h"
#include "mainwindow_test_env.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

// Checks printing from the main window and through the printer class alone. The fixture replaces
// the print dialog by a callback that records the printer's set-up and the view's state at that
// moment, sends the output to a PDF file and answers with a flag the test chooses; message boxes
// are collected as text instead of being shown. The tests then compare these records, the PDF
// rendered to pixels and the view after printing. The last test needs no window: a stub host logs
// the order in which the printer calls it.
int PrintDisplayNever() { return 0; }

// State seen while the dialog is up, between the switch to full size and the return to the old
// view. The preview flags start as true, so a test expecting false relies on values really
// recorded.
struct SPrintCall {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int resolution = 0;
    bool previewMode = true;
    bool previewButtonChecked = true;
};

class PrintResult : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&PrintDisplayNever);
        // The runner's lambda captures nothing and reaches the list through this static pointer.
        // It is set anew in each SetUp because gtest builds a new fixture object for every test.
        static QStringList* s_boxes = nullptr;
        s_boxes = &m_Boxes;
        GUI::SetMessageBoxRunner([](QMessageBox& box) { s_boxes->append(box.windowTitle() + "|" + box.text()); });
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        // The output is set up even when the dialog is then refused, so a missing PDF shows that
        // nothing was printed. The file name is read at the time of the call, which is why it may
        // be assigned further down.
        m_pWindow->printer().setPrintDialog([this](QPrinter& printer) {
            SPrintCall call;
            call.orientation = printer.pageLayout().orientation();
            call.resolution = printer.resolution();
            call.previewMode = AppStateSingleton()->m_bPreviewMode;
            call.previewButtonChecked =
                WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview")->m_pPreviewModeButton->isChecked();
            m_Calls.push_back(call);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_sPdf);
            // Full page puts the origin at the paper's corner instead of the margins; the pixel
            // check below measures from that corner.
            printer.setFullPage(true);
            return m_bAccept;
        });
        m_sPdf = m_Dir.filePath("print.pdf");
    }
    void TearDown() override {
        // The window goes first, while the message box and progress hooks are still in place.
        m_pWindow.reset();
        GUI::SetMessageBoxRunner(nullptr);
        SetProgressDisplayQuery(nullptr);
    }
    // A picture: a dark blue frame of 4 % around a red-to-green gradient.
    QString Picture(const QString& name, int width, int height) {
        const QString path = m_Dir.filePath(name);
        FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
        for (int y = 0; y < height; ++y) {
            BYTE* row = FreeImage_GetScanLine(bitmap, y);
            for (int x = 0; x < width; ++x) {
                // Integer division gives the frame width: 1200 x 800 has 48 columns at each side
                // and 32 rows at top and bottom.
                const bool frame = x < width / 25 || x >= width - width / 25 || y < height / 25 || y >= height - height / 25;
                row[x * 3 + FI_RGBA_RED] = frame ? 10 : BYTE(255 * x / width);
                // FreeImage's row 0 is the bottom one, so green rises towards the top of the
                // picture.
                row[x * 3 + FI_RGBA_GREEN] = frame ? 10 : BYTE(255 * y / height);
                row[x * 3 + FI_RGBA_BLUE] = frame ? 120 : 40;
            }
        }
        EXPECT_TRUE(FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(path).constData(), 0));
        FreeImage_Unload(bitmap);
        return path;
    }
    void Open(int width, int height) {
        m_pWindow->loadExposureLatitude({Picture(QString("picture %1x%2.tif").arg(width).arg(height), width, height)});
        ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<HDRMainWindow> m_pWindow;
    std::vector<SPrintCall> m_Calls;
    QStringList m_Boxes;
    QString m_sPdf;
    bool m_bAccept = true;
};

TEST_F(PrintResult, PlacementFitsCentresAndLeavesFivePercent) {
    // First case: 2000 x 1000 fitted into 1000 x 1400 is 1000 x 500, starting at y = 450. Taking 5
    // % off each side leaves 900 x 450 at (50, 475). Small pictures are enlarged (300 becomes
    // 900), the viewport's own offset is added, and a zero width gives an empty rectangle.
    struct Case {
        QRect viewport;
        int w, h;
        QRect expected;
    } cases[] = {
        {QRect(0, 0, 1000, 1400), 2000, 1000, QRect(50, 475, 900, 450)},
        {QRect(0, 0, 1000, 1400), 1000, 2000, QRect(185, 70, 630, 1260)},
        {QRect(0, 0, 1000, 1000), 300, 300, QRect(50, 50, 900, 900)},
        {QRect(10, 20, 1000, 1400), 2000, 1000, QRect(60, 495, 900, 450)},
        {QRect(0, 0, 23, 16), 640, 520, QRect(2, 0, 17, 14)},
        {QRect(0, 0, 1000, 1400), 0, 1000, QRect()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CResultPrinter::placement(c.viewport, c.w, c.h), c.expected)
            << c.w << "x" << c.h << " in " << c.viewport.width() << "x" << c.viewport.height();
}

TEST_F(PrintResult, OrientationFollowsThePicture) {
    // Only a picture wider than tall turns the page; a square one stays portrait.
    struct Case {
        int w, h;
        QPageLayout::Orientation orientation;
    } cases[] = {{660, 500, QPageLayout::Landscape}, {500, 660, QPageLayout::Portrait}, {560, 560, QPageLayout::Portrait}};
    m_bAccept = false;  // only the printer's set-up is looked at
    for (const Case& c : cases) {
        Open(c.w, c.h);
        m_Calls.clear();
        m_pWindow->printResultImage();
        ASSERT_EQ(m_Calls.size(), 1u);
        EXPECT_EQ(m_Calls[0].orientation, c.orientation) << c.w << "x" << c.h;
        EXPECT_EQ(m_Calls[0].resolution, 2);
    }
    EXPECT_FALSE(QFileInfo::exists(m_sPdf)) << "a cancelled dialog prints nothing";
    EXPECT_TRUE(m_Boxes.isEmpty());
}

TEST_F(PrintResult, PrintsTheFullSizePictureWhereThePlacementPutsIt) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
    Open(1200, 800);
    HDRImagePreview* preview = WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview");
    ASSERT_NE(preview, nullptr);
    // Preview mode on, a zoom of its own.
    if (!preview->m_pPreviewModeButton->isChecked()) preview->m_pPreviewModeButton->toggle();
    ASSERT_TRUE(AppStateSingleton()->m_bPreviewMode);
    preview->zoomInClicked();
    preview->zoomInClicked();
    // Read after the two zoom steps and compared again after printing, since the switch to full
    // size must not lose it.
    const int zoom = preview->zoomPercent();

    m_pWindow->printResultImage();
    ASSERT_EQ(m_Calls.size(), 1u);
    EXPECT_FALSE(m_Calls[0].previewMode) << "the full-size picture is printed";
    EXPECT_FALSE(m_Calls[0].previewButtonChecked);
    EXPECT_TRUE(preview->m_pPreviewModeButton->isChecked()) << "preview mode is back";
    EXPECT_TRUE(AppStateSingleton()->m_bPreviewMode);
    EXPECT_EQ(preview->zoomPercent(), zoom);
    EXPECT_TRUE(m_Boxes.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(m_sPdf));

    // The page at 20 dots per inch: one unit of the printer's 2 dpi is 10 pixels.
    const QString prefix = m_Dir.filePath("page");
    QProcess render;
    // With -singlefile the picture is named after the prefix without a page number, so page.png
    // can be opened directly.
    render.start("pdftoppm", {"-r", "20", "-png", "-singlefile", m_sPdf, prefix});
    ASSERT_TRUE(render.waitForFinished(30000));
    QImage page(prefix + ".png");
    ASSERT_FALSE(page.isNull());
    // Kept before the checks, so the page can be looked at when one of them fails.
    page.save(ArtefactFolder() + "/print_result_page.png");
    EXPECT_GT(page.width(), page.height()) << "landscape";
    // The inked area.
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    // Finds the bounding box of the dark pixels. The frame colour (10, 10, 120) has a grey value
    // of about 27, far below 200, so the frame sets the box; on an empty page right stays -1.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "nothing printed";
    // The page in printer units (A4 or Letter at 2 dpi, rounded) and the rule's rectangle, in
    // pixels.
    const QRect viewport(0, 0, qRound(page.width() / 10.0), qRound(page.height() / 10.0));
    const QRect placed = CResultPrinter::placement(viewport, 1200, 800);
    // The tolerance of 10 pixels is one printer unit, which covers the rounding to whole units.
    EXPECT_NEAR(left, placed.left() * 10, 10);
    EXPECT_NEAR(top, placed.top() * 10, 10);
    // The last inked pixel is inclusive, so 1 is added to compare it with the outer edge, left
    // plus width.
    EXPECT_NEAR(right + 1, (placed.left() + placed.width()) * 10, 10);
    EXPECT_NEAR(bottom + 1, (placed.top() + placed.height()) * 10, 10);
    // The frame is dark blue, the middle is the gradient (red rising to the right).
    const QRgb frame = page.pixel(left + 1, (top + bottom) / 2);
    EXPECT_GT(qBlue(frame), qRed(frame) + 40);
    const int cy = (top + bottom) / 2;
    // An eighth of the width lies inside the 4 % frame. Red should be about 223 at the right and
    // 31 at the left, so a difference of 100 leaves room for resampling.
    EXPECT_GT(qRed(page.pixel(right - (right - left) / 8, cy)), qRed(page.pixel(left + (right - left) / 8, cy)) + 100);
}

TEST_F(PrintResult, WithoutAnImageTheAcceptedDialogShowsTheWarning) {
    // No picture has been opened. The dialog still appears, and the warning follows only once it
    // is accepted.
    m_pWindow->printResultImage();
    ASSERT_EQ(m_Calls.size(), 1u);
    EXPECT_EQ(m_Boxes, QStringList{"Warnung|Nicht genug Arbeitsspeicher vorhanden."});
    EXPECT_FALSE(QFileInfo::exists(m_sPdf)) << "nothing printed";
    m_Boxes.clear();
    m_bAccept = false;
    m_pWindow->printResultImage();
    EXPECT_TRUE(m_Boxes.isEmpty()) << "a cancelled dialog says nothing";
}

// The printer with a stub window: the view goes to full size before the image is asked for and
// comes back after the dialog, whatever the dialog answered; the image's shape sets the page.
TEST(ResultPrinter, AsksTheHostInOrderAndRestoresTheView) {
    QStringList calls, boxes;
    static QStringList* s_boxes = nullptr;
    s_boxes = &boxes;
    GUI::SetMessageBoxRunner([](QMessageBox& box) { s_boxes->append(box.text()); });
    std::vector<quint16> pixels(size_t(40) * 20 * 3, 30000);
    int width = 40, height = 20;
    bool withImage = true;
    CResultPrinter::SHost host;
    // Switching to full size hands back the function that undoes it, so the log shows when the
    // printer calls that function.
    host.showFullSize = [&calls]() -> std::function<void()> {
        calls << "full size";
        return [&calls] { calls << "restore"; };
    };
    // The size is filled in even when no pixels are returned, so the page can still be oriented by
    // it.
    host.shownImage = [&](int& w, int& h) -> const quint16* {
        calls << "image";
        w = width;
        h = height;
        return withImage ? pixels.data() : nullptr;
    };
    CResultPrinter printer(host);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool accept = false;
    printer.setPrintDialog([&](QPrinter& p) {
        calls << "dialog";
        orientation = p.pageLayout().orientation();
        return accept;
    });

    printer.print();
    // The dialog was refused here, and the view is restored all the same.
    EXPECT_EQ(calls, (QStringList{"full size", "image", "dialog", "restore"}));
    EXPECT_EQ(orientation, QPageLayout::Landscape);
    EXPECT_TRUE(boxes.isEmpty());

    // No image, taller than wide, the dialog accepted: portrait and the warning, the view back.
    calls.clear();
    withImage = false;
    // Swapping the sides makes the expected orientation differ from the one left by the first
    // round, so an old value cannot pass.
    width = 20;
    height = 40;
    accept = true;
    printer.print();
    EXPECT_EQ(calls, (QStringList{"full size", "image", "dialog", "restore"}));
    EXPECT_EQ(orientation, QPageLayout::Portrait);
    EXPECT_EQ(boxes, QStringList{"Nicht genug Arbeitsspeicher vorhanden."});
    // The runner points to a local list and must not outlive this test.
    GUI::SetMessageBoxRunner(nullptr);
}

}  // namespace
