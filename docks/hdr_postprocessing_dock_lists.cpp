// The post-processing dock's operator lists, stack commands, editing-mode buttons and
// information assistant (the panels of postprocessing/panels/ in their construction steps), the
// filters of the two catalogue lists, real-time playback of a slider and the layer-mode browser.
#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include "app/app_state.h"
#include "postprocessing/panels/pp_filmtype_panel.h"
#include "postprocessing/panels/pp_optimizer_panel.h"
#include "core/mp_settings.h"
#include "docks/hdr_image_preview.h"
#include "core/mp_helpers.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/pp_list_widgets.h"
#include "framework/mp_kernel_props.h"
#include "gui/gui_buttons.h"
#include "gui/hdrcollapsible.h"
#include "gui/hdrslider.h"
#include "postprocessing/panels/pp_info_assistant.h"
#include "postprocessing/panels/pp_operator_lists_panel.h"
#include "postprocessing/panels/pp_stack_commands.h"
#include "postprocessing/pp_blend_modes.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

// The effect list's context actions (1 enhance ... 7 mask, 8 panorama) and the panel's category
// toggles.
int listsCategoryOfAction(int act) {
    switch (act) {
        case 1: return PPOperatorListsPanel::eENHANCE;
        case 2: return PPOperatorListsPanel::eGEOMETRY;
        case 3: return PPOperatorListsPanel::eEXPOSURE;
        case 4: return PPOperatorListsPanel::eCOLORIZE;
        case 5: return PPOperatorListsPanel::eSMOOTH;
        case 6: return PPOperatorListsPanel::eARTISTIC;
        case 7: return PPOperatorListsPanel::eMASK;
        case 8: return PPOperatorListsPanel::ePANORAMA;
        default: return -1;
    }
}

// Real-time playback: 1500 steps, a render budget of 3.5 ms per step.
constexpr int kPlaybackSteps = 1500;
// A render longer than this is paid off by the following steps, 3.5 ms each, which move the slider
// without rendering: after a 10 ms render the balance falls to 6.5 and then 3.0, so two steps are
// skipped and the third renders.
constexpr double kPlaybackStepMs = 3.5;

}  // namespace

// ---- Construction steps -------------------------------------------------------------------------

void HDRPostProcessingDockWidget::InitializeEditingMode() {
    m_pModeButtons = new PPEditingModeButtons(MP_UI_GetScreenWidth(), this);
    m_pModeButtons->setObjectName(QStringLiteral("PPPanel/InitializeEditingMode"));
    m_pFinishModeButton = m_pModeButtons->m_pFinishModeButton;
    m_pExpertModeButton = m_pModeButtons->m_pExpertModeButton;
    m_pFinishModeButton->setObjectName(QStringLiteral("m_pFinishModeButton"));
    m_pExpertModeButton->setObjectName(QStringLiteral("m_pExpertModeButton"));
    // Wraps the dock's updateEditingMode to log how long it took and which mode is in force
    // afterwards; modeButtonClicked calls the method directly and so bypasses this log line.
    m_pModeButtons->updateEditingMode = [this] {
        const double timer = MP_TimerNow();
        updateEditingMode();
        log(QStringLiteral(" %1 ms - SetupDockWidgetByMode (%2)")
                .arg(MP_TimerElapsedMs(timer), 0, 'f', 1)
                .arg(isExpertMode() ? QLatin1String("expert") : QLatin1String("finish")));
    };
    m_pModeButtons->updateInfoArea = [this] { updateInfoArea(); };
    m_pContentLayout->addWidget(m_pModeButtons);
    m_panels.insert(QStringLiteral("InitializeEditingMode"), m_pModeButtons);
}

void HDRPostProcessingDockWidget::InitializeExpertInfoArea() {
    const QString step = QStringLiteral("InitializeExpertInfoArea");
    auto* assistant = new PPInfoAssistantPanel(MP_UI_GetScreenWidth(), this);
    assistant->setObjectName(QStringLiteral("PPPanel/") + step);
    m_pInfoArea = assistant;
    m_pContentLayout->addWidget(assistant);
    m_panels.insert(step, assistant);
}

