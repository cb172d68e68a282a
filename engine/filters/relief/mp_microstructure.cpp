// Micro-structure of the film types: a set of seven grey textures (neutral and six hue sectors),
// each sampled at three scales, changes the HSV value of every pixel, weighted by its saturation
// and hue, its brightness and its local contrast. Hue and saturation stay; flat areas get
// nothing.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "filters/relief/mp_microstructure.h"
#include "filters/relief/mp_relief_pow_avx2.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_math_lanes.h"
#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_simd_level.h"
#include "core/mp_tasks.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_scratch.h"
#include "framework/mp_frame_avx2.h"
#include "framework/mp_frame_tables.h"
#include "filters/structure/mp_texture_lines.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kLayers = 7;
// Scale multipliers per layer: neutral, red, yellow, green, cyan, blue, magenta.
constexpr float kMultipliers[kLayers][3] = {{1.01f, 0.43f, 2.71f}, {0.97f, 0.59f, 2.93f}, {1.07f, 0.53f, 2.77f},
                                            {1.03f, 0.47f, 2.63f}, {0.89f, 0.37f, 3.13f}, {1.09f, 0.31f, 2.91f},
                                            {1.13f, 0.61f, 3.07f}};

// The textures of the running set (one engine operation at a time).
const u8* g_layers[kLayers];
// Their green samples, one byte a texel, for the sixteen-lane rows' lines (null: the lines read
// the textures): layer k's row ty at g_greens + (k th + ty) tw.
const u8* g_greens;
// Column tables of each layer's three scales for the sixteen-lane rows (null: the texture reads
// gather instead).
MP_TextureColumns g_columns[kLayers][3];
// The same columns as records for the blocks whose sixteen columns read texel pairs side by
// side within the 64 line entries from the block's window start (a wrapped line continues into
// its pad with its first entries, so the texture's last column pairs with the line's entry n):
// one 128-byte record a block, per column the permute index of its pair (first entry in the low
// half, second in the high, less the window start) and the pair's weights (16384 - f low, f
// high) for one signed multiply-add; the window start per block apart (a multiple of 32, so
// that the window's two loads are aligned), -1 for a block that reads the texture through
// gathers instead.
constexpr size_t kMicroRecord = 128;
struct MicroRecords {
    const u8* blocks = nullptr;  // 64-byte aligned
    const i32* starts = nullptr;
};
MicroRecords g_records[kLayers][3];

// The records of table t of `width` columns (line of n = hi - lo + 1 entries, wrapped when it
// holds the whole texture row) into `records` and `starts` ((width + 15) / 16 each).
void microRecords(const MP_TextureColumns& t, int width, bool wrapped, u8* records, i32* starts) {
    const int n = t.hi - t.lo + 1;
    for (int b = 0; b < (width + 15) / 16; ++b) {
        const int x1 = std::min(width, 16 * b + 16);
        // Line indexes counted on past a wrap (the pad repeats the line's start).
        int e[16] = {}, turns = 0;
        bool side = true;
        for (int x = 16 * b; x < x1; ++x) {
            if (x > 16 * b && t.i0[x] < t.i0[x - 1]) turns += n;
            e[x - 16 * b] = t.i0[x] + turns;
            const bool next = t.i1[x] == t.i0[x] + 1 || (wrapped && t.i0[x] == n - 1 && t.i1[x] == 0);
            side = side && (wrapped || turns == 0) && next && t.f[x] >= 0 && t.f[x] <= 16384;
        }
        // The window from a multiple of 32 entries: its two loads are aligned (the lines are).
        const int lo = e[0] & ~31;
        side = side && e[x1 - 1 - 16 * b] + 1 - lo < 64;
        u32 idx[16], weights[16];
        for (int i = 0; i < 16; ++i) {
            const int x = 16 * b + i;
            const u32 k0 = x < x1 && side ? (u32)(e[i] - lo) : 0;
            idx[i] = k0 | (k0 + 1) << 16;
            weights[i] = x < x1 && side ? (u32)(16384 - t.f[x]) | (u32)t.f[x] << 16 : 0;
        }
        std::memcpy(records + (size_t)b * kMicroRecord, idx, sizeof idx);
        std::memcpy(records + (size_t)b * kMicroRecord + 64, weights, sizeof weights);
        starts[b] = side ? lo : -1;
    }
}

// Weight of hue layer k (1..6) at hue H in degrees; 0 outside its open window.
inline float hueWeight(int k, float H) {
    if (k == 1) {
        if (H < 55.0f) return 1.0f - H / 55.0f;
        if (H > 305.0f) return 1.0f - (360.0f - H) / 55.0f;
        return 0.0f;
    }
    const float centre = 60.0f * (float)(k - 1);
    if (H <= centre - 55.0f || H >= centre + 55.0f) return 0.0f;
    return 1.0f - std::fabs(centre - H) / 55.0f;
}

inline float grey(const u16* p) { return ((float)p[0] * MP_SAMPLE_SCALE + (float)p[1] * MP_SAMPLE_SCALE +
                                          (float)p[2] * MP_SAMPLE_SCALE) / 3.0f; }

// Context: f[0] overall strength A, f[1] texture step t, f[2..8] layer strengths, i[0] texture
// width, i[1] texture height, i[2] 1 where the eight-lane rows run.

// The per-pixel terms before the texture reads: hue in degrees, saturation, value, the contrast
// weight kc and each layer's weight (-1: the layer adds nothing to this pixel).
struct MicroPixel {
    float Hd, sat, val, kc;
    float w[kLayers];
};

inline void microPixel(const MP_FilterJobContext& c, const u16* in, int x, int y, MicroPixel* m) {
    const int W = (int)c.width, H = (int)c.height;
    const float A = c.f[0];
    const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
    const float g0 = grey(in);
    const int xs[3] = {std::max(x - 1, 0), x, std::min(x + 1, W - 1)};
    const int ys[3] = {std::max(y - 1, 0), y, std::min(y + 1, H - 1)};
    float sq = 0.0f;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1) continue;
            const float d = grey(c.source + ((size_t)ys[j] * W + xs[i]) * 3) - g0;
            sq += d * d;
        }
    const float sd = sqrtf(sq / 8.0f);
    m->kc = sqrtf(std::max(0.0f, 1.0f - 2.0f * std::fabs(0.5f - sd)));
    float hh;
    MP_RGBToHSV(s[0], s[1], s[2], &hh, &m->sat, &m->val);
    m->Hd = 360.0f * hh;
    const bool active = m->kc > 0.0f && m->val > 0.0f && A > 0.0f;
    for (int k = 0; k < kLayers; ++k) {
        m->w[k] = -1.0f;
        if (!active || c.f[2 + k] == 0.0f) continue;
        if (k == 0) {
            m->w[k] = 1.0f - powf(m->sat, 0.125f);
        } else {
            const float w = hueWeight(k, m->Hd);
            if (w >= 0.001f) m->w[k] = w * sqrtf(m->sat);
        }
    }
}

// Layer k's three texture reads at (x, y), summed and offset: -98304 + the three samples.
inline int microLayerSample(const MP_FilterJobContext& c, int k, int x, int y) {
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float t = c.f[1];
    const float u0 = (float)W * 0.5f * (float)tw * t, v0 = (float)H * 0.5f * (float)th * t;
    int n = -98304;
    for (int m = 0; m < 3; ++m) {
        const float u = (float)x * (float)tw * t * kMultipliers[k][m] - u0;
        const float v = (float)y * (float)th * t * kMultipliers[k][m] - v0;
        n += MP_SampleBilinearGreen8WrapToInt(u, v, tw, th, g_layers[k]);
    }
    return n;
}

