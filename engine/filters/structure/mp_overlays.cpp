// Texture overlays of the structure family: the vignette masks, the film frames, the double
// exposure and the projection onto a surface. Each reads one 8-bit RGB texture slot (any size,
// 3 bytes a pixel; another format counts as an empty slot).
#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "core/mp_buffers.h"
#include "core/mp_resample.h"
#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/structure/mp_texture_columns_kept.h"
#include "filters/structure/mp_texture_hsv.h"
#include "filters/structure/mp_texture_lines.h"
#include "framework/mp_drivers.h"

namespace {

MP_FilterJobContext overlayContext(int width, int height, Params* params, int comboSlot, int geometrySlot) {
    MP_FilterJobContext c = MP_FrameContext(width, height, params, geometrySlot, comboSlot);
    return c;
}

// Runs the rows of an overlay whose context `c` is filled but for the images. The rows read only
// the source (the projection also away from the pixel): a separate destination is written
// directly, in one pass that finishes once started; in place the rows go to the output block,
// copied to dst only when every pass ran. `tables` runs after MP_JobContext is set (the table
// passes).
template <class Tables>
int overlayPasses(MP_FilterJobContext c, int width, int height, u16* src, u16* dst, Params* params,
                  MP_TaskFunc plain, MP_TaskFunc full, Tables tables) {
    const bool direct = src != dst;
    MP_FrameScope scope;
    u16* out = dst;
    if (!direct && !(out = scope.output(width, height))) return MP_OUTOFMEMORY;
    int rc = MP_PrepareGeometrySets(width, height, c.geometrySlot, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    if ((rc = tables()) != MP_SUCCESS) return rc;
    const MP_TaskFunc worker = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity) ? full : plain;
    if (direct) return MP_FrameCompletePasses(worker, params, height, false, 4);
    return MP_FrameRowPassesFinish(worker, params, out, dst, width, height, 4);
}
int overlayNoTables() { return MP_SUCCESS; }

inline void overlayCopyBack(const u16* in, u16* out) {
    for (int j = 0; j < 3; ++j) out[j] = (u16)(in[j] * MP_SAMPLE_SCALE * 65535.0f);
}
inline void overlayStoreMixed(const u16* in, float f[3], float w, const MP_FilterJobContext& c, u16* out) {
    const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
    MP_FrameFinalMix(s, f, 1.0f, w, c);
    for (int j = 0; j < 3; ++j) out[j] = (u16)(f[j] * 65535.0f);
}

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// The lines 2 KB ahead of a row loop's 32 samples at in and out, asked for while it works on
// these: on their own the loads of the 2 MP and larger pictures wait on the memory. Addresses
// past the picture are only hints, never read.
inline void overlayReadAhead(const u16* in, const u16* out) {
    constexpr uintptr_t ahead = 2048;
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(in) + ahead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(out) + ahead), _MM_HINT_T0);
}

// ---- Vignette --------------------------------------------------------------------------------
// Context: prepared the texture (i[0] x i[1]); f[0] strength V, f[1] exponent, f[2], f[3]
// position. The column table reads green (one line entry a texel).

// The factor of a texture green g (0..65280).
inline float vignetteFactor(int gi, float V) {
    const float g = (float)gi * (1.0f / 65535.0f);
    return V >= 0.0f ? g * V + 1.0f - V : (2.0f - g) * -V + 1.0f + V;
}
inline u16 vignetteSample(u16 in, float f, float V) {
    const float o = (float)in * f;
    return (u16)(V >= 0.0f ? std::max(o, 0.0f) : MP_ClampF(o, 0.0f, 65535.0f));
}

MP_SAMPLER_AVX512 int vignetteRowAVX512(const u16* line, const MP_TextureColumns& t, const u16* in, u16* out, int W,
                                        float V) {
    const int W16 = W & ~15;
    const __m512 Vv = _mm512_set1_ps(V), one = _mm512_set1_ps(1.0f), scale = _mm512_set1_ps(1.0f / 65535.0f);
    for (int x = 0; x < W16; x += 16, in += 48, out += 48) {
        __m512i gi[1];
        MP_TextureColumns16<1>(line, t, x, gi);
        const __m512 g = _mm512_mul_ps(_mm512_cvtepi32_ps(gi[0]), scale);
        __m512 f;
        if (V >= 0.0f) f = _mm512_sub_ps(_mm512_add_ps(_mm512_mul_ps(g, Vv), one), Vv);
        else f = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(_mm512_set1_ps(2.0f), g), _mm512_set1_ps(-V)), one), Vv);
        if (V >= 0.0f) MP_ScaleRGB48x16<false>(in, out, f);
        else MP_ScaleRGB48x16<true>(in, out, f);
    }
    return W16;
}

// The packed columns (MP_TexturePackColumns) of the running vignette (engine runs hold the
// engine guard). Null when the rows are to read the column table as it is.
const u32* vignettePackedOfRun = nullptr;
// The texture rows and weights of the running vignette's picture rows: a column table over the
// rows (one line entry a texture row), kept between runs like the columns (a power per row).
MP_TextureColumns vignetteRowsOfRun;

// The factors of the 16 pixels from x, read from the biased line; both entries of a pixel come
// from one permute of its packed pair (or two gathers where the group has no window). Tail: only
// the pixels of `lanes` are read (the others read line entry 0 at weight 0).
template <bool Neg, bool Tail = false>
MP_SAMPLER_AVX512 inline __m512 vignetteFactors16(const u16* line, const MP_TextureColumns& t, const u32* packed,
                                                  const u32* weights, int x, __m512 V, __mmask16 lanes = 0xFFFF) {
    const int base = t.window[x >> 4];
    const __m512i k = Tail ? _mm512_maskz_loadu_epi32(lanes, packed + x) : _mm512_loadu_si512(packed + x);
    __m512i ab;
    if (base >= 0) {
        ab = _mm512_permutex2var_epi16(_mm512_loadu_si512(line + base), k, _mm512_loadu_si512(line + base + 32));
    } else {
        const __m512i low = _mm512_set1_epi32(0xFFFF);
        const __m512i a = _mm512_and_si512(MP_TextureGather32<2>(line, _mm512_and_si512(k, low)), low);
        const __m512i b = MP_TextureGather32<2>(line, _mm512_srli_epi32(k, 16));
        ab = _mm512_or_si512(a, _mm512_slli_epi32(b, 16));
    }
    const __m512i gi = MP_TextureBlendBiased16(
        ab, Tail ? _mm512_maskz_loadu_epi32(lanes, weights + x) : _mm512_loadu_si512(weights + x));
    const __m512 g = _mm512_mul_ps(_mm512_cvtepi32_ps(gi), _mm512_set1_ps(1.0f / 65535.0f));
    const __m512 one = _mm512_set1_ps(1.0f);
    if (!Neg) return _mm512_sub_ps(_mm512_add_ps(_mm512_mul_ps(g, V), one), V);
    return _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(_mm512_set1_ps(2.0f), g), _mm512_sub_ps(_mm512_setzero_ps(), V)), one), V);
}

// The samples of `mask` (of the m-th load of a 32-pixel block whose first 16 pixels have the
// factors F) scaled like MP_TextureScale32 does, the others neither read nor written.
MP_SAMPLER_AVX512 inline void vignetteScaleMasked(const u16* in, u16* out, __m512 F, int m, __mmask32 mask) {
    const __m512i v = _mm512_maskz_loadu_epi16(mask, in);
    const __m512i zero = _mm512_setzero_si512();
    const __m512 lo = _mm512_cvtepi32_ps(_mm512_unpacklo_epi16(v, zero));
    const __m512 hi = _mm512_cvtepi32_ps(_mm512_unpackhi_epi16(v, zero));
    const __m512 flo = _mm512_permutexvar_ps(_mm512_load_si512(MP_TextureOwnersOf32.idx[m][0]), F);
    const __m512 fhi = _mm512_permutexvar_ps(_mm512_load_si512(MP_TextureOwnersOf32.idx[m][1]), F);
    const __m512i o = _mm512_packus_epi32(_mm512_cvttps_epi32(_mm512_mul_ps(lo, flo)),
                                          _mm512_cvttps_epi32(_mm512_mul_ps(hi, fhi)));
    _mm512_mask_storeu_epi16(out, mask, o);
}

// The row's pixels through the packed columns of `width` columns and the biased line, for a
// strength V within -2 .. 2: there the factor stays at most 1 when brightening (every float V of
// 0 .. 2 checked at the brightest green), and at most 3 when darkening, so the products fit the
// pack. The last pixels (fewer than 16) run as one group under masks.
template <bool Neg>
MP_SAMPLER_AVX512 int vignetteRowPackedAVX512(const u16* line, const MP_TextureColumns& t, const u32* packed,
                                              const u16* in, u16* out, int W, float V) {
    const int W16 = W & ~15;
    const u32* weights = packed + W;
    const __m512 Vv = _mm512_set1_ps(V);
    int x = 0;
    for (; x + 32 <= W16; x += 32, in += 96, out += 96) {
        const __m512 F0 = vignetteFactors16<Neg>(line, t, packed, weights, x, Vv);
        const __m512 F1 = vignetteFactors16<Neg>(line, t, packed, weights, x + 16, Vv);
        for (int m = 0; m < 3; ++m) {
            overlayReadAhead(in + 32 * m, out + 32 * m);
            MP_TextureScale32<false>(in + 32 * m, out + 32 * m, F0, F1, m);
        }
    }
    if (x < W16) {
        const __m512 F0 = vignetteFactors16<Neg>(line, t, packed, weights, x, Vv);
        MP_TextureScale32<false>(in, out, F0, F0, 0);
        MP_TextureScale32<true>(in + 32, out + 32, F0, F0, 1);
        x += 16, in += 48, out += 48;
    }
    if (x < W) {
        // Pixels x .. W - 1: their 3 (W - x) samples, the first 32 in the first load.
        const int samples = 3 * (W - x);
        const __m512 F = vignetteFactors16<Neg, true>(line, t, packed, weights, x, Vv, (__mmask16)((1u << (W - x)) - 1));
        vignetteScaleMasked(in, out, F, 0, samples >= 32 ? ~0u : (1u << samples) - 1);
        if (samples > 32) vignetteScaleMasked(in + 32, out + 32, F, 1, (1u << (samples - 32)) - 1);
    }
    return W;
}

// The greens of the texel columns a row reads, of the last two texture rows a band's line was made
// from: neighbouring picture rows mostly blend the same two texture rows (at another weight), so
// each texture row's greens are picked out of its texels once instead of for every picture row.
struct VignetteGreens {
    const u8* row[2] = {nullptr, nullptr};
    alignas(64) u16 g[2][MP_TextureLineTexels];
};

// The greens of texture row `row` (texel columns lo .. lo + n - 1, then 0 up to a whole 32),
// picked out unless one of the two kept rows is it; the row `keep` (the other one the line
// blends) stays kept.
MP_SAMPLER_AVX512 inline const u16* vignetteGreensOf(VignetteGreens& k, const u8* row, const u8* keep, int lo, int n) {
    if (k.row[0] == row) return k.g[0];
    if (k.row[1] == row) return k.g[1];
    const int s = k.row[0] == keep ? 1 : 0;
    u16* g = k.g[s];
    const u8* p = row + (size_t)lo * 3;
    const __m512i pick = _mm512_set_epi16(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 46, 43, 40, 37, 34, 31, 28,
                                          25, 22, 19, 16, 13, 10, 7, 4, 1);
    for (int x = 0; x < n; x += 16) {
        // The 48 bytes of texels x .. x + 15, those past the last texel read as 0.
        const int bytes = 3 * std::min(n - x, 16);
        const __mmask32 ma = bytes >= 32 ? ~0u : (1u << bytes) - 1;
        const __mmask16 mb = bytes > 32 ? (__mmask16)((1u << (bytes - 32)) - 1) : 0;
        const __m512i a = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(ma, p + 3 * (size_t)x));
        const __m512i b = _mm512_cvtepu8_epi16(_mm256_castsi128_si256(_mm_maskz_loadu_epi8(mb, p + 3 * (size_t)x + 32)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(g + x),
                           _mm512_castsi512_si256(_mm512_permutex2var_epi16(a, pick, b)));
    }
    if (n % 32 && n % 32 <= 16) _mm256_store_si256(reinterpret_cast<__m256i*>(g + (n | 31) - 15), _mm256_setzero_si256());
    k.row[s] = row;
    return g;
}

// The row's line (MP_TextureLine of the green, entries xor `flip`) from the kept greens, for a
// row weight within 0 .. 16384, where both weights fit a signed 16-bit multiply-add.
MP_SAMPLER_AVX512 inline void vignetteLineAVX512(VignetteGreens& k, const MP_TextureRow& r, const MP_TextureColumns& t,
                                                 u16 flip, u16* line) {
    const int n = t.hi - t.lo + 1;
    const u16* g0 = vignetteGreensOf(k, r.r0, r.r1, t.lo, n);
    const u16* g1 = vignetteGreensOf(k, r.r1, r.r0, t.lo, n);
    const int gy = 16384 - r.fy;
    const __m512i weights = _mm512_set1_epi32((int)(((unsigned)r.fy << 16) | (unsigned)gy));
    const __m512i flips = _mm512_set1_epi16((short)flip);
    // Whole 32s: the entries past n land in the pad, which is filled after them.
    for (int x = 0; x < n; x += 32) {
        const __m512i a = _mm512_load_si512(g0 + x), b = _mm512_load_si512(g1 + x);
        // Within each 128-bit lane: the pairs unpacked, blended and packed back in order.
        const __m512i lo = _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(a, b), weights), 6);
        const __m512i hi = _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(a, b), weights), 6);
        _mm512_storeu_si512(line + x, _mm512_xor_si512(_mm512_packus_epi32(lo, hi), flips));
    }
    std::fill_n(line + n, MP_TextureLinePad, flip);
}

// ---- AVX2 rows (processors without AVX-512) ----
#define OVERLAY_AVX2 __attribute__((target("avx2")))

// The AVX2 rows' column reads: per picture column the two line entries as one 32-bit pair read
// at the first, whose next entry is the second (the clamped columns are a column and the one
// after it, or the same column twice: then the weights 16384 and 0 give the same sum). Per group
// of eight columns whose pairs lie within eight entries from `base`, the pairs come from one
// byte shuffle of those entries (a gather costs about ten times more here); in the others they
// are gathered. Per column: `ctrl` the shuffle's four bytes (or the line index to gather at) and
// `weights` the pair 16384 - w, w.
struct OverlayPairs8 {
    std::unique_ptr<i32[]> storage;
    size_t capacity = 0;
    const i32* ctrl = nullptr;
    const i32* weights = nullptr;
    const i32* base = nullptr;  // per group of eight, -1: gathered
};

