// How the series reaches the engine. Engine job contexts are process-wide, so every engine call
// of the series (on the GUI thread, a batch thread or a worker job) is one whole operation under
// the engine mutex. The lock is never held while a worker pool runs: its jobs take it themselves.
// Alignment searches are the exception: they run side by side in their own task groups.
#pragma once

#include <QCoreApplication>
#include <QMutexLocker>
#include <QString>
#include <QRecursiveMutex>
#include <functional>

#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_tasks.h"
#include "core/mp_types.h"

class SEngineLock {
public:
    SEngineLock() = default;

private:
    MP_EngineGuard m_guard;
};

// A text of the series' progress and messages, translated in the series' context (write the
// literal as QT_TRANSLATE_NOOP("CExposureSeries", ...)).
inline QString SeriesText(const char* text) { return QCoreApplication::translate("CExposureSeries", text); }

// Frees the engine's scratch memory under the engine lock.
inline void SeriesReleaseScratch() {
    SEngineLock lock;
    MP_UI_ReleaseScratchBuffer();
}

// A zeroed record with loop step 1, the engine's luminance weights and kernel exponent and
// preview scaling factor 1.0.
void SeriesPrepassParams(Params* params);

// Runs a filter kernel by name through the per-kernel entry (RGB48 on both sides, both upload
// flags set), under the engine mutex. Returns the kernel's result; MP_UNKNOWNKERNEL when no
// driver for the name is linked yet (the image is then left as it was). A failure is reported
// (a log line and an error text in the progress window) before it is returned.
[[nodiscard]] int SeriesRunKernel(const char* kernelName, int width, int height, const u16* src, u16* dst, Params* params,
                    int progressId = -1, float progressOffset = 0.0f, float progressScale = 0.0f);

// The per-kernel entry as SeriesRunKernel reaches it: (kernel, width, height, source, destination,
// record, progress id, offset, span) -> engine return code. Tests install a recorder; an empty
// runner restores the engine's entry.
using SeriesKernelRunner = std::function<int(const char* kernelName, int width, int height, const u16* src, u16* dst,
                                             Params* params, int progressId, float progressOffset,
                                             float progressScale)>;
void SeriesSetKernelRunner(SeriesKernelRunner runner);

// Re-exposes an RGB48 image from exposure value `from` to `to` ("MP_calcPixelReExposePicture";
// the engine's own re-exposure table with the same formula when that kernel has no driver yet).
// With `luminanceWeights` the record carries the engine's luminance weights as well. A failure
// is reported like SeriesRunKernel's; `dst` is then left as it was.
[[nodiscard]] int SeriesReExpose(int width, int height, const u16* src, u16* dst, float from, float to,
                   bool luminanceWeights = false);

// Reports a failed engine step: a log line and an error text for progress step `progressId`
// (step 0 when negative).
void ReportKernelFailure(const char* kernelName, int result, int progressId = -1);

// Mean luminance 0..1 of an image on the 4-pixel grid, under the engine mutex.
float SeriesMeanLuminance(int width, int height, const u16* image);