// The output pixel from the terms and the layers' sum.
template <bool Full>
inline void microFinish(const MP_FilterJobContext& c, const u16* in, const MicroPixel& m, float sum, float g,
                        u16* out) {
    const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
    const float val = m.val;
    const float delta = sum * sqrtf(val) * m.kc * MP_SAMPLE_SCALE;
    const float val1 = val + delta;
    const float q = sqrtf(std::fabs(val1 - val));
    const float val3 = MP_ClampF((1.0f - q) * val1 + q * val, 0.0f, 1.0f);
    float f[3];
    MP_HSVToRGB(m.Hd / 360.0f, m.sat, val3, &f[0], &f[1], &f[2]);
    if (Full) MP_FrameFinalMix(s, f, 1.0f, g, c);
    for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(f[k]) * 65535.0f);
}

// One output pixel at region weight g.
template <bool Full>
inline void microPixelOut(const MP_FilterJobContext& c, const u16* in, int x, int y, float g, u16* out) {
    MicroPixel m;
    microPixel(c, in, x, y, &m);
    float sum = 0.0f;
    for (int k = 0; k < kLayers; ++k)
        if (m.w[k] >= 0.0f) sum += (float)microLayerSample(c, k, x, y) * m.w[k] * c.f[0] * c.f[2 + k];
    microFinish<Full>(c, in, m, sum, g, out);
}

template <bool Full>
void microWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && g <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(in[k] * MP_SAMPLE_SCALE * 65535.0f);
                continue;
            }
            microPixelOut<Full>(c, in, x, y, g, out);
        }
    }
}

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// The greys of row y (grey()), with the row's first and last grey repeated before and after it,
// so that the neighbours of every column are three consecutive entries: W + 2 entries.
MP_SAMPLER_AVX512 void microGreyRow(const MP_FilterJobContext& c, int y, float* g) {
    const int W = (int)c.width;
    const u16* in = c.source + (size_t)y * W * 3;
    const __m512 scale = _mm512_set1_ps(MP_SAMPLE_SCALE), three = _mm512_set1_ps(3.0f);
    int x = 0;
    for (; x + 16 <= W; x += 16) {
        __m512i p[3];
        MP_LoadRGB48x16(in + (size_t)x * 3, p);
        const __m512 sum = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(p[0]), scale),
                                                       _mm512_mul_ps(_mm512_cvtepi32_ps(p[1]), scale)),
                                         _mm512_mul_ps(_mm512_cvtepi32_ps(p[2]), scale));
        _mm512_storeu_ps(g + 1 + x, _mm512_div_ps(sum, three));
    }
    for (; x < W; ++x) g[1 + x] = grey(in + (size_t)x * 3);
    g[0] = g[1];
    g[W + 1] = g[W];
}

// Entries of a grey row: the W + 2 of microGreyRow and after them room for the last block's
// sixteen lanes (lanes past the row's end read them and are not used).
constexpr size_t kMicroGreyPad = 2 + 16;

// Three grey rows of a band's rows y - 1, y, y + 1 (clamped to the picture), each made once: a
// row no longer needed gives its place to the next.
struct MicroGreyRows {
    std::vector<float> store;
    int row[3] = {-1, -1, -1};
    // The greys of rows ys[0..2] into rows[0..2], a row not in the ring made by make(y, into) in
    // the slot no row of ys holds; each entry n floats.
    template <class Make>
    __attribute__((always_inline)) inline void get(size_t n, const int ys[3], const float* rows[3], Make make) {
        for (int j = 0; j < 3; ++j) {
            int at = -1;
            for (int s = 0; s < 3; ++s)
                if (row[s] == ys[j]) at = s;
            if (at < 0) {
                for (int s = 0; s < 3 && at < 0; ++s)
                    if (row[s] != ys[0] && row[s] != ys[1] && row[s] != ys[2]) at = s;
                make(ys[j], store.data() + (size_t)at * n);
                row[at] = ys[j];
            }
            rows[j] = store.data() + (size_t)at * n;
        }
    }
};

// powf of sixteen lanes: the library-exact lanes where they give the running library's bits,
// else the library lane by lane.
MP_SAMPLER_AVX512 inline __m512 microPow16(__m512 x, __m512 y, bool exact) {
    if (exact) return MP_PowLanes16(x, y);
    alignas(64) float vx[16], vy[16];
    _mm512_store_ps(vx, x);
    _mm512_store_ps(vy, y);
    for (int k = 0; k < 16; ++k) vx[k] = powf(vx[k], vy[k]);
    return _mm512_load_ps(vx);
}

// Sixteen pixels' terms as microPixel computes them, lane by lane in its float order; the
// neighbour greys from the grey rows gm, g0, gp (entry 1 + x is column x).
struct MicroLanes {
    __m512 Hd, sat, val, kc;
    // Layer k's weight on the lanes of used[k] (microPixel's w >= 0); the other lanes unset.
    __m512 w[kLayers];
    __mmask16 used[kLayers];
};

// Blocks b < N of sixteen pixels each from column x + 16 b, their samples s[b], each stage
// for all blocks before the next, so that one block's chain of divisions and roots runs beside
// the others'.
template <int N>
MP_SAMPLER_AVX512 inline void microLanes(const MP_FilterJobContext& c, const __m512 (*s)[3], const float* const g[3],
                                         int x, bool exactPow, MicroLanes* m) {
    const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f), minus = _mm512_set1_ps(-1.0f);
    const float A = c.f[0];
    __mmask16 active[N];
#pragma GCC unroll 4
    for (int b = 0; b < N; ++b) {
        const int xb = x + 16 * b;
        const __m512 g0 = _mm512_loadu_ps(g[1] + 1 + xb);
        __m512 sq = zero;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1) continue;
                const __m512 d = _mm512_sub_ps(_mm512_loadu_ps(g[j] + xb + i), g0);
                sq = _mm512_add_ps(sq, _mm512_mul_ps(d, d));
            }
        // sq / 8: a power of two's reciprocal gives the same bits.
        const __m512 sd = _mm512_sqrt_ps(_mm512_mul_ps(sq, _mm512_set1_ps(0.125f)));
        const __m512 e = _mm512_sub_ps(
            one, _mm512_mul_ps(_mm512_set1_ps(2.0f), _mm512_abs_ps(_mm512_sub_ps(_mm512_set1_ps(0.5f), sd))));
        m[b].kc = _mm512_sqrt_ps(_mm512_maskz_mov_ps(_mm512_cmp_ps_mask(e, zero, _CMP_GT_OQ), e));
        // MP_RGBToHSV: the two swaps with their hue offsets K, then the chroma.
        const __m512* sb = s[b];
        const __mmask16 gb = _mm512_cmp_ps_mask(sb[1], sb[2], _CMP_LT_OQ);
        const __m512 g1 = _mm512_mask_blend_ps(gb, sb[1], sb[2]), b1 = _mm512_mask_blend_ps(gb, sb[2], sb[1]);
        __m512 K = _mm512_maskz_mov_ps(gb, minus);
        const __mmask16 rg = _mm512_cmp_ps_mask(sb[0], g1, _CMP_LT_OQ);
        const __m512 r2 = _mm512_mask_blend_ps(rg, sb[0], g1), g2 = _mm512_mask_blend_ps(rg, g1, sb[0]);
        K = _mm512_mask_sub_ps(K, rg, _mm512_set1_ps(-0.33333334f), K);
        const __m512 chroma = _mm512_sub_ps(r2, _mm512_min_ps(g2, b1));
        const __m512 tiny = _mm512_set1_ps(1e-20f);
        const __m512 hh = _mm512_abs_ps(_mm512_add_ps(
            K, _mm512_div_ps(_mm512_sub_ps(g2, b1), _mm512_add_ps(_mm512_mul_ps(_mm512_set1_ps(6.0f), chroma), tiny))));
        m[b].sat = _mm512_div_ps(chroma, _mm512_add_ps(r2, tiny));
        m[b].val = r2;
        m[b].Hd = _mm512_mul_ps(_mm512_set1_ps(360.0f), hh);
        active[b] = A > 0.0f ? _mm512_cmp_ps_mask(m[b].kc, zero, _CMP_GT_OQ) &
                                   _mm512_cmp_ps_mask(m[b].val, zero, _CMP_GT_OQ)
                             : 0;
        for (__mmask16& u : m[b].used) u = 0;
    }
    if (c.f[2] != 0.0f) {
#pragma GCC unroll 4
        for (int b = 0; b < N; ++b) {
            if (!active[b]) continue;
            // A grey pixel's saturation is +0 (chroma x - x), whose power is +0: its lanes skip
            // the power (the lanes take positive normal values only and leave +0 to the
            // library lane by lane), so that grey and clipped areas stay in lanes.
            const __mmask16 grey = _mm512_cmp_ps_mask(m[b].sat, zero, _CMP_EQ_OQ);
            const __mmask16 powered = active[b] & ~grey;
            const __m512 p = _mm512_maskz_mov_ps(
                powered, microPow16(_mm512_mask_mov_ps(one, powered, m[b].sat), _mm512_set1_ps(0.125f), exactPow));
            m[b].w[0] = _mm512_sub_ps(one, p);
            m[b].used[0] = active[b];
        }
    }
    const __m512 k55 = _mm512_set1_ps(55.0f), milli = _mm512_set1_ps(0.001f);
    __m512 rootSat[N];
