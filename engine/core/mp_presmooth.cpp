#include "core/mp_presmooth.h"

#include <cstdlib>

#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"

namespace {

struct PreSmoothContext {
    int width;
    int height;
    int exponent;  // 0..4
    const u16* image;
    u16* weights;
};
PreSmoothContext g_weightCtx;

struct BoxContext {
    int width;
    int height;
    int q;
    const u16* src;
    u16* dst;
    u16* work;
};
BoxContext g_boxCtx;

// Work buffer of the smoothing (three u16 a pixel), kept between calls.
u16* g_cacheWork = nullptr;
int g_cacheWidth = 0;
int g_cacheHeight = 0;

inline float powK(float x, int k) {
    switch (k) {
    case 0: return 1.0f;
    case 1: return x;
    case 2: return x * x;
    case 3: return x * x * x;
    default: {
        const float x2 = x * x;
        return x2 * x2;
    }
    }
}

void weightsWorker(TaskFuncParams job) {
    const PreSmoothContext& c = *static_cast<const PreSmoothContext*>(job.context);
    const int k = c.exponent;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const size_t row = (size_t)y * (size_t)c.width * 3;
        const u16* in = c.image + row;
        u16* out = c.weights + row;
        for (int x = 0; x < c.width; ++x, in += 3, out += 3) {
            const float r = powK((float)in[0] * 1.5259022e-05f + 0.001f, k);
            const float g = powK((float)in[1] * 1.5259022e-05f + 0.001f, k);
            const float b = powK((float)in[2] * 1.5259022e-05f + 0.001f, k);
            const float sum = r + g + b;
            out[0] = (u16)(int)(32767.0f * r / sum);
            out[1] = (u16)(int)(32767.0f * g / sum);
            out[2] = (u16)(int)(32767.0f * b / sum);
        }
    }
}

// Sum over the 2q positions i - q + 1 .. i + q of a line of n samples, each outside position
// taking the nearest edge sample: the starting window at i = 0, formed from multiplicities.
inline void startWindow(const u16* line, size_t stride, int n, int q, i64 sum[3]) {
    sum[0] = sum[1] = sum[2] = 0;
    // Positions -q+1 .. -1 repeat sample 0.
    for (int c = 0; c < 3; ++c) sum[c] += (i64)(q - 1) * line[c];
    const int last = MP_MinI(q, n - 1);
    for (int j = 0; j <= last; ++j)
        for (int c = 0; c < 3; ++c) sum[c] += line[(size_t)j * stride + c];
    if (q > n - 1) {
        const u16* e = line + (size_t)(n - 1) * stride;
        for (int c = 0; c < 3; ++c) sum[c] += (i64)(q - (n - 1)) * e[c];
    }
}

inline u16 boxValue(i64 sum, i64 div) { return (u16)(((sum >> 8) * div) >> 8); }

void horizontalWorker(TaskFuncParams job) {
    const BoxContext& c = *static_cast<const BoxContext*>(job.context);
    const int w = c.width, q = c.q;
    const i64 div = 65536 / (2 * q);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const size_t row = (size_t)y * (size_t)w * 3;
        const u16* in = c.src + row;
        u16* out = c.work + row;
        i64 sum[3];
        startWindow(in, 3, w, q, sum);
        for (int i = 0; i < w; ++i) {
            for (int ch = 0; ch < 3; ++ch) out[(size_t)i * 3 + ch] = boxValue(sum[ch], div);
            const size_t add = (size_t)MP_MinI(i + q + 1, w - 1) * 3;
            const size_t sub = (size_t)MP_MaxI(i - q + 1, 0) * 3;
            for (int ch = 0; ch < 3; ++ch) sum[ch] += (i64)in[add + ch] - (i64)in[sub + ch];
        }
    }
}

// Vertical pass over the job's share of the columns, with running sums per column.
void verticalWorker(TaskFuncParams job) {
    const BoxContext& c = *static_cast<const BoxContext*>(job.context);
    const int w = c.width, h = c.height, q = c.q;
    const int x0 = (int)((i64)job.jobindex * w / job.jobcount);
    const int x1 = (int)((i64)(job.jobindex + 1) * w / job.jobcount);
    if (x1 <= x0) return;
    const int n = (x1 - x0) * 3;
    i64* sums = static_cast<i64*>(std::malloc(sizeof(i64) * (size_t)n));
    if (!sums) return;  // these columns stay as they are
    const size_t stride = (size_t)w * 3;
    const i64 div = 65536 / (2 * q);
    const u16* in = c.work + (size_t)x0 * 3;
    u16* out = c.dst + (size_t)x0 * 3;
    for (int k = 0; k < n; k += 3) {
        i64 s[3];
        startWindow(in + k, stride, h, q, s);
        sums[k] = s[0];
        sums[k + 1] = s[1];
        sums[k + 2] = s[2];
    }
    for (int y = 0; y < h; ++y) {
        u16* o = out + (size_t)y * stride;
        const u16* add = in + (size_t)MP_MinI(y + q + 1, h - 1) * stride;
        const u16* sub = in + (size_t)MP_MaxI(y - q + 1, 0) * stride;
        for (int k = 0; k < n; ++k) {
            o[k] = boxValue(sums[k], div);
            sums[k] += (i64)add[k] - (i64)sub[k];
        }
    }
    std::free(sums);
}

}  // namespace

