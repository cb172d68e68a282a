// Files derived from a loaded photograph: graded series by exposure value and by gamma (names,
// values, darkest first, the kernel's failure stopping the series), and layer TIFFs of a series
// with the weights as alpha (8 and 16 bits, endings refused before anything is written).
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>

#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_settings.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_inputs.h"
#include "mainwindow/exposure_exports.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "mainwindow/options/hdr_options_window.h"
#include "mainwindow_test_env.h"
#include "test_threads.h"
#include "postprocessing/pp_result_cache.h"
#include "series/exposure.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

// Answers 0 on each call; SetUp installs it as the progress display query and TearDown removes it.
int ExportDisplayNever() { return 0; }

// An exported file decoded into plain integers, in the same order as the source buffer. For three
// channels, samples[s] therefore stands opposite source[s]. If the file can't be read, the type
// stays FIT_UNKNOWN and the samples stay empty.
struct SExportImage {
    FREE_IMAGE_TYPE type = FIT_UNKNOWN;
    int bpp = 0;
    int width = 0;
    int height = 0;
    unsigned dpm = 0;
    std::vector<int> samples;  // per pixel: r, g, b(, a), rows top first
    int channels = 0;
};

SExportImage ExportRead(const QString& path) {
    SExportImage out;
    const QByteArray name = QFile::encodeName(path);
    // The format is taken from the file's content, not from its ending, so a file is decoded as
    // what it really is.
    FIBITMAP* bitmap = FreeImage_Load(FreeImage_GetFileType(name.constData(), 0), name.constData(), 0);
    if (!bitmap) return out;
    out.type = FreeImage_GetImageType(bitmap);
    out.bpp = int(FreeImage_GetBPP(bitmap));
    out.width = int(FreeImage_GetWidth(bitmap));
    out.height = int(FreeImage_GetHeight(bitmap));
    out.dpm = FreeImage_GetDotsPerMeterX(bitmap);
    // FreeImage counts scan lines from the bottom; going down from height - 1 puts the top row
    // first.
    for (int y = out.height - 1; y >= 0; --y) {
        const BYTE* line = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < out.width; ++x) {
            // 16-bit pixels are stored as red, green, blue in words, while the byte order of 8-bit
            // pixels depends on the platform and needs the FI_RGBA constants. Hence the two
            // branches. Pixel x = 2 of an RGBA16 row starts at word 8.
            if (out.type == FIT_RGB16 || out.type == FIT_RGBA16) {
                const WORD* p = reinterpret_cast<const WORD*>(line) + x * (out.type == FIT_RGB16 ? 3 : 4);
                out.channels = out.type == FIT_RGB16 ? 3 : 4;
                for (int c = 0; c < out.channels; ++c) out.samples.push_back(p[c]);
            } else {
                // Expects 24 or 32 bits per pixel, which gives 3 or 4 bytes and as many channels.
                const int bytes = out.bpp / 8;
                const BYTE* p = line + x * bytes;
                out.channels = bytes;
                out.samples.push_back(p[FI_RGBA_RED]);
                out.samples.push_back(p[FI_RGBA_GREEN]);
                out.samples.push_back(p[FI_RGBA_BLUE]);
                if (bytes == 4) out.samples.push_back(p[FI_RGBA_ALPHA]);
            }
        }
    }
    FreeImage_Unload(bitmap);
    return out;
}

// Averages the colour samples only: with four channels each index with i % 4 == 3 is alpha and is
// skipped, so a pixel 10, 20, 30, 255 gives 20. An image without samples gives 0 instead of a
// division by zero.
double ExportMean(const SExportImage& image) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < image.samples.size(); ++i)
        if (image.channels != 4 || i % 4 != 3) sum += image.samples[i], ++n;
    return n ? sum / double(n) : 0.0;
}

