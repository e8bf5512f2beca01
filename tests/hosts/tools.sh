#!/usr/bin/env bash
# The runner's tools from the command line: the bot repeats byte for byte and draws its
# report; a save exported and imported into a fresh file is the same game; a bad line is
# refused with its message and leaves the save file byte for byte as it was.
# Usage: tools.sh ZARVELLO_SIM TEMP_FOLDER [RUNNER...]   (RUNNER: what runs a program
# built for another processor, e.g. qemu-aarch64 -L /usr/aarch64-linux-gnu)
set -euo pipefail
sim_bin=${1:?usage: tools.sh ZARVELLO_SIM TEMP_FOLDER [RUNNER...]}
tmp=${2:?usage: tools.sh ZARVELLO_SIM TEMP_FOLDER [RUNNER...]}
shift 2
runner=("$@")
sim() { "${runner[@]}" "$sim_bin" "$@"; }
rm -rf "$tmp" && mkdir -p "$tmp"
fail() { echo "tools: $*" >&2; exit 1; }

# The bot: same seed, same CSV; the report has its charts and page.
sim --bot video --hours 0.2 --seed 4 --csv "$tmp/a.csv" >/dev/null
sim --bot video --hours 0.2 --seed 4 --csv "$tmp/b.csv" >/dev/null
cmp -s "$tmp/a.csv" "$tmp/b.csv" || fail "two bot runs with one seed differ"
[ "$(wc -l <"$tmp/a.csv")" -eq 14 ] || fail "a CSV of 12 game minutes has $(wc -l <"$tmp/a.csv") lines, not header + 13"
sim --bot saver,greedy --hours 0.1 --report "$tmp/report" >"$tmp/table.md" 2>/dev/null
grep -q '^| | saver | greedy |$' "$tmp/table.md" || fail "the balance table names no strategies"
for f in floors coins income rate level; do
    head -c 8 "$tmp/report/$f.png" | od -An -c | grep -q 'P   N   G' || fail "$f.png is no PNG"
    grep -q '<svg' "$tmp/report/$f.svg" || fail "$f.svg is no SVG"
    grep -q "src=\"$f.png\"" "$tmp/report/index.html" || fail "the index page does not show $f.png"
done
for s in saver greedy; do cmp -s <(head -1 "$tmp/report/$s.csv") <(head -1 "$tmp/a.csv") || fail "$s.csv has another header"; done
# The open floors over time of every strategy, in one chart, first on the page.
grep -q "plot for \[s in strategies\] s.'.csv' using (\$1/60):(\$6) with steps" "$tmp/report/charts.gp" || fail "no chart of the open floors"
[ "$(grep -o 'src="[a-z]*.png"' "$tmp/report/index.html" | head -1)" = 'src="floors.png"' ] || fail "the floors chart is not first"

# Strategies in processes of their own, or one after another: the same report, byte for byte.
sim --bot smart,video,saver --hours 0.15 --sessions 4x5 --jobs 3 --report "$tmp/par" >"$tmp/par.md" 2>/dev/null
sim --bot smart,video,saver --hours 0.15 --sessions 4x5 --jobs 1 --report "$tmp/ser" >"$tmp/ser.md" 2>/dev/null
cmp -s "$tmp/par.md" "$tmp/ser.md" || fail "the balance table differs between parallel and serial runs"
for f in smart.csv video.csv saver.csv report.md report.json charts.gp index.html; do
    cmp -s "$tmp/par/$f" "$tmp/ser/$f" || fail "$f differs between parallel and serial runs"
done

# A stalled strategy fails the run, and says why.
set +e
sim --bot fidget,saver --hours 0.05 >"$tmp/stall.md" 2>"$tmp/stall.err"
code=$?
set -e
[ "$code" -eq 1 ] || fail "a stalled strategy exits $code, not 1"
grep -q "fidget stalled at .*the same presses repeat with no effect" "$tmp/stall.err" || fail "no stall message: $(cat "$tmp/stall.err")"
grep -q '^| stalled | STALLED at .* | no |$' "$tmp/stall.md" || fail "the table does not show the stall"
# Casual play on the command line: sessions, and a refused pattern.
sim --bot smart --hours 24 --sessions 2x5 --no-progress >"$tmp/casual.md" 2>/dev/null || fail "a casual run failed"
grep -q '^| sessions, time played | 2, 0h 10m 00s |$' "$tmp/casual.md" || fail "2x5 over a day is not 2 sessions, 10 minutes: $(grep sessions "$tmp/casual.md")"
set +e
sim --bot smart --sessions 30x60 2>"$tmp/bad.err"
code=$?
set -e
[ "$code" -eq 2 ] || fail "--sessions 30x60 exits $code, not 2"
grep -q "not N sessions of M minutes a day" "$tmp/bad.err" || fail "no message for a bad --sessions: $(cat "$tmp/bad.err")"

