#include "core/mp_rotate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <immintrin.h>

#include "core/mp_bands.h"
#include "core/mp_image.h"
#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "core/mp_tasks.h"

namespace {

// Sine over one turn in 65536 steps; its own table, so that a caller's tables survive a turn.
float g_sine[65536];
bool g_sineReady = false;

struct RotateJob {
    int width, height;
    const u16* src;
    u16* out;
    float turn, twist, zoom, cx, cy;
    int wrap;
};

// The per-run constants of the mapping.
struct RotateMap {
    float base, twist, scale;
    explicit RotateMap(const RotateJob& c)
        : base((c.turn - 0.75f) * 2.0f * 3.1415927f), twist((0.5f - c.twist) * 0.01f),
          scale(0.9995f / (c.zoom + 1.0f)) {}
};

// Destination pixel (x, y) of row o, one at a time.
inline void rotatePixel(const RotateJob& c, const RotateMap& m, int x, float dy, u16* o) {
    const float dx = (float)x - c.cx;
    const float r = sqrtf(dx * dx + dy * dy) * m.scale;
    const float theta = atan2f(dy, dx) + m.base + r * m.twist;
    const long long k = (long long)(theta * 10430.378f);
    const float sx = c.cx - r * g_sine[(size_t)(k & 0xFFFF)];
    const float sy = c.cy + r * g_sine[(size_t)((k + 16384) & 0xFFFF)];
    float v[3] = {0.0f, 0.0f, 0.0f};
    if (c.wrap)
        MP_SampleBilinearRGB16Wrap(v, sx, sy, c.width, c.height, c.src);
    else if (sx >= 0.0f && sx < (float)c.width && sy >= 0.0f && sy < (float)c.height)
        MP_SampleBilinearRGB16(v, sx, sy, c.width, c.height, c.src);
    for (int i = 0; i < 3; ++i) o[i] = (u16)(v[i] * 65535.0f);
}

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

MP_SAMPLER_AVX512 inline __m512 splat(float v) { return _mm512_set1_ps(v); }

// atan2f(y, x) of the C library lane by lane for the quotients a turn meets: the library's
// float reduction (four intervals of |y / x| around 0.5, 1, 1.5 and beyond), its polynomial and
// its quadrant corrections in the same operations and order, so each lane is the library's value.
// Lanes outside that (a zero, infinite or not-a-number operand, |y / x| below 2^-29 or above
// 2^25, x = 1) are left to the library: set in *rest.
MP_SAMPLER_AVX512 __m512 atan2Lanes(__m512 y, __m512 x, __mmask16* rest) {
    const __m512i absMask = _mm512_set1_epi32(0x7FFFFFFF);
    const __m512i hx = _mm512_castps_si512(x), hy = _mm512_castps_si512(y);
    const __m512i ix = _mm512_and_si512(hx, absMask), iy = _mm512_and_si512(hy, absMask);
    const __m512 t = _mm512_castsi512_ps(
        _mm512_and_si512(_mm512_castps_si512(_mm512_div_ps(y, x)), absMask));  // fabsf(y / x)
    const __m512i it = _mm512_castps_si512(t);
    const __m512i inf = _mm512_set1_epi32(0x7F800000), zero = _mm512_setzero_si512();
    *rest = _mm512_cmpeq_epi32_mask(ix, zero) | _mm512_cmpeq_epi32_mask(iy, zero) |
            _mm512_cmpge_epi32_mask(ix, inf) | _mm512_cmpge_epi32_mask(iy, inf) |
            _mm512_cmpeq_epi32_mask(hx, _mm512_set1_epi32(0x3F800000)) |
            _mm512_cmpgt_epi32_mask(_mm512_sub_epi32(iy, ix), _mm512_set1_epi32(0x1E7FFFFF)) |
            _mm512_cmplt_epi32_mask(_mm512_sub_epi32(iy, ix), _mm512_set1_epi32(-0x1E7FFFFF)) |
            _mm512_cmpge_epi32_mask(it, _mm512_set1_epi32(0x4C000000)) |
            _mm512_cmplt_epi32_mask(it, _mm512_set1_epi32(0x31000000));
    const __m512 one = _mm512_set1_ps(1.0f), two = _mm512_set1_ps(2.0f), oneHalf = _mm512_set1_ps(1.5f);
    // Interval: id -1 below 0.4375, 0 below 0.6875, 1 below 1.1875, 2 below 2.4375, else 3.
    const __mmask16 small = _mm512_cmplt_epi32_mask(it, _mm512_set1_epi32(0x3EE00000));
    const __mmask16 m0 = _mm512_cmplt_epi32_mask(it, _mm512_set1_epi32(0x3F300000)) & ~small;
    const __mmask16 below1875 = _mm512_cmplt_epi32_mask(it, _mm512_set1_epi32(0x3F980000));
    const __mmask16 m1 = below1875 & ~m0 & ~small;
    const __mmask16 below2437 = _mm512_cmplt_epi32_mask(it, _mm512_set1_epi32(0x401C0000));
    const __mmask16 m2 = below2437 & ~below1875;
    const __mmask16 m3 = ~below2437;
    __m512 a = t;
    a = _mm512_mask_div_ps(a, m0, _mm512_sub_ps(_mm512_add_ps(t, t), one), _mm512_add_ps(t, two));
    a = _mm512_mask_div_ps(a, m1, _mm512_sub_ps(t, one), _mm512_add_ps(t, one));
    a = _mm512_mask_div_ps(a, m2, _mm512_sub_ps(t, oneHalf), _mm512_add_ps(one, _mm512_mul_ps(oneHalf, t)));
    a = _mm512_mask_div_ps(a, m3, _mm512_set1_ps(-1.0f), t);
    const __m512 z = _mm512_mul_ps(a, a), w = _mm512_mul_ps(z, z);
    __m512 s1 = _mm512_add_ps(splat(4.9768779427e-02f), _mm512_mul_ps(w, splat(1.6285819933e-02f)));
    s1 = _mm512_add_ps(splat(6.6610731184e-02f), _mm512_mul_ps(w, s1));
    s1 = _mm512_add_ps(splat(9.0908870101e-02f), _mm512_mul_ps(w, s1));
    s1 = _mm512_add_ps(splat(1.4285714924e-01f), _mm512_mul_ps(w, s1));
    s1 = _mm512_add_ps(splat(3.3333334327e-01f), _mm512_mul_ps(w, s1));
    s1 = _mm512_mul_ps(z, s1);
    __m512 s2 = _mm512_add_ps(splat(-5.8335702866e-02f), _mm512_mul_ps(w, splat(-3.6531571299e-02f)));
    s2 = _mm512_add_ps(splat(-7.6918758452e-02f), _mm512_mul_ps(w, s2));
    s2 = _mm512_add_ps(splat(-1.1111110449e-01f), _mm512_mul_ps(w, s2));
    s2 = _mm512_add_ps(splat(-2.0000000298e-01f), _mm512_mul_ps(w, s2));
    s2 = _mm512_mul_ps(w, s2);
    const __m512 xs = _mm512_mul_ps(a, _mm512_add_ps(s1, s2));
    // id -1: a - a (s1 + s2); else atanhi[id] - ((a (s1 + s2) - atanlo[id]) - a).
    __m512 hi = splat(1.5707962513e+00f), lo = splat(7.5497894159e-08f);
    hi = _mm512_mask_mov_ps(hi, m0, splat(4.6364760399e-01f)), lo = _mm512_mask_mov_ps(lo, m0, splat(5.0121582440e-09f));
    hi = _mm512_mask_mov_ps(hi, m1, splat(7.8539812565e-01f)), lo = _mm512_mask_mov_ps(lo, m1, splat(3.7748947079e-08f));
    hi = _mm512_mask_mov_ps(hi, m2, splat(9.8279368877e-01f)), lo = _mm512_mask_mov_ps(lo, m2, splat(3.4473217170e-08f));
    __m512 r = _mm512_sub_ps(hi, _mm512_sub_ps(_mm512_sub_ps(xs, lo), a));
    r = _mm512_mask_sub_ps(r, small, a, xs);
    // Quadrants: y < 0 turns the sign; x < 0 gives pi - (z - pi_lo) or (z - pi_lo) - pi.
    const __mmask16 yNeg = _mm512_cmplt_epi32_mask(hy, zero), xNeg = _mm512_cmplt_epi32_mask(hx, zero);
    const __m512 pi = splat(3.1415927410e+00f), piLo = splat(-8.7422776573e-08f);
    const __m512 zl = _mm512_sub_ps(r, piLo);
    __m512 out = _mm512_mask_xor_ps(r, yNeg & ~xNeg, r, splat(-0.0f));
    out = _mm512_mask_sub_ps(out, xNeg & ~yNeg, pi, zl);
    out = _mm512_mask_sub_ps(out, xNeg & yNeg, zl, pi);
    return out;
}

// Columns [x0, x1) of row y sixteen at a time; returns the first column left for the plain loop.
MP_SAMPLER_AVX512 int rotateRow16(const RotateJob& c, const RotateMap& m, int y, int x0, int x1, u16* row) {
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const float dyf = (float)y - c.cy;
    const __m512 dy = _mm512_set1_ps(dyf), dy2 = _mm512_set1_ps(dyf * dyf), cx = _mm512_set1_ps(c.cx);
    const __m512 cy = _mm512_set1_ps(c.cy), scale = _mm512_set1_ps(m.scale), base = _mm512_set1_ps(m.base);
    const __m512 twist = _mm512_set1_ps(m.twist), steps = _mm512_set1_ps(10430.378f);
    const __m512 W = _mm512_set1_ps((float)c.width), H = _mm512_set1_ps((float)c.height);
    const __m512 limit = _mm512_set1_ps(2147483648.0f), zero = _mm512_setzero_ps();
    const __m512 inv = _mm512_set1_ps(mp_sampler_detail::kInv65535), top = _mm512_set1_ps(65535.0f);
    const __m512i mask = _mm512_set1_epi32(0xFFFF), quarter = _mm512_set1_epi32(16384);
    int x = x0;
    for (; x + 16 <= x1; x += 16) {
        const __m512 dx = _mm512_sub_ps(_mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32(x), lane)), cx);
        const __m512 r = _mm512_mul_ps(_mm512_sqrt_ps(_mm512_add_ps(_mm512_mul_ps(dx, dx), dy2)), scale);
        __mmask16 rest;
        __m512 angle = atan2Lanes(dy, dx, &rest);
        if (rest) {
            alignas(64) float a[16], d[16];
            _mm512_store_ps(a, angle);
            _mm512_store_ps(d, dx);
            for (int i = 0; i < 16; ++i)
                if (rest >> i & 1) a[i] = atan2f(dyf, d[i]);
            angle = _mm512_load_ps(a);
        }
        const __m512 theta = _mm512_add_ps(_mm512_add_ps(angle, base), _mm512_mul_ps(r, twist));
        const __m512 kf = _mm512_mul_ps(theta, steps);
        // The step index goes through 64 bits in the plain loop: beyond 32 bits it stays there.
        if (_mm512_cmp_ps_mask(_mm512_abs_ps(kf), limit, _CMP_NLT_UQ)) break;
        const __m512i k = _mm512_cvttps_epi32(kf);
        const __m512 sinA = _mm512_i32gather_ps(_mm512_and_si512(k, mask), g_sine, 4);
        const __m512 sinB = _mm512_i32gather_ps(_mm512_and_si512(_mm512_add_epi32(k, quarter), mask), g_sine, 4);
        const __m512 sx = _mm512_sub_ps(cx, _mm512_mul_ps(r, sinA));
        const __m512 sy = _mm512_add_ps(cy, _mm512_mul_ps(r, sinB));
        __m512i v[3];
        if (c.wrap) {
            __m512i ix0, ix1, iy0, iy1, fx, fy, idx[4];
            MP_WrapPair16(sx, c.width, &ix0, &ix1, &fx);
            MP_WrapPair16(sy, c.height, &iy0, &iy1, &fy);
            MP_BilinearCorners16(ix0, ix1, iy0, iy1, c.width, idx);
            MP_BilinearRead16<3>(c.src, idx, fx, fy, v);
        } else {
            // Black outside the image; the clamped corners stay inside, so every read is valid.
            const __mmask16 inside = _mm512_cmp_ps_mask(sx, zero, _CMP_GE_OQ) & _mm512_cmp_ps_mask(sx, W, _CMP_LT_OQ) &
                                     _mm512_cmp_ps_mask(sy, zero, _CMP_GE_OQ) & _mm512_cmp_ps_mask(sy, H, _CMP_LT_OQ);
            MP_SampleBilinearRGB16Clamp16(sx, sy, c.width, c.height, c.src, v);
            for (__m512i& e : v) e = _mm512_maskz_mov_epi32(inside, e);
        }
        // (u16)((n / 65535) x 65535) as the plain loop.
        for (__m512i& e : v) e = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(e), inv), top));
        MP_StoreRGB48x16(row + (size_t)x * 3, v[0], v[1], v[2]);
    }
    return x;
}
#pragma GCC diagnostic pop

