// The ambient light controls: rows and item values, defaults, the in-use rule that shows the
// sliders and enables the reset, the message box of a mode without an active mask layer, the
// silent reset, and the four values of the run.
#include <gtest/gtest.h>

#include <QMessageBox>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "pp_panel_test_host.h"
#include "postprocessing/panels/pp_ambient_light.h"

namespace {

// Takes the place of a real message box, which would block the test. The counter adds up over
// several boxes, while the texts and the icon are those of the last one.
struct AmbientBoxRecorder {
    int shown = 0;
    QString title, text, button, style;
    // No QMessageBox icon has the value -1, so a box that was never shown cannot be mistaken for
    // one without an icon, which is 0.
    int icon = -1;
    // The returned function holds a pointer to this recorder, so the recorder has to stay in place
    // for as long as the controls may call it.
    PPMessageBoxRunner runner() {
        return [this](QWidget*, int i, const QString& t, const QString& x, const QString& b, const QString& s) {
            ++shown;
            icon = i;
            title = t;
            text = x;
            button = b;
            style = s;
        };
    }
};

}  // namespace

TEST(AmbientLight, RowsDefaultsAndStartState) {
    RecordingPanelHost host;
    PPAmbientLightControls c(&host, 1920);
    GUI::CComboBox* combo = c.m_pSelectivePainterAmbientLightComboBox;
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(0), "Ambient Light: Inaktiv");
    // The separator takes up row 1, which is why the rows that can be chosen are 0, 2 and 3 and
    // the count is 4.
    EXPECT_EQ(combo->itemData(1, Qt::AccessibleDescriptionRole).toString(), "separator");
    EXPECT_EQ(combo->itemText(2), "Ambient Light: Homogen");
    EXPECT_EQ(combo->itemText(3), "Ambient Light: Konturiert");
    // The mode is the item value and not the row: row 3 carries 6. Code that passes the row on as
    // the mode would be right for rows 0 and 2 alone.
    EXPECT_EQ(combo->itemData(0).toInt(), 0);
    EXPECT_EQ(combo->itemData(2).toInt(), 2);
    EXPECT_EQ(combo->itemData(3).toInt(), 6);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(c.m_pSelectivePainterAmbientLightActiveButton->isChecked());
    EXPECT_EQ(c.m_pSelectivePainterAmbientLightIntensitySlider->GetValue(), 100);
    EXPECT_EQ(c.m_pSelectivePainterAmbientLightSoftnessSlider->GetValue(), 50);
    // The minimum of 1 matters for the relative value: the default 50 lies at (50 - 1) / 99 =
    // 49/99, the r_s used in the table of the next test.
    EXPECT_EQ(c.m_pSelectivePainterAmbientLightSoftnessSlider->minimum(), 1);
    EXPECT_FALSE(c.m_pSelectivePainterAmbientLightResetButton->isEnabled());
    EXPECT_TRUE(c.m_pSelectivePainterAmbientLightIntensitySlider->isHidden());
    EXPECT_TRUE(c.m_pSelectivePainterAmbientLightSoftnessSlider->isHidden());
    // Building the controls and setting their defaults must not ask the host for a recomputation.
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST(AmbientLight, RunValuesAtTheDefaultsAndTheFormula) {
    // (active, mode, r_i, r_s) -> intensity, softness
    const struct {
        bool active;
        int mode;
        // ri and rs are relative slider positions from 0 to 1; intensity and softness are the
        // results expected for them. At ri = 0.5 the expected intensity is 1.1 for mode 0, 1.1 *
        // 1.1 = 1.21 for mode 2 and 1.1 * 1.3 = 1.43 for mode 6. At ri = 0 it is 0, while the
        // softness stays at 0.08 for rs = 0.
        float ri, rs, intensity, softness;
    } cases[] = {
        {true, 0, 0.5f, 49.0f / 99.0f, 1.1f, 0.4004f},
        {true, 2, 0.5f, 49.0f / 99.0f, 1.21f, 0.4004f},
        {false, 6, 0.5f, 49.0f / 99.0f, 1.43f, 0.4004f},
        {true, 0, 0.0f, 0.0f, 0.0f, 0.08f},
        {true, 6, 1.0f, 1.0f, 1.1f * 1.3f * 3.3635857f, 1.0f},
    };
    for (const auto& c : cases) {
        const PPAmbientLightParameters p = PPAmbientLightValues(c.active, c.mode, c.ri, c.rs);
        // The switch comes back as 1 or 0 and leaves the other three values alone: the row with
        // active = false still expects its mode and the full 1.43.
        EXPECT_EQ(p.active, c.active ? 1 : 0);
        EXPECT_EQ(p.mode, c.mode);
        EXPECT_NEAR(p.intensity, c.intensity, 1e-4f) << c.mode << " " << c.ri;
        EXPECT_NEAR(p.softness, c.softness, 1e-4f) << c.rs;
    }
    RecordingPanelHost host;
    PPAmbientLightControls controls(&host, 1920);
    // Untouched controls have to give the same values as the first row of the table, which ties
    // the slider defaults to the formula.
    const PPAmbientLightParameters p = controls.ambientLightParameters();
    EXPECT_EQ(p.active, 1);
    EXPECT_EQ(p.mode, 0);
    EXPECT_NEAR(p.intensity, 1.1f, 1e-5f);
    EXPECT_NEAR(p.softness, 0.4004f, 1e-4f);
    // A project row 3 restores the mode "Konturiert" (value 6).
    controls.m_pSelectivePainterAmbientLightComboBox->SetCurrentIndex(3, true);
    EXPECT_EQ(controls.ambientLightParameters().mode, 6);
}

