// Lane code of the hue/saturation, hue correction, palette, bleach bypass and highlight
// protection rows, written once for a vector of LN_W floats and included three times by the
// colour point filters: as plain one-lane code (LN_W = 1), in an AVX2 build (LN_W = 8) and in an
// AVX-512 build (LN_W = 16). Every lane performs the operations of the one-pixel form in
// their order (no fused multiply-add), so all builds give the same bits.
// No include guard; the one include is the shared lane helpers. The including file defines the
// LN_ macros and the names the rows call before each inclusion, and includes
// framework/mp_hsv_sector_terms.h outside its lane namespaces.

#include "framework/mp_lanes_helpers.h"

// Lane masks of the rows below: in the AVX-512 build a mask register (compares, selects, masked
// moves and sums without a vector of all-one lanes), in the narrower builds a compare vector with
// and/or selects. Either way a lane gets the value of the one-pixel form's branch.
#if LN_W == 16
typedef __mmask16 LnMask;
inline LnMask lnLt(LN_F a, LN_F b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
inline LnMask lnLe(LN_F a, LN_F b) { return _mm512_cmp_ps_mask(a, b, _CMP_LE_OQ); }
inline LnMask lnGt(LN_F a, LN_F b) { return _mm512_cmp_ps_mask(a, b, _CMP_GT_OQ); }
inline LnMask lnGe(LN_F a, LN_F b) { return _mm512_cmp_ps_mask(a, b, _CMP_GE_OQ); }
inline LnMask lnEq(LN_F a, LN_F b) { return _mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ); }
inline LnMask lnNeq(LN_F a, LN_F b) { return _mm512_cmp_ps_mask(a, b, _CMP_NEQ_UQ); }
inline LnMask lnEqI(LN_I a, int k) { return _mm512_cmpeq_epi32_mask(a, _mm512_set1_epi32(k)); }
inline LnMask lnOr(LnMask a, LnMask b) { return (LnMask)(a | b); }
inline LnMask lnAnd(LnMask a, LnMask b) { return (LnMask)(a & b); }
inline bool lnAll(LnMask m) { return m == (LnMask)0xFFFF; }
// m ? a : b, m ? a : 0, m ? 0 : a, m ? a + b : a, m ? a - b : a.
inline LN_F lnPick(LnMask m, LN_F a, LN_F b) { return _mm512_mask_blend_ps(m, b, a); }
inline LN_F lnOnly(LnMask m, LN_F a) { return _mm512_maskz_mov_ps(m, a); }
inline LN_F lnUnless(LnMask m, LN_F a) { return _mm512_maskz_mov_ps((LnMask)~m, a); }
inline LN_F lnAddWhere(LnMask m, LN_F a, LN_F b) { return _mm512_mask_add_ps(a, m, a, b); }
inline LN_F lnSubWhere(LnMask m, LN_F a, LN_F b) { return _mm512_mask_sub_ps(a, m, a, b); }
#else
typedef LN_F LnMask;
inline LnMask lnLt(LN_F a, LN_F b) { return LN_CMPLT(a, b); }
inline LnMask lnLe(LN_F a, LN_F b) { return LN_CMPLE(a, b); }
inline LnMask lnGt(LN_F a, LN_F b) { return LN_CMPGT(a, b); }
inline LnMask lnGe(LN_F a, LN_F b) { return LN_CMPGE(a, b); }
inline LnMask lnEq(LN_F a, LN_F b) { return LN_CMPEQ(a, b); }
inline LnMask lnNeq(LN_F a, LN_F b) { return LN_CMPNEQ(a, b); }
inline LnMask lnEqI(LN_I a, int k) { return LN_CASTIF(LN_CMPEQI(a, LN_SET1I(k))); }
inline LnMask lnOr(LnMask a, LnMask b) { return LN_OR(a, b); }
inline LnMask lnAnd(LnMask a, LnMask b) { return LN_AND(a, b); }
#if LN_W == 8
inline bool lnAll(LnMask m) { return _mm256_movemask_ps(m) == 0xFF; }
// One blend by the mask's sign bits in place of and, and-not and or: every lane of a mask is all
// ones or all zeros, so both give the same lane.
inline LN_F lnPick(LnMask m, LN_F a, LN_F b) { return _mm256_blendv_ps(b, a, m); }
#else
// The one-lane build: the lane's sign bit, as the vector builds' movemask reads it.
inline bool lnAll(LnMask m) { return (lnOneU(m) >> 31) != 0; }
inline LN_F lnPick(LnMask m, LN_F a, LN_F b) { return lnSelect(m, a, b); }
#endif
inline LN_F lnOnly(LnMask m, LN_F a) { return LN_AND(m, a); }
inline LN_F lnUnless(LnMask m, LN_F a) { return LN_ANDNOT(m, a); }
inline LN_F lnAddWhere(LnMask m, LN_F a, LN_F b) { return lnPick(m, LN_ADD(a, b), a); }
inline LN_F lnSubWhere(LnMask m, LN_F a, LN_F b) { return lnPick(m, LN_SUB(a, b), a); }
#endif

// v clamped to 0..1 (NaN gives 0): above 0 the minimum with 1 (which keeps v below 1 and gives 1
// from 1 on), else 0, as MP_FrameClamp01.
inline LN_F lnUnit(LN_F v) { return lnOnly(lnGt(v, LN_ZERO()), LN_MIN(v, LN_SET1(1.0f))); }

#if LN_W == 16
// The AVX-512 build's own RGB48 store: red and green packed into one vector of words (in
// 128-bit lanes: four red, four green), blue read as the low words of its 32-bit lanes, both
// permuted into the interleaved order. The packing saturates to 0..65535 where the narrowing
// would cut the high word: the same for every value the rows store (0..65535, or 0x80000000
// from a NaN, which both give 0). Word j of the output: pixel j / 3's channel j % 3, red i at
// 8 (i / 4) + i % 4 of the packed vector, green i four words later, blue i at 32 + 2 i (the low
// word of its lane).
alignas(64) inline const u16 kLnColourWeave[2][32] = {
    {0, 4, 32, 1, 5, 34, 2, 6, 36, 3, 7, 38, 8, 12, 40, 9,
     13, 42, 10, 14, 44, 11, 15, 46, 16, 20, 48, 17, 21, 50, 18, 22},
    {52, 19, 23, 54, 24, 28, 56, 25, 29, 58, 26, 30, 60, 27, 31, 62,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
#endif

#if LN_W == 8
// The AVX2 build's own RGB48 load and store of eight pixels (24 words), by 32-bit blends and
// permutes in place of the sample-by-sample copies (the same values, so the same bits). Word i
// widened into three vectors of 32-bit lanes lies at vector i / 8, lane i % 8: each channel's
// eight words fill the three lane sets {0, 3, 6}, {1, 4, 7} and {2, 5} of different vectors
// (red: the first vector's {0, 3, 6}, the second's {1, 4, 7}, the third's {2, 5}; green and blue
// the same sets of the vectors turned by one and two), so one blend of the three vectors and one
// permute give a channel in pixel order. The store takes the same steps backwards.
// kLnColourLane[k][j]: the lane of pixel j's channel k; kLnColourPixel[k] its inverse.
alignas(32) inline const i32 kLnColourLane[3][8] = {
    {0, 3, 6, 1, 4, 7, 2, 5}, {1, 4, 7, 2, 5, 0, 3, 6}, {2, 5, 0, 3, 6, 1, 4, 7}};
alignas(32) inline const i32 kLnColourPixel[3][8] = {
    {0, 3, 6, 1, 4, 7, 2, 5}, {5, 0, 3, 6, 1, 4, 7, 2}, {2, 5, 0, 3, 6, 1, 4, 7}};
// Lanes 0, 3, 6 of a, 1, 4, 7 of b, 2, 5 of c.
__attribute__((always_inline)) inline __m256i lnColourBlend3(__m256i a, __m256i b, __m256i c) {
    return _mm256_blend_epi32(_mm256_blend_epi32(b, a, 0x49), c, 0x24);
}
__attribute__((always_inline)) inline __m256i lnColourOrder(const i32* order) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(order));
}
// The words of eight pixels widened to 32-bit lanes, one vector per channel in pixel order.
__attribute__((always_inline)) inline void lnColourLoadWords(const u16* in, __m256i c[3]) {
    const __m256i w0 = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
    const __m256i w1 = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8)));
    const __m256i w2 = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16)));
    c[0] = _mm256_permutevar8x32_epi32(lnColourBlend3(w0, w1, w2), lnColourOrder(kLnColourLane[0]));
    c[1] = _mm256_permutevar8x32_epi32(lnColourBlend3(w2, w0, w1), lnColourOrder(kLnColourLane[1]));
    c[2] = _mm256_permutevar8x32_epi32(lnColourBlend3(w1, w2, w0), lnColourOrder(kLnColourLane[2]));
}
__attribute__((always_inline)) inline void lnColourLoad(const u16* in, LN_F* r, LN_F* g, LN_F* b) {
    const __m256i w0 = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
    const __m256i w1 = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8)));
    const __m256i w2 = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16)));
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    const __m256i cr = _mm256_permutevar8x32_epi32(lnColourBlend3(w0, w1, w2), lnColourOrder(kLnColourLane[0]));
    const __m256i cg = _mm256_permutevar8x32_epi32(lnColourBlend3(w2, w0, w1), lnColourOrder(kLnColourLane[1]));
    const __m256i cb = _mm256_permutevar8x32_epi32(lnColourBlend3(w1, w2, w0), lnColourOrder(kLnColourLane[2]));
    *r = _mm256_mul_ps(_mm256_cvtepi32_ps(cr), scale);
    *g = _mm256_mul_ps(_mm256_cvtepi32_ps(cg), scale);
    *b = _mm256_mul_ps(_mm256_cvtepi32_ps(cb), scale);
}
#else
__attribute__((always_inline)) inline void lnColourLoad(const u16* in, LN_F* r, LN_F* g, LN_F* b) { lnLoad(in, r, g, b); }
#endif

#if LN_W == 8
// The samples of the 32-bit lanes of v, each a word u under the high word 0x4B00: that is the
// float 2^23 + u (exact below 2^23), less 2^23 the level u itself as the conversion gives it,
// times MP_SAMPLE_SCALE.
__attribute__((always_inline)) inline LN_F lnLevelsOfBiased(__m256i v) {
    return LN_MUL(LN_SUB(_mm256_castsi256_ps(v), LN_SET1(8388608.0f)), LN_SET1(MP_SAMPLE_SCALE));
}

