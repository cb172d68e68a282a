// The post-processing dock's project state and its finishing steps in the run: the LUT area as a
// construction step, the LUT and film-type stages reading the dock, the project round trip of
// every key that is read back, the load defaults of a file without the group, and damaged
// values.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "core/mp_settings.h"
#include "docks/hdr_lut_area.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_postprocessing_dock_state.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "gui_services.h"
#include "hdrcollapsible.h"
#include "hdrslider.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "postprocessing/panels/pp_ambient_light.h"
#include "postprocessing/panels/pp_colortones_panel.h"
#include "postprocessing/panels/pp_filmtype_panel.h"
#include "postprocessing/panels/pp_focus_peaking_panel.h"
#include "postprocessing/panels/pp_grain_panel.h"
#include "postprocessing/panels/pp_grey_panel.h"
#include "postprocessing/panels/pp_hsl_blend_panel.h"
#include "postprocessing/panels/pp_light_effect_panel.h"
#include "postprocessing/panels/pp_module_panels.h"
#include "postprocessing/panels/pp_optimizer_panel.h"
#include "postprocessing/panels/pp_structure_panel.h"
#include "postprocessing/panels/pp_virtualdetail_panel.h"
#include "postprocessing/pp_finish_steps.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"
#include "services/mp_lut.h"
#include "lumora_build_paths.h"

namespace {

// Checks that a post-processing dock built with its real panels feeds the run and keeps its state
// across a project file. Each test builds a StateDock, moves its controls or hands it an ini file,
// then compares sliders, stencils, LUT data and the MP_UI_ engine values. The dock takes its panel
// factories, film type file and log sink from static members, and the engine values, hooks and
// settings provider are global too. So the fixture sets a known start before a test and resets the
// globals afterwards, once the docks local to the test body are gone.
class StateQuerySettings : public GUI::ISettingsProvider {};

// A dock with every finishing panel (the optimiser with a trend file of its own), its
// construction log and a stencil painter of its own.
struct StateDock {
    // Declared before the dock because the log sink writes here while the dock is being
    // constructed.
    QStringList log;
    std::unique_ptr<HDRPostProcessingDockWidget> dock;
    CStencilPainter painter;

