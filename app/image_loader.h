// Threaded image loading with FreeImage: one thread per file, run in batches, results in the
// order of adding. A check-only mode tests that each file is an image FreeImage can read.
#pragma once

#include <FreeImage.h>

#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <atomic>

class CLoadThread : public QThread {
public:
    CLoadThread(const QString& path, bool load);
    ~CLoadThread() override;

    // Check-only result of a readable file (not a bitmap).
    static FIBITMAP* CheckedMarker() { return reinterpret_cast<FIBITMAP*>(quintptr(1)); }

    QString m_sFileName;
    bool m_bLoad = true;
    FIBITMAP* m_pBitmap = nullptr;
    float m_fPreviewLuminance = -1.0f;
    QString m_sError;          // why the file did not load, naming it
    QStringList m_Warnings;    // the image library's warnings, each naming the file
    int m_iFailureKind = 2;    // message kind of a failure (1 where the caller reports it itself)

    // After wait(): publishes the results above to the waiting thread. QThread::wait synchronises
    // inside Qt, where the thread sanitizer cannot see it; this edge it sees.
    bool ResultsReady() const { return m_bDone.load(std::memory_order_acquire); }

protected:
    void run() override;

private:
    void Load();
    std::atomic<bool> m_bDone{false};
};

class CImageLoader {
public:
    CImageLoader();
    ~CImageLoader();
    CImageLoader(const CImageLoader&) = delete;
    CImageLoader& operator=(const CImageLoader&) = delete;

    void AddFile(const QString& path, bool load);
    bool HasPendingThreads() const;
    // Runs every thread (at most m_iMaxParallel at once), collects the results, deletes the threads.
    void LoadAll();
    // Reports the share of finished threads as the progress of step 1.
    void UpdateProgress();

    int m_iMaxParallel = 0;               // below 1: no limit
    int m_iFailureKind = 2;               // progress message kind of a file that does not load
    QVector<CLoadThread*> m_Threads;      // in the order of adding
    QVector<FIBITMAP*> m_Bitmaps;         // owned by the caller; null for a file that did not load
    QVector<float> m_PreviewLuminances;   // -1.0 where nothing was measured
    QStringList m_Errors;                 // per file, empty where it loaded
    QStringList m_Warnings;               // of all files
};

// Whether the series load options ask for the brightness of a RAW file's embedded preview
// ("Kameradislay Anpassung"). The series load options window installs the query; without it
// nothing is measured. Called on the loader threads.
using RawPreviewQuery = bool (*)();
void SetRawPreviewQuery(RawPreviewQuery query);
