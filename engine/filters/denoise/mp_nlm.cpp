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
#include <cstring>

#include "core/mp_simd_level.h"
#include "filters/denoise/mp_denoise.h"
#include "framework/mp_frame.h"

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

// Context of the family: ftable the float planes (R, G, B, luminance), f[0] the range sigma h,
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
    const float lr = job.params->lumr, lg = job.params->lumg, lb = job.params->lumb;
    const size_t w = c.width, n = w * c.height;
    float* R = const_cast<float*>(c.ftable);
    float* G = R + n;
    float* B = G + n;
    float* Lum = B + n;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        const size_t row = (size_t)y * w;
        for (size_t x = 0; x < w; ++x, in += 3) {
            const float r = in[0] * MP_SAMPLE_SCALE, g = in[1] * MP_SAMPLE_SCALE, b = in[2] * MP_SAMPLE_SCALE;
            R[row + x] = r;
            G[row + x] = g;
            B[row + x] = b;
            Lum[row + x] = lr * r + lg * g + lb * b;
        }
    }
}

namespace {

enum Kind { kColour, kLuminance, kSharpen, kColourSharpen };

constexpr int kMaxPatch = 5;  // K is at most 2 in every level table; the patch list holds K <= 5
constexpr int kMaxPatchPoints = (2 * kMaxPatch + 1) * (2 * kMaxPatch + 1);

struct NLMPlanes {
    const float *r, *g, *b, *l;
};

inline int distanceIndex(float d) { return (int)std::min(d, 65535.0f); }

// Sums the candidates of the search diamond (rows y0..y1) of the pixel at plane index si into A
// (weighted colours) and B (one weight sum per channel): the colour kind. N: the patch size
// when fixed; off: the patch points as plane index offsets.
template <int N>
inline void accumulate(const NLMPlanes& P, int W, ptrdiff_t si, int x, int y, int L, int kx0, int kx1, int y0,
                       int y1, const ptrdiff_t* off, const float* wn, int n, float A[3], float B[3]) {
    const float* Wt = MP_ValueTable;
    const int count = N > 0 ? N : n;
    for (int Y = y0; Y <= y1; ++Y) {
        const int ll = L - std::abs(Y - y);
        if (ll < 0) continue;
        const int x0 = std::max(0, x - ll + kx0) - kx0, x1 = std::min(W - 1, x + ll + kx1) - kx1;
        for (int X = x0; X <= x1; ++X) {
            const ptrdiff_t ci = (ptrdiff_t)Y * W + X;
            float d0 = 0.0f, d1 = 0.0f, d2 = 0.0f;
            for (int i = 0; i < count; ++i) {
                const ptrdiff_t a = ci + off[i], b = si + off[i];
                const float e0 = P.r[a] - P.r[b], e1 = P.g[a] - P.g[b], e2 = P.b[a] - P.b[b];
                d0 += wn[i] * (e0 * e0);
                d1 += wn[i] * (e1 * e1);
                d2 += wn[i] * (e2 * e2);
            }
            const float w0 = Wt[distanceIndex(d0)], w1 = Wt[distanceIndex(d1)], w2 = Wt[distanceIndex(d2)];
            A[0] += w0 * P.r[ci];
            A[1] += w1 * P.g[ci];
            A[2] += w2 * P.b[ci];
            B[0] += w0;
            B[1] += w1;
            B[2] += w2;
        }
    }
}

// The luminance kinds: the distances of a candidate row are summed patch point by patch point
// over the luminance plane (the same order of terms per candidate as above), which the compiler
// can run across the candidates.
template <int N>
inline void accumulateLuminance(const NLMPlanes& P, int W, ptrdiff_t si, int x, int y, int L, int kx0, int kx1,
                                int y0, int y1, const ptrdiff_t* off, const float* wn, int n, float A[3],
                                float B[3]) {
    const float* Wt = MP_ValueTable;
    const int count = N > 0 ? N : n;
    float centre[kMaxPatchPoints];
    for (int i = 0; i < count; ++i) centre[i] = P.l[si + off[i]];
    float dist[2 * 100 + 1];
    for (int Y = y0; Y <= y1; ++Y) {
        const int ll = L - std::abs(Y - y);
        if (ll < 0) continue;
        const int x0 = std::max(0, x - ll + kx0) - kx0, x1 = std::min(W - 1, x + ll + kx1) - kx1;
        const int m = x1 - x0 + 1;
        if (m <= 0) continue;
        const ptrdiff_t first = (ptrdiff_t)Y * W + x0;
        const float* row = P.l + first;
        for (int j = 0; j < m; ++j) dist[j] = 0.0f;
        for (int i = 0; i < count; ++i) {
            const float* lc = row + off[i];
            const float ls = centre[i], w = wn[i];
            for (int j = 0; j < m; ++j) {
                const float e = lc[j] - ls;
                dist[j] += w * (e * e);
            }
        }
        for (int j = 0; j < m; ++j) {
            const float w = Wt[distanceIndex(dist[j])];
            A[0] += w * P.r[first + j];
            A[1] += w * P.g[first + j];
            A[2] += w * P.b[first + j];
            B[0] += w;
        }
    }
}

// The clipped diamond patch of a pixel whose patch spans columns kx0..kx1 and rows ky0..ky1
// around it: plane index offsets and weights premultiplied by 65535 / (sum of the weights used),
// so that a distance index is the plain weighted sum. Returns the number of points.
int patchList(int K, int W, int kx0, int kx1, int ky0, int ky1, const float patch[2 * kMaxPatch + 1][2 * kMaxPatch + 1],
              ptrdiff_t* off, float* wn) {
    int n = 0;
    float sd = 0.0f;
    for (int dy = ky0; dy <= ky1; ++dy) {
        const int kl = K - std::abs(dy);
        for (int dx = std::max(kx0, -kl); dx <= std::min(kx1, kl); ++dx) {
            off[n] = (ptrdiff_t)dy * W + dx;
            wn[n] = patch[dy + kMaxPatch][dx + kMaxPatch];
            sd += wn[n++];
        }
    }
    const float norm = 65535.0f / sd;
    for (int i = 0; i < n; ++i) wn[i] *= norm;
    return n;
}

// A group of neighbouring pixels x .. x + lanes - 1 of row y for the vector rows: every one has
// the whole search diamond and patch inside the picture's columns, so they share the patch list
// and the candidate rows y0..y1.
struct NLMGroup {
    NLMPlanes planes;
    int W, x, y, L, y0, y1, n;
    const ptrdiff_t* off;
    const float* wn;
};

}  // namespace

