// The window's commands on the current exposure series: switching exposures on and off, synthetic
// exposures, weights and exposure values, the HDR operator, the heat map, limits and geometry
// refreshes, the change between series editing and post-processing, the geometry transforms, the
// RAW development, the options and load options windows, the reset of the calculation settings,
// and the application-wide event filter. Every command runs on the GUI thread and blocks.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <iostream>

#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_progress.h"
#include "docks/hdr_exposure_dock.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_presets_dock.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "hdr_main_window.h"
#include "mainwindow/undo_points.h"
#include "hdr_statistic.h"
#include "mainwindow/options/hdr_options_window.h"
#include "modules/tools/crop_window.h"
#include "mp_engine.h"
#include "placeholders/module_placeholders.h"
#include "placeholders/series_placeholders.h"
#include "postprocessing/panels/pp_optimizer_panel.h"
#include "postprocessing/panels/pp_virtualdetail_panel.h"
#include "postprocessing/pp_postprocessing.h"
#include "docks/hdr_exif_dock.h"
#include "series/exposure_series.h"
#include "series/raw_development.h"
#include "series/series_options.h"

namespace {

// Looks the text up in the ProgressWindowTitle context, not in the window's own. A literal passed
// in needs QT_TRANSLATE_NOOP with that context, as the Tonemapping title below has, or the
// translation tools do not collect it.
QString CommandProgressTitle(const char* text) { return QCoreApplication::translate("ProgressWindowTitle", text); }

// The button style of the window's questions by the screen width.
QString CommandButtonStyle(bool question) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the narrow sizes apply. The limit itself counts as wide: 3840
    // pixels give the larger buttons, 3839 the smaller ones.
    const bool wide = screen && screen->geometry().width() >= 3840;
    if (question)
        return wide ? "QPushButton{min-width:110px; min-height: 30px}" : "QPushButton{min-width:80px; min-height: 20px}";
    return wide ? "QPushButton{min-width:80px; min-height: 30px}" : "QPushButton{min-width:50px; min-height: 20px}";
}

// The post-processing extras that add a progress step each: de-noise optimiser, tone optimiser,
// virtual detail, in this order.
struct SPostProcessingSteps {
    bool deNoise = false, tone = false, virtualDetail = false;
    // Each flag counts as 0 or 1, so de-noise and virtual detail without tone give 2. Callers open
    // the progress window with 1 + extras() steps, here 3, which has to match the number of steps
    // that CommandBeginPostProcessingSteps() begins.
    int extras() const { return int(deNoise) + int(tone) + int(virtualDetail); }
};

// Without a dock all flags stay false and just the base step remains. The virtual detail panel is
// searched among the dock's children, and a dock that has none counts as virtual detail switched
// off.
SPostProcessingSteps CommandPostProcessingSteps(const HDRPostProcessingDockWidget* dock) {
    SPostProcessingSteps s;
    if (!dock) return s;
    s.deNoise = dock->isOptimizerDeNoiseActive();
    s.tone = dock->isOptimizerToneActive();
    const PPVirtualDetailPanel* detail = dock->findChild<PPVirtualDetailPanel*>();
    s.virtualDetail = detail && detail->isVirtualDetailActive();
    return s;
}

// The steps, message and title of a post-processing run inside an open progress window.
void CommandBeginPostProcessingSteps(const SPostProcessingSteps& s) {
    // Step 5 is begun in every run and the extras only when active, so a new step here also needs
    // its share in extras(). Both callers hold an HDRProgressThread open around this call.
    BeginProgressStep(5, false);
    if (s.deNoise) BeginProgressStep(12, false);
    if (s.tone) BeginProgressStep(13, false);
    if (s.virtualDetail) BeginProgressStep(44, false);
    PostProgressMessage(5, QCoreApplication::translate("HDRMainWindow", "Berechne Post Processing"), 0);
    SetProgressTitle(CommandProgressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Tonemapping")));
}

}  // namespace

// ---- Shared sequences ----------------------------------------------------------------------

bool HDRMainWindow::isSeriesDockShown() const { return m_pExposureSeriesDock && !m_pExposureSeriesDock->isHidden(); }

