// Oil painting: an order-selective mean. A pixel at the bright or the dark end of the brightness
// order of its circular window (sampled on a lattice of the loop step) takes the window's mean
// colour; a pixel in the middle of the order keeps its colour, so contours survive while
// textured areas turn into flat patches of paint.
#include <algorithm>
#include <immintrin.h>

#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "filters/frame/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

// The brightness plane r + g + b of the source while the eight-lane windows run, else null.
const u32* g_oilBrightness = nullptr;

void oilBrightnessWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    u32* T = const_cast<u32*>(g_oilBrightness);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u32* t = T + (size_t)y * W;
        for (size_t x = 0; x < W; ++x) t[x] = (u32)in[3 * x] + in[3 * x + 1] + in[3 * x + 2];
    }
}

// Window sums of the pixels x .. x + 8 B - 1 of row y, whose windows lie inside the row and have
// fewer than 65536 samples: the colour sums (exact in 32 bits) into sums[k][i] and how many
// samples are darker than S0[i] into darker[i]. The colour sums add the interleaved samples of
// eight pixels as they lie (24 lanes in three vectors) and are taken apart once at the end.
template <int B>
__attribute__((target("avx2"))) void oilWindow8(const MP_FilterJobContext& c, int x, int y, int dy0, int dyEnd,
                                                const i32* S0, u32 (*sums)[16], i32* darker) {
    const int W = (int)c.width, s = c.i[1];
    const i16* lx = c.params->lx;
    const u32* T = g_oilBrightness;
    __m256i acc[B][3], dark[B], s0[B];
    for (int b = 0; b < B; ++b) {
        acc[b][0] = acc[b][1] = acc[b][2] = dark[b] = _mm256_setzero_si256();
        s0[b] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S0 + 8 * b));
    }
    for (int dy = dy0; dy <= dyEnd; dy += s) {
        const int hw = lx[500 + dy];
        const size_t row = (size_t)(y + dy) * W + x;
        for (int dx = -hw; dx <= hw; dx += s) {
            const size_t i = row + (size_t)dx;
            for (int b = 0; b < B; ++b) {
                const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(T + i + 8 * b));
                dark[b] = _mm256_sub_epi32(dark[b], _mm256_cmpgt_epi32(s0[b], t));
                const u16* q = c.source + (i + 8 * b) * 3;
                for (int k = 0; k < 3; ++k)
                    acc[b][k] = _mm256_add_epi32(
                        acc[b][k], _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 8 * k))));
            }
        }
    }
    for (int b = 0; b < B; ++b) {
        alignas(32) u32 v[24];
        for (int k = 0; k < 3; ++k) _mm256_store_si256(reinterpret_cast<__m256i*>(v + 8 * k), acc[b][k]);
        for (int j = 0; j < 8; ++j)
            for (int k = 0; k < 3; ++k) sums[k][8 * b + j] = v[3 * j + k];
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(darker + 8 * b), dark[b]);
    }
}

