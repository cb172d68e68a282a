#include "filters/sharpen/mp_kernelsharpen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <immintrin.h>
#include <memory>
#include <new>

#include "core/mp_bandworkers.h"
#include "core/mp_blend.h"
#include "core/mp_image.h"
#include "core/mp_presmooth.h"
#include "core/mp_progress.h"
#include "core/mp_regions.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/masks/mp_masks.h"
#include "framework/mp_drivers.h"

MP_KernelSharpenContext MP_KernelSharpenJob;
float MP_NoiseWeightTable[65536];

namespace {
float g_kernel[MP_KernelSide][MP_KernelSide];
int g_weights[MP_KernelSide][MP_KernelSide];
int g_rowFirst[MP_KernelSide];
int g_rowLast[MP_KernelSide];
// The positive cells of the current kernel as plane offsets and weights, for the pixels whose
// whole kernel lies inside the picture.
i64 g_cellOffset[MP_KernelSide * MP_KernelSide];
u32 g_cellWeight[MP_KernelSide * MP_KernelSide];
int g_cellKx[MP_KernelSide * MP_KernelSide];
int g_cellKy[MP_KernelSide * MP_KernelSide];
int g_cellCount = 0;
// The cells of kernel row ky start at g_cellRowStart[ky + R0] (row r + 1: the count); the weight
// sum of cells 0 .. k - 1 is g_cellWeightBefore[k].
int g_cellRowStart[MP_KernelSide + 1];
u32 g_cellWeightBefore[MP_KernelSide * MP_KernelSide + 1];
// Weights of the cell pairs (2 i, 2 i + 1) packed as w0 | w1 << 16 (for weights up to 32767).
u32 g_cellPairWeight[(MP_KernelSide * MP_KernelSide + 1) / 2];
int g_cellWeightMax = 0;
constexpr int R0 = MP_KernelMaxRadius;
}  // namespace

void MP_NoiseWeightTableWorker(TaskFuncParams job) {
    const float n = MP_KernelSharpenJob.noise;
    for (u32 i = job.ystart; i < job.yend; ++i)
        MP_NoiseWeightTable[i] = sqrtf((float)i * MP_SAMPLE_SCALE) * n + (1.0f - n);
}

void MP_DeconvolveLumaWorker(TaskFuncParams job) {
    const MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    MP_BandWorkerContext b{};
    b.width = c.width;
    b.height = c.height;
    b.source = c.src;
    b.luminance = c.lumplane;
    b.weights = c.presmoothed;
    job.context = &b;
    MP_LuminancePlaneWorker(job);
}

namespace {

#define MP_KERNEL_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// Sixteen samples of row `p` from column kx0 on (lanes at or past `lanes` read nothing), widened.
MP_KERNEL_AVX512 inline __m512i estimateLoad16(const u16* p, __mmask16 lanes) {
    return _mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(lanes, p));
}

// Kernel row ky, columns kx0 .. kx0 + 15 (those of `lanes`): MP_KernelEstimateWorker's sums with
// one offset per lane, each lane adding its terms in the scalar order.
MP_KERNEL_AVX512 void estimateCells16(const MP_KernelSharpenContext& c, int ky, int kx0, __mmask16 lanes, int Rx,
                                      int Ry, int step, float wN) {
    const int W = c.width, cx = c.width / 2, cy = c.height / 2;
    const float t = c.type;
    const u16* L = c.lumplane;
    const u16* D = c.detailplane;
    const __m512 scale = _mm512_set1_ps(MP_SAMPLE_SCALE);
    __m512 S = _mm512_setzero_ps();
    __m512i Slo = _mm512_setzero_si512(), Shi = _mm512_setzero_si512();
    const __m512 wl = _mm512_set1_ps(1.0f - t), wd = _mm512_set1_ps(t);
    for (int j = -Ry; j <= Ry; j += step) {
        const size_t q0 = (size_t)(cy + j) * W + cx;
        const size_t q1 = (size_t)(cy + j + ky) * W + cx + kx0;
        for (int i = -Rx; i <= Rx; i += step) {
            if (t < 0.001f) {
                const __m512i dl = _mm512_sub_epi32(estimateLoad16(L + q1 + i, lanes), _mm512_set1_epi32(L[q0 + i]));
                const __m512 d = _mm512_mul_ps(_mm512_cvtepi32_ps(dl), scale);
                S = _mm512_add_ps(S, _mm512_mul_ps(d, d));
            } else if (t > 0.999f) {
                const __m512i dd = _mm512_sub_epi32(estimateLoad16(D + q1 + i, lanes), _mm512_set1_epi32(D[q0 + i]));
                // d * d < 2^32 fits the low half; the sums need 64 bits.
                const __m512i sq = _mm512_mullo_epi32(dd, dd);
                Slo = _mm512_add_epi64(Slo, _mm512_cvtepu32_epi64(_mm512_castsi512_si256(sq)));
                Shi = _mm512_add_epi64(Shi, _mm512_cvtepu32_epi64(_mm512_extracti64x4_epi64(sq, 1)));
            } else {
                const __m512i dl = _mm512_sub_epi32(estimateLoad16(L + q1 + i, lanes), _mm512_set1_epi32(L[q0 + i]));
                const __m512i dd = _mm512_sub_epi32(estimateLoad16(D + q1 + i, lanes), _mm512_set1_epi32(D[q0 + i]));
                const __m512 d = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(dl), wl), scale),
                                               _mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(dd), wd), scale));
                S = _mm512_add_ps(S, _mm512_mul_ps(d, d));
            }
        }
    }
    if (t > 0.999f) {
        // (float)Si * scale * scale, lane by lane.
        const __m256 lo = _mm512_cvtepi64_ps(Slo), hi = _mm512_cvtepi64_ps(Shi);
        S = _mm512_insertf32x8(_mm512_castps256_ps512(lo), hi, 1);
        S = _mm512_mul_ps(_mm512_mul_ps(S, scale), scale);
    }
    const __m512 K = _mm512_sub_ps(_mm512_set1_ps(1.0f), _mm512_sqrt_ps(_mm512_mul_ps(S, _mm512_set1_ps(wN))));
    _mm512_mask_storeu_ps(&c.kernel[ky + R0][kx0 + R0], lanes, K);
}
#pragma GCC diagnostic pop

