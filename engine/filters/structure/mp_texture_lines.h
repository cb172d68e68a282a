// Scaled texture reads of the overlays and reliefs that read an 8-bit RGB texture at a column
// position depending on x only and a row position depending on y only (vignette, film frame,
// double exposure, projection, puzzle).
#pragma once

#include <algorithm>
#include <cstring>
#include <immintrin.h>

#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_types.h"

// The bilinear read blends the two texture rows
// first (14-bit weight, down to the x256 scale), then the two columns: a row's blend of its two
// texture rows is made once over the texel columns it reads (the line), and each pixel blends
// two line entries by its column's weight. Column pairs and weights come from a table made once
// a run; the integers are those of the sampler, so the samples stay the same.

// Column table of a run: line indexes (texel minus lo, times the line's samples per texel) of
// the two columns and the 14-bit weight of the second, per picture column; lo .. hi the texel
// columns any pixel reads. window[k]: the first line index that the 16 columns from 16 k read
// when all their entries lie within the 64 from there, else -1.
struct MP_TextureColumns {
    const i32* i0 = nullptr;
    const i32* i1 = nullptr;
    const i32* f = nullptr;
    const i32* window = nullptr;
    int lo = 0, hi = 0;
};
// The table of the running overlay (engine runs hold the engine guard).
inline MP_TextureColumns MP_TextureColumnsOfRun;

// Texel columns a row's line holds on the stack (samples per texel times this many entries);
// wider reads blend the texture rows pixel by pixel instead.
inline constexpr int MP_TextureLineTexels = 2048;
// Entries after a line's end that a 64-entry window may cover.
inline constexpr int MP_TextureLinePad = 64;

// Entries of the column table's storage for `width` columns.
inline size_t MP_TextureColumnEntries(int width) { return 3 * (size_t)width + (size_t)(width + 15) / 16; }

// The table of `width` columns at texture positions pos(x) of a texture `tw` wide, with `per`
// line samples per texel, in `buffer` (MP_TextureColumnEntries entries); Wrap reads the texture
// wrapped at its edges instead of clamped.
template <bool Wrap = false, class Pos>
MP_TextureColumns MP_TextureColumnTable(int width, int tw, int per, i32* buffer, Pos pos) {
    MP_TextureColumns t;
    i32* i0 = buffer;
    i32* i1 = buffer + width;
    i32* f = buffer + 2 * (size_t)width;
    i32* window = buffer + 3 * (size_t)width;
    t.lo = tw - 1, t.hi = 0;
    for (int x = 0; x < width; ++x) {
        if (Wrap) mp_sampler_detail::wrapPair(pos(x), tw, &i0[x], &i1[x], &f[x]);
        else mp_sampler_detail::clampPair(pos(x), tw, &i0[x], &i1[x], &f[x]);
        // Wrapped, the second column can be the texture's first.
        t.lo = std::min(t.lo, std::min(i0[x], i1[x]));
        t.hi = std::max(t.hi, std::max(i0[x], i1[x]));
    }
    for (int x = 0; x < width; ++x) i0[x] = (i0[x] - t.lo) * per, i1[x] = (i1[x] - t.lo) * per;
    for (int k = 0; k < (width + 15) / 16; ++k) {
        int a = i0[16 * k], b = i0[16 * k];
        for (int x = 16 * k; x < std::min(width, 16 * k + 16); ++x)
            a = std::min(a, std::min(i0[x], i1[x])), b = std::max(b, std::max(i0[x], i1[x]));
        window[k] = b + per - 1 - a < 64 ? a : -1;
    }
    t.i0 = i0, t.i1 = i1, t.f = f, t.window = window;
    return t;
}

// Sixteen 32-bit entries base[idx] (idx in units of Scale bytes). The sixteen-lane gather merges
// into its destination; left to the library's form (an undefined pass-through) the compiler
// reuses the previous gather's register for it, and every gather of a loop then waits on the
// one before. A zeroed pass-through breaks that chain; the empty asm hides the full mask, with
// which the compiler would otherwise drop the pass-through again.
template <int Scale>
MP_SAMPLER_AVX512 inline __m512i MP_TextureGather32(const void* base, __m512i idx) {
    __mmask16 all = 0xFFFF;
    __asm__("" : "+k"(all));
    return _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), all, idx, base, Scale);
}
MP_SAMPLER_AVX512 inline __m512 MP_TextureGatherFloats(const float* table, __m512i idx) {
    __mmask16 all = 0xFFFF;
    __asm__("" : "+k"(all));
    return _mm512_mask_i32gather_ps(_mm512_setzero_ps(), all, idx, table, 4);
}

