// GCC 12 reports its own 512-bit intrinsics (an undefined pass-through operand by design) as
// maybe uninitialised where they are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "core/mp_resample.h"
#include "core/mp_simd_level.h"
#include "core/mp_tasks.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/mp_bands.h"
#include "core/mp_image.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"

float MP_FloatTable[65536];

bool MP_ResampleAllowAVX512 = true;
bool MP_ResampleAllowSplitRows = true;

bool MP_ResampleUseAVX512() {
    return MP_ResampleAllowAVX512 && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
}

namespace {

struct Region {
    int dW, dH, stride, sW, sH;
    int c0, c1;  // destination columns written: [c0, c1), all of them unless narrowed
    // Source as held in memory: rows sStride pixels apart, starting with source column sFirst
    // (the whole source, sW and 0, unless a window of it is given).
    int sStride, sFirst;
    float x0, y0, sxs, sys;
    const u16* src;
    u16* dst;
};

// Column of the bilinear table: sample offsets (channel count times the column) of the left
// and right source pixel, the 14-bit fraction and its complement.
struct BilinearColumn {
    int off0, off1, fx, fxInv;
};

struct ResampleJob {
    Region r;
    const BilinearColumn* columns;
};

// Validates the arguments shared by every resampler; false when nothing may be written.
bool makeRegion(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0, float y0,
                float x1, float y1, const u16* src, u16* dst, Region* r) {
    if (!src || !dst || !(dstW > 0.0f) || !(dstH > 0.0f)) return false;
    r->dW = MP_SafeTrunc(dstW);
    r->dH = MP_SafeTrunc(dstH);
    r->stride = MP_SafeTrunc(dstStride);
    r->sW = MP_SafeTrunc(srcW);
    r->sH = MP_SafeTrunc(srcH);
    if (r->dW < 1 || r->dH < 1 || r->stride < r->dW || r->sW < 1 || r->sH < 1) return false;
    r->c0 = 0;
    r->c1 = r->dW;
    r->sStride = r->sW;
    r->sFirst = 0;
    r->x0 = x0;
    r->y0 = y0;
    r->sxs = (x1 - x0) / dstW;
    r->sys = (y1 - y0) / dstH;
    r->src = src;
    r->dst = dst;
    return true;
}

// Index pair and 14-bit fraction of the bilinear path: trunc of the position, both indexes
// limited to the source (edge repeated). The fraction of a position left of the source
// (negative) is taken as 0, so such positions repeat the first pixel.
inline void bilinearIndex(float s, int size, int* i0, int* i1, int* f) {
    const int si = MP_SafeTrunc(s);
    int a = si > 0 ? si : 0;
    if (a >= size) a = size - 1;
    int b = a + 1 > 0 ? a + 1 : 0;
    if (b >= size) b = size - 1;
    int fr = MP_SafeTrunc((s - (float)si) * 16384.0f);
    fr = fr < 0 ? 0 : (fr > 16383 ? 16383 : fr);
    *i0 = a;
    *i1 = b;
    *f = fr;
}

inline void bilinearColumnIndex(const Region& r, int x, int* a, int* b, int* f) {
    bilinearIndex((float)x * r.sxs + r.x0, r.sW, a, b, f);
}

BilinearColumn* buildColumns(const Region& r, int channels) {
    BilinearColumn* cols = new (std::nothrow) BilinearColumn[r.dW];
    if (!cols) return nullptr;
    for (int x = 0; x < r.dW; ++x) {
        int a, b, f;
        bilinearColumnIndex(r, x, &a, &b, &f);
        cols[x] = {(a - r.sFirst) * channels, (b - r.sFirst) * channels, f, 16384 - f};
    }
    return cols;
}

// Source columns xs..xe of the area-average box of destination column col, with its edges.
inline void boxColumn(const Region& r, int col, float* fx0, float* fx1, int* xs, int* xe) {
    *fx0 = (float)col * r.sxs + r.x0;
    *fx1 = (float)(col + 1) * r.sxs + r.x0;
    *xs = MP_MaxI(MP_SafeTrunc(*fx0), 0);
    *xe = MP_MinI(r.sW - 1, MP_SafeTrunc(*fx1));
}

// Source column of destination column col in the row copy, and whether every row lies inside.
inline bool copyInside(const Region& r, int* sx, int* sy) {
    *sx = MP_SafeTrunc(r.x0);
    *sy = MP_SafeTrunc(r.y0);
    return *sx >= 0 && *sy >= 0 && (long long)*sx + r.dW <= r.sW && (long long)*sy + r.dH <= r.sH;
}
inline int copyColumn(const Region& r, int sx, bool inside, int col) {
    return inside ? sx + col : MP_ClampI((int)MP_MinI(sx, r.sW) + col, 0, r.sW - 1);
}

void bilinearRows(const Region& r, const BilinearColumn* cols, u32 ya, u32 yb) {
    for (u32 y = ya; y < yb; ++y) {
        const float sy = (float)y * r.sys + r.y0;
        int y0, y1, fy;
        bilinearIndex(sy, r.sH, &y0, &y1, &fy);
        const int fyInv = 16384 - fy;
        const u16* r0 = r.src + (size_t)y0 * r.sStride * 3;
        const u16* r1 = r.src + (size_t)y1 * r.sStride * 3;
        u16* out = r.dst + ((size_t)y * r.stride + r.c0) * 3;
        for (int x = r.c0; x < r.c1; ++x, out += 3) {
            const BilinearColumn& c = cols[x];
            for (int ch = 0; ch < 3; ++ch) {
                const int left = (r0[c.off0 + ch] * fyInv + r1[c.off0 + ch] * fy) >> 14;
                const int right = (r0[c.off1 + ch] * fyInv + r1[c.off1 + ch] * fy) >> 14;
                out[ch] = (u16)((left * c.fxInv + right * c.fx) >> 14);
            }
        }
    }
}

void grey16Rows(const Region& r, const BilinearColumn* cols, u32 ya, u32 yb) {
    for (u32 y = ya; y < yb; ++y) {
        const float sy = (float)y * r.sys + r.y0;
        int y0, y1, fy;
        bilinearIndex(sy, r.sH, &y0, &y1, &fy);
        const int fyInv = 16384 - fy;
        const u16* r0 = r.src + (size_t)y0 * r.sW;
        const u16* r1 = r.src + (size_t)y1 * r.sW;
        u16* out = r.dst + (size_t)y * r.stride;
        for (int x = 0; x < r.dW; ++x) {
            const BilinearColumn& c = cols[x];
            const int left = (r0[c.off0] * fyInv + r1[c.off0] * fy) >> 14;
            const int right = (r0[c.off1] * fyInv + r1[c.off1] * fy) >> 14;
            out[x] = (u16)((left * c.fxInv + right * c.fx) >> 14);
        }
    }
}

void boxRows(const Region& r, u32 ya, u32 yb) {
    const int maxY = r.sH - 1;
    for (u32 row = ya; row < yb; ++row) {
        const float fy0 = (float)row * r.sys + r.y0, fy1 = (float)(row + 1) * r.sys + r.y0;
        const int ys = MP_MaxI(MP_SafeTrunc(fy0), 0), ye = MP_MinI(maxY, MP_SafeTrunc(fy1));
        u16* out = r.dst + ((size_t)row * r.stride + r.c0) * 3;
        for (int col = r.c0; col < r.c1; ++col, out += 3) {
            float fx0, fx1;
            int xs, xe;
            boxColumn(r, col, &fx0, &fx1, &xs, &xe);
            float W = 0.0f, s0 = 0.0f, s1 = 0.0f, s2 = 0.0f;
            for (int y = ys; y <= ye; ++y) {
                const float wy = y == ys ? (float)(ys + 1) - fy0 : (y == ye ? fy1 - (float)y : 1.0f);
                const u16* p = r.src + ((size_t)y * r.sStride + (xs - r.sFirst)) * 3;
                for (int x = xs; x <= xe; ++x, p += 3) {
                    const float wx = x == xs ? (float)(xs + 1) - fx0 : (x == xe ? fx1 - (float)x : 1.0f);
                    const float w = wx * wy;
                    W += w;
                    s0 += (float)p[0] * w;
                    s1 += (float)p[1] * w;
                    s2 += (float)p[2] * w;
                }
            }
            // A box wholly outside the source has no weight: such pixels are black.
            if (W > 0.0f) {
                const float inv = 1.0f / W;
                out[0] = (u16)MP_ClampF(s0 * inv, 0.0f, 65535.0f);
                out[1] = (u16)MP_ClampF(s1 * inv, 0.0f, 65535.0f);
                out[2] = (u16)MP_ClampF(s2 * inv, 0.0f, 65535.0f);
            } else {
                out[0] = out[1] = out[2] = 0;
            }
        }
    }
}

// The area average sixteen destination columns at a time: each lane walks its own box in the
// order of boxRows, and lanes with fewer source columns than the widest box of their group add
// taps of weight 0, which leave their sums as they are. Groups of the columns [c0, c1): for
// each tap i (0..taps-1) the sixteen lanes' source offsets (samples from the row start of the
// held source) and column weights.
struct BoxLanes {
    int groups = 0, taps = 0;
    int* offsets = nullptr;  // [groups][taps][16]
    float* weights = nullptr;
    ~BoxLanes() {
        delete[] offsets;
        delete[] weights;
    }
};

bool buildBoxLanes(const Region& r, BoxLanes* lanes) {
    int taps = 0;
    for (int col = r.c0; col < r.c1; ++col) {
        float fx0, fx1;
        int xs, xe;
        boxColumn(r, col, &fx0, &fx1, &xs, &xe);
        taps = MP_MaxI(taps, xe - xs + 1);
    }
    lanes->taps = MP_MaxI(taps, 1);
    lanes->groups = (r.c1 - r.c0 + 15) / 16;
    const size_t n = (size_t)lanes->groups * (size_t)lanes->taps * 16;
    lanes->offsets = new (std::nothrow) int[n];
    lanes->weights = new (std::nothrow) float[n];
    if (!lanes->offsets || !lanes->weights) return false;
    for (int g = 0; g < lanes->groups; ++g)
        for (int lane = 0; lane < 16; ++lane) {
            const int col = r.c0 + g * 16 + lane;
            float fx0 = 0.0f, fx1 = 0.0f;
            int xs = 0, xe = -1;
            if (col < r.c1) boxColumn(r, col, &fx0, &fx1, &xs, &xe);
            for (int i = 0; i < lanes->taps; ++i) {
                const size_t at = ((size_t)g * lanes->taps + i) * 16 + lane;
                const int x = xs + i;
                if (x <= xe) {
                    lanes->weights[at] = x == xs ? (float)(xs + 1) - fx0 : (x == xe ? fx1 - (float)x : 1.0f);
                    lanes->offsets[at] = (x - r.sFirst) * 3;
                } else {
                    // Weight 0 on a pixel the lane reads anyway (or the row's first one).
                    lanes->weights[at] = 0.0f;
                    lanes->offsets[at] = xe >= xs ? (xe - r.sFirst) * 3 : 0;
                }
            }
        }
    return true;
}

// The average sum / W held to 0..65535 and truncated; 0 in the lanes without weight.
__attribute__((target("avx512f,avx512bw"))) inline void boxStoreAVX512(__m512 sum, __m512 inv, __mmask16 some,
                                                                       int* to) {
    const __m512 v = _mm512_min_ps(_mm512_max_ps(_mm512_mul_ps(sum, inv), _mm512_setzero_ps()),
                                   _mm512_set1_ps(65535.0f));
    _mm512_store_si512(to, _mm512_maskz_cvttps_epi32(some, v));
}

__attribute__((target("avx512f,avx512bw"))) void boxRowsAVX512(const Region& r, const BoxLanes& lanes, u32 ya,
                                                              u32 yb) {
    const int maxY = r.sH - 1;
    const __m512i low = _mm512_set1_epi32(0xFFFF), one = _mm512_set1_epi32(1);
    const __m512 zero = _mm512_setzero_ps();
    alignas(64) int v0[16], v1[16], v2[16];
    for (u32 row = ya; row < yb; ++row) {
        const float fy0 = (float)row * r.sys + r.y0, fy1 = (float)(row + 1) * r.sys + r.y0;
        const int ys = MP_MaxI(MP_SafeTrunc(fy0), 0), ye = MP_MinI(maxY, MP_SafeTrunc(fy1));
        u16* out = r.dst + ((size_t)row * r.stride + r.c0) * 3;
        for (int g = 0; g < lanes.groups; ++g) {
            const int* offsets = lanes.offsets + (size_t)g * lanes.taps * 16;
            const float* weights = lanes.weights + (size_t)g * lanes.taps * 16;
            __m512 W = zero, s0 = zero, s1 = zero, s2 = zero;
            for (int y = ys; y <= ye; ++y) {
                const float wy = y == ys ? (float)(ys + 1) - fy0 : (y == ye ? fy1 - (float)y : 1.0f);
                const __m512 wyv = _mm512_set1_ps(wy);
                const u16* base = r.src + (size_t)y * r.sStride * 3;
                for (int i = 0; i < lanes.taps; ++i) {
                    const __m512i off = _mm512_loadu_si512(offsets + i * 16);
                    const __m512 w = _mm512_mul_ps(_mm512_loadu_ps(weights + i * 16), wyv);
                    // Red and green of each lane's pixel, then green and blue: never past its six bytes.
                    const __m512i rg = _mm512_i32gather_epi32(off, base, 2);
                    const __m512i gb = _mm512_i32gather_epi32(_mm512_add_epi32(off, one), base, 2);
                    W = _mm512_add_ps(W, w);
                    s0 = _mm512_add_ps(s0, _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_and_si512(rg, low)), w));
                    s1 = _mm512_add_ps(s1, _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_srli_epi32(rg, 16)), w));
                    s2 = _mm512_add_ps(s2, _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_srli_epi32(gb, 16)), w));
                }
            }
            // A box without weight gives black.
            const __mmask16 some = _mm512_cmp_ps_mask(W, zero, _CMP_GT_OQ);
            const __m512 inv = _mm512_div_ps(_mm512_set1_ps(1.0f), W);
            boxStoreAVX512(s0, inv, some, v0);
            boxStoreAVX512(s1, inv, some, v1);
            boxStoreAVX512(s2, inv, some, v2);
            const int count = MP_MinI(16, r.c1 - r.c0 - g * 16);
            for (int lane = 0; lane < count; ++lane, out += 3) {
                out[0] = (u16)v0[lane];
                out[1] = (u16)v1[lane];
                out[2] = (u16)v2[lane];
            }
        }
    }
}

