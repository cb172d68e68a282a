// Kirlian soft blur and liquify: from every pixel a path starts at rest and accelerates along
// the luminance-gradient field (scaled by "Kohäsion"); the output is the mean of the source
// colours on the path, blended over the source by the combo of slot 3. Liquify doubles the
// horizontal pull and adds a constant upward pull, and traces on transposed copies (its paths
// run mostly vertically). The regions of slot 4 shorten the paths; liquify also mixes by them.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <immintrin.h>

#include "core/mp_blur.h"
#include "core/mp_progress.h"
#include "core/mp_regions.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/glow/mp_glowfield.h"
#include "filters/glow/mp_glowlanes.h"
#include "framework/mp_drivers.h"

namespace {

// The path job: image size, the images in the trace layout (row-major, or column-major for
// liquify: pixel (x, y) at x * h + y); the path means are row-major for both, so that the mix
// reads them in its own order.
struct KirlianPathJob {
    int w, h;
    bool fluid;
    bool fixedPoint;
    bool lanes;   // AVX-512 trace on the packed tables
    bool lanes8;  // AVX2 trace on the packed tables
    int steps;
    float cohesion;
    int blendmode;
    float opacity;
    const u16* src;    // trace layout
    const u16* field;  // trace layout
    u64* packed;  // trace layout, lanes: the two increments and red and green, 16 bits each
    u16* blue;    // trace layout, lanes: blue, and one word past the last pixel
    u16* incrementsA;  // lanes: the fixed-point increment of every field sample,
    u16* incrementsB;  // 65536 entries each
    float* mean;       // row-major, three floats a pixel
    const u16* image;  // the caller's source, row-major (mix)
    u16* out;          // row-major (mix)
    Params* params;
};
KirlianPathJob g_path;

inline size_t at(const KirlianPathJob& c, int x, int y) {
    return c.fluid ? (size_t)x * c.h + y : (size_t)y * c.w + x;
}

// The increments of one field sample, in pixels per step.
inline float incrementA(const KirlianPathJob& c, int fr) {
    return c.fluid ? 2.0f * c.cohesion * (float)(fr - 32767) / 65535.0f : c.cohesion * (float)(fr - 32767) / 65535.0f;
}
inline float incrementB(const KirlianPathJob& c, int fb) {
    const float b = c.cohesion * (float)(fb - 32767) / 65535.0f;
    return c.fluid ? b - 0.15f : b;
}

inline u16 scaledSample(float t) {
    const int v = 32769 + (int)(32767.0f * t);
    return (u16)std::clamp(v, 0, 65535);
}

// Rows [ystart, yend) of the field (row-major, before any transposition): the two gradient
// samples become the fixed-point increments 32769 + trunc(32767 t).
void fieldScaleWorker(TaskFuncParams job) {
    const KirlianPathJob& c = g_path;
    u16* f = const_cast<u16*>(c.field);
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = 0; x < c.w; ++x) {
            u16* s = f + ((size_t)y * c.w + x) * 3;
            s[0] = scaledSample(incrementA(c, s[0]));
            s[2] = scaledSample(incrementB(c, s[2]));
        }
}

// Entries [ystart, yend) of the increment tables: the fixed-point increments of fieldScaleWorker
// for every field sample, so that packing a pixel takes no division.
void incrementTableWorker(TaskFuncParams job) {
    const KirlianPathJob& c = g_path;
    u16* a = c.incrementsA;
    u16* b = c.incrementsB;
    for (u32 v = job.ystart; v < job.yend; ++v) {
        a[v] = scaledSample(incrementA(c, (int)v));
        b[v] = scaledSample(incrementB(c, (int)v));
    }
}

// Rows [ystart, yend) of the image into the packed tables of the AVX-512 trace, in the trace
// layout: a pixel's fixed-point increments (as fieldScaleWorker makes them) and its red and green
// in one 64-bit word, so that a step fetches what its position depends on with one gather and its
// colour with one more. Liquify's column-major tables are written eight rows at a time, so that
// a column gets a line of words at once instead of one word a row.
template <u32 Rows>
void packRows(const KirlianPathJob& c, u32 ystart, u32 yend) {
    u64* packed = c.packed;
    u16* blue = c.blue;
    for (u32 y0 = ystart; y0 < yend; y0 += Rows) {
        const u32 y1 = std::min(y0 + Rows, yend);
        for (int x = 0; x < c.w; ++x)
            for (u32 y = y0; y < y1; ++y) {
                const size_t o = ((size_t)y * c.w + x) * 3;
                const u16* f = c.field + o;
                const u16* s = c.image + o;
                const size_t t = at(c, x, (int)y);
                packed[t] = (u64)c.incrementsA[f[0]] | (u64)c.incrementsB[f[2]] << 16 | (u64)s[0] << 32 |
                            (u64)s[1] << 48;
                blue[t] = s[2];
            }
    }
}
void packWorker(TaskFuncParams job) {
    if (g_path.fluid) packRows<8>(g_path, job.ystart, job.yend);
    else packRows<1>(g_path, job.ystart, job.yend);
}

