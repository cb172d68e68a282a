// Tone curves: the curve's gain S(v) / v at the pixel's luminance multiplies red, green and blue
// (one curve for all three, or one curve per channel looked up at the same luminance), so the
// ratios between the channels stay as they were. The logarithmic forms square the curve points
// first; they do so on a private copy, so that a re-render of the same record gives the same
// image.
// GCC 12 reports its own 512-bit intrinsics (an undefined upper half or pass-through operand by
// design: the widening ones, conversions, permutes) as (maybe) uninitialised where they are
// inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>

#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "filters/enhance/mp_point_lanes.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/gradation/mp_gradation.h"
#include "framework/mp_drivers.h"
#include "framework/mp_spline.h"

namespace {

// Gain tables: one table (tone curve, tonal range adjustment) or red, green and blue one after
// the other (per-channel curves), kept for the next run with the same curves (a re-render of an
// unchanged operator only applies them). Written by the driver thread between passes only.
float g_gain[3 * 65536];
// The per-channel gains once more, pixel index by pixel index: red, green and blue packed in
// twelve bytes, so that one 16-byte read gives a pixel's three gains and the next entry's red
// (the last entry's read ends in the zero behind the table). Filled and kept with g_gain. The
// rows read it near the luminances of a few hundred pixels at a time: twelve-byte entries keep
// more of that range in the first-level cache than sixteen-byte ones with a zero lane did.
alignas(64) float g_gainRGB[3 * 65536 + 1];
MP_KeptTableKey g_gainKey;

inline void fillCurve(int a, int b, float* table, const float* q) {
    MP_FillSplineLUT(a, b, table, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3], q[5], q[7], q[9], q[11]);
}

void gainTableWorker(TaskFuncParams job) {
    const int a = (int)job.ystart, b = (int)job.yend;
    if (a >= b) return;
    fillCurve(a, b, g_gain, job.params->p[0]);
    for (int i = a; i < b; ++i) g_gain[i] = i > 0 ? g_gain[i] / ((float)i * MP_SAMPLE_SCALE) : 0.0f;
}

void colorGainTableWorker(TaskFuncParams job) {
    const int a = (int)job.ystart, b = (int)job.yend;
    if (a >= b) return;
    for (int s = 0; s < 3; ++s) fillCurve(a, b, g_gain + s * 65536, job.params->p[s]);
    for (int i = a; i < b; ++i) {
        const float q = 1.0f / ((float)i * MP_SAMPLE_SCALE);
        for (int s = 0; s < 3; ++s) g_gain[s * 65536 + i] = i < 1 ? 0.0f : q * g_gain[s * 65536 + i];
    }
    for (int i = a; i < b; ++i) {
        for (int s = 0; s < 3; ++s) g_gainRGB[3 * i + s] = g_gain[s * 65536 + i];
    }
}

// One pixel of the simple path: the gain at the luminance index j times each sample, at most
// 65535, truncated.
template <bool PerChannel>
inline void gradationPixel(const float* T, u16 j, const u16* in, u16* out) {
    const float g0 = T[j];
    const float g1 = PerChannel ? T[65536 + j] : g0;
    const float g2 = PerChannel ? T[2 * 65536 + j] : g0;
    const float o0 = g0 * (float)in[0], o1 = g1 * (float)in[1], o2 = g2 * (float)in[2];
    out[0] = (u16)(int)(65535.0f < o0 ? 65535.0f : o0);
    out[1] = (u16)(int)(65535.0f < o1 ? 65535.0f : o1);
    out[2] = (u16)(int)(65535.0f < o2 ? 65535.0f : o2);
}

