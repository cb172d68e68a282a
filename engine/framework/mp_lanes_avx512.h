// LN_ macros of the lane code for the AVX-512 build (sixteen lanes); included before a lane
// header inside #pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq"), ended by
// mp_lanes_undef.h. No include guard. Compare results are kept as vectors of all-one / all-zero
// lanes, as in the narrower builds, so the lane headers use them unchanged; lnSelect is one
// bitwise select of those lanes (LN_BLEND, the narrower builds' and/or form in one instruction:
// a blend through a mask register measured a quarter slower, the compiler leaving most of the
// conversions back to a mask in place). Loads and stores of the lane arrays are unaligned (the
// headers align them to 32 bytes).
#define LN_F __m512
#define LN_I __m512i
#define LN_W 16
#define LN_SET1 _mm512_set1_ps
#define LN_ZERO _mm512_setzero_ps
#define LN_ADD _mm512_add_ps
#define LN_SUB _mm512_sub_ps
#define LN_MUL _mm512_mul_ps
#define LN_DIV _mm512_div_ps
#define LN_SQRT _mm512_sqrt_ps
#define LN_MIN _mm512_min_ps
#define LN_MAX _mm512_max_ps
#define LN_AND _mm512_and_ps
#define LN_ANDNOT _mm512_andnot_ps
#define LN_OR _mm512_or_ps
#define LN_MASKV(m) _mm512_castsi512_ps(_mm512_movm_epi32(m))
#define LN_CMPLT(a, b) LN_MASKV(_mm512_cmp_ps_mask(a, b, _CMP_LT_OQ))
#define LN_CMPLE(a, b) LN_MASKV(_mm512_cmp_ps_mask(a, b, _CMP_LE_OQ))
#define LN_CMPGT(a, b) LN_MASKV(_mm512_cmp_ps_mask(a, b, _CMP_GT_OQ))
#define LN_CMPGE(a, b) LN_MASKV(_mm512_cmp_ps_mask(a, b, _CMP_GE_OQ))
#define LN_CMPEQ(a, b) LN_MASKV(_mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ))
#define LN_CMPNEQ(a, b) LN_MASKV(_mm512_cmp_ps_mask(a, b, _CMP_NEQ_UQ))
#define LN_BLEND(m, a, b)                                                                       \
    _mm512_castsi512_ps(                                                                        \
        _mm512_ternarylogic_epi32(_mm512_castps_si512(m), _mm512_castps_si512(a), _mm512_castps_si512(b), 0xCA))
#define LN_LOAD _mm512_loadu_ps
#define LN_STORE _mm512_storeu_ps
#define LN_CVTT _mm512_cvttps_epi32
#define LN_CVTI _mm512_cvtepi32_ps
#define LN_CMPEQI(a, b) _mm512_movm_epi32(_mm512_cmpeq_epi32_mask(a, b))
#define LN_SET1I _mm512_set1_epi32
#define LN_CASTIF _mm512_castsi512_ps
#define LN_STOREI(p, v) _mm512_storeu_si512(reinterpret_cast<void*>(p), v)
#define LN_STOREUI(p, v) _mm512_storeu_si512(reinterpret_cast<void*>(p), v)
#define LN_LOADU _mm512_loadu_ps
#define LN_STOREU _mm512_storeu_ps
#define LN_IOTA()                                                                                         \
    _mm512_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f, \
                   14.0f, 15.0f)
#define LN_ANDI _mm512_and_si512
#define LN_ANDNOTI _mm512_andnot_si512
#define LN_ORI _mm512_or_si512
#define LN_CASTFI _mm512_castps_si512
// table[i] per lane. The sixteen-lane gather merges into its destination, so the library's form
// (an undefined pass-through the compiler maps onto the previous gather's register) chains every
// gather of a loop to the one before it; a zeroed pass-through breaks that chain. The empty asm
// hides the full mask from the compiler, which otherwise drops the pass-through again.
#define LN_GATHER(table, i)                                                   \
    ({                                                                        \
        __mmask16 lnGatherAll_ = 0xFFFF;                                      \
        __asm__("" : "+k"(lnGatherAll_));                                     \
        _mm512_mask_i32gather_ps(_mm512_setzero_ps(), lnGatherAll_, i, table, 4); \
    })

// Sixteen RGB48 pixels (48 words) into three lanes of samples times `scale`, and three lanes of
// 32-bit values back into 48 interleaved words (their low halves, as the narrower builds store
// them): word shuffles in place of the sample-by-sample copies (the same values, so the same
// bits). Index tables: the words of one channel out of 32 + 16 loaded words, and the words of
// the interleaved output out of red and green (0..31) and blue (32..47).
#define LN_RGB48_LOAD lnRgb48Load16
#define LN_RGB48_STORE lnRgb48Store16
// Each channel's 32-bit lanes picked straight out of the 48 loaded words, the high word of each
// lane taken from the zero words 48..63 above the 256-bit load.
alignas(64) inline const u16 kLnRgb48Channel[3][32] = {
    {0, 48, 3, 48, 6, 48, 9, 48, 12, 48, 15, 48, 18, 48, 21, 48, 24, 48, 27, 48, 30, 48, 33, 48, 36, 48, 39, 48, 42, 48, 45, 48},
    {1, 48, 4, 48, 7, 48, 10, 48, 13, 48, 16, 48, 19, 48, 22, 48, 25, 48, 28, 48, 31, 48, 34, 48, 37, 48, 40, 48, 43, 48, 46, 48},
    {2, 48, 5, 48, 8, 48, 11, 48, 14, 48, 17, 48, 20, 48, 23, 48, 26, 48, 29, 48, 32, 48, 35, 48, 38, 48, 41, 48, 44, 48, 47, 48}};
alignas(64) inline const u16 kLnRgb48Interleave[2][32] = {
    {0, 16, 32, 1, 17, 33, 2, 18, 34, 3, 19, 35, 4, 20, 36, 5, 21, 37, 6, 22, 38, 7, 23, 39, 8, 24, 40, 9, 25, 41, 10, 26},
    {42, 11, 27, 43, 12, 28, 44, 13, 29, 45, 14, 30, 46, 15, 31, 47, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
__attribute__((always_inline)) inline void lnRgb48Load16(const u16* in, float scale, __m512 v[3]) {
    const __m512i lo = _mm512_loadu_si512(in);
    const __m512i hi = _mm512_zextsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32)));
    const __m512 s = _mm512_set1_ps(scale);
    for (int k = 0; k < 3; ++k)
        v[k] = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_permutex2var_epi16(lo, _mm512_load_si512(kLnRgb48Channel[k]), hi)), s);
}
// Sixteen pixels' red, green and blue words stored interleaved.
__attribute__((always_inline)) inline void lnRgb48StoreWords16(__m256i r, __m256i g, __m256i b, u16* out) {
    const __m512i rg = _mm512_inserti64x4(_mm512_castsi256_si512(r), g, 1);
    const __m512i bb = _mm512_castsi256_si512(b);
    _mm512_storeu_si512(out, _mm512_permutex2var_epi16(rg, _mm512_load_si512(kLnRgb48Interleave[0]), bb));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                        _mm512_castsi512_si256(_mm512_permutex2var_epi16(rg, _mm512_load_si512(kLnRgb48Interleave[1]), bb)));
}
inline void lnRgb48Store16(const __m512i o[3], u16* out) {
    lnRgb48StoreWords16(_mm512_cvtepi32_epi16(o[0]), _mm512_cvtepi32_epi16(o[1]), _mm512_cvtepi32_epi16(o[2]), out);
}