// Each test starts with one photograph loaded in a real window. Message boxes are answered from
// m_Answers in the order they appear, so a test scripts a whole command before it calls it.
class ExposureExports : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        ASSERT_TRUE(m_Dir.isValid());
        // The pinned files are made from the preview-mode image, whatever an earlier test left.
        AppStateSingleton()->m_bPreviewMode = true;
        SetProgressDisplayQuery(&ExportDisplayNever);
        // The box runner has no capture and finds the running fixture through this pointer, which
        // must be renewed for each test's new object.
        static ExposureExports* s_test = nullptr;
        s_test = this;
        GUI::SetMessageBoxRunner([](QMessageBox& box) {
            s_test->m_Boxes << box.text() + "|" + box.informativeText();
            // Each box uses up one answer. When the list is empty, or no button has that caption,
            // nothing is clicked; unused answers stay in the list.
            const QString answer = s_test->m_Answers.isEmpty() ? QString() : s_test->m_Answers.takeFirst();
            for (QAbstractButton* button : box.buttons())
                if (button->text() == answer) button->click();
        });
        // Returns an empty path at once, so a request for a file can't open a dialog that would
        // hold up the test.
        HDROptionsWindow::SetFileChooser([](QWidget*, const QString&, const QString&, const QString&, bool) {
            return QString();
        });
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        m_sPhoto = Photo("Sonne am See.jpg", 0);
        m_pWindow->loadImage(m_sPhoto);
        ASSERT_NE(m_pWindow->exposureSeries(), nullptr);
    }
    void TearDown() override {
        m_pWindow.reset();
        GUI::SetMessageBoxRunner(nullptr);
        HDROptionsWindow::SetFileChooser(nullptr);
        SetProgressDisplayQuery(nullptr);
        // The abort flag is global. Clearing it here keeps it from reaching the next test, even
        // when a failed assertion left the test body early.
        MP_UI_SetAbort(0);
    }
    // A photograph: a colour gradient with some texture, brighter by `lift`.
    QString Photo(const QString& name, int lift) {
        const QString path = m_Dir.filePath(name);
        FIBITMAP* bitmap = FreeImage_Allocate(240, 160, 24);
        for (int y = 0; y < 160; ++y) {
            BYTE* row = FreeImage_GetScanLine(bitmap, y);
            for (int x = 0; x < 240; ++x) {
                // With a lift of 0 the largest values are 239 for red, 199 for green and 79 for
                // blue; the limit of 255 matters only for larger lifts, which would wrap in the
                // cast to BYTE. JPEG changes the values slightly, so the tests compare with the
                // loaded image and not with these formulas.
                row[x * 3 + FI_RGBA_RED] = BYTE(std::min(255, x + lift));
                row[x * 3 + FI_RGBA_GREEN] = BYTE(std::min(255, 40 + y + lift));
                row[x * 3 + FI_RGBA_BLUE] = BYTE(std::min(255, 30 + ((x * 7 + y * 3) % 50) + lift));
            }
        }
        EXPECT_TRUE(FreeImage_Save(FIF_JPEG, bitmap, QFile::encodeName(path).constData(), JPEG_QUALITYSUPERB));
        FreeImage_Unload(bitmap);
        return path;
    }
    // The image a derived series starts from.
    const u16* Source(int* width, int* height) const {
        CExposureSeries* series = m_pWindow->exposureSeries();
        *width = series->WorkingWidth();
        *height = series->WorkingHeight();
        // A post-processing result counts only if it has the working size; otherwise the working
        // image is used. The returned pixels therefore fit the width and height handed back, which
        // the callers use to index them.
        const auto [w, h] = postProcessingBufferSize();
        if (postProcessingResultBuffer() && w == *width && h == *height) return postProcessingResultBuffer();
        return series->WorkingImage();
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<HDRMainWindow> m_pWindow;
    QString m_sPhoto;
    QStringList m_Boxes;
    QStringList m_Answers;
};

