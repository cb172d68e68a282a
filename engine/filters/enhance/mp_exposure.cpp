// Synthetic exposure and re-exposure: whole-picture exposure changes reduced to table look-ups.
// The synthetic exposure multiplies every channel by a gain that depends on the pixel's
// luminance and adds (or subtracts) a constant; the re-exposure maps every sample through a
// power curve whose exponent is the ratio of the new to the old exposure value. Both use one
// table pass over all threads and one pass of bands over all rows, without regions, blend mode
// or progress reports. The result goes through the frame's output block, so an abort or a
// failed allocation leaves the destination as it was and source and destination may be one
// buffer. Both tables depend on one exponent only and are kept for the next run with the same
// one (only this file writes them; the engine guard keeps runs apart), so a repeated render
// costs the rows alone.
// GCC 12 reports its own 512-bit widening intrinsics (an undefined upper half by design) as
// maybe uninitialised where they are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <cmath>
#include <cstdlib>

#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"
#include "filters/enhance/mp_point_wide.h"
#include "framework/mp_frame.h"

namespace {

// The gain table of the synthetic exposure and the curve table of the re-exposure, each with the
// exponent it was filled for.
float g_syntheticGains[65536];
u16 g_reExposeCurve[65536];
MP_KeptTableKey g_syntheticKey, g_reExposeKey;

// Fills the table of `key` for exponent e with `worker` unless it holds that one already. The
// key is dropped first, so an aborted pass leaves no key behind.
int keptTablePass(MP_KeptTableKey& key, float e, MP_TaskFunc worker, Params* params) {
    if (key.matches(&e, 1)) return MP_SUCCESS;
    key.clear();
    const int rc = MP_FrameTablePass(worker, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS) key.keep(&e, 1);
    return rc;
}

}  // namespace

void MP_SyntheticExposeTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float e = c.f[1] - 1.0f;
    for (u32 i = job.ystart; i < job.yend; ++i) g_syntheticGains[i] = powf((float)i * MP_SAMPLE_SCALE, e);
}

namespace {

// Per pixel: L = trunc((((g lumg + r lumr) + b lumb) + 0.001) x 65535) in 0..65535, gain f from
// the table, every channel f x c + d / 2 (at most 1) or f x c - d / 8 (at least 0). In chunks:
// the luminance indices, the gains, then the channels (loops the compiler vectorises).
template <bool Brighten>
MP_POINT_INLINE void syntheticChunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
    const float lr = c.params->lumr, lg = c.params->lumg, lb = c.params->lumb;
    const float hd = 0.5f * c.f[0], qd = 0.125f * c.f[0];
    alignas(32) int idx[MP_POINT_CHUNK];
    alignas(32) float f[3 * MP_POINT_CHUNK];
    for (int i = 0; i < n; ++i) {
        const float r = in[3 * i] * MP_SAMPLE_SCALE, g = in[3 * i + 1] * MP_SAMPLE_SCALE,
                    b = in[3 * i + 2] * MP_SAMPLE_SCALE;
        int L = (int)((((g * lg + r * lr) + b * lb) + 0.001f) * 65535.0f);
        L = L > 65535 ? 65535 : L;
        idx[i] = L < 0 ? 0 : L;
    }
    for (int i = 0; i < n; ++i) f[3 * i] = f[3 * i + 1] = f[3 * i + 2] = g_syntheticGains[idx[i]];
    for (int i = 0; i < 3 * n; ++i) {
        const float ch = in[i] * MP_SAMPLE_SCALE;
        float v;
        if (Brighten) {
            v = f[i] * ch + hd;
            v = v > 1.0f ? 1.0f : v;
        } else {
            v = f[i] * ch - qd;
            v = v < 0.0f ? 0.0f : v;
        }
        // A NaN (an infinite gain on a black channel) gives 0, as on the vector rows.
        const float o = v * 65535.0f;
        out[i] = o > 0.0f ? (u16)o : 0;
    }
}

template <bool Brighten>
struct SyntheticRows {
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* in, u16* out, int n) {
        syntheticChunk<Brighten>(c, in, out, n);
    }
    // The chunk on sixteen pixels, the gains gathered from the table.
    static MP_WIDE_INLINE void wide(const MP_FilterJobContext& c, MP_WideI r, MP_WideI g, MP_WideI b, MP_WideI o[3]) {
        const float lr = c.params->lumr, lg = c.params->lumg, lb = c.params->lumb;
        const MP_WideF s[3] = {MP_WideFloat(r) * MP_SAMPLE_SCALE, MP_WideFloat(g) * MP_SAMPLE_SCALE,
                               MP_WideFloat(b) * MP_SAMPLE_SCALE};
        MP_WideI L = MP_WideTrunc((((s[1] * lg + s[0] * lr) + s[2] * lb) + 0.001f) * 65535.0f);
        L = L > 65535 ? 65535 : L;
        L = L < 0 ? 0 : L;
        const MP_WideF f = MP_WideLookup(g_syntheticGains, L);
        for (int k = 0; k < 3; ++k) {
            MP_WideF v;
            if (Brighten) {
                v = f * s[k] + 0.5f * c.f[0];
                v = v > 1.0f ? 1.0f : v;
            } else {
                v = f * s[k] - 0.125f * c.f[0];
                v = v < 0.0f ? 0.0f : v;
            }
            o[k] = MP_WideTrunc(v * 65535.0f);
        }
    }
};