#define MP_KERNEL_AVX2 __attribute__((target("avx2")))

// Eight samples of row `p`, widened.
MP_KERNEL_AVX2 inline __m256i estimateLoad8(const u16* p) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Sum of the eight 64-bit lanes a (lanes 0..3) and b (lanes 4..7) as floats, lane by lane as
// the plain (float)Si conversion.
MP_KERNEL_AVX2 inline __m256 estimateToFloat(__m256i lo, __m256i hi) {
    alignas(32) i64 v[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(v), lo);
    _mm256_store_si256(reinterpret_cast<__m256i*>(v + 4), hi);
    alignas(32) float f[8];
    for (int l = 0; l < 8; ++l) f[l] = (float)v[l];
    return _mm256_load_ps(f);
}

// Kernel row ky, columns kx0 + 8 b .. kx0 + 8 b + 7 for the NB blocks b: MP_KernelEstimateWorker's
// sums with one offset per lane, each lane adding its terms in the scalar order. The blocks share
// the reference sample and run independent addition chains.
template <int NB>
MP_KERNEL_AVX2 void estimateCells8(const MP_KernelSharpenContext& c, int ky, int kx0, int Rx, int Ry, int step,
                                   float wN) {
    const int W = c.width, cx = c.width / 2, cy = c.height / 2;
    const float t = c.type;
    const u16* L = c.lumplane;
    const u16* D = c.detailplane;
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    __m256 S[NB];
    __m256i Slo[NB], Shi[NB];
    for (int b = 0; b < NB; ++b) {
        S[b] = _mm256_setzero_ps();
        Slo[b] = _mm256_setzero_si256();
        Shi[b] = _mm256_setzero_si256();
    }
    const __m256 wl = _mm256_set1_ps(1.0f - t), wd = _mm256_set1_ps(t);
    for (int j = -Ry; j <= Ry; j += step) {
        const size_t q0 = (size_t)(cy + j) * W + cx;
        const size_t q1 = (size_t)(cy + j + ky) * W + cx + kx0;
        if (t < 0.001f) {
            for (int i = -Rx; i <= Rx; i += step) {
                const __m256i l0 = _mm256_set1_epi32(L[q0 + i]);
                for (int b = 0; b < NB; ++b) {
                    const __m256i dl = _mm256_sub_epi32(estimateLoad8(L + q1 + i + 8 * b), l0);
                    const __m256 d = _mm256_mul_ps(_mm256_cvtepi32_ps(dl), scale);
                    S[b] = _mm256_add_ps(S[b], _mm256_mul_ps(d, d));
                }
            }
        } else if (t > 0.999f) {
            for (int i = -Rx; i <= Rx; i += step) {
                const __m256i d0 = _mm256_set1_epi32(D[q0 + i]);
                for (int b = 0; b < NB; ++b) {
                    const __m256i dd = _mm256_sub_epi32(estimateLoad8(D + q1 + i + 8 * b), d0);
                    // d * d < 2^32 fits the low half; the sums need 64 bits.
                    const __m256i sq = _mm256_mullo_epi32(dd, dd);
                    Slo[b] = _mm256_add_epi64(Slo[b], _mm256_cvtepu32_epi64(_mm256_castsi256_si128(sq)));
                    Shi[b] = _mm256_add_epi64(Shi[b], _mm256_cvtepu32_epi64(_mm256_extracti128_si256(sq, 1)));
                }
            }
        } else {
            for (int i = -Rx; i <= Rx; i += step) {
                const __m256i l0 = _mm256_set1_epi32(L[q0 + i]), d0 = _mm256_set1_epi32(D[q0 + i]);
                for (int b = 0; b < NB; ++b) {
                    const __m256i dl = _mm256_sub_epi32(estimateLoad8(L + q1 + i + 8 * b), l0);
                    const __m256i dd = _mm256_sub_epi32(estimateLoad8(D + q1 + i + 8 * b), d0);
                    const __m256 d =
                        _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(dl), wl), scale),
                                      _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(dd), wd), scale));
                    S[b] = _mm256_add_ps(S[b], _mm256_mul_ps(d, d));
                }
            }
        }
    }
    for (int b = 0; b < NB; ++b) {
        if (t > 0.999f) {
            // (float)Si * scale * scale, lane by lane.
            S[b] = _mm256_mul_ps(_mm256_mul_ps(estimateToFloat(Slo[b], Shi[b]), scale), scale);
        }
        const __m256 K = _mm256_sub_ps(_mm256_set1_ps(1.0f), _mm256_sqrt_ps(_mm256_mul_ps(S[b], _mm256_set1_ps(wN))));
        _mm256_storeu_ps(&c.kernel[ky + R0][kx0 + 8 * b + R0], K);
    }
}

// Kernel row ky, every column -r .. r (2 r + 1 >= 8): blocks of eight, three at a time while
// they last; the last block ends at r and may repeat columns already done, which it writes with
// the same values.
MP_KERNEL_AVX2 void estimateRow8(const MP_KernelSharpenContext& c, int ky, int r, int Rx, int Ry, int step,
                                 float wN) {
    int kx0 = -r;
    for (; kx0 + 24 <= r + 1; kx0 += 24) estimateCells8<3>(c, ky, kx0, Rx, Ry, step, wN);
    if (kx0 + 16 <= r + 1) {
        estimateCells8<2>(c, ky, kx0, Rx, Ry, step, wN);
        kx0 += 16;
    }
    if (kx0 + 8 <= r + 1) {
        estimateCells8<1>(c, ky, kx0, Rx, Ry, step, wN);
        kx0 += 8;
    }
    if (kx0 <= r) estimateCells8<1>(c, ky, r - 7, Rx, Ry, step, wN);
}

}  // namespace

