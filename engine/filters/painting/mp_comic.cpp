// Comic style: each pixel takes the mean colour of its neighbourhood (every second row and
// column of a circular window), normalised to full brightness and scaled by a solarised copy of
// its own luminance; contours, where the neighbourhood's luminance differs strongly from the
// pixel's, are drawn in the line colour; the result is posterised into luminance steps.
//
// Tables: the difference powers over all signed differences in MP_ValueTable (difference d at
// entry 65536 + d), log2(1 + x) in MP_CurveLUT, the solarisation in MP_ShapeTable and the
// posterisation factors in a table of this file.
#include <algorithm>
#include <cmath>
#include <immintrin.h>
#include <memory>
#include <new>

#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/painting/mp_painting.h"
#include "framework/mp_drivers.h"

namespace {

float g_ComicPosterTable[65536];

// The comic colour of one pixel from its window's difference sum S over n samples, the window's
// colour sums, its luminance value cv (cf = cv / 65535) and the line colour; written to e.
inline void comicColour(float S, int n, const u64 sum[3], int cv, float cf, const float line[3], float e[3]) {
    const float* Lg = MP_CurveLUT;
    const float* Sol = MP_ShapeTable;
    float m[3] = {0.0f, 0.0f, 0.0f};
    if (n > 0) {
        S /= (float)n;
        const float q = (1.0f / (float)n) * MP_SAMPLE_SCALE;
        for (int k = 0; k < 3; ++k) m[k] = (float)sum[k] * q;
    }
    const float l = Sol[cv];
    if (l > 0.0f && cf > 0.0f) {
        const MP_Vec3 v = MP_NormalizeVec3(m);
        const float mx = std::max(v.v[0], std::max(v.v[1], v.v[2]));
        for (int k = 0; k < 3; ++k) m[k] = v.v[k] * ((1.0f / mx) * l);
    }
    const float lambda = (S - 0.5f) * 2.0f;
    const float Q = lambda < 0.0f ? 0.0f : sqrtf(sqrtf(lambda));
    const float wgt = (1.0f - Q) * (1.0f - Q);
    for (int k = 0; k < 3; ++k) {
        const int li = std::clamp((int)(m[k] * 65535.0f), 0, 65535);
        e[k] = (wgt * Lg[li] + (1.0f - wgt) * line[k]) * g_ComicPosterTable[cv];
    }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// De-interleaving indices of sixteen RGB48 pixels held in two vectors.
alignas(64) const u16 kComicChannelIndex[3][32] = {
    {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45},
    {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43, 46},
    {2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35, 38, 41, 44, 47},
};

// Pixels x .. x + 15 of row y whose whole window lies inside the row and has fewer than 65536
// samples (n of them, at least one), into out: comicWorker sixteen pixels at a time, each lane
// adding its differences in the scalar order; the colour sums are exact in 32 bits.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) void comicWindow16(const MP_FilterJobContext& c,
                                                                               int x, int y, int dy0, int dy1,
                                                                               int n, u16* out) {
    const int W = (int)c.width;
    const i16* lx = c.params->lx;
    const u16* P = c.plane;
    const float* D = MP_ValueTable + 65536;
    const __m512i cv = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + (size_t)y * W + x)));
    const __m512i ir = _mm512_load_si512(kComicChannelIndex[0]), ig = _mm512_load_si512(kComicChannelIndex[1]);
    const __m512i ib = _mm512_load_si512(kComicChannelIndex[2]);
    __m512 s = _mm512_setzero_ps();
    __m512i sr = _mm512_setzero_si512(), sg = _mm512_setzero_si512(), sb = _mm512_setzero_si512();
    for (int dy = dy0; dy <= dy1; dy += 2) {
        const int hw = lx[500 + dy];
        const size_t row = (size_t)(y + dy) * W + x;
        for (int dx = -hw; dx <= hw; dx += 2) {
            const size_t i = row + (size_t)dx;
            const __m512i p = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + i)));
            s = _mm512_add_ps(s, _mm512_i32gather_ps(_mm512_sub_epi32(p, cv), D, 4));
            const u16* q = c.source + i * 3;
            const __m512i v0 = _mm512_loadu_si512(q);
            const __m512i v1 = _mm512_maskz_loadu_epi16(0xFFFF, q + 32);
            sr = _mm512_add_epi32(sr, _mm512_cvtepu16_epi32(_mm512_castsi512_si256(_mm512_permutex2var_epi16(v0, ir, v1))));
            sg = _mm512_add_epi32(sg, _mm512_cvtepu16_epi32(_mm512_castsi512_si256(_mm512_permutex2var_epi16(v0, ig, v1))));
            sb = _mm512_add_epi32(sb, _mm512_cvtepu16_epi32(_mm512_castsi512_si256(_mm512_permutex2var_epi16(v0, ib, v1))));
        }
    }
    // comicColour lane by lane.
    const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f), scale = _mm512_set1_ps(MP_SAMPLE_SCALE);
    const __m512 S = _mm512_div_ps(s, _mm512_set1_ps((float)n));
    const __m512 q = _mm512_set1_ps((1.0f / (float)n) * MP_SAMPLE_SCALE);
    __m512 m[3] = {_mm512_mul_ps(_mm512_cvtepu32_ps(sr), q), _mm512_mul_ps(_mm512_cvtepu32_ps(sg), q),
                   _mm512_mul_ps(_mm512_cvtepu32_ps(sb), q)};
    const __m512 cf = _mm512_mul_ps(_mm512_cvtepi32_ps(cv), scale);
    const __m512 l = _mm512_i32gather_ps(cv, MP_ShapeTable, 4);
    const __mmask16 bright = _mm512_cmp_ps_mask(l, zero, _CMP_GT_OQ) & _mm512_cmp_ps_mask(cf, zero, _CMP_GT_OQ);
    if (bright) {
        const __m512 len = _mm512_sqrt_ps(
            _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(m[0], m[0]), _mm512_mul_ps(m[1], m[1])), _mm512_mul_ps(m[2], m[2])));
        const __mmask16 some = _mm512_cmp_ps_mask(len, zero, _CMP_GT_OQ);
        __m512 v[3];
        for (int k = 0; k < 3; ++k) v[k] = _mm512_mask_div_ps(_mm512_set1_ps(0.57734996f), some, m[k], len);
        const __m512 mx = _mm512_max_ps(v[0], _mm512_max_ps(v[1], v[2]));
        const __m512 f = _mm512_mul_ps(_mm512_div_ps(one, mx), l);
        for (int k = 0; k < 3; ++k) m[k] = _mm512_mask_mul_ps(m[k], bright, v[k], f);
    }
    const __m512 lambda = _mm512_mul_ps(_mm512_sub_ps(S, _mm512_set1_ps(0.5f)), _mm512_set1_ps(2.0f));
    const __m512 Q = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(lambda, zero, _CMP_LT_OQ),
                                          _mm512_sqrt_ps(_mm512_sqrt_ps(lambda)), zero);
    const __m512 w = _mm512_mul_ps(_mm512_sub_ps(one, Q), _mm512_sub_ps(one, Q)), w1 = _mm512_sub_ps(one, w);
    const __m512 pst = _mm512_i32gather_ps(cv, g_ComicPosterTable, 4);
    const __m512i top = _mm512_set1_epi32(65535);
    alignas(64) i32 res[3][16];
    for (int k = 0; k < 3; ++k) {
        const __m512i li = _mm512_min_epi32(
            _mm512_max_epi32(_mm512_cvttps_epi32(_mm512_mul_ps(m[k], _mm512_set1_ps(65535.0f))), _mm512_setzero_si512()),
            top);
        const __m512 lg = _mm512_i32gather_ps(li, MP_CurveLUT, 4);
        __m512 e = _mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(w, lg), _mm512_mul_ps(w1, _mm512_set1_ps(c.f[3 + k]))), pst);
        // MP_FrameClamp01: above 0 and below 1 stays, above 0 otherwise 1, anything else 0.
        e = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(e, one, _CMP_LT_OQ), one, e);
        e = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(e, zero, _CMP_GT_OQ), zero, e);
        _mm512_store_si512(res[k], _mm512_cvttps_epi32(_mm512_mul_ps(e, _mm512_set1_ps(65535.0f))));
    }
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k) out[3 * i + k] = (u16)res[k][i];
}
#pragma GCC diagnostic pop