// Eight pixels of the simple path on lumr, lumg, lumb with SSE2: the samples stay interleaved,
// the luminance (lumr R + lumg G) + lumb B is formed after a transposition of the products, the
// gains are looked up per pixel and multiplied in the interleaved order. The same operations in
// the same order as gradationPixel, so the same bits.
template <bool PerChannel>
inline void gradationEight(const float* T, const __m128 w[3], const u16* in, u16* out) {
    const __m128i zero = _mm_setzero_si128();
    __m128 f[6];
    for (int v = 0; v < 3; ++v) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * v));
        f[2 * v] = _mm_cvtepi32_ps(_mm_unpacklo_epi16(s, zero));
        f[2 * v + 1] = _mm_cvtepi32_ps(_mm_unpackhi_epi16(s, zero));
    }
    alignas(16) int j[8];
    for (int h = 0; h < 2; ++h) {
        const __m128 p0 = _mm_mul_ps(f[3 * h], w[0]), p1 = _mm_mul_ps(f[3 * h + 1], w[1]),
                     p2 = _mm_mul_ps(f[3 * h + 2], w[2]);
        const __m128 r = _mm_shuffle_ps(p0, _mm_shuffle_ps(p1, p2, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
        const __m128 g = _mm_shuffle_ps(_mm_shuffle_ps(p0, p1, _MM_SHUFFLE(0, 0, 1, 1)),
                                        _mm_shuffle_ps(p1, p2, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 b = _mm_shuffle_ps(_mm_shuffle_ps(p0, p1, _MM_SHUFFLE(1, 1, 2, 2)),
                                        _mm_shuffle_ps(p2, p2, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
        const __m128i L = _mm_and_si128(_mm_cvttps_epi32(_mm_add_ps(_mm_add_ps(r, g), b)), _mm_set1_epi32(0xFFFF));
        _mm_store_si128(reinterpret_cast<__m128i*>(j + 4 * h), L);
    }
    // Gains in the interleaved order of the samples, built in registers.
    __m128 G[6];
    for (int h = 0; h < 2; ++h) {
        const int* q = j + 4 * h;
        if (PerChannel) {
            const float* T1 = T + 65536;
            const float* T2 = T + 2 * 65536;
            G[3 * h] = _mm_setr_ps(T[q[0]], T1[q[0]], T2[q[0]], T[q[1]]);
            G[3 * h + 1] = _mm_setr_ps(T1[q[1]], T2[q[1]], T[q[2]], T1[q[2]]);
            G[3 * h + 2] = _mm_setr_ps(T2[q[2]], T[q[3]], T1[q[3]], T2[q[3]]);
        } else {
            const __m128 g = _mm_setr_ps(T[q[0]], T[q[1]], T[q[2]], T[q[3]]);
            G[3 * h] = _mm_shuffle_ps(g, g, _MM_SHUFFLE(1, 0, 0, 0));
            G[3 * h + 1] = _mm_shuffle_ps(g, g, _MM_SHUFFLE(2, 2, 1, 1));
            G[3 * h + 2] = _mm_shuffle_ps(g, g, _MM_SHUFFLE(3, 3, 3, 2));
        }
    }
    const __m128 top = _mm_set1_ps(65535.0f);
    for (int v = 0; v < 3; ++v) {
        __m128i o[2];
        for (int k = 0; k < 2; ++k) {
            const __m128 x = _mm_mul_ps(G[2 * v + k], f[2 * v + k]);
            // min(65535, x) as 65535 < x ? 65535 : x; the low 16 bits of the truncated value.
            const __m128i t = _mm_cvttps_epi32(_mm_min_ps(top, x));
            o[k] = _mm_srai_epi32(_mm_slli_epi32(t, 16), 16);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * v), _mm_packs_epi32(o[0], o[1]));
    }
}

#define MP_GRADATION_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))

// The gains in registers: the AVX-512 rows may compute a pixel's gain from its luminance index j
// instead of reading it (a gather of sixteen table entries costs more than the cubic, the choice
// of its piece and the division). Along j = 0..65535 the pieces of a curve (MP_cubicSplinePieces)
// follow one another in at most six runs (each knot is reached from one index on); a lane finds
// its run from j's bucket of 2048 indices: the run at the bucket's first index, plus one from the
// index where the next run starts inside the bucket (a curve with two run starts in one bucket
// keeps the rows that read the table). Run r's piece sits in lane r of a, b, c, d and xp.
struct CurveRuns {
    alignas(64) int first[32];
    alignas(64) int next[32];  // 65536 where no run starts inside the bucket
    alignas(64) float a[16];
    alignas(64) float b[16];
    alignas(64) float c[16];
    alignas(64) float d[16];
    alignas(64) float xp[16];
};
CurveRuns g_curveRuns;
// Whether the rows may compute the kept tables' gains: unknown until checked after a (re)fill,
// then whether every one of the 65536 gains of each curve came out as the same bits as the
// table's entry (so the rows that compute them give the same samples as the ones that read
// them; a curve that came out otherwise keeps the reading rows).
enum class ComputedGains { Unchecked, No, Yes };
ComputedGains g_computedGains = ComputedGains::Unchecked;
// Whether the kept tables are the per-channel ones (each gain q x S with q = 1 / x, not S / x).
bool g_gainPerChannel = false;

constexpr float kCurveStep = 1.5259022e-5f;  // the curve's position x = j x kCurveStep
static_assert(MP_SAMPLE_SCALE == kCurveStep, "the curve's positions and the gains' divisors are one product");

// The runs of the curve with points q (the gain table's arguments): false where a bucket holds
// two run starts.
bool buildCurveRuns(const float* q, CurveRuns* R) {
    float a[7], b[7], c[7], d[7], xp[7];
    MP_cubicSplinePieces(q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3], q[5], q[7], q[9], q[11], a, b, c, d, xp);
    // The runs start at 0 and where each knot is first reached; equal starts (coincident knots)
    // once.
    int start[6];
    start[0] = 0;
    int runs = 1 + MP_splineRunStarts(xp, 0, 65536, start + 1);
    int distinct = 1;
    for (int i = 1; i < runs; ++i)
        if (start[i] != start[distinct - 1]) start[distinct++] = start[i];
    runs = distinct;
    *R = CurveRuns{};
    for (int r = 0; r < runs; ++r) {
        const int k = MP_splinePieceAt(xp, start[r]);
        R->a[r] = a[k], R->b[r] = b[k], R->c[r] = c[k], R->d[r] = d[k], R->xp[r] = xp[k];
    }
    for (int bucket = 0, r = 0; bucket < 32; ++bucket) {
        const int lo = 2048 * bucket, hi = lo + 2048;
        while (r + 1 < runs && start[r + 1] <= lo) ++r;
        R->first[bucket] = r;
        R->next[bucket] = r + 1 < runs && start[r + 1] < hi ? start[r + 1] : 65536;
        if (r + 2 < runs && start[r + 2] < hi) return false;
    }
    return true;
}

// The position x = j x (1 / 65535) of the luminance indices j (0..65535) in sixteen lanes.
MP_GRADATION_AVX512 __attribute__((always_inline)) inline __m512 curvePosition(__m512i j) {
    return _mm512_mul_ps(_mm512_cvtepi32_ps(j), _mm512_set1_ps(kCurveStep));
}

// The clamped curve at x = j x (1 / 65535) in sixteen lanes: the piece of j's run, its cubic
// without fused operations, then v > 0 ? min(v, 1) : 0 as min(max(v, 0), 1) (max gives 0 for
// not a number): MP_FillSplineLUT's operations, so its values.
MP_GRADATION_AVX512 __attribute__((always_inline)) inline __m512 curveRunsAt(const CurveRuns& R, __m512i j, __m512 x) {
    const __m512i bucket = _mm512_srli_epi32(j, 11);
    const __m512i first =
        _mm512_permutex2var_epi32(_mm512_load_si512(R.first), bucket, _mm512_load_si512(R.first + 16));
    const __m512i next = _mm512_permutex2var_epi32(_mm512_load_si512(R.next), bucket, _mm512_load_si512(R.next + 16));
    const __m512i r = _mm512_mask_add_epi32(first, _mm512_cmpge_epi32_mask(j, next), first, _mm512_set1_epi32(1));
    const __m512 t = _mm512_sub_ps(x, _mm512_permutexvar_ps(r, _mm512_load_ps(R.xp)));
    const __m512 a = _mm512_permutexvar_ps(r, _mm512_load_ps(R.a)), b = _mm512_permutexvar_ps(r, _mm512_load_ps(R.b)),
                 c = _mm512_permutexvar_ps(r, _mm512_load_ps(R.c)), d = _mm512_permutexvar_ps(r, _mm512_load_ps(R.d));
    const __m512 v =
        _mm512_add_ps(_mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(d, t), c), t), b), t), a);
    return _mm512_min_ps(_mm512_max_ps(v, _mm512_setzero_ps()), _mm512_set1_ps(1.0f));
}

