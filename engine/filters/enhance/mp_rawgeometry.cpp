// RAW geometry correction: lens distortion, perspective, rotation, zoom, keystones, edge scales,
// aspect and shift as one inverse mapping (for every output pixel the source position to sample
// bilinearly; outside the source is black), with an optional search for the smallest zoom that
// keeps every border pixel inside the source.
#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "core/mp_helpers.h"
#include "core/mp_sampler.h"
#include "core/mp_simd_level.h"
#include "filters/distort/mp_distort_avx2.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"

namespace {

// Job context floats.
enum {
    kPhi, kZoom, kCx, kCy, kKA, kKB, kKD, kKC, kD, kP0, kAlpha, kSx, kSy, kKy, kKx, kS
};

std::atomic<int> g_outside{0};

// Maps output pixel (x, y) to its source position; false when the position is outside.
inline bool mapPixel(const MP_FilterJobContext& c, float x, float y, float* pu, float* pv) {
    const float* f = c.f;
    const float W = (float)c.width, H = (float)c.height, M = MP_MinF(W, H);
    const float cx = W * f[kCx], cy = H * f[kCy];
    float u = x, v = y;
    if (c.params->p[0][0] != 0.5f) {
        const float dx = (x - cx) / M, dy = (y - cy) / M;
        const float D = 10.0f - f[kD];
        const float r = sqrtf(dx * dx + dy * dy + D * D);
        float g = f[kP0] > 0.5f ? D / r : r / D;
        g = g * f[kS];
        u = (x - W / 2.0f) * g + W / 2.0f;
        v = (y - H / 2.0f) * g + H / 2.0f;
    }
    const float ky = f[kKy] / H, kx = f[kKx] / W;
    const float a = logf((v - cy) * ky + 1.0f);
    v = v - (v - cy) * a;
    u = u - (u - cx) * a;
    const float b = logf((u - cx) * kx + 1.0f);
    u = u - (u - cx) * b;
    v = v - (v - cy) * b;
    {
        const float dx = u - cx, dy = v - cy;
        const float rho = sqrtf(dx * dx + dy * dy) * (1.0f / f[kZoom]) * 0.9995f;
        const float th = atan2f(dy, dx) + f[kPhi];
        u = cx - sinf(th) * rho;
        v = cosf(th) * rho + cy;
    }
    const float kA = f[kKA], kB = f[kKB], kC = f[kKC], kD2 = f[kKD];
    if (kA != 0.0f) {
        float t;
        if (kA < 0.0f) {
            const float g = -kA;
            v = (2.0f / (2.0f - v / H) - 1.0f) * g * H + (1.0f - g) * v;
            t = (1.0f - v / H) * W * 0.25f * g;
        } else {
            v = (1.0f - (2.0f / (v / H + 1.0f) - 1.0f)) * kA * H + (1.0f - kA) * v;
            t = W * 0.25f * kA * (v / H);
        }
        u = (W - 2.0f * t) * (u / W) + t;
    }
    if (kB != 0.0f) {
        float t;
        if (kB < 0.0f) {
            const float g = -kB;
            u = (2.0f / (2.0f - u / W) - 1.0f) * g * W + (1.0f - g) * u;
            t = (1.0f - u / W) * H * 0.25f * g;
        } else {
            u = (1.0f - (2.0f / (u / W + 1.0f) - 1.0f)) * kB * W + (1.0f - kB) * u;
            t = H * 0.25f * kB * (u / W);
        }
        v = (H - 2.0f * t) * (v / H) + t;
    }
    if (kC < 0.0f) v = H - (1.0f - (-kC) * 0.5f) * (H - v);
    else if (kC > 0.0f) v = v * (1.0f - kC * 0.5f);
    if (kD2 < 0.0f) u = W - (1.0f - (-kD2) * 0.5f) * (W - u);
    else if (kD2 > 0.0f) u = u * (1.0f - kD2 * 0.5f);
    u = (u - cx) / (f[kAlpha] + 1.0f) + cx - W * f[kSx];
    v = (v - cy) * (f[kAlpha] + 1.0f) + cy - H * f[kSy];
    *pu = u;
    *pv = v;
    // NaN fails every comparison, so a position that is not a number is outside.
    return u >= 0.0f && v >= 0.0f && u < (float)(int)(c.width - 1) && v < (float)(int)(c.height - 1);
}

// Output pixel (x, y): the bilinear sample at its source position, black outside.
inline void rawGeometryPixel(const MP_FilterJobContext& c, int x, int y, u16* out) {
    float u, v;
    if (mapPixel(c, (float)x, (float)y, &u, &v)) {
        float s[3];
        MP_SampleBilinearRGB16(s, u, v, (int)c.width, (int)c.height, c.source);
        out[0] = (u16)(s[0] * 65535.0f);
        out[1] = (u16)(s[1] * 65535.0f);
        out[2] = (u16)(s[2] * 65535.0f);
    } else {
        out[0] = out[1] = out[2] = 0;
    }
}

// Eight pixels at a time with AVX2 (and FMA for the library's sine and cosine): the mapping of
// mapPixel lane by lane in its order of float operations, atan2f, sinf and cosf by lane forms
// that give the running library's bits (checked once; else the library lane by lane), logf by
// the library (once for a block whose lanes share the argument), and the bilinear sample of the
// eight positions by the distortions' eight-lane sampler.
#define RAW_AVX2 __attribute__((target("avx2,fma")))

struct V8 {
    __m256 v;
};
RAW_AVX2 inline V8 bc(float a) { return {_mm256_set1_ps(a)}; }
RAW_AVX2 inline V8 operator+(V8 a, V8 b) { return {_mm256_add_ps(a.v, b.v)}; }
RAW_AVX2 inline V8 operator-(V8 a, V8 b) { return {_mm256_sub_ps(a.v, b.v)}; }
RAW_AVX2 inline V8 operator*(V8 a, V8 b) { return {_mm256_mul_ps(a.v, b.v)}; }
RAW_AVX2 inline V8 operator/(V8 a, V8 b) { return {_mm256_div_ps(a.v, b.v)}; }
RAW_AVX2 inline V8 operator+(V8 a, float b) { return a + bc(b); }
RAW_AVX2 inline V8 operator-(V8 a, float b) { return a - bc(b); }
RAW_AVX2 inline V8 operator*(V8 a, float b) { return a * bc(b); }
RAW_AVX2 inline V8 operator/(V8 a, float b) { return a / bc(b); }
RAW_AVX2 inline V8 operator+(float a, V8 b) { return bc(a) + b; }
RAW_AVX2 inline V8 operator-(float a, V8 b) { return bc(a) - b; }
RAW_AVX2 inline V8 operator*(float a, V8 b) { return bc(a) * b; }
RAW_AVX2 inline V8 operator/(float a, V8 b) { return bc(a) / b; }

RAW_AVX2 inline __m256d doubleBits(unsigned long long bits) {
    return _mm256_castsi256_pd(_mm256_set1_epi64x((long long)bits));
}

// sinf and cosf of four floats held as doubles, |y| < 120 and not NaN, as the library's FMA build
// computes them: below pi/4 (`small`, 32-bit lane masks) the polynomials of y itself, else y less
// the nearest multiple n of pi/2 by one fused step, the sine or cosine polynomial by the parity of
// n with the table of n & 2 (the cosine coefficients' signs) and the argument's sign for n & 3,
// then the rounding to float.
RAW_AVX2 inline void sinCos4(__m256d x, __m128i small, __m128* sinOut, __m128* cosOut) {
    const __m128i n = _mm_andnot_si128(
        small, _mm_srai_epi32(_mm_add_epi32(_mm256_cvttpd_epi32(_mm256_mul_pd(x, doubleBits(0x41645f306dc9c883ull))),
                                            _mm_set1_epi32(0x800000)),
                              24));
    const __m256d small64 = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(small));
    const __m256d xr =
        _mm256_blendv_pd(_mm256_fnmadd_pd(_mm256_cvtepi32_pd(n), doubleBits(0x3ff921fb54442d18ull), x), x, small64);
    const __m128i one = _mm_set1_epi32(1), two = _mm_set1_epi32(2);
    const __m256d odd = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpeq_epi32(_mm_and_si128(n, one), one)));
    const __m256d flip = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpeq_epi32(_mm_and_si128(n, two), two)));
    const __m256d sign = _mm256_set1_pd(-0.0);
    const auto coef = [&](unsigned long long bits) RAW_AVX2 {
        return _mm256_xor_pd(doubleBits(bits), _mm256_and_pd(flip, sign));
    };
    const __m256d x2 = _mm256_mul_pd(xr, xr);
    const __m256d minus = _mm256_andnot_pd(small64, _mm256_xor_pd(odd, flip));
    const __m256d xs = _mm256_xor_pd(xr, _mm256_and_pd(minus, sign));
    const __m256d s3 = _mm256_fmadd_pd(x2, doubleBits(0xbf2994eb3774cf24ull), doubleBits(0x3f81107605230bc4ull));
    const __m256d x3 = _mm256_mul_pd(x2, xs), x5 = _mm256_mul_pd(x2, x3);
    const __m256d sine = _mm256_fmadd_pd(s3, x5, _mm256_fmadd_pd(x3, doubleBits(0xbfc555545995a603ull), xs));
    const __m256d x4 = _mm256_mul_pd(x2, x2), x6 = _mm256_mul_pd(x2, x4);
    const __m256d c1 = _mm256_fmadd_pd(x2, coef(0xbfdffffffd0c621cull), coef(0x3ff0000000000000ull));
    const __m256d c2 = _mm256_fmadd_pd(x2, coef(0x3ef99343027bf8c3ull), coef(0xbf56c087e89a359dull));
    const __m256d cosine = _mm256_fmadd_pd(c2, x6, _mm256_fmadd_pd(x4, coef(0x3fa55553e1068f19ull), c1));
    *sinOut = _mm256_cvtpd_ps(_mm256_blendv_pd(sine, cosine, odd));
    *cosOut = _mm256_cvtpd_ps(_mm256_blendv_pd(cosine, sine, odd));
}

