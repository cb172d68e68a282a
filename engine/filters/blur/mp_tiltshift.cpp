// Tilt shift: pixels on a straight focus line stay sharp; the farther a pixel lies from the line,
// the more it is replaced by the plain mean of its neighbourhood (sampled on the step grid). A
// colour curve then changes the colour balance while keeping each pixel's channel sum.
//
// The neighbourhood sums are integer sums of the samples on the step grid of each kernel row. A
// row prefix taken in steps of the grid (entry x = sample x + entry x - step) gives each row's sum
// as the difference of two entries, the same integers as adding the samples one by one; the
// entries wrap modulo 2^32, which leaves every difference of at most 1001 samples exact.
//
// The prefix rows are padded: entries left of the image are 0 and entries right of it repeat the
// entry a step before (samples outside the image count as 0). There a kernel row's sum is the
// difference of the entries at x + hi and x + lo for every pixel, edges included, and the padded
// count row (the same prefix over ones) gives the number of samples the same way; the AVX2 rows
// use that for eight pixels at a time.
//
// Context: i[0] radius r, i[1] step, i[2] the padded row length and i[3] the left padding (in
// pixels of three entries); f[0] x1, f[1] y1, f[2] dx, f[3] dy, f[4] squared line length L (0.001
// for coinciding points, which then measure from the point), f[5] 1 / width. The prefix rows are
// g_tiltShiftPrefix, the count row g_tiltShiftCount; MP_LevelTable holds the colour curve,
// MP_ShapeTable the blur amount over the doubled distance.
#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "core/mp_simd_level.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "framework/mp_drivers.h"

namespace {

u32* g_tiltShiftPrefix = nullptr;  // height padded prefix rows (3 entries a pixel) of the running driver
const i32* g_tiltShiftCount = nullptr;  // the padded count row at column 0

// The prefix row of image row y at column 0 (entry 3 x column + channel).
inline u32* tiltShiftRow(const MP_FilterJobContext& c, int y) {
    return g_tiltShiftPrefix + ((size_t)y * (size_t)c.i[2] + (size_t)c.i[3]) * 3;
}

// f[6] sharpness, f[7] colour exponent c, f[8] 1 / (ln 2)^c.
void tiltShiftTablesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float v = (float)i * MP_SAMPLE_SCALE;
        MP_LevelTable[i] = powf(logf(v + 1.0f), c.f[7]) * c.f[8];
        MP_ShapeTable[i] = powf(v, c.f[6]);
    }
}

// P[i] = in[i] + P[i - L] for i < n with a lag of L entries (P[i - L] of the padding at first),
// L running sums in registers.
template <size_t L>
void tiltShiftPrefixRunning(const u16* in, u32* P, size_t n) {
    u32 run[L];
    for (size_t j = 0; j < L; ++j) run[j] = P[(ptrdiff_t)j - (ptrdiff_t)L];
    size_t i = 0;
    for (; i + L <= n; i += L)
        for (size_t j = 0; j < L; ++j) P[i + j] = run[j] = in[i + j] + run[j];
    for (; i < n; ++i) P[i] = in[i] + P[i - L];
}

// The same with a lag of at least eight entries, eight entries at a time.
__attribute__((target("avx2"))) void tiltShiftPrefixWide(const u16* in, u32* P, size_t n, size_t lag) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + i - lag));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(P + i), _mm256_add_epi32(s, before));
    }
    for (; i < n; ++i) P[i] = in[i] + P[i - lag];
}

// Prefix rows in steps of the grid: P[x] = S[x] + P[x - step] per channel (modulo 2^32), 0 left of
// the image, P[x - step] right of it.
void tiltShiftPrefixWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t n = (size_t)c.width * 3, lag = (size_t)c.i[1] * 3, pad = (size_t)c.i[3] * 3;
    const size_t right = (size_t)c.i[2] * 3 - pad - n;
    const bool wide = lag >= 8 && MP_SimdLevelInUse() >= MP_SimdLevel::AVX2;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * n;
        u32* P = tiltShiftRow(c, (int)y);
        std::fill(P - pad, P, 0u);
        if (lag == 3) {
            tiltShiftPrefixRunning<3>(in, P, n);
        } else if (lag == 6) {
            tiltShiftPrefixRunning<6>(in, P, n);
        } else if (wide) {
            tiltShiftPrefixWide(in, P, n, lag);
        } else {
            for (size_t i = 0; i < n; ++i) P[i] = in[i] + P[(ptrdiff_t)i - (ptrdiff_t)lag];
        }
        for (size_t i = n; i < n + right; ++i) P[i] = P[i - lag];
    }
}

