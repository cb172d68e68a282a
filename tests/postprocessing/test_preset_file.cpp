// The preset file: round trips, the reader's rules for numbering, sizes and kinds, and files
// that are no presets.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "app/ini_files.h"
#include "helper_files.h"
#include "hostile_corpus.h"
#include "postprocessing/pp_catalogue.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

// Each test runs in a fresh temporary folder, and the hooks are reset before and after it, so a
// hook such as knowsKernel set by one test cannot change how the next one loads its presets.
class PresetFile : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so no test goes on with
        // file paths in a folder that could not be created.
        ASSERT_TRUE(dir.isValid());
        PPResetHooks();
    }
    void TearDown() override { PPResetHooks(); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

// Builds an operator from kind and value lists. Only the kernel name is filled in, not the id, so
// tests can check what the loader derives from it. The values go to the front of pfValues, and a
// list must not be longer than that array because nothing here checks it.
PPOperator makeOperator(const char* kernel, std::initializer_list<std::pair<int, std::vector<float>>> slotList) {
    PPOperator op;
    op.Kernel = QString::fromUtf8(kernel);
    for (const auto& [kind, values] : slotList) {
        // The slot pointer is used up before the next addParameter call, because a growing
        // parameter list may move its elements.
        PPParameter* slot = op.addParameter(kind);
        for (size_t i = 0; i < values.size(); ++i) slot->pfValues[i] = values[i];
    }
    return op;
}

// Loads a file that is expected to load completely. It uses EXPECT because the ASSERT macros
// cannot be used in a function that returns a value, so a failed load is reported and the object
// is still handed back. Tests that expect a refusal or an incomplete load call load() themselves.
CPostProcessing loaded(const QString& file) {
    CPostProcessing pp;
    pp.setFilePath(file);
    EXPECT_TRUE(pp.load()) << pp.loadError().toStdString();
    return pp;
}

}  // namespace

TEST_F(PresetFile, ValuesRoundTripInThousandths) {
    struct Case {
        int kind;
        float written;
        float read;
    };
    // Values are stored as whole thousandths and cut off rather than rounded: 0.3337 becomes
    // 333.7, is stored as 333 and read as 0.333, while 0.0005 becomes 0. The clamp belongs to
    // sliders alone, so a combo value of 38 and a colour value of -3.5 come back unchanged.
    const Case cases[] = {
        {eSLIDER, 0.5f, 0.5f},     {eSLIDER, 0.0005f, 0.0f},  {eSLIDER, 0.3337f, 0.333f},
        {eSLIDER, 1.7f, 1.0f},     {eSLIDER, -0.25f, 0.0f},   // sliders are clamped to 0..1 on load
        {ePOS, -0.25f, -0.25f},    {eCOMBO, 38.0f, 38.0f},    {eCOLOR, -3.5f, -3.5f},
        {eLINE, 123.456f, 123.456f},
    };
    for (const Case& c : cases) {
        CPostProcessing pp;
        pp.m_vOperators.push_back(makeOperator("MP_calcPixelVibrance", {{c.kind, {c.written}}, {eGEO, {}}}));
        ASSERT_TRUE(pp.saveToFile(path("v.ini"), false)) << pp.saveError().toStdString();
        const CPostProcessing back = loaded(path("v.ini"));
        ASSERT_EQ(back.m_vOperators.size(), 1u);
        EXPECT_FLOAT_EQ(back.m_vOperators[0].params[0].pfValues[0], c.read) << "kind " << c.kind << " value " << c.written;
    }
}

// QSettings serves a file it has read before from its parsed copy unless the size or the time
// changed: a preset replaced within one clock tick at the same size must still be read anew.
TEST_F(PresetFile, ReplacedFileIsReadAnewWithinOneClockTick) {
    // Both kernel names used below have 15 characters, so the two files have the same size, and
    // writeAt gives them the same time. Neither size nor time can then tell QSettings that the
    // content has changed.
    const QString target = path("t.ini"), written = path("w.ini");
    const QDateTime tick = QDateTime::currentDateTime().addSecs(-60);
    auto writeAt = [&](const QString& file, const char* kernel) {
        {
            // QSettings writes its file in the destructor, so the inner scope has to end before
            // the time is set. Otherwise the late write would put the current time on the file.
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue("Kernel", kernel);
        }
        // Setting a file time needs an open handle. ReadWrite opens the file without truncating
        // it, so the settings just written stay in place.
        QFile handle(file);
        ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
        ASSERT_TRUE(handle.setFileTime(tick, QFileDevice::FileModificationTime));
    };
    writeAt(target, "MP_calcPixelOne");
    {
        // This read puts the old content into the parsed copy that QSettings keeps. Without it the
        // last check would pass even if IniReplaceFile did nothing about that copy.
        QSettings first(target, QSettings::IniFormat);
        ASSERT_EQ(first.value("Kernel").toString(), "MP_calcPixelOne");
    }
    writeAt(written, "MP_calcPixelTwo");
    ASSERT_TRUE(IniReplaceFile(written, target));
    QSettings second(target, QSettings::IniFormat);
    EXPECT_EQ(second.value("Kernel").toString(), "MP_calcPixelTwo");
}

