// Lane code of the vignetting and the two gradients, written once for a vector of LN_W floats
// and included three times by the light filters: as plain one-lane code (LN_W = 1), in an
// AVX2 build (LN_W = 8) and in an AVX-512 build (LN_W = 16). Every lane performs the operations of
// the one-pixel form in their order (no fused multiply-add), so all builds give the same bits. No include guard; the one include
// is the shared lane helpers. The including file defines the LN_ macros
// (framework/mp_lanes_*.h) and the names the rows call before each inclusion.

#include "framework/mp_lanes_helpers.h"

#if LN_W == 8
// Byte shuffles between eight RGB48 pixels (three parts of eight samples in memory order) and
// three channels of eight words: kLnLoad8[channel][part] picks a part's samples of the channel
// into their pixels' words, kLnStore8[part][channel] puts a channel's words back in their places.
alignas(16) inline const signed char kLnLoad8[3][3][16] = {
    {{0, 1, 6, 7, 12, 13, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128},
     {-128, -128, -128, -128, -128, -128, 2, 3, 8, 9, 14, 15, -128, -128, -128, -128},
     {-128, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128, 4, 5, 10, 11}},
    {{2, 3, 8, 9, 14, 15, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128},
     {-128, -128, -128, -128, -128, -128, 4, 5, 10, 11, -128, -128, -128, -128, -128, -128},
     {-128, -128, -128, -128, -128, -128, -128, -128, -128, -128, 0, 1, 6, 7, 12, 13}},
    {{4, 5, 10, 11, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128},
     {-128, -128, -128, -128, 0, 1, 6, 7, 12, 13, -128, -128, -128, -128, -128, -128},
     {-128, -128, -128, -128, -128, -128, -128, -128, -128, -128, 2, 3, 8, 9, 14, 15}}};
alignas(16) inline const signed char kLnStore8[3][3][16] = {
    {{0, 1, -128, -128, -128, -128, 2, 3, -128, -128, -128, -128, 4, 5, -128, -128},
     {-128, -128, 0, 1, -128, -128, -128, -128, 2, 3, -128, -128, -128, -128, 4, 5},
     {-128, -128, -128, -128, 0, 1, -128, -128, -128, -128, 2, 3, -128, -128, -128, -128}},
    {{-128, -128, 6, 7, -128, -128, -128, -128, 8, 9, -128, -128, -128, -128, 10, 11},
     {-128, -128, -128, -128, 6, 7, -128, -128, -128, -128, 8, 9, -128, -128, -128, -128},
     {4, 5, -128, -128, -128, -128, 6, 7, -128, -128, -128, -128, 8, 9, -128, -128}},
    {{-128, -128, -128, -128, 12, 13, -128, -128, -128, -128, 14, 15, -128, -128, -128, -128},
     {10, 11, -128, -128, -128, -128, 12, 13, -128, -128, -128, -128, 14, 15, -128, -128},
     {-128, -128, 10, 11, -128, -128, -128, -128, 12, 13, -128, -128, -128, -128, 14, 15}}};

// The pixel (of eight) of each of the 24 samples of eight RGB48 pixels, by eight samples in
// memory order.
alignas(32) inline const i32 kLnPixelOfSample8[3][8] = {
    {0, 0, 0, 1, 1, 1, 2, 2}, {2, 3, 3, 3, 4, 4, 4, 5}, {5, 5, 6, 6, 6, 7, 7, 7}};

inline __m128i lnShuffle8(__m128i v, const signed char* mask) {
    return _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(mask)));
}
#endif

// LN_W RGB48 pixels as three lanes of samples times `scale`, as lnLoad gives them (on the AVX2
// build by byte shuffles instead of one sample at a time).
inline void lnLightLoad(const u16* in, float scale, LN_F v[3]) {
#if LN_W == 8
    const __m128i part[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8)),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16))};
    for (int ch = 0; ch < 3; ++ch) {
        const __m128i w = _mm_or_si128(
            _mm_or_si128(lnShuffle8(part[0], kLnLoad8[ch][0]), lnShuffle8(part[1], kLnLoad8[ch][1])),
            lnShuffle8(part[2], kLnLoad8[ch][2]));
        v[ch] = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(w)), _mm256_set1_ps(scale));
    }
