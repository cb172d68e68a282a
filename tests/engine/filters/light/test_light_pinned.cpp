// The position-dependent light filters against a plain per-pixel evaluation of their unmixed
// definitions, sample for sample, over a table of images and settings: the row workers (vector
// lanes, shortcuts) must give the same bits as the formula one pixel at a time, on 1 and on 8
// threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"
#include "core/mp_simd_level.h"
#include "filters/colour/mp_colour.h"
#include "test_simd_levels.h"

namespace {

class LightPinned : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

// Noise, every grey level and the edge levels in every combination.
std::vector<std::vector<u16>> LightPinnedImages(int w, int h) {
    std::vector<std::vector<u16>> images;
    images.push_back(NoiseImage<u16>((size_t)w * h * 3, 77));
    std::vector<u16> grey((size_t)w * h * 3), edges((size_t)w * h * 3);
    const u16 levels[] = {0, 1, 2, 100, 32767, 32768, 65534, 65535};
    for (size_t i = 0; i < grey.size(); i += 3) {
        const size_t j = i / 3;
        const u16 g = (u16)(j * 65535 / (grey.size() / 3 - 1));
        grey[i] = grey[i + 1] = grey[i + 2] = g;
        edges[i] = levels[j % 8];
        edges[i + 1] = levels[(j / 8) % 8];
        edges[i + 2] = levels[(j / 64) % 8];
    }
    images.push_back(grey);
    images.push_back(edges);
    return images;
}

// Squared distance of pixel (x, y) from the line of slot 2, in fractions of the image.
float LightPinnedDistance2(const Params& p, int w, int h, int x, int y) {
    const float* q = p.p[2];
    const float dx = q[2] - q[0], dy = q[3] - q[1];
    float L = dx * dx + dy * dy;
    if (L <= 0.0f) L = 0.001f;
    const float u = (float)x * (1.0f / (float)w) - q[0], v = (float)y * (1.0f / (float)h) - q[1];
    const float lambda = (u * dx + v * dy) / L;
    const float a = u - lambda * dx, b = v - lambda * dy;
    return a * a + b * b;
}

std::vector<u16> LightPinnedTiltGamma(const std::vector<u16>& src, int w, int h, const Params& p) {
    const float b = (1.0f - p.p[0][0]) * 1.8f + 0.1f;
    const float gamma = b <= 1.0f ? b : b * b * b;
    const float e = (p.p[1][0] * 2.0f + 1.0f) * 0.5f;
    std::vector<u16> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const i32 tf = (i32)(std::min(powf(LightPinnedDistance2(p, w, h, x, y), e), 1.0f) * 16384.0f);
            for (int k = 0; k < 3; ++k) {
                const size_t i = ((size_t)y * w + x) * 3 + k;
                const i32 g = (i32)(powf((float)src[i] * MP_SAMPLE_SCALE, gamma) * 65535.0f);
                out[i] = (u16)((g * tf + (i32)src[i] * (16384 - tf)) >> 14);
            }
        }
    return out;
}

std::vector<u16> LightPinnedTiltColor(const std::vector<u16>& src, int w, int h, const Params& p) {
    const float spread = p.p[0][0] * 2.0f * 2.0f, kk = p.p[1][0];
    std::vector<u16> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = ((size_t)y * w + x) * 3;
            const float S[3] = {src[i] * MP_SAMPLE_SCALE, src[i + 1] * MP_SAMPLE_SCALE, src[i + 2] * MP_SAMPLE_SCALE};
            const float t = std::min(sqrtf(LightPinnedDistance2(p, w, h, x, y)) * spread, 1.0f);
            const float Y = p.lumr * S[0] + p.lumg * S[1] + p.lumb * S[2];
            float E[3];
            for (int k = 0; k < 3; ++k) E[k] = (1.0f - t) * S[k] + t * Y * p.p[3][2 + k];
            const float f = (Y / (p.lumr * E[0] + p.lumg * E[1] + p.lumb * E[2] + 0.001f)) * kk + (1.0f - kk);
            for (int k = 0; k < 3; ++k) out[i + k] = (u16)(MP_FrameClamp01(std::min(E[k] * f, 1.0f)) * 65535.0f);
        }
    return out;
}

