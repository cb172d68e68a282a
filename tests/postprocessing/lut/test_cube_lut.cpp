// The cube LUT files: round trips at the smallest, a middle and the largest size, what the reader
// accepts of hand-written files, what it refuses (and that a refusal changes nothing), and a
// writer that cannot write keeping the old file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "postprocessing/lut/pp_cube_lut.h"

namespace {

// Gives each test a temporary folder of its own, so the tests can reuse plain file names without
// meeting each other's files. The helpers put exact bytes into that folder and read them back,
// while the tests hand the same paths to CCurrentLut for loading and saving.
class CubeLutFiles : public ::testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Replaces an existing file, which the table-driven tests rely on when they reuse one name.
    // The file is opened without text translation, so "\r\n" reaches the reader unchanged. A
    // failed ASSERT leaves this helper but not the calling test.
    void writeText(const char* name, const QByteArray& text) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(text), text.size());
    }
    // A file that can't be opened gives an empty array, the same as an empty file.
    QByteArray readText(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A current LUT holding a marker value everywhere, to see that a refusal leaves it alone.
    void markCurrent(CCurrentLut& lut) {
        // None of the refused files declares size 3, so a size taken over by mistake would be
        // noticed.
        lut.m_iLUTSize = 3;
        lut.m_sLUTTitle = "before";
        std::fill(lut.m_fLUT.begin(), lut.m_fLUT.end(), 0.75f);
    }
    // Deletes the folder with its contents when the fixture goes.
    QTemporaryDir dir;
};

// A table whose entries differ and include values outside 0..1.
std::vector<float> CubeLutTestTable(int n) {
    // Allocated at full length for each n; the floats behind n * n * n * 3 stay zero.
    std::vector<float> t((size_t)CCurrentLut::kTableFloats, 0.0f);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                // Red runs fastest, then green, then blue. For n = 17, r = 1, g = 2, b = 3 the
                // entry is 1 + 34 + 867 = 902, stored in floats 2706 to 2708.
                const size_t e = (size_t)r + (size_t)g * n + (size_t)b * n * n;
                t[e * 3] = (float)r / (n - 1);
                // The offset has more than six decimals, so the round trip really has to round.
                t[e * 3 + 1] = (float)g / (n - 1) * 0.5f + 0.123456789f;
                // Runs from -0.25 to 1.25, which a clamp to 0..1 anywhere on the way would change.
                t[e * 3 + 2] = (float)b / (n - 1) * 1.5f - 0.25f;
            }
    return t;
}

// Header and n^3 data lines of a plain identity LUT, each data line through the given formatter.
QByteArray CubeText(int n, const char* separator = " ", const char* lineEnd = "\n") {
    QByteArray s = "TITLE \"x\"" + QByteArray(lineEnd) + "LUT_3D_SIZE " + QByteArray::number(n) + lineEnd;
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                s += QByteArray::number((double)r / (n - 1), 'f', 6) + separator +
                     QByteArray::number((double)g / (n - 1), 'f', 6) + separator +
                     QByteArray::number((double)b / (n - 1), 'f', 6) + lineEnd;
    return s;
}

TEST_F(CubeLutFiles, RoundTripKeepsSizeTitleAndTableToSixDecimals) {
    for (int n : {2, 17, 64}) {
        SCOPED_TRACE(n);
        CCurrentLut writer;
        // The writer takes the size and the title from the object, and only the table as an
        // argument.
        writer.m_iLUTSize = n;
        // The outer blanks and the umlaut check that the title is neither trimmed nor damaged by
        // the encoding.
        writer.m_sLUTTitle = QString::fromUtf8(" Warm Look ü ");
        const std::vector<float> table = CubeLutTestTable(n);
        ASSERT_TRUE(writer.writeCubeLutFile(path("rt.cube"), table.data())) << writer.lastError().toStdString();

        CCurrentLut reader;
        // -9 lies outside the range of the test table, so an untouched float can be told from a
        // loaded one.
        std::vector<float> read((size_t)CCurrentLut::kTableFloats, -9.0f);
        ASSERT_TRUE(reader.LoadLUTFromFile(path("rt.cube"), read.data(), false)) << reader.lastError().toStdString();
        EXPECT_EQ(reader.m_iLUTSize, n);
        EXPECT_EQ(reader.m_sLUTTitle, writer.m_sLUTTitle);
        const size_t floats = (size_t)n * n * n * 3;
        size_t bad = 0;
        // The expected value is rounded to six decimals as in the file: 0.123456789 becomes
        // 0.123457. The tolerance leaves room for the conversion back to float. Mismatches are
        // counted because size 64 has 786432 values to compare.
        for (size_t i = 0; i < floats; ++i)
            if (std::fabs(read[i] - std::round(table[i] * 1e6) / 1e6) > 1e-6) ++bad;
        EXPECT_EQ(bad, 0u);
        // The largest size is left out so that the index stays inside the buffer.
        if (n < CCurrentLut::kMaxSize) {
            EXPECT_EQ(read[floats], -9.0f);  // nothing behind N^3 is touched
        }
    }
}