// One path from the centre of image pixel (x, y).
void tracePath(const KirlianPathJob& c, int x, int y) {
    float wr = 1.0f;
    if (c.params->geometry_needed) wr = MP_CalcGeometryMethodOpacity(x, y, c.w, c.h, 4, c.params);
    const int n = std::max((int)((float)c.steps * wr), 1);
    u64 sum[3] = {0, 0, 0};
    int count = 0;
    if (c.fixedPoint) {
        i32 X = (x << 15) + 16384, Y = (y << 15) + 16384, VX = 0, VY = 0;
        for (int k = 0; k < n; ++k) {
            const int ix = X >> 15, iy = Y >> 15;
            if (ix < 0 || iy < 0 || ix >= c.w || iy >= c.h) break;
            const size_t o = at(c, ix, iy) * 3;
            for (int ch = 0; ch < 3; ++ch) sum[ch] += c.src[o + ch];
            ++count;
            VX += (i32)c.field[o] - 32767;
            VY += (i32)c.field[o + 2] - 32767;
            X += VX;
            Y += VY;
        }
    } else {
        float px = (float)x + 0.5f, py = (float)y + 0.5f, vx = 0.0f, vy = 0.0f;
        for (int k = 0; k < n; ++k) {
            const int ix = (int)px, iy = (int)py;
            if (ix < 0 || iy < 0 || ix >= c.w || iy >= c.h) break;
            const size_t o = at(c, ix, iy) * 3;
            for (int ch = 0; ch < 3; ++ch) sum[ch] += c.src[o + ch];
            ++count;
            vx += incrementA(c, c.field[o]);
            vy += incrementB(c, c.field[o + 2]);
            px += vx;
            py += vy;
        }
    }
    float* m = c.mean + ((size_t)y * c.w + x) * 3;
    const float cnt = (float)std::max(count, 1);
    for (int ch = 0; ch < 3; ++ch) m[ch] = (float)sum[ch] / cnt;
}

// The paths of a trace task in traceWorker's order for the AVX2 trace, as a queue of their
// fixed-point starts, step counts and the pixels their means go to (row-major). The queue is
// filled kQueue paths at a time, so that the lanes load new paths long after they were stored.
constexpr int kQueue = 64;
struct PathQueue {
    // Room for a load of eight entries from any position below kQueue.
    alignas(32) i32 X[kQueue + 8], Y[kQueue + 8], n[kQueue + 8], at[kQueue + 8];
    int pos = 0, end = 0;
};
struct PathStarts {
    const KirlianPathJob& c;
    int first, step, across, columns, yend;
    int r0, k, r;  // the next path: band line r (r0 <= r < r0 + columns), position k across
    // Moves the paths not taken yet to the queue's front and appends the next ones up to kQueue.
    void refill(PathQueue& q) {
        int j = 0;
        for (int i = q.pos; i < q.end; ++i, ++j) {
            q.X[j] = q.X[i];
            q.Y[j] = q.Y[i];
            q.n[j] = q.n[i];
            q.at[j] = q.at[i];
        }
        for (; j < kQueue && next(q, j); ++j) {}
        q.pos = 0;
        q.end = j;
    }
    // The next path into entry j of q; false when the task has none left.
    bool next(PathQueue& q, int j) {
        for (; r0 < yend; r0 += columns, k = first, r = r0) {
            const int r1 = std::min(r0 + columns, yend);
            for (; k < across; k += step, r = r0)
                if (r < r1) {
                    const int x = c.fluid ? r : k, y = c.fluid ? k : r;
                    ++r;
                    float wr = 1.0f;
                    if (c.params->geometry_needed) wr = MP_CalcGeometryMethodOpacity(x, y, c.w, c.h, 4, c.params);
                    q.n[j] = std::max((int)((float)c.steps * wr), 1);
                    q.X[j] = (x << 15) + 16384;
                    q.Y[j] = (y << 15) + 16384;
                    q.at[j] = y * c.w + x;
                    return true;
                }
        }
        return false;
    }
};

// For every eight-bit mask, the lane indices that spread the first entries of a vector over the
// lanes of the mask in order (lane l takes the entry numbered by the mask's lanes below l), one
// byte a lane.
struct SpreadTable {
    u64 idx[256];
    constexpr SpreadTable() : idx() {
        for (int m = 0; m < 256; ++m) {
            u64 v = 0;
            int n = 0;
            for (int l = 0; l < 8; ++l)
                if (m >> l & 1) v |= (u64)n++ << (8 * l);
            idx[m] = v;
        }
    }
};
constexpr SpreadTable kSpread;

