// Wax painting and foil: the luminance is taken as a height field lit from a movable light. The
// slope at a pixel comes from the luminance differences to its circular neighbourhood weighted
// by the inverse column and row distance; the cosine between the surface normal and the light
// picks a lighting factor from a power table. Wax painting multiplies the colours by it, foil
// lifts every channel to at least it.
//
// The result is built in the frame's output block (the float luminance plane follows it), so
// the destination is written only once every pass ran and may be the source buffer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kWaxCombo = 3, kWaxGeometry = 4;
// Offsets -501..501: the kernel rows may be one column wider than the radius (odd half-widths).
constexpr int kWaxReach = 501;
float g_waxSigned[2 * kWaxReach + 1];
float g_waxAbs[2 * kWaxReach + 1];

// d(k) = sign(k) x r / (|k| + 1), d(0) = 0, and |d(k)|.
void fillWaxWeights(int r) {
    for (int k = -kWaxReach; k <= kWaxReach; ++k) {
        const float s = k > 0 ? 1.0f : (k < 0 ? -1.0f : 0.0f);
        g_waxSigned[k + kWaxReach] = s * (float)r / (float)(std::abs(k) + 1);
        g_waxAbs[k + kWaxReach] = fabsf(g_waxSigned[k + kWaxReach]);
    }
}

// Slope sums of the pixels x .. x + 2N - 1 of row y, all inside the column zone (every kernel
// column of every row inside the image, no panorama): two vectors of N pixels side by side, each
// lane adding its samples in the order of the plain loop, so every lane gives the plain loop's
// bits. Ax and Ay are the same for every pixel of the zone and are summed once per row.
template <typename V, int N>
inline __attribute__((always_inline)) void waxGroupSums(const MP_FilterJobContext& c, int x, int y, int y1, int y2,
                                                        const float* l0, float* Sx, float* Sy) {
    const int W = (int)c.width;
    const float* d = g_waxSigned + kWaxReach;
    V L0, L1;
    std::memcpy(&L0, l0, sizeof(V));
    std::memcpy(&L1, l0 + N, sizeof(V));
    V sx0 = {}, sx1 = {}, sy0 = {}, sy1 = {};
    for (int ky = y1; ky <= y2; ++ky) {
        const int lx = std::clamp((int)c.params->lx[500 + ky], 0, kWaxReach);
        const float* row = c.fplane + (size_t)(y + ky) * W + x;
        const V dy = V{} + d[ky];
        for (int kx = -lx; kx <= lx; ++kx) {
            V p0, p1;
            std::memcpy(&p0, row + kx, sizeof(V));
            std::memcpy(&p1, row + kx + N, sizeof(V));
            const V dk = V{} + d[kx];
            const V e0 = L0 - p0, e1 = L1 - p1;
            sx0 += e0 * dk;
            sx1 += e1 * dk;
            sy0 += e0 * dy;
            sy1 += e1 * dy;
        }
    }
    std::memcpy(Sx, &sx0, sizeof(V));
    std::memcpy(Sx + N, &sx1, sizeof(V));
    std::memcpy(Sy, &sy0, sizeof(V));
    std::memcpy(Sy + N, &sy1, sizeof(V));
}

typedef float WaxV4 __attribute__((vector_size(16)));
typedef float WaxV8 __attribute__((vector_size(32)));
constexpr int kWaxGroup4 = 8, kWaxGroup8 = 16;  // pixels per group

void waxGroupSums4(const MP_FilterJobContext& c, int x, int y, int y1, int y2, const float* l0, float* Sx, float* Sy) {
    waxGroupSums<WaxV4, 4>(c, x, y, y1, y2, l0, Sx, Sy);
}
__attribute__((target("avx2"))) void waxGroupSums8(const MP_FilterJobContext& c, int x, int y, int y1, int y2,
                                                   const float* l0, float* Sx, float* Sy) {
    waxGroupSums<WaxV8, 8>(c, x, y, y1, y2, l0, Sx, Sy);
}

