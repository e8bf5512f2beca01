#!/usr/bin/env bash
# The native suites: the debug and the sanitizer build (AddressSanitizer + UBSan), each
# built and tested on its own, side by side, then the benchmarks' build.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${ZV_JOBS:-$(nproc)}
# The sanitizer build is the heavier: it takes the odd job.
debug_jobs=$(( jobs > 1 ? jobs / 2 : 1 ))
asan_jobs=$(( jobs - debug_jobs > 0 ? jobs - debug_jobs : 1 ))

build_and_test() {  # PRESET JOBS
  local preset=$1 half=$2
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$half"
  echo "== $preset: tests"
  # The sanitizers must stop the run at the first report.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset "$preset" -j "$half"
}

mkdir -p build
build_and_test debug "$debug_jobs" >build/ci-debug.log 2>&1 & debug=$!
build_and_test asan "$asan_jobs" >build/ci-asan.log 2>&1 & asan=$!
status=0
wait $debug || status=1
cat build/ci-debug.log
wait $asan || status=1
cat build/ci-asan.log
[ $status -eq 0 ] || exit 1

echo "== benchmarks build"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs" --target zv_bench
