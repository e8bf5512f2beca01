#!/usr/bin/env bash
# The clang build with its tests, then a short run of every fuzz target (about a minute
# each, all at once). Started by scripts/test.sh beside the gcc builds.
set -euo pipefail
cd "$(dirname "$0")/../.."

jobs=${ZV_JOBS:-$(nproc)}
echo "== clang: configure and build"
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$jobs"
echo "== clang: tests"
ctest --preset clang -j "$jobs"
echo "== fuzz: one minute per target"
ZV_JOBS=$jobs bash scripts/fuzz.sh "${ZV_FUZZ_SECONDS:-60}"
