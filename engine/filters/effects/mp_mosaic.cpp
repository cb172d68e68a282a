// Photo mosaics: the image rebuilt from small photographs. The photo mosaic cuts the image itself
// into n x n pieces and uses shrunken, gamma-varied and mirrored copies of them as tiles; the
// theme mosaic takes its tiles from a theme texture of 6 x 6 photographs. Every block of a regular
// grid gets the library tile that differs least from it, tinted towards the block's mean colour.
//
// The mosaic is built in the frame's output block, so the destination is written only when
// everything ran. The tile library (up to about 0.26 GB for a 24 MP image at the coarsest
// setting) is allocated with a checked size; without it the driver fails with MP_OUTOFMEMORY.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <emmintrin.h>

#include "core/mp_progress.h"
#include "core/mp_resample.h"
#include "core/mp_simd_level.h"
#include "filters/effects/mp_effects.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kMosaicCombo = 3, kMosaicGeometry = 4;
constexpr float kMosaicExponents[5] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};

// The tile library and what the tile row jobs read.
struct MosaicLibrary {
    u16* tiles = nullptr;   // tile k at sample k x samplesPerTile
    u16* gamma = nullptr;   // 5 x 65536: trunc((c / 65535)^e x 65535) for each exponent
    u16* temp = nullptr;    // the resampled piece
    int tw = 0, th = 0, count = 0, capacity = 0;
    size_t samplesPerTile = 0;
    float toning = 0.0f;
    u16* mosaic = nullptr;  // M
    const u16* source = nullptr;
    int W = 0, H = 0;
};
MosaicLibrary g_mosaic;

// Allocates the library of `capacity` tiles, the gamma tables and the temporary tile with checked
// sizes; false (nothing kept) when a size overflows or the memory cannot be had.
bool mosaicAllocate(MosaicLibrary& m, int capacity) {
    m.samplesPerTile = (size_t)m.tw * (size_t)m.th * 3;
    size_t librarySamples = 0, bytes = 0;
    if (__builtin_mul_overflow(m.samplesPerTile, (size_t)capacity, &librarySamples) ||
        __builtin_mul_overflow(librarySamples + 5 * 65536 + m.samplesPerTile, sizeof(u16), &bytes))
        return false;
    u16* block = static_cast<u16*>(std::malloc(bytes));
    if (!block) return false;
    m.tiles = block;
    m.gamma = block + librarySamples;
    m.temp = m.gamma + 5 * 65536;
    m.capacity = capacity;
    m.count = 0;
    for (int e = 0; e < 5; ++e)
        for (int c = 0; c < 65536; ++c)
            m.gamma[e * 65536 + c] = (u16)(powf((float)c / 65535.0f, kMosaicExponents[e]) * 65535.0f);
    return true;
}

// Appends the five gamma copies of the temporary tile, each followed (with orientations) by its
// copies turned upside down, mirrored left to right and turned by 180 degrees.
void mosaicAppendGammaCopies(MosaicLibrary& m, bool orientations) {
    const int tw = m.tw, th = m.th;
    for (int e = 0; e < 5; ++e) {
        const u16* g = m.gamma + e * 65536;
        for (int o = 0; o < (orientations ? 4 : 1); ++o) {
            if (m.count >= m.capacity) return;
            u16* out = m.tiles + (size_t)m.count++ * m.samplesPerTile;
            const bool flipV = o == 1 || o == 3, mirrorH = o == 2 || o == 3;
            for (int y = 0; y < th; ++y) {
                const u16* in = m.temp + (size_t)y * tw * 3;
                u16* row = out + (size_t)(flipV ? th - 1 - y : y) * tw * 3;
                for (int x = 0; x < tw; ++x) {
                    u16* q = row + (size_t)(mirrorH ? tw - 1 - x : x) * 3;
                    q[0] = g[in[x * 3]], q[1] = g[in[x * 3 + 1]], q[2] = g[in[x * 3 + 2]];
                }
            }
        }
    }
}

// Sum of |s[i] - t[i]| over n samples, with `sse` (a vector path) eight at a time (exact integer
// arithmetic: the saturating differences both ways, or-ed, are the absolute difference).
inline u32 mosaicRowDifference(const u16* s, const u16* t, int n, bool sse) {
    u32 sum = 0;
    int i = 0;
    if (sse) {
        MP_NoteVectorPath();
        const __m128i zero = _mm_setzero_si128();
        __m128i acc = zero;
        for (; i + 8 <= n; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
            const __m128i d = _mm_or_si128(_mm_subs_epu16(a, b), _mm_subs_epu16(b, a));
            acc = _mm_add_epi32(acc, _mm_unpacklo_epi16(d, zero));
            acc = _mm_add_epi32(acc, _mm_unpackhi_epi16(d, zero));
        }
        alignas(16) u32 lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
        sum = lanes[0] + lanes[1] + lanes[2] + lanes[3];
    }
    for (; i < n; ++i) sum += (u32)std::abs((int)s[i] - (int)t[i]);
    return sum;
}