// The same lanes from contiguous loads: each source row the band needs is split once into a red,
// a green and a blue row of samples, and each half of a group (eight lanes) picks its taps by a
// word permutation from a window of 64 columns of those rows. Usable where every half-group's
// columns fit one window; the lanes add the same products in the same order as with gathers.
struct BoxPlanes {
    int first = 0, count = 0;  // held source columns first..first + count - 1 are split per row
    int* windows = nullptr;    // [groups][2]: first column of each half's window, from `first`
    u16* indexes = nullptr;    // [groups][taps][32]: word 2 * lane holds the lane's window column
    ~BoxPlanes() {
        delete[] windows;
        delete[] indexes;
    }
};

bool buildBoxPlanes(const BoxLanes& lanes, BoxPlanes* planes) {
    // Taps of weight 0 add nothing whatever they read: they take the window's first column, and
    // only the others decide where the windows lie.
    const size_t taps = (size_t)lanes.groups * lanes.taps * 16;
    int lo = 0, hi = -1;
    for (size_t k = 0; k < taps; ++k) {
        if (lanes.weights[k] == 0.0f) continue;
        const int col = lanes.offsets[k] / 3;
        lo = hi < lo ? col : MP_MinI(lo, col);
        hi = MP_MaxI(hi, col);
    }
    if (hi < lo) return false;
    planes->first = lo;
    planes->count = hi + 1 - lo;
    planes->windows = new (std::nothrow) int[(size_t)lanes.groups * 2];
    planes->indexes = new (std::nothrow) u16[taps * 2]();
    if (!planes->windows || !planes->indexes) return false;
    for (int g = 0; g < lanes.groups; ++g) {
        int start[2] = {hi, hi}, end[2] = {lo, lo};
        for (int half = 0; half < 2; ++half)
            for (int i = 0; i < lanes.taps; ++i)
                for (int lane = half * 8; lane < half * 8 + 8; ++lane) {
                    const size_t at = ((size_t)g * lanes.taps + i) * 16 + lane;
                    if (lanes.weights[at] == 0.0f) continue;
                    start[half] = MP_MinI(start[half], lanes.offsets[at] / 3);
                    end[half] = MP_MaxI(end[half], lanes.offsets[at] / 3);
                }
        for (int half = 0; half < 2; ++half) {
            // A half without columns shares the other's window (or the first one).
            if (end[half] < start[half]) start[half] = end[half] = end[1 - half] < start[1 - half] ? lo : start[1 - half];
            if (end[half] - start[half] >= 64) return false;
            planes->windows[g * 2 + half] = start[half] - lo;
            for (int i = 0; i < lanes.taps; ++i)
                for (int lane = half * 8; lane < half * 8 + 8; ++lane) {
                    const size_t at = ((size_t)g * lanes.taps + i) * 16 + lane;
                    if (lanes.weights[at] != 0.0f) planes->indexes[at * 2] = (u16)(lanes.offsets[at] / 3 - start[half]);
                }
        }
    }
    return true;
}