// Line entries may be kept biased: each holds its value minus 32768 as a signed 16-bit number
// (the value with its top bit flipped), the form a signed 16-bit multiply-add reads whole.
inline constexpr u16 MP_TextureLineBias = 0x8000;

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// The line entries k .. n of all three samples: 16 at a time with AVX-512, from k on.
template <bool Biased = false>
MP_SAMPLER_AVX512 inline int MP_TextureLineAVX512(const u8* r0, const u8* r1, int fy, int n, u16* line) {
    const __m512i gy = _mm512_set1_epi32(16384 - fy), wy = _mm512_set1_epi32(fy);
    // 32 at a time: the two rows' samples side by side in each 32-bit lane (unpacked within each
    // 128-bit lane), both products and their sum in one multiply-add (both weights fit 16 bits
    // signed: 16384 - fy at most 16384), packed back within the lanes, which restores the order.
    const __m512i weights = _mm512_set1_epi32((int)(((unsigned)fy << 16) | (unsigned)(16384 - fy)));
    const __m512i flip = _mm512_set1_epi16(Biased ? (short)MP_TextureLineBias : 0);
    int k = 0;
    for (; k + 32 <= n; k += 32) {
        const __m512i a = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + k)));
        const __m512i b = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + k)));
        const __m512i lo = _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(a, b), weights), 6);
        const __m512i hi = _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(a, b), weights), 6);
        __m512i v = _mm512_packus_epi32(lo, hi);
        if (Biased) v = _mm512_xor_si512(v, flip);
        _mm512_storeu_si512(line + k, v);
    }
    for (; k + 16 <= n; k += 16) {
        const __m512i a = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + k)));
        const __m512i b = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + k)));
        const __m512i v = _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(a, gy), _mm512_mullo_epi32(b, wy)), 6);
        __m256i e = _mm512_cvtepi32_epi16(v);
        if (Biased) e = _mm256_xor_si256(e, _mm512_castsi512_si256(flip));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + k), e);
    }
    return k;
}

// Channel `pick` picks of 16 texels from p (their 48 bytes spread to 16-bit lanes, every third
// picked), as 32-bit lanes.
MP_SAMPLER_AVX512 inline __m512i MP_TextureTexelChannel16(const u8* p, __m512i pick) {
    const __m512i a = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    const __m512i b =
        _mm512_cvtepu8_epi16(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32))));
    return _mm512_cvtepu16_epi32(_mm512_castsi512_si256(_mm512_permutex2var_epi16(a, pick, b)));
}

// One channel's line entries 0 .. n (texels from r0 and r1 on, `first` the channel): 16 at a
// time with AVX-512; returns how many were written.
template <bool Biased = false>
MP_SAMPLER_AVX512 inline int MP_TextureLineChannelAVX512(const u8* r0, const u8* r1, int fy, int first, int n,
                                                         u16* line) {
    const __m512i gy = _mm512_set1_epi32(16384 - fy), wy = _mm512_set1_epi32(fy);
    const __m512i pick = _mm512_add_epi16(
        _mm512_set_epi16(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 45, 42, 39, 36, 33, 30, 27, 24, 21, 18, 15, 12, 9,
                         6, 3, 0),
        _mm512_set1_epi16((short)first));
    int k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m512i a = MP_TextureTexelChannel16(r0 + 3 * (size_t)k, pick);
        const __m512i b = MP_TextureTexelChannel16(r1 + 3 * (size_t)k, pick);
        const __m512i v = _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(a, gy), _mm512_mullo_epi32(b, wy)), 6);
        __m256i e = _mm512_cvtepi32_epi16(v);
        if (Biased) e = _mm256_xor_si256(e, _mm256_set1_epi16((short)MP_TextureLineBias));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + k), e);
    }
    return k;
}
#pragma GCC diagnostic pop

