// Hue range filters: six hue ranges of 60 degrees around red, yellow, green, cyan, blue and
// violet, each turned by its own angle (hue shift) or brightened by its own amount (hue
// exposure). Hue and saturation are measured on the squared samples; a pixel's share of the
// effect is largest at its range's centre and grows with the saturation. Point filters on the
// frame: each output pixel depends only on the same source pixel.
#include <cmath>

#include "core/mp_helpers.h"
#include "filters/colour/mp_colour.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_lanes.h"
#include "filters/enhance/mp_point_raw.h"
#include "framework/mp_frame.h"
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
constexpr int kHueChunk = MP_POINT_CHUNK;
struct HueRangeChunk {
    alignas(32) float s[3][kHueChunk];
    alignas(32) float H[kHueChunk], S[kHueChunk], V[kHueChunk], d[kHueChunk];
    alignas(32) int k[kHueChunk];
};

MP_POINT_INLINE void hueRangeChunk(const u16* __restrict in, int n, HueRangeChunk& r) {
    for (int i = 0; i < n; ++i) {
        r.s[0][i] = in[3 * i] * MP_SAMPLE_SCALE;
        r.s[1][i] = in[3 * i + 1] * MP_SAMPLE_SCALE;
        r.s[2][i] = in[3 * i + 2] * MP_SAMPLE_SCALE;
    }
    const int n8 = MP_LaneRound(n);
    for (int i = n; i < n8; ++i) r.s[0][i] = r.s[1][i] = r.s[2][i] = 0.0f;
    const MP_LaneF zero = MP_LaneSet(0.0f), c360 = MP_LaneSet(360.0f), c60 = MP_LaneSet(60.0f);
    for (int i = 0; i < n8; i += MP_LANES) {
        const MP_LaneF s0 = MP_LaneLoad(&r.s[0][i]), s1 = MP_LaneLoad(&r.s[1][i]), s2 = MP_LaneLoad(&r.s[2][i]);
        const MP_LaneF R2 = s0 * s0, G2 = s1 * s1, B2 = s2 * s2;
        // MP_MaxF(a, b) = a >= b ? a : b, MP_MinF(a, b) = b >= a ? a : b
        const MP_LaneF gb = MP_LaneSel(G2 >= B2, G2, B2);
        const MP_LaneF V = MP_LaneSel(R2 >= gb, R2, gb);
        const MP_LaneF gbm = MP_LaneSel(B2 >= G2, G2, B2);
        const MP_LaneF m = MP_LaneSel(gbm >= R2, R2, gbm);
        const MP_LaneF d0 = V - m;
        const MP_LaneF d = MP_LaneSel(d0 <= zero, MP_LaneSet(0.001f), d0);
        // One quotient: the numerator and offset of the branch taken, then 60 x (q) or
        // 60 x (q + offset).
        const MP_LaneI isR = R2 == V, isG = G2 == V;
        const MP_LaneF num = MP_LaneSel(isR, G2 - B2, MP_LaneSel(isG, B2 - R2, R2 - G2));
        const MP_LaneF q = num / d;
        const MP_LaneF off = MP_LaneSel(isG, MP_LaneSet(2.0f), MP_LaneSet(4.0f));
        MP_LaneF h = MP_LaneSel(isR, c60 * q, c60 * (q + off));
        h = MP_LaneSel(h < zero, h + c360, h);
        const MP_LaneI black = V == zero;
        const MP_LaneF S = MP_LaneSel(black, zero, d / MP_LaneSel(black, MP_LaneSet(1.0f), V));
        const MP_LaneF H = MP_LaneSel(black, zero, h);
        MP_LaneStore(&r.V[i], V);
        MP_LaneStore(&r.S[i], S);
        MP_LaneStore(&r.H[i], H);
        // hueRangeOf
        const MP_LaneI lt30 = H < MP_LaneSet(30.0f);
        const MP_LaneI red = (H >= MP_LaneSet(330.0f)) | lt30;
        MP_LaneI k = MP_LaneSetI(5);
        k = MP_LaneSelI(H < MP_LaneSet(270.0f), MP_LaneSetI(4), k);
        k = MP_LaneSelI(H < MP_LaneSet(210.0f), MP_LaneSetI(3), k);
        k = MP_LaneSelI(H < MP_LaneSet(150.0f), MP_LaneSetI(2), k);
        k = MP_LaneSelI(H < MP_LaneSet(90.0f), MP_LaneSetI(1), k);
        const MP_LaneF dk = MP_LaneAbs(H - c60 * MP_LaneFloat(k));
        const MP_LaneF dr = MP_LaneSel(lt30, H, c360 - H);
        MP_LaneStore(&r.d[i], MP_LaneSel(red, dr, dk));
        MP_LaneStoreI(&r.k[i], MP_LaneSelI(red, MP_LaneSetI(0), k));
    }
}

