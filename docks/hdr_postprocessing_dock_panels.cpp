// The finishing panels of the post-processing dock: the factories of their construction steps,
// the host the panels call back through (the dock, the program, the presets dock), the names
// the dock's accessors look the panels' controls up by, and the wiring of the panels' signals.
#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>

#include "postprocessing/panels/pp_stack_commands.h"
#include "core/mp_helpers.h"
#include "app/app_state.h"
#include "core/mp_settings.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_lut_area.h"
#include "docks/hdr_postprocessing_dock.h"
#include "gui/gui_buttons.h"
#include "gui/gui_services.h"
#include "gui/gui_window_services.h"
#include "gui/hdrslider.h"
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
#include "postprocessing/panels/pp_optimizer_panel.h"
#include "postprocessing/panels/pp_panel_host.h"
#include "postprocessing/panels/pp_panel_links.h"
#include "postprocessing/pp_blend_modes.h"
#include "postprocessing/panels/pp_structure_panel.h"
#include "postprocessing/panels/pp_virtualdetail_panel.h"
#include "postprocessing/panels/pp_web_anim_panel.h"
#include "postprocessing/pp_postprocessing.h"
#include "series/exposure.h"
#include "series/exposure_series.h"

namespace {

// The panels' view of the dock: the dock's current recipe and recomputation, the presets dock's
// tile renders and the program's images; neutral answers where a part is missing.
class DockPanelHost final : public PPPanelHost {
public:
    // Keeps a plain pointer to the dock without owning it. The dock holds this object in
    // m_pPanelHost, so the reference runs both ways and the adapter is meant to live no longer
    // than its dock.
    explicit DockPanelHost(HDRPostProcessingDockWidget* dock) : m_pDock(dock) {}

    // Asked from the dock again on every call, so a host that is set or removed later is picked up
    // at once. The result may be null, which is why each forwarding method here tests it before
    // use.
    IPostProcessingDockHost* host() const { return m_pDock->host(); }

    bool presetsDockVisible() const override { return host() && host()->PresetsDockVisible(); }
    void stopPreviewGeneration() override {
        if (host()) host()->StopPresetPreviews();
    }
    // The flag is dropped: invalidatePreviews(true) and invalidatePreviews(false) both end in the
    // same InvalidatePresetPreviews call.
    void invalidatePreviews(bool) override {
        if (host()) host()->InvalidatePresetPreviews();
    }
    CPostProcessing* currentPostProcessing() override { return m_pDock->currentPostProcessing(); }
    // Goes through the dock's panelRecompute, which requests a recomputation but does not publish
    // a panel snapshot. A panel whose settings must be published first has to take the route
    // through panelChanged.
    void updateCurrentPostProcessing() override { m_pDock->panelRecompute(); }
    // Both size pointers must be valid, as they are written before the host is tested. Zeroing
    // them first means that without a host the caller gets a null image together with a size of 0
    // x 0 and not leftover values. The two image getters below follow the same rule.
    const u16* getPostProcessedImage(int* width, int* height) override {
        *width = *height = 0;
        return host() ? host()->PostProcessedImage(*width, *height) : nullptr;
    }
    void saveFocusPeakingMask(int width, int height, const u16* mask) override {
        if (host()) host()->SaveFocusPeakingMask(width, height, mask);
    }
    const u16* getCurrentImage(int* width, int* height) override {
        *width = *height = 0;
        return host() ? host()->CurrentImage(*width, *height) : nullptr;
    }
    const u16* getHDRImage(int* width, int* height) override {
        *width = *height = 0;
        return host() ? host()->HDRImage(*width, *height) : nullptr;
    }
    void log(const QString& line) override { m_pDock->panelLog(line); }
    void setUndo() override {
        if (host()) host()->SetUndo();
    }

