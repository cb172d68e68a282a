// The panel values a run reads: the dock publishes them from its real panels after construction,
// on every panel change before the recompute request, after a project load and at the end of the
// project reset; a run then reads them without touching a widget.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>
#include <functional>
#include <memory>

#include "core/mp_settings.h"
#include "docks/hdr_postprocessing_dock.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "gui_services.h"
#include "hdrslider.h"
#include "mp_engine.h"
#include "postprocessing/panels/pp_colortones_panel.h"
#include "postprocessing/panels/pp_filmtype_panel.h"
#include "postprocessing/panels/pp_focus_peaking_panel.h"
#include "postprocessing/panels/pp_grain_panel.h"
#include "postprocessing/panels/pp_hsl_blend_panel.h"
#include "postprocessing/panels/pp_module_panels.h"
#include "postprocessing/panels/pp_optimizer_panel.h"
#include "postprocessing/pp_finish_steps.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"
#include "series/series_options.h"
#include "lumora_build_paths.h"

namespace {

// Without notices: the once-per-run notice of a moved stack intensity stays for its own test.
class SnapQuerySettings : public GUI::ISettingsProvider {
public:
    bool AlwaysShowInformation() const override { return false; }
};

// Every field of a snapshot as "name=value", so that a difference names the field.
QStringList SnapFields(const PPPanelSnapshot& s) {
    // The names carry no index, so repeated names such as "optimizer.on" are told apart only by
    // their position in the list, which makes the order of the entries part of the comparison.
    QStringList f;
    // Bools, ints and floats all go through double. Nine significant digits are enough to keep two
    // different float values apart, so equal lists mean equal floats and not merely close ones.
    const auto add = [&f](const char* name, double v) { f << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(v, 0, 'g', 9); };
    for (int e = 0; e < ePP_OPT_COUNT; ++e) {
        add("optimizer.on", s.optimizer.on[e]);
        add("optimizer.trend", s.optimizer.trend[e]);
    }
    add("optimizer.opacity", s.optimizer.opacity);
    add("optimizer.type", s.optimizer.type);
    add("optimizer.protectType", s.optimizer.protectType);
    add("stackIntensity", s.stackIntensity);
    add("hslAmount", s.hslAmount);
    add("hslMode", s.hslMode);
    add("scaChecked", s.scaChecked);
    for (float w : s.optionWeights) add("optionWeights", w);
    add("spOptimizeChecked", s.spOptimizeChecked);
    add("filmTypePrePost", s.filmTypePrePost);
    add("colorToneIndex", s.colorToneIndex);
    add("colorToneOpacity", s.colorToneOpacity);
    add("colorToneSaturation", s.colorToneSaturation);
    add("grainQualityIndex", s.grainQualityIndex);
    add("grainColorMode", s.grainColorMode);
    add("grainForm", s.grainForm);
    add("grainTonalMask", s.grainTonalMask);
    add("naturalGrainOn", s.naturalGrainOn);
    add("naturalGrainProtect", s.naturalGrainProtect);
    add("naturalGrainIso", s.naturalGrainIso);
    add("naturalGrainSize", s.naturalGrainSize);
    add("naturalGrainRandom", s.naturalGrainRandom);
    add("fractalGrainOn", s.fractalGrainOn);
    add("fractalGrainProtect", s.fractalGrainProtect);
    add("fractalGrainIso", s.fractalGrainIso);
    add("fractalGrainIterations", s.fractalGrainIterations);
    add("fractalGrainRandom", s.fractalGrainRandom);
    add("focusPeakingActive", s.focusPeakingActive);
    add("focusPeakingThreshold", s.focusPeakingThreshold);
    return f;
}

// A dock with every finishing panel (the optimiser with a trend file of its own), a recipe and a
// counting recompute hook that records the snapshot published when it was asked.
struct SnapDock {
    std::unique_ptr<HDRPostProcessingDockWidget> dock;
    CPostProcessing pp;
    int updates = 0;
    // Overwritten on each recompute request, so after several changes it holds what was published
    // when the last one was asked for.
    PPPanelSnapshot atUpdate;

