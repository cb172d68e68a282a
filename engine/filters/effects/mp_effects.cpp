// Colour effect drivers on the filter frame: each builds its effect into the frame's output
// block, so the destination is written only when the whole effect is done and source and
// destination may be one buffer.
// GCC 12 reports its own 512-bit widening intrinsics (an undefined upper half by design) as
// maybe uninitialised where they are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "core/mp_simd_level.h"
#include "filters/effects/mp_effects.h"
#include "filters/effects/mp_posterize_lanes.h"

#include <algorithm>
#include <cmath>

#include "core/mp_regions.h"
#include "core/mp_resample.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "framework/mp_drivers.h"

namespace {

// Luminance of 16-bit samples in 14-bit fixed point, at most 65535.
inline int fixedLuminance(const u16* in, const int w[3]) {
    const int l = (w[0] * in[0] + w[1] * in[1] + w[2] * in[2]) >> 14;
    return l < 0 ? 0 : (l > 65535 ? 65535 : l);
}

void setFixedWeights(MP_FilterJobContext& c, const Params* p) {
    c.i[0] = (int)(p->lumr * 16384.0f);
    c.i[1] = (int)(p->lumg * 16384.0f);
    c.i[2] = (int)(p->lumb * 16384.0f);
}

// Brings a hue into [0, 360); a value that is not finite becomes 0.
inline float wrapHue(float h) {
    if (!std::isfinite(h)) return 0.0f;
    if (h >= 36000.0f || h <= -36000.0f) h = std::fmod(h, 360.0f);
    while (h >= 360.0f) h -= 360.0f;
    while (h < 0.0f) h += 360.0f;
    return h;
}

// --- Sixteen-pixel loops ---------------------------------------------------------------------
// Posterise and solarise run sixteen pixels a lane set where the processor has AVX-512 (F, BW
// and DQ): the operations of their eight-lane loops in the same order, less the steps shown
// below to change nothing, so the same samples.

#define MP_FX512 __attribute__((target("avx512f,avx512bw,avx512dq"), always_inline)) inline

struct FxIndex {
    alignas(64) u16 v[32];
};
// Word k of pixel j (of 16) into the low half of 32-bit lane j, the high half from a zero word
// (words 48..63 of the two loaded registers are the zeroed top of the second).
constexpr FxIndex fxLoadIndex(int k) {
    FxIndex t{};
    for (int j = 0; j < 16; ++j) t.v[2 * j] = (u16)(3 * j + k), t.v[2 * j + 1] = 63;
    return t;
}
// The low words of red (lanes 0..15) and green (lanes 16..31) side by side.
constexpr FxIndex fxPairIndex() {
    FxIndex t{};
    for (int j = 0; j < 16; ++j) t.v[j] = (u16)(2 * j), t.v[16 + j] = (u16)(32 + 2 * j);
    return t;
}
// Interleaved samples `first` .. first + 31 from the red-green pair (words 0..31) and the low
// words of blue (words 32 + 2 j).
constexpr FxIndex fxStoreIndex(int first) {
    FxIndex t{};
    for (int m = 0; m < 32; ++m) {
        const int n = first + m, j = (n / 3) % 16, k = n % 3;
        t.v[m] = (u16)(k == 0 ? j : (k == 1 ? 16 + j : 32 + 2 * j));
    }
    return t;
}
// As fxStoreIndex, from the saturating packs of fxStoreSaturated16: red of pixel j at word
// 8 (j / 4) + j % 4 of the red-green pack, green 4 words further, blue at the red position of
// the blue pack (words 32 and up).
constexpr FxIndex fxPackedStoreIndex(int first) {
    FxIndex t{};
    for (int m = 0; m < 32; ++m) {
        const int n = first + m, j = (n / 3) % 16, k = n % 3, at = 8 * (j / 4) + j % 4;
        t.v[m] = (u16)(k == 0 ? at : (k == 1 ? at + 4 : 32 + at));
    }
    return t;
}
// As fxLoadIndex, the high halves 0x3f80 (the exponent of 1): a permute that leaves those words
// out (mask 0x55555555) keeps them from the index (fxLoadScaled16).
constexpr FxIndex fxScaledLoadIndex(int k) {
    FxIndex t{};
    for (int j = 0; j < 16; ++j) t.v[2 * j] = (u16)(3 * j + k), t.v[2 * j + 1] = 0x3f80;
    return t;
}
constexpr FxIndex kFxLoad[3] = {fxLoadIndex(0), fxLoadIndex(1), fxLoadIndex(2)};
constexpr FxIndex kFxScaledLoad[3] = {fxScaledLoadIndex(0), fxScaledLoadIndex(1), fxScaledLoadIndex(2)};
constexpr FxIndex kFxPackedStore[2] = {fxPackedStoreIndex(0), fxPackedStoreIndex(32)};
constexpr FxIndex kFxPair = fxPairIndex();
constexpr FxIndex kFxStore[2] = {fxStoreIndex(0), fxStoreIndex(32)};

// Samples of pixels 0..15 (48 u16 at in) as three vectors of sixteen 32-bit integers.
MP_FX512 void fxLoad16(const u16* in, __m512i* r, __m512i* g, __m512i* b) {
    const __m512i lo = _mm512_loadu_si512(in);
    const __m512i hi = _mm512_zextsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32)));
    *r = _mm512_permutex2var_epi16(lo, _mm512_load_si512(kFxLoad[0].v), hi);
    *g = _mm512_permutex2var_epi16(lo, _mm512_load_si512(kFxLoad[1].v), hi);
    *b = _mm512_permutex2var_epi16(lo, _mm512_load_si512(kFxLoad[2].v), hi);
}
// The samples of pixels 0..15 (48 u16 at in) times a scale, as three vectors of sixteen floats:
// the same floats as their conversion times the scale, each from one fused operation instead of
// a conversion and a product (as MP_Avx2ScaledWordsLo/Hi). The permutes put word k of each pixel
// under the exponent of 1 (the high word of each lane stays from the index: 0x3f80), and with
// s = scale 2^23 (a normal float), (1 + k 2^-23) s - s is k x scale exactly before the one
// rounding.
MP_FX512 __m512 fxScaledWords(__m512i lo, __m512i hi, const FxIndex& index, __m512 s) {
    const __m512i w = _mm512_mask2_permutex2var_epi16(lo, _mm512_load_si512(index.v), 0x55555555u, hi);
    return _mm512_fmsub_ps(_mm512_castsi512_ps(w), s, s);
}
MP_FX512 void fxLoadScaled16(const u16* in, __m512 s, __m512* r, __m512* g, __m512* b) {
    const __m512i lo = _mm512_loadu_si512(in);
    const __m512i hi = _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32)));
    *r = fxScaledWords(lo, hi, kFxScaledLoad[0], s);
    *g = fxScaledWords(lo, hi, kFxScaledLoad[1], s);
    *b = fxScaledWords(lo, hi, kFxScaledLoad[2], s);
}

// The low 16 bits of each lane (as a (u16) cast) back to 48 interleaved samples at out.
MP_FX512 void fxStore16(u16* out, __m512i r, __m512i g, __m512i b) {
    const __m512i rg = _mm512_permutex2var_epi16(r, _mm512_load_si512(kFxPair.v), g);
    _mm512_storeu_si512(out, _mm512_permutex2var_epi16(rg, _mm512_load_si512(kFxStore[0].v), b));
    const __m512i tail = _mm512_permutex2var_epi16(rg, _mm512_load_si512(kFxStore[1].v), b);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), _mm512_castsi512_si256(tail));
}

// Each lane limited to 0..65535 (a signed saturation), back to 48 interleaved samples at out.
MP_FX512 void fxStoreSaturated16(u16* out, __m512i r, __m512i g, __m512i b) {
    const __m512i rg = _mm512_packus_epi32(r, g), bb = _mm512_packus_epi32(b, b);
    _mm512_storeu_si512(out, _mm512_permutex2var_epi16(rg, _mm512_load_si512(kFxPackedStore[0].v), bb));
    const __m512i tail = _mm512_permutex2var_epi16(rg, _mm512_load_si512(kFxPackedStore[1].v), bb);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), _mm512_castsi512_si256(tail));
}

// The lane width of posterise and solarise follows the engine's vector level (tests lower
// MP_SimdLevelLimit to compare the widths with the plain loops).
bool fxUseAvx512() { return MP_FrameUseAVX2() && MP_SimdLevelInUse() == MP_SimdLevel::AVX512; }
bool fxUseAvx2() { return MP_FrameUseAVX2() && MP_SimdLevelInUse() != MP_SimdLevel::Scalar; }

// One lane set of 16 pixels (48 samples) at in through the five steps of a kernel, stored at out.
template <class Kernel>
MP_FX512 void fxAllSteps(const Kernel& k, const u16* in, u16* out) {
    k.step4(in, out, k.step3(k.step2(k.step1(k.step0(in)))));
}

// Step 2 of one set and step 3 of another, through the kernel's steps23 where it has one (a
// kernel may share a test of the two sets there).
template <class Kernel>
MP_FX512 void fxSteps23(const Kernel& k, const typename Kernel::S1& a, const typename Kernel::S2& b,
                        typename Kernel::S2* n2, typename Kernel::S3* n3) {
    if constexpr (requires { k.steps23(a, b, n2, n3); }) {
        k.steps23(a, b, n2, n3);
    } else {
        *n2 = k.step2(a);
        *n3 = k.step3(b);
    }
}

