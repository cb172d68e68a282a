// Helpers of the scene effect tests (time of day, rainbow, reflection, fog, rain, snow, aurora,
// season): the driver contract for filters that read texture slots, which an engine restart
// empties, so the slots are filled again after every change of the thread count.
#pragma once

#include <functional>
#include <vector>

#include "../filter_test_util.h"
#include "test_threads.h"

using SceneTextures = std::function<void()>;

inline void SceneSetThreads(int threads, const SceneTextures& textures) {
    SetThreads(threads);
    if (textures) textures();
}

// An 8-bit RGB (bytes 3) or RGB48 (bytes 6) texture in `slot`, every sample from `value(i)`.
inline void SceneTexture(int slot, int w, int h, int bytes, const std::function<int(size_t)>& value) {
    MP_LoadTexture(slot, w, h, bytes, 0);
    const size_t n = (size_t)w * h * 3;
    if (bytes == 3) {
        u8* p = static_cast<u8*>(MP_GetTexturePixels(slot));
        for (size_t i = 0; i < n; ++i) p[i] = (u8)value(i);
    } else {
        u16* p = static_cast<u16*>(MP_GetTexturePixels(slot));
        for (size_t i = 0; i < n; ++i) p[i] = (u16)value(i);
    }
}

// 1 thread equals 8 threads, in place equals two buffers (source untouched), the result does
// not depend on what the destination held, an abort before or during the run leaves the
// destination as it was, null buffers and empty sizes are refused. Returns the result.
inline std::vector<u16> SceneContract(FilterDriver d, const Params& p, int w, int h, const SceneTextures& textures,
                                      uint32_t seed = 5) {
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, seed);
    int rc = 0;
    SceneSetThreads(8, textures);
    const std::vector<u16> eight = RunDriver(d, w, h, src, p, &rc, 9);
    EXPECT_EQ(rc, MP_SUCCESS);
    if (TestOneThreadRuns()) {
        SceneSetThreads(1, textures);
        const std::vector<u16> one = RunDriver(d, w, h, src, p, &rc, 7);
        EXPECT_EQ(rc, MP_SUCCESS);
        EXPECT_EQ(one, eight) << "1 thread must equal 8 threads (and the old destination must not matter)";
        SceneSetThreads(8, textures);
    }
    EXPECT_EQ(RunDriverInPlace(d, w, h, src, p), eight) << "in place must equal two buffers";

    MP_UI_SetAbort(1);
    const std::vector<u16> aborted = RunDriver(d, w, h, src, p, &rc, 7);
    MP_UI_SetAbort(0);
    EXPECT_EQ(rc, MP_ABORTED);
    EXPECT_EQ(aborted, std::vector<u16>(src.size(), 7));

    // An abort raised by the first progress report or the first task of a 1-thread run.
    SceneSetThreads(1, textures);
    MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
    MP_KernelProgressId = 0;
    for (int inPlace = 0; inPlace < 2; ++inPlace) {
        std::vector<u16> img = src;
        std::vector<u16> out(src.size(), 7);
        Params q = p;
        rc = d(w, h, img.data(), inPlace ? img.data() : out.data(), 6, 6, &q);
        const bool raised = MP_UI_GetAbort() != 0;
        MP_UI_SetAbort(0);
        if (raised && rc != MP_SUCCESS) {
            EXPECT_EQ(rc, MP_ABORTED);
            if (inPlace)
                EXPECT_EQ(img, src);
            else
                EXPECT_EQ(out, std::vector<u16>(src.size(), 7)) << "an aborted run must not write";
        } else if (!raised) {
            EXPECT_EQ(inPlace ? img : out, eight);
        }
    }
    MP_SetProgressSink(nullptr);
    MP_KernelProgressId = -1;
    SceneSetThreads(8, textures);

    std::vector<u16> img = src, out(src.size(), 7);
    Params q = p;
    EXPECT_EQ(d(w, h, nullptr, out.data(), 6, 6, &q), MP_ZEROPOINTER);
    EXPECT_EQ(d(w, h, img.data(), nullptr, 6, 6, &q), MP_ZEROPOINTER);
    EXPECT_EQ(d(0, h, img.data(), out.data(), 6, 6, &q), MP_NORESOLUTION);
    return eight;
}
