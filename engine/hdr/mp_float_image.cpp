/*
 * Fills a band of bitmap rows in two passes. The first writes the samples scaled to 0..1 and
 * tracks the smallest and largest pixel mean; the second subtracts the minimum, scales by the
 * range and applies the gamma in place. The range comes from the rows of this call alone, so bands
 * filled by separate calls are stretched independently.
 */
#include "hdr/mp_float_image.h"
#include "core/mp_tasks.h"

#include <FreeImage.h>

#include <cmath>

#include "core/mp_progress.h"
#include "core/mp_settings.h"

void MP_BuildFloatImage(FloatImageRequest* request, int firstRow, int endRow, int progressStep) {
    MP_EngineGuard guard;
    if (!request || !request->bitmap) return;
    FIBITMAP* bitmap = request->bitmap;
    const int width = request->width, height = request->height;
    if (width < 1 || height < 1) return;
    if (FreeImage_GetImageType(bitmap) != FIT_RGBF || (int)FreeImage_GetWidth(bitmap) < width ||
        (int)FreeImage_GetHeight(bitmap) < height)
        return;
    if (firstRow < 0) firstRow = 0;
    if (endRow > height) endRow = height;
    const int lastLine = height - 1;  // FreeImage keeps the bottom row first

    const float gamma = MP_UI_GetGamma();
    const bool counts = request->image && request->weightMap && request->ghostMap;
    const float inv = 1.0f / 65535.0f;
    // These start values leave maximum <= minimum for an empty band or an all-black one, which
    // switches the stretch off below.
    float minimum = 100000.0f, maximum = 0.0f;

    for (int y = firstRow; y < endRow; ++y) {
        if (y % 128 == 0) ReportProgress(progressStep, 0.4f * (float)y / (float)height);
        auto* line = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(bitmap, lastLine - y));
        const u16* src = counts ? request->image + (size_t)y * width * 3 : nullptr;
        for (int x = 0; x < width; ++x) {
            float r = 0.0f, g = 0.0f, b = 0.0f;
            if (src) {
                r = (float)src[x * 3] * inv;
                g = (float)src[x * 3 + 1] * inv;
                b = (float)src[x * 3 + 2] * inv;
            }
            line[x].red = r;
            line[x].green = g;
            line[x].blue = b;
            const float mean = (r + g + b) / 3.0f;
            if (mean < minimum) minimum = mean;
            if (mean > maximum) maximum = mean;
        }
    }
    ReportProgress(progressStep, 0.25f);

    // A range of zero (a flat or empty exposure) keeps the linear values unscaled.
    const bool stretch = maximum > minimum;
    const float scale = stretch ? 1.0f / (maximum - minimum) : 1.0f;
    const float offset = stretch ? minimum : 0.0f;
    for (int y = firstRow; y < endRow; ++y) {
        if (y % 128 == 0) ReportProgress(progressStep, 0.4f + 0.4f * (float)y / (float)height);
        auto* line = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(bitmap, lastLine - y));
        for (int x = 0; x < width; ++x) {
            float* v[3] = {&line[x].red, &line[x].green, &line[x].blue};
            for (float* c : v) {
                float t = (*c - offset) * scale;
                // The range is taken from pixel means, so a single channel can lie outside it.
                // With means 0.2 to 0.7 (scale 2) a channel of 0.1 would become -0.2 and is held
                // at 0, as powf of a negative base can give NaN; a channel of 0.9 becomes 1.4 and
                // stays above 1.
                if (t < 0.0f) t = 0.0f;
                *c = powf(t, gamma);
            }
        }
    }
    ReportProgress(progressStep, 0.8f);
}