// Runs a sixteen-lane kernel over n pixels (48 n samples; in may be out) in its five steps:
// one turn of the loop runs step 0 (the load) on lane set j + 4, step 1 on set j + 3, and so on
// down to step 4 (the store) on set j. A set's steps wait on each other (divisions, roots and
// the conversions before them); with four other sets between two steps of one set, the
// processor always has independent work at hand, where three steps measured about 15 % slower
// (it holds only so many waiting operations). Runs of fewer than four sets take the steps in a
// row, and the last n mod 16 pixels go through them on a copy. Step 4 of a set is given its
// samples again (unchanged: a set is stored only there), as they are read before it stores.
// Written as one turn a time, the compiler would copy every value of the five steps into place
// at the end of each turn (about 20 register copies a set, some 10 % of the time); the loop is
// therefore either unrolled by five (the values come back to their registers after five turns)
// or, with TwoTurns, written out two turns at a time so that the values alternate between two
// sets of variables. Which is faster depends on the kernel's registers (measured: two turns for
// solarise, five for posterise); both run the same steps on the same sets.
template <bool TwoTurns = false, class Kernel>
MP_FX512 void fxPipeline(const Kernel& k, const u16* in, u16* out, size_t n) {
    const size_t sets = n / 16;
    if (sets >= 4) {
        typename Kernel::S0 s0 = k.step0(in);
        typename Kernel::S1 s1 = k.step1(s0);
        s0 = k.step0(in + 48);
        typename Kernel::S2 s2 = k.step2(s1);
        s1 = k.step1(s0);
        s0 = k.step0(in + 96);
        typename Kernel::S3 s3 = k.step3(s2);
        s2 = k.step2(s1);
        s1 = k.step1(s0);
        s0 = k.step0(in + 144);
        size_t j = 4;
        if constexpr (TwoTurns) {
            for (; j + 2 <= sets; j += 2) {
                const typename Kernel::S0 n0 = k.step0(in + 48 * j);
                const typename Kernel::S1 n1 = k.step1(s0);
                typename Kernel::S2 n2;
                typename Kernel::S3 n3;
                fxSteps23(k, s1, s2, &n2, &n3);
                k.step4(in + 48 * (j - 4), out + 48 * (j - 4), s3);
                s0 = k.step0(in + 48 * (j + 1));
                s1 = k.step1(n0);
                fxSteps23(k, n1, n2, &s2, &s3);
                k.step4(in + 48 * (j - 3), out + 48 * (j - 3), n3);
            }
        }
#pragma GCC unroll 5
        for (; j < sets; ++j) {
            const typename Kernel::S0 n0 = k.step0(in + 48 * j);
            const typename Kernel::S1 n1 = k.step1(s0);
            const typename Kernel::S2 n2 = k.step2(s1);
            const typename Kernel::S3 n3 = k.step3(s2);
            k.step4(in + 48 * (j - 4), out + 48 * (j - 4), s3);
            s0 = n0, s1 = n1, s2 = n2, s3 = n3;
        }
        k.step4(in + 48 * (sets - 4), out + 48 * (sets - 4), s3);
        k.step4(in + 48 * (sets - 3), out + 48 * (sets - 3), k.step3(s2));
        k.step4(in + 48 * (sets - 2), out + 48 * (sets - 2), k.step3(k.step2(s1)));
        k.step4(in + 48 * (sets - 1), out + 48 * (sets - 1), k.step3(k.step2(k.step1(s0))));
    } else {
        for (size_t j = 0; j < sets; ++j) fxAllSteps(k, in + 48 * j, out + 48 * j);
    }
    const size_t done = 16 * sets;
    if (done == n) return;
    alignas(64) u16 rest[48] = {};
    std::copy(in + 3 * done, in + 3 * n, rest);
    fxAllSteps(k, rest, rest);
    std::copy(rest, rest + 3 * (n - done), out + 3 * done);
}

// --- Posterise -------------------------------------------------------------------------------

// Red and green of pixel j (of 16) in words 2 j and 2 j + 1; blue of pixel j in word 2 j, a zero
// word above it (as fxLoad16).
constexpr FxIndex posterizeRedGreenIndex() {
    FxIndex t{};
    for (int j = 0; j < 16; ++j) t.v[2 * j] = (u16)(3 * j), t.v[2 * j + 1] = (u16)(3 * j + 1);
    return t;
}
constexpr FxIndex kPosterizeLoadRG = posterizeRedGreenIndex();
constexpr FxIndex kPosterizeLoadB = fxLoadIndex(2);
// Interleaved samples `first` .. first + 31 from the saturating pack of red and green (red of
// pixel j at word 8 (j / 4) + j % 4, green 4 words further) and the low words of blue (words
// 32 + 2 j).
constexpr FxIndex posterizeStoreIndex(int first) {
    FxIndex t{};
    for (int m = 0; m < 32; ++m) {
        const int n = first + m, j = (n / 3) % 16, k = n % 3, at = 8 * (j / 4) + j % 4;
        t.v[m] = (u16)(k == 0 ? at : (k == 1 ? at + 4 : 32 + 2 * j));
    }
    return t;
}
constexpr FxIndex kPosterizeStore[2] = {posterizeStoreIndex(0), posterizeStoreIndex(32)};

// The posterise factors, kept between runs with the step they were made for (the table of
// MP_PosterizeTableWorker in MP_FloatTable is shared with other drivers and lasts one run only).
float g_posterizeFactors[65536];
MP_KeptTableKey g_posterizeKey;  // the step c.f[0]

void posterizeFactors(float* table, float s, u32 i0, u32 i1);
void posterizeKeptWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    posterizeFactors(g_posterizeFactors, c.f[0], job.ystart, job.yend);
}

// Sixteen entries at a time a table takes less than a hand-over to the pool and back, so it is
// made on the calling thread; else on all threads.
int posterizeTablePass(MP_TaskFunc worker, Params* p) {
    if (!fxUseAvx512()) return MP_FrameTablePass(worker, p, MP_FrameAllThreadJobs());
    return MP_FrameTableInline(worker, p);
}
// The posterise table of MP_JobContext.f[0] in MP_FloatTable (for pop-art).
int posterizeTable(Params* p) { return posterizeTablePass(MP_PosterizeTableWorker, p); }

// The sixteen-lane loop and the eight-lane one (where the processor has FMA) compute the factor
// of each pixel themselves for steps from 2^-20 to 1e30 (see fxPosterizeFactor and
// MP_PosterizeFactor8); other steps and the plain loop read the table.
bool posterizeComputedAvx2() { return !fxUseAvx512() && fxUseAvx2() && MP_FrameHasFMA(); }
bool posterizeComputed(float s) {
    return (fxUseAvx512() || posterizeComputedAvx2()) && s >= 0x1p-20f && s <= 1e30f;
}

// Whether the eight-lane rows may leave out the step count's correction for step s
// (MP_PosterizeCountsNeedNoCorrection over every luminance), kept with the step it was found for.
MP_KeptTableKey g_posterizeCountKey;
bool g_posterizeCountNeedsNoCorrection = false;
bool posterizeCountsNeedNoCorrection(float s) {
    if (g_posterizeCountKey.matches(&s, 1)) return g_posterizeCountNeedsNoCorrection;
    g_posterizeCountNeedsNoCorrection = MP_PosterizeCountsNeedNoCorrection(s);
    g_posterizeCountKey.keep(&s, 1);
    return g_posterizeCountNeedsNoCorrection;
}

struct Posterize : MP_PointFilterDefaults {
    static constexpr int comboSlot = 1, geometrySlot = 2;
    static constexpr bool inPlaceDirect = true;
    static constexpr int progressEvery = 4;
    // Two bands per thread: bound by its arithmetic more than by memory, posterise lets a thread
    // whose core is slowed by other work hand half its share to the other (measured 4-9 % faster
    // than one band each at 2 MP on 2 threads while other programs ran).
    static constexpr int bandsPerThread = 2;
    static void fastWorker(TaskFuncParams job);
    static constexpr MP_TaskFunc simpleWorker = fastWorker;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        c.f[0] = (0.3f - 0.3f * p->p[0][0]) * 0.99f + 0.005f;
        setFixedWeights(c, p);
        c.ftable = g_posterizeFactors;
        // The sixteen-lane loop of the simple worker needs no table.
        const bool computed = posterizeComputed(c.f[0]) && !MP_FrameNeedsFullMix(p, c.blendMode, c.opacity);
        // 1: the eight-lane rows' step counts need no correction for this step.
        c.i[3] = computed && posterizeComputedAvx2() && posterizeCountsNeedNoCorrection(c.f[0]) ? 1 : 0;
        if (computed || g_posterizeKey.matches(c.f, 1)) return MP_SUCCESS;
        g_posterizeKey.clear();
        MP_JobContext = c;
        const int rc = posterizeTablePass(posterizeKeptWorker, p);
        if (rc == MP_SUCCESS) g_posterizeKey.keep(c.f, 1);
        return rc;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        const float g = c.ftable[fixedLuminance(in, c.i)];
        for (int k = 0; k < 3; ++k) f[k] = std::min(s[k] * g, 1.0f);
    }
};

// One pixel of the posterise fast path: each sample scaled by the factor of its luminance.
inline void posterizePixel(const MP_FilterJobContext& c, const u16* in, u16* out) {
    const float g = c.ftable[fixedLuminance(in, c.i)];
    for (int k = 0; k < 3; ++k) out[k] = (u16)std::min((float)in[k] * g, 65535.0f);
}

