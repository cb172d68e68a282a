// Lane code of the vignetting and the two gradients, written once for a vector of LN_W floats
// and included three times by the light filters: with the baseline instructions (LN_W = 4), in an
// AVX2 build (LN_W = 8) and in an AVX-512 build (LN_W = 16). Every lane performs the operations of
// the one-pixel form in their order (no fused multiply-add), so all builds give the same bits. No include guard; the one include
// is the shared lane helpers. The including file defines the LN_ macros
// (filters/frame/mp_lanes_*.h) and the names the rows call before each inclusion.

#include "filters/frame/mp_lanes_helpers.h"

// Three lanes of whole samples (0..65535) stored as LN_W RGB48 pixels.
inline void lnStoreWhole(const LN_I o[3], u16* out) {
#ifdef LN_RGB48_STORE
    LN_RGB48_STORE(o, out);
#else
    alignas(32) i32 oo[3][LN_W];
    for (int ch = 0; ch < 3; ++ch) LN_STOREI(oo[ch], o[ch]);
    for (int lane = 0; lane < LN_W; ++lane)
        for (int ch = 0; ch < 3; ++ch) out[3 * lane + ch] = (u16)oo[ch][lane];
#endif
}

// The vignetting's falloff table[i] per lane. Sixteen neighbouring columns read neighbouring
// entries (the index falls away from the centre, so within a block it rises then falls and its
// least value is at an end): where every index lies within 32 (or 128) entries of the smaller
// end's, the entries come from that window of the table by plain loads and word permutes, which
// cost a fraction of a gather; any other block (a steep falloff, an image only a few blocks
// wide) takes the gather. The checks are on the indices themselves, so every lane reads the entry
// its index names whatever the shape of the block.
inline LN_F lnVignetteFalloff(const float* table, LN_I i) {
#if LN_W == 16
    const __m512i ends = _mm512_min_epu32(_mm512_permutexvar_epi32(_mm512_set1_epi32(15), i),
                                          _mm512_broadcastd_epi32(_mm512_castsi512_si128(i)));
    // The window starts at most 128 entries before the table's end.
    const __m512i lo = _mm512_min_epu32(ends, _mm512_set1_epi32(65536 - 128));
    const __m512i d = _mm512_sub_epi32(i, lo);
    const float* t = table + _mm_cvtsi128_si32(_mm512_castsi512_si128(lo));
    if (_mm512_cmplt_epu32_mask(d, _mm512_set1_epi32(32)) == 0xFFFF)
        return _mm512_permutex2var_ps(_mm512_loadu_ps(t), d, _mm512_loadu_ps(t + 16));
    if (_mm512_cmplt_epu32_mask(d, _mm512_set1_epi32(128)) == 0xFFFF) {
        const __m512 a = _mm512_permutex2var_ps(_mm512_loadu_ps(t), d, _mm512_loadu_ps(t + 16));
        const __m512 b = _mm512_permutex2var_ps(_mm512_loadu_ps(t + 32), d, _mm512_loadu_ps(t + 48));
        const __m512 e = _mm512_permutex2var_ps(_mm512_loadu_ps(t + 64), d, _mm512_loadu_ps(t + 80));
        const __m512 f = _mm512_permutex2var_ps(_mm512_loadu_ps(t + 96), d, _mm512_loadu_ps(t + 112));
        const __mmask16 b5 = _mm512_test_epi32_mask(d, _mm512_set1_epi32(32));
        const __mmask16 b6 = _mm512_test_epi32_mask(d, _mm512_set1_epi32(64));
        return _mm512_mask_blend_ps(b6, _mm512_mask_blend_ps(b5, a, b), _mm512_mask_blend_ps(b5, e, f));
    }
#endif
    return lnGather(table, i);
}

#if LN_W == 16
// The pixel of each of the 48 samples of sixteen RGB48 pixels, by sixteen samples in memory order.
alignas(64) inline const i32 kLnPixelOfSample[3][16] = {
    {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5},
    {5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10},
    {10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15}};