TEST_F(PresetFile, EncodingOnDisk) {
    CPostProcessing pp;
    // The three slots cover a plain value, a zero followed by a negative value, and a slot with no
    // values at all, which are the cases the encoding treats differently.
    pp.m_vOperators.push_back(makeOperator("MP_calcPixelVibrance", {{eSLIDER, {0.5f}}, {ePOS, {0.0f, -0.25f}}, {eGEO, {}}}));
    ASSERT_TRUE(pp.saveToFile(path("e.ini"), false));
    // The file is read back through raw keys and not through load(), so a mistake made in the same
    // way by writer and reader would still show.
    QSettings file(path("e.ini"), QSettings::IniFormat);
    file.beginGroup("Operator_000000");
    EXPECT_EQ(file.value("Kernel").toString(), "MP_calcPixelVibrance");
    EXPECT_EQ(file.value("Parameter_0/pfValues/size").toInt(), 1);
    // Array entries count from 1 in the file, so pfValues[0] is found under key 1, and 0.5 x 1000
    // is stored as 500.
    EXPECT_EQ(file.value("Parameter_0/pfValues/1/uiValue").toUInt(), 500u);
    // A negative value is the 32-bit two's complement of value x 1000; a zero value has no key.
    EXPECT_EQ(file.value("Parameter_1/pfValues/size").toInt(), 2);
    // The array size is still 2, so the second value keeps its place although the first has no
    // key. The reader has to take the absent entry as 0.
    EXPECT_FALSE(file.contains("Parameter_1/pfValues/1/uiValue"));
    // -0.25 x 1000 is -250, and 4294967296 - 250 is 4294967046, which is 0xFFFFFF06.
    EXPECT_EQ(file.value("Parameter_1/pfValues/2/uiValue").toUInt(), 0xFFFFFF06u);
    // An all-zero slot is written with an empty array.
    EXPECT_EQ(file.value("Parameter_2/eType").toInt(), (int)eGEO);
    EXPECT_EQ(file.value("Parameter_2/pfValues/size").toInt(), 0);
    file.endGroup();
    // The version keys stand outside the operator group, so they can be read only after endGroup
    // has gone back to the top level.
    EXPECT_EQ(file.value("VersionMajor").toInt(), 4);
    EXPECT_EQ(file.value("VersionMinor").toInt(), 33);
}

TEST_F(PresetFile, IdentityAndFlagsRoundTrip) {
    CPostProcessing pp;
    pp.m_sDisplayName = "Sanft";
    pp.m_sCategory = "Landscape";
    pp.m_sSearchTag = "Natur";
    pp.m_iTimeStamp = 1234567;
    PPOperator op = makeOperator("MP_calcPixelLocalContrast", {{eSLIDER, {0.25f}}, {eGEO, {1.0f, 0.5f}}});
    // A new operator starts with bActive true, so false is the value that proves the flag is
    // really stored.
    op.eType = 5, op.bActive = false, op.iprecalcSmooth = 1, op.bReadBWPoint = true, op.bCalcBW = true,
    op.bCalcGradation = true;
    pp.m_vOperators.push_back(op);
    ASSERT_TRUE(pp.saveToFile(path("i.ini"), false));
    const CPostProcessing back = loaded(path("i.ini"));
    EXPECT_EQ(back.m_sDisplayName, "Sanft");
    EXPECT_EQ(back.m_sCategory, "Landscape");
    EXPECT_EQ(back.m_sSearchTag, "Natur");
    // Only m_sSearchTag was set before saving. The display form has to be filled from it on
    // loading.
    EXPECT_EQ(back.m_sSearchTagDisplay, "Natur");
    EXPECT_EQ(back.m_iTimeStamp, 1234567);
    ASSERT_EQ(back.m_vOperators.size(), 1u);
    const PPOperator& b = back.m_vOperators[0];
    // The operator was built from a kernel name alone, so this id must have been made from the
    // kernel read from the file.
    EXPECT_EQ(b.id, PPOperatorId(QString("MP_calcPixelLocalContrast")));
    EXPECT_TRUE(b.name.isEmpty());
    EXPECT_EQ(b.eType, 5);
    EXPECT_FALSE(b.bActive);
    EXPECT_EQ(b.iprecalcSmooth, 1);
    EXPECT_TRUE(b.bReadBWPoint && b.bCalcBW && b.bCalcGradation);
    ASSERT_EQ(b.params.size(), 2u);
    EXPECT_FLOAT_EQ(b.params[1].pfValues[1], 0.5f);
}

