#include "core/mp_widget_render.h"

#include <QMutexLocker>
#include <cmath>

#include "core/mp_image.h"
#include "core/mp_bands.h"
#include "core/mp_tasks.h"

namespace {

// One call's state, handed to the bands through the context pointer.
struct SwatchJob {
    u32* dst;
    int width;
    int rowLength;
};

inline u32 packChannel(float c) {
    if (!(c > 0.0f)) c = 0.0f;
    if (c > 1.0f) c = 1.0f;
    return (u32)(c * 255.0f);
}

inline u32 packARGB(float r, float g, float b) {
    return 0xFF000000u | (packChannel(r) << 16) | (packChannel(g) << 8) | packChannel(b);
}

// Rows ystart..yend-1 (never row 0) become copies of row 0.
void swatchCopyBand(TaskFuncParams job) {
    const SwatchJob* s = static_cast<const SwatchJob*>(job.context);
    const u32* first = s->dst;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        if (y == 0) continue;
        u32* row = s->dst + (size_t)y * (size_t)s->rowLength;
        for (int x = 0; x < s->width; ++x) row[x] = first[x];
    }
}

}  // namespace

float MP_UI_RenderWhiteBalanceSwatch(u32* dst, int width, int height, int rowLength, float lowest, float highest,
                                     float position) {
    const float result = (highest - lowest) * position + lowest;
    if (!dst) return -2.0f;
    if (width < 1 || height < 1 || rowLength < width) return result;

    QMutexLocker guard(&MP_EngineMutex());
    // Marker column; a position outside [0, 1] puts it outside the strip (no marker drawn).
    const float mf = (float)width * position;
    int marker = MP_SafeTrunc(mf);
    if (!std::isfinite(mf)) marker = -1000;
    if (marker > width - 1) marker = width - 1;

    // Row 0 is computed once; the other rows are copies of it.
    for (int x = 0; x < width; ++x) {
        const float k = (float)x / (float)width * (highest - lowest) + lowest;
        float r = 0.0f, g = 0.0f, b = 0.0f;
        MP_CalcKelvinToRGB(k, &r, &g, &b);
        const int d = x - marker;
        if (d == 0) {
            r = 1.0f - r;
            g = 1.0f - g;
            b = 1.0f - b;
        } else if (d == -1 || d == -2) {
            r = (r + 0.7f) * 0.5f;
            g = (g + 0.7f) * 0.5f;
            b = (b + 0.7f) * 0.5f;
        } else if (d == 1 || d == 2) {
            r = (r + 0.3f) * 0.5f;
            g = (g + 0.3f) * 0.5f;
            b = (b + 0.3f) * 0.5f;
        }
        dst[x] = packARGB(r, g, b);
    }
    if (height > 1) {
        SwatchJob job{dst, width, rowLength};
        TaskFuncParams templ{};
        templ.context = &job;
        MP_RunBandsComplete(swatchCopyBand, templ, height, 1);
    }
    return result;
}
