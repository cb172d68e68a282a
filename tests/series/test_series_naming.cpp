// The series' default result name.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cmath>

#include "app/app_state.h"
#include "hdr/mp_align.h"
#include "series/exposure_series.h"
#include "series_test_env.h"

namespace {

// One row of the table for ResultFileNameFrom: the input names in any order, the length limit, the
// sort direction and the joined name that must come out.
struct NamingCase {
    QStringList names;
    // Not a hard cap on the result: with a limit of 10 the three IMG names still give the 14
    // characters of "IMG_1001_2___3", and a single longer name stays whole.
    int maxLength;
    bool descending;
    const char* expected;
};

// Builds an exposure that has only a path, a file name and the synthetic flag. No picture is
// loaded, which is enough for the naming code.
CExposure* NamingExposure(const QString& path, bool synthetic) {
    auto* e = new CExposure();
    e->m_strFilePath = path;
    // lastIndexOf gives -1 without a slash, and then the whole path is the name. For
    // "/photos/IMG_1001.CR2" the slash is at 7, so the name starts at 8.
    const qsizetype slash = path.lastIndexOf('/');
    e->m_strFileName = slash >= 0 ? path.mid(slash + 1) : path;
    e->m_bSynthetic = synthetic;
    return e;
}

class SeriesNaming : public ::testing::Test {
protected:
    // The source application is static, so it outlives the series of a test. Without this reset
    // the value set by one test would decide the sort order in the next.
    void TearDown() override { CExposureSeries::SetSourceApplication(QString()); }
};

}  // namespace

// The first sorted name is kept whole; the others add only what follows the beginning shared by
// the names. IMG_1001, IMG_1002 and IMG_1003 share "IMG_100", so "2" and "3" are appended with
// underscores. Descending order starts from IMG_1003 instead and appends "2" and "1".
TEST_F(SeriesNaming, NamesJoinedAfterTheSharedBeginning) {
    const NamingCase cases[] = {
        {{"IMG_1001", "IMG_1002", "IMG_1003"}, 30, false, "IMG_1001_2_3"},
        {{"IMG_1003", "IMG_1001", "IMG_1002"}, 30, false, "IMG_1001_2_3"},  // sorted first
        {{"IMG_1001", "IMG_1002", "IMG_1003"}, 10, false, "IMG_1001_2___3"},
        {{"IMG_1001", "IMG_1002"}, 5, false, "IMG_1001_2"},  // two names: no "___" part
        {{"IMG_1001", "IMG_1002", "IMG_1003"}, 30, true, "IMG_1003_2_1"},
        {{"Sunset"}, 30, false, "Sunset"},
        {{"AVeryLongSingleNameBeyondTheLimit"}, 10, false, "AVeryLongSingleNameBeyondTheLimit"},
        {{"b", "A", "c"}, 30, false, "A_b_c"},  // case ignored when sorting, no shared beginning
        {{"img", "IMG_2"}, 30, false, "img_IMG_2"},  // the shared beginning is case-sensitive
        {{"abc", "abcdef"}, 30, false, "abc_def"},  // the shortest name bounds the beginning
        {{"abc", "abc"}, 30, false, "abc_"},        // an equal name leaves nothing
        {{}, 30, false, ""},
    };
    for (const NamingCase& c : cases)
        EXPECT_EQ(CExposureSeries::ResultFileNameFrom(c.names, c.maxLength, c.descending), QString(c.expected))
            << c.names.join(",").toStdString() << " max " << c.maxLength;
}

// Here the names come from the exposures themselves. Only the last extension is dropped, so
// "IMG_1003.tar.CR2" contributes "3.tar". Were the synthetic copy of IMG_1001 counted, the result
// would contain an additional "_1".
TEST_F(SeriesNaming, SeriesUsesRealExposuresAndTheHost) {
    CExposureSeries series;
    EXPECT_EQ(series.BuildResultFileName(30), QString());
    series.m_vecExposures.append(NamingExposure("/photos/IMG_1002.CR2", false));
    series.m_vecExposures.append(NamingExposure("/photos/IMG_1001.CR2", false));
    series.m_vecExposures.append(NamingExposure("/photos/IMG_1001.CR2", true));  // synthetic: left out
    series.m_vecExposures.append(NamingExposure("/photos/IMG_1003.tar.CR2", false));
    EXPECT_EQ(series.BuildResultFileName(30), QString("IMG_1001_2_3.tar"));
    EXPECT_EQ(series.BuildResultFileName(10, true), QString("IMG_1001_2___3.tar"));
    // The host is looked up when the name is built: the same series turns to descending order for
    // this one and goes back to ascending for the next.
    CExposureSeries::SetSourceApplication("Lightroom");
    EXPECT_EQ(series.BuildResultFileName(30), QString("IMG_1003.tar_2_1"));
    CExposureSeries::SetSourceApplication("Photoshop");
    EXPECT_EQ(series.BuildResultFileName(30), QString("IMG_1001_2_3.tar"));

    CExposureSeries nameless;
    nameless.m_vecExposures.append(NamingExposure("/photos/Sunset", false));
    EXPECT_EQ(nameless.BuildResultFileName(30), QString("Sunset"));
    CExposureSeries onlySynthetic;
    onlySynthetic.m_vecExposures.append(NamingExposure("/photos/a.tif", true));
    EXPECT_EQ(onlySynthetic.BuildResultFileName(30), QString());
}