// Sixteen pixels (48 words) as two blocks through the split that stays inside the 128-bit halves
// (MP_Avx2LoadRGB48x16 of mp_frame_avx2.h, which the including file includes): block 0 holds
// pixels 0..3 and 8..11, block 1 pixels 4..7 and 12..15, each sample converted and scaled as
// lnColourLoad does. lnStoreInUnit16 writes the two blocks back in that order; a lane's
// arithmetic does not depend on its place.
__attribute__((always_inline)) inline void lnColourLoad16(const u16* in, LN_F r[2], LN_F g[2], LN_F b[2]) {
    __m256i rr, gg, bb;
    MP_Avx2LoadRGB48x16(in, &rr, &gg, &bb);
    // Each word widened under the high word 0x4B00 (lnLevelsOfBiased): a subtraction in place
    // of the conversion, on the adders instead of the conversion unit.
    const __m256i high = _mm256_set1_epi16(0x4B00);
    r[0] = lnLevelsOfBiased(_mm256_unpacklo_epi16(rr, high));
    g[0] = lnLevelsOfBiased(_mm256_unpacklo_epi16(gg, high));
    b[0] = lnLevelsOfBiased(_mm256_unpacklo_epi16(bb, high));
    r[1] = lnLevelsOfBiased(_mm256_unpackhi_epi16(rr, high));
    g[1] = lnLevelsOfBiased(_mm256_unpackhi_epi16(gg, high));
    b[1] = lnLevelsOfBiased(_mm256_unpackhi_epi16(bb, high));
}
#endif

// The three channels' words of LN_W pixels, stored interleaved.
__attribute__((always_inline)) inline void lnStoreWords(const LN_I w[3], u16* out) {
#if LN_W == 16
    const __m512i rg = _mm512_packus_epi32(w[0], w[1]);
    _mm512_storeu_si512(out, _mm512_permutex2var_epi16(rg, _mm512_load_si512(kLnColourWeave[0]), w[2]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                        _mm512_castsi512_si256(_mm512_permutex2var_epi16(
                            rg, _mm512_load_si512(kLnColourWeave[1]), w[2])));
#elif LN_W == 8
    // Each channel back in the lanes of the load (lnColourLoad), the three vectors of words in
    // order, packed: the packing saturates to 0..65535 where the narrowing keeps the low word,
    // the same for every value the rows store (0..65535, or 0x80000000 from a NaN: both give 0).
    const __m256i r = _mm256_permutevar8x32_epi32(w[0], lnColourOrder(kLnColourPixel[0]));
    const __m256i g = _mm256_permutevar8x32_epi32(w[1], lnColourOrder(kLnColourPixel[1]));
    const __m256i b = _mm256_permutevar8x32_epi32(w[2], lnColourOrder(kLnColourPixel[2]));
    const __m256i o0 = lnColourBlend3(r, g, b), o1 = lnColourBlend3(b, r, g), o2 = lnColourBlend3(g, b, r);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute4x64_epi64(_mm256_packus_epi32(o0, o1), 0xD8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                     _mm_packus_epi32(_mm256_castsi256_si128(o2), _mm256_extracti128_si256(o2, 1)));
#elif defined(LN_RGB48_STORE)
    LN_RGB48_STORE(w, out);
#else
    alignas(32) i32 o[3][LN_W];
    for (int k = 0; k < 3; ++k) LN_STOREI(o[k], w[k]);
    for (int lane = 0; lane < LN_W; ++lane)
        for (int k = 0; k < 3; ++k) out[3 * lane + k] = (u16)o[k][lane];
#endif
}

// clamp01 (lnClamp01: above 0 the value below 1 or 1, else 0; NaN gives 0) by a maximum and a
// minimum: the maximum gives its second operand, +0, where the value is NaN or a zero of either
// sign, so max(v, 0) is v above 0 and +0 otherwise; min(x, 1) is x below 1, else 1.
inline LN_F lnClampUnit(LN_F v) { return LN_MIN(LN_MAX(v, LN_ZERO()), LN_SET1(1.0f)); }

// trunc(clamp01(f) x 65535) of LN_W pixels (NaN gives 0), as lnStore with this file's moves.
inline void lnColourStore(const LN_F f[3], u16* out) {
    const LN_F scale = LN_SET1(65535.0f);
    const LN_I w[3] = {LN_CVTT(LN_MUL(lnClampUnit(f[0]), scale)), LN_CVTT(LN_MUL(lnClampUnit(f[1]), scale)),
                       LN_CVTT(LN_MUL(lnClampUnit(f[2]), scale))};
    lnStoreWords(w, out);
}

#if LN_W == 8
// Sixteen pixels as two blocks of eight lanes by the split that stays inside the 128-bit halves
// (MP_Avx2LoadRGB48x16): block 0 holds pixels 0..3 and 8..11, block 1 pixels 4..7 and 12..15,
// which lnColourStore16 writes back in that order (about half the moves of two eight-pixel
// loads and stores, whose channels cross the halves). Words w[block][channel] widened to 32-bit
// lanes; samples as lnColourLoad forms them (the word's value times MP_SAMPLE_SCALE).
__attribute__((always_inline)) inline void lnColourWords16(const u16* in, LN_I w[2][3]) {
    __m256i c[3];
    MP_Avx2LoadRGB48x16(in, &c[0], &c[1], &c[2]);
    const __m256i zero = _mm256_setzero_si256();
    for (int k = 0; k < 3; ++k) w[0][k] = _mm256_unpacklo_epi16(c[k], zero), w[1][k] = _mm256_unpackhi_epi16(c[k], zero);
}
__attribute__((always_inline)) inline void lnColourLoad16(const u16* in, LN_F s[2][3]) {
    LN_I w[2][3];
    lnColourWords16(in, w);
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 3; ++k) s[j][k] = LN_MUL(LN_CVTI(w[j][k]), LN_SET1(MP_SAMPLE_SCALE));
}
// lnColourStore of both blocks of lnColourLoad16 (the pack saturates to 0..65535 as
// lnStoreWords; the clamped values lie in 0..65535).
__attribute__((always_inline)) inline void lnColourStore16(const LN_F f[2][3], u16* out) {
    const LN_F scale = LN_SET1(65535.0f);
    LN_I w[2][3];
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 3; ++k) w[j][k] = LN_CVTT(LN_MUL(lnClampUnit(f[j][k]), scale));
    MP_Avx2StoreRGB48x16(out, w[0][0], w[1][0], w[0][1], w[1][1], w[0][2], w[1][2]);
}
#endif

// trunc(clamp01(f) x 65535) of LN_W pixels, as lnStore.
inline void lnStoreUnit(const LN_F f[3], u16* out) {
    const LN_F scale = LN_SET1(65535.0f);
    const LN_I w[3] = {LN_CVTT(LN_MUL(lnUnit(f[0]), scale)), LN_CVTT(LN_MUL(lnUnit(f[1]), scale)),
                       LN_CVTT(LN_MUL(lnUnit(f[2]), scale))};
    lnStoreWords(w, out);
}

// trunc(f x 65535) of LN_W pixels whose samples all lie in 0..1 (none NaN): lnStoreUnit without
// the clamp, which would change none of them (-0 and +0 store 0 alike).
inline void lnStoreInUnit(const LN_F f[3], u16* out) {
    const LN_F scale = LN_SET1(65535.0f);
    const LN_I w[3] = {LN_CVTT(LN_MUL(f[0], scale)), LN_CVTT(LN_MUL(f[1], scale)), LN_CVTT(LN_MUL(f[2], scale))};
    lnStoreWords(w, out);
}

#if LN_W == 8
// lnStoreInUnit of the two blocks of lnColourLoad16, as the sixteen pixels they came from.
__attribute__((always_inline)) inline void lnStoreInUnit16(const LN_F f0[3], const LN_F f1[3], u16* out) {
    const LN_F scale = LN_SET1(65535.0f);
    MP_Avx2StoreRGB48x16(out, LN_CVTT(LN_MUL(f0[0], scale)), LN_CVTT(LN_MUL(f1[0], scale)),
                         LN_CVTT(LN_MUL(f0[1], scale)), LN_CVTT(LN_MUL(f1[1], scale)),
                         LN_CVTT(LN_MUL(f0[2], scale)), LN_CVTT(LN_MUL(f1[2], scale)));
}
#endif

// MP_HSVForm up to its divisions: the largest sample, the spread (0.001 for a grey) and the
// hue's numerator and sector offset. One division for the hue: numerator and offset selected
// first; the red sector adds +0, which changes no quotient (a difference of two samples is
// never -0).
struct LnHsvStart {
    LN_F mx, d, num, off;
};
inline LnHsvStart lnHSVStart(LN_F r, LN_F g, LN_F b) {
    LnHsvStart s;
    s.mx = LN_MAX(r, LN_MAX(g, b));
    const LN_F mn = LN_MIN(r, LN_MIN(g, b));
    s.d = LN_SUB(s.mx, mn);
    s.d = lnPick(lnLe(s.d, LN_ZERO()), LN_SET1(0.001f), s.d);
    const LnMask isR = lnEq(r, s.mx), isG = lnEq(g, s.mx);
    s.num = lnPick(isR, LN_SUB(g, b), lnPick(isG, LN_SUB(b, r), LN_SUB(r, g)));
#if LN_W == 16
    s.off = lnPick(isR, LN_ZERO(), lnPick(isG, LN_SET1(2.0f), LN_SET1(4.0f)));  // a select, no negated mask
#else
    s.off = lnUnless(isR, lnPick(isG, LN_SET1(2.0f), LN_SET1(4.0f)));
#endif
    return s;
}

// The rest of MP_HSVForm: its two divisions, the hue in degrees, black as 0, 0, 0. The samples
// are loaded ones: u16 levels times MP_SAMPLE_SCALE, in +0 .. 1 (65535 x the scale rounds to 1).
// The hue needs no case of its own for black: there every sample is +0, so red is the largest,
// the spread 0.001 and the hue (+0 / 0.001 + +0) x 60 = +0. Every hue lies in +0 .. 360: the
// quotient lies in -1 .. 1 (a rounded difference of two samples is at most the rounded spread).
inline void lnHSVFinish(const LnHsvStart& s, LN_F* H, LN_F* S, LN_F* V) {
    const LN_F zero = LN_ZERO();
    const LnMask black = lnEq(s.mx, zero);
    LN_F h = LN_ADD(LN_DIV(s.num, s.d), s.off);
    h = LN_MUL(h, LN_SET1(60.0f));
    *H = lnAddWhere(lnLt(h, zero), h, LN_SET1(360.0f));
    *S = lnUnless(black, LN_DIV(s.d, s.mx));
    *V = s.mx;  // +0 where black: the samples are never -0
}

// MP_HSVForm, lane by lane.
inline void lnHSVForm(LN_F r, LN_F g, LN_F b, LN_F* H, LN_F* S, LN_F* V) { lnHSVFinish(lnHSVStart(r, g, b), H, S, V); }

// The sector of MP_HSVFormToRGB: its number (floor of H / 60) and the fraction within it.
struct LnHsvSector {
    LN_I i;
    LN_F f;
};
template <bool InRange>
inline LnHsvSector lnHSVSector(LN_F H) {
    const LN_F h = LN_MUL(H, LN_SET1(0.016666666f));
    LnHsvSector s;
    LN_F fi;
    if (InRange) {
        s.i = LN_CVTT(h);
        fi = LN_CVTI(s.i);
    } else {
        fi = LN_CVTI(LN_CVTT(h));
        fi = lnSubWhere(lnGt(fi, h), fi, LN_SET1(1.0f));
        s.i = LN_CVTT(fi);
    }
    s.f = LN_SUB(h, fi);
    return s;
}

