// The window-free arithmetic of image stacking: frame list cleaning and order, the memory plan,
// the sharpness statistics, limits and report, the division of the sum and the saving names.
#include <gtest/gtest.h>

#include <cstring>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "series/stacking_core.h"

using namespace Stacking;

namespace {

// Checks the stacking helpers with small hand-worked inputs and no image files. The sharpness
// tests follow one chain: EvaluateSharpness turns per-frame sharpness, brightness and loaded flags
// into statistics, LimitOfMode picks a limit from them, and RemoveBelowLimit shortens the name
// list in place. Names and statistics are matched by index, so a list must still have its full
// length and order when it meets its statistics. The other tests compare returned values, exact
// texts or written bytes, and each builds its own data, so no test depends on another having run.
TEST(StackingFrameList, CleaningTable) {
    const struct {
        QStringList in, out;
    } cases[] = {
        {{"/d/a.tif", "/d/notes.txt", "/d/b.tif"}, {"/d/a.tif", "/d/b.tif"}},
        {{"/d/notes.txt"}, {"/d/notes.txt"}},                      // never empties the list
        {{"/d/NOTES.TXT", "/d/a.tif"}, {"/d/NOTES.TXT", "/d/a.tif"}},  // case as written
        {{"C:\\x\\a.tif", "C:\\x\\run.log", "C:\\x\\b.dat"}, {"C:/x/a.tif"}},
        {{"/d/a.log", "/d/b.dat"}, {"/d/a.log"}},
    };
    // Backslashes come back as forward slashes. When every entry would be dropped, as with a.log
    // and b.dat, the first one survives.
    for (const auto& c : cases) EXPECT_EQ(CleanFrameList(c.in), c.out) << c.in.join(",").toStdString();
}

TEST(StackingFrameList, SortsByCharacterCodes) {
    QStringList names{"/d/b.tif", "/d/a.tif", "/d/A.tif"};
    // The upper-case A has code 65 and the lower-case a has 97, so A.tif goes first; a comparison
    // that ignores case would not fix the order of these two.
    SortFrameList(names);
    EXPECT_EQ(names, QStringList({"/d/A.tif", "/d/a.tif", "/d/b.tif"}));
}

TEST(StackingMemoryPlan, ReducesTheBlockToWhatFits) {
    // 6000 x 4000: 144 MB a frame; 4096 MB hold 14 frames of two images.
    SMemoryPlan plan = PlanMemory(16, 20, 6000, 4000, 4096.0f, 16384.0f, 500.0, 100.0);
    // Two images take 288 MB, and 4096 / 288 = 14.2, rounded down.
    EXPECT_EQ(plan.affordable, 14);
    EXPECT_EQ(plan.threads, 14);
    EXPECT_TRUE(plan.text.contains("Enough RAM for 14 images \r\n"));
    EXPECT_TRUE(plan.text.contains("Reduced to 14 threads \r\n"));
    EXPECT_TRUE(plan.text.contains("ImageSize: 6000/4000 -   144.00 MB \r\n"));
    EXPECT_TRUE(plan.text.contains("Needed RAM:  4608.00 MB \r\n"));  // min(16, 20) x 144 MB x 2
    EXPECT_TRUE(plan.text.contains("Total HD:    500.00 GB \r\n"));
    // Enough memory: the block stays; no disk lines without a disk figure.
    plan = PlanMemory(4, 3, 100, 100, 100000.0f, 100000.0f, -1.0, -1.0);
    // The first argument is the wanted thread count and the second the number of frames: 4 stays 4
    // although there are only 3 frames.
    EXPECT_EQ(plan.threads, 4);
    EXPECT_FALSE(plan.text.contains("Reduced"));
    EXPECT_FALSE(plan.text.contains("Total HD"));
    // Available memory is never taken below 1024 MB; the block never below 1.
    plan = PlanMemory(8, 8, 30000, 30000, 10.0f, 10.0f, 1.0, 1.0);
    EXPECT_TRUE(plan.text.contains("RAM Available  1024.00 MB"));
    // One frame is 5400 MB here, so not even one pair fits into 1024 MB; the plan must still leave
    // one thread to work with.
    EXPECT_EQ(plan.threads, 1);
}

TEST(StackingMemoryPlan, SizesAboveTwoGigabytesDoNotOverflow) {
    // 20000 x 20000 x 12 bytes is above 2^32.
    EXPECT_EQ(ImageBytes(20000, 20000, 12), 4800000000ull);
    EXPECT_EQ(ImageBytes(0, 5, 6), 0ull);
    // At 6 bytes a pixel this is 2,400,000,000 bytes, above the signed 32-bit range, so a size
    // kept in an int would not print as 2400.00.
    const SMemoryPlan plan = PlanMemory(2, 2, 20000, 20000, 65536.0f, 65536.0f, -1, -1);
    EXPECT_TRUE(plan.text.contains("ImageSize: 20000/20000 -  2400.00 MB"));
}

TEST(StackingSharpness, OneFrameIsTheSharpestAndStays) {
    const SSharpnessStats st = EvaluateSharpness({3.0f}, {0.5f}, {true});
    EXPECT_EQ(st.normalised[0], 1.0f);
    EXPECT_EQ(st.sigma, 0.0f);
    // A fresh list is needed for each mode because RemoveBelowLimit edits it. With sigma 0 and the
    // only value at 1, no mode's limit may rise above 1, or the stack would lose its only frame.
    for (int mode = 1; mode <= 5; ++mode) {
        QStringList names{"/d/a.tif"};
        RemoveBelowLimit(names, st, LimitOfMode(st, mode));
        EXPECT_EQ(names.size(), 1);
    }
}

TEST(StackingSharpness, BrightnessDividesTheSharpness) {
    // 1 / 0.2 = 5 and 1 / 0.4 = 2.5; divided by the largest, 5, this gives 1 and 0.5.
    const SSharpnessStats st = EvaluateSharpness({1.0f, 1.0f}, {0.2f, 0.4f}, {true, true});
    EXPECT_EQ(st.normalised[0], 1.0f);
    EXPECT_NEAR(st.normalised[1], 0.5f, 1e-4f);
}

TEST(StackingSharpness, PercentilesSplitTwentyFrames) {
    std::vector<float> sharp, lum(20, 0.5f);
    for (int i = 0; i < 20; ++i) sharp.push_back(float(i + 1));
    // Equal brightness cancels out, so the normalised values run evenly from 0.05 to 1.
    const SSharpnessStats st = EvaluateSharpness(sharp, lum, std::vector<bool>(20, true));
    // About 90, 50 and 10 % stay (the search's last step may pass one value on the way).
    EXPECT_NEAR(st.count90, 18, 1);
    EXPECT_NEAR(st.count50, 10, 1);
    EXPECT_NEAR(st.count10, 2, 1);
    EXPECT_EQ(st.countSigma, 20);
    for (int mode : {1, 2, 3, 4}) {
        QStringList names;
        // The zero-padded number starts at character 4, which lets the check below read the
        // frame's index back from its name after the list has shrunk.
        for (int i = 0; i < 20; ++i) names << QString("/d/f%1.tif").arg(i, 2, 10, QChar('0'));
        const float limit = LimitOfMode(st, mode);
        RemoveBelowLimit(names, st, limit);
        // Indexed by mode, which starts at 1; entry 0 only fills the gap.
        const int counts[5] = {0, st.count90, st.count50, st.count10, st.countSigma};
        EXPECT_EQ(names.size(), counts[mode]) << mode;
        // Exactly the frames below the limit went, the sharpest are kept in order.
        for (const QString& name : names) EXPECT_GE(st.normalised[name.mid(4, 2).toInt()], limit);
        EXPECT_EQ(names.last(), "/d/f19.tif");
    }
}

TEST(StackingSharpness, FrameThatDidNotLoadIsKeptOutOfTheStatistics) {
    // Frame 1 did not load: the others' statistics are as if it were not there.
    const SSharpnessStats with = EvaluateSharpness({2.0f, 0.0f, 4.0f}, {0.5f, -1.0f, 0.5f}, {true, false, true});
    const SSharpnessStats without = EvaluateSharpness({2.0f, 4.0f}, {0.5f, 0.5f}, {true, true});
    EXPECT_EQ(with.measuredCount, 2);
    EXPECT_EQ(with.average, without.average);
    EXPECT_EQ(with.sigma, without.sigma);
    EXPECT_EQ(with.minimum, without.minimum);
    EXPECT_EQ(with.limit50, without.limit50);
    EXPECT_EQ(with.normalised[1], 0.0f);
    // It is below every limit, also a negative one, and is removed by any limit.
    EXPECT_FALSE(AtOrAbove(with, 1, -1.0f));
    QStringList names{"/d/a", "/d/b", "/d/c"};
    RemoveBelowLimit(names, with, with.limitSigma);
    EXPECT_EQ(names, QStringList({"/d/a", "/d/c"}));
    // Takes the full list again, as names has lost an entry and would no longer line up with the
    // statistics.
    const QStringList report = SharpnessReport(with, {"/d/a", "/d/b", "/d/c"});
    EXPECT_TRUE(report[14].endsWith("/d/b (not loaded)")) << report[14].toStdString();
}

TEST(StackingSharpness, ReportColumnsFollowTheLimits) {
    std::vector<float> sharp{1, 2, 3, 4, 10}, lum(5, 0.5f);
    const SSharpnessStats st = EvaluateSharpness(sharp, lum, std::vector<bool>(5, true));
    const QStringList names{"/d/a", "/d/b", "/d/c", "/d/d", "/d/e"};
    const QStringList r = SharpnessReport(st, names);
    // 13 heading lines, one row per frame and a closing rule. Frame i is therefore in row 13 + i,
    // and the assertion guards the indexing below.
    ASSERT_EQ(r.size(), 13 + 5 + 1);
    EXPECT_EQ(r[0], QString(141, '-'));
    EXPECT_EQ(r[11], "     | Sharpness | Sigma |  90%  |  50%  |  10%  | Filename");
    EXPECT_EQ(r[13], QString::asprintf("   1 | %9.7f", double(st.normalised[0])) +
                         (AtOrAbove(st, 0, st.limitSigma) ? " |   +  " : " |      ") +
                         (AtOrAbove(st, 0, st.limit90) ? " |   +  " : " |      ") +
                         (AtOrAbove(st, 0, st.limit50) ? " |   +  " : " |      ") +
                         (AtOrAbove(st, 0, st.limit10) ? " |   +  " : " |      ") + " | /d/a");
    // The plus signs of each column equal the count of that limit.
    const int counts[4] = {st.countSigma, st.count90, st.count50, st.count10};
    for (int c = 0; c < 4; ++c) {
        int plus = 0;
        // A row starts with 7 characters for the number and 9 for the value, so the first mark
        // begins at 16 and each column is 8 wide. The columns run sigma, 90, 50, 10, unlike the
        // mode order.
        for (int i = 0; i < 5; ++i) plus += r[13 + i].mid(16 + 8 * c, 8) == " |   +  " ? 1 : 0;
        EXPECT_EQ(plus, counts[c]) << c;
    }
    EXPECT_EQ(r[18], QString(141, '-'));
}

TEST(StackingSharpness, LogIsWrittenWithCrLfAndReplacesTheOldOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Stacking_log.txt");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older and longer log that must be gone afterwards\n");
    // Closing flushes the old text to disk before the file is replaced.
    old.close();
    ASSERT_TRUE(WriteLinesCrLf(path, {"a", "", "b"}));
    QFile f(path);
    // Opened without the Text flag, so the CR LF pairs arrive unchanged.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a\r\n\r\nb\r\n"));
    // A missing folder is reported as failure, not created.
    EXPECT_FALSE(WriteLinesCrLf(dir.filePath("missing/Stacking_log.txt"), {"a"}));
}