void MP_KernelEstimateWorker(TaskFuncParams job) {
    const MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    const int W = c.width, r = c.radius, step = std::max(1, c.step);
    const int cx = c.width / 2, cy = c.height / 2;
    const int Ry = cy - r - 1, Rx = cx - r - 1;
    const float t = c.type;
    long ns = 0;
    for (int j = -Ry; j <= Ry; j += step)
        for (int i = -Rx; i <= Rx; i += step) ++ns;
    const float wN = 1.0f / std::max(0.001f, (float)ns);
    const u16* L = c.lumplane;
    const u16* D = c.detailplane;
    const MP_SimdLevel level = MP_SimdLevelInUse();
    for (int ky = (int)job.ystart - r; ky < (int)job.yend - r; ++ky) {
        if (level == MP_SimdLevel::AVX512) {
            for (int kx0 = -r; kx0 <= r; kx0 += 16)
                estimateCells16(c, ky, kx0, (__mmask16)((1u << std::min(16, r - kx0 + 1)) - 1u), Rx, Ry, step, wN);
            continue;
        }
        if (level == MP_SimdLevel::AVX2 && 2 * r + 1 >= 8) {
            estimateRow8(c, ky, r, Rx, Ry, step, wN);
            continue;
        }
        for (int kx = -r; kx <= r; ++kx) {
            float S = 0.0f;
            i64 Si = 0;
            for (int j = -Ry; j <= Ry; j += step) {
                const size_t q0 = (size_t)(cy + j) * W + cx;
                const size_t q1 = (size_t)(cy + j + ky) * W + cx + kx;
                for (int i = -Rx; i <= Rx; i += step) {
                    if (t < 0.001f) {
                        const float d = (float)((int)L[q1 + i] - (int)L[q0 + i]) * MP_SAMPLE_SCALE;
                        S += d * d;
                    } else if (t > 0.999f) {
                        const i64 d = (int)D[q1 + i] - (int)D[q0 + i];
                        Si += d * d;
                    } else {
                        const float d = (float)((int)L[q1 + i] - (int)L[q0 + i]) * (1.0f - t) * MP_SAMPLE_SCALE +
                                        (float)((int)D[q1 + i] - (int)D[q0 + i]) * t * MP_SAMPLE_SCALE;
                        S += d * d;
                    }
                }
            }
            if (t > 0.999f) S = (float)Si * MP_SAMPLE_SCALE * MP_SAMPLE_SCALE;
            c.kernel[ky + R0][kx + R0] = 1.0f - sqrtf(S * wN);
        }
    }
}

namespace {

// Used kernel rows and their total weight.
struct UsedRows {
    int ky0, ky1;
    i64 total;
};
UsedRows usedRows(const MP_KernelSharpenContext& c) {
    const int r = c.radius;
    UsedRows u{-r, r, 0};
    while (c.rowLast[u.ky0 + R0] < c.rowFirst[u.ky0 + R0] && u.ky0 < r) ++u.ky0;
    while (c.rowLast[u.ky1 + R0] < c.rowFirst[u.ky1 + R0] && u.ky1 > -r) --u.ky1;
    for (int ky = u.ky0; ky <= u.ky1; ++ky)
        for (int kx = c.rowFirst[ky + R0]; kx <= c.rowLast[ky + R0]; ++kx) u.total += c.weights[ky + R0][kx + R0];
    return u;
}

// The new pixel from the correlation C and the weight sum W of its kernel: one multiplicative
// step, held back in flat areas and damped where it would change much. Without any weight
// inside the picture the pixel stays unchanged.
inline void finishPixel(const MP_KernelSharpenContext& c, size_t o, u32 Wsum, float C) {
    const u16* s = c.src + o * 3;
    u16* d = c.dst + o * 3;
    const int ch = c.channel;
    if (Wsum == 0 && ch >= 0) {
        d[ch] = s[ch];
        return;
    }
    if (Wsum == 0) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        return;
    }
    const int l = c.lumplane[o];
    const float T = MP_NoiseWeightTable[c.detailplane[o]];
    const float ratio = C / ((float)(l + 1) * (float)Wsum);
    float f = (1.0f - (ratio - 1.0f) * c.strength) * T + (1.0f - T);
    float a = 1.0f - fabsf((float)l * MP_SAMPLE_SCALE * (f - 1.0f));
    a = a * a;
    a = a * a;
    a = a * a;
    a = a * a;
    a = a * c.artefacts + (1.0f - c.artefacts);
    f = f * a + (1.0f - a);
    if (f < 0.0f) f = 0.0f;
    if (ch >= 0) {
        d[ch] = (u16)std::min((float)s[ch] * f, 65535.0f);
        return;
    }
    for (int k = 0; k < 3; ++k) d[k] = (u16)std::min((float)s[k] * f, 65535.0f);
}