// Gets the panel back from m_pInfoArea by a checked cast; the result is null when that holds no
// assistant, so the callers here test it first.
PPInfoAssistantPanel* HDRPostProcessingDockWidget::infoAssistant() const {
    return qobject_cast<PPInfoAssistantPanel*>(m_pInfoArea);
}
QLabel* HDRPostProcessingDockWidget::infoRowLabel(int row) const {
    PPInfoAssistantPanel* a = infoAssistant();
    return a && row >= 0 && row < ePP_INFO_COUNT ? a->rowLabel(row) : nullptr;
}
QLabel* HDRPostProcessingDockWidget::noSpecialFunctionsLabel() const {
    PPInfoAssistantPanel* a = infoAssistant();
    return a ? a->m_pInfoAreaNoneLabel : nullptr;
}

void HDRPostProcessingDockWidget::InitializeTonemappingPostprocessList() {
    const QString step = QStringLiteral("InitializeTonemappingPostprocessList");
    // The panel gets its two lists from this factory, so it can hold the dock's own list classes
    // while handling them as QListWidget. Each list is constructed with the dock and then moved
    // under the given parent, which owns it from then on through Qt's parent relation.
    m_pListsPanel = new PPOperatorListsPanel(MP_UI_GetScreenWidth(), this, [this](QWidget* parent, bool effects) {
        QListWidget* list = effects ? static_cast<QListWidget*>(new HDRPostProcessListWidget(this))
                                    : static_cast<QListWidget*>(new HDRTonemappingListWidget(this));
        list->setParent(parent);
        return list;
    });
    m_pListsPanel->setObjectName(QStringLiteral("PPPanel/") + step);
    // These downcasts are unchecked and hold only because the factory above creates the matching
    // class for each flag; a change on one side needs the same on the other.
    m_pTonemappingList = static_cast<HDRTonemappingListWidget*>(m_pListsPanel->m_pTonemappingList);
    m_pEffectList = static_cast<HDRPostProcessListWidget*>(m_pListsPanel->m_pPostProcessList);
    m_pTonemappingList->setObjectName(QStringLiteral("m_pTonemappingList"));
    m_pEffectList->setObjectName(QStringLiteral("m_pEffectList"));
    m_pTonemappingSection = m_pListsPanel->m_pToneMappingSection;
    m_pEffectSection = m_pListsPanel->m_pPostProcessSection;
    m_pTonemappingSection->setObjectName(QStringLiteral("PostProcessingDock/Tonemapping"));
    m_pEffectSection->setObjectName(QStringLiteral("PostProcessingDock/PostProcess"));
    // The names the project reset and the context menu's icons look the row buttons up by.
    m_pListsPanel->m_pAllFiltersButton->setObjectName(QStringLiteral("FilterListAllActive"));
    m_pListsPanel->m_pNoFiltersButton->setObjectName(QStringLiteral("FilterListAllInActive"));
    PPOperatorListsPanel* panel = m_pListsPanel;
    m_pEffectList->categoryButton = [panel](int act) -> QAbstractButton* {
        const int c = listsCategoryOfAction(act);
        return c < 0 ? nullptr : panel->m_pCategoryButton[c];
    };
    // The filters read the catalogue entry of an item: its name, panorama flag and the
    // importance class of its kernel; the category stays the item's colour.
    m_pListsPanel->itemInfo = [this](const QListWidgetItem* item) {
        PPListItemInfo info;
        info.name = item->text();
        // The category is found by comparing the item's background with the eight operator
        // colours; the first match wins, and -1 stays when there is none.
        info.category = -1;
        const QColor colour = item->background().color();
        for (int t = 0; t < 8; ++t)
            if (OperatorTypeColors[t] == colour) {
                info.category = t;
                break;
            }
        const quint32 id = item->data(Qt::UserRole).toUInt();
        // An item whose id is not in the catalogue keeps its displayed text as the name, counts as
        // no panorama operator and is put in kernel class 3.
        if (m_catalogue.containsId(id)) {
            const PPOperator& op = m_catalogue.templateOperator(m_catalogue.catalogueIndexOf(id));
            info.name = op.name;
            info.pano = op.bPano;
            info.kernelClass = MP_GetKernelClass(op.Kernel.toLatin1().constData());
        } else {
            info.pano = false;
            info.kernelClass = 3;
        }
        return info;
    };
    // The effect list's context actions click the buttons of the same name.
    QPushButton* const* c = m_pListsPanel->m_pCategoryButton;
    using List = HDRPostProcessListWidget;
    // Pairs each context signal with the button that does the same filtering. Connecting it to
    // click() sends menu and button through one path, including the toggling of a checkable
    // button; click() does nothing on a disabled button.
    const std::pair<void (List::*)(), QAbstractButton*> actions[] = {
        {&List::contextFilterAll, m_pListsPanel->m_pAllFiltersButton},
        {&List::contextFilterEnhance, c[PPOperatorListsPanel::eENHANCE]},
        {&List::contextFilterGeometry, c[PPOperatorListsPanel::eGEOMETRY]},
        {&List::contextFilterExposure, c[PPOperatorListsPanel::eEXPOSURE]},
        {&List::contextFilterColorize, c[PPOperatorListsPanel::eCOLORIZE]},
        {&List::contextFilterSmooth, c[PPOperatorListsPanel::eSMOOTH]},
        {&List::contextFilterArtistic, c[PPOperatorListsPanel::eARTISTIC]},
        {&List::contextFilterMask, c[PPOperatorListsPanel::eMASK]},
        {&List::contextFilterPanorama, c[PPOperatorListsPanel::ePANORAMA]},
        {&List::contextFilterNone, m_pListsPanel->m_pNoFiltersButton}};
    for (const auto& [signal, button] : actions) connect(m_pEffectList, signal, button, &QAbstractButton::click);
    connectHighlight(m_pListsPanel, &PPOperatorListsPanel::highlightRequested);
    m_pContentLayout->addWidget(m_pListsPanel);
    m_panels.insert(step, m_pListsPanel);
}