namespace {

// Sets just the fields the camera texts are made of. The texts are decoded as UTF-8 because one
// row of the table holds a two-byte character.
CExposure* CameraExposure(const char* make, const char* model, int iso, bool master) {
    auto* e = new CExposure();
    e->m_strMake = QString::fromUtf8(make);
    e->m_strModel = QString::fromUtf8(model);
    e->m_iISO = iso;
    e->m_bMaster = master;
    return e;
}

}  // namespace

// The rows pin down how the text is formed. A known maker is shortened ("NIKON CORPORATION" to
// "Nikon") and not repeated when the model already starts with it. Other makers are cut to 20
// characters and models to 25. The ISO part is missing when the ISO is 0 or there is no model.
TEST(SeriesCamera, DescriptionAndNameFromTheMasterExposure) {
    struct Case {
        const char* make;
        const char* model;
        int iso;
        const char* withIso;
        const char* withoutIso;
        // Expected from GetCameraName(true): the text with ISO, trimmed at the end, with "/" and
        // the non-ASCII letter replaced by one underscore each, and "Unknown" in place of an empty
        // text.
        const char* safeName;
    };
    const Case cases[] = {
        {"NIKON CORPORATION", "NIKON D800", 400, "Nikon D800 - ISO 400", "Nikon D800", "Nikon D800 - ISO 400"},
        {"Canon", "", 100, "Canon ", "Canon ", "Canon"},
        {"  Canon  ", " CANON EOS 5D ", 0, "Canon EOS 5D", "Canon EOS 5D", "Canon EOS 5D"},
        {"Leica Camera AG", "M (Typ 240)", 200, "Leica M (Typ 240) - ISO 200", "Leica M (Typ 240)",
         "Leica M (Typ 240) - ISO 200"},
        {"KONICA MINOLTA", "DiMAGE A2", 64, "Konica DiMAGE A2 - ISO 64", "Konica DiMAGE A2",
         "Konica DiMAGE A2 - ISO 64"},
        {"Sony Ericsson Mobile", "K800i", 0, "Sony K800i", "Sony K800i", "Sony K800i"},
        {"Acme", "X/1 Pro", 50, "Acme X/1 Pro - ISO 50", "Acme X/1 Pro", "Acme X_1 Pro - ISO 50"},
        {"A", "B", 100, "", "", "Unknown"},  // one-character texts are left out
        {"", "", 0, "", "", "Unknown"},
        {"Super Long Maker Name Incorporated", "A Model Name That Is Far Too Long", 0,
         "Super Long Maker Nam A Model Name That Is Far ", "Super Long Maker Nam A Model Name That Is Far ",
         "Super Long Maker Nam A Model Name That Is Far"},
        {"Fuji Photo", "Fujifilm X-T3 \xC3\xA9", 160, "Fujifilm X-T3 \xC3\xA9 - ISO 160", "Fujifilm X-T3 \xC3\xA9",
         "Fujifilm X-T3 _ - ISO 160"},
    };
    for (const Case& c : cases) {
        CExposureSeries series;
        // Placed first on purpose: code that took the first exposure instead of the one flagged as
        // master would answer "Other Ignored".
        series.m_vecExposures.append(CameraExposure("Other", "Ignored", 800, false));  // not the master
        series.m_vecExposures.append(CameraExposure(c.make, c.model, c.iso, true));
        EXPECT_EQ(series.GetCameraDescription(true), QString::fromUtf8(c.withIso)) << c.make << " / " << c.model;
        EXPECT_EQ(series.GetCameraDescription(false), QString::fromUtf8(c.withoutIso)) << c.make;
        EXPECT_EQ(series.GetCameraName(true), QString::fromUtf8(c.safeName)) << c.make;
        // Without the replacement of characters the name equals the description with ISO, even
        // with the trailing space of "Canon "; only an empty description becomes "Unknown".
        const QString plain = QString::fromUtf8(c.withIso);
        EXPECT_EQ(series.GetCameraName(false), plain.isEmpty() ? QString("Unknown") : plain) << c.make;
    }
    CExposureSeries empty;
    EXPECT_EQ(empty.GetCameraName(true), QString("Unknown"));
}

