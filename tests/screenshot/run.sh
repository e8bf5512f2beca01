#!/usr/bin/env bash
# Screenshot test of the desktop host: renders a new game's first screen, a game with
# four floors opened through play, a rewarded video's overlay, the offline earnings, the
# settings panel, the rating prompt and the test panel (with the frame counter) under a
# virtual X display,
# then checks the pictures
# against the layouts the game wrote (check.py: labels, and the layout check of every
# picture, the gallery's screens included). The PNGs stay in OUT for CI.
# Usage: run.sh ZARVELLO_BINARY OUT_FOLDER
set -euo pipefail

bin=${1:?usage: run.sh ZARVELLO_BINARY OUT_FOLDER}
out=${2:?usage: run.sh ZARVELLO_BINARY OUT_FOLDER}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.json

if ! command -v xvfb-run >/dev/null || ! command -v xauth >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y -q xvfb xauth >/dev/null
    else
        echo "screenshot test: needs xvfb-run and xauth (apt-get install xvfb xauth)" >&2
        exit 1
    fi
fi

# No sound card is needed to take a picture.
export SDL_AUDIODRIVER=dummy
# Under the sanitizer build: leaks of system libraries only (see the file).
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp"

shoot() {  # NAME ARGS...: one run of the game under its own virtual display
    local name=$1
    shift
    local log="$out/$name.log"
    if ! xvfb-run -a -s "-screen 0 1280x1024x24" "$bin" --store memory --seed 7 --mute \
        --screenshot "$out/$name.png" --layout "$out/$name.json" "$@" >"$log" 2>&1; then
        echo "screenshot test: zarvello failed for $name:" >&2
        cat "$log" >&2
        return 1
    fi
}

shoot new-game --frames 90
shoot floors --script "$here/floors.scn" --frames 1
shoot video --script "$here/video.scn" --sdk-auto ask --frames 1
shoot offline --script "$here/offline.scn" --frames 1
shoot stats --script "$here/stats.scn" --frames 1
shoot settings --script "$here/settings.scn" --frames 1
shoot rate --script "$here/rate.scn" --frames 1
shoot test-panel --script "$here/test-panel.scn" --frames 1 --fps
shoot boosters --script "$here/boosters.scn" --frames 1

status=0
# The command line: a missing font is one clear line and exit status 2, no crash.
set +e
err=$("$bin" --font /nonexistent/font.ttc --screenshot "$out/none.png" 2>&1 >/dev/null)
code=$?
set -e
if [ "$code" != 2 ] || [ "$(printf '%s\n' "$err" | wc -l)" != 1 ] || [[ "$err" != *font* ]]; then
    echo "missing font: exit $code, message: $err" >&2
    status=1
fi
"$bin" --version | grep -q '^zarvello [0-9]' || { echo "--version prints no version" >&2; status=1; }

python3 "$here/check.py" "$out/new-game.png" "$out/new-game.json" --name new-game --expect-text "欢迎，新老板！" || status=1
python3 "$here/check.py" "$out/video.png" "$out/video.json" --name video --expect-text "看完视频即可获得奖励" || status=1
python3 "$here/check.py" "$out/offline.png" "$out/offline.json" --name offline --expect-text "你不在的时候，工厂也在赚钱！" || status=1
python3 "$here/check.py" "$out/stats.png" "$out/stats.json" --name stats --expect-text "最近一天的每秒收入" || status=1
python3 "$here/check.py" "$out/floors.png" "$out/floors.json" --name floors --floors 3 || status=1
python3 "$here/check.py" "$out/settings.png" "$out/settings.json" --name settings --expect-text "反馈与建议" || status=1
python3 "$here/check.py" "$out/rate.png" "$out/rate.json" --name rate --expect-text "不再提醒" || status=1
python3 "$here/check.py" "$out/test-panel.png" "$out/test-panel.json" --name test-panel --expect-text "删除存档" || status=1
python3 "$here/check.py" "$out/boosters.png" "$out/boosters.json" --name boosters --expect-text "卡车速度 x2！" || status=1

# The gallery's other screens (scripts/gallery.sh shows them all): the layout check only.
for scn in "$here"/gallery/*.scn; do
    name=gallery-$(basename "$scn" .scn)
    shoot "$name" --script "$scn" --frames 1 || { status=1; continue; }
    python3 "$here/check.py" "$out/$name.png" "$out/$name.json" --name "$name" --layout-only || status=1
done
# The layout check at twice the size: the same layout, every rect doubled.
shoot upgrade-2x --script "$here/gallery/upgrade-floor.scn" --frames 1 --screenshot-scale 2
python3 "$here/check.py" "$out/upgrade-2x.png" "$out/upgrade-2x.json" --name upgrade-2x --layout-only || status=1

# The same script drawn twice gives the same picture: nothing random leaks into drawing.
shoot floors-again --script "$here/floors.scn" --frames 1
if ! cmp -s "$out/floors.png" "$out/floors-again.png"; then
    echo "floors: two runs of the same script drew different pictures" >&2
    status=1
fi
exit $status
