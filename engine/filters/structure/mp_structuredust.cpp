// Dust: up to 128 particles, each one of the 16 stamps (128 x 128) of a dust texture, scaled
// with the picture and placed at a pseudo-random position, darken the picture (black dust) or
// brighten it (white dust) where the stamp is not white. The particles come from the engine's
// generator with a fixed seed, so the same sliders give the same dust on every run.
#include "filters/structure/mp_structuredust.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <memory>
#include <new>

#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_scratch.h"
#include "framework/mp_frame_tables.h"
#include "filters/styles/mp_styles.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kStamp = 128;
constexpr int kMaxParticles = 128;
constexpr int kDustWhite = 65000;

struct DustTables {
    int X[kMaxParticles];
    int Y[kMaxParticles];
    // The stamps in use scaled to the particle size (sz rows of sz amounts each, dustAmount), and
    // per row the columns [span[0], span[1]) that hold dust (empty for a row the flags skip).
    u16* stamp;
    int* span;
    // Per stamp column (4) and scaled column: the texture columns x0, x1 (from the stamp's first)
    // and the weight of x1, three rows of sz.
    int* cols;
};
DustTables g_Dust;

// The scaled stamps, their spans and the column table kept between runs: a re-render whose table
// inputs are unchanged (the texture's slot, size and greens, the particle size, the stamps in
// use, the strength, black or white, the vector level) skips the table pass. The table reads the
// texels' greens alone; those it may read are compared with a copy taken when it was made, so a
// texture loaded again or written in place is never served stale. Only the dust driver uses it;
// runs are kept apart by the engine guard.
struct DustKept {
    MP_KeptTableKey key;
    std::unique_ptr<char[]> tables;
    size_t tablesCapacity = 0;
    std::unique_ptr<u16[]> from;  // greens of texture rows [0, fromRows) x columns [0, fromColumns)
    size_t fromCapacity = 0;
    int fromRows = 0, fromColumns = 0;
};
DustKept g_DustKept;

// Set by a band whose texture rows differ from the kept copy's.
std::atomic<bool> g_DustSamplesDiffer;

// Whether the greens of n texels at tex differ from the n kept greens at from.
bool dustGreensDiffer(const u16* tex, const u16* from, size_t n) {
    u16 diff = 0;
    for (size_t x = 0; x < n; ++x) diff |= (u16)(tex[3 * x + 1] ^ from[x]);
    return diff != 0;
}

// Word k of a 16-byte lane as the two bytes of a shuffle; DUST_Z: a zero word.
#define DUST_W(k) (char)(2 * (k)), (char)(2 * (k) + 1)
#define DUST_Z (char)-1, (char)-1

// The same, sixteen texels (48 samples) a step: the kept greens are shuffled to the green
// positions of the three sample vectors (texels 0-4 from kept greens 0-7 in both halves, 5-10
// from 0-15 in their own halves, 11-15 from 8-15 in both halves), zero elsewhere, and compared
// with the samples masked to their greens.
__attribute__((target("avx2"))) bool dustGreensDiffer16(const u16* tex, const u16* from, size_t n) {
    const __m256i at0 = _mm256_setr_epi8(DUST_Z, DUST_W(0), DUST_Z, DUST_Z, DUST_W(1), DUST_Z, DUST_Z, DUST_W(2),
                                         DUST_Z, DUST_Z, DUST_W(3), DUST_Z, DUST_Z, DUST_W(4), DUST_Z, DUST_Z);
    const __m256i at1 = _mm256_setr_epi8(DUST_W(5), DUST_Z, DUST_Z, DUST_W(6), DUST_Z, DUST_Z, DUST_W(7), DUST_Z,
                                         DUST_Z, DUST_W(0), DUST_Z, DUST_Z, DUST_W(1), DUST_Z, DUST_Z, DUST_W(2));
    const __m256i at2 = _mm256_setr_epi8(DUST_Z, DUST_Z, DUST_W(3), DUST_Z, DUST_Z, DUST_W(4), DUST_Z, DUST_Z,
                                         DUST_W(5), DUST_Z, DUST_Z, DUST_W(6), DUST_Z, DUST_Z, DUST_W(7), DUST_Z);
    // The green positions: all ones where the shuffle picks a word.
    const __m256i ones = _mm256_set1_epi16(-1);
    const __m256i green0 = _mm256_shuffle_epi8(ones, at0), green1 = _mm256_shuffle_epi8(ones, at1),
                  green2 = _mm256_shuffle_epi8(ones, at2);
    __m256i diff = _mm256_setzero_si256();
    size_t x = 0;
    for (; x + 16 <= n; x += 16, tex += 48, from += 16) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 8));
        const __m256i v0 = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(tex)), green0);
        const __m256i v1 = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(tex + 16)), green1);
        const __m256i v2 = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(tex + 32)), green2);
        diff = _mm256_or_si256(diff, _mm256_xor_si256(v0, _mm256_shuffle_epi8(_mm256_set_m128i(lo, lo), at0)));
        diff = _mm256_or_si256(diff, _mm256_xor_si256(v1, _mm256_shuffle_epi8(_mm256_set_m128i(hi, lo), at1)));
        diff = _mm256_or_si256(diff, _mm256_xor_si256(v2, _mm256_shuffle_epi8(_mm256_set_m128i(hi, hi), at2)));
    }
    return !_mm256_testz_si256(diff, diff) || dustGreensDiffer(tex, from, n - x);
}
#undef DUST_Z

