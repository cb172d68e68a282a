/*
 * Does one unit of series work per thread object. A caller gets a job from the pool's AddJob,
 * fills in its fields, calls RunAll and reads the results from the same fields once RunAll has
 * returned. Execute chooses the work by job number and runs on the worker thread, or on the
 * calling thread when a worker could not be started. Saving and loading an exposure are done here,
 * with an optional coding pass that borrows one buffer shared by the whole process. The job fields
 * have no lock, so nobody else may touch them while the job runs.
 */
#include "alignment_thread.h"
#include "series_options.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "chunked_file.h"
#include "exposure.h"
#include "hdr/mp_align.h"
#include "core/mp_blur.h"
#include "core/mp_large_pages.h"
#include "hdr/mp_deghost.h"
#include "hdr/mp_exposure_coding.h"
#include "core/mp_settings.h"
#include "series_engine.h"

namespace {

// Hand-over edges that the thread sanitizer can see (QThread's start and wait synchronise inside
// libQt6Core, which it does not instrument): a release before a job's thread starts and when it
// ends, an acquire when it starts and after it was waited for. Costs one atomic per job.
std::atomic<unsigned> g_jobHandOver{0};
// Adding to the counter, rather than storing into it, keeps earlier hand-overs in the release
// chain. One later acquire load that sees the newest count therefore also synchronises with the
// jobs that ended before it.
void HandOver() { g_jobHandOver.fetch_add(1, std::memory_order_release); }
void TakeOver() { g_jobHandOver.load(std::memory_order_acquire); }

// The kept coding buffer: 2 MB aligned, so that large pages back all of it.
class CKeptCodingBuffer {
public:
    // The kept buffer, grown to `bytes` when needed, or nullptr when it is taken or cannot be had.
    u16* Take(quint64 bytes) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Tested before the size, because growing frees the block and would pull it from under the
        // save that still holds it.
        if (m_bTaken) return nullptr;
        // A smaller request reuses the larger block. The old content is of no use to the next
        // save, so the block is freed before the new one is allocated and the two do not exist
        // side by side.
        if (m_iBytes < bytes) {
            std::free(m_pData);
            // Cleared before the allocation, so that a failure leaves a consistent empty state:
            // null pointer, 0 bytes, not taken. The next Take then simply tries again.
            m_iBytes = 0;
            // aligned_alloc is given a whole multiple of the alignment. For 5,000,000 bytes:
            // (5,000,000 + 2,097,151) / 2,097,152 gives 3, so 6,291,456 bytes are allocated.
            const quint64 rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
            m_pData = static_cast<u16*>(std::aligned_alloc(kAlignment, size_t(rounded)));
            if (!m_pData) return nullptr;
            m_iBytes = rounded;
            MP_AdviseLargePages(m_pData, size_t(rounded));
        }
        m_bTaken = true;
        return m_pData;
    }
    // Ends the loan but keeps the memory for the next save. A pointer that is not the kept buffer
    // is ignored.
    void Give(const u16* data) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (data == m_pData) m_bTaken = false;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // A buffer in use stays allocated. Nothing remembers the request, so it has to be released
        // again after the save has given it back.
        if (m_bTaken) return;
        std::free(m_pData);
        m_pData = nullptr;
        m_iBytes = 0;
    }
    quint64 Bytes() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_iBytes;
    }

private:
    static constexpr quint64 kAlignment = quint64(2) << 20;
    std::mutex m_Mutex;
    u16* m_pData = nullptr;
    // The rounded capacity, which can be larger than what was asked for.
    quint64 m_iBytes = 0;
    bool m_bTaken = false;
};

// Never destroyed: a series that ends after the exit handlers began (one held by a static
// object) still releases the buffer through it.
CKeptCodingBuffer& KeptCodingBuffer() {
    // A function-local static is initialised once, even when two saves arrive here at the same
    // moment.
    static CKeptCodingBuffer* buffer = new CKeptCodingBuffer;
    return *buffer;
}

