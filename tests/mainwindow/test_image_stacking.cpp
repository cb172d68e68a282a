// Image stacking from the first question to the saved file, with 16-bit TIFFs made here: the
// options file over the answers (last or new settings, cancel at each question), frame kinds,
// order and sizes, the integer and float means, the memory plan with an injected memory size,
// the sharpness check and its log, light-frame matching (shift, rotation, 180 degrees,
// brightness) and the saving loop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <FreeImage.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "app/progress.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "gui_dialogs.h"
#include "mainwindow/image_stacking.h"
#include "services/mp_stack_match.h"

namespace {

// ---- Scripted questions -------------------------------------------------------------------------

struct StackingScript {
    QStringList answers;    // button texts to click, in order; "" closes the box
    QStringList questions;  // the main texts of the boxes shown
};
StackingScript* g_stackingScript = nullptr;

// Records the text before looking for an answer, so a box that gets no answer still shows up in
// questions. An answer is used up even when it is empty or matches no button; in both cases
// nothing is clicked and the function returns without a choice.
void StackingRunner(QMessageBox& box) {
    g_stackingScript->questions << box.text();
    if (g_stackingScript->answers.isEmpty()) return;
    const QString answer = g_stackingScript->answers.takeFirst();
    for (QAbstractButton* b : box.buttons())
        if (!answer.isEmpty() && b->text() == answer) {
            b->click();
            return;
        }
}

// ---- Frames -------------------------------------------------------------------------------------

using StackImage = std::vector<u16>;  // RGB48, rows top-down

// Scanline 0 is the bottom row in FreeImage, while StackImage starts with the top row, so picture
// row y goes to scanline h - 1 - y. For h = 5, row 0 lands in scanline 4.
bool WriteStackTiff(const QString& path, const StackImage& img, int w, int h) {
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp) return false;
    for (int y = 0; y < h; ++y) {
        FIRGB16* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, h - 1 - y));
        for (int x = 0; x < w; ++x) {
            const u16* p = &img[(size_t(y) * w + x) * 3];
            row[x].red = p[0];
            row[x].green = p[1];
            row[x].blue = p[2];
        }
    }
    // The result is held in a variable so that the bitmap is unloaded on a failed save as well.
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    return ok;
}

StackImage FlatStackImage(int w, int h, u16 v) { return StackImage(size_t(w) * h * 3, v); }

// A smooth textured picture of soft blobs (good for threshold bitmaps).
StackImage TexturedStackImage(int w, int h, unsigned seed) {
    // A fixed seed gives the same picture on each call, which lets two tests, or two calls in one
    // test, share a picture by passing the same number.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    struct Blob {
        float x, y, r, a;
    };
    std::vector<Blob> blobs;
    // The braces fix the order of the random draws as x, y, radius, strength; a plain function
    // call would leave it open. The radius runs from 6 to 24 pixels and the strength from -0.5 to
    // 0.5, so blobs brighten or darken.
    for (int i = 0; i < 40; ++i) blobs.push_back({u(rng) * w, u(rng) * h, 6.0f + u(rng) * 18.0f, u(rng) - 0.5f});
    StackImage img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The ramp from 0.45 to almost 0.55 across the width keeps areas without blobs from
            // being quite flat.
            float v = 0.45f + 0.1f * float(x) / float(w);
            for (const Blob& b : blobs) {
                // The squared distance is measured in blob radii: one radius from the centre d2 is
                // 1 and the blob adds about 0.37 of its strength.
                const float d2 = ((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y)) / (b.r * b.r);
                v += b.a * std::exp(-d2);
            }
            // Clamping keeps values between 1310 and 64224, away from black and full white, and
            // makes the conversion to 16 bits well defined.
            const u16 s = u16(std::clamp(v, 0.02f, 0.98f) * 65535.0f);
            u16* p = &img[(size_t(y) * w + x) * 3];
            p[0] = s;
            p[1] = u16(s * 0.9f);
            p[2] = u16(s * 0.8f);
        }
    return img;
}

// Sample of img at (x, y) with bilinear interpolation and clamped edges.
float StackSample(const StackImage& img, int w, int h, float x, float y, int c) {
    // Clamping has to come before the cut to integers, because int() rounds towards zero: x = -0.5
    // would give x0 = 0 and fx = -0.5, a weight outside 0..1. At the right edge x0 and x1 are both
    // w - 1 and fx is 0, so nothing is read past the row.
    x = std::clamp(x, 0.0f, float(w - 1));
    y = std::clamp(y, 0.0f, float(h - 1));
    const int x0 = int(x), y0 = int(y), x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = x - x0, fy = y - y0;
    auto at = [&](int xx, int yy) { return float(img[(size_t(yy) * w + xx) * 3 + c]); };
    return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
}