// std::min(v, limit): v unless limit < v (a NaN stays NaN, as in the plain loop).
MP_AVX2 __m256 posterizeCap(__m256 v, __m256 limit) {
    return _mm256_blendv_ps(v, limit, _mm256_cmp_ps(limit, v, _CMP_LT_OQ));
}

// Eight pixels at a time: the same integer luminance, the same table entry (read by a gather)
// and the same product and limit as posterizePixel, so both give the same samples.
__attribute__((target("avx2"))) void posterizeRowsAvx2(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const size_t w = c.width, n8 = w / 8;
    const __m256i wr = _mm256_set1_epi32(c.i[0]), wg = _mm256_set1_epi32(c.i[1]), wb = _mm256_set1_epi32(c.i[2]);
    const __m256i zero = _mm256_setzero_si256(), top = _mm256_set1_epi32(65535);
    const __m256 limit = _mm256_set1_ps(65535.0f);
    for (u32 y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t i = 0; i < n8; ++i, in += 24, out += 24) {
            __m256i r, g, b;
            MP_Avx2LoadRGB48(in, &r, &g, &b);
            __m256i l = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(wr, r), _mm256_mullo_epi32(wg, g)),
                                         _mm256_mullo_epi32(wb, b));
            l = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(l, 14), zero), top);
            const __m256 f = _mm256_i32gather_ps(c.ftable, l, 4);
            MP_Avx2StoreRGB48(out, _mm256_cvttps_epi32(posterizeCap(_mm256_mul_ps(_mm256_cvtepi32_ps(r), f), limit)),
                              _mm256_cvttps_epi32(posterizeCap(_mm256_mul_ps(_mm256_cvtepi32_ps(g), f), limit)),
                              _mm256_cvttps_epi32(posterizeCap(_mm256_mul_ps(_mm256_cvtepi32_ps(b), f), limit)));
        }
        for (size_t x = n8 * 8; x < w; ++x, in += 3, out += 3) posterizePixel(c, in, out);
    }
}

// Sixteen pixels a set with computed factors on eight-lane vectors (steps of posterizeComputed):
// the samples split by MP_Avx2LoadRGB48x16Rotated into two halves of eight lanes (pixels 0, 3,
// 6, 1, 8, 11, 14, 9 and 4, 7, 2, 5, 12, 15, 10, 13; every lane's operations are its own, and
// MP_Avx2StoreRGB48x16Rotated puts them back: two byte shuffles fewer a set than the unrotated
// pair, on the pipes this loop is short of), each half's luminance as posterizeRowsAvx2
// computes it, its factor by MP_PosterizeFactor8 (the table's float), the samples times the
// factor (in one fused operation on the word and the factor times 2^23,
// MP_Avx2ScaledWordsLo/Hi) truncated. No limit at 65535: every factor is a NaN or below 1
// (x - r <= x with r >= 0, so (x - r) / x <= 1 and the factor <= 0.99 + 0.005; the table's
// factors are checked below 1 for every step), so posterizeCap never applies; a NaN product
// (l = 0) truncates to 0x80000000, which the saturating pack stores as 0, the sample the
// table's factor 0 gives.
// InRange (posterizeLuminanceInRange): the samples offset by 32768 to fit signed words (the top
// bit of each word flipped), red and green side by side in a 32-bit lane, one multiply-add of
// word pairs gives wr (r - 32768) + wg (g - 32768) exactly (each weight at most 16384); blue
// beside a word of -32768, with the weights wb and -(wr + wg + wb), gives
// wb (b - 32768) + 32768 (wr + wg + wb) the same way; their sum is the sum of products, which lies
// in 0..65535 x 16384: no limit needed. Else the products of posterizeRowsAvx2 and its limit to
// 0..65535.
struct PosterizeAvx2Lanes {
    __m256i wr, wg, wb, wrg, wbw;
    __m256 s, inv;
};

// The luminance of sixteen pixels from their channels' words (as MP_Avx2LoadRGB48x16Rotated
// leaves them), in the two halves' 32-bit lanes.
template <bool InRange>
__attribute__((target("avx2,fma"), always_inline)) inline void posterizeLuminance16(const PosterizeAvx2Lanes& k,
                                                                                    __m256i rr, __m256i gg,
                                                                                    __m256i bb, __m256i* l0,
                                                                                    __m256i* l1) {
    if constexpr (InRange) {
        const __m256i top = _mm256_set1_epi16((short)0x8000);
        const __m256i r = _mm256_xor_si256(rr, top), g = _mm256_xor_si256(gg, top), b = _mm256_xor_si256(bb, top);
        const __m256i s0 = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(r, g), k.wrg),
                                            _mm256_madd_epi16(_mm256_unpacklo_epi16(b, top), k.wbw));
        const __m256i s1 = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(r, g), k.wrg),
                                            _mm256_madd_epi16(_mm256_unpackhi_epi16(b, top), k.wbw));
        *l0 = _mm256_srli_epi32(s0, 14), *l1 = _mm256_srli_epi32(s1, 14);
    } else {
        const __m256i zero = _mm256_setzero_si256(), top = _mm256_set1_epi32(65535);
        const __m256i s0 = _mm256_add_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(k.wr, _mm256_unpacklo_epi16(rr, zero)),
                             _mm256_mullo_epi32(k.wg, _mm256_unpacklo_epi16(gg, zero))),
            _mm256_mullo_epi32(k.wb, _mm256_unpacklo_epi16(bb, zero)));
        const __m256i s1 = _mm256_add_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(k.wr, _mm256_unpackhi_epi16(rr, zero)),
                             _mm256_mullo_epi32(k.wg, _mm256_unpackhi_epi16(gg, zero))),
            _mm256_mullo_epi32(k.wb, _mm256_unpackhi_epi16(bb, zero)));
        *l0 = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(s0, 14), zero), top);
        *l1 = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(s1, 14), zero), top);
    }
}

// Sixteen-pixel sets a run of the computed-factor rows: the run's words and factors stay in the
// first-level cache between its passes.
constexpr size_t kPosterizeRunSets = 8;

// A run of `sets` sixteen-pixel sets (1..kPosterizeRunSets; in may be out) in three passes over
// small arrays, each pass's sets independent of each other so that the processor overlaps
// several of them by itself (no set's long chain of dependent operations holds registers for
// the next): the samples, split into their channels' words, and each half's x; the factors of
// the x, times 2^23 (MP_PosterizeScaledFactorOf8); each channel's words times their half's
// factor (MP_Avx2ScaledWordsLo/Hi with the factor times 2^23) truncated, and the stores. A set's store writes only
// its own samples, which the first pass has read. Uncorrected: the step's counts need no
// correction (MP_PosterizeCountsNeedNoCorrection), four operations fewer a block of eight. The
// first and last passes take two sets an iteration: half their loops' counter and pointer steps.
template <bool InRange, bool Uncorrected>
__attribute__((target("avx2,fma"), always_inline)) inline void posterizeRun8(const PosterizeAvx2Lanes& k,
                                                                            const u16* in, u16* out, size_t sets) {
    alignas(32) __m256i words[3 * kPosterizeRunSets];
    alignas(32) __m256 f[2 * kPosterizeRunSets];
#pragma GCC unroll 2
    for (size_t j = 0; j < sets; ++j) {
        __m256i rr, gg, bb;
        MP_Avx2ReadAhead16(in + 48 * j, out + 48 * j);
        MP_Avx2LoadRGB48x16Rotated(in + 48 * j, &rr, &gg, &bb);
        words[3 * j] = rr, words[3 * j + 1] = gg, words[3 * j + 2] = bb;
        __m256i l0, l1;
        posterizeLuminance16<InRange>(k, rr, gg, bb, &l0, &l1);
        f[2 * j] = MP_PosterizeX8(_mm256_cvtepi32_ps(l0));
        f[2 * j + 1] = MP_PosterizeX8(_mm256_cvtepi32_ps(l1));
    }
    for (size_t i = 0; i < 2 * sets; ++i) {
        const __m256 x = f[i];
        const __m256 ns = Uncorrected ? MP_PosterizeStepProductUncorrected8(x, k.s, k.inv)
                                      : MP_PosterizeStepProduct8(x, k.s, k.inv);
        f[i] = MP_PosterizeScaledFactorOf8(MP_PosterizeQuotient8(ns, x));
    }
#pragma GCC unroll 2
    for (size_t j = 0; j < sets; ++j) {
        const __m256 f0 = f[2 * j], f1 = f[2 * j + 1];
        const __m256i rr = words[3 * j], gg = words[3 * j + 1], bb = words[3 * j + 2];
        MP_Avx2StoreRGB48x16Rotated(out + 48 * j, _mm256_cvttps_epi32(MP_Avx2ScaledWordsLo(rr, f0)),
                                    _mm256_cvttps_epi32(MP_Avx2ScaledWordsHi(rr, f1)),
                                    _mm256_cvttps_epi32(MP_Avx2ScaledWordsLo(gg, f0)),
                                    _mm256_cvttps_epi32(MP_Avx2ScaledWordsHi(gg, f1)),
                                    _mm256_cvttps_epi32(MP_Avx2ScaledWordsLo(bb, f0)),
                                    _mm256_cvttps_epi32(MP_Avx2ScaledWordsHi(bb, f1)));
    }
}

