// Fire and smoke: flames (fire) or smoke particles rise from every pixel whose luminance stands
// out from its surroundings, drift with the wind and bend along the luminance-gradient field of
// the image after a Local Contrast step; their light (fire) or density (smoke) is summed,
// scaled or blurred and laid over the image, then mixed by the combo of slot 8. Regions (slot
// 9) decide where flames and particles start.
//
// The caller's source is only read: the traces read it row-major, so nothing is rearranged
// and every return leaves it as it came. Light and density are summed in 64-bit fixed point
// (2^-32 units): concurrent flames lose no addition and the sums do not depend on the order, so
// the result is the same for every thread count. The traces read their field (fire) or particle
// forces (smoke) and add their sums column after column: flames and smoke rise, so the pixels of
// consecutive steps lie side by side.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <immintrin.h>

#include "core/mp_blur.h"
#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_regions.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "filters/glow/mp_glowbuffers.h"
#include "filters/glow/mp_glowfield.h"
#include "filters/glow/mp_glowlanes.h"
#include "framework/mp_drivers.h"

namespace {

constexpr float kFixedOne = 4294967296.0f;  // 2^32
constexpr double kFixedOneD = 4294967296.0;

// Shared: other tasks add into the same accumulator at the same time (atomically); else the
// task's accumulator is its own.
template <bool Shared>
inline void addFixed(u64* a, float v) {
    if (!(v > 0.0f)) return;
    const u64 f = (u64)(v * kFixedOne);
    if constexpr (Shared) {
        MP_GlowAddShared(a, f);
    } else {
        *a += f;
    }
}

struct FireSmokeJob {
    int w, h;
    bool fixedPoint;
    const u16* src;    // the caller's source (row-major)
    const u16* field;  // gradient field; fire's fixed-point path: rescaled by the cohesion
    u16* fieldColumns;   // fire: the field column after column (as the flames read it)
    u32* forces;         // fire's AVX2 flames: field values 0 and 2 of fieldColumns in one value
    const float* particles;  // smoke: F0..F3 a pixel, column after column
    u64* accum;        // fire: three values a pixel; smoke: one; column after column
    int copies;        // accumulators at accum, accumValues apart (one a trace task, or one shared)
    size_t accumValues;
    float* light;      // float form of accum
    const u16* base;   // image the mix reads
    u16* out;
    float col[3];
    float decay, start, cohesion, wind, gain, opacity;
    int blendmode;
    int stepLimit;
    Params* params;
};
FireSmokeJob g_fire;

// Steps until the weight, multiplied by the decay at each, falls below 0.0001 (at most `cap`).
int stepLimit(float start, float decay, int cap) {
    if (start < 0.0001f) return 0;
    int S = 0;
    float v = start;
    while (v >= 0.0001f && S < cap) {
        v *= decay;
        ++S;
    }
    return S;
}

float regionWeight(const FireSmokeJob& c, int x, int y) {
    return c.params->geometry_needed ? MP_CalcGeometryMethodOpacity(x, y, c.w, c.h, 9, c.params) : 1.0f;
}

// Flames on fixed-point positions, kFlameLanes of them side by side (AVX-512): a step's
// positions, samples and field reads are worked out for every lane at once, then the samples are
// added lane by lane; a lane whose flame has ended takes the next start pixel at once. Each lane
// does exactly the scalar flame's arithmetic and the sums are integers, so the order of the
// additions does not matter. Following one flame alone waits on the field read of each step
// before the next position is known; sixteen flames keep sixteen such reads in flight.
constexpr int kFlameLanes = 16;
typedef float FlameF __attribute__((vector_size(4 * kFlameLanes)));
typedef i32 FlameI __attribute__((vector_size(4 * kFlameLanes)));
typedef u32 FlameU __attribute__((vector_size(4 * kFlameLanes)));

struct FlameLanes {
    FlameU X, Y, VX, VY;  // wrap freely once a lane has ended
    FlameI left, live;
    FlameF col[3], d[3], wgt;
};

// The start pixels of a task in the scalar flames' order (columns [ystart, yend), rows
// jobindex + k jobcount), those that start a flame only.
struct FlameStarts {
    const FireSmokeJob& c;
    float q;
    int step, yend;
    int x, y;  // where the search goes on
    int first;
    template <class Lanes>
    bool next(Lanes& g, int l) {
        const int W = c.w, H = c.h;
        for (; x < yend; ++x, y = first)
            for (; y < H;) {
                const int sy = y;
                y += step;
                const size_t o = ((size_t)x * H + sy) * 3, os = ((size_t)sy * W + x) * 3;
                const float gr = (float)c.field[o + 1] / 65535.0f - 0.5f;
                float e = (2.0f * fabsf(gr) - 0.005f) * q * (float)W * regionWeight(c, x, sy);
                if (e < 1.0f) continue;
                e = std::min(e, (float)c.stepLimit);
                g.left[l] = (int)e;
                for (int k = 0; k < 3; ++k) {
                    const float col = (float)c.src[os + k] / 65535.0f;
                    g.col[k][l] = col;
                    g.d[k][l] = (c.col[k] - col) / e;
                }
                g.wgt[l] = c.start;
                g.X[l] = (u32)(x * 32768);
                g.Y[l] = (u32)(sy * 32768);
                g.VX[l] = (u32)(i32)(((float)c.field[o] / 65535.0f - 0.5f + c.wind) * 32767.0f);
                g.VY[l] = (u32)(i32)-26213;
                g.live[l] = -1;
                return true;
            }
        return false;
    }
};

// A lane's three samples (r, g, b, 0) added at p. An own accumulator takes them as one 4-value
// addition: the fourth adds 0 to the next value, which is the task's own (the next pixel's red,
// or the spare value after the last pixel).
template <bool Shared>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) inline void addFlameQuad(u64* p, const u64* quad) {
    if constexpr (Shared) {
        for (int ch = 0; ch < 3; ++ch) MP_GlowAddShared(p + ch, quad[ch]);
    } else {
        const __m256i sum = _mm256_add_epi64(_mm256_loadu_si256((const __m256i*)(const void*)p),
                                             _mm256_load_si256((const __m256i*)(const void*)quad));
        _mm256_storeu_si256((__m256i*)(void*)p, sum);
    }
}

// Whether the task's flames may run on lanes: the field's offsets fit 31 bits, every sample fits
// a 32-bit lane in fixed point (colours stay within [-1, 1] on a flame, between the start's
// sample and the flame colour; weights at or below the largest of the first stepLimit) and the
// colour is finite.
bool flameLanesFit(const FireSmokeJob& c) {
    if ((size_t)c.w * (size_t)c.h * 3 >= ((size_t)1 << 31)) return false;
    if (!MP_GlowLaneSamplesFit(c.start, c.decay, c.stepLimit, kFixedOne)) return false;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(c.col[k])) return false;
    return true;
}

// The start pixels of a flame task: its columns, every jobcount-th row from its own.
FlameStarts flameTaskStarts(const FireSmokeJob& c, const TaskFuncParams& job) {
    const int step = std::max(1, (int)job.jobcount);
    return FlameStarts{c,    sqrtf(sqrtf((float)c.h * (float)c.w)), step, (int)job.yend, (int)job.ystart,
                       (int)job.jobindex, (int)job.jobindex};
}