#pragma GCC unroll 4
    for (int b = 0; b < N; ++b) rootSat[b] = _mm512_sqrt_ps(m[b].sat);
    for (int k = 1; k < kLayers; ++k) {
        if (c.f[2 + k] == 0.0f) continue;
#pragma GCC unroll 4
        for (int b = 0; b < N; ++b) {
            if (!active[b]) continue;
            const __m512 H = m[b].Hd;
            // hueWeight(k, H)
            __m512 w;
            if (k == 1) {
                const __mmask16 low = _mm512_cmp_ps_mask(H, k55, _CMP_LT_OQ);
                const __mmask16 high = ~low & _mm512_cmp_ps_mask(H, _mm512_set1_ps(305.0f), _CMP_GT_OQ);
                if (!((low | high) & active[b])) continue;  // no lane in the layer's window
                // One division: H on the low lanes, 360 - H on the others.
                const __m512 far = _mm512_mask_blend_ps(low, _mm512_sub_ps(_mm512_set1_ps(360.0f), H), H);
                w = _mm512_maskz_sub_ps(low | high, one, _mm512_div_ps(far, k55));
            } else {
                const float centre = 60.0f * (float)(k - 1);
                const __mmask16 inside = _mm512_cmp_ps_mask(H, _mm512_set1_ps(centre - 55.0f), _CMP_GT_OQ) &
                                         _mm512_cmp_ps_mask(H, _mm512_set1_ps(centre + 55.0f), _CMP_LT_OQ);
                if (!(inside & active[b])) continue;
                w = _mm512_maskz_sub_ps(inside, one,
                                        _mm512_div_ps(_mm512_abs_ps(_mm512_sub_ps(_mm512_set1_ps(centre), H)), k55));
            }
            const __mmask16 used = active[b] & _mm512_cmp_ps_mask(w, milli, _CMP_GE_OQ);
            m[b].w[k] = _mm512_mul_ps(w, rootSat[b]);
            m[b].used[k] = used;
        }
    }
}

// Sixteen output pixels as microFinish<false> gives them, lane by lane.
MP_SAMPLER_AVX512 inline void microFinish16(const MicroLanes& m, __m512 sum, u16* out) {
    const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f);
    const __m512 val = m.val;
    const __m512 delta =
        _mm512_mul_ps(_mm512_mul_ps(_mm512_mul_ps(sum, _mm512_sqrt_ps(val)), m.kc), _mm512_set1_ps(MP_SAMPLE_SCALE));
    const __m512 val1 = _mm512_add_ps(val, delta);
    const __m512 q = _mm512_sqrt_ps(_mm512_abs_ps(_mm512_sub_ps(val1, val)));
    __m512 v = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(one, q), val1), _mm512_mul_ps(q, val));
    // MP_ClampF(v, 0, 1) but for -0 and NaN, which become +0 here: from either the output
    // channels are not above 0 and clamp to 0 below, as from MP_ClampF's.
    v = _mm512_min_ps(_mm512_max_ps(v, zero), one);
    // MP_HSVToRGB(Hd / 360, sat, v); a zero saturation gives p = q = t = v, as its grey branch.
    const __m512 h6 = _mm512_mul_ps(_mm512_set1_ps(6.0f), _mm512_div_ps(m.Hd, _mm512_set1_ps(360.0f)));
    const __m512 fl = _mm512_roundscale_ps(h6, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m512 f = _mm512_sub_ps(h6, fl);
    // The sector ((i mod 6) + 6) mod 6 of the whole number i = fl: for 0 <= fl < 12 (the hues
    // of any colour) the quotient's floor is 0 or 1, taken by one compare; else by division.
    const __m512 six = _mm512_set1_ps(6.0f);
    __m512i si = _mm512_cvttps_epi32(fl);
    const __mmask16 low = _mm512_cmp_ps_mask(fl, _mm512_setzero_ps(), _CMP_GE_OQ) &
                          _mm512_cmp_ps_mask(fl, _mm512_set1_ps(12.0f), _CMP_LT_OQ);
    if (low == 0xFFFF) {
        si = _mm512_mask_sub_epi32(si, _mm512_cmp_ps_mask(fl, six, _CMP_GE_OQ), si, _mm512_set1_epi32(6));
    } else {
        const __m512 sixths = _mm512_roundscale_ps(_mm512_div_ps(fl, six), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        si = _mm512_cvttps_epi32(_mm512_sub_ps(fl, _mm512_mul_ps(six, sixths)));
    }
    const __m512 s = m.sat;
    const __m512 p = _mm512_mul_ps(v, _mm512_sub_ps(one, s));
    const __m512 qq = _mm512_mul_ps(v, _mm512_sub_ps(one, _mm512_mul_ps(s, f)));
    const __m512 t = _mm512_mul_ps(v, _mm512_sub_ps(one, _mm512_mul_ps(s, _mm512_sub_ps(one, f))));
    __mmask16 is[5];
    for (int j = 0; j < 5; ++j) is[j] = _mm512_cmpeq_epi32_mask(si, _mm512_set1_epi32(j));
    __m512 rgb[3];
    rgb[0] = _mm512_mask_blend_ps(is[1], _mm512_mask_blend_ps(is[2] | is[3], _mm512_mask_blend_ps(is[4], v, t), p), qq);
    rgb[1] = _mm512_mask_blend_ps(is[0], _mm512_mask_blend_ps(is[1] | is[2], _mm512_mask_blend_ps(is[3], p, qq), v), t);
    rgb[2] = _mm512_mask_blend_ps(is[0] | is[1], _mm512_mask_blend_ps(is[2], _mm512_mask_blend_ps(is[3] | is[4], qq, v), t), p);
    __m512i o[3];
    for (int j = 0; j < 3; ++j) {
        // MP_FrameClamp01 x 65535, truncated: the maximum takes rgb where rgb > 0 (else +0, NaN
        // too), the minimum where it is < 1 (else 1).
        const __m512 c01 = _mm512_min_ps(_mm512_max_ps(rgb[j], zero), one);
        o[j] = _mm512_cvttps_epi32(_mm512_mul_ps(c01, _mm512_set1_ps(65535.0f)));
    }
    MP_StoreRGB48x16(out, o[0], o[1], o[2]);
}

// The entries a line of table t takes in the rows' store: its own, the pad, and up to the next
// multiple of 32.
inline size_t microLineSpan(const MP_TextureColumns& t) {
    return ((size_t)(t.hi - t.lo + 1) + MP_TextureLinePad + 31) / 32 * 32;
}

// The pad after a line of n entries: the line again from its start, so that a wrapped line's
// last entry has its right neighbour at n.
inline void microLinePad(u16* line, int n) {
    if (n >= MP_TextureLinePad) {
        std::memcpy(line + n, line, MP_TextureLinePad * sizeof(u16));
        return;
    }
    for (int p = 0, q = 0; p < MP_TextureLinePad; ++p, q = q + 1 == n ? 0 : q + 1) line[n + p] = line[q];
}

// The green line of one texture row pair (MP_TextureLine of one sample per texel from the
// second, biased: MP_TextureLineBias), sixteen texels at a time.
MP_SAMPLER_AVX512 void microGreenLine(const u8* r0, const u8* r1, int fy, const MP_TextureColumns& t, u16* line) {
    const int n = t.hi - t.lo + 1;
    const u8* a = r0 + (size_t)t.lo * 3;
    const u8* b = r1 + (size_t)t.lo * 3;
    const __m512i gy = _mm512_set1_epi32(16384 - fy), wy = _mm512_set1_epi32(fy);
    // Word 3 k + 1 of the texels' 48 bytes widened to words: the green of texel k.
    const __m512i green = _mm512_setr_epi32(1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43, 46);
    const auto greens = [&](const u8* p) MP_SAMPLER_AVX512 {
        const __m512i v = _mm512_maskz_loadu_epi8(0xFFFFFFFFFFFFull, p);
        const __m512i w0 = _mm512_cvtepu8_epi16(_mm512_castsi512_si256(v));
        const __m512i w1 = _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(v, 1));
        return _mm512_maskz_permutex2var_epi16(0x55555555u, w0, green, w1);
    };
    int k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m512i v = _mm512_srai_epi32(
            _mm512_add_epi32(_mm512_mullo_epi32(greens(a + 3 * k), gy), _mm512_mullo_epi32(greens(b + 3 * k), wy)), 6);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + k),
                            _mm256_xor_si256(_mm512_cvtepi32_epi16(v), _mm256_set1_epi16((short)MP_TextureLineBias)));
    }
    for (; k < n; ++k) line[k] = (u16)(((a[3 * k + 1] * (16384 - fy) + b[3 * k + 1] * fy) >> 6) ^ MP_TextureLineBias);
    microLinePad(line, n);
}

