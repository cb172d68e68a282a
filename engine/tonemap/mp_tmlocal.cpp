// The local tone-mapping operators: one bilateral skeleton (driver, luminance plane, tables,
// region, radius-1 and general row workers) specialised per operator at compile time.
//
// Each pixel compares itself with a disc of neighbours sampled on the loop-step grid, weighting
// each neighbour by a spatial weight (table K) times a range weight (table R of the luminance
// difference). The sums of the neighbourhood feed the operator's adaptation formula, followed by
// the fixed chain: tone compression, brightness damping, dark compression, edge protection,
// masking curve and, in the region worker, blend mode, opacity and local application regions.
//
// Speed: every per-neighbour and per-pixel function is a table lookup. The sums of the general
// and region workers run eight pixels at a time (AVX2 when the processor has it): where the
// whole neighbourhood lies inside the image directly, near the left and right borders with the
// neighbours outside the image masked off per lane. Every lane accumulates its own pixel's
// neighbours in the same order as the per-pixel path, so both paths give the same floats.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MP_TM_HAVE_X86 1
#endif

#include "core/mp_blend.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_presmooth.h"
#include "core/mp_progress.h"
#include "core/mp_regions.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "tonemap/mp_tonemap_internal.h"

namespace {

// Neighbourhood statistics an operator accumulates.
enum : int {
    ST_LN = 1,       // sum w * Ln
    ST_ABS = 2,      // sum w * |d|
    ST_SIGNED = 4,   // sum w * d
    ST_SQRT = 8,     // sum w * sign(d) * sqrt(|d| / 65535)
    ST_COLOUR = 16,  // sum w * neighbour colour
};

enum WorkerKind : int { WK_GENERAL = 0, WK_RADIUS1 = 1, WK_REGION = 2 };

struct Sums {
    float w, ln, ab, sd, sq, r, g, b;
};

// Per-pixel quantities handed to an operator's adaptation.
struct PixelStats {
    float M;      // local mean 0..1
    float D;      // mean absolute difference 0..1
    float Z;      // signed mean difference
    float delta;  // local detail (mean-linear)
    float meanSample;  // sum w Ln / sum w (sample units)
    float ca[3];  // local mean colour 0..1 (mean-difference)
};

constexpr int kPlaneGeometrySlot = 7;

inline int hwOf(const i16* lx, int dy) {
    int hw = lx[MP_MAX_KERNEL_HEIGHT + dy];
    return hw < 0 ? 0 : (hw > MP_MAX_TM_KERNELSIZE ? MP_MAX_TM_KERNELSIZE : hw);
}

inline int wrapColumn(int c, int width) {
    c %= width;
    return c < 0 ? c + width : c;
}

// ---------------------------------------------------------------------------------------------
// Operators. Each states its statistics, where its centre luminance comes from and its
// adaptation T(W).

struct OpMeanDiff {
    static constexpr int stats = ST_LN | ST_ABS | ST_COLOUR;
    static constexpr bool floatCentre = false;
    static constexpr bool regionMaskFromL = false;
    static void adapt(const MP_TMJobContext& c, const float W[3], float L, int, const PixelStats& p,
                      float T[3]) {
        const float s = c.strength;
        const float u = 1.0f / sqrtf(sqrtf(p.ca[0] * p.ca[1] * p.ca[2] + 0.001f));
        const float lift = s * (L + 0.001f) / (p.M + 0.001f);
        for (int k = 0; k < 3; ++k) T[k] = (1.0f - s) * W[k] + lift * p.ca[k] * u;
    }
};

struct OpMeanLog {
    static constexpr int stats = ST_LN | ST_ABS;
    static constexpr bool floatCentre = false;
    static constexpr bool regionMaskFromL = true;
    static void adapt(const MP_TMJobContext&, const float W[3], float, int, const PixelStats& p,
                      float T[3]) {
        const float q = g_TMLogRatioTable[(int)p.meanSample & 0xFFFF];
        for (int k = 0; k < 3; ++k) T[k] = W[k] * q;
    }
};

struct OpMeanLin {
    static constexpr int stats = ST_LN | ST_ABS | ST_SQRT;
    static constexpr bool floatCentre = false;
    static constexpr bool regionMaskFromL = true;
    static void adapt(const MP_TMJobContext& c, const float W[3], float L, int, const PixelStats& p,
                      float T[3]) {
        const float s = c.strength;
        const float v = MP_ClampF(p.M - p.delta, 0.0f, 1.0f);
        const float n = sqrtf(W[0] * W[0] + W[1] * W[1] + W[2] * W[2] + 0.001f);
        const float q = (L + 1.0f) * s / (n * (v + 1.0f)) + (1.0f - s);
        for (int k = 0; k < 3; ++k) T[k] = W[k] * q;
    }
};

struct OpMeanExp {
    static constexpr int stats = ST_LN | ST_ABS;
    static constexpr bool floatCentre = false;
    static constexpr bool regionMaskFromL = true;
    static void adapt(const MP_TMJobContext& c, const float W[3], float L, int, const PixelStats& p,
                      float T[3]) {
        const float sp = c.strength * 0.999f;
        const float q = p.M > 0.0f ? powf((sp + L) * 0.75f / p.M, 1.5f * sp) : 1.0f;
        for (int k = 0; k < 3; ++k) T[k] = W[k] * q;
    }
};

struct OpFattal {
    static constexpr int stats = ST_LN | ST_ABS;
    static constexpr bool floatCentre = true;
    static constexpr bool regionMaskFromL = false;
    static constexpr bool iterWeights = false;
    static void adapt(const MP_TMJobContext& c, const float W[3], float, int, const PixelStats& p,
                      float T[3]) {
        const float s = c.strength;
        const float g = p.M > 0.0f ? (s / p.M) * powf(p.M / s, p.D + 0.05f) : 0.0f;
        const float q = (1.0f - s) + s * g;
        for (int k = 0; k < 3; ++k) T[k] = W[k] * q;
    }
};

struct OpIntense {
    static constexpr int stats = ST_ABS;
    static constexpr bool floatCentre = false;
    static constexpr bool regionMaskFromL = false;
    static void adapt(const MP_TMJobContext& c, const float W[3], float L, int, const PixelStats&,
                      float T[3]) {
        const float s = c.strength;
        const float q = L > 0.0f ? (0.4f * s + 0.1f) / L * 1.5f : 0.0f;
        for (int k = 0; k < 3; ++k) T[k] = powf(W[k] * q, 1.5f - L);
    }
};

inline float normOf(const float W[3]) { return sqrtf(W[0] * W[0] + W[1] * W[1] + W[2] * W[2] + 0.001f); }

struct OpGradLum {
    static constexpr int stats = ST_LN | ST_ABS;
    static constexpr bool floatCentre = false;
    static constexpr bool regionMaskFromL = false;
    static void adapt(const MP_TMJobContext& c, const float W[3], float L, int, const PixelStats& p,
                      float T[3]) {
        const float s = c.strength;
        const float n = normOf(W);
        const float j = p.M * p.D / (L + 0.01f);
        const float q = j / n + (1.0f - j) * (1.0f - 0.99f * s + 0.75f * 0.99f * s / (L + 0.01f));
        for (int k = 0; k < 3; ++k) T[k] = W[k] * q;
    }
};

struct OpConstGradLum {
    static constexpr int stats = ST_LN | ST_ABS;
    static constexpr bool floatCentre = false;
    static constexpr bool regionMaskFromL = false;
    static void adapt(const MP_TMJobContext& c, const float W[3], float, int, const PixelStats& p,
                      float T[3]) {
        const float s = c.strength;
        const float pp = sqrtf(sqrtf(p.D));
        const float q = (1.0f - s) + s * (pp + (1.0f - pp) * 0.75f / (p.M + 0.01f));
        for (int k = 0; k < 3; ++k) T[k] = W[k] * q;
    }
};

struct OpSigmoid {
    static constexpr int stats = ST_ABS | ST_SIGNED;
    static constexpr bool floatCentre = false;
    static constexpr bool regionMaskFromL = false;
    static void adapt(const MP_TMJobContext& c, const float W[3], float L, int Lc, const PixelStats& p,
                      float T[3]) {
        const float s = c.strength;
        const float n = normOf(W);
        const float u = expf(16.0f * p.Z - (8.0f * g_Log2Table[Lc & 0xFFFF] - 4.0f));
        const float q = (1.0f - s) + 0.5f * s * (1.0f + 1.0f / n) * L * (1.0f + u);
        for (int k = 0; k < 3; ++k) T[k] = W[k] * q;
    }
};

struct OpLumMeanGrad {
    static constexpr int stats = ST_LN | ST_ABS | ST_SIGNED;
    static constexpr bool floatCentre = false;
    static constexpr bool regionMaskFromL = false;
    static void adapt(const MP_TMJobContext& c, const float W[3], float, int, const PixelStats& p,
                      float T[3]) {
        const float s = c.strength;
        float h = 1.0f / (p.M + 0.01f);
        if (p.Z >= 0.0f) h += g_TMMeanGradPowerTable[std::min((int)(p.Z * 65535.0f), 65535)];
        else h -= g_TMMeanGradPowerTable[std::min((int)(-p.Z * 65535.0f), 65535)];
        const float q = (1.0f - s) + s * h;
        for (int k = 0; k < 3; ++k) T[k] = W[k] * q;
    }
};

struct OpIterStep {
    static constexpr int stats = ST_LN | ST_ABS;
    static constexpr bool floatCentre = true;
    static constexpr bool regionMaskFromL = false;
    static constexpr bool iterWeights = true;
    static void adapt(const MP_TMJobContext&, const float W[3], float, int, const PixelStats& p,
                      float T[3]) {
        const float q = g_TMIterGainTable[(int)(p.M * 65535.0f) & 0xFFFF];
        for (int k = 0; k < 3; ++k) T[k] = W[k] * q;
    }
};

template <class Op>
constexpr bool isIterStep() {
    if constexpr (Op::floatCentre) return Op::iterWeights;
    return false;
}

// Centre luminance of the region and general workers of the float-centre operators.
template <class Op>
inline float floatCentreLuminance(const MP_TMJobContext& c, const float c0[3], size_t pixel) {
    if (c.usePrepass) {
        const u16* k = c.weights + pixel * 3;
        if constexpr (isIterStep<Op>())
            return (c0[0] * (float)k[0] + c0[1] * (float)k[1] + c0[2] * (float)k[2]) / 32767.0f;
        else
            return ((float)k[0] * c0[0] + (float)k[1] * c0[1] + (float)k[2] * c0[2]) * (2.0f / 65535.0f);
    }
    return c.lumr * c0[0] + c.lumg * c0[1] + c.lumb * c0[2];
}

// ---------------------------------------------------------------------------------------------
// The per-pixel chain after the neighbourhood sums.

template <class Op, int Kind>
inline void pixelChain(const MP_TMJobContext& c, const u16* srcPx, float L, int Lc, const Sums& S,
                       float g, u16* outPx) {
    float c0[3] = {MP_TMToFloat(srcPx[0]), MP_TMToFloat(srcPx[1]), MP_TMToFloat(srcPx[2])};

    // Normalised statistics (only those the operator accumulates).
    PixelStats p{};
    const float sw = S.w;
    constexpr int ST = Op::stats;
    if constexpr ((ST & ST_LN) != 0) {
        p.meanSample = S.ln / sw;
        p.M = p.meanSample / 65535.0f;
    }
    if constexpr ((ST & ST_ABS) != 0) p.D = S.ab / sw / 65535.0f;
    if constexpr ((ST & ST_SIGNED) != 0) p.Z = S.sd / sw / 65535.0f;
    if constexpr ((ST & ST_SQRT) != 0) p.delta = S.sq / sw;
    if constexpr ((ST & ST_COLOUR) != 0) {
        p.ca[0] = S.r / sw / 65535.0f;
        p.ca[1] = S.g / sw / 65535.0f;
        p.ca[2] = S.b / sw / 65535.0f;
    }

    // 1. Tone compression.
    float W[3];
    const float v = c.licomp * 0.99f + 0.01f;
    const float t = (L - (1.0f - v)) / v;
    if (t > 0.0f) {
        for (int k = 0; k < 3; ++k)
            W[k] = t * g_TMToneCompressionTable[std::min((int)(c0[k] * 65535.0f), 65535)] +
                   (1.0f - t) * c0[k];
    } else {
        W[0] = c0[0];
        W[1] = c0[1];
        W[2] = c0[2];
    }

    // 2. Adaptation.
    float T[3];
    Op::adapt(c, W, L, Lc, p, T);

    // 3. Brightness damping.
    const float a = MP_TM_DAMPBRIGHTNESS *
                    MP_ClampF(c.lumr * T[0] + c.lumg * T[1] + c.lumb * T[2], 0.0f, 1.0f);
    // 4. Dark compression.
    const float x = 2.0f * (0.5f - L);
    const float x2 = x * x;
    const float kd = x2 * x2 * x2;
    float V[3];
    for (int k = 0; k < 3; ++k) V[k] = W[k] * (a * (1.0f - kd) + kd) + T[k] * (1.0f - a) * (1.0f - kd);
    // 5. Edge protection.
    if (c.edgeProtect) {
        const float e = g_TMEdgeProtectionTable[(int)(p.D * c.strength * 65535.0f) & 0xFFFF];
        for (int k = 0; k < 3; ++k) V[k] = V[k] * e + W[k] * (1.0f - e);
    }
    // 6. Masking curve.
    int maskIndex = Lc;
    if constexpr (Kind == WK_REGION && Op::regionMaskFromL) maskIndex = (int)(L * 65535.0f);
    const float m = g_TMCurveTable[maskIndex & 0xFFFF];
    float X[3];
    for (int k = 0; k < 3; ++k) X[k] = V[k] * m + c0[k] * (1.0f - m);

    // 7. Clamp, or layer effect and regions.
    if constexpr (Kind == WK_REGION) {
        MP_BlendPixelWithOpacity(X, c0, X, c.blendMode, c.opacity);
        if (g < 1.0f) MP_MixRGB(c0, X, g);
    }
    // 8. Store.
    outPx[0] = MP_TMStore(X[0]);
    outPx[1] = MP_TMStore(X[1]);
    outPx[2] = MP_TMStore(X[2]);
}

// ---------------------------------------------------------------------------------------------
// Neighbourhood sums, one pixel at a time (the columns after the last group of eight of a row,
// panorama wrap, and the portable path).

template <int ST>
inline void accumulate(Sums& s, float k, int Lc, int ln, const MP_TMJobContext& c, size_t npix) {
    const int d = Lc - ln;
    const int ad = d < 0 ? -d : d;
    const float w = k * g_TMRangeWeightTable[ad < 65535 ? ad : 65535];
    s.w += w;
    if constexpr ((ST & ST_LN) != 0) s.ln += w * (float)ln;
    if constexpr ((ST & ST_ABS) != 0) s.ab += w * (float)ad;
    if constexpr ((ST & ST_SIGNED) != 0) s.sd += w * (float)d;
    if constexpr ((ST & ST_SQRT) != 0) {
        const float q = MP_TMSqrtTable()[ad < 65535 ? ad : 65535];
        s.sq += w * (d < 0 ? -q : q);
    }
    if constexpr ((ST & ST_COLOUR) != 0) {
        const size_t plane = (size_t)c.width * (size_t)c.height;
        s.r += w * (float)c.colourPlanes[npix];
        s.g += w * (float)c.colourPlanes[plane + npix];
        s.b += w * (float)c.colourPlanes[2 * plane + npix];
    }
}

template <int ST>
inline void initSums(Sums& s, float colourStart) {
    s = Sums{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, colourStart, colourStart, colourStart};
}

struct RowRange {
    int y1;
    int y2;
};

inline RowRange rowRange(const MP_TMJobContext& c, int y) {
    const int r = c.radius, st = c.loopstep;
    int y1 = -r;
    if (y + y1 < 0) {
        if (c.panorama) y1 = -y;
        else y1 += ((-(y + y1)) + st - 1) / st * st;
    }
    const int y2 = (y + r < c.height - 1) ? r : c.height - 1 - y;
    return {y1, y2};
}

template <int ST>
void neighbourhoodScalar(const MP_TMJobContext& c, const i16* lx, int x, int y, RowRange rr,
                         int Lc, Sums& s) {
    const int W = c.width, st = c.loopstep;
    for (int dy = rr.y1; dy <= rr.y2; dy += st) {
        const int hw = hwOf(lx, dy);
        const float* K = g_KernelWeightTable + (500 + dy) * 1001 + 500;
        const size_t rowBase = (size_t)(y + dy) * (size_t)W;
        const u16* row = c.plane + rowBase;
        if (!c.panorama) {
            int x1 = -hw;
            if (x + x1 < 0) x1 += ((-(x + x1)) + st - 1) / st * st;
            const int x2 = (x + hw < W - 1) ? hw : W - 1 - x;
            for (int dx = x1; dx <= x2; dx += st)
                accumulate<ST>(s, K[dx], Lc, row[x + dx], c, rowBase + (size_t)(x + dx));
        } else {
            for (int dx = -hw; dx <= hw; dx += st) {
                const int col = wrapColumn(x + dx, W);
                accumulate<ST>(s, K[dx], Lc, row[col], c, rowBase + (size_t)col);
            }
        }
    }
}

// The neighbours of a pixel in summation order (rows dy ascending, then columns dx ascending):
// offsets in the luminance plane, column offsets and spatial weights. Built per band for each
// row range.
struct NeighbourList {
    std::vector<std::ptrdiff_t> offset;
    std::vector<int> column;
    std::vector<float> weight;
    int y1 = 1, y2 = 0;  // row range of the list (none yet)

