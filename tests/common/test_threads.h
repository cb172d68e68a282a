// Thread counts of tests that run the same work on one and on several threads and check every
// run against the same expectation (not against each other).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

// The given counts; with LUMORA_TEST_THREADS=many only the largest of them. The sanitizer runs
// set it: one thread runs the same pixel code as several, on one band, so it shows a memory or
// race checker nothing that the many-thread run does not.
inline std::vector<int> TestThreadCounts(std::initializer_list<int> counts) {
    const char* mode = std::getenv("LUMORA_TEST_THREADS");
    if (mode && std::strcmp(mode, "many") == 0) return {std::max(counts)};
    return std::vector<int>(counts);
}

// Whether tests that compare a run on one thread with one on several run the one-thread run: not
// with LUMORA_TEST_THREADS=many, for the reason above.
inline bool TestOneThreadRuns() { return TestThreadCounts({1, 2}).size() > 1; }