// The picture moved by (dx, dy), turned by `degrees` around its centre, scaled in brightness.
StackImage MovedStackImage(const StackImage& img, int w, int h, float dx, float dy, float degrees, float gain) {
    // Works backwards: for each target pixel it computes the place in the source to read, so the
    // result has no holes. Pixels whose source lies outside the picture repeat the nearest edge
    // value.
    StackImage out(img.size());
    const float a = degrees * 3.14159265f / 180.0f, cx = (w - 1) * 0.5f, cy = (h - 1) * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Undoes the shift and measures from the centre, since the turn is about that point.
            // With dx = 3 and no turn, target x = 10 reads source x = 7, so the content moves
            // three pixels to the right.
            const float px = x - dx - cx, py = y - dy - cy;
            const float sx = std::cos(a) * px + std::sin(a) * py + cx, sy = -std::sin(a) * px + std::cos(a) * py + cy;
            // The gain can push a sample beyond 16 bits, so the product is clamped before the
            // conversion, which would otherwise be undefined.
            for (int c = 0; c < 3; ++c)
                out[(size_t(y) * w + x) * 3 + c] =
                    u16(std::clamp(StackSample(img, w, h, sx, sy, c) * gain, 0.0f, 65535.0f));
        }
    return out;
}

// Mirrors both axes, which is a turn by 180 degrees and not a mirror image. Pixels are copied
// without interpolation, so the values stay exact.
StackImage TurnedStackImage(const StackImage& img, int w, int h) {
    StackImage out(img.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                out[(size_t(y) * w + x) * 3 + c] = img[(size_t(h - 1 - y) * w + (w - 1 - x)) * 3 + c];
    return out;
}

// The integer shift (within +-4) that best lays `frame` onto `ref` inside a window.
void BestStackShift(const u16* frame, const StackImage& ref, int w, int x0, int y0, int x1, int y1, int* bx,
                    int* by) {
    // Tries all 81 shifts and keeps the one with the smallest sum of absolute green differences.
    // Content lying three pixels to the right of the reference gives bx = 3. Reads are not
    // clamped, so the window must stay at least four pixels away from each border.
    double best = 1e300;
    for (int sy = -4; sy <= 4; ++sy)
        for (int sx = -4; sx <= 4; ++sx) {
            double sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    sum += std::abs(double(frame[(size_t(y + sy) * w + x + sx) * 3 + 1]) -
                                    double(ref[(size_t(y) * w + x) * 3 + 1]));
            // The strict comparison keeps the first of several equal shifts; on a flat picture
            // that is (-4, -4), not (0, 0).
            if (sum < best) {
                best = sum;
                *bx = sx;
                *by = sy;
            }
        }
}

// ---- Fixture ------------------------------------------------------------------------------------

class ImageStackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Dir.isValid());
        // The trailing slash is needed because file names are appended directly to this path;
        // m_sFrames has none and its users add it.
        m_sSettings = m_Dir.path() + "/settings/";
        m_sFrames = m_Dir.path() + "/frames";
        QDir().mkpath(m_sSettings);
        QDir().mkpath(m_sFrames);
        // The runner is a plain function and reaches the script through this pointer without
        // checking it, so the pointer is set before the runner is installed. Tests may assign a
        // new value to m_Script at any time, since its address stays the same.
        g_stackingScript = &m_Script;
        GUI::SetMessageBoxRunner(StackingRunner);
        // No progress window: an error posted by the run would wait for the user.
        SetProgressDisplayQuery([]() { return 0; });
        MP_UI_SetLuminanceWeights(0.3f, 0.5f, 0.2f);
    }
    void TearDown() override {
        SetProgressDisplayQuery(nullptr);
        // The runner goes before the pointer is cleared; in the other order a late message box
        // would reach a null script.
        GUI::SetMessageBoxRunner(nullptr);
        g_stackingScript = nullptr;
    }

    QString Options() const { return m_sSettings + "laststackingoptions.ini"; }
    void PutOptions(const QList<QPair<QString, QVariant>>& values) {
        // The settings object is local, so its destructor has written the values to the file by
        // the time the function returns. Existing keys stay, which is why callers that need a
        // clean start remove the file first.
        QSettings s(Options(), QSettings::IniFormat);
        for (const auto& [k, v] : values) s.setValue(k, v);
    }
    // Copies whatever keys are present, so an unexpected key fails a comparison too. A missing
    // file and an empty one both give an empty map.
    QMap<QString, int> StoredOptions() const {
        QSettings s(Options(), QSettings::IniFormat);
        QMap<QString, int> m;
        for (const QString& k : s.allKeys()) m[k] = s.value(k).toInt();
        return m;
    }

    // A host whose dialogs return `frames` and record what they were given; the writer keeps the
    // image it is handed.
    SStackingHost Host(const QStringList& frames) {
        // Starts from the default host for the test's own settings folder and replaces the
        // callbacks for the two dialogs and the writer. They hold the fixture's address, so a
        // stacker using this host must not outlive the test; the frame list is captured by value.
        SStackingHost h = DefaultStackingHost(m_sSettings);
        h.openFileNames = [this, frames](const QString& caption, const QString& folder, const QString&) {
            m_OpenCaptions << caption;
            m_OpenFolders << folder;
            return frames;
        };
        // Hands out the prepared names one after another. An empty list, or an empty name in it,
        // acts as a cancelled dialog.
        h.saveFileName = [this](const QString&, const QString& start, const QString&, const QString& selected) {
            m_SaveStarts << start;
            m_SaveSelected << selected;
            return m_SaveNames.isEmpty() ? QString() : m_SaveNames.takeFirst();
        };
        // Copies both images, because the pointers belong to the caller, and each call replaces
        // the images of the one before. A name containing "unwritable" reports failure, but only
        // after it has been recorded, so m_Written lists attempts and not successes.
        h.writeResult = [this](const QString& file, const u16* rgb, const float* f, int w, int hh, const QString& meta) {
            m_Written << file;
            m_WrittenMeta = meta;
            m_Rgb.assign(rgb, rgb + size_t(w) * hh * 3);
            m_Float.assign(f, f + size_t(w) * hh * 3);
            m_iWrittenW = w;
            m_iWrittenH = hh;
            return !file.contains("unwritable");
        };
        return h;
    }

    // Uses EXPECT because gtest's ASSERT macros can stand only in functions that return void.
    QString Frame(const QString& name, const StackImage& img, int w, int h) {
        const QString path = m_sFrames + "/" + name;
        EXPECT_TRUE(WriteStackTiff(path, img, w, h));
        return path;
    }

    QTemporaryDir m_Dir;
    QString m_sSettings, m_sFrames;
    StackingScript m_Script;
    QStringList m_OpenCaptions, m_OpenFolders, m_SaveStarts, m_SaveSelected, m_SaveNames, m_Written;
    QString m_WrittenMeta;
    std::vector<u16> m_Rgb;
    std::vector<float> m_Float;
    int m_iWrittenW = 0, m_iWrittenH = 0;
};

