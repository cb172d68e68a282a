// Local contrast: the difference between a pixel's luminance and the bilateral mean of its disc
// is raised (or lowered) and applied to R, G and B as one factor. The luminance comes from a
// de-noised copy; a texture mask keeps flat areas and noise out.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/mp_bandworkers.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_presmooth.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/masks/mp_masks.h"
#include "filters/smooth/mp_disc_lanes.h"
#include "filters/smooth/mp_smooth.h"
#include "tonemap/mp_tonemap.h"

// GCC 12 reports its own 512-bit widening and conversion intrinsics (an undefined pass-through
// by design) as uninitialised where they are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

float MP_DifferenceTable[131072];
bool MP_LocalContrastGroupedDiscs = true;

namespace {
// bilateral16 computes the range weights as this table holds them: keep the two expressions alike.
template <int CurveSlot>
void localContrastTables(TaskFuncParams job) {
    const float* q = job.params->p[CurveSlot];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10],
                     q[1], q[3], q[5], q[7], q[9], q[11]);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        MP_ShapeTable[i] = powf(x, (float)i * 4.0f * MP_SAMPLE_SCALE + 1.0f);
        const float w = 1.0f / ((float)i * MP_SAMPLE_SCALE + 0.01f);
        MP_DifferenceTable[65536 + i] = w;
        if (i > 0) MP_DifferenceTable[65536 - i] = w;
    }
}
}  // namespace

void MP_LocalContrastTableWorker(TaskFuncParams job) { localContrastTables<2>(job); }

