// Gaussian smoothing (four box passes whose radius is a fraction of the shorter side), its colour
// variant (hue and saturation from the blur, lightness from the source) and the aura glow (a
// blurred copy screened over a darkened copy, then stretched by the automatic black/white point).
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_blur.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "filters/smooth/mp_smooth.h"

namespace {

// Blur radius of the relative slider value: trunc(min(w, h) x v^1.3 x 0.48).
int gaussRadius(int width, int height, float v) {
    return (int)(std::min((float)width, (float)height) * powf(v, 1.3f) * 0.48f);
}

// `passes` box passes of radius r / passes from src into blurred; a copy when that radius is 0.
int blurInto(int r, int passes, int width, int height, const u16* src, u16* blurred, void* temp) {
    if (passes < 1 || r / passes < 1) {
        std::memcpy(blurred, src, (size_t)width * (size_t)height * 6);
        return MP_SUCCESS;
    }
    const int rc = temp ? MP_MT_BoxBlurRGB48Ex(r, passes, width, height, src, blurred, 6, 6, temp)
                        : MP_MT_BoxBlurRGB48(r, passes, width, height, src, blurred, 6, 6);
    return rc;
}

inline void colourOf(const float S[3], const float B[3], float F[3]) {
    float hB, sB, lB, hS, sS, lS;
    MP_RGBToHSL(B[0], B[1], B[2], &hB, &sB, &lB);
    MP_RGBToHSL(S[0], S[1], S[2], &hS, &sS, &lS);
    MP_HSLToRGB(hB, sqrtf(sS * sB), lS, &F[0], &F[1], &F[2]);
}

// The colour variant's rows without the mix, eight pixels at a time with AVX2: the same float
// operations in the same order as the per-pixel rows (both colour conversions with every branch
// worked out and the taken one selected, no fused multiply-add); the pixels after the last whole
// group of eight take the per-pixel form. Each group's channels are split by one blend and one
// permute each and joined again the same way.
#define MP_GAUSS_AVX2 __attribute__((target("avx2")))

// Channel of the hue-to-RGB step for the hue t, as MP_HueToChannel.
MP_GAUSS_AVX2 inline __m256 hueToChannel8(__m256 p, __m256 q, __m256 t) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    const __m256 sixth = _mm256_set1_ps(0.16666667f), half = _mm256_set1_ps(0.5f);
    const __m256 twoThirds = _mm256_set1_ps(0.6666667f), six = _mm256_set1_ps(6.0f);
    t = _mm256_blendv_ps(t, _mm256_add_ps(t, one), _mm256_cmp_ps(t, zero, _CMP_LT_OQ));
    t = _mm256_blendv_ps(t, _mm256_sub_ps(t, one), _mm256_cmp_ps(t, one, _CMP_GT_OQ));
    const __m256 qp = _mm256_sub_ps(q, p);
    const __m256 rise = _mm256_add_ps(p, _mm256_mul_ps(_mm256_mul_ps(qp, six), t));
    const __m256 fall = _mm256_add_ps(p, _mm256_mul_ps(_mm256_mul_ps(qp, _mm256_sub_ps(twoThirds, t)), six));
    __m256 v = _mm256_blendv_ps(p, fall, _mm256_cmp_ps(t, twoThirds, _CMP_LT_OQ));
    v = _mm256_blendv_ps(v, q, _mm256_cmp_ps(t, half, _CMP_LT_OQ));
    return _mm256_blendv_ps(v, rise, _mm256_cmp_ps(t, sixth, _CMP_LT_OQ));
}

