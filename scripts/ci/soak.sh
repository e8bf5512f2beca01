#!/usr/bin/env bash
# A short soak of the full tower (the soak preset's release build in a folder of its own,
# since other suites build side by side): fails when the objects alive, the animators' diagnostics, routines or
# tweens grow with the length of play.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${ZV_JOBS:-$(nproc)}
jobs=$(( jobs > 4 ? 4 : jobs ))
cmake --preset soak >/dev/null
cmake --build --preset soak -j "$jobs" --target zv_soak
build/soak/bench/zv_soak --hours 1 --sample-minutes 6 --check 2>/dev/null
