// Colour luminosity and vibrance: every channel goes through a power-of-logarithm curve and the
// three results are rescaled to the pixel's channel sum; the vibrance filters weigh the boost
// per pixel by saturation and by the hue's distance from skin tones.
// GCC 12 reports its own 512-bit widening intrinsics (an undefined upper half by design) as
// maybe uninitialised where they are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <cfloat>
#include <cmath>

#include "core/mp_math_lanes.h"
#include "core/mp_simd_level.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"

bool MP_ColourBoostAVX512 = true;

namespace {

// Transfer table entries ystart..yend into MP_ValueTable (exponent c.f[0], scale c.f[1]).
void transferTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float e = c.f[0], n = c.f[1];
    for (u32 i = job.ystart; i < job.yend; ++i)
        MP_ValueTable[i] = powf(logf((float)i * MP_SAMPLE_SCALE + 1.0f), e) * n;
}

}  // namespace

void MP_ColorIntensityTableWorker(TaskFuncParams job) {
    transferTableWorker(job);
    const float* q = job.params->p[1];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10],
                     q[1], q[3], q[5], q[7], q[9], q[11]);
}

namespace {

inline int index16(float v) {
    const int i = (int)(v * 65535.0f);
    return i < 0 ? 0 : (i > 65535 ? 65535 : i);
}

// The transfer table read through the lifted sample: entry v holds the table at the index of
// lifted(v), so the rows look each channel up by its 16-bit sample. It depends only on the
// exponent and scale, so it is kept for the next run with the same ones (only this file writes
// it; the engine guard keeps runs apart).
float g_lifted[65536];
MP_KeptTableKey g_liftedKey;  // exponent and scale of the transfer table
// What the vector rows may take for granted of the entries of g_lifted (c.i[1]): nothing (every
// channel sum is tested), every entry above 0 (none 0, negative or NaN), or moreover every entry
// a normal float of at most FLT_MAX / 4 (see boostFinish).
enum { kAnyEntries = 0, kPositiveEntries = 1, kBoundedEntries = 2 };
int g_liftedEntries;

int entriesOf(const float* t) {
    bool bounded = true;
    for (int v = 0; v < 65536; ++v) {
        if (!(t[v] > 0.0f)) return kAnyEntries;
        if (!(t[v] >= FLT_MIN && t[v] <= FLT_MAX / 4.0f)) bounded = false;
    }
    return bounded ? kBoundedEntries : kPositiveEntries;
}

void liftedTableWorker(TaskFuncParams job) {
    for (u32 v = job.ystart; v < job.yend; ++v) {
        float s[3];
        const u16 in[3] = {(u16)v, 0, 0};
        MP_LiftedSource::source(in, s);
        g_lifted[v] = MP_ValueTable[index16(s[0])];
    }
}

// The masking curve of slot 1, and the lifted transfer table unless the last run left the one
// of this exponent and scale. c.i[0] becomes 1 when the masking curve is 1 everywhere (the mask
// then keeps the boost as it is: (1 - 1) x s + 1 x b = b for every finite s); c.i[1] tells what
// holds for every entry of the lifted table (entriesOf): above 0, so that no channel sum is 0 or
// NaN (the vector rows then divide without the test of the sum), and moreover bounded (the
// luminosity rows then leave the boost's minimum to the stores).
// Curve points of slot 1 last found to give a curve that is 1 everywhere: a run with the same
// points skips the curve fill and its scan, and no worker reads MP_CurveLUT then.
MP_KeptTableKey g_flatCurveKey;

int fillTables(MP_FilterJobContext& c, Params* p) {
    MP_JobContext = c;
    const bool keptFlat = g_flatCurveKey.matches(p->p[1], 12);
    int rc = keptFlat ? (MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS) : MP_FrameFillCurve(p, 1);
    if (rc != MP_SUCCESS) return rc;
    if (!g_liftedKey.matches(c.f, 2)) {
        g_liftedKey.clear();
        rc = MP_FrameTablePass(transferTableWorker, p, MP_FrameTableJobs());
        if (rc != MP_SUCCESS) return rc;
        rc = MP_FrameTablePass(liftedTableWorker, p, MP_FrameTableJobs());
        if (rc != MP_SUCCESS) return rc;
        g_liftedEntries = entriesOf(g_lifted);
        g_liftedKey.keep(c.f, 2);
    }
    c.i[1] = g_liftedEntries;
    c.i[0] = 1;
    if (keptFlat) return MP_SUCCESS;
    for (int i = 0; i < 65536; ++i)
        if (MP_CurveLUT[i] != 1.0f) {
            c.i[0] = 0;
            break;
        }
    if (c.i[0]) g_flatCurveKey.keep(p->p[1], 12);
    else g_flatCurveKey.clear();
    return MP_SUCCESS;
}

// Masked boost M of a lifted pixel s of samples in.
inline void boost(const MP_FilterJobContext& c, const float s[3], const u16* in, float M[3]) {
    const Params* p = c.params;
    const float L = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
    const float m = c.i[0] ? 1.0f : MP_CurveLUT[index16(L)];  // the curve's entries when it is 1
    const float t0 = g_lifted[in[0]];
    const float t1 = g_lifted[in[1]];
    const float t2 = g_lifted[in[2]];
    const float sum = t0 + t1 + t2;
    const float k = sum > 0.0f ? (s[0] + s[1] + s[2]) / sum : 1.0f;
    const float b[3] = {MP_MinF(t0 * k, 1.0f), MP_MinF(t1 * k, 1.0f), MP_MinF(t2 * k, 1.0f)};
    for (int j = 0; j < 3; ++j) M[j] = (1.0f - m) * s[j] + m * b[j];
}

template <bool Smart>
inline float vibranceWeight(const float s[3], float p) {
    const float r = s[0], g = s[1], b = s[2];
    const float mx = MP_MaxF(r, MP_MaxF(g, b));
    const float mn = MP_MinF(r, MP_MinF(g, b));
    float d = mx - mn;
    if (d <= 0.0f) d = 0.001f;
    const float sat = d / mx;
    float h;
    if (r == mx) h = (g - b) / d;
    else if (g == mx) h = (b - r) / d + 2.0f;
    else h = (r - g) / d + 4.0f;
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
    const float x = h >= 30.0f ? fabsf(210.0f - h) / 180.0f : (h + 150.0f) / 180.0f;
    float v = p >= 0.5f ? 1.0f - (sqrtf(x) + sat) * 0.5f : 1.0f - (0.6f * sat * sat + 0.4f * p);
    if (Smart) v = p >= 0.5f ? v * (1.0f - sat) : v * sat;
    return v;
}

float exponentOf(float p) { return 10.0f * (p < 0.5f ? 0.25f * p : p - 0.375f); }

// The simple path (no regions, no blend, full opacity) of the three filters row by row: eight
// pixels at a time with AVX2, the rest of a row through the plain per-pixel definition. The
// vector loop runs the same float operations in the same order (branches become selects of
// values computed both ways), so both give the same samples.
template <class Filter>
inline void plainPixel(const MP_FilterJobContext& c, const u16* in, u16* out) {
    float s[3];
    float f[3];
    Filter::source(in, s);
    Filter::effect(c, s, in, f);
    out[0] = (u16)(MP_FrameClamp01(f[0]) * 65535.0f);
    out[1] = (u16)(MP_FrameClamp01(f[1]) * 65535.0f);
    out[2] = (u16)(MP_FrameClamp01(f[2]) * 65535.0f);
}

#define MP_BOOST_AVX2 __attribute__((target("avx2,fma"), always_inline)) inline

// table[in[3 p0]], .., table[in[3 p7]]: one channel of eight pixels of the interleaved samples
// at in, read entry by entry (gathers are slower here). The inserts that put the entries
// together run on the shuffle pipes, which leaves the other vector pipes to the arithmetic (the
// vibrance filters measured faster so than with broadcast loads put together by blends).
// Each half as one load and three inserts straight from the table, one instruction an entry
// (the compiler would load each entry into a register of its own before inserting it).
template <int Lane>
MP_BOOST_AVX2 __m128 insertEntry(__m128 v, const float* entry) {
    __asm__("vinsertps %2, %1, %0, %0" : "+x"(v) : "m"(*entry), "i"(Lane << 4));
    return v;
}
MP_BOOST_AVX2 __m128 lookupQuad(const float* table, const u16* in, int p0, int p1, int p2, int p3) {
    __m128 v = _mm_load_ss(table + in[3 * p0]);
    v = insertEntry<1>(v, table + in[3 * p1]);
    v = insertEntry<2>(v, table + in[3 * p2]);
    return insertEntry<3>(v, table + in[3 * p3]);
}
// Inserts: each entry straight from the table (lookupQuad); else as the compiler puts eight loaded
// entries together (smart vibrance, whose rows hold more values at once, measured about 4 %
// faster so).
template <bool Inserts = true>
MP_BOOST_AVX2 __m256 lookupLanes(const float* table, const u16* in, int p0, int p1, int p2, int p3, int p4, int p5,
                                 int p6, int p7) {
    if (!Inserts)
        return _mm256_setr_ps(table[in[3 * p0]], table[in[3 * p1]], table[in[3 * p2]], table[in[3 * p3]],
                              table[in[3 * p4]], table[in[3 * p5]], table[in[3 * p6]], table[in[3 * p7]]);
    return _mm256_insertf128_ps(_mm256_castps128_ps256(lookupQuad(table, in, p0, p1, p2, p3)),
                                lookupQuad(table, in, p4, p5, p6, p7), 1);
}

// One block of eight pixels between the parts of the way.
struct BoostBlock8 {
    __m256 s0, s1, s2, t0, t1, t2, m;  // lifted samples, table entries, masking curve
    __m256 ssum, sum;                   // the boost's quotient
    __m256 mx, d, num, off;             // the weight's quotients and hue offset
    __m256 k, sat, q;                   // the three quotients
    __m256 x;                           // the hue's distance over 180
    __m256i o0, o1, o2;                 // the output samples
};

// x / 180 with the division's bits (the product by the rounded reciprocal corrected once by its
// exact remainder; the fused operations round once): as MP_DivideByConstant16, whose lane tests
// check every float of a binade. Three multiply steps instead of a division.
MP_BOOST_AVX2 __m256 divideBy180(__m256 x) {
    const __m256 vd = _mm256_set1_ps(180.0f), vr = _mm256_set1_ps(1.0f / 180.0f);
    const __m256 q = _mm256_mul_ps(x, vr);
    return _mm256_fmadd_ps(_mm256_fnmadd_ps(q, vd, x), vr, q);
}

// The parts of the way of one block (Kind 0: luminosity, 1: vibrance, 2: smart vibrance; High:
// slider >= 0.5; Curve: the masking curve is not 1 everywhere). Every lane performs the
// operations of the one-pixel form in their order (branches become selects of values computed
// both ways). The vibrance rows take each part for the two blocks of a group of sixteen before
// the next part, so that the blocks' chains of dependent divisions and roots overlap (with four
// blocks the values no longer fit the registers, and the spills made the rows slower); the
// luminosity rows (one division) take each block from start to finish, which measured faster.
// First part: the lifted samples (of the samples times MP_SAMPLE_SCALE), the forms up to the
// divisions.
template <int Kind, bool Curve>
MP_BOOST_AVX2 void boostStart(BoostBlock8& e, const Params* p, __m256 cr, __m256 cg, __m256 cb) {
    const __m256 k999 = _mm256_set1_ps(0.999f), k001 = _mm256_set1_ps(0.001f);
    e.s0 = _mm256_add_ps(_mm256_mul_ps(cr, k999), k001);
    e.s1 = _mm256_add_ps(_mm256_mul_ps(cg, k999), k001);
    e.s2 = _mm256_add_ps(_mm256_mul_ps(cb, k999), k001);
    e.sum = _mm256_add_ps(_mm256_add_ps(e.t0, e.t1), e.t2);
    e.ssum = _mm256_add_ps(_mm256_add_ps(e.s0, e.s1), e.s2);
    if (Curve) {
        const __m256 L = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(p->lumr), e.s0),
                                                     _mm256_mul_ps(_mm256_set1_ps(p->lumg), e.s1)),
                                       _mm256_mul_ps(_mm256_set1_ps(p->lumb), e.s2));
        e.m = _mm256_i32gather_ps(MP_CurveLUT, MP_Avx2Index16(L), 4);
    }
    if (Kind != 0) {
        // The lifted samples are never NaN nor zero: the minimum and maximum instructions give
        // MP_MinF's and MP_MaxF's values.
        e.mx = _mm256_max_ps(e.s0, _mm256_max_ps(e.s1, e.s2));
        const __m256 mn = _mm256_min_ps(e.s0, _mm256_min_ps(e.s1, e.s2));
        e.d = _mm256_sub_ps(e.mx, mn);
        // d <= 0 exactly where the largest and smallest samples are equal (d is never below 0
        // and the difference of two unequal floats is never 0): the compare of the two needs
        // no zero register and does not wait for the difference.
        e.d = _mm256_blendv_ps(e.d, _mm256_set1_ps(0.001f), _mm256_cmp_ps(e.mx, mn, _CMP_EQ_OQ));
        const __m256 isR = _mm256_cmp_ps(e.s0, e.mx, _CMP_EQ_OQ);
        const __m256 isG = _mm256_cmp_ps(e.s1, e.mx, _CMP_EQ_OQ);
        e.num = _mm256_blendv_ps(_mm256_blendv_ps(_mm256_sub_ps(e.s0, e.s1), _mm256_sub_ps(e.s2, e.s0), isG),
                                 _mm256_sub_ps(e.s1, e.s2), isR);
        // The offset 0 where red is the largest: the quotient + 0 is the quotient itself, as it
        // is never -0 (a numerator of two lifted samples' difference is never -0).
        // The offsets' bits: 2 is 0x40000000 and 4 the same with bit 23 set, which stays where
        // green is not the largest (the masks are all ones or all zeros).
        const __m256 bit23 = _mm256_castsi256_ps(_mm256_set1_epi32(0x00800000));
        e.off = _mm256_andnot_ps(isR, _mm256_or_ps(_mm256_andnot_ps(isG, bit23), _mm256_set1_ps(2.0f)));
    }
}

