#include "filters/glow/mp_glowfield.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"

float MP_GradientSignedWeights[1001];
float MP_GradientAbsWeights[1001];
MP_GlowContext MP_GlowJob;

void MP_FillGradientWeights(int r) {
    r = std::clamp(r, 0, 500);
    // Window rows can reach past r (the circular rows of an even radius are one wider, and a
    // driver's rows may come from a larger radius): those offsets weigh 0, as in a fresh process,
    // instead of whatever an earlier run with a larger radius left there.
    std::fill(std::begin(MP_GradientSignedWeights), std::end(MP_GradientSignedWeights), 0.0f);
    std::fill(std::begin(MP_GradientAbsWeights), std::end(MP_GradientAbsWeights), 0.0f);
    for (int d = -r; d <= r; ++d) {
        const float s = d > 0 ? 1.0f : (d < 0 ? -1.0f : 0.0f);
        MP_GradientSignedWeights[d + 500] = s * (float)r / (float)(std::abs(d) + 1);
        MP_GradientAbsWeights[d + 500] = fabsf(MP_GradientSignedWeights[d + 500]);
    }
}

namespace {

inline u16 toSample(float v) { return (u16)(MP_FrameClamp01(v) * 65535.0f); }

// The centre luminance of a source pixel, as every path computes it.
inline float fieldCentre(const u16* s, const Params* p) {
    return s[0] * MP_SAMPLE_SCALE * p->lumr + s[1] * MP_SAMPLE_SCALE * p->lumg + s[2] * MP_SAMPLE_SCALE * p->lumb;
}

// One field pixel from its window sums.
inline void fieldStore(u16* o, float L, float Sx, float Wx, float S, float Sy, float Wy, int N) {
    const float gx = Wx > 0.0f ? 10.0f * Sx / Wx : Sx;
    const float gy = Wy > 0.0f ? 10.0f * Sy / Wy : Sy;
    const float cst = S / (L + 0.001f) / (float)std::max(N, 1);
    o[0] = toSample(gx + 0.5f);
    o[1] = toSample(0.5f * cst + 0.5f);
    o[2] = toSample(gy + 0.5f);
}

// Pixel x of row y, its window rows dy0..dy1 clipped at the picture's borders.
inline void fieldPixel(const MP_GlowContext& c, const Params* p, int y, int x, int dy0, int dy1, const float* sw,
                       const float* aw) {
    const int w = c.width;
    const float L = fieldCentre(c.src + ((size_t)y * w + x) * 3, p);
    float Sx = 0.0f, Wx = 0.0f, S = 0.0f, Sy = 0.0f, Wy = 0.0f;
    int N = 0;
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int hw = std::clamp((int)p->lx[500 + dy], 0, 500);
        const int dx0 = std::max(-hw, -x), dx1 = std::min(hw, w - 1 - x);
        const float* row = c.lumplane + (size_t)(y + dy) * w + x;
        float Rs = 0.0f;
        for (int dx = dx0; dx <= dx1; ++dx) {
            const float D = L - row[dx];
            Sx += D * sw[dx];
            Wx += aw[dx];
            Rs += D;
        }
        const int n = dx1 - dx0 + 1;
        S += Rs;
        Sy += Rs * sw[dy];
        N += n;
        Wy += (float)n * aw[dy];
    }
    fieldStore(c.dst + ((size_t)y * w + x) * 3, L, Sx, Wx, S, Sy, Wy, N);
}