// Pixels x .. x + 8 B - 1 of row y whose whole windows lie inside the row and have fewer than
// 65536 samples (n of them, at least one), into out: comicWorker eight pixels per block of lanes,
// each lane adding its differences in the scalar order. The colour sums add the interleaved
// samples of the eight pixels as they lie (24 lanes in three vectors, exact in 32 bits) and are
// taken apart once at the end.
template <int B>
__attribute__((target("avx2"))) void comicWindow8(const MP_FilterJobContext& c, int x, int y, int dy0, int dy1, int n,
                                                  u16* out) {
    const int W = (int)c.width;
    const i16* lx = c.params->lx;
    const u16* P = c.plane;
    const float* D = MP_ValueTable + 65536;
    __m256i cv[B], acc[B][3];
    __m256 s[B];
    for (int b = 0; b < B; ++b) {
        cv[b] = _mm256_cvtepu16_epi32(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + (size_t)y * W + x + 8 * b)));
        s[b] = _mm256_setzero_ps();
        acc[b][0] = acc[b][1] = acc[b][2] = _mm256_setzero_si256();
    }
    for (int dy = dy0; dy <= dy1; dy += 2) {
        const int hw = lx[500 + dy];
        const size_t row = (size_t)(y + dy) * W + x;
        for (int dx = -hw; dx <= hw; dx += 2) {
            const size_t i = row + (size_t)dx;
            for (int b = 0; b < B; ++b) {
                const __m256i p =
                    _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P + i + 8 * b)));
                s[b] = _mm256_add_ps(s[b], _mm256_i32gather_ps(D, _mm256_sub_epi32(p, cv[b]), 4));
                const u16* q = c.source + (i + 8 * b) * 3;
                for (int k = 0; k < 3; ++k)
                    acc[b][k] = _mm256_add_epi32(
                        acc[b][k],
                        _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 8 * k))));
            }
        }
    }
    // comicColour lane by lane.
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    const __m256 fn = _mm256_set1_ps((float)n), q = _mm256_set1_ps((1.0f / (float)n) * MP_SAMPLE_SCALE);
    const __m256i low16 = _mm256_set1_epi32(0xFFFF);
    const __m256 two16 = _mm256_set1_ps(65536.0f);
    for (int b = 0; b < B; ++b) {
        alignas(32) u32 sums[24];
        for (int k = 0; k < 3; ++k) _mm256_store_si256(reinterpret_cast<__m256i*>(sums + 8 * k), acc[b][k]);
        __m256 m[3];
        for (int k = 0; k < 3; ++k) {
            const __m256i v = _mm256_setr_epi32((int)sums[k], (int)sums[3 + k], (int)sums[6 + k], (int)sums[9 + k],
                                                (int)sums[12 + k], (int)sums[15 + k], (int)sums[18 + k],
                                                (int)sums[21 + k]);
            // The unsigned 32-bit sum as a float, rounded once: both halves and 65536 x the upper
            // half are exact, the addition rounds.
            const __m256 f = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(v, 16)), two16),
                                           _mm256_cvtepi32_ps(_mm256_and_si256(v, low16)));
            m[k] = _mm256_mul_ps(f, q);
        }
        const __m256 S = _mm256_div_ps(s[b], fn);
        const __m256 cf = _mm256_mul_ps(_mm256_cvtepi32_ps(cv[b]), scale);
        const __m256 l = _mm256_i32gather_ps(MP_ShapeTable, cv[b], 4);
        const __m256 bright =
            _mm256_and_ps(_mm256_cmp_ps(l, zero, _CMP_GT_OQ), _mm256_cmp_ps(cf, zero, _CMP_GT_OQ));
        if (!_mm256_testz_ps(bright, bright)) {
            const __m256 len = _mm256_sqrt_ps(_mm256_add_ps(
                _mm256_add_ps(_mm256_mul_ps(m[0], m[0]), _mm256_mul_ps(m[1], m[1])), _mm256_mul_ps(m[2], m[2])));
            const __m256 some = _mm256_cmp_ps(len, zero, _CMP_GT_OQ);
            __m256 v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = _mm256_blendv_ps(_mm256_set1_ps(0.57734996f), _mm256_div_ps(m[k], len), some);
            const __m256 mx = _mm256_max_ps(v[0], _mm256_max_ps(v[1], v[2]));
            const __m256 f = _mm256_mul_ps(_mm256_div_ps(one, mx), l);
            for (int k = 0; k < 3; ++k) m[k] = _mm256_blendv_ps(m[k], _mm256_mul_ps(v[k], f), bright);
        }
        const __m256 lambda = _mm256_mul_ps(_mm256_sub_ps(S, _mm256_set1_ps(0.5f)), _mm256_set1_ps(2.0f));
        const __m256 Q =
            _mm256_blendv_ps(_mm256_sqrt_ps(_mm256_sqrt_ps(lambda)), zero, _mm256_cmp_ps(lambda, zero, _CMP_LT_OQ));
        const __m256 w = _mm256_mul_ps(_mm256_sub_ps(one, Q), _mm256_sub_ps(one, Q)), w1 = _mm256_sub_ps(one, w);
        const __m256 pst = _mm256_i32gather_ps(g_ComicPosterTable, cv[b], 4);
        __m256i res[3];
        for (int k = 0; k < 3; ++k) {
            const __m256 lg = _mm256_i32gather_ps(MP_CurveLUT, MP_Avx2Index16(m[k]), 4);
            const __m256 e =
                _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(w, lg), _mm256_mul_ps(w1, _mm256_set1_ps(c.f[3 + k]))), pst);
            res[k] = MP_Avx2Sample(e);
        }
        MP_Avx2StoreRGB48(out + 24 * b, res[0], res[1], res[2]);
    }
}

