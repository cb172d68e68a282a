#include "filters/masks/mp_masks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/mp_bands.h"
#include "core/mp_bandworkers.h"
#include "core/mp_blur.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"
#include "filters/frame/mp_frame.h"

namespace {

// The mask module's job context: one instance, filled before the bands of an operation start.
struct MaskJob {
    int width;
    int height;
    const u16* image;
    u16* image2;
    const u16* source;  // plane or other mask
    u16* mask;
    float level, amount, sign;
    int weight;
    int mn, mx;
    int bandMin[64];
    int bandMax[64];
};
MaskJob g_mask;
u32 g_normTable[65536];

// Band count of an operation: n lowered by the pixel count for small images.
int cappedBands(int n, int width, int height) {
    const double P = (double)width * (double)height;
    if (n > 8 && P < 250000) n = 8;
    else if (n > 12 && P < 500000) n = 12;
    else if (n > 16 && P < 1000000) n = 16;
    else if (n > 32 && P < 1500000) n = 32;
    return std::max(1, n);
}

// Runs every band of a pass: an abort raised while the bands run never leaves a buffer half
// written (the bands the queue dropped run on this thread).
void runBands(MP_TaskFunc worker, int height, int bands, const Params* params) {
    TaskFuncParams t{};
    t.context = &g_mask;
    t.params = const_cast<Params*>(params);
    MP_RunBandsComplete(worker, t, height, 1, bands);
}

// An operation started with the abort flag raised does nothing and says so.
inline bool aborted() { return MP_UI_GetAbort() != 0; }

inline size_t rowBegin(const TaskFuncParams& t) { return (size_t)t.ystart * (size_t)g_mask.width; }
inline size_t rowEnd(const TaskFuncParams& t) { return (size_t)t.yend * (size_t)g_mask.width; }

void blendWorker(TaskFuncParams t) {
    // The three buffers never overlap: local unaliased pointers let the compiler keep the loop
    // in vector registers (integer arithmetic, so the bits are those of the plain loop).
    const u16* __restrict before = g_mask.image;
    u16* __restrict after = g_mask.image2;
    const u16* __restrict mask = g_mask.source;
    const size_t end = rowEnd(t);
    for (size_t i = rowBegin(t); i < end; ++i) {
        const u32 m = mask[i] >> 2;
        const u32 n = 16384u - m;
        u16* a = after + i * 3;
        const u16* b = before + i * 3;
        a[0] = (u16)(((u32)a[0] * m + (u32)b[0] * n) >> 14);
        a[1] = (u16)(((u32)a[1] * m + (u32)b[1] * n) >> 14);
        a[2] = (u16)(((u32)a[2] * m + (u32)b[2] * n) >> 14);
    }
}

void invertWorker(TaskFuncParams t) {
    for (size_t i = rowBegin(t); i < rowEnd(t); ++i) g_mask.mask[i] = (u16)(65535 - g_mask.mask[i]);
}

// Result by input sample of the operations whose float formula depends on one 16-bit value;
// filled by the calling thread before the bands start.
u16 g_valueTable[65536];

void strengthWorker(TaskFuncParams t) {
    for (size_t i = rowBegin(t); i < rowEnd(t); ++i) g_mask.mask[i] = g_valueTable[g_mask.mask[i]];
}

void intersectWorker(TaskFuncParams t) {
    for (size_t i = rowBegin(t); i < rowEnd(t); ++i) g_mask.mask[i] = std::min(g_mask.mask[i], g_mask.source[i]);
}

void showWorker(TaskFuncParams t) {
    const u32 k = (u32)g_mask.weight;
    for (size_t i = rowBegin(t); i < rowEnd(t); ++i) {
        const u32 m = g_mask.source[i] * k;
        for (int c = 0; c < 3; ++c) {
            u16& v = g_mask.image2[i * 3 + c];
            v = g_valueTable[((u32)v * (16384u - k) + m) >> 14];
        }
    }
}

void minMaxWorker(TaskFuncParams t) {
    const u16* __restrict mask = g_mask.mask;
    const size_t end = rowEnd(t);
    u16 lo = 65535, hi = 0;
    for (size_t i = rowBegin(t); i < end; ++i) {
        lo = std::min(lo, mask[i]);
        hi = std::max(hi, mask[i]);
    }
    g_mask.bandMin[t.jobindex] = lo;
    g_mask.bandMax[t.jobindex] = hi;
}

void normalizeWorker(TaskFuncParams t) {
    u16* __restrict mask = g_mask.mask;
    const u32* __restrict table = g_normTable;
    const size_t end = rowEnd(t);
    for (size_t i = rowBegin(t); i < end; ++i) mask[i] = (u16)table[mask[i]];
}

// Luminance term by luminance sample for the current amount; filled before the bands start.
int g_termTable[65536];

void fillTermTable(float amount) {
    for (int L = 0; L < 65536; ++L) g_termTable[L] = MP_MaskLuminanceTerm(amount, L);
}

inline void finishValue(u16* out, int value, int L) {
    const int r = std::min(value + g_termTable[L], 65535);
    *out = (u16)(g_mask.sign < 0.0f ? 65535 - r : r);
}

void shapeWorker(TaskFuncParams t) {
    const MaskJob& j = g_mask;
    const int W = j.width, H = j.height;
    const bool pano = MP_UI_GetPanoramaMode() != 0;
    const float q = ((1.0f - j.level) * 0.99f + 0.01f) * 0.0001f;
    const float g = 0.8f - 0.799f * sqrtf(j.level);
    const float norm = MP_SAMPLE_SCALE * MP_SAMPLE_SCALE;
    static const int kWeight[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    for (int y = (int)t.ystart; y < (int)t.yend; ++y) {
        const u16* rows[3] = {j.source + (size_t)std::max(y - 1, 0) * W, j.source + (size_t)y * W,
                              j.source + (size_t)std::min(y + 1, H - 1) * W};
        for (int x = 0; x < W; ++x) {
            float V;
            if (x >= 1 && x <= W - 2) {
                float sum = 0.0f;
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) sum += (float)rows[dy][x + dx];
                const float mean = sum * 0.11111111f;
                float acc = 0.0f;
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const float d = mean - (float)rows[dy][x + dx];
                        acc += (float)kWeight[dy][dx + 1] * d * d;
                    }
                V = 0.0625f * acc;
            } else {
                // Edge columns: only neighbours that exist (columns wrap in panorama mode).
                int vals[9], wts[9], n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    const int ry = y + dy;
                    if (ry < 0 || ry >= H) continue;
                    for (int dx = -1; dx <= 1; ++dx) {
                        int cx = x + dx;
                        if (cx < 0 || cx >= W) {
                            if (!pano) continue;
                            cx = MP_FrameColumn(cx, W, true);
                        }
                        vals[n] = j.source[(size_t)ry * W + cx];
                        wts[n] = kWeight[dy + 1][dx + 1];
                        ++n;
                    }
                }
                float sum = 0.0f;
                for (int i = 0; i < n; ++i) sum += (float)vals[i];
                const float mean = sum / (float)n;
                float acc = 0.0f;
                int wsum = 0;
                for (int i = 0; i < n; ++i) {
                    const float d = mean - (float)vals[i];
                    acc += (float)wts[i] * d * d;
                    wsum += wts[i];
                }
                V = acc / (float)wsum;
            }
            const float value = powf(V * norm * (1.0f - q) + q, g) * 65535.0f;
            finishValue(j.mask + (size_t)y * W + x, (int)value, rows[1][x]);
        }
    }
}