#if LN_W == 8
// lnHSVSector<true> with the floor taken by rounding down instead of a truncation converted
// back: for h = H x 0.016666666 with H in +0 .. 360 (never -0) both give the same +0 .. 5, so
// the fraction h - floor is the same; the sector number, the truncation, no longer waits for it.
__attribute__((always_inline)) inline LnHsvSector lnHSVSectorOfInRange(LN_F H) {
    const LN_F h = LN_MUL(H, LN_SET1(0.016666666f));
    LnHsvSector s;
    s.i = LN_CVTT(h);
    s.f = LN_SUB(h, _mm256_round_ps(h, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
    return s;
}
#endif

#if LN_W >= 8
// Each channel of MP_HSVFormToRGB by the sector's terms (MP_HsvSectorTerms, sectors 0..5).
#if LN_W == 16
__attribute__((always_inline)) inline LN_F lnSectorTerm(int k, LN_I i) {
    return _mm512_permutexvar_ps(i, _mm512_load_ps(MP_HsvSectorTerms[k]));
}
#else
__attribute__((always_inline)) inline LN_F lnSectorTerm(int k, LN_I i) {
    return _mm256_permutevar8x32_ps(_mm256_load_ps(MP_HsvSectorTerms[k]), i);
}
#endif
#endif

// The rest of MP_HSVFormToRGB from the sector (see lnHSVFormToRGB). Terms: no saturation is
// NaN (a NaN would reach the channels that take V in the definition, which keep V there), so
// with every lane in one of the six sectors the channels may come from MP_HsvSectorTerms.
template <bool InRange, bool Terms = false>
__attribute__((always_inline)) inline void lnHSVSectorToRGB(const LnHsvSector& sec, LN_F S, LN_F V, LN_F E[3]) {
    const LN_F one = LN_SET1(1.0f);
    const LN_F f = sec.f;
#if LN_W >= 8
    // Every lane in one of the six sectors: the channels' terms by the sector number.
    if (InRange && Terms) {
        for (int k = 0; k < 3; ++k) {
#if LN_W == 16
            // b f is exact (b is 0, 1 or -1), so the fused form rounds a + b f as the sum does.
            const LN_F x = _mm512_fmadd_ps(lnSectorTerm(3 + k, sec.i), f, lnSectorTerm(k, sec.i));
#else
            const LN_F x = LN_ADD(lnSectorTerm(k, sec.i), LN_MUL(lnSectorTerm(3 + k, sec.i), f));
#endif
            E[k] = LN_MUL(LN_SUB(one, LN_MUL(x, S)), V);
        }
        return;
    }
#endif
    const LN_F p = LN_MUL(LN_SUB(one, S), V);
    const LN_F q = LN_MUL(LN_SUB(one, LN_MUL(f, S)), V);
    const LN_F t = LN_MUL(LN_SUB(one, LN_MUL(LN_SUB(one, f), S)), V);
    LnMask m[6];
    for (int k = 0; k < 6; ++k) m[k] = lnEqI(sec.i, k);
    // Sectors of V, q and t per channel (p in the rest); red V in 0 and 5, q in 1, t in 4.
    const LN_F E0 = lnPick(lnOr(m[0], m[5]), V, lnPick(m[1], q, lnPick(m[4], t, p)));
    const LN_F E1 = lnPick(lnOr(m[1], m[2]), V, lnPick(m[3], q, lnPick(m[0], t, p)));
    const LN_F E2 = lnPick(lnOr(m[3], m[4]), V, lnPick(m[5], q, lnPick(m[2], t, p)));
    if (InRange) {
        E[0] = E0, E[1] = E1, E[2] = E2;
        return;
    }
    const LnMask inside = lnOr(lnOr(lnOr(m[0], m[1]), lnOr(m[2], m[3])), lnOr(m[4], m[5]));
    E[0] = lnPick(inside, E0, E[0]);
    E[1] = lnPick(inside, E1, E[1]);
    E[2] = lnPick(inside, E2, E[2]);
}

#if LN_W == 8
// The six-bit sets of sectors of lnSectorChannels, from bit 31 down: red's V (0, 5) and M (1, 4),
// green's V (1, 2) and M (0, 3), blue's V (3, 4); then blue's M (2, 5).
constexpr u32 lnSectorSet(u32 a, u32 b, int at) { return ((1u << (5 - a)) | (1u << (5 - b))) << (26 - 6 * at); }
alignas(32) inline const u32 kLnSectorSets[2][8] = {
#define LN_SETS_ \
    (lnSectorSet(0, 5, 0) | lnSectorSet(1, 4, 1) | lnSectorSet(1, 2, 2) | lnSectorSet(0, 3, 3) | lnSectorSet(3, 4, 4))
    {LN_SETS_, LN_SETS_, LN_SETS_, LN_SETS_, LN_SETS_, LN_SETS_, LN_SETS_, LN_SETS_},
#undef LN_SETS_
    {lnSectorSet(2, 5, 0), lnSectorSet(2, 5, 0), lnSectorSet(2, 5, 0), lnSectorSet(2, 5, 0), lnSectorSet(2, 5, 0),
     lnSectorSet(2, 5, 0), lnSectorSet(2, 5, 0), lnSectorSet(2, 5, 0)}};

// lnHSVSectorToRGB<true, true> of the AVX2 build without the sector terms' eight permutes, which
// take the multipliers' ports on this build's processors: in every sector one channel is V, one
// p = (1 - S) V and one M, which is q = (1 - f S) V in the odd sectors and t = (1 - (1 - f) S) V
// in the even ones: the terms' values (0 + 1 f is f, 1 + (-1) f is 1 - f, 1 - 0 S is 1 and
// 1 S is S; S is not NaN). Each channel then takes V, M or p by two selects whose masks are
// the sign bits of a constant shifted left by the sector number (bit 31 - i of the constant: set
// for the sectors in which the channel takes V, or M). Sectors 0..5 only (InRange).
__attribute__((always_inline)) inline void lnSectorChannels(const LnHsvSector& sec, LN_F S, LN_F V, LN_F E[3]) {
    const LN_F one = LN_SET1(1.0f);
    const LN_F odd = LN_CASTIF(_mm256_slli_epi32(sec.i, 31));
    const LN_F x = _mm256_blendv_ps(LN_SUB(one, sec.f), sec.f, odd);
    const LN_F M = LN_MUL(LN_SUB(one, LN_MUL(x, S)), V);
    const LN_F P = LN_MUL(LN_SUB(one, S), V);
    // Sectors of V and of M per channel (p in the rest), six bits each (sector s at bit 5 - s of
    // the six) in kLnSectorSets: red V in 0, 5 and M in 1, 4; green V in 1, 2 and M in 0, 3;
    // blue V in 3, 4 (these five sets from the top of the first word down) and M in 2, 5 (the
    // top of the second). Shifted left by the sector number and then by six bits a set, each
    // set's bit for the lane's sector reaches the sign bit in turn.
    const __m256i* setWords = reinterpret_cast<const __m256i*>(kLnSectorSets);
    const __m256i sets = _mm256_sllv_epi32(_mm256_load_si256(setWords), sec.i);
    const __m256i last = _mm256_sllv_epi32(_mm256_load_si256(setWords + 1), sec.i);
    E[0] = _mm256_blendv_ps(_mm256_blendv_ps(P, V, LN_CASTIF(sets)), M, LN_CASTIF(_mm256_slli_epi32(sets, 6)));
    E[1] = _mm256_blendv_ps(_mm256_blendv_ps(P, V, LN_CASTIF(_mm256_slli_epi32(sets, 12))), M,
                            LN_CASTIF(_mm256_slli_epi32(sets, 18)));
    E[2] = _mm256_blendv_ps(_mm256_blendv_ps(P, V, LN_CASTIF(_mm256_slli_epi32(sets, 24))), M, LN_CASTIF(last));
}
#endif

// MP_HSVFormToRGB, lane by lane; a lane whose hue lies outside the six sectors keeps E. Each
// channel takes V, p, q or t by the sector: four values from the six sector masks. With V in
// 0..1, S in 0.001..1 and a finite hue every result lies in 0..1: f = h - floor(h) is exact, so
// 0 <= f < 1, and each of p, q and t is V times a factor in 0..1 (lnStoreInUnit may store it).
// InRange: every hue lies in -0 .. 360, so h = H x 0.016666666 lies in -0 .. 5.9999995, its floor
// is its truncation and every lane falls in one of the six sectors (E is not read).
template <bool InRange = false, bool Terms = false>
inline void lnHSVFormToRGB(LN_F H, LN_F S, LN_F V, LN_F E[3]) {
    lnHSVSectorToRGB<InRange, Terms>(lnHSVSector<InRange>(H), S, V, E);
}

// The saturation limited to 0.001 .. 1: min(1, s) is 1 < s ? 1 : s and max(0.001, s) is
// 0.001 > s ? 0.001 : s, NaN kept.
inline LN_F lnLimitSaturation(LN_F s) { return LN_MAX(LN_SET1(0.001f), LN_MIN(LN_SET1(1.0f), s)); }

// The saturation limited and the shifted hue H wrapped once into 0 .. 360, as the way back of
// the hue shifts takes them.
inline void lnShiftedLimits(LN_F* H, LN_F* Sat) {
    const LN_F zero = LN_ZERO(), c360 = LN_SET1(360.0f);
    *Sat = lnLimitSaturation(*Sat);
    *H = lnAddWhere(lnLt(*H, zero), *H, c360);
    *H = lnSubWhere(lnGe(*H, c360), *H, c360);
}

// The way back of the hue shifts: lnShiftedLimits, then lnHSVFormToRGB. InRange: H lies in
// -180 .. 540 (a hue of 0 .. 360 shifted by at most 180 either way), so the wrapped hue lies in
// -0 .. 360.
template <bool InRange = false, bool Terms = false>
inline void lnShiftedToRGB(LN_F H, LN_F Sat, LN_F V, LN_F E[3]) {
    lnShiftedLimits(&H, &Sat);
    lnHSVFormToRGB<InRange, Terms>(H, Sat, V, E);
}

// Two blocks per step in the AVX-512 build: the reads of both blocks, the two chains of
// divisions side by side (one block alone leaves the divider waiting on its own chain), then
// both stores; in place the first store overwrites only its own block's samples, already read.
// The narrower builds have sixteen vector registers, too few for two blocks: one block a step.
constexpr int kLnBlocksPerStep = LN_W == 16 ? 2 : 1;

// The settings of the hue/saturation rows, as lanes.
// moveV, moveS: the value or saturation shift is not +-0. A shift of +-0 leaves the value (in
// +0 .. 1, kept by the clamp) and the saturation (never -0) as they are.
struct LnHslSettings {
    LN_F one, dh, ds, dv, lr, lg, lb, flatCurve;
    bool flat, flatOne, moveV, moveS;
    // The hue shift is not at least +-0: a shifted hue may lie below 0 (the hues of the HSV form
    // lie in +0 .. 360, so with a shift of +-0 or more no sum does).
    bool wrapBelow;
};

// The samples of one block of the hue/saturation filter, before the store: the HSV form, the
// shifts, the way back and the masking curve with selects in place of branches.
template <bool InRange, bool Terms>
inline void lnHslBlock(const LnHslSettings& set, LN_F r, LN_F g, LN_F b, LN_F f[3]) {
    LN_F H, Sat, V;
    lnHSVForm(r, g, b, &H, &Sat, &V);
    // Shifts.
    V = lnUnit(LN_ADD(V, set.dv));
    Sat = LN_ADD(Sat, set.ds);
    f[0] = r, f[1] = g, f[2] = b;
    lnShiftedToRGB<InRange, Terms>(LN_ADD(H, set.dh), Sat, V, f);
    if (set.flatOne) return;
    // Masking curve over the source luminance.
    LN_F m = set.flatCurve;
    if (!set.flat) {
        const LN_F L = lnUnit(LN_ADD(LN_ADD(LN_MUL(set.lr, r), LN_MUL(set.lg, g)), LN_MUL(set.lb, b)));
        m = lnGather(MP_CurveLUT, LN_CVTT(LN_MUL(L, LN_SET1(65535.0f))));
    }
    const LN_F keep = LN_SUB(set.one, m);
    const LN_F src[3] = {r, g, b};
    for (int ch = 0; ch < 3; ++ch) f[ch] = LN_ADD(LN_MUL(keep, src[ch]), LN_MUL(m, f[ch]));
}

// A flat curve at 1 gives 0 x source + E = E (the source is finite, E is not -0), which lies in
// 0..1 (V clamped, the saturation limited): stored without the clamp.
inline void lnHslStore(const LnHslSettings& set, const LN_F f[3], u16* out) {
    if (set.flatOne) lnStoreInUnit(f, out);
    else lnStoreUnit(f, out);
}

// Blocks a step of the hue/saturation rows with a flat masking curve at 1 and of the hue
// correction rows: four in the AVX-512 build (measured at 2 MP on one thread: two blocks as fast
// as one, four about 30 % faster, eight no faster than four), two in the AVX2 build (sixteen
// registers; on a processor without AVX-512, two blocks about 1.3x faster than one and than
// four), one in the baseline build.
constexpr int kLnHslBlocks = LN_W == 16 ? 4 : LN_W == 8 ? 2 : 1;

// lnStoreInUnit of kLnHslBlocks blocks read by lnLoadHsvBlocks, back to their pixels.
__attribute__((always_inline)) inline void lnStoreBlocksInUnit(const LN_F (*f)[3], u16* out) {
#if LN_W == 8
    lnStoreInUnit16(f[0], f[1], out);
#else
#pragma GCC unroll 8
    for (int k = 0; k < kLnHslBlocks; ++k) lnStoreInUnit(f[k], out + 3 * LN_W * k);
#endif
}

// The samples of kLnHslBlocks blocks read and taken to the HSV form in three parts: every block's
// reads, every block up to its divisions, then every block's divisions (the reads first let the
// later blocks' loads start before the first block's arithmetic; measured about 3 % faster).
__attribute__((always_inline)) inline void lnLoadHsvBlocks(const u16* in, LN_F* r, LN_F* g, LN_F* b, LN_F* H,
                                                            LN_F* Sat, LN_F* V) {
    constexpr int N = kLnHslBlocks;
    LnHsvStart st[N];
#if LN_W == 8
    static_assert(N == 2, "the AVX2 build reads its two blocks as sixteen pixels");
    lnColourLoad16(in, r, g, b);
#else
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) lnColourLoad(in + 3 * LN_W * k, &r[k], &g[k], &b[k]);
#endif
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) st[k] = lnHSVStart(r[k], g[k], b[k]);
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) lnHSVFinish(st[k], &H[k], &Sat[k], &V[k]);
}

