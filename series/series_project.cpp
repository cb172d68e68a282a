// The series as a project participant: keys describing the series and its first exposure, and
// the exposure's image and de-ghosting map in chunked data files. A project is read completely
// into new exposures before any of it reaches the series, so a damaged project leaves the series
// as it was.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "alignment_thread.h"
#include "app/progress.h"
#include "chunked_file.h"
#include "exposure_series.h"
#include "hdr/mp_align.h"
#include "core/mp_buffers.h"
#include "core/mp_datafile.h"
#include "hdr/mp_exposure_coding.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "series_engine.h"
#include "series_options.h"

namespace {

// Index 3 with "Dark" gives "Exposure0003/Dark". Saving, checking and loading build their keys
// here, so a change of the format makes existing projects unreadable.
QString ExposureKey(int index, const char* name) { return QString("Exposure%1/%2").arg(index, 4, 10, QChar('0')).arg(name); }
// The pattern must take exactly one int: "CMap%04i.dat" with index 12 gives "CMap0012.dat" in the
// folder.
QString DataPath(const QString& folder, const char* pattern, int index) {
    return folder + "/" + QString::asprintf(pattern, index);
}

// Largest side and pixel count a project may announce.
constexpr int kMaxSide = 1 << 20;
// Two sides at their limit would make 2^40 pixels, so the product needs its own bound. At 6 bytes
// per pixel it caps one image at 12 GiB.
constexpr qint64 kMaxPixels = qint64(1) << 31;

// The series' sizes and scaling as the project file gives them (0 where a key is missing);
// `scalingRead` tells whether the scaling was a number.
struct SeriesProjectSizes {
    // The order of the members counts: ProjectDataProblem and LoadProject unpack the struct by
    // position with structured bindings, so reordering the ints would swap values without a
    // compile error.
    int size, width, height, previewWidth, previewHeight;
    float scaling;
    bool scalingRead;
    explicit SeriesProjectSizes(const QSettings& settings)
        : size(settings.value("ExposureSeries/Size", 0).toInt()),
          width(settings.value("ExposureSeries/Width", 0).toInt()),
          height(settings.value("ExposureSeries/Height", 0).toInt()),
          previewWidth(settings.value("ExposureSeries/WidthPrev", 0).toInt()),
          previewHeight(settings.value("ExposureSeries/HeightPrev", 0).toInt()),
          scaling(0.0f),
          scalingRead(false) {
        // A missing key yields the default 0.0, which converts, so scalingRead is true in that
        // case as well. It turns false for a stored value that is not numeric.
        scaling = settings.value("ExposureSeries/ScalingFactor", 0.0).toFloat(&scalingRead);
    }
};

}  // namespace