// Line of one texture row pair: samples `first` .. `first + per` of each texel of texel columns
// lo .. hi, rows r0 and r1 blended by fy (the sampler's first step, 0..65280), the pad after it
// holding 0; Biased: every entry in the biased form. `wide`: AVX-512 may be used
// (MP_SimdLevelInUse()).
template <bool Biased = false>
inline void MP_TextureLine(const u8* r0, const u8* r1, int fy, const MP_TextureColumns& t, int per, int first,
                           u16* line, bool wide) {
    const int gy = 16384 - fy;
    constexpr u16 flip = Biased ? MP_TextureLineBias : 0;
    if (per == 3) {
        const int a = t.lo * 3, n = (t.hi - t.lo + 1) * 3;
        int k = wide ? MP_TextureLineAVX512<Biased>(r0 + a, r1 + a, fy, n, line) : 0;
        for (; k < n; ++k) line[k] = (u16)(((r0[a + k] * gy + r1[a + k] * fy) >> 6) ^ flip);
    } else if (per == 1) {
        const int n = t.hi - t.lo + 1;
        int k = wide ? MP_TextureLineChannelAVX512<Biased>(r0 + t.lo * 3, r1 + t.lo * 3, fy, first, n, line) : 0;
        for (; k < n; ++k)
            line[k] = (u16)(((r0[(t.lo + k) * 3 + first] * gy + r1[(t.lo + k) * 3 + first] * fy) >> 6) ^ flip);
    } else {
        for (int x = t.lo, k = 0; x <= t.hi; ++x)
            for (int j = 0; j < per; ++j, ++k)
                line[k] = (u16)(((r0[x * 3 + first + j] * gy + r1[x * 3 + first + j] * fy) >> 6) ^ flip);
    }
    std::fill_n(line + (size_t)(t.hi - t.lo + 1) * per, MP_TextureLinePad, flip);
}
// Column x's texel pair in t as the weight pair (16384 - w) | w << 16 of a pair blend: the
// second texel the first (w = 0), the next one (per line entries on) or, where `wraps`, the
// line's first after its last texel; false for any other pair or a weight outside 0..16384.
inline bool MP_TexturePairWeight(const MP_TextureColumns& t, int x, int per, bool wraps, i32* weight) {
    const int i0 = t.i0[x], i1 = t.i1[x], f = t.f[x];
    if (f < 0 || f > 16384) return false;
    if (i1 != i0 && i1 != i0 + per && !(wraps && i1 == 0 && i0 == per * (t.hi - t.lo))) return false;
    const int w = i1 == i0 ? 0 : f;
    *weight = (16384 - w) | w << 16;
    return true;
}

// The window form of eight-column groups' texel pair reads: ctrl[x] holds column x's first
// texel on entry; where a group's eight first texels lie within a window of eight, base[g] is the
// window's first texel and each ctrl the byte shuffle of its pair of 16-bit entries (texel and
// texel + 1) from the window; else base[g] is -1 and the group's ctrl stay texel indexes.
inline void MP_TexturePairWindows8(i32* ctrl, i32* base, size_t groups) {
    for (size_t g = 0; g < groups; ++g) {
        int lo = ctrl[8 * g], hi = ctrl[8 * g];
        for (int k = 1; k < 8; ++k) lo = std::min(lo, ctrl[8 * g + k]), hi = std::max(hi, ctrl[8 * g + k]);
        base[g] = hi + 1 - lo < 8 ? lo : -1;
        if (base[g] < 0) continue;
        for (int k = 0; k < 8; ++k) {
            const int b = 2 * (ctrl[8 * g + k] - lo);
            ctrl[8 * g + k] = b | (b + 1) << 8 | (b + 2) << 16 | (b + 3) << 24;
        }
    }
}

