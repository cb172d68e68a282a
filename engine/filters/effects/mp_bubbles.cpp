// Bubble effects. Bubble-Tea replaces the picture by a grid of shaded spheres, one per cell,
// sized by the cell's brightness and coloured by its mean and the image, lit from a movable
// light; where spheres overlap the higher surface wins. Air and soap bubbles add sprites of six
// bubble textures around an emitter: air bubbles drift upwards and brighten in grey, soap
// bubbles add the sprite's own colours.
//
// All three build their picture in the frame's block (the sprite filters start from a copy of
// the source there) and copy it to the destination only when the run completed: the caller's
// source is never written, and an abort or a missing texture leaves the destination as it was.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/mp_blend.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_regions.h"
#include "core/mp_settings.h"
#include "filters/effects/mp_effects.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kTeaCombo = 3, kTeaGeometry = 4;
constexpr int kSpriteCombo = 5, kSpriteGeometry = 6, kSpriteFirstSlot = 40, kSpriteSlots = 6;
constexpr u32 kAirSeed = 0x12345678u, kSoapSeed = 0x86315279u;

// --- Bubble-Tea ----------------------------------------------------------------------------------

struct TeaGrid {
    float sigma, lx, ly, lz, S;
    int W, H, c;
    const u16* src;
    u16* E;
    float* F;
};

// Draws the spheres of the cell rows y0 in [firstRow, lastRow] (multiples of the cell size),
// only their pixels in the rows [rowStart, rowEnd); Blend applies the layer output step per
// drawn pixel. A pixel's result depends only on the spheres over it taken in grid order, so
// bands of rows that each draw every sphere reaching them, in that order, give the picture of
// one pass over the whole grid.
template <bool Blend>
void drawTeaRows(const TeaGrid& g, const MP_FilterJobContext& c, int rowStart, int rowEnd, int firstRow,
                 int lastRow) {
    const int W = g.W, H = g.H, cs = std::max(g.c, 1);
    const float lenL = g.lx * g.lx + g.ly * g.ly + g.lz * g.lz;
    const Params* p = c.params;
    for (int y0 = firstRow; y0 <= lastRow && y0 < H; y0 += cs) {
        const int y1 = std::min(y0 + cs, H);
        for (int x0 = 0; x0 < W; x0 += cs) {
            const int x1 = std::min(x0 + cs, W);
            u64 sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const u16* s = g.src + ((size_t)y * W + x0) * 3;
                for (int x = x0; x < x1; ++x, s += 3) sum[0] += s[0], sum[1] += s[1], sum[2] += s[2];
            }
            const float count = (float)((x1 - x0) * (y1 - y0));
            float m[3];
            for (int k = 0; k < 3; ++k) m[k] = count > 0.0f ? (float)sum[k] / 65535.0f / count : 0.0f;
            const float rho = (m[0] + m[1] + m[2] + 0.5f) * 0.3333f * g.S;
            const float kappa = (rho / g.S) * 0.5f;
            const int ax0 = std::max(x0 - (int)((float)cs * kappa), 0);
            const int ax1 = std::min((int)((kappa + 1.0f) * (float)cs) + x0, W);
            const int ay0 = std::max(std::max(y0 - (int)((float)cs * kappa), 0), rowStart);
            const int ay1 = std::min(std::min((int)((kappa + 1.0f) * (float)cs) + y0, H), rowEnd);
            const int cx = (x1 + x0) >> 1, cy = (y1 + y0) >> 1;
            const float rho2 = rho * rho;
            for (int yy = ay0; yy < ay1; ++yy) {
                const int dy = yy - cy;
                const float q = rho2 - (float)(dy * dy);
                if (!(q > 0.0f)) continue;
                for (int xx = ax0; xx < ax1; ++xx) {
                    const int dx = xx - cx;
                    if (!((float)(dx * dx) < q)) continue;
                    const size_t i = (size_t)yy * W + xx;
                    const float h = 1.0f - std::sqrt((float)(dx * dx + dy * dy)) / (rho + 0.001f);
                    if (!(h > g.F[i])) continue;
                    float w = 1.0f;
                    if (Blend && p->geometry_needed) {
                        w = MP_CalcGeometryMethodOpacity(xx, yy, W, H, kTeaGeometry, p);
                        if (w <= 0.0f) continue;
                    }
                    g.F[i] = h;
                    const float nz = std::sqrt(h), nx = (float)dx / (float)cs, ny = (float)dy / (float)cs;
                    const float cosine =
                        (nx * g.lx + ny * g.ly + nz * g.lz) / (std::sqrt(nx * nx + ny * ny + nz * nz) * lenL);
                    const float shade = powf(cosine, 16.0f) + nz;
                    const u16* s = g.src + i * 3;
                    u16* e = g.E + i * 3;
                    float f[3];
                    for (int k = 0; k < 3; ++k)
                        f[k] = ((1.0f - g.sigma) * m[k] + g.sigma * ((float)s[k] / 65535.0f)) * shade;
                    if (!Blend) {
                        for (int k = 0; k < 3; ++k) e[k] = (u16)(std::min(f[k], 1.0f) * 65535.0f);
                        continue;
                    }
                    const float o[3] = {s[0] * MP_SAMPLE_SCALE, s[1] * MP_SAMPLE_SCALE, s[2] * MP_SAMPLE_SCALE};
                    MP_BlendPixelWithOpacity(f, o, f, c.blendMode, c.opacity);
                    if (w < 1.0f) MP_MixRGB(o, f, w);
                    for (int k = 0; k < 3; ++k) e[k] = (u16)(f[k] * 65535.0f);
                }
            }
        }
    }
}

