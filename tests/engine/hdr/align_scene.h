// A synthetic photograph for the alignment and de-ghosting tests: smooth blobs of colour, a few
// hard-edged bars and a fine texture, evaluated analytically at any position, so that shifted,
// turned and zoomed exposures of the same scene can be made without resampling.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/mp_types.h"

namespace align_test {

struct Bar {
    float x, y, nx, ny, halfWidth, halfLength, value;
};

class Scene {
public:
    Scene(int w, int h, unsigned seed = 12345u) : w_(w), h_(h), seed_(seed), state_(seed) {
        const float size = (float)std::min(w, h);
        for (int i = 0; i < 12; ++i) {
            Bar bar;
            bar.x = uniform() * (float)w;
            bar.y = uniform() * (float)h;
            const float a = uniform() * 3.14159f;
            bar.nx = std::cos(a);
            bar.ny = std::sin(a);
            bar.halfWidth = 1.5f + 3.0f * uniform();
            bar.halfLength = size * (0.1f + 0.3f * uniform());
            bar.value = uniform() < 0.5f ? 0.05f : 0.95f;
            bars_.push_back(bar);
        }
    }

    // Linear colour 0..1 at a position in scene pixels: smooth random blobs at three scales
    // (value noise), a coloured tint and hard-edged bars.
    void at(float u, float v, float out[3]) const {
        const float lum = 0.5f + 0.22f * noise(u / 48.0f, v / 48.0f, 1) + 0.16f * noise(u / 14.0f, v / 14.0f, 2) +
                          0.1f * noise(u / 5.0f, v / 5.0f, 3);
        float c[3];
        for (int k = 0; k < 3; ++k) c[k] = lum + 0.08f * noise(u / 90.0f, v / 90.0f, 10 + k);
        for (const Bar& bar : bars_) {
            const float du = u - bar.x, dv = v - bar.y;
            const float across = std::fabs(du * -bar.ny + dv * bar.nx);
            const float along = std::fabs(du * bar.nx + dv * bar.ny);
            if (along > bar.halfLength || across > bar.halfWidth + 1.0f) continue;
            const float cover = std::clamp(bar.halfWidth + 0.5f - across, 0.0f, 1.0f);
            for (float& x : c) x = x * (1.0f - cover) + bar.value * cover;
        }
        for (int k = 0; k < 3; ++k) out[k] = std::clamp(c[k], 0.0f, 1.0f);
    }

    // RGB48 exposure of w x h whose pixel (x, y) shows the scene at map(x, y), times `gain`.
    std::vector<u16> render(int w, int h, const std::function<void(float, float, float*, float*)>& map,
                            float gain = 1.0f) const {
        std::vector<u16> img((size_t)w * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float u, v, c[3];
                map((float)x, (float)y, &u, &v);
                at(u, v, c);
                for (int k = 0; k < 3; ++k)
                    img[((size_t)y * w + x) * 3 + k] = (u16)std::clamp(c[k] * gain * 65535.0f, 0.0f, 65535.0f);
            }
        return img;
    }

    std::vector<u16> master(float gain = 1.0f) const {
        return render(w_, h_, [](float x, float y, float* u, float* v) { *u = x; *v = y; }, gain);
    }
    std::vector<u16> shifted(int sx, int sy, float gain = 1.0f) const {
        return render(w_, h_, [=](float x, float y, float* u, float* v) {
            *u = (float)((int)x - sx);
            *v = (float)((int)y - sy);
        }, gain);
    }
    // Pixel (x, y) shows the scene point turned by `degrees` about (cx, cy).
    std::vector<u16> rotated(float degrees, float cx, float cy, float gain = 1.0f) const {
        const float a = degrees / 180.0f * 3.14159265f, ca = std::cos(a), sa = std::sin(a);
        return render(w_, h_, [=](float x, float y, float* u, float* v) {
            *u = cx + (x - cx) * ca - (y - cy) * sa;
            *v = cy + (x - cx) * sa + (y - cy) * ca;
        }, gain);
    }
    // Pixel (x, y) shows the scene point scaled by `scale` about (cx, cy).
    std::vector<u16> zoomed(float scale, float cx, float cy, float gain = 1.0f) const {
        return render(w_, h_, [=](float x, float y, float* u, float* v) {
            *u = cx + (x - cx) * scale;
            *v = cy + (y - cy) * scale;
        }, gain);
    }