// The result of CalcHDRImage() is taken before the local progress object is destroyed, so the
// progress window spans the whole calculation. Callers redraw only on true; a missing series gives
// false and leaves the display alone.
bool HDRMainWindow::recalculateUnderProgress(bool bForce, bool bFlag) {
    if (!m_pExposureSeries) return false;
    HDRProgressThread progress(1, getProgressDelay());
    return m_pExposureSeries->CalcHDRImage(bForce, bFlag);
}

void HDRMainWindow::forcedRerender() {
    // The pointer is copied so that the force flag is cleared on the same object it was set on,
    // even if the member changes during the update. Clearing it afterwards keeps this one
    // rendering from forcing later ones.
    CPostProcessing* pp = m_pPostProcessing;
    if (pp) pp->m_bForceUpdate = true;
    updateCurrentPostProcessing();
    if (pp) pp->m_bForceUpdate = false;
}

void HDRMainWindow::enableRefresh(bool bEnabled) {
    if (m_pImagePreview) m_pImagePreview->setRefreshEnabled(bEnabled);
}

void HDRMainWindow::stopPresetPreviewsInPostProcessing() {
    if (isPostProcessingMode() && m_pPresetsDockWidget) m_pPresetsDockWidget->stopPreviewGeneration();
}

int HDRMainWindow::execDialog(QDialog* dialog) {
    if (!dialog) return QDialog::Rejected;
    if (m_StandIns.execDialog()) return m_StandIns.execDialog()(dialog);
    return dialog->exec();
}

// ---- C1 to C9: exposures, weights and the operator --------------------------------------

void HDRMainWindow::recalculateHDR(bool bShow, bool bFlag) {
    CExposureSeries* series = m_pExposureSeries;
    if (!series) return;
    // The engine keeps no persistent buffers: the progress window is opened and closed at once.
    { HDRProgressThread progress(1, getProgressDelay()); }
    // The calculation is forced and runs after the progress window has gone. With bShow false
    // neither the display nor the dock mode changes, which leaves both to the caller.
    series->CalcHDRImage(true, bFlag);
    if (bShow) {
        updateExposureDisplay(false, true, false);
        setDockMode(1);
    }
}

bool HDRMainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip:
            // Tooltips are swallowed only when the check box exists and is unchecked. Before the
            // options window is created they appear as usual.
            if (m_pOptionsWindow && m_pOptionsWindow->m_pToolTipsCheckBox &&
                !m_pOptionsWindow->m_pToolTipsCheckBox->isChecked())
                return true;
            break;
        case QEvent::Wheel:
            // A plain QComboBox would change its selection when the wheel turns over it, so the
            // event ends here. GUI::CComboBox and classes derived from it are let through and
            // handle the wheel themselves.
            if (qobject_cast<QComboBox*>(watched) && !qobject_cast<GUI::CComboBox*>(watched)) {
                std::cout << "HDRMainWindow::eventFilter() -> Wheel event of a 'QComboBox' caught." << std::endl;
                return true;
            }
            break;
        case QEvent::KeyPress:
            // Escape is consumed only while full screen is on; otherwise it goes on to the watched
            // object, so dialogs still close with it.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && showFullscreenAct &&
                showFullscreenAct->isChecked()) {
                // QAction::setChecked() emits toggled but not triggered, so the handler is called
                // by hand, and after the action already shows the new state.
                showFullscreenAct->setChecked(false);
                showFullscreenClicked();
                return true;
            }
            break;
        default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void HDRMainWindow::activateExposure(CExposure* pExposure, bool bActive) {
    if (pExposure && m_pExposureSeries) {
        // The input state is stored before the flag changes, in the same order as in
        // changeExposureInput(). Storing it afterwards would record the new state as the old one.
        m_pExposureSeries->StoreHDRInputState();
        pExposure->m_bActive = bActive;
        // In real-time mode the image is recalculated at once and redrawn only if that succeeds.
        // Otherwise the change just enables the refresh and the image on screen stays as it is
        // until then.
        if (AppStateSingleton()->m_bRealTimeMode) {
            if (recalculateUnderProgress(false, true)) updateExposureDisplay(false, true, false);
        } else {
            enableRefresh(true);
        }
    }
    setDockMode(1);
}

