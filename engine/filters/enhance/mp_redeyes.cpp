// Red-eye correction: the red channel of strongly red pixels is pulled towards the mean of green
// and blue. A pixel counts as red when red exceeds that mean by more than the threshold ratio
// t = (1 - strength) x 5; the further beyond it, the stronger the pull, up to a full replacement.
#include <immintrin.h>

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
        alignas(32) float R[MP_POINT_CHUNK], G[MP_POINT_CHUNK], B[MP_POINT_CHUNK], red[MP_POINT_CHUNK];
        for (int i = 0; i < n; ++i) {
            R[i] = (float)in[3 * i];
            G[i] = (float)in[3 * i + 1];
            B[i] = (float)in[3 * i + 2];
        }
        for (int i = n; i < ((n + 3) & ~3); ++i) R[i] = G[i] = B[i] = 0.0f;  // tail lanes, never stored
        // correctRed four pixels at a time: the same operations, the selects as masks.
        const __m128 vt = _mm_set1_ps(t), half = _mm_set1_ps(0.5f), eps = _mm_set1_ps(0.001f),
                     k75 = _mm_set1_ps(0.75f), one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
        for (int i = 0; i < n; i += 4) {
            const __m128 r = _mm_load_ps(R + i), g = _mm_load_ps(G + i), b = _mm_load_ps(B + i);
            const __m128 gb = _mm_add_ps(b, g);
            const __m128 m0 = _mm_mul_ps(gb, half);
            const __m128 pos = _mm_cmpgt_ps(m0, zero);
            const __m128 mean = _mm_or_ps(_mm_and_ps(pos, m0), _mm_andnot_ps(pos, eps));
            const __m128 ratio = _mm_div_ps(r, mean);
            const __m128 a = _mm_min_ps(_mm_mul_ps(_mm_sub_ps(ratio, vt), k75), one);
            const __m128 corrected =
                _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, a), r), _mm_mul_ps(_mm_mul_ps(gb, a), half));
            const __m128 over = _mm_cmpgt_ps(ratio, vt);
            _mm_store_ps(red + i, _mm_or_ps(_mm_and_ps(over, corrected), _mm_andnot_ps(over, r)));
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
