// The light effect, structure assistant and grey conversion panels: start states, what reaches
// the engine, the preset tiles and the current recipe, and when the tiles are stopped,
// recomputed and invalidated.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>

#include "gui_buttons.h"
#include "hdrslider.h"
#include "mp_engine.h"
#include "postprocessing/panels/pp_grey_panel.h"
#include "postprocessing/panels/pp_light_effect_panel.h"
#include "postprocessing/panels/pp_structure_panel.h"
#include "postprocessing/pp_postprocessing.h"
#include "lumora_build_paths.h"

namespace {

// The dock's side of a panel: a current recipe, three tile recipes and counters of the reactions.
struct PanelHostRecorder {
    // These recipes keep the values a panel wrote until it writes again. clearCounts() leaves
    // those values alone, so a test can plant a number in a tile and see whether a later click
    // overwrites it.
    CPostProcessing current;
    CPostProcessing tiles[3];
    bool haveCurrent = true;
    int stops = 0, invalidates = 0, updates = 0;

    // The callbacks store the address of this recorder. It must not move after attach() and must
    // be alive whenever the panel reacts.
    void attach(PPPanelLinks& host) {
        host.currentPostProcessing = [this]() { return haveCurrent ? &current : nullptr; };
        // The null entry stands before the last tile on purpose: a panel that stopped at it
        // instead of skipping it would leave tiles[2] without the new values.
        host.presetTiles = [this]() { return std::vector<CPostProcessing*>{&tiles[0], &tiles[1], nullptr, &tiles[2]}; };
        host.stopPreviewGeneration = [this]() { ++stops; };
        host.invalidatePreviews = [this](bool all) {
            // The flag is checked inside the callback, so an invalidation for less than the whole
            // set fails whichever test caused it.
            EXPECT_TRUE(all);
            ++invalidates;
        };
        host.updateCurrentPostProcessing = [this]() { ++updates; };
    }
    void clearCounts() {
        stops = invalidates = updates = 0;
        current.m_bRecalculate = current.m_bModified = false;
    }
};

// Moves a slider as the user would (the value, then the report).
void userMovesSlider(HDRSlider* slider, float rel) {
    // Setting the value does not reach the host; the emitted signal does. Tests that need silent
    // preparation call SetRelValue alone.
    slider->SetRelValue(rel);
    emit slider->valueUpdated();
}

template <class Panel>
double constructionMs(int repeats) {
    const auto start = std::chrono::steady_clock::now();
    // The panel dies at the end of each pass, so the mean covers construction and destruction
    // together. repeats must be above 0 because it is the divisor.
    for (int i = 0; i < repeats; ++i) Panel panel(1920);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / repeats;
}

}  // namespace

// ---- Light effect ---------------------------------------------------------------------------

TEST(LightEffectPanel, ConstructionInitialisesTheEngineSettings) {
    // The engine settings are global to the process and reached through free functions. Values
    // other than the defaults are written first, so the checks below prove that the constructor
    // resets them.
    MP_UI_SetTonemappingMultiple(2);
    MP_UI_SetTMEdgeProtect(0.7f);
    PPLightEffectPanel panel(1920);
    EXPECT_EQ(MP_UI_GetTonemappingMultiple(), 0);
    EXPECT_FLOAT_EQ(MP_UI_GetTMEdgeProtectMul(), 0.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetTMEdgeProtectExp(), 1.0f);
    EXPECT_TRUE(panel.daylightButton()->isChecked());
    EXPECT_FALSE(panel.duskButton()->isChecked());
    EXPECT_FALSE(panel.nightButton()->isChecked());
    EXPECT_TRUE(panel.isHidden());
    EXPECT_TRUE(panel.edgeProtectSlider()->isHidden());
    EXPECT_EQ(panel.minimumWidth(), 314);
    EXPECT_EQ(panel.maximumWidth(), 314);
    EXPECT_EQ(panel.daylightButton()->height(), 24);
    EXPECT_EQ(panel.edgeProtectSlider()->minimum(), 0);
    EXPECT_EQ(panel.edgeProtectSlider()->maximum(), 100);
    EXPECT_EQ(panel.edgeProtectSlider()->slider()->keyInterval(), 400.0);
    EXPECT_EQ(panel.title(), QStringLiteral("Lichtwirkung"));
}