    int width() const { return w_; }
    int height() const { return h_; }

private:
    float uniform() {
        state_ = state_ * 1664525u + 1013904223u;
        return (float)(state_ >> 8) / 16777216.0f;
    }
    // Lattice value in -1..1.
    float lattice(int x, int y, int octave) const {
        unsigned hsh = (unsigned)x * 73856093u ^ (unsigned)y * 19349663u ^ (unsigned)octave * 83492791u ^ seed_;
        hsh ^= hsh >> 13;
        hsh *= 0x5bd1e995u;
        hsh ^= hsh >> 15;
        return (float)(hsh & 0xFFFF) / 32767.5f - 1.0f;
    }
    // Smoothly interpolated value noise in -1..1.
    float noise(float x, float y, int octave) const {
        const float fx = std::floor(x), fy = std::floor(y);
        const int ix = (int)fx, iy = (int)fy;
        float tx = x - fx, ty = y - fy;
        tx = tx * tx * (3.0f - 2.0f * tx);
        ty = ty * ty * (3.0f - 2.0f * ty);
        const float a = lattice(ix, iy, octave), b = lattice(ix + 1, iy, octave);
        const float c = lattice(ix, iy + 1, octave), d = lattice(ix + 1, iy + 1, octave);
        return (a + (b - a) * tx) * (1.0f - ty) + (c + (d - c) * tx) * ty;
    }
    int w_, h_;
    unsigned seed_;
    unsigned state_;
    std::vector<Bar> bars_;
};

// Mean absolute difference per sample over the rectangle [x0, x1) x [y0, y1).
inline double meanAbsDiff(const std::vector<u16>& a, const std::vector<u16>& b, int w, int x0, int y0,
                          int x1, int y1) {
    double sum = 0;
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int k = 0; k < 3; ++k, ++n)
                sum += std::fabs((double)a[((size_t)y * w + x) * 3 + k] - (double)b[((size_t)y * w + x) * 3 + k]);
    return n ? sum / (double)n : 0.0;
}

// The same over 4 x 4 block means: blind to sub-pixel differences of interpolation, sensitive to
// misalignment of a pixel and more.
inline double blockMeanAbsDiff(const std::vector<u16>& a, const std::vector<u16>& b, int w, int x0, int y0,
                               int x1, int y1) {
    double sum = 0;
    long n = 0;
    for (int by = y0; by + 4 <= y1; by += 4)
        for (int bx = x0; bx + 4 <= x1; bx += 4)
            for (int k = 0; k < 3; ++k, ++n) {
                double d = 0;
                for (int y = by; y < by + 4; ++y)
                    for (int x = bx; x < bx + 4; ++x)
                        d += (double)a[((size_t)y * w + x) * 3 + k] - (double)b[((size_t)y * w + x) * 3 + k];
                sum += std::fabs(d / 16.0);
            }
    return n ? sum / (double)n : 0.0;
}

// Residual misalignment: the smallest block difference over the whole-pixel shifts of `a` by
// -1..1 in each direction, so that a remaining offset below a pixel does not count.
inline double residualWithinAPixel(const std::vector<u16>& a, const std::vector<u16>& b, int w, int h,
                                   int margin) {
    double best = 1e30;
    for (int sy = -1; sy <= 1; ++sy)
        for (int sx = -1; sx <= 1; ++sx) {
            std::vector<u16> moved(a.size());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int ux = std::clamp(x + sx, 0, w - 1), uy = std::clamp(y + sy, 0, h - 1);
                    for (int k = 0; k < 3; ++k)
                        moved[((size_t)y * w + x) * 3 + k] = a[((size_t)uy * w + ux) * 3 + k];
                }
            best = std::min(best, blockMeanAbsDiff(moved, b, w, margin, margin, w - margin, h - margin));
        }
    return best;
}

}  // namespace align_test
