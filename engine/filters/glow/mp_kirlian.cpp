// Kirlian glow: glowing streaks traced along the luminance-gradient field of the smoothed
// picture from every pixel with enough local contrast, added onto the smoothed picture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include <immintrin.h>

#include "core/mp_blur.h"
#include "core/mp_helpers.h"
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

constexpr u32 kNoiseSeed = 0x12345678u;

// Bytes rounded up to whole cache lines, so that every working image starts on one.
inline size_t roundUp(size_t bytes) { return (bytes + 63) & ~(size_t)63; }

// One sample in accumulator fixed point (truncated; never negative). Below 2^63 the signed
// conversion is one instruction and gives the same value as the unsigned one.
inline u64 fixedSample(float v) {
    if (!(v > 0.0f)) return 0u;
    const float f = v * (float)MP_GlowAccumOne;
    return f < 9.2233720e18f ? (u64)(i64)f : (u64)f;
}
// Start pixels a trace task takes in turn with the others (tasks tracing side by side would share
// cache lines all along their streaks).
constexpr int kChunk = 32;

// The streak that starts at sample offset o: its length (at most maxSteps), velocity, colour and
// colour step; false where the field is too flat to start one.
struct StreakHead {
    float L, vx, vy, col[3], dc[3];
};
inline bool streakHead(const MP_GlowContext& c, size_t o, float q, int maxSteps, StreakHead& s) {
    const u16* F = c.gradfield + o;
    const float cst = fabsf(F[1] * MP_SAMPLE_SCALE - 0.5f) * 2.0f;
    float L = (cst - 0.005f) * q * 5000.0f;
    if (L < 1.0f) return false;
    if (L > (float)maxSteps) L = (float)maxSteps;
    s.L = L;
    s.vx = (F[0] * MP_SAMPLE_SCALE - 0.5f) * c.base;
    s.vy = (F[2] * MP_SAMPLE_SCALE - 0.5f) * c.base;
    const u16* S = c.smoothed + o;
    for (int k = 0; k < 3; ++k) {
        s.col[k] = S[k] * MP_SAMPLE_SCALE;
        s.dc[k] = (c.col[k] - s.col[k]) / L;
    }
    return true;
}

// Straight streaks on fixed-point positions, kLanes of them side by side: the positions, colours
// and samples of a step are worked out for every lane at once and summed per lane while the lane
// stays on its pixel; a lane whose streak has ended takes the next start pixel at once. Each lane does exactly the scalar
// streak's arithmetic, and the sums are integers, so the order of the additions does not matter.
constexpr int kLanes = 16;
typedef float LaneF __attribute__((vector_size(4 * kLanes)));
typedef i32 LaneI __attribute__((vector_size(4 * kLanes)));
typedef u32 LaneU __attribute__((vector_size(4 * kLanes)));

// Of the first `steps` steps of a streak from the fixed-point position `at` (inside [0, end))
// with velocity v, how many stay inside: the first step k with at + k v outside [0, end) ends it.
// The lanes add the velocity in 32 bits, which wrap; but a position one step outside the range
// is out whether it wrapped or not (end is at most 2^30), and before it none wraps.
inline int stepsInside(u32 at, i32 v, u32 end, int steps) {
    u32 k;
    if (v > 0)
        k = (end - at + (u32)v - 1) / (u32)v;  // at + k v >= end
    else if (v < 0)
        k = at / (0u - (u32)v) + 1;  // at + k v < 0
    else
        return steps;
    return k < (u32)steps ? (int)k : steps;
}

// Puts the streak s from pixel (sx, y) into lane l of g.
template <class Lanes>
inline void putStreak(const MP_GlowContext& c, const StreakHead& s, int sx, int y, Lanes& g, int l) {
    g.left[l] = (int)s.L;
    for (int k = 0; k < 3; ++k) {
        g.col[k][l] = s.col[k];
        g.dc[k][l] = s.dc[k];
    }
    g.wgt[l] = c.glow;
    g.X[l] = (u32)sx << 15;
    g.Y[l] = (u32)y << 15;
    g.VX[l] = (u32)(i32)(s.vx * 32768.0f);
    g.VY[l] = (u32)(i32)(s.vy * 32768.0f);
    g.live[l] = -1;
}

// The start pixels of a task in its order (rows of the band; Shared, chunks of kChunk pixels in
// turn between the tasks), those that start a streak only.
struct StreakStarts {
    const MP_GlowContext& c;
    int maxSteps;
    float q;
    int tasks;
    int first;  // the task's first chunk of a row
    u32 yend;
    int y, x0, x;  // where the search goes on
    // The next streak into lane l of g; false when there is none.
    template <class Lanes>
    bool next(Lanes& g, int l) {
        const int w = c.width;
        for (; y < (int)yend; ++y, x0 = first, x = first) {
            for (; x0 < w; x0 += tasks * kChunk, x = x0) {
                const int end = std::min(x0 + kChunk, w);
                while (x < end) {
                    const int sx = x++;
                    StreakHead s;
                    if (!streakHead(c, ((size_t)y * w + sx) * 3, q, maxSteps, s)) continue;
                    putStreak(c, s, sx, y, g, l);
                    return true;
                }
            }
        }
        return false;
    }
};