// Rows [y0, y1) with computed factors on eight-lane vectors: the band's rows follow each other
// without a gap, so they run as one span of sets, in runs of kPosterizeRunSets sets and a
// shorter last one; the last n mod 16 pixels go through a run of one set on a copy.
template <bool InRange, bool Uncorrected>
__attribute__((target("avx2,fma"), noinline)) void posterizeComputedRowsAvx2(const MP_FilterJobContext& c, u32 y0,
                                                                             u32 y1) {
    const size_t first = (size_t)y0 * c.width * 3, n = (size_t)(y1 - y0) * c.width;
    PosterizeAvx2Lanes k;
    k.wr = _mm256_set1_epi32(c.i[0]), k.wg = _mm256_set1_epi32(c.i[1]), k.wb = _mm256_set1_epi32(c.i[2]);
    k.wrg = _mm256_set1_epi32((int)(((u32)c.i[1] << 16) | ((u32)c.i[0] & 0xFFFFu)));
    k.wbw = _mm256_set1_epi32((int)(((u32)-(c.i[0] + c.i[1] + c.i[2]) << 16) | ((u32)c.i[2] & 0xFFFFu)));
    k.s = _mm256_set1_ps(c.f[0]), k.inv = _mm256_set1_ps(MP_PosterizeInverseUp(c.f[0]));
    const u16* in = c.source + first;
    u16* out = c.destination + first;
    const size_t sets = n / 16;
    for (size_t j = 0; j < sets; j += kPosterizeRunSets)
        posterizeRun8<InRange, Uncorrected>(k, in + 48 * j, out + 48 * j, std::min(kPosterizeRunSets, sets - j));
    const size_t done = 16 * sets;
    if (done == n) return;
    alignas(32) u16 rest[48] = {};
    std::copy(in + 3 * done, in + 3 * n, rest);
    posterizeRun8<InRange, Uncorrected>(k, rest, rest, 1);
    std::copy(rest, rest + 3 * (n - done), out + 3 * done);
}

// The posterise factors of sixteen luminances l (0..65535) without the table, the same floats as
// MP_PosterizeTableWorker for a step s of 2^-20 to 1e30:
// - x = l / 65535 as in the table;
// - the table subtracts r = fmodf(x, s) = x - n s (exact, n = floor(x / s)), so x - r rounds the
//   exact n s and equals the rounded product n s;
// - n: the quotient x / s rounded down is at most x / s and at least every integer below it
//   (integers up to 2^24 are floats; x / s is at most 2^20), so its truncation is n;
// - then (n s) / x x 0.99 + 0.005 as in the table. For l = 0 that is 0 / 0, not a number, where
//   the table has 0: either way the pixel's samples become 0 (see PosterizeKernel).
// In separate steps for fxPipeline: x; n; (n s) / x; the factor.
MP_FX512 __m512 fxPosterizeX(__m512i l) { return _mm512_div_ps(_mm512_cvtepi32_ps(l), _mm512_set1_ps(65535.0f)); }
MP_FX512 __m512 fxPosterizeCount(__m512 x, __m512 s) {
    return _mm512_roundscale_ps(_mm512_div_round_ps(x, s, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC),
                                _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
}
MP_FX512 __m512 fxPosterizeQuotient(__m512 n, __m512 x, __m512 s) { return _mm512_div_ps(_mm512_mul_ps(n, s), x); }
MP_FX512 __m512 fxPosterizeFactor(__m512 q) {
    return _mm512_add_ps(_mm512_mul_ps(q, _mm512_set1_ps(0.99f)), _mm512_set1_ps(0.005f));
}

// The fixed-point luminance of sixteen pixels, limited to 0..65535.
MP_FX512 __m512i fxLuminance16(__m512i r, __m512i g, __m512i b, __m512i wr, __m512i wg, __m512i wb) {
    const __m512i l = _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(wr, r), _mm512_mullo_epi32(wg, g)),
                                       _mm512_mullo_epi32(wb, b));
    return _mm512_min_epi32(_mm512_max_epi32(_mm512_srai_epi32(l, 14), _mm512_setzero_si512()),
                            _mm512_set1_epi32(65535));
}
// True when the weights of setFixedWeights keep every luminance in 0..65535 by themselves: none
// below 0 and together at most 1 (16384), so the sum of products lies in 0..65535 x 16384.
bool posterizeLuminanceInRange(const int w[3]) {
    return w[0] >= 0 && w[1] >= 0 && w[2] >= 0 && w[0] + w[1] + w[2] <= 16384;
}

// Each sample times its pixel's factor f, truncated (as posterizeRowsAvx2: a (u16) cast of a NaN
// product gives 0 there, a saturating pack, and here, its low 16 bits; the other products lie in
// 0..65535). No limit at 65535: every factor is a NaN or below 1 (x - r <= x with r >= 0, so
// (x - r) / x <= 1 and the factor <= 0.99 + 0.005), so the limit never applies.
MP_FX512 void fxPosterizeStore16(u16* out, __m512i r, __m512i g, __m512i b, __m512 f) {
    fxStore16(out, _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_cvtepi32_ps(r), f)),
              _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_cvtepi32_ps(g), f)),
              _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_cvtepi32_ps(b), f)));
}

// Sixteen pixels a lane set with computed factors, in the five steps of fxPipeline: the
// luminance and x; n; (n s) / x; the factor; the samples (loaded again there rather than kept
// through the steps: five sets' samples would not stay in registers).
struct PosterizeKernel {
    __m512i wr, wg, wb;
    __m512 step;
    struct S1 {
        __m512 x, n;
    };
    using S0 = __m512;  // x
    using S2 = __m512;  // (n s) / x
    using S3 = __m512;  // the factor
    MP_FX512 S0 step0(const u16* in) const {
        __m512i r, g, b;
        fxLoad16(in, &r, &g, &b);
        return fxPosterizeX(fxLuminance16(r, g, b, wr, wg, wb));
    }
    MP_FX512 S1 step1(S0 x) const { return {x, fxPosterizeCount(x, step)}; }
    MP_FX512 S2 step2(const S1& a) const { return fxPosterizeQuotient(a.n, a.x, step); }
    MP_FX512 S3 step3(S2 q) const { return fxPosterizeFactor(q); }
    MP_FX512 void step4(const u16* in, u16* out, S3 f) const {
        __m512i r, g, b;
        fxLoad16(in, &r, &g, &b);
        fxPosterizeStore16(out, r, g, b, f);
    }
};

// Sixteen pixels a lane set with computed factors for weights that keep the luminance in range
// (posterizeLuminanceInRange), in the five steps of fxPipeline: the luminance; x; n;
// (n s) / x; the factor and the samples (each of the three divisions in a step of its own, where
// PosterizeKernel runs the first beside the loads: about 7 % faster). The samples are split out
// of the interleaved words by two permutes instead of three: red and green of a pixel side by
// side in one 32-bit lane, blue alone in another. Each weight is at most 16384, so one
// multiply-add of word pairs gives wr (r - 32768) + wg (g - 32768) exactly (the samples offset by
// 32768 to fit signed words), and adding 32768 (wr + wg) back gives the same integer luminance as
// fxLuminance16. A set carries its two registers of samples from the load to the store (loading
// them again costs the two permutes again). Fewer operations than PosterizeKernel: together
// about 17 % less time at 2 MP.
struct PosterizePairKernel {
    __m512i wrg, wb, offset;
    __m512 step;
    struct Samples {
        __m512i rg, b;
    };
    struct S0 {
        Samples v;
        __m512 l;
    };
    struct S1 {
        Samples v;
        __m512 x;
    };
    struct S2 {
        Samples v;
        __m512 x, n;
    };
    struct S3 {
        Samples v;
        __m512 q;
    };
    MP_FX512 S0 step0(const u16* in) const {
        const __m512i lo = _mm512_loadu_si512(in);
        const __m512i hi = _mm512_zextsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32)));
        S0 a;
        a.v.rg = _mm512_permutex2var_epi16(lo, _mm512_load_si512(kPosterizeLoadRG.v), hi);
        a.v.b = _mm512_permutex2var_epi16(lo, _mm512_load_si512(kPosterizeLoadB.v), hi);
        const __m512i rg = _mm512_madd_epi16(_mm512_xor_si512(a.v.rg, _mm512_set1_epi32((int)0x80008000u)), wrg);
        const __m512i l = _mm512_add_epi32(_mm512_add_epi32(rg, offset), _mm512_mullo_epi32(a.v.b, wb));
        a.l = _mm512_cvtepi32_ps(_mm512_srli_epi32(l, 14));
        return a;
    }
    MP_FX512 S1 step1(const S0& a) const { return {a.v, _mm512_div_ps(a.l, _mm512_set1_ps(65535.0f))}; }
    MP_FX512 S2 step2(const S1& a) const { return {a.v, a.x, fxPosterizeCount(a.x, step)}; }
    MP_FX512 S3 step3(const S2& a) const { return {a.v, fxPosterizeQuotient(a.n, a.x, step)}; }
    // The samples times the factor, truncated as in fxPosterizeStore16; red and green go through a
    // saturating pack, which gives a not-a-number product (0x80000000) the 0 of its low word.
    MP_FX512 static __m512i scaled(__m512i v, __m512 f) {
        return _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_cvtepi32_ps(v), f));
    }
    MP_FX512 void step4(const u16*, u16* out, const S3& a) const {
        const __m512 f = fxPosterizeFactor(a.q);
        const __m512i rg = _mm512_packus_epi32(scaled(_mm512_and_si512(a.v.rg, _mm512_set1_epi32(0xFFFF)), f),
                                               scaled(_mm512_srli_epi32(a.v.rg, 16), f));
        const __m512i b = scaled(a.v.b, f);
        _mm512_storeu_si512(out, _mm512_permutex2var_epi16(rg, _mm512_load_si512(kPosterizeStore[0].v), b));
        const __m512i tail = _mm512_permutex2var_epi16(rg, _mm512_load_si512(kPosterizeStore[1].v), b);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), _mm512_castsi512_si256(tail));
    }
};