TEST(LightEffectPanel, DetailProtectionReachesTheEngine) {
    PPLightEffectPanel panel(1920);
    PanelHostRecorder rec;
    rec.attach(panel.host);
    const struct {
        // The exponent falls while the multiplier rises, and not along a straight line: halfway
        // between 1 and 0.3 would be 0.65, but the value expected at 0.5 is 0.4695.
        float rel, mul, exp;
    } cases[] = {{0.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.4695f}, {1.0f, 1.0f, 0.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rel);
        rec.clearCounts();
        userMovesSlider(panel.edgeProtectSlider(), c.rel);
        EXPECT_NEAR(MP_UI_GetTMEdgeProtectMul(), c.mul, 1e-6f);
        // The wider tolerance matches an expected value given to four decimals, 0.4695; the
        // multiplier equals the slider value and can be compared more tightly.
        EXPECT_NEAR(MP_UI_GetTMEdgeProtectExp(), c.exp, 5e-5f);
        // The current image is recomputed; the preset tiles keep their previews.
        EXPECT_EQ(rec.updates, 1);
        EXPECT_TRUE(rec.current.m_bRecalculate);
        EXPECT_TRUE(rec.current.m_bModified);
        EXPECT_EQ(rec.stops, 0);
        EXPECT_EQ(rec.invalidates, 0);
    }
}

TEST(LightEffectPanel, EdgeProtectSetterKeepsItsValueRange) {
    // 0.5 lies inside the range, so a rejected NaN, which leaves it in place, can be told from one
    // that was clamped to 0 or 1.
    MP_UI_SetTMEdgeProtect(0.5f);
    MP_UI_SetTMEdgeProtect(std::nanf(""));  // not a number: unchanged
    EXPECT_FLOAT_EQ(MP_UI_GetTMEdgeProtectMul(), 0.5f);
    MP_UI_SetTMEdgeProtect(-3.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetTMEdgeProtectMul(), 0.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetTMEdgeProtectExp(), 1.0f);
    // Too large a value is clamped, not rejected: 7 becomes 1, which gives the exponent 0.3. In
    // the same way -3 became 0 with exponent 1.
    MP_UI_SetTMEdgeProtect(7.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetTMEdgeProtectMul(), 1.0f);
    EXPECT_NEAR(MP_UI_GetTMEdgeProtectExp(), 0.3f, 1e-6f);
    // Puts the global setting back to 0, since later tests in the same process share it.
    MP_UI_SetTMEdgeProtect(0.0f);
}

TEST(LightEffectPanel, ModeButtonsSetTheEngineModeAndRecomputeOnlyOnAChange) {
    PPLightEffectPanel panel(1920);
    panel.show();
    PanelHostRecorder rec;
    rec.attach(panel.host);
    // The array index equals the engine mode number, which lets the loop below compare i with
    // s.mode.
    QPushButton* buttons[3] = {panel.daylightButton(), panel.duskButton(), panel.nightButton()};
    const struct {
        int click;
        int mode;
        int reactions;  // stops = updates = invalidates
    } steps[] = {
        {0, 0, 0},  // the checked mode: stays checked, nothing happens
        {1, 1, 1}, {1, 1, 0}, {2, 2, 1}, {0, 0, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.click);
        rec.clearCounts();
        buttons[s.click]->click();
        EXPECT_EQ(MP_UI_GetTonemappingMultiple(), s.mode);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->isChecked(), i == s.mode);
        EXPECT_EQ(rec.stops, s.reactions);
        EXPECT_EQ(rec.updates, s.reactions);
        EXPECT_EQ(rec.invalidates, s.reactions);
        // clearCounts() drops the flag before each step. Without that, the true left by an earlier
        // change would hide a step that wrongly marks the recipe or forgets to.
        EXPECT_EQ(rec.current.m_bRecalculate, s.reactions == 1);
    }
    // Without a current recipe a change still stops and invalidates the tiles.
    rec.haveCurrent = false;
    rec.clearCounts();
    // The last step above ended in mode 0, so this is a real change. The engine mode must switch
    // although there is no recipe to mark or update.
    buttons[2]->click();
    EXPECT_EQ(MP_UI_GetTonemappingMultiple(), 2);
    EXPECT_EQ(rec.stops, 1);
    EXPECT_EQ(rec.invalidates, 1);
    EXPECT_EQ(rec.updates, 0);
}