    SnapDock(const QString& trendFile, bool plugged) {
        if (plugged) {
            HDRPostProcessingDockWidget::filmTypeFile() =
                QString(LUMORA_TEST_OUTPUT_DIR) + "/../settings/filmtypes_lumora.xml";
            HDRPostProcessingDockWidget::plugFinishingPanels();
            // Set after the general plug, so that this factory is the one in force for the
            // optimiser area and the panel works on the test's own trend file.
            HDRPostProcessingDockWidget::setPanelFactory(
                QStringLiteral("InitializeOptimizerArea"),
                [trendFile](HDRPostProcessingDockWidget* d) -> QWidget* { return new PPOptimizerPanel(trendFile, 1920, d); });
        }
        // Log output is dropped only while the dock is being built; the sink goes back to null
        // right after.
        HDRPostProcessingDockWidget::logSink() = [](const QString&) {};
        dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"));
        HDRPostProcessingDockWidget::logSink() = nullptr;
        HDRPostProcessingDockWidget::unplugFinishingPanels();
        HDRPostProcessingDockWidget::setPanelFactory(QStringLiteral("InitializeOptimizerArea"), nullptr);
        HDRPostProcessingDockWidget::filmTypeFile().clear();
        // Notices are swallowed and questions answered with yes, so that no dialog can block the
        // run.
        dock->inform = [](const QString&, const QString&) {};
        dock->confirm = [](const QString&, const QString&) { return true; };
        // The hook captures this, so a SnapDock must stay at its address; fresh() therefore hands
        // it out by unique_ptr. It is installed after construction, so requests made while the
        // dock was built are not counted.
        dock->requestUpdate = [this] {
            ++updates;
            atUpdate = PPCurrentPanelSnapshot();
        };
        dock->setPostProcessing(&pp);
    }
    template <typename T>
    T* panel(const char* step) const {
        return qobject_cast<T*>(dock->panel(QLatin1String(step)));
    }
};

void SnapMoveSlider(HDRSlider* slider, float rel) {
    // Moves the slider silently and then emits the signal once by hand, so that the panel reacts
    // to one finished move.
    slider->SetRelValueNoSignal(rel);
    emit slider->valueUpdated();
}

// The first film type row with a film type number.
int SnapFilmTypeRow(PPFilmTypePanel* film) {
    // Row 0 is skipped, and data that is no number converts to 0 and is passed over too. If no row
    // qualifies, the result lies beyond the last row and is no valid index.
    int row = 1;
    while (row < film->comboBox()->count() && film->comboBox()->itemData(row).toInt() < 1) ++row;
    return row;
}

class DockPanelSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        // The provider, the film type position and the published snapshot are process-wide, so
        // each test starts by putting them into a known state.
        GUI::SetSettingsProvider(&provider);
        MP_UI_SetFilmTypePrePost(1);
        PPPublishPanelSnapshot(PPPanelSnapshot());
    }
    void TearDown() override {
        // The provider is a member of the fixture, so the global pointer to it has to go before
        // the fixture is destroyed.
        GUI::SetSettingsProvider(nullptr);
        PPFinishPanels() = PPFinishPanelReader();
        // A test may have installed a kernel hook that refers to its local variables; those are
        // gone by now, so the hook must not survive into the next test.
        PPResetHooks();
        PPPublishPanelSnapshot(PPPanelSnapshot());
        MP_UI_SetFilmTypePrePost(1);
    }
    std::unique_ptr<SnapDock> fresh(bool plugged = true) {
        // The trend file lies in the fixture's temporary directory: docks of the same test share
        // it, docks of different tests do not.
        return std::make_unique<SnapDock>(dir.filePath(QStringLiteral("optimizer.ini")), plugged);
    }
    SnapQuerySettings provider;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(DockPanelSnapshot, ConstructionPublishesThePanelsAndStandInsStayNeutral) {
    // With the stand-ins every field is neutral but the options' colour-space adaption.
    PPPanelSnapshot poisoned;
    // The three values differ from what is expected later, so a constructor that failed to publish
    // would leave them standing and the comparison would fail.
    poisoned.hslAmount = 0.9f;
    poisoned.naturalGrainOn = true;
    poisoned.filmTypePrePost = 0;
    PPPublishPanelSnapshot(poisoned);
    auto bare = fresh(false);
    PPPanelSnapshot neutral;
    // These fields come from the program options and not from a panel, so the expected values are
    // read from the same options.
    neutral.scaChecked = SeriesProgramOptions().m_bSmartColorspace;
    for (int k = 0; k < 3; ++k) neutral.optionWeights[k] = SeriesProgramOptions().m_afLuminanceWeights[k];
    EXPECT_EQ(SnapFields(PPCurrentPanelSnapshot()), SnapFields(neutral));
    // With the real panels: what the panels hold (their reset state).
    PPPublishPanelSnapshot(poisoned);
    auto d = fresh();
    // The left side is the stored snapshot, the right side is read from the dock now; they agree
    // only if construction stored what the panels hold.
    EXPECT_EQ(SnapFields(PPCurrentPanelSnapshot()), SnapFields(d->dock->panelSnapshot()));
    EXPECT_FALSE(PPCurrentPanelSnapshot().naturalGrainOn);
    EXPECT_EQ(PPCurrentPanelSnapshot().hslAmount, 0.0f);
}