// sinf and cosf of eight floats: sinCos4 on both halves; below 2^-12 y and 1; the library itself
// on lanes of 120 and beyond (and NaN).
RAW_AVX2 inline void sinCosLanes8(__m256 y, __m256* s, __m256* c) {
    const __m256i top = _mm256_and_si256(_mm256_srli_epi32(_mm256_castps_si256(y), 20), _mm256_set1_epi32(0x7ff));
    const __m256i small = _mm256_cmpgt_epi32(_mm256_set1_epi32(0x3f4), top);
    const __m256 tiny = _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(0x398), top));
    const __m256i far = _mm256_cmpgt_epi32(top, _mm256_set1_epi32(0x42e));
    __m128 slo, clo, shi, chi;
    sinCos4(_mm256_cvtps_pd(_mm256_castps256_ps128(y)), _mm256_castsi256_si128(small), &slo, &clo);
    sinCos4(_mm256_cvtps_pd(_mm256_extractf128_ps(y, 1)), _mm256_extracti128_si256(small, 1), &shi, &chi);
    *s = _mm256_blendv_ps(_mm256_set_m128(shi, slo), y, tiny);
    *c = _mm256_blendv_ps(_mm256_set_m128(chi, clo), _mm256_set1_ps(1.0f), tiny);
    const int farMask = _mm256_movemask_ps(_mm256_castsi256_ps(far));
    if (farMask) {
        alignas(32) float in[8], vs[8], vc[8];
        _mm256_store_ps(in, y);
        _mm256_store_ps(vs, *s);
        _mm256_store_ps(vc, *c);
        for (int k = 0; k < 8; ++k)
            if (farMask & (1 << k)) vs[k] = sinf(in[k]), vc[k] = cosf(in[k]);
        *s = _mm256_load_ps(vs);
        *c = _mm256_load_ps(vc);
    }
}