    // The central preview's switches and view.
    bool isPreviewMode() const override { return AppStateSingleton()->m_bPreviewMode; }
    // Clicks the preview's own button instead of writing m_bPreviewMode, so whatever is connected
    // to that button runs as it does for a user's click. isPreviewMode reads the application
    // state, so the two agree only as far as the button's handler updates it. Without a preview or
    // button nothing happens.
    void togglePreviewMode() override {
        if (g_pImagePreview && g_pImagePreview->m_pPreviewModeButton) g_pImagePreview->m_pPreviewModeButton->click();
    }
    // Answers false when there is no preview or no button, so a caller cannot tell that case from
    // a real-time mode that is switched off.
    bool isRealTimeChecked() const override {
        return g_pImagePreview && g_pImagePreview->m_pRealTimeModeButton &&
               g_pImagePreview->m_pRealTimeModeButton->isChecked();
    }
    void toggleRealTime() override {
        if (g_pImagePreview && g_pImagePreview->m_pRealTimeModeButton) g_pImagePreview->m_pRealTimeModeButton->click();
    }
    bool hasCentralPreview() const override { return g_pImagePreview != nullptr; }
    void saveViewState() override {
        if (g_pImagePreview) g_pImagePreview->saveViewState();
    }
    void restoreViewState() override {
        if (g_pImagePreview) g_pImagePreview->restoreViewState();
    }

