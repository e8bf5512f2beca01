#!/usr/bin/env bash
# Achievements change nothing of the economy: the bot's balance report, CSVs and charts'
# data are byte for byte the same with and without them, for every strategy.
# Usage: achievements-economy.sh ZARVELLO_SIM TEMP_FOLDER [RUNNER...]
set -euo pipefail
sim_bin=${1:?usage: achievements-economy.sh ZARVELLO_SIM TEMP_FOLDER [RUNNER...]}
tmp=${2:?usage: achievements-economy.sh ZARVELLO_SIM TEMP_FOLDER [RUNNER...]}
shift 2
runner=("$@")
sim() { "${runner[@]}" "$sim_bin" "$@"; }
rm -rf "$tmp" && mkdir -p "$tmp"
fail() { echo "achievements-economy: $*" >&2; exit 1; }

sim --bot saver,greedy,video --hours 0.25 --seed 5 --no-progress --report "$tmp/with" >"$tmp/with.md" 2>/dev/null
sim --bot saver,greedy,video --hours 0.25 --seed 5 --no-progress --no-achievements --report "$tmp/without" \
    >"$tmp/without.md" 2>/dev/null
cmp -s "$tmp/with.md" "$tmp/without.md" || fail "the balance tables differ: $(diff "$tmp/with.md" "$tmp/without.md")"
for f in saver.csv greedy.csv video.csv report.json report.md; do
    [ -s "$tmp/with/$f" ] || fail "no $f"
    cmp -s "$tmp/with/$f" "$tmp/without/$f" || fail "$f differs"
done
# The same play earns achievements when they are on: a saved game of three floors for
# half a minute (its floors at once, its first delivery with a note).
cat >"$tmp/play.scn" <<'SCN'
store text Save "2000=0=0=3,运货=4,FLOOR0=12,FLOOR1=3,FLOOR2=0,"
store text Products "5,6,7,"
store text Workers "1,2,3,"
store text Walls "2,1,0,"
store int Lvl 11
store int TutorialStep 5
run 30
SCN
sim --store memory --script "$tmp/play.scn" --dump "$tmp/on.json"
sim --store memory --script "$tmp/play.scn" --dump "$tmp/off.json" --no-achievements
python3 - "$tmp/on.json" "$tmp/off.json" <<'PY' || fail "the scripted play differs beyond the achievements"
import json, sys
on, off = (json.load(open(p)) for p in sys.argv[1:])
if on["state"]["Achievements"]["count"] < 4 or off["state"]["Achievements"]["count"] != 0:
    sys.exit("achievements on earned %d, off %d" % (on["state"]["Achievements"]["count"], off["state"]["Achievements"]["count"]))
for d in (on, off):
    del d["state"]["Achievements"]
    d["store"].pop("Achievements", None)
    d["objects"] = {k: v for k, v in d["objects"].items() if not k.startswith("Canvas/AchievementToast")}
    d["sounds"] = None
for part in ("state", "store", "objects"):
    if on[part] != off[part]:
        sys.exit(part + " differs")
PY
echo "achievements-economy: ok"