std::vector<u16> LightPinnedVignette(const std::vector<u16>& src, int w, int h, const Params& p) {
    const float s = (p.p[0][0] - 0.5f) * 3.9f;
    const float q = p.p[1][0] * 5.0f + 1.0f;
    const float expo = 3.0f * (q * q);
    const float W = (float)w, H = (float)h, m = std::min(W, H), a = p.p[2][0];
    const float sx = (W / m) * (1.0f - a) + a, sy = (H / m) * (1.0f - a) + a;
    const float hh = 2.0f - fabsf(s), h2 = hh * hh, k = sqrtf(fabsf(2.0f * s));
    const bool tint = !(p.p[4][2] == p.p[4][3] && p.p[4][3] == p.p[4][4]);
    auto scaled = [](float gain, float v) { return v != 0.0f ? gain * v : 0.0f; };
    std::vector<u16> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = ((size_t)y * w + x) * 3;
            float v[3];
            for (int c = 0; c < 3; ++c) v[c] = std::max((float)src[i + c], 1.0f);
            const float dx = ((float)x * (1.0f / W) - p.p[3][0]) * sx, dy = ((float)y * (1.0f / H) - p.p[3][1]) * sy;
            const float r = sqrtf(dx * dx + dy * dy + h2);
            const u32 idx = (u32)(int)((hh / r) * 65535.0f) & 0xFFFFu;
            const float f0 = powf((float)idx * MP_SAMPLE_SCALE, expo);
            const float f = s > 0.0f ? 1.0f / f0 : f0;
            float E[3];
            if (tint) {
                float t = (f0 - 0.25f) * 2.0f;
                t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
                const float Y = v[0] * p.lumr + v[1] * p.lumg + v[2] * p.lumb;
                for (int c = 0; c < 3; ++c) E[c] = scaled(k * f, Y * p.p[4][2 + c] * (1.0f - t) + v[c] * t) + (1.0f - k) * v[c];
            } else {
                for (int c = 0; c < 3; ++c) E[c] = scaled(k * f, v[c]) + (1.0f - k) * v[c];
            }
            for (int c = 0; c < 3; ++c) out[i + c] = E[c] <= 0.0f ? 0 : (E[c] >= 65535.0f ? 65535 : (u16)E[c]);
        }
    return out;
}

Params LightPinnedLine(float a, float b, float x1, float y1, float x2, float y2, int comboSlot) {
    Params p = FilterParams();
    p.p[0][0] = a;
    p.p[1][0] = b;
    p.p[2][0] = x1, p.p[2][1] = y1, p.p[2][2] = x2, p.p[2][3] = y2;
    p.p[comboSlot][1] = 100.0f;
    return p;
}

// The lane build of the row loops: 0 the baseline, 1 at most AVX2, 2 the widest the processor has.
void LightPinnedLaneBuild(int build) {
    MP_SimdLevelLimit = build == 0 ? MP_SimdLevel::Scalar : build == 1 ? MP_SimdLevel::AVX2 : MP_SimdLevel::AVX512;
}

// A driver's output on 1 and 8 threads and in place against the definition's.
void LightPinnedWideRows(int (*driver)(int, int, u16*, u16*, int, int, Params*), int w, int h,
                         const std::vector<u16>& src, const Params& p, const std::vector<u16>& expected,
                         const std::string& what) {
    for (int threads : {1, 8}) {
        StartEngine(threads);
        EXPECT_EQ(RunDriver(driver, w, h, src, p), expected) << what << " threads " << threads;
    }
    EXPECT_EQ(RunDriverInPlace(driver, w, h, src, p), expected) << what << " in place";
}

