#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: the full build, then the
# engine and its tests again under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DLUMORA_ENGINE_ONLY=ON -DLUMORA_SANITIZE=ON -DLUMORA_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# Thread sanitizer: the engine and the series with their tests, run on the tests that reach the
# engine from several threads (the whole suites take too long under it on a small machine).
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_TSAN=ON -DLUMORA_BENCH=OFF
cmake --build build-tsan -j "$jobs" --target engine_tests series_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
build-tsan/tests/engine_tests --gtest_filter='EngineThreads.*:TaskQueue.*:BandWorkers.*:BandSplit.*:*Threads*'
build-tsan/tests/series_tests --gtest_filter='SeriesHostile.*:WorkerPool.*:ChunkedFile.*:SeriesProjectFaults.*'
