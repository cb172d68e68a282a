// The record accessors of a post-processing recipe (names shown to the user, panel settings)
// and its source image and working buffers (fitting, reuse, the two slots, failures).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>
#include <climits>
#include <cstring>
#include <vector>

#include "mp_engine.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"
#include "series/exposure.h"

namespace {

// Translates a few preset names and categories; everything else comes back untranslated.
class RecordTestTranslator : public QTranslator {
public:
    // Called by Qt's lookup with the context and the source text, here the untranslated category
    // or name. A null QString means "no entry", and Qt falls back to the source text if no other
    // installed translator has one. That is how "Kühl" and "Other" come out unchanged.
    QString translate(const char* context, const char* source, const char*, int) const override {
        const QString c = QString::fromLatin1(context), s = QString::fromUtf8(source);
        if (c == "PPPreset" && s == "Warm") return QStringLiteral("Warm (übersetzt)");
        if (c == "PPPresetCategory" && s == "Landscape") return QStringLiteral("Landschaft");
        if (c == "PPPresetCategory" && s == "user") return QStringLiteral("Benutzer");
        return QString();
    }
    // A QTranslator that has loaded no file reports itself empty, and Qt sends no language change
    // for an empty one. The strings here come from code, so this has to say otherwise.
    bool isEmpty() const override { return false; }
};

// Keeps the translator installed for the length of each test. Qt does not take ownership of it, so
// it is removed again before the fixture and its member are destroyed.
class RecordAccessors : public ::testing::Test {
protected:
    void SetUp() override { QCoreApplication::installTranslator(&m_translator); }
    void TearDown() override { QCoreApplication::removeTranslator(&m_translator); }
    RecordTestTranslator m_translator;
};

TEST_F(RecordAccessors, DisplayNamesByCategory) {
    struct Case {
        const char* category;
        const char* name;
        const char* shown;
        const char* withCategory;
    };
    // "Warm" does have a translation, so the first row shows that category "user" bypasses the
    // lookup for the name while the category itself is still translated. The last row shows that
    // the separating space depends on the category alone: an empty name leaves "Other " with its
    // trailing space.
    const Case cases[] = {
        {"user", "Warm", "Warm", "Benutzer Warm"},                          // typed names stay as typed
        {"Landscape", "Warm", "Warm (übersetzt)", "Landschaft Warm (übersetzt)"},
        {"", "Warm", "Warm (übersetzt)", "Warm (übersetzt)"},               // no leading space
        {"Landscape", "Kühl", "Kühl", "Landschaft Kühl"},                    // no translation
        {"Other", "", "", "Other "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.category);
        CPostProcessing pp;
        pp.setCategory(QString::fromUtf8(k.category));
        pp.setDisplayName(QString::fromUtf8(k.name));
        EXPECT_EQ(pp.displayName(), QString::fromUtf8(k.shown));
        EXPECT_EQ(pp.categoryDisplayName(), QString::fromUtf8(k.withCategory));
        // The getter must return the untranslated key, even after the display names were built
        // from it.
        EXPECT_EQ(pp.category(), QString::fromUtf8(k.category));
    }
}

TEST_F(RecordAccessors, SettersStoreTheirArguments) {
    CPostProcessing pp;
    pp.setFilePath("/tmp/x.ini");
    pp.setGreyScaleColor(0.25f);
    pp.setGreyScaleSaturation(0.75f);
    pp.setFilmType(7, 0.5f, 0.25f);
    pp.setFilmType(3);  // the type alone; intensity and grain stay
    const float values[5] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    const int colours[4] = {1, 2, 3, 0xabcdef};
    pp.setStructureParameters(4, values, true, colours);
    EXPECT_EQ(pp.filePath(), "/tmp/x.ini");
    // Exact comparison works because the setters should store the floats unchanged, with no
    // arithmetic in between.
    EXPECT_EQ(pp.m_fGreyScaleColor, 0.25f);
    EXPECT_EQ(pp.m_fGreyScaleSaturation, 0.75f);
    EXPECT_EQ(pp.m_iFilmType, 3);
    EXPECT_EQ(pp.m_fFilmTypeIntensity, 0.5f);
    EXPECT_EQ(pp.m_fFilmTypeGrain, 0.25f);
    EXPECT_EQ(pp.m_iStructureType, 4);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pp.m_fStructureValues[i], values[i]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pp.m_iStructureColors[i], colours[i]);
    EXPECT_TRUE(pp.m_bShowStructureDetection);
    // The flag has to go back to false after having been true, so a setter that only ever switches
    // it on would fail here.
    pp.setStructureParameters(1, values, false, colours);
    EXPECT_FALSE(pp.m_bShowStructureDetection);
}

