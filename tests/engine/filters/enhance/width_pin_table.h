// The run of a pin table whose hashes are kept per case and picture width: the plain level's
// output on 8 threads into a second buffer must give the recorded hash, and every vector level,
// thread count (1 and 8) and buffer (two, in place) the same hash. While the table has no hashes
// yet, the test fails and prints the current ones as lines to record.
#pragma once

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../filter_test_util.h"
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