// Splits count RGB48 pixels into a red, a green and a blue row.
__attribute__((target("avx512f,avx512bw"))) void splitRowAVX512(const u16* src, int count, u16* red, u16* green,
                                                                u16* blue) {
    u16* const out[3] = {red, green, blue};
    // Word 3k + c of three registers: from the first two below position 64, else from the last two.
    __m512i low[3], high[3];
    __mmask32 upper[3];
    for (int c = 0; c < 3; ++c) {
        alignas(64) u16 a[32], b[32];
        u32 mask = 0;
        for (int k = 0; k < 32; ++k) {
            const int pos = 3 * k + c;
            a[k] = (u16)(pos & 63);
            b[k] = (u16)((pos - 32) & 63);
            if (pos >= 64) mask |= 1u << k;
        }
        low[c] = _mm512_load_si512(a);
        high[c] = _mm512_load_si512(b);
        upper[c] = (__mmask32)mask;
    }
    int x = 0;
    for (; x + 32 <= count; x += 32) {
        const u16* p = src + (size_t)x * 3;
        const __m512i v0 = _mm512_loadu_si512(p), v1 = _mm512_loadu_si512(p + 32), v2 = _mm512_loadu_si512(p + 64);
        for (int c = 0; c < 3; ++c)
            _mm512_storeu_si512(out[c] + x,
                                _mm512_mask_blend_epi16(upper[c], _mm512_permutex2var_epi16(v0, low[c], v1),
                                                        _mm512_permutex2var_epi16(v1, high[c], v2)));
    }
    for (; x < count; ++x) {
        red[x] = src[(size_t)x * 3];
        green[x] = src[(size_t)x * 3 + 1];
        blue[x] = src[(size_t)x * 3 + 2];
    }
}

