// Edge-preserving smoothing: a bilateral average over a superelliptic kernel, weighted by
// distance and by the reciprocal luminance difference; the weighted mean of a powered
// difference decides how much of the source survives, so edges stay sharp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame_avx2.h"
#include "framework/mp_frame_disc.h"
#include "filters/smooth/mp_disc_lanes.h"
#include "filters/smooth/mp_smooth.h"
#include "tonemap/mp_tonemap.h"

void MP_ImageSmoothTableWorker(TaskFuncParams job) {
    const float e = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10],
                     q[1], q[3], q[5], q[7], q[9], q[11]);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        const float a = powf(x, e);
        const float d = 1.0f / (x + 0.05f);
        MP_ValueTable[65536 + i] = a;
        MP_DifferenceTable[65536 + i] = d;
        if (i > 0) {
            MP_ValueTable[65536 - i] = a;
            MP_DifferenceTable[65536 - i] = d;
        }
    }
}

bool MP_ImageSmoothGroupedSums = true;

namespace {

// Context: i[0] ks, i[1] ls, i[2] panorama, i[3] row rings in fplane (eight-lane sums); f[0] e,
// f[1] kernel weight scale; plane L.
struct Sums {
    float g, a, c[3];
};

inline Sums accumulate(const MP_FilterJobContext& c, int x, int y) {
    const int W = (int)c.width;
    const int ks = c.i[0], ls = c.i[1];
    const bool pano = c.i[2] != 0;
    const int Lc = c.plane[(size_t)y * W + x];
    const float* A = MP_ValueTable + 65536 - Lc;
    const float* D = MP_DifferenceTable + 65536 - Lc;
    Sums s{0.0f, 0.0f, {0.0f, 0.0f, 0.0f}};
    MP_FrameVisitDisc(c, x, y, ks, ls, pano, c.f[1], [&](size_t i, float kw) {
        const int Ln = c.plane[i];
        const float g = kw * D[Ln];
        const u16* px = c.source + i * 3;
        s.g += g;
        s.a += g * A[Ln];
        s.c[0] += g * (float)px[0];
        s.c[1] += g * (float)px[1];
        s.c[2] += g * (float)px[2];
    });
    return s;
}

// The sums of the four pixels x .. x+3 of a group of the inner column zone.
inline void accumulate4(const MP_FilterJobContext& c, int x, int y, Sums s[4]) {
    const int W = (int)c.width;
    const float* A[4];
    const float* D[4];
    for (int k = 0; k < 4; ++k) {
        const int Lc = c.plane[(size_t)y * W + x + k];
        A[k] = MP_ValueTable + 65536 - Lc;
        D[k] = MP_DifferenceTable + 65536 - Lc;
        s[k] = Sums{0.0f, 0.0f, {0.0f, 0.0f, 0.0f}};
    }
    MP_FrameVisitDisc4(c, x, y, c.i[0], c.i[1], c.f[1], [&](int k, size_t i, float kw) {
        const int Ln = c.plane[i];
        const float g = kw * D[k][Ln];
        const u16* px = c.source + i * 3;
        s[k].g += g;
        s[k].a += g * A[k][Ln];
        s[k].c[0] += g * (float)px[0];
        s[k].c[1] += g * (float)px[1];
        s[k].c[2] += g * (float)px[2];
    });
}

// GCC 12 reports its own 512-bit widening and conversion intrinsics (an undefined pass-through by
// design) as uninitialised where they are inlined below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// 32-bit lane l of channel ch takes 16-bit sample 3l + ch of the 48 of sixteen interleaved
// pixels: samples 0..31 from the first load, 32..47 as samples 16..31 of the second (permutation
// indices 48..63); the odd 16-bit lanes are zeroed by the mask.
struct SmoothChannelLanes {
    alignas(64) u16 i[3][32];
};
constexpr SmoothChannelLanes smoothChannelLanes() {
    SmoothChannelLanes t{};
    for (int ch = 0; ch < 3; ++ch)
        for (int l = 0; l < 16; ++l) {
            const int n = 3 * l + ch;
            t.i[ch][2 * l] = (u16)(n < 32 ? n : 32 + (n - 16));
        }
    return t;
}
constexpr SmoothChannelLanes kSmoothChannelLanes = smoothChannelLanes();

// One channel of sixteen interleaved pixels (the loads lo and hi) as floats.
MP_DISC_AVX512 inline __m512 smoothChannelF(__m512i lo, __m512i lanes, __m512i hi) {
    return _mm512_cvtepi32_ps(_mm512_maskz_permutex2var_epi16(0x55555555u, lo, lanes, hi));
}

// The sums of the sixteen pixels x .. x+15 of a row (no panorama) in AVX-512 lanes, lane l
// holding pixel x + l and performing the per-pixel sequence of that pixel (the same samples in
// the same order, one rounding per step), so the sums are the same bits. The range weight is
// computed as the table worker fills it, 1 / (|Ln - Lc| x scale + 0.05), instead of being
// looked up; the powered difference is gathered from the value table. The colour of the
// sixteen interleaved pixels comes from two loads and a zero-extending permutation per channel.
// Near the left and right edges a kernel column holds samples for a run lo .. hi of the lanes
// only (the per-pixel sums skip columns outside the image; lanes past the row's end have no
// pixel): the other lanes neither load nor add anything, so their sums stay as they were.
struct Sums16 {
    __m512 g, a, c[3];
};
MP_DISC_AVX512 inline Sums16 sums16(const MP_FilterJobContext& c, int x, int y) {
    const int W = (int)c.width, H = (int)c.height;
    const int k = c.i[0], step = c.i[1];
    const int lanes = std::min(16, W - x);
    const __m512i cv = _mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(
        (__mmask16)((1u << lanes) - 1u), c.plane + (size_t)y * (size_t)W + (size_t)x));
    const __m512 one = _mm512_set1_ps(1.0f), sc = _mm512_set1_ps(MP_SAMPLE_SCALE), bias = _mm512_set1_ps(0.05f);
    const float* A = MP_ValueTable + 65536;
    const __m512i pr = _mm512_load_si512(kSmoothChannelLanes.i[0]), pg = _mm512_load_si512(kSmoothChannelLanes.i[1]),
                  pb = _mm512_load_si512(kSmoothChannelLanes.i[2]);
    __m512 sg = _mm512_setzero_ps(), sa = sg, s0 = sg, s1 = sg, s2 = sg;
    int y1 = -k;
    while (y + y1 < 0) y1 += step;
    const int y2 = y + k >= H - 1 ? H - 1 - y : k;
    for (int ky = y1; ky <= y2; ky += step) {
        const int hw = std::min<int>(c.params->lx[500 + ky], 501);
        const ptrdiff_t row = (ptrdiff_t)(y + ky) * (ptrdiff_t)W;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        for (int kx = -hw; kx <= hw; kx += step) {
            const __m512 kw = _mm512_set1_ps(kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, c.f[1]));
            const int first = x + kx;  // lane 0's column
            if (first >= 0 && first + 15 <= W - 1) {
                const size_t i = (size_t)(row + first);
                const __m512i d = _mm512_sub_epi32(MP_Lanes16U16(c.plane + i), cv);
                const __m512 dv = _mm512_cvtepi32_ps(_mm512_abs_epi32(d));
                const __m512 g = _mm512_mul_ps(kw, _mm512_div_ps(one, _mm512_add_ps(_mm512_mul_ps(dv, sc), bias)));
                const __m512 a = _mm512_i32gather_ps(d, A, 4);
                const u16* px = c.source + i * 3;
                const __m512i lo = _mm512_loadu_si512(px), hi = _mm512_loadu_si512(px + 16);
                sg = _mm512_add_ps(sg, g);
                sa = _mm512_add_ps(sa, _mm512_mul_ps(g, a));
                s0 = _mm512_add_ps(s0, _mm512_mul_ps(g, smoothChannelF(lo, pr, hi)));
                s1 = _mm512_add_ps(s1, _mm512_mul_ps(g, smoothChannelF(lo, pg, hi)));
                s2 = _mm512_add_ps(s2, _mm512_mul_ps(g, smoothChannelF(lo, pb, hi)));
                continue;
            }
            const int l0 = std::max(0, -first), l1 = std::min(lanes - 1, W - 1 - first);
            if (l0 > l1) continue;
            const __mmask16 m = (__mmask16)(((2u << l1) - 1u) & ~((1u << l0) - 1u));
            // The 16-bit colour samples 3 l0 .. 3 l1 + 2 of the 48, split over the two loads.
            const unsigned long long em = ((2ull << (3 * l1 + 2)) - 1ull) & ~((1ull << (3 * l0)) - 1ull);
            // Lane 0's column may lie left of the row (or of the picture): the addresses are
            // formed as integers, and the masked loads touch the valid lanes only.
            const u16* pl = reinterpret_cast<const u16*>(reinterpret_cast<uintptr_t>(c.plane) +
                                                         (uintptr_t)((row + first) * (ptrdiff_t)sizeof(u16)));
            const u16* px = reinterpret_cast<const u16*>(reinterpret_cast<uintptr_t>(c.source) +
                                                         (uintptr_t)((row + first) * 3 * (ptrdiff_t)sizeof(u16)));
            const __m512i d = _mm512_sub_epi32(_mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(m, pl)), cv);
            const __m512 dv = _mm512_cvtepi32_ps(_mm512_abs_epi32(d));
            const __m512 g = _mm512_mul_ps(kw, _mm512_div_ps(one, _mm512_add_ps(_mm512_mul_ps(dv, sc), bias)));
            const __m512 a = _mm512_mask_i32gather_ps(_mm512_setzero_ps(), m, d, A, 4);
            const __m512i lo = _mm512_maskz_loadu_epi16((__mmask32)em, px);
            const __m512i hi = _mm512_maskz_loadu_epi16((__mmask32)(em >> 16), px + 16);
            sg = _mm512_mask_add_ps(sg, m, sg, g);
            sa = _mm512_mask_add_ps(sa, m, sa, _mm512_mul_ps(g, a));
            s0 = _mm512_mask_add_ps(s0, m, s0, _mm512_mul_ps(g, smoothChannelF(lo, pr, hi)));
            s1 = _mm512_mask_add_ps(s1, m, s1, _mm512_mul_ps(g, smoothChannelF(lo, pg, hi)));
            s2 = _mm512_mask_add_ps(s2, m, s2, _mm512_mul_ps(g, smoothChannelF(lo, pb, hi)));
        }
    }
    return Sums16{sg, sa, {s0, s1, s2}};
}