    // The program's exposure series, for the copy of the result to the sources.
    CExposureSeries* series() const { return host() ? host()->ExposureSeries() : nullptr; }
    bool hasExposureSeries() const override { return series() != nullptr; }
    // Builds a fresh list on every call, and it is empty when there is no series. The entries
    // refer back to the exposures, at least through the active pointer, so use the list at once
    // and do not keep it across changes to the series.
    std::vector<PPSourceExposure> sourceExposures() override {
        std::vector<PPSourceExposure> list;
        if (CExposureSeries* s = series()) {
            for (CExposure* e : s->m_vecExposures) {
                // Empty slots are skipped, so positions in the list can differ from those in
                // m_vecExposures: with the slots A, null, B the list holds A at 0 and B at 1.
                if (!e) continue;
                PPSourceExposure x;
                x.full = e->m_pImage;
                x.width = e->m_iWidth;
                x.height = e->m_iHeight;
                x.preview = e->m_pPreviewImage;
                x.previewWidth = e->m_iPreviewWidth;
                x.previewHeight = e->m_iPreviewHeight;
                x.dark = e->m_bDark;
                x.flat = e->m_bFlat;
                x.synthetic = e->m_bSynthetic;
                // Takes the address of the flag, unlike the dark, flat and synthetic values above.
                // Writing through x.active switches the exposure in the series itself, and the
                // pointer is valid only while that exposure exists.
                x.active = &e->m_bActive;
                x.name = e->GetFileName();
                list.push_back(x);
            }
        }
        return list;
    }
    void updateSyntheticExposures() override {
        if (CExposureSeries* s = series()) s->UpdateSyntheticExposures();
    }
    void calcSeriesHDRImage(bool force, bool unused) override {
        if (CExposureSeries* s = series()) s->CalcHDRImage(force, unused);
    }
    // Both arguments are ignored and true is passed as the first argument, the one
    // calcSeriesHDRImage fills from its force flag. Even recalculateHDR(false, false) therefore
    // asks for a forced calculation.
    void recalculateHDR(bool, bool) override {
        if (CExposureSeries* s = series()) s->CalcHDRImage(true);
    }

private:
    HDRPostProcessingDockWidget* m_pDock;
};

// Returns the object with its own type, so the call can wrap a new expression and still give
// access to the members of the concrete panel. A null object is passed through unnamed, which lets
// the naming functions below hand over controls that a panel did not create.
template <typename T>
T* named(T* object, const QString& name) {
    if (object) object->setObjectName(name);
    return object;
}
// Puts the dock's prefix in front of a key: dockKey("Radar") gives "PostProcessingDock/Radar".
// Some controls are named without this prefix, so a lookup has to use exactly the form chosen at
// the naming call.
QString dockKey(const char* key) { return QStringLiteral("PostProcessingDock/") + QLatin1String(key); }

// The controls the dock's accessors, project reset and information assistant read by name.
void nameColorTones(PPColorTonesPanel* p) {
    // Tone buttons are numbered from 1, both in the panel and in the names: toneButton(1) becomes
    // "PostProcessingDock/ColorTonesTyp1". Starting at 0 would shift every name by one against the
    // lookups.
    for (int k = 1; k <= kPPColorToneCount; ++k) named(p->toneButton(k), dockKey("ColorTonesTyp") + QString::number(k));
    named(p->opacitySlider(), dockKey("ColorTonesSlider1"));
    named(p->saturationSlider(), dockKey("ColorTonesSlider2"));
    named(p->hueSlider(), dockKey("ColorTonesSlider3"));
    named(p->protectComboBox(), dockKey("m_pColorTonesProtectComboBox"));
    named(p->resetButton(), QStringLiteral("m_pColorTonesResetButton"));
}
void nameVirtualDetail(PPVirtualDetailPanel* p) {
    // The array counts from 0 but the names count from 1, so m_pVirtualDetailCatButton[0] is named
    // "m_pVirtualDetailCat1Button".
    for (int i = 0; i < kPPVirtualDetailCategories; ++i)
        named(p->m_pVirtualDetailCatButton[i], QStringLiteral("m_pVirtualDetailCat%1Button").arg(i + 1));
    // Matched to the sliders purely by position: valueSlider(0) becomes
    // "m_pVirtualDetailStrengthSlider" and valueSlider(7) "m_pVirtualDetailPurpleSlider". The
    // order here has to follow the slider order of the panel, or a lookup returns the wrong
    // control without any error.
    const char* const names[8] = {"Strength", "Grey", "Red", "Yellow", "Green", "Cyan", "Blue", "Purple"};
    for (int i = 0; i < 8; ++i)
        named(p->valueSlider(i), QStringLiteral("m_pVirtualDetail%1Slider").arg(QLatin1String(names[i])));
    named(p->m_pVirtualDetailResetButton, QStringLiteral("m_pVirtualDetailResetButton"));
}
void nameGrain(PPGrainPanel* p) {
    for (int k = 1; k <= 6; ++k) named(p->m_pGrainAnalogFormButton[k - 1], QStringLiteral("m_pGrainAnalogFormButton%1").arg(k));
    named(p->m_pGrainAnalogResetButton, QStringLiteral("m_pGrainAnalogResetButton"));
    named(p->m_pGrainFraktalResetButton, QStringLiteral("m_pGrainFraktalResetButton"));
}
void nameFocusPeaking(PPFocusPeakingPanel* p) {
    named(p->m_pFocusPeakingButton, QStringLiteral("m_pFocusPeakingButton"));
    named(p->m_pFocusPeakingValueSlider, QStringLiteral("m_pFocusPeakingValueSlider"));
    // This name does not follow the member's name as the two above do, so searching for
    // "m_pFocusPeakingResetButton" would not find the button.
    named(p->m_pFocusPeakingResetButton, QStringLiteral("ResetFocusPeaking"));
}
void nameSelectivePainter(PPSelectivePainterPanel* p) {
    named(p->m_pSelectivePainterOptimizerButton, dockKey("SelectivePainterOptimize"));
    named(p->m_pSelectivePainterActiveButton, dockKey("SelectivePainterActive"));
    // The ambient light controls are optional. When the panel has none, their names simply do not
    // exist and a lookup by name finds nothing.
    if (PPAmbientLightControls* a = p->ambientLight()) {
        named(a->m_pSelectivePainterAmbientLightComboBox, QStringLiteral("m_pSelectivePainterAmbientLightComboBox"));
        named(a->m_pSelectivePainterAmbientLightActiveButton,
              QStringLiteral("m_pSelectivePainterAmbientLightActiveButton"));
        named(a->m_pSelectivePainterAmbientLightIntensitySlider,
              QStringLiteral("m_pSelectivePainterAmbientLightIntensitySlider"));
        named(a->m_pSelectivePainterAmbientLightSoftnessSlider,
              QStringLiteral("m_pSelectivePainterAmbientLightSoftnessSlider"));
    }
}

// The panels that announce a change with the stop / recompute / invalidate sequence.
template <typename Panel>
void connectChangeSequence(Panel* p, HDRPostProcessingDockWidget* dock) {
    // Works for any panel class that has these three signals. The dock is the context object of
    // the lambdas, so Qt drops the connections when either the panel or the dock is destroyed.
    // panelHost() is called at each signal and not captured.
    QObject::connect(p, &Panel::stopPreviewGeneration, dock, [dock] { dock->panelHost()->stopPreviewGeneration(); });
    QObject::connect(p, &Panel::changed, dock, &HDRPostProcessingDockWidget::panelChanged);
    QObject::connect(p, &Panel::invalidatePreviews, dock, [dock](bool all) { dock->panelHost()->invalidatePreviews(all); });
}

// Evaluated when a factory runs, not when the table is built, so each panel receives the width
// that applies at its own construction.
int screen() { return MP_UI_GetScreenWidth(); }

// Ties a construction step to the function that builds its panel. The step string is also the key
// that panel() is asked for further down, so renaming a step here means changing those lookups
// too; otherwise they yield null and the dependent code is skipped silently.
struct DockPanelFactoryEntry {
    const char* step;
    PPDockPanelFactory factory;
};

// Returns a new table on every call, which lets plugFinishingPanels move the functions out of it.
// The lambdas capture nothing and receive the dock as an argument, so the same table serves any
// dock.
std::vector<DockPanelFactoryEntry> finishingPanelFactories() {
    using Dock = HDRPostProcessingDockWidget;
    return {
        {"InitializeExportArea",
         [](Dock* d) -> QWidget* {
             auto* p = named(new PPExportArea(d), QStringLiteral("PPExportArea"));
             // The names the dock's style refresh looks the buttons up by.
             named(p->lightroomButton(), QStringLiteral("ExportLightroom"));
             named(p->photoshopButton(), QStringLiteral("ExportPhotoshop"));
             named(p->photoshopElementsButton(), QStringLiteral("ExportPhotoshopElements"));
             named(p->cancelButton(), QStringLiteral("ExportCancel"));
             return p;
         }},
        {"InitializeRadarLabel",
         [](Dock* d) -> QWidget* {
             auto* p = new PPMagnifierPanel(screen(), d);
             named(p, dockKey("Radar"));
             named(static_cast<QLabel*>(p->radarLabel()), QStringLiteral("m_pRadarLabel"));
             return p;
         }},
        {"InitializeGreyConversion",
         [](Dock* d) -> QWidget* {
             auto* p = new PPGreyConversionPanel(screen(), d);
             // This panel takes a bundle of functions instead of the PPPanelHost pointer that
             // others receive. It is assigned after construction, so the panel's constructor
             // cannot rely on it yet.
             p->host = d->panelLinks();
             return p;
         }},
        {"InitializeFilmtypes",
         [](Dock* d) -> QWidget* {
             // A path set through filmTypeFile() takes precedence over the default one. It is read
             // while the panel is being built, so a later change does not alter the path this
             // panel was given.
             auto* p = new PPFilmTypePanel(
                 Dock::filmTypeFile().isEmpty() ? PPFilmTypeFilePath() : Dock::filmTypeFile(), screen(), d);
             named(p->comboBox(), dockKey("FilmTypeComboBox"));
             connectChangeSequence(p, d);
             d->connectFilmTypeBrowser(p);
             return p;
         }},
        {"InitializeMultipleTonemapping",
         [](Dock* d) -> QWidget* {
             auto* p = new PPLightEffectPanel(screen(), d);
             p->host = d->panelLinks();
             return p;
         }},
        {"InitializeStructureDetection",
         [](Dock* d) -> QWidget* {
             auto* p = new PPStructurePanel(screen(), d);
             p->host = d->panelLinks();
             return p;
         }},
        {"InitializeHSLBlendArea",
         [](Dock* d) -> QWidget* {
             auto* p = new PPHSLBlendPanel(d->panelHost(), screen(), d);
             named(p->m_pHSLBlendSlider, dockKey("HSLBlendValue"));
             return p;
         }},
        {"InitializeColorTones",
         [](Dock* d) -> QWidget* {
             auto* p = new PPColorTonesPanel(screen(), d);
             nameColorTones(p);
             connectChangeSequence(p, d);
             return p;
         }},
        {"InitializeVirtualDetailArea",
         [](Dock* d) -> QWidget* {
             auto* p = new PPVirtualDetailPanel(screen(), d);
             nameVirtualDetail(p);
             connectChangeSequence(p, d);
             return p;
         }},
        {"InitializeGrainEngine",
         [](Dock* d) -> QWidget* {
             auto* p = new PPGrainPanel(screen(), d);
             nameGrain(p);
             // Only the changed signal is wired here. The grain panel does not go through
             // connectChangeSequence, so no stop or invalidate signal of its own is connected at
             // this point.
             QObject::connect(p, &PPGrainPanel::changed, d, &Dock::panelChanged);
             return p;
         }},
        {"InitializeSelectivePainter",
         [](Dock* d) -> QWidget* {
             auto* p = new PPSelectivePainterPanel(d->panelHost(), screen(), d);
             nameSelectivePainter(p);
             return p;
         }},
        {"InitializeColorModule",
         [](Dock* d) -> QWidget* {
             auto* p = new PPColorModulePanel(d->panelHost(), screen(), d);
             named(p->m_pColorModuleActiveButton, dockKey("ColorModuleActiveButton"));
             return p;
         }},
        {"InitializeLUTArea",
         [](Dock* d) -> QWidget* {
             auto* p = new HDRLutArea(screen(), d);
             p->host = d->panelHost();
             IPostProcessingDockHost* h = d->host();
             GUI::IWindowServices* s = d->windowServices();
             // The callbacks in this block need the host or the window services, and they are set
             // only when both exist. With just one of them present, the panel keeps its defaults
             // for all of these members, while the variant chooser and the reset below are still
             // set.
             if (h && s) {
                 p->userSettingsPath = s->UserSettingsPath();
                 // The lambdas in this block keep the h and s pointers obtained now, unlike
                 // DockPanelHost, which asks the dock each time. Both objects must outlive the
                 // panel, and a host exchanged later is not seen by these callbacks.
                 p->loadImageToRGB48 = [h](const QString& file, int width, int height, u16* destination, int* fw,
                                           int* fh) {
                     return h->LoadImageToRGB48(file, width, height, destination, fw, fh);
                 };
                 p->writeImage = [h](const QString& file, const u16* pixels, int width, int height) {
                     return h->WriteImage(file, pixels, width, height);
                 };
                 p->resolveStyleTokens = [s](const QString& sheet) { return s->ResolveStyleTokens(sheet); };
                 p->greenButtonStyle = [s](QPushButton* b) { s->SetGreenButtonStyle(b); };
                 p->redButtonStyle = [s](QPushButton* b) { s->SetRedButtonStyle(b); };
                 p->getLastSaveValue = [h](const QString& key) { return h->LastSaveValue(key); };
                 p->setLastSaveValue = [h](const QString& key, const QString& value) {
                     h->SetLastSaveValue(key, value);
                 };
                 p->reportUsage = [s](const char* code) { s->ReportUsageEvent(QString::fromLatin1(code)); };
                 p->selectImageFile = [h] { return h->SelectImageFileToOpen(); };
             }
             // The thumbnails go to the window's variant browser, looked up at each run.
             p->chooseVariant = [d](const std::vector<PPLayerModeVariant>& variants, const QStringList& names, int current) {
                 // Without a hook the answer is -1, which cannot be a valid index into the
                 // variants.
                 return d->viewHooks.chooseLayerMode ? d->viewHooks.chooseLayerMode(variants, names, current) : -1;
             };
             // After a LUT from the image difference the dock's other editing state is reset; the
             // new LUT stays.
             p->resetEditingState = [d] {
                 // The stack commands are fetched at each call and may be null, in which case
                 // nothing is reset.
                 if (PPStackCommands* commands = d->stackCommands()) commands->resetEditingState(false);
             };
             // Runs after the settings path and callbacks are assigned, so whatever the scan and
             // the refresh take from them is already in place. The scan comes first so that the
             // refresh can show its result.
             p->rescanLUTDatabase();
             p->updateLUTArea();
             return p;
         }},
        {"InitializeStencilPainter",
         [](Dock* d) -> QWidget* {
             auto* p = new PPStencilPanel(d->panelHost(), screen(), d);
             named(p->m_pStencilActiveButton, QStringLiteral("m_pStencilActiveButton"));
             return p;
         }},
        {"InitializeFocusPeakingArea",
         [](Dock* d) -> QWidget* {
             auto* p = new PPFocusPeakingPanel(d->panelHost(), screen(), d);
             nameFocusPeaking(p);
             return p;
         }},
        {"InitializeWebAnimArea",
         [](Dock* d) -> QWidget* {
             auto* p = named(new PPWebAnimPanel(screen(), d), dockKey("WebAnim"));
             named(p->m_pWebAnimQualitySlider, QStringLiteral("m_pWebAnimQualitySlider"));
             named(p->m_pWebAnimAuthorLineEdit, QStringLiteral("m_pWebAnimAuthorLineEdit"));
             named(p->m_pWebAnimTitleLineEdit, QStringLiteral("m_pWebAnimTitleLineEdit"));
             return p;
         }},
    };
}

}  // namespace

