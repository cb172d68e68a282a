// Hue range filters: six hue ranges of 60 degrees around red, yellow, green, cyan, blue and
// violet, each turned by its own angle (hue shift) or brightened by its own amount (hue
// exposure). Hue and saturation are measured on the squared samples; a pixel's share of the
// effect is largest at its range's centre and grows with the saturation. Point filters on the
// frame: each output pixel depends only on the same source pixel.
#include <emmintrin.h>

#include <cmath>

#include "core/mp_helpers.h"
#include "filters/colour/mp_colour.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"
#include "filters/frame/mp_frame.h"
#include "framework/mp_drivers.h"

float MP_FourthLevelTable[65536];

// Power tables of the hue shift over the job's entries: MP_LevelTable x^0.1, MP_CurveLUT x^0.6,
// MP_ThirdLevelTable x^0.8, MP_FourthLevelTable sqrt(x), x = i x (1/65535).
void MP_HueShiftTableWorker(TaskFuncParams job) {
    for (u32 i = job.ystart; i < job.yend && i < 65536; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        MP_LevelTable[i] = powf(x, 0.1f);
        MP_CurveLUT[i] = powf(x, 0.6f);
        MP_ThirdLevelTable[i] = powf(x, 0.8f);
        MP_FourthLevelTable[i] = sqrtf(x);
    }
}

namespace {

// Hue (degrees) and saturation of the squared samples; a grey pixel is red with saturation
// 0.001 / V, black has H = S = 0.
struct HueRangeForm {
    float H, S, V;
};

inline HueRangeForm hueRangeForm(float R2, float G2, float B2) {
    HueRangeForm f;
    const float V = MP_MaxF(R2, MP_MaxF(G2, B2));
    const float m = MP_MinF(R2, MP_MinF(G2, B2));
    float d = V - m;
    if (d <= 0.0f) d = 0.001f;
    f.V = V;
    if (V == 0.0f) {
        f.H = f.S = 0.0f;
        return f;
    }
    f.S = d / V;
    float h;
    if (R2 == V) h = 60.0f * ((G2 - B2) / d);
    else if (G2 == V) h = 60.0f * ((B2 - R2) / d + 2.0f);
    else h = 60.0f * ((R2 - G2) / d + 4.0f);
    if (h < 0.0f) h += 360.0f;
    f.H = h;
    return f;
}

// Range (0 red .. 5 violet) of hue H and its distance d (0..30) from the range's centre.
inline int hueRangeOf(float H, float* d) {
    if (H >= 330.0f || H < 30.0f) {
        *d = H < 30.0f ? H : 360.0f - H;
        return 0;
    }
    const int k = H < 90.0f ? 1 : H < 150.0f ? 2 : H < 210.0f ? 3 : H < 270.0f ? 4 : 5;
    *d = fabsf(H - 60.0f * (float)k);
    return k;
}

// Hue, saturation and value (hueRangeForm) and the range k and distance d (hueRangeOf) of the
// pixels of a chunk, four at a time in SSE2 lanes: every candidate of a branch is computed and
// the branch's one selected, with the same operations in the same order, so the same bits. The
// arrays are padded to a multiple of four with black pixels.
constexpr int kHueChunk = MP_POINT_CHUNK;
struct HueRangeChunk {
    alignas(16) float s[3][kHueChunk];
    alignas(16) float H[kHueChunk], S[kHueChunk], V[kHueChunk], d[kHueChunk];
    alignas(16) int k[kHueChunk];
};

MP_POINT_INLINE __m128 hueSel(__m128 m, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }
MP_POINT_INLINE __m128i hueSelI(__m128 m, __m128i a, __m128i b) {
    const __m128i mi = _mm_castps_si128(m);
    return _mm_or_si128(_mm_and_si128(mi, a), _mm_andnot_si128(mi, b));
}
MP_POINT_INLINE __m128 hueAbs(__m128 v) { return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF))); }
MP_POINT_INLINE int hueRound4(int n) { return (n + 3) & ~3; }