// The sums of sixteen pixels for the per-pixel mix (lanes past the row's end are left out).
MP_DISC_AVX512 void accumulate16(const MP_FilterJobContext& c, int x, int y, Sums s[16]) {
    const int lanes = std::min(16, (int)c.width - x);
    const Sums16 v16 = sums16(c, x, y);
    alignas(64) float v[5][16];
    _mm512_store_ps(v[0], v16.g);
    _mm512_store_ps(v[1], v16.a);
    _mm512_store_ps(v[2], v16.c[0]);
    _mm512_store_ps(v[3], v16.c[1]);
    _mm512_store_ps(v[4], v16.c[2]);
    for (int l = 0; l < lanes; ++l) s[l] = Sums{v[0][l], v[1][l], {v[2][l], v[3][l], v[4][l]}};
}

// Output word n of sixteen interleaved pixels takes channel n mod 3 of lane n / 3 from the
// sixteen-bit channels R (words 0..15) and G (16..31) of the first operand and B (words 0..15 of
// the second, index 32..47); the second table gives words 32..47.
struct SmoothInterleave {
    alignas(64) u16 i[2][32];
};
constexpr SmoothInterleave smoothInterleave() {
    SmoothInterleave t{};
    for (int n = 0; n < 48; ++n) t.i[n / 32][n % 32] = (u16)(16 * (n % 3) + n / 3);
    return t;
}
constexpr SmoothInterleave kSmoothInterleave = smoothInterleave();

