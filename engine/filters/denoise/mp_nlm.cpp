// Non-local-means de-noise and sharpen. Every output pixel is a weighted mean of the pixels of a
// diamond-shaped search window around it, each candidate weighted by how closely the diamond
// patch around it matches the patch around the output pixel. The colour drivers weigh each
// channel by its own patch distance; the luminance drivers weigh all three channels by the
// luminance distance, and the sharpen drivers push the pixel away from that mean.
//
// Passes: weight table and masking curve, a float plane of the source (R, G, B, luminance), then
// the rows into the frame's output block, which makes every driver correct in place.
#include <algorithm>
#include <cmath>

#include "filters/denoise/mp_denoise.h"
#include "filters/frame/mp_frame.h"

bool MP_NLMAllowAVX512 = true;

MP_HDLevel MP_GetHDLevel(MP_HDVariant variant, float p1) {
    static const int kPatch[10] = {1, 1, 2, 2, 2, 2, 2, 2, 2, 2};
    p1 = MP_FrameClamp01(p1);
    const int q = std::clamp((int)(p1 * 9.0f + 0.1f), 0, 9);
    switch (variant) {
    case MP_HDVariant::HD: return {kPatch[q], q + 1};
    case MP_HDVariant::HDIter: return {1, q + 1};
    case MP_HDVariant::UHD: return {2, q + 11};
    case MP_HDVariant::U2HD: break;
    }
    return {2, std::clamp((int)(p1 * 49.0f + 1.0f + 0.001f), 1, 50)};
}

float MP_HDRangeSigma(float p0, float psf, float factor) {
    const float noise = p0 * p0 * psf;
    return (1.0f - powf(1.0f - psf, 0.5f)) * noise * factor + 0.000001f;
}

// Context of the family: ftable the float plane (4 floats per pixel, then the luminance alone,
// one float per pixel), f[0] the range sigma h,
// i[0] K, i[1] L, curveSlot the masking curve's slot.
void MP_HDLumTablesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float h = c.f[0];
    const float inv = 1.0f / (h * h);
    const float k = MP_SAMPLE_SCALE;
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = expf(-(((float)i * k) * (float)i * k) * inv);
    const float* q = job.params->p[c.curveSlot];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
}

void MP_HDLumFloatPlaneWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = job.params;
    float* plane = const_cast<float*>(c.ftable);
    const size_t w = c.width;
    float* lum = plane + w * c.height * 4;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        float* o = plane + (size_t)y * w * 4;
        float* l = lum + (size_t)y * w;
        for (size_t x = 0; x < w; ++x, in += 3, o += 4) {
            o[0] = in[0] * MP_SAMPLE_SCALE;
            o[1] = in[1] * MP_SAMPLE_SCALE;
            o[2] = in[2] * MP_SAMPLE_SCALE;
            o[3] = p->lumr * o[0] + p->lumg * o[1] + p->lumb * o[2];
            l[x] = o[3];
        }
    }
}

