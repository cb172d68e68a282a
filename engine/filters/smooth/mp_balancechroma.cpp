// Chroma balance: a few iterations take from each channel in proportion to its square (the
// dominant channel loses most) and restore the pixel's luminance after each step; then all
// three channels are bent through a logarithmic tone curve that keeps their sum. Dark pixels
// (luminance below 1/15) are treated only partly.
#include <cmath>

#include "filters/enhance/mp_point_wide.h"
#include "framework/mp_frame.h"
#include "filters/smooth/mp_smooth.h"

// GCC 12 reports its own 512-bit widening intrinsics (an undefined upper half by design) as
// maybe uninitialised where they are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace {

// Context: f[0] s, f[1] e, f[2] c, f[3..5] lumr, lumg, lumb; i[0] n, i[1] 1 when the masking
// curve is 1 everywhere.

// The tone curve and the masking curve of slot 2. They depend only on the exponent and the
// curve's points, so they are kept for the next run with the same ones (only this file writes
// them; the engine guard keeps runs apart).
float g_chromaToneTable[65536];
float g_chromaMaskTable[65536];
MP_KeptTableKey g_chromaTablesKey;  // exponent, scale and the 12 curve values of slot 2
bool g_chromaMaskIsOne = false;     // the kept masking curve is 1 everywhere

void balanceChromaTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float e = c.f[1], k = c.f[2];
    for (u32 i = job.ystart; i < job.yend; ++i)
        g_chromaToneTable[i] = powf(logf((float)i * MP_SAMPLE_SCALE + 1.0f), e) * k;
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, g_chromaMaskTable, q[0], q[2], q[4], q[6], q[8], q[10], q[1],
                     q[3], q[5], q[7], q[9], q[11]);
}

// The kept tables for the settings of c (also in MP_JobContext, which the table workers read),
// filled unless the last run left them; c.i[1] becomes 1 when the masking curve is 1 everywhere.
int balanceChromaTables(MP_FilterJobContext& c, Params* p) {
    const float* q = p->p[2];
    const float key[14] = {c.f[1], c.f[2], q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], q[8], q[9], q[10], q[11]};
    int rc = MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
    if (!g_chromaTablesKey.matches(key, 14)) {
        g_chromaTablesKey.clear();
        rc = MP_FrameTablePass(balanceChromaTableWorker, p, MP_FrameAllThreadJobs());
        if (rc != MP_SUCCESS) return rc;
        g_chromaMaskIsOne = true;
        for (int i = 0; i < 65536; ++i) g_chromaMaskIsOne = g_chromaMaskIsOne && g_chromaMaskTable[i] == 1.0f;
        g_chromaTablesKey.keep(key, 14);
    }
    c.i[1] = g_chromaMaskIsOne ? 1 : 0;
    return rc;
}

// min(a, b) = a < b ? a : b, max(a, b) = a > b ? a : b and the square root, in either number
// type (float, or sixteen lanes of MP_WideF). The sixteen-lane forms are single instructions
// (vminps and vmaxps pick exactly these operands, a NaN included), called through their
// builtins rather than _mm512_min_ps and the like: chromaStep has no target of its own (its float
// form runs in the baseline build), and GCC refuses to inline a function of the AVX-512 target
// into it, while a builtin is only checked where chromaStep lands, inside the AVX-512 rows. The
// selects written out on the lanes become a compare and a blend, a quarter slower.
MP_POINT_INLINE float minF(float a, float b) { return a < b ? a : b; }
MP_POINT_INLINE float maxF(float a, float b) { return a > b ? a : b; }
MP_POINT_INLINE float sqrtF(float a) { return sqrtf(a); }
MP_POINT_INLINE MP_WideF minF(MP_WideF a, MP_WideF b) {
    return (MP_WideF)__builtin_ia32_minps512_mask(a, b, a, (__mmask16)-1, _MM_FROUND_CUR_DIRECTION);
}
MP_POINT_INLINE MP_WideF maxF(MP_WideF a, MP_WideF b) {
    return (MP_WideF)__builtin_ia32_maxps512_mask(a, b, a, (__mmask16)-1, _MM_FROUND_CUR_DIRECTION);
}
MP_POINT_INLINE MP_WideF sqrtF(MP_WideF a) {
    return (MP_WideF)__builtin_ia32_sqrtps512_mask(a, a, (__mmask16)-1, _MM_FROUND_CUR_DIRECTION);
}

