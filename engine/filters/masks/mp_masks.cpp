#include "filters/masks/mp_masks.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/mp_blur.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"
#include "filters/frame/mp_frame.h"

namespace {

struct MaskJob {
    int width;
    int height;
    const u16* input;
    u16* output;
    float a, e, s;
    bool pano;
    u16 mn, mx;
    std::atomic<u32> lo, hi;
};

int runRows(MP_TaskFunc worker, MaskJob& job, int height) {
    TaskFuncParams t{};
    t.context = &job;
    return MP_RunBands(worker, t, height, 1, 0, false);
}

void invertWorker(TaskFuncParams t) {
    MaskJob& j = *static_cast<MaskJob*>(t.context);
    for (size_t i = (size_t)t.ystart * j.width; i < (size_t)t.yend * j.width; ++i) j.output[i] = 65535 - j.output[i];
}

void minMaxWorker(TaskFuncParams t) {
    MaskJob& j = *static_cast<MaskJob*>(t.context);
    u32 lo = 65535, hi = 0;
    for (size_t i = (size_t)t.ystart * j.width; i < (size_t)t.yend * j.width; ++i) {
        lo = std::min<u32>(lo, j.output[i]);
        hi = std::max<u32>(hi, j.output[i]);
    }
    u32 cur = j.lo.load();
    while (lo < cur && !j.lo.compare_exchange_weak(cur, lo)) {}
    cur = j.hi.load();
    while (hi > cur && !j.hi.compare_exchange_weak(cur, hi)) {}
}

void normalizeWorker(TaskFuncParams t) {
    MaskJob& j = *static_cast<MaskJob*>(t.context);
    const i32 mn = j.mn, span = (i32)j.mx - (i32)j.mn;
    for (size_t i = (size_t)t.ystart * j.width; i < (size_t)t.yend * j.width; ++i) {
        const i32 v = ((i32)j.output[i] - mn) * 16383 / span * 4;
        j.output[i] = (u16)std::min(std::max(v, 0), 65535);
    }
}

void shapeWorker(TaskFuncParams t) {
    const MaskJob& j = *static_cast<const MaskJob*>(t.context);
    const int W = j.width, H = j.height;
    const float q = ((1.0f - j.a) * 0.99f + 0.01f) * 0.0001f;
    const float g = 0.8f - 0.799f * sqrtf(j.a);
    static const int kWeight[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    for (int y = (int)t.ystart; y < (int)t.yend; ++y) {
        for (int x = 0; x < W; ++x) {
            const bool edgeColumn = x == 0 || x == W - 1;
            int vals[9], wts[9], n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                int ry = y + dy;
                if (ry < 0 || ry >= H) {
                    if (edgeColumn) continue;
                    ry = std::clamp(ry, 0, H - 1);
                }
                for (int dx = -1; dx <= 1; ++dx) {
                    int cx = x + dx;
                    if (cx < 0 || cx >= W) {
                        if (!j.pano) continue;
                        cx = MP_FrameColumn(cx, W, true);
                    }
                    vals[n] = j.input[(size_t)ry * W + cx];
                    wts[n] = kWeight[dy + 1][dx + 1];
                    ++n;
                }
            }
            float sum = 0.0f;
            for (int i = 0; i < n; ++i) sum += (float)vals[i];
            const float mean = sum / (float)n;
            float var = 0.0f;
            int wsum = 0;
            for (int i = 0; i < n; ++i) {
                const float d = (float)vals[i] - mean;
                var += (float)wts[i] * d * d;
                wsum += wts[i];
            }
            var = var / (float)wsum / (65535.0f * 65535.0f);
            float v = 65535.0f * powf(var * (1.0f - q) + q, g);
            const int c = j.input[(size_t)y * W + x];
            if (j.e > 0.0f) v = (float)(int)v + (float)(int)(j.e * 2.0f * (float)std::max(0, c - 32768));
            else if (j.e < 0.0f) v = (float)(int)v + (float)(int)(j.e * (float)(2 * std::min(32767, c) - 65534));
            i32 out = std::min((i32)v, 65535);
            out = std::max(out, 0);
            if (j.s < 0.0f) out = 65535 - out;
            j.output[(size_t)y * W + x] = (u16)out;
        }
    }
}

}  // namespace

int MP_BlurMask(u16* mask, int width, int height, float radius) {
    if (!mask || width < 1 || height < 1 || radius < 1.0f) return MP_SUCCESS;
    const int r = (int)radius;
    const int passes = radius > 1.0f ? 2 : 1;
    if (MP_UI_GetPanoramaMode()) {
        Params p;
        MP_ClearParams(&p);
        p.p[0][0] = (float)r;
        p.p[1][0] = (float)passes;
        return MP_BoxBlurMask16(width, height, mask, mask, 2, 2, &p);
    }
    return MP_MT_BlurUnsignedShortBufferKernelSize(r, passes, width, height, mask, mask, 2, 2);
}

void MP_MT_InvertMask(u16* mask, int width, int height, int invert, const Params*) {
    if (!invert || !mask || width < 1 || height < 1) return;
    MaskJob j{};
    j.width = width;
    j.height = height;
    j.output = mask;
    (void)runRows(invertWorker, j, height);
}

void MP_MT_NormalizeMask(u16* mask, int width, int height, const Params*) {
    if (!mask || width < 1 || height < 1) return;
    MaskJob j{};
    j.width = width;
    j.height = height;
    j.output = mask;
    j.lo = 65535;
    j.hi = 0;
    if (runRows(minMaxWorker, j, height) != MP_SUCCESS) return;
    if (j.hi.load() <= j.lo.load()) return;
    j.mn = (u16)j.lo.load();
    j.mx = (u16)j.hi.load();
    (void)runRows(normalizeWorker, j, height);
}

void MP_MT_ShapeMask(float a, float e, float s, int, int, int width, int height, const u16* input,
                     u16* output, const Params*) {
    if (!input || !output || width < 1 || height < 1) return;
    MaskJob j{};
    j.width = width;
    j.height = height;
    j.input = input;
    j.output = output;
    j.a = a;
    j.e = e;
    j.s = s;
    j.pano = MP_UI_GetPanoramaMode() != 0;
    (void)runRows(shapeWorker, j, height);
}
