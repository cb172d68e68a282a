// The tone-curve picker's presets and curve files: applying and recognising the built-in curves,
// the mirrors, the clipboard shared by all curve pickers, curve files written and read back, and
// damaged files that change nothing and say so.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <array>

#include "docks/curve_presets.h"
#include "docks/hdr_position_picker.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "gui_inputs.h"

namespace {

using CurvePoints = std::array<float, 12>;

CurvePoints CurveOf(const HDRPositionPicker& picker) {
    float all[HDRPositionPicker::kFloatCount];
    picker.getPositions(all);
    CurvePoints points;
    std::copy(all, all + 12, points.begin());
    return points;
}

CurvePoints CurvePreset(int kind, int index) {
    CurvePoints points{};
    for (int p = 0; p < 6; ++p) CurvePresets::Point(kind, index, p, &points[2 * p], &points[2 * p + 1]);
    return points;
}

void SetCurve(HDRPositionPicker& picker, const CurvePoints& points) {
    for (int p = 0; p < 6; ++p) picker.setPosition(points[2 * p], points[2 * p + 1], p);
}

void WriteCurveText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// The curve-file dialogs answer with the test's function; the clipboard lives in `folder`.
class CCurvePickerHost : public IPositionPickerHost {
public:
    QString UserSettingsPath() const override { return folder; }
    QString ResolveStyleTokens(const QString& styleSheet) const override { return styleSheet; }
    QString ChooseCurveFile(bool save) override { return choose ? choose(save) : QString(); }
    std::function<QString(bool save)> choose;
    QString folder = QDir::homePath() + "/";
};

class CurvePresetPicker : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Dir.isValid()); }
    void TearDown() override {
        HDRPositionPicker::SetHost(nullptr);
        GUI::SetMessageBoxRunner(nullptr);
    }
    QString path(const char* name) const { return m_Dir.path() + "/" + name; }
    QTemporaryDir m_Dir;
};

}  // namespace

TEST_F(CurvePresetPicker, EachKindHasItsComboBoxOfTwelveEntries) {
    HDRPositionPicker gradation(3, "Kurve", nullptr, 0), effect(3, "Kurve", nullptr, 1);
    ASSERT_NE(gradation.gradationComboBox(), nullptr);
    EXPECT_EQ(gradation.effectComboBox(), nullptr);
    ASSERT_NE(effect.effectComboBox(), nullptr);
    EXPECT_EQ(effect.gradationComboBox(), nullptr);
    EXPECT_EQ(gradation.gradationComboBox()->count(), 12);
    EXPECT_EQ(gradation.gradationComboBox()->itemText(11), QString("eSplGradation inverted"));
    EXPECT_EQ(effect.effectComboBox()->itemText(10), QString("eSplEffect protect light&shadow"));
    EXPECT_EQ(gradation.gradationComboBox()->currentIndex(), 0);
    for (int i = 0; i < 6; ++i) EXPECT_NE(gradation.curveButton(i), nullptr) << i;
    EXPECT_EQ(gradation.curveButton(0)->size(), QSize(30, 24));
    // Other modes have neither.
    HDRPositionPicker position(0, "Pos", nullptr, 0);
    EXPECT_EQ(position.gradationComboBox(), nullptr);
    EXPECT_EQ(position.curveButton(0), nullptr);
    EXPECT_EQ(CurvePresets::EntryText(2, 0), nullptr);
    EXPECT_FALSE(CurvePresets::Point(0, 0, 0, nullptr, nullptr));
}