TEST_F(ExposureExports, GradedValuesOfTheChoices) {
    const struct {
        int count;
        int range;
        // Used as the end values of the gamma series. The expected exposure rows don't depend on
        // them.
        float first, last;
        bool gamma;
        std::vector<float> expected;
    } cases[] = {
        {5, 4, 4.0f, 0.25f, false, {0.3f, 0.4f, 0.5f, 0.6f, 0.7f}},
        {3, 1, 2.0f, 0.5f, false, {0.45f, 0.5f, 0.55f}},
        {3, 6, 6.0f, 0.12f, false, {0.2f, 0.5f, 0.8f}},
        // Square-root weighting: the middle file is not the source.
        {3, 2, 3.0f, 0.35f, true, {3.0f, 1.12615f, 0.35f}},
    };
    // The exposure rows follow 0.5 + 0.05 * EV in equal steps from -range to +range: five files
    // over 4 give EV -4, -2, 0, 2, 4 and so 0.3 to 0.7. In the gamma row the middle value is 3 -
    // 2.65 * sqrt(0.5), about 1.1262, where equal steps would give 1.675.
    for (const auto& c : cases) {
        QVector<float> values;
        CExposureExports::ExposureSeriesValues(c.count, c.range, c.first, c.last, c.gamma, &values);
        ASSERT_EQ(values.size(), int(c.expected.size()));
        for (int i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.expected[i], 1e-4f) << c.count << " " << i;
    }
    // Static because 65536 entries of 4 bytes make 256 KB, a lot for a stack. Each call below
    // fills it anew.
    static qint32 table[65536];
    for (const float gamma : {2.0f, 0.12f, 6.0f}) {
        CExposureExports::ExposureSeriesGammaTable(gamma, table);
        // Black and white must map to themselves for gammas above and below 1, so that a series
        // changes only the levels between them.
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(table[65535], 65535);
    }
    CExposureExports::ExposureSeriesGammaTable(2.0f, table);
    // 32768 squared and divided by 65535 is 16384.25, which gives 16384.
    EXPECT_EQ(table[32768], 16384);
}

TEST_F(ExposureExports, ExposureValueSeriesOfAPhoto) {
    // One answer for each box in turn: number of files, range, method, and whether to open the
    // results in the editor.
    m_Answers = {"Fünf", "(-4 .. 0 EV .. +4)", "Belichtung (EV)", "Nein"};
    QDir().mkpath(m_Dir.filePath("out"));
    // Must exist before the command runs, since the checks below search the text printed during
    // the export.
    CCoutCapture capture;
    m_pWindow->exposureExports().createExposureSeries(m_Dir.filePath("out/Sonne.tiff"));
    EXPECT_EQ(m_pWindow->exposureExports().lastExportError(), "");
    QStringList expected;
    // The number goes between the base name and the ending, from 1 and padded to two digits:
    // Sonne_01.tiff to Sonne_05.tiff.
    for (int i = 1; i <= 5; ++i) expected << QDir::toNativeSeparators(m_Dir.filePath(QString("out/Sonne_%1.tiff").arg(i, 2, 10, QChar('0'))));
    EXPECT_EQ(m_pWindow->exposureExports().lastExportedFiles(), expected);
    EXPECT_NE(capture.Text().find("Creating EV: -4.000000 -> param: 0.300000"), std::string::npos) << capture.Text();
    EXPECT_NE(capture.Text().find("Creating EV: 4.000000 -> param: 0.700000"), std::string::npos);
    int w = 0, h = 0;
    const u16* source = Source(&w, &h);
    // Starting below 0 lets even a fully black first file pass; from then on each mean must be
    // strictly greater than the one before.
    double previous = -1.0;
    for (int i = 0; i < 5; ++i) {
        const SExportImage image = ExportRead(expected[i]);
        ASSERT_EQ(image.type, FIT_RGB16) << i;
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        const double mean = ExportMean(image);
        EXPECT_GT(mean, previous) << "darkest first, file " << i;
        previous = mean;
        if (i == 2) {
            // The third file is exposed at 0 EV: the source itself, up to the kernel's rounding.
            double sum = 0;
            for (size_t s = 0; s < size_t(w) * h * 3; ++s) sum += source[s];
            // The tolerance is about 131 of 65535 levels. It applies to the mean only and doesn't
            // require equal pixels.
            EXPECT_NEAR(mean, sum / double(size_t(w) * h * 3), 0.002 * 65535);
        }
    }
    // Four boxes for four answers: the command asked nothing beyond the script.
    EXPECT_EQ(m_Boxes.size(), 4);
    EXPECT_TRUE(m_Boxes.last().startsWith("Soll die erzeugte Belichtungsreihe"));
}

