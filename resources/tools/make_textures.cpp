// Draws the program's texture set: for every file of the texture list (mainwindow/
// system_texture_list.h) an image of the listed size under the file's base name, in the folder
// given as the first argument. The build runs it into the program folder's "textures/".
//   make_textures <folder> [name prefix ...]
// With prefixes only the files whose names begin with one of them are drawn. Every picture comes
// from a seed made of its file name, so the same sources always give the same bytes. The
// pictures are written as JPEG (4:4:4, quality 95): small, quick to decode and read without the
// TIFF library's reports of unknown metadata tags on every file. Only the cube sheet, whose
// filter tests for an exact zero outside the cubes, is a deflated TIFF.
#include <FreeImage.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../../mainwindow/system_texture_list.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// ---- Deterministic randomness ----------------------------------------------------------------

uint32_t Hash(uint32_t x) {
    // Both multipliers are odd and each xor-shift can be undone, so different inputs give
    // different results. Zero stays zero, which is why Hash3 and Rng add something in before
    // calling this.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// The three multipliers are odd, so changing just one argument always changes the result. The
// products wrap modulo 2^32, which is defined for unsigned values; callers cast negative cell
// numbers or wrap them first.
uint32_t Hash3(uint32_t a, uint32_t b, uint32_t c) { return Hash(a * 0x8da6b343U + b * 0xd8163841U + c * 0xcb1ab31fU); }
// Only the upper 24 bits are kept, because a float holds 24 bits exactly. The largest result is
// 16777215 / 16777216, so 1.0 is never returned and int(Unit(h) * n) stays below n for the small n
// used here.
float Unit(uint32_t h) { return float(h >> 8) * (1.0f / 16777216.0f); }

// FNV-1a over the bytes of the name, then one more mixing pass so that names differing in the last
// digit get unrelated seeds. The unsigned char keeps bytes above 127 the same on platforms with
// signed char.
uint32_t NameSeed(const std::string& name) {
    uint32_t h = 2166136261U;
    for (unsigned char c : name) h = (h ^ c) * 16777619U;
    return Hash(h);
}

// A sequence in which each value follows from the state before it. Painters draw their parameters
// from it in a fixed order, so adding, removing or moving one draw changes the values after it and
// with them the finished picture.
struct Rng {
    uint32_t state;
    // Seeds 0 and 1 give the same sequence.
    explicit Rng(uint32_t seed) : state(seed ? seed : 1) {}
    float next() {
        state = Hash(state + 0x6d2b79f5U);
        return Unit(state);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
    // A whole number in 0..n-1. It needs n of at least 1: for n = 0 the result would be -1.
    int below(int n) { return std::min(n - 1, int(next() * float(n))); }
};

// ---- Noise on a periodic lattice, so tiled textures have no seams ----------------------------

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

int Wrap(int i, int period) {
    i %= period;
    // The remainder takes the sign of the dividend in C++, so -1 with a period of 64 comes out as
    // -1 and is lifted to 63. A period of 0 would divide by zero.
    return i < 0 ? i + period : i;
}

float Lattice(int x, int y, int px, int py, uint32_t seed) {
    // The coordinates are wrapped before hashing, so lattice point px has the value of point 0.
    // The noise above it is free of seams because of this step.
    return Unit(Hash3(uint32_t(Wrap(x, px)), uint32_t(Wrap(y, py)), seed));
}

// Value noise in 0..1 at lattice coordinates (x, y), repeating every px x py cells.
float Noise(float x, float y, int px, int py, uint32_t seed) {
    // floor, not a cast, so that negative coordinates also leave a fraction in 0..1. The brush dab
    // and the snow masks sample around shifted origins and depend on the continuous lattice.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    // The smoothed fractions have zero slope at the lattice points; plain linear blending would
    // show the cell borders as creases.
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    const float a = Lattice(ix, iy, px, py, seed), b = Lattice(ix + 1, iy, px, py, seed);
    const float c = Lattice(ix, iy + 1, px, py, seed), d = Lattice(ix + 1, iy + 1, px, py, seed);
    // Blends along x on the upper and lower cell side, then between the two along y. With
    // fractions of 0 the result is exactly the corner value a.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Fractal noise in 0..1 at texture position (u, v) in 0..1, `cx` x `cy` cells in the first octave.
float Fbm(float u, float v, int cx, int cy, int octaves, uint32_t seed, float gain = 0.5f) {
    // Needs at least one octave, else the final division is 0 / 0, and cell counts of at least 1,
    // because they become wrap periods.
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Position and period are scaled by the same cell count, so each octave repeats exactly
        // once over the texture. The seed offset gives each octave its own lattice; without it the
        // octaves would repeat the same values at different scales.
        sum += amp * Noise(u * float(cx), v * float(cy), cx, cy, seed + uint32_t(o) * 1013U);
        norm += amp;
        amp *= gain;
        cx *= 2;
        cy *= 2;
    }
    // Dividing by the summed amplitudes keeps the result in 0..1 for any gain: three octaves at
    // 0.5 sum to 1.75.
    return sum / norm;
}

// Distances to the nearest and second-nearest jittered cell point (periodic, n x n cells), in
// cell units; `id` receives the nearest cell's hash.
void Voronoi(float u, float v, int n, uint32_t seed, float& f1, float& f2, uint32_t* id = nullptr) {
    // Callers use f2 - f1 as a border measure: it is 0 where two cells meet and grows towards the
    // cell's point. f1 alone serves as a distance from the middle, for dents, blossoms and ball
    // patches.
    const float x = u * float(n), y = v * float(n);
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    f1 = f2 = 1e9f;
    // A point lies somewhere inside its own cell, so the search covers the sample's cell and its
    // eight neighbours.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx, cy = iy + dy;
            // The hash uses the wrapped cell, the position below the unwrapped one. Cell -1 thus
            // has the jitter of cell n - 1 but sits left of the origin, which continues the
            // pattern across the texture's edge.
            const uint32_t h = Hash3(uint32_t(Wrap(cx, n)), uint32_t(Wrap(cy, n)), seed);
            const float px = float(cx) + Unit(h), py = float(cy) + Unit(Hash(h));
            const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < f1) {
                // The former nearest distance moves to second place before it is overwritten; in
                // the other order f2 would be a copy of f1.
                f2 = f1;
                f1 = d;
                if (id) *id = h;
            } else if (d < f2) {
                f2 = d;
            }
        }
}

// ---- Pictures ----------------------------------------------------------------------------------

struct Colour {
    // Values may leave 0..1 while a picture is built, for example where lights add up. Write cuts
    // them to the range at the end.
    float r, g, b;
};
Colour operator*(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Colour Grey(float v) { return {v, v, v}; }
Colour Mix(Colour a, Colour b, float t) { return a * (1.0f - t) + b * t; }

// A hue in turns at full saturation and value.
Colour Hue(float h) {
    // Removing the whole turns lets callers pass any hue, negative ones included. -0.1 becomes
    // 0.9, then 5.4, so the fraction is 0.4 and the last case returns {1, 0, 0.6}.
    h = (h - std::floor(h)) * 6.0f;
    const float f = h - std::floor(h);
    // A tiny negative hue can round to a full turn, giving h = 6.0; the remainder sends that to
    // case 0, which is red as well.
    switch (int(h) % 6) {
        case 0: return {1, f, 0};
        case 1: return {1 - f, 1, 0};
        case 2: return {0, 1, f};
        case 3: return {0, 1 - f, 1};
        case 4: return {f, 0, 1};
        default: return {1, 0, 1 - f};
    }
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// a and b must differ, because their distance is the divisor. Below a the result is 0, above b it
// is 1.
float SmoothStep(float a, float b, float x) { return Smooth(Clamp01((x - a) / (b - a))); }

struct Picture {
    int w = 0, h = 0;
    std::vector<float> px;  // R, G, B in 0..1
    // Starts out black, and Cubes relies on that: it writes only the pixels inside a cube.
    Picture(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height) * 3, 0.0f) {}
    Colour get(int x, int y) const {
        // Row 0 is the top row and the three channels lie side by side. Neither get nor set checks
        // its coordinates, so callers must stay inside the picture.
        const float* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }
    void set(int x, int y, Colour c) {
        float* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    void add(int x, int y, Colour c) { set(x, y, get(x, y) + c); }
    // Calls f(x, y, u, v) for every pixel; u and v are the pixel centre in 0..1.
    template <class F>
    void each(F f) {
        // Visits the rows from top to bottom in a single thread, so the callbacks may write to
        // shared vectors without a lock. Pixel centres keep u and v strictly between 0 and 1: at
        // 512 pixels they run from 0.00098 to 0.99902.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) f(x, y, (float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h));
    }
};

// A relief from a height map: red the slope across, blue the slope down (0.5 flat), green the
// height.
void Relief(Picture& pic, const std::vector<float>& height, float strength) {
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            // Neighbours are taken around the edges, so the slopes at the border fit the opposite
            // side when the texture is tiled. The map must hold exactly w x h values.
            auto H = [&](int xx, int yy) { return height[size_t(Wrap(yy, pic.h)) * size_t(pic.w) + size_t(Wrap(xx, pic.w))]; };
            // The difference spans two pixels and rises to the right. With neighbours of 0.50 and
            // 0.55 and a strength of 2, red becomes 0.5 + 0.05 * 2 = 0.6. Steep slopes may pass
            // 0..1 and are cut when the file is written.
            const float sx = (H(x + 1, y) - H(x - 1, y)) * strength;
            const float sy = (H(x, y + 1) - H(x, y - 1)) * strength;
            pic.set(x, y, {0.5f + sx, H(x, y), 0.5f + sy});
        }
}

std::vector<float> HeightMap(const Picture& pic, const std::function<float(float, float)>& f) {
    // The whole map is filled before Relief runs, since a slope needs the neighbours on both
    // sides.
    std::vector<float> height(size_t(pic.w) * size_t(pic.h));
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x)
            height[size_t(y) * size_t(pic.w) + size_t(x)] = f((float(x) + 0.5f) / float(pic.w), (float(y) + 0.5f) / float(pic.h));
    return height;
}