TEST(AmbientLight, InUseRuleShowsSlidersAndEnablesReset) {
    // (mode row, intensity value, softness value) -> in use
    const struct {
        // In use means that at least one value differs from its default of row 0, 100 and 50. An
        // intensity of 0 therefore counts as in use, since what matters is the distance from 100
        // and not whether there is any light.
        int row, intensity, softness;
        bool inUse;
    } cases[] = {
        {0, 100, 50, false}, {2, 100, 50, true}, {3, 100, 50, true},
        {0, 100, 51, true},  {0, 101, 50, true}, {0, 0, 50, true},
    };
    RecordingPanelHost host;
    PPAmbientLightControls c(&host, 1920);
    for (const auto& k : cases) {
        c.m_pSelectivePainterAmbientLightComboBox->SetCurrentIndex(k.row, true);
        c.m_pSelectivePainterAmbientLightIntensitySlider->SetValue(k.intensity);
        c.m_pSelectivePainterAmbientLightSoftnessSlider->SetValue(k.softness);
        // Called after all three values are set, so the checks see the rule applied to the
        // complete table row and not to a mixture with the row before.
        c.UpdateSelectivePainterAmbientLightArea();
        EXPECT_EQ(c.m_pSelectivePainterAmbientLightResetButton->isEnabled(), k.inUse) << k.row << k.intensity << k.softness;
        // isHidden() asks for the widget's own state. isVisible() would be false for all cases
        // here, because no window is ever shown.
        EXPECT_EQ(!c.m_pSelectivePainterAmbientLightIntensitySlider->isHidden(), k.inUse);
        EXPECT_EQ(!c.m_pSelectivePainterAmbientLightSoftnessSlider->isHidden(), k.inUse);
    }
}

TEST(AmbientLight, ModeWithoutActiveMaskLayerTellsTheUserOnce) {
    RecordingPanelHost host;
    PPAmbientLightControls c(&host, 1920);
    AmbientBoxRecorder box;
    c.messageBoxRunner = box.runner();
    // The host starts with activeMaskLayers = 0, so this choice of a mode meets the condition for
    // the box.
    c.m_pSelectivePainterAmbientLightComboBox->setCurrentIndex(2);
    EXPECT_EQ(box.shown, 1);
    EXPECT_EQ(box.icon, int(QMessageBox::Information));
    EXPECT_EQ(box.title, "Ambient Light Aktivierung");
    EXPECT_EQ(box.button, "Ok");
    EXPECT_EQ(box.style, "QPushButton{min-width:50px; min-height: 20px}");
    EXPECT_EQ(host.calls, QStringList({"stop", "update", "invalidate"}));  // the mode stays and recomputes
    EXPECT_EQ(c.ambientLightParameters().mode, 2);
    EXPECT_TRUE(c.m_pSelectivePainterAmbientLightResetButton->isEnabled());
    // "Inaktiv" never asks; with an active layer no box either.
    c.m_pSelectivePainterAmbientLightComboBox->setCurrentIndex(0);
    EXPECT_EQ(box.shown, 1);
    host.activeMaskLayers = 2;
    c.m_pSelectivePainterAmbientLightComboBox->setCurrentIndex(3);
    EXPECT_EQ(box.shown, 1);
    // Three mode changes, to rows 2, 0 and 3, make three recomputations; the box has no influence
    // on that number.
    EXPECT_EQ(host.updates, 3);
    // Wide screens get the larger button style.
    PPAmbientLightControls wide(&host, 3840);
    // Back to no active layer, otherwise no box would appear and box.style would still hold the
    // text of the small style.
    host.activeMaskLayers = 0;
    wide.messageBoxRunner = box.runner();
    wide.m_pSelectivePainterAmbientLightComboBox->setCurrentIndex(3);
    EXPECT_EQ(box.style, "QPushButton{min-width:80px; min-height: 30px}");
}

TEST(AmbientLight, ResetIsSilentForTheModeAndRecomputesOnce) {
    RecordingPanelHost host;
    // With an active layer the choice of row 3 below shows no box, so the count of 0 at the end
    // covers the whole test.
    host.activeMaskLayers = 1;
    PPAmbientLightControls c(&host, 1920);
    AmbientBoxRecorder box;
    c.messageBoxRunner = box.runner();
    c.m_pSelectivePainterAmbientLightComboBox->setCurrentIndex(3);
    c.m_pSelectivePainterAmbientLightActiveButton->click();  // off
    // The value is set first and the signal is then sent by hand, in place of a slider move by the
    // user.
    c.m_pSelectivePainterAmbientLightSoftnessSlider->SetValue(80);
    emit c.m_pSelectivePainterAmbientLightSoftnessSlider->valueUpdated();
    EXPECT_EQ(c.ambientLightParameters().active, 0);
    // Drops the calls of the three changes above, so that the list afterwards holds those of the
    // reset alone.
    host.calls.clear();
    host.activeMaskLayers = 0;  // a mode-change slot would now show the box
    c.m_pSelectivePainterAmbientLightResetButton->click();
    // Mode, switch and softness all go back, yet the sequence appears once: the reset may not let
    // each control report its own change.
    EXPECT_EQ(host.calls, QStringList({"stop", "update", "invalidate"}));
    EXPECT_EQ(box.shown, 0);
    EXPECT_EQ(c.m_pSelectivePainterAmbientLightComboBox->currentIndex(), 0);
    EXPECT_TRUE(c.m_pSelectivePainterAmbientLightActiveButton->isChecked());
    EXPECT_EQ(c.m_pSelectivePainterAmbientLightSoftnessSlider->GetValue(), 50);
    EXPECT_FALSE(c.m_pSelectivePainterAmbientLightResetButton->isEnabled());
    EXPECT_TRUE(c.m_pSelectivePainterAmbientLightIntensitySlider->isHidden());
}