// finishPixel for the eight pixels o .. o + 7 of one row, lane by lane, from their integer
// correlations C (each below 2^32: converted exactly rounded, as (float) of the unsigned sum).
// Wsum holds each lane's weight sum (at most 65535).
__attribute__((target("avx2"))) void finishPixels8(const MP_KernelSharpenContext& c, size_t o, __m256i Wsum,
                                                   __m256i C) {
    if (!_mm256_testz_si256(_mm256_cmpeq_epi32(Wsum, _mm256_setzero_si256()), _mm256_set1_epi32(-1))) {
        alignas(32) u32 v[8], w[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(v), C);
        _mm256_store_si256(reinterpret_cast<__m256i*>(w), Wsum);
        for (int l = 0; l < 8; ++l) finishPixel(c, o + l, w[l], (float)v[l]);
        return;
    }
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
    // High half x 65536 is exact, the low half too: their sum is the one rounding of the sum.
    const __m256 Cf = _mm256_add_ps(
        _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(C, 16)), _mm256_set1_ps(65536.0f)),
        _mm256_cvtepi32_ps(_mm256_and_si256(C, _mm256_set1_epi32(0xFFFF))));
    const __m256i L = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c.lumplane + o)));
    const __m256i Di = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c.detailplane + o)));
    const __m256 T = _mm256_i32gather_ps(MP_NoiseWeightTable, Di, 4);
    const __m256 lp1 = _mm256_cvtepi32_ps(_mm256_add_epi32(L, _mm256_set1_epi32(1)));
    const __m256 ratio = _mm256_div_ps(Cf, _mm256_mul_ps(lp1, _mm256_cvtepi32_ps(Wsum)));
    __m256 f = _mm256_add_ps(
        _mm256_mul_ps(_mm256_sub_ps(one, _mm256_mul_ps(_mm256_sub_ps(ratio, one), _mm256_set1_ps(c.strength))), T),
        _mm256_sub_ps(one, T));
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    __m256 a = _mm256_sub_ps(
        one, _mm256_and_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(L), _mm256_set1_ps(MP_SAMPLE_SCALE)),
                                         _mm256_sub_ps(f, one)),
                           absMask));
    a = _mm256_mul_ps(a, a);
    a = _mm256_mul_ps(a, a);
    a = _mm256_mul_ps(a, a);
    a = _mm256_mul_ps(a, a);
    a = _mm256_add_ps(_mm256_mul_ps(a, _mm256_set1_ps(c.artefacts)), _mm256_set1_ps(1.0f - c.artefacts));
    f = _mm256_add_ps(_mm256_mul_ps(f, a), _mm256_sub_ps(one, a));
    f = _mm256_blendv_ps(f, zero, _mm256_cmp_ps(f, zero, _CMP_LT_OQ));
    const __m256 top = _mm256_set1_ps(65535.0f);
    const u16* s = c.src + o * 3;
    u16* d = c.dst + o * 3;
    const int ch = c.channel;
    __m256i R, G, B;
    MP_Avx2LoadRGB48(s, &R, &G, &B);
    if (ch >= 0) {
        // The one channel from the source, the other two as the destination holds them.
        const __m256i x = ch == 0 ? R : (ch == 1 ? G : B);
        const __m256i v = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(x), f), top));
        if (d != s) MP_Avx2LoadRGB48(d, &R, &G, &B);
        if (ch == 0) R = v;
        else if (ch == 1) G = v;
        else B = v;
        MP_Avx2StoreRGB48(d, R, G, B);
        return;
    }
    R = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(R), f), top));
    G = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(G), f), top));
    B = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(B), f), top));
    MP_Avx2StoreRGB48(d, R, G, B);
}

// One pixel of the deconvolution step. Rows and columns of the kernel outside the picture are
// left out of both sums.
inline void deconvolvePixel(const MP_KernelSharpenContext& c, const UsedRows& u, int x, int y) {
    const int W = c.width, H = c.height, r = c.radius;
    const size_t o = (size_t)y * W + x;
    const bool wide = u.total > 65535;
    if (!wide && x >= r && x < W - r && y >= r && y < H - r) {
        // The whole kernel inside: the list of its positive cells gives the same integer sums.
        const u16* L = c.lumplane + o;
        u32 C = 0;
        for (int k = 0; k < g_cellCount; ++k) C += (u32)L[g_cellOffset[k]] * g_cellWeight[k];
        finishPixel(c, o, (u32)u.total, (float)C);
        return;
    }
    u32 Wsum = 0;
    u32 Cint = 0;
    float Cflt = 0.0f;
    for (int ky = u.ky0; ky <= u.ky1; ++ky) {
        const int yy = y + ky;
        if (yy < 0 || yy >= H) continue;
        const int k0 = std::max(c.rowFirst[ky + R0], -x), k1 = std::min(c.rowLast[ky + R0], W - 1 - x);
        const u16* Lrow = c.lumplane + (size_t)yy * W + x;
        const int* wrow = c.weights[ky + R0] + R0;
        u32 part = 0, wpart = 0;
        for (int kx = k0; kx <= k1; ++kx) {
            part += (u32)Lrow[kx] * (u32)wrow[kx];
            wpart += (u32)wrow[kx];
        }
        Wsum += wpart;
        if (wide) Cflt += (float)part;
        else Cint += part;
    }
    finishPixel(c, o, Wsum, wide ? Cflt : (float)Cint);
}

// Eight pixels x0 .. x0 + 7 of row y (o: the first one's index) whose kernel rows kBegin .. kEnd
// of the cell list lie inside the picture, for a total weight of at most 65535: each lane adds the
// cells whose column lies inside, the integer sums deconvolvePixel forms over the same cells (the
// cells of weight 0 it adds change nothing). A lane outside reads a neighbouring sample with
// weight 0; in the first and last rows, where that sample could lie outside the plane, a cell cut
// by a side is read lane by lane.
__attribute__((target("avx2"))) void deconvolveEdgePixels8(const MP_KernelSharpenContext& c, int kBegin, int kEnd,
                                                           int x0, int y, size_t o) {
    const int W = c.width, H = c.height;
    const u16* L = c.lumplane + o;
    const __m256i col = _mm256_add_epi32(_mm256_set1_epi32(x0), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i minus1 = _mm256_set1_epi32(-1), Wv = _mm256_set1_epi32(W);
    __m256i C = _mm256_setzero_si256(), S = _mm256_setzero_si256();
    for (int k = kBegin; k < kEnd; ++k) {
        const int kx = g_cellKx[k];
        if (x0 + 7 + kx < 0 || x0 + kx >= W) continue;  // no lane inside
        const __m256i cx = _mm256_add_epi32(col, _mm256_set1_epi32(kx));
        const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(cx, minus1), _mm256_cmpgt_epi32(Wv, cx));
        const __m256i w = _mm256_and_si256(_mm256_set1_epi32((int)g_cellWeight[k]), inside);
        const bool whole = x0 + kx >= 0 && x0 + 7 + kx < W;
        const int yy = y + g_cellKy[k];
        __m256i v;
        if (whole || (yy > 0 && yy < H - 1)) {
            v = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(L + g_cellOffset[k])));
        } else {
            alignas(32) int t[8];
            for (int l = 0; l < 8; ++l) {
                const int xx = x0 + l + kx;
                t[l] = xx >= 0 && xx < W ? L[g_cellOffset[k] + l] : 0;
            }
            v = _mm256_load_si256(reinterpret_cast<const __m256i*>(t));
        }
        C = _mm256_add_epi32(C, _mm256_mullo_epi32(v, w));
        S = _mm256_add_epi32(S, w);
    }
    finishPixels8(c, o, S, C);
}