// Eight entries from v on, spread over the lanes by the indices `spread`.
__attribute__((target("avx2"), always_inline)) inline __m256i spreadEntries(const i32* v, __m256i spread) {
    return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(v)), spread);
}

// tracePath's fixed-point paths on G groups of eight lanes (AVX2), on the packed tables of the
// AVX-512 trace: each lane takes the steps and sums of its path, and a lane whose path has ended
// writes its mean and takes the task's next path at once. A step loads the packed words and the
// blue words of the lanes' pixels one by one (the scalar loads and inserts took about half the
// time of the gathers on Zen 3). The sums stay in 32 bits (the caller keeps the steps at or
// below 32768) and convert to float as the 64-bit ones do, both being exact integers; a lane's count is its
// step count less the steps it had left. Lanes without a path left read pixel 0 and write
// nothing. The groups are independent chains of loads, so that one's wait overlaps another's
// (three groups measured quicker than two or four).
template <int G, bool Fluid>
__attribute__((target("avx2,popcnt,bmi"))) void tracePathLanes8(const KirlianPathJob& c, const TaskFuncParams& job) {
    const int step = std::max(1, (int)job.jobcount);
    PathStarts starts{c, (int)job.jobindex, step, Fluid ? c.h : c.w, Fluid ? 4 : 1, (int)job.yend,
                      (int)job.ystart, (int)job.jobindex, (int)job.ystart};
    PathQueue queue;
    const __m256i w1 = _mm256_set1_epi32(c.w - 1), h1 = _mm256_set1_epi32(c.h - 1);
    const __m256i stride = _mm256_set1_epi32(Fluid ? c.h : c.w);
    const __m256i zero = _mm256_setzero_si256(), oneI = _mm256_set1_epi32(1), ones = _mm256_set1_epi32(-1);
    const __m256i low = _mm256_set1_epi32(0xFFFF), centre = _mm256_set1_epi32(32767);
    const __m256i bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const long long* packed = reinterpret_cast<const long long*>(c.packed);
    const u16* blue = c.blue;
    __m256i X[G], Y[G], VX[G], VY[G], left[G], n[G], dst[G], at[G], s0[G], s1[G], s2[G], live[G];
    u32 idle[G];
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g) {
        // Every lane starts as one whose path has ended, with no steps and no pixel: the first
        // step fills it.
        X[g] = Y[g] = VX[g] = VY[g] = left[g] = n[g] = at[g] = s0[g] = s1[g] = s2[g] = zero;
        dst[g] = ones;
        live[g] = ones;
        idle[g] = 0;
    }
    alignas(32) float m[3][8];
    alignas(32) i32 to[8];
    for (;;) {
        bool any = false;
#pragma GCC unroll 4
        for (int g = 0; g < G; ++g) {
            __m256i ix = _mm256_srai_epi32(X[g], 15), iy = _mm256_srai_epi32(Y[g], 15);
            // Outside when negative or above w - 1 (h - 1), or out of steps.
            const __m256i out = _mm256_or_si256(
                _mm256_or_si256(_mm256_cmpgt_epi32(ix, w1), _mm256_cmpgt_epi32(iy, h1)),
                _mm256_or_si256(_mm256_or_si256(ix, iy), _mm256_cmpgt_epi32(oneI, left[g])));
            const u32 stopped = (u32)_mm256_movemask_ps(_mm256_castsi256_ps(out)) & ~idle[g];
            if (stopped) {
                // The means of the paths that ended (a lane that never had one writes nothing).
                const __m256 cnt = _mm256_cvtepi32_ps(_mm256_max_epi32(_mm256_sub_epi32(n[g], left[g]), oneI));
                _mm256_store_ps(m[0], _mm256_div_ps(_mm256_cvtepi32_ps(s0[g]), cnt));
                _mm256_store_ps(m[1], _mm256_div_ps(_mm256_cvtepi32_ps(s1[g]), cnt));
                _mm256_store_ps(m[2], _mm256_div_ps(_mm256_cvtepi32_ps(s2[g]), cnt));
                _mm256_store_si256(reinterpret_cast<__m256i*>(to), dst[g]);
                for (u32 e = stopped; e; e &= e - 1) {
                    const int l = __builtin_ctz(e);
                    if (to[l] < 0) continue;
                    float* o = c.mean + (size_t)to[l] * 3;
                    o[0] = m[0][l];
                    o[1] = m[1][l];
                    o[2] = m[2][l];
                }
                // The next paths of the queue into the lanes that stopped, in lane order; the
                // lanes left without one idle from now on.
                int take = __builtin_popcount(stopped);
                if (queue.end - queue.pos < take) starts.refill(queue);
                u32 got = stopped;
                for (int extra = take - (queue.end - queue.pos); extra > 0; --extra) got &= ~(0x80000000u >> __builtin_clz(got));
                take = __builtin_popcount(got);
                idle[g] |= stopped & ~got;
                const __m256i k = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32((int)got), bits), bits);
                const __m256i spread = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128((long long)kSpread.idx[got]));
                X[g] = _mm256_blendv_epi8(X[g], spreadEntries(queue.X + queue.pos, spread), k);
                Y[g] = _mm256_blendv_epi8(Y[g], spreadEntries(queue.Y + queue.pos, spread), k);
                n[g] = _mm256_blendv_epi8(n[g], spreadEntries(queue.n + queue.pos, spread), k);
                dst[g] = _mm256_blendv_epi8(dst[g], spreadEntries(queue.at + queue.pos, spread), k);
                queue.pos += take;
                left[g] = _mm256_blendv_epi8(left[g], n[g], k);
                VX[g] = _mm256_andnot_si256(k, VX[g]);
                VY[g] = _mm256_andnot_si256(k, VY[g]);
                s0[g] = _mm256_andnot_si256(k, s0[g]);
                s1[g] = _mm256_andnot_si256(k, s1[g]);
                s2[g] = _mm256_andnot_si256(k, s2[g]);
                // Idle lanes read pixel 0.
                live[g] = _mm256_xor_si256(
                    _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32((int)idle[g]), bits), bits), ones);
                ix = _mm256_srai_epi32(X[g], 15);
                iy = _mm256_srai_epi32(Y[g], 15);
            }
            any |= idle[g] != 0xffu;
            at[g] = _mm256_and_si256(Fluid ? _mm256_add_epi32(_mm256_mullo_epi32(ix, stride), iy)
                                           : _mm256_add_epi32(_mm256_mullo_epi32(iy, stride), ix),
                                     live[g]);
        }
        if (!any) break;
