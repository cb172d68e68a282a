// Iterative de-noise (one variance de-noise pass, then N iterations of a 3x3 min-max step whose
// strength falls from iteration to iteration) and gap-fill de-noise (N iterations that replace
// pixels of moderate luminance deviation by a median/mean mix of their 3x3 neighbourhood), each
// finished by one blend with the source by blend mode, opacity and regions.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_median9.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"

namespace {

// One pixel of the min-max step: the 3x3 luminance window's maximum, minimum and sum pull the
// pixel's samples toward the window's mean luminance, less where the window's range is large.
// a1 = a + 1, g1 = 1 - g.
inline void iterativeStepPixel(const u16* const rows[3], int x, int W, bool pano, float a1, float g, float g1,
                               const u16* in, u16* out) {
    const int xs[3] = {MP_FrameColumn(x - 1, W, pano), x, MP_FrameColumn(x + 1, W, pano)};
    const int cv = rows[1][x];
    int mx = 0, mn = 65535, S = 0;
    for (int r = 0; r < 3; ++r)
        for (int j : xs) {
            const int v = rows[r][j];
            mx = std::max(mx, v), mn = std::min(mn, v), S += v;
        }
    float f = 1.0f;
    if (cv > 0 && mx - mn > 0) {
        const float r = MP_MinF(1.0f, (float)(mx - mn) * MP_SAMPLE_SCALE * a1);
        f = ((float)S * 0.111111f / ((float)cv + 0.001f) * (1.0f - r) + r) * g + g1;
    }
    const float m = MP_CurveLUT[cv];
    for (int k = 0; k < 3; ++k) {
        const float o = (1.0f - m) * (float)in[k] + m * ((float)in[k] * f);
        out[k] = (u16)std::clamp(o, 0.0f, 65535.0f);
    }
}

// The step's inner columns eight pixels a block with AVX2, N blocks a call (their divisions run
// side by side): the window's maximum, minimum and sum on 32-bit lanes of the three luminance
// rows loaded at x - 1, x and x + 1, then the pixel's float steps in its order, lane by lane.
// Needs 1 <= x and x + 8 N + 1 <= W (every column read lies inside the row).
#define ITER_AVX2 __attribute__((target("avx2")))
struct StepLanes {
    __m256 one, zero, full, scale, a1, g, g1, ninth, eps, m;
    bool flat;
};

template <int N>
ITER_AVX2 inline void iterativeStepBlocks(const u16* const rows[3], int x, const StepLanes& k, const u16* in,
                                          u16* out) {
    for (int b = 0; b < N; ++b) {
        const int xb = x + 8 * b;
        __m256i mx = _mm256_setzero_si256(), mn = _mm256_set1_epi32(65535), S = _mm256_setzero_si256(), cv = mx;
        for (int r = 0; r < 3; ++r)
            for (int j = -1; j <= 1; ++j) {
                const __m256i v =
                    MP_Avx2U16x8(rows[r] + xb + j);
                mx = _mm256_max_epi32(mx, v), mn = _mm256_min_epi32(mn, v), S = _mm256_add_epi32(S, v);
                if (r == 1 && j == 0) cv = v;
            }
        const __m256i d = _mm256_sub_epi32(mx, mn);
        const __m256 live = _mm256_castsi256_ps(_mm256_and_si256(_mm256_cmpgt_epi32(cv, _mm256_setzero_si256()),
                                                                 _mm256_cmpgt_epi32(d, _mm256_setzero_si256())));
        const __m256 t = _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(d), k.scale), k.a1);
        const __m256 r = _mm256_blendv_ps(t, k.one, _mm256_cmp_ps(t, k.one, _CMP_GE_OQ));
        const __m256 q = _mm256_div_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(S), k.ninth),
                                       _mm256_add_ps(_mm256_cvtepi32_ps(cv), k.eps));
        __m256 f = _mm256_add_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(q, _mm256_sub_ps(k.one, r)), r), k.g), k.g1);
        f = _mm256_blendv_ps(k.one, f, live);
        const __m256 m = k.flat ? k.m : _mm256_i32gather_ps(MP_CurveLUT, cv, 4);
        const __m256 m1 = _mm256_sub_ps(k.one, m);
        __m256i px[3];
        MP_Avx2LoadRGB48(in + (size_t)xb * 3, &px[0], &px[1], &px[2]);
        for (int c = 0; c < 3; ++c) {
            const __m256 v = _mm256_cvtepi32_ps(px[c]);
            const __m256 o = _mm256_add_ps(_mm256_mul_ps(m1, v), _mm256_mul_ps(m, _mm256_mul_ps(v, f)));
            px[c] = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(o, k.zero), k.full));
        }
        MP_Avx2StoreRGB48(out + (size_t)xb * 3, px[0], px[1], px[2]);
    }
}

