// Banding, colour de-noise and hue-selective smoothing: edge-aware averages over a luminance
// plane with a Gaussian spatial weight and a range weight that falls with the luminance
// difference to the centre. The banding filter replaces flat neighbourhoods by their average and
// keeps structure; the colour filter replaces each pixel's colour by the neighbourhood's average
// colour rescaled to the pixel's own luminance; the hue-selective smoothing (colour smooth, sky
// de-noise) applies the average where its colour direction matches a chosen colour.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "filters/frame/mp_frame.h"
#include "filters/smooth/mp_smooth.h"
#include "tonemap/mp_tonemap.h"

void MP_DeNoiseBandingTableWorker(TaskFuncParams job) {
    const float i0 = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        MP_ShapeTable[i] = 1.0f / (x + 0.010000001f);
        MP_ValueTable[i] = powf(x, i0 * 1.45f + 0.05f);
    }
}

void MP_DeNoiseColorTableWorker(TaskFuncParams job) {
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float d = 1.0f / ((float)i * MP_SAMPLE_SCALE + 0.001f);
        MP_DifferenceTable[65536 + i] = d;
        if (i > 0) MP_DifferenceTable[65536 - i] = d;
    }
}

void MP_ColorCloudsTableWorker(TaskFuncParams job) {
    const float s = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    const float e = s * 1.95f + 0.05f;
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        MP_ShapeTable[i] = 1.0f / (x + 0.01f);
        const float a = powf(x, e);
        MP_ValueTable[i] = a * a;
    }
}

void MP_ColorSmoothTableWorker(TaskFuncParams job) {
    const float e = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        const float a = powf(x, e), d = 1.0f / (x + 0.05f);
        MP_ValueTable[65536 + i] = a;
        MP_DifferenceTable[65536 + i] = d;
        if (i > 0) {
            MP_ValueTable[65536 - i] = a;
            MP_DifferenceTable[65536 - i] = d;
        }
        MP_CurveLUT[i] = powf(x, 24.0f);
    }
}

// Range weights 1 / (|d| / 65535 + 0.05) in MP_DifferenceTable (the per-channel smoothing's).
void MP_ChannelSmoothTableWorker(TaskFuncParams job);

namespace {

// Context: i[0] r, i[1] step, i[2] panorama; f[0] intensity, f[1] weight scale; plane L.
struct Sums {
    float g, a[3], d;  // d: weighted difference (banding) or edge response (hue smoothing)
};
enum Mode { kBanding, kColour, kHue, kClouds, kVariance, kAberration };

// Samples of the neighbourhood of (x, y); Banding weighs by the absolute luminance difference
// to L0 and sums the weighted difference, Colour by the signed difference table.
template <int Mode>
inline Sums accumulate(const MP_FilterJobContext& c, int x, int y, int L0, const u16* centre = nullptr) {
    const int W = (int)c.width, H = (int)c.height;
    const int r = c.i[0], t = c.i[1];
    const bool pano = c.i[2] != 0;
    const Params* p = c.params;
    int y1 = -r;
    if (pano) {
        if (y - r < 0) y1 = -y;
    } else {
        while (y + y1 < 0) y1 += t;
    }
    const int y2 = std::min(r, H - 1 - y);
    Sums s{0.0f, {0.0f, 0.0f, 0.0f}, 0.0f};
    const float* D = MP_DifferenceTable + 65536 - L0;
    for (int ky = y1; ky <= y2; ky += t) {
        const int lx = std::min<int>(p->lx[500 + ky], 501);
        const size_t row = (size_t)(y + ky) * W;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        int x1 = -lx, x2 = lx;
        if (!pano) {
            while (x + x1 < 0) x1 += t;
            x2 = std::min(lx, W - 1 - x);
        }
        for (int kx = x1; kx <= x2; kx += t) {
            // Panorama columns wrap with a true modulo, also on images narrower than the kernel.
            const int cx = pano ? MP_FrameColumn(x + kx, W, true) : x + kx;
            const float kw = kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, c.f[1]);
            const int Ln = c.plane[row + cx];
            const u16* px = c.source + (row + cx) * 3;
            float g;
            if (Mode == kBanding) {
                const int d = std::abs(L0 - Ln);
                g = MP_ShapeTable[d] * kw;
                s.d += (float)d * g;
            } else {
                g = D[Ln] * kw;
                if (Mode == kHue) s.d += g * MP_ValueTable[65536 + Ln - L0];
                if (Mode == kAberration)
                    s.d += (float)(std::abs((int)centre[0] - px[0]) + std::abs((int)centre[1] - px[1]) +
                                   std::abs((int)centre[2] - px[2])) * g;
            }
            s.g += g;
            s.a[0] += (float)px[0] * g;
            s.a[1] += (float)px[1] * g;
            s.a[2] += (float)px[2] * g;
        }
    }
    return s;
}