// Lightness, saturation and (when h) hue of eight pixels, as MP_RGBToHSL.
MP_GAUSS_AVX2 inline void rgbToHsl8(__m256 r, __m256 g, __m256 b, __m256* h, __m256* s, __m256* l) {
    const __m256 zero = _mm256_setzero_ps(), two = _mm256_set1_ps(2.0f), half = _mm256_set1_ps(0.5f);
    // The samples are finite and not negative: the minimum and maximum are the branches' values.
    const __m256 mn = _mm256_min_ps(_mm256_min_ps(r, g), b);
    const __m256 mx = _mm256_max_ps(_mm256_max_ps(r, g), b);
    // Halving is exact, so the product by one half is the quotient by two; each division below
    // takes the taken branch's operands, selected first (the same quotient, one division).
    const __m256 L = _mm256_mul_ps(_mm256_add_ps(mx, mn), half);
    const __m256 grey = _mm256_cmp_ps(mx, mn, _CMP_EQ_OQ);
    const __m256 d = _mm256_sub_ps(mx, mn);
    const __m256 S = _mm256_div_ps(d, _mm256_blendv_ps(_mm256_add_ps(mx, mn), _mm256_sub_ps(_mm256_sub_ps(two, mx), mn),
                                                       _mm256_cmp_ps(L, half, _CMP_GT_OQ)));
    *s = _mm256_blendv_ps(S, zero, grey);
    *l = L;
    if (!h) return;
    // r the maximum: (g - b) / d + (g < b ? 6 : 0); else g not the maximum: (r - g) / d + 4;
    // else (b - r) / d + 2.
    const __m256 notG = _mm256_cmp_ps(g, mx, _CMP_NEQ_UQ), isR = _mm256_cmp_ps(r, mx, _CMP_EQ_OQ);
    __m256 num = _mm256_blendv_ps(_mm256_sub_ps(b, r), _mm256_sub_ps(r, g), notG);
    num = _mm256_blendv_ps(num, _mm256_sub_ps(g, b), isR);
    __m256 add = _mm256_blendv_ps(two, _mm256_set1_ps(4.0f), notG);
    add = _mm256_blendv_ps(add, _mm256_blendv_ps(zero, _mm256_set1_ps(6.0f), _mm256_cmp_ps(g, b, _CMP_LT_OQ)), isR);
    const __m256 H = _mm256_add_ps(_mm256_div_ps(num, d), add);
    *h = _mm256_blendv_ps(_mm256_div_ps(H, _mm256_set1_ps(6.0f)), zero, grey);
}

// Eight interleaved pixels (24 samples) as floats scaled to 0..1, split into channels.
MP_GAUSS_AVX2 inline void loadPixels8(const u16* p, __m256* r, __m256* g, __m256* b) {
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    const __m256 a = _mm256_mul_ps(
        _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))), scale);
    const __m256 m = _mm256_mul_ps(
        _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)))), scale);
    const __m256 c = _mm256_mul_ps(
        _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)))), scale);
    *r = _mm256_permutevar8x32_ps(_mm256_blend_ps(_mm256_blend_ps(a, m, 0x92), c, 0x24),
                                  _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5));
    *g = _mm256_permutevar8x32_ps(_mm256_blend_ps(_mm256_blend_ps(a, m, 0x24), c, 0x49),
                                  _mm256_setr_epi32(1, 4, 7, 2, 5, 0, 3, 6));
    *b = _mm256_permutevar8x32_ps(_mm256_blend_ps(_mm256_blend_ps(a, m, 0x49), c, 0x92),
                                  _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7));
}

// (u16)(MP_FrameClamp01(v) x 65535) of eight values.
MP_GAUSS_AVX2 inline __m256i toSamples8(__m256 v) {
    const __m256 f = _mm256_and_ps(_mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_GT_OQ),
                                   _mm256_min_ps(v, _mm256_set1_ps(1.0f)));
    return _mm256_cvttps_epi32(_mm256_mul_ps(f, _mm256_set1_ps(65535.0f)));
}

MP_GAUSS_AVX2 inline void storeWords8(u16* p, __m256i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                     _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
}