// The coded copy of one save: the kept buffer when it is free, else one of its own.
class CCodingCopy {
public:
    // The count is in 16-bit samples, three per pixel, not in bytes.
    explicit CCodingCopy(quint64 samples) : m_pData(KeptCodingBuffer().Take(samples * sizeof(u16))) {
        if (m_pData) return;
        // An allocation failure leaves Data() null instead of throwing out of a worker thread;
        // SaveExposure turns that into an error result.
        m_pOwn.reset(new (std::nothrow) u16[samples]);
        if (m_pOwn) MP_AdviseLargePages(m_pOwn.get(), samples * sizeof(u16));
        m_pData = m_pOwn.get();
    }
    ~CCodingCopy() {
        // Data without a block of its own means that the kept buffer was borrowed, so it goes back
        // here. An own block is freed by m_pOwn.
        if (m_pData && !m_pOwn) KeptCodingBuffer().Give(m_pData);
    }
    // Two objects with the same borrowed pointer would give it back twice, the first time while
    // the other still uses it.
    CCodingCopy(const CCodingCopy&) = delete;
    CCodingCopy& operator=(const CCodingCopy&) = delete;
    u16* Data() const { return m_pData; }

private:
    u16* m_pData;
    std::unique_ptr<u16[]> m_pOwn;
};

// Keeping the function object inside an accessor means it is constructed on first use, whatever
// the order of static initialisation.
LoadImageJobFunction& LoadImageJob() {
    static LoadImageJobFunction loader;
    return loader;
}

}  // namespace

// An empty function brings back the host's loader. The function object has no lock, so change it
// only while no job is loading images.
void SetLoadImageJobFunction(LoadImageJobFunction loader) { LoadImageJob() = std::move(loader); }

void ReleaseKeptCodingBuffer() { KeptCodingBuffer().Release(); }

quint64 KeptCodingBufferBytes() { return KeptCodingBuffer().Bytes(); }

// A QThread must not be destroyed while it runs. For a job that was never started, wait() returns
// at once.
CAlignmentThread::~CAlignmentThread() {
    wait();
    TakeOver();
}

// The acquire makes the parameters visible to the job; the release publishes its results to
// whoever waited for it.
void CAlignmentThread::run() {
    TakeOver();
    Execute();
    HandOver();
}

// Writes an image file of 6 bytes per pixel (three 16-bit samples) and a map file of 2 bytes per
// pixel. A 100 x 50 exposure gives 30,000 and 10,000 bytes. For a synthetic exposure the map alone
// is written.
void CAlignmentThread::SaveExposure() {
    CExposure* e = m_pExposure;
    if (!e) {
        m_iResult |= 1;
        return;
    }
    // Widened before multiplying: 50,000 x 50,000 is 2,500,000,000, which does not fit an int.
    const quint64 pixels = quint64(e->m_iWidth) * quint64(e->m_iHeight);
    // The image file and the map file are written side by side.
    QVector<SChunkedFile> files;
    // Declared outside the branch because the bytes are written at the end of the method; the
    // coded copy has to live until then.
    std::unique_ptr<CCodingCopy> copy;
    if (!e->m_bSynthetic) {
        // The coding is lossy: a copy is coded and written, the exposure keeps its pixels.
        if (MP_UI_GetProjectCompression() != 0) {
            int rc = 0;
            copy = std::make_unique<CCodingCopy>(pixels * 3);
            if (!copy->Data()) rc = MP_OUTOFMEMORY;
            if (rc == 0) {
                // The lock spans the coding alone, so it is not held while the files are written.
                SEngineLock lock;
                rc = MP_EncodeExposureCopy(e->m_pImage, copy->Data(), e->m_iWidth, e->m_iHeight, m_iSaveMode);
            }
            // An image that could not be coded is not written: the reader would decode it.
            if (rc != 0) m_iResult |= 1;
            else files.append({copy->Data(), pixels * 6, m_strFile});
        } else {
            files.append({e->m_pImage, pixels * 6, m_strFile});
        }
    }
    // The map is queued even when coding the image failed. Results are combined with |=, so a
    // successful map write does not hide that failure.
    files.append({e->m_pMWMap, pixels * 2, m_strMapFile});
    m_iResult |= WriteChunkedFiles(files);
}