// The plain (unmixed) output of the sixteen pixels x .. x+15 of row y (fewer at the row's end):
// each lane performs the per-pixel steps of smoothWorker<false> with the same roundings, the
// clamp keeping what it keeps (a NaN passes and converts like the scalar conversion), and a
// pixel whose support is empty keeps its source samples.
MP_DISC_AVX512 void plainRun16(const MP_FilterJobContext& c, int x, int y) {
    const size_t W = c.width;
    const int lanes = std::min(16, (int)W - x);
    const __mmask16 live = (__mmask16)((1u << lanes) - 1u);
    const __mmask32 wlo = lanes >= 11 ? ~0u : (__mmask32)((1ull << (3 * lanes)) - 1ull);
    const __mmask32 whi = lanes <= 10 ? 0u : (__mmask32)((1ull << (3 * lanes - 32)) - 1ull);
    const size_t at = ((size_t)y * W + (size_t)x) * 3;
    const __m512i lo = _mm512_maskz_loadu_epi16(wlo, c.source + at);
    const __m512i hi = _mm512_maskz_loadu_epi16((__mmask32)((wlo >> 16) | (whi << 16)), c.source + at + 16);
    const Sums16 s = sums16(c, x, y);
    const __m512i L = _mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(live, c.plane + (size_t)y * W + (size_t)x));
    const __m512 m = _mm512_mask_i32gather_ps(_mm512_setzero_ps(), live, L, MP_CurveLUT, 4);
    const __m512 one = _mm512_set1_ps(1.0f), zero = _mm512_setzero_ps(), top = _mm512_set1_ps(65535.0f);
    const __mmask16 any = _mm512_cmp_ps_mask(s.g, zero, _CMP_GT_OQ);
    const __m512 inv = _mm512_div_ps(one, s.g);
    const __m512 a = _mm512_mul_ps(s.a, inv);
    const __m512 keep = _mm512_add_ps(_mm512_sub_ps(one, m), _mm512_mul_ps(m, a));
    const __m512 take = _mm512_mul_ps(_mm512_mul_ps(m, _mm512_sub_ps(one, a)), inv);
    __m256i ch[3];
    for (int k = 0; k < 3; ++k) {
        const __m512i lanesK = _mm512_load_si512(kSmoothChannelLanes.i[k]);
        const __m512i in = _mm512_maskz_permutex2var_epi16(0x55555555u, lo, lanesK, hi);
        __m512 v = _mm512_add_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(in), keep), _mm512_mul_ps(take, s.c[k]));
        v = _mm512_mask_mov_ps(v, _mm512_cmp_ps_mask(v, top, _CMP_GT_OQ), top);
        v = _mm512_mask_mov_ps(v, _mm512_cmp_ps_mask(zero, v, _CMP_GT_OQ), zero);
        const __m512i q = _mm512_mask_mov_epi32(_mm512_cvttps_epi32(v), (__mmask16)~any, in);
        ch[k] = _mm512_cvtepi32_epi16(q);
    }
    const __m512i rg = _mm512_inserti64x4(_mm512_castsi256_si512(ch[0]), ch[1], 1);
    const __m512i b = _mm512_castsi256_si512(ch[2]);
    u16* out = c.destination + at;
    _mm512_mask_storeu_epi16(out, wlo,
                             _mm512_permutex2var_epi16(rg, _mm512_load_si512(kSmoothInterleave.i[0]), b));
    _mm512_mask_storeu_epi16(out + 32, whi,
                             _mm512_permutex2var_epi16(rg, _mm512_load_si512(kSmoothInterleave.i[1]), b));
}
#pragma GCC diagnostic pop

