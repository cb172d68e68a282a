// The series' result image: the master exposure's image at preview size (sharpened) and at full
// size, recomputed only when the merge inputs changed since the stored snapshot.
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/app_state.h"
#include "app/progress.h"
#include "exposure_series.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_settings.h"
#include "series_engine.h"
#include "series_options.h"

namespace {

// Start time of the latest pass, shared by all series and used only for the debug output.
double g_dLastMergeTime = 0.0;


// The image a pass copies: the last active master, else the last active exposure darker than
// 0.5, else the active exposure in the middle.
u16* MergeSource(const QVector<CExposure*>& exposures) {
    QVector<CExposure*> active;
    for (CExposure* e : exposures)
        if (e->m_bActive) active.append(e);
    if (active.isEmpty()) return nullptr;
    CExposure* chosen = nullptr;
    // There is no break, so a later master replaces an earlier one; the darker-than-0.5 search
    // below works the same way.
    for (CExposure* e : active)
        if (e->m_bMaster) chosen = e;
    if (!chosen)
        for (CExposure* e : active)
            if (e->m_fAvgLuminance < 0.5f) chosen = e;
    // Reached when no active exposure is a master or darker than 0.5. The integer division takes
    // index 2 for both four and five active exposures.
    if (!chosen) chosen = active[active.size() / 2];
    return chosen->WorkingImage();
}

// Does not return, so the merge can go on after the call as if the allocation had succeeded.
void EndProgramOutOfMemory() {
    const QString title = QCoreApplication::translate("IExposure", "Kritischer Fehler");
    const QString text = QCoreApplication::translate("IExposure", "Es steht nicht genug Arbeitsspeicher zur Verfügung.");
    std::cout << title.toStdString() << ": " << text.toStdString() << std::endl;
    // A message box needs a QApplication; in a process that only has a QCoreApplication the cast
    // gives null and the log line is all that appears.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
    std::exit(-1);
}

}  // namespace

