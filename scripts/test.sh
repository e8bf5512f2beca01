#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the debug and sanitizer builds, and runs every
# test in both. Exit status is non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh web  # test packages and the browser build's
jobs=$(nproc)

for preset in debug asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  # The sanitizers must stop the run at the first report.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset "$preset" -j "$jobs"
  # The browser build runs beside the sanitizer build; it compares with the debug runner.
  if [ "$preset" = debug ]; then
    bash scripts/ci/web.sh build/debug/zarvello-sim >build/web.log 2>&1 &
    web_pid=$!
  fi
done

echo "== benchmarks build"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs" --target zv_bench
echo "== web (log: build/web.log)"
web_rc=0
wait "$web_pid" || web_rc=$?
cat build/web.log
[ "$web_rc" -eq 0 ] || { echo "web: failed"; exit "$web_rc"; }
echo "All tests passed."
