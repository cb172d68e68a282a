// The series' default result name.
#include <gtest/gtest.h>

#include "series/exposure_series.h"

namespace {

struct NamingCase {
    QStringList names;
    int maxLength;
    bool descending;
    const char* expected;
};

CExposure* NamingExposure(const QString& path, bool synthetic) {
    auto* e = new CExposure();
    e->m_strFilePath = path;
    const qsizetype slash = path.lastIndexOf('/');
    e->m_strFileName = slash >= 0 ? path.mid(slash + 1) : path;
    e->m_bSynthetic = synthetic;
    return e;
}

class SeriesNaming : public ::testing::Test {
protected:
    void TearDown() override { CExposureSeries::SetSourceApplication(QString()); }
};

}  // namespace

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

TEST_F(SeriesNaming, SeriesUsesRealExposuresAndTheHost) {
    CExposureSeries series;
    EXPECT_EQ(series.BuildResultFileName(30), QString());
    series.m_vecExposures.append(NamingExposure("/photos/IMG_1002.CR2", false));
    series.m_vecExposures.append(NamingExposure("/photos/IMG_1001.CR2", false));
    series.m_vecExposures.append(NamingExposure("/photos/IMG_1001.CR2", true));  // synthetic: left out
    series.m_vecExposures.append(NamingExposure("/photos/IMG_1003.tar.CR2", false));
    EXPECT_EQ(series.BuildResultFileName(30), QString("IMG_1001_2_3.tar"));
    EXPECT_EQ(series.BuildResultFileName(10, true), QString("IMG_1001_2___3.tar"));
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