ITER_AVX2 void iterativeStepRowAvx2(const u16* const rows[3], int W, bool pano, float a1, float g, float g1,
                                    bool flat, const u16* in, u16* out) {
    StepLanes k;
    k.one = _mm256_set1_ps(1.0f), k.zero = _mm256_setzero_ps(), k.full = _mm256_set1_ps(65535.0f);
    k.scale = _mm256_set1_ps(MP_SAMPLE_SCALE), k.a1 = _mm256_set1_ps(a1), k.g = _mm256_set1_ps(g);
    k.g1 = _mm256_set1_ps(g1), k.ninth = _mm256_set1_ps(0.111111f), k.eps = _mm256_set1_ps(0.001f);
    k.m = _mm256_set1_ps(MP_CurveLUT[0]), k.flat = flat;
    int x = 0;
    iterativeStepPixel(rows, x, W, pano, a1, g, g1, in, out);
    for (x = 1; x + 8 * 4 + 1 <= W; x += 8 * 4) iterativeStepBlocks<4>(rows, x, k, in, out);
    for (; x + 8 + 1 <= W; x += 8) iterativeStepBlocks<1>(rows, x, k, in, out);
    for (; x < W; ++x) iterativeStepPixel(rows, x, W, pano, a1, g, g1, in + (size_t)x * 3, out + (size_t)x * 3);
}

// The engine's 16-bit luminance (MP_LuminancePlaneWorker's weighted sum >> 14, limited to
// 0..65535) of a row of W pixels, for weights >= 0 whose sum is at most 32767 (no lane
// overflows 32 bits).
ITER_AVX2 void luminanceRowAvx2(const u16* q, int W, i32 wr, i32 wg, i32 wb, u16* out) {
    MP_Avx2LuminanceRow(q, (size_t)W, wr, wg, wb, out);
}

// Context: source = A, destination = B, plane = C; f[0] strength b; i[0] panorama, i[1] the
// masking curve is flat; fplane, where not null, the 16-bit luminance plane of B to write (as
// u16) with the weights i[2..4] (the AVX2 rows only).
void iterativeStepWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const bool pano = c.i[0] != 0;
    const float b = c.f[0];
    const float a = 10.0f * (1.0f - powf(b, 4.0f)), g = powf(b, 0.25f);
    const float a1 = a + 1.0f, g1 = 1.0f - g;
    const bool avx2 = MP_FrameUseAVX2() && MP_SimdLevelInUse() != MP_SimdLevel::Scalar;
    u16* next = reinterpret_cast<u16*>(c.fplane);
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* rows[3] = {c.plane + (size_t)std::max(y - 1, 0) * W, c.plane + (size_t)y * W,
                              c.plane + (size_t)std::min(y + 1, H - 1) * W};
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        if (avx2) {
            iterativeStepRowAvx2(rows, W, pano, a1, g, g1, c.i[1] != 0, in, out);
            if (next) luminanceRowAvx2(out, W, c.i[2], c.i[3], c.i[4], next + (size_t)y * W);
            continue;
        }
        for (int x = 0; x < W; ++x)
            iterativeStepPixel(rows, x, W, pano, a1, g, g1, in + (size_t)x * 3, out + (size_t)x * 3);
    }
}