// Context: table the texture, i[1] its width. The greens of the band's texture rows, columns
// [0, fromColumns), compared with the kept copy (rows [0, fromRows) in the pass); a difference
// sets g_DustSamplesDiffer. Split over the threads, as the texture is mostly out of the caches
// of the core by the next run.
void MP_DustSameSamplesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const DustKept& k = g_DustKept;
    const size_t tw = (size_t)c.i[1], line = (size_t)k.fromColumns;
    const bool avx2 = MP_SimdLevelInUse() != MP_SimdLevel::Scalar;
    const u16* from = k.from.get() + job.ystart * line;
    const u16* tex = c.table + job.ystart * tw * 3;
    bool differ = false;
    for (u32 y = job.ystart; y < job.yend && !differ; ++y, from += line, tex += tw * 3)
        differ = avx2 ? dustGreensDiffer16(tex, from, line) : dustGreensDiffer(tex, from, line);
    if (differ) g_DustSamplesDiffer.store(true, std::memory_order_relaxed);
}

// Keeps a copy of the greens of the texture's rows [0, rows) x columns [0, columns); false when
// its storage cannot be had (the table is then not kept).
bool dustKeepSamples(const u16* tex, int tw, int rows, int columns) {
    DustKept& k = g_DustKept;
    const size_t line = (size_t)columns, n = (size_t)rows * line;
    if (n > k.fromCapacity) {
        k.from.reset(new (std::nothrow) u16[n]);
        k.fromCapacity = k.from ? n : 0;
        if (!k.from) return false;
    }
    for (int y = 0; y < rows; ++y)
        for (size_t x = 0; x < line; ++x) k.from[(size_t)y * line + x] = tex[((size_t)y * tw + x) * 3 + 1];
    k.fromRows = rows;
    k.fromColumns = columns;
    return true;
}

// A scaled stamp's green g as the row pass applies it at strength a (1 .. 1024): white dust
// lifts by its amount d = 65000 - g (0: no dust); black dust scales by its factor
// f = ((g a) >> 16) - a + 1024 on the 1024 scale, kept as 64 f so that (v f) >> 10 is the high
// half of v x 64 f (0xFFFF: no dust; 64 f is a multiple of 64 and below 65536, as f < 1024
// for a >= 1).
inline u16 dustAmount(int g, int a, bool white) {
    if (g >= kDustWhite) return white ? 0 : 0xFFFF;
    return white ? (u16)(kDustWhite - g) : (u16)((((g * a) >> 16) - a + 1024) << 6);
}

// One dust pixel of amount m: white (v + d) a / 1024 + (1024 - a) v / 1024 at most 65535, both
// terms rounded down; black v f / 1024 rounded down.
inline void dustPixel(u16* px, u16 m, int a, bool white) {
    if (white) {
        if (!m) return;
        for (int j = 0; j < 3; ++j) {
            const int v = px[j];
            px[j] = (u16)std::min((((v + m) * a) >> 10) + (((1024 - a) * v) >> 10), 65535);
        }
    } else {
        if (m == 0xFFFF) return;
        for (int j = 0; j < 3; ++j) px[j] = (u16)(((u32)px[j] * m) >> 16);
    }
}

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// Channel j of the 32 RGB48 pixels from a run's start, lane i: the pixel of sample 32 j + i.
alignas(64) constexpr u16 kDustPixelOfSample[96] = {
    0,  0,  0,  1,  1,  1,  2,  2,  2,  3,  3,  3,  4,  4,  4,  5,  5,  5,  6,  6,  6,  7,  7,  7,
    8,  8,  8,  9,  9,  9,  10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15,
    16, 16, 16, 17, 17, 17, 18, 18, 18, 19, 19, 19, 20, 20, 20, 21, 21, 21, 22, 22, 22, 23, 23, 23,
    24, 24, 24, 25, 25, 25, 26, 26, 26, 27, 27, 27, 28, 28, 28, 29, 29, 29, 30, 30, 30, 31, 31, 31};