TeaGrid g_teaGrid;

// The spheres over the job's rows: a sphere reaches at most one cell beyond its own (its reach
// is below 0.6 cells), so the cell rows from three cells above to two below are enough.
template <bool Blend>
void teaBandWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const TeaGrid& g = g_teaGrid;
    const int cs = std::max(g.c, 1);
    const int first = std::max((int)job.ystart / cs - 3, 0) * cs;
    const int last = ((int)job.yend / cs + 2) * cs;
    drawTeaRows<Blend>(g, c, (int)job.ystart, (int)job.yend, first, last);
}

// Pixels no sphere covers (height 0): the layer output step over black. Context source,
// destination (E), fplane (F).
void teaGapWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const float* F = c.fplane + (size_t)y * W;
        for (size_t x = 0; x < W; ++x) {
            if (F[x] != 0.0f) continue;
            const u16* s = in + x * 3;
            u16* e = out + x * 3;
            const float o[3] = {s[0] * MP_SAMPLE_SCALE, s[1] * MP_SAMPLE_SCALE, s[2] * MP_SAMPLE_SCALE};
            const float w = MP_FrameRegionWeight((int)x, (int)y, c);
            float r[3] = {0.0f, 0.0f, 0.0f};
            if (w <= 0.0f) {
                r[0] = o[0], r[1] = o[1], r[2] = o[2];
            } else {
                MP_BlendPixelWithOpacity(r, o, r, c.blendMode, c.opacity);
                if (w < 1.0f) MP_MixRGB(o, r, w);
            }
            for (int k = 0; k < 3; ++k) e[k] = (u16)(r[k] * 65535.0f);
        }
    }
}

// --- Air and soap bubbles ------------------------------------------------------------------------

float uniform11() { return (float)(MP_Random() & 0x7FF) / 2047.0f; }
int byte8() { return MP_Random() & 0xFF; }
// trunc(v) kept inside the int range (a stray preset position must not overflow).
int truncInt(float v) {
    if (!(v > -1.0e9f)) return -1000000000;
    if (v > 1.0e9f) return 1000000000;
    return (int)v;
}

struct Sprite {
    const u16* px;
    int stride;  // the slot's own width
};