// Sixteen pixels a lane set with the factors of the table; G lane sets are worked side by side,
// so that their table reads overlap.
template <int G>
__attribute__((target("avx512f,avx512bw,avx512dq"), always_inline)) inline void posterizeGroups(
    const u16* in, u16* out, __m512i wr, __m512i wg, __m512i wb, const float* table) {
    __m512i r[G], g[G], b[G];
    __m512 f[G];
#pragma GCC unroll 4
    for (int j = 0; j < G; ++j) {
        fxLoad16(in + 48 * j, &r[j], &g[j], &b[j]);
        f[j] = _mm512_i32gather_ps(fxLuminance16(r[j], g[j], b[j], wr, wg, wb), table, 4);
    }
#pragma GCC unroll 4
    for (int j = 0; j < G; ++j) fxPosterizeStore16(out + 48 * j, r[j], g[j], b[j], f[j]);
}

// Rows [y0, y1) with computed factors: the pair kernel for weights that keep the luminance in
// range, else the limited one (each loop in a function of its own, so that their registers do
// not mix).
template <bool InRange>
__attribute__((target("avx512f,avx512bw,avx512dq"), noinline)) void posterizeComputedRows(const MP_FilterJobContext& c,
                                                                                            u32 y0, u32 y1) {
    const size_t w = c.width, first = (size_t)y0 * w * 3, n = (size_t)(y1 - y0) * w;
    if constexpr (InRange) {
        const PosterizePairKernel kernel{_mm512_set1_epi32((c.i[1] << 16) | c.i[0]), _mm512_set1_epi32(c.i[2]),
                                         _mm512_set1_epi32(32768 * (c.i[0] + c.i[1])), _mm512_set1_ps(c.f[0])};
        fxPipeline(kernel, c.source + first, c.destination + first, n);
    } else {
        const PosterizeKernel kernel{_mm512_set1_epi32(c.i[0]), _mm512_set1_epi32(c.i[1]), _mm512_set1_epi32(c.i[2]),
                                     _mm512_set1_ps(c.f[0])};
        fxPipeline(kernel, c.source + first, c.destination + first, n);
    }
}

__attribute__((target("avx512f,avx512bw,avx512dq"))) void posterizeRowsAvx512(const MP_FilterJobContext& c, u32 y0,
                                                                               u32 y1) {
    const size_t w = c.width;
    const __m512i wr = _mm512_set1_epi32(c.i[0]), wg = _mm512_set1_epi32(c.i[1]), wb = _mm512_set1_epi32(c.i[2]);
    if (posterizeComputed(c.f[0])) {
        if (posterizeLuminanceInRange(c.i))
            posterizeComputedRows<true>(c, y0, y1);
        else
            posterizeComputedRows<false>(c, y0, y1);
        return;
    }
    for (u32 y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        size_t x = 0;
        for (; x + 32 <= w; x += 32, in += 96, out += 96) posterizeGroups<2>(in, out, wr, wg, wb, c.ftable);
        for (; x + 16 <= w; x += 16, in += 48, out += 48) posterizeGroups<1>(in, out, wr, wg, wb, c.ftable);
        for (; x < w; ++x, in += 3, out += 3) posterizePixel(c, in, out);
    }
}

void Posterize::fastWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (fxUseAvx512()) {
        posterizeRowsAvx512(c, job.ystart, job.yend);
        return;
    }
    if (fxUseAvx2()) {
        if (!posterizeComputed(c.f[0]))
            posterizeRowsAvx2(c, job.ystart, job.yend);
        else if (posterizeLuminanceInRange(c.i))
            (c.i[3] ? posterizeComputedRowsAvx2<true, true> : posterizeComputedRowsAvx2<true, false>)(c, job.ystart,
                                                                                                   job.yend);
        else
            (c.i[3] ? posterizeComputedRowsAvx2<false, true> : posterizeComputedRowsAvx2<false, false>)(c, job.ystart,
                                                                                                     job.yend);
        return;
    }
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t x = 0; x < w; ++x, in += 3, out += 3) posterizePixel(c, in, out);
    }
}

// --- Solarise --------------------------------------------------------------------------------

struct Solarize : MP_PointFilterDefaults {
    static constexpr int comboSlot = 1, geometrySlot = 2;
    static constexpr bool inPlaceDirect = true;
    static constexpr int bandsPerThread = 1;
    static void fastWorker(TaskFuncParams job);
    static constexpr MP_TaskFunc simpleWorker = fastWorker;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        c.f[0] = p->p[0][0] * 5.0f + 0.999f;
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        const Params* p = c.params;
        const float L = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
        float t = L * c.f[0];
        if (t >= 2.0f) t -= 2.0f;
        if (t >= 2.0f) t -= 2.0f;
        if (t > 0.0f && L > 0.0f) {
            if (t > 1.0f) t = 2.0f - t;
            const float u = 1.0f / std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2] + 0.001f);
            const float r = u * s[0], g = u * s[1], b = u * s[2];
            t = t / std::max(r, std::max(g, b));
            f[0] = t * r, f[1] = t * g, f[2] = t * b;
        } else {
            f[0] = s[0], f[1] = s[1], f[2] = s[2];
        }
    }
};

// Eight pixels a block where the processor has AVX2 and FMA: the float operations of
// Solarize::effect in the same order, the branches as selects of values computed both ways, then
// the simple worker's samples (see below); each scaled sample comes from one fused operation on
// its word (MP_Avx2ScaledWordsLo/Hi: the same float as a conversion and a product). The blocks
// come as sets of sixteen pixels in the order of red's blends (MP_Avx2LoadRGB48x16Rotated: a
// set's low block holds pixels 0, 3, 6, 1 and 8, 11, 14, 9, its high block 4, 7, 2, 5 and 12,
// 15, 10, 13; each lane's operations are its own). N sets a step, each part of the way taken
// for every block before the next part (the samples up to the root; the reciprocal of the root;
// the quotient of t by the maximum; the stores), so that the blocks' chains of a square root and
// two divisions overlap. In place each store overwrites only its own set's samples, all read in
// the first part.
//
// As in SolarizeKernel, lanes that keep their sample (t <= 0 or L <= 0) go through the same
// products as scaled ones with u = 1 (the root taken as 1) and t = fill (the quotient replaced),
// and where solarizeFolds holds t is folded halved (see the comment above SolarizeLanes): k is
// half the factor, the fold takes a rounding down, a subtraction, 1 - fraction and a minimum,
// fill is 1/2 and the samples take 131070 instead of 65535. (A kept lane's quotient, 0 / 0 for
// black, is never used.)
struct SolarizeAvx2Lanes {
    __m256 lum[3], k, fill, toSample;
    __m256 words;  // the sample scale times 2^23 (MP_Avx2WordScaleOf)
};
struct SolarizeBlock8 {
    __m256 s0, s1, s2, root, t, scaled, u, r, g, b;
};

// The divisions, the products and the stores of solarizeSets16's blocks e (see there); with
// AllScaled every lane of every block is scaled and the selects of kept lanes are left out.
template <int N, bool AllScaled>
__attribute__((target("avx2,fma"), always_inline)) inline void solarizeFinish16(const SolarizeAvx2Lanes& c,
                                                                                SolarizeBlock8* e, u16* out) {
    const __m256 one = _mm256_set1_ps(1.0f);
#pragma GCC unroll 16
    for (int j = 0; j < 2 * N; ++j)
        e[j].u = _mm256_div_ps(one, AllScaled ? e[j].root : _mm256_blendv_ps(one, e[j].root, e[j].scaled));
#pragma GCC unroll 16
    for (int j = 0; j < 2 * N; ++j) {
        SolarizeBlock8& a = e[j];
        a.r = _mm256_mul_ps(a.u, a.s0), a.g = _mm256_mul_ps(a.u, a.s1), a.b = _mm256_mul_ps(a.u, a.s2);
        // r, g and b are neither NaN nor -0, so max is MP_Avx2MaxF.
        const __m256 q = _mm256_div_ps(a.t, _mm256_max_ps(a.r, _mm256_max_ps(a.g, a.b)));
        a.t = AllScaled ? q : _mm256_blendv_ps(c.fill, q, a.scaled);
    }
    // The samples: v x 65535 truncated, limited to 0..65535 by the saturating pack of the store.
    // That is MP_Avx2Sample(v) (the clamp of v to 0..1 first) for every v that occurs: v of 0..1
    // gives the same product; v below 0 or a NaN gives 0 either way (a truncation at or below 0,
    // or 0x80000000); v above 1 is at most 1 + 2^-21 and gives 65535 either way (a scaled lane's
    // t is at most 1 after the fold, or below 0, and r, g, b over their maximum are at most 1;
    // a kept sample is at most 1).
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j) {
        __m256i v[2][3];
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            const SolarizeBlock8& a = e[2 * j + h];
            v[h][0] = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_mul_ps(a.t, a.r), c.toSample));
            v[h][1] = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_mul_ps(a.t, a.g), c.toSample));
            v[h][2] = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_mul_ps(a.t, a.b), c.toSample));
        }
        MP_Avx2StoreRGB48x16Rotated(out + 48 * j, v[0][0], v[1][0], v[0][1], v[1][1], v[0][2], v[1][2]);
    }
}