MP_GAUSS_AVX2 void colourRowAvx2(const u16* in, const u16* bl, u16* out, size_t w) {
    size_t x = 0;
    for (; x + 8 <= w; x += 8, in += 24, bl += 24, out += 24) {
        __m256 sr, sg, sb, br, bg, bb;
        loadPixels8(in, &sr, &sg, &sb);
        loadPixels8(bl, &br, &bg, &bb);
        __m256 hB, sB, lB, sS, lS;
        rgbToHsl8(br, bg, bb, &hB, &sB, &lB);
        rgbToHsl8(sr, sg, sb, nullptr, &sS, &lS);
        const __m256 s = _mm256_sqrt_ps(_mm256_mul_ps(sS, sB)), l = lS;
        const __m256 one = _mm256_set1_ps(1.0f), third = _mm256_set1_ps(0.33333334f);
        const __m256 q = _mm256_blendv_ps(_mm256_sub_ps(_mm256_add_ps(l, s), _mm256_mul_ps(l, s)),
                                          _mm256_mul_ps(l, _mm256_add_ps(one, s)),
                                          _mm256_cmp_ps(l, _mm256_set1_ps(0.5f), _CMP_LT_OQ));
        const __m256 p = _mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps(2.0f), l), q);
        const __m256 flat = _mm256_cmp_ps(s, _mm256_setzero_ps(), _CMP_EQ_OQ);
        const __m256 R = _mm256_blendv_ps(hueToChannel8(p, q, _mm256_add_ps(hB, third)), l, flat);
        const __m256 G = _mm256_blendv_ps(hueToChannel8(p, q, hB), l, flat);
        const __m256 B = _mm256_blendv_ps(hueToChannel8(p, q, _mm256_sub_ps(hB, third)), l, flat);
        // Back to interleaved order: each channel permuted to its places, then three blends.
        const __m256i tr = _mm256_permutevar8x32_epi32(toSamples8(R), _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5));
        const __m256i tg = _mm256_permutevar8x32_epi32(toSamples8(G), _mm256_setr_epi32(5, 0, 3, 6, 1, 4, 7, 2));
        const __m256i tb = _mm256_permutevar8x32_epi32(toSamples8(B), _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7));
        storeWords8(out, _mm256_blend_epi32(_mm256_blend_epi32(tr, tg, 0x92), tb, 0x24));
        storeWords8(out + 8, _mm256_blend_epi32(_mm256_blend_epi32(tb, tr, 0x92), tg, 0x24));
        storeWords8(out + 16, _mm256_blend_epi32(_mm256_blend_epi32(tg, tb, 0x92), tr, 0x24));
    }
    for (; x < w; ++x, in += 3, bl += 3, out += 3) {
        const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
        const float B[3] = {bl[0] * MP_SAMPLE_SCALE, bl[1] * MP_SAMPLE_SCALE, bl[2] * MP_SAMPLE_SCALE};
        float F[3];
        colourOf(S, B, F);
        for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(F[k]) * 65535.0f);
    }
}

// Context: aux the blurred image. Colour: F from the colour variant; else F = B.
template <bool Colour, bool Blend>
void gaussWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    if (Colour && !Blend && MP_SimdLevelInUse() >= MP_SimdLevel::AVX2) {
        for (u32 y = job.ystart; y < job.yend; ++y) {
            const size_t row = (size_t)y * w * 3;
            colourRowAvx2(c.source + row, c.aux + row, c.destination + row, w);
        }
        return;
    }
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const size_t row = (size_t)y * w * 3;
        const u16* in = c.source + row;
        const u16* bl = c.aux + row;
        u16* out = c.destination + row;
        for (size_t x = 0; x < w; ++x, in += 3, bl += 3, out += 3) {
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float wgt = Blend ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            float F[3] = {S[0], S[1], S[2]};
            if (wgt > 0.0f) {
                const float B[3] = {bl[0] * MP_SAMPLE_SCALE, bl[1] * MP_SAMPLE_SCALE, bl[2] * MP_SAMPLE_SCALE};
                if (Colour) colourOf(S, B, F);
                else F[0] = B[0], F[1] = B[1], F[2] = B[2];
                if (Blend) MP_FrameFinalMix(S, F, 1.0f, wgt, c);
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(F[k]) * 65535.0f);
        }
    }
}

int runGauss(bool colour, int width, int height, u16* src, u16* dst, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 2;
    c.curveSlot = -1;
    const int r = gaussRadius(width, height, params->p[0][0]);
    MP_FrameReadCombo(params, 1, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * (size_t)height * 6);
    if (!out) return MP_OUTOFMEMORY;
    u16* blurred = static_cast<u16*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, 2, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    rc = blurInto(r, 4, width, height, src, blurred, nullptr);
    if (rc != MP_SUCCESS) return rc == MP_ABORTED ? rc : MP_OUTOFMEMORY;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    if (!full && !colour) {
        // The blurred image is the result.
        rc = MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
        if (rc == MP_SUCCESS) MP_ReportKernelProgress(1.0f);
        return MP_FrameFinish(rc, blurred, dst, width, height);
    }
    c.source = src;
    c.destination = out;
    c.aux = blurred;
    MP_JobContext = c;
    MP_TaskFunc worker = colour ? (full ? MP_GaussSaturationSmoothBlendWorker : MP_GaussSaturationSmoothFastWorker)
                                : MP_GaussSmoothBlendWorker;
    rc = MP_FrameRowPasses(worker, params, height, 1);
    return MP_FrameFinish(rc, out, dst, width, height);
}