// Coverage of a regular polygon (n corners, 0 for a circle) of radius r around the origin, with
// a soft edge of `soft` pixels.
float Shape(float dx, float dy, float r, int n, float turn, float soft) {
    float d = std::sqrt(dx * dx + dy * dy);
    // With n below 3 the plain distance stays, which gives the circle.
    if (n >= 3) {
        const float a = std::atan2(dy, dx) + turn;
        const float sector = 2.0f * kPi / float(n);
        // Folds the angle into the range of half a sector to either side of the middle of its
        // polygon edge, so one edge formula serves all n edges.
        const float local = a - sector * std::floor(a / sector) - sector * 0.5f;
        // r is the distance to the corners. There the two cosines cancel; in the middle of an edge
        // the distance is divided by cos(sector / 2), so a hexagon's edge lies at 0.866 r.
        d = d * std::cos(local) / std::cos(sector * 0.5f);
    }
    // Coverage is 0.5 exactly at the outline, and soft must be above 0 because the blend divides
    // by it.
    return 1.0f - SmoothStep(r - soft, r + soft, d);
}

// ---- The families ----------------------------------------------------------------------------

struct Job {
    // The base name picks the family and seeds the drawing, and the index within the list row
    // picks the variant. Painters derive styles, counts and sizes from the index with divisions
    // and remainders.
    std::string base;
    int width, height, index, count;
};
using Painter = void (*)(Picture&, const Job&, uint32_t seed);

// Grey structures: cloth, cracks, linen, stone and the micro-structure layers, around mid grey.
void Fabric(Picture& p, const Job& j, uint32_t s) {
    // 48, 64, 80 or 96 threads. The counts are even, so the over-and-under checkerboard also
    // continues across the tiled edge.
    const int threads = 48 + 16 * (j.index % 4);
    p.each([&](int x, int y, float u, float v) {
        const float tu = u * float(threads), tv = v * float(threads);
        const bool over = ((int(tu) + int(tv)) & 1) != 0;
        // Brightness follows half a sine wave across whichever thread lies on top: 0 at its sides
        // and 1 along its middle.
        const float across = std::sin(kPi * (over ? tv - std::floor(tv) : tu - std::floor(tu)));
        // Two noises stretched in opposite directions give fibres along both thread directions.
        const float fibre = Fbm(u, v, 64, 8, 3, s) * 0.5f + Fbm(u, v, 8, 64, 3, s + 7) * 0.5f;
        (void)x, (void)y;
        p.set(x, y, Grey(0.28f + 0.4f * across + 0.2f * fibre));
    });
}

void Crack(Picture& p, const Job& j, uint32_t s) {
    const int cells = 4 + 2 * j.index;
    p.each([&](int x, int y, float u, float v) {
        float f1, f2, g1, g2;
        // Shifts the sample by up to 0.01 each way, which bends the straight cell borders into
        // natural-looking cracks.
        const float wu = u + 0.02f * (Fbm(u, v, 8, 8, 3, s + 3) - 0.5f), wv = v + 0.02f * (Fbm(u, v, 8, 8, 3, s + 4) - 0.5f);
        Voronoi(wu - std::floor(wu), wv - std::floor(wv), cells, s, f1, f2);
        // A second network with three times as many cells per side, taken at the unbent position,
        // supplies the fine cracks.
        Voronoi(u, v, cells * 3, s + 9, g1, g2);
        // f2 - f1 is 0 on the border between two cells, so the crack is strongest there and fades
        // out at a difference of 0.06.
        const float crack = 1.0f - SmoothStep(0.0f, 0.06f, f2 - f1);
        const float fine = 1.0f - SmoothStep(0.0f, 0.05f, g2 - g1);
        const float base = 0.5f + 0.18f * (Fbm(u, v, 16, 16, 4, s + 5) - 0.5f);
        p.set(x, y, Grey(base - 0.38f * crack - 0.12f * fine));
    });
}

void Linen(Picture& p, const Job& j, uint32_t s) {
    const int threads = 90 + 20 * (j.index % 3);
    p.each([&](int x, int y, float u, float v) {
        // 512 / 8 gives 64 noise cells across the texture, the same as the period passed on, so
        // the thread widths meet at the edges. With a period of 1 in the other direction the noise
        // varies along one axis only.
        const float thickU = 0.35f + 0.3f * Noise(u * 512.0f / 8.0f, 0.5f, 64, 1, s);
        const float thickV = 0.35f + 0.3f * Noise(v * 512.0f / 8.0f, 0.5f, 64, 1, s + 1);
        const float hu = std::fabs(std::sin(kPi * v * float(threads)));
        const float hv = std::fabs(std::sin(kPi * u * float(threads)));
        // Each thread is one hump of the sine. A thickness of 0.35 shows only the part above 0.65,
        // a larger one shows a wider thread.
        const float a = SmoothStep(1.0f - thickV, 1.0f, hu), b = SmoothStep(1.0f - thickU, 1.0f, hv);
        const float slub = Fbm(u, v, 32, 4, 3, s + 2);
        p.set(x, y, Grey(0.3f + 0.25f * std::max(a, b) + 0.15f * a * b + 0.25f * slub));
    });
}

void Stone(Picture& p, const Job& j, uint32_t s) {
    const int style = j.index % 4;
    // Four styles against seven cell counts, 5 to 11: a pair of style and count first repeats
    // after 28 pictures.
    const int cells = 5 + j.index % 7;
    p.each([&](int x, int y, float u, float v) {
        float f1, f2;
        uint32_t id = 0;
        Voronoi(u, v, cells, s, f1, f2, &id);
        const float grain = Fbm(u, v, 32, 32, 4, s + 1);
        const float coarse = Fbm(u, v, 4, 4, 5, s + 2, 0.6f);
        float g = 0.5f;
        switch (style) {
            case 0:  // granite: speckles
                // A fresh hash per pixel lights about 7 of 100 pixels as speckles, without any
                // smoothing between neighbours.
                g = 0.42f + 0.3f * grain + (Unit(Hash3(uint32_t(x), uint32_t(y), s)) > 0.93f ? 0.2f : 0.0f);
                break;
            case 1:  // cobbles: cells with dark joints
                // The cell's hash gives each cobble its own tone, and the border distance darkens
                // the joints up to a difference of 0.12.
                g = 0.35f + 0.25f * Unit(id) + 0.2f * grain - 0.35f * (1.0f - SmoothStep(0.0f, 0.12f, f2 - f1));
                break;
            case 2:  // slate: layers
                // Few cells across and many down stretch the noise into flat layers; the coarse
                // noise shifts them sideways so that they do not run ruler-straight.
                g = 0.3f + 0.4f * Fbm(u * 0.25f + 0.3f * coarse, v, 2, 24, 4, s + 3) + 0.1f * grain;
                break;
            default:  // weathered with cracks
                g = 0.3f + 0.45f * coarse + 0.1f * grain - 0.3f * (1.0f - SmoothStep(0.0f, 0.04f, f2 - f1));
        }
        p.set(x, y, Grey(g));
    });
}

void PaperRelief(Picture& p, const Job& j, uint32_t s) {
    const int fibres = 24 + 8 * (j.index % 4);
    auto height = HeightMap(p, [&](float u, float v) {
        // Two noises with a third of the cells in one direction cross each other as fibres, for
        // example 24 x 8 and 8 x 24, over an even, softer unevenness.
        return 0.5f * Fbm(u, v, fibres, fibres / 3, 4, s) + 0.3f * Fbm(u, v, fibres / 3, fibres, 4, s + 1) +
               0.2f * Fbm(u, v, 8, 8, 5, s + 2);
    });
    // Later pictures of the row get a stronger relief: index 0 uses 2.0, index 4 uses 3.0.
    Relief(p, height, 2.0f + 0.25f * float(j.index));
}

void MetalRelief(Picture& p, const Job& j, uint32_t s) {
    // Even indices are hammered, odd ones brushed.
    const bool hammered = j.index % 2 == 0;
    const int cells = 10 + 3 * j.index;
    auto height = HeightMap(p, [&](float u, float v) {
        if (hammered) {
            float f1, f2;
            Voronoi(u, v, cells, s, f1, f2);
            // The squared distance forms a round dent with its lowest point at the cell's point.
            // It levels off at a distance of about 0.79, where 1.6 * f1 * f1 reaches 1.
            return 0.3f + 0.5f * std::min(1.0f, f1 * f1 * 1.6f) + 0.1f * Fbm(u, v, 32, 32, 2, s + 1);
        }
        // 4 cells across against 128 down draw the noise out into long brush lines.
        return 0.3f + 0.4f * Fbm(u, v, 4, 128, 3, s) + 0.2f * Fbm(u, v, 16, 16, 3, s + 2);
    });
    Relief(p, height, 4.0f);
}

void WaveRelief(Picture& p, const Job& j, uint32_t s) {
    // A whole number of waves, 6, 10, 14 and so on, so that the last wave runs into the first when
    // tiled. The warp noise is periodic too.
    const float waves = float(6 + 4 * j.index);
    auto height = HeightMap(p, [&](float u, float v) {
        const float warp = 0.6f * Fbm(u, v, 3, 3, 3, s);
        return 0.5f + 0.35f * std::sin(2.0f * kPi * (v * waves + warp)) + 0.1f * std::sin(2.0f * kPi * u * 3.0f);
    });
    Relief(p, height, 8.0f);
}

void Structure(Picture& p, const Job&, uint32_t s) {
    // Glass: a smooth normal map, red and green the slopes, blue the height.
    auto height = HeightMap(p, [&](float u, float v) { return Fbm(u, v, 12, 12, 4, s); });
    Relief(p, height, 12.0f);
    p.each([&](int x, int y, float, float) {
        const Colour c = p.get(x, y);
        // Relief leaves the height in green and the slope down in blue, so the two change places
        // here. Working in place is fine because a pixel depends only on itself.
        p.set(x, y, {c.r, c.b, c.g});
    });
}