template <int N, bool Halved, bool Unfolded>
__attribute__((target("avx2,fma"), always_inline)) inline void solarizeSets16(const SolarizeAvx2Lanes& c,
                                                                              const u16* in, u16* out) {
    const __m256 words = c.words;
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f);
    const __m256 bias = _mm256_set1_ps(0.001f);
    SolarizeBlock8 e[2 * N];
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j) {
        __m256i rr, gg, bb;
        MP_Avx2LoadRGB48x16Rotated(in + 48 * j, &rr, &gg, &bb);
        e[2 * j].s0 = MP_Avx2ScaledWordsLo(rr, words);
        e[2 * j].s1 = MP_Avx2ScaledWordsLo(gg, words);
        e[2 * j].s2 = MP_Avx2ScaledWordsLo(bb, words);
        e[2 * j + 1].s0 = MP_Avx2ScaledWordsHi(rr, words);
        e[2 * j + 1].s1 = MP_Avx2ScaledWordsHi(gg, words);
        e[2 * j + 1].s2 = MP_Avx2ScaledWordsHi(bb, words);
    }
#pragma GCC unroll 16
    for (int j = 0; j < 2 * N; ++j) {
        SolarizeBlock8& a = e[j];
        const __m256 sq = _mm256_add_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(a.s0, a.s0), _mm256_mul_ps(a.s1, a.s1)), _mm256_mul_ps(a.s2, a.s2)),
            bias);
        a.root = _mm256_sqrt_ps(sq);
        const __m256 L = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(c.lum[0], a.s0), _mm256_mul_ps(c.lum[1], a.s1)),
                                       _mm256_mul_ps(c.lum[2], a.s2));
        if (Halved) {
            // With Unfolded every h is below 1 (see solarizeUnfolded): its floor is 0.
            const __m256 h = _mm256_mul_ps(L, c.k);
            const __m256 fraction =
                Unfolded ? h : _mm256_sub_ps(h, _mm256_round_ps(h, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
            a.t = _mm256_min_ps(fraction, _mm256_sub_ps(one, fraction));
        } else {
            __m256 t = _mm256_mul_ps(L, c.k);
            t = _mm256_blendv_ps(t, _mm256_sub_ps(t, two), _mm256_cmp_ps(t, two, _CMP_GE_OQ));
            t = _mm256_blendv_ps(t, _mm256_sub_ps(t, two), _mm256_cmp_ps(t, two, _CMP_GE_OQ));
            a.scaled = _mm256_and_ps(_mm256_cmp_ps(t, zero, _CMP_GT_OQ), _mm256_cmp_ps(L, zero, _CMP_GT_OQ));
            a.t = _mm256_blendv_ps(t, _mm256_sub_ps(two, t), _mm256_cmp_ps(t, one, _CMP_GT_OQ));
        }
    }
    // Where every lane of the step is scaled (nearly every step of most pictures: only black
    // pixels and lanes whose t folds to 0 keep their sample) the divisions need no selects.
    bool allScaled;
    if (Halved) {
        // A halved lane is scaled where its fraction is above 0, i.e. where t is: the fraction lies
        // in 0..1 exactly and 1 - fraction is above 0, so t is +0 or above 0 and never a NaN. As
        // integers t - 1 is then negative exactly where t is 0: one sign test for the step.
        __m256i low = _mm256_sub_epi32(_mm256_castps_si256(e[0].t), _mm256_set1_epi32(1));
#pragma GCC unroll 16
        for (int j = 1; j < 2 * N; ++j)
            low = _mm256_or_si256(low, _mm256_sub_epi32(_mm256_castps_si256(e[j].t), _mm256_set1_epi32(1)));
        allScaled = _mm256_movemask_ps(_mm256_castsi256_ps(low)) == 0;
        if (!allScaled)
#pragma GCC unroll 16
            for (int j = 0; j < 2 * N; ++j) e[j].scaled = _mm256_cmp_ps(e[j].t, zero, _CMP_GT_OQ);
    } else {
        __m256 all = e[0].scaled;
#pragma GCC unroll 16
        for (int j = 1; j < 2 * N; ++j) all = _mm256_and_ps(all, e[j].scaled);
        allScaled = _mm256_testc_ps(all, _mm256_castsi256_ps(_mm256_set1_epi32(-1)));
    }
    if (allScaled)
        solarizeFinish16<N, true>(c, e, out);
    else
        solarizeFinish16<N, false>(c, e, out);
}

// Sets of sixteen pixels a step of the AVX2 rows. A block's chain (the samples, the root, two
// divisions, the products, the store) is far longer than the processor's window of waiting
// instructions holds at this filter's pace, so the step takes the front parts of eight blocks
// before their divisions; with two or three sets, or six or eight (more spills), the rows were
// slower on this processor.
constexpr int kSolarizeSets16 = 4;

bool solarizeFolds(const Params* p, float k);

// The AVX2 rows: the band's rows follow each other without a gap, so they run as one span of
// sets, several a step, then single sets; the last n mod 16 pixels go through a set on a copy.
// Every step asks for the source's and the destination's lines 2 KB ahead (MP_Avx2ReadAhead16):
// at this filter's pace the processor's own prefetch leaves the stores waiting for the
// destination's lines (measured on one thread at 2 and 24 MP: about a fifth of the time).
template <bool Halved, bool Unfolded>
__attribute__((target("avx2,fma"), noinline)) void solarizeSpanAvx2(const SolarizeAvx2Lanes& c, const u16* in,
                                                                     u16* out, size_t n) {
    constexpr int N = kSolarizeSets16;
    size_t i = 0;
    for (; i + 16 * N <= n; i += 16 * N) {
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j) MP_Avx2ReadAhead16(in + 3 * i + 48 * j, out + 3 * i + 48 * j);
        solarizeSets16<N, Halved, Unfolded>(c, in + 3 * i, out + 3 * i);
    }
    for (; i + 16 <= n; i += 16) solarizeSets16<1, Halved, Unfolded>(c, in + 3 * i, out + 3 * i);
    if (i == n) return;
    alignas(32) u16 rest[48] = {};
    std::copy(in + 3 * i, in + 3 * n, rest);
    solarizeSets16<1, Halved, Unfolded>(c, rest, rest);
    std::copy(rest, rest + 3 * (n - i), out + 3 * i);
}

bool solarizeUnfolded(const Params* p, float k);

__attribute__((target("avx2,fma"))) void solarizeRowsAvx2(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const Params* p = c.params;
    const bool halved = solarizeFolds(p, c.f[0]);
    SolarizeAvx2Lanes lanes;
    lanes.lum[0] = _mm256_set1_ps(p->lumr), lanes.lum[1] = _mm256_set1_ps(p->lumg), lanes.lum[2] = _mm256_set1_ps(p->lumb);
    lanes.k = _mm256_set1_ps(halved ? c.f[0] * 0.5f : c.f[0]);
    lanes.fill = _mm256_set1_ps(halved ? 0.5f : 1.0f);
    lanes.toSample = _mm256_set1_ps(halved ? 131070.0f : 65535.0f);
    lanes.words = MP_Avx2WordScaleOf(MP_SAMPLE_SCALE);
    const size_t first = (size_t)y0 * c.width * 3, n = (size_t)(y1 - y0) * c.width;
    if (halved && solarizeUnfolded(p, c.f[0]))
        solarizeSpanAvx2<true, true>(lanes, c.source + first, c.destination + first, n);
    else if (halved)
        solarizeSpanAvx2<true, false>(lanes, c.source + first, c.destination + first, n);
    else
        solarizeSpanAvx2<false, false>(lanes, c.source + first, c.destination + first, n);
}

// Sixteen pixels a lane set, in the five steps of fxPipeline (each set waits on a square root
// and two divisions in a row): the samples; the root, the luminance and t; u = 1 / root and r,
// g, b; t over their maximum; the store. The float operations of solarizeSets16 in the same
// order (r, g and b already in step 2 leave the pipeline one vector fewer to carry). Lanes that
// keep their sample (t <= 0 or L <= 0) divide 1 by the root and `fill` by the maximum instead
// (masked divisions), so their sample goes through the same products as a scaled one: u = 1,
// t = fill.
//
// Where solarizeFolds holds, the two subtractions of 2 and the fold at 1 take three
// operations: with h = L f[0] / 2 (the product halved, exactly), the folded t is
// 2 min(h - floor(h), 1 - (h - floor(h))): t - 2 and t - 4 are exact below 6, so the
// subtractions leave 2 (h - floor(h)); 2 - t is exact above 1, and below it 1 - fraction rounds
// to at least 1/2. The factor 2 is left in every product down to the sample: t / m, its product
// with r and that times 65535 are each exactly twice the halved value (every halved value of a
// scaled lane is 0 or at least 2^-115, far from the subnormal floats), so the samples take
// 131070 instead of 65535, and kept samples t = 1/2. With Unfolded (solarizeUnfolded) every h
// is below 1, so h - floor(h) is h and the reduction is left out.
struct SolarizeLanes {
    __m512 words, lr, lg, lb, k, bias, fill, toSample;  // words: the sample scale times 2^23
};
struct SolarizeSamples {
    __m512 s0, s1, s2;
};
struct SolarizeFront {
    __m512 s0, s1, s2, root, t;
    __mmask16 scaled;
};
struct SolarizeUnit {
    __m512 r, g, b, t;
    __mmask16 scaled;
};
struct SolarizeBack {
    __m512 r, g, b, t;
};