// Eight pixels o .. o + 7 of one row whose whole kernel lies inside the picture, with a total
// weight of at most 65535: the integer sums of the cell list eight lanes at a time.
__attribute__((target("avx2"))) void deconvolvePixels8(const MP_KernelSharpenContext& c, int kBegin, int kEnd,
                                                       u32 Wsum, size_t o) {
    const u16* L = c.lumplane + o;
    __m256i C0 = _mm256_setzero_si256(), C1 = _mm256_setzero_si256();
    int k = kBegin;
    for (; k + 1 < kEnd; k += 2) {
        const __m256i a = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(L + g_cellOffset[k])));
        const __m256i b =
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(L + g_cellOffset[k + 1])));
        C0 = _mm256_add_epi32(C0, _mm256_mullo_epi32(a, _mm256_set1_epi32((int)g_cellWeight[k])));
        C1 = _mm256_add_epi32(C1, _mm256_mullo_epi32(b, _mm256_set1_epi32((int)g_cellWeight[k + 1])));
    }
    if (k < kEnd) {
        const __m256i a = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(L + g_cellOffset[k])));
        C0 = _mm256_add_epi32(C0, _mm256_mullo_epi32(a, _mm256_set1_epi32((int)g_cellWeight[k])));
    }
    finishPixels8(c, o, _mm256_set1_epi32((int)Wsum), _mm256_add_epi32(C0, C1));
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// Thirty-two pixels o .. o + 31 as deconvolvePixels8, for weights of at most 32767: the samples
// biased by -32768 to signed 16 bits, two cells a step by multiply-add of 16-bit pairs; the sum
// of w (L - 32768) stays within 32 bits for a total weight of at most 65535, and adding
// 32768 x total back gives the same integer sums.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) void deconvolvePixels32(
    const MP_KernelSharpenContext& c, const UsedRows& u, size_t o) {
    const u16* L = c.lumplane + o;
    const __m512i bias = _mm512_set1_epi16((short)0x8000);
    __m512i A0 = _mm512_setzero_si512(), A1 = _mm512_setzero_si512();
    for (int k = 0; k < g_cellCount; k += 2) {
        const int k1 = k + 1 < g_cellCount ? k + 1 : k;
        const u32 w1 = k + 1 < g_cellCount ? g_cellWeight[k + 1] : 0u;
        const __m512i a = _mm512_xor_si512(_mm512_loadu_si512(L + g_cellOffset[k]), bias);
        const __m512i b = _mm512_xor_si512(_mm512_loadu_si512(L + g_cellOffset[k1]), bias);
        const __m512i w = _mm512_set1_epi32((int)(g_cellWeight[k] | (w1 << 16)));
        A0 = _mm512_add_epi32(A0, _mm512_madd_epi16(_mm512_unpacklo_epi16(a, b), w));
        A1 = _mm512_add_epi32(A1, _mm512_madd_epi16(_mm512_unpackhi_epi16(a, b), w));
    }
    const __m512i back = _mm512_set1_epi32((int)(32768u * (u32)u.total));
    alignas(64) u32 C[2][16];
    _mm512_store_si512(C[0], _mm512_add_epi32(A0, back));
    _mm512_store_si512(C[1], _mm512_add_epi32(A1, back));
    // Lane i of the low half holds pixel 8 (i / 4) + i % 4, of the high half four columns on.
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 16; ++i) finishPixel(c, o + 8 * (i / 4) + 4 * h + i % 4, (u32)u.total, (float)C[h][i]);
}
#pragma GCC diagnostic pop

// 16 G pixels o .. o + 16 G - 1 as deconvolvePixels8, for weights of at most 32767: the AVX2 form
// of deconvolvePixels32 (biased samples, two cells a step by multiply-add of 16-bit pairs), which
// gives the same integer sums. The cells go in the list's pairs (2 i, 2 i + 1), whose packed
// weights g_cellPairWeight holds; a cell at an odd start or at the end goes alone (its partner
// weighs 0).
template <int G>
__attribute__((target("avx2"), always_inline)) inline void pairAdd(const u16* L, i64 off0, i64 off1, __m256i w,
                                                                   __m256i* A0, __m256i* A1) {
    const __m256i bias = _mm256_set1_epi16((short)0x8000);
    for (int g = 0; g < G; ++g) {
        const __m256i a = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(L + off0 + 16 * g)), bias);
        const __m256i b = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(L + off1 + 16 * g)), bias);
        A0[g] = _mm256_add_epi32(A0[g], _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), w));
        A1[g] = _mm256_add_epi32(A1[g], _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), w));
    }
}

template <int G>
__attribute__((target("avx2"))) void deconvolvePixels16(const MP_KernelSharpenContext& c, int kBegin, int kEnd,
                                                        u32 Wsum, size_t o) {
    const u16* L = c.lumplane + o;
    __m256i A0[G], A1[G];
    for (int g = 0; g < G; ++g) A0[g] = A1[g] = _mm256_setzero_si256();
    int k = kBegin;
    if ((k & 1) && k < kEnd) {
        pairAdd<G>(L, g_cellOffset[k], g_cellOffset[k], _mm256_set1_epi32((int)g_cellWeight[k]), A0, A1);
        ++k;
    }
    for (; k + 1 < kEnd; k += 2)
        pairAdd<G>(L, g_cellOffset[k], g_cellOffset[k + 1], _mm256_set1_epi32((int)g_cellPairWeight[k >> 1]), A0, A1);
    if (k < kEnd) pairAdd<G>(L, g_cellOffset[k], g_cellOffset[k], _mm256_set1_epi32((int)g_cellWeight[k]), A0, A1);
    const __m256i back = _mm256_set1_epi32((int)(32768u * Wsum));
    const __m256i Wv = _mm256_set1_epi32((int)Wsum);
    for (int g = 0; g < G; ++g) {
        A0[g] = _mm256_add_epi32(A0[g], back);
        A1[g] = _mm256_add_epi32(A1[g], back);
        // Lane i of A0 holds pixel 8 (i / 4) + i % 4, of A1 four columns on: the 128-bit halves
        // in pixel order.
        finishPixels8(c, o + 16 * g, Wv, _mm256_permute2x128_si256(A0[g], A1[g], 0x20));
        finishPixels8(c, o + 16 * g + 8, Wv, _mm256_permute2x128_si256(A0[g], A1[g], 0x31));
    }
}

