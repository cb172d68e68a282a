// The LUT area's exchange and derivation: Hald export and import (sizes, refused pictures, the
// round trip within one step of the file's depth, an identity made by ImageMagick), the LUT
// database (listing, stored folder, refused names, the replace question, real file names), LUTs
// from a picture and from the image difference, and the database browser run in the real variant
// browser.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "browser_test_script.h"
#include "core/mp_imagefile.h"
#include "core/mp_settings.h"
#include "docks/hdr_lut_area.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "gui_inputs.h"
#include "gui_services.h"
#include "mainwindow/resultwriter.h"
#include "modules/auxiliary/hdr_algorithm_browser.h"
#include "postprocessing/lut/pp_lut_database.h"
#include "postprocessing/panels/pp_panel_host.h"
#include "postprocessing/pp_blend_modes.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

// Stands in for the window behind the LUT area. Actions are only logged by name in `calls`, so a
// test can check that one ran, how often, or that it never did, while pictures come from plain
// vectors the test fills.
class LxHost : public PPPanelHost {
public:
    QStringList calls;
    CPostProcessing pp;
    std::vector<u16> current, hdr;
    int cw = 0, ch = 0, hw = 0, hh = 0;
    bool preview = false, realTime = false;
    bool presetsDockVisible() const override { return true; }
    void stopPreviewGeneration() override { calls << "stop"; }
    void invalidatePreviews(bool) override { calls << "invalidate"; }
    CPostProcessing* currentPostProcessing() override { return &pp; }
    void updateCurrentPostProcessing() override { calls << "update"; }
    // The size is written even when the picture is missing, and an empty vector gives a null
    // pointer. Nothing ties `cw` and `ch` to the vector's length, so a test has to set them
    // together: 64 by 48 needs 64 * 48 * 3 = 9216 values.
    const u16* getCurrentImage(int* w, int* h) override {
        *w = cw;
        *h = ch;
        return current.empty() ? nullptr : current.data();
    }
    const u16* getHDRImage(int* w, int* h) override {
        *w = hw;
        *h = hh;
        return hdr.empty() ? nullptr : hdr.data();
    }
    void recalculateHDR(bool, bool) override { calls << "recalculateHDR"; }
    bool isPreviewMode() const override { return preview; }
    // Each call flips the flag and adds one "preview" entry. A handler that leaves the mode for
    // its work and returns to it therefore shows an unchanged flag and two entries, which is how
    // the difference test tells it from a handler that did nothing.
    void togglePreviewMode() override {
        preview = !preview;
        calls << "preview";
    }
    bool isRealTimeChecked() const override { return realTime; }
    void toggleRealTime() override {
        realTime = !realTime;
        calls << "realtime";
    }
};

// Answers whether confirmation questions are asked. It starts at true so that the tests see the
// boxes; the replace test turns it off to check the path without a question.
class LxQueries : public GUI::ISettingsProvider {
public:
    bool queries = true;
    bool AlwaysShowSecurityQueries() const override { return queries; }
};

// A table whose output swaps red and blue: linear, so every interpolation of it is exact.
void LxSwapLut(CCurrentLut& lut, int n) {
    // Only the size is set here and the table is not resized, so `m_fLUT` must already have room
    // for n * n * n * 3 floats. The size n must be at least 2, because the values are divided by n
    // - 1.
    lut.m_iLUTSize = n;
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                // Red runs fastest, then green, then blue, with three floats per node. With n = 17
                // the node r = 1, g = 2, b = 3 has the number 1 + 34 + 867 = 902 and starts at
                // float 2706. HeldMaxError reads the table with the same formula.
                float* e = &lut.m_fLUT[((size_t)r + (size_t)g * n + (size_t)b * n * n) * 3];
                e[0] = float(b) / float(n - 1);
                e[1] = float(g) / float(n - 1);
                e[2] = float(r) / float(n - 1);
            }
}

// Builds the text of a cube file holding an identity multiplied by `scale`, red running fastest.
// The scale makes files distinguishable after loading: with n = 2 the last of the 8 nodes is
// (scale, scale, scale), so float 7 * 3 = 21 of the loaded table is the scale itself.
QByteArray LxCube(int n, float scale) {
    QByteArray t = "LUT_3D_SIZE " + QByteArray::number(n) + "\n";
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                t += QByteArray::number(scale * r / (n - 1), 'f', 6) + " " + QByteArray::number(scale * g / (n - 1), 'f', 6) +
                     " " + QByteArray::number(scale * b / (n - 1), 'f', 6) + "\n";
    return t;
}

