// Saving and loading lists of data buffers, one file set per buffer, all buffers in parallel, in
// the project data-file format (core/mp_datafile.h): the project compression setting chooses how
// to write; reading finds it out from the data, fails for a missing, short or damaged file set
// and then leaves that buffer untouched.
#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QVector>
#include <QtConcurrent/QtConcurrentMap>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <iostream>

#include "core/mp_datafile.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"

namespace {

struct SJob {
    QString path;
    char* data;
    quint64 length;
    int result;
};

int Transfer(bool save, int count, const QString* paths, void* const* data, const uint32_t* widths,
             const uint32_t* heights, const uint32_t* bytesPerPixel) {
    const double start = MP_TimerNow();
    int result = 0;
    if (!paths || !data || !widths || !heights || !bytesPerPixel) {
        result = -2;
    } else {
        QVector<SJob> jobs;
        for (int i = 0; i < count; ++i) {
            if (!data[i]) continue;
            jobs.append({paths[i], static_cast<char*>(data[i]), quint64(widths[i]) * heights[i] * bytesPerPixel[i], 0});
        }
        const bool compress = MP_UI_GetProjectCompression() != 0;
        const int level = MP_UI_GetCompressionLevel();
        QtConcurrent::blockingMap(jobs, [save, compress, level](SJob& job) {
            int rc;
            if (save) {
                rc = MP_WriteDataFile(job.path, job.data, job.length, MP_DATAFILE_MAX_PART, compress, level);
            } else {
                QString error;
                rc = MP_ReadDataFile(job.path, job.data, job.length, &error);
                if (rc != MP_SUCCESS) std::cerr << "Data buffer: " << error.toStdString() << std::endl;
            }
            job.result = rc == MP_SUCCESS ? 0 : 1;
        });
        // Any failed file makes the whole transfer fail, not only the last one.
        for (const SJob& job : jobs)
            if (job.result != 0) result = job.result;
    }
    if (MP_UI_GetDebugOutput())
        std::cout << (save ? "MT_SaveDataBuffer" : "MT_LoadDataBuffer") << " - Error:" << result
                  << " - Time: " << MP_TimerElapsedMs(start) << " ms" << std::endl;
    return result;
}

}  // namespace

int MT_SaveDataBuffer(int count, const QString* paths, void* const* data, const uint32_t* widths,
                      const uint32_t* heights, const uint32_t* bytesPerPixel) {
    return Transfer(true, count, paths, data, widths, heights, bytesPerPixel);
}

int MT_LoadDataBuffer(int count, const QString* paths, void* const* data, const uint32_t* widths,
                      const uint32_t* heights, const uint32_t* bytesPerPixel) {
    return Transfer(false, count, paths, data, widths, heights, bytesPerPixel);
}
