#!/usr/bin/env bash
# The desktop's CPU a frame against its empty window (--bench-frames), for several builds,
# interleaved: N rounds, each running every build once under its own virtual display;
# prints each build's median of "the game costs X times" the empty window, and of the
# CPU a frame. Extra arguments for zarvello go after --.
#   bench/desktop.sh N ZARVELLO_A [ZARVELLO_B ...] [-- ARGS]
#   (default ARGS: --store memory --mute --script tests/screenshot/full-tower.scn --bench-frames 600)
set -euo pipefail
n=$1
shift
bins=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do bins+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
root="$(cd "$(dirname "$0")/.." && pwd)"
args=("$@")
[ ${#args[@]} -gt 0 ] || args=(--store memory --mute --script "$root/tests/screenshot/full-tower.scn" --bench-frames 600)
export SDL_AUDIODRIVER=dummy
for _ in $(seq "$n"); do
  for i in "${!bins[@]}"; do
    out=$(xvfb-run -a -s "-screen 0 1280x1024x24" "${bins[$i]}" "${args[@]}" 2>&1)
    ratio=$(sed -n 's/.*the game costs \([0-9.]*\) times.*/\1/p' <<<"$out")
    cpu=$(sed -n 's/.*cpu per frame: \([0-9.]*\) ms in all.*/\1/p' <<<"$out")
    echo "$i $ratio $cpu"
  done
done | awk -v names="${bins[*]}" '
  { r[$1, ++c[$1]] = $2; p[$1, c[$1]] = $3 }
  function median(a, i, k, m, j, t, v) {
    for (j = 1; j <= k; j++) v[j] = a[i, j]
    for (j = 1; j <= k; j++) for (m = j + 1; m <= k; m++) if (v[m] < v[j]) { t = v[j]; v[j] = v[m]; v[m] = t }
    return v[int((k + 1) / 2)]
  }
  END {
    split(names, bin, " ")
    for (i = 0; (i, 1) in r; i++)
      printf "%-50s median %.2f times its empty window, %.3f ms cpu a frame (%d runs)\n", bin[i + 1], median(r, i, c[i]), median(p, i, c[i]), c[i]
  }'