// Must run after the stack group box and the activation buttons exist, since their pointers are
// taken here and not looked up later. The lists panel is optional: without it the stack commands
// get no filter button row.
void HDRPostProcessingDockWidget::InitializeStackCommands(QLayout* layout) {
    m_pStackCommands = new PPStackCommands(panelHost(), MP_UI_GetScreenWidth(), m_pStackGroupBox);
    m_pStackCommands->setObjectName(QStringLiteral("PPPanel/StackCommands"));
    m_pPanoramaCheckBox = m_pStackCommands->m_pPanoramaCheckBox;
    m_pRadiusDisplayButton = m_pStackCommands->m_pRadiusDisplayButton;
    m_pCopyToOriginalButton = m_pStackCommands->m_pCopyToOriginalButton;
    m_pPanoramaCheckBox->setObjectName(QStringLiteral("PostProcessingDock/ParnoramaMode"));
    m_pRadiusDisplayButton->setObjectName(QStringLiteral("RadiusDisplay"));
    m_pCopyToOriginalButton->setObjectName(QStringLiteral("Copy2Original"));
    layout->addWidget(m_pStackCommands);
    if (m_pListsPanel) {
        m_pStackCommands->filterButtonRow = m_pListsPanel->m_pFilterButtonRow;
        connect(m_pEffectSection, &HDRCollapsible::collapse, m_pStackCommands, &PPStackCommands::removeFilterButtonMargins);
    }
    // The reset of the editing state acts through the other panels' controls (connectInfoAssistantRows).
    PPEditingStateTargets& t = m_pStackCommands->targets;
    t.deactivateAllOperatorsButton = m_apActivationButtons[3];
    t.updateInfoArea = [this] { updateInfoArea(); };
}

