// Local shake reduction: a plain per-pixel reference (noise weight off), strength 0, the radius
// clamp, regions and the driver contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../pin_runner.h"
#include "framework/mp_drivers.h"

namespace {

class LocalKernelSharpen : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params LocalSharpenParams(float radius, float strength, float artefacts, float noise) {
    Params p = FilterParams();
    p.p[0][0] = radius;
    p.p[1][0] = strength;
    p.p[2][0] = artefacts;
    p.p[3][0] = noise;
    p.p[4][1] = 100.0f;
    return p;
}

std::vector<u16> LocalSoftEdges(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    const std::vector<u16> n = NoiseImage<u16>(v.size(), 12);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const float e = 0.5f + 0.35f * std::tanh(((float)x - 0.4f * (float)w + 0.3f * (float)y) * 0.4f);
                const size_t o = ((size_t)y * w + x) * 3 + c;
                v[o] = (u16)(e * (50000.0f - 9000.0f * (float)c) + (float)(n[o] % 700));
            }
    return v;
}

float LocalPow16(float v) {
    for (int i = 0; i < 4; ++i) v = v * v;
    return v;
}

// The filter written out per pixel with the noise weight off (T = 1): the weights of the block's
// first pixel, the weighted mean of the neighbours, one step.
std::vector<u16> LocalReference(int W, int H, const std::vector<u16>& X, int r, float s, float A) {
    std::vector<u16> out(X.size());
    auto at = [&](int x, int y, int c) { return (i64)X[((size_t)y * W + x) * 3 + c]; };
    for (int yp = 0; yp < H; ++yp)
        for (int xp = 0; xp < W; ++xp) {
            const int x = xp & ~1, y = yp & ~1;
            float Wc[3] = {0, 0, 0}, Sc[3] = {0, 0, 0};
            for (int oy = -r; oy <= r; ++oy)
                for (int ox = -r; ox <= r; ++ox) {
                    if (xp + ox < 0 || xp + ox >= W || yp + oy < 0 || yp + oy >= H) continue;
                    const int nx = x + ox, ny = y + oy;
                    if (nx < 0 || nx >= W || ny < 0 || ny >= H || (ox == 0 && oy == 0)) continue;
                    for (int c = 0; c < 3; ++c) {
                        i64 d = 0;
                        int np = 0;
                        for (int dy = -r; dy <= r; ++dy)
                            for (int dx = -r; dx <= r; ++dx) {
                                if (x + dx < 0 || x + dx >= W || nx + dx < 0 || nx + dx >= W) continue;
                                if (y + dy < 0 || y + dy >= H || ny + dy < 0 || ny + dy >= H) continue;
                                const i64 v = at(x + dx, y + dy, c) - at(nx + dx, ny + dy, c);
                                d += v * v;
                                ++np;
                            }
                        const float w = LocalPow16(1.0f - (float)d * 2.3283775e-10f / (float)std::max(1, np));
                        Wc[c] += w;
                        Sc[c] += w * (float)at(xp + ox, yp + oy, c);
                    }
                }
            for (int c = 0; c < 3; ++c) {
                const float Xv = (float)at(xp, yp, c);
                const float ratio = Sc[c] / (Xv * Wc[c] + 1.0f);
                float f = (1.0f - (ratio - 1.0f) * s) * 1.0f + (1.0f - 1.0f);
                float a = LocalPow16(1.0f - std::fabs((f - 1.0f) * Xv * 1.5259022e-5f));
                a = a * A + (1.0f - A);
                f = f * a + (1.0f - a);
                out[((size_t)yp * W + xp) * 3 + c] = (u16)std::clamp(f * Xv, 0.0f, 65535.0f);
            }
        }
    return out;
}