// MP_TextureLine<true> of all three samples of each texel (per 3) with AVX2, without its pad:
// sixteen entries a step, both rows' bytes side by side in each 32-bit lane (unpacked within each
// 128-bit lane), weighted by one multiply-add, packed back; returns the entries written.
__attribute__((target("avx2"))) inline int MP_TextureLineBiasedAVX2(const u8* r0, const u8* r1, int fy,
                                                                    const MP_TextureColumns& t, u16* line) {
    const int a = t.lo * 3, n = (t.hi - t.lo + 1) * 3;
    const __m256i weights = _mm256_set1_epi32((int)(((unsigned)fy << 16) | (unsigned)(16384 - fy)));
    const __m256i flip = _mm256_set1_epi16((short)MP_TextureLineBias);
    int k = 0;
    // (fy is 16384 where a position just below a whole number rounds its fraction up to 1: the
    // byte step's parts would not fit its signed bytes there.)
    if (fy > 0 && fy < 16384) {
        // Thirty-two entries a step on bytes: with both weights split at 128 (16384 - fy = 128 gh
        // + gl, fy = 128 fh + fl, every part 0..127 as neither weight is 0 or 16384; gh + fh <= 128,
        // gl + fl = 128 or 0), r0 (16384 - fy) + r1 fy = 128 h + l with h = r0 gh + r1 fh and
        // l = r0 gl + r1 fl, both at most 255 x 128 (one byte multiply-add each, no saturation),
        // so the entry (128 h + l) >> 6 is 2 h + (l >> 6), at most 65280.
        const int gy = 16384 - fy;
        const __m256i wh = _mm256_set1_epi16((short)((gy >> 7) | (fy >> 7) << 8));
        const __m256i wl = _mm256_set1_epi16((short)((gy & 127) | (fy & 127) << 8));
        for (; k + 32 <= n; k += 32) {
            const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + a + k));
            const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + a + k));
            __m256i v[2];
            for (int h = 0; h < 2; ++h) {
                // entries 8 h .. 8 h + 7 and 16 + 8 h .. 16 + 8 h + 7 (the unpack within the lanes)
                const __m256i pairs = h == 0 ? _mm256_unpacklo_epi8(b0, b1) : _mm256_unpackhi_epi8(b0, b1);
                const __m256i hi = _mm256_maddubs_epi16(pairs, wh), lo = _mm256_maddubs_epi16(pairs, wl);
                v[h] = _mm256_xor_si256(_mm256_add_epi16(_mm256_add_epi16(hi, hi), _mm256_srli_epi16(lo, 6)), flip);
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + k), _mm256_permute2x128_si256(v[0], v[1], 0x20));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + k + 16), _mm256_permute2x128_si256(v[0], v[1], 0x31));
        }
    }
    for (; k + 16 <= n; k += 16) {
        const __m256i g0 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + a + k)));
        const __m256i g1 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + a + k)));
        const __m256i lo = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(g0, g1), weights), 6);
        const __m256i hi = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(g0, g1), weights), 6);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + k), _mm256_xor_si256(_mm256_packus_epi32(lo, hi), flip));
    }
    const int gy = 16384 - fy;
    for (; k < n; ++k) line[k] = (u16)(((r0[a + k] * gy + r1[a + k] * fy) >> 6) ^ MP_TextureLineBias);
    return n;
}
// Channel j of pixel x from the line (the sampler's second step); `flip` MP_TextureLineBias for
// a biased line.
inline int MP_TextureBlendColumns(const u16* line, const MP_TextureColumns& t, int x, int j, u16 flip = 0) {
    return ((line[t.i0[x] + j] ^ flip) * (16384 - t.f[x]) + (line[t.i1[x] + j] ^ flip) * t.f[x]) >> 14;
}
// The same read without a line: both texture rows at the pixel's columns.
inline int MP_TextureBlendDirect(const u8* r0, const u8* r1, int fy, const MP_TextureColumns& t, int per, int first, int x,
                              int j) {
    const int a0 = t.i0[x] / per + t.lo, a1 = t.i1[x] / per + t.lo;
    const int a = (r0[a0 * 3 + first + j] * (16384 - fy) + r1[a0 * 3 + first + j] * fy) >> 6;
    const int b = (r0[a1 * 3 + first + j] * (16384 - fy) + r1[a1 * 3 + first + j] * fy) >> 6;
    return (a * (16384 - t.f[x]) + b * t.f[x]) >> 14;
}

