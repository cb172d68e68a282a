#include "framework/mp_frame_scratch.h"

#include <mutex>

#include "framework/mp_frame.h"

namespace {
// A handful of filters keep storage; the table has room for many more.
constexpr int kMaxReleases = 32;
std::mutex g_releaseMutex;
MP_FrameScratchRelease g_releases[kMaxReleases] = {};
int g_releaseCount = 0;
}  // namespace

bool MP_FrameRegisterScratchRelease(MP_FrameScratchRelease release) {
    if (!release) return true;
    std::lock_guard<std::mutex> lock(g_releaseMutex);
    for (int i = 0; i < g_releaseCount; ++i)
        if (g_releases[i] == release) return true;
    if (g_releaseCount == kMaxReleases) return false;
    g_releases[g_releaseCount++] = release;
    return true;
}

void MP_FrameReleaseScratch() {
    MP_FrameReleaseBuffers();
    // The routines run outside the table's lock, so that a release may take the engine guard
    // (which a registering driver may hold) without an order between the two locks.
    MP_FrameScratchRelease releases[kMaxReleases];
    int n;
    {
        std::lock_guard<std::mutex> lock(g_releaseMutex);
        n = g_releaseCount;
        for (int i = 0; i < n; ++i) releases[i] = g_releases[i];
    }
    for (int i = 0; i < n; ++i) releases[i]();
}
