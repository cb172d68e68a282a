// Hue range filters: six hue ranges of 60 degrees around red, yellow, green, cyan, blue and
// violet, each turned by its own angle (hue shift) or brightened by its own amount (hue
// exposure). Hue and saturation are measured on the squared samples; a pixel's share of the
// effect is largest at its range's centre and grows with the saturation. Point filters on the
// frame: each output pixel depends only on the same source pixel.
#include <cmath>
#include <cstring>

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

// The hue shift's weight tables x^0.8, x^0.6, x^0.1 and the square roots: the same values as
// MP_HueShiftTableWorker's, filled once (they depend on no setting) and kept apart from the shared
// tables that other drivers overwrite.
// g_hueShiftWeight holds the weight tables of ranges 2 (x^0.8), 3 and 5 (x^0.6) and 4 (sqrt) one
// after the other, so the rows look a weight up without branching on the range.
float g_hueShiftWeight[3][65536], g_hueShiftPow01[65536];
float (&g_hueShiftPow08)[65536] = g_hueShiftWeight[0];
float (&g_hueShiftPow06)[65536] = g_hueShiftWeight[1];
bool g_hueShiftTablesFilled = false;

void hueShiftOwnTableWorker(TaskFuncParams job) {
    for (u32 i = job.ystart; i < job.yend && i < 65536; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        g_hueShiftPow01[i] = powf(x, 0.1f);
        g_hueShiftPow06[i] = powf(x, 0.6f);
        g_hueShiftPow08[i] = powf(x, 0.8f);
        MP_FourthLevelTable[i] = sqrtf(x);
        g_hueShiftWeight[2][i] = sqrtf(x);
    }
}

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
// pixels of a chunk, eight at a time in vector lanes (two SSE2 registers in the baseline build,
// one AVX register in the AVX2 build): every candidate of a branch is computed and the branch's
// one selected, with the same operations in the same order, so the same bits. The arrays are
// padded to a multiple of eight with black pixels.
typedef float HueF __attribute__((vector_size(32)));
typedef int HueI __attribute__((vector_size(32)));
constexpr int kHueLanes = 8;
constexpr int kHueChunk = MP_POINT_CHUNK;
struct HueRangeChunk {
    alignas(32) float s[3][kHueChunk];
    alignas(32) float H[kHueChunk], S[kHueChunk], V[kHueChunk], d[kHueChunk];
    alignas(32) int k[kHueChunk];
};

