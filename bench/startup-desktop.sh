#!/usr/bin/env bash
# The desktop's start-up against the floor, interleaved: N rounds, each starting the empty
# window (bench/empty-window) and every zarvello given, under one virtual display, and
# taking the time from the process start to its first present. Every program runs with
# the first-present library preloaded (libzv_first_present.so beside the empty window, or
# $ZV_FIRST_PRESENT), which prints that time and ends it, so builds without a flag of
# their own are timed alike. Prints medians and each one's ratio to the empty window's.
# Extra arguments for zarvello go after --.
#   bench/startup-desktop.sh N EMPTY_WINDOW ZARVELLO [ZARVELLO ...] [-- ARGS]
#   (default ARGS: --store memory --mute)
set -euo pipefail
n=$1
shift
bins=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do bins+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
args=("$@")
[ ${#args[@]} -gt 0 ] || args=(--store memory --mute)
export SDL_AUDIODRIVER=dummy
shim=${ZV_FIRST_PRESENT:-$(cd "$(dirname "${bins[0]}")" && pwd)/libzv_first_present.so}
[ -f "$shim" ] || { echo "no $shim (build the bench preset)" >&2; exit 1; }
# One display for the whole run: starting Xvfb is not the game's start-up.
export DISPLAY=:${ZV_BENCH_DISPLAY:-77}
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
for _ in $(seq "$n"); do
  for i in "${!bins[@]}"; do
    if [ "$i" = 0 ]; then extra=(); else extra=("${args[@]}"); fi
    ms=$(ZV_T0=$(date +%s%N) LD_PRELOAD="$shim" "${bins[$i]}" "${extra[@]}" 2>/dev/null | sed -n 's/^first present: \([0-9.]*\) ms.*/\1/p' || true)
    echo "$i ${ms:-nan}"
  done
done | awk -v names="${bins[*]}" '
  { v[$1, ++c[$1]] = $2 }
  function median(i, k, m, j, t, a) {
    for (j = 1; j <= k; j++) a[j] = v[i, j]
    for (j = 1; j <= k; j++) for (m = j + 1; m <= k; m++) if (a[m] < a[j]) { t = a[j]; a[j] = a[m]; a[m] = t }
    return a[int((k + 1) / 2)]
  }
  END {
    split(names, bin, " ")
    base = median(0, c[0])
    for (i = 0; (i, 1) in v; i++) {
      m = median(i, c[i])
      printf "%-50s median %.1f ms to the first present (%d runs), %.2f times the empty window\n", bin[i + 1], m, c[i], m / base
    }
  }'