namespace {

constexpr int kMatchWidth = 720, kMatchHeight = 540;

// Makes a loaded and prepared exposure that the caller owns. The bitmap stays the property of this
// function and is released only after Prepare, which still reads it.
CExposureBatch* MatchExposure(const std::vector<u16>& pixels, const QString& name, i64 captureTime) {
    auto* e = new CExposureBatch();
    FIBITMAP* bitmap = BitmapFromRGB48(pixels, kMatchWidth, kMatchHeight, true);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(e->Load("/match/" + name, bitmap));
    EXPECT_TRUE(e->Prepare(bitmap, -1.0f));
    FreeImage_Unload(bitmap);
    e->m_iCaptureTime = captureTime;
    return e;
}

class SeriesMatch : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        SetThreads(GetParam(), GetParam() > 1);
        AppStateSingleton()->m_bPreviewMode = true;
        // A value other than the 4 that TearDown sets, so the check after the match can tell a
        // restored size from one merely set to 4.
        MP_UI_SetAlignMTBSize(2);
    }
    void TearDown() override { MP_UI_SetAlignMTBSize(4); }
};

}  // namespace

TEST_P(SeriesMatch, SizeExtensionTimeAndPictureDecide) {
    CExposureSeries series;
    // The three exposures are taken at t0, t0 + 10 and t0 + 20, so the time rows below measure
    // their distance from the first or the last of these.
    const i64 t0 = 1000000;
    for (int i = 0; i < 3; ++i)
        series.AddBatchExposure(MatchExposure(MakeScene(kMatchWidth, kMatchHeight, 0, 0, 0.6f + 0.2f * float(i)),
                                              QString("IMG_%1.CR2").arg(i), t0 + 10 * i));
    const std::vector<u16> scene = MakeScene(kMatchWidth, kMatchHeight);

    struct Case {
        const char* name;
        i64 time;
        // The rows agree with a time factor of 1 - seconds / 1200, not below 0: 600 s gives 0.5,
        // 300 s gives 0.75 and 5000 s gives 0. The match scales with its root.
        float factor;  // square root of the time factor
    };
    const Case cases[] = {
        {"IMG_9.CR2", -1, 1.0f},                         // unknown time
        {"IMG_9.CR2", t0 + 5, 1.0f},                     // inside the series' times
        {"IMG_9.CR2", t0 + 20 + 600, std::sqrt(0.5f)},   // 600 s after the last
        {"IMG_9.CR2", t0 - 300, std::sqrt(0.75f)},       // 300 s before the first
        {"IMG_9.CR2", t0 + 20 + 5000, 0.0f},             // far later
        {"IMG_9.cr2", -1, 0.0f},                         // the extension compares case-sensitively
        {"IMG_9.JPG", -1, 0.0f},
    };
    std::unique_ptr<CExposure> same(MatchExposure(scene, "IMG_9.CR2", -1));
    // The match with unknown time serves as the yardstick. The rows are checked as multiples of
    // it, so they do not depend on the exact score of the picture.
    const float full = series.CalcSeriesMatch(same.get());
    EXPECT_GT(full, 0.9f);
    EXPECT_LE(full, 1.0f);
    EXPECT_EQ(MP_UI_GetAlignMTBSize(), 2);  // the bitmap size is restored
    for (const Case& c : cases) {
        std::unique_ptr<CExposure> candidate(MatchExposure(scene, c.name, c.time));
        EXPECT_NEAR(series.CalcSeriesMatch(candidate.get()), full * c.factor, 1e-5f) << c.name << " at " << c.time;
    }
    // A different picture fits worse; a different size not at all.
    std::vector<u16> other = MakeScene(kMatchWidth, kMatchHeight, 60, 40);
    // Swaps the first and third sample of each pixel and keeps the middle one, so the colours
    // differ in addition to the shifted scene.
    for (size_t i = 0; i < other.size(); i += 3) std::swap(other[i], other[i + 2]);
    std::unique_ptr<CExposure> moved(MatchExposure(other, "IMG_9.CR2", -1));
    EXPECT_LT(series.CalcSeriesMatch(moved.get()), full);
    // Same file name as the matching candidate, so the 600 x 520 size is what brings the result to
    // exactly 0.
    auto* small = new CExposureBatch();
    FIBITMAP* bitmap = BitmapFromRGB48(MakeScene(600, 520), 600, 520, true);
    ASSERT_TRUE(small->Load("/match/IMG_9.CR2", bitmap));
    ASSERT_TRUE(small->Prepare(bitmap, -1.0f));
    FreeImage_Unload(bitmap);
    EXPECT_EQ(series.CalcSeriesMatch(small), 0.0f);
    delete small;
    EXPECT_EQ(series.CalcSeriesMatch(nullptr), 0.0f);
    CExposureSeries empty;
    EXPECT_EQ(empty.CalcSeriesMatch(same.get()), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Threads, SeriesMatch, ::testing::Values(1, 6));
