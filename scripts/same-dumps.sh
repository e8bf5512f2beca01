#!/usr/bin/env bash
# Two builds of the runner must leave the same dump of every scenario script, byte for
# byte (a change meant to be invisible, such as a faster engine, is checked with this).
# Besides the scripts, the full tower is played on for a game-hour at three frame times.
# Usage: same-dumps.sh OLD_SIM NEW_SIM [OUT_DIR]
set -euo pipefail
old=$1
new=$2
out=${3:-$(mktemp -d)}
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$out"

# The long runs: the full tower, then an hour of play in 60, 25 and 144 frames a second.
for rate in 60 25 144; do
  { cat "$root/tests/screenshot/full-tower.scn"; echo "frames $((3600 * rate)) $(awk "BEGIN { print 1 / $rate }")"; } \
    >"$out/long-$rate.scn"
done

checked=0
differ=0
while IFS= read -r scn; do
  flat=$(basename "$scn" .scn)_$(printf '%s' "$scn" | cksum | cut -d' ' -f1)
  for which in old new; do
    # Refused scripts end early on purpose; their dumps up to the refusal must match too.
    "${!which}" --store memory --script "$scn" --dump "$out/$flat.$which.json" >/dev/null 2>&1 || true
  done
  if [ ! -e "$out/$flat.old.json" ] && [ ! -e "$out/$flat.new.json" ]; then
    :  # refused before any dump, by both
  elif ! cmp -s "$out/$flat.old.json" "$out/$flat.new.json"; then
    echo "DIFFERS: $scn"
    diff <(tr ',' '\n' <"$out/$flat.old.json") <(tr ',' '\n' <"$out/$flat.new.json") | head -20 || true
    differ=$((differ + 1))
  fi
  checked=$((checked + 1))
done < <({ find "$root/tests" -name '*.scn' | sort; ls "$out"/long-*.scn; })

echo "same dumps: $((checked - differ)) of $checked"
[ "$differ" -eq 0 ]