MP_POINT_INLINE HueF hueSet(float x) { return HueF{x, x, x, x, x, x, x, x}; }
MP_POINT_INLINE HueI hueSetI(int x) { return HueI{x, x, x, x, x, x, x, x}; }
MP_POINT_INLINE HueF hueLoad(const float* p) {
    HueF v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
MP_POINT_INLINE HueI hueLoadI(const int* p) {
    HueI v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
MP_POINT_INLINE void hueStore(float* p, HueF v) { std::memcpy(p, &v, sizeof v); }
MP_POINT_INLINE void hueStoreI(int* p, HueI v) { std::memcpy(p, &v, sizeof v); }
MP_POINT_INLINE HueF hueSel(HueI m, HueF a, HueF b) { return m ? a : b; }
MP_POINT_INLINE HueI hueSelI(HueI m, HueI a, HueI b) { return m ? a : b; }
MP_POINT_INLINE HueF hueAbs(HueF v) { return (HueF)((HueI)v & hueSetI(0x7FFFFFFF)); }
MP_POINT_INLINE HueI hueTrunc(HueF v) { return __builtin_convertvector(v, HueI); }
MP_POINT_INLINE HueF hueFloat(HueI v) { return __builtin_convertvector(v, HueF); }
MP_POINT_INLINE int hueRound(int n) { return (n + kHueLanes - 1) & ~(kHueLanes - 1); }

MP_POINT_INLINE void hueRangeChunk(const u16* __restrict in, int n, HueRangeChunk& r) {
    for (int i = 0; i < n; ++i) {
        r.s[0][i] = in[3 * i] * MP_SAMPLE_SCALE;
        r.s[1][i] = in[3 * i + 1] * MP_SAMPLE_SCALE;
        r.s[2][i] = in[3 * i + 2] * MP_SAMPLE_SCALE;
    }
    const int n8 = hueRound(n);
    for (int i = n; i < n8; ++i) r.s[0][i] = r.s[1][i] = r.s[2][i] = 0.0f;
    const HueF zero = hueSet(0.0f), c360 = hueSet(360.0f), c60 = hueSet(60.0f);
    for (int i = 0; i < n8; i += kHueLanes) {
        const HueF s0 = hueLoad(&r.s[0][i]), s1 = hueLoad(&r.s[1][i]), s2 = hueLoad(&r.s[2][i]);
        const HueF R2 = s0 * s0, G2 = s1 * s1, B2 = s2 * s2;
        // MP_MaxF(a, b) = a >= b ? a : b, MP_MinF(a, b) = b >= a ? a : b
        const HueF gb = hueSel(G2 >= B2, G2, B2);
        const HueF V = hueSel(R2 >= gb, R2, gb);
        const HueF gbm = hueSel(B2 >= G2, G2, B2);
        const HueF m = hueSel(gbm >= R2, R2, gbm);
        const HueF d0 = V - m;
        const HueF d = hueSel(d0 <= zero, hueSet(0.001f), d0);
        // One quotient: the numerator and offset of the branch taken, then 60 x (q) or
        // 60 x (q + offset).
        const HueI isR = R2 == V, isG = G2 == V;
        const HueF num = hueSel(isR, G2 - B2, hueSel(isG, B2 - R2, R2 - G2));
        const HueF q = num / d;
        const HueF off = hueSel(isG, hueSet(2.0f), hueSet(4.0f));
        HueF h = hueSel(isR, c60 * q, c60 * (q + off));
        h = hueSel(h < zero, h + c360, h);
        const HueI black = V == zero;
        const HueF S = hueSel(black, zero, d / hueSel(black, hueSet(1.0f), V));
        const HueF H = hueSel(black, zero, h);
        hueStore(&r.V[i], V);
        hueStore(&r.S[i], S);
        hueStore(&r.H[i], H);
        // hueRangeOf
        const HueI lt30 = H < hueSet(30.0f);
        const HueI red = (H >= hueSet(330.0f)) | lt30;
        HueI k = hueSetI(5);
        k = hueSelI(H < hueSet(270.0f), hueSetI(4), k);
        k = hueSelI(H < hueSet(210.0f), hueSetI(3), k);
        k = hueSelI(H < hueSet(150.0f), hueSetI(2), k);
        k = hueSelI(H < hueSet(90.0f), hueSetI(1), k);
        const HueF dk = hueAbs(H - c60 * hueFloat(k));
        const HueF dr = hueSel(lt30, H, c360 - H);
        hueStore(&r.d[i], hueSel(red, dr, dk));
        hueStoreI(&r.k[i], hueSelI(red, hueSetI(0), k));
    }
}

// The value of slot k (0..5) of the six per-range values f in each lane.
MP_POINT_INLINE HueF hueRangeValue(const float f[6], HueI k) {
    HueF v = hueSet(f[5]);
    for (int j = 4; j >= 0; --j) v = hueSel(k == hueSetI(j), hueSet(f[j]), v);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Hue shift: H' = H + the range's angle, back to RGB squares and through the square-root table.

struct HueShift : MP_PointFilterDefaults {
    static constexpr int comboSlot = 6, geometrySlot = 7;
    static constexpr MP_TaskFunc simpleWorker = MP_PointChunkWorker<HueShift>;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        for (int k = 0; k < 6; ++k) c.f[k] = p->p[k][0] * 360.0f - 180.0f;
        if (g_hueShiftTablesFilled) return MP_SUCCESS;
        MP_JobContext = c;
        const int rc = MP_FrameTablePass(hueShiftOwnTableWorker, p, MP_FrameTableJobs());
        g_hueShiftTablesFilled = rc == MP_SUCCESS;
        return rc;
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
            case 2: wt = g_hueShiftPow08[j]; break;
            case 3:
            case 5: wt = g_hueShiftPow06[j]; break;
            case 4: wt = MP_FourthLevelTable[j]; break;
            default: wt = 1.0f - d * 0.033333335f; break;
        }
        const float S = f.S < 0.001f ? 0.001f : (f.S > 1.0f ? 1.0f : f.S);
        wt *= g_hueShiftPow01[(int)(S * 65535.0f)];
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
    // The unmixed output of n pixels: shift's steps in vector lanes (the weight tables looked up in
    // a loop of their own). The square-root table holds sqrtf(i x (1/65535)), computed here
    // directly (a correctly rounded square root gives the table's bits).
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        HueRangeChunk r;
        alignas(32) float h2[kHueChunk], wt[kHueChunk], Sc[kHueChunk], o[3][kHueChunk];
        alignas(32) int j[kHueChunk], js[kHueChunk];
        hueRangeChunk(in, n, r);
        const int n8 = hueRound(n);
        const HueF zero = hueSet(0.0f), one = hueSet(1.0f), c360 = hueSet(360.0f), c65535 = hueSet(65535.0f),
                   small = hueSet(0.001f);
        for (int i = 0; i < n8; i += kHueLanes) {
            HueF h = hueLoad(&r.H[i]) + hueRangeValue(c.f, hueLoadI(&r.k[i]));
            h = hueSel(h < zero, h + c360, h);
            h = hueSel(h >= c360, h - c360, h);
            hueStore(&h2[i], h);
            const HueF d = hueLoad(&r.d[i]);
            hueStoreI(&j[i], hueTrunc(c65535 - d * hueSet(2184.5f)));
            const HueF S0 = hueLoad(&r.S[i]);
            const HueF S = hueSel(S0 < small, small, hueSel(S0 > one, one, S0));
            hueStore(&Sc[i], S);
            hueStoreI(&js[i], hueTrunc(S * c65535));
            hueStore(&wt[i], one - d * hueSet(0.033333335f));
        }
        // The weight of ranges 2..5 from their table (ranges 0 and 1 keep the linear weight),
        // times the saturation's power.
        const HueI kBase[6] = {hueSetI(0), hueSetI(0), hueSetI(0), hueSetI(65536), hueSetI(2 * 65536), hueSetI(65536)};
        alignas(32) float tw[kHueChunk], ts[kHueChunk];
        for (int i = 0; i < n8; i += kHueLanes) {
            const HueI k = hueLoadI(&r.k[i]);
            HueI base = kBase[5];
            for (int z = 4; z >= 0; --z) base = hueSelI(k == hueSetI(z), kBase[z], base);
            hueStoreI(&j[i], hueLoadI(&j[i]) + base);
        }
        const float* weights = &g_hueShiftWeight[0][0];
        for (int i = 0; i < n; ++i) {
            tw[i] = weights[j[i]];
            ts[i] = g_hueShiftPow01[js[i]];
        }
        for (int i = n; i < n8; ++i) tw[i] = ts[i] = 0.0f;
        for (int i = 0; i < n8; i += kHueLanes) {
            const HueI linear = hueLoadI(&r.k[i]) < hueSetI(2);
            hueStore(&wt[i], hueSel(linear, hueLoad(&wt[i]), hueLoad(&tw[i])) * hueLoad(&ts[i]));
        }
        for (int i = n; i < n8; ++i) wt[i] = 0.0f;
        const HueF scale = hueSet(MP_SAMPLE_SCALE);
        for (int i = 0; i < n8; i += kHueLanes) {
            const HueF V = hueLoad(&r.V[i]), S = hueLoad(&Sc[i]);
            const HueF hs = hueLoad(&h2[i]) / hueSet(60.0f);
            // hs >= 0: the truncation is the floor.
            const HueI sec = hueTrunc(hs);
            const HueF fr = hs - hueFloat(sec);
            const HueF pp = V * (one - S), q = V * (one - fr * S), t = V * (one - (one - fr) * S);
            HueI e[5];
            for (int z = 0; z < 5; ++z) e[z] = sec == hueSetI(z);
            // sectors 0..4, any other value the default (V, pp, q)
            const HueF c0 = hueSel(e[0], V, hueSel(e[1], q, hueSel(e[2] | e[3], pp, hueSel(e[4], t, V))));
            const HueF c1 = hueSel(e[0], t, hueSel(e[1] | e[2], V, hueSel(e[3], q, pp)));
            const HueF c2 = hueSel(e[0] | e[1], pp, hueSel(e[2], t, hueSel(e[3] | e[4], V, q)));
            // The square-root table's argument i x (1/65535); the root in a loop of its own.
            hueStore(&o[0][i], hueFloat(hueTrunc(c0 * c65535)) * scale);
            hueStore(&o[1][i], hueFloat(hueTrunc(c1 * c65535)) * scale);
            hueStore(&o[2][i], hueFloat(hueTrunc(c2 * c65535)) * scale);
        }
        for (int z = 0; z < 3; ++z)
            for (int i = 0; i < n8; ++i) o[z][i] = sqrtf(o[z][i]);
        for (int i = 0; i < n8; i += kHueLanes) {
            const HueF W = hueLoad(&wt[i]) * c65535;
            const HueF Wc = c65535 - W;
            for (int z = 0; z < 3; ++z)
                hueStoreI(reinterpret_cast<int*>(&o[z][i]), hueTrunc(W * hueLoad(&o[z][i]) + Wc * hueLoad(&r.s[z][i])));
        }
        const int* oi[3] = {reinterpret_cast<const int*>(o[0]), reinterpret_cast<const int*>(o[1]),
                            reinterpret_cast<const int*>(o[2])};
        for (int i = 0; i < n; ++i) {
            out[3 * i] = (u16)oi[0][i];
            out[3 * i + 1] = (u16)oi[1][i];
            out[3 * i + 2] = (u16)oi[2][i];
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
    // The unmixed output of n pixels: effect's steps and the simple worker's store in vector lanes.
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        HueRangeChunk r;
        alignas(32) float w[kHueChunk];
        alignas(32) int o[3][kHueChunk];
        hueRangeChunk(in, n, r);
        const int n8 = hueRound(n);
        const Params* p = c.params;
        const HueF lr = hueSet(p->lumr), lg = hueSet(p->lumg), lb = hueSet(p->lumb);
        const HueF zero = hueSet(0.0f), one = hueSet(1.0f), c65535 = hueSet(65535.0f);
        for (int i = 0; i < n8; i += kHueLanes) {
            const HueF wi = one - hueLoad(&r.d[i]) * hueSet(0.0333333f);
            hueStore(&w[i], hueSel(wi < zero, zero, wi));
        }
        for (int i = 0; i < n8; ++i) w[i] = sqrtf(w[i]);
        for (int i = 0; i < n8; i += kHueLanes) {
            const HueF s[3] = {hueLoad(&r.s[0][i]), hueLoad(&r.s[1][i]), hueLoad(&r.s[2][i])};
            const HueF L = s[0] * lr + s[1] * lg + s[2] * lb;
            const HueF kk = hueLoad(&w[i]) * hueLoad(&r.S[i]) * hueRangeValue(c.f, hueLoadI(&r.k[i]));
            const HueF F = (one + kk) * L / (L + hueSet(0.001f));
            for (int z = 0; z < 3; ++z) {
                // MP_FrameClamp01: v > 0 ? (v < 1 ? v : 1) : 0 (NaN gives 0), applied twice.
                HueF v = s[z] * F;
                for (int rep = 0; rep < 2; ++rep) v = hueSel(v > zero, hueSel(v < one, v, one), zero);
                hueStoreI(&o[z][i], hueTrunc(v * c65535));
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