TEST_F(CurvePresetPicker, APresetAppliesOnceAndBecomesTheResetValue) {
    HDRPositionPicker picker(3, "Kurve", nullptr, 0);
    QSignalSpy updated(&picker, &HDRPositionPicker::valueUpdated);
    picker.setPreset(0, 2);  // over exposed
    EXPECT_EQ(CurveOf(picker), CurvePreset(0, 2));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(picker.presetIndex(), 2);
    float defaults[HDRPositionPicker::kFloatCount];
    picker.getDefaultPositions(defaults);
    EXPECT_EQ(defaults[3], 0.27f);
    EXPECT_EQ(defaults[12], 0.0f);  // points 6 to 127 are 0

    // The index the combo box shows already applies nothing, but the points become the defaults.
    picker.setPosition(0.4f, 0.9f, 2);
    picker.setPreset(0, 2);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(CurveOf(picker)[5], 0.9f);
    picker.getDefaultPositions(defaults);
    EXPECT_EQ(defaults[5], 0.9f);

    // The custom entry leaves the points as they are and reports nothing.
    picker.gradationComboBox()->setCurrentIndex(0);
    EXPECT_EQ(CurveOf(picker)[5], 0.9f);
    EXPECT_EQ(updated.count(), 1);
    // Choosing a preset in the combo box applies it and reports it.
    picker.gradationComboBox()->setCurrentIndex(11);
    EXPECT_EQ(CurveOf(picker), CurvePreset(0, 11));
    EXPECT_EQ(updated.count(), 2);

    // A reset returns to the stored preset, also after a drag and while its entry is current.
    picker.setPreset(0, 5);
    picker.mouseMove(0.4f, 1.0f - 0.35f);
    ASSERT_EQ(picker.grabbedPoint(), 2);
    picker.mouseDrag(0.45f, 0.2f);
    EXPECT_EQ(picker.gradationComboBox()->currentIndex(), 0);
    picker.setPositions(false);
    EXPECT_EQ(CurveOf(picker), CurvePreset(0, 5));
    EXPECT_EQ(picker.gradationComboBox()->currentIndex(), 5);
    picker.setPosition(0.4f, 0.0f, 2);
    picker.setPositions(false);
    EXPECT_EQ(CurveOf(picker), CurvePreset(0, 5));
}

TEST_F(CurvePresetPicker, RecognisesAPresetWithinFiveHundredthsSilently) {
    HDRPositionPicker picker(3, "Kurve", nullptr, 1);
    QSignalSpy updated(&picker, &HDRPositionPicker::valueUpdated);
    const struct {
        int index, point, coordinate;
        float offset;
        int shown;
    } cases[] = {{3, 2, 1, 0.0f, 3}, {3, 2, 1, 0.04f, 3}, {3, 4, 0, -0.04f, 3}, {3, 2, 1, 0.06f, 0},
                 {7, 5, 1, 0.06f, 0}, {11, 0, 1, -0.049f, 11}, {1, 3, 1, 0.0f, 1}};
    for (const auto& c : cases) {
        CurvePoints points = CurvePreset(1, c.index);
        points[2 * c.point + c.coordinate] += c.offset;
        SetCurve(picker, points);
        picker.detectPreset();
        EXPECT_EQ(picker.effectComboBox()->currentIndex(), c.shown) << c.index << " " << c.offset;
        EXPECT_EQ(CurveOf(picker), points);
    }
    EXPECT_EQ(updated.count(), 0);
}

TEST_F(CurvePresetPicker, MirrorsTurnTheCurveAndLeaveThePreset) {
    HDRPositionPicker picker(3, "Kurve", nullptr, 0);
    picker.setPreset(0, 7);  // overexpand: not symmetric
    const CurvePoints start = CurveOf(picker);
    QSignalSpy updated(&picker, &HDRPositionPicker::valueUpdated);
    picker.curveButton(2)->click();  // left-right
    const CurvePoints mirrored = CurveOf(picker);
    EXPECT_EQ(mirrored[0], 0.0f);
    EXPECT_EQ(mirrored[1], 0.8f);  // y of old point 5
    EXPECT_EQ(mirrored[10], 1.0f);
    EXPECT_EQ(mirrored[11], 0.2f);  // y of old point 0
    for (int p = 1; p < 6; ++p) EXPECT_LT(mirrored[2 * p - 2], mirrored[2 * p]) << p;
    EXPECT_EQ(picker.gradationComboBox()->currentIndex(), 0);
    picker.curveButton(2)->click();
    for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(CurveOf(picker)[k], start[k]) << k;

    // Top-bottom of the linear curve is the inverted curve, and still shows as custom.
    picker.setPreset(0, 1);
    picker.curveButton(3)->click();
    for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(CurveOf(picker)[k], CurvePreset(0, 11)[k]) << k;
    EXPECT_EQ(picker.gradationComboBox()->currentIndex(), 0);
    EXPECT_EQ(updated.count(), 4);  // three mirrors and the preset change
}

