// Linked into every test program: the environment the tests run in.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "lumora_build_paths.h"

#if defined(__SANITIZE_ADDRESS__)
// Allocation failures come back as null so that out-of-memory paths can be tested.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:allocator_may_return_null=1"; }
#endif
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace {
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// With LUMORA_TEST_CPU_TIMES=<file> set, every test appends "<cpu seconds> <suite.name>" to the
// file (the CPU time of all the program's threads while the test ran): to find the tests that
// cost the most, whatever the machine's load.
class CpuTimeListener : public testing::EmptyTestEventListener {
public:
    explicit CpuTimeListener(const char* path) : m_file(std::fopen(path, "a")) {}
    void OnTestStart(const testing::TestInfo&) override { m_start = processCpuSeconds(); }
    void OnTestEnd(const testing::TestInfo& info) override {
        if (m_file) {
            std::fprintf(m_file, "%.3f %s.%s\n", processCpuSeconds() - m_start, info.test_suite_name(), info.name());
            std::fflush(m_file);
        }
    }

private:
    std::FILE* m_file;
    double m_start = 0;
};

// A program run as one shard of several reads its share from the environment before any test
// starts; then the variables go, so that a test that starts its own program again (a child run on
// a virtual X server) runs the one test it names rather than a shard of it.
class ShardVariables : public testing::Environment {
public:
    void SetUp() override {
        unsetenv("GTEST_TOTAL_SHARDS");
        unsetenv("GTEST_SHARD_INDEX");
        unsetenv("GTEST_SHARD_STATUS_FILE");
    }
};

struct TestEnvironment {
    TestEnvironment() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("LUMORA_TEST_OUTPUT", LUMORA_TEST_OUTPUT_DIR, 0);
        // The shared folder of hostile input files next to the checkout (tests skip without it).
        setenv("LUMORA_HOSTILE_FIXTURES", LUMORA_HOSTILE_FIXTURES_DIR, 0);
        if (const char* cpuLog = std::getenv("LUMORA_TEST_CPU_TIMES"); cpuLog && *cpuLog)
            testing::UnitTest::GetInstance()->listeners().Append(new CpuTimeListener(cpuLog));
        testing::AddGlobalTestEnvironment(new ShardVariables);
    }
} g_testEnvironment;
}  // namespace
