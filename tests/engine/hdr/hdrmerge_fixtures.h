// Fixtures of the HDR merge and focus-stacking tests: small RGB48 exposures, a parameter
// record filled the way the per-kernel entry fills it, and a run-by-name helper.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "mp_engine.h"

namespace hdrtest {

struct Rgb48 {
    int w = 0;
    int h = 0;
    std::vector<u16> px;  // w * h * 3 samples
    Rgb48() = default;
    Rgb48(int width, int height, u16 v = 0) : w(width), h(height), px((size_t)width * height * 3, v) {}
    u16* at(int x, int y) { return &px[((size_t)y * w + x) * 3]; }
    const u16* at(int x, int y) const { return &px[((size_t)y * w + x) * 3]; }
    void set(int x, int y, int r, int g, int b) {
        u16* p = at(x, y);
        p[0] = (u16)r;
        p[1] = (u16)g;
        p[2] = (u16)b;
    }
};

struct Map16 {
    int w = 0;
    int h = 0;
    std::vector<u16> v;
    Map16() = default;
    Map16(int width, int height, u16 fill = 0) : w(width), h(height), v((size_t)width * height, fill) {}
    u16 at(int x, int y) const { return v[(size_t)y * w + x]; }
};

// Deterministic pseudo-random numbers for the fixtures.
struct Lcg {
    u32 s;
    explicit Lcg(u32 seed) : s(seed) {}
    u32 next() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    int range(int lo, int hi) { return lo + (int)(next() % (u32)(hi - lo + 1)); }
};

inline int Clamp16(double v) { return (int)std::clamp(v, 0.0, 65535.0); }

// A colourful texture: smooth colour waves plus fine noise, every pixel well exposed.
inline Rgb48 Textured(int w, int h, u32 seed = 7, int noise = 9000) {
    Rgb48 img(w, h);
    Lcg rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double a = 0.5 + 0.2 * std::sin(x * 0.37 + y * 0.11);
            const double b = 0.5 + 0.2 * std::cos(x * 0.13 - y * 0.29);
            const double c = 0.45 + 0.15 * std::sin((x + y) * 0.21);
            img.set(x, y, Clamp16(a * 65535 + rng.range(-noise, noise)),
                    Clamp16(b * 65535 + rng.range(-noise, noise)),
                    Clamp16(c * 65535 + rng.range(-noise, noise)));
        }
    return img;
}

inline Rgb48 Flat(int w, int h, int r, int g, int b) {
    Rgb48 img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, r, g, b);
    return img;
}

inline Rgb48 MirrorX(const Rgb48& in) {
    Rgb48 out(in.w, in.h);
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x) {
            const u16* p = in.at(in.w - 1 - x, y);
            out.set(x, y, p[0], p[1], p[2]);
        }
    return out;
}
inline Rgb48 MirrorY(const Rgb48& in) {
    Rgb48 out(in.w, in.h);
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x) {
            const u16* p = in.at(x, in.h - 1 - y);
            out.set(x, y, p[0], p[1], p[2]);
        }
    return out;
}
inline Map16 MirrorX(const Map16& in) {
    Map16 out(in.w, in.h);
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x) out.v[(size_t)y * in.w + x] = in.at(in.w - 1 - x, y);
    return out;
}
inline Map16 MirrorY(const Map16& in) {
    Map16 out(in.w, in.h);
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x) out.v[(size_t)y * in.w + x] = in.at(x, in.h - 1 - y);
    return out;
}

// Box blur of an RGB48 region (columns x0..x1-1), radius r, clamped at the image edges.
inline void BlurRegion(Rgb48& img, int x0, int x1, int r, int passes) {
    for (int p = 0; p < passes; ++p) {
        Rgb48 src = img;
        for (int y = 0; y < img.h; ++y)
            for (int x = x0; x < x1; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    long s = 0, n = 0;
                    for (int dy = -r; dy <= r; ++dy)
                        for (int dx = -r; dx <= r; ++dx) {
                            const int xx = std::clamp(x + dx, 0, img.w - 1);
                            const int yy = std::clamp(y + dy, 0, img.h - 1);
                            s += src.at(xx, yy)[ch];
                            ++n;
                        }
                    img.at(x, y)[ch] = (u16)(s / n);
                }
    }
}