__attribute__((target("avx512f,avx512bw"))) void boxRowsPlanarAVX512(const Region& r, const BoxLanes& lanes,
                                                                    const BoxPlanes& planes, u16* rows,
                                                                    int slots, int* slotRow, u32 ya, u32 yb) {
    const int maxY = r.sH - 1;
    const size_t plane = (size_t)planes.count + 64, slotSize = plane * 3;
    const __mmask32 lowHalf = 0x00005555u, highHalf = 0x55550000u;
    const __m512 zero = _mm512_setzero_ps();
    alignas(64) int v0[16], v1[16], v2[16];
    for (u32 row = ya; row < yb; ++row) {
        const float fy0 = (float)row * r.sys + r.y0, fy1 = (float)(row + 1) * r.sys + r.y0;
        const int ys = MP_MaxI(MP_SafeTrunc(fy0), 0), ye = MP_MinI(maxY, MP_SafeTrunc(fy1));
        // The rows of this box, each split once while it stays in its slot.
        for (int y = ys; y <= ye; ++y) {
            const int slot = y % slots;
            if (slotRow[slot] == y) continue;
            u16* red = rows + (size_t)slot * slotSize;
            splitRowAVX512(r.src + ((size_t)y * r.sStride + planes.first) * 3, planes.count, red, red + plane,
                           red + 2 * plane);
            slotRow[slot] = y;
        }
        // The rows the next destination row adds are fetched while this one is summed: the
        // splitting would otherwise wait for memory.
        int fetchFrom = ye + 1, fetchTo = ye;
        if (row + 1 < yb) fetchTo = MP_MinI(maxY, MP_SafeTrunc((float)(row + 2) * r.sys + r.y0));
        fetchFrom = MP_MaxI(fetchFrom, MP_MaxI(MP_SafeTrunc(fy1), 0));
        u16* out = r.dst + ((size_t)row * r.stride + r.c0) * 3;
        for (int g = 0; g < lanes.groups; ++g) {
            const u16* indexes = planes.indexes + (size_t)g * lanes.taps * 32;
            const float* weights = lanes.weights + (size_t)g * lanes.taps * 16;
            const int wa = planes.windows[g * 2], wb = planes.windows[g * 2 + 1];
            // The group's columns: from its first window to the end of the later one.
            const int fetchStart = MP_MinI(wa, wb), fetchBytes = (MP_MaxI(wa, wb) + 64 - fetchStart) * 6;
            for (int y = fetchFrom; y <= fetchTo; ++y) {
                const char* p =
                    reinterpret_cast<const char*>(r.src + ((size_t)y * r.sStride + planes.first + fetchStart) * 3);
                for (int b = 0; b < fetchBytes; b += 64) _mm_prefetch(p + b, _MM_HINT_T0);
            }
            __m512 W = zero, s[3] = {zero, zero, zero};
            for (int y = ys; y <= ye; ++y) {
                const float wy = y == ys ? (float)(ys + 1) - fy0 : (y == ye ? fy1 - (float)y : 1.0f);
                const __m512 wyv = _mm512_set1_ps(wy);
                const u16* red = rows + (size_t)(y % slots) * slotSize;
                __m512i a0[3], a1[3], b0[3], b1[3];
                for (int c = 0; c < 3; ++c) {
                    const u16* p = red + c * plane;
                    a0[c] = _mm512_loadu_si512(p + wa);
                    a1[c] = _mm512_loadu_si512(p + wa + 32);
                    b0[c] = _mm512_loadu_si512(p + wb);
                    b1[c] = _mm512_loadu_si512(p + wb + 32);
                }
                for (int i = 0; i < lanes.taps; ++i) {
                    const __m512i index = _mm512_loadu_si512(indexes + i * 32);
                    const __m512 w = _mm512_mul_ps(_mm512_loadu_ps(weights + i * 16), wyv);
                    W = _mm512_add_ps(W, w);
                    for (int c = 0; c < 3; ++c) {
                        // Each lane's sample in the low word of its 32 bits, the high word zero.
                        const __m512i v = _mm512_or_si512(_mm512_maskz_permutex2var_epi16(lowHalf, a0[c], index, a1[c]),
                                                          _mm512_maskz_permutex2var_epi16(highHalf, b0[c], index, b1[c]));
                        s[c] = _mm512_add_ps(s[c], _mm512_mul_ps(_mm512_cvtepi32_ps(v), w));
                    }
                }
            }
            const __mmask16 some = _mm512_cmp_ps_mask(W, zero, _CMP_GT_OQ);
            const __m512 inv = _mm512_div_ps(_mm512_set1_ps(1.0f), W);
            boxStoreAVX512(s[0], inv, some, v0);
            boxStoreAVX512(s[1], inv, some, v1);
            boxStoreAVX512(s[2], inv, some, v2);
            const int count = MP_MinI(16, r.c1 - r.c0 - g * 16);
            for (int lane = 0; lane < count; ++lane, out += 3) {
                out[0] = (u16)v0[lane];
                out[1] = (u16)v1[lane];
                out[2] = (u16)v2[lane];
            }
        }
    }
}