TEST(LightEffectPanel, ButtonsFollowTheEngineAndProjectLoadReturnsToDaylight) {
    PPLightEffectPanel panel(1920);
    const struct {
        // 3 and -1 lie outside the three modes. The daylight button serves as the fallback, so one
        // button stays checked even for a mode without a button of its own.
        int mode, checked;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}};
    for (const auto& c : cases) {
        MP_UI_SetTonemappingMultiple(c.mode);
        panel.updateTonemappingMultipleButtons();
        EXPECT_EQ(panel.daylightButton()->isChecked(), c.checked == 0) << c.mode;
        EXPECT_EQ(panel.duskButton()->isChecked(), c.checked == 1) << c.mode;
        EXPECT_EQ(panel.nightButton()->isChecked(), c.checked == 2) << c.mode;
    }
    // The project stores mode and slider but loading reads neither.
    MP_UI_SetTonemappingMultiple(2);
    panel.updateTonemappingMultipleButtons();
    // Slider and engine are set separately because no report is emitted here. Both must be away
    // from 0 for the checks after loadProject() to mean anything.
    panel.edgeProtectSlider()->SetRelValue(0.6f);
    MP_UI_SetTMEdgeProtect(0.6f);
    QTemporaryDir dir;
    QSettings project(dir.filePath("p.ini"), QSettings::IniFormat);
    panel.writeProject(project);
    EXPECT_EQ(project.value("PostProcessingDock/TonemappingMultipleMode").toInt(), 2);
    EXPECT_NEAR(project.value("PostProcessingDock/TonemappingEdgeProtectExponent").toFloat(), 0.6f, 1e-6f);
    // loadProject() is given no settings object, so the 2 and 0.6 just written cannot come back;
    // it resets the buttons, the slider and the engine together.
    panel.loadProject();
    EXPECT_EQ(MP_UI_GetTonemappingMultiple(), 0);
    EXPECT_TRUE(panel.daylightButton()->isChecked());
    EXPECT_FALSE(panel.nightButton()->isChecked());
    EXPECT_EQ(panel.edgeProtectSlider()->GetValue(), 0);
    EXPECT_FLOAT_EQ(MP_UI_GetTMEdgeProtectMul(), 0.0f);
}

// ---- Structure assistant ----------------------------------------------------------------------

class StructurePanelTest : public ::testing::Test {
protected:
    // Showing the panel matters for the tests that ask isVisible(): Qt reports false for a child
    // as long as its window is hidden, whatever the child's own state.
    void SetUp() override {
        panel = std::make_unique<PPStructurePanel>(1920);
        rec.attach(panel->host);
        panel->show();
    }
    // values[0] is the smoothing and values[1] to values[4] are the weights of classes 0 to 3, so
    // a class index is one lower than its index here.
    void expectTilesGot(int type, const float values[5], bool show, const int colours[4]) {
        for (CPostProcessing& t : rec.tiles) {
            EXPECT_EQ(t.m_iStructureType, type);
            for (int i = 0; i < 5; ++i) EXPECT_NEAR(t.m_fStructureValues[i], values[i], 1e-6f) << i;
            EXPECT_EQ(t.m_bShowStructureDetection, show);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(t.m_iStructureColors[i], colours[i]) << i;
        }
    }
    void weights(float w1, float w2, float w3, float w4) {
        const float w[4] = {w1, w2, w3, w4};
        // Four values are set silently and slider 0 reports once for them. The handler therefore
        // has to read all four sliders, not just the one that sent the signal.
        for (int c = 0; c < 4; ++c) panel->classSlider(c)->SetRelValue(w[c]);
        emit panel->classSlider(0)->valueUpdated();
    }
    void expectWeights(float w1, float w2, float w3, float w4) {
        const float w[4] = {w1, w2, w3, w4};
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(panel->classSlider(c)->GetRelValue(), w[c], 1e-6f) << c;
    }
    std::unique_ptr<PPStructurePanel> panel;
    PanelHostRecorder rec;
};