// ---- Eight-lane AVX2 sums -------------------------------------------------------------------
// The AVX-512 scheme on eight lanes: lane l of a block holds pixel x + l and performs the
// per-pixel sequence of that pixel (the same samples in the same order, one rounding per step),
// the range weight computed as the table worker fills it and the powered difference read from
// the value table per lane. NB blocks of eight neighbouring pixels run side by side: their
// chains (the division, the lookups, the additions) are independent and share the kernel walk.
//
// Every source sample is read by each of the ~50 pixels whose kernels hold it; widening and
// de-interleaving it each time cost more than the arithmetic. So a band converts each source row
// it reads once: luminance as 32-bit integers and R, G, B as float planes, with zero samples on
// either side so that the edge columns load whole blocks too (their outside lanes add nothing).
// Only the grid rows of the kernel are read: the band runs its rows in residues of the row step,
// and for consecutive rows of a residue the kernel rows move by one grid row, so a ring of as
// many converted rows as the kernel has grid rows takes one new row per output row.
#define MP_SMOOTH_AVX2 __attribute__((target("avx2")))
constexpr int kSmoothRun8 = 32;  // pixels per run: four blocks of eight
static_assert(kSmoothRun8 % 8 == 0 && kSmoothRun8 <= 32, "a run fills at most the 32 sums of a group");
constexpr int kSmoothPad = 8;            // zero samples either side of a converted row
constexpr int kSmoothRingMaxRows = 64;   // kernels of more grid rows take the four-pixel sums
constexpr size_t kSmoothRingMaxBytes = (size_t)16 << 20;  // per thread

// The ring of one band: `rows` slots of four channel rows (L, R, G, B) of `stride` entries.
struct SmoothRing {
    float* base = nullptr;
    int rows = 0;
    size_t stride = 0;
    float* slot(int i) const { return base + (size_t)i * 4 * stride; }
};
inline size_t smoothRingStride(int W) { return ((size_t)W + 2 * kSmoothPad + 7) & ~(size_t)7; }
inline int smoothRingRows(int k, int step) { return 2 * k / step + 1; }
// Floats of one band's ring; 0 when the ring is not used (too many grid rows or bytes).
inline size_t smoothRingFloats(int W, int k, int step) {
    const int n = smoothRingRows(k, step);
    const size_t floats = (size_t)n * 4 * smoothRingStride(W);
    return n <= kSmoothRingMaxRows && floats * sizeof(float) <= kSmoothRingMaxBytes ? floats : 0;
}

// A converted row at column 0: luminance L, colour c[0..2].
struct SmoothRow {
    const i32* L;
    const float* c[3];
};
inline SmoothRow smoothRowOf(const SmoothRing& r, int slot) {
    float* p = r.slot(slot) + kSmoothPad;
    return SmoothRow{reinterpret_cast<const i32*>(p), {p + r.stride, p + 2 * r.stride, p + 3 * r.stride}};
}

// Converts source row sr into ring slot `slot` (columns 0 .. W-1; the padding is left as it is).
MP_SMOOTH_AVX2 void smoothConvertRow(const MP_FilterJobContext& c, int sr, const SmoothRing& ring, int slot) {
    const int W = (int)c.width;
    float* p = ring.slot(slot) + kSmoothPad;
    i32* L = reinterpret_cast<i32*>(p);
    float* R = p + ring.stride;
    float* G = p + 2 * ring.stride;
    float* B = p + 3 * ring.stride;
    const u16* pl = c.plane + (size_t)sr * (size_t)W;
    const u16* px = c.source + (size_t)sr * (size_t)W * 3;
    int x = 0;
    for (; x + 8 <= W; x += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(L + x),
                            MP_Avx2U16x8(pl + x));
        __m256i r, g, b;
        MP_Avx2LoadRGB48(px + 3 * x, &r, &g, &b);
        _mm256_storeu_ps(R + x, _mm256_cvtepi32_ps(r));
        _mm256_storeu_ps(G + x, _mm256_cvtepi32_ps(g));
        _mm256_storeu_ps(B + x, _mm256_cvtepi32_ps(b));
    }
    for (; x < W; ++x) {
        L[x] = pl[x];
        R[x] = (float)px[3 * x];
        G[x] = (float)px[3 * x + 1];
        B[x] = (float)px[3 * x + 2];
    }
}

// Sums of a block of eight pixels.
struct Sums8 {
    __m256 g, a, c[3];
};

// The value table at the eight differences |d| (0 .. 65535) from its centre A (the table is
// symmetric: A[|d|] is A[d]). Eight scalar loads at indices taken two at a time from the 64-bit
// words of the differences: cheaper than a hardware gather on processors that split one into many
// micro-operations.
MP_SMOOTH_AVX2 inline __m256 smoothValues8(const float* A, __m256i ad) {
    const __m128i lo = _mm256_castsi256_si128(ad), hi = _mm256_extracti128_si256(ad, 1);
    const unsigned long long q0 = (unsigned long long)_mm_cvtsi128_si64(lo);
    const unsigned long long q1 = (unsigned long long)_mm_extract_epi64(lo, 1);
    const unsigned long long q2 = (unsigned long long)_mm_cvtsi128_si64(hi);
    const unsigned long long q3 = (unsigned long long)_mm_extract_epi64(hi, 1);
    const __m128 l = _mm_setr_ps(A[(u32)q0], A[q0 >> 32], A[(u32)q1], A[q1 >> 32]);
    const __m128 h = _mm_setr_ps(A[(u32)q2], A[q2 >> 32], A[(u32)q3], A[q3 >> 32]);
    return _mm256_insertf128_ps(_mm256_castps128_ps256(l), h, 1);
}