// (GCC 12 takes the intrinsics' undefined pass-through vectors for uninitialised values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// fieldStore for `count` adjacent pixels from o on, one a lane (AVX-512): the same operations in
// the same order, each lane on its own sums; a lane whose weight sum is not positive keeps its
// sum, as the scalar branch does (the masked division leaves it untouched).
__attribute__((target("avx512f"))) void fieldStoreLanes(u16* o, int count, __m512 L, __m512 Sx, __m512 Wx,
                                                        __m512 S, __m512 Sy, __m512 Wy, __m512i N) {
    const __m512 zero = _mm512_setzero_ps(), half = _mm512_set1_ps(0.5f), ten = _mm512_set1_ps(10.0f);
    const __m512 gx = _mm512_mask_div_ps(Sx, _mm512_cmp_ps_mask(Wx, zero, _CMP_GT_OQ), _mm512_mul_ps(ten, Sx), Wx);
    const __m512 gy = _mm512_mask_div_ps(Sy, _mm512_cmp_ps_mask(Wy, zero, _CMP_GT_OQ), _mm512_mul_ps(ten, Sy), Wy);
    const __m512 n = _mm512_cvtepi32_ps(_mm512_max_epi32(N, _mm512_set1_epi32(1)));
    const __m512 cst = _mm512_div_ps(_mm512_div_ps(S, _mm512_add_ps(L, _mm512_set1_ps(0.001f))), n);
    alignas(32) u16 s0[16], s1[16], s2[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(s0), MP_GlowSamples16(_mm512_add_ps(gx, half)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(s1),
                       MP_GlowSamples16(_mm512_add_ps(_mm512_mul_ps(half, cst), half)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(s2), MP_GlowSamples16(_mm512_add_ps(gy, half)));
    for (int k = 0; k < count; ++k) {
        o[3 * k] = s0[k];
        o[3 * k + 1] = s1[k];
        o[3 * k + 2] = s2[k];
    }
}
// B groups of sixteen adjacent pixels from x on, whose windows lie inside the row on both sides:
// every pixel's window has the same offsets, so lane k adds the samples of pixel x + k in the
// scalar loop's order (a shifted load per offset, no contraction). The weight sums Wx, Wy and the
// count N do not depend on the pixel and come in from the caller. The groups interleave so that
// one group's additions wait less on the previous ones.
template <int B>
__attribute__((target("avx512f"))) void fieldGroupsAvx512(const MP_GlowContext& c, const Params* p, int y, int x,
                                                          int dy0, int dy1, const float* sw, float Wx, float Wy,
                                                          int N) {
    const int w = c.width;
    alignas(64) float L[B * 16];
    const u16* src = c.src + ((size_t)y * w + x) * 3;
    for (int k = 0; k < B * 16; ++k) L[k] = fieldCentre(src + (size_t)k * 3, p);
    __m512 vL[B], vSx[B], vS[B], vSy[B];
    for (int b = 0; b < B; ++b) {
        vL[b] = _mm512_load_ps(L + 16 * b);
        vSx[b] = vS[b] = vSy[b] = _mm512_setzero_ps();
    }
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int hw = std::clamp((int)p->lx[500 + dy], 0, 500);
        const float* row = c.lumplane + (size_t)(y + dy) * w + x;
        __m512 vRs[B];
        for (int b = 0; b < B; ++b) vRs[b] = _mm512_setzero_ps();
        for (int dx = -hw; dx <= hw; ++dx) {
            const __m512 wgt = _mm512_set1_ps(sw[dx]);
            for (int b = 0; b < B; ++b) {
                const __m512 D = _mm512_sub_ps(vL[b], _mm512_loadu_ps(row + 16 * b + dx));
                vSx[b] = _mm512_add_ps(vSx[b], _mm512_mul_ps(D, wgt));
                vRs[b] = _mm512_add_ps(vRs[b], D);
            }
        }
        const __m512 wy = _mm512_set1_ps(sw[dy]);
        for (int b = 0; b < B; ++b) {
            vS[b] = _mm512_add_ps(vS[b], vRs[b]);
            vSy[b] = _mm512_add_ps(vSy[b], _mm512_mul_ps(vRs[b], wy));
        }
    }
    u16* o = c.dst + ((size_t)y * w + x) * 3;
    for (int b = 0; b < B; ++b)
        fieldStoreLanes(o + 48 * b, 16, vL[b], vSx[b], _mm512_set1_ps(Wx), vS[b], vSy[b], _mm512_set1_ps(Wy),
                        _mm512_set1_epi32(N));
}
// Up to sixteen adjacent pixels from x on (`count` of them, inside the row) whose windows may be
// clipped at the row's borders, with AVX-512: lane k adds the samples of pixel x + k at the
// offsets its window keeps, in the scalar loop's order; an offset a lane skips leaves its sums as
// they are (a masked addition), so every lane's sums, weight sums and count are fieldPixel's.
__attribute__((target("avx512f"))) void fieldClippedAvx512(const MP_GlowContext& c, const Params* p, int y, int x,
                                                          int count, int dy0, int dy1, const float* sw,
                                                          const float* aw) {
    const int w = c.width;
    alignas(64) float L[16] = {};
    const u16* src = c.src + ((size_t)y * w + x) * 3;
    for (int k = 0; k < count; ++k) L[k] = fieldCentre(src + (size_t)k * 3, p);
    const __mmask16 lanes = (__mmask16)((1u << count) - 1u);
    const __m512i px = _mm512_add_epi32(_mm512_set1_epi32(x), _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                                                                  12, 13, 14, 15));
    const __m512i zero = _mm512_setzero_si512(), last = _mm512_set1_epi32(w - 1);
    const __m512 vL = _mm512_load_ps(L);
    __m512 vSx = _mm512_setzero_ps(), vWx = vSx, vS = vSx, vSy = vSx, vWy = vSx;
    __m512i vN = zero;
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int hw = std::clamp((int)p->lx[500 + dy], 0, 500);
        const float* row = c.lumplane + (size_t)(y + dy) * w + x;
        __m512 vRs = _mm512_setzero_ps();
        __m512i q = _mm512_sub_epi32(px, _mm512_set1_epi32(hw));  // x + k + dx
        for (int dx = -hw; dx <= hw; ++dx, q = _mm512_add_epi32(q, _mm512_set1_epi32(1))) {
            const __mmask16 m =
                _mm512_mask_cmpge_epi32_mask(_mm512_mask_cmple_epi32_mask(lanes, q, last), q, zero);
            const __m512 D = _mm512_sub_ps(vL, _mm512_maskz_loadu_ps(m, row + dx));
            vSx = _mm512_mask_add_ps(vSx, m, vSx, _mm512_mul_ps(D, _mm512_set1_ps(sw[dx])));
            vWx = _mm512_mask_add_ps(vWx, m, vWx, _mm512_set1_ps(aw[dx]));
            vRs = _mm512_mask_add_ps(vRs, m, vRs, D);
        }
        // Offsets the window keeps: min(hw, w - 1 - x - k) - max(-hw, -x - k) + 1.
        const __m512i hi = _mm512_min_epi32(_mm512_set1_epi32(hw), _mm512_sub_epi32(last, px));
        const __m512i lo = _mm512_max_epi32(_mm512_set1_epi32(-hw), _mm512_sub_epi32(zero, px));
        const __m512i n = _mm512_add_epi32(_mm512_sub_epi32(hi, lo), _mm512_set1_epi32(1));
        vS = _mm512_add_ps(vS, vRs);
        vSy = _mm512_add_ps(vSy, _mm512_mul_ps(vRs, _mm512_set1_ps(sw[dy])));
        vN = _mm512_add_epi32(vN, n);
        vWy = _mm512_add_ps(vWy, _mm512_mul_ps(_mm512_cvtepi32_ps(n), _mm512_set1_ps(aw[dy])));
    }
    fieldStoreLanes(c.dst + ((size_t)y * w + x) * 3, count, vL, vSx, vWx, vS, vSy, vWy, vN);
}
// fieldStore for eight adjacent pixels from o on with AVX2, whose weight sums and count are the
// same: the same operations in the same order, each lane on its own sums; the samples clamped
// and converted as toSample does.
__attribute__((target("avx2"), always_inline)) inline void fieldStore8(u16* o, __m256 L, __m256 Sx, float Wx, __m256 S,
                                                                     __m256 Sy, float Wy, int N) {
    const __m256 half = _mm256_set1_ps(0.5f), ten = _mm256_set1_ps(10.0f);
    const __m256 gx = Wx > 0.0f ? _mm256_div_ps(_mm256_mul_ps(ten, Sx), _mm256_set1_ps(Wx)) : Sx;
    const __m256 gy = Wy > 0.0f ? _mm256_div_ps(_mm256_mul_ps(ten, Sy), _mm256_set1_ps(Wy)) : Sy;
    const __m256 cst = _mm256_div_ps(_mm256_div_ps(S, _mm256_add_ps(L, _mm256_set1_ps(0.001f))),
                                     _mm256_set1_ps((float)std::max(N, 1)));
    alignas(16) u16 s0[8], s1[8], s2[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(s0), MP_Avx2Samples16(_mm256_add_ps(gx, half)));
    _mm_store_si128(reinterpret_cast<__m128i*>(s1), MP_Avx2Samples16(_mm256_add_ps(_mm256_mul_ps(half, cst), half)));
    _mm_store_si128(reinterpret_cast<__m128i*>(s2), MP_Avx2Samples16(_mm256_add_ps(gy, half)));
    for (int k = 0; k < 8; ++k) {
        o[3 * k] = s0[k];
        o[3 * k + 1] = s1[k];
        o[3 * k + 2] = s2[k];
    }
}
// The same with AVX2: B groups of eight pixels.
template <int B>
__attribute__((target("avx2"))) void fieldGroupsAvx2(const MP_GlowContext& c, const Params* p, int y, int x, int dy0,
                                                     int dy1, const float* sw, float Wx, float Wy, int N) {
    const int w = c.width;
    alignas(32) float L[B * 8];
    const u16* src = c.src + ((size_t)y * w + x) * 3;
    for (int k = 0; k < B * 8; ++k) L[k] = fieldCentre(src + (size_t)k * 3, p);
    __m256 vL[B], vSx[B], vS[B], vSy[B];
    for (int b = 0; b < B; ++b) {
        vL[b] = _mm256_load_ps(L + 8 * b);
        vSx[b] = vS[b] = vSy[b] = _mm256_setzero_ps();
    }
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int hw = std::clamp((int)p->lx[500 + dy], 0, 500);
        const float* row = c.lumplane + (size_t)(y + dy) * w + x;
        __m256 vRs[B];
        for (int b = 0; b < B; ++b) vRs[b] = _mm256_setzero_ps();
        for (int dx = -hw; dx <= hw; ++dx) {
            const __m256 wgt = _mm256_set1_ps(sw[dx]);
            for (int b = 0; b < B; ++b) {
                const __m256 D = _mm256_sub_ps(vL[b], _mm256_loadu_ps(row + 8 * b + dx));
                vSx[b] = _mm256_add_ps(vSx[b], _mm256_mul_ps(D, wgt));
                vRs[b] = _mm256_add_ps(vRs[b], D);
            }
        }
        const __m256 wy = _mm256_set1_ps(sw[dy]);
        for (int b = 0; b < B; ++b) {
            vS[b] = _mm256_add_ps(vS[b], vRs[b]);
            vSy[b] = _mm256_add_ps(vSy[b], _mm256_mul_ps(vRs[b], wy));
        }
    }
    u16* o = c.dst + ((size_t)y * w + x) * 3;
    for (int b = 0; b < B; ++b) fieldStore8(o + 24 * b, vL[b], vSx[b], Wx, vS[b], vSy[b], Wy, N);
}
// fieldClippedAvx512 with AVX2: up to eight adjacent pixels from x on (`count` of them, inside the
// row), each lane adding the samples of its pixel at the offsets its window keeps in the scalar
// loop's order; an offset a lane skips leaves its sums as they are (a blend), so every lane's
// sums, weight sums and count are fieldPixel's.
__attribute__((target("avx2"))) void fieldClippedAvx2(const MP_GlowContext& c, const Params* p, int y, int x, int count,
                                                      int dy0, int dy1, const float* sw, const float* aw) {
    const int w = c.width;
    alignas(32) float L[8] = {};
    const u16* src = c.src + ((size_t)y * w + x) * 3;
    for (int k = 0; k < count; ++k) L[k] = fieldCentre(src + (size_t)k * 3, p);
    const __m256i zero = _mm256_setzero_si256(), oneI = _mm256_set1_epi32(1);
    const __m256i px = _mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    // Lanes past `count` take no offset: their last column is below their first.
    const __m256i last = _mm256_blendv_epi8(_mm256_set1_epi32(-1), _mm256_set1_epi32(w - 1),
                                            _mm256_cmpgt_epi32(_mm256_set1_epi32(count),
                                                               _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    const __m256 vL = _mm256_load_ps(L);
    __m256 vSx = _mm256_setzero_ps(), vWx = vSx, vS = vSx, vSy = vSx, vWy = vSx;
    __m256i vN = zero;
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int hw = std::clamp((int)p->lx[500 + dy], 0, 500);
        const float* row = c.lumplane + (size_t)(y + dy) * w + x;
        __m256 vRs = _mm256_setzero_ps();
        __m256i q = _mm256_sub_epi32(px, _mm256_set1_epi32(hw));  // x + k + dx
        for (int dx = -hw; dx <= hw; ++dx, q = _mm256_add_epi32(q, oneI)) {
            // 0 <= q <= last: neither negative nor above last.
            const __m256i mi = _mm256_andnot_si256(_mm256_or_si256(_mm256_cmpgt_epi32(q, last), q),
                                                   _mm256_set1_epi32(-1));
            const __m256 m = _mm256_castsi256_ps(_mm256_srai_epi32(mi, 31));
            const __m256 D = _mm256_sub_ps(vL, _mm256_maskload_ps(row + dx, _mm256_castps_si256(m)));
            vSx = _mm256_blendv_ps(vSx, _mm256_add_ps(vSx, _mm256_mul_ps(D, _mm256_set1_ps(sw[dx]))), m);
            vWx = _mm256_blendv_ps(vWx, _mm256_add_ps(vWx, _mm256_set1_ps(aw[dx])), m);
            vRs = _mm256_blendv_ps(vRs, _mm256_add_ps(vRs, D), m);
        }
        // Offsets the window keeps: min(hw, w - 1 - x - k) - max(-hw, -x - k) + 1.
        const __m256i hi = _mm256_min_epi32(_mm256_set1_epi32(hw), _mm256_sub_epi32(_mm256_set1_epi32(w - 1), px));
        const __m256i lo = _mm256_max_epi32(_mm256_set1_epi32(-hw), _mm256_sub_epi32(zero, px));
        const __m256i n = _mm256_add_epi32(_mm256_sub_epi32(hi, lo), oneI);
        vS = _mm256_add_ps(vS, vRs);
        vSy = _mm256_add_ps(vSy, _mm256_mul_ps(vRs, _mm256_set1_ps(sw[dy])));
        vN = _mm256_add_epi32(vN, n);
        vWy = _mm256_add_ps(vWy, _mm256_mul_ps(_mm256_cvtepi32_ps(n), _mm256_set1_ps(aw[dy])));
    }
    // fieldStore lane by lane: a lane whose weight sum is not positive keeps its sum.
    const __m256 zeroF = _mm256_setzero_ps(), half = _mm256_set1_ps(0.5f), ten = _mm256_set1_ps(10.0f);
    const __m256 gx = _mm256_blendv_ps(vSx, _mm256_div_ps(_mm256_mul_ps(ten, vSx), vWx), _mm256_cmp_ps(vWx, zeroF, _CMP_GT_OQ));
    const __m256 gy = _mm256_blendv_ps(vSy, _mm256_div_ps(_mm256_mul_ps(ten, vSy), vWy), _mm256_cmp_ps(vWy, zeroF, _CMP_GT_OQ));
    const __m256 cst = _mm256_div_ps(_mm256_div_ps(vS, _mm256_add_ps(vL, _mm256_set1_ps(0.001f))),
                                     _mm256_cvtepi32_ps(_mm256_max_epi32(vN, oneI)));
    alignas(16) u16 s0[8], s1[8], s2[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(s0), MP_Avx2Samples16(_mm256_add_ps(gx, half)));
    _mm_store_si128(reinterpret_cast<__m128i*>(s1), MP_Avx2Samples16(_mm256_add_ps(_mm256_mul_ps(half, cst), half)));
    _mm_store_si128(reinterpret_cast<__m128i*>(s2), MP_Avx2Samples16(_mm256_add_ps(gy, half)));
    u16* o = c.dst + ((size_t)y * w + x) * 3;
    for (int k = 0; k < count; ++k) {
        o[3 * k] = s0[k];
        o[3 * k + 1] = s1[k];
        o[3 * k + 2] = s2[k];
    }
}
#pragma GCC diagnostic pop

}  // namespace

