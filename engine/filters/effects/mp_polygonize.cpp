// Polygonise: the photograph turned into flat-coloured triangles or quadrilaterals whose corners
// cling to its edges. A jittered grid of points is pulled onto the strongest edge nearby, the
// points are joined into triangles (pairs of them forming quadrilaterals), each polygon takes
// its mean colour, polygons of similar colour may merge, some of the photograph's luminance
// comes back, the polygons are outlined and the result may be embossed by the wax painting.
//
// The photograph is the source argument (in place it is the destination); it is never written.
// The polygon image lives in the frame's block and reaches the destination only when every
// stage ran, so an abort or a failed allocation leaves the destination as it was.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "filters/effects/mp_effects.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_tables.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kPolyCombo = 8, kPolyGeometry = 9;
constexpr int kPolyMaxPoints = 44000, kPolyMaxTriangles = 88000;
constexpr int kPolyReach = 500;  // largest edge and relief radius (the kernel rows' extent)
constexpr u32 kPolySeed = 305419896u;

float g_polySigned[2 * kPolyReach + 1];
float g_polyAbs[2 * kPolyReach + 1];

// Per-call state the band workers read (set on the driver's thread between passes).
struct PolyState {
    const u32* ids;
    u16* edges;
    const u16* means;  // 4 words an id
};
PolyState g_poly;

// Edge strength of every pixel: the inverse-distance weighted luminance slope in x and y over
// the circular kernel rows, each normalised by its weight sum and times 5, then
// min(|gx| + |gy|, 1) through the square-root table. Context fplane, i[0] the radius.
void polyEdgeWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height, r = c.i[0];
    const float* d = g_polySigned + kPolyReach;
    const float* ad = g_polyAbs + kPolyReach;
    const Params* p = c.params;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const int y1 = std::max(-r, -y), y2 = std::min(r, H - 1 - y);
        const float* lrow = c.fplane + (size_t)y * W;
        u16* out = g_poly.edges + (size_t)y * W;
        for (int x = 0; x < W; ++x) {
            const float l0 = lrow[x];
            float Sx = 0.0f, Sy = 0.0f, Ax = 0.0f, Ay = 0.0f;
            for (int ky = y1; ky <= y2; ++ky) {
                const int lx = std::clamp((int)p->lx[500 + ky], 0, kPolyReach);
                const int x1 = std::max(-lx, -x), x2 = std::min(lx, W - 1 - x);
                const float* row = c.fplane + (size_t)(y + ky) * W + x;
                const float dy = d[ky], ady = ad[ky];
                for (int kx = x1; kx <= x2; ++kx) {
                    const float delta = l0 - row[kx];
                    Sx += delta * d[kx];
                    Sy += delta * dy;
                    Ax += ad[kx];
                    Ay += ady;
                }
            }
            const float gx = Ax != 0.0f ? Sx / Ax * 5.0f : 0.0f;
            const float gy = Ay != 0.0f ? Sy / Ay * 5.0f : 0.0f;
            const float g = std::min(fabsf(gx) + fabsf(gy), 1.0f);
            out[x] = (u16)(MP_FloatTable[(int)(g * 65535.0f)] * 65535.0f);
        }
    }
}

// Polygon image = the mean colour of each pixel's id. Context destination.
void polyFillWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u32* id = g_poly.ids + (size_t)y * W;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, out += 3) {
            const u16* m = g_poly.means + (size_t)id[x] * 4;
            out[0] = m[0], out[1] = m[1], out[2] = m[2];
        }
    }
}

// Brings back the photograph's luminance by k (f[0]). Context source (photograph), destination.
void polyStructureWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const float k = c.f[0];
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const float l2 = p->lumr * (float)in[0] + p->lumg * (float)in[1] + p->lumb * (float)in[2];
            float l1 = p->lumr * (float)out[0] + p->lumg * (float)out[1] + p->lumb * (float)out[2];
            if (!(l1 > 0.0f)) l1 = 0.001f;
            const float target = l2 * k + (1.0f - k) * l1;
            for (int ch = 0; ch < 3; ++ch) out[ch] = (u16)std::min((float)out[ch] * target / l1, 65535.0f);
        }
    }
}

