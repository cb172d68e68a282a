// The optimiser panel: entries, trends against estimates, learning, reset, backup, and a
// picture of the panel in the artefact folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "mp_engine.h"
#include "postprocessing/panels/pp_optimizer_panel.h"
#include "lumora_build_paths.h"

namespace {

class OptimizerPanel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        panel = std::make_unique<PPOptimizerPanel>(dir.filePath("optimizer.ini"), 1920);
    }
    QTemporaryDir dir;
    std::unique_ptr<PPOptimizerPanel> panel;
};

}  // namespace

TEST_F(OptimizerPanel, StartsOffWithTheListsFilled) {
    EXPECT_EQ(panel->typeComboBox()->count(), 12);
    EXPECT_EQ(panel->protectComboBox()->count(), 146);
    EXPECT_EQ(panel->minimumWidth(), 314);
    EXPECT_FALSE(panel->resetButton()->isEnabled());
    const PPOptimizerSettings s = panel->settings();
    for (bool on : s.on) EXPECT_FALSE(on);
    EXPECT_FLOAT_EQ(s.opacity, 1.0f);
    EXPECT_EQ(s.protectType, 0);
}

TEST_F(OptimizerPanel, EntriesTrendsAndSliders) {
    QSignalSpy changed(panel.get(), &PPOptimizerPanel::changed);
    panel->show();
    panel->entryButton(ePP_OPT_GAMMA)->click();
    EXPECT_TRUE(panel->settings().on[ePP_OPT_GAMMA]);
    EXPECT_TRUE(panel->entrySlider(ePP_OPT_GAMMA)->isVisible());
    EXPECT_FALSE(panel->entrySlider(ePP_OPT_COLOR)->isVisible());
    EXPECT_TRUE(panel->protectComboBox()->isVisible());
    EXPECT_EQ(changed.count(), 1);
    // The optimiser's estimate moves the slider; the user's slider move becomes the trend.
    panel->applyEstimate(ePP_OPT_GAMMA, 0.4f);
    EXPECT_NEAR(panel->entrySlider(ePP_OPT_GAMMA)->GetRelValue(), 0.4f, 0.011f);
    panel->entrySlider(ePP_OPT_GAMMA)->SetRelValue(0.6f);
    emit panel->entrySlider(ePP_OPT_GAMMA)->valueUpdated();
    EXPECT_NEAR(panel->trend(ePP_OPT_GAMMA), 0.2f, 0.011f);
    EXPECT_TRUE(panel->resetButton()->isEnabled());
    panel->applyEstimate(ePP_OPT_GAMMA, 0.9f);  // estimate + trend, clamped
    EXPECT_NEAR(panel->entrySlider(ePP_OPT_GAMMA)->GetRelValue(), 1.0f, 0.011f);
    // Switching off keeps the trend; the protection type reaches the settings.
    panel->entryButton(ePP_OPT_GAMMA)->click();
    EXPECT_NEAR(panel->trend(ePP_OPT_GAMMA), 0.2f, 0.011f);
    panel->protectComboBox()->setCurrentIndex(47);
    EXPECT_EQ(panel->settings().protectType, 29);
}

TEST_F(OptimizerPanel, LearningResetBackup) {
    panel->setAllOptimizersActive();
    const PPOptimizerSettings all = panel->settings();
    for (bool on : all.on) EXPECT_TRUE(on);
    panel->entrySlider(ePP_OPT_COLOR)->SetRelValue(0.8f);
    emit panel->entrySlider(ePP_OPT_COLOR)->valueUpdated();  // trend 0.3 against the start estimate 0.5
    ASSERT_TRUE(panel->saveOptimizerTrends(1000));
    EXPECT_NEAR(panel->learntTrend(ePP_OPT_COLOR), 0.3f, 0.011f);
    // A new panel starts with the learnt trends.
    PPOptimizerPanel second(dir.filePath("optimizer.ini"), 1920);
    EXPECT_NEAR(second.learntTrend(ePP_OPT_COLOR), 0.3f, 0.011f);
    EXPECT_TRUE(second.resetButton()->isEnabled());
    // Backup, change, restore.
    panel->backupOptimizerState();
    panel->setAllOptimizersInactive();
    panel->restoreOptimizerState();
    EXPECT_TRUE(panel->settings().on[ePP_OPT_SHARPEN]);
    // Reset forgets everything and removes the file; a declined question keeps it.
    panel->confirmReset = [] { return false; };
    panel->resetButton()->click();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("optimizer.ini")));
    panel->confirmReset = nullptr;
    panel->resetButton()->click();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("optimizer.ini")));
    EXPECT_FLOAT_EQ(panel->trend(ePP_OPT_COLOR), 0.0f);
    EXPECT_FLOAT_EQ(panel->learntTrend(ePP_OPT_COLOR), 0.0f);
    EXPECT_FALSE(panel->resetButton()->isEnabled());
}