void Cubes(Picture& p, const Job&, uint32_t) {
    // One cube of each size in the band of 64 rows that begins at row 64 (n - 1): three faces
    // shaded light, middle and dark; red 0 outside the cube.
    for (int n = 1; n <= 8; ++n) {
        // Corner radii of 4, 7, 10 and so on up to 25 pixels, so the largest cube is 50 pixels
        // high and fits its band. The loops reach x = 63 and y = 511 without a check, so the
        // listed size must be at least 64 x 512.
        const float r = std::min(25.0f, 3.0f * float(n) + 1.0f);
        // The centre is one radius from the left and from the band's top, so the cube's box begins
        // in the corner of its band whatever its size.
        const float cx = r, cy = 64.0f * float(n - 1) + r;
        for (int y = 64 * (n - 1); y < 64 * n; ++y)
            for (int x = 0; x < 64; ++x) {
                const float dx = (float(x) + 0.5f - cx) / r, dy = (float(y) + 0.5f - cy) / r;
                // An almost hard edge and a yes-or-no test: a pixel is either shaded or left at
                // exact 0, with no half-covered values between. The turn of 30 degrees puts a
                // corner at the top.
                if (Shape(dx, dy, 1.0f, 6, kPi / 6.0f, 0.0001f) < 0.5f) continue;
                // Rows grow downwards, so positive angles are in the lower half of the cube.
                const float a = std::atan2(dy, dx);
                float shade = 0.9f;
                if (a > kPi / 6.0f && a < 5.0f * kPi / 6.0f) shade = 0.55f;
                if (a >= 5.0f * kPi / 6.0f || a < -kPi / 2.0f) shade = 0.75f;
                if (a > kPi / 6.0f && a < kPi / 2.0f) shade = 0.35f;
                p.set(x, y, Grey(shade));
            }
    }
}

void Puzzle(Picture& p, const Job&, uint32_t s) {
    // Pieces of about 128 pixels, but at least three per direction: 512 pixels give 4 pieces, 256
    // give 3 of about 85.
    const int cols = std::max(3, p.w / 128), rows = std::max(3, p.h / 128);
    auto piece = [&](float x, float y) {
        const float cw = float(p.w) / float(cols), ch = float(p.h) / float(rows);
        // The cast cuts towards zero, so a position up to two pixels left of or above the picture
        // still counts as the first piece. Beyond the right or lower edge the number goes one past
        // the last piece.
        int i = int(x / cw), k = int(y / ch);
        // Tabs: a disc on the middle of each inner edge, bulging to one side.
        for (int e = 0; e < 4; ++e) {
            // e walks the left, right, upper and lower edge. An edge is named by the piece to its
            // right or below it, so e = 1 and e = 3 add one.
            const int ei = i + (e == 1), ek = k + (e == 3);
            const bool vertical = e < 2;
            // Edges on the outer border have no neighbour and get no tab.
            if ((vertical && (ei <= 0 || ei >= cols)) || (!vertical && (ek <= 0 || ek >= rows))) continue;
            // The side is hashed from the edge, not from the piece, so both neighbours get the
            // same answer and their outlines agree. The extra seed step tells upright from level
            // edges with equal numbers.
            const float side = (Hash3(uint32_t(ei), uint32_t(ek), s + uint32_t(vertical)) & 1) ? 1.0f : -1.0f;
            const float mx = vertical ? float(ei) * cw + side * 0.12f * cw : (float(i) + 0.5f) * cw;
            const float my = vertical ? (float(k) + 0.5f) * ch : float(ek) * ch + side * 0.12f * ch;
            const float r = 0.17f * std::min(cw, ch);
            if ((x - mx) * (x - mx) + (y - my) * (y - my) < r * r) {
                if (vertical) i = side > 0 ? ei : ei - 1;
                else k = side > 0 ? ek : ek - 1;
                break;
            }
        }
        return k * cols + i;
    };
    // The cut lines as a height map, the puzzle filter reads its slopes: red across, blue down.
    std::vector<float> height(size_t(p.w) * size_t(p.h));
    p.each([&](int x, int y, float u, float v) {
        const int here = piece(float(x), float(y));
        float edge = 0;
        // Full depth when the next pixel belongs to another piece, half depth when the one after
        // it does. Only right and down are searched, so the line lies on the left or upper side of
        // a cut. In the last two columns and rows the probe leaves the picture, which draws a line
        // there too.
        for (int d = 1; d <= 2; ++d)
            if (piece(float(x + d), float(y)) != here || piece(float(x), float(y + d)) != here) edge = std::max(edge, 1.0f / float(d));
        // The pixels just right of or below a cut are raised, so the pieces seem to have a lit
        // edge.
        const bool lit = piece(float(x - 2), float(y - 2)) != here;
        height[size_t(y) * size_t(p.w) + size_t(x)] =
            0.5f + 0.08f * (Fbm(u, v, 16, 16, 3, s) - 0.5f) - 0.4f * edge + (lit ? 0.25f : 0.0f);
    });
    // piece must have been asked for the whole picture before this, because the slopes read
    // neighbouring heights.
    Relief(p, height, 0.8f);
}

// Sprites on black: bubbles, brush dabs, watercolour blots.
void Bubble(Picture& p, const Job& j, uint32_t) {
    const float r = float(p.w) * (0.3f + 0.03f * float(j.index));
    p.each([&](int x, int y, float, float) {
        const float dx = float(x) + 0.5f - p.w * 0.5f, dy = float(y) + 0.5f - p.h * 0.5f;
        const float d = std::sqrt(dx * dx + dy * dy) / r;
        // A bell curve around 95 % of the radius, so the rim is brightest just inside the outline.
        const float rim = std::exp(-((d - 0.95f) * 9.0f) * ((d - 0.95f) * 9.0f));
        const float inside = d < 1.0f ? 0.12f : 0.0f;
        // Puts the highlight 0.4 radii left of and above the centre, where both offsets become 0.
        const float hx = dx / r + 0.4f, hy = dy / r + 0.4f;
        const float spot = std::exp(-(hx * hx + hy * hy) * 40.0f);
        p.set(x, y, Grey(Clamp01(rim * 0.85f + inside + spot)));
    });
}

void BrushDab(Picture& p, const Job& j, uint32_t s) {
    Rng rng(s);
    // The three values are drawn from left to right. Half a turn covers all directions, since the
    // dab's ellipse looks the same after 180 degrees.
    const float len = rng.range(0.3f, 0.46f), wid = rng.range(0.1f, 0.28f), turn = rng.range(0.0f, kPi);
    const float bristles = float(6 + j.index % 10);
    p.each([&](int x, int y, float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        // Turns the position into the dab's own axes: a runs along the stroke, b across it.
        const float a = dx * std::cos(turn) + dy * std::sin(turn), b = -dx * std::sin(turn) + dy * std::cos(turn);
        const float edge = Noise(a * 12.0f + 20.0f, 0.5f, 64, 1, s) * 0.05f;
        // An ellipse whose half width varies along the stroke by up to 0.05, solid up to 0.8 of
        // the outline and gone at 1.
        const float body = 1.0f - SmoothStep(0.8f, 1.0f, std::sqrt((a / len) * (a / len) + (b / (wid + edge)) * (b / (wid + edge))));
        // The noise changes quickly across the stroke and slowly along it, which draws the streaks
        // lengthwise. More bristles make finer streaks.
        const float streak = 0.65f + 0.35f * Noise(b * bristles * 4.0f + 50.0f, a * 2.0f + 50.0f, 1024, 1024, s + 1);
        p.set(x, y, Grey(Clamp01(body * streak)));
    });
}

void Watercolour(Picture& p, const Job&, uint32_t s) {
    p.each([&](int x, int y, float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        // The noise moves the blot's radius between 0.30 and 0.44, so the outline is uneven yet
        // stays inside the picture.
        const float d = std::sqrt(dx * dx + dy * dy) / (0.3f + 0.14f * Fbm(u, v, 4, 4, 4, s));
        const float blot = 1.0f - SmoothStep(0.85f, 1.0f, d);
        // Pigment gathers near the outline, at 0.9 of the radius. The rim is multiplied by the
        // blot below, so it does not spill past the edge.
        const float rim = std::exp(-std::pow((d - 0.9f) * 10.0f, 2.0f));
        const float pigment = 0.55f + 0.3f * Fbm(u, v, 8, 8, 4, s + 1);
        p.set(x, y, Grey(Clamp01(blot * pigment + 0.35f * rim * blot)));
    });
}

// Paper grain for the chalk drawing, grey around mid grey.
void ChalkPaper(Picture& p, const Job& j, uint32_t s) {
    // 48, 80, 112 and more cells: the grain gets finer with the index.
    const int cells = 48 + 32 * j.index;
    p.each([&](int x, int y, float u, float v) {
        p.set(x, y, Grey(0.3f + 0.5f * Fbm(u, v, cells, cells, 3, s, 0.45f)));
    });
}

// Mosaic themes: a 6 x 6 grid of 64-pixel tiles, each a shape in a colour of the theme.
void Theme(Picture& p, const Job& j, uint32_t s) {
    Rng rng(s);
    const float baseHue = 0.13f * float(j.index) + 0.05f;
    const int cw = p.w / 6, ch = p.h / 6;
    p.each([&](int x, int y, float, float) {
        // Cells are numbered row by row, and the number seeds the cell's colours, shape and
        // rotation. Pixels of one cell therefore agree without any stored table.
        const int cell = (y / ch) * 6 + x / cw;
        const uint32_t h = Hash3(uint32_t(cell), 11, s);
        const Colour bg = Mix(Hue(baseHue + 0.1f * Unit(h)), Grey(1.0f), 0.55f);
        // Half a turn from the background hue plus a small spread, so the shape stands out in a
        // contrasting colour.
        const Colour fg = Hue(baseHue + 0.5f + 0.15f * Unit(Hash(h)));
        const float dx = float(x % cw) + 0.5f - float(cw) * 0.5f, dy = float(y % ch) + 0.5f - float(ch) * 0.5f;
        // A remainder of 0 gives a circle; 1, 2 and 3 give 3, 4 and 5 corners.
        const float cover = Shape(dx, dy, float(cw) * 0.34f, int(h % 4) == 0 ? 0 : int(h % 4) + 2, Unit(h) * kPi, 1.0f);
        p.set(x, y, Mix(bg, fg * 0.85f, cover));
    });
    (void)rng;
}