// The positive cells of the current kernel as plane offsets.
void listCells(const MP_KernelSharpenContext& c) {
    const int r = c.radius;
    g_cellCount = 0;
    g_cellWeightMax = 0;
    g_cellWeightBefore[0] = 0;
    for (int ky = -r; ky <= r; ++ky) {
        g_cellRowStart[ky + R0] = g_cellCount;
        for (int kx = -r; kx <= r; ++kx) {
            const int w = c.weights[ky + R0][kx + R0];
            if (w <= 0) continue;
            g_cellOffset[g_cellCount] = (i64)ky * c.width + kx;
            g_cellKx[g_cellCount] = kx;
            g_cellKy[g_cellCount] = ky;
            g_cellWeight[g_cellCount] = (u32)w;
            g_cellWeightMax = std::max(g_cellWeightMax, w);
            g_cellWeightBefore[g_cellCount + 1] = g_cellWeightBefore[g_cellCount] + (u32)w;
            ++g_cellCount;
        }
    }
    g_cellRowStart[r + 1 + R0] = g_cellCount;
    for (int k = 0; k + 1 < g_cellCount; k += 2) g_cellPairWeight[k >> 1] = g_cellWeight[k] | (g_cellWeight[k + 1] << 16);
}

}  // namespace

void MP_DeconvolveWorker(TaskFuncParams job) {
    const MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    const UsedRows u = usedRows(c);
    const int B = std::max(1, (int)job.jobcount);
    const int r = c.radius;
    const MP_SimdLevel level = u.total <= 65535 ? MP_SimdLevelInUse() : MP_SimdLevel::Scalar;
    const bool wide = level == MP_SimdLevel::AVX512 && g_cellWeightMax <= 32767;
    const bool pairs = level == MP_SimdLevel::AVX2 && g_cellWeightMax <= 32767;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const bool rowInside = (int)y >= r && (int)y < c.height - r;
        // Rows near the top and bottom use the cells of the kernel rows inside the picture, a run
        // of the list; their weight sum is the one the per-pixel sums give (no weight is negative).
        // The AVX2 level takes them eight or sixteen pixels at a time as well.
        const bool rowVector = rowInside || level == MP_SimdLevel::AVX2;
        const int kyLo = std::max(-r, -(int)y), kyHi = std::min(r, c.height - 1 - (int)y);
        const int kBegin = g_cellRowStart[kyLo + R0], kEnd = g_cellRowStart[kyHi + 1 + R0];
        const u32 Wsum = g_cellWeightBefore[kEnd] - g_cellWeightBefore[kBegin];
        for (int x0 = 32 * (int)job.jobindex; x0 < c.width; x0 += 32 * B) {
            const int x1 = std::min(x0 + 32, c.width);
            const size_t o = (size_t)y * c.width;
            if (wide && rowInside && x0 >= r && x1 == x0 + 32 && x1 <= c.width - r) {
                deconvolvePixels32(c, u, o + x0);
                continue;
            }
            if (pairs && x0 >= r && x1 == x0 + 32 && x1 <= c.width - r) {
                deconvolvePixels16<2>(c, kBegin, kEnd, Wsum, o + x0);
                continue;
            }
            for (int x = x0; x < x1;) {
                if (pairs && x >= r && x + 16 <= std::min(x1, c.width - r)) {
                    deconvolvePixels16<1>(c, kBegin, kEnd, Wsum, o + x);
                    x += 16;
                    continue;
                }
                if (level >= MP_SimdLevel::AVX2 && rowVector && x >= r && x + 8 <= std::min(x1, c.width - r)) {
                    deconvolvePixels8(c, kBegin, kEnd, Wsum, o + x);
                    x += 8;
                    continue;
                }
                if (level == MP_SimdLevel::AVX2 && x + 8 <= x1) {
                    deconvolveEdgePixels8(c, kBegin, kEnd, x, (int)y, o + x);
                    x += 8;
                    continue;
                }
                deconvolvePixel(c, u, x, (int)y);
                ++x;
            }
        }
    }
}

void MP_DeconvolveRegionWorker(TaskFuncParams job) {
    const MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    const UsedRows u = usedRows(c);
    const int B = std::max(1, (int)job.jobcount);
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = (int)job.jobindex; x < c.width; x += B) {
            if (c.params->geometry_needed &&
                MP_CalcGeometryMethodOpacity(x, (int)y, c.width, c.height, c.regionSlot, c.params) < 0.001f) {
                const size_t o = ((size_t)y * c.width + x) * 3;
                std::memmove(c.dst + o, c.src + o, 6);
                continue;
            }
            deconvolvePixel(c, u, x, (int)y);
        }
}

void MP_DeconvolveChannelPlaneWorker(TaskFuncParams job) {
    const MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.src + (size_t)y * c.width * 3 + c.channel;
        u16* out = c.lumplane + (size_t)y * c.width;
        for (int x = 0; x < c.width; ++x) out[x] = in[(size_t)x * 3];
    }
}

void MP_DeconvolveChannelWorker(TaskFuncParams job) { MP_DeconvolveWorker(job); }

