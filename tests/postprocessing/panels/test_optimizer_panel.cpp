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