// microGreenLine from the rows' greens a and b alone, thirty-two texels at a time: each texel's
// two greens side by side as 16-bit words, so that one multiply-add gives a (16384 - fy) + b fy.
// A third of the texture's bytes: the lines of a row are mostly bound by reading them.
MP_SAMPLER_AVX512 void microGreenLineOfGreens(const u8* a, const u8* b, int fy, const MP_TextureColumns& t,
                                              u16* line) {
    const int n = t.hi - t.lo + 1;
    a += t.lo;
    b += t.lo;
    const __m512i weights = _mm512_set1_epi32((16384 - fy) | fy << 16);
    int k = 0;
    for (; k + 32 <= n; k += 32) {
        const __m512i wa = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k)));
        const __m512i wb = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + k)));
        // The low and high halves of every 128-bit lane, packed back in texel order.
        const __m512i lo = _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(wa, wb), weights), 6);
        const __m512i hi = _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(wa, wb), weights), 6);
        _mm512_storeu_si512(line + k, _mm512_xor_si512(_mm512_packus_epi32(lo, hi),
                                                       _mm512_set1_epi16((short)MP_TextureLineBias)));
    }
    for (; k < n; ++k) line[k] = (u16)(((a[k] * (16384 - fy) + b[k] * fy) >> 6) ^ MP_TextureLineBias);
    microLinePad(line, n);
}

// The texture size and the greens' store of microGreenRows.
struct MicroGreenPlanes {
    int tw, th;
    u8* greens;
};

// The greens of rows ystart .. yend of the layers' textures one below the other (layer k's row
// ty is row k th + ty), sixteen texels at a time.
MP_SAMPLER_AVX512 void microGreenRows(TaskFuncParams job) {
    const MicroGreenPlanes& p = *static_cast<const MicroGreenPlanes*>(job.context);
    // Word 3 k + 1 of the texels' 48 bytes widened to words: the green of texel k.
    const __m512i green = _mm512_setr_epi32(1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43, 46);
    alignas(64) u16 wordOf[32], shiftOf[32];
    for (int k = 0; k < 32; ++k) {
        wordOf[k] = (u16)(k % 2 ? 3 * (k / 2) + 2 : 3 * (k / 2));
        shiftOf[k] = (u16)(k % 2 ? 0 : 8);
    }
    const __m512i words = _mm512_load_si512(wordOf), shifts = _mm512_load_si512(shiftOf);
    for (u32 r = job.ystart; r < job.yend; ++r) {
        const u8* in = g_layers[r / p.th] + (size_t)(r % p.th) * p.tw * 3;
        u8* out = p.greens + (size_t)r * p.tw;
        int x = 0;
        // Thirty-two texels (96 bytes as 48 words) a step: texel 2 m's green is the high byte
        // of word 3 m, texel 2 m + 1's the low byte of word 3 m + 2.
        for (; x + 32 <= p.tw; x += 32) {
            const u8* at = in + (size_t)x * 3;
            const __m512i g = _mm512_srlv_epi16(
                _mm512_permutex2var_epi16(_mm512_loadu_si512(at), words,
                                          _mm512_maskz_loadu_epi8(0xFFFFFFFFull, at + 64)),
                shifts);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm512_cvtepi16_epi8(g));
        }
        for (; x + 16 <= p.tw; x += 16) {
            const __m512i v = _mm512_maskz_loadu_epi8(0xFFFFFFFFFFFFull, in + (size_t)x * 3);
            const __m512i w0 = _mm512_cvtepu8_epi16(_mm512_castsi512_si256(v));
            const __m512i w1 = _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(v, 1));
            const __m512i g = _mm512_maskz_permutex2var_epi16(0x55555555u, w0, green, w1);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm512_cvtepi32_epi8(g));
        }
        for (; x < p.tw; ++x) out[x] = in[(size_t)x * 3 + 1];
    }
}