    // The static configuration is filled in, the dock is built, and the configuration is taken
    // back, in that order. The panels are created during construction, so anything set later would
    // miss them, and anything left behind would reach the next dock built in the process.
    explicit StateDock(const QString& trendFile) {
        HDRPostProcessingDockWidget::filmTypeFile() =
            QString(LUMORA_TEST_OUTPUT_DIR) + "/../settings/filmtypes_lumora.xml";
        HDRPostProcessingDockWidget::plugFinishingPanels();
        // Registered after plugFinishingPanels(), so that call cannot replace this factory. The
        // trend file name is captured by value because the lambda is stored beyond this statement.
        HDRPostProcessingDockWidget::setPanelFactory(
            QStringLiteral("InitializeOptimizerArea"),
            [trendFile](HDRPostProcessingDockWidget* d) -> QWidget* { return new PPOptimizerPanel(trendFile, 1920, d); });
        // The sink holds a pointer to this object, so it must be removed again before the object
        // can go away; it collects construction lines only.
        HDRPostProcessingDockWidget::logSink() = [this](const QString& line) { log.append(line); };
        dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"));
        HDRPostProcessingDockWidget::logSink() = nullptr;
        HDRPostProcessingDockWidget::unplugFinishingPanels();
        HDRPostProcessingDockWidget::setPanelFactory(QStringLiteral("InitializeOptimizerArea"), nullptr);
        HDRPostProcessingDockWidget::filmTypeFile().clear();
        // An empty request keeps control changes in the tests from asking for a new run.
        dock->requestUpdate = [] {};
        // The dock reaches the painter through this object's address, so a StateDock must stay
        // where it was built. fresh() hands it out in a unique_ptr for that reason: only the
        // pointer moves.
        dock->stencilPainter = [this] { return &painter; };
    }
    // Looks a panel up by the name of its construction step. The result is null when the step has
    // no panel or the panel is of another type, so a wrong T shows up as a null pointer and not as
    // a bad cast.
    template <typename T>
    T* panel(const char* step) const {
        return qobject_cast<T*>(dock->panel(QLatin1String(step)));
    }
    HDRLutArea* lut() const { return PPDockLutArea(dock.get()); }
};

class DockProjectState : public ::testing::Test {
protected:
    // The film type position starts at 1, the value a load without the key also gives. Module
    // editing starts at 0 because a nonzero value makes the LUT stage do nothing.
    void SetUp() override {
        GUI::SetSettingsProvider(&provider);
        MP_UI_SetFilmTypePrePost(1);
        MP_UI_SetModuleEditing(0);
    }
    // Runs after the test body, so its local docks are already destroyed when the settings
    // provider is withdrawn. The provider is a fixture member and would otherwise leave a dangling
    // global pointer behind.
    void TearDown() override {
        GUI::SetSettingsProvider(nullptr);
        // Assigning an empty reader drops the callbacks through which the run reads film types, so
        // the next test starts without those of this one.
        PPFinishPanels() = PPFinishPanelReader();
        PPResetHooks();
        MP_UI_SetFilmTypePrePost(1);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetRadiusDisplay(0);
    }
    // Lies in the fixture's temporary directory, so docks of one test share the trend file while
    // different tests do not.
    QString trendFile() const { return dir.filePath(QStringLiteral("optimizer.ini")); }
    std::unique_ptr<StateDock> fresh() { return std::make_unique<StateDock>(trendFile()); }
    // All keys the dock writes, as strings (floats in their typed form).
    QMap<QString, QString> written(StateDock& d, const QString& name) {
        // Saves the dock to name.ini and reads that file back as a key to text map. The directory
        // of the same name takes the files stored beside the settings, such as lut.cube.
        const QString path = dir.filePath(name + QStringLiteral(".ini"));
        // QSettings merges into an existing file, so keys of an earlier save would survive and
        // hide a key the dock no longer writes.
        QFile::remove(path);
        QDir(dir.path()).mkpath(name);
        {
            // The inner scope ends the writing object, whose destructor flushes the keys to disk
            // before the file is opened again.
            QSettings s(path, QSettings::IniFormat);
            d.dock->SaveProject(s, dir.filePath(name));
        }
        QSettings s(path, QSettings::IniFormat);
        QMap<QString, QString> keys;
        // Text makes the comparison exact and independent of the variant type a value had when it
        // was set.
        for (const QString& k : s.allKeys()) keys.insert(k, s.value(k).toString());
        return keys;
    }
    StateQuerySettings provider;
    QTemporaryDir dir;
};

// A cube LUT of size 2 that swaps red and blue.
void StateSwapLut(HDRLutArea* area) {
    area->m_iLUTSize = 2;
    area->m_sLUTTitle = QStringLiteral("Swap");
    // The buffer has the full 64 x 64 x 64 points with three floats each, whatever the LUT size. A
    // size of 2 fills only the first 8 points, that is 24 floats.
    area->m_fLUT.assign((size_t)64 * 64 * 64 * 3, 0.0f);
    // Red runs fastest, so point e is r + 2g + 4b. For e = 1 the input is red 1, green 0, blue 0,
    // and the stored output is 0, 0, 1, which is pure blue.
    for (int b = 0, e = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r, ++e) {
                area->m_fLUT[(size_t)e * 3] = (float)b;
                area->m_fLUT[(size_t)e * 3 + 1] = (float)g;
                area->m_fLUT[(size_t)e * 3 + 2] = (float)r;
            }
    area->m_fLUTCalc = area->m_fLUT;
}

// A row chosen without the box's reactions (the tests set state, they do not click).
void StateSetRow(QComboBox* box, int row) {
    // The former blocking state is put back instead of false, so a box that was already blocked
    // stays blocked.
    const bool blocked = box->blockSignals(true);
    box->setCurrentIndex(row);
    box->blockSignals(blocked);
}

// Gives a repeatable picture with three values per pixel: 13, 7932, 15851 and so on, wrapping at
// 65536 (index 9 gives 5748). The factor is odd, so no value repeats within the first 65536
// entries.
std::vector<u16> StatePicture(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    for (size_t i = 0; i < v.size(); ++i) v[i] = (u16)((i * 7919u + 13u) % 65536u);
    return v;
}

}  // namespace

