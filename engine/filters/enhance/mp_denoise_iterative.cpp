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
#include "filters/frame/mp_frame.h"
#include "filters/frame/mp_frame_avx2.h"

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
                    _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r] + xb + j)));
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

// Context: source = A, destination = B, plane = C; f[0] strength b; i[0] panorama, i[1] the
// masking curve is flat.
void iterativeStepWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const bool pano = c.i[0] != 0;
    const float b = c.f[0];
    const float a = 10.0f * (1.0f - powf(b, 4.0f)), g = powf(b, 0.25f);
    const float a1 = a + 1.0f, g1 = 1.0f - g;
    const bool avx2 = MP_FrameUseAVX2() && MP_SimdLevelInUse() != MP_SimdLevel::Scalar;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* rows[3] = {c.plane + (size_t)std::max(y - 1, 0) * W, c.plane + (size_t)y * W,
                              c.plane + (size_t)std::min(y + 1, H - 1) * W};
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        if (avx2) {
            iterativeStepRowAvx2(rows, W, pano, a1, g, g1, c.i[1] != 0, in, out);
            continue;
        }
        for (int x = 0; x < W; ++x) iterativeStepPixel(rows, x, W, pano, a1, g, g1, in + (size_t)x * 3, out + (size_t)x * 3);
    }
}

// Context: source = the caller's source, aux = A, destination = output block.
void iterativeBlendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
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
void gapfillLuminanceWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const i32 wr = c.i[1], wg = c.i[2], wb = c.i[3];
    i32* L = reinterpret_cast<i32*>(c.fplane);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* q = c.source + (size_t)y * W * 3;
        i32* out = L + (size_t)y * W;
        for (size_t x = 0; x < W; ++x, q += 3) out[x] = ((i32)q[0] * wr + (i32)q[1] * wg + (i32)q[2] * wb) >> 14;
    }
}

// Gap fill. Context: source = input, destination = output, fplane the input's luminance
// (gapfillLuminanceWorker); f[0] t, f[1] g, f[2] tl; i[0] panorama, i[1..3] 14-bit luminance
// weights.
template <bool Regions>
void gapfillWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const bool pano = c.i[0] != 0;
    const Params* p = c.params;
    const float t = c.f[0], g = c.f[1], tl = c.f[2];
    const i32* L = reinterpret_cast<const i32*>(c.fplane);
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const size_t ry[3] = {(size_t)std::max(y - 1, 0), (size_t)y, (size_t)std::min(y + 1, H - 1)};
        const u16* rows[3] = {c.source + ry[0] * W * 3, c.source + ry[1] * W * 3, c.source + ry[2] * W * 3};
        const i32* lrows[3] = {L + ry[0] * W, L + ry[1] * W, L + ry[2] * W};
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, out += 3) {
            const u16* in = rows[1] + (size_t)x * 3;
            const float src[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float o[3] = {src[0], src[1], src[2]};
            const bool gate = !Regions || MP_FrameRegionWeight(x, y, c) > 0.0f;
            if (gate) {
                const int L0 = (int)(((src[1] * p->lumg + src[0] * p->lumr) + src[2] * p->lumb) * 65535.0f);
                const int xs[3] = {MP_FrameColumn(x - 1, W, pano), x, MP_FrameColumn(x + 1, W, pano)};
                int Dmax = 0;
                for (const i32* r : lrows)
                    for (int j : xs) Dmax = std::max(Dmax, std::abs(r[j] - L0));
                const float D = (float)Dmax * MP_SAMPLE_SCALE;
                if (t > D && D >= tl) {
                    const float m = MP_CurveLUT[(u32)L0 & 0xFFFFu];
                    for (int k = 0; k < 3; ++k) {
                        u16 v[9];
                        int S = 0;
                        for (int r = 0; r < 3; ++r)
                            for (int j = 0; j < 3; ++j) {
                                v[3 * r + j] = rows[r][(size_t)xs[j] * 3 + k];
                                S += v[3 * r + j];
                            }
                        const float med = MP_Median9(v);
                        const float f = med * (1.0f - g) * MP_SAMPLE_SCALE + (float)S * (g * MP_SAMPLE_SCALE * 0.11111111f);
                        o[k] = (1.0f - m) * src[k] + m * f;
                    }
                }
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(o[k] * 65535.0f);
        }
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
    // The output block, then the two iteration images and their luminance plane.
    MP_FrameScope scope;
    u16* out = scope.output(width, height, pixels * 7 * sizeof(u16));
    if (!out) return MP_OUTOFMEMORY;
    u16* block = static_cast<u16*>(scope.extra());
    u16* A = block;
    u16* B = block + pixels * 3;
    u16* C = block + pixels * 6;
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
    for (int k = 0; k < N && rc == MP_SUCCESS; ++k) {
        c.source = A;
        c.plane = C;
        MP_JobContext = c;
        rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
        if (rc != MP_SUCCESS) break;
        c.destination = B;
        c.f[0] = 0.99f * s - (float)k * (0.99f * s) / (float)N;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(iterativeStepWorker, params, height, 0);
        if (rc != MP_SUCCESS) break;
        std::swap(A, B);  // the step's result is the next input
        MP_ReportKernelProgress((float)(k + 1) / (float)N);
    }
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
        if (rc == MP_SUCCESS) rc = MP_FrameRowPasses(regions ? gapfillWorker<true> : gapfillWorker<false>, params, height, 0);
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
