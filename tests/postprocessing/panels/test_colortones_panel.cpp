// The colour tones panel: the tone colour routines against their definitions, the presets, the
// reset and the one recomputation per change.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <cmath>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "postprocessing/panels/pp_colortones_panel.h"
#include "lumora_build_paths.h"

namespace {

// The wheel colour written out from its definition in double precision.
void toneReferenceColor(double h, double out[3]) {
    // The corners stand a sixth of the circle apart: red, yellow, green, cyan, blue, magenta and
    // red again. The repeated red closes the wheel, so hue 1 gives the same colour as hue 0.
    static const double wheel[7][3] = {{1, 0.1, 0.1}, {1, 1, 0.1}, {0.1, 1, 0.1}, {0.1, 1, 1},
                                       {0.1, 0.1, 1}, {1, 0.1, 1}, {1, 0.1, 0.1}};
    const double x = 6 * h;
    // Hue 1 gives x = 6, the last row of the table; the limit keeps rounding from going past it.
    // Hue 0.25 gives x = 1.5, so k = 1 and f = 0.5.
    const int k = std::min(6, (int)std::floor(x));
    const double f = x - k;
    // Linear blend between two corners: hue 0.25 lies midway between yellow and green, (0.55, 1,
    // 0.1). At k = 6 the second index stays at 6 as well, which does no harm because f is 0 there.
    for (int c = 0; c < 3; ++c) out[c] = (1 - f) * wheel[k][c] + f * wheel[std::min(6, k + 1)][c];
}

// Collects the panel's three signals in one list, in the order they arrive, so a test can compare
// a whole sequence and not just count signals.
class ColorTonesPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = std::make_unique<PPColorTonesPanel>(1920);
        PPColorTonesPanel* p = panel.get();
        // The panel is also the context object of the connections, so they end together with it.
        QObject::connect(p, &PPColorTonesPanel::stopPreviewGeneration, p, [this] { events << "stop"; });
        QObject::connect(p, &PPColorTonesPanel::changed, p, [this] { events << "changed"; });
        QObject::connect(p, &PPColorTonesPanel::invalidatePreviews, p,
                         [this](bool all) { events << (all ? "invalidate" : "invalidate-some"); });
    }
    std::unique_ptr<PPColorTonesPanel> panel;
    QStringList events;
    // What one user action has to produce. Comparing the full list also catches a second
    // recomputation, a wrong order and an "invalidate-some" in place of the full invalidation.
    const QStringList oneChange{"stop", "changed", "invalidate"};
};

}  // namespace