// The untinted vignetting of sixteen pixels, gain kf per pixel: every sample v = max(s, 1) gives
// kf v + rest v as the one-pixel form has it, so the samples stay in their interleaved order (the
// pixel's gain spread over its three samples) instead of being split into channels and joined
// again. 0 at or below 0 (and for NaN: the maximum with +0 returns +0), else truncated, the
// unsigned conversion giving 2^32 - 1 for any value it cannot hold and the saturating narrowing
// 65535 for everything from 65535 on: the bits of the clamp to 0..65535 and truncation.
MP_SAMPLER_AVX512 __attribute__((always_inline)) inline void lnVignetteScale16(__m512 kf, __m512 rest, const u16* in,
                                                                               u16* out) {
    const __m512 one = _mm512_set1_ps(1.0f);
    for (int part = 0; part < 3; ++part) {
        const __m512 g = _mm512_permutexvar_ps(_mm512_load_si512(kLnPixelOfSample[part]), kf);
        const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 16 * part));
        const __m512 v = _mm512_max_ps(_mm512_cvtepi32_ps(_mm512_cvtepu16_epi32(words)), one);
        const __m512 E = _mm512_add_ps(_mm512_mul_ps(g, v), _mm512_mul_ps(rest, v));
        const __m512i o = _mm512_cvttps_epu32(_mm512_max_ps(E, _mm512_setzero_ps()));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16 * part), _mm512_cvtusepi32_epi16(o));
    }
}
#endif

// Unmixed rows of the vignetting, LN_W pixels at a time with the operations of Vignette::fast in
// their order (the falloff looked up per lane).
// Instantiated per tint and direction, so that each loop keeps only its own constants in registers.
template <bool tinted, bool brightens>
void lnVignetteRowsOf(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const size_t w = c.width;
    const LN_F zero = LN_ZERO(), one = LN_SET1(1.0f), full = LN_SET1(65535.0f);
    const LN_F f10 = LN_SET1(c.f[10]), cx = LN_SET1(c.f[0]), sx = LN_SET1(c.f[2]);
    const LN_F h2 = LN_SET1(c.f[5]), hh = LN_SET1(c.f[4]), k = LN_SET1(c.f[6]);
    const LN_F rest = LN_SET1(1.0f - c.f[6]), quarter = LN_SET1(0.25f), two = LN_SET1(2.0f);
    const LN_F lum[3] = {LN_SET1(p->lumr), LN_SET1(p->lumg), LN_SET1(p->lumb)};
    const LN_F tint[3] = {LN_SET1(c.f[7]), LN_SET1(c.f[8]), LN_SET1(c.f[9])};
    // The falloff table's index of LN_W pixels of a row given the squares of their columns' and
    // their row's offsets.
    const auto index = [&](LN_F dx2, LN_F dy2) {
        const LN_F r = LN_SQRT(LN_ADD(LN_ADD(dx2, dy2), h2));
        return LN_ANDI(LN_CVTT(LN_MUL(LN_DIV(hh, r), full)), LN_SET1I(0xFFFF));
    };
    // One block of LN_W pixels given their falloff.
    const auto block = [&](const u16* in, u16* out, LN_F f0) {
        const LN_F kf = LN_MUL(k, brightens ? LN_DIV(one, f0) : f0);
#if LN_W == 16
        if constexpr (!tinted) {
            lnVignetteScale16(kf, rest, in, out);
            return;
        }
#endif
        LN_F v[3], E[3];
        lnLoad(in, 1.0f, v);
        for (int ch = 0; ch < 3; ++ch) v[ch] = LN_MAX(v[ch], one);
        if constexpr (tinted) {
            LN_F t = LN_MUL(LN_SUB(f0, quarter), two);
            t = lnSelect(LN_CMPLT(t, zero), zero, lnSelect(LN_CMPGT(t, one), one, t));
            const LN_F Y = LN_ADD(LN_ADD(LN_MUL(v[0], lum[0]), LN_MUL(v[1], lum[1])),
                                        LN_MUL(v[2], lum[2]));
            const LN_F u = LN_SUB(one, t);
            for (int ch = 0; ch < 3; ++ch) {
                const LN_F m = LN_ADD(LN_MUL(LN_MUL(Y, tint[ch]), u), LN_MUL(v[ch], t));
                E[ch] = LN_ADD(LN_AND(LN_CMPNEQ(m, zero), LN_MUL(kf, m)), LN_MUL(rest, v[ch]));
            }
        } else {
            // The samples are at least 1 here, so the scaled term is never the zero case.
            for (int ch = 0; ch < 3; ++ch) E[ch] = LN_ADD(LN_MUL(kf, v[ch]), LN_MUL(rest, v[ch]));
        }
        // 0 at or below 0, 65535 at or above it, else truncated: the maximum with +0 (which
        // also takes a NaN to 0, the value the truncation's low half gave it) and the
        // minimum with 65535.
        LN_I o[3];
        for (int ch = 0; ch < 3; ++ch) o[ch] = LN_CVTT(LN_MIN(LN_MAX(E[ch], zero), full));
        lnStoreWhole(o, out);
    };
    // Rows two at a time: the columns' offsets serve both.
    for (u32 y = job.ystart; y < job.yend; y += 2) {
        const u32 rows = y + 1 < job.yend ? 2u : 1u;
        LN_F dy2[2];
        for (u32 j = 0; j < rows; ++j) {
            const float dy = ((float)(y + j) * c.f[11] - c.f[1]) * c.f[3];
            dy2[j] = LN_SET1(dy * dy);
        }
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        const size_t stride = w * 3;
        const auto columns = [&](size_t x0) {
            const LN_F xs = LN_ADD(LN_SET1((float)x0), LN_IOTA());
            const LN_F dx = LN_MUL(LN_SUB(LN_MUL(xs, f10), cx), sx);
            return LN_MUL(dx, dx);
        };
        size_t x = 0;
        // One block a step: four blocks a step, part by part, were faster on pictures that stay
        // in the cache but about 10 % slower on large ones.
        for (; x + LN_W <= w; x += LN_W) {
            const LN_F dx2 = columns(x);
            for (u32 j = 0; j < rows; ++j)
                block(in + j * stride + 3 * x, out + j * stride + 3 * x,
                      lnVignetteFalloff(MP_LevelTable, index(dx2, dy2[j])));
        }
        for (u32 j = 0; j < rows; ++j)
            for (size_t t = x; t < w; ++t)
                Vignette::fast(c, (float)t, (float)(y + j), in + j * stride + 3 * t, out + j * stride + 3 * t);
    }
}

void lnVignetteRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (c.i[1] != 0)
        c.i[0] != 0 ? lnVignetteRowsOf<true, true>(job) : lnVignetteRowsOf<true, false>(job);
    else
        c.i[0] != 0 ? lnVignetteRowsOf<false, true>(job) : lnVignetteRowsOf<false, false>(job);
}

#if LN_W == 16
// table[s] = the double log2 x of x = s / 65535 as the rows load it (s x MP_SAMPLE_SCALE in
// float) for every sample s above 0; entry 0 (black, whose power the rows replace by 0) is 0.
// The logarithm depends on the sample alone, so the rows read it instead of forming it per lane.
MP_SAMPLER_AVX512 void lnFillCentreLog2(double* table) {
    for (int s = 0; s < 65536; s += 8) {
        const __m256 x = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(s),
                                                                           _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7))),
                                       _mm256_set1_ps(MP_SAMPLE_SCALE));
        _mm512_storeu_pd(table + s, MP_Log2Lanes8(_mm256_castps_si256(x)));
    }
    table[0] = 0.0;
}

// Sixteen powers x^g of the centre light as 16-bit samples where every exponent lies in (0, 8]
// and x = s / 65535 of the samples s of one channel (in[0], in[3], .., in[45]): MP_PowLanes8's
// steps on both halves without its range checks and library fallback, which these operands never
// need where the sample counts, with log2 x read from logs (lnFillCentreLog2) and gLo, gHi the
// exponents in double. A sample above 0 makes x a positive normal float of at most 1, so
// |g log2 x| <= 8 x 16.0001 < 150: the library's regular path, or, from 126 on (the lanes
// MP_PowLanes8 leaves to the library), a power below 2^-126 on both sides, whose sample is 0. A
// black sample gives +0 as powf does for a positive exponent; no power exceeds 1 nor is NaN, so
// the clamp is the minimum with 1.
MP_SAMPLER_AVX512 __attribute__((always_inline)) inline __m512i lnCentrePowers(const double* logs, const u16* in,
                                                                              __m512d gLo, __m512d gHi,
                                                                              __m512 x) {
    const __m512d lLo = _mm512_setr_pd(logs[in[0]], logs[in[3]], logs[in[6]], logs[in[9]], logs[in[12]],
                                       logs[in[15]], logs[in[18]], logs[in[21]]);
    const __m512d lHi = _mm512_setr_pd(logs[in[24]], logs[in[27]], logs[in[30]], logs[in[33]], logs[in[36]],
                                       logs[in[39]], logs[in[42]], logs[in[45]]);
    const __m256 lo = MP_Exp2Lanes8(_mm512_mul_pd(gLo, lLo));
    const __m256 hi = MP_Exp2Lanes8(_mm512_mul_pd(gHi, lHi));
    const __m512 v = _mm512_insertf32x8(_mm512_castps256_ps512(lo), hi, 1);
    const __mmask16 lit = _mm512_cmp_ps_mask(x, _mm512_setzero_ps(), _CMP_NEQ_UQ);
    return _mm512_maskz_cvttps_epi32(lit, _mm512_mul_ps(_mm512_min_ps(v, _mm512_set1_ps(1.0f)), _mm512_set1_ps(65535.0f)));
}