// Saving with the second argument true turns a preset of another category into a user preset: the
// category becomes "user" and the time stamp is replaced. A preset that already has this category
// is saved again without a new stamp.
TEST_F(PresetFile, UserSaveTakesCategoryAndNewTimeStamp) {
    CPostProcessing system;
    system.m_sCategory = "Portrait";
    system.m_iTimeStamp = 5;
    ASSERT_TRUE(system.saveToFile(path("u.ini"), true));
    CPostProcessing back = loaded(path("u.ini"));
    EXPECT_EQ(back.m_sCategory, "user");
    // The stamp may be up to five seconds older than the current time, which leaves room for a
    // slow save and load. The old stamp of 5 would fail by far.
    EXPECT_GE((quint32)back.m_iTimeStamp + 5, Helper::GetCurrentUtcTime());
    // A user preset keeps its time stamp.
    back.m_iTimeStamp = 77;
    ASSERT_TRUE(back.saveToFile(path("u2.ini"), true));
    EXPECT_EQ(loaded(path("u2.ini")).m_iTimeStamp, 77);
}

TEST_F(PresetFile, SearchTagInAnyLetterCase) {
    ASSERT_TRUE(Hostile::WriteFile(path("s.ini"), "[General]\nsearchTAG=Winter\n"));
    EXPECT_EQ(loaded(path("s.ini")).m_sSearchTag, "Winter");
    ASSERT_TRUE(Hostile::WriteFile(path("n.ini"), "[General]\nDisplayName=x\n"));
    const CPostProcessing none = loaded(path("n.ini"));
    // A null string marks a tag that was never in the file, which is more than being empty, so
    // isNull is checked for the tag itself.
    EXPECT_TRUE(none.m_sSearchTag.isNull());
    EXPECT_TRUE(none.m_sSearchTagDisplay.isEmpty());
}

TEST_F(PresetFile, ReaderRules) {
    // (file text, operators, slots of operator 0, values of slot 0 checked, what it shows)
    struct Case {
        const char* text;
        size_t operators;
        size_t slots0;
        int kind0;
        std::vector<float> values0;
        const char* what;
    };
    // In these texts the doubled backslash is one backslash in the file, which QSettings reads as
    // a group separator, so Parameter_0\eType is found as Parameter_0/eType. In the spline case
    // key 12 fills index 11 with 12.0, and key 13 lies beyond the limit, so index 12 stays 0.
    const Case cases[] = {
        {"[Operator_000000]\nKernel=A\n[Operator_000001]\nKernel=B\n[Operator_000003]\nKernel=D\n", 2, 1, eGEO, {},
         "numbering gap: operators after it are ignored; a missing geometry slot is added"},
        {"[Operator_000000]\nKernel=A\nParameter_0\\eType=0\nParameter_0\\pfValues\\size=1\nParameter_0\\pfValues\\1\\uiValue=250\n"
         "Parameter_2\\eType=6\n",
         1, 2, eSLIDER, {0.25f}, "slot numbering gap: only slot 0, then the added geometry"},
        {"[Operator_000000]\nKernel=A\nParameter_0\\eType=2\nParameter_0\\pfValues\\size=20\n"
         "Parameter_0\\pfValues\\12\\uiValue=12000\nParameter_0\\pfValues\\13\\uiValue=13000\nParameter_1\\eType=6\n",
         1, 2, eSPLINE, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12.0f, 0.0f}, "a spline carries at most 12 values"},
        {"[Operator_000000]\nKernel=A\nParameter_0\\eType=9\nParameter_1\\eType=0\nParameter_1\\pfValues\\size=1\n"
         "Parameter_1\\pfValues\\1\\uiValue=100\nParameter_2\\eType=6\n",
         1, 2, eSLIDER, {0.1f}, "unknown slot kind dropped, its group still counts"},
        {"[Operator_000000]\nKernel=A\nParameter_0\\eType=0\nParameter_0\\pfValues\\size=-7\nParameter_1\\eType=6\n", 1,
         2, eSLIDER, {0.0f}, "negative array size reads nothing"},
        {"[Operator_000001]\nKernel=B\n", 0, 0, 0, {}, "no Operator_000000: nothing loads"},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same r.ini, so the loader must see the new text each time and
        // not the content parsed for the case before.
        ASSERT_TRUE(Hostile::WriteFile(path("r.ini"), c.text));
        const CPostProcessing pp = loaded(path("r.ini"));
        ASSERT_EQ(pp.m_vOperators.size(), c.operators) << c.what;
        // With no operators there is nothing at index 0, so the slot checks below would read past
        // the end of an empty list.
        if (!c.operators) continue;
        const PPOperator& op = pp.m_vOperators[0];
        ASSERT_EQ(op.params.size(), c.slots0) << c.what;
        // The geometry slot has to be the last one, whether it came from the file or was added by
        // the reader.
        EXPECT_EQ(op.params.back().eType, (int)eGEO) << c.what;
        EXPECT_EQ(op.params[0].eType, c.kind0) << c.what;
        for (size_t i = 0; i < c.values0.size(); ++i)
            EXPECT_FLOAT_EQ(op.params[0].pfValues[i], c.values0[i]) << c.what << " value " << i;
    }
}

