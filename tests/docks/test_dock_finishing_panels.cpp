// The post-processing dock with its finishing panels plugged in: the construction log with the
// real panels, the accessors reading the panels' controls, one recomputation per panel change,
// the project reset members acting on the panels, and the information assistant's way back to
// the finish mode.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "dock_construction_steps.h"
#include "docks/hdr_lut_area.h"
#include "docks/hdr_postprocessing_dock.h"
#include <QListWidget>
#include "gui_inputs.h"
#include "gui_services.h"
#include "hdrslider.h"
#include "postprocessing/panels/pp_ambient_light.h"
#include "postprocessing/panels/pp_colortones_panel.h"
#include "postprocessing/panels/pp_export_area.h"
#include "postprocessing/panels/pp_filmtype_panel.h"
#include "postprocessing/panels/pp_focus_peaking_panel.h"
#include "postprocessing/panels/pp_grain_panel.h"
#include "postprocessing/panels/pp_grey_panel.h"
#include "postprocessing/panels/pp_hsl_blend_panel.h"
#include "postprocessing/panels/pp_info_assistant.h"
#include "postprocessing/panels/pp_light_effect_panel.h"
#include "postprocessing/panels/pp_magnifier_panel.h"
#include "postprocessing/panels/pp_module_panels.h"
#include "postprocessing/panels/pp_structure_panel.h"
#include "postprocessing/panels/pp_virtualdetail_panel.h"
#include "postprocessing/panels/pp_web_anim_panel.h"
#include "postprocessing/pp_postprocessing.h"
#include "lumora_build_paths.h"

namespace {

// Adds nothing, so every question gets the interface's default answer.
class PlugQuerySettings : public GUI::ISettingsProvider {};

// A dock built with the real panels, its log, a recipe and a counting recompute hook.
struct PlugFixture {
    // Holds the lines written while the dock is built and nothing later, because the constructor
    // removes the sink as soon as the dock exists.
    QStringList log;
    std::unique_ptr<HDRPostProcessingDockWidget> dock;
    // The dock may be handed this recipe's address, so the destructor releases the dock before the
    // members go.
    CPostProcessing pp;
    PlugQuerySettings settings;
    int updates = 0;

    PlugFixture() {
        GUI::SetSettingsProvider(&settings);
        // The shipped film types, as the program finds them in its settings folder.
        HDRPostProcessingDockWidget::filmTypeFile() =
            QString(LUMORA_TEST_OUTPUT_DIR) + "/../settings/filmtypes_lumora.xml";
        // Plugging, the sink and the film type path are class-wide settings that take effect while
        // a dock is built. They are set before make_unique and undone straight after it, so a dock
        // built later in the same process starts from the defaults.
        HDRPostProcessingDockWidget::plugFinishingPanels();
        HDRPostProcessingDockWidget::logSink() = [this](const QString& line) { log.append(line); };
        dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"));
        HDRPostProcessingDockWidget::logSink() = nullptr;
        HDRPostProcessingDockWidget::unplugFinishingPanels();
        HDRPostProcessingDockWidget::filmTypeFile().clear();
        dock->requestUpdate = [this] { ++updates; };
    }
    // The dock goes first, while the settings object it may still ask is alive; only then is the
    // provider pointer cleared.
    ~PlugFixture() {
        dock.reset();
        GUI::SetSettingsProvider(nullptr);
    }
    template <typename T>
    T* panel(const char* step) {
        return qobject_cast<T*>(dock->panel(QLatin1String(step)));
    }
};

}  // namespace