// (GCC 12 takes the intrinsics' undefined pass-through vectors for uninitialised values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// The aura of n samples without the mix, sixteen at a time with AVX-512 (the last group
// masked): the same float operations in the same order as the per-pixel rows below, the power
// table's entries gathered by the source samples.
__attribute__((target("avx512f,avx512bw,avx512vl"))) void auraSamplesAvx512(const u16* in, const u16* bl, u16* out,
                                                                          size_t n, float k) {
    const __m512 one = _mm512_set1_ps(1.0f), zero = _mm512_setzero_ps(), full = _mm512_set1_ps(65535.0f);
    const __m512 scale = _mm512_set1_ps(MP_SAMPLE_SCALE), vk = _mm512_set1_ps(k);
    for (size_t i = 0; i < n; i += 16) {
        const __mmask16 lanes = n - i >= 16 ? (__mmask16)0xFFFF : (__mmask16)((1u << (n - i)) - 1u);
        const __m512i idx = _mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(lanes, in + i));
        const __m512 t = _mm512_mask_i32gather_ps(zero, lanes, idx, MP_ValueTable, 4);
        const __m512 b = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(lanes, bl + i))),
                                       scale);
        const __m512 u = _mm512_sub_ps(one, _mm512_mul_ps(_mm512_sub_ps(one, t), _mm512_sub_ps(one, b)));
        const __m512 v = _mm512_add_ps(t, _mm512_mul_ps(_mm512_sub_ps(u, t), vk));
        // v > 0 ? min(v, 1) : 0, as MP_FrameClamp01 (a NaN gives 0)
        const __m512 f = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(v, zero, _CMP_GT_OQ), _mm512_min_ps(v, one));
        _mm256_mask_storeu_epi16(out + i, lanes, _mm512_cvtepi32_epi16(_mm512_cvttps_epi32(_mm512_mul_ps(f, full))));
    }
}
#pragma GCC diagnostic pop

// Aura. Context: f[0] exponent, f[1] k; aux the blurred image.
template <bool Blend>
void auraWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float k = c.f[1];
    const size_t w = c.width;
    if (!Blend && MP_SimdLevelInUse() == MP_SimdLevel::AVX512) {
        for (u32 y = job.ystart; y < job.yend; ++y) {
            const size_t row = (size_t)y * w * 3;
            auraSamplesAvx512(c.source + row, c.aux + row, c.destination + row, w * 3, k);
        }
        return;
    }
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const size_t row = (size_t)y * w * 3;
        const u16* in = c.source + row;
        const u16* bl = c.aux + row;
        u16* out = c.destination + row;
        for (size_t x = 0; x < w; ++x, in += 3, bl += 3, out += 3) {
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float wgt = Blend ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            float F[3] = {S[0], S[1], S[2]};
            if (wgt > 0.0f) {
                for (int j = 0; j < 3; ++j) {
                    const float t = Blend ? MP_ValueTable[(int)(S[j] * 65535.0f)] : MP_ValueTable[in[j]];
                    const float u = 1.0f - (1.0f - t) * (1.0f - bl[j] * MP_SAMPLE_SCALE);
                    F[j] = MP_FrameClamp01(t + (u - t) * k);
                }
                if (Blend) MP_FrameFinalMix(S, F, 1.0f, wgt, c);
            }
            for (int j = 0; j < 3; ++j) out[j] = (u16)(F[j] * 65535.0f);
        }
    }
}

