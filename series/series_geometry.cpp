// Geometry of the whole series: crop and the four lossless transforms, one worker job per
// exposure. The series' result images are not transformed; the caller merges again.
#include <cstdio>
#include <iostream>

#include "alignment_thread.h"
#include "exposure_series.h"
#include "hdr/mp_align.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "series_engine.h"

int CExposureSeries::Resize(int x0, int y0, int x1, int y1, bool bRebuildPreview) {
    const double start = MP_TimerNow();
    SeriesReleaseScratch();
    {
        CAlignmentThreadPool pool;
        for (CExposure* e : m_vecExposures) {
            CAlignmentThread* job = pool.AddJob(bRebuildPreview ? eJOB_CROP_WITH_PREVIEW : eJOB_CROP);
            job->m_pExposure = e;
            job->m_iValidX0 = x0;
            job->m_iValidY0 = y0;
            job->m_iValidX1 = x1;
            job->m_iValidY1 = y1;
        }
        pool.RunAll();
    }
    m_iWidth = x1 - x0;
    m_iHeight = y1 - y0;
    if (m_pImage) {
        FreeBuffer(m_pImage);
        m_pImage = AllocRGB48(m_iWidth, m_iHeight);
    }
    ReallocateDisplayWorkBuffer(size_t(std::max(0, m_iWidth)) * size_t(std::max(0, m_iHeight)));
    PreviewSizeFor(m_iWidth, m_iHeight, MP_UI_GetPreviewSize(), &m_iPreviewWidth, &m_iPreviewHeight);
    if (m_pPreviewImage) {
        FreeBuffer(m_pPreviewImage);
        m_pPreviewImage = AllocRGB48(m_iPreviewWidth, m_iPreviewHeight);
    }
    if (MP_UI_GetDebugOutput()) std::cout << "CExposureSeries::Resize: " << MP_TimerElapsedMs(start) << " ms" << std::endl;
    return 0;
}

namespace {

int TransformSeries(CExposureSeries* series, int jobType, const char* name) {
    const double start = MP_TimerNow();
    SeriesReleaseScratch();
    if (MP_UI_GetDebugOutput())
        std::cout << "Using up to " << MP_CountAffordableBuffers(series->m_iWidth + 20, series->m_iHeight + 20, 6)
                  << " threads at 32BIT" << std::endl;
    {
        CAlignmentThreadPool pool;
        for (CExposure* e : series->m_vecExposures) pool.AddJob(jobType)->m_pExposure = e;
        pool.RunAll();
    }
    if (jobType == eJOB_ROTATE_LEFT || jobType == eJOB_ROTATE_RIGHT) {
        std::swap(series->m_iWidth, series->m_iHeight);
        std::swap(series->m_iPreviewWidth, series->m_iPreviewHeight);
    }
    printf("%11.4f ms %s\r\n", MP_TimerElapsedMs(start), name);
    return 0;
}

}  // namespace

int CExposureSeries::Mirror() { return TransformSeries(this, eJOB_MIRROR, "Mirror"); }
int CExposureSeries::Flip() { return TransformSeries(this, eJOB_FLIP, "Flip"); }
int CExposureSeries::RotateLeft() { return TransformSeries(this, eJOB_ROTATE_LEFT, "RotateLeft"); }
int CExposureSeries::RotateRight() { return TransformSeries(this, eJOB_ROTATE_RIGHT, "RotateRight"); }
