// The run every table of pinned driver cases shares: each case on every vector level and thread
// count, with two buffers and in place, each run equal to the first, and the first outputs'
// hashes equal to the recorded ones (or, while the table has no hashes yet, the lines to record).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "filter_test_util.h"
#include "pin_test_util.h"
#include "test_simd_levels.h"
#include "test_threads.h"

// The fixture of the pin tables: the engine on 8 threads, and after each test the widest vector
// level, 8 threads and the panorama mode off again (a table that changes more resets it in its
// own TearDown after this).
class PinFixture : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        SetThreads(8);
        MP_UI_SetPanoramaMode(0);
    }
};

// Calls run(&out, &inPlace) at every level and thread count for a case's outputs with two buffers
// and in place; every run must give the first run's outputs, which land in *first and
// *firstInPlace. False when a run failed (run returned false).
inline bool PinEveryPath(const char* name, const std::function<bool(std::vector<u16>*, std::vector<u16>*)>& run,
                         std::vector<u16>* first, std::vector<u16>* firstInPlace) {
    first->clear();
    firstInPlace->clear();
    for (MP_SimdLevel level : TestSimdLevels())
        for (int threads : TestThreadCounts({1, 8})) {
            MP_SimdLevelLimit = level;
            SetThreads(threads);
            std::vector<u16> out, inPlace;
            if (!run(&out, &inPlace)) return false;
            if (first->empty()) *first = out, *firstInPlace = inPlace;
            EXPECT_EQ(out, *first) << name << " at level " << (int)level << " on " << threads << " threads";
            EXPECT_EQ(inPlace, *firstInPlace)
                << name << " in place at level " << (int)level << " on " << threads << " threads";
        }
    return true;
}

// The driver's output on every vector level against the plain loop's (two buffers), then the
// widest level again.
inline void ExpectEveryLevelGivesThePlain(FilterDriver d, int w, int h, const std::vector<u16>& src, const Params& p) {
    MP_SimdLevelLimit = MP_SimdLevel::Scalar;
    const std::vector<u16> plain = RunDriver(d, w, h, src, p);
    for (MP_SimdLevel level : TestSimdLevels()) {
        MP_SimdLevelLimit = level;
        EXPECT_EQ(RunDriver(d, w, h, src, p), plain) << "level " << (int)level;
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}

// Fills the first w x h pixels of the frame's kept output blocks (every nesting level) with a
// sample no filter is likely to give everywhere: a run that leaves part of its output unwritten
// then hands those stale samples on, instead of the right ones a run before it left behind.
inline void PoisonFrameBlocks(int w, int h, int level = 0) {
    if (level >= 4) return;
    MP_FrameScope scope;
    if (u16* out = scope.output(w, h)) std::fill(out, out + (size_t)w * (size_t)h * 3, (u16)0xBEEF);
    PoisonFrameBlocks(w, h, level + 1);
}

// Runs `driver` on src with p at every level and thread count (`beforeRun` first, each time),
// with two buffers and in place; every run must give the first run's pictures, which land in
// *first and *firstInPlace. False when a run failed.
inline bool PinRunEveryPath(const char* name, FilterDriver driver, int w, int h, const std::vector<u16>& src,
                            const Params& p, const std::function<void()>& beforeRun, std::vector<u16>* first,
                            std::vector<u16>* firstInPlace) {
    return PinEveryPath(
        name,
        [&](std::vector<u16>* out, std::vector<u16>* inPlace) {
            if (beforeRun) beforeRun();
            int rc = 1;
            PoisonFrameBlocks(w, h);
            *out = RunDriver(driver, w, h, src, p, &rc);
            EXPECT_EQ(rc, MP_SUCCESS) << name;
            if (rc != MP_SUCCESS) return false;
            PoisonFrameBlocks(w, h);
            *inPlace = RunDriverInPlace(driver, w, h, src, p);
            return true;
        },
        first, firstInPlace);
}

// The recorded hashes of a case table (two buffers, in place, in table order).
class PinHashTable {
public:
    // `hashes` holds `recordedCount` lines; the table is recorded when that is the case count.
    PinHashTable(const uint64_t (*hashes)[2], size_t recordedCount, size_t caseCount)
        : m_pHashes(hashes), m_bRecorded(recordedCount == caseCount) {}
    template <size_t N>
    PinHashTable(const uint64_t (&hashes)[N][2], size_t caseCount) : PinHashTable(hashes, N, caseCount) {}
    // Case k's outputs against its recorded line.
    void Check(size_t k, const char* name, const std::vector<u16>& first, const std::vector<u16>& firstInPlace) {
        const uint64_t hash = PinSampleHash(first), hashInPlace = PinSampleHash(firstInPlace);
        if (m_bRecorded) {
            EXPECT_EQ(hash, m_pHashes[k][0]) << name;
            EXPECT_EQ(hashInPlace, m_pHashes[k][1]) << name << " in place";
        }
        char line[128];
        std::snprintf(line, sizeof line, "    {0x%016llxull, 0x%016llxull},  // %s\n", (unsigned long long)hash,
                      (unsigned long long)hashInPlace, name);
        m_strTable += line;
    }
    // Without recorded hashes the test fails and prints the current ones.
    ~PinHashTable() {
        if (!m_bRecorded) ADD_FAILURE() << "no recorded hashes; the current ones:\n" << m_strTable;
    }

private:
    const uint64_t (*m_pHashes)[2];
    bool m_bRecorded;
    std::string m_strTable;
};