// The gains of the eight pixels whose indices are lo[0..3] and hi[0..3], each read straight into
// its lane as a 32-bit word (a load and an insert in one instruction; no gather), the indices
// four at a time as 64-bit words taken apart by their 32-bit halves.
__attribute__((target("avx2"), always_inline)) inline MP_PointLaneF syntheticGainLanes(const u16* lo, const u16* hi) {
    typedef i32 GainWord __attribute__((may_alias));
    const GainWord* t = reinterpret_cast<const GainWord*>(g_syntheticGains);
    const u16* const ix[2] = {lo, hi};
    __m128i q[2];
    for (int h = 0; h < 2; ++h) {
        u64 p;
        std::memcpy(&p, ix[h], 8);
        const u32 l = (u32)p, m = (u32)(p >> 32);
        q[h] = _mm_cvtsi32_si128(t[l & 0xFFFF]);
        q[h] = _mm_insert_epi32(q[h], t[l >> 16], 1);
        q[h] = _mm_insert_epi32(q[h], t[m & 0xFFFF], 2);
        q[h] = _mm_insert_epi32(q[h], t[m >> 16], 3);
    }
    return (MP_PointLaneF)_mm256_inserti128_si256(_mm256_castsi128_si256(q[0]), q[1], 1);
}

// The rows on AVX2 with FMA, without AVX-512, in runs of up to 256 pixels and two stages: the
// samples scaled to 0..1 and the gains' indices of the run; then the outputs from the kept
// samples and the gains, read from the table by their indices as they are needed (the table reads
// then overlap the arithmetic). The samples are loaded and split once (the lines ahead asked for;
// the rotated load and store, whose lanes need no byte shuffle back into pixel order),
// each word scaled in one fused operation (MP_Avx2ScaledWordsLo/Hi: the same float as its
// conversion times the scale), and a run's reads come before its writes (in place is fine).
// Packed: the clamp of the output is left to the saturating pack (see syntheticWorker).
template <bool Brighten, bool Packed>
__attribute__((target("avx2,fma"))) void syntheticLaneRows(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    using F = MP_PointLaneF;
    using I = MP_PointLaneI;
    constexpr size_t kRun = 256;
    const size_t n = (size_t)c.width * (y1 - y0);
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    u16* out = c.destination + (size_t)y0 * c.width * 3;
    // Eight lanes per group of eight pixels in the order of the rotated sixteen-pixel load
    // (MP_Avx2LoadRGB48x16Rotated: a pixel's three samples share a lane, and the stores put
    // every lane back in place).
    alignas(32) float smp[3][kRun];
    alignas(32) u16 idx[kRun];
    const F add = MP_PointSplat<F>(Brighten ? 0.5f * c.f[0] : 0.125f * c.f[0]);
    // The luminance weights and constants in registers for the whole band (the stores to the run
    // would otherwise have them read again on every step).
    const F lr = MP_PointSplat<F>(c.params->lumr), lg = MP_PointSplat<F>(c.params->lumg),
            lb = MP_PointSplat<F>(c.params->lumb);
    const __m256 scale = MP_Avx2WordScaleOf(MP_SAMPLE_SCALE);
    size_t i = 0;
    while (i + 16 <= n) {
        const size_t run = std::min(kRun, (n - i) / 16 * 16);
        for (size_t g = 0; g < run; g += 16) {
            __m256i w[3];
            MP_Avx2ReadAhead16(in + 3 * (i + g), out + 3 * (i + g));
            MP_Avx2LoadRGB48x16Rotated(in + 3 * (i + g), &w[0], &w[1], &w[2]);
            I L[2];
            for (int half = 0; half < 2; ++half) {
                F s[3];
                for (int k = 0; k < 3; ++k) {
                    s[k] = (F)(half ? MP_Avx2ScaledWordsHi(w[k], scale) : MP_Avx2ScaledWordsLo(w[k], scale));
                    _mm256_store_ps(smp[k] + g + 8 * half, (__m256)s[k]);
                }
                L[half] = __builtin_convertvector((((s[1] * lg + s[0] * lr) + s[2] * lb) + 0.001f) * 65535.0f, I);
            }
            // The sixteen indices as words, clamped to the table (weights below 0 or of a sum
            // above 1) by the pack's unsigned saturation, in the pack's order: lanes 0..3 of
            // half 0 and of half 1, then lanes 4..7 of each (the gains' reads follow it).
            _mm256_store_si256(reinterpret_cast<__m256i*>(idx + g), _mm256_packus_epi32((__m256i)L[0], (__m256i)L[1]));
        }
        for (size_t g = 0; g < run; g += 16) {
            MP_PointLaneI o[2][3];
            for (int half = 0; half < 2; ++half) {
                const size_t at = g + 8 * half;
                const F f = syntheticGainLanes(idx + g + 4 * half, idx + g + 8 + 4 * half);
                // The clamps as min/max (where the pack does not take them); -0 truncates as +0.
                // With a luminance weight below 0 the index can be 0, whose gain is infinite for
                // brightening: a black channel then gives a NaN, which the minimum with 1 keeps (1
                // first) and the pack stores as 0, as the plain loop and the sixteen-lane rows do;
                // the maximum with 0 turns it into 0 itself.
                for (int k = 0; k < 3; ++k) {
                    const F sk = (F)_mm256_load_ps(smp[k] + at);
                    __m256 v;
                    if (Packed) v = (__m256)(Brighten ? f * sk + add : f * sk - add);
                    else if (Brighten) v = _mm256_min_ps(_mm256_set1_ps(1.0f), (__m256)(f * sk + add));
                    else v = _mm256_max_ps((__m256)(f * sk - add), _mm256_setzero_ps());
                    o[half][k] = (MP_PointLaneI)_mm256_cvttps_epi32(_mm256_mul_ps(v, _mm256_set1_ps(65535.0f)));
                }
            }
            MP_Avx2StoreRGB48x16Rotated(out + 3 * (i + g), (__m256i)o[0][0], (__m256i)o[1][0], (__m256i)o[0][1],
                                         (__m256i)o[1][1], (__m256i)o[0][2], (__m256i)o[1][2]);
        }
        i += run;
    }
    if (i < n) syntheticChunk<Brighten>(c, in + 3 * i, out + 3 * i, (int)(n - i));
}