# A game on a file, exported and imported into a fresh file: the same game.
cat >"$tmp/play.scn" <<'SCN'
start
frames 2
press Canvas/Tutorial/Step0/Card/Start
press Canvas/PanelChooseItem/Body/Next
press Canvas/PanelChooseItem/Body/Next
press Canvas/PanelChooseItem/Body/Done
run 40
pause
SCN
sim --store "$tmp/a.db" --script "$tmp/play.scn"
line=$(sim --store "$tmp/a.db" --export)
[[ "$line" == ZV.1.* ]] || fail "the export is no save line: $line"
printf '%s\n' "$line" >"$tmp/line.txt"
sim --store "$tmp/b.db" --import "$tmp/line.txt" --dump "$tmp/b.json"
sim --store "$tmp/a.db" --run 0 --dump "$tmp/a.json"
python3 - "$tmp/a.json" "$tmp/b.json" <<'PY' || fail "the imported game differs"
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:])
for part in ("store", "state", "objects"):
    if a[part] != b[part]:
        sys.exit(f"{part} differs")
if a["state"]["GameManager"]["openFloors"] < 1:
    sys.exit("the game has no open floor")
PY
# Importing over a save keeps the old one beside it.
sim --store "$tmp/a.db" --import "$line" 2>"$tmp/import.err"
grep -q "before-import" "$tmp/import.err" || fail "no backup named: $(cat "$tmp/import.err")"
[[ "$(cat "$tmp/a.db.before-import.txt")" == ZV.1.* ]] || fail "the backup is no save line"

# Bad lines: exit 1, a message, and the file as it was.
cp "$tmp/b.db" "$tmp/b.before"
for bad in "ZV.1.AAAA.00000000" "ZV.9${line#ZV.1}" "${line:0:40}"; do
    set +e
    sim --store "$tmp/b.db" --import "$bad" 2>"$tmp/bad.err"
    code=$?
    set -e
    [ "$code" -eq 1 ] || fail "a bad line exits $code, not 1"
    grep -q "the save is unchanged" "$tmp/bad.err" || fail "no message for a bad line: $(cat "$tmp/bad.err")"
    cmp -s "$tmp/b.db" "$tmp/b.before" || fail "a bad line changed the save file"
done
[ ! -e "$tmp/b.db.before-import.txt" ] || fail "a refused line left a backup"

# One writer: while another program holds the save's lock, a game, a reset and an import
# are refused with one line and exit 1, and nothing in the folder changes.
listing() { (cd "$tmp" && for f in b.db b.db-* b.db.[!l]*; do [ -e "$f" ] || continue; printf '%s %s\n' "$f" "$(cksum <"$f")"; done); }
before=$(listing)
exec 9>>"$tmp/b.db.lock"
flock -n 9 || fail "cannot take the save's lock"
for args in "--run 1" "--reset --run 1" "--import $line" "--import $tmp/line.txt"; do
    set +e
    # shellcheck disable=SC2086
    sim --store "$tmp/b.db" $args >/dev/null 2>"$tmp/held.err"
    code=$?
    set -e
    [ "$code" -eq 1 ] || fail "$args on a held save exits $code, not 1"
    grep -q "in use by another running game" "$tmp/held.err" || fail "$args on a held save: $(cat "$tmp/held.err")"
    [ "$(wc -l <"$tmp/held.err")" -eq 1 ] || fail "$args on a held save says more than one line: $(cat "$tmp/held.err")"
    [ "$(listing)" = "$before" ] || fail "$args on a held save changed the folder"
done
# A held save still exports (a running game's last landed save).
sim --store "$tmp/b.db" --export >/dev/null || fail "a held save does not export"
exec 9>&-
rm -f "$tmp/b.db-wal" "$tmp/b.db-shm"  # the reader's, left for the holder it saw
[ "$(listing)" = "$before" ] || fail "an export of a held save changed the save"
sim --store "$tmp/b.db" --export >/dev/null || fail "the save does not export"
[ "$(listing)" = "$before" ] || fail "an export changed the folder: $before / $(listing)"

# --export reads only: no file for a path that has none, "damaged" for a damaged one,
# and the folder as it was in both cases.
set +e
sim --store "$tmp/none.db" --export >/dev/null 2>"$tmp/none.err"
code=$?
printf 'not a database, just text\n' >"$tmp/damaged.db"
sim --store "$tmp/damaged.db" --export >/dev/null 2>"$tmp/damaged.err"
dcode=$?
set -e
[ "$code" -eq 1 ] || fail "--export of a missing save exits $code, not 1"
grep -q "no save there" "$tmp/none.err" || fail "--export of a missing save: $(cat "$tmp/none.err")"
ls "$tmp"/none.db* >/dev/null 2>&1 && fail "--export made a file: $(ls "$tmp"/none.db*)"
[ "$dcode" -eq 1 ] || fail "--export of a damaged save exits $dcode, not 1"
grep -q "damaged" "$tmp/damaged.err" || fail "--export of a damaged save: $(cat "$tmp/damaged.err")"
[ "$(cat "$tmp/damaged.db")" = "not a database, just text" ] || fail "--export changed a damaged save"
[ "$(ls "$tmp"/damaged.db*)" = "$tmp/damaged.db" ] || fail "--export left files beside a damaged save: $(ls "$tmp"/damaged.db*)"
echo "tools: ok"
