#!/usr/bin/env bash
# Installs the Debian packages Zarvello needs, only those still missing, and for the
# page the npm packages of hosts/web/tools/ (its build) and tests/web/ (its tests) from
# their lockfiles.
# Usage: deps.sh build|test|play|web|android
set -euo pipefail

build=(cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev libcli11-dev
       libsdl2-dev libsdl2-ttf-dev libfontconfig-dev zlib1g-dev fonts-noto-cjk)
test=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth imagemagick clang libclang-rt-dev gnuplot-nox)
# The browser build: its compiler, the font and picture tools, a browser for the page's tests.
web=(emscripten python3-fonttools python3-pil chromium-headless-shell)
# Android checks: the JVM test, and the arm64 cross-build run under qemu (arm64 multiarch).
android=(openjdk-17-jdk-headless g++-aarch64-linux-gnu qemu-user
         libsqlite3-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64)

want=("${build[@]}")
# The test command runs every suite, the browser build's and the Android checks too.
case "${1:-build}" in
  test) want+=("${test[@]}" "${web[@]}" "${android[@]}") ;;
  web) want+=("${test[@]}" "${web[@]}") ;;
  android) want+=("${test[@]}" "${android[@]}") ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some Node.js builds and is its own package in others.
case "${1:-build}" in test | web) command -v npm >/dev/null || missing+=(npm) ;; esac

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  if printf '%s\n' "${missing[@]}" | grep -q ':arm64$' && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64
  fi
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi

# The page's build takes Workbox from npm; its tests playwright-core (which never
# downloads a browser: they drive Debian's chromium-headless-shell) and Lighthouse;
# each exactly as its lockfile pins it.
case "${1:-build}" in
  test | web)
    for dir in hosts/web/tools tests/web; do
      lock="$(dirname "$0")/../$dir/package-lock.json"
      stamp="$(dirname "$0")/../$dir/node_modules/.package-lock.json"
      if [ ! -f "$stamp" ] || [ "$lock" -nt "$stamp" ]; then
        (cd "$(dirname "$lock")" && npm ci --no-audit --no-fund --loglevel=error)
      fi
    done
    ;;
esac
