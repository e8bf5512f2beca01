#!/usr/bin/env bash
# Sets up a fresh Debian machine and runs every test suite. Each script in scripts/ci/ is
# one suite (native.sh: the debug and sanitizer builds with all their tests); they run side
# by side, each into its own log, and every log is printed when its suite ends. Exit status
# is non-zero when any suite fails. `scripts/test.sh NAME...` runs only those suites.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh test

if [ $# -gt 0 ]; then
  suites=()
  for n in "$@"; do
    [ -f "scripts/ci/$n.sh" ] || { echo "test.sh: no suite '$n' in scripts/ci/" >&2; exit 2; }
    suites+=("scripts/ci/$n.sh")
  done
else
  suites=(scripts/ci/*.sh)
fi

mkdir -p build/ci-logs
declare -A pid
for s in "${suites[@]}"; do
  name=$(basename "$s" .sh)
  echo "== suite $name started"
  bash "$s" >"build/ci-logs/$name.log" 2>&1 &
  pid[$name]=$!
done

passed=0 failed=0 failures=()
for s in "${suites[@]}"; do
  name=$(basename "$s" .sh)
  if wait "${pid[$name]}"; then
    passed=$((passed + 1)); verdict=passed
  else
    failed=$((failed + 1)); verdict=FAILED; failures+=("$name")
  fi
  echo "== suite $name: $verdict"
  cat "build/ci-logs/$name.log"
  echo "== end of suite $name ($verdict)"
done

[ $failed -eq 0 ] || echo "Failed suites: ${failures[*]}"
echo "suites: $passed passed, $failed failed"
[ $failed -eq 0 ]