// Of the pixels [x, end) of row y (at most 32), those whose field is steep enough to start a
// streak (bit i for pixel x + i): streakHead's test, eight pixels at a time with the same
// operations in the same order (AVX2), the pixels past the last eight one by one.
__attribute__((target("avx2"))) u32 startMask8(const MP_GlowContext& c, float q, int y, int x, int end) {
    const u16* F = c.gradfield + ((size_t)y * c.width + x) * 3;
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE), half = _mm256_set1_ps(0.5f), two = _mm256_set1_ps(2.0f),
                 flat = _mm256_set1_ps(0.005f), qv = _mm256_set1_ps(q), steps = _mm256_set1_ps(5000.0f),
                 one = _mm256_set1_ps(1.0f), sign = _mm256_set1_ps(-0.0f);
    u32 m = 0;
    int i = 0;
    for (; x + i + 8 <= end; i += 8) {
        __m256i r, g, b;
        MP_Avx2LoadRGB48(F + (size_t)i * 3, &r, &g, &b);
        const __m256 cst =
            _mm256_mul_ps(_mm256_andnot_ps(sign, _mm256_sub_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(g), scale), half)), two);
        const __m256 L = _mm256_mul_ps(_mm256_mul_ps(_mm256_sub_ps(cst, flat), qv), steps);
        m |= (u32)_mm256_movemask_ps(_mm256_cmp_ps(L, one, _CMP_NLT_UQ)) << i;  // not L < 1
    }
    for (; x + i < end; ++i) {
        const float cst = fabsf(F[(size_t)i * 3 + 1] * MP_SAMPLE_SCALE - 0.5f) * 2.0f;
        if (!((cst - 0.005f) * q * 5000.0f < 1.0f)) m |= 1u << i;
    }
    return m;
}

// StreakStarts for the eight-lane streaks: the same start pixels in the same order, a chunk's
// candidates found at once (startMask8); a streak's length is cut to the steps it stays on the
// picture (stepsInside), and the lane's count is of the steps after the first.
struct StreakStarts8 {
    const MP_GlowContext& c;
    int maxSteps;
    float q;
    int tasks;
    int first;  // the task's first chunk of a row
    u32 yend;
    int y, x0;    // the chunk being searched
    u32 pending;  // its pixels that may start a streak and are not taken yet (bit i: pixel x0 + i)
    StreakStarts8(const MP_GlowContext& c, int maxSteps, float q, int tasks, int first, u32 ystart, u32 yend)
        : c(c), maxSteps(maxSteps), q(q), tasks(tasks), first(first), yend(yend), y((int)ystart), x0(first),
          pending(y < (int)yend && first < c.width ? startMask8(c, q, y, first, std::min(first + kChunk, c.width))
                                                   : 0u) {}
    template <class Lanes>
    bool next(Lanes& g, int l) {
        const int w = c.width;
        for (;;) {
            while (pending) {
                const int sx = x0 + __builtin_ctz(pending);
                pending &= pending - 1;
                StreakHead s;
                if (!streakHead(c, ((size_t)y * w + sx) * 3, q, maxSteps, s)) continue;
                putStreak(c, s, sx, y, g, l);
                g.left[l] = stepsInside(g.X[l], (i32)g.VX[l], (u32)w << 15, g.left[l]);
                g.left[l] = stepsInside(g.Y[l], (i32)g.VY[l], (u32)c.height << 15, g.left[l]) - 1;
                return true;
            }
            x0 += tasks * kChunk;
            if (x0 >= w) ++y, x0 = first;
            if (y >= (int)yend) return false;
            if (x0 < w) pending = startMask8(c, q, y, x0, std::min(x0 + kChunk, w));
        }
    }
};

// New streaks as StreakStarts writes them (entry j for the j-th lane that takes one), expanded
// into the lanes that ended: the lanes themselves stay in registers.
struct StreakBatch {
    alignas(64) u32 X[kLanes], Y[kLanes], VX[kLanes], VY[kLanes];
    alignas(64) i32 left[kLanes], live[kLanes];
    alignas(64) float col[3][kLanes], dc[3][kLanes], wgt[kLanes];
};

// Runs of samples that ended, to be added to the accumulator: their pixels' first value and
// their sums (room for one more step's runs past kRunList - kLanes).
constexpr int kRunList = 512;
struct RunList {
    alignas(64) u32 at[kRunList];
    alignas(64) u32 sum[3][kRunList];
};

template <bool Shared>
void addRuns(u64* acc, const RunList& r, int n) {
    for (int j = 0; j < n; ++j) {
        u64* a = acc + r.at[j];
        if constexpr (Shared) {
            for (int ch = 0; ch < 3; ++ch) MP_GlowAddShared(a + ch, r.sum[ch][j]);
        } else {
            a[0] += r.sum[0][j];
            a[1] += r.sum[1][j];
            a[2] += r.sum[2][j];
        }
    }
}

// Run sums of a lane stay in 32 bits while a run is at most this many samples long: every sample
// is below 4 x (the largest weight) in fixed point (the colour stays within [-3, 3]).
inline i32 streakRunLimit(float glow, float decay, int steps) {
    float wgt = glow, top = 0.0f;
    for (int k = 0; k < steps; ++k) {
        top = std::max(top, wgt);
        wgt *= decay;
    }
    const double bound = std::ceil((double)top * 4.0 * MP_GlowAccumOne);
    return (i32)std::min(std::floor(4294967295.0 / std::max(bound, 1.0)), 2147483647.0);
}