// Both methods' files bit for bit on one and on several threads: each file's samples hashed
// (FNV-1a), as written before the export's buffers and bands were changed.
TEST_F(ExposureExports, SeriesFilesKeepTheirSamples) {
    const struct {
        const char* method;
        quint64 hashes[3];
    } cases[] = {
        {"Belichtung (EV)", {0x402cb9c76e43cc82ull, 0x9e2b7f3b5bcf57deull, 0xaee4623f6f4d1320ull}},
        {"Gamma Korrektur", {0x9fb6c96f07f808a6ull, 0x1ca89c526a38dc88ull, 0x2de86efad1e88329ull}},
    };
    // The expected hashes are the same for each thread count, so dividing the work among threads
    // must not change a single sample.
    for (const int threads : TestThreadCounts({1, 4})) {
        MP_SetFixedSettings(threads, 1920, 1080);
        for (const auto& c : cases) {
            m_Answers = {"Drei", "(-2 .. 0 EV .. +2)", c.method, "Nein"};
            // Each run writes the same three names again, so the files have to be read and hashed
            // before the next run replaces them.
            m_pWindow->exposureExports().createExposureSeries(m_Dir.filePath("Pin.tiff"));
            ASSERT_EQ(m_pWindow->exposureExports().lastExportedFiles().size(), 3) << c.method;
            for (int i = 0; i < 3; ++i) {
                const SExportImage image = ExportRead(m_pWindow->exposureExports().lastExportedFiles()[i]);
                ASSERT_EQ(image.type, FIT_RGB16) << i;
                quint64 hash = 1469598103934665603ull;
                // Takes in a whole sample per step, not a byte, and depends on the order of the
                // samples. A change to this step, to the constants or to the order in ExportRead
                // would need new expected hashes.
                for (const int v : image.samples) hash = (hash ^ quint64(v)) * 1099511628211ull;
                EXPECT_EQ(hash, c.hashes[i]) << c.method << " file " << i << " on " << threads << " threads";
            }
        }
    }
    // The setting is global; later tests go on with four threads instead of the last count tried.
    MP_SetFixedSettings(4, 1920, 1080);
}

TEST_F(ExposureExports, GammaSeriesFollowsTheLevelTable) {
    m_Answers = {"Drei", "(-2 .. 0 EV .. +2)", "Gamma Korrektur", "Nein"};
    // A name without an ending gets the default one.
    m_pWindow->exposureExports().createExposureSeries(m_Dir.filePath("Gamma"));
    ASSERT_EQ(m_pWindow->exposureExports().lastExportedFiles().size(), 3);
    EXPECT_EQ(m_pWindow->exposureExports().lastExportedFiles()[0],
              QDir::toNativeSeparators(m_Dir.filePath("Gamma_01.tiff")));
    int w = 0, h = 0;
    const u16* source = Source(&w, &h);
    QVector<float> gammas;
    // The same values the command is expected to use for three files over a range of 2: about 3.0,
    // 1.126 and 0.35. The largest gamma comes first because it darkens the middle levels most.
    CExposureExports::ExposureSeriesValues(3, 2, 3.0f, 0.35f, true, &gammas);
    static qint32 table[65536];
    double previous = -1.0;
    for (int i = 0; i < 3; ++i) {
        const SExportImage image = ExportRead(m_pWindow->exposureExports().lastExportedFiles()[i]);
        ASSERT_EQ(image.samples.size(), size_t(w) * h * 3);
        CExposureExports::ExposureSeriesGammaTable(gammas[i], table);
        size_t wrong = 0;
        // Each comparison adds 0 or 1, so this counts differing samples. Unlike the exposure test
        // it allows no tolerance: a sample must be exactly the table entry of its source sample.
        for (size_t s = 0; s < image.samples.size(); ++s) wrong += image.samples[s] != table[source[s]];
        EXPECT_EQ(wrong, 0u) << "file " << i;
        EXPECT_GT(ExportMean(image), previous);
        previous = ExportMean(image);
    }
}