void Harmonic(Picture& p, const Job& j, uint32_t) {
    const int bands = 2 + j.index % 4;
    const float base = float(j.index) / 30.0f;
    // The hue step between bands is half a turn, a third or a twelfth, changing with each index:
    // opposite, evenly spread or neighbouring colours.
    const float step = (j.index % 3 == 0) ? 0.5f : (j.index % 3 == 1 ? 1.0f / 3.0f : 1.0f / 12.0f);
    p.each([&](int x, int y, float u, float) {
        const int b = std::min(bands - 1, int(u * float(bands)));
        // Odd bands are mixed with more white, 0.35 instead of 0.25, so neighbours also differ in
        // lightness.
        p.set(x, y, Mix(Hue(base + step * float(b)), Grey(1.0f), 0.25f + 0.1f * float(b % 2)));
    });
}

// Flags, ball and night motifs (the add-on picture overlays).
void Flag(Picture& p, const Job& j, uint32_t s) {
    Rng rng(s);
    Colour c[3];
    // Filled once per flag before the pixels are visited; the layouts below only choose among
    // these three colours.
    for (Colour& k : c) k = Mix(Hue(rng.next()), Grey(rng.next() < 0.3f ? 1.0f : 0.0f), rng.range(0.0f, 0.5f));
    const int layout = j.index % 6;
    p.each([&](int x, int y, float u, float v) {
        Colour out = c[0];
        switch (layout) {
            case 0: out = c[std::min(2, int(v * 3.0f))]; break;
            case 1: out = c[std::min(2, int(u * 3.0f))]; break;
            // An upright bar left of the middle and a level bar through it form the cross.
            case 2: out = (std::fabs(u - 0.35f) < 0.07f || std::fabs(v - 0.5f) < 0.09f) ? c[1] : c[0]; break;
            case 3: out = v < u * 0.75f ? c[0] : c[2]; break;
            case 4: out = Shape((u - 0.5f) * float(p.w), (v - 0.5f) * float(p.h), float(p.h) * 0.25f, 0, 0, 1) > 0.5f ? c[1] : c[0]; break;
            // A five-cornered shape at 30 % of the width, over six level stripes that alternate
            // between the first two colours.
            default: out = Shape((u - 0.3f) * float(p.w), (v - 0.5f) * float(p.h), float(p.h) * 0.2f, 5, 0.3f, 1) > 0.5f ? c[2] : c[(int(v * 6.0f)) % 2];
        }
        p.set(x, y, out);
    });
}

void BallMotif(Picture& p, const Job& j, uint32_t s) {
    // White keeps the photograph (the motif is multiplied in): dark ball outlines and patches.
    Rng rng(s);
    struct Ball { float x, y, r; };
    std::vector<Ball> balls;
    // One to four balls. Radii are fractions of the picture's height, so the balls stay round in
    // any format.
    for (int i = 0; i < 1 + j.index % 4; ++i) balls.push_back({rng.range(0.15f, 0.85f) * p.w, rng.range(0.2f, 0.8f) * p.h, rng.range(0.08f, 0.22f) * p.h});
    p.each([&](int x, int y, float, float) {
        float shade = 1.0f;
        for (const Ball& b : balls) {
            const float dx = float(x) - b.x, dy = float(y) - b.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Beyond the outline a ball changes nothing visible, so its cell search is skipped.
            if (d > b.r + 2) continue;
            const float outline = std::exp(-std::pow((d - b.r) * 0.8f, 2.0f));
            float f1, f2;
            // Maps a square of four radii onto 0..1 with the ball in the middle from 0.25 to 0.75,
            // about 2.5 of the 5 cells across. The patches scale with the ball.
            Voronoi(dx / (4 * b.r) + 0.5f, dy / (4 * b.r) + 0.5f, 5, s, f1, f2);
            const float patch = (d < b.r && f1 < 0.3f) ? 0.25f : 0.9f;
            // The darkest value wins where balls overlap, so outlines stay visible and the result
            // does not depend on the order of the balls.
            shade = std::min(shade, std::min(d < b.r ? patch : 1.0f, 1.0f - outline));
        }
        p.set(x, y, Grey(shade));
    });
}

void NightMotif(Picture& p, const Job& j, uint32_t s) {
    Rng rng(s);
    const float mx = rng.range(0.2f, 0.8f) * p.w, my = rng.range(0.15f, 0.4f) * p.h, mr = rng.range(0.08f, 0.14f) * p.w;
    const float hill = rng.range(0.7f, 0.85f);
    // The hill line depends on the column only, so it is worked out once per column instead of
    // again for each pixel.
    std::vector<float> groundOf(size_t(p.w));
    for (int x = 0; x < p.w; ++x) {
        const float u = (float(x) + 0.5f) / float(p.w);
        groundOf[size_t(x)] = hill + 0.06f * std::sin(u * 9.0f + float(j.index)) + 0.05f * (Fbm(u, 0.5f, 8, 1, 3, s) - 0.5f);
    }
    p.each([&](int x, int y, float, float v) {
        Colour c = Grey(1.0f);
        const float dx = float(x) - mx, dy = float(y) - my;
        // The order is from back to front: moon, hill, pumpkins. Each later layer replaces the
        // colour, so the hill covers a low moon.
        if (dx * dx + dy * dy < mr * mr) c = {1.0f, 0.75f, 0.3f};
        const float ground = groundOf[size_t(x)];
        if (v > ground) c = {0.12f, 0.08f, 0.1f};
        // Pumpkins on the hill.
        for (int k = 0; k < 3; ++k) {
            // The height is read at the current column, not at the pumpkin's middle, so its
            // outline follows the slope of the hill.
            const float px = (0.2f + 0.3f * float(k)) * p.w, py = (ground + 0.02f) * p.h;
            // Both half axes are fractions of the width, which keeps the pumpkin's proportions in
            // any picture format.
            const float ex = (float(x) - px) / (0.06f * p.w), ey = (float(y) - py) / (0.045f * p.w);
            if (ex * ex + ey * ey < 1.0f) c = {0.95f, 0.45f + 0.1f * std::cos(ex * 6.0f), 0.08f};
        }
        p.set(x, y, c);
    });
}

// Lights on black: lens errors, light leaks, glows, light frames, fireworks, spots, windows,
// lasers.
void LensError(Picture& p, const Job& j, uint32_t s) {
    Rng rng(s);
    // The light source sits in the upper half; the ghosts below are placed in relation to it.
    const float sx = rng.range(0.15f, 0.85f), sy = rng.range(0.1f, 0.5f);
    const Colour tint = Mix(Hue(rng.next()), Grey(1.0f), 0.5f);
    struct Ghost { float t, r, ring; Colour c; };
    std::vector<Ghost> ghosts;
    for (int i = 0; i < 5 + j.index % 5; ++i)
        ghosts.push_back({rng.range(-0.6f, 1.6f), rng.range(0.01f, 0.09f), rng.next() < 0.4f ? 1.0f : 0.0f, Mix(Hue(rng.next()), Grey(1.0f), 0.3f)});
    p.each([&](int x, int y, float u, float v) {
        const float dx = u - sx, dy = v - sy;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float a = std::atan2(dy, dx);
        // A tight core and a wide halo, whose brightness varies twelve times around the source to
        // form a star.
        Colour c = tint * (std::exp(-d * 18.0f) + 0.25f * std::exp(-d * 4.0f) * (0.6f + 0.4f * std::cos(a * 12.0f)));
        c = c + tint * (0.3f * std::exp(-std::pow((d - 0.3f) * 40.0f, 2.0f)));
        for (const Ghost& g : ghosts) {
            // Ghosts lie on the line from the light through the picture's centre. t = 0 is the
            // light itself, 0.5 the centre and 1 the mirrored point: a source at 0.2 gives 0.8.
            // Values outside 0..1 lie beyond these points.
            const float gx = sx + (0.5f - sx) * 2.0f * g.t, gy = sy + (0.5f - sy) * 2.0f * g.t;
            const float gd2 = ((u - gx) * (u - gx) + (v - gy) * (v - gy)) / (g.r * g.r);
            // At about 1.58 radii the ring has faded to nothing and the disc ended at 1, so
            // skipping the rest leaves no edge and saves the exponentials.
            if (gd2 > 2.5f) continue;
            const float gd = std::sqrt(gd2);
            const float disc = g.ring > 0 ? std::exp(-std::pow((gd - 1.0f) * 6.0f, 2.0f)) : 1.0f - SmoothStep(0.7f, 1.0f, gd);
            c = c + g.c * (0.22f * disc);
        }
        (void)x, (void)y;
        p.set(x, y, c);
    });
}

void LightLeak(Picture& p, const Job& j, uint32_t s) {
    Rng rng(s);
    const int blobs = 1 + j.index % 3;
    struct Blob { float x, y, rx, ry; Colour c; };
    std::vector<Blob> b;
    // Centres may lie up to a tenth outside the picture, so that some leaks come in from the edge.
    for (int i = 0; i < blobs; ++i)
        b.push_back({rng.range(-0.1f, 1.1f), rng.range(-0.1f, 1.1f), rng.range(0.15f, 0.5f), rng.range(0.15f, 0.5f),
                     Hue(rng.range(-0.1f, 0.18f)) * rng.range(0.6f, 1.0f)});
    const bool streak = j.index % 4 == 3;
    p.each([&](int x, int y, float u, float v) {
        Colour c = Grey(0);
        for (const Blob& k : b) {
            const float dx = (u - k.x) / k.rx, dy = (v - k.y) / k.ry;
            c = c + k.c * std::exp(-(dx * dx + dy * dy) * 2.0f);
        }
        // A slanted band of light along u = 0.7 - 0.3 v, only for indices 3, 7, 11 and so on.
        if (streak) c = c + Colour{1.0f, 0.6f, 0.3f} * std::exp(-std::pow((u - 0.7f + 0.3f * v) * 12.0f, 2.0f));
        p.set(x, y, c);
    });
}

