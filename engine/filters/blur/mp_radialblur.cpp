// Radial blur: each pixel becomes the mean of the source along an arc of the circle about the
// image centre through it, starting at the pixel and sweeping by the angle. Sine and cosine come
// from one 65536-entry table through integer phase arithmetic (units of 1/2670136 radian, bits
// 8..23 index the table); samples outside the image are left out, and pixels whose circle lies
// inside the image skip the range checks. Cost: n = trunc(p x 200 x previewscalingfactor)
// samples a pixel, at most 200 (60 at the default).
//
// With AVX2 the arc runs in groups of eight samples: sine and cosine read as one pair a sample
// from a pair table (no gathers: they are slow here), positions and range checks eight lanes
// wide, then each sample's R, G, B (and the next sample, left out) widened and added in one
// four-lane sum; lanes left out read pixel 0 and are taken off at the end, so the sums, counts
// and means are the plain loop's. The band runs in blocks of 64 columns (the arcs' source patch
// stays in cache), and each block row takes its radii and start phases (atan2f) ahead.
//
// Context: i[0] n, i[1] the phase step dP; with AVX2 ftable the pair table.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "core/mp_progress.h"
#include "core/mp_simd_level.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_tables.h"
#include "framework/mp_drivers.h"

namespace {

constexpr float kRadialPhasePerRadian = 2670136.0f;

// The mean of pixel (x, y)'s arc into E (0..1); false when no sample lies inside the image.
inline bool radialMean(const MP_FilterJobContext& c, int x, int y, float E[3]) {
    const int W = (int)c.width, H = (int)c.height;
    const int n = c.i[0];
    const float cx = (float)W * 0.5f, cy = (float)H * 0.5f;
    const float X = (float)x - cx, Y = (float)y - cy;
    const float r = sqrtf(X * X + Y * Y);
    const float a = atan2f(Y, X);
    const u32 P0 = (u32)(i32)((a - 1.5707964f) * kRadialPhasePerRadian);
    const u32 dP = (u32)c.i[1];
    u32 s[3] = {0, 0, 0};
    int count = 0;
    if (r < (float)std::min(W - 10, H - 10) * 0.5f) {
        u32 P = P0;
        for (int i = 0; i < n; ++i, P += dP) {
            const i32 k = (i32)P >> 8;
            const float sn = MP_ValueTable[k & 0xFFFF], cs = MP_ValueTable[(k + 16384) & 0xFFFF];
            const int col = (int)(cx - r * sn), row = (int)(r * cs + cy);
            const u16* q = c.source + ((size_t)row * W + col) * 3;
            s[0] += q[0], s[1] += q[1], s[2] += q[2];
        }
        count = n;
    } else {
        u32 P = P0;
        for (int i = 0; i < n; ++i, P += dP) {
            const i32 k = (i32)P >> 8;
            const float sn = MP_ValueTable[k & 0xFFFF], cs = MP_ValueTable[(k + 16384) & 0xFFFF];
            const float fc = cx - r * sn, fr = r * cs + cy;
            // Whole-number range checks on the truncated positions (no value beyond the image
            // reaches the conversion).
            if (!(fc > -1.0f && fc < (float)W && fr > -1.0f && fr < (float)H)) continue;
            const int col = (int)fc, row = (int)fr;
            const u16* q = c.source + ((size_t)row * W + col) * 3;
            s[0] += q[0], s[1] += q[1], s[2] += q[2];
            ++count;
        }
    }
    if (count == 0) return false;
    const float k = MP_SAMPLE_SCALE / (float)count;
    for (int ch = 0; ch < 3; ++ch) E[ch] = (float)s[ch] * k;
    return true;
}

#define RADIAL_AVX2 __attribute__((target("avx2")))

// Adds the R, G, B of the pixel at sample offset o (and the sample after it) into acc's lanes.
RADIAL_AVX2 inline __m128i radialAdd(__m128i acc, const u16* src, u32 o) {
    return _mm_add_epi32(acc, _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + o))));
}