// table[s] = the 16-bit power of sample s under the one exponent g in (0, 8], as the rows'
// lnCentrePowers gives it, for the samples of blocks b0 .. b1 - 1 (16 samples each).
MP_SAMPLER_AVX512 void lnFillCentreOuter(const double* logs, float g, u32 b0, u32 b1, u16* table) {
    const __m512d gd = _mm512_cvtps_pd(_mm256_set1_ps(g));
    const __m512i iota = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    alignas(64) u16 in[48] = {};
    for (u32 b = b0; b < b1; ++b) {
        for (int l = 0; l < 16; ++l) in[3 * l] = (u16)(16 * b + (u32)l);
        const __m512 x = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32((int)(16 * b)), iota)),
                                       _mm512_set1_ps(MP_SAMPLE_SCALE));
        const __m512i o = lnCentrePowers(logs, in, gd, gd, x);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(table + 16 * b), _mm512_cvtepi32_epi16(o));
    }
}

// lnClamp01 by the maximum with +0 and the minimum with 1: the same value for every input (a
// NaN, -0 and below give +0, 1 and above 1) in two instructions instead of compares and selects.
MP_SAMPLER_AVX512 __attribute__((always_inline)) inline __m512 lnCentreClamp01(__m512 v) {
    return _mm512_min_ps(_mm512_max_ps(v, _mm512_setzero_ps()), _mm512_set1_ps(1.0f));
}

