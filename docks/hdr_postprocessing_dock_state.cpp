// The post-processing dock's project state: every key "PostProcessingDock/<name>" of the dock's
// fixed panels and the file "lut.cube" in the project folder. Saving reads the controls in one
// pass; loading expects the dock as the project reset left it and sets the controls silently,
// then lets the panels bring their dependent controls, the engine settings and the presets
// dock up to date. The applied operator stack is not part of it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <cmath>

#include "core/mp_settings.h"
#include "docks/hdr_lut_area.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_postprocessing_dock_state.h"
#include "gui/gui_buttons.h"
#include "gui/hdrcollapsible.h"
#include "gui/hdrslider.h"
#include "gui_inputs.h"
#include "docks/pp_stencil_store.h"
#include "postprocessing/panels/pp_ambient_light.h"
#include "postprocessing/panels/pp_colortones_panel.h"
#include "postprocessing/panels/pp_filmtype_panel.h"
#include "postprocessing/panels/pp_focus_peaking_panel.h"
#include "postprocessing/panels/pp_grain_panel.h"
#include "postprocessing/panels/pp_grey_panel.h"
#include "postprocessing/panels/pp_hsl_blend_panel.h"
#include "postprocessing/panels/pp_light_effect_panel.h"
#include "postprocessing/panels/pp_magnifier_panel.h"
#include "postprocessing/panels/pp_module_panels.h"
#include "postprocessing/panels/pp_optimizer_panel.h"
#include "postprocessing/panels/pp_structure_panel.h"
#include "postprocessing/panels/pp_virtualdetail_panel.h"

namespace {

// Moves the dock's control values to and from a QSettings object, with SaveProject and LoadProject
// meeting only in the key names, so a key changed on one side is lost on the other. The small
// writers and readers below accept a null control and then do nothing, which lets a dock with some
// panels not built use the same code. Loading sets the controls first and calls each panel's
// update method or engine setter afterwards, because the quiet setters do not trigger that work
// themselves. It ends by publishing a panel snapshot, which has to come after every control has
// its final value.
QString stateKey(const QString& name) { return QStringLiteral("PostProcessingDock/") + name; }
QString stateKey(const char* name) { return stateKey(QLatin1String(name)); }

// The writers hand over exactly these types: bool, int, float (single precision), uint, double.
void writeChecked(QSettings& s, const char* name, const QAbstractButton* b) {
    if (b) s.setValue(stateKey(name), b->isChecked());
}
// Stores the relative value, not a position in the slider's own units; readRel hands the same
// number back to SetRelValueNoSignal.
void writeRel(QSettings& s, const char* name, const HDRSlider* slider) {
    if (slider) s.setValue(stateKey(name), slider->GetRelValue());
}
// A box without a selection has index -1, which is stored as it is; readRow later refuses it and
// so leaves the box alone.
void writeRow(QSettings& s, const char* name, const QComboBox* c) {
    if (c) s.setValue(stateKey(name), c->currentIndex());
}

// A float as QVariant converts it; a value that does not convert, or is not finite, reads as 0.
float readFloat(const QSettings& s, const QString& key) {
    const float v = s.value(key).toFloat();
    // The finite check matters for stored text such as "nan", which converts without an error and
    // would otherwise reach a slider or a member. The range is not limited here: a stored 3.5
    // comes back as 3.5.
    return std::isfinite(v) ? v : 0.0f;
}
// The readers change nothing for a missing key and start no reaction.
void readChecked(const QSettings& s, const char* name, QAbstractButton* b) {
    // setChecked emits toggled but not clicked, so work connected to clicked does not run. Callers
    // that need the effect either call click() or pass the state on themselves afterwards.
    if (b && s.contains(stateKey(name))) b->setChecked(s.value(stateKey(name)).toBool());
}
// A missing key and an unreadable value differ: the first leaves the slider where it is, the
// second sets it to 0 through readFloat.
void readRel(const QSettings& s, const char* name, HDRSlider* slider) {
    if (slider && s.contains(stateKey(name))) slider->SetRelValueNoSignal(readFloat(s, stateKey(name)));
}
// A row outside the combo box's items is ignored: the box keeps what the reset gave it.
void readRow(const QSettings& s, const char* name, QComboBox* c) {
    if (!c || !s.contains(stateKey(name))) return;
    // Text that is not a number converts to 0 and therefore selects the first item. With 4 items,
    // rows 0 to 3 are taken and a stored 4 is refused; an empty box refuses every row.
    const int row = s.value(stateKey(name)).toInt();
    if (row < 0 || row >= c->count()) return;
    // blockSignals returns the earlier state, and that state is put back below instead of a plain
    // false, so a box the caller had already blocked stays blocked.
    const bool blocked = c->blockSignals(true);
    c->setCurrentIndex(row);
    c->blockSignals(blocked);
}
// For values that live in the dock and not in a control; a missing key keeps the current value.
void readMember(const QSettings& s, const char* name, float& member) {
    if (s.contains(stateKey(name))) member = readFloat(s, stateKey(name));
}

// Each string serves twice: as the object name by which findChild finds the button and as the key
// in the project. Renaming a button therefore also cuts it off from the values already stored.
const char* const kCategoryFilters[6] = {"EnhanceButton", "GeometryButton", "ExposureButton",
                                         "ColorizeButton", "SmoothButton",   "ArtisticButton"};
// The order is the index into m_afOptimizerTrend and the argument of entryButton, so the entries
// cannot be reordered alone. Index 1, for example, pairs "OptimizerGammaTrend" with
// m_afOptimizerTrend[1].
const char* const kOptimizerEntries[5] = {"DeNoise", "Gamma", "Contrast", "Color", "Sharpen"};
// Upper bound for the slots read back, whatever amount the project file claims.
constexpr int kStencilKeepLimit = IPPStencilStore::kMaxStencils;

}  // namespace