// The streaks of the task's start pixels on the lanes (AVX-512), summed into `acc`; false (nothing
// traced) when a sample could reach 2^31 in fixed point or the colour is not finite: the scalar
// streaks take those. A lane sums the samples that land on one pixel one after another (most steps
// stay on their pixel) in a 32-bit run of at most streakRunLimit samples, and adds the run to the
// accumulator when it moves on, is full or ends: alone in place, Shared atomically.
template <bool Shared>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) bool straightStreaks(const TaskFuncParams& job,
                                                                                   u64* acc, int maxSteps, float q) {
    const MP_GlowContext& c = MP_GlowJob;
    // Colours stay within [-3, 3] on a streak (between the start's sample and the glow colour),
    // weights at or below the largest of the first maxSteps.
    if (!MP_GlowLaneSamplesFit(c.glow, c.decay, maxSteps, (float)MP_GlowAccumOne)) return false;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(c.col[k])) return false;
    const int tasks = std::max(1, (int)job.jobcount);
    const int first = (int)job.jobindex * kChunk;
    StreakStarts starts{c, maxSteps, q, tasks, first, job.yend, (int)job.ystart, first, first};
    StreakBatch batch;
    const i32 w = c.width, h = c.height;
    // Weights in accumulator fixed point (times a power of two: the same products).
    const LaneF decay = c.decay - LaneF{}, glow = c.glow * (float)MP_GlowAccumOne - LaneF{};
    const LaneU none = ~0u - LaneU{};  // the run pixel of a lane without a run
    const LaneI limit = streakRunLimit(c.glow, c.decay, maxSteps) - LaneI{};
    // Lanes: positions and velocities wrap freely once a lane has ended.
    LaneU X = {}, Y = {}, VX = {}, VY = {};
    LaneI left = {}, live = {};
    LaneF col[3] = {}, dc[3] = {}, wgt = {};  // weight times MP_GlowAccumOne
    LaneU runAt = none, run[3] = {};
    LaneI runLen = {};
    RunList ends;
    int ended = 0;  // runs on the list
    u32 idle = 0;   // lanes that ended with no start pixel left
    bool more = true;
    while (idle != (1u << kLanes) - 1) {
        const LaneI ix = (LaneI)X >> 15, iy = (LaneI)Y >> 15;
        live &= (left > 0) & (ix >= 0) & (iy >= 0) & (ix < w) & (iy < h);
        const LaneU i = ((LaneU)iy * (u32)w + (LaneU)ix) * 3u;
        const LaneI keep = live & (LaneI)(i == runAt) & (runLen < limit);
        const __mmask16 live16 = _mm512_movepi32_mask((__m512i)live);
        // Runs that end on this step (moved on, full, or the streak ended) are packed onto the
        // list of runs to add, without a branch on how many there are.
        const __mmask16 out = _mm512_movepi32_mask((__m512i)(~keep & (LaneI)(runAt != none)));
        _mm512_storeu_si512(ends.at + ended, _mm512_maskz_compress_epi32(out, (__m512i)runAt));
        for (int ch = 0; ch < 3; ++ch)
            _mm512_storeu_si512(ends.sum[ch] + ended, _mm512_maskz_compress_epi32(out, (__m512i)run[ch]));
        ended += __builtin_popcount(out);
        if (ended > kRunList - kLanes) {
            addRuns<Shared>(acc, ends, ended);
            ended = 0;
        }
        for (int ch = 0; ch < 3; ++ch) {
            // col x wgt x one, with the power of two already in the weight (the same product: the
            // scaling rounds nothing, and a product too small to be normal truncates to 0 either
            // way). A live lane's sample stays below 2^31; one not above 0 converts to 0 or less
            // and the maximum makes it 0. Lanes that are not live convert nothing.
            const LaneI v = (LaneI)_mm512_maskz_cvttps_epi32(live16, (__m512)(col[ch] * wgt));
            run[ch] = (run[ch] & (LaneU)keep) + (LaneU)(v > 0 ? v : LaneI{});
            col[ch] += dc[ch];
        }
        runLen = (runLen & keep) + (live & 1);
        runAt = (i & (LaneU)live) | (none & ~(LaneU)live);
        wgt *= decay;
        X += VX;
        Y += VY;
        left -= 1;
        // Streaks that ended on this step (and every lane before the first) take the next start
        // pixels in lane order; the lanes left without one idle from now on.
        u32 stopped = (u32)_mm512_movepi32_mask((__m512i)~live) & ~idle;
        if (!stopped) continue;
        u32 got = 0;
        for (int n = 0; stopped && more; stopped &= stopped - 1, ++n) {
            if (!(more = starts.next(batch, n))) break;
            got |= stopped & (0u - stopped);
        }
        idle |= stopped;
        if (!got) continue;
        const __mmask16 k = (__mmask16)got;
        X = (LaneU)_mm512_mask_expandloadu_epi32((__m512i)X, k, batch.X);
        Y = (LaneU)_mm512_mask_expandloadu_epi32((__m512i)Y, k, batch.Y);
        VX = (LaneU)_mm512_mask_expandloadu_epi32((__m512i)VX, k, batch.VX);
        VY = (LaneU)_mm512_mask_expandloadu_epi32((__m512i)VY, k, batch.VY);
        left = (LaneI)_mm512_mask_expandloadu_epi32((__m512i)left, k, batch.left);
        for (int ch = 0; ch < 3; ++ch) {
            col[ch] = (LaneF)_mm512_mask_expandloadu_ps((__m512)col[ch], k, batch.col[ch]);
            dc[ch] = (LaneF)_mm512_mask_expandloadu_ps((__m512)dc[ch], k, batch.dc[ch]);
        }
        wgt = (LaneF)_mm512_mask_mov_ps((__m512)wgt, k, (__m512)glow);
        live = (LaneI)_mm512_mask_mov_epi32((__m512i)live, k, _mm512_set1_epi32(-1));
    }
    addRuns<Shared>(acc, ends, ended);
    return true;
}

// Lane indices that pack the lanes of an eight-bit mask to the front, one byte each (the lanes
// of the mask in order, then zeros).
struct PackTable {
    u64 idx[256];
    constexpr PackTable() : idx() {
        for (int m = 0; m < 256; ++m) {
            u64 v = 0;
            int n = 0;
            for (int l = 0; l < 8; ++l)
                if (m >> l & 1) v |= (u64)l << (8 * n++);
            idx[m] = v;
        }
    }
};
constexpr PackTable kPack;