#pragma GCC unroll 4
        for (int g = 0; g < G; ++g) {
            // The packed words of lanes 0, 1, 4, 5 in one vector and of lanes 2, 3, 6, 7 in the
            // other, so that one shuffle interleaves them back into lane order.
            alignas(32) i32 p[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(p), at[g]);
            const __m128i a0 = _mm_insert_epi64(_mm_cvtsi64_si128(packed[p[0]]), packed[p[1]], 1);
            const __m128i a1 = _mm_insert_epi64(_mm_cvtsi64_si128(packed[p[2]]), packed[p[3]], 1);
            const __m128i a2 = _mm_insert_epi64(_mm_cvtsi64_si128(packed[p[4]]), packed[p[5]], 1);
            const __m128i a3 = _mm_insert_epi64(_mm_cvtsi64_si128(packed[p[6]]), packed[p[7]], 1);
            const __m256i q0 = _mm256_inserti128_si256(_mm256_castsi128_si256(a0), a2, 1);
            const __m256i q1 = _mm256_inserti128_si256(_mm256_castsi128_si256(a1), a3, 1);
            __m128i b16 = _mm_cvtsi32_si128(blue[p[0]]);
            b16 = _mm_insert_epi16(b16, blue[p[1]], 1);
            b16 = _mm_insert_epi16(b16, blue[p[2]], 2);
            b16 = _mm_insert_epi16(b16, blue[p[3]], 3);
            b16 = _mm_insert_epi16(b16, blue[p[4]], 4);
            b16 = _mm_insert_epi16(b16, blue[p[5]], 5);
            b16 = _mm_insert_epi16(b16, blue[p[6]], 6);
            b16 = _mm_insert_epi16(b16, blue[p[7]], 7);
            const __m256i b = _mm256_cvtepu16_epi32(b16);
            const __m256 q0f = _mm256_castsi256_ps(q0), q1f = _mm256_castsi256_ps(q1);
            const __m256i f = _mm256_castps_si256(_mm256_shuffle_ps(q0f, q1f, _MM_SHUFFLE(2, 0, 2, 0)));
            const __m256i rg = _mm256_castps_si256(_mm256_shuffle_ps(q0f, q1f, _MM_SHUFFLE(3, 1, 3, 1)));
            s0[g] = _mm256_add_epi32(s0[g], _mm256_and_si256(rg, low));
            s1[g] = _mm256_add_epi32(s1[g], _mm256_srli_epi32(rg, 16));
            s2[g] = _mm256_add_epi32(s2[g], b);
            VX[g] = _mm256_add_epi32(VX[g], _mm256_sub_epi32(_mm256_and_si256(f, low), centre));
            VY[g] = _mm256_add_epi32(VY[g], _mm256_sub_epi32(_mm256_srli_epi32(f, 16), centre));
            X[g] = _mm256_add_epi32(X[g], VX[g]);
            Y[g] = _mm256_add_epi32(Y[g], VY[g]);
            left[g] = _mm256_sub_epi32(left[g], oneI);
        }
    }
}

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// The fixed-point paths from image pixels (xs[i], ys[i]), i < count <= 16, one a lane (AVX-512):
// the steps and sums of tracePath, each lane stopping where its path does. The sums stay in 32
// bits (the caller keeps the steps at or below 65536) and convert to float as the 64-bit ones do,
// both being exact integers. A step gathers the packed words of its pixels (eight lanes a
// gather) and their blue words; the blue gather reads two words, hence the word past the end.
// The loops over the groups unroll fully, so that the groups' vectors live in registers only
// (otherwise the compiler keeps copies on the stack and stores them on every step).
template <int G>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) void tracePathLanes(const KirlianPathJob& c,
                                                                                  const int* xs, const int* ys,
                                                                                  int count) {
    alignas(64) int sn[16 * G] = {};
    for (int i = 0; i < count; ++i) {
        float wr = 1.0f;
        if (c.params->geometry_needed) wr = MP_CalcGeometryMethodOpacity(xs[i], ys[i], c.w, c.h, 4, c.params);
        sn[i] = std::max((int)((float)c.steps * wr), 1);
    }
    const __m512i w = _mm512_set1_epi32(c.w), h = _mm512_set1_epi32(c.h);
    const __m512i half = _mm512_set1_epi32(16384), centre = _mm512_set1_epi32(32767), low = _mm512_set1_epi32(0xFFFF);
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i stride = _mm512_set1_epi32(c.fluid ? c.h : c.w);
    // The low and the high halves of the sixteen packed words, lane by lane.
    const __m512i lowHalves = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i highHalves = _mm512_add_epi32(lowHalves, one);
    const long long* packed = reinterpret_cast<const long long*>(c.packed);
    const u16* blue = c.blue;
    __m512i n[G], X[G], Y[G], VX[G], VY[G], s0[G], s1[G], s2[G], cnt[G];
    __mmask16 active[G];
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g) {
        const int m = std::clamp(count - 16 * g, 0, 16);
        active[g] = (__mmask16)((1u << m) - 1u);
        const __m512i px = _mm512_maskz_loadu_epi32(active[g], xs + 16 * g);
        const __m512i py = _mm512_maskz_loadu_epi32(active[g], ys + 16 * g);
        n[g] = _mm512_load_si512(sn + 16 * g);
        X[g] = _mm512_add_epi32(_mm512_slli_epi32(px, 15), half);
        Y[g] = _mm512_add_epi32(_mm512_slli_epi32(py, 15), half);
        VX[g] = VY[g] = s0[g] = s1[g] = s2[g] = cnt[g] = _mm512_setzero_si512();
    }
    for (int k = 0;; ++k) {
        const __m512i kk = _mm512_set1_epi32(k);
        __mmask16 any = 0;
#pragma GCC unroll 4
        for (int g = 0; g < G; ++g) {
            const __m512i ix = _mm512_srai_epi32(X[g], 15), iy = _mm512_srai_epi32(Y[g], 15);
            // Unsigned compares also stop the lanes that left through the top or left border.
            active[g] &= _mm512_cmpgt_epi32_mask(n[g], kk) & _mm512_cmplt_epu32_mask(ix, w) &
                         _mm512_cmplt_epu32_mask(iy, h);
            any |= active[g];
        }
        if (!any) break;
#pragma GCC unroll 4
        for (int g = 0; g < G; ++g) {
            const __mmask16 a = active[g];
            const __m512i ix = _mm512_srai_epi32(X[g], 15), iy = _mm512_srai_epi32(Y[g], 15);
            const __m512i at = c.fluid ? _mm512_add_epi32(_mm512_mullo_epi32(ix, stride), iy)
                                       : _mm512_add_epi32(_mm512_mullo_epi32(iy, stride), ix);
            const __m512i q0 = _mm512_mask_i32gather_epi64(_mm512_setzero_si512(), (__mmask8)a,
                                                           _mm512_castsi512_si256(at), packed, 8);
            const __m512i q1 = _mm512_mask_i32gather_epi64(_mm512_setzero_si512(), (__mmask8)(a >> 8),
                                                           _mm512_extracti64x4_epi64(at, 1), packed, 8);
            const __m512i b = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), a, at, blue, 2);
            const __m512i f = _mm512_permutex2var_epi32(q0, lowHalves, q1);
            const __m512i rg = _mm512_permutex2var_epi32(q0, highHalves, q1);
            s0[g] = _mm512_mask_add_epi32(s0[g], a, s0[g], _mm512_and_si512(rg, low));
            s1[g] = _mm512_mask_add_epi32(s1[g], a, s1[g], _mm512_srli_epi32(rg, 16));
            s2[g] = _mm512_mask_add_epi32(s2[g], a, s2[g], _mm512_and_si512(b, low));
            cnt[g] = _mm512_mask_add_epi32(cnt[g], a, cnt[g], one);
            VX[g] = _mm512_mask_add_epi32(VX[g], a, VX[g], _mm512_sub_epi32(_mm512_and_si512(f, low), centre));
            VY[g] = _mm512_mask_add_epi32(VY[g], a, VY[g], _mm512_sub_epi32(_mm512_srli_epi32(f, 16), centre));
            X[g] = _mm512_mask_add_epi32(X[g], a, X[g], VX[g]);
            Y[g] = _mm512_mask_add_epi32(Y[g], a, Y[g], VY[g]);
        }
    }
    alignas(64) float m[3][16 * G];
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g) {
        const __m512 div = _mm512_cvtepi32_ps(_mm512_max_epi32(cnt[g], one));
        _mm512_store_ps(m[0] + 16 * g, _mm512_div_ps(_mm512_cvtepu32_ps(s0[g]), div));
        _mm512_store_ps(m[1] + 16 * g, _mm512_div_ps(_mm512_cvtepu32_ps(s1[g]), div));
        _mm512_store_ps(m[2] + 16 * g, _mm512_div_ps(_mm512_cvtepu32_ps(s2[g]), div));
    }
    for (int i = 0; i < count; ++i) {
        float* out = c.mean + ((size_t)ys[i] * c.w + xs[i]) * 3;
        for (int ch = 0; ch < 3; ++ch) out[ch] = m[ch][i];
    }
}