// The task's flames on the lanes, summed into `acc`; false (nothing traced) when a sample could
// reach 2^31 in fixed point, the colour is not finite or the field's offsets do not fit 31 bits:
// the scalar flames take those.
template <bool Shared>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) bool flameLanes(const TaskFuncParams& job, u64* acc) {
    const FireSmokeJob& c = g_fire;
    const int W = c.w, H = c.h;
    if (!flameLanesFit(c)) return false;
    FlameStarts starts = flameTaskStarts(c, job);
    FlameLanes g{};
    MP_GlowLaneFeed<FlameStarts, FlameLanes, kFlameLanes> feed{starts, g};
    feed.fill();
    const FlameF decay = c.decay - FlameF{}, one = kFixedOne - FlameF{}, zero = FlameF{}, cap = 2.0e9f - FlameF{};
    const FlameU centre = 32767u - FlameU{};
    const __m512i low16 = _mm512_set1_epi32(0xffff);
    // Dword picks of two 8-lane qword gathers: the even dwords hold field[i], the odd ones
    // field[i + 2] (each with the next value above it).
    const __m512i evens = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30),
                  odds = _mm512_add_epi32(evens, _mm512_set1_epi32(1));
    // Lanes 2k and 2k + 1 as the quads (r, g, b, 0) of u64: red and green from the first
    // permutation, blue from the second, every other dword zero.
    const __m512i pickRG = _mm512_setr_epi32(0, 0, 16, 0, 0, 0, 0, 0, 1, 0, 17, 0, 0, 0, 0, 0),
                  pickB = _mm512_setr_epi32(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0);
    const __m512i two = _mm512_set1_epi32(2), zeros = _mm512_setzero_si512();
    const char* field = (const char*)(const void*)c.field;
    alignas(64) u32 at[kFlameLanes];
    alignas(64) u64 quads[kFlameLanes][4];
    while (feed.live) {
        const FlameI ix = (FlameI)g.X >> 15, iy = (FlameI)g.Y >> 15;
        g.live &= (g.left > 0) & (ix >= 0) & (iy >= 0) & (ix < W) & (iy < H);
        // Ended lanes read the first pixel's field.
        const FlameU i = ((FlameU)ix * (u32)H + (FlameU)iy) * 3u & (FlameU)g.live;
        std::memcpy(at, &i, sizeof at);
        __m256i vi[2];
        std::memcpy(vi, &i, sizeof vi);
        // field[i .. i + 3] in one qword: the field keeps a spare value after the last pixel.
        const __m512i q0 = _mm512_mask_i32gather_epi64(zeros, 0xff, vi[0], field, 2);
        const __m512i q1 = _mm512_mask_i32gather_epi64(zeros, 0xff, vi[1], field, 2);
        __m512i rgb[3];
        for (int ch = 0; ch < 3; ++ch) {
            // Zero when not above 0 (or NaN); a live lane's sample stays below 2^31, the cap only
            // keeps the conversion of ended lanes defined.
            FlameF t = g.col[ch] * g.wgt * one;
            t = t > zero ? t : zero;
            t = t < cap ? t : cap;
            const FlameI v = __builtin_convertvector(t, FlameI);
            std::memcpy(&rgb[ch], &v, sizeof rgb[ch]);
            g.col[ch] += g.d[ch];
        }
        __m512i rg = pickRG, b = pickB;
        for (int k = 0; k < kFlameLanes / 2; ++k) {
            const __m512i quad =
                _mm512_mask_permutexvar_epi32(_mm512_maskz_permutex2var_epi32(0x0505, rgb[0], rg, rgb[1]), 0x1010, b, rgb[2]);
            _mm512_store_si512(quads[2 * k], quad);
            rg = _mm512_add_epi32(rg, two);
            b = _mm512_add_epi32(b, two);
        }
        g.wgt *= decay;
        const __m512i fa = _mm512_and_si512(_mm512_permutex2var_epi32(q0, evens, q1), low16),
                      fb = _mm512_and_si512(_mm512_permutex2var_epi32(q0, odds, q1), low16);
        FlameU a, bb;
        std::memcpy(&a, &fa, sizeof a);
        std::memcpy(&bb, &fb, sizeof bb);
        g.VX += a - centre;
        g.VY += bb - centre;
        g.X += g.VX;
        g.Y += g.VY;
        g.left -= 1;
        __m512i lv;
        std::memcpy(&lv, &g.live, sizeof lv);
        const u32 liveMask = _mm512_movepi32_mask(lv);
        if (liveMask == 0xffffu) {  // the common step: every lane adds, none ends
            for (int l = 0; l < kFlameLanes; ++l) addFlameQuad<Shared>(acc + at[l], quads[l]);
            continue;
        }
        for (int l = 0; l < kFlameLanes; ++l) {
            if (liveMask >> l & 1u) {
                addFlameQuad<Shared>(acc + at[l], quads[l]);
                continue;
            }
            feed.refill(l);
        }
    }
    return true;
}

// Blocks of eight flames a step on the AVX2 lanes.
constexpr int kFlameBlocks = 3;
constexpr int kFlameLanes8 = 8 * kFlameBlocks;

// The flames' starting states as FlameStarts fills them, lane after lane.
struct FlameBatch8 {
    alignas(32) u32 X[kFlameLanes8], Y[kFlameLanes8], VX[kFlameLanes8], VY[kFlameLanes8];
    alignas(32) i32 left[kFlameLanes8], live[kFlameLanes8];
    alignas(32) float col[3][kFlameLanes8], d[3][kFlameLanes8], wgt[kFlameLanes8];
};

// A lane's three samples (r, g, b, 0 as 32-bit values) added at p, as addFlameQuad does.
template <bool Shared>
__attribute__((target("avx2"), always_inline)) inline void addFlameQuad8(u64* p, __m128i rgb) {
    if constexpr (Shared) {
        MP_GlowAddShared(p, (u32)_mm_cvtsi128_si32(rgb));
        MP_GlowAddShared(p + 1, (u32)_mm_extract_epi32(rgb, 1));
        MP_GlowAddShared(p + 2, (u32)_mm_extract_epi32(rgb, 2));
    } else {
        const __m256i sum = _mm256_add_epi64(_mm256_loadu_si256((const __m256i*)(const void*)p), _mm256_cvtepu32_epi64(rgb));
        _mm256_storeu_si256((__m256i*)(void*)p, sum);
    }
}

// The eight-lane traces' refill: each stopped lane, lowest first, takes the next start while
// there are any; gives the lanes that took one (those left in `stopped` have none).
template <class Starts, class Batch>
inline u32 takeStarts(Starts& starts, Batch& batch, u32& stopped, bool& more) {
    u32 got = 0;
    for (; stopped && more; stopped &= stopped - 1) {
        const int l = __builtin_ctz(stopped);
        if (!(more = starts.next(batch, l))) break;
        got |= 1u << l;
    }
    return got;
}

