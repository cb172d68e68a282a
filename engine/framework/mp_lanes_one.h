// LN_ macros of the lane code for the one-lane build (the Scalar level): plain float and int32
// operations, one pixel at a time, no vector instructions written. Included before a lane header,
// ended by mp_lanes_undef.h. No include guard: included once per lane build.
// Each operation gives what one lane of the vector builds gives: compares are all-one / all-zero
// bit patterns in the float, so AND, ANDNOT, OR and the select keep their meaning; the minimum and
// maximum answer their second operand when either is NaN or both are equal (as the vector
// instructions do); the truncating conversion answers INT32_MIN out of range and for NaN.

#define LN_F float
#define LN_I int32_t
#define LN_W 1
inline float lnOneMask(bool c) { return std::bit_cast<float>(c ? 0xFFFFFFFFu : 0u); }
inline float lnOneBits(uint32_t u) { return std::bit_cast<float>(u); }
inline uint32_t lnOneU(float f) { return std::bit_cast<uint32_t>(f); }
inline int32_t lnOneCvtt(float f) {
    return f >= -2147483648.0f && f < 2147483648.0f ? (int32_t)f : INT32_MIN;
}
#define LN_SET1(x) ((float)(x))
#define LN_ZERO() 0.0f
#define LN_ADD(a, b) ((a) + (b))
#define LN_SUB(a, b) ((a) - (b))
#define LN_MUL(a, b) ((a) * (b))
#define LN_DIV(a, b) ((a) / (b))
#define LN_SQRT(a) std::sqrt((float)(a))
#define LN_MIN(a, b) lnOneMin(a, b)
#define LN_MAX(a, b) lnOneMax(a, b)
inline float lnOneMin(float a, float b) { return a < b ? a : b; }
inline float lnOneMax(float a, float b) { return a > b ? a : b; }
#define LN_AND(a, b) lnOneBits(lnOneU(a) & lnOneU(b))
#define LN_ANDNOT(a, b) lnOneBits(~lnOneU(a) & lnOneU(b))
#define LN_OR(a, b) lnOneBits(lnOneU(a) | lnOneU(b))
#define LN_CMPLT(a, b) lnOneMask((a) < (b))
#define LN_CMPLE(a, b) lnOneMask((a) <= (b))
#define LN_CMPGT(a, b) lnOneMask((a) > (b))
#define LN_CMPGE(a, b) lnOneMask((a) >= (b))
#define LN_CMPEQ(a, b) lnOneMask((a) == (b))
#define LN_CMPNEQ(a, b) lnOneMask(!((a) == (b)))
#define LN_BLEND(m, a, b) lnOneBits((lnOneU(m) & lnOneU(a)) | (~lnOneU(m) & lnOneU(b)))
#define LN_LOAD(p) (*(const float*)(p))
#define LN_STORE(p, v) (void)(*(p) = (v))
#define LN_CVTT(a) lnOneCvtt(a)
#define LN_CVTI(i) ((float)(i))
#define LN_CMPEQI(a, b) ((a) == (b) ? (int32_t)-1 : (int32_t)0)
#define LN_SET1I(x) ((int32_t)(x))
#define LN_CASTIF(i) std::bit_cast<float>((int32_t)(i))
#define LN_STOREI(p, v) (void)(*(p) = (v))
#define LN_STOREUI(p, v) (void)(*(p) = (v))
#define LN_LOADU(p) (*(const float*)(p))
#define LN_STOREU(p, v) (void)(*(p) = (v))
#define LN_IOTA() 0.0f
#define LN_ANDI(a, b) ((int32_t)((a) & (b)))
#define LN_ANDNOTI(a, b) ((int32_t)(~(a) & (b)))
#define LN_ORI(a, b) ((int32_t)((a) | (b)))
#define LN_CASTFI(f) std::bit_cast<int32_t>((float)(f))