TEST(ColorToneRoutines, ToneColorsFollowTheWheel) {
    // Both ends of the wheel, the corner at 0.5 and points between corners, on both sides of 0.5,
    // where the complement starts to wrap round.
    const float hues[] = {0.0f, 1.0f / 12.0f, 0.25f, 0.4f, 0.5f, 0.6166667f, 0.75f, 0.9f, 0.99f, 1.0f};
    for (float h : hues) {
        // The first three values are the tone, the last three its complement.
        float c[6];
        PPFilmTypeToneColors(h, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
        double first[3], second[3];
        toneReferenceColor(h, first);
        // Half a turn on, wrapped back into the range: 0.75 becomes 0.25. Hue 0.5 gives exactly
        // 1.0 and is not wrapped, which changes nothing because both ends of the wheel are red.
        const double opposite = h + 0.5 > 1.0 ? h + 0.5 - 1.0 : h + 0.5;
        toneReferenceColor(opposite, second);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(c[i], first[i], 1e-5) << "hue " << h << " channel " << i;
            EXPECT_NEAR(c[3 + i], second[i], 1e-5) << "hue " << h << " complement channel " << i;
        }
    }
    // Named points: hue 0.5 is cyan with red as its complement; 0.99 and 0 are both nearly red.
    float r, g, b, r2, g2, b2;
    PPFilmTypeToneColors(0.5f, &r, &g, &b, &r2, &g2, &b2);
    EXPECT_FLOAT_EQ(r, 0.1f);
    EXPECT_FLOAT_EQ(g, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(r2, 1.0f);
    EXPECT_FLOAT_EQ(g2, 0.1f);
    EXPECT_FLOAT_EQ(b2, 0.1f);
    PPFilmTypeToneColors(0.99f, &r, &g, &b, nullptr, nullptr, nullptr);  // absent outputs are skipped
    EXPECT_NEAR(r, 1.0f, 1e-6);
    EXPECT_NEAR(g, 0.1f, 1e-6);
    // 6 * 0.99 = 5.94 lies between magenta and red with f = 0.94, so blue is 0.06 * 1 + 0.94 * 0.1
    // = 0.154.
    EXPECT_NEAR(b, 0.154f, 1e-5);
}

TEST(ColorToneRoutines, CalcToneColorTable) {
    const struct {
        float r, g, b, e;
    } cases[] = {{1, 0.1f, 0.1f, 0}, {1, 0.1f, 0.1f, 1}, {0.1f, 0.37f, 1, 0.75f}, {0.5f, 0.5f, 0.5f, 0.3f},
                 {1, 1, 0.1f, 2.0f}, {0.001f, 0, 0, 1}};
    for (const auto& c : cases) {
        float out[3];
        PPCalcToneColor(c.r, c.g, c.b, c.e, &out[0], &out[1], &out[2]);
        // The routine adds 0.01 to the exponent. At exponent 0 a channel of 0.1 therefore becomes
        // about 0.977 and not 1, and a trace of the hue remains.
        const double e = (double)c.e + 0.01;
        const double p[3] = {std::pow((double)c.r, e), std::pow((double)c.g, e), std::pow((double)c.b, e)};
        // The floor takes effect in the last table row: 0.001 to the power 1.01 is about 0.00093,
        // below 0.001, so the result is about 0.933 and not 1.
        const double n = std::max(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 0.001);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], p[i] / n, 2e-6) << c.r << "," << c.g << "," << c.b << " e " << c.e;
    }
    // Length 1 for a colour; black stays black (the length floor keeps it finite).
    float out[3];
    PPCalcToneColor(0.2f, 0.7f, 0.4f, 1.0f, &out[0], &out[1], &out[2]);
    EXPECT_NEAR(out[0] * out[0] + out[1] * out[1] + out[2] * out[2], 1.0, 1e-6);
    PPCalcToneColor(0, 0, 0, 0.5f, &out[0], &out[1], &out[2]);
    for (float v : out) EXPECT_EQ(v, 0.0f);
    // Exponent 0 brings the channels together.
    PPCalcToneColor(1, 0.1f, 0.1f, 0, &out[0], &out[1], &out[2]);
    // The powers are 1 and about 0.977 and the length is about 1.706, which leaves a difference of
    // about 0.013.
    EXPECT_LT(out[0] - out[1], 0.03f);
    PPCalcToneColor(1, 0.1f, 0.1f, 0, nullptr, &out[1], nullptr);  // absent outputs are skipped
}