#else
    lnLoad(in, scale, v);
#endif
}

// Three lanes of whole samples (0..65535) stored as LN_W RGB48 pixels.
inline void lnStoreWhole(const LN_I o[3], u16* out) {
#ifdef LN_RGB48_STORE
    LN_RGB48_STORE(o, out);
#elif LN_W == 8
    // The low half of each lane, as the one-sample stores keep it.
    __m128i w[3];
    for (int ch = 0; ch < 3; ++ch) {
        const __m256i low = _mm256_and_si256(o[ch], _mm256_set1_epi32(0xFFFF));
        w[ch] = _mm_packus_epi32(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1));
    }
    for (int part = 0; part < 3; ++part)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * part),
                         _mm_or_si128(_mm_or_si128(lnShuffle8(w[0], kLnStore8[part][0]),
                                                   lnShuffle8(w[1], kLnStore8[part][1])),
                                      lnShuffle8(w[2], kLnStore8[part][2])));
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

#if LN_W == 8
// lnVignetteScale16 of eight pixels: the samples in their stored order, each pixel's gain spread
// over its three samples; the clamp to 0..65535 as the lane rows form it.
inline void lnVignetteScale8(__m256 kf, __m256 rest, const u16* in, u16* out) {
    const __m256 one = _mm256_set1_ps(1.0f), full = _mm256_set1_ps(65535.0f);
    for (int part = 0; part < 3; ++part) {
        const __m256 g = _mm256_permutevar8x32_ps(
            kf, _mm256_load_si256(reinterpret_cast<const __m256i*>(kLnPixelOfSample8[part])));
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * part));
        const __m256 v = _mm256_max_ps(_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(words)), one);
        const __m256 E = _mm256_add_ps(_mm256_mul_ps(g, v), _mm256_mul_ps(rest, v));
        const __m256i o = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(E, _mm256_setzero_ps()), full));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * part),
                         _mm_packus_epi32(_mm256_castsi256_si128(o), _mm256_extracti128_si256(o, 1)));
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
#elif LN_W == 8
        if constexpr (!tinted) {
            lnVignetteScale8(kf, rest, in, out);
            return;
        }
#endif
        LN_F v[3], E[3];
        lnLightLoad(in, 1.0f, v);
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
#if LN_W == 8
        // Each step forms the next block's falloff (root, division, table) before this block's
        // samples, so that the two chains overlap.
        LN_F fNext[2] = {zero, zero};
        const auto falloffs = [&](size_t x0, LN_F f[2]) {
            const LN_F dx2 = columns(x0);
            for (u32 j = 0; j < rows; ++j) f[j] = lnVignetteFalloff(MP_LevelTable, index(dx2, dy2[j]));
        };
        if (LN_W <= w) falloffs(0, fNext);
        for (; x + LN_W <= w; x += LN_W) {
            const LN_F f[2] = {fNext[0], fNext[1]};
            if (x + 2 * LN_W <= w) falloffs(x + LN_W, fNext);
            for (u32 j = 0; j < rows; ++j) block(in + j * stride + 3 * x, out + j * stride + 3 * x, f[j]);
        }
#else
        // One block a step: four blocks a step, part by part, were faster on pictures that stay
        // in the cache but about 10 % slower on large ones.
        for (; x + LN_W <= w; x += LN_W) {
            const LN_F dx2 = columns(x);
            for (u32 j = 0; j < rows; ++j)
                block(in + j * stride + 3 * x, out + j * stride + 3 * x,
                      lnVignetteFalloff(MP_LevelTable, index(dx2, dy2[j])));
        }
