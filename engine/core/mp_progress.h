// The engine's progress hook. The application installs a sink that feeds its progress window;
// without a sink the hook only stores the engine progress value.
#pragma once

// Kernel progress window: a driver reports fraction f as offset + scale * f under this step id.
extern int MP_KernelProgressId;
extern float MP_KernelProgressOffset;
extern float MP_KernelProgressScale;

typedef void (*MP_ProgressSink)(int stepId, float value);

// Installs (or, with null, removes) the application's step-progress sink.
void MP_SetProgressSink(MP_ProgressSink sink);

// Stores the fraction as the engine progress value; for stepId >= 0 passes it on to
// SetStepProgress.
void ReportProgress(int stepId, float fraction);

// Hands (stepId, value) to the installed sink; does nothing without one.
void SetStepProgress(int stepId, float value);

// Reports the kernel progress window at fraction f of the running driver.
void MP_ReportKernelProgress(float f);