// Second part: the divisions. Unless Entries is kAnyEntries every table entry is above 0
// (fillTables), so every channel sum is above 0 (or +inf) and the quotient is taken as it is.
template <int Kind, int Entries>
MP_BOOST_AVX2 void boostDivide(BoostBlock8& e) {
    e.k = _mm256_div_ps(e.ssum, e.sum);
    if (Entries == kAnyEntries)
        e.k = _mm256_blendv_ps(_mm256_set1_ps(1.0f), e.k, _mm256_cmp_ps(e.sum, _mm256_setzero_ps(), _CMP_GT_OQ));
    if (Kind != 0) {
        e.sat = _mm256_div_ps(e.d, e.mx);
        e.q = _mm256_div_ps(e.num, e.d);
    }
}

// Third part (the vibrance filters): the hue up to its square root.
template <bool High>
MP_BOOST_AVX2 void boostHue(BoostBlock8& e) {
    __m256 h = _mm256_mul_ps(_mm256_add_ps(e.q, e.off), _mm256_set1_ps(60.0f));
    // h < 0 by its sign bit: h is finite (the quotients are of a numerator of at most 1 in size
    // and a divisor of at least the smallest difference of two lifted samples) and never -0.
    h = _mm256_blendv_ps(h, _mm256_add_ps(h, _mm256_set1_ps(360.0f)), h);
    // |210 - h| by clearing the sign bit with a mask the and takes from memory.
    const __m256 far = _mm256_and_ps(_mm256_sub_ps(_mm256_set1_ps(210.0f), h),
                                     _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF)));
    const __m256 near = _mm256_add_ps(h, _mm256_set1_ps(150.0f));
    // The choice by h >= 30 is the smaller of the two: below 30 the exact h + 150 lies below 180
    // and 210 - h above it, from 30 on |210 - h| is at most 180 and h + 150 at least 180; the
    // roundings keep that order (180 is a float), and where both round to 180 they are equal.
    // h is finite, so neither is NaN.
    e.x = divideBy180(_mm256_min_ps(near, far));
    if (High) e.x = _mm256_sqrt_ps(e.x);
}