namespace {

// Context: i[0] r, i[1] t, i[2] panorama; f[0] strength s, f[1] kernel weight scale; plane L;
// aux: the texture mask M.
struct Disc {
    float G;
    float V;
};

inline Disc bilateral(const MP_FilterJobContext& c, int x, int y, int cv) {
    const int W = (int)c.width, H = (int)c.height;
    const int r = c.i[0], t = c.i[1];
    const bool pano = c.i[2] != 0;
    const Params* p = c.params;
    const int dy1 = std::min(r, H - 1 - y);
    int dy0 = -r;
    if (y - r < 0) dy0 = pano ? -y : -r + ((r - y + t - 1) / t) * t;
    float G = 0.0f, V = 0.0f;
    const float* diff = MP_DifferenceTable + 65536 - cv;
    for (int dy = dy0; dy <= dy1; dy += t) {
        const int h = std::min<int>(p->lx[500 + dy], 501);
        const u16* row = c.plane + (size_t)(y + dy) * W;
        const float* K = g_KernelWeightTable + (500 + dy) * 1001 + 500;
        if (pano) {
            for (int dx = -h; dx <= h; dx += t) {
                const int v = row[MP_FrameColumn(x + dx, W, true)];
                const float g = diff[v] * (dx >= -500 && dx <= 500 ? K[dx] : MP_FrameKernelWeight(dy, dx, c.f[1]));
                G += g;
                V += g * (float)v;
            }
        } else {
            const int dx0 = x - h >= 0 ? -h : -h + ((h - x + t - 1) / t) * t;
            const int dx1 = std::min(h, W - 1 - x);
            for (int dx = dx0; dx <= dx1; dx += t) {
                const int v = row[x + dx];
                const float g = diff[v] * (dx <= 500 ? K[dx] : MP_FrameKernelWeight(dy, dx, c.f[1]));
                G += g;
                V += g * (float)v;
            }
        }
    }
    return {G, V};
}

// Widest disc row of the kernel (the column reach of every disc).
inline int discReach(const MP_FilterJobContext& c) {
    int hmax = 0;
    for (int dy = -c.i[0]; dy <= c.i[0]; ++dy)
        hmax = std::max(hmax, std::min<int>(c.params->lx[500 + dy], 501));
    return hmax;
}

// The discs of four neighbouring pixels x .. x+3 whose discs lie inside the image columns (no
// panorama): the same samples in the same order as bilateral(), but four independent sums run
// side by side, so the lookups of one pixel overlap the additions of the others.
inline void bilateral4(const MP_FilterJobContext& c, int x, int y, const int cv[4], Disc d[4]) {
    const int W = (int)c.width, H = (int)c.height;
    const int r = c.i[0], t = c.i[1];
    const Params* p = c.params;
    const int dy1 = std::min(r, H - 1 - y);
    const int dy0 = y - r < 0 ? -r + ((r - y + t - 1) / t) * t : -r;
    float G[4] = {0.0f, 0.0f, 0.0f, 0.0f}, V[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float* diff[4];
    for (int k = 0; k < 4; ++k) diff[k] = MP_DifferenceTable + 65536 - cv[k];
    for (int dy = dy0; dy <= dy1; dy += t) {
        const int h = std::min<int>(p->lx[500 + dy], 501);
        const u16* row = c.plane + (size_t)(y + dy) * W + x;
        const float* K = g_KernelWeightTable + (500 + dy) * 1001 + 500;
        for (int dx = -h; dx <= h; dx += t) {
            const float kw = dx <= 500 ? K[dx] : MP_FrameKernelWeight(dy, dx, c.f[1]);
            const u16* q = row + dx;
            for (int k = 0; k < 4; ++k) {
                const int v = q[k];
                const float g = diff[k][v] * kw;
                G[k] += g;
                V[k] += g * (float)v;
            }
        }
    }
    for (int k = 0; k < 4; ++k) d[k] = {G[k], V[k]};
}

// bilateral4 for the sixteen pixels x .. x+15 in AVX-512 lanes: lane k weighs its sample v by
// kw x MP_DifferenceTable[65536 - cv[k] + v], the sums in the per-pixel order. The range weight is
// computed as the table holds it, 1 / (|v - cv| x (1/65535) + 0.01) (exact operations, so the
// same bits), which is faster than a gather from the table.
MP_DISC_AVX512 void bilateral16(const MP_FilterJobContext& c, int x, int y, Disc d[16]) {
    const int W = (int)c.width, H = (int)c.height;
    const int r = c.i[0], t = c.i[1];
    const Params* p = c.params;
    const int dy1 = std::min(r, H - 1 - y);
    const int dy0 = y - r < 0 ? -r + ((r - y + t - 1) / t) * t : -r;
    const __m512i cv = MP_Lanes16U16(c.plane + (size_t)y * (size_t)W + (size_t)x);
    const __m512 one = _mm512_set1_ps(1.0f), scale = _mm512_set1_ps(MP_SAMPLE_SCALE), bias = _mm512_set1_ps(0.01f);
    __m512 G = _mm512_setzero_ps(), V = G;
    for (int dy = dy0; dy <= dy1; dy += t) {
        const int h = std::min<int>(p->lx[500 + dy], 501);
        const u16* row = c.plane + (size_t)(y + dy) * W + x;
        const float* K = g_KernelWeightTable + (500 + dy) * 1001 + 500;
        for (int dx = -h; dx <= h; dx += t) {
            const __m512 kw = _mm512_set1_ps(dx <= 500 ? K[dx] : MP_FrameKernelWeight(dy, dx, c.f[1]));
            const __m512i v = MP_Lanes16U16(row + dx);
            const __m512 dv = _mm512_cvtepi32_ps(_mm512_abs_epi32(_mm512_sub_epi32(v, cv)));
            const __m512 g = _mm512_mul_ps(_mm512_div_ps(one, _mm512_add_ps(_mm512_mul_ps(dv, scale), bias)), kw);
            G = _mm512_add_ps(G, g);
            V = _mm512_add_ps(V, _mm512_mul_ps(g, _mm512_cvtepi32_ps(v)));
        }
    }
    alignas(64) float g[16], v[16];
    _mm512_store_ps(g, G);
    _mm512_store_ps(v, V);
    for (int k = 0; k < 16; ++k) d[k] = {g[k], v[k]};
}

#define LC_AVX2 __attribute__((target("avx2")))

// Kernel weight of the disc sample (dy, dx), as bilateral() reads it in each mode.
inline float discKernelWeight(const MP_FilterJobContext& c, const float* K, int dy, int dx, bool pano) {
    const bool table = pano ? dx >= -500 && dx <= 500 : dx <= 500;
    return table ? K[dx] : MP_FrameKernelWeight(dy, dx, c.f[1]);
}

// First disc row of the pixels of row y (the same for every pixel of the row).
inline int discFirstRow(const MP_FilterJobContext& c, int y) {
    const int r = c.i[0], t = c.i[1];
    if (y - r >= 0) return -r;
    return c.i[2] != 0 ? -y : -r + ((r - y + t - 1) / t) * t;
}

// One sample of eight lanes: the range weight 1 / (|v - cv| x (1/65535) + 0.01) computed as the
// table holds it (exact operations, so the same bits as the table read of bilateral()), times
// the kernel weight, then added to the lanes' sums in bilateral()'s order.
LC_AVX2 inline void discSample8(__m256i v, __m256i cv, __m256 kw, __m256& G, __m256& V) {
    const __m256 one = _mm256_set1_ps(1.0f), scale = _mm256_set1_ps(MP_SAMPLE_SCALE), bias = _mm256_set1_ps(0.01f);
    const __m256 dv = _mm256_cvtepi32_ps(_mm256_abs_epi32(_mm256_sub_epi32(v, cv)));
    const __m256 g = _mm256_mul_ps(_mm256_div_ps(one, _mm256_add_ps(_mm256_mul_ps(dv, scale), bias)), kw);
    G = _mm256_add_ps(G, g);
    V = _mm256_add_ps(V, _mm256_mul_ps(g, _mm256_cvtepi32_ps(v)));
}

// The samples of kernel column c0 .. c0+7 of one disc row for the eight lanes of a block at an
// image edge (not all eight columns inside the row): each lane reads its own column (wrapped in
// panorama mode) and a lane without a sample there (outside the image) gets kernel weight 0 and
// a harmless value. Adding the zero products leaves the sums as they are (they never hold -0 and
// the weights are finite), so each lane's sums equal bilateral()'s. Returns false when no lane
// has a sample. Lanes of pixels beyond the right edge are never read back.
LC_AVX2 inline bool edgeLanes(const u16* row, int c0, int W, bool pano, float kw, __m256i* v, __m256* kwv) {
    const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    if (!pano) {
        if (c0 + 7 < 0 || c0 >= W) return false;
        if (W >= 8) {
            // One load of the first or last eight columns, moved to the lanes' columns.
            __m256i idx, on;
            const u16* at;
            if (c0 < 0) {  // lane l reads column c0 + l where that is >= 0
                at = row;
                idx = _mm256_max_epi32(_mm256_add_epi32(iota, _mm256_set1_epi32(c0)), _mm256_setzero_si256());
                on = _mm256_cmpgt_epi32(iota, _mm256_set1_epi32(-c0 - 1));
            } else {  // lane l reads column c0 + l where that is < W
                const int e = c0 + 8 - W;
                at = row + W - 8;
                idx = _mm256_min_epi32(_mm256_add_epi32(iota, _mm256_set1_epi32(e)), _mm256_set1_epi32(7));
                on = _mm256_cmpgt_epi32(_mm256_set1_epi32(8 - e), iota);
            }
            *v = _mm256_permutevar8x32_epi32(MP_Avx2U16x8(at), idx);
            *kwv = _mm256_and_ps(_mm256_set1_ps(kw), _mm256_castsi256_ps(on));
            return true;
        }
    } else if (c0 + 7 < 0 || c0 >= W) {
        const int c1 = c0 + (c0 < 0 ? W : -W);  // all eight columns wrap by the same width
        if (c1 >= 0 && c1 + 7 < W) {
            *v = MP_Avx2U16x8(row + c1);
            *kwv = _mm256_set1_ps(kw);
            return true;
        }
    }
    alignas(32) int lane[8];
    alignas(32) float on[8];
    for (int l = 0; l < 8; ++l) {
        int col = c0 + l;
        bool valid = true;
        if (pano)
            col = MP_FrameColumn(col, W, true);
        else
            valid = col >= 0 && col < W;
        lane[l] = row[std::clamp(col, 0, W - 1)];
        on[l] = valid ? 1.0f : 0.0f;
    }
    *v = _mm256_load_si256(reinterpret_cast<const __m256i*>(lane));
    // 1 x w = w and 0 x w = 0 exactly.
    *kwv = _mm256_mul_ps(_mm256_set1_ps(kw), _mm256_load_ps(on));
    return true;
}

// Blocks of eight pixels a step of the AVX2 discs in the inner columns.
constexpr int kDiscBlocks = 4;

// The AVX2 discs of a group of blocks: the sums of the group's pixel j at G[j] and V[j].
struct Discs8 {
    alignas(32) float G[8 * kDiscBlocks];
    alignas(32) float V[8 * kDiscBlocks];
    Disc at(size_t j) const { return {G[j], V[j]}; }
};

// The discs of the 8 x B pixels x .. x + 8B - 1 in AVX2 lanes (lane l of block b: pixel
// x + 8b + l): each lane takes the samples of bilateral() in its order, so its sums equal the
// per-pixel ones. The B blocks a step are independent chains that keep the divider busy.
// Without Edge every disc column lies inside the image; with Edge the blocks may reach past the
// image's left or right edge (edgeLanes) and pixels beyond the right edge get sums never read.
template <int B, bool Edge>
LC_AVX2 void bilateral8(const MP_FilterJobContext& c, int x, int y, Discs8* d) {
    static_assert(B <= kDiscBlocks);
    const int W = (int)c.width, H = (int)c.height;
    const int r = c.i[0], t = c.i[1];
    const bool pano = c.i[2] != 0;
    const Params* p = c.params;
    const int dy1 = std::min(r, H - 1 - y);
    const int dy0 = discFirstRow(c, y);
    const u16* centre = c.plane + (size_t)y * (size_t)W;
    __m256i cv[B];
    __m256 G[B], V[B];
    for (int b = 0; b < B; ++b) {
        if (!Edge || x + 8 * b + 7 < W) {
            cv[b] = MP_Avx2U16x8(centre + x + 8 * b);
        } else {
            alignas(32) int lane[8];
            for (int l = 0; l < 8; ++l) lane[l] = centre[std::min(x + 8 * b + l, W - 1)];
            cv[b] = _mm256_load_si256(reinterpret_cast<const __m256i*>(lane));
        }
        G[b] = _mm256_setzero_ps();
        V[b] = G[b];
    }
    for (int dy = dy0; dy <= dy1; dy += t) {
        const int h = std::min<int>(p->lx[500 + dy], 501);
        const u16* row = c.plane + (size_t)(y + dy) * (size_t)W;
        const float* K = g_KernelWeightTable + (500 + dy) * 1001 + 500;
        for (int dx = -h; dx <= h; dx += t) {
            const float w = discKernelWeight(c, K, dy, dx, pano);
            const __m256 kw = _mm256_set1_ps(w);
            // Unrolled, so that the blocks' sums stay in registers.
#pragma GCC unroll 4
            for (int b = 0; b < B; ++b) {
                const int c0 = x + 8 * b + dx;
                if (!Edge || (c0 >= 0 && c0 <= W - 8)) {
                    discSample8(MP_Avx2U16x8(row + c0), cv[b], kw, G[b], V[b]);
                    continue;
                }
                __m256i v;
                __m256 kwv;
                if (edgeLanes(row, c0, W, pano, w, &v, &kwv)) discSample8(v, cv[b], kwv, G[b], V[b]);
            }
        }
    }
    for (int b = 0; b < B; ++b) {
        _mm256_store_ps(d->G + 8 * b, G[b]);
        _mm256_store_ps(d->V + 8 * b, V[b]);
    }
}

// The disc samples of a row of pixels as one list, in bilateral()'s order: offsets dy x W + dx
// from the pixel and kernel weights. Built once per band: the inner groups then walk one flat
// loop instead of a loop per disc row (most disc rows hold only a few samples).
struct DiscTaps {
    std::vector<ptrdiff_t> off;
    std::vector<float> kw;
    std::vector<int> rowStart;  // first sample of the disc row dy = -r + k x t, then the count
    bool on = false;
    // The samples of the pixels of row y: [*first, *last), false where the row's disc rows are
    // not a run of the list (panorama rows near the top whose rows are off the step grid).
    bool range(const MP_FilterJobContext& c, int y, int* first, int* last) const {
        if (!on) return false;
        const int r = c.i[0], t = c.i[1];
        const int dy0 = discFirstRow(c, y), dy1 = std::min(r, (int)c.height - 1 - y);
        if ((dy0 + r) % t != 0) return false;
        *first = rowStart[(size_t)((dy0 + r) / t)];
        *last = rowStart[(size_t)((dy1 + r) / t) + 1];
        return true;
    }
};

DiscTaps discTaps(const MP_FilterJobContext& c) {
    DiscTaps d;
    const int r = c.i[0], t = c.i[1];
    const bool pano = c.i[2] != 0;
    const Params* p = c.params;
    size_t n = 0;
    for (int dy = -r; dy <= r; dy += t) n += (size_t)(2 * std::min<int>(p->lx[500 + dy], 501) / t + 1);
    if (n > 65536) return d;  // very fine steps: the loops per disc row
    try {
        d.off.reserve(n);
        d.kw.reserve(n);
        d.rowStart.reserve((size_t)(2 * r / t + 2));
    } catch (const std::bad_alloc&) {
        return DiscTaps{};  // no memory for the list: the loops per disc row, the same sums
    }
    for (int dy = -r; dy <= r; dy += t) {
        d.rowStart.push_back((int)d.off.size());
        const int h = std::min<int>(p->lx[500 + dy], 501);
        const float* K = g_KernelWeightTable + (500 + dy) * 1001 + 500;
        for (int dx = -h; dx <= h; dx += t) {
            d.off.push_back((ptrdiff_t)dy * (ptrdiff_t)c.width + dx);
            d.kw.push_back(discKernelWeight(c, K, dy, dx, pano));
        }
    }
    d.rowStart.push_back((int)d.off.size());
    d.on = true;
    return d;
}

// bilateral8<B, false> over the samples [first, last) of a DiscTaps list.
template <int B>
LC_AVX2 void bilateral8Taps(const MP_FilterJobContext& c, int x, int y, const DiscTaps& taps, int first, int last,
                            Discs8* d) {
    static_assert(B <= kDiscBlocks);
    const u16* centre = c.plane + (size_t)y * (size_t)c.width + (size_t)x;
    __m256i cv[B];
    __m256 G[B], V[B];
    for (int b = 0; b < B; ++b) {
        cv[b] = MP_Avx2U16x8(centre + 8 * b);
        G[b] = _mm256_setzero_ps();
        V[b] = G[b];
    }
    const ptrdiff_t* off = taps.off.data();
    const float* kws = taps.kw.data();
    for (int i = first; i < last; ++i) {
        const __m256 kw = _mm256_set1_ps(kws[i]);
        const u16* q = centre + off[i];
#pragma GCC unroll 4
        for (int b = 0; b < B; ++b) discSample8(MP_Avx2U16x8(q + 8 * b), cv[b], kw, G[b], V[b]);
    }
    for (int b = 0; b < B; ++b) {
        _mm256_store_ps(d->G + 8 * b, G[b]);
        _mm256_store_ps(d->V + 8 * b, V[b]);
    }
}

// bilateral8<blocks, true> for 1 <= blocks <= B.
template <int B>
LC_AVX2 void edgeDiscs(const MP_FilterJobContext& c, int x, int y, int blocks, Discs8* d) {
    if constexpr (B > 1) {
        if (blocks < B) return edgeDiscs<B - 1>(c, x, y, blocks, d);
    }
    bilateral8<B, true>(c, x, y, d);
}

// AVX2 discs of the group of kDiscBlocks blocks of eight starting at x (a multiple of 8; fewer
// at the row's end). Returns the group's pixel count, 0 when no pixel of it needs its disc.
// taps: the band's sample list; first, last: row y's run of it (first > last for none).
LC_AVX2 size_t discGroup8(const MP_FilterJobContext& c, size_t x, int y, long long zx0, long long zx1,
                          const DiscTaps& taps, int first, int last, Discs8* d) {
    const size_t W = c.width;
    const size_t len = std::min<size_t>(8 * kDiscBlocks, W - x);
    const u16* M = c.aux + (size_t)y * W + x;
    size_t k = 0;
    __m256i high = _mm256_setzero_si256();  // M > 255: bits above the low byte
    for (; k + 16 <= len; k += 16)
        high = _mm256_or_si256(high, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(M + k)));
    bool any = !_mm256_testz_si256(high, _mm256_set1_epi16((short)0xFF00));
    for (; k < len; ++k) any = any || M[k] > 255;
    if (!any) return 0;
    if (len == 8 * kDiscBlocks && (long long)x >= zx0 && (long long)(x + len) - 1 <= zx1) {
        if (first <= last)
            bilateral8Taps<kDiscBlocks>(c, (int)x, y, taps, first, last, d);
        else
            bilateral8<kDiscBlocks, false>(c, (int)x, y, d);
        return len;
    }
    edgeDiscs<kDiscBlocks>(c, (int)x, y, (int)(len + 7) / 8, d);
    return len;
}

// The fast worker's pixel with a texture mask M > 255: the pixel's colour scaled by one factor.
inline void fastPixel(const u16* in, u16* out, int M, int cv, float s, Disc d) {
    const float u16v = d.G > 0.0f ? d.V / d.G : (float)cv;
    const float d16 = (float)cv - u16v;
    const float a = MP_ShapeTable[std::abs((int)d16) % 65536];
    const float D = (s * 65535.0f) * a;
    const float c2 = u16v > (float)cv ? (float)cv - D : (float)cv + D;
    const float ratio = c2 / ((float)cv + 65.536f);
    const float m = (float)M * MP_CurveLUT[cv] * MP_SAMPLE_SCALE;
    float F = ratio * m + (1.0f - m);
    if (F < 0.0f) F = 0.0f;
    for (int k = 0; k < 3; ++k) out[k] = (u16)MP_MinF((float)in[k] * F, 65535.0f);
}

// fastPixel for the N blocks of eight pixels at in / out in AVX2 lanes, the same operations in
// the same order; pixels with M <= 255 keep their samples. G, V: the blocks' disc sums. The
// blocks go through each step side by side, so that their long chains (two divisions, two table
// reads) overlap.
template <int N>
LC_AVX2 void fastBlocks8(const u16* in, u16* out, const u16* Mp, const u16* cvp, const float* Gp, const float* Vp,
                         float s) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), top = _mm256_set1_ps(65535.0f);
    __m256i M[N], cvi[N];
    __m256 cv[N], u[N], a[N], F[N];