void Glow(Picture& p, const Job& j, uint32_t s) {
    Rng rng(s);
    const Colour c = Mix(Hue(rng.next()), Grey(1.0f), rng.range(0.2f, 0.7f));
    // ring is both the radius and the switch: 0 means a plain glow, and only every third index
    // gets a ring.
    const float ex = rng.range(0.6f, 1.4f), ring = j.index % 3 == 2 ? rng.range(0.15f, 0.35f) : 0.0f;
    p.each([&](int x, int y, float u, float v) {
        // Multiplying one direction and dividing the other by the same factor stretches the glow
        // but keeps its area about equal.
        const float dx = (u - 0.5f) * ex, dy = (v - 0.5f) / ex;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float g = ring > 0 ? std::exp(-std::pow((d - ring) * 14.0f, 2.0f)) + 0.3f * std::exp(-d * 8.0f)
                                 : std::exp(-d * (4.0f + float(j.index % 5)));
        // Fades to black before the edges, so the stretched glow shows no border.
        const float edge = 1.0f - SmoothStep(0.38f, 0.5f, std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f)));
        p.set(x, y, c * (g * edge));
    });
}

void LightBorder(Picture& p, const Job& j, uint32_t s) {
    Rng rng(s);
    const Colour c = Mix(Hue(rng.next()), Grey(1.0f), 0.4f);
    const float width = 0.03f + 0.01f * float(j.index % 6);
    p.each([&](int x, int y, float u, float v) {
        const float du = std::min(u, 1.0f - u), dv = std::min(v, 1.0f - v), d = std::min(du, dv);
        // Falls to 37 % at a distance of width from the edge.
        const float glow = std::exp(-d / width);
        // Comparing for equality is exact here, because d is a copy of du or dv. On the diagonals,
        // where both are equal, v is taken.
        const float along = d == du ? v : u;  // position along the nearest edge
        // 48 noise cells per edge. The two rows, 0.5 and 7.5, give the upright and the level edges
        // different flicker patterns.
        const float flicker = 0.7f + 0.3f * Noise(along * 48.0f, d == du ? 0.5f : 7.5f, 48, 16, s);
        p.set(x, y, c * (glow * flicker));
    });
}

void Firework(Picture& p, const Job& j, uint32_t s) {
    Rng rng(s);
    const Colour c = Mix(Hue(rng.next()), Grey(1.0f), 0.25f);
    const float cx = rng.range(0.35f, 0.65f) * p.w, cy = rng.range(0.35f, 0.65f) * p.h;
    const int rays = 40 + 6 * (j.index % 8);
    const float reach = 0.42f * p.w;
    p.each([&](int x, int y, float, float) {
        const float dx = float(x) - cx, dy = float(y) - cy;
        const float d = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
        // The angle counted in rays, from -rays / 2 to rays / 2: the whole part names the ray, the
        // fraction is the position across it.
        const float ray = a / (2.0f * kPi) * float(rays);
        const int k = int(std::floor(ray));
        // Adding the ray count makes the number positive before the cast. Each ray gets a length
        // of 60 to 100 % of the reach.
        const float len = reach * (0.6f + 0.4f * Unit(Hash3(uint32_t(k + rays), 1, s)));
        // Turns the angle from the ray's middle into pixels of arc at this distance, so a ray
        // keeps its width outwards instead of spreading like a wedge.
        const float off = (ray - float(k) - 0.5f) * d * 2.0f * kPi / float(rays);
        // Brightness grows with the square of the distance up to the ray's tip and then stops.
        const float line = std::exp(-off * off * 0.8f) * (d < len ? std::pow(d / len, 2.0f) : 0.0f);
        const float sparkle = d < len && std::fabs(d - len * 0.97f) < 4.0f ? 1.0f : 0.0f;
        p.set(x, y, c * Clamp01(line + sparkle * std::exp(-off * off * 0.3f) + 0.3f * std::exp(-d / 12.0f)));
    });
}

void Spot(Picture& p, const Job& j, uint32_t s) {
    Rng rng(s);
    const Colour c = Mix(Hue(rng.range(0.05f, 0.15f)), Grey(1.0f), rng.range(0.4f, 0.9f));
    const float top = rng.range(0.2f, 0.8f), spread = 0.15f + 0.02f * float(j.index % 8);
    p.each([&](int x, int y, float u, float v) {
        // The beam starts at a random place on the upper edge and reaches the middle at the
        // bottom.
        const float centre = top + (0.5f - top) * v;
        // The 0.2 keeps the beam's width above zero at the top, where it is a divisor in the next
        // line.
        const float w = spread * (0.2f + v);
        const float cone = std::exp(-std::pow((u - centre) / w, 2.0f) * 2.0f) * (0.3f + 0.7f * v);
        // A flat ellipse of light on the floor, centred at 90 % of the height.
        const float pool = std::exp(-(std::pow((u - 0.5f) / 0.3f, 2.0f) + std::pow((v - 0.9f) / 0.07f, 2.0f)));
        p.set(x, y, c * Clamp01(cone * 0.8f + pool));
    });
}

void Window(Picture& p, const Job& j, uint32_t s) {
    Rng rng(s);
    // The columns change with each index and the rows after every three, so nine pictures show all
    // pairs of 2 to 4.
    const int cols = 2 + j.index % 3, rows = 2 + (j.index / 3) % 3;
    const float shear = rng.range(-0.4f, 0.4f), bar = 0.06f;
    const Colour c = Mix(Colour{1.0f, 0.85f, 0.6f}, Grey(1.0f), rng.next());
    p.each([&](int x, int y, float u, float v) {
        // Undoes the slant and scale to get window coordinates: the light patch is 70 % wide and
        // 80 % high, and outside 0..1 the picture stays dark.
        const float wu = (u - 0.5f - shear * (v - 0.5f)) / 0.7f + 0.5f, wv = (v - 0.5f) / 0.8f + 0.5f;
        float light = 0;
        if (wu > 0 && wu < 1 && wv > 0 && wv < 1) {
            const float fu = wu * float(cols) - std::floor(wu * float(cols)), fv = wv * float(rows) - std::floor(wv * float(rows));
            // Light needs a distance of more than half a bar from the pane's sides in both
            // directions; the product makes the bars cross.
            light = SmoothStep(0.0f, 0.02f, std::min(fu, 1.0f - fu) - bar * 0.5f) * SmoothStep(0.0f, 0.02f, std::min(fv, 1.0f - fv) - bar * 0.5f);
        }
        (void)x, (void)y;
        p.set(x, y, c * (light * (0.8f + 0.2f * v)));
    });
}

void Laser(Picture& p, const Job& j, uint32_t s) {
    Rng rng(s);
    const Colour c = Hue(rng.next());
    const float ox = rng.range(0.0f, 1.0f), oy = rng.next() < 0.5f ? 0.0f : 1.0f;
    const int beams = 3 + j.index % 8;
    std::vector<float> sines, cosines;
    // The beam angles are drawn and their sines and cosines kept before the pixel loop, which then
    // needs no trigonometry.
    for (int i = 0; i < beams; ++i) {
        const float a = rng.range(0.0f, kPi);
        sines.push_back(std::sin(a));
        cosines.push_back(std::cos(a));
    }
    // A source on the lower edge flips the vertical direction, so the same angles from 0 to 180
    // degrees point into the picture.
    const float dir = oy > 0.5f ? -1.0f : 1.0f;
    p.each([&](int x, int y, float u, float v) {
        float sum = 0;
        for (int i = 0; i < beams; ++i) {
            const float dx = u - ox, dy = (v - oy) * dir;
            // Distance from the beam's line in pixels, from the cross product with its direction.
            const float off = std::fabs(dx * sines[size_t(i)] - dy * cosines[size_t(i)]) * float(p.w);
            // At 80 pixels the halo has dropped to about 0.00025, far below one step of an 8-bit
            // channel, so the cut is invisible.
            if (off < 80.0f) sum += std::exp(-off * off * 0.25f) + 0.15f * std::exp(-off * 0.08f);
        }
        (void)x, (void)y;
        // Where the sum passes 1 the colour moves towards white by up to 30 %, so crossings look
        // hotter instead of just being cut off.
        p.set(x, y, Mix(c, Grey(1.0f), 0.3f * Clamp01(sum - 1.0f)) * Clamp01(sum));
    });
}

