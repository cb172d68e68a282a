// Shared pieces of the bokeh blur and the light bokeh: the kernel turned by an angle, the bokeh
// kernel mask and the workers over the reduced image.
#pragma once

#include "core/mp_types.h"
#include "framework/mp_frame.h"

// Turns the kernel image (texW x texH RGB48) into `copy`: every pixel takes the bilinear sample
// of the kernel at its position turned about the centre by (angle - 0.75) x 2 pi and twisted by
// 0.005 radian per pixel of distance (distances x 0.9995), black outside the kernel.
void MP_BokehRotateKernel(int texW, int texH, const u16* kernel, u16* copy, float angle);

// The bokeh kernel mask (texH + 2) x texW bytes: the high bytes of the green samples of the
// kernel copy in reverse pixel order (the kernel turned by 180 degrees), then per row the first
// column whose value is at least 9 (texW for none) and the last one (0 for none).
void MP_BokehKernelMask(const u16* copy, u8* mask, int texW, int texH);

// Groups of 8 pixels gather with AVX2 where the processor has it (on by default); off, they run
// the baseline group loop. For tests, which compare both with single pixels.
void MP_BokehSetAVX2Groups(bool enabled);

// What the bokeh workers share (the driver fills it before its passes).
struct MP_BokehShared {
    int sW, sH;           // reduced image
    int texW, texH;
    const u8* mask;
    const u16* A;         // reduced source
    u16* B;               // blurred reduced image
    float* F;             // four planes of sW x sH floats: R, G, B (0..65535) and the glow weight
    float R;              // blur factor
    float sat;            // saturation factor
    float glow;           // glow of the light bokeh
    const Params* params;
};
extern MP_BokehShared MP_Bokeh;

// Row worker over the reduced image: F from A, the glow weight from MP_ValueTable by the 14-bit
// luminance.
void MP_BokehFloatPlaneWorker(TaskFuncParams job);
// Interleaved workers over the reduced image (groups of 8 columns jobindex, jobindex +
// jobcount, ..): the kernel-weighted gather of A into B, with region weights (even kernel sizes)
// or without (MP_BokehGatherFastWorker: any size, integer results).
void MP_BokehGatherWorker(TaskFuncParams job);
void MP_BokehGatherFastWorker(TaskFuncParams job);