// Context: i[0] radius r, i[1] step s, i[2] panorama.
template <bool Full>
void oilWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const int r = c.i[0], s = c.i[1];
    const bool pano = c.i[2] != 0;
    const i16* lx = c.params->lx;
    constexpr int kBlock = 16;
    u32 blockSums[3][kBlock];
    i32 blockDarker[kBlock], blockS0[kBlock];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        int dy0 = -r;
        if (y - r < 0) dy0 = pano ? -y : -r + ((r - y + s - 1) / s) * s;
        const int dyEnd = std::min(r, H - 1 - y);
        // Columns [vx0, vx1) have windows inside the row (no clipping, no wrap) of windowN samples:
        // there, while windowN < 65536, the window sums go eight lanes at a time.
        int vx0 = W, vx1 = 0, windowN = 0;
        if (g_oilBrightness) {
            int reach = 0;
            for (int dy = dy0; dy <= dyEnd; dy += s) {
                const int hw = lx[500 + dy];
                reach = std::max(reach, hw);
                if (hw >= 0) windowN += 2 * hw / s + 1;
            }
            if (windowN < 65536) vx0 = reach, vx1 = W - reach;
        }
        int bx = 0, bn = 0;  // the pixels [bx, bx + bn) have their window sums in the block arrays
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            if (x == vx0 && x + 8 <= vx1) {
                bn = x + kBlock <= vx1 ? kBlock : 8;
                for (int j = 0; j < bn; ++j) {
                    const u16* p = in + 3 * j;
                    blockS0[j] = Full ? (int)((p[0] * MP_SAMPLE_SCALE + p[1] * MP_SAMPLE_SCALE + p[2] * MP_SAMPLE_SCALE) *
                                              65535.0f)
                                      : (int)p[0] + p[1] + p[2];
                }
                if (bn == kBlock) oilWindow8<2>(c, x, y, dy0, dyEnd, blockS0, blockSums, blockDarker);
                else oilWindow8<1>(c, x, y, dy0, dyEnd, blockS0, blockSums, blockDarker);
                bx = x, vx0 += bn;
            }
            const float cs[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && g <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(cs[k] * 65535.0f);
                continue;
            }
            u64 sum[3] = {0, 0, 0};
            int n = 0, darker = 0;
            if (x < bx + bn) {
                for (int k = 0; k < 3; ++k) sum[k] = blockSums[k][x - bx];
                n = windowN, darker = blockDarker[x - bx];
            } else {
                const int S0 = Full ? (int)((cs[0] + cs[1] + cs[2]) * 65535.0f) : (int)in[0] + in[1] + in[2];
                for (int dy = dy0; dy <= dyEnd; dy += s) {
                    const int hw = lx[500 + dy];
                    const u16* row = c.source + (size_t)(y + dy) * W * 3;
                    int dx = -hw, dxEnd = hw;
                    if (!pano) {
                        if (x - hw < 0) dx = -hw + ((hw - x + s - 1) / s) * s;
                        dxEnd = std::min(hw, W - 1 - x);
                    }
                    for (; dx <= dxEnd; dx += s) {
                        const u16* q = row + (size_t)(pano ? MP_FrameColumn(x + dx, W, true) : x + dx) * 3;
                        sum[0] += q[0];
                        sum[1] += q[1];
                        sum[2] += q[2];
                        darker += (int)q[0] + q[1] + q[2] < S0;
                        ++n;
                    }
                }
            }
            // A window without a sample (a coarse lattice on a tiny image) keeps the pixel.
            const bool mean = n > 0 && (darker >= (3 * n) / 4 || darker <= n / 4);
            if (!Full) {
                if (mean) {
                    const float q = 1.0f / (float)n;
                    for (int k = 0; k < 3; ++k) out[k] = (u16)((float)sum[k] * q);
                } else {
                    out[0] = in[0], out[1] = in[1], out[2] = in[2];
                }
                continue;
            }
            float f[3] = {cs[0], cs[1], cs[2]};
            if (mean) {
                const float q = MP_SAMPLE_SCALE / (float)n;
                for (int k = 0; k < 3; ++k) f[k] = (float)sum[k] * q;
            }
            MP_FrameFinalMix(cs, f, 1.0f, g, c);
            for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
        }
    }
}

}  // namespace

int MP_calcPixelOilpaint(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int r0 = std::clamp((int)(params->p[0][0] * 500.0f * params->previewscalingfactor *
                                    params->unit_kernel_multiplier),
                              0, 500);
    const int s = std::max(1, params->loopstep + r0 / std::max(1, (int)params->cpu_loopstep_mulitplier));
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 2;
    c.curveSlot = -1;
    c.i[0] = std::max(r0 - r0 % s, 1);
    c.i[1] = s;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    MP_FrameReadCombo(params, 1, &c.blendMode, &c.opacity);
    // The eight-lane windows compare the brightness sums of a plane made once.
    const bool vector = MP_SimdLevelInUse() >= MP_SimdLevel::AVX2;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, vector ? (size_t)width * (size_t)height * sizeof(u32) : 0);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 2, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    g_oilBrightness = vector ? static_cast<const u32*>(scope.extra()) : nullptr;
    if (vector && (rc = MP_FrameOnePass(oilBrightnessWorker, params, height)) != MP_SUCCESS) {
        g_oilBrightness = nullptr;
        return rc;
    }
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    rc = MP_FrameRowPassesFinish(full ? oilWorker<true> : oilWorker<false>, params, out, dst, width, height, 1);
    g_oilBrightness = nullptr;
    return rc;
}