// Adds the eight samples at offsets o (two offsets a 64-bit move out of the vector register:
// half the moves of one a lane, which measured slower).
RADIAL_AVX2 inline __m128i radialAdd8(__m128i acc, const u16* src, __m256i o) {
    const __m128i lo = _mm256_castsi256_si128(o), hi = _mm256_extracti128_si256(o, 1);
    const u64 o01 = (u64)_mm_cvtsi128_si64(lo), o23 = (u64)_mm_extract_epi64(lo, 1);
    const u64 o45 = (u64)_mm_cvtsi128_si64(hi), o67 = (u64)_mm_extract_epi64(hi, 1);
    __m128i a0 = radialAdd(_mm_setzero_si128(), src, (u32)o01), a1 = radialAdd(_mm_setzero_si128(), src, (u32)(o01 >> 32));
    a0 = radialAdd(a0, src, (u32)o23), a1 = radialAdd(a1, src, (u32)(o23 >> 32));
    a0 = radialAdd(a0, src, (u32)o45), a1 = radialAdd(a1, src, (u32)(o45 >> 32));
    a0 = radialAdd(a0, src, (u32)o67), a1 = radialAdd(a1, src, (u32)(o67 >> 32));
    return _mm_add_epi32(acc, _mm_add_epi32(a0, a1));
}

// The pairs at a and b as [a0 a1 b0 b1].
RADIAL_AVX2 inline __m128 radialPairs(const float* a, const float* b) {
    return _mm_castpd_ps(_mm_loadh_pd(_mm_load_sd(reinterpret_cast<const double*>(a)), reinterpret_cast<const double*>(b)));
}

// Offsets 3 x (row x W + col) of the eight samples from phase *P on (their column and row floats
// into *fc, *fr); *P steps on by eight samples. Sine and cosine come as one pair a sample from
// the pair table (pairs[2j] = sine j, pairs[2j + 1] = sine (j + 16384) mod 65536), indexed from
// the phases in general registers: eight pair reads and two shuffles cost less than two
// eight-lane gathers, and the index arithmetic runs beside the vector work.
RADIAL_AVX2 inline __m256i radialPositions(const float* pairs, u32* P, u32 dP, __m256 vr, __m256 vcx, __m256 vcy,
                                           __m256i w3, __m256* fc, __m256* fr) {
    u32 q = *P, j[8];
    for (int l = 0; l < 8; ++l, q += dP) j[l] = (u32)((i32)q >> 8) & 0xFFFFu;
    *P = q;
    // [s0 c0 s1 c1 | s4 c4 s5 c5] and [s2 c2 s3 c3 | s6 c6 s7 c7]
    const __m256 a = _mm256_insertf128_ps(_mm256_castps128_ps256(radialPairs(pairs + 2 * j[0], pairs + 2 * j[1])),
                                          radialPairs(pairs + 2 * j[4], pairs + 2 * j[5]), 1);
    const __m256 b = _mm256_insertf128_ps(_mm256_castps128_ps256(radialPairs(pairs + 2 * j[2], pairs + 2 * j[3])),
                                          radialPairs(pairs + 2 * j[6], pairs + 2 * j[7]), 1);
    const __m256 sn = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    const __m256 cs = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    *fc = _mm256_sub_ps(vcx, _mm256_mul_ps(vr, sn));
    *fr = _mm256_add_ps(_mm256_mul_ps(vr, cs), vcy);
    const __m256i col = _mm256_cvttps_epi32(*fc), row = _mm256_cvttps_epi32(*fr);
    return _mm256_add_epi32(_mm256_mullo_epi32(row, w3), _mm256_mullo_epi32(col, _mm256_set1_epi32(3)));
}

// The offsets of a group of samples of an arc that may leave the image: lanes outside it (the
// plain loop's range checks on the floats fc, fr) or not in `valid` become offset 0, and so do
// lanes at the last pixel (offset `last`); *nIn counts the lanes inside, *nLast those at the last
// pixel (each lane counts down from 0).
RADIAL_AVX2 inline __m256i radialInside(__m256i off, __m256 fc, __m256 fr, __m256i valid, __m256 m1, __m256 vw,
                                        __m256 vh, __m256i last, __m256i* nIn, __m256i* nLast) {
    const __m256 box = _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(fc, m1, _CMP_GT_OQ), _mm256_cmp_ps(fc, vw, _CMP_LT_OQ)),
                                     _mm256_and_ps(_mm256_cmp_ps(fr, m1, _CMP_GT_OQ), _mm256_cmp_ps(fr, vh, _CMP_LT_OQ)));
    const __m256i in = _mm256_and_si256(valid, _mm256_castps_si256(box));
    const __m256i atLast = _mm256_and_si256(in, _mm256_cmpeq_epi32(off, last));
    *nIn = _mm256_add_epi32(*nIn, in);
    *nLast = _mm256_add_epi32(*nLast, atLast);
    return _mm256_andnot_si256(atLast, _mm256_and_si256(in, off));
}

