// Oil painting: an order-selective mean. A pixel at the bright or the dark end of the brightness
// order of its circular window (sampled on a lattice of the loop step) takes the window's mean
// colour; a pixel in the middle of the order keeps its colour, so contours survive while
// textured areas turn into flat patches of paint.
#include <algorithm>
#include <immintrin.h>

#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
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

// Window sums of the pixels x .. x + 8 B - 1 of row y (all inside the row; windows of fewer than
// 65536 samples): the colour sums (exact in 32 bits) into sums[k][i], the sample count into n[i]
// and how many samples are darker than S0[i] into darker[i]. The lanes share the lattice of
// columns; a sample column outside the row is left out (or wrapped on a panorama) lane by lane,
// as the per-pixel loop does, where a run of eight crosses an end of the row (Edge: blocks whose
// windows may reach past the row's ends, else none does). The colour sums add
// the interleaved samples of eight pixels as they lie (24 lanes in three vectors) and are taken
// apart once at the end.
template <int B, bool Edge>
__attribute__((target("avx2"))) void oilWindow8(const MP_FilterJobContext& c, int x, int y, int dy0, int dyEnd,
                                                const i32* S0, u32 (*sums)[16], i32* n, i32* darker) {
    const int W = (int)c.width, s = c.i[1];
    const bool pano = c.i[2] != 0;
    const i16* lx = c.params->lx;
    const u32* T = g_oilBrightness;
    __m256i acc[B][3], dark[B], cnt[B], s0[B];
    const __m256i one = _mm256_set1_epi32(1);
    for (int b = 0; b < B; ++b) {
        acc[b][0] = acc[b][1] = acc[b][2] = dark[b] = cnt[b] = _mm256_setzero_si256();
        s0[b] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S0 + 8 * b));
    }
    for (int dy = dy0; dy <= dyEnd; dy += s) {
        const int hw = lx[500 + dy];
        const size_t row = (size_t)(y + dy) * W;
        for (int dx = -hw; dx <= hw; dx += s) {
            for (int b = 0; b < B; ++b) {
                const int lo = x + 8 * b + dx;
                if (!Edge || (lo >= 0 && lo + 7 < W)) {
                    const size_t i = row + (size_t)lo;
                    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(T + i));
                    dark[b] = _mm256_sub_epi32(dark[b], _mm256_cmpgt_epi32(s0[b], t));
                    cnt[b] = _mm256_add_epi32(cnt[b], one);
                    const u16* q = c.source + i * 3;
                    for (int k = 0; k < 3; ++k)
                        acc[b][k] = _mm256_add_epi32(
                            acc[b][k],
                            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 8 * k))));
                    continue;
                }
                if (!pano && (lo + 7 < 0 || lo >= W)) continue;
                // The run crosses an end of the row: lane by lane, a column outside adds nothing
                // (and is never darker) unless it wraps.
                alignas(32) i32 t[8], in[8];
                alignas(32) u16 q[24];
                for (int l = 0; l < 8; ++l) {
                    int p = lo + l;
                    if (pano) p = MP_FrameColumn(p, W, true);
                    const bool inside = p >= 0 && p < W;
                    const size_t i = row + (size_t)(inside ? p : 0);
                    t[l] = inside ? (i32)T[i] : 0x7FFFFFFF;
                    in[l] = inside;
                    for (int k = 0; k < 3; ++k) q[3 * l + k] = inside ? c.source[i * 3 + k] : 0;
                }
                dark[b] = _mm256_sub_epi32(
                    dark[b], _mm256_cmpgt_epi32(s0[b], _mm256_load_si256(reinterpret_cast<const __m256i*>(t))));
                cnt[b] = _mm256_add_epi32(cnt[b], _mm256_load_si256(reinterpret_cast<const __m256i*>(in)));
                for (int k = 0; k < 3; ++k)
                    acc[b][k] = _mm256_add_epi32(
                        acc[b][k], _mm256_cvtepu16_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(q + 8 * k))));
            }
        }
    }
    for (int b = 0; b < B; ++b) {
        alignas(32) u32 v[24];
        for (int k = 0; k < 3; ++k) _mm256_store_si256(reinterpret_cast<__m256i*>(v + 8 * k), acc[b][k]);
        for (int j = 0; j < 8; ++j)
            for (int k = 0; k < 3; ++k) sums[k][8 * b + j] = v[3 * j + k];
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(n + 8 * b), cnt[b]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(darker + 8 * b), dark[b]);
    }
}