// Fills p from the table t of `width` columns with `per` line entries a texel, for lines of one
// entry a texel (a table of three entries a texel reads one line per channel); false when a pair
// is not of that form, a weight lies outside 0..16384 or the storage is missing.
bool overlayMakePairs8(const MP_TextureColumns& t, int width, int per, OverlayPairs8* p) {
    const size_t groups = (size_t)width / 8, need = 2 * (size_t)width + groups + 1;
    if (p->capacity < need) {
        p->storage.reset(new (std::nothrow) i32[need]);
        p->capacity = p->storage ? need : 0;
        if (!p->storage) return false;
    }
    i32* ctrl = p->storage.get();
    i32* weights = ctrl + width;
    i32* base = weights + width;
    for (int x = 0; x < width; ++x) {
        if (!MP_TexturePairWeight(t, x, per, false, weights + x)) return false;
        ctrl[x] = t.i0[x] / per;
    }
    MP_TexturePairWindows8(ctrl, base, groups);
    p->ctrl = ctrl, p->weights = weights, p->base = base;
    return true;
}

// Fills p with the pairs of one block of eight from x0 = width - width % 8 (its lanes past the
// last column repeating that column), for rows that finish their last pixels as one block in a
// padded copy; false when width is a multiple of 8, a pair is not of the rows' form or the
// storage is missing.
bool overlayMakeTailPairs8(const MP_TextureColumns& t, int width, int per, OverlayPairs8* p) {
    const int x0 = width & ~7;
    if (x0 == width) return false;
    if (p->capacity < 17) {
        p->storage.reset(new (std::nothrow) i32[17]);
        p->capacity = p->storage ? 17 : 0;
        if (!p->storage) return false;
    }
    i32* ctrl = p->storage.get();
    i32* weights = ctrl + 8;
    i32* base = weights + 8;
    for (int k = 0; k < 8; ++k) {
        const int x = std::min(x0 + k, width - 1);
        if (!MP_TexturePairWeight(t, x, per, false, weights + k)) return false;
        ctrl[k] = t.i0[x] / per;
    }
    MP_TexturePairWindows8(ctrl, base, 1);
    p->ctrl = ctrl, p->weights = weights, p->base = base;
    return true;
}

// The column step of the eight pixels from x (x a multiple of 8) of a biased line, as
// MP_TextureBlendColumns gives it.
OVERLAY_AVX2 inline __m256i overlayColumns8(const u16* line, const OverlayPairs8& p, int x) {
    const __m256i ctrl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.ctrl + x));
    const int base = p.base[x >> 3];
    __m256i ab;
    if (base >= 0) {
        const __m256i win = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + base)));
        ab = _mm256_shuffle_epi8(win, ctrl);
    } else {
        ab = _mm256_i32gather_epi32(reinterpret_cast<const int*>(line), ctrl, 2);
    }
    const __m256i wp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.weights + x));
    return _mm256_add_epi32(_mm256_srai_epi32(_mm256_madd_epi16(ab, wp), 14), _mm256_set1_epi32(32768));
}

// overlayColumns8 of N lines at once (the three channel lines, or two): the pixels' shuffle (or
// gather) indices, weights and window read once for all.
template <int N>
OVERLAY_AVX2 inline void overlayColumns8xN(const u16* const lines[N], const OverlayPairs8& p, int x, __m256i out[N]) {
    const __m256i ctrl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.ctrl + x));
    const __m256i wp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.weights + x));
    const int base = p.base[x >> 3];
    __m256i ab[N];
    if (base >= 0) {
        for (int j = 0; j < N; ++j)
            ab[j] = _mm256_shuffle_epi8(
                _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lines[j] + base))), ctrl);
    } else {
        for (int j = 0; j < N; ++j) ab[j] = _mm256_i32gather_epi32(reinterpret_cast<const int*>(lines[j]), ctrl, 2);
    }
    for (int j = 0; j < N; ++j)
        out[j] = _mm256_add_epi32(_mm256_srai_epi32(_mm256_madd_epi16(ab[j], wp), 14), _mm256_set1_epi32(32768));
}

// The 24 samples of eight pixels from in, scaled by the pixels' factors F and truncated; the
// pack saturates to 0..65535, which is the clamp while the products stay within 32-bit integers.
OVERLAY_AVX2 inline void overlayScale8(const u16* in, u16* out, __m256 F) {
    const __m256 f0 = _mm256_permutevar8x32_ps(F, _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2));
    const __m256 f1 = _mm256_permutevar8x32_ps(F, _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5));
    const __m256 f2 = _mm256_permutevar8x32_ps(F, _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7));
    const auto scaled = [&](int k, __m256 f) OVERLAY_AVX2 {
        const __m256i v = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * k)));
        return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(v), f));
    };
    const __m256i o0 = scaled(0, f0), o1 = scaled(1, f1), o2 = scaled(2, f2);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permute4x64_epi64(_mm256_packus_epi32(o0, o1), 0xD8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                     _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi32(o2, o2), 0xD8)));
}

// Byte shuffles that pick channel ch of sixteen RGB24 texels out of their 48 bytes: for each of
// the three 16-byte loads the bytes it holds (texel i's channel at byte 3 i + ch), the others 0.
struct OverlayChannelPicks {
    alignas(16) int8_t m[3][3][16];  // channel, load, byte
};
constexpr OverlayChannelPicks overlayMakeChannelPicks() {
    OverlayChannelPicks p{};
    for (int ch = 0; ch < 3; ++ch)
        for (int v = 0; v < 3; ++v)
            for (int i = 0; i < 16; ++i) {
                const int b = 3 * i + ch;
                p.m[ch][v][i] = (int8_t)(b / 16 == v ? b % 16 : -128);
            }
    return p;
}
inline constexpr OverlayChannelPicks kOverlayChannelPicks = overlayMakeChannelPicks();

// Channel ch of the sixteen texels whose bytes are the loads a, b, c, as 16-bit lanes.
OVERLAY_AVX2 inline __m256i overlayChannel16(__m128i a, __m128i b, __m128i c, int ch) {
    const auto pick = [ch](int v) OVERLAY_AVX2 {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(kOverlayChannelPicks.m[ch][v]));
    };
    return _mm256_cvtepu8_epi16(
        _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, pick(0)), _mm_shuffle_epi8(b, pick(1))), _mm_shuffle_epi8(c, pick(2))));
}

// The biased lines (MP_TextureLine<true> with one entry a texel) of channels First .. First + N - 1
// (lines[0 .. N - 1]) of the texel columns of t, rows r0 and r1 blended by fy (0..16384), sixteen entries a step from one
// load of each row's texels: both rows' samples side by side in each 32-bit lane (unpacked within
// each 128-bit lane), weighted by one multiply-add, packed back; the pad after each holds the
// bias.
template <int First, int N>
OVERLAY_AVX2 void overlayChannelLinesAVX2(const u8* r0, const u8* r1, int fy, const MP_TextureColumns& t,
                                          u16* const lines[N]) {
    const int n = t.hi - t.lo + 1;
    const u8* p0 = r0 + (size_t)t.lo * 3;
    const u8* p1 = r1 + (size_t)t.lo * 3;
    const __m256i weights = _mm256_set1_epi32((int)(((unsigned)fy << 16) | (unsigned)(16384 - fy)));
    const __m256i flip = _mm256_set1_epi16((short)MP_TextureLineBias);
    const auto load = [](const u8* p) OVERLAY_AVX2 { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    int k = 0;
    for (; k + 16 <= n; k += 16) {
        const u8* q0 = p0 + 3 * (size_t)k;
        const u8* q1 = p1 + 3 * (size_t)k;
        const __m128i a0 = load(q0), b0 = load(q0 + 16), c0 = load(q0 + 32);
        const __m128i a1 = load(q1), b1 = load(q1 + 16), c1 = load(q1 + 32);
        for (int l = 0; l < N; ++l) {
            const __m256i g0 = overlayChannel16(a0, b0, c0, First + l), g1 = overlayChannel16(a1, b1, c1, First + l);
            const __m256i lo = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(g0, g1), weights), 6);
            const __m256i hi = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(g0, g1), weights), 6);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(lines[l] + k),
                                _mm256_xor_si256(_mm256_packus_epi32(lo, hi), flip));
        }
    }
    const int gy = 16384 - fy;
    for (int l = 0; l < N; ++l) {
        const int ch = First + l;
        for (int e = k; e < n; ++e)
            lines[l][e] = (u16)(((p0[3 * e + ch] * gy + p1[3 * e + ch] * fy) >> 6) ^ MP_TextureLineBias);
        std::fill_n(lines[l] + n, MP_TextureLinePad, MP_TextureLineBias);
    }
}

// The vignette's biased line (MP_TextureLine<true> of the green) with AVX2.
OVERLAY_AVX2 void vignetteLineAVX2(const u8* r0, const u8* r1, int fy, const MP_TextureColumns& t, u16* line) {
    u16* const lines[1] = {line};
    overlayChannelLinesAVX2<1, 1>(r0, r1, fy, t, lines);
}

// The vignette's pixels 0 .. W - 8 k of a row from the biased line, eight at a time, for a
// strength V within -2 .. 2 (see vignetteRowPackedAVX512); returns the pixels done.
template <bool Neg>
OVERLAY_AVX2 int vignetteRowAVX2(const u16* line, const OverlayPairs8& t, const u16* in, u16* out, int W,
                                 float V) {
    const __m256 Vv = _mm256_set1_ps(V), one = _mm256_set1_ps(1.0f), scale = _mm256_set1_ps(1.0f / 65535.0f);
    const auto step = [&](int x, const u16* i, u16* o) OVERLAY_AVX2 {
        const __m256 g = _mm256_mul_ps(_mm256_cvtepi32_ps(overlayColumns8(line, t, x)), scale);
        __m256 F;
        if (!Neg) F = _mm256_sub_ps(_mm256_add_ps(_mm256_mul_ps(g, Vv), one), Vv);
        else
            F = _mm256_add_ps(
                _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(_mm256_set1_ps(2.0f), g), _mm256_set1_ps(-V)), one), Vv);
        overlayScale8(i, o, F);
    };
    // Sixteen pixels a step, each asking for the lines 2 KB ahead of its samples (the loads and
    // the destination's lines otherwise wait on the memory), then eight.
    int x = 0;
    for (; x + 16 <= W; x += 16, in += 48, out += 48) {
        MP_Avx2ReadAhead16(in, out);
        step(x, in, out);
        step(x + 8, in + 24, out + 24);
    }
    if (x + 8 <= W) {
        step(x, in, out);
        x += 8;
    }
    return x;
}

// The column reads of the running vignette's AVX2 rows; vignettePairsOfRun null when the rows
// are to read the table.
OverlayPairs8 vignettePairs8;
const i32* vignettePairsOfRun = nullptr;

template <bool Full>
void vignetteWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const MP_TextureColumns& t = MP_TextureColumnsOfRun;
    const MP_TextureColumns& rows = vignetteRowsOfRun;
    const int W = (int)c.width, tw = c.i[0];
    const u8* tex = reinterpret_cast<const u8*>(c.prepared);
    const float V = c.f[0];
    const bool wide = !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    const u32* packed = V >= -2.0f && V <= 2.0f ? vignettePackedOfRun : nullptr;
    // The AVX2 rows, which read the line biased too.
    const bool avx2 = !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && V >= -2.0f && V <= 2.0f &&
                      vignettePairsOfRun;
    // The packed rows read the line biased.
    const bool biased = (wide && packed) || avx2;
    const u16 flip = biased ? MP_TextureLineBias : 0;
    u16 line[MP_TextureLineTexels + MP_TextureLinePad];
    VignetteGreens greens;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const MP_TextureRow r = {tex + (size_t)(rows.i0[y] + rows.lo) * tw * 3,
                                 tex + (size_t)(rows.i1[y] + rows.lo) * tw * 3, rows.f[y],
                                 t.hi - t.lo + 1 <= MP_TextureLineTexels};
        if (r.line && wide && r.fy >= 0 && r.fy <= 16384) vignetteLineAVX512(greens, r, t, flip, line);
        else if (r.line && avx2 && r.fy >= 0 && r.fy <= 16384) vignetteLineAVX2(r.r0, r.r1, r.fy, t, line);
        else if (r.line && biased) MP_TextureLine<true>(r.r0, r.r1, r.fy, t, 1, 1, line, wide);
        else if (r.line) MP_TextureLine(r.r0, r.r1, r.fy, t, 1, 1, line, wide);
        int x = 0;
        if (wide && r.line) {
            if (packed) x = V < 0.0f ? vignetteRowPackedAVX512<true>(line, t, packed, in, out, W, V)
                                     : vignetteRowPackedAVX512<false>(line, t, packed, in, out, W, V);
            else x = vignetteRowAVX512(line, t, in, out, W, V);
            in += 3 * (size_t)x, out += 3 * (size_t)x;
        } else if (avx2 && r.line) {
            x = V < 0.0f ? vignetteRowAVX2<true>(line, vignettePairs8, in, out, W, V)
                         : vignetteRowAVX2<false>(line, vignettePairs8, in, out, W, V);
            in += 3 * (size_t)x, out += 3 * (size_t)x;
        }
        for (; x < W; ++x, in += 3, out += 3) {
            const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && w <= 0.0f) {
                overlayCopyBack(in, out);
                continue;
            }
            const int gi =
                r.line ? MP_TextureBlendColumns(line, t, x, 0, flip) : MP_TextureBlendDirect(r.r0, r.r1, r.fy, t, 1, 1, x, 0);
            const float f = vignetteFactor(gi, V);
            if (!Full) {
                for (int j = 0; j < 3; ++j) out[j] = vignetteSample(in[j], f, V);
                continue;
            }
            float e[3];
            for (int j = 0; j < 3; ++j) {
                const float o = in[j] * MP_SAMPLE_SCALE * f;
                e[j] = V >= 0.0f ? std::max(o, 0.0f) : std::min(o, 1.0f);
            }
            overlayStoreMixed(in, e, w, c, out);
        }
    }
}

// ---- Film frame ------------------------------------------------------------------------------
// Context: prepared the texture (i[0] x i[1]); f[0] intensity I. The column table reads the
// three channels (three line entries a texel).

inline float filmframeMix(int fi, u16 in, float I) {
    const float s = in * MP_SAMPLE_SCALE;
    return (float)fi * MP_U16_TO_F * s * I + (1.0f - I) * s;
}