// flameLanes on blocks of eight lanes (AVX2): the same flames, lane for lane the same arithmetic
// and the same integer samples. A flame waits on each step's field read before it knows its next
// position, so the blocks' steps are interleaved and their reads overlap; the field comes from
// `forces` (a pixel's two velocity changes in one 32-bit value, column after column), one
// gather a block. The weights carry the fixed-point scale (a power of two: the same products).
// A lane whose flame has ended takes the next start pixel from the batch entry of its own number.
template <bool Shared>
__attribute__((target("avx2"))) bool flameLanes8(const TaskFuncParams& job, u64* acc) {
    const FireSmokeJob& c = g_fire;
    const int W = c.w, H = c.h;
    if (!flameLanesFit(c)) return false;
    FlameStarts starts = flameTaskStarts(c, job);
    FlameBatch8 batch{};
    constexpr int NB = kFlameBlocks;
    constexpr u32 kAll = (u32)(((u64)1 << kFlameLanes8) - 1);
    const __m256i w1 = _mm256_set1_epi32(W - 1), h1 = _mm256_set1_epi32(H - 1), hh = _mm256_set1_epi32(H);
    const __m256i zero = _mm256_setzero_si256(), oneI = _mm256_set1_epi32(1), centre = _mm256_set1_epi32(32767),
                  low16 = _mm256_set1_epi32(0xffff), bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256 decay = _mm256_set1_ps(c.decay), one = _mm256_set1_ps(kFixedOne);
    // Positions and velocities wrap freely once a lane has ended; `left` is 0 or less then.
    __m256i X[NB], Y[NB], VX[NB], VY[NB], left[NB];
    __m256 col[NB][3], d[NB][3], wgt[NB];
#pragma GCC unroll 4
    for (int n = 0; n < NB; ++n) {
        X[n] = Y[n] = VX[n] = VY[n] = left[n] = zero;
        for (int ch = 0; ch < 3; ++ch) col[n][ch] = d[n][ch] = _mm256_setzero_ps();
        wgt[n] = _mm256_setzero_ps();
    }
    const int* forces = (const int*)(const void*)c.forces;
    alignas(32) u32 at[NB][8];
    u32 idle = 0, stopped = kAll;  // before the first step every lane takes a flame
    bool more = true;
    for (;;) {
        if (stopped) {
            const u32 got = takeStarts(starts, batch, stopped, more);
            idle |= stopped;
            if (idle == kAll) break;
#pragma GCC unroll 4
            for (int n = 0; n < NB; ++n) {
                const u32 gn = got >> (8 * n) & 0xffu;
                if (!gn) continue;
                const __m256i k = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32((int)gn), bits), bits);
                const __m256 kf = _mm256_castsi256_ps(k);
                const int o = 8 * n;
                X[n] = _mm256_blendv_epi8(X[n], _mm256_load_si256((const __m256i*)(const void*)(batch.X + o)), k);
                Y[n] = _mm256_blendv_epi8(Y[n], _mm256_load_si256((const __m256i*)(const void*)(batch.Y + o)), k);
                VX[n] = _mm256_blendv_epi8(VX[n], _mm256_load_si256((const __m256i*)(const void*)(batch.VX + o)), k);
                VY[n] = _mm256_blendv_epi8(VY[n], _mm256_load_si256((const __m256i*)(const void*)(batch.VY + o)), k);
                left[n] = _mm256_blendv_epi8(left[n], _mm256_load_si256((const __m256i*)(const void*)(batch.left + o)), k);
                for (int ch = 0; ch < 3; ++ch) {
                    col[n][ch] = _mm256_blendv_ps(col[n][ch], _mm256_load_ps(batch.col[ch] + o), kf);
                    d[n][ch] = _mm256_blendv_ps(d[n][ch], _mm256_load_ps(batch.d[ch] + o), kf);
                }
                wgt[n] = _mm256_blendv_ps(wgt[n], _mm256_mul_ps(_mm256_load_ps(batch.wgt + o), one), kf);
            }
        }
        __m256i live[NB], f[NB];
#pragma GCC unroll 4
        for (int n = 0; n < NB; ++n) {
            const __m256i ix = _mm256_srai_epi32(X[n], 15), iy = _mm256_srai_epi32(Y[n], 15);
            // 0 <= ix < W, 0 <= iy < H and steps left: neither negative nor above W - 1 (H - 1).
            const __m256i out = _mm256_or_si256(_mm256_or_si256(_mm256_cmpgt_epi32(ix, w1), _mm256_cmpgt_epi32(iy, h1)),
                                                _mm256_or_si256(_mm256_or_si256(ix, iy), _mm256_cmpgt_epi32(oneI, left[n])));
            live[n] = _mm256_srai_epi32(_mm256_andnot_si256(out, _mm256_set1_epi32(-1)), 31);
            left[n] = _mm256_and_si256(left[n], live[n]);
            // Lanes that are not live read nothing.
            const __m256i p = _mm256_add_epi32(_mm256_mullo_epi32(ix, hh), iy);
            f[n] = _mm256_mask_i32gather_epi32(zero, forces, p, live[n], 4);
            _mm256_store_si256((__m256i*)(void*)at[n], _mm256_add_epi32(p, _mm256_add_epi32(p, p)));
        }
        __m256i v[NB][3];
#pragma GCC unroll 4
        for (int n = 0; n < NB; ++n) {
            for (int ch = 0; ch < 3; ++ch) {
                // A live lane's sample stays below 2^31; one not above 0 (or NaN) converts to 0
                // or less and the maximum makes it 0 (lanes that are not live add nothing).
                const __m256i t = _mm256_cvttps_epi32(_mm256_mul_ps(col[n][ch], wgt[n]));
                v[n][ch] = _mm256_max_epi32(t, zero);
                col[n][ch] = _mm256_add_ps(col[n][ch], d[n][ch]);
            }
            wgt[n] = _mm256_mul_ps(wgt[n], decay);
        }
#pragma GCC unroll 4
        for (int n = 0; n < NB; ++n) {
            VX[n] = _mm256_add_epi32(_mm256_sub_epi32(VX[n], centre), _mm256_and_si256(f[n], low16));
            VY[n] = _mm256_add_epi32(_mm256_sub_epi32(VY[n], centre), _mm256_srli_epi32(f[n], 16));
            X[n] = _mm256_add_epi32(X[n], VX[n]);
            Y[n] = _mm256_add_epi32(Y[n], VY[n]);
            left[n] = _mm256_sub_epi32(left[n], oneI);
        }
        u32 liveMask = 0;
#pragma GCC unroll 4
        for (int n = 0; n < NB; ++n) {
            // Lane l's (r, g, b, 0) in the 128-bit half l / 4 of quad[l % 4].
            const __m256i rgLo = _mm256_unpacklo_epi32(v[n][0], v[n][1]), rgHi = _mm256_unpackhi_epi32(v[n][0], v[n][1]),
                          bLo = _mm256_unpacklo_epi32(v[n][2], zero), bHi = _mm256_unpackhi_epi32(v[n][2], zero);
            const __m256i quad[4] = {_mm256_unpacklo_epi64(rgLo, bLo), _mm256_unpackhi_epi64(rgLo, bLo),
                                     _mm256_unpacklo_epi64(rgHi, bHi), _mm256_unpackhi_epi64(rgHi, bHi)};
            const u32 m = (u32)_mm256_movemask_ps(_mm256_castsi256_ps(live[n]));
            liveMask |= m << (8 * n);
            if (m == 0xffu) {  // the common step: every lane adds, none ends
                for (int l = 0; l < 4; ++l) {
                    addFlameQuad8<Shared>(acc + at[n][l], _mm256_castsi256_si128(quad[l]));
                    addFlameQuad8<Shared>(acc + at[n][l + 4], _mm256_extracti128_si256(quad[l], 1));
                }
                continue;
            }
            for (int l = 0; l < 4; ++l) {
                if (m >> l & 1u) addFlameQuad8<Shared>(acc + at[n][l], _mm256_castsi256_si128(quad[l]));
                if (m >> (l + 4) & 1u) addFlameQuad8<Shared>(acc + at[n][l + 4], _mm256_extracti128_si256(quad[l], 1));
            }
        }
        stopped = ~liveMask & kAll & ~idle;
    }
    return true;
}