void HDRMainWindow::syntheticExposure(CExposure* pExposure) {
    CExposureSeries* series = m_pExposureSeries;
    if (pExposure && series) {
        const int before = series->Count();
        // Both the count and this test are taken before AddSyntheticExposure() runs, since they
        // describe the state before the call. Only a synthetic exposure that has a file name goes
        // through the preparation.
        const bool prepare = pExposure->m_bSynthetic && !pExposure->GetFileName().isEmpty();
        int steps = 1, delay = getProgressDelay();
        if (prepare) {
            const HDRRAWDevelopmentWindow* options = m_pRAWDevelopmentWindow;
            // The two base steps are followed by one for each active group of the RAW development
            // window. Alignment counts only if its group and at least one of its three options are
            // checked. Alignment with details plus de-ghosting gives 2 + 1 + 1 = 4; with
            // optimising as well it is 5. Without the window it stays at 2.
            steps = 2;
            if (options) {
                const auto checked = [](const QAbstractButton* b) { return b && b->isChecked(); };
                const auto checkedGroup = [](const QGroupBox* g) { return g && g->isChecked(); };
                if (checkedGroup(options->m_pAlignmentGroupBox) &&
                    (checked(options->m_pAlignmentDisplacementCheckBox) || checked(options->m_pAlignmentDetailCheckBox) ||
                     checked(options->m_pAlignmentMicroDetailsCheckBox)))
                    ++steps;
                if (checkedGroup(options->m_pOptimizeGroupBox)) ++steps;
                if (checkedGroup(options->m_pDeGhostGroupBox)) ++steps;
            }
            // The preparation shows its progress window without the usual delay.
            delay = 0;
        }
        {
            HDRProgressThread progress(steps, delay);
            series->AddSyntheticExposure(pExposure, -1.0f, true, true);
            if (prepare) {
                series->PrepareSeries(pExposure, true);
                series->CalcHDRImage(false, true);
            }
        }
        // A changed count is the sign that the series really gained or lost an exposure. Only then
        // is the first display argument false, and only then does the refresh become available
        // outside real-time mode.
        const bool changed = series->Count() != before;
        updateExposureDisplay(!changed, true, false);
        if (!AppStateSingleton()->m_bRealTimeMode && changed) enableRefresh(true);
    }
    setDockMode(1);
}

void HDRMainWindow::deleteExposure(CExposure* pExposure) {
    if (pExposure && m_pExposureSeries) {
        {
            // The inner scope closes the progress window before the display is updated.
            HDRProgressThread progress(1, getProgressDelay());
            m_pExposureSeries->RemoveExposureAndRecalc(pExposure, true, false);
        }
        // Only the address is compared here, the removed exposure is not read. The pointer must be
        // cleared before updateExposureDisplay(), or the window would still hold the removed
        // exposure as the displayed one.
        if (m_pDisplayedExposure == pExposure) m_pDisplayedExposure = nullptr;
        updateExposureDisplay(false, true, false);
        enableRefresh(false);
    }
    setDockMode(1);
}

// Runs a change between storing the input state and comparing with it, so the order of the three
// calls matters. A change that leaves the inputs as they were ends at the comparison, without a
// calculation and without enabling the refresh. The callback is called once, before this method
// returns, and not at all without a series.
void HDRMainWindow::changeExposureInput(const std::function<void()>& change) {
    CExposureSeries* series = m_pExposureSeries;
    if (!series) return;
    series->StoreHDRInputState();
    change();
    if (!series->HasHDRInputChanged(false)) return;
    if (AppStateSingleton()->m_bRealTimeMode) {
        if (recalculateUnderProgress(false, true)) updateExposureDisplay(true, true, true);
    } else {
        enableRefresh(true);
    }
}

void HDRMainWindow::globalWeightChanged(CExposure* pExposure, f32 fGlobalWeight) {
    if (pExposure) {
        // The old weight is tested before the callback overwrites it. The dock goes back to preset
        // index 0 only if that weight was something other than -1.
        if (pExposure->m_fGlobalWeight != -1.0f && m_pExposureSeriesDock) m_pExposureSeriesDock->ResetPresetToIndex(0);
        changeExposureInput([pExposure, fGlobalWeight] { pExposure->m_fGlobalWeight = fGlobalWeight; });
    }
    setDockMode(1);
}

