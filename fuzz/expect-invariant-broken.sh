#!/usr/bin/env bash
# Passes when the replay stops with a broken invariant that says EXPECTED, and fails
# when it runs through (the invariant missed the fault) or stops for another reason.
# Usage: expect-invariant-broken.sh EXPECTED REPLAY INPUT...
expected=$1
shift
if out=$("$@" 2>&1); then
    echo "the replay ran through: the invariants missed the fault"
    exit 1
fi
if ! grep -qF "invariant broken: $expected" <<<"$out"; then
    echo "the replay stopped, but not on the broken invariant:"
    echo "$out" | tail -20
    exit 1
fi
grep -F "invariant broken:" <<<"$out"