// The rest of kLnHslBlocks blocks of the hue/saturation filter with a flat masking curve at 1
// from their HSV form (lnLoadHsvBlocks): the shifts and the sector, the way back and the stores.
// r, g, b: the samples, read only where a hue may lie outside the six sectors (not InRange).
// Fixed: -1 where the row loop reads set.moveS, set.moveV and set.wrapBelow, else those three
// as the bits 4, 2 and 1 of a number fixed for the loop (lnHslFlatOneStepsOf).
template <bool InRange, bool Terms, int Fixed = -1>
__attribute__((always_inline)) inline void lnHslFlatOneBack(const LnHslSettings& set, const LN_F* r, const LN_F* g,
                                                             const LN_F* b, LN_F* H, LN_F* Sat, LN_F* V, u16* out) {
    constexpr int N = kLnHslBlocks;
    const bool moveS = Fixed < 0 ? set.moveS : (Fixed & 4) != 0, moveV = Fixed < 0 ? set.moveV : (Fixed & 2) != 0;
    const bool wrapBelow = Fixed < 0 ? set.wrapBelow : (Fixed & 1) != 0;
    LnHsvSector sec[N];
    // Tested once for the four blocks (per block the compiler tests the settings again).
    if (moveV)
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k) V[k] = lnUnit(LN_ADD(V[k], set.dv));
    if (moveS)
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k) Sat[k] = LN_ADD(Sat[k], set.ds);
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        H[k] = LN_ADD(H[k], set.dh);
        Sat[k] = lnLimitSaturation(Sat[k]);
    }
    // lnShiftedLimits in two parts, the first only where a hue may lie below 0.
    if (wrapBelow)
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k) H[k] = lnAddWhere(lnLt(H[k], LN_ZERO()), H[k], LN_SET1(360.0f));
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        H[k] = lnSubWhere(lnGe(H[k], LN_SET1(360.0f)), H[k], LN_SET1(360.0f));
#if LN_W == 8
        sec[k] = InRange ? lnHSVSectorOfInRange(H[k]) : lnHSVSector<InRange>(H[k]);
#else
        sec[k] = lnHSVSector<InRange>(H[k]);
#endif
    }
    LN_F f[N][3];
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        f[k][0] = r[k], f[k][1] = g[k], f[k][2] = b[k];
#if LN_W == 8
        if (InRange && Terms) {
            lnSectorChannels(sec[k], Sat[k], V[k], f[k]);
            continue;
        }
#endif
        lnHSVSectorToRGB<InRange, Terms>(sec[k], Sat[k], V[k], f[k]);
    }
    lnStoreBlocksInUnit(f, out);
}

// kLnHslBlocks blocks of the hue/saturation filter with a flat masking curve at 1 (lnHslBlock
// and lnHslStore, the same operations per lane), each part of the way taken for every block
// before the next part: the reads and the HSV form up to its divisions, the divisions, the
// shifts and the sector, the way back and the stores. A block's parts wait on each other
// (divisions, conversions); the other blocks' parts between them keep the processor busy. In
// place each store overwrites only its own block's samples, read in the first part.
template <bool InRange, bool Terms>
inline void lnHslFlatOneBlocks(const LnHslSettings& set, const u16* in, u16* out) {
    constexpr int N = kLnHslBlocks;
    LN_F r[N], g[N], b[N], H[N], Sat[N], V[N];
    lnLoadHsvBlocks(in, r, g, b, H, Sat, V);
    lnHslFlatOneBack<InRange, Terms>(set, r, g, b, H, Sat, V, out);
}

// The steps of kLnHslBlocks blocks of a row from `x` on with a flat masking curve at 1, where
// every hue lies in the six sectors (InRange; the samples are then not kept for the way back):
// each step reads the next blocks and takes them to their HSV form (the divisions) before the
// way back of the blocks read in the step before, so the divisions' long wait overlaps work
// that is ready. In place the next blocks' samples are read before any store of the step, and
// each store overwrites only samples read a step earlier. Returns the first pixel left.
template <bool Terms, int Fixed = -1>
inline size_t lnHslFlatOneSteps(const LnHslSettings& set, const u16* in, u16* out, size_t x, size_t w) {
    constexpr int N = kLnHslBlocks;
    constexpr size_t step = (size_t)N * LN_W;
    if (x + step > w) return x;
    LN_F r[N], g[N], b[N], H[N], Sat[N], V[N];
    lnLoadHsvBlocks(in, r, g, b, H, Sat, V);
    for (x += step; x + step <= w; x += step, in += 3 * step, out += 3 * step) {
        LN_F H2[N], Sat2[N], V2[N];
        lnLoadHsvBlocks(in + 3 * step, r, g, b, H2, Sat2, V2);
        lnHslFlatOneBack<true, Terms, Fixed>(set, r, g, b, H, Sat, V, out);
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k) H[k] = H2[k], Sat[k] = Sat2[k], V[k] = V2[k];
    }
    lnHslFlatOneBack<true, Terms, Fixed>(set, r, g, b, H, Sat, V, out);
    return x;
}

// lnHslFlatOneSteps with the row loop's settings fixed (Fixed of lnHslFlatOneBack): the steps
// then test none of them.
template <bool Terms>
inline size_t lnHslFlatOneStepsOf(const LnHslSettings& set, const u16* in, u16* out, size_t x, size_t w) {
    switch ((set.moveS ? 4 : 0) | (set.moveV ? 2 : 0) | (set.wrapBelow ? 1 : 0)) {
    case 0: return lnHslFlatOneSteps<Terms, 0>(set, in, out, x, w);
    case 1: return lnHslFlatOneSteps<Terms, 1>(set, in, out, x, w);
    case 2: return lnHslFlatOneSteps<Terms, 2>(set, in, out, x, w);
    case 3: return lnHslFlatOneSteps<Terms, 3>(set, in, out, x, w);
    case 4: return lnHslFlatOneSteps<Terms, 4>(set, in, out, x, w);
    case 5: return lnHslFlatOneSteps<Terms, 5>(set, in, out, x, w);
    case 6: return lnHslFlatOneSteps<Terms, 6>(set, in, out, x, w);
    default: return lnHslFlatOneSteps<Terms, 7>(set, in, out, x, w);
    }
}