// The band's pixels in tiles of kTile x kTile, so that the source rows a tile reads stay in the
// cache whatever the angle (row by row a steep turn reads a new source row at every pixel).
constexpr int kTile = 64;

void rotateWorker(TaskFuncParams job) {
    const RotateJob& c = *static_cast<const RotateJob*>(job.context);
    const RotateMap m(c);
    const bool wide = MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    for (int ty = (int)job.ystart; ty < (int)job.yend; ty += kTile) {
        const int tyEnd = std::min(ty + kTile, (int)job.yend);
        for (int tx = 0; tx < c.width; tx += kTile) {
            const int txEnd = std::min(tx + kTile, c.width);
            for (int y = ty; y < tyEnd; ++y) {
                u16* row = c.out + (size_t)y * c.width * 3;
                const float dy = (float)y - c.cy;
                int x = tx;
                if (wide) x = rotateRow16(c, m, y, tx, txEnd, row);
                for (; x < txEnd; ++x) rotatePixel(c, m, x, dy, row + (size_t)x * 3);
            }
        }
    }
}

}  // namespace

int MP_MT_RotateRGB48(int width, int height, const u16* src, u16* dst, float turn, float twist, float zoom,
                      float centreX, float centreY, int wrap) {
    MP_EngineGuard guard;
    if (!src || !dst) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    if (!g_sineReady) {
        for (int i = 0; i < 65536; ++i) g_sine[i] = sinf((float)i * (1.0f / 65535.0f) * 2.0f * 3.1415927f);
        g_sineReady = true;
    }
    RotateJob c{width, height, src, dst, turn, twist, zoom, centreX * (float)width, centreY * (float)height, wrap};
    TaskFuncParams t{};
    t.context = &c;
    // A destination apart from the source is written directly, in one pass that finishes once
    // started (a working image would cost more than the turn: fresh pages and a copy).
    const size_t n = (size_t)width * (size_t)height * 3;
    const auto at = [](const u16* p) { return reinterpret_cast<std::uintptr_t>(p); };
    if (at(dst) + n * sizeof(u16) <= at(src) || at(src) + n * sizeof(u16) <= at(dst)) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        MP_RunBandsComplete(rotateWorker, t, height, MP_PassesOf64Rows(height));
        return MP_SUCCESS;
    }
    u16* tmp = static_cast<u16*>(std::malloc((size_t)width * (size_t)height * 6));
    if (!tmp) return MP_OUTOFMEMORY;
    c.out = tmp;
    int rc = MP_RunBands(rotateWorker, t, height, MP_PassesOf64Rows(height), 0, false);
    if (rc == MP_SUCCESS && MP_UI_GetAbort()) rc = MP_ABORTED;
    if (rc == MP_SUCCESS) MP_MT_CopyRGB48(tmp, dst, width, height);
    std::free(tmp);
    return rc;
}
