// The grey savers of the main window: the 16-bit files hold the exact samples (read back), the
// depth map is saved as its green samples, the dialog's start folder and the folder memory,
// the preconditions and a cancelled dialog.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <vector>

#include "app/progress.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_inputs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "mainwindow/options/hdr_options_window.h"
#include "mainwindow_test_env.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

// Stateless, so a plain function pointer is enough: SetUp installs it through
// SetProgressDisplayQuery and TearDown takes it out again with nullptr.
int GreyDisplayNever() { return 0; }

struct SGreyDialogCall {
    QString caption, path, filter, selected;
};

// The samples of a saved file, as RGB with 16 bits (8-bit files scaled by 257); empty when the
// file cannot be read.
std::vector<quint16> GreyReadBack(const QString& path, int* width, int* height, int* bits) {
    std::vector<quint16> samples;
    const QByteArray name = QFile::encodeName(path);
    // FreeImage judges the format by the file's signature, not by its ending. A file that is
    // missing or not recognised gives FIF_UNKNOWN, and the load is then skipped.
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(name.constData(), 0);
    FIBITMAP* bitmap = format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, name.constData(), 0);
    // On this path the three out values stay as the caller set them, so the tests start them at 0
    // and look at the size of the result first.
    if (!bitmap) return samples;
    *width = int(FreeImage_GetWidth(bitmap));
    *height = int(FreeImage_GetHeight(bitmap));
    *bits = FreeImage_GetImageType(bitmap) == FIT_RGB16 ? 16 : int(FreeImage_GetBPP(bitmap)) / 3;
    for (int y = 0; y < *height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(bitmap, *height - 1 - y);
        for (int x = 0; x < *width; ++x) {
            if (*bits == 16) {
                // The cast comes before the addition, so + x steps over whole pixels of three
                // 16-bit samples and not over bytes.
                const auto* p = reinterpret_cast<const FIRGB16*>(row) + x;
                samples.insert(samples.end(), {p->red, p->green, p->blue});
            } else {
                // Expects 24 bits per pixel. The order of the channels within a pixel depends on
                // the platform, hence the FI_RGBA constants instead of 0, 1 and 2.
                const BYTE* p = row + x * 3;
                // 257 spreads 0..255 over the full 16-bit range: 255 * 257 = 65535 and 128 * 257 =
                // 32896, so the cast never cuts anything off.
                samples.insert(samples.end(), {quint16(p[FI_RGBA_RED] * 257), quint16(p[FI_RGBA_GREEN] * 257),
                                               quint16(p[FI_RGBA_BLUE] * 257)});
            }
        }
    }
    FreeImage_Unload(bitmap);
    return samples;
}

// Runs the savers of a real main window with the file dialog replaced. A test puts the wanted file
// name into m_sAnswer, calls a saver, then looks at the recorded call in m_Calls and reads the
// written file back. An empty answer stands for a cancelled dialog.
class GreySavers : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the window is built: the folder remembered by one test would
        // otherwise be the start folder of the next.
        ClearSettingsFolder();
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&GreyDisplayNever);
        GUI::SetMessageBoxRunner([](QMessageBox&) {});
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        // The answer is read when the dialog is asked for, so a test can change m_sAnswer between
        // two saves. *selected is left as it came, which means the saver sees no change of filter.
        m_pWindow->standIns().setSaveFileName([this](const QString& caption, const QString& path, const QString& filter,
                                                QString* selected) {
            m_Calls.push_back({caption, path, filter, selected ? *selected : QString()});
            return m_sAnswer;
        });
    }
    void TearDown() override {
        m_pWindow.reset();
        GUI::SetMessageBoxRunner(nullptr);
        SetProgressDisplayQuery(nullptr);
    }
    // Opens the settings anew on each call, so the value is the one stored by the latest save;
    // empty when none has been stored.
    QString LastDialogFolder() {
        return QSettings(SettingsFolder() + "lastsaveformat.ini", QSettings::IniFormat).value("lastDialogPath").toString();
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<HDRMainWindow> m_pWindow;
    std::vector<SGreyDialogCall> m_Calls;
    QString m_sAnswer;
};

