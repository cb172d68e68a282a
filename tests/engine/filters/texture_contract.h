// The driver contract for filters that read texture slots: an engine start (another thread
// count) empties the slots, so `fill` loads them again after each start.
#pragma once

#include <functional>
#include <vector>

#include "filter_test_util.h"

// 1 thread = 8 threads, in place = two buffers, an abort before or during the run leaves the
// destination (and in place the image) as it was.
inline void ExpectTexturedContract(FilterDriver d, const Params& p, const std::function<void()>& fill, int w = 37,
                                   int h = 150, uint32_t seed = 5) {
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, seed);
    SetThreads(1);
    fill();
    int rc = 1;
    const std::vector<u16> one = RunDriver(d, w, h, src, p, &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    // Abort raised by the first progress report or pass of a 1-thread run.
    MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
    MP_KernelProgressId = 0;
    std::vector<u16> img = src, out(src.size(), 7);
    Params q = p;
    rc = d(w, h, img.data(), out.data(), 6, 6, &q);
    bool raised = MP_UI_GetAbort() != 0;
    MP_UI_SetAbort(0);
    if (raised && rc != MP_SUCCESS) {
        EXPECT_EQ(rc, MP_ABORTED);
        EXPECT_EQ(out, std::vector<u16>(src.size(), 7)) << "an aborted run must not write";
    }
    q = p;
    rc = d(w, h, img.data(), img.data(), 6, 6, &q);
    raised = MP_UI_GetAbort() != 0;
    MP_UI_SetAbort(0);
    MP_SetProgressSink(nullptr);
    MP_KernelProgressId = -1;
    if (raised && rc != MP_SUCCESS) EXPECT_EQ(img, src);

    SetThreads(8);
    fill();
    EXPECT_EQ(RunDriver(d, w, h, src, p, &rc), one) << "1 thread must equal 8 threads";
    EXPECT_EQ(rc, MP_SUCCESS);
    EXPECT_EQ(RunDriverInPlace(d, w, h, src, p), one) << "in place must equal two buffers";
    MP_UI_SetAbort(1);
    EXPECT_EQ(RunDriver(d, w, h, src, p, &rc), std::vector<u16>(src.size(), 7));
    MP_UI_SetAbort(0);
    EXPECT_EQ(rc, MP_ABORTED);
    q = p;
    EXPECT_EQ(d(w, h, nullptr, out.data(), 6, 6, &q), MP_ZEROPOINTER);
    EXPECT_EQ(d(w, h, img.data(), nullptr, 6, 6, &q), MP_ZEROPOINTER);
}