TEST_F(PresetFile, SixteenSlotsAtMostAreWritten) {
    CPostProcessing pp;
    PPOperator op;
    op.Kernel = "MP_calcPixelVibrance";
    // Each slider gets its own value, from 0.01 up to 0.20. Reading 0.16 at index 15 therefore
    // shows that the first sixteen were kept in order and the last four dropped.
    for (int k = 0; k < 20; ++k) op.addParameter(eSLIDER)->pfValues[0] = 0.01f * (float)(k + 1);
    pp.m_vOperators.push_back(op);
    ASSERT_TRUE(pp.saveToFile(path("16.ini"), false));
    const CPostProcessing back = loaded(path("16.ini"));
    ASSERT_EQ(back.m_vOperators[0].params.size(), 17u);  // 16 sliders and the added geometry
    EXPECT_FLOAT_EQ(back.m_vOperators[0].params[15].pfValues[0], 0.16f);
    // The slot number is written as one hexadecimal digit, so 10 becomes a and 15 becomes f.
    // Number 16 has no such digit and gives an empty name.
    EXPECT_EQ(CPostProcessing::parameterGroupName(10), "Parameter_a");
    EXPECT_EQ(CPostProcessing::parameterGroupName(15), "Parameter_f");
    EXPECT_TRUE(CPostProcessing::parameterGroupName(16).isEmpty());
}

TEST_F(PresetFile, UnknownKernelIsSkippedAndReported) {
    // The hook compares without regard to letter case, so the test does not depend on the case in
    // which the loader passes the kernel name.
    PPGetHooks().knowsKernel = [](const QString& k) { return k.compare("mp_calcpixelvibrance", Qt::CaseInsensitive) == 0; };
    ASSERT_TRUE(Hostile::WriteFile(path("k.ini"), "[Operator_000000]\nKernel=MP_calcPixelGone\n"
                                                  "[Operator_000001]\nKernel=MP_calcPixelVibrance\n"));
    CPostProcessing pp;
    pp.setFilePath(path("k.ini"));
    // False means incomplete here, not refused: the unknown operator is left out, and the one
    // after it is still read and kept. The skipped operator makes no gap in the numbering.
    EXPECT_FALSE(pp.load());
    ASSERT_EQ(pp.m_vOperators.size(), 1u);
    EXPECT_EQ(pp.m_vOperators[0].Kernel, "MP_calcPixelVibrance");
}