TEST_F(DockProjectState, LutAreaIsTheDocksConstructionStep) {
    auto d = fresh();
    HDRLutArea* area = d->lut();
    ASSERT_NE(area, nullptr);
    // Picks the step name out of lines such as " 12 ms - InitializeLUTArea"; log lines of another
    // form are skipped.
    const QRegularExpression stepLine(QStringLiteral("^ \\d+ ms - (.+)$"));
    QStringList steps;
    for (const QString& line : d->log)
        if (const auto m = stepLine.match(line); m.hasMatch()) steps << m.captured(1);
    const int at = (int)steps.indexOf(QStringLiteral("InitializeLUTArea"));
    // Rules out both -1 (step not logged) and 0, because the next check reads the entry before it.
    // On failure the whole log is printed.
    ASSERT_GT(at, 0) << d->log.join('\n').toStdString();
    EXPECT_EQ(steps[at - 1], "InitializeColorModule");
    EXPECT_EQ(steps[at + 1], "InitializeStencilPainter");
    // The dock's accessors read the area's controls.
    for (bool on : {false, true}) {
        area->m_pLUTActiveButton->setChecked(on);
        EXPECT_EQ(d->dock->isLUTActive(), on);
    }
    area->m_pLUTSize32Button->setChecked(true);
    EXPECT_EQ(d->dock->selectedLutSize(), area->selectedLutSize());
}

// Compares the installed LUT hook with the same engine calls made by hand, then checks each
// condition that must leave the picture untouched.
TEST_F(DockProjectState, LutStageOfTheRunIsTheAreasStage) {
    auto d = fresh();
    HDRLutArea* area = d->lut();
    ASSERT_NE(area, nullptr);
    const int w = 37, h = 23;
    const std::vector<u16> picture = StatePicture(w, h);
    CPostProcessing pp;
    ASSERT_TRUE(PPGetHooks().lut);
    // Switched on without a LUT (size 0): nothing.
    area->m_pLUTActiveButton->setChecked(true);
    std::vector<u16> image = picture;
    PPGetHooks().lut(&pp, w, h, false, image.data(), w, h);
    EXPECT_EQ(image, picture);
    // With a LUT: the engine routines with the area's values, by hand.
    StateSwapLut(area);
    std::vector<float> calc((size_t)64 * 64 * 64 * 3, 0.0f);
    // First the table is calculated from the area's settings, then that result is applied to the
    // picture with the area's blend mode.
    MP_calcLUTtoLUTCalcWith(2, area->m_fLUT.data(), calc.data(), area->lutSettings());
    std::vector<u16> expected = picture;
    MP_calcLUTtoImage(w, h, 2, calc.data(), area->lutLayerBlendMode(), expected.data());
    // Guards the test itself: if the LUT left the picture unchanged, the comparison below would
    // also pass for a stage that does nothing.
    ASSERT_NE(expected, picture);
    // The image still equals the source picture here, because the run without a LUT was checked to
    // change nothing.
    PPGetHooks().lut(&pp, w, h, false, image.data(), w, h);
    EXPECT_EQ(image, expected);
    // Switched off, or a module holding the engine: nothing.
    for (int off = 0; off < 2; ++off) {
        // Each pass has one reason to do nothing. Pass 0 has the button off and no module editing;
        // pass 1 has the button on and module editing set.
        area->m_pLUTActiveButton->setChecked(off == 1);
        MP_UI_SetModuleEditing(off == 1 ? 1 : 0);
        image = picture;
        PPGetHooks().lut(&pp, w, h, false, image.data(), w, h);
        EXPECT_EQ(image, picture) << off;
    }
    MP_UI_SetModuleEditing(0);
}

