#!/usr/bin/env bash
# Start-up of two runner builds, interleaved: wall time from process start to the end of
# the first frame (and exit), median of N runs each.
#   bench/startup.sh OLD_ZARVELLO_SIM NEW_ZARVELLO_SIM [N]
set -euo pipefail
old=$1 new=$2 n=${3:-21}
script=$(mktemp --suffix=.scn)
trap 'rm -f "$script"' EXIT
printf 'frames 1\n' >"$script"
for _ in $(seq "$n"); do
  for which in old new; do
    bin=${!which}
    t0=$(date +%s%N)
    "$bin" --store memory --script "$script" >/dev/null 2>&1
    t1=$(date +%s%N)
    echo "$which $(( (t1 - t0) / 1000 ))"
  done
done | sort -k1,1 -k2n | awk '
  { v[$1, ++c[$1]] = $2 }
  END { o = v["old", int((c["old"] + 1) / 2)]; w = v["new", int((c["new"] + 1) / 2)];
        printf "old %.1f ms, new %.1f ms (medians of %d), new/old %.3f\n", o / 1000, w / 1000, c["new"], w / o }'