// Shapes of out-of-focus highlights, a bright disc on black.
void Bokeh(Picture& p, const Job& j, uint32_t s) {
    // Corner counts for Shape, 0 for a circle. The 9 is a marker for the cat's eye, handled apart
    // below, and not a nine-cornered shape.
    const int kinds[] = {0, 0, 5, 6, 7, 8, 9, 0};
    const int shape = kinds[j.index % 8];
    // Each group of eight shapes is a little smaller than the one before, 0.36, 0.345, 0.33 and
    // 0.315 of the width, and the fifth group starts over.
    const float r = float(p.w) * (0.36f - 0.015f * float((j.index / 8) % 4));
    // Every second group gets a bright rim. One painter serves two families, and only names
    // beginning with "li_" are tinted.
    const bool rim = (j.index / 8) % 2 == 1, colour = j.base.rfind("li_", 0) == 0;
    const Colour tint = colour ? Mix(Hue(Unit(s)), Grey(1.0f), 0.4f) : Grey(1.0f);
    p.each([&](int x, int y, float u, float v) {
        const float dx = float(x) + 0.5f - float(p.w) * 0.5f, dy = float(y) + 0.5f - float(p.h) * 0.5f;
        // The second shape of a group is a circle with a soft edge of 4 pixels; the others are cut
        // at 0.8.
        float cover = Shape(dx, dy, r, shape == 9 ? 6 : shape, 0.2f * float(j.index), j.index % 8 == 1 ? 4.0f : 0.8f);
        if (shape == 9) cover *= 1.0f - Shape(dx + r * 1.25f, dy, r, 0, 0, 0.8f);  // cut from one side: cat's eye
        const float d = std::sqrt(dx * dx + dy * dy) / r;
        // With a rim the disc rises from 0.55 inside to 1 at the edge; without one it falls gently
        // from 1 in the middle to 0.85.
        float value = cover * (rim ? 0.55f + 0.45f * SmoothStep(0.6f, 0.95f, d) : 0.85f + 0.15f * (1.0f - d));
        value *= 0.92f + 0.08f * Fbm(u, v, 4, 4, 2, s);
        p.set(x, y, tint * Clamp01(value));
    });
}

// Dust: a 4 x 4 grid of 128-pixel stamps, each one speck, hair or fibre, dark on white (white
// is no dust).
void Dust(Picture& p, const Job& j, uint32_t s) {
    // The white ground has to come first: the stamps only ever darken what is already there.
    p.each([&](int x, int y, float, float) { p.set(x, y, Grey(1.0f)); });
    for (int k = 0; k < 16; ++k) {
        // A generator per stamp, seeded by its number, so a changed number of draws in one stamp
        // leaves the other fifteen as they were.
        Rng rng(Hash3(uint32_t(k), uint32_t(j.index), s));
        // Stamp 5 begins at (128, 128). The stamps are written without a bounds check, so the
        // picture must be at least 512 x 512.
        const int ox = 128 * (k % 4), oy = 128 * (k / 4);
        const int kind = (k + j.index) % 3;
        const float darkness = rng.range(0.6f, 0.95f);
        if (kind == 0) {  // a speck cluster
            const int dots = 1 + rng.below(5);
            for (int d = 0; d < dots; ++d) {
                // With centres in 40..88 and a largest radius of 14 * 1.2 plus the soft edge,
                // about 18 pixels, a speck stays clear of the stamp's border.
                const float cx = rng.range(40, 88), cy = rng.range(40, 88), r = rng.range(3.0f, 14.0f);
                for (int y = 0; y < 128; ++y)
                    for (int x = 0; x < 128; ++x) {
                        const float cover = Shape(float(x) - cx, float(y) - cy, r * (0.8f + 0.4f * Noise(float(x) * 0.2f, float(y) * 0.2f, 64, 64, s)), 0, 0, 1.2f);
                        Colour c = p.get(ox + x, oy + y);
                        // The minimum keeps the darkest value where specks overlap, so repeated
                        // coverage does not add up.
                        p.set(ox + x, oy + y, Grey(std::min(c.g, 1.0f - darkness * cover)));
                    }
            }
        } else {  // a hair or a fibre: a wavy curve
            const float thick = kind == 1 ? rng.range(0.8f, 1.6f) : rng.range(2.0f, 3.5f);
            float a = rng.range(0, 2 * kPi), px = 64, py = 64;
            const float bend = rng.range(-0.08f, 0.08f);
            // Half a pixel per step: a hair is at most 90 pixels long, and the short steps leave
            // no gaps.
            for (int step = 0; step < 180; ++step) {
                // A constant bend gives the overall curve, the small random part the waviness.
                a += bend + 0.05f * (rng.next() - 0.5f);
                px += 0.5f * std::cos(a);
                py += 0.5f * std::sin(a);
                // Stopping 6 pixels from the border keeps the brush square inside the stamp: at
                // 122 it reaches 127, at 6 it begins at 1. Without this a hair would run into the
                // next stamp or out of the picture.
                if (px < 6 || px > 122 || py < 6 || py > 122) break;
                // 5 pixels each way are enough, since the thickest fibre ends at 3.5 + 0.7 = 4.2.
                for (int y = int(py - 5); y <= int(py + 5); ++y)
                    for (int x = int(px - 5); x <= int(px + 5); ++x) {
                        const float d = std::sqrt((float(x) - px) * (float(x) - px) + (float(y) - py) * (float(y) - py));
                        const float cover = 1.0f - SmoothStep(thick - 0.7f, thick + 0.7f, d);
                        Colour c = p.get(ox + x, oy + y);
                        p.set(ox + x, oy + y, Grey(std::min(c.g, 1.0f - darkness * cover)));
                    }
            }
        }
    }
}

// Toning textures: soft two- and three-colour gradients, bright enough to carry a tint.
void Tone(Picture& p, const Job& j, uint32_t s) {
    Rng rng(s);
    const Colour a = Mix(Hue(rng.next()), Grey(1.0f), rng.range(0.3f, 0.7f));
    const Colour b = Mix(Hue(rng.next()), Grey(1.0f), rng.range(0.2f, 0.6f));
    const Colour c = Mix(Hue(rng.next()), Grey(0.9f), 0.5f);
    const int layout = j.index % 4;
    p.each([&](int x, int y, float u, float v) {
        float t = 0;
        switch (layout) {
            case 0: t = v; break;
            case 1: t = 0.5f * (u + v); break;
            case 2: t = std::min(1.0f, 1.4f * std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f))); break;
            default: t = Fbm(u, v, 2, 2, 3, s);
        }
        // Runs from a through c to b. Both halves give exactly c at t = 0.5, so there is no step
        // in the middle.
        const Colour out = t < 0.5f ? Mix(a, c, t * 2.0f) : Mix(c, b, t * 2.0f - 1.0f);
        p.set(x, y, out * 0.95f);
    });
}

// Vignettes: white middle (no change), darkening towards the corners.
void Vignette(Picture& p, const Job& j, uint32_t s) {
    const int style = j.index % 7;
    // The clear middle grows by 0.03 after each round of seven styles.
    const float size = 0.35f + 0.03f * float(j.index / 7), soft = 0.25f + 0.05f * float(j.index % 3);
    p.each([&](int x, int y, float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        float d = 0;
        switch (style) {
            case 0: case 1: d = std::sqrt(dx * dx + dy * dy); break;
            case 2: d = std::sqrt(dx * dx * 0.6f + dy * dy * 1.6f); break;
            // The squarer shapes reach the corners sooner, so the corners stay dark.
            case 3: d = 1.3f * std::pow(std::pow(std::fabs(dx), 4.0f) + std::pow(std::fabs(dy), 4.0f), 0.25f); break;
            case 4: d = 1.45f * std::max(std::fabs(dx), std::fabs(dy)); break;
            case 5: d = std::sqrt(dx * dx + dy * dy) * (0.9f + 0.2f * Fbm(u, v, 6, 6, 3, s)); break;
            default: d = std::sqrt(dx * dx * 1.6f + dy * dy * 0.6f);
        }
        // Style 1 is the same circle as style 0 but with a narrow, almost hard edge.
        const float edge = style == 1 ? 0.06f : soft;
        const float value = 1.0f - SmoothStep(size, size + edge, d);
        (void)x, (void)y;
        // The middle is exactly 1 and leaves the photograph unchanged; the darkest corner keeps 2
        // %.
        p.set(x, y, Grey(0.02f + 0.98f * value));
    });
}

// Double-exposure motifs: bright skies over dark silhouettes, clouds, waves, branches.
void DoubleMotif(Picture& p, const Job& j, uint32_t s) {
    Rng rng(s);
    const Colour sky = Mix(Hue(rng.range(0.5f, 0.65f)), Grey(1.0f), 0.75f);
    const Colour dark = {0.08f, 0.09f, 0.1f};
    const int style = j.index % 6;
    p.each([&](int x, int y, float u, float v) {
        Colour c = Mix(sky, Grey(1.0f), v * 0.5f);
        switch (style) {
            case 0: {  // mountains
                // v grows downwards, so pixels with v above the ridge value are mountain. The
                // ridge lies between 0.45 and 0.70.
                const float ridge = 0.45f + 0.25f * Fbm(u, 0.5f, 4, 1, 5, s, 0.55f);
                if (v > ridge) c = Mix(dark, sky, 0.3f * (1.0f - (v - ridge)));
                break;
            }
            case 1: {  // forest of fir trees
                const float tu = u * 14.0f, f = tu - std::floor(tu);
                const float hgt = 0.4f + 0.25f * Unit(Hash3(uint32_t(tu), 3, s));
                // The limit is hgt at the middle of a tree, where f is 0.5, and 0.92 at its sides,
                // which makes a pointed fir. The second test adds solid ground from 0.9 down.
                if (v > 0.92f - (0.92f - hgt) * (1.0f - std::fabs(f - 0.5f) * 2.0f) || v > 0.9f) c = dark;
                break;
            }
            case 2: {  // city skyline
                // 24 buildings, each with a hashed roof height. 96 window columns make four per
                // building, and the second of them is lit in every third row.
                const int b = int(u * 24.0f);
                const float top = 0.35f + 0.4f * Unit(Hash3(uint32_t(b), 5, s));
                if (v > top) c = (int(u * 96.0f) % 4 == 1 && int(v * 80.0f) % 3 == 1) ? Colour{0.9f, 0.8f, 0.4f} : dark;
                break;
            }
            case 3:  // clouds
                c = Mix(sky, Grey(1.0f), SmoothStep(0.45f, 0.7f, Fbm(u, v, 4, 4, 6, s)));
                break;
            case 4: {  // waves on a lake under a low sun
                if (v > 0.55f) c = Mix(dark, sky, 0.5f + 0.5f * std::sin(v * 140.0f + 8.0f * Fbm(u, v, 6, 6, 3, s)));
                const float sx = u - 0.5f, sy = v - 0.5f;
                // Drawn after the water, so the sun covers the waves where the two overlap.
                if (sx * sx + sy * sy < 0.01f) c = Grey(1.0f);
                break;
            }
            default: {  // bare branches
                float f1, f2;
                Voronoi(u, v * 0.7f, 6, s, f1, f2);
                // The threshold grows from 0.04 at the top to 0.12 at the bottom, so the branches
                // thicken downwards.
                if (f2 - f1 < 0.04f + 0.08f * v) c = dark;
            }
        }
        (void)x, (void)y;
        p.set(x, y, c);
    });
}