TEST_F(OptimizerPanel, Picture) {
    panel->setAllOptimizersActive();
    for (int e = 0; e < ePP_OPT_COUNT; ++e) panel->applyEstimate(e, 0.2f + 0.15f * (float)e);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    QTest::qWait(50);
    const QImage shot = panel->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString(LUMORA_TEST_OUTPUT_DIR) + "/optimizer_panel.png"));
    EXPECT_EQ(shot.width(), 314);
    EXPECT_GT(shot.height(), 300);
}

namespace {

// A window stand-in for the type browser: the shown picture carries the type the run had (every
// sample 256 x (type + 1)), the preview mode can be toggled, and every call is counted.
struct OptBrowserWindow {
    PPOptimizerPanel* panel = nullptr;
    bool preview = true;
    bool picture = true;
    int toggles = 0, stops = 0, saves = 0, restores = 0, invalidations = 0, runs = 0;
    std::vector<int> browserModes;  // the engine's browser mode at each run before the choice
    int chooseAnswer = -1;
    std::vector<int> variantTypes;
    QStringList names;
    int reference = -2;
    std::vector<u16> pixels = std::vector<u16>(6 * 4 * 3, 0);

    void install(PPOptimizerPanel* p) {
        panel = p;
        PPLayerModeBrowserHooks& h = p->browserHooks;
        h.previewMode = [this] { return preview; };
        h.togglePreviewMode = [this] {
            preview = !preview;
            ++toggles;
            render();  // the preview button recomputes
        };
        h.saveViewState = [this] { ++saves; };
        h.restoreViewState = [this] { ++restores; };
        h.stopPresetPreviews = [this] { ++stops; };
        h.currentImage = [this](const u16** px, int* w, int* hh) {
            if (!picture) return false;
            *px = pixels.data();
            *w = 6;
            *hh = 4;
            return true;
        };
        h.choose = [this](const std::vector<PPLayerModeVariant>& variants, const QStringList& n, int ref) {
            for (const PPLayerModeVariant& v : variants) variantTypes.push_back(v.rgb ? v.rgb[0] - 1 : -1);
            names = n;
            reference = ref;
            return chooseAnswer;
        };
        p->presetsVisible = [] { return true; };
        p->invalidatePresetPreviews = [this](bool all) { invalidations += all ? 1 : 100; };
        QObject::connect(p, &PPOptimizerPanel::changed, [this] {
            if (variantTypes.empty()) browserModes.push_back(MP_UI_GetBrowserMode());
            render();
        });
    }
    void render() {
        ++runs;
        std::fill(pixels.begin(), pixels.end(), (u16)(256 * (panel->typeComboBox()->currentIndex() + 1)));
    }
};

}  // namespace

