#!/usr/bin/env bash
# The browser build and its tests: the core under node (unit tests and scenario
# scripts with checked memory accesses), and every scenario's dump compared with
# the native runner's; then the page in headless Chromium, one of its pictures
# compared with the desktop host's screenshot of the same scene; then Lighthouse's
# report on the page.
# Usage: web.sh [NATIVE_BUILD_DIR]   (default: build/web-native, built here from its
# preset in its own folder, since the native suite builds side by side; it needs
# zarvello-sim and zarvello)
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/deps.sh web
# Debian's emscripten finds its JavaScript helpers (acorn) through node's path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# As many jobs as ZV_JOBS allows (scripts/test.sh shares the machine between suites):
# the builds and ctest take -j, emscripten's own compiles and binaryen's optimiser their
# variables (each would take every core), node's test runner its concurrency (one
# browser per test file at a time).
jobs=${ZV_JOBS:-$(nproc)}
export EMCC_CORES=$jobs BINARYEN_CORES=$jobs

native=${1:-}
if [ -z "$native" ]; then
  native=build/web-native
  cmake --preset web-native >/dev/null
  cmake --build --preset web-native -j "$jobs" --target zarvello-sim zarvello
fi

echo "== web: configure and build"
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "== web: tests under node"
ctest --preset web -j "$jobs"
echo "== web: scenario dumps against the native build"
bash scripts/web-dumps.sh "$native/zarvello-sim" build/web/zarvello-sim.js build/web/dumps
echo "== web: the page's font holds every character the game shows"
/usr/bin/python3 tests/web/font_covers_texts.py build/web/page/zarvello-sans-regular.woff2 build/web/dumps build/web/page
echo "== web: the page in headless Chromium"
# The desktop's picture of the scene the page shows with ?fixed-frames=90 (no display
# needed: a screenshot falls back to SDL's offscreen driver).
SDL_AUDIODRIVER=dummy "$native/zarvello" --store memory --seed 7 --mute --frames 90 \
  --screenshot build/web/desktop-new-game.png >build/web/desktop-shot.log 2>&1 || { cat build/web/desktop-shot.log; exit 1; }
(cd tests/web && ZV_DESKTOP_SHOT="$PWD/../../build/web/desktop-new-game.png" node --test --test-concurrency="$jobs")
echo "== web: Lighthouse's report (figures; no score fails the suite)"
node tests/web/lighthouse.mjs