// Context: plane the luminance plane, f[0] difference exponent e1, f[1] solarisation k,
// f[2] posterisation step q, f[3..5] line colour, i[0] radius r, i[1] panorama.
template <bool Full>
void comicWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const int r = c.i[0];
    const bool pano = c.i[1] != 0;
    const i16* lx = c.params->lx;
    const u16* P = c.plane;
    const float* D = MP_ValueTable + 65536;
    const float line[3] = {c.f[3], c.f[4], c.f[5]};
    const Params* p = c.params;
    // Columns [vx0, vx1) whose windows lie inside the row go sixteen (or at the end eight) at a time.
    const MP_SimdLevel level = MP_SimdLevelInUse();
    const bool vector = !Full && level != MP_SimdLevel::Scalar;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const int dy0 = std::max(-r, -y), dy1 = std::min(r, H - 1 - y);
        int vx0 = W, vx1 = 0, samples = 0;
        if (vector) {
            int reach = 0;
            for (int dy = dy0; dy <= dy1; dy += 2)
                reach = std::max(reach, (int)lx[500 + dy]), samples += std::max(0, lx[500 + dy] + 1);
            if (samples > 0 && samples < 65536) vx0 = reach, vx1 = W - reach;
        }
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            if (x == vx0 && x + 16 <= vx1) {
                if (level == MP_SimdLevel::AVX512) comicWindow16(c, x, y, dy0, dy1, samples, out);
                else comicWindow8<2>(c, x, y, dy0, dy1, samples, out);
                x += 15, in += 45, out += 45, vx0 += 16;
                continue;
            }
            if (x == vx0 && x + 8 <= vx1 && level == MP_SimdLevel::AVX2) {
                comicWindow8<1>(c, x, y, dy0, dy1, samples, out);
                x += 7, in += 21, out += 21, vx0 += 8;
                continue;
            }
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && g <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(s[k] * 65535.0f);
                continue;
            }
            int cv;
            float cf;
            if (Full) {
                cf = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
                cv = std::clamp((int)(cf * 65535.0f), 0, 65535);
            } else {
                cv = P[(size_t)y * W + x];
                cf = cv * MP_SAMPLE_SCALE;
            }
            float S = 0.0f;
            u64 sum[3] = {0, 0, 0};
            int n = 0;
            for (int dy = dy0; dy <= dy1; dy += 2) {
                const int hw = lx[500 + dy];
                const size_t row = (size_t)(y + dy) * W;
                int dx = pano ? -hw : std::max(-hw, -x);
                const int dx1 = pano ? hw : std::min(hw, W - 1 - x);
                for (; dx <= dx1; dx += 2) {
                    const size_t i = row + (size_t)(pano ? MP_FrameColumn(x + dx, W, true) : x + dx);
                    S += D[(int)P[i] - cv];
                    const u16* q = c.source + i * 3;
                    sum[0] += q[0];
                    sum[1] += q[1];
                    sum[2] += q[2];
                    ++n;
                }
            }
            float e[3];
            comicColour(S, n, sum, cv, cf, line, e);
            if (Full) MP_FrameFinalMix(s, e, 1.0f, g, c);
            for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(e[k]) * 65535.0f);
        }
    }
}

}  // namespace

