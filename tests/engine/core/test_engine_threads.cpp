// The engine reached from several threads at once: display conversions keep their state per
// call and need no guard, filters take the engine guard themselves, the abort flag is an atomic.
// These tests are the ones the thread-sanitizer build runs (filter "EngineThreads").
#include <gtest/gtest.h>

#include <QMutex>
#include <QRecursiveMutex>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "image_test_util.h"

namespace {

constexpr int kW = 64, kH = 48;

// Results computed while no other thread of the test calls the engine. The threads started later
// only read them and compare their own output against them.
struct Reference {
    std::vector<u16> image = NoiseImage<u16>((size_t)kW * kH * 3, 7);
    std::vector<u32> argb;
    std::vector<u32> preview;
    std::vector<u16> blurred;
};

void Preview(const std::vector<u16>& image, std::vector<u32>* out) {
    // Half size over the whole picture, 32 x 24 pixels with a step of 2. The gamma flag is set, so
    // the call also depends on the shared gamma.
    out->assign((size_t)kW / 2 * kH / 2, 0);
    MP_UI_ConvertPreviewToARGB32(kW / 2, kH / 2, kW / 2, kW, kH, 0, 0, kW, kH, image.data(), out->data(), 1);
}

Reference MakeReference() {
    Reference r;
    r.argb.assign((size_t)kW * kH, 0);
    MP_MT_ConvertRGB48ToARGB32(kW, kH, r.image.data(), r.argb.data());
    Preview(r.image, &r.preview);
    r.blurred.assign(r.image.size(), 0);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns a Reference.
    EXPECT_EQ(MP_MT_BoxBlurRGB48(3, 2, kW, kH, r.image.data(), r.blurred.data(), 0, 0), MP_SUCCESS);
    return r;
}

}  // namespace

TEST(EngineThreads, TwoDisplayThreadsAndAFilterThreadGiveTheSingleThreadResults) {
    for (int threads : {1, 4}) {
        StartEngine(threads);
        // Set before the reference is built, so the reference and the threads' previews use the
        // same gamma.
        MP_UI_SetGamma(2.2f);
        const Reference ref = MakeReference();
        std::atomic<int> displayFaults{0}, filterFaults{0};
        std::atomic<bool> filterRunning{true};
        constexpr int kRounds = 20;

        std::thread filter([&] {
            std::vector<u16> out(ref.image.size());
            for (int i = 0; i < kRounds; ++i) {
                // Cleared each round, so a call that reported success without writing would not
                // pass on the previous round's pixels.
                std::fill(out.begin(), out.end(), 0);
                if (MP_MT_BoxBlurRGB48(3, 2, kW, kH, ref.image.data(), out.data(), 0, 0) != MP_SUCCESS ||
                    out != ref.blurred)
                    ++filterFaults;
            }
            filterRunning = false;
        });
        auto display = [&] {
            // These buffers belong to one thread; the two display threads share only the constant
            // reference and the atomic counter.
            std::vector<u32> argb((size_t)kW * kH), preview;
            for (int i = 0; i < kRounds; ++i) {
                std::fill(argb.begin(), argb.end(), 0);
                MP_MT_ConvertRGB48ToARGB32(kW, kH, ref.image.data(), argb.data());
                Preview(ref.image, &preview);
                if (argb != ref.argb || preview != ref.preview) ++displayFaults;
            }
        };
        std::thread displayA(display), displayB(display);
        displayA.join();
        displayB.join();
        filter.join();
        EXPECT_EQ(displayFaults, 0) << threads;
        EXPECT_EQ(filterFaults, 0) << threads;
        EXPECT_FALSE(filterRunning);
    }
}

TEST(EngineThreads, ShowingAPictureNeverWaitsForTheEngineGuard) {
    StartEngine(4);
    const Reference ref = MakeReference();
    std::promise<void> holding, release;
    // Another thread holds the guard the way a long filter run does.
    std::thread runner([&] {
        MP_EngineGuard guard;
        // Signalled with the guard already held. The guard is given up when this lambda returns,
        // after the release.
        holding.set_value();
        release.get_future().wait();
    });
    holding.get_future().wait();
    // launch::async is needed: a deferred task would not start during wait_for, which would then
    // never report ready.
    auto shown = std::async(std::launch::async, [&] {
        std::vector<u32> argb((size_t)kW * kH), preview;
        MP_MT_ConvertRGB48ToARGB32(kW, kH, ref.image.data(), argb.data());
        Preview(ref.image, &preview);
        return argb == ref.argb && preview == ref.preview;
    });
    const bool inTime = shown.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // The runner is released and joined before the assertion. ASSERT returns from the test, and
    // destroying a thread that is still joinable ends the process; a conversion stuck on the guard
    // also needs the release before its future can be destroyed.
    release.set_value();
    runner.join();
    ASSERT_TRUE(inTime) << "the display conversion waited for the engine guard";
    EXPECT_TRUE(shown.get());
}

TEST(EngineThreads, FiltersFromTwoThreadsTakeTheGuardInTurn) {
    StartEngine(4);
    const Reference ref = MakeReference();
    std::atomic<int> faults{0};
    auto run = [&] {
        // Each thread has its own output, so a fault here would come from engine state that the
        // two blurs share.
        std::vector<u16> out(ref.image.size());
        for (int i = 0; i < 10; ++i) {
            if (MP_MT_BoxBlurRGB48(3, 2, kW, kH, ref.image.data(), out.data(), 0, 0) != MP_SUCCESS || out != ref.blurred)
                ++faults;
        }
    };
    std::thread a(run), b(run);
    a.join();
    b.join();
    EXPECT_EQ(faults, 0);
}

TEST(EngineThreads, AbortAndStopFlagsAreSharedBetweenThreads) {
    StartEngine(4);
    const Reference ref = MakeReference();
    // Raised on another thread while this one keeps reading them and running filters.
    std::atomic<bool> raised{false};
    std::thread raiser([&] {
        MP_UI_SetStopRequest(1);
        MP_UI_SetAbort(1);
        // Raised last, so leaving the loop below means that both flags are already set.
        raised = true;
    });
    // The fill of 1 shows that an aborted filter leaves its output alone.
    std::vector<u16> out(ref.image.size(), 1);
    while (!raised) (void)MP_UI_GetAbort();
    raiser.join();
    EXPECT_EQ(MP_UI_GetAbort(), 1);
    EXPECT_EQ(MP_UI_GetStopRequest(), 1);
    EXPECT_EQ(MP_MT_BoxBlurRGB48(3, 2, kW, kH, ref.image.data(), out.data(), 0, 0), MP_ABORTED);
    EXPECT_EQ(out, std::vector<u16>(ref.image.size(), 1));
    std::thread lowerer([] {
        MP_UI_SetAbort(0);
        MP_UI_SetStopRequest(0);
    });
    lowerer.join();
    EXPECT_EQ(MP_MT_BoxBlurRGB48(3, 2, kW, kH, ref.image.data(), out.data(), 0, 0), MP_SUCCESS);
    EXPECT_EQ(out, ref.blurred);
}