#pragma GCC unroll 4
    for (int b = 0; b < N; ++b) {
        M[b] = MP_Avx2U16x8(Mp + 8 * b);
        cvi[b] = MP_Avx2U16x8(cvp + 8 * b);
        cv[b] = _mm256_cvtepi32_ps(cvi[b]);
        const __m256 G = _mm256_load_ps(Gp + 8 * b), V = _mm256_load_ps(Vp + 8 * b);
        u[b] = _mm256_blendv_ps(cv[b], _mm256_div_ps(V, G), _mm256_cmp_ps(G, zero, _CMP_GT_OQ));
    }
#pragma GCC unroll 4
    for (int b = 0; b < N; ++b) {
        const __m256 d16 = _mm256_sub_ps(cv[b], u[b]);
        const __m256i ai = _mm256_and_si256(_mm256_abs_epi32(_mm256_cvttps_epi32(d16)), _mm256_set1_epi32(65535));
        a[b] = _mm256_i32gather_ps(MP_ShapeTable, ai, 4);
    }
#pragma GCC unroll 4
    for (int b = 0; b < N; ++b) {
        const __m256 D = _mm256_mul_ps(_mm256_set1_ps(s * 65535.0f), a[b]);
        const __m256 c2 = _mm256_blendv_ps(_mm256_add_ps(cv[b], D), _mm256_sub_ps(cv[b], D),
                                           _mm256_cmp_ps(u[b], cv[b], _CMP_GT_OQ));
        const __m256 ratio = _mm256_div_ps(c2, _mm256_add_ps(cv[b], _mm256_set1_ps(65.536f)));
        const __m256 m = _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(M[b]), _mm256_i32gather_ps(MP_CurveLUT, cvi[b], 4)),
                                       _mm256_set1_ps(MP_SAMPLE_SCALE));
        const __m256 f = _mm256_add_ps(_mm256_mul_ps(ratio, m), _mm256_sub_ps(one, m));
        F[b] = _mm256_blendv_ps(f, zero, _mm256_cmp_ps(f, zero, _CMP_LT_OQ));
    }