MP_POINT_INLINE void hueRangeChunk(const u16* __restrict in, int n, HueRangeChunk& r) {
    for (int i = 0; i < n; ++i) {
        r.s[0][i] = in[3 * i] * MP_SAMPLE_SCALE;
        r.s[1][i] = in[3 * i + 1] * MP_SAMPLE_SCALE;
        r.s[2][i] = in[3 * i + 2] * MP_SAMPLE_SCALE;
    }
    const int n4 = hueRound4(n);
    for (int i = n; i < n4; ++i) r.s[0][i] = r.s[1][i] = r.s[2][i] = 0.0f;
    const __m128 zero = _mm_setzero_ps(), c360 = _mm_set1_ps(360.0f), c60 = _mm_set1_ps(60.0f);
    for (int i = 0; i < n4; i += 4) {
        const __m128 s0 = _mm_load_ps(&r.s[0][i]), s1 = _mm_load_ps(&r.s[1][i]), s2 = _mm_load_ps(&r.s[2][i]);
        const __m128 R2 = _mm_mul_ps(s0, s0), G2 = _mm_mul_ps(s1, s1), B2 = _mm_mul_ps(s2, s2);
        // MP_MaxF(a, b) = a >= b ? a : b, MP_MinF(a, b) = b >= a ? a : b
        const __m128 gb = hueSel(_mm_cmpge_ps(G2, B2), G2, B2);
        const __m128 V = hueSel(_mm_cmpge_ps(R2, gb), R2, gb);
        const __m128 gbm = hueSel(_mm_cmpge_ps(B2, G2), G2, B2);
        const __m128 m = hueSel(_mm_cmpge_ps(gbm, R2), R2, gbm);
        const __m128 d0 = _mm_sub_ps(V, m);
        const __m128 d = hueSel(_mm_cmple_ps(d0, zero), _mm_set1_ps(0.001f), d0);
        // One quotient: the numerator and offset of the branch taken, then 60 x (q) or 60 x (q + offset).
        const __m128 isR = _mm_cmpeq_ps(R2, V), isG = _mm_cmpeq_ps(G2, V);
        const __m128 num = hueSel(isR, _mm_sub_ps(G2, B2), hueSel(isG, _mm_sub_ps(B2, R2), _mm_sub_ps(R2, G2)));
        const __m128 q = _mm_div_ps(num, d);
        const __m128 off = hueSel(isG, _mm_set1_ps(2.0f), _mm_set1_ps(4.0f));
        __m128 h = hueSel(isR, _mm_mul_ps(c60, q), _mm_mul_ps(c60, _mm_add_ps(q, off)));
        h = hueSel(_mm_cmplt_ps(h, zero), _mm_add_ps(h, c360), h);
        const __m128 black = _mm_cmpeq_ps(V, zero);
        const __m128 S = _mm_andnot_ps(black, _mm_div_ps(d, hueSel(black, _mm_set1_ps(1.0f), V)));
        const __m128 H = _mm_andnot_ps(black, h);
        _mm_store_ps(&r.V[i], V);
        _mm_store_ps(&r.S[i], S);
        _mm_store_ps(&r.H[i], H);
        // hueRangeOf
        const __m128 lt30 = _mm_cmplt_ps(H, _mm_set1_ps(30.0f));
        const __m128 red = _mm_or_ps(_mm_cmpge_ps(H, _mm_set1_ps(330.0f)), lt30);
        __m128i k = _mm_set1_epi32(5);
        k = hueSelI(_mm_cmplt_ps(H, _mm_set1_ps(270.0f)), _mm_set1_epi32(4), k);
        k = hueSelI(_mm_cmplt_ps(H, _mm_set1_ps(210.0f)), _mm_set1_epi32(3), k);
        k = hueSelI(_mm_cmplt_ps(H, _mm_set1_ps(150.0f)), _mm_set1_epi32(2), k);
        k = hueSelI(_mm_cmplt_ps(H, _mm_set1_ps(90.0f)), _mm_set1_epi32(1), k);
        const __m128 dk = hueAbs(_mm_sub_ps(H, _mm_mul_ps(c60, _mm_cvtepi32_ps(k))));
        const __m128 dr = hueSel(lt30, H, _mm_sub_ps(c360, H));
        _mm_store_ps(&r.d[i], hueSel(red, dr, dk));
        _mm_store_si128(reinterpret_cast<__m128i*>(&r.k[i]), hueSelI(red, _mm_setzero_si128(), k));
    }
}