// Unmixed rows of centre light, sixteen pixels at a time: the exponents with the operations of
// CenterLight::exponent in their order, each channel's powf from the library-exact lanes (called
// only where MP_PowLanesMatchLibrary holds). Blocks whose exponents all lie in (0, 8] (sliders
// within 0..1 give no others) take lnCentrePowers; other blocks the general lanes, where lanes
// outside their range take the library, a black sample under a positive exponent gives +0 as
// powf does and skips the lanes' library fallback, and at exponent 0 black keeps the library's 1.
void lnCenterLightRows(TaskFuncParams job, const double* logs, const u16* outer) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    const LN_F zero = LN_ZERO(), one = LN_SET1(1.0f), two = LN_SET1(2.0f), half = LN_SET1(0.5f);
    const LN_F full = LN_SET1(65535.0f), eight = LN_SET1(8.0f);
    const LN_F f6 = LN_SET1(c.f[6]), cx = LN_SET1(c.f[2]), sx = LN_SET1(c.f[4]);
    const LN_F centre = LN_SET1(c.f[0]), edges = LN_SET1(c.f[1]), outerG = LN_SET1(c.f[8]);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        const float dy = ((float)y * c.f[7] - c.f[3]) * c.f[5];
        const LN_F dy2 = LN_SET1(dy * dy);
        size_t x = 0;
        for (; x + 16 <= w; x += 16, in += 48, out += 48) {
            const LN_F xs = LN_ADD(LN_SET1((float)x), LN_IOTA());
            const LN_F dx = LN_MUL(LN_SUB(LN_MUL(xs, f6), cx), sx);
            const LN_F d = LN_SQRT(LN_ADD(LN_MUL(dx, dx), dy2));
            const LN_F inner = LN_SUB(one, LN_MUL(lnCentreClamp01(LN_SUB(one, LN_MUL(two, d))), centre));
            const LN_F g1 = LN_ADD(one, LN_MUL(lnCentreClamp01(LN_SUB(LN_MUL(two, d), one)), edges));
            const LN_F g = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(d, half, _CMP_LT_OQ), LN_MUL(LN_MUL(g1, g1), g1), inner);
            LN_F s[3];
            lnLoad(in, MP_SAMPLE_SCALE, s);
            LN_I o[3];
            const __mmask16 positive = _mm512_cmp_ps_mask(g, zero, _CMP_GT_OQ);
            if (_mm512_cmp_ps_mask(g, one, _CMP_EQ_OQ) == 0xFFFF) {
                // Exponent 1 in every lane (a zone whose slider sits at the middle): powf(x, 1)
                // is x, and black stays black, so the samples are their own powers.
                for (int k = 0; k < 3; ++k) o[k] = LN_CVTT(LN_MUL(lnCentreClamp01(s[k]), full));
            } else if (outer && _mm512_cmp_ps_mask(g, outerG, _CMP_EQ_OQ) == 0xFFFF) {
                // Every lane in the outer zone: the powers are the table's (sample by sample, so
                // in place is safe).
                for (int i = 0; i < 48; ++i) out[i] = outer[in[i]];
                continue;
            } else if ((positive & _mm512_cmp_ps_mask(g, eight, _CMP_LE_OQ)) == 0xFFFF) {
                const __m512d gLo = _mm512_cvtps_pd(_mm512_castps512_ps256(g));
                const __m512d gHi = _mm512_cvtps_pd(_mm512_extractf32x8_ps(g, 1));
#pragma GCC unroll 3
                for (int k = 0; k < 3; ++k) o[k] = lnCentrePowers(logs, in + k, gLo, gHi, s[k]);
            } else {
                for (int k = 0; k < 3; ++k) {
                    const __mmask16 black = _mm512_cmp_ps_mask(s[k], zero, _CMP_EQ_OQ) & positive;
                    const __m512 base = _mm512_mask_mov_ps(s[k], black, one);
                    const __m512 v = _mm512_maskz_mov_ps((__mmask16)~black, MP_PowLanes16(base, g));
                    o[k] = LN_CVTT(LN_MUL(lnCentreClamp01(v), full));
                }
            }
            LN_RGB48_STORE(o, out);
        }
        for (; x < w; ++x, in += 3, out += 3) CenterLight::fast(c, (float)x, (float)y, in, out);
    }
}
#endif

// lightLineDistance2 of pixels x0 .. x0 + n - 1 of row y (n <= kLightBlock) into d2, LN_W lanes
// at a time with the operations of the one-pixel form in their order.
void lnLineDistance2Block(const MP_FilterJobContext& c, size_t x0, u32 y, size_t n, float* d2) {
    const LN_F f5 = LN_SET1(c.f[5]), x1 = LN_SET1(c.f[0]);
    const LN_F dx = LN_SET1(c.f[2]), dy = LN_SET1(c.f[3]), L = LN_SET1(c.f[4]);
    const float vs = (float)y * c.f[6] - c.f[1];
    const LN_F v = LN_SET1(vs), vdy = LN_MUL(v, dy);
    size_t j = 0;
    for (; j + LN_W <= n; j += LN_W) {
        const float xf = (float)(x0 + j);
        const LN_F x = LN_ADD(LN_SET1(xf), LN_IOTA());
        const LN_F u = LN_SUB(LN_MUL(x, f5), x1);
        const LN_F lambda = LN_DIV(LN_ADD(LN_MUL(u, dx), vdy), L);
        const LN_F a = LN_SUB(u, LN_MUL(lambda, dx)), b = LN_SUB(v, LN_MUL(lambda, dy));
        LN_STOREU(d2 + j, LN_ADD(LN_MUL(a, a), LN_MUL(b, b)));
    }
    for (; j < n; ++j) d2[j] = lightLineDistance2(c, (float)(x0 + j), (float)y);
}

#if LN_W == 16
// Sixteen pixels stored from channel values m = x * 65535, where the one-pixel form stores
// (u16)(min(max(min(x, 1), 0)... ) * 65535): the maximum of +0 and m (a NaN m passes, as the
// minimum with 1 took a NaN x to 1), the unsigned truncation (2^32 - 1 for NaN and anything it
// cannot hold) and the saturating narrowing give 0 below 0, 65535 from 65535 on (x >= 1 makes
// m >= 65535) and NaN, else the truncation of the same product.
MP_SAMPLER_AVX512 __attribute__((always_inline)) inline void lnLightStoreUnit16(const __m512 m[3], u16* out) {
    __m256i w[3];
    for (int k = 0; k < 3; ++k)
        w[k] = _mm512_cvtusepi32_epi16(_mm512_cvttps_epu32(_mm512_max_ps(_mm512_setzero_ps(), m[k])));
    lnRgb48StoreWords16(w[0], w[1], w[2], out);
}
#endif

