// Every LN_ operation the lane headers use, on lanes of a and b: included once per lane build by
// test_lanes_one.cpp, after the build's LN_ macros. No include guard.
#include "framework/mp_lanes_helpers.h"

// The bits of each operation's result on the pairs a[i], b[i] (n a multiple of LN_W): row k of
// out holds operation k.
__attribute__((noinline)) inline void lnOpsRun(const float* a, const float* b, int n, std::vector<uint32_t>* out) {
    for (int base = 0; base < n; base += LN_W) {
        const LN_F x = LN_LOADU(a + base), y = LN_LOADU(b + base);
        const LN_I ix = LN_CVTT(x), iy = LN_CVTT(y);
        const LN_F r[] = {LN_ADD(x, y),
                          LN_SUB(x, y),
                          LN_MUL(x, y),
                          LN_DIV(x, y),
                          LN_SQRT(x),
                          LN_MIN(x, y),
                          LN_MAX(x, y),
                          LN_AND(x, y),
                          LN_ANDNOT(x, y),
                          LN_OR(x, y),
                          LN_CMPLT(x, y),
                          LN_CMPLE(x, y),
                          LN_CMPGT(x, y),
                          LN_CMPGE(x, y),
                          LN_CMPEQ(x, y),
                          LN_CMPNEQ(x, y),
                          LN_CASTIF(ix),
                          LN_CVTI(ix),
                          LN_CASTIF(LN_CMPEQI(ix, iy)),
                          LN_CASTIF(LN_ANDI(LN_CASTFI(x), LN_SET1I(0x7FFFFFFF))),
                          LN_CASTIF(LN_ANDNOTI(LN_CASTFI(x), LN_CASTFI(y))),
                          LN_CASTIF(LN_ORI(LN_CASTFI(x), LN_CASTFI(y))),
                          lnSelect(LN_CMPLT(x, y), x, y),
                          lnClamp01(x),
                          LN_ADD(LN_MUL(x, LN_SET1(3.0f)), LN_ZERO())};
        constexpr int kOps = (int)(sizeof r / sizeof r[0]);
        out->resize((size_t)kOps * n);
        for (int k = 0; k < kOps; ++k) {
            alignas(64) float lanes[LN_W];
            LN_STOREU(lanes, r[k]);
            std::memcpy(out->data() + (size_t)k * n + base, lanes, sizeof lanes);
        }
    }
}