// Blur amount at (x, y): the shape table over min(2 x distance from the line, 1).
inline float tiltShiftAmount(const MP_FilterJobContext& c, int x, int y) {
    const float u = (float)x * c.f[5], v = (float)y / (float)c.height;
    const float lambda = ((u - c.f[0]) * c.f[2] + (v - c.f[1]) * c.f[3]) / c.f[4];
    const float ex = u - (c.f[0] + lambda * c.f[2]), ey = v - (c.f[1] + lambda * c.f[3]);
    const float dist = sqrtf(ex * ex + ey * ey);
    return MP_ShapeTable[(int)(MP_MinF(2.0f * dist, 1.0f) * 65535.0f)];
}

// Mean of the neighbourhood on the step grid (rows and columns start at -r and -lx, moved in
// whole steps into the image at the top and left, and end at the bottom and right edge), in
// 0..1 units; false when the grid misses every pixel (a half-width below the step at the edge).
inline bool tiltShiftMean(const MP_FilterJobContext& c, int x, int y, float M[3]) {
    const int W = (int)c.width, H = (int)c.height, r = c.i[0], s = c.i[1];
    const Params* p = c.params;
    int y1 = -r;
    if (y + y1 < 0) y1 += (-(y + y1) + s - 1) / s * s;
    const int y2 = y + r >= H - 1 ? H - 1 - y : r;
    u64 sum[3] = {0, 0, 0};
    u64 count = 0;
    for (int ky = y1; ky <= y2; ky += s) {
        const int w = p->lx[500 + ky];
        int x1 = -w;
        if (x + x1 < 0) x1 += (-(x + x1) + s - 1) / s * s;
        const int x2 = x + w >= W - 1 ? W - 1 - x : w;
        if (x1 > x2) continue;
        const int n = (x2 - x1) / s + 1;
        const u32* row = tiltShiftRow(c, y + ky);
        const u32* hi = row + (size_t)(x + x1 + (n - 1) * s) * 3;
        const int before = x + x1 - s;
        if (before >= 0) {
            const u32* lo = row + (size_t)before * 3;
            for (int k = 0; k < 3; ++k) sum[k] += (u32)(hi[k] - lo[k]);
        } else {
            for (int k = 0; k < 3; ++k) sum[k] += hi[k];
        }
        count += (u64)n;
    }
    if (count == 0) return false;
    const float scale = MP_SAMPLE_SCALE / (float)count;
    for (int k = 0; k < 3; ++k) M[k] = (float)sum[k] * scale;
    return true;
}

// The kernel rows of one image row y for the pixels whose every kernel row lies inside the image
// with the entry before its first column: columns xa .. xb. There each kernel row's sum is the
// difference of the prefix entries at x + hi and x + lo, and the sample count is fixed (count).
// In the padded rows the same differences hold for every column (lanes: whether the AVX2 rows
// may use them, that is every half-width lies in 0 .. 500 and every lane's sums stay below 2^31).
struct TiltShiftRowPlan {
    int rows = 0;
    const u32* row[1001];
    int lo[1001], hi[1001];
    const u32* loRow[1001];  // row + 3 lo and row + 3 hi (the AVX2 rows)
    const u32* hiRow[1001];
    long long xa = 0, xb = -1;
    float scale = 0.0f;
    u64 count = 0;
    bool lanes = false;
};

void tiltShiftPlan(const MP_FilterJobContext& c, int y, TiltShiftRowPlan* plan) {
    const int W = (int)c.width, H = (int)c.height, r = c.i[0], s = c.i[1];
    int y1 = -r;
    if (y + y1 < 0) y1 += (-(y + y1) + s - 1) / s * s;
    const int y2 = y + r >= H - 1 ? H - 1 - y : r;
    int reach = 0;
    u64 count = 0;
    bool inRange = true;
    plan->rows = 0;
    for (int ky = y1; ky <= y2; ky += s) {
        const int w = c.params->lx[500 + ky];
        const int n = (2 * w) / s + 1;
        inRange = inRange && w >= 0 && w <= 500;
        plan->row[plan->rows] = tiltShiftRow(c, y + ky);
        if (inRange) {
            plan->loRow[plan->rows] = plan->row[plan->rows] + (ptrdiff_t)(-w - s) * 3;
            plan->hiRow[plan->rows] = plan->row[plan->rows] + (ptrdiff_t)(-w + (n - 1) * s) * 3;
        }
        plan->lo[plan->rows] = -w - s;
        plan->hi[plan->rows] = -w + (n - 1) * s;
        ++plan->rows;
        reach = std::max(reach, w);
        count += (u64)n;
    }
    plan->xa = (long long)reach + s;
    plan->xb = (long long)W - 2 - reach;
    plan->scale = count ? MP_SAMPLE_SCALE / (float)count : 0.0f;
    plan->count = count;
    // A lane's count is at most the plan's, and 32768 x 65535 < 2^31.
    plan->lanes = inRange && count <= 32768;
    if (count == 0) plan->xb = plan->xa - 1;
}

