// Radial blur: each pixel becomes the mean of the source along an arc of the circle about the
// image centre through it, starting at the pixel and sweeping by the angle. Sine and cosine come
// from one 65536-entry table through integer phase arithmetic (units of 1/2670136 radian, bits
// 8..23 index the table); samples outside the image are left out, and pixels whose circle lies
// inside the image skip the range checks. Cost: n = trunc(p x 200 x previewscalingfactor)
// samples a pixel, at most 200 (60 at the default).
//
// Context: i[0] n, i[1] the phase step dP, i[2] whether AVX2 gathers take the samples.
#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/frame/mp_frame.h"
#include "filters/frame/mp_frame_tables.h"
#include "framework/mp_drivers.h"

namespace {

constexpr float kRadialPhasePerRadian = 2670136.0f;

// The arc of pixel (x, y): its radius, starting phase and whether its circle lies inside the
// image (no range checks).
struct RadialArc {
    float cx, cy, r;
    u32 P0;
    bool inside;
};
inline RadialArc radialArc(const MP_FilterJobContext& c, int x, int y) {
    const int W = (int)c.width, H = (int)c.height;
    RadialArc arc;
    arc.cx = (float)W * 0.5f, arc.cy = (float)H * 0.5f;
    const float X = (float)x - arc.cx, Y = (float)y - arc.cy;
    arc.r = sqrtf(X * X + Y * Y);
    const float a = atan2f(Y, X);
    arc.P0 = (u32)(i32)((a - 1.5707964f) * kRadialPhasePerRadian);
    arc.inside = arc.r < (float)std::min(W - 10, H - 10) * 0.5f;
    return arc;
}

// Samples i0 .. n - 1 of the arc added to s; the number taken (those inside the image).
inline int radialSamples(const MP_FilterJobContext& c, const RadialArc& arc, int i0, u32 s[3]) {
    const int W = (int)c.width, H = (int)c.height;
    const int n = c.i[0];
    const u32 dP = (u32)c.i[1];
    const float cx = arc.cx, cy = arc.cy, r = arc.r;
    u32 P = arc.P0 + (u32)i0 * dP;
    int count = 0;
    if (arc.inside) {
        for (int i = i0; i < n; ++i, P += dP) {
            const i32 k = (i32)P >> 8;
            const float sn = MP_ValueTable[k & 0xFFFF], cs = MP_ValueTable[(k + 16384) & 0xFFFF];
            const int col = (int)(cx - r * sn), row = (int)(r * cs + cy);
            const u16* q = c.source + ((size_t)row * W + col) * 3;
            s[0] += q[0], s[1] += q[1], s[2] += q[2];
        }
        count = n - i0;
    } else {
        for (int i = i0; i < n; ++i, P += dP) {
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
    return count;
}

// Samples 0 .. 8 trunc(n / 8) - 1 of the arc, eight at a time with AVX2 gathers (the same
// phases, positions and truncations as radialSamples; the sums are integers modulo 2^32, so
// their order does not matter). Only where the image's sample offsets fit 31 bits.
__attribute__((target("avx2"))) int radialSamplesAvx2(const MP_FilterJobContext& c, const RadialArc& arc,
                                                      u32 s[3]) {
    const int W = (int)c.width, H = (int)c.height;
    const int n8 = c.i[0] & ~7;
    const u32 dP = (u32)c.i[1];
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i P = _mm256_add_epi32(_mm256_set1_epi32((i32)arc.P0), _mm256_mullo_epi32(lane, _mm256_set1_epi32((i32)dP)));
    const __m256i step = _mm256_set1_epi32((i32)(dP * 8u));
    const __m256i low = _mm256_set1_epi32(0xFFFF), quarter = _mm256_set1_epi32(16384);
    const __m256i vW = _mm256_set1_epi32(W), three = _mm256_set1_epi32(3), one = _mm256_set1_epi32(1);
    const __m256 vr = _mm256_set1_ps(arc.r), vcx = _mm256_set1_ps(arc.cx), vcy = _mm256_set1_ps(arc.cy);
    const __m256 fW = _mm256_set1_ps((float)W), fH = _mm256_set1_ps((float)H), minus1 = _mm256_set1_ps(-1.0f);
    const int* base = reinterpret_cast<const int*>(c.source);
    __m256i S0 = _mm256_setzero_si256(), S1 = S0, S2 = S0;
    int count = 0;
    for (int i = 0; i < n8; i += 8, P = _mm256_add_epi32(P, step)) {
        const __m256i k = _mm256_srai_epi32(P, 8);
        const __m256 sn = _mm256_i32gather_ps(MP_ValueTable, _mm256_and_si256(k, low), 4);
        const __m256 cs = _mm256_i32gather_ps(MP_ValueTable, _mm256_and_si256(_mm256_add_epi32(k, quarter), low), 4);
        const __m256 fc = _mm256_sub_ps(vcx, _mm256_mul_ps(vr, sn));
        const __m256 fr = _mm256_add_ps(_mm256_mul_ps(vr, cs), vcy);
        const __m256i col = _mm256_cvttps_epi32(fc), row = _mm256_cvttps_epi32(fr);
        const __m256i idx = _mm256_mullo_epi32(_mm256_add_epi32(_mm256_mullo_epi32(row, vW), col), three);
        __m256i g0, g1;
        if (arc.inside) {
            g0 = _mm256_i32gather_epi32(base, idx, 2);
            g1 = _mm256_i32gather_epi32(base, _mm256_add_epi32(idx, one), 2);
            count += 8;
        } else {
            const __m256 in = _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(fc, minus1, _CMP_GT_OQ), _mm256_cmp_ps(fc, fW, _CMP_LT_OQ)),
                                            _mm256_and_ps(_mm256_cmp_ps(fr, minus1, _CMP_GT_OQ), _mm256_cmp_ps(fr, fH, _CMP_LT_OQ)));
            const __m256i m = _mm256_castps_si256(in);
            const __m256i z = _mm256_setzero_si256();
            g0 = _mm256_mask_i32gather_epi32(z, base, idx, m, 2);
            g1 = _mm256_mask_i32gather_epi32(z, base, _mm256_add_epi32(idx, one), m, 2);
            count += __builtin_popcount((unsigned)_mm256_movemask_ps(in));
        }
        S0 = _mm256_add_epi32(S0, _mm256_and_si256(g0, low));
        S1 = _mm256_add_epi32(S1, _mm256_srli_epi32(g0, 16));
        S2 = _mm256_add_epi32(S2, _mm256_srli_epi32(g1, 16));
    }
    alignas(32) u32 t[3][8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(t[0]), S0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(t[1]), S1);
    _mm256_store_si256(reinterpret_cast<__m256i*>(t[2]), S2);
    for (int ch = 0; ch < 3; ++ch)
        for (int l = 0; l < 8; ++l) s[ch] += t[ch][l];
    (void)H;
    return count;
}

// The mean of pixel (x, y)'s arc into E (0..1); false when no sample lies inside the image.
// c.i[2]: the AVX2 gathers take the samples in groups of eight.
inline bool radialMean(const MP_FilterJobContext& c, int x, int y, float E[3]) {
    const RadialArc arc = radialArc(c, x, y);
    u32 s[3] = {0, 0, 0};
    int count = 0, i0 = 0;
    if (c.i[2]) {
        count = radialSamplesAvx2(c, arc, s);
        i0 = c.i[0] & ~7;
    }
    count += radialSamples(c, arc, i0, s);
    if (count == 0) return false;
    const float k = MP_SAMPLE_SCALE / (float)count;
    for (int ch = 0; ch < 3; ++ch) E[ch] = (float)s[ch] * k;
    return true;
}

template <bool Full>
void radialBlurRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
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
            radialMean(c, (int)x, (int)y, E);
            if (Full) MP_FrameFinalMix(S, E, 1.0f, w, c);
            for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(E[k]);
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
    // AVX2 gathers where the processor has them and every sample offset (x 2 bytes) fits 31 bits.
    c.i[2] = MP_FrameUseAVX2() && (size_t)width * (size_t)height * 3 + 2 < ((size_t)1 << 30) ? 1 : 0;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 3, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_JobContext = c;
    rc = MP_FrameTablePass(MP_SineTableWorker, params, MP_FrameTableJobs());
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.destination = out;
        MP_JobContext = c;
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        rc = MP_FrameRowPasses(full ? radialBlurRows<true> : radialBlurRows<false>, params, height, 1);
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}
