// Micro-structure of the film types: a set of seven grey textures (neutral and six hue sectors),
// each sampled at three scales, changes the HSV value of every pixel, weighted by its saturation
// and hue, its brightness and its local contrast. Hue and saturation stay; flat areas get
// nothing.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_simd_level.h"
#include "filters/frame/mp_frame.h"
#include "filters/frame/mp_frame_wide.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kLayers = 7;
// Scale multipliers per layer: neutral, red, yellow, green, cyan, blue, magenta.
constexpr float kMultipliers[kLayers][3] = {{1.01f, 0.43f, 2.71f}, {0.97f, 0.59f, 2.93f}, {1.07f, 0.53f, 2.77f},
                                            {1.03f, 0.47f, 2.63f}, {0.89f, 0.37f, 3.13f}, {1.09f, 0.31f, 2.91f},
                                            {1.13f, 0.61f, 3.07f}};

// The textures of the running set (one engine operation at a time).
const u8* g_layers[kLayers];

// Weight of hue layer k (1..6) at hue H in degrees; 0 outside its open window.
inline float hueWeight(int k, float H) {
    if (k == 1) {
        if (H < 55.0f) return 1.0f - H / 55.0f;
        if (H > 305.0f) return 1.0f - (360.0f - H) / 55.0f;
        return 0.0f;
    }
    const float centre = 60.0f * (float)(k - 1);
    if (H <= centre - 55.0f || H >= centre + 55.0f) return 0.0f;
    return 1.0f - std::fabs(centre - H) / 55.0f;
}

inline float grey(const u16* p) { return ((float)p[0] * MP_SAMPLE_SCALE + (float)p[1] * MP_SAMPLE_SCALE +
                                          (float)p[2] * MP_SAMPLE_SCALE) / 3.0f; }

// Context: f[0] overall strength A, f[1] texture step t, f[2..8] layer strengths, i[0] texture
// width, i[1] texture height.

// The per-pixel terms before the texture reads: hue in degrees, saturation, value, the contrast
// weight kc and each layer's weight (-1: the layer adds nothing to this pixel).
struct MicroPixel {
    float Hd, sat, val, kc;
    float w[kLayers];
};

inline void microPixel(const MP_FilterJobContext& c, const u16* in, int x, int y, MicroPixel* m) {
    const int W = (int)c.width, H = (int)c.height;
    const float A = c.f[0];
    const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
    const float g0 = grey(in);
    const int xs[3] = {std::max(x - 1, 0), x, std::min(x + 1, W - 1)};
    const int ys[3] = {std::max(y - 1, 0), y, std::min(y + 1, H - 1)};
    float sq = 0.0f;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1) continue;
            const float d = grey(c.source + ((size_t)ys[j] * W + xs[i]) * 3) - g0;
            sq += d * d;
        }
    const float sd = sqrtf(sq / 8.0f);
    m->kc = sqrtf(std::max(0.0f, 1.0f - 2.0f * std::fabs(0.5f - sd)));
    float hh;
    MP_RGBToHSV(s[0], s[1], s[2], &hh, &m->sat, &m->val);
    m->Hd = 360.0f * hh;
    const bool active = m->kc > 0.0f && m->val > 0.0f && A > 0.0f;
    for (int k = 0; k < kLayers; ++k) {
        m->w[k] = -1.0f;
        if (!active || c.f[2 + k] == 0.0f) continue;
        if (k == 0) {
            m->w[k] = 1.0f - powf(m->sat, 0.125f);
        } else {
            const float w = hueWeight(k, m->Hd);
            if (w >= 0.001f) m->w[k] = w * sqrtf(m->sat);
        }
    }
}

// Layer k's three texture reads at (x, y), summed and offset: -98304 + the three samples.
inline int microLayerSample(const MP_FilterJobContext& c, int k, int x, int y) {
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float t = c.f[1];
    const float u0 = (float)W * 0.5f * (float)tw * t, v0 = (float)H * 0.5f * (float)th * t;
    int n = -98304;
    for (int m = 0; m < 3; ++m) {
        const float u = (float)x * (float)tw * t * kMultipliers[k][m] - u0;
        const float v = (float)y * (float)th * t * kMultipliers[k][m] - v0;
        n += MP_SampleBilinearGreen8WrapToInt(u, v, tw, th, g_layers[k]);
    }
    return n;
}

// The output pixel from the terms and the layers' sum.
template <bool Full>
inline void microFinish(const MP_FilterJobContext& c, const u16* in, const MicroPixel& m, float sum, float g,
                        u16* out) {
    const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
    const float val = m.val;
    const float delta = sum * sqrtf(val) * m.kc * MP_SAMPLE_SCALE;
    const float val1 = val + delta;
    const float q = sqrtf(std::fabs(val1 - val));
    const float val3 = MP_ClampF((1.0f - q) * val1 + q * val, 0.0f, 1.0f);
    float f[3];
    MP_HSVToRGB(m.Hd / 360.0f, m.sat, val3, &f[0], &f[1], &f[2]);
    if (Full) MP_FrameFinalMix(s, f, 1.0f, g, c);
    for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(f[k]) * 65535.0f);
}

