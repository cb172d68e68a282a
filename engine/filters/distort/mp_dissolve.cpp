// Dissolve: every pixel moves up to three pixels in a random direction, N times between two
// buffers, in 16 fixed bands that each continue their own seeded generator. The pattern depends
// only on the controls and the video frame.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include <immintrin.h>

#include "core/mp_bandpool.h"
#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "filters/distort/mp_distort.h"
#include "filters/styles/mp_styles.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kDissolveBands = 16;
constexpr int kDissolveOff[8] = {-3, -2, -1, 0, 0, 1, 2, 3};

// Start states of the bands of the running iteration (also stored in the engine's slots 0..15).
u32 g_dissolveStates[kDissolveBands];

inline u32 dissolveNext(u32 s) { return s * 214013u + 2531011u; }

u32 dissolveSeedFromGlobal() {
    const u32 hi = (u32)(MP_Random() & 0x7fff);
    const u32 lo = (u32)(MP_Random() & 0x7fff);
    return (hi << 16) + lo;
}

// Jumps of the band generator: k steps from s give a[k] x s + c[k] (mod 2^32), so that the
// states of several pixels come from one state at once instead of one after the other.
struct DissolveJumps {
    u32 a[33], c[33];
};
constexpr DissolveJumps dissolveJumps() {
    DissolveJumps j{};
    j.a[0] = 1u;
    j.c[0] = 0u;
    for (int k = 0; k < 32; ++k) {
        j.a[k + 1] = j.a[k] * 214013u;
        j.c[k + 1] = j.c[k] * 214013u + 2531011u;
    }
    return j;
}
constexpr DissolveJumps kDissolveJumps = dissolveJumps();

// Pixels 0 .. n-1 of a run, each given its two 3-bit draws (x offset, y offset) in generator
// order; returns the state after the run.
template <class F>
inline u32 dissolveDraws(u32 s, int n, F&& pixel) {
    const DissolveJumps& J = kDissolveJumps;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        u32 t[8];
        for (int k = 0; k < 8; ++k) t[k] = J.a[k + 1] * s + J.c[k + 1];
        for (int j = 0; j < 4; ++j) pixel(i + j, (t[2 * j] >> 16) & 7, (t[2 * j + 1] >> 16) & 7);
        s = t[7];
    }
    for (; i < n; ++i) {
        const u32 s1 = dissolveNext(s);
        s = dissolveNext(s1);
        pixel(i, (s1 >> 16) & 7, (s >> 16) & 7);
    }
    return s;
}

// out = the moved pixel, or (moved x (256 - a) + own x a) >> 8.
template <bool Smooth>
inline void dissolveMix(const u16* s, const u16* own, u16* out, int a) {
    if constexpr (Smooth) {
        for (int k = 0; k < 3; ++k) out[k] = (u16)(((int)s[k] * (256 - a) + (int)own[k] * a) >> 8);
    } else {
        out[0] = s[0];
        out[1] = s[1];
        out[2] = s[2];
    }
}

// Columns [x0, x0 + n) of row y with the moved position clamped to the picture.
template <bool Smooth>
u32 dissolveClamped(const MP_FilterJobContext& c, int y, int x0, int n, u32 s, int a) {
    const int W = (int)c.width, H = (int)c.height;
    const u16* own = c.source + ((size_t)y * W + x0) * 3;
    u16* out = c.destination + ((size_t)y * W + x0) * 3;
    return dissolveDraws(s, n, [&](int i, u32 rx, u32 ry) {
        const int X = std::clamp(x0 + i + kDissolveOff[rx], 0, W - 1);
        const int Y = std::clamp(y + kDissolveOff[ry], 0, H - 1);
        dissolveMix<Smooth>(c.source + ((size_t)Y * W + X) * 3, own + (size_t)i * 3, out + (size_t)i * 3, a);
    });
}

