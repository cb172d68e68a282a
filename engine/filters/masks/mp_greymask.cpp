// Erosion and median passes over a whole 16-bit mask, ping-ponging between the mask and the
// engine's scratch plane.
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "core/mp_bands.h"
#include "core/mp_buffers.h"
#include "core/mp_simd_level.h"
#include "core/mp_tasks.h"
#include "framework/mp_frame.h"
#include "filters/masks/mp_masks.h"
#include "filters/masks/mp_median_lanes.h"
#include "filters/masks/mp_regionmasks.h"

namespace {

struct GreyPassJob {
    int width;
    int height;
    const u16* in;
    u16* out;
    bool wide;  // AVX-512 rows
    // The median into a current mask: the median, inverted with `invert`, and that mask's sample,
    // the smaller of the two.
    bool invert;
};
GreyPassJob g_greyPass;

inline void sort3(int& a, int& b, int& c) {
    if (a > b) std::swap(a, b);
    if (b > c) std::swap(b, c);
    if (a > b) std::swap(a, b);
}

// Eroded value of column x: the weighted mean of the sample (weight 1) and of its lower
// neighbours (edge neighbours 16, corners 8; edge columns repeated).
inline u16 erodeAt(const u16* const rows[3], int x, int w) {
    const int xs[3] = {std::max(x - 1, 0), x, std::min(x + 1, w - 1)};
    const int c = rows[1][x];
    int sum = c, weight = 1;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1) continue;
            const int n = rows[j][xs[i]];
            if (n < c) {
                const int wn = (i == 1 || j == 1) ? 16 : 8;
                sum += wn * n;
                weight += wn;
            }
        }
    return (u16)(sum / weight);
}

// Columns 1.. of an erosion row whose neighbours lie inside the row, 16 at a time in 32-bit
// lanes; returns the first column not done. The sum is below 97 x 65536 < 2^24 and the weight
// at most 97, so both are exact in single precision, and the rounded quotient stays below the
// next integer (the true one is at least 1/97 below it, more than half a unit in the last place
// under 65536): its truncation is the integer quotient.
// (GCC 12 takes the intrinsics' undefined pass-through vectors for uninitialised values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) int erodeRowAvx512(const u16* const rows[3], u16* out,
                                                                                 int w) {
    const __m512i one = _mm512_set1_epi32(1), edge = _mm512_set1_epi32(16), corner = _mm512_set1_epi32(8);
    int x = 1;
    for (; x + 17 <= w; x += 16) {
        const __m512i c = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[1] + x)));
        __m512i sum = c, weight = one;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1) continue;
                const __m512i n =
                    _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[j] + x - 1 + i)));
                const __mmask16 lower = _mm512_cmplt_epi32_mask(n, c);
                const bool isEdge = i == 1 || j == 1;
                sum = _mm512_mask_add_epi32(sum, lower, sum, _mm512_slli_epi32(n, isEdge ? 4 : 3));
                weight = _mm512_mask_add_epi32(weight, lower, weight, isEdge ? edge : corner);
            }
        const __m512 q = _mm512_div_ps(_mm512_cvtepi32_ps(sum), _mm512_cvtepi32_ps(weight));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm512_cvtepi32_epi16(_mm512_cvttps_epi32(q)));
    }
    return x;
}
#pragma GCC diagnostic pop

void erodeWorker(TaskFuncParams t) {
    const int w = g_greyPass.width, h = g_greyPass.height;
    for (u32 y = t.ystart; y < t.yend; ++y) {
        const u16* rows[3] = {g_greyPass.in + (size_t)std::max((int)y - 1, 0) * w, g_greyPass.in + (size_t)y * w,
                              g_greyPass.in + (size_t)std::min((int)y + 1, h - 1) * w};
        u16* out = g_greyPass.out + (size_t)y * w;
        int x = 0;
        if (g_greyPass.wide) {
            out[0] = erodeAt(rows, 0, w);
            x = erodeRowAvx512(rows, out, w);
        }
        for (; x < w; ++x) out[x] = erodeAt(rows, x, w);
    }
}

// Columns 1.. of a median row whose neighbours lie inside the row, 32 at a time (MP_MaskMedian32:
// the plain loop's values); returns the first column not done. With `Into` each median is
// inverted as g_greyPass.invert says and meets the sample already in `out` (the smaller stays).
template <bool Into>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) int medianRowAvx512(const u16* const rows[3], u16* out,
                                                                                  int w) {
    const __m512i flip = g_greyPass.invert ? _mm512_set1_epi16(-1) : _mm512_setzero_si512();
    int x = 1;
    for (; x + 33 <= w; x += 32) {
        __m512i m = MP_MaskMedian32(rows, x);
        if (Into) m = _mm512_min_epu16(_mm512_xor_si512(m, flip), _mm512_loadu_si512(out + x));
        _mm512_storeu_si512(out + x, m);
    }
    return x;
}

