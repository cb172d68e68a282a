#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: the full build, then the
# engine and the exposure series with their tests again under the address and undefined-behaviour
# sanitizers, and their multi-threaded tests under the thread sanitizer. Every phase prints its
# elapsed time and the CPU time (user + sys) of its programs; a summary of all phases follows at
# the end, also when a phase fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

phase_names=()
phase_lines=()
# Children's CPU seconds (user + sys) so far into $cpu, from the shell's `times` (run in this
# shell: in a command substitution it would count the subshell's children only).
times_file=$(mktemp)
cpu_now() {
  times > "$times_file"
  cpu=$(awk 'NR == 2 {
    n = split($0, f, " "); s = 0
    for (i = 1; i <= n; ++i) { split(f[i], ms, "m"); s += ms[1] * 60 + ms[2] }
    printf "%.1f", s }' "$times_file")
}
# phase NAME COMMAND...: runs the command as one timed phase.
phase() {
  local name=$1
  shift
  local t0 c0 t1 c1 line
  t0=$(date +%s.%N)
  cpu_now
  c0=$cpu
  echo "==== ${name}: $*"
  "$@"
  t1=$(date +%s.%N)
  cpu_now
  c1=$cpu
  line=$(awk -v a="$t0" -v b="$t1" -v c="$c0" -v d="$c1" \
    'BEGIN { printf "%7.1f s wall %8.1f s CPU", b - a, d - c }')
  echo "==== ${name}: ${line}"
  phase_names+=("$name")
  phase_lines+=("$line")
}
summary() {
  rm -f "$times_file"
  echo "==== phases (${jobs} jobs):"
  local i
  for i in "${!phase_names[@]}"; do
    printf '  %-18s %s\n' "${phase_names[$i]}" "${phase_lines[$i]}"
  done
}
trap summary EXIT

configure_and_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
}

phase install ./scripts/install-deps.sh
phase configure cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_DEBUG_INFO=none
phase build cmake --build build -j "$jobs"

# run_shard BUILD_DIR PROGRAM INDEX: one of the program's ${jobs} shards, its output in
# BUILD_DIR/PROGRAM.shardINDEX.log and its exit code in BUILD_DIR/PROGRAM.shardINDEX.rc.
# The program runs in the test programs' folder, as under ctest: what the tests leave there stays
# out of the checkout.
run_shard() {
  local dir prog=$2 i=$3 rc=0
  dir=$(cd "$1" && pwd)
  local log="$dir/$prog.shard$i.log"
  (cd "$dir/tests" && GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$i "./$prog" --gtest_brief=1) > "$log" 2>&1 || rc=$?
  echo "$rc" > "$dir/$prog.shard$i.rc"
}

# gtest_shards BUILD_DIR PROGRAM...: runs each test program of BUILD_DIR/tests whole, split into
# one shard per job. A sanitizer's start-up is paid once per shard rather than once per test as
# under ctest. All shards of all programs share one queue of ${jobs} slots, so a core that
# finishes its shard early starts the next program's shard instead of waiting for the slowest
# one (list the longest program first). Prints each shard's result line, and the output of a
# shard that fails; fails when any shard failed.
gtest_shards() {
  local dir=$1
  shift
  local prog i rc failed=0
  for prog in "$@"; do
    for ((i = 0; i < jobs; ++i)); do
      rm -f "$dir/$prog.shard$i.rc"
      # A free slot by the shards still running: `wait -n` alone also returns at once for a shard
      # of an earlier phase whose end this shell has not yet reported, which let one more shard
      # start than there are slots.
      while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
      done
      run_shard "$dir" "$prog" "$i" &
    done
  done
  wait || true
  for prog in "$@"; do
    for ((i = 0; i < jobs; ++i)); do
      rc=$(cat "$dir/$prog.shard$i.rc" 2> /dev/null || echo 1)
      echo "$prog shard $((i + 1))/$jobs: $(grep -E '^\[ +(PASSED|FAILED) +\]' "$dir/$prog.shard$i.log" | head -n 1) (exit $rc)"
      if [ "$rc" -ne 0 ]; then
        failed=1
        tail -n 300 "$dir/$prog.shard$i.log"
      fi
    done
  done
  return $failed
}