#pragma GCC unroll 4
    for (int b = 0; b < N; ++b) {
        const __m256i textured = _mm256_cmpgt_epi32(M[b], _mm256_set1_epi32(255));
        __m256i ch[3];
        MP_Avx2LoadRGB48(in + 24 * b, &ch[0], &ch[1], &ch[2]);
        for (int k = 0; k < 3; ++k) {
            const __m256i o = _mm256_cvttps_epi32(MP_Avx2MinF(_mm256_mul_ps(_mm256_cvtepi32_ps(ch[k]), F[b]), top));
            ch[k] = _mm256_blendv_epi8(ch[k], o, textured);
        }
        MP_Avx2StoreRGB48(out + 24 * b, ch[0], ch[1], ch[2]);
    }
}

// One row of the fast worker with the AVX2 discs: the groups' whole blocks of eight in lanes,
// the pixels after the last whole block one by one.
LC_AVX2 void fastRow8(const MP_FilterJobContext& c, u32 y, long long zx0, long long zx1, const DiscTaps& taps) {
    const size_t W = c.width;
    const float s = c.f[0];
    const u16* in = c.source + (size_t)y * W * 3;
    u16* out = c.destination + (size_t)y * W * 3;
    const u16* Mrow = c.aux + (size_t)y * W;
    const u16* Lrow = c.plane + (size_t)y * W;
    Discs8 group;
    int first = 1, last = 0;
    if (!taps.range(c, (int)y, &first, &last)) first = last + 1;
    for (size_t x = 0; x < W;) {
        const size_t len = discGroup8(c, x, (int)y, zx0, zx1, taps, first, last, &group);
        if (len == 0) {  // no pixel of the group is textured
            const size_t n = std::min<size_t>(8 * kDiscBlocks, W - x);
            std::memcpy(out + 3 * x, in + 3 * x, n * 6);
            x += n;
            continue;
        }
        const size_t whole = len / 8;
        if (whole == kDiscBlocks) {
            fastBlocks8<kDiscBlocks>(in + 3 * x, out + 3 * x, Mrow + x, Lrow + x, group.G, group.V, s);
        } else {
            for (size_t b = 0; b < whole; ++b)
                fastBlocks8<1>(in + 3 * (x + 8 * b), out + 3 * (x + 8 * b), Mrow + x + 8 * b, Lrow + x + 8 * b,
                               group.G + 8 * b, group.V + 8 * b, s);
        }
        for (size_t k = x + 8 * whole; k < x + len; ++k) {
            const int M = Mrow[k];
            if (M <= 255) {
                for (int j = 0; j < 3; ++j) out[3 * k + j] = in[3 * k + j];
                continue;
            }
            fastPixel(in + 3 * k, out + 3 * k, M, Lrow[k], s, group.at(k - x));
        }
        x += len;
    }
}

