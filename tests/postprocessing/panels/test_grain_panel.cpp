// The film grain panel: defaults and resets, the reset-button rule, the exclusive button groups,
// the values of a run and the repeatable re-roll of the random values.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "mp_engine.h"
#include "postprocessing/panels/pp_grain_panel.h"
#include "lumora_build_paths.h"

namespace {

class GrainPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = std::make_unique<PPGrainPanel>(1920);
        spy = std::make_unique<QSignalSpy>(panel.get(), &PPGrainPanel::changed);
        panel->show();
    }
    int recomputations() {
        const int n = spy->count();
        spy->clear();
        return n;
    }
    std::unique_ptr<PPGrainPanel> panel;
    std::unique_ptr<QSignalSpy> spy;
};

}  // namespace

TEST_F(GrainPanelTest, StartsWithBothEnginesOff) {
    PPGrainPanel& p = *panel;
    EXPECT_EQ(p.title(), QStringLiteral("Filmkorn"));
    EXPECT_EQ(p.minimumWidth(), 314);
    EXPECT_EQ(p.m_pGrainQualityComboBox->currentIndex(), 1);
    EXPECT_EQ(p.m_pGrainQualityComboBox->count(), 3);
    EXPECT_EQ(p.grainPasses(), 2);
    EXPECT_EQ(p.grainColorMode(), 0);
    EXPECT_EQ(p.grainForm(), 0);
    EXPECT_EQ(p.grainTonalMask(), 0);
    EXPECT_EQ(p.m_pGrainAnalogISOSlider->GetValue(), 100);
    EXPECT_FLOAT_EQ(p.m_pGrainAnalogISOSlider->GetRelValue(), 0.015625f);
    EXPECT_EQ(p.m_pGrainAnalogSizeSlider->GetValue(), 10);
    EXPECT_EQ(p.m_pGrainFraktalISOSlider->GetValue(), 200);
    EXPECT_EQ(p.m_pGrainFraktalIterationSlider->GetValue(), 50);
    EXPECT_FLOAT_EQ(p.m_pGrainAnalogRandomValue, 0.5f);
    EXPECT_FLOAT_EQ(p.m_pGrainFraktalRandomValue, 0.5f);
    // Only the engine buttons, the disabled reset and random buttons and the disabled shared
    // controls are there.
    EXPECT_FALSE(p.m_pGrainQualityComboBox->isEnabled());
    for (auto* b : p.m_pGrainSpaceButton) EXPECT_FALSE(b->isEnabled());
    for (auto* b : {p.m_pGrainAnalogResetButton, p.m_pGrainFraktalResetButton, p.m_pGrainAnalogRandomButton,
                    p.m_pGrainFraktalRandomButton}) {
        EXPECT_TRUE(b->isVisible());
        EXPECT_FALSE(b->isEnabled());
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             p.m_pGrainAnalogProtectComboBox, p.m_pGrainAnalogISOSlider, p.m_pGrainAnalogSizeSlider,
             p.m_pGrainFraktalProtectComboBox, p.m_pGrainFraktalISOSlider, p.m_pGrainFraktalIterationSlider,
             p.m_pGrainAnalogFormLabel, p.m_pGrainAnalogMaskLabel, p.m_pGrainAnalogFormButton[0],
             p.m_pGrainAnalogMaskButton[0]})
        EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(recomputations(), 0);
    // Tall screens.
    PPGrainPanel tall(3840);
    EXPECT_EQ(tall.minimumWidth(), 504);
    EXPECT_EQ(tall.m_pGrainAnalogRandomButton->size(), QSize(32, 32));
    EXPECT_EQ(tall.m_pGrainAnalogResetButton->size(), QSize(24, 24));
}