TEST_F(CubeLutFiles, WrittenLayoutIsTheDocumentedOne) {
    CCurrentLut lut;
    lut.m_iLUTSize = 2;
    lut.m_sLUTTitle = "a\"b\r\nc";  // quotes and line breaks cannot survive in the title line
    std::vector<float> table((size_t)CCurrentLut::kTableFloats, 0.0f);
    table[0] = 0.5f;
    table[1] = -0.25f;
    // Far above the domain's maximum of 1.0, yet expected in the file as it is.
    table[2] = 12.0f;
    ASSERT_TRUE(lut.writeCubeLutFile(path("l.cube"), table.data()));
    const QList<QByteArray> lines = readText(path("l.cube")).split('\n');
    // Eleven header lines, 2 * 2 * 2 = 8 data lines, and the empty piece that split() gives after
    // the last line break. The assertion also covers the fixed indices up to 19 below.
    ASSERT_EQ(lines.size(), 11 + 8 + 1);
    EXPECT_TRUE(lines[0].startsWith("#Created by "));
    EXPECT_EQ(lines[1], "TITLE \"abc\"");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "#LUT size");
    EXPECT_EQ(lines[4], "LUT_3D_SIZE 2");
    EXPECT_EQ(lines[6], "#LUT data domain");
    EXPECT_EQ(lines[7], "DOMAIN_MIN 0.0 0.0 0.0");
    EXPECT_EQ(lines[8], "DOMAIN_MAX 1.0 1.0 1.0");
    EXPECT_EQ(lines[10], "#LUT data points");
    EXPECT_EQ(lines[11], "0.500000 -0.250000 12.000000");
    EXPECT_EQ(lines[12], "0.000000 0.000000 0.000000");
    EXPECT_EQ(lines[19], "");
}

TEST_F(CubeLutFiles, SizeZeroWritesTheHeaderOnlyAndBadSizesAreRefused) {
    CCurrentLut lut;
    // A new object has size 0, so there are no entries to write and the table may be null.
    ASSERT_TRUE(lut.writeCubeLutFile(path("empty.cube"), nullptr));
    EXPECT_TRUE(readText(path("empty.cube")).endsWith("#LUT data points\n"));
    std::vector<float> table((size_t)CCurrentLut::kTableFloats, 0.0f);
    // The nearest refused values on either side: negative, and one above the largest size of 64.
    // The refusal must come before a file is created.
    for (int n : {-1, 65}) {
        lut.m_iLUTSize = n;
        EXPECT_FALSE(lut.writeCubeLutFile(path("bad.cube"), table.data()));
        EXPECT_FALSE(QFile::exists(path("bad.cube")));
    }
}

// Hand-written files the reader takes: the identity's first entries as they should come out.
TEST_F(CubeLutFiles, ReaderAcceptsCommonSpellings) {
    struct Case {
        const char* name;
        QByteArray text;
    };
    // The replace calls in the fourth row indent the data lines, which start with 0 or 1 after a
    // line break; the title and size lines start with letters and stay as they are. ".1e1" and
    // ".1E+1" both mean 1. The last text has no line break at its end, so the final data line must
    // count without one.
    const Case cases[] = {
        {"tabs", CubeText(2, "\t")},
        {"double blanks", CubeText(2, "  ")},
        {"CRLF", CubeText(2, " ", "\r\n")},
        {"leading blanks and trailing blanks", CubeText(2, " ").replace("\n0", "\n   0").replace("\n1", "\n 1")},
        {"numbers with plus, bare point and exponent",
         "LUT_3D_SIZE 2\n+0 0 0\n1e0 0 0\n0 .1e1 0\n+1.0 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 +.1E+1\n"},
        {"comments, keywords and the 0..1 domain",
         "# c\nLUT_3D_SIZE 2\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\nLUT_3D_INPUT_RANGE 0.0 1.0\nFOO bar\n\n"
         "0 0 0\n1 0 0\n# in between\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("ok.cube", c.text);
        CCurrentLut lut;
        std::vector<float> t((size_t)CCurrentLut::kTableFloats, -1.0f);
        ASSERT_TRUE(lut.LoadLUTFromFile(path("ok.cube"), t.data(), false)) << lut.lastError().toStdString();
        EXPECT_EQ(lut.m_iLUTSize, 2);
        // The eight corners with red running fastest: entry 1 is (1, 0, 0), entry 2 is (0, 1, 0)
        // and entry 4 is (0, 0, 1).
        const float expected[24] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1};
        for (int i = 0; i < 24; ++i) EXPECT_FLOAT_EQ(t[i], expected[i]) << i;
        // Float 24 is the first one behind the 8 * 3 values of a size 2 table.
        EXPECT_EQ(t[24], -1.0f);
    }
}