MP_SAMPLER_AVX512 int filmframeRowAVX512(const u16* line, const MP_TextureColumns& t, const u16* in, u16* out, int W,
                                         float I) {
    const int W16 = W & ~15;
    const __m512 Iv = _mm512_set1_ps(I), rest = _mm512_set1_ps(1.0f - I), one = _mm512_set1_ps(1.0f);
    const __m512 scale = _mm512_set1_ps(MP_SAMPLE_SCALE), unit = _mm512_set1_ps(MP_U16_TO_F);
    const __m512 top = _mm512_set1_ps(65535.0f);
    for (int x = 0; x < W16; x += 16, in += 48, out += 48) {
        __m512i fi[3], s[3], o[3];
        MP_TextureColumns16<3>(line, t, x, fi);
        MP_LoadRGB48x16(in, s);
        for (int j = 0; j < 3; ++j) {
            const __m512 sv = _mm512_mul_ps(_mm512_cvtepi32_ps(s[j]), scale);
            const __m512 fr = _mm512_mul_ps(_mm512_cvtepi32_ps(fi[j]), unit);
            const __m512 e = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(fr, sv), Iv), _mm512_mul_ps(rest, sv));
            // MP_FrameToSample: clamped to 0..1 (not a number gives 0), times 65535.
            const __m512 v = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(e, _mm512_setzero_ps(), _CMP_GT_OQ),
                                                 _mm512_min_ps(e, one));
            o[j] = _mm512_cvttps_epi32(_mm512_mul_ps(v, top));
        }
        MP_StoreRGB48x16(out, o[0], o[1], o[2]);
    }
    return W16;
}

// The film frame's column reads in the order its rows load the samples: a 32-sample load
// spreads them over the low and high halves of each 128-bit lane, and each lane gets its own
// line entry pair (its pixel's columns plus its channel) and weight. Per load, `base` is the
// first line entry of a 64-entry window holding every pair of the load, the pairs then packed
// as offsets from it (the first in the low half), or -1 with the pairs packed as line indexes
// (gathered). The weights are pairs too: 16384 - w in the low half, w in the high. Samples past
// the row's end read entry 0 at weight 0.
struct FilmSampleColumns {
    const u32* pairs = nullptr;  // 32 per load: the low half's 16 lanes, then the high half's
    const u32* weights = nullptr;
    const i32* base = nullptr;
};
// The table of the running film frame (engine runs hold the engine guard); pairs null when the
// rows are to read the column table as it is.
FilmSampleColumns filmSamplesOfRun;

// Loads of 32 samples a row of `width` pixels has.
inline size_t filmSampleLoads(int width) { return ((size_t)width * 3 + 31) / 32; }

// Fills the table (storage for filmSampleLoads(width) loads: 32 pairs, 32 weight pairs and one
// base each) from t; false when a weight lies outside 0..16384, where the weight pairs would not
// fit a signed 16-bit half.
bool filmPackSamples(const MP_TextureColumns& t, int width, u32* pairs, u32* weights, i32* base) {
    const size_t loads = filmSampleLoads(width), samples = (size_t)width * 3;
    for (size_t m = 0; m < loads; ++m) {
        int e0[32], e1[32], w[32];
        int lo = 1 << 30, hi = -1;
        for (int h = 0; h < 2; ++h)
            for (int l = 0; l < 16; ++l) {
                const size_t s = 32 * m + 8 * (size_t)(l / 4) + 4 * (size_t)h + (size_t)(l % 4);
                const int k = 16 * h + l;
                if (s >= samples) {
                    e0[k] = e1[k] = -1, w[k] = 0;
                    continue;
                }
                const int x = (int)(s / 3), j = (int)(s % 3);
                if (t.f[x] < 0 || t.f[x] > 16384) return false;
                e0[k] = t.i0[x] + j, e1[k] = t.i1[x] + j, w[k] = t.f[x];
                lo = std::min(lo, std::min(e0[k], e1[k])), hi = std::max(hi, std::max(e0[k], e1[k]));
            }
        const int b = hi >= 0 && hi - lo < 64 ? lo : -1;
        base[m] = b;
        for (int k = 0; k < 32; ++k) {
            const int a0 = e0[k] < 0 ? 0 : e0[k] - (b < 0 ? 0 : b), a1 = e1[k] < 0 ? 0 : e1[k] - (b < 0 ? 0 : b);
            pairs[32 * m + k] = (u32)a0 | (u32)a1 << 16;
            weights[32 * m + k] = (u32)(16384 - w[k]) | (u32)w[k] << 16;
        }
    }
    return true;
}

// One 16-lane half of a load: the biased texture reads ab blended by columns with the weight
// pairs wp, mixed with the samples s, times 65535 and truncated.
MP_SAMPLER_AVX512 inline __m512i filmMix16(__m512i ab, __m512i wp, __m512 s, __m512 I, __m512 rest) {
    const __m512i gi = MP_TextureBlendBiased16(ab, wp);
    const __m512 fr = _mm512_mul_ps(_mm512_cvtepi32_ps(gi), _mm512_set1_ps(MP_U16_TO_F));
    const __m512 e = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(fr, s), I), _mm512_mul_ps(rest, s));
    return _mm512_cvttps_epi32(_mm512_mul_ps(e, _mm512_set1_ps(65535.0f)));
}

// The whole row through the sample table and the biased line, its last load masked to the
// row's samples (the table covers them: samples past the row's end read entry 0 at weight 0,
// and masked lanes are neither read nor written). The clamp to 0..1 before the scaling is left
// to the pack's saturation: the mix stays within 0 .. 1 and a little (not a number truncates to
// the lowest integer, which saturates to 0 as the clamp gives it). Each of the first aheadLines
// loads asks for the next 64 bytes from `ahead` (filmTextureAhead).
MP_SAMPLER_AVX512 int filmframeRowSamplesAVX512(const u16* line, const FilmSampleColumns& t, const u16* in, u16* out,
                                                int W, float I, const char* ahead, size_t aheadLines) {
    const size_t samples = (size_t)W * 3, loads = (samples + 31) / 32;
    const __m512 Iv = _mm512_set1_ps(I), rest = _mm512_set1_ps(1.0f - I), scale = _mm512_set1_ps(MP_SAMPLE_SCALE);
    const __m512i zero = _mm512_setzero_si512(), low = _mm512_set1_epi32(0xFFFF);
    for (size_t m = 0; m < loads; ++m) {
        const size_t n = std::min<size_t>(32, samples - 32 * m);
        const __mmask32 part = n == 32 ? ~(__mmask32)0 : (((__mmask32)1 << n) - 1);
        const __m512i v = n == 32 ? _mm512_loadu_si512(in + 32 * m) : _mm512_maskz_loadu_epi16(part, in + 32 * m);
        overlayReadAhead(in + 32 * m, out + 32 * m);
        if (m < aheadLines) _mm_prefetch(ahead + 64 * m, _MM_HINT_T0);
        const __m512 s[2] = {_mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_unpacklo_epi16(v, zero)), scale),
                             _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_unpackhi_epi16(v, zero)), scale)};
        const int b = t.base[m];
        __m512i o[2];
        if (b >= 0) {
            const __m512i lo = _mm512_loadu_si512(line + b), hi = _mm512_loadu_si512(line + b + 32);
            for (int h = 0; h < 2; ++h) {
                const __m512i ab = _mm512_permutex2var_epi16(lo, _mm512_loadu_si512(t.pairs + 32 * m + 16 * h), hi);
                o[h] = filmMix16(ab, _mm512_loadu_si512(t.weights + 32 * m + 16 * h), s[h], Iv, rest);
            }
        } else {
            for (int h = 0; h < 2; ++h) {
                const __m512i k = _mm512_loadu_si512(t.pairs + 32 * m + 16 * h);
                const __m512i a = _mm512_and_si512(MP_TextureGather32<2>(line, _mm512_and_si512(k, low)), low);
                const __m512i bb = _mm512_and_si512(MP_TextureGather32<2>(line, _mm512_srli_epi32(k, 16)), low);
                o[h] = filmMix16(_mm512_or_si512(a, _mm512_slli_epi32(bb, 16)),
                                 _mm512_loadu_si512(t.weights + 32 * m + 16 * h), s[h], Iv, rest);
            }
        }
        const __m512i r = _mm512_packus_epi32(o[0], o[1]);
        if (n == 32) _mm512_storeu_si512(out + 32 * m, r);
        else _mm512_mask_storeu_epi16(out + 32 * m, part, r);
    }
    return W;
}

// The texture row that row y + 1 (next) reads and row y (r) does not, asked for a line at a time
// while row y runs (its line is made from rows the caches would otherwise wait for): its lines
// from `ahead` on, none when there is no such row (last row of the band, or no line).
inline size_t filmTextureAhead(const MP_TextureRow& r, const MP_TextureRow& next, bool more,
                                  const MP_TextureColumns& t, const char** ahead) {
    *ahead = reinterpret_cast<const char*>(next.r1 + (size_t)t.lo * 3);
    if (!more || !next.line || next.r1 == r.r1 || next.r1 == r.r0) return 0;
    return ((size_t)(t.hi - t.lo + 1) * 3 + 127) / 64;
}

// ---- The film frame's AVX2 rows (processors without AVX-512, with FMA) ----
// Per lane of a group of eight samples of a row (pixel s / 3, channel s % 3 of its sample s) its
// two line entries e0, e1 and weight. Per group whose 128-bit halves each have their entries
// within eight from the half's own base (`halves`, low then high; `base` -2), the pairs come from
// one byte shuffle of those entries, each half loaded from its base; per group whose entries lie
// within the sixteen from `base` (0 or more), from byte shuffles of those entries (the first eight
// and the next eight, picked by bit 4 of the byte index); in the others (`base` -1) both entries
// are gathered. Per lane: `ctrl` the shuffle's four bytes (or e0 | e1 << 16 to gather at) and
// `weights` the pair 16384 - w, w.
struct FilmPairs8 {
    const i32* ctrl = nullptr;
    const i32* weights = nullptr;
    const i32* base = nullptr;
    const i32* halves = nullptr;
    bool halvesOnly = false;  // every group's base is -2 (the rows skip the test)
};
// The table of the running film frame's AVX2 rows; ctrl null when the rows read the column
// table.
FilmPairs8 filmPairsOfRun;

// The sample of lane k of group g in a row of `width` pixels. The sixteen-pixel steps load their
// 48 samples as three runs of sixteen words, each widened by _mm256_unpacklo/hi_epi16: a run's
// group pair holds its samples 0..3, 8..11 (first group) and 4..7, 12..15 (second), which the
// saturating pack puts back in order. A last eight-pixel step's three groups are in stored order.
inline size_t filmSampleOfLane(size_t g, int k, int width) {
    const size_t wide = 6 * (size_t)(width / 16);
    if (g >= wide) return 8 * g + (size_t)k;
    return 16 * (g / 2) + 4 * (g % 2) + (size_t)(k < 4 ? k : k + 4);
}

// Fills the table for the whole eight-pixel steps of a row of `width` pixels from t (storage for
// 3 width entries of ctrl and weights, 3 width / 8 bases and 3 width / 4 half bases); false when
// a weight lies outside 0..16384.
bool filmMakePairs8(const MP_TextureColumns& t, int width, i32* ctrl, i32* weights, i32* base, i32* halves) {
    const size_t samples = 3 * (size_t)(width & ~7);
    for (size_t g = 0; g < samples / 8; ++g) {
        int e0[8], e1[8], lo = 1 << 30, hi = -1;
        for (int k = 0; k < 8; ++k) {
            const size_t s = filmSampleOfLane(g, k, width);
            const int x = (int)(s / 3), j = (int)(s % 3);
            if (t.f[x] < 0 || t.f[x] > 16384) return false;
            e0[k] = t.i0[x] + j, e1[k] = t.i1[x] + j;
            weights[8 * g + k] = (16384 - t.f[x]) | t.f[x] << 16;
            lo = std::min(lo, std::min(e0[k], e1[k])), hi = std::max(hi, std::max(e0[k], e1[k]));
        }
        int hlo[2] = {1 << 30, 1 << 30}, hhi[2] = {-1, -1};
        for (int k = 0; k < 8; ++k) {
            const int h = k / 4;
            hlo[h] = std::min(hlo[h], std::min(e0[k], e1[k])), hhi[h] = std::max(hhi[h], std::max(e0[k], e1[k]));
        }
        if (hhi[0] - hlo[0] < 8 && hhi[1] - hlo[1] < 8) {
            base[g] = -2, halves[2 * g] = hlo[0], halves[2 * g + 1] = hlo[1];
            for (int k = 0; k < 8; ++k) {
                const int a = 2 * (e0[k] - hlo[k / 4]), b = 2 * (e1[k] - hlo[k / 4]);
                ctrl[8 * g + k] = a | (a + 1) << 8 | b << 16 | (b + 1) << 24;
            }
            continue;
        }
        halves[2 * g] = halves[2 * g + 1] = 0;
        base[g] = hi - lo < 16 ? lo : -1;
        for (int k = 0; k < 8; ++k) {
            if (base[g] < 0) {
                ctrl[8 * g + k] = (i32)((u32)e0[k] | (u32)e1[k] << 16);
                continue;
            }
            const int a = 2 * (e0[k] - lo), b = 2 * (e1[k] - lo);
            ctrl[8 * g + k] = a | (a + 1) << 8 | b << 16 | (b + 1) << 24;
        }
    }
    return true;
}

// The row's biased line (MP_TextureLine<true> of all three channels) with AVX2; the pad after it
// holds the bias.
OVERLAY_AVX2 void filmLineAVX2(const u8* r0, const u8* r1, int fy, const MP_TextureColumns& t, u16* line) {
    const int n = MP_TextureLineBiasedAVX2(r0, r1, fy, t, line);
    std::fill_n(line + n, MP_TextureLinePad, MP_TextureLineBias);
}

#define FILM_AVX2_FMA __attribute__((target("avx2,fma"), always_inline)) inline

// The rows' constants. The samples and the frame's colours are taken as words under the exponent
// of 1 scaled in one fused operation (MP_Avx2ScaledWordsLo/Hi): the same floats as their
// conversion times MP_SAMPLE_SCALE and MP_U16_TO_F.
struct FilmLanes {
    __m256 I, rest, top, sampleScale, unitScale;
    __m256i low, unitWord;
};