// After the panels are built: the controls the stack commands' reset of the editing state acts
// through, and the information assistant's rows by the controls' names (the plugged panels then
// put in their own conditions).
void HDRPostProcessingDockWidget::connectInfoAssistantRows() {
    PPInfoAssistantPanel* assistant = infoAssistant();
    if (m_pStackCommands) {
        PPEditingStateTargets& t = m_pStackCommands->targets;
        // Searches the dock's children by object name at the moment of the call; a control that
        // does not exist yet stays a null target, which is why the panels must be built first.
        const auto button = [this](const char* name) { return findChild<QAbstractButton*>(QLatin1String(name)); };
        t.selectivePainterActiveButton = button("PostProcessingDock/SelectivePainterActive");
        t.colorModuleActiveButton = button("PostProcessingDock/ColorModuleActiveButton");
        t.stencilActiveButton = button("m_pStencilActiveButton");
        t.colorTonesResetButton = button("m_pColorTonesResetButton");
        t.lutResetButton = button("LUTReset");
        t.hslBlendResetButton = button("m_pHSLBlendResetButton");
        // Unlike the button pointers above, this condition looks its button up at every call, so
        // it follows a button that appears or goes later. It needs both a chosen category and a
        // checked button.
        t.isVirtualDetailActive = [this] {
            const auto* active = findChild<QAbstractButton*>(QStringLiteral("m_pVirtualDetailActiveButton"));
            return virtualDetailCategories() != 0 && active && active->isChecked();
        };
        t.resetVirtualDetail = [this] { resetVirtualDetail(); };
    }
    // The reset targets above are filled before this test, so the stack commands have them even
    // when there is no information panel.
    if (!assistant) return;
    // The conditions by the controls' names; plugged panels replace them with their own.
    const auto checked = [this](const char* name) {
        const auto* b = findChild<QAbstractButton*>(QLatin1String(name));
        return b && b->isChecked();
    };
    const auto enabledButton = [this](const char* name) {
        auto* b = findChild<QAbstractButton*>(QLatin1String(name));
        return b && b->isEnabled();
    };
    // The buttons handed to the rows are resolved once, here, whereas the conditions above search
    // again each time they are evaluated.
    const auto target = [this](const char* name) { return findChild<QAbstractButton*>(QLatin1String(name)); };
    assistant->setRow(ePP_INFO_FILMTYPE, [this] { return currentFilmTypeIndex() != 0; }, nullptr);
    assistant->setRow(ePP_INFO_OPTIMIZER, [checked] { return checked("OptimizerAllActive"); }, nullptr);
    assistant->setRow(ePP_INFO_HSLBLEND, [this] {
        const auto* hsl = findChild<HDRSlider*>(QStringLiteral("PostProcessingDock/HSLBlendValue"));
        // Values below 0.001 of the slider's range count as off, so a tiny remainder does not make
        // the condition true; a missing slider counts as off too.
        return hsl && hsl->GetRelValue() >= 0.001f;
    }, nullptr);
    assistant->setRow(ePP_INFO_COLORTONE, [this] { return colorTonesType() != 0; }, target("m_pColorTonesResetButton"));
    assistant->setRow(ePP_INFO_VIRTUALDETAIL,
                      [this, checked] { return virtualDetailCategories() != 0 && checked("m_pVirtualDetailActiveButton"); },
                      nullptr);
    // The enabled state of the reset button stands in for the grain settings themselves: the
    // condition holds while there is a reset to offer. The LUT and focus peaking rows work the
    // same way.
    assistant->setRow(ePP_INFO_GRAIN_NATURAL, [enabledButton] { return enabledButton("m_pGrainAnalogResetButton"); },
                      target("m_pGrainAnalogResetButton"));
    assistant->setRow(ePP_INFO_GRAIN_FRACTAL, [enabledButton] { return enabledButton("m_pGrainFraktalResetButton"); },
                      target("m_pGrainFraktalResetButton"));
    assistant->setRow(ePP_INFO_LUT, [enabledButton] { return enabledButton("LUTReset"); }, target("LUTReset"));
    assistant->setRow(ePP_INFO_FOCUSPEAKING, [enabledButton] { return enabledButton("ResetFocusPeaking"); },
                      target("ResetFocusPeaking"));
}

// ---- Modes, titles, filters -----------------------------------------------------------------------

void HDRPostProcessingDockWidget::modeButtonClicked() {
    // The two buttons are exclusive: the one clicked is checked, the other not.
    const bool expert = sender() == m_pExpertModeButton;
    // Both states are set explicitly before updateEditingMode runs, so clicking the button that is
    // already checked leaves it checked. A call without a sender selects the finish mode.
    m_pExpertModeButton->setChecked(expert);
    m_pFinishModeButton->setChecked(!expert);
    updateEditingMode();
}

void HDRPostProcessingDockWidget::updateCatalogueListTitles() {
    if (m_pListsPanel) m_pListsPanel->updateListHeader();
}

// The filter runs first so that the header is refreshed after the list has changed; the header
// update also runs when there is no lists panel.
void HDRPostProcessingDockWidget::updateFilterTMList() {
    if (m_pListsPanel) m_pListsPanel->updateFilterTMList();
    updateListHeader();
}

