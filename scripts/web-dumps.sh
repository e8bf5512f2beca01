#!/usr/bin/env bash
# Every scenario script must leave the same dump under node (the web build) as in
# the native build, byte for byte: the same floats, the same formatting, the same
# order of events.
# Usage: web-dumps.sh NATIVE_SIM WEB_SIM_JS [OUT_DIR]
set -euo pipefail
native=$1
web=$2
out=${3:-$(mktemp -d)}
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$out"

checked=0
differ=0
while IFS= read -r scn; do
  name=${scn#"$root/tests/"}
  flat=${name//\//_}
  # Refused scripts end early on purpose; their dumps up to the refusal must match too.
  "$native" --store memory --script "$scn" --dump "$out/$flat.native.json" >/dev/null 2>&1 || true
  node --no-experimental-fetch --stack-size=4000 "$web" --store memory --script "$scn" \
    --dump "$out/$flat.web.json" >/dev/null 2>&1 || true
  if [ ! -s "$out/$flat.native.json" ]; then
    # A refused script may write no dump; then neither build may write one.
    if [ -s "$out/$flat.web.json" ]; then
      echo "DIFFERS: $name (only the web build wrote a dump)"; differ=$((differ + 1))
    fi
  elif ! cmp -s "$out/$flat.native.json" "$out/$flat.web.json"; then
    echo "DIFFERS: $name"
    diff <(tr ',' '\n' <"$out/$flat.native.json") <(tr ',' '\n' <"$out/$flat.web.json") | head -20 || true
    differ=$((differ + 1))
  fi
  checked=$((checked + 1))
done < <(find "$root/tests" -name '*.scn' | sort)

[ "$checked" -gt 0 ] || { echo "no scenario scripts found"; exit 1; }
echo "web dumps: $((checked - differ)) passed, $differ failed"
[ "$differ" -eq 0 ]