// Rows [y0, y1) one pixel after the other. Inside the picture's 3-pixel margin the moved pixel
// is an offset from a table of the 64 draw pairs; at the edges its position is clamped.
template <bool Smooth>
u32 dissolveRowsPlain(const MP_FilterJobContext& c, u32 y0, u32 y1, u32 s, int a) {
    const int W = (int)c.width, H = (int)c.height;
    ptrdiff_t off[64];
    for (int ry = 0; ry < 8; ++ry)
        for (int rx = 0; rx < 8; ++rx) off[rx * 8 + ry] = ((ptrdiff_t)kDissolveOff[ry] * W + kDissolveOff[rx]) * 3;
    for (u32 y = y0; y < y1; ++y) {
        const int Y = (int)y;
        if (Y < 3 || Y + 3 >= H || W <= 6) {
            s = dissolveClamped<Smooth>(c, Y, 0, W, s, a);
            continue;
        }
        s = dissolveClamped<Smooth>(c, Y, 0, 3, s, a);
        const u16* own = c.source + ((size_t)Y * W + 3) * 3;
        u16* out = c.destination + ((size_t)Y * W + 3) * 3;
        s = dissolveDraws(s, W - 6, [&](int i, u32 rx, u32 ry) {
            const u16* p = own + (size_t)i * 3;
            dissolveMix<Smooth>(p + off[rx * 8 + ry], p, out + (size_t)i * 3, a);
        });
        s = dissolveClamped<Smooth>(c, Y, W - 3, 3, s, a);
    }
    return s;
}

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#define MP_DISSOLVE_AVX512 MP_SAMPLER_AVX512

MP_DISSOLVE_AVX512 inline __m512i dissolveMix16(__m512i moved, __m512i own, __m512i wa, __m512i wb) {
    return _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(moved, wa), _mm512_mullo_epi32(own, wb)), 8);
}

// Jumps of lane j to the draws 2j + 1 (a1, c1) and 2j + 2 (a2, c2) after a block's state.
struct DissolveLaneJumps {
    __m512i a1, c1, a2, c2;
};
MP_DISSOLVE_AVX512 inline DissolveLaneJumps dissolveLaneJumps() {
    const DissolveJumps& J = kDissolveJumps;
    alignas(64) u32 a1[16], c1[16], a2[16], c2[16];
    for (int j = 0; j < 16; ++j) {
        a1[j] = J.a[2 * j + 1], c1[j] = J.c[2 * j + 1];
        a2[j] = J.a[2 * j + 2], c2[j] = J.c[2 * j + 2];
    }
    return {_mm512_load_si512(a1), _mm512_load_si512(c1), _mm512_load_si512(a2), _mm512_load_si512(c2)};
}