void HDRPostProcessingDockWidget::updateFilterList() {
    if (m_pListsPanel) m_pListsPanel->updateFilterList();
    updateListHeader();
}

void HDRPostProcessingDockWidget::updateInfoArea() {
    if (PPInfoAssistantPanel* assistant = infoAssistant()) assistant->updateInfoArea();
}

// ---- Real-time playback -------------------------------------------------------------------------

bool HDRPostProcessingDockWidget::viewPreviewMode() const {
    // The hook takes precedence over the application state. This query and viewTogglePreviewMode
    // must refer to the same preview, so their two hooks belong together: with only one set, a
    // caller would read one state and switch another.
    if (viewHooks.previewMode) return viewHooks.previewMode();
    return AppStateSingleton()->m_bPreviewMode;
}

// Switches by clicking the preview's own button, so that button's handlers do the work. With
// neither hook nor button nothing changes.
void HDRPostProcessingDockWidget::viewTogglePreviewMode() {
    if (viewHooks.togglePreviewMode)
        viewHooks.togglePreviewMode();
    else if (g_pImagePreview && g_pImagePreview->m_pPreviewModeButton)
        g_pImagePreview->m_pPreviewModeButton->click();
}

void HDRPostProcessingDockWidget::viewProcessEvents() {
    if (viewHooks.processEvents)
        viewHooks.processEvents();
    else
        QCoreApplication::processEvents();
}

// Establishes what playSlider takes for granted: a current row inside the list, a catalogue that
// is not empty and a built page. The sender's position in apSliderButton is the index of the
// slider to play.
void HDRPostProcessingDockWidget::sliderButtonPressed() {
    const int row = m_pStackList->currentRow();
    if (row < 0 || row >= m_pStackList->count() || m_catalogue.size() == 0) return;
    const int index = catalogueIndexOfRow(row);
    if (!ensurePage(index)) return;
    const PPOperatorControls& controls = m_catalogue.controls(index);
    for (int i = 0; i < controls.apSliderButton.size(); ++i)
        if (controls.apSliderButton[i] && controls.apSliderButton[i] == sender()) {
            playSlider(i);
            return;
        }
}