    void build(const MP_TMJobContext& c, const i16* lx, RowRange rr) {
        offset.clear();
        column.clear();
        weight.clear();
        for (int dy = rr.y1; dy <= rr.y2; dy += c.loopstep) {
            const int hw = hwOf(lx, dy);
            const float* K = g_KernelWeightTable + (500 + dy) * 1001 + 500;
            for (int dx = -hw; dx <= hw; dx += c.loopstep) {
                offset.push_back((std::ptrdiff_t)dy * c.width + dx);
                column.push_back(dx);
                weight.push_back(K[dx]);
            }
        }
        y1 = rr.y1;
        y2 = rr.y2;
    }
};

#if MP_TM_HAVE_X86
// Eight lanes of neighbourhood sums.
struct LaneSums {
    __m256 w, l, a, d, q, r, g, b;
};

// sum + term in the lanes of `valid` (all lanes unless Masked).
template <bool Masked>
__attribute__((target("avx2"), always_inline)) inline void addLanes(__m256& sum, __m256 term, __m256 valid) {
    const __m256 t = _mm256_add_ps(sum, term);
    sum = Masked ? _mm256_blendv_ps(sum, t, valid) : t;
}

// One neighbour of eight pixels added to their sums: the same operations as the per-pixel
// path. Masked: only the lanes of `valid` take the neighbour, the others keep their sums as
// they were (the per-pixel path does not visit a neighbour outside the image).
template <int ST, bool Masked>
__attribute__((target("avx2"), always_inline)) inline void addNeighbour(LaneSums& s, __m256 k, __m256i vLc,
                                                                         __m256i ln, const __m256i* colour,
                                                                         __m256 valid) {
    const __m256i d = _mm256_sub_epi32(vLc, ln);
    const __m256i ad = _mm256_abs_epi32(d);
    const __m256i idx = _mm256_min_epi32(ad, _mm256_set1_epi32(65535));
    // R[i] = 1 / (i / 65535 + 0.001) with the table's own operations: the same floats, faster
    // than gathering them from the table.
    const __m256 x = _mm256_div_ps(_mm256_cvtepi32_ps(idx), _mm256_set1_ps(65535.0f));
    const __m256 w = _mm256_mul_ps(k, _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_add_ps(x, _mm256_set1_ps(0.001f))));
    addLanes<Masked>(s.w, w, valid);
    if constexpr ((ST & ST_LN) != 0) addLanes<Masked>(s.l, _mm256_mul_ps(w, _mm256_cvtepi32_ps(ln)), valid);
    if constexpr ((ST & ST_ABS) != 0) addLanes<Masked>(s.a, _mm256_mul_ps(w, _mm256_cvtepi32_ps(ad)), valid);
    if constexpr ((ST & ST_SIGNED) != 0) addLanes<Masked>(s.d, _mm256_mul_ps(w, _mm256_cvtepi32_ps(d)), valid);
    if constexpr ((ST & ST_SQRT) != 0) {
        const __m256 q = _mm256_sqrt_ps(x);  // the square-root table: sqrt(i / 65535)
        const __m256 neg = _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_setzero_si256(), d));
        const __m256 qs = _mm256_blendv_ps(q, _mm256_sub_ps(_mm256_setzero_ps(), q), neg);
        addLanes<Masked>(s.q, _mm256_mul_ps(w, qs), valid);
    }
    if constexpr ((ST & ST_COLOUR) != 0) {
        addLanes<Masked>(s.r, _mm256_mul_ps(w, _mm256_cvtepi32_ps(colour[0])), valid);
        addLanes<Masked>(s.g, _mm256_mul_ps(w, _mm256_cvtepi32_ps(colour[1])), valid);
        addLanes<Masked>(s.b, _mm256_mul_ps(w, _mm256_cvtepi32_ps(colour[2])), valid);
    }
}