// loadFromFile adds the operators of another preset behind the existing ones and takes nothing
// else from it. Each identity field differs between the two presets, so a value taken over from
// b.ini would show.
TEST_F(PresetFile, LoadFromFileAppendsAndKeepsIdentity) {
    CPostProcessing second;
    second.m_sDisplayName = "Zweites";
    second.m_sCategory = "Other";
    second.m_iTimeStamp = 9;
    second.m_vOperators.push_back(makeOperator("MP_calcPixelB", {{eGEO, {}}}));
    ASSERT_TRUE(second.saveToFile(path("b.ini"), false));

    CPostProcessing first;
    first.m_sDisplayName = "Erstes";
    first.m_sCategory = "user";
    first.m_sSearchTag = "tag";
    first.m_iTimeStamp = 3;
    first.setFilePath(path("a.ini"));
    first.m_vOperators.push_back(makeOperator("MP_calcPixelA", {{eGEO, {}}}));
    EXPECT_TRUE(first.loadFromFile(path("b.ini")));
    // The path must be a.ini again after b.ini was read, so that a later load() still refers to
    // the preset's own file. The append flag is likewise back to false, or that load would add to
    // the stack.
    EXPECT_EQ(first.filePath(), path("a.ini"));
    EXPECT_FALSE(first.m_bAppendOnLoad);
    EXPECT_EQ(first.m_sDisplayName, "Erstes");
    EXPECT_EQ(first.m_sCategory, "user");
    EXPECT_EQ(first.m_sSearchTag, "tag");
    EXPECT_EQ(first.m_iTimeStamp, 3);
    ASSERT_EQ(first.m_vOperators.size(), 2u);
    EXPECT_EQ(first.m_vOperators[1].Kernel, "MP_calcPixelB");
}

TEST_F(PresetFile, BadFilesChangeNothing) {
    CPostProcessing good;
    good.m_vOperators.push_back(makeOperator("MP_calcPixelVibrance", {{eSLIDER, {0.5f}}, {eGEO, {}}}));
    ASSERT_TRUE(good.saveToFile(path("good.ini"), false));
    const QByteArray text = Hostile::ReadFile(path("good.ini"));
    // Writing to the copy leaves text as it was, because QByteArray separates shared data on the
    // first change. The truncated case needs the undamaged bytes.
    QByteArray binary = text;
    binary[10] = '\0';
    struct Case {
        const char* name;
        QByteArray bytes;  // empty: no file at all
    };
    const Case cases[] = {
        {"truncated", text.left(text.size() - 7)},
        {"binary", binary},
        {"missing", QByteArray()},
    };
    for (const Case& c : cases) {
        const QString file = path(c.name);
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(Hostile::WriteFile(file, c.bytes));
        }
        CPostProcessing pp;
        // The name and the operator mark the state before loading. A reader that cleared or filled
        // the object before it had checked the file would change them.
        pp.m_sDisplayName = "bleibt";
        pp.m_vOperators.push_back(makeOperator("MP_calcPixelKeep", {{eGEO, {}}}));
        pp.setFilePath(file);
        EXPECT_FALSE(pp.load()) << c.name;
        EXPECT_FALSE(pp.loadError().isEmpty()) << c.name;
        EXPECT_EQ(pp.m_sDisplayName, "bleibt") << c.name;
        ASSERT_EQ(pp.m_vOperators.size(), 1u) << c.name;
        EXPECT_EQ(pp.m_vOperators[0].Kernel, "MP_calcPixelKeep") << c.name;
        // The appending path must refuse the same file too, and leave the stack at one operator.
        EXPECT_FALSE(pp.loadFromFile(file)) << c.name;
        EXPECT_EQ(pp.m_vOperators.size(), 1u) << c.name;
    }
}

TEST_F(PresetFile, FailedSaveKeepsTheOldFile) {
    CPostProcessing pp;
    pp.m_sDisplayName = "alt";
    // This first save must succeed, because keep.ini is both the file compared at the end and the
    // one file counted in the folder.
    ASSERT_TRUE(pp.saveToFile(path("keep.ini"), false));
    const QByteArray before = Hostile::ReadFile(path("keep.ini"));
    // The target is a folder now: the new preset cannot replace it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    pp.m_sDisplayName = "neu";
    EXPECT_FALSE(pp.saveToFile(path("folder.ini"), false));
    EXPECT_FALSE(pp.saveError().isEmpty());
    // A folder that does not exist: nothing written, nothing left behind.
    EXPECT_FALSE(pp.saveToFile(path("nowhere/x.ini"), false));
    EXPECT_EQ(Hostile::ReadFile(path("keep.ini")), before);
    // Hidden files are counted as well, so a temporary file left by either failed save would raise
    // the count above 1. The folder named folder.ini is not a file and does not count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(PostProcessingObject, Defaults) {
    const CPostProcessing pp;
    EXPECT_TRUE(pp.m_vOperators.empty());
    // A null name has never been set, while the display form of the search tag starts as a string
    // that is not null. Code that tests isNull on these two depends on the difference.
    EXPECT_TRUE(pp.m_sDisplayName.isNull());
    EXPECT_FALSE(pp.m_sSearchTagDisplay.isNull());
    EXPECT_FALSE(pp.m_bRecalculate || pp.m_bModified || pp.m_bSourceChanged || pp.m_bAppendOnLoad);
    EXPECT_FLOAT_EQ(pp.m_fStructureValues[1], 1.0f);
    EXPECT_EQ(pp.m_iStructureColors[3], 0xffffff);
    const PPOperator op;
    EXPECT_TRUE(op.bActive);
    EXPECT_TRUE(op.params.empty());
}

