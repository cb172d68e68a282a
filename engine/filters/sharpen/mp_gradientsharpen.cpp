// Adaptive gradient sharpening: an unsharp mask whose blur is a cross of bilinear samples set
// by the gradient of a strongly smoothed luminance, with a noise weight from the local contrast,
// an artefact limiter on the change of luminance and a colour correction towards the source's
// colour direction. Runs on the shake-reduction family's job context.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <immintrin.h>

#include "core/mp_blend.h"
#include "core/mp_blur.h"
#include "core/mp_regions.h"
#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "core/mp_tasks.h"
#include "filters/distort/mp_distort_avx2.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/sharpen/mp_kernelsharpen.h"
#include "framework/mp_drivers.h"

namespace {

// Row prefix sums of the smoothed luminance: (width + 1) entries a row, entry x the sum of the
// row's first x samples.
u32* g_gradPrefix;

// Needs the smoothed luminance to be final. The sum of samples a to b - 1 is then p[b] - p[a]:
// samples 5, 7, 9 give 0, 5, 12, 21, and the last two add up to 21 - 5 = 16. This makes a window
// row cost the same at any radius.
void gradPrefixWorker(TaskFuncParams t) {
    const MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    for (u32 y = t.ystart; y < t.yend; ++y) {
        const u16* ls = c.detailplane + (size_t)y * c.width;
        u32* p = g_gradPrefix + (size_t)y * (c.width + 1);
        // The leading zero lets a window start at column 0 without a special case.
        p[0] = 0;
        for (int x = 0; x < c.width; ++x) p[x + 1] = p[x] + ls[x];
    }
}

inline float gradLum(const Params* p, const float v[3]) { return p->lumr * v[0] + p->lumg * v[1] + p->lumb * v[2]; }

// The sharpened colour F of pixel (x, y) from its source colour X.
inline void gradientPixel(const MP_KernelSharpenContext& c, int x, int y, const float X[3], float F[3]) {
    const int W = c.width, H = c.height, Rc = c.radius;
    const float s = c.strength;
    // Half the radius, but at least 1, so that there is always a neighbour to take a gradient
    // from. The vector paths and gradientWorker's margin use the same formula and must change with
    // it.
    const int hr = std::max(Rc / 2, 1);
    const int y0 = std::max(-hr, -y), y1 = std::min(hr, H - 1 - y);
    const int x0 = std::max(-hr, -x), x1 = std::min(hr, W - 1 - x);
    // The centre value is taken off every sample in the window. Without this, a window cut by the
    // border would have unequal halves and report a gradient in a flat area.
    const long c0 = c.detailplane[(size_t)y * W + x];
    const long nl = -x0, nr = x1, nAll = x1 - x0 + 1;
    float gx = 0.0f, gy = 0.0f;
    for (int dy = y0; dy <= y1; ++dy) {
        const u32* p = g_gradPrefix + (size_t)(y + dy) * (W + 1);
        // Columns x + x0 to x - 1, less the centre value for each; the line below does the same
        // for x + 1 to x + x1. On a ramp of 10 per column with hr = 1, a row gives -10 and 10, so
        // gx grows by 20.
        const long left = (long)(p[x] - p[x + x0]) - c0 * nl;
        const long right = (long)(p[x + x1 + 1] - p[x + 1]) - c0 * nr;
        gx += (float)(right - left);
        // The pixel's own row lies neither above nor below the centre and adds nothing to gy.
        if (dy != 0) {
            const long all = (long)(p[x + x1 + 1] - p[x + x0]) - c0 * nAll;
            gy += dy > 0 ? (float)all : -(float)all;
        }
    }
    const float cells = (float)((y1 - y0 + 1) * nAll);
    // Dividing by the cell count makes this a mean, so a window cut at the border weighs like a
    // full one. The result is an offset in pixels that grows with radius and strength.
    const float k = 0.0030518044f / cells * (float)Rc * s;
    const float dx = k * gx, dy = k * gy;
    // Number of steps along an arm: the root of the arm's length, at least 1 because the steps are
    // divided by it. With dx = 15 and dy = 20 the arm is 50 long and gets 7 steps.
    const int m = std::max(1, (int)sqrtf(sqrtf((2.0f * dx) * (2.0f * dx) + (2.0f * dy) * (2.0f * dy))));
    u32 sum[3] = {0, 0, 0}, smp[3];
    const float sx = 2.0f * dx / (float)m, sy = 2.0f * dy / (float)m;
    for (int i = 0; i <= m; ++i) {
        // First arm, along the gradient, from (x - dx, y - dy) to (x + dx, y + dy), both ends
        // included.
        MP_SampleBilinearRGB16ToU32Clamp((float)x - dx + sx * (float)i, (float)y - dy + sy * (float)i, W, H, c.src,
                                         smp);
        sum[0] += smp[0], sum[1] += smp[1], sum[2] += smp[2];
        // Second arm, at a right angle to the first and just as long, from (x - dy, y + dx) to (x
        // + dy, y - dx).
        MP_SampleBilinearRGB16ToU32Clamp((float)x - dy + sy * (float)i, (float)y + dx - sx * (float)i, W, H, c.src,
                                         smp);
        sum[0] += smp[0], sum[1] += smp[1], sum[2] += smp[2];
    }
    // Two arms of m + 1 samples each: 16 for m = 7.
    const float div = (float)(2 * m + 2);
    float S[3];
    for (int j = 0; j < 3; ++j) {
        const float M = (float)sum[j] * MP_SAMPLE_SCALE / div;
        // Unsharp mask: X = 0.5, M = 0.4 and s = 2 give 0.7. The value may leave 0..1 here; it is
        // clamped only at the end.
        S[j] = X[j] - (M - X[j]) * s;
    }
    // Noise weight from the mean absolute luminance difference of the 5 x 5 window.
    const u16* L = c.lumplane;
    const int L0 = L[(size_t)y * W + x];
    const int ya = std::max(y - 2, 0), yb = std::min(y + 2, H - 1);
    const int xa = std::max(x - 2, 0), xb = std::min(x + 2, W - 1);
    int dsum = 0;
    for (int yy = ya; yy <= yb; ++yy) {
        const u16* row = L + (size_t)yy * W;
        for (int xx = xa; xx <= xb; ++xx) dsum += std::abs(L0 - (int)row[xx]);
    }
    const float d = (float)dsum / (float)((yb - ya + 1) * (xb - xa + 1));
    // In a flat window the weight is 1 - noise, so little of the sharpening gets through; it rises
    // to 1 with full contrast. A mean difference of 0.04 has the root 0.2 and, with noise 0.5,
    // gives 0.6. With noise 0 the weight is 1 everywhere.
    const float wn = (sqrtf(d * MP_SAMPLE_SCALE) - 1.0f) * c.noise + 1.0f;
    float Y[3], Z[3];
    for (int j = 0; j < 3; ++j) Y[j] = (1.0f - wn) * X[j] + wn * S[j];
    // Artefact limiter on the change of luminance.
    float a = 1.0f - fabsf(gradLum(c.params, Y) - (float)L0 * MP_SAMPLE_SCALE);
    // The cube punishes large changes of luminance: a change of 0.2 leaves 0.8^3 = 0.512 of the
    // sharpening at full strength of the limiter, and 0.756 at half. With artefacts = 0 the factor
    // is 1.
    a = a * a * a * c.artefacts + (1.0f - c.artefacts);
    for (int j = 0; j < 3; ++j) Z[j] = (1.0f - a) * X[j] + a * Y[j];
    // Colour correction towards the direction of X.
    const float n2 = X[0] * X[0] + X[1] * X[1] + X[2] * X[2];
    float u[3];
    // Black has no colour direction, and dividing by its length would give NaN; the grey direction
    // with equal parts stands in for it.
    if (n2 > 0.0f) {
        const float n = sqrtf(n2);
        for (int j = 0; j < 3; ++j) u[j] = X[j] / n;
    } else {
        u[0] = u[1] = u[2] = 0.57734996f;
    }
    float lu = gradLum(c.params, u);
    // Guards the division below when the luminance weights give the direction no positive
    // luminance.
    if (!(lu > 0.0f)) lu = 0.001f;
    const float cc = c.colorcorrection;
    // Scaled so that t * u has cc times the luminance of Z. The mix below therefore changes the
    // colour but keeps the luminance, as long as the guard and the clamp do not act.
    const float t = gradLum(c.params, Z) / lu * cc;
    for (int j = 0; j < 3; ++j) F[j] = std::clamp((1.0f - cc) * Z[j] + t * u[j], 0.0f, 1.0f);
}

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#define MP_GRADIENT_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))

// Sum of the bilinear samples at (cx, cy) added to s[0..2] in the lanes of `active`: the
// arithmetic of MP_SampleBilinearRGB16ToU32Clamp, lane by lane.
MP_GRADIENT_AVX512 inline void gradientSample16(__m512 cx, __m512 cy, int W, int H, const u16* img,
                                                __mmask16 active, __m512i s[3]) {
    __m512i v[3];
    MP_SampleBilinearRGB16Clamp16(cx, cy, W, H, img, v);
    // Lanes whose arms are already complete are sampled too, but the mask keeps the result out of
    // their sums.
    for (int j = 0; j < 3; ++j) s[j] = _mm512_mask_add_epi32(s[j], active, s[j], v[j]);
}

// Separate multiplies and adds in the order of gradLum, so that the lanes round as the scalar code
// does.
MP_GRADIENT_AVX512 inline __m512 gradientLum16(const Params* p, const __m512 v[3]) {
    return _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(_mm512_set1_ps(p->lumr), v[0]),
                                       _mm512_mul_ps(_mm512_set1_ps(p->lumg), v[1])),
                         _mm512_mul_ps(_mm512_set1_ps(p->lumb), v[2]));
}