TEST_F(ExposureExports, AFailedKernelRunStopsTheSeries) {
    // The "Ja" for the editor stays unused: the run fails after the third box, so three boxes are
    // counted below.
    m_Answers = {"Drei", "(-1 .. 0 EV .. +1)", "Belichtung (EV)", "Ja"};
    // Stands for a failing kernel: with the abort flag already set, the first run fails and the
    // series ends there.
    MP_UI_SetAbort(1);
    m_pWindow->exposureExports().createExposureSeries(m_Dir.filePath("Fail.jpg"));
    // Taken back before the checks, so that the second command below ends because of its cancelled
    // box and not because of this flag.
    MP_UI_SetAbort(0);
    EXPECT_NE(m_pWindow->exposureExports().lastExportError(), "");
    EXPECT_TRUE(m_pWindow->exposureExports().lastExportedFiles().isEmpty());
    // The pattern covers numbered and unnumbered names, so a partly written file would show up as
    // well.
    EXPECT_TRUE(QDir(m_Dir.path()).entryList({"Fail*"}).isEmpty());
    EXPECT_EQ(m_Boxes.size(), 3);  // no question about the editor

    // Cancelling any box ends the command without files.
    m_Boxes.clear();
    // The second box is cancelled, which ends the command before the method question; hence two
    // boxes.
    m_Answers = {"Fünf", "Abbrechen"};
    m_pWindow->exposureExports().createExposureSeries(m_Dir.filePath("Cancel.jpg"));
    EXPECT_EQ(m_Boxes.size(), 2);
    EXPECT_TRUE(QDir(m_Dir.path()).entryList({"Cancel*"}).isEmpty());
}