template <bool Full>
void bandingWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const Params* p = c.params;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (Full) {
                const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {c0[0], c0[1], c0[2]};
                if (wgt > 0.0f) {
                    int L0 = (int)((c0[0] * p->lumr + c0[1] * p->lumg + c0[2] * p->lumb) * 65535.0f);
                    L0 = std::clamp(L0, 0, 65535);
                    const Sums s = accumulate<kBanding>(c, (int)x, (int)y, L0);
                    if (s.g > 0.0f) {  // an empty neighbourhood keeps the source pixel
                        const float inv = (1.0f / s.g) * MP_SAMPLE_SCALE;
                        const float e = MP_ValueTable[(int)MP_MinF(s.d * inv * 32.0f * 65535.0f, 65535.0f)];
                        const float m = MP_CurveLUT[L0];
                        for (int k = 0; k < 3; ++k) f[k] = (e * c0[k] + (1.0f - e) * s.a[k] * inv) * m + (1.0f - m) * c0[k];
                    }
                    MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
                }
                for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
            } else {
                const int L0 = c.plane[(size_t)y * W + x];
                const Sums s = accumulate<kBanding>(c, (int)x, (int)y, L0);
                if (!(s.g > 0.0f)) {
                    out[0] = in[0], out[1] = in[1], out[2] = in[2];
                    continue;
                }
                const float inv = 1.0f / s.g;
                const float e = MP_ValueTable[(int)MP_MinF(s.d * inv * 32.0f, 65535.0f)];
                const float m = MP_CurveLUT[L0];
                for (int k = 0; k < 3; ++k)
                    out[k] = (u16)MP_MinF((float)in[k] * (1.0f - m + m * e) + s.a[k] * inv * (1.0f - e) * m, 65535.0f);
            }
        }
    }
}

template <bool Full>
void colorWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const Params* p = c.params;
    const float i = c.f[0];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const int L0 = c.plane[(size_t)y * W + x];
            const float m = MP_CurveLUT[L0];
            if (Full) {
                const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {c0[0], c0[1], c0[2]};
                if (wgt > 0.0f) {
                    const Sums s = accumulate<kColour>(c, (int)x, (int)y, L0);
                    if (s.g > 0.0f) {
                        const float k = MP_SAMPLE_SCALE / s.g;
                        const float a[3] = {s.a[0] * k, s.a[1] * k, s.a[2] * k};
                        const float la = a[0] * p->lumr + a[1] * p->lumg + a[2] * p->lumb + 0.001f;
                        const float q = ((float)L0 * MP_SAMPLE_SCALE) / la * i;
                        for (int j = 0; j < 3; ++j) {
                            f[j] = MP_MinF(q * a[j] + (1.0f - i) * c0[j], 1.0f);
                            if (m < 1.0f) f[j] = m * f[j] + (1.0f - m) * c0[j];
                        }
                    }
                    MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
                }
                for (int j = 0; j < 3; ++j) out[j] = (u16)(f[j] * 65535.0f);
            } else {
                const Sums s = accumulate<kColour>(c, (int)x, (int)y, L0);
                if (!(s.g > 0.0f)) {
                    out[0] = in[0], out[1] = in[1], out[2] = in[2];
                    continue;
                }
                const float inv = 1.0f / s.g;
                const float A[3] = {s.a[0] * inv, s.a[1] * inv, s.a[2] * inv};
                const float q = (float)L0 / (A[0] * p->lumr + A[1] * p->lumg + A[2] * p->lumb + 0.001f);
                for (int j = 0; j < 3; ++j)
                    out[j] = (u16)MP_MinF((float)in[j] * (1.0f - m + (1.0f - i) * m) + q * i * m * A[j], 65535.0f);
            }
        }
    }
}