struct BoxJob {
    Region r;
    const BoxLanes* lanes;
    const BoxPlanes* planes;
    int slots;  // source rows a band keeps split: the most rows of a box
};

void boxWorker(TaskFuncParams job) {
    const BoxJob* j = static_cast<const BoxJob*>(job.context);
    if (j->planes) {
        // The band's split rows; without memory for them the gathers give the same pixels.
        const size_t slotSize = ((size_t)j->planes->count + 64) * 3;
        std::unique_ptr<u16[]> rows(new (std::nothrow) u16[slotSize * (size_t)j->slots]());
        std::unique_ptr<int[]> slotRow(new (std::nothrow) int[(size_t)j->slots]);
        if (rows && slotRow) {
            std::fill_n(slotRow.get(), j->slots, -1);
            boxRowsPlanarAVX512(j->r, *j->lanes, *j->planes, rows.get(), j->slots, slotRow.get(), job.ystart,
                                job.yend);
            return;
        }
    }
    if (j->lanes)
        boxRowsAVX512(j->r, *j->lanes, job.ystart, job.yend);
    else
        boxRows(j->r, job.ystart, job.yend);
}
void bilinearWorker(TaskFuncParams job) {
    const ResampleJob* j = static_cast<const ResampleJob*>(job.context);
    bilinearRows(j->r, j->columns, job.ystart, job.yend);
}
void grey16Worker(TaskFuncParams job) {
    const ResampleJob* j = static_cast<const ResampleJob*>(job.context);
    grey16Rows(j->r, j->columns, job.ystart, job.yend);
}