// The first k (0 .. 32) lanes.
inline __mmask32 dustLanes(int k) { return k >= 32 ? 0xFFFFFFFFu : (1u << k) - 1u; }

// n pixels px of a stamp row's amounts m (dustPixel's arithmetic), 32 at a time in 16-bit lanes
// of the interleaved samples: each sample takes its pixel's amount by a permute, and a lane
// without dust keeps its value. The last n mod 32 through masked loads and stores.
// White: (v + d) a / 1024 = (the carry of v + d) x 64 a + the high half of (v + d mod 65536) x
// 64 a, added with saturation (the sum is never negative, so min(sum, 65535) comes out); at
// a = 1024 the lift is v + d itself.
MP_SAMPLER_AVX512 void dustRun32(const u16* m, u16* px, int n, int a, bool white) {
    const __m512i idx[3] = {_mm512_load_si512(kDustPixelOfSample), _mm512_load_si512(kDustPixelOfSample + 32),
                            _mm512_load_si512(kDustPixelOfSample + 64)};
    const __m512i none = _mm512_set1_epi16((short)0xFFFF);
    const __m512i A = _mm512_set1_epi16((short)(a << 6)), B = _mm512_set1_epi16((short)((1024 - a) << 6));
    const auto apply = [&](__m512i v, __m512i t) MP_SAMPLER_AVX512 __attribute__((always_inline)) {
        if (!white) return _mm512_mask_mulhi_epu16(v, _mm512_cmpneq_epu16_mask(t, none), v, t);
        const __mmask32 dust = _mm512_test_epi16_mask(t, t);
        if (a == 1024) return _mm512_mask_adds_epu16(v, dust, v, t);
        const __m512i sum = _mm512_add_epi16(v, t);
        const __mmask32 carry = _mm512_cmplt_epu16_mask(sum, v);
        __m512i lift = _mm512_mulhi_epu16(sum, A);
        lift = _mm512_mask_adds_epu16(lift, carry, lift, A);
        return _mm512_mask_adds_epu16(v, dust, lift, _mm512_mulhi_epu16(v, B));
    };
    for (; n >= 32; n -= 32, m += 32, px += 96) {
        const __m512i t = _mm512_loadu_si512(m);
        for (int j = 0; j < 3; ++j)
            _mm512_storeu_si512(px + 32 * j, apply(_mm512_loadu_si512(px + 32 * j), _mm512_permutexvar_epi16(idx[j], t)));
    }
    if (n > 0) {
        const __m512i t = _mm512_maskz_loadu_epi16(dustLanes(n), m);
        for (int j = 0; j < 3 && 32 * j < 3 * n; ++j) {
            const __mmask32 lanes = dustLanes(3 * n - 32 * j);
            const __m512i v = _mm512_maskz_loadu_epi16(lanes, px + 32 * j);
            _mm512_mask_storeu_epi16(px + 32 * j, lanes, apply(v, _mm512_permutexvar_epi16(idx[j], t)));
        }
    }
}

#pragma GCC diagnostic pop

// Sixteen pixels (48 samples at px) of a stamp row's amounts m[0 .. 16), dustPixel's arithmetic
// in 16-bit lanes as in dustRun32: the amounts of samples 0-15 come from pixels 0-7 in both
// halves, 16-31 from pixels 0-15 in their own halves, 32-47 from pixels 8-15 in both halves,
// each spread to its samples by one in-lane shuffle. The results go to r (the samples are left
// as they are).
template <bool White>
__attribute__((target("avx2"), always_inline)) inline void dustBlock16(const u16* m, const u16* px, __m256i A,
                                                                      __m256i B, bool full, __m256i r[3]) {
    const __m256i spread0 = _mm256_setr_epi8(DUST_W(0), DUST_W(0), DUST_W(0), DUST_W(1), DUST_W(1), DUST_W(1),
                                             DUST_W(2), DUST_W(2), DUST_W(2), DUST_W(3), DUST_W(3), DUST_W(3),
                                             DUST_W(4), DUST_W(4), DUST_W(4), DUST_W(5));
    const __m256i spread1 = _mm256_setr_epi8(DUST_W(5), DUST_W(5), DUST_W(6), DUST_W(6), DUST_W(6), DUST_W(7),
                                             DUST_W(7), DUST_W(7), DUST_W(0), DUST_W(0), DUST_W(0), DUST_W(1),
                                             DUST_W(1), DUST_W(1), DUST_W(2), DUST_W(2));
    const __m256i spread2 = _mm256_setr_epi8(DUST_W(2), DUST_W(3), DUST_W(3), DUST_W(3), DUST_W(4), DUST_W(4),
                                             DUST_W(4), DUST_W(5), DUST_W(5), DUST_W(5), DUST_W(6), DUST_W(6),
                                             DUST_W(6), DUST_W(7), DUST_W(7), DUST_W(7));
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + 8));
    const __m256i t[3] = {_mm256_shuffle_epi8(_mm256_set_m128i(lo, lo), spread0),
                          _mm256_shuffle_epi8(_mm256_set_m128i(hi, lo), spread1),
                          _mm256_shuffle_epi8(_mm256_set_m128i(hi, hi), spread2)};
    const __m256i ones = _mm256_set1_epi16(-1);
    for (int j = 0; j < 3; ++j) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + 16 * j));
        if (!White) {
            // 0xFFFF: no dust.
            r[j] = _mm256_blendv_epi8(_mm256_mulhi_epu16(v, t[j]), v, _mm256_cmpeq_epi16(t[j], ones));
        } else {
            const __m256i none = _mm256_cmpeq_epi16(t[j], _mm256_setzero_si256());
            if (full) {
                r[j] = _mm256_adds_epu16(v, t[j]);
            } else {
                // v + d past 65535: its carry x 64 a joins the high half of (v + d mod 65536) x 64 a.
                const __m256i sum = _mm256_add_epi16(v, t[j]);
                const __m256i carry = _mm256_xor_si256(_mm256_cmpeq_epi16(_mm256_adds_epu16(v, t[j]), sum), ones);
                const __m256i lift = _mm256_adds_epu16(_mm256_mulhi_epu16(sum, A), _mm256_and_si256(carry, A));
                r[j] = _mm256_adds_epu16(lift, _mm256_mulhi_epu16(v, B));
            }
            r[j] = _mm256_blendv_epi8(r[j], v, none);
        }
    }
}