// Context: fplane the float luminance plane, f[0] exponent, f[1..3] light vector, f[4] its
// length, i[0] the radius.
template <bool Foil, bool Layer>
void waxWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const int W = (int)c.width, H = (int)c.height, r = c.i[0];
    const float Lx = c.f[1], Ly = c.f[2], Lz = c.f[3], Ll = c.f[4];
    const float* d = g_waxSigned + kWaxReach;
    const float* ad = g_waxAbs + kWaxReach;
    const bool pano = MP_UI_GetPanoramaMode() != 0;
    const bool avx2 = MP_FrameUseAVX2();
    const int group = avx2 ? kWaxGroup8 : kWaxGroup4;
    // Panorama: wrapped column of x + kx at index x + kx + kWaxReach.
    std::vector<int> wrap;
    if (pano) {
        wrap.resize((size_t)W + 2 * kWaxReach + 1);
        for (size_t j = 0; j < wrap.size(); ++j) wrap[j] = MP_FrameColumn((int)j - kWaxReach, W, true);
    }
    // The column zone: every kernel column of every row inside the image.
    int reach = 0;
    for (int ky = -r; ky <= r; ++ky) reach = std::max(reach, std::clamp((int)p->lx[500 + ky], 0, kWaxReach));
    const int zoneEnd = W - 1 - reach;  // last pixel of the zone
    // Effect and output of one pixel from its sums.
    auto finish = [&](int x, int y, const u16* in, u16* out, float Sx, float Sy, float Ax, float Ay) {
        const float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
        const float gx = Ax != 0.0f ? 10.0f * Sx / Ax : 0.0f;
        const float gy = Ay != 0.0f ? 10.0f * Sy / Ay : 0.0f;
        const float a = (gx * Lx + gy * Ly + Lz) / (std::sqrt(gx * gx + gy * gy + 1.0f) * Ll);
        // |a| <= 1 up to rounding; the index stays inside the table.
        const float fa = std::min(fabsf(a) * 65535.0f, 65535.0f);
        const float f = MP_ValueTable[(int)fa];
        float e[3];
        for (int k = 0; k < 3; ++k) e[k] = Foil ? std::max(o[k], f) : o[k] * f;
        if (!Layer) {
            for (int k = 0; k < 3; ++k) out[k] = (u16)std::min(e[k] * 65535.0f, 65535.0f);
            return;
        }
        MP_FrameFinalMix(o, e, 1.0f, MP_FrameRegionWeight(x, y, c), c);
        for (int k = 0; k < 3; ++k) out[k] = (u16)(e[k] * 65535.0f);
    };
    auto lumOf = [p](const u16* in) {
        return p->lumr * (in[0] * MP_SAMPLE_SCALE) + p->lumg * (in[1] * MP_SAMPLE_SCALE) +
               p->lumb * (in[2] * MP_SAMPLE_SCALE);
    };
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const int y1 = std::max(-r, -y);
        const int y2 = y + r >= H - 1 ? H - 1 - y : r;
        const u16* inRow = c.source + (size_t)y * W * 3;
        u16* outRow = c.destination + (size_t)y * W * 3;
        // Weight sums of the zone's pixels (the same samples for each of them).
        float zoneAx = 0.0f, zoneAy = 0.0f;
        if (!pano) {
            for (int ky = y1; ky <= y2; ++ky) {
                const int lx = std::clamp((int)p->lx[500 + ky], 0, kWaxReach);
                for (int kx = -lx; kx <= lx; ++kx) {
                    zoneAx += ad[kx];
                    zoneAy += ad[ky];
                }
            }
        }
        for (int x = 0; x < W;) {
            const u16* in = inRow + (size_t)x * 3;
            u16* out = outRow + (size_t)x * 3;
            if (!pano && x >= reach && x + group - 1 <= zoneEnd) {
                float l0[kWaxGroup8], Sx[kWaxGroup8], Sy[kWaxGroup8];
                bool any = true;
                if (Layer) {
                    any = false;
                    for (int j = 0; j < group; ++j) any |= MP_FrameRegionWeight(x + j, y, c) > 0.0f;
                }
                if (any) {
                    for (int j = 0; j < group; ++j) l0[j] = lumOf(in + 3 * j);
                    if (avx2)
                        waxGroupSums8(c, x, y, y1, y2, l0, Sx, Sy);
                    else
                        waxGroupSums4(c, x, y, y1, y2, l0, Sx, Sy);
                }
                for (int j = 0; j < group; ++j) {
                    if (Layer && MP_FrameRegionWeight(x + j, y, c) <= 0.0f) {
                        for (int k = 0; k < 3; ++k) out[3 * j + k] = (u16)(in[3 * j + k] * MP_SAMPLE_SCALE * 65535.0f);
                        continue;
                    }
                    finish(x + j, y, in + 3 * j, out + 3 * j, Sx[j], Sy[j], zoneAx, zoneAy);
                }
                x += group;
                continue;
            }
            if (Layer && MP_FrameRegionWeight(x, y, c) <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(in[k] * MP_SAMPLE_SCALE * 65535.0f);
                ++x;
                continue;
            }
            const float l0 = lumOf(in);
            float Sx = 0.0f, Sy = 0.0f, Ax = 0.0f, Ay = 0.0f;
            for (int ky = y1; ky <= y2; ++ky) {
                const int lx = std::clamp((int)p->lx[500 + ky], 0, kWaxReach);
                const float* row = c.fplane + (size_t)(y + ky) * W;
                const float dy = d[ky], ady = ad[ky];
                if (pano) {
                    const int* col = wrap.data() + x + kWaxReach;
                    for (int kx = -lx; kx <= lx; ++kx) {
                        const float delta = l0 - row[col[kx]];
                        Sx += delta * d[kx];
                        Sy += delta * dy;
                        Ax += ad[kx];
                        Ay += ady;
                    }
                } else {
                    const int x1 = std::max(-lx, -x);
                    const int x2 = x + lx >= W - 1 ? W - 1 - x : lx;
                    const float* px = row + x;
                    for (int kx = x1; kx <= x2; ++kx) {
                        const float delta = l0 - px[kx];
                        Sx += delta * d[kx];
                        Sy += delta * dy;
                        Ax += ad[kx];
                        Ay += ady;
                    }
                }
            }
            finish(x, y, in, out, Sx, Sy, Ax, Ay);
            ++x;
        }
    }
}