void HDRPostProcessingDockWidget::plugFinishingPanels() {
    // The loop variable is a non-const reference so that each function can be moved out of the
    // temporary table, which lives until the loop ends.
    for (DockPanelFactoryEntry& e : finishingPanelFactories()) setPanelFactory(QLatin1String(e.step), std::move(e.factory));
}

// Walks the same table just for its step names and replaces each factory with null. An entry added
// to the table is therefore covered by both plugging and unplugging.
void HDRPostProcessingDockWidget::unplugFinishingPanels() {
    for (const DockPanelFactoryEntry& e : finishingPanelFactories()) setPanelFactory(QLatin1String(e.step), nullptr);
}

// Returns a reference to one string shared by all docks, so callers set the path by assigning to
// the result. While it is empty, the film type factory uses the default path.
QString& HDRPostProcessingDockWidget::filmTypeFile() {
    static QString file;
    return file;
}

// Creates the adapter on first use and then returns the same object, so panels built at different
// steps share one host. The dock keeps ownership; callers must not delete the pointer.
PPPanelHost* HDRPostProcessingDockWidget::panelHost() {
    if (!m_pPanelHost) m_pPanelHost = std::make_unique<DockPanelHost>(this);
    return m_pPanelHost.get();
}

// Every call returns a new bundle, but its functions read the dock's members only when they run. A
// panel that stored the links at construction therefore still sees a recipe or host that is
// exchanged later. The functions capture the dock, so they must not be called after it is gone.
PPPanelLinks HDRPostProcessingDockWidget::panelLinks() {
    PPPanelLinks links;
    links.currentPostProcessing = [this] { return m_pCurrentPostProcessing; };
    // Without a host this gives an empty list, so a caller can loop over the result without a
    // separate test.
    links.presetTiles = [this] { return m_pHost ? m_pHost->PresetTiles() : std::vector<CPostProcessing*>(); };
    links.stopPreviewGeneration = [this] { panelHost()->stopPreviewGeneration(); };
    links.invalidatePreviews = [this](bool all) { panelHost()->invalidatePreviews(all); };
    links.updateCurrentPostProcessing = [this] { panelRecompute(); };
    return links;
}