enum class Method { Copy, Box, Bilinear };

Method chooseMethod(float dstW, float dstH, float x0, float y0, float x1, float y1) {
    const float rw = x1 - x0, rh = y1 - y0;
    if (dstW == rw && dstH == rh) return Method::Copy;
    if (rw / dstW >= 2.0f && rh / dstH >= 2.0f) return Method::Box;
    return Method::Bilinear;
}

// ---- Rotate-twirl-zoom warp ----------------------------------------------------------------

struct WarpJob {
    int width, height;
    const u16* src;
    u16* dst;
    float A, Tw, scale, CX, CY;
    int wrap;
};

void warpWorker(TaskFuncParams job) {
    const WarpJob* w = static_cast<const WarpJob*>(job.context);
    const float* table = MP_ValueTable;  // the sine table of MP_SineTableWorker
    const float fw = (float)w->width, fh = (float)w->height;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const float dy = (float)y - w->CY;
        u16* out = w->dst + (size_t)y * w->width * 3;
        for (int x = 0; x < w->width; ++x, out += 3) {
            const float dx = (float)x - w->CX;
            const float r = std::sqrt(dx * dx + dy * dy) * w->scale;
            const float a = std::atan2(dy, dx) + w->A + r * w->Tw;
            const int k = MP_SafeTrunc(a * 10430.378f);
            float sx = w->CX - r * table[k & 0xFFFF];
            float sy = r * table[(k + 16384) & 0xFFFF] + w->CY;
            float v[3];
            if (!w->wrap) {
                if (!(sx >= 0.0f && sx < fw && sy >= 0.0f && sy < fh)) {
                    out[0] = out[1] = out[2] = 0;
                    continue;
                }
                MP_SampleBilinearRGB16(v, sx, sy, w->width, w->height, w->src);
            } else {
                if (!std::isfinite(sx) || !std::isfinite(sy)) {
                    out[0] = out[1] = out[2] = 0;
                    continue;
                }
                // Far positions are reduced first so that the wrap needs few steps.
                if (std::fabs(sx) > 4.0f * fw) sx = std::fmod(sx, fw);
                if (std::fabs(sy) > 4.0f * fh) sy = std::fmod(sy, fh);
                MP_SampleBilinearRGB16Wrap(v, sx, sy, w->width, w->height, w->src);
            }
            out[0] = (u16)(v[0] * 65535.0f);
            out[1] = (u16)(v[1] * 65535.0f);
            out[2] = (u16)(v[2] * 65535.0f);
        }
    }
}

void copyRows(const Region& r) {
    int sx, sy;
    const bool inside = copyInside(r, &sx, &sy);
    for (int row = 0; row < r.dH; ++row) {
        u16* out = r.dst + ((size_t)row * r.stride + r.c0) * 3;
        if (inside) {
            std::memcpy(out, r.src + ((size_t)(sy + row) * r.sStride + (sx + r.c0 - r.sFirst)) * 3,
                        (size_t)(r.c1 - r.c0) * 3 * sizeof(u16));
            continue;
        }
        const int y = MP_ClampI((int)MP_MinI(sy, r.sH) + row, 0, r.sH - 1);
        for (int col = r.c0; col < r.c1; ++col, out += 3)
            std::memcpy(out, r.src + ((size_t)y * r.sStride + (copyColumn(r, sx, false, col) - r.sFirst)) * 3,
                        3 * sizeof(u16));
    }
}

