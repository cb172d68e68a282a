// The series in a project folder: saved and loaded back identical, and a damaged project refused
// without touching the current series.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstring>

#include "app/app_state.h"
#include "core/mp_datafile.h"
#include "hdr/mp_exposure_coding.h"
#include "core/mp_settings.h"
#include "series/chunked_file.h"
#include "series/exposure_series.h"
#include "series/series_options.h"
#include "series_test_env.h"

namespace {

// Both sides reach the 500 pixels AddExposure asks of a first image. The 332800 pixels make
// 1996800 bytes of image data (three 16-bit samples) and 665600 bytes of map data (one).
constexpr int kProjectWidth = 640;
constexpr int kProjectHeight = 520;

// One way of saving: the two project options under test and the thread setup they run with.
struct ProjectCase {
    bool compression;     // project compression (coding and qCompress)
    bool allCores;        // "alle Prozessorkerne nutzen": several parts per file
    int threads;
    bool parallelJobs;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ProjectCase; failure messages then show the mode in words.
void PrintTo(const ProjectCase& c, std::ostream* os) { *os << (c.compression ? "compressed" : "raw") << (c.allCores ? ", parts" : ", one file") << ", " << c.threads << " threads"; }

// A series of one prepared exposure with a painted de-ghosting map and non-default fields.
std::unique_ptr<CExposureSeries> MakeSeries(const QString& name = "source.tif") {
    // No file is read here: the entry brings its bitmap along, and the path only supplies the name
    // that the tests look for after loading.
    auto series = std::make_unique<CExposureSeries>();
    SExp entry;
    entry.m_strFile = "/pictures/" + name;
    entry.m_pBitmap = BitmapFromRGB48(MakeScene(kProjectWidth, kProjectHeight, 3, 5), kProjectWidth, kProjectHeight, true);
    EXPECT_TRUE(series->AddExposure(entry));
    // The test of a refused load later expects m_pMasterExposure to still point to this exposure,
    // so the master has to be settled here.
    series->UpdateMaster();
    CExposure* e = series->m_vecExposures[0];
    // The remainder lies in 0 to 65534, so the values run from -32767 to 32767 and fit an i16.
    // Pixel 0 gets -32767 and pixel 1000 gets 37000 - 32767 = 4233. The varied pattern makes a
    // shifted or partly loaded map show up.
    for (int i = 0; i < kProjectWidth * kProjectHeight; ++i) e->m_pMWMap[i] = i16((i * 37) % 65535 - 32767);
    // 0.8125 and the 0.5 below are exact in binary, so the tests can compare them with EXPECT_EQ
    // after the way through the settings file.
    e->m_fGlobalWeight = 0.8125f;
    e->m_bDark = true;
    e->m_fExposureValue = 0.5f;
    return series;
}

// Gives each test a folder of its own holding project.ini and the data files. Save and LoadInto
// open separate QSettings objects on the same ini, so they share nothing but that folder and the
// process-wide options set in SetUp.
class SeriesProject : public ::testing::TestWithParam<ProjectCase> {
protected:
    void SetUp() override {
        const ProjectCase c = GetParam();
        SetThreads(c.threads, c.parallelJobs);
        MP_UI_SetProjectCompression(c.compression ? 1 : 0);
        SeriesProgramOptions().m_bMultithreadCompression = c.allCores;
        SeriesLoadOptions() = SSeriesLoadOptions();
        AppStateSingleton()->m_bPreviewMode = true;
        ASSERT_TRUE(m_dir.isValid());
        m_iniPath = m_dir.path() + "/project.ini";
    }
    void TearDown() override {
        // These options belong to the process, not to the fixture; left as they are, they would
        // change how later tests save.
        MP_UI_SetProjectCompression(1);
        SeriesProgramOptions() = SSeriesProgramOptions();
    }
    void Save(CExposureSeries& series) {
        QSettings settings(m_iniPath, QSettings::IniFormat);
        series.SaveProject(settings, m_dir.path());
        // Writes the pending keys to project.ini before Save returns, so the ini on disk belongs
        // to the data files beside it.
        settings.sync();
    }
    void LoadInto(CExposureSeries& series) {
        QSettings settings(m_iniPath, QSettings::IniFormat);
        series.LoadProject(settings, m_dir.path());
    }