TEST(RecordGroupNames, ParameterGroupNames) {
    // The suffix is a single lower-case hex digit, so 0 to 15 are valid and 10 gives "a". An index
    // outside that range gives an empty name.
    const std::pair<int, const char*> cases[] = {{0, "Parameter_0"}, {9, "Parameter_9"}, {10, "Parameter_a"},
                                                 {13, "Parameter_d"}, {15, "Parameter_f"}, {16, ""},
                                                 {-1, ""},           {INT_MAX, ""}};
    for (const auto& [k, name] : cases) EXPECT_EQ(CPostProcessing::parameterGroupName(k), QString(name)) << k;
}

// Builds a repeatable picture with three 16-bit values per pixel. The cast to size_t comes first
// so that the product is not computed in int.
std::vector<u16> recordPicture(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    // The multiplication binds tighter than the shift, so this keeps bits 16 to 31 of the product:
    // i = 0 gives 0 and i = 1 gives 40503. Neighbouring values differ widely, so misplaced pixels
    // show up in a memcmp.
    for (size_t i = 0; i < v.size(); ++i) v[i] = (u16)(i * 2654435761u >> 16);
    return v;
}

// The working buffers are reached through a global accessor and outlive any one recipe, so each
// test starts and ends by freeing them.
class WorkingBuffers : public ::testing::Test {
protected:
    void SetUp() override {
        freePostProcessingBuffers();
        // No test expects -1, so a size check can only pass if allocateBuffers really wrote the
        // size.
        for (bool tile : {false, true}) PPWorkingBuffer(tile).width = PPWorkingBuffer(tile).height = -1;
        // The hook captures this fixture, so TearDown must reset it before the fixture goes away.
        PPGetHooks().log = [this](const QString& line) { m_log << line; };
    }
    void TearDown() override {
        freePostProcessingBuffers();
        PPResetHooks();
    }
    QStringList m_log;
};

TEST_F(WorkingBuffers, FittedSizes) {
    struct Case {
        // Source size, wanted box, then the expected buffer size.
        int sw, sh, ww, wh, w, h;
    };
    // The result keeps the source's proportions inside the box and rounds down. For 400x300 in
    // 20x10 the height limits: 400 * 10 / 300 = 13. For 300x400 in 150x150 the width is 300 * 150
    // / 400 = 112. One wanted side that is not positive or exceeds the source is enough to get the
    // source size, as with -5x10 and 401x10.
    const Case cases[] = {
        {400, 300, 0, 0, 400, 300},      // nothing wanted: the source size
        {400, 300, 800, 600, 400, 300},  // larger than the source: the source size
        {400, 300, 400, 300, 400, 300},
        {400, 300, 20, 10, 13, 10},      // wider box: the height stays
        {400, 300, 100, 300, 100, 75},   // taller box: the width stays
        {300, 400, 150, 150, 112, 150},
        {400, 300, -5, 10, 400, 300},
        {400, 300, 401, 10, 400, 300},
        {4000, 3, 1, 3, 1, 1},           // a side that would shrink to nothing keeps one pixel
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.sw << "x" << k.sh << " -> " << k.ww << "x" << k.wh);
        const std::vector<u16> src = recordPicture(k.sw, k.sh);
        CPostProcessing pp;
        ASSERT_TRUE(pp.allocateBuffers(src.data(), k.sw, k.sh, k.ww, k.wh, false));
        EXPECT_EQ(PPWorkingBuffer(false).width, k.w);
        EXPECT_EQ(PPWorkingBuffer(false).height, k.h);
        ASSERT_NE(PPWorkingBuffer(false).pixels, nullptr);
        // Only an unscaled buffer can be compared byte for byte with the source; the factor 2 is
        // the size of a u16.
        if (k.w == k.sw && k.h == k.sh) {
            EXPECT_EQ(std::memcmp(PPWorkingBuffer(false).pixels, src.data(), src.size() * 2), 0);
        }
    }
}