// Each test gets a fresh area whose dialogs, messages and file writing are replaced by callbacks.
// A test sets the answer strings first, presses a button handler, then reads what was recorded, so
// no window ever waits for a user.
class LutExchange : public ::testing::Test {
protected:
    void SetUp() override {
        // The provider and the message box runner are set globally and refer to this fixture, so
        // TearDown has to take both back before the fixture is gone.
        GUI::SetSettingsProvider(&queries);
        area = std::make_unique<HDRLutArea>(1920);
        area->host = &host;
        // The closing slash matters, since file names are appended directly to this path. The
        // settings have a folder of their own so that a listing of it shows nothing but what the
        // area stored there.
        area->userSettingsPath = dir.filePath("settings") + "/";
        QDir().mkpath(area->userSettingsPath);
        area->reportUsage = [this](const char* code) { usage << code; };
        // Uses the real result writer instead of a recorder, because the Hald and temporary
        // picture tests need files on disk that can be loaded again.
        area->writeImage = [](const QString& file, const quint16* pixels, int width, int height) {
            return CResultWriter().writeResultImage(file, pixels, 100, false, nullptr, width, height, QString(),
                                                    nullptr);
        };
        area->showMessage = [this](const QString& title, const QString& text) { messages << title + "|" + text; };
        // The proposed name is recorded before the answer is returned. An empty `proposals` list
        // therefore proves that the file dialog was never reached.
        area->getSaveFileName = [this](const QString&, const QString& proposed, const QString&) {
            proposals << proposed;
            return saveAnswer;
        };
        // An empty answer stands for a cancelled dialog; the picture test uses this at its end.
        area->selectImageFile = [this] { return openAnswer; };
        area->getText = [this](const QString&, const QString&, const QString&) { return textAnswer; };
        area->getExistingDirectory = [this](const QString&, const QString&) { return folderAnswer; };
        // Message boxes: the button whose text is `answer` is clicked; none closes the box.
        GUI::SetMessageBoxRunner([this](QMessageBox& box) {
            boxes << box.text();
            // Buttons are matched by their exact visible text. If a label changes, nothing is
            // clicked and the box counts as closed, so the test fails on its later expectations
            // and not here. The text of the box is recorded in either case.
            for (QAbstractButton* b : box.buttons())
                if (b->text() == boxAnswer) {
                    b->click();
                    return;
                }
        });
    }
    void TearDown() override {
        GUI::SetMessageBoxRunner(nullptr);
        GUI::SetSettingsProvider(nullptr);
    }
    QString Database() const { return dir.filePath("db") + "/"; }
    // Fills the folder with one small cube file per name and makes it the current database. A
    // second call adds to the files already there, and an empty list leaves an empty folder. The
    // ASSERT inside leaves only this helper, not the calling test.
    void UseDatabase(const QStringList& files) {
        QDir().mkpath(Database());
        for (const QString& f : files) {
            QFile file(Database() + f);
            file.open(QIODevice::WriteOnly);
            // The position in the list decides the content: the first file has scale 0.5, the
            // second 0.6, the third 0.7. Names must differ within a list, since indexOf finds the
            // first match.
            file.write(LxCube(2, 0.5f + 0.1f * float(files.indexOf(f))));
        }
        // A named variable is needed because setLutDatabasePath changes its argument to the
        // normalised form.
        QString folder = Database();
        ASSERT_TRUE(area->setLutDatabasePath(folder));
        area->rescanLUTDatabase();
    }
    // Returns the combo's texts including its two leading rows, the "nothing selected" entry and
    // an empty one. The first database file therefore stands at combo index 2.
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < area->m_pLUTDatabaseComboBox->count(); ++i) items << area->m_pLUTDatabaseComboBox->itemText(i);
        return items;
    }
    // Largest difference of the held table from the identity (red and blue swapped on request);
    // `sampled`: nodes stand for the 256-point grid positions trunc(i 255 / 63).
    float HeldMaxError(int n, bool swapped, bool sampled = false) const {
        // The sampled form uses whole-number division on purpose. Node 1 gives 255 / 63 = 4 and so
        // 4/255, node 62 gives 15810 / 63 = 250 and so 250/255, where even spacing would give 1/63
        // and 62/63.
        const auto value = [&](int i) { return sampled ? float(i * 255 / 63) / 255.0f : float(i) / float(n - 1); };
        float worst = 0.0f;
        for (int b = 0; b < n; ++b)
            for (int g = 0; g < n; ++g)
                for (int r = 0; r < n; ++r) {
                    const float* e = &area->m_fLUT[((size_t)r + (size_t)g * n + (size_t)b * n * n) * 3];
                    const float want[3] = {value(swapped ? b : r), value(g), value(swapped ? r : b)};
                    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(e[c] - want[c]));
                }
        return worst;
    }

    QTemporaryDir dir;
    // Declared before `area`, which keeps a pointer to it. Members are destroyed in reverse order,
    // so the host outlives the area.
    LxHost host;
    LxQueries queries;
    std::unique_ptr<HDRLutArea> area;
    QStringList usage, messages, proposals, boxes;
    QString saveAnswer, openAnswer, textAnswer, folderAnswer, boxAnswer;
};