// Unmixed rows of the hue/saturation filter, LN_W pixels side by side (lnHslBlock). Every lane
// performs the operations of MP_HSVForm, the effect, MP_HSVFormToRGB and the frame's curve step
// in their order (floor of a non-negative hue by truncation, corrected for negative values), so
// the samples equal those of the one-pixel form.
// InRange: the hue shift lies in -180 .. 180 (a slider in 0..1; a preset may hold another).
// Terms: the saturation shift is not NaN, so no saturation is (the form's lies in 0..1).
template <bool InRange, bool Terms>
void lnHslRowsOf(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const size_t w = c.width;
    LnHslSettings set;
    set.one = LN_SET1(1.0f);
    set.dh = LN_SET1(c.f[0]), set.ds = LN_SET1(c.f[1]), set.dv = LN_SET1(c.f[2]);
    set.moveS = c.f[1] != 0.0f, set.moveV = c.f[2] != 0.0f;
    set.wrapBelow = !(c.f[0] >= 0.0f);
    set.lr = LN_SET1(p->lumr), set.lg = LN_SET1(p->lumg), set.lb = LN_SET1(p->lumb);
    // A flat masking curve: its one entry, read once.
    set.flat = c.i[0] != 0;
    set.flatCurve = LN_SET1(c.f[3]);
    set.flatOne = set.flat && c.f[3] == 1.0f;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        size_t x = 0;
        if (kLnHslBlocks > 1 && set.flatOne && InRange) {
            const size_t done = lnHslFlatOneStepsOf<Terms>(set, in, out, x, w);
            in += 3 * (done - x), out += 3 * (done - x), x = done;
        } else if (kLnHslBlocks > 1 && set.flatOne)
            for (; x + kLnHslBlocks * LN_W <= w;
                 x += kLnHslBlocks * LN_W, in += 3 * kLnHslBlocks * LN_W, out += 3 * kLnHslBlocks * LN_W)
                lnHslFlatOneBlocks<InRange, Terms>(set, in, out);
        if (kLnBlocksPerStep == 2)
            for (; x + 2 * LN_W <= w; x += 2 * LN_W, in += 6 * LN_W, out += 6 * LN_W) {
                LN_F r0, g0, b0, r1, g1, b1, f0[3], f1[3];
                lnColourLoad(in, &r0, &g0, &b0);
                lnColourLoad(in + 3 * LN_W, &r1, &g1, &b1);
                lnHslBlock<InRange, Terms>(set, r0, g0, b0, f0);
                lnHslBlock<InRange, Terms>(set, r1, g1, b1, f1);
                lnHslStore(set, f0, out);
                lnHslStore(set, f1, out + 3 * LN_W);
            }
        for (; x + LN_W <= w; x += LN_W, in += 3 * LN_W, out += 3 * LN_W) {
            LN_F r, g, b, f[3];
            lnColourLoad(in, &r, &g, &b);
            lnHslBlock<InRange, Terms>(set, r, g, b, f);
            lnHslStore(set, f, out);
        }
        for (; x < w; ++x, in += 3, out += 3) {
            float s[3], f[3];
            HueSatExposure::source(in, s);
            HueSatExposure::effect(c, s, in, f);
            const float m = set.flat ? c.f[3] : MP_FrameCurveAt(s, c);
            for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample((1.0f - m) * s[k] + m * f[k]);
        }
    }
}

void lnHslRows(TaskFuncParams job) {
    const float dh = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    const float ds = static_cast<const MP_FilterJobContext*>(job.context)->f[1];
    if (dh >= -180.0f && dh <= 180.0f && ds == ds) lnHslRowsOf<true, true>(job);
    else if (dh >= -180.0f && dh <= 180.0f) lnHslRowsOf<true, false>(job);
    else lnHslRowsOf<false, false>(job);
}

// The settings of the hue correction rows, as lanes.
struct LnAdjustHslSettings {
    LN_F zero, one, c360, magnitude, tau, ch, cs, cv, shiftH, shiftS, shiftV, far;
    bool skipFar;
};

// The distance of each lane's hue from the chosen one (at most half a turn for hues in 0 .. 360).
inline LN_F lnAdjustHslDistance(const LnAdjustHslSettings& set, LN_F H) {
    const LN_F e = LN_AND(LN_SUB(set.ch, H), set.magnitude);
    const LN_F e2 = LN_SUB(set.c360, e);
    return lnPick(lnGe(e2, e), e, e2);
}

// The hue range correction's weight of each lane at `delta` from the chosen hue, and the
// shifts it gives: the value and saturation in place, the shifted (unwrapped) hue returned.
inline LN_F lnAdjustHslShift(const LnAdjustHslSettings& set, LN_F delta, LN_F H, LN_F* Sat, LN_F* V) {
    const LN_F one = set.one, magnitude = set.magnitude;
    const LN_F u = LN_SUB(LN_SUB(one, LN_DIV(delta, set.c360)), set.tau);
    const LN_F wh = LN_DIV(lnUnless(lnGe(set.zero, u), u), LN_SUB(one, set.tau));
    const LN_F wt = LN_MUL(LN_MUL(wh, LN_SUB(one, LN_AND(LN_SUB(set.cs, *Sat), magnitude))),
                           LN_SUB(one, LN_AND(LN_SUB(set.cv, *V), magnitude)));
    *V = lnUnit(LN_ADD(*V, LN_MUL(LN_MUL(wt, set.shiftV), LN_SET1(0.25f))));
    *Sat = LN_ADD(*Sat, LN_MUL(LN_MUL(LN_MUL(wt, set.shiftS), *Sat), LN_SET1(2.0f)));
    return LN_ADD(H, LN_MUL(wt, set.shiftH));
}

// The samples of one block of the hue range correction from its HSV form on, before the store,
// with the operations of the one-pixel form in their order (see hslRows).
inline void lnAdjustHslFromHsv(const LnAdjustHslSettings& set, LN_F r, LN_F g, LN_F b, LN_F H, LN_F Sat, LN_F V,
                               LN_F f[3]) {
    const LN_F delta = lnAdjustHslDistance(set, H);
    f[0] = r, f[1] = g, f[2] = b;
    // Every lane at least `far` from the chosen hue: weight +-0 everywhere, which leaves the
    // value (in +0 .. 1, kept by the clamp), the saturation and the hue (in -0 .. 360) as they are.
    if (set.skipFar && lnAll(lnGe(delta, set.far))) {
        lnShiftedToRGB<true, true>(H, Sat, V, f);  // the form's saturation: not NaN
        return;
    }
    const LN_F Hs = lnAdjustHslShift(set, delta, H, &Sat, &V);
    // Every shifted hue within half a turn of 0 .. 360 (the weight is at most 1 unless a
    // near-black grey's saturation exceeds 1): the wrapped hues lie in -0 .. 360.
    if (lnAll(lnAnd(lnGe(Hs, LN_SET1(-180.0f)), lnLe(Hs, LN_SET1(540.0f)))))
        lnShiftedToRGB<true>(Hs, Sat, V, f);
    else
        lnShiftedToRGB(Hs, Sat, V, f);
}

inline void lnAdjustHslBlock(const LnAdjustHslSettings& set, LN_F r, LN_F g, LN_F b, LN_F f[3]) {
    LN_F H, Sat, V;
    lnHSVForm(r, g, b, &H, &Sat, &V);
    lnAdjustHslFromHsv(set, r, g, b, H, Sat, V, f);
}

// kLnHslBlocks blocks of the hue range correction, each part of the way taken for every block
// before the next as in lnHslFlatOneBlocks: the reads and the HSV form to its divisions, the
// divisions; then, where every lane of the four lies far from the chosen hue, the way back in
// two parts (sector, then the samples and stores), else block by block (lnAdjustHslFromHsv).
inline void lnAdjustHslBlocks(const LnAdjustHslSettings& set, const u16* in, u16* out) {
    constexpr int N = kLnHslBlocks;
    LN_F r[N], g[N], b[N], H[N], Sat[N], V[N];
    lnLoadHsvBlocks(in, r, g, b, H, Sat, V);
    bool far = set.skipFar;
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) far = far && lnAll(lnGe(lnAdjustHslDistance(set, H[k]), set.far));
    LN_F f[N][3];
    if (!far) {
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k) lnAdjustHslFromHsv(set, r[k], g[k], b[k], H[k], Sat[k], V[k], f[k]);
        lnStoreBlocksInUnit(f, out);
        return;
    }
    LnHsvSector sec[N];
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        // lnShiftedLimits of a hue of the HSV form (+0 .. 360): none lies below 0.
        Sat[k] = lnLimitSaturation(Sat[k]);
        H[k] = lnSubWhere(lnGe(H[k], LN_SET1(360.0f)), H[k], LN_SET1(360.0f));
        sec[k] = lnHSVSector<true>(H[k]);
    }
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) lnHSVSectorToRGB<true, true>(sec[k], Sat[k], V[k], f[k]);
    lnStoreBlocksInUnit(f, out);
}

#if LN_W == 8
// Block k of the sixteen pixels at `in` from its HSV form on, near the chosen hue (lnAdjustHslFromHsv
// with the same operations per lane). Its samples, which only a lane whose shifted hue lies
// outside -180 .. 540 keeps, are read again from `in` in that rare case (in place the step has
// not stored them yet). Where no changed saturation is NaN the channels come from V, p and the
// sector's q or t (lnSectorChannels), which then give the same values as the selects.
__attribute__((always_inline)) inline void lnAdjustHslNear16(const LnAdjustHslSettings& set, int k, LN_F H, LN_F Sat,
                                                              LN_F V, const u16* in, LN_F f[3]) {
    const LN_F delta = lnAdjustHslDistance(set, H);
    if (set.skipFar && lnAll(lnGe(delta, set.far))) {
        lnShiftedLimits(&H, &Sat);  // the form's saturation: not NaN
        lnSectorChannels(lnHSVSector<true>(H), Sat, V, f);
        return;
    }
    const LN_F Hs = lnAdjustHslShift(set, delta, H, &Sat, &V);
    if (lnAll(lnAnd(lnGe(Hs, LN_SET1(-180.0f)), lnLe(Hs, LN_SET1(540.0f))))) {
        if (lnAll(lnEq(Sat, Sat))) {
            LN_F h = Hs;
            lnShiftedLimits(&h, &Sat);
            lnSectorChannels(lnHSVSector<true>(h), Sat, V, f);
        } else
            lnShiftedToRGB<true>(Hs, Sat, V, f);
        return;
    }
    LN_F r[2], g[2], b[2];
    lnColourLoad16(in, r, g, b);
    f[0] = r[k], f[1] = g[k], f[2] = b[k];
    lnShiftedToRGB(Hs, Sat, V, f);
}

// The way back of the sixteen pixels at `in` from their HSV form (lnLoadHsvBlocks), and their
// store: where every lane of both blocks lies far from the chosen hue, the sector and the
// channels of the unchanged form (as lnAdjustHslBlocks), else block by block lnAdjustHslNear16.
__attribute__((always_inline)) inline void lnAdjustHslBack16(const LnAdjustHslSettings& set, LN_F* H, LN_F* Sat,
                                                              LN_F* V, const u16* in, u16* out) {
    LN_F f[2][3];
    if (set.skipFar && lnAll(lnAnd(lnGe(lnAdjustHslDistance(set, H[0]), set.far),
                                   lnGe(lnAdjustHslDistance(set, H[1]), set.far)))) {
#pragma GCC unroll 2
        for (int k = 0; k < 2; ++k) {
            // lnShiftedLimits of a hue of the HSV form (+0 .. 360): none lies below 0.
            const LN_F S = lnLimitSaturation(Sat[k]);
            const LN_F h = lnSubWhere(lnGe(H[k], LN_SET1(360.0f)), H[k], LN_SET1(360.0f));
            lnSectorChannels(lnHSVSectorOfInRange(h), S, V[k], f[k]);
        }
    } else {
#pragma GCC unroll 2
        for (int k = 0; k < 2; ++k) lnAdjustHslNear16(set, k, H[k], Sat[k], V[k], in, f[k]);
    }
    lnStoreInUnit16(f[0], f[1], out);
}