// The final mix of W pixels without a blend mode (mode <= 0) with AVX2, lane by lane in
// MP_FrameFinalMix's order (mask 1): the opacity's mix, the clamp to 0..1, the region weight's
// mix (wgt, where not null, the row's weights; a pixel of weight 0 keeps its source), then
// x 65535 truncated.
ITER_AVX2 void blendRowAvx2(const u16* in, const u16* A, int W, float opacity, const float* wgt, u16* out) {
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE), full = _mm256_set1_ps(65535.0f);
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
    const __m256 op = _mm256_set1_ps(opacity), op1 = _mm256_set1_ps(1.0f - opacity);
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    int x = 0;
    for (; x + 8 <= W; x += 8) {
        __m256i si[3], ai[3], o[3];
        MP_Avx2LoadRGB48(in + (size_t)x * 3, &si[0], &si[1], &si[2]);
        MP_Avx2LoadRGB48(A + (size_t)x * 3, &ai[0], &ai[1], &ai[2]);
        const __m256 w = wgt ? _mm256_loadu_ps(wgt + x) : one;
        for (int k = 0; k < 3; ++k) {
            const __m256 sv = _mm256_mul_ps(_mm256_cvtepi32_ps(si[k]), scale);
            __m256 r = _mm256_mul_ps(_mm256_cvtepi32_ps(ai[k]), scale);
            if (opacity < 1.0f) r = _mm256_add_ps(_mm256_mul_ps(op1, sv), _mm256_mul_ps(op, r));
            r = _mm256_blendv_ps(one, r, _mm256_cmp_ps(r, one, _CMP_LT_OQ));
            r = _mm256_blendv_ps(zero, r, _mm256_cmp_ps(r, zero, _CMP_GT_OQ));
            __m256 f = r;
            if (wgt) {
                const __m256 mixed = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(one, w), sv), _mm256_mul_ps(w, r));
                f = _mm256_blendv_ps(r, mixed, _mm256_cmp_ps(w, one, _CMP_LT_OQ));
                f = _mm256_blendv_ps(sv, f, _mm256_cmp_ps(w, zero, _CMP_GT_OQ));
            }
            o[k] = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(f, full)), low);
        }
        MP_Avx2StoreRGB48(out + (size_t)x * 3, o[0], o[1], o[2]);
    }
    // The last W mod 8 pixels: the same steps one by one.
    for (; x < W; ++x) {
        for (int k = 0; k < 3; ++k) {
            const float sv = in[3 * x + k] * MP_SAMPLE_SCALE;
            const float w = wgt ? wgt[x] : 1.0f;
            float f = sv;
            if (w > 0.0f) {
                float r = A[3 * x + k] * MP_SAMPLE_SCALE;
                if (opacity < 1.0f) r = (1.0f - opacity) * sv + opacity * r;
                r = r > 0.0f ? (r < 1.0f ? r : 1.0f) : 0.0f;
                f = w < 1.0f ? (1.0f - w) * sv + w * r : r;
            }
            out[3 * x + k] = (u16)(f * 65535.0f);
        }
    }
}

// Context: source = the caller's source, aux = A, destination = output block.
void iterativeBlendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    if (c.blendMode <= 0 && MP_FrameUseAVX2() && MP_SimdLevelInUse() != MP_SimdLevel::Scalar) {
        // The region weights of a row, in chunks.
        constexpr int kChunk = 512;
        alignas(32) float wgt[kChunk];
        const bool regions = c.params->geometry_needed != 0;
        for (u32 y = job.ystart; y < job.yend; ++y) {
            const size_t row = (size_t)y * W * 3;
            for (size_t x0 = 0; x0 < W; x0 += kChunk) {
                const int n = (int)std::min<size_t>(kChunk, W - x0);
                if (regions)
                    for (int i = 0; i < n; ++i) wgt[i] = MP_FrameRegionWeight((int)(x0 + i), (int)y, c);
                blendRowAvx2(c.source + row + x0 * 3, c.aux + row + x0 * 3, n, c.opacity, regions ? wgt : nullptr,
                             c.destination + row + x0 * 3);
            }
        }
        return;
    }
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* A = c.aux + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, A += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
            float f[3] = {s[0], s[1], s[2]};
            if (wgt > 0.0f) {
                f[0] = A[0] * MP_SAMPLE_SCALE, f[1] = A[1] * MP_SAMPLE_SCALE, f[2] = A[2] * MP_SAMPLE_SCALE;
                MP_FrameFinalMix(s, f, 1.0f, wgt, c);
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
        }
    }
}

// Gap fill's 14-bit luminance of every pixel of the input. Context: source = input, fplane
// reinterpreted as 32-bit integers (a weighted sum may exceed 16 bits); i[1..3] the weights.
ITER_AVX2 void gapfillLuminanceRowAvx2(const u16* q, int W, i32 wr, i32 wg, i32 wb, i32* out) {
    const __m256i vr = _mm256_set1_epi32(wr), vg = _mm256_set1_epi32(wg), vb = _mm256_set1_epi32(wb);
    int x = 0;
    for (; x + 8 <= W; x += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), MP_Avx2LuminanceSum8(q + (size_t)x * 3, vr, vg, vb));
    for (; x < W; ++x) out[x] = ((i32)q[3 * x] * wr + (i32)q[3 * x + 1] * wg + (i32)q[3 * x + 2] * wb) >> 14;
}

void gapfillLuminanceWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const i32 wr = c.i[1], wg = c.i[2], wb = c.i[3];
    i32* L = reinterpret_cast<i32*>(c.fplane);
    const bool avx2 = MP_FrameUseAVX2() && MP_SimdLevelInUse() != MP_SimdLevel::Scalar;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* q = c.source + (size_t)y * W * 3;
        i32* out = L + (size_t)y * W;
        if (avx2) {
            gapfillLuminanceRowAvx2(q, (int)W, wr, wg, wb, out);
            continue;
        }
        for (size_t x = 0; x < W; ++x, q += 3) out[x] = ((i32)q[0] * wr + (i32)q[1] * wg + (i32)q[2] * wb) >> 14;
    }
}

// Settings of a gap-fill row: t, 1 - g, g x scale / 9, tl, the luminance weights.
struct GapfillRow {
    const u16* rows[3];  // the input rows y - 1, y, y + 1 (clamped)
    const i32* lrows[3]; // their luminance
    int W, y;
    bool pano;
    float t, g1, gs9, tl;
    float lumr, lumg, lumb;
};

// One pixel of gap fill: a pixel whose largest luminance deviation D from its 3x3 window lies in
// [tl, t) takes, per channel, the mix of the window's median and mean, masked by the curve.
template <bool Regions>
inline void gapfillPixel(const GapfillRow& R, int x, const MP_FilterJobContext& c, u16* out) {
    const u16* in = R.rows[1] + (size_t)x * 3;
    const float src[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
    float o[3] = {src[0], src[1], src[2]};
    const bool gate = !Regions || MP_FrameRegionWeight(x, R.y, c) > 0.0f;
    if (gate) {
        const int L0 = (int)(((src[1] * R.lumg + src[0] * R.lumr) + src[2] * R.lumb) * 65535.0f);
        const int xs[3] = {MP_FrameColumn(x - 1, R.W, R.pano), x, MP_FrameColumn(x + 1, R.W, R.pano)};
        int Dmax = 0;
        for (const i32* r : R.lrows)
            for (int j : xs) Dmax = std::max(Dmax, std::abs(r[j] - L0));
        const float D = (float)Dmax * MP_SAMPLE_SCALE;
        if (R.t > D && D >= R.tl) {
            const float m = MP_CurveLUT[(u32)L0 & 0xFFFFu];
            for (int k = 0; k < 3; ++k) {
                u16 v[9];
                int S = 0;
                for (int r = 0; r < 3; ++r)
                    for (int j = 0; j < 3; ++j) {
                        v[3 * r + j] = R.rows[r][(size_t)xs[j] * 3 + k];
                        S += v[3 * r + j];
                    }
                const float med = MP_Median9(v);
                const float f = med * R.g1 * MP_SAMPLE_SCALE + (float)S * R.gs9;
                o[k] = (1.0f - m) * src[k] + m * f;
            }
        }
    }
    for (int k = 0; k < 3; ++k) out[k] = (u16)(o[k] * 65535.0f);
}

// Eight RGB48 pixels (24 u16 at in) as three vectors of eight 16-bit samples.
ITER_AVX2 inline void deinterleave8(const u16* in, __m128i* r, __m128i* g, __m128i* b) {
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
    const char z = -128;
    const auto pick = [&](__m128i m0, __m128i m1, __m128i m2) ITER_AVX2 {
        return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(v0, m0), _mm_shuffle_epi8(v1, m1)), _mm_shuffle_epi8(v2, m2));
    };
    *r = pick(_mm_setr_epi8(0, 1, 6, 7, 12, 13, z, z, z, z, z, z, z, z, z, z),
              _mm_setr_epi8(z, z, z, z, z, z, 2, 3, 8, 9, 14, 15, z, z, z, z),
              _mm_setr_epi8(z, z, z, z, z, z, z, z, z, z, z, z, 4, 5, 10, 11));
    *g = pick(_mm_setr_epi8(2, 3, 8, 9, 14, 15, z, z, z, z, z, z, z, z, z, z),
              _mm_setr_epi8(z, z, z, z, z, z, 4, 5, 10, 11, z, z, z, z, z, z),
              _mm_setr_epi8(z, z, z, z, z, z, z, z, z, z, 0, 1, 6, 7, 12, 13));
    *b = pick(_mm_setr_epi8(4, 5, 10, 11, z, z, z, z, z, z, z, z, z, z, z, z),
              _mm_setr_epi8(z, z, z, z, 0, 1, 6, 7, 12, 13, z, z, z, z, z, z),
              _mm_setr_epi8(z, z, z, z, z, z, z, z, z, z, 2, 3, 8, 9, 14, 15));
}