// One iteration of a pixel's state r, g, b (v its constant weight, nv = 1 - v), in either number
// type: the same operations in the same order, so the same bits. Unit: v is 1 (in every lane),
// which leaves out the multiplications by v and the zero terms nv r: the state stays at or
// above +0 (r1 > 0 and q >= 0 after every step), so l x 1 = l and r1 q + 0 r = r1 q, bit for
// bit.
template <bool Unit = false, class F>
MP_POINT_INLINE void chromaStep(const MP_FilterJobContext& c, F v, F nv, F& r, F& g, F& b) {
    const float lr = c.f[3], lg = c.f[4], lb = c.f[5], s = c.f[0];
    const F l = g * lg + r * lr + b * lb;
    const F r2 = r * r + 0.001f, g2 = g * g + 0.001f, b2 = b * b + 0.001f;
    const F f = sqrtF((1.0f - l) / (g2 * g2 + r2 * r2 + b2 * b2)) * s;
    const F lo = MP_PointSplat<F>(0.001f), one = MP_PointSplat<F>(1.0f);
    const F r1 = maxF(r - f * r2, lo), g1 = maxF(g - f * g2, lo), b1 = maxF(b - f * b2, lo);
    const F l1 = g1 * lg + r1 * lr + b1 * lb;
    if constexpr (Unit) {
        const F q = l / l1;
        r = minF(r1 * q, one);
        g = minF(g1 * q, one);
        b = minF(b1 * q, one);
    } else {
        const F q = l * v / l1;
        r = minF(r1 * q + nv * r, one);
        g = minF(g1 * q + nv * g, one);
        b = minF(b1 * q + nv * b, one);
    }
}

inline int tableIndex(float v) {
    const int i = (int)(v * 65535.0f);
    return i < 0 ? 0 : (i > 65535 ? 65535 : i);
}

// One pixel (R, G, B in 0..1) through the iterations, the tone curve and the masking curve; the
// chunk worker below runs the same operations pixel by pixel in lanes.
inline void chromaPixel(const MP_FilterJobContext& c, const float S[3], float f[3]) {
    const float lr = c.f[3], lg = c.f[4], lb = c.f[5];
    const float lum0 = S[1] * lg + S[0] * lr + S[2] * lb;
    const float v = minF(lum0 * 15.0f, 1.0f);
    const int ci = tableIndex(lum0);
    float r = S[0], g = S[1], b = S[2];
    for (int it = 0; it < c.i[0]; ++it) chromaStep(c, v, 1.0f - v, r, g, b);
    const float tr = g_chromaToneTable[tableIndex(r)], tg = g_chromaToneTable[tableIndex(g)],
                tb = g_chromaToneTable[tableIndex(b)];
    const float sum = tg + tr + tb;
    const float k = sum > 0.0f ? (g + r + b) / sum : 1.0f;
    const float m = g_chromaMaskTable[ci];
    f[0] = (1.0f - m) * S[0] + m * minF(tr * k, 1.0f);
    f[1] = (1.0f - m) * S[1] + m * minF(tg * k, 1.0f);
    f[2] = (1.0f - m) * S[2] + m * minF(tb * k, 1.0f);
}

// tableIndex in sixteen lanes.
MP_WIDE_INLINE MP_WideI tableIndexWide(MP_WideF v) {
    const __m512i i = (__m512i)MP_WideTrunc(v * 65535.0f);
    return (MP_WideI)_mm512_min_epi32(_mm512_max_epi32(i, _mm512_setzero_si512()), _mm512_set1_epi32(65535));
}

// The iterations of K groups side by side: one group's iteration is a chain of a division, a
// root and a second division, and the divider takes a new one every few cycles, so several
// groups keep it busy.
template <int K, bool Unit>
MP_WIDE_INLINE void chromaIterationsWide(const MP_FilterJobContext& c, const MP_WideF* V, const MP_WideF* NV,
                                         MP_WideF* R, MP_WideF* G, MP_WideF* B) {
    for (int it = 0; it < c.i[0]; ++it) {
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k) chromaStep<Unit>(c, V[k], NV[k], R[k], G[k], B[k]);
    }
}