// The one-curve gain at the luminance indices j as gainTableWorker forms it (S / x, 0 at j = 0),
// or, Reciprocal, as colorGainTableWorker forms a channel's (q x S with q = 1 / x, 0 at j = 0).
template <bool Reciprocal>
MP_GRADATION_AVX512 __attribute__((always_inline)) inline __m512 gainRunsAt(const CurveRuns& R, __m512i j) {
    const __m512 x = curvePosition(j);
    const __m512 S = curveRunsAt(R, j, x);
    const __mmask16 lit = _mm512_test_epi32_mask(j, j);
    return Reciprocal ? _mm512_maskz_mul_ps(lit, _mm512_div_ps(_mm512_set1_ps(1.0f), x), S)
                      : _mm512_maskz_div_ps(lit, S, x);
}

// Whether the gains computed from R equal table T's 65536 entries bit for bit.
template <bool Reciprocal>
MP_GRADATION_AVX512 bool gainRunsMatch(const CurveRuns& R, const float* T) {
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __mmask16 differ = 0;
    for (int i = 0; i < 65536; i += 16) {
        const __m512i j = _mm512_add_epi32(_mm512_set1_epi32(i), lane);
        const __m512i g = _mm512_castps_si512(gainRunsAt<Reciprocal>(R, j));
        differ |= _mm512_cmpneq_epi32_mask(g, _mm512_loadu_si512(T + i));
    }
    return differ == 0;
}

// Fills g_curveRuns with the runs of the kept table's curve (points params->p[0]; per channel
// the red one) and checks every gain they give against the table (a few microseconds).
bool computedGainsMatch(const Params* params, bool perChannel) {
    if (!buildCurveRuns(params->p[0], &g_curveRuns)) return false;
    return perChannel ? gainRunsMatch<true>(g_curveRuns, g_gain) : gainRunsMatch<false>(g_curveRuns, g_gain);
}

// The word indices that pick channel k of sixteen interleaved pixels (words 0..47 of two vectors,
// the second loaded zero-extended) into the low halves of sixteen 32-bit lanes, a zero word (48)
// above each; and those that put 48 output words back in their order from the words of red and
// green (0..31) and blue (32 + p).
struct GradationWords {
    alignas(64) u16 pick[3][32];
    alignas(64) u16 put[2][32];
    constexpr GradationWords() : pick(), put() {
        for (int p = 0; p < 16; ++p)
            for (int k = 0; k < 3; ++k) pick[k][2 * p] = (u16)(3 * p + k), pick[k][2 * p + 1] = 48;
        for (int x = 0; x < 48; ++x) put[x / 32][x % 32] = (u16)((x % 3) * 16 + x / 3);
    }
};
constexpr GradationWords kGradationWords;

// The gains of sixteen luminance indices for the AVX-512 rows: read from the gain table (a
// gather), or computed from the curve runs (g_curveRuns, the same bits where the check after the
// table's fill passed).
struct TableGains16 {
    const float* T;
    MP_GRADATION_AVX512 __attribute__((always_inline)) __m512 operator()(__m512i j) const {
        return _mm512_i32gather_ps(j, T, 4);
    }
};
template <bool Reciprocal>
struct CurveGains16 {
    MP_GRADATION_AVX512 __attribute__((always_inline)) __m512 operator()(__m512i j) const {
        return gainRunsAt<Reciprocal>(g_curveRuns, j);
    }
};

// The one-curve simple path on lumr, lumg, lumb with AVX-512, the gains from `gains`, 128 pixels
// at a time in three loops (one loop of all three steps holds too long a chain per pixel for the
// processor to overlap enough of them): the channels of sixteen pixels picked out as floats and
// kept, and their luminance indices; the gains of the indices; then the products, truncated, and
// the samples put back in their order. min(65535, g x c) truncated is the conversion to an
// unsigned 32-bit integer with the pack's unsigned saturation: every gain of the tables (and so
// every computed one) is 0 or positive and at most 1 / (1 x (1 / 65535)) (S lies in 0..1), so
// g x c stays below 2^32. The same products and truncations as gradationPixel, so the same bits.
// Returns the pixels done (a multiple of 16); the caller finishes the row. (Per-channel curves
// that differ keep the AVX2 rows: three gains computed per pixel cost more than their reads.)
template <class Gains>
MP_GRADATION_AVX512 size_t gradationRowAVX512(const Gains& gains, float lr, float lg, float lb, const u16* in,
                                              u16* out, size_t width) {
    constexpr int kStep = 128;
    alignas(64) float fs[3 * kStep];
    alignas(64) int idx[kStep];
    alignas(64) float gain[kStep];
    const __m512i pick0 = _mm512_load_si512(kGradationWords.pick[0]);
    const __m512i pick1 = _mm512_load_si512(kGradationWords.pick[1]);
    const __m512i pick2 = _mm512_load_si512(kGradationWords.pick[2]);
    const __m512i put0 = _mm512_load_si512(kGradationWords.put[0]), put1 = _mm512_load_si512(kGradationWords.put[1]);
    const __m512 wr = _mm512_set1_ps(lr), wg = _mm512_set1_ps(lg), wb = _mm512_set1_ps(lb);
    const __m512i low = _mm512_set1_epi32(0xFFFF);
    const size_t done = width & ~(size_t)15;
    for (size_t x = 0; x < done; x += kStep) {
        const int n = (int)std::min<size_t>(kStep, done - x);
        const u16* src = in + 3 * x;
        u16* dst = out + 3 * x;
        for (int i = 0; i < n; i += 16) {
            const __m512i a = _mm512_loadu_si512(src + 3 * i);
            const __m512i b =
                _mm512_zextsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 3 * i + 32)));
            const __m512 c0 = _mm512_cvtepi32_ps(_mm512_permutex2var_epi16(a, pick0, b));
            const __m512 c1 = _mm512_cvtepi32_ps(_mm512_permutex2var_epi16(a, pick1, b));
            const __m512 c2 = _mm512_cvtepi32_ps(_mm512_permutex2var_epi16(a, pick2, b));
            _mm512_store_ps(fs + 3 * i, c0);
            _mm512_store_ps(fs + 3 * i + 16, c1);
            _mm512_store_ps(fs + 3 * i + 32, c2);
            const __m512 L =
                _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(wr, c0), _mm512_mul_ps(wg, c1)), _mm512_mul_ps(wb, c2));
            _mm512_store_si512(idx + i, _mm512_and_si512(_mm512_cvttps_epi32(L), low));
        }
        for (int i = 0; i < n; i += 16)
            _mm512_store_ps(gain + i, gains(_mm512_load_si512(idx + i)));
        for (int i = 0; i < n; i += 16) {
            const __m512 g = _mm512_load_ps(gain + i);
            __m256i o[3];
            for (int k = 0; k < 3; ++k) {
                const __m512 v = _mm512_mul_ps(g, _mm512_load_ps(fs + 3 * i + 16 * k));
                o[k] = _mm512_cvtusepi32_epi16(_mm512_cvttps_epu32(v));
            }
            const __m512i rg = _mm512_inserti64x4(_mm512_castsi256_si512(o[0]), o[1], 1);
            const __m512i bl = _mm512_castsi256_si512(o[2]);
            _mm512_storeu_si512(dst + 3 * i, _mm512_permutex2var_epi16(rg, put0, bl));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 3 * i + 32),
                                _mm512_castsi512_si256(_mm512_permutex2var_epi16(rg, put1, bl)));
        }
    }
    return done;
}