TEST_F(ExposureExports, LayerFilesCarryTheWeightsAsAlpha) {
    CExposureSeries* series = m_pWindow->exposureSeries();
    ASSERT_NE(series, nullptr);
    ASSERT_GE(series->Count(), 1);
    // This choice decides the size, the pixels and both maps together. Mixing full and preview
    // buffers would index them with the wrong width and height.
    const bool full = MP_UI_GetPreviewScalingFactor() < 1.0f;
    const int w = full ? series->m_iWidth : series->m_iPreviewWidth;
    const int h = full ? series->m_iHeight : series->m_iPreviewHeight;
    // Weights with sums below 0, inside and above 65535.
    std::vector<u16> weightMap(size_t(w) * h);
    std::vector<i16> paintedMap(size_t(w) * h);
    for (int i = 0; i < w * h; ++i) {
        // Pixel 0 gives 0 - 30000, limited to 0; pixel 1 gives 97 + 30000 = 30097, kept as it is;
        // pixel 673 gives 65281 + 30000, limited to 65535.
        weightMap[i] = u16((i * 97) % 65536);
        paintedMap[i] = i16((i % 3 == 0) ? -30000 : (i % 3 == 1) ? 30000 : 0);
    }
    for (CExposure* e : series->m_vecExposures) {
        u16* map = full ? e->m_pWeightMap : e->m_pPreviewWeightMap;
        i16* painted = full ? e->m_pMWMap : e->m_pPreviewMWMap;
        // The pattern is copied into the series' own maps, since the export further down reads the
        // series and not these vectors. Either map may be absent and is then left out.
        if (map) std::copy(weightMap.begin(), weightMap.end(), map);
        if (painted) std::copy(paintedMap.begin(), paintedMap.end(), painted);
    }
    // A layer other than the first carries its weights as alpha. A series holds one loaded
    // photograph (opening two keeps the first), so the export further down writes the first,
    // opaque layer only; a later layer is checked here, through the layer writer itself.
    const CExposure* first = series->m_vecExposures[0];
    const u16* firstPixels = full ? first->m_pImage : first->m_pPreviewImage;
    for (const char* ending : {".tiff", ".TIF"}) {
        // The ending is compared exactly: ".tiff" stands for 16 bits per channel and ".TIF" for 8.
        const bool sixteen = QString(ending) == ".tiff";
        const QString layer = m_Dir.filePath(QString("Ebene_02") + ending);
        // The argument 1 marks a layer after the first one; with 0 the alpha would be opaque and
        // the weights would not show.
        ASSERT_TRUE(CExposureExports::writeExposureLayerTiff(layer, firstPixels, weightMap.data(), paintedMap.data(), w,
                                                             h, 1, m_sPhoto));
        const SExportImage image = ExportRead(layer);
        ASSERT_EQ(image.channels, 4);
        EXPECT_GT(image.dpm, 0u) << "a resolution is always stated";
        size_t wrong = 0;
        for (int i = 0; i < w * h; ++i) {
            // The sum is formed in int, so neither a negative result nor one above 65535 wraps
            // before it is limited. For 8 bits the high byte is kept: 30097 becomes 117.
            const int a = std::clamp(int(weightMap[i]) + int(paintedMap[i]), 0, 65535);
            wrong += image.samples[size_t(i) * 4 + 3] != (sixteen ? a : a >> 8);
        }
        EXPECT_EQ(wrong, 0u) << ending;
    }
    // A record of the editor's arguments.
    const QString record = m_Dir.filePath("record.txt");
    const QString editor = m_Dir.filePath("editor.sh");
    QFile script(editor);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes one argument per line into a ".part" file and renames it at the end. The
    // record thus appears complete, and the wait below can rely on its mere existence.
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + QFile::encodeName(record) +
                 ".part\"\nmv \"" + QFile::encodeName(record) + ".part\" \"" + QFile::encodeName(record) + "\"\n");
    script.close();
    // Without the execute right the script could not be started as an editor.
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    HDROptionsWindow* options = WindowPart<HDROptionsWindow>(*m_pWindow, "options_window");
    ASSERT_NE(options, nullptr);
    // Goes into the field of the editor currently selected; a path in another field would not be
    // the one started.
    options->m_pExternalEditorLineEdit[options->currentExternalEditor()]->setText(editor);

    for (const char* ending : {".tiff", ".TIF"}) {
        const bool sixteen = QString(ending) == ".tiff";
        m_pWindow->exposureExports().exportExposureSeries(m_Dir.filePath(QString("Reihe") + ending));
        const QStringList files = m_pWindow->exposureExports().lastExportedFiles();
        // The loop below uses the file index as the index of the exposure, so the counts have to
        // agree.
        ASSERT_EQ(files.size(), series->Count()) << ending;
        EXPECT_EQ(files[0], QDir::toNativeSeparators(m_Dir.filePath(QString("Reihe_01") + ending)));
        for (int k = 0; k < int(files.size()); ++k) {
            const SExportImage image = ExportRead(files[k]);
            ASSERT_EQ(image.type, sixteen ? FIT_RGBA16 : FIT_BITMAP) << ending;
            ASSERT_EQ(image.channels, 4);
            ASSERT_EQ(image.width, w);
            EXPECT_GT(image.dpm, 0u) << "a resolution is always stated";
            const CExposure* e = series->m_vecExposures[k];
            const u16* pixels = full ? e->m_pImage : e->m_pPreviewImage;
            const u16* map = full ? e->m_pWeightMap : e->m_pPreviewWeightMap;
            const i16* painted = full ? e->m_pMWMap : e->m_pPreviewMWMap;
            size_t wrong = 0;
            for (int i = 0; i < w * h; ++i) {
                // The first layer is opaque whatever its weights are, so its maps are not read
                // here.
                const int a = k == 0 ? 65535 : std::clamp(int(map[i]) + int(painted[i]), 0, 65535);
                const int* px = &image.samples[size_t(i) * 4];
                // With 8 bits the low byte is dropped without rounding: 4660 becomes 18.
                for (int c = 0; c < 3; ++c) wrong += px[c] != (sixteen ? pixels[i * 3 + c] : pixels[i * 3 + c] >> 8);
                wrong += px[3] != (sixteen ? a : a >> 8);
            }
            EXPECT_EQ(wrong, 0u) << ending << " layer " << k;
        }
        // The editor is started with the written files.
        QElapsedTimer timer;
        // The editor runs as a separate process. The loop checks for its record every 20 ms for up
        // to 10 seconds; if it doesn't come, opening the record fails the test.
        timer.start();
        while (!QFile::exists(record) && timer.elapsed() < 10000) QThread::msleep(20);
        QFile in(record);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        // The text must match as a whole, which checks the number of files, their order and that
        // each path arrived as one argument.
        EXPECT_EQ(QString::fromUtf8(in.readAll()), files.join('\n') + "\n");
        in.close();
        // Without this the second round would find the first round's record at once and compare
        // the wrong names.
        QFile::remove(record);
    }

    // Any other ending is refused before anything is written.
    m_Boxes.clear();
    m_pWindow->exposureExports().exportExposureSeries(m_Dir.filePath("Reihe.png"));
    EXPECT_NE(m_pWindow->exposureExports().lastExportError(), "");
    EXPECT_EQ(m_Boxes.size(), 1);
    EXPECT_TRUE(QDir(m_Dir.path()).entryList({"Reihe*.png"}).isEmpty());
}