// The plain rows sixteen pixels at a time: the greys of each row once (with the rows above and
// below), the pixels' terms, the texture reads of the layers some lane uses (each pixel's sum
// growing in layer order, as in microWorker) and the output pixels, all in lanes, the last
// W mod 16 pixels of a row too.
MP_SAMPLER_AVX512 void microRows16(const MP_FilterJobContext& c, int y0, int y1) {
    using namespace mp_sampler_detail;
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float A = c.f[0], t = c.f[1];
    const float u0 = (float)W * 0.5f * (float)tw * t, v0 = (float)H * 0.5f * (float)th * t;
    const bool exactPow = MP_PowLanesMatchLibrary();
    thread_local MicroGreyRows greys;
    greys.store.resize(3 * ((size_t)W + kMicroGreyPad));
    greys.row[0] = greys.row[1] = greys.row[2] = -1;
    thread_local std::vector<u16> lines;
    size_t lineEntries = 0;
    for (int k = 0; k < kLayers; ++k)
        for (const MP_TextureColumns& cols : g_columns[k])
            if (cols.i0) lineEntries += microLineSpan(cols);
    lines.resize(lineEntries + 32);
    // Each line from a 64-byte boundary.
    u16* const lineBase = lines.data() + (64 - (uintptr_t)lines.data() % 64) % 64 / sizeof(u16);
    const __m512 lanes = _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512 scale = _mm512_set1_ps(MP_SAMPLE_SCALE), vu0 = _mm512_set1_ps(u0);
    const int blocks = W / 16 * 16;
    for (int y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const int ys[3] = {std::max(y - 1, 0), y, std::min(y + 1, H - 1)};
        const float* g[3];
        greys.get((size_t)W + kMicroGreyPad, ys, g, [&](int gy, float* into) { microGreyRow(c, gy, into); });
        int ty0[kLayers][3], ty1[kLayers][3], tfy[kLayers][3];
        // The row's blend of its two texture rows over the texel columns the row reads, made
        // when a block first uses the layer (a row may use few of the hue layers).
        u16* line[kLayers][3] = {};
        bool lineMade[kLayers] = {};
        size_t lineUsed = 0;
        for (int k = 0; k < kLayers; ++k)
            for (int m = 0; m < 3; ++m) {
                wrapPair((float)y * (float)th * t * kMultipliers[k][m] - v0, th, &ty0[k][m], &ty1[k][m], &tfy[k][m]);
                const MP_TextureColumns& cols = g_columns[k][m];
                if (!cols.i0 || c.f[2 + k] == 0.0f || A <= 0.0f) continue;
                line[k][m] = lineBase + lineUsed;
                lineUsed += microLineSpan(cols);
            }
        // N blocks of sixteen pixels from `from` (column x on) to `to`, each stage for all of
        // them before the next; each pixel's sum grows in layer order as in microWorker.
        const auto block = [&]<int N>(const u16* from, int x, u16* to) MP_SAMPLER_AVX512 {
            __m512 s[N][3];
#pragma GCC unroll 4
            for (int b = 0; b < N; ++b) {
                __m512i px[3];
                MP_LoadRGB48x16(from + (size_t)b * 48, px);
                for (int j = 0; j < 3; ++j) s[b][j] = _mm512_mul_ps(_mm512_cvtepi32_ps(px[j]), scale);
            }
            MicroLanes m[N];
            microLanes<N>(c, s, g, x, exactPow, m);
            __m512 sum[N];
#pragma GCC unroll 4
            for (int b = 0; b < N; ++b) sum[b] = _mm512_setzero_ps();
            for (int k = 0; k < kLayers; ++k) {
                __mmask16 used[N];
                bool any = false;
#pragma GCC unroll 4
                for (int b = 0; b < N; ++b) {
                    used[b] = m[b].used[k];
                    any = any || used[b];
                }
                if (!any) continue;
                if (!lineMade[k]) {
                    for (int j = 0; j < 3; ++j) {
                        if (!line[k][j]) continue;
                        if (g_greens)
                            microGreenLineOfGreens(g_greens + ((size_t)k * th + ty0[k][j]) * tw,
                                                   g_greens + ((size_t)k * th + ty1[k][j]) * tw, tfy[k][j],
                                                   g_columns[k][j], line[k][j]);
                        else
                            microGreenLine(g_layers[k] + (size_t)ty0[k][j] * tw * 3,
                                           g_layers[k] + (size_t)ty1[k][j] * tw * 3, tfy[k][j], g_columns[k][j],
                                           line[k][j]);
                    }
                    lineMade[k] = true;
                }
                const __m512 strength = _mm512_set1_ps(c.f[2 + k]), vA = _mm512_set1_ps(A);
#pragma GCC unroll 4
                for (int b = 0; b < N; ++b) {
                    if (!used[b]) continue;
                    const int xb = x + 16 * b;
                    // The three samples less 32768 each: -98304 + their sum.
                    __m512i n = _mm512_setzero_si512();
                    for (int j = 0; j < 3; ++j) {
                        const i32 start = line[k][j] ? g_records[k][j].starts[xb >> 4] : -1;
                        if (start >= 0) {
                            // Both texels of each column from one permute of the biased line,
                            // both weights in one multiply-add: a (16384 - f) + b f less
                            // 32768 x 16384, so that the shift leaves the sample less 32768.
                            const u8* record = g_records[k][j].blocks + (size_t)(xb >> 4) * kMicroRecord;
                            const u16* at = line[k][j] + start;
                            const __m512i ab = _mm512_permutex2var_epi16(
                                _mm512_load_si512(at), _mm512_load_si512(record), _mm512_load_si512(at + 32));
                            n = _mm512_add_epi32(
                                n, _mm512_srai_epi32(_mm512_madd_epi16(ab, _mm512_load_si512(record + 64)), 14));
                        } else {
                            // (float)x x tw x t x multiplier - u0, in that order.
                            const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)xb), lanes);
                            const __m512 u = _mm512_sub_ps(
                                _mm512_mul_ps(
                                    _mm512_mul_ps(_mm512_mul_ps(fx, _mm512_set1_ps((float)tw)), _mm512_set1_ps(t)),
                                    _mm512_set1_ps(kMultipliers[k][j])),
                                vu0);
                            const __m512i v =
                                MP_SampleGreen8WrapRow16(g_layers[k], tw, u, ty0[k][j], ty1[k][j], tfy[k][j]);
                            n = _mm512_add_epi32(n, _mm512_sub_epi32(v, _mm512_set1_epi32(32768)));
                        }
                    }
                    const __m512 add =
                        _mm512_mul_ps(_mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(n), m[b].w[k]), vA), strength);
                    sum[b] = _mm512_mask_add_ps(sum[b], used[b], sum[b], add);
                }
            }
#pragma GCC unroll 4
            for (int b = 0; b < N; ++b) microFinish16(m[b], sum[b], to + (size_t)b * 48);
        };
        constexpr int kStep = 4;
        // The source row whose greys the next row makes, fetched alongside this row's blocks:
        // the greys would otherwise wait on its reads from memory.
        const char* ahead = y + 2 < H ? reinterpret_cast<const char*>(c.source + (size_t)(y + 2) * W * 3) : nullptr;
        int x = 0;
        for (; x + 16 * kStep <= blocks; x += 16 * kStep) {
            if (ahead)
                for (int l = 0; l < 16 * kStep * 6; l += 64) __builtin_prefetch(ahead + (size_t)x * 6 + l);
            block.template operator()<kStep>(in + (size_t)x * 3, x, out + (size_t)x * 3);
        }
        for (; x < blocks; x += 16) block.template operator()<1>(in + (size_t)x * 3, x, out + (size_t)x * 3);
        if (blocks < W) {
            // The row's last W mod 16 pixels as one block of black pixels past the end (a black
            // pixel adds no layer), through copies.
            alignas(64) u16 from[48] = {}, to[48];
            const size_t bytes = (size_t)(W - blocks) * 3 * sizeof(u16);
            std::memcpy(from, in + (size_t)blocks * 3, bytes);
            block.template operator()<1>(from, blocks, to);
            std::memcpy(out + (size_t)blocks * 3, to, bytes);
        }
    }
}
#pragma GCC diagnostic pop

// The eight-lane AVX2 rows (a processor with AVX2 but not AVX-512): the same operations as
// microWorker lane by lane, in its float order, those of the sixteen-lane rows on eight lanes.
// The greys of each row once, the neutral layer's power by the library lane by lane, each layer
// scale's texture row pair from its line (made when a block first uses the layer) through the
// run's column table, both entries of a column by one 32-bit gather; the last W mod 8 pixels of
// a row go the scalar way.
#define MICRO_AVX2 __attribute__((target("avx2")))

// microGreyRow eight pixels at a time.
MICRO_AVX2 void microGreyRow8(const MP_FilterJobContext& c, int y, float* g) {
    const int W = (int)c.width;
    const u16* in = c.source + (size_t)y * W * 3;
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE), three = _mm256_set1_ps(3.0f);
    int x = 0;
    for (; x + 8 <= W; x += 8) {
        __m256i p[3];
        MP_Avx2LoadRGB48(in + (size_t)x * 3, &p[0], &p[1], &p[2]);
        const __m256 sum = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(p[0]), scale),
                                                       _mm256_mul_ps(_mm256_cvtepi32_ps(p[1]), scale)),
                                         _mm256_mul_ps(_mm256_cvtepi32_ps(p[2]), scale));
        _mm256_storeu_ps(g + 1 + x, _mm256_div_ps(sum, three));
    }
    for (; x < W; ++x) g[1 + x] = grey(in + (size_t)x * 3);
    g[0] = g[1];
    g[W + 1] = g[W];
}