// The value of slot k (0..5) of the six per-range values f in each lane.
MP_POINT_INLINE __m128 hueRangeValue(const float f[6], __m128i k) {
    __m128 v = _mm_set1_ps(f[5]);
    for (int j = 4; j >= 0; --j)
        v = hueSel(_mm_castsi128_ps(_mm_cmpeq_epi32(k, _mm_set1_epi32(j))), _mm_set1_ps(f[j]), v);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Hue shift: H' = H + the range's angle, back to RGB squares and through the square-root table.

struct HueShift : MP_PointFilterDefaults {
    static constexpr int comboSlot = 6, geometrySlot = 7;
    static constexpr MP_TaskFunc simpleWorker = MP_PointChunkWorker<HueShift>;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        for (int k = 0; k < 6; ++k) c.f[k] = p->p[k][0] * 360.0f - 180.0f;
        MP_JobContext = c;
        return MP_FrameTablePass(MP_HueShiftTableWorker, p, MP_FrameTableJobs());
    }
    // The weight w and the new colour c' of the pixel with samples s (0..1).
    static void shift(const MP_FilterJobContext& c, const float s[3], float* w, float o[3]) {
        const HueRangeForm f = hueRangeForm(s[0] * s[0], s[1] * s[1], s[2] * s[2]);
        float d;
        const int k = hueRangeOf(f.H, &d);
        float h = f.H + c.f[k];
        if (h < 0.0f) h += 360.0f;
        if (h >= 360.0f) h -= 360.0f;
        const int j = (int)(65535.0f - d * 2184.5f);
        float wt;
        switch (k) {
            case 2: wt = MP_ThirdLevelTable[j]; break;
            case 3:
            case 5: wt = MP_CurveLUT[j]; break;
            case 4: wt = MP_FourthLevelTable[j]; break;
            default: wt = 1.0f - d * 0.033333335f; break;
        }
        const float S = f.S < 0.001f ? 0.001f : (f.S > 1.0f ? 1.0f : f.S);
        wt *= MP_LevelTable[(int)(S * 65535.0f)];
        const float V = f.V;
        const float hs = h / 60.0f;
        const float sector = floorf(hs);
        const float fr = hs - sector;
        const float pp = V * (1.0f - S), q = V * (1.0f - fr * S), t = V * (1.0f - (1.0f - fr) * S);
        float c2[3];
        switch ((int)sector) {
            case 0: c2[0] = V, c2[1] = t, c2[2] = pp; break;
            case 1: c2[0] = q, c2[1] = V, c2[2] = pp; break;
            case 2: c2[0] = pp, c2[1] = V, c2[2] = t; break;
            case 3: c2[0] = pp, c2[1] = q, c2[2] = V; break;
            case 4: c2[0] = t, c2[1] = pp, c2[2] = V; break;
            default: c2[0] = V, c2[1] = pp, c2[2] = q; break;
        }
        for (int i = 0; i < 3; ++i) o[i] = MP_FourthLevelTable[(int)(c2[i] * 65535.0f)];
        *w = wt;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        float w, o[3];
        shift(c, s, &w, o);
        for (int i = 0; i < 3; ++i) f[i] = w * o[i] + (1.0f - w) * s[i];
    }
    // The unmixed output of n pixels: shift's steps in SSE2 lanes (the weight tables looked up in
    // a loop of their own). The square-root table holds sqrtf(i x (1/65535)), computed here
    // directly (a correctly rounded square root gives the table's bits).
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        HueRangeChunk r;
        alignas(16) float h2[kHueChunk], wt[kHueChunk], Sc[kHueChunk];
        alignas(16) int j[kHueChunk], js[kHueChunk], o[3][kHueChunk];
        hueRangeChunk(in, n, r);
        const int n4 = hueRound4(n);
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), c360 = _mm_set1_ps(360.0f),
                     c65535 = _mm_set1_ps(65535.0f), small = _mm_set1_ps(0.001f);
        for (int i = 0; i < n4; i += 4) {
            const __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(&r.k[i]));
            __m128 h = _mm_add_ps(_mm_load_ps(&r.H[i]), hueRangeValue(c.f, k));
            h = hueSel(_mm_cmplt_ps(h, zero), _mm_add_ps(h, c360), h);
            h = hueSel(_mm_cmpge_ps(h, c360), _mm_sub_ps(h, c360), h);
            _mm_store_ps(&h2[i], h);
            const __m128 d = _mm_load_ps(&r.d[i]);
            _mm_store_si128(reinterpret_cast<__m128i*>(&j[i]),
                            _mm_cvttps_epi32(_mm_sub_ps(c65535, _mm_mul_ps(d, _mm_set1_ps(2184.5f)))));
            const __m128 S0 = _mm_load_ps(&r.S[i]);
            const __m128 S = hueSel(_mm_cmplt_ps(S0, small), small, hueSel(_mm_cmpgt_ps(S0, one), one, S0));
            _mm_store_ps(&Sc[i], S);
            _mm_store_si128(reinterpret_cast<__m128i*>(&js[i]), _mm_cvttps_epi32(_mm_mul_ps(S, c65535)));
            _mm_store_ps(&wt[i], _mm_sub_ps(one, _mm_mul_ps(d, _mm_set1_ps(0.033333335f))));
        }
        for (int i = 0; i < n; ++i) {
            float w;
            switch (r.k[i]) {
                case 2: w = MP_ThirdLevelTable[j[i]]; break;
                case 3:
                case 5: w = MP_CurveLUT[j[i]]; break;
                case 4: w = MP_FourthLevelTable[j[i]]; break;
                default: w = wt[i]; break;
            }
            wt[i] = w * MP_LevelTable[js[i]];
        }
        for (int i = n; i < n4; ++i) wt[i] = 0.0f;
        const __m128 scale = _mm_set1_ps(MP_SAMPLE_SCALE);
        for (int i = 0; i < n4; i += 4) {
            const __m128 V = _mm_load_ps(&r.V[i]), S = _mm_load_ps(&Sc[i]);
            const __m128 hs = _mm_div_ps(_mm_load_ps(&h2[i]), _mm_set1_ps(60.0f));
            // hs >= 0: the truncation is the floor.
            const __m128i sec = _mm_cvttps_epi32(hs);
            const __m128 fr = _mm_sub_ps(hs, _mm_cvtepi32_ps(sec));
            const __m128 pp = _mm_mul_ps(V, _mm_sub_ps(one, S));
            const __m128 q = _mm_mul_ps(V, _mm_sub_ps(one, _mm_mul_ps(fr, S)));
            const __m128 t = _mm_mul_ps(V, _mm_sub_ps(one, _mm_mul_ps(_mm_sub_ps(one, fr), S)));
            __m128 e[6];
            for (int z = 0; z < 5; ++z) e[z] = _mm_castsi128_ps(_mm_cmpeq_epi32(sec, _mm_set1_epi32(z)));
            // sectors 0..4, any other value the default (V, pp, q)
            const __m128 c0 = hueSel(e[0], V, hueSel(e[1], q, hueSel(_mm_or_ps(e[2], e[3]), pp, hueSel(e[4], t, V))));
            const __m128 c1 = hueSel(e[0], t, hueSel(_mm_or_ps(e[1], e[2]), V, hueSel(e[3], q, pp)));
            const __m128 c2 = hueSel(_mm_or_ps(e[0], e[1]), pp, hueSel(e[2], t, hueSel(_mm_or_ps(e[3], e[4]), V, q)));
            const __m128 cs[3] = {c0, c1, c2};
            const __m128 W = _mm_mul_ps(_mm_load_ps(&wt[i]), c65535);
            const __m128 Wc = _mm_sub_ps(c65535, W);
            for (int z = 0; z < 3; ++z) {
                const __m128 oz = _mm_sqrt_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(cs[z], c65535))), scale));
                const __m128 v = _mm_add_ps(_mm_mul_ps(W, oz), _mm_mul_ps(Wc, _mm_load_ps(&r.s[z][i])));
                _mm_store_si128(reinterpret_cast<__m128i*>(&o[z][i]), _mm_cvttps_epi32(v));
            }
        }
        for (int i = 0; i < n; ++i) {
            out[3 * i] = (u16)o[0][i];
            out[3 * i + 1] = (u16)o[1][i];
            out[3 * i + 2] = (u16)o[2][i];
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Hue exposure: the pixel's colour scaled by (1 + k) L / (L + 0.001), k from the range's amount.

struct HueExpose : MP_PointFilterDefaults {
    static constexpr int comboSlot = 6, geometrySlot = 7;
    static constexpr MP_TaskFunc simpleWorker = MP_PointChunkWorker<HueExpose>;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        for (int k = 0; k < 6; ++k) c.f[k] = p->p[k][0] * 2.0f - 1.0f;
        return MP_SUCCESS;
    }
    // The unmixed output of n pixels: effect's steps and the simple worker's store in SSE2 lanes.
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        HueRangeChunk r;
        alignas(16) int o[3][kHueChunk];
        hueRangeChunk(in, n, r);
        const int n4 = hueRound4(n);
        const Params* p = c.params;
        const __m128 lr = _mm_set1_ps(p->lumr), lg = _mm_set1_ps(p->lumg), lb = _mm_set1_ps(p->lumb);
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), c65535 = _mm_set1_ps(65535.0f);
        for (int i = 0; i < n4; i += 4) {
            const __m128 s[3] = {_mm_load_ps(&r.s[0][i]), _mm_load_ps(&r.s[1][i]), _mm_load_ps(&r.s[2][i])};
            const __m128 L = _mm_add_ps(_mm_add_ps(_mm_mul_ps(s[0], lr), _mm_mul_ps(s[1], lg)), _mm_mul_ps(s[2], lb));
            const __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(&r.k[i]));
            __m128 w = _mm_sub_ps(one, _mm_mul_ps(_mm_load_ps(&r.d[i]), _mm_set1_ps(0.0333333f)));
            w = hueSel(_mm_cmplt_ps(w, zero), zero, w);
            const __m128 kk = _mm_mul_ps(_mm_mul_ps(_mm_sqrt_ps(w), _mm_load_ps(&r.S[i])), hueRangeValue(c.f, k));
            const __m128 F = _mm_div_ps(_mm_mul_ps(_mm_add_ps(one, kk), L), _mm_add_ps(L, _mm_set1_ps(0.001f)));
            for (int z = 0; z < 3; ++z) {
                // MP_FrameClamp01: v > 0 ? (v < 1 ? v : 1) : 0 (NaN gives 0), applied twice.
                __m128 v = _mm_mul_ps(s[z], F);
                for (int rep = 0; rep < 2; ++rep)
                    v = _mm_and_ps(_mm_cmpgt_ps(v, zero), hueSel(_mm_cmplt_ps(v, one), v, one));
                _mm_store_si128(reinterpret_cast<__m128i*>(&o[z][i]), _mm_cvttps_epi32(_mm_mul_ps(v, c65535)));
            }
        }
        for (int i = 0; i < n; ++i) {
            out[3 * i] = (u16)o[0][i];
            out[3 * i + 1] = (u16)o[1][i];
            out[3 * i + 2] = (u16)o[2][i];
        }
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        const Params* p = c.params;
        const float L = s[0] * p->lumr + s[1] * p->lumg + s[2] * p->lumb;
        const HueRangeForm hf = hueRangeForm(s[0] * s[0], s[1] * s[1], s[2] * s[2]);
        float d;
        const int k = hueRangeOf(hf.H, &d);
        float w = 1.0f - d * 0.0333333f;
        if (w < 0.0f) w = 0.0f;
        const float kk = sqrtf(w) * hf.S * c.f[k];
        const float F = (1.0f + kk) * L / (L + 0.001f);
        for (int i = 0; i < 3; ++i) f[i] = MP_FrameClamp01(s[i] * F);
    }
};

}  // namespace

int MP_calcPixelHueShift(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<HueShift>(width, height, src, dst, params);
}

int MP_calcPixelHueExpose(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<HueExpose>(width, height, src, dst, params);
}