TEST(DockFinishingPanels, ConstructionLogsThe32StepsWithTheRealPanels) {
    PlugFixture f;
    // Splits a log line into time and step name: " 12 ms - InitializeGrainEngine" gives 12 and
    // InitializeGrainEngine. The anchors and the leading space keep other log lines from being
    // counted as steps.
    const QRegularExpression stepLine(QStringLiteral("^ (\\d+) ms - (.+)$"));
    QStringList steps;
    int total = 0;
    for (const QString& line : f.log) {
        const QRegularExpressionMatch m = stepLine.match(line);
        if (!m.hasMatch()) continue;
        steps.append(m.captured(2));
        total += m.captured(1).toInt();
        if (m.captured(1).toInt() >= 5) std::printf("%s\n", qPrintable(line));  // the slow steps, for the log
    }
    // Asserted and not just expected, because the next loop indexes the list from 0 to 31.
    ASSERT_EQ(steps.size(), 32) << f.log.join('\n').toStdString();
    // Compares position by position, so a step that moved fails as well as one that was renamed.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(steps[i].toStdString(), DockTest::kConstructionSteps[i]) << i;
    // Each plugged step holds its panel, not the empty stand-in.
    const std::pair<const char*, std::function<bool(QWidget*)>> expected[] = {
        {"InitializeExportArea", [](QWidget* w) { return qobject_cast<PPExportArea*>(w) != nullptr; }},
        {"InitializeRadarLabel", [](QWidget* w) { return qobject_cast<PPMagnifierPanel*>(w) != nullptr; }},
        {"InitializeExpertInfoArea", [](QWidget* w) { return qobject_cast<PPInfoAssistantPanel*>(w) != nullptr; }},
        {"InitializeGreyConversion", [](QWidget* w) { return qobject_cast<PPGreyConversionPanel*>(w) != nullptr; }},
        {"InitializeFilmtypes", [](QWidget* w) { return qobject_cast<PPFilmTypePanel*>(w) != nullptr; }},
        {"InitializeMultipleTonemapping", [](QWidget* w) { return qobject_cast<PPLightEffectPanel*>(w) != nullptr; }},
        {"InitializeStructureDetection", [](QWidget* w) { return qobject_cast<PPStructurePanel*>(w) != nullptr; }},
        {"InitializeHSLBlendArea", [](QWidget* w) { return qobject_cast<PPHSLBlendPanel*>(w) != nullptr; }},
        {"InitializeColorTones", [](QWidget* w) { return qobject_cast<PPColorTonesPanel*>(w) != nullptr; }},
        {"InitializeVirtualDetailArea", [](QWidget* w) { return qobject_cast<PPVirtualDetailPanel*>(w) != nullptr; }},
        {"InitializeGrainEngine", [](QWidget* w) { return qobject_cast<PPGrainPanel*>(w) != nullptr; }},
        {"InitializeSelectivePainter", [](QWidget* w) { return qobject_cast<PPSelectivePainterPanel*>(w) != nullptr; }},
        {"InitializeColorModule", [](QWidget* w) { return qobject_cast<PPColorModulePanel*>(w) != nullptr; }},
        {"InitializeStencilPainter", [](QWidget* w) { return qobject_cast<PPStencilPanel*>(w) != nullptr; }},
        {"InitializeFocusPeakingArea", [](QWidget* w) { return qobject_cast<PPFocusPeakingPanel*>(w) != nullptr; }},
        {"InitializeWebAnimArea", [](QWidget* w) { return qobject_cast<PPWebAnimPanel*>(w) != nullptr; }},
    };
    // Each table entry wraps its cast in a function, since the panel type has to be known at
    // compile time. On failure the message names the class that was found instead.
    for (const auto& [step, isPanel] : expected) {
        QWidget* w = f.dock->panel(QLatin1String(step));
        ASSERT_NE(w, nullptr) << step;
        EXPECT_TRUE(isPanel(w)) << step << " holds " << w->metaObject()->className();
    }
    // The LUT area is plugged too.
    EXPECT_EQ(f.dock->panel("InitializeLUTArea")->objectName(), "m_pLUTGroupBox");
    // Building the panels asked for no recomputation.
    EXPECT_EQ(f.updates, 0);
    std::printf("dock construction with the finishing panels: %d ms over the 32 steps\n", total);
    // A later dock without plugging gets the stand-ins again.
    HDRPostProcessingDockWidget::logSink() = [](const QString&) {};
    HDRPostProcessingDockWidget plain(QStringLiteral("Expertenmodus"));
    HDRPostProcessingDockWidget::logSink() = nullptr;
    EXPECT_EQ(plain.panel("InitializeGrainEngine")->objectName(), "PPPanel/InitializeGrainEngine");
}