// Returns true after a merge and false when the inputs are unchanged and nothing was done. A
// forced call skips the comparison. Both exits restore the panorama mode that was found on entry.
bool CExposureSeries::CalcHDRImage(bool bForce, bool /*bUnused*/) {
    const int panoramaMode = MP_UI_GetPanoramaMode();
    if (MP_UI_GetDeGhostPanorama() == 1) MP_UI_SetPanoramaMode(1);
    if (!bForce) {
        const bool unchanged = SnapshotEquals();
        m_sLastHDRInput.Reset();
        if (unchanged) {
            MP_UI_SetPanoramaMode(panoramaMode);
            return false;
        }
    }
    MP_UI_SetProcessState(1);
    ISeriesHost* host = SeriesHost();
    const int preset = host->weightPresetIndex();
    // A negative preset index leaves the exposures' weights as they are.
    if (preset >= 0) CalcGlobalHDRWeights(preset);
    host->mergeStarted();

    const double mergeStart = MP_TimerNow();
    BeginProgressStep(3, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bildvorbereitung"));
    UpdatePreviews();
    host->fitPreviewToScreenOnce();
    {
        SEngineLock lock;
        MP_CalcHDRResponseTable(SeriesLoadOptions().m_fDeGhostBlendSlider);
    }

    CAppState* state = AppStateSingleton();
    const bool previewOnEntry = state->m_bPreviewMode;
    // Pass 0 works at preview size and pass 1 at full size. In preview mode only pass 0 runs;
    // otherwise both run, so the preview image is renewed along with the full one.
    const int lastPass = previewOnEntry ? 0 : 1;
    for (int pass = 0; pass <= lastPass; ++pass) {
        const bool preview = pass == 0;
        // Only the last pass sends progress messages, so a run with two passes does not show the
        // same steps twice.
        const bool last = pass == lastPass;
        // Set before the synthetic exposures and the source image are fetched, since both have to
        // suit this pass's size.
        state->m_bPreviewMode = preview;
        if (last)
            SendProgressMessage(3, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Berechne HDR-Bild")), 0, 0.0f);
        if (MP_UI_GetDebugOutput()) {
            std::cout << "_____________________________________________________________" << std::endl;
            printf("%11.4f ms Time since last HDR - MP_buffer_size: %llu\r\n", MP_TimerElapsedMs(g_dLastMergeTime),
                   (unsigned long long)MP_GetScratchBufferSize());
        }
        g_dLastMergeTime = MP_TimerNow();

        // A synthetic exposure is derived from the master at one size at a time, so it is built
        // again when its size does not match this pass. The master itself is left out, as it would
        // be its own source.
        if (m_pMasterExposure)
            for (CExposure* e : m_vecExposures)
                if (e->m_bSynthetic && e != m_pMasterExposure && e->m_bSyntheticPreviewMode != preview)
                    e->CreateSynthetic(m_pMasterExposure, e->m_fExposureValue);

        const int W = preview ? m_iPreviewWidth : m_iWidth;
        const int H = preview ? m_iPreviewHeight : m_iHeight;
        const u16* source = MergeSource(m_vecExposures);
        // Allocates only when both result images are missing. If just one is missing, the
        // destination can be null, and the test before the copy then skips that pass's image.
        if (!m_pImage && !m_pPreviewImage && !IExposure::Allocate()) EndProgramOutOfMemory();
        u16* destination = preview ? m_pPreviewImage : m_pImage;
        CreateLuminanceRGBFromMaster();

        Params params;
        MP_ClearParams(&params);
        params.loopstep = MP_UI_GetLoopStep();
        params.kernel_exponent = MP_UI_GetKernelExponent();
        MP_UI_GetLuminanceWeights(&params.lumr, &params.lumg, &params.lumb);
        params.previewscalingfactor = preview ? MP_UI_GetPreviewScalingFactor() : 1.0f;
        if (MP_UI_GetDebugOutput())
            std::cout << "Resolution (" << W << "," << H << ") - Megapixel: " << double(W) * double(H) / 1000000.0
                      << " - Preview scaling: " << params.previewscalingfactor << std::endl;
        if (last) {
            SendProgressMessage(3, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Erzeuge Gewichtungsmaps")), 0,
                                0.01f);
            SendProgressMessage(3, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Fusioniere Belichtungsreihe")), 0,
                                0.7f);
        }

        if (source && destination && W > 0 && H > 0) {
            const double copyStart = MP_TimerNow();
            {
                // The block ends the lock right after the copy; SeriesRunKernel takes its own.
                SEngineLock lock;
                MP_UI_ReleaseScratchBuffer();
                MP_MT_CopyRGB48(source, destination, W, H);
            }
            if (MP_UI_GetDebugOutput()) printf("%11.4f ms copy image to HDR\r\n", MP_TimerElapsedMs(copyStart));
            if (preview) {
                // Only the preview is sharpened, and in place: the fresh copy is both source and
                // destination. The loop writes six pairs, (0, 1), (0.2, 1) up to (1.0, 1), so the
                // second value is 1 throughout. A failed kernel has already been reported by
                // SeriesRunKernel and does not stop the merge.
                params.p[0][0] = 0.4f;
                for (int k = 0; k < 6; ++k) {
                    params.p[1][2 * k] = 0.2f * float(k);
                    params.p[1][2 * k + 1] = 1.0f;
                }
                params.p[2][0] = 0.0f;
                params.p[2][1] = 100.0f;
                (void)SeriesRunKernel("MP_calcPixelSharpen", W, H, destination, destination, &params);
            }
        }
        if (MP_UI_GetDebugOutput()) {
            // Counted from the start of the merge, so the second pass includes the time of the
            // first. Example: 24,000,000 pixels in 200 ms print as 120 Megapixel/s.
            const double ms = MP_TimerElapsedMs(mergeStart);
            printf("%11.4f ms HDR calculation time - MP_buffer_size: %llu (%5.2f Megapixel/s)\r\n", ms,
                   (unsigned long long)MP_GetScratchBufferSize(), double(W) * double(H) / ms / 1000.0);
        }
        if (last)
            SendProgressMessage(3, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "HDR-Berechnung abgeschlossen")), 0,
                                1.0f);
    }
    // The passes overwrote the application's preview mode; it is put back before the host
    // refreshes its view.
    state->m_bPreviewMode = previewOnEntry;
    host->refreshCompareDock();
    MP_UI_SetPanoramaMode(panoramaMode);
    MP_UI_SetProcessState(0);
    return true;
}