TEST_F(LocalKernelSharpen, MatchesThePlainDefinition) {
    struct Case {
        int w, h;
        float radius, strength, artefacts;
    };
    // Radius slot 0 gives r = 1; 0.14 gives r = 3. Odd sizes leave half blocks at the edges.
    for (const Case k : {Case{23, 17, 0.0f, 0.8f, 0.5f}, Case{20, 14, 0.14f, 0.5f, 1.0f}, Case{9, 11, 0.14f, 1.0f, 0.0f}}) {
        SCOPED_TRACE(k.w);
        const std::vector<u16> src = LocalSoftEdges(k.w, k.h);
        const int r = (int)std::min(127.0f, 15.0f * k.radius * 1.0f + 1.05f);
        const std::vector<u16> ref = LocalReference(k.w, k.h, src, r, k.strength, k.artefacts);
        const std::vector<u16> out = RunDriver(MP_calcPixelLocalKernelSharpen, k.w, k.h, src,
                                               LocalSharpenParams(k.radius, k.strength, k.artefacts, 0.0f));
        EXPECT_LE(MaxDiff(out, ref), 1);  // the filter sums each patch exactly in integers
        EXPECT_NE(out, src);
    }
}

TEST_F(LocalKernelSharpen, StrengthZeroGivesTheInput) {
    const std::vector<u16> src = LocalSoftEdges(31, 19);
    EXPECT_EQ(RunDriver(MP_calcPixelLocalKernelSharpen, 31, 19, src, LocalSharpenParams(0.2f, 0.0f, 0.5f, 0.5f)), src);
}

// A radius above 16 (a large preview factor) is held at 16, the extent of the weight table.
TEST_F(LocalKernelSharpen, RadiusIsClampedTo16) {
    const int w = 36, h = 34;
    const std::vector<u16> src = LocalSoftEdges(w, h);
    Params big = LocalSharpenParams(1.0f, 0.6f, 0.5f, 0.3f);
    big.previewscalingfactor = 8.0f;
    const std::vector<u16> clamped = RunDriver(MP_calcPixelLocalKernelSharpen, w, h, src, big);
    const std::vector<u16> r16 = RunDriver(MP_calcPixelLocalKernelSharpen, w, h, src, LocalSharpenParams(1.0f, 0.6f, 0.5f, 0.3f));
    EXPECT_EQ(clamped, r16);
    EXPECT_NE(r16, src);
}

TEST_F(LocalKernelSharpen, SharpensAnEdgeAndKeepsOutsideRegions) {
    const int w = 40, h = 30;
    const std::vector<u16> src = LocalSoftEdges(w, h);
    Params p = LocalSharpenParams(0.1f, 1.0f, 0.5f, 0.2f);
    const std::vector<u16> out = RunDriver(MP_calcPixelLocalKernelSharpen, w, h, src, p);
    // The steepest step along a row grows.
    auto steepest = [&](const std::vector<u16>& v) {
        int m = 0;
        for (int x = 1; x < w; ++x) m = std::max(m, std::abs((int)v[(15 * w + x) * 3] - (int)v[(15 * w + x - 1) * 3]));
        return m;
    };
    EXPECT_GT(steepest(out), steepest(src));
    CentreRegion(&p, 5);
    const std::vector<u16> reg = RunDriver(MP_calcPixelLocalKernelSharpen, w, h, src, p);
    const std::vector<u16> trip = RoundTrip(src);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(reg[c], trip[c]);
}

TEST_F(LocalKernelSharpen, ContractAndByName) {
    ExpectDriverContract(MP_calcPixelLocalKernelSharpen, LocalSharpenParams(0.1f, 0.7f, 0.5f, 0.4f));
    Params p = LocalSharpenParams(0.0f, 0.7f, 0.5f, 0.4f);
    p.p[4][0] = 2.0f;
    p.p[4][1] = 60.0f;
    CentreRegion(&p, 5);
    ExpectDriverContract(MP_calcPixelLocalKernelSharpen, p);
    ExpectRunsByName("MP_calcPixelLocalKernelSharpen", MP_calcPixelLocalKernelSharpen, LocalSharpenParams(0.1f, 0.7f, 0.5f, 0.4f));
}

// Pinned bit for bit: each case on an odd-sized noisy picture with edges gives the recorded output
// hash on every vector level, on 1 and 8 threads (bands that start on odd rows), in place and with
// two buffers. Radius slot 0 gives r = 1, 0.07 r = 2, 0.14 r = 3, 0.2 r = 4, 0.27 r = 5, 0.47 r = 8
// and 1.0 r = 16 (patches cut by every border of a small picture).
struct LocalPinCase {
    const char* name;
    int w, h;
    float radius, strength, artefacts, noise;
    int blend = 0;    // blend mode of slot 4 (0: the plain result)
    bool region = false;
};