TEST_F(GreySavers, MaskKeepsItsExact16BitSamplesInAllThreeChannels) {
    const int w = 37, h = 23;
    std::vector<quint16> mask(size_t(w) * h);
    // Spreads neighbouring samples far apart, with both bytes in use: i = 2 gives 15470 and i = 3
    // gives 55974. A detour through 8 bits would therefore show.
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = quint16((i * 2654435761u) >> 16);
    // The two ends of the range are fixed at known places; the 8-bit check at the end of the test
    // relies on them.
    mask[0] = 0;
    mask[1] = 65535;
    const std::vector<quint16> before = mask;
    for (const char* ending : {".tiff", ".png"}) {
        m_sAnswer = m_Dir.filePath(QString("mask") + ending);
        m_pWindow->saveMask(w, h, mask.data());
        int rw = 0, rh = 0, bits = 0;
        const std::vector<quint16> back = GreyReadBack(m_sAnswer, &rw, &rh, &bits);
        // 37 * 23 * 3 = 2553 samples. The test must stop here if the file could not be read, since
        // the loop below indexes into the result.
        ASSERT_EQ(back.size(), mask.size() * 3) << ending;
        EXPECT_EQ(rw, w);
        EXPECT_EQ(rh, h);
        EXPECT_EQ(bits, 16) << ending;
        // Mismatches are counted, so a broken writer gives one message per format and not up to
        // 2553.
        size_t wrong = 0;
        for (size_t i = 0; i < mask.size(); ++i)
            for (int c = 0; c < 3; ++c) wrong += back[i * 3 + c] != mask[i];
        EXPECT_EQ(wrong, 0u) << ending;
    }
    EXPECT_EQ(mask, before) << "the caller's mask is only read";
    // As an 8-bit TIFF the writer reduces it.
    m_sAnswer = m_Dir.filePath("mask8.tif");
    m_pWindow->saveMask(w, h, mask.data());
    int rw = 0, rh = 0, bits = 0;
    const std::vector<quint16> back = GreyReadBack(m_sAnswer, &rw, &rh, &bits);
    ASSERT_EQ(back.size(), mask.size() * 3);
    EXPECT_EQ(bits, 8);
    // Index 3 is the red sample of pixel 1, where the mask holds 65535: it becomes 255 and is
    // scaled back to 65535. Only the two extremes are compared, because values between them lose
    // their low byte.
    EXPECT_EQ(back[3], 65535);
    EXPECT_EQ(back[0], 0);
}

TEST_F(GreySavers, DepthMapIsSavedAsItsGreenSamples) {
    // Without a series, or with an empty depth map, nothing happens (no dialog).
    m_sAnswer = m_Dir.filePath("depth.tiff");
    m_pWindow->saveDepthMap();
    auto* series = new CExposureSeries();
    // Kept so that the window can get its own series back before the test deletes the one it made.
    CExposureSeries* previous = m_pWindow->exposureSeries();
    m_pWindow->setExposureSeries(series);
    m_pWindow->saveDepthMap();
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_FALSE(QFileInfo::exists(m_sAnswer));

    const int w = 19, h = 11;
    series->m_iDepthMapWidth = w;
    series->m_iDepthMapHeight = h;
    series->m_vDepthMap.resize(size_t(w) * h * 3);
    // Red and blue are constant and only green varies, so taking another channel or a mean would
    // be noticed. The largest sample is 208 * 313 + 7 = 65111, so the cast does not wrap.
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        series->m_vDepthMap[i * 3] = 11;
        series->m_vDepthMap[i * 3 + 1] = quint16(i * 313 + 7);
        series->m_vDepthMap[i * 3 + 2] = 65000;
    }
    m_pWindow->saveDepthMap();
    ASSERT_EQ(m_Calls.size(), 1u);
    EXPECT_EQ(m_Calls[0].caption, "Tiefenkarte speichern");
    EXPECT_TRUE(m_Calls[0].path.endsWith("/MyImage_depthmap")) << m_Calls[0].path.toStdString();
    EXPECT_EQ(m_Calls[0].filter, "TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;TIFF 16-Bit (*.tiff);;PNG 16-Bit (*.png)");
    EXPECT_EQ(m_Calls[0].selected, "TIFF 16-Bit (*.tiff)");
    int rw = 0, rh = 0, bits = 0;
    const std::vector<quint16> back = GreyReadBack(m_sAnswer, &rw, &rh, &bits);
    ASSERT_EQ(back.size(), size_t(w) * h * 3);
    EXPECT_EQ(bits, 16);
    for (size_t i = 0; i < size_t(w) * h; ++i)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(back[i * 3 + c], quint16(i * 313 + 7)) << i;
    // The window must let go of the test's series before it is deleted, or it would hold a
    // dangling pointer.
    m_pWindow->setExposureSeries(previous);
    delete series;
}

