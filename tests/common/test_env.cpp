// Linked into every test program: the environment the tests run in.
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// Allocation failures come back as null so that out-of-memory paths can be tested.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:allocator_may_return_null=1"; }
#endif
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace {
struct TestEnvironment {
    TestEnvironment() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("LUMORA_TEST_OUTPUT", LUMORA_TEST_OUTPUT_DIR, 0);
        // The shared folder of hostile input files next to the checkout (tests skip without it).
        setenv("LUMORA_HOSTILE_FIXTURES", LUMORA_HOSTILE_FIXTURES_DIR, 0);
    }
} g_testEnvironment;
}  // namespace