inline void tiltShiftPlannedMean(const TiltShiftRowPlan& plan, int x, float M[3]) {
    u64 sum[3] = {0, 0, 0};
    for (int k = 0; k < plan.rows; ++k) {
        const u32* hi = plan.row[k] + (size_t)(x + plan.hi[k]) * 3;
        const u32* lo = plan.row[k] + (size_t)(x + plan.lo[k]) * 3;
        sum[0] += (u32)(hi[0] - lo[0]);
        sum[1] += (u32)(hi[1] - lo[1]);
        sum[2] += (u32)(hi[2] - lo[2]);
    }
    for (int k = 0; k < 3; ++k) M[k] = (float)sum[k] * plan.scale;
}

// E of (x, y) for the source S (0..1): three mixes toward the mean, then the colour curve with
// the channel sum kept.
inline void tiltShiftEffect(const MP_FilterJobContext& c, const TiltShiftRowPlan& plan, int x, int y,
                            const float S[3], float E[3]) {
    const float b = tiltShiftAmount(c, x, y);
    if (b > 0.025f) {
        float M[3] = {S[0], S[1], S[2]};
        if (x >= plan.xa && x <= plan.xb)
            tiltShiftPlannedMean(plan, x, M);
        else
            tiltShiftMean(c, x, y, M);
        for (int k = 0; k < 3; ++k) {
            const float mb = M[k] * b, keep = 1.0f - b;
            E[k] = ((S[k] * keep + mb) * keep + mb) * keep + mb;
        }
    } else {
        E[0] = S[0], E[1] = S[1], E[2] = S[2];
    }
    const float l1 = E[0] + E[1] + E[2];
    float T[3];
    for (int k = 0; k < 3; ++k) T[k] = MP_LevelTable[(u32)(int)(E[k] * 65535.0f) & 0xFFFFu];
    const float l2 = T[0] + T[1] + T[2];
    const float f = l2 > 0.0f ? l1 / l2 : 1.0f;
    for (int k = 0; k < 3; ++k) E[k] = MP_MinF(T[k] * f, 1.0f);
}

#define TILT_AVX2 __attribute__((target("avx2")))

// Entries a[0..7] - z[0..7] modulo 2^32.
TILT_AVX2 inline __m256i tiltShiftDiff8(const void* a, const void* z) {
    return _mm256_sub_epi32(_mm256_loadu_si256(static_cast<const __m256i*>(a)),
                            _mm256_loadu_si256(static_cast<const __m256i*>(z)));
}

// The kernel rows' sums of the eight pixels x .. x+7 as differences of the padded prefix entries;
// the entries run r g b r g b ...: s0 holds r0 g0 b0 r1 g1 b1 r2 g2, s1 b2 r3 g3 b3 r4 g4 b4 r5,
// s2 g5 b5 r6 g6 b6 r7 g7 b7. With Counted the sample counts too (from the padded count row).
template <bool Counted>
TILT_AVX2 inline void tiltShiftRowSums8(const TiltShiftRowPlan& plan, int x, __m256i* s0, __m256i* s1, __m256i* s2,
                                        __m256i* n) {
    __m256i a = _mm256_setzero_si256(), b = a, d = a, m = a;
    const size_t at = (size_t)x * 3;
    for (int k = 0; k < plan.rows; ++k) {
        const u32* hi = plan.hiRow[k] + at;
        const u32* lo = plan.loRow[k] + at;
        a = _mm256_add_epi32(a, tiltShiftDiff8(hi, lo));
        b = _mm256_add_epi32(b, tiltShiftDiff8(hi + 8, lo + 8));
        d = _mm256_add_epi32(d, tiltShiftDiff8(hi + 16, lo + 16));
        if (Counted) {
            const i32* count = g_tiltShiftCount + x;
            m = _mm256_add_epi32(m, tiltShiftDiff8(count + plan.hi[k], count + plan.lo[k]));
        }
    }
    *s0 = a, *s1 = b, *s2 = d, *n = m;
}

