#!/usr/bin/env bash
# Fails when an #include runs against the layers: hosts -> scene -> game -> engine, with
# sdk beside game (it may use the engine only, and only scene and hosts may use it). The
# hosts share one core folder; a host may use the core, the platform pieces
# (hosts/posix: the engine's faces for one kind of system, using the engine only) and
# itself, never another host. The engine's tests see the engine only. SDL stays in the
# hosts.
# Usage: scripts/ci/check-includes.sh [ROOT]   (prints every violation, then a summary)
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

core=hosts/core
[ -d "$core" ] || core=hosts/headless

# The layer a file belongs to, as a word, in REPLY.
layer_of() {
    case "$1" in
        engine/*) REPLY=engine ;;
        sdk/*) REPLY=sdk ;;
        game/*) REPLY=game ;;
        scene/*) REPLY=scene ;;
        "$core"/*) REPLY=core ;;
        hosts/posix/*) REPLY=platform ;;
        hosts/*) REPLY=${1#hosts/}; REPLY="host:${REPLY%%/*}" ;;
        tests/engine/*) REPLY=engine-tests ;;
        *) REPLY=other ;;
    esac
}

# Whether a file of layer $1 may include the project header $2.
allowed() {
    local from=$1 to
    layer_of "$2"
    to=$REPLY
    case "$from" in
        engine) [ "$to" = engine ] ;;
        sdk) [[ "$to" =~ ^(sdk|engine)$ ]] ;;
        game) [[ "$to" =~ ^(game|engine)$ ]] ;;
        scene) [[ "$to" =~ ^(scene|game|sdk|engine)$ ]] ;;
        platform) [[ "$to" =~ ^(platform|engine)$ ]] ;;
        core) [[ "$to" =~ ^(core|platform|scene|game|sdk|engine)$ ]] ;;
        host:*) [[ "$to" == "$from" || "$to" =~ ^(core|platform|scene|game|sdk|engine)$ ]] ;;
        engine-tests) [ "$to" = engine ] ;;
        *) true ;;
    esac
}

files=0 includes=0 bad=0
while IFS= read -r file; do
    files=$((files + 1))
    layer_of "$file"
    from=$REPLY
    while IFS=: read -r line text; do
        includes=$((includes + 1))
        if [[ "$text" =~ \#include[[:space:]]*\"((engine|sdk|game|scene|hosts)/[^\"]+)\" ]]; then
            target=${BASH_REMATCH[1]}
            if ! allowed "$from" "$target"; then
                echo "$file:$line: $from code may not include \"$target\""
                bad=$((bad + 1))
            fi
        elif [[ "$text" =~ \#include[[:space:]]*\<SDL ]] && [[ "$from" =~ ^(engine|sdk|game|scene|core|platform)$ ]]; then
            echo "$file:$line: $from code may not include SDL"
            bad=$((bad + 1))
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find engine sdk game scene hosts tests bench -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

echo "include check: $files files, $includes includes, $bad against the layers"
[ "$bad" -eq 0 ]
