// The main window's side of the central preview: the preview and real-time switches, the
// refresh, the border-pixel redisplay, the geometry commands of the series, the crop window, the
// save button and the pictures shown while the right mouse button is held; and the presets
// dock's preset combiner, run modally with the tile timer paused.
#include <QAction>
#include <QTimer>
#include <iostream>

#include "app/app_state.h"
#include "app/progress.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "hdr_main_window.h"
#include "hdr_statistic.h"
#include "placeholders/module_placeholders.h"
#include "modules/tools/crop_window.h"
#include "placeholders/postprocessing_placeholders.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"
#include "resultwriter.h"
#include "series/exposure_series.h"

namespace {

// Pauses of the tile timer held by modal windows of the presets dock (GUI thread only).
int g_iCombinerPauses = 0;
constexpr int kCombinerTimerInterval = 20;

}  // namespace

bool HDRMainWindow::isPostProcessingMode() const { return postProcessingAct && postProcessingAct->isChecked(); }

void HDRMainWindow::recomputeCurrentImage(bool bSeries) {
    CExposureSeries* series = m_pExposureSeries;
    if (!series || series->Count() == 0) return;
    if (bSeries) {
        HDRProgressThread progress(1, getProgressDelay());
        series->HasHDRInputChanged(true);
        series->CalcHDRImage(true);
        FinishProgress();
    }
    if (isPostProcessingMode() && m_pPostProcessing) {
        // The applied preset is run again whatever the real-time switch says: the caller asked.
        HDRPresetGroupBox* tile = m_pPresetsDockWidget ? m_pPresetsDockWidget->selectedPresetGroupBox() : nullptr;
        m_pPostProcessing->m_bForceUpdate = true;
        updatePostProcessing(m_pPostProcessing, tile, false);
    } else {
        updateExposureDisplay(true, true, false);
    }
}

void HDRMainWindow::previewModeToggled(bool bEnabled) {
    AppStateSingleton()->m_bPreviewMode = bEnabled;
    recomputeCurrentImage(true);
}

void HDRMainWindow::realTimeModeToggled(bool bEnabled) {
    AppStateSingleton()->m_bRealTimeMode = bEnabled;
    if (bEnabled)
        refreshClicked();
    else if (m_pImagePreview)
        m_pImagePreview->setRefreshEnabled(false);
}

void HDRMainWindow::refreshClicked() {
    if (!m_pImagePreview) return;
    // Outside post-processing only a pending change (refresh enabled) merges the series again.
    const bool series = !isPostProcessingMode() && m_pImagePreview->isRefreshEnabled();
    if (isPostProcessingMode() || series) recomputeCurrentImage(series);
    m_pImagePreview->setKeepRefreshState(false);
    m_pImagePreview->setRefreshEnabled(false);
}

void HDRMainWindow::showLimitsClicked() {
    if (!m_pImagePreview || !m_pExposureSeries) return;
    if (isPostProcessingMode() && m_pPostProcessing) {
        const QPixmap pixmap = postProcessingPixmap(true, false);
        if (!pixmap.isNull()) m_pImagePreview->setPixmap(pixmap);
    } else {
        updateExposureDisplay(true, true, false);
    }
}

void HDRMainWindow::presetCombineClicked() {
    HDRPresetsDockWidget* dock = m_pPresetsDockWidget;
    if (g_iCombinerPauses == 0 && busyCount() == 0 && dock) dock->m_PreviewTimer.stop();
    ++g_iCombinerPauses;
    if (const auto& standIn = standIns().presetCombinerRun())
        standIn();
    else if (m_pPresetCombineWindow)
        m_pPresetCombineWindow->exec();
    --g_iCombinerPauses;
    if (g_iCombinerPauses == 0 && busyCount() == 0 && dock) dock->m_PreviewTimer.start(kCombinerTimerInterval);
}