// The blocks whose top row is job.ystart.
void mosaicTileRowWorker(TaskFuncParams job) {
    const MosaicLibrary& m = g_mosaic;
    const int W = m.W, H = m.H, tw = m.tw, th = m.th, y0 = (int)job.ystart;
    const int rows = std::min(th, H - y0);
    const bool sse = MP_FrameVectorPathsEnabled();
    for (int x0 = 0; x0 < W; x0 += tw) {
        const int cols = std::min(tw, W - x0), n = cols * 3;
        // Best tile: row sums reduced by >> 8; a tile is abandoned once it reaches the best error.
        int best = 0;
        long long bestError = 2147483647;
        for (int k = 0; k < m.count; ++k) {
            const u16* tile = m.tiles + (size_t)k * m.samplesPerTile;
            long long e = 0;
            bool abandoned = false;
            for (int r = 0; r < rows; ++r) {
                const u16* s = m.source + ((size_t)(y0 + r) * W + x0) * 3;
                const u16* t = tile + (size_t)r * tw * 3;
                e += mosaicRowDifference(s, t, n, sse) >> 8;
                if (e >= bestError) {
                    abandoned = true;
                    break;
                }
            }
            if (!abandoned) {
                bestError = e;
                best = k;
            }
        }
        u64 total[3] = {0, 0, 0};
        for (int r = 0; r < rows; ++r) {
            const u16* s = m.source + ((size_t)(y0 + r) * W + x0) * 3;
            for (int c = 0; c < cols; ++c, s += 3)
                for (int ch = 0; ch < 3; ++ch) total[ch] += s[ch];
        }
        const u64 count = (u64)std::max(rows * cols, 1);
        const float mean[3] = {(float)(total[0] / count), (float)(total[1] / count), (float)(total[2] / count)};
        const float gain = 1.0f / std::max(0.001f, (mean[0] + mean[1] + mean[2]) / 3.0f / 65535.0f);
        const float t = m.toning;
        const u16* tile = m.tiles + (size_t)best * m.samplesPerTile;
        for (int r = 0; r < rows; ++r) {
            const u16* q = tile + (size_t)r * tw * 3;
            u16* out = m.mosaic + ((size_t)(y0 + r) * W + x0) * 3;
            for (int c = 0; c < cols; ++c, q += 3, out += 3) {
                const float lum = ((float)q[0] + (float)q[1] + (float)q[2]) / 3.0f / 65535.0f;
                for (int ch = 0; ch < 3; ++ch) {
                    const float tinted = std::min(mean[ch] * lum * gain, 65535.0f);
                    out[ch] = (u16)((float)q[ch] * (1.0f - t) + tinted * t);
                }
            }
        }
    }
}

// The output of a mosaic driver: the frame's output block, the context and whether the layer
// blend is needed (the mosaic is then built apart from the output).
struct MosaicRun {
    MP_FrameScope scope;
    MP_FilterJobContext c{};
    bool blend = false;
    u16* out = nullptr;
    u16* mosaic = nullptr;
};

// Places the tiles (rows of blocks in groups of T jobs) and finishes with the layer blend or the
// mosaic itself; the library is freed here.
int mosaicPlaceAndFinish(MosaicLibrary& m, int W, int H, u16* src, u16* dst, const MosaicRun& run, Params* params) {
    u16* const out = run.out;
    u16* const mosaic = run.mosaic;
    const MP_FilterJobContext& c = run.c;
    const bool blend = run.blend;
    m.mosaic = mosaic;
    m.source = src;
    m.W = W;
    m.H = H;
    g_mosaic = m;
    const int T = std::max(1, MP_UI_GetThreadCount());
    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_JobContext;
    int rc = MP_SUCCESS, submitted = 0, lastY = 0;
    for (int y0 = 0; y0 < H; y0 += m.th) {
        job.ystart = (u32)y0;
        job.yend = (u32)std::min(y0 + m.th, H);
        MP_StartTask(mosaicTileRowWorker, job);
        lastY = y0;
        if (++submitted % T == 0) {
            MP_WaitForAllTasks();
            MP_ReportKernelProgress((float)lastY / (float)H);
            if (MP_UI_GetAbort()) break;
        }
    }
    MP_WaitForAllTasks();
    std::free(m.tiles);
    g_mosaic = MosaicLibrary{};
    if (MP_UI_GetAbort()) rc = MP_ABORTED;
    if (rc == MP_SUCCESS && blend) {
        MP_FilterJobContext b = c;
        b.source = src;
        b.destination = out;
        b.prepared = mosaic;
        MP_JobContext = b;
        rc = MP_FrameRowPasses(MP_EffectLayerBlendWorker, params, H, 0);
    }
    rc = MP_FrameFinish(rc, out, dst, W, H);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}

