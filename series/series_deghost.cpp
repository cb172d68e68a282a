// De-ghosting of the series: regions where an exposure disagrees with the master are painted
// into its de-ghosting maps, which are then smoothed.
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

#include "alignment_thread.h"
#include "app/progress.h"
#include "exposure_series.h"
#include "hdr/mp_align.h"
#include "core/mp_buffers.h"
#include "hdr/mp_deghost.h"
#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "series_engine.h"
#include "series_options.h"

namespace {


// Box blur of the chosen maps of the exposures whose detection painted something.
void BlurMaps(const QVector<CExposure*>& exposures, const std::vector<int>& results, bool preview, int width,
              int height, float strength) {
    // The record lives on this stack frame and each job gets only a pointer to it, so it must stay
    // unchanged until RunAll returns.
    Params params;
    MP_ClearParams(&params);
    // A higher strength gives a smaller blur value, and the longer side scales it. With a longer
    // side of 1000, strength 0.5 gives 1000 * 0.26 * 0.48 - 1 = 123.8, and strength 1.0 gives 1000
    // * 0.02 * 0.48 - 1 = 8.6.
    params.p[0][0] = float(std::max(width, height)) * (0.5f - 0.48f * strength) * 0.48f - 1.0f;
    params.p[1][0] = 2.0f;
    if (MP_UI_GetDebugOutput())
        std::cout << "Using up to " << MP_CountAffordableBuffers(width, height, 2) << " threads at 32BIT" << std::endl;
    CAlignmentThreadPool pool;
    for (int i = 0; i < exposures.size(); ++i) {
        // Exposures that got no detection job keep their initial 0 and are skipped here too.
        if (results[size_t(i)] != 1) continue;
        CExposure* e = exposures[i];
        i16* map = preview ? e->m_pPreviewMWMap : e->m_pMWMap;
        // A batch exposure has maps for one size only, so one of the two BlurMaps calls finds null
        // here.
        if (!map) continue;
        CAlignmentThread* job = pool.AddJob(eJOB_BLUR_MAP);
        job->m_pExposure = e;
        job->m_iWidth = width;
        job->m_iHeight = height;
        job->m_pMap = map;
        job->m_pParams = &params;
    }
    pool.RunAll();
}

}  // namespace