// The badge follows from the blend mode and the regions: modes 37 and 39 give 2 and 4, and mode 38
// with a region gives 131, which fits 3 plus 128. The value 65535 is the answer when there is no
// blend slot, no slot at all or no such operator.
TEST(PostProcessingObject, OperatorBadge) {
    CPostProcessing pp;
    PPOperator noSlots;
    pp.m_vOperators.push_back(noSlots);
    auto withSlots = [](int mode, bool region, bool blend) {
        PPOperator op;
        op.addParameter(eSLIDER);
        if (blend) op.addParameter(eCOMBO)->pfValues[0] = (float)mode;
        PPParameter* geo = op.addParameter(eGEO);
        // A region takes eight values in the geometry slot, so region 5 starts at index 40 and its
        // kind is the first of them.
        if (region) geo->pfValues[8 * 5] = 2.0f;  // region 5 has a kind
        return op;
    };
    struct Case {
        int mode;
        bool region, blend;
        int badge;
    };
    const Case cases[] = {{38, true, true, 131}, {0, false, true, 0}, {37, false, true, 2}, {39, false, true, 4},
                          {12, false, true, 1},  {0, true, false, 65535}, {0, false, false, 65535}};
    for (const Case& c : cases) {
        pp.m_vOperators.push_back(withSlots(c.mode, c.region, c.blend));
        // The operators pile up in the same object, so each case asks for the last index. Index 0
        // stays the operator without slots, which is checked after the loop.
        EXPECT_EQ(pp.operatorBadge((int)pp.m_vOperators.size() - 1), c.badge) << c.mode;
    }
    EXPECT_EQ(pp.operatorBadge(0), 65535);
    EXPECT_EQ(pp.operatorBadge(-1), 65535);
    EXPECT_EQ(pp.operatorBadge((int)pp.m_vOperators.size()), 65535);
}

TEST_F(PresetFile, HostileCorpusNeverCrashesAndRefusesClearly) {
    // Image files, truncated and random bytes, a folder and a missing file as presets, and the
    // shared hostile files when they are there.
    QVector<Hostile::Case> cases = Hostile::MakeImageCorpus(dir.path() + "/corpus");
    if (!Hostile::FixtureFolder().isEmpty()) {
        // In the loop below, it.next() moves on before it.filePath() is read, because the entries
        // of a braced list are evaluated from left to right. Both then refer to the same file.
        QDirIterator it(Hostile::FixtureFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) cases.append({"shared " + it.next(), it.filePath(), Hostile::Expect::Either, QString()});
    }
    ASSERT_FALSE(cases.isEmpty());
    for (const Hostile::Case& c : cases) {
        CPostProcessing pp;
        pp.m_sDisplayName = "bleibt";
        pp.setFilePath(c.path);
        const bool complete = pp.load();
        // False with an error text means the file was refused, so the object must be unchanged and
        // the message must name the path. False without a text is an incomplete load, where the
        // rest of the preset may have been taken over.
        if (!complete && !pp.loadError().isEmpty()) {
            EXPECT_EQ(pp.m_sDisplayName, "bleibt") << c.name.toStdString();
            EXPECT_TRUE(pp.loadError().contains(c.path)) << c.name.toStdString();
        }
        for (const PPOperator& op : pp.m_vOperators) {
            // The bound is the sixteen slots of the file plus one added geometry slot. The next
            // line relies on that addition too, as back() is undefined on an empty list.
            EXPECT_LE(op.params.size(), 17u) << c.name.toStdString();
            EXPECT_EQ(op.params.back().eType, (int)eGEO) << c.name.toStdString();
        }
    }
}