// The value of slot k (0..5) of the six per-range values f in each lane.
MP_POINT_INLINE MP_LaneF hueRangeValue(const float f[6], MP_LaneI k) {
    MP_LaneF v = MP_LaneSet(f[5]);
    for (int j = 4; j >= 0; --j) v = MP_LaneSel(k == MP_LaneSetI(j), MP_LaneSet(f[j]), v);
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
        const int n8 = MP_LaneRound(n);
        const MP_LaneF zero = MP_LaneSet(0.0f), one = MP_LaneSet(1.0f), c360 = MP_LaneSet(360.0f), c65535 = MP_LaneSet(65535.0f),
                   small = MP_LaneSet(0.001f);
        for (int i = 0; i < n8; i += MP_LANES) {
            MP_LaneF h = MP_LaneLoad(&r.H[i]) + hueRangeValue(c.f, MP_LaneLoadI(&r.k[i]));
            h = MP_LaneSel(h < zero, h + c360, h);
            h = MP_LaneSel(h >= c360, h - c360, h);
            MP_LaneStore(&h2[i], h);
            const MP_LaneF d = MP_LaneLoad(&r.d[i]);
            MP_LaneStoreI(&j[i], MP_LaneTrunc(c65535 - d * MP_LaneSet(2184.5f)));
            const MP_LaneF S0 = MP_LaneLoad(&r.S[i]);
            const MP_LaneF S = MP_LaneSel(S0 < small, small, MP_LaneSel(S0 > one, one, S0));
            MP_LaneStore(&Sc[i], S);
            MP_LaneStoreI(&js[i], MP_LaneTrunc(S * c65535));
            MP_LaneStore(&wt[i], one - d * MP_LaneSet(0.033333335f));
        }
        // The weight of ranges 2..5 from their table (ranges 0 and 1 keep the linear weight),
        // times the saturation's power.
        const MP_LaneI kBase[6] = {MP_LaneSetI(0), MP_LaneSetI(0), MP_LaneSetI(0), MP_LaneSetI(65536), MP_LaneSetI(2 * 65536), MP_LaneSetI(65536)};
        alignas(32) float tw[kHueChunk], ts[kHueChunk];
        for (int i = 0; i < n8; i += MP_LANES) {
            const MP_LaneI k = MP_LaneLoadI(&r.k[i]);
            MP_LaneI base = kBase[5];
            for (int z = 4; z >= 0; --z) base = MP_LaneSelI(k == MP_LaneSetI(z), kBase[z], base);
            MP_LaneStoreI(&j[i], MP_LaneLoadI(&j[i]) + base);
        }
        const float* weights = &g_hueShiftWeight[0][0];
        for (int i = 0; i < n; ++i) {
            tw[i] = weights[j[i]];
            ts[i] = g_hueShiftPow01[js[i]];
        }
        for (int i = n; i < n8; ++i) tw[i] = ts[i] = 0.0f;
        for (int i = 0; i < n8; i += MP_LANES) {
            const MP_LaneI linear = MP_LaneLoadI(&r.k[i]) < MP_LaneSetI(2);
            MP_LaneStore(&wt[i], MP_LaneSel(linear, MP_LaneLoad(&wt[i]), MP_LaneLoad(&tw[i])) * MP_LaneLoad(&ts[i]));
        }
        for (int i = n; i < n8; ++i) wt[i] = 0.0f;
        const MP_LaneF scale = MP_LaneSet(MP_SAMPLE_SCALE);
        for (int i = 0; i < n8; i += MP_LANES) {
            const MP_LaneF V = MP_LaneLoad(&r.V[i]), S = MP_LaneLoad(&Sc[i]);
            const MP_LaneF hs = MP_LaneLoad(&h2[i]) / MP_LaneSet(60.0f);
            // hs >= 0: the truncation is the floor.
            const MP_LaneI sec = MP_LaneTrunc(hs);
            const MP_LaneF fr = hs - MP_LaneFloat(sec);
            const MP_LaneF pp = V * (one - S), q = V * (one - fr * S), t = V * (one - (one - fr) * S);
            MP_LaneI e[5];
            for (int z = 0; z < 5; ++z) e[z] = sec == MP_LaneSetI(z);
            // sectors 0..4, any other value the default (V, pp, q)
            const MP_LaneF c0 = MP_LaneSel(e[0], V, MP_LaneSel(e[1], q, MP_LaneSel(e[2] | e[3], pp, MP_LaneSel(e[4], t, V))));
            const MP_LaneF c1 = MP_LaneSel(e[0], t, MP_LaneSel(e[1] | e[2], V, MP_LaneSel(e[3], q, pp)));
            const MP_LaneF c2 = MP_LaneSel(e[0] | e[1], pp, MP_LaneSel(e[2], t, MP_LaneSel(e[3] | e[4], V, q)));
            // The square-root table's argument i x (1/65535); the root in a loop of its own.
            MP_LaneStore(&o[0][i], MP_LaneFloat(MP_LaneTrunc(c0 * c65535)) * scale);
            MP_LaneStore(&o[1][i], MP_LaneFloat(MP_LaneTrunc(c1 * c65535)) * scale);
            MP_LaneStore(&o[2][i], MP_LaneFloat(MP_LaneTrunc(c2 * c65535)) * scale);
        }
        for (int z = 0; z < 3; ++z)
            for (int i = 0; i < n8; ++i) o[z][i] = sqrtf(o[z][i]);
        for (int i = 0; i < n8; i += MP_LANES) {
            const MP_LaneF W = MP_LaneLoad(&wt[i]) * c65535;
            const MP_LaneF Wc = c65535 - W;
            for (int z = 0; z < 3; ++z)
                MP_LaneStoreI(reinterpret_cast<int*>(&o[z][i]), MP_LaneTrunc(W * MP_LaneLoad(&o[z][i]) + Wc * MP_LaneLoad(&r.s[z][i])));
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
        const int n8 = MP_LaneRound(n);
        const Params* p = c.params;
        const MP_LaneF lr = MP_LaneSet(p->lumr), lg = MP_LaneSet(p->lumg), lb = MP_LaneSet(p->lumb);
        const MP_LaneF zero = MP_LaneSet(0.0f), one = MP_LaneSet(1.0f), c65535 = MP_LaneSet(65535.0f);
        for (int i = 0; i < n8; i += MP_LANES) {
            const MP_LaneF wi = one - MP_LaneLoad(&r.d[i]) * MP_LaneSet(0.0333333f);
            MP_LaneStore(&w[i], MP_LaneSel(wi < zero, zero, wi));
        }
        for (int i = 0; i < n8; ++i) w[i] = sqrtf(w[i]);
        for (int i = 0; i < n8; i += MP_LANES) {
            const MP_LaneF s[3] = {MP_LaneLoad(&r.s[0][i]), MP_LaneLoad(&r.s[1][i]), MP_LaneLoad(&r.s[2][i])};
            const MP_LaneF L = s[0] * lr + s[1] * lg + s[2] * lb;
            const MP_LaneF kk = MP_LaneLoad(&w[i]) * MP_LaneLoad(&r.S[i]) * hueRangeValue(c.f, MP_LaneLoadI(&r.k[i]));
            const MP_LaneF F = (one + kk) * L / (L + MP_LaneSet(0.001f));
            for (int z = 0; z < 3; ++z) {
                // MP_FrameClamp01: v > 0 ? (v < 1 ? v : 1) : 0 (NaN gives 0), applied twice.
                MP_LaneF v = s[z] * F;
                for (int rep = 0; rep < 2; ++rep) v = MP_LaneSel(v > zero, MP_LaneSel(v < one, v, one), zero);
                MP_LaneStoreI(&o[z][i], MP_LaneTrunc(v * c65535));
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
