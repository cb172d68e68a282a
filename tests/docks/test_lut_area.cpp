// The LUT area of the post-processing dock: its fresh state, loading (good and damaged cube files),
// a new LUT, clearing, the database entries, the section resets, the value vector, the LUT stage
// against the engine routines run by hand, saving, and the project round trip.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/mp_settings.h"
#include "docks/hdr_lut_area.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "postprocessing/panels/pp_panel_host.h"
#include "postprocessing/pp_postprocessing.h"
#include "services/mp_lut.h"
#include "lumora_build_paths.h"

namespace {

// Records what the area asks of its host, so a test can compare the whole sequence with an
// expected list. The flag passed to invalidatePreviews is dropped and not checked.
// currentPostProcessing hands out the member pp, so the area gets a real object, not null.
class LutAreaHost : public PPPanelHost {
public:
    // Call names in the order they arrive. Tests clear the list just before the step they examine,
    // since loading and earlier steps may have added entries.
    QStringList calls;
    CPostProcessing pp;
    bool presetsDockVisible() const override { return true; }
    void stopPreviewGeneration() override { calls << "stop"; }
    void invalidatePreviews(bool) override { calls << "invalidate"; }
    CPostProcessing* currentPostProcessing() override { return &pp; }
    void updateCurrentPostProcessing() override { calls << "update"; }
};

// A cube text of size n: optional title, the identity with red and blue swapped.
QByteArray LutCubeText(int n, const char* title = "Swap") {
    QByteArray t;
    // A null title leaves out the TITLE line altogether, which is how the untitled file is made.
    if (title) t += QByteArray("TITLE \"") + title + "\"\n";
    t += "LUT_3D_SIZE " + QByteArray::number(n) + "\n";
    // Red runs fastest and blue slowest, the row order of a cube file. Writing b first and r last
    // makes the swap: for n = 2 the second row is input (1, 0, 0) and reads 0 0 1. n must be at
    // least 2, because each coordinate is divided by n - 1.
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                t += QByteArray::number(double(b) / (n - 1), 'f', 6) + " " + QByteArray::number(double(g) / (n - 1), 'f', 6) +
                     " " + QByteArray::number(double(r) / (n - 1), 'f', 6) + "\n";
    return t;
}

// Gives every test its own area, recording host and temporary folder. The dialogs and the message
// box are replaced by callbacks, so no test waits for a user.
class LutArea : public ::testing::Test {
protected:
    // The module-editing flag is set through a free function and not on the area, so it is put
    // back to 0 here in case an earlier test left it on.
    void SetUp() override {
        area = std::make_unique<HDRLutArea>(1920);
        area->host = &host;
        // Title and text are joined into one entry, so the size of the list is the number of
        // messages shown.
        area->showMessage = [this](const QString& title, const QString& text) { messages << title + "|" + text; };
        area->reportUsage = [this](const char* code) { usage << code; };
        // Reads openAnswer at the moment of the call, so Load can change the answer each time. An
        // empty string acts as a cancelled dialog.
        area->getOpenFileName = [this](const QString&, const QString&, const QString&) { return openAnswer; };
        MP_UI_SetModuleEditing(0);
    }
    // The QFile is closed when it goes out of scope at the return, so the content is on disk
    // before a caller loads the path.
    QString Write(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    // Calls the button's slot directly, so a load works even while the button or the whole area is
    // not on screen.
    void Load(const QString& path) {
        openAnswer = path;
        area->lutLoadFromFileButtonClicked();
    }
    // Uses isHidden and not isVisible: most tests never show the area, and then isVisible is false
    // for each child, while isHidden still tells which ones were hidden on purpose.
    static bool Shown(QWidget* w) { return !w->isHidden(); }

    QTemporaryDir dir;
    // Declared before area, so it is destroyed after it and the raw host pointer held by the area
    // stays valid for the area's whole life.
    LutAreaHost host;
    std::unique_ptr<HDRLutArea> area;
    QStringList messages, usage;
    QString openAnswer;
};

TEST_F(LutArea, FreshAreaIsClearedWithTheDefaults) {
    EXPECT_EQ(area->m_iLUTSize, 0);
    EXPECT_TRUE(area->m_sLUTTitle.isEmpty());
    EXPECT_TRUE(area->isLUTActive());
    EXPECT_EQ(area->selectedLutSize(), 17);
    EXPECT_EQ(area->selectedLutType(), 2);
    EXPECT_TRUE(area->m_pLUTParameterButton->isChecked());
    EXPECT_FALSE(area->m_pLUTBalanceButton->isChecked());
    EXPECT_EQ(area->m_pLUTLayerComboBox->currentIndex(), 0);
    // The four sections hold 7 + 17 + 24 + 7 = 55 sliders. With the colour-space choice they make
    // the 56 entries, 0 to 55, of the value vector.
    EXPECT_EQ(area->sectionSliders(0).size(), 7);
    EXPECT_EQ(area->sectionSliders(1).size(), 17);
    EXPECT_EQ(area->sectionSliders(2).size(), 24);
    EXPECT_EQ(area->sectionSliders(3).size(), 7);
    EXPECT_EQ(area->minimumWidth(), 314);
    EXPECT_EQ(HDRLutArea(2560).maximumWidth(), 394);
    EXPECT_EQ(HDRLutArea(3840).m_pLUTImageLabel->height(), 245);
    const struct {
        HDRSlider* slider;
        int value;
    } cases[] = {{area->m_pLUTIntensitySlider, 100},        {area->m_pLUTWhitepointSlider, 100},
                 {area->m_pLUTCompressionSlider, 0},        {area->m_pLUTBlackpointSlider, 0},
                 {area->m_pLUTBrightnessSlider, 0},         {area->m_pLUTBalanceColortempSlider, 5777},
                 {area->m_pLUTBalanceLightColortempSlider, 5777}, {area->m_pLUTBalanceShadowColortempSlider, 5777},
                 {area->m_pLUTBalanceHueSlider, 0},         {area->m_pLUTColortoneSliders[0], 0},
                 {area->m_pLUTColortoneSliders[23], 0},     {area->m_pLUTProtectOrganicSlider, 0}};
    // Each value is checked twice, once as built and once after ResetToDefault, so the starting
    // value and the default kept in the slider cannot drift apart.
    for (const auto& c : cases) {
        EXPECT_EQ(c.slider->value(), c.value) << c.slider->objectName().toStdString();
        c.slider->ResetToDefault();
        EXPECT_EQ(c.slider->value(), c.value) << "after reset " << c.slider->objectName().toStdString();
    }
    // With no LUT only the folder button of the database row's right end shows.
    EXPECT_TRUE(Shown(area->m_pLUTSetDatabaseFolderButton));
    EXPECT_FALSE(Shown(area->m_pLUTAddDatabaseButton));
    EXPECT_FALSE(Shown(area->m_pLUTDelDatabaseButton));
    EXPECT_FALSE(area->m_pLUTResetButton->isEnabled());
    EXPECT_FALSE(Shown(area->m_pLUTIntensitySlider));
}

TEST_F(LutArea, LoadingCubeFilesOfSeveralSizes) {
    // One area loads all three files in turn, so each load must fully replace a LUT of another
    // size.
    for (int n : {2, 17, 64}) {
        Load(Write(QStringLiteral("s%1.cube").arg(n), LutCubeText(n)));
        ASSERT_EQ(area->m_iLUTSize, n);
        EXPECT_EQ(area->m_sLUTTitle, "Swap");
        // The last entry of the first row: input (1, 0, 0) maps to (0, 0, 1).
        EXPECT_FLOAT_EQ(area->m_fLUT[size_t(n - 1) * 3 + 0], 0.0f);
        // Entry n - 1 starts at float (n - 1) * 3. For n = 17 that is float 48, so red is at 48
        // and blue at 50.
        EXPECT_FLOAT_EQ(area->m_fLUT[size_t(n - 1) * 3 + 2], 1.0f);
    }
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(usage.last(), "1102_LUTfromFile");
    // A LUT is present: the database row changes, the intensity slider shows.
    EXPECT_FALSE(Shown(area->m_pLUTSetDatabaseFolderButton));
    EXPECT_TRUE(Shown(area->m_pLUTAddDatabaseButton));
    EXPECT_TRUE(Shown(area->m_pLUTDelDatabaseButton));
    EXPECT_TRUE(Shown(area->m_pLUTIntensitySlider));
    EXPECT_TRUE(area->m_pLUTResetButton->isEnabled());
    // A file without a title leaves the title empty.
    Load(Write("untitled.cube", LutCubeText(3, nullptr)));
    // The title from the earlier file must go as well: a load that only wrote a title when it
    // found one would still show Swap here.
    EXPECT_EQ(area->m_iLUTSize, 3);
    EXPECT_TRUE(area->m_sLUTTitle.isEmpty());
}

TEST_F(LutArea, DamagedFileShowsAMessageAndKeepsTheCurrentLut) {
    Load(Write("good.cube", LutCubeText(5)));
    ASSERT_EQ(area->m_iLUTSize, 5);
    // Copies the whole array, not just the 5 * 5 * 5 entries in use, so a failed load that wrote
    // further back would be noticed too.
    const std::vector<float> before(area->m_fLUT.begin(), area->m_fLUT.end());
    QByteArray tooFew = LutCubeText(4);
    // Cuts off the last row. The search starts at size - 2 to step over the final line break and
    // finds the one before it; everything after that is chopped, which leaves 63 of the 64 rows a
    // size 4 needs.
    tooFew.chop(tooFew.size() - tooFew.lastIndexOf('\n', tooFew.size() - 2) - 1);
    // Each content breaks one rule of the format or more. In the domain case mid(14) drops the 14
    // characters of the generated size line, line break included, because the case writes its own
    // size line ahead of DOMAIN_MAX.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"empty", ""},
        {"few", tooFew},
        {"many", LutCubeText(4) + "0 0 0\n"},
        {"size65", "LUT_3D_SIZE 65\n0 0 0\n"},
        {"oned", "LUT_1D_SIZE 4\n0 0 0\n0.3 0.3 0.3\n0.6 0.6 0.6\n1 1 1\n"},
        {"domain", "LUT_3D_SIZE 2\nDOMAIN_MAX 2 2 2\n" + LutCubeText(2, nullptr).mid(14)},
        {"plus", QByteArray("LUT_3D_SIZE 2\n") + QByteArray("+ 0 0\n").repeated(8)},
        {"binary", QByteArray("\x00\x01\xff\xfe garbage", 14)},
    };
    // The messages are cleared for each case, so exactly one is expected per file. The size 5 LUT
    // stays loaded throughout, and every case is checked against the same copy.
    for (const auto& c : cases) {
        messages.clear();
        host.calls.clear();
        Load(Write(QString::fromLatin1(c.name) + ".cube", c.content));
        EXPECT_EQ(messages.size(), 1) << c.name;
        EXPECT_EQ(area->m_iLUTSize, 5) << c.name;
        EXPECT_EQ(area->m_sLUTTitle, "Swap") << c.name;
        EXPECT_TRUE(std::equal(before.begin(), before.end(), area->m_fLUT.begin())) << c.name;
        // A failed EXPECT does not stop the test, so this guard keeps messages[0] from being read
        // from an empty list.
        if (!messages.isEmpty()) {
            EXPECT_TRUE(messages[0].contains(QString::fromLatin1(c.name) + ".cube")) << c.name;
        }
    }
    // A cancelled dialog changes nothing and asks nothing of the host.
    host.calls.clear();
    Load(QString());
    EXPECT_EQ(area->m_iLUTSize, 5);
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(LutArea, NewLutIsThe32PointIdentityAndDecliningKeepsTheLut) {
    area->lutCreateNewButtonClicked();  // no LUT yet: no question
    ASSERT_EQ(area->m_iLUTSize, 32);
    EXPECT_EQ(area->m_sLUTTitle, QCoreApplication::translate("HDRPostProcessingDockWidget", "LUT Name create new"));
    EXPECT_TRUE(area->m_sLUTImagePath.isEmpty());
    // Entries 1, 32 and 1024 are one step along red, green and blue. 5 + 32 * 7 + 1024 * 30 =
    // 30949 mixes all three, and 32767 is the last entry, white.
    for (int e : {0, 1, 32, 1024, 5 + 32 * 7 + 1024 * 30, 32767}) {
        // Undoes e = r + 32 * g + 1024 * b. For 30949 this gives r = 5, g = 7 and b = 30.
        const int r = e % 32, g = e / 32 % 32, b = e / 1024;
        EXPECT_FLOAT_EQ(area->m_fLUT[size_t(e) * 3 + 0], r / 31.0f);
        EXPECT_FLOAT_EQ(area->m_fLUT[size_t(e) * 3 + 1], g / 31.0f);
        EXPECT_FLOAT_EQ(area->m_fLUT[size_t(e) * 3 + 2], b / 31.0f);
    }
    EXPECT_EQ(usage.last(), "1103_LUTfromEmpty");
    Load(Write("five.cube", LutCubeText(5)));
    int asked = 0;
    // The comma operator counts the question first and then returns the answer, here a refusal.
    area->confirm = [&](const QString&, const QString&) { return ++asked, false; };
    area->lutCreateNewButtonClicked();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(area->m_iLUTSize, 5);
    area->confirm = [&](const QString&, const QString&) { return ++asked, true; };
    area->lutCreateNewButtonClicked();
    EXPECT_EQ(area->m_iLUTSize, 32);
}

TEST_F(LutArea, ResetClearsTheLutAndEverySetting) {
    Load(Write("five.cube", LutCubeText(5)));
    // Moves one setting of several kinds away from its default (sliders of two sections, the
    // active switch and the layer), so the checks below cannot pass on untouched values.
    area->m_pLUTIntensitySlider->SetRelValue(0.3f);
    area->m_pLUTProtectSkySlider->SetRelValue(0.7f);
    area->m_pLUTActiveButton->setChecked(false);
    area->m_pLUTLayerComboBox->setCurrentIndex(3);
    host.calls.clear();
    area->lutResetButtonClicked();
    EXPECT_EQ(area->m_iLUTSize, 0);
    EXPECT_TRUE(area->m_sLUTTitle.isEmpty());
    // Looks at the whole array, so no floats of the old LUT may remain behind a size of 0.
    EXPECT_TRUE(std::all_of(area->m_fLUT.begin(), area->m_fLUT.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(area->isLUTActive());
    EXPECT_EQ(area->m_pLUTLayerComboBox->currentIndex(), 0);
    EXPECT_EQ(area->m_pLUTIntensitySlider->value(), 100);
    EXPECT_EQ(area->m_pLUTProtectSkySlider->value(), 0);
    // The order counts as well as the calls: tile generation stops before the picture is
    // recomputed, and the previews are invalidated last.
    EXPECT_EQ(host.calls, QStringList({"stop", "update", "invalidate"}));
    EXPECT_EQ(usage.last(), "1104_LUTReset");
}

TEST_F(LutArea, SectionResetButtonsFollowTheirSliders) {
    const struct {
        HDRSlider* slider;
        GUI::CPushButton* reset;
        // A pointer to the slot lets one loop run all four sections, each paired with a slider and
        // the button that must react to it.
        void (HDRLutArea::*resetSlot)();
    } cases[] = {
        {area->m_pLUTBlackpointSlider, area->m_pLUTResetParameterButton, &HDRLutArea::lutResetParameterButtonClicked},
        {area->m_pLUTBalanceShadowHueSlider, area->m_pLUTResetBalanceButton, &HDRLutArea::lutResetBalanceButtonClicked},
        {area->m_pLUTColortoneSliders[13], area->m_pLUTResetColortoneButton, &HDRLutArea::lutResetColortoneButtonClicked},
        {area->m_pLUTProtectMidtonesSlider, area->m_pLUTResetProtectButton, &HDRLutArea::lutResetProtectButtonClicked},
    };
    // All cases share one area. A reset button that was already enabled by another section's
    // change would fail the first check of its round.
    for (const auto& c : cases) {
        const std::string name = c.slider->objectName().toStdString();
        EXPECT_FALSE(c.reset->isEnabled()) << name;
        // One step of a 0..50 or wider range is at least 0.001 of it.
        c.slider->setValue(c.slider->value() + 1);
        // The reset button's state is refreshed here by hand, after setValue and before the button
        // is read.
        area->updateLUTArea();
        EXPECT_TRUE(c.reset->isEnabled()) << name;
        host.calls.clear();
        (area.get()->*c.resetSlot)();
        EXPECT_FALSE(c.reset->isEnabled()) << name;
        EXPECT_FLOAT_EQ(c.slider->GetRelValue(), c.slider->GetDefaultRel()) << name;
        EXPECT_EQ(host.calls, QStringList({"stop", "update", "invalidate"})) << name;
    }
    // The colour-space choice alone enables the colour-tone reset, which puts it back.
    area->m_pLUTColortoneColorspaceComboBox->setCurrentIndex(1);
    // No updateLUTArea call comes between: changing the choice must refresh the button by itself.
    EXPECT_TRUE(area->m_pLUTResetColortoneButton->isEnabled());
    area->lutResetColortoneButtonClicked();
    EXPECT_EQ(area->m_pLUTColortoneColorspaceComboBox->currentIndex(), 0);
    EXPECT_FALSE(area->m_pLUTResetColortoneButton->isEnabled());
}

// The cases sit at or near the ends of the runs that make up the vector: 0 to 6, 7 to 23, 25 to 48
// and 49 to 55. Index 24 belongs to the colour-space choice. Code that reads the vector by index
// depends on this order.
TEST_F(LutArea, ValueVectorOrder) {
    const struct {
        HDRSlider* slider;
        int index;
    } cases[] = {{area->m_pLUTIntensitySlider, 0},          {area->m_pLUTBlackpointSlider, 6},
                 {area->m_pLUTBalanceShadowsSlider, 7},     {area->m_pLUTBalanceLightsSlider, 8},
                 {area->m_pLUTBalanceHueSlider, 13},        {area->m_pLUTBalanceShadowRedSlider, 14},
                 {area->m_pLUTBalanceShadowHueSlider, 18},  {area->m_pLUTBalanceLightRedSlider, 19},
                 {area->m_pLUTBalanceLightHueSlider, 23},   {area->m_pLUTColortoneSliders[0], 25},
                 {area->m_pLUTColortoneSliders[23], 48},    {area->m_pLUTProtectLightsSlider, 49},
                 {area->m_pLUTProtectOrganicSlider, 55}};
    for (const auto& c : cases) {
        c.slider->SetRelValue(0.25f);
        const auto v = area->lutValues();
        // Compared with the value read back and not with 0.25, because a slider moves in steps and
        // may settle beside the value asked for.
        EXPECT_FLOAT_EQ(v[c.index], c.slider->GetRelValue()) << c.slider->objectName().toStdString();
        EXPECT_NEAR(v[c.index], 0.25f, 0.021f);  // within a step of the coarsest range
    }
    // The names pin the array order. Positions 4 and 7 both say Yellow and differ only by the C,
    // so swapping them would be easy to miss.
    EXPECT_EQ(area->m_pLUTColortoneSliders[4]->objectName(), "m_pLUTColortoneYellowSlider");
    EXPECT_EQ(area->m_pLUTColortoneSliders[7]->objectName(), "m_pLUTColortoneYellowCSlider");
    EXPECT_EQ(area->lutValues()[24], 0.0f);
    area->m_pLUTColortoneColorspaceComboBox->setCurrentIndex(1);
    EXPECT_EQ(area->lutValues()[24], 1.0f);
    EXPECT_EQ(area->lutSettings().m_iColorSpace, 1);
}

TEST_F(LutArea, DatabaseEntriesBelowTwoLeaveTheLutAlone) {
    Load(Write("five.cube", LutCubeText(5)));
    QDir(dir.path()).mkdir("db");
    // The copy is named after its database entry: the entry Three stands for Three.cube in the
    // database folder, whatever the source file was called.
    QFile::copy(Write("x.cube", LutCubeText(3, "Three")), dir.filePath("db/Three.cube"));
    area->lutDatabasePath = dir.filePath("db") + "/";
    area->setDatabaseEntries({"-", "--", "Three", "Missing"});
    // Row 1 is chosen before row 0 so that both are real changes; a combo box sends no change
    // signal when its current row is set again.
    area->m_pLUTDatabaseComboBox->setCurrentIndex(1);
    EXPECT_EQ(area->m_iLUTSize, 5);
    area->m_pLUTDatabaseComboBox->setCurrentIndex(0);
    EXPECT_EQ(area->m_iLUTSize, 5);
    area->m_pLUTDatabaseComboBox->setCurrentIndex(2);
    EXPECT_EQ(area->m_iLUTSize, 3);
    EXPECT_EQ(area->m_sLUTTitle, "Three");
    EXPECT_TRUE(area->m_pLUTDelDatabaseButton->isEnabled());
    messages.clear();
    area->m_pLUTDatabaseComboBox->setCurrentIndex(3);  // missing file: silent, LUT kept
    EXPECT_EQ(area->m_iLUTSize, 3);
    EXPECT_TRUE(messages.isEmpty());
}

// A small photo-like RGB48 ramp.
std::vector<u16> LutTestImage(int w, int h) {
    // Three values per pixel, row by row, so pixel (x, y) starts at (y * w + x) * 3. Both w and h
    // must be at least 2, as the ramps divide by w - 1 and h - 1 in whole numbers.
    std::vector<u16> img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* p = &img[(size_t(y) * w + x) * 3];
            p[0] = u16(x * 65535 / (w - 1));
            p[1] = u16(y * 65535 / (h - 1));
            // Blue wraps around instead of rising evenly, which spreads it over the range. At x =
            // 1, y = 0 it is 2317; at x = 36, y = 22 it is 178078 % 65536 = 47006.
            p[2] = u16((x * 7 + y * 13) * 331 % 65536);
        }
    return img;
}

TEST_F(LutArea, StageEqualsTheEngineRoutinesRunByHand) {
    Load(Write("swap.cube", LutCubeText(9)));
    // Width and height differ, so a stage that swapped them would not give the same picture as the
    // routines below.
    const int w = 37, h = 23;
    const std::vector<u16> source = LutTestImage(w, h);
    const struct {
        int layerRow;
        float intensity;
        float saturation;
    } cases[] = {{0, 1.0f, 0.5f}, {0, 0.4f, 0.5f}, {0, 1.0f, 0.8f}, {5, 0.7f, 0.5f}, {20, 1.0f, 0.3f}};
    for (const auto& c : cases) {
        area->m_pLUTLayerComboBox->setCurrentIndex(c.layerRow);
        area->m_pLUTIntensitySlider->SetRelValue(c.intensity);
        area->m_pLUTSaturationSlider->SetRelValue(c.saturation);
        // The stage works in place, so each case starts from a fresh copy and not from the result
        // of the one before.
        std::vector<u16> got = source;
        ASSERT_TRUE(area->applyLutStage(got.data(), w, h));
        std::vector<float> calc(size_t(9 * 9 * 9) * 3);
        // Two steps by hand: the settings are first worked into a second table, then that table is
        // applied to the picture with the layer's blend mode. lutSettings reads the sliders back,
        // so any rounding to slider steps is the same on both sides.
        MP_calcLUTtoLUTCalcWith(9, area->m_fLUT.data(), calc.data(), area->lutSettings());
        std::vector<u16> want = source;
        MP_calcLUTtoImage(w, h, 9, calc.data(), area->lutLayerBlendMode(), want.data());
        EXPECT_EQ(got, want) << c.layerRow << " " << c.intensity;
        // Without this check, two routines that both left the picture alone would pass as equal.
        EXPECT_NE(got, source);
    }
    // Full intensity, normal layer: red and blue swap.
    area->m_pLUTLayerComboBox->setCurrentIndex(0);
    // The last case left the saturation at 0.3, which would disturb the pure swap checked next.
    area->lutResetParameterButtonClicked();
    std::vector<u16> px = {65535, 0, 0};
    area->applyLutStage(px.data(), 1, 1);
    EXPECT_NEAR(px[0], 0, 2);
    EXPECT_NEAR(px[2], 65535, 2);
}

TEST_F(LutArea, StageSkipsWithoutLutWhenSwitchedOffOrWhileAModuleEdits) {
    std::vector<u16> img = LutTestImage(8, 8);
    // Kept to show that a refused stage leaves the buffer as it was. The one comparison further
    // down covers all three refusals.
    const std::vector<u16> source = img;
    EXPECT_FALSE(area->applyLutStage(img.data(), 8, 8));  // no LUT
    Load(Write("swap.cube", LutCubeText(4)));
    area->m_pLUTIntensitySlider->SetRelValue(0.5f);
    area->m_pLUTActiveButton->setChecked(false);
    EXPECT_FALSE(area->applyLutStage(img.data(), 8, 8));
    area->m_pLUTActiveButton->setChecked(true);
    MP_UI_SetModuleEditing(1);
    EXPECT_FALSE(area->applyLutStage(img.data(), 8, 8));
    // The flag outlives this area, so it is cleared again, and the final run needs it off too.
    MP_UI_SetModuleEditing(0);
    EXPECT_EQ(img, source);
    EXPECT_EQ(area->m_pLUTIntensitySlider->GetRelValue(), 0.5f);  // switching kept the values
    EXPECT_TRUE(area->applyLutStage(img.data(), 8, 8));
    EXPECT_NE(img, source);
}

TEST_F(LutArea, ProjectStateRoundTrip) {
    Load(Write("swap.cube", LutCubeText(6, "Round trip")));
    area->m_pLUTActiveButton->setChecked(false);
    // Size 32 and type 3 differ from the defaults 17 and 2, so a load that restored nothing would
    // be noticed.
    area->m_pLUTSize32Button->click();
    area->m_pLUTType3Button->click();
    area->m_pLUTBalanceButton->setChecked(true);
    area->m_pLUTColortoneContrastButton->setChecked(true);
    area->m_pLUTLayerComboBox->setCurrentIndex(4);
    area->m_pLUTColortoneColorspaceComboBox->setCurrentIndex(1);
    area->m_pLUTContrastSlider->SetRelValue(0.8f);
    area->m_pLUTBalanceLightColortempSlider->SetRelValue(0.6f);
    area->m_pLUTColortoneSliders[10]->SetRelValue(0.1f);
    area->m_pLUTProtectSkinSlider->SetRelValue(0.45f);
    const auto values = area->lutValues();

    QSettings settings(dir.filePath("project.ini"), QSettings::IniFormat);
    area->saveProjectState(settings, dir.path());
    // Writes the keys out to project.ini before a second QSettings opens the same file.
    settings.sync();
    EXPECT_TRUE(QFile::exists(dir.filePath("lut.cube")));
    EXPECT_EQ(settings.value("PostProcessingDock/m_pLUTLayerComboBox").toInt(), 4);
    EXPECT_FALSE(settings.value("PostProcessingDock/m_pLUTActiveButton").toBool());
    EXPECT_TRUE(settings.value("PostProcessingDock/m_pLUTSize32Button").toBool());
    EXPECT_NEAR(settings.value("PostProcessingDock/m_pLUTContrastSlider").toFloat(), 0.8f, 0.01f);

    HDRLutArea other(1920);
    other.host = &host;
    host.calls.clear();
    QSettings reread(dir.filePath("project.ini"), QSettings::IniFormat);
    other.loadProjectState(reread, dir.path());
    EXPECT_TRUE(host.calls.isEmpty());  // loading does not recompute
    EXPECT_EQ(other.m_iLUTSize, 6);
    EXPECT_EQ(other.m_sLUTTitle, "Round trip");
    // The project keeps the table as loaded, without the changed contrast worked in, and the
    // settings beside it. Storing the adjusted table would apply the settings twice after a
    // reload. The tolerance allows for rounding in the text file.
    for (int i = 0; i < 6 * 6 * 6 * 3; ++i) EXPECT_NEAR(other.m_fLUT[i], area->m_fLUT[i], 1e-6f) << i;
    EXPECT_FALSE(other.isLUTActive());
    EXPECT_EQ(other.selectedLutSize(), 32);
    EXPECT_EQ(other.selectedLutType(), 3);
    EXPECT_TRUE(other.m_pLUTBalanceButton->isChecked());
    EXPECT_TRUE(other.m_pLUTColortoneContrastButton->isChecked());
    EXPECT_EQ(other.m_pLUTLayerComboBox->currentIndex(), 4);
    // Compared exactly: every slider must come back to the very same step, not just near it.
    EXPECT_EQ(other.lutValues(), values);

    // A project without a LUT file ends with no LUT.
    QTemporaryDir empty;
    // The settings are the same as before and only the folder lacks lut.cube, so the LUT from the
    // previous load has to be cleared and not kept.
    other.loadProjectState(reread, empty.path());
    EXPECT_EQ(other.m_iLUTSize, 0);
}

TEST_F(LutArea, SaveProposesTheTitleAndWritesTheAdjustedTable) {
    QString proposed;
    QString answer;
    // Stores the proposed path and returns the answer. Both are captured by reference, so the test
    // changes the answer between saves without setting the callback again.
    area->getSaveFileName = [&](const QString&, const QString& p, const QString&) { return proposed = p, answer; };
    area->getLastSaveValue = [&](const QString&) { return dir.path(); };
    area->lutSaveButtonClicked();  // empty title, cancelled
    EXPECT_EQ(proposed, dir.path() + "/" + QCoreApplication::translate("HDRPostProcessingDockWidget", "My LUT style"));
    // No LUT: the header with size 0 and no data.
    answer = dir.filePath("none.cube");
    area->lutSaveButtonClicked();
    QFile none(answer);
    ASSERT_TRUE(none.open(QIODevice::ReadOnly));
    const QByteArray noneText = none.readAll();
    EXPECT_TRUE(noneText.contains("LUT_3D_SIZE 0"));
    // The array is all zeros when there is no LUT, so a row of zeros in the file would mean that
    // data was written despite size 0.
    EXPECT_FALSE(noneText.contains("0.000000 0.000000 0.000000"));
    // A LUT with a lowered intensity: the file holds the adjusted table.
    Load(Write("swap.cube", LutCubeText(4, "Mine")));
    area->m_pLUTIntensitySlider->SetRelValue(0.5f);
    answer = dir.filePath("out.cube");
    area->lutSaveButtonClicked();
    EXPECT_EQ(proposed, dir.path() + "/Mine");
    EXPECT_EQ(usage.last(), "1105_LUTSaveToFile");
    CCurrentLut back;
    ASSERT_TRUE(back.LoadLUTFromFile(answer, back.m_fLUT.data(), false));
    std::vector<float> want(4 * 4 * 4 * 3);
    // The saved file holds the table with the settings worked in, unlike the lut.cube of a
    // project, which holds it as loaded.
    MP_calcLUTtoLUTCalcWith(4, area->m_fLUT.data(), want.data(), area->lutSettings());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(back.m_fLUT[i], want[i], 1e-6f) << i;
}

TEST_F(LutArea, SliderChangeStopsTilesAndRecomputes) {
    Load(Write("swap.cube", LutCubeText(3)));
    host.calls.clear();
    // The signal is sent without moving the slider, so the calls must follow from the signal
    // alone.
    emit area->m_pLUTSaturationSlider->valueUpdated();
    EXPECT_EQ(host.calls, QStringList({"stop", "update", "invalidate"}));
    host.calls.clear();
    area->m_pLUTBalanceButton->click();  // a section toggle only updates the area
    EXPECT_TRUE(host.calls.isEmpty());
    area->m_pLUTActiveButton->click();  // switching recomputes without the tiles
    EXPECT_EQ(host.calls, QStringList({"update"}));
}

// A warm look as a cube of size n: red raised, blue lowered.
QByteArray LutWarmCubeText(int n) {
    QByteArray t = "TITLE \"Warm\"\nLUT_3D_SIZE " + QByteArray::number(n) + "\n";
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                // Only red can pass 1 and needs the limit: at r = n - 1 it would be 1.08 + 0.06 =
                // 1.14. Black is lifted to 0.06 in red, while full green ends at 0.98 and full
                // blue at 0.78.
                const double R = std::min(1.0, double(r) / (n - 1) * 1.08 + 0.06), G = double(g) / (n - 1) * 0.98,
                             B = double(b) / (n - 1) * 0.78;
                t += QByteArray::number(R, 'f', 6) + " " + QByteArray::number(G, 'f', 6) + " " +
                     QByteArray::number(B, 'f', 6) + "\n";
            }
    return t;
}

// A landscape drawn here in RGB48 as a stand-in for a photograph (sky, sun, hills, grain).
std::vector<u16> LutLandscape(int w, int h) {
    std::vector<u16> v(size_t(w) * h * 3);
    // A fixed seed gives the same grain, and so the same picture, on every run.
    quint32 seed = 4242;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = float(x) / float(w), fy = float(y) / float(h);
            // The horizon stays between 0.53 and 0.71 of the height, as the two waves add at most
            // 0.09 either way. y grows downwards, so fy > hill is ground.
            const float hill = 0.62f + 0.07f * std::sin(fx * 7.0f) + 0.02f * std::sin(fx * 41.0f);
            // sun is a squared distance, so the limit 0.0025 means a radius of 0.05 in picture
            // fractions. At 480 x 320 that is 24 pixels across and 16 down, an ellipse.
            const float dx = fx - 0.66f, dy = fy - 0.3f, sun = dx * dx + dy * dy;
            float c[3];
            if (fy > hill) {
                c[0] = 0.16f + 0.12f * fx, c[1] = 0.36f - 0.3f * (fy - hill), c[2] = 0.12f;
            } else if (sun < 0.0025f) {
                c[0] = 1.0f, c[1] = 0.96f, c[2] = 0.8f;
            } else {
                c[0] = 0.38f + 0.45f * fy, c[1] = 0.55f + 0.3f * fy, c[2] = 0.95f - 0.2f * fy;
            }
            // Unsigned arithmetic wraps here by design. The grain uses the top byte, which gives
            // -0.015 to 0.015.
            seed = seed * 1664525u + 1013904223u;
            const float grain = (float((seed >> 24) & 255) - 127.5f) / 255.0f * 0.03f;
            // The same grain goes to all three channels, so it changes brightness and not colour.
            // The clamp is needed because the sun's red of 1.0 plus grain would run past the
            // 16-bit range.
            for (int k = 0; k < 3; ++k)
                v[(size_t(y) * w + x) * 3 + k] = u16(std::clamp(c[k] + grain, 0.0f, 1.0f) * 65535.0f);
        }
    return v;
}

QImage LutToImage(const std::vector<u16>& v, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const u16* p = &v[(size_t(y) * w + x) * 3];
            // Keeps the high byte of each 16-bit value: 65535 becomes 255 and 32768 becomes 128.
            image.setPixel(x, y, qRgb(p[0] >> 8, p[1] >> 8, p[2] >> 8));
        }
    return image;
}

