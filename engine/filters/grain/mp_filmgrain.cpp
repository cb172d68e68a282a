// Film grain: seven layers of jittered splats of a small grain texture, the splats shrinking
// from layer to layer, added to R, G and B (weighted by a grain colour), to the HSV value or to
// the HSL lightness. Each layer has its own generator slot; the splats are drawn in row bands on
// all threads, each band re-running the grid rows that reach it from their start states, and the
// 16-bit additions commute, so the grain never depends on the thread count. The splats wrap
// around the image edges (a true modulo, so that images narrower than a splat stay inside their
// planes).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kLayers = 7;
constexpr int kNeutral = 32639;

int g_intCurve[65536];
u32 g_slotState[kLayers];

struct FilmGrain {
    const u16* texture;  // green channel of the grain texture
    int tw, th;
    float radius;        // splat radius s
    float amplitude;     // a
    float colour[3];
    u16* layers;         // 7 interleaved planes
};
FilmGrain g_film;

void curveWorker(TaskFuncParams job) {
    const float* q = job.params->p[4];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_ValueTable, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
    for (u32 i = job.ystart; i < job.yend; ++i) g_intCurve[i] = (int)(MP_ValueTable[i] * 16384.0f);
}

inline int wrapIndex(int v, int n) {
    const int m = v % n;
    return m < 0 ? m + n : m;
}

// The splat grid of one layer: splat radius, grid row centres and the generator state at the
// start of each grid row. Every splat draws three values, so a row's start state follows from
// the previous one by a fixed jump of the generator.
struct Layer {
    float sk;
    float hx, hy;
    int columns;
    std::vector<float> gy;
    std::vector<u32> state;
};
Layer g_layers[kLayers];

// The generator x -> 214013 x + 2531011 advanced n steps: x -> mul x + add.
void generatorJump(u64 n, u32* mul, u32* add) {
    u32 m = 1, a = 0, bm = 214013u, ba = 2531011u;
    for (; n; n >>= 1) {
        if (n & 1) {
            m = m * bm;
            a = a * bm + ba;
        }
        ba = ba * bm + ba;
        bm = bm * bm;
    }
    *mul = m;
    *add = a;
}

// Grid of layer k: the same float steps as the splat loop, the row states by jumps.
void layerGrid(int k, int W, int H) {
    const FilmGrain& g = g_film;
    Layer& L = g_layers[k];
    float sk = g.radius;
    for (int i = 0; i <= k; ++i) sk = sk * 0.9f + 0.1f;
    L.sk = sk;
    L.hx = ((float)g.tw * 0.5f) / sk;
    L.hy = ((float)g.th * 0.5f) / sk;
    L.columns = 0;
    for (float gx = -sk; gx < (float)W + sk; gx += 2.0f * sk) ++L.columns;
    u32 mul, add;
    generatorJump((u64)L.columns * 3u, &mul, &add);
    L.gy.clear();
    L.state.clear();
    u32 state = g_slotState[k];
    for (float gy = -sk; gy < (float)H + sk; gy += 2.0f * sk) {
        L.gy.push_back(gy);
        L.state.push_back(state);
        state = state * mul + add;
    }
}