const LocalPinCase kLocalPinCases[] = {
    {"R1", 61, 47, 0.0f, 0.6f, 0.5f, 0.5f},
    {"R4", 61, 47, 0.2f, 0.8f, 0.5f, 0.3f},
    {"R3Strong", 64, 33, 0.14f, 1.0f, 0.0f, 0.0f},
    {"R4Column", 1, 13, 0.2f, 0.8f, 0.5f, 0.3f},
    {"R3Tiny", 5, 4, 0.14f, 0.8f, 1.0f, 0.3f},
    {"R3Narrow", 17, 9, 0.14f, 0.7f, 0.5f, 0.6f},
    {"R4LongRow", 601, 7, 0.2f, 0.7f, 0.5f, 0.5f},
    {"R2Row", 77, 1, 0.07f, 0.7f, 0.5f, 0.5f},
    {"R16Small", 23, 21, 1.0f, 0.6f, 0.5f, 0.3f},
    {"R4Blend", 61, 47, 0.2f, 0.8f, 0.5f, 0.3f, 3},
    {"R4Region", 61, 47, 0.2f, 0.8f, 0.5f, 0.3f, 0, true},
    // Wider than one tile of 256 columns and taller than one of 32 rows: patches and neighbours
    // across the seams, odd and even radii.
    {"R5Seam", 300, 37, 0.27f, 0.8f, 0.5f, 0.3f},
    {"R8Seam", 263, 35, 0.47f, 0.7f, 0.5f, 0.4f},
};
constexpr size_t kLocalPinCount = sizeof(kLocalPinCases) / sizeof(kLocalPinCases[0]);

const uint64_t kLocalPinHashes[][2] = {
    {0x6e8919992783bf41ull, 0x6e8919992783bf41ull},  // R1
    {0x15a6e212b2d1178cull, 0x15a6e212b2d1178cull},  // R4
    {0x5f32bdb10e5638baull, 0x5f32bdb10e5638baull},  // R3Strong
    {0x2645889b5debb91aull, 0x2645889b5debb91aull},  // R4Column
    {0xa87efe237c7b6b11ull, 0xa87efe237c7b6b11ull},  // R3Tiny
    {0xdf0197349be25fbbull, 0xdf0197349be25fbbull},  // R3Narrow
    {0x2de19d333ef1d43bull, 0x2de19d333ef1d43bull},  // R4LongRow
    {0xbe49e6d8f10e06b2ull, 0xbe49e6d8f10e06b2ull},  // R2Row
    {0xb7ac52a389104fb5ull, 0xb7ac52a389104fb5ull},  // R16Small
    {0x10b27fcbb57580eeull, 0x10b27fcbb57580eeull},  // R4Blend
    {0xa076ad8f24a0defaull, 0xa076ad8f24a0defaull},  // R4Region
    {0x953847dce8e46a07ull, 0x953847dce8e46a07ull},  // R5Seam
    {0xd3a6d60f168a93c8ull, 0xd3a6d60f168a93c8ull},  // R8Seam
};

class LocalKernelSharpenPinned : public PinFixture {};

TEST_F(LocalKernelSharpenPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kLocalPinHashes, kLocalPinCount);
    for (size_t k = 0; k < kLocalPinCount; ++k) {
        const LocalPinCase& pc = kLocalPinCases[k];
        const std::vector<u16> src = LocalSoftEdges(pc.w, pc.h);
        Params p = LocalSharpenParams(pc.radius, pc.strength, pc.artefacts, pc.noise);
        if (pc.blend) p.p[4][0] = (float)pc.blend, p.p[4][1] = 60.0f;
        if (pc.region) CentreRegion(&p, 5);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, MP_calcPixelLocalKernelSharpen, pc.w, pc.h, src, p, nullptr, &first,
                                    &firstInPlace));
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

}  // namespace
