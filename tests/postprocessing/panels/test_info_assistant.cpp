// The information assistant and the editing-mode buttons: rows by condition, the "none" label,
// clear buttons acting through reset buttons (disabled ones doing nothing), refresh only on
// the refresh events, and exactly one mode button checked.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "gui_buttons.h"
#include "hdrslider.h"
#include "pp_panel_test_host.h"
#include "postprocessing/panels/pp_focus_peaking_panel.h"
#include "postprocessing/panels/pp_hsl_blend_panel.h"
#include "postprocessing/panels/pp_info_assistant.h"

TEST(InfoAssistant, RowsFollowTheirConditionsAtEachRefresh) {
    PPInfoAssistantPanel info(1920);
    EXPECT_EQ(info.title(), "Informations-Assistent");
    // No row has a condition yet, and a row without one must count as off.
    EXPECT_EQ(info.minimumWidth(), 314);
    // No effect on: only "keine Sonderfunktionen aktiv".
    for (int r = 0; r < ePP_INFO_COUNT; ++r) EXPECT_FALSE(info.isRowShown(r));
    EXPECT_FALSE(info.m_pInfoAreaNoneLabel->isHidden());
    EXPECT_EQ(info.m_pInfoAreaNoneLabel->text(), "keine Sonderfunktionen aktiv");
    bool on[ePP_INFO_COUNT] = {};
    // The array is captured by reference and the row number by value, so each condition reads its
    // own current entry at refresh time. A null reset button is accepted for a row that is just
    // displayed.
    for (int r = 0; r < ePP_INFO_COUNT; ++r) info.setRow(r, [&on, r] { return on[r]; }, nullptr);
    const char* texts[ePP_INFO_COUNT] = {"Fotofilm aktiv", "Optimierungs-Assistent aktiv", "X Color aktiv",
                                         "Farbtonung aktiv", "Virtual Detail aktiv", "Natürliches Korn aktiv",
                                         "Fraktales Korn aktiv", "LUT aktiv", "Focus-Peaking aktiv"};
    for (int r = 0; r < ePP_INFO_COUNT; ++r) {
        EXPECT_EQ(info.rowLabel(r)->text(), QString::fromUtf8(texts[r]));
        on[r] = true;
        EXPECT_FALSE(info.isRowShown(r));  // not before the next refresh
        info.updateInfoArea();
        EXPECT_TRUE(info.isRowShown(r));
        // The panel is never shown in this test, so isVisible() would be false for its children
        // whatever their state. isHidden() reports the explicit hide flag and works without a
        // window.
        EXPECT_FALSE(info.indicatorButton(r)->isHidden());
        EXPECT_FALSE(info.clearButton(r)->isHidden());
        EXPECT_TRUE(info.m_pInfoAreaNoneLabel->isHidden());
        // Switching the row off again before the next pass keeps one effect on at a time, so the
        // "none" label has to go and return for each of the rows.
        on[r] = false;
        info.updateInfoArea();
        EXPECT_TRUE(info.rowLabel(r)->isHidden());
        EXPECT_FALSE(info.m_pInfoAreaNoneLabel->isHidden());
    }
}

