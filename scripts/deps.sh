#!/usr/bin/env bash
# Installs the Debian packages Zarvello needs, only those still missing, and for the
# page the npm packages of hosts/web/tools/ (its build) and tests/web/ (its tests) from
# their lockfiles.
# Usage: deps.sh [WHAT...]   WHAT: build (the default) | play | one of the CI suites
#   (native clang web android soak check-includes) | coverage | test (every suite)
set -euo pipefail

build=(cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev libcli11-dev
       libsdl2-dev libsdl2-ttf-dev libfontconfig-dev zlib1g-dev fonts-noto-cjk)
# What the tests of a native build run with: GoogleTest, the screenshot tests under Xvfb
# (ImageMagick compares), the runner's report charts (gnuplot).
tests=(googletest libgtest-dev libgmock-dev xvfb xauth imagemagick gnuplot-nox python3)
clang=(clang libclang-rt-dev)
# The browser build: its compiler, the font and picture tools, a browser for the page's
# tests, npm.
web=(emscripten python3-fonttools python3-pil chromium-headless-shell)
# Android checks: the JVM test, and the arm64 cross-build run under qemu (arm64 multiarch).
android=(openjdk-17-jdk-headless g++-aarch64-linux-gnu qemu-user
         libsqlite3-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64)

want=()
npm=false
[ $# -eq 0 ] && set -- build
for what in "$@"; do
  case "$what" in
    build | play) want+=("${build[@]}") ;;
    native) want+=("${build[@]}" "${tests[@]}" libbenchmark-dev) ;;
    clang) want+=("${build[@]}" "${tests[@]}" "${clang[@]}") ;;
    coverage) want+=("${build[@]}" "${tests[@]}" "${clang[@]}" llvm) ;;
    web) want+=("${build[@]}" googletest "${web[@]}"); npm=true ;;
    android) want+=("${build[@]}" googletest libgtest-dev libgmock-dev "${android[@]}") ;;
    soak) want+=("${build[@]}" libbenchmark-dev) ;;
    check-includes) ;;
    test) want+=("${build[@]}" "${tests[@]}" libbenchmark-dev "${clang[@]}" "${web[@]}" "${android[@]}"); npm=true ;;
    *) echo "deps.sh: unknown '$what'" >&2; exit 2 ;;
  esac
done

missing=()
for p in $(printf '%s\n' "${want[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some Node.js builds and is its own package in others.
if $npm && ! command -v npm >/dev/null; then missing+=(npm); fi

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
if $npm; then
  for dir in hosts/web/tools tests/web; do
    lock="$(dirname "$0")/../$dir/package-lock.json"
    stamp="$(dirname "$0")/../$dir/node_modules/.package-lock.json"
    if [ ! -f "$stamp" ] || [ "$lock" -nt "$stamp" ]; then
      (cd "$(dirname "$lock")" && npm ci --no-audit --no-fund --loglevel=error)
    fi
  done
fi