__attribute__((target("avx2"))) inline __m256i load8(const u16* p) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

template <int ST>
__attribute__((target("avx2"))) void initLanes(LaneSums& s, float colourStart) {
    s.w = s.l = s.a = s.d = s.q = _mm256_setzero_ps();
    s.r = s.g = s.b = _mm256_set1_ps(colourStart);
}

__attribute__((target("avx2"))) void storeLanes(const LaneSums& s, Sums* out) {
    alignas(32) float a[8][8];
    _mm256_store_ps(a[0], s.w);
    _mm256_store_ps(a[1], s.l);
    _mm256_store_ps(a[2], s.a);
    _mm256_store_ps(a[3], s.d);
    _mm256_store_ps(a[4], s.q);
    _mm256_store_ps(a[5], s.r);
    _mm256_store_ps(a[6], s.g);
    _mm256_store_ps(a[7], s.b);
    for (int i = 0; i < 8; ++i) out[i] = Sums{a[0][i], a[1][i], a[2][i], a[3][i], a[4][i], a[5][i], a[6][i], a[7][i]};
}

// G groups of eight pixels (x0 .. x0 + 8G - 1 of one row) whose whole neighbourhoods lie inside
// the image, each lane summing its own pixel's neighbours in list order: the same floats as the
// per-pixel path. Two groups side by side keep two independent chains of additions in flight.
template <int ST, int G>
__attribute__((target("avx2"))) void neighbourhoodBatch(const MP_TMJobContext& c, const NeighbourList& list,
                                                       size_t centre, const int* Lc, float colourStart,
                                                       Sums* out) {
    const size_t plane = (size_t)c.width * (size_t)c.height;
    __m256i vLc[G];
    LaneSums s[G];
    for (int g = 0; g < G; ++g) {
        vLc[g] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Lc + 8 * g));
        initLanes<ST>(s[g], colourStart);
    }
    const u16* base = c.plane + centre;
    const std::ptrdiff_t* off = list.offset.data();
    const float* kw = list.weight.data();
    const int n = (int)list.offset.size();
    const __m256 all = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    for (int i = 0; i < n; ++i) {
        const __m256 k = _mm256_set1_ps(kw[i]);
        const u16* row = base + off[i];
        for (int g = 0; g < G; ++g) {
            __m256i colour[3];
            if constexpr ((ST & ST_COLOUR) != 0) {
                const u16* pr = c.colourPlanes + centre + off[i] + 8 * g;
                colour[0] = load8(pr);
                colour[1] = load8(pr + plane);
                colour[2] = load8(pr + 2 * plane);
            }
            addNeighbour<ST, false>(s[g], k, vLc[g], load8(row + 8 * g), colour, all);
        }
    }
    for (int g = 0; g < G; ++g) storeLanes(s[g], out + 8 * g);
}