TEST_F(CurvePresetPicker, CurveFileRoundTripAndASinglePair) {
    HDRPositionPicker writer(3, "Kurve", nullptr, 0), reader(3, "Kurve", nullptr, 0);
    const CurvePoints curve = {0.0f, 0.1f, 0.21f, 0.333f, 0.4f, 0.5f, 0.62f, 0.7f, 0.81f, 0.9f, 1.0f, 0.95f};
    SetCurve(writer, curve);
    ASSERT_TRUE(writer.writeCurveFile(path("curve.ini")));
    // Only the file remains in the folder: the temporary file went into its place.
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::Files), QStringList("curve.ini"));
    QSettings stored(path("curve.ini"), QSettings::IniFormat);
    EXPECT_FLOAT_EQ(stored.value("y2").toFloat(), 0.333f);
    reader.setPreset(0, 3);
    EXPECT_EQ(reader.readCurveFile(path("curve.ini")), HDRPositionPicker::eCURVE_READ);
    EXPECT_EQ(CurveOf(reader), curve);
    EXPECT_EQ(reader.gradationComboBox()->currentIndex(), 0);

    // A hand-written file with only the third pair changes point 2 only.
    WriteCurveText(path("hand.ini"), "[General]\nx3=0.45\ny3=0.7\n");
    SetCurve(reader, CurvePreset(0, 1));
    EXPECT_EQ(reader.readCurveFile(path("hand.ini")), HDRPositionPicker::eCURVE_READ);
    CurvePoints expected = CurvePreset(0, 1);
    expected[4] = 0.45f;
    expected[5] = 0.7f;
    EXPECT_EQ(CurveOf(reader), expected);
}