// Unmixed rows of the colour gradient: the distances of a block, then LN_W pixels at a time with
// the operations of TiltColor::apply in their order (the minima have no NaN to meet: the
// luminance correction divides by at least 0.001).
void lnTiltColorRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const size_t w = c.width;
    const LN_F one = LN_SET1(1.0f), spread = LN_SET1(c.f[7]), k = LN_SET1(c.f[8]);
    const LN_F keep = LN_SET1(1.0f - c.f[8]), tiny = LN_SET1(0.001f), full = LN_SET1(65535.0f);
    const LN_F lum[3] = {LN_SET1(p->lumr), LN_SET1(p->lumg), LN_SET1(p->lumb)};
    const LN_F tint[3] = {LN_SET1(c.f[9]), LN_SET1(c.f[10]), LN_SET1(c.f[11])};
    alignas(32) float d2[kLightBlock];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t x0 = 0; x0 < w; x0 += kLightBlock) {
            const size_t n = w - x0 < kLightBlock ? w - x0 : kLightBlock;
            lnLineDistance2Block(c, x0, y, n, d2);
            // The first part of a block: its samples, share, luminance, tinted colour and that
            // colour's luminance (the divisor); the second: the factor and the stores.
            struct Part {
                LN_F E[3], Y, EY;
            };
            const auto form = [&](const u16* src, const float* dist, Part& q) {
                LN_F S[3];
                lnLoad(src, MP_SAMPLE_SCALE, S);
                const LN_F t = LN_MIN(LN_MUL(LN_SQRT(LN_LOAD(dist)), spread), one);
                q.Y = LN_ADD(LN_ADD(LN_MUL(lum[0], S[0]), LN_MUL(lum[1], S[1])), LN_MUL(lum[2], S[2]));
                const LN_F u = LN_SUB(one, t), tY = LN_MUL(t, q.Y);
                for (int ch = 0; ch < 3; ++ch) q.E[ch] = LN_ADD(LN_MUL(u, S[ch]), LN_MUL(tY, tint[ch]));
                q.EY = LN_ADD(LN_ADD(LN_ADD(LN_MUL(lum[0], q.E[0]), LN_MUL(lum[1], q.E[1])), LN_MUL(lum[2], q.E[2])),
                              tiny);
            };
            const auto finish = [&](const Part& q, LN_F quotient, u16* dst) {
                const LN_F f = LN_ADD(LN_MUL(quotient, k), keep);
#if LN_W == 16
                __m512 m[3];
                for (int ch = 0; ch < 3; ++ch) m[ch] = LN_MUL(LN_MUL(q.E[ch], f), full);
                lnLightStoreUnit16(m, dst);
                return;
#endif
                // At most 1 and never NaN after the minimum, so lnStore's clamp to 0..1 is the
                // maximum with +0 (-0 and below give +0 either way).
                LN_I o[3];
                for (int ch = 0; ch < 3; ++ch)
                    o[ch] = LN_CVTT(LN_MUL(LN_MAX(LN_MIN(LN_MUL(q.E[ch], f), one), LN_ZERO()), full));
                lnStoreWhole(o, dst);
            };
            size_t j = 0;
            // Four blocks a step, part by part, so that the four divisions overlap. The four
            // blocks' samples are all read before any is written (in place is safe).
            for (; j + 4 * LN_W <= n; j += 4 * LN_W, in += 12 * LN_W, out += 12 * LN_W) {
                Part q[4];
                LN_F quotient[4];
                for (int b = 0; b < 4; ++b) form(in + 3 * LN_W * b, d2 + j + (size_t)LN_W * b, q[b]);
                for (int b = 0; b < 4; ++b) quotient[b] = LN_DIV(q[b].Y, q[b].EY);
                for (int b = 0; b < 4; ++b) finish(q[b], quotient[b], out + 3 * LN_W * b);
            }
            for (; j + LN_W <= n; j += LN_W, in += 3 * LN_W, out += 3 * LN_W) {
                Part q;
                form(in, d2 + j, q);
                finish(q, LN_DIV(q.Y, q.EY), out);
            }
            for (; j < n; ++j, in += 3, out += 3) TiltColor::fast(c, (float)(x0 + j), (float)y, in, out);
        }
    }
}