// The samples of eight pixels at columns col .. col+7 of converted row r: centre luminances cv,
// spatial weight kw; the products added to s, with `on` only where *on is all ones (a lane whose
// pixel has no sample at this column adds nothing: its sums stay as they were).
MP_SMOOTH_AVX2 inline void smoothStep8(const SmoothRow& r, ptrdiff_t col, __m256i cv, __m256 kw, const float* A,
                                       Sums8& s, const __m256* on = nullptr) {
    const __m256 one = _mm256_set1_ps(1.0f), sc = _mm256_set1_ps(MP_SAMPLE_SCALE), bias = _mm256_set1_ps(0.05f);
    const __m256i d = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.L + col)), cv);
    const __m256i ad = _mm256_abs_epi32(d);
    const __m256 dv = _mm256_cvtepi32_ps(ad);
    const __m256 g = _mm256_mul_ps(kw, _mm256_div_ps(one, _mm256_add_ps(_mm256_mul_ps(dv, sc), bias)));
    const __m256 a = smoothValues8(A, ad);
    const __m256 ng = _mm256_add_ps(s.g, g), na = _mm256_add_ps(s.a, _mm256_mul_ps(g, a));
    __m256 nc[3];
    for (int j = 0; j < 3; ++j) nc[j] = _mm256_add_ps(s.c[j], _mm256_mul_ps(g, _mm256_loadu_ps(r.c[j] + col)));
    if (on) {
        s.g = _mm256_blendv_ps(s.g, ng, *on);
        s.a = _mm256_blendv_ps(s.a, na, *on);
        for (int j = 0; j < 3; ++j) s.c[j] = _mm256_blendv_ps(s.c[j], nc[j], *on);
    } else {
        s.g = ng;
        s.a = na;
        for (int j = 0; j < 3; ++j) s.c[j] = nc[j];
    }
}

// A kernel column of converted row r whose lane 0 lies at column `first` and which crosses an
// edge for some block: each block adds for its lanes with a sample there (the padding keeps the
// loads inside the converted row).
template <int NB>
MP_SMOOTH_AVX2 inline void smoothEdgeColumn8(int W, int lanes, const SmoothRow& r, int first, float weight,
                                             const __m256i cv[NB], Sums8 s[NB]) {
    const float* A = MP_ValueTable + 65536;
    const __m256 kw = _mm256_set1_ps(weight);
    const __m256i laneIndex = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int b = 0; b < NB; ++b) {
        const int fb = first + 8 * b;
        const int l0 = std::max(0, -fb), l1 = std::min(std::min(7, lanes - 1 - 8 * b), W - 1 - fb);
        if (l0 > l1) continue;
        if (l0 == 0 && l1 == 7) {
            smoothStep8(r, fb, cv[b], kw, A, s[b]);
            continue;
        }
        const __m256i from = _mm256_cmpgt_epi32(laneIndex, _mm256_set1_epi32(l0 - 1));
        const __m256i to = _mm256_cmpgt_epi32(_mm256_set1_epi32(l1 + 1), laneIndex);
        const __m256 on = _mm256_castsi256_ps(_mm256_and_si256(from, to));
        smoothStep8(r, fb, cv[b], kw, A, s[b], &on);
    }
}

// The sums of the 8 NB pixels x .. x + 8 NB - 1 of row y (no panorama; fewer at the row's end,
// the lanes past it summing nothing that is used) from the converted rows of its kernel's grid
// rows (rows[j] holds row y - k + j x step).
template <int NB>
MP_SMOOTH_AVX2 void sums8(const MP_FilterJobContext& c, int x, int y, const SmoothRow* rows, Sums8 out[NB]) {
    const int W = (int)c.width, H = (int)c.height;
    const int k = c.i[0], step = c.i[1];
    const int lanes = std::min(8 * NB, W - x);
    const float* A = MP_ValueTable + 65536;
    alignas(32) u16 centre[8 * NB] = {};
    std::memcpy(centre, c.plane + (size_t)y * (size_t)W + (size_t)x, (size_t)lanes * sizeof(u16));
    __m256i cv[NB];
    Sums8 s[NB];
    for (int b = 0; b < NB; ++b) {
        cv[b] = _mm256_cvtepu16_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(centre + 8 * b)));
        s[b].g = s[b].a = s[b].c[0] = s[b].c[1] = s[b].c[2] = _mm256_setzero_ps();
    }
    int y1 = -k;
    while (y + y1 < 0) y1 += step;
    const int y2 = y + k >= H - 1 ? H - 1 - y : k;
    for (int ky = y1; ky <= y2; ky += step) {
        const int hw = std::min<int>(c.params->lx[500 + ky], 501);
        const SmoothRow& r = rows[(ky + k) / step];
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        auto weight = [&](int kx) { return kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, c.f[1]); };
        // Columns left of the image for lane 0, then those inside for every lane, then the rest.
        int kx = -hw;
        for (; kx <= hw && x + kx < 0; kx += step) smoothEdgeColumn8<NB>(W, lanes, r, x + kx, weight(kx), cv, s);
        const int innerEnd = std::min(hw, W - 8 * NB - x);
        if (hw <= 500)
            for (; kx <= innerEnd; kx += step) {
                const __m256 kw = _mm256_set1_ps(K[kx]);
                for (int b = 0; b < NB; ++b) smoothStep8(r, x + kx + 8 * b, cv[b], kw, A, s[b]);
            }
        for (; kx <= hw; kx += step) smoothEdgeColumn8<NB>(W, lanes, r, x + kx, weight(kx), cv, s);
    }
    for (int b = 0; b < NB; ++b) out[b] = s[b];
}

