// Releases that filters register with the frame run with the engine's scratch release.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/mp_frame_scratch.h"
#include "mp_engine.h"

namespace {

std::atomic<int> g_scratchReleaseRuns{0};

void countingScratchRelease() { g_scratchReleaseRuns.fetch_add(1); }

// Registering again (from many threads at once) adds nothing: each release runs exactly once
// per scratch release, however often its filter ran.
TEST(FrameScratchRelease, RunsOncePerReleaseWhateverTheRegistrations) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) EXPECT_TRUE(MP_FrameRegisterScratchRelease(countingScratchRelease));
        });
    for (std::thread& t : threads) t.join();
    EXPECT_TRUE(MP_FrameRegisterScratchRelease(nullptr));
    g_scratchReleaseRuns = 0;
    MP_UI_ReleaseScratchBuffer();
    EXPECT_EQ(g_scratchReleaseRuns.load(), 1);
    MP_UI_ReleaseScratchBuffer();
    EXPECT_EQ(g_scratchReleaseRuns.load(), 2);
}

}  // namespace
