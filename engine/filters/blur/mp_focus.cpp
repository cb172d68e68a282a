// Focus: a round zone around a chosen centre stays sharp, the rest of the image is replaced more
// and more by an edge-preserving (bilateral) mean of its neighbourhood. A neighbour's weight is a
// Gaussian of its offset times the reciprocal of its luminance difference from the centre pixel.
//
// Context: i[0] radius r, i[1] step; f[1] kernel weight scale, f[2] centre x, f[3] centre y,
// f[4] z (the sharp zone's size), f[5] width / m, f[6] height / m (m the smaller side); plane the
// luminance plane; MP_ValueTable the difference weights (65536 + difference).
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_helpers.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "framework/mp_frame_disc.h"
#include "framework/mp_drivers.h"
#include "tonemap/mp_tonemap.h"

namespace {

// Difference weights 1 / (d / 65535 + 0.25): entry 65536 + d and 65535 - d for d = 0..65535, so
// a negative difference looks up the weight of its magnitude less one.
void focusDiffWeightTableWorker(TaskFuncParams job) {
    for (u32 d = job.ystart; d < job.yend; ++d) {
        const float w = 1.0f / ((float)d * MP_SAMPLE_SCALE + 0.25f);
        MP_ValueTable[65536 + d] = w;
        MP_ValueTable[65535 - d] = w;
    }
}

struct FocusSums {
    float g, c[3];
};

inline FocusSums focusAccumulate(const MP_FilterJobContext& c, int x, int y) {
    const float* D = MP_ValueTable + 65536 - (int)c.plane[(size_t)y * c.width + x];
    FocusSums s{0.0f, {0.0f, 0.0f, 0.0f}};
    MP_FrameVisitDisc(c, x, y, c.i[0], c.i[1], false, c.f[1], [&](size_t i, float kw) {
        const float g = D[c.plane[i]] * kw;
        const u16* px = c.source + i * 3;
        s.g += g;
        s.c[0] += g * (float)px[0];
        s.c[1] += g * (float)px[1];
        s.c[2] += g * (float)px[2];
    });
    return s;
}

// The sums of the four pixels x .. x+3 of a group of the inner column zone.
inline void focusAccumulate4(const MP_FilterJobContext& c, int x, int y, FocusSums s[4]) {
    const float* D[4];
    for (int k = 0; k < 4; ++k) {
        D[k] = MP_ValueTable + 65536 - (int)c.plane[(size_t)y * c.width + x + k];
        s[k] = FocusSums{0.0f, {0.0f, 0.0f, 0.0f}};
    }
    MP_FrameVisitDisc4(c, x, y, c.i[0], c.i[1], c.f[1], [&](int k, size_t i, float kw) {
        const float g = D[k][c.plane[i]] * kw;
        const u16* px = c.source + i * 3;
        s[k].g += g;
        s[k].c[0] += g * (float)px[0];
        s[k].c[1] += g * (float)px[1];
        s[k].c[2] += g * (float)px[2];
    });
}

// GCC 12 reports its own 512-bit intrinsics (an undefined upper half by design) as maybe
// uninitialised where they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq")

// Word indices that gather one channel of sixteen RGB48 pixels from 32 + 16 words.
alignas(64) const u16 kFocusChannelIndex[3][32] = {
    {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45},
    {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43, 46},
    {2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35, 38, 41, 44, 47},
};

// The sums of the sixteen pixels x .. x+15 (all inside the row), one pixel a lane: each lane
// visits the samples of MP_FrameVisitDisc (no panorama) in its order, with the operations of
// focusAccumulate (difference weight times kernel weight, then the four sums), so every lane
// gives the bits of the one-pixel form. The rows and the kernel columns are those of every lane;
// a column outside the image for some lanes leaves their sums as they are (masked additions,
// the samples copied through a zero-padded buffer so that no read leaves the image). Sums into
// g[16] and rgb[3][16].
void focusAccumulate16(const MP_FilterJobContext& c, int x, int y, float* g, float (*rgb)[16]) {
    const int W = (int)c.width, H = (int)c.height, k = c.i[0], step = c.i[1];
    const Params* p = c.params;
    const float scale = c.f[1];
    const __m512i centre = _mm512_sub_epi32(
        _mm512_set1_epi32(65536),
        _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.plane + (size_t)y * W + x))));
    __m512i channel[3];
    for (int ch = 0; ch < 3; ++ch) channel[ch] = _mm512_load_si512(kFocusChannelIndex[ch]);
    __m512 sg = _mm512_setzero_ps(), s0 = sg, s1 = sg, s2 = sg;
    alignas(64) u16 lumEdge[16], pxEdge[48];
    int y1 = -k;
    while (y + y1 < 0) y1 += step;
    const int y2 = y + k >= H - 1 ? H - 1 - y : k;
    for (int ky = y1; ky <= y2; ky += step) {
        const int hw = std::min<int>(p->lx[500 + ky], 501);
        const size_t row = (size_t)(y + ky) * (size_t)W;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        for (int kx = -hw; kx <= hw; kx += step) {
            // Lanes a .. b read columns inside the image.
            const int first = x + kx, a = std::max(0, -first), b = std::min(15, W - 1 - first);
            if (a > b) continue;
            const float kw = kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, scale);
            const u16* lumAt = c.plane + row + first;
            const u16* px = c.source + (row + first) * 3;
            __mmask16 m = 0xFFFF;
            if (a != 0 || b != 15) {
                std::memset(lumEdge, 0, sizeof lumEdge);
                std::memset(pxEdge, 0, sizeof pxEdge);
                const size_t n = (size_t)(b - a + 1);
                std::memcpy(lumEdge + a, c.plane + row + (size_t)(first + a), n * sizeof(u16));
                std::memcpy(pxEdge + 3 * a, c.source + (row + (size_t)(first + a)) * 3, 3 * n * sizeof(u16));
                lumAt = lumEdge;
                px = pxEdge;
                m = (__mmask16)(((1u << (b + 1)) - 1u) & ~((1u << a) - 1u));
            }
            const __m512i lum = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lumAt)));
            const __m512 d = _mm512_i32gather_ps(_mm512_add_epi32(lum, centre), MP_ValueTable, 4);
            const __m512 w = _mm512_mul_ps(d, _mm512_set1_ps(kw));
            const __m512i lo = _mm512_loadu_si512(px);
            const __m512i hi = _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + 32)));
            __m512 v[3];
            for (int ch = 0; ch < 3; ++ch)
                v[ch] = _mm512_cvtepi32_ps(_mm512_cvtepu16_epi32(
                    _mm512_castsi512_si256(_mm512_permutex2var_epi16(lo, channel[ch], hi))));
            sg = _mm512_mask_add_ps(sg, m, sg, w);
            s0 = _mm512_mask_add_ps(s0, m, s0, _mm512_mul_ps(w, v[0]));
            s1 = _mm512_mask_add_ps(s1, m, s1, _mm512_mul_ps(w, v[1]));
            s2 = _mm512_mask_add_ps(s2, m, s2, _mm512_mul_ps(w, v[2]));
        }
    }
    _mm512_storeu_ps(g, sg);
    _mm512_storeu_ps(rgb[0], s0);
    _mm512_storeu_ps(rgb[1], s1);
    _mm512_storeu_ps(rgb[2], s2);
}