// Eight pixels x0 .. x0 + 7 of row y near the left or right border (not in panorama mode; the
// row is at least eight pixels wide): every neighbour of the list whose column lies inside the
// image, in list order, as the per-pixel path sums them. The eight samples of a neighbour are
// read from a window inside the row and moved into their lanes.
template <int ST>
__attribute__((target("avx2"))) void neighbourhoodBatchEdge(const MP_TMJobContext& c, const NeighbourList& list,
                                                           int x0, size_t rowPix, const int* Lc,
                                                           float colourStart, Sums* out) {
    const int W = c.width;
    const size_t plane = (size_t)W * (size_t)c.height;
    const __m256i vLc = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Lc));
    LaneSums s;
    initLanes<ST>(s, colourStart);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i first = _mm256_set1_epi32(-1), last = _mm256_set1_epi32(W);
    const __m256i seven = _mm256_set1_epi32(7);
    const std::ptrdiff_t* off = list.offset.data();
    const int* dxs = list.column.data();
    const float* kw = list.weight.data();
    const int n = (int)list.offset.size();
    for (int i = 0; i < n; ++i) {
        const int col = x0 + dxs[i];  // column of lane 0
        if (col + 7 < 0 || col > W - 1) continue;  // no lane inside the image
        const __m256i cols = _mm256_add_epi32(_mm256_set1_epi32(col), lanes);
        const __m256 valid = _mm256_castsi256_ps(
            _mm256_and_si256(_mm256_cmpgt_epi32(cols, first), _mm256_cmpgt_epi32(last, cols)));
        const int start = std::clamp(col, 0, W - 8);
        const __m256i move = _mm256_min_epi32(
            _mm256_max_epi32(_mm256_sub_epi32(cols, _mm256_set1_epi32(start)), _mm256_setzero_si256()), seven);
        // The window start in the plane: row of the neighbour, column `start`.
        const std::ptrdiff_t at = (std::ptrdiff_t)rowPix + off[i] - dxs[i] + start;
        const __m256i ln = _mm256_permutevar8x32_epi32(load8(c.plane + at), move);
        __m256i colour[3];
        if constexpr ((ST & ST_COLOUR) != 0) {
            const u16* pr = c.colourPlanes + at;
            colour[0] = _mm256_permutevar8x32_epi32(load8(pr), move);
            colour[1] = _mm256_permutevar8x32_epi32(load8(pr + plane), move);
            colour[2] = _mm256_permutevar8x32_epi32(load8(pr + 2 * plane), move);
        }
        addNeighbour<ST, true>(s, _mm256_set1_ps(kw[i]), vLc, ln, colour, valid);
    }
    storeLanes(s, out);
}