// The frame's colours of group g, as filmframeMix's (float)fi x MP_U16_TO_F: the blend by columns
// of the biased line entries plus 32768 (0..65280), set under the exponent of 1 by the same add.
template <bool HalvesOnly>
FILM_AVX2_FMA __m256 filmColours8(const u16* line, const FilmPairs8& t, size_t g, const FilmLanes& k) {
    const __m256i ctrl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.ctrl + 8 * g));
    const int base = HalvesOnly ? -2 : t.base[g];
    __m256i ab;
    if (__builtin_expect(base == -2, 1)) {
        const __m128i h0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + t.halves[2 * g]));
        const __m128i h1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + t.halves[2 * g + 1]));
        ab = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(h0), h1, 1), ctrl);
    } else if (base >= 0) {
        const __m256i w0 = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + base)));
        const __m256i w1 =
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + base + 8)));
        ab = _mm256_blendv_epi8(_mm256_shuffle_epi8(w0, ctrl), _mm256_shuffle_epi8(w1, ctrl),
                                _mm256_slli_epi16(ctrl, 3));
    } else {
        const __m256i a = _mm256_and_si256(
            _mm256_i32gather_epi32(reinterpret_cast<const int*>(line), _mm256_and_si256(ctrl, k.low), 2), k.low);
        const __m256i b = _mm256_i32gather_epi32(reinterpret_cast<const int*>(line), _mm256_srli_epi32(ctrl, 16), 2);
        ab = _mm256_or_si256(a, _mm256_slli_epi32(b, 16));
    }
    const __m256i fi = _mm256_add_epi32(
        _mm256_srai_epi32(_mm256_madd_epi16(ab, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.weights + 8 * g))),
                          14),
        k.unitWord);
    return _mm256_fmsub_ps(_mm256_castsi256_ps(fi), k.unitScale, k.unitScale);
}

// filmframeMix of eight samples sv (scaled) with colours fr, times 65535 and truncated.
FILM_AVX2_FMA __m256i filmMix8(__m256 fr, __m256 sv, const FilmLanes& k) {
    const __m256 e = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(fr, sv), k.I), _mm256_mul_ps(k.rest, sv));
    return _mm256_cvttps_epi32(_mm256_mul_ps(e, k.top));
}

// Pixels 0 .. W - 8 k of a row through the pair table and the biased line, sixteen at a time
// (three runs of sixteen samples), then eight (three groups of eight samples); returns the pixels
// done. I lies in 0..1 (the rows clamp it): the mix stays within 0 .. 1 and a rounding step, so
// MP_FrameToSample's clamp is the pack's saturation (a product just above 65535 truncates to
// 65535 either way). Each of the first aheadLines sixteen-pixel steps asks for the next 64 bytes
// from `ahead` (filmTextureAhead: the texture row the next picture row's line needs first).
// HalvesOnly: every group of the table has the halves form (FilmPairs8::halvesOnly), so the steps
// neither read nor test the bases; the sixteen-pixel step is written out whole.
template <bool HalvesOnly>
__attribute__((target("avx2,fma"))) int filmframeRowAVX2(const u16* line, const FilmPairs8& table, const u16* in,
                                                         u16* out, int W, float I, const char* ahead,
                                                         size_t aheadLines) {
    const FilmPairs8 t = table;  // held in registers (the stores could alias the run's table)
    FilmLanes k;
    k.I = _mm256_set1_ps(I), k.rest = _mm256_set1_ps(1.0f - I), k.top = _mm256_set1_ps(65535.0f);
    k.sampleScale = MP_Avx2WordScaleOf(MP_SAMPLE_SCALE), k.unitScale = MP_Avx2WordScaleOf(MP_U16_TO_F);
    k.low = _mm256_set1_epi32(0xFFFF), k.unitWord = _mm256_set1_epi32(0x3f800000 + 32768);
    int x = 0;
    for (; x + 16 <= W; x += 16) {
        const u16* i = in + 3 * (size_t)x;
        u16* o = out + 3 * (size_t)x;
        MP_Avx2ReadAhead16(i, o);
        if ((size_t)x / 16 < aheadLines) _mm_prefetch(ahead + 4 * (size_t)x, _MM_HINT_T0);
        const size_t g = 3 * (size_t)x / 8;
        // The step's six colour groups first: their chains (table, line reads, blend) start
        // before the samples' mixes take the multiply pipes.
        __m256 fr[6];
#pragma GCC unroll 6
        for (int m = 0; m < 6; ++m) fr[m] = filmColours8<HalvesOnly>(line, t, g + m, k);
#pragma GCC unroll 3
        for (int m = 0; m < 3; ++m) {
            const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(i + 16 * m));
            const __m256 svLo = MP_Avx2ScaledWordsLo(w, k.sampleScale), svHi = MP_Avx2ScaledWordsHi(w, k.sampleScale);
            const __m256i lo = filmMix8(fr[2 * m], svLo, k);
            const __m256i hi = filmMix8(fr[2 * m + 1], svHi, k);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 16 * m), _mm256_packus_epi32(lo, hi));
        }
    }
    if (x + 8 <= W) {
        const u16* i = in + 3 * (size_t)x;
        u16* o = out + 3 * (size_t)x;
        const size_t g = 3 * (size_t)x / 8;
        const __m256i one = _mm256_set1_epi32(0x3f800000);
        __m256i r[3];
        for (int m = 0; m < 3; ++m) {
            const __m256i w = _mm256_or_si256(
                _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(i + 8 * m))), one);
            const __m256 sv = _mm256_fmsub_ps(_mm256_castsi256_ps(w), k.sampleScale, k.sampleScale);
            r[m] = filmMix8(filmColours8<HalvesOnly>(line, t, g + (size_t)m, k), sv, k);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o),
                            _mm256_permute4x64_epi64(_mm256_packus_epi32(r[0], r[1]), 0xD8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16),
                         _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi32(r[2], r[2]), 0xD8)));
        x += 8;
    }
    return x;
}

template <bool Full>
void filmframeWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const MP_TextureColumns& t = MP_TextureColumnsOfRun;
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const u8* tex = reinterpret_cast<const u8*>(c.prepared);
    const float I = Full ? c.f[0] : MP_ClampF(c.f[0], 0.0f, 1.0f);
    const bool wide = !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    // The rows through the sample table read the line biased.
    const bool avx2 = !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && filmPairsOfRun.ctrl;
    const bool biased = (wide && filmSamplesOfRun.pairs) || avx2;
    const u16 flip = biased ? MP_TextureLineBias : 0;
    u16 line[3 * MP_TextureLineTexels + MP_TextureLinePad];
    const auto rowAt = [&](int y) { return MP_TextureRowAt(tex, tw, th, (float)y / (float)H * (float)th, t); };
    MP_TextureRow next = rowAt((int)job.ystart);
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const MP_TextureRow r = next;
        const bool more = y + 1 < (int)job.yend;
        if (more) next = rowAt(y + 1);
        if (r.line && avx2) filmLineAVX2(r.r0, r.r1, r.fy, t, line);
        else if (r.line && biased) MP_TextureLine<true>(r.r0, r.r1, r.fy, t, 3, 0, line, wide);
        else if (r.line) MP_TextureLine(r.r0, r.r1, r.fy, t, 3, 0, line, wide);
        int x = 0;
        if (avx2 && r.line) {
            const char* ahead;
            const size_t aheadLines = filmTextureAhead(r, next, more, t, &ahead);
            x = filmPairsOfRun.halvesOnly
                    ? filmframeRowAVX2<true>(line, filmPairsOfRun, in, out, W, I, ahead, aheadLines)
                    : filmframeRowAVX2<false>(line, filmPairsOfRun, in, out, W, I, ahead, aheadLines);
            in += 3 * (size_t)x, out += 3 * (size_t)x;
        }
        if (wide && r.line) {
            const char* ahead;
            const size_t aheadLines = filmTextureAhead(r, next, more, t, &ahead);
            x = filmSamplesOfRun.pairs
                    ? filmframeRowSamplesAVX512(line, filmSamplesOfRun, in, out, W, I, ahead, aheadLines)
                    : filmframeRowAVX512(line, t, in, out, W, I);
            in += 3 * (size_t)x, out += 3 * (size_t)x;
        }
        for (; x < W; ++x, in += 3, out += 3) {
            const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && w <= 0.0f) {
                overlayCopyBack(in, out);
                continue;
            }
            float e[3];
            for (int j = 0; j < 3; ++j) {
                const int fi = r.line ? MP_TextureBlendColumns(line, t, x, j, flip)
                                      : MP_TextureBlendDirect(r.r0, r.r1, r.fy, t, 3, 0, x, j);
                e[j] = filmframeMix(fi, in[j], I);
            }
            if (!Full) {
                for (int j = 0; j < 3; ++j) out[j] = MP_FrameToSample(e[j]);
                continue;
            }
            overlayStoreMixed(in, e, w, c, out);
        }
    }
}

// ---- Double exposure -------------------------------------------------------------------------
// Context: prepared the 8-bit texture (i[0] x i[1]); f[0] intensity I, f[1] contrast K, f[2]
// saturation shift, f[3], f[4] position; MP_CurveLUT the masking curve of slot 5.

// The texture colour of one pixel (line entries 0..65280) with its saturation shifted.
inline void doubleTexture(const int ti[3], float shift, float t[3]) {
    for (int j = 0; j < 3; ++j) t[j] = (float)ti[j] * MP_U16_TO_F;
    float hue, sat, val;
    MP_TextureToHSV(t[0], t[1], t[2], &hue, &sat, &val);
    MP_TextureFromHSV(hue, MP_ClampF(sat + shift, 0.001f, 1.0f), val, t);
}

MP_SAMPLER_AVX512 int doubleRowAVX512(const u16* line, const MP_TextureColumns& t, const MP_FilterJobContext& c,
                                      const u16* in, u16* out, int W) {
    const Params* p = c.params;
    const int W16 = W & ~15;
    const __m512 one = _mm512_set1_ps(1.0f), zero = _mm512_setzero_ps(), half = _mm512_set1_ps(0.5f);
    const __m512 I = _mm512_set1_ps(c.f[0]), rest = _mm512_set1_ps(1.0f - c.f[0]), K = _mm512_set1_ps(c.f[1]);
    const __m512 shift = _mm512_set1_ps(c.f[2]), least = _mm512_set1_ps(0.001f);
    const __m512 scale = _mm512_set1_ps(MP_SAMPLE_SCALE), unit = _mm512_set1_ps(MP_U16_TO_F);
    const __m512 top = _mm512_set1_ps(65535.0f);
    const __m512 lumr = _mm512_set1_ps(p->lumr), lumg = _mm512_set1_ps(p->lumg), lumb = _mm512_set1_ps(p->lumb);
    for (int x = 0; x < W16; x += 16, in += 48, out += 48) {
        __m512i ti[3], si[3], o[3];
        MP_TextureColumns16<3>(line, t, x, ti);
        MP_LoadRGB48x16(in, si);
        __m512 sv[3], tv[3];
        for (int j = 0; j < 3; ++j) {
            sv[j] = _mm512_mul_ps(_mm512_cvtepi32_ps(si[j]), scale);
            tv[j] = _mm512_mul_ps(_mm512_cvtepi32_ps(ti[j]), unit);
        }
        const __m512 L = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(lumr, sv[0]), _mm512_mul_ps(lumg, sv[1])),
                                       _mm512_mul_ps(lumb, sv[2]));
        const __m512i li = _mm512_and_si512(_mm512_cvttps_epi32(_mm512_mul_ps(L, top)), _mm512_set1_epi32(0xFFFF));
        const __m512 m = MP_TextureGatherFloats(MP_CurveLUT, li), m1 = _mm512_sub_ps(one, m);
        __m512 h, sat, val;
        MP_TextureToHSV16(tv[0], tv[1], tv[2], &h, &sat, &val);
        // MP_ClampF(sat + shift, 0.001, 1)
        sat = _mm512_add_ps(sat, shift);
        sat = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(least, sat, _CMP_GT_OQ),
                                   _mm512_mask_blend_ps(_mm512_cmp_ps_mask(sat, one, _CMP_GT_OQ), sat, one), least);
        MP_TextureFromHSV16(h, sat, val, tv);
        for (int j = 0; j < 3; ++j) {
            const __m512 ct = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(tv[j], half), K), half);
            __m512 mix = _mm512_add_ps(_mm512_mul_ps(rest, sv[j]), _mm512_mul_ps(I, ct));
            // MP_ClampF(mix, 0, 1)
            mix = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(zero, mix, _CMP_GT_OQ),
                                       _mm512_mask_blend_ps(_mm512_cmp_ps_mask(mix, one, _CMP_GT_OQ), mix, one), zero);
            const __m512 e = _mm512_add_ps(_mm512_mul_ps(m1, sv[j]), _mm512_mul_ps(m, mix));
            o[j] = _mm512_cvttps_epi32(_mm512_mul_ps(e, top));
        }
        MP_StoreRGB48x16(out, o[0], o[1], o[2]);
    }
    return W16;
}

// Channel j of pixel x from the biased channel lines (one entry a texel) of a table of three
// entries a texel: MP_TextureBlendColumns of the three-entry line, the same integers.
inline int overlayBlendChannelLines(const u16* const lines[], const MP_TextureColumns& t, int x, int j) {
    return ((lines[j][t.i0[x] / 3] ^ MP_TextureLineBias) * (16384 - t.f[x]) +
            (lines[j][t.i1[x] / 3] ^ MP_TextureLineBias) * t.f[x]) >>
           14;
}

// Channel j of pixel x in the per-pixel loops of a row r: from the channel lines where the AVX2
// rows made them (rows8), else from the row's line where it fits, else from the texture rows.
inline int overlayTexelChannel(bool rows8, const u16* const lines[], const u16* line, const MP_TextureRow& r,
                               const MP_TextureColumns& t, int x, int j) {
    return rows8    ? overlayBlendChannelLines(lines, t, x, j)
           : r.line ? MP_TextureBlendColumns(line, t, x, j)
                    : MP_TextureBlendDirect(r.r0, r.r1, r.fy, t, 3, 0, x, j);
}

// ---- The double exposure's AVX2 rows (processors without AVX-512) ----

// Whether the running double exposure's masking curve holds one value everywhere (then the
// rows take that value instead of each pixel's entry); set only where the AVX2 rows run.
bool doubleCurveFlatOfRun = false;
// The column reads of the running double exposure's AVX2 rows; doublePairsOfRun null when the
// rows are to read the table.
OverlayPairs8 doublePairs8;
const i32* doublePairsOfRun = nullptr;
// The pairs of the block of eight that ends the AVX2 rows (overlayMakeTailPairs8);
// doubleTailOfRun null when the rows leave their last pixels to the per-pixel loop.
OverlayPairs8 doubleTail8;
const i32* doubleTailOfRun = nullptr;

// The run's constants of the double exposure's AVX2 rows.
struct DoubleLanes8 {
    __m256 one, zero, half, I, rest, K, shift, least, scale, unit, top, lumr, lumg, lumb, m;
    __m256i low;
};

// How the rows take the masking curve: each pixel's entry, one value everywhere, or 1 everywhere.
// WholePacked: 1 everywhere, and the mixes bounded well inside the 32-bit conversion, so that the
// clamp to 0 .. 1 is left to the store's saturating pack.
enum class DoubleCurve { PerPixel, Flat, Whole, WholePacked };