// radialMean on eight samples at a time (pair table in c.ftable), for a pixel at radius r with
// start phase P0 (radialStarts). Sample offsets fit in 32 bits (the caller checks); the
// four-sample load at the last pixel of the image would pass the end, so that pixel is added on
// its own (only arcs leaving the image can reach it).
RADIAL_AVX2 bool radialMean8(const MP_FilterJobContext& c, float r, u32 P0, float E[3]) {
    const int W = (int)c.width, H = (int)c.height;
    const int n = c.i[0];
    const float cx = (float)W * 0.5f, cy = (float)H * 0.5f;
    u32 P = P0;
    const u32 dP = (u32)c.i[1];
    const u16* src = c.source;
    const float* pairs = c.ftable;
    const __m256 vr = _mm256_set1_ps(r), vcx = _mm256_set1_ps(cx), vcy = _mm256_set1_ps(cy);
    const __m256i w3 = _mm256_set1_epi32(3 * W);
    __m128i acc = _mm_setzero_si128();
    u32 extra[3] = {0, 0, 0};
    int count = 0;
    __m256 fc, fr;
    if (r < (float)std::min(W - 10, H - 10) * 0.5f) {
        // The circle lies inside the image, rows below H - 5: every sample is in and the
        // four-sample loads stay in the picture. The next group's positions are taken before
        // this group's samples are added: the loads of a group then wait on work done a step
        // earlier. Lanes past the arc's end read pixel 0, taken off again at the end.
        __m256i off = radialPositions(pairs, &P, dP, vr, vcx, vcy, w3, &fc, &fr);
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            const __m256i now = off;
            off = radialPositions(pairs, &P, dP, vr, vcx, vcy, w3, &fc, &fr);
            acc = radialAdd8(acc, src, now);
        }
        if (i < n) {
            const __m256i valid = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            acc = radialAdd8(acc, src, _mm256_and_si256(off, valid));
            const u32 zeroReads = (u32)(8 - (n - i));
            for (int ch = 0; ch < 3; ++ch) extra[ch] = 0u - zeroReads * src[ch];
        }
        count = n;
    } else {
        // Lanes outside the image (and past the arc's end) read pixel 0 instead, lanes at the
        // last pixel too; the sums then take pixel 0 off as often as it was read for them and
        // add the last pixel as often as it was met (all sums modulo 2^32, as the plain loop's).
        const __m256 m1 = _mm256_set1_ps(-1.0f), vw = _mm256_set1_ps((float)W), vh = _mm256_set1_ps((float)H);
        const u32 lastOffset = 3u * (u32)(W * H - 1);
        const __m256i last = _mm256_set1_epi32((int)lastOffset);
        __m256i nIn = _mm256_setzero_si256(), nLast = nIn;
        const __m256i all = _mm256_set1_epi32(-1);
        __m256i off = radialPositions(pairs, &P, dP, vr, vcx, vcy, w3, &fc, &fr);
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            const __m256i now = radialInside(off, fc, fr, all, m1, vw, vh, last, &nIn, &nLast);
            off = radialPositions(pairs, &P, dP, vr, vcx, vcy, w3, &fc, &fr);
            acc = radialAdd8(acc, src, now);
        }
        if (i < n) {
            const __m256i valid = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            acc = radialAdd8(acc, src, radialInside(off, fc, fr, valid, m1, vw, vh, last, &nIn, &nLast));
        }
        alignas(32) u32 cIn[8], cLast[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(cIn), nIn);
        _mm256_store_si256(reinterpret_cast<__m256i*>(cLast), nLast);
        u32 inside = 0, atLast = 0;
        for (int l = 0; l < 8; ++l) inside -= cIn[l], atLast -= cLast[l];
        count = (int)inside;
        const u32 zeroReads = (u32)((n + 7) / 8 * 8) - (inside - atLast);
        for (int ch = 0; ch < 3; ++ch) extra[ch] = atLast * src[lastOffset + ch] - zeroReads * src[ch];
    }
    if (count == 0) return false;
    alignas(16) u32 s[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(s), acc);
    const float k = MP_SAMPLE_SCALE / (float)count;
    for (int ch = 0; ch < 3; ++ch) E[ch] = (float)(s[ch] + extra[ch]) * k;
    return true;
}