// The green line of one texture row pair over the table's texel columns from the rows' greens a
// and b (one byte a texel), unbiased, with its pad (microLinePad): eight texels at a time.
MICRO_AVX2 void microGreenLine8(const u8* a, const u8* b, int fy, const MP_TextureColumns& t, u16* line) {
    const int n = t.hi - t.lo + 1;
    a += t.lo;
    b += t.lo;
    const __m256i gy = _mm256_set1_epi32(16384 - fy), wy = _mm256_set1_epi32(fy);
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i va = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + k)));
        const __m256i vb = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + k)));
        const __m256i v = _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(va, gy), _mm256_mullo_epi32(vb, wy)), 6);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + k),
                         _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
    }
    for (; k < n; ++k) line[k] = (u16)((a[k] * (16384 - fy) + b[k] * fy) >> 6);
    microLinePad(line, n);
}

// The greens of rows ystart .. yend of the layers' textures one below the other (microGreenRows'
// store), texel by texel.
void microGreenRowsPlain(TaskFuncParams job) {
    const MicroGreenPlanes& p = *static_cast<const MicroGreenPlanes*>(job.context);
    for (u32 r = job.ystart; r < job.yend; ++r) {
        const u8* in = g_layers[r / p.th] + (size_t)(r % p.th) * p.tw * 3 + 1;
        u8* out = p.greens + (size_t)r * p.tw;
        for (int x = 0; x < p.tw; ++x) out[x] = in[(size_t)x * 3];
    }
}

// powf(x, 0.125) of eight lanes by the power lanes (MP_ReliefPowLanesMatchLibrary()).
MP_RELIEF_AVX2FMA __attribute__((noinline)) __m256 microPowEighth8(__m256 x) {
    return MP_ReliefPowLanes8(x, _mm256_set1_ps(0.125f));
}