// The sums of the 8 NB pixels x .. for the per-pixel mix (lanes past the row's end left out).
template <int NB>
MP_SMOOTH_AVX2 void accumulate8(const MP_FilterJobContext& c, int x, int y, const SmoothRow* rows, Sums s[8 * NB]) {
    const int lanes = std::min(8 * NB, (int)c.width - x);
    Sums8 v8[NB];
    sums8<NB>(c, x, y, rows, v8);
    alignas(32) float v[NB][5][8];
    for (int b = 0; b < NB; ++b) {
        _mm256_store_ps(v[b][0], v8[b].g);
        _mm256_store_ps(v[b][1], v8[b].a);
        for (int j = 0; j < 3; ++j) _mm256_store_ps(v[b][2 + j], v8[b].c[j]);
    }
    for (int l = 0; l < lanes; ++l) {
        const float(*w)[8] = v[l / 8];
        const int i = l % 8;
        s[l] = Sums{w[0][i], w[1][i], {w[2][i], w[3][i], w[4][i]}};
    }
}

// The plain (unmixed) output of the 8 NB pixels x .. of row y (fewer at the row's end): each
// lane performs the per-pixel steps of smoothWorker<false> with the same roundings, the clamp
// keeping what it keeps (a NaN converts to INT_MIN, which packs to 0 like the scalar conversion
// keeps its low word), and a pixel whose support is empty keeps its source samples.
template <int NB>
MP_SMOOTH_AVX2 void plainRun8(const MP_FilterJobContext& c, int x, int y, const SmoothRow* rows) {
    const size_t W = c.width;
    const int lanes = std::min(8 * NB, (int)W - x);
    Sums8 s[NB];
    sums8<NB>(c, x, y, rows, s);
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps(), top = _mm256_set1_ps(65535.0f);
    for (int b = 0; b < NB; ++b) {
        const int n = std::min(8, lanes - 8 * b);
        if (n <= 0) break;
        const size_t at = ((size_t)y * W + (size_t)x + (size_t)(8 * b)) * 3;
        alignas(32) u16 buf[24] = {};
        const u16* src = c.source + at;
        if (n < 8) src = static_cast<const u16*>(std::memcpy(buf, src, (size_t)n * 3 * sizeof(u16)));
        __m256i in[3];
        MP_Avx2LoadRGB48(src, &in[0], &in[1], &in[2]);
        alignas(32) float m[8] = {};
        const u16* L = c.plane + (size_t)y * W + (size_t)x + (size_t)(8 * b);
        for (int l = 0; l < n; ++l) m[l] = MP_CurveLUT[L[l]];
        const __m256 mv = _mm256_load_ps(m);
        const __m256 any = _mm256_cmp_ps(s[b].g, zero, _CMP_GT_OQ);
        const __m256 inv = _mm256_div_ps(one, s[b].g);
        const __m256 a = _mm256_mul_ps(s[b].a, inv);
        const __m256 keep = _mm256_add_ps(_mm256_sub_ps(one, mv), _mm256_mul_ps(mv, a));
        const __m256 take = _mm256_mul_ps(_mm256_mul_ps(mv, _mm256_sub_ps(one, a)), inv);
        __m256i q[3];
        for (int j = 0; j < 3; ++j) {
            __m256 v = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(in[j]), keep), _mm256_mul_ps(take, s[b].c[j]));
            v = _mm256_blendv_ps(v, top, _mm256_cmp_ps(v, top, _CMP_GT_OQ));
            v = _mm256_blendv_ps(v, zero, _mm256_cmp_ps(zero, v, _CMP_GT_OQ));
            q[j] = _mm256_castps_si256(
                _mm256_blendv_ps(_mm256_castsi256_ps(in[j]), _mm256_castsi256_ps(_mm256_cvttps_epi32(v)), any));
        }
        u16* dst = n < 8 ? buf : c.destination + at;
        MP_Avx2StoreRGB48(dst, q[0], q[1], q[2]);
        if (n < 8) std::memcpy(c.destination + at, buf, (size_t)n * 3 * sizeof(u16));
    }
}