// The type browser renders the picture once per optimisation type with the combo's signal held,
// hands the twelve renderings to the window's browser around the current type and keeps the
// choice (or the type before when nothing was chosen); a project reset's cancel sets nothing.
TEST_F(OptimizerPanel, TypeBrowserRendersEveryTypeAndKeepsTheChoice) {
    struct Case {
        int answer;
        int expectedType;
        int expectedResult;
        bool previewBefore;
    };
    const Case cases[] = {{7, 7, 7, true}, {-1, 3, 3, true}, {kLayerModeBrowserCancelled, 11, kLayerModeBrowserCancelled, true},
                          {9, 9, 9, false}};
    for (const Case& c : cases) {
        PPOptimizerPanel p(dir.filePath("optimizer.ini"), 1920);
        p.setAllOptimizersActive();
        p.typeComboBox()->setCurrentIndex(3);
        OptBrowserWindow window;
        window.preview = c.previewBefore;
        window.chooseAnswer = c.answer;
        window.install(&p);
        QSignalSpy comboSignals(p.typeComboBox(), &QComboBox::currentIndexChanged);
        bool asked = false;
        p.confirmSwitchOn = [&] { return asked = true; };
        EXPECT_EQ(p.optimizeTypBrowserButtonClicked(), c.expectedResult) << c.answer;
        EXPECT_FALSE(asked) << "tone value and clarity are on: no question";
        EXPECT_EQ(comboSignals.count(), 0);
        EXPECT_EQ(window.browserModes, std::vector<int>(12, 1)) << "the optimiser skips de-noise while it renders";
        EXPECT_EQ(MP_UI_GetBrowserMode(), 0);
        ASSERT_EQ(window.variantTypes.size(), 12u);
        for (int t = 0; t < 12; ++t) EXPECT_EQ(window.variantTypes[(size_t)t], t) << "rendering of type " << t;
        EXPECT_EQ(window.names.size(), 12);
        EXPECT_EQ(window.names[10], p.typeComboBox()->itemText(10));
        EXPECT_EQ(window.reference, 3);
        EXPECT_EQ(p.typeComboBox()->currentIndex(), c.expectedType);
        EXPECT_EQ(p.settings().type, c.expectedType);
        EXPECT_EQ(window.saves, 1);
        if (c.answer == kLayerModeBrowserCancelled) {
            EXPECT_EQ(window.runs, 12);
            EXPECT_EQ(window.restores, 0);
            EXPECT_EQ(window.invalidations, 0);
            continue;
        }
        // One more run with the chosen type, in the preview mode the view had before.
        EXPECT_EQ(window.runs, 12 + (c.previewBefore ? 1 : 2));
        EXPECT_EQ(window.toggles, c.previewBefore ? 0 : 2);
        EXPECT_EQ(window.preview, c.previewBefore);
        EXPECT_EQ(window.restores, 1);
        EXPECT_EQ(window.invalidations, 1);
        EXPECT_EQ(window.pixels[0], 256 * (c.expectedType + 1));
    }
}

// Tone value and clarity are switched on for the comparison after a question; declined, or
// without a picture, nothing is rendered or changed.
TEST_F(OptimizerPanel, TypeBrowserQuestionAndNoPicture) {
    struct Case {
        bool gammaOn, contrastOn, answer, picture;
        int expectedRuns;
        bool asked;
    };
    const Case cases[] = {
        {false, true, false, true, 0, true},
        {true, false, true, true, 1 + 12 + 1, true},  // the clarity switch, the types, the choice
        {false, false, true, true, 2 + 12 + 1, true},
        {false, false, true, false, 0, false},
    };
    for (const Case& c : cases) {
        PPOptimizerPanel p(dir.filePath("optimizer.ini"), 1920);
        p.entryButton(ePP_OPT_GAMMA)->setChecked(c.gammaOn);
        p.entryButton(ePP_OPT_CONTRAST)->setChecked(c.contrastOn);
        OptBrowserWindow window;
        window.picture = c.picture;
        window.install(&p);
        bool asked = false;
        p.confirmSwitchOn = [&] {
            asked = true;
            return c.answer;
        };
        const int result = p.optimizeTypBrowserButtonClicked();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(window.runs, c.expectedRuns);
        const bool rendered = c.expectedRuns > 0;
        EXPECT_EQ(result, rendered ? 0 : -1);
        EXPECT_EQ(p.isEntryOn(ePP_OPT_GAMMA), rendered || c.gammaOn);
        EXPECT_EQ(p.isEntryOn(ePP_OPT_CONTRAST), rendered || c.contrastOn);
        EXPECT_EQ(window.saves, rendered ? 1 : 0);
        EXPECT_EQ(p.typeComboBox()->currentIndex(), 0);
    }
    // The button waits for a picture.
    EXPECT_FALSE(panel->browserButton()->isEnabled());
    panel->setImageAvailable(true);
    EXPECT_TRUE(panel->browserButton()->isEnabled());
}