// Every sample w of a run of n samples as trunc((w x scale) x 65535), the exposures' output at a
// gain of exactly 1 and no offset (see the callers), sixteen words at a time in their stored order:
// each sample maps alone, so the channels need no split. Each word is scaled in one fused
// operation (MP_Avx2ScaledWordsLo/Hi: the same float as its conversion times the scale); the
// products lie in 0..65535, so the pack keeps every truncated value (not always w: 512 words come
// out one lower). A group is read before it is written (in place is fine).
__attribute__((target("avx2,fma"))) void wordRoundTripRun(const u16* in, u16* out, size_t n) {
    const __m256 scale = MP_Avx2WordScaleOf(MP_SAMPLE_SCALE);
    const __m256 full = _mm256_set1_ps(65535.0f);
    size_t i = 0;
    for (; i + 48 <= n; i += 48) {
        MP_Avx2ReadAhead16(in + i, out + i);
        for (int k = 0; k < 3; ++k) {
            const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 16 * k));
            const __m256i lo = _mm256_cvttps_epi32(_mm256_mul_ps(MP_Avx2ScaledWordsLo(w, scale), full));
            const __m256i hi = _mm256_cvttps_epi32(_mm256_mul_ps(MP_Avx2ScaledWordsHi(w, scale), full));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16 * k), _mm256_packus_epi32(lo, hi));
        }
    }
    for (; i < n; ++i) out[i] = (u16)(int)((in[i] * MP_SAMPLE_SCALE) * 65535.0f);
}