#endif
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
// float) for every sample s above 0; entry 0 (black, whose power the rows replace by 0) is a NaN,
// which the eight-lane rows' clamp takes to 0 (these rows mask black lanes instead).
// The logarithm depends on the sample alone, so the rows read it instead of forming it per lane.
MP_SAMPLER_AVX512 void lnFillCentreLog2(double* table) {
    for (int s = 0; s < 65536; s += 8) {
        const __m256 x = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(s),
                                                                           _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7))),
                                       _mm256_set1_ps(MP_SAMPLE_SCALE));
        _mm512_storeu_pd(table + s, MP_Log2Lanes8(_mm256_castps_si256(x)));
    }
    table[0] = __builtin_nan("");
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

#if LN_W == 8
// Centre light on the AVX2 build: powf as the C library forms it, in double lanes four at a
// time with its steps and fused operations (log2 x read from the table of every sample, then
// 2^(g log2 x) from the 32-entry table of 2^(j/32) and a cubic, rounded to float once), where
// the processor has FMA and lnCentreLanes8Match holds.
#define LN_CENTRE_FMA __attribute__((target("avx2,fma")))
// GCC 12 takes its own gathers' undefined pass-through vectors for uninitialised values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

LN_CENTRE_FMA __attribute__((always_inline)) inline __m256d lnCentreBits4(long long bits) {
    return _mm256_castsi256_pd(_mm256_set1_epi64x(bits));
}

// 2^y of two vectors of four doubles with |y| < 126, rounded to float once (a NaN gives a NaN).
LN_CENTRE_FMA __attribute__((always_inline)) inline __m256 lnCentreExp2x8(__m256d yLo, __m256d yHi) {
    const __m256d shift = lnCentreBits4(0x42e8000000000000ll);
    const auto half = [&](__m256d y) LN_CENTRE_FMA {
        const __m256d kd = _mm256_add_pd(y, shift);
        const __m256i ki = _mm256_castpd_si256(kd);
        const __m256d r = _mm256_sub_pd(y, _mm256_sub_pd(kd, shift));
        const __m256i t = _mm256_i64gather_epi64(reinterpret_cast<const long long*>(MP_kPowExp2),
                                                 _mm256_and_si256(ki, _mm256_set1_epi64x(31)), 8);
        const __m256d sc = _mm256_castsi256_pd(_mm256_add_epi64(t, _mm256_slli_epi64(ki, 47)));
        const __m256d z = _mm256_fmadd_pd(r, lnCentreBits4(0x3fac6af84b912394ll), lnCentreBits4(0x3fcebfce50fac4f3ll));
        const __m256d p = _mm256_fmadd_pd(r, lnCentreBits4(0x3fe62e42ff0c52d6ll), _mm256_set1_pd(1.0));
        return _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_fmadd_pd(z, _mm256_mul_pd(r, r), p), sc));
    };
    return _mm256_insertf128_ps(_mm256_castps128_ps256(half(yLo)), half(yHi), 1);
}

// powf(s x MP_SAMPLE_SCALE, g) of eight samples s (32-bit lanes) and exponents g in (0, 8]: a
// sample above 0 gives a positive normal float of at most 1 (to rounding), so |g log2 x| < 130,
// the library's regular path; black reads the table's NaN and gives a NaN. The logs are read
// one by one (a gather from the large table measured slower).
LN_CENTRE_FMA __attribute__((always_inline)) inline __m256 lnCentrePow8(const double* logs, __m256i s, __m256 g) {
    alignas(32) i32 k[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(k), s);
    const __m256d lLo = _mm256_setr_pd(logs[k[0]], logs[k[1]], logs[k[2]], logs[k[3]]);
    const __m256d lHi = _mm256_setr_pd(logs[k[4]], logs[k[5]], logs[k[6]], logs[k[7]]);
    return lnCentreExp2x8(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(g)), lLo),
                          _mm256_mul_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(g, 1)), lHi));
}

// trunc(clamp01(v) x 65535) of eight lanes (a NaN gives 0: the maximum with +0 returns +0), as
// words stored at out.
LN_CENTRE_FMA __attribute__((always_inline)) inline void lnCentreStore8(__m256 v, u16* out) {
    const __m256 c = _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
    const __m256i o = _mm256_cvttps_epi32(_mm256_mul_ps(c, _mm256_set1_ps(65535.0f)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_packus_epi32(_mm256_castsi256_si128(o), _mm256_extracti128_si256(o, 1)));
}

// Eight samples from in as 32-bit lanes.
LN_CENTRE_FMA __attribute__((always_inline)) inline __m256i lnCentreLoad8(const u16* in) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
}