// Runs as streakLanes8 packs them: their pixels' numbers in the picture. The accumulator is
// fetched ahead (the runs of a batch come from streaks all over the rows around the task's start
// pixels, and mostly miss the caches): far enough that the fetches overlap.
template <bool Shared>
void addPixelRuns(u64* acc, const RunList& r, int n) {
    const auto offset = [&](int j) { return (size_t)r.at[j] * 3; };
    constexpr int kAhead = 48;
    for (int j = 0; j < std::min(n, kAhead); ++j) {
        __builtin_prefetch(acc + offset(j), 1);
        __builtin_prefetch(acc + offset(j) + 2, 1);
    }
    for (int j = 0; j < n; ++j) {
        if (j + kAhead < n) {
            // Both ends of the pixel's samples: a pixel may straddle two lines.
            __builtin_prefetch(acc + offset(j + kAhead), 1);
            __builtin_prefetch(acc + offset(j + kAhead) + 2, 1);
        }
        u64* a = acc + offset(j);
        if constexpr (Shared) {
            for (int ch = 0; ch < 3; ++ch) MP_GlowAddShared(a + ch, r.sum[ch][j]);
        } else {
            a[0] += r.sum[0][j];
            a[1] += r.sum[1][j];
            a[2] += r.sum[2][j];
        }
    }
}

// The eight lanes' streaks between steps: positions, velocities, steps left after the next one
// (-1 when there is no streak), colours, colour steps and weights (times MP_GlowAccumOne).
struct StreakLanes8 {
    __m256i X, Y, VX, VY, left;
    __m256 col[3], dc[3], wgt;
};

// The lanes of `stopped` take the next start pixels in lane order, each straight from the batch
// entry of its own number; returns the lanes left without one (`more` false from then on). Apart
// from the step loop, which then keeps fewer values in memory.
__attribute__((noinline, target("avx2,popcnt,bmi"))) u32 refillLanes8(StreakLanes8& g, StreakStarts8& starts,
                                                                       StreakBatch& batch, u32 stopped, bool& more) {
    u32 got = 0;
    for (; stopped && more; stopped &= stopped - 1) {
        const int l = __builtin_ctz(stopped);
        if (!(more = starts.next(batch, l))) break;
        got |= 1u << l;
    }
    if (!got) return stopped;
    const __m256i bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256i k = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32((int)got), bits), bits);
    const __m256 kf = _mm256_castsi256_ps(k);
    g.X = _mm256_blendv_epi8(g.X, _mm256_load_si256(reinterpret_cast<const __m256i*>(batch.X)), k);
    g.Y = _mm256_blendv_epi8(g.Y, _mm256_load_si256(reinterpret_cast<const __m256i*>(batch.Y)), k);
    g.VX = _mm256_blendv_epi8(g.VX, _mm256_load_si256(reinterpret_cast<const __m256i*>(batch.VX)), k);
    g.VY = _mm256_blendv_epi8(g.VY, _mm256_load_si256(reinterpret_cast<const __m256i*>(batch.VY)), k);
    g.left = _mm256_blendv_epi8(g.left, _mm256_load_si256(reinterpret_cast<const __m256i*>(batch.left)), k);
    for (int ch = 0; ch < 3; ++ch) {
        g.col[ch] = _mm256_blendv_ps(g.col[ch], _mm256_load_ps(batch.col[ch]), kf);
        g.dc[ch] = _mm256_blendv_ps(g.dc[ch], _mm256_load_ps(batch.dc[ch]), kf);
    }
    g.wgt = _mm256_blendv_ps(g.wgt, _mm256_set1_ps(starts.c.glow * (float)MP_GlowAccumOne), kf);
    return stopped;
}