bool cpuHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// When no neighbour was sampled (a grid that misses the image), the pixel is its own
// neighbourhood, so every quotient stays defined.
template <int ST>
inline void ensureWeight(Sums& s, int Lc, const u16* srcPx, float colourStart) {
    if (s.w > 0.0f) return;
    s = Sums{1.0f, (float)Lc, 0.0f, 0.0f, 0.0f, colourStart + (float)srcPx[0],
             colourStart + (float)srcPx[1], colourStart + (float)srcPx[2]};
}

// ---------------------------------------------------------------------------------------------
// Row workers.

template <class Op, int Kind>
inline void centreOf(const MP_TMJobContext& c, size_t pixel, float* L, int* Lc) {
    if constexpr (Op::floatCentre && Kind != WK_RADIUS1) {
        const u16* px = c.source + pixel * 3;
        const float c0[3] = {MP_TMToFloat(px[0]), MP_TMToFloat(px[1]), MP_TMToFloat(px[2])};
        *L = floatCentreLuminance<Op>(c, c0, pixel);
        *Lc = (int)(*L * 65535.0f);
    } else {
        *Lc = c.plane[pixel];
        *L = (float)*Lc / 65535.0f;
    }
}

template <class Op, int Kind>
void neighbourhoodRowWorker(TaskFuncParams job) {
    const MP_TMJobContext& c = *static_cast<const MP_TMJobContext*>(job.context);
    const Params* params = c.params;
    const i16* lx = params->lx;
    const int W = c.width, H = c.height;
    constexpr int ST = Op::stats;
    const float colourStart = 0.01f;
    const bool regions = Kind == WK_REGION && params->geometry_needed != 0;

    int hwMax = 0;
    for (int dy = -c.radius; dy <= c.radius; ++dy) hwMax = std::max(hwMax, hwOf(lx, dy));
#if MP_TM_HAVE_X86
    const bool vector = !g_TMPortableOnly && cpuHasAvx2() && MP_SimdLevelInUse() >= MP_SimdLevel::AVX2;
#else
    const bool vector = false;
#endif
    NeighbourList list;

    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const RowRange rr = rowRange(c, y);
        const size_t rowPix = (size_t)y * (size_t)W;
        int x = 0;
        while (x < W) {
#if MP_TM_HAVE_X86
            int span = (x + 15 + hwMax <= W - 1) ? 16 : 8;
            const bool inside = x >= hwMax && x + span - 1 + hwMax <= W - 1;
            // Near the left and right borders eight pixels at a time with masked neighbours.
            const bool edge = !inside && !c.panorama && W >= 8 && x + 8 <= W;
            if (!inside) span = 8;
            if (vector && (inside || edge)) {
                if (list.y1 != rr.y1 || list.y2 != rr.y2) list.build(c, lx, rr);
                int Lc[16];
                float L[16], g[16];
                bool any = false;
                for (int i = 0; i < span; ++i) {
                    centreOf<Op, Kind>(c, rowPix + x + i, &L[i], &Lc[i]);
                    g[i] = regions ? MP_CalcGeometryMethodOpacity(x + i, y, W, H, kPlaneGeometrySlot, params) : 1.0f;
                    any = any || g[i] > 0.0f;
                }
                Sums S[16];
                if (any) {
                    if (!inside) neighbourhoodBatchEdge<ST>(c, list, x, rowPix, Lc, colourStart, S);
                    else if (span == 16) neighbourhoodBatch<ST, 2>(c, list, rowPix + x, Lc, colourStart, S);
                    else neighbourhoodBatch<ST, 1>(c, list, rowPix + x, Lc, colourStart, S);
                }
                for (int i = 0; i < span; ++i) {
                    const size_t pix = rowPix + x + i;
                    const u16* srcPx = c.source + pix * 3;
                    u16* outPx = c.output + pix * 3;
                    if (g[i] <= 0.0f) {
                        for (int k = 0; k < 3; ++k) outPx[k] = MP_TMStore(MP_TMToFloat(srcPx[k]));
                        continue;
                    }
                    ensureWeight<ST>(S[i], Lc[i], srcPx, colourStart);
                    pixelChain<Op, Kind>(c, srcPx, L[i], Lc[i], S[i], g[i], outPx);
                }
                x += span;
                continue;
            }
#endif
            const size_t pix = rowPix + x;
            const u16* srcPx = c.source + pix * 3;
            u16* outPx = c.output + pix * 3;
            const float g = regions ? MP_CalcGeometryMethodOpacity(x, y, W, H, kPlaneGeometrySlot, params) : 1.0f;
            if (g <= 0.0f) {
                for (int k = 0; k < 3; ++k) outPx[k] = MP_TMStore(MP_TMToFloat(srcPx[k]));
            } else {
                float L;
                int Lc;
                centreOf<Op, Kind>(c, pix, &L, &Lc);
                Sums S;
                initSums<ST>(S, colourStart);
                neighbourhoodScalar<ST>(c, lx, x, y, rr, Lc, S);
                ensureWeight<ST>(S, Lc, srcPx, colourStart);
                pixelChain<Op, Kind>(c, srcPx, L, Lc, S, g, outPx);
            }
            ++x;
        }
    }
}