TEST_F(GrainPanelTest, ResetButtonRule) {
    PPGrainPanel& p = *panel;
    // Turning the engine on enables its reset, even at the defaults; resetting turns it off and
    // recomputes once.
    p.m_pGrainAnalogButton->click();
    EXPECT_EQ(recomputations(), 1);
    EXPECT_TRUE(p.m_pGrainAnalogResetButton->isEnabled());
    EXPECT_TRUE(p.m_pGrainQualityComboBox->isEnabled());
    EXPECT_TRUE(p.m_pGrainAnalogISOSlider->isVisible());
    p.m_pGrainAnalogResetButton->click();
    EXPECT_EQ(recomputations(), 1);
    EXPECT_FALSE(p.m_pGrainAnalogButton->isChecked());
    EXPECT_FALSE(p.m_pGrainAnalogResetButton->isEnabled());
    // A moved slider of an engine that is off: reset restores it without recomputing.
    p.m_pGrainAnalogISOSlider->SetValue(3200);
    p.updateGrainControls();
    EXPECT_TRUE(p.m_pGrainAnalogResetButton->isEnabled());
    p.m_pGrainAnalogResetButton->click();
    EXPECT_EQ(recomputations(), 0);
    EXPECT_EQ(p.m_pGrainAnalogISOSlider->GetValue(), 100);
    EXPECT_FALSE(p.m_pGrainAnalogResetButton->isEnabled());
    // A slider within 0.001 of its default does not count; beyond it does.
    p.m_pGrainAnalogISOSlider->SetValue(106);  // 6 / 6400 < 0.001
    p.updateGrainControls();
    EXPECT_FALSE(p.m_pGrainAnalogResetButton->isEnabled());
    p.m_pGrainAnalogISOSlider->SetValue(107);
    p.updateGrainControls();
    EXPECT_TRUE(p.m_pGrainAnalogResetButton->isEnabled());
    p.resetAnalogGrain();
    // A protection choice recomputes but does not enable the reset button.
    p.m_pGrainFraktalButton->click();
    p.m_pGrainFraktalProtectComboBox->setCurrentIndex(5);
    p.m_pGrainFraktalButton->click();  // off again
    recomputations();
    EXPECT_FALSE(p.m_pGrainFraktalResetButton->isEnabled());
    EXPECT_EQ(p.m_pGrainFraktalProtectComboBox->currentIndex(), 5);
    // The fractal iteration slider counts for its reset button.
    p.m_pGrainFraktalIterationSlider->SetValue(80);
    emit p.m_pGrainFraktalIterationSlider->valueUpdated();
    EXPECT_EQ(recomputations(), 1);
    EXPECT_TRUE(p.m_pGrainFraktalResetButton->isEnabled());
    p.m_pGrainFraktalResetButton->click();
    EXPECT_EQ(recomputations(), 0);
    EXPECT_EQ(p.m_pGrainFraktalIterationSlider->GetValue(), 50);
    EXPECT_EQ(p.m_pGrainFraktalProtectComboBox->currentIndex(), 0);
    EXPECT_FALSE(p.m_pGrainFraktalResetButton->isEnabled());
}

TEST_F(GrainPanelTest, ExclusiveGroupsAndRunValues) {
    PPGrainPanel& p = *panel;
    p.m_pGrainAnalogButton->click();
    recomputations();
    // Shapes: the checked one stays checked without a recomputation; another moves the choice.
    p.m_pGrainAnalogFormButton[0]->click();
    EXPECT_TRUE(p.m_pGrainAnalogFormButton[0]->isChecked());
    EXPECT_EQ(recomputations(), 0);
    const int forms[6] = {0, 3, 6, 9, 12, 15};
    for (int i = 5; i >= 0; --i) {
        p.m_pGrainAnalogFormButton[i]->click();
        EXPECT_EQ(recomputations(), 1) << i;
        EXPECT_EQ(p.grainForm(), forms[i]);
        for (int j = 0; j < 6; ++j) EXPECT_EQ(p.m_pGrainAnalogFormButton[j]->isChecked(), i == j);
    }
    // Shape 1 not chosen enables the reset button on its own.
    p.m_pGrainAnalogFormButton[1]->click();
    p.m_pGrainAnalogButton->click();  // engine off
    EXPECT_TRUE(p.m_pGrainAnalogResetButton->isEnabled());
    p.m_pGrainAnalogButton->click();
    // A project may hold two shapes: the higher one wins.
    p.m_pGrainAnalogFormButton[4]->setChecked(true);
    EXPECT_EQ(p.grainForm(), 12);
    // Areas and colour spaces.
    for (int i = 0; i < 4; ++i) {
        p.m_pGrainAnalogMaskButton[i]->click();
        EXPECT_EQ(p.grainTonalMask(), i);
    }
    for (int i : {2, 1, 0}) {
        p.m_pGrainSpaceButton[i]->click();
        EXPECT_EQ(p.grainColorMode(), i);
    }
    recomputations();
    // The snapshot of a run.
    p.m_pGrainQualityComboBox->setCurrentIndex(2);
    EXPECT_EQ(recomputations(), 1);
    p.m_pGrainAnalogSizeSlider->SetValue(40);
    PPPanelSnapshot s;
    p.fillSnapshot(s);
    EXPECT_EQ(s.grainQualityIndex, 2);
    EXPECT_EQ(s.grainForm, 12);
    EXPECT_EQ(s.grainTonalMask, 3);
    EXPECT_TRUE(s.naturalGrainOn);
    EXPECT_FALSE(s.fractalGrainOn);
    EXPECT_FLOAT_EQ(s.naturalGrainSize, 0.4f);
    EXPECT_FLOAT_EQ(s.naturalGrainIso, 100.0f / 6400.0f);
    EXPECT_FLOAT_EQ(s.fractalGrainIterations, 0.5f);
    // The project reset's order brings every default back.
    p.resetGrainQuality();
    p.resetGrainColorMode();
    p.resetAnalogGrain();
    p.resetFractalGrain();
    p.updateGrainControls();
    EXPECT_EQ(recomputations(), 0);
    EXPECT_EQ(p.grainPasses(), 2);
    EXPECT_EQ(p.grainForm(), 0);
    EXPECT_EQ(p.grainTonalMask(), 0);
    EXPECT_FALSE(p.m_pGrainAnalogResetButton->isEnabled());
    EXPECT_FALSE(p.m_pGrainQualityComboBox->isEnabled());
}

