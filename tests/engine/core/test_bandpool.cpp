/*
 * Runs small workers through the engine's three band runners and checks which rows, bands and
 * threads they see. A worker gets its band through TaskFuncParams and leaves its findings in a
 * recorder, row counter or plain vector that the context pointer names; the test reads them once
 * the run has returned. The thread count and the abort flag are engine-wide state, so a test sets
 * the count with MP_Init first and the fixture restores both afterwards. The cases cover band
 * cutting, thread limits, nesting, abort, exceptions and idle cost.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

#include "core/mp_bandpool.h"
#include "core/mp_bands.h"
#include "mp_engine.h"

namespace {

// (ystart, yend, jobindex, jobcount) of every band a run handed to its worker.
using PoolBandRecord = std::tuple<u32, u32, u32, u32>;

// Shared by all bands of a run, which may end on several threads at once, so both containers are
// touched under the lock. The test reads them without it after the run has returned.
struct PoolRecorder {
    std::mutex lock;
    std::vector<PoolBandRecord> bands;
    std::set<std::thread::id> threads;
};

void poolRecordBand(TaskFuncParams job) {
    auto* r = static_cast<PoolRecorder*>(job.context);
    std::lock_guard<std::mutex> hold(r->lock);
    r->bands.push_back({job.ystart, job.yend, job.jobindex, job.jobcount});
    r->threads.insert(std::this_thread::get_id());
}

// The bands of N jobs in P passes over H rows as the runners have always cut them: MP_BandEnd,
// empty bands left out, each band starting where the last non-empty one ended.
std::vector<PoolBandRecord> poolReferenceBands(int N, int P, int H) {
    std::vector<PoolBandRecord> out;
    // start carries over from one pass to the next, so the bands of all passes together cover the
    // rows once. An empty band leaves it alone. MP_BandEnd takes jobs counted from 1, while
    // workers see them from 0, hence j - 1.
    u32 start = 0;
    for (int p = 0; p < P; ++p)
        for (int j = 1; j <= N; ++j) {
            const u32 end = MP_BandEnd(j, N, p, P, H);
            if (end > start) {
                out.push_back({start, end, (u32)(j - 1), (u32)N});
                start = end;
            }
        }
    return out;
}

// Threads finish in any order, so both sides are sorted before they are compared. The comparison
// still catches a missing, doubled or differently cut band.
std::vector<PoolBandRecord> poolSorted(std::vector<PoolBandRecord> v) {
    std::sort(v.begin(), v.end());
    return v;
}

class BandPool : public ::testing::Test {
protected:
    void TearDown() override {
        // A test that stops at a failed ASSERT may leave the abort flag raised, which would
        // disturb the runs of later tests.
        MP_UI_SetAbort(0);
        MP_Init("", 8, 1, 1);
    }
};

TEST_F(BandPool, RunnersKeepTheirBandSplit) {
    struct Case {
        int threads, jobs, passes, height;
    };
    // The cases include fewer rows than jobs (1 row for 8 jobs, so most bands are empty), more
    // jobs than threads, several passes, and 300 jobs, which goes past the cap of 256.
    const Case cases[] = {{1, 1, 1, 10}, {1, 8, 1, 385}, {8, 8, 1, 1}, {8, 8, 6, 385},
                          {8, 3, 2, 7},  {2, 64, 1, 40}, {8, 100, 1, 4000}, {8, 300, 2, 1155}};
    for (const Case& c : cases) {
        MP_Init("", c.threads, 1, 1);
        SCOPED_TRACE(::testing::Message() << c.threads << " threads, " << c.jobs << " jobs, " << c.passes
                                          << " passes, " << c.height << " rows");
        TaskFuncParams templ{};
        PoolRecorder a;
        templ.context = &a;
        EXPECT_EQ(MP_RunBands(poolRecordBand, templ, c.height, c.passes, 0, false, c.jobs), MP_SUCCESS);
        EXPECT_EQ(poolSorted(a.bands), poolSorted(poolReferenceBands(c.jobs, c.passes, c.height)));

        PoolRecorder b;
        templ.context = &b;
        MP_RunBandsComplete(poolRecordBand, templ, c.height, c.passes, c.jobs);
        // The complete runner caps its job count at 256.
        const int completeJobs = std::min(c.jobs, 256);
        EXPECT_EQ(poolSorted(b.bands), poolSorted(poolReferenceBands(completeJobs, c.passes, c.height)));

        PoolRecorder o;
        templ.context = &o;
        MP_RunOwnBands(poolRecordBand, templ, c.height, c.jobs);
        // This runner takes no pass count, so it is compared with a single pass, and the cap of
        // 256 jobs applies to it too.
        EXPECT_EQ(poolSorted(o.bands), poolSorted(poolReferenceBands(completeJobs, 1, c.height)));
    }
}

TEST_F(BandPool, OneThreadSettingRunsOnTheCallingThread) {
    MP_Init("", 1, 1, 1);
    PoolRecorder r;
    TaskFuncParams templ{};
    templ.context = &r;
    // Twenty runs of 16 jobs give a stray pool thread many chances to take a band and show up in
    // the set.
    for (int i = 0; i < 20; ++i) MP_RunBandsComplete(poolRecordBand, templ, 64, 1, 16);
    ASSERT_EQ(r.threads.size(), 1u);
    EXPECT_EQ(*r.threads.begin(), std::this_thread::get_id());

    // With more threads no run uses more of them than the setting allows.
    MP_Init("", 2, 1, 1);
    PoolRecorder two;
    templ.context = &two;
    // The set gathers ids over all 50 runs, so two threads per run are not enough to pass: they
    // have to be the same two throughout.
    for (int i = 0; i < 50; ++i) MP_RunBandsComplete(poolRecordBand, templ, 64, 1, 16);
    EXPECT_LE(two.threads.size(), 2u);
}

// Counts how often each row was worked on. The counters are atomic because nested runs add to the
// same row from several threads. The size is fixed at construction, since atomics can't be moved.
struct PoolRowCounter {
    std::vector<std::atomic<int>> rows;
    explicit PoolRowCounter(int h) : rows((size_t)h) {}
};

void poolCountRows(TaskFuncParams job) {
    auto* c = static_cast<PoolRowCounter*>(job.context);
    // Relaxed order is enough for the sums themselves; the tests load them after the run has
    // returned or the caller thread was joined.
    for (u32 y = job.ystart; y < job.yend; ++y) c->rows[y].fetch_add(1, std::memory_order_relaxed);
}

// Plain (not atomic) writes: the runner's wait must make them visible to the caller.
void poolWriteRows(TaskFuncParams job) {
    auto* rows = static_cast<std::vector<int>*>(job.context);
    for (u32 y = job.ystart; y < job.yend; ++y) (*rows)[y] += 1;
}

TEST_F(BandPool, ManyTinyRunsBackToBack) {
    for (int threads : {1, 2, 8}) {
        MP_Init("", threads, 1, 1);
        std::vector<int> rows(8, 0);
        TaskFuncParams templ{};
        templ.context = &rows;
        for (int i = 0; i < 5000; ++i) {
            // Each of the three runners adds 1 to each row, so a row holds 3 after the first round
            // and 15000 after the last. Checking after every round catches a run that returns
            // before its bands are done.
            MP_RunBandsComplete(poolWriteRows, templ, 8, 1, 8);
            ASSERT_EQ(MP_RunBands(poolWriteRows, templ, 8, 1, 0, false, 8), MP_SUCCESS);
            MP_RunOwnBands(poolWriteRows, templ, 8, 4);
            for (int y = 0; y < 8; ++y) ASSERT_EQ(rows[y], 3 * (i + 1)) << "run " << i << " row " << y;
        }
    }
}

// Context of an outer band: the counter its inner runs add to and the number of rows they cover.
// Outer bands share the counter.
struct PoolNested {
    PoolRowCounter* inner;
    int innerRows;
};

// Each outer band runs an inner band run of its own.
void poolOuterBand(TaskFuncParams job) {
    auto* n = static_cast<PoolNested*>(job.context);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        TaskFuncParams inner{};
        inner.context = n->inner;
        // The thread that waits here is itself busy with an outer band. If waiting callers held up
        // the threads their inner bands need, the test would hang.
        MP_RunBandsComplete(poolCountRows, inner, n->innerRows, 1, 4);
    }
}

TEST_F(BandPool, NestedRunsFromTwoCallerThreadsFinish) {
    MP_Init("", 8, 1, 1);
    auto caller = [](int outerRows, PoolRowCounter* counter) {
        // n lives on this thread's stack, so the bands must be finished when MP_RunOwnBands
        // returns.
        PoolNested n{counter, 37};
        TaskFuncParams templ{};
        templ.context = &n;
        for (int i = 0; i < 50; ++i) MP_RunOwnBands(poolOuterBand, templ, outerRows, 8);
    };
    PoolRowCounter a(37), b(37);
    std::thread t1(caller, 16, &a);
    std::thread t2(caller, 5, &b);
    t1.join();
    t2.join();
    for (int y = 0; y < 37; ++y) {
        // Each outer row starts one inner run that counts every inner row once: 50 runs of 16 rows
        // make 800, and 50 of 5 make 250.
        ASSERT_EQ(a.rows[y].load(), 50 * 16) << y;
        ASSERT_EQ(b.rows[y].load(), 50 * 5) << y;
    }
}

void poolAbortingBand(TaskFuncParams job) {
    // Counting comes before the flag is raised, so the rows of the aborting band are counted too.
    poolCountRows(job);
    if (job.jobindex == 0) MP_UI_SetAbort(1);
}

TEST_F(BandPool, AbortInsideARun) {
    // One thread: the bands run in order, so every band after the first is left out.
    MP_Init("", 1, 1, 1);
    PoolRowCounter c(80);
    TaskFuncParams templ{};
    templ.context = &c;
    EXPECT_EQ(MP_RunBands(poolAbortingBand, templ, 80, 1, 0, false, 8), MP_ABORTED);
    // 80 rows in 8 jobs make bands of 10, so rows 0 to 9 are done once and the rest stay at 0.
    for (int y = 0; y < 80; ++y) EXPECT_EQ(c.rows[y].load(), y < 10 ? 1 : 0) << y;
    MP_UI_SetAbort(0);

    for (int threads : {1, 8}) {
        MP_Init("", threads, 1, 1);
        // Several threads: no band runs twice, the run reports the abort.
        PoolRowCounter some(80);
        templ.context = &some;
        // Two passes of 8 jobs cut the 80 rows into bands of 5. How many bands start before the
        // flag is seen depends on timing, so the other rows may hold 0 or 1.
        EXPECT_EQ(MP_RunBands(poolAbortingBand, templ, 80, 2, 0, false, 8), MP_ABORTED);
        for (int y = 0; y < 80; ++y) EXPECT_LE(some.rows[y].load(), 1) << y;
        for (int y = 0; y < 5; ++y) EXPECT_EQ(some.rows[y].load(), 1) << y;  // band 0 of pass 0
        MP_UI_SetAbort(0);
        // The complete runner runs every band once although the flag is raised.
        PoolRowCounter all(80);
        templ.context = &all;
        MP_RunBandsComplete(poolAbortingBand, templ, 80, 2, 8);
        EXPECT_EQ(MP_UI_GetAbort(), 1);
        MP_UI_SetAbort(0);
        for (int y = 0; y < 80; ++y) EXPECT_EQ(all.rows[y].load(), 1) << y;
    }
}

void poolFailingBand(TaskFuncParams job) {
    // The rows are counted before the throw, so the failing band (rows 24 to 31 in the test below)
    // also shows up as done.
    poolCountRows(job);
    if (job.jobindex == 3) throw std::runtime_error("band failed");
}

TEST_F(BandPool, FailingBandIsReportedAfterTheOthersFinished) {
    for (int threads : {1, 8}) {
        MP_Init("", threads, 1, 1);
        PoolRowCounter c(64);
        TaskFuncParams templ{};
        templ.context = &c;
        // With several threads the exception may start on a pool thread, and it must still reach
        // the caller with its type.
        EXPECT_THROW(MP_RunBandsComplete(poolFailingBand, templ, 64, 1, 8), std::runtime_error);
        for (int y = 0; y < 64; ++y) EXPECT_EQ(c.rows[y].load(), 1) << y;
        // The pool goes on working.
        PoolRowCounter next(64);
        templ.context = &next;
        EXPECT_EQ(MP_RunBands(poolCountRows, templ, 64, 1, 0, false, 8), MP_SUCCESS);
        for (int y = 0; y < 64; ++y) EXPECT_EQ(next.rows[y].load(), 1) << y;
    }
}

// Processor time summed over all threads of the process, unlike wall time, so a sleeping thread
// adds nothing and a spinning one adds its full share.
double poolProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

TEST_F(BandPool, IdlePoolUsesNoProcessorTime) {
    MP_Init("", 8, 1, 1);
    PoolRowCounter c(64);
    TaskFuncParams templ{};
    templ.context = &c;
    MP_RunBandsComplete(poolCountRows, templ, 64, 1, 8);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // past the threads' spinning
    const double before = poolProcessSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A spinning pool thread would use the whole 0.3 s.
    EXPECT_LT(poolProcessSeconds() - before, 0.03);
    // The calling thread works on bands too, so the pool needs at most one thread fewer than the
    // processor offers. The max keeps the bound at 0 or above.
    EXPECT_LE(MP_BandPoolThreads(), std::max(0, QThread::idealThreadCount() - 1));
}

}  // namespace