// The library's sinf and cosf of one float, as mapPixel calls them.
__attribute__((noinline)) void librarySinCos(float t, float* s, float* c) {
    *s = sinf(t);
    *c = cosf(t);
}

// Whether sinCosLanes8 gives the running library's bits: every size class up to 128 and beyond
// with both signs, and a dense spread over the angles the mapping meets.
RAW_AVX2 bool sinCosLanes8Match() {
    alignas(32) float in[8], s[8], c[8];
    for (int block = 0; block < 3072; ++block) {
        for (int k = 0; k < 8; ++k) {
            if (block < 2048) {
                const unsigned bits = 0x39000000u + (unsigned)(block * 8 + k) * 0x2e6bu / 2u;
                std::memcpy(&in[k], &bits, sizeof bits);
                if (k & 1) in[k] = -in[k];
            } else {
                in[k] = ((float)((block - 2048) * 8 + k) - 4096.0f) * (10.0f / 4096.0f);
            }
        }
        __m256 vs, vc;
        sinCosLanes8(_mm256_load_ps(in), &vs, &vc);
        _mm256_store_ps(s, vs);
        _mm256_store_ps(c, vc);
        for (int k = 0; k < 8; ++k) {
            float ws, wc;
            librarySinCos(in[k], &ws, &wc);
            if (std::memcmp(&ws, &s[k], sizeof ws) != 0 || std::memcmp(&wc, &c[k], sizeof wc) != 0) return false;
        }
    }
    return true;
}