// ---- Hald images ------------------------------------------------------------------------------------

TEST_F(LutExchange, HaldExportWritesEachSizeAndImportReproducesTheLutWithinOneStep) {
    // The picture side follows from one pixel per node: 25 cubed is 15625 = 125 squared, 64 cubed
    // is 262144 = 512 squared, 256 cubed is 16777216 = 4096 squared. The last case is written with
    // 256 nodes but comes back with 64, so its expected size differs from its button.
    const struct {
        const char* button;
        int side, importedSize;
        const char* ending;
        float step;
        const char* title;
    } cases[] = {{"25 Stuetzpunkte", 125, 25, ".tif", 1.0f / 255.0f, "LUT from Hald-25"},
                 {"64 Stuetzpunkte", 512, 64, ".png", 1.0f / 65535.0f, "LUT from Hald-64"},
                 {"64 Stuetzpunkte", 512, 64, ".tif", 1.0f / 255.0f, "LUT from Hald-64"},
                 {"256 Stuetzpunkte", 4096, 64, ".tif", 1.0f / 255.0f, "LUT from Hald-256"}};
    for (const auto& c : cases) {
        // Starts every case from an empty table, so that a result left by the case before cannot
        // pass as this one's.
        area->clearLUT();
        LxSwapLut(*area, 17);
        area->m_sLUTTitle = "Swap";
        boxAnswer = c.button;
        // The ending is part of the name because side 512 occurs twice, once as PNG and once as
        // TIFF.
        saveAnswer = dir.filePath(QStringLiteral("hald_%1%2").arg(c.side).arg(c.ending));
        area->lutSaveHaldButtonClicked();
        ASSERT_TRUE(QFileInfo::exists(saveAnswer)) << c.button << c.ending;
        // Size and depth as written: 8-bit TIFF, 16-bit PNG.
        const ImageFile::LoadResult written = ImageFile::LoadInProcess(saveAnswer);
        ASSERT_TRUE(written.bitmap) << written.error.toStdString();
        EXPECT_EQ((int)FreeImage_GetWidth(written.bitmap), c.side);
        EXPECT_EQ((int)FreeImage_GetHeight(written.bitmap), c.side);
        EXPECT_EQ(FreeImage_GetImageType(written.bitmap), QString(c.ending) == ".png" ? FIT_RGB16 : FIT_BITMAP);
        // The loaded bitmap belongs to the test and is freed here, after the last look at its size
        // and type.
        FreeImage_Unload(written.bitmap);
        // The proposed name joins the LUT title with the number before the first space of the
        // button text: "25 Stuetzpunkte" gives "Swap_Hald-25".
        EXPECT_TRUE(proposals.last().endsWith(QStringLiteral("/Swap_Hald-%1").arg(QString(c.button).left(QString(c.button).indexOf(' ')))));

        // Without this the exported table would still be held, and the comparison below could pass
        // even if the import did nothing.
        area->clearLUT();
        openAnswer = saveAnswer;
        area->lutLoadFromHaldImageButtonClicked();
        ASSERT_EQ(area->m_iLUTSize, c.importedSize) << c.button << c.ending;
        EXPECT_EQ(area->m_sLUTTitle, c.title);
        // A Hald import leaves no source picture behind, unlike a LUT derived from a picture,
        // which keeps its path for stepping and for deriving again.
        EXPECT_TRUE(area->m_sLUTImagePath.isEmpty());
        // One step of the file's depth, plus the one 16-bit step of the identity's rounding.
        EXPECT_LE(HeldMaxError(c.importedSize, true, c.side == 4096), c.step + 1.0f / 65535.0f + 1e-6f) << c.button << c.ending;
    }
    EXPECT_TRUE(usage.contains("1107_LUTSaveToHald"));
    EXPECT_TRUE(usage.contains("1108_LUTfromHaldImage"));
}