// Sixteen pixels x .. x + 15 of row y whose gradient window (radius max(R / 2, 1)) and 5 x 5
// noise window lie inside the row: gradientPixel lane by lane, in its order of operations.
MP_GRADIENT_AVX512 void gradientPixels16(const MP_KernelSharpenContext& c, int x, int y, const u16* in, u16* out) {
    const int W = c.width, H = c.height, Rc = c.radius;
    const float s = c.strength;
    const int hr = std::max(Rc / 2, 1);
    const int y0 = std::max(-hr, -y), y1 = std::min(hr, H - 1 - y);
    // No column is cut here, so both halves have hr columns. Rows can still be cut at the top and
    // bottom, so y0 and y1 are clipped as in the scalar code.
    const int nAll = 2 * hr + 1;
    const size_t o = (size_t)y * W + x;
    const __m512i c0 = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.detailplane + o)));
    const __m512i c0h = _mm512_mullo_epi32(c0, _mm512_set1_epi32(hr));
    const __m512i c0a = _mm512_mullo_epi32(c0, _mm512_set1_epi32(nAll));
    __m512 gx = _mm512_setzero_ps(), gy = _mm512_setzero_ps();
    for (int dy = y0; dy <= y1; ++dy) {
        // Lane l reads the entries of pixel x + l. The furthest read is entry x + 16 + hr, which
        // is at most W because the caller stops before the margin, and a row has W + 1 entries.
        const u32* p = g_gradPrefix + (size_t)(y + dy) * (W + 1) + x;
        const __m512i pl = _mm512_loadu_si512(p - hr), p0 = _mm512_loadu_si512(p);
        const __m512i p1 = _mm512_loadu_si512(p + 1), pr = _mm512_loadu_si512(p + hr + 1);
        // The scalar code uses long; 32 bits are enough here, as a half row is at most hr * 65535
        // and the halves differ by less than 2^31 for any hr up to 16384.
        const __m512i left = _mm512_sub_epi32(_mm512_sub_epi32(p0, pl), c0h);
        const __m512i right = _mm512_sub_epi32(_mm512_sub_epi32(pr, p1), c0h);
        gx = _mm512_add_ps(gx, _mm512_cvtepi32_ps(_mm512_sub_epi32(right, left)));
        if (dy != 0) {
            const __m512 all = _mm512_cvtepi32_ps(_mm512_sub_epi32(_mm512_sub_epi32(pr, pl), c0a));
            gy = dy > 0 ? _mm512_add_ps(gy, all) : _mm512_sub_ps(gy, all);
        }
    }
    const float cells = (float)((y1 - y0 + 1) * nAll);
    // Computed once in scalar floats with gradientPixel's expression, so that the factor has the
    // same rounding.
    const float kk = 0.0030518044f / cells * (float)Rc * s;
    const __m512 k = _mm512_set1_ps(kk), two = _mm512_set1_ps(2.0f);
    const __m512 dx = _mm512_mul_ps(k, gx), dyv = _mm512_mul_ps(k, gy);
    const __m512 tx = _mm512_mul_ps(two, dx), ty = _mm512_mul_ps(two, dyv);
    const __m512 len = _mm512_sqrt_ps(_mm512_sqrt_ps(_mm512_add_ps(_mm512_mul_ps(tx, tx), _mm512_mul_ps(ty, ty))));
    const __m512i m = _mm512_max_epi32(_mm512_set1_epi32(1), _mm512_cvttps_epi32(len));
    const __m512 mf = _mm512_cvtepi32_ps(m);
    const __m512 sx = _mm512_div_ps(tx, mf), sy = _mm512_div_ps(ty, mf);
    const __m512 xf = _mm512_add_ps(_mm512_set1_ps((float)x),
                                    _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    const __m512 yf = _mm512_set1_ps((float)y);
    // Start points of the two arms for each lane: (x - dx, y - dy) here, (x - dy, y + dx) on the
    // next line.
    const __m512 ax = _mm512_sub_ps(xf, dx), ay = _mm512_sub_ps(yf, dyv);
    const __m512 bx = _mm512_sub_ps(xf, dyv), by = _mm512_add_ps(yf, dx);
    __m512i sum[3] = {_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512()};
    // Lanes can need different step counts; the loop runs to the largest of them.
    const int mmax = _mm512_reduce_max_epi32(m);
    for (int i = 0; i <= mmax; ++i) {
        // A lane takes part while i <= m, so m = 2 gives three samples per arm, as in the scalar
        // loop.
        const __mmask16 active = _mm512_cmple_epi32_mask(_mm512_set1_epi32(i), m);
        const __m512 fi = _mm512_set1_ps((float)i);
        const __m512 ux = _mm512_mul_ps(sx, fi), uy = _mm512_mul_ps(sy, fi);
        gradientSample16(_mm512_add_ps(ax, ux), _mm512_add_ps(ay, uy), W, H, c.src, active, sum);
        gradientSample16(_mm512_add_ps(bx, uy), _mm512_sub_ps(by, ux), W, H, c.src, active, sum);
    }
    const __m512 scale = _mm512_set1_ps(MP_SAMPLE_SCALE), onev = _mm512_set1_ps(1.0f);
    const __m512 div = _mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_add_epi32(m, m), _mm512_set1_epi32(2)));
    // The source colours, de-interleaved.
    const __m512i pix = _mm512_mullo_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                           _mm512_set1_epi32(3));
    // Each gather reads four bytes, that is two samples: red and green here, green and blue in the
    // next one. Starting the second at green rather than blue keeps the last lane from reading
    // past its pixel.
    const __m512i rg = _mm512_i32gather_epi32(pix, in, 2);
    const __m512i gb = _mm512_i32gather_epi32(_mm512_add_epi32(pix, _mm512_set1_epi32(1)), in, 2);
    const __m512i xi[3] = {_mm512_and_si512(rg, _mm512_set1_epi32(0xFFFF)), _mm512_srli_epi32(rg, 16),
                           _mm512_srli_epi32(gb, 16)};
    __m512 X[3], S[3];
    const __m512 sv = _mm512_set1_ps(s);
    for (int j = 0; j < 3; ++j) {
        X[j] = _mm512_mul_ps(_mm512_cvtepi32_ps(xi[j]), scale);
        const __m512 M = _mm512_div_ps(_mm512_mul_ps(_mm512_cvtepu32_ps(sum[j]), scale), div);
        S[j] = _mm512_sub_ps(X[j], _mm512_mul_ps(_mm512_sub_ps(M, X[j]), sv));
    }
    // Noise weight of the 5 x 5 window.
    const __m512i L0 = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.lumplane + o)));
    const int ya = std::max(y - 2, 0), yb = std::min(y + 2, H - 1);
    __m512i dsum = _mm512_setzero_si512();
    for (int yy = ya; yy <= yb; ++yy) {
        const u16* row = c.lumplane + (size_t)yy * W + x;
        // The columns need no clipping because the caller's margin is at least 2; the mean below
        // therefore divides by rows * 5.
        for (int d = -2; d <= 2; ++d) {
            const __m512i v = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + d)));
            dsum = _mm512_add_epi32(dsum, _mm512_abs_epi32(_mm512_sub_epi32(L0, v)));
        }
    }
    const __m512 dmean = _mm512_div_ps(_mm512_cvtepi32_ps(dsum), _mm512_set1_ps((float)((yb - ya + 1) * 5)));
    const __m512 wn = _mm512_add_ps(
        _mm512_mul_ps(_mm512_sub_ps(_mm512_sqrt_ps(_mm512_mul_ps(dmean, scale)), onev), _mm512_set1_ps(c.noise)),
        onev);
    const __m512 wn1 = _mm512_sub_ps(onev, wn);
    __m512 Y[3], Z[3];
    for (int j = 0; j < 3; ++j) Y[j] = _mm512_add_ps(_mm512_mul_ps(wn1, X[j]), _mm512_mul_ps(wn, S[j]));
    // Clearing the sign bit stands for fabsf.
    const __m512 signless = _mm512_castsi512_ps(_mm512_set1_epi32(0x7FFFFFFF));
    const __m512 L0f = _mm512_mul_ps(_mm512_cvtepi32_ps(L0), scale);
    __m512 a = _mm512_sub_ps(onev, _mm512_and_ps(_mm512_sub_ps(gradientLum16(c.params, Y), L0f), signless));
    a = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(_mm512_mul_ps(a, a), a), _mm512_set1_ps(c.artefacts)),
                      _mm512_set1_ps(1.0f - c.artefacts));
    const __m512 a1 = _mm512_sub_ps(onev, a);
    for (int j = 0; j < 3; ++j) Z[j] = _mm512_add_ps(_mm512_mul_ps(a1, X[j]), _mm512_mul_ps(a, Y[j]));
    // Colour correction.
    const __m512 n2 =
        _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(X[0], X[0]), _mm512_mul_ps(X[1], X[1])), _mm512_mul_ps(X[2], X[2]));
    // The ordered comparison is false for NaN, just like n2 > 0 in gradientPixel; those lanes and
    // black ones take the grey direction.
    const __mmask16 pos = _mm512_cmp_ps_mask(n2, _mm512_setzero_ps(), _CMP_GT_OQ);
    const __m512 n = _mm512_sqrt_ps(n2);
    __m512 u[3];
    for (int j = 0; j < 3; ++j)
        u[j] = _mm512_mask_div_ps(_mm512_set1_ps(0.57734996f), pos, X[j], n);
    __m512 lu = gradientLum16(c.params, u);
    // Lanes with a positive luminance keep it; the rest get 0.001, as with !(lu > 0) in the scalar
    // code.
    lu = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(lu, _mm512_setzero_ps(), _CMP_GT_OQ), _mm512_set1_ps(0.001f), lu);
    const float cc = c.colorcorrection;
    const __m512 ccv = _mm512_set1_ps(cc), cc1 = _mm512_set1_ps(1.0f - cc);
    const __m512 t = _mm512_mul_ps(_mm512_div_ps(gradientLum16(c.params, Z), lu), ccv);
    // The aligned store below needs the 64-byte alignment.
    alignas(64) i32 res[3][16];
    for (int j = 0; j < 3; ++j) {
        __m512 F = _mm512_add_ps(_mm512_mul_ps(cc1, Z[j]), _mm512_mul_ps(t, u[j]));
        // std::clamp(F, 0, 1): below 0 gives 0, above 1 gives 1, anything else (also NaN) stays.
        F = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(onev, F, _CMP_LT_OQ), F, onev);
        F = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(F, _mm512_setzero_ps(), _CMP_LT_OQ), F, _mm512_setzero_ps());
        _mm512_store_si512(res[j], _mm512_cvttps_epi32(_mm512_mul_ps(F, _mm512_set1_ps(65535.0f))));
    }
    // The channels lie in separate arrays and are interleaved again; 48 samples are written at
    // out.
    for (int l = 0; l < 16; ++l)
        for (int j = 0; j < 3; ++j) out[3 * l + j] = (u16)res[j][l];
}