// straightStreaks on eight lanes (AVX2): the same streaks, samples and runs, lane for lane the
// same arithmetic, with fewer operations a step. A streak's length is cut where it leaves the
// picture when it starts (stepsInside), so a lane's only test is whether it has steps left (the
// sign of its count); a lane without any weighs its samples 0. A pixel's number is its row in the high and its column
// in the low 16 bits (both below 32767 on fixed-point positions), made from the positions with
// two shifts and a blend; a lane without steps is on number 0, where its run goes on (empty, or
// the last one of a streak that ended on pixel 0) until the lane's next streak moves off it.
// Limited: a run may be cut at `limit` samples before it moves on; else no streak is long enough
// for that. The ended runs are packed with a permutation from a table.
template <bool Shared, bool Limited>
__attribute__((target("avx2,popcnt,bmi"))) void streakLanes8(const TaskFuncParams& job, u64* acc, int maxSteps,
                                                              float q, i32 runLimit) {
    const MP_GlowContext& c = MP_GlowJob;
    const int tasks = std::max(1, (int)job.jobcount);
    const int first = (int)job.jobindex * kChunk;
    StreakStarts8 starts(c, maxSteps, q, tasks, first, job.ystart, job.yend);
    StreakBatch batch;
    const __m256 decay = _mm256_set1_ps(c.decay);
    const __m256i zero = _mm256_setzero_si256(), oneI = _mm256_set1_epi32(1);
    const __m256i limit = _mm256_set1_epi32(runLimit);
    // A pixel number's halves times 1 and the width, added: its number in the picture (the
    // products and the sum stay below 2^30).
    const __m256i rowStep = _mm256_set1_epi32((i32)((u32)c.width << 16 | 1u));
    StreakLanes8 g{zero, zero, zero, zero, zero, {}, {}, _mm256_setzero_ps()};
    __m256i X = zero, Y = zero, left = _mm256_set1_epi32(-1);
    __m256 col[3] = {}, wgt = _mm256_setzero_ps();
    __m256i runAt = zero, run[3] = {zero, zero, zero}, runLen = zero;
    RunList ends;
    int ended = 0;
    u32 idle = 0;
    bool more = true;
    // Steps until a lane stops or the list of runs is nearly full (then the runs are added, and
    // lanes that stopped take their next streaks): the step loop calls nothing.
    for (;;) {
        u32 stopped;
        do {
            const __m256i dead = _mm256_srai_epi32(left, 31);
            const __m256i at = _mm256_andnot_si256(
                dead, _mm256_blend_epi16(_mm256_srli_epi32(X, 15), _mm256_slli_epi32(Y, 1), 0xaa));
            __m256i keep = _mm256_cmpeq_epi32(at, runAt);
            if constexpr (Limited) keep = _mm256_and_si256(keep, _mm256_cmpgt_epi32(limit, runLen));
            // Runs that end on this step are packed onto the list of runs to add, without a branch
            // on whether any does: which lanes end changes from step to step.
            const u32 outMask = ~(u32)_mm256_movemask_ps(_mm256_castsi256_ps(keep)) & 0xffu;
            const __m256i perm = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128((long long)kPack.idx[outMask]));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(ends.at + ended),
                                _mm256_permutevar8x32_epi32(_mm256_madd_epi16(runAt, rowStep), perm));
            for (int ch = 0; ch < 3; ++ch)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(ends.sum[ch] + ended),
                                    _mm256_permutevar8x32_epi32(run[ch], perm));
            ended += __builtin_popcount(outMask);
            // A sample not above 0 adds 0, as on sixteen lanes; so does every sample of a lane
            // without steps (weight 0, kept until the lane takes a streak).
            const __m256 wl = _mm256_andnot_ps(_mm256_castsi256_ps(dead), wgt);
            for (int ch = 0; ch < 3; ++ch) {
                const __m256i v = _mm256_cvttps_epi32(_mm256_mul_ps(col[ch], wl));
                run[ch] = _mm256_add_epi32(_mm256_and_si256(run[ch], keep), _mm256_max_epi32(v, zero));
                col[ch] = _mm256_add_ps(col[ch], g.dc[ch]);
            }
            if constexpr (Limited) runLen = _mm256_add_epi32(_mm256_and_si256(runLen, keep), oneI);
            runAt = at;
            wgt = _mm256_mul_ps(wl, decay);
            X = _mm256_add_epi32(X, g.VX);
            Y = _mm256_add_epi32(Y, g.VY);
            left = _mm256_or_si256(_mm256_sub_epi32(left, oneI), dead);
            stopped = (u32)_mm256_movemask_ps(_mm256_castsi256_ps(dead)) & ~idle;
        } while (!stopped && ended <= kRunList - 8);
        if (ended > kRunList - 8) {
            addPixelRuns<Shared>(acc, ends, ended);
            ended = 0;
        }
        if (!stopped) continue;
        g.X = X, g.Y = Y, g.left = left, g.wgt = wgt;
        for (int ch = 0; ch < 3; ++ch) g.col[ch] = col[ch];
        idle |= more ? refillLanes8(g, starts, batch, stopped, more) : stopped;
        if (idle == 0xffu) break;
        X = g.X, Y = g.Y, left = g.left, wgt = g.wgt;
        for (int ch = 0; ch < 3; ++ch) col[ch] = g.col[ch];
    }
    // A run on pixel 0 stays in its lane when the streak ends there: the lanes' last runs
    // (empty ones included) go onto the list too.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(ends.at + ended), _mm256_madd_epi16(runAt, rowStep));
    for (int ch = 0; ch < 3; ++ch) _mm256_storeu_si256(reinterpret_cast<__m256i*>(ends.sum[ch] + ended), run[ch]);
    addPixelRuns<Shared>(acc, ends, ended + 8);
}

// The streaks of the task's start pixels on eight lanes; false (nothing traced) where
// straightStreaks leaves them to the scalar streaks.
template <bool Shared>
bool straightStreaks8(const TaskFuncParams& job, u64* acc, int maxSteps, float q) {
    const MP_GlowContext& c = MP_GlowJob;
    if (!MP_GlowLaneSamplesFit(c.glow, c.decay, maxSteps, (float)MP_GlowAccumOne)) return false;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(c.col[k])) return false;
    const i32 limit = streakRunLimit(c.glow, c.decay, maxSteps);
    if (limit >= maxSteps)
        streakLanes8<Shared, false>(job, acc, maxSteps, q, limit);
    else
        streakLanes8<Shared, true>(job, acc, maxSteps, q, limit);
    return true;
}