// Pixels of a step of the AVX2 rows (a multiple of 16).
constexpr int kGradationStep = 128;

// The luminance indices of sixteen pixels at `in` into idx[0..15], in the split's lane order
// (pixels 0..3, 8..11, then 4..7, 12..15), the lines of `in` and `out` asked for ahead.
__attribute__((target("avx2"), always_inline)) inline void gradationIndices16(const u16* in, const u16* out, __m256 wr,
                                                                             __m256 wg, __m256 wb, int* idx) {
    const __m256i low = _mm256_set1_epi32(0xFFFF), zero = _mm256_setzero_si256();
    __m256i c16[3];
    MP_Avx2ReadAhead16(in, out);
    MP_Avx2LoadRGB48x16(in, &c16[0], &c16[1], &c16[2]);
    for (int h = 0; h < 2; ++h) {
        __m256 c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = _mm256_cvtepi32_ps(h ? _mm256_unpackhi_epi16(c16[k], zero) : _mm256_unpacklo_epi16(c16[k], zero));
        const __m256 L =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(wr, c[0]), _mm256_mul_ps(wg, c[1])), _mm256_mul_ps(wb, c[2]));
        _mm256_store_si256(reinterpret_cast<__m256i*>(idx + 8 * h), _mm256_and_si256(_mm256_cvttps_epi32(L), low));
    }
}

// The per-channel simple path on lumr, lumg, lumb with AVX2, kGradationStep pixels at a time in
// three loops: the luminance indices of sixteen pixels from their channels split within the
// 128-bit halves; each pixel's three gains read into a buffer in the samples' interleaved order
// (one 16-byte read of g_gainRGB's layout; the fourth lane is overwritten by the next pixel, so
// no gathers and no transposition); then the products sample by sample; the first loop also
// asks for both pictures' lines 2 KB ahead. The same operations in the same order as
// gradationPixel, so the same bits. Returns the pixels done (a multiple of 16); the caller
// finishes the row.
__attribute__((target("avx2"))) size_t gradationRowAVX2(const float* T, float lr, float lg, float lb, const u16* in,
                                                        u16* out, size_t width) {
    alignas(32) int idx[kGradationStep];
    alignas(32) float gain[3 * kGradationStep + 1];
    // Pixel p of a block of sixteen sits in lane kLane[p] of its indices (the split's order:
    // pixels 0..3, 8..11, then 4..7, 12..15).
    static constexpr int kLane[16] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15};
    const __m256 wr = _mm256_set1_ps(lr), wg = _mm256_set1_ps(lg), wb = _mm256_set1_ps(lb);
    const __m256 top = _mm256_set1_ps(65535.0f);
    const size_t done = width & ~(size_t)15;
    for (size_t x = 0; x < done; x += kGradationStep) {
        const int n = (int)std::min<size_t>(kGradationStep, done - x);
        const u16* src = in + 3 * x;
        u16* dst = out + 3 * x;
        // The loops of a step leave the hardware prefetchers too little time: the first asks ahead.
        for (int i = 0; i < n; i += 16) gradationIndices16(src + 3 * i, dst + 3 * i, wr, wg, wb, idx + i);
        for (int i = 0; i < n; i += 16) {
            // The indices two at a time (one 64-bit read of two lanes): fewer reads in a loop
            // that is mostly reads and stores.
            uint64_t q[8];
            std::memcpy(q, idx + i, sizeof q);
            float* g = gain + 3 * i;
            for (int p = 0; p < 16; ++p) {
                const u32 j = (u32)(q[kLane[p] / 2] >> (kLane[p] % 2 * 32));
                _mm_storeu_ps(g + 3 * p, _mm_loadu_ps(T + 3 * j));
            }
        }
        // min(65535, g x c) as 65535 < x ? 65535 : x, truncated. The curve tables hold values in
        // 0..1 (MP_FillSplineLUT clamps them), so a gain is 0 or a finite positive number and the
        // truncated product lies in 0..65535: its low 16 bits are the value itself, which the
        // unsigned saturation of the pack keeps.
        for (int i = 0; i < 3 * n; i += 16) {
            __m256i o[2];
            for (int h = 0; h < 2; ++h) {
                const __m256 c = _mm256_cvtepi32_ps(
                    _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8 * h))));
                o[h] = _mm256_cvttps_epi32(_mm256_min_ps(top, _mm256_mul_ps(_mm256_load_ps(gain + i + 8 * h), c)));
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                                _mm256_permute4x64_epi64(_mm256_packus_epi32(o[0], o[1]), 0xD8));
        }
    }
    return done;
}