// Compare-exchange of 16-bit lanes.
#define ITER_SORT2(a, b)                              \
    do {                                              \
        const __m256i lo_ = _mm256_min_epu16(a, b);   \
        b = _mm256_max_epu16(a, b);                   \
        a = lo_;                                      \
    } while (0)

// Median of nine vectors of sixteen 16-bit lanes, lane by lane (MP_Median9's network: sort each
// row of three, then the median of the largest row minimum, the middle row median and the
// smallest row maximum; only the comparisons the median needs).
ITER_AVX2 inline __m256i median9x16(__m256i v[9]) {
    for (int r = 0; r < 9; r += 3) {
        ITER_SORT2(v[r], v[r + 1]);
        ITER_SORT2(v[r + 1], v[r + 2]);
        ITER_SORT2(v[r], v[r + 1]);
    }
    const __m256i maxMin = _mm256_max_epu16(_mm256_max_epu16(v[0], v[3]), v[6]);
    const __m256i minMax = _mm256_min_epu16(_mm256_min_epu16(v[2], v[5]), v[8]);
    const __m256i lo = _mm256_min_epu16(v[1], v[4]), hi = _mm256_max_epu16(v[1], v[4]);
    const __m256i mid = _mm256_max_epu16(lo, _mm256_min_epu16(hi, v[7]));
    const __m256i a = _mm256_min_epu16(maxMin, mid), b = _mm256_max_epu16(maxMin, mid);
    return _mm256_max_epu16(a, _mm256_min_epu16(b, minMax));
}

// Gap fill of the inner columns with AVX2, in chunks of up to kGapChunk columns: each chunk's
// three input rows split into 16-bit channel rows (one column either side), then sixteen pixels
// a block: the window's median by compare-exchanges on 16-bit lanes, its sum on 32-bit lanes and
// the largest luminance deviation on 32-bit lanes of the luminance rows; the pixel's float steps
// in its order, lane by lane, kept only where the pixel passes the gate.
constexpr int kGapChunk = 256;

struct GapLanes {
    __m256 scale, lumr, lumg, lumb, full, t, tl, g1, gs9, one, m;
    bool flat;
};

// Pixels xb..xb+7 (local column i of the chunk, whose channel rows start at column x0 - 1).
ITER_AVX2 inline void gapfillBlock8(const GapfillRow& R, const GapLanes& k, const u16 (*ch)[3][kGapChunk + 2],
                                    int i, int xb, const __m256i med[3], const __m256i S[3], __m256 gate, u16* out) {
    __m256 src[3];
    for (int c = 0; c < 3; ++c)
        src[c] = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(&ch[1][c][i + 1])))),
                               k.scale);
    const __m256 lum = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(src[1], k.lumg), _mm256_mul_ps(src[0], k.lumr)),
                                     _mm256_mul_ps(src[2], k.lumb));
    const __m256i L0 = _mm256_cvttps_epi32(_mm256_mul_ps(lum, k.full));
    __m256i Dmax = _mm256_setzero_si256();
    for (int r = 0; r < 3; ++r)
        for (int j = -1; j <= 1; ++j) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(R.lrows[r] + xb + j));
            Dmax = _mm256_max_epi32(Dmax, _mm256_abs_epi32(_mm256_sub_epi32(v, L0)));
        }
    const __m256 D = _mm256_mul_ps(_mm256_cvtepi32_ps(Dmax), k.scale);
    gate = _mm256_and_ps(gate, _mm256_and_ps(_mm256_cmp_ps(k.t, D, _CMP_GT_OQ), _mm256_cmp_ps(D, k.tl, _CMP_GE_OQ)));
    __m256i px[3];
    if (_mm256_testz_ps(gate, gate)) {
        for (int c = 0; c < 3; ++c) px[c] = _mm256_cvttps_epi32(_mm256_mul_ps(src[c], k.full));
    } else {
        const __m256 m = k.flat ? k.m
                                : _mm256_i32gather_ps(MP_CurveLUT, _mm256_and_si256(L0, _mm256_set1_epi32(0xFFFF)), 4);
        const __m256 m1 = _mm256_sub_ps(k.one, m);
        for (int c = 0; c < 3; ++c) {
            const __m256 f = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(med[c]), k.g1), k.scale),
                                           _mm256_mul_ps(_mm256_cvtepi32_ps(S[c]), k.gs9));
            const __m256 mixed = _mm256_add_ps(_mm256_mul_ps(m1, src[c]), _mm256_mul_ps(m, f));
            const __m256 o = _mm256_blendv_ps(src[c], mixed, gate);
            px[c] = _mm256_cvttps_epi32(_mm256_mul_ps(o, k.full));
        }
    }
    // (u16) of the truncated value keeps its low 16 bits.
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    MP_Avx2StoreRGB48(out + (size_t)xb * 3, _mm256_and_si256(px[0], low), _mm256_and_si256(px[1], low),
                      _mm256_and_si256(px[2], low));
}