template <bool Full>
void contrastWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float s = c.f[0];
    const size_t W = c.width;
    // Inner column zone: pixels whose discs need no column checks are computed four at a time.
    const int reach = discReach(c);
    const bool zone = c.i[2] == 0 && MP_LocalContrastGroupedDiscs;
    const bool wide = zone && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    // AVX2: every pixel's disc in eight-lane groups, panorama and the edges included.
    const bool lanes8 = MP_LocalContrastGroupedDiscs && MP_SimdLevelInUse() == MP_SimdLevel::AVX2;
    const size_t zx0 = (size_t)reach;
    const size_t zx1 = (size_t)std::max<long long>((long long)W - 1 - reach, -1);  // last x, inclusive
    const DiscTaps taps = lanes8 ? discTaps(c) : DiscTaps{};
    for (u32 y = job.ystart; y < job.yend; ++y) {
        if (!Full && lanes8) {
            fastRow8(c, y, reach, (long long)W - 1 - reach, taps);
            continue;
        }
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        Disc group[16];
        Discs8 group8;
        int first = 1, last = 0;
        if (lanes8 && !taps.range(c, (int)y, &first, &last)) first = last + 1;
        size_t groupStart = W, groupLen = 4;  // first pixel of `group` (W for none) and its pixels
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const size_t i = (size_t)y * W + x;
            const int M = c.aux[i];
            const int cv = c.plane[i];
            if (lanes8) {
                if (x % 8 == 0 && !(x >= groupStart && x < groupStart + groupLen)) {
                    groupLen = discGroup8(c, x, (int)y, reach, (long long)W - 1 - reach, taps, first, last, &group8);
                    groupStart = groupLen ? x : W;
                }
            } else if (zone && x >= zx0 && x + 3 <= zx1 && (x - zx0) % 4 == 0 &&
                !(x >= groupStart && x < groupStart + groupLen)) {
                groupStart = W;
                // Sixteen pixels in AVX-512 lanes where they all lie in the zone, else four.
                const size_t len = wide && x + 15 <= zx1 && (x - zx0) % 16 == 0 ? 16 : 4;
                bool any = false;
                for (size_t k = 0; k < len; ++k) any = any || c.aux[i + k] > 255;
                if (any) {
                    if (len == 16) {
                        bilateral16(c, (int)x, (int)y, group);
                    } else {
                        int cvs[4];
                        for (int k = 0; k < 4; ++k) cvs[k] = c.plane[i + k];
                        bilateral4(c, (int)x, (int)y, cvs, group);
                    }
                    groupStart = x;
                    groupLen = len;
                }
            }
            const bool grouped = x >= groupStart && x < groupStart + groupLen;
            auto disc = [&]() {
                if (!grouped) return bilateral(c, (int)x, (int)y, cv);
                return lanes8 ? group8.at(x - groupStart) : group[x - groupStart];
            };
            if (Full) {
                const float sp[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {sp[0], sp[1], sp[2]};
                if (wgt > 0.0f) {
                    if (M > 255) {
                        const Disc d = disc();
                        // An empty disc (all weights 0) keeps the pixel's own luminance.
                        const float u = d.G > 0.0f ? (1.0f / d.G) * (d.V * MP_SAMPLE_SCALE) : (float)cv * MP_SAMPLE_SCALE;
                        const float lc = (float)cv * MP_SAMPLE_SCALE;
                        const float dd = lc - u;
                        const float a = MP_ShapeTable[(int)(fabsf(dd) * 65535.0f) % 65536];
                        const float lc2 = dd < 0.0f ? lc - s * a : lc + s * a;
                        const float ratio = lc2 / (lc + 0.001f);
                        const float m = (float)M * MP_CurveLUT[cv] * MP_SAMPLE_SCALE;
                        for (int k = 0; k < 3; ++k) {
                            const float e = MP_FrameClamp01(sp[k] * ratio);
                            f[k] = e * m + (1.0f - m) * sp[k];
                        }
                    }
                    MP_FrameFinalMix(sp, f, 1.0f, wgt, c);
                }
                for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
            } else {
                if (M <= 255) {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                    continue;
                }
                fastPixel(in, out, M, cv, s, disc());
            }
        }
    }
}