// One step of N blocks of eight pixels from x, each stage taken for all N before the next: the
// blocks' chains (three divisions each) overlap instead of each waiting on the one before. The
// run's shortcuts are template arguments, so that the loop holds no test of them.
template <int N, DoubleCurve Curve, bool KeepSat, bool UnitContrast>
OVERLAY_AVX2 __attribute__((always_inline)) inline void doubleSteps(const DoubleLanes8& k, const u16* const lines[3],
                                                                   const OverlayPairs8& t, const u16* in, u16* out,
                                                                   int x) {
    static_assert(N == 1 || N % 2 == 0, "one block of eight pixels or groups of sixteen of the split loads");
    __m256 sv[N][3], tv[N][3], m[N], h[N], sat[N], val[N];
    __m256i o[N][3];
    if constexpr (N != 1) {
        // Groups of sixteen pixels from the split loads: of group g, block 2 g holds pixels 0..3
        // and 8..11, block 2 g + 1 pixels 4..7 and 12..15, and the column steps of the two
        // groups of eight are put in the same order.
        for (int g = 0; g < N / 2; ++g) {
            const u16* pin = in + 48 * (size_t)g;
            MP_Avx2ReadAhead16(pin, out + 48 * (size_t)g);
            __m256i s16[3], c0[3], c1[3];
            MP_Avx2LoadRGB48x16(pin, &s16[0], &s16[1], &s16[2]);
            overlayColumns8xN<3>(lines, t, x + 16 * g, c0);
            overlayColumns8xN<3>(lines, t, x + 16 * g + 8, c1);
            const __m256i zero = _mm256_setzero_si256();
            for (int j = 0; j < 3; ++j) {
                sv[2 * g][j] = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_unpacklo_epi16(s16[j], zero)), k.scale);
                sv[2 * g + 1][j] = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_unpackhi_epi16(s16[j], zero)), k.scale);
                tv[2 * g][j] =
                    _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_permute2x128_si256(c0[j], c1[j], 0x20)), k.unit);
                tv[2 * g + 1][j] =
                    _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_permute2x128_si256(c0[j], c1[j], 0x31)), k.unit);
            }
        }
    } else {
        MP_Avx2ReadAhead16(in, out);
        __m256i si[3], ti[3];
        MP_Avx2LoadRGB48(in, &si[0], &si[1], &si[2]);
        overlayColumns8xN<3>(lines, t, x, ti);
        for (int j = 0; j < 3; ++j) {
            sv[0][j] = _mm256_mul_ps(_mm256_cvtepi32_ps(si[j]), k.scale);
            tv[0][j] = _mm256_mul_ps(_mm256_cvtepi32_ps(ti[j]), k.unit);
        }
    }
    if constexpr (Curve == DoubleCurve::PerPixel) {
        alignas(32) i32 idx[8];
        for (int b = 0; b < N; ++b) {
            const __m256 L = _mm256_add_ps(
                _mm256_add_ps(_mm256_mul_ps(k.lumr, sv[b][0]), _mm256_mul_ps(k.lumg, sv[b][1])),
                _mm256_mul_ps(k.lumb, sv[b][2]));
            _mm256_store_si256(reinterpret_cast<__m256i*>(idx),
                               _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(L, k.top)), k.low));
            m[b] = _mm256_setr_ps(MP_CurveLUT[idx[0]], MP_CurveLUT[idx[1]], MP_CurveLUT[idx[2]], MP_CurveLUT[idx[3]],
                                  MP_CurveLUT[idx[4]], MP_CurveLUT[idx[5]], MP_CurveLUT[idx[6]], MP_CurveLUT[idx[7]]);
        }
    } else {
        for (int b = 0; b < N; ++b) m[b] = k.m;
    }
    for (int b = 0; b < N; ++b) MP_TexelToHSV8(tv[b][0], tv[b][1], tv[b][2], &h[b], &sat[b], &val[b]);
    for (int b = 0; b < N; ++b) {
        // MP_ClampF(sat + shift, 0.001, 1)
        if constexpr (!KeepSat) sat[b] = _mm256_add_ps(sat[b], k.shift);
        sat[b] = _mm256_max_ps(k.least, _mm256_min_ps(k.one, sat[b]));
    }
    for (int b = 0; b < N; ++b) MP_TexelFromHSV8(h[b], sat[b], val[b], tv[b]);
    for (int b = 0; b < N; ++b) {
        const __m256 m1 = _mm256_sub_ps(k.one, m[b]);
        for (int j = 0; j < 3; ++j) {
            const __m256 d = _mm256_sub_ps(tv[b][j], k.half);
            const __m256 ct = _mm256_add_ps(UnitContrast ? d : _mm256_mul_ps(d, k.K), k.half);
            __m256 mix = _mm256_add_ps(_mm256_mul_ps(k.rest, sv[b][j]), _mm256_mul_ps(k.I, ct));
            if constexpr (Curve == DoubleCurve::WholePacked) {
                // |mix| < 2^15: the truncated product is below 0 exactly where the clamp gives 0
                // (0 .. -1 truncates to 0), above 65535 exactly where it gives 1, and NaN, which
                // the clamp keeps, converts to INT_MIN: the pack's 0 .. 65535 gives the same
                // samples.
                o[b][j] = _mm256_cvttps_epi32(_mm256_mul_ps(mix, k.top));
                continue;
            }
            // MP_ClampF(mix, 0, 1)
            mix = _mm256_max_ps(k.zero, _mm256_min_ps(k.one, mix));
            if constexpr (Curve == DoubleCurve::Whole) {
                // The products lie in 0 .. 65535 (NaN converts to INT_MIN), where the store's
                // saturating pack gives the low 16 bits.
                o[b][j] = _mm256_cvttps_epi32(_mm256_mul_ps(mix, k.top));
            } else {
                const __m256 e = _mm256_add_ps(_mm256_mul_ps(m1, sv[b][j]), _mm256_mul_ps(m[b], mix));
                o[b][j] = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(e, k.top)), k.low);
            }
        }
    }
    if constexpr (N != 1) {
        for (int g = 0; g < N / 2; ++g)
            MP_Avx2StoreRGB48x16(out + 48 * (size_t)g, o[2 * g][0], o[2 * g + 1][0], o[2 * g][1], o[2 * g + 1][1],
                                 o[2 * g][2], o[2 * g + 1][2]);
    } else {
        MP_Avx2StoreRGB48(out, o[0][0], o[0][1], o[0][2]);
    }
}

template <DoubleCurve Curve, bool KeepSat, bool UnitContrast>
OVERLAY_AVX2 int doubleRowsOf8(const DoubleLanes8& k, const u16* const lines[3], const OverlayPairs8& t,
                               const u16* in, u16* out, int W) {
    int x = 0;
    for (; x + 32 <= W; x += 32, in += 96, out += 96) doubleSteps<4, Curve, KeepSat, UnitContrast>(k, lines, t, in, out, x);
    for (; x + 16 <= W; x += 16, in += 48, out += 48) doubleSteps<2, Curve, KeepSat, UnitContrast>(k, lines, t, in, out, x);
    for (; x + 8 <= W; x += 8, in += 24, out += 24) doubleSteps<1, Curve, KeepSat, UnitContrast>(k, lines, t, in, out, x);
    return x;
}

// Pixels 0 .. W - 8 k of a row through the pair table and the three biased channel lines, eight
// at a time, lane by lane in the per-pixel loop's float order (MP_ClampF's comparisons as
// selects, so that NaN stays NaN as there); returns the pixels done. The samples are the low 16
// bits of the truncated products, as the conversion of the loop gives them. Flat: the curve
// holds MP_CurveLUT[0] everywhere, which is every pixel's entry. Exact shortcuts of the run's
// settings:
// - MP_ClampF(v, lo, hi), lo > v ? lo : (v > hi ? hi : v), is max(lo, min(hi, v)) with the
//   operand order of the vector minimum and maximum (hi < v ? hi : v, then lo > .. ? lo : ..),
//   NaN included.
// - A saturation shift of 0 (either sign) leaves the saturation as it is: it is never -0 (c / mx
//   of positive numbers, or +0 where black).
// - A contrast of 1 leaves the difference as it is (times 1 is exact).
// - A flat curve of 1: (1 - 1) s + 1 mix is +0 + mix, which is mix but where mix is -0 (then
//   +0); both truncate to the sample 0, and NaN stays NaN.
OVERLAY_AVX2 int doubleRowAVX2(const u16* const lines[3], const OverlayPairs8& t, const MP_FilterJobContext& c,
                               const u16* in, u16* out, int W, bool flat) {
    const Params* p = c.params;
    DoubleLanes8 k;
    k.one = _mm256_set1_ps(1.0f), k.zero = _mm256_setzero_ps(), k.half = _mm256_set1_ps(0.5f);
    k.I = _mm256_set1_ps(c.f[0]), k.rest = _mm256_set1_ps(1.0f - c.f[0]), k.K = _mm256_set1_ps(c.f[1]);
    k.shift = _mm256_set1_ps(c.f[2]), k.least = _mm256_set1_ps(0.001f);
    k.scale = _mm256_set1_ps(MP_SAMPLE_SCALE), k.unit = _mm256_set1_ps(MP_U16_TO_F);
    k.top = _mm256_set1_ps(65535.0f);
    k.lumr = _mm256_set1_ps(p->lumr), k.lumg = _mm256_set1_ps(p->lumg), k.lumb = _mm256_set1_ps(p->lumb);
    k.m = _mm256_set1_ps(MP_CurveLUT[0]);
    k.low = _mm256_set1_epi32(0xFFFF);
    const bool keepSat = c.f[2] == 0.0f, unitContrast = c.f[1] == 1.0f;
    // The texture colours lie in 0 .. 1 and the picture's samples too, so |mix| is at most
    // |1 - I| + |I| (|K| / 2 + 1 / 2) but for a few roundings; false for NaN and infinities.
    const float I = c.f[0], K = c.f[1];
    const bool bounded = std::fabs(1.0f - I) + std::fabs(I) * (0.5f * std::fabs(K) + 0.5f) < 1024.0f;
    const DoubleCurve curve = !flat                   ? DoubleCurve::PerPixel
                              : MP_CurveLUT[0] != 1.0f ? DoubleCurve::Flat
                              : bounded                ? DoubleCurve::WholePacked
                                                       : DoubleCurve::Whole;
    using RowsFn = int (*)(const DoubleLanes8&, const u16* const*, const OverlayPairs8&, const u16*, u16*, int);
    static constexpr RowsFn rows[4][2][2] = {
        {{doubleRowsOf8<DoubleCurve::PerPixel, false, false>, doubleRowsOf8<DoubleCurve::PerPixel, false, true>},
         {doubleRowsOf8<DoubleCurve::PerPixel, true, false>, doubleRowsOf8<DoubleCurve::PerPixel, true, true>}},
        {{doubleRowsOf8<DoubleCurve::Flat, false, false>, doubleRowsOf8<DoubleCurve::Flat, false, true>},
         {doubleRowsOf8<DoubleCurve::Flat, true, false>, doubleRowsOf8<DoubleCurve::Flat, true, true>}},
        {{doubleRowsOf8<DoubleCurve::Whole, false, false>, doubleRowsOf8<DoubleCurve::Whole, false, true>},
         {doubleRowsOf8<DoubleCurve::Whole, true, false>, doubleRowsOf8<DoubleCurve::Whole, true, true>}},
        {{doubleRowsOf8<DoubleCurve::WholePacked, false, false>, doubleRowsOf8<DoubleCurve::WholePacked, false, true>},
         {doubleRowsOf8<DoubleCurve::WholePacked, true, false>, doubleRowsOf8<DoubleCurve::WholePacked, true, true>}},
    };
    return rows[(int)curve][keepSat][unitContrast](k, lines, t, in, out, W);
}

template <bool Full>
void doubleWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const MP_TextureColumns& t = MP_TextureColumnsOfRun;
    const Params* p = c.params;
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const u8* tex = reinterpret_cast<const u8*>(c.prepared);
    const float I = c.f[0], K = c.f[1];
    const bool wide = !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    // The AVX2 rows, which read the three channel lines.
    const bool avx2 = !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && doublePairsOfRun;
    // The three-entry line, or the three channel lines each with its pad.
    u16 line[3 * (MP_TextureLineTexels + MP_TextureLinePad)];
    u16* const lines[3] = {line, line + MP_TextureLineTexels + MP_TextureLinePad,
                           line + 2 * (MP_TextureLineTexels + MP_TextureLinePad)};
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float v = ((float)y / (float)H * 0.5f + (1.0f - c.f[4]) * 0.5f) * (float)th;
        const MP_TextureRow r = MP_TextureRowAt(tex, tw, th, v, t);
        const bool rows8 = avx2 && r.line && r.fy >= 0 && r.fy <= 16384;
        if (rows8) overlayChannelLinesAVX2<0, 3>(r.r0, r.r1, r.fy, t, lines);
        else if (r.line) MP_TextureLine(r.r0, r.r1, r.fy, t, 3, 0, line, wide);
        int x = 0;
        if (wide && r.line) {
            x = doubleRowAVX512(line, t, c, in, out, W);
            in += 3 * (size_t)x, out += 3 * (size_t)x;
        } else if (rows8) {
            x = doubleRowAVX2(lines, doublePairs8, c, in, out, W, doubleCurveFlatOfRun);
            in += 3 * (size_t)x, out += 3 * (size_t)x;
            if (doubleTailOfRun && x < W) {
                // The last W % 8 pixels as one block in a padded copy (the pad repeats the last
                // pixel; its samples are not stored), read whole before the row's samples are
                // written (the same buffer when in place).
                const int n = W - x;
                u16 tin[24], tout[24];
                for (int i = 0; i < 8; ++i)
                    for (int j = 0; j < 3; ++j) tin[3 * i + j] = in[3 * std::min(i, n - 1) + j];
                doubleRowAVX2(lines, doubleTail8, c, tin, tout, 8, doubleCurveFlatOfRun);
                std::copy_n(tout, 3 * n, out);
                continue;
            }
        }
        for (; x < W; ++x, in += 3, out += 3) {
            const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && w <= 0.0f) {
                overlayCopyBack(in, out);
                continue;
            }
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float L = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
            const float m = MP_CurveLUT[(int)(L * 65535.0f) & 0xFFFF];
            int ti[3];
            for (int j = 0; j < 3; ++j) ti[j] = overlayTexelChannel(rows8, lines, line, r, t, x, j);
            float tc[3];
            doubleTexture(ti, c.f[2], tc);
            float e[3];
            for (int j = 0; j < 3; ++j) {
                const float ct = (tc[j] - 0.5f) * K + 0.5f;
                float mix = (1.0f - I) * s[j] + I * ct;
                if (!Full) mix = MP_ClampF(mix, 0.0f, 1.0f);
                e[j] = (1.0f - m) * s[j] + m * mix;
            }
            if (!Full) {
                for (int j = 0; j < 3; ++j) out[j] = (u16)(e[j] * 65535.0f);
                continue;
            }
            for (int j = 0; j < 3; ++j) e[j] = std::min(e[j], 1.0f);
            MP_FrameFinalMix(s, e, 1.0f, w, c);
            for (int j = 0; j < 3; ++j) out[j] = (u16)(e[j] * 65535.0f);
        }
    }
}