// Radius-1 worker: the centre and its eight neighbours, rows and columns clamped (or columns
// wrapped in panorama mode).
template <class Op>
void radius1RowWorker(TaskFuncParams job) {
    const MP_TMJobContext& c = *static_cast<const MP_TMJobContext*>(job.context);
    const int W = c.width, H = c.height;
    constexpr int ST = Op::stats;
    float kc, kd, kdiag;
    if constexpr (isIterStep<Op>()) {
        kc = 1.0f;
        kd = 0.99998498f;
        kdiag = 0.999969006f;
    } else {
        kc = MP_TMKernelWeight(0, 0);
        kd = MP_TMKernelWeight(-1, 0);
        kdiag = MP_TMKernelWeight(-1, -1);
    }
    // Without edge protection the base step of the iterative tone mapping reads the signed
    // range-weight table: the same weights, without the absolute difference.
    const bool signedTable = isIterStep<Op>() && !c.edgeProtect;
    const float* Rs = g_TMSignedRangeWeightTable + 65535;

    auto pixel = [&](int x, int y, int xl, int xr) {
        const int yu = y > 0 ? y - 1 : 0;
        const int yd = y < H - 1 ? y + 1 : H - 1;
        const size_t pix = (size_t)y * W + x;
        const int Lc = c.plane[pix];
        const float L = (float)Lc / 65535.0f;
        Sums S;
        initSums<ST>(S, 0.0f);
        const int rows[3] = {yu, y, yd};
        const int cols[3] = {xl, x, xr};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const size_t np = (size_t)rows[j] * W + cols[i];
                const float k = (i == 1 && j == 1) ? kc : ((i == 1 || j == 1) ? kd : kdiag);
                if (signedTable) {
                    const int ln = c.plane[np];
                    const float w = k * Rs[Lc - ln];
                    S.w += w;
                    S.ln += w * (float)ln;
                } else {
                    accumulate<ST>(S, k, Lc, c.plane[np], c, np);
                }
            }
        const u16* srcPx = c.source + pix * 3;
        pixelChain<Op, WK_RADIUS1>(c, srcPx, L, Lc, S, 1.0f, c.output + pix * 3);
    };

    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        // Border columns first (clamped, or wrapped in panorama mode), then the interior.
        const int last = W - 1;
        if (c.panorama) {
            pixel(0, y, wrapColumn(-1, W), wrapColumn(1, W));
            if (last > 0) pixel(last, y, wrapColumn(last - 1, W), wrapColumn(last + 1, W));
        } else {
            pixel(0, y, 0, std::min(1, last));
            if (last > 0) pixel(last, y, last - 1, last);
        }
        for (int x = 1; x < last; ++x) pixel(x, y, x - 1, x + 1);
    }
}

template <class Op>
void generalWorker(TaskFuncParams job) {
    neighbourhoodRowWorker<Op, WK_GENERAL>(job);
}
template <class Op>
void regionWorker(TaskFuncParams job) {
    neighbourhoodRowWorker<Op, WK_REGION>(job);
}

// ---------------------------------------------------------------------------------------------
// Driver of the skeleton.

struct OperatorSetup {
    float strength;
    bool gaussianKernel;  // f = 65535 / (2 r^2), else 1 / r^2
    MP_TaskFunc prepass;
    MP_TaskFunc prepass2;  // second pre-pass (mean-difference: the curve)
    bool fattalBands;      // pre-pass in min(16, threads) bands
    bool colourPlanes;
};

struct OperatorWorkers {
    MP_TaskFunc region;
    MP_TaskFunc radius1;
    MP_TaskFunc general;
};

template <class Op>
constexpr OperatorWorkers workersOf() {
    return {regionWorker<Op>, radius1RowWorker<Op>, generalWorker<Op>};
}

}  // namespace

// Row workers of the intense, gradient, sigmoid and mean-gradient operators and of the base step
// of the iterative tone mappings, by name.
#define MP_TM_NAMED_WORKERS(Prefix, Op)                                                       \
    void Prefix##BlendWorker(TaskFuncParams job) { neighbourhoodRowWorker<Op, WK_REGION>(job); } \
    void Prefix##Worker3x3(TaskFuncParams job) { radius1RowWorker<Op>(job); }                  \
    void Prefix##Worker(TaskFuncParams job) { neighbourhoodRowWorker<Op, WK_GENERAL>(job); }
MP_TM_NAMED_WORKERS(MP_TMintense, OpIntense)
MP_TM_NAMED_WORKERS(MP_TMgradlum, OpGradLum)
MP_TM_NAMED_WORKERS(MP_TMconstgradlum, OpConstGradLum)
MP_TM_NAMED_WORKERS(MP_TMsigmoid, OpSigmoid)
MP_TM_NAMED_WORKERS(MP_TMlummeangrad, OpLumMeanGrad)
MP_TM_NAMED_WORKERS(MP_TMIterStep, OpIterStep)
#undef MP_TM_NAMED_WORKERS