// Sets m_iResult on failure and otherwise leaves it alone, so success relies on the 0 a new job
// starts with.
void CAlignmentThread::LoadExposure() {
    CExposure* e = m_pExposure;
    if (!e) {
        m_iResult = 1;
        return;
    }
    const quint64 pixels = quint64(e->m_iWidth) * quint64(e->m_iHeight);
    if (!e->m_bSynthetic) {
        // The exposure is new and discarded on an error: a raw image is read straight into it, a
        // coded one into a buffer of its own and decoded from there into the exposure in one
        // pass. Whether the image was coded follows from how it was stored, not from today's
        // setting.
        std::unique_ptr<u16[]> stored;
        // This look at the file just decides where to read to. Whether anything is decoded depends
        // on `coded`, which the read itself reports, so a wrong guess is handled in both
        // directions.
        if (MP_DataFileLooksCompressed(m_strFile, pixels * 6)) {
            // Running out of memory here is no error: with `stored` empty, the file is read into
            // the exposure and decoded in place.
            stored.reset(new (std::nothrow) u16[pixels * 3]);
            if (stored) MP_AdviseLargePages(stored.get(), pixels * 6);
        }
        bool coded = false;
        if (ReadChunkedFileInPlace(stored ? stored.get() : e->m_pImage, pixels * 6, m_strFile, &m_strError, &coded) !=
            0) {
            m_iResult = 1;
            return;
        }
        if (coded) {
            SEngineLock lock;
            const int rc = stored ? MP_DecodeExposureCopy(stored.get(), e->m_pImage, e->m_iWidth, e->m_iHeight, m_iSaveMode)
                                  : MP_DecodeExposureData(e->m_pImage, e->m_iWidth, e->m_iHeight, m_iSaveMode);
            if (rc != 0) {
                m_strError = "image data could not be decoded";
                m_iResult = 1;
                return;
            }
        } else if (stored) {
            // The file looked coded but was read as raw, so the bytes are already final and just
            // have to be moved into the exposure.
            std::memcpy(e->m_pImage, stored.get(), pixels * 6);
        }
    }
    // Read last and skipped after an image error, so m_strError keeps the text of the first
    // failure.
    if (ReadChunkedFileInPlace(e->m_pMWMap, pixels * 2, m_strMapFile, &m_strError) != 0) m_iResult = 1;
}

