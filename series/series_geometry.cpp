// Geometry of the whole series: crop and the four lossless transforms, one worker job per
// exposure. The series' result images are not transformed; the caller merges again.
#include <cstdio>
#include <iostream>
#include <vector>

#include "alignment_thread.h"
#include "exposure_series.h"
#include "hdr/mp_align.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "series_engine.h"

int& CExposureSeries::ResizeAllocationFailure() {
    static int failAt = 0;
    return failAt;
}

namespace {

// The buffers a crop inside the image needs beyond the blocks it keeps: an exposure's preview
// blocks when the new preview is larger than the old one, and the series' result images.
struct SResizeBuffers {
    struct Preview {
        CExposure* exposure;
        u16* image;
        u16* weight;
        i16* map;
    };
    std::vector<Preview> previews;
    u16* image = nullptr;
    u16* previewImage = nullptr;
    int count = 0;

    template <typename T>
    T* Take(T* block) {
        ++count;
        const int failAt = CExposureSeries::ResizeAllocationFailure();
        if (failAt > 0 && count == failAt) {
            delete[] block;
            return nullptr;
        }
        return block;
    }
    void FreeAll() {
        for (Preview& p : previews) {
            delete[] p.image;
            delete[] p.weight;
            delete[] p.map;
        }
        previews.clear();
        delete[] image;
        delete[] previewImage;
        image = previewImage = nullptr;
    }
};

}  // namespace

int CExposureSeries::Resize(int x0, int y0, int x1, int y1, bool bRebuildPreview) {
    const double start = MP_TimerNow();
    const int W = x1 - x0, H = y1 - y0;
    // Every exposure cuts its own buffers (and previews) to the rectangle, one job each.
    const auto CropExposures = [&] {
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
    };
    const bool inside = x0 >= 0 && y0 >= 0 && W >= 1 && H >= 1 && x1 <= m_iWidth && y1 <= m_iHeight;
    int previewW = 0, previewH = 0;
    if (inside) {
        // Everything the crop allocates, before anything changes.
        PreviewSizeFor(W, H, MP_UI_GetPreviewSize(), &previewW, &previewH);
        SResizeBuffers fresh;
        bool ok = true;
        const size_t previewPixels = size_t(std::max(previewW, 0)) * size_t(std::max(previewH, 0));
        for (CExposure* e : m_vecExposures) {
            if (!ok) break;
            const size_t old = size_t(std::max(0, e->m_iPreviewWidth)) * size_t(std::max(0, e->m_iPreviewHeight));
            if (previewPixels <= old) continue;
            SResizeBuffers::Preview p{e, fresh.Take(AllocRGB48(previewW, previewH)),
                                      fresh.Take(AllocMono16(previewW, previewH)),
                                      fresh.Take(AllocSignedMono16(previewW, previewH))};
            fresh.previews.push_back(p);
            ok = p.image && p.weight && p.map;
        }
        if (ok && m_pImage) ok = (fresh.image = fresh.Take(AllocRGB48(W, H))) != nullptr;
        if (ok && m_pPreviewImage) ok = (fresh.previewImage = fresh.Take(AllocRGB48(previewW, previewH))) != nullptr;
        if (!ok) {
            fresh.FreeAll();
            std::cout << "CExposureSeries::Resize: not enough memory, the series is unchanged" << std::endl;
            return -1;
        }
        // From here on nothing allocates: the larger preview blocks take the place of the old
        // ones, so that each exposure's crop works in its own blocks.
        for (SResizeBuffers::Preview& p : fresh.previews) {
            CExposure* e = p.exposure;
            delete[] e->m_pPreviewImage;
            delete[] e->m_pPreviewWeightMap;
            delete[] e->m_pPreviewMWMap;
            e->m_pPreviewImage = p.image;
            e->m_pPreviewWeightMap = p.weight;
            e->m_pPreviewMWMap = p.map;
            e->m_iPreviewWidth = previewW;
            e->m_iPreviewHeight = previewH;
        }
        fresh.previews.clear();
        SeriesReleaseScratch();
        CropExposures();
        m_iWidth = W;
        m_iHeight = H;
        if (m_pImage) {
            FreeBuffer(m_pImage);
            m_pImage = fresh.image;
        }
        m_iPreviewWidth = previewW;
        m_iPreviewHeight = previewH;
        if (m_pPreviewImage) {
            FreeBuffer(m_pPreviewImage);
            m_pPreviewImage = fresh.previewImage;
        }
        // The display work buffer only needs to be as large as the image, which got smaller.
        EnsureDisplayWorkBuffer(size_t(W) * size_t(H));
        if (MP_UI_GetDebugOutput()) std::cout << "CExposureSeries::Resize: " << MP_TimerElapsedMs(start) << " ms" << std::endl;
        return 0;
    }

    SeriesReleaseScratch();
    CropExposures();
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
