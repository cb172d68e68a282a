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
phase configure cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
phase build cmake --build build -j "$jobs"
phase tests ctest --test-dir build --output-on-failure -j "$jobs"

# Only the engine and the series with the layers they need, and only their tests.
phase "sanitizer build" configure_and_build build-sanitize -DCMAKE_BUILD_TYPE=Debug \
  -DLUMORA_SCOPE=series -DLUMORA_SANITIZE=ON -DLUMORA_BENCH=OFF
phase "sanitizer tests" ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# Thread sanitizer: the engine and the series with their tests, run on the tests that reach the
# engine from several threads (display conversions beside a filter run, the task queue, band
# workers, series worker threads, alignment and the progress thread). Suppressions in
# scripts/tsan.supp cover only Qt and glib internals.
tsan_tests() {
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
  build-tsan/tests/engine_tests --gtest_filter='EngineThreads.*:TaskQueue.*:BandSplit.*:*Threads*'
  build-tsan/tests/series_tests \
    --gtest_filter='SeriesHostile.*:WorkerPool.*:ChunkedFile.*:SeriesProjectFaults.*:*BatchSeries.Align*'
}
phase "tsan build" configure_and_build build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMORA_SCOPE=series -DLUMORA_TSAN=ON -DLUMORA_BENCH=OFF
phase "tsan tests" tsan_tests