__attribute__((target("avx2"), always_inline)) inline void dustStore16(u16* px, const __m256i r[3]) {
    for (int j = 0; j < 3; ++j) _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + 16 * j), r[j]);
}
#undef DUST_W

// n pixels px of a stamp row's amounts m, sixteen at a time. A run of 16 or more ends with its
// last sixteen pixels, worked out before the steps from the samples as they are and stored after
// them (the pixels it shares with the last step come out the same); a shorter run goes through a
// copy padded with amounts that change nothing.
template <bool White>
__attribute__((target("avx2"))) void dustRun16(const u16* m, u16* px, int n, int a) {
    const bool full = White && a == 1024;
    const __m256i A = _mm256_set1_epi16((short)(a << 6)), B = _mm256_set1_epi16((short)((1024 - a) << 6));
    __m256i r[3];
    if (n < 16) {
        u16 mm[16], pp[48] = {};
        std::fill(mm, mm + 16, White ? (u16)0 : (u16)0xFFFF);
        std::memcpy(mm, m, (size_t)n * sizeof(u16));
        std::memcpy(pp, px, (size_t)n * 6);
        dustBlock16<White>(mm, pp, A, B, full, r);
        dustStore16(pp, r);
        std::memcpy(px, pp, (size_t)n * 6);
        return;
    }
    __m256i last[3];
    const int end = n - 16;
    dustBlock16<White>(m + end, px + 3 * end, A, B, full, last);
    for (int x = 0; x < end; x += 16) {
        dustBlock16<White>(m + x, px + 3 * x, A, B, full, r);
        dustStore16(px + 3 * x, r);
    }
    dustStore16(px + 3 * end, last);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// The stamp row's blended texture row: entries v[0 .. xn) of which the first n are written
// here, sixteen at a time (green of 16 RGB48 texels picked from 48 samples); the rest is left to
// the plain loop. Returns n.
MP_SAMPLER_AVX512 int stampLine16(const u16* top, const u16* bottom, int fy, int xn, int* v) {
    const __m512i pick = _mm512_setr_epi32(0x00030000, 0x00090006, 0x000F000C, 0x00150012, 0x001B0018, 0x0021001E,
                                           0x00270024, 0x002D002A, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m512i gy = _mm512_set1_epi32(16384 - fy), wy = _mm512_set1_epi32(fy);
    int x = 0;
    for (; x + 16 <= xn; x += 16) {
        // Samples 32 .. 45 of the second half only: the 16th texel's green ends the read.
        const __m512i t = _mm512_cvtepu16_epi32(_mm512_castsi512_si256(_mm512_permutex2var_epi16(
            _mm512_loadu_si512(top + 3 * x), pick, _mm512_maskz_loadu_epi16(0x3FFF, top + 3 * x + 32))));
        const __m512i b = _mm512_cvtepu16_epi32(_mm512_castsi512_si256(_mm512_permutex2var_epi16(
            _mm512_loadu_si512(bottom + 3 * x), pick, _mm512_maskz_loadu_epi16(0x3FFF, bottom + 3 * x + 32))));
        _mm512_storeu_si512(v + x,
                            _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(t, gy), _mm512_mullo_epi32(b, wy)), 14));
    }
    return x;
}

