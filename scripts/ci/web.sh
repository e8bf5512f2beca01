#!/usr/bin/env bash
# The browser build and its tests: the core under node (unit tests and scenario
# scripts with checked memory accesses), and every scenario's dump compared with
# the native runner's.
# Usage: web.sh [NATIVE_SIM]   (default: a native runner built in build/web-native,
# its own folder, since the native suite builds side by side)
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/deps.sh web
# Debian's emscripten finds its JavaScript helpers (acorn) through node's path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc)

native=${1:-}
if [ -z "$native" ]; then
  cmake -S . -B build/web-native -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_TESTS=OFF \
    -DZV_BUILD_BENCH=OFF -DZV_BUILD_DESKTOP=OFF >/dev/null
  cmake --build build/web-native -j "$jobs" --target zarvello-sim
  native=build/web-native/zarvello-sim
fi

echo "== web: configure and build"
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "== web: tests under node"
ctest --preset web -j "$jobs"
echo "== web: scenario dumps against the native build"
bash scripts/web-dumps.sh "$native" build/web/zarvello-sim.js build/web/dumps