// The snapshot is published first; in the opposite order a recomputation could be requested while
// the previous settings were still the published ones. The recompute step receives the panel host,
// whose updateCurrentPostProcessing leads back to panelRecompute.
void HDRPostProcessingDockWidget::panelChanged() {
    publishPanelSnapshot();
    PPPanel::recompute(panelHost());
}

void HDRPostProcessingDockWidget::panelRecompute() { requestRecompute(); }

void HDRPostProcessingDockWidget::panelLog(const QString& line) const { log(line); }

void HDRPostProcessingDockWidget::webAnimSaveButtonClicked() { webAnimExport(false); }

void HDRPostProcessingDockWidget::webAnimVideoSaveButtonClicked() { webAnimExport(true); }

// Shared by both save buttons. The values come from the web animation panel, and without that
// panel nothing is exported. A hook that is set takes over completely, and the host is asked only
// when there is none.
void HDRPostProcessingDockWidget::webAnimExport(bool video) {
    const auto* p = qobject_cast<PPWebAnimPanel*>(panel(QStringLiteral("InitializeWebAnimArea")));
    if (!p) return;
    const int quality = p->quality();
    const QString author = p->author(), title = p->title();
    // Picks the hook by the kind of export and tests whether it is set. With video true and only
    // createWebAnimation set, the chosen hook is the empty createAnimationVideo, so the call falls
    // through to the host's CreateAnimationVideo.
    if (const auto& hook = video ? createAnimationVideo : createWebAnimation) {
        hook(quality, author, title);
        return;
    }
    if (!m_pHost) return;
    if (video)
        m_pHost->CreateAnimationVideo(quality, author, title);
    else
        m_pHost->CreateWebAnimation(quality, author, title);
}