namespace {

enum Kind { kColour, kLuminance, kSharpen, kColourSharpen };

constexpr int kMaxPatch = 5;  // K is at most 2 in every level table; the patch list holds K <= 5
constexpr int kMaxPatchPoints = (2 * kMaxPatch + 1) * (2 * kMaxPatch + 1);

inline int distanceIndex(float d) { return (int)std::min(d, 65535.0f); }

// Sums the candidates of the search diamond (rows y0..y1) of the pixel at s4 into A (weighted
// colours) and B (one weight sum per channel): the colour kind. N: the patch size when fixed.
template <int N>
inline void accumulate(const float* P, int W, const float* s4, int x, int y, int L, int kx0, int kx1, int y0,
                       int y1, const ptrdiff_t* off, const float* wn, int n, float A[3], float B[3]) {
    const float* Wt = MP_ValueTable;
    const int count = N > 0 ? N : n;
    for (int Y = y0; Y <= y1; ++Y) {
        const int ll = L - std::abs(Y - y);
        if (ll < 0) continue;
        const int x0 = std::max(0, x - ll + kx0) - kx0, x1 = std::min(W - 1, x + ll + kx1) - kx1;
        const float* cand = P + ((size_t)Y * W + x0) * 4;
        for (int X = x0; X <= x1; ++X, cand += 4) {
            {
                float d0 = 0.0f, d1 = 0.0f, d2 = 0.0f;
                for (int i = 0; i < count; ++i) {
                    const float* a = cand + off[i];
                    const float* b = s4 + off[i];
                    const float e0 = a[0] - b[0], e1 = a[1] - b[1], e2 = a[2] - b[2];
                    d0 += wn[i] * (e0 * e0);
                    d1 += wn[i] * (e1 * e1);
                    d2 += wn[i] * (e2 * e2);
                }
                const float w0 = Wt[distanceIndex(d0)], w1 = Wt[distanceIndex(d1)], w2 = Wt[distanceIndex(d2)];
                A[0] += w0 * cand[0];
                A[1] += w1 * cand[1];
                A[2] += w2 * cand[2];
                B[0] += w0;
                B[1] += w1;
                B[2] += w2;
            }
        }
    }
}

// The luminance kinds: the distances of a candidate row are summed patch point by patch point
// over the contiguous luminance plane (the same order of terms per candidate as above), which
// the compiler can run across the candidates.
template <int N>
inline void accumulateLuminance(const float* P, const float* Lp, int W, const float* s4, int x, int y, int L,
                                int kx0, int kx1, int y0, int y1, const ptrdiff_t* off, const float* wn, int n,
                                float A[3], float B[3]) {
    const float* Wt = MP_ValueTable;
    const int count = N > 0 ? N : n;
    float centre[kMaxPatchPoints];
    ptrdiff_t offL[kMaxPatchPoints];
    for (int i = 0; i < count; ++i) {
        offL[i] = off[i] / 4;
        centre[i] = s4[off[i] + 3];
    }
    float dist[2 * 100 + 1];
    for (int Y = y0; Y <= y1; ++Y) {
        const int ll = L - std::abs(Y - y);
        if (ll < 0) continue;
        const int x0 = std::max(0, x - ll + kx0) - kx0, x1 = std::min(W - 1, x + ll + kx1) - kx1;
        const int m = x1 - x0 + 1;
        if (m <= 0) continue;
        const float* row = Lp + (size_t)Y * W + x0;
        for (int j = 0; j < m; ++j) dist[j] = 0.0f;
        for (int i = 0; i < count; ++i) {
            const float* lc = row + offL[i];
            const float ls = centre[i], w = wn[i];
            for (int j = 0; j < m; ++j) {
                const float e = lc[j] - ls;
                dist[j] += w * (e * e);
            }
        }
        const float* cand = P + ((size_t)Y * W + x0) * 4;
        for (int j = 0; j < m; ++j, cand += 4) {
            const float w = Wt[distanceIndex(dist[j])];
            A[0] += w * cand[0];
            A[1] += w * cand[1];
            A[2] += w * cand[2];
            B[0] += w;
        }
    }
}

template <int KindV, bool Full>
void nlmWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const int K = std::clamp(c.i[0], 0, kMaxPatch), L = std::clamp(c.i[1], 0, 100);
    const float* P = c.ftable;
    const Params* p = c.params;
    // The clipped patch of the current pixel: plane offsets and weights premultiplied by
    // 65535 / (sum of the weights used), so that a distance index is the plain weighted sum.
    ptrdiff_t off[kMaxPatchPoints];
    float wn[kMaxPatchPoints];
    float patch[2 * kMaxPatch + 1][2 * kMaxPatch + 1];
    for (int dy = -kMaxPatch; dy <= kMaxPatch; ++dy)
        for (int dx = -kMaxPatch; dx <= kMaxPatch; ++dx)
            patch[dy + kMaxPatch][dx + kMaxPatch] = expf(-(float)(dx * dx + dy * dy));
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, out += 3) {
            const float* s4 = P + ((size_t)y * W + x) * 4;
            const float s[3] = {s4[0], s4[1], s4[2]};
            float o[3] = {s[0], s[1], s[2]};
            const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (g > 0.0f) {
                const int kx0 = std::max(0, x - K) - x, kx1 = std::min(W - 1, x + K) - x;
                const int ky0 = std::max(0, y - K) - y, ky1 = std::min(H - 1, y + K) - y;
                int n = 0;
                float sd = 0.0f;
                for (int dy = ky0; dy <= ky1; ++dy) {
                    const int kl = K - std::abs(dy);
                    for (int dx = std::max(kx0, -kl); dx <= std::min(kx1, kl); ++dx) {
                        off[n] = ((ptrdiff_t)dy * W + dx) * 4;
                        wn[n] = patch[dy + kMaxPatch][dx + kMaxPatch];
                        sd += wn[n++];
                    }
                }
                const float norm = 65535.0f / sd;
                for (int i = 0; i < n; ++i) wn[i] *= norm;
                float A[3] = {0.0f, 0.0f, 0.0f}, B[3] = {0.0f, 0.0f, 0.0f};
                const int y0 = std::max(0, y + ky0 - L) - ky0, y1 = std::min(H - 1, y + ky1 + L) - ky1;
                // Inside the image the patch is the full diamond: a fixed-size loop the compiler
                // unrolls, with the same points, weights and order as the clipped one.
                if (KindV == kColour || KindV == kColourSharpen) {
                    if (n == 5) accumulate<5>(P, W, s4, x, y, L, kx0, kx1, y0, y1, off, wn, n, A, B);
                    else if (n == 13) accumulate<13>(P, W, s4, x, y, L, kx0, kx1, y0, y1, off, wn, n, A, B);
                    else accumulate<0>(P, W, s4, x, y, L, kx0, kx1, y0, y1, off, wn, n, A, B);
                } else {
                    const float* Lp = P + (size_t)W * H * 4;
                    if (n == 5) accumulateLuminance<5>(P, Lp, W, s4, x, y, L, kx0, kx1, y0, y1, off, wn, n, A, B);
                    else if (n == 13) accumulateLuminance<13>(P, Lp, W, s4, x, y, L, kx0, kx1, y0, y1, off, wn, n, A, B);
                    else accumulateLuminance<0>(P, Lp, W, s4, x, y, L, kx0, kx1, y0, y1, off, wn, n, A, B);
                }
                const float lum0 = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
                const float v = MP_CurveLUT[(int)(lum0 * 65535.0f) & 0xFFFF];
                if (KindV == kColour) {
                    for (int k = 0; k < 3; ++k) o[k] = (1.0f - v) * s[k] + v * (A[k] / B[k]);
                } else if (KindV == kColourSharpen) {
                    // Pushed away from the channel's own estimate; may leave [0, 1] (clamped on
                    // writing, and by the blend of the full worker).
                    for (int k = 0; k < 3; ++k) {
                        const float t = s[k] + s[k] - A[k] / B[k];
                        o[k] = (1.0f - v) * s[k] + v * t;
                    }
                } else if (KindV == kLuminance) {
                    const float r = v / B[0];
                    for (int k = 0; k < 3; ++k) o[k] = r * A[k] + (1.0f - v) * s[k];
                } else {
                    for (int k = 0; k < 3; ++k) {
                        const float t = s[k] + s[k] - A[k] / B[0];
                        const float f = t + (t - s[k]) * 0.2f;
                        o[k] = f * v + (1.0f - v) * s[k];
                    }
                }
                if (Full) MP_FrameFinalMix(s, o, 1.0f, g, c);
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(o[k]) * 65535.0f);
        }
    }
}