// What the one-curve AVX2 rows may take as given, from the gain table (kept with it): Scaled
// when every gain g is 0 or a normal float with |g| below 2^100, so that g 2^23 is exact and a
// product with a sample can be one fused operation on the sample's word (MP_Avx2ScaledWordsLo/
// Hi's trick); Unclamped when moreover |g| x 65535 stays below 2^31 for every gain, so that no
// product of a sample reaches 2^31 (rounding is monotonic) and the white clamp min(65535, x) can
// be left to the conversion and the unsigned saturation of the pack (a NaN gain fails both).
struct GainRange {
    bool scaled = false, unclamped = false;
};
GainRange g_gainRange;
// The first gain table times 2^23 (exact where .scaled), for the one-curve AVX2 rows' fused
// products; filled and kept with g_gain.
alignas(64) float g_gainScaled[65536];

GainRange gainRangeOf(const float* T) {
    bool scaled = true, unclamped = true;
    for (int i = 0; i < 65536; ++i) {
        const float a = std::fabs(T[i]);
        scaled = scaled && a < 0x1p100f && (a == 0.0f || a >= 0x1p-126f);
        unclamped = unclamped && a * 65535.0f < 2147483648.0f;
    }
    return {scaled, scaled && unclamped};
}

// Luminance weights whose scaled forms w 2^23 are exact (0 or normal with |w| below 2^100), or
// not finite (a weight of infinity or NaN makes its term infinity or not a number in the
// product and not a number in the fused form: the index of either is 0).
bool scaledWeights(float lr, float lg, float lb) {
    const auto ok = [](float w) {
        const float a = std::fabs(w);
        return !(a < INFINITY) || (a < 0x1p100f && (a == 0.0f || a >= 0x1p-126f));
    };
    return ok(lr) && ok(lg) && ok(lb);
}

// Luminance weights for which no pixel's luminance index wraps: none below 0 (nor not a
// number) and white's luminance, formed as the rows form every pixel's, below 65536. Products
// and sums of floats that are not below 0 are monotonic under rounding, so every pixel's
// luminance then lies in 0..white's and its truncation is the index itself; the rows then leave
// out the mask to the low 16 bits.
bool luminanceBelowWrap(float lr, float lg, float lb) {
    if (!(lr >= 0.0f && lg >= 0.0f && lb >= 0.0f)) return false;
    const float r = lr * 65535.0f, g = lg * 65535.0f, b = lb * 65535.0f;
    const float white = (r + g) + b;
    return white < 65536.0f;
}

// The one-curve simple path on lumr, lumg, lumb with AVX2 and FMA, kGradationStep pixels at a
// time in two loops: the channels of sixteen pixels split within the 128-bit halves in the
// rotated lane order (MP_Avx2LoadRGB48x16Rotated: a lane's three channels are one pixel's and
// nothing in between moves lanes, so the order only has to match the store's), each word put
// under the exponent of 1 (the float 1 + k 2^-23) and kept in a buffer, and the luminance
// indices in the same lane order, each weight's product one fused operation on those floats
// with the weight times 2^23 (MP_Avx2ScaledWordsLo/Hi's trick: the same float as the conversion
// and the product); then per eight lanes the gains times 2^23 read from Ts (g_gainScaled, the
// indices two at a time), the three products as fused operations on the kept floats and the
// samples put back in their order (MP_Avx2StoreRGB48x16Rotated). No sample is converted, and
// the products need no multiplier of their own. The first loop also asks for both pictures'
// lines 2 KB ahead. Needs GainRange::scaled and scaledWeights; Clamp keeps min(65535, x) where
// the table is not .unclamped, Wrap the indices' mask to their low 16 bits where
// luminanceBelowWrap fails. The same products and truncations as gradationPixel, so the same
// bits. Returns the pixels done (a multiple of 16); the caller finishes the row.
template <bool Clamp, bool Wrap>
__attribute__((target("avx2,fma"))) size_t gradationOneRowAVX2(const float* Ts, float lr, float lg, float lb,
                                                               const u16* in, u16* out, size_t width) {
    alignas(32) float fs[3 * kGradationStep];
    alignas(32) int idx[kGradationStep];
    const __m256 wr = MP_Avx2WordScaleOf(lr), wg = MP_Avx2WordScaleOf(lg), wb = MP_Avx2WordScaleOf(lb);
    const __m256 top = _mm256_set1_ps(65535.0f);
    const __m256i one = _mm256_set1_epi16(0x3f80), low = _mm256_set1_epi32(0xFFFF);
    const size_t done = width & ~(size_t)15;
    for (size_t x = 0; x < done; x += kGradationStep) {
        const int n = (int)std::min<size_t>(kGradationStep, done - x);
        const u16* src = in + 3 * x;
        u16* dst = out + 3 * x;
        for (int i = 0; i < n; i += 16) {
            __m256i c16[3];
            MP_Avx2ReadAhead16(src + 3 * i, dst + 3 * i);
            MP_Avx2LoadRGB48x16Rotated(src + 3 * i, &c16[0], &c16[1], &c16[2]);
            float* keep = fs + 3 * i;
            for (int h = 0; h < 2; ++h) {
                __m256 u[3];
                for (int k = 0; k < 3; ++k) {
                    u[k] = _mm256_castsi256_ps(h ? _mm256_unpackhi_epi16(c16[k], one) : _mm256_unpacklo_epi16(c16[k], one));
                    _mm256_store_ps(keep + 8 * (3 * h + k), u[k]);
                }
                const __m256 L = _mm256_add_ps(_mm256_add_ps(_mm256_fmsub_ps(u[0], wr, wr), _mm256_fmsub_ps(u[1], wg, wg)),
                                               _mm256_fmsub_ps(u[2], wb, wb));
                const __m256i j = _mm256_cvttps_epi32(L);
                _mm256_store_si256(reinterpret_cast<__m256i*>(idx + i + 8 * h), Wrap ? _mm256_and_si256(j, low) : j);
            }
        }
        for (int i = 0; i < n; i += 16) {
            __m256i o[3][2];
            for (int h = 0; h < 2; ++h) {
                uint64_t q[4];
                std::memcpy(q, idx + i + 8 * h, sizeof q);
                const __m256 G = _mm256_setr_ps(Ts[(u32)q[0]], Ts[q[0] >> 32], Ts[(u32)q[1]], Ts[q[1] >> 32],
                                                Ts[(u32)q[2]], Ts[q[2] >> 32], Ts[(u32)q[3]], Ts[q[3] >> 32]);
                for (int k = 0; k < 3; ++k) {
                    const __m256 v = _mm256_fmsub_ps(_mm256_load_ps(fs + 3 * i + 8 * (3 * h + k)), G, G);
                    // min(65535, g x c) as 65535 < x ? 65535 : x, truncated (in 0..65535, see
                    // gradationRowAVX2, which the unsigned saturation of the pack keeps).
                    o[k][h] = _mm256_cvttps_epi32(Clamp ? _mm256_min_ps(top, v) : v);
                }
            }
            MP_Avx2StoreRGB48x16Rotated(dst + 3 * i, o[0][0], o[0][1], o[1][0], o[1][1], o[2][0], o[2][1]);
        }
    }
    return done;
}