// Lets these functions use AVX2 whatever the file's own target is, so they may be called only
// after the level has been checked.
#define MP_GRADIENT_AVX2 __attribute__((target("avx2")))

// Eight u32 as floats rounded once, as _mm512_cvtepu32_ps: both 16-bit halves convert exactly,
// the high half times 65536 stays exact, so the one rounding is the addition's.
MP_GRADIENT_AVX2 inline __m256 gradientU32ToFloat8(__m256i v) {
    // AVX2 converts only signed integers, and a sum with its top bit set would come out negative.
    // The halves avoid that: 131073 becomes 2 * 65536 + 1.
    const __m256 hi = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(v, 16)), _mm256_set1_ps(65536.0f));
    return _mm256_add_ps(hi, _mm256_cvtepi32_ps(_mm256_and_si256(v, _mm256_set1_epi32(0xFFFF))));
}

MP_GRADIENT_AVX2 inline __m256 gradientLum8(const Params* p, const __m256 v[3]) {
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(p->lumr), v[0]),
                                       _mm256_mul_ps(_mm256_set1_ps(p->lumg), v[1])),
                         _mm256_mul_ps(_mm256_set1_ps(p->lumb), v[2]));
}

// Sum of the bilinear samples at (cx, cy) added to s[0..2] in the lanes of `active` (all ones):
// MP_SampleBilinearRGB16ToU32Clamp lane by lane, eight at once where the lanes can, else per lane.
MP_GRADIENT_AVX2 inline void gradientSample8(__m256 cx, __m256 cy, int W, int H, const u16* img, __m256i active,
                                             __m256i s[3]) {
    __m256i v[3];
    // When the eight-lane sampler returns false, v is filled by the scalar sampler one lane at a
    // time, so the caller sees no difference.
    if (!MP_SampleClampLanes8(img, W, H, cx, cy, v)) {
        alignas(32) float fx[8], fy[8];
        alignas(32) i32 o[3][8];
        _mm256_store_ps(fx, cx);
        _mm256_store_ps(fy, cy);
        for (int l = 0; l < 8; ++l) {
            u32 smp[3];
            MP_SampleBilinearRGB16ToU32Clamp(fx[l], fy[l], W, H, img, smp);
            for (int j = 0; j < 3; ++j) o[j][l] = (i32)smp[j];
        }
        for (int j = 0; j < 3; ++j) v[j] = _mm256_load_si256(reinterpret_cast<const __m256i*>(o[j]));
    }
    // The mask is all ones or all zeros per lane, so a finished lane adds zero.
    for (int j = 0; j < 3; ++j) s[j] = _mm256_add_epi32(s[j], _mm256_and_si256(v[j], active));
}