#pragma GCC pop_options
#pragma GCC diagnostic pop

#define FOCUS_AVX2 __attribute__((target("avx2")))

// Blocks of eight pixels summed side by side: independent chains that keep the divider busy.
constexpr int kFocusBlocks = 2;

// The sums of a group of AVX2 blocks: pixel j of the group at g[j] and c[channel][j].
struct FocusSums8 {
    alignas(32) float g[8 * kFocusBlocks];
    alignas(32) float c[3][8 * kFocusBlocks];
    FocusSums at(size_t j) const { return FocusSums{g[j], {c[0][j], c[1][j], c[2][j]}}; }
};

// One sample of eight lanes: the difference weight computed as focusDiffWeightTableWorker holds
// it (1 / (d x (1/65535) + 0.25) with d = v - cv, or its magnitude less one where negative: the
// bitwise complement), exact operations, so the same bits as the table read of
// focusAccumulate; then times the kernel weight and added to the four sums in its order.
FOCUS_AVX2 inline void focusSample8(__m256i lum, __m256i cv, __m256i r, __m256i g, __m256i b, __m256 kw,
                                    __m256 s[4]) {
    const __m256i e = _mm256_sub_epi32(lum, cv);
    const __m256i d = _mm256_xor_si256(e, _mm256_srai_epi32(e, 31));
    const __m256 den = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(d), _mm256_set1_ps(MP_SAMPLE_SCALE)),
                                     _mm256_set1_ps(0.25f));
    const __m256 w = _mm256_mul_ps(_mm256_div_ps(_mm256_set1_ps(1.0f), den), kw);
    s[0] = _mm256_add_ps(s[0], w);
    s[1] = _mm256_add_ps(s[1], _mm256_mul_ps(w, _mm256_cvtepi32_ps(r)));
    s[2] = _mm256_add_ps(s[2], _mm256_mul_ps(w, _mm256_cvtepi32_ps(g)));
    s[3] = _mm256_add_ps(s[3], _mm256_mul_ps(w, _mm256_cvtepi32_ps(b)));
}