void MP_ComicTablesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float e1 = c.f[0] + 0.001f, k = c.f[1], q = c.f[2];
    const float inv = 1.0f / logf(2.0f);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        // A neighbour darker by j counts as a difference of j - 1.
        MP_ValueTable[65536 + i] = MP_ValueTable[65535 - i] = powf(x, e1);
        MP_CurveLUT[i] = logf(x + 1.0f) * inv;
        float v = fmodf(x * k, 2.0f);
        if (v > 1.0f) v = 1.0f - (v - 1.0f);
        MP_ShapeTable[i] = v;
        g_ComicPosterTable[i] = std::max(0.001f, x - fmodf(x, q)) / std::max(0.001f, x);
    }
}

int MP_calcPixelComicPaint(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 6;
    c.curveSlot = -1;
    c.i[0] = std::clamp((int)(params->p[0][0] * 50.0f * params->previewscalingfactor * params->unit_kernel_multiplier),
                        1, 500);
    c.i[1] = MP_UI_GetPanoramaMode() != 0;
    c.f[0] = 1.0f - (0.82f + 0.08f * params->p[1][0]);
    c.f[1] = 2.0f * params->p[2][0] + 1.0f;
    c.f[2] = (0.3f - 0.3f * params->p[3][0]) * 0.99f + 0.005f;
    c.f[3] = params->p[4][2];
    c.f[4] = params->p[4][3];
    c.f[5] = params->p[4][4];
    MP_FrameReadCombo(params, 5, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * (size_t)height * 2);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 6, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    c.plane = static_cast<u16*>(scope.extra());
    MP_JobContext = c;
    rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    if (rc == MP_SUCCESS) rc = MP_FrameTablePass(MP_ComicTablesWorker, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        rc = MP_FrameRowPasses(full ? comicWorker<true> : comicWorker<false>, params, height, 1);
    }
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