TEST_F(GreySavers, FocusPeakingMaskIsWrittenAsItIsAndNeedsABuffer) {
    const int w = 8, h = 6;
    std::vector<quint16> rgb(size_t(w) * h * 3);
    // i / 3 is the pixel number: pixel 0 is black, pixel 1 white and so on. With the even width of
    // 8 this gives vertical stripes.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = quint16((i / 3) % 2 ? 65535 : 0);
    m_sAnswer = m_Dir.filePath("peaking.tiff");
    // Each of the three calls breaks one condition and keeps the other two, so each check is
    // proved on its own, before a dialog opens.
    m_pWindow->saveFocusPeakingMask(0, h, rgb.data());
    m_pWindow->saveFocusPeakingMask(w, 0, rgb.data());
    m_pWindow->saveFocusPeakingMask(w, h, nullptr);
    EXPECT_TRUE(m_Calls.empty());
    m_pWindow->saveFocusPeakingMask(w, h, rgb.data());
    ASSERT_EQ(m_Calls.size(), 1u);
    EXPECT_EQ(m_Calls[0].caption, "Focus-Peaking Maske speichern");
    EXPECT_TRUE(m_Calls[0].path.endsWith("/Focus Peaking Maske"));
    EXPECT_EQ(m_Calls[0].selected, "TIF 8-Bit (*.tif)");
    int rw = 0, rh = 0, bits = 0;
    // One comparison covers size, row order and channels. The depth is not checked: 0 and 65535
    // come back the same from 8 and from 16 bits.
    EXPECT_EQ(GreyReadBack(m_sAnswer, &rw, &rh, &bits), rgb);
}

TEST_F(GreySavers, StartFolderAndFolderMemory) {
    std::vector<quint16> mask(4 * 4, 1234);
    const QString chosen = m_Dir.filePath("chosen");
    QDir().mkpath(chosen);
    // No results folder: the chosen folder is remembered and the next dialog starts there.
    m_sAnswer = chosen + "/first.tiff";
    m_pWindow->saveMask(4, 4, mask.data());
    EXPECT_EQ(LastDialogFolder(), chosen);
    m_sAnswer.clear();  // cancelled: nothing written, nothing stored
    m_pWindow->saveMask(4, 4, mask.data());
    ASSERT_EQ(m_Calls.size(), 2u);
    EXPECT_EQ(m_Calls[1].path, chosen + "/MyImage_mask");
    EXPECT_EQ(LastDialogFolder(), chosen);

    // A results folder: every dialog starts there and the memory stays; the mask dialog starts
    // in the hand-over's source folder when there is one.
    const QString results = m_Dir.filePath("results");
    QDir().mkpath(results);
    // The next line dereferences the same lookup, so a missing options window has to end the test
    // here.
    ASSERT_NE(WindowPart<HDROptionsWindow>(*m_pWindow, "options_window"), nullptr);
    WindowPart<HDROptionsWindow>(*m_pWindow, "options_window")->m_pPathLineEdit[3]->setText(results);
    // Lies neither in the results folder nor in the remembered one, so a save that wrongly stored
    // its folder would change LastDialogFolder() below.
    m_sAnswer = m_Dir.filePath("elsewhere.tiff");
    std::vector<quint16> rgb(4 * 4 * 3, 99);
    m_pWindow->saveFocusPeakingMask(4, 4, rgb.data());
    EXPECT_EQ(m_Calls.back().path, results + "/Focus Peaking Maske");
    m_pWindow->saveMask(4, 4, mask.data());
    EXPECT_EQ(m_Calls.back().path, results + "/MyImage_mask");
    m_pWindow->sessionPaths().source = m_Dir.filePath("source");
    m_pWindow->saveMask(4, 4, mask.data());
    EXPECT_EQ(m_Calls.back().path, m_Dir.filePath("source") + "/MyImage_mask");
    // The source folder is still set here, yet this dialog starts in the results folder: only the
    // mask dialog gives the source precedence.
    m_pWindow->saveFocusPeakingMask(4, 4, rgb.data());
    EXPECT_EQ(m_Calls.back().path, results + "/Focus Peaking Maske");
    EXPECT_EQ(LastDialogFolder(), chosen);
    EXPECT_TRUE(QFileInfo::exists(m_sAnswer));
}

}  // namespace