// The vignetting's parameters from strength, sharpness, aspect, centre x, centre y and tint
// (r, g, b), unmixed.
Params LightPinnedVignetteParams(const float s[8]) {
    Params p = FilterParams();
    p.p[0][0] = s[0], p.p[1][0] = s[1], p.p[2][0] = s[2], p.p[3][0] = s[3], p.p[3][1] = s[4];
    p.p[4][2] = s[5], p.p[4][3] = s[6], p.p[4][4] = s[7];
    p.p[5][1] = 100.0f;
    return p;
}

}  // namespace

TEST_F(LightPinned, GradientsEqualTheirDefinition) {
    // (first slider, second slider, line): softness 0.5 gives the exponent 1; a point at the
    // corner and a vertical line reach distances of 1 and more.
    const float settings[][6] = {{0.25f, 0.5f, 0.1f, 1.0f, 0.9f, 1.0f}, {0.8f, 0.2f, 0.0f, 0.0f, 1.0f, 0.7f},
                                 {0.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f},  {1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f},
                                 {0.6f, 0.0f, 0.0f, 0.2f, 0.0f, 0.9f},  {0.5f, 0.7f, 0.3f, 0.1f, 0.35f, 0.8f}};
    const int w = 67, h = 13;
    // Every lane build: AVX-512 and AVX2 (where the processor has them) and the baseline.
    for (int build : {2, 1, 0})
    for (const std::vector<u16>& src : LightPinnedImages(w, h))
        for (const auto& s : settings) {
            if (!TestSimdLevelRuns((MP_SimdLevel)build)) continue;
            LightPinnedLaneBuild(build);
            const Params g = LightPinnedLine(s[0], s[1], s[2], s[3], s[4], s[5], 3);
            EXPECT_EQ(RunDriver(MP_calcPixelTiltGamma, w, h, src, g), LightPinnedTiltGamma(src, w, h, g))
                << s[0] << " " << s[1] << " " << s[2];
            Params c = LightPinnedLine(s[0], s[1], s[2], s[3], s[4], s[5], 4);
            c.p[3][2] = 0.9f, c.p[3][3] = 0.8f, c.p[3][4] = 0.45f;
            EXPECT_EQ(RunDriver(MP_calcPixelTiltColor, w, h, src, c), LightPinnedTiltColor(src, w, h, c))
                << s[0] << " " << s[1] << " " << s[2];
            LightPinnedLaneBuild(2);
        }
    ExpectDriverContract(MP_calcPixelTiltGamma, LightPinnedLine(0.3f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 3), 37, 150, 8);
    ExpectDriverContract(MP_calcPixelTiltGamma, LightPinnedLine(0.7f, 0.3f, 0.1f, 0.9f, 0.8f, 0.2f, 3), 37, 150, 8);
    Params c = LightPinnedLine(0.7f, 0.3f, 0.1f, 0.9f, 0.8f, 0.2f, 4);
    c.p[3][2] = 0.2f, c.p[3][3] = 0.5f, c.p[3][4] = 0.9f;
    ExpectDriverContract(MP_calcPixelTiltColor, c, 37, 150, 8);
}

TEST_F(LightPinned, VignetteEqualsItsDefinition) {
    // strength, sharpness, aspect, centre x, centre y, tint (r, g, b)
    const float settings[][8] = {{0.45f, 0.1f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f},
                                 {0.9f, 0.4f, 0.0f, 0.3f, 0.7f, 1.0f, 1.0f, 1.0f},
                                 {0.1f, 1.0f, 1.0f, 0.0f, 0.0f, 0.9f, 0.5f, 0.2f},
                                 {0.75f, 0.6f, 0.3f, 0.6f, 0.4f, 0.2f, 0.4f, 1.0f},
                                 {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f}};
    const int w = 67, h = 13;
    for (int build : {2, 1, 0})
    for (const std::vector<u16>& src : LightPinnedImages(w, h))
        for (const auto& s : settings) {
            if (!TestSimdLevelRuns((MP_SimdLevel)build)) continue;
            LightPinnedLaneBuild(build);
            const Params p = LightPinnedVignetteParams(s);
            EXPECT_EQ(RunDriver(MP_calcPixelVignette, w, h, src, p), LightPinnedVignette(src, w, h, p))
                << s[0] << " " << s[1] << " " << s[5] << " " << build;
            LightPinnedLaneBuild(2);
        }
}