// Pixels a chunk of the AVX2 rows: each of its three steps runs over the chunk, so that the
// independent blocks of eight overlap the long chains (division, root, table reads) of a block.
constexpr int kTiltShiftChunk = 256;

// Blur amounts of tiltShiftAmount for the eight pixels x .. x+7 of the row at v = y / height.
TILT_AVX2 inline __m256 tiltShiftAmount8(const MP_FilterJobContext& c, int x, float v) {
    const __m256 u = _mm256_mul_ps(
        _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7))),
        _mm256_set1_ps(c.f[5]));
    const __m256 x1 = _mm256_set1_ps(c.f[0]), dx = _mm256_set1_ps(c.f[2]), dy = _mm256_set1_ps(c.f[3]);
    const __m256 lambda = _mm256_div_ps(
        _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(u, x1), dx), _mm256_set1_ps((v - c.f[1]) * c.f[3])),
        _mm256_set1_ps(c.f[4]));
    const __m256 ex = _mm256_sub_ps(u, _mm256_add_ps(x1, _mm256_mul_ps(lambda, dx)));
    const __m256 ey =
        _mm256_sub_ps(_mm256_set1_ps(v), _mm256_add_ps(_mm256_set1_ps(c.f[1]), _mm256_mul_ps(lambda, dy)));
    const __m256 dist = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ey, ey)));
    const __m256 t = _mm256_min_ps(_mm256_mul_ps(_mm256_set1_ps(2.0f), dist), _mm256_set1_ps(1.0f));
    return _mm256_i32gather_ps(MP_ShapeTable, _mm256_cvttps_epi32(_mm256_mul_ps(t, _mm256_set1_ps(65535.0f))), 4);
}