// MP_Avx2Sample(v) for v at most 32768 or NaN: v x 65535 truncated without the clamp to 0..1.
// The stores' packs limit the integers to 0..65535 (unsigned saturation), which gives the
// clamp's samples: v x 65535 stays at most 2^31 - 32768, so a v above 1 converts to an integer
// above 65535 and stores 65535; a v below 0 converts to an integer of 0 or below, or to the
// conversion's 0x80000000, and stores 0; NaN converts to 0x80000000 and stores 0, the clamp's 0.
MP_BOOST_AVX2 __m256i sampleUnclamped(__m256 v) {
    return _mm256_cvttps_epi32(_mm256_mul_ps(v, _mm256_set1_ps(65535.0f)));
}

// Last part: the boost, the weight, the mix and the output samples. MP_MinF(v, 1) is the
// minimum instruction's 1 < v or NaN ? 1 : v. Without a masking curve the luminosity's boost is
// that minimum of t k, with t >= 0 (a power of a logarithm of 1 and above times a positive
// scale, or NaN) and k > 0 (a quotient of positive sums, or 1): it lies in 0..1, where the
// clamp to 0..1 changes nothing. The other results go through sampleUnclamped: they stay within
// -1000..1000 or are NaN (see boostRowsAvx2).
// With bounded entries (normal floats of at most FLT_MAX / 4) the luminosity's minimum is left
// to the stores' packs: a sum of three entries is finite and at least the smallest normal
// float, so k = ssum / sum (ssum in 0.003..3) is finite and positive, and t k, with t at most
// the sum, is at most ssum and a few ulps, never NaN. Where t k is above 1 its t k 65535 converts
// to an integer above 65535 (below 2^31), which the packs store as 65535, the minimum's sample.
template <int Kind, bool High, bool Curve, int Entries>
MP_BOOST_AVX2 void boostFinish(BoostBlock8& e, __m256 lowTerm) {
    const __m256 one = _mm256_set1_ps(1.0f);
    if (Kind == 0 && !Curve && Entries == kBoundedEntries) {
        const __m256 full = _mm256_set1_ps(65535.0f);
        e.o0 = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_mul_ps(e.t0, e.k), full));
        e.o1 = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_mul_ps(e.t1, e.k), full));
        e.o2 = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_mul_ps(e.t2, e.k), full));
        return;
    }
    __m256 M0 = _mm256_min_ps(_mm256_mul_ps(e.t0, e.k), one);
    __m256 M1 = _mm256_min_ps(_mm256_mul_ps(e.t1, e.k), one);
    __m256 M2 = _mm256_min_ps(_mm256_mul_ps(e.t2, e.k), one);
    if (Curve) {
        const __m256 om = _mm256_sub_ps(one, e.m);
        M0 = _mm256_add_ps(_mm256_mul_ps(om, e.s0), _mm256_mul_ps(e.m, M0));
        M1 = _mm256_add_ps(_mm256_mul_ps(om, e.s1), _mm256_mul_ps(e.m, M1));
        M2 = _mm256_add_ps(_mm256_mul_ps(om, e.s2), _mm256_mul_ps(e.m, M2));
    }
    if (Kind == 0) {
        if (Curve) {
            e.o0 = sampleUnclamped(M0), e.o1 = sampleUnclamped(M1), e.o2 = sampleUnclamped(M2);
        } else {
            const __m256 full = _mm256_set1_ps(65535.0f);
            e.o0 = _mm256_cvttps_epi32(_mm256_mul_ps(M0, full));
            e.o1 = _mm256_cvttps_epi32(_mm256_mul_ps(M1, full));
            e.o2 = _mm256_cvttps_epi32(_mm256_mul_ps(M2, full));
        }
        return;
    }
    __m256 v;
    // Above the half, 1 - (x + sat) 0.5 as one negated multiply-add: the product by 0.5 is exact
    // (x + sat lies in 0..2 and is at least sat, far above the subnormal floats), so the fused
    // form rounds the same difference once, as the subtraction does.
    if (High)
        v = _mm256_fnmadd_ps(_mm256_add_ps(e.x, e.sat), _mm256_set1_ps(0.5f), one);
    else
        v = _mm256_sub_ps(one, _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(0.6f), e.sat), e.sat), lowTerm));
    if (Kind == 2) v = _mm256_mul_ps(v, High ? _mm256_sub_ps(one, e.sat) : e.sat);
    const __m256 ov = _mm256_sub_ps(one, v);
    e.o0 = sampleUnclamped(_mm256_add_ps(_mm256_mul_ps(ov, e.s0), _mm256_mul_ps(v, M0)));
    e.o1 = sampleUnclamped(_mm256_add_ps(_mm256_mul_ps(ov, e.s1), _mm256_mul_ps(v, M1)));
    e.o2 = sampleUnclamped(_mm256_add_ps(_mm256_mul_ps(ov, e.s2), _mm256_mul_ps(v, M2)));
}