    QTemporaryDir m_dir;
    QString m_iniPath;
};

}  // namespace

// Save and load must agree in the fields, the full image, the map and the preview. In the
// compressed modes the image loses detail on the way, so the comparison is made with the original
// after one coding round trip.
TEST_P(SeriesProject, SavedSeriesLoadsBackIdentical) {
    auto original = MakeSeries();
    CExposure* a = original->m_vecExposures[0];
    const size_t samples = size_t(kProjectWidth) * kProjectHeight * 3;
    // A copy and not a pointer, because the check after the save has to notice a change made in
    // the exposure's own buffer.
    const std::vector<u16> before(a->m_pImage, a->m_pImage + samples);
    Save(*original);
    EXPECT_TRUE(original->LastProjectError().isEmpty());
    // The save leaves the image held in memory as it was.
    EXPECT_EQ(CountDifferences(a->m_pImage, before.data(), samples), 0u);
    // A reader sees it through the (lossy) coding of the project data; the original is brought
    // to that state, and its preview follows it, for the comparison.
    if (GetParam().compression) {
        ASSERT_EQ(MP_EncodeExposureData(a->m_pImage, kProjectWidth, kProjectHeight, MP_SAVEMODE_WRITTEN), 0);
        ASSERT_EQ(MP_DecodeExposureData(a->m_pImage, kProjectWidth, kProjectHeight, MP_SAVEMODE_WRITTEN), 0);
    }
    // Has to follow the coding round trip: the preview is derived from m_pImage as it stands now,
    // and it is compared with the loaded preview at the end.
    a->RebuildPreviewFromFull();

    CExposureSeries loaded;
    {
        ProgressRecorder recorder;
        LoadInto(loaded);
        EXPECT_GE(recorder.Find("Projekt geladen"), 0);
        EXPECT_EQ(recorder.Find("Projekt could not be loaded"), -1);
    }
    EXPECT_TRUE(loaded.LastProjectError().isEmpty()) << loaded.LastProjectError().toStdString();
    ASSERT_EQ(loaded.Count(), 1);
    const CExposure* b = loaded.m_vecExposures[0];
    EXPECT_EQ(loaded.m_iWidth, original->m_iWidth);
    EXPECT_EQ(loaded.m_iHeight, original->m_iHeight);
    EXPECT_EQ(loaded.m_iPreviewWidth, original->m_iPreviewWidth);
    EXPECT_EQ(loaded.m_iPreviewHeight, original->m_iPreviewHeight);
    // The master must be the loaded exposure object itself, not merely a flag on it.
    EXPECT_EQ(loaded.m_pMasterExposure, b);
    EXPECT_EQ(b->m_strFileName, QString("source.tif"));
    EXPECT_EQ(b->m_strFilePath, QString("/pictures/source.tif"));
    EXPECT_TRUE(b->m_bMaster);
    EXPECT_TRUE(b->m_bActive);
    EXPECT_TRUE(b->m_bDark);
    EXPECT_FALSE(b->m_bFlat);
    EXPECT_FALSE(b->m_bSynthetic);
    EXPECT_EQ(b->m_fGlobalWeight, a->m_fGlobalWeight);
    EXPECT_EQ(b->m_fExposureValue, a->m_fExposureValue);
    EXPECT_EQ(b->m_fAvgLuminance, a->m_fAvgLuminance);
    const size_t pixels = size_t(kProjectWidth) * kProjectHeight;
    EXPECT_EQ(CountDifferences(b->m_pImage, a->m_pImage, pixels * 3), 0u);
    EXPECT_EQ(CountDifferences(b->m_pMWMap, a->m_pMWMap, pixels), 0u);
    const size_t previewPixels = size_t(b->m_iPreviewWidth) * b->m_iPreviewHeight;
    EXPECT_EQ(CountDifferences(b->m_pPreviewImage, a->m_pPreviewImage, previewPixels * 3), 0u);
}

// A load that fails halfway must leave the series as it was. The series being loaded into
// therefore has a picture and a name of its own, and its object, name and pixels are checked
// afterwards.
TEST_P(SeriesProject, TruncatedDataFileIsReportedAndTheSeriesStaysIntact) {
    auto original = MakeSeries();
    Save(*original);
    // Cut the last part of the image file in half.
    const QString image = m_dir.path() + "/CMap0000.dat";
    // Ends at the highest part number, counting up until a name is missing. Parts 0 to 5 give 5; a
    // file saved in one piece gives 0, and then that file itself is cut.
    int last = 0;
    while (QFile::exists(ChunkPartName(image, last + 1))) ++last;
    {
        QFile part(ChunkPartName(image, last));
        ASSERT_TRUE(part.open(QIODevice::ReadWrite));
        ASSERT_TRUE(part.resize(part.size() / 2));
    }

    // The name differs from the saved "source.tif", so the name check below can tell the kept
    // exposure from one taken out of the project.
    auto current = MakeSeries("current.tif");
    CExposure* kept = current->m_vecExposures[0];
    const std::vector<u16> keptImage(kept->m_pImage, kept->m_pImage + size_t(kProjectWidth) * kProjectHeight * 3);
    {
        ProgressRecorder recorder;
        LoadInto(*current);
        EXPECT_GE(recorder.Find("Projekt could not be loaded"), 0);
        EXPECT_GE(recorder.Find("Dateifehler:"), 0);
    }
    EXPECT_FALSE(current->LastProjectError().isEmpty());
    EXPECT_TRUE(current->LastProjectError().contains("CMap0000.dat")) << current->LastProjectError().toStdString();
    ASSERT_EQ(current->Count(), 1);
    // Compares the pointer: the same object must still be there, not an equal one built again.
    EXPECT_EQ(current->m_vecExposures[0], kept);
    EXPECT_EQ(current->m_pMasterExposure, kept);
    EXPECT_EQ(kept->m_strFileName, QString("current.tif"));
    EXPECT_EQ(CountDifferences(kept->m_pImage, keptImage.data(), keptImage.size()), 0u);
}

namespace {

// A file that cannot be opened gives an empty array, so a part missing from the project differs
// from the non-empty bytes wanted for it.
QByteArray ProjectFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The stored bytes do not depend on how the save is spread over threads: every part of both data
// files equals what the plain writer makes of the image coded on one thread; and a project in
// the plain single-file form (as older saves without parts wrote it) loads to the pixels the
// one-thread decoder gives.
TEST_P(SeriesProject, DataFilesEqualThePlainWritersAndPlainFilesLoad) {
    // Builds the expected files independently from copies of the image and the map, first on one
    // thread, then compares them part by part. The second half replaces the data files with the
    // single-file form and loads them through the ini that Save wrote.
    const ProjectCase c = GetParam();
    auto original = MakeSeries();
    const CExposure* a = original->m_vecExposures[0];
    const size_t pixels = size_t(kProjectWidth) * kProjectHeight;
    const std::vector<u16> image(a->m_pImage, a->m_pImage + pixels * 3);
    const std::vector<i16> map(a->m_pMWMap, a->m_pMWMap + pixels);
    Save(*original);
    ASSERT_TRUE(original->LastProjectError().isEmpty());

    // Taken before the switch to one thread, while the settings of the save still apply, so the
    // plain writer divides the files in the same places.
    const quint64 imagePart = ChunkPartSize(pixels * 6), mapPart = ChunkPartSize(pixels * 2);
    // From here to the SetThreads call below, the reference coding and decoding run on one thread.
    MP_SetFixedSettings(1, 1920, 1080);
    std::vector<u16> coded = image;
    // A raw project stores the samples as they are, so only the compressed modes code them before
    // writing.
    if (c.compression) {
        ASSERT_EQ(MP_EncodeExposureData(coded.data(), kProjectWidth, kProjectHeight, MP_SAVEMODE_WRITTEN), 0);
    }
    QTemporaryDir plain;
    const QString plainImage = plain.path() + "/CMap0000.dat", plainMap = plain.path() + "/MWMap0000.dat";
    ASSERT_EQ(MP_WriteDataFile(plainImage, coded.data(), pixels * 6, imagePart, c.compression, MP_UI_GetCompressionLevel()), 0);
    ASSERT_EQ(MP_WriteDataFile(plainMap, map.data(), pixels * 2, mapPart, c.compression, MP_UI_GetCompressionLevel()), 0);
    for (const QString& name : {QString("CMap0000.dat"), QString("MWMap0000.dat")}) {
        int parts = 0;
        // Walks the parts of the plain writer until a number is missing. The check after the loop
        // then makes sure the project has no part beyond those.
        for (; QFile::exists(ChunkPartName(plain.path() + "/" + name, parts)); ++parts) {
            const QByteArray want = ProjectFileBytes(ChunkPartName(plain.path() + "/" + name, parts));
            EXPECT_TRUE(ProjectFileBytes(ChunkPartName(m_dir.path() + "/" + name, parts)) == want) << name.toStdString() << parts;
        }
        EXPECT_FALSE(QFile::exists(ChunkPartName(m_dir.path() + "/" + name, parts))) << name.toStdString();
    }
    // The pixels a reader should see: the decoded form in the compressed modes, the unchanged
    // image in the raw ones.
    std::vector<u16> seen = coded;
    if (c.compression) {
        ASSERT_EQ(MP_DecodeExposureData(seen.data(), kProjectWidth, kProjectHeight, MP_SAVEMODE_WRITTEN), 0);
    }
    // Back to the threads of the case, so the load below is tested with them and not with the
    // single thread of the reference.
    SetThreads(c.threads, c.parallelJobs);

    // The single-file form, without the check block: raw or one qCompress stream.
    for (const QString& name : {QString("CMap0000.dat"), QString("MWMap0000.dat")})
        for (int part = 0; part < 16; ++part) QFile::remove(ChunkPartName(m_dir.path() + "/" + name, part));
    // Writes one data file without parts. A failed ASSERT leaves only this lambda and not the
    // test. The QFile closes when the lambda returns, so the bytes are on disk before the load
    // starts.
    auto writeOld = [&](const QString& path, const void* data, qsizetype bytes) {
        const QByteArray raw(static_cast<const char*>(data), bytes);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.compression ? qCompress(raw, 1) : raw);
    };
    writeOld(m_dir.path() + "/CMap0000.dat", coded.data(), qsizetype(pixels * 6));
    writeOld(m_dir.path() + "/MWMap0000.dat", map.data(), qsizetype(pixels * 2));
    CExposureSeries loaded;
    LoadInto(loaded);
    ASSERT_TRUE(loaded.LastProjectError().isEmpty()) << loaded.LastProjectError().toStdString();
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(CountDifferences(loaded.m_vecExposures[0]->m_pImage, seen.data(), pixels * 3), 0u);
    EXPECT_EQ(CountDifferences(loaded.m_vecExposures[0]->m_pMWMap, map.data(), pixels), 0u);
}

// The coded copy of a compressed save comes from a buffer kept from the save before, which then
// holds another image's coding: every byte is written anew.
TEST_P(SeriesProject, SavesOneAfterTheOtherWriteTheSameBytesWhateverWasSavedBefore) {
    // Saves first, second and first again into one folder. The third save must repeat the bytes of
    // the first although the second has used the buffer in between.
    auto first = MakeSeries();
    auto second = MakeSeries("other.tif");
    const size_t samples = size_t(kProjectWidth) * kProjectHeight * 3;
    // XOR with a non-zero mask changes the value for certain. A step of 7 is no multiple of 3, so
    // the 142629 changed samples spread over the three colours.
    for (size_t i = 0; i < samples; i += 7) second->m_vecExposures[0]->m_pImage[i] ^= 0x0F0F;
    // Reads the data files in name order, so two lists can be compared entry by entry. The filter
    // takes in parts whose names go on after ".dat" and leaves out project.ini, which differs
    // between the two series anyway.
    auto files = [&] {
        QList<QByteArray> bytes;
        for (const QString& name : QDir(m_dir.path()).entryList({"*.dat*"}, QDir::Files, QDir::Name))
            bytes << ProjectFileBytes(m_dir.path() + "/" + name);
        return bytes;
    };
    Save(*first);
    const QList<QByteArray> once = files();
    // Two empty lists would be equal, and the final comparison would then prove nothing.
    ASSERT_FALSE(once.isEmpty());
    Save(*second);
    // Shows that the second save really replaced the data, so the equality after the third is not
    // just files left lying.
    EXPECT_NE(files(), once);
    Save(*first);
    EXPECT_EQ(files(), once);
    ASSERT_TRUE(first->LastProjectError().isEmpty());
}

// The four cases cover both values of compression combined with both values of allCores.
INSTANTIATE_TEST_SUITE_P(Modes, SeriesProject,
                         ::testing::Values(ProjectCase{true, true, 6, true}, ProjectCase{false, false, 1, false},
                                           ProjectCase{true, false, 1, false}, ProjectCase{false, true, 3, true}),
                         [](const ::testing::TestParamInfo<ProjectCase>& info) {
                             // A test name may hold only letters, digits and underscores and must
                             // be unique in the suite. The first case becomes "CompressedPartsT6",
                             // the last "RawPartsT3".
                             const ProjectCase& c = info.param;
                             return std::string(c.compression ? "Compressed" : "Raw") + (c.allCores ? "Parts" : "Single") +
                                    "T" + std::to_string(c.threads);
                         });

// Further faults of a project, each refused with the series untouched.
class SeriesProjectFaults : public ::testing::Test {
protected:
    // Saves an intact compressed project for each test, which then damages one thing in it. The
    // QSettings object writes its keys when it goes out of scope, so the ini is complete when the
    // test begins.
    void SetUp() override {
        SetThreads(4, true);
        MP_UI_SetProjectCompression(1);
        SeriesProgramOptions() = SSeriesProgramOptions();
        ASSERT_TRUE(m_dir.isValid());
        m_iniPath = m_dir.path() + "/project.ini";
        auto series = MakeSeries();
        QSettings settings(m_iniPath, QSettings::IniFormat);
        series->SaveProject(settings, m_dir.path());
    }
    // Loads into an empty series; returns the error text.
    QString LoadError(CExposureSeries& series) {
        QSettings settings(m_iniPath, QSettings::IniFormat);
        series.LoadProject(settings, m_dir.path());
        return series.LastProjectError();
    }
    QTemporaryDir m_dir;
    QString m_iniPath;
};

// The image file is still intact here, so the load could have got as far as the picture. Count 0
// and width -1 show that nothing of it, not even the 640 of the ini, stays in the series.
TEST_F(SeriesProjectFaults, MissingMapFile) {
    ASSERT_TRUE(QFile::remove(m_dir.path() + "/MWMap0000.dat"));
    CExposureSeries series;
    EXPECT_TRUE(LoadError(series).contains("MWMap0000.dat"));
    EXPECT_EQ(series.Count(), 0);
    EXPECT_EQ(series.m_iWidth, -1);
}

TEST_F(SeriesProjectFaults, ImpossibleSizes) {
    for (const char* key : {"ExposureSeries/Width", "ExposureSeries/HeightPrev"}) {
        {
            // The inner block ends the QSettings object and so writes the bad value before
            // LoadError reads the ini.
            QSettings settings(m_iniPath, QSettings::IniFormat);
            // "ExposureSeries/" has 15 characters, so key[15] is the first letter after the slash:
            // 'W' gets the negative size, 'H' the far too large one.
            settings.setValue(key, key[15] == 'W' ? -4 : 100000);
        }
        CExposureSeries series;
        EXPECT_FALSE(LoadError(series).isEmpty()) << key;
        EXPECT_EQ(series.Count(), 0);
    }
}

TEST_F(SeriesProjectFaults, DamagedCompressedPart) {
    QFile file(m_dir.path() + "/CMap0000.dat");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 100);
    // XOR with a non-zero value alters each of the 40 bytes from 20 to 59. The length stays the
    // same, so the damage has to be found in the content. The size check above keeps the indexes
    // in range.
    for (int i = 20; i < 60; ++i) bytes[i] = char(bytes[i] ^ 0x5A);
    // readAll left the position at the end; without going back the bytes would be appended instead
    // of replacing the old ones.
    file.seek(0);
    file.write(bytes);
    file.close();
    CExposureSeries series;
    EXPECT_TRUE(LoadError(series).contains("CMap0000.dat"));
    EXPECT_EQ(series.Count(), 0);
}