TEST_F(LutExchange, HaldExportIsRefusedWithoutALutAndEndsOnCancel) {
    // Both answers are valid, so the missing LUT is the only thing that can stop the export.
    saveAnswer = dir.filePath("none.tif");
    boxAnswer = "64 Stuetzpunkte";
    area->lutSaveHaldButtonClicked();
    EXPECT_TRUE(boxes.isEmpty()) << "no size question without a LUT";
    EXPECT_FALSE(QFileInfo::exists(saveAnswer));

    LxSwapLut(*area, 5);
    boxAnswer = "Abbrechen";
    area->lutSaveHaldButtonClicked();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(proposals.isEmpty()) << "cancel ends before the file dialog";
    EXPECT_FALSE(QFileInfo::exists(saveAnswer));
}

TEST_F(LutExchange, PicturesThatAreNoHaldImageAreRefusedAndKeepTheLut) {
    LxSwapLut(*area, 9);
    area->m_sLUTTitle = "Kept";
    const std::vector<float> before = area->m_fLUT;
    // The first and third sizes have a known side but are not square. 1000 by 1000 is square and
    // even holds exactly 100 cubed pixels, yet is refused too, so neither a square shape nor a
    // cubic pixel count is enough.
    for (QSize size : {QSize(512, 511), QSize(1000, 1000), QSize(125, 124)}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::gray);
        openAnswer = dir.filePath(QStringLiteral("not_hald_%1x%2.png").arg(size.width()).arg(size.height()));
        ASSERT_TRUE(image.save(openAnswer));
        messages.clear();
        area->lutLoadFromHaldImageButtonClicked();
        ASSERT_EQ(messages.size(), 1) << size.width() << "x" << size.height();
        EXPECT_EQ(messages[0], "Hald Bild zu LUT kovertieren|Es wurde kein gueltiges Hald Bild gefunden.");
        EXPECT_EQ(area->m_iLUTSize, 9);
        EXPECT_EQ(area->m_sLUTTitle, "Kept");
        // Compares the whole vector and not just the used nodes, so a refused picture may not
        // touch any part of the table.
        EXPECT_TRUE(area->m_fLUT == before);
    }
    openAnswer = dir.filePath("missing.png");
    messages.clear();
    area->lutLoadFromHaldImageButtonClicked();
    EXPECT_TRUE(messages.isEmpty()) << "an unreadable file ends silently";
    EXPECT_EQ(area->m_iLUTSize, 9);
}

TEST_F(LutExchange, IdentityMadeByImageMagickImportsAsTheIdentity) {
    const QString convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    // A "convert" on the path may be another program of that name: only ImageMagick's answers
    // its version question with its name.
    QProcess version;
    version.start(convert, {"-version"});
    // waitForFinished also gives false when the program could not be started, so that case ends in
    // the skip as well.
    if (!version.waitForFinished(60000) || version.exitCode() != 0 ||
        !version.readAllStandardOutput().contains("ImageMagick"))
        GTEST_SKIP() << "the convert on the path is not ImageMagick's";
    openAnswer = dir.filePath("h.png");
    QProcess process;
    // Level 8 gives 8 * 8 = 64 nodes per axis in a picture of 512 by 512, which is why the import
    // is expected to hold size 64.
    process.start(convert, {"hald:8", openAnswer});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    QImageReader reader(openAnswer);
    const QImage probe = reader.read();
    // The depth of the PNG is left to the installed program. Qt loads 16-bit colour into one of
    // these two formats, and the allowed error follows from that: 1/65535 for a deep file, 1/255
    // otherwise.
    const bool deep = probe.format() == QImage::Format_RGBX64 || probe.format() == QImage::Format_RGBA64;
    area->lutLoadFromHaldImageButtonClicked();
    ASSERT_EQ(area->m_iLUTSize, 64);
    EXPECT_LE(HeldMaxError(64, false), (deep ? 1.0f / 65535.0f : 1.0f / 255.0f) + 1e-6f);
}

// ---- LUT database -------------------------------------------------------------------------------------

