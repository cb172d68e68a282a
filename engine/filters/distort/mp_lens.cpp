// Lens correction and chromatic move: one lens model. Each output pixel is scaled about the
// picture's centre by a factor that depends on its distance from the position control,
// measured in units of the picture's shorter side.
#include <algorithm>
#include <bit>
#include <cmath>

#include "filters/distort/mp_distort.h"
#include "filters/distort/mp_distort_lanes.h"
#include "filters/distort/mp_distort_rows.h"
#include "framework/mp_frame_avx2.h"
#include "framework/mp_drivers.h"

namespace {

inline float signF(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// Scalars: the position (relative), the lens model's unit factors and per filter its own.
enum { CX, CY, UX, UY, STRENGTH, CURV, KLENS, KR, KG, KB };

void readLens(MP_FilterJobContext& c, const Params* p, int positionSlot) {
    const float W = (float)c.width, H = (float)c.height, m = std::min(W, H);
    c.f[CX] = p->p[positionSlot][0];
    c.f[CY] = p->p[positionSlot][1];
    c.f[UX] = W / m;
    c.f[UY] = H / m;
    c.f[10] = 1.0f / W;
    c.f[11] = 1.0f / H;
}

// Squared distance from the position in units of the shorter side.
inline void lensOffsets(const MP_FilterJobContext& c, int x, int y, float* dx, float* dy) {
    *dx = ((float)x * c.f[10] - c.f[CX]) * c.f[UX];
    *dy = ((float)y * c.f[11] - c.f[CY]) * c.f[UY];
}

// One channel by the 14-bit bilinear rule at (sx, sy), x0 = trunc(sx) inside the picture.
inline u16 sampleChannel(const MP_FilterJobContext& c, float sx, float sy, int ch) {
    const int W = (int)c.width, H = (int)c.height;
    const int x0 = (int)sx, y0 = (int)sy;
    const int x1 = std::min(x0 + 1, W - 1), y1 = std::min(y0 + 1, H - 1);
    const int fx = (int)((sx - (float)x0) * 16384.0f), fy = (int)((sy - (float)y0) * 16384.0f);
    auto P = [&](int x, int y) { return (int)c.source[((size_t)y * W + x) * 3 + ch]; };
    const int A = (P(x0, y1) * fy + P(x0, y0) * (16384 - fy)) >> 14;
    const int B = (P(x1, y1) * fy + P(x1, y0) * (16384 - fy)) >> 14;
    return (u16)((A * (16384 - fx) + B * fx) >> 14);
}

struct LensCorrection : MP_DistortDefaults {
    static constexpr int comboSlot = 2, regionSlot = 3;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        readLens(c, p, 1);
        const float ls = p->p[0][0];
        const float a = fabsf(ls - 0.5f) * 2.0f;
        const float u = powf(a, 0.5f) * signF(ls - 0.5f) * 0.5f + 0.5f;
        const float curvature = powf(fabsf(u - 0.5f) * 2.0f, 0.25f) * 9.5f;
        float k = 1.0f / (powf(fabsf(ls - 0.5f) * 2.0f, 4.0f) * 0.4f + 1.0f);
        if (ls > 0.5f) k = 1.0f / k;
        c.f[STRENGTH] = signF(ls - 0.5f);
        c.f[CURV] = 10.0f - curvature;  // r0
        c.f[KLENS] = k;
        return MP_SUCCESS;
    }
    static void pixel(const MP_FilterJobContext& c, int x, int y, u16 out[3]) {
        const float W = (float)c.width, H = (float)c.height, r0 = c.f[CURV];
        float dx, dy;
        lensOffsets(c, x, y, &dx, &dy);
        const float D = sqrtf(dx * dx + (dy * dy + r0 * r0));
        float f = c.f[STRENGTH] > 0.0f ? r0 / D : (c.f[STRENGTH] < 0.0f ? D / r0 : 1.0f);
        f = f * c.f[KLENS];
        const float sx = ((float)x - W * 0.5f) * f + W * 0.5f;
        const float sy = ((float)y - H * 0.5f) * f + H * 0.5f;
        // One pixel short of the usual bound: the sample's right and lower neighbours exist.
        if (sx >= 0.0f && sx < W - 1.0f && sy >= 0.0f && sy < H - 1.0f) {
            for (int ch = 0; ch < 3; ++ch) out[ch] = sampleChannel(c, sx, sy, ch);
        } else {
            out[0] = out[1] = out[2] = 0;
        }
    }
    // The positions of sixteen pixels, lane by lane in pixel's float order; a position past the
    // last row or column moves to -1, which the frame's rows leave black. Inside, the clamped
    // bilinear read gives sampleChannel's values (its right and lower neighbours exist).
    MP_DISTORT_AVX512 static bool map16(const MP_FilterJobContext& c, __m512 x, __m512 y, __m512* sx, __m512* sy) {
        const float W = (float)c.width, H = (float)c.height, r0 = c.f[CURV];
        const __m512 dx = _mm512_mul_ps(_mm512_sub_ps(_mm512_mul_ps(x, _mm512_set1_ps(c.f[10])), _mm512_set1_ps(c.f[CX])),
                                        _mm512_set1_ps(c.f[UX]));
        const __m512 dy = _mm512_mul_ps(_mm512_sub_ps(_mm512_mul_ps(y, _mm512_set1_ps(c.f[11])), _mm512_set1_ps(c.f[CY])),
                                        _mm512_set1_ps(c.f[UY]));
        const __m512 D = _mm512_sqrt_ps(_mm512_add_ps(
            _mm512_mul_ps(dx, dx), _mm512_add_ps(_mm512_mul_ps(dy, dy), _mm512_set1_ps(r0 * r0))));
        const __m512 vr0 = _mm512_set1_ps(r0);
        __m512 f = c.f[STRENGTH] > 0.0f   ? _mm512_div_ps(vr0, D)
                   : c.f[STRENGTH] < 0.0f ? _mm512_div_ps(D, vr0)
                                          : _mm512_set1_ps(1.0f);
        f = _mm512_mul_ps(f, _mm512_set1_ps(c.f[KLENS]));
        const __m512 hw = _mm512_set1_ps(W * 0.5f), hh = _mm512_set1_ps(H * 0.5f);
        __m512 px = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(x, hw), f), hw);
        const __m512 py = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(y, hh), f), hh);
        const __mmask16 inside = MP_DistortInside16(px, py, (int)c.width - 1, (int)c.height - 1);
        px = _mm512_mask_blend_ps(inside, _mm512_set1_ps(-1.0f), px);
        *sx = px;
        *sy = py;
        return true;
    }
    // The same for eight pixels.
    MP_DISTORT_AVX2 static bool map8(const MP_FilterJobContext& c, __m256 x, __m256 y, __m256* sx, __m256* sy) {
        const float W = (float)c.width, H = (float)c.height, r0 = c.f[CURV];
        const __m256 dx = _mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(x, _mm256_set1_ps(c.f[10])), _mm256_set1_ps(c.f[CX])),
                                        _mm256_set1_ps(c.f[UX]));
        const __m256 dy = _mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(y, _mm256_set1_ps(c.f[11])), _mm256_set1_ps(c.f[CY])),
                                        _mm256_set1_ps(c.f[UY]));
        const __m256 D = _mm256_sqrt_ps(_mm256_add_ps(
            _mm256_mul_ps(dx, dx), _mm256_add_ps(_mm256_mul_ps(dy, dy), _mm256_set1_ps(r0 * r0))));
        const __m256 vr0 = _mm256_set1_ps(r0);
        __m256 f = c.f[STRENGTH] > 0.0f   ? _mm256_div_ps(vr0, D)
                   : c.f[STRENGTH] < 0.0f ? _mm256_div_ps(D, vr0)
                                          : _mm256_set1_ps(1.0f);
        f = _mm256_mul_ps(f, _mm256_set1_ps(c.f[KLENS]));
        const __m256 hw = _mm256_set1_ps(W * 0.5f), hh = _mm256_set1_ps(H * 0.5f);
        const __m256 px = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(x, hw), f), hw);
        const __m256 py = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(y, hh), f), hh);
        const __m256 inside = MP_DistortInside8(px, py, (int)c.width - 1, (int)c.height - 1);
        *sx = _mm256_blendv_ps(_mm256_set1_ps(-1.0f), px, inside);
        *sy = py;
        return true;
    }
};