// The effect of tiltShiftEffect for the len pixels x0 .. x0+len-1 of the row at v = y / height
// (len a multiple of eight up to kTiltShiftChunk, all inside the row, the plan's lanes allowed;
// in the row's source at x0), one pixel a lane with the same operations: the blur amount from the
// distance to the line, the kernel rows' sums as differences of the padded prefix entries (the
// integers of the one-pixel sums, below 2^31 so that their conversion rounds as the one-pixel
// form's), the mean over the padded count, the three mixes where the amount exceeds 0.025, and
// the colour curve with the channel sum kept. E[channel][pixel] in 0..1.
TILT_AVX2 void tiltShiftEffectChunk(const MP_FilterJobContext& c, const TiltShiftRowPlan& plan, int x0, int len,
                                    float v, const u16* in, float (*E)[kTiltShiftChunk]) {
    alignas(32) float amount[kTiltShiftChunk];
    for (int i = 0; i < len; i += 8) _mm256_store_ps(amount + i, tiltShiftAmount8(c, x0 + i, v));
    const __m256 one = _mm256_set1_ps(1.0f), sample = _mm256_set1_ps(MP_SAMPLE_SCALE);
    for (int i = 0; i < len; i += 8) {
        const int x = x0 + i;
        const __m256 b = _mm256_load_ps(amount + i);
        const __m256 mixes = _mm256_cmp_ps(b, _mm256_set1_ps(0.025f), _CMP_GT_OQ);
        __m256i ir, ig, ib;
        MP_Avx2LoadRGB48(in + (size_t)i * 3, &ir, &ig, &ib);
        const __m256 S[3] = {_mm256_mul_ps(_mm256_cvtepi32_ps(ir), sample),
                             _mm256_mul_ps(_mm256_cvtepi32_ps(ig), sample),
                             _mm256_mul_ps(_mm256_cvtepi32_ps(ib), sample)};
        if (_mm256_movemask_ps(mixes) == 0) {  // an amount up to 0.025 keeps the source
            for (int k = 0; k < 3; ++k) _mm256_store_ps(E[k] + i, S[k]);
            continue;
        }
        // Inside the plan's columns every lane's count is the plan's.
        __m256i s0, s1, s2, n;
        if (x >= plan.xa && x + 7 <= plan.xb) {
            tiltShiftRowSums8<false>(plan, x, &s0, &s1, &s2, &n);
            n = _mm256_set1_epi32((int)plan.count);
        } else {
            tiltShiftRowSums8<true>(plan, x, &s0, &s1, &s2, &n);
        }
        // One channel of the eight pixels a vector.
        const __m256i pr = _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5);
        const __m256i pg = _mm256_setr_epi32(1, 4, 7, 2, 5, 0, 3, 6);
        const __m256i pb = _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7);
        const __m256i sums[3] = {
            _mm256_blend_epi32(
                _mm256_blend_epi32(_mm256_permutevar8x32_epi32(s0, pr), _mm256_permutevar8x32_epi32(s1, pr), 0x38),
                _mm256_permutevar8x32_epi32(s2, pr), 0xC0),
            _mm256_blend_epi32(
                _mm256_blend_epi32(_mm256_permutevar8x32_epi32(s0, pg), _mm256_permutevar8x32_epi32(s1, pg), 0x18),
                _mm256_permutevar8x32_epi32(s2, pg), 0xE0),
            _mm256_blend_epi32(
                _mm256_blend_epi32(_mm256_permutevar8x32_epi32(s0, pb), _mm256_permutevar8x32_epi32(s1, pb), 0x1C),
                _mm256_permutevar8x32_epi32(s2, pb), 0xE0)};
        const __m256 scale = _mm256_div_ps(sample, _mm256_cvtepi32_ps(n));
        // An empty neighbourhood keeps the source as its mean.
        const __m256 hasMean = _mm256_castsi256_ps(_mm256_cmpgt_epi32(n, _mm256_setzero_si256()));
        const __m256 keep = _mm256_sub_ps(one, b);
        for (int k = 0; k < 3; ++k) {
            const __m256 M = _mm256_blendv_ps(S[k], _mm256_mul_ps(_mm256_cvtepi32_ps(sums[k]), scale), hasMean);
            const __m256 mb = _mm256_mul_ps(M, b);
            __m256 t = _mm256_add_ps(_mm256_mul_ps(S[k], keep), mb);
            t = _mm256_add_ps(_mm256_mul_ps(t, keep), mb);
            t = _mm256_add_ps(_mm256_mul_ps(t, keep), mb);
            _mm256_store_ps(E[k] + i, _mm256_blendv_ps(S[k], t, mixes));
        }
    }
    // Colour curve, channel sum kept.
    const __m256 full = _mm256_set1_ps(65535.0f);
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    for (int i = 0; i < len; i += 8) {
        __m256 e[3], T[3];
        for (int k = 0; k < 3; ++k) {
            e[k] = _mm256_load_ps(E[k] + i);
            const __m256i at = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(e[k], full)), low);
            T[k] = _mm256_i32gather_ps(MP_LevelTable, at, 4);
        }
        const __m256 l1 = _mm256_add_ps(_mm256_add_ps(e[0], e[1]), e[2]);
        const __m256 l2 = _mm256_add_ps(_mm256_add_ps(T[0], T[1]), T[2]);
        const __m256 f =
            _mm256_blendv_ps(one, _mm256_div_ps(l1, l2), _mm256_cmp_ps(l2, _mm256_setzero_ps(), _CMP_GT_OQ));
        for (int k = 0; k < 3; ++k) _mm256_store_ps(E[k] + i, _mm256_min_ps(_mm256_mul_ps(T[k], f), one));
    }
}

// Output pixels of the plain rows from their effect (len a multiple of eight): (u16)(E x 65535)
// as tiltShiftRows.
TILT_AVX2 void tiltShiftStoreChunk(const float (*E)[kTiltShiftChunk], int len, u16* out) {
    const __m256 full = _mm256_set1_ps(65535.0f);
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    for (int i = 0; i < len; i += 8) {
        __m256i q[3];
        for (int k = 0; k < 3; ++k)
            q[k] = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(_mm256_load_ps(E[k] + i), full)), low);
        MP_Avx2StoreRGB48(out + (size_t)i * 3, q[0], q[1], q[2]);
    }
}