void HDRMainWindow::synExposureValueChanged(CExposure* pExposure, f32 fExposureValue) {
    CExposureSeries* series = m_pExposureSeries;
    // The comparison is exact, so setting the same value again costs no calculation and just
    // switches the dock mode.
    if (!pExposure || !series || fExposureValue == pExposure->m_fExposureValue) {
        setDockMode(1);
        return;
    }
    series->StoreHDRInputState();
    const bool realTime = AppStateSingleton()->m_bRealTimeMode;
    bool recomputed = false;
    {
        HDRProgressThread progress(1, getProgressDelay());
        // A synthetic exposure is built anew from the master at the new value and stays as it is
        // when there is no master. Any other exposure is re-exposed itself, and if it is the
        // master, the synthetic ones have to be updated after it because they derive from it.
        if (pExposure->m_bSynthetic) {
            if (series->m_pMasterExposure) pExposure->CreateSynthetic(series->m_pMasterExposure, fExposureValue);
        } else {
            pExposure->ReExpose(fExposureValue);
            if (pExposure == series->m_pMasterExposure) series->UpdateSyntheticExposures();
        }
        // This runs inside the same progress window as the re-exposure, so the user sees one
        // operation.
        if (realTime) recomputed = series->CalcHDRImage(false, true);
    }
    // Outside real-time mode recomputed is still false, yet the exposure itself has changed and
    // must be redrawn. In real-time mode a failed calculation leaves the display alone.
    if (!realTime || recomputed) updateExposureDisplay(true, true, true);
    if (!realTime) enableRefresh(true);
    setDockMode(1);
}

void HDRMainWindow::operatorUpdate(bool bForced) {
    CExposureSeries* series = m_pExposureSeries;
    if (series) {
        series->StoreHDRInputState();
        // The dock's operator must be copied into the series between storing the state and
        // comparing with it; otherwise the comparison would not see the new choice. A forced
        // update skips the comparison and also forces the calculation.
        prepareExposureSeries();
        if (bForced || series->HasHDRInputChanged(false)) {
            if (AppStateSingleton()->m_bRealTimeMode) {
                // An operator change returns from a single exposure to the merged image.
                if (recalculateUnderProgress(bForced, true)) updateExposureDisplay(m_pDisplayedExposure == nullptr, true, true);
            } else {
                enableRefresh(true);
            }
        }
    }
    setDockMode(2);
}

void HDRMainWindow::operatorUpdated() { operatorUpdate(false); }
void HDRMainWindow::operatorUpdatedForced() { operatorUpdate(true); }

void HDRMainWindow::prepareExposureSeries() {
    CExposureSeries* series = m_pExposureSeries;
    // Without the operator dock the series keeps the operator name and parameters it has.
    if (!series || !m_pHDROperatorDock) return;
    series->m_strOperatorName = m_pHDROperatorDock->currentOperatorName();
    // The dock writes straight into the parameter array of the series, from its first element on,
    // so the array has to hold as many values as the dock delivers.
    m_pHDROperatorDock->currentOperatorParameters(&series->m_fOperatorParameters[0][0]);
}

// ---- C13 to C17: refreshes and the change of work mode ------------------------------------

void HDRMainWindow::showHeatmapClicked() {
    CExposureSeries* series = m_pExposureSeries;
    if (!series) return;
    {
        HDRProgressThread progress(1, getProgressDelay() / 2);
        // The result is dropped on purpose: the call is made for its effect on the series ahead of
        // the unforced calculation. properties() and resetGfxCalcSettings() use the same pair.
        series->HasHDRInputChanged(true);
        series->CalcHDRImage(false, true);
    }
    // The second argument is true while the series dock is visible or full screen is on.
    // geometryClicked() looks at the dock alone.
    updateExposureDisplay(true, isSeriesDockShown() || (showFullscreenAct && showFullscreenAct->isChecked()), true);
}

