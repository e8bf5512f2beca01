#!/usr/bin/env bash
# Screenshot test of the desktop host: renders a new game's first screen, a game with
# four floors opened through play, a rewarded video's overlay, the offline earnings, the
# settings panel, the rating prompt and the test panel (with the frame counter) under a
# virtual X display,
# then checks the pictures
# against the layouts the game wrote (check.py: labels, their size and contrast, icons,
# and the layout check of every picture, the gallery's screens included, at 1x and 2x).
# The PNGs stay in OUT for CI.
# Usage: run.sh ZARVELLO_BINARY OUT_FOLDER
set -euo pipefail

bin=${1:?usage: run.sh ZARVELLO_BINARY OUT_FOLDER}
out=${2:?usage: run.sh ZARVELLO_BINARY OUT_FOLDER}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.json "$out"/*.check "$out"/*.failed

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
# The layout check at twice the size (1080x1920, as scripts/gallery.sh OUT BIN 2 draws
# it): every screen again, every rect doubled, its labels' contrast on the new pixels.
twice=(new-game "--frames 90")
for scn in "$here"/*.scn "$here"/gallery/*.scn; do
    twice+=("$(basename "$scn" .scn)" "--script $scn --frames 1")
done
jobs=${ZV_JOBS:-4}
for ((i = 0; i < ${#twice[@]}; i += 2)); do
    name=${twice[i]}-2x
    extra=""
    [[ ${twice[i]} == video ]] && extra="--sdk-auto ask"
    [[ ${twice[i]} == test-panel ]] && extra="--fps"
    # A few at a time, each under its own display; a failure leaves its mark in OUT.
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
    (
        # shellcheck disable=SC2086
        shoot "$name" ${twice[i + 1]} $extra --screenshot-scale 2 &&
            python3 "$here/check.py" "$out/$name.png" "$out/$name.json" --name "$name" --layout-only
    ) >"$out/$name.check" 2>&1 || touch "$out/$name.failed" &
done
wait
for f in "$out"/*-2x.check; do cat "$f"; done
if compgen -G "$out/*-2x.failed" >/dev/null; then status=1; fi

# The same script drawn twice gives the same picture: nothing random leaks into drawing.
shoot floors-again --script "$here/floors.scn" --frames 1
if ! cmp -s "$out/floors.png" "$out/floors-again.png"; then
    echo "floors: two runs of the same script drew different pictures" >&2
    status=1
fi
exit $status