// Must run once the panels exist, because each one is looked up here a single time and its pointer
// is captured by the row's test. A step whose panel is absent or of another class just leaves its
// row unset. Without an information assistant the method returns early, and then the link from
// focus peaking to the selective painter is not made either.
void HDRPostProcessingDockWidget::connectPluggedPanels() {
    auto* assistant = qobject_cast<PPInfoAssistantPanel*>(m_pInfoArea);
    if (!assistant) return;
    // An indicator goes back to the finish mode.
    connect(assistant, &PPInfoAssistantPanel::finishModeRequested, this, [this] {
        // The test matters because clicking a checkable button that is already checked can switch
        // it off again.
        if (!m_pFinishModeButton->isChecked()) m_pFinishModeButton->click();
    });
    const auto* film = qobject_cast<PPFilmTypePanel*>(panel(QStringLiteral("InitializeFilmtypes")));
    // Film type 0 counts as no film, so the row is active for any other value. The reset button is
    // handed over with the test.
    if (film)
        assistant->setRow(ePP_INFO_FILMTYPE, [film] { return film->currentFilmType() != 0; }, film->resetButton());
    // The row counts as active as soon as one switch is on: the flags false, true, false give
    // true, and all false gives false. No reset button is supplied for this row.
    if (auto* opt = qobject_cast<PPOptimizerPanel*>(panel(QStringLiteral("InitializeOptimizerArea"))))
        assistant->setRow(ePP_INFO_OPTIMIZER, [opt] {
            const PPOptimizerSettings s = opt->settings();
            for (bool on : s.on)
                if (on) return true;
            return false;
        }, nullptr);
    if (auto* hsl = qobject_cast<PPHSLBlendPanel*>(panel(QStringLiteral("InitializeHSLBlendArea"))))
        assistant->setRow(ePP_INFO_HSLBLEND, [hsl] { return hsl->isActive(); }, hsl->m_pHSLBlendResetButton);
    // Index 0 means that no tone is chosen, which fits the tone buttons being numbered from 1.
    if (auto* tones = qobject_cast<PPColorTonesPanel*>(panel(QStringLiteral("InitializeColorTones"))))
        assistant->setRow(ePP_INFO_COLORTONE, [tones] { return tones->colorToneIndex() != 0; }, tones->resetButton());
    if (auto* vd = qobject_cast<PPVirtualDetailPanel*>(panel(QStringLiteral("InitializeVirtualDetailArea"))))
        assistant->setRow(ePP_INFO_VIRTUALDETAIL, [vd] { return vd->isVirtualDetailActive(); },
                          vd->m_pVirtualDetailResetButton);
    if (auto* grain = qobject_cast<PPGrainPanel*>(panel(QStringLiteral("InitializeGrainEngine")))) {
        // The enabled state of the reset button serves as the test, so the panel has to keep that
        // button enabled exactly while there is something to reset. In Qt a widget inside a
        // disabled parent also reports itself as disabled, so disabling the whole panel makes the
        // row read as inactive.
        assistant->setRow(ePP_INFO_GRAIN_NATURAL, [grain] { return grain->m_pGrainAnalogResetButton->isEnabled(); },
                          grain->m_pGrainAnalogResetButton);
        // The same panel feeds a second row, so analog and fractal grain are shown and reset
        // separately.
        assistant->setRow(ePP_INFO_GRAIN_FRACTAL, [grain] { return grain->m_pGrainFraktalResetButton->isEnabled(); },
                          grain->m_pGrainFraktalResetButton);
    }
    if (auto* fp = qobject_cast<PPFocusPeakingPanel*>(panel(QStringLiteral("InitializeFocusPeakingArea")))) {
        assistant->setRow(ePP_INFO_FOCUSPEAKING, [fp] { return fp->m_pFocusPeakingResetButton->isEnabled(); },
                          fp->m_pFocusPeakingResetButton);
        // Lets the focus peaking panel open the selective painter without knowing its class. The
        // callback is set only when both panels exist, so it stays at its default otherwise.
        if (auto* sp = qobject_cast<PPSelectivePainterPanel*>(panel(QStringLiteral("InitializeSelectivePainter"))))
            fp->selectivePainterOpen = [sp](bool transfer, bool direct) { sp->selectivePainterOpen(transfer, direct); };
    }
}

// Resets quality, color mode, analog grain and fractal grain one after the other, since the panel
// has a separate reset for each. When the grain panel has not been built, the call does nothing.
void HDRPostProcessingDockWidget::resetGrainControls() {
    if (auto* grain = qobject_cast<PPGrainPanel*>(panel(QStringLiteral("InitializeGrainEngine")))) {
        grain->resetGrainQuality();
        grain->resetGrainColorMode();
        grain->resetAnalogGrain();
        grain->resetFractalGrain();
    }
}

void HDRPostProcessingDockWidget::updateGrainControls() {
    if (auto* grain = qobject_cast<PPGrainPanel*>(panel(QStringLiteral("InitializeGrainEngine"))))
        grain->updateGrainControls();
}

void HDRPostProcessingDockWidget::resetVirtualDetail() {
    if (auto* vd = qobject_cast<PPVirtualDetailPanel*>(panel(QStringLiteral("InitializeVirtualDetailArea"))))
        vd->resetVirtualDetail();
}
