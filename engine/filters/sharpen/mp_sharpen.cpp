// Sharpen and sub-sharpen: each pixel's colour is stretched by where its luminance lies within
// the luminance range of its 3x3 neighbourhood. Neighbours are read from the 16-bit luminance
// plane of a first pass only, so a run in place gives the same image as two buffers.
#include <algorithm>
#include <cstdlib>

#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "framework/mp_drivers.h"

namespace {

// Smallest and largest plane value of the 3x3 neighbourhood of (x, y): rows clamped, columns
// clamped or (panorama) wrapped. Leaving the outside rows and columns out gives the same pair.
inline void rangeAt(const u16* L, int W, int H, int x, int y, bool pano, int* lo, int* hi) {
    const int rows[3] = {std::max(y - 1, 0), y, std::min(y + 1, H - 1)};
    const int cols[3] = {MP_FrameColumn(x - 1, W, pano), x, MP_FrameColumn(x + 1, W, pano)};
    int mn = 65535, mx = 0;
    for (int ry : rows) {
        const u16* row = L + (size_t)ry * W;
        for (int cx : cols) {
            const int v = row[cx];
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
    }
    *lo = mn;
    *hi = mx;
}

#define SHARPEN_AVX2 __attribute__((target("avx2")))

// The fast pixels x .. x+7 in AVX2 lanes, every 3 x 3 column inside the row (1 <= x,
// x + 8 <= W - 1): rangeAt's minimum and maximum as integers, then sharpenWorker's float
// operations in its order. r0 .. r2 are the plane rows above, at and below (clamped).
SHARPEN_AVX2 inline void sharpenFast8(const u16* r0, const u16* r1, const u16* r2, const u16* in, u16* out, float s) {
    const u16* rows[3] = {r0, r1, r2};
    __m128i mx = _mm_setzero_si128(), mn = _mm_set1_epi16(-1);
    for (const u16* row : rows)
        for (int dx = -1; dx <= 1; ++dx) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + dx));
            mx = _mm_max_epu16(mx, v);
            mn = _mm_min_epu16(mn, v);
        }
    const __m256i L = MP_Avx2U16x8(r1);
    const __m256i lo = _mm256_cvtepu16_epi32(mn), hi = _mm256_cvtepu16_epi32(mx);
    const __m256i d = _mm256_sub_epi32(hi, lo);
    const __m256 one = _mm256_set1_ps(1.0f), scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    const __m256 a = _mm256_min_ps(one, _mm256_mul_ps(_mm256_cvtepi32_ps(d), _mm256_set1_ps(20.0f / 65535.0f)));
    const __m256i m = _mm256_srli_epi32(lo, 1), M = _mm256_srli_epi32(hi, 1);
    const __m256 Lf = _mm256_cvtepi32_ps(L);
    const __m256 den = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_sub_epi32(M, m), _mm256_set1_epi32(32768))),
                                     _mm256_mul_ps(Lf, scale));
    __m256 q = _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(L, m)), den);
    q = _mm256_andnot_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(L, _mm256_setzero_si256())), q);
    __m256 t = _mm256_add_ps(_mm256_mul_ps(q, a), _mm256_sub_ps(one, a));
    t = _mm256_add_ps(_mm256_mul_ps(t, _mm256_set1_ps(s)), _mm256_set1_ps(1.0f - s));
    const __m256 spread = _mm256_castsi256_ps(_mm256_cmpgt_epi32(d, _mm256_setzero_si256()));
    const __m256 cv = _mm256_i32gather_ps(MP_CurveLUT, L, 4);
    const __m256 cv1 = _mm256_sub_ps(one, cv);
    __m256i ch[3];
    MP_Avx2LoadRGB48(in, &ch[0], &ch[1], &ch[2]);
    for (__m256i& v : ch) {
        const __m256 S = _mm256_mul_ps(_mm256_cvtepi32_ps(v), scale);
        const __m256 E = _mm256_blendv_ps(S, _mm256_mul_ps(S, t), spread);
        v = MP_Avx2Sample(_mm256_add_ps(_mm256_mul_ps(cv1, S), _mm256_mul_ps(cv, E)));
    }
    MP_Avx2StoreRGB48(out, ch[0], ch[1], ch[2]);
}

// The blocks of eight of a fast row, pixels 1 .. the last whole eight before the last pixel;
// returns the first pixel after them (the caller does the others one by one).
SHARPEN_AVX2 int sharpenFastRow8(const MP_FilterJobContext& c, int y, const u16* in, u16* out) {
    const int W = (int)c.width, H = (int)c.height;
    const u16* r0 = c.plane + (size_t)std::max(y - 1, 0) * (size_t)W;
    const u16* r1 = c.plane + (size_t)y * (size_t)W;
    const u16* r2 = c.plane + (size_t)std::min(y + 1, H - 1) * (size_t)W;
    int x = 1;
    for (; x + 9 <= W; x += 8)
        sharpenFast8(r0 + x, r1 + x, r2 + x, in + 3 * (size_t)x, out + 3 * (size_t)x, c.f[0]);
    return x;
}