template <bool Regions>
ITER_AVX2 void gapfillRowAvx2(const GapfillRow& R, const MP_FilterJobContext& c, bool flat, u16* out) {
    GapLanes k;
    k.scale = _mm256_set1_ps(MP_SAMPLE_SCALE), k.full = _mm256_set1_ps(65535.0f), k.one = _mm256_set1_ps(1.0f);
    k.lumr = _mm256_set1_ps(R.lumr), k.lumg = _mm256_set1_ps(R.lumg), k.lumb = _mm256_set1_ps(R.lumb);
    k.t = _mm256_set1_ps(R.t), k.tl = _mm256_set1_ps(R.tl), k.g1 = _mm256_set1_ps(R.g1);
    k.gs9 = _mm256_set1_ps(R.gs9), k.m = _mm256_set1_ps(MP_CurveLUT[0]), k.flat = flat;
    const int W = R.W;
    // Channel rows of the chunk: [input row][channel][column - (x0 - 1)].
    alignas(32) u16 ch[3][3][kGapChunk + 2];
    const int inner = W >= 3 ? (W - 2) / 8 * 8 : 0;  // vector columns 1 .. inner
    gapfillPixel<Regions>(R, 0, c, out);
    for (int x0 = 1; x0 < 1 + inner; x0 += kGapChunk) {
        const int n = std::min(kGapChunk, 1 + inner - x0);  // a multiple of 8
        // Input columns x0 - 1 .. x0 + n, all inside the row.
        for (int r = 0; r < 3; ++r) {
            const u16* row = R.rows[r] + (size_t)(x0 - 1) * 3;
            int j = 0;
            for (; j + 8 <= n + 2; j += 8) {
                __m128i a, b, d;
                deinterleave8(row + (size_t)j * 3, &a, &b, &d);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(&ch[r][0][j]), a);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(&ch[r][1][j]), b);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(&ch[r][2][j]), d);
            }
            for (; j < n + 2; ++j)
                for (int cc = 0; cc < 3; ++cc) ch[r][cc][j] = row[(size_t)j * 3 + cc];
        }
        for (int i = 0; i < n; i += 16) {
            const int xb = x0 + i;
            const bool pair = i + 16 <= n;
            __m256i med[3], S[2][3];
            for (int cc = 0; cc < 3; ++cc) {
                __m256i v[9];
                __m256i s0 = _mm256_setzero_si256(), s1 = s0;
                for (int r = 0; r < 3; ++r)
                    for (int j = 0; j < 3; ++j) {
                        const u16* q = &ch[r][cc][i + j];
                        // Sixteen lanes where the chunk has them, else eight (the upper half repeats).
                        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
                        const __m128i hi = pair ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 8)) : lo;
                        v[3 * r + j] = _mm256_set_m128i(hi, lo);
                        s0 = _mm256_add_epi32(s0, _mm256_cvtepu16_epi32(lo));
                        if (pair) s1 = _mm256_add_epi32(s1, _mm256_cvtepu16_epi32(hi));
                    }
                med[cc] = median9x16(v);
                S[0][cc] = s0, S[1][cc] = s1;
            }
            for (int h = 0; h < (pair ? 2 : 1); ++h) {
                __m256 gate = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
                if (Regions) {
                    alignas(32) i32 g[8];
                    for (int l = 0; l < 8; ++l) g[l] = MP_FrameRegionWeight(xb + 8 * h + l, R.y, c) > 0.0f ? -1 : 0;
                    gate = _mm256_load_ps(reinterpret_cast<const float*>(g));
                }
                __m256i m8[3];
                for (int cc = 0; cc < 3; ++cc)
                    m8[cc] = _mm256_cvtepu16_epi32(h == 0 ? _mm256_castsi256_si128(med[cc])
                                                          : _mm256_extracti128_si256(med[cc], 1));
                gapfillBlock8(R, k, ch, i + 8 * h, xb + 8 * h, m8, S[h], gate, out);
            }
        }
    }
    for (int x = std::max(1, 1 + inner); x < W; ++x) gapfillPixel<Regions>(R, x, c, out + (size_t)x * 3);
}