bool sinCosLanes8MatchLibrary() {
    static const bool match = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && sinCosLanes8Match();
    return match;
}

struct RawLanes {
    bool atan2Lanes, sinCosLanes;
    float log1;  // logf(1)
};

RawLanes rawLanes() {
    RawLanes lk;
    lk.atan2Lanes = MP_Atan2Lanes8MatchLibrary();
    lk.sinCosLanes = sinCosLanes8MatchLibrary();
    lk.log1 = logf(1.0f);
    return lk;
}

// logf of eight lanes by the library: one call where all lanes hold the same value.
RAW_AVX2 inline V8 logLanes(V8 a, const RawLanes& k) {
    alignas(32) float v[8];
    _mm256_store_ps(v, a.v);
    const __m256 same = _mm256_cmp_ps(a.v, _mm256_set1_ps(v[0]), _CMP_EQ_OQ);
    if (_mm256_movemask_ps(same) == 0xFF) return bc(v[0] == 1.0f ? k.log1 : logf(v[0]));
    for (int i = 0; i < 8; ++i) v[i] = logf(v[i]);
    return {_mm256_load_ps(v)};
}

// mapPixel of the eight pixels (xs, ys), lane by lane: positions and the lanes inside.
// Always inlined: its two callers keep their blocks' mapping in registers.
RAW_AVX2 __attribute__((always_inline)) inline __m256 mapPixels8(const MP_FilterJobContext& c, const RawLanes& lk,
                                                                 V8 xs, V8 ys, V8* pu, V8* pv) {
    const float* f = c.f;
    const float W = (float)c.width, H = (float)c.height, M = MP_MinF(W, H);
    const float cx = W * f[kCx], cy = H * f[kCy];
    V8 u = xs, v = ys;
    if (c.params->p[0][0] != 0.5f) {
        const V8 dx = (xs - cx) / M;
        const V8 dy = (ys - cy) / M;
        const float D = 10.0f - f[kD];
        const V8 r = {_mm256_sqrt_ps((dx * dx + dy * dy + D * D).v)};
        V8 g = f[kP0] > 0.5f ? D / r : r / D;
        g = g * f[kS];
        u = (xs - W / 2.0f) * g + W / 2.0f;
        v = (ys - H / 2.0f) * g + H / 2.0f;
    }
    const float ky = f[kKy] / H, kx = f[kKx] / W;
    const V8 a = logLanes((v - cy) * ky + 1.0f, lk);
    v = v - (v - cy) * a;
    u = u - (u - cx) * a;
    const V8 b = logLanes((u - cx) * kx + 1.0f, lk);
    u = u - (u - cx) * b;
    v = v - (v - cy) * b;
    {
        const V8 dx = u - cx, dy = v - cy;
        const V8 rho = V8{_mm256_sqrt_ps((dx * dx + dy * dy).v)} * (1.0f / f[kZoom]) * 0.9995f;
        const V8 th = V8{MP_Atan2LanesExact8(dy.v, dx.v, lk.atan2Lanes)} + f[kPhi];
        V8 sn, cs;
        if (lk.sinCosLanes) {
            sinCosLanes8(th.v, &sn.v, &cs.v);
        } else {
            alignas(32) float t[8], vs[8], vc[8];
            _mm256_store_ps(t, th.v);
            for (int k = 0; k < 8; ++k) vs[k] = sinf(t[k]), vc[k] = cosf(t[k]);
            sn.v = _mm256_load_ps(vs), cs.v = _mm256_load_ps(vc);
        }
        u = cx - sn * rho;
        v = cs * rho + cy;
    }
    const float kA = f[kKA], kB = f[kKB], kC = f[kKC], kD2 = f[kKD];
    if (kA != 0.0f) {
        V8 t;
        if (kA < 0.0f) {
            const float g = -kA;
            v = (2.0f / (2.0f - v / H) - 1.0f) * g * H + (1.0f - g) * v;
            t = (1.0f - v / H) * W * 0.25f * g;
        } else {
            v = (1.0f - (2.0f / (v / H + 1.0f) - 1.0f)) * kA * H + (1.0f - kA) * v;
            t = W * 0.25f * kA * (v / H);
        }
        u = (W - 2.0f * t) * (u / W) + t;
    }
    if (kB != 0.0f) {
        V8 t;
        if (kB < 0.0f) {
            const float g = -kB;
            u = (2.0f / (2.0f - u / W) - 1.0f) * g * W + (1.0f - g) * u;
            t = (1.0f - u / W) * H * 0.25f * g;
        } else {
            u = (1.0f - (2.0f / (u / W + 1.0f) - 1.0f)) * kB * W + (1.0f - kB) * u;
            t = H * 0.25f * kB * (u / W);
        }
        v = (H - 2.0f * t) * (v / H) + t;
    }
    if (kC < 0.0f) v = H - (1.0f - (-kC) * 0.5f) * (H - v);
    else if (kC > 0.0f) v = v * (1.0f - kC * 0.5f);
    if (kD2 < 0.0f) u = W - (1.0f - (-kD2) * 0.5f) * (W - u);
    else if (kD2 > 0.0f) u = u * (1.0f - kD2 * 0.5f);
    u = (u - cx) / (f[kAlpha] + 1.0f) + cx - W * f[kSx];
    v = (v - cy) * (f[kAlpha] + 1.0f) + cy - H * f[kSy];
    *pu = u;
    *pv = v;
    const __m256 zero = _mm256_setzero_ps();
    return _mm256_and_ps(
        _mm256_and_ps(_mm256_cmp_ps(u.v, zero, _CMP_GE_OQ), _mm256_cmp_ps(v.v, zero, _CMP_GE_OQ)),
        _mm256_and_ps(_mm256_cmp_ps(u.v, _mm256_set1_ps((float)(int)(c.width - 1)), _CMP_LT_OQ),
                      _mm256_cmp_ps(v.v, _mm256_set1_ps((float)(int)(c.height - 1)), _CMP_LT_OQ)));
}

