#include "core/mp_rotate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <immintrin.h>

#include "core/mp_bands.h"
#include "core/mp_image.h"
#include "core/mp_math_lanes.h"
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
        const __m512 angle = MP_Atan2LanesExact16(dy, dx);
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