// A raw (uncompressed) project with one flipped bit: its check block finds it, the message names
// the file and the checksum.
TEST_F(SeriesProjectFaults, FlippedBitInARawPart) {
    // Saves a raw project over the compressed one from SetUp. In raw data a flipped bit is just
    // another pixel value, which no decompression would stumble over.
    MP_UI_SetProjectCompression(0);
    auto saved = MakeSeries();
    {
        QSettings settings(m_iniPath, QSettings::IniFormat);
        saved->SaveProject(settings, m_dir.path());
    }
    // Only the save needed the raw setting. The load has to cope with a raw project whatever the
    // preference says.
    MP_UI_SetProjectCompression(1);
    QFile file(m_dir.path() + "/CMap0000.dat");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 100);
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x04);
    file.seek(0);
    file.write(bytes);
    file.close();
    CExposureSeries series;
    const QString error = LoadError(series);
    EXPECT_TRUE(error.contains("CMap0000.dat")) << error.toStdString();
    EXPECT_TRUE(error.contains("checksum")) << error.toStdString();
    EXPECT_EQ(series.Count(), 0);
}

// MakeSeries sets the dark flag, so false after loading can only be the default for the missing
// key. The ini claims three exposures but describes one, and the load still succeeds with that
// one.
TEST_F(SeriesProjectFaults, ProjectWithoutDarkKeyAndMoreThanOneExposure) {
    {
        QSettings settings(m_iniPath, QSettings::IniFormat);
        settings.remove("Exposure0000/Dark");
        settings.setValue("ExposureSeries/Size", 3);
    }
    CExposureSeries series;
    EXPECT_TRUE(LoadError(series).isEmpty());
    ASSERT_EQ(series.Count(), 1);
    EXPECT_FALSE(series.m_vecExposures[0]->m_bDark);
}