template <bool Halved, bool Unfolded>
struct SolarizeKernel {
    SolarizeLanes c;
    using S0 = SolarizeSamples;
    using S1 = SolarizeFront;
    using S2 = SolarizeUnit;
    using S3 = SolarizeBack;

    // Where every lane of a set is scaled (as in most sets of most images) the two divisions
    // need no mask: a masked division equals the plain one on its set lanes, and the plain one
    // leaves the processor no copy of the kept lanes' values to make. fxPipeline's two-turn loop
    // asks once for the two sets of steps 2 and 3 (steps23), then each step again only where one
    // of them keeps a lane.
    MP_FX512 static bool allScaled(__mmask16 scaled) { return _kortestc_mask16_u8(scaled, scaled); }

    MP_FX512 S0 step0(const u16* in) const {
        S0 s;
        fxLoadScaled16(in, c.words, &s.s0, &s.s1, &s.s2);
        return s;
    }
    MP_FX512 S1 step1(const S0& s) const {
        S1 a;
        a.s0 = s.s0, a.s1 = s.s1, a.s2 = s.s2;
        const __m512 s01 = _mm512_add_ps(_mm512_mul_ps(a.s0, a.s0), _mm512_mul_ps(a.s1, a.s1));
        a.root = _mm512_sqrt_ps(_mm512_add_ps(_mm512_add_ps(s01, _mm512_mul_ps(a.s2, a.s2)), c.bias));
        const __m512 L = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(c.lr, a.s0), _mm512_mul_ps(c.lg, a.s1)),
                                       _mm512_mul_ps(c.lb, a.s2));
        const __m512 one = _mm512_set1_ps(1.0f), zero = _mm512_setzero_ps();
        if (Halved) {
            const __m512 h = _mm512_mul_ps(L, c.k);
            const __m512 fraction = Unfolded ? h : _mm512_reduce_ps(h, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
            a.t = _mm512_min_ps(fraction, _mm512_sub_ps(one, fraction));
            a.scaled = _mm512_cmp_ps_mask(fraction, zero, _CMP_GT_OQ);
        } else {
            const __m512 two = _mm512_set1_ps(2.0f);
            __m512 t = _mm512_mul_ps(L, c.k);
            t = _mm512_mask_sub_ps(t, _mm512_cmp_ps_mask(t, two, _CMP_GE_OQ), t, two);
            t = _mm512_mask_sub_ps(t, _mm512_cmp_ps_mask(t, two, _CMP_GE_OQ), t, two);
            a.scaled = _mm512_cmp_ps_mask(t, zero, _CMP_GT_OQ) & _mm512_cmp_ps_mask(L, zero, _CMP_GT_OQ);
            a.t = _mm512_mask_sub_ps(t, _mm512_cmp_ps_mask(t, one, _CMP_GT_OQ), two, t);
        }
        return a;
    }
    template <bool Scaled = false>
    MP_FX512 S2 step2(const S1& a) const {
        const __m512 one = _mm512_set1_ps(1.0f);
        const __m512 u = Scaled || allScaled(a.scaled) ? _mm512_div_ps(one, a.root)
                                                      : _mm512_mask_div_ps(one, a.scaled, one, a.root);
        return {_mm512_mul_ps(u, a.s0), _mm512_mul_ps(u, a.s1), _mm512_mul_ps(u, a.s2), a.t, a.scaled};
    }
    template <bool Scaled = false>
    MP_FX512 S3 step3(const S2& a) const {
        S3 b;
        b.r = a.r, b.g = a.g, b.b = a.b;
        // r, g and b are neither NaN nor -0, so max is std::max.
        const __m512 m = _mm512_max_ps(b.r, _mm512_max_ps(b.g, b.b));
        b.t = Scaled || allScaled(a.scaled) ? _mm512_div_ps(a.t, m) : _mm512_mask_div_ps(c.fill, a.scaled, a.t, m);
        return b;
    }
    MP_FX512 void steps23(const S1& a, const S2& b, S2* n2, S3* n3) const {
        if (allScaled(a.scaled & b.scaled)) {
            *n2 = step2<true>(a);
            *n3 = step3<true>(b);
        } else {
            *n2 = step2(a);
            *n3 = step3(b);
        }
    }
    // The samples: v x 65535 truncated, then limited to 0..65535. That is MP_FrameClamp01(v) x
    // 65535 truncated for every v that occurs: v of 0..1 gives the same product; v below 0 or a
    // NaN gives 0 either way (a truncation at or below 0, or 0x80000000); v above 1 is at most
    // 1 + 2^-21 and gives 65535 either way (a scaled lane's t is at most 1 after the fold, or
    // below 0, and r, g, b over their maximum are at most 1; a kept sample is at most 1).
    MP_FX512 void step4(const u16*, u16* out, const S3& b) const {
        fxStoreSaturated16(out, _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_mul_ps(b.t, b.r), c.toSample)),
                           _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_mul_ps(b.t, b.g), c.toSample)),
                           _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_mul_ps(b.t, b.b), c.toSample)));
    }
};

// Whether the halved fold (of SolarizeKernel and of the AVX2 rows) applies to the weights and
// the factor k: weights 0 or at least 2^-60 (so a positive luminance is at least 2^-76), k from
// 2^-20 to 2^20, and the luminance of white (the largest: every step rounds monotonically)
// times k below 6.
bool solarizeFolds(const Params* p, float k) {
    const float w[3] = {p->lumr, p->lumg, p->lumb};
    for (const float v : w)
        if (!(v == 0.0f || v >= 0x1p-60f)) return false;
    if (!(k >= 0x1p-20f && k <= 0x1p20f)) return false;
    const float white = 65535.0f * MP_SAMPLE_SCALE;
    const float L = w[0] * white + w[1] * white + w[2] * white;
    return L * k < 6.0f;
}

// Where the halved fold applies: whether h = L k / 2 stays below 1 for every pixel, so that the
// fold's floor is 0 (the catalogue default's factor 1.999 with weights adding up to 1). White's
// h is the largest (every step rounds monotonically, the weights are not negative).
bool solarizeUnfolded(const Params* p, float k) {
    const float white = 65535.0f * MP_SAMPLE_SCALE;
    const float L = p->lumr * white + p->lumg * white + p->lumb * white;
    return L * (k * 0.5f) < 1.0f;
}

template <bool Halved, bool Unfolded>
__attribute__((target("avx512f,avx512bw,avx512dq"))) void solarizeSpan(const MP_FilterJobContext& c, u32 y0,
                                                                       u32 y1) {
    const Params* p = c.params;
    SolarizeKernel<Halved, Unfolded> kernel;
    kernel.c.words = _mm512_set1_ps(MP_SAMPLE_SCALE * 0x1p23f);
    kernel.c.lr = _mm512_set1_ps(p->lumr), kernel.c.lg = _mm512_set1_ps(p->lumg), kernel.c.lb = _mm512_set1_ps(p->lumb);
    kernel.c.k = _mm512_set1_ps(Halved ? c.f[0] * 0.5f : c.f[0]);
    kernel.c.bias = _mm512_set1_ps(0.001f);
    kernel.c.fill = _mm512_set1_ps(Halved ? 0.5f : 1.0f);
    kernel.c.toSample = _mm512_set1_ps(Halved ? 131070.0f : 65535.0f);
    const size_t first = (size_t)y0 * c.width * 3;
    fxPipeline<true>(kernel, c.source + first, c.destination + first, (size_t)(y1 - y0) * c.width);
}

void Solarize::fastWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (fxUseAvx512()) {
        if (!solarizeFolds(c.params, c.f[0]))
            solarizeSpan<false, false>(c, job.ystart, job.yend);
        else if (solarizeUnfolded(c.params, c.f[0]))
            solarizeSpan<true, true>(c, job.ystart, job.yend);
        else
            solarizeSpan<true, false>(c, job.ystart, job.yend);
        return;
    }
    // The AVX2 rows take their scaled samples from fused operations; without FMA the plain loop.
    if (!fxUseAvx2() || !MP_FrameHasFMA()) {
        MP_PointSimpleWorker<Solarize>(job);
        return;
    }
    solarizeRowsAvx2(c, job.ystart, job.yend);
}

// --- Psychedelic -------------------------------------------------------------------------------

struct Psycho : MP_PointFilterDefaults {
    static constexpr int comboSlot = 4, geometrySlot = 5, curveSlot = 3;
    static constexpr bool inPlaceDirect = true;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        c.f[0] = p->p[0][0] - 0.5f;        // hue turn in turns
        c.f[1] = p->p[1][0] * 2.0f - 1.0f; // saturation shift
        c.f[2] = p->p[2][0] * 10.0f;       // colour distance
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        const Params* p = c.params;
        const float L = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
        f[0] = s[0], f[1] = s[1], f[2] = s[2];
        MP_EffectHSVShift(f, (L - 0.5f) * c.f[2] * 360.0f + c.f[0] * 360.0f, c.f[1]);
    }
};

// --- Pop-Art -----------------------------------------------------------------------------------
// Not a point filter: each output pixel samples a tile copy of the whole image.

constexpr int kPopartCombo = 5, kPopartGeometry = 6;