// The automatic zoom's border check of rows [y0, y1) eight positions a block: the first and the
// last row whole, else columns 0 and W - 1 of eight rows at a time. The number of positions
// outside (or a part of it: the search asks only whether there is any), stopping at the first.
RAW_AVX2 int rawGeometryCheckRows8(const MP_FilterJobContext& c, int y0, int y1) {
    const int W = (int)c.width, H = (int)c.height;
    const RawLanes lk = rawLanes();
    const __m256 lane = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    const auto outside = [&](V8 xs, V8 ys, int lanes) RAW_AVX2 {
        V8 u, v;
        const int in = _mm256_movemask_ps(mapPixels8(c, lk, xs, ys, &u, &v));
        return __builtin_popcount(~in & ((1 << lanes) - 1));
    };
    int count = 0;
    for (int y = y0; y < y1 && count == 0 && g_outside.load(std::memory_order_relaxed) == 0;) {
        if (y == 0 || y == H - 1) {
            for (int x = 0; x < W && count == 0; x += 8)
                count += outside(V8{_mm256_add_ps(_mm256_set1_ps((float)x), lane)}, bc((float)y), std::min(8, W - x));
            ++y;
            continue;
        }
        // Rows y .. y + n - 1, short of the band's end and of the last row.
        const int n = std::min({8, y1 - y, H - 1 - y});
        const V8 ys = {_mm256_add_ps(_mm256_set1_ps((float)y), lane)};
        count += outside(bc(0.0f), ys, n);
        if (W > 1) count += outside(bc((float)(W - 1)), ys, n);
        y += n;
    }
    return count;
}