TEST_F(ColorTonesPanelTest, StartState) {
    EXPECT_EQ(panel->title(), QStringLiteral("Farbtonungen"));
    EXPECT_EQ(panel->minimumWidth(), 314);
    EXPECT_EQ(panel->colorToneIndex(), 0);
    EXPECT_FLOAT_EQ(panel->colorToneOpacity(), 0.0f);
    EXPECT_FLOAT_EQ(panel->colorToneSaturation(), 0.0f);
    EXPECT_FLOAT_EQ(panel->colorToneHue(), 0.0f);
    // The sliders read 0 at the start although their defaults are already 50 and 180. A preset or
    // the panel's reset replaces these defaults.
    EXPECT_EQ(panel->opacitySlider()->GetDefault(), 50);
    EXPECT_EQ(panel->hueSlider()->GetDefault(), 180);
    EXPECT_FALSE(panel->resetButton()->isEnabled());
    // The panel has not been shown yet, so the test asks for the widgets' own hidden state;
    // isVisible() would be false in any case.
    for (QWidget* w : std::initializer_list<QWidget*>{panel->opacitySlider(), panel->saturationSlider(),
                                                      panel->hueSlider(), panel->protectLabel(), panel->protectComboBox()})
        EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(panel->protectComboBox()->count(), 146);
    EXPECT_EQ(panel->colorToneProtectType(), 0);
    // The temporary panel lives until the end of this statement, long enough for its button to be
    // asked for the size.
    EXPECT_EQ(PPColorTonesPanel(3840).toneButton(1)->size(), QSize(24, 24));
    EXPECT_EQ(panel->toneButton(8)->size(), QSize(18, 18));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ColorTonesPanelTest, PresetsSetTheSlidersAndTheirDefaults) {
    const struct {
        // In slider units, with the hue in degrees. Buttons are numbered from 1, so button k
        // belongs to entry k - 1.
        int opacity, saturation, hue;
    } expected[kPPColorToneCount] = {{50, 50, 24},  {75, 75, 222}, {50, 35, 90}, {50, 60, 180},
                                     {40, 60, 144}, {60, 25, 270}, {50, 40, 57}, {50, 35, 10}};
    // Needed for the isVisible() checks below: a child counts as visible only when its window is
    // shown.
    panel->show();
    for (int k = 1; k <= kPPColorToneCount; ++k) {
        events.clear();
        panel->toneButton(k)->click();
        EXPECT_EQ(events, oneChange) << k;
        EXPECT_EQ(panel->colorToneIndex(), k);
        // The buttons exclude one another: after each click the one just clicked is the single
        // checked button.
        for (int j = 1; j <= kPPColorToneCount; ++j) EXPECT_EQ(panel->toneButton(j)->isChecked(), j == k) << k;
        EXPECT_EQ(panel->opacitySlider()->GetValue(), expected[k - 1].opacity) << k;
        EXPECT_EQ(panel->saturationSlider()->GetValue(), expected[k - 1].saturation) << k;
        EXPECT_EQ(panel->hueSlider()->GetValue(), expected[k - 1].hue) << k;
        // The defaults move along with the preset, so that resetting a single slider returns to
        // the chosen tone and not to the start value.
        EXPECT_EQ(panel->opacitySlider()->GetDefault(), expected[k - 1].opacity) << k;
        EXPECT_EQ(panel->hueSlider()->GetDefault(), expected[k - 1].hue) << k;
        EXPECT_TRUE(panel->resetButton()->isEnabled());
        EXPECT_TRUE(panel->hueSlider()->isVisible());
        EXPECT_TRUE(panel->protectComboBox()->isVisible());
    }
    // The run's relative values.
    panel->toneButton(2)->click();
    EXPECT_NEAR(panel->colorToneOpacity(), 0.75f, 1e-6);
    EXPECT_NEAR(panel->colorToneHue(), 222.0f / 360.0f, 1e-6);
    // Clicking the checked button keeps it checked and recomputes once.
    events.clear();
    panel->toneButton(2)->click();
    EXPECT_TRUE(panel->toneButton(2)->isChecked());
    EXPECT_EQ(events, oneChange);
}