// Film frames: white inside (the frame is multiplied into the photograph), black border.
void Frame(Picture& p, const Job& j, uint32_t s) {
    const int style = j.index % 6;
    // The border gets wider after each round of six styles, starting at 4 % of the side.
    const float border = 0.04f + 0.008f * float(j.index / 6);
    p.each([&](int x, int y, float u, float v) {
        const float du = std::min(u, 1.0f - u), dv = std::min(v, 1.0f - v);
        float white = 1;
        switch (style) {
            case 0:  // plain border with a soft inner edge
                white = SmoothStep(border, border + 0.01f, std::min(du, dv));
                break;
            case 1: {  // rounded corners
                // Both offsets are above 0 only near a corner; along a straight edge one of them
                // is 0. The distance to the corner circle's centre therefore rounds just the
                // corners.
                const float r = 0.08f, cx = std::max(0.0f, r + border - du), cy = std::max(0.0f, r + border - dv);
                white = 1.0f - SmoothStep(r - 0.003f, r + 0.003f, std::sqrt(cx * cx + cy * cy));
                white *= SmoothStep(border - 0.002f, border + 0.002f, std::min(du, dv));
                break;
            }
            case 2: {  // film strip with sprocket holes
                const bool band = dv < 0.11f;
                white = band ? 0 : SmoothStep(0.11f, 0.115f, dv) * SmoothStep(0.02f, 0.025f, du);
                if (band && dv > 0.03f && dv < 0.07f) {
                    // 24 holes across, each in the middle 40 % of its section. The holes are
                    // white, so the photograph shows through them.
                    const float f = u * 24.0f - std::floor(u * 24.0f);
                    if (f > 0.3f && f < 0.7f) white = 1;
                }
                break;
            }
            case 3:  // rough, grainy edge
                // Noise moves the distance by up to 0.015 either way, so the border frays instead
                // of running straight.
                white = SmoothStep(border, border + 0.015f, std::min(du, dv) + 0.03f * (Fbm(u, v, 32, 32, 4, s) - 0.5f));
                break;
            case 4:  // double line
                white = SmoothStep(border, border + 0.004f, std::min(du, dv)) *
                        (1.0f - 0.85f * std::exp(-std::pow((std::min(du, dv) - border - 0.02f) * 600.0f, 2.0f)));
                break;
            default: {  // oval passe-partout
                const float ex = (u - 0.5f) / (0.5f - border), ey = (v - 0.5f) / (0.5f - border);
                white = 1.0f - SmoothStep(0.95f, 1.0f, std::sqrt(ex * ex + ey * ey));
            }
        }
        (void)x, (void)y;
        p.set(x, y, Grey(white));
    });
}

// Surfaces for the projection: red the light on the surface, green its relief.
void Obscura(Picture& p, const Job& j, uint32_t s) {
    p.each([&](int x, int y, float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        const float light = 0.2f + 0.8f * std::exp(-(dx * dx + dy * dy) * (3.0f + float(j.index)));
        float f1, f2;
        Voronoi(u, v, 6 + 2 * j.index, s, f1, f2);
        // Odd indices add raised joints along the cell borders; even ones have only the fine
        // grain.
        const float relief = 0.15f * Fbm(u, v, 16, 16, 5, s + 1) + (j.index % 2 ? 0.5f * (1.0f - SmoothStep(0, 0.05f, f2 - f1)) : 0.0f);
        (void)x, (void)y;
        p.set(x, y, {light, relief, 0.0f});
    });
}

// The snow sheet: shape tiles of 64 pixels in 8 columns by 10 size classes, and one column of
// mask tiles at x = 512.
void Snow(Picture& p, const Job&, uint32_t s) {
    p.each([&](int x, int y, float, float) {
        // Rows past the tenth reuse the last size class, so a taller sheet still gets valid tiles.
        const int col = x / 64, row = std::min(9, y / 64);
        const float lx = float(x % 64) + 0.5f - 32.0f, ly = float(y % 64) + 0.5f - 32.0f;
        const float d = std::sqrt(lx * lx + ly * ly);
        float value = 0;
        if (col < 8) {
            // Radii from 4 to 28.3 pixels, so even the largest flake stays within the 32 pixels
            // from the centre to the side of its tile.
            const float r = 4.0f + 2.7f * float(row);
            const float a = std::atan2(ly, lx) + float(col) * 0.3f;
            // The absolute cosine of three times the angle peaks six times per turn, which gives
            // six arms. The power grows with the column and makes them thinner.
            const float arms = std::pow(std::fabs(std::cos(3.0f * a)), 8.0f + float(col));
            value = (1.0f - SmoothStep(r * 0.2f, r, d)) * (0.4f + 0.6f * arms) + (1.0f - SmoothStep(0, r * 0.25f, d));
        } else {
            // The solid middle grows with the row while the edge ends at 30 pixels, so the masks
            // range from soft to full.
            value = (1.0f - SmoothStep(8.0f + 2.0f * float(row), 30.0f, d)) * (0.6f + 0.4f * Noise(lx * 0.2f + 40, ly * 0.2f + 40, 64, 64, s + uint32_t(row)));
        }
        p.set(x, y, Grey(Clamp01(value)));
    });
}

// Surface first, then the craters one by one onto its brightness, so overlapping craters add up.
// The disc is cut out last and the sky stays black.
void Moon(Picture& p, const Job&, uint32_t s) {
    Rng rng(s);
    struct Crater { float x, y, r; };
    std::vector<Crater> craters;
    for (int i = 0; i < 40; ++i) craters.push_back({rng.range(0.1f, 0.9f), rng.range(0.1f, 0.9f), rng.range(0.01f, 0.07f)});
    p.each([&](int x, int y, float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        const float d = std::sqrt(dx * dx + dy * dy) / 0.46f;
        float g = 0.55f + 0.25f * Fbm(u, v, 6, 6, 6, s) - 0.2f * SmoothStep(0.4f, 0.6f, Fbm(u, v, 3, 3, 4, s + 1));
        for (const Crater& c : craters) {
            const float cd = std::sqrt((u - c.x) * (u - c.x) + (v - c.y) * (v - c.y)) / c.r;
            // The floor darkens by up to 0.1 towards the crater's middle; a ring from 1 to 1.2
            // radii is lighter by 0.1 and forms the wall.
            if (cd < 1.2f) g += cd < 1.0f ? -0.1f * (1.0f - cd) : 0.1f;
        }
        (void)x, (void)y;
        p.set(x, y, Grey(Clamp01(g) * (1.0f - SmoothStep(0.98f, 1.0f, d))));
    });
}

void Fog(Picture& p, const Job& j, uint32_t s) {
    p.each([&](int x, int y, float u, float v) {
        // The steps at 0.25 and 0.8 raise the contrast, so thin fog drops to pure black and dense
        // fog reaches white.
        p.set(x, y, Grey(SmoothStep(0.25f, 0.8f, Fbm(u, v * (1.0f + 0.3f * float(j.index % 3)), 3 + j.index % 3, 3, 6, s))));
    });
}

// Film grain patches around mid grey: finer or coarser grain, weaker or stronger.
void Grain(Picture& p, const Job& j, uint32_t s) {
    // The grain size cycles with each index and the strength rises after every three, so 18
    // pictures cover all pairs.
    const int size = 1 + j.index % 3;
    const float amp = 0.12f + 0.05f * float(j.index / 3 % 6);
    p.each([&](int x, int y, float, float) {
        // At size 1 each pixel gets its own hash; larger sizes interpolate between points that are
        // size pixels apart.
        const float n = size == 1 ? Unit(Hash3(uint32_t(x), uint32_t(y), s))
                                  : Noise(float(x) / float(size), float(y) / float(size), 64 / size, 64 / size, s);
        const float n2 = Unit(Hash3(uint32_t(x), uint32_t(y), s + 1));
        // The weighted noise has a mean of 0.5, so subtracting it and doubling gives -1..1, and
        // the result stays within amp of mid grey.
        p.set(x, y, Grey(0.5f + amp * (0.7f * n + 0.3f * n2 - 0.5f) * 2.0f));
    });
}