// Rows [y0, y1) eight pixels a block, the last W mod 8 pixels of a row the scalar way.
RAW_AVX2 void rawGeometryRows8(const MP_FilterJobContext& c, int y0, int y1) {
    const int W = (int)c.width, H = (int)c.height;
    const RawLanes lk = rawLanes();
    const __m256 inv = _mm256_set1_ps(mp_sampler_detail::kInv65535), full = _mm256_set1_ps(65535.0f);
    for (int y = y0; y < y1; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        int x = 0;
        for (; x + 8 <= W; x += 8) {
            V8 u, v;
            const V8 xs = {_mm256_add_ps(_mm256_set1_ps((float)x), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7))};
            const __m256 inside = mapPixels8(c, lk, xs, bc((float)y), &u, &v);
            __m256i px[3];
            if (_mm256_testz_ps(inside, inside)) {
                px[0] = px[1] = px[2] = _mm256_setzero_si256();
            } else if (MP_DistortSampleLanes8(c.source, W, H, u.v, v.v, px)) {
                // (u16)(sample x (1/65535) x 65535) of each channel inside, 0 outside.
                const __m256i keep = _mm256_castps_si256(inside);
                for (int k = 0; k < 3; ++k)
                    px[k] = _mm256_and_si256(
                        _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(px[k]), inv), full)), keep);
            } else {
                // Near the picture's end the sampler's loads would pass it: the scalar sample.
                alignas(32) float us[8], vs[8], in[8];
                _mm256_store_ps(us, u.v);
                _mm256_store_ps(vs, v.v);
                _mm256_store_ps(in, inside);
                alignas(32) i32 ch[3][8];
                for (int k = 0; k < 8; ++k) {
                    float s[3] = {0.0f, 0.0f, 0.0f};
                    u32 live;
                    std::memcpy(&live, &in[k], sizeof live);
                    if (live) MP_SampleBilinearRGB16(s, us[k], vs[k], W, H, c.source);
                    for (int j = 0; j < 3; ++j) ch[j][k] = live ? (i32)(u16)(s[j] * 65535.0f) : 0;
                }
                for (int j = 0; j < 3; ++j) px[j] = _mm256_load_si256(reinterpret_cast<const __m256i*>(ch[j]));
            }
            MP_Avx2StoreRGB48(out + (size_t)x * 3, px[0], px[1], px[2]);
        }
        for (; x < W; ++x) rawGeometryPixel(c, x, y, out + (size_t)x * 3);
    }
}

// Whether the AVX2 rows run: the level in use, the processor's AVX2 and FMA.
bool rawLanesInUse() {
    return MP_FrameUseAVX2() && MP_SimdLevelInUse() != MP_SimdLevel::Scalar && __builtin_cpu_supports("fma");
}

}  // namespace