void dotScreenWorker(TaskFuncParams t) {
    const MaskJob& j = g_mask;
    const float e = (1.0f - j.level) * 7.0f + 1.0f;
    int values[64];
    for (int by = 0; by < 8; ++by)
        for (int bx = 0; bx < 8; ++bx) {
            const float dx = (float)bx - 3.5f, dy = (float)by - 3.5f;
            const float d = sqrtf(dx * dx + dy * dy) / (sqrtf(2.0f) * 3.5f);
            values[by * 8 + bx] = (int)(powf(d, e) * 65535.0f);
        }
    for (u32 y = t.ystart; y < t.yend; ++y) {
        const int* row = values + (y & 7) * 8;
        const size_t o = (size_t)y * j.width;
        for (int x = 0; x < j.width; ++x) finishValue(j.mask + o + x, row[x & 7], j.source[o + x]);
    }
}

// Argument check shared by the operations: MP_SUCCESS when the buffers and the size are usable.
int checkArgs(int width, int height, std::initializer_list<const void*> buffers) {
    for (const void* b : buffers)
        if (!b) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    return MP_SUCCESS;
}

void setSize(int width, int height) {
    g_mask.width = width;
    g_mask.height = height;
}

int defaultBands(int width, int height) { return cappedBands(MP_UI_GetThreadCount(), width, height); }

}  // namespace

