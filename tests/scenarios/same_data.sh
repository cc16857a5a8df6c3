#!/usr/bin/env bash
# same_data.sh FILE: data/data.dat in the work folder must hold exactly the bytes of
# tests/scenarios/data/FILE.
set -eu
expected="$(cd "$(dirname "$0")" && pwd)/data/$1"
if ! cmp "$expected" data/data.dat; then
    echo "data/data.dat differs from $expected:"
    od -c data/data.dat
    exit 1
fi