// K groups of sixteen pixels (48 K samples from in to out) as chromaPixel; the iterations
// without the weight where every pixel of the groups has v = 1, the masking curve left out where
// it is 1 everywhere (c.i[1]: then (1 - 1) S + 1 t = t, t >= +0). All groups are read before any
// is written (in place is allowed).
template <int K>
MP_WIDE_INLINE void chromaGroupsWide(const MP_FilterJobContext& c, const u16* in, u16* out) {
    const float lr = c.f[3], lg = c.f[4], lb = c.f[5];
    const MP_WideF one = MP_PointSplat<MP_WideF>(1.0f);
    MP_WideF S[K][3], R[K], G[K], B[K], V[K], NV[K];
    MP_WideI CI[K];
    __mmask16 unit = 0xFFFF;
    for (int k = 0; k < K; ++k) {
        MP_WideI ri, gi, bi;
        MP_WideLoad(in + 48 * k, &ri, &gi, &bi);
        S[k][0] = MP_WideFloat(ri) * MP_SAMPLE_SCALE;
        S[k][1] = MP_WideFloat(gi) * MP_SAMPLE_SCALE;
        S[k][2] = MP_WideFloat(bi) * MP_SAMPLE_SCALE;
        const MP_WideF lum0 = S[k][1] * lg + S[k][0] * lr + S[k][2] * lb;
        V[k] = minF(lum0 * 15.0f, one);
        NV[k] = 1.0f - V[k];
        CI[k] = tableIndexWide(lum0);
        R[k] = S[k][0], G[k] = S[k][1], B[k] = S[k][2];
        unit &= _mm512_cmp_ps_mask((__m512)V[k], (__m512)one, _CMP_EQ_OQ);
    }
    if (unit == 0xFFFF) chromaIterationsWide<K, true>(c, V, NV, R, G, B);
    else chromaIterationsWide<K, false>(c, V, NV, R, G, B);
    for (int k = 0; k < K; ++k) {
        const MP_WideF r = R[k], g = G[k], b = B[k];
        const MP_WideF tr = MP_WideLookup(g_chromaToneTable, tableIndexWide(r));
        const MP_WideF tg = MP_WideLookup(g_chromaToneTable, tableIndexWide(g));
        const MP_WideF tb = MP_WideLookup(g_chromaToneTable, tableIndexWide(b));
        const MP_WideF sum = tg + tr + tb;
        // (g + r + b) / sum where sum > 0, else 1: the division only in those lanes.
        const __mmask16 pos = _mm512_cmp_ps_mask((__m512)sum, _mm512_setzero_ps(), _CMP_GT_OQ);
        const MP_WideF kk = (MP_WideF)_mm512_mask_div_ps((__m512)one, pos, (__m512)(g + r + b), (__m512)sum);
        const MP_WideF t[3] = {minF(tr * kk, one), minF(tg * kk, one), minF(tb * kk, one)};
        MP_WideI o[3];
        if (c.i[1]) {
            for (int j = 0; j < 3; ++j) o[j] = MP_PointStore01(t[j]);
        } else {
            const MP_WideF m = MP_WideLookup(g_chromaMaskTable, CI[k]);
            for (int j = 0; j < 3; ++j) o[j] = MP_PointStore01((1.0f - m) * S[k][j] + m * t[j]);
        }
        MP_WideStore(out + 48 * k, o);
    }
}