// Flames from image columns [ystart, yend) and rows jobindex + k jobcount.
template <bool Shared>
void fireTraceWorker(TaskFuncParams job) {
    const FireSmokeJob& c = g_fire;
    u64* const acc = c.accum + (Shared ? 0 : (size_t)job.jobindex * c.accumValues);
    if (c.fixedPoint && MP_SimdLevelInUse() == MP_SimdLevel::AVX512 && flameLanes<Shared>(job, acc)) return;
    if (c.forces && flameLanes8<Shared>(job, acc)) return;
    const int W = c.w, H = c.h;
    const float Q = sqrtf(sqrtf((float)H * (float)W));
    const int step = std::max(1, (int)job.jobcount);
    for (int x = (int)job.ystart; x < (int)job.yend; ++x)
        for (int y = (int)job.jobindex; y < H; y += step) {
            const size_t o = ((size_t)x * H + y) * 3, os = ((size_t)y * W + x) * 3;
            const float g = (float)c.field[o + 1] / 65535.0f - 0.5f;
            float e = (2.0f * fabsf(g) - 0.005f) * Q * (float)W * regionWeight(c, x, y);
            if (e < 1.0f) continue;
            e = std::min(e, (float)c.stepLimit);
            const int n = (int)e;
            float col[3], d[3];
            for (int k = 0; k < 3; ++k) {
                col[k] = (float)c.src[os + k] / 65535.0f;
                d[k] = (c.col[k] - col[k]) / e;
            }
            float wgt = c.start;
            if (c.fixedPoint) {
                i32 X = x * 32768, Y = y * 32768;
                i32 VX = (i32)(((float)c.field[o] / 65535.0f - 0.5f + c.wind) * 32767.0f), VY = -26213;
                for (int k = 0; k < n; ++k) {
                    const int ix = X >> 15, iy = Y >> 15;
                    if (ix < 0 || iy < 0 || ix >= W || iy >= H) break;
                    const size_t i = (size_t)ix * H + iy;
                    for (int ch = 0; ch < 3; ++ch) {
                        addFixed<Shared>(acc + i * 3 + ch, col[ch] * wgt);
                        col[ch] += d[ch];
                    }
                    wgt *= c.decay;
                    VX += (i32)c.field[i * 3] - 32767;
                    VY += (i32)c.field[i * 3 + 2] - 32767;
                    X += VX;
                    Y += VY;
                }
            } else {
                float px = (float)x, py = (float)y;
                float vx = (float)c.field[o] / 65535.0f - 0.5f + c.wind, vy = -0.8f;
                for (int k = 0; k < n; ++k) {
                    const int ix = (int)px, iy = (int)py;
                    if (ix < 0 || iy < 0 || ix >= W || iy >= H) break;
                    const size_t i = (size_t)ix * H + iy;
                    for (int ch = 0; ch < 3; ++ch) {
                        addFixed<Shared>(acc + i * 3 + ch, col[ch] * wgt);
                        col[ch] += d[ch];
                    }
                    wgt *= c.decay;
                    vx += (float)((int)c.field[i * 3] - 32767) * c.cohesion / 65535.0f;
                    px += vx;
                    vy += (float)((int)c.field[i * 3 + 2] - 32767) * c.cohesion / 65535.0f;
                    py += vy;
                }
            }
        }
}

// Fire's light added onto `base` (clamped), or blended over it by mode and opacity.
template <bool Blend>
void fireMixWorker(TaskFuncParams job) {
    const FireSmokeJob& c = g_fire;
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = 0; x < c.w; ++x) {
            const size_t o = ((size_t)y * c.w + x) * 3;
            const float s[3] = {c.base[o] * MP_SAMPLE_SCALE, c.base[o + 1] * MP_SAMPLE_SCALE,
                                c.base[o + 2] * MP_SAMPLE_SCALE};
            const float l[3] = {c.gain * c.light[o], c.gain * c.light[o + 1], c.gain * c.light[o + 2]};
            const float f = (l[1] + l[0] + l[2] + 1.0f) / (s[1] + s[0] + s[2] + 1.0f);
            float a[3];
            for (int k = 0; k < 3; ++k) a[k] = s[k] + l[k] * f;
            if (Blend) {
                MP_BlendPixelWithOpacity(a, s, a, c.blendmode, c.opacity);
                for (int k = 0; k < 3; ++k) c.out[o + k] = (u16)(a[k] * 65535.0f);
            } else {
                for (int k = 0; k < 3; ++k) c.out[o + k] = (u16)(MP_FrameClamp01(a[k]) * 65535.0f);
            }
        }
}

struct PuffLanes {
    FlameF px, py, vx, vy, t, dt, wgt;
    FlameI left, live;
};

// The start pixels of a smoke task in the scalar particles' order, those that start one only.
struct PuffStarts {
    const FireSmokeJob& c;
    float q;
    int step, yend;
    int x, y;  // where the search goes on
    int first;
    template <class Lanes>
    bool next(Lanes& g, int l) {
        const int W = c.w, H = c.h;
        for (; x < yend; x += 2, y = first)
            for (; y < H;) {
                const int sy = y;
                y += step;
                const size_t o = ((size_t)sy * W + x) * 3;
                const float gr = (float)c.field[o + 1] / 65535.0f - 0.5f;
                float e = (2.0f * fabsf(gr) - 0.001f) * q * (float)W * regionWeight(c, x, sy);
                if (e < 1.0f) continue;
                e = std::min(e, (float)c.stepLimit);
                g.left[l] = (int)e;
                g.px[l] = (float)x + 0.5f;
                g.py[l] = (float)sy + 0.5f;
                g.vx[l] = (float)c.field[o] / 65535.0f - 0.5f + c.wind;
                g.vy[l] = -0.8f;
                g.t[l] = 0.0f;
                g.wgt[l] = c.start;
                g.dt[l] = 1.0f / e;
                g.live[l] = -1;
                return true;
            }
        return false;
    }
};

// GCC 12 reports its own 512-bit unpack intrinsics (an undefined source by design) as maybe
// uninitialised where they are inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Whether the task's particles may run on lanes: the offsets fit 31 bits and every sample fits a
// 32-bit lane in fixed point (the time stays within [0, 1], a little above by rounding; weights
// at or below the largest of the first stepLimit).
bool puffLanesFit(const FireSmokeJob& c) {
    if ((size_t)c.w * (size_t)c.h * 4 >= ((size_t)1 << 31)) return false;
    return MP_GlowLaneSamplesFit(c.start, c.decay, c.stepLimit, kFixedOne);
}

// The start pixels of a smoke task: its columns from an even one, every 2 x jobcount-th row.
PuffStarts puffTaskStarts(const FireSmokeJob& c, const TaskFuncParams& job) {
    const int step = 2 * std::max(1, (int)job.jobcount);
    return PuffStarts{c,    sqrtf(sqrtf((float)c.h * (float)c.w)), step, (int)job.yend, ((int)job.ystart + 1) & ~1,
                      2 * (int)job.jobindex, 2 * (int)job.jobindex};
}