TEST(StackingDivision, IntegerAndFloatMeans) {
    const u32 sum[3] = {7, 0, 131070};
    u16 rgb[3] = {1, 1, 1};
    float f[3] = {0, 0, 0};
    ASSERT_TRUE(DivideStack(sum, 3, 2, rgb, f));
    EXPECT_EQ(rgb[0], 3);
    // Exact equality holds only if the code divides by 65535 first and the count second, as here;
    // the integer mean of 7 / 2 is cut to 3.
    EXPECT_EQ(f[0], 7.0f / 65535.0f / 2.0f);
    EXPECT_EQ(rgb[2], 65535);
    EXPECT_EQ(f[2], 1.0f);
    // Nothing stacked: nothing is divided or written.
    u16 keep[3] = {9, 9, 9};
    EXPECT_FALSE(DivideStack(sum, 3, 0, keep, f));
    EXPECT_EQ(keep[0], 9);
}

TEST(StackingDivision, FloatResultInTheSumsOwnMemory) {
    // The float result may take the sum's place: the same values as into a buffer of its own.
    const u32 values[4] = {7, 0, 131070, 4294967295u};
    u32 shared[4];
    std::memcpy(shared, values, sizeof shared);
    u16 rgb[4], rgbOwn[4];
    float own[4];
    ASSERT_TRUE(DivideStack(values, 4, 3, rgbOwn, own));
    // Each sum must be read for both results before its float overwrites the same four bytes. This
    // call destroys the sums in shared, so the reference call works from values.
    ASSERT_TRUE(DivideStack(shared, 4, 3, rgb, reinterpret_cast<float*>(shared)));
    EXPECT_EQ(std::memcmp(shared, own, sizeof own), 0);
    EXPECT_EQ(std::memcmp(rgb, rgbOwn, sizeof rgb), 0);
}