void HDRMainWindow::geometryClicked() {
    CExposureSeries* series = m_pExposureSeries;
    if (!series) return;
    if (m_pCropWindow) m_pCropWindow->Reset(true, false);
    {
        HDRProgressThread progress(1, getProgressDelay());
        series->HasHDRInputChanged(true);
        // Here the calculation is forced, unlike for the heat map, so callers such as
        // afterExposureListChange() need not store the input state before they change the series.
        series->CalcHDRImage(true, false);
    }
    updateExposureDisplay(true, isSeriesDockShown(), true);
    // In post-processing mode the picture on screen is rendered from the merged image, so it has
    // to be rendered again after the calculation. The preset previews are invalidated last, when
    // the new rendering is done.
    if (isPostProcessingMode()) {
        forcedRerender();
        if (m_pPresetsDockWidget) m_pPresetsDockWidget->invalidatePreviews();
        enableRefresh(false);
    }
}

void HDRMainWindow::editExposureLatitude() {
    MP_UI_SetEditMode(1);
    if (m_pImagePreview) m_pImagePreview->hideBorderPixelButton();
    updateExposureDisplay(false, true, false);
    // Leaving post-processing shows the result image while m_pPostProcessing is still set, and
    // only then clears the pointer. The object is not deleted here.
    if (isPostProcessingMode()) {
        showResultImage();
        m_pPostProcessing = nullptr;
        setDockMode(1);
    }
    refreshCompareDock();
}

void HDRMainWindow::editWeightMaps(bool /*bToolBarPaintVisible*/) { editWeightMaps(); }

// Starts like editExposureLatitude() but changes neither m_pPostProcessing nor the dock mode, even
// when called from post-processing.
void HDRMainWindow::editWeightMaps() {
    MP_UI_SetEditMode(1);
    if (m_pImagePreview) m_pImagePreview->hideBorderPixelButton();
    updateExposureDisplay(false, true, false);
    refreshCompareDock();
}

void HDRMainWindow::postProcessing() {
    // A click on the checked action unchecks it before this slot runs, so it is checked again and
    // nothing is recalculated. The sender test lets direct calls pass, and the null test keeps a
    // missing sender from matching a missing action.
    if (sender() == postProcessingAct && postProcessingAct && !postProcessingAct->isChecked()) {
        // A click on the checked action keeps the post-processing mode.
        setDockMode(3);
        postProcessingAct->setChecked(true);
        return;
    }
    MP_UI_SetEditMode(0);
    if (m_pImagePreview) m_pImagePreview->showBorderPixelButton();
    // Outside real-time mode edits may only have enabled the refresh. It is run before the
    // post-processing progress window opens, so that the rendering starts from the current
    // exposures.
    if (!AppStateSingleton()->m_bRealTimeMode && isSeriesDockShown()) refreshClicked();
    const SPostProcessingSteps steps = CommandPostProcessingSteps(m_pPostProcessingDockWidget);
    {
        HDRProgressThread progress(1 + steps.extras(), getProgressDelay());
        CommandBeginPostProcessingSteps(steps);
        if (m_pPresetsDockWidget) m_pPresetsDockWidget->invalidatePreviews();
        enableRefresh(false);
        if (m_pExifDock && m_pExposureSeries && m_pExposureSeries->m_pMasterExposure)
            m_pExifDock->showExif(m_pExposureSeries->m_pMasterExposure);
        setDockMode(3);
        refreshCompareDock();
        if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->updateRadar(-1, -1);
    }
}

// ---- C18 to C21: windows, options and presets ----------------------------------------------

void HDRMainWindow::rawDevelopmentActionClicked() {
    if (!m_pRAWDevelopmentWindow) return;
    // The flag is cleared first, so that afterwards it tells about this showing of the dialog and
    // not about an earlier one.
    m_pRAWDevelopmentWindow->m_bConfirmed = false;
    execDialog(m_pRAWDevelopmentWindow);
    if (MP_UI_GetDebugOutput())
        std::cout << "rawDevelopment: " << (m_pRAWDevelopmentWindow->m_bConfirmed ? 1 : 0) << std::endl;
}