// The area average of the region on `bands` bands (0: one a thread).
void boxMT(const Region& r, int bands = 0) {
    BoxJob j{};
    j.r = r;
    // Without memory for the lane tables the plain rows give the same pixels.
    BoxLanes lanes;
    BoxPlanes planes;
    if (MP_ResampleUseAVX512() && buildBoxLanes(r, &lanes)) {
        j.lanes = &lanes;
        if (MP_ResampleAllowSplitRows && buildBoxPlanes(lanes, &planes)) {
            j.planes = &planes;
            // The most source rows one destination row reads.
            const int maxY = r.sH - 1;
            j.slots = 1;
            for (int row = 0; row < r.dH; ++row) {
                const float fy0 = (float)row * r.sys + r.y0, fy1 = (float)(row + 1) * r.sys + r.y0;
                j.slots = MP_MaxI(j.slots, MP_MinI(maxY, MP_SafeTrunc(fy1)) - MP_MaxI(MP_SafeTrunc(fy0), 0) + 1);
            }
        }
    }
    TaskFuncParams t{};
    t.context = &j;
    MP_RunBandsComplete(boxWorker, t, j.r.dH, 1, bands);
}

// The bilinear rows of an RGB48 (channels 3) or Grey16 (channels 1) region on the pool, in
// `bands` bands (0: one a thread).
void bilinearMT(const Region& r, int channels, MP_TaskFunc worker, int bands = 0) {
    ResampleJob j{};
    j.r = r;
    // One column table serves every band: it depends on the columns only.
    BilinearColumn* cols = buildColumns(j.r, channels);
    if (!cols) return;
    j.columns = cols;
    TaskFuncParams t{};
    t.context = &j;
    MP_RunBandsComplete(worker, t, j.r.dH, 1, bands);
    delete[] cols;
}

// The source columns *first..*last that destination column col reads with method m (none when
// *first > *last).
void sourceColumns(const Region& r, Method m, int col, int* first, int* last) {
    switch (m) {
        case Method::Copy: {
            int sx, sy;
            const bool inside = copyInside(r, &sx, &sy);
            *first = *last = copyColumn(r, sx, inside, col);
            break;
        }
        case Method::Box: {
            float fx0, fx1;
            boxColumn(r, col, &fx0, &fx1, first, last);
            break;
        }
        case Method::Bilinear: {
            int f;
            bilinearColumnIndex(r, col, first, last, &f);
            break;
        }
    }
}

// MP_MT_ResampleRGB48 over the destination columns [colFrom, colTo) only, the source held in
// rows srcStride pixels apart from source column srcFirst on; nothing is written when a column
// would read outside that window. `bands` bands (0: one a thread); every destination row is
// computed alone, so the band count does not change a pixel.
void resampleColumnsMT(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0, float y0,
                       float x1, float y1, const u16* src, int srcStride, int srcFirst, u16* dst, int colFrom,
                       int colTo, int bands = 0) {
    Region r;
    if (!makeRegion(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, src, dst, &r)) return;
    r.c0 = MP_MaxI(colFrom, 0);
    r.c1 = MP_MinI(colTo, r.dW);
    if (r.c0 >= r.c1 || srcStride < 1) return;
    const Method method = chooseMethod(dstW, dstH, x0, y0, x1, y1);
    if (srcFirst != 0 || srcStride != r.sW) {
        for (int col = r.c0; col < r.c1; ++col) {
            int first, last;
            sourceColumns(r, method, col, &first, &last);
            if (first <= last && (first < srcFirst || (long long)last >= (long long)srcFirst + srcStride)) return;
        }
        r.sStride = srcStride;
        r.sFirst = srcFirst;
    }
    switch (method) {
        case Method::Copy:
            copyRows(r);
            break;
        case Method::Box:
            boxMT(r, bands);
            break;
        case Method::Bilinear:
            bilinearMT(r, 3, bilinearWorker, bands);
            break;
    }
}

}  // namespace

void MP_ResampleRGB48Copy(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                          float y0, float x1, float y1, const u16* src, u16* dst) {
    Region r;
    if (!makeRegion(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, src, dst, &r)) return;
    copyRows(r);
}

void MP_ResampleRGB48Box(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                         float y0, float x1, float y1, const u16* src, u16* dst) {
    Region r;
    if (!makeRegion(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, src, dst, &r)) return;
    boxRows(r, 0, (u32)r.dH);
}

void MP_MT_ResampleRGB48Box(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                            float y0, float x1, float y1, const u16* src, u16* dst) {
    Region r;
    if (!makeRegion(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, src, dst, &r)) return;
    boxMT(r);
}

