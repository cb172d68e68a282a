/*
 * Stores progress as the engine value and forwards it, for step ids from 0 up, to a replaceable
 * sink.
 */
#include "core/mp_progress.h"

#include <atomic>

#include "core/mp_settings.h"

int MP_KernelProgressId = -1;
float MP_KernelProgressOffset = 0.0f;
float MP_KernelProgressScale = 1.0f;

namespace {
std::atomic<MP_ProgressSink> g_sink{nullptr};
}

void MP_SetProgressSink(MP_ProgressSink sink) { g_sink.store(sink); }

void ReportProgress(int stepId, float fraction) {
    MP_SetProgress(fraction);
    if (stepId >= 0) SetStepProgress(stepId, fraction);
}

void SetStepProgress(int stepId, float value) {
    // One load serves both the null test and the call, so a concurrent removal cannot leave a null
    // call.
    if (MP_ProgressSink sink = g_sink.load()) sink(stepId, value);
}

void MP_ReportKernelProgress(float f) {
    ReportProgress(MP_KernelProgressId, MP_KernelProgressOffset + MP_KernelProgressScale * f);
}