// The shared run. mask, denoised: width x height (x 3) buffers; presmooth may be null.
// ownProgress: the driver's progress handling (scaled de-noise, reports, halved window).
// The masked variant: the texture mask under the user's control, its own slots and a mask overlay.
struct MaskedVariant {
    float a;       // mask shape ("Details")
    float e;       // luminance term
    float b;       // mask smoothing radius
    int invert;    // 1: the mask is inverted
    int overlay;   // mask overlay amount 0..16384
};

// Mask overlay of the masked variant, on the destination rows: the mask, weighted by the masking
// curve at the de-noised luminance, painted as grey with strength i[3] / 16384.
void regionBlendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const int A = c.i[3];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        u16* px = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, px += 3) {
            const float w = MP_FrameRegionWeight((int)x, (int)y, c);
            const size_t i = (size_t)y * W + x;
            if (!(w > 0.0f)) {
                for (int k = 0; k < 3; ++k) px[k] = (u16)(px[k] * MP_SAMPLE_SCALE * 65535.0f);
                continue;
            }
            const int grey = ((int)(MP_CurveLUT[c.plane[i]] * 16383.0f) * (int)c.aux[i]) >> 14;
            for (int k = 0; k < 3; ++k) {
                const int cc = px[k];
                const int c2 = (cc * (16384 - A) + grey * A) >> 14;
                const float o = (1.0f - w) * ((float)cc * MP_SAMPLE_SCALE) + w * ((float)c2 * MP_SAMPLE_SCALE);
                px[k] = MP_FrameToSample(o);
            }
        }
    }
}