// Radius and start phase of the pixels x0 .. x1 - 1 of row y (as radialMean computes them),
// taken ahead of their arcs: the calls of atan2f then follow one another.
inline void radialStarts(const MP_FilterJobContext& c, size_t x0, size_t x1, u32 y, float* r, u32* P0) {
    const float cx = (float)c.width * 0.5f, cy = (float)c.height * 0.5f;
    const float Y = (float)y - cy;
    for (size_t x = x0; x < x1; ++x) {
        const float X = (float)x - cx;
        r[x - x0] = sqrtf(X * X + Y * Y);
        const float a = atan2f(Y, X);
        P0[x - x0] = (u32)(i32)((a - 1.5707964f) * kRadialPhasePerRadian);
    }
}

// The band runs in blocks of kRadialBlockColumns columns, each block over all the band's rows:
// the arcs of a block's pixels read a patch of the source that stays in the core's cache, where
// whole rows of arcs (each up to the arc's length tall) need not (a few per cent at 2 MP).
constexpr u32 kRadialBlockColumns = 64;

template <bool Full, bool Lanes>
void radialBlurRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (size_t x0 = 0; x0 < W; x0 += kRadialBlockColumns) {
        const size_t x1 = std::min(W, x0 + kRadialBlockColumns);
        for (u32 y = job.ystart; y < job.yend; ++y) {
            const u16* in = c.source + ((size_t)y * W + x0) * 3;
            u16* out = c.destination + ((size_t)y * W + x0) * 3;
            float r[kRadialBlockColumns];
            u32 P0[kRadialBlockColumns];
            if (Lanes) radialStarts(c, x0, x1, y, r, P0);
            for (size_t x = x0; x < x1; ++x, in += 3, out += 3) {
                const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                float w = 1.0f;
                if (Full) {
                    w = MP_FrameRegionWeight((int)x, (int)y, c);
                    if (!(w > 0.0f)) {
                        for (int k = 0; k < 3; ++k) out[k] = (u16)(S[k] * 65535.0f);
                        continue;
                    }
                }
                float E[3] = {S[0], S[1], S[2]};
                if (Lanes)
                    radialMean8(c, r[x - x0], P0[x - x0], E);
                else
                    radialMean(c, (int)x, (int)y, E);
                if (Full) MP_FrameFinalMix(S, E, 1.0f, w, c);
                for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(E[k]);
            }
        }
    }
}

}  // namespace

int MP_calcPixelRadialBlur(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 3;
    c.curveSlot = -1;
    MP_FrameReadCombo(params, 2, &c.blendMode, &c.opacity);
    const float psf = params->previewscalingfactor;
    // The sample count is kept to the slider's range (at most 200 x the preview scale).
    c.i[0] = std::max(0, (int)std::clamp(params->p[0][0] * 200.0f * psf, 0.0f, 100000.0f));
    const float angle = ((1.0f - params->p[1][0]) - 0.5f) * 2.0f * 3.1415927f;
    c.i[1] = (int)std::clamp((1.0f / psf) * 0.002f * angle * kRadialPhasePerRadian, -1.0e9f, 1.0e9f);
    if (!(psf > 0.0f)) c.i[1] = 0;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 3, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_JobContext = c;
    rc = MP_FrameTablePass(MP_SineTableWorker, params, MP_FrameTableJobs());
    // Eight-sample groups where sample offsets fit in 32 bits, with the sine table as pairs.
    // (At least two pixels: a lane left out reads the first pixel's four samples.)
    const size_t pixels = (size_t)width * (size_t)height;
    const bool lanes = MP_SimdLevelInUse() >= MP_SimdLevel::AVX2 && pixels >= 2 && pixels * 3 < 0x7FFFFFFFu;
    std::unique_ptr<float[]> pairs;
    if (rc == MP_SUCCESS && lanes) {
        pairs.reset(new (std::nothrow) float[2 * 65536]);
        if (!pairs) return MP_OUTOFMEMORY;
        for (int j = 0; j < 65536; ++j) {
            pairs[2 * j] = MP_ValueTable[j];
            pairs[2 * j + 1] = MP_ValueTable[(j + 16384) & 0xFFFF];
        }
        c.ftable = pairs.get();
    }
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.destination = out;
        MP_JobContext = c;
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        const MP_TaskFunc rows = full ? (lanes ? radialBlurRows<true, true> : radialBlurRows<true, false>)
                                      : (lanes ? radialBlurRows<false, true> : radialBlurRows<false, false>);
        rc = MP_FrameRowPasses(rows, params, height, 1);
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}