// ---- Projection ------------------------------------------------------------------------------
// Context: prepared the surface (i[0] x i[1]); f[0] exposure e, f[1] perspective P, i[2] mirror.

// The surface is read at (x / W x tw, y / H x th): red and green through the column table
// and the row lines.

// The projected colour of one pixel from its surface red and green (line entries 0..65280).
inline void projectionColour(const MP_FilterJobContext& c, float fx, float fy, const int ti[2], float f[3]) {
    const int W = (int)c.width, H = (int)c.height;
    const float e = c.f[0], P = c.f[1];
    const float t[2] = {(float)ti[0] * MP_U16_TO_F, (float)ti[1] * MP_U16_TO_F};
    const float z = 1.0f / (1.0f + P + t[1]);
    float sx = (fx - 0.5f) * z + 0.5f, sy = (fy - 0.5f) * z + 0.5f;
    if (c.i[2]) {
        sx = 1.0f - sx;
        sy = 1.0f - sy;
    }
    float col[3] = {0.0f, 0.0f, 0.0f};
    // The far edge counts as inside: the mirrored first row and column (position 1) read
    // the last ones instead of turning black.
    if (sx >= 0.0f && sx <= 1.0f && sy >= 0.0f && sy <= 1.0f)
        MP_SampleBilinearRGB16(col, sx * (float)W, sy * (float)H, W, H, c.source);
    const float shade = (1.0f - t[1]) * 0.5f + 0.5f;
    for (int j = 0; j < 3; ++j) f[j] = (col[j] * e + (1.0f - e) * t[0]) * shade;
}

MP_SAMPLER_AVX512 int projectionRowAVX512(const u16* line, const MP_TextureColumns& t, const MP_FilterJobContext& c,
                                          float fy, u16* out) {
    const int W = (int)c.width, H = (int)c.height, W16 = W & ~15;
    const __m512 one = _mm512_set1_ps(1.0f), zero = _mm512_setzero_ps(), half = _mm512_set1_ps(0.5f);
    const __m512 e = _mm512_set1_ps(c.f[0]), rest = _mm512_set1_ps(1.0f - c.f[0]), P1 = _mm512_set1_ps(1.0f + c.f[1]);
    const __m512 unit = _mm512_set1_ps(MP_U16_TO_F), top = _mm512_set1_ps(65535.0f);
    const __m512 Wf = _mm512_set1_ps((float)W), Hf = _mm512_set1_ps((float)H), fyv = _mm512_set1_ps(fy - 0.5f);
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int x = 0; x < W16; x += 16, out += 48) {
        __m512i ti[2], col[3], o[3];
        MP_TextureColumns16<2>(line, t, x, ti);
        const __m512 t0 = _mm512_mul_ps(_mm512_cvtepi32_ps(ti[0]), unit);
        const __m512 t1 = _mm512_mul_ps(_mm512_cvtepi32_ps(ti[1]), unit);
        const __m512 fx = _mm512_div_ps(_mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32(x), lanes)), Wf);
        const __m512 z = _mm512_div_ps(one, _mm512_add_ps(P1, t1));
        __m512 sx = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(fx, half), z), half);
        __m512 sy = _mm512_add_ps(_mm512_mul_ps(fyv, z), half);
        if (c.i[2]) {
            sx = _mm512_sub_ps(one, sx);
            sy = _mm512_sub_ps(one, sy);
        }
        const __mmask16 inside = _mm512_cmp_ps_mask(sx, zero, _CMP_GE_OQ) & _mm512_cmp_ps_mask(sx, one, _CMP_LE_OQ) &
                                 _mm512_cmp_ps_mask(sy, zero, _CMP_GE_OQ) & _mm512_cmp_ps_mask(sy, one, _CMP_LE_OQ);
        // Outside lanes read a clamped position too (inside the picture) and count as black.
        MP_SampleBilinearRGB16Clamp16(_mm512_maskz_mov_ps(inside, _mm512_mul_ps(sx, Wf)),
                                      _mm512_maskz_mov_ps(inside, _mm512_mul_ps(sy, Hf)), W, H, c.source, col);
        const __m512 shade = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(one, t1), half), half);
        const __m512 back = _mm512_mul_ps(rest, t0);
        for (int j = 0; j < 3; ++j) {
            const __m512 cj = _mm512_maskz_mov_ps(inside, _mm512_mul_ps(_mm512_cvtepi32_ps(col[j]), unit));
            const __m512 f = _mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(cj, e), back), shade);
            // MP_FrameToSample
            const __m512 v = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(f, zero, _CMP_GT_OQ), _mm512_min_ps(f, one));
            o[j] = _mm512_cvttps_epi32(_mm512_mul_ps(v, top));
        }
        MP_StoreRGB48x16(out, o[0], o[1], o[2]);
    }
    return W16;
}

// ---- The projection's AVX2 rows (processors without AVX-512) ----

// What the source reads of a run of up to projectionChunk steps need, from their positions.
constexpr int projectionChunk = 8;
struct ProjectionChunk {
    alignas(32) i32 at[8 * projectionChunk];  // sample indexes of the left column in row y0
    alignas(32) i32 wx[8 * projectionChunk];     // column and row weight pairs
    alignas(32) i32 wy[8 * projectionChunk];
    alignas(32) float inside[8 * projectionChunk];  // all ones where the position lies inside (Clips only)
    alignas(32) float back[8 * projectionChunk];
    alignas(32) float shade[8 * projectionChunk];
};

// The run-independent values of a projection row's AVX2 steps.
struct ProjectionRow8 {
    const u16* src;
    const u16* below;  // src one picture row on: row y1 of a step's reads
    const OverlayPairs8* t;
    const float* columns;
    const u16* const* lines;
    __m256 e, rest, P1, Wf, Hf, fyv;
    __m256i wmax, hmax, stride, last;
    bool mirror, clips;
};

// Asks for the lines of samples i of a and of b (prefetcht0), the index scaled in the address:
// written out so that the two requests take the index as it was read.
OVERLAY_AVX2 __attribute__((always_inline)) inline void projectionAskLines(const u16* a, const u16* b, intptr_t i) {
    asm volatile("prefetcht0 (%0,%2,2)\n\tprefetcht0 (%1,%2,2)" : : "r"(a), "r"(b), "r"(i));
}

// Positions, weights and texture terms of the `steps` steps from x into k, their source lines asked
// for; returns the steps done: all, or up to one whose reads would pass the picture's end. Clips
// as in projectionStep (k.inside is written only with it).
template <bool Clips>
OVERLAY_AVX2 __attribute__((always_inline)) inline int projectionPositions(const ProjectionRow8& r, int x, int steps,
                                                                          ProjectionChunk& k) {
    // The row's pointers held here: the stores into k would otherwise have them read again.
    const u16* const src = r.src;
    const u16* const below = r.below;
    const u16* const lines[2] = {r.lines[0], r.lines[1]};
    const float* const columns = r.columns;
    const bool mirror = r.mirror;
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps(), half = _mm256_set1_ps(0.5f);
    const __m256 unit = _mm256_set1_ps(MP_U16_TO_F), q = _mm256_set1_ps(16384.0f);
    const __m256i ones = _mm256_set1_epi32(1), full = _mm256_set1_epi32(16384);
    const __m256 allInside = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    int n = 0;
    for (; n < steps; ++n) {
        const int px = x + 8 * n, i = 8 * n;
        __m256i ti[2];
        overlayColumns8xN<2>(lines, *r.t, px, ti);
        const __m256 t0 = _mm256_mul_ps(_mm256_cvtepi32_ps(ti[0]), unit);
        const __m256 t1 = _mm256_mul_ps(_mm256_cvtepi32_ps(ti[1]), unit);
        const __m256 z = _mm256_div_ps(one, _mm256_add_ps(r.P1, t1));
        __m256 sx = _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(columns + px), z), half);
        __m256 sy = _mm256_add_ps(_mm256_mul_ps(r.fyv, z), half);
        if (mirror) {
            sx = _mm256_sub_ps(one, sx);
            sy = _mm256_sub_ps(one, sy);
        }
        __m256 inside = allInside, cx = _mm256_mul_ps(sx, r.Wf), cy = _mm256_mul_ps(sy, r.Hf);
        if (Clips) {
            inside = _mm256_and_ps(
                _mm256_and_ps(_mm256_cmp_ps(sx, zero, _CMP_GE_OQ), _mm256_cmp_ps(sx, one, _CMP_LE_OQ)),
                _mm256_and_ps(_mm256_cmp_ps(sy, zero, _CMP_GE_OQ), _mm256_cmp_ps(sy, one, _CMP_LE_OQ)));
            // Outside lanes read position 0 (inside the picture) and count as black.
            cx = _mm256_and_ps(inside, cx);
            cy = _mm256_and_ps(inside, cy);
        }
        const __m256 flx = _mm256_floor_ps(cx), fly = _mm256_floor_ps(cy);
        const __m256i ix = _mm256_cvttps_epi32(flx), iy = _mm256_cvttps_epi32(fly);
        // ix, iy >= 0: an inside lane's position is not negative, an outside one's is 0.
        const __m256i x0 = _mm256_min_epi32(ix, r.wmax), x1 = _mm256_min_epi32(_mm256_add_epi32(ix, ones), r.wmax);
        const __m256i y0 = _mm256_min_epi32(iy, r.hmax);
        const __m256i at0 =
            _mm256_add_epi32(_mm256_mullo_epi32(y0, r.stride), _mm256_add_epi32(_mm256_slli_epi32(x0, 1), x0));
        // Row y1 is row y0 + 1 in every step that runs: where y1 is clamped onto y0 (y0 the last
        // row), y0 + 1 would pass the picture's end, and the step stops the run.
        if (_mm256_movemask_epi8(_mm256_cmpgt_epi32(_mm256_add_epi32(at0, r.stride), r.last))) break;
        const __m256i wx = _mm256_andnot_si256(_mm256_cmpeq_epi32(x1, x0),
                                               _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(cx, flx), q)));
        const __m256i wy = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(cy, fly), q));
        _mm256_store_si256(reinterpret_cast<__m256i*>(k.at + i), at0);
        _mm256_store_si256(reinterpret_cast<__m256i*>(k.wx + i),
                           _mm256_or_si256(_mm256_sub_epi32(full, wx), _mm256_slli_epi32(wx, 16)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(k.wy + i),
                           _mm256_or_si256(_mm256_sub_epi32(full, wy), _mm256_slli_epi32(wy, 16)));
        if (Clips) _mm256_store_ps(k.inside + i, inside);
        _mm256_store_ps(k.back + i, _mm256_mul_ps(r.rest, t0));
        _mm256_store_ps(k.shade + i, _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(one, t1), half), half));
        // The indexes are read back from memory, not taken out of the registers lane by lane.
        asm("" : "+m"(k.at));
        for (int l = 0; l < 8; ++l) projectionAskLines(src, below, k.at[i + l]);
    }
    return n;
}

// The source pair of rows y0 (low half) and y1 of pixels j and j + 4 of the step at i.
OVERLAY_AVX2 __attribute__((always_inline)) inline __m256i projectionRows(const u16* src, const ProjectionChunk& k,
                                                                         int i, int j) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k.at[i + j]))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k.at[i + j + 4])), 1);
}

// The 24 samples (red, green, blue of eight pixels, one per 32-bit lane) of the step at i of k.
// Clips: whether a position may lie outside (else every lane is inside). Clamp: whether the
// samples are limited to 0..1 before the product with 65535; without, the store's unsigned
// saturation limits them, which gives the same words while the products stay within 32-bit
// integers (see projectionRowAVX2).
template <bool Clips, bool Clamp>
OVERLAY_AVX2 __attribute__((always_inline)) inline void projectionStep(const ProjectionRow8& r, const ProjectionChunk& k,
                                                                      int i, __m256i v[3]) {
    const __m256i bias = _mm256_set1_epi16((short)MP_TextureLineBias), top = _mm256_set1_epi32(32768);
    const __m256 unit = _mm256_set1_ps(MP_U16_TO_F);
    // U[j]: the (row y0, row y1) pairs of red, green, blue of the left column and red of the
    // right one; V[j]: green and blue of the right one (pixels j and j + 4).
    __m256i U[4], V[4];
    for (int j = 0; j < 4; ++j) {
        const __m256i a = projectionRows(r.src, k, i, j), b = projectionRows(r.below, k, i, j);
        U[j] = _mm256_unpacklo_epi16(a, b);
        V[j] = _mm256_unpackhi_epi16(a, b);
    }
    const __m256i T0 = _mm256_unpacklo_epi32(U[0], U[1]), T1 = _mm256_unpackhi_epi32(U[0], U[1]);
    const __m256i T2 = _mm256_unpacklo_epi32(U[2], U[3]), T3 = _mm256_unpackhi_epi32(U[2], U[3]);
    const __m256i S0 = _mm256_unpacklo_epi32(V[0], V[1]), S1 = _mm256_unpacklo_epi32(V[2], V[3]);
    // Per channel the left and the right column's pairs, biased like the lines (the words are
    // only moved above, so the bias is taken once a channel and column).
    const __m256i left[3] = {_mm256_xor_si256(_mm256_unpacklo_epi64(T0, T2), bias),
                             _mm256_xor_si256(_mm256_unpackhi_epi64(T0, T2), bias),
                             _mm256_xor_si256(_mm256_unpacklo_epi64(T1, T3), bias)};
    const __m256i right[3] = {_mm256_xor_si256(_mm256_unpackhi_epi64(T1, T3), bias),
                              _mm256_xor_si256(_mm256_unpacklo_epi64(S0, S1), bias),
                              _mm256_xor_si256(_mm256_unpackhi_epi64(S0, S1), bias)};
    const __m256i wyPair = _mm256_load_si256(reinterpret_cast<const __m256i*>(k.wy + i));
    const __m256i wxPair = _mm256_load_si256(reinterpret_cast<const __m256i*>(k.wx + i));
    const __m256 back = _mm256_load_ps(k.back + i), shade = _mm256_load_ps(k.shade + i);
    for (int j = 0; j < 3; ++j) {
        // Between the rows: each column's value minus 32768 (the biased sum's shift is the
        // plain one's minus 32768 exactly), a signed 16-bit word; then between the columns.
        // The right column's word is bits 14..29 of its sum: the high word of the sum times 4
        // holds them as the shift by 14 would leave them in its low word.
        const __m256i a = _mm256_srai_epi32(_mm256_madd_epi16(left[j], wyPair), 14);
        const __m256i b = _mm256_slli_epi32(_mm256_madd_epi16(right[j], wyPair), 2);
        const __m256i ab = _mm256_blend_epi16(a, b, 0xAA);
        const __m256i col = _mm256_add_epi32(_mm256_srai_epi32(_mm256_madd_epi16(ab, wxPair), 14), top);
        __m256 cj = _mm256_mul_ps(_mm256_cvtepi32_ps(col), unit);
        if (Clips) cj = _mm256_and_ps(_mm256_load_ps(k.inside + i), cj);
        const __m256 f = _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(cj, r.e), back), shade);
        v[j] = Clamp ? MP_Avx2Sample(f) : _mm256_cvttps_epi32(_mm256_mul_ps(f, _mm256_set1_ps(65535.0f)));
    }
}