int MP_MT_BlendImagesByMask(int width, int height, const u16* before, u16* after, const u16* mask) {
    if (const int rc = checkArgs(width, height, {before, after, mask})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.image = before;
    g_mask.image2 = after;
    g_mask.source = mask;
    runBands(blendWorker, height, std::max(1, MP_UI_GetThreadCount()), nullptr);
    return MP_SUCCESS;
}

int MP_MT_CalcLuminancePlane(const u16* image, const u16* weights, u16* plane, int width, int height,
                             const Params* params) {
    if (const int rc = checkArgs(width, height, {image, plane})) return rc;
    // Without per-pixel weights the plane is made from the weights of the parameter record.
    if (!params && !weights) return MP_ZEROPOINTER;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    if (!params && MP_UI_GetSupersampling() <= 0) return MP_ZEROPOINTER;
    MP_BandWorkerContext c{};
    c.width = width;
    c.height = height;
    c.source = image;
    c.luminance = plane;
    c.weights = weights;
    TaskFuncParams t{};
    t.context = &c;
    t.params = const_cast<Params*>(params);
    MP_RunBandsComplete(MP_LuminancePlaneWorker, t, height, 1, defaultBands(width, height));
    return MP_SUCCESS;
}

namespace {
int blurMask(u16* mask, int width, int height, float radius, u16* work, bool withBuffer) {
    if (!(radius >= 1.0f)) return MP_SUCCESS;
    if (const int rc = checkArgs(width, height, {mask})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    const int r = (int)radius;
    const int passes = radius > 1.0f ? 2 : 1;
    if (MP_UI_GetPanoramaMode()) {
        Params p;
        MP_ClearParams(&p);
        p.p[0][0] = (float)r;
        p.p[1][0] = (float)passes;
        return MP_BoxBlurMask16(width, height, mask, mask, 2, 2, &p);
    }
    if (!withBuffer) return MP_MT_BlurUnsignedShortBufferKernelSize(r, passes, width, height, mask, mask, 2, 2);
    if (!work) return MP_SUCCESS;
    return MP_MT_BlurUnsignedShortBufferKernelSizeEx(r, passes, width, height, mask, mask, 2, 2, work);
}
}  // namespace

int MP_BlurMask(u16* mask, int width, int height, float radius) {
    return blurMask(mask, width, height, radius, nullptr, false);
}

int MP_BlurMaskWithBuffer(u16* mask, int width, int height, float radius, u16* work) {
    return blurMask(mask, width, height, radius, work, true);
}

int MP_MT_InvertMask(u16* mask, int width, int height, int invert, const Params* params) {
    if (!invert) return MP_SUCCESS;
    if (const int rc = checkArgs(width, height, {mask})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.mask = mask;
    runBands(invertWorker, height, defaultBands(width, height), params);
    return MP_SUCCESS;
}

int MP_MT_SetMaskStrength(u16* mask, int width, int height, float strength, const Params* params) {
    if (!(strength < 1.0f)) return MP_SUCCESS;
    if (const int rc = checkArgs(width, height, {mask})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.mask = mask;
    // A negative strength would push values past 65535; it selects everything like 0.
    const float f = std::max(strength, 0.0f), add = (1.0f - f) * 65535.0f;
    for (int v = 0; v < 65536; ++v) g_valueTable[v] = (u16)((float)v * f + add);
    runBands(strengthWorker, height, defaultBands(width, height), params);
    return MP_SUCCESS;
}

int MP_MT_ShowMask(u16* image, const u16* mask, int width, int height, int weight, const Params* params) {
    if (weight < 3) return MP_SUCCESS;
    if (const int rc = checkArgs(width, height, {image, mask})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.image2 = image;
    g_mask.source = mask;
    g_mask.weight = std::min(weight, 16384);
    // The blend lands in 0..65535; the float round trip lowers some of those values by one.
    for (int v = 0; v < 65536; ++v) g_valueTable[v] = (u16)((float)v * MP_SAMPLE_SCALE * 65535.0f);
    runBands(showWorker, height, defaultBands(width, height), params);
    return MP_SUCCESS;
}

int MP_MT_IntersectMask(u16* target, const u16* other, int width, int height, const Params* params) {
    if (const int rc = checkArgs(width, height, {target, other})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.mask = target;
    g_mask.source = other;
    runBands(intersectWorker, height, defaultBands(width, height), params);
    return MP_SUCCESS;
}

int MP_MT_NormalizeMask(u16* mask, int width, int height, const Params* params) {
    if (const int rc = checkArgs(width, height, {mask})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.mask = mask;
    const int N = cappedBands(std::min(64, MP_UI_GetThreadCount()), width, height);
    for (int i = 0; i < 64; ++i) {
        g_mask.bandMin[i] = 65535;
        g_mask.bandMax[i] = 0;
    }
    runBands(minMaxWorker, height, N, params);
    int mn = 65535, mx = 0;
    for (int i = 0; i < N; ++i) {
        mn = std::min(mn, g_mask.bandMin[i]);
        mx = std::max(mx, g_mask.bandMax[i]);
    }
    g_mask.mn = mn;
    g_mask.mx = mx;
    if (mx <= mn) {
        std::fill(g_normTable, g_normTable + 65536, 65535u);
        return MP_SUCCESS;
    }
    for (int v = 0; v < 65536; ++v) {
        const int t = (v - mn) * 16383 / (mx - mn) * 4;
        g_normTable[v] = (u32)std::clamp(t, 0, 65535);
    }
    runBands(normalizeWorker, height, N, params);
    return MP_SUCCESS;
}

int MP_MT_ShapeMask(float detail, float amount, float sign, int threads, int width, int height, const u16* input,
                    u16* output, const Params* params) {
    if (const int rc = checkArgs(width, height, {input, output})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.source = input;
    g_mask.mask = output;
    g_mask.level = detail;
    g_mask.amount = amount;
    g_mask.sign = sign;
    fillTermTable(amount);
    runBands(shapeWorker, height, cappedBands(threads > 0 ? threads : MP_UI_GetThreadCount(), width, height),
             params);
    return MP_SUCCESS;
}

int MP_MT_DotScreenMask(float level, float amount, float sign, int threads, int width, int height,
                        const u16* input, u16* output, const Params* params) {
    if (const int rc = checkArgs(width, height, {input, output})) return rc;
    MP_EngineGuard guard;
    if (aborted()) return MP_ABORTED;
    setSize(width, height);
    g_mask.source = input;
    g_mask.mask = output;
    g_mask.level = level;
    g_mask.amount = amount;
    g_mask.sign = sign;
    fillTermTable(amount);
    runBands(dotScreenWorker, height, cappedBands(threads > 0 ? threads : MP_UI_GetThreadCount(), width, height),
             params);
    return MP_SUCCESS;
}
