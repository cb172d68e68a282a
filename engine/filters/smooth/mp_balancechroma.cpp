// Chroma balance: a few iterations take from each channel in proportion to its square (the
// dominant channel loses most) and restore the pixel's luminance after each step; then all
// three channels are bent through a logarithmic tone curve that keeps their sum. Dark pixels
// (luminance below 1/15) are treated only partly.
#include <cmath>

#include "filters/enhance/mp_point_raw.h"
#include "filters/frame/mp_frame.h"
#include "filters/smooth/mp_smooth.h"

namespace {

// Context: f[0] s, f[1] e, f[2] c, f[3..5] lumr, lumg, lumb; i[0] n.
MP_POINT_INLINE float minF(float a, float b) { return a < b ? a : b; }
MP_POINT_INLINE float maxF(float a, float b) { return a > b ? a : b; }

void balanceChromaTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float e = c.f[1], k = c.f[2];
    for (u32 i = job.ystart; i < job.yend; ++i)
        MP_ValueTable[i] = powf(logf((float)i * MP_SAMPLE_SCALE + 1.0f), e) * k;
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
}

inline int tableIndex(float v) {
    const int i = (int)(v * 65535.0f);
    return i < 0 ? 0 : (i > 65535 ? 65535 : i);
}

// One pixel (R, G, B in 0..1) through the iterations, the tone curve and the masking curve; the
// chunk worker below runs the same operations pixel by pixel in lanes.
inline void chromaPixel(const MP_FilterJobContext& c, const float S[3], float f[3]) {
    const float lr = c.f[3], lg = c.f[4], lb = c.f[5], s = c.f[0];
    const float lum0 = S[1] * lg + S[0] * lr + S[2] * lb;
    const float v = minF(lum0 * 15.0f, 1.0f);
    const int ci = tableIndex(lum0);
    float r = S[0], g = S[1], b = S[2];
    for (int it = 0; it < c.i[0]; ++it) {
        const float l = g * lg + r * lr + b * lb;
        const float r2 = r * r + 0.001f, g2 = g * g + 0.001f, b2 = b * b + 0.001f;
        const float F = sqrtf((1.0f - l) / (g2 * g2 + r2 * r2 + b2 * b2)) * s;
        const float r1 = maxF(r - F * r2, 0.001f), g1 = maxF(g - F * g2, 0.001f), b1 = maxF(b - F * b2, 0.001f);
        const float l1 = g1 * lg + r1 * lr + b1 * lb;
        const float q = l * v / l1;
        const float nv = 1.0f - v;
        r = minF(r1 * q + nv * r, 1.0f);
        g = minF(g1 * q + nv * g, 1.0f);
        b = minF(b1 * q + nv * b, 1.0f);
    }
    const float tr = MP_ValueTable[tableIndex(r)], tg = MP_ValueTable[tableIndex(g)], tb = MP_ValueTable[tableIndex(b)];
    const float sum = tg + tr + tb;
    const float k = sum > 0.0f ? (g + r + b) / sum : 1.0f;
    const float m = MP_CurveLUT[ci];
    f[0] = (1.0f - m) * S[0] + m * minF(tr * k, 1.0f);
    f[1] = (1.0f - m) * S[1] + m * minF(tg * k, 1.0f);
    f[2] = (1.0f - m) * S[2] + m * minF(tb * k, 1.0f);
}

