#!/usr/bin/env bash
# A short soak of the full tower (release build): fails when the objects alive, the
# animators' diagnostics, routines or tweens grow with the length of play.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset bench >/dev/null
cmake --build --preset bench -j "${JOBS:-6}" --target zv_soak
build/bench/bench/zv_soak --hours 1 --sample-minutes 6 --check 2>/dev/null