// Shared: other tasks add into the accumulator at the same time, so runs of samples on one
// pixel are summed first and added atomically; alone, every sample is added in place.
template <bool Shared>
void streakWorker(TaskFuncParams job) {
    const MP_GlowContext& c = MP_GlowJob;
    u64* const acc = c.accum + (Shared ? 0 : (size_t)job.jobindex * c.accumValues);
    const int w = c.width, h = c.height;
    int maxSteps = 0;
    if (!(c.glow < 0.0001f)) {
        float g = c.glow;
        do {
            if (maxSteps >= 5000) break;
            g *= c.decay;
            ++maxSteps;
        } while (g >= 0.0001f);
    }
    const float q = 0.5f * sqrtf(sqrtf((float)h * (float)w));
    const bool straight = fabsf(c.cohesion) < 0.001f && c.unrest < 0.001f;
    const bool fixedPoint = w < 32767 && h < 32767;
    if (straight && fixedPoint && maxSteps > 0 && MP_SimdLevelInUse() == MP_SimdLevel::AVX512 &&
        straightStreaks<Shared>(job, acc, maxSteps, q))
        return;
    if (straight && fixedPoint && maxSteps > 0 && MP_SimdLevelInUse() == MP_SimdLevel::AVX2 &&
        straightStreaks8<Shared>(job, acc, maxSteps, q))
        return;
    const i32 unrestFactor = (i32)(c.unrest * 32768.0f / 65535.0f * 16384.0f);
    const i32 cohesionFactor = (i32)(c.cohesion * 32768.0f / 65535.0f * 16384.0f);
    // Shared: the tasks take chunks of kChunk start pixels in turn, so that tasks rarely trace
    // side by side through the same cache lines.
    const int tasks = std::max(1, (int)job.jobcount);
    for (int y = (int)job.ystart; y < (int)job.yend; ++y)
        for (int x0 = (int)job.jobindex * kChunk; x0 < w; x0 += tasks * kChunk)
            for (int x = x0; x < std::min(x0 + kChunk, w); ++x) {
                StreakHead s;
                if (!streakHead(c, ((size_t)y * w + x) * 3, q, maxSteps, s)) continue;
                const int n = (int)s.L;
                float vx = s.vx, vy = s.vy;
                float col[3] = {s.col[0], s.col[1], s.col[2]};
                const float dc[3] = {s.dc[0], s.dc[1], s.dc[2]};
                float wgt = c.glow;
                // Samples that land on the same pixel one after another are summed here and added
                // to the accumulator once (the same integer sum, far fewer shared additions).
                size_t runPixel = SIZE_MAX;
                u64 run[3] = {0, 0, 0};
                // Positions in fixed point with 15 fractional bits while both sides fit, else floats.
                i32 X = x << 15, Y = y << 15;
                i32 VX = (i32)(vx * 32768.0f), VY = (i32)(vy * 32768.0f);
                float px = (float)x, py = (float)y;
                for (int k = 0; k < n; ++k) {
                    int ix, iy;
                    if (fixedPoint) {
                        ix = X >> 15;
                        iy = Y >> 15;
                    } else {
                        ix = (int)px;
                        iy = (int)py;
                    }
                    if (ix < 0 || iy < 0 || ix >= w || iy >= h) break;
                    const size_t i = ((size_t)iy * w + (size_t)ix) * 3;
                    if constexpr (Shared) {
                        if (i != runPixel) {
                            if (runPixel != SIZE_MAX)
                                for (int ch = 0; ch < 3; ++ch) MP_GlowAddShared(acc + runPixel + ch, run[ch]);
                            runPixel = i;
                            run[0] = run[1] = run[2] = 0;
                        }
                        for (int ch = 0; ch < 3; ++ch) run[ch] += fixedSample(col[ch] * wgt);
                    } else {
                        for (int ch = 0; ch < 3; ++ch) acc[i + ch] += fixedSample(col[ch] * wgt);
                    }
                    for (int ch = 0; ch < 3; ++ch) col[ch] += dc[ch];
                    wgt *= c.decay;
                    if (!straight) {
                        const int fr = (int)c.gradfield[i] - 32767, fb = (int)c.gradfield[i + 2] - 32767;
                        if (fixedPoint) {
                            if (c.unrest >= 0.001f) {
                                const i16* nz = c.noise + (i / 3) * 2;
                                VX += (nz[0] * unrestFactor) >> 14;
                                VY += (nz[1] * unrestFactor) >> 14;
                            }
                            if (fabsf(c.cohesion) >= 0.001f) {
                                VX += (fr * cohesionFactor) >> 14;
                                VY += (fb * cohesionFactor) >> 14;
                            }
                        } else {
                            const i16* nz = c.noise + (i / 3) * 2;
                            vx += c.unrest * (float)nz[0] / 65535.0f + c.cohesion * (float)fr / 65535.0f;
                            vy += c.unrest * (float)nz[1] / 65535.0f + c.cohesion * (float)fb / 65535.0f;
                        }
                    }
                    if (fixedPoint) {
                        X += VX;
                        Y += VY;
                    } else {
                        px += vx;
                        py += vy;
                    }
                }
                if (Shared && runPixel != SIZE_MAX)
                    for (int ch = 0; ch < 3; ++ch) MP_GlowAddShared(acc + runPixel + ch, run[ch]);
            }
}

// Rows [ystart, yend): the accumulator cleared and, when the streaks read it, the noise drawn
// (each band from its own place in the one sequence).
void prepareWorker(TaskFuncParams job) {
    const MP_GlowContext& c = MP_GlowJob;
    const size_t a = (size_t)job.ystart * c.width, b = (size_t)job.yend * c.width;
    for (int k = 0; k < c.accumCopies; ++k)
        std::memset(c.accum + k * c.accumValues + a * 3, 0, (b - a) * 3 * sizeof(u64));
    if (!c.noise) return;
    u32 state = MP_RandomAdvance(kNoiseSeed, (u64)a * 2);
    i16* nz = const_cast<i16*>(c.noise);
    for (size_t i = a * 2; i < b * 2; ++i) nz[i] = (i16)(2 * (MP_RandomFrom(state) & 0x7fff) - 32767);
}

// Sample o of the glow added onto the smoothed picture (at most 1).
inline float effectSample(const MP_GlowContext& c, size_t o) {
    u64 sum = c.accum[o];
    for (int t = 1; t < c.accumCopies; ++t) sum += c.accum[t * c.accumValues + o];
    return std::min(c.smoothed[o] * MP_SAMPLE_SCALE * c.imagefactor + (float)((double)sum / MP_GlowAccumOne), 1.0f);
}

inline void effect(const MP_GlowContext& c, size_t o, float e[3]) {
    for (int k = 0; k < 3; ++k) e[k] = effectSample(c, o + k);
}