TEST_F(DockProjectState, RunReadsTheFilmTypeOfTheDock) {
    auto d = fresh();
    auto* film = d->panel<PPFilmTypePanel>("InitializeFilmtypes");
    ASSERT_NE(film, nullptr);
    ASSERT_GT(film->comboBox()->count(), 2);
    // Looks for the first row after row 0 whose stored number is at least 1, as the item data and
    // not the row index is the film type number.
    int row = 1;
    while (row < film->comboBox()->count() && film->comboBox()->itemData(row).toInt() < 1) ++row;
    ASSERT_LT(row, film->comboBox()->count());
    film->comboBox()->setCurrentIndex(row);
    film->intensitySlider()->SetRelValueNoSignal(0.75f);
    CPostProcessing pp;
    pp.readFilmTypeSettings();
    EXPECT_EQ(pp.m_iFilmType, film->currentFilmType());
    EXPECT_EQ(pp.m_fFilmTypeIntensity, film->intensity());
    EXPECT_EQ(pp.m_fFilmTypeGrain, film->graining());
    // A number beyond the loaded rows takes the last row.
    PPFilmTypeRecord last, beyond;
    ASSERT_TRUE(PPFinishPanels().filmTypeRow(film->filmTypeCount() - 1, &last));
    // Asks for a row 40 past the count; the call must still succeed and deliver the same record as
    // the last valid row.
    ASSERT_TRUE(PPFinishPanels().filmTypeRow(film->filmTypeCount() + 40, &beyond));
    EXPECT_EQ(std::memcmp(&last, &beyond, sizeof(last)), 0);
    // Without the dock the reader answers nothing and the object stays.
    d.reset();
    // Values set by hand, so that an unchanged 2 shows the reader left the object alone.
    pp.setFilmType(2, 0.5f, 0.25f);
    pp.readFilmTypeSettings();
    EXPECT_EQ(pp.m_iFilmType, 2);
}