#if LN_W == 16
// Sixteen pixels of the brightness gradient's blend, the 48 samples in their interleaved order:
// (T[s] x t + s x (16384 - t)) >> 14 in 32 bits with t the share of the sample's pixel, the low
// half stored, as the one-pixel loop below computes it. The sum is formed as s x 16384 +
// (T[s] - s) x t, the same value modulo 2^32 (one product instead of two), and the table is read
// by sixteen plain loads per part, which cost less here than a gather.
alignas(64) inline const i32 kLnTiltPixelOfSample[3][16] = {
    {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5},
    {5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10},
    {10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15}};
inline void lnTiltGammaBlend16(const i32* tf, const u16* in, u16* out) {
    const __m512i t16 = _mm512_loadu_si512(tf);
    for (int part = 0; part < 3; ++part) {
        const u16* p = in + 16 * part;
        const __m512i s = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
        const __m512i t = _mm512_permutexvar_epi32(_mm512_load_si512(kLnTiltPixelOfSample[part]), t16);
        const i32* L = g_tiltGammaInt;
        const __m256i lo = _mm256_setr_epi32(L[p[0]], L[p[1]], L[p[2]], L[p[3]], L[p[4]], L[p[5]], L[p[6]], L[p[7]]);
        const __m256i hi = _mm256_setr_epi32(L[p[8]], L[p[9]], L[p[10]], L[p[11]], L[p[12]], L[p[13]], L[p[14]], L[p[15]]);
        const __m512i T = _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
        const __m512i v = _mm512_srai_epi32(
            _mm512_add_epi32(_mm512_slli_epi32(s, 14), _mm512_mullo_epi32(_mm512_sub_epi32(T, s), t)), 14);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16 * part), _mm512_cvtepi32_epi16(v));
    }
}
#endif

// Unmixed rows of the brightness gradient. The share of a pixel is min(powf(d2, e), 1) with
// two shortcuts that give the same value: powf(d2, 1) is d2 for every d2 >= 0, and for e > 0 a
// distance d2 >= 1 gives powf >= 1, so the share 1. Shares of a block of pixels first, then the
// table look-ups.
void lnTiltGammaRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    const float e = c.f[7];
    const bool linear = e == 1.0f, positive = e > 0.0f;
    alignas(32) i32 tf[kLightBlock];
    alignas(32) float d2[kLightBlock];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t x0 = 0; x0 < w; x0 += kLightBlock) {
            const size_t n = w - x0 < kLightBlock ? w - x0 : kLightBlock;
            lnLineDistance2Block(c, x0, y, n, d2);
            if (linear) {
                const LN_F one = LN_SET1(1.0f), scale = LN_SET1(16384.0f);
                size_t j = 0;
                for (; j + LN_W <= n; j += LN_W)
                    LN_STOREUI(tf + j,
                                     LN_CVTT(LN_MUL(LN_MIN(LN_LOADU(d2 + j), one), scale)));
                for (; j < n; ++j) tf[j] = (i32)(MP_MinF(d2[j], 1.0f) * 16384.0f);
            } else {
                for (size_t j = 0; j < n; ++j) {
                    const float t = positive && d2[j] >= 1.0f ? 1.0f : powf(d2[j], e);
                    tf[j] = (i32)(MP_MinF(t, 1.0f) * 16384.0f);
                }
            }
            size_t j = 0;
#if LN_W == 16
            for (; j + 16 <= n; j += 16, in += 48, out += 48) lnTiltGammaBlend16(tf + j, in, out);
#endif
            for (; j < n; ++j, in += 3, out += 3) {
                const i32 t = tf[j], u = 16384 - t;
                out[0] = (u16)((g_tiltGammaInt[in[0]] * t + (i32)in[0] * u) >> 14);
                out[1] = (u16)((g_tiltGammaInt[in[1]] * t + (i32)in[1] * u) >> 14);
                out[2] = (u16)((g_tiltGammaInt[in[2]] * t + (i32)in[2] * u) >> 14);
            }
        }
    }
}
