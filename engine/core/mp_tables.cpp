/*
 * Fills the lookup tables and renders two small 16-bit RGB pictures into global arrays. The tables
 * and the colour wheel are computed here, while the Mandelbrot picture comes from the operator's
 * own driver, run with fixed parameters and with progress reporting switched off around the call.
 * The arrays are written without locks, so the filling must be finished before other threads read
 * them.
 */
#include "core/mp_tables.h"

#include <cmath>
#include <cstring>

#include "core/mp_helpers.h"
#include "core/mp_params.h"
#include "core/mp_progress.h"
#include "framework/mp_drivers.h"

float MP_ExpTable[65536];
float MP_SqrtTable[65536];
float MP_FourthRootTable[65536];
float MP_Log2Table[65536];
float MP_CosTable[16384];
u16 MP_ColorWheelImage[MP_COLORWHEEL_SIZE * MP_COLORWHEEL_SIZE * 3];
u16 MP_MandelbrotImage[MP_MANDELBROT_SIZE * MP_MANDELBROT_SIZE * 3];
int MP_ShakeKernelRadiusMax = 50;
int MP_ShakeSampleDivisor = 93;

void MP_CalcLookupTables() {
    const float log2f_ = (float)std::log(2.0);
    for (int i = 0; i < 65536; ++i) {
        // Dividing by 65535 makes the last entry exactly 1, so a 16-bit sample can serve as the
        // index directly.
        const float x = (float)i / 65535.0f;
        MP_ExpTable[i] = (float)std::exp(-(double)x);
        MP_SqrtTable[i] = sqrtf(x);
        MP_FourthRootTable[i] = sqrtf(sqrtf(x));
        float l = (float)std::log(1.0 + (double)x) / log2f_;
        // Only entry 0 gets here, as log(1) is 0; entry 1 keeps its own value of about 0.00002.
        if (l <= 0.0f) l = 0.001f;
        MP_Log2Table[i] = l;
    }
    const float pi = (float)M_PI;
    // The step is 1/16384 of a turn, so entry 4096 is a quarter turn and index 16384 would be
    // entry 0 again.
    for (int i = 0; i < 16384; ++i) MP_CosTable[i] = cosf((float)i * (1.0f / 16384.0f) * 2.0f * pi);
}

void MP_RenderColorWheelImage() {
    const int n = MP_COLORWHEEL_SIZE;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float r = 0, g = 0, b = 0;
            MP_CalcColorWheel((float)x / (float)n, (float)y / (float)n, &r, &g, &b);
            u16* p = MP_ColorWheelImage + ((size_t)y * n + x) * 3;
            // The cast truncates: 0.5 becomes 32767. Channels must lie in 0..1, as a larger value
            // would wrap in 16 bits.
            p[0] = (u16)(int)(r * 65535.0f);
            p[1] = (u16)(int)(g * 65535.0f);
            p[2] = (u16)(int)(b * 65535.0f);
        }
}

int MP_RenderMandelbrotImage() {
    // The picture starts black; the Mandelbrot operator's driver paints it with the operator's
    // default sliders (it stays black only if the driver fails).
    std::memset(MP_MandelbrotImage, 0, sizeof(MP_MandelbrotImage));
    // Static, so values from an earlier call survive and must be cleared first.
    static Params params;
    MP_ClearParams(&params);
    params.p[0][0] = 0.0241f;  // iterations
    params.p[1][0] = 0.0f;     // zoom
    params.p[2][0] = 0.25f;    // colour offset
    params.p[3][0] = 0.25f;    // colour spread
    params.p[4][0] = 0.5f;     // colour twirl
    params.p[5][0] = 0.0f;     // anti-aliasing
    params.p[6][0] = 0.5f;     // position
    params.p[6][1] = 0.5f;
    params.p[7][2] = 0.5f;  // colour
    params.p[7][3] = 0.7f;
    params.p[7][4] = 0.7f;
    params.p[8][0] = 0.0f;  // layer effect
    params.p[8][1] = 100.0f;
    // A start-up step, not an operation the user sees: it reports no progress.
    const int id = MP_KernelProgressId;
    const float offset = MP_KernelProgressOffset, scale = MP_KernelProgressScale;
    MP_KernelProgressId = -1;
    MP_KernelProgressOffset = 0.0f;
    MP_KernelProgressScale = 0.0f;
    const int rc = MP_calcPixelMandelbrot(MP_MANDELBROT_SIZE, MP_MANDELBROT_SIZE, MP_MandelbrotImage,
                                          MP_MandelbrotImage, 6, 6, &params);
    // Restored whether or not the driver succeeded, so that later operations report progress as
    // before.
    MP_KernelProgressId = id;
    MP_KernelProgressOffset = offset;
    MP_KernelProgressScale = scale;
    return rc;
}