// Rows of the simple path (no regions, blend mode or opacity): the gain at the pixel's
// luminance times each sample. The weights are read only when Weighted.
template <bool PerChannel, bool Weighted>
void gradationFastRows(const MP_FilterJobContext& c, u32 ystart, u32 yend) {
    const size_t W = c.width;
    const float* T = c.ftable;
    const float lr = c.params->lumr, lg = c.params->lumg, lb = c.params->lumb;
    const float inv = 1.0f / 32767.0f;
    // The SSE2 rows are a vector path: at the Scalar level the one-pixel form runs alone.
    const bool eight = !Weighted && MP_FrameVectorPathsEnabled();
    const bool wide = MP_PointUseAVX512();
    const bool avx2 = MP_FrameUseAVX2() && MP_PointUseAVX2();
    // The one-curve AVX2 rows need FMA and gains and weights in the fused products' range;
    // otherwise the SSE2 rows run.
    const bool oneFma = !PerChannel && MP_FrameHasFMA() && g_gainRange.scaled && scaledWeights(lr, lg, lb);
    const bool wrap = !luminanceBelowWrap(lr, lg, lb);
    const bool computed = wide && g_computedGains == ComputedGains::Yes;
    for (u32 y = ystart; y < yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* wt = Weighted ? c.weights + (size_t)y * W * 3 : nullptr;
        u16* out = c.destination + (size_t)y * W * 3;
        size_t x = 0;
        if (!Weighted && !PerChannel && computed) {
            x = g_gainPerChannel ? gradationRowAVX512(CurveGains16<true>{}, lr, lg, lb, in, out, W)
                                 : gradationRowAVX512(CurveGains16<false>{}, lr, lg, lb, in, out, W);
            in += 3 * x, out += 3 * x;
        } else if (!Weighted && !PerChannel && wide) {
            x = gradationRowAVX512(TableGains16{T}, lr, lg, lb, in, out, W);
            in += 3 * x, out += 3 * x;
        } else if (!Weighted && avx2 && (PerChannel || oneFma)) {
            if (PerChannel)
                x = gradationRowAVX2(g_gainRGB, lr, lg, lb, in, out, W);
            else if (g_gainRange.unclamped)
                x = wrap ? gradationOneRowAVX2<false, true>(g_gainScaled, lr, lg, lb, in, out, W)
                         : gradationOneRowAVX2<false, false>(g_gainScaled, lr, lg, lb, in, out, W);
            else
                x = wrap ? gradationOneRowAVX2<true, true>(g_gainScaled, lr, lg, lb, in, out, W)
                         : gradationOneRowAVX2<true, false>(g_gainScaled, lr, lg, lb, in, out, W);
            in += 3 * x, out += 3 * x;
        }
        if (eight) {
            MP_NoteVectorPath();  // where the rows run, so that a choice past the check shows too
            const __m128 w[3] = {_mm_setr_ps(lr, lg, lb, lr), _mm_setr_ps(lg, lb, lr, lg), _mm_setr_ps(lb, lr, lg, lb)};
            for (; x + 8 <= W; x += 8, in += 24, out += 24) gradationEight<PerChannel>(T, w, in, out);
        }
        for (; x < W; ++x, in += 3, out += 3) {
            float L;
            if (Weighted) {
                L = (float)((int)wt[0] * in[0] + (int)wt[1] * in[1] + (int)wt[2] * in[2]) * inv;
                wt += 3;
            } else {
                L = lr * (float)in[0] + lg * (float)in[1] + lb * (float)in[2];
            }
            gradationPixel<PerChannel>(T, (u16)(int)L, in, out);
        }
    }
}

// Context: ftable the gain tables, weights the pre-smoothing weights (tone curve only).
template <bool PerChannel, bool Full>
void gradationWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const size_t W = c.width;
    const float* T = c.ftable;
    const bool weighted = !PerChannel && c.weights && MP_UI_GetSupersampling() > 0;
    const float inv = 1.0f / 32767.0f;
    if (!Full) {
        if (weighted)
            gradationFastRows<PerChannel, true>(c, job.ystart, job.yend);
        else
            gradationFastRows<PerChannel, false>(c, job.ystart, job.yend);
        return;
    }
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* wt = weighted ? c.weights + (size_t)y * W * 3 : nullptr;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float E[3] = {S[0], S[1], S[2]};
            const float w = MP_FrameRegionWeight((int)x, (int)y, c);
            if (w > 0.0f) {
                float L;
                if (weighted) {
                    L = (wt[0] * inv * S[0] + wt[1] * inv * S[1] + wt[2] * inv * S[2]) * 65535.0f;
                } else {
                    L = (p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2]) * 65535.0f;
                }
                const u16 j = (u16)(int)L;
                for (int k = 0; k < 3; ++k) E[k] = std::min((PerChannel ? T[k * 65536 + j] : T[j]) * S[k], 1.0f);
                MP_FrameFinalMix(S, E, 1.0f, w, c);
            }
            if (weighted) wt += 3;
            for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(E[k]);
        }
    }
}