// Columns 0 .. sz of the scaled row from the line v, sixteen at a time (the last sz mod 16 in
// masked lanes), into g as the amounts of strength `strength` (dustAmount; `lift`: white dust):
// each column blends its two line entries, read from a 32-entry window of v where the 16
// columns' entries lie within one (v holds 32 entries after its last), else gathered. first and
// last take the first and the last column below white. Returns sz.
MP_SAMPLER_AVX512 int stampColumns16(const int* v, const int* x0, const int* x1, const int* fx, int sz,
                                     int strength, bool lift, u16* g, int* first, int* last) {
    const __m512i one = _mm512_set1_epi32(16384), white = _mm512_set1_epi32(kDustWhite);
    const __m512i va = _mm512_set1_epi32(strength), base1024 = _mm512_set1_epi32(1024 - strength);
    const __m512i none = lift ? _mm512_setzero_si512() : _mm512_set1_epi32(0xFFFF);
    for (int col = 0; col < sz; col += 16) {
        // The last sz mod 16 columns in the first lanes (the others read and write nothing).
        const __mmask16 lanes = sz - col >= 16 ? (__mmask16)0xFFFF : (__mmask16)((1u << (sz - col)) - 1u);
        const __m512i i0 = _mm512_maskz_loadu_epi32(lanes, x0 + col), i1 = _mm512_maskz_loadu_epi32(lanes, x1 + col);
        const __m512i f = _mm512_maskz_loadu_epi32(lanes, fx + col);
        __m512i a, b;
        const int base = x0[col];
        if (x1[std::min(col + 15, sz - 1)] - base < 32) {
            const __m512i lo = _mm512_loadu_si512(v + base), hi = _mm512_loadu_si512(v + base + 16);
            const __m512i at = _mm512_set1_epi32(base);
            a = _mm512_permutex2var_epi32(lo, _mm512_sub_epi32(i0, at), hi);
            b = _mm512_permutex2var_epi32(lo, _mm512_sub_epi32(i1, at), hi);
        } else {
            a = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), lanes, i0, v, 4);
            b = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), lanes, i1, v, 4);
        }
        const __m512i r = _mm512_srai_epi32(
            _mm512_add_epi32(_mm512_mullo_epi32(a, _mm512_sub_epi32(one, f)), _mm512_mullo_epi32(b, f)), 14);
        const unsigned dust = _mm512_mask_cmplt_epi32_mask(lanes, r, white);
        const __m512i amount =
            lift ? _mm512_sub_epi32(white, r)
                 : _mm512_slli_epi32(_mm512_add_epi32(_mm512_srai_epi32(_mm512_mullo_epi32(r, va), 16), base1024), 6);
        _mm512_mask_cvtepi32_storeu_epi16(g + col, lanes, _mm512_mask_blend_epi32((__mmask16)dust, none, amount));
        if (dust) {
            if (*first < 0) *first = col + __builtin_ctz(dust);
            *last = col + 31 - __builtin_clz(dust);
        }
    }
    return sz;
}

// Whether a stamp row (128 RGB48 texels) holds a green below white.
bool stampRowHoldsDust(const u16* row) {
    for (int x = 0; x < kStamp; ++x)
        if (row[x * 3 + 1] < kDustWhite) return true;
    return false;
}
// The same, 32 samples a step: the greens are every third sample from the second, so the lanes
// to look at repeat every three steps.
MP_SAMPLER_AVX512 bool stampRowHoldsDust16(const u16* row) {
    constexpr __mmask32 kGreens[3] = {0x92492492u, 0x24924924u, 0x49249249u};
    const __m512i white = _mm512_set1_epi16((short)kDustWhite);
    for (int j = 0; j < kStamp * 3 / 32; ++j)
        if (_mm512_mask_cmplt_epu16_mask(kGreens[j % 3], _mm512_loadu_si512(row + 32 * j), white)) return true;
    return false;
}
#pragma GCC diagnostic pop

// The texture rows (from the stamp's first column, at green) and weight of row r of stamp k.
void stampTextureRows(const MP_FilterJobContext& c, int k, int r, const u16** top, const u16** bottom, int* fy) {
    const int sz = c.i[3], tw = c.i[1], th = c.i[2];
    const float ty = (float)r / (float)sz * (float)kStamp + (float)(kStamp * (k / 4));
    int y0, y1;
    mp_sampler_detail::clampPair(ty, th, &y0, &y1, fy);
    const int ox = kStamp * (k % 4);
    *top = c.table + ((size_t)y0 * tw + ox) * 3 + 1;
    *bottom = c.table + ((size_t)y1 * tw + ox) * 3 + 1;
}