// Eight pixels x .. x + 7 of row y whose gradient window (radius max(R / 2, 1)) and 5 x 5 noise
// window lie inside the row: gradientPixel lane by lane, in its order of operations (the
// sixteen-lane path's arithmetic on eight lanes).
MP_GRADIENT_AVX2 void gradientPixels8(const MP_KernelSharpenContext& c, int x, int y, const u16* in, u16* out) {
    const int W = c.width, H = c.height, Rc = c.radius;
    const float s = c.strength;
    const int hr = std::max(Rc / 2, 1);
    const int y0 = std::max(-hr, -y), y1 = std::min(hr, H - 1 - y);
    const int nAll = 2 * hr + 1;
    const size_t o = (size_t)y * W + x;
    const __m256i c0 = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c.detailplane + o)));
    const __m256i c0h = _mm256_mullo_epi32(c0, _mm256_set1_epi32(hr));
    const __m256i c0a = _mm256_mullo_epi32(c0, _mm256_set1_epi32(nAll));
    __m256 gx = _mm256_setzero_ps(), gy = _mm256_setzero_ps();
    for (int dy = y0; dy <= y1; ++dy) {
        // As in the sixteen-lane path, but the furthest entry read is x + 8 + hr, again at most W.
        const u32* p = g_gradPrefix + (size_t)(y + dy) * (W + 1) + x;
        const __m256i pl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - hr));
        const __m256i p0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i p1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
        const __m256i pr = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + hr + 1));
        const __m256i left = _mm256_sub_epi32(_mm256_sub_epi32(p0, pl), c0h);
        const __m256i right = _mm256_sub_epi32(_mm256_sub_epi32(pr, p1), c0h);
        gx = _mm256_add_ps(gx, _mm256_cvtepi32_ps(_mm256_sub_epi32(right, left)));
        if (dy != 0) {
            const __m256 all = _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_sub_epi32(pr, pl), c0a));
            gy = dy > 0 ? _mm256_add_ps(gy, all) : _mm256_sub_ps(gy, all);
        }
    }
    const float cells = (float)((y1 - y0 + 1) * nAll);
    const float kk = 0.0030518044f / cells * (float)Rc * s;
    const __m256 k = _mm256_set1_ps(kk), two = _mm256_set1_ps(2.0f);
    const __m256 dx = _mm256_mul_ps(k, gx), dyv = _mm256_mul_ps(k, gy);
    const __m256 tx = _mm256_mul_ps(two, dx), ty = _mm256_mul_ps(two, dyv);
    const __m256 len = _mm256_sqrt_ps(_mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(tx, tx), _mm256_mul_ps(ty, ty))));
    const __m256i m = _mm256_max_epi32(_mm256_set1_epi32(1), _mm256_cvttps_epi32(len));
    const __m256 mf = _mm256_cvtepi32_ps(m);
    const __m256 sx = _mm256_div_ps(tx, mf), sy = _mm256_div_ps(ty, mf);
    const __m256 xf = _mm256_add_ps(_mm256_set1_ps((float)x), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256 yf = _mm256_set1_ps((float)y);
    const __m256 ax = _mm256_sub_ps(xf, dx), ay = _mm256_sub_ps(yf, dyv);
    const __m256 bx = _mm256_sub_ps(xf, dyv), by = _mm256_add_ps(yf, dx);
    __m256i sum[3] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    // Folds eight lanes to four, two and one: first the two 128-bit halves, then the halves of
    // what is left, then the neighbours.
    __m128i mmax4 = _mm_max_epi32(_mm256_castsi256_si128(m), _mm256_extracti128_si256(m, 1));
    mmax4 = _mm_max_epi32(mmax4, _mm_shuffle_epi32(mmax4, 0x4E));
    mmax4 = _mm_max_epi32(mmax4, _mm_shuffle_epi32(mmax4, 0xB1));
    const int mmax = _mm_cvtsi128_si32(mmax4);
    for (int i = 0; i <= mmax; ++i) {
        // AVX2 has no "less or equal" for integers, so the mask for i > m is inverted.
        const __m256i active = _mm256_xor_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(i), m), _mm256_set1_epi32(-1));
        const __m256 fi = _mm256_set1_ps((float)i);
        const __m256 ux = _mm256_mul_ps(sx, fi), uy = _mm256_mul_ps(sy, fi);
        gradientSample8(_mm256_add_ps(ax, ux), _mm256_add_ps(ay, uy), W, H, c.src, active, sum);
        gradientSample8(_mm256_add_ps(bx, uy), _mm256_sub_ps(by, ux), W, H, c.src, active, sum);
    }
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE), onev = _mm256_set1_ps(1.0f);
    // Lanes may have taken different numbers of samples, so each gets its own divisor 2m + 2.
    const __m256 div = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_add_epi32(m, m), _mm256_set1_epi32(2)));
    __m256i xi[3];
    MP_Avx2LoadRGB48(in, &xi[0], &xi[1], &xi[2]);
    __m256 X[3], S[3];
    const __m256 sv = _mm256_set1_ps(s);
    for (int j = 0; j < 3; ++j) {
        X[j] = _mm256_mul_ps(_mm256_cvtepi32_ps(xi[j]), scale);
        const __m256 M = _mm256_div_ps(_mm256_mul_ps(gradientU32ToFloat8(sum[j]), scale), div);
        S[j] = _mm256_sub_ps(X[j], _mm256_mul_ps(_mm256_sub_ps(M, X[j]), sv));
    }
    // Noise weight of the 5 x 5 window.
    const __m256i L0 = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c.lumplane + o)));
    const int ya = std::max(y - 2, 0), yb = std::min(y + 2, H - 1);
    __m256i dsum = _mm256_setzero_si256();
    for (int yy = ya; yy <= yb; ++yy) {
        const u16* row = c.lumplane + (size_t)yy * W + x;
        for (int d = -2; d <= 2; ++d) {
            const __m256i v = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + d)));
            dsum = _mm256_add_epi32(dsum, _mm256_abs_epi32(_mm256_sub_epi32(L0, v)));
        }
    }
    const __m256 dmean = _mm256_div_ps(_mm256_cvtepi32_ps(dsum), _mm256_set1_ps((float)((yb - ya + 1) * 5)));
    const __m256 wn = _mm256_add_ps(
        _mm256_mul_ps(_mm256_sub_ps(_mm256_sqrt_ps(_mm256_mul_ps(dmean, scale)), onev), _mm256_set1_ps(c.noise)),
        onev);
    const __m256 wn1 = _mm256_sub_ps(onev, wn);
    __m256 Y[3], Z[3];
    for (int j = 0; j < 3; ++j) Y[j] = _mm256_add_ps(_mm256_mul_ps(wn1, X[j]), _mm256_mul_ps(wn, S[j]));
    const __m256 signless = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const __m256 L0f = _mm256_mul_ps(_mm256_cvtepi32_ps(L0), scale);
    __m256 a = _mm256_sub_ps(onev, _mm256_and_ps(_mm256_sub_ps(gradientLum8(c.params, Y), L0f), signless));
    a = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(a, a), a), _mm256_set1_ps(c.artefacts)),
                      _mm256_set1_ps(1.0f - c.artefacts));
    const __m256 a1 = _mm256_sub_ps(onev, a);
    for (int j = 0; j < 3; ++j) Z[j] = _mm256_add_ps(_mm256_mul_ps(a1, X[j]), _mm256_mul_ps(a, Y[j]));
    // Colour correction.
    const __m256 n2 =
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(X[0], X[0]), _mm256_mul_ps(X[1], X[1])), _mm256_mul_ps(X[2], X[2]));
    // Used below to choose between the pixel's direction and grey. The division runs in every
    // lane, and the 0 / 0 of a black pixel is dropped by the blend.
    const __m256 pos = _mm256_cmp_ps(n2, _mm256_setzero_ps(), _CMP_GT_OQ);
    const __m256 n = _mm256_sqrt_ps(n2);
    __m256 u[3];
    for (int j = 0; j < 3; ++j) u[j] = _mm256_blendv_ps(_mm256_set1_ps(0.57734996f), _mm256_div_ps(X[j], n), pos);
    __m256 lu = gradientLum8(c.params, u);
    lu = _mm256_blendv_ps(_mm256_set1_ps(0.001f), lu, _mm256_cmp_ps(lu, _mm256_setzero_ps(), _CMP_GT_OQ));
    const float cc = c.colorcorrection;
    const __m256 ccv = _mm256_set1_ps(cc), cc1 = _mm256_set1_ps(1.0f - cc);
    const __m256 t = _mm256_mul_ps(_mm256_div_ps(gradientLum8(c.params, Z), lu), ccv);
    __m256i res[3];
    for (int j = 0; j < 3; ++j) {
        __m256 F = _mm256_add_ps(_mm256_mul_ps(cc1, Z[j]), _mm256_mul_ps(t, u[j]));
        // std::clamp(F, 0, 1): below 0 gives 0, above 1 gives 1, anything else (also NaN) stays.
        F = _mm256_blendv_ps(F, onev, _mm256_cmp_ps(onev, F, _CMP_LT_OQ));
        // Comes after the upper bound, but the order does not matter: a lane set to 1 is not below
        // 0. The clamp must precede the conversion to integers.
        F = _mm256_blendv_ps(F, _mm256_setzero_ps(), _mm256_cmp_ps(F, _mm256_setzero_ps(), _CMP_LT_OQ));
        res[j] = _mm256_cvttps_epi32(_mm256_mul_ps(F, _mm256_set1_ps(65535.0f)));
    }
    MP_Avx2StoreRGB48(out, res[0], res[1], res[2]);
}
#pragma GCC diagnostic pop