// Columns [x, W) of row y sixteen pixels at a time: lane j takes the draws 2j + 1 and 2j + 2
// after the block's state, the moved position is clamped in the lanes and its samples gathered;
// the integer mix is the plain one (the low 16 bits of each lane stored, as the plain cast). The
// last W mod 16 pixels go the plain way.
template <bool Smooth>
MP_DISSOLVE_AVX512 u32 dissolveRow16(const MP_FilterJobContext& c, int y, int x, u32 s, int a) {
    const int W = (int)c.width, H = (int)c.height;
    const DissolveJumps& J = kDissolveJumps;
    const DissolveLaneJumps L = dissolveLaneJumps();
    const __m512i A1 = L.a1, C1 = L.c1, A2 = L.a2, C2 = L.c2;
    const __m512i seven = _mm512_set1_epi32(7), one = _mm512_set1_epi32(1);
    const __m512i dxTab = _mm512_setr_epi32(-3, -2, -1, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i zero = _mm512_setzero_si512(), wmax = _mm512_set1_epi32(W - 1);
    const __m512i wa = _mm512_set1_epi32(256 - a), wb = _mm512_set1_epi32(a);
    const __m512i low = _mm512_set1_epi32(0xFFFF);
    alignas(64) i32 rows[16] = {};
    for (int k = 0; k < 8; ++k) rows[k] = std::clamp(y + kDissolveOff[k], 0, H - 1) * W * 3;
    const __m512i rowTab = _mm512_load_si512(rows);
    const u16* own = c.source + (size_t)y * W * 3;
    u16* out = c.destination + (size_t)y * W * 3;
    for (; x + 16 <= W; x += 16) {
        const __m512i S = _mm512_set1_epi32((int)s);
        const __m512i s1 = _mm512_add_epi32(_mm512_mullo_epi32(A1, S), C1);
        const __m512i s2 = _mm512_add_epi32(_mm512_mullo_epi32(A2, S), C2);
        s = J.a[32] * s + J.c[32];
        const __m512i rx = _mm512_and_si512(_mm512_srli_epi32(s1, 16), seven);
        const __m512i ry = _mm512_and_si512(_mm512_srli_epi32(s2, 16), seven);
        __m512i X = _mm512_add_epi32(_mm512_add_epi32(_mm512_set1_epi32(x), lane), _mm512_permutexvar_epi32(rx, dxTab));
        X = _mm512_min_epi32(_mm512_max_epi32(X, zero), wmax);
        const __m512i idx =
            _mm512_add_epi32(_mm512_permutexvar_epi32(ry, rowTab), _mm512_add_epi32(X, _mm512_add_epi32(X, X)));
        const __m512i rg = _mm512_i32gather_epi32(idx, c.source, 2);
        const __m512i gb = _mm512_i32gather_epi32(_mm512_add_epi32(idx, one), c.source, 2);
        __m512i v[3] = {_mm512_and_si512(rg, low), _mm512_srli_epi32(rg, 16), _mm512_srli_epi32(gb, 16)};
        if constexpr (Smooth) {
            __m512i o[3];
            MP_LoadRGB48x16(own + (size_t)x * 3, o);
            for (int k = 0; k < 3; ++k) v[k] = dissolveMix16(v[k], o[k], wa, wb);
        }
        MP_StoreRGB48x16(out + (size_t)x * 3, v[0], v[1], v[2]);
    }
    if (x < W) s = dissolveClamped<Smooth>(c, y, x, W - x, s, a);
    return s;
}

template <bool Smooth>
MP_DISSOLVE_AVX512 u32 dissolveRows16(const MP_FilterJobContext& c, u32 y0, u32 y1, u32 s, int a) {
    for (u32 y = y0; y < y1; ++y) s = dissolveRow16<Smooth>(c, (int)y, 0, s, a);
    return s;
}

// The moved samples of 32 pixels lie in seven rows within three pixels of the block's columns:
// the block's 96 samples are three vectors of 32, each picked for every row from the 64 samples
// of that row that reach it (a two-source permute) and kept where the pixel's row draw names the
// row. The smooth mix (moved x (256 - a) + own x a) >> 8 runs on 16-bit pairs with samples moved
// to signed range (exact for 0 <= a <= 256).
constexpr int kDissolveBlock = 32;
constexpr int kDissolveReach = 3;
// Columns a block at x needs on its row: x - 3 .. x + 34, read as 128 samples from x - 3 on.
constexpr int kDissolveBlockRead = 40;

template <bool Smooth>
MP_DISSOLVE_AVX512 u32 dissolveRows32(const MP_FilterJobContext& c, u32 y0, u32 y1, u32 s, int a) {
    const int W = (int)c.width, H = (int)c.height;
    const DissolveJumps& J = kDissolveJumps;
    const DissolveLaneJumps L = dissolveLaneJumps();
    const __m512i A1 = L.a1, C1 = L.c1, A2 = L.a2, C2 = L.c2;
    // Per pixel j: the high halves of the two 16-lane draw vectors (word 2j + 1 of the pair).
    alignas(64) u16 highWords[32], dxIndex[32], rowOf[32], pixelOf[3][32], element[32];
    for (int j = 0; j < 32; ++j) {
        highWords[j] = (u16)(2 * j + 1);
        dxIndex[j] = (u16)(j < 8 ? 3 * (kDissolveOff[j] + kDissolveReach) : 0);
        rowOf[j] = (u16)(j < 8 ? kDissolveOff[j] + kDissolveReach : 0);
        for (int k = 0; k < 3; ++k) pixelOf[k][j] = (u16)((32 * k + j) / 3);
        element[j] = (u16)j;
    }
    const __m512i high = _mm512_load_si512(highWords), dxTab = _mm512_load_si512(dxIndex);
    const __m512i rowTab = _mm512_load_si512(rowOf), elem = _mm512_load_si512(element);
    __m512i pix[3];
    for (int k = 0; k < 3; ++k) pix[k] = _mm512_load_si512(pixelOf[k]);
    const __m512i seven = _mm512_set1_epi16(7);
    const __m512i flip = _mm512_set1_epi16((short)0x8000), bias = _mm512_set1_epi32(32768 * 256);
    const __m512i weights = _mm512_set1_epi32((int)(((u32)a << 16) | (u32)(256 - a)));
    for (u32 y = y0; y < y1; ++y) {
        const int Y = (int)y;
        if (W < kDissolveReach + kDissolveBlockRead) {
            s = dissolveRow16<Smooth>(c, Y, 0, s, a);
            continue;
        }
        const u16* rowAt[7];
        for (int r = 0; r < 7; ++r)
            rowAt[r] = c.source + (size_t)std::clamp(Y + r - kDissolveReach, 0, H - 1) * W * 3;
        const u16* own = c.source + (size_t)Y * W * 3;
        u16* out = c.destination + (size_t)Y * W * 3;
        s = dissolveClamped<Smooth>(c, Y, 0, kDissolveReach, s, a);
        int x = kDissolveReach;
        for (; x + kDissolveBlockRead <= W; x += kDissolveBlock) {
            const __m512i S0 = _mm512_set1_epi32((int)s);
            s = J.a[32] * s + J.c[32];
            const __m512i S1 = _mm512_set1_epi32((int)s);
            s = J.a[32] * s + J.c[32];
            const __m512i rx = _mm512_and_si512(
                _mm512_permutex2var_epi16(_mm512_add_epi32(_mm512_mullo_epi32(A1, S0), C1), high,
                                          _mm512_add_epi32(_mm512_mullo_epi32(A1, S1), C1)),
                seven);
            const __m512i ry = _mm512_and_si512(
                _mm512_permutex2var_epi16(_mm512_add_epi32(_mm512_mullo_epi32(A2, S0), C2), high,
                                          _mm512_add_epi32(_mm512_mullo_epi32(A2, S1), C2)),
                seven);
            const __m512i dx = _mm512_permutexvar_epi16(rx, dxTab);
            const __m512i row = _mm512_permutexvar_epi16(ry, rowTab);
            const size_t first = (size_t)(x - kDissolveReach) * 3;
            for (int k = 0; k < 3; ++k) {
                const __m512i idx = _mm512_add_epi16(elem, _mm512_permutexvar_epi16(pix[k], dx));
                const __m512i rowK = _mm512_permutexvar_epi16(pix[k], row);
                const size_t at = first + (size_t)k * 32;
                __m512i v = _mm512_permutex2var_epi16(_mm512_loadu_si512(rowAt[0] + at), idx,
                                                      _mm512_loadu_si512(rowAt[0] + at + 32));
                for (int r = 1; r < 7; ++r) {
                    const __mmask32 m = _mm512_cmpeq_epi16_mask(rowK, _mm512_set1_epi16((short)r));
                    v = _mm512_mask_mov_epi16(
                        v, m,
                        _mm512_permutex2var_epi16(_mm512_loadu_si512(rowAt[r] + at), idx,
                                                  _mm512_loadu_si512(rowAt[r] + at + 32)));
                }
                u16* o = out + (size_t)x * 3 + (size_t)k * 32;
                if constexpr (Smooth) {
                    const __m512i mine = _mm512_xor_si512(_mm512_loadu_si512(own + (size_t)x * 3 + (size_t)k * 32), flip);
                    const __m512i moved = _mm512_xor_si512(v, flip);
                    const __m512i lo = _mm512_srai_epi32(
                        _mm512_add_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(moved, mine), weights), bias), 8);
                    const __m512i hi = _mm512_srai_epi32(
                        _mm512_add_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(moved, mine), weights), bias), 8);
                    v = _mm512_packus_epi32(lo, hi);
                }
                _mm512_storeu_si512(o, v);
            }
        }
        s = dissolveRow16<Smooth>(c, Y, x, s, a);
    }
    return s;
}
#pragma GCC diagnostic pop