TEST_F(StructurePanelTest, StartState) {
    // The fixture's panel has already been shown, so the hidden start state can be checked only on
    // a newly built one.
    PPStructurePanel fresh(1920);
    EXPECT_TRUE(fresh.isHidden());
    EXPECT_EQ(fresh.structureType(), 0);
    EXPECT_TRUE(fresh.typeButton(0)->isChecked());
    for (int t = 1; t < PPStructurePanel::kTypeCount; ++t) EXPECT_FALSE(fresh.typeButton(t)->isChecked());
    EXPECT_FALSE(fresh.showButton()->isEnabled());
    EXPECT_FALSE(fresh.zeroButton()->isEnabled());
    EXPECT_FALSE(fresh.fullButton()->isEnabled());
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(fresh.classSlider(c)->GetRelValue(), 1.0f);
        // The constructor leaves a single space as caption. The text "leer" appears once
        // setStructureType(0) has run, as the last row of ClassTableRows expects.
        EXPECT_EQ(fresh.classSlider(c)->captionText(), QStringLiteral(" "));
        EXPECT_TRUE(fresh.classSlider(c)->isHidden());
        EXPECT_EQ(fresh.structureColor(c), 0xffffff);
    }
    EXPECT_FLOAT_EQ(fresh.smoothSlider()->GetRelValue(), 0.25f);
    EXPECT_FLOAT_EQ(fresh.smoothSlider()->GetDefaultRel(), 0.25f);
    EXPECT_TRUE(fresh.smoothSlider()->isHidden());
    EXPECT_TRUE(fresh.separator(0)->isHidden());
    for (int t = 0; t < PPStructurePanel::kTypeCount; ++t)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(fresh.recoveryValue(t, c), 1.0f);
    EXPECT_EQ(fresh.minimumWidth(), 314);
    EXPECT_EQ(fresh.typeButton(0)->size(), QSize(20, 22));
    EXPECT_EQ(fresh.zeroButton()->size(), QSize(20, 18));
    PPStructurePanel tall(3840);
    // A larger screen changes the heights and leaves the button width at 20: type buttons go from
    // 22 to 28, the zero and full buttons from 18 to 24.
    EXPECT_EQ(tall.typeButton(0)->size(), QSize(20, 28));
    EXPECT_EQ(tall.typeButton(3)->height(), 32);
    EXPECT_EQ(tall.fullButton()->size(), QSize(20, 24));
    EXPECT_EQ(tall.minimumWidth(), 504);
}

TEST_F(StructurePanelTest, ClassTableRows) {
    const struct {
        int type;
        const char* names[4];
        int colours[4];
    } rows[] = {
        {1, {"organisch", "blauer Himmel", "Wolken/Nebel", "andere"}, {0x1fdf1f, 0x1f1fdf, 0xdfdfdf, 0xdf1fdf}},
        {2, {"Himmel", "Holz/Steine", "Beton/Wolken", "andere"}, {0x1f1fdf, 0xdfaf1f, 0xdfdfdf, 0xdf1fdf}},
        {3, {"Sand", "Wasser/Himmel", "Wolken/Gischt", "andere"}, {0xdfbf1f, 0x1f1fdf, 0xdfdfdf, 0xdf1fdf}},
        {4, {"Himmel", "Blüten", "organisch", "andere"}, {0x1f1fdf, 0xdf1f1f, 0x1fdf1f, 0xdf1fdf}},
        {5, {"grünes Laub", "Herbstlaub", "Himmel/Wolken", "andere"}, {0x1fdf1f, 0xdf5f1f, 0x1f1fdf, 0xdf1fdf}},
        {6, {"Sand/Steine", "organisch", "Himmel/Wolken", "andere"}, {0xdf8f1f, 0x1fdf1f, 0x1f1fdf, 0xdf1fdf}},
        {7, {"Schnee/Wolken", "blauer Himmel", "organisch", "andere"}, {0xdfdfdf, 0x1f1fdf, 0x1fdf1f, 0xdf1fdf}},
        {8, {"hohe Schärfe", "mittlere Schärfe", "geringe Schärfe", "leer"}, {0xdf1f1f, 0x1fdf1f, 0x1f1fdf, 0x0f0f0f}},
        {9, {"Lichter", "Mitteltöne", "Schatten", "leer"}, {0xdfdf7f, 0xbfbfbf, 0x1f1f7f, 0x0f0f0f}},
        {10, {"kräftige Farbe", "normale Farbe", "gringe Farbe", "leer"}, {0xdf1f1f, 0xdfdf7f, 0xafafaf, 0x0f0f0f}},
        {0, {"leer", "leer", "leer", "leer"}, {0xffffff, 0xffffff, 0xffffff, 0xffffff}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        // Type 0 comes last in the table, so the controls are also checked on their way back from
        // enabled and visible to disabled and hidden.
        panel->setStructureType(r.type);
        EXPECT_EQ(panel->structureType(), r.type);
        for (int t = 0; t < PPStructurePanel::kTypeCount; ++t) EXPECT_EQ(panel->typeButton(t)->isChecked(), t == r.type);
        const bool on = r.type != 0;
        EXPECT_EQ(panel->showButton()->isEnabled(), on);
        EXPECT_EQ(panel->zeroButton()->isEnabled(), on);
        EXPECT_EQ(panel->fullButton()->isEnabled(), on);
        EXPECT_EQ(panel->smoothSlider()->isVisible(), on);
        EXPECT_EQ(panel->separator(1)->isVisible(), on);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(panel->classSlider(c)->captionText(), QString::fromUtf8(r.names[c])) << c;
            EXPECT_EQ(panel->structureColor(c), r.colours[c]) << c;
            // Types 8 to 10 have three classes and a filler in the fourth place, so slider 3 stays
            // hidden for them. Type 7 shows four sliders, type 8 three.
            EXPECT_EQ(panel->classSlider(c)->isVisible(), on && !(c == 3 && r.type >= 8)) << c;
        }
    }
    // Setting a type sends nothing.
    EXPECT_EQ(rec.tiles[0].m_iStructureType, 0);
    EXPECT_EQ(rec.updates + rec.stops + rec.invalidates, 0);
    // An unknown type only unchecks the buttons.
    panel->setStructureType(4);
    // 11 lies past the last row of the table. The class data is not reloaded: colour 1 is still
    // the 0xdf1f1f of type 4, although structureType() now reads 0.
    panel->setStructureType(11);
    for (int t = 0; t < PPStructurePanel::kTypeCount; ++t) EXPECT_FALSE(panel->typeButton(t)->isChecked());
    EXPECT_EQ(panel->structureType(), 0);
    EXPECT_EQ(panel->structureColor(1), 0xdf1f1f);
}

