#!/usr/bin/env bash
# Renders the game's main screens into one folder, with an index.html that shows them
# side by side, and runs the layout check on every picture.
# Usage: scripts/gallery.sh [OUT_FOLDER] [ZARVELLO_BINARY] [SCALE]
#   OUT_FOLDER  default build/gallery; SCALE 1 (540x960) or 2 (1080x1920), default 1.
# Exits 1 if a screen fails to render or the layout check finds a fault.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out=${1:-$root/build/gallery}
bin=${2:-$root/build/debug/zarvello}
scale=${3:-1}
shots="$root/tests/screenshot"
[ -x "$bin" ] || { echo "gallery: no game at $bin (build it: cmake --preset debug && cmake --build --preset debug)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "gallery: needs xvfb-run (apt-get install xvfb xauth)" >&2; exit 1; }
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.json "$out"/*.log "$out"/check.txt
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$shots/lsan.supp"

# name | caption | arguments
screens=(
    "new-game|A new game: the welcome|--frames 90"
    "choice-product|Choice: product|--script $shots/gallery/choice-product.scn --frames 1"
    "choice-worker|Choice: worker|--script $shots/gallery/choice-worker.scn --frames 1"
    "choice-wall|Choice: wall|--script $shots/gallery/choice-wall.scn --frames 1"
    "running|Three floors at work, the next floor's offers|--script $shots/gallery/running.scn --frames 1"
    "floors|Four floors opened through play|--script $shots/floors.scn --frames 1"
    "delivery|A delivery: the payout rises, its coins fly to the counter|--script $shots/gallery/delivery.scn --frames 1"
    "upgrade-floor|A floor's upgrade panel|--script $shots/gallery/upgrade-floor.scn --frames 1"
    "upgrade-delivery|The delivery's upgrade panel|--script $shots/gallery/upgrade-delivery.scn --frames 1"
    "level-up|The level bonus|--script $shots/gallery/level-up.scn --frames 1"
    "full-tower|A tall tower (twenty floors)|--script $shots/full-tower.scn --frames 1"
    "tower-top|The top of the tower: its roof|--script $shots/gallery/tower-top.scn --frames 1"
    "video|The video overlay|--script $shots/video.scn --sdk-auto ask --frames 1"
    "booster-start|A booster's start: its note and sparkle|--script $shots/gallery/booster-start.scn --frames 1"
    "boosters|Boosters running, the time boost's credit|--script $shots/boosters.scn --frames 1"
    "time-boost|The time boost|--script $shots/gallery/time-boost.scn --frames 1"
    "drone|The drone over a panel opened during its flight|--script $shots/gallery/drone.scn --frames 1"
    "offline|Offline earnings|--script $shots/offline.scn --frames 1"
    "stats|Statistics|--script $shots/stats.scn --frames 1"
    "settings|Settings|--script $shots/settings.scn --frames 1"
    "rate|The rating prompt|--script $shots/rate.scn --frames 1"
    "test-panel|The test panel|--script $shots/test-panel.scn --frames 1 --fps"
)

w=$((540 * scale)); h=$((960 * scale))
status=0
cards=""
for s in "${screens[@]}"; do
    IFS='|' read -r name caption args <<<"$s"
    # shellcheck disable=SC2086
    if ! xvfb-run -a -s "-screen 0 $((w + 100))x$((h + 100))x24" "$bin" --store memory --seed 7 --mute \
        --screenshot-scale "$scale" --screenshot "$out/$name.png" --layout "$out/$name.json" $args \
        >"$out/$name.log" 2>&1; then
        echo "gallery: $name failed to render:" >&2
        cat "$out/$name.log" >&2
        status=1
        continue
    fi
    if ! python3 "$shots/check.py" "$out/$name.png" "$out/$name.json" --name "$name" --layout-only >>"$out/check.txt"; then
        status=1
    fi
    cards+="<figure><img src=\"$name.png\" alt=\"$name\"><figcaption>$caption</figcaption></figure>"$'\n'
done
cat >"$out/index.html" <<HTML
<!doctype html>
<meta charset="utf-8">
<title>Zarvello screens</title>
<style>
body { font: 14px sans-serif; background: #222; color: #eee; margin: 16px; }
main { display: flex; flex-wrap: wrap; gap: 16px; }
figure { margin: 0; }
img { width: 270px; height: 480px; display: block; border: 1px solid #555; }
figcaption { width: 270px; padding-top: 4px; }
pre { background: #333; padding: 8px; white-space: pre-wrap; }
</style>
<h1>Zarvello screens (${w}x${h})</h1>
<main>
$cards</main>
<h2>Layout check</h2>
<pre>$(cat "$out/check.txt" 2>/dev/null | sed 's/&/\&amp;/g; s/</\&lt;/g')</pre>
HTML
cat "$out/check.txt"
echo "gallery: $out/index.html"
exit $status