// The exports with a stub window: the view goes to full size before the picture is read and back
// after the files, the files go through the host's writer and, when the user says yes, to the
// host's editor; the layer files are refused in filter mode without a question.
TEST_F(ExposureExports, AStubHostGivesThePictureAndTakesTheFiles) {
    // The host passes on a bare pointer to these 72 samples, so the vector must live as long as
    // the exporter uses it. The same goes for the lists the lambdas capture by reference.
    std::vector<quint16> picture(size_t(6) * 4 * 3, 30000);
    QStringList calls, opened;
    CExposureExports::SHost host;
    host.hasSeriesImage = [] { return true; };
    // The returned function is the way back: calling it logs "back", so the log shows when the
    // exporter restores the view.
    host.showFullSize = [&calls]() -> std::function<void()> {
        calls << "full size";
        return [&calls] { calls << "back"; };
    };
    host.source = [&] {
        calls << "source";
        return CExposureExports::SSource{picture.data(), 6, 4, 6};
    };
    // Nothing reaches the disk. Returning true reports success, and the exporter still lists the
    // names as exported files.
    host.writeImage = [&](const QString& file, const quint16* pixels, int width, int height) {
        EXPECT_NE(pixels, nullptr);
        EXPECT_EQ(width, 6);
        EXPECT_EQ(height, 4);
        calls << QFileInfo(file).fileName();
        return true;
    };
    host.openInEditor = [&](const QStringList& files) { opened = files; };
    // Filter mode is on for both commands: the graded series goes through all the same, only the
    // layer export is refused.
    host.filterMode = [] { return true; };
    // Logs the question for a path, so that an unwanted one would be seen in `calls`.
    host.askSavePath = [&](const QString&, const QString&) {
        calls << "asked";
        return QString();
    };
    CExposureExports exports(host);
    m_Answers = {"Drei", "(-1 .. 0 EV .. +1)", "Gamma Korrektur", "Ja"};
    exports.createExposureSeries(m_Dir.filePath("Stub.tif"));
    EXPECT_EQ(exports.lastExportError(), "");
    // One list for all callbacks fixes their order: the picture is read only after the switch to
    // full size, and the view returns only after the last file.
    EXPECT_EQ(calls, (QStringList{"full size", "source", "Stub_01.tif", "Stub_02.tif", "Stub_03.tif", "back"}));
    EXPECT_EQ(opened, exports.lastExportedFiles());
    EXPECT_EQ(opened.size(), 3);

    calls.clear();
    m_Boxes.clear();
    // Called without a path, it would have to ask for one. The empty log shows that the refusal
    // comes before this and before any switch of the view, with one message box as the only
    // effect.
    exports.exportExposureSeries();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(m_Boxes.size(), 1);
}

}  // namespace