void MP_RAWGeometryWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    if (rawLanesInUse() && MP_DistortFits8(W, H)) {
        rawGeometryRows8(c, (int)job.ystart, (int)job.yend);
        return;
    }
    for (u32 y = job.ystart; y < job.yend; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x) rawGeometryPixel(c, x, (int)y, out + (size_t)x * 3);
    }
}

void MP_RAWGeometryCheckWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    if (rawLanesInUse()) {
        const int count = rawGeometryCheckRows8(c, (int)job.ystart, (int)job.yend);
        if (count) g_outside.fetch_add(count, std::memory_order_relaxed);
        return;
    }
    int count = 0;
    for (int y = (int)job.ystart; y < (int)job.yend && count == 0 && g_outside.load(std::memory_order_relaxed) == 0;
         ++y) {
        float u, v;
        if (y == 0 || y == H - 1) {
            for (int x = 0; x < W; ++x)
                if (!mapPixel(c, (float)x, (float)y, &u, &v)) ++count;
        } else {
            if (!mapPixel(c, 0.0f, (float)y, &u, &v)) ++count;
            if (W > 1 && !mapPixel(c, (float)(W - 1), (float)y, &u, &v)) ++count;
        }
    }
    if (count) g_outside.fetch_add(count, std::memory_order_relaxed);
}

int MP_calcPixelRAWGeometry(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.source = src;
    c.geometrySlot = c.curveSlot = -1;
    c.opacity = 1.0f;
    float* f = c.f;
    const float p0 = params->p[0][0];
    const float e = fabsf(2.0f * p0 - 1.0f);
    f[kD] = 9.5f * powf(powf(e, 0.5f), 0.25f);
    float s = 1.0f / (0.4f * (e * e * e * e) + 1.0f);
    if (p0 > 0.5f) s = 1.0f / s;
    f[kS] = s;
    f[kP0] = p0;
    f[kKy] = params->p[1][0] - 0.5f;
    f[kKx] = params->p[2][0] - 0.5f;
    f[kPhi] = ((1.0f - (params->p[3][0] - 0.5f) / 9.0f) + 0.5f - 0.75f) * 2.0f * 3.1415927f;
    f[kAlpha] = (params->p[5][0] - 0.5f) * 2.0f * 0.2f;
    f[kSx] = (params->p[6][0] - 0.5f) * 2.0f * 0.2f;
    f[kSy] = (params->p[6][1] - 0.5f) * 2.0f * 0.2f;
    f[kCx] = params->p[7][0];
    f[kCy] = params->p[7][1];
    f[kKA] = ((1.0f - params->p[9][0]) - 0.5f) * 2.0f;
    f[kKB] = ((1.0f - params->p[9][1]) - 0.5f) * 2.0f;
    f[kKC] = ((1.0f - params->p[9][2]) - 0.5f) * 2.0f;
    f[kKD] = ((1.0f - params->p[9][3]) - 0.5f) * 2.0f;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    float Z = 1.0f;
    if ((int)params->p[8][0] != 0) {
        Z = 5.01f;
        float step = 5.0f, cand = 5.01f;
        for (int it = 0; it < 20; ++it) {
            c.f[kZoom] = cand;
            MP_JobContext = c;
            g_outside.store(0);
            rc = MP_FrameRowPasses(MP_RAWGeometryCheckWorker, params, height, 0);
            if (rc != MP_SUCCESS) return rc;
            if (g_outside.load() == 0) {
                Z = cand;
                step = -fabsf(step);
            } else {
                step = fabsf(step);
            }
            cand = cand + step;
            step = step * 0.5f;
        }
    }
    c.f[kZoom] = ((params->p[4][0] + 1.0f) - 1.0f) + Z;
    c.destination = out;
    MP_JobContext = c;
    rc = MP_FrameRowPasses(MP_RAWGeometryWorker, params, height, 1);
    return MP_FrameFinish(rc, out, dst, width, height);
}