struct Slots {
    int curve, combo, geometry;
};
constexpr Slots kStandardSlots{2, 3, 4};

int runNLM(int width, int height, u16* src, u16* dst, Params* params, Kind kind, MP_HDVariant variant,
           Slots slots) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, MP_HDNLMPlaneBytes(width, height));
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_HDNLMPasses(width, height, src, out, static_cast<float*>(scope.extra()), params, (MP_NLMKind)kind,
                        variant, slots.curve, slots.combo, slots.geometry);
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}

}  // namespace

int MP_HDNLMPasses(int width, int height, const u16* src, u16* out, float* plane, Params* params, MP_NLMKind kind,
                   MP_HDVariant variant, int curveSlot, int comboSlot, int geometrySlot) {
    const MP_HDLevel level = MP_GetHDLevel(variant, params->p[1][0]);
    const float factor = kind == MP_NLM_COLOUR || kind == MP_NLM_COLOUR_SHARPEN ? 0.27f : 0.09f;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = geometrySlot;
    c.curveSlot = curveSlot;
    c.f[0] = MP_HDRangeSigma(params->p[0][0], params->previewscalingfactor, factor);
    c.i[0] = level.K;
    c.i[1] = level.L;
    MP_FrameReadCombo(params, comboSlot, &c.blendMode, &c.opacity);
    int rc = MP_PrepareGeometrySets(width, height, geometrySlot, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    c.ftable = plane;
    MP_JobContext = c;
    rc = MP_FrameTablePass(MP_HDLumTablesWorker, params, MP_FrameTableJobs());
    if (rc == MP_SUCCESS) rc = MP_FrameOnePass(MP_HDLumFloatPlaneWorker, params, height);
    if (rc != MP_SUCCESS) return rc;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    static const MP_TaskFunc workers[4][2] = {
        {nlmWorker<kColour, false>, nlmWorker<kColour, true>},
        {nlmWorker<kLuminance, false>, nlmWorker<kLuminance, true>},
        {nlmWorker<kSharpen, false>, nlmWorker<kSharpen, true>},
        {nlmWorker<kColourSharpen, false>, nlmWorker<kColourSharpen, true>},
    };
    return MP_FrameRowPasses(workers[kind][full ? 1 : 0], params, height, 1);
}

int MP_calcPixelDeNoiseHD(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runNLM(w, h, src, dst, p, kColour, MP_HDVariant::HD, kStandardSlots);
}
int MP_calcPixelDeNoiseUHD(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runNLM(w, h, src, dst, p, kColour, MP_HDVariant::UHD, kStandardSlots);
}
int MP_calcPixelDeNoiseU2HD(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runNLM(w, h, src, dst, p, kColour, MP_HDVariant::U2HD, kStandardSlots);
}
int MP_calcPixelDeNoiseLumHD(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runNLM(w, h, src, dst, p, kLuminance, MP_HDVariant::HD, kStandardSlots);
}
int MP_calcPixelDeNoiseLumUHD(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runNLM(w, h, src, dst, p, kLuminance, MP_HDVariant::UHD, kStandardSlots);
}
int MP_calcPixelDeNoiseLumU2HD(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runNLM(w, h, src, dst, p, kLuminance, MP_HDVariant::U2HD, kStandardSlots);
}
int MP_calcPixelDeNoiseLumIterHD(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    // One pass; the post-processing chain repeats it with falling strength. Its "Iterationen"
    // slider sits in slot 2, so curve, combo and regions follow one slot later.
    return runNLM(w, h, src, dst, p, kLuminance, MP_HDVariant::HDIter, Slots{3, 4, 5});
}
int MP_calcPixelHDSharpen(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runNLM(w, h, src, dst, p, kColourSharpen, MP_HDVariant::HD, kStandardSlots);
}
int MP_calcPixelHDLumSharpen(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runNLM(w, h, src, dst, p, kSharpen, MP_HDVariant::HD, kStandardSlots);
}
int MP_calcPixelUHDLumSharpen(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runNLM(w, h, src, dst, p, kSharpen, MP_HDVariant::UHD, kStandardSlots);
}
int MP_calcPixelU2HDLumSharpen(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runNLM(w, h, src, dst, p, kSharpen, MP_HDVariant::U2HD, kStandardSlots);
}