void HDRMainWindow::properties() {
    if (m_pHDRStatistic) m_pHDRStatistic->Count("m_iOptionsOpened", 1);
    CExposureSeries* series = m_pExposureSeries;
    const bool postProcessing = series && isPostProcessingMode();
    if (postProcessing && m_pPresetsDockWidget) m_pPresetsDockWidget->stopPreviewGeneration();
    if (!m_pOptionsWindow) return;
    // Cleared before the dialog runs, because a value left from an earlier visit would trigger a
    // recalculation after a cancel.
    m_pOptionsWindow->m_bApplied = false;
    execDialog(m_pOptionsWindow);
    if (series && m_pOptionsWindow->m_bApplied) {
        m_pUndoPoints->checkSpace(false);
        {
            HDRProgressThread progress(1, getProgressDelay());
            series->HasHDRInputChanged(true);
            series->CalcHDRImage(false, true);
        }
        // The mode is asked again after the dialog instead of using the value from before it.
        // Post-processing needs a forced rendering on top of the calculation; series editing just
        // needs the display updated.
        if (isPostProcessingMode()) {
            forcedRerender();
            enableRefresh(false);
        } else {
            updateExposureDisplay(true, true, false);
        }
    }
    // Runs after a cancel too, since the previews were stopped before the dialog opened.
    if (m_pExposureSeries && isPostProcessingMode() && m_pPresetsDockWidget) m_pPresetsDockWidget->invalidatePreviews();
}

void HDRMainWindow::resetGfxCalcSettings() {
    if (GUI::SettingsProvider().AlwaysShowSecurityQueries()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Berechnungseinstellungen zurücksetzen"),
                          tr("Sollen alle Berechnungseinstellungen auf Standardwerte zurückgesetzt werden?"), tr("Ja"),
                          tr("Nein"));
        box.setStyleSheet(CommandButtonStyle(true));
        GUI::ExecMessageBox(box);
        // Any answer but yes, closing the box included, ends here before a setting is touched.
        // With security queries switched off the reset starts at once.
        if (!box.isYesClicked()) return;
    }
    const bool postProcessing = isPostProcessingMode();
    // Preview generation is stopped before the resets, so that no preview is calculated while the
    // settings change.
    if (postProcessing && m_pPresetsDockWidget) m_pPresetsDockWidget->stopPreviewGeneration();
    if (m_pRAWDevelopmentWindow) m_pRAWDevelopmentWindow->resetToDefaults();
    if (m_pPostProcessingDockWidget)
        if (PPOptimizerPanel* optimizer = m_pPostProcessingDockWidget->findChild<PPOptimizerPanel*>())
            optimizer->resetOptimizer();
    if (m_pOptionsWindow) m_pOptionsWindow->resetDefaultsAndApply(false, false, true, false, false);
    if (postProcessing) {
        if (m_pPresetsDockWidget) m_pPresetsDockWidget->invalidatePreviews();
    } else if (m_pExposureSeries) {
        m_pExposureSeries->HasHDRInputChanged(true);
        m_pExposureSeries->CalcHDRImage(false, true);
        updateExposureDisplay(true, true, false);
    }
}

void HDRMainWindow::updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox) {
    // The bracket lives until the method returns, including the early return for a null pointer.
    // Being declared first, it ends after the progress window has closed.
    BusyBracket busy(this);
    setDockMode(3);
    enableRefresh(false);
    if (!pPostProcessing) return;
    const SPostProcessingSteps steps = CommandPostProcessingSteps(m_pPostProcessingDockWidget);
    HDRProgressThread progress(1 + steps.extras(), getProgressDelay());
    CommandBeginPostProcessingSteps(steps);
    // Outside real-time mode the rendering is forced. The overload called next does the actual
    // work; this one adds the busy state and the progress steps.
    if (!AppStateSingleton()->m_bRealTimeMode) pPostProcessing->m_bForceUpdate = true;
    updatePostProcessing(pPostProcessing, pPresetGroupBox, false);
}

// ---- C23, C24: the exposure dock's menu and the operator dock's maps -----------------------

void HDRMainWindow::afterExposureListChange() {
    // geometryClicked() brings the forced calculation, so the three commands below only edit the
    // list and call this. Without a series it returns early and the remaining calls still run.
    geometryClicked();
    updateExposureDisplay(false, true, false);
    setDockMode(1);
}

void HDRMainWindow::reverseExposureOrder() {
    if (CExposureSeries* series = m_pExposureSeries) {
        const int n = series->Count();
        // Swapping from both ends stops at the middle: five exposures swap 0 with 4 and 1 with 3,
        // and number 2 stays. With none or one the loop does nothing.
        for (int i = 0; i < n / 2; ++i) series->SwapExposures(i, n - 1 - i);
    }
    afterExposureListChange();
}