TEST_F(CubeLutFiles, TitleLineRules) {
    const struct {
        QByteArray line;
        QString title;
    } cases[] = {
        {"TITLE \"My LUT\"", "My LUT"},
        {"TITLE plain words", "plain words"},
        {"TITLE \"a \"quoted\" one\"", "a quoted one"},
        {"TITLE \"crlf\"\r", "crlf"},
    };
    for (const auto& c : cases) {
        // CubeText's own title line is cut off, so the line of the case is the only title in the
        // file.
        writeText("t.cube", c.line + "\n" + CubeText(2).mid(CubeText(2).indexOf("LUT_3D_SIZE")));
        CCurrentLut lut;
        std::vector<float> t((size_t)CCurrentLut::kTableFloats, 0.0f);
        ASSERT_TRUE(lut.LoadLUTFromFile(path("t.cube"), t.data(), false)) << lut.lastError().toStdString();
        EXPECT_EQ(lut.m_sLUTTitle, c.title);
    }
    // No title line: the title stays as it was.
    writeText("nt.cube", "LUT_3D_SIZE 2\n" + CubeText(2).mid(CubeText(2).indexOf("0.000000")));
    CCurrentLut lut;
    lut.m_sLUTTitle = "kept";
    std::vector<float> t((size_t)CCurrentLut::kTableFloats, 0.0f);
    ASSERT_TRUE(lut.LoadLUTFromFile(path("nt.cube"), t.data(), false));
    EXPECT_EQ(lut.m_sLUTTitle, "kept");
}