// Slider values of a test run; slider 4 stays 0 as the catalogue leaves it.
struct Sliders {
    float s0 = 0.0f;  // radius
    float s1 = 0.5f;  // bilateral power
    float s2 = 0.5f;  // gain (0.5 gives 1)
    float s3 = 0.5f;  // day/night or threshold
    float s5 = 1.0f;  // exposure exponent
};

// A record as the per-kernel entry hands it to a driver: loop step 1, sample-rate multiplier
// 11 (0.65 x 17.5), kernel size multiplier 1 and the circle rows for the kernel's radius.
inline Params MakeParams(const Sliders& s, float loopstepMultiplier = 11.0f) {
    Params p;
    MP_ClearParams(&p);
    MP_FillParamsFromSettings(&p);
    p.loopstep = 1;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.kernel_exponent = 4.0f;
    p.cpu_loopstep_mulitplier = loopstepMultiplier;
    p.gpu_loopstep_mulitplier = loopstepMultiplier;
    p.p[0][0] = s.s0;
    p.p[1][0] = s.s1;
    p.p[2][0] = s.s2;
    p.p[3][0] = s.s3;
    p.p[5][0] = s.s5;
    const float size = s.s0 * 50.0f;
    const int radius = size >= 1.0f ? (int)std::min(size, 500.0f) : 1;
    MP_CalcCircularKernelRows(radius, &p);
    return p;
}

inline const MP_HDRMergeKernelEntry* Find(const std::string& name) {
    return MP_FindKernelEntry(MP_HDRMergeKernels, name.c_str());
}

// Runs a kernel by name on an exposure; the map starts filled with `fill`.
inline int RunKernel(const std::string& name, const Rgb48& img, Params p, Map16& out, u16 fill = 0) {
    out = Map16(img.w, img.h, fill);
    const MP_HDRMergeKernelEntry* e = Find(name);
    if (!e) return MP_UNKNOWNKERNEL;
    std::vector<u16> src = img.px;
    return e->driver(img.w, img.h, src.data(), out.v.data(), 6, 6, &p);
}

inline Map16 RunOk(const std::string& name, const Rgb48& img, const Params& p) {
    Map16 out;
    const int rc = RunKernel(name, img, p, out);
    EXPECT_EQ(rc, MP_SUCCESS) << name;
    return out;
}

inline int MaxAbsDiff(const Map16& a, const Map16& b) {
    int m = 0;
    for (size_t i = 0; i < a.v.size(); ++i) m = std::max(m, std::abs((int)a.v[i] - (int)b.v[i]));
    return m;
}

inline u16 Expected(float w) {
    if (!(w > 0.0f)) w = 0.0f;
    if (w > 1.0f) w = 1.0f;
    return (u16)(int)(w * 65534.0f + 1.0f);
}

// The kernels that take an RGB48 exposure (all but the 16-bit map blur).
inline std::vector<std::string> ExposureKernels() {
    std::vector<std::string> names;
    for (const MP_HDRMergeKernelEntry& e : MP_HDRMergeKernels)
        if (std::string(e.name) != "MP_calcPixelHDRlinBlurHorVer") names.push_back(e.name);
    return names;
}

inline bool IsFocus(const std::string& name) { return name.find("focusstack") != std::string::npos; }

inline std::vector<std::string> WeightKernels() {
    std::vector<std::string> out;
    for (const std::string& n : ExposureKernels())
        if (!IsFocus(n)) out.push_back(n);
    return out;
}
inline std::vector<std::string> FocusKernels() {
    std::vector<std::string> out;
    for (const std::string& n : ExposureKernels())
        if (IsFocus(n)) out.push_back(n);
    return out;
}

inline std::string Short(const std::string& name) {
    const std::string prefix = "MP_calcPixel";
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
}

}  // namespace hdrtest