template <bool Full>
void cloudsWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const Params* p = c.params;
    const float lr = p->lumr, lg = p->lumg, lb = p->lumb;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (Full) {
                const float ch[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {ch[0], ch[1], ch[2]};
                if (wgt > 0.0f) {
                    const float lum = ch[1] * lg + ch[0] * lr + ch[2] * lb;
                    const int L0 = std::clamp((int)(lum * 65535.0f), 0, 65535);
                    const Sums s = accumulate<kBanding>(c, (int)x, (int)y, L0);
                    if (s.g > 0.0f) {  // an empty neighbourhood keeps the source pixel
                        const float q = (1.0f / s.g) * MP_SAMPLE_SCALE;
                        const float D = MP_MinF(s.d * q * 32.0f * 65535.0f, 65535.0f);
                        const float a = MP_ValueTable[(int)D];
                        float c1[3];
                        for (int k = 0; k < 3; ++k) c1[k] = a * ch[k] + (1.0f - a) * s.a[k] * q;
                        const float lum1 = c1[1] * lg + c1[0] * lr + c1[2] * lb + 0.001f;
                        const float ratio = lum / lum1;
                        const float m = MP_CurveLUT[L0];
                        for (int k = 0; k < 3; ++k) f[k] = MP_MinF(c1[k] * ratio, 1.0f) * m + ch[k] * (1.0f - m);
                    }
                    MP_FrameFinalMix(ch, f, 1.0f, wgt, c);
                }
                for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
            } else {
                const int L0 = c.plane[(size_t)y * W + x];
                const Sums s = accumulate<kBanding>(c, (int)x, (int)y, L0);
                if (!(s.g > 0.0f)) {
                    out[0] = in[0], out[1] = in[1], out[2] = in[2];
                    continue;
                }
                const float inv = 1.0f / s.g;
                const float a = MP_ValueTable[(int)MP_MinF(s.d * inv * 32.0f, 65535.0f)];
                float c1[3];
                for (int k = 0; k < 3; ++k) c1[k] = a * (float)in[k] + (1.0f - a) * s.a[k] * inv;
                const float ratio = (float)L0 / (lr * c1[0] + lg * c1[1] + lb * c1[2] + 0.001f);
                const float m = MP_CurveLUT[L0];
                for (int k = 0; k < 3; ++k)
                    out[k] = (u16)MP_MinF((1.0f - m) * (float)in[k] + (ratio * m) * c1[k], 65535.0f);
            }
        }
    }
}

// Variance de-noise: the weighted mean mixed back with the pixel by the weighted edge measure.
template <bool Full>
void varianceWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const int L0 = c.plane[(size_t)y * W + x];
            const float m = MP_CurveLUT[L0];
            const float wgt = Full ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float f[3] = {c0[0], c0[1], c0[2]};
            if (wgt > 0.0f) {
                const Sums s = accumulate<kHue>(c, (int)x, (int)y, L0);  // the centre is always sampled
                const float inv = 1.0f / s.g;
                const float e = s.d * inv;
                if (Full) {
                    for (int k = 0; k < 3; ++k) {
                        const float o = s.a[k] * (inv * (1.0f - e) * MP_SAMPLE_SCALE) + e * c0[k];
                        f[k] = m * o + (1.0f - m) * c0[k];
                    }
                    MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
                } else {
                    for (int k = 0; k < 3; ++k) {
                        const float o = s.a[k] * (inv * (1.0f - e)) + e * (float)in[k];
                        out[k] = (u16)MP_MinF((1.0f - m) * (float)in[k] + m * o, 65535.0f);
                    }
                    continue;
                }
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
        }
    }
}

