// The trend file and the learning rule of the optimiser panel.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>

#include "hostile_corpus.h"
#include "postprocessing/panels/pp_optimizer_trends.h"

namespace {

// Exercises an ini-backed store of optimiser samples, then two free functions that build a
// gradient string and decide whether a reset is offered. The store is filled through appendSamples
// or written directly as ini text, and the learnt value is read back with loadTrend. Trends are
// stored as whole hundredths and come back as fractions averaged by time. The fixture gives a test
// its own temporary folder, in which the ini file does not exist until the test creates it.
class TrendFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return dir.filePath("optimizer.ini"); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(TrendFile, SamplesAreAppendedAndLearnt) {
    PPOptimizerTrendFile file(path());
    EXPECT_FLOAT_EQ(file.loadTrend("DeNoise"), 0.0f);  // no file: no samples
    bool on[ePP_OPT_COUNT] = {true, false, true, false, false};
    float trend[ePP_OPT_COUNT] = {0.567f, 0.3f, -0.129f, 0.0f, 0.0f};
    ASSERT_TRUE(file.appendSamples(on, trend, 1000));
    QSettings raw(path(), QSettings::IniFormat);
    EXPECT_EQ(raw.value("DeNoise/amount").toInt(), 1);
    // Hundredths are cut toward zero, not rounded: 0.567 becomes 56 rather than 57, and -0.129
    // becomes -12 rather than -13. The averages below therefore use 0.56.
    EXPECT_EQ(raw.value("DeNoise/0/trend").toInt(), 56);
    EXPECT_EQ(raw.value("Contrast/0/trend").toInt(), -12);
    EXPECT_EQ(raw.value("DeNoise/0/timestamp").toUInt(), 1000u);
    EXPECT_FALSE(raw.contains("Gamma/amount"));
    // Two samples of the same time: span 1, both weigh 1.
    trend[0] = 0.1f;
    ASSERT_TRUE(file.appendSamples(on, trend, 1000));
    EXPECT_NEAR(file.loadTrend("DeNoise"), (0.56 + 0.10) / 2.0, 1e-6);
    // With every entry off nothing is written.
    const QByteArray before = Hostile::ReadFile(path());
    // Having nothing to store counts as success. The byte comparison would also catch a rewrite
    // that only touched a timestamp.
    const bool off[ePP_OPT_COUNT] = {};
    EXPECT_TRUE(file.appendSamples(off, trend, 2000));
    EXPECT_EQ(Hostile::ReadFile(path()), before);
    EXPECT_TRUE(file.reset());
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_FLOAT_EQ(file.loadTrend("DeNoise"), 0.0f);
}

TEST_F(TrendFile, NewestThirtyWeighedByTime) {
    {
        // The inner block destroys this QSettings, which flushes it to disk, before loadTrend
        // opens the same path.
        QSettings raw(path(), QSettings::IniFormat);
        raw.setValue("Gamma/amount", 45);
        for (int i = 0; i < 45; ++i) {
            raw.setValue(QString("Gamma/%1/trend").arg(i), i < 15 ? 100 : (i == 44 ? 50 : 20));
            raw.setValue(QString("Gamma/%1/timestamp").arg(i), 1000 + 10 * i);
        }
    }
    // Samples 15..44: span 290 s; sample 44 weighs 1, sample 15 weighs 1/e, the old ones none.
    double sum = 0, weights = 0;
    for (int i = 15; i < 45; ++i) {
        // The weight falls with age over the whole span: sample 30 is 140 s older than the newest
        // and weighs exp(-140/290), about 0.62.
        const double w = std::exp(-(double)(44 - i) * 10.0 / 290.0);
        sum += w * (i == 44 ? 0.5 : 0.2);
        weights += w;
    }
    EXPECT_NEAR(PPOptimizerTrendFile(path()).loadTrend("Gamma"), sum / weights, 1e-6);
}

TEST_F(TrendFile, DamagedFilesGiveFiniteTrends) {
    struct Case {
        const char* text;
        float learnt;
    };
    const Case cases[] = {
        {"[Color]\namount=2\n0\\trend=40\n0\\timestamp=500\n1\\trend=90\n", 0.4f},  // newest without time: left out
        {"[Color]\namount=-5\n", 0.0f},
        {"[Color]\namount=abc\n0\\trend=40\n0\\timestamp=5\n", 0.0f},
        {"\x01\x02\x03\x00garbage", 0.0f},
    };
    for (const Case& c : cases) {
        // strlen stops at the embedded zero after 3 bytes, so the case starting with byte 1 gets 5
        // more and is written as 8 bytes, zero included.
        ASSERT_TRUE(Hostile::WriteFile(path(), QByteArray(c.text, (int)strlen(c.text) + (c.text[0] == 1 ? 5 : 0))));
        const float learnt = PPOptimizerTrendFile(path()).loadTrend("Color");
        EXPECT_TRUE(std::isfinite(learnt));
        EXPECT_FLOAT_EQ(learnt, c.learnt) << c.text;
    }
}

TEST_F(TrendFile, FailedAppendKeepsTheFile) {
    PPOptimizerTrendFile missingFolder(dir.filePath("nowhere/optimizer.ini"));
    const bool on[ePP_OPT_COUNT] = {true, true, true, true, true};
    const float trend[ePP_OPT_COUNT] = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
    EXPECT_FALSE(missingFolder.appendSamples(on, trend, 5));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST(OptimizerPanelRules, GrooveGradient) {
    EXPECT_EQ(PPOptimizerTrendGradient(0.5f, 0.5f),
              "stop:0 #5f5f5f, stop:0.499000 #5f5f5f, stop:0.500000 #bfbfbf, stop:0.501000 #5f5f5f, stop:1 #5f5f5f");
    EXPECT_EQ(PPOptimizerTrendGradient(0.25f, 0.75f),
              "stop:0 #5f5f5f, stop:0.249000 #5f5f5f, stop:0.250000 #bfbfbf, stop:0.750000 #bfbfbf, "
              "stop:0.751000 #5f5f5f, stop:1 #5f5f5f");
    // Swapped ends give the same stop positions as the case above, so only the band colour shows
    // the direction.
    EXPECT_EQ(PPOptimizerTrendGradient(0.75f, 0.25f),
              "stop:0 #5f5f5f, stop:0.249000 #5f5f5f, stop:0.250000 #9f9f9f, stop:0.750000 #9f9f9f, "
              "stop:0.751000 #5f5f5f, stop:1 #5f5f5f");
}

TEST(OptimizerPanelRules, ResetButton) {
    const float zero[ePP_OPT_COUNT] = {};
    // The limit is a magnitude of 0.01 for a single entry: 0.0099 of either sign stays below it,
    // while -0.01 reaches it in either array.
    float small[ePP_OPT_COUNT] = {0.0099f, -0.0099f, 0, 0, 0};
    float reached[ePP_OPT_COUNT] = {0, 0, 0, -0.01f, 0};
    EXPECT_FALSE(PPOptimizerResetEnabled(zero, zero, 1.0f));
    EXPECT_FALSE(PPOptimizerResetEnabled(small, small, 1.0f));
    EXPECT_TRUE(PPOptimizerResetEnabled(reached, zero, 1.0f));
    EXPECT_TRUE(PPOptimizerResetEnabled(zero, reached, 1.0f));
    EXPECT_TRUE(PPOptimizerResetEnabled(zero, zero, 0.9f));
}