// The sums of the 8 x B pixels x .. x + 8B - 1 (all inside the row), one pixel a lane (lane l of
// block b: pixel x + 8b + l): every lane visits the samples of MP_FrameVisitDisc (no panorama)
// in its order, so its sums equal focusAccumulate's. The rows and kernel columns are those of
// every lane. Without Edge every column lies inside the image; with Edge a column outside the
// image for some lanes is read through a zero-padded copy and weighs 0 there (adding the zero
// products leaves the positive sums as they are).
template <int B, bool Edge>
FOCUS_AVX2 void focusAccumulate8(const MP_FilterJobContext& c, int x, int y, FocusSums8* out) {
    static_assert(B <= kFocusBlocks);
    const int W = (int)c.width, H = (int)c.height, k = c.i[0], step = c.i[1];
    const Params* p = c.params;
    const float scale = c.f[1];
    __m256i cv[B];
    __m256 s[B][4];
    for (int b = 0; b < B; ++b) {
        cv[b] = MP_Avx2U16x8(c.plane + (size_t)y * (size_t)W + (size_t)(x + 8 * b));
        for (int j = 0; j < 4; ++j) s[b][j] = _mm256_setzero_ps();
    }
    int y1 = -k;
    while (y + y1 < 0) y1 += step;
    const int y2 = y + k >= H - 1 ? H - 1 - y : k;
    for (int ky = y1; ky <= y2; ky += step) {
        const int hw = std::min<int>(p->lx[500 + ky], 501);
        const size_t row = (size_t)(y + ky) * (size_t)W;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        for (int kx = -hw; kx <= hw; kx += step) {
            const float kw = kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, scale);
#pragma GCC unroll 4
            for (int b = 0; b < B; ++b) {
                const int first = x + 8 * b + kx;
                __m256i lum, r, g, bl;
                __m256 kwv = _mm256_set1_ps(kw);
                if (!Edge || (first >= 0 && first + 7 < W)) {
                    lum = MP_Avx2U16x8(c.plane + row + (size_t)first);
                    MP_Avx2LoadRGB48(c.source + (row + (size_t)first) * 3, &r, &g, &bl);
                } else {
                    // Lanes lo .. hi read columns inside the image.
                    const int lo = std::max(0, -first), hi = std::min(7, W - 1 - first);
                    if (lo > hi) continue;
                    alignas(32) u16 lumEdge[8] = {};
                    alignas(32) u16 pxEdge[24] = {};
                    const size_t n = (size_t)(hi - lo + 1);
                    std::memcpy(lumEdge + lo, c.plane + row + (size_t)(first + lo), n * sizeof(u16));
                    std::memcpy(pxEdge + 3 * lo, c.source + (row + (size_t)(first + lo)) * 3, 3 * n * sizeof(u16));
                    lum = MP_Avx2U16x8(lumEdge);
                    MP_Avx2LoadRGB48(pxEdge, &r, &g, &bl);
                    const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
                    const __m256i on = _mm256_and_si256(_mm256_cmpgt_epi32(iota, _mm256_set1_epi32(lo - 1)),
                                                        _mm256_cmpgt_epi32(_mm256_set1_epi32(hi + 1), iota));
                    kwv = _mm256_and_ps(kwv, _mm256_castsi256_ps(on));
                }
                focusSample8(lum, cv[b], r, g, bl, kwv, s[b]);
            }
        }
    }
    for (int b = 0; b < B; ++b) {
        _mm256_store_ps(out->g + 8 * b, s[b][0]);
        for (int ch = 0; ch < 3; ++ch) _mm256_store_ps(out->c[ch] + 8 * b, s[b][1 + ch]);
    }
}

// The sums of the len pixels x .. x + len - 1 (len 8 or 8 x kFocusBlocks, all inside the row)
// into out: the inner form where every disc column of the group lies inside the image.
FOCUS_AVX2 void focusGroup8(const MP_FilterJobContext& c, const MP_FrameDiscZone& zone, size_t x, int y, size_t len,
                            FocusSums8* out) {
    const bool inner = (long long)x >= zone.x0 && (long long)(x + len - 1) <= zone.x1;
    if (len == 8 * kFocusBlocks) {
        if (inner) focusAccumulate8<kFocusBlocks, false>(c, (int)x, y, out);
        else focusAccumulate8<kFocusBlocks, true>(c, (int)x, y, out);
    } else {
        if (inner) focusAccumulate8<1, false>(c, (int)x, y, out);
        else focusAccumulate8<1, true>(c, (int)x, y, out);
    }
}