// Rows ystart..yend of layer k: every splat of the grid rows that reach these rows (with the
// wrap at the image edges) adds its texture to the rows inside the band. Additions modulo 2^16
// commute, so the band split does not change the sums.
void splatRows(const MP_FilterJobContext& c, int k, int ystart, int yend) {
    const FilmGrain& g = g_film;
    const Layer& L = g_layers[k];
    const int W = (int)c.width, H = (int)c.height;
    const float sk = L.sk, hx = L.hx, hy = L.hy;
    const float aw = g.amplitude * MP_SAMPLE_SCALE * (float)kNeutral;
    constexpr int kSplatColumns = 256;
    int tx[kSplatColumns];
    size_t offset[kSplatColumns];
    for (size_t r = 0; r < L.gy.size(); ++r) {
        // Rows a splat of this grid row can touch: cy within gy +- sk, rows cy +- sk.
        const int lo = (int)floorf(L.gy[r] - 2.0f * sk) - 1, hi = (int)ceilf(L.gy[r] + 2.0f * sk) + 1;
        if (hi - lo + 1 < H) {
            const int a = wrapIndex(lo, H), b = wrapIndex(hi, H);
            const bool hit = a <= b ? (a < yend && b >= ystart) : (a < yend || b >= ystart);
            if (!hit) continue;
        }
        u32 state = L.state[r];
        auto draw = [&state]() {
            state = state * 214013u + 2531011u;
            return (int)((state >> 16) & 0x7fff) - 16383;
        };
        float gx = -sk;
        for (int col = 0; col < L.columns; ++col, gx += 2.0f * sk) {
            const int r1 = draw(), r2 = draw(), r3 = draw();
            const float cx = gx + (float)r1 * sk / 16384.0f, cy = L.gy[r] + (float)r2 * sk / 16384.0f;
            const int w = (int)((float)r3 * aw);
            const int x0 = (int)(cx - sk), x1 = (int)(cx + sk), y0 = (int)(cy - sk), y1 = (int)(cy + sk);
            // Texture columns and layer offsets of the splat's columns, the same for every row.
            const int n = x1 - x0 + 1;
            int px = wrapIndex(x0, W);
            for (int i = 0; i < n && i < kSplatColumns; ++i) {
                tx[i] = std::clamp((int)((cx - (float)x0) * hx + (float)g.tw * 0.5f - (float)i * hx), 0, g.tw - 1);
                offset[i] = (size_t)px * kLayers;
                if (++px == W) px = 0;
            }
            for (int j = 0; y0 + j <= y1; ++j) {
                const int py = wrapIndex(y0 + j, H);
                if (py < ystart || py >= yend) continue;
                const int ty = std::clamp((int)((cy - (float)y0) * hy + (float)g.th * 0.5f - (float)j * hy), 0, g.th - 1);
                const u16* trow = g.texture + (size_t)ty * g.tw;
                u16* row = g.layers + (size_t)py * W * kLayers + k;
                if (n <= kSplatColumns) {
                    for (int i = 0; i < n; ++i) {
                        u16& v = row[offset[i]];
                        v = (u16)(v + ((trow[tx[i]] * w) >> 14));
                    }
                    continue;
                }
                px = wrapIndex(x0, W);
                for (int i = 0; i < n; ++i) {
                    const int t =
                        std::clamp((int)((cx - (float)x0) * hx + (float)g.tw * 0.5f - (float)i * hx), 0, g.tw - 1);
                    u16& v = row[(size_t)px * kLayers];
                    v = (u16)(v + ((trow[t] * w) >> 14));
                    if (++px == W) px = 0;
                }
            }
        }
    }
}

enum Space { kRGB, kHSV, kHSL };

template <Space Sp, bool Full>
void grainWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const FilmGrain& g = g_film;
    const int W = (int)c.width;
    const int wr = (int)(c.params->lumr * 16383.0f), wg = (int)(c.params->lumg * 16383.0f),
              wb = (int)(c.params->lumb * 16383.0f);
    const int kc[3] = {(int)(g.colour[0] * 16384.0f), (int)(g.colour[1] * 16384.0f), (int)(g.colour[2] * 16384.0f)};
    for (int y = (int)job.ystart; y < (int)job.yend; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t p = (size_t)y * W + x;
            const u16* in = c.source + p * 3;
            u16* out = c.destination + p * 3;
            const u16* lv = g.layers + p * kLayers;
            int n = -kLayers * kNeutral;
            for (int k = 0; k < kLayers; ++k) n += lv[k];
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (w <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(S[k] * 65535.0f);
                continue;
            }
            int idx;
            float G[3];  // RGB: grained samples; HSV/HSL: the tinted colour 0..1
            if constexpr (Sp == kRGB) {
                idx = ((in[0] * wr + in[1] * wg + in[2] * wb) >> 14) & 0xFFFF;
                for (int k = 0; k < 3; ++k) G[k] = (float)std::clamp(in[k] + ((n * kc[k]) >> 14), 0, 65535);
            } else {
                float h, s, v, r[3];
                if constexpr (Sp == kHSV) MP_RGBToHSV(S[0], S[1], S[2], &h, &s, &v);
                else MP_RGBToHSL(S[0], S[1], S[2], &h, &s, &v);
                idx = (int)(v * 65535.0f) & 0xFFFF;
                const float v2 = MP_ClampF(((v + 1.0f) * 0.5f * 4.0f * (float)n / 7.0f) * (1.0f / 32767.0f) + v, 0.0f, 1.0f);
                if constexpr (Sp == kHSV) MP_HSVToRGB(h, s, v2, &r[0], &r[1], &r[2]);
                else MP_HSLToRGB(h, s, v2, &r[0], &r[1], &r[2]);
                for (int k = 0; k < 3; ++k) G[k] = (1.0f - g.colour[k]) * S[k] + g.colour[k] * r[k];
            }
            if constexpr (!Full) {
                const int m = g_intCurve[idx];
                for (int k = 0; k < 3; ++k) {
                    const int t = Sp == kRGB ? (int)G[k] : (int)(G[k] * 65535.0f);
                    out[k] = (u16)(((16384 - m) * in[k] + m * t) >> 14);
                }
            } else {
                const float m = MP_ValueTable[idx];
                float E[3];
                for (int k = 0; k < 3; ++k)
                    E[k] = Sp == kRGB ? G[k] * m * MP_SAMPLE_SCALE + (1.0f - m) * S[k] : (1.0f - m) * S[k] + m * G[k];
                MP_FrameFinalMix(S, E, 1.0f, w, c);
                for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(E[k]);
            }
        }
}