// Gap fill. Context: source = input, destination = output, fplane the input's luminance
// (gapfillLuminanceWorker); f[0] t, f[1] g, f[2] tl; i[0] panorama, i[1..3] 14-bit luminance
// weights, i[4] the masking curve is flat.
template <bool Regions>
void gapfillWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const Params* p = c.params;
    const float g = c.f[1];
    GapfillRow R;
    R.W = W;
    R.pano = c.i[0] != 0;
    R.t = c.f[0], R.tl = c.f[2];
    R.g1 = 1.0f - g, R.gs9 = g * MP_SAMPLE_SCALE * 0.11111111f;
    R.lumr = p->lumr, R.lumg = p->lumg, R.lumb = p->lumb;
    const i32* L = reinterpret_cast<const i32*>(c.fplane);
    const bool avx2 = MP_FrameUseAVX2() && MP_SimdLevelInUse() != MP_SimdLevel::Scalar;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const size_t ry[3] = {(size_t)std::max(y - 1, 0), (size_t)y, (size_t)std::min(y + 1, H - 1)};
        for (int r = 0; r < 3; ++r) R.rows[r] = c.source + ry[r] * W * 3, R.lrows[r] = L + ry[r] * W;
        R.y = y;
        u16* out = c.destination + (size_t)y * W * 3;
        if (avx2) {
            gapfillRowAvx2<Regions>(R, c, c.i[4] != 0, out);
            continue;
        }
        for (int x = 0; x < W; ++x) gapfillPixel<Regions>(R, x, c, out + (size_t)x * 3);
    }
}

int iterationCount(const Params* params) { return std::max((int)(params->p[1][0] * 9.0f + 1.0f), 1); }

}  // namespace

