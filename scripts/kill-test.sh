#!/usr/bin/env bash
# The kill test at scale: the game on its SQLite save killed at N random moments of play
# (1000 by default), then at every write and sync of a run of saves (fault injection),
# each save then opened, compared with the last state that landed and played on; and a
# reset, an import and an in-game paste, on a clean save and on one whose newest writes are
# still in its log, killed at each of their file calls.
# Usage: scripts/kill-test.sh [N] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-1000}
seed=${2:-$RANDOM}
cmake --preset debug >/dev/null
cmake --build --preset debug -j "${ZV_JOBS:-6}" --target zv-killtest
echo "seed $seed"
time build/debug/tests/kill/zv-killtest --runs "$runs" --seed "$seed" --faults --saves 20 --operations