void chromaticFullWorker(TaskFuncParams job);

struct ChromaticMove : MP_DistortDefaults {
    static constexpr int comboSlot = 5, regionSlot = 6;
    static constexpr MP_TaskFunc fullWorker = chromaticFullWorker;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        readLens(c, p, 4);
        const float e = powf(p->p[0][0] + 0.001f, 0.125f);
        const float curvature = e * 8.0f;
        const float e2 = e * 8.0f * 0.125f;
        for (int ch = 0; ch < 3; ++ch) c.f[KR + ch] = (p->p[1 + ch][0] * 0.25f / e2 + 10.0f) - curvature;  // r_c
        return MP_SUCCESS;
    }
    static void pixel(const MP_FilterJobContext& c, int x, int y, u16 out[3]) {
        const int Wi = (int)c.width, Hi = (int)c.height;
        const float W = (float)Wi, H = (float)Hi;
        float dx, dy;
        lensOffsets(c, x, y, &dx, &dy);
        const float d2 = dx * dx + dy * dy;
        for (int ch = 0; ch < 3; ++ch) {
            const float r = c.f[KR + ch];
            const float f = r / sqrtf(r * r + d2);
            const float sx = ((float)x - W * 0.5f) * f + W * 0.5f;
            const float sy = ((float)y - H * 0.5f) * f + H * 0.5f;
            const int x0 = (int)sx, y0 = (int)sy;
            // f lies in (0, 1]: the position lies between the pixel and the centre, never left of 0.
            out[ch] = (sx >= 0.0f && sy >= 0.0f && x0 < Wi && y0 < Hi) ? sampleChannel(c, sx, sy, ch) : 0;
        }
    }
    // Channels whose radii have the same bits have the same positions: each such group is
    // sampled once, at its first channel's radius (a group of red and blue samples green too,
    // which green's own pass then overwrites).
    struct ChannelPass {
        int radius, from, to;
    };
    static int channelPasses(const MP_FilterJobContext& c, ChannelPass pass[3]) {
        const auto same = [&](int a, int b) {
            return std::bit_cast<u32>(c.f[KR + a]) == std::bit_cast<u32>(c.f[KR + b]);
        };
        if (same(0, 1) && same(1, 2)) return pass[0] = {0, 0, 3}, 1;
        if (same(0, 1)) return pass[0] = {0, 0, 2}, pass[1] = {2, 2, 3}, 2;
        if (same(1, 2)) return pass[0] = {0, 0, 1}, pass[1] = {1, 1, 3}, 2;
        if (same(0, 2)) return pass[0] = {0, 0, 3}, pass[1] = {1, 1, 2}, 2;
        return pass[0] = {0, 0, 1}, pass[1] = {1, 1, 2}, pass[2] = {2, 2, 3}, 3;
    }