// GCC 12 reports its own 512-bit widening and conversion intrinsics (an undefined pass-through by
// design) as uninitialised where they are inlined below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// The samples [a, b) of the plain mix, sixteen at a time up to the last whole sixteen (the first
// sample left is returned). Each sample goes through effectSample's steps with the same roundings
// (the sum converted to double exactly rounded, the power-of-two scaling exact, then to float),
// and the output keeps the low 16 bits of the truncated integer as the scalar conversion does.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) size_t mixSamples16(const MP_GlowContext& c,
                                                                                   size_t a, size_t b) {
    const __m512d unit = _mm512_set1_pd(1.0 / MP_GlowAccumOne);
    const __m512 scale = _mm512_set1_ps(MP_SAMPLE_SCALE), factor = _mm512_set1_ps(c.imagefactor),
                 one = _mm512_set1_ps(1.0f), full = _mm512_set1_ps(65535.0f);
    for (; a + 16 <= b; a += 16) {
        __m512i lo = _mm512_loadu_si512(c.accum + a), hi = _mm512_loadu_si512(c.accum + a + 8);
        for (int t = 1; t < c.accumCopies; ++t) {
            const u64* acc = c.accum + (size_t)t * c.accumValues + a;
            lo = _mm512_add_epi64(lo, _mm512_loadu_si512(acc));
            hi = _mm512_add_epi64(hi, _mm512_loadu_si512(acc + 8));
        }
        const __m256 glo = _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtepu64_pd(lo), unit));
        const __m256 ghi = _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtepu64_pd(hi), unit));
        const __m512 glow = _mm512_insertf32x8(_mm512_castps256_ps512(glo), ghi, 1);
        const __m512 pic = _mm512_cvtepi32_ps(
            _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.smoothed + a))));
        // The minimum takes the sum where it is not below 1 (as std::min(sum, 1.0f) does).
        const __m512 e = _mm512_min_ps(one, _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(pic, scale), factor), glow));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(c.dst + a),
                            _mm512_cvtepi32_epi16(_mm512_cvttps_epi32(_mm512_mul_ps(e, full))));
    }
    return a;
}
#pragma GCC diagnostic pop

// mixSamples16 on eight samples at a time (AVX2), the same steps with the same roundings; the
// low 16 bits of each truncated integer are taken by a mask before the (then exact) pack.
__attribute__((target("avx2"))) size_t mixSamples8(const MP_GlowContext& c, size_t a, size_t b) {
    const __m256d unit = _mm256_set1_pd(1.0 / MP_GlowAccumOne);
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE), factor = _mm256_set1_ps(c.imagefactor),
                 one = _mm256_set1_ps(1.0f), full = _mm256_set1_ps(65535.0f);
    const __m256i low16 = _mm256_set1_epi32(0xffff);
    for (; a + 8 <= b; a += 8) {
        __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.accum + a));
        __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.accum + a + 4));
        for (int t = 1; t < c.accumCopies; ++t) {
            const u64* acc = c.accum + (size_t)t * c.accumValues + a;
            lo = _mm256_add_epi64(lo, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc)));
            hi = _mm256_add_epi64(hi, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc + 4)));
        }
        const __m128 glo = _mm256_cvtpd_ps(_mm256_mul_pd(MP_GlowSumsToDouble4(lo), unit));
        const __m128 ghi = _mm256_cvtpd_ps(_mm256_mul_pd(MP_GlowSumsToDouble4(hi), unit));
        const __m256 glow = _mm256_insertf128_ps(_mm256_castps128_ps256(glo), ghi, 1);
        const __m256 pic = _mm256_cvtepi32_ps(
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c.smoothed + a))));
        // The minimum takes the sum where it is not below 1 (as std::min(sum, 1.0f) does).
        const __m256 e = _mm256_min_ps(one, _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(pic, scale), factor), glow));
        const __m256i v = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(e, full)), low16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c.dst + a),
                         _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
    }
    return a;
}

void mixWorker(TaskFuncParams job) {
    const MP_GlowContext& c = MP_GlowJob;
    const MP_SimdLevel level = MP_SimdLevelInUse();
    if (level != MP_SimdLevel::Scalar) {
        // The mix is the same for every sample: the band is one run of them.
        const size_t b = (size_t)job.yend * c.width * 3, a = (size_t)job.ystart * c.width * 3;
        for (size_t o = level == MP_SimdLevel::AVX512 ? mixSamples16(c, a, b) : mixSamples8(c, a, b); o < b; ++o)
            c.dst[o] = (u16)(effectSample(c, o) * 65535.0f);
        return;
    }
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = 0; x < c.width; ++x) {
            const size_t o = ((size_t)y * c.width + x) * 3;
            float e[3];
            effect(c, o, e);
            for (int k = 0; k < 3; ++k) c.dst[o + k] = (u16)(e[k] * 65535.0f);
        }
}

void mixRegionWorker(TaskFuncParams job) {
    const MP_GlowContext& c = MP_GlowJob;
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = 0; x < c.width; ++x) {
            const size_t o = ((size_t)y * c.width + x) * 3;
            const float s[3] = {c.src[o] * MP_SAMPLE_SCALE, c.src[o + 1] * MP_SAMPLE_SCALE,
                                c.src[o + 2] * MP_SAMPLE_SCALE};
            const float wr = c.params->geometry_needed
                                 ? MP_CalcGeometryMethodOpacity(x, (int)y, c.width, c.height, c.regionSlot, c.params)
                                 : 1.0f;
            float b[3] = {s[0], s[1], s[2]};
            if (wr > 0.0f) {
                effect(c, o, b);
                MP_BlendPixelWithOpacity(b, s, b, c.blendmode, c.opacity);
                if (wr < 1.0f) MP_MixRGB(s, b, wr);
            }
            for (int k = 0; k < 3; ++k) c.dst[o + k] = (u16)(b[k] * 65535.0f);
        }
}

}  // namespace