// The vector rows, one copy per instruction set. (GCC 12 takes the undefined vectors inside the
// AVX-512 gather and conversion intrinsics for uninitialised variables.)
#include <immintrin.h>
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
namespace {
#pragma GCC push_options
#pragma GCC target("avx2")
#define NLM_LANES 8
#include "filters/denoise/mp_nlm_lanes.inc"
#undef NLM_LANES
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx2,avx512f")
#define NLM_LANES 16
#include "filters/denoise/mp_nlm_lanes.inc"
#undef NLM_LANES
#pragma GCC pop_options
#pragma GCC diagnostic pop

// Lanes of the vector rows: 16 (AVX-512), 8 (AVX2) or 0 (the plain loop only).
int vectorLanes() {
    if (!MP_FrameUseAVX2()) return 0;
    return MP_SimdLevelInUse() == MP_SimdLevel::AVX512 && MP_NLMAllowAVX512 ? 16 : 8;
}

// The per-pixel end of the workers: the estimate from the sums A and B, masking curve, sharpen,
// the full worker's blend and region weight, written to out. s: the source pixel; g: its region
// weight (not above 0: the pixel keeps its source value, whatever the sums).
template <int KindV, bool Full>
inline void finishPixel(const MP_FilterJobContext& c, const float s[3], float g, const float A[3], const float B[3],
                        u16* out) {
    const Params* p = c.params;
    float o[3] = {s[0], s[1], s[2]};
    if (g > 0.0f) {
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

// The end of the group at grp.x from its sums, for the lanes from `first` on.
template <int KindV, bool Full, int Lanes>
void finishGroup(const MP_FilterJobContext& c, const NLMGroup& grp, const float A[3][Lanes], const float B[3][Lanes],
                 int first, u16* outRow) {
    if constexpr (!Full) {
        const float lum[3] = {c.params->lumr, c.params->lumg, c.params->lumb};
        if constexpr (Lanes == 16) nlm_lanes16::finish(KindV, grp, lum, A, B, first, outRow + (size_t)grp.x * 3);
        else nlm_lanes8::finish(KindV, grp, lum, A, B, first, outRow + (size_t)grp.x * 3);
        return;
    }
    const NLMPlanes& P = grp.planes;
    for (int l = first; l < Lanes; ++l) {
        const int px = grp.x + l;
        const ptrdiff_t si = (ptrdiff_t)grp.y * grp.W + px;
        const float s[3] = {P.r[si], P.g[si], P.b[si]};
        const float g = Full ? MP_FrameRegionWeight(px, grp.y, c) : 1.0f;
        const float a[3] = {A[0][l], A[1][l], A[2][l]};
        const float b[3] = {B[0][l], B[1][l], B[2][l]};
        finishPixel<KindV, Full>(c, s, g, a, b, outRow + (size_t)px * 3);
    }
}

// The columns [xa, xb] of row y (xb - xa + 1 >= Lanes) in groups of Lanes pixels; the last
// group ends at xb and may overlap the one before (its pixels are computed again, alike).
template <int KindV, bool Full, int Lanes>
void vectorColumns(const MP_FilterJobContext& c, NLMGroup& grp, int xa, int xb, u16* outRow) {
    constexpr bool colour = KindV == kColour || KindV == kColourSharpen;
    alignas(64) float A[3][Lanes], B[3][Lanes];
    for (int x = xa; x <= xb; x += Lanes) {
        grp.x = std::min(x, xb - Lanes + 1);
        if constexpr (Lanes == 16) nlm_lanes16::group(colour, grp, A, B);
        else nlm_lanes8::group(colour, grp, A, B);
        finishGroup<KindV, Full, Lanes>(c, grp, A, B, x - grp.x, outRow);
    }
}

// The rows ys .. ye - 1 (each with the whole patch inside the picture, of grp.n = 13 or 5
// points) at the columns [xa, xb] (those whose patch is whole, K .. W - 1 - K, in a picture at
// least 2 (K + L) + 8 wide) in strips of eight-lane sums, tile by tile.
// A last tile narrower than a group starts a group before the end (its pixels are computed
// again, alike).
template <int KindV, bool Full>
void stripColumns(const MP_FilterJobContext& c, NLMGroup& grp, int H, int ys, int ye, int xa, int xb) {
    constexpr bool colour = KindV == kColour || KindV == kColourSharpen;
    constexpr int Lanes = 8;
    nlm_lanes8::StripBuffers& buf = nlm_lanes8::stripBuffers();
    alignas(64) float A[3][Lanes], B[3][Lanes];
    for (int t0 = xa; t0 <= xb; t0 += nlm_lanes8::kStripCols) {
        const int xe = std::min(t0 + nlm_lanes8::kStripCols - 1, xb);
        const int x0 = std::min(t0, xe - Lanes + 1);
        nlm_lanes8::strip(colour, grp.planes, grp.W, H, grp.L, ys, ye, x0, xe, grp.wn, grp.n, buf);
        for (int y = ys; y < ye; ++y) {
            grp.y = y;
            u16* outRow = c.destination + (size_t)y * grp.W * 3;
            for (int x = t0; x <= xe; x += Lanes) {
                grp.x = std::min(x, xe - Lanes + 1);
                const int j = grp.x - x0;
                for (int k = 0; k < 3; ++k)
                    for (int l = 0; l < Lanes; ++l) {
                        A[k][l] = buf.acc[k][y - ys][j + l];
                        B[k][l] = colour ? buf.acc[3 + k][y - ys][j + l] : buf.acc[3][y - ys][j + l];
                    }
                finishGroup<KindV, Full, Lanes>(c, grp, A, B, x - grp.x, outRow);
            }
        }
    }
}

template <int KindV, bool Full>
void nlmWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const int K = std::clamp(c.i[0], 0, kMaxPatch), L = std::clamp(c.i[1], 0, 100);
    const size_t planeSize = (size_t)W * H;
    const NLMPlanes P{c.ftable, c.ftable + planeSize, c.ftable + 2 * planeSize, c.ftable + 3 * planeSize};
    constexpr bool colour = KindV == kColour || KindV == kColourSharpen;
    ptrdiff_t off[kMaxPatchPoints], rowOff[kMaxPatchPoints];
    float wn[kMaxPatchPoints], rowWn[kMaxPatchPoints];
    float patch[2 * kMaxPatch + 1][2 * kMaxPatch + 1];
    for (int dy = -kMaxPatch; dy <= kMaxPatch; ++dy)
        for (int dx = -kMaxPatch; dx <= kMaxPatch; ++dx)
            patch[dy + kMaxPatch][dx + kMaxPatch] = expf(-(float)(dx * dx + dy * dy));
    // Columns whose search diamond (with its patches) lies inside the picture's columns: there
    // the vector rows take whole groups of neighbouring pixels.
    const int lanes = vectorLanes();
    const int xa = K + L, xb = W - 1 - K - L;
    const bool vectors = lanes > 0 && xb - xa + 1 >= lanes;
    // The columns of row y outside [va, vb] (which the vector rows took), one pixel at a time.
    auto plainColumns = [&](int y, int va, int vb) {
        u16* outRow = c.destination + (size_t)y * W * 3;
        const int ky0 = std::max(0, y - K) - y, ky1 = std::min(H - 1, y + K) - y;
        const int y0 = std::max(0, y + ky0 - L) - ky0, y1 = std::min(H - 1, y + ky1 + L) - ky1;
        for (int x = 0; x < W; ++x) {
            if (x == va) x = vb + 1;
            if (x >= W) break;
            const ptrdiff_t si = (ptrdiff_t)y * W + x;
            const float s[3] = {P.r[si], P.g[si], P.b[si]};
            const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            float A[3] = {0.0f, 0.0f, 0.0f}, B[3] = {0.0f, 0.0f, 0.0f};
            if (g > 0.0f) {
                const int kx0 = std::max(0, x - K) - x, kx1 = std::min(W - 1, x + K) - x;
                const int n = patchList(K, W, kx0, kx1, ky0, ky1, patch, off, wn);
                // Inside the image the patch is the full diamond: a fixed-size loop the compiler
                // unrolls, with the same points, weights and order as the clipped one.
                if (colour) {
                    if (n == 5) accumulate<5>(P, W, si, x, y, L, kx0, kx1, y0, y1, off, wn, n, A, B);
                    else if (n == 13) accumulate<13>(P, W, si, x, y, L, kx0, kx1, y0, y1, off, wn, n, A, B);
                    else accumulate<0>(P, W, si, x, y, L, kx0, kx1, y0, y1, off, wn, n, A, B);
                } else {
                    if (n == 5) accumulateLuminance<5>(P, W, si, x, y, L, kx0, kx1, y0, y1, off, wn, n, A, B);
                    else if (n == 13) accumulateLuminance<13>(P, W, si, x, y, L, kx0, kx1, y0, y1, off, wn, n, A, B);
                    else accumulateLuminance<0>(P, W, si, x, y, L, kx0, kx1, y0, y1, off, wn, n, A, B);
                }
            }
            finishPixel<KindV, Full>(c, s, g, A, B, outRow + (size_t)x * 3);
        }
    };
    // Rows whose patch is the whole diamond (of 13 or 5 points) go through the eight-lane strips,
    // several rows at a time; the others (and the AVX-512 lanes) take one row at a time.
    float fullWn[kMaxPatchPoints];
    const int fullN = patchList(K, W, -K, K, -K, K, patch, off, fullWn);
    const bool strips = vectors && lanes == 8 && (fullN == 13 || fullN == 5);
    for (int y = (int)job.ystart; y < (int)job.yend;) {
        int ye = y + 1, va = vectors ? xa : W, vb = vectors ? xb : W;
        if (strips && y >= K && y <= H - 1 - K) {
            // The strips also take the columns near the sides whose patch is whole (K .. W-1-K):
            // there some candidates of a pixel are left out, as in the plain loop.
            ye = std::min({(int)job.yend, H - K, y + nlm_lanes8::kStripRows});
            va = K;
            vb = W - 1 - K;
            NLMGroup grp{P, W, 0, y, L, 0, 0, fullN, off, fullWn};
            stripColumns<KindV, Full>(c, grp, H, y, ye, va, vb);
        } else if (vectors) {
            const int ky0 = std::max(0, y - K) - y, ky1 = std::min(H - 1, y + K) - y;
            const int y0 = std::max(0, y + ky0 - L) - ky0, y1 = std::min(H - 1, y + ky1 + L) - ky1;
            NLMGroup grp{P, W, 0, y, L, y0, y1, 0, rowOff, rowWn};
            grp.n = patchList(K, W, -K, K, ky0, ky1, patch, rowOff, rowWn);
            u16* outRow = c.destination + (size_t)y * W * 3;
            if (lanes == 16) vectorColumns<KindV, Full, 16>(c, grp, xa, xb, outRow);
            else vectorColumns<KindV, Full, 8>(c, grp, xa, xb, outRow);
        }
        for (; y < ye; ++y) plainColumns(y, va, vb);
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