int runWax(int width, int height, u16* src, u16* dst, Params* params, bool foil) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kWaxGeometry, kWaxCombo);
    // The weight tables cover offsets up to 500: larger radii (big preview scales) are clamped.
    const float rv = p->p[0][0] * 50.0f * p->previewscalingfactor * p->unit_kernel_multiplier;
    const int r = rv >= 500.0f ? 500 : std::max((int)rv, 1);
    c.i[0] = r;
    c.f[0] = p->p[1][0] * 2.0f + 0.001f;
    c.f[1] = p->p[2][0] - 0.5f;
    c.f[2] = p->p[2][1] - 0.5f;
    c.f[3] = 0.1f;
    c.f[4] = std::sqrt(c.f[1] * c.f[1] + c.f[2] * c.f[2] + c.f[3] * c.f[3]);
    // The output block with the float luminance plane after it; without it nothing is written.
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * (size_t)height * sizeof(float));
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, kWaxGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    c.fplane = static_cast<float*>(scope.extra());
    MP_JobContext = c;
    if ((rc = MP_FrameOnePass(MP_LuminanceFloatPlaneWorker, params, height)) != MP_SUCCESS) return rc;
    fillWaxWeights(r);
    if ((rc = MP_FrameTablePass(MP_ScaledPowTableWorker, params, MP_FrameAllThreadJobs())) != MP_SUCCESS) return rc;
    const bool layer = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    MP_TaskFunc worker = foil ? (layer ? waxWorker<true, true> : waxWorker<true, false>)
                              : (layer ? waxWorker<false, true> : waxWorker<false, false>);
    return MP_FrameRowPassesFinish(worker, params, out, dst, width, height, 1);
}

}  // namespace

int MP_calcPixelWaxPaint(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runWax(width, height, src, dst, params, false);
}

int MP_calcPixelPlastics(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runWax(width, height, src, dst, params, true);
}
