#!/usr/bin/env bash
# Sets up a fresh Debian machine and runs every test suite. Each script in scripts/ci/ is
# one suite (native.sh: the debug and sanitizer builds with all their tests); they run side
# by side, each into its own log, and every log is printed when its suite ends. Exit status
# is non-zero when any suite fails. `scripts/test.sh NAME...` runs only those suites.
#
# The suites share one budget of jobs, ZV_JOBS (default: the processors here): each gets
# a share by the work it does (its weight below) and sees it as its own ZV_JOBS, so the
# machine runs about ZV_JOBS compilers and tests at a time, not that many per suite.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 0 ]; then
  suites=()
  for n in "$@"; do
    [ -f "scripts/ci/$n.sh" ] || { echo "test.sh: no suite '$n' in scripts/ci/" >&2; exit 2; }
    suites+=("$n")
  done
else
  suites=()
  for s in scripts/ci/*.sh; do suites+=("$(basename "$s" .sh)"); done
fi

# Only what the suites asked for is installed, one suite after the other (apt takes one
# caller at a time).
bash scripts/deps.sh "${suites[@]}"

# Relative work of each suite (compiler and test time measured on one machine); a suite
# not listed weighs 1, and 0 means it hardly uses a processor.
declare -A weight=([native]=6 [clang]=3 [web]=4 [android]=5 [soak]=1 [check-includes]=0)
budget=${ZV_JOBS:-$(nproc)}
declare -A share
total=0
for n in "${suites[@]}"; do total=$((total + ${weight[$n]:-1})); done
given=0
for n in "${suites[@]}"; do
  w=${weight[$n]:-1}
  s=$(( total > 0 ? budget * w / total : 0 ))
  [ "$s" -lt 1 ] && s=1
  share[$n]=$s
  [ "$w" -gt 0 ] && given=$((given + s))
done
# What rounding left over goes to the heaviest suites first.
while [ "$given" -lt "$budget" ]; do
  best=""
  for n in "${suites[@]}"; do
    w=${weight[$n]:-1}
    [ "$w" -gt 0 ] || continue
    # The suite furthest below its exact share, compared as share * total vs budget * w.
    if [ -z "$best" ] || [ $(( budget * w - share[$n] * total )) -gt $(( budget * ${weight[$best]:-1} - share[$best] * total )) ]; then
      best=$n
    fi
  done
  [ -n "$best" ] || break
  share[$best]=$((share[$best] + 1))
  given=$((given + 1))
done

mkdir -p build/ci-logs
declare -A pid
for n in "${suites[@]}"; do
  echo "== suite $n started (${share[$n]} of $budget jobs)"
  ZV_JOBS=${share[$n]} bash "scripts/ci/$n.sh" >"build/ci-logs/$n.log" 2>&1 &
  pid[$n]=$!
done

passed=0 failed=0 failures=()
for n in "${suites[@]}"; do
  if wait "${pid[$n]}"; then
    passed=$((passed + 1)); verdict=passed
  else
    failed=$((failed + 1)); verdict=FAILED; failures+=("$n")
  fi
  echo "== suite $n: $verdict"
  cat "build/ci-logs/$n.log"
  echo "== end of suite $n ($verdict)"
done

[ $failed -eq 0 ] || echo "Failed suites: ${failures[*]}"
echo "suites: $passed passed, $failed failed"
[ $failed -eq 0 ]
