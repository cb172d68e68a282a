/*
 * Checks how image rows are split into bands, how task groups run and are waited on, and how
 * aborts and progress are reported. Jobs reach their data through the context pointer in
 * TaskFuncParams. That data lives on the test's stack and is touched by worker threads, so
 * counters are atomic and each test waits for its jobs before it returns. Abort flag, progress
 * window and sink are global, and the tests that change them set them back.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "mp_engine.h"

namespace {

// One counter per row, so a row that is missed or processed twice is visible; atomic because bands
// run at the same time.
struct BandLog {
    std::vector<std::atomic<int>> rowHits;
    explicit BandLog(int h) : rowHits(h) {}
};

void markRows(TaskFuncParams job) {
    auto* log = static_cast<BandLog*>(job.context);
    // A band includes ystart and excludes yend, so neighbouring bands share no row.
    for (u32 y = job.ystart; y < job.yend; ++y) log->rowHits[y].fetch_add(1);
}

// Collects the bands a driver would submit, without running anything.
std::vector<std::pair<u32, u32>> bandsOf(int N, int P, int H) {
    std::vector<std::pair<u32, u32>> bands;
    u32 start = 0;
    for (int p = 0; p < P; ++p)
        for (int j = 1; j <= N; ++j) {
            // Jobs count from 1 and passes from 0. Each call gives only an end; the start is the
            // end of the last band that was not empty.
            u32 end = MP_BandEnd(j, N, p, P, H);
            if (end > start) {
                bands.push_back({start, end});
                start = end;
            }
        }
    return bands;
}

TEST(BandSplit, OneRowWithEightThreads) {
    // With one row, j / 8 is cut to 0 for the first seven jobs, so the row falls to the last one.
    for (int j = 1; j < 8; ++j) EXPECT_EQ(MP_BandEnd(j, 8, 0, 1, 1), 0u);
    EXPECT_EQ(MP_BandEnd(8, 8, 0, 1, 1), 1u);
    auto bands = bandsOf(8, 1, 1);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0], (std::pair<u32, u32>{0, 1}));
}

TEST(BandSplit, SixPassesOfOneJobCoverEveryRow) {
    auto bands = bandsOf(1, 6, 385);
    ASSERT_EQ(bands.size(), 6u);
    EXPECT_EQ(bands.front().first, 0u);
    EXPECT_EQ(bands.back().second, 385u);
    for (size_t i = 1; i < bands.size(); ++i) EXPECT_EQ(bands[i].first, bands[i - 1].second);
    // Pass p ends at trunc((p + 1) * 385 / 6) in single precision.
    EXPECT_EQ(bands[0].second, 64u);
    EXPECT_EQ(bands[2].second, 192u);
}

TEST(BandSplit, BandsTileAnyHeight) {
    for (int N : {1, 3, 8, 64})
        for (int P : {1, 2, 8})
            for (int H : {1, 2, 7, 64, 385, 4000}) {
                // Many combinations have more jobs than rows, such as 64 jobs in 8 passes for one
                // row. Empty bands are dropped, and the rest must still join without gaps.
                auto bands = bandsOf(N, P, H);
                ASSERT_FALSE(bands.empty());
                EXPECT_EQ(bands.front().first, 0u);
                EXPECT_EQ(bands.back().second, (u32)H) << N << " " << P << " " << H;
                for (size_t i = 1; i < bands.size(); ++i) EXPECT_EQ(bands[i].first, bands[i - 1].second);
            }
}

class TaskQueue : public ::testing::Test {
protected:
    void SetUp() override { MP_Init("", 8, 1, 1); }
};

TEST_F(TaskQueue, RunBandsProcessesEveryRowOnce) {
    for (int passes : {1, 6}) {
        BandLog log(385);
        TaskFuncParams templ{};
        // The template carries only the context; MP_RunBands supplies the row range of each band.
        templ.context = &log;
        EXPECT_EQ(MP_RunBands(markRows, templ, 385, passes), MP_SUCCESS);
        for (int y = 0; y < 385; ++y) ASSERT_EQ(log.rowHits[y].load(), 1) << "row " << y;
    }
}

TEST_F(TaskQueue, WaitOnEmptyGroupReturns) {
    MP_WaitForAllTasks();
    MP_WaitForGroupTasks(5);
    MP_WaitForGroupTasks(64);  // outside the table: ignored
}

void countJob(TaskFuncParams job) { static_cast<std::atomic<int>*>(job.context)->fetch_add(1); }

TEST_F(TaskQueue, GroupGrowsPast256Futures) {
    std::atomic<int> done{0};
    TaskFuncParams job{};
    job.context = &done;
    // Capacity stays grown, so this check needs group 3 to be at its initial size. The 257th task
    // exceeds it and the capacity doubles.
    EXPECT_EQ(MP_GetTaskGroupCapacity(3), 256);
    for (int i = 0; i < 300; ++i) MP_StartGroupTask(countJob, job, 3);
    EXPECT_EQ(MP_GetTaskGroupCapacity(3), 512);
    MP_WaitForGroupTasks(3);
    EXPECT_EQ(done.load(), 300);
    EXPECT_EQ(MP_GetTaskGroupCapacity(3), 512);  // capacity never shrinks
}

struct Gate {
    std::atomic<bool> open{false};
    std::atomic<int> finished{0};
};

// Keeps its worker busy until the gate opens, which holds the job's group unfinished for as long
// as the test wants.
void gatedJob(TaskFuncParams job) {
    auto* gate = static_cast<Gate*>(job.context);
    while (!gate->open.load()) QThread::usleep(200);
    gate->finished.fetch_add(1);
}

TEST_F(TaskQueue, GroupsAreWaitedOnIndependently) {
    Gate slow;
    std::atomic<int> fast{0};
    TaskFuncParams slowJob{};
    slowJob.context = &slow;
    TaskFuncParams fastJob{};
    fastJob.context = &fast;

    // The wait on group 2 blocks, so it runs in a thread of its own and the test thread stays free
    // to open the gate.
    std::thread t2([&] {
        MP_StartGroupTask(gatedJob, slowJob, 2);
        MP_WaitForGroupTasks(2);
    });
    std::thread t1([&] {
        for (int i = 0; i < 16; ++i) MP_StartGroupTask(countJob, fastJob, 1);
        MP_WaitForGroupTasks(1);
    });
    t1.join();  // group 1 finishes although group 2's job still blocks
    EXPECT_EQ(fast.load(), 16);
    EXPECT_EQ(slow.finished.load(), 0);
    // The gate has to open before the join, or t2 would wait for ever on its blocked job.
    slow.open = true;
    t2.join();
    EXPECT_EQ(slow.finished.load(), 1);
}

TEST_F(TaskQueue, AbortStopsSubmissionAndReportsIt) {
    BandLog log(100);
    TaskFuncParams templ{};
    templ.context = &log;
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_RunBands(markRows, templ, 100, 1), MP_ABORTED);
    // The flag is global and would abort the runs of later tests.
    MP_UI_SetAbort(0);
    for (int y = 0; y < 100; ++y) EXPECT_EQ(log.rowHits[y].load(), 0);
}

// The sink is a plain function pointer without a context, so the reports are collected in a
// global.
std::vector<std::pair<int, float>> g_reported;
void recordProgress(int id, float v) { g_reported.push_back({id, v}); }

TEST_F(TaskQueue, PassesReportTheKernelProgressWindow) {
    g_reported.clear();
    MP_SetProgressSink(recordProgress);
    MP_KernelProgressId = 7;
    // Pass p of 4 reports offset + scale * (p + 1) / 4, so the first gives 0.5 + 0.5 * 0.25 =
    // 0.625 and the last gives 1.
    MP_KernelProgressOffset = 0.5f;
    MP_KernelProgressScale = 0.5f;
    BandLog log(400);
    TaskFuncParams templ{};
    templ.context = &log;
    EXPECT_EQ(MP_RunBands(markRows, templ, 400, 4), MP_SUCCESS);
    MP_SetProgressSink(nullptr);
    MP_KernelProgressId = -1;
    MP_KernelProgressOffset = 0.0f;
    MP_KernelProgressScale = 1.0f;
    ASSERT_EQ(g_reported.size(), 4u);
    EXPECT_EQ(g_reported[0].first, 7);
    EXPECT_FLOAT_EQ(g_reported[0].second, 0.625f);
    EXPECT_FLOAT_EQ(g_reported[3].second, 1.0f);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 1.0f);
}

TEST(Progress, NegativeStepOnlyStoresTheValue) {
    // Stored progress does not fall by itself, so a higher value from an earlier test has to be
    // cleared first.
    MP_UI_ResetProgress();
    g_reported.clear();
    MP_SetProgressSink(recordProgress);
    ReportProgress(-1, 0.3f);
    EXPECT_TRUE(g_reported.empty());
    EXPECT_FLOAT_EQ(MP_GetProgress(), 0.3f);
    ReportProgress(2, 0.35f);
    MP_SetProgressSink(nullptr);
    ReportProgress(2, 0.4f);  // no sink: stored only
    ASSERT_EQ(g_reported.size(), 1u);
    EXPECT_EQ(g_reported[0].first, 2);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 0.4f);
}

}  // namespace