void MP_ResampleRGB48Bilinear(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                              float y0, float x1, float y1, const u16* src, u16* dst) {
    Region r;
    if (!makeRegion(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, src, dst, &r)) return;
    BilinearColumn* cols = buildColumns(r, 3);
    if (!cols) return;
    bilinearRows(r, cols, 0, (u32)r.dH);
    delete[] cols;
}

void MP_MT_ResampleRGB48Bilinear(float dstW, float dstH, float dstStride, float srcW, float srcH,
                                 float x0, float y0, float x1, float y1, const u16* src, u16* dst) {
    Region r;
    if (!makeRegion(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, src, dst, &r)) return;
    bilinearMT(r, 3, bilinearWorker);
}

void MP_MT_ResampleGrey16(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                          float y0, float x1, float y1, const u16* src, u16* dst) {
    Region r;
    if (!makeRegion(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, src, dst, &r)) return;
    bilinearMT(r, 1, grey16Worker);
}

void MP_ResampleRGB48(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0, float y0,
                      float x1, float y1, const u16* src, u16* dst) {
    MP_EngineGuard guard;
    switch (chooseMethod(dstW, dstH, x0, y0, x1, y1)) {
        case Method::Copy:
            MP_ResampleRGB48Copy(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, src, dst);
            break;
        case Method::Box:
            MP_ResampleRGB48Box(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, src, dst);
            break;
        case Method::Bilinear:
            MP_ResampleRGB48Bilinear(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, src, dst);
            break;
    }
}

void MP_MT_ResampleRGB48(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                         float y0, float x1, float y1, const u16* src, u16* dst) {
    MP_EngineGuard guard;
    resampleColumnsMT(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, src, MP_SafeTrunc(srcW), 0, dst, 0,
                      MP_SafeTrunc(dstW));
}

void MP_MT_ResampleRGB48Columns(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                                float y0, float x1, float y1, const u16* src, u16* dst, int colFrom, int colTo) {
    MP_EngineGuard guard;
    resampleColumnsMT(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, src, MP_SafeTrunc(srcW), 0, dst, colFrom,
                      colTo);
}

void MP_MT_ResampleRGB48WindowColumns(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                                      float y0, float x1, float y1, const u16* window, int srcStride, int srcFirst,
                                      u16* dst, int colFrom, int colTo) {
    MP_EngineGuard guard;
    resampleColumnsMT(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, window, srcStride, srcFirst, dst, colFrom,
                      colTo);
}

void MP_ResampleRGB48WindowColumnsInBands(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                                          float y0, float x1, float y1, const u16* window, int srcStride,
                                          int srcFirst, u16* dst, int colFrom, int colTo, int bands) {
    // No engine guard: the call works on its own tables and the caller's buffers only.
    resampleColumnsMT(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, window, srcStride, srcFirst, dst, colFrom,
                      colTo, bands > 0 ? bands : 0);
}

bool MP_ResampleRGB48SourceColumns(float dstW, float dstH, float dstStride, float srcW, float srcH, float x0,
                                   float y0, float x1, float y1, int col, int* first, int* last) {
    // Any non-null pointers: only the sizes take part.
    static const u16 probe = 0;
    Region r;
    if (!makeRegion(dstW, dstH, dstStride, srcW, srcH, x0, y0, x1, y1, &probe, const_cast<u16*>(&probe), &r) ||
        col < 0 || col >= r.dW || !first || !last)
        return false;
    sourceColumns(r, chooseMethod(dstW, dstH, x0, y0, x1, y1), col, first, last);
    return true;
}

int MP_MT_RotateTwirlZoomRGB48(int width, int height, const u16* src, u16* dst, float rotation,
                               float twirl, float zoom, float centreX, float centreY, int wrap) {
    if (!src || !dst) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    u16* temp = new (std::nothrow) u16[(size_t)width * height * 3];
    if (!temp) return MP_OUTOFMEMORY;

    TaskFuncParams t{};
    MP_RunBandsComplete(MP_SineTableWorker, t, 65536);

    const float pi = 3.1415927f;
    WarpJob w;
    w.width = width;
    w.height = height;
    w.src = src;
    w.dst = temp;
    w.A = (rotation - 0.75f) * 2.0f * pi;
    w.Tw = (1.0f - twirl - 0.5f) * 0.01f;
    w.scale = 0.9995f / (zoom + 1.0f);
    w.CX = centreX * (float)width;
    w.CY = centreY * (float)height;
    w.wrap = wrap;
    t.context = &w;
    const int rc = MP_RunBands(warpWorker, t, height, MP_PassesOf64Rows(height), 0, false);
    if (rc != MP_SUCCESS) {
        delete[] temp;
        return rc;
    }
    if (temp != dst) MP_MT_CopyRGB48(temp, dst, width, height);
    delete[] temp;
    return MP_SUCCESS;
}
