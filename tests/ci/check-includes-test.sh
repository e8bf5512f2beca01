#!/usr/bin/env bash
# The include check on a small tree of its own: it passes on the clean tree (which uses
# every arrow that is allowed), and fails on each planted violation alone, naming the
# file and line; then it passes on the project's own tree.
# Usage: check-includes-test.sh CHECK_SCRIPT PROJECT_ROOT
set -uo pipefail
check=$1
project=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

put() {  # put ROOT FILE LINE...
    local root=$1 file=$2
    shift 2
    mkdir -p "$root/$(dirname "$file")"
    printf '%s\n' "$@" >>"$root/$file"
}

clean=$work/clean
put "$clean" engine/Ref.h '#pragma once' '#include <memory>'
put "$clean" engine/Scene.cpp '#include "engine/Ref.h"' '#include "Helper.h"'
put "$clean" engine/Helper.h '#pragma once'
put "$clean" render/DrawList.h '#pragma once' '#include "engine/Ref.h"'
put "$clean" platform/SqliteStore.cpp '#include <sqlite3.h>' '#include <unistd.h>' '#include "engine/Ref.h"'
put "$clean" sdk/Sdk.cpp '#include "engine/Ref.h"'
put "$clean" game/core/Income.cpp '#include "game/core/Income.h"' '#include "engine/Ref.h"'
put "$clean" game/core/Income.h '#pragma once'
put "$clean" scene/GrowUpwards.h '#pragma once' '#include "render/DrawList.h"' '#include "game/core/Income.h"' '#include "sdk/Sdk.h"'
put "$clean" hosts/core/Session.cpp '#include "platform/SqliteStore.h"' '#include "scene/GrowUpwards.h"'
put "$clean" hosts/desktop/App.cpp '#include <SDL2/SDL.h>' '#include "hosts/core/Session.h"' '#include "hosts/desktop/App.h"'
put "$clean" tests/engine/RefTest.cpp '#include "engine/Ref.h"' '#include "support/TempDir.h"'
put "$clean" tests/support/TempDir.h '#pragma once'
put "$clean" tests/render/DrawListTest.cpp '#include "render/DrawList.h"' '#include "engine/Ref.h"'
put "$clean" tests/kill/KillTest.cpp '#include <sqlite3.h>' '#include "platform/SqliteStore.h"' '#include "hosts/core/Session.h"'

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! out=$(bash "$check" "$clean" 2>&1); then
    fail "the clean tree is refused:"$'\n'"$out"
elif [[ "$out" != *" 0 against the layers"* ]]; then
    fail "the clean tree's summary: $out"
fi

# One planted line each: the file it goes into and the line.
planted=(
    'game/core/Income.cpp|#include "../../scene/GrowUpwards.h"'
    'game/core/Income.cpp|#  include "scene/GrowUpwards.h"'
    'engine/Scene.cpp|#include "render/DrawList.h"'
    'render/DrawList.h|#include "platform/SqliteStore.h"'
    'engine/Scene.cpp|#include <sqlite3.h>'
    'engine/Scene.cpp|#include <sys/stat.h>'
    'scene/GrowUpwards.h|#include <SDL2/SDL.h>'
    'hosts/desktop/App.cpp|#include "hosts/web/Page.h"'
    'game/core/Income.cpp|#include "GrowUpwards.h"'
    'tests/engine/RefTest.cpp|#include "render/DrawList.h"'
    'tests/render/DrawListTest.cpp|#include <../engine/Ref.h>'
    'platform/SqliteStore.cpp|#include "scene/GrowUpwards.h"'
)
for p in "${planted[@]}"; do
    file=${p%%|*}
    text=${p#*|}
    tree=$work/planted
    rm -rf "$tree"
    cp -r "$clean" "$tree"
    printf '%s\n' "$text" >>"$tree/$file"
    line=$(wc -l <"$tree/$file")
    if out=$(bash "$check" "$tree" 2>&1); then
        fail "$file: '$text' passed the check"
    elif [[ "$out" != *"$file:$line: "* || "$out" != *" 1 against the layers"* ]]; then
        fail "$file: '$text' was not reported as the one fault at line $line:"$'\n'"$out"
    fi
done

if ! out=$(bash "$check" "$project" 2>&1); then
    fail "the project's tree:"$'\n'"$out"
fi

echo "include check test: ${#planted[@]} planted faults, $failures failures"
[ "$failures" -eq 0 ]