TEST_F(GrainPanelTest, RandomReRollIsRepeatable) {
    PPGrainPanel& p = *panel;
    // A reference of the re-roll: the engine's generator written out.
    const auto reference = [](float r) {
        const float s = r * 16384.0f + 11111.0f;
        uint32_t state = (uint32_t)(int)(s * 65536.0f + s);
        state = state * 214013u + 2531011u;
        return (float)((state >> 16) & 0x7fff) / 32767.0f;
    };
    EXPECT_FLOAT_EQ(PPRerollGrainRandom(0.5f), 28798.0f / 32767.0f);
    p.m_pGrainAnalogButton->click();
    p.m_pGrainFraktalButton->click();
    recomputations();
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) {
        const float before = p.m_pGrainAnalogRandomValue;
        p.m_pGrainAnalogRandomButton->click();
        EXPECT_EQ(recomputations(), 1);
        EXPECT_FLOAT_EQ(p.m_pGrainAnalogRandomValue, reference(before)) << i;
        EXPECT_GE(p.m_pGrainAnalogRandomValue, 0.0f);
        EXPECT_LE(p.m_pGrainAnalogRandomValue, 1.0f);
        first.push_back(p.m_pGrainAnalogRandomValue);
    }
    EXPECT_NEAR(first[0], 0.878872f, 1e-6);
    // The fractal engine's value follows the same sequence, independently.
    MP_SetRandomSeed(777);
    p.m_pGrainFraktalRandomButton->click();
    EXPECT_FLOAT_EQ(p.m_pGrainFraktalRandomValue, first[0]);
    EXPECT_FLOAT_EQ(p.m_pGrainAnalogRandomValue, first[4]);
    // After a reset the same patterns come again.
    p.m_pGrainAnalogResetButton->click();
    EXPECT_FLOAT_EQ(p.m_pGrainAnalogRandomValue, 0.5f);
    p.m_pGrainAnalogButton->click();
    for (int i = 0; i < 5; ++i) {
        p.m_pGrainAnalogRandomButton->click();
        EXPECT_FLOAT_EQ(p.m_pGrainAnalogRandomValue, first[(size_t)i]) << i;
    }
    // The random button of an engine that is off is disabled.
    p.m_pGrainFraktalButton->click();
    EXPECT_FALSE(p.m_pGrainFraktalRandomButton->isEnabled());
}

TEST(GrainPanelGradient, IsoBands) {
    const QString g = PPGrainIsoGradient();
    EXPECT_TRUE(g.startsWith("stop:0 #7f7f7f, stop:0.049 #7f7f7f, stop:0.051 #7b7b7b, stop:0.099 #7b7b7b, "
                             "stop:0.101 #848484"))
        << qPrintable(g);
    EXPECT_TRUE(g.endsWith("stop:0.951 #575757, stop:0.999 #575757")) << qPrintable(g);
    EXPECT_EQ(g.count("stop:"), 40);
}

TEST_F(GrainPanelTest, Picture) {
    panel->m_pGrainAnalogButton->click();
    panel->m_pGrainFraktalButton->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    QTest::qWait(30);
    const QImage shot = panel->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString(LUMORA_TEST_OUTPUT_DIR) + "/grain_panel.png"));
    EXPECT_EQ(shot.width(), 314);
}