// The plain version can use the vector paths. The blending one goes pixel by pixel, because the
// region weight, blend mode and opacity are applied to single colours.
template <bool Blend>
void gradientWorker(TaskFuncParams t) {
    const MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    // 32-bit sample indices.
    const MP_SimdLevel level = MP_SimdLevelInUse();
    // The size limit keeps every sample index inside a signed 32-bit integer, which the vector
    // paths index with.
    const bool vector = !Blend && (level == MP_SimdLevel::AVX512 || level == MP_SimdLevel::AVX2) &&
                        (size_t)c.width * (size_t)c.height * 3 < ((size_t)1 << 31) - 4;
    const bool wide = level == MP_SimdLevel::AVX512;
    for (u32 y = t.ystart; y < t.yend; ++y) {
        const u16* in = c.src + (size_t)y * c.width * 3;
        u16* out = c.dst + (size_t)y * c.width * 3;
        // Columns [vx0, vx1) whose windows lie inside the row go sixteen (AVX-512) or eight (AVX2) at a
        // time.
        int vx0 = c.width, vx1 = 0;
        // Otherwise vx0 stays at the width, which x never reaches inside the loop, and the whole
        // row goes pixel by pixel.
        if (vector) {
            // The larger reach of the gradient window and the noise window: radius 25 gives 12,
            // radius 1 still gives 2. In a row too narrow for both margins vx1 falls below vx0 and
            // no block starts.
            const int margin = std::max(std::max(c.radius / 2, 1), 2);
            vx0 = margin, vx1 = c.width - margin;
        }
        for (int x = 0; x < c.width; ++x, in += 3, out += 3) {
            const float X[3] = {(float)in[0] * MP_SAMPLE_SCALE, (float)in[1] * MP_SAMPLE_SCALE,
                                (float)in[2] * MP_SAMPLE_SCALE};
            float F[3];
            if (Blend) {
                const float w = c.params->geometry_needed
                                    ? MP_CalcGeometryMethodOpacity(x, (int)y, c.width, c.height, c.regionSlot, c.params)
                                    : 1.0f;
                // Pixels outside the region skip the costly gradientPixel.
                if (!(w > 0.0f)) {
                    for (int j = 0; j < 3; ++j) out[j] = (u16)(X[j] * 65535.0f);
                    continue;
                }
                gradientPixel(c, x, (int)y, X, F);
                MP_BlendPixelWithOpacity(F, X, F, c.blendmode, c.opacity);
                // A full weight needs no mixing back towards the source.
                if (w < 1.0f) MP_MixRGB(X, F, w);
            } else {
                // vx0 moves with the blocks, so they follow each other without gaps. With width
                // 100 and radius 25 they start at 12, 28, 44 and 60; one at 76 would pass vx1 =
                // 88, so columns 76 to 99 go through gradientPixel.
                if (x == vx0 && wide && x + 16 <= vx1) {
                    gradientPixels16(c, x, (int)y, in, out);
                    // One pixel less than the block, as the loop header adds the last one: 15 + 1
                    // columns and 45 + 3 samples.
                    x += 15, in += 45, out += 45, vx0 += 16;
                    continue;
                }
                if (x == vx0 && !wide && x + 8 <= vx1) {
                    gradientPixels8(c, x, (int)y, in, out);
                    x += 7, in += 21, out += 21, vx0 += 8;
                    continue;
                }
                gradientPixel(c, x, (int)y, X, F);
            }
            for (int j = 0; j < 3; ++j) out[j] = (u16)(F[j] * 65535.0f);
        }
    }
}