#pragma GCC diagnostic pop

// Soft blur: image rows of the band, columns jobindex + k jobcount. Liquify: image columns of
// the band (rows of the transposed layout), image rows jobindex + k jobcount; it takes its
// columns four at a time, row by row inside them, so that the paths that run together write
// their row-major means to a few lines instead of one line a path.
void traceWorker(TaskFuncParams job) {
    const KirlianPathJob& c = g_path;
    if (c.lanes8) {
        if (c.fluid) tracePathLanes8<3, true>(c, job);
        else tracePathLanes8<3, false>(c, job);
        return;
    }
    const int step = std::max(1, (int)job.jobcount);
    const int across = c.fluid ? c.h : c.w;
    const int columns = c.fluid ? 4 : 1;
    // On AVX-512 the paths go sixteen at a time in this order (across rows, so that narrow jobs
    // fill their lanes too).
    int xs[32], ys[32], fill = 0;
    for (int r0 = (int)job.ystart; r0 < (int)job.yend; r0 += columns) {
        const int r1 = std::min(r0 + columns, (int)job.yend);
        for (int k = (int)job.jobindex; k < across; k += step)
            for (int r = r0; r < r1; ++r) {
                const int x = c.fluid ? r : k, y = c.fluid ? k : r;
                if (!c.lanes) {
                    tracePath(c, x, y);
                    continue;
                }
                xs[fill] = x;
                ys[fill] = y;
                if (++fill == 32) {
                    tracePathLanes<2>(c, xs, ys, 32);
                    fill = 0;
                }
            }
    }
    if (fill > 16) tracePathLanes<2>(c, xs, ys, fill);
    else if (fill > 0) tracePathLanes<1>(c, xs, ys, fill);
}