MICRO_AVX2 void microRows8(const MP_FilterJobContext& c, int y0, int y1) {
    using namespace mp_sampler_detail;
    const bool exactPow = MP_ReliefPowLanesMatchLibrary();
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float A = c.f[0], t = c.f[1];
    const float v0 = (float)H * 0.5f * (float)th * t;
    thread_local MicroGreyRows greys;
    greys.store.resize(3 * ((size_t)W + kMicroGreyPad));
    greys.row[0] = greys.row[1] = greys.row[2] = -1;
    thread_local std::vector<u16> lines;
    size_t lineEntries = 0;
    for (int k = 0; k < kLayers; ++k)
        for (const MP_TextureColumns& cols : g_columns[k]) lineEntries += microLineSpan(cols);
    lines.resize(lineEntries);
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), minus = _mm256_set1_ps(-1.0f);
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE), vA = _mm256_set1_ps(A);
    const __m256 k55 = _mm256_set1_ps(55.0f), milli = _mm256_set1_ps(0.001f), deg = _mm256_set1_ps(360.0f);
    const __m256 six = _mm256_set1_ps(6.0f), tiny = _mm256_set1_ps(1e-20f);
    const __m256i low = _mm256_set1_epi32(0xFFFF), w14 = _mm256_set1_epi32(16384);
    const int blocks = W / 8 * 8;
    for (int y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        // The grey rows of y - 1, y, y + 1 in a ring of three, each made once.
        const int ys[3] = {std::max(y - 1, 0), y, std::min(y + 1, H - 1)};
        const float* g[3];
        greys.get((size_t)W + kMicroGreyPad, ys, g, [&](int gy, float* into) { microGreyRow8(c, gy, into); });
        // Each layer scale's line, made when a block first uses the layer.
        u16* line[kLayers][3] = {};
        bool lineMade[kLayers] = {};
        int ty0[kLayers][3], ty1[kLayers][3], tfy[kLayers][3];
        size_t lineUsed = 0;
        for (int k = 0; k < kLayers; ++k)
            for (int m = 0; m < 3; ++m) {
                wrapPair((float)y * (float)th * t * kMultipliers[k][m] - v0, th, &ty0[k][m], &ty1[k][m], &tfy[k][m]);
                line[k][m] = lines.data() + lineUsed;
                lineUsed += microLineSpan(g_columns[k][m]);
            }
        for (int x = 0; x < blocks; x += 8) {
            __m256i px[3];
            MP_Avx2LoadRGB48(in + (size_t)x * 3, &px[0], &px[1], &px[2]);
            __m256 s[3];
            for (int j = 0; j < 3; ++j) s[j] = _mm256_mul_ps(_mm256_cvtepi32_ps(px[j]), scale);
            // The contrast weight from the eight neighbours' greys.
            const __m256 g0 = _mm256_loadu_ps(g[1] + 1 + x);
            __m256 sq = zero;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    if (i == 1 && j == 1) continue;
                    const __m256 d = _mm256_sub_ps(_mm256_loadu_ps(g[j] + x + i), g0);
                    sq = _mm256_add_ps(sq, _mm256_mul_ps(d, d));
                }
            // sq / 8: a power of two's reciprocal gives the same bits.
            const __m256 sd = _mm256_sqrt_ps(_mm256_mul_ps(sq, _mm256_set1_ps(0.125f)));
            const __m256 e = _mm256_sub_ps(
                one, _mm256_mul_ps(_mm256_set1_ps(2.0f), _mm256_and_ps(absMask, _mm256_sub_ps(_mm256_set1_ps(0.5f), sd))));
            const __m256 kc = _mm256_sqrt_ps(_mm256_and_ps(_mm256_cmp_ps(e, zero, _CMP_GT_OQ), e));
            // MP_RGBToHSV: the two swaps with their hue offsets K, then the chroma.
            const __m256 gb = _mm256_cmp_ps(s[1], s[2], _CMP_LT_OQ);
            const __m256 g1 = _mm256_blendv_ps(s[1], s[2], gb), b1 = _mm256_blendv_ps(s[2], s[1], gb);
            __m256 K = _mm256_and_ps(gb, minus);
            const __m256 rg = _mm256_cmp_ps(s[0], g1, _CMP_LT_OQ);
            const __m256 r2 = _mm256_blendv_ps(s[0], g1, rg), g2 = _mm256_blendv_ps(g1, s[0], rg);
            K = _mm256_blendv_ps(K, _mm256_sub_ps(_mm256_set1_ps(-0.33333334f), K), rg);
            const __m256 chroma = _mm256_sub_ps(r2, _mm256_min_ps(g2, b1));
            const __m256 hh = _mm256_and_ps(
                absMask, _mm256_add_ps(K, _mm256_div_ps(_mm256_sub_ps(g2, b1), _mm256_add_ps(_mm256_mul_ps(six, chroma), tiny))));
            const __m256 sat = _mm256_div_ps(chroma, _mm256_add_ps(r2, tiny));
            const __m256 val = r2;
            const __m256 Hd = _mm256_mul_ps(deg, hh);
            const __m256 active = A > 0.0f ? _mm256_and_ps(_mm256_cmp_ps(kc, zero, _CMP_GT_OQ),
                                                           _mm256_cmp_ps(val, zero, _CMP_GT_OQ))
                                           : zero;
            __m256 sum = zero;
            if (!_mm256_testz_ps(active, active)) {
                const __m256 rootSat = _mm256_sqrt_ps(sat);
                for (int k = 0; k < kLayers; ++k) {
                    if (c.f[2 + k] == 0.0f) continue;
                    __m256 w, used;
                    if (k == 0) {
                        // 1 - powf(sat, 0.125) with the library's bits: by the power lanes where
                        // they give them, a grey pixel's +0 (whose power is +0) left out of them;
                        // else by the library lane by lane.
                        if (exactPow) {
                            const __m256 powered = _mm256_andnot_ps(_mm256_cmp_ps(sat, zero, _CMP_EQ_OQ), active);
                            const __m256 pw = microPowEighth8(_mm256_blendv_ps(one, sat, powered));
                            w = _mm256_sub_ps(one, _mm256_and_ps(powered, pw));
                        } else {
                            alignas(32) float sv[8];
                            _mm256_store_ps(sv, sat);
                            const int lit = _mm256_movemask_ps(active);
                            for (int i = 0; i < 8; ++i) sv[i] = lit >> i & 1 ? 1.0f - powf(sv[i], 0.125f) : 0.0f;
                            w = _mm256_load_ps(sv);
                        }
                        used = active;
                    } else {
                        const __m256 H = Hd;
                        if (k == 1) {
                            const __m256 lo = _mm256_cmp_ps(H, k55, _CMP_LT_OQ);
                            const __m256 hi = _mm256_andnot_ps(lo, _mm256_cmp_ps(H, _mm256_set1_ps(305.0f), _CMP_GT_OQ));
                            const __m256 in1 = _mm256_or_ps(lo, hi);
                            if (_mm256_testz_ps(in1, active)) continue;  // no lane in the layer's window
                            const __m256 far = _mm256_blendv_ps(_mm256_sub_ps(deg, H), H, lo);
                            w = _mm256_and_ps(in1, _mm256_sub_ps(one, _mm256_div_ps(far, k55)));
                        } else {
                            const float centre = 60.0f * (float)(k - 1);
                            const __m256 inside = _mm256_and_ps(_mm256_cmp_ps(H, _mm256_set1_ps(centre - 55.0f), _CMP_GT_OQ),
                                                                _mm256_cmp_ps(H, _mm256_set1_ps(centre + 55.0f), _CMP_LT_OQ));
                            if (_mm256_testz_ps(inside, active)) continue;
                            w = _mm256_and_ps(inside, _mm256_sub_ps(one, _mm256_div_ps(_mm256_and_ps(absMask, _mm256_sub_ps(_mm256_set1_ps(centre), H)), k55)));
                        }
                        used = _mm256_and_ps(active, _mm256_cmp_ps(w, milli, _CMP_GE_OQ));
                        if (_mm256_testz_ps(used, used)) continue;
                        w = _mm256_mul_ps(w, rootSat);
                    }
                    if (!lineMade[k]) {
                        for (int m = 0; m < 3; ++m)
                            microGreenLine8(g_greens + ((size_t)k * th + ty0[k][m]) * tw,
                                            g_greens + ((size_t)k * th + ty1[k][m]) * tw, tfy[k][m], g_columns[k][m],
                                            line[k][m]);
                        lineMade[k] = true;
                    }
                    // The three samples, summed: each (a (16384 - f) + b f) >> 14 of its line.
                    __m256i nsum = _mm256_set1_epi32(-98304);
                    for (int m = 0; m < 3; ++m) {
                        const MP_TextureColumns& cols = g_columns[k][m];
                        const int* base = reinterpret_cast<const int*>(line[k][m]);
                        const __m256i i0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols.i0 + x));
                        const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols.f + x));
                        const __m256i ab = _mm256_i32gather_epi32(base, i0, 2);
                        const __m256i a = _mm256_and_si256(ab, low), b = _mm256_srli_epi32(ab, 16);
                        nsum = _mm256_add_epi32(nsum, _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(a, _mm256_sub_epi32(w14, f)),
                                                                                           _mm256_mullo_epi32(b, f)), 14));
                    }
                    const __m256 add = _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(nsum), w), vA),
                                                     _mm256_set1_ps(c.f[2 + k]));
                    sum = _mm256_blendv_ps(sum, _mm256_add_ps(sum, add), used);
                }
            }
            // microFinish<false>.
            const __m256 delta = _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(sum, _mm256_sqrt_ps(val)), kc), scale);
            const __m256 val1 = _mm256_add_ps(val, delta);
            const __m256 q = _mm256_sqrt_ps(_mm256_and_ps(absMask, _mm256_sub_ps(val1, val)));
            __m256 v = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(one, q), val1), _mm256_mul_ps(q, val));
            // MP_ClampF(v, 0, 1) but for -0 and NaN, which become +0 here (see microFinish16).
            v = _mm256_min_ps(_mm256_max_ps(v, zero), one);
            const __m256 h6 = _mm256_mul_ps(six, _mm256_div_ps(Hd, deg));
            const __m256 fl = _mm256_round_ps(h6, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
            const __m256 f = _mm256_sub_ps(h6, fl);
            // The sector ((i mod 6) + 6) mod 6 of the whole number i = fl: for 0 <= fl < 12 by one
            // compare, else by division.
            __m256i si = _mm256_cvttps_epi32(fl);
            const __m256 inRange = _mm256_and_ps(_mm256_cmp_ps(fl, zero, _CMP_GE_OQ),
                                                 _mm256_cmp_ps(fl, _mm256_set1_ps(12.0f), _CMP_LT_OQ));
            if (_mm256_movemask_ps(inRange) == 0xFF) {
                si = _mm256_sub_epi32(si, _mm256_and_si256(_mm256_castps_si256(_mm256_cmp_ps(fl, six, _CMP_GE_OQ)),
                                                           _mm256_set1_epi32(6)));
            } else {
                const __m256 sixths = _mm256_round_ps(_mm256_div_ps(fl, six), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
                si = _mm256_cvttps_epi32(_mm256_sub_ps(fl, _mm256_mul_ps(six, sixths)));
            }
            const __m256 p = _mm256_mul_ps(v, _mm256_sub_ps(one, sat));
            const __m256 qq = _mm256_mul_ps(v, _mm256_sub_ps(one, _mm256_mul_ps(sat, f)));
            const __m256 tt = _mm256_mul_ps(v, _mm256_sub_ps(one, _mm256_mul_ps(sat, _mm256_sub_ps(one, f))));
            __m256 is[5];
            for (int j = 0; j < 5; ++j) is[j] = _mm256_castsi256_ps(_mm256_cmpeq_epi32(si, _mm256_set1_epi32(j)));
            __m256 rgb[3];
            rgb[0] = _mm256_blendv_ps(_mm256_blendv_ps(_mm256_blendv_ps(v, tt, is[4]), p, _mm256_or_ps(is[2], is[3])), qq, is[1]);
            rgb[1] = _mm256_blendv_ps(_mm256_blendv_ps(_mm256_blendv_ps(p, qq, is[3]), v, _mm256_or_ps(is[1], is[2])), tt, is[0]);
            rgb[2] = _mm256_blendv_ps(_mm256_blendv_ps(_mm256_blendv_ps(qq, v, _mm256_or_ps(is[3], is[4])), tt, is[2]), p,
                                      _mm256_or_ps(is[0], is[1]));
            __m256i o[3];
            for (int j = 0; j < 3; ++j) {
                const __m256 c01 = _mm256_min_ps(_mm256_max_ps(rgb[j], zero), one);
                o[j] = _mm256_cvttps_epi32(_mm256_mul_ps(c01, _mm256_set1_ps(65535.0f)));
            }
            MP_Avx2StoreRGB48(out + (size_t)x * 3, o[0], o[1], o[2]);
        }
        for (int x = blocks; x < W; ++x) microPixelOut<false>(c, in + (size_t)x * 3, x, y, 1.0f, out + (size_t)x * 3);
    }
}

// The plain rows: sixteen lanes with AVX-512, eight with AVX2 where the run set i[2], else pixel
// by pixel.
void microPlainWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX512) microRows16(c, (int)job.ystart, (int)job.yend);
    else if (c.i[2]) microRows8(c, (int)job.ystart, (int)job.yend);
    else microWorker<false>(job);
}