// The mixing worker's output of the 8 NB pixels x .. x + 8 NB - 1 of row y (all inside the row)
// where no regions apply and no blend mode is set: each lane performs the per-pixel steps of
// smoothWorker<true> and the opacity mix and clamp of MP_FrameFinalMix with the same roundings;
// a pixel whose support is empty keeps its source samples before the mix.
template <int NB>
MP_SMOOTH_AVX2 void mixRun8(const MP_FilterJobContext& c, int x, int y, const SmoothRow* rows) {
    const size_t W = c.width;
    Sums8 s[NB];
    sums8<NB>(c, x, y, rows, s);
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps(), scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    const float o = c.opacity;
    const __m256 keepO = _mm256_set1_ps(1.0f - o), takeO = _mm256_set1_ps(o);
    for (int b = 0; b < NB; ++b) {
        const size_t at = ((size_t)y * W + (size_t)x + (size_t)(8 * b)) * 3;
        __m256i in[3];
        MP_Avx2LoadRGB48(c.source + at, &in[0], &in[1], &in[2]);
        alignas(32) float m[8];
        const u16* L = c.plane + (size_t)y * W + (size_t)x + (size_t)(8 * b);
        for (int l = 0; l < 8; ++l) m[l] = MP_CurveLUT[L[l]];
        const __m256 mv = _mm256_load_ps(m), m1 = _mm256_sub_ps(one, mv);
        const __m256 any = _mm256_cmp_ps(s[b].g, zero, _CMP_GT_OQ);
        const __m256 inv = _mm256_div_ps(one, s[b].g);
        const __m256 a = _mm256_mul_ps(s[b].a, inv), a1 = _mm256_sub_ps(one, a);
        __m256i q[3];
        for (int k = 0; k < 3; ++k) {
            const __m256 c0 = _mm256_mul_ps(_mm256_cvtepi32_ps(in[k]), scale);
            const __m256 avg = _mm256_mul_ps(_mm256_mul_ps(s[b].c[k], inv), scale);
            const __m256 filtered = _mm256_add_ps(_mm256_mul_ps(avg, a1), _mm256_mul_ps(c0, a));
            __m256 f = _mm256_blendv_ps(c0, _mm256_add_ps(_mm256_mul_ps(mv, filtered), _mm256_mul_ps(m1, c0)), any);
            if (o < 1.0f) f = _mm256_add_ps(_mm256_mul_ps(keepO, c0), _mm256_mul_ps(takeO, f));
            q[k] = MP_Avx2Sample(f);
        }
        MP_Avx2StoreRGB48(c.destination + at, q[0], q[1], q[2]);
    }
}

// Runs row(y, rows) for the rows ystart .. yend-1 of a band, in residues of the row step, with
// the converted grid rows of each row's kernel (rows outside the picture are not converted: the
// sums never read them).
template <class Row>
void smoothRingBand(const MP_FilterJobContext& c, const SmoothRing& ring, int ystart, int yend, Row&& row) {
    const int W = (int)c.width, H = (int)c.height;
    const int k = c.i[0], step = c.i[1], n = ring.rows;
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 4; ++ch) {
            float* p = ring.slot(i) + (size_t)ch * ring.stride;
            std::fill(p, p + kSmoothPad, 0.0f);
            std::fill(p + kSmoothPad + W, p + 2 * kSmoothPad + W, 0.0f);
        }
    auto convert = [&](int sr, int slot) {
        if (sr >= 0 && sr < H) smoothConvertRow(c, sr, ring, slot);
    };
    SmoothRow rows[kSmoothRingMaxRows];
    for (int r = 0; r < step && ystart + r < yend; ++r) {
        const int y0 = ystart + r;
        for (int j = 0; j < n; ++j) convert(y0 - k + j * step, j);
        for (int q = 0, y = y0; y < yend; ++q, y += step) {
            for (int j = 0; j < n; ++j) rows[j] = smoothRowOf(ring, (q + j) % n);
            row(y, rows);
            if (y + step < yend) convert(y0 + (q + n) * step - k, q % n);
        }
    }
}