TEST_F(LutExchange, DatabaseListsCubeFilesInCodePointOrderAndKeepsRealFileNames) {
    UseDatabase({"Warm.cube", "cold.CUBE", "notes.txt", "a.cube.cube", ".hidden.cube"});
    EXPECT_EQ(Items(), QStringList({"LUT nichts ausgewählt", "", "Warm", "a", "cold"}));
    // The index is the combo index with its two leading rows, so 4 is the third listed file. The
    // shown text alone could not give the path back, as the ending may be "CUBE" and the file
    // "a.cube.cube" shows as "a".
    EXPECT_EQ(area->lutFilePath(4), Database() + "cold.CUBE");
    EXPECT_EQ(area->lutFilePath(3), Database() + "a.cube.cube");
    area->m_pLUTDatabaseComboBox->setCurrentIndex(4);
    EXPECT_EQ(area->m_iLUTSize, 2) << "the entry's file was read under its real name";
    // "cold.CUBE" is second in the list given to UseDatabase, so its scale is 0.6, found at float
    // 21, the red value of the last node.
    EXPECT_NEAR(area->m_fLUT[21], 0.5f + 0.1f, 1e-5f);

    // A missing folder lists nothing.
    QString gone = dir.filePath("gone");
    area->setLutDatabasePath(gone);
    area->rescanLUTDatabase();
    EXPECT_EQ(Items(), QStringList({"LUT nichts ausgewählt", ""}));
}

TEST_F(LutExchange, StoredFolderIsNormalisedWrittenWholeAndDamagedFilesReadAsDefault) {
    const QString settings = area->userSettingsPath;
    EXPECT_EQ(area->currentLutDatabasePath(), QDir::homePath() + "/QuorvaneData/Lut/");
    // Backslashes become slashes and a closing slash is added, in the caller's variable as well as
    // in the stored value. Other code can then append a file name directly.
    QString folder = "C:\\Looks\\Film";
    ASSERT_TRUE(area->setLutDatabasePath(folder));
    EXPECT_EQ(folder, "C:/Looks/Film/");
    EXPECT_EQ(area->currentLutDatabasePath(), "C:/Looks/Film/");
    EXPECT_EQ(QDir(settings).entryList(QDir::Files), QStringList({"lutdatabasepath.ini"})) << "no temporary file left";

    const struct {
        const char* name;
        // The first content is built with an explicit length because it starts with a zero byte;
        // taken as plain text it would be empty.
        QByteArray content;
    } damaged[] = {{"binary", QByteArray("\x00\xff\xfe[[[=\x01", 9)},
                   {"empty value", "[General]\nLUTDatabasePath=\n"},
                   {"other key", "[General]\nSomething=else\n"}};
    for (const auto& d : damaged) {
        // Truncating matters because each case overwrites the file of the case before, and a
        // longer rest would otherwise remain behind the new content.
        QFile f(settings + "lutdatabasepath.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(d.content);
        f.close();
        EXPECT_EQ(area->currentLutDatabasePath(), HDRLutArea::defaultLutDatabasePath()) << d.name;
    }
}

TEST_F(LutExchange, AddingRefusesNamesLeavingTheFolderAndAsksBeforeReplacing) {
    UseDatabase({"Warm.cube", "cold.CUBE"});
    LxSwapLut(*area, 3);
    area->m_sLUTTitle = "Swap";
    const QStringList before = QDir(Database()).entryList(QDir::Files);
    // Lists the folder above the database, where "../evil" would end up if the name were accepted.
    const QStringList outside = QDir(dir.path()).entryList(QDir::Files);
    // The refusal covers both kinds of separator and two dots anywhere in the name, so "x..y" is
    // refused although it would stay inside the folder.
    for (const char* bad : {"../evil", "a/b", "a\\b", "..", "x..y"}) {
        textAnswer = bad;
        messages.clear();
        area->lutAddDatabaseButtonClicked();
        EXPECT_EQ(messages.size(), 1) << bad;
        EXPECT_EQ(QDir(Database()).entryList(QDir::Files), before) << bad;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), outside) << bad;
    }

    // A new name is written and selected; the held LUT stays as it is.
    textAnswer = "New Look";
    area->lutAddDatabaseButtonClicked();
    EXPECT_TRUE(QFileInfo::exists(Database() + "New Look.cube"));
    EXPECT_EQ(area->m_pLUTDatabaseComboBox->currentText(), "New Look");
    EXPECT_EQ(area->m_iLUTSize, 3);
    EXPECT_TRUE(boxes.isEmpty()) << "no question for a new name";

    // An existing name asks first: "Nein" keeps the file, "Ja" replaces it under its real name.
    const QByteArray coldBefore = [&] {
        // The file is local to the lambda and so closed on return, before the area tries to write
        // to it.
        QFile f(Database() + "cold.CUBE");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    textAnswer = "cold";
    boxAnswer = "Nein";
    area->lutAddDatabaseButtonClicked();
    ASSERT_EQ(boxes.size(), 1);
    QFile cold(Database() + "cold.CUBE");
    ASSERT_TRUE(cold.open(QIODevice::ReadOnly));
    EXPECT_EQ(cold.readAll(), coldBefore);
    // Closed before the replacement, since `cold` is opened again afterwards to read the new
    // content and open fails on a device that is still open.
    cold.close();
    boxAnswer = "Ja";
    area->lutAddDatabaseButtonClicked();
    EXPECT_EQ(boxes.size(), 2);
    ASSERT_TRUE(cold.open(QIODevice::ReadOnly));
    // The files made by UseDatabase have size 2 and the held table has size 3, so this header can
    // only come from the replacement.
    EXPECT_TRUE(cold.readAll().contains("LUT_3D_SIZE 3"));
    EXPECT_FALSE(QDir(Database()).entryList(QDir::Files).contains("cold.cube"));
    EXPECT_EQ(area->m_pLUTDatabaseComboBox->currentText(), "cold");

    // With confirmation queries switched off the replacement happens at once.
    queries.queries = false;
    textAnswer = "Warm";
    area->lutAddDatabaseButtonClicked();
    EXPECT_EQ(boxes.size(), 2);
}

