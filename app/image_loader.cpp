/*
 * Loads or checks picture files on one worker thread each. AddFile() only creates the thread
 * objects; LoadAll() starts them in batches, waits, copies their results into lists with matching
 * indexes and deletes them. A worker writes its results into its own members, which the calling
 * thread reads after the wait. Failures and warnings are also posted as progress messages by the
 * worker itself.
 */
#include "image_loader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cstdio>

#include "core/mp_imagefile.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "freeimage_files.h"
#include "progress.h"

namespace {

// Atomic because loader threads read it while another thread may set it.
std::atomic<RawPreviewQuery> g_rawPreviewQuery{nullptr};

// The part of a path behind its last separator.
QString LoaderFileName(const QString& path) {
    // Without a separator both searches give -1, so the cut starts at 0 and the whole path is
    // returned.
    const qsizetype cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return path.mid(cut + 1);
}

// Mean luminance 0..1 of a bitmap, every 4th pixel of every 4th row, through the engine's
// luminance weights; -1 when the bitmap cannot be converted.
// TODO(merge): ConvertBitmapToRGB48 and MP_CalcMeanLuminance once they are part of the program.
float MeanLuminance(FIBITMAP* bitmap) {
    // The conversion makes a new bitmap, unloaded below; the one passed in stays with the caller.
    FIBITMAP* rgb48 = FreeImage_ConvertToRGB16(bitmap);
    if (!rgb48) return -1.0f;
    float wr = 0.0f, wg = 0.0f, wb = 0.0f;
    MP_UI_GetLuminanceWeights(&wr, &wg, &wb);
    const unsigned width = FreeImage_GetWidth(rgb48);
    const unsigned height = FreeImage_GetHeight(rgb48);
    double sum = 0.0;
    unsigned count = 0;
    // A 4000 x 3000 picture gives 1000 x 750 samples.
    for (unsigned y = 0; y < height; y += 4) {
        const FIRGB16* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(rgb48, int(y)));
        for (unsigned x = 0; x < width; x += 4) {
            sum += (row[x].red * wr + row[x].green * wg + row[x].blue * wb) / 65535.0f;
            ++count;
        }
    }
    FreeImage_Unload(rgb48);
    // A bitmap without pixels gives 0, which stays distinct from the -1 of a failed conversion.
    return count ? std::clamp(float(sum / count), 0.0f, 1.0f) : 0.0f;
}

}  // namespace

void SetRawPreviewQuery(RawPreviewQuery query) { g_rawPreviewQuery.store(query); }

CLoadThread::CLoadThread(const QString& path, bool load) : m_sFileName(path), m_bLoad(load) {}

// The wait belongs in this destructor: run() uses members that are destroyed right after it. A
// thread that was never started returns at once.
CLoadThread::~CLoadThread() { wait(); }

void CLoadThread::run() {
    Load();
    // Has to come last: the release store pairs with the acquire in ResultsReady() and publishes
    // what Load() wrote before it.
    m_bDone.store(true, std::memory_order_release);
}

void CLoadThread::Load() {
    const FREE_IMAGE_FORMAT format = ImageFile::FileType(m_sFileName);
    if (format == FIF_UNKNOWN) {
        const bool missing = !QFileInfo::exists(m_sFileName);
        m_sError = LoaderFileName(m_sFileName) + ": " +
                   (missing ? QCoreApplication::translate("CLoadThread", "Datei konnte nicht geladen werden.")
                            : QCoreApplication::translate("CLoadThread", "Datei ist kein Bild"));
        PostProgressMessage(1, m_sError, m_iFailureKind);
        return;
    }
    if (!m_bLoad) {
        // The marker only says "readable"; it must not be unloaded or used as a bitmap.
        m_pBitmap = CheckedMarker();
        return;
    }

    const QByteArray path8 = m_sFileName.toLocal8Bit();
    int flags = 0;
    if (format == FIF_JPEG) {
        flags = JPEG_ACCURATE | JPEG_EXIFROTATE;
    } else if (format == FIF_RAW) {
        // Read once, so that the pointer tested is also the one called.
        const RawPreviewQuery query = g_rawPreviewQuery.load();
        if (query && query()) {
            QElapsedTimer timer;
            timer.start();
            // This extra load serves the measurement only. If it fails, the luminance stays -1 and
            // the picture itself is still loaded below.
            const ImageFile::LoadResult preview = ImageFile::Load(m_sFileName, format, RAW_PREVIEW);
            if (preview.bitmap) {
                m_fPreviewLuminance = MeanLuminance(preview.bitmap);
                FreeImage_Unload(preview.bitmap);
            }
            if (MP_UI_GetDebugOutput()) {
                printf("%8.2f ms PrvLumLoad: %s - PrevLum:%f \n", timer.nsecsElapsed() / 1e6, path8.constData(),
                       double(m_fPreviewLuminance));
            }
        }
        flags = RAW_DEFAULT;
    }

    QElapsedTimer timer;
    timer.start();
    ImageFile::LoadResult result = ImageFile::Load(m_sFileName, format, flags);
    if (MP_UI_GetDebugOutput()) printf("%8.2f ms       Load: %s\n", timer.nsecsElapsed() / 1e6, path8.constData());
    // Taken over before the bitmap is tested, so that a file that fails keeps its warnings too.
    m_Warnings = result.warnings;
    for (const QString& warning : result.warnings) PostProgressMessage(1, warning, 1);
    if (!result.bitmap) {
        m_sError = result.error;
        PostProgressMessage(1, result.error, m_iFailureKind);
        return;
    }
    // The thread object never unloads this bitmap; LoadAll() passes the pointer on.
    m_pBitmap = FreeImageFiles::ApplyExifOrientation(result.bitmap);
}