// (GCC 12 takes the intrinsics' undefined pass-through vectors for uninitialised values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    // Rows [y0, y1) sixteen pixels at a time, each channel at its own positions, lane by lane in
    // pixel's float order; for 0 <= sx the bound x0 < W is sx < W, and the clamped read gives
    // sampleChannel's value (each pass's channels read by the distortions' sampler, from row windows
    // or paired loads where its lanes allow). The last W mod 16 pixels of a row go through pixel.
    MP_DISTORT_AVX512 static void rows16(const MP_FilterJobContext& c, u32 y0, u32 y1) {
        const int Wi = (int)c.width, Hi = (int)c.height;
        const float W = (float)Wi, H = (float)Hi;
        const __m512 lanes = MP_LaneIndexPs(), hw = _mm512_set1_ps(W * 0.5f), hh = _mm512_set1_ps(H * 0.5f);
        ChannelPass pass[3];
        const int passes = channelPasses(c, pass);
        for (u32 y = y0; y < y1; ++y) {
            u16* out = c.destination + (size_t)y * Wi * 3;
            float ignored, dyScalar;
            lensOffsets(c, 0, (int)y, &ignored, &dyScalar);
            const __m512 dy = _mm512_set1_ps(dyScalar);
            const __m512 offY = _mm512_set1_ps((float)y - H * 0.5f);
            int x = 0;
            for (; x + 16 <= Wi; x += 16) {
                const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)x), lanes);
                const __m512 dx = _mm512_mul_ps(
                    _mm512_sub_ps(_mm512_mul_ps(fx, _mm512_set1_ps(c.f[10])), _mm512_set1_ps(c.f[CX])),
                    _mm512_set1_ps(c.f[UX]));
                const __m512 d2 = _mm512_add_ps(_mm512_mul_ps(dx, dx), _mm512_mul_ps(dy, dy));
                const __m512 offX = _mm512_sub_ps(fx, hw);
                __m512i v[3];
                for (int k = 0; k < passes; ++k) {
                    const float r = c.f[KR + pass[k].radius];
                    const __m512 f = _mm512_div_ps(_mm512_set1_ps(r), _mm512_sqrt_ps(_mm512_add_ps(_mm512_set1_ps(r * r), d2)));
                    const __m512 sx = _mm512_add_ps(_mm512_mul_ps(offX, f), hw);
                    const __m512 sy = _mm512_add_ps(_mm512_mul_ps(offY, f), hh);
                    MP_DistortSample16(sx, sy, Wi, Hi, c.source, MP_DistortInside16(sx, sy, Wi, Hi), v, pass[k].from,
                                       pass[k].to);
                }
                MP_StoreRGB48x16(out + (size_t)x * 3, v[0], v[1], v[2]);
            }
            for (; x < Wi; ++x) pixel(c, x, (int)y, out + (size_t)x * 3);
        }
    }