int MP_PreSmoothBoxBlur(int radius, int iterations, int width, int height, const u16* src, u16* dst,
                        u16* work, int, int) {
    if (!work || !src || !dst || width < 1 || height < 1 || iterations < 1) return 0;
    int q = radius / iterations;
    if (q < 1) return 0;
    if (q >= width) q = width - 1;
    if (q < 1) q = 1;  // a one-pixel-wide image: the edge repetition gives the box
    BoxContext& c = g_boxCtx;
    c.width = width;
    c.height = height;
    c.q = q;
    c.work = work;
    c.dst = dst;
    TaskFuncParams templ{};
    templ.context = &c;
    const int jobs = MP_UI_GetThreadCount();
    for (int it = 0; it < iterations; ++it) {
        c.src = it == 0 ? src : dst;
        if (MP_RunBands(horizontalWorker, templ, height, 1, 0, false) != MP_SUCCESS) return 0;
        TaskFuncParams job = templ;
        job.ystart = 0;
        job.yend = (u32)height;
        job.jobcount = (u32)jobs;
        for (int j = 0; j < jobs; ++j) {
            job.jobindex = (u32)j;
            MP_StartTask(verticalWorker, job);
        }
        MP_WaitForAllTasks();
        if (MP_UI_GetAbort()) return 0;
    }
    return 0;
}

void MP_ReleasePreSmoothCache() {
    std::free(g_cacheWork);
    g_cacheWork = nullptr;
    g_cacheWidth = 0;
    g_cacheHeight = 0;
}

void MP_PreSmoothImage(float strength, const u16* image, u16* weights, int width, int height, int,
                       int) {
    if (!image || !weights || width < 1 || height < 1) return;
    const int option = MP_UI_GetSupersampling();

    // Exponent: the highest set bit counts (each lower one would be overwritten by it). A setting
    // without any of the four bits still makes the luminance filters read the weights, so they
    // are written then too, with exponent 0: equal shares for the three channels (an unwritten
    // buffer gave results that changed from run to run and with the thread count).
    int exponent = 0;
    for (int k = 1; k <= 4; ++k)
        if (option & (0x100 << (k - 1))) exponent = k;
    {
        PreSmoothContext& c = g_weightCtx;
        c.width = width;
        c.height = height;
        c.exponent = exponent;
        c.image = image;
        c.weights = weights;
        TaskFuncParams templ{};
        templ.context = &c;
        if (MP_RunBands(weightsWorker, templ, height, 1, 0, false) != MP_SUCCESS) return;
    }

    float factor = 0.0f;
    if (option & 0x1000) factor = 0.025f;
    if (option & 0x2000) factor = 0.05f;
    if (option & 0x4000) factor = 0.075f;
    if (option & 0x8000) factor = 0.1f;
    if (factor == 0.0f) return;
    int iterations = 1;
    if (option & 0x20) iterations = 2;
    if (option & 0x40) iterations = 3;
    if (option & 0x80) iterations = 4;

    // The box never grows beyond the image (q is limited to width - 1), so the float radius is
    // limited before its conversion.
    float r = (float)MP_MinI(width, height) * strength * factor;
    if (!(r > 0.0f)) r = 0.0f;
    if (r > 1.0e9f) r = 1.0e9f;
    const int radius = MP_MaxI(iterations, (int)r);

    const i64 pixels = (i64)width * height;
    if (!g_cacheWork || pixels > (i64)g_cacheWidth * g_cacheHeight) {
        MP_ReleasePreSmoothCache();
        g_cacheWork = static_cast<u16*>(std::malloc(sizeof(u16) * 3 * (size_t)pixels));
        if (!g_cacheWork) return;  // no smoothing without its work buffer
        g_cacheWidth = width;
        g_cacheHeight = height;
    }
    MP_PreSmoothBoxBlur(radius, iterations, width, height, weights, weights, g_cacheWork, 0, 0);
}