// Outlines the pixels whose id differs from a 4-neighbour's (clamped at the border).
// Context destination, i[0] q (0..16384), i[1..3] the outline colour in 16 bits.
void polyOutlineWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const u32 q = (u32)c.i[0];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u32* row = g_poly.ids + (size_t)y * W;
        const u32* up = g_poly.ids + (size_t)std::max(y - 1, 0) * W;
        const u32* down = g_poly.ids + (size_t)std::min(y + 1, H - 1) * W;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x) {
            const u32 id = row[x];
            const bool edge = up[x] != id || down[x] != id || row[std::max(x - 1, 0)] != id ||
                              row[std::min(x + 1, W - 1)] != id;
            if (!edge) continue;
            u16* px = out + (size_t)x * 3;
            for (int ch = 0; ch < 3; ++ch)
                px[ch] = (u16)(((u32)px[ch] * q + (u32)c.i[1 + ch] * (16384 - q)) >> 14);
        }
    }
}

// Scanline fill of triangle (a, b, v) (pixel positions) into the id plane.
void fillTriangle(u32* ids, int W, int H, const int (&vx)[3], const int (&vy)[3], u32 id) {
    const int top = std::max(std::min({vy[0], vy[1], vy[2]}), 0);
    const int bottom = std::min(std::max({vy[0], vy[1], vy[2]}), H);
    for (int y = top; y < bottom; ++y) {
        int xmin = 0, xmax = 0;
        bool any = false;
        for (int e = 0; e < 3; ++e) {
            const int x0 = vx[e], y0 = vy[e], x1 = vx[(e + 1) % 3], y1 = vy[(e + 1) % 3];
            if (y0 == y1 || y < std::min(y0, y1) || y > std::max(y0, y1)) continue;
            const int x = (int)((float)x0 + (float)(y - y0) * (float)(x1 - x0) / (float)(y1 - y0));
            xmin = any ? std::min(xmin, x) : x;
            xmax = any ? std::max(xmax, x) : x;
            any = true;
        }
        if (!any) continue;
        xmin = std::max(xmin, 0);
        xmax = std::min(xmax, W);
        u32* row = ids + (size_t)y * W;
        for (int x = xmin; x < xmax; ++x) row[x] = id;
    }
}

// Sums and means of ids 0..largest: mean = trunc(sum / count), 0 for an empty id. Integer sums
// keep large polygons exact.
void polyMeans(const u16* photo, const u32* ids, size_t pixels, int largest, std::vector<u64>& sums,
               std::vector<u16>& means) {
    std::fill(sums.begin(), sums.begin() + (size_t)(largest + 1) * 4, 0);
    for (size_t i = 0; i < pixels; ++i) {
        u64* s = sums.data() + (size_t)ids[i] * 4;
        const u16* px = photo + i * 3;
        s[0] += px[0], s[1] += px[1], s[2] += px[2], s[3] += 1;
    }
    for (int t = 0; t <= largest; ++t) {
        const u64* s = sums.data() + (size_t)t * 4;
        u16* m = means.data() + (size_t)t * 4;
        for (int ch = 0; ch < 3; ++ch) m[ch] = s[3] ? (u16)(s[ch] / s[3]) : 0;
    }
}

int runPasses(MP_TaskFunc worker, Params* params, int height, bool onePass) {
    return onePass ? MP_FrameOnePass(worker, params, height) : MP_FrameRowPasses(worker, params, height, 0);
}

}  // namespace