// Builds a reference bitmap from the master's preview, lets one job per remaining exposure compare
// itself with it and paint its maps, then blurs the painted maps, first at full size and then at
// preview size. The engine settings for the bitmap size and the preview scaling are changed for
// the run and put back afterwards.
void CExposureSeries::CalcDeGhosting(float strength, float gradient, float gradientMinimum, int mode) {
    BeginProgressStep(8, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Geisterbildkorrektur"));
    SendProgressMessage(8, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Ermittle Geisterbilder")), 0, 0.0f);
    std::cout << "_____________________________________________________________" << std::endl;
    std::cout << "Automatic De-Ghosting" << std::endl;
    int mtbSize;
    {
        // The lock ends with this block, because the jobs started below take the engine lock
        // themselves and would wait for ever if it were still held here.
        SEngineLock lock;
        MP_UI_ReleaseScratchBuffer();
        // The old value is kept for the last line of the method, which also runs when the
        // reference could not be allocated or the series is empty.
        mtbSize = MP_UI_GetAlignMTBSize();
        MP_UI_SetAlignMTBSize(4);
    }
    const int width = m_iWidth, height = m_iHeight;
    const int previewWidth = m_iPreviewWidth, previewHeight = m_iPreviewHeight;
    CreateLuminanceRGBFromMaster();
    MP_UI_SetDeGhostFlag(SeriesLoadOptions().m_bDeGhostLocal ? 1 : 0);
    MP_UI_SetDeGhostLocalMethod(0);

    u8* reference = AllocBytes(previewWidth, previewHeight);
    const int n = Count();
    // Indexed by exposure, not by job; 0 means that nothing was painted, so there is nothing to
    // blur.
    std::vector<int> results(size_t(n), 0);
    if (reference && n > 0) {
        std::cout << "Find best exposure:" << std::endl;
        // Without a master the first exposure serves as reference; with several, the last one
        // wins.
        int referenceIndex = 0;
        for (int i = 0; i < n; ++i)
            if (m_vecExposures[i]->m_bMaster) referenceIndex = i;
        std::cout << "Best Exposure is " << referenceIndex << ": " << 0 << std::endl;
        const CExposure* ref = m_vecExposures[referenceIndex];
        double start = MP_TimerNow();
        // Without a preview the reference bitmap would stay unfilled, so the detection below tests
        // the same pointer and is skipped as well.
        if (ref->m_pPreviewImage) {
            SEngineLock lock;
            float q45 = 0.0f, q55 = 0.0f;
            if (MP_UI_GetDeGhostFlag())
                MP_CalcReferenceMTBEx(ref->m_pPreviewImage, reference, previewWidth, previewHeight, &q45, &q55);
            else
                MP_CalcReferenceMTB(ref->m_pPreviewImage, reference, previewWidth, previewHeight, &q45, &q55);
        }
        printf("%11.4f ms Reference MTB\r\n", MP_TimerElapsedMs(start));
        SetStepProgress(8, 0.2f);

        if (ref->m_pPreviewImage) {
            start = MP_TimerNow();
            if (MP_UI_GetDebugOutput())
                std::cout << "Using up to " << MP_CountAffordableBuffers(width, height, 1) << " threads at 32BIT"
                          << std::endl;
            // The detection maps preview positions to full-size ones by the engine's preview
            // scaling factor: it follows this series' sizes while the jobs run.
            const float scaling = MP_UI_GetPreviewScalingFactor();
            // Example: a 1000 pixel wide preview of a 4000 pixel wide image gives 0.25. A width of
            // 0 keeps the current factor and avoids a division by zero.
            MP_UI_SetPreviewScalingFactor(width > 0 ? float(previewWidth) / float(width) : scaling);
            CAlignmentThreadPool pool;
            for (int i = 0; i < n; ++i) {
                // The reference is not compared with itself, and synthetic exposures are left out.
                CExposure* e = m_vecExposures[i];
                // A batch exposure holds the maps of its working size only; the other one is null.
                if (e->m_bSynthetic || i == referenceIndex || !e->m_pPreviewImage || (!e->m_pMWMap && !e->m_pPreviewMWMap))
                    continue;
                CAlignmentThread* job = pool.AddJob(eJOB_DEGHOST_MAP);
                job->m_pExposure = e;
                job->m_iWidth = width;
                job->m_iHeight = height;
                job->m_iWidth2 = previewWidth;
                job->m_iHeight2 = previewHeight;
                job->m_pTarget = e->m_pPreviewImage;
                job->m_pReferenceBitmap = reference;
                job->m_pPreviewMap = e->m_pPreviewMWMap;
                job->m_pMap = e->m_pMWMap;
                job->m_fDeGhost1 = strength;
                job->m_fDeGhost2 = gradient;
                job->m_fDeGhost3 = gradientMinimum;
                job->m_iDeGhost4 = mode;
                // Skipped exposures make job numbers and exposure numbers drift apart, so each job
                // carries its exposure's index.
                job->m_iIndex = i;
            }
            pool.RunAll();
            MP_UI_SetPreviewScalingFactor(scaling);
            // With three exposures and reference 1, job 1 belongs to exposure 2, so its result
            // goes to results[2].
            for (int k = 0; k < pool.Count(); ++k) results[size_t(pool.Job(k)->m_iIndex)] = pool.Job(k)->m_iResult;
            printf("%11.4f ms CalcDeGhostWeights()\r\n", MP_TimerElapsedMs(start));

            SendProgressMessage(8, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Glätte Geisterbildbereiche")), 0,
                                0.7f);
            start = MP_TimerNow();
            BlurMaps(m_vecExposures, results, false, width, height, strength);
            if (MP_UI_GetDebugOutput()) printf("%11.4f ms CalcDeGhostBlur()-Fullsize\r\n", MP_TimerElapsedMs(start));
            start = MP_TimerNow();
            // The blur value is worked out anew from the preview's own longer side, which keeps it
            // roughly in proportion to the full-size blur.
            BlurMaps(m_vecExposures, results, true, previewWidth, previewHeight, strength);
            printf("%11.4f ms CalcDeGhostBlur()-Preview\r\n", MP_TimerElapsedMs(start));
        }
    }
    SetStepProgress(8, 1.0f);
    // Freed only now because the detection jobs read this bitmap; deleting null after a failed
    // allocation does nothing.
    delete[] reference;
    SEngineLock lock;
    MP_UI_SetAlignMTBSize(mtbSize);
}