// Saves a changed dock, loads the file into a second dock, saves that one again and compares the
// two files key by key. A new key that is read back should get a changed control here, or its
// round trip is only tested with its default.
TEST_F(DockProjectState, SaveAndLoadRestoresEveryKeyThatIsRead) {
    auto a = fresh();
    // Taken before any control moves; used at the end to count how many keys really left their
    // defaults.
    const QMap<QString, QString> defaults = written(*a, QStringLiteral("defaults"));
    // Move every control that is read back away from its reset value.
    a->dock->tonemappingSection()->setExpanded(true);
    a->dock->findChild<QCheckBox*>(QStringLiteral("PostProcessingDock/ParnoramaMode"))->setChecked(true);
    a->dock->findChild<QAbstractButton*>(QStringLiteral("RadiusDisplay"))->setChecked(true);
    auto* grey = a->panel<PPGreyConversionPanel>("InitializeGreyConversion");
    grey->hueSlider()->SetRelValueNoSignal(0.3f);
    grey->intensitySlider()->SetRelValueNoSignal(0.6f);
    auto* film = a->panel<PPFilmTypePanel>("InitializeFilmtypes");
    StateSetRow(film->comboBox(), 2);
    film->intensitySlider()->SetRelValueNoSignal(0.4f);
    film->grainingSlider()->SetRelValueNoSignal(0.2f);
    MP_UI_SetFilmTypePrePost(0);
    a->dock->intensitySlider()->SetRelValueNoSignal(0.8f);
    auto* opt = a->panel<PPOptimizerPanel>("InitializeOptimizerArea");
    ASSERT_NE(opt, nullptr);
    opt->opacitySlider()->SetRelValueNoSignal(0.3f);
    // Toggled relative to its present state, so it differs from the default whichever way the
    // default is.
    opt->entryButton(2)->setChecked(!opt->entryButton(2)->isChecked());
    StateSetRow(opt->typeComboBox(), 3);
    StateSetRow(opt->protectComboBox(), 1);
    auto* hsl = a->panel<PPHSLBlendPanel>("InitializeHSLBlendArea");
    hsl->setState(2, 0.45f);
    auto* tones = a->panel<PPColorTonesPanel>("InitializeColorTones");
    tones->toneButton(4)->setChecked(true);
    tones->hueSlider()->SetRelValueNoSignal(0.7f);
    StateSetRow(tones->protectComboBox(), 1);
    for (int i = 0; i < 3; ++i) {
        SStencil st;
        // The horizontal positions are 0.1, 0.2 and 0.3, which tells the stencils apart. The
        // vertical one has more digits than a float holds, so the narrowing on load becomes
        // visible.
        st.fPntSrcPosRel = QPointF(0.1 + 0.1 * i, 0.123456789);
        st.fPntDstPosRel = QPointF(0.7, 0.2 * i);
        st.fRadiusRel = 0.05f * (float)(i + 1);
        st.fOpacity = 0.5f;
        // Only the middle stencil has the flag, so a load that mixes up slots is noticed.
        st.bFindBestMatch = i == 1;
        a->painter.SetStencil(i, st);
    }
    auto* stencil = a->panel<PPStencilPanel>("InitializeStencilPainter");
    stencil->m_pStencilActiveButton->setChecked(!stencil->m_pStencilActiveButton->isChecked());
    auto* sp = a->panel<PPSelectivePainterPanel>("InitializeSelectivePainter");
    sp->m_pSelectivePainterActiveButton->setChecked(true);
    sp->m_pSelectivePainterOptimizerButton->setChecked(!sp->m_pSelectivePainterOptimizerButton->isChecked());
    StateSetRow(sp->ambientLight()->m_pSelectivePainterAmbientLightComboBox, 1);
    sp->ambientLight()->m_pSelectivePainterAmbientLightIntensitySlider->SetRelValueNoSignal(0.9f);
    auto* cm = a->panel<PPColorModulePanel>("InitializeColorModule");
    cm->m_pColorModuleActiveButton->setChecked(!cm->m_pColorModuleActiveButton->isChecked());
    auto* grain = a->panel<PPGrainPanel>("InitializeGrainEngine");
    grain->m_pGrainAnalogButton->setChecked(true);
    grain->m_pGrainAnalogRandomValue = 0.3125f;
    grain->m_pGrainAnalogISOSlider->SetRelValueNoSignal(0.65f);
    grain->m_pGrainFraktalIterationSlider->SetRelValueNoSignal(0.15f);
    auto* vd = a->panel<PPVirtualDetailPanel>("InitializeVirtualDetailArea");
    vd->m_pVirtualDetailCatButton[5]->setChecked(true);
    vd->valueSlider(3)->SetRelValueNoSignal(0.35f);
    HDRLutArea* lut = a->lut();
    lut->m_pLUTActiveButton->setChecked(true);
    lut->m_pLUTIntensitySlider->SetRelValueNoSignal(0.25f);
    lut->m_pLUTProtectOrganicSlider->SetRelValueNoSignal(0.75f);
    StateSwapLut(lut);
    auto* fp = a->panel<PPFocusPeakingPanel>("InitializeFocusPeakingArea");
    fp->m_pFocusPeakingButton->setChecked(true);
    fp->m_pFocusPeakingValueSlider->SetRelValueNoSignal(0.6f);

    const QMap<QString, QString> saved = written(*a, QStringLiteral("project"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("project/lut.cube"))));
    // The three stencils: 21 keys and the count.
    EXPECT_EQ(saved.value(QStringLiteral("PostProcessingDock/StencilAmount")), "3");
    int stencilKeys = 0;
    // A second slash marks a key belonging to one stencil, such as Stencil0/srcx. StencilAmount
    // has a single slash and is not counted; 21 keys are 7 for each of the three.
    for (const QString& k : saved.keys()) stencilKeys += k.startsWith(QStringLiteral("PostProcessingDock/Stencil")) &&
                                                         k.count('/') == 2;
    EXPECT_EQ(stencilKeys, 21);
    // The first dock is destroyed before the second is built, so the later checks cannot read
    // state from its panels.
    a.reset();

    // A fresh dock (the project reset's state) loads the file.
    MP_UI_SetFilmTypePrePost(1);
    auto b = fresh();
    {
        QSettings s(dir.filePath(QStringLiteral("project.ini")), QSettings::IniFormat);
        b->dock->LoadProject(s, dir.filePath(QStringLiteral("project")));
    }
    // Saving the second dock brings its state into the same text form as the first file, so no
    // per-control comparison is needed.
    const QMap<QString, QString> loaded = written(*b, QStringLiteral("again"));
    // Keys written but not read, and the stencil positions (single precision after loading).
    const QRegularExpression notRead(QStringLiteral(
        "/(Radar.*|TonemappingMultipleMode|TonemappingEdgeProtectExponent|StructureDetection.*|Stencil\\d+/(src|dst).)$"));
    int changed = 0;
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (notRead.match(it.key()).hasMatch()) continue;
        EXPECT_EQ(loaded.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
        // A key missing from the defaults reads as an empty string and therefore counts as changed
        // if its saved value is not empty.
        changed += defaults.value(it.key()) != it.value();
    }
    // Keeps the loop meaningful: if the controls above stopped reaching the file, the files would
    // still match, but only with default values.
    EXPECT_GE(changed, 35);
    EXPECT_EQ(b->painter.GetStencilCount(), 3);
    // The stored double is narrowed to float by the load and widened again, so the expected value
    // takes the same path and exact equality holds.
    EXPECT_EQ(b->painter.GetStencil(0).fPntSrcPosRel.y(), (double)(float)0.123456789);
    EXPECT_EQ(b->painter.GetStencil(2).fPntSrcPosRel.x(), (double)(float)0.3);
    EXPECT_TRUE(b->painter.GetStencil(1).bFindBestMatch);
    EXPECT_EQ(b->painter.GetStencil(2).fRadiusRel, 0.15f);
    // Engine settings and the LUT come back too.
    EXPECT_EQ(MP_UI_GetFilmTypePrePost(), 0);
    EXPECT_TRUE(b->panel<PPFilmTypePanel>("InitializeFilmtypes")->preButton()->isChecked());
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);
    EXPECT_EQ(MP_UI_GetRadiusDisplay(), 1);
    EXPECT_EQ(MP_UI_GetSelectivePainterActive(), 1);
    EXPECT_EQ(b->lut()->m_iLUTSize, 2);
    // The second point (pure red in) gives pure blue out.
    EXPECT_EQ(b->lut()->m_fLUT[3], 0.0f);
    // Floats 3 to 5 are the second point, so index 3 is its red output and index 5 its blue.
    EXPECT_EQ(b->lut()->m_fLUT[5], 1.0f);
}

