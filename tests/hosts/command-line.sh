#!/usr/bin/env bash
# Bad command lines of both programs: each gives exactly one line on standard error that
# names the bad part, and exit status 2; nothing runs.
# Usage: command-line.sh ZARVELLO_SIM [ZARVELLO]
set -uo pipefail
sim=${1:?usage: command-line.sh ZARVELLO_SIM [ZARVELLO]}
win=${2:-}
status=0

check() {  # BINARY MENTIONS ARGS...
    local bin=$1 mentions=$2
    shift 2
    local err code lines
    err=$("$bin" "$@" 2>&1 >/dev/null </dev/null)
    code=$?
    lines=$(printf '%s\n' "$err" | wc -l)
    if [ "$code" != 2 ] || [ "$lines" != 1 ] || [[ "$err" != *"$mentions"* ]] || [ ${#err} -gt 160 ]; then
        echo "$(basename "$bin") $*: exit $code, $lines line(s): $err" >&2
        echo "  wanted exit 2 and one short line mentioning '$mentions'" >&2
        status=1
    fi
}

for bin in "$sim" ${win:+"$win"}; do
    check "$bin" "not a whole number" --seed abc
    check "$bin" "not a whole number" --seed -3
    check "$bin" "above the largest seed" --seed 18446744073709551616
    check "$bin" "--frobnicate" --frobnicate
done
check "$sim" "'nan' is not a number" --run nan
check "$sim" "'1e30' is not in the range 0 to 604800" --run 1e30
check "$sim" "'-1' is not in the range" --run -1
check "$sim" "'abc' is not a number" --run abc
check "$sim" "'inf' is not a number" --run inf
if [ -n "$win" ]; then
    check "$win" "'0' is not in the range 1 to 10000000" --screenshot x.png --frames 0
    check "$win" "'abc' is not a number" --screenshot x.png --frames abc
    check "$win" "'2.5' is not a whole number" --screenshot x.png --frames 2.5
    check "$win" "'99999999999' is not in the range" --bench-frames 99999999999
    check "$win" "--no-draw goes with --bench-frames" --no-draw
fi
# The edges of the ranges are taken.
"$sim" --store memory --seed 18446744073709551615 --run 0 >/dev/null || { echo "sim refuses the largest seed" >&2; status=1; }
exit $status