// Eight-lane rows for machines without AVX-512, the sixteen-lane rows' steps on half the lanes:
// lane j takes the draws 2j + 1 and 2j + 2 after the block's state, the moved position is clamped
// in the lanes and its samples gathered; the smooth mix runs on 16-bit pairs as in the 32-pixel
// blocks, so the caller keeps the weight in [0, 256]. The last W mod 8 pixels go the plain way.
#define MP_DISSOLVE_AVX2 __attribute__((target("avx2")))

// Jumps of lane j to the draws 2j + 1 (a1, c1) and 2j + 2 (a2, c2) after a block's state.
struct DissolveLaneJumps8 {
    alignas(32) u32 a1[8];
    alignas(32) u32 c1[8];
    alignas(32) u32 a2[8];
    alignas(32) u32 c2[8];
};
constexpr DissolveLaneJumps8 dissolveLaneJumps8() {
    DissolveLaneJumps8 L{};
    for (int j = 0; j < 8; ++j) {
        L.a1[j] = kDissolveJumps.a[2 * j + 1], L.c1[j] = kDissolveJumps.c[2 * j + 1];
        L.a2[j] = kDissolveJumps.a[2 * j + 2], L.c2[j] = kDissolveJumps.c[2 * j + 2];
    }
    return L;
}
constexpr DissolveLaneJumps8 kDissolveLaneJumps8 = dissolveLaneJumps8();

