// Exposure optimisation: the exposures' brightness is spread along a power curve between the
// darkest and the brightest exposure, and the preparation steps that a loaded series runs.
#include <QCoreApplication>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <vector>

#include "alignment_thread.h"
#include "app/progress.h"
#include "exposure_series.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_image.h"
#include "core/mp_settings.h"
#include "series_engine.h"
#include "series_options.h"

namespace {


// The counting pass and the job pass share this test, which keeps k below q. Synthetic exposures
// are left out, since PrepareSeries has UpdateSyntheticExposures follow the optimisation.
bool Qualifies(const CExposure* e) { return !e->m_bSynthetic && e->m_pPreviewImage; }

// The engine lock is held until the value is returned, so callers must not assume it still covers
// what they do with the result.
float PreviewLuminance(const CExposure* e) {
    SEngineLock lock;
    return MP_CalcFullAverageLuminance(float(e->m_iPreviewWidth), float(e->m_iPreviewHeight), e->m_pPreviewImage);
}

QString Fixed4(float v) { return QString::asprintf("%6.4f", double(v)); }

}  // namespace

// Works in two passes over the exposures: the first finds the darkest and brightest preview, the
// second gives each qualifying exposure a target between these two and queues a job for it.
// Targets follow the order of m_vecExposures, not the measured luminance, so the list order
// decides which exposure becomes darker or brighter.
void CExposureSeries::OptimizeLatitude() {
    const int debugOutput = MP_UI_GetDebugOutput();
    // Debug output is switched off for the whole run and put back on the last line. An early
    // return added in between would have to restore it too.
    MP_UI_SetDebugOutput(0);
    const double start = MP_TimerNow();
    BeginProgressStep(7, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Belichtungsoptimierung"));
    const float gamma = MP_UI_GetLatitudeGammaExponent();
    std::cout << "_____________________________________________________________" << std::endl;
    std::cout << "OptimizeLatitude (GammaCorrection)-> Exponent: " << gamma << std::endl;
    SendProgressMessage(7, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Belichtungsreihen Optimierung")),
                        0, 0.0f);
    PostProgressMessage(7, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungen werden ermittelt")), 0);

    const int n = Count();
    // The start values are reversed so that the first measured luminance replaces both. With no
    // qualifying exposure they stay at 1 and 0, and the q >= 3 test below then skips the work.
    float lo = 1.0f, hi = 0.0f;
    int q = 0;
    for (int i = 0; i < n; ++i) {
        const CExposure* e = m_vecExposures[i];
        if (Qualifies(e)) {
            const float L = PreviewLuminance(e);
            lo = std::min(lo, L);
            hi = std::max(hi, L);
            ++q;
        }
        SetStepProgress(7, 0.1f * float(i + 1) / float(n));
    }
    std::cout << "Bilder:" << q << " Min: " << lo << " Max:" << hi << std::endl;
    // A range narrower than 0.1 leaves too little room to spread the exposures. For values between
    // 0 and 1 the exponent above 1 lowers lo and the one below 1 raises hi: 0.40 and 0.45 become
    // about 0.22 and 0.62.
    if (hi - lo < 0.1f) {
        lo = powf(lo, 1.6666666f);
        hi = powf(hi, 0.6f);
        std::cout << "Belichtungsdistanz vergrößern Min: " << lo << " Max:" << hi << std::endl;
    }
    void* scratch;
    {
        SEngineLock lock;
        scratch = MP_GetScratchBuffer(u64(std::max(0, m_iPreviewWidth)) * u64(std::max(0, m_iPreviewHeight)) * 6);
    }
    // The scratch pointer serves just as a condition here; without it the exposures stay as they
    // are. At least three exposures are required, which also keeps the divisor q - 1 at 2 or more.
    if (q >= 3 && scratch) {
        CAlignmentThreadPool pool;
        int k = 0;
        for (int i = 0; i < n; ++i) {
            CExposure* e = m_vecExposures[i];
            if (Qualifies(e)) {
                const float L = PreviewLuminance(e);
                if (lo <= L && L <= hi) {
                    // With lo 0.2, hi 0.6, five exposures and exponent 1 the targets are 0.2, 0.3,
                    // 0.4, 0.5 and 0.6. Exponent 2 moves the second one down to 0.225, because
                    // 0.25 squared is 0.0625 of the range.
                    const float target = lo + powf(float(k) / float(q - 1), gamma) * (hi - lo);
                    std::cout << e->GetFileName().toStdString() << ": " << Fixed4(L).toStdString()
                              << " dlum: " << Fixed4(target).toStdString() << std::endl;
                    CAlignmentThread* job = pool.AddJob(eJOB_REEXPOSE_TO_LUMINANCE);
                    job->m_pExposure = e;
                    job->m_iWidth = e->m_iWidth;
                    job->m_iHeight = e->m_iHeight;
                    job->m_iWidth2 = e->m_iPreviewWidth;
                    job->m_iHeight2 = e->m_iPreviewHeight;
                    // Reference and target are the same buffer, as are the preview source and
                    // target below, so the job works in place.
                    job->m_pReference = e->m_pImage;
                    job->m_pTarget = e->m_pImage;
                    job->m_pPreviewSource = e->m_pPreviewImage;
                    job->m_pPreviewTarget = e->m_pPreviewImage;
                    job->m_fOptimize1 = L;
                    job->m_fOptimize2 = target;
                    ++k;
                }
            }
            SetStepProgress(7, 0.1f + 0.7f * float(i + 1) / float(n));
        }
        pool.RunAll();
        for (const CExposure* e : m_vecExposures)
            if (Qualifies(e))
                std::cout << e->GetFileName().toStdString() << ": " << Fixed4(PreviewLuminance(e)).toStdString()
                          << std::endl;
    }
    SendProgressMessage(
        7, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihen Optimierung abgeschlossen")), 0, 1.0f);
    printf("%6.2f ms OptimizeLatitude Full\r\n", MP_TimerElapsedMs(start));
    MP_UI_SetDebugOutput(debugOutput);
}

// The order matters: alignment comes before the optimisation, synthetic exposures are refreshed
// after both, and de-ghosting then sees the final images.
void CExposureSeries::PrepareSeries(CExposure* single, bool bFlag) {
    const SSeriesLoadOptions& options = SeriesLoadOptions();
    SeriesHost()->applyLuminanceWeights();
    bool aligned = false;
    if (options.m_bAlignmentGroup && options.AnyAlignmentStep()) {
        // Squeezes the lower slider half from 0..0.5 into 0.2..0.5, so the engine gets no less
        // than 0.2 for sliders from 0 up. For example 0 gives 0.2 and 0.25 gives 0.35, while
        // values from 0.5 pass unchanged and join without a jump.
        auto map = [](float v) { return v < 0.5f ? v * 0.6f + 0.2f : v; };
        CalcAlignment(2, options.m_bAlignDisplacement, options.m_bAlignRotate, options.m_bAlignZoom,
                      options.m_bAlignDetail, options.m_bAlignMicroDetails, map(options.m_fAlignSearchRadius),
                      map(options.m_fAlignAccuracy), options.m_bAlignAutoCrop, options.m_iAlignInterpolation,
                      options.m_bAlignGenetic, single);
        aligned = true;
    }
    (void)bFlag;
    if (options.m_bOptimizeGroup && options.m_bOptimizeExposure) OptimizeLatitude();
    if (aligned || options.m_bOptimizeGroup) UpdateSyntheticExposures();
    if (options.m_bDeGhostGroup && !single)
        CalcDeGhosting(options.m_fDeGhostSlider, options.m_fDeGhostGradientSlider,
                       options.m_fDeGhostGradientMinimumSlider, 0);
}