// Context: f[0] strength s, f[1] neighbourhood mix (sub-sharpen), i[0] panorama, plane.
template <bool Full>
void sharpenWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const bool pano = c.i[0] != 0;
    const float s = c.f[0];
    const float range = 20.0f / 65535.0f;
    const bool lanes8 = !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX2;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* row = c.source + (size_t)y * W * 3;
        u16* rowOut = c.destination + (size_t)y * W * 3;
        auto pixel = [&](int x) {
            const u16* in = row + 3 * (size_t)x;
            u16* out = rowOut + 3 * (size_t)x;
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float E[3] = {S[0], S[1], S[2]};
            const float w = Full ? MP_FrameRegionWeight(x, (int)y, c) : 1.0f;
            if (w > 0.0f) {
                const int L = c.plane[(size_t)y * W + x];
                int lo, hi;
                rangeAt(c.plane, W, H, x, (int)y, pano, &lo, &hi);
                if (hi - lo > 0) {
                    const float a = std::min((float)(hi - lo) * range, 1.0f);
                    const int m = lo >> 1, M = hi >> 1;
                    const float q =
                        L == 0 ? 0.0f : (float)(L - m) / ((float)(M - m + 32768) * ((float)L * MP_SAMPLE_SCALE));
                    float t = q * a + (1.0f - a);
                    t = t * s + (1.0f - s);
                    for (int k = 0; k < 3; ++k) E[k] = S[k] * t;
                }
                const float cv = MP_CurveLUT[L];
                for (int k = 0; k < 3; ++k) E[k] = (1.0f - cv) * S[k] + cv * E[k];
                if (Full) MP_FrameFinalMix(S, E, 1.0f, w, c);
            }
            for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(E[k]);
        };
        int x = 0;
        if (lanes8 && W > 0) {
            // The first pixel, then the inner ones in blocks of eight, then the rest one by one.
            pixel(0);
            x = sharpenFastRow8(c, (int)y, row, rowOut);
        }
        for (; x < W; ++x) pixel(x);
    }
}

template <bool Full>
void subSharpenWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const bool pano = c.i[0] != 0;
    const float s = c.f[0];
    const int k14 = (int)(c.f[1] * 16384.0f);
    const int wr = (int)(c.params->lumr * 16384.0f);
    const int wg = (int)(c.params->lumg * 16384.0f);
    const int wb = (int)(c.params->lumb * 16384.0f);
    const float unit = 1.0f / (65535.0f * 32768.0f);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float w = Full ? MP_FrameRegionWeight(x, (int)y, c) : 1.0f;
            if (w <= 0.0f) {
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
                continue;
            }
            const int Lc = (in[0] * wr + in[1] * wg + in[2] * wb) >> 14;
            int lo, hi;
            rangeAt(c.plane, W, H, x, (int)y, pano, &lo, &hi);
            const float lo2 = (float)(lo * k14 + (16384 - k14) * Lc) * unit;
            const float hi2 = (float)(hi * k14 + (16384 - k14) * Lc) * unit + 0.5f;
            const float l = (float)Lc * MP_SAMPLE_SCALE;
            const float f = (1.0f - s) + ((l - lo2) / ((hi2 - lo2) * (l + 0.001f))) * s;
            const u16 src[3] = {in[0], in[1], in[2]};
            for (int k = 0; k < 3; ++k) {
                float E = std::min((float)src[k] * f, 65535.0f);
                if (Full && w < 1.0f) E = (1.0f - w) * (float)src[k] + w * E;
                out[k] = (u16)(E > 0.0f ? E : 0.0f);
            }
        }
    }
}

// The shared run of both drivers: luminance plane, optional masking curve of slot 1, row passes.
int runSharpen(bool sub, int width, int height, u16* src, u16* dst, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const size_t pixels = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, pixels * 2);
    if (!out) return MP_OUTOFMEMORY;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.curveSlot = -1;
    c.opacity = 1.0f;
    c.geometrySlot = sub ? 2 : 3;
    c.f[0] = params->p[0][0];
    c.f[1] = params->p[1][0];
    c.i[0] = MP_UI_GetPanoramaMode() != 0;
    if (!sub) MP_FrameReadCombo(params, 2, &c.blendMode, &c.opacity);
    rc = MP_PrepareGeometrySets(width, height, c.geometrySlot, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.plane = static_cast<u16*>(scope.extra());
    MP_JobContext = c;
    rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    if (rc == MP_SUCCESS && !sub) rc = MP_FrameTablePass(MP_SplineLUTWorkerSlider1, params, MP_FrameTableJobs());
    if (rc != MP_SUCCESS) return rc;
    c.destination = out;
    MP_JobContext = c;
    const bool full = sub ? params->geometry_needed != 0 : MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    MP_TaskFunc worker = sub ? (full ? subSharpenWorker<true> : subSharpenWorker<false>)
                             : (full ? sharpenWorker<true> : sharpenWorker<false>);
    rc = MP_FrameRowPasses(worker, params, height);
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

int MP_calcPixelSharpen(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runSharpen(false, width, height, src, dst, params);
}

int MP_calcPixelSubSharpen(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runSharpen(true, width, height, src, dst, params);
}