TEST_F(LutExchange, DeletingAndChoosingTheFolder) {
    UseDatabase({"One.cube", "Two.cube", "Three.cube"});
    LxSwapLut(*area, 3);
    // Sorted, the files are One, Three, Two, so index 3 is "Three". The size check at the end
    // relies on this selection not loading the file, whose table has size 2 and not 3.
    area->m_pLUTDatabaseComboBox->SetCurrentIndex(3, true);  // "Three"
    boxAnswer = "Nein";
    area->lutDelDatabaseButtonClicked();
    EXPECT_TRUE(QFileInfo::exists(Database() + "Three.cube"));
    boxAnswer = "Ja";
    area->lutDelDatabaseButtonClicked();
    EXPECT_FALSE(QFileInfo::exists(Database() + "Three.cube"));
    EXPECT_EQ(Items(), QStringList({"LUT nichts ausgewählt", "", "One", "Two"}));
    EXPECT_EQ(area->m_iLUTSize, 3) << "the held LUT stays";

    // Another folder: the question offers the default folder, which is stored at once.
    boxAnswer = "Standardordner";
    messages.clear();
    area->lutSetDatabaseFolderButtonClicked();
    EXPECT_EQ(area->currentLutDatabasePath(), HDRLutArea::defaultLutDatabasePath());
    EXPECT_TRUE(messages.isEmpty());
    // From the default folder the folder dialog comes at once; the message counts the entries.
    boxes.clear();
    // Given without a closing slash; the stored path is compared with Database(), which has one,
    // so the normalising is covered here too.
    folderAnswer = dir.filePath("db");
    area->lutSetDatabaseFolderButtonClicked();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(area->currentLutDatabasePath(), Database());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith("Es wurden 2 LUT Dateien (.cube) importiert.")) << messages[0].toStdString();
}

// ---- LUTs from pictures -------------------------------------------------------------------------

TEST_F(LutExchange, UniformGreyPictureGivesAGreyLutNamedAfterTheFileAndSteppingWraps) {
    // A folder of their own keeps other files out of the sequence that next and previous step
    // through.
    const QString folder = dir.filePath("pictures") + "/";
    QDir().mkpath(folder);
    for (const char* name : {"a_grey.png", "b_grey.png", "c_grey.png"}) {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(QColor(100, 100, 100));
        ASSERT_TRUE(image.save(folder + name));
    }
    openAnswer = folder + "b_grey.png";
    area->lutLoadFromImageButtonClicked();
    ASSERT_EQ(area->m_iLUTSize, 17);
    EXPECT_EQ(area->m_sLUTTitle, "b_grey");
    EXPECT_EQ(area->m_sLUTImagePath, openAnswer);
    // Kind 2 on a grey picture: every node is grey, rising with the input.
    float last = -1.0f;
    for (int i = 0; i < 17; ++i) {
        // Steps along the grey diagonal: one node further in red, green and blue is 1 + 17 + 289 =
        // 307 nodes. For i = 16 this is 4912, the last of the 17 cubed = 4913 nodes.
        const float* e = &area->m_fLUT[((size_t)i * (1 + 17 + 289)) * 3];
        EXPECT_FLOAT_EQ(e[0], e[1]);
        EXPECT_FLOAT_EQ(e[1], e[2]);
        EXPECT_GT(e[0], last);
        last = e[0];
    }
    const float* red = &area->m_fLUT[16 * 3];
    EXPECT_FLOAT_EQ(red[0], red[2]) << "no hue weight: the red node is grey too";
    EXPECT_FALSE(area->m_pLUTImageLabel->pixmap().isNull());
    // The 400 by 200 picture is scaled to the label's height of 150 and keeps its 2 to 1 shape,
    // hence a width of 300.
    EXPECT_NEAR(area->m_pLUTImageLabel->pixmap().height(), 150, 1);
    EXPECT_NEAR(area->m_pLUTImageLabel->pixmap().width(), 300, 2);

    area->lutNextImageButtonClicked();
    EXPECT_EQ(area->m_sLUTTitle, "c_grey");
    area->lutNextImageButtonClicked();
    EXPECT_EQ(area->m_sLUTTitle, "a_grey") << "next on the last wraps to the first";
    area->lutPrevImageButtonClicked();
    EXPECT_EQ(area->m_sLUTTitle, "c_grey");

    // Another size derives again from the same picture; the checked one changes nothing.
    area->m_pLUTSize64Button->click();
    EXPECT_EQ(area->m_iLUTSize, 64);
    EXPECT_FALSE(area->m_pLUTSize17Button->isChecked());
    // Taken after the switch to 64, so that the click on the button already checked has to leave
    // the count unchanged.
    const int updates = int(host.calls.count("update"));
    area->m_pLUTSize64Button->click();
    EXPECT_TRUE(area->m_pLUTSize64Button->isChecked());
    EXPECT_EQ(int(host.calls.count("update")), updates);

    // A cancelled dialog leaves the LUT cleared.
    openAnswer.clear();
    area->lutLoadFromImageButtonClicked();
    EXPECT_EQ(area->m_iLUTSize, 0);
}