// Adds the rows [rowStart, rowEnd) of one sprite of radius r centred at (cx, cy) to the image
// (W x H RGB48). Every sample only grows, capped at 65535, so the sprites may be added in any
// order: bands of rows draw all sprites each, side by side.
template <bool Soap>
void drawSprite(u16* img, int W, int rowStart, int rowEnd, const Sprite& t, int tw, int th, int cx, int cy, int r,
                int k, bool pano) {
    if (r <= 0) return;
    const float inv = 1.0f / (float)r;
    const int hh = th / 2, hw = tw / 2;
    const int yFirst = std::max(cy - r, rowStart), yLast = std::min(cy + r, rowEnd - 1);
    if (yFirst > yLast) return;
    // The texture column of each image column is the same in every row: once per sprite (a
    // reused buffer of the band's thread), -1 for columns that do not draw.
    thread_local std::vector<int> cols;
    const int span = 2 * r + 1;
    if ((int)cols.size() < 2 * span) cols.resize((size_t)2 * span);
    int* tcol = cols.data();
    int* icol = cols.data() + span;
    for (int j = 0; j < span; ++j) {
        const int xx = cx - r + j;
        int x = xx;
        if (x < 0 || x >= W) x = pano ? MP_FrameColumn(x, W, true) : -1;
        const int tx = (int)((float)(xx - cx) * inv * (float)(hw - 1)) + hw;
        icol[j] = x;
        tcol[j] = (x < 0 || tx < 0 || tx >= tw) ? -1 : tx;
    }
    for (int yy = yFirst; yy <= yLast; ++yy) {
        const int step = (int)((float)(yy - cy) * (float)(hh - 1) * inv);
        const int ty = Soap ? th - step - hh - 1 : step + hh;
        if (ty < 0 || ty >= th) continue;
        const u16* trow = t.px + (size_t)ty * t.stride * 3;
        u16* row = img + (size_t)yy * W * 3;
        for (int j = 0; j < span; ++j) {
            const int tx = tcol[j];
            if (tx < 0) continue;
            const u16* tp = trow + (size_t)tx * 3;
            u16* q = row + (size_t)icol[j] * 3;
            if (Soap) {
                for (int ch = 0; ch < 3; ++ch) q[ch] = (u16)std::min<u32>(q[ch] + (((u32)tp[ch] * (u32)k) >> 14), 65535);
            } else {
                const u32 v = ((u32)tp[0] + 2 * (u32)tp[1] + (u32)tp[2]) >> 2;
                if (v <= 128) continue;
                const u32 a = (v * (u32)k) >> 14;
                for (int ch = 0; ch < 3; ++ch) q[ch] = (u16)std::min<u32>(q[ch] + a, 65535);
            }
        }
    }
}

struct SpriteBubble {
    int cx, cy, r, sprite;
};
struct SpriteRun {
    u16* img;
    const Sprite* sprites;
    const std::vector<SpriteBubble>* bubbles;
    int tw, th, k;
    bool pano;
};
SpriteRun g_spriteRun;

// Draws every bubble, in order, into the job's rows.
template <bool Soap>
void spriteBandWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const SpriteRun& s = g_spriteRun;
    for (const SpriteBubble& b : *s.bubbles)
        drawSprite<Soap>(s.img, (int)c.width, (int)job.ystart, (int)job.yend, s.sprites[b.sprite], s.tw, s.th, b.cx,
                         b.cy, b.r, s.k, s.pano);
}