// Micro-structure sets: seven grey layers around mid grey, each set with its own character.
void MicroStructure(Picture& p, const Job& j, uint32_t s) {
    const std::string& b = j.base;
    const int layer = j.index;
    // Higher layers are finer: 24 cells for layer 0, 72 for layer 6.
    const int cells = 24 + 8 * layer;
    p.each([&](int x, int y, float u, float v) {
        float n = 0.5f;
        // The set's character comes from the start of the file name. A set with none of these
        // names gets the crossed streaks of the last branch.
        if (b.rfind("st_port", 0) == 0) {
            n = Fbm(u, v, cells, cells, 3, s, 0.4f);
        } else if (b.rfind("st_land", 0) == 0) {
            n = Fbm(u, v, cells / 2, cells / 2, 5, s, 0.55f);
        } else if (b.rfind("st_tech", 0) == 0) {
            const float gu = u * float(cells), gv = v * float(cells);
            // Grid lines lie within a tenth of a cell of a whole number. They gain 0.3 and the
            // fields between lose 0.06.
            n = 0.5f + 0.3f * ((std::fabs(gu - std::round(gu)) < 0.1f || std::fabs(gv - std::round(gv)) < 0.1f) ? 1.0f : -0.2f) +
                0.1f * (Fbm(u, v, cells, cells, 2, s) - 0.5f);
        } else if (b.rfind("st_animal", 0) == 0) {
            // A slow noise is used as a direction that shifts the sample, so the strands of the
            // fur bend instead of all running one way.
            const float a = 2.0f * kPi * Fbm(u, v, 3, 3, 2, s + 1);
            n = Fbm(u + 0.02f * std::cos(a), v + 0.02f * std::sin(a), cells * 2, cells / 4, 3, s);
        } else if (b.rfind("st_arch", 0) == 0) {
            const int row = int(v * float(cells / 2));
            // Odd rows are moved by half a brick, as in a masonry bond.
            const float shift = (row & 1) ? 0.5f : 0.0f;
            const float bu = u * float(cells / 4) + shift, bv = v * float(cells / 2);
            // Bricks are twice as wide as high, so the distance in the height is halved to make
            // level and upright joints equally thick.
            const float joint = std::min(std::fabs(bu - std::round(bu)), std::fabs(bv - std::round(bv)) * 0.5f);
            n = 0.55f + 0.15f * (Unit(Hash3(uint32_t(bu), uint32_t(row), s)) - 0.5f) - 0.3f * (1.0f - SmoothStep(0.0f, 0.06f, joint));
        } else if (b.rfind("st_flower", 0) == 0) {
            float f1, f2;
            Voronoi(u, v, cells / 2, s, f1, f2);
            n = 0.3f + 0.5f * (1.0f - SmoothStep(0.0f, 0.6f, f1));
        } else if (b.rfind("st_mount", 0) == 0) {
            // Folding the noise around 0.5 turns its middle level into sharp crests.
            n = 1.0f - std::fabs(2.0f * Fbm(u, v, cells / 3, cells / 3, 5, s) - 1.0f);
        } else {
            n = 0.5f * Fbm(u, v, cells * 2, cells / 4, 3, s) + 0.5f * Fbm(u, v, cells / 4, cells * 2, 3, s + 1);
        }
        (void)x, (void)y;
        p.set(x, y, Grey(0.5f + 0.7f * (n - 0.5f)));
    });
    // Each layer averages to mid grey, so summed layers add structure, not brightness.
    double sum = 0;
    // Starts at the green value and steps by pixel; the layers are grey, so one channel is enough
    // for the average.
    for (size_t i = 1; i < p.px.size(); i += 3) sum += p.px[i];
    const float shift = 0.5f - float(sum / double(p.px.size() / 3));
    // Runs after the whole layer is painted, because the mean must be known. A mean of 0.46 lifts
    // all values by 0.04.
    for (float& v : p.px) v += shift;
}

struct SFamily {
    const char* prefix;
    // Receives a black picture of the listed size and fills it in place.
    Painter painter;
    bool jpeg;  // false only where a filter tests exact values that JPEG ringing would disturb
};

const SFamily kFamilies[] = {
    {"2d_structure", Structure, true}, {"2d_cubes", Cubes, false},      {"2d_Fabric", Fabric, true},
    {"2d_crack", Crack, true},         {"2d_paper", PaperRelief, true}, {"2d_metal", MetalRelief, true},
    {"2d_puzzle", Puzzle, true},       {"2d_bubble", Bubble, true},    {"2d_linen", Linen, true},
    {"2d_wave", WaveRelief, true},     {"2d_pbrush", BrushDab, true},  {"2d_chalk", ChalkPaper, true},
    {"2d_theme", Theme, true},        {"2d_Aquarell", Watercolour, true}, {"2d_harmonic", Harmonic, true},
    {"cd0_flag", Flag, true},         {"cd0_motiv", BallMotif, true}, {"cd2_hwmotiv", NightMotif, true},
    {"lum_paper", PaperRelief, true},  {"lum_lierr", LensError, true}, {"lum_stone", Stone, true},
    {"lum_Staub", Dust, true},        {"lum_Bokeh", Bokeh, true},     {"lum_light", LightLeak, true},
    {"lum_tone", Tone, true},         {"lum_vignette", Vignette, true}, {"lum_double", DoubleMotif, true},
    {"lum_frame", Frame, true},       {"lum_obscura", Obscura, true},  {"nat_snow", Snow, true},
    {"nat_moon", Moon, true},          {"nat_fog", Fog, true},          {"li_glow", Glow, true},
    {"li_border", LightBorder, true}, {"li_bokeh", Bokeh, true},      {"li_lierr", LensError, true},
    {"li_firework", Firework, true},  {"li_spot", Spot, true},        {"li_window", Window, true},
    {"li_laser", Laser, true},        {"gr_grain", Grain, true},      {"st_", MicroStructure, true},
};

const SFamily* FamilyOf(const std::string& base) {
    // The first matching row wins and case counts. No prefix here is the beginning of another, so
    // the order is free now; a shorter, more general prefix would have to follow the longer ones.
    for (const SFamily& f : kFamilies)
        if (base.rfind(f.prefix, 0) == 0) return &f;
    return nullptr;
}

// Writes the picture as 8-bit RGB; false when the file cannot be written.
bool Write(const Picture& pic, const std::string& path, bool jpeg) {
    FIBITMAP* bitmap = FreeImage_Allocate(pic.w, pic.h, 24);
    if (!bitmap) return false;
    for (int y = 0; y < pic.h; ++y) {
        // FreeImage stores the bottom row first, so the rows are turned over; otherwise the
        // picture would be upside down. The pointer is fetched anew per row because rows may be
        // padded.
        BYTE* line = FreeImage_GetScanLine(bitmap, pic.h - 1 - y);
        for (int x = 0; x < pic.w; ++x) {
            const Colour c = pic.get(x, y);
            // The FI_RGBA indices follow the platform's channel order. Clamping comes first, since
            // a value above 1 would wrap around in the byte; rounding rather than cutting maps 0.5
            // to 128.
            line[FI_RGBA_RED] = BYTE(std::lround(Clamp01(c.r) * 255.0f));
            line[FI_RGBA_GREEN] = BYTE(std::lround(Clamp01(c.g) * 255.0f));
            line[FI_RGBA_BLUE] = BYTE(std::lround(Clamp01(c.b) * 255.0f));
            line += 3;
        }
    }
    const bool ok = jpeg ? FreeImage_Save(FIF_JPEG, bitmap, path.c_str(), 95 | JPEG_SUBSAMPLING_444 | JPEG_OPTIMIZE | JPEG_BASELINE)
                         : FreeImage_Save(FIF_TIFF, bitmap, path.c_str(), TIFF_ADOBE_DEFLATE);
    // Released whether or not saving worked, so a failed file does not leak the bitmap.
    FreeImage_Unload(bitmap);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [name prefix ...]\n", argv[0]);
        // Exit codes: 2 for a wrong call, 1 when a picture failed, 0 when all were written.
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    // With only the folder given, both ends are equal and the list is empty, which means that all
    // files are drawn.
    std::vector<std::string> prefixes(argv + 2, argv + argc);

    // One job per file; the two rows that share slots have different file names, so every name
    // is drawn once.
    std::vector<Job> jobs;
    std::map<std::string, bool> seen;
    for (const SystemTextures::SRow& row : SystemTextures::kRows)
        for (int i = 0; i < row.count; ++i) {
            const std::string base = SystemTextures::BaseName(SystemTextures::FileName(row, i));
            bool wanted = prefixes.empty();
            for (const std::string& p : prefixes) wanted = wanted || base.rfind(p, 0) == 0;
            // The first row that yields a name fixes its size and index. Unique names also mean
            // that no two threads write the same file.
            if (!wanted || seen[base]) continue;
            seen[base] = true;
            jobs.push_back({base, row.width, row.height, i, row.count});
        }

    FreeImage_Initialise(FALSE);
    // The TIFF library reports every metadata tag it does not know on standard error while
    // writing; keep those lines out of the build log and report our own failures afterwards.
    fflush(stderr);
    // Keeps a copy of the real standard error, so that it can be put back after the workers are
    // done.
    const int savedError = dup(2);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, 2);
    std::mutex failureMutex;
    std::vector<std::string> failureTexts;
    // Hands out the jobs: each increment gives one thread a number that no other gets. The job
    // list is not changed from here on, so it is read without a lock.
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    auto work = [&] {
        for (size_t k = next++; k < jobs.size(); k = next++) {
            const Job& job = jobs[k];
            const SFamily* family = FamilyOf(job.base);
            if (!family) {
                // The lock covers the list of texts, which several threads may extend. One missing
                // family does not stop the run; the thread takes the next job.
                std::lock_guard<std::mutex> lock(failureMutex);
                failureTexts.push_back("no drawing for " + job.base);
                ++failures;
                continue;
            }
            Picture picture(job.width, job.height);
            // The seed depends on the name alone, so neither the number of threads nor the order
            // of the jobs affects a picture.
            family->painter(picture, job, NameSeed(job.base));
            const std::string path = folder + job.base + (family->jpeg ? ".jpg" : ".tif");
            // A stand-in of the other kind left by an earlier set would be read first.
            std::remove((folder + job.base + (family->jpeg ? ".tif" : ".jpg")).c_str());
            if (!Write(picture, path, family->jpeg)) {
                std::lock_guard<std::mutex> lock(failureMutex);
                failureTexts.push_back("cannot write " + path);
                ++failures;
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown; the maximum then still gives
    // one thread. At most eight run at once, each holding its own picture.
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    // Joining comes before the library is shut down and before the failure texts are read, since
    // until then the workers use both.
    for (std::thread& t : pool) t.join();
    FreeImage_DeInitialise();
    fflush(stderr);
    // Has to follow the flush, so that text still buffered goes to the null device, and to precede
    // the loop below, or our own messages would be lost too.
    if (savedError >= 0) dup2(savedError, 2);
    if (devNull >= 0) close(devNull);
    // The texts appear in the order in which the threads met the failures, which may differ from
    // run to run.
    for (const std::string& text : failureTexts) std::fprintf(stderr, "make_textures: %s\n", text.c_str());
    return failures ? 1 : 0;
}