// Storage kept between runs (one engine operation at a time): a run of the same picture width
// and texture step finds its column tables made, and no run touches fresh pages for them.
struct MicroKeptBuffer {
    std::unique_ptr<u8[]> data;
    size_t bytes = 0;
    // At least n bytes, 64-byte aligned; null when they cannot be had.
    u8* get(size_t n) {
        if (bytes < n + 64) {
            data.reset(new (std::nothrow) u8[n + 64]);
            bytes = data ? n + 64 : 0;
            if (!data) return nullptr;
        }
        return data.get() + (64 - (uintptr_t)data.get() % 64) % 64;
    }
};
struct MicroKept {
    MicroKeptBuffer columns, records, greens;
    // The picture width, texture width and step the tables belong to.
    MP_KeptTableKey key;
    MP_TextureColumns cols[kLayers][3];
    MicroRecords recs[kLayers][3];
} g_kept;

// The column tables and records of each layer's three scales for a picture `width` wide,
// texture `tw` wide, step t, into g_columns and g_records (a line wider than the rows keep
// leaves its scale to gathers).
int microTables(int width, int tw, float t) {
    MicroKept& kept = g_kept;
    const float key[3] = {std::bit_cast<float>(width), std::bit_cast<float>(tw), t};
    if (!kept.key.matches(key, 3)) {
        kept.key.clear();
        const size_t entries = MP_TextureColumnEntries(width), blocks = ((size_t)width + 15) / 16;
        i32* columns = reinterpret_cast<i32*>(kept.columns.get(entries * kLayers * 3 * sizeof(i32)));
        u8* records = kept.records.get(blocks * (kMicroRecord + sizeof(i32)) * kLayers * 3);
        if (!columns || !records) return MP_OUTOFMEMORY;
        i32* starts = reinterpret_cast<i32*>(records + blocks * kMicroRecord * kLayers * 3);
        const float u0 = (float)width * 0.5f * (float)tw * t;
        for (int k = 0; k < kLayers; ++k)
            for (int m = 0; m < 3; ++m) {
                const float mult = kMultipliers[k][m];
                const size_t table = (size_t)k * 3 + m;
                const MP_TextureColumns cols = MP_TextureColumnTable<true>(
                    width, tw, 1, columns + table * entries, [&](int x) { return (float)x * (float)tw * t * mult - u0; });
                kept.cols[k][m] = MP_TextureColumns{};
                kept.recs[k][m] = MicroRecords{};
                if (cols.hi - cols.lo + 1 > MP_TextureLineTexels) continue;
                kept.cols[k][m] = cols;
                kept.recs[k][m] = MicroRecords{records + table * blocks * kMicroRecord, starts + table * blocks};
                microRecords(cols, width, cols.lo == 0 && cols.hi == tw - 1, records + table * blocks * kMicroRecord,
                             starts + table * blocks);
            }
        kept.key.keep(key, 3);
    }
    for (int k = 0; k < kLayers; ++k)
        for (int m = 0; m < 3; ++m) g_columns[k][m] = kept.cols[k][m], g_records[k][m] = kept.recs[k][m];
    return MP_SUCCESS;
}

}  // namespace

void MP_MicroStructureReleaseTables() {
    g_kept = MicroKept{};
}

int MP_calcPixelAddMicroStructure(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // The kept tables are scratch memory: the engine's scratch release frees them.
    (void)MP_FrameRegisterScratchRelease(MP_MicroStructureReleaseTables);
    const int b = MP_FrameTypSlot(params, 1000, 55.0f);
    // Every slot of the set must hold an 8-bit RGB texture of the first slot's size; a slot that
    // does not counts as empty (the workers read all seven with one size).
    const int tw = MP_GetTextureWidth(b), th = MP_GetTextureHeight(b);
    for (int k = 0; k < kLayers; ++k) {
        const int slot = b + k;
        g_layers[k] = static_cast<const u8*>(MP_GetTexturePixels(slot));
        if (!g_layers[k] || MP_GetTextureWidth(slot) != tw || MP_GetTextureHeight(slot) != th ||
            MP_GetTextureBytesPerPixel(slot) != 3 || tw < 1 || th < 1)
            return MP_OUTOFMEMORY;
    }
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 10;
    c.curveSlot = -1;
    c.f[0] = 3.0f * powf(params->p[1][0], 1.5f);
    const float sc = (float)std::max(width, height) / 2000.0f;
    c.f[1] = sc / (float)std::min(width, height);
    for (int k = 0; k < kLayers; ++k) c.f[2 + k] = 6.0f * params->p[2 + k][0] * sqrtf(params->previewscalingfactor);
    c.i[0] = tw;
    c.i[1] = th;
    MP_FrameReadCombo(params, 9, &c.blendMode, &c.opacity);
    // The neighbour reads cross band borders: in place the rows go to the output block first; a
    // separate destination is written directly (the reads are all of the source), in one pass
    // that finishes once started.
    const bool direct = src != dst;
    MP_FrameScope scope;
    u16* out = direct ? dst : scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 10, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    // The sixteen-lane rows read each layer scale's texture row pair from a line through a
    // column table (the columns depend on x only); a line wider than the rows keep reads by
    // gathers instead.
    g_greens = nullptr;
    for (auto& layer : g_columns)
        for (MP_TextureColumns& cols : layer) cols = MP_TextureColumns{};
    for (auto& layer : g_records)
        for (MicroRecords& r : layer) r = MicroRecords{};
    // The eight-lane rows with AVX2 (not with AVX-512, whose rows are wider), where every layer
    // scale has its column table.
    bool eight = !full && MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && MP_FrameUseAVX2();
    if (eight) {
        rc = microTables(width, tw, c.f[1]);
        if (rc != MP_SUCCESS) return rc;
        // Each column must read the texel pair side by side in its line (the second entry right
        // after the first, a wrapped line's last entry followed by its pad, which repeats the
        // line's start), so that one 32-bit gather reads both.
        for (int k = 0; k < kLayers; ++k)
            for (int m = 0; m < 3 && eight; ++m) {
                const MP_TextureColumns& t = g_columns[k][m];
                eight = t.i0 != nullptr;
                const int n = t.hi - t.lo + 1;
                const bool wrapped = t.lo == 0 && t.hi == tw - 1;
                for (int x = 0; x < width && eight; ++x)
                    eight = t.i1[x] == t.i0[x] + 1 || (wrapped && t.i0[x] == n - 1 && t.i1[x] == 0);
            }
        // The rows' lines read the textures' greens (one byte a texel).
        if (eight && c.f[0] > 0.0f) {
            u8* greens = g_kept.greens.get((size_t)tw * th * kLayers);
            if (!greens) return MP_OUTOFMEMORY;
            MicroGreenPlanes planes{tw, th, greens};
            TaskFuncParams job{};
            job.params = params;
            job.context = &planes;
            rc = MP_RunBands(microGreenRowsPlain, job, th * kLayers, 1, 0, false);
            if (rc != MP_SUCCESS) return rc;
            g_greens = greens;
        }
    }
    c.i[2] = eight ? 1 : 0;
    MP_JobContext = c;
    if (!full && MP_SimdLevelInUse() == MP_SimdLevel::AVX512) {
        rc = microTables(width, tw, c.f[1]);
        if (rc != MP_SUCCESS) return rc;
        // The lines read two texture rows per picture row and layer scale; the greens read each
        // texture row once, so they pay from a picture as tall as the texture on.
        if (height >= th && c.f[0] > 0.0f) {
            u8* greens = g_kept.greens.get((size_t)tw * th * kLayers);
            if (!greens) return MP_OUTOFMEMORY;
            MicroGreenPlanes planes{tw, th, greens};
            TaskFuncParams job{};
            job.params = params;
            job.context = &planes;
            rc = MP_RunBands(microGreenRows, job, th * kLayers, 1, 0, false);
            if (rc != MP_SUCCESS) return rc;
            g_greens = greens;
        }
    }
    const MP_TaskFunc worker = full ? microWorker<true> : microPlainWorker;
    if (direct) return MP_FrameCompletePasses(worker, params, height, false, 4);
    return MP_FrameRowPassesFinish(worker, params, out, dst, width, height, 4);
}
