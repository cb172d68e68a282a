#include "core/mp_panorama_view.h"

#include <algorithm>
#include <cmath>

#include "core/mp_tasks.h"
#include "core/mp_sampler.h"

namespace {

constexpr int kPanoramaBlock = 32;  // band ends fall on multiples of this many rows

struct Vec3 {
    float x, y, z;
};

inline Vec3 lerp3(const Vec3& a, const Vec3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

struct PanoramaJob {
    Vec3 tl, tr, bl, br;  // corner rays of the whole view
    int w, h, rowLength, texW, texH, tile;
    const u16* tex;
    u32* dst;
};

// Texture position of the ray through view position (x, y); x = w, y = h give the far corners.
inline void texturePosition(const PanoramaJob& c, int x, int y, float* u, float* v) {
    const float s = (float)x / (float)c.w, t = (float)y / (float)c.h;
    const Vec3 left = lerp3(c.tl, c.bl, t), right = lerp3(c.tr, c.br, t);
    const Vec3 d = lerp3(left, right, s);
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    *u = (0.5f - std::atan2(d.z, d.x) * 0.15915494f) * (float)c.texW;
    *v = (0.5f - std::asin(d.y / len) * 0.31830987f) * (float)c.texH;
}

inline u32 packTop(const u16* p) {
    return 0xFF000000u | ((u32)(p[0] >> 8) << 16) | ((u32)(p[1] >> 8) << 8) | (u32)(p[2] >> 8);
}

// One tile: columns x0..x1-1 and rows y0..y1-1 of the view (x1 - x0, y1 - y0 <= tile).
void renderTile(const PanoramaJob& c, int x0, int y0, int x1, int y1) {
    const int T = c.tile;
    float u[4], v[4];
    texturePosition(c, x0, y0, &u[0], &v[0]);
    texturePosition(c, x0 + T, y0, &u[1], &v[1]);
    texturePosition(c, x0, y0 + T, &u[2], &v[2]);
    texturePosition(c, x0 + T, y0 + T, &u[3], &v[3]);
    float uMin = u[0], uMax = u[0];
    bool vInside = true;
    for (int k = 0; k < 4; ++k) {
        uMin = std::fmin(uMin, u[k]);
        uMax = std::fmax(uMax, u[k]);
        vInside = vInside && v[k] > 0.05f * (float)c.texH && v[k] < 0.95f * (float)c.texH;
    }
    const float texW = (float)c.texW;
    if (uMax - uMin < 0.5f * texW && vInside) {
        // Linear inside the tile. The interpolated position can step just past the texture
        // (the seam side of a tile or its far corner): columns wrap, rows are held inside.
        const float du = (u[1] - u[0]) / (float)T, dv = (v[1] - v[0]) / (float)T;
        for (int y = y0; y < y1; ++y) {
            const float k = (float)(y - y0) / (float)T;
            float uu = u[0] + k * (u[2] - u[0]), vv = v[0] + k * (v[2] - v[0]);
            u32* out = c.dst + (size_t)y * c.rowLength;
            for (int x = x0; x < x1; ++x, uu += du, vv += dv) {
                int col = (int)uu, row = (int)vv;
                if (col >= c.texW) col -= c.texW;
                if (col < 0) col += c.texW;
                col = col < 0 ? 0 : (col >= c.texW ? c.texW - 1 : col);
                row = row < 0 ? 0 : (row >= c.texH ? c.texH - 1 : row);
                out[x] = packTop(c.tex + ((size_t)row * c.texW + col) * 3);
            }
        }
        return;
    }
    for (int y = y0; y < y1; ++y) {
        u32* out = c.dst + (size_t)y * c.rowLength;
        for (int x = x0; x < x1; ++x) {
            float pu, pv;
            texturePosition(c, x, y, &pu, &pv);
            if (!std::isfinite(pu) || !std::isfinite(pv)) {
                out[x] = 0xFF000000u;
                continue;
            }
            // Columns wrap around the seam; rows are held inside: a ray straight at a pole
            // (v = texH) shows the last row, not the opposite pole.
            pv = std::clamp(pv, 0.0f, std::nextafter((float)c.texH, 0.0f));
            float s[3];
            MP_SampleNearestRGB16Wrap(s, pu, pv, c.texW, c.texH, c.tex);
            const u32 r = (u32)(s[0] * 65535.0f) >> 8, g = (u32)(s[1] * 65535.0f) >> 8, b = (u32)(s[2] * 65535.0f) >> 8;
            out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
}

// A band of 32-row blocks [ystart, yend).
void panoramaBand(TaskFuncParams job) {
    const PanoramaJob& c = *static_cast<const PanoramaJob*>(job.context);
    const int yBegin = (int)job.ystart * kPanoramaBlock;
    const int yEnd = std::min((int)job.yend * kPanoramaBlock, c.h);
    for (int y = yBegin; y < yEnd; y += c.tile)
        for (int x = 0; x < c.w; x += c.tile)
            renderTile(c, x, y, std::min(x + c.tile, c.w), std::min(y + c.tile, yEnd));
}

}  // namespace

void MP_UI_RenderPanoramaView(float yaw, float pitch, float zoom, int viewW, int viewH, int rowLength, int texW,
                              int texH, const u16* texture, u32* dst) {
    if (!texture || !dst || viewW < 1 || viewH < 1 || rowLength < viewW || texW < 1 || texH < 1) return;
    PanoramaJob c{};
    c.w = viewW;
    c.h = viewH;
    c.rowLength = rowLength;
    c.texW = texW;
    c.texH = texH;
    c.tex = texture;
    c.dst = dst;
    c.tile = viewW < 1600 ? 16 : 32;
    const float ca = std::cos(yaw), sa = std::sin(yaw), cb = std::cos(pitch), sb = std::sin(pitch);
    const Vec3 R{ca, 0.0f, sa}, U{sa * sb, -cb, -ca * sb}, F{-sa * cb, -sb, ca * cb};
    auto ray = [&](float xs, float ys) {
        return Vec3{xs * R.x + ys * U.x + 0.7f * F.x, xs * R.y + ys * U.y + 0.7f * F.y,
                    xs * R.z + ys * U.z + 0.7f * F.z};
    };
    const float hx = 1.0f / zoom, hy = 0.5f / zoom;
    c.tl = ray(-hx, -hy);
    c.tr = ray(hx, -hy);
    c.bl = ray(-hx, hy);
    c.br = ray(hx, hy);
    TaskFuncParams templ{};
    templ.context = &c;
    MP_RunOwnBands(panoramaBand, templ, (viewH + kPanoramaBlock - 1) / kPanoramaBlock);
}