// The smoke task's particles on the lanes, as flameLanes does for flames (the same limits): one
// particle alone waits on each step's force read before its next position is known.
template <bool Shared>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) bool puffLanes(const TaskFuncParams& job, u64* acc) {
    const FireSmokeJob& c = g_fire;
    const int W = c.w, H = c.h;
    if (!puffLanesFit(c)) return false;
    PuffStarts starts = puffTaskStarts(c, job);
    PuffLanes g{};
    MP_GlowLaneFeed<PuffStarts, PuffLanes, kFlameLanes> feed{starts, g};
    feed.fill();
    const FlameF decay = c.decay - FlameF{}, one = kFixedOne - FlameF{}, zero = FlameF{}, cap = 2.0e9f - FlameF{},
                 w = (float)W - FlameF{}, h = (float)H - FlameF{}, keep = 0.998f - FlameF{},
                 lift = 0.008f - FlameF{}, unit = 1.0f - FlameF{};
    alignas(64) u32 at[kFlameLanes];
    alignas(64) i32 val[kFlameLanes];
    while (feed.live) {
        g.live &= (g.left > 0) & ~((g.px < zero) | (g.px >= w) | (g.py < zero) | (g.py >= h));
        // Ended lanes convert 0: their positions may lie outside every integer.
        const FlameI ix = __builtin_convertvector(g.live ? g.px : zero, FlameI),
                     iy = __builtin_convertvector(g.live ? g.py : zero, FlameI);
        // Ended lanes read the first pixel's forces.
        const FlameU i = ((FlameU)ix * (u32)H + (FlameU)iy) & (FlameU)g.live;
        std::memcpy(at, &i, sizeof at);
        // A lane's four forces in one 16-byte load, lanes j, 4 + j, 8 + j and 12 + j in the
        // 128-bit quarters of z[j]; a 4 x 4 transposition in every quarter gives the forces.
        const float* P = c.particles;
        __m512 z[4];
        for (int j = 0; j < 4; ++j) {
            __m512 v = _mm512_zextps128_ps512(_mm_loadu_ps(P + (size_t)at[j] * 4));
            v = _mm512_insertf32x4(v, _mm_loadu_ps(P + (size_t)at[4 + j] * 4), 1);
            v = _mm512_insertf32x4(v, _mm_loadu_ps(P + (size_t)at[8 + j] * 4), 2);
            z[j] = _mm512_insertf32x4(v, _mm_loadu_ps(P + (size_t)at[12 + j] * 4), 3);
        }
        const __m512d t0 = _mm512_castps_pd(_mm512_unpacklo_ps(z[0], z[1])),
                      t1 = _mm512_castps_pd(_mm512_unpackhi_ps(z[0], z[1])),
                      t2 = _mm512_castps_pd(_mm512_unpacklo_ps(z[2], z[3])),
                      t3 = _mm512_castps_pd(_mm512_unpackhi_ps(z[2], z[3]));
        const __m512 f[4] = {_mm512_castpd_ps(_mm512_unpacklo_pd(t0, t2)), _mm512_castpd_ps(_mm512_unpackhi_pd(t0, t2)),
                             _mm512_castpd_ps(_mm512_unpacklo_pd(t1, t3)), _mm512_castpd_ps(_mm512_unpackhi_pd(t1, t3))};
        FlameF F[4];
        std::memcpy(F, f, sizeof F);
        FlameF v = g.t * g.wgt * one;
        v = v > zero ? v : zero;
        v = v < cap ? v : cap;
        const FlameI vv = __builtin_convertvector(v, FlameI);
        std::memcpy(val, &vv, sizeof val);
        g.wgt *= decay;
        const FlameF q = g.t * g.t;
        g.t += g.dt;
        g.vx = (g.vx + F[0] + q * q * F[2]) * keep;
        g.px += g.vx;
        g.vy = (g.vy + F[1] + q * q * F[3]) * keep - (unit - q) * lift;
        g.py += g.vy;
        g.left -= 1;
        __m512i lv;
        std::memcpy(&lv, &g.live, sizeof lv);
        const u32 liveMask = _mm512_movepi32_mask(lv);
        for (int l = 0; l < kFlameLanes; ++l) {
            if (liveMask >> l & 1u) {
                const u64 f = (u32)val[l];
                if constexpr (Shared) {
                    MP_GlowAddShared(acc + at[l], f);
                } else {
                    acc[at[l]] += f;
                }
                continue;
            }
            feed.refill(l);
        }
    }
    return true;
}

#pragma GCC diagnostic pop

// Blocks of eight particles a step on the AVX2 lanes.
constexpr int kPuffBlocks = 3;
constexpr int kPuffLanes8 = 8 * kPuffBlocks;

// The particles' starting states as PuffStarts fills them, lane after lane.
struct PuffBatch8 {
    alignas(32) float px[kPuffLanes8], py[kPuffLanes8], vx[kPuffLanes8], vy[kPuffLanes8], t[kPuffLanes8],
        dt[kPuffLanes8], wgt[kPuffLanes8];
    alignas(32) i32 left[kPuffLanes8], live[kPuffLanes8];
};

// puffLanes on blocks of eight lanes (AVX2), as flameLanes8 does for flames: the same particles,
// lane for lane the same arithmetic and the same integer samples, the blocks' steps interleaved so
// that their force reads overlap.
template <bool Shared>
__attribute__((target("avx2"))) bool puffLanes8(const TaskFuncParams& job, u64* acc) {
    const FireSmokeJob& c = g_fire;
    const int W = c.w, H = c.h;
    if (!puffLanesFit(c)) return false;
    PuffStarts starts = puffTaskStarts(c, job);
    PuffBatch8 batch{};
    constexpr int NB = kPuffBlocks;
    constexpr u32 kAll = (u32)(((u64)1 << kPuffLanes8) - 1);
    const __m256i hh = _mm256_set1_epi32(H), zero = _mm256_setzero_si256(), oneI = _mm256_set1_epi32(1),
                  bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256 decay = _mm256_set1_ps(c.decay), one = _mm256_set1_ps(kFixedOne), zf = _mm256_setzero_ps(),
                 w = _mm256_set1_ps((float)W), h = _mm256_set1_ps((float)H), keep = _mm256_set1_ps(0.998f),
                 lift = _mm256_set1_ps(0.008f), unit = _mm256_set1_ps(1.0f);
    // `left` is 0 or less once a lane has ended.
    __m256 px[NB], py[NB], vx[NB], vy[NB], t[NB], dt[NB], wgt[NB];
    __m256i left[NB];
#pragma GCC unroll 4
    for (int n = 0; n < NB; ++n) {
        px[n] = py[n] = vx[n] = vy[n] = t[n] = dt[n] = wgt[n] = zf;
        left[n] = zero;
    }
    const char* P2 = (const char*)(const void*)c.particles;
    char* acc2 = (char*)(void*)acc;
    alignas(32) u32 at[NB][8];
    alignas(32) u32 val[NB][8];
    u32 idle = 0, stopped = kAll;  // before the first step every lane takes a particle
    bool more = true;
    for (;;) {
        if (stopped) {
            const u32 got = takeStarts(starts, batch, stopped, more);
            idle |= stopped;
            if (idle == kAll) break;
#pragma GCC unroll 4
            for (int n = 0; n < NB; ++n) {
                const u32 gn = got >> (8 * n) & 0xffu;
                if (!gn) continue;
                const __m256i k = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32((int)gn), bits), bits);
                const __m256 kf = _mm256_castsi256_ps(k);
                const int o = 8 * n;
                px[n] = _mm256_blendv_ps(px[n], _mm256_load_ps(batch.px + o), kf);
                py[n] = _mm256_blendv_ps(py[n], _mm256_load_ps(batch.py + o), kf);
                vx[n] = _mm256_blendv_ps(vx[n], _mm256_load_ps(batch.vx + o), kf);
                vy[n] = _mm256_blendv_ps(vy[n], _mm256_load_ps(batch.vy + o), kf);
                t[n] = _mm256_blendv_ps(t[n], _mm256_load_ps(batch.t + o), kf);
                dt[n] = _mm256_blendv_ps(dt[n], _mm256_load_ps(batch.dt + o), kf);
                wgt[n] = _mm256_blendv_ps(wgt[n], _mm256_mul_ps(_mm256_load_ps(batch.wgt + o), one), kf);
                left[n] = _mm256_blendv_epi8(left[n], _mm256_load_si256((const __m256i*)(const void*)(batch.left + o)), k);
            }
        }
        __m256i live[NB];
        __m256 F[NB][4];
