// Previews of the series: the preview size follows the central preview's view area, the preview
// images are rebuilt when it changes, and the engine's luminance weights follow the master.
#include <cstdio>
#include <iostream>

#include "alignment_thread.h"
#include "exposure_series.h"
#include "hdr/mp_align.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "series_engine.h"
#include "series_options.h"

// Does nothing unless each exposure has its full image, because the previews are built from those.
// The buffers are rebuilt just when the computed preview size differs from the current one.
void CExposureSeries::UpdatePreviews() {
    for (const CExposure* e : m_vecExposures)
        if (!e->m_pImage) return;
    const int pw = m_iPreviewWidth, ph = m_iPreviewHeight;
    const int w = m_iWidth, h = m_iHeight;
    const QSize view = SeriesHost()->previewViewArea();
    const int vw = view.width(), vh = view.height();
    const float scaling = MP_UI_GetPreviewScalingFactor();
    const int mode = MP_UI_GetPreviewSizeMode();

    if (mode >= 1 && vw > 150 && vh > 150) {
        float fw = float(w), fh = float(h);
        // Shrinks in steps of 0.1 percent, keeping the proportions, until both sides fit the view
        // less 10 pixels. The 150 pixel minimum above keeps these limits positive, without which
        // the loop could not end. A 6000 x 4000 image in a 1210 x 810 view ends near 1199 x 799,
        // or 0.96 megapixels in mode 1.
        while (!(int(fw) < vw - 10 && int(fh) < vh - 10)) {
            fw *= 0.999f;
            fh *= 0.999f;
        }
        const float megapixels = float(int(fw / float(mode))) * float(int(fh / float(mode))) / 1000000.0f;
        MP_UI_SetPreviewSize(MP_ClampF(megapixels, 0.3f, 8.3f));
        std::cout << vw << "," << vh << " -> " << int(fw) << "," << int(fh) << std::endl;
    }
    int nw = 0, nh = 0;
    PreviewSizeFor(w, h, MP_UI_GetPreviewSize(), &nw, &nh);
    // The factor read at the start is written back here and again after the rebuild, so neither
    // step leaves a changed one behind.
    MP_UI_SetPreviewScalingFactor(scaling);
    if (nw == pw && nh == ph) return;

    std::cout << "_____________________________________________________________" << std::endl;
    std::cout << "Previews neu erzeugen: " << pw << "," << ph << " -> " << nw << "," << nh << std::endl;
    const double start = MP_TimerNow();
    RebuildPreviewBuffers();
    MP_UI_SetPreviewScalingFactor(scaling);
    const CExposure* master = FlaggedMaster();
    if (MP_UI_GetDebugOutput())
        std::cout << "Using up to " << MP_CountAffordableBuffers(w, h, 0) << " threads at 32BIT" << std::endl;
    CAlignmentThreadPool pool;
    for (CExposure* e : m_vecExposures) {
        // The full-size image is derived from the master first, since the preview job queued next
        // works on this exposure.
        if (e->m_bSynthetic && master && e != master)
            (void)SeriesReExpose(w, h, master->m_pImage, e->m_pImage, 0.5f, e->m_fExposureValue);
        pool.AddJob(eJOB_PREVIEW)->m_pExposure = e;
    }
    pool.RunAll();
    printf("%11.4f ms build Preview exposure\r\n", MP_TimerElapsedMs(start));
}

// Replaces the buffers without filling them; UpdatePreviews queues the jobs that do so for the
// exposures. The series' own preview is reallocated just when one existed.
void CExposureSeries::RebuildPreviewBuffers() {
    {
        SEngineLock lock;
        MP_UI_ReleaseScratchBuffer();
    }
    for (CExposure* e : m_vecExposures) e->ReallocatePreview();
    PreviewSizeFor(m_iWidth, m_iHeight, MP_UI_GetPreviewSize(), &m_iPreviewWidth, &m_iPreviewHeight);
    if (m_pPreviewImage) {
        FreeBuffer(m_pPreviewImage);
        m_pPreviewImage = AllocRGB48(m_iPreviewWidth, m_iPreviewHeight);
    }
}

// Without the option, a master or its image, the weights come from the host instead.
void CExposureSeries::CreateLuminanceRGBFromMaster() {
    const CExposure* master = FlaggedMaster();
    if (SeriesProgramOptions().m_bSmartColorspace && master && master->m_pImage) {
        const double start = MP_TimerNow();
        {
            SEngineLock lock;
            SeriesHost()->createLuminanceRGBFromMaster(master->m_pImage, m_iWidth, m_iHeight, 1);
        }
        if (MP_UI_GetDebugOutput()) printf("%11.4f ms CreateLuminanceRGBFromMaster\r\n", MP_TimerElapsedMs(start));
    } else {
        SeriesHost()->applyLuminanceWeights();
    }
}