// The AVX2 build's steps of sixteen pixels of the hue range correction from `x` on: each step
// reads the next sixteen pixels and takes them to their HSV form (the divisions) before the way
// back of the sixteen read in the step before, so the divisions' wait overlaps work that is
// ready. In place the next pixels are read before any store of the step, and each store
// overwrites only pixels read a step earlier. Returns the first pixel left.
inline size_t lnAdjustHslSteps(const LnAdjustHslSettings& set, const u16* in, u16* out, size_t x, size_t w) {
    if (x + 16 > w) return x;
    LN_F r[2], g[2], b[2], H[2], Sat[2], V[2];
    lnLoadHsvBlocks(in, r, g, b, H, Sat, V);
    for (x += 16; x + 16 <= w; x += 16, in += 48, out += 48) {
        LN_F H2[2], Sat2[2], V2[2];
        lnLoadHsvBlocks(in + 48, r, g, b, H2, Sat2, V2);
        lnAdjustHslBack16(set, H, Sat, V, in, out);
#pragma GCC unroll 2
        for (int k = 0; k < 2; ++k) H[k] = H2[k], Sat[k] = Sat2[k], V[k] = V2[k];
    }
    lnAdjustHslBack16(set, H, Sat, V, in, out);
    return x;
}
#endif

// Unmixed rows of the hue range correction, LN_W pixels side by side (lnAdjustHslBlock), two
// blocks a step in the AVX-512 build as the hue/saturation rows. V clamped, the saturation
// limited, the hue finite (a lane outside the sectors keeps its source): every sample in 0..1.
void lnAdjustHslRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    LnAdjustHslSettings set;
    set.zero = LN_ZERO(), set.one = LN_SET1(1.0f), set.c360 = LN_SET1(360.0f);
    set.magnitude = LN_CASTIF(LN_SET1I(0x7fffffff));
    set.tau = LN_SET1(c.f[3]), set.ch = LN_SET1(c.f[4]), set.cs = LN_SET1(c.f[5]);
    set.cv = LN_SET1(c.f[6]);
    set.shiftH = LN_SET1(c.f[0]), set.shiftS = LN_SET1(c.f[1]), set.shiftV = LN_SET1(c.f[2]);
    set.skipFar = c.i[0] != 0, set.far = LN_SET1(c.f[7]);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        size_t x = 0;
#if LN_W == 8
        const size_t done = lnAdjustHslSteps(set, in, out, x, w);
        in += 3 * done, out += 3 * done, x = done;
#else
        if (kLnHslBlocks > 1)
            for (; x + kLnHslBlocks * LN_W <= w;
                 x += kLnHslBlocks * LN_W, in += 3 * kLnHslBlocks * LN_W, out += 3 * kLnHslBlocks * LN_W)
                lnAdjustHslBlocks(set, in, out);
#endif
        if (kLnBlocksPerStep == 2)
            for (; x + 2 * LN_W <= w; x += 2 * LN_W, in += 6 * LN_W, out += 6 * LN_W) {
                LN_F r0, g0, b0, r1, g1, b1, f0[3], f1[3];
                lnColourLoad(in, &r0, &g0, &b0);
                lnColourLoad(in + 3 * LN_W, &r1, &g1, &b1);
                lnAdjustHslBlock(set, r0, g0, b0, f0);
                lnAdjustHslBlock(set, r1, g1, b1, f1);
                lnStoreInUnit(f0, out);
                lnStoreInUnit(f1, out + 3 * LN_W);
            }
        for (; x + LN_W <= w; x += LN_W, in += 3 * LN_W, out += 3 * LN_W) {
            LN_F r, g, b, f[3];
            lnColourLoad(in, &r, &g, &b);
            lnAdjustHslBlock(set, r, g, b, f);
            lnStoreInUnit(f, out);
        }
        for (; x < w; ++x, in += 3, out += 3) {
            float s[3], f[3];
            AdjustHSL::source(in, s);
            AdjustHSL::effect(c, s, in, f);
            for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(f[k]);
        }
    }
}

// Blocks a step of the palette and spectra rows in the AVX-512 and AVX2 builds (in the AVX2 build
// on a processor without AVX-512 four blocks measured about 1.2x faster than two at 2 MP), one
// in the baseline build.
constexpr int kLnZoneBlocks = LN_W >= 8 ? 4 : 1;

// The exponents of the eight zones' closeness powers.
template <bool Palette>
constexpr int kLnZoneExponent[8] = {Palette ? 4 : 7,  Palette ? 12 : 7, Palette ? 12 : 7, Palette ? 3 : 7,
                                    7,                Palette ? 2 : 7,  Palette ? 12 : 7, Palette ? 12 : 7};

// The lifted colour as a unit vector, as paletteCloseness starts.
inline void lnUnitColour(LN_F s0, LN_F s1, LN_F s2, LN_F* v0, LN_F* v1, LN_F* v2) {
    const LN_F lift = LN_SET1(0.001f);
    const LN_F u0 = LN_ADD(s0, lift), u1 = LN_ADD(s1, lift), u2 = LN_ADD(s2, lift);
    const LN_F n2 = LN_ADD(LN_ADD(LN_MUL(u0, u0), LN_MUL(u1, u1)), LN_MUL(u2, u2));
    const LN_F inv = LN_DIV(LN_SET1(1.0f), LN_SQRT(n2));
    *v0 = LN_MUL(u0, inv), *v1 = LN_MUL(u1, inv), *v2 = LN_MUL(u2, inv);
}

// The base of zone k's power: 1 less a third of the unit colour's distance from the zone's.
inline LN_F lnZoneBase(int k, LN_F v0, LN_F v1, LN_F v2) {
    const LN_F magnitude = LN_CASTIF(LN_SET1I(0x7fffffff));
    const float* ck = g_paletteReference.colour[k];
    const LN_F a0 = LN_AND(LN_SUB(v0, LN_SET1(ck[0])), magnitude);
    const LN_F a1 = LN_AND(LN_SUB(v1, LN_SET1(ck[1])), magnitude);
    const LN_F a2 = LN_AND(LN_SUB(v2, LN_SET1(ck[2])), magnitude);
    return LN_SUB(LN_SET1(1.0f), LN_MUL(LN_ADD(LN_ADD(a0, a1), a2), LN_SET1(0.3333f)));
}

// The closeness of N blocks from their unit colours over the zones in `moved` (some, not all
// eight), each step taken for every block before the next: the powers are chains of products,
// and the other blocks' products fill the wait. The same operations per lane in the same order
// for any N.
template <bool Palette, int N>
inline void lnZoneSums(const MP_FilterJobContext& c, unsigned moved, const LN_F v0[], const LN_F v1[],
                       const LN_F v2[], LN_F sum[]) {
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j) sum[j] = LN_ZERO();
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
        if (!(moved >> k & 1u)) continue;
        LN_F b[N], a[N];
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j) {
            b[j] = lnZoneBase(k, v0[j], v1[j], v2[j]);
            a[j] = LN_SET1(1.0f);
        }
#pragma GCC unroll 12
        for (int e = 0; e < kLnZoneExponent<Palette>[k]; ++e)
#pragma GCC unroll 8
            for (int j = 0; j < N; ++j) a[j] = LN_MUL(a[j], b[j]);
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j) sum[j] = LN_ADD(sum[j], LN_MUL(LN_SET1(c.f[k]), a[j]));
    }
}

// The closeness of LN_W pixels side by side (one per lane), each lane with the operations of
// paletteCloseness in the same order; square root and division are exact in the vector unit, so
// every lane gives the bits of the one-pixel form. With every zone moved the eight powers are
// independent chains of products that advance together. A zone whose control is 0 (its slider
// at the middle) adds c.f[k] x a = +0 or -0 (a is finite), which leaves the running sum as it
// is (a sum started at +0 is never -0), so only the zones in the mask c.i[0] are computed; none
// gives +0.
template <bool Palette>
inline LN_F lnCloseness(const MP_FilterJobContext& c, LN_F s0, LN_F s1, LN_F s2) {
    const unsigned moved = (unsigned)c.i[0];
    if (moved == 0) return LN_ZERO();
    LN_F v0, v1, v2;
    lnUnitColour(s0, s1, s2, &v0, &v1, &v2);
    LN_F sum;
    if (moved != 0xFFu) {
        lnZoneSums<Palette, 1>(c, moved, &v0, &v1, &v2, &sum);
        return sum;
    }
    LN_F b[8], a[8];
    for (int k = 0; k < 8; ++k) {
        b[k] = lnZoneBase(k, v0, v1, v2);
        a[k] = LN_SET1(1.0f);
    }
#pragma GCC unroll 12
    for (int e = 0; e < 12; ++e)
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k)
            if (e < kLnZoneExponent<Palette>[k]) a[k] = LN_MUL(a[k], b[k]);
    sum = LN_ZERO();
    for (int k = 0; k < 8; ++k) sum = LN_ADD(sum, LN_MUL(LN_SET1(c.f[k]), a[k]));
    return sum;
}

// lnCloseness of kLnZoneBlocks blocks, each step taken for every block before the next
// (lnZoneSums). Every zone or none moved: block by block (lnCloseness).
template <bool Palette>
inline void lnClosenessBlocks(const MP_FilterJobContext& c, const LN_F s0[], const LN_F s1[], const LN_F s2[],
                              LN_F sum[]) {
    constexpr int N = kLnZoneBlocks;
    const unsigned moved = (unsigned)c.i[0];
    if (moved == 0 || moved == 0xFFu) {
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j) sum[j] = lnCloseness<Palette>(c, s0[j], s1[j], s2[j]);
        return;
    }
    LN_F v0[N], v1[N], v2[N];
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j) lnUnitColour(s0[j], s1[j], s2[j], &v0[j], &v1[j], &v2[j]);
    lnZoneSums<Palette, N>(c, moved, v0, v1, v2, sum);
}

// MP_HueToChannel, lane by lane. Below, Above: t may lie below 0 or above 1 (else the wrap that
// would never apply is left out).
template <bool Below = true, bool Above = true>
inline LN_F lnHueToChannel(LN_F p, LN_F q, LN_F t) {
    const LN_F zero = LN_ZERO(), one = LN_SET1(1.0f);
    const LN_F twoThirds = LN_SET1(0.6666667f);
    if (Below) t = lnAddWhere(lnLt(t, zero), t, one);
    if (Above) t = lnSubWhere(lnGt(t, one), t, one);
    const LN_F qp = LN_SUB(q, p);
    const LN_F rise = LN_ADD(p, LN_MUL(LN_MUL(qp, LN_SET1(6.0f)), t));
    const LN_F fall = LN_ADD(p, LN_MUL(LN_MUL(qp, LN_SUB(twoThirds, t)), LN_SET1(6.0f)));
    LN_F v = lnPick(lnLt(t, twoThirds), fall, p);
    v = lnPick(lnLt(t, LN_SET1(0.5f)), q, v);
    return lnPick(lnLt(t, LN_SET1(0.16666667f)), rise, v);
}

