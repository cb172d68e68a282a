// Helpers of the lane code written with the LN_ macros (mp_lanes_one.h, _avx2.h, _avx512.h), one
// vector of LN_W floats: selects, the clamp to 0..1, the RGB48 load and the clamped store, each
// lane with the operations of the one-pixel form in their order. No include guard: included by
// each lane header once per lane build, after the LN_ macros.

// mask ? a : b lane by lane (mask a compare result).
#ifdef LN_BLEND
inline LN_F lnSelect(LN_F mask, LN_F a, LN_F b) { return LN_BLEND(mask, a, b); }
#else
inline LN_F lnSelect(LN_F mask, LN_F a, LN_F b) { return LN_OR(LN_AND(mask, a), LN_ANDNOT(mask, b)); }
#endif

// table[i] for the 32-bit index of each lane (every index inside the table).
inline LN_F lnGather(const float* table, LN_I i) {
#ifdef LN_GATHER
    return LN_GATHER(table, i);
#else
    alignas(32) i32 k[LN_W];
    alignas(32) float t[LN_W];
    LN_STOREI(k, i);
    for (int lane = 0; lane < LN_W; ++lane) t[lane] = table[k[lane]];
    return LN_LOAD(t);
#endif
}

// v clamped to 0..1 (NaN gives 0).
inline LN_F lnClamp01(LN_F v) {
    const LN_F one = LN_SET1(1.0f);
    return lnSelect(LN_CMPGT(v, LN_ZERO()), lnSelect(LN_CMPLT(v, one), v, one), LN_ZERO());
}

// LN_W RGB48 pixels as three lanes of samples times `scale` (each sample scaled as the
// one-pixel form scales it).
inline void lnLoad(const u16* in, float scale, LN_F v[3]) {
#ifdef LN_RGB48_LOAD
    LN_RGB48_LOAD(in, scale, v);
#else
    alignas(32) float S[3][LN_W];
    for (int lane = 0; lane < LN_W; ++lane)
        for (int k = 0; k < 3; ++k) S[k][lane] = in[3 * lane + k] * scale;
    for (int k = 0; k < 3; ++k) v[k] = LN_LOAD(S[k]);
#endif
}
// The same scaled to 0..1.
inline void lnLoad(const u16* in, LN_F* r, LN_F* g, LN_F* b) {
    LN_F v[3];
    lnLoad(in, MP_SAMPLE_SCALE, v);
    *r = v[0];
    *g = v[1];
    *b = v[2];
}

// trunc(clamp01(f) x 65535) of LN_W pixels (NaN gives 0), as the one-pixel form stores them.
inline void lnStore(const LN_F f[3], u16* out) {
    const LN_F scale = LN_SET1(65535.0f);
#ifdef LN_RGB48_STORE
    const LN_I w[3] = {LN_CVTT(LN_MUL(lnClamp01(f[0]), scale)), LN_CVTT(LN_MUL(lnClamp01(f[1]), scale)),
                       LN_CVTT(LN_MUL(lnClamp01(f[2]), scale))};
    LN_RGB48_STORE(w, out);
#else
    alignas(32) i32 o[3][LN_W];
    for (int k = 0; k < 3; ++k) LN_STOREI(o[k], LN_CVTT(LN_MUL(lnClamp01(f[k]), scale)));
    for (int lane = 0; lane < LN_W; ++lane)
        for (int k = 0; k < 3; ++k) out[3 * lane + k] = (u16)o[k][lane];
#endif
}