struct BalanceChroma : MP_PointFilterDefaults {
    static constexpr int comboSlot = 3, geometrySlot = 4;
    static constexpr int progressEvery = 1;
    static void worker(TaskFuncParams job);
    static constexpr MP_TaskFunc simpleWorker = worker;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float s = p->p[0][0] * 0.1f;
        const int n = (int)(p->p[1][0] * 19.0f + 0.1f) + 1;
        const float e = ((s * 1.5f * (float)n / 20.0f + 0.5f) - 0.375f) * 10.0f;
        c.f[0] = s;
        c.f[1] = e;
        c.f[2] = 1.0f / powf(logf(2.0f), e);
        c.f[3] = p->lumr;
        c.f[4] = p->lumg;
        c.f[5] = p->lumb;
        c.i[0] = n < 1 ? 1 : (n > 20 ? 20 : n);
        MP_JobContext = c;
        return balanceChromaTables(c, p);
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) { chromaPixel(c, s, f); }
    // The iterations of a chunk run over all its pixels side by side.
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out,
                                      int n) {
        const float lr = c.f[3], lg = c.f[4], lb = c.f[5], s = c.f[0];
        alignas(32) float S0[MP_POINT_CHUNK], S1[MP_POINT_CHUNK], S2[MP_POINT_CHUNK];
        alignas(32) float R[MP_POINT_CHUNK], G[MP_POINT_CHUNK], B[MP_POINT_CHUNK], V[MP_POINT_CHUNK];
        alignas(32) int CI[MP_POINT_CHUNK];
        for (int i = 0; i < n; ++i) {
            S0[i] = in[3 * i] * MP_SAMPLE_SCALE;
            S1[i] = in[3 * i + 1] * MP_SAMPLE_SCALE;
            S2[i] = in[3 * i + 2] * MP_SAMPLE_SCALE;
            const float lum0 = S1[i] * lg + S0[i] * lr + S2[i] * lb;
            V[i] = minF(lum0 * 15.0f, 1.0f);
            CI[i] = tableIndex(lum0);
            R[i] = S0[i];
            G[i] = S1[i];
            B[i] = S2[i];
        }
        // The iterations over all pixels of the chunk side by side: the operations of
        // chromaPixel in the same order (min and max as its selects, sqrt and division exact),
        // written as plain loops that the compiler vectorises (4 lanes in the baseline build,
        // 8 in the AVX2 build, 16 in the AVX-512 build), so the same bits. Each iteration is
        // cut into three loops with one division or square root each: in one loop the chain
        // of a lane group (division, root, division) is so long that the processor's queue
        // fills with its waiting operations before the next group starts, while short loops
        // keep many divisions in flight.
        alignas(32) float L[MP_POINT_CHUNK], Q[MP_POINT_CHUNK], LV[MP_POINT_CHUNK], L1[MP_POINT_CHUNK];
        alignas(32) float R1[MP_POINT_CHUNK], G1[MP_POINT_CHUNK], B1[MP_POINT_CHUNK];
        for (int it = 0; it < c.i[0]; ++it) {
            for (int i = 0; i < n; ++i) {
                const float r = R[i], g = G[i], b = B[i];
                const float l = g * lg + r * lr + b * lb;
                const float r2 = r * r + 0.001f, g2 = g * g + 0.001f, b2 = b * b + 0.001f;
                L[i] = l;
                Q[i] = (1.0f - l) / (g2 * g2 + r2 * r2 + b2 * b2);
            }
            for (int i = 0; i < n; ++i) {
                const float r = R[i], g = G[i], b = B[i];
                const float r2 = r * r + 0.001f, g2 = g * g + 0.001f, b2 = b * b + 0.001f;
                const float F = sqrtf(Q[i]) * s;
                const float r1 = maxF(r - F * r2, 0.001f), g1 = maxF(g - F * g2, 0.001f),
                            b1 = maxF(b - F * b2, 0.001f);
                R1[i] = r1, G1[i] = g1, B1[i] = b1;
                L1[i] = g1 * lg + r1 * lr + b1 * lb;
                LV[i] = L[i] * V[i];
            }
            for (int i = 0; i < n; ++i) {
                const float q = LV[i] / L1[i];
                const float nv = 1.0f - V[i];
                R[i] = minF(R1[i] * q + nv * R[i], 1.0f);
                G[i] = minF(G1[i] * q + nv * G[i], 1.0f);
                B[i] = minF(B1[i] * q + nv * B[i], 1.0f);
            }
        }
        for (int i = 0; i < n; ++i) {
            const float r = R[i], g = G[i], b = B[i];
            const float tr = g_chromaToneTable[tableIndex(r)], tg = g_chromaToneTable[tableIndex(g)],
                        tb = g_chromaToneTable[tableIndex(b)];
            const float sum = tg + tr + tb;
            const float k = sum > 0.0f ? (g + r + b) / sum : 1.0f;
            const float m = g_chromaMaskTable[CI[i]];
            out[3 * i] = MP_PointStore01((1.0f - m) * S0[i] + m * minF(tr * k, 1.0f));
            out[3 * i + 1] = MP_PointStore01((1.0f - m) * S1[i] + m * minF(tg * k, 1.0f));
            out[3 * i + 2] = MP_PointStore01((1.0f - m) * S2[i] + m * minF(tb * k, 1.0f));
        }
    }
};

// The band as one run of pixels (rows follow each other without gaps): four groups of sixteen at
// a time, then single groups, the last pixels through the chunk loops.
MP_WIDE_TARGET void balanceChromaRowsWide(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    constexpr int K = 4;
    const size_t n = (size_t)c.width * (y1 - y0);
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    u16* out = c.destination + (size_t)y0 * c.width * 3;
    size_t i = 0;
    for (; i + 16 * K <= n; i += 16 * K) chromaGroupsWide<K>(c, in + 3 * i, out + 3 * i);
    for (; i + 16 <= n; i += 16) chromaGroupsWide<1>(c, in + 3 * i, out + 3 * i);
    if (i < n) BalanceChroma::chunk(c, in + 3 * i, out + 3 * i, (int)(n - i));
}

// The sixteen-lane rows where the processor has AVX-512, else the chunk loops (AVX2 or
// baseline build).
void BalanceChroma::worker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_PointUseAVX512()) balanceChromaRowsWide(c, job.ystart, job.yend);
    else MP_PointChunkWorker<BalanceChroma>(job);
}

}  // namespace

int MP_calcPixelBalanceChroma(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<BalanceChroma>(width, height, src, dst, params);
}