// Row y's texture rows and weight.
struct MP_TextureRow {
    const u8* r0;
    const u8* r1;
    int fy;
    bool line;  // the line fits on the stack
};
template <bool Wrap = false>
inline MP_TextureRow MP_TextureRowAt(const u8* tex, int tw, int th, float v, const MP_TextureColumns& t) {
    int y0, y1, fy;
    if (Wrap) mp_sampler_detail::wrapPair(v, th, &y0, &y1, &fy);
    else mp_sampler_detail::clampPair(v, th, &y0, &y1, &fy);
    return {tex + (size_t)y0 * tw * 3, tex + (size_t)y1 * tw * 3, fy, t.hi - t.lo + 1 <= MP_TextureLineTexels};
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// Sixteen pixels from x of the line: the sampler's column step for `n` channels (line entries
// 0, step, 2 step ... of a texel), as integers 0..65280. The entries come from a 64-entry window of the line where the table has one, else
// they are gathered.
template <int n, int step = 1>
MP_SAMPLER_AVX512 inline void MP_TextureColumns16(const u16* line, const MP_TextureColumns& t, int x, __m512i v[n]) {
    const __m512i i0 = _mm512_loadu_si512(t.i0 + x), i1 = _mm512_loadu_si512(t.i1 + x);
    const __m512i f = _mm512_loadu_si512(t.f + x), g = _mm512_sub_epi32(_mm512_set1_epi32(16384), f);
    const int base = t.window[x >> 4];
    __m512i a[n], b[n];
    if (base >= 0) {
        // Line entries are below 65536: an index in the low half of each 32-bit lane picks the
        // entry, the high half stays zero.
        const __m512i lo = _mm512_loadu_si512(line + base), hi = _mm512_loadu_si512(line + base + 32);
        const __m512i k0 = _mm512_sub_epi32(i0, _mm512_set1_epi32(base)), k1 = _mm512_sub_epi32(i1, _mm512_set1_epi32(base));
        for (int j = 0; j < n; ++j) {
            const __m512i dj = _mm512_set1_epi32(j * step);
            a[j] = _mm512_maskz_permutex2var_epi16(0x55555555u, lo, _mm512_add_epi32(k0, dj), hi);
            b[j] = _mm512_maskz_permutex2var_epi16(0x55555555u, lo, _mm512_add_epi32(k1, dj), hi);
        }
    } else {
        const __m512i low = _mm512_set1_epi32(0xFFFF);
        for (int j = 0; j < n; ++j) {
            const __m512i dj = _mm512_set1_epi32(j * step);
            a[j] = _mm512_and_si512(MP_TextureGather32<2>(line, _mm512_add_epi32(i0, dj)), low);
            b[j] = _mm512_and_si512(MP_TextureGather32<2>(line, _mm512_add_epi32(i1, dj)), low);
        }
    }
    for (int j = 0; j < n; ++j)
        v[j] = _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(a[j], g), _mm512_mullo_epi32(b[j], f)), 14);
}
// Packed columns: per picture column its two line entries, the first in the low half, as offsets
// from its 16-column group's window or, in a group without one, as line indexes (gathered);
// then per column its weight pair, 16384 - w in the low half and w in the high.
// Packs the pairs and weight pairs of t into `packed` (2 x width entries); false when a weight
// lies outside 0..16384, where the weight pairs would not fit a signed 16-bit half.
inline bool MP_TexturePackColumns(const MP_TextureColumns& t, int width, u32* packed) {
    u32* weights = packed + width;
    for (int x = 0; x < width; ++x) {
        if (t.f[x] < 0 || t.f[x] > 16384) return false;
        const int base = std::max(t.window[x >> 4], 0);
        packed[x] = (u32)(t.i0[x] - base) | (u32)(t.i1[x] - base) << 16;
        weights[x] = (u32)(16384 - t.f[x]) | (u32)t.f[x] << 16;
    }
    return true;
}

