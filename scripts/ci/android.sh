#!/usr/bin/env bash
# The Android checks that need no NDK: the JNI bridge in a real JVM under -Xcheck:jni,
# and the core with its tests cross-built for 64-bit ARM and run under qemu, every
# scenario's dump compared with the x86-64 build's. It builds what it needs from presets
# with folders of their own (build/android-x86, build/arm64), since the other suites
# build side by side.
# Prints the ARM run's time.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/deps.sh android
jobs=${ZV_JOBS:-$(nproc)}
half=$(( jobs > 1 ? jobs / 2 : 1 ))
x86=build/android-x86
arm=build/arm64

# The x86-64 side: the JVM test and the runner the dumps are compared with, built as
# the ARM side is (Release), each build on half the processors, side by side.
mkdir -p build
( cmake --preset android-x86 >/dev/null &&
  cmake --build --preset android-x86 -j "$half" --target zarvello-sim jvm_tests ) >"$x86.build.log" 2>&1 & x86_build=$!
( cmake --preset arm64 >/dev/null &&
  cmake --build --preset arm64 -j "$half" ) >"$arm.build.log" 2>&1 & arm_build=$!
wait $x86_build || { tail -n 50 "$x86.build.log"; echo "x86-64 build failed"; exit 1; }

echo "== android: the JNI bridge in the JVM (-Xcheck:jni)"
ctest --preset android-x86 -R '^jvm:' --no-tests=error >"$x86.test.log" 2>&1 ||
  { cat "$x86.test.log"; echo "the JVM test failed"; exit 1; }
tail -n 3 "$x86.test.log"

wait $arm_build || { tail -n 50 "$arm.build.log"; echo "arm64 build failed"; exit 1; }
echo "== android: every test on arm64 under qemu"
start=$(date +%s%N)
ctest --preset arm64 -j "$jobs" >"$arm.test.log" 2>&1 ||
  { grep -v '^ *Start\| Passed ' "$arm.test.log"; echo "the arm64 tests failed"; exit 1; }
tail -n 3 "$arm.test.log"
tests_ms=$((($(date +%s%N) - start) / 1000000))

echo "== android: every scenario's dump, arm64 against x86-64"
out="$arm/dumps"
rm -rf "$out" && mkdir -p "$out"
# One scenario on both builds: the last frame's whole state, and whatever the script
# printed on the way, must be the same bytes.
compare_one() {
  local scn=$1 name
  name=$(echo "$scn" | tr / _)
  "$x86/zarvello-sim" --store memory --script "$scn" --dump "$out/$name.x86.json" >"$out/$name.x86.out" 2>"$out/$name.x86.err"
  qemu-aarch64 "$arm/zarvello-sim" --store memory --script "$scn" --dump "$out/$name.arm.json" >"$out/$name.arm.out" 2>"$out/$name.arm.err"
  for kind in json out err; do
    cmp -s "$out/$name.x86.$kind" "$out/$name.arm.$kind" || { echo "arm64 and x86-64 differ: $scn ($kind)"; return 1; }
  done
}
export -f compare_one
export x86 arm out
start=$(date +%s%N)
find tests -name '*.scn' ! -name '*.fail.scn' | sort >"$out/list"
xargs -P "$jobs" -I{} bash -c 'compare_one "$1"' _ {} <"$out/list"
dumps_ms=$((($(date +%s%N) - start) / 1000000))
echo "$(wc -l <"$out/list") scenario dumps equal on arm64 and x86-64"
echo "ARM run: tests $((tests_ms / 1000)).$((tests_ms % 1000 / 100)) s, dumps $((dumps_ms / 1000)).$((dumps_ms % 1000 / 100)) s (qemu-aarch64, $jobs jobs)"