// Share of the source at (x, y): z^4 / (dx^2 + dy^2 + z^2)^2, exactly 1 at the centre.
inline float focusAlpha(const MP_FilterJobContext& c, int x, int y) {
    const float dx = ((float)x / (float)c.width - c.f[2]) * c.f[5];
    const float dy = ((float)y / (float)c.height - c.f[3]) * c.f[6];
    const float z2 = c.f[4] * c.f[4];
    const float d = dx * dx + dy * dy + z2;
    return (z2 * z2) / (d * d);
}

// Whether the mixing rows can finish their pixels in lanes: no regions, and no blend mode or the
// one the styles use (6: twice the effect's difference from the source, added to the source).
inline bool focusLaneMix(const MP_FilterJobContext& c) {
    return !c.params->geometry_needed && (c.blendMode <= 0 || c.blendMode == 6);
}

// The mixing rows' pixels x .. x+7 from the sums at group.g[j] .. (lanes focusLaneMix allows):
// focusAlpha, the mean and its share, the blend mode and the opacity of MP_FrameFinalMix with
// the operations of the per-pixel row in their order, then clamped and truncated as it does.
FOCUS_AVX2 void focusMix8(const MP_FilterJobContext& c, const FocusSums8& group, size_t j, int x, int y, const u16* in,
                          u16* out) {
    const __m256 one = _mm256_set1_ps(1.0f), scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    const __m256 xf = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    const __m256 dx = _mm256_mul_ps(_mm256_sub_ps(_mm256_div_ps(xf, _mm256_set1_ps((float)c.width)), _mm256_set1_ps(c.f[2])),
                                    _mm256_set1_ps(c.f[5]));
    const float dy = ((float)y / (float)c.height - c.f[3]) * c.f[6];
    const float z2 = c.f[4] * c.f[4];
    const __m256 d = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_set1_ps(dy * dy)), _mm256_set1_ps(z2));
    const __m256 a = _mm256_div_ps(_mm256_set1_ps(z2 * z2), _mm256_mul_ps(d, d));
    const __m256 a1 = _mm256_sub_ps(one, a);
    const __m256 g = _mm256_load_ps(group.g + j);
    const __m256 some = _mm256_cmp_ps(g, _mm256_setzero_ps(), _CMP_GT_OQ);
    const bool mode6 = c.blendMode == 6;
    const float o = c.opacity;
    __m256i ch[3];
    MP_Avx2LoadRGB48(in, &ch[0], &ch[1], &ch[2]);
    for (int k = 0; k < 3; ++k) {
        const __m256 sk = _mm256_mul_ps(_mm256_cvtepi32_ps(ch[k]), scale);
        const __m256 mean = _mm256_mul_ps(_mm256_div_ps(_mm256_load_ps(group.c[k] + j), g), scale);
        __m256 f = _mm256_blendv_ps(sk, _mm256_add_ps(_mm256_mul_ps(a, sk), _mm256_mul_ps(a1, mean)), some);
        if (mode6) f = _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(2.0f), _mm256_sub_ps(f, sk)), sk);
        if (o < 1.0f) f = _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(1.0f - o), sk), _mm256_mul_ps(_mm256_set1_ps(o), f));
        ch[k] = MP_Avx2Sample(f);
    }
    MP_Avx2StoreRGB48(out, ch[0], ch[1], ch[2]);
}