# All tests of the full build. The test programs run whole, in shards: as one process per test
# under ctest, each of their two thousand tests paid the program's start-up, the application
# object and the engine's first initialisation, several times what most tests themselves cost.
# ctest runs the tests that are no test program's (generator and translation checks). Both run
# even when the first fails.
full_tests() {
  local failed=0
  ctest --test-dir build --output-on-failure -j "$jobs" -LE '_tests$' || failed=1
  gtest_shards build mainwindow_tests engine_tests docks_tests postprocessing_tests app_tests gui_tests \
    modules_tests series_tests || failed=1
  return $failed
}
phase tests full_tests

# The sanitizer runs check each case with the largest of its thread counts only
# (LUMORA_TEST_THREADS=many, read by the tests' TestThreadCounts): one thread runs the same code
# on one band, so it shows the memory, undefined-behaviour and race checkers nothing new; every
# count still runs in the full build's tests above.
export LUMORA_TEST_THREADS=many

# The address sanitizer's hook on __tls_get_addr (in the compiler's runtime up to GCC 13) takes a
# thread-local block whose address happens to lie at a certain offset in its page for one laid
# out by a glibc older than 2.25 and records a range read from before it; the leak checker then
# crashes at exit scanning that range ("Tracer caught signal 11"), depending only on where the
# blocks land, so the same shard fails every time once it does. Without the hook the leak checker
# still scans every thread's stack, static thread-local storage and the heap.
export ASAN_OPTIONS=intercept_tls_get_addr=0

# Only the engine and the series with the layers they need, and their whole test suites.
phase "sanitizer build" configure_and_build build-sanitize -DCMAKE_BUILD_TYPE=Debug \
  -DLUMORA_SCOPE=series -DLUMORA_SANITIZE=ON -DLUMORA_BENCH=OFF -DLUMORA_DEBUG_INFO=lines
phase "sanitizer tests" gtest_shards build-sanitize engine_tests series_tests

# Thread sanitizer: the engine and the series with their test suites. Suppressions in
# scripts/tsan.supp cover only synchronisation inside libraries built without the sanitizer.
# The OpenCL device tests (every test with OpenCL in its name) are left out here: their device
# work runs inside the OpenCL runtime, which is built without the sanitizer, so it shows no race,
# while the CPU drivers they compare with run here in their own tests. They run in the two phases
# above. So are the series cases on one engine thread with one job at a time (*/T1Serial): the
# same work as their parallel twin on a single thread, which shows the race checker nothing, at
# some three minutes each under it (the parallel cases run here, both in the phases above).
# So are the library-function lanes' sweeps (MathLanes.*): lane arithmetic on the calling thread
# against the C library, with no shared state, run in both phases above. So is the white point of a
# picture above 2^24 pixels (Percentile.WhitePointOfAnImageAbove2To24Pixels): its 16.8 million
# pixels check the histogram's counts, which the race checker does not see, and take it half a
# minute; the same bands of that filter run here in its other tests.
# Its test programs are built with LUMORA_TEST_TSAN: the tests that loop over every vector level
# run the widest one alone there (tests/common/test_simd_levels.h).
tsan_tests() {
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
  export GTEST_FILTER='-*OpenCL*:*/T1Serial:MathLanes.*:Percentile.WhitePointOfAnImageAbove2To24Pixels'
  gtest_shards build-tsan engine_tests series_tests
}
phase "tsan build" configure_and_build build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMORA_SCOPE=series -DLUMORA_TSAN=ON -DLUMORA_BENCH=OFF -DLUMORA_DEBUG_INFO=lines
phase "tsan tests" tsan_tests