void MP_GlowGradientFieldWorker(TaskFuncParams job) {
    const MP_GlowContext& c = MP_GlowJob;
    const Params* p = job.params;
    const int w = c.width, h = c.height, r = c.radius;
    const float* sw = MP_GradientSignedWeights + 500;
    const float* aw = MP_GradientAbsWeights + 500;
    const MP_SimdLevel level = MP_SimdLevelInUse();
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const int dy0 = std::max(-r, -y), dy1 = std::min(r, h - 1 - y);
        int x = 0;
        if (level != MP_SimdLevel::Scalar) {
            // Pixels [maxHw, w - maxHw) have their whole window inside the row; their weight sums
            // and count are the same, added in the scalar loop's order.
            int maxHw = 0;
            float Wx = 0.0f, Wy = 0.0f;
            int N = 0;
            for (int dy = dy0; dy <= dy1; ++dy) {
                const int hw = std::clamp((int)p->lx[500 + dy], 0, 500);
                maxHw = std::max(maxHw, hw);
                for (int dx = -hw; dx <= hw; ++dx) Wx += aw[dx];
                const int n = 2 * hw + 1;
                N += n;
                Wy += (float)n * aw[dy];
            }
            const int end = w - maxHw;  // first pixel whose window passes the right border
            if (level == MP_SimdLevel::AVX512) {
                // The clipped windows at both ends in masked groups, the whole ones between.
                for (const int left = std::min(maxHw, w); x < left;) {
                    const int count = std::min(16, left - x);
                    fieldClippedAvx512(c, p, y, x, count, dy0, dy1, sw, aw);
                    x += count;
                }
                for (; x + 32 <= end; x += 32) fieldGroupsAvx512<2>(c, p, y, x, dy0, dy1, sw, Wx, Wy, N);
                for (; x + 16 <= end; x += 16) fieldGroupsAvx512<1>(c, p, y, x, dy0, dy1, sw, Wx, Wy, N);
                for (; x < w; x += 16) fieldClippedAvx512(c, p, y, x, std::min(16, w - x), dy0, dy1, sw, aw);
            } else {
                for (const int left = std::min(maxHw, w); x < left;) {
                    const int count = std::min(8, left - x);
                    fieldClippedAvx2(c, p, y, x, count, dy0, dy1, sw, aw);
                    x += count;
                }
                for (; x + 16 <= end; x += 16) fieldGroupsAvx2<2>(c, p, y, x, dy0, dy1, sw, Wx, Wy, N);
                for (; x + 8 <= end; x += 8) fieldGroupsAvx2<1>(c, p, y, x, dy0, dy1, sw, Wx, Wy, N);
                for (; x < w; x += 8) fieldClippedAvx2(c, p, y, x, std::min(8, w - x), dy0, dy1, sw, aw);
            }
        }
        for (; x < w; ++x) fieldPixel(c, p, y, x, dy0, dy1, sw, aw);
    }
}