int runLocalContrast(int width, int height, u16* src, u16* out, int sb, int db, Params* params,
                     u16* mask, u16* presmooth, u16* denoised, bool ownProgress,
                     const MaskedVariant* mv = nullptr) {
    const int comboSlot = mv ? 8 : 3, geometrySlot = mv ? 9 : 4;
    const float psf = params->previewscalingfactor;
    int r = 1, t = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &r, &t);
    float q = params->p[1][0] - 0.25f;
    if (q > 0.0f) q = 1.5f * powf(q / 0.75f, 0.75f);
    const float s = 5.0f * q;

    // De-noised copy on a private record: sharpness 0.5, a flat curve of 1, no blend, no regions.
    Params dn = *params;
    dn.p[0][0] = 0.5f;
    for (int k = 0; k < 6; ++k) {
        dn.p[1][2 * k] = 0.2f * (float)k;
        dn.p[1][2 * k + 1] = 1.0f;
    }
    dn.p[2][0] = 0.0f;
    dn.p[2][1] = 100.0f;
    std::memset(dn.p[3], 0, sizeof(dn.p[3]));
    if (ownProgress) MP_KernelProgressScale /= 10.0f;
    int rc = MP_DeNoiseMinMaxInto(width, height, src, denoised, &dn);
    if (ownProgress) MP_KernelProgressScale *= 10.0f;
    if (rc != MP_SUCCESS) return rc == MP_ABORTED ? rc : MP_OUTOFMEMORY;

    u16* L = static_cast<u16*>(MP_MallocLarge((size_t)width * (size_t)height * 2));
    if (!L) return MP_OUTOFMEMORY;
    if (mv) MP_UI_ReleaseScratchBuffer();  // the masked variant keeps nothing in the scratch block
    const bool weights = presmooth && MP_UI_GetSupersampling() > 0;
    if (weights) MP_PreSmoothImage(params->p[0][0], denoised, presmooth, width, height, sb, db);

    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = geometrySlot;
    c.curveSlot = -1;
    c.i[0] = r;
    c.i[1] = t;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    c.f[0] = s;
    c.f[1] = 65535.0f / ((float)r * 2.0f * (float)r);
    MP_FrameReadCombo(params, comboSlot, &c.blendMode, &c.opacity);
    MP_JobContext = c;
    rc = mv ? MP_FrameTablePass(localContrastTables<7>, params, MP_FrameAllThreadJobs())
            : MP_FrameTablePass(MP_LocalContrastTableWorker, params, MP_FrameTableJobs());
    if (rc == MP_SUCCESS) {
        MP_BandWorkerContext b{};
        b.width = width;
        b.height = height;
        b.source = denoised;
        b.luminance = L;
        b.weights = weights ? presmooth : nullptr;
        TaskFuncParams templ{};
        templ.params = params;
        templ.context = &b;
        rc = MP_RunBands(MP_LuminancePlaneWorker, templ, height, 1, 0, false);
    }
    if (rc == MP_SUCCESS) {
        if (ownProgress) ReportProgress(MP_KernelProgressId, MP_KernelProgressOffset + 0.2f * MP_KernelProgressScale);
        if (mv)
            MP_MT_ShapeMask(mv->a, mv->e, 1.0f, MP_UI_GetThreadCount(), width, height, L, mask, params);
        else
            MP_MT_ShapeMask(0.8f, 0.0f, s, MP_UI_GetThreadCount(), width, height, L, mask, params);
        const float b = mv ? mv->b : psf * 20.0f;
        if (b >= 0.001f) {
            MP_MT_NormalizeMask(mask, width, height, params);
            rc = MP_BlurMask(mask, width, height, b);
            if (rc != MP_SUCCESS && rc != MP_ABORTED) rc = MP_OUTOFMEMORY;
        }
        MP_MT_NormalizeMask(mask, width, height, params);
        if (mv) MP_MT_InvertMask(mask, width, height, mv->invert, params);
    }
    if (rc == MP_SUCCESS) {
        rc = MP_TMCalcKernelWeights(r, c.f[1], std::clamp<int>(params->lx_max, r, 500));
    }
    if (rc == MP_SUCCESS) {
        if (ownProgress) ReportProgress(MP_KernelProgressId, MP_KernelProgressOffset + 0.5f * MP_KernelProgressScale);
        rc = MP_PrepareGeometrySets(width, height, geometrySlot, params);
        if (rc == MP_SUCCESS) {
            const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
            if (ownProgress) {
                MP_KernelProgressScale *= 0.5f;
                MP_KernelProgressOffset += MP_KernelProgressScale;
            }
            c.source = src;
            c.destination = out;
            c.plane = L;
            c.aux = mask;
            MP_JobContext = c;
            rc = MP_FrameRowPasses(full ? MP_LocalContrastWorker : MP_LocalContrastFastWorker, params, height,
                                   ownProgress ? 1 : 0);
            if (rc == MP_SUCCESS && mv && mv->overlay > 2) {
                c.i[3] = mv->overlay;
                MP_JobContext = c;
                rc = MP_FrameOnePass(regionBlendWorker, params, height);
            }
        }
    }
    std::free(L);
    return rc;
}

}  // namespace

