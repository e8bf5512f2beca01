#!/usr/bin/env bash
# The headless frame of the full tower (BM_FullTowerFrame) of several builds, interleaved:
# N rounds, each running every build's zv_bench once; prints each build's median CPU time
# a frame and its ratio to the first build's. On a shared machine only ratios measured
# in one run like this mean much.
#   bench/frame.sh N ZV_BENCH_A ZV_BENCH_B [...]
set -euo pipefail
n=$1
shift
# Not the paced one: its counters differ, and the CSV report stops at that.
filter=${ZV_BENCH_FILTER:-BM_FullTowerFrame($|/)}
for _ in $(seq "$n"); do
  i=0
  for bin in "$@"; do
    t=$("$bin" --benchmark_filter="^$filter" --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null |
      awk -F, '/^"?BM_/ { print $4, $5 }' | head -1)
    echo "$i $t"
    i=$((i + 1))
  done
done | sort -k1,1n -k2,2g | awk -v names="$*" '
  { v[$1, ++c[$1]] = $2; unit = $3 }
  END {
    split(names, bin, " ")
    for (i = 0; (i, 1) in v; i++) {
      m[i] = v[i, int((c[i] + 1) / 2)]
      printf "%-60s median %.2f %s of %d, ratio to the first %.3f\n", bin[i + 1], m[i], unit, c[i], m[i] / m[0]
    }
  }'