TEST(InfoAssistant, ClearButtonsActThroughThePanelsResetButtons) {
    RecordingPanelHost host;
    PPHSLBlendPanel hsl(&host, 1920);
    PPFocusPeakingPanel peaking(&host, 1920);
    PPInfoAssistantPanel info(1920);
    // The two rows use different conditions: blending asks isActive(), which ignores the method
    // row, while focus peaking takes the enabled state of its reset button. The lambdas refer to
    // panels declared before info, so the panels outlive it.
    info.setRow(ePP_INFO_HSLBLEND, [&] { return hsl.isActive(); }, hsl.m_pHSLBlendResetButton);
    info.setRow(ePP_INFO_FOCUSPEAKING, [&] { return peaking.m_pFocusPeakingResetButton->isEnabled(); },
                peaking.m_pFocusPeakingResetButton);
    // Method row 3 with intensity 0: reset enabled, but no row.
    hsl.m_pHSLBlendComboBox->setCurrentIndex(3);
    // The panels are not connected to the assistant here, so their changes become visible in it
    // through an explicit refresh.
    info.updateInfoArea();
    EXPECT_TRUE(hsl.m_pHSLBlendResetButton->isEnabled());
    EXPECT_FALSE(info.isRowShown(ePP_INFO_HSLBLEND));
    hsl.m_pHSLBlendSlider->SetValue(1);
    peaking.m_pFocusPeakingButton->click();
    info.updateInfoArea();
    EXPECT_TRUE(info.isRowShown(ePP_INFO_HSLBLEND));
    EXPECT_TRUE(info.isRowShown(ePP_INFO_FOCUSPEAKING));
    host.calls.clear();
    info.clearButton(ePP_INFO_HSLBLEND)->click();
    // The counter was not cleared with the call list. It stood at 2, from the method change and
    // the focus peaking click; the slider's SetValue added nothing because it was not reported.
    EXPECT_EQ(host.updates, 3);  // the reset's one recomputation
    EXPECT_EQ(hsl.method(), 0);
    // No refresh is called by the test at this point: the clear button's own handler has to click
    // the reset button first and then re-evaluate the rows.
    EXPECT_FALSE(info.isRowShown(ePP_INFO_HSLBLEND));
    EXPECT_TRUE(info.isRowShown(ePP_INFO_FOCUSPEAKING));
    info.clearButton(ePP_INFO_FOCUSPEAKING)->click();
    EXPECT_FALSE(peaking.isFocusPeakingActive());
    EXPECT_FALSE(info.m_pInfoAreaNoneLabel->isHidden());
    // A clear button whose effect is already off changes nothing but refreshes.
    const int updates = host.updates;
    // The blending reset button is disabled by now, and Qt ignores click() on a disabled button,
    // so no recomputation can start.
    info.clearButton(ePP_INFO_HSLBLEND)->click();
    EXPECT_EQ(host.updates, updates);
}

TEST(InfoAssistant, IndicatorsReturnToTheFinishModeAndModesStayExclusive) {
    PPEditingModeButtons modes(1920);
    PPInfoAssistantPanel info(1920);
    int editingUpdates = 0, infoUpdates = 0;
    modes.updateEditingMode = [&] { ++editingUpdates; };
    modes.updateInfoArea = [&] { ++infoUpdates; };
    QObject::connect(&info, &PPInfoAssistantPanel::finishModeRequested, &modes, &PPEditingModeButtons::finishModeButtonClicked);
    EXPECT_TRUE(modes.m_pFinishModeButton->isChecked());
    EXPECT_FALSE(modes.isExpertMode());
    // (button clicked) -> expert mode after, info refreshes so far
    const struct {
        QPushButton* button;
        bool expert;
        // A running total, not a count per step. It rises on expert mode clicks and stands still
        // on finish mode clicks, hence 1, 2, 2, 2, 3.
        int infoRefreshes;
    } steps[] = {
        {modes.m_pExpertModeButton, true, 1},
        {modes.m_pExpertModeButton, true, 2},  // clicking it again keeps the mode and refreshes
        {modes.m_pFinishModeButton, false, 2},
        {modes.m_pFinishModeButton, false, 2},
        {modes.m_pExpertModeButton, true, 3},
    };
    int n = 0;
    for (const auto& s : steps) {
        s.button->click();
        ++n;
        EXPECT_EQ(modes.isExpertMode(), s.expert) << n;
        // Two unequal booleans mean exactly one of the buttons is checked; both on or both off
        // would fail.
        EXPECT_NE(modes.m_pFinishModeButton->isChecked(), modes.m_pExpertModeButton->isChecked()) << n;
        EXPECT_EQ(infoUpdates, s.infoRefreshes) << n;
        // The editing mode callback runs on each click, including one on the button that is
        // already checked.
        EXPECT_EQ(editingUpdates, n);
    }
    bool on = true;
    info.setRow(ePP_INFO_LUT, [&] { return on; }, nullptr);
    info.updateInfoArea();
    // The steps above ended in expert mode, so this click causes a real switch. It travels through
    // finishModeRequested into the finish mode handler and adds the sixth editing update to the
    // five from the loop.
    info.indicatorButton(ePP_INFO_LUT)->click();
    EXPECT_FALSE(modes.isExpertMode());
    EXPECT_EQ(editingUpdates, 6);
}
