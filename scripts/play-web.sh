#!/usr/bin/env bash
# Builds the browser page and serves it on this machine only; open the printed
# address in a browser. Usage: play-web.sh [PORT]   (default 8540)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh web
# Debian's emscripten finds its JavaScript helpers (acorn) through node's path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j "${ZV_JOBS:-$(nproc)}" --target zv_web_sw
echo "Serving the game; stop with Ctrl+C. Add ?store=memory to play without saving, ?reset for a new game."
exec python3 hosts/web/tools/serve.py build/web/page "${1:-8540}"