// Rows [ystart, yend) of a row-major RGB48 image into its column-major copy.
struct TransposeJob {
    int w, h;
    const u16* src;
    u16* dst;
};
void transposeWorker(TaskFuncParams job) {
    const TransposeJob& t = *static_cast<const TransposeJob*>(job.context);
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = 0; x < t.w; ++x) {
            const u16* s = t.src + ((size_t)y * t.w + x) * 3;
            u16* d = t.dst + ((size_t)x * t.h + y) * 3;
            d[0] = s[0], d[1] = s[1], d[2] = s[2];
        }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// Rows [ystart, yend) of the plain mix (no blend mode, no region weights) with AVX-512: every
// sample is the mean's, mixed over the source's by the opacity and clamped, in the scalar mix's
// operations and order; the three channels take the same steps, so a row is one run of samples.
__attribute__((target("avx512f,avx512bw,avx512vl"))) void mixRowsLanes(const KirlianPathJob& c, u32 ystart,
                                                                       u32 yend) {
    const size_t n = (size_t)c.w * 3;
    const __m512 scale = _mm512_set1_ps(MP_SAMPLE_SCALE);
    const __m512 opacity = _mm512_set1_ps(c.opacity), rest = _mm512_set1_ps(1.0f - c.opacity);
    const bool partial = c.opacity < 1.0f;
    for (u32 y = ystart; y < yend; ++y) {
        const u16* in = c.image + y * n;
        const float* m = c.mean + y * n;
        u16* out = c.out + y * n;
        for (size_t i = 0; i < n; i += 16) {
            const __mmask16 k = n - i >= 16 ? (__mmask16)0xFFFF : (__mmask16)((1u << (n - i)) - 1u);
            __m512 r = _mm512_mul_ps(_mm512_maskz_loadu_ps(k, m + i), scale);
            if (partial) {
                const __m512 s =
                    _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(k, in + i))), scale);
                r = _mm512_add_ps(_mm512_mul_ps(rest, s), _mm512_mul_ps(opacity, r));
            }
            _mm256_mask_storeu_epi16(out + i, k, MP_GlowSamples16(r));
        }
    }
}
#pragma GCC diagnostic pop

