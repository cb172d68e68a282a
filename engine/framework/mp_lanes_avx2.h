// LN_ macros of the lane code for the AVX2 build (eight lanes); included before a lane header
// inside #pragma GCC target("avx2"), ended by mp_lanes_undef.h. No include guard.
#define LN_F __m256
#define LN_I __m256i
#define LN_W 8
#define LN_SET1 _mm256_set1_ps
#define LN_ZERO _mm256_setzero_ps
#define LN_ADD _mm256_add_ps
#define LN_SUB _mm256_sub_ps
#define LN_MUL _mm256_mul_ps
#define LN_DIV _mm256_div_ps
#define LN_SQRT _mm256_sqrt_ps
#define LN_MIN _mm256_min_ps
#define LN_MAX _mm256_max_ps
#define LN_AND _mm256_and_ps
#define LN_ANDNOT _mm256_andnot_ps
#define LN_OR _mm256_or_ps
// The ordered compares give an all-zero lane when either operand is NaN, which is what lets
// lnClamp01 turn NaN into 0: its outer NaN > 0 test fails and the select falls through to zero.
#define LN_CMPLT(a, b) _mm256_cmp_ps(a, b, _CMP_LT_OQ)
#define LN_CMPLE(a, b) _mm256_cmp_ps(a, b, _CMP_LE_OQ)
#define LN_CMPGT(a, b) _mm256_cmp_ps(a, b, _CMP_GT_OQ)
#define LN_CMPGE(a, b) _mm256_cmp_ps(a, b, _CMP_GE_OQ)
#define LN_CMPEQ(a, b) _mm256_cmp_ps(a, b, _CMP_EQ_OQ)
// The one unordered compare: a NaN operand gives an all-one lane, just as !(a == b) does in the
// one-lane build.
#define LN_CMPNEQ(a, b) _mm256_cmp_ps(a, b, _CMP_NEQ_UQ)
// Needs a 32-byte aligned address and faults otherwise, hence the alignas(32) arrays in the
// helpers; pixel rows of unknown alignment go through LN_LOADU.
#define LN_LOAD _mm256_load_ps
#define LN_STORE _mm256_store_ps
#define LN_CVTT _mm256_cvttps_epi32
#define LN_CVTI _mm256_cvtepi32_ps
#define LN_CMPEQI _mm256_cmpeq_epi32
#define LN_SET1I _mm256_set1_epi32
#define LN_CASTIF _mm256_castsi256_ps
#define LN_STOREI(p, v) _mm256_store_si256(reinterpret_cast<__m256i*>(p), v)
#define LN_STOREUI(p, v) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v)
#define LN_LOADU _mm256_loadu_ps
#define LN_STOREU _mm256_storeu_ps
#define LN_IOTA() _mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f)
#define LN_ANDI _mm256_and_si256
#define LN_ANDNOTI _mm256_andnot_si256
#define LN_ORI _mm256_or_si256
#define LN_CASTFI _mm256_castps_si256