template <bool Layer>
void popartWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const int W = (int)c.width, H = (int)c.height;
    const int n = c.i[0];
    const float fn = (float)n, fW = (float)W, fH = (float)H;
    const float hueTurn = c.f[0], ds = c.f[1], distance = c.f[2];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        int ty = 0;
        for (int k = 1; k <= 9; ++k)
            if ((float)y * fn >= (float)k * fH) ++ty;
        float sy = (float)y * fn;
        while (sy > fH) sy -= fH;
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            int tx = 0;
            for (int k = 1; k <= 9; ++k)
                if ((float)x * fn >= (float)k * fW) ++tx;
            const int t = tx + ty * n;
            const float offset = ((float)t * distance * 0.8f / (fn * fn) - 0.4f) * 360.0f + hueTurn * 360.0f;
            float sx = (float)x * fn;
            while (sx > fW) sx -= fW;
            float e[3];
            MP_SampleBilinearRGB16Wrap(e, sx, sy, W, H, c.source);
            const float L = p->lumr * e[0] + p->lumg * e[1] + p->lumb * e[2];
            MP_EffectHSVShift(e, offset, ds);
            const float g = MP_FloatTable[(int)(L * 65535.0f) & 0xFFFF];
            for (int k = 0; k < 3; ++k) e[k] = std::min(e[k] * g, 1.0f);
            if (Layer) {
                float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float w = MP_FrameRegionWeight(x, (int)y, c);
                if (w <= 0.0f) {
                    e[0] = s[0], e[1] = s[1], e[2] = s[2];
                } else {
                    MP_FrameFinalMix(s, e, 1.0f, w, c);
                }
            }
            out[0] = (u16)(e[0] * 65535.0f);
            out[1] = (u16)(e[1] * 65535.0f);
            out[2] = (u16)(e[2] * 65535.0f);
        }
    }
}

}  // namespace

// --- Shared workers ------------------------------------------------------------------------------

void MP_EffectHSVShift(float rgb[3], float hueOffset, float saturationShift) {
    const float R = rgb[0], G = rgb[1], B = rgb[2];
    const float mx = std::max(R, std::max(G, B));
    const float mn = std::min(R, std::min(G, B));
    float delta = mx - mn;
    if (delta <= 0.0f) delta = 0.001f;
    float h = 0.0f, s = 0.0f, v = 0.0f;
    if (mx != 0.0f) {
        s = delta / mx;
        if (R == mx)
            h = 60.0f * ((G - B) / delta);
        else if (G == mx)
            h = 60.0f * ((B - R) / delta + 2.0f);
        else
            h = 60.0f * ((R - G) / delta + 4.0f);
        if (h < 0.0f) h += 360.0f;
        v = MP_FrameClamp01(mx);
    }
    s += saturationShift;
    if (s > 1.0f)
        s = 1.0f;
    else if (!(s >= 0.001f))
        s = 0.001f;
    h = wrapHue(h + hueOffset);
    if (s == 0.0f) {
        rgb[0] = rgb[1] = rgb[2] = v;
        return;
    }
    const float hs = h / 60.0f;
    const int sector = std::min((int)std::floor(hs), 5);
    const float f = hs - (float)sector;
    const float lo = v * (1.0f - s), dn = v * (1.0f - f * s), up = v * (1.0f - (1.0f - f) * s);
    switch (sector) {
    case 0: rgb[0] = v, rgb[1] = up, rgb[2] = lo; break;
    case 1: rgb[0] = dn, rgb[1] = v, rgb[2] = lo; break;
    case 2: rgb[0] = lo, rgb[1] = v, rgb[2] = up; break;
    case 3: rgb[0] = lo, rgb[1] = dn, rgb[2] = v; break;
    case 4: rgb[0] = up, rgb[1] = lo, rgb[2] = v; break;
    default: rgb[0] = v, rgb[1] = lo, rgb[2] = dn; break;
    }
}

void MP_EffectLayerBlendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        const u16* fx = c.prepared + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t x = 0; x < w; ++x, in += 3, fx += 3, out += 3) {
            float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float r[3] = {fx[0] * MP_SAMPLE_SCALE, fx[1] * MP_SAMPLE_SCALE, fx[2] * MP_SAMPLE_SCALE};
            const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
            if (wgt <= 0.0f) {
                r[0] = o[0], r[1] = o[1], r[2] = o[2];
            } else {
                MP_FrameFinalMix(o, r, 1.0f, wgt, c);
            }
            out[0] = (u16)(r[0] * 65535.0f);
            out[1] = (u16)(r[1] * 65535.0f);
            out[2] = (u16)(r[2] * 65535.0f);
        }
    }
}

namespace {

// x - n ds for eight x in (0, 1] with n = trunc(x / ds), made not negative, rounded to float.
MP_FX512 __m256 fxRemainder(__m256 x8, __m512d ds) {
    const __m512d x = _mm512_cvtps_pd(x8);
    const __m512d n = _mm512_roundscale_pd(_mm512_div_pd(x, ds), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    __m512d rd = _mm512_sub_pd(x, _mm512_mul_pd(n, ds));
    rd = _mm512_mask_add_pd(rd, _mm512_cmp_pd_mask(rd, _mm512_setzero_pd(), _CMP_LT_OQ), rd, ds);
    return _mm512_cvtpd_ps(rd);
}

// Entries [i0, i1) (i0 >= 1) of the posterise table for a step s of the exact form, sixteen at a
// time: the operations of MP_PosterizeTableWorker in vector form (the truncation of the
// quotient, below 2^26 and not negative, is a rounding toward zero). Returns the first entry
// not written.
__attribute__((target("avx512f,avx512bw,avx512dq"))) u32 posterizeTableAvx512(float* table, float s, u32 i0, u32 i1) {
    const __m512 k65535 = _mm512_set1_ps(65535.0f), k099 = _mm512_set1_ps(0.99f), k0005 = _mm512_set1_ps(0.005f);
    const __m512d ds = _mm512_set1_pd((double)s);
    __m512i idx = _mm512_add_epi32(_mm512_set1_epi32((int)i0),
                                   _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    const __m512i step = _mm512_set1_epi32(16);
    u32 i = i0;
    for (; i + 16 <= i1; i += 16, idx = _mm512_add_epi32(idx, step)) {
        const __m512 x = _mm512_div_ps(_mm512_cvtepi32_ps(idx), k65535);
        const __m512 r = _mm512_insertf32x8(_mm512_castps256_ps512(fxRemainder(_mm512_castps512_ps256(x), ds)),
                                            fxRemainder(_mm512_extractf32x8_ps(x, 1), ds), 1);
        const __m512 f = _mm512_add_ps(_mm512_mul_ps(_mm512_div_ps(_mm512_sub_ps(x, r), x), k099), k0005);
        _mm512_storeu_ps(table + i, f);
    }
    return i;
}

}  // namespace

namespace {

// Entries [i0, i1) of the posterise table of step s into table.
void posterizeFactors(float* table, float s, u32 i0, u32 i1) {
    // fmodf(x, s) for x in (0, 1] without the library's remainder loop: with s at least 2^-26 the
    // quotient x / s in double precision stays below 2^26 and never rounds across an integer
    // (x and s have 24-bit mantissas), so its truncation is the exact count n; n x s then has at
    // most 50 bits and x - n x s is the exact remainder, which fmodf returns. Other steps (zero,
    // negative, tiny, not finite) go through fmodf.
    const bool exact = s >= 0x1p-26f && s <= 1e30f;
    const double ds = s;
    i1 = std::min<u32>(i1, 65536);
    if (i0 == 0 && i1 > 0) table[i0++] = 0.0f;
    if (exact && fxUseAvx512()) i0 = posterizeTableAvx512(table, s, i0, i1);
    for (u32 i = i0; i < i1; ++i) {
        const float x = (float)i / 65535.0f;
        float r;
        if (exact) {
            const double n = (double)(long long)((double)x / ds);
            double rd = (double)x - n * ds;
            if (rd < 0.0) rd += ds;
            r = (float)rd;
        } else {
            r = fmodf(x, s);
        }
        table[i] = (x - r) / x * 0.99f + 0.005f;
    }
}

}  // namespace

void MP_PosterizeTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    posterizeFactors(MP_FloatTable, c.f[0], job.ystart, job.yend);
}

// --- Drivers -------------------------------------------------------------------------------------

int MP_calcPixelPosterize(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<Posterize>(width, height, src, dst, params);
}

int MP_calcPixelColorSolarize(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<Solarize>(width, height, src, dst, params);
}

int MP_calcPixelPsycho(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<Psycho>(width, height, src, dst, params);
}

int MP_calcPixelPopart(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kPopartGeometry, kPopartCombo);
    const Params* p = params;
    c.i[0] = std::clamp((int)(p->p[0][0] * 9.01f + 1.0f), 1, 10);
    c.f[0] = p->p[1][0] - 0.5f;
    c.f[1] = p->p[2][0] * 2.0f - 1.0f;
    c.f[2] = p->p[3][0] * 10.0f + 1.0f;
    // The scratch image: the frame's output block. Without it nothing is written.
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, kPopartGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.f[3] = (0.5f - 0.5f * p->p[4][0]) * 0.99f + 0.005f;
    MP_FilterJobContext table = c;
    table.f[0] = c.f[3];
    MP_JobContext = table;
    rc = posterizeTable(params);
    if (rc != MP_SUCCESS) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const bool layer = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    rc = MP_FrameRowPasses(layer ? popartWorker<true> : popartWorker<false>, params, height, 8);
    return MP_FrameFinish(rc, out, dst, width, height);
}

#undef MP_FX512