TEST_F(DockPanelSnapshot, EachPanelChangeIsPublishedBeforeTheRecompute) {
    struct Change {
        const char* name;
        // Works the widgets as a user would; it must lead to at least one recompute request.
        std::function<void(SnapDock&)> act;
        // Checks the published fields against the panel's values.
        std::function<void(SnapDock&, const PPPanelSnapshot&)> check;
    };
    const Change changes[] = {
        {"grain quality",
         [](SnapDock& d) { d.panel<PPGrainPanel>("InitializeGrainEngine")->m_pGrainQualityComboBox->setCurrentIndex(2); },
         [](SnapDock& d, const PPPanelSnapshot& s) {
             EXPECT_EQ(s.grainQualityIndex, 2);
             // The index counts from 0 and the passes from 1: index 2 stands for 3 passes.
             EXPECT_EQ(s.grainQualityIndex + 1, d.panel<PPGrainPanel>("InitializeGrainEngine")->grainPasses());
         }},
        {"natural grain on and ISO",
         [](SnapDock& d) {
             auto* g = d.panel<PPGrainPanel>("InitializeGrainEngine");
             g->m_pGrainAnalogButton->click();
             SnapMoveSlider(g->m_pGrainAnalogISOSlider, 0.7f);
         },
         [](SnapDock& d, const PPPanelSnapshot& s) {
             auto* g = d.panel<PPGrainPanel>("InitializeGrainEngine");
             EXPECT_TRUE(s.naturalGrainOn);
             // Published value and slider must match exactly. The tolerance in the next check is
             // only for the distance between the slider's value and the requested 0.7.
             EXPECT_EQ(s.naturalGrainIso, g->m_pGrainAnalogISOSlider->GetRelValue());
             EXPECT_NEAR(s.naturalGrainIso, 0.7f, 0.01f);
             EXPECT_EQ(s.naturalGrainRandom, g->m_pGrainAnalogRandomValue);
         }},
        {"luminance blending amount and mode",
         [](SnapDock& d) {
             auto* h = d.panel<PPHSLBlendPanel>("InitializeHSLBlendArea");
             SnapMoveSlider(h->m_pHSLBlendSlider, 0.6f);
             // Two changes in a row: the snapshot of the last request has to contain the amount
             // moved before as well as the new mode.
             h->m_pHSLBlendComboBox->setCurrentIndex(2);
         },
         [](SnapDock& d, const PPPanelSnapshot& s) {
             auto* h = d.panel<PPHSLBlendPanel>("InitializeHSLBlendArea");
             EXPECT_EQ(s.hslMode, 2);
             EXPECT_EQ(s.hslMode, h->method());
             EXPECT_EQ(s.hslAmount, h->intensity());
             EXPECT_GT(s.hslAmount, 0.5f);
         }},
        {"colour tone index, opacity and saturation",
         [](SnapDock& d) {
             auto* t = d.panel<PPColorTonesPanel>("InitializeColorTones");
             t->toneButton(3)->click();
             SnapMoveSlider(t->opacitySlider(), 0.25f);
             SnapMoveSlider(t->saturationSlider(), 0.75f);
         },
         [](SnapDock& d, const PPPanelSnapshot& s) {
             auto* t = d.panel<PPColorTonesPanel>("InitializeColorTones");
             EXPECT_EQ(s.colorToneIndex, 3);
             EXPECT_EQ(s.colorToneOpacity, t->colorToneOpacity());
             EXPECT_EQ(s.colorToneSaturation, t->colorToneSaturation());
             EXPECT_NEAR(s.colorToneOpacity, 0.25f, 0.01f);
             EXPECT_NEAR(s.colorToneSaturation, 0.75f, 0.01f);
         }},
        {"film type before the stack",
         [](SnapDock& d) {
             auto* f = d.panel<PPFilmTypePanel>("InitializeFilmtypes");
             f->comboBox()->setCurrentIndex(SnapFilmTypeRow(f));
             // The position is kept in the engine as well as in the snapshot, 0 for before the
             // stack and 1 for after it; the check looks at both.
             f->preButton()->click();
         },
         [](SnapDock& d, const PPPanelSnapshot& s) {
             EXPECT_TRUE(d.panel<PPFilmTypePanel>("InitializeFilmtypes")->preButton()->isChecked());
             EXPECT_EQ(s.filmTypePrePost, 0);
             EXPECT_EQ(MP_UI_GetFilmTypePrePost(), 0);
         }},
        {"film type before and back after the stack",
         [](SnapDock& d) {
             auto* f = d.panel<PPFilmTypePanel>("InitializeFilmtypes");
             f->comboBox()->setCurrentIndex(SnapFilmTypeRow(f));
             f->preButton()->click();
             // The first click publishes 0 and the second 1. Only the later value may remain, both
             // at the last request and afterwards.
             f->postButton()->click();
         },
         [](SnapDock&, const PPPanelSnapshot& s) { EXPECT_EQ(s.filmTypePrePost, 1); }},
        {"optimiser entry on",
         [](SnapDock& d) {
             auto* o = d.panel<PPOptimizerPanel>("InitializeOptimizerArea");
             // A click toggles the entry, so one that starts switched on is switched off first;
             // the click being tested then always turns it on.
             if (o->isEntryOn(ePP_OPT_CONTRAST)) o->entryButton(ePP_OPT_CONTRAST)->click();
             // Forgets a request from the preparing click, which would otherwise satisfy the
             // loop's check for an update by itself.
             d.updates = 0;
             o->entryButton(ePP_OPT_CONTRAST)->click();
         },
         [](SnapDock& d, const PPPanelSnapshot& s) {
             auto* o = d.panel<PPOptimizerPanel>("InitializeOptimizerArea");
             EXPECT_TRUE(s.optimizer.on[ePP_OPT_CONTRAST]);
             // Compares the other entries too, so that a click which publishes the wrong entry is
             // noticed.
             for (int e = 0; e < ePP_OPT_COUNT; ++e) EXPECT_EQ(s.optimizer.on[e], o->isEntryOn(e)) << e;
             EXPECT_EQ(s.optimizer.opacity, o->opacitySlider()->GetRelValue());
         }},
        {"focus peaking on and threshold",
         [](SnapDock& d) {
             auto* fp = d.panel<PPFocusPeakingPanel>("InitializeFocusPeakingArea");
             fp->m_pFocusPeakingButton->click();
             SnapMoveSlider(fp->m_pFocusPeakingValueSlider, 0.3f);
         },
         [](SnapDock& d, const PPPanelSnapshot& s) {
             auto* fp = d.panel<PPFocusPeakingPanel>("InitializeFocusPeakingArea");
             EXPECT_TRUE(s.focusPeakingActive);
             EXPECT_EQ(s.focusPeakingThreshold, fp->focusPeakingThreshold());
             EXPECT_EQ(s.focusPeakingActive, fp->isFocusPeakingActive());
         }},
        {"stack intensity", [](SnapDock& d) { SnapMoveSlider(d.dock->intensitySlider(), 0.8f); },
         [](SnapDock& d, const PPPanelSnapshot& s) {
             EXPECT_EQ(s.stackIntensity, d.dock->intensitySlider()->GetRelValue());
             EXPECT_NEAR(s.stackIntensity, 0.8f, 0.01f);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        MP_UI_SetFilmTypePrePost(1);  // a fresh dock's film-type position comes from the engine
        auto d = fresh();
        // Replaces what the constructor published, so that the values checked below can only come
        // from the change itself.
        PPPublishPanelSnapshot(PPPanelSnapshot());
        d->updates = 0;
        c.act(*d);
        // At least one and not exactly one, since some changes consist of several steps. Without a
        // request atUpdate would hold nothing worth checking.
        ASSERT_GE(d->updates, 1);
        // The run the change asks for sees the change, and so does the next one.
        c.check(*d, d->atUpdate);
        c.check(*d, PPCurrentPanelSnapshot());
        // Covers the fields the change's own check leaves out: the whole published snapshot has to
        // match the panels.
        EXPECT_EQ(SnapFields(PPCurrentPanelSnapshot()), SnapFields(d->dock->panelSnapshot()));
    }
}

TEST_F(DockPanelSnapshot, ProjectLoadAndResetPublishTheLoadedValues) {
    auto a = fresh();
    auto* grain = a->panel<PPGrainPanel>("InitializeGrainEngine");
    grain->m_pGrainAnalogButton->setChecked(true);
    // Set without a signal. What counts here is the state of the widgets, because the expected
    // snapshot is read from the panels and not from the published one.
    grain->m_pGrainAnalogISOSlider->SetRelValueNoSignal(0.65f);
    grain->m_pGrainQualityComboBox->setCurrentIndex(1);
    a->panel<PPHSLBlendPanel>("InitializeHSLBlendArea")->setState(2, 0.45f);
    a->panel<PPColorTonesPanel>("InitializeColorTones")->toneButton(4)->setChecked(true);
    a->panel<PPFocusPeakingPanel>("InitializeFocusPeakingArea")->setState(true, 0.6f);
    a->panel<PPOptimizerPanel>("InitializeOptimizerArea")->entryButton(ePP_OPT_COLOR)->setChecked(true);
    a->dock->intensitySlider()->SetRelValueNoSignal(0.8f);
    auto* film = a->panel<PPFilmTypePanel>("InitializeFilmtypes");
    film->comboBox()->setCurrentIndex(SnapFilmTypeRow(film));
    film->preButton()->click();
    // Taken before the dock is destroyed; it is the reference for the loaded project.
    const PPPanelSnapshot saved = a->dock->panelSnapshot();
    const QString path = dir.filePath(QStringLiteral("project.ini"));
    {
        // The inner scope matters: QSettings writes its pending changes at the latest in its
        // destructor, so the file is complete before the second dock reads it.
        QSettings s(path, QSettings::IniFormat);
        a->dock->SaveProject(s, dir.path());
    }
    a.reset();
    // The click on the pre button left the process-wide position at 0. Back at 1, a 0 after
    // loading can only come from the project file.
    MP_UI_SetFilmTypePrePost(1);

    auto b = fresh();
    // Covers up what the construction published, so that the comparison below depends on the load
    // publishing.
    PPPublishPanelSnapshot(PPPanelSnapshot());
    {
        QSettings s(path, QSettings::IniFormat);
        b->dock->LoadProject(s, dir.path());
    }
    const PPPanelSnapshot loaded = PPCurrentPanelSnapshot();
    // The checks after this one guard against both sides being equal only because neither holds
    // the values that were set.
    EXPECT_EQ(SnapFields(loaded), SnapFields(saved));
    EXPECT_TRUE(loaded.naturalGrainOn);
    EXPECT_NEAR(loaded.naturalGrainIso, 0.65f, 0.01f);
    EXPECT_EQ(loaded.grainQualityIndex, 1);
    EXPECT_EQ(loaded.hslMode, 2);
    EXPECT_NEAR(loaded.hslAmount, 0.45f, 0.01f);
    EXPECT_EQ(loaded.colorToneIndex, 4);
    EXPECT_TRUE(loaded.focusPeakingActive);
    EXPECT_TRUE(loaded.optimizer.on[ePP_OPT_COLOR]);
    EXPECT_NEAR(loaded.stackIntensity, 0.8f, 0.01f);
    EXPECT_EQ(loaded.filmTypePrePost, 0);

    // The project reset: the grain back to its reset state, published at the reset's end.
    b->dock->resetGrainControls();
    b->dock->updateGrainControls();
    // Comes last because this call publishes; the grain controls must already be back in their
    // reset state by then.
    b->dock->resetForNewProject();
    EXPECT_FALSE(PPCurrentPanelSnapshot().naturalGrainOn);
    EXPECT_EQ(SnapFields(PPCurrentPanelSnapshot()), SnapFields(b->dock->panelSnapshot()));
}

TEST_F(DockPanelSnapshot, GrainFromThePanelChangesTheRunAndItsResetUndoesIt) {
    const int w = 48, h = 40;
    std::vector<u16> picture((size_t)w * h * 3);
    // The samples lie between 8000 and 57999. For example, i = 51 gives 57827 and i = 52 wraps
    // round to 8804. This leaves room for several steps of 1000 before the clamp at 65535.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = (u16)(8000 + (i * 977) % 50000);
    const auto runOnce = [&] {
        // The source picture is handed over anew for each run, so no run starts from the result of
        // the one before.
        EXPECT_TRUE(PPAllocateBuffer(false, picture.data(), w, h, w, h));
        CPostProcessing pp;
        EXPECT_TRUE(pp.Process(w, h, false));
        const u16* out = postProcessingResultBuffer();
        // Copied out, so that the next run cannot change a result that is still to be compared.
        return std::vector<u16>(out, out + picture.size());
    };
    // The abort flag belongs to the engine and not to this test, so it is cleared before the runs.
    MP_UI_SetAbort(0);
    // The engine steps of the run: each adds 1000 to every sample, so that a grain pass shows.
    std::vector<std::string> steps;
    // The hook holds a reference to steps and stays installed until TearDown resets the hooks.
    PPGetHooks().runKernel = [&steps](const char* kernel, int width, int height, const u16* src, u16* dst, Params*,
                                      int, float, float, bool, bool) {
        steps.push_back(kernel);
        // The sum is an int, so a sample of 65000 becomes 66000 and is clamped to 65535; cast
        // without the clamp it would wrap to 464.
        for (size_t i = 0; i < (size_t)width * height * 3; ++i) dst[i] = (u16)std::min(65535, src[i] + 1000);
        return (int)MP_SUCCESS;
    };
    auto d = fresh();
    const std::vector<u16> neutral = runOnce();
    auto* grain = d->panel<PPGrainPanel>("InitializeGrainEngine");
    grain->m_pGrainAnalogButton->click();
    SnapMoveSlider(grain->m_pGrainAnalogISOSlider, 0.9f);
    ASSERT_TRUE(PPCurrentPanelSnapshot().naturalGrainOn);
    const std::vector<u16> grained = runOnce();
    EXPECT_NE(grained, neutral);
    // The list is not cleared after the neutral run, so the count also shows that the neutral run
    // called no kernel: one call per grain pass, all from the second run.
    ASSERT_EQ((int)steps.size(), grain->grainPasses());
    for (const std::string& s : steps) EXPECT_EQ(s, "MP_calcPixelAnalogGrain");
    // Emptied so that the last check sees only the run after the reset.
    steps.clear();
    grain->m_pGrainAnalogResetButton->click();
    ASSERT_FALSE(PPCurrentPanelSnapshot().naturalGrainOn);
    // Identical samples, not just similar ones: with the grain off again the run has to give the
    // first result exactly.
    EXPECT_EQ(runOnce(), neutral);
    EXPECT_TRUE(steps.empty());
}
