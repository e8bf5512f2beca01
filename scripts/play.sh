#!/usr/bin/env bash
# Builds a release of Zarvello and starts it in a window; arguments go to the game
# (see build/release/zarvello --help). Installs missing build packages with apt-get.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/deps.sh build

cmake --preset release >/dev/null
cmake --build --preset release

# Runs that draw off-screen need no display; everything else does.
needs_display=1
for a in "$@"; do
    case "$a" in --help | -h | --version | --screenshot) needs_display=0 ;; esac
done
if [ "$needs_display" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<EOF
play.sh: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can open.
  Play headless instead:   $root/build/release/zarvello-sim --run 600 --dump -
  or run a scenario:       $root/build/release/zarvello-sim --script FILE
  or take a picture:       $0 --screenshot shot.png --frames 120
  or use a virtual display: xvfb-run -a $0
EOF
    exit 1
fi
exec "$root/build/release/zarvello" "$@"
