// Red-eye correction: the red channel of strongly red pixels is pulled towards the mean of green
// and blue. A pixel counts as red when red exceeds that mean by more than the threshold ratio
// t = (1 - strength) x 5; the further beyond it, the stronger the pull, up to a full replacement.
#include <immintrin.h>

#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_lanes.h"
#include "filters/enhance/mp_point_raw.h"
#include "framework/mp_frame.h"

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

void redEyesWorker(TaskFuncParams job);

struct RedEyes : MP_PointFilterDefaults {
    static constexpr int comboSlot = 1, geometrySlot = 2;
    static constexpr MP_TaskFunc simpleWorker = redEyesWorker;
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

#define MP_REDEYES_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))

// The fast path sixteen pixels at a time in AVX-512 registers: the 48 samples of a group are
// split into red, green and blue lanes by word permutes, correctRed runs on the sixteen lanes in
// the operation order of the chunk above, and trunc(red) (converted to int; the permute back into
// the red positions takes the low word of each lane, the chunk's 16-bit store) replaces red;
// green and blue are written as read.
// The last width % 16 pixels of a row take the scalar rule.
// The sixteen samples of one channel as floats: index ix puts word k of pixel j into the low
// half of 32-bit lane j and a zero word (word 63: the second register holds 16 words, the rest
// zeroed) into the high half, so one permute gives the lanes as 32-bit integers.
MP_REDEYES_AVX512 inline __m512 channelLanes(__m512i a, __m512i b, __m512i ix) {
    return _mm512_cvtepi32_ps(_mm512_permutex2var_epi16(a, ix, b));
}

// (GCC 12 takes the intrinsics' undefined pass-through vectors for uninitialised values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
MP_REDEYES_AVX512 void redEyesRowsAVX512(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const size_t w = c.width;
    const float t = c.f[0];
    alignas(64) short idx[3][32], back0[32], back1[32];
    for (int j = 0; j < 32; ++j) {
        for (int k = 0; k < 3; ++k) idx[k][j] = (short)(j % 2 == 0 ? 3 * (j / 2) + k : 63);
        // The low word of 32-bit lane j / 3 (red of pixel j / 3) at words j % 3 == 0 of 0..31,
        // and likewise for words 32..63.
        back0[j] = (short)(2 * (j / 3));
        back1[j] = (short)(2 * ((j + 32) / 3));
    }
    const __m512i ir = _mm512_load_si512(idx[0]), ig = _mm512_load_si512(idx[1]), ib = _mm512_load_si512(idx[2]);
    const __m512i b0 = _mm512_load_si512(back0), b1 = _mm512_load_si512(back1);
    // Red word positions in the first 32 words and in the next 16.
    const __mmask32 red0 = 0x49249249u;  // words 0, 3, .., 30
    const __mmask32 red1 = 0x2492u;      // words 33, 36, .., 45 less 32
    const __m512 vt = _mm512_set1_ps(t), half = _mm512_set1_ps(0.5f), eps = _mm512_set1_ps(0.001f),
                 k75 = _mm512_set1_ps(0.75f), one = _mm512_set1_ps(1.0f), zero = _mm512_setzero_ps();
    for (u32 y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        size_t x = 0;
        for (; x + 16 <= w; x += 16, in += 48, out += 48) {
            const __m512i a = _mm512_loadu_si512(in);
            const __m512i b = _mm512_zextsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32)));
            const __m512 r = channelLanes(a, b, ir), g = channelLanes(a, b, ig), bl = channelLanes(a, b, ib);
            const __m512 gb = _mm512_add_ps(bl, g);
            const __m512 m0 = _mm512_mul_ps(gb, half);
            const __m512 mean = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(m0, zero, _CMP_GT_OQ), eps, m0);
            const __m512 ratio = _mm512_div_ps(r, mean);
            const __m512 a0 = _mm512_mul_ps(_mm512_sub_ps(ratio, vt), k75);
            const __m512 am = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(a0, one, _CMP_LT_OQ), one, a0);
            const __m512 corrected =
                _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(one, am), r), _mm512_mul_ps(_mm512_mul_ps(gb, am), half));
            const __m512 red = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(ratio, vt, _CMP_GT_OQ), r, corrected);
            // The low 16 bits of each 32-bit lane, as the chunk's (u16) store.
            const __m512i r16 = _mm512_cvttps_epi32(red);
            _mm512_storeu_si512(out, _mm512_mask_permutexvar_epi16(a, red0, b0, r16));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                                _mm512_castsi512_si256(_mm512_mask_permutexvar_epi16(b, red1, b1, r16)));
        }
        for (; x < w; ++x, in += 3, out += 3) {
            const u16 g = in[1], bl = in[2];
            out[0] = (u16)correctRed((float)in[0], (float)g, (float)bl, t);
            out[1] = g;
            out[2] = bl;
        }
    }
}
#pragma GCC diagnostic pop

void redEyesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_PointUseAVX512()) redEyesRowsAVX512(c, job.ystart, job.yend);
    else MP_PointChunkWorker<RedEyes>(job);
}

}  // namespace

int MP_calcPixelRedEyes(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<RedEyes>(width, height, src, dst, params);
}