// The tables of powers the vignetting and the brightness gradient fill (sixteen entries at a time
// where the lanes give the library's bits) hold the library's powf of every entry, as a float or
// times 65535 truncated, however the entries are split between the threads (three threads leave
// parts that start and end between multiples of sixteen).
TEST_F(LightPinned, PowerTablesHoldTheLibraryPowerOfEveryEntry) {
    const int w = 17, h = 5;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 5);
    const auto floatMismatches = [](float e) {
        int bad = 0;
        for (u32 i = 0; i < 65536; ++i) bad += MP_LevelTable[i] != powf((float)i * MP_SAMPLE_SCALE, e);
        return bad;
    };
    // Entries left from an earlier fill would pass for the same exponent: each run starts on -1.
    const auto clear = [] {
        std::fill(MP_LevelTable, MP_LevelTable + 65536, -1.0f);
        std::fill(MP_IntLevelTables, MP_IntLevelTables + 65536, -1);
    };
    for (const int threads : {1, 3, 8}) {
        StartEngine(threads);
        clear();
        Params v = FilterParams();
        v.p[0][0] = 0.3f, v.p[1][0] = 0.37f, v.p[2][0] = 0.5f, v.p[3][0] = v.p[3][1] = 0.5f;
        v.p[4][2] = v.p[4][3] = v.p[4][4] = 1.0f, v.p[5][1] = 100.0f;
        RunDriver(MP_calcPixelVignette, w, h, src, v);
        const float q = 0.37f * 5.0f + 1.0f;
        // The vignetting fills the entries from the least index its pixels read (a corner's).
        const float s = (0.3f - 0.5f) * 3.9f, hh = 2.0f - fabsf(s), m = (float)std::min(w, h);
        const float sx = ((float)w / m) * 0.5f + 0.5f, sy = ((float)h / m) * 0.5f + 0.5f;
        u32 least = 65535;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = ((float)x * (1.0f / (float)w) - 0.5f) * sx, dy = ((float)y * (1.0f / (float)h) - 0.5f) * sy;
                least = std::min(least, (u32)(int)((hh / sqrtf(dx * dx + dy * dy + hh * hh)) * 65535.0f) & 0xFFFFu);
            }
        EXPECT_GT(least, 30000u);
        int badFalloff = 0;
        for (u32 i = least; i < 65536; ++i) badFalloff += MP_LevelTable[i] != powf((float)i * MP_SAMPLE_SCALE, 3.0f * (q * q));
        EXPECT_EQ(badFalloff, 0) << "vignetting, threads " << threads;
        // Unmixed (the whole-number table, kept between runs of one gamma: a gamma of its own
        // for each thread count), on every sample with the line far off (the share 1, so each
        // output sample is its table entry); then gamma 1.54^3 at half opacity (the float table).
        {
            const float a = 0.2f + 0.01f * (float)threads, ba = (1.0f - a) * 1.8f + 0.1f, ga = ba * ba * ba;
            const int ew = 256, eh = 86;
            std::vector<u16> every((size_t)ew * eh * 3);
            for (size_t i = 0; i < every.size(); ++i) every[i] = (u16)(i & 0xFFFFu);
            const std::vector<u16> out =
                RunDriver(MP_calcPixelTiltGamma, ew, eh, every, LightPinnedLine(a, 0.5f, 5.0f, 5.0f, 5.0f, 6.0f, 3));
            int bad = 0;
            for (size_t i = 0; i < 65536; ++i)
                bad += out[i] != (u16)(i32)(powf((float)i * MP_SAMPLE_SCALE, ga) * 65535.0f);
            EXPECT_EQ(bad, 0) << "gradient, threads " << threads;
        }
        Params g = LightPinnedLine(0.2f, 0.5f, 0.1f, 1.0f, 0.9f, 1.0f, 3);
        const float b = (1.0f - 0.2f) * 1.8f + 0.1f, gamma = b * b * b;
        g.p[3][1] = 50.0f;
        clear();
        RunDriver(MP_calcPixelTiltGamma, w, h, src, g);
        EXPECT_EQ(floatMismatches(gamma), 0) << "gradient mixed, threads " << threads;
    }
    StartEngine(8);
}