// The parts after the first of one block.
template <int Kind, bool High, bool Curve, int Entries>
MP_BOOST_AVX2 void boostRest(BoostBlock8& e, __m256 lowTerm) {
    boostDivide<Kind, Entries>(e);
    if (Kind != 0) boostHue<High>(e);
    boostFinish<Kind, High, Curve, Entries>(e, lowTerm);
}

// The parts after the first of two blocks, each part for both before the next.
template <int Kind, bool High, bool Curve, int Entries>
MP_BOOST_AVX2 void boostRest2(BoostBlock8& a, BoostBlock8& b, __m256 lowTerm) {
    boostDivide<Kind, Entries>(a);
    boostDivide<Kind, Entries>(b);
    if (Kind != 0) boostHue<High>(a), boostHue<High>(b);
    boostFinish<Kind, High, Curve, Entries>(a, lowTerm);
    boostFinish<Kind, High, Curve, Entries>(b, lowTerm);
}

// Sixteen pixels through the split that stays inside the 128-bit halves, in its rotated order
// (each half's words hold its pixels 0, 3, 6, 1, 4, 7, 2, 5: block lo pixels 0, 3, 6, 1, 8, 11,
// 14, 9, block hi pixels 4, 7, 2, 5, 12, 15, 10, 13; the table entries are read in the same
// order). The samples times MP_SAMPLE_SCALE come from the fused word product. In place the store
// overwrites only the group's own samples, all read before it.
template <int Kind, bool High, bool Curve, int Entries>
MP_BOOST_AVX2 void boostGroup16(const Params* p, __m256 lowTerm, const u16* in, u16* out) {
    const float* table = g_lifted;
    const __m256 scale = MP_Avx2WordScaleOf(MP_SAMPLE_SCALE);
    __m256i r, g, bl;
    MP_Avx2LoadRGB48x16Rotated(in, &r, &g, &bl);
    BoostBlock8 lo, hi;
    lo.t0 = lookupLanes<Kind != 2>(table, in, 0, 3, 6, 1, 8, 11, 14, 9);
    lo.t1 = lookupLanes<Kind != 2>(table, in + 1, 0, 3, 6, 1, 8, 11, 14, 9);
    lo.t2 = lookupLanes<Kind != 2>(table, in + 2, 0, 3, 6, 1, 8, 11, 14, 9);
    boostStart<Kind, Curve>(lo, p, MP_Avx2ScaledWordsLo(r, scale), MP_Avx2ScaledWordsLo(g, scale),
                            MP_Avx2ScaledWordsLo(bl, scale));
    if (Kind == 0) boostRest<Kind, High, Curve, Entries>(lo, lowTerm);
    hi.t0 = lookupLanes<Kind != 2>(table, in, 4, 7, 2, 5, 12, 15, 10, 13);
    hi.t1 = lookupLanes<Kind != 2>(table, in + 1, 4, 7, 2, 5, 12, 15, 10, 13);
    hi.t2 = lookupLanes<Kind != 2>(table, in + 2, 4, 7, 2, 5, 12, 15, 10, 13);
    boostStart<Kind, Curve>(hi, p, MP_Avx2ScaledWordsHi(r, scale), MP_Avx2ScaledWordsHi(g, scale),
                            MP_Avx2ScaledWordsHi(bl, scale));
    if (Kind == 0) boostRest<Kind, High, Curve, Entries>(hi, lowTerm);
    else boostRest2<Kind, High, Curve, Entries>(lo, hi, lowTerm);
    MP_Avx2StoreRGB48x16Rotated(out, lo.o0, hi.o0, lo.o1, hi.o1, lo.o2, hi.o2);
}