// A screenshot of the area holding a warm look beside a photograph before and after the LUT
// stage (test-artifacts): the stage makes the picture warmer everywhere on average.
TEST_F(LutArea, ScreenshotWithAPhotograph) {
    Load(Write("warm.cube", LutWarmCubeText(17)));
    ASSERT_EQ(area->m_iLUTSize, 17);
    const int w = 480, h = 320;
    const std::vector<u16> before = LutLandscape(w, h);
    std::vector<u16> after = before;
    ASSERT_TRUE(area->applyLutStage(after.data(), w, h));
    double sums[2][3] = {};
    for (size_t i = 0; i < before.size(); ++i) {
        // i % 3 is the channel, so the sums collect red, green and blue over the whole picture,
        // before and after.
        sums[0][i % 3] += before[i];
        sums[1][i % 3] += after[i];
    }
    EXPECT_GT(sums[1][0], sums[0][0]);
    // The cube scales blue by 0.78, so the sum should fall to about that share; 0.85 leaves room
    // for the rest of the calculation.
    EXPECT_LT(sums[1][2], sums[0][2] * 0.85);
    area->resize(area->sizeHint());
    area->show();
    const QImage panel = area->grab().toImage();
    // The pictures start at x = 10 and 500 and the panel at 990, with 10 pixels between them. The
    // height adds 10 pixels above and below the taller part.
    QImage shot(2 * w + 30 + panel.width(), std::max(h, panel.height()) + 20, QImage::Format_RGB32);
    shot.fill(QColor(46, 46, 46));
    QPainter painter(&shot);
    painter.drawImage(10, 10, LutToImage(before, w, h));
    painter.drawImage(w + 20, 10, LutToImage(after, w, h));
    painter.drawImage(2 * w + 30, 10, panel);
    // The painter must let go of the image before it is saved.
    painter.end();
    EXPECT_TRUE(shot.save(QString(LUMORA_TEST_OUTPUT_DIR) + "/lut_area_photo.png"));
}

TEST_F(LutArea, Screenshot) {
    Load(Write("swap.cube", LutCubeText(5)));
    area->resize(area->sizeHint());
    area->show();
    const QImage shot = area->grab().toImage();
    // The test fails only on an empty grab; the saved picture is there to be looked at.
    EXPECT_FALSE(shot.isNull());
    shot.save(QString(LUMORA_TEST_OUTPUT_DIR) + "/lut_area.png");
}

}  // namespace