// Tonal range adjustment: the gain at the pixel's luminance index trunc(l x 65535) mod 65536,
// l in 0..1 from lumr, lumg, lumb or the pre-smoothing weights (x 1/32767); each channel
// min(k x c, 1) with c = sample x (1/65535).
template <bool Full>
void adjustLuminanceWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const size_t W = c.width;
    const float* T = c.ftable;
    const bool weighted = c.weights && MP_UI_GetSupersampling() > 0;
    const float inv = 1.0f / 32767.0f;
    const float lr = p->lumr, lg = p->lumg, lb = p->lumb;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* wt = weighted ? c.weights + (size_t)y * W * 3 : nullptr;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float E[3] = {S[0], S[1], S[2]};
            const float w = Full ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            if (w > 0.0f) {
                float L;
                if (weighted)
                    L = wt[0] * inv * S[0] + wt[1] * inv * S[1] + wt[2] * inv * S[2];
                else
                    L = lr * S[0] + lg * S[1] + lb * S[2];
                const float k = T[(u32)(int)(L * 65535.0f) & 0xFFFFu];
                for (int i = 0; i < 3; ++i) E[i] = std::min(k * S[i], 1.0f);
                if (Full) MP_FrameFinalMix(S, E, 1.0f, w, c);
            }
            if (weighted) wt += 3;
            for (int i = 0; i < 3; ++i) out[i] = MP_FrameToSample(E[i]);
        }
    }
}

// The unmixed rows of the tonal range adjustment in vector lanes: the luminance index, the gain
// looked up in a loop of its own, min(k x c, 1) and the store, the worker's operations in its
// order (so the same samples).
template <bool Weighted>
struct AdjustLuminanceRows {
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        alignas(32) float s[3][MP_POINT_CHUNK], w[3][MP_POINT_CHUNK], k[MP_POINT_CHUNK];
        alignas(32) int j[MP_POINT_CHUNK], o[3][MP_POINT_CHUNK];
        const u16* wt = Weighted ? c.weights + (in - c.source) : nullptr;
        for (int i = 0; i < n; ++i)
            for (int z = 0; z < 3; ++z) {
                s[z][i] = in[3 * i + z] * MP_SAMPLE_SCALE;
                if (Weighted) w[z][i] = wt[3 * i + z];
            }
        const int n8 = MP_LaneRound(n);
        for (int i = n; i < n8; ++i)
            for (int z = 0; z < 3; ++z) s[z][i] = w[z][i] = 0.0f;
        const Params* p = c.params;
        const MP_LaneF lr = MP_LaneSet(p->lumr), lg = MP_LaneSet(p->lumg), lb = MP_LaneSet(p->lumb);
        const MP_LaneF inv = MP_LaneSet(1.0f / 32767.0f), c65535 = MP_LaneSet(65535.0f);
        for (int i = 0; i < n8; i += MP_LANES) {
            const MP_LaneF S0 = MP_LaneLoad(&s[0][i]), S1 = MP_LaneLoad(&s[1][i]), S2 = MP_LaneLoad(&s[2][i]);
            MP_LaneF L;
            if (Weighted)
                L = MP_LaneLoad(&w[0][i]) * inv * S0 + MP_LaneLoad(&w[1][i]) * inv * S1 + MP_LaneLoad(&w[2][i]) * inv * S2;
            else
                L = lr * S0 + lg * S1 + lb * S2;
            MP_LaneStoreI(&j[i], MP_LaneTrunc(L * c65535) & MP_LaneSetI(0xFFFF));
        }
        const float* T = c.ftable;
        for (int i = 0; i < n; ++i) k[i] = T[j[i]];
        for (int i = n; i < n8; ++i) k[i] = 0.0f;
        const MP_LaneF zero = MP_LaneSet(0.0f), one = MP_LaneSet(1.0f);
        for (int i = 0; i < n8; i += MP_LANES) {
            const MP_LaneF K = MP_LaneLoad(&k[i]);
            for (int z = 0; z < 3; ++z) {
                const MP_LaneF e = K * MP_LaneLoad(&s[z][i]);
                const MP_LaneF E = MP_LaneSel(one < e, one, e);  // std::min(e, 1)
                // MP_FrameToSample
                const MP_LaneF v = MP_LaneSel(E > zero, MP_LaneSel(E < one, E, one), zero);
                MP_LaneStoreI(&o[z][i], MP_LaneTrunc(v * c65535));
            }
        }
        for (int i = 0; i < n; ++i) {
            out[3 * i] = (u16)o[0][i];
            out[3 * i + 1] = (u16)o[1][i];
            out[3 * i + 2] = (u16)o[2][i];
        }
    }
};

void adjustLuminanceFastWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (c.weights && MP_UI_GetSupersampling() > 0) MP_PointChunkWorker<AdjustLuminanceRows<true>>(job);
    else MP_PointChunkWorker<AdjustLuminanceRows<false>>(job);
}

// Gain table of the tonal range adjustment on the calling thread: the natural spline through
// (0, 0), (j/9, p[j-1][0]) for j = 1..8 and (1, 1), divided by i/65535 (entry 0 is 0).
void adjustLuminanceTable(const Params* p, float* T) {
    static const float xs[10] = {0.0f,       0.1111111f, 0.2222222f, 0.3333333f, 0.4444444f,
                                 0.5555556f, 0.6666667f, 0.7777778f, 0.8888889f, 1.0f};
    float ys[10];
    ys[0] = 0.0f;
    for (int j = 1; j <= 8; ++j) ys[j] = p->p[j - 1][0];
    ys[9] = 1.0f;
    MP_CalcCurveTable(0.0f, 1.0f, 65535, T, 10, xs, ys);
    T[0] = 0.0f;
    for (int i = 1; i < 65536; ++i) T[i] = T[i] / ((float)i * MP_SAMPLE_SCALE);
}