TEST(DockFinishingPanels, AccessorsAnswerThePluggedPanelsValues) {
    // One row per accessor. Integers and flags are converted to float so that accessors of
    // different types fit one table.
    struct Case {
        const char* name;
        std::function<void(PlugFixture&)> change;  // sets the panel's control
        std::function<float(HDRPostProcessingDockWidget&)> read;
        // A negative number means that the starting value is not checked, for settings whose
        // default this test does not fix.
        float neutral;  // the accessor before the change
        float expected;
    };
    const Case cases[] = {
        {"colorTonesType", [](PlugFixture& f) { f.panel<PPColorTonesPanel>("InitializeColorTones")->toneButton(3)->click(); },
         [](HDRPostProcessingDockWidget& d) { return (float)d.colorTonesType(); }, 0.0f, 3.0f},
        {"colorTonesIntensity",
         [](PlugFixture& f) { f.panel<PPColorTonesPanel>("InitializeColorTones")->opacitySlider()->SetRelValueNoSignal(0.25f); },
         [](HDRPostProcessingDockWidget& d) { return d.colorTonesIntensity(); }, -1.0f, 0.25f},
        {"colorTonesExponent",
         [](PlugFixture& f) { f.panel<PPColorTonesPanel>("InitializeColorTones")->saturationSlider()->SetRelValueNoSignal(0.75f); },
         [](HDRPostProcessingDockWidget& d) { return d.colorTonesExponent(); }, -1.0f, 0.75f},
        {"virtualDetailCategories",
         [](PlugFixture& f) {
             auto* p = f.panel<PPVirtualDetailPanel>("InitializeVirtualDetailArea");
             // The answer is a bit mask with one bit per category button: buttons 1 and 4 give 2 +
             // 16 = 18. Every button is set explicitly, so categories checked by default cannot
             // add to the sum.
             for (int i = 0; i < kPPVirtualDetailCategories; ++i) p->m_pVirtualDetailCatButton[i]->setChecked(i == 1 || i == 4);
         },
         [](HDRPostProcessingDockWidget& d) { return (float)d.virtualDetailCategories(); }, -1.0f, 18.0f},
        {"virtualDetailValues strength",
         [](PlugFixture& f) { f.panel<PPVirtualDetailPanel>("InitializeVirtualDetailArea")->valueSlider(0)->SetRelValueNoSignal(0.4f); },
         [](HDRPostProcessingDockWidget& d) {
             // Starts at -1, a value outside the expected range, so an accessor that writes
             // nothing is noticed. Null is passed for the outputs that are not wanted.
             float s = -1.0f;
             d.virtualDetailValues(&s, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
             return s;
         },
         -1.0f, 0.4f},
        {"virtualDetailValues purple",
         [](PlugFixture& f) { f.panel<PPVirtualDetailPanel>("InitializeVirtualDetailArea")->valueSlider(7)->SetRelValueNoSignal(0.9f); },
         [](HDRPostProcessingDockWidget& d) {
             // The eighth output belongs to value slider 7. Reading the first and the last one
             // would reveal a shifted argument order.
             float p = -1.0f;
             d.virtualDetailValues(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &p);
             return p;
         },
         -1.0f, 0.9f},
        {"isFocusPeakingActive",
         [](PlugFixture& f) { f.panel<PPFocusPeakingPanel>("InitializeFocusPeakingArea")->m_pFocusPeakingButton->setChecked(true); },
         [](HDRPostProcessingDockWidget& d) { return d.isFocusPeakingActive() ? 1.0f : 0.0f; }, 0.0f, 1.0f},
        {"focusPeakingValue",
         [](PlugFixture& f) {
             f.panel<PPFocusPeakingPanel>("InitializeFocusPeakingArea")->m_pFocusPeakingValueSlider->SetRelValueNoSignal(0.3f);
         },
         [](HDRPostProcessingDockWidget& d) { return d.focusPeakingValue(); }, -1.0f, 0.3f},
        {"grainAnalogFormCode",
         [](PlugFixture& f) {
             auto* g = f.panel<PPGrainPanel>("InitializeGrainEngine");
             // The code is not the button's index: the button with index 3 answers 9. The other
             // five are switched off explicitly.
             for (int i = 0; i < 6; ++i) g->m_pGrainAnalogFormButton[i]->setChecked(i == 3);
         },
         [](HDRPostProcessingDockWidget& d) { return (float)d.grainAnalogFormCode(); }, -1.0f, 9.0f},
        {"selectivePainterAmbientLight type",
         [](PlugFixture& f) {
             auto* a = f.panel<PPSelectivePainterPanel>("InitializeSelectivePainter")->ambientLight();
             // With signals blocked no slot hears of the change, so the accessor has to read the
             // combo itself. Row and type differ here: the separator takes up a row of its own,
             // and row 3 stands for type 6.
             const QSignalBlocker block(a->m_pSelectivePainterAmbientLightComboBox);
             a->m_pSelectivePainterAmbientLightComboBox->setCurrentIndex(3);  // after the separator: "Konturiert"
         },
         [](HDRPostProcessingDockWidget& d) {
             float type = -1.0f;
             d.selectivePainterAmbientLight(nullptr, &type, nullptr, nullptr);
             return type;
         },
         0.0f, 6.0f},
        {"selectivePainterAmbientLight softness",
         [](PlugFixture& f) {
             f.panel<PPSelectivePainterPanel>("InitializeSelectivePainter")
                 ->ambientLight()
                 ->m_pSelectivePainterAmbientLightSoftnessSlider->SetRelValueNoSignal(1.0f);
         },
         [](HDRPostProcessingDockWidget& d) {
             float s = -1.0f;
             d.selectivePainterAmbientLight(nullptr, nullptr, nullptr, &s);
             return s;
         },
         -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that one case's change cannot affect the starting value
        // of the next.
        PlugFixture f;
        if (c.neutral >= 0.0f) {
            EXPECT_FLOAT_EQ(c.read(*f.dock), c.neutral) << c.name;
        }
        c.change(f);
        // The tolerance absorbs float rounding in the slider's conversion between relative and
        // stored values; whole numbers such as 18 are still told apart.
        EXPECT_NEAR(c.read(*f.dock), c.expected, 1e-6f) << c.name;
    }
    // The panels' own values agree with the accessors (the run may read either).
    PlugFixture f;
    auto* tones = f.panel<PPColorTonesPanel>("InitializeColorTones");
    // A real click this time, compared with the panel's own getters instead of fixed numbers, so
    // the check holds whatever the default opacity and saturation are.
    tones->toneButton(5)->click();
    EXPECT_EQ(f.dock->colorTonesType(), tones->colorToneIndex());
    EXPECT_FLOAT_EQ(f.dock->colorTonesIntensity(), tones->colorToneOpacity());
    EXPECT_FLOAT_EQ(f.dock->colorTonesExponent(), tones->colorToneSaturation());
    auto* grain = f.panel<PPGrainPanel>("InitializeGrainEngine");
    // Tests the last of the six forms; as the expected code comes from the panel, no number has to
    // be repeated here.
    grain->m_pGrainAnalogFormButton[5]->click();
    EXPECT_EQ(f.dock->grainAnalogFormCode(), grain->grainForm());
}

TEST(DockFinishingPanels, FilmTypeAccessorsFollowTheCombo) {
    PlugFixture f;
    auto* film = f.panel<PPFilmTypePanel>("InitializeFilmtypes");
    ASSERT_NE(film, nullptr);
    // Before a film is chosen, both the type and the row answer 0.
    EXPECT_EQ(f.dock->currentFilmType(), 0);
    EXPECT_EQ(f.dock->currentFilmTypeIndex(), 0);
    // The shipped list is found beside the program when the checkout has it; pick its first film.
    int row = -1;
    // Row 0 is the entry without a film, so the search starts at 1. Rows whose data is not a
    // positive number are passed over, as toInt gives 0 for missing data, and the loop ends at the
    // first match.
    for (int i = 1; i < film->comboBox()->count() && row < 0; ++i)
        if (film->comboBox()->itemData(i).toInt() > 0) row = i;
    ASSERT_GT(row, 0) << "the shipped film types were not read";
    // The blocker keeps the panel's slots from running, which shows that both accessors look at
    // the combo when asked and do not depend on a change signal.
    const QSignalBlocker block(film->comboBox());
    film->comboBox()->setCurrentIndex(row);
    // The index is the row in the combo, while the type is the number stored with that row; the
    // two need not be equal.
    EXPECT_EQ(f.dock->currentFilmTypeIndex(), row);
    EXPECT_EQ(f.dock->currentFilmType(), film->currentFilmType());
    EXPECT_GT(f.dock->currentFilmType(), 0);
}

TEST(DockFinishingPanels, APanelChangeReachesTheRecomputeHookOnce) {
    // The action takes the fixture as an argument, so the same change can be applied to a dock
    // with a recipe and to one without.
    struct Change {
        const char* name;
        std::function<void(PlugFixture&)> act;
    };
    const Change changes[] = {
        {"colour tone button", [](PlugFixture& f) { f.panel<PPColorTonesPanel>("InitializeColorTones")->toneButton(2)->click(); }},
        {"natural grain on", [](PlugFixture& f) { f.panel<PPGrainPanel>("InitializeGrainEngine")->m_pGrainAnalogButton->click(); }},
        {"fractal grain on", [](PlugFixture& f) { f.panel<PPGrainPanel>("InitializeGrainEngine")->m_pGrainFraktalButton->click(); }},
        {"Virtual Detail category",
         [](PlugFixture& f) { f.panel<PPVirtualDetailPanel>("InitializeVirtualDetailArea")->m_pVirtualDetailCatButton[2]->click(); }},
        {"luminance blending slider",
         [](PlugFixture& f) {
             HDRSlider* s = f.panel<PPHSLBlendPanel>("InitializeHSLBlendArea")->m_pHSLBlendSlider;
             // Setting the value this way sends no signal. The test emits valueUpdated itself, as
             // the end of a user's drag would, and exactly once, so the count below stays
             // meaningful.
             s->SetRelValueNoSignal(0.6f);
             emit s->valueUpdated();
         }},
        {"focus peaking on",
         [](PlugFixture& f) { f.panel<PPFocusPeakingPanel>("InitializeFocusPeakingArea")->m_pFocusPeakingButton->click(); }},
        {"film type intensity",
         [](PlugFixture& f) {
             HDRSlider* s = f.panel<PPFilmTypePanel>("InitializeFilmtypes")->intensitySlider();
             // Same pattern as for the blending slider: the value is set silently and then
             // announced once.
             s->SetRelValueNoSignal(0.8f);
             emit s->valueUpdated();
         }},
    };
    for (const Change& c : changes) {
        PlugFixture f;
        f.dock->setPostProcessing(&f.pp);
        // Handing over the recipe may itself ask for an update or mark it as modified, so both are
        // cleared to leave only the effect of the change.
        f.updates = 0;
        f.pp.m_bModified = false;
        c.act(f);
        // Exactly one: a panel whose control triggers a second control, with both reporting, would
        // give 2 and compute the picture twice.
        EXPECT_EQ(f.updates, 1) << c.name;
        EXPECT_TRUE(f.pp.m_bModified) << c.name;
        // Without a current recipe the same change asks for nothing.
        PlugFixture g;
        // This dock was never given a recipe, so the panel's signal must end there without a
        // request.
        c.act(g);
        EXPECT_EQ(g.updates, 0) << c.name;
    }
}

TEST(DockFinishingPanels, ProjectResetMembersResetThePanels) {
    PlugFixture f;
    f.dock->setPostProcessing(&f.pp);
    auto* grain = f.panel<PPGrainPanel>("InitializeGrainEngine");
    auto* vd = f.panel<PPVirtualDetailPanel>("InitializeVirtualDetailArea");
    ASSERT_TRUE(grain && vd);
    // Brings both panels out of their defaults first, through clicks and one announced slider
    // value, so that the reset has something to undo.
    grain->m_pGrainAnalogButton->click();
    grain->m_pGrainFraktalButton->click();
    grain->m_pGrainAnalogFormButton[4]->click();
    vd->m_pVirtualDetailCatButton[0]->click();
    vd->valueSlider(0)->SetRelValueNoSignal(0.9f);
    // The silent setter alone would not tell the panel; the signal lets it notice the changed
    // value.
    emit vd->valueSlider(0)->valueUpdated();
    // These checks make sure that the starting state really differs. Without them the later
    // expectations could pass on controls that had never changed.
    ASSERT_TRUE(grain->m_pGrainAnalogResetButton->isEnabled());
    ASSERT_TRUE(grain->m_pGrainFraktalResetButton->isEnabled());
    ASSERT_NE(f.dock->grainAnalogFormCode(), 0);
    ASSERT_TRUE(vd->m_pVirtualDetailResetButton->isEnabled());
    // The clicks above asked for updates of their own, so the count starts again here and covers
    // only the three reset calls.
    f.updates = 0;
    f.dock->resetGrainControls();
    f.dock->updateGrainControls();
    f.dock->resetVirtualDetail();
    EXPECT_FALSE(grain->m_pGrainAnalogButton->isChecked());
    EXPECT_FALSE(grain->m_pGrainFraktalButton->isChecked());
    EXPECT_FALSE(grain->m_pGrainAnalogResetButton->isEnabled());
    EXPECT_FALSE(grain->m_pGrainFraktalResetButton->isEnabled());
    // 0 is the code of the default form; the check before the reset made sure that another one was
    // set.
    EXPECT_EQ(f.dock->grainAnalogFormCode(), 0);
    EXPECT_FALSE(vd->m_pVirtualDetailResetButton->isEnabled());
    EXPECT_FALSE(vd->isVirtualDetailActive());
    float strength = -1.0f;
    f.dock->virtualDetailValues(&strength, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The reset leads back to the slider's own default, which need not be 0, and not to the last
    // value before the change.
    EXPECT_FLOAT_EQ(strength, vd->valueSlider(0)->GetDefaultRel());
    // The reset is the project's: no recomputation of its own.
    EXPECT_EQ(f.updates, 0);
}

TEST(DockFinishingPanels, InformationAssistantShowsPluggedEffectsAndLeadsBackToFinishing) {
    PlugFixture f;
    f.dock->setPostProcessing(&f.pp);
    auto* assistant = f.panel<PPInfoAssistantPanel>("InitializeExpertInfoArea");
    ASSERT_NE(assistant, nullptr);
    f.dock->expertModeButton()->click();
    ASSERT_TRUE(f.dock->isExpertMode());
    // The assistant's rows are refreshed on request, so this call comes before each look at them,
    // here and again after the tone button is clicked.
    f.dock->updateInfoArea();
    EXPECT_FALSE(assistant->isRowShown(ePP_INFO_COLORTONE));
    // The tone is switched on in its own panel, so the row can appear only if the assistant gets
    // the state from there.
    f.panel<PPColorTonesPanel>("InitializeColorTones")->toneButton(1)->click();
    f.dock->updateInfoArea();
    EXPECT_TRUE(assistant->isRowShown(ePP_INFO_COLORTONE));
    // The row's clear button switches the tone off through the panel's reset button.
    assistant->clearButton(ePP_INFO_COLORTONE)->click();
    // Read through the dock's accessor, this shows that the tone itself is off and not merely the
    // row hidden.
    EXPECT_EQ(f.dock->colorTonesType(), 0);
    // An indicator returns to the finish mode.
    emit assistant->finishModeRequested();
    // Checks the mode and the button separately, since the signal comes from the panel and not
    // from a click on the finish button.
    EXPECT_FALSE(f.dock->isExpertMode());
    EXPECT_TRUE(f.dock->finishModeButton()->isChecked());
}

// The film-type browser runs in the variant browser the window sets on the dock after the dock
// was built, over the picture the view shows, and the chosen variant becomes the film type.
TEST(DockFinishingPanels, FilmTypeBrowserRunsInTheWindowsVariantBrowser) {
    PlugFixture f;
    auto* film = f.panel<PPFilmTypePanel>("InitializeFilmtypes");
    ASSERT_TRUE(film);
    // More than two rows means at least two choices besides the first, which the fixed answer 1
    // further down needs.
    ASSERT_GT(film->comboBox()->count(), 2);
    // Four by two pixels with three 16-bit channels make 24 values. The content is uniform because
    // only the sizes and names are checked.
    std::vector<u16> picture(4 * 2 * 3, 0x1234);
    f.dock->viewHooks.previewMode = [] { return true; };
    f.dock->viewHooks.saveViewState = [] {};
    f.dock->viewHooks.restoreViewState = [] {};
    // Hands out a pointer into the vector above, which therefore must not be resized or destroyed
    // while the browser is running.
    f.dock->viewHooks.currentImage = [&](int* w, int* h) -> const u16* {
        *w = 4;
        *h = 2;
        return picture.data();
    };
    int shown = 0;
    QStringList names;
    // Plays the user in the variant browser: it records what is offered and answers with index 1.
    // The width check shows that the variants are as wide as the picture of the view.
    f.dock->viewHooks.chooseLayerMode = [&](const std::vector<PPLayerModeVariant>& variants, const QStringList& n, int) {
        shown = (int)variants.size();
        names = n;
        for (const PPLayerModeVariant& v : variants) EXPECT_EQ(v.width, 4);
        return 1;
    };
    // The panel learns about the picture before its button is clicked; Qt ignores click() on a
    // disabled button.
    film->setImageAvailable(true);
    film->browserButton()->click();
    EXPECT_GT(shown, 1);
    // Every variant needs its name, and the size must be right before names[1] is read.
    ASSERT_EQ(names.size(), shown);
    // The answer 1 has to end up as the film whose name was offered at that position, matched by
    // text because the list of variants and the combo need not share their numbering.
    EXPECT_EQ(film->comboBox()->currentText(), names[1]);
}

// After a LUT from the image difference the LUT area resets the dock's other editing state: the
// operators are switched off, the LUT itself stays.
TEST(DockFinishingPanels, LutAreaResetsTheOtherEditingStateButKeepsItsLut) {
    PlugFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    d.setPostProcessing(&f.pp);
    PPOperatorCatalogue& c = d.catalogue();
    for (int i = 0; i < c.size(); ++i)
        if (c.templateOperator(i).Kernel == QLatin1String("MP_calcPixelSharpen")) {
            // Adds the same operator twice, so the reset has to reach more than the first or the
            // selected row.
            d.addNewOperator(c.item(i));
            d.addNewOperator(c.item(i));
        }
    ASSERT_EQ(d.stackList()->count(), 2);
    auto* area = qobject_cast<HDRLutArea*>(d.panel("InitializeLUTArea"));
    ASSERT_NE(area, nullptr);
    // Calling an empty std::function throws, so the test makes sure the dock has connected the
    // callback before using it.
    ASSERT_TRUE(bool(area->resetEditingState));
    // Sets recognisable values directly on the area, without loading a LUT; a reset that also
    // cleared the area would lose them.
    area->m_iLUTSize = 17;
    area->m_sLUTTitle = "Difference";
    area->resetEditingState();
    for (int i = 0; i < d.stackList()->count(); ++i)
        EXPECT_EQ(d.stackList()->item(i)->checkState(), Qt::Unchecked) << i;
    // The list's check marks and the recipe's flags are separate states, so both are looked at: a
    // list that is only repainted would leave the operators active.
    for (const PPOperator& op : f.pp.m_vOperators) EXPECT_FALSE(op.bActive);
    EXPECT_EQ(area->m_iLUTSize, 17);
    EXPECT_EQ(area->m_sLUTTitle, QString("Difference"));
}