void HDRMainWindow::activateEveryNthExposure(int n) {
    if (CExposureSeries* series = m_pExposureSeries) {
        // Zero and negative values become 1, which avoids a modulo by zero and activates every
        // exposure. With n = 3 and seven exposures, numbers 0, 3 and 6 are active and the others
        // are switched off.
        const int step = std::max(1, n);
        for (int i = 0; i < series->Count(); ++i) series->m_vecExposures[i]->m_bActive = i % step == 0;
    }
    afterExposureListChange();
}

void HDRMainWindow::activateAllExposures() {
    if (CExposureSeries* series = m_pExposureSeries)
        for (CExposure* e : series->m_vecExposures) e->m_bActive = true;
    afterExposureListChange();
}

// ---- C25: mirror, flip and the rotations ---------------------------------------------------

void HDRMainWindow::transformSeries(int kind) {
    // The order of these values indexes the three tables below and matches the numbers passed by
    // Mirror() to RotateRight(), so all of them must change together. The kind has to be 0 to 3.
    enum { eMirror, eFlip, eRotateLeft, eRotateRight };
    const bool rotation = kind == eRotateLeft || kind == eRotateRight;
    // Mirroring and flipping keep width and height and so remain allowed in filter mode; a quarter
    // turn exchanges them.
    if (rotation && isFilterMode()) {
        // The host of the filter hand-over expects its picture back in the size it gave.
        HDRMessageBox box(this, QMessageBox::Information, tr("Info"),
                          tr("Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden."),
                          QString(), tr("Ok"));
        box.setStyleSheet(CommandButtonStyle(false));
        box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
        GUI::ExecMessageBox(box);
        return;
    }
    static const char* const kCounters[] = {"m_iHMirrorClicked", "m_iVMirrorClicked", "m_iRotateLeftClicked",
                                            "m_iRotateRightClicked"};
    // Pointers to member functions choose the operation, so the series and the painter get the
    // same transform from one index.
    static int (CExposureSeries::*const kSeries[])() = {&CExposureSeries::Mirror, &CExposureSeries::Flip,
                                                        &CExposureSeries::RotateLeft, &CExposureSeries::RotateRight};
    static void (CSelectivePainter::*const kPainter[])() = {&CSelectivePainter::Mirror, &CSelectivePainter::Flip,
                                                            &CSelectivePainter::RotateLeft,
                                                            &CSelectivePainter::RotateRight};
    // The previews are stopped before the image data changes; geometryClicked() invalidates them
    // at the end.
    stopPresetPreviewsInPostProcessing();
    {
        const int step = rotation ? 25 : 26;
        HDRProgressThread progress(1, 0);
        BeginProgressStep(step, false);
        SetProgressTitle(rotation ? tr("Bilddaten werden gedreht") : tr("Bilddaten werden gespiegelt"));
        SetStepProgress(step, 0.01f);
        if (m_pHDRStatistic) m_pHDRStatistic->Count(QString::fromLatin1(kCounters[kind]), 1);
        if (m_pExposureSeries && m_pExposureSeries->Count() > 0) {
            const int rc = (m_pExposureSeries->*kSeries[kind])();
            if (rc != 0) std::cout << "transformSeries: " << kCounters[kind] << " failed (" << rc << ")" << std::endl;
        }
        SetStepProgress(step, 0.5f);
        // The painter has to follow the series, or its painted areas would no longer lie over the
        // same parts of the picture.
        if (m_pSelectivePainter) (m_pSelectivePainter->*kPainter[kind])();
        SetStepProgress(step, 1.0f);
    }
    // Called after the scope above has closed its progress window, because geometryClicked() opens
    // one of its own.
    geometryClicked();
    if (m_pImagePreview) m_pImagePreview->setRefitFlag(true);
}

void HDRMainWindow::Mirror() { transformSeries(0); }
void HDRMainWindow::Flip() { transformSeries(1); }
void HDRMainWindow::RotateLeft() { transformSeries(2); }
void HDRMainWindow::RotateRight() { transformSeries(3); }