template <bool Soap>
int runSprites(int width, int height, u16* src, u16* dst, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kSpriteGeometry, kSpriteCombo);
    const int n = std::clamp((int)((p->p[0][0] * 0.99f + 0.01f) * 1000.0f), 0, 1000);
    const float sizeFactor = p->p[1][0] * 0.99f + 0.01f;
    const int k = std::clamp((int)(p->p[2][0] * 16383.0f), 0, 16383);
    const float e = Soap ? p->p[3][0] : p->p[3][0] * 0.5f;
    const float px = p->p[4][0], py = p->p[4][1];
    const float psf = p->previewscalingfactor;
    // The six sprites, read with the size of the first: each must be an RGB48 texture at least
    // that large.
    const int tw = MP_GetTextureWidth(kSpriteFirstSlot), th = MP_GetTextureHeight(kSpriteFirstSlot);
    Sprite sprites[kSpriteSlots];
    for (int i = 0; i < kSpriteSlots; ++i) {
        const int slot = kSpriteFirstSlot + i;
        sprites[i].px = static_cast<const u16*>(MP_GetTexturePixels(slot));
        sprites[i].stride = MP_GetTextureWidth(slot);
        if (!sprites[i].px || tw < 1 || th < 1 || MP_GetTextureBytesPerPixel(slot) != 6 ||
            MP_GetTextureWidth(slot) < tw || MP_GetTextureHeight(slot) < th)
            return MP_OUTOFMEMORY;
    }
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    std::memcpy(out, src, (size_t)width * (size_t)height * 6);
    const bool pano = MP_UI_GetPanoramaMode() != 0;
    std::vector<SpriteBubble> bubbles;
    try {
        bubbles.reserve((size_t)n);
    } catch (const std::bad_alloc&) {
        return MP_OUTOFMEMORY;
    }
    MP_SetRandomSeed(Soap ? kSoapSeed : kAirSeed);
    for (int b = 0; b < n; ++b) {
        int cx, cy, r;
        if (Soap) {
            const int a = MP_Random(), bb = MP_Random(), d = MP_Random();
            cx = truncInt((float)width * (((float)(a & 0x7FF) / 2047.0f - 0.5f) * e + px));
            cy = truncInt((float)height * (((float)(bb & 0x7FF) / 2047.0f - 0.5f) * e + py));
            r = truncInt((float)(d & 0xFF) / 256.0f * sizeFactor * psf * (float)tw * 2.0f);
        } else {
            float x = (uniform11() - 0.5f) * e + px;
            float y = (uniform11() - 0.5f) * e + py;
            float vx = (uniform11() - 0.5f) * 0.002f;
            float vy = (uniform11() + 0.1f) * 0.001f;
            for (int s = byte8(); s > 0; --s) {
                x += vx;
                y -= vy;
                vx *= 0.99f;
                vy += 0.0001f;
            }
            r = truncInt((float)byte8() / 256.0f * sizeFactor * psf * (float)tw);
            cx = truncInt((float)width * x);
            cy = truncInt((float)height * y);
        }
        const int t = MP_Random() % kSpriteSlots;
        // A sprite wider than a few turns of the image would only repeat itself.
        r = std::min(r, 4 * std::max(width, height) + 4);
        bubbles.push_back({cx, cy, r, t});
        if (Soap && b % 128 == 0) {
            MP_ReportKernelProgress((float)b / (float)n);
            if (MP_UI_GetAbort()) return MP_ABORTED;
        }
    }
    g_spriteRun = SpriteRun{out, sprites, &bubbles, tw, th, k, pano};
    MP_JobContext = c;
    // Four bands a thread: the bubbles gather around the emitter, so the rows' work is uneven.
    TaskFuncParams templ{};
    templ.params = params;
    templ.context = &MP_JobContext;
    const int jobs = std::min(4 * std::max(1, MP_UI_GetThreadCount()), 256);
    if ((rc = MP_RunBands(spriteBandWorker<Soap>, templ, height, 1, 0, false, jobs)) != MP_SUCCESS) return rc;
    rc = MP_PrepareGeometrySets(width, height, kSpriteGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    rc = MP_SUCCESS;
    if (MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        c.source = src;
        c.prepared = out;
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(MP_EffectLayerBlendWorker, params, height, 8);
    }
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}

}  // namespace

int MP_calcPixelBubble(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, kTeaGeometry, kTeaCombo);
    TeaGrid g{};
    g.W = width, g.H = height;
    // The cell slider is kept to 0..1: cells of at most a twentieth of the shorter side plus 3.
    g.S = (float)std::min(width, height) * MP_FrameClamp01(p->p[0][0]) * 0.05f + 3.0f;
    g.c = std::max((int)(g.S + 0.05f), 1);
    g.sigma = p->p[1][0];
    g.lx = p->p[2][0] - 0.5f, g.ly = p->p[2][1] - 0.5f, g.lz = 1.0f;
    const size_t pixels = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* E = scope.output(width, height, pixels * sizeof(float));
    if (!E) return MP_OUTOFMEMORY;
    g.E = E;
    g.F = static_cast<float*>(scope.extra());
    g.src = src;
    rc = MP_PrepareGeometrySets(width, height, kTeaGeometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    std::memset(E, 0, pixels * 6);
    std::memset(g.F, 0, pixels * sizeof(float));
    const bool blend = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    g_teaGrid = g;
    MP_JobContext = c;
    // Four bands a thread: the sphere sizes follow the brightness, so the rows' work is uneven.
    TaskFuncParams templ{};
    templ.params = params;
    templ.context = &MP_JobContext;
    const int jobs = std::min(4 * std::max(1, MP_UI_GetThreadCount()), 256);
    if ((rc = MP_RunBands(blend ? teaBandWorker<true> : teaBandWorker<false>, templ, height, 1, 0, false, jobs)) !=
        MP_SUCCESS)
        return rc;
    MP_ReportKernelProgress(0.9f);
    if (blend) {
        c.source = src;
        c.destination = E;
        c.fplane = g.F;
        MP_JobContext = c;
        if ((rc = MP_FrameOnePass(teaGapWorker, params, height)) != MP_SUCCESS) return rc;
    }
    rc = MP_FrameFinish(MP_SUCCESS, E, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}

int MP_calcPixelAirBubbles(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runSprites<false>(width, height, src, dst, params);
}

int MP_calcPixelSoapBubbles(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runSprites<true>(width, height, src, dst, params);
}
