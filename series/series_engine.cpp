/*
 * Carries the series' kernel calls to the engine, one locked operation at a time. Both public
 * kernel calls go through RunKernel, which checks the size, takes the lock and picks either the
 * installed runner or the OpenCL manager. Failures are reported by these callers, not by
 * RunKernel, so each one is reported once. The installed runner is state shared by the whole
 * process.
 */
#include "series_engine.h"

#include <QCoreApplication>
#include <QString>
#include <iostream>

#include "app/progress.h"

#include "hdr/mp_exposure_curve.h"
#include "core/mp_image.h"
#include "framework/mp_opencl.h"
#include "core/mp_settings.h"

void SeriesPrepassParams(Params* params) {
    MP_ClearParams(params);
    params->loopstep = 1;
    MP_UI_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
    params->kernel_exponent = MP_UI_GetKernelExponent();
    params->previewscalingfactor = 1.0f;
}

namespace {

// A function-local static is built on first use, so a runner can be installed at any time during
// start-up.
SeriesKernelRunner& InstalledRunner() {
    static SeriesKernelRunner runner;
    return runner;
}

int RunKernel(const char* kernelName, int width, int height, const u16* src, u16* dst, Params* params, int progressId,
              float progressOffset, float progressScale) {
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    // SeriesReExpose already holds the engine lock when it gets here, so the guard must let the
    // same thread lock again.
    SEngineLock lock;
    // An empty std::function tests false, which leads on to the OpenCL manager.
    if (const SeriesKernelRunner& runner = InstalledRunner())
        return runner(kernelName, width, height, src, dst, params, progressId, progressOffset, progressScale);
    return OpenCLManager::instance()->executeKernel(kernelName, unsigned(width), unsigned(height), src, dst, 6, 6,
                                                    params, progressId, progressOffset, progressScale, 1, 1);
}

}  // namespace

void SeriesSetKernelRunner(SeriesKernelRunner runner) { InstalledRunner() = std::move(runner); }

void ReportKernelFailure(const char* kernelName, int result, int progressId) {
    const QString name = QString::fromLatin1(kernelName ? kernelName : "");
    std::cerr << "Series step " << name.toStdString() << " failed: " << result << std::endl;
    // Callers pass -1 when they have no progress step; the message then goes to step 0.
    PostProgressMessage(progressId >= 0 ? progressId : 0,
                        QCoreApplication::translate("CExposureSeries", "Berechnung fehlgeschlagen:") + " " + name +
                            QString(" (%1)").arg(result),
                        2);
}

int SeriesRunKernel(const char* kernelName, int width, int height, const u16* src, u16* dst, Params* params,
                    int progressId, float progressOffset, float progressScale) {
    // RunKernel drops its lock on return, so a failure is reported without this call holding the
    // engine.
    const int rc = RunKernel(kernelName, width, height, src, dst, params, progressId, progressOffset, progressScale);
    if (rc != MP_SUCCESS) ReportKernelFailure(kernelName, rc, progressId);
    return rc;
}

int SeriesReExpose(int width, int height, const u16* src, u16* dst, float from, float to, bool luminanceWeights) {
    Params params;
    MP_ClearParams(&params);
    if (luminanceWeights) MP_UI_GetLuminanceWeights(&params.lumr, &params.lumg, &params.lumb);
    params.p[0][0] = from;
    params.p[1][0] = to;
    SEngineLock lock;
    int rc = RunKernel("MP_calcPixelReExposePicture", width, height, src, dst, &params, -1, 0.0f, 0.0f);
    if (rc != MP_SUCCESS) ReportKernelFailure("MP_calcPixelReExposePicture", rc, -1);
    return rc;
}

float SeriesMeanLuminance(int width, int height, const u16* image) {
    // A missing or empty image counts as black instead of reaching the engine.
    if (!image || width < 1 || height < 1) return 0.0f;
    SEngineLock lock;
    return MP_UI_GetAverageLuminance(float(width), float(height), image);
}