template <bool Full>
void tiltShiftRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    // With AVX2 the rows run eight pixels at a time from their start (edges included) where the
    // plan allows it; the pixels after the last whole eight one by one.
    const bool avx2 = MP_SimdLevelInUse() >= MP_SimdLevel::AVX2;
    TiltShiftRowPlan plan;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        tiltShiftPlan(c, (int)y, &plan);
        size_t x = 0;
        if (avx2 && plan.lanes) {
            const float v = (float)y / (float)c.height;
            alignas(32) float E[3][kTiltShiftChunk];
            while (x + 8 <= W) {
                const int len = (int)std::min<size_t>(kTiltShiftChunk, (W - x) / 8 * 8);
                tiltShiftEffectChunk(c, plan, (int)x, len, v, in, E);
                if (!Full) {
                    tiltShiftStoreChunk(E, len, out);
                } else {
                    for (int l = 0; l < len; ++l) {
                        const u16* i = in + 3 * l;
                        const float s[3] = {i[0] * MP_SAMPLE_SCALE, i[1] * MP_SAMPLE_SCALE, i[2] * MP_SAMPLE_SCALE};
                        float f[3] = {s[0], s[1], s[2]};
                        const float wgt = MP_FrameRegionWeight((int)x + l, (int)y, c);
                        if (wgt > 0.0f) {
                            for (int k = 0; k < 3; ++k) f[k] = E[k][l];
                            MP_FrameFinalMix(s, f, 1.0f, wgt, c);
                        }
                        for (int k = 0; k < 3; ++k) out[3 * l + k] = (u16)(f[k] * 65535.0f);
                    }
                }
                x += (size_t)len, in += 3 * (size_t)len, out += 3 * (size_t)len;
            }
        }
        for (; x < W; ++x, in += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float f[3] = {s[0], s[1], s[2]};
            if (Full) {
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                if (wgt > 0.0f) {
                    tiltShiftEffect(c, plan, (int)x, (int)y, s, f);
                    MP_FrameFinalMix(s, f, 1.0f, wgt, c);
                }
            } else {
                tiltShiftEffect(c, plan, (int)x, (int)y, s, f);
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
        }
    }
}

}  // namespace

int MP_calcPixelTiltShift(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 5;
    c.curveSlot = -1;
    // The radius is limited to the 500 the row half-widths describe, the step's divisor to 1.
    int r = 1, step = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &r, &step);
    c.i[0] = r;
    c.i[1] = step;
    // Padding of the prefix rows: the widest kernel row (half-widths held to 0 .. 500; the AVX2
    // rows run only where the half-widths lie there) and a step on the left, the row on the right
    // (whole eights of the AVX2 rows end inside the image).
    int reach = 0;
    for (int ky = -r; ky <= r; ++ky) reach = std::max(reach, std::clamp<int>(params->lx[500 + ky], 0, 500));
    c.i[3] = reach + step;
    c.i[2] = c.i[3] + width + reach;
    const float* line = params->p[3];
    c.f[0] = line[0];
    c.f[1] = line[1];
    c.f[2] = line[2] - line[0];
    c.f[3] = line[3] - line[1];
    float L = c.f[2] * c.f[2] + c.f[3] * c.f[3];
    if (L <= 0.0f) L = 0.001f;
    c.f[4] = L;
    c.f[5] = 1.0f / (float)width;
    c.f[6] = params->p[1][0] * 3.99f + 0.001f;
    const float pc = params->p[2][0];
    c.f[7] = pc < 0.5f ? pc * 0.25f * 10.0f : (pc - 0.375f) * 10.0f;
    c.f[8] = 1.0f / powf(logf(2.0f), c.f[7]);
    MP_FrameReadCombo(params, 4, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    const size_t rowLength = (size_t)c.i[2], entries = (size_t)height * 3 * rowLength;
    // The prefix rows and the count row follow the output image in the frame's block, which is
    // kept between runs.
    u16* out = scope.output(width, height, (entries + rowLength) * sizeof(u32));
    if (!out) return MP_OUTOFMEMORY;
    g_tiltShiftPrefix = static_cast<u32*>(scope.extra());
    // Count row: grid columns up to each column inside the image, in the column's class modulo the
    // step (0 left of the image, the entry a step before right of it).
    i32* count = reinterpret_cast<i32*>(g_tiltShiftPrefix + entries);
    for (size_t j = 0; j < rowLength; ++j) {
        const long long col = (long long)j - c.i[3];
        count[j] = col < 0 ? 0 : col < width ? (i32)(col / step) + 1 : count[j - (size_t)step];
    }
    g_tiltShiftCount = count + c.i[3];
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED) {
        MP_JobContext = c;
        rc = MP_FrameTablePass(tiltShiftTablesWorker, params, MP_FrameAllThreadJobs());
    }
    if (rc == MP_SUCCESS) {
        c.source = src;
        MP_JobContext = c;
        rc = MP_FrameOnePass(tiltShiftPrefixWorker, params, height);
    }
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(full ? tiltShiftRows<true> : tiltShiftRows<false>, params, height, 1);
    }
    g_tiltShiftPrefix = nullptr;
    g_tiltShiftCount = nullptr;
    return MP_FrameFinish(rc, out, dst, width, height);
}
