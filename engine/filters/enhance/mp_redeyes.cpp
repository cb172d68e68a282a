// Red-eye correction: the red channel of strongly red pixels is pulled towards the mean of green
// and blue. A pixel counts as red when red exceeds that mean by more than the threshold ratio
// t = (1 - strength) x 5; the further beyond it, the stronger the pull, up to a full replacement.
#include "filters/enhance/mp_enhance.h"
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
        for (int i = 0; i < n; ++i) {
            const float r = correctRed((float)in[3 * i], (float)in[3 * i + 1], (float)in[3 * i + 2], t);
            out[3 * i] = (u16)(int)r;
            out[3 * i + 1] = in[3 * i + 1];
            out[3 * i + 2] = in[3 * i + 2];
        }
    }
};

}  // namespace

int MP_calcPixelRedEyes(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<RedEyes>(width, height, src, dst, params);
}