// (moved x (256 - a) + own x a) >> 8 of eight samples in their picture order, on 16-bit pairs
// with the samples moved to signed range (exact for 0 <= a <= 256).
__attribute__((target("avx2"), always_inline)) inline __m128i dissolveMix8(__m128i moved, __m128i own,
                                                                           __m128i weights) {
    const __m128i flip = _mm_set1_epi16((short)0x8000), bias = _mm_set1_epi32(32768 * 256);
    moved = _mm_xor_si128(moved, flip);
    own = _mm_xor_si128(own, flip);
    const __m128i lo = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(moved, own), weights), bias), 8);
    const __m128i hi = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(moved, own), weights), bias), 8);
    return _mm_packus_epi32(lo, hi);
}

// Lane j's moved pixel starts at sample idx[j]. Rows whose moves cannot reach the picture's last
// pixel read each pixel as one 64-bit word (its three samples and the next one) and put the 24
// samples in order with byte shifts; the others gather two 32-bit words per pixel (the last
// pixel's samples end the buffer).
template <bool Smooth, bool Words64>
MP_DISSOLVE_AVX2 void dissolveMove8(const u16* source, __m256i idx, const u16* own, u16* out, __m128i weights) {
    __m128i v[3];
    if constexpr (Words64) {
        const long long* base = reinterpret_cast<const long long*>(source);
        const __m256i lo = _mm256_i32gather_epi64(base, _mm256_castsi256_si128(idx), 2);
        const __m256i hi = _mm256_i32gather_epi64(base, _mm256_extracti128_si256(idx, 1), 2);
        // Each 128-bit half: r g b . r g b . -> r g b r g b and four zero bytes.
        const __m256i pick =
            _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -128, -128, -128, -128, 0, 1, 2, 3, 4, 5, 8, 9, 10,
                             11, 12, 13, -128, -128, -128, -128);
        const __m256i a = _mm256_shuffle_epi8(lo, pick), b = _mm256_shuffle_epi8(hi, pick);
        const __m128i p0 = _mm256_castsi256_si128(a), p1 = _mm256_extracti128_si256(a, 1);
        const __m128i p2 = _mm256_castsi256_si128(b), p3 = _mm256_extracti128_si256(b, 1);
        v[0] = _mm_or_si128(p0, _mm_slli_si128(p1, 12));
        v[1] = _mm_or_si128(_mm_srli_si128(p1, 4), _mm_slli_si128(p2, 8));
        v[2] = _mm_or_si128(_mm_srli_si128(p2, 8), _mm_slli_si128(p3, 4));
    } else {
        const int* base = reinterpret_cast<const int*>(source);
        const __m256i rg = _mm256_i32gather_epi32(base, idx, 2);
        const __m256i gb = _mm256_i32gather_epi32(base, _mm256_add_epi32(idx, _mm256_set1_epi32(1)), 2);
        // Lane j: r g in rg, g b in gb; r g b of a pixel are rg's two words and gb's high word.
        const __m256i rgb0 = _mm256_unpacklo_epi32(rg, gb);  // r0 g0 g1 b1 . r4 g4 g5 b5 (pairs of lanes)
        const __m256i rgb1 = _mm256_unpackhi_epi32(rg, gb);
        const __m256i pick =
            _mm256_setr_epi8(0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 14, 15, -128, -128, -128, -128, 0, 1, 2, 3, 6, 7, 8, 9,
                             10, 11, 14, 15, -128, -128, -128, -128);
        // rgb0 lane half: r0 g0 | g0 b0 | r1 g1 | g1 b1 -> r0 g0 b0 r1 g1 b1.
        const __m256i a = _mm256_shuffle_epi8(rgb0, pick), b = _mm256_shuffle_epi8(rgb1, pick);
        // a: pixels 0 1 | 4 5, b: pixels 2 3 | 6 7.
        const __m128i p0 = _mm256_castsi256_si128(a), p1 = _mm256_castsi256_si128(b);
        const __m128i p2 = _mm256_extracti128_si256(a, 1), p3 = _mm256_extracti128_si256(b, 1);
        v[0] = _mm_or_si128(p0, _mm_slli_si128(p1, 12));
        v[1] = _mm_or_si128(_mm_srli_si128(p1, 4), _mm_slli_si128(p2, 8));
        v[2] = _mm_or_si128(_mm_srli_si128(p2, 8), _mm_slli_si128(p3, 4));
    }
    for (int k = 0; k < 3; ++k) {
        if constexpr (Smooth)
            v[k] = dissolveMix8(v[k], _mm_loadu_si128(reinterpret_cast<const __m128i*>(own + 8 * k)), weights);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * k), v[k]);
    }
}