// s > 1 ? 1 : (s < 0.001 ? 0.001 : s) as min(1, max(0.001, s)): min(a, b) is a < b ? a : b and
// max(a, b) a > b ? a : b, so a NaN stays and every other s gets the same value.
inline LN_F lnLimit(LN_F s) {
    const LN_F small = LN_SET1(0.001f), one = LN_SET1(1.0f);
    return LN_MIN(one, LN_MAX(small, s));
}

// paletteApply<false> in parts (lnSpectrumApply runs them in a row): MP_RGBToHSL up to its
// divisions; the divisions; the saturation and lightness changes; MP_HSLToRGB.
struct LnSpectrumParts {
    LN_F L, d, den, num, off, S, H;
    LnMask grey;
};
inline void lnSpectrumStart(LN_F r, LN_F g, LN_F b, LnSpectrumParts& o) {
    const LN_F two = LN_SET1(2.0f), half = LN_SET1(0.5f);
    const LN_F mn = LN_MIN(r, LN_MIN(g, b)), mx = LN_MAX(r, LN_MAX(g, b));
    // Halving is exact, so the product by 0.5 is the quotient by 2. The saturation's and the
    // hue's quotients each take one division, the denominator or numerator and offset selected
    // first (adding +0 changes no quotient).
    o.L = LN_MUL(LN_ADD(mx, mn), half);
    o.d = LN_SUB(mx, mn);
    o.grey = lnEq(mx, mn);
    o.den = lnPick(lnGt(o.L, half), LN_SUB(LN_SUB(two, mx), mn), LN_ADD(mx, mn));
    const LnMask isR = lnEq(r, mx), notG = lnNeq(g, mx);
    o.num = lnPick(isR, LN_SUB(g, b), lnPick(notG, LN_SUB(r, g), LN_SUB(b, r)));
    o.off = lnPick(isR, lnOnly(lnLt(g, b), LN_SET1(6.0f)), lnPick(notG, LN_SET1(4.0f), two));
}
inline void lnSpectrumDivide(LnSpectrumParts& o) {
    const LN_F S = LN_DIV(o.d, o.den);
    const LN_F H = LN_ADD(LN_DIV(o.num, o.d), o.off);
    o.H = lnUnless(o.grey, LN_DIV(H, LN_SET1(6.0f)));
    o.S = lnUnless(o.grey, S);
}
// The changed saturation (S) and lightness (L), and MP_HSLToRGB's two levels (num: q, den: p).
inline void lnSpectrumChange(LnSpectrumParts& o, LN_F sigma) {
    const LN_F one = LN_SET1(1.0f), two = LN_SET1(2.0f), half = LN_SET1(0.5f);
    o.S = lnLimit(LN_ADD(o.S, LN_MUL(LN_SQRT(o.S), sigma)));
    const LN_F magnitude = LN_CASTIF(LN_SET1I(0x7fffffff));
    LN_F q = LN_MUL(two, LN_AND(LN_SUB(o.L, half), magnitude));
    q = LN_MUL(q, q);
    q = LN_MUL(q, q);
    const LN_F l = lnLimit(LN_ADD(o.L, LN_MUL(LN_SUB(one, q), LN_MUL(LN_SET1(-0.5f), sigma))));
    o.L = l;
    o.num = lnPick(lnLt(l, half), LN_MUL(l, LN_ADD(one, o.S)), LN_SUB(LN_ADD(l, o.S), LN_MUL(l, o.S)));
    o.den = LN_SUB(LN_MUL(two, l), o.num);
}
// The hue H lies in +0 .. 1: +0 for a grey, else (q + off) / 6 with the quotient q in -1 .. 1
// (a rounded difference of two samples is at most the rounded spread) and off 6 only where q is
// below 0. So red's t = H + 1/3 is never below 0, green's H never outside 0 .. 1, blue's
// H - 1/3 never above 1. MP_HSLToRGB's grey case (a saturation of 0, each channel the
// lightness) never applies: the limited saturation lies in 0.001 .. 1 or is NaN.
inline void lnSpectrumBack(const LnSpectrumParts& o, LN_F E[3]) {
    const LN_F third = LN_SET1(0.33333334f);
    E[0] = lnHueToChannel<false, true>(o.den, o.num, LN_ADD(o.H, third));
    E[1] = lnHueToChannel<false, false>(o.den, o.num, o.H);
    E[2] = lnHueToChannel<true, false>(o.den, o.num, LN_SUB(o.H, third));
}

// paletteApply<false>, lane by lane: MP_RGBToHSL, the saturation and lightness changes and
// MP_HSLToRGB with selects in place of branches, the operations of each lane in their order.
inline void lnSpectrumApply(LN_F r, LN_F g, LN_F b, LN_F sigma, LN_F E[3]) {
    LnSpectrumParts o;
    lnSpectrumStart(r, g, b, o);
    lnSpectrumDivide(o);
    lnSpectrumChange(o, sigma);
    lnSpectrumBack(o, E);
}

// The samples of kLnZoneBlocks blocks from 3 x kLnZoneBlocks x LN_W words at in: in the AVX2
// build sixteen pixels at a time by the split inside the 128-bit halves (lnColourLoad16: each
// pair of blocks holds pixels 0..3, 8..11 and 4..7, 12..15 of its sixteen), else block by block.
// lnZoneStoreInUnit writes samples of that order back (trunc(f x 65535), every sample in 0..1).
__attribute__((always_inline)) inline void lnZoneLoad(const u16* in, LN_F r[], LN_F g[], LN_F b[]) {
#if LN_W == 8
    static_assert(kLnZoneBlocks % 2 == 0, "pairs of blocks");
    // Each pair's words widened under 2^23 and the bias subtracted (lnColourLoad16): the levels
    // the conversion gives.
#pragma GCC unroll 8
    for (int k = 0; k < kLnZoneBlocks; k += 2) lnColourLoad16(in + 3 * LN_W * k, r + k, g + k, b + k);
#else
#pragma GCC unroll 8
    for (int k = 0; k < kLnZoneBlocks; ++k) lnColourLoad(in + 3 * LN_W * k, &r[k], &g[k], &b[k]);
#endif
}
__attribute__((always_inline)) inline void lnZoneStoreInUnit(const LN_F f[][3], u16* out) {
#if LN_W == 8
    const LN_F scale = LN_SET1(65535.0f);
#pragma GCC unroll 8
    for (int k = 0; k < kLnZoneBlocks; k += 2) {
        LN_I w[2][3];
        for (int j = 0; j < 2; ++j)
            for (int ch = 0; ch < 3; ++ch) w[j][ch] = LN_CVTT(LN_MUL(f[k + j][ch], scale));
        MP_Avx2StoreRGB48x16(out + 3 * LN_W * k, w[0][0], w[1][0], w[0][1], w[1][1], w[0][2], w[1][2]);
    }
#else
#pragma GCC unroll 8
    for (int k = 0; k < kLnZoneBlocks; ++k) lnStoreInUnit(f[k], out + 3 * LN_W * k);
#endif
}

// kLnZoneBlocks blocks of the palette or the spectra, each part taken for every block before the
// next: the reads, the closeness (lnClosenessBlocks), then for the palette the HSV form to its
// divisions, the divisions, the saturation change and sector, the way back and the stores (the
// operations of the block loop below per lane), for the spectra lnSpectrumApply's parts likewise.
template <bool Palette, bool Terms>
inline void lnPaletteBlocks(const MP_FilterJobContext& c, const u16* in, u16* out) {
    constexpr int N = kLnZoneBlocks;
    LN_F r[N], g[N], b[N], sg[N];
    lnZoneLoad(in, r, g, b);
    lnClosenessBlocks<Palette>(c, r, g, b, sg);
    if (!Palette) {
        LnSpectrumParts o[N];
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k) lnSpectrumStart(r[k], g[k], b[k], o[k]);
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k) lnSpectrumDivide(o[k]);
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k) lnSpectrumChange(o[k], sg[k]);
        LN_F E[N][3];
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k) {
            lnSpectrumBack(o[k], E[k]);
            // lnUnit by a maximum and a minimum (lnClampUnit: the same value for every v).
            for (int ch = 0; ch < 3; ++ch) E[k][ch] = lnClampUnit(E[k][ch]);
        }
        lnZoneStoreInUnit(E, out);
        return;
    }
    LN_F H[N], Sat[N], V[N];
    LnHsvStart st[N];
    LnHsvSector sec[N];
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) st[k] = lnHSVStart(r[k], g[k], b[k]);
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) lnHSVFinish(st[k], &H[k], &Sat[k], &V[k]);
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        Sat[k] = lnLimit(LN_ADD(Sat[k], LN_MUL(LN_SQRT(Sat[k]), sg[k])));
#if LN_W == 8
        sec[k] = lnHSVSectorOfInRange(H[k]);  // the hue of the HSV form: +0 .. 360
#else
        sec[k] = lnHSVSector<true>(H[k]);
#endif
    }
    LN_F shown[N][3];
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        LN_F E[3];
#if LN_W == 8
        // Terms: no saturation is NaN, so the channels come from V, p and the sector's q or t.
        if (Terms) lnSectorChannels(sec[k], Sat[k], V[k], E);
        else lnHSVSectorToRGB<true, false>(sec[k], Sat[k], V[k], E);
#else
        lnHSVSectorToRGB<true, Terms>(sec[k], Sat[k], V[k], E);
#endif
        // Black (V = +0) shows black. Terms: the saturation lies in 0.001 .. 1 and the fraction
        // in 0 .. 1, so every channel is a factor in 0 .. 1 times V, +0 already.
        if (Terms) {
            for (int ch = 0; ch < 3; ++ch) shown[k][ch] = E[ch];
            continue;
        }
        const LnMask lit = lnGt(V[k], LN_ZERO());
        for (int ch = 0; ch < 3; ++ch) shown[k][ch] = lnOnly(lit, E[ch]);
    }
    lnZoneStoreInUnit(shown, out);
}

