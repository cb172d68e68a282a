// Worker jobs of the series pipeline: one thread object per job with a job number and one
// parameter record for all job types, and a pool that runs the jobs of one step in waves and
// blocks until every job has finished.
#pragma once

#include <FreeImage.h>

#include <QList>
#include <QString>
#include <QThread>
#include <functional>

#include "core/mp_params.h"
#include "core/mp_types.h"

class CExposure;

// Job numbers.
enum EAlignmentJob {
    eJOB_ALIGN_SCROLL = 1,
    eJOB_ALIGN_DETAIL = 2,
    eJOB_ALIGN_MIKRO = 3,
    eJOB_CROP = 4,
    eJOB_PREVIEW = 5,
    eJOB_BLUR_MAP = 9,
    eJOB_DEGHOST_MAP = 10,
    eJOB_REEXPOSE_TO_LUMINANCE = 11,
    eJOB_SAVE_EXPOSURE = 16,
    eJOB_LOAD_EXPOSURE = 17,
    eJOB_WRITE_PART = 18,
    eJOB_PROJECT_PREVIEW = 19,
    eJOB_ROTATE_LEFT = 20,
    eJOB_ROTATE_RIGHT = 21,
    eJOB_MIRROR = 22,
    eJOB_FLIP = 23,
    eJOB_ALIGN_ROTATE = 25,
    eJOB_ALIGN_ZOOM = 26,
    eJOB_CROP_WITH_PREVIEW = 28,
    eJOB_LOAD_IMAGE = 29,
    eJOB_ALIGN_STACK = 31,
    eJOB_SAVE_BUFFER = 32,
    eJOB_LOAD_BUFFER = 33,
};

class CAlignmentThread : public QThread {
public:
    CAlignmentThread() = default;
    ~CAlignmentThread() override;

    // Performs the job once on the calling thread (run() calls it on the worker thread).
    void Execute();

    int m_iJobType = 0;
    int m_iResult = 0;
    CExposure* m_pExposure = nullptr;
    u16* m_pReference = nullptr;
    u16* m_pTarget = nullptr;
    u16* m_pPreviewSource = nullptr;
    u16* m_pPreviewTarget = nullptr;
    qint64 m_iPartOffset = 0;
    qint64 m_iPartLength = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iWidth2 = 0;
    int m_iHeight2 = 0;
    float m_fAccuracy = 0.0f;
    float m_fSearchRadius = 0.0f;
    int m_iGrid = 0;
    float m_fLimit = 0.0f;
    float m_fEqualityBefore = 0.0f;
    float m_fEqualityAfter = 1.0f;
    int m_iValidX0 = 0;
    int m_iValidY0 = 0;
    int m_iValidX1 = 0;
    int m_iValidY1 = 0;
    u8* m_pReferenceBitmap = nullptr;
    int m_iIndex = -1;
    int m_iWorkerSlot = -1;
    Params* m_pParams = nullptr;
    i16* m_pMap = nullptr;
    i16* m_pPreviewMap = nullptr;
    float m_fDeGhost1 = 0.5f;
    float m_fDeGhost2 = 0.5f;
    float m_fDeGhost3 = 0.0f;
    int m_iDeGhost4 = 0;
    float m_fOptimize1 = 0.5f;
    float m_fOptimize2 = 0.5f;
    QString m_strFile;
    QString m_strMapFile;
    void* m_pData = nullptr;
    int m_iInterpolation = 0;
    int m_iPass = 0;
    float* m_pLuminance = nullptr;
    FIBITMAP* m_pBitmap = nullptr;
    QString m_strPath;
    int m_iBytesPerPixel = 0;
    // Save mode of the project data coding (jobs 16 and 17).
    int m_iSaveMode = 0;
    // Text of the first read error of jobs 17 and 33; empty when all was read.
    QString m_strError;

protected:
    void run() override;

private:
    void SaveExposure();
    void LoadExposure();
};

// The loader that job 29 (load an image file into m_pBitmap) calls with m_strPath and m_pLuminance; without one
// the job loads nothing.
using LoadImageJobFunction = std::function<FIBITMAP*(const QString& file, float* previewLuminance)>;
void SetLoadImageJobFunction(LoadImageJobFunction loader);

// The buffer that a compressed save codes an exposure into is kept for the next save (and undo
// point) of the same size: a fresh buffer of that size costs a page fault per page on first touch,
// which took a quarter of a compressed save. One buffer is kept; a save that finds it taken codes
// into one of its own. The series gives it back when it is deleted.
void ReleaseKeptCodingBuffer();
// Its size in bytes (0 when none is kept).
quint64 KeptCodingBufferBytes();

class CAlignmentThreadPool {
public:
    CAlignmentThreadPool();
    ~CAlignmentThreadPool();
    CAlignmentThreadPool(const CAlignmentThreadPool&) = delete;
    CAlignmentThreadPool& operator=(const CAlignmentThreadPool&) = delete;

    CAlignmentThread* AddJob(int jobType);
    // Runs every job exactly once, at most m_iMaxRunning at a time, and returns when all ended.
    void RunAll();
    void Clear();
    int Count() const { return int(m_Jobs.size()); }
    CAlignmentThread* Job(int i) const { return m_Jobs[i]; }

    int m_iMaxRunning = 1;
    QList<CAlignmentThread*> m_Jobs;
    // Number of jobs started in each wave of the last RunAll.
    QList<int> m_WaveSizes;
};