TEST_F(LutExchange, LutFromTheCurrentResultWritesTheTemporaryPicture) {
    host.cw = 64;
    host.ch = 48;
    host.current.assign((size_t)64 * 48 * 3, 30000);
    area->lutLoadFromActualImageButtonClicked();
    EXPECT_TRUE(QFileInfo::exists(area->userSettingsPath + "tempResultImage.jpg"));
    EXPECT_EQ(area->m_sLUTTitle, "tempResultImage");
    EXPECT_EQ(area->m_iLUTSize, 17);
}

// ---- LUT from the image difference ----------------------------------------------------------------------

TEST_F(LutExchange, DifferenceOfTheSameImageIsTheIdentityAndOtherSizesEndAsMissing) {
    const int W = 120, H = 90;
    std::vector<u16> img((size_t)W * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            u16* p = &img[((size_t)y * W + x) * 3];
            // The factors use most of the 16-bit range without wrapping: 119 * 550 = 65450, 89 *
            // 730 = 64970 and 255 * 257 = 65535.
            p[0] = u16(x * 550);
            p[1] = u16(y * 730);
            p[2] = u16(((x * 7 + y * 3) % 256) * 257);
        }
    host.current = host.hdr = img;
    host.cw = host.hw = W;
    host.ch = host.hh = H;
    // Both modes start switched on, so that the handler has something to restore.
    host.preview = true;
    host.realTime = true;
    area->lutCreateFromImageDifferenceButtonClicked();
    ASSERT_EQ(area->m_iLUTSize, 64);
    EXPECT_EQ(area->m_sLUTTitle, "Dateiname LUT from Difference");
    float worst = 0.0f;
    for (size_t i = 0; i < (size_t)W * H; i += 3) {
        const u16* p = &img[i * 3];
        size_t node = 0, scale = 1;
        // Finds the node a pixel falls on by truncating each channel to 0..63 and weighting red by
        // 1, green by 64 and blue by 4096. A red value of 65450 gives 62.9 and so node 62.
        for (int c = 0; c < 3; ++c, scale *= 64) node += (size_t)((float)p[c] / 65535.0f * 63.0f) * scale;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(area->m_fLUT[node * 3 + c] - p[c] / 65535.0f));
    }
    // All values that truncate to the same node lie within one step, so the stored value can
    // differ from a pixel's by up to 1/63.
    EXPECT_LE(worst, 1.0f / 63.0f);
    EXPECT_TRUE(host.calls.contains("recalculateHDR"));
    EXPECT_TRUE(host.preview && host.realTime) << "both modes back on";

    // A result of another size ends as for a missing image: no LUT, modes restored.
    host.calls.clear();
    host.cw = W - 1;
    host.current.resize((size_t)(W - 1) * H * 3);
    area->lutCreateFromImageDifferenceButtonClicked();
    EXPECT_EQ(area->m_iLUTSize, 0);
    // The size check has to come before the recalculation, which would otherwise run for nothing.
    EXPECT_FALSE(host.calls.contains("recalculateHDR"));
    EXPECT_TRUE(host.preview && host.realTime);
    EXPECT_EQ(host.calls.count("preview"), 2);
}