TEST_F(CubeLutFiles, DamagedFilesAreRefusedAndChangeNothing) {
    const QByteArray good = CubeText(2);
    QByteArray binary;
    // As 37 is odd, the sequence passes through all 256 byte values, zero and control characters
    // included, 16 times over.
    for (int i = 0; i < 4096; ++i) binary += (char)((i * 37 + 11) & 0xFF);
    QByteArray sizeOnly65 = "LUT_3D_SIZE 65\n";
    const struct {
        const char* name;
        QByteArray text;
        const char* reason;  // a piece of the error text
    } cases[] = {
        {"empty", "", "no LUT_3D_SIZE"},
        {"binary", binary, "not a text file"},
        {"size 65", sizeOnly65 + good.mid(good.indexOf("0.000000")), "65"},
        {"size 1", "LUT_3D_SIZE 1\n0 0 0\n", "size 1"},
        {"size not a number", "LUT_3D_SIZE 1x\n" + good.mid(good.indexOf("0.000000")), "size"},
        {"1D table", "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n", "1D"},
        {"1D beside a 3D size", "LUT_1D_SIZE 2\n" + good, "1D"},
        {"other domain", "DOMAIN_MAX 2.0 2.0 2.0\n" + good, "domain"},
        {"other input range", "LUT_3D_INPUT_RANGE 0 4\n" + good, "domain"},
        {"too few lines", good.left(good.lastIndexOf("1.000000 1.000000 1.000000")), "7 data lines"},
        {"too many lines", good + "0 0 0\n", "9 data lines"},
        {"truncated line", good.left(good.size() - 10), "line 10"},
        {"four values", good + "0 0 0 0\n", "line 11"},
        {"comma decimals", "LUT_3D_SIZE 2\n0,5 0 0\n", "line 2"},
        {"lone plus", QByteArray(good).replace("1.000000 1.000000 1.000000", "+ 1 1"), "line 10"},
        {"nan", QByteArray(good).replace("0.000000 0.000000 0.000000", "-nan 0 0"), "line 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("bad.cube", c.text);
        CCurrentLut lut;
        markCurrent(lut);
        // The caller's table carries the same marker as the object, to show that a refused file
        // doesn't get partly copied into it.
        std::vector<float> t((size_t)CCurrentLut::kTableFloats, 0.75f);
        EXPECT_FALSE(lut.LoadLUTFromFile(path("bad.cube"), t.data(), false));
        EXPECT_EQ(lut.m_iLUTSize, 3);
        EXPECT_EQ(lut.m_sLUTTitle, "before");
        // The first 192 floats cover more than the 24 that a size 2 file would fill, so even a
        // single data line stored before the refusal would be found.
        EXPECT_TRUE(std::all_of(t.begin(), t.begin() + 64 * 3, [](float v) { return v == 0.75f; }));
        EXPECT_TRUE(lut.lastError().contains("bad.cube")) << lut.lastError().toStdString();
        EXPECT_TRUE(lut.lastError().contains(c.reason)) << lut.lastError().toStdString();
    }
}

TEST_F(CubeLutFiles, MissingFileAndFolderAreRefused) {
    CCurrentLut lut;
    std::vector<float> t((size_t)CCurrentLut::kTableFloats, 0.0f);
    EXPECT_FALSE(lut.LoadLUTFromFile(path("none.cube"), t.data(), false));
    EXPECT_TRUE(lut.lastError().contains("none.cube"));
    EXPECT_FALSE(lut.LoadLUTFromFile(dir.path(), t.data(), false));
    // Still the size of a new object after both refusals.
    EXPECT_EQ(lut.m_iLUTSize, 0);
}

TEST_F(CubeLutFiles, LastSizeLineCounts) {
    // Eight data lines fit size 2 and not size 5, which would need 125, so loading succeeds only
    // if the second size line replaces the first.
    writeText("two.cube", "LUT_3D_SIZE 5\n" + CubeText(2));
    CCurrentLut lut;
    std::vector<float> t((size_t)CCurrentLut::kTableFloats, 0.0f);
    EXPECT_TRUE(lut.LoadLUTFromFile(path("two.cube"), t.data(), false)) << lut.lastError().toStdString();
    EXPECT_EQ(lut.m_iLUTSize, 2);
}

TEST_F(CubeLutFiles, FailedSaveKeepsTheOldFileAndSaysSo) {
    writeText("old.cube", "old contents");
    CCurrentLut lut;
    lut.m_iLUTSize = 2;
    std::vector<float> t = CubeLutTestTable(2);
    // The target's folder does not exist: even root cannot write there.
    EXPECT_FALSE(lut.writeCubeLutFile(path("missing/sub.cube"), t.data()));
    EXPECT_TRUE(lut.lastError().contains("sub.cube"));
    // A folder where the file should be is not replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.cube"));
    EXPECT_FALSE(lut.writeCubeLutFile(path("folder.cube"), t.data()));
    EXPECT_TRUE(QFileInfo(path("folder.cube")).isDir());
    EXPECT_EQ(readText(path("old.cube")), "old contents");
}

TEST_F(CubeLutFiles, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into every folder";
    ASSERT_TRUE(QDir(dir.path()).mkdir("ro"));
    writeText("ro/old.cube", "old contents");
    // Creating or renaming a file needs write permission on the folder, whereas overwriting an
    // existing file in place would not, so the expected failure depends on the writer not working
    // in place. The mode is set back at the end because the temporary folder can't be emptied
    // otherwise.
    ASSERT_EQ(::chmod(path("ro").toUtf8().constData(), 0555), 0);
    CCurrentLut lut;
    lut.m_iLUTSize = 2;
    std::vector<float> t = CubeLutTestTable(2);
    EXPECT_FALSE(lut.writeCubeLutFile(path("ro/old.cube"), t.data()));
    EXPECT_TRUE(lut.lastError().contains("old.cube"));
    EXPECT_EQ(readText(path("ro/old.cube")), "old contents");
    ::chmod(path("ro").toUtf8().constData(), 0755);
}

TEST_F(CubeLutFiles, ReplacingAFileWritesTheNewContents) {
    writeText("r.cube", "old contents");
    CCurrentLut lut;
    lut.m_iLUTSize = 2;
    lut.m_sLUTTitle = "new";
    std::vector<float> t = CubeLutTestTable(2);
    ASSERT_TRUE(lut.writeCubeLutFile(path("r.cube"), t.data()));
    EXPECT_TRUE(readText(path("r.cube")).contains("TITLE \"new\""));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left behind
}

TEST_F(CubeLutFiles, RefusalShowsAMessageNamingTheFileWhenAsked) {
    writeText("size65.cube", "LUT_3D_SIZE 65\n0 0 0\n");
    QString shown;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The message box blocks LoadLUTFromFile in an event loop of its own, where this timer
        // keeps firing. Ticks that find no message box do nothing; the first that finds one copies
        // its text and closes it, so the call can return.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->done(0);
        }
    });
    // Must run before the load, which would otherwise wait for a user. If no box appears, `shown`
    // stays empty and the checks below fail.
    closer.start();
    CCurrentLut lut;
    std::vector<float> t((size_t)CCurrentLut::kTableFloats, 0.0f);
    EXPECT_FALSE(lut.LoadLUTFromFile(path("size65.cube"), t.data(), true));
    closer.stop();
    EXPECT_TRUE(shown.contains("size65.cube")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("65")) << shown.toStdString();
}

}  // namespace