// One channel of two steps (a: pixels 0..7, b: 8..15) as 16-bit words, pixels 0..7 in the low
// half and 8..15 in the high one, each half's words in `order`.
OVERLAY_AVX2 __attribute__((always_inline)) inline __m256i projectionPacked(__m256i a, __m256i b, __m128i order) {
    return _mm256_shuffle_epi8(_mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8),
                               _mm256_broadcastsi128_si256(order));
}

// Writes two steps' samples (v: pixels 0..7, w: pixels 8..15, one vector a channel, integers
// whose unsigned 16-bit saturation is the sample) as 48 u16 at out: MP_Avx2StoreRGB48 in each
// 128-bit half, after the pack's quarters are put back in pixel order.
OVERLAY_AVX2 __attribute__((always_inline)) inline void projectionStore16(u16* out, const __m256i v[3],
                                                                         const __m256i w[3]) {
    const __m256i r = projectionPacked(v[0], w[0], MP_Avx2WordOrder(0, 3, 6, 1, 4, 7, 2, 5));
    const __m256i g = projectionPacked(v[1], w[1], MP_Avx2WordOrder(5, 0, 3, 6, 1, 4, 7, 2));
    const __m256i b = projectionPacked(v[2], w[2], MP_Avx2WordOrder(2, 5, 0, 3, 6, 1, 4, 7));
    constexpr int m1 = 0x92, m2 = 0x24;
    MP_Avx2StoreHalves(out, _mm256_blend_epi16(_mm256_blend_epi16(r, g, m1), b, m2));
    MP_Avx2StoreHalves(out + 8, _mm256_blend_epi16(_mm256_blend_epi16(b, r, m1), g, m2));
    MP_Avx2StoreHalves(out + 16, _mm256_blend_epi16(_mm256_blend_epi16(g, b, m1), r, m2));
}

// The source reads, blends and stores of the n steps of k from x (projectionStep), two steps a
// store where two are left.
template <bool Clips, bool Clamp>
OVERLAY_AVX2 __attribute__((always_inline)) inline void projectionReads(const ProjectionRow8& r, const ProjectionChunk& k,
                                                                       int x, int n, u16* out) {
    int m = 0;
    for (; m + 2 <= n; m += 2) {
        const int i = 8 * m;
        u16* o = out + 3 * (size_t)(x + i);
        _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(o) + 2048), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(o) + 2048 + 48), _MM_HINT_T0);
        __m256i v[3], w[3];
        projectionStep<Clips, Clamp>(r, k, i, v);
        projectionStep<Clips, Clamp>(r, k, i + 8, w);
        projectionStore16(o, v, w);
    }
    if (m < n) {
        const int i = 8 * m;
        u16* o = out + 3 * (size_t)(x + i);
        _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(o) + 2048), _MM_HINT_T0);
        __m256i v[3];
        projectionStep<Clips, Clamp>(r, k, i, v);
        MP_Avx2StoreRGB48(o, v[0], v[1], v[2]);
    }
}

// The runs of steps from x before `end` (projectionRowAVX2).
template <bool Clips, bool Clamp>
OVERLAY_AVX2 int projectionRuns(const ProjectionRow8& r, int x, int end, u16* out) {
    ProjectionChunk k[2];
    int cur = 0;
    int steps = std::min(projectionChunk, (end - x) / 8);
    int n = steps > 0 ? projectionPositions<Clips>(r, x, steps, k[cur]) : 0;
    while (n > 0) {
        // The next run's positions before this run's reads; none after a run cut short.
        const int next = x + 8 * n;
        const int nextSteps = n < steps ? 0 : std::min(projectionChunk, (end - next) / 8);
        const int nextN = nextSteps > 0 ? projectionPositions<Clips>(r, next, nextSteps, k[cur ^ 1]) : 0;
        projectionReads<Clips, Clamp>(r, k[cur], x, n, out);
        x = next;
        steps = nextSteps;
        n = nextN;
        cur ^= 1;
    }
    return x;
}

// Pixels x, x + 8, ... before `end` of a row through the pair table and the red and green channel
// lines, eight at a time; returns where it stopped: the last whole step before end, or a step one of whose
// reads would pass the picture's last sample (the caller runs that one pixel by pixel). Each
// pixel's source colour is MP_SampleBilinearRGB16 lane by lane: floor and floor + 1 clamped to
// the picture, 14-bit weights, rows blended first. Both columns of a row come from one 16-byte
// load at the left one (eight samples: red, green and blue of both, two more); where the right
// column is clamped onto the left one its weight is set to 0, which gives the left one's value
// as the scalar blend of two equal columns does. The loads of a step are put side by side (pixel
// j's row y0 and row y1 next to each other, pixels j and j + 4 in the two halves) and turned so
// that each channel and column is one vector of (row y0, row y1) word pairs, biased like the
// lines, blended by a signed 16-bit multiply-add; the column step likewise. The reads land
// anywhere in the picture: the steps run in runs of projectionChunk, and a run's positions (its
// source lines asked for) are taken while the run before it is read, so that its lines are on
// their way while that one's reads and blends run, and the reads of a run wait on the memory
// together instead of one after the other.
OVERLAY_AVX2 int projectionRowAVX2(const u16* const lines[2], const OverlayPairs8& t, const float* columns,
                                   const MP_FilterJobContext& c, float fy, int x, int end, u16* out) {
    const int W = (int)c.width, H = (int)c.height;
    const size_t samples = (size_t)W * (size_t)H * 3;
    ProjectionRow8 r;
    r.src = c.source;
    r.below = c.source + 3 * (size_t)W;
    r.t = &t;
    r.columns = columns;
    r.lines = lines;
    r.e = _mm256_set1_ps(c.f[0]);
    r.rest = _mm256_set1_ps(1.0f - c.f[0]);
    r.P1 = _mm256_set1_ps(1.0f + c.f[1]);
    r.Wf = _mm256_set1_ps((float)W);
    r.Hf = _mm256_set1_ps((float)H);
    r.fyv = _mm256_set1_ps(fy - 0.5f);
    r.wmax = _mm256_set1_epi32(W - 1);
    r.hmax = _mm256_set1_epi32(H - 1);
    r.stride = _mm256_set1_epi32(3 * W);
    // The last sample index a 16-byte load may start at (none when the picture holds fewer).
    r.last = _mm256_set1_epi32(samples >= 8 ? (int)(samples - 8) : -1);
    r.mirror = c.i[2] != 0;
    // With a perspective of 0 or more no position lies outside: the surface term is 0 or more
    // (the line entries and the weights are), so 1 + P + t >= 1 and z lies in (0, 1]; fx - 0.5
    // and fy - 0.5 lie in [-0.5, 0.5), so their rounded products with z lie in [-0.5, 0.5] (0.5
    // is a float), and adding 0.5, or taking the sum from 1, stays in [0, 1]. Then the position
    // tests are left out.
    r.clips = !(c.f[1] >= 0.0f);
    // The samples f = (c e + (1 - e) t) s have c, t in [0, 1] and s in [0.5, 1], so |f| <= |e| + |1 - e|
    // (and a little for the roundings): with |e| <= 1000, |f 65535| stays far below 2^31, its
    // truncation is the integer part, and the pack's saturation gives what limiting f to [0, 1]
    // first gives (0 for f <= 0 and for not a number, 65535 for f >= 1).
    const bool clamp = !(std::fabs(c.f[0]) <= 1000.0f);
    if (r.clips) return clamp ? projectionRuns<true, true>(r, x, end, out) : projectionRuns<true, false>(r, x, end, out);
    return clamp ? projectionRuns<false, true>(r, x, end, out) : projectionRuns<false, false>(r, x, end, out);
}

// The column reads of the running projection's AVX2 rows; projectionPairsOfRun null when the
// rows are to read the table.
OverlayPairs8 projectionPairs8;
const i32* projectionPairsOfRun = nullptr;
// Per picture column x of the running projection its (float)x / (float)W - 0.5f, as the plain
// pixels compute it (the AVX2 rows' only per-column division).
std::unique_ptr<float[]> projectionColumnStorage;
size_t projectionColumnCapacity = 0;
const float* projectionColumnsOfRun = nullptr;

// The pairs of the block of eight that ends the rows (overlayMakeTailPairs8) and its column
// offsets (past the last column that column's); projectionTailOfRun null when the rows leave
// their last pixels to the per-pixel loop.
OverlayPairs8 projectionTail8;
const i32* projectionTailOfRun = nullptr;
alignas(32) float projectionTailColumns[8];

// Fills the column offsets for `width` columns and those of the last block; false when the
// storage is missing.
bool projectionMakeColumns(int width) {
    if (projectionColumnCapacity < (size_t)width) {
        projectionColumnStorage.reset(new (std::nothrow) float[(size_t)width]);
        projectionColumnCapacity = projectionColumnStorage ? (size_t)width : 0;
        if (!projectionColumnStorage) return false;
    }
    float* columns = projectionColumnStorage.get();
    for (int x = 0; x < width; ++x) columns[x] = (float)x / (float)width - 0.5f;
    const int x0 = width & ~7;
    for (int k = 0; k < 8; ++k) projectionTailColumns[k] = columns[std::min(x0 + k, width - 1)];
    projectionColumnsOfRun = columns;
    return true;
}

// The last W - x pixels (x = W - W % 8, W % 8 of them) of a row as one step in a padded block
// whose lanes past the last column repeat it (their samples are not stored); false, with nothing
// written, when that step's reads would pass the picture's end (the caller then runs them pixel
// by pixel). The positions, reads and samples of the real lanes are those of their pixels.
bool projectionTail(const u16* const lines[2], const MP_FilterJobContext& c, float fy, int x, u16* out) {
    if (!projectionTailOfRun) return false;
    u16 block[24];
    if (projectionRowAVX2(lines, projectionTail8, projectionTailColumns, c, fy, 0, 8, block) != 8) return false;
    std::copy_n(block, 3 * ((size_t)c.width - (size_t)x), out + 3 * (size_t)x);
    return true;
}

// Row y of the projection; `avx2` whether the AVX2 rows may run.
template <bool Full>
void projectionRow(const MP_FilterJobContext& c, const MP_TextureColumns& t, int y, bool avx2) {
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const u8* tex = reinterpret_cast<const u8*>(c.prepared);
    const bool wide = !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    u16 line[3 * MP_TextureLineTexels + MP_TextureLinePad];
    u16 red[MP_TextureLineTexels + MP_TextureLinePad], green[MP_TextureLineTexels + MP_TextureLinePad];
    u16* const lines[2] = {red, green};
    const u16* in = c.source + (size_t)y * W * 3;
    u16* out = c.destination + (size_t)y * W * 3;
    const float fy = (float)y / (float)H;
    const MP_TextureRow r = MP_TextureRowAt(tex, tw, th, fy * (float)th, t);
    const bool rows8 = avx2 && r.line && r.fy >= 0 && r.fy <= 16384;
    if (rows8) overlayChannelLinesAVX2<0, 2>(r.r0, r.r1, r.fy, t, lines);
    else if (r.line) MP_TextureLine(r.r0, r.r1, r.fy, t, 3, 0, line, wide);
    // Pixels x .. end - 1 one at a time.
    const auto pixels = [&](int x, int end) {
        for (; x < end; ++x) {
            const u16* pin = in + 3 * (size_t)x;
            u16* pout = out + 3 * (size_t)x;
            const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && w <= 0.0f) {
                overlayCopyBack(pin, pout);
                continue;
            }
            int ti[2];
            for (int j = 0; j < 2; ++j) ti[j] = overlayTexelChannel(rows8, lines, line, r, t, x, j);
            float f[3];
            projectionColour(c, (float)x / (float)W, fy, ti, f);
            if (!Full) {
                for (int j = 0; j < 3; ++j) pout[j] = MP_FrameToSample(f[j]);
                continue;
            }
            overlayStoreMixed(pin, f, w, c, pout);
        }
    };
    int x = 0;
    if (wide && r.line) x = projectionRowAVX512(line, t, c, fy, out);
    if (rows8) {
        // A step whose reads would pass the picture's end runs pixel by pixel.
        while ((x = projectionRowAVX2(lines, projectionPairs8, projectionColumnsOfRun, c, fy, x, W, out)) + 8 <= W) {
            pixels(x, x + 8);
            x += 8;
        }
        if (x < W && projectionTail(lines, c, fy, x, out)) return;
    }
    pixels(x, W);
}

// The AVX2 rows in tiles: the rows of a band in groups of projectionTileRows, each group's channel
// lines made first, then the group run in strips of projectionTileColumns columns, a strip's rows
// one after the other. A pixel's source reads lie on the ray from the picture's centre through it
// (between about half and the whole of its distance): a tile's reads fall in a narrow strip along
// its ray which the second-level cache holds, where a whole row's spread over hundreds of source
// rows. Each pixel's samples are those of the rows in picture order (the steps start at the same
// columns: the strips are whole steps wide). The lines of each thread are kept between runs.
constexpr int projectionTileRows = 64, projectionTileColumns = 128;
static_assert(projectionTileColumns % 8 == 0, "the strips are whole steps");
thread_local std::unique_ptr<u16[]> projectionTileStorage;
thread_local size_t projectionTileCapacity = 0;