// 8 hardware threads allow 8 files at once, 32 allow 16.
CImageLoader::CImageLoader() : m_iMaxParallel(std::min(16, QThread::idealThreadCount())) {}

CImageLoader::~CImageLoader() {
    // Covers files that were added but never run through LoadAll(). Bitmaps already collected are
    // not freed here.
    qDeleteAll(m_Threads);
    m_Threads.clear();
}

void CImageLoader::AddFile(const QString& path, bool load) { m_Threads.append(new CLoadThread(path, load)); }

bool CImageLoader::HasPendingThreads() const {
    // Neither running nor finished means not started yet.
    return std::any_of(m_Threads.begin(), m_Threads.end(),
                       [](const CLoadThread* t) { return t && !t->isRunning() && !t->isFinished(); });
}

void CImageLoader::UpdateProgress() {
    // Also keeps the division below from having a zero divisor.
    if (m_Threads.isEmpty()) return;
    const auto finished = std::count_if(m_Threads.begin(), m_Threads.end(),
                                        [](const CLoadThread* t) { return !t || t->isFinished(); });
    SetStepProgress(1, float(finished) / float(m_Threads.size()));
}

void CImageLoader::LoadAll() {
    BeginProgressStep(1, false);
    PostProgressMessage(1, QCoreApplication::translate("CImageLoader", "Ladevorgang"), 0);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bilder laden"));

    // Each batch finishes completely before the next starts: 20 files with a limit of 8 run as 8,
    // 8 and 4.
    while (HasPendingThreads()) {
        QVector<CLoadThread*> batch;
        for (CLoadThread* thread : m_Threads) {
            if (!thread || thread->isRunning() || thread->isFinished()) continue;
            const QString action = thread->m_bLoad ? QCoreApplication::translate("CImageLoader", "Lade Bild")
                                                   : QCoreApplication::translate("CImageLoader", "Prüfe Datei");
            PostProgressMessage(1, action + ": " + LoaderFileName(thread->m_sFileName), 0);
            // Set before the start, because the worker reads it when it reports a failure.
            thread->m_iFailureKind = m_iFailureKind;
            thread->start(QThread::InheritPriority);
            batch.append(thread);
            if (m_iMaxParallel >= 1 && batch.size() >= m_iMaxParallel) break;
        }
        for (CLoadThread* thread : batch) {
            // The progress window stays up to date while the files load.
            while (!thread->wait(QDeadlineTimer(100))) SendProgressMessage(1, QString(), 0, -1.0f);
            (void)thread->ResultsReady();
            UpdateProgress();
        }
    }

    for (CLoadThread* thread : m_Threads) {
        // One entry per file goes into each of these three lists, even after a failure, so index i
        // means the same file in all of them. A further LoadAll() appends behind the earlier
        // results.
        m_Bitmaps.append(thread ? thread->m_pBitmap : nullptr);
        m_PreviewLuminances.append(thread ? thread->m_fPreviewLuminance : -1.0f);
        m_Errors.append(thread ? thread->m_sError : QString());
        if (thread) m_Warnings += thread->m_Warnings;
    }
    qDeleteAll(m_Threads);
    m_Threads.clear();
}