// Eight samples of the plain mix with AVX2: mixRowsLanes's operations on eight lanes, and the
// samples clamped and converted as the glow family writes them.
__attribute__((target("avx2"), always_inline)) inline __m128i mixSamples8(const float* m, const u16* in, __m256 opacity,
                                                                       __m256 rest, bool partial) {
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    __m256 r = _mm256_mul_ps(_mm256_loadu_ps(m), scale);
    if (partial) {
        const __m256i s16 = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
        const __m256 s = _mm256_mul_ps(_mm256_cvtepi32_ps(s16), scale);
        r = _mm256_add_ps(_mm256_mul_ps(rest, s), _mm256_mul_ps(opacity, r));
    }
    return MP_Avx2Samples16(r);
}
// mixRowsLanes with AVX2: a row is one run of samples, eight at a time; the last few samples go
// through a buffer of eight.
__attribute__((target("avx2"))) void mixRows8(const KirlianPathJob& c, u32 ystart, u32 yend) {
    const size_t n = (size_t)c.w * 3;
    const __m256 opacity = _mm256_set1_ps(c.opacity), rest = _mm256_set1_ps(1.0f - c.opacity);
    const bool partial = c.opacity < 1.0f;
    for (u32 y = ystart; y < yend; ++y) {
        const u16* in = c.image + y * n;
        const float* m = c.mean + y * n;
        u16* out = c.out + y * n;
        size_t i = 0;
        for (; i + 8 <= n; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), mixSamples8(m + i, in + i, opacity, rest, partial));
        if (i < n) {
            alignas(32) float mb[8] = {};
            alignas(16) u16 ib[8] = {}, ob[8];
            std::copy(m + i, m + n, mb);
            std::copy(in + i, in + n, ib);
            _mm_store_si128(reinterpret_cast<__m128i*>(ob), mixSamples8(mb, ib, opacity, rest, partial));
            std::copy(ob, ob + (n - i), out + i);
        }
    }
}

void mixWorker(TaskFuncParams job) {
    const KirlianPathJob& c = g_path;
    if (c.blendmode <= 0 && !(c.fluid && c.params->geometry_needed)) {
        const MP_SimdLevel level = MP_SimdLevelInUse();
        if (level == MP_SimdLevel::AVX512) {
            mixRowsLanes(c, job.ystart, job.yend);
            return;
        }
        if (level == MP_SimdLevel::AVX2) {
            mixRows8(c, job.ystart, job.yend);
            return;
        }
    }
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = 0; x < c.w; ++x) {
            const size_t o = ((size_t)y * c.w + x) * 3;
            const float s[3] = {c.image[o] * MP_SAMPLE_SCALE, c.image[o + 1] * MP_SAMPLE_SCALE,
                                c.image[o + 2] * MP_SAMPLE_SCALE};
            float b[3] = {s[0], s[1], s[2]};
            const float wr = c.fluid && c.params->geometry_needed
                                 ? MP_CalcGeometryMethodOpacity(x, (int)y, c.w, c.h, 4, c.params)
                                 : 1.0f;
            if (wr > 0.0f) {
                const float* m = c.mean + o;
                float e[3] = {m[0] * MP_SAMPLE_SCALE, m[1] * MP_SAMPLE_SCALE, m[2] * MP_SAMPLE_SCALE};
                MP_BlendPixelWithOpacity(b, s, e, c.blendmode, c.opacity);
                if (wr < 1.0f) MP_MixRGB(s, b, wr);
            }
            for (int k = 0; k < 3; ++k) c.out[o + k] = (u16)(b[k] * 65535.0f);
        }
}