struct BalanceChroma : MP_PointFilterDefaults {
    static constexpr int comboSlot = 3, geometrySlot = 4;
    static constexpr int progressEvery = 1;
    static constexpr MP_TaskFunc simpleWorker = MP_PointChunkWorkerWide<BalanceChroma>;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float s = p->p[0][0] * 0.1f;
        const int n = (int)(p->p[1][0] * 19.0f + 0.1f) + 1;
        const float e = ((s * 1.5f * (float)n / 20.0f + 0.5f) - 0.375f) * 10.0f;
        c.f[0] = s;
        c.f[1] = e;
        c.f[2] = 1.0f / powf(logf(2.0f), e);
        c.f[3] = p->lumr;
        c.f[4] = p->lumg;
        c.f[5] = p->lumb;
        c.i[0] = n < 1 ? 1 : (n > 20 ? 20 : n);
        MP_JobContext = c;
        return MP_FrameTablePass(balanceChromaTableWorker, p, MP_FrameAllThreadJobs());
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) { chromaPixel(c, s, f); }
    // The iterations of a chunk run over all its pixels side by side.
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out,
                                      int n) {
        const float lr = c.f[3], lg = c.f[4], lb = c.f[5], s = c.f[0];
        alignas(32) float S0[MP_POINT_CHUNK], S1[MP_POINT_CHUNK], S2[MP_POINT_CHUNK];
        alignas(32) float R[MP_POINT_CHUNK], G[MP_POINT_CHUNK], B[MP_POINT_CHUNK], V[MP_POINT_CHUNK];
        alignas(32) int CI[MP_POINT_CHUNK];
        for (int i = 0; i < n; ++i) {
            S0[i] = in[3 * i] * MP_SAMPLE_SCALE;
            S1[i] = in[3 * i + 1] * MP_SAMPLE_SCALE;
            S2[i] = in[3 * i + 2] * MP_SAMPLE_SCALE;
            const float lum0 = S1[i] * lg + S0[i] * lr + S2[i] * lb;
            V[i] = minF(lum0 * 15.0f, 1.0f);
            CI[i] = tableIndex(lum0);
            R[i] = S0[i];
            G[i] = S1[i];
            B[i] = S2[i];
        }
        // The iterations over all pixels of the chunk side by side: the operations of
        // chromaPixel in the same order (min and max as its selects, sqrt and division exact),
        // written as plain loops that the compiler vectorises (4 lanes in the baseline build,
        // 8 in the AVX2 build, 16 in the AVX-512 build), so the same bits. Each iteration is
        // cut into three loops with one division or square root each: in one loop the chain
        // of a lane group (division, root, division) is so long that the processor's queue
        // fills with its waiting operations before the next group starts, while short loops
        // keep many divisions in flight.
        alignas(32) float L[MP_POINT_CHUNK], Q[MP_POINT_CHUNK], LV[MP_POINT_CHUNK], L1[MP_POINT_CHUNK];
        alignas(32) float R1[MP_POINT_CHUNK], G1[MP_POINT_CHUNK], B1[MP_POINT_CHUNK];
        for (int it = 0; it < c.i[0]; ++it) {
            for (int i = 0; i < n; ++i) {
                const float r = R[i], g = G[i], b = B[i];
                const float l = g * lg + r * lr + b * lb;
                const float r2 = r * r + 0.001f, g2 = g * g + 0.001f, b2 = b * b + 0.001f;
                L[i] = l;
                Q[i] = (1.0f - l) / (g2 * g2 + r2 * r2 + b2 * b2);
            }
            for (int i = 0; i < n; ++i) {
                const float r = R[i], g = G[i], b = B[i];
                const float r2 = r * r + 0.001f, g2 = g * g + 0.001f, b2 = b * b + 0.001f;
                const float F = sqrtf(Q[i]) * s;
                const float r1 = maxF(r - F * r2, 0.001f), g1 = maxF(g - F * g2, 0.001f),
                            b1 = maxF(b - F * b2, 0.001f);
                R1[i] = r1, G1[i] = g1, B1[i] = b1;
                L1[i] = g1 * lg + r1 * lr + b1 * lb;
                LV[i] = L[i] * V[i];
            }
            for (int i = 0; i < n; ++i) {
                const float q = LV[i] / L1[i];
                const float nv = 1.0f - V[i];
                R[i] = minF(R1[i] * q + nv * R[i], 1.0f);
                G[i] = minF(G1[i] * q + nv * G[i], 1.0f);
                B[i] = minF(B1[i] * q + nv * B[i], 1.0f);
            }
        }
        for (int i = 0; i < n; ++i) {
            const float r = R[i], g = G[i], b = B[i];
            const float tr = MP_ValueTable[tableIndex(r)], tg = MP_ValueTable[tableIndex(g)],
                        tb = MP_ValueTable[tableIndex(b)];
            const float sum = tg + tr + tb;
            const float k = sum > 0.0f ? (g + r + b) / sum : 1.0f;
            const float m = MP_CurveLUT[CI[i]];
            out[3 * i] = MP_PointStore01((1.0f - m) * S0[i] + m * minF(tr * k, 1.0f));
            out[3 * i + 1] = MP_PointStore01((1.0f - m) * S1[i] + m * minF(tg * k, 1.0f));
            out[3 * i + 2] = MP_PointStore01((1.0f - m) * S2[i] + m * minF(tb * k, 1.0f));
        }
    }
};

}  // namespace

int MP_calcPixelBalanceChroma(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<BalanceChroma>(width, height, src, dst, params);
}
