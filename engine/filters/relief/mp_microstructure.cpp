// Micro-structure of the film types: a set of seven grey textures (neutral and six hue sectors),
// each sampled at three scales, changes the HSV value of every pixel, weighted by its saturation
// and hue, its brightness and its local contrast. Hue and saturation stay; flat areas get
// nothing.
#include <algorithm>
#include <cmath>

#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_sampler.h"
#include "filters/frame/mp_frame.h"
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
template <bool Full>
void microWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const int tw = c.i[0], th = c.i[1];
    const float A = c.f[0], t = c.f[1];
    const float u0 = (float)W * 0.5f * (float)tw * t, v0 = (float)H * 0.5f * (float)th * t;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const int ys[3] = {std::max(y - 1, 0), y, std::min(y + 1, H - 1)};
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && g <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(s[k] * 65535.0f);
                continue;
            }
            const float g0 = grey(in);
            const int xs[3] = {std::max(x - 1, 0), x, std::min(x + 1, W - 1)};
            float sq = 0.0f;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    if (i == 1 && j == 1) continue;
                    const float d = grey(c.source + ((size_t)ys[j] * W + xs[i]) * 3) - g0;
                    sq += d * d;
                }
            const float sd = sqrtf(sq / 8.0f);
            const float kc = sqrtf(std::max(0.0f, 1.0f - 2.0f * std::fabs(0.5f - sd)));
            float hh, sat, val;
            MP_RGBToHSV(s[0], s[1], s[2], &hh, &sat, &val);
            const float Hd = 360.0f * hh;
            float sum = 0.0f;
            if (kc > 0.0f && val > 0.0f && A > 0.0f) {
                for (int k = 0; k < kLayers; ++k) {
                    float w;
                    if (k == 0) {
                        w = 1.0f - powf(sat, 0.125f);
                    } else {
                        w = hueWeight(k, Hd);
                        if (w < 0.001f) continue;
                        w *= sqrtf(sat);
                    }
                    const float strength = c.f[2 + k];
                    if (strength == 0.0f) continue;
                    int n = -98304;
                    for (int m = 0; m < 3; ++m) {
                        const float u = (float)x * (float)tw * t * kMultipliers[k][m] - u0;
                        const float v = (float)y * (float)th * t * kMultipliers[k][m] - v0;
                        n += MP_SampleBilinearGreen8WrapToInt(u, v, tw, th, g_layers[k]);
                    }
                    sum += (float)n * w * A * strength;
                }
            }
            const float delta = sum * sqrtf(val) * kc * MP_SAMPLE_SCALE;
            const float val1 = val + delta;
            const float q = sqrtf(std::fabs(val1 - val));
            const float val3 = MP_ClampF((1.0f - q) * val1 + q * val, 0.0f, 1.0f);
            float f[3];
            MP_HSVToRGB(Hd / 360.0f, sat, val3, &f[0], &f[1], &f[2]);
            if (Full) MP_FrameFinalMix(s, f, 1.0f, g, c);
            for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(f[k]) * 65535.0f);
        }
    }
}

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
    return MP_FrameRowPassesFinish(full ? microWorker<true> : microWorker<false>, params, out, dst, width, height, 4);
}
