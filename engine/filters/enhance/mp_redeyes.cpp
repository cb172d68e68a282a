// Red-eye correction: the red channel of strongly red pixels is pulled towards the mean of green
// and blue. A pixel counts as red when red exceeds that mean by more than the threshold ratio
// t = (1 - strength) x 5; the further beyond it, the stronger the pull, up to a full replacement.
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_lanes.h"
#include "filters/enhance/mp_point_raw.h"
#include "filters/frame/mp_frame.h"

namespace {

// The correction rule on red r, green g, blue b (raw 16-bit values or values 0..1 alike).
MP_POINT_INLINE float correctRed(float r, float g, float b, float t) {
    const float gb = b + g;
    float mean = gb * 0.5f;
    mean = mean > 0.0f ? mean : 0.001f;
    const float ratio = r / mean;
    float a = (ratio - t) * 0.75f;
    a = a < 1.0f ? a : 1.0f;
    const float corrected = (1.0f - a) * r + gb * a * 0.5f;
    return ratio > t ? corrected : r;
}

struct RedEyes : MP_PointFilterDefaults {
    static constexpr int comboSlot = 1, geometrySlot = 2;
    static constexpr MP_TaskFunc simpleWorker = MP_PointChunkWorker<RedEyes>;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        c.f[0] = (1.0f - p->p[0][0]) * 5.0f;
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        f[0] = correctRed(s[0], s[1], s[2], c.f[0]);
        f[1] = s[1];
        f[2] = s[2];
    }
    // The fast path works on the raw sample values and writes trunc(red); green and blue stay.
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out,
                                      int n) {
        const float t = c.f[0];
        alignas(32) float R[MP_POINT_CHUNK], G[MP_POINT_CHUNK], B[MP_POINT_CHUNK], red[MP_POINT_CHUNK];
        for (int i = 0; i < n; ++i) {
            R[i] = (float)in[3 * i];
            G[i] = (float)in[3 * i + 1];
            B[i] = (float)in[3 * i + 2];
        }
        for (int i = n; i < MP_LaneRound(n); ++i) R[i] = G[i] = B[i] = 0.0f;  // tail lanes, never stored
        // correctRed eight pixels at a time: the same operations, the selects lane by lane.
        const MP_LaneF vt = MP_LaneSet(t), half = MP_LaneSet(0.5f), eps = MP_LaneSet(0.001f), k75 = MP_LaneSet(0.75f),
                       one = MP_LaneSet(1.0f), zero = MP_LaneSet(0.0f);
        for (int i = 0; i < n; i += MP_LANES) {
            const MP_LaneF r = MP_LaneLoad(R + i), g = MP_LaneLoad(G + i), b = MP_LaneLoad(B + i);
            const MP_LaneF gb = b + g;
            const MP_LaneF m0 = gb * half;
            const MP_LaneF mean = MP_LaneSel(m0 > zero, m0, eps);
            const MP_LaneF ratio = r / mean;
            const MP_LaneF a0 = (ratio - vt) * k75;
            const MP_LaneF a = MP_LaneSel(a0 < one, a0, one);
            const MP_LaneF corrected = (one - a) * r + gb * a * half;
            MP_LaneStore(red + i, MP_LaneSel(ratio > vt, corrected, r));
        }
        for (int i = 0; i < n; ++i) {
            out[3 * i] = (u16)red[i];
            out[3 * i + 1] = in[3 * i + 1];
            out[3 * i + 2] = in[3 * i + 2];
        }
    }
};

}  // namespace

int MP_calcPixelRedEyes(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<RedEyes>(width, height, src, dst, params);
}