TEST_F(DockProjectState, FileWithoutTheGroupGivesTheLoadDefaults) {
    auto d = fresh();
    // Values the load must override or keep.
    d->dock->tonemappingSection()->setExpanded(true);
    d->dock->intensitySlider()->SetRelValueNoSignal(0.9f);
    auto* grey = d->panel<PPGreyConversionPanel>("InitializeGreyConversion");
    grey->hueSlider()->SetRelValueNoSignal(0.1f);
    MP_UI_SetFilmTypePrePost(0);
    MP_UI_SetPanoramaMode(1);
    // Fills slot 4 so that the count of 0 expected after the load proves the old stencils were
    // cleared.
    d->painter.SetStencil(4, SStencil());
    QSettings s(dir.filePath(QStringLiteral("empty.ini")), QSettings::IniFormat);
    s.setValue(QStringLiteral("Other/Key"), 1);
    // Only the colour of the grey pair: the pair is not used.
    s.setValue(QStringLiteral("PostProcessingDock/GreyScaleColor"), 0.2f);
    // The directory does not exist, so there is no lut.cube to load and the LUT size must be 0.
    d->dock->LoadProject(s, dir.filePath(QStringLiteral("nowhere")));
    EXPECT_FALSE(d->dock->tonemappingSection()->isExpanded());
    EXPECT_FALSE(d->dock->effectSection()->isExpanded());
    EXPECT_EQ(d->dock->intensitySlider()->GetRelValue(), 0.5f);
    // Neither the 0.1 set before nor the 0.2 in the file: without the intensity key the stored
    // colour is ignored and the hue goes to its default of 0.5.
    EXPECT_EQ(grey->hueSlider()->GetRelValue(), 0.5f);
    EXPECT_EQ(grey->intensitySlider()->GetRelValue(), 0.0f);
    EXPECT_EQ(d->dock->currentFilmTypeIndex(), 0);
    EXPECT_EQ(MP_UI_GetFilmTypePrePost(), 1);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    EXPECT_EQ(MP_UI_GetRadiusDisplay(), 0);
    EXPECT_EQ(d->painter.GetStencilCount(), 0);
    EXPECT_EQ(d->lut()->m_iLUTSize, 0);
}