#pragma GCC diagnostic pop
    // rows16 eight pixels at a time with AVX2 (each pass's positions sampled by MP_DistortSampleLanes8,
    // its channels kept; a block it declines goes through pixel).
    MP_DISTORT_AVX2 static void rows8(const MP_FilterJobContext& c, u32 y0, u32 y1) {
        const int Wi = (int)c.width, Hi = (int)c.height;
        const float W = (float)Wi, H = (float)Hi;
        const __m256 lanes = MP_LaneIndex8(), hw = _mm256_set1_ps(W * 0.5f), hh = _mm256_set1_ps(H * 0.5f);
        const int end = MP_DistortFits8(Wi, Hi) ? Wi & ~7 : 0;
        ChannelPass pass[3];
        const int passes = channelPasses(c, pass);
        for (u32 y = y0; y < y1; ++y) {
            u16* out = c.destination + (size_t)y * Wi * 3;
            float ignored, dyScalar;
            lensOffsets(c, 0, (int)y, &ignored, &dyScalar);
            const __m256 dy = _mm256_set1_ps(dyScalar);
            const __m256 offY = _mm256_set1_ps((float)y - H * 0.5f);
            int x = 0;
            for (; x < end; x += 8) {
                const __m256 fx = _mm256_add_ps(_mm256_set1_ps((float)x), lanes);
                const __m256 dx = _mm256_mul_ps(
                    _mm256_sub_ps(_mm256_mul_ps(fx, _mm256_set1_ps(c.f[10])), _mm256_set1_ps(c.f[CX])),
                    _mm256_set1_ps(c.f[UX]));
                const __m256 d2 = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
                const __m256 offX = _mm256_sub_ps(fx, hw);
                __m256i v[3];
                bool lanesDone = true;
                for (int k = 0; k < passes && lanesDone; ++k) {
                    const float r = c.f[KR + pass[k].radius];
                    const __m256 f =
                        _mm256_div_ps(_mm256_set1_ps(r), _mm256_sqrt_ps(_mm256_add_ps(_mm256_set1_ps(r * r), d2)));
                    const __m256 sx = _mm256_add_ps(_mm256_mul_ps(offX, f), hw);
                    const __m256 sy = _mm256_add_ps(_mm256_mul_ps(offY, f), hh);
                    __m256i w[3];
                    lanesDone = MP_DistortSampleLanes8(c.source, Wi, Hi, sx, sy, w);
                    for (int ch = pass[k].from; ch < pass[k].to; ++ch) v[ch] = w[ch];
                }
                if (lanesDone) MP_Avx2StoreRGB48(out + (size_t)x * 3, v[0], v[1], v[2]);
                else
                    for (int k = x; k < x + 8; ++k) pixel(c, k, (int)y, out + (size_t)k * 3);
            }
            for (; x < Wi; ++x) pixel(c, x, (int)y, out + (size_t)x * 3);
        }
    }
};