TEST_F(ColorTonesPanelTest, SaturationGradientRunsFromPaleToTheTone) {
    panel->toneButton(2)->click();
    const QString g = panel->saturationGradient();
    ASSERT_TRUE(g.startsWith("stop:0.0 #")) << qPrintable(g);
    const QStringList parts = g.split(QStringLiteral(", stop:1.0 #"));
    ASSERT_EQ(parts.size(), 2);
    // The prefix "stop:0.0 #" is 10 characters long; what follows it in the first part are the six
    // hex digits of the pale end.
    const QString pale = parts[0].mid(10), tone = parts[1];
    ASSERT_EQ(pale.size(), 6);
    ASSERT_EQ(tone.size(), 6);
    // Reads two hex digits per channel: for "1a2b3c" channel 1 is "2b", which is 43.
    const auto channel = [](const QString& hex, int c) { return hex.mid(2 * c, 2).toInt(nullptr, 16); };
    // Exponent 0: nearly neutral; exponent 1: the blue tone at hue 222.
    EXPECT_LE(std::abs(channel(pale, 0) - channel(pale, 2)), 6) << qPrintable(pale);
    // Hue 222 gives the tone (0.1, 0.37, 1). With exponent 1 its blue is about 0.935 after the
    // division by the length, so 238, and its red about 0.091, so 23.
    EXPECT_GT(channel(tone, 2), 200) << qPrintable(tone);
    EXPECT_LT(channel(tone, 0), 40) << qPrintable(tone);
    float r, gg, b, a[3];
    panel->filmTypeToneColors(&r, &gg, &b, nullptr, nullptr, nullptr);
    PPColorTonesPanel::calcToneColor(r, gg, b, 1.0f, &a[0], &a[1], &a[2]);
    // The panel cuts the fraction off and does not round, so the expected value needs the same
    // conversion: 238.4 becomes 238.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(channel(tone, c), (int)(a[c] * 255.0f));
}

TEST_F(ColorTonesPanelTest, ResetAndTheResetButtonRule) {
    panel->show();
    panel->toneButton(5)->click();
    // A slider move keeps the preset's button; the slider's reset returns to the preset.
    events.clear();
    // Setting the value announces nothing by itself; the signal sent by hand on the next line
    // accounts for the one expected sequence.
    panel->opacitySlider()->SetRelValue(0.9f);
    emit panel->opacitySlider()->valueUpdated();
    EXPECT_EQ(events, oneChange);
    EXPECT_EQ(panel->colorToneIndex(), 5);
    panel->opacitySlider()->ResetToDefault();
    // Preset 5 made 40 the default of this slider, so its reset leads from 90 back to 40.
    EXPECT_EQ(panel->opacitySlider()->GetValue(), 40);
    // A protection choice recomputes.
    events.clear();
    panel->protectComboBox()->setCurrentIndex(3);
    EXPECT_EQ(events, oneChange);
    EXPECT_NE(panel->colorToneProtectType(), 0);
    // Reset: no tone, sliders and defaults 0, protection back without its signal, one recomputation.
    events.clear();
    panel->resetButton()->click();
    // The reset changes the tone, three sliders and the protection choice, and still just one
    // sequence may arrive.
    EXPECT_EQ(events, oneChange);
    EXPECT_EQ(panel->colorToneIndex(), 0);
    EXPECT_EQ(panel->protectComboBox()->currentIndex(), 0);
    for (HDRSlider* s : {panel->opacitySlider(), panel->saturationSlider(), panel->hueSlider()}) {
        EXPECT_EQ(s->GetValue(), 0);
        // The defaults are now 0 and not the 50 and 180 of the start state, so a later slider
        // reset cannot bring a tone back.
        EXPECT_EQ(s->GetDefault(), 0);
        EXPECT_FALSE(s->isVisible());
    }
    EXPECT_FALSE(panel->resetButton()->isEnabled());
    EXPECT_FALSE(panel->protectComboBox()->isVisible());
    // The disabled reset button does nothing.
    events.clear();
    // click() on a disabled button has no effect in Qt, so this also proves that the button really
    // was disabled.
    panel->resetButton()->click();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ColorTonesPanelTest, Picture) {
    panel->toneButton(2)->click();
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    // Lets the event loop run a little longer, so that pending layout and paint work is done
    // before the picture is taken.
    QTest::qWait(30);
    const QImage shot = panel->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString(LUMORA_TEST_OUTPUT_DIR) + "/colortones_panel.png"));
    EXPECT_EQ(shot.width(), 314);
}
