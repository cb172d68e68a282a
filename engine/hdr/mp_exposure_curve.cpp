/*
 * Remaps 16-bit samples through a power-curve table, and paints a filled logistic curve as pixels.
 * The two functions share no state; both check their arguments first and then write straight into
 * the caller's buffer. The remapping builds its 65536-entry table on every call, so that powf runs
 * once per possible value and not once per sample.
 */
#include "hdr/mp_exposure_curve.h"
#include "core/mp_tasks.h"

#include <cmath>
#include <cstdlib>

#include "hdr/mp_align_internal.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"

int MP_ApplyGammaLUT(int width, int height, const u16* src, u16* dst, int /*srcPixelBytes*/,
                     int /*dstPixelBytes*/, const Params* params) {
    MP_EngineGuard guard;
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    u16* table = static_cast<u16*>(std::malloc(65536 * sizeof(u16)));
    if (!table) return MP_OUTOFMEMORY;
    const float s0 = params->p[0][0], s1 = params->p[1][0];
    // Equal sliders give exponent 1; s0 = 0 and s1 = 0.5 give 1 / 1.694 = 0.59, which brightens
    // the midtones.
    const float e = powf(1.5f - s1, 1.3f) * (1.0f / powf(1.5f - s0, 1.3f));
    const float inv = 1.0f / 65535.0f;
    for (int i = 0; i < 65536; ++i) {
        const float v = powf((float)i * inv, e) * 65535.0f;
        // NaN (a negative base) and out-of-range values are held to the 16-bit range.
        table[i] = (u16)(v >= 0.0f ? (v < 65535.0f ? (int)v : 65535) : 0);
    }
    const size_t n = (size_t)width * height * 3;
    for (size_t i = 0; i < n; ++i) dst[i] = table[src[i]];
    std::free(table);
    return MP_SUCCESS;
}

int MP_DrawSigmoidCurve(u32* buffer, int width, int height, int stride, float s) {
    if (!buffer) return MP_ZEROPOINTER;
    if (width < 1 || height < 1 || stride < width) return MP_NORESOLUTION;
    // s = 0 gives a = 1.732 and s = 1 gives 0.01; the slope k is 0.1 at s = 0.5 and 0.8 at both
    // ends.
    const float a = 1.732f - s * 1.722f;
    const float k = std::fabs(s - 0.5f) * 2.0f * 0.7f + 0.1f;
    // Curve values at t = 0 and t = 10. They stretch the curve over the full height: lo lands on
    // row `height`, so nothing is filled, and hi on row 0.
    const float lo = 1.0f / (expf(5.0f * k) * a + 1.0f);
    const float hi = 1.0f / (expf(-5.0f * k) * a + 1.0f);

    const u32 background = 0xFF000000u | ((u32)MP_UI_GetBackgroundColor() & 0xFFFFFFu);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) buffer[(size_t)y * stride + x] = background;

    const u32 grid = 0xFF808080u;
    for (int i = 0; i <= 4; ++i) {
        const int row = (int)((float)(height - 1) - (float)i * (float)(height - 1) * 0.25f);
        if (row >= 0 && row < height)
            for (int x = 0; x < width; x += 2) buffer[(size_t)row * stride + x] = grid;
        const int col = (int)((float)i * (float)(width - 1) * 0.25f);
        if (col >= 0 && col < width)
            for (int y = 0; y < height; y += 2) buffer[(size_t)y * stride + col] = grid;
    }

    for (int x = 0; x < width; ++x) {
        const float t = width > 1 ? (float)x / (float)(width - 1) * 10.0f : 0.0f;
        const float y = 1.0f / (expf(-(t - 5.0f) * k) * a + 1.0f);
        const i64 top = (i64)height - mp_align::safeTrunc((y - lo) / (hi - lo) * (float)height);
        if (top >= height) continue;
        // With width 256, x = 128 gives 127; the multiplication below copies it into all three
        // colour bytes.
        const int g = (int)((float)x / (float)width * 255.0f);
        const u32 grey = 0xFF000000u + (u32)g * 0x010101u;
        for (int row = top > 0 ? (int)top : 0; row < height; ++row) buffer[(size_t)row * stride + x] = grey;
    }
    return MP_SUCCESS;
}