TEST_F(StructurePanelTest, WeightsAreRememberedPerType) {
    panel->typeButton(1)->click();  // first time: the recovery table's 1.0
    expectWeights(1, 1, 1, 1);
    weights(0.2f, 0.4f, 0.6f, 0.8f);
    // The slider report itself stores the weights in the row of the current type; no type change
    // is needed for that.
    EXPECT_NEAR(panel->recoveryValue(1, 1), 0.4f, 1e-6f);
    panel->typeButton(2)->click();
    expectWeights(1, 1, 1, 1);
    weights(0.1f, 0.1f, 0.1f, 0.1f);
    panel->typeButton(1)->click();
    expectWeights(0.2f, 0.4f, 0.6f, 0.8f);
    // Returning to type 1 loads its row into the sliders and must leave the row of type 2 as it
    // was, or the two types would share their weights.
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(panel->recoveryValue(2, c), 0.1f, 1e-6f);
    // What was sent: type 1 with its weights, smoothing 0.25, the type's colours.
    const float values[5] = {0.25f, 0.2f, 0.4f, 0.6f, 0.8f};
    const int colours[4] = {0x1fdf1f, 0x1f1fdf, 0xdfdfdf, 0xdf1fdf};
    expectTilesGot(1, values, false, colours);
}

TEST_F(StructurePanelTest, AllToZeroAndFull) {
    panel->typeButton(3)->click();
    weights(0.3f, 0.5f, 0.7f, 0.9f);
    rec.clearCounts();
    panel->zeroButton()->click();
    expectWeights(0, 0, 0, 0);
    // The zero button moves the sliders without touching the row of type 3. That is what allows
    // the weights to be brought back further down.
    EXPECT_NEAR(panel->recoveryValue(3, 0), 0.3f, 1e-6f);  // not written
    EXPECT_EQ(rec.stops, 1);
    EXPECT_EQ(rec.updates, 1);
    EXPECT_EQ(rec.invalidates, 1);
    EXPECT_FLOAT_EQ(rec.tiles[1].m_fStructureValues[2], 0.0f);
    // Already all zero: nothing sent, nothing recomputed.
    rec.clearCounts();
    // A marker planted in a tile: had the second click sent its zeros, this 0.5 would be gone,
    // which the reaction counters alone could not show.
    rec.tiles[1].m_fStructureValues[2] = 0.5f;
    panel->zeroButton()->click();
    EXPECT_EQ(rec.stops + rec.updates + rec.invalidates, 0);
    EXPECT_FLOAT_EQ(rec.tiles[1].m_fStructureValues[2], 0.5f);
    // Clicking the checked type stores the zeros under type 0 and brings the weights back.
    panel->typeButton(3)->click();
    EXPECT_TRUE(panel->typeButton(3)->isChecked());
    expectWeights(0.3f, 0.5f, 0.7f, 0.9f);
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(panel->recoveryValue(0, c), 0.0f);
    // Full: sends when one weight is below 1, not when none is.
    rec.clearCounts();
    // The weights were just restored to 0.3, 0.5, 0.7 and 0.9, so there is something to raise.
    // After this click none is below 1 and the next one has no effect.
    panel->fullButton()->click();
    expectWeights(1, 1, 1, 1);
    EXPECT_EQ(rec.updates, 1);
    rec.clearCounts();
    panel->fullButton()->click();
    EXPECT_EQ(rec.stops + rec.updates + rec.invalidates, 0);
}