int MP_calcPixelKirlian(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // A preview factor of 0 would divide by zero: the smallest usable factor stands in for it.
    const float psf = std::max(params->previewscalingfactor, 0.001f);
    const float ukm = params->unit_kernel_multiplier;
    const int r = std::max((int)(psf * 25.0f * ukm), 1);
    const int rs = (int)(sqrtf(psf) * params->p[0][0] * 25.0f);
    MP_GlowContext c{};
    c.decay = sqrtf(params->p[1][0]) * sqrtf(psf) * 0.01f + 0.989f;
    c.glow = params->p[2][0] / sqrtf(psf) * 2.0f * 0.006f + 0.001f;
    c.imagefactor = params->p[3][0];
    const float b = (1.0f - params->p[4][0]) * 2.0f - 1.0f;
    c.base = b * 5.0f;
    c.cohesion = (b > 0.0f ? 1.0f : (b < 0.0f ? -1.0f : 0.0f)) * (params->p[5][0] * 2.0f - 1.0f) * (-0.01f) * 5.0f;
    c.unrest = params->p[6][0] * 0.02f;
    const float* colour = params->p[7] + 2;
    const float len = sqrtf(std::max(colour[0] * colour[0] + colour[1] * colour[1] + colour[2] * colour[2], 0.001f));
    for (int k = 0; k < 3; ++k) c.col[k] = colour[k] / len;
    MP_FrameReadCombo(params, 8, &c.blendmode, &c.opacity);
    c.regionSlot = 9;

    const size_t pixels = (size_t)width * (size_t)height;
    const bool fixedPoint = width < 32767 && height < 32767;
    // The streaks read the noise only when they bend by it: with unrest, or on the float path.
    const bool straight = fabsf(c.cohesion) < 0.001f && c.unrest < 0.001f;
    const bool needNoise = !straight && (!fixedPoint || c.unrest >= 0.001f);
    // The working images follow the output in the frame's block, which is kept between runs:
    // a run on a picture of the same size touches no fresh page.
    // Each trace task sums into an accumulator of its own (plain adds, added up in the mix) as far
    // as the copies fit MP_GlowOwnAccumulatorBytes (see MP_GlowPlanTrace).
    const MP_GlowTracePlan plan =
        MP_GlowPlanTrace(roundUp(pixels * 3 * sizeof(u64)), MP_UI_GetThreadCount(), MP_GlowOwnAccumulatorBytes);
    const int copies = plan.copies;
    const size_t accumBytes = roundUp(pixels * 3 * sizeof(u64)) * copies, planeBytes = roundUp(pixels * sizeof(float)),
                 imageBytes = roundUp(pixels * 3 * sizeof(u16)), noiseBytes = needNoise ? pixels * 2 * sizeof(i16) : 0;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, accumBytes + planeBytes + 2 * imageBytes + noiseBytes);
    if (!out) return MP_OUTOFMEMORY;
    char* block = static_cast<char*>(scope.extra());
    u64* accum = reinterpret_cast<u64*>(block);
    float* plane = reinterpret_cast<float*>(block + accumBytes);
    u16* smoothed = reinterpret_cast<u16*>(block + accumBytes + planeBytes);
    u16* field = reinterpret_cast<u16*>(block + accumBytes + planeBytes + imageBytes);
    i16* noise = needNoise ? reinterpret_cast<i16*>(block + accumBytes + planeBytes + 2 * imageBytes) : nullptr;

    // The progress window of the run, narrowed for the pre-smoothing and restored on return.
    struct ProgressWindow {
        float offset = MP_KernelProgressOffset, scale = MP_KernelProgressScale;
        ~ProgressWindow() {
            MP_KernelProgressOffset = offset;
            MP_KernelProgressScale = scale;
        }
    } window;
    // Edge-preserving pre-smoothing in the first tenth of the progress range.
    {
        Params q = *params;
        q.p[0][0] = 0.1f;
        q.p[1][0] = params->p[0][0];
        for (int k = 0; k < 6; ++k) {
            q.p[2][2 * k] = 0.2f * (float)k;
            q.p[2][2 * k + 1] = 1.0f;
        }
        q.p[3][0] = 0.0f;
        q.p[3][1] = 100.0f;
        std::memset(q.p[4], 0, sizeof q.p[4]);
        MP_CalcCircularKernelRows((int)(psf * 50.0f * ukm), &q);
        const float offset = MP_KernelProgressOffset, scale = MP_KernelProgressScale;
        MP_KernelProgressScale = scale * 0.1f;
        rc = MP_calcPixelImageSmooth(width, height, src, smoothed, sb, db, &q);
        MP_KernelProgressOffset = offset + scale * 0.1f;
        MP_KernelProgressScale = scale * 0.9f;
        if (rc != MP_SUCCESS) return rc;  // the smoothed picture was never written
    }
    rc = MP_PrepareGeometrySets(width, height, 9, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;

    if ((rc = MP_GlowGradientField(width, height, smoothed, field, plane, r, params)) != MP_SUCCESS) return rc;
    if (rs > 0 && (rc = MP_MT_BlurRGB48Glow(5 * rs, 5, width, height, field, field, 6, 6)) != MP_SUCCESS) return rc;

    c.width = width;
    c.height = height;
    c.radius = r;
    c.params = params;
    c.smoothed = smoothed;
    c.gradfield = field;
    c.accum = accum;
    c.accumCopies = copies;
    c.accumValues = roundUp(pixels * 3 * sizeof(u64)) / sizeof(u64);
    c.noise = noise;
    MP_GlowJob = c;
    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_GlowJob;
    // Noise from a fixed seed, two values a pixel in pixel order; the generator is left where the
    // whole sequence ends whether or not the streaks read it.
    if ((rc = MP_RunBands(prepareWorker, job, height, 1, 0, false)) != MP_SUCCESS) return rc;
    MP_SetRandomSeed(MP_RandomAdvance(kNoiseSeed, (u64)pixels * 2));
    // Sixteen trace passes: enough for the progress and a timely abort; more would wait for the
    // slowest task of each pass (and drain its lanes) hundreds of times.
    if ((rc = MP_GlowTracePasses(copies == plan.tasks ? streakWorker<false> : streakWorker<true>, job, height,
                                 std::min(height, 16), plan.tasks)) != MP_SUCCESS)
        return rc;

    MP_GlowJob.src = src;
    MP_GlowJob.dst = out;
    const bool full = MP_FrameNeedsFullMix(params, c.blendmode, c.opacity);
    rc = MP_RunBands(full ? mixRegionWorker : mixWorker, job, height, 1, 0, false);
    return MP_FrameFinish(rc, out, dst, width, height);
}
