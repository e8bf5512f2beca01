#!/usr/bin/env bash
# Builds a release of Zarvello and starts it in a window; arguments go to the game
# (see build/release/zarvello --help). Installs missing build packages with apt-get.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

packages=(cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev libcli11-dev libbenchmark-dev
          libsdl2-dev libsdl2-ttf-dev libfontconfig-dev zlib1g-dev fonts-noto-cjk)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "play.sh: installing ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q "${missing[@]}"
fi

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