#pragma GCC unroll 4
        for (int n = 0; n < NB; ++n) {
            const __m256 outside =
                _mm256_or_ps(_mm256_or_ps(_mm256_cmp_ps(px[n], zf, _CMP_LT_OQ), _mm256_cmp_ps(px[n], w, _CMP_GE_OQ)),
                             _mm256_or_ps(_mm256_cmp_ps(py[n], zf, _CMP_LT_OQ), _mm256_cmp_ps(py[n], h, _CMP_GE_OQ)));
            live[n] = _mm256_andnot_si256(_mm256_or_si256(_mm256_castps_si256(outside), _mm256_cmpgt_epi32(oneI, left[n])),
                                          _mm256_set1_epi32(-1));
            left[n] = _mm256_and_si256(left[n], live[n]);
            // Ended lanes convert 0 (their positions may lie outside every integer) and read the
            // first pixel's forces.
            const __m256 lf = _mm256_castsi256_ps(live[n]);
            const __m256i ix = _mm256_cvttps_epi32(_mm256_and_ps(px[n], lf)),
                          iy = _mm256_cvttps_epi32(_mm256_and_ps(py[n], lf));
            // Twice the pixel index: times 8 bytes it finds the forces (16 a pixel), times 4 the
            // accumulator (8 a pixel), each in one address.
            const __m256i i = _mm256_add_epi32(_mm256_mullo_epi32(ix, hh), iy);
            _mm256_store_si256((__m256i*)(void*)at[n], _mm256_add_epi32(i, i));
            // A lane's four forces in one 16-byte load, lanes j and 4 + j in the halves of z[j];
            // a 4 x 4 transposition in both halves gives the forces.
            __m256 z[4];
            for (int j = 0; j < 4; ++j)
                z[j] = _mm256_loadu2_m128((const float*)(P2 + (size_t)at[n][4 + j] * 8),
                                          (const float*)(P2 + (size_t)at[n][j] * 8));
            const __m256 t0 = _mm256_unpacklo_ps(z[0], z[1]), t1 = _mm256_unpackhi_ps(z[0], z[1]),
                         t2 = _mm256_unpacklo_ps(z[2], z[3]), t3 = _mm256_unpackhi_ps(z[2], z[3]);
            F[n][0] = _mm256_castpd_ps(_mm256_unpacklo_pd(_mm256_castps_pd(t0), _mm256_castps_pd(t2)));
            F[n][1] = _mm256_castpd_ps(_mm256_unpackhi_pd(_mm256_castps_pd(t0), _mm256_castps_pd(t2)));
            F[n][2] = _mm256_castpd_ps(_mm256_unpacklo_pd(_mm256_castps_pd(t1), _mm256_castps_pd(t3)));
            F[n][3] = _mm256_castpd_ps(_mm256_unpackhi_pd(_mm256_castps_pd(t1), _mm256_castps_pd(t3)));
        }
        u32 liveMask = 0;
#pragma GCC unroll 4
        for (int n = 0; n < NB; ++n) {
            // As on sixteen lanes: a sample not above 0 (or NaN) adds 0 (lanes that are not live add
            // nothing). The weight carries the fixed-point scale (a power of two: the same product).
            const __m256i v = _mm256_cvttps_epi32(_mm256_mul_ps(t[n], wgt[n]));
            _mm256_store_si256((__m256i*)(void*)val[n], _mm256_max_epi32(v, zero));
            wgt[n] = _mm256_mul_ps(wgt[n], decay);
            const __m256 q = _mm256_mul_ps(t[n], t[n]), qq = _mm256_mul_ps(q, q);
            t[n] = _mm256_add_ps(t[n], dt[n]);
            vx[n] = _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(vx[n], F[n][0]), _mm256_mul_ps(qq, F[n][2])), keep);
            px[n] = _mm256_add_ps(px[n], vx[n]);
            vy[n] = _mm256_sub_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(vy[n], F[n][1]), _mm256_mul_ps(qq, F[n][3])), keep),
                                  _mm256_mul_ps(_mm256_sub_ps(unit, q), lift));
            py[n] = _mm256_add_ps(py[n], vy[n]);
            left[n] = _mm256_sub_epi32(left[n], oneI);
            liveMask |= (u32)_mm256_movemask_ps(_mm256_castsi256_ps(live[n])) << (8 * n);
        }
#pragma GCC unroll 4
        for (int n = 0; n < NB; ++n) {
            const u32 m = liveMask >> (8 * n) & 0xffu;
            for (int l = 0; l < 8; ++l) {
                if (m != 0xffu && !(m >> l & 1u)) continue;
                if constexpr (Shared) {
                    MP_GlowAddShared((u64*)(void*)(acc2 + (size_t)at[n][l] * 4), val[n][l]);
                } else {
                    *(u64*)(void*)(acc2 + (size_t)at[n][l] * 4) += val[n][l];
                }
            }
        }
        stopped = ~liveMask & kAll & ~idle;
    }
    return true;
}

// Particles from the even image columns of [ystart, yend) and the rows 2 jobindex + k 2 jobcount.
template <bool Shared>
void smokeTraceWorker(TaskFuncParams job) {
    const FireSmokeJob& c = g_fire;
    u64* const acc = c.accum + (Shared ? 0 : (size_t)job.jobindex * c.accumValues);
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX512 && puffLanes<Shared>(job, acc)) return;
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && puffLanes8<Shared>(job, acc)) return;
    const int W = c.w, H = c.h;
    const float Q = sqrtf(sqrtf((float)H * (float)W));
    const int step = 2 * std::max(1, (int)job.jobcount);
    for (int x = ((int)job.ystart + 1) & ~1; x < (int)job.yend; x += 2)
        for (int y = 2 * (int)job.jobindex; y < H; y += step) {
            const size_t o = ((size_t)y * W + x) * 3;
            const float g = (float)c.field[o + 1] / 65535.0f - 0.5f;
            float e = (2.0f * fabsf(g) - 0.001f) * Q * (float)W * regionWeight(c, x, y);
            if (e < 1.0f) continue;
            e = std::min(e, (float)c.stepLimit);
            const int n = (int)e;
            float px = (float)x + 0.5f, py = (float)y + 0.5f;
            float vx = (float)c.field[o] / 65535.0f - 0.5f + c.wind, vy = -0.8f;
            float t = 0.0f, wgt = c.start;
            const float dt = 1.0f / e;
            for (int k = 0; k < n; ++k) {
                if (px < 0.0f || px >= (float)W || py < 0.0f || py >= (float)H) break;
                const size_t i = (size_t)(int)px * H + (size_t)(int)py;
                addFixed<Shared>(acc + i, t * wgt);
                wgt *= c.decay;
                const float q = t * t;
                t += dt;
                const float* F = c.particles + i * 4;
                vx = (vx + F[0] + q * q * F[2]) * 0.998f;
                px += vx;
                vy = (vy + F[1] + q * q * F[3]) * 0.998f - (1.0f - q) * 0.008f;
                py += vy;
            }
        }
}

void smokeMixWorker(TaskFuncParams job) {
    const FireSmokeJob& c = g_fire;
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = 0; x < c.w; ++x) {
            const size_t i = (size_t)y * c.w + x, o = i * 3;
            const float s[3] = {c.base[o] * MP_SAMPLE_SCALE, c.base[o + 1] * MP_SAMPLE_SCALE,
                                c.base[o + 2] * MP_SAMPLE_SCALE};
            const float m = std::max(1.0f - sqrtf(3.0f * c.light[i]), 0.0f);
            float a[3];
            for (int k = 0; k < 3; ++k) a[k] = (1.0f - m) * c.col[k] + m * s[k];
            MP_BlendPixelWithOpacity(a, s, a, c.blendmode, c.opacity);
            for (int k = 0; k < 3; ++k) c.out[o + k] = (u16)(a[k] * 65535.0f);
        }
}