// Unmixed rows: the closeness LN_W pixels at a time, then each pixel's colour change. Terms (the
// palette only): every control at most 2^64 in magnitude. Then no changed saturation is NaN: a
// power's base 1 - d x 0.3333 has d at most 6 (three differences of unit vectors' components),
// so |sigma| < 8 x 2^64 x 3^12, and S + sqrt(S) sigma with S in 0..1 is finite.
template <bool Palette, bool Terms>
void lnPaletteRowsOf(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        size_t x = 0;
        if (kLnZoneBlocks > 1)
            for (; x + kLnZoneBlocks * LN_W <= w;
                 x += kLnZoneBlocks * LN_W, in += 3 * kLnZoneBlocks * LN_W, out += 3 * kLnZoneBlocks * LN_W)
                lnPaletteBlocks<Palette, Terms>(c, in, out);
        for (; x + LN_W <= w; x += LN_W, in += 3 * LN_W, out += 3 * LN_W) {
            LN_F r, g, b;
            lnColourLoad(in, &r, &g, &b);
            const LN_F sg = lnCloseness<Palette>(c, r, g, b);
            if (!Palette) {
                LN_F E[3];
                lnSpectrumApply(r, g, b, sg, E);
                lnStoreUnit(E, out);
                continue;
            }
            // paletteApply<true>: value 0 gives black, else the saturation change.
            LN_F H, Sat, V;
            lnHSVForm(r, g, b, &H, &Sat, &V);
            Sat = lnLimit(LN_ADD(Sat, LN_MUL(LN_SQRT(Sat), sg)));
            LN_F E[3] = {r, g, b};
            lnHSVFormToRGB<true, Terms>(H, Sat, V, E);  // the hue of MP_HSVForm lies in 0 .. 360
            const LnMask lit = lnGt(V, LN_ZERO());
            const LN_F shown[3] = {lnOnly(lit, E[0]), lnOnly(lit, E[1]), lnOnly(lit, E[2])};
            // V = the largest sample (0..1), the saturation limited: every sample in 0..1.
            lnStoreInUnit(shown, out);
        }
        for (; x < w; ++x, in += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float E[3];
            paletteApply<Palette>(s, paletteCloseness(c, s), E);
            for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(E[k]);
        }
    }
}

template <bool Palette>
void lnPaletteRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    bool bounded = Palette;
    for (int k = 0; k < 8; ++k) bounded = bounded && fabsf(c.f[k]) <= 0x1p64f;
    if (bounded) lnPaletteRowsOf<Palette, true>(job);
    else lnPaletteRowsOf<Palette, false>(job);
}

// Table entries at the indices trunc(v x 65535) & 0xFFFF of the lanes.
inline LN_F lnLookup(const float* table, LN_F v) {
    return lnGather(table, LN_ANDI(LN_CVTT(LN_MUL(v, LN_SET1(65535.0f))), LN_SET1I(0xFFFF)));
}

// table[i] for the index of each lane: in the AVX2 build by the gather instruction (measured
// about 5 % faster over the bleach bypass rows than eight lane reads), else lnGather.
__attribute__((always_inline)) inline LN_F lnTableRead(const float* table, LN_I at) {
#if LN_W == 8
    return _mm256_i32gather_ps(table, at, 4);
#else
    return lnGather(table, at);
#endif
}

// The settings of the bleach bypass rows, as lanes.
struct LnBleachSettings {
    LN_F keep, lose, lr, lg, lb;
};

// The bleach bypass of one block of LN_W pixels s: the operations of the effect and the frame's
// curve step in their order.
__attribute__((always_inline)) inline void lnBleachBypassBlock(const LN_F s[3], const LnBleachSettings& set,
                                                              LN_F f[3]) {
    const LN_F one = LN_SET1(1.0f), full = LN_SET1(65535.0f);
    const LN_F Y = LN_ADD(LN_ADD(LN_MUL(set.lr, s[0]), LN_MUL(set.lg, s[1])), LN_MUL(set.lb, s[2]));
    const LN_I gainAt = LN_ANDI(LN_CVTT(LN_MUL(Y, full)), LN_SET1I(0xFFFF));
    const LN_I curveAt = LN_CVTT(LN_MUL(lnClampUnit(Y), full));
    const LN_F g = lnTableRead(MP_LevelTable, gainAt), m = lnTableRead(MP_CurveLUT, curveAt);
    LN_F b[3];
    for (int k = 0; k < 3; ++k) b[k] = LN_MIN(LN_MUL(g, s[k]), one);
    const LN_F Yb = LN_MUL(LN_ADD(LN_ADD(LN_MUL(set.lr, b[0]), LN_MUL(set.lg, b[1])), LN_MUL(set.lb, b[2])), set.lose);
    const LN_F rest = LN_SUB(one, m);
    for (int k = 0; k < 3; ++k) f[k] = LN_ADD(LN_MUL(rest, s[k]), LN_MUL(m, LN_ADD(LN_MUL(b[k], set.keep), Yb)));
}

// Unmixed rows of the bleach bypass, LN_W pixels at a time with the operations of the effect and
// the frame's curve step in their order (the gains and the curve looked up per lane; the gains
// are finite, so the minimum meets no NaN).
void lnBleachBypassRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const size_t w = c.width;
    const LnBleachSettings set = {LN_SET1(c.f[1]), LN_SET1(1.0f - c.f[1]), LN_SET1(p->lumr), LN_SET1(p->lumg),
                                  LN_SET1(p->lumb)};
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        size_t x = 0;
#if LN_W == 8
        for (; x + 2 * LN_W <= w; x += 2 * LN_W, in += 6 * LN_W, out += 6 * LN_W) {
            LN_F s[2][3], f[2][3];
            lnColourLoad16(in, s);
            for (int k = 0; k < 2; ++k) lnBleachBypassBlock(s[k], set, f[k]);
            lnColourStore16(f, out);
        }
#endif
        for (; x + LN_W <= w; x += LN_W, in += 3 * LN_W, out += 3 * LN_W) {
            LN_F s[3], f[3];
            lnColourLoad(in, &s[0], &s[1], &s[2]);
            lnBleachBypassBlock(s, set, f);
            lnColourStore(f, out);
        }
        for (; x < w; ++x, in += 3, out += 3) {
            float s[3], f[3];
            BleachBypass::source(in, s);
            BleachBypass::effect(c, s, in, f);
            const float m = MP_FrameCurveAt(s, c);
            for (int k = 0; k < 3; ++k) f[k] = (1.0f - m) * s[k] + m * f[k];
            for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(f[k]);
        }
    }
}


// The highlight protection of one block of LN_W pixels, v the samples, t their log table
// entries: the operations of the effect in their order.
__attribute__((always_inline)) inline void lnHighlightProtectBlock(const LN_F v[3], const LN_F t[3], LN_F p1, LN_F lr,
                                                                  LN_F lg, LN_F lb, LN_F E[3]) {
    const LN_F zero = LN_ZERO(), one = LN_SET1(1.0f);
    const LN_F vR = v[0], vG = v[1], vB = v[2];
    const LN_F l = LN_ADD(LN_ADD(LN_MUL(vG, lg), LN_MUL(vR, lr)), LN_MUL(vB, lb));
    const LN_F white = LN_AND(LN_AND(LN_CMPEQ(vR, one), LN_CMPEQ(vG, one)), LN_CMPEQ(vB, one));
    const LN_F same = LN_OR(LN_OR(LN_CMPLE(l, zero), LN_CMPGE(l, one)), white);
    const LN_F cG = LN_SUB(one, vG), cR = LN_SUB(one, vR), cB = LN_SUB(one, vB);
    const LN_F sum = LN_ADD(LN_ADD(cG, cR), cB);
    const LN_F m = LN_MUL(LN_MUL(LN_MUL(l, p1), l), l);
    const LN_F mix =
        LN_ADD(LN_ADD(LN_MUL(LN_DIV(cG, sum), vG), LN_MUL(LN_DIV(cR, sum), vR)), LN_MUL(LN_DIV(cB, sum), vB));
    const LN_F f = LN_ADD(LN_DIV(LN_MUL(mix, m), l), LN_SUB(one, m));
    const LN_F tSum = LN_ADD(LN_ADD(t[1], t[0]), t[2]);
    const LN_F ratio = lnSelect(LN_CMPLE(tSum, zero), one, LN_DIV(LN_ADD(LN_ADD(vG, vR), vB), tSum));
    const LN_F k3 = LN_MUL(LN_MUL(l, l), l);
    const LN_F fk = LN_MUL(LN_SUB(one, k3), f);
    for (int k = 0; k < 3; ++k) {
        const LN_F e = LN_ADD(LN_MUL(fk, v[k]), LN_MUL(LN_MIN(LN_MUL(t[k], ratio), one), k3));
        E[k] = lnSelect(same, v[k], e);
    }
}

// Unmixed rows of the highlight protection, LN_W pixels at a time with the operations of the
// effect in their order. Every lane computes the change; lanes that keep their colour (luminance
// outside (0, 1) or white) take the source afterwards, so their NaN and infinities are dropped.
// In the lanes that change, the sum of the complements is above 0 and the minimum meets no NaN.
// The AVX2 build reads the log table entries with the samples' words as indices (c.ftable holds
// each 16-bit sample's entry), without forming trunc(v x 65535) for each lane.
void lnHighlightProtectRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const size_t w = c.width;
    const LN_F p1 = LN_SET1(c.f[0]);
    const LN_F lr = LN_SET1(p->lumr), lg = LN_SET1(p->lumg), lb = LN_SET1(p->lumb);
#if LN_W == 8
    // c.ftable: each 16-bit sample's log table entry (the entry at trunc(v x 65535)).
    const float* bySample = c.ftable;
#endif
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        size_t x = 0;
#if LN_W == 8
        for (; x + 2 * LN_W <= w; x += 2 * LN_W, in += 6 * LN_W, out += 6 * LN_W) {
            LN_F v[2][3], t[2][3], E[2][3];
            LN_I words[2][3];
            lnColourWords16(in, words);
            for (int j = 0; j < 2; ++j)
                for (int k = 0; k < 3; ++k) {
                    v[j][k] = LN_MUL(LN_CVTI(words[j][k]), LN_SET1(MP_SAMPLE_SCALE));
                    t[j][k] = _mm256_i32gather_ps(bySample, words[j][k], 4);
                }
            for (int j = 0; j < 2; ++j) lnHighlightProtectBlock(v[j], t[j], p1, lr, lg, lb, E[j]);
            lnColourStore16(E, out);
        }
        for (; x + LN_W <= w; x += LN_W, in += 3 * LN_W, out += 3 * LN_W) {
            LN_F v[3], t[3], E[3];
            LN_I words[3];
            lnColourLoadWords(in, words);
            for (int k = 0; k < 3; ++k) {
                v[k] = LN_MUL(LN_CVTI(words[k]), LN_SET1(MP_SAMPLE_SCALE));
                t[k] = _mm256_i32gather_ps(bySample, words[k], 4);
            }
            lnHighlightProtectBlock(v, t, p1, lr, lg, lb, E);
            lnColourStore(E, out);
        }
#endif
        for (; x + LN_W <= w; x += LN_W, in += 3 * LN_W, out += 3 * LN_W) {
            LN_F v[3];
            lnColourLoad(in, &v[0], &v[1], &v[2]);
            LN_F t[3], E[3];
            for (int k = 0; k < 3; ++k) t[k] = lnLookup(MP_LevelTable, v[k]);
            lnHighlightProtectBlock(v, t, p1, lr, lg, lb, E);
            lnColourStore(E, out);
        }
        for (; x < w; ++x, in += 3, out += 3) {
            float s[3], f[3];
            HighlightProtect::source(in, s);
            HighlightProtect::effect(c, s, in, f);
            for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(f[k]);
        }
    }
}