// Fields change their role with the job: the valid rectangle is passed by pointer to the scroll,
// rotate and zoom searches, but is the input of the crop jobs.
void CAlignmentThread::Execute() {
    switch (m_iJobType) {
    case eJOB_ALIGN_SCROLL:
        // The rectangle starts as the whole image, because a new job holds 0, 0, 0, 0, an empty
        // one.
        m_iValidX0 = 0;
        m_iValidY0 = 0;
        m_iValidX1 = m_iWidth;
        m_iValidY1 = m_iHeight;
        m_iResult = AlignScroll(m_iWorkerSlot, static_cast<u8*>(m_pData), m_pReference, m_pTarget, m_iWidth, m_iHeight,
                                m_fAccuracy, m_fSearchRadius, &m_fEqualityBefore, &m_fEqualityAfter, &m_iValidX0,
                                &m_iValidY0, &m_iValidX1, &m_iValidY1, m_pReferenceBitmap);
        break;
    case eJOB_ALIGN_DETAIL:
        m_iResult = AlignDetail(m_iWorkerSlot, static_cast<u8*>(m_pData), m_pReference, m_pTarget, m_iWidth, m_iHeight,
                                m_iInterpolation, m_fAccuracy, m_fSearchRadius, m_iGrid, m_fLimit, &m_fEqualityBefore,
                                &m_fEqualityAfter, m_pReferenceBitmap);
        break;
    case eJOB_ALIGN_MIKRO:
        m_iResult = AlignMikro(m_iWorkerSlot, static_cast<u8*>(m_pData), m_pReference, m_pTarget, m_iWidth, m_iHeight,
                               m_iInterpolation, &m_fEqualityBefore, &m_fEqualityAfter, m_pReferenceBitmap);
        break;
    case eJOB_ALIGN_ROTATE:
    case eJOB_ALIGN_ZOOM: {
        m_iValidX0 = 0;
        m_iValidY0 = 0;
        m_iValidX1 = m_iWidth;
        m_iValidY1 = m_iHeight;
        // Both searches have the same signature, so just the function is chosen and the argument
        // list is shared.
        auto search = m_iJobType == eJOB_ALIGN_ROTATE ? AlignRotate : AlignZoom;
        m_iResult = search(m_iPass, m_iWorkerSlot, static_cast<u8*>(m_pData), m_pReference, m_pTarget, m_iWidth,
                           m_iHeight, m_iInterpolation, m_fAccuracy, 0.1f, m_fLimit, &m_fEqualityBefore,
                           &m_fEqualityAfter, &m_iValidX0, &m_iValidY0, &m_iValidX1, &m_iValidY1, m_pReferenceBitmap);
        break;
    }
    // Scroll, rotate and zoom run one after the other on the same target, scratch memory and valid
    // rectangle. The rectangle is set once, before the first step, and handed on from step to
    // step.
    case eJOB_ALIGN_STACK: {
        m_iValidX0 = 0;
        m_iValidY0 = 0;
        m_iValidX1 = m_iWidth;
        m_iValidY1 = m_iHeight;
        u8* scratch = static_cast<u8*>(m_pData);
        m_iResult = AlignScroll(m_iWorkerSlot, scratch, m_pReference, m_pTarget, m_iWidth, m_iHeight, m_fAccuracy,
                                m_fSearchRadius, &m_fEqualityBefore, &m_fEqualityAfter, &m_iValidX0, &m_iValidY0,
                                &m_iValidX1, &m_iValidY1, m_pReferenceBitmap);
        if (m_iResult != -5)
            m_iResult = AlignScroll(m_iWorkerSlot, scratch, m_pReference, m_pTarget, m_iWidth, m_iHeight, m_fAccuracy,
                                    m_fSearchRadius, &m_fEqualityBefore, &m_fEqualityAfter, &m_iValidX0, &m_iValidY0,
                                    &m_iValidX1, &m_iValidY1, m_pReferenceBitmap);
        m_iResult = AlignRotate(m_iPass, m_iWorkerSlot, scratch, m_pReference, m_pTarget, m_iWidth, m_iHeight,
                                m_iInterpolation, m_fAccuracy, 0.1f, m_fLimit, &m_fEqualityBefore, &m_fEqualityAfter,
                                &m_iValidX0, &m_iValidY0, &m_iValidX1, &m_iValidY1, m_pReferenceBitmap);
        m_iResult = AlignZoom(m_iPass, m_iWorkerSlot, scratch, m_pReference, m_pTarget, m_iWidth, m_iHeight,
                              m_iInterpolation, m_fAccuracy, 0.1f, m_fLimit, &m_fEqualityBefore, &m_fEqualityAfter,
                              &m_iValidX0, &m_iValidY0, &m_iValidX1, &m_iValidY1, m_pReferenceBitmap);
        break;
    }
    case eJOB_CROP:
    case eJOB_CROP_WITH_PREVIEW:
        if (m_pExposure)
            m_pExposure->Crop(m_iValidX0, m_iValidY0, m_iValidX1, m_iValidY1, m_iJobType == eJOB_CROP_WITH_PREVIEW);
        break;
    case eJOB_PREVIEW:
    case eJOB_PROJECT_PREVIEW:
        if (m_pExposure) m_pExposure->RebuildPreviewFromFull();
        break;
    // The map is both source and destination, so the blur replaces it in place.
    case eJOB_BLUR_MAP: {
        SEngineLock lock;
        if (MP_UI_GetDeGhostPanorama() == 1)
            m_iResult = MP_BoxBlurWithParams(m_iWidth, m_iHeight, m_pMap, m_pMap, 2, 2, m_pParams);
        else
            m_iResult = MP_BoxBlurShortBuffer(m_iWidth, m_iHeight, m_pMap, m_pMap, 2, 2, m_pParams);
        break;
    }
    // The second size pair comes first in this call; the luminance job below passes the pairs the
    // other way round.
    case eJOB_DEGHOST_MAP: {
        SEngineLock lock;
        m_iResult = MP_CalcDeGhostMap(m_iWidth2, m_iHeight2, m_iWidth, m_iHeight, m_pTarget, m_pReferenceBitmap,
                                      m_pPreviewMap, m_pMap, m_fDeGhost1, m_fDeGhost2, m_fDeGhost3, u32(m_iDeGhost4));
        break;
    }
    case eJOB_REEXPOSE_TO_LUMINANCE: {
        SEngineLock lock;
        m_iResult = MP_MatchExposureGamma(m_iWidth, m_iHeight, m_iWidth2, m_iHeight2, m_fOptimize1, m_fOptimize2,
                                          m_pReference, m_pTarget, m_pPreviewSource, m_pPreviewTarget);
        break;
    }
    case eJOB_SAVE_EXPOSURE: SaveExposure(); break;
    case eJOB_LOAD_EXPOSURE: LoadExposure(); break;
    case eJOB_WRITE_PART:
        m_iResult |= WriteChunkFile(m_pData, quint64(m_iPartOffset), quint64(m_iPartLength), m_strPath);
        break;
    case eJOB_ROTATE_LEFT:
        if (m_pExposure) m_pExposure->RotateLeft();
        break;
    case eJOB_ROTATE_RIGHT:
        if (m_pExposure) m_pExposure->RotateRight();
        break;
    case eJOB_MIRROR:
        if (m_pExposure) m_pExposure->Mirror();
        break;
    case eJOB_FLIP:
        if (m_pExposure) m_pExposure->Flip();
        break;
    // Each factor is widened before multiplying: 30,000 x 30,000 pixels of 6 bytes are
    // 5,400,000,000 bytes, beyond 32 bits.
    case eJOB_SAVE_BUFFER:
        m_iResult |= WriteChunkedFile(m_pData, quint64(m_iWidth) * quint64(m_iHeight) * quint64(m_iBytesPerPixel),
                                      m_strPath);
        break;
    case eJOB_LOAD_BUFFER:
        m_iResult = ReadChunkedFile(m_pData, quint64(m_iWidth) * quint64(m_iHeight) * quint64(m_iBytesPerPixel),
                                    m_strPath, &m_strError);
        break;
    // The bitmap is left in m_pBitmap and the job's destructor does not unload it, so whoever
    // collects the result has to.
    case eJOB_LOAD_IMAGE:
        // A loader installed for a run (image stacking) comes first; otherwise the main window's.
        m_pBitmap = LoadImageJob() ? LoadImageJob()(m_strPath, m_pLuminance)
                                   : SeriesHost()->loadImageToFiBitmap(m_strPath, m_pLuminance);
        break;
    default: break;  // unknown numbers do nothing
    }
}