// Row r of stamp k scaled to sz x sz (s = 128 / sz) as MP_SampleBilinearGreen16ToInt reads it,
// into g as the amounts of strength a (dustAmount): the texture rows blended once for the stamp's
// 129 columns, then the columns of each sample (g_Dust.cols) blended. The columns
// [span[0], span[1]) are those below white. `wide`: AVX-512 may be used.
void scaleStampRow(const MP_FilterJobContext& c, int k, int r, int a, bool white, u16* g, int span[2], bool wide) {
    const int sz = c.i[3], tw = c.i[1];
    span[0] = span[1] = 0;
    const u16 *top, *bottom;
    int fy;
    stampTextureRows(c, k, r, &top, &bottom, &fy);
    const int xn = std::min(kStamp + 1, tw - kStamp * (k % 4));
    int v[kStamp + 1 + 32];
    int x = wide ? stampLine16(top, bottom, fy, xn, v) : 0;
    for (; x < xn; ++x) v[x] = ((int)top[x * 3] * (16384 - fy) + (int)bottom[x * 3] * fy) >> 14;
    std::memset(v + xn, 0, 32 * sizeof(int));
    const int* x0 = g_Dust.cols + (size_t)(k % 4) * 3 * sz;
    const int* x1 = x0 + sz;
    const int* fx = x1 + sz;
    int first = -1, last = -1;
    int col = wide ? stampColumns16(v, x0, x1, fx, sz, a, white, g, &first, &last) : 0;
    for (; col < sz; ++col) {
        const int green = (v[x0[col]] * (16384 - fx[col]) + v[x1[col]] * fx[col]) >> 14;
        g[col] = dustAmount(green, a, white);
        if (green < kDustWhite) {
            if (first < 0) first = col;
            last = col;
        }
    }
    if (first >= 0) span[0] = first, span[1] = last + 1;
}

// Context: f[0] size factor sf, f[1] intensity D, f[2] stamp step 128 / sz; i[0] particle count,
// i[1] texture width, i[2] texture height, i[3] particle size sz (0: nothing is stamped), i[4]
// strength a, i[5] 1 for white dust, i[6] the stamps in use; table the texture pixels.
// Rows of the scaled stamps in use (table row j: stamp j / sz, row j mod sz). A row r of stamp k is sampled when stamp row t = min(r x 128 / sz, 127) or the row after it
// holds dust; each job looks at the stamp rows it needs once (0: not yet, 1: white, 2: dust).
void MP_DustStampTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int sz = c.i[3], tw = c.i[1];
    const bool wide = MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    u8 holds[16][kStamp] = {};
    const auto rowHolds = [&](int k, int t) {
        if (!holds[k][t]) {
            const u16* row = c.table + ((size_t)(kStamp * (k / 4) + t) * tw + kStamp * (k % 4)) * 3;
            holds[k][t] = (wide ? stampRowHoldsDust16(row) : stampRowHoldsDust(row)) ? 2 : 1;
        }
        return holds[k][t] == 2;
    };
    constexpr u32 ahead = 2;
    // Job entry e is row r of stamp k = 4 q + e mod 4, with e / 4 = q sz + r: the four stamps side
    // by side in the texture take their row r one after the other, so that the texture is read
    // row after row (as the processor fetches ahead by itself).
    const auto stampOf = [sz](u32 e) { return (int)(e / 4 / sz) * 4 + (int)(e % 4); };
    const int used = c.i[6];
    for (u32 e = job.ystart; e < job.yend; ++e) {
        const int k = stampOf(e), r = (int)(e / 4 % sz);
        if (k >= used) continue;
        // The texture rows of a row further on fetched ahead (the texture is mostly out of the
        // cache by the next run).
        if (e + ahead < job.yend && stampOf(e + ahead) < used) {
            const u16 *top, *bottom;
            int fy;
            stampTextureRows(c, stampOf(e + ahead), (int)((e + ahead) / 4 % sz), &top, &bottom, &fy);
            for (int b = 0; b < (kStamp + 1) * 6; b += 64) {
                _mm_prefetch(reinterpret_cast<const char*>(top) + b, _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(bottom) + b, _MM_HINT_T0);
            }
        }
        const size_t j = (size_t)k * sz + r;
        const int t = std::min((int)((float)r * c.f[2]), kStamp - 1);
        u16* g = g_Dust.stamp + (size_t)j * sz;
        int* span = g_Dust.span + (size_t)j * 2;
        if (rowHolds(k, t) || (t + 1 < kStamp && rowHolds(k, t + 1)))
            scaleStampRow(c, k, r, c.i[4], c.i[5] != 0, g, span, wide);
        else
            span[0] = span[1] = 0;
    }
}