// Whether lnCentrePow8 gives the running library's powf bits: compared once on every sample
// under a spread of exponents over (0, 8] (the rows' range), logs as the rows read them.
LN_CENTRE_FMA bool lnCentreLanes8Match(const double* logs) {
    alignas(32) float v[8];
    u32 r = 4242u;
    for (u32 s0 = 1; s0 < 65536; s0 += 8) {
        alignas(32) i32 s[8];
        alignas(32) float g[8];
        for (int l = 0; l < 8; ++l) {
            s[l] = (i32)std::min(s0 + (u32)l, 65535u);
            r = r * 1664525u + 1013904223u;
            // Exponents over (0, 8]: every eighth block at the ends, whole numbers and one.
            g[l] = (s0 & 56) == 0 ? (float)((r >> 29) + 1) : (float)((r >> 8) + 1) * (8.0f / 16777216.0f);
        }
        _mm256_store_ps(v, lnCentrePow8(logs, _mm256_load_si256(reinterpret_cast<const __m256i*>(s)),
                                        _mm256_load_ps(g)));
        for (int l = 0; l < 8; ++l) {
            const float want = powf((float)s[l] * MP_SAMPLE_SCALE, g[l]);
            if (std::memcmp(&want, &v[l], sizeof want) != 0) return false;
        }
    }
    return true;
}

// table[s] = the 16-bit power of sample s under the one exponent g in (0, 8], as the rows give
// it, for the samples of blocks b0 .. b1 - 1 (16 samples each).
LN_CENTRE_FMA void lnFillCentreOuter8(const double* logs, float g, u32 b0, u32 b1, u16* table) {
    const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 gv = _mm256_set1_ps(g);
    for (u32 s = 16 * b0; s < 16 * b1; s += 8)
        lnCentreStore8(lnCentrePow8(logs, _mm256_add_epi32(_mm256_set1_epi32((int)s), iota), gv), table + s);
}