enum Kind { kTone, kLogTone, kColor, kLogColor, kAdjust };

int runGradation(Kind kind, int width, int height, u16* src, u16* dst, int sb, int db, Params* caller) {
    int rc = MP_FrameCheck(width, height, src, dst, caller);
    if (rc != MP_SUCCESS) return rc;
    const bool log = kind == kLogTone || kind == kLogColor;
    const bool perChannel = kind == kColor || kind == kLogColor;
    Params own;
    Params* params = caller;
    if (log) {
        own = *caller;
        for (int s = 0; s < (perChannel ? 3 : 1); ++s)
            for (int j = 0; j < 12; ++j) own.p[s][j] *= own.p[s][j];
        params = &own;
    }
    const bool adjust = kind == kAdjust;
    // With two buffers the rows go straight into the destination (a point filter reads only
    // the pixel it writes); in place the output block keeps the source until every row ran.
    const bool direct = src != dst;
    MP_FrameScope scope;
    u16* out = dst;
    if (!direct && !(out = scope.output(width, height))) return MP_OUTOFMEMORY;

    MP_FrameWeightBuffer weights;
    if (!perChannel) {
        rc = weights.prepare(0.25f, src, width, height, sb, db);
        if (rc == MP_ABORTED) return rc;
        // The plain tone curve runs on lumr, lumg, lumb without its weights.
        if (rc == MP_OUTOFMEMORY && (log || adjust)) return rc;
    }
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.curveSlot = -1;
    c.geometrySlot = adjust ? 9 : (perChannel ? 4 : 2);
    MP_FrameReadCombo(params, adjust ? 8 : (perChannel ? 3 : 1), &c.blendMode, &c.opacity);
    rc = MP_PrepareGeometrySets(width, height, c.geometrySlot, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;

    // The settings the gain tables are made of: the kind of table and its curve points (squared
    // for the logarithmic forms) or the adjustment's sliders.
    float key[1 + 3 * 12];
    int keyed = 0;
    key[keyed++] = adjust ? 2.0f : (perChannel ? 1.0f : 0.0f);
    if (adjust)
        for (int j = 0; j < 8; ++j) key[keyed++] = params->p[j][0];
    else
        for (int s = 0; s < (perChannel ? 3 : 1); ++s)
            for (int j = 0; j < 12; ++j) key[keyed++] = params->p[s][j];
    if (!g_gainKey.matches(key, keyed)) {
        g_gainKey.clear();
        g_computedGains = ComputedGains::Unchecked;
        g_gainPerChannel = perChannel;
        MP_JobContext = c;
        if (adjust) {
            adjustLuminanceTable(params, g_gain);
        } else {
            rc = MP_FrameTablePass(perChannel ? colorGainTableWorker : gainTableWorker, params, MP_FrameTableJobs());
            if (rc != MP_SUCCESS) return rc;
        }
        g_gainRange = gainRangeOf(g_gain);
        if (g_gainRange.scaled)
            for (int i = 0; i < 65536; ++i) g_gainScaled[i] = g_gain[i] * 0x1p23f;
        g_gainKey.keep(key, keyed);
    }
    // Three per-channel curves with the same points (bit for bit) make three equal gain tables:
    // the one-curve rows on the red table then give the same samples with one read a pixel.
    // (The per-channel kinds have no pre-smoothing weights, so those rows run on lumr, lumg,
    // lumb as the per-channel ones do.)
    const bool oneTable = perChannel && std::memcmp(params->p[0], params->p[1], 12 * sizeof(float)) == 0 &&
                          std::memcmp(params->p[0], params->p[2], 12 * sizeof(float)) == 0;
    // The one-curve AVX-512 rows compute the gains where they match the kept table (checked once
    // a fill, at the first run on that level).
    if (!adjust && (!perChannel || oneTable) && g_computedGains == ComputedGains::Unchecked && MP_PointUseAVX512())
        g_computedGains = computedGainsMatch(params, perChannel) ? ComputedGains::Yes : ComputedGains::No;
    c.source = src;
    c.destination = out;
    c.ftable = g_gain;
    c.weights = weights.data();
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    MP_TaskFunc worker = perChannel && !oneTable
                             ? (full ? gradationWorker<true, true> : gradationWorker<true, false>)
                             : (full ? gradationWorker<false, true> : gradationWorker<false, false>);
    if (adjust) worker = full ? adjustLuminanceWorker<true> : adjustLuminanceFastWorker;
    // The plain tone curve is the engine's tone-curve service: one pass, one report at the end.
    if (direct) {
        rc = MP_FrameCompletePasses(worker, params, height, kind == kTone, kind == kTone ? 0 : 8);
    } else {
        rc = kind == kTone ? MP_FrameOnePass(worker, params, height) : MP_FrameRowPasses(worker, params, height);
        rc = MP_FrameFinish(rc, out, dst, width, height);
    }
    if (rc == MP_SUCCESS && kind == kTone) MP_FrameReportDone();
    return rc;
}

}  // namespace

bool MP_GradationGainsComputed() { return g_computedGains == ComputedGains::Yes; }

int MP_calcPixelGradationLagrange(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runGradation(kTone, width, height, src, dst, sb, db, params);
}
int MP_calcPixelLogGradationLagrange(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runGradation(kLogTone, width, height, src, dst, sb, db, params);
}
int MP_calcPixelColorGradation(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runGradation(kColor, width, height, src, dst, sb, db, params);
}
int MP_calcPixelLogColorGradation(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runGradation(kLogColor, width, height, src, dst, sb, db, params);
}
int MP_calcPixelAdjustLuminance(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runGradation(kAdjust, width, height, src, dst, sb, db, params);
}