// Chromatic aberration: pixels whose colour differs from neighbours of similar luminance are
// moved towards their own luminance (grey).
template <bool Full>
void aberrationWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const float P = c.f[0];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const int L0 = c.plane[(size_t)y * W + x];
            const float wgt = Full ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float f[3] = {c0[0], c0[1], c0[2]};
            if (wgt > 0.0f) {
                u16 own[3] = {in[0], in[1], in[2]};
                if (Full)
                    for (int k = 0; k < 3; ++k) own[k] = (u16)(c0[k] * 65535.0f);
                const Sums s = accumulate<kAberration>(c, (int)x, (int)y, L0, own);  // the centre is sampled
                const float a = MP_FrameClamp01((s.d * 5.085832e-6f / s.g - 0.02f) * P);
                if (Full) {
                    const float yl = (float)L0 * MP_SAMPLE_SCALE;
                    for (int k = 0; k < 3; ++k) f[k] = (1.0f - a) * c0[k] + a * yl;
                    MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
                } else {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)((float)in[k] * (1.0f - a) + (float)L0 * a);
                    continue;
                }
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
        }
    }
}

// Hue weight of the average colour (raw weighted sums) against the target direction t.
template <bool Sky>
inline float hueWeight(const Sums& s, const float t[3]) {
    const float n0 = s.a[0] + 0.001f, n1 = s.a[1] + 0.001f, n2 = s.a[2] + 0.001f;
    const float len = sqrtf(n0 * n0 + n1 * n1 + n2 * n2);
    const float S = fabsf(t[0] - n0 / len) + fabsf(t[1] - n1 / len) + fabsf(t[2] - n2 / len);
    const u32 idx = Sky ? (u32)(int)((3.0f - S) * 21845.0f) : (u32)(int)((1.0f - S * 0.33333f) * 65535.0f);
    return MP_CurveLUT[idx & 0xFFFFu];
}

// Full = mixing path; Sky picks the sky operator's hue index on the simple path.
template <bool Full, bool Sky>
void hueWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    float t[3] = {c.f[2] + 0.001f, c.f[3] + 0.001f, c.f[4] + 0.001f};
    const float tl = sqrtf(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    for (float& v : t) v /= tl;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float wgt = Full ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            float f[3] = {c0[0], c0[1], c0[2]};
            if (wgt > 0.0f) {
                const int L0 = c.plane[(size_t)y * W + x];
                const Sums s = accumulate<kHue>(c, (int)x, (int)y, L0);
                if (s.g > 0.0f) {  // an empty neighbourhood keeps the source pixel
                    const float inv = 1.0f / s.g;
                    const float e = s.d * inv;
                    const float h = hueWeight<Sky && !Full>(s, t);
                    for (int k = 0; k < 3; ++k) {
                        const float sm = (1.0f - e) * inv * MP_SAMPLE_SCALE * s.a[k] + e * c0[k];
                        f[k] = sm * h + (1.0f - h) * c0[k];
                    }
                }
                if (Full) MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(f[k]) * 65535.0f);
        }
    }
}

