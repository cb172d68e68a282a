// Every tone-mapping kernel on a high-dynamic-range scene: a dark room with a bright window,
// 16 stops, as a merged exposure series hands it on (16 bits with a 1/2.2 power). Each kernel
// must compress it (the room comes up towards the window), keep the texture of the room wall,
// and give the same samples with one thread as with eight (no seams at band boundaries).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tonemap_fixture.h"

using namespace tmtest;

namespace {

constexpr int kW = 240, kH = 160;

struct Areas {
    int rx0 = kW / 16, ry0 = kH / 4, rx1 = kW / 2, ry1 = kH / 2;                  // room wall
    int wx0 = kW * 5 / 8 + 4, wy0 = kH / 8 + 4, wx1 = kW * 7 / 8 - 4, wy1 = kH / 4;  // sky
};

Params sceneParams(const char* kernel) {
    const bool iterative = std::strstr(kernel, "TMiter") != nullptr;
    Params p = makeParams(0.5f, 0.65f, 0.25f, iterative ? 0.9f : 1.0f);
    p.previewscalingfactor = (float)kW / 6000.0f;  // a preview of a 6000-pixel-wide image
    setKernelRows(&p);
    return p;
}

struct SceneRun {
    Image out;
    int result;
};

SceneRun runKernel(const MP_ToneMappingKernel& k, const Image& src, int threads) {
    MP_Init("", threads, 1920, 1080);
    MP_UI_SetDebugOutput(0);
    Params p = sceneParams(k.name);
    Image dst(src.size(), 0);
    const int result = k.driver(kW, kH, const_cast<u16*>(src.data()), dst.data(), 6, 6, &p);
    return {std::move(dst), result};
}

Image run(const MP_ToneMappingKernel& k, const Image& src, int threads) {
    SceneRun r = runKernel(k, src, threads);
    EXPECT_EQ(r.result, MP_SUCCESS);
    return std::move(r.out);
}

// Every kernel's eight-thread output of the scene, computed once for the tests below, which each
// needed it (under the thread sanitizer the runs are most of their cost); each test checks the
// result code again.
const Image& eightThreads(int kernel) {
    static const std::vector<SceneRun> runs = [] {
        const Image src = makeWindowScene(kW, kH);
        std::vector<SceneRun> r;
        for (int i = 0; i < MP_ToneMappingKernelCount; ++i) r.push_back(runKernel(MP_ToneMappingKernels[i], src, 8));
        return r;
    }();
    EXPECT_EQ(runs[kernel].result, MP_SUCCESS);
    return runs[kernel].out;
}

TEST(ToneMappingScene, EveryKernelCompressesTheWindowScene) {
    const Image src = makeWindowScene(kW, kH);
    const Areas a;
    const double roomIn = meanLum(src, kW, a.rx0, a.ry0, a.rx1, a.ry1);
    const double skyIn = meanLum(src, kW, a.wx0, a.wy0, a.wx1, a.wy1);
    const double textureIn = localContrast(src, kW, a.rx0, a.ry0, a.rx1, a.ry1);
    ASSERT_GT(skyIn / roomIn, 30.0);  // 16 stops stored with the 1/2.2 power
    for (int i = 0; i < MP_ToneMappingKernelCount; ++i) {
        const MP_ToneMappingKernel& k = MP_ToneMappingKernels[i];
        SCOPED_TRACE(k.name);
        const Image& out = eightThreads(i);
        const double room = meanLum(out, kW, a.rx0, a.ry0, a.rx1, a.ry1);
        const double sky = meanLum(out, kW, a.wx0, a.wy0, a.wx1, a.wy1);
        EXPECT_GT(room, roomIn * 1.3) << "the room is lifted";
        EXPECT_LT(sky / room, 0.6 * skyIn / roomIn) << "the range is compressed";
        EXPECT_GT(sky, 0.5) << "the window stays bright";
        EXPECT_LT(sky, 0.999) << "and is not blown out";
        EXPECT_GT(localContrast(out, kW, a.rx0, a.ry0, a.rx1, a.ry1), 0.5 * textureIn) << "the wall keeps its texture";
    }
}

TEST(ToneMappingScene, OneThreadEqualsEightThreads) {
    const Image src = makeWindowScene(kW, kH);
    for (int i = 0; i < MP_ToneMappingKernelCount; ++i) {
        const MP_ToneMappingKernel& k = MP_ToneMappingKernels[i];
        SCOPED_TRACE(k.name);
        const Image one = run(k, src, 1);
        const Image& eight = eightThreads(i);
        const Image three = run(k, src, 3);
        EXPECT_TRUE(one == eight);
        EXPECT_TRUE(one == three);
    }
}

// Source and destination may be one image.
TEST(ToneMappingScene, InPlaceEqualsTwoImages) {
    const Image src = makeWindowScene(kW, kH);
    for (int i = 0; i < MP_ToneMappingKernelCount; ++i) {
        const MP_ToneMappingKernel& k = MP_ToneMappingKernels[i];
        SCOPED_TRACE(k.name);
        const Image& two = eightThreads(i);
        MP_Init("", 8, 1920, 1080);
        MP_UI_SetDebugOutput(0);
        Image img = src;
        Params p = sceneParams(k.name);
        ASSERT_EQ(k.driver(kW, kH, img.data(), img.data(), 6, 6, &p), MP_SUCCESS);
        EXPECT_TRUE(img == two);
    }
}

TEST(ToneMappingScene, KernelTableNamesEveryDriverOnce) {
    ASSERT_EQ(MP_ToneMappingKernelCount, 14);
    for (int i = 0; i < MP_ToneMappingKernelCount; ++i) {
        EXPECT_NE(MP_ToneMappingKernels[i].driver, nullptr);
        // Looked up by name, each name finds its own entry.
        const MP_ToneMappingKernel* e = MP_FindKernelEntry(MP_ToneMappingKernels, MP_ToneMappingKernelCount,
                                                          MP_ToneMappingKernels[i].name);
        EXPECT_EQ(e, &MP_ToneMappingKernels[i]);
    }
}

}  // namespace