// ---- Browsers ---------------------------------------------------------------------------------------------

TEST_F(LutExchange, DatabaseBrowserPicksAnEntryInTheRealVariantBrowser) {
    UseDatabase({"Alpha.cube", "Beta.cube", "Gamma.cube"});
    host.cw = 40;
    host.ch = 30;
    host.current.assign((size_t)40 * 30 * 3, 12345);
    HDRAlgorithmBrowser browser;
    QStringList shown;
    // Passes the call on to the real browser and records the names on the way. The widths show
    // that the variants were computed from the host's 40 pixel wide picture.
    area->chooseVariant = [&](const std::vector<PPLayerModeVariant>& v, const QStringList& names, int current) {
        shown = names;
        EXPECT_EQ(v.size(), 3u);
        for (const PPLayerModeVariant& x : v) EXPECT_EQ(x.width, 40);
        return browser.chooseVariant(v, names, current);
    };
    // Has to be set up before the button handler runs, because the choice is made inside that
    // call. Index 1 counts the database files only, without the combo's two leading rows, and so
    // means Beta.
    BrowserTestScriptDoubleClick(&browser, 1);
    area->lutBrowserButtonClicked();
    EXPECT_EQ(shown, QStringList({"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(area->m_pLUTDatabaseComboBox->currentText(), "Beta");
    ASSERT_EQ(area->m_iLUTSize, 2);
    EXPECT_NEAR(area->m_fLUT[21], 0.6f, 1e-5f) << "Beta's table";
    EXPECT_FALSE(host.preview) << "preview mode switched back";
    EXPECT_EQ(MP_UI_GetBrowserMode(), 0);

    // Closing without a choice reloads the entry selected before.
    area->chooseVariant = [](const std::vector<PPLayerModeVariant>&, const QStringList&, int) { return -1; };
    boxAnswer = "Ja";
    area->lutBrowserButtonClicked();
    EXPECT_EQ(area->m_pLUTDatabaseComboBox->currentText(), "Beta");
    EXPECT_EQ(area->m_iLUTSize, 2);
}

TEST_F(LutExchange, BrowserOfAnEmptyDatabaseSaysSoAndALargeOneIsCapped) {
    UseDatabase({});
    area->lutBrowserButtonClicked();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "kein LUT vorhanden|Es sind keine LUT Stile gespeichert.");

    QStringList many;
    // Three padded digits make the sorted order equal to the numeric one, so the entry at position
    // 511 is "L511".
    for (int i = 0; i < 515; ++i) many << QStringLiteral("L%1.cube").arg(i, 3, 10, QLatin1Char('0'));
    UseDatabase(many);
    // Starts at 0, so that the expected 512 also proves the callback ran. Of the 515 files the
    // last three are not offered, and 511 is the highest valid choice.
    size_t count = 0;
    area->chooseVariant = [&](const std::vector<PPLayerModeVariant>& v, const QStringList& names, int) {
        count = v.size();
        EXPECT_EQ(names.size(), (int)v.size());
        return 511;
    };
    area->lutBrowserButtonClicked();
    EXPECT_EQ(count, 512u);
    EXPECT_EQ(area->m_pLUTDatabaseComboBox->currentText(), "L511");
}

TEST_F(LutExchange, LayerBrowserShowsTheNamedBlendModesAndSelectsTheChoiceSilently) {
    host.cw = 8;
    host.ch = 8;
    host.current.assign((size_t)8 * 8 * 3, 1000);
    QStringList shown;
    area->chooseVariant = [&](const std::vector<PPLayerModeVariant>&, const QStringList& names, int) {
        shown = names;
        return 2;
    };
    int changes = 0;
    QObject::connect(area->m_pLUTLayerComboBox, &QComboBox::currentIndexChanged, [&] { ++changes; });
    area->lutLayerBrowserButtonClicked();
    EXPECT_EQ(shown.size(), kPPBlendModeCount);
    // The combo also holds separator rows without a name. They must not reach the browser, or its
    // positions would no longer match the modes.
    EXPECT_FALSE(shown.contains(QString()));
    EXPECT_EQ(area->m_pLUTLayerComboBox->currentText(), shown[2]);
    // The choice is set without the combo's change signal, so nothing connected to that signal
    // runs as if the user had moved the combo.
    EXPECT_EQ(changes, 0);
}

}  // namespace