// One block of eight pixels (the run's last ones before the plain pixels).
template <int Kind, bool High, bool Curve, int Entries>
MP_BOOST_AVX2 void boostBlock8(const Params* p, __m256 lowTerm, const u16* in, u16* out) {
    BoostBlock8 e;
    __m256i r, g, bl;
    MP_Avx2LoadRGB48(in, &r, &g, &bl);
    e.t0 = lookupLanes(g_lifted, in, 0, 1, 2, 3, 4, 5, 6, 7);
    e.t1 = lookupLanes(g_lifted, in + 1, 0, 1, 2, 3, 4, 5, 6, 7);
    e.t2 = lookupLanes(g_lifted, in + 2, 0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    boostStart<Kind, Curve>(e, p, _mm256_mul_ps(_mm256_cvtepi32_ps(r), scale),
                            _mm256_mul_ps(_mm256_cvtepi32_ps(g), scale), _mm256_mul_ps(_mm256_cvtepi32_ps(bl), scale));
    boostRest<Kind, High, Curve, Entries>(e, lowTerm);
    MP_Avx2StoreRGB48(out, e.o0, e.o1, e.o2);
}

// The AVX2 rows of a band as one run of pixels (its rows follow each other without gaps):
// groups of sixteen pixels, then one block of eight, and the plain pixels of the band's end.
// The results before the conversion to samples stay within -1000..1000 or are NaN, as
// sampleUnclamped needs: the lifted samples s lie in 0.001..1; a boost is the minimum of t k
// and 1, in 0..1 (t k >= 0 or NaN, which gives 1), and mixed with the masking curve's m in 0..1
// (the curve's entries are clamped to 0..1) it lies in 0..1 and an ulp. The luminosity's result
// is that boost. The vibrance weight v: above the slider's half it is 1 - (x + sat) / 2 with the
// hue's x and the saturation sat in 0..1 (and times 1 - sat for smart vibrance), so in 0..1;
// below it, 1 - (0.6 sat sat + 0.4 p) with a slider p from -1000 on, so in 0.2..401.1 (times
// sat for smart vibrance: 0..401.1); a slider p below -1000 takes the plain pixels
// (boostRowsWorker). The result (1 - v) s + v M then lies within -401 and 403.
template <class Filter, int Kind, bool High, bool Curve, int Entries>
__attribute__((target("avx2,fma"))) void boostRowsAvx2(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const Params* p = c.params;
    const size_t n = (size_t)c.width * (y1 - y0);
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    u16* out = c.destination + (size_t)y0 * c.width * 3;
    const __m256 lowTerm = _mm256_set1_ps(0.4f * c.f[0]);
    size_t i = 0;
    for (; i + 16 <= n; i += 16, in += 48, out += 48) {
        MP_Avx2ReadAhead16(in, out);
        boostGroup16<Kind, High, Curve, Entries>(p, lowTerm, in, out);
    }
    if (i + 8 <= n) boostBlock8<Kind, High, Curve, Entries>(p, lowTerm, in, out), i += 8, in += 24, out += 24;
    for (; i < n; ++i, in += 3, out += 3) plainPixel<Filter>(c, in, out);
}

// The same loop on sixteen pixels at a time where the processor has AVX-512: the table read by
// scalar loads (half the cost of gathers here), the division by 180 as MP_DivideByConstant16
// (the division's bits).
#define MP_AVX512 __attribute__((target("avx512f,avx512bw"), always_inline)) inline

// Word positions of red, green and blue of pixels 0..15 among 48 interleaved samples, each
// followed by word 48, a zero word above the 256-bit load: every channel comes out as 32-bit
// lanes in one permute. And the interleaved order of the stores out of red and green packed
// into words (in 128-bit lanes: four red, then four green) and blue as the low words of its
// 32-bit lanes (at 32 + 2 i).
alignas(64) constexpr u16 kDeinterleave[3][32] = {
    {0, 48, 3, 48, 6, 48, 9, 48, 12, 48, 15, 48, 18, 48, 21, 48, 24, 48, 27, 48, 30, 48, 33, 48, 36, 48, 39, 48,
     42, 48, 45, 48},
    {1, 48, 4, 48, 7, 48, 10, 48, 13, 48, 16, 48, 19, 48, 22, 48, 25, 48, 28, 48, 31, 48, 34, 48, 37, 48, 40, 48,
     43, 48, 46, 48},
    {2, 48, 5, 48, 8, 48, 11, 48, 14, 48, 17, 48, 20, 48, 23, 48, 26, 48, 29, 48, 32, 48, 35, 48, 38, 48, 41, 48,
     44, 48, 47, 48}};
alignas(64) constexpr u16 kInterleave[2][32] = {
    {0, 4, 32, 1, 5, 34, 2, 6, 36, 3, 7, 38, 8, 12, 40, 9, 13, 42, 10, 14, 44, 11, 15, 46, 16, 20, 48, 17, 21, 50,
     18, 22},
    {52, 19, 23, 54, 24, 28, 56, 25, 29, 58, 26, 30, 60, 27, 31, 62}};

MP_AVX512 void load16(const u16* in, __m512i* r, __m512i* g, __m512i* b) {
    const __m512i lo = _mm512_loadu_si512(in);
    const __m512i hi = _mm512_zextsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32)));
    __m512i* outs[3] = {r, g, b};
    for (int k = 0; k < 3; ++k) *outs[k] = _mm512_permutex2var_epi16(lo, _mm512_load_si512(kDeinterleave[k]), hi);
}
// Integers 0..65535 of pixels 0..15 back to 48 interleaved samples (the packing saturates to
// 0..65535, which changes none of them).
MP_AVX512 void store16(u16* out, __m512i r, __m512i g, __m512i b) {
    const __m512i rg = _mm512_packus_epi32(r, g);
    _mm512_storeu_si512(out, _mm512_permutex2var_epi16(rg, _mm512_load_si512(kInterleave[0]), b));
    const __m512i tail = _mm512_permutex2var_epi16(rg, _mm512_load_si512(kInterleave[1]), b);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), _mm512_castsi512_si256(tail));
}
// b >= a ? a : b, a >= b ? a : b (MP_MinF, MP_MaxF).
MP_AVX512 __m512 min16(__m512 a, __m512 b) { return _mm512_mask_blend_ps(_mm512_cmp_ps_mask(b, a, _CMP_GE_OQ), b, a); }
MP_AVX512 __m512 max16(__m512 a, __m512 b) { return _mm512_mask_blend_ps(_mm512_cmp_ps_mask(a, b, _CMP_GE_OQ), b, a); }
// MP_FrameClamp01(v) x 65535 truncated.
MP_AVX512 __m512i sample16(__m512 v) {
    const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f);
    __m512 c = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(v, one, _CMP_LT_OQ), one, v);
    c = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(v, zero, _CMP_GT_OQ), zero, c);
    return _mm512_cvttps_epi32(_mm512_mul_ps(c, _mm512_set1_ps(65535.0f)));
}

