/*
 * Copies current engine settings into a kernel parameter record.
 */
#include "core/mp_params.h"

#include "core/mp_settings.h"

// Call this after MP_ClearParams, which would zero these fields again; a null record is ignored.
void MP_FillParamsFromSettings(Params* params) {
    if (!params) return;
    params->loopstep = MP_UI_GetLoopStep();
    MP_UI_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
    params->previewscalingfactor = MP_UI_GetPreviewScalingFactor();
    params->kernel_exponent = MP_UI_GetKernelExponent();
}