TEST_F(WorkingBuffers, KeptAndRefilledAtTheSameSizeAndSlotsApart) {
    const int w = 64, h = 48;
    std::vector<u16> a = recordPicture(w, h), b(a.size(), 1234);
    CPostProcessing pp, other;
    ASSERT_TRUE(pp.allocateBuffers(a.data(), w, h, w, h, false));
    const u16* first = PPWorkingBuffer(false).pixels;
    // A wanted size of 0x0 resolves to the source's 64x48, which matches the existing buffer. The
    // call goes through a second recipe, so the reuse does not depend on which object allocated
    // it.
    ASSERT_TRUE(other.allocateBuffers(b.data(), w, h, 0, 0, false));
    EXPECT_EQ(PPWorkingBuffer(false).pixels, first);  // same size: kept
    EXPECT_EQ(std::memcmp(first, b.data(), b.size() * 2), 0);  // and filled again
    // The tile pass has its own buffer; filling it leaves the work buffer alone.
    ASSERT_TRUE(pp.allocateBuffers(a.data(), w, h, 32, 24, true));
    EXPECT_EQ(PPWorkingBuffer(true).width, 32);
    EXPECT_EQ(PPWorkingBuffer(false).width, w);
    EXPECT_EQ(std::memcmp(PPWorkingBuffer(false).pixels, b.data(), b.size() * 2), 0);
    // A uniform source resampled stays uniform.
    ASSERT_TRUE(pp.allocateBuffers(b.data(), w, h, 16, 12, true));
    // Covers all 16 * 12 * 3 = 576 values, edges included, where weights that do not add up to one
    // would change the constant. ASSERT stops at the first mismatch.
    for (int i = 0; i < 16 * 12 * 3; ++i) ASSERT_EQ(PPWorkingBuffer(true).pixels[i], 1234) << i;
}

TEST_F(WorkingBuffers, FailuresAreReportedAndKeepTheOldBuffer) {
    const int w = 8, h = 8;
    const std::vector<u16> src = recordPicture(w, h);
    CPostProcessing pp;
    ASSERT_TRUE(pp.allocateBuffers(src.data(), w, h, w, h, false));
    const u16* kept = PPWorkingBuffer(false).pixels;
    m_log.clear();
    // No source, an empty source, a byte count beyond 64 bits and one that no heap can give.
    EXPECT_FALSE(pp.allocateBuffers(nullptr, w, h, w, h, false));
    EXPECT_FALSE(pp.allocateBuffers(src.data(), 0, h, w, h, false));
    // A missing or empty source returns false without a log line; only the failed allocations
    // below add one each.
    EXPECT_TRUE(m_log.isEmpty());
    // The source holds just 8x8 pixels, so the call has to fail before reading any. At six bytes
    // per pixel the size is about 2.8e19 bytes, above the 64-bit limit of about 1.8e19.
    EXPECT_FALSE(pp.allocateBuffers(src.data(), INT_MAX, INT_MAX, 0, 0, false));
    EXPECT_EQ(m_log.size(), 1);
    EXPECT_TRUE(m_log.value(0).contains("2147483647 x 2147483647")) << m_log.value(0).toStdString();
    // Here the count fits in 64 bits, 6 * 2^50 bytes, so it is the allocation itself that has to
    // fail.
    EXPECT_FALSE(pp.allocateBuffers(src.data(), 1 << 30, 1 << 20, 0, 0, false));
    EXPECT_EQ(m_log.size(), 2);
    // The old buffer must survive both failed requests with its address, size and contents intact.
    EXPECT_EQ(PPWorkingBuffer(false).pixels, kept);
    EXPECT_EQ(PPWorkingBuffer(false).width, w);
    EXPECT_EQ(PPWorkingBuffer(false).height, h);
    EXPECT_EQ(std::memcmp(kept, src.data(), src.size() * 2), 0);
}

// Each recipe remembers its own source, while the global pointer follows the latest call on any
// recipe. Ending with nullptr also keeps the global from pointing at the local exposures after the
// test.
TEST(SourceImage, SharedWithEveryTile) {
    IExposure first, second;
    CPostProcessing a, b;
    a.setSourceImage(&first);
    EXPECT_EQ(a.sourceImage(), &first);
    EXPECT_EQ(g_pPostProcessingSource, &first);
    b.setSourceImage(&second);
    EXPECT_EQ(g_pPostProcessingSource, &second);
    EXPECT_EQ(a.sourceImage(), &first);
    b.setSourceImage(nullptr);
    EXPECT_EQ(b.sourceImage(), nullptr);
    EXPECT_EQ(g_pPostProcessingSource, nullptr);
}

}  // namespace
