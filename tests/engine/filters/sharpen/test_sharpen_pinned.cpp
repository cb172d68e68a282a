// Adaptive gradient sharpening, shake reduction (luminance and colour form) and the comic style
// pinned bit for bit: each case on an odd-sized photo-like picture gives the recorded output hash
// on 1 thread and on 8 threads, in place and with two buffers, with the wide vector paths on and
// off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "framework/mp_drivers.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

struct SharpenPinCase {
    const char* name;
    FilterDriver driver;
    void (*setup)(Params*);
    int w, h;
    bool pano = false;
};

void gradientPin(Params* p, float radius, float smoothing, float noise, float scale) {
    p->previewscalingfactor = scale;
    p->p[0][0] = radius;
    p->p[1][0] = 0.5f;
    p->p[2][0] = smoothing;
    p->p[3][0] = 0.75f;
    p->p[4][0] = noise;
    p->p[5][0] = 0.5f;
    p->p[6][1] = 100.0f;
}

void kernelPin(Params* p, float scale, float type) {
    p->previewscalingfactor = scale;
    const float v[7] = {0.5f, type, 0.5f, 0.499f, 0.4975f, 0.75f, 0.5f};
    for (int k = 0; k < 7; ++k) p->p[k][0] = v[k];
    p->p[7][1] = 100.0f;
}

void comicPin(Params* p, float radius) {
    p->unit_kernel_multiplier = 1.0f;
    p->p[0][0] = radius;
    p->p[1][0] = 0.2f;
    p->p[2][0] = 0.15f;
    p->p[3][0] = 0.48f;
    p->p[4][2] = 0.3f;
    p->p[4][3] = 0.5f;
    p->p[4][4] = 0.7f;
    p->p[5][1] = 100.0f;
    MP_CalcCircularKernelRows(std::max((int)(radius * 50.0f), 1), p);
}

const SharpenPinCase kSharpenPinCases[] = {
    {"Gradient", MP_calcPixelGradientSharpen, [](Params* p) { gradientPin(p, 0.5f, 0.5f, 0.75f, 1.0f); }, 61, 47},
    {"GradientSmall", MP_calcPixelGradientSharpen, [](Params* p) { gradientPin(p, 0.1f, 0.05f, 0.0f, 1.0f); }, 61,
     47},
    {"GradientWide", MP_calcPixelGradientSharpen, [](Params* p) { gradientPin(p, 1.0f, 1.0f, 0.3f, 1.0f); }, 83, 29},
    {"GradientBlend", MP_calcPixelGradientSharpen,
     [](Params* p) { gradientPin(p, 0.5f, 0.3f, 0.75f, 1.0f), p->p[6][0] = 3.0f, p->p[6][1] = 60.0f; }, 61, 47},
    {"GradientRegion", MP_calcPixelGradientSharpen,
     [](Params* p) { gradientPin(p, 0.4f, 0.5f, 0.75f, 1.0f), CentreRegion(p, 7); }, 61, 47},
    // Narrow and short pictures: one block of eight then the per-pixel tail, no block at all, and
    // gradient windows cut by the top and bottom rows along a long row.
    {"GradientNarrow", MP_calcPixelGradientSharpen, [](Params* p) { gradientPin(p, 0.1f, 0.5f, 0.75f, 1.0f); }, 17, 9},
    {"GradientTiny", MP_calcPixelGradientSharpen, [](Params* p) { gradientPin(p, 0.1f, 0.5f, 0.75f, 1.0f); }, 5, 4},
    {"GradientColumn", MP_calcPixelGradientSharpen, [](Params* p) { gradientPin(p, 0.5f, 0.5f, 0.75f, 1.0f); }, 1, 13},
    {"GradientLongRow", MP_calcPixelGradientSharpen, [](Params* p) { gradientPin(p, 0.5f, 0.2f, 0.75f, 1.0f); }, 601,
     7},
    {"Kernel", MP_calcPixelKernelSharpen, [](Params* p) { kernelPin(p, 0.2f, 0.0f); }, 97, 75},
    {"KernelFull", MP_calcPixelKernelSharpen, [](Params* p) { kernelPin(p, 1.0f, 0.0f); }, 97, 75},
    {"KernelDetail", MP_calcPixelKernelSharpen, [](Params* p) { kernelPin(p, 0.5f, 1.0f); }, 67, 81},
    {"KernelMixed", MP_calcPixelKernelSharpen, [](Params* p) { kernelPin(p, 0.5f, 0.4f); }, 67, 81},
    // Radius 10: 21 kernel columns; the larger picture samples the estimate every second pixel.
    {"KernelMid", MP_calcPixelKernelSharpen, [](Params* p) { kernelPin(p, 0.4f, 0.0f); }, 67, 81},
    {"KernelMidDetail", MP_calcPixelKernelSharpen, [](Params* p) { kernelPin(p, 0.4f, 1.0f); }, 67, 81},
    {"KernelMidMixedSparse", MP_calcPixelKernelSharpen, [](Params* p) { kernelPin(p, 0.4f, 0.4f); }, 193, 187},
    {"KernelBlend", MP_calcPixelKernelSharpen,
     [](Params* p) { kernelPin(p, 0.3f, 0.0f), p->p[7][0] = 3.0f, p->p[7][1] = 60.0f; }, 97, 75},
    {"KernelRegion", MP_calcPixelKernelSharpen, [](Params* p) { kernelPin(p, 0.3f, 0.0f), CentreRegion(p, 8); }, 97,
     75},
    {"KernelRGB", MP_calcPixelKernelRGBSharpen, [](Params* p) { kernelPin(p, 0.3f, 0.0f); }, 97, 75},
    {"KernelRGBRegion", MP_calcPixelKernelRGBSharpen,
     [](Params* p) { kernelPin(p, 0.3f, 0.0f), CentreRegion(p, 8); }, 97, 75},
    {"Comic", MP_calcPixelComicPaint, [](Params* p) { comicPin(p, 0.1f); }, 61, 47},
    {"ComicWide", MP_calcPixelComicPaint, [](Params* p) { comicPin(p, 0.33f); }, 61, 47},
    {"ComicPanorama", MP_calcPixelComicPaint, [](Params* p) { comicPin(p, 0.25f); }, 45, 37, true},
    {"ComicBlend", MP_calcPixelComicPaint,
     [](Params* p) { comicPin(p, 0.1f), p->p[5][0] = 3.0f, p->p[5][1] = 60.0f; }, 61, 47},
    {"ComicRegion", MP_calcPixelComicPaint, [](Params* p) { comicPin(p, 0.1f), CentreRegion(p, 6); }, 61, 47},
};
constexpr size_t kSharpenPinCount = sizeof(kSharpenPinCases) / sizeof(kSharpenPinCases[0]);