// Constants of the sixteen-pixel rows, set once per band.
struct BoostConsts16 {
    __m512 scale, k999, k001, lr, lg, lb, lowTerm;
    __m512i absMask;
};

// One block of sixteen pixels between the parts of the way (boostBlocks16).
struct BoostBlock16 {
    __m512 s0, s1, s2, t0, t1, t2, m;  // lifted samples, table entries, masking curve
    __m512 ssum, sum;                   // the boost's quotient
    __m512 mx, d, num, off;             // the weight's quotients and hue offset
    __mmask16 isR;
    __m512 k, sat, q;                   // the three quotients
    __m512 x;                           // the hue's distance over 180
};

// Blocks a step of the sixteen-pixel vibrance rows: each block is a long chain of dependent
// steps (three divisions, the division by 180, a square root). Measured at 2 MP on one thread:
// four about 10 % faster than one, two in between. The luminosity rows (one division) take one
// block a step: four blocks' table entries and samples do not fit the registers.
constexpr int kBoostBlocks = 4;

// N blocks of sixteen pixels, each part of the way taken for every block before the next part:
// the reads and the forms up to the divisions; the divisions; the boost and the hue up to its
// square root; the weight, the mix and the stores. Every lane performs the operations of the
// one-pixel form in their order, as the single-block loop did. In place each store overwrites
// only its own block's samples, all read in the first part.
template <int N, int Kind, bool High, bool Curve>
MP_SAMPLER_AVX512 inline void boostBlocks16(const BoostConsts16& kc, const u16* in, u16* out) {
    const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f);
    const float* table = g_lifted;
    BoostBlock16 b[N];
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j) {
        BoostBlock16& e = b[j];
        const u16* src = in + 48 * j;
        __m512i ir, ig, ib;
        load16(src, &ir, &ig, &ib);
        e.s0 = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(ir), kc.scale), kc.k999), kc.k001);
        e.s1 = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(ig), kc.scale), kc.k999), kc.k001);
        e.s2 = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(ib), kc.scale), kc.k999), kc.k001);
        e.t0 = MP_TableLoadsRGB16(table, src);
        e.t1 = MP_TableLoadsRGB16(table, src + 1);
        e.t2 = MP_TableLoadsRGB16(table, src + 2);
        e.sum = _mm512_add_ps(_mm512_add_ps(e.t0, e.t1), e.t2);
        e.ssum = _mm512_add_ps(_mm512_add_ps(e.s0, e.s1), e.s2);
        if (Curve) {
            const __m512 L = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(kc.lr, e.s0), _mm512_mul_ps(kc.lg, e.s1)),
                                           _mm512_mul_ps(kc.lb, e.s2));
            __m512i li = _mm512_cvttps_epi32(_mm512_mul_ps(L, _mm512_set1_ps(65535.0f)));
            li = _mm512_min_epi32(_mm512_max_epi32(li, _mm512_setzero_si512()), _mm512_set1_epi32(65535));
            e.m = MP_TableLoads16(MP_CurveLUT, li);
        }
        if (Kind != 0) {
            e.mx = max16(e.s0, max16(e.s1, e.s2));
            const __m512 mn = min16(e.s0, min16(e.s1, e.s2));
            e.d = _mm512_sub_ps(e.mx, mn);
            e.d = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(e.d, zero, _CMP_LE_OQ), e.d, _mm512_set1_ps(0.001f));
            e.isR = _mm512_cmp_ps_mask(e.s0, e.mx, _CMP_EQ_OQ);
            const __mmask16 isG = _mm512_cmp_ps_mask(e.s1, e.mx, _CMP_EQ_OQ);
            e.num = _mm512_mask_blend_ps(e.isR,
                                         _mm512_mask_blend_ps(isG, _mm512_sub_ps(e.s0, e.s1), _mm512_sub_ps(e.s2, e.s0)),
                                         _mm512_sub_ps(e.s1, e.s2));
            e.off = _mm512_mask_blend_ps(isG, _mm512_set1_ps(4.0f), _mm512_set1_ps(2.0f));
        }
    }
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j) {
        BoostBlock16& e = b[j];
        e.k = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(e.sum, zero, _CMP_GT_OQ), one, _mm512_div_ps(e.ssum, e.sum));
        if (Kind != 0) {
            e.sat = _mm512_div_ps(e.d, e.mx);
            e.q = _mm512_div_ps(e.num, e.d);
        }
    }
    if (Kind != 0)
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j) {
            BoostBlock16& e = b[j];
            __m512 h = _mm512_mask_blend_ps(e.isR, _mm512_add_ps(e.q, e.off), e.q);
            h = _mm512_mul_ps(h, _mm512_set1_ps(60.0f));
            h = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(h, zero, _CMP_LT_OQ), h, _mm512_add_ps(h, _mm512_set1_ps(360.0f)));
            const __m512 far = _mm512_castsi512_ps(
                _mm512_and_si512(_mm512_castps_si512(_mm512_sub_ps(_mm512_set1_ps(210.0f), h)), kc.absMask));
            const __m512 near = _mm512_add_ps(h, _mm512_set1_ps(150.0f));
            e.x = MP_DivideByConstant16(
                _mm512_mask_blend_ps(_mm512_cmp_ps_mask(h, _mm512_set1_ps(30.0f), _CMP_GE_OQ), near, far), 180.0f,
                1.0f / 180.0f);
            if (High) e.x = _mm512_sqrt_ps(e.x);
        }
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j) {
        BoostBlock16& e = b[j];
        __m512 M0 = min16(_mm512_mul_ps(e.t0, e.k), one);
        __m512 M1 = min16(_mm512_mul_ps(e.t1, e.k), one);
        __m512 M2 = min16(_mm512_mul_ps(e.t2, e.k), one);
        if (Curve) {
            const __m512 om = _mm512_sub_ps(one, e.m);
            M0 = _mm512_add_ps(_mm512_mul_ps(om, e.s0), _mm512_mul_ps(e.m, M0));
            M1 = _mm512_add_ps(_mm512_mul_ps(om, e.s1), _mm512_mul_ps(e.m, M1));
            M2 = _mm512_add_ps(_mm512_mul_ps(om, e.s2), _mm512_mul_ps(e.m, M2));
        }
        u16* dst = out + 48 * j;
        if (Kind == 0) {
            store16(dst, sample16(M0), sample16(M1), sample16(M2));
            continue;
        }
        __m512 v;
        if (High)
            v = _mm512_sub_ps(one, _mm512_mul_ps(_mm512_add_ps(e.x, e.sat), _mm512_set1_ps(0.5f)));
        else
            v = _mm512_sub_ps(one, _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(_mm512_set1_ps(0.6f), e.sat), e.sat),
                                                 kc.lowTerm));
        if (Kind == 2) v = _mm512_mul_ps(v, High ? _mm512_sub_ps(one, e.sat) : e.sat);
        const __m512 ov = _mm512_sub_ps(one, v);
        const __m512 f0 = _mm512_add_ps(_mm512_mul_ps(ov, e.s0), _mm512_mul_ps(v, M0));
        const __m512 f1 = _mm512_add_ps(_mm512_mul_ps(ov, e.s1), _mm512_mul_ps(v, M1));
        const __m512 f2 = _mm512_add_ps(_mm512_mul_ps(ov, e.s2), _mm512_mul_ps(v, M2));
        store16(dst, sample16(f0), sample16(f1), sample16(f2));
    }
}