// Row by row: the row copied from the source (when it is another buffer), then every particle
// that crosses it stamped in order, while the row is in the cache.
void MP_StructureDustWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const int n = c.i[0], sz = c.i[3];
    const int half = sz >> 1;
    const int a = c.i[4];
    const bool white = c.i[5] != 0;
    const MP_SimdLevel level = MP_SimdLevelInUse();
    const bool wide = level == MP_SimdLevel::AVX512, avx2 = level == MP_SimdLevel::AVX2;
    for (int row = (int)job.ystart; row < (int)job.yend; ++row) {
        u16* out = c.destination + (size_t)row * W * 3;
        if (c.source != c.destination) std::memcpy(out, c.source + (size_t)row * W * 3, (size_t)W * 6);
        for (int i = 0; i < n; ++i) {
            const int r = row - (g_Dust.Y[i] - half);
            if (r < 0 || r >= sz) continue;
            const size_t at = (size_t)(i % 16) * sz + r;
            const u16* m = g_Dust.stamp + at * sz;
            const int* span = g_Dust.span + at * 2;
            const int x0 = g_Dust.X[i] - half;  // the picture column of stamp column 0
            const int colEnd = std::min(span[1], W - x0);
            int col = std::max(span[0], -x0);
            if (col >= colEnd) continue;
            if (wide) {
                dustRun32(m + col, out + (size_t)(x0 + col) * 3, colEnd - col, a, white);
                continue;
            }
            if (avx2) {
                if (white)
                    dustRun16<true>(m + col, out + (size_t)(x0 + col) * 3, colEnd - col, a);
                else
                    dustRun16<false>(m + col, out + (size_t)(x0 + col) * 3, colEnd - col, a);
                continue;
            }
            for (; col < colEnd; ++col) dustPixel(out + (size_t)(x0 + col) * 3, m[col], a, white);
        }
    }
}

}  // namespace