// Median of the 3 x 3 neighbourhood of column x (edge columns repeated).
inline u16 medianAt(const u16* const rows[3], int x, int w) {
    const int x0 = std::max(x - 1, 0), x2 = std::min(x + 1, w - 1);
    int lo[3], mid[3], hi[3];
    for (int j = 0; j < 3; ++j) {
        int a = rows[j][x0], b = rows[j][x], c = rows[j][x2];
        sort3(a, b, c);
        lo[j] = a;
        mid[j] = b;
        hi[j] = c;
    }
    int a = std::max({lo[0], lo[1], lo[2]});
    int c = std::min({hi[0], hi[1], hi[2]});
    int b = mid[0], m1 = mid[1], m2 = mid[2];
    sort3(b, m1, m2);
    b = m1;
    sort3(a, b, c);
    return (u16)b;
}

template <bool Into>
inline void medianStore(u16* out, const u16* const rows[3], int x, int w) {
    const u16 m = medianAt(rows, x, w);
    out[x] = Into ? std::min<u16>(g_greyPass.invert ? (u16)(65535 - m) : m, out[x]) : m;
}

template <bool Into>
void medianWorker(TaskFuncParams t) {
    const int w = g_greyPass.width, h = g_greyPass.height;
    for (u32 y = t.ystart; y < t.yend; ++y) {
        const u16* rows[3] = {g_greyPass.in + (size_t)std::max((int)y - 1, 0) * w, g_greyPass.in + (size_t)y * w,
                              g_greyPass.in + (size_t)std::min((int)y + 1, h - 1) * w};
        u16* out = g_greyPass.out + (size_t)y * w;
        int x = 0;
        if (g_greyPass.wide) {
            medianStore<Into>(out, rows, 0, w);
            x = medianRowAvx512<Into>(rows, out, w);
        }
        for (; x < w; ++x) medianStore<Into>(out, rows, x, w);
    }
}

void startPasses(int width, int height) {
    g_greyPass.width = width;
    g_greyPass.height = height;
    g_greyPass.wide = MP_FrameUseAVX2() && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
}

int runPasses(MP_TaskFunc worker, int passes, int width, int height, u16* mask) {
    if (!mask) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    MP_EngineGuard guard;
    const size_t n = (size_t)width * (size_t)height;
    u16* scratch = static_cast<u16*>(MP_GetScratchBuffer((u64)n * 2));
    if (!scratch) return MP_OUTOFMEMORY;
    if (passes < 1) return MP_SUCCESS;
    startPasses(width, height);
    TaskFuncParams t{};
    t.context = &g_greyPass;
    for (int k = 0; k < passes; ++k) {
        g_greyPass.in = (k % 2) ? scratch : mask;
        g_greyPass.out = (k % 2) ? mask : scratch;
        const int rc = MP_RunBands(worker, t, height, 1, 0, false);
        if (rc != MP_SUCCESS) return rc;
    }
    // The result is complete: its copy runs to the end.
    return passes % 2 ? MP_MT_CopyMask(scratch, mask, width, height) : MP_SUCCESS;
}

// One pass of worker from in into out, run to its end (invert as the caller set it).
int runInto(MP_TaskFunc worker, const u16* in, u16* out, int width, int height) {
    if (!in || !out) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    MP_EngineGuard guard;
    startPasses(width, height);
    g_greyPass.in = in;
    g_greyPass.out = out;
    TaskFuncParams t{};
    t.context = &g_greyPass;
    MP_RunBandsComplete(worker, t, height);
    return MP_SUCCESS;
}

}  // namespace

int MP_MT_CalcSPGrey16Erode(int passes, int width, int height, u16* mask) {
    return runPasses(erodeWorker, passes, width, height, mask);
}

int MP_MT_ErodeMaskInto(const u16* in, u16* out, int width, int height) {
    return runInto(erodeWorker, in, out, width, height);
}

int MP_MT_CalcGrey16MaskPass(int passes, int width, int height, u16* mask) {
    g_greyPass.invert = false;
    return runPasses(medianWorker<false>, passes, width, height, mask);
}

int MP_MT_MedianMaskInto(const u16* in, u16* current, bool invert, int width, int height) {
    MP_EngineGuard guard;
    g_greyPass.invert = invert;
    return runInto(medianWorker<true>, in, current, width, height);
}