// Rows y .. yend - 1 of the projection's AVX2 rows (the plain mix), tiled; false, with nothing
// written, when the lines' storage is missing.
bool projectionTiles(const MP_FilterJobContext& c, const MP_TextureColumns& t, int y, int yend) {
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const u8* tex = reinterpret_cast<const u8*>(c.prepared);
    // One line's entries (its texels and the pad), a whole number of 32-byte blocks.
    const size_t per = ((size_t)(t.hi - t.lo + 1) + MP_TextureLinePad + 15) & ~(size_t)15;
    const size_t need = per * 2 * projectionTileRows;
    if (projectionTileCapacity < need) {
        projectionTileStorage.reset(new (std::nothrow) u16[need]);
        projectionTileCapacity = projectionTileStorage ? need : 0;
        if (!projectionTileStorage) return false;
    }
    u16* const storage = projectionTileStorage.get();
    for (; y < yend; y += projectionTileRows) {
        const int rows = std::min(projectionTileRows, yend - y);
        bool rows8[projectionTileRows];
        for (int i = 0; i < rows; ++i) {
            const float fy = (float)(y + i) / (float)H;
            const MP_TextureRow r = MP_TextureRowAt(tex, tw, th, fy * (float)th, t);
            rows8[i] = r.line && r.fy >= 0 && r.fy <= 16384;
            u16* const lines[2] = {storage + 2 * per * (size_t)i, storage + 2 * per * (size_t)i + per};
            if (rows8[i]) overlayChannelLinesAVX2<0, 2>(r.r0, r.r1, r.fy, t, lines);
            else projectionRow<false>(c, t, y + i, true);
        }
        // Pixels x .. end - 1 of row i, one at a time.
        const auto pixels = [&](int i, const u16* const lines[2], int x, int end) {
            const float fy = (float)(y + i) / (float)H;
            u16* out = c.destination + (size_t)(y + i) * W * 3;
            for (; x < end; ++x) {
                int ti[2];
                for (int j = 0; j < 2; ++j) ti[j] = overlayBlendChannelLines(lines, t, x, j);
                float f[3];
                projectionColour(c, (float)x / (float)W, fy, ti, f);
                for (int j = 0; j < 3; ++j) out[3 * (size_t)x + j] = MP_FrameToSample(f[j]);
            }
        };
        for (int xs = 0; xs < W; xs += projectionTileColumns) {
            const int end = std::min(W, xs + projectionTileColumns);
            for (int i = 0; i < rows; ++i) {
                if (!rows8[i]) continue;
                const u16* const lines[2] = {storage + 2 * per * (size_t)i, storage + 2 * per * (size_t)i + per};
                const float fy = (float)(y + i) / (float)H;
                u16* out = c.destination + (size_t)(y + i) * W * 3;
                int x = xs;
                // A step whose reads would pass the picture's end runs pixel by pixel.
                while ((x = projectionRowAVX2(lines, projectionPairs8, projectionColumnsOfRun, c, fy, x, end, out)) +
                           8 <=
                       end) {
                    pixels(i, lines, x, x + 8);
                    x += 8;
                }
                if (end == W && x < W && !projectionTail(lines, c, fy, x, out)) pixels(i, lines, x, W);
            }
        }
    }
    return true;
}

template <bool Full>
void projectionWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const MP_TextureColumns& t = MP_TextureColumnsOfRun;
    const int W = (int)c.width, H = (int)c.height;
    // The AVX2 rows, which read the red and green channel lines (their sample indexes fit 32 bits).
    const bool avx2 = !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && projectionPairsOfRun &&
                      (size_t)W * (size_t)H * 3 <= (size_t)INT32_MAX;
    if (avx2 && projectionTiles(c, t, (int)job.ystart, (int)job.yend)) return;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) projectionRow<Full>(c, t, y, avx2);
}
#pragma GCC diagnostic pop

}  // namespace

int MP_calcPixelStructureVignette(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    int tw = 0, th = 0;
    const u8* tex = MP_FrameTextureRGB8(MP_FrameTypSlot(params, 240, 20.0f), &tw, &th);
    if (!tex) return MP_OUTOFMEMORY;
    MP_FilterJobContext c = overlayContext(width, height, params, 4, 5);
    c.prepared = reinterpret_cast<const u16*>(tex);
    c.i[0] = tw;
    c.i[1] = th;
    c.f[0] = 4.0f * params->p[1][0] - 2.0f;
    c.f[1] = 1.0f + params->p[2][0];
    c.f[2] = params->p[3][0];
    c.f[3] = params->p[3][1];
    // The column's position: |bx| to the exponent (through its 16-bit step), signed like bx.
    static MP_KeptTextureColumns kept;
    if (!kept.get(width, tw, 1, &c.f[1], 2,
                  [&c, width, tw](int x) {
                      const float bx = ((float)x / (float)width - 0.5f) * 2.0f;
                      float qx = powf((float)((int)(std::fabs(bx) * 65535.0f) & 0xFFFF) * (1.0f / 65535.0f), c.f[1]);
                      if (bx < 0.0f) qx = -qx;
                      return ((qx * 0.5f + 0.5f) * 0.75f + (1.0f - c.f[2]) * 0.25f) * (float)tw;
                  },
                  &MP_TextureColumnsOfRun))
        return MP_OUTOFMEMORY;
    // The row's position likewise: |by| to the exponent, signed like by.
    static MP_KeptTextureColumns keptRows;
    const float rowSettings[2] = {c.f[1], c.f[3]};
    if (!keptRows.get(height, th, 1, rowSettings, 2,
                      [&c, height, th](int y) {
                          const float by = ((float)y / (float)height - 0.5f) * 2.0f;
                          float qy = powf(std::fabs(by), c.f[1]);
                          if (by < 0.0f) qy = -qy;
                          return ((qy * 0.5f + 0.5f) * 0.75f + (1.0f - c.f[3]) * 0.25f) * (float)th;
                      },
                      &vignetteRowsOfRun))
        return MP_OUTOFMEMORY;
    // The packed columns: storage kept for the next run; without it the rows read the table.
    static std::unique_ptr<u32[]> packed;
    static int packedWidth = 0;
    if (packedWidth < width) {
        packed.reset(new (std::nothrow) u32[2 * (size_t)width]);
        packedWidth = packed ? width : 0;
    }
    vignettePackedOfRun =
        packed && MP_TexturePackColumns(MP_TextureColumnsOfRun, width, packed.get()) ? packed.get() : nullptr;
    vignettePairsOfRun = MP_SimdLevelInUse() == MP_SimdLevel::AVX2 &&
                                 overlayMakePairs8(MP_TextureColumnsOfRun, width, 1, &vignettePairs8)
                             ? vignettePairs8.ctrl
                             : nullptr;
    return overlayPasses(c, width, height, src, dst, params, vignetteWorker<false>, vignetteWorker<true>,
                         overlayNoTables);
}

int MP_calcPixelStructureFilmframe(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    int tw = 0, th = 0;
    const u8* tex = MP_FrameTextureRGB8(MP_FrameTypSlot(params, 300, 29.0f), &tw, &th);
    if (!tex) return MP_OUTOFMEMORY;
    MP_FilterJobContext c = overlayContext(width, height, params, 2, 3);
    c.prepared = reinterpret_cast<const u16*>(tex);
    c.i[0] = tw;
    c.i[1] = th;
    c.f[0] = params->p[1][0];
    static MP_KeptTextureColumns kept;
    if (!kept.get(width, tw, 3, nullptr, 0, [width, tw](int x) { return (float)x * ((float)tw / (float)width); },
                  &MP_TextureColumnsOfRun))
        return MP_OUTOFMEMORY;
    // The sample table, kept for the next run of the same picture and texture widths (what the
    // column table depends on); without it the rows read the column table.
    static std::unique_ptr<i32[]> samples;
    static size_t sampleLoads = 0;
    static int keptWidth = 0, keptTw = 0;
    static FilmSampleColumns keptSamples;
    if (width != keptWidth || tw != keptTw || !keptSamples.pairs) {
        keptWidth = keptTw = 0;
        keptSamples = {};
        const size_t loads = filmSampleLoads(width);
        if (sampleLoads < loads) {
            samples.reset(new (std::nothrow) i32[65 * loads]);
            sampleLoads = samples ? loads : 0;
        }
        if (samples) {
            u32* pairs = reinterpret_cast<u32*>(samples.get());
            u32* weights = pairs + 32 * loads;
            i32* base = samples.get() + 64 * loads;
            if (filmPackSamples(MP_TextureColumnsOfRun, width, pairs, weights, base)) {
                keptSamples = {pairs, weights, base};
                keptWidth = width, keptTw = tw;
            }
        }
    }
    filmSamplesOfRun = keptSamples;
    // The AVX2 rows' pair table, kept likewise.
    static std::unique_ptr<i32[]> pairs8;
    static size_t pairs8Samples = 0;
    static int pairs8Width = 0, pairs8Tw = 0;
    static FilmPairs8 keptPairs8;
    filmPairsOfRun = {};
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && MP_FrameHasFMA()) {
        if (width != pairs8Width || tw != pairs8Tw || !keptPairs8.ctrl) {
            pairs8Width = pairs8Tw = 0;
            keptPairs8 = {};
            const size_t n = 3 * (size_t)width;
            if (pairs8Samples < n) {
                pairs8.reset(new (std::nothrow) i32[2 * n + n / 8 + n / 4 + 2]);
                pairs8Samples = pairs8 ? n : 0;
            }
            i32* const p = pairs8.get();
            if (p && filmMakePairs8(MP_TextureColumnsOfRun, width, p, p + n, p + 2 * n, p + 2 * n + n / 8 + 1)) {
                const i32* base = p + 2 * n;
                const size_t groups = 3 * (size_t)(width & ~7) / 8;
                keptPairs8 = {p, p + n, base, p + 2 * n + n / 8 + 1,
                              std::all_of(base, base + groups, [](i32 b) { return b == -2; })};
                pairs8Width = width, pairs8Tw = tw;
            }
        }
        filmPairsOfRun = keptPairs8;
    }
    return overlayPasses(c, width, height, src, dst, params, filmframeWorker<false>, filmframeWorker<true>,
                         overlayNoTables);
}

int MP_calcPixelStructureDouble(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int slot = MP_FrameTypSlot(params, 280, 11.0f);
    int tw = 0, th = 0;
    u8* tex = const_cast<u8*>(MP_FrameTextureRGB8(slot, &tw, &th));
    if (!tex) return MP_OUTOFMEMORY;
    // Type 0 is the picture itself: reduced to the slot's size into private buffers first; the
    // slot takes it over only when the run succeeds.
    struct Buffers {
        u16* wide = nullptr;
        u8* bytes = nullptr;
        ~Buffers() {
            std::free(wide);
            std::free(bytes);
        }
    } own;
    const size_t n = (size_t)tw * (size_t)th * 3;
    const u8* read = tex;
    if (slot == 280) {
        own.wide = static_cast<u16*>(std::malloc(n * sizeof(u16)));
        own.bytes = static_cast<u8*>(std::malloc(n));
        if (!own.wide || !own.bytes) return MP_OUTOFMEMORY;
        MP_MT_ResampleRGB48((float)tw, (float)th, (float)tw, (float)width, (float)height, 0.0f, 0.0f, (float)width,
                            (float)height, src, own.wide);
        if (MP_UI_GetAbort()) return MP_ABORTED;
        for (size_t i = 0; i < n; ++i) own.bytes[i] = (u8)(own.wide[i] >> 8);
        read = own.bytes;
    }
    MP_FilterJobContext c = overlayContext(width, height, params, 6, 7);
    c.prepared = reinterpret_cast<const u16*>(read);
    c.i[0] = tw;
    c.i[1] = th;
    c.f[0] = 0.75f * params->p[1][0];
    c.f[1] = 2.0f * params->p[2][0];
    c.f[2] = 2.0f * params->p[3][0] - 1.0f;
    c.f[3] = params->p[4][0];
    c.f[4] = params->p[4][1];
    std::unique_ptr<i32[]> columns(new (std::nothrow) i32[MP_TextureColumnEntries(width)]);
    if (!columns) return MP_OUTOFMEMORY;
    MP_TextureColumnsOfRun = MP_TextureColumnTable(width, tw, 3, columns.get(), [&c, width, tw](int x) {
        return ((float)x * (0.5f / (float)width) + (1.0f - c.f[3]) * 0.5f) * (float)tw;
    });
    const bool avx2 = MP_SimdLevelInUse() == MP_SimdLevel::AVX2;
    doublePairsOfRun =
        avx2 && overlayMakePairs8(MP_TextureColumnsOfRun, width, 3, &doublePairs8) ? doublePairs8.ctrl : nullptr;
    doubleTailOfRun = doublePairsOfRun && overlayMakeTailPairs8(MP_TextureColumnsOfRun, width, 3, &doubleTail8)
                          ? doubleTail8.ctrl
                          : nullptr;
    rc = overlayPasses(c, width, height, src, dst, params, doubleWorker<false>, doubleWorker<true>, [params, avx2] {
        const int filled = MP_FrameFillCurve(params, 5);
        doubleCurveFlatOfRun = avx2 && filled == MP_SUCCESS && MP_FrameCurveFlat();
        return filled;
    });
    if (rc == MP_SUCCESS && own.bytes) std::memcpy(tex, own.bytes, n);
    return rc;
}

int MP_calcPixelStructureProjection(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    int tw = 0, th = 0;
    const u8* tex = MP_FrameTextureRGB8(MP_FrameTypSlot(params, 340, 5.0f), &tw, &th);
    if (!tex) return MP_OUTOFMEMORY;
    MP_FilterJobContext c = overlayContext(width, height, params, 4, 5);
    c.prepared = reinterpret_cast<const u16*>(tex);
    c.i[0] = tw;
    c.i[1] = th;
    c.f[0] = 0.8f * params->p[1][0] + 0.1f;
    c.f[1] = 1.0f - std::sqrt(0.9f * params->p[2][0] + 0.1f);
    c.i[2] = params->p[3][0] > 0.5f ? 1 : 0;
    std::unique_ptr<i32[]> columns(new (std::nothrow) i32[MP_TextureColumnEntries(width)]);
    if (!columns) return MP_OUTOFMEMORY;
    MP_TextureColumnsOfRun = MP_TextureColumnTable(width, tw, 3, columns.get(),
                                          [width, tw](int x) { return (float)x / (float)width * (float)tw; });
    projectionPairsOfRun = MP_SimdLevelInUse() == MP_SimdLevel::AVX2 &&
                                   overlayMakePairs8(MP_TextureColumnsOfRun, width, 3, &projectionPairs8) &&
                                   projectionMakeColumns(width)
                               ? projectionPairs8.ctrl
                               : nullptr;
    projectionTailOfRun = projectionPairsOfRun && overlayMakeTailPairs8(MP_TextureColumnsOfRun, width, 3, &projectionTail8)
                              ? projectionTail8.ctrl
                              : nullptr;
    return overlayPasses(c, width, height, src, dst, params, projectionWorker<false>, projectionWorker<true>,
                         overlayNoTables);
}