// Writes the keys into the settings and queues one job per exposure for the two data files. There
// is no return value: callers recognise a failure by a non-empty m_strLastProjectError, which is
// cleared at the start.
void CExposureSeries::SaveProject(QSettings& settings, const QString& projectFolder) {
    m_strLastProjectError.clear();
    PostProgressMessage(9, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Speichere Projektdatei.")), 0);
    // The full count is stored, although the loop below stops at SERIES_MAX_IMAGES. Readers limit
    // the number in the same way, so they do not look for files beyond it.
    settings.setValue("ExposureSeries/Size", Count());
    settings.setValue("ExposureSeries/Width", m_iWidth);
    settings.setValue("ExposureSeries/Height", m_iHeight);
    settings.setValue("ExposureSeries/WidthPrev", m_iPreviewWidth);
    settings.setValue("ExposureSeries/HeightPrev", m_iPreviewHeight);
    settings.setValue("ExposureSeries/ScalingFactor", double(MP_UI_GetPreviewScalingFactor()));

    const double start = MP_TimerNow();
    if (MP_UI_GetDebugOutput()) {
        std::cout << "_____________________________________________________________" << std::endl;
        std::cout << "Save Project" << std::endl;
    }
    SeriesReleaseScratch();
    if (MP_UI_GetDebugOutput())
        std::cout << "Using up to " << MP_CountAffordableBuffers(m_iWidth, m_iHeight, 14) << " threads at 32BIT"
                  << std::endl;

    // The data files are replaced through temporary files: the earlier ones stay until the new
    // ones are complete.
    CAlignmentThreadPool pool;
    const int n = Count();
    for (int i = 0; i < n && i < SERIES_MAX_IMAGES; ++i) {
        const CExposure* e = m_vecExposures[i];
        settings.setValue(ExposureKey(i, "FileName"), e->m_strFileName);
        settings.setValue(ExposureKey(i, "FilePath"), e->m_strFilePath);
        settings.setValue(ExposureKey(i, "Active"), e->m_bActive);
        settings.setValue(ExposureKey(i, "Master"), e->m_bMaster);
        settings.setValue(ExposureKey(i, "Dark"), e->m_bDark);
        settings.setValue(ExposureKey(i, "Flat"), e->m_bFlat);
        settings.setValue(ExposureKey(i, "Synthetic"), e->m_bSynthetic);
        settings.setValue(ExposureKey(i, "GlobalWeight"), double(e->m_fGlobalWeight));
        settings.setValue(ExposureKey(i, "ExposureValue"), double(e->m_fExposureValue));
        settings.setValue(ExposureKey(i, "AvgLuminance"), double(e->m_fAvgLuminance));
        CAlignmentThread* job = pool.AddJob(eJOB_SAVE_EXPOSURE);
        job->m_pExposure = m_vecExposures[i];
        job->m_strFile = DataPath(projectFolder, "CMap%04i.dat", i);
        job->m_strMapFile = DataPath(projectFolder, "MWMap%04i.dat", i);
        // LoadProject asks the host for the mode again instead of reading it from the settings, so
        // the host has to report a mode that matches the files.
        job->m_iSaveMode = SeriesHost()->projectSaveMode();
        SendProgressMessage(9,
                            SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenbild wird komprimiert")) +
                                QString(" ... %1/%2").arg(i + 1).arg(n),
                            0, 0.75f / float(n));
    }
    PostProgressMessage(9, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Bitte Geduld")), 1);
    pool.RunAll();
    bool failed = false;
    // The results are read after RunAll has run the jobs. The loop goes on after a failure, so one
    // message is posted for each job that failed.
    for (int i = 0; i < pool.Count(); ++i) {
        if (pool.Job(i)->m_iResult == 0) continue;
        failed = true;
        PostProgressMessage(
            9,
            SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Dateifehler:")) + " " +
                SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Eine Datei konnte nicht geschrieben werden")),
            2);
        m_strLastProjectError =
            SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Eine Datei konnte nicht geschrieben werden"));
    }
    if (!failed) PostProgressMessage(9, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Projekt gespeichert")), 0);
    if (MP_UI_GetDebugOutput()) printf("%11.4f ms Save Project time\r\n", MP_TimerElapsedMs(start));
}

// Returns an empty string when the project is usable, otherwise a description of the first problem
// found. It changes neither the series nor the settings, so it can be called ahead of a load. With
// verifyContents the data files are checked in full, not just by their stored length.
QString CExposureSeries::ProjectDataProblem(const QSettings& settings, const QString& projectFolder,
                                            bool verifyContents) {
    const auto [size, width, height, previewWidth, previewHeight, scaling, scalingRead] = SeriesProjectSizes(settings);
    // Every value is checked before it reaches the series or an engine setting, and the sizes
    // against the data files before anything is allocated.
    const bool hasSize = settings.contains("ExposureSeries/Size");
    const bool hasImageSize = settings.contains("ExposureSeries/Width") || settings.contains("ExposureSeries/Height");
    // Image sizes without a count point to an incomplete project. If both are missing, the project
    // counts as one without exposures and passes.
    if (!hasSize && hasImageSize) {
        return QString("ExposureSeries: the number of exposures is missing");
    }
    // A negative count becomes 0 and a large one is cut to SERIES_MAX_IMAGES, so the loops below
    // stay within the number of exposures that SaveProject writes.
    const int count = std::max(0, std::min(size, SERIES_MAX_IMAGES));
    // An empty series with all sizes 0 is accepted. As soon as there is an exposure or any size
    // differs from 0, all four sizes must be valid.
    if (count > 0 || width != 0 || height != 0 || previewWidth != 0 || previewHeight != 0) {
        // The product is formed in 64 bits, because two sides within kMaxSide can overflow an int.
        // The comparisons run from left to right, so the product is reached only with sides
        // already in range.
        const bool sane = width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
                          qint64(width) * height <= kMaxPixels && previewWidth >= 1 && previewHeight >= 1 &&
                          previewWidth <= width && previewHeight <= height;
        if (!sane) {
            return QString("ExposureSeries: invalid image size %1 x %2 (preview %3 x %4)")
                .arg(width).arg(height).arg(previewWidth).arg(previewHeight);
        }
    }
    // The range is checked only if the key exists. The isfinite test is needed for NaN, for which
    // both comparisons with 0 and 1 would be false.
    if (settings.contains("ExposureSeries/ScalingFactor") && (!scalingRead || !std::isfinite(scaling) ||
                                                              scaling < 0.0f || scaling > 1.0f)) {
        return QString("ExposureSeries: invalid scaling factor %1")
            .arg(settings.value("ExposureSeries/ScalingFactor").toString());
    }
    for (int i = 0; i < count; ++i) {
        const float values[] = {settings.value(ExposureKey(i, "GlobalWeight"), 0.0).toFloat(),
                                settings.value(ExposureKey(i, "ExposureValue"), 0.0).toFloat(),
                                settings.value(ExposureKey(i, "AvgLuminance"), 0.0).toFloat()};
        for (float v : values)
            if (!std::isfinite(v)) {
                return QString("Exposure%1: a value is not a number").arg(i, 4, 10, QChar('0'));
            }
        // The data files must hold what the sizes announce (read from their first bytes only).
        const quint64 pixels = quint64(width) * quint64(height);
        struct {
            const char* pattern;
            quint64 bytes;
            // An image takes three 16-bit channels per pixel and a map one 16-bit value: 6000 x
            // 4000 pixels mean 144,000,000 and 48,000,000 bytes. A synthetic exposure may lack its
            // image file, but its map is still required.
            bool needed;
        } files[] = {{"CMap%04i.dat", pixels * 6, !settings.value(ExposureKey(i, "Synthetic"), false).toBool()},
                     {"MWMap%04i.dat", pixels * 2, true}};
        for (const auto& f : files) {
            if (!f.needed) continue;
            const QString path = DataPath(projectFolder, f.pattern, i);
            u64 stored = 0;
            // The length must match exactly, since LoadProject allocates its buffers from the
            // announced sizes. A longer file is refused just like a shorter one.
            if (MP_DataFileLength(path, f.bytes, &stored) != MP_SUCCESS || stored != f.bytes)
                return QFileInfo(path).fileName() +
                       QString(": holds %1 bytes, the project announces %2").arg(stored).arg(f.bytes);
            QString damage;
            if (verifyContents && MP_VerifyDataFile(path, f.bytes, &damage) != MP_SUCCESS) return damage;
        }
    }

    return QString();
}

// Runs in stages: check the settings, allocate new exposures, load the data files, build previews,
// then hand everything to the series. Each failure exit lies before the hand-over. Success is
// recognised by an empty m_strLastProjectError.
void CExposureSeries::LoadProject(QSettings& settings, const QString& projectFolder) {
    m_strLastProjectError.clear();
    PostProgressMessage(10, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Lade Projektdatei.")), 0);
    const auto [size, width, height, previewWidth, previewHeight, scaling, scalingRead] = SeriesProjectSizes(settings);

    // Reports one failure to the progress window, to m_strLastProjectError and to the console. An
    // empty detail, as after a failed allocation, still leaves a general text in
    // m_strLastProjectError, so callers can detect the failure.
    auto fail = [&](const QString& detail) {
        if (!detail.isEmpty())
            PostProgressMessage(10, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Dateifehler:")) + " " + detail, 2);
        PostProgressMessage(10, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Projekt could not be loaded")), 2);
        m_strLastProjectError = detail.isEmpty() ? QString("Projekt could not be loaded") : detail;
        std::cout << "Load Project failed: " << m_strLastProjectError.toStdString() << std::endl;
    };

    // Every value is checked before it reaches the series or an engine setting, and the sizes
    // against the data files before anything is allocated.
    const QString problem = ProjectDataProblem(settings, projectFolder, false);
    if (!problem.isEmpty()) {
        fail(problem);
        return;
    }
    const int count = std::max(0, std::min(size, SERIES_MAX_IMAGES));

    const double start = MP_TimerNow();
    if (MP_UI_GetDebugOutput()) {
        std::cout << "_____________________________________________________________" << std::endl;
        std::cout << "Load Project" << std::endl;
    }
    SeriesReleaseScratch();

    // Everything is read into new exposures first.
    QVector<CExposure*> loaded;
    CExposure* master = nullptr;
    // The new exposures belong to this function until they are appended to m_vecExposures, so each
    // exit before that must call this. qDeleteAll leaves the pointers in the vector, hence the
    // clear.
    auto discard = [&] {
        qDeleteAll(loaded);
        loaded.clear();
    };
    for (int i = 0; i < count; ++i) {
        CExposure* e = new CExposure();
        // Appended before anything can fail, so that discard also frees an exposure whose Allocate
        // did not succeed.
        loaded.append(e);
        e->m_strFileName = settings.value(ExposureKey(i, "FileName")).toString();
        e->m_strFilePath = settings.value(ExposureKey(i, "FilePath")).toString();
        e->m_bActive = settings.value(ExposureKey(i, "Active"), false).toBool();
        e->m_bMaster = settings.value(ExposureKey(i, "Master"), false).toBool();
        // Without the key the value set by the constructor stays in place, unlike the flags around
        // it, which fall back to false. The same holds for Flat.
        if (settings.contains(ExposureKey(i, "Dark"))) e->m_bDark = settings.value(ExposureKey(i, "Dark")).toBool();
        if (settings.contains(ExposureKey(i, "Flat"))) e->m_bFlat = settings.value(ExposureKey(i, "Flat")).toBool();
        e->m_bSynthetic = settings.value(ExposureKey(i, "Synthetic"), false).toBool();
        e->m_fGlobalWeight = settings.value(ExposureKey(i, "GlobalWeight"), 0.0).toFloat();
        e->m_fExposureValue = settings.value(ExposureKey(i, "ExposureValue"), 0.0).toFloat();
        e->m_fAvgLuminance = settings.value(ExposureKey(i, "AvgLuminance"), 0.0).toFloat();
        e->m_iWidth = width;
        e->m_iHeight = height;
        e->m_iPreviewWidth = previewWidth;
        e->m_iPreviewHeight = previewHeight;
        // The full map is not zeroed first: it is read from the project.
        e->m_bMapsCleared = true;
        if (!e->Allocate()) {
            discard();
            fail(QString());
            return;
        }
        // The project holds no file for the preview-sized map, so it starts at zero. The factors
        // are widened to size_t before they are multiplied, which avoids an int overflow.
        std::memset(e->m_pPreviewMWMap, 0, size_t(previewWidth) * size_t(previewHeight) * sizeof(i16));
        // The image file of a synthetic exposure is optional, so the buffer gets defined contents
        // in case nothing is read into it.
        if (e->m_bSynthetic) std::memset(e->m_pImage, 0, size_t(width) * size_t(height) * 6);
        // If several exposures carry the flag, the last one in the list becomes the master.
        if (e->m_bMaster) master = e;
    }

    if (MP_UI_GetDebugOutput())
        std::cout << "Using up to " << MP_CountAffordableBuffers(width, height, 14) << " threads at 32BIT" << std::endl;
    {
        CAlignmentThreadPool pool;
        for (int i = 0; i < count; ++i) {
            CAlignmentThread* job = pool.AddJob(eJOB_LOAD_EXPOSURE);
            job->m_pExposure = loaded[i];
            job->m_strFile = DataPath(projectFolder, "CMap%04i.dat", i);
            job->m_strMapFile = DataPath(projectFolder, "MWMap%04i.dat", i);
            job->m_iSaveMode = SeriesHost()->projectSaveMode();
            SendProgressMessage(
                10,
                SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenbild wird dekomprimiert")) +
                    QString(" ... %1/%2").arg(i + 1).arg(size),
                0, float(i + 1) * 0.8f / float(size));
        }
        PostProgressMessage(10, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Bitte Geduld")), 1);
        pool.RunAll();
        for (int i = 0; i < pool.Count(); ++i) {
            if (pool.Job(i)->m_iResult == 0) continue;
            // The first failed job in queue order supplies the message. One failure rejects the
            // whole project, including exposures that were read successfully.
            const QString detail = pool.Job(i)->m_strError;
            discard();
            fail(detail);
            return;
        }
    }
    SendProgressMessage(10, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Erzeuge Previewbilder")), 0, 0.8f);
    if (MP_UI_GetDebugOutput()) printf("%11.4f ms time for Load\r\n", MP_TimerElapsedMs(start));

    const double previewStart = MP_TimerNow();
    if (MP_UI_GetDebugOutput())
        std::cout << "Using up to " << MP_CountAffordableBuffers(width, height, 1) << " threads at 32BIT" << std::endl;
    {
        CAlignmentThreadPool pool;
        for (CExposure* e : loaded) pool.AddJob(eJOB_PROJECT_PREVIEW)->m_pExposure = e;
        pool.RunAll();
    }

    // Complete: the series takes the project's state.
    if (width != m_iWidth || height != m_iHeight) FreeBuffer(m_pImage);
    if (previewWidth != m_iPreviewWidth || previewHeight != m_iPreviewHeight) FreeBuffer(m_pPreviewImage);
    m_iWidth = width;
    m_iHeight = height;
    m_iPreviewWidth = previewWidth;
    m_iPreviewHeight = previewHeight;
    if (scalingRead) MP_UI_SetPreviewScalingFactor(scaling);
    // The exposures are appended, not exchanged: those already in the series remain in front of
    // them. From here on the series holds the pointers, and discard must no longer be called.
    m_vecExposures += loaded;
    // A project without a flagged exposure leaves the previous master pointer as it is.
    if (master) m_pMasterExposure = master;

    SendProgressMessage(10, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Erzeuge synthetische Bilder")), 0, 0.92f);
    // Comes after the hand-over so that it works with the new sizes, exposures and master. Until
    // then a synthetic exposure may contain nothing but the zeros set above.
    UpdateSyntheticExposures();
    SendProgressMessage(10, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Projekt geladen")), 0, 1.0f);
    if (MP_UI_GetDebugOutput()) printf("%11.4f ms Zoom Previews\r\n", MP_TimerElapsedMs(previewStart));
}