template <bool Full>
void microWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const float A = c.f[0];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && g <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(in[k] * MP_SAMPLE_SCALE * 65535.0f);
                continue;
            }
            MicroPixel m;
            microPixel(c, in, x, y, &m);
            float sum = 0.0f;
            for (int k = 0; k < kLayers; ++k)
                if (m.w[k] >= 0.0f) sum += (float)microLayerSample(c, k, x, y) * m.w[k] * A * c.f[2 + k];
            microFinish<Full>(c, in, m, sum, g, out);
        }
    }
}

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// The plain rows with the texture reads sixteen pixels at a time: per row the pixels' terms,
// then layer by layer the reads of the pixels that use the layer (each pixel's sum grows in
// layer order, as in microWorker), then the output pixels.
MP_SAMPLER_AVX512 void microRows16(const MP_FilterJobContext& c, int y0, int y1) {
    using namespace mp_sampler_detail;
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float A = c.f[0], t = c.f[1];
    const float u0 = (float)W * 0.5f * (float)tw * t, v0 = (float)H * 0.5f * (float)th * t;
    thread_local std::vector<MicroPixel> terms;
    thread_local std::vector<float> sums;
    terms.resize((size_t)W);
    sums.resize((size_t)W);
    const __m512 lanes = _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const int blocks = W / 16 * 16;
    for (int y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x) {
            microPixel(c, in + (size_t)x * 3, x, y, &terms[x]);
            sums[x] = 0.0f;
        }
        for (int k = 0; k < kLayers; ++k) {
            const float strength = c.f[2 + k];
            if (strength == 0.0f || A <= 0.0f) continue;
            int ty0[3], ty1[3], tfy[3];
            for (int m = 0; m < 3; ++m) {
                const float v = (float)y * (float)th * t * kMultipliers[k][m] - v0;
                wrapPair(v, th, &ty0[m], &ty1[m], &tfy[m]);
            }
            const __m512 vu0 = _mm512_set1_ps(u0);
            // The layer's weights of sixteen pixels: stride of one MicroPixel.
            const __m512i wIndex = _mm512_mullo_epi32(lane, _mm512_set1_epi32((int)(sizeof(MicroPixel) / 4)));
            for (int x = 0; x < blocks; x += 16) {
                const __m512 w = _mm512_i32gather_ps(wIndex, &terms[x].w[k], 4);
                const __mmask16 used = _mm512_cmp_ps_mask(w, _mm512_setzero_ps(), _CMP_GE_OQ);
                if (!used) continue;
                const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)x), lanes);
                __m512i n = _mm512_set1_epi32(-98304);
                for (int m = 0; m < 3; ++m) {
                    // (float)x x tw x t x multiplier - u0, in that order.
                    const __m512 u = _mm512_sub_ps(
                        _mm512_mul_ps(_mm512_mul_ps(_mm512_mul_ps(fx, _mm512_set1_ps((float)tw)), _mm512_set1_ps(t)),
                                      _mm512_set1_ps(kMultipliers[k][m])),
                        vu0);
                    n = _mm512_add_epi32(n, MP_SampleGreen8WrapRow16(g_layers[k], tw, u, ty0[m], ty1[m], tfy[m]));
                }
                const __m512 add = _mm512_mul_ps(
                    _mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(n), w), _mm512_set1_ps(A)), _mm512_set1_ps(strength));
                const __m512 sum = _mm512_loadu_ps(&sums[x]);
                _mm512_storeu_ps(&sums[x], _mm512_mask_add_ps(sum, used, sum, add));
            }
            for (int x = blocks; x < W; ++x)
                if (terms[x].w[k] >= 0.0f)
                    sums[x] += (float)microLayerSample(c, k, x, y) * terms[x].w[k] * A * strength;
        }
        for (int x = 0; x < W; ++x) microFinish<false>(c, in + (size_t)x * 3, terms[x], sums[x], 1.0f, out + (size_t)x * 3);
    }
}
#pragma GCC diagnostic pop


}  // namespace

int MP_calcPixelAddMicroStructure(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int b = MP_FrameTypSlot(params, 1000, 55.0f);
    // Every slot of the set must hold an 8-bit RGB texture of the first slot's size; a slot that
    // does not counts as empty (the workers read all seven with one size).
    const int tw = MP_GetTextureWidth(b), th = MP_GetTextureHeight(b);
    for (int k = 0; k < kLayers; ++k) {
        const int slot = b + k;
        g_layers[k] = static_cast<const u8*>(MP_GetTexturePixels(slot));
        if (!g_layers[k] || MP_GetTextureWidth(slot) != tw || MP_GetTextureHeight(slot) != th ||
            MP_GetTextureBytesPerPixel(slot) != 3 || tw < 1 || th < 1)
            return MP_OUTOFMEMORY;
    }
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 10;
    c.curveSlot = -1;
    c.f[0] = 3.0f * powf(params->p[1][0], 1.5f);
    const float sc = (float)std::max(width, height) / 2000.0f;
    c.f[1] = sc / (float)std::min(width, height);
    for (int k = 0; k < kLayers; ++k) c.f[2 + k] = 6.0f * params->p[2 + k][0] * sqrtf(params->previewscalingfactor);
    c.i[0] = tw;
    c.i[1] = th;
    MP_FrameReadCombo(params, 9, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 10, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    const MP_TaskFunc worker = full ? microWorker<true> : MP_FrameWideRowWorker<microWorker<false>, microRows16>;
    return MP_FrameRowPassesFinish(worker, params, out, dst, width, height, 4);
}