int MP_GlowGradientField(int width, int height, const u16* src, u16* field, float* plane, int r, Params* params) {
    MP_GlowContext& c = MP_GlowJob;
    c.width = width;
    c.height = height;
    c.src = src;
    c.dst = field;
    c.lumplane = plane;
    c.params = params;
    c.radius = std::clamp(r, 1, 500);
    TaskFuncParams t{};
    t.params = params;
    t.context = &c;
    // The frame's float luminance plane worker reads its rows from a filter job context of its own.
    MP_FilterJobContext planeJob{};
    planeJob.width = (u32)width;
    planeJob.height = (u32)height;
    planeJob.source = src;
    planeJob.fplane = plane;
    planeJob.params = params;
    TaskFuncParams tp = t;
    tp.context = &planeJob;
    int rc = MP_RunBands(MP_LuminanceFloatPlaneWorker, tp, height, 1, 0, false);
    if (rc != MP_SUCCESS) return rc;
    MP_FillGradientWeights(c.radius);
    return MP_RunBands(MP_GlowGradientFieldWorker, t, height, MP_PassesOf64Rows(height), 0, false);
}

int MP_GlowTracePasses(MP_TaskFunc worker, const TaskFuncParams& job, int lines, int passes, int threads) {
    int done = 0;
    for (int pass = 1; pass <= passes; ++pass) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        const int end = pass == passes ? lines : std::min((int)((float)pass / (float)passes * (float)lines), lines);
        if (end <= done) continue;
        TaskFuncParams tj = job;
        tj.ystart = (u32)done;
        tj.yend = (u32)end;
        tj.jobcount = (u32)threads;
        for (int b = 0; b < threads; ++b) {
            tj.jobindex = (u32)b;
            MP_StartTask(worker, tj);
        }
        MP_WaitForAllTasks();
        done = end;
        MP_ReportKernelProgress((float)done / (float)lines);
    }
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}