// ---- Writing ---------------------------------------------------------------------------------------

void HDRPostProcessingDockWidget::SaveProject(QSettings& settings, const QString& projectFolder) {
    // A control or panel that is absent writes nothing, so a key that the settings object already
    // holds for it keeps its old value.
    QSettings& s = settings;
    // findChild searches the whole tree below the dock and gives null for an unknown name, which
    // writeChecked accepts.
    const auto button = [this](const char* name) { return findChild<QAbstractButton*>(QLatin1String(name)); };
    // Sections, operator list filters, panorama and radius switches.
    if (m_pTonemappingSection) s.setValue(stateKey("ToneMapping"), m_pTonemappingSection->isExpanded());
    if (m_pEffectSection) s.setValue(stateKey("PostProcess"), m_pEffectSection->isExpanded());
    if (m_pRadarSection) s.setValue(stateKey("Radar"), m_pRadarSection->isExpanded());
    for (const char* name : kCategoryFilters) writeChecked(s, name, button(name));
    writeChecked(s, "MaskButton", button("MaskButton"));
    writeChecked(s, "PanoramaButton", button("PanoramaButton"));
    // The spelling of this key is the one LoadProject looks up; correcting it in one place would
    // drop the stored mode.
    writeChecked(s, "ParnoramaMode", m_pPanoramaCheckBox);
    writeChecked(s, "RadiusDisplay", m_pRadiusDisplayButton);

    // The cast gives null both when the step has no panel and when a widget of another type stands
    // in its place, so one test covers both cases. The same pattern guards the panels that follow.
    if (auto* grey = qobject_cast<PPGreyConversionPanel*>(panel(QStringLiteral("InitializeGreyConversion"))))
        grey->writeProject(s);
    if (auto* film = qobject_cast<PPFilmTypePanel*>(panel(QStringLiteral("InitializeFilmtypes"))))
        film->saveProjectState(s);
    if (auto* light = qobject_cast<PPLightEffectPanel*>(panel(QStringLiteral("InitializeMultipleTonemapping"))))
        light->writeProject(s);
    if (auto* structure = qobject_cast<PPStructurePanel*>(panel(QStringLiteral("InitializeStructureDetection"))))
        structure->writeProject(s);

    writeRel(s, "PPIntensity", m_pIntensitySlider);
    if (auto* opt = qobject_cast<PPOptimizerPanel*>(panel(QStringLiteral("InitializeOptimizerArea")))) {
        writeRel(s, "m_pOptimizeOpacitySlider", opt->opacitySlider());
        // The keys carry the entry's name, as in "OptimizerDeNoiseChecked", not its number.
        // entryButton has to return a button for each index from 0 to 4, since the result is used
        // directly.
        for (int i = 0; i < 5; ++i)
            s.setValue(stateKey(QStringLiteral("Optimizer%1Checked").arg(QLatin1String(kOptimizerEntries[i]))),
                       opt->entryButton(i)->isChecked());
        // The trends belong to the dock, not to the panel, yet they are written only when the
        // optimizer panel exists, just as they are read only then.
        for (int i = 0; i < 5; ++i)
            s.setValue(stateKey(QStringLiteral("Optimizer%1Trend").arg(QLatin1String(kOptimizerEntries[i]))),
                       m_afOptimizerTrend[i]);
        writeRow(s, "OptimizeType", opt->typeComboBox());
        writeRow(s, "m_pOptimizeProtectComboBox", opt->protectComboBox());
    }
    if (auto* hsl = qobject_cast<PPHSLBlendPanel*>(panel(QStringLiteral("InitializeHSLBlendArea")))) {
        writeRel(s, "HSLBlendValue", hsl->m_pHSLBlendSlider);
        writeRow(s, "HSLBlendMethod", hsl->m_pHSLBlendComboBox);
    }
    if (auto* tones = qobject_cast<PPColorTonesPanel*>(panel(QStringLiteral("InitializeColorTones"))))
        tones->saveProjectState(s);

    // Stencils by slot index, not by the slots in use.
    if (const IPPStencilStore* painter = currentStencilPainter()) {
        const int n = painter->GetStencilCount();
        // This amount bounds the reading. If the settings object still holds five slots from an
        // earlier save and two are written now, the keys of Stencil2 to Stencil4 remain but are
        // not read, because the loop in LoadProject stops at 2.
        s.setValue(stateKey("StencilAmount"), (uint)n);
        for (int i = 0; i < n; ++i) {
            const SStencil st = painter->GetStencil(i);
            // The prefix already contains the dock's group, so these keys do not go through
            // stateKey. Slot 2 gives "PostProcessingDock/Stencil2/srcx" and so on.
            const QString prefix = QString::asprintf("PostProcessingDock/Stencil%d/", i);
            // The cast fixes the stored type as double even where Qt is built with a qreal of
            // another width.
            s.setValue(prefix + QStringLiteral("srcx"), (double)st.fPntSrcPosRel.x());
            s.setValue(prefix + QStringLiteral("srcy"), (double)st.fPntSrcPosRel.y());
            s.setValue(prefix + QStringLiteral("radius"), st.fRadiusRel);
            s.setValue(prefix + QStringLiteral("opacity"), st.fOpacity);
            s.setValue(prefix + QStringLiteral("dstx"), (double)st.fPntDstPosRel.x());
            s.setValue(prefix + QStringLiteral("dsty"), (double)st.fPntDstPosRel.y());
            s.setValue(prefix + QStringLiteral("findbestmatch"), st.bFindBestMatch);
        }
    }
    // Stored separately from the slots: the switch belongs to the panel, the slots to the store,
    // and either can be present without the other.
    if (auto* stencil = qobject_cast<PPStencilPanel*>(panel(QStringLiteral("InitializeStencilPainter"))))
        writeChecked(s, "StencilActive", stencil->m_pStencilActiveButton);
    if (auto* sp = qobject_cast<PPSelectivePainterPanel*>(panel(QStringLiteral("InitializeSelectivePainter")))) {
        writeChecked(s, "SelectivePainterActive", sp->m_pSelectivePainterActiveButton);
        writeChecked(s, "SelectivePainterOptimize", sp->m_pSelectivePainterOptimizerButton);
        // The ambient light controls are optional inside the painter panel; without them their
        // four keys are not touched.
        if (const PPAmbientLightControls* a = sp->ambientLight()) {
            writeChecked(s, "m_pSelectivePainterAmbientLightActiveButton", a->m_pSelectivePainterAmbientLightActiveButton);
            writeRow(s, "m_pSelectivePainterAmbientLightComboBox", a->m_pSelectivePainterAmbientLightComboBox);
            writeRel(s, "m_pSelectivePainterAmbientLightIntensitySlider",
                     a->m_pSelectivePainterAmbientLightIntensitySlider);
            writeRel(s, "m_pSelectivePainterAmbientLightSoftnessSlider", a->m_pSelectivePainterAmbientLightSoftnessSlider);
        }
    }
    if (auto* cm = qobject_cast<PPColorModulePanel*>(panel(QStringLiteral("InitializeColorModule"))))
        writeChecked(s, "ColorModuleActiveButton", cm->m_pColorModuleActiveButton);

    // The magnifier: written, never read back.
    if (auto* magnifier = qobject_cast<PPMagnifierPanel*>(m_pRadarSection)) {
        magnifier->writeProject(s);
    } else {
        // Taken when the section is null or is not a magnifier panel: the values then come from
        // the dock's own m_radar record.
        s.setValue(stateKey("RadarActualX"), m_radar.actualX);
        s.setValue(stateKey("RadarActualY"), m_radar.actualY);
        s.setValue(stateKey("RadarMode"), m_radar.mode);
        s.setValue(stateKey("RadarLastX"), m_radar.lastX);
        s.setValue(stateKey("RadarLastY"), m_radar.lastY);
        s.setValue(stateKey("RadarLocked"), m_radar.locked);
    }

    if (auto* grain = qobject_cast<PPGrainPanel*>(panel(QStringLiteral("InitializeGrainEngine"))))
        grain->saveProjectState(s);
    if (auto* vd = qobject_cast<PPVirtualDetailPanel*>(panel(QStringLiteral("InitializeVirtualDetailArea"))))
        vd->saveProjectState(s);
    // The LUT keys, then "lut.cube" (written whatever the LUT buttons say; a failure is not looked at).
    if (HDRLutArea* lut = PPDockLutArea(this)) lut->saveProjectState(s, projectFolder);
    if (auto* fp = qobject_cast<PPFocusPeakingPanel*>(panel(QStringLiteral("InitializeFocusPeakingArea")))) {
        writeChecked(s, "m_pFocusPeakingButton", fp->m_pFocusPeakingButton);
        writeRel(s, "m_pFocusPeakingValueSlider", fp->m_pFocusPeakingValueSlider);
    }
}