// Rows of a band: the layers at neutral, the splats of every layer, then the grain.
template <Space Sp, bool Full>
void bandWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (job.ystart >= job.yend) return;
    std::memset(g_film.layers + (size_t)job.ystart * c.width * kLayers, 127,
                (size_t)(job.yend - job.ystart) * c.width * kLayers * 2);
    for (int k = 0; k < kLayers; ++k) splatRows(c, k, (int)job.ystart, (int)job.yend);
    grainWorker<Sp, Full>(job);
}

int runFilm(Space sp, int width, int height, u16* src, u16* dst, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int slot = std::clamp(900 + (int)(params->p[0][0] * 17.0f + 0.05f), 900, 917);
    const float q = std::min(sqrtf(std::max(params->p[1][0], 0.0f)), 32767.0f);
    const float s = powf(params->p[2][0], 1.5f) * 10.0f * params->previewscalingfactor + 1.0f;
    // The grain texture: an RGB48 image of the texture library.
    const u16* texels = static_cast<const u16*>(MP_GetTexturePixels(slot));
    const int tw = MP_GetTextureWidth(slot), th = MP_GetTextureHeight(slot);
    if (!texels || tw < 1 || th < 1 || MP_GetTextureBytesPerPixel(slot) != 6) return MP_OUTOFMEMORY;

    const size_t n = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, n * kLayers * 2 + (size_t)tw * th * 2);
    if (!out) return MP_OUTOFMEMORY;
    u16* layers = static_cast<u16*>(scope.extra());
    u16* texture = layers + n * kLayers;
    rc = MP_PrepareGeometrySets(width, height, 7, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;

    FilmGrain& g = g_film;
    g.texture = texture;
    g.tw = tw;
    g.th = th;
    g.radius = s;
    g.amplitude = q / 7.0f;
    g.layers = layers;
    const float* col = params->p[5];
    if (col[2] == 0.0f && col[3] == 0.0f && col[4] == 0.0f) {
        g.colour[0] = g.colour[1] = g.colour[2] = 1.0f;
    } else {
        const float M = std::max({col[2], col[3], col[4]});
        for (int k = 0; k < 3; ++k) g.colour[k] = col[2 + k] / M;
    }
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.curveSlot = -1;
    c.geometrySlot = 7;
    MP_FrameReadCombo(params, 6, &c.blendMode, &c.opacity);
    MP_JobContext = c;
    if ((rc = MP_FrameTablePass(curveWorker, params, MP_FrameAllThreadJobs())) != MP_SUCCESS) return rc;
    for (size_t i = 0; i < (size_t)tw * th; ++i) texture[i] = texels[i * 3 + 1];

    MP_SetRandomSeed(305419896u);
    for (int i = 0; i < (int)(MP_UI_GetVideoFrameRate() * MP_GetVideoPosInSeconds()); ++i) {
        const u32 hi = (u32)MP_Random() & 0x7fff, lo = (u32)MP_Random() & 0x7fff;
        MP_SetRandomSeed(hi * 65536u + lo);
    }
    const int N = (int)(params->p[3][0] * 1000.0f) + (int)(253.0f * q);
    for (int k = 0; k < kLayers; ++k) {
        const u32 hi = (u32)MP_Random() & 0x7fff, lo = (u32)MP_Random() & 0x7fff;
        u32 state = hi * 65536u + lo;
        MP_SetRandomSeedSlot(k, state);
        for (int i = 0; i < N; ++i) {
            const u32 u = (u32)MP_RandomSlot(k), v = (u32)MP_RandomSlot(k);
            state = (u & 0x7fff) * 65536u + (v & 0x7fff);
            MP_SetRandomSeedSlot(k, state);
        }
        g_slotState[k] = state;
    }
    try {
        for (int k = 0; k < kLayers; ++k) layerGrid(k, width, height);
    } catch (const std::bad_alloc&) {
        return MP_OUTOFMEMORY;
    }
    if (MP_UI_GetAbort()) return MP_ABORTED;

    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    MP_TaskFunc worker = nullptr;
    switch (sp) {
    case kRGB: worker = full ? bandWorker<kRGB, true> : bandWorker<kRGB, false>; break;
    case kHSV: worker = full ? bandWorker<kHSV, true> : bandWorker<kHSV, false>; break;
    case kHSL: worker = full ? bandWorker<kHSL, true> : bandWorker<kHSL, false>; break;
    }
    rc = MP_FrameRowPasses(worker, params, height);
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

int MP_calcPixelAnalogGrain(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runFilm(kRGB, width, height, src, dst, params);
}
int MP_calcPixelAnalogHSVGrain(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runFilm(kHSV, width, height, src, dst, params);
}
int MP_calcPixelAnalogHSLGrain(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runFilm(kHSL, width, height, src, dst, params);
}