TEST_F(CurvePresetPicker, DamagedCurveFilesChangeNothing) {
    const struct {
        const char* name;
        const char* text;  // null: no file
        int size;          // -1: up to the terminating zero
        HDRPositionPicker::ECurveFileRead result;
    } cases[] = {
        {"missing.ini", nullptr, -1, HDRPositionPicker::eCURVE_MISSING},
        {"empty.ini", "", -1, HDRPositionPicker::eCURVE_NO_KEYS},
        {"other.ini", "[General]\nfoo=1\n", -1, HDRPositionPicker::eCURVE_NO_KEYS},
        {"half.ini", "x1=0.5\ny2=0.3\n", -1, HDRPositionPicker::eCURVE_NO_KEYS},
        {"word.ini", "x1=0\ny1=abc\nx2=0.2\ny2=0.9\n", -1, HDRPositionPicker::eCURVE_DAMAGED},
        {"nan.ini", "x2=0.2\ny2=nan\n", -1, HDRPositionPicker::eCURVE_DAMAGED},
        {"inf.ini", "x2=inf\ny2=0.5\n", -1, HDRPositionPicker::eCURVE_DAMAGED},
        {"list.ini", "x2=0.2, 0.3\ny2=0.5\n", -1, HDRPositionPicker::eCURVE_DAMAGED},
        {"binary.ini", "\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\xff\xfe[[[=\n", 23, HDRPositionPicker::eCURVE_DAMAGED},
        {"folder.ini", "", -1, HDRPositionPicker::eCURVE_MISSING},
    };
    HDRPositionPicker picker(3, "Kurve", nullptr, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (QByteArray(c.name) == "folder.ini") {
            ASSERT_TRUE(QDir(m_Dir.path()).mkdir(c.name));
        } else if (c.text) {
            WriteCurveText(path(c.name), QByteArray(c.text, c.size < 0 ? int(qstrlen(c.text)) : c.size));
        }
        picker.setPreset(0, 4);
        picker.setPositions(false);
        const CurvePoints before = CurveOf(picker);
        const HDRPositionPicker::ECurveFileRead result = picker.readCurveFile(path(c.name));
        if (QByteArray(c.name) == "binary.ini") {
            // What the settings library makes of random bytes: never a curve.
            EXPECT_NE(result, HDRPositionPicker::eCURVE_READ);
        } else {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(CurveOf(picker), before);
        EXPECT_EQ(picker.gradationComboBox()->currentIndex(), 0);
    }
}

TEST_F(CurvePresetPicker, ClipboardCarriesACurveToAnotherPicker) {
    QFile::remove(HDRPositionPicker::curveClipboardPath());
    HDRPositionPicker from(3, "A", nullptr, 0), to(3, "B", nullptr, 1);
    from.setPreset(0, 10);
    QSignalSpy updated(&to, &HDRPositionPicker::valueUpdated);
    // An empty clipboard pastes nothing, but still redraws and reports.
    to.setPreset(1, 2);
    const CurvePoints before = CurveOf(to);
    to.curveButton(1)->click();
    EXPECT_EQ(CurveOf(to), before);
    from.curveButton(0)->click();
    EXPECT_TRUE(QFile::exists(HDRPositionPicker::curveClipboardPath()));
    to.curveButton(1)->click();
    EXPECT_EQ(CurveOf(to), CurvePreset(0, 10));
    EXPECT_EQ(to.effectComboBox()->currentIndex(), 0);
    EXPECT_EQ(updated.count(), 1 + 2);
    QFile::remove(HDRPositionPicker::curveClipboardPath());
}

// The clipboard file lives in the host's settings folder, in the home folder without a host.
TEST_F(CurvePresetPicker, ClipboardLivesInTheHostsSettingsFolder) {
    EXPECT_EQ(HDRPositionPicker::curveClipboardPath(), QDir::homePath() + "/spline.ini");
    CCurvePickerHost host;
    host.folder = m_Dir.path() + "/";
    HDRPositionPicker::SetHost(&host);
    EXPECT_EQ(HDRPositionPicker::curveClipboardPath(), m_Dir.path() + "/spline.ini");
    HDRPositionPicker from(3, "A", nullptr, 0);
    from.curveButton(0)->click();
    EXPECT_TRUE(QFile::exists(m_Dir.path() + "/spline.ini"));
    HDRPositionPicker::SetHost(nullptr);
}

TEST_F(CurvePresetPicker, SaveAndLoadButtonsSayWhenAFileFails) {
    QStringList messages;
    GUI::SetMessageBoxRunner([&messages](QMessageBox& box) { messages << box.text(); });
    QString chosen;
    CCurvePickerHost host;
    QList<bool> asked;  // the dialogs asked for, true for the save dialog
    host.choose = [&chosen, &asked](bool save) {
        asked << save;
        return chosen;
    };
    HDRPositionPicker::SetHost(&host);
    HDRPositionPicker picker(3, "Kurve", nullptr, 0);
    picker.setPreset(0, 6);
    QSignalSpy updated(&picker, &HDRPositionPicker::valueUpdated);

    // Cancelled dialogs do nothing.
    picker.curveButton(4)->click();
    picker.curveButton(5)->click();
    EXPECT_EQ(updated.count(), 0);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(asked, QList<bool>({true, false}));

    // Saved and loaded into another picker.
    chosen = path("mine.ini");
    picker.curveButton(4)->click();
    HDRPositionPicker other(3, "Kurve", nullptr, 0);
    other.curveButton(5)->click();
    EXPECT_EQ(CurveOf(other), CurvePreset(0, 6));
    EXPECT_TRUE(messages.isEmpty());

    // A damaged file: the curve stays and the message names the file, escaped.
    chosen = path("<i>bad&.ini");
    WriteCurveText(chosen, "x1=0\ny1=oops\n");
    other.setPreset(0, 2);
    other.curveButton(5)->click();
    EXPECT_EQ(CurveOf(other), CurvePreset(0, 2));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("&lt;i&gt;bad&amp;.ini")) << messages[0].toStdString();

    // A file that cannot be written is reported, and nothing is left behind.
    WriteCurveText(path("blocker"), "a file where a folder would be");
    chosen = path("blocker/curve.ini");
    picker.curveButton(4)->click();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains("curve.ini"));
    EXPECT_FALSE(QFile::exists(chosen));
}