namespace {

MP_TaskFunc chooseWorker(const OperatorWorkers& w, const Params* params, int r) {
    switch (g_TMWorkerOverride) {
    case 1: return w.general;
    case 2: return w.radius1;
    case 3: return w.region;
    default: break;
    }
    if (params->geometry_needed != 0 || g_TMJob.blendMode > 0 || g_TMJob.opacity < 1.0f) return w.region;
    if (r == 1) return w.radius1;
    return w.general;
}

// Radius and loop step of the record: r0 from slider 0, st = loopstep + r0 / multiplier,
// r = r0 - r0 mod st, at least 1.
void radiusAndStep(const Params* params, int* r, int* st) {
    const float rf = params->p[0][0] * (float)MP_MAX_TM_KERNELSIZE * params->previewscalingfactor *
                     params->unit_kernel_multiplier;
    int r0 = rf > 0.0f ? (rf < (float)MP_MAX_TM_KERNELSIZE ? (int)rf : MP_MAX_TM_KERNELSIZE) : 0;
    int step = MP_ScaleRadius(params->loopstep, r0, params);
    if (step < 1) step = 1;
    r0 -= r0 % step;
    *r = std::max(r0, 1);
    *st = step;
}

int widestRow(const Params* params, int r) {
    int hw = 0;
    for (int dy = -r; dy <= r; ++dy) hw = std::max(hw, hwOf(params->lx, dy));
    return hw;
}

void fillCommonJob(const Params* params, int width, int height, int r, int st, float f) {
    MP_TMJobContext& c = g_TMJob;
    c.width = width;
    c.height = height;
    c.radius = r;
    c.loopstep = st;
    c.spatialFactor = f;
    c.licomp = params->p[2][0];
    c.blendMode = (int)params->p[6][0];
    c.opacity = params->p[6][1] * 0.01f;
    c.panorama = MP_UI_GetPanoramaMode() != 0;
    c.edgeProtect = params->tmedgeprotectmul >= 0.001f ? 1 : 0;
    c.lumr = params->lumr;
    c.lumg = params->lumg;
    c.lumb = params->lumb;
    c.params = params;
}

// Splits the colour samples of the source into three planes (mean-difference neighbours).
struct SplitJob {
    const u16* src;
    u16* planes;
    size_t pixels;
    int width;
};
SplitJob g_split;
void splitPlanesWorker(TaskFuncParams job) {
    const SplitJob& s = *static_cast<const SplitJob*>(job.context);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const size_t first = (size_t)y * s.width;
        for (size_t i = first; i < first + (size_t)s.width; ++i) {
            s.planes[i] = s.src[3 * i];
            s.planes[s.pixels + i] = s.src[3 * i + 1];
            s.planes[2 * s.pixels + i] = s.src[3 * i + 2];
        }
    }
}