void MP_LocalContrastWorker(TaskFuncParams job) { contrastWorker<true>(job); }
void MP_LocalContrastFastWorker(TaskFuncParams job) { contrastWorker<false>(job); }

int MP_calcPixelLocalContrast(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const size_t pixels = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, pixels * 6);
    u16* mask = static_cast<u16*>(MP_MallocLarge(pixels * 2));
    u16* presmooth = MP_UI_GetSupersampling() > 0 ? static_cast<u16*>(MP_MallocLarge(pixels * 6)) : nullptr;
    if (!out || !mask) {
        std::free(mask);
        std::free(presmooth);
        return MP_OUTOFMEMORY;
    }
    rc = runLocalContrast(width, height, src, out, sb, db, params, mask, presmooth,
                          static_cast<u16*>(scope.extra()), true);
    std::free(mask);
    std::free(presmooth);
    return MP_FrameFinish(rc, out, dst, width, height);
}

int MP_LocalContrastWithBuffers(int width, int height, u16* src, u16* dst, int sb, int db, Params* params,
                                u16* mask, u16* presmooth, u16* denoised) {
    if (!mask || !denoised) return MP_OUTOFMEMORY;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = runLocalContrast(width, height, src, out, sb, db, params, mask, presmooth, denoised, false);
    return MP_FrameFinish(rc, out, dst, width, height);
}

int MP_calcPixelMaskLocalContrast(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MaskedVariant mv{};
    mv.a = params->p[2][0];
    mv.b = params->p[3][0] * 50.0f * params->previewscalingfactor;
    const float x = (params->p[4][0] - 0.5f) * 2.0f;
    mv.e = powf(fabsf(x), 2.0f) * MP_SignF(params->p[4][0] - 0.5f);
    mv.invert = (int)(params->p[5][0] + 0.4f);
    mv.overlay = (int)(params->p[6][0] * 16384.0f);
    const size_t pixels = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    u16* mask = static_cast<u16*>(MP_MallocLarge(pixels * 2));
    u16* denoised = static_cast<u16*>(MP_MallocLarge(pixels * 6));
    u16* presmooth = MP_UI_GetSupersampling() > 0 ? static_cast<u16*>(MP_MallocLarge(pixels * 6)) : nullptr;
    if (!out || !mask || !denoised) {
        std::free(mask);
        std::free(denoised);
        std::free(presmooth);
        return MP_OUTOFMEMORY;
    }
    rc = runLocalContrast(width, height, src, out, sb, db, params, mask, presmooth, denoised, true, &mv);
    std::free(mask);
    std::free(denoised);
    std::free(presmooth);
    return MP_FrameFinish(rc, out, dst, width, height);
}