// Wide rows, where sixteen neighbouring columns read neighbouring falloff entries: a gentle
// falloff keeps a block within 32 entries, the usual one within 128, a steep one or a centre far
// off the image beyond them (the gather), each block taking its own way along a row; every lane
// build, 1 and 8 threads, in place and on two buffers, against the definition.
TEST_F(LightPinned, VignetteWideRowsEqualTheirDefinition) {
    // strength, sharpness, aspect, centre x, centre y, tint (r, g, b)
    // Aspect 1 keeps the columns' scale that of a photo however flat the strip.
    const float settings[][8] = {{0.49f, 0.3f, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f},
                                 {0.45f, 0.1f, 1.0f, 0.4f, 0.5f, 1.0f, 1.0f, 1.0f},
                                 {0.0f, 0.6f, 1.0f, 0.5f, 0.2f, 1.0f, 1.0f, 1.0f},
                                 {0.8f, 0.2f, 1.0f, 1.7f, -0.5f, 1.0f, 1.0f, 1.0f},
                                 {0.3f, 0.5f, 1.0f, 0.55f, 0.5f, 0.9f, 0.5f, 0.2f}};
    const int w = 1501, h = 5;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 78);
    for (int build : {2, 1, 0})
        for (const auto& s : settings) {
            if (!TestSimdLevelRuns((MP_SimdLevel)build)) continue;
            LightPinnedLaneBuild(build);
            const Params p = LightPinnedVignetteParams(s);
            LightPinnedWideRows(MP_calcPixelVignette, w, h, src, p, LightPinnedVignette(src, w, h, p),
                                std::to_string(s[0]) + " " + std::to_string(s[3]) + " build " + std::to_string(build));
            LightPinnedLaneBuild(2);
        }
}

// Rows wider than the gradients' blocks of distances (256 pixels), where the colour gradient
// takes four groups of sixteen pixels a step, single groups and single pixels along a row; tints
// within 0..1 and outside it (channels below 0 and above 1 before the clamp), every lane build,
// 1 and 8 threads, in place and on two buffers, against the definition.
TEST_F(LightPinned, ColourGradientWideRowsEqualTheirDefinition) {
    // (spread, strength, line, tint r, g, b)
    const float settings[][9] = {{0.5f, 0.5f, 0.1f, 0.4f, 0.9f, 0.6f, 0.9f, 0.8f, 0.45f},
                                 {0.9f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
                                 {0.2f, 0.7f, 0.5f, 0.0f, 0.5f, 1.0f, -0.5f, 2.0f, 0.3f},
                                 {1.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 1.5f, 1.2f, -0.2f}};
    const int w = 601, h = 3;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 80);
    for (int build : {2, 1, 0})
        for (const auto& s : settings) {
            if (!TestSimdLevelRuns((MP_SimdLevel)build)) continue;
            LightPinnedLaneBuild(build);
            Params p = LightPinnedLine(s[0], s[1], s[2], s[3], s[4], s[5], 4);
            p.p[3][2] = s[6], p.p[3][3] = s[7], p.p[3][4] = s[8];
            LightPinnedWideRows(MP_calcPixelTiltColor, w, h, src, p, LightPinnedTiltColor(src, w, h, p),
                                std::to_string(s[0]) + " " + std::to_string(s[6]) + " build " + std::to_string(build));
            LightPinnedLaneBuild(2);
        }
    StartEngine(8);
}