int runLocalOperator(int width, int height, u16* src, u16* dst, int srcBpp, int dstBpp,
                     Params* params, const OperatorSetup& setup, const OperatorWorkers& workers) {
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    if (MP_UI_GetAbort()) return MP_ABORTED;

    // 1.-2. Sliders and regions.
    int rc = MP_PrepareGeometrySets(width, height, kPlaneGeometrySlot, params);
    if (rc != MP_SUCCESS) return rc;
    // 3.-4. Loop step, radius, spatial factor.
    int r, st;
    radiusAndStep(params, &r, &st);
    const float f = setup.gaussianKernel ? 65535.0f / (2.0f * (float)r * (float)r)
                                         : 1.0f / ((float)r * (float)r);

    // 5. Buffers, all from the engine's scratch block: the output image (the destination is
    // written only once everything has been computed), the luminance plane, the pre-smoothed
    // weight image when the pre-pass is on, and the colour planes of the mean-difference
    // operator.
    const size_t pixels = (size_t)width * (size_t)height;
    const bool prepassOn = MP_UI_GetSupersampling() > 0;
    const size_t samples = pixels * 3 + pixels + (prepassOn ? pixels * 3 : 0) +
                           (setup.colourPlanes ? pixels * 3 : 0);
    u16* block = static_cast<u16*>(MP_GetScratchBuffer((u64)samples * sizeof(u16)));
    if (!block) return MP_OUTOFMEMORY;
    u16* output = block;
    u16* plane = output + pixels * 3;
    u16* weights = prepassOn ? plane + pixels : nullptr;
    u16* colour = setup.colourPlanes ? plane + pixels + (prepassOn ? pixels * 3 : 0) : nullptr;

    // 6. Pre-smoothed weights.
    if (prepassOn) MP_PreSmoothImage(params->p[0][0], src, weights, width, height, srcBpp, dstBpp);
    // 7. Luminance plane.
    fillCommonJob(params, width, height, r, st, f);
    g_TMJob.strength = setup.strength;
    rc = MP_TMCalcLuminancePlane(width, height, src, plane, weights, params);
    if (rc != MP_SUCCESS) return rc;
    if (colour) {
        g_split = {src, colour, pixels, width};
        TaskFuncParams templ{};
        templ.context = &g_split;
        rc = MP_RunBands(splitPlanesWorker, templ, height, 1, 0, false);
        if (rc != MP_SUCCESS) return rc;
    }
    // 8. Spatial kernel table.
    rc = MP_TMCalcKernelWeights(r, f, widestRow(params, r));
    if (rc != MP_SUCCESS) return rc;
    // 9. Pre-pass tables.
    const int threads = MP_UI_GetThreadCount();
    rc = MP_TMRunTableBands(setup.prepass, setup.fattalBands ? std::min(16, threads) : threads);
    if (rc == MP_SUCCESS && setup.prepass2) rc = MP_TMRunTableBands(setup.prepass2, threads);
    if (rc != MP_SUCCESS) return rc;
    // 10. Tone compression and edge protection.
    rc = MP_TMCalcToneCompressionTable(g_TMJob.licomp);
    if (rc == MP_SUCCESS) rc = MP_TMCalcEdgeProtectionTable(params->tmedgeprotectexp, params->tmedgeprotectmul);
    if (rc != MP_SUCCESS) return rc;

    // 11. Job record and row worker.
    MP_TMJobContext& c = g_TMJob;
    c.source = src;
    c.output = output;
    c.plane = plane;
    c.weights = weights;
    c.usePrepass = weights ? 1 : 0;
    c.colourPlanes = colour;
    const MP_TaskFunc worker = chooseWorker(workers, params, r);

    // 12. Row passes with progress.
    TaskFuncParams templ{};
    templ.context = &g_TMJob;
    templ.params = params;
    rc = MP_RunBands(worker, templ, height, MP_PassesOf64Rows(height));
    if (rc != MP_SUCCESS) return rc;

    // 13. Into the destination, completely.
    MP_MT_CopyRGB48(output, dst, width, height);
    return MP_SUCCESS;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Kernel drivers.

int MP_calcPixelTMmeandiff(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                           int dstBytesPerPixel, Params* params) {
    if (!params) return MP_ZEROPOINTER;
    const OperatorSetup setup{params->p[1][0] * 0.99f + 0.01f, false, MP_TMRangeWeightWorker,
                              MP_TMCurveWorker, false, true};
    return runLocalOperator(width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params,
                            setup, workersOf<OpMeanDiff>());
}

int MP_calcPixelTMmeanlog(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params) {
    if (!params) return MP_ZEROPOINTER;
    const OperatorSetup setup{params->p[1][0] + 0.001f, true, MP_TMmeanlogPrepassWorker, nullptr,
                              false, false};
    return runLocalOperator(width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params,
                            setup, workersOf<OpMeanLog>());
}

int MP_calcPixelTMmeanlin(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params) {
    if (!params) return MP_ZEROPOINTER;
    const OperatorSetup setup{params->p[1][0] + 0.001f, true, MP_TMPrepassWorker, nullptr, false, false};
    return runLocalOperator(width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params,
                            setup, workersOf<OpMeanLin>());
}

int MP_calcPixelTMmeanexp(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params) {
    if (!params) return MP_ZEROPOINTER;
    const OperatorSetup setup{params->p[1][0] + 0.001f, true, MP_TMPrepassWorker, nullptr, false, false};
    return runLocalOperator(width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params,
                            setup, workersOf<OpMeanExp>());
}

int MP_calcPixelTMfattal(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                         int dstBytesPerPixel, Params* params) {
    if (!params) return MP_ZEROPOINTER;
    const OperatorSetup setup{params->p[1][0] + 0.001f, false, MP_TMPrepassWorker, nullptr, true, false};
    return runLocalOperator(width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params,
                            setup, workersOf<OpFattal>());
}

int MP_calcPixelTMintense(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params) {
    if (!params) return MP_ZEROPOINTER;
    const OperatorSetup setup{params->p[1][0] + 0.001f, false, MP_TMPrepassWorker, nullptr, false, false};
    return runLocalOperator(width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params,
                            setup, {MP_TMintenseBlendWorker, MP_TMintenseWorker3x3, MP_TMintenseWorker});
}

int MP_calcPixelTMgradlum(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params) {
    if (!params) return MP_ZEROPOINTER;
    const OperatorSetup setup{params->p[1][0] + 0.001f, false, MP_TMPrepassWorker, nullptr, false, false};
    return runLocalOperator(width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params,
                            setup, {MP_TMgradlumBlendWorker, MP_TMgradlumWorker3x3, MP_TMgradlumWorker});
}

int MP_calcPixelTMconstgradlum(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                               int dstBytesPerPixel, Params* params) {
    if (!params) return MP_ZEROPOINTER;
    const OperatorSetup setup{params->p[1][0] + 0.001f, false, MP_TMPrepassWorker, nullptr, false, false};
    return runLocalOperator(width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params,
                            setup, {MP_TMconstgradlumBlendWorker, MP_TMconstgradlumWorker3x3, MP_TMconstgradlumWorker});
}

int MP_calcPixelTMsigmoid(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                          int dstBytesPerPixel, Params* params) {
    if (!params) return MP_ZEROPOINTER;
    const OperatorSetup setup{params->p[1][0] + 0.001f, false, MP_TMPrepassWorker, nullptr, false, false};
    return runLocalOperator(width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params,
                            setup, {MP_TMsigmoidBlendWorker, MP_TMsigmoidWorker3x3, MP_TMsigmoidWorker});
}

int MP_calcPixelTMlummeangrad(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                              int dstBytesPerPixel, Params* params) {
    if (!params) return MP_ZEROPOINTER;
    const OperatorSetup setup{params->p[1][0] + 0.001f, false, MP_TMlummeangradPrepassWorker,
                              nullptr, false, false};
    return runLocalOperator(width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params,
                            setup, {MP_TMlummeangradBlendWorker, MP_TMlummeangradWorker3x3, MP_TMlummeangradWorker});
}

// ---------------------------------------------------------------------------------------------
// Base step of the iterative tone mappings.

int MP_MT_CalcIterTMStep(int width, int height, u16* src, u16* dst, int srcBytesPerPixel,
                         int dstBytesPerPixel, Params* params, u16* plane, u16* weights) {
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    // 1.-3. Sliders, loop step, radius, regions.
    const float s = params->p[1][0] * 0.999f + 0.001f;
    int r, st;
    radiusAndStep(params, &r, &st);
    const float f = 1.0f / ((float)r * (float)r);
    int rc = MP_PrepareGeometrySets(width, height, kPlaneGeometrySlot, params);
    if (rc != MP_SUCCESS) return rc;
    // 4. The caller's buffers.
    if (!plane || !weights) return MP_OUTOFMEMORY;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    // 5. Pre-smoothed weights.
    const bool prepassOn = MP_UI_GetSupersampling() > 0;
    if (prepassOn) MP_PreSmoothImage(params->p[0][0], src, weights, width, height, srcBytesPerPixel, dstBytesPerPixel);
    // 6. Luminance plane and spatial kernel table.
    fillCommonJob(params, width, height, r, st, f);
    rc = MP_TMCalcLuminancePlane(width, height, src, plane, weights, params);
    if (rc == MP_SUCCESS) rc = MP_TMCalcKernelWeights(r, f, widestRow(params, r));
    if (rc != MP_SUCCESS) return rc;
    // 7. Pre-pass.
    g_TMJob.strength = s;
    rc = MP_TMRunTableBands(MP_TMIterStepPrepassWorker, MP_UI_GetThreadCount());
    if (rc != MP_SUCCESS) return rc;
    // 8. Tone compression and edge protection.
    rc = MP_TMCalcToneCompressionTable(g_TMJob.licomp);
    if (rc == MP_SUCCESS && params->tmedgeprotectmul >= 0.001f)
        rc = MP_TMCalcEdgeProtectionTable(params->tmedgeprotectexp, params->tmedgeprotectmul);
    if (rc != MP_SUCCESS) return rc;
    // 9. Rows, straight into the destination (the workers read only their own pixel's colour).
    MP_TMJobContext& c = g_TMJob;
    c.source = src;
    c.output = dst;
    c.plane = plane;
    c.weights = weights;
    c.usePrepass = prepassOn ? 1 : 0;
    c.colourPlanes = nullptr;
    const MP_TaskFunc worker = chooseWorker({MP_TMIterStepBlendWorker, MP_TMIterStepWorker3x3, MP_TMIterStepWorker}, params, r);
    TaskFuncParams templ{};
    templ.context = &g_TMJob;
    templ.params = params;
    return MP_RunBands(worker, templ, height, MP_PassesOf64Rows(height), 0, false);
}
