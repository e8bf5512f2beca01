#!/usr/bin/env bash
# Fails when an #include runs against the layers. The arrows:
#   engine    the core: nothing but itself
#   render    the draw list, culling, damage: the engine
#   platform  the engine's faces filled for real systems (files, SQLite): the engine
#   sdk       the simulated SDK: the engine
#   game      the engine
#   scene     game, sdk, render, engine
#   hosts     hosts/core is shared by every host and may use everything below the hosts;
#             a host (hosts/NAME) may use the core and itself, never another host.
# The tests of engine, render and platform see only what their layer sees (and the tests'
# helpers, tests/support). A path with
# `..` in it is refused everywhere (it walks round the include roots), and so is a quoted
# name that is neither under a layer's root nor beside the file. SDL stays in the hosts,
# SQLite in the platform (and the tests that check it), system headers out of the core
# layers.
# Usage: scripts/ci/check-includes.sh [ROOT]   (prints every violation, then a summary)
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

roots='engine|render|platform|sdk|game|scene|hosts|tests'

# The layer a file belongs to, as a word, in REPLY.
layer_of() {
    case "$1" in
        engine/*) REPLY=engine ;;
        render/*) REPLY=render ;;
        platform/*) REPLY=platform ;;
        sdk/*) REPLY=sdk ;;
        game/*) REPLY=game ;;
        scene/*) REPLY=scene ;;
        hosts/core/*) REPLY=core ;;
        hosts/*) REPLY=${1#hosts/}; REPLY="host:${REPLY%%/*}" ;;
        tests/engine/*) REPLY=engine-tests ;;
        tests/render/*) REPLY=render-tests ;;
        tests/platform/*) REPLY=platform-tests ;;
        *) REPLY=other ;;
    esac
}

# Whether a file of layer $1 may include the project header $2.
allowed() {
    local from=$1 to
    layer_of "$2"
    to=$REPLY
    case "$from" in
        engine | engine-tests) [ "$to" = engine ] ;;
        render | render-tests) [[ "$to" =~ ^(render|engine)$ ]] ;;
        platform | platform-tests) [[ "$to" =~ ^(platform|engine)$ ]] ;;
        sdk) [[ "$to" =~ ^(sdk|engine)$ ]] ;;
        game) [[ "$to" =~ ^(game|engine)$ ]] ;;
        scene) [[ "$to" =~ ^(scene|game|sdk|render|engine)$ ]] ;;
        core) [[ "$to" =~ ^(core|platform|render|scene|game|sdk|engine)$ ]] ;;
        host:*) [[ "$to" == "$from" || "$to" =~ ^(core|platform|render|scene|game|sdk|engine)$ ]] ;;
        *) true ;;
    esac
}

# Layers that hold no operating-system, SDL or SQLite header.
portable='^(engine|render|sdk|game|scene|core|engine-tests|render-tests)$'
system_header='^(unistd\.h|fcntl\.h|pwd\.h|signal\.h|dlfcn\.h|pthread\.h|windows\.h|sys/.*)$'

files=0 includes=0 bad=0
flag() {
    echo "$1"
    bad=$((bad + 1))
}
while IFS= read -r file; do
    files=$((files + 1))
    layer_of "$file"
    from=$REPLY
    dir=$(dirname "$file")
    while IFS=: read -r line text; do
        includes=$((includes + 1))
        if [[ "$text" =~ \#[[:space:]]*include[[:space:]]*[\"\<]([^\"\>]*)[\"\>] ]]; then
            target=${BASH_REMATCH[1]}
        else
            continue  # a macro include: nothing to check
        fi
        if [[ "/$target/" == */../* ]]; then
            flag "$file:$line: \"$target\" walks up with '..'; include from a layer's root"
        elif [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\" ]]; then
            if [[ "$target" =~ ^($roots)/ ]]; then
                allowed "$from" "$target" || flag "$file:$line: $from code may not include \"$target\""
            elif [[ "$from" == *-tests && "$target" == support/* && -f "tests/$target" ]]; then
                :  # the tests' shared helpers (tests/support)
            elif [[ "$target" == */* || ! -f "$dir/$target" ]] && [ "$from" != other ]; then
                flag "$file:$line: \"$target\" is not under a layer's root"
            fi
        elif [[ "$target" =~ ^SDL ]] && [[ "$from" =~ $portable|^platform ]]; then
            flag "$file:$line: $from code may not include SDL"
        elif [[ "$target" =~ ^sqlite3 ]] && [[ "$from" != platform* && "$from" != other ]]; then
            flag "$file:$line: $from code may not include SQLite"
        elif [[ "$target" =~ $system_header ]] && [[ "$from" =~ $portable ]]; then
            flag "$file:$line: $from code may not include the system header <$target>"
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find engine render platform sdk game scene hosts tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

echo "include check: $files files, $includes includes, $bad against the layers"
[ "$bad" -eq 0 ]