TEST_F(StructurePanelTest, ShowToggleAndHiddenFourthSlider) {
    panel->typeButton(9)->click();
    // The fourth weight belongs to a slider that type 9 hides. It is sent all the same: the tiles
    // are expected to hold 0.3 as their last value.
    weights(0.5f, 0.6f, 0.7f, 0.3f);
    EXPECT_FALSE(panel->classSlider(3)->isVisible());
    rec.clearCounts();
    // On: the current image is recomputed, the tiles keep running and unmarked.
    panel->showButton()->click();
    EXPECT_TRUE(panel->showButton()->isChecked());
    EXPECT_EQ(rec.updates, 1);
    EXPECT_EQ(rec.stops, 0);
    EXPECT_EQ(rec.invalidates, 0);
    EXPECT_EQ(panel->structureType(), 9);
    const float values[5] = {0.25f, 0.5f, 0.6f, 0.7f, 0.3f};
    const int colours[4] = {0xdfdf7f, 0xbfbfbf, 0x1f1f7f, 0x0f0f0f};
    // The tiles receive the show flag and the values even though their previews were neither
    // stopped nor invalidated; switching on differs from switching off in the reactions, not in
    // the data sent.
    expectTilesGot(9, values, true, colours);
    // Off: stopped and invalidated as well.
    rec.clearCounts();
    panel->showButton()->click();
    EXPECT_EQ(rec.updates, 1);
    EXPECT_EQ(rec.stops, 1);
    EXPECT_EQ(rec.invalidates, 1);
    // A type change keeps the show button's state; type 0 clears it.
    panel->showButton()->click();
    panel->typeButton(8)->click();
    EXPECT_TRUE(panel->showButton()->isChecked());
    panel->typeButton(0)->click();
    EXPECT_FALSE(panel->showButton()->isChecked());
    EXPECT_FALSE(panel->showButton()->isEnabled());
}

TEST_F(StructurePanelTest, ProjectLoadReturnsToTypeZero) {
    panel->typeButton(5)->click();
    weights(0.1f, 0.2f, 0.3f, 0.4f);
    userMovesSlider(panel->smoothSlider(), 0.8f);
    QTemporaryDir dir;
    QSettings project(dir.filePath("p.ini"), QSettings::IniFormat);
    panel->writeProject(project);
    EXPECT_EQ(project.value("PostProcessingDock/StructureDetectionTyp").toInt(), 5);
    EXPECT_NEAR(project.value("PostProcessingDock/StructureDetectionValueSmooth").toFloat(), 0.8f, 1e-6f);
    EXPECT_NEAR(project.value("PostProcessingDock/StructureDetectionValue4").toFloat(), 0.4f, 1e-6f);
    // The value names count from 1 and the class index from 0: Value2 in the group of type 5 is
    // recoveryValue(5, 1), here 0.2. Type 10 was never used and is written with its initial 1.0.
    EXPECT_NEAR(project.value("PostProcessingDock/StructureDetectionRecoverTyp5/Value2").toFloat(), 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(project.value("PostProcessingDock/StructureDetectionRecoverTyp10/Value1").toFloat(), 1.0f);
    rec.clearCounts();
    // Loading returns the visible controls to their start state and tells the host nothing. The
    // remembered weights survive it, so the row of type 5 still ends in 0.4.
    panel->loadProject();
    EXPECT_EQ(panel->structureType(), 0);
    EXPECT_TRUE(panel->typeButton(0)->isChecked());
    expectWeights(1, 1, 1, 1);
    EXPECT_FLOAT_EQ(panel->smoothSlider()->GetRelValue(), 0.25f);
    EXPECT_NEAR(panel->recoveryValue(5, 3), 0.4f, 1e-6f);  // the table stays
    EXPECT_EQ(rec.updates + rec.stops + rec.invalidates, 0);
}

TEST(StructureForAll, SetsEveryTileAndSkipsNull) {
    CPostProcessing a, b;
    // The arguments run type, smoothing, four weights, show flag, four colours. The null sits
    // between the tiles so that b proves the loop goes on after it.
    PPSetStructureForAll({&a, nullptr, &b}, 8, 0.25f, 0.1f, 0.2f, 0.3f, 0.4f, true, 1, 2, 3, 0x0f0f0f);
    for (CPostProcessing* pp : {&a, &b}) {
        EXPECT_EQ(pp->m_iStructureType, 8);
        EXPECT_FLOAT_EQ(pp->m_fStructureValues[0], 0.25f);
        EXPECT_FLOAT_EQ(pp->m_fStructureValues[4], 0.4f);
        EXPECT_TRUE(pp->m_bShowStructureDetection);
        EXPECT_EQ(pp->m_iStructureColors[0], 1);
        EXPECT_EQ(pp->m_iStructureColors[3], 0x0f0f0f);
    }
    PPSetStructureForAll({}, 1, 0, 0, 0, 0, 0, false, 0, 0, 0, 0);  // no tiles: nothing to do
}

// ---- Grey conversion --------------------------------------------------------------------------

class GreyPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = std::make_unique<PPGreyConversionPanel>(1920);
        rec.attach(panel->host);
        panel->show();
    }
    std::unique_ptr<PPGreyConversionPanel> panel;
    PanelHostRecorder rec;
};