void MP_DeconvolveChannelRegionWorker(TaskFuncParams job) {
    const MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    const UsedRows u = usedRows(c);
    const int B = std::max(1, (int)job.jobcount);
    const int ch = c.channel;
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = (int)job.jobindex; x < c.width; x += B) {
            const size_t o = ((size_t)y * c.width + x) * 3 + ch;
            if ((c.params->geometry_needed &&
                 MP_CalcGeometryMethodOpacity(x, (int)y, c.width, c.height, c.regionSlot, c.params) < 0.001f) ||
                c.src[o] == 0) {
                c.dst[o] = c.src[o];
                continue;
            }
            deconvolvePixel(c, u, x, (int)y);
        }
}

void MP_DeconvolveBlendBackWorker(TaskFuncParams job) {
    const MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = 0; x < c.width; ++x) {
            const size_t o = ((size_t)y * c.width + x) * 3;
            const float s[3] = {c.src[o] * MP_SAMPLE_SCALE, c.src[o + 1] * MP_SAMPLE_SCALE,
                                c.src[o + 2] * MP_SAMPLE_SCALE};
            float e[3] = {c.dst[o] * MP_SAMPLE_SCALE, c.dst[o + 1] * MP_SAMPLE_SCALE, c.dst[o + 2] * MP_SAMPLE_SCALE};
            float w = 1.0f;
            if (c.params->geometry_needed)
                w = MP_CalcGeometryMethodOpacity(x, (int)y, c.width, c.height, c.regionSlot, c.params);
            float res[3] = {s[0], s[1], s[2]};
            if (w > 0.0f) {
                MP_BlendPixelWithOpacity(res, s, e, c.blendmode, c.opacity);
                if (w < 1.0f) MP_MixRGB(s, res, w);
            }
            for (int k = 0; k < 3; ++k) c.dst[o + k] = (u16)(res[k] * 65535.0f);
        }
}

namespace {

// Shapes the estimated kernel into integer weights; returns the number of cells kept.
int shapeKernel(int r, float g, float q) {
    float lo = 1.0f, hi = 0.0f;
    bool any = false;
    for (int ky = -r; ky <= r; ++ky)
        for (int kx = -r; kx <= r; ++kx) {
            const float K = g_kernel[ky + R0][kx + R0];
            if (K > 0.0f && K < 1.0f) lo = any ? std::min(lo, K) : K, any = true;
            hi = std::max(hi, K);
        }
    float range = hi - lo;
    if (!(range > 0.0f)) range = 1.0f;
    const float r2 = 2.0f * (float)r * (float)r;
    for (int ky = -r; ky <= r; ++ky)
        for (int kx = -r; kx <= r; ++kx) {
            float& K = g_kernel[ky + R0][kx + R0];
            // Cells below the smallest positive value (K <= 0) would give a power of a negative
            // number: they weigh nothing.
            K = powf(std::max(0.0f, (K - lo) / range), g);
            const float d = (float)(kx * kx + ky * ky) / r2;
            K *= 1.0f - d * d;
        }
    const float cells = (float)((2 * r + 1) * (2 * r + 1));
    float theta = 1.0f;
    for (int it = 0; it < 200; ++it) {
        theta *= 0.95f;
        int count = 0;
        for (int ky = -r; ky <= r; ++ky)
            for (int kx = -r; kx <= r; ++kx) count += g_kernel[ky + R0][kx + R0] >= theta;
        if ((float)count / cells >= q) break;
    }
    int kept = 0;
    float m = 0.0f;
    for (int ky = -r; ky <= r; ++ky) {
        float row = 0.0f;
        for (int kx = -r; kx <= r; ++kx) {
            float& K = g_kernel[ky + R0][kx + R0];
            if (!(K >= theta)) K = 0.0f;
            else ++kept;
            row += 255.0f * K;
        }
        m = std::max(m, row);
    }
    const float cap = 65535.0f - (float)(2 * r - 1);
    const float scale = m > cap ? cap / m : 1.0f;
    for (int ky = -r; ky <= r; ++ky) {
        int first = r, last = -r;
        for (int kx = -r; kx <= r; ++kx) {
            float& K = g_kernel[ky + R0][kx + R0];
            if (m > cap) K *= scale;
            const int w = (int)(255.0f * K);
            g_weights[ky + R0][kx + R0] = w;
            if (w > 0) {
                first = std::min(first, kx);
                last = std::max(last, kx);
            }
        }
        g_rowFirst[ky + R0] = first;
        g_rowLast[ky + R0] = last;
    }
    return kept;
}

int runRows(MP_TaskFunc worker, int rows, int bands, Params* params) {
    TaskFuncParams t{};
    t.params = params;
    t.context = &MP_KernelSharpenJob;
    return MP_RunBands(worker, t, rows, 1, 0, false, bands);
}

}  // namespace