// The rows of the three filters sixteen pixels at a time where the processor has AVX-512:
// several blocks a step for the vibrance filters, then single blocks, then the plain pixels of
// the row's end.
template <class Filter, int Kind, bool High, bool Curve>
MP_SAMPLER_AVX512 void boostRowsAvx512(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const Params* p = c.params;
    const size_t w = c.width;
    const size_t n16 = w / 16;
    BoostConsts16 kc;
    kc.scale = _mm512_set1_ps(MP_SAMPLE_SCALE), kc.k999 = _mm512_set1_ps(0.999f), kc.k001 = _mm512_set1_ps(0.001f);
    kc.lr = _mm512_set1_ps(p->lumr), kc.lg = _mm512_set1_ps(p->lumg), kc.lb = _mm512_set1_ps(p->lumb);
    kc.lowTerm = _mm512_set1_ps(0.4f * c.f[0]);
    kc.absMask = _mm512_set1_epi32(0x7FFFFFFF);
    for (u32 y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        size_t i = 0;
        constexpr int N = Kind == 0 ? 1 : kBoostBlocks;
        if (N > 1)
            for (; i + N <= n16; i += N, in += 48 * N, out += 48 * N) boostBlocks16<N, Kind, High, Curve>(kc, in, out);
        for (; i < n16; ++i, in += 48, out += 48) boostBlocks16<1, Kind, High, Curve>(kc, in, out);
        for (size_t x = n16 * 16; x < w; ++x, in += 3, out += 3) plainPixel<Filter>(c, in, out);
    }
}