TEST_F(GreyPanelTest, StartState) {
    PPGreyConversionPanel fresh(1920);
    EXPECT_TRUE(fresh.isHidden());
    // The hue slider counts degrees from 0 to 360, so the neutral 180 is its middle, 0.5.
    // Intensity runs to 300, which makes a button's 100 one third.
    EXPECT_EQ(fresh.hueSlider()->GetValue(), 180);
    EXPECT_FLOAT_EQ(fresh.hueSlider()->GetDefaultRel(), 0.5f);
    EXPECT_EQ(fresh.intensitySlider()->GetValue(), 0);
    EXPECT_EQ(fresh.intensitySlider()->maximum(), 300);
    EXPECT_FALSE(fresh.resetButton()->isEnabled());
    EXPECT_EQ(fresh.minimumWidth(), 314);
    EXPECT_EQ(fresh.resetButton()->size(), QSize(18, 18));
    const struct {
        int screen, side;
    } sizes[] = {{1920, 24}, {2560, 33}, {3840, 45}};
    for (const auto& s : sizes) {
        PPGreyConversionPanel p(s.screen);
        EXPECT_EQ(p.filterButton(3)->size(), QSize(s.side, s.side)) << s.screen;
    }
}

TEST_F(GreyPanelTest, FilterButtons) {
    const struct {
        // The reset case needs a coloured filter right before it. After button 0 the reset button
        // is disabled, would ignore the click, and the expected single stop would not come.
        int button;  // -1: reset
        int hue, intensity;
        bool resetEnabled;
    } cases[] = {
        {1, 0, 100, true},   {2, 30, 100, true},  {3, 60, 100, true}, {4, 120, 100, true}, {5, 180, 100, true},
        {6, 240, 100, true}, {7, 300, 100, true}, {0, 180, 0, false}, {1, 0, 100, true},   {-1, 180, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        rec.clearCounts();
        (c.button < 0 ? panel->resetButton() : panel->filterButton(c.button))->click();
        EXPECT_EQ(panel->hueSlider()->GetValue(), c.hue);
        EXPECT_EQ(panel->intensitySlider()->GetValue(), c.intensity);
        EXPECT_EQ(panel->resetButton()->isEnabled(), c.resetEnabled);
        // The recipes hold fractions of the slider ranges. Button 2, for example, gives 30 / 360 =
        // 0.0833 as colour and 100 / 300 = 0.3333 as saturation.
        const float colour = c.hue / 360.0f, saturation = c.intensity / 300.0f;
        for (CPostProcessing& t : rec.tiles) {
            EXPECT_NEAR(t.m_fGreyScaleColor, colour, 1e-6f);
            EXPECT_NEAR(t.m_fGreyScaleSaturation, saturation, 1e-6f);
        }
        EXPECT_NEAR(rec.current.m_fGreyScaleColor, colour, 1e-6f);
        EXPECT_NEAR(rec.current.m_fGreyScaleSaturation, saturation, 1e-6f);
        EXPECT_EQ(rec.stops, 1);
        EXPECT_EQ(rec.updates, 1);
        EXPECT_EQ(rec.invalidates, 1);
        EXPECT_TRUE(rec.current.m_bRecalculate);
    }
    // Red hands on 0 and 1/3.
    panel->filterButton(1)->click();
    EXPECT_NEAR(rec.tiles[2].m_fGreyScaleSaturation, 0.3333f, 1e-4f);
}

TEST_F(GreyPanelTest, SlidersAndTheNeutralSetting) {
    // Hue 181 at intensity 0 is not neutral.
    panel->hueSlider()->SetValue(181);
    emit panel->hueSlider()->valueUpdated();
    EXPECT_NEAR(rec.tiles[0].m_fGreyScaleColor, 0.50278f, 1e-5f);
    EXPECT_TRUE(panel->resetButton()->isEnabled());
    // Moving back by hand disables the button again, so its state follows from the present values
    // and not from whether a slider was ever touched.
    panel->hueSlider()->SetValue(180);
    emit panel->hueSlider()->valueUpdated();
    EXPECT_FALSE(panel->resetButton()->isEnabled());
    // The intensity slider reaches 300 (1.0); the buttons never set more than 100.
    userMovesSlider(panel->intensitySlider(), 1.0f);
    EXPECT_EQ(panel->intensitySlider()->GetValue(), 300);
    EXPECT_FLOAT_EQ(rec.tiles[0].m_fGreyScaleSaturation, 1.0f);
    // Without a current recipe the tiles still get the values; nothing is recomputed.
    rec.haveCurrent = false;
    rec.clearCounts();
    panel->filterButton(6)->click();
    EXPECT_EQ(rec.updates, 0);
    // Stopping the tiles does not depend on a current recipe: they receive the new colour, 240 /
    // 360, and their running previews would be out of date.
    EXPECT_EQ(rec.stops, 1);
    EXPECT_NEAR(rec.tiles[1].m_fGreyScaleColor, 240.0f / 360.0f, 1e-6f);
}

TEST_F(GreyPanelTest, ProjectRoundTripAndMissingKeys) {
    panel->filterButton(2)->click();
    QTemporaryDir dir;
    {
        // The settings object lives in its own block. Its destructor writes pending changes to the
        // file before a second object opens it below.
        QSettings project(dir.filePath("p.ini"), QSettings::IniFormat);
        panel->writeProject(project);
    }
    // A second panel starts at the neutral setting, so hue 30 and intensity 100 can come only from
    // the file.
    PPGreyConversionPanel other(1920);
    PanelHostRecorder otherRec;
    otherRec.attach(other.host);
    QSettings project(dir.filePath("p.ini"), QSettings::IniFormat);
    other.loadProject(project);
    EXPECT_EQ(other.hueSlider()->GetValue(), 30);
    EXPECT_EQ(other.intensitySlider()->GetValue(), 100);
    EXPECT_TRUE(other.resetButton()->isEnabled());
    // Loading also sends the values to the tiles, unlike the structure panel, whose loadProject()
    // leaves its host untouched.
    EXPECT_NEAR(otherRec.tiles[0].m_fGreyScaleColor, 30.0f / 360.0f, 1e-6f);
    // Either key missing: the neutral setting.
    project.remove("PostProcessingDock/GreyScaleSaturation");
    // The hue key still holds the value for 30, yet the hue must go to 180: one key without the
    // other is not applied in part.
    other.loadProject(project);
    EXPECT_EQ(other.hueSlider()->GetValue(), 180);
    EXPECT_EQ(other.intensitySlider()->GetValue(), 0);
    EXPECT_FALSE(other.resetButton()->isEnabled());
}

// ---- Construction times and pictures ------------------------------------------------------------

TEST(FinishingPanels, ConstructionTimesAndPictures) {
    // The times are printed and recorded as test properties without a limit, so a slow machine
    // cannot fail the test.
    const double light = constructionMs<PPLightEffectPanel>(20);
    const double structure = constructionMs<PPStructurePanel>(20);
    const double grey = constructionMs<PPGreyConversionPanel>(20);
    std::cout << "construction (ms): light " << light << ", structure " << structure << ", grey " << grey << std::endl;
    RecordProperty("light_ms", std::to_string(light));
    RecordProperty("structure_ms", std::to_string(structure));
    RecordProperty("grey_ms", std::to_string(grey));

    // The panels are hidden in both editing modes; shown here for a look.
    PPLightEffectPanel lightPanel(1920);
    // The constructor hides this slider, and showing the panel later would not undo an explicit
    // hide.
    lightPanel.edgeProtectSlider()->show();
    PPStructurePanel structurePanel(1920);
    structurePanel.setStructureType(1);
    structurePanel.classSlider(1)->SetRelValue(0.4f);
    PPGreyConversionPanel greyPanel(1920);
    // These panels have no host callbacks attached, so the click must also work with the links
    // left unset.
    greyPanel.filterButton(2)->click();
    const struct {
        QWidget* panel;
        const char* file;
    } shots[] = {{&lightPanel, "light_effect_panel.png"},
                 {&structurePanel, "structure_panel.png"},
                 {&greyPanel, "grey_panel.png"}};
    for (const auto& s : shots) {
        s.panel->show();
        // Waits until the window is really on screen and ends the test if that times out, rather
        // than saving a picture of a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s.panel));
        const QImage shot = s.panel->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QString(LUMORA_TEST_OUTPUT_DIR) + "/" + s.file));
        // The image width counts device pixels, so 314 matches the fixed panel width at a device
        // pixel ratio of 1.
        EXPECT_EQ(shot.width(), 314) << s.file;
    }
}
