#!/usr/bin/env bash
# Line coverage of the project's code by every test: the coverage preset (clang's
# source-based coverage), all of CTest, then llvm-cov's report over the programs the
# tests ran. The tests, benchmarks, fuzz drivers and libraries are left out of the figure.
# Usage: scripts/coverage.sh   (report in build/coverage/report.txt, HTML in build/coverage/html)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ZV_JOBS:-$(nproc)}

bash scripts/deps.sh coverage
cmake --preset coverage >/dev/null
cmake --build --preset coverage -j "$jobs"

out=build/coverage
rm -rf "$out/profiles"
mkdir -p "$out/profiles"
# One profile per process (%p) and binary (%m): the tests run side by side.
LLVM_PROFILE_FILE="$PWD/$out/profiles/%p-%m.profraw" ctest --preset coverage -j "$jobs" >"$out/ctest.log" 2>&1 ||
  { tail -n 30 "$out/ctest.log"; echo "coverage: the tests failed"; exit 1; }
tail -n 3 "$out/ctest.log"
llvm-profdata merge -sparse -o "$out/all.profdata" "$out"/profiles/*.profraw

# Every program the tests start.
programs=()
while IFS= read -r p; do programs+=("$p"); done < <(find "$out" -maxdepth 3 -type f -executable \
  \( -name 'zarvello*' -o -name '*_tests' -o -name 'fuzz_*' -o -name 'zv-killtest' \) | sort)
objects=("${programs[0]}")
for p in "${programs[@]:1}"; do objects+=(-object "$p"); done
ignore='(^|/)(tests|bench|fuzz|build|usr)/'
llvm-cov report "${objects[@]}" -instr-profile="$out/all.profdata" -ignore-filename-regex="$ignore" \
  >"$out/report.txt"
llvm-cov show "${objects[@]}" -instr-profile="$out/all.profdata" -ignore-filename-regex="$ignore" \
  -format=html -output-dir="$out/html" >/dev/null
# The TOTAL row: regions, functions, lines, branches (each: count, missed, cover).
total=$(grep '^TOTAL' "$out/report.txt")
echo "$total"
echo "line coverage: $(awk '{print $10}' <<<"$total")"