// Smooth gradients, a slanted edge, soft bars and noise.
std::vector<u16> sharpenPinPicture(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    uint32_t r = 4711;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            r = r * 1664525u + 1013904223u;
            const int n = (int)(r >> 22) - 512;
            const size_t i = ((size_t)y * w + x) * 3;
            const int edge = x > w / 3 + y / 3 ? 18000 : 0;
            const int bars = ((x + 2 * y) / 5) % 2 ? 6000 : 0;
            v[i] = (u16)std::clamp(x * 30000 / w + 6000 + edge + bars + n * 7, 0, 65535);
            v[i + 1] = (u16)std::clamp(y * 30000 / h + 9000 + edge + n * 5, 0, 65535);
            v[i + 2] = (u16)std::clamp(20000 + edge / 2 + bars + n * 11, 0, 65535);
        }
    // A black and a white corner block.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::fill_n(&v[((size_t)y * w + x) * 3], 3, (u16)0);
            std::fill_n(&v[((size_t)(h - 1 - y) * w + (w - 1 - x)) * 3], 3, (u16)65535);
        }
    return v;
}

// Recorded hashes (two buffers, in place), in table order, taken from the plain per-pixel
// implementation.
const uint64_t kSharpenPinHashes[][2] = {
    {0xdf5f53ef03e02320ull, 0xdf5f53ef03e02320ull},  // Gradient
    {0x46e4b9fe66e17cb0ull, 0x46e4b9fe66e17cb0ull},  // GradientSmall
    {0xcc1df850b11fd6a6ull, 0xcc1df850b11fd6a6ull},  // GradientWide
    {0x8befe82d267babcaull, 0x8befe82d267babcaull},  // GradientBlend
    {0xa9d6f2b7d4cc7480ull, 0xa9d6f2b7d4cc7480ull},  // GradientRegion
    {0x8f54e8a45b34d992ull, 0x8f54e8a45b34d992ull},  // GradientNarrow
    {0x560e011baa6168c7ull, 0x560e011baa6168c7ull},  // GradientTiny
    {0xd2176d6045990019ull, 0xd2176d6045990019ull},  // GradientColumn
    {0x0a21d3dfdc1bfab4ull, 0x0a21d3dfdc1bfab4ull},  // GradientLongRow
    {0xf693d307e2b33e12ull, 0x1adcffab91e746f3ull},  // Kernel
    {0x55cd4813cecefa14ull, 0x49fd068ddb18bb4dull},  // KernelFull
    {0x9f4ed304f3404161ull, 0x3a7330f8814b30acull},  // KernelDetail
    {0x24f9fb0be5cea645ull, 0x61a656be7ede8796ull},  // KernelMixed
    {0x4354fbffc6801148ull, 0xdec327e087bfbd7full},  // KernelMid
    {0x076560d3d7fd4d6cull, 0xf975415a327da4fdull},  // KernelMidDetail
    {0xc32fab9406ffccdbull, 0x2c90b77f32d81c02ull},  // KernelMidMixedSparse
    {0x2f208438c8a617f8ull, 0xcc12b00537a27196ull},  // KernelBlend
    {0x22a96071e1945ac0ull, 0x8dcd73b092de1826ull},  // KernelRegion
    {0xe7da8742dd9c9e4aull, 0xf56d5dd6a4f4c821ull},  // KernelRGB
    {0xe641bdc999da705eull, 0x55e5b9a74c5e88a2ull},  // KernelRGBRegion
    {0xf70cf6628633400aull, 0xf70cf6628633400aull},  // Comic
    {0x376013dda8c20461ull, 0x376013dda8c20461ull},  // ComicWide
    {0xf01f941144e78b32ull, 0xf01f941144e78b32ull},  // ComicPanorama
    {0x7bf3ecd6d6cea284ull, 0x7bf3ecd6d6cea284ull},  // ComicBlend
    {0x0311a274891e7446ull, 0x0311a274891e7446ull},  // ComicRegion
};

class SharpenPinned : public PinFixture {};

}  // namespace

TEST_F(SharpenPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    // Shake reduction in place refines level by level, with two buffers it starts each level from
    // the source: both forms are pinned.
    PinHashTable hashes(kSharpenPinHashes, kSharpenPinCount);
    for (size_t k = 0; k < kSharpenPinCount; ++k) {
        const auto& pc = kSharpenPinCases[k];
        const std::vector<u16> src = sharpenPinPicture(pc.w, pc.h);
        Params p = FilterParams();
        pc.setup(&p);
        MP_UI_SetPanoramaMode(pc.pano ? 1 : 0);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, pc.driver, pc.w, pc.h, src, p, nullptr, &first, &firstInPlace));
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}