template <bool Full>
void focusRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    // The zone of the plain four-pixel groups; with AVX2 the inner zone of the eight-lane blocks.
    const MP_FrameDiscZone zone = MP_FrameDiscZoneOf(c, c.i[0], Full);
    const MP_FrameDiscZone inner = MP_FrameDiscZoneOf(c, c.i[0], false);
    // With AVX-512 the row runs in groups of sixteen from its start (edges included); the last
    // pixels as before (the inner zone in fours, the edge one by one).
    const bool wide = !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    // With AVX2 every row, mixing rows too, in groups of eight-lane blocks from its start; the
    // pixels after the last whole block one by one.
    const bool lanes8 = MP_SimdLevelInUse() == MP_SimdLevel::AVX2;
    const bool laneMix = Full && lanes8 && focusLaneMix(c);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        FocusSums group[4];
        size_t groupStart = W;  // first pixel of `group`, W for none
        alignas(64) float wideG[16], wideRGB[3][16];
        size_t wideStart = W;  // first pixel of the sixteen-pixel group, W for none
        FocusSums8 group8;
        size_t start8 = 0, len8 = 0;  // the pixels of `group8` (none yet)
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (lanes8 && x >= start8 + len8 && x + 8 <= W) {
                const size_t len = x + 8 * kFocusBlocks <= W ? 8 * kFocusBlocks : 8;
                // A mixing row skips the blocks whose pixels all lie outside the regions.
                bool any = !Full;
                for (size_t j = 0; j < len && !any; ++j) any = MP_FrameRegionWeight((int)(x + j), (int)y, c) > 0.0f;
                if (any) focusGroup8(c, inner, x, (int)y, len, &group8);
                start8 = x;
                len8 = len;
            }
            const bool grouped8 = x >= start8 && x < start8 + len8;
            if (laneMix && x == start8 && len8 > 0) {
                // The group's pixels mixed in lanes; the loop goes on after them.
                for (size_t j = 0; j < len8; j += 8)
                    focusMix8(c, group8, j, (int)(x + j), (int)y, in + 3 * j, out + 3 * j);
                x += len8 - 1;
                in += 3 * (len8 - 1);
                out += 3 * (len8 - 1);
                continue;
            }
            if (Full) {
                const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {s[0], s[1], s[2]};
                if (wgt > 0.0f) {
                    const FocusSums m = grouped8 ? group8.at(x - start8) : focusAccumulate(c, (int)x, (int)y);
                    const float a = focusAlpha(c, (int)x, (int)y);
                    if (m.g > 0.0f) {  // an empty neighbourhood keeps the source pixel
                        for (int k = 0; k < 3; ++k)
                            f[k] = a * s[k] + (1.0f - a) * ((m.c[k] / m.g) * MP_SAMPLE_SCALE);
                    }
                    MP_FrameFinalMix(s, f, 1.0f, wgt, c);
                }
                for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
            } else {
                if (wide && x % 16 == 0 && x + 16 <= W) {
                    focusAccumulate16(c, (int)x, (int)y, wideG, wideRGB);
                    wideStart = x;
                }
                const bool wideGrouped = x >= wideStart && x < wideStart + 16;
                if (!wideGrouped && !lanes8 && zone.startsGroup(x)) {
                    focusAccumulate4(c, (int)x, (int)y, group);
                    groupStart = x;
                }
                const bool grouped = x >= groupStart && x < groupStart + 4;
                FocusSums m;
                if (wideGrouped) {
                    const size_t l = x - wideStart;
                    m = FocusSums{wideG[l], {wideRGB[0][l], wideRGB[1][l], wideRGB[2][l]}};
                } else if (grouped8) {
                    m = group8.at(x - start8);
                } else {
                    m = grouped ? group[x - groupStart] : focusAccumulate(c, (int)x, (int)y);
                }
                if (!(m.g > 0.0f)) {
                    out[0] = in[0], out[1] = in[1], out[2] = in[2];
                    continue;
                }
                const float a = focusAlpha(c, (int)x, (int)y);
                for (int k = 0; k < 3; ++k) out[k] = (u16)(a * (float)in[k] + (1.0f - a) * (m.c[k] / m.g));
            }
        }
    }
}

}  // namespace

int MP_calcPixelFocus(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    // The radius is limited to the 500 of the kernel tables and the step's divisor to at least 1.
    int r = 1, step = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &r, &step);
    c.i[0] = r;
    c.i[1] = step;
    const float v = MP_Pow(1.0f - params->p[1][0], 0.33f) * 1.99f;
    c.f[1] = 65535.0f / (((float)r * 2.0f) * (float)r);
    c.f[2] = params->p[2][0];
    c.f[3] = params->p[2][1];
    c.f[4] = 2.0f - fabsf(v);
    const float m = (float)std::min(width, height);
    c.f[5] = (float)width / m;
    c.f[6] = (float)height / m;
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    // The luminance plane follows the output image in the frame's block (kept between runs).
    u16* out = scope.output(width, height, (size_t)width * (size_t)height * 2);
    if (!out) return MP_OUTOFMEMORY;
    u16* plane = static_cast<u16*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED) {
        c.source = src;
        c.plane = plane;
        MP_JobContext = c;
        rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    }
    if (rc == MP_SUCCESS) rc = MP_TMCalcKernelWeights(r, c.f[1], std::clamp<int>(params->lx_max, r, 500));
    if (rc == MP_SUCCESS) rc = MP_FrameTablePass(focusDiffWeightTableWorker, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(full ? focusRows<true> : focusRows<false>, params, height, 1);
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}