// Common start: the checks, the regions and the output block (the mosaic is the output itself
// unless the layer blend needs it apart).
int mosaicBegin(int W, int H, u16* src, u16* dst, Params* params, MosaicRun* run) {
    int rc = MP_FrameCheck(W, H, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    rc = MP_PrepareGeometrySets(W, H, kMosaicGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    run->c = MP_FrameContext(W, H, params, kMosaicGeometry, kMosaicCombo);
    run->blend = MP_FrameNeedsFullMix(params, run->c.blendMode, run->c.opacity);
    run->out = run->scope.output(W, H, run->blend ? (size_t)W * (size_t)H * 6 : 0);
    if (!run->out) return MP_OUTOFMEMORY;
    run->mosaic = run->blend ? static_cast<u16*>(run->scope.extra()) : run->out;
    return MP_SUCCESS;
}

}  // namespace

int MP_calcPixelFotoMosaik(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    MosaicRun run;
    const int rc = mosaicBegin(width, height, src, dst, params, &run);
    if (rc != MP_SUCCESS) return rc;
    const float f = (1.0f - params->p[0][0]) * 0.022f + 0.008f;
    const int n = std::clamp((int)((params->p[1][0] + 0.001f) * 9.0f + 1.0f), 1, 10);
    MosaicLibrary m;
    m.toning = params->p[2][0];
    m.tw = std::clamp((int)((float)width * f), 5, std::max(width, 5));
    m.th = std::clamp((int)((float)height * f), 5, std::max(height, 5));
    if (!mosaicAllocate(m, 2020)) return MP_OUTOFMEMORY;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float x0 = (float)j / (float)n, y0 = (float)i / (float)n;
            const float x1 = (float)(j + 1) / (float)n, y1 = (float)(i + 1) / (float)n;
            MP_MT_ResampleRGB48((float)m.tw, (float)m.th, (float)m.tw, (float)width, (float)height, (float)width * x0,
                                (float)height * y0, (float)width * x1, (float)height * y1, src, m.temp);
            mosaicAppendGammaCopies(m, true);
        }
    if (MP_UI_GetAbort()) {
        std::free(m.tiles);
        return MP_ABORTED;
    }
    return mosaicPlaceAndFinish(m, width, height, src, dst, run, params);
}

int MP_calcPixelThemeMosaik(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    if (!params) return MP_ZEROPOINTER;
    // A preset value outside 0..1 stays within the three theme slots.
    const int slot = MP_FrameTypSlot(params, 540, 2.0f);
    const u16* texture = static_cast<const u16*>(MP_GetTexturePixels(slot));
    const int texW = MP_GetTextureWidth(slot), texH = MP_GetTextureHeight(slot);
    const int cw = texW / 6, ch = texH / 6;
    MosaicRun run;
    const int rc = mosaicBegin(width, height, src, dst, params, &run);
    if (rc != MP_SUCCESS) return rc;
    if (!texture || cw < 1 || ch < 1 || MP_GetTextureBytesPerPixel(slot) != 6) return MP_OUTOFMEMORY;
    const float f = (1.0f - params->p[1][0]) * 0.026f + 0.004f;
    MosaicLibrary m;
    m.toning = params->p[2][0];
    m.tw = std::clamp((int)((float)width * f), 5, std::max(width, 5));
    m.th = std::clamp((int)((float)height * f), 5, std::max(height, 5));
    u16* cell = static_cast<u16*>(std::malloc((size_t)cw * (size_t)ch * 6));
    if (!cell) return MP_OUTOFMEMORY;
    if (!mosaicAllocate(m, 180)) {
        std::free(cell);
        return MP_OUTOFMEMORY;
    }
    for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 6; ++k) {
            for (int y = 0; y < ch; ++y)
                std::memcpy(cell + (size_t)y * cw * 3, texture + ((size_t)(r * ch + y) * texW + (size_t)k * cw) * 3,
                            (size_t)cw * 6);
            MP_MT_ResampleRGB48((float)m.tw, (float)m.th, (float)m.tw, (float)cw, (float)ch, 0.0f, 0.0f, (float)cw,
                                (float)ch, cell, m.temp);
            mosaicAppendGammaCopies(m, false);
        }
    std::free(cell);
    if (MP_UI_GetAbort()) {
        std::free(m.tiles);
        return MP_ABORTED;
    }
    return mosaicPlaceAndFinish(m, width, height, src, dst, run, params);
}