template <bool Smooth>
MP_DISSOLVE_AVX2 u32 dissolveRow8(const MP_FilterJobContext& c, int y, u32 s, int a) {
    const int W = (int)c.width, H = (int)c.height;
    const DissolveJumps& J = kDissolveJumps;
    const DissolveLaneJumps8& L = kDissolveLaneJumps8;
    const __m256i A1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(L.a1));
    const __m256i C1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(L.c1));
    const __m256i A2 = _mm256_load_si256(reinterpret_cast<const __m256i*>(L.a2));
    const __m256i C2 = _mm256_load_si256(reinterpret_cast<const __m256i*>(L.c2));
    const __m256i seven = _mm256_set1_epi32(7);
    const __m256i dxTab = _mm256_setr_epi32(-3, -2, -1, 0, 0, 1, 2, 3);
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i zero = _mm256_setzero_si256(), wmax = _mm256_set1_epi32(W - 1);
    const __m128i weights = _mm_set1_epi32((int)(((u32)a << 16) | (u32)(256 - a)));
    alignas(32) i32 rows[8];
    for (int k = 0; k < 8; ++k) rows[k] = std::clamp(y + kDissolveOff[k], 0, H - 1) * W * 3;
    const __m256i rowTab = _mm256_load_si256(reinterpret_cast<const __m256i*>(rows));
    const bool words64 = y + kDissolveOff[7] < H - 1;
    const u16* own = c.source + (size_t)y * W * 3;
    u16* out = c.destination + (size_t)y * W * 3;
    int x = 0;
    for (; x + 8 <= W; x += 8) {
        const __m256i S = _mm256_set1_epi32((int)s);
        const __m256i s1 = _mm256_add_epi32(_mm256_mullo_epi32(A1, S), C1);
        const __m256i s2 = _mm256_add_epi32(_mm256_mullo_epi32(A2, S), C2);
        s = J.a[16] * s + J.c[16];
        const __m256i rx = _mm256_and_si256(_mm256_srli_epi32(s1, 16), seven);
        const __m256i ry = _mm256_and_si256(_mm256_srli_epi32(s2, 16), seven);
        __m256i X = _mm256_add_epi32(_mm256_add_epi32(_mm256_set1_epi32(x), lane), _mm256_permutevar8x32_epi32(dxTab, rx));
        X = _mm256_min_epi32(_mm256_max_epi32(X, zero), wmax);
        const __m256i idx =
            _mm256_add_epi32(_mm256_permutevar8x32_epi32(rowTab, ry), _mm256_add_epi32(X, _mm256_add_epi32(X, X)));
        if (words64)
            dissolveMove8<Smooth, true>(c.source, idx, own + (size_t)x * 3, out + (size_t)x * 3, weights);
        else
            dissolveMove8<Smooth, false>(c.source, idx, own + (size_t)x * 3, out + (size_t)x * 3, weights);
    }
    if (x < W) s = dissolveClamped<Smooth>(c, y, x, W - x, s, a);
    return s;
}

template <bool Smooth>
MP_DISSOLVE_AVX2 u32 dissolveRows8(const MP_FilterJobContext& c, u32 y0, u32 y1, u32 s, int a) {
    for (u32 y = y0; y < y1; ++y) s = dissolveRow8<Smooth>(c, (int)y, s, a);
    return s;
}


void dissolveWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int a = (int)(c.f[0] * 256.0f);
    const u32 state = g_dissolveStates[job.jobindex];
    const bool wide = c.i[0] == 1;
    // The 16-bit mix of the 32-pixel blocks holds for weights in [0, 256], as the saturating
    // stores of the eight-lane rows do.
    const bool blocks = wide && a >= 0 && a <= 256;
    if (c.i[0] == 2 && a >= 0 && a <= 256)
        (void)(a == 0 ? dissolveRows8<false>(c, job.ystart, job.yend, state, a)
                      : dissolveRows8<true>(c, job.ystart, job.yend, state, a));
    else if (a == 0)
        (void)(blocks ? dissolveRows32<false>(c, job.ystart, job.yend, state, a)
                      : dissolveRowsPlain<false>(c, job.ystart, job.yend, state, a));
    else if (blocks)
        (void)dissolveRows32<true>(c, job.ystart, job.yend, state, a);
    else
        (void)(wide ? dissolveRows16<true>(c, job.ystart, job.yend, state, a)
                    : dissolveRowsPlain<true>(c, job.ystart, job.yend, state, a));
}