// The output clamp can be left to the saturating pack of the stores where the unclamped value
// times 65535 truncates below 2^31 or to INT_MIN: rounding is monotonic, so a value above 1
// gives a product of at least 65535 (packed to 65535) and one below 0 a negative integer (packed
// to 0, as are a NaN and -inf). Darkening: the gain is pow(x, e) with x in 0..1 and e >= 0 (or a
// NaN), at most 1, so always. Brightening: with luminance weights of 0 or more the index is at
// least 65 and the gain at most 65535 / 65 (e > -1); with d at most 1 the value stays below 1010.
template <bool Brighten>
void syntheticWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (!MP_PointUseAVX2() || MP_PointUseAVX512() || !MP_FrameHasFMA())
        return MP_PointWideWorker<SyntheticRows<Brighten>>(job);
    const Params* p = c.params;
    // At d = 0 (darkening at the slider's middle) every gain is pow(x, 0) = 1 and the offset is
    // 0: each channel c becomes trunc(max(1 c - 0, 0) x 65535) = trunc(c x 65535).
    if (!Brighten && c.f[0] == 0.0f) {
        const size_t at = (size_t)job.ystart * c.width * 3;
        return wordRoundTripRun(c.source + at, c.destination + at, (size_t)c.width * (job.yend - job.ystart) * 3);
    }
    if (!Brighten || (c.f[0] <= 1.0f && p->lumr >= 0.0f && p->lumg >= 0.0f && p->lumb >= 0.0f))
        syntheticLaneRows<Brighten, true>(c, job.ystart, job.yend);
    else syntheticLaneRows<Brighten, false>(c, job.ystart, job.yend);
}

}  // namespace

void MP_SyntheticExposeBrightenWorker(TaskFuncParams job) { syntheticWorker<true>(job); }
void MP_SyntheticExposeDarkenWorker(TaskFuncParams job) { syntheticWorker<false>(job); }

void MP_ReExposeTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float e = c.f[1] * c.f[0];
    for (u32 i = job.ystart; i < job.yend; ++i) g_reExposeCurve[i] = (u16)(powf((float)i * MP_SAMPLE_SCALE, e) * 65535.0f);
}

void MP_ReExposeMapWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    // The band as one run of pixels (its rows follow each other without gaps), every channel
    // through the one curve.
    const u16* t = g_reExposeCurve;
    const size_t w = c.width;
    // At an exponent of exactly 1 (equal old and new exposure, mostly) each entry is
    // trunc(pow(x, 1) x 65535) with pow(x, 1) = x: computed instead of read.
    if (c.f[1] * c.f[0] == 1.0f && MP_PointUseAVX2() && MP_FrameHasFMA())
        return wordRoundTripRun(c.source + (size_t)job.ystart * w * 3, c.destination + (size_t)job.ystart * w * 3,
                                w * (size_t)(job.yend - job.ystart) * 3);
    MP_PointTableRun(t, t, t, c.source + (size_t)job.ystart * w * 3, c.destination + (size_t)job.ystart * w * 3,
                     w * (size_t)(job.yend - job.ystart));
}

namespace {
// One pass of bands over the rows. Into the destination itself (two buffers): an abort before the
// first band leaves it untouched, a band once started is finished. In place: into the output
// block, copied over the image only when every band ran.
int runExposureRows(MP_TaskFunc worker, Params* params, u16* out, u16* dst, int width, int height) {
    if (out == dst) return MP_FrameCompletePasses(worker, params, height, true, 0);
    return MP_FrameFinish(MP_FrameOnePass(worker, params, height), out, dst, width, height);
}

float syntheticExponent(float v, float* d) {
    if (v > 0.5f) {
        *d = (v - 0.5f) * 2.0f;
        return 1.0f / (*d * 2.0f + 1.0f);
    }
    *d = (0.5f - v) * 2.0f;
    return *d * 2.0f + 1.0f;
}
}  // namespace

int MP_calcPixelSyntheticExposePicture(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // With two buffers the rows go straight into the destination (see runExposureRows).
    MP_FrameScope scope;
    u16* out = src != dst ? dst : scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.opacity = 1.0f;
    c.geometrySlot = c.curveSlot = -1;
    float d = 0.0f;
    const float x = syntheticExponent(params->p[0][0], &d);
    const bool brighten = params->p[0][0] > 0.5f;
    c.f[0] = d;
    c.f[1] = x;
    MP_JobContext = c;
    rc = keptTablePass(g_syntheticKey, x - 1.0f, MP_SyntheticExposeTableWorker, params);
    if (rc != MP_SUCCESS) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    return runExposureRows(brighten ? MP_SyntheticExposeBrightenWorker : MP_SyntheticExposeDarkenWorker, params,
                           out, dst, width, height);
}

int MP_calcPixelReExposePicture(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FrameScope scope;
    u16* out = src != dst ? dst : scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.opacity = 1.0f;
    c.geometrySlot = c.curveSlot = -1;
    const float oldbase = (1.0f - params->p[0][0]) + 0.5f;
    const float newbase = (1.0f - params->p[1][0]) + 0.5f;
    c.f[0] = 1.0f / powf(oldbase, 1.3f);
    c.f[1] = powf(newbase, 1.3f);
    MP_JobContext = c;
    rc = keptTablePass(g_reExposeKey, c.f[1] * c.f[0], MP_ReExposeTableWorker, params);
    if (rc != MP_SUCCESS) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    return runExposureRows(MP_ReExposeMapWorker, params, out, dst, width, height);
}