// For the samples of 32 RGB48 pixels as a 32-sample load spreads them (low and high half of
// each 128-bit lane), the pixel each belongs to: [load][half][lane].
struct MP_TextureOwners {
    alignas(64) int idx[3][2][16];
};
constexpr MP_TextureOwners MP_TextureOwnersMake() {
    MP_TextureOwners o{};
    for (int m = 0; m < 3; ++m)
        for (int h = 0; h < 2; ++h)
            for (int l = 0; l < 16; ++l) o.idx[m][h][l] = (32 * m + 8 * (l / 4) + 4 * h + l % 4) / 3;
    return o;
}
inline constexpr MP_TextureOwners MP_TextureOwnersOf32 = MP_TextureOwnersMake();

// The column step (a (16384 - w) + b w) >> 14 of 16 columns whose biased entries a and b lie in
// the halves of ab, with the weight pairs wp: one signed multiply-add gives the sum less
// 32768 x 16384, a whole multiple of the shift, so 32768 is added back after it.
MP_SAMPLER_AVX512 inline __m512i MP_TextureBlendBiased16(__m512i ab, __m512i wp) {
    return _mm512_add_epi32(_mm512_srai_epi32(_mm512_madd_epi16(ab, wp), 14), _mm512_set1_epi32(32768));
}

// 32 samples (the m-th load of a 32-pixel block, factors F0 for its first 16 pixels and F1
// for the next) from in to out; Half: only the first 16 samples. The products are truncated
// and saturated to 0..65535 by the pack, which is what clamping first gives while they stay
// within 32-bit integers.
template <bool Half>
MP_SAMPLER_AVX512 inline void MP_TextureScale32(const u16* in, u16* out, __m512 F0, __m512 F1, int m) {
    const __m512i v = Half ? _mm512_zextsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)))
                           : _mm512_loadu_si512(in);
    const __m512i zero = _mm512_setzero_si512();
    const __m512 lo = _mm512_cvtepi32_ps(_mm512_unpacklo_epi16(v, zero));
    const __m512 hi = _mm512_cvtepi32_ps(_mm512_unpackhi_epi16(v, zero));
    const __m512 flo = _mm512_permutex2var_ps(F0, _mm512_load_si512(MP_TextureOwnersOf32.idx[m][0]), F1);
    const __m512 fhi = _mm512_permutex2var_ps(F0, _mm512_load_si512(MP_TextureOwnersOf32.idx[m][1]), F1);
    const __m512i o = _mm512_packus_epi32(_mm512_cvttps_epi32(_mm512_mul_ps(lo, flo)),
                                          _mm512_cvttps_epi32(_mm512_mul_ps(hi, fhi)));
    if (Half) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_castsi512_si256(o));
    else _mm512_storeu_si512(out, o);
}

#pragma GCC diagnostic pop

// AVX2 (for functions compiled for it): the entries a (first column) and b (second) of the three
// channels of eight columns of a line of three samples a texel, where each column's second texel
// follows its first (i1 = i0 + 3 for the columns i0[0..7]): one 16-byte load a column holds, as
// 32-bit words, (red, green) of the first texel, (blue, red) and (green, blue); register m takes
// columns m and 4 + m in its halves, so a 4 x 4 transpose of words within the halves puts word k
// of column i at lane i. The line needs 8 entries from each i0.
__attribute__((target("avx2"))) inline void MP_TextureLinePairs8(const u16* line, const i32* i0, __m256i a[3],
                                                                 __m256i b[3]) {
    __m256i z[4];
    for (int m = 0; m < 4; ++m)
        z[m] = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i0[m]))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i0[4 + m])), 1);
    const __m256i t0 = _mm256_unpacklo_epi32(z[0], z[1]), t1 = _mm256_unpacklo_epi32(z[2], z[3]);
    const __m256i t2 = _mm256_unpackhi_epi32(z[0], z[1]), t3 = _mm256_unpackhi_epi32(z[2], z[3]);
    const __m256i q0 = _mm256_unpacklo_epi64(t0, t1), q1 = _mm256_unpackhi_epi64(t0, t1);
    const __m256i q2 = _mm256_unpacklo_epi64(t2, t3);
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    a[0] = _mm256_and_si256(q0, low);
    a[1] = _mm256_srli_epi32(q0, 16);
    a[2] = _mm256_and_si256(q1, low);
    b[0] = _mm256_srli_epi32(q1, 16);
    b[1] = _mm256_and_si256(q2, low);
    b[2] = _mm256_srli_epi32(q2, 16);
}