int runKirlianPaths(bool fluid, int width, int height, u16* src, u16* dst, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int T = std::max(1, MP_UI_GetThreadCount());
    const float psf = params->previewscalingfactor;
    const int r = std::max((int)(psf * 25.0f * params->unit_kernel_multiplier), 1);
    const float sq = sqrtf(std::max(psf, 0.0f));
    const int rs = (int)(sq * params->p[0][0] * 25.0f);
    KirlianPathJob c{};
    c.w = width;
    c.h = height;
    c.fluid = fluid;
    c.fixedPoint = width < 32767 && height < 32767;
    c.steps = std::max((int)(sq * params->p[1][0] * 100.0f), 1);
    c.cohesion = (params->p[2][0] - 0.5f) * 2.0f;
    MP_FrameReadCombo(params, 3, &c.blendmode, &c.opacity);
    c.params = params;

    const size_t pixels = (size_t)width * (size_t)height;
    // The lane traces keep their sums in 32 bits and indexes words with 32-bit lanes, which
    // bounds the steps and the size.
    c.lanes = c.fixedPoint && c.steps <= 65536 && pixels * 3 < ((size_t)1 << 31) - 4 &&
              MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    // The AVX2 trace converts its sums as signed ones, which bounds the steps further.
    c.lanes8 = c.fixedPoint && c.steps <= 32768 && pixels * 3 < ((size_t)1 << 31) - 4 &&
               MP_SimdLevelInUse() == MP_SimdLevel::AVX2;
    // The working images follow the output in the frame's block, which is kept between runs: a
    // run on a picture of the same size touches no fresh page. The field, the means (whose
    // space holds the luminance plane while the field is built), then the lane traces' packed
    // tables or liquify's transposed copies.
    auto roundUp = [](size_t bytes) { return (bytes + 63) & ~(size_t)63; };
    const size_t imageBytes = roundUp(pixels * 3 * sizeof(u16)), meanBytes = roundUp(pixels * 3 * sizeof(float));
    const size_t packedBytes = roundUp(pixels * sizeof(u64));
    const size_t blueBytes = roundUp((pixels + 1) * sizeof(u16)), tableBytes = 2 * 65536 * sizeof(u16);
    const size_t traceBytes = c.lanes || c.lanes8 ? packedBytes + blueBytes + tableBytes : fluid ? 2 * imageBytes : 0;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, imageBytes + meanBytes + traceBytes);
    if (!out) return MP_OUTOFMEMORY;
    char* block = static_cast<char*>(scope.extra());
    u16* field = reinterpret_cast<u16*>(block);
    float* mean = reinterpret_cast<float*>(block + imageBytes);
    float* plane = mean;
    char* traceBlock = block + imageBytes + meanBytes;
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    if ((rc = MP_GlowGradientField(width, height, src, field, plane, r, params)) != MP_SUCCESS) return rc;
    if (rs > 0 && (rc = MP_MT_BlurRGB48Glow(5 * rs, 5, width, height, field, field, 6, 6)) != MP_SUCCESS)
        return rc;

    c.field = field;
    c.src = src;
    c.image = src;
    TaskFuncParams job{};
    job.params = params;
    job.context = &g_path;
    if (c.lanes || c.lanes8) {
        u64* packed = reinterpret_cast<u64*>(traceBlock);
        u16* blue = reinterpret_cast<u16*>(traceBlock + packedBytes);
        blue[pixels] = 0;
        c.packed = packed;
        c.blue = blue;
        c.incrementsA = reinterpret_cast<u16*>(traceBlock + packedBytes + blueBytes);
        c.incrementsB = c.incrementsA + 65536;
        g_path = c;
        if ((rc = MP_RunBands(incrementTableWorker, job, 65536, 1, 0, false)) != MP_SUCCESS ||
            (rc = MP_RunBands(packWorker, job, height, 1, 0, false)) != MP_SUCCESS)
            return rc;
    } else {
        g_path = c;
        if (c.fixedPoint && (rc = MP_RunBands(fieldScaleWorker, job, height, 1, 0, false)) != MP_SUCCESS) return rc;
        if (fluid) {
            u16* srcT = reinterpret_cast<u16*>(traceBlock);
            u16* fieldT = reinterpret_cast<u16*>(traceBlock + imageBytes);
            for (const auto& [from, to] : {std::pair<const u16*, u16*>{src, srcT}, {field, fieldT}}) {
                TransposeJob t{width, height, from, to};
                TaskFuncParams tj = job;
                tj.context = &t;
                if ((rc = MP_RunBands(transposeWorker, tj, height, 1, 0, false)) != MP_SUCCESS) return rc;
            }
            c.src = srcT;
            c.field = fieldT;
        }
    }
    c.mean = mean;
    g_path = c;

    // Trace passes: the soft blur over image rows, liquify over image columns; the jobs of a
    // pass interleave the other direction. Every path writes only its own mean. A pass takes
    // 128 liquify columns or 32 soft-blur rows a thread: every pass starts its jobs and waits
    // for the slowest, and four times as many passes had cost liquify about a tenth of its trace
    // on two threads, while a pass of this size still lets an abort or a progress report through
    // within about 10 ms at 2 MP (about 50 ms at 24 MP on one thread).
    const int lines = fluid ? width : height;
    if ((rc = MP_GlowTracePasses(traceWorker, job, lines, std::max(lines / ((fluid ? 128 : 32) * T), 1), T)) != MP_SUCCESS)
        return rc;
    g_path.out = out;
    rc = MP_RunBands(mixWorker, job, height, 1, 0, false);
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

int MP_calcPixelSoftKirlian(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runKirlianPaths(false, width, height, src, dst, params);
}

int MP_calcPixelFluidKirlian(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runKirlianPaths(true, width, height, src, dst, params);
}