TEST(StackingSaveNames, ProposedNamesTable) {
    const struct {
        QString ref;
        int count;
        QString master, expected;
    } cases[] = {
        {"/data/dark_0001.cr2", 20, "Masterdark", "dark_0001_plus_19_Masterdark"},
        {"/data/light.tif", 20, "", "light_plus_19"},
        {"/data/light.tif", 1, "Masterlight", "light_plus_0_Masterlight"},
        {"C:\\x\\a.b.tif", 3, "Masterbias", "a.b_plus_2_Masterbias"},
        {"/data/noending", 2, "", "noending_plus_1"},
    };
    // The reference frame is itself one of the count, hence 20 gives plus_19. Only the last ending
    // is cut, so a.b.tif keeps a.b.
    for (const auto& c : cases) EXPECT_EQ(ProposedName(c.ref, c.count, "MyImage", c.master), c.expected);
}

TEST(StackingSaveNames, FormatIndexAndWrittenName) {
    EXPECT_EQ(FormatFilter(2), "TIFF 16-Bit (*.tiff)");
    EXPECT_EQ(FormatFilter(4), "Open EXR (*.exr)");
    EXPECT_EQ(FormatFilter(10), QString());
    const struct {
        QString name;
        int index;
        QString written;
    } cases[] = {{"/r/result.exr", 4, "/r/result.exr"},  {"/r/Result.TIFF", 2, "/r/Result.TIFF"},
                 {"/r/result.tif32", 5, "/r/result.tif"}, {"/r/result.TIF32", 5, "/r/result.tif"},
                 {"/r/a.jpg", 1, "/r/a.jpg"},             {"/r/a.tif", 0, "/r/a.tif"},
                 {"/r/a.bmp", -1, "/r/a.bmp"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatIndexOfName(c.name), c.index) << c.name.toStdString();
        // Only tif32 is rewritten; other names keep their spelling and case. The index has to be
        // taken from the name as entered, because a plain .tif gives 0 and no longer 5.
        EXPECT_EQ(WrittenName(c.name), c.written);
    }
}

}  // namespace