// Image columns [ystart, yend) of the field into fieldColumns, each column's pixels one after
// another: a flame rises through a column, so its steps then read and add neighbouring memory.
// In fixed point the flames' velocity changes (values 0 and 2) come rescaled by the cohesion.
// Tiles of a few columns go down the rows together, so that each row's piece is read once.
void fieldColumnsWorker(TaskFuncParams job) {
    const FireSmokeJob& c = g_fire;
    constexpr size_t kTile = 16;
    const size_t H = (size_t)c.h;
    for (size_t x0 = job.ystart; x0 < job.yend; x0 += kTile) {
        const size_t n = std::min(kTile, (size_t)job.yend - x0);
        for (size_t y = 0; y < H; ++y) {
            const u16* s = c.field + (y * c.w + x0) * 3;
            for (size_t k = 0; k < n; ++k, s += 3) {
                u16 v[3] = {s[0], s[1], s[2]};
                if (c.fixedPoint)
                    for (int j : {0, 2}) {
                        const int r = 32769 + (int)((float)((int)v[j] - 32767) * c.cohesion / 65535.0f * 32767.0f);
                        v[j] = (u16)std::clamp(r, 0, 65535);
                    }
                const size_t i = (x0 + k) * H + y;
                std::memcpy(c.fieldColumns + i * 3, v, sizeof v);
                if (c.forces) c.forces[i] = (u32)v[0] | (u32)v[2] << 16;
            }
        }
    }
}

// Rows [ystart, yend): the column-ordered accumulators (spare1 values a pixel) into floats in
// row order.
void toFloatWorker(TaskFuncParams job) {
    const FireSmokeJob& c = g_fire;
    const size_t per = job.spare1;
    for (size_t y = job.ystart; y < job.yend; ++y)
        for (size_t x = 0; x < (size_t)c.w; ++x) {
            const size_t a = (x * c.h + y) * per;
            float* l = c.light + (y * c.w + x) * per;
            for (size_t ch = 0; ch < per; ++ch) {
                u64 sum = c.accum[a + ch];
                for (int k = 1; k < c.copies; ++k) sum += c.accum[k * c.accumValues + a + ch];
                l[ch] = (float)((double)sum / kFixedOneD);
            }
        }
}

struct ProgressWindow {
    float offset = MP_KernelProgressOffset, scale = MP_KernelProgressScale;
    ~ProgressWindow() {
        MP_KernelProgressOffset = offset;
        MP_KernelProgressScale = scale;
    }
};

// The Local Contrast step at its lowest strength from the source into `a`, in the first tenth
// of the progress range (the scale is left at the other nine tenths).
int localContrastStep(int width, int height, u16* src, u16* a, int sb, int db, const Params* params) {
    Params q = *params;
    q.p[0][0] = 0.2f;
    q.p[1][0] = 0.0f;
    for (int k = 0; k < 6; ++k) {
        q.p[2][2 * k] = 0.2f * (float)k;
        q.p[2][2 * k + 1] = 1.0f;
    }
    q.p[3][0] = 0.0f;
    q.p[3][1] = 100.0f;
    std::memset(q.p[4], 0, sizeof q.p[4]);
    MP_KernelProgressScale *= 0.1f;
    const int rc = MP_calcPixelLocalContrast(width, height, src, a, sb, db, &q);
    MP_KernelProgressOffset += MP_KernelProgressScale;
    MP_KernelProgressScale *= 9.0f;
    return rc;
}

// The trace plan of accumulators of `values` each (see MP_GlowPlanTrace).
MP_GlowTracePlan tracePlan(size_t values) {
    return MP_GlowPlanTrace(values * sizeof(u64), MP_UI_GetThreadCount(), MP_GlowOwnAccumulatorBytes);
}

// Trace passes over the image columns; the jobs of a pass interleave the start rows.
int tracePasses(MP_TaskFunc own, MP_TaskFunc shared, const MP_GlowTracePlan& plan, int width, Params* params) {
    TaskFuncParams job{};
    job.params = params;
    job.context = &g_fire;
    return MP_GlowTracePasses(plan.copies == plan.tasks ? own : shared, job, width,
                              std::max(width / (plan.tasks * 8), 1), plan.tasks);
}

int runBands(MP_TaskFunc worker, int height, Params* params, u64 spare = 0) {
    TaskFuncParams job{};
    job.params = params;
    job.context = &g_fire;
    job.spare1 = spare;
    return MP_RunBands(worker, job, height, 1, 0, false);
}

}  // namespace