int MP_calcPixelDeNoiseIterative(int width, int height, u16* src, u16* dst, int sbpp, int dbpp, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int N = iterationCount(params);
    const float s = params->p[2][0];
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 5, 4);
    const size_t pixels = (size_t)width * (size_t)height;
    // With AVX2 each step writes the luminance plane of its result for the next step (where the
    // weights fit its 32-bit lanes), so the next step needs no luminance pass.
    const i32 wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const bool fused = N > 1 && MP_FrameUseAVX2() && MP_SimdLevelInUse() != MP_SimdLevel::Scalar && wr >= 0 &&
                       wg >= 0 && wb >= 0 && (i64)wr + wg + wb <= 32767;
    // The output block, then the two iteration images and their luminance planes.
    MP_FrameScope scope;
    u16* out = scope.output(width, height, pixels * (fused ? 8 : 7) * sizeof(u16));
    if (!out) return MP_OUTOFMEMORY;
    u16* block = static_cast<u16*>(scope.extra());
    u16* A = block;
    u16* B = block + pixels * 3;
    u16* C = block + pixels * 6;
    u16* C2 = fused ? block + pixels * 7 : nullptr;
    // The variance pass over the first half of the progress window.
    Params v = *params;
    v.p[1][0] = s;
    std::memcpy(v.p[2], params->p[3], sizeof(v.p[2]));
    v.p[3][0] = 0.0f;
    v.p[3][1] = 100.0f;
    std::memset(v.p[4], 0, sizeof(v.p[4]));
    const float offset = MP_KernelProgressOffset, scale = MP_KernelProgressScale;
    MP_KernelProgressScale = scale * 0.5f;
    rc = MP_calcPixelDeNoiseVariance(width, height, src, A, sbpp, dbpp, &v);
    MP_KernelProgressOffset = offset + scale * 0.5f;
    // A failed variance pass leaves A unwritten: nothing to iterate on.
    if (rc == MP_SUCCESS) rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc == MP_SUCCESS) {
        MP_JobContext = c;
        rc = MP_FrameTablePass(MP_SplineLUTWorkerSlider3, params, MP_FrameAllThreadJobs());
    }
    c.i[0] = MP_UI_GetPanoramaMode() != 0;
    c.i[1] = MP_FrameCurveFlat() ? 1 : 0;
    c.i[2] = wr, c.i[3] = wg, c.i[4] = wb;
    for (int k = 0; k < N && rc == MP_SUCCESS; ++k) {
        c.source = A;
        c.plane = C;
        if (k == 0 || !fused) {
            c.fplane = nullptr;
            MP_JobContext = c;
            rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
            if (rc != MP_SUCCESS) break;
        }
        c.destination = B;
        c.f[0] = 0.99f * s - (float)k * (0.99f * s) / (float)N;
        c.fplane = fused && k + 1 < N ? reinterpret_cast<float*>(C2) : nullptr;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(iterativeStepWorker, params, height, 0);
        if (rc != MP_SUCCESS) break;
        std::swap(A, B);  // the step's result is the next input
        if (fused) std::swap(C, C2);
        MP_ReportKernelProgress((float)(k + 1) / (float)N);
    }
    c.fplane = nullptr;
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.aux = A;
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(iterativeBlendWorker, params, height, 0);
    }
    MP_KernelProgressOffset = offset;
    MP_KernelProgressScale = scale;
    return MP_FrameFinish(rc, out, dst, width, height);
}

int MP_calcPixelDeNoiseGapfill(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float t = params->p[0][0], g = params->p[2][0];
    const int N = (int)(params->p[1][0] * 9.0f + 0.1f) + 1;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 5, 4);
    c.i[0] = MP_UI_GetPanoramaMode() != 0;
    c.i[1] = (i32)(params->lumr * 16384.0f);
    c.i[2] = (i32)(params->lumg * 16384.0f);
    c.i[3] = (i32)(params->lumb * 16384.0f);
    // The output block, then the two iteration images and the input's luminance.
    const size_t image = (size_t)width * (size_t)height * 3;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, image * 2 * sizeof(u16) + (size_t)width * (size_t)height * sizeof(i32));
    if (!out) return MP_OUTOFMEMORY;
    u16* bufs[2] = {static_cast<u16*>(scope.extra()), static_cast<u16*>(scope.extra()) + image};
    c.fplane = reinterpret_cast<float*>(bufs[1] + image);
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc != MP_SUCCESS) return rc;
    MP_JobContext = c;
    rc = MP_FrameTablePass(MP_SplineLUTWorkerSlider3, params, MP_FrameAllThreadJobs());
    c.i[4] = MP_FrameCurveFlat() ? 1 : 0;
    const bool regions = params->geometry_needed != 0;
    const u16* input = src;
    u16* last = bufs[0];
    for (int i = 0; i < N && rc == MP_SUCCESS; ++i) {
        last = bufs[i % 2];
        c.source = input;
        c.destination = last;
        c.f[0] = ((float)(N - i) * t) / (float)N;
        c.f[1] = ((float)(N - i) * g) / (float)N;
        c.f[2] = MP_MinF(0.25f * c.f[0], 0.02f);
        MP_JobContext = c;
        rc = MP_FrameOnePass(gapfillLuminanceWorker, params, height);
        if (rc == MP_SUCCESS)
            rc = MP_FrameRowPasses(regions ? gapfillWorker<true> : gapfillWorker<false>, params, height, 0);
        input = last;
        if (rc == MP_SUCCESS) MP_ReportKernelProgress((float)(i + 1) / (float)N);
    }
    u16* result = last;
    if (rc == MP_SUCCESS && MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        c.source = src;
        c.aux = last;
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(iterativeBlendWorker, params, height, 0);
        result = out;
    }
    return MP_FrameFinish(rc, result, dst, width, height);
}