TEST_F(DockProjectState, DamagedValuesFallBack) {
    auto d = fresh();
    auto* film = d->panel<PPFilmTypePanel>("InitializeFilmtypes");
    auto* opt = d->panel<PPOptimizerPanel>("InitializeOptimizerArea");
    // Remembered because an unknown optimiser type leaves the current row, unlike an invalid film
    // type, which goes to row 0.
    const int typeRow = opt->typeComboBox()->currentIndex();
    QSettings s(dir.filePath(QStringLiteral("damaged.ini")), QSettings::IniFormat);
    s.setValue(QStringLiteral("PostProcessingDock/FilmTyp"), film->comboBox()->count());  // one past the items
    s.setValue(QStringLiteral("PostProcessingDock/OptimizeType"), 999);
    s.setValue(QStringLiteral("PostProcessingDock/PPIntensity"), QStringLiteral("not a number"));
    s.setValue(QStringLiteral("PostProcessingDock/HSLBlendValue"), QStringLiteral("nan"));
    s.setValue(QStringLiteral("PostProcessingDock/StencilAmount"), 100000);
    // Slot 499 is the last one below the limit of 500, so its value shows that the amount is
    // capped without losing the final slot.
    s.setValue(QStringLiteral("PostProcessingDock/Stencil499/srcx"), 0.5);
    s.setValue(QStringLiteral("PostProcessingDock/FilmTypPrePost"), 7);
    d->dock->LoadProject(s, dir.path());
    EXPECT_EQ(film->comboBox()->currentIndex(), 0);
    EXPECT_EQ(opt->typeComboBox()->currentIndex(), typeRow);
    // A value that is present but unreadable gives 0, whereas a missing key gives 0.5.
    EXPECT_EQ(d->dock->intensitySlider()->GetRelValue(), 0.0f);
    // The text "nan" must not reach the slider as a number; it ends as 0 too.
    EXPECT_EQ(d->panel<PPHSLBlendPanel>("InitializeHSLBlendArea")->m_pHSLBlendSlider->GetRelValue(), 0.0f);
    // At most 500 slots are kept, the last one with its stored value.
    EXPECT_EQ(d->painter.GetStencilCount(), 500);
    EXPECT_EQ(d->painter.GetStencil(499).fPntSrcPosRel.x(), 0.5);
    // Any position value but 0 puts the film type after the stack.
    EXPECT_EQ(MP_UI_GetFilmTypePrePost(), 7);
    EXPECT_TRUE(film->postButton()->isChecked());
    EXPECT_FALSE(film->preButton()->isChecked());
}