// Unmixed rows of centre light, eight pixels at a time: the exponents with the operations of
// CenterLight::exponent in their order, then the 24 samples in their stored order, each under
// its pixel's exponent. Blocks whose exponents all lie in (0, 8] (sliders within 0..1 give no
// others) take lnCentrePow8; a block of exponent 1 keeps its samples as powf(x, 1) = x does; a
// block in the outer zone reads its table; any other block goes pixel by pixel. Each part of
// eight samples is read before it is written, so in place is safe.
LN_CENTRE_FMA void lnCenterLightRows8(TaskFuncParams job, const double* logs, const u16* outer) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f);
    const __m256 half = _mm256_set1_ps(0.5f), eight = _mm256_set1_ps(8.0f), scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    const __m256 f6 = _mm256_set1_ps(c.f[6]), cx = _mm256_set1_ps(c.f[2]), sx = _mm256_set1_ps(c.f[4]);
    const __m256 centre = _mm256_set1_ps(c.f[0]), edges = _mm256_set1_ps(c.f[1]), outerG = _mm256_set1_ps(c.f[8]);
    const auto clamp01 = [&](__m256 v) LN_CENTRE_FMA { return _mm256_min_ps(_mm256_max_ps(v, zero), one); };
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        const float dy = ((float)y * c.f[7] - c.f[3]) * c.f[5];
        const __m256 dy2 = _mm256_set1_ps(dy * dy);
        size_t x = 0;
        // The exponents of the block at x0.
        const auto exponents = [&](size_t x0) LN_CENTRE_FMA {
            const __m256 xs = _mm256_add_ps(_mm256_set1_ps((float)x0), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
            const __m256 dx = _mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(xs, f6), cx), sx);
            const __m256 d = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), dy2));
            const __m256 inner =
                _mm256_sub_ps(one, _mm256_mul_ps(clamp01(_mm256_sub_ps(one, _mm256_mul_ps(two, d))), centre));
            const __m256 g1 =
                _mm256_add_ps(one, _mm256_mul_ps(clamp01(_mm256_sub_ps(_mm256_mul_ps(two, d), one)), edges));
            return _mm256_blendv_ps(_mm256_mul_ps(_mm256_mul_ps(g1, g1), g1), inner, _mm256_cmp_ps(d, half, _CMP_LT_OQ));
        };
        // Each step forms the next block's exponents (their root) before this block's powers, so
        // that the two chains overlap.
        __m256 gNext = w >= 8 ? exponents(0) : one;
        for (; x + 8 <= w; x += 8, in += 24, out += 24) {
            const __m256 g = gNext;
            if (x + 16 <= w) gNext = exponents(x + 8);
            if (_mm256_movemask_ps(_mm256_cmp_ps(g, one, _CMP_EQ_OQ)) == 0xFF) {
                // Exponent 1 in every lane: powf(x, 1) is x, and black stays black.
                for (int part = 0; part < 3; ++part)
                    lnCentreStore8(_mm256_mul_ps(_mm256_cvtepi32_ps(lnCentreLoad8(in + 8 * part)), scale),
                                   out + 8 * part);
            } else if (outer && _mm256_movemask_ps(_mm256_cmp_ps(g, outerG, _CMP_EQ_OQ)) == 0xFF) {
                for (int i = 0; i < 24; ++i) out[i] = outer[in[i]];
            } else if (_mm256_movemask_ps(_mm256_and_ps(_mm256_cmp_ps(g, zero, _CMP_GT_OQ),
                                                        _mm256_cmp_ps(g, eight, _CMP_LE_OQ))) == 0xFF) {
                for (int part = 0; part < 3; ++part) {
                    const __m256 gs = _mm256_permutevar8x32_ps(
                        g, _mm256_load_si256(reinterpret_cast<const __m256i*>(kLnPixelOfSample8[part])));
                    lnCentreStore8(lnCentrePow8(logs, lnCentreLoad8(in + 8 * part), gs), out + 8 * part);
                }
            } else {
                for (int k = 0; k < 8; ++k) CenterLight::fast(c, (float)(x + k), (float)y, in + 3 * k, out + 3 * k);
            }
        }
        for (; x < w; ++x, in += 3, out += 3) CenterLight::fast(c, (float)x, (float)y, in, out);
    }
}
#pragma GCC diagnostic pop
#undef LN_CENTRE_FMA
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
                lnLightLoad(src, MP_SAMPLE_SCALE, S);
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

#if LN_W == 8
// lnTiltGammaBlend16 of eight pixels: the 24 samples in their stored order, the table read by
// plain loads, the low half of each sum stored (the sums lie in 0..65535).
inline void lnTiltGammaBlend8(const i32* tf, const u16* in, u16* out) {
    const __m256i t8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tf));
    const i32* L = g_tiltGammaInt;
    for (int part = 0; part < 3; ++part) {
        const u16* p = in + 8 * part;
        const __m256i s = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        const __m256i t = _mm256_permutevar8x32_epi32(
            t8, _mm256_load_si256(reinterpret_cast<const __m256i*>(kLnPixelOfSample8[part])));
        const __m256i T = _mm256_setr_epi32(L[p[0]], L[p[1]], L[p[2]], L[p[3]], L[p[4]], L[p[5]], L[p[6]], L[p[7]]);
        const __m256i sum = _mm256_add_epi32(_mm256_slli_epi32(s, 14), _mm256_mullo_epi32(_mm256_sub_epi32(T, s), t));
        const __m256i v = _mm256_and_si256(_mm256_srai_epi32(sum, 14), _mm256_set1_epi32(0xFFFF));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * part),
                         _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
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
#elif LN_W == 8
            for (; j + 8 <= n; j += 8, in += 24, out += 24) lnTiltGammaBlend8(tf + j, in, out);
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