int MP_calcPixelStructureDust(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // The kept stamps are scratch memory: the engine's scratch release frees them.
    (void)MP_FrameRegisterScratchRelease(MP_StructureDustReleaseTables);
    const int n = std::clamp((int)(params->p[1][0] * 127.0f + 1.0f), 1, kMaxParticles);
    const float sf = (float)std::max(width, height) * params->p[2][0] / 640.0f;
    const float D = std::clamp(2.0f * params->p[3][0] - 1.0f, -1.0f, 1.0f);
    const int z = std::max((int)(params->p[4][0] * 1000.0f), 0);
    const float px = params->p[5][0], py = params->p[5][1];

    // The texture must be the full 4 x 4 grid of stamps in RGB48; anything else counts as empty.
    const int slot = 61 + std::clamp((int)(params->p[0][0] * 6.0f + 0.05f), 0, 6);
    const u16* tex = static_cast<const u16*>(MP_GetTexturePixels(slot));
    const int tw = MP_GetTextureWidth(slot), th = MP_GetTextureHeight(slot);
    if (!tex || tw < 4 * kStamp || th < 4 * kStamp || MP_GetTextureBytesPerPixel(slot) != 6) return MP_OUTOFMEMORY;

    MP_FilterJobContext c = MP_FrameContext(width, height, params, 7, 6);
    // The particles are stamped into a copy of the source (each band copies its rows first), so
    // the result never depends on what the destination held. A destination apart from the source
    // takes the copy directly when nothing is mixed, in one pass that finishes once started; else
    // the copy goes to the output block.
    const size_t bytes = (size_t)width * (size_t)height * 6;
    const auto at = [](const u16* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const bool apart = at(dst) + bytes <= at(src) || at(src) + bytes <= at(dst);
    rc = MP_PrepareGeometrySets(width, height, 7, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    const bool direct = apart && !MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    // Strength a on the 1024 scale; at 0 the dust changes no pixel (f = 1024, or no lift), and
    // nothing is stamped.
    const bool white = D < 0.0f;
    const int a = white ? (int)(-D * 1024.0f) : (int)(D * 1024.0f);
    const int sz = a > 0 ? std::max((int)(sf * (float)kStamp), 0) : 0;
    const int used = std::min(n, 16);
    const size_t tableRows = (size_t)used * (size_t)sz;
    // The scaled stamps, their spans and the column table in the driver's kept storage.
    const size_t stampBytes = (tableRows * sz * sizeof(u16) + 63) & ~(size_t)63;
    const size_t tableBytes = stampBytes + (tableRows * 2 + (size_t)12 * sz) * sizeof(int) + 64;
    MP_FrameScope scope;
    u16* out = dst;
    if (!direct && !(out = scope.output(width, height))) return MP_OUTOFMEMORY;
    DustKept& kept = g_DustKept;
    // Everything the table is made from but the texture's samples, which are compared apart over
    // the texture part the table pass reads: the rows of the stamps in use and the row below them,
    // the four stamps' columns and column 512 (both the second of a bilinear pair, where the
    // texture has them).
    const bool wide = MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    const int readRows = std::min(th, kStamp * ((used + 3) / 4) + 1), readColumns = std::min(tw, 4 * kStamp + 1);
    const float key[] = {std::bit_cast<float>(slot), std::bit_cast<float>(tw), std::bit_cast<float>(th),
                         std::bit_cast<float>(sz),   std::bit_cast<float>(used), std::bit_cast<float>(a),
                         white ? 1.0f : 0.0f,        wide ? 1.0f : 0.0f};
    constexpr int keyLength = (int)(sizeof key / sizeof key[0]);
    // A run that stamps nothing (tableRows 0) never keeps its key, so the next run fills again.
    bool fill = !kept.key.matches(key, keyLength) || !kept.from || kept.fromRows != readRows ||
                kept.fromColumns != readColumns;
    if (!fill) {
        g_DustSamplesDiffer.store(false, std::memory_order_relaxed);
        c.table = tex;
        c.i[1] = tw;
        MP_JobContext = c;
        rc = MP_FrameOnePass(MP_DustSameSamplesWorker, params, readRows);
        if (rc != MP_SUCCESS) return rc;
        fill = g_DustSamplesDiffer.load(std::memory_order_relaxed);
    }
    if (fill) {
        kept.key.clear();
        if (tableBytes > kept.tablesCapacity) {
            kept.tables.reset(new (std::nothrow) char[tableBytes]);
            kept.tablesCapacity = kept.tables ? tableBytes : 0;
            if (!kept.tables) return MP_OUTOFMEMORY;
        }
    }
    char* tables = kept.tables.get();

    MP_SetRandomSeed(305419896u);
    for (int i = 0; i < z; ++i) {
        const u32 r1 = (u32)MP_Random() & 0x7FFF, r2 = (u32)MP_Random() & 0x7FFF;
        MP_SetRandomSeed((r1 << 16) + r2);
    }
    for (int i = 0; i < n; ++i) {
        int x = (int)((float)MP_Random() / 32767.0f * (float)width + (float)width * px);
        if (x >= width) x -= width;
        int y = (int)((float)MP_Random() / 32767.0f * (float)height + (float)height * py);
        if (y >= height) y -= height;
        g_Dust.X[i] = x;
        g_Dust.Y[i] = y;
    }

    // The stamps in use scaled once to the particle size, for all the particles that share them.
    g_Dust.stamp = reinterpret_cast<u16*>(tables);
    g_Dust.span = reinterpret_cast<int*>(tables + stampBytes);
    g_Dust.cols = g_Dust.span + tableRows * 2;
    for (int q = 0; q < 4 && sz > 0 && fill; ++q) {
        int* x0 = g_Dust.cols + (size_t)q * 3 * sz;
        const float s = (float)kStamp / (float)sz, ox = (float)(kStamp * q);
        for (int col = 0; col < sz; ++col) {
            mp_sampler_detail::clampPair((float)col * s + ox, tw, &x0[col], &x0[sz + col], &x0[2 * sz + col]);
            x0[col] -= kStamp * q;
            x0[sz + col] -= kStamp * q;
        }
    }
    c.f[0] = sf;
    c.f[1] = D;
    c.f[2] = sz > 0 ? (float)kStamp / (float)sz : 0.0f;
    c.i[0] = n;
    c.i[1] = tw;
    c.i[2] = th;
    c.i[3] = sz;
    c.i[4] = a;
    c.i[5] = white ? 1 : 0;
    c.i[6] = used;
    c.table = tex;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    if (tableRows > 0 && fill) {
        rc = MP_FrameOnePass(MP_DustStampTableWorker, params, (used + 3) / 4 * 4 * sz);
        if (rc != MP_SUCCESS) return rc;
        if (dustKeepSamples(tex, tw, readRows, readColumns)) kept.key.keep(key, keyLength);
    }
    if (direct) {
        rc = MP_FrameCompletePasses(MP_StructureDustWorker, params, height, false, 0);
        if (rc == MP_SUCCESS) MP_FrameReportDone();
        return rc;
    }
    rc = MP_FrameRowPasses(MP_StructureDustWorker, params, height, 0);
    if (rc == MP_SUCCESS && MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        // The dusted copy over the untouched source, written over the copy pixel by pixel.
        c.prepared = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(MP_LayerBlendWorker, params, height, 0);
    }
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}

void MP_StructureDustReleaseTables() {
    g_DustKept = DustKept{};
}