// The setting is read once, when the pool is created. A caller may still change m_iMaxRunning
// before RunAll.
CAlignmentThreadPool::CAlignmentThreadPool() : m_iMaxRunning(MP_UI_GetMultithreadCompression() ? 64 : 1) {}

CAlignmentThreadPool::~CAlignmentThreadPool() { Clear(); }

// The pool owns the job. Nothing runs until RunAll, which leaves the caller time to fill in the
// fields.
CAlignmentThread* CAlignmentThreadPool::AddJob(int jobType) {
    CAlignmentThread* job = new CAlignmentThread();
    job->m_iJobType = jobType;
    m_Jobs.append(job);
    return job;
}

// Deleting a job waits for its thread, so this can block. Pointers returned by AddJob are invalid
// afterwards.
void CAlignmentThreadPool::Clear() {
    qDeleteAll(m_Jobs);
    m_Jobs.clear();
}

// Starts up to m_iMaxRunning jobs, waits for all of them, then starts the next wave. Five jobs
// with a limit of 2 run as waves of 2, 2 and 1, and a fourth pass finds everything done and
// returns.
void CAlignmentThreadPool::RunAll() {
    // Cleared before the test for an empty pool, so that such a run does not show the waves of the
    // previous one.
    m_WaveSizes.clear();
    if (m_Jobs.isEmpty()) return;
    // Jobs whose thread could not be started ran on the calling thread.
    QList<bool> done(m_Jobs.size(), false);
    for (;;) {
        bool allDone = true;
        for (int i = 0; i < m_Jobs.size(); ++i)
            if (!done[i] && !m_Jobs[i]->isFinished()) allDone = false;
        if (allDone) {
            TakeOver();
            return;
        }

        int started = 0;
        for (int i = 0; i < m_Jobs.size(); ++i) {
            CAlignmentThread* job = m_Jobs[i];
            // A job whose thread finished in an earlier RunAll is also passed over, so a pool can
            // be extended and run again.
            if (done[i] || job->isRunning() || job->isFinished()) continue;
            // Has to come before start(), or the job's acquire would have no release of the
            // caller's parameters to meet.
            HandOver();
            job->start(QThread::InheritPriority);
            // Neither running nor finished right after start() means that the thread could not be
            // created. Such a job never reports isFinished(), which is why the end test also looks
            // at `done`.
            if (!job->isRunning() && !job->isFinished()) job->Execute();
            done[i] = true;
            ++started;
            // A limit of 0 or less starts all remaining jobs in one wave.
            if (m_iMaxRunning > 0 && started >= m_iMaxRunning) break;
        }
        if (started > 0) m_WaveSizes.append(started);
        // The next wave begins when the slowest job of this one has ended; a slot that becomes
        // free early is not refilled.
        for (CAlignmentThread* job : m_Jobs)
            if (job->isRunning()) job->wait();
        TakeOver();
    }
}