int MP_calcPixelPolygonize(int width, int height, u16* src, u16* dst, int srcBpp, int dstBpp, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    const int W = width, H = height;
    const size_t pixels = (size_t)W * (size_t)H;
    // No polygon fits an image under 2 pixels wide or high: the picture stays as it is.
    if (W < 2 || H < 2) {
        if (src != dst) std::memcpy(dst, src, pixels * 6);
        MP_FrameReportDone();
        return MP_SUCCESS;
    }
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kPolyGeometry, kPolyCombo);
    const float psf = p->previewscalingfactor, ukm = p->unit_kernel_multiplier;
    const int r = std::clamp((int)(MP_FrameClamp01(p->p[0][0]) * 50.0f * psf * ukm), 1, kPolyReach);
    const int n = (int)(MP_FrameClamp01(p->p[1][0]) * MP_FrameClamp01(p->p[1][0]) * 195.0f + 5.0f);
    const float longer = (float)std::max(W, H);
    // At least one cell each way (a thin image would otherwise have none).
    const int nx = std::max((int)((float)W / longer * (float)n), 1);
    const int ny = std::max((int)((float)H / longer * (float)n), 1);
    const int corners = (int)(p->p[3][0] + 3.01f) >= 4 ? 4 : 3;
    const float relief = p->p[2][0];
    const float s = MP_FrameClamp01(psf * p->p[4][0]);
    const float k = MP_FrameClamp01(p->p[5][0]);
    const int dTol = std::clamp((int)(p->p[6][0] * 16.0f * 256.0f), 0, 4096);
    const int ax = std::max(1, (int)((float)(W - 1) / (float)nx * 0.4f));
    const int ay = std::max(1, (int)((float)(H - 1) / (float)ny * 0.4f));

    // Block: polygon image, luminance plane, id plane, edge map (16-byte aligned parts).
    auto align = [](size_t b) { return (b + 15) & ~(size_t)15; };
    const size_t polyBytes = align(pixels * 6), lumBytes = align(pixels * 4), idBytes = align(pixels * 4);
    MP_FrameScope scope;
    u8* block = static_cast<u8*>(scope.reserve(polyBytes + lumBytes + idBytes + align(pixels * 2)));
    if (!block) return MP_OUTOFMEMORY;
    u16* poly = reinterpret_cast<u16*>(block);
    float* lum = reinterpret_cast<float*>(block + polyBytes);
    u32* ids = reinterpret_cast<u32*>(block + polyBytes + lumBytes);
    u16* edges = reinterpret_cast<u16*>(block + polyBytes + lumBytes + idBytes);
    std::vector<float> points;
    std::vector<int> tris;
    std::vector<u32> rep;
    std::vector<u64> sums;
    std::vector<u16> means;
    try {
        points.reserve(2 * kPolyMaxPoints);
        tris.reserve(3 * kPolyMaxTriangles);
        rep.resize(kPolyMaxTriangles);
        sums.resize((size_t)kPolyMaxTriangles * 4);
        means.resize((size_t)kPolyMaxTriangles * 4);
    } catch (const std::bad_alloc&) {
        return MP_OUTOFMEMORY;
    }
    Params local = *params;
    g_poly = PolyState{ids, edges, means.data()};

    // Edge map. (The polygon image needs no clearing: the fill writes every pixel.)
    c.f[0] = 0.5f;
    MP_JobContext = c;
    if ((rc = MP_FrameTablePass(MP_PowTableWorker, params, MP_FrameAllThreadJobs())) != MP_SUCCESS) return rc;
    c.source = src;
    c.fplane = lum;
    c.i[0] = r;
    MP_JobContext = c;
    if ((rc = MP_FrameOnePass(MP_LuminanceFloatPlaneWorker, params, H)) != MP_SUCCESS) return rc;
    for (int j = -kPolyReach; j <= kPolyReach; ++j) {
        const float sg = j > 0 ? 1.0f : (j < 0 ? -1.0f : 0.0f);
        g_polySigned[j + kPolyReach] = sg * (float)r / (float)(std::abs(j) + 1);
        g_polyAbs[j + kPolyReach] = fabsf(g_polySigned[j + kPolyReach]);
    }
    if ((rc = runPasses(polyEdgeWorker, params, H, false)) != MP_SUCCESS) return rc;
    MP_ReportKernelProgress(0.25f);

    // Points: the grid, jittered inside, each snapped to the strongest edge of its window.
    MP_SetRandomSeed(kPolySeed);
    for (int j = 0; j <= ny; ++j) {
        for (int i = 0; i <= nx; ++i) {
            int px = std::clamp((int)((float)i / (float)nx * (float)(W - 1)), 0, W - 1);
            int py = std::clamp((int)((float)j / (float)ny * (float)(H - 1)), 0, H - 1);
            int best = edges[(size_t)py * W + px];
            int wx0 = (int)(((float)i - 0.49f) / (float)nx * (float)(W - 1));
            int wx1 = (int)(((float)i + 0.49f) / (float)nx * (float)(W - 1));
            if (i == 0) wx0 = 0, wx1 = 1;
            if (i == nx) wx0 = W - 1, wx1 = W;
            int wy0 = (int)(((float)j - 0.49f) / (float)ny * (float)(H - 1));
            int wy1 = (int)(((float)j + 0.49f) / (float)ny * (float)(H - 1));
            if (j == 0) wy0 = 0, wy1 = 1;
            if (j == ny) wy0 = H - 1, wy1 = H;
            wx0 = std::clamp(wx0, 0, W), wx1 = std::clamp(wx1, 0, W);
            wy0 = std::clamp(wy0, 0, H), wy1 = std::clamp(wy1, 0, H);
            if (i != 0 && i != nx) {
                const int q = MP_Random();
                if (q % 2 == 0)
                    px -= MP_Random() % ax;
                else
                    px += MP_Random() % ax;
            }
            if (j != 0 && j != ny) {
                const int q = MP_Random();
                if (q % 2 == 0)
                    py -= MP_Random() % ay;
                else
                    py += MP_Random() % ay;
            }
            px = std::clamp(px, 0, W - 1);
            py = std::clamp(py, 0, H - 1);
            for (int y = wy0; y < wy1; ++y)
                for (int x = wx0; x < wx1; ++x) {
                    const int v = edges[(size_t)y * W + x];
                    if (v > best) best = v, px = x, py = y;
                }
            if ((int)points.size() < 2 * kPolyMaxPoints) {
                points.push_back((float)px / (float)(W - 1));
                points.push_back((float)py / (float)(H - 1));
            }
        }
    }
    MP_ReportKernelProgress(0.3f);
    if (MP_UI_GetAbort()) return MP_ABORTED;

    // Triangles of the grid cells.
    const int stored = (int)points.size() / 2;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i, b = (j + 1) * (nx + 1) + i;
            const int tri[2][3] = {{a, a + 1, b}, {a + 1, b + 1, b}};
            for (const auto& t : tri) {
                if ((int)tris.size() >= 3 * kPolyMaxTriangles) break;
                // Corners beyond the stored points cannot be drawn.
                if (t[0] >= stored || t[1] >= stored || t[2] >= stored) continue;
                tris.insert(tris.end(), {t[0], t[1], t[2]});
            }
        }

    // Rasterise into the id plane.
    std::memset(ids, 0, pixels * 4);
    int largest = 0;
    const int triangles = (int)tris.size() / 3;
    for (int t = 0; t < triangles; ++t) {
        const u32 id = corners == 3 ? (u32)t : (u32)(t >> 1);
        int vx[3], vy[3];
        for (int v = 0; v < 3; ++v) {
            const int pt = tris[(size_t)t * 3 + v];
            vx[v] = (int)((float)W * points[(size_t)pt * 2]);
            vy[v] = (int)((float)H * points[(size_t)pt * 2 + 1]);
        }
        fillTriangle(ids, W, H, vx, vy, id);
        largest = std::max(largest, (int)id);
    }
    MP_ReportKernelProgress(0.35f);

    // Mean colours, then the merge of similar ones.
    polyMeans(src, ids, pixels, largest, sums, means);
    MP_ReportKernelProgress(0.4f);
    if (dTol >= 1) {
        for (int i = 0; i <= largest; ++i) rep[i] = (u32)i;
        // Every id still its own representative, in order: the front one takes all later ones
        // within the tolerance of its own mean (the pairwise comparison, without revisiting the
        // ids already taken).
        std::vector<u32> alive;
        try {
            alive.reserve((size_t)largest + 1);
        } catch (const std::bad_alloc&) {
            return MP_OUTOFMEMORY;
        }
        for (int i = 0; i <= largest; ++i) alive.push_back((u32)i);
        size_t front = 0;
        while (front < alive.size()) {
            if (MP_UI_GetAbort()) return MP_ABORTED;
            const u32 i = alive[front++];
            const u16* mi = means.data() + (size_t)i * 4;
            size_t keep = front;
            for (size_t q = front; q < alive.size(); ++q) {
                const u32 j = alive[q];
                const u16* mj = means.data() + (size_t)j * 4;
                if (std::abs((int)mj[0] - (int)mi[0]) < dTol && std::abs((int)mj[1] - (int)mi[1]) < dTol &&
                    std::abs((int)mj[2] - (int)mi[2]) < dTol)
                    rep[j] = i;
                else
                    alive[keep++] = j;
            }
            alive.resize(keep);
        }
        for (size_t q = 0; q < pixels; ++q) ids[q] = rep[ids[q]];
        polyMeans(src, ids, pixels, largest, sums, means);
    }

    // Fill, structure and outline.
    c.destination = poly;
    MP_JobContext = c;
    if ((rc = MP_FrameOnePass(polyFillWorker, params, H)) != MP_SUCCESS) return rc;
    MP_ReportKernelProgress(0.43f);
    if (k > 0.0f) {
        c.f[0] = k;
        MP_JobContext = c;
        if ((rc = runPasses(polyStructureWorker, params, H, false)) != MP_SUCCESS) return rc;
        MP_ReportKernelProgress(0.47f);
    }
    if (s > 0.0f) {
        c.i[0] = std::clamp((int)((1.0f - s) * 16384.0f), 0, 16384);
        for (int ch = 0; ch < 3; ++ch) c.i[1 + ch] = (int)(MP_FrameClamp01(p->p[7][2 + ch]) * 65535.0f);
        MP_JobContext = c;
        if ((rc = MP_FrameOnePass(polyOutlineWorker, params, H)) != MP_SUCCESS) return rc;
        MP_ReportKernelProgress(0.5f);
    }

    // Relief: the wax painting in place on the polygon image, lit from the upper left.
    if (relief > 0.0f) {
        std::memset(local.p[0], 0, sizeof(local.p[0]));
        local.p[0][0] = 0.25f;
        std::memset(local.p[1], 0, sizeof(local.p[1]));
        local.p[1][0] = relief;
        std::memset(local.p[2], 0, sizeof(local.p[2]));
        local.p[2][0] = local.p[2][1] = 0.42f;
        std::memset(local.p[3], 0, sizeof(local.p[3]));
        local.p[3][1] = 100.0f;
        std::memset(local.p[4], 0, sizeof(local.p[4]));
        MP_CalcCircularKernelRows(std::clamp((int)(psf * 12.5f * ukm), 0, kPolyReach), &local);
        // An abort or a failure of the relief is this run's too.
        if ((rc = MP_calcPixelWaxPaint(W, H, poly, poly, srcBpp, dstBpp, &local)) != MP_SUCCESS) return rc;
        MP_ReportKernelProgress(0.85f);
    }

    rc = MP_PrepareGeometrySets(W, H, kPolyGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    rc = MP_SUCCESS;
    if (MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        c.source = src;
        c.prepared = poly;
        c.destination = poly;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(MP_EffectLayerBlendWorker, params, H, 0);
    }
    rc = MP_FrameFinish(rc, poly, dst, W, H);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