// Without `blurred` (the kernel table's driver) the blurred image lives beside the output block
// of the frame, which stays allocated from one run to the next: a fresh 144 MB image per run
// cost more in first touches of its pages than the blur itself. Without `temp` the blur keeps
// only its ring of rows.
int runAura(int passes, int width, int height, u16* src, u16* dst, int sb, int db, Params* params,
            u16* blurred, u16* temp) {
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    const int r = gaussRadius(width, height, params->p[0][0]);
    c.f[1] = params->p[1][0];
    c.f[0] = params->p[2][0] * 3.0f + 1.0f;
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    // The black/white point runs on a private record: the caller's record stays as it was, so
    // that a second run with it gives the same picture.
    Params bw = *params;
    for (int s = 0; s < MP_MAX_PARAMETER; ++s) std::memset(bw.p[s], 0, sizeof(bw.p[s]));
    bw.p[0][1] = 100.0f;
    std::memcpy(bw.p[1], params->p[4], sizeof(bw.p[1]));

    MP_FrameScope scope;
    u16* out = scope.output(width, height, blurred ? 0 : (size_t)width * (size_t)height * 6);
    if (!out) return MP_OUTOFMEMORY;
    if (!blurred) blurred = static_cast<u16*>(scope.extra());
    Params* prepared = params;
    Params local = *params;  // regions are prepared on a copy as well
    prepared = &local;
    int rc = MP_PrepareGeometrySets(width, height, 4, prepared);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.params = prepared;
    MP_JobContext = c;
    rc = MP_FrameTablePass(MP_GammaTableWorker, prepared, MP_FrameTableJobs());
    if (rc != MP_SUCCESS) return rc;
    rc = blurInto(r, passes, width, height, src, blurred, temp);
    if (rc != MP_SUCCESS) return rc == MP_ABORTED ? rc : MP_OUTOFMEMORY;
    const bool full = MP_FrameNeedsFullMix(prepared, c.blendMode, c.opacity);
    c.source = src;
    c.destination = out;
    c.aux = blurred;
    MP_JobContext = c;
    rc = MP_FrameRowPasses(full ? MP_GaussAuraBlendWorker : MP_GaussAuraFastWorker, prepared, height, 4);
    if (rc != MP_SUCCESS) return rc;
    MP_MT_CalcLuminanceMinMax((float)width, (float)height, out, &bw.lummin, &bw.lummax);
    rc = MP_calcPixelautomaticbwpoint(width, height, out, out, sb, db, &bw);
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

void MP_GaussSmoothBlendWorker(TaskFuncParams job) { gaussWorker<false, true>(job); }
void MP_GaussSmoothCopyWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t n = (size_t)c.width * 3;
    std::memcpy(c.destination + job.ystart * n, c.aux + job.ystart * n,
                (size_t)(job.yend - job.ystart) * n * sizeof(u16));
}
void MP_GaussSaturationSmoothBlendWorker(TaskFuncParams job) { gaussWorker<true, true>(job); }
void MP_GaussSaturationSmoothFastWorker(TaskFuncParams job) { gaussWorker<true, false>(job); }
void MP_GaussAuraBlendWorker(TaskFuncParams job) { auraWorker<true>(job); }
void MP_GaussAuraFastWorker(TaskFuncParams job) { auraWorker<false>(job); }

void MP_GammaTableWorker(TaskFuncParams job) {
    const float e = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = powf((float)i * MP_SAMPLE_SCALE, e);
}

int MP_calcPixelGaussSmooth(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runGauss(false, width, height, src, dst, params);
}

int MP_calcPixelGaussSaturationSmooth(int width, int height, u16* src, u16* dst, int, int,
                                      Params* params) {
    return runGauss(true, width, height, src, dst, params);
}

int MP_calcPixelGaussAura(int passes, int width, int height, u16* src, u16* dst, int sb, int db,
                          Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    return runAura(passes, width, height, src, dst, sb, db, params, nullptr, nullptr);
}

int MP_GaussAuraWithBuffers(int passes, int width, int height, u16* src, u16* dst, int sb, int db,
                            Params* params, u16* blurred, u16* temp) {
    if (!blurred) return MP_OUTOFMEMORY;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    return runAura(passes, width, height, src, dst, sb, db, params, blurred, temp);
}

// The kernel table's entry: four box passes.
int MP_calcPixelGaussAura(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return MP_calcPixelGaussAura(4, width, height, src, dst, sb, db, params);
}
