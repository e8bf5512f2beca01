#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UBSan) and runs each for the
# given number of seconds, ZV_JOBS of them at a time (all at once by default). The corpora in fuzz/corpus are only read: new
# inputs go to build/fuzz/corpus, crashes to build/fuzz/artifacts.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (default 60 s, every target)
# ZV_FUZZ_FORK=N runs N worker processes per target (libFuzzer's -fork) for long runs.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(save_load number_text sdk_reports script_parser)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${ZV_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"
at_once=${ZV_JOBS:-${#targets[@]}}

out=build/fuzz
# No allocation stacks while fuzzing (about a tenth faster); replay an artifact with the
# asan build's replay program (build/asan/fuzz/fuzz_TARGET FILE) for the full report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0}
mkdir -p "$out/artifacts" "$out/logs"
pids=() codes=()
for t in "${targets[@]}"; do
  # No more runs at once than the jobs allowed: wait for the oldest still running.
  if [ ${#pids[@]} -ge "$at_once" ]; then
    oldest=$(( ${#pids[@]} - at_once ))
    code=0
    wait "${pids[$oldest]}" || code=$?
    codes[$oldest]=$code
  fi
  mkdir -p "$out/corpus/$t"
  # One process each; -timeout catches a hang, -rss_limit_mb a runaway allocation.
  fork=()
  [ -n "${ZV_FUZZ_FORK:-}" ] && fork=(-fork="$ZV_FUZZ_FORK" -ignore_crashes=0)
  "$out/fuzz/fuzz_$t" "${fork[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="fuzz/$t.dict" -print_final_stats=1 -artifact_prefix="$out/artifacts/$t-" \
    "$out/corpus/$t" "fuzz/corpus/$t" >"$out/logs/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  code=${codes[$i]:-}
  if [ -z "$code" ]; then code=0; wait "${pids[$i]}" || code=$?; fi
  if [ "$code" -eq 0 ]; then result=ok; else result=FAILED; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$t.log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$out/logs/$t.log")
  # Fork mode prints its totals on its progress lines (a crashed worker's own stats
  # may follow them in the log).
  if [ -n "${ZV_FUZZ_FORK:-}" ] || [ -z "$runs" ]; then
    last=$(grep -E '^#[0-9]+:' "$out/logs/$t.log" | tail -1 || true)
    runs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
    # Its "exec/s" is not the workers' sum: the rate is the total over the time.
    secs=$(sed -nE 's/.* time: ([0-9]+)s.*/\1/p' <<<"$last")
    [ -n "$runs" ] && [ "${secs:-0}" -gt 0 ] && rate=$((runs / secs))
  fi
  printf '%-14s %-6s %12s executions %10s per second\n' "$t" "$result" "${runs:-?}" "${rate:-?}"
  if [ "$result" = FAILED ]; then
    grep -E 'invariant broken|ERROR|SUMMARY|Test unit written' "$out/logs/$t.log" | head -5 || true
  fi
done
exit $status