// The 16 fixed bands over the rows (empty ones left out), the band number in jobindex.
int dissolveBandList(int H, MP_Band* bands) {
    int count = 0;
    u32 begin = 0;
    for (int b = 0; b < kDissolveBands; ++b) {
        const u32 end = (u32)std::min((int)((float)(b + 1) * (float)H * 0.0625f), H);
        if (end <= begin) continue;
        bands[count++] = MP_Band{begin, end, (u32)b};
        begin = end;
    }
    return count;
}

// One run of `worker` over the bands on the engine's pool; returns when all have finished.
void dissolveBands(MP_TaskFunc worker, Params* params, const MP_Band* bands, int count) {
    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_JobContext;
    job.jobcount = kDissolveBands;
    MP_RunBandList(worker, job, bands, count, true);
}

}  // namespace

int MP_calcPixelDissolve(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int N = std::max((int)(params->p[0][0] * 49.0f * params->previewscalingfactor + 1.0f), 1);
    const int R = (int)(params->p[1][0] * 100.0f);
    const float smoothing = params->p[2][0] * 0.25f;
    int blendMode;
    float opacity;
    MP_FrameReadCombo(params, 3, &blendMode, &opacity);

    // Two images: A (the frame's output block) and B after it.
    MP_FrameScope scope;
    const size_t image = ((size_t)width * (size_t)height * 6 + 15) & ~(size_t)15;
    u16* A = scope.output(width, height, image);
    if (!A) return MP_OUTOFMEMORY;
    u16* B = static_cast<u16*>(scope.extra());

    MP_SetRandomSeed(305419896u);
    const int frame = MP_UI_GetVideoFrame();
    for (int n = 0; n < frame; ++n) MP_SetRandomSeed(dissolveSeedFromGlobal());

    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    c.blendMode = blendMode;
    c.opacity = opacity;
    c.f[0] = smoothing;
    // Rows of sixteen and 32 lanes (1), of eight lanes (2) or one pixel after the other (0).
    const MP_SimdLevel level = MP_SimdLevelInUse();
    c.i[0] = level == MP_SimdLevel::AVX512 ? 1 : level == MP_SimdLevel::AVX2 ? 2 : 0;
    MP_Band bands[kDissolveBands];
    const int bandCount = dissolveBandList(height, bands);
    for (int i = 0; i < N; ++i) {
        for (int b = 0; b < kDissolveBands; ++b) {
            u32 state = dissolveSeedFromGlobal();
            MP_SetRandomSeedSlot(b, state);
            for (int r = 0; r < R; ++r) {
                const u32 a1 = (u32)MP_RandomSlot(b), a2 = (u32)MP_RandomSlot(b);
                state = ((a1 & 0x7fff) << 16) + (a2 & 0x7fff);
                MP_SetRandomSeedSlot(b, state);
            }
            g_dissolveStates[b] = state;  // the worker continues a private copy
        }
        c.source = i == 0 ? src : ((i & 1) ? B : A);
        c.destination = (i & 1) ? A : B;
        MP_JobContext = c;
        dissolveBands(dissolveWorker, params, bands, bandCount);
        if (MP_UI_GetAbort()) return MP_ABORTED;
        if (i == 0 || i == N / 2 || i == N - 1)
            MP_ReportKernelProgress((float)(i + 1) * 0.9f / (float)N);
    }
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    u16* dissolved = (N & 1) ? B : A;
    u16* result = dissolved;
    if (MP_FrameNeedsFullMix(params, blendMode, opacity)) {
        // Mixed into the other buffer, so that an abort leaves the destination as it was.
        u16* spare = dissolved == A ? B : A;
        c.source = src;
        c.prepared = dissolved;
        c.destination = spare;
        MP_JobContext = c;
        dissolveBands(MP_BlendBackWorker4, params, bands, bandCount);
        result = spare;
    }
    rc = MP_FrameFinish(MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS, result, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
