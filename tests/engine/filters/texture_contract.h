// The driver contract of filter_test_util.h for drivers that read texture slots: an engine start
// empties the slots, so `fill` loads them again after each one.
#pragma once

#include <functional>
#include <initializer_list>

#include "filter_test_util.h"

inline void ExpectTexturedDriverContract(FilterDriver d, const Params& p, const std::function<void()>& fill,
                                         int w = 37, int h = 150, uint32_t seed = 5) {
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, seed);
    SetThreads(1);
    fill();
    int rc = 0;
    const std::vector<u16> one = RunDriver(d, w, h, src, p, &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    SetThreads(8);
    fill();
    const std::vector<u16> eight = RunDriver(d, w, h, src, p, &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    EXPECT_EQ(one, eight) << "1 thread must equal 8 threads";
    EXPECT_EQ(RunDriverInPlace(d, w, h, src, p), eight) << "in place must equal two buffers";

    MP_UI_SetAbort(1);
    EXPECT_EQ(RunDriver(d, w, h, src, p, &rc, 7), std::vector<u16>(src.size(), 7));
    MP_UI_SetAbort(0);
    EXPECT_EQ(rc, MP_ABORTED);

    // Abort raised by the first progress report (or pass) of a 1-thread run, two buffers and in place.
    SetThreads(1);
    fill();
    for (bool inPlace : {false, true}) {
        MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
        MP_KernelProgressId = 0;
        std::vector<u16> img = src, out(src.size(), 7);
        Params q = p;
        rc = d(w, h, img.data(), inPlace ? img.data() : out.data(), 6, 6, &q);
        const bool raised = MP_UI_GetAbort() != 0;
        MP_UI_SetAbort(0);
        MP_SetProgressSink(nullptr);
        MP_KernelProgressId = -1;
        if (raised && rc != MP_SUCCESS) {
            EXPECT_EQ(rc, MP_ABORTED);
            if (inPlace) EXPECT_EQ(img, src);
            else EXPECT_EQ(out, std::vector<u16>(src.size(), 7)) << "an aborted run must not write";
        }
    }
    SetThreads(8);
    fill();
    Params q = p;
    std::vector<u16> img = src, out(src.size(), 7);
    EXPECT_EQ(d(w, h, nullptr, out.data(), 6, 6, &q), MP_ZEROPOINTER);
    EXPECT_EQ(d(w, h, img.data(), nullptr, 6, 6, &q), MP_ZEROPOINTER);
    EXPECT_EQ(d(0, h, img.data(), out.data(), 6, 6, &q), MP_NORESOLUTION);
}

// A texture chosen by the typ slider p[0][0] from slot `first` on: with the slot empty, or
// holding another format (wrongFormat fills it, the check frees it again), the driver fails with
// MP_OUTOFMEMORY and leaves the destination; with fillLast run, each of the typs succeeds; typ -1
// fails again.
inline void ExpectTexturesByTyp(FilterDriver d, Params p, int w, int h, uint32_t seed, int first,
                                const std::function<void()>& wrongFormat, const std::function<void()>& fillLast,
                                std::initializer_list<float> typs) {
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, seed);
    const std::vector<u16> untouched(src.size(), 7);
    int rc = 0;
    EXPECT_EQ(RunDriver(d, w, h, src, p, &rc), untouched);
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
    wrongFormat();
    EXPECT_EQ(RunDriver(d, w, h, src, p, &rc), untouched) << "wrong format";
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
    MP_FreeTexture(first);
    fillLast();
    for (float typ : typs) {
        p.p[0][0] = typ;
        RunDriver(d, w, h, src, p, &rc);
        EXPECT_EQ(rc, MP_SUCCESS) << typ;
    }
    p.p[0][0] = -1.0f;
    EXPECT_EQ(RunDriver(d, w, h, src, p, &rc), untouched);
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
}