// Runs the whole playback before it returns and handles events at every step, so other slots can
// change the stack meanwhile. Only the slider index is checked here; the row and the page must
// already be valid, as sliderButtonPressed ensures.
void HDRPostProcessingDockWidget::playSlider(int sliderIndex) {
    const int row = m_pStackList->currentRow();
    const int index = catalogueIndexOfRow(row);
    const PPOperatorControls& controls = m_catalogue.controls(index);
    auto* slider = sliderIndex >= 0 && sliderIndex < controls.apSlider.size()
                       ? qobject_cast<HDRSlider*>(controls.apSlider[sliderIndex])
                       : nullptr;
    if (!slider) return;

    // 1. The variants are computed at preview size: ask to switch preview mode on.
    const bool previewBefore = viewPreviewMode();
    if (!previewBefore) {
        if (!askQuestion(tr("Titel Echtzeit-Wiedergabe"), tr("Message Echtzeit-Wiedergabe nur im Preview Mode"), true))
            return;
        viewTogglePreviewMode();
    }
    // 2. Statistics.
    if (viewHooks.countAnimMode) viewHooks.countAnimMode();
    usage("0407_RealtimePreview");
    // 3. Coarser sampling and a steeper kernel while playing.
    const float sampleRate = MP_UI_GetSampleRate();
    const float kernelExponent = MP_UI_GetKernelExponent();
    // Called at the last step, ahead of the final render, and once more after the loop, where it
    // writes the same saved values again.
    const auto restoreSettings = [&] {
        MP_UI_SetSampleRate(sampleRate);
        MP_UI_SetKernelExponent(kernelExponent);
    };
    MP_UI_SetSampleRate(0.45f);
    // The exponent is only ever raised here: 2.0 becomes 3.5, while 5.0 stays.
    if (kernelExponent < 3.5f) MP_UI_SetKernelExponent(3.5f);
    // 4. The result is shown as after a calculation; the input is held off from here on.
    if (viewHooks.refreshAfterCalculation)
        viewHooks.refreshAfterCalculation();
    else if (g_pImagePreview)
        g_pImagePreview->setRefreshEnabled(true);
    viewProcessEvents();
    MP_UI_SetAnimMode(1);
    // Clears a stop request left from before, which would otherwise end the run at its first step.
    MP_UI_SetStopRequest(0);

    // 5. Up to 1, down to 0 and back to the start; Escape (the stop request) ends the run.
    const float s0 = slider->GetRelValue();
    double lastRenderMs = 0.0;
    for (int k = 0; k < kPlaybackSteps; ++k) {
        // Each step adds 1/750, so 1500 steps cover a way of 2.0. With s0 = 0.4, p reaches 1.0 at
        // k = 449 (the top), 2.0 at k = 1199 (the bottom, set as 2 - p) and 2.4 at k = 1499, which
        // p - 2 maps back to 0.4. The largest p is 3.0, for s0 = 1.
        const float p = s0 + (float)(k + 1) / 750.0f;
        viewProcessEvents();
        // Jumping to the last index instead of leaving the loop keeps the closing work below in
        // one place. p was computed before the jump, so the slider moves on by one small step and
        // not to the end of the run.
        if (MP_UI_GetStopRequest() != 0 || MP_UI_GetAnimMode() == 0) k = kPlaybackSteps - 1;
        const bool last = k == kPlaybackSteps - 1;
        if (p <= 1.0f)
            slider->SetRelValue(p);
        else if (p <= 2.0f)
            slider->SetRelValue(2.0f - p);
        else if (p <= 3.0f)
            slider->SetRelValue(p - 2.0f);
        // The settings go back and the animation mode ends before the last render, so that the
        // final picture is requested with the normal sampling.
        if (last) {
            restoreSettings();
            MP_UI_SetAnimMode(0);
            // After a stop request the slider stays where it was halted. Otherwise it gets the
            // exact s0 back, since the position added up from steps may differ by rounding.
            if (MP_UI_GetStopRequest() == 0) slider->SetRelValue(s0);
            viewProcessEvents();
        }
        // The first step renders because the balance starts at 0, and the last one renders
        // whatever the balance is, so the slider's final value is passed on.
        if (lastRenderMs < kPlaybackStepMs || last) {
            QElapsedTimer timer;
            timer.start();
            CPostProcessing* pp = m_pCurrentPostProcessing;
            // The row may have gone while events ran; the record is looked up anew.
            if (pp && row < (int)pp->m_vOperators.size() && sliderIndex < (int)pp->m_vOperators[(size_t)row].params.size()) {
                pp->m_vOperators[(size_t)row].params[(size_t)sliderIndex].pfValues[0] = slider->GetRelValue();
                const QListWidgetItem* item = m_pStackList->item(row);
                // An operator that is switched off keeps the new value in its record but asks for
                // no recomputation.
                if (item && item->checkState() == Qt::Checked) {
                    pp->m_bModified = true;
                    requestRecompute();
                }
            }
            lastRenderMs = (double)timer.nsecsElapsed() / 1e6;
            // Keeps a divisor of 0 out of the division below. A slider from -100 to 100 with
            // divisor 10 at 0.75 gives (-100 + 150) / 10 = 5; the hint then cuts off any decimals.
            const int divisor = std::max(1, slider->GetDivisor());
            const double value =
                (slider->minimum() + (double)slider->GetRelValue() * (slider->maximum() - slider->minimum())) / divisor;
            const QString hint = slider->captionText() + QStringLiteral(" %1").arg((int)value) + slider->unitText();
            if (viewHooks.hintText)
                viewHooks.hintText(hint);
            else if (g_pImagePreview)
                g_pImagePreview->setHintText(hint);
        } else {
            lastRenderMs -= kPlaybackStepMs;
        }
    }
    // 6. Settings and preview mode as before.
    restoreSettings();
    MP_UI_SetAnimMode(0);
    // Compares instead of simply toggling, because the preview mode may have been switched while
    // events were handled.
    if (viewPreviewMode() != previewBefore) viewTogglePreviewMode();
}

// ---- Layer-mode browser ---------------------------------------------------------------------------