// ---- Frame kinds and the options file -----------------------------------------------------------

TEST_F(ImageStackingTest, OptionsFileOverTheAnswers) {
    const QString kLast = "Letzte Einstellungen verwenden", kKind = "Bildsequenz stapeln",
                  kCheck = "Schärfe-Prüfung berechnen?";
    // One row is a whole run of Setup: the options file before, the clicks in order, what the file
    // dialog returns, the exact boxes expected, the return value and the options file afterwards.
    // The frame paths do not exist on disk; Setup is expected to accept them all the same.
    const struct Case {
        const char* name;
        QList<QPair<QString, QVariant>> stored;
        QStringList answers;
        QStringList frames;
        QStringList questions;
        bool result;
        QMap<QString, int> after;
    } cases[] = {
        {"first run, bias", {}, {"Biasframes"}, {"/f/a.tif"}, {kKind}, true, {{"darkflatlightmode", 1}}},
        {"first run, light with check",
         {},
         {"Lightframes", "Schärfe prüfen"},
         {"/f/a.tif"},
         {kKind, kCheck},
         true,
         {{"darkflatlightmode", 4}, {"sharpnesscheckMode", 1}}},
        {"cancel at last settings",
         {{"darkflatlightmode", 2}},
         {"Abbrechen"},
         {"/f/a.tif"},
         {kLast},
         false,
         {{"darkflatlightmode", 2}}},
        {"closed box at last settings", {{"darkflatlightmode", 2}}, {""}, {"/f/a.tif"}, {kLast}, false,
         {{"darkflatlightmode", 2}}},
        {"new settings then cancel at kind: file empty",
         {{"darkflatlightmode", 2}, {"percentilsharpenMode", 1}},
         {"Neue Einstellungen", "Abbrechen"},
         {"/f/a.tif"},
         {kLast, kKind},
         false,
         {}},
        {"cancelled file dialog keeps the kind", {}, {"Lightframes"}, {}, {kKind}, false, {{"darkflatlightmode", 4}}},
        {"cancel at the check question",
         {},
         {"Lightframes", "Abbrechen"},
         {"/f/a.tif"},
         {kKind, kCheck},
         false,
         {{"darkflatlightmode", 4}}},
        {"last settings: no further question",
         {{"darkflatlightmode", 4}, {"sharpnesscheckMode", 1}, {"percentilsharpenMode", 2}},
         {"Letzte Einstellungen"},
         {"/f/a.tif"},
         {kLast},
         true,
         {{"darkflatlightmode", 4}, {"sharpnesscheckMode", 1}, {"percentilsharpenMode", 2}}},
        {"only a never-written key asks everything",
         {{"sigmaclip", 3}},
         {"Letzte Einstellungen", "Lightframes", "keine Prüfung"},
         {"/f/a.tif"},
         {kLast, kKind, kCheck},
         true,
         {{"sigmaclip", 3}, {"darkflatlightmode", 4}, {"sharpnesscheckMode", 0}}},
        {"stored kind 0 asks again",
         {{"darkflatlightmode", 0}},
         {"Letzte Einstellungen", "Darkframes"},
         {"/f/a.tif"},
         {kLast, kKind},
         true,
         {{"darkflatlightmode", 2}}},
        {"stored kind 7 asks again",
         {{"darkflatlightmode", 7}},
         {"Letzte Einstellungen", "Flatframes"},
         {"/f/a.tif"},
         {kLast, kKind},
         true,
         {{"darkflatlightmode", 3}}},
        {"negative stored check asks",
         {{"darkflatlightmode", 5}, {"sharpnesscheckMode", -1}},
         {"Letzte Einstellungen", "Schärfe prüfen"},
         {"/f/a.tif"},
         {kLast, kCheck},
         true,
         {{"darkflatlightmode", 5}, {"sharpnesscheckMode", 1}}},
        {"bias never sees the check question",
         {{"darkflatlightmode", 1}, {"sharpnesscheckMode", 1}},
         {"Letzte Einstellungen"},
         {"/f/a.tif"},
         {kLast},
         true,
         {{"darkflatlightmode", 1}, {"sharpnesscheckMode", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Options());
        PutOptions(c.stored);
        // Loads the answers and empties the recorded questions in one step, so nothing from the
        // previous case is compared.
        m_Script = {c.answers, {}};
        CImageStacker stacker(Host(c.frames));
        EXPECT_EQ(stacker.Setup(), c.result);
        EXPECT_EQ(m_Script.questions, c.questions);
        EXPECT_EQ(StoredOptions(), c.after);
    }
}

TEST_F(ImageStackingTest, DialogCaptionFolderAndCleanedList) {
    m_Script.answers = {"Darkframes"};
    // The list mixes backslashes and a text file on purpose: the stacker should keep the two TIFFs
    // in order, with forward slashes.
    SStackingHost host = Host({"C:\\d\\a.tif", "C:\\d\\notes.txt", "C:\\d\\b.tif"});
    host.singleImagePath = [] { return QString("/single"); };
    CImageStacker stacker(host);
    ASSERT_TRUE(stacker.Setup());
    EXPECT_EQ(m_OpenCaptions, QStringList({"DARKframes auswählen"}));
    EXPECT_EQ(m_OpenFolders, QStringList({"/single"}));
    EXPECT_EQ(stacker.m_Frames, QStringList({"C:/d/a.tif", "C:/d/b.tif"}));
    // The series folder is empty: the chosen folder is remembered.
    EXPECT_EQ(QSettings(m_sSettings + "lastsaveformat.ini", QSettings::IniFormat).value("lastDialogPath").toString(),
              "C:/d");
    // The working folder is this user's own, not a shared fixed name.
    EXPECT_FALSE(stacker.m_sWorkFolder.isEmpty());
    EXPECT_EQ(QFileInfo(stacker.m_sWorkFolder).ownerId(), uint(::getuid()));
    // The mask picks the read and write bits for other users; neither may be set.
    EXPECT_EQ(QFileInfo(stacker.m_sWorkFolder).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
}

// ---- Stacking run and saving ------------------------------------------------------------------

TEST_F(ImageStackingTest, OneBiasFrameStacksToItself) {
    // The odd width matters: a row of 23 pixels takes 138 bytes, which FreeImage pads to 140. Code
    // that treated the rows as packed would shear the picture and fail the exact comparison below.
    const int w = 23, h = 17;
    StackImage img = TexturedStackImage(w, h, 3);
    const QString a = Frame("bias_1.tif", img, w, h);
    m_Script.answers = {"Biasframes", "Nein"};
    m_SaveNames = {m_Dir.path() + "/out.tiff"};
    CImageStacker stacker(Host({a}));
    EXPECT_EQ(stacker.Run(), m_Dir.path() + "/out.tiff");
    ASSERT_EQ(m_iWrittenW, w);
    ASSERT_EQ(m_iWrittenH, h);
    EXPECT_EQ(m_Rgb, img);
    // The last divisor is the number of stacked frames, one here.
    for (size_t k = 0; k < img.size(); ++k) ASSERT_EQ(m_Float[k], float(img[k]) / 65535.0f / 1.0f) << k;
    EXPECT_EQ(m_WrittenMeta, a);
    // The suggested name is built from the reference frame, the number of further frames and the
    // frame kind, so a single bias frame gives "plus_0".
    EXPECT_TRUE(m_SaveStarts.value(0).endsWith("/bias_1_plus_0_Masterbias"));
    EXPECT_EQ(m_SaveSelected, QStringList({"TIFF 16-Bit (*.tiff)"}));
    // The eighteen lines of the timing log, the fixed steps at zero.
    EXPECT_TRUE(stacker.m_sOutput.contains("     0.000 sec - Biasframe Calibration\n"));
    EXPECT_TRUE(stacker.m_sOutput.contains("     0.000 sec - Temp-File handling\n"));
    EXPECT_TRUE(stacker.m_sOutput.contains("sec - Full Stacking Time\n"));
}

TEST_F(ImageStackingTest, TwoFramesGiveIntegerAndFloatMeansInSortedOrder) {
    const int w = 8, h = 5;
    // Sorted: A.tif (3) before a.tif (4); b.tif has another size and is left out.
    const QString lower = Frame("a.tif", FlatStackImage(w, h, 4), w, h);
    // The two names differ only in case, so this needs a file system that tells them apart;
    // otherwise the second file would replace the first.
    const QString upper = Frame("A.tif", FlatStackImage(w, h, 3), w, h);
    // The value 1000 makes a wrongly included frame obvious: the mean would be about 335 instead
    // of 3.
    const QString other = Frame("b.tif", FlatStackImage(w + 1, h, 1000), w + 1, h);
    m_Script.answers = {"Darkframes", "Nein"};
    m_SaveNames = {m_Dir.path() + "/dark.tiff"};
    CImageStacker stacker(Host({other, lower, upper}));
    EXPECT_FALSE(stacker.Run().isEmpty());
    // The frame of another size stays in the list; it is left out of the count and the sums only.
    EXPECT_EQ(stacker.m_Frames, QStringList({upper, lower, other}));
    EXPECT_EQ(stacker.m_sReferenceName, upper);
    EXPECT_EQ(stacker.m_iStackedCount, 2);
    EXPECT_TRUE(m_SaveStarts.value(0).endsWith("/A_plus_1_Masterdark"));
    ASSERT_EQ(m_Rgb.size(), size_t(w * h * 3));
    // The sum is 7. The 16-bit mean drops the remainder and gives 3, while the float result keeps
    // it as 3.5 before scaling.
    EXPECT_EQ(m_Rgb[0], 3);
    EXPECT_EQ(m_Float[0], 7.0f / 65535.0f / 2.0f);
}

TEST_F(ImageStackingTest, MemoryPlanUsesTheInjectedMemorySize) {
    const QString a = Frame("f1.tif", FlatStackImage(40, 30, 100), 40, 30);
    m_Script.answers = {"Flatframes", "Nein"};
    SStackingHost host = Host({a});
    host.memoryStatus = [](float* total, float* available) {
        *total = 3000.0f;
        *available = 2000.0f;
    };
    CImageStacker stacker(host);
    stacker.Run();
    ASSERT_TRUE(stacker.m_bPlanMade);
    // 40 x 30 pixels of 16-bit RGB are 7200 bytes, about 0.007 MB, which is printed as 0.01.
    EXPECT_TRUE(stacker.m_sOutput.contains("ImageSize: 40/30 -     0.01 MB \r\n"));
    EXPECT_TRUE(stacker.m_sOutput.contains("RAM Available  2000.00 MB of  3000.00 MB \r\n"));
    // The expected value comes from the engine's thread count, so the test holds on machines with
    // different numbers of cores.
    EXPECT_EQ(stacker.m_iBlockSize, std::clamp(MP_UI_GetThreadCount(), 1, 64));
}

TEST_F(ImageStackingTest, NoFrameStackedEndsWithoutResultAndSaysWhy) {
    const int w = 6, h = 4;
    const QString a = Frame("a.tif", FlatStackImage(w, h, 9), w, h);
    const QString b = Frame("b.tif", FlatStackImage(w, h, 9), w, h);
    const struct {
        u64 failingBytes;  // allocations of this size fail
        bool accumulator;
    } cases[] = {{u64(w) * h * 6, true}, {u64(w) * h * 12, false}};
    // For 6 x 4 pixels the failing sizes are 144 bytes, at 6 bytes per pixel, and 288 bytes, at 12
    // bytes per pixel. Either failure must leave no stacked frame, a reason for the end, and no
    // call to the save dialog or the writer.
    for (const auto& c : cases) {
        QFile::remove(Options());
        m_Script = {{"Biasframes"}, {}};
        m_Written.clear();
        CImageStacker stacker(Host({a, b}));
        stacker.m_fnAllocate = [&](u64 bytes) { return bytes == c.failingBytes ? nullptr : std::malloc(bytes); };
        EXPECT_EQ(stacker.Run(), QString());
        EXPECT_EQ(stacker.m_iStackedCount, 0);
        EXPECT_FALSE(stacker.m_sEndReason.isEmpty()) << c.accumulator;
        EXPECT_TRUE(m_Written.isEmpty());
        EXPECT_TRUE(m_SaveStarts.isEmpty());
    }
}

TEST_F(ImageStackingTest, SavingLoopRemembersTheFormatAndReturnsOnlyWrittenPaths) {
    const QString a = Frame("l.tif", FlatStackImage(4, 4, 500), 4, 4);
    const QString r = m_Dir.path() + "/r";
    const struct {
        const char* name;
        QStringList saveNames;
        QStringList answers;
        QString result;
        QStringList selected;
    } cases[] = {
        {"exr then tif32", {r + ".exr", r + "2.TIF32"}, {"Ja", "Nein"}, r + "2.tif",
         {"TIFF 16-Bit (*.tiff)", "Open EXR (*.exr)"}},
        {"second save fails", {r + ".jpg", r + "unwritable.tiff"}, {"Ja", "Nein"}, r + ".jpg",
         {"TIFF 32-Bit (*.tif32 *.tif)", "Jpeg 8-Bit (*.jpg)"}},
        {"failing target only", {r + "unwritable.png"}, {"Nein"}, QString(), {"TIFF 16-Bit (*.tiff)"}},
        {"cancelled dialog", {QString()}, {""}, QString(), {"PNG 16-Bit (*.png)"}},
    };
    // The order of the cases matters, because the remembered save format carries over from one to
    // the next. The first ends with a .TIF32 name, so the second starts with the 32-bit TIFF
    // filter; the failed PNG save of the third still makes PNG the first choice in the fourth.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Script = {QStringList{"Biasframes"} + c.answers, {}};
        m_SaveNames = c.saveNames;
        m_SaveSelected.clear();
        // With options left from the previous case the question about the last settings would come
        // first and use up the answer "Biasframes".
        QFile::remove(Options());
        CImageStacker stacker(Host({a}));
        EXPECT_EQ(stacker.Run(), c.result);
        EXPECT_EQ(m_SaveSelected, c.selected);
    }
}

// ---- Light frames -------------------------------------------------------------------------------

TEST_F(ImageStackingTest, LightFramesEndRegisteredAndBrightnessMatched) {
    // The prefixes a_ to e_ make the sorted order equal to the list order, so the index passed to
    // the callback also fits the local list, and the unmoved picture becomes the reference.
    const int w = 240, h = 180;
    const StackImage base = TexturedStackImage(w, h, 11);
    QStringList frames;
    frames << Frame("a_ref.tif", base, w, h);
    frames << Frame("b_shift.tif", MovedStackImage(base, w, h, 3.0f, -2.0f, 0.0f, 1.0f), w, h);
    // Two degrees move the corners by about five pixels, so a frame left unturned would miss the
    // one-pixel limit further down.
    frames << Frame("c_rotate.tif", MovedStackImage(base, w, h, 0.0f, 0.0f, 2.0f, 1.0f), w, h);
    frames << Frame("d_turned.tif", TurnedStackImage(base, w, h), w, h);
    frames << Frame("e_dark.tif", MovedStackImage(base, w, h, -2.0f, 3.0f, 0.0f, 0.7f), w, h);
    m_Script.answers = {"Lightframes", "keine Prüfung", "Nein"};
    m_SaveNames = {m_Dir.path() + "/light.tiff"};
    CImageStacker stacker(Host(frames));
    // Frame 0 has to arrive first: it replaces the -1, and any other frame coming earlier would be
    // compared with that value and fail.
    float refMedian = -1.0f;
    int checked = 0;
    stacker.m_fnFrameStacked = [&](int index, const u16* frame) {
        SCOPED_TRACE(frames[index].toStdString());
        const float median = MP_CalcMedianLuminance(float(w), float(h), frame);
        if (index == 0) refMedian = median;
        EXPECT_NEAR(median, refMedian, 0.01f);
        // Every quarter of the frame lies on the reference within a pixel.
        const int m = 24;
        // Quarters are compared separately because a leftover rotation moves them in different
        // directions, which a single shift for the whole frame could hide. The margin of 24 leaves
        // out the filled-in edges and is wider than the search reach of four pixels.
        const int boxes[4][4] = {{m, m, w / 2, h / 2}, {w / 2, m, w - m, h / 2}, {m, h / 2, w / 2, h - m},
                                 {w / 2, h / 2, w - m, h - m}};
        for (const auto& b : boxes) {
            int dx = 99, dy = 99;
            BestStackShift(frame, base, w, b[0], b[1], b[2], b[3], &dx, &dy);
            EXPECT_LE(std::abs(dx), 1) << b[0] << "," << b[1];
            EXPECT_LE(std::abs(dy), 1) << b[0] << "," << b[1];
        }
        ++checked;
    };
    EXPECT_FALSE(stacker.Run().isEmpty());
    // Without this count the checks inside the callback would pass silently if it were not called
    // for each frame.
    EXPECT_EQ(checked, 5);
    EXPECT_EQ(stacker.m_Flipped, QStringList({frames[3]}));
    EXPECT_TRUE(stacker.m_sOutput.contains(frames[3] + ": 180 Congruence: "));
    EXPECT_TRUE(stacker.m_sOutput.contains(" - not flipped"));
    EXPECT_TRUE(m_SaveStarts.value(0).endsWith("/a_ref_plus_4_Masterlight"));
}

TEST_F(ImageStackingTest, RunHoldsTheSumAndTwoFramesPerBlockSlot) {
    // The run's buffers and the engine's filter blocks never hold more than the sum plus two frames
    // per block slot plus 10 %, on one thread and on four; all are given back, and the float
    // result takes the sum's place.
    const int w = 240, h = 180;
    const StackImage base = TexturedStackImage(w, h, 11);
    QStringList frames;
    frames << Frame("a_ref.tif", base, w, h);
    frames << Frame("b_shift.tif", MovedStackImage(base, w, h, 3.0f, -2.0f, 0.0f, 1.0f), w, h);
    frames << Frame("c_rotate.tif", MovedStackImage(base, w, h, 0.0f, 0.0f, 2.0f, 1.0f), w, h);
    frames << Frame("d_turned.tif", TurnedStackImage(base, w, h), w, h);
    frames << Frame("e_dark.tif", MovedStackImage(base, w, h, -2.0f, 3.0f, 0.0f, 0.7f), w, h);
    for (int threads : {1, 4}) {
        // The thread count has to be set before the run, since the block size is expected to
        // follow it.
        MP_Init("", threads, 1920, 1080);
        QFile::remove(Options());
        m_Script = {{"Lightframes", "keine Prüfung", "Nein"}, {}};
        m_SaveNames = {m_Dir.path() + "/light.tiff"};
        SStackingHost host = Host(frames);
        host.memoryStatus = [](float* total, float* available) {
            *total = 3000.0f;
            *available = 2000.0f;
        };
        CImageStacker stacker(host);
        std::map<void*, u64> live;
        u64 now = 0, peak = 0;
        // The peak covers the run's own buffers plus those held by the engine. It is sampled after
        // each allocation, before each release and at each stacked frame, because the engine's
        // share can change between the run's own calls.
        auto measure = [&] { peak = std::max<u64>(peak, now + MP_FrameBufferBytes()); };
        stacker.m_fnAllocate = [&](u64 bytes) {
            void* p = std::malloc(bytes);
            if (p) {
                live[p] = bytes;
                now += bytes;
            }
            measure();
            return p;
        };
        stacker.m_fnRelease = [&](void* p) {
            measure();
            const auto it = live.find(p);
            // A pointer that did not come from the allocator, null included, fails here and leaves
            // the lambda before the end iterator is used or anything is freed.
            ASSERT_NE(it, live.end());
            now -= it->second;
            live.erase(it);
            std::free(p);
        };
        stacker.m_fnFrameStacked = [&](int, const u16*) { measure(); };
        EXPECT_FALSE(stacker.Run().isEmpty()) << threads;
        EXPECT_EQ(stacker.m_iStackedCount, 5);
        EXPECT_EQ(stacker.m_iBlockSize, threads);
        const double pixels = double(w) * h;
        // The sum takes 12 bytes per pixel and a frame 6. For 43200 pixels the limit with the 10 %
        // is 1,140,480 bytes on one thread and 2,851,200 on four.
        EXPECT_LE(double(peak), (12.0 * pixels + 2.0 * threads * 6.0 * pixels) * 1.1) << threads;
        // The stacker still exists at this point, so the run itself must have returned the memory,
        // not the destructor.
        EXPECT_EQ(now, 0u) << threads;
        // The stacked image is the frames' mean, as without the accounting.
        ASSERT_EQ(m_Rgb.size(), size_t(w) * h * 3);
        // The step 997 is not a multiple of three, so the 130 samples cover all three channels.
        for (size_t k = 0; k < m_Rgb.size(); k += 997) {
            // The float result keeps the remainder that the 16-bit one drops.
            EXPECT_GE(m_Float[k] * 65535.0f, float(m_Rgb[k]) - 0.01f) << k;
            EXPECT_LT(m_Float[k] * 65535.0f, float(m_Rgb[k]) + 1.0f) << k;
        }
    }
    MP_Init("", 4, 1920, 1080);
}

TEST_F(ImageStackingTest, SharpnessCheckWritesTheLogAndDropsTheBlurredFrame) {
    const int w = 96, h = 72;
    QStringList frames;
    std::mt19937 rng(4);
    for (int i = 0; i < 9; ++i) {
        StackImage img = TexturedStackImage(w, h, 21);
        // Adds noise from -2000 to 2000 to each channel value; this is the fine detail the
        // sharpness measure should find. The cast to int comes before the subtraction, as an
        // unsigned result would wrap around instead of going negative. The generator runs on, so
        // the nine frames differ.
        for (u16& v : img) v = u16(std::clamp(int(v) + int(rng() % 4001) - 2000, 0, 65535));
        frames << Frame(QString("f%1.tif").arg(i), img, w, h);
    }
    // f9: the same picture, blurred (no fine detail).
    StackImage blurred = TexturedStackImage(w, h, 21);
    frames << Frame("f9.tif", blurred, w, h);
    // A file that is no image: reported and left out.
    const QString broken = m_sFrames + "/f_broken.tif";
    QFile bad(broken);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not an image at all");
    bad.close();
    // The underscore sorts after the digits, so this file is the eleventh, the number expected in
    // the "Not loaded" line.
    frames << broken;

    m_Script.answers = {"Lightframes", "Schärfe prüfen", "90%", "Nein"};
    m_SaveNames = {m_Dir.path() + "/light.tiff"};
    CImageStacker stacker(Host(frames));
    EXPECT_FALSE(stacker.Run().isEmpty());
    EXPECT_EQ(stacker.m_Stats.measuredCount, 10);
    EXPECT_TRUE(stacker.m_sOutput.contains("Not loaded:   11 - " + broken));
    EXPECT_FALSE(stacker.m_Frames.contains(frames[9]));
    EXPECT_FALSE(stacker.m_Frames.contains(broken));
    EXPECT_EQ(stacker.m_Frames.size(), 9);
    EXPECT_EQ(StoredOptions().value("percentilsharpenMode"), 1);
    // The log next to the frames, with its columns and limits.
    QFile log(m_sFrames + "/Stacking_log.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    const QStringList lines = text.split("\r\n");
    // Thirteen lines of head, eleven frames, and at least one more part after the last line break.
    ASSERT_GE(lines.size(), 13 + 11 + 1);
    EXPECT_TRUE(lines[1].startsWith("Sharpness Minimum  : "));
    EXPECT_TRUE(lines[7].startsWith("90-percentil   : "));
    EXPECT_EQ(lines[11], "     | Sharpness | Sigma |  90%  |  50%  |  10%  | Filename");
    // The blurred frame lies below the 90 % limit, the sharp ones at or above it.
    EXPECT_TRUE(lines[13 + 9].startsWith("  10 | ")) << lines[13 + 9].toStdString();
    // Eight characters from position 24 are the field under the "90%" heading. A plus there means
    // that the frame reaches that limit; the blurred frame's field stays blank.
    EXPECT_EQ(lines[13 + 9].mid(16 + 8, 8), " |      ");
    for (int i = 0; i < 9; ++i) EXPECT_EQ(lines[13 + i].mid(16 + 8, 8), " |   +  ") << i;
    EXPECT_TRUE(lines[13 + 10].endsWith("(not loaded)"));
}

}  // namespace