int MP_calcPixelFire(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // A preview factor of 0 would divide by zero: the smallest usable factor stands in for it.
    const float pvs = std::max(params->previewscalingfactor, 0.001f);
    FireSmokeJob c{};
    c.w = width;
    c.h = height;
    c.fixedPoint = width < 32767 && height < 32767;
    const int rf = (int)(sqrtf(pvs) * params->p[0][0] * 25.0f);
    c.decay = 0.989f + 0.01f * sqrtf(params->p[1][0]) * sqrtf(pvs);
    c.start = params->p[2][0] / sqrtf(pvs) * 2.0f * 0.006f + 0.001f;
    const float target = 10.0f * params->p[2][0] * params->p[2][0] * (pvs + 1.0f) + 0.25f;
    const float aura = params->p[3][0];
    c.wind = (2.0f * params->p[4][0] - 1.0f) * 1.5f;
    c.cohesion = (params->p[5][0] + 0.1f) * 0.1f;
    const float* p = params->p[7] + 2;
    const float len = sqrtf(std::max(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 0.001f));
    for (int k = 0; k < 3; ++k) c.col[k] = p[k] / len;
    MP_FrameReadCombo(params, 8, &c.blendmode, &c.opacity);
    const int R = std::max((int)(pvs * 25.0f * params->unit_kernel_multiplier), 1);
    const int Ra = (int)(sqrtf(pvs) * (float)(width + height) * 0.2f);
    c.params = params;

    // The output block first holds the Local Contrast result, then the mixed picture.
    const size_t pixels = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    auto plane = MP_GlowAlloc<float>(pixels);
    auto field = MP_GlowAlloc<u16>(pixels * 3);
    // Each accumulator keeps a spare value after its last pixel (see addFlameQuad).
    const size_t accumValues = pixels * 3 + 1;
    const MP_GlowTracePlan plan = tracePlan(accumValues);
    auto accum = MP_GlowAllocZeroed<u64>(accumValues * plan.copies);
    if (!out || !plane || !field || !accum) return MP_OUTOFMEMORY;
    ProgressWindow window;
    // A failed Local Contrast step leaves nothing to build the field from.
    if ((rc = localContrastStep(width, height, src, out, sb, db, params)) != MP_SUCCESS) return rc;
    rc = MP_PrepareGeometrySets(width, height, 9, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    if ((rc = MP_GlowGradientField(width, height, out, field.get(), plane.get(), R, params)) != MP_SUCCESS) return rc;
    plane.reset();
    if (rf > 0 && (rc = MP_MT_BlurRGB48Glow(5 * rf, 5, width, height, field.get(), field.get(), 6, 6)) != MP_SUCCESS)
        return rc;
    // The flames read the field and add their light column after column; the eight-lane flames
    // read their velocity changes from a column-ordered copy of their own.
    std::unique_ptr<u32[]> forces;
    if (c.fixedPoint && MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && !(forces = MP_GlowAlloc<u32>(pixels)))
        return MP_OUTOFMEMORY;
    {
        // A spare value after the last pixel: the lanes read the field four values at a time.
        auto columns = MP_GlowAlloc<u16>(pixels * 3 + 1);
        if (!columns) return MP_OUTOFMEMORY;
        columns[pixels * 3] = 0;
        g_fire = c;
        g_fire.field = field.get();
        g_fire.fieldColumns = columns.get();
        g_fire.forces = forces.get();
        if ((rc = runBands(fieldColumnsWorker, width, params)) != MP_SUCCESS) return rc;
        field = std::move(columns);
    }
    c.copies = plan.copies;
    c.accumValues = accumValues;
    c.src = src;
    c.field = field.get();
    c.forces = forces.get();
    c.accum = accum.get();
    c.stepLimit = stepLimit(c.start, c.decay, width);
    g_fire = c;
    if ((rc = tracePasses(fireTraceWorker<false>, fireTraceWorker<true>, plan, width, params)) != MP_SUCCESS) return rc;
    field.reset();
    forces.reset();

    // The light as floats, scaled so that its largest value is the light target.
    auto light = MP_GlowAlloc<float>(pixels * 3);
    if (!light) return MP_OUTOFMEMORY;
    g_fire.light = light.get();
    if ((rc = runBands(toFloatWorker, height, params, 3)) != MP_SUCCESS) return rc;
    accum.reset();
    float M = 0.0f;
    for (size_t i = 0; i < pixels * 3; ++i)
        if (light[i] > M) M = light[i];
    const float factor = M > 0.0f ? target / M : M;
    for (size_t i = 0; i < pixels * 3; ++i) light[i] *= factor;

    g_fire.out = out;
    if (Ra > 0) {
        g_fire.base = src;
        g_fire.gain = 1.0f - 0.5f * aura;
        if ((rc = runBands(fireMixWorker<false>, height, params)) != MP_SUCCESS) return rc;
        if ((rc = MP_MT_BlurFloatRGB(Ra, 5, width, height, light.get(), light.get(), 12, 12)) != MP_SUCCESS)
            return rc == MP_ABORTED ? rc : MP_OUTOFMEMORY;
        g_fire.base = out;
        g_fire.gain = 2.0f * aura;
    } else {
        g_fire.base = src;
        g_fire.gain = 1.0f - 0.5f * aura;
    }
    rc = runBands(fireMixWorker<true>, height, params);
    return MP_FrameFinish(rc, out, dst, width, height);
}

int MP_calcPixelSmoke(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float pvs = std::max(params->previewscalingfactor, 0.001f);
    FireSmokeJob c{};
    c.w = width;
    c.h = height;
    const int rs = (int)(sqrtf(pvs) * params->p[0][0] * 25.0f);
    c.decay = 0.989f + 0.01f * sqrtf(0.5f) * sqrtf(pvs);
    const float dens = 1.2f * params->p[2][0];
    c.start = dens * dens / sqrtf(pvs) * 2.0f * 0.006f + 0.001f;
    c.wind = (2.0f * params->p[3][0] - 1.0f) * 1.5f;
    const float k = (params->p[4][0] + 0.1f) * 0.2f;
    const float sw = params->p[5][0] + 0.1f;
    const int nv = (int)(params->p[6][0] * 100.0f + 9.0f);
    for (int i = 0; i < 3; ++i) c.col[i] = params->p[7][2 + i];
    MP_FrameReadCombo(params, 8, &c.blendmode, &c.opacity);
    const int R = std::max((int)(pvs * 25.0f * params->unit_kernel_multiplier), 1);
    c.params = params;

    const size_t pixels = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    auto plane = MP_GlowAlloc<float>(pixels);
    auto field = MP_GlowAlloc<u16>(pixels * 3);
    const MP_GlowTracePlan plan = tracePlan(pixels);
    auto accum = MP_GlowAllocZeroed<u64>(pixels * plan.copies);
    auto particles = MP_GlowAlloc<float>(pixels * 4);
    auto table = MP_GlowAlloc<float>(((size_t)width + height) * 6);
    if (!out || !plane || !field || !accum || !particles || !table) return MP_OUTOFMEMORY;
    ProgressWindow window;
    if ((rc = localContrastStep(width, height, src, out, sb, db, params)) != MP_SUCCESS) return rc;
    rc = MP_PrepareGeometrySets(width, height, 9, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    if ((rc = MP_GlowGradientField(width, height, out, field.get(), plane.get(), R, params)) != MP_SUCCESS) return rc;
    plane.reset();
    if (rs > 0 && (rc = MP_MT_BlurRGB48Glow(5 * rs, 5, width, height, field.get(), field.get(), 6, 6)) != MP_SUCCESS)
        return rc;

    // Swirl frequencies from the engine's generator, reseeded nv times ("Variation").
    const float s = 1.0f / (float)(width + height) * 3.1415927f * sw;
    MP_SetRandomSeed(305419896u);
    for (int i = 0; i < nv; ++i) {
        const u32 a = (u32)MP_Random() & 0x7fff, b = (u32)MP_Random() & 0x7fff;
        MP_SetRandomSeed((a << 16) + b);
    }
    static const float kFreq[6] = {5.71f, 3.64f, 9.43f, 9.93f, 5.37f, 21.43f};
    float f[6];
    for (int i = 0; i < 6; ++i) {
        const float u = (float)(MP_Random() % 32767) / 32767.0f;
        f[i] = (u + 1.5f) * kFreq[i] * s;
    }
    float* T = table.get();
    for (int i = 0; i < width + height; ++i) {
        const float fi = (float)i;
        T[i * 6 + 0] = -sinf(fi * f[0]);
        T[i * 6 + 1] = cosf(fi * f[1]);
        T[i * 6 + 2] = sinf(fi * f[2]);
        T[i * 6 + 3] = cosf(fi * f[3]);
        T[i * 6 + 4] = sinf(fi * f[4]);
        T[i * 6 + 5] = cosf(fi * f[5]);
    }
    // Column after column, as the particles rise through them.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const size_t i = (size_t)y * width + x;
            const float* t1 = T + (size_t)(x + y) * 6;
            const float* t2 = T + (size_t)(x - y + height) * 6;
            float* F = particles.get() + ((size_t)x * height + y) * 4;
            F[0] = ((float)field[i * 3] / 65535.0f - 0.5f) * k;
            F[1] = ((float)field[i * 3 + 2] / 65535.0f - 0.5f) * k;
            F[2] = (t2[1] + t1[0] + t2[2]) * 0.333f * sw * 1.4f;
            F[3] = ((t2[3] + t1[4] + t1[5]) * 0.333f - 0.2f) * sw * 1.4f;
        }
    table.reset();

    c.copies = plan.copies;
    c.accumValues = pixels;
    c.field = field.get();
    c.particles = particles.get();
    c.accum = accum.get();
    c.stepLimit = stepLimit(c.start, c.decay, width);
    g_fire = c;
    if ((rc = tracePasses(smokeTraceWorker<false>, smokeTraceWorker<true>, plan, width, params)) != MP_SUCCESS) return rc;
    particles.reset();
    field.reset();

    auto density = MP_GlowAlloc<float>(pixels);
    if (!density) return MP_OUTOFMEMORY;
    g_fire.light = density.get();
    if ((rc = runBands(toFloatWorker, height, params, 1)) != MP_SUCCESS) return rc;
    accum.reset();
    // A blur that cannot get its working memory would lay unsmoothed smoke: an error.
    if ((rc = MP_BlurFloatBuffer(2 * rs + 6, 3, width, height, density.get(), density.get(), 4, 4)) != MP_SUCCESS)
        return rc == MP_ABORTED ? rc : MP_OUTOFMEMORY;
    g_fire.base = src;
    g_fire.out = out;
    rc = runBands(smokeMixWorker, height, params);
    return MP_FrameFinish(rc, out, dst, width, height);
}
