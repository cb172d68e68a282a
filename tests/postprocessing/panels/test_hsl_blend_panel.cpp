// The luminance blending panel: start state, method rows, the reset-button rule, the change
// sequence and the single recomputation of the reset.
#include <gtest/gtest.h>

#include <QIcon>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "pp_panel_test_host.h"
#include "postprocessing/panels/pp_hsl_blend_panel.h"

TEST(HSLBlendPanel, StartStateRowsAndWidths) {
    RecordingPanelHost host;
    PPHSLBlendPanel panel(&host, 1920);
    EXPECT_EQ(panel.title(), "Luminanz-Blending");
    // An ASSERT rather than an EXPECT: the loop below reads four rows by index, so a list of
    // another length ends the test here.
    ASSERT_EQ(panel.m_pHSLBlendComboBox->count(), 4);
    const char* rows[4] = {"HSL Blend: RGB gleichmäßig", "HSL Blend: HSV Belichtung", "HSL Blend: HSL Belichtung",
                           "HSL Blend: Luma"};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(panel.m_pHSLBlendComboBox->itemText(r), QString::fromUtf8(rows[r]));
    EXPECT_EQ(panel.method(), 0);
    EXPECT_FLOAT_EQ(panel.intensity(), 0.0f);
    EXPECT_FALSE(panel.m_pHSLBlendResetButton->isEnabled());
    EXPECT_FALSE(panel.isActive());
    EXPECT_EQ(panel.m_pHSLBlendSlider->minimum(), 0);
    EXPECT_EQ(panel.m_pHSLBlendSlider->maximum(), 100);
    EXPECT_EQ(panel.m_pHSLBlendSlider->slider()->keyInterval(), 400.0);
    EXPECT_TRUE(host.calls.isEmpty());  // building starts nothing

    const struct {
        int screen, width, button, combo;
    } sizes[] = {{1920, 314, 22, 24}, {2560, 394, 22, 24}, {3840, 504, 28, 32}};
    // Equal minimum and maximum pin the panel width. From 1920 to 2560 just the width grows, 314
    // to 394; the button and combo sizes change first at 3840, 22 to 28 and 24 to 32.
    for (const auto& s : sizes) {
        PPHSLBlendPanel p(&host, s.screen);
        EXPECT_EQ(p.minimumWidth(), s.width) << s.screen;
        EXPECT_EQ(p.maximumWidth(), s.width) << s.screen;
        EXPECT_EQ(p.m_pHSLBlendResetButton->width(), s.button) << s.screen;
        EXPECT_EQ(p.m_pHSLBlendComboBox->height(), s.combo) << s.screen;
    }
}

TEST(HSLBlendPanel, ResetButtonRuleAndAssistantRow) {
    // (method row, slider value 0..100) -> reset enabled, information-assistant row shown.
    const struct {
        // The two flags follow different rules. Reset is enabled when either the row or the value
        // has left 0; the assistant row looks at the value alone. So {2, 0} can be reset but does
        // not count as active, while {0, 1} is both.
        int row, value;
        bool reset, active;
    } cases[] = {
        {0, 0, false, false}, {2, 0, true, false}, {3, 0, true, false},
        {0, 1, true, true},   {1, 100, true, true}, {0, 100, true, true},
    };
    RecordingPanelHost host;
    PPHSLBlendPanel panel(&host, 1920);
    for (const auto& c : cases) {
        panel.m_pHSLBlendSlider->SetValue(c.value);
        panel.m_pHSLBlendComboBox->setCurrentIndex(c.row);  // a user's choice: the change sequence runs
        // SetValue sends no change report, and in the first case row 0 is already selected, so the
        // combo box emits no signal either. The explicit call brings the button up to date in
        // those cases too.
        panel.updateHSLBlendResetButton();
        EXPECT_EQ(panel.m_pHSLBlendResetButton->isEnabled(), c.reset) << c.row << " " << c.value;
        EXPECT_EQ(panel.isActive(), c.active) << c.row << " " << c.value;
        EXPECT_EQ(panel.method(), c.row);
    }
}

TEST(HSLBlendPanel, EveryChangeRecomputesOnceInTheSequenceOrder) {
    RecordingPanelHost host;
    PPHSLBlendPanel panel(&host, 1920);
    // A method change recomputes even while the intensity is 0.
    panel.m_pHSLBlendComboBox->setCurrentIndex(2);
    EXPECT_EQ(host.calls, QStringList({"stop", "update", "invalidate"}));
    EXPECT_TRUE(panel.m_pHSLBlendResetButton->isEnabled());
    host.calls.clear();
    panel.m_pHSLBlendSlider->SetValue(1);
    emit panel.m_pHSLBlendSlider->valueUpdated();
    // The counter runs on from the combo change above, since clearing the call list leaves it
    // alone: one update for the method, one for the slider report.
    EXPECT_EQ(host.updates, 2);
    EXPECT_NEAR(panel.intensity(), 0.01f, 1e-6f);
    // The reset returns both controls with one recomputation: the combo change is silent.
    host.calls.clear();
    // Both controls are away from their start values here, row 2 and value 1. If each of them
    // reacted to the reset, the sequence would be recorded twice.
    panel.m_pHSLBlendResetButton->click();
    EXPECT_EQ(host.calls, QStringList({"stop", "update", "invalidate"}));
    EXPECT_EQ(panel.method(), 0);
    EXPECT_FLOAT_EQ(panel.intensity(), 0.0f);
    EXPECT_FALSE(panel.m_pHSLBlendResetButton->isEnabled());
    // A disabled reset button ignores a click.
    host.calls.clear();
    panel.m_pHSLBlendResetButton->click();
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST(HSLBlendPanel, WithoutPostProcessingTheTilesStillStopAndRefresh) {
    RecordingPanelHost host;
    host.withPostProcessing = false;
    PPHSLBlendPanel panel(&host, 1920);
    panel.m_pHSLBlendComboBox->setCurrentIndex(1);
    EXPECT_EQ(host.calls, QStringList({"stop", "invalidate"}));
    // Project state: restored without a recomputation, reset button follows.
    host.calls.clear();
    panel.setState(3, 0.5f);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(panel.method(), 3);
    // The slider has 100 whole steps, so an intensity can come back up to one step, 0.01, away
    // from what was set; the tolerance lies just above that.
    EXPECT_NEAR(panel.intensity(), 0.5f, 0.011f);
    EXPECT_TRUE(panel.m_pHSLBlendResetButton->isEnabled());
}

TEST(HSLBlendPanel, MarksThePostProcessingBeforeTheUpdate) {
    class MarkingHost : public RecordingPanelHost {
    public:
        bool sawRecalculate = false, sawModified = false;
        // Copies the flags on entry, before the base class records the call. Reading them after
        // the combo change would show that they were set, but not that this happened ahead of the
        // update.
        void updateCurrentPostProcessing() override {
            sawRecalculate = pp.m_bRecalculate;
            sawModified = pp.m_bModified;
            RecordingPanelHost::updateCurrentPostProcessing();
        }
    } host;
    PPHSLBlendPanel panel(&host, 1920);
    panel.m_pHSLBlendComboBox->setCurrentIndex(1);
    EXPECT_TRUE(host.sawRecalculate);
    EXPECT_TRUE(host.sawModified);
}