// The chromatic move's plain rows: sixteen pixels at a time with AVX-512, eight with AVX2 (and
// the level limit's leave), else pixel by pixel.
void chromaticPlainWorker(TaskFuncParams job) {
    const MP_SimdLevel level = MP_SimdLevelInUse();
    if (level == MP_SimdLevel::AVX2) {
        ChromaticMove::rows8(*static_cast<const MP_FilterJobContext*>(job.context), job.ystart, job.yend);
        return;
    }
    if (level != MP_SimdLevel::AVX512) {
        MP_DistortPlainWorker<ChromaticMove>(job);
        return;
    }
    ChromaticMove::rows16(*static_cast<const MP_FilterJobContext*>(job.context), job.ystart, job.yend);
}

// The mixing rows without regions on AVX2: each row's moved layer from rows8 into the
// destination row, then MP_BlendPixelWithOpacity of source and layer eight pixels at a time for
// no mode and the maximum mode (the operations of the per-pixel mix in its order), pixel by pixel
// for the other modes and after the last whole eight.
MP_DISTORT_AVX2 void chromaticMixRows8(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const size_t W = c.width;
    const bool lanes = c.blendMode <= 0 || c.blendMode == 1;
    const float o = c.opacity;
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE), keep = _mm256_set1_ps(1.0f - o), take = _mm256_set1_ps(o);
    for (u32 y = y0; y < y1; ++y) {
        ChromaticMove::rows8(c, y, y + 1);
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        size_t x = 0;
        if (lanes)
            for (; x + 8 <= W; x += 8) {
                __m256i a[3], b[3];
                MP_Avx2LoadRGB48(in + 3 * x, &a[0], &a[1], &a[2]);
                MP_Avx2LoadRGB48(out + 3 * x, &b[0], &b[1], &b[2]);
                for (int k = 0; k < 3; ++k) {
                    const __m256 base = _mm256_mul_ps(_mm256_cvtepi32_ps(a[k]), scale);
                    __m256 r = _mm256_mul_ps(_mm256_cvtepi32_ps(b[k]), scale);
                    if (c.blendMode == 1) r = MP_Avx2MaxF(base, r);
                    if (o < 1.0f) r = _mm256_add_ps(_mm256_mul_ps(keep, base), _mm256_mul_ps(take, r));
                    b[k] = MP_Avx2Sample(r);
                }
                MP_Avx2StoreRGB48(out + 3 * x, b[0], b[1], b[2]);
            }
        for (; x < W; ++x) {
            const u16* s = in + 3 * x;
            u16* d = out + 3 * x;
            const float base[3] = {s[0] * MP_SAMPLE_SCALE, s[1] * MP_SAMPLE_SCALE, s[2] * MP_SAMPLE_SCALE};
            float layer[3] = {d[0] * MP_SAMPLE_SCALE, d[1] * MP_SAMPLE_SCALE, d[2] * MP_SAMPLE_SCALE};
            float result[3];
            MP_BlendPixelWithOpacity(result, base, layer, c.blendMode, c.opacity);
            for (int k = 0; k < 3; ++k) d[k] = (u16)(result[k] * 65535.0f);
        }
    }
}

// The chromatic move's mixing rows: with AVX2 and no regions the layer in lanes (the output
// block is not the source, so the layer may pass through the destination row), else
// MP_DistortRegionWorker.
void chromaticFullWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && !c.params->geometry_needed && c.destination != c.source) {
        chromaticMixRows8(c, job.ystart, job.yend);
        return;
    }
    MP_DistortRegionWorker<ChromaticMove>(job);
}

}  // namespace

int MP_calcPixelLensCorrection(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return MP_RunRowDistortion<LensCorrection>(width, height, src, dst, params,
                                               MP_DistortPlainWorkerWide<LensCorrection>);
}

int MP_calcPixelChromaticMove(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return MP_RunRowDistortion<ChromaticMove>(width, height, src, dst, params, chromaticPlainWorker);
}