TEST_F(SeriesProjectFaults, SyntheticExposureStoresOnlyItsMap) {
    // A new folder is needed because the fixture's own already holds a CMap0000.dat, which would
    // spoil the check that none is written.
    QTemporaryDir folder;
    auto series = MakeSeries();
    series->m_vecExposures[0]->m_bSynthetic = true;
    QSettings settings(folder.path() + "/p.ini", QSettings::IniFormat);
    series->SaveProject(settings, folder.path());
    EXPECT_FALSE(QFile::exists(folder.path() + "/CMap0000.dat"));
    EXPECT_TRUE(QFile::exists(folder.path() + "/MWMap0000.dat"));
    CExposureSeries loaded;
    // Loading has to do without the image file here: the stored synthetic flag makes its absence
    // no error.
    loaded.LoadProject(settings, folder.path());
    EXPECT_TRUE(loaded.LastProjectError().isEmpty());
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_TRUE(loaded.m_vecExposures[0]->m_bSynthetic);
}

// Were the lossy coding done in the exposure's own buffer, eight saves would alter it step by
// step. The pixels must stay as they were, and the loaded image must show exactly one coding round
// trip.
TEST_P(SeriesProject, EightSavesLeaveTheExposureUnchangedAndLoadWithEitherSetting) {
    auto series = MakeSeries();
    const CExposure* e = series->m_vecExposures[0];
    const size_t samples = size_t(kProjectWidth) * kProjectHeight * 3;
    const std::vector<u16> before(e->m_pImage, e->m_pImage + samples);
    for (int i = 0; i < 8; ++i) Save(*series);
    EXPECT_EQ(CountDifferences(e->m_pImage, before.data(), samples), 0u);
    // The preference only chooses how to save: the project loads after it was changed.
    MP_UI_SetProjectCompression(GetParam().compression ? 0 : 1);
    CExposureSeries loaded;
    LoadInto(loaded);
    EXPECT_TRUE(loaded.LastProjectError().isEmpty()) << loaded.LastProjectError().toStdString();
    ASSERT_EQ(loaded.Count(), 1);
    std::vector<u16> expected = before;
    if (GetParam().compression) {
        ASSERT_EQ(MP_EncodeExposureData(expected.data(), kProjectWidth, kProjectHeight, MP_SAVEMODE_WRITTEN), 0);
        ASSERT_EQ(MP_DecodeExposureData(expected.data(), kProjectWidth, kProjectHeight, MP_SAVEMODE_WRITTEN), 0);
    }
    EXPECT_EQ(CountDifferences(loaded.m_vecExposures[0]->m_pImage, expected.data(), samples), 0u);
}