// Runs a worker over the rows with the family's job as its context, so MP_KernelSharpenJob must be
// filled before the first call.
int gradientRows(MP_TaskFunc worker, int height, int passes, bool progress, Params* params) {
    TaskFuncParams t{};
    t.params = params;
    t.context = &MP_KernelSharpenJob;
    return MP_RunBands(worker, t, height, passes, 0, progress);
}

}  // namespace

void MP_GradientSharpenWorker(TaskFuncParams job) { gradientWorker<false>(job); }
void MP_GradientSharpenBlendWorker(TaskFuncParams job) { gradientWorker<true>(job); }

// The stages build on each other: luminance, its copy, the blur of that copy, the prefix sums of
// the blurred copy, then the sharpening. Output goes to the scope's block and not to dst, because
// the cross samples source pixels around the one being written.
int MP_calcPixelGradientSharpen(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float psf = params->previewscalingfactor;
    // Never below 1 for parameters from 0 up; 0.5 at full preview scale gives 13.
    const int Rc = 1 + (int)(24.0f * params->p[0][0] * psf);
    // The root makes the slider act faster at its low end: 0.25 already gives 2 of the maximum 4
    // at 1. A negative value counts as 0 instead of becoming NaN.
    const float s = 4.0f * sqrtf(std::max(params->p[1][0], 0.0f));
    const int Gp = (int)(100.0f * params->p[2][0]);
    int mode;
    float opacity;
    MP_FrameReadCombo(params, 6, &mode, &opacity);

    const size_t n = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    // In bytes: two 16-bit planes make n * 4, then come width + 1 32-bit sums per row. As n * 4 is
    // a multiple of four, the sums keep their alignment behind the planes.
    u16* out = scope.output(width, height, n * 4 + (size_t)(width + 1) * height * 4);
    if (!out) return MP_OUTOFMEMORY;
    u16* L = static_cast<u16*>(scope.extra());
    u16* Ls = L + n;
    g_gradPrefix = reinterpret_cast<u32*>(Ls + n);
    if ((rc = MP_PrepareGeometrySets(width, height, 7, params)) != MP_SUCCESS) return rc;

    MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    // Clears the shared job first, so that no field from an earlier run stays in it.
    c = MP_KernelSharpenContext{};
    c.width = width;
    c.height = height;
    c.radius = Rc;
    c.strength = s;
    c.artefacts = params->p[3][0];
    c.noise = params->p[4][0];
    c.colorcorrection = params->p[5][0];
    c.blendmode = mode;
    c.opacity = opacity;
    c.regionSlot = 7;
    c.src = src;
    c.dst = out;
    c.lumplane = L;
    c.detailplane = Ls;
    c.params = params;
    if ((rc = gradientRows(MP_DeconvolveLumaWorker, height, 1, false, params)) != MP_SUCCESS) return rc;
    // Both versions are needed later: the noise weight and the limiter read the plain luminance,
    // the gradient reads the smoothed one. Only the copy is blurred.
    std::memcpy(Ls, L, n * 2);
    // Without its temporary plane the blur leaves Ls the unsmoothed luminance.
    (void)MP_MT_BlurUnsignedShortBufferKernelSize(std::max(3, (int)((float)width * 0.75f * (float)Gp / 100.0f)), 3,
                                                  width, height, Ls, Ls, 2, 2);
    // Must follow the blur, since sums of the unblurred copy would not match the centre values
    // that gradientPixel subtracts.
    if ((rc = gradientRows(gradPrefixWorker, height, 1, false, params)) != MP_SUCCESS) return rc;
    MP_TaskFunc worker = MP_FrameNeedsFullMix(params, mode, opacity) ? MP_GradientSharpenBlendWorker
                                                                      : MP_GradientSharpenWorker;
    // The one stage split into several passes and run with the progress flag set; the preparing
    // stages run in a single pass.
    rc = gradientRows(worker, height, MP_PassesOf64Rows(height), true, params);
    return MP_FrameFinish(rc, out, dst, width, height);
}