bool useAvx512() {
    return MP_ColourBoostAVX512 && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
}

template <class Filter, int Kind, int Entries>
void boostRowsAvx2Of(const MP_FilterJobContext& c, u32 y0, u32 y1, bool high, bool curve) {
    if (high)
        curve ? boostRowsAvx2<Filter, Kind, true, true, Entries>(c, y0, y1)
              : boostRowsAvx2<Filter, Kind, true, false, Entries>(c, y0, y1);
    else
        curve ? boostRowsAvx2<Filter, Kind, false, true, Entries>(c, y0, y1)
              : boostRowsAvx2<Filter, Kind, false, false, Entries>(c, y0, y1);
}

template <class Filter, int Kind>
void boostRowsWorker(TaskFuncParams job) {
    // The AVX2 rows divide by 180 with fused multiply-adds.
    if (!MP_FrameUseAVX2() || !MP_FrameHasFMA()) {
        MP_PointSimpleWorker<Filter>(job);
        return;
    }
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const bool high = Kind != 0 && c.f[0] >= 0.5f;
    const bool curve = c.i[0] == 0;
    if (useAvx512()) {
        if (high)
            curve ? boostRowsAvx512<Filter, Kind, true, true>(c, job.ystart, job.yend)
                  : boostRowsAvx512<Filter, Kind, true, false>(c, job.ystart, job.yend);
        else
            curve ? boostRowsAvx512<Filter, Kind, false, true>(c, job.ystart, job.yend)
                  : boostRowsAvx512<Filter, Kind, false, false>(c, job.ystart, job.yend);
        return;
    }
    if (Kind != 0 && c.f[0] < -1000.0f) {
        MP_PointSimpleWorker<Filter>(job);  // weights too large for the AVX2 rows' conversion
        return;
    }
    if constexpr (Kind == 0) {  // only the luminosity rows take bounded entries apart
        if (c.i[1] == kBoundedEntries) {
            boostRowsAvx2Of<Filter, Kind, kBoundedEntries>(c, job.ystart, job.yend, high, curve);
            return;
        }
    }
    if (c.i[1] != kAnyEntries) boostRowsAvx2Of<Filter, Kind, kPositiveEntries>(c, job.ystart, job.yend, high, curve);
    else boostRowsAvx2Of<Filter, Kind, kAnyEntries>(c, job.ystart, job.yend, high, curve);
}

struct Intensity : MP_PointFilterDefaults {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static const MP_TaskFunc simpleWorker;
    static void source(const u16* in, float s[3]) { MP_LiftedSource::source(in, s); }
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float e = exponentOf(p->p[0][0]);
        c.f[0] = e;
        c.f[1] = 1.0f / (float)std::pow(std::log(2.0), (double)e);
        return fillTables(c, p);
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        boost(c, s, in, f);
    }
};

template <bool Smart>
struct Vibrance : MP_PointFilterDefaults {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static const MP_TaskFunc simpleWorker;
    static void source(const u16* in, float s[3]) { MP_LiftedSource::source(in, s); }
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float e = exponentOf(p->p[0][0]);
        c.f[0] = e;
        c.f[1] = 1.0f / powf(logf(2.0f), e);
        const int rc = fillTables(c, p);
        c.f[0] = p->p[0][0];
        return rc;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        float M[3];
        boost(c, s, in, M);
        const float v = vibranceWeight<Smart>(s, c.f[0]);
        for (int j = 0; j < 3; ++j) f[j] = (1.0f - v) * s[j] + v * M[j];
    }
};

const MP_TaskFunc Intensity::simpleWorker = boostRowsWorker<Intensity, 0>;
template <bool Smart>
const MP_TaskFunc Vibrance<Smart>::simpleWorker = boostRowsWorker<Vibrance<Smart>, Smart ? 2 : 1>;

}  // namespace

int MP_calcPixelColorIntensity(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<Intensity>(width, height, src, dst, params);
}

int MP_calcPixelColorVibrance(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<Vibrance<false>>(width, height, src, dst, params);
}

int MP_calcPixelSmartColorVibrance(int width, int height, u16* src, u16* dst, int, int,
                                   Params* params) {
    return MP_RunPointFilter<Vibrance<true>>(width, height, src, dst, params);
}