int runNeighbourhood(int width, int height, u16* src, u16* dst, Params* params, int mode, bool sky = false) {
    const bool banding = mode == kBanding;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    int r = 1, t = 1;
    if (mode == kVariance || mode == kAberration) {
        const float span = mode == kVariance ? 50.0f : 30.0f;
        r = std::clamp((int)(params->p[0][0] * span * params->previewscalingfactor * params->unit_kernel_multiplier),
                       1, 500);
        t = 1;
    } else if (mode != kColour) {
        MP_FrameKernelRadius(params, params->p[0][0], &r, &t);
    } else {
        const int r0 = std::clamp(
            (int)(params->p[0][0] * 50.0f / 3.0f * params->previewscalingfactor * params->unit_kernel_multiplier), 0,
            500);
        r = r0 - r0 % 4;
        t = 4;
        if (r < 1) r = 1, t = 1;
    }
    c.i[0] = r;
    c.i[1] = t;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    c.f[0] = mode == kHue ? (params->p[1][0] * 0.999f + 0.001f) * 2.0f : params->p[1][0];
    if (mode == kVariance) c.f[0] = params->p[1][0] * 0.999f + 0.001f;
    c.f[1] = 65535.0f / (((float)r * 2.0f) * (float)r);
    c.f[2] = params->p[2][2];
    c.f[3] = params->p[2][3];
    c.f[4] = params->p[2][4];
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    if (mode == kAberration) {
        c.f[0] = params->p[1][0] * 20.0f;
        c.f[1] = 65535.0f / (float)(r * r);  // exp(-(kx² + ky²) / R²)
        MP_FrameReadCombo(params, 2, &c.blendMode, &c.opacity);
        c.geometrySlot = 3;
    }
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    u16* plane = static_cast<u16*>(std::malloc((size_t)width * (size_t)height * 2));
    if (!out || !plane) {
        std::free(plane);
        return MP_OUTOFMEMORY;
    }
    rc = MP_PrepareGeometrySets(width, height, c.geometrySlot, params);
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.plane = plane;
        MP_JobContext = c;
        rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    }
    if (rc == MP_SUCCESS) rc = MP_TMCalcKernelWeights(r, c.f[1], std::clamp<int>(params->lx_max, r, 500));
    if (rc == MP_SUCCESS) {
        MP_JobContext = c;
        if (mode == kHue)
            rc = MP_FrameTablePass(MP_ColorSmoothTableWorker, params, MP_FrameAllThreadJobs());
        else if (mode == kAberration)
            rc = MP_FrameTablePass(MP_ChannelSmoothTableWorker, params, MP_FrameTableJobs());
        else if (mode == kVariance)
            rc = MP_FrameTablePass(MP_ImageSmoothTableWorker, params, MP_FrameAllThreadJobs());
        else if (mode == kClouds)
            rc = MP_FrameTablePass(MP_ColorCloudsTableWorker, params, MP_FrameTableJobs());
        else
            rc = MP_FrameTablePass(banding ? MP_DeNoiseBandingTableWorker : MP_DeNoiseColorTableWorker, params,
                                   MP_FrameTableJobs());
    }
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.destination = out;
        MP_JobContext = c;
        MP_TaskFunc worker = banding ? (full ? bandingWorker<true> : bandingWorker<false>)
                                     : (full ? colorWorker<true> : colorWorker<false>);
        if (mode == kHue) worker = full ? hueWorker<true, false> : (sky ? hueWorker<false, true> : hueWorker<false, false>);
        if (mode == kClouds) worker = full ? cloudsWorker<true> : cloudsWorker<false>;
        if (mode == kVariance) worker = full ? varianceWorker<true> : varianceWorker<false>;
        if (mode == kAberration) worker = full ? aberrationWorker<true> : aberrationWorker<false>;
        rc = MP_FrameRowPasses(worker, params, height, mode == kColour ? 4 : 1);
    }
    std::free(plane);
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

int MP_calcPixelDeNoiseBanding(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runNeighbourhood(width, height, src, dst, params, kBanding);
}

int MP_calcPixelDeNoiseColor(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runNeighbourhood(width, height, src, dst, params, kColour);
}

int MP_calcPixelColorSmooth(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runNeighbourhood(width, height, src, dst, params, kHue, false);
}

int MP_calcPixelSkySmooth(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runNeighbourhood(width, height, src, dst, params, kHue, true);
}

int MP_calcPixelColorClouds(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runNeighbourhood(width, height, src, dst, params, kClouds);
}

int MP_calcPixelDeNoiseVariance(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runNeighbourhood(width, height, src, dst, params, kVariance);
}

int MP_calcPixelChromaticAberration(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runNeighbourhood(width, height, src, dst, params, kAberration);
}