// Pixels j .. j + 7 of a block (source in, output out) without blend: the window mean where the
// pixel lies at the bright or the dark end of its window's order, else the pixel; as the per-pixel
// code, the sums converted to float exactly rounded (each below 2^32: both 16-bit halves exact).
__attribute__((target("avx2"))) void oilMean8(const u32 (*sums)[16], const i32* n, const i32* darker, int j,
                                              const u16* in, u16* out) {
    const __m256i nv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(n + j));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(darker + j));
    const __m256i low = _mm256_srli_epi32(nv, 2);
    const __m256i three = _mm256_srli_epi32(_mm256_mullo_epi32(nv, _mm256_set1_epi32(3)), 2);
    // n > 0 and (darker >= 3n / 4 or darker <= n / 4)
    const __m256i ends = _mm256_or_si256(_mm256_xor_si256(_mm256_cmpgt_epi32(three, dv), _mm256_set1_epi32(-1)),
                                         _mm256_xor_si256(_mm256_cmpgt_epi32(dv, low), _mm256_set1_epi32(-1)));
    const __m256i mean = _mm256_and_si256(_mm256_cmpgt_epi32(nv, _mm256_setzero_si256()), ends);
    const __m256 q = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(nv));
    const __m256i low16 = _mm256_set1_epi32(0xFFFF);
    const __m256 two16 = _mm256_set1_ps(65536.0f);
    __m256i px[3];
    MP_Avx2LoadRGB48(in, &px[0], &px[1], &px[2]);
    for (int k = 0; k < 3; ++k) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums[k] + j));
        const __m256 f = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(v, 16)), two16),
                                       _mm256_cvtepi32_ps(_mm256_and_si256(v, low16)));
        px[k] = _mm256_blendv_epi8(px[k], _mm256_cvttps_epi32(_mm256_mul_ps(f, q)), mean);
    }
    MP_Avx2StoreRGB48(out, px[0], px[1], px[2]);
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
    i32 blockN[kBlock], blockDarker[kBlock], blockS0[kBlock];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        int dy0 = -r;
        if (y - r < 0) dy0 = pano ? -y : -r + ((r - y + s - 1) / s) * s;
        const int dyEnd = std::min(r, H - 1 - y);
        // Rows of at least eight pixels whose windows have fewer than 65536 samples go eight lanes
        // at a time (the last block of a row ends at the row's end).
        // Blocks inside [reach, W - reach) have no window past the row's ends.
        bool vector = false;
        int reach = 0;
        if (g_oilBrightness && W >= 8) {
            int most = 0;
            for (int dy = dy0; dy <= dyEnd; dy += s) {
                const int hw = lx[500 + dy];
                reach = std::max(reach, hw);
                if (hw >= 0) most += 2 * hw / s + 1;
            }
            vector = most < 65536;
        }
        int bx = 0, bn = 0;  // the pixels [bx, bx + bn) have their window sums in the block arrays
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            if (vector && x >= bx + bn) {
                bn = x + kBlock <= W ? kBlock : 8;
                bx = std::min(x, W - bn);
                const u16* p = c.source + ((size_t)y * W + bx) * 3;
                for (int j = 0; j < bn; ++j, p += 3)
                    blockS0[j] = Full ? (int)((p[0] * MP_SAMPLE_SCALE + p[1] * MP_SAMPLE_SCALE + p[2] * MP_SAMPLE_SCALE) *
                                              65535.0f)
                                      : (int)p[0] + p[1] + p[2];
                const bool edge = bx < reach || bx + bn > W - reach;
                if (bn == kBlock) {
                    if (edge) oilWindow8<2, true>(c, bx, y, dy0, dyEnd, blockS0, blockSums, blockN, blockDarker);
                    else oilWindow8<2, false>(c, bx, y, dy0, dyEnd, blockS0, blockSums, blockN, blockDarker);
                } else {
                    if (edge) oilWindow8<1, true>(c, bx, y, dy0, dyEnd, blockS0, blockSums, blockN, blockDarker);
                    else oilWindow8<1, false>(c, bx, y, dy0, dyEnd, blockS0, blockSums, blockN, blockDarker);
                }
            }
            if (!Full && vector && (x - bx) % 8 == 0 && x + 8 <= bx + bn) {
                oilMean8(blockSums, blockN, blockDarker, x - bx, in, out);
                x += 7, in += 21, out += 21;
                continue;
            }
            const float cs[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && g <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(cs[k] * 65535.0f);
                continue;
            }
            u64 sum[3] = {0, 0, 0};
            int n = 0, darker = 0;
            if (vector) {
                for (int k = 0; k < 3; ++k) sum[k] = blockSums[k][x - bx];
                n = blockN[x - bx], darker = blockDarker[x - bx];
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
