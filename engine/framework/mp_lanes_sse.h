// LN_ macros of the lane code for the baseline build (four lanes); included before a lane
// header, ended by mp_lanes_undef.h. No include guard: included once per lane build.
#define LN_F __m128
#define LN_I __m128i
#define LN_W 4
#define LN_SET1 _mm_set1_ps
#define LN_ZERO _mm_setzero_ps
#define LN_ADD _mm_add_ps
#define LN_SUB _mm_sub_ps
#define LN_MUL _mm_mul_ps
#define LN_DIV _mm_div_ps
#define LN_SQRT _mm_sqrt_ps
#define LN_MIN _mm_min_ps
#define LN_MAX _mm_max_ps
#define LN_AND _mm_and_ps
#define LN_ANDNOT _mm_andnot_ps
#define LN_OR _mm_or_ps
#define LN_CMPLT _mm_cmplt_ps
#define LN_CMPLE _mm_cmple_ps
#define LN_CMPGT _mm_cmpgt_ps
#define LN_CMPGE _mm_cmpge_ps
#define LN_CMPEQ _mm_cmpeq_ps
#define LN_CMPNEQ _mm_cmpneq_ps
#define LN_LOAD _mm_load_ps
#define LN_STORE _mm_store_ps
#define LN_CVTT _mm_cvttps_epi32
#define LN_CVTI _mm_cvtepi32_ps
#define LN_CMPEQI _mm_cmpeq_epi32
#define LN_SET1I _mm_set1_epi32
#define LN_CASTIF _mm_castsi128_ps
#define LN_STOREI(p, v) _mm_store_si128(reinterpret_cast<__m128i*>(p), v)
#define LN_STOREUI(p, v) _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v)
#define LN_LOADU _mm_loadu_ps
#define LN_STOREU _mm_storeu_ps
#define LN_IOTA() _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f)
#define LN_ANDI _mm_and_si128
#define LN_ANDNOTI _mm_andnot_si128
#define LN_ORI _mm_or_si128
#define LN_CASTFI _mm_castps_si128
