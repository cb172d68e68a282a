// The run of a pin table whose hashes are kept per case and picture width: the plain level's
// output on 8 threads into a second buffer must give the recorded hash, and every vector level,
// thread count (1 and 8) and buffer (two, in place) the same hash. While the table has no hashes
// yet, the test fails and prints the current ones as lines to record.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "test_simd_levels.h"
#include "test_threads.h"

// run(k, w, inPlace) gives case k's output at width w with the level and thread count already set.
template <size_t NW>
void PinCasesOverWidths(size_t caseCount, const std::function<const char*(size_t)>& name, const int (&widths)[NW],
                        const uint64_t (*hashes)[NW], size_t recordedCount,
                        const std::function<std::vector<u16>(size_t, int, bool)>& run) {
    const bool recorded = recordedCount == caseCount;
    std::string table;
    for (size_t k = 0; k < caseCount; ++k) {
        table += "    {";
        for (size_t wi = 0; wi < NW; ++wi) {
            const int w = widths[wi];
            SCOPED_TRACE(std::string(name(k)) + " width " + std::to_string(w));
            const auto at = [&](MP_SimdLevel level, int threads, bool inPlace) {
                SetThreads(threads);
                MP_SimdLevelLimit = level;
                return PinSampleHash(run(k, w, inPlace));
            };
            const uint64_t plain = at(MP_SimdLevel::Scalar, 8, false);
            char hex[40];
            std::snprintf(hex, sizeof hex, "0x%016" PRIx64 "ull%s", plain, wi + 1 < NW ? ", " : "},  // ");
            table += hex;
            if (recorded) {
                EXPECT_EQ(plain, hashes[k][wi]);
            }
            for (MP_SimdLevel level : TestSimdLevels())
                for (int threads : TestThreadCounts({1, 8}))
                    for (bool inPlace : {false, true})
                        EXPECT_EQ(at(level, threads, inPlace), plain)
                            << "level " << (int)level << ", " << threads << " threads" << (inPlace ? ", in place" : "");
        }
        table += name(k);
        table += "\n";
    }
    if (!recorded) ADD_FAILURE() << "no recorded hashes; the current ones:\n" << table;
}

// A case of a filter's pin table: its name, whether it runs on a panorama, and its settings.
struct DriverPinSetting {
    const char* name;
    bool pano;
    void (*setup)(Params*);
};

// Pins `driver` over the cases and widths on pictures `h` rows high that `picture(w, h)` makes,
// with the frame's kept blocks filled with the marker before every run; the panorama mode is off
// afterwards.
template <size_t NC, size_t NW>
void PinDriverOverWidths(FilterDriver driver, const DriverPinSetting (&settings)[NC], const int (&widths)[NW], int h,
                         const uint64_t (*hashes)[NW], size_t recordedCount,
                         std::vector<u16> (*picture)(int, int)) {
    PinCasesOverWidths(
        NC, [&](size_t k) { return settings[k].name; }, widths, hashes, recordedCount,
        [&](size_t k, int w, bool inPlace) {
            const std::vector<u16> src = picture(w, h);
            Params p = FilterParams();
            settings[k].setup(&p);
            MP_UI_SetPanoramaMode(settings[k].pano ? 1 : 0);
            PoisonFrameBlocks(w, h);
            return inPlace ? RunDriverInPlace(driver, w, h, src, p) : RunDriver(driver, w, h, src, p);
        });
    MP_UI_SetPanoramaMode(0);
}

// The gradient picture with bright and dark dots, black and white pixels, dark rows (luminance
// near 0) and flat runs (no spread in the neighbourhood); with `lumZeroDots` also dots whose
// colour is not black but whose luminance is 0.
inline std::vector<u16> PinDottedPicture(int w, int h, bool lumZeroDots) {
    std::vector<u16> v = PinGradientPicture(w, h, 91u + (uint32_t)w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* q = &v[((size_t)y * w + x) * 3];
            const int k = (x * 7 + y * 13) % 29;
            if (y % 6 == 4)
                for (int c = 0; c < 3; ++c) q[c] = (u16)(q[c] >> (6 + (x + c) % 5));
            if (y % 6 <= 2 && x % 40 < 12) q[0] = 21000, q[1] = 22000, q[2] = 23000;
            if (k == 0) q[0] = (u16)std::min(65535, q[0] + 9000), q[1] = (u16)std::min(65535, q[1] + 7000);
            else if (k == 11) q[0] = q[1] = q[2] = 0;
            else if (k == 17) q[0] = q[1] = q[2] = 65535;
            else if (k == 23 && lumZeroDots) q[0] = 3, q[1] = 0, q[2] = 1;
        }
    return v;
}

// The gradient picture with black, white and near-black (luminance 0, not black) pixels.
inline std::vector<u16> PinMarkedPicture(int w, int h) {
    std::vector<u16> v = PinGradientPicture(w, h, 53u + (uint32_t)w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* q = &v[((size_t)y * w + x) * 3];
            const int k = (x * 5 + y * 11) % 23;
            if (k == 3) q[0] = q[1] = q[2] = 0;
            else if (k == 7) q[0] = q[1] = q[2] = 65535;
            else if (k == 13) q[0] = 3, q[1] = 0, q[2] = 1;
        }
    return v;
}