template <bool Full>
void smoothWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    // Inner column zone: pixels whose kernels need no column checks are summed four at a time.
    // With AVX-512 the whole row is summed sixteen pixels at a time (panorama off), a run when
    // its first pixel asks for its sums (a region may leave whole runs untouched).
    // With AVX2 the same in runs of kSmoothRun8 pixels (blocks of eight lanes side by side).
    const MP_FrameDiscZone zone = MP_FrameDiscZoneOf(c, c.i[0], c.i[2] != 0 || !MP_ImageSmoothGroupedSums);
    // The eight-lane sums read the band's converted rows (the driver gives each band of a pass
    // its ring in c.fplane, i[3] rings; none when the ring is too large).
    const MP_SimdLevel level = MP_SimdLevelInUse();
    const bool wide = zone.on && level == MP_SimdLevel::AVX512;
    const size_t ringFloats = smoothRingFloats((int)W, c.i[0], c.i[1]);
    const bool lanes8 =
        zone.on && level == MP_SimdLevel::AVX2 && c.fplane && ringFloats && (int)job.jobindex < c.i[3];
    SmoothRing ring;
    if (lanes8) {
        ring.base = c.fplane + (size_t)job.jobindex * ringFloats;
        ring.rows = smoothRingRows(c.i[0], c.i[1]);
        ring.stride = smoothRingStride((int)W);
    }
    if (!Full && wide) {
        // Every pixel takes its sums: whole runs of sixteen from sums to output in lanes.
        for (u32 y = job.ystart; y < job.yend; ++y)
            for (size_t x = 0; x < W; x += 16) plainRun16(c, (int)x, (int)y);
        return;
    }
    if (!Full && lanes8) {
        smoothRingBand(c, ring, (int)job.ystart, (int)job.yend, [&](int y, const SmoothRow* rows) {
            for (size_t x = 0; x < W; x += kSmoothRun8) plainRun8<kSmoothRun8 / 8>(c, (int)x, y, rows);
        });
        return;
    }
    const size_t runLength = wide ? 16 : lanes8 ? (size_t)kSmoothRun8 : 0;
    // With AVX2, no regions and no blend mode the mixing rows' whole runs go from sums to output in lanes.
    const bool mixLanes = Full && lanes8 && !c.params->geometry_needed && c.blendMode <= 0;
    auto mixRow = [&](int yy, const SmoothRow* rows) {
        const u32 y = (u32)yy;
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        Sums group[32];
        size_t groupStart = W, groupLen = 0;  // the pixels `group` holds, none at first
        size_t first = 0;
        if (mixLanes) {
            for (; first + kSmoothRun8 <= W; first += kSmoothRun8) mixRun8<kSmoothRun8 / 8>(c, (int)first, (int)y, rows);
            in += 3 * first;
            out += 3 * first;
        }
        for (size_t x = first; x < W; ++x, in += 3, out += 3) {
            if (!runLength && zone.startsGroup(x)) {
                accumulate4(c, (int)x, (int)y, group);
                groupStart = x;
                groupLen = 4;
            }
            auto accumulate = [&](const MP_FilterJobContext& cc, int xx, int yy) {
                if (runLength) {
                    const size_t run = x - x % runLength;
                    if (groupStart != run) {
                        if (wide)
                            accumulate16(c, (int)run, (int)y, group);
                        else
                            accumulate8<kSmoothRun8 / 8>(c, (int)run, (int)y, rows, group);
                        groupStart = run;
                    }
                    return group[x - run];
                }
                const bool grouped = x >= groupStart && x < groupStart + groupLen;
                return grouped ? group[x - groupStart] : ::accumulate(cc, xx, yy);
            };
            const float m = MP_CurveLUT[c.plane[(size_t)y * W + x]];
            if (Full) {
                const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {c0[0], c0[1], c0[2]};
                if (wgt > 0.0f) {
                    const Sums s = accumulate(c, (int)x, (int)y);
                    if (s.g > 0.0f) {  // an empty support keeps the source pixel
                        const float inv = 1.0f / s.g;
                        const float a = s.a * inv;
                        for (int k = 0; k < 3; ++k) {
                            const float avg = s.c[k] * inv * MP_SAMPLE_SCALE;
                            const float filtered = avg * (1.0f - a) + c0[k] * a;
                            f[k] = m * filtered + (1.0f - m) * c0[k];
                        }
                    }
                    MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
                }
                for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
            } else {
                const Sums s = accumulate(c, (int)x, (int)y);
                if (!(s.g > 0.0f)) {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                    continue;
                }
                const float inv = 1.0f / s.g;
                const float a = s.a * inv;
                const float keep = 1.0f - m + m * a, take = m * (1.0f - a) * inv;
                for (int k = 0; k < 3; ++k)
                    out[k] = (u16)MP_ClampF((float)in[k] * keep + take * s.c[k], 0.0f, 65535.0f);
            }
        }
    };
    if (lanes8)
        smoothRingBand(c, ring, (int)job.ystart, (int)job.yend, mixRow);
    else
        for (u32 y = job.ystart; y < job.yend; ++y) mixRow((int)y, nullptr);
}

}  // namespace

void MP_ImageSmoothBlendWorker(TaskFuncParams job) { smoothWorker<true>(job); }
void MP_ImageSmoothFastWorker(TaskFuncParams job) { smoothWorker<false>(job); }

int MP_calcPixelImageSmooth(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    int ks = 1, ls = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &ks, &ls);
    c.i[0] = ks;
    c.i[1] = ls;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    c.f[0] = (params->p[1][0] * 0.999f + 0.001f) * 2.0f;
    c.f[1] = 65535.0f / (((float)ks * 2.0f) * (float)ks);
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    // The luminance plane lives behind the output in the frame's kept block: a fresh plane on
    // every run would pay a page fault per 4 KB of it. The eight-lane sums' row rings (one per
    // band of a pass) follow it.
    const size_t planeBytes = ((size_t)width * (size_t)height * 2 + 63) & ~(size_t)63;
    const bool rings = MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && !c.i[2] && MP_ImageSmoothGroupedSums;
    const int ringCount = std::max(1, MP_UI_GetThreadCount());  // one per band of a row pass
    const size_t ringBytes = rings ? smoothRingFloats(width, ks, ls) * sizeof(float) * (size_t)ringCount : 0;
    u16* out = scope.output(width, height, planeBytes + ringBytes);
    if (!out) return MP_OUTOFMEMORY;
    u16* plane = static_cast<u16*>(scope.extra());
    if (ringBytes) {
        c.fplane = reinterpret_cast<float*>(static_cast<char*>(scope.extra()) + planeBytes);
        c.i[3] = ringCount;
    }
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED)
        rc = MP_TMCalcKernelWeights(ks, c.f[1], std::clamp<int>(params->lx_max, ks, 500));
    if (rc == MP_SUCCESS) {
        MP_JobContext = c;
        rc = MP_FrameTablePass(MP_ImageSmoothTableWorker, params, MP_FrameAllThreadJobs());
    }
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.plane = plane;
        MP_JobContext = c;
        rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    }
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(full ? MP_ImageSmoothBlendWorker : MP_ImageSmoothFastWorker, params, height, 1);
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}