namespace {

// The shake reduction on the luminance (rgb false) or on each colour channel by itself.
int runKernelSharpen(bool rgb, int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int T = std::max(1, MP_UI_GetThreadCount());
    const float* p0 = params->p[0];
    float z = 49.0f * p0[0] * params->previewscalingfactor + 1.0f;
    const float rho = 0.6f * params->p[3][0] + 0.2f;
    const float t = params->p[1][0];
    const float g = ((1.0f - t) * 3.0f + 1.0f) * 0.5f + 1.0f;
    const float q = 0.2f * params->p[4][0] * params->p[4][0] + 0.05f;
    const float A = params->p[5][0];
    const float n = params->p[6][0];
    int blendmode;
    float opacity;
    MP_FrameReadCombo(params, 7, &blendmode, &opacity);

    // Level plan: sizes trunc(z), z shrinking by rho while it stays at least 1.4; repeated sizes
    // are skipped and do not count. rho >= 1 would never end: the slider keeps it below.
    int N = 0, D = 0;
    {
        float zz = z;
        int prev = -1;
        do {
            const int s = (int)zz;
            zz *= rho;
            ++N;
            if (s >= 1 && s != prev) ++D;
            prev = s;
        } while (zz >= 1.4f && N < 1000);
    }
    const float stepStrength = D > 0 ? params->p[2][0] * 15.0f / (float)D : 0.0f;

    const size_t pixels = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, pixels * 4);
    if (!out) return MP_OUTOFMEMORY;
    u16* lum = static_cast<u16*>(scope.extra());
    u16* detail = lum + pixels;
    u16* presmoothed = nullptr;
    std::unique_ptr<u16[]> weightsImage;
    if (!rgb && MP_UI_GetSupersampling() > 0) {
        weightsImage.reset(new (std::nothrow) u16[pixels * 3]);
        presmoothed = weightsImage.get();
    }
    rc = MP_PrepareGeometrySets(width, height, 8, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;

    MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    c = MP_KernelSharpenContext{};
    c.width = width;
    c.height = height;
    c.noise = n;
    c.kernel = g_kernel;
    c.weights = g_weights;
    c.rowFirst = g_rowFirst;
    c.rowLast = g_rowLast;
    c.blendmode = blendmode;
    c.opacity = opacity;
    c.regionSlot = 8;
    c.params = params;
    if ((rc = runRows(MP_NoiseWeightTableWorker, 65536, T, params)) != MP_SUCCESS) return rc;

    // The levels work on the output block: in place each level refines the one before, with two
    // buffers every level starts again from the source. The source stays untouched until the end,
    // so it is also the picture the blend-back mixes with.
    const bool inPlace = src == dst;
    MP_MT_CopyRGB48(src, out, width, height);
    const u16* levelSource = inPlace ? out : src;
    MP_ReportKernelProgress(0.0f);
    // The colour form's deconvolution bands: more for large pictures (the result does not depend
    // on the count).
    const double P2 = (double)width * (double)height;
    const int B = !rgb ? T : (P2 < 2000000.0 ? T : (P2 < 5000000.0 ? 2 * T : 4 * T));
    const float z0 = z;

    // The luminance plane and the detail map depend only on the picture they are made from: they
    // are made again after a step changed that picture (in place, or the channel of the colour form).
    bool planesValid = false;
    for (int ch = rgb ? 0 : -1; ch < (rgb ? 3 : 0); ++ch) {
        c.channel = ch;
        planesValid = false;
        z = z0;
        int prev = -1, d = 0;
        for (int level = 0; level < N; ++level) {
            const int s = (int)z;
            z *= rho;
            if (s == prev) continue;
            prev = s;
            ++d;
            // The tables hold radii up to 50.
            const int r = std::min({std::max(s, 1), width / 4, height / 4, MP_KernelMaxRadius});
            if (r < 1) continue;  // too small a picture for a kernel
            if (!planesValid) {
                if (presmoothed) MP_PreSmoothImage(p0[0], levelSource, presmoothed, width, height, sb, db);
                // The colour form's plane is the channel as the level before left it.
                c.src = rgb ? out : levelSource;
                c.lumplane = lum;
                c.presmoothed = presmoothed;
                if ((rc = runRows(rgb ? MP_DeconvolveChannelPlaneWorker : MP_DeconvolveLumaWorker, height, T,
                                  params)) != MP_SUCCESS)
                    return rc;
                MP_MT_ShapeMask(0.5f, 0.0f, 1.0f, T, width, height, lum, detail, params);
                planesValid = true;
            }
            c.src = levelSource;
            std::memset(g_kernel, 0, sizeof g_kernel);
            c.radius = r;
            c.step = std::max(1, std::min(width, height) / MP_KernelSampleDivisor);
            c.type = t;
            c.detailplane = detail;
            if ((rc = runRows(MP_KernelEstimateWorker, 2 * r + 1, T, params)) != MP_SUCCESS) return rc;
            const int kept = shapeKernel(r, g, q);
            // A kernel with fewer than two cells (a constant picture) has nothing to deconvolve; a
            // step of strength 0 changes nothing either.
            if (kept < 2 || !(stepStrength > 0.0f)) continue;
            listCells(c);
            if (rgb || inPlace) planesValid = false;
            c.strength = stepStrength;
            c.artefacts = A;
            c.dst = out;
            const MP_TaskFunc worker = params->geometry_needed
                                           ? (rgb ? MP_DeconvolveChannelRegionWorker : MP_DeconvolveRegionWorker)
                                           : (rgb ? MP_DeconvolveChannelWorker : MP_DeconvolveWorker);
            const int P = std::max(2 * (height / (T * 64)), 1);
            for (int pass = 0; pass < P; ++pass) {
                if (MP_UI_GetAbort()) return MP_ABORTED;
                TaskFuncParams job{};
                job.params = params;
                job.context = &c;
                job.ystart = (u32)std::min((int)((float)pass / (float)P * (float)height), height);
                job.yend = (u32)std::min((int)((float)(pass + 1) / (float)P * (float)height), height);
                if (pass == P - 1) job.yend = (u32)height;
                if (job.yend <= job.ystart) continue;
                job.jobcount = (u32)B;
                for (int b = 0; b < B; ++b) {
                    job.jobindex = (u32)b;
                    MP_StartTask(worker, job);
                }
                MP_WaitForAllTasks();
                const float share = ((float)(d - 1) / (float)D) + (float)job.yend / (float)height / (float)D;
                MP_ReportKernelProgress(rgb ? ((float)ch + share) / 3.0f : share);
            }
        }
    }
    c.channel = -1;
    if (MP_UI_GetAbort()) return MP_ABORTED;

    if (MP_FrameNeedsFullMix(params, blendmode, opacity)) {
        c.src = src;
        c.dst = out;
        TaskFuncParams job{};
        job.params = params;
        job.context = &c;
        if ((rc = MP_RunBands(MP_DeconvolveBlendBackWorker, job, height, MP_PassesOf64Rows(height), 0, false)) !=
            MP_SUCCESS)
            return rc;
    }
    return MP_FrameFinish(MP_SUCCESS, out, dst, width, height);
}

}  // namespace

int MP_calcPixelKernelSharpen(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    return runKernelSharpen(false, width, height, src, dst, sb, db, params);
}

// Each channel corrected by itself. A picture below 4 pixels in width or height, or a constant
// channel, has no kernel: that channel stays as it was.
int MP_calcPixelKernelRGBSharpen(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    return runKernelSharpen(true, width, height, src, dst, sb, db, params);
}