// ---- Reading ---------------------------------------------------------------------------------------

void HDRPostProcessingDockWidget::LoadProject(QSettings& settings, const QString& projectFolder) {
    // The const reference keeps the rest of the method to reading; the project's settings cannot
    // be changed through it.
    const QSettings& s = settings;
    const auto button = [this](const char* name) { return findChild<QAbstractButton*>(QLatin1String(name)); };

    // 1. Sections: missing reads as closed.
    if (m_pTonemappingSection) m_pTonemappingSection->setExpanded(s.value(stateKey("ToneMapping")).toBool());
    if (m_pEffectSection) m_pEffectSection->setExpanded(s.value(stateKey("PostProcess")).toBool());
    // 2. Category filters: the reset checked them; a false value turns one off with a click.
    for (const char* name : kCategoryFilters)
        if (QAbstractButton* b = button(name); b && !s.value(stateKey(name)).toBool()) b->click();
    // Unlike the six filters above, a missing key is not taken as off here: only a stored false
    // clicks the button. As click() toggles, this relies on the button being checked beforehand;
    // an unchecked one would be switched on.
    if (QAbstractButton* b = button("MaskButton"); b && s.contains(stateKey("MaskButton")) &&
                                                   !s.value(stateKey("MaskButton")).toBool())
        b->click();
    // 3. Panorama filter.
    if (QAbstractButton* b = button("PanoramaButton")) {
        // Unchecked first so that the click below goes from off to on and runs the click handler.
        // Were the button still checked, the same click would switch it off. A missing key leaves
        // it off.
        b->setChecked(false);
        if (s.value(stateKey("PanoramaButton")).toBool()) b->click();
    }
    // 4. Panorama mode and radius display, handed to the engine.
    if (m_pPanoramaCheckBox) {
        // Clearing first makes a missing key mean off, because readChecked leaves the box alone in
        // that case.
        m_pPanoramaCheckBox->setChecked(false);
        readChecked(s, "ParnoramaMode", m_pPanoramaCheckBox);
        // readChecked emits no clicked signal, so the engine is told here, from the box's final
        // state and not from the key.
        MP_UI_SetPanoramaMode(m_pPanoramaCheckBox->isChecked() ? 1 : 0);
    }
    if (m_pRadiusDisplayButton) {
        m_pRadiusDisplayButton->setChecked(false);
        readChecked(s, "RadiusDisplay", m_pRadiusDisplayButton);
        MP_UI_SetRadiusDisplay(m_pRadiusDisplayButton->isChecked() ? 1 : 0);
    }
    // 5. Grey conversion (both keys or the neutral pair), silently; the panel updates the tiles.
    if (auto* grey = qobject_cast<PPGreyConversionPanel*>(panel(QStringLiteral("InitializeGreyConversion")))) {
        // Both sliders are blocked before either is changed, so no listener sees the new value of
        // one together with the old value of the other. The earlier block states are kept and
        // restored after the load.
        const bool b1 = grey->hueSlider()->blockSignals(true), b2 = grey->intensitySlider()->blockSignals(true);
        grey->loadProject(s);
        grey->hueSlider()->blockSignals(b1);
        grey->intensitySlider()->blockSignals(b2);
    }
    // 6. and 8. Film type (the stored row only below the item count) and its position.
    if (auto* film = qobject_cast<PPFilmTypePanel*>(panel(QStringLiteral("InitializeFilmtypes")))) {
        film->loadProjectState(s);
        // Asked from the panel after its load, not from the key, since the panel may have refused
        // the stored row; the presets dock then shows the type that is really selected.
        if (m_pHost) m_pHost->SetPresetsFilmType(film->currentFilmType());
    } else {
        // Without the panel the position goes straight to the engine: 1 for a missing key, and 0
        // for a value that is not a number.
        MP_UI_SetFilmTypePrePost(s.contains(stateKey("FilmTypPrePost")) ? s.value(stateKey("FilmTypPrePost")).toInt() : 1);
    }
    // 7. and 9. Light effect and structure assistant are not read: back to their defaults.
    if (auto* light = qobject_cast<PPLightEffectPanel*>(panel(QStringLiteral("InitializeMultipleTonemapping"))))
        light->loadProject();
    if (auto* structure = qobject_cast<PPStructurePanel*>(panel(QStringLiteral("InitializeStructureDetection"))))
        structure->loadProject();
    // 10. Intensity.
    if (m_pIntensitySlider)
        m_pIntensitySlider->SetRelValueNoSignal(s.contains(stateKey("PPIntensity")) ? readFloat(s, stateKey("PPIntensity"))
                                                                                  : 0.5f);
    // 11. Optimiser.
    if (auto* opt = qobject_cast<PPOptimizerPanel*>(panel(QStringLiteral("InitializeOptimizerArea")))) {
        if (s.contains(stateKey("m_pOptimizeOpacitySlider"))) {
            readRel(s, "m_pOptimizeOpacitySlider", opt->opacitySlider());
        } else {
            // readRel would leave the slider untouched for a missing key, so the default is set
            // explicitly, with signals blocked to stay as quiet as the other branch.
            const bool blocked = opt->opacitySlider()->blockSignals(true);
            opt->opacitySlider()->ResetToDefault();
            opt->opacitySlider()->blockSignals(blocked);
        }
        // The temporary byte array from toLatin1 lives until the end of the full call expression,
        // so the pointer stays valid while readMember runs. It must not be kept in a variable
        // beyond that.
        for (int i = 0; i < 5; ++i)
            readMember(s, QStringLiteral("Optimizer%1Trend").arg(QLatin1String(kOptimizerEntries[i])).toLatin1().constData(),
                       m_afOptimizerTrend[i]);
        for (int i = 0; i < 5; ++i)
            readChecked(s, QStringLiteral("Optimizer%1Checked").arg(QLatin1String(kOptimizerEntries[i])).toLatin1().constData(),
                        opt->entryButton(i));
        readRow(s, "OptimizeType", opt->typeComboBox());
        readRow(s, "m_pOptimizeProtectComboBox", opt->protectComboBox());
        // Both updates come after the trends, the entry buttons and the rows, since none of those
        // reads made the panel refresh itself.
        opt->updateOptimizerSliderVisibility();
        opt->updateOptimizerAllButtons();
    }
    // 12. Editing mode (keys only older files hold).
    readChecked(s, "SplittedModeExpertChecked", m_pExpertModeButton);
    readChecked(s, "SplittedModeFinishChecked", m_pFinishModeButton);
    // Runs even when neither key is present, so the dock's mode is brought in line with whatever
    // the two buttons show now.
    updateEditingMode();
    // 13. Luminance blending.
    if (auto* hsl = qobject_cast<PPHSLBlendPanel*>(panel(QStringLiteral("InitializeHSLBlendArea")))) {
        readRel(s, "HSLBlendValue", hsl->m_pHSLBlendSlider);
        readRow(s, "HSLBlendMethod", hsl->m_pHSLBlendComboBox);
        // Has to follow both reads, because they are silent and the reset button would otherwise
        // still reflect the earlier values.
        hsl->updateHSLBlendResetButton();
    }
    // 14. Colour tones.
    if (auto* tones = qobject_cast<PPColorTonesPanel*>(panel(QStringLiteral("InitializeColorTones"))))
        tones->loadProjectState(s);
    // 15. Stencils: the painter emptied, then the stored slots; positions come back as floats.
    if (IPPStencilStore* painter = currentStencilPainter()) {
        // Emptied even when the project holds no stencils, so none from before the load survive.
        painter->ResetStencils();
        // A missing, unreadable or negative amount makes the loop below run zero times.
        const int count = s.value(stateKey("StencilAmount"), 0).toInt();
        for (int i = 0; i < count && i < kStencilKeepLimit; ++i) {
            SStencil st;
            const QString prefix = QString::asprintf("PostProcessingDock/Stencil%d/", i);
            // The fallback is the value of a freshly constructed SStencil and applies only to a
            // missing key. A key that is present but unreadable gives 0 through readFloat, not the
            // fallback.
            const auto value = [&](const char* sub, float fallback) {
                const QString key = prefix + QLatin1String(sub);
                return s.contains(key) ? readFloat(s, key) : fallback;
            };
            const float srcx = value("srcx", (float)st.fPntSrcPosRel.x()), srcy = value("srcy", (float)st.fPntSrcPosRel.y());
            st.fRadiusRel = value("radius", st.fRadiusRel);
            st.fOpacity = value("opacity", st.fOpacity);
            st.bFindBestMatch = s.value(prefix + QStringLiteral("findbestmatch"), st.bFindBestMatch).toBool();
            const float dstx = value("dstx", (float)st.fPntDstPosRel.x()), dsty = value("dsty", (float)st.fPntDstPosRel.y());
            st.fPntSrcPosRel = QPointF(srcx, srcy);
            st.fPntDstPosRel = QPointF(dstx, dsty);
            // Written back to the index it was saved under, so the slot numbers stay the same
            // across saving and loading.
            painter->SetStencil(i, st);
        }
    }
    if (auto* stencil = qobject_cast<PPStencilPanel*>(panel(QStringLiteral("InitializeStencilPainter")))) {
        readChecked(s, "StencilActive", stencil->m_pStencilActiveButton);
        // Sent on each load, also when the key is missing, so that the engine and the button
        // agree.
        MP_UI_SetStencilActive(stencil->m_pStencilActiveButton->isChecked() ? 1 : 0);
    }
    // 16. Selective painter with its ambient light.
    if (auto* sp = qobject_cast<PPSelectivePainterPanel*>(panel(QStringLiteral("InitializeSelectivePainter")))) {
        readChecked(s, "SelectivePainterActive", sp->m_pSelectivePainterActiveButton);
        readChecked(s, "SelectivePainterOptimize", sp->m_pSelectivePainterOptimizerButton);
        if (PPAmbientLightControls* a = sp->ambientLight()) {
            // The four controls are set first and the area is updated once after them; an update
            // in between would work from a mix of old and new values.
            readRow(s, "m_pSelectivePainterAmbientLightComboBox", a->m_pSelectivePainterAmbientLightComboBox);
            readChecked(s, "m_pSelectivePainterAmbientLightActiveButton", a->m_pSelectivePainterAmbientLightActiveButton);
            readRel(s, "m_pSelectivePainterAmbientLightIntensitySlider", a->m_pSelectivePainterAmbientLightIntensitySlider);
            readRel(s, "m_pSelectivePainterAmbientLightSoftnessSlider", a->m_pSelectivePainterAmbientLightSoftnessSlider);
            a->UpdateSelectivePainterAmbientLightArea();
        }
        MP_UI_SetSelectivePainterActive(sp->m_pSelectivePainterActiveButton->isChecked() ? 1 : 0);
    }
    // 17. Colour module.
    if (auto* cm = qobject_cast<PPColorModulePanel*>(panel(QStringLiteral("InitializeColorModule")))) {
        readChecked(s, "ColorModuleActiveButton", cm->m_pColorModuleActiveButton);
        MP_UI_SetColorModuleActive(cm->m_pColorModuleActiveButton->isChecked() ? 1 : 0);
    }
    // 18. Film grain (the panel updates its controls).
    if (auto* grain = qobject_cast<PPGrainPanel*>(panel(QStringLiteral("InitializeGrainEngine")))) {
        // These buttons are set before the panel's own load, so that its closing refresh already
        // finds them in their stored state.
        readChecked(s, "m_pGrainAnalogResetButton", grain->m_pGrainAnalogResetButton);
        readChecked(s, "m_pGrainAnalogRandomButton", grain->m_pGrainAnalogRandomButton);
        readChecked(s, "m_pGrainFraktalResetButton", grain->m_pGrainFraktalResetButton);
        readChecked(s, "m_pGrainFraktalRandomButton", grain->m_pGrainFraktalRandomButton);
        grain->loadProjectState(s);
    }
    // 19. Virtual Detail.
    if (auto* vd = qobject_cast<PPVirtualDetailPanel*>(panel(QStringLiteral("InitializeVirtualDetailArea")))) {
        readChecked(s, "m_pVirtualDetailResetButton", vd->m_pVirtualDetailResetButton);
        vd->loadProjectState(s);
    }
    // 20. LUT area: the styles list back to its first entry, the keys, then "lut.cube".
    if (HDRLutArea* lut = PPDockLutArea(this)) {
        // Uses the quiet setter; the panel's load further down runs after both the switch and the
        // list are in place.
        readChecked(s, "m_pLUTActiveButton", lut->m_pLUTActiveButton);
        if (QComboBox* styles = lut->m_pLUTDatabaseComboBox; styles && styles->count() > 0) {
            // Blocked so that going back to the first entry does not set off listeners of the
            // list's change signal just before the project's own LUT is loaded. An empty list is
            // left out by the count test.
            const bool blocked = styles->blockSignals(true);
            styles->setCurrentIndex(0);
            styles->blockSignals(blocked);
        }
        lut->loadProjectState(s, projectFolder);
    }
    // 21. Focus peaking, then the information area.
    if (auto* fp = qobject_cast<PPFocusPeakingPanel*>(panel(QStringLiteral("InitializeFocusPeakingArea")))) {
        readChecked(s, "m_pFocusPeakingButton", fp->m_pFocusPeakingButton);
        readRel(s, "m_pFocusPeakingValueSlider", fp->m_pFocusPeakingValueSlider);
        fp->updateFocusPeakingControls();
    }
    updateInfoArea();
    // Must stay last: the snapshot is gathered from the controls as they stand at this moment, and
    // an earlier call would hand runs the values from before the remaining steps.
    publishPanelSnapshot();
}

// A set stencilPainter function takes precedence, and its answer is final: if it returns null, the
// host is not asked. Without the function the host's store is used, or null when there is no host,
// so callers have to test the result.
IPPStencilStore* HDRPostProcessingDockWidget::currentStencilPainter() const {
    if (stencilPainter) return stencilPainter();
    return m_pHost ? m_pHost->StencilStore() : nullptr;
}