PPLayerModeBrowserHooks HDRPostProcessingDockWidget::variantBrowserHooks() {
    // The lambdas capture the dock, so the returned hooks must not be used after it is gone. They
    // read viewHooks when they run, so a view hook installed later still takes effect.
    PPLayerModeBrowserHooks hooks;
    hooks.previewMode = [this] { return viewPreviewMode(); };
    hooks.togglePreviewMode = [this] { viewTogglePreviewMode(); };
    hooks.saveViewState = [this] {
        if (viewHooks.saveViewState)
            viewHooks.saveViewState();
        else if (g_pImagePreview)
            g_pImagePreview->saveViewState();
    };
    hooks.restoreViewState = [this] {
        if (viewHooks.restoreViewState)
            viewHooks.restoreViewState();
        else if (g_pImagePreview)
            g_pImagePreview->restoreViewState();
    };
    hooks.stopPresetPreviews = [this] { panelHost()->stopPreviewGeneration(); };
    // The view hook, when set, replaces the panel host as the source of the image; false tells the
    // browser that there are no pixels.
    hooks.currentImage = [this](const u16** pixels, int* width, int* height) {
        *pixels = viewHooks.currentImage ? viewHooks.currentImage(width, height)
                                         : panelHost()->getCurrentImage(width, height);
        return *pixels != nullptr;
    };
    // The window sets its browser after the dock was built: looked up at each run.
    hooks.choose = [this](const std::vector<PPLayerModeVariant>& variants, const QStringList& names, int current) {
        return viewHooks.chooseLayerMode ? viewHooks.chooseLayerMode(variants, names, current) : -1;
    };
    hooks.recompute = [this] { markModifiedAndUpdate(); };
    hooks.log = [this](const QString& line) { log(line); };
    return hooks;
}

// The film type panel has its own hook type, so the shared hooks are copied one by one.
// stopPresetPreviews and recompute are not passed on, and a hook added to variantBrowserHooks
// reaches this panel only when it is copied here as well.
void HDRPostProcessingDockWidget::connectFilmTypeBrowser(PPFilmTypePanel* panel) {
    if (!panel) return;
    const PPLayerModeBrowserHooks hooks = variantBrowserHooks();
    PPFilmTypeBrowserHooks& film = panel->browserHooks;
    film.previewMode = hooks.previewMode;
    film.togglePreviewMode = hooks.togglePreviewMode;
    film.saveViewState = hooks.saveViewState;
    film.restoreViewState = hooks.restoreViewState;
    film.currentImage = hooks.currentImage;
    film.choose = hooks.choose;
    film.log = hooks.log;
}

void HDRPostProcessingDockWidget::connectOptimizerBrowser(PPOptimizerPanel* panel) {
    if (!panel) return;
    panel->browserHooks = variantBrowserHooks();
    panel->browserHooks.recompute = nullptr;  // the panel recomputes through its change signal
    panel->confirmSwitchOn = [this] {
        return askQuestion(tr("Optimierungen einschalten?"),
                           tr("Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die "
                              "Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen "
                              "aktivieren?"),
                           true);
    };
    panel->confirmReset = [this] {
        return askQuestion(tr("Alle Trends löschen?"), tr("Sollen alle Trends gelöscht werden?"));
    };
    panel->presetsVisible = [this] { return panelHost()->presetsDockVisible(); };
    panel->invalidatePresetPreviews = [this](bool all) { panelHost()->invalidatePreviews(all); };
    // Tells the panel whether there is a current post-processing at the time of connecting; this
    // call alone does not follow later changes.
    panel->setImageAvailable(m_pCurrentPostProcessing != nullptr);
}

// Makes the same checks as sliderButtonPressed before it reads the page's controls: a current row
// inside the list, a catalogue that is not empty and a page that ensurePage could provide.
void HDRPostProcessingDockWidget::layermodeTypBrowserButtonClicked() {
    const int row = m_pStackList->currentRow();
    if (row < 0 || row >= m_pStackList->count() || m_catalogue.size() == 0) return;
    const int index = catalogueIndexOfRow(row);
    if (!ensurePage(index)) return;
    const PPOperatorControls& controls = m_catalogue.controls(index);
    // The browser works on the page's first combo box, so a page without one is left alone.
    if (controls.apComboBox.isEmpty()) return;
    PPRunLayerModeBrowser(controls.apComboBox[0], variantBrowserHooks());
}
