#!/usr/bin/env bash
# The menu's demo for a player with no best round yet: one round the autoplay bot plays on a
# fixed seed, as the game records it (kobrlin-bot --record), checked headless with
# kobrlin-scenario --verify and written to assets/replays/demo.replay.
#
#   tools/assets/replays/build.sh [BUILD-DIR]    (default build-assets; built when missing)
#
# Reproducible: the same sources give the same bytes.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "${1:-$repo/build-assets}" 2>/dev/null && pwd || echo "${1:-$repo/build-assets}")
seed=${KOBRLIN_DEMO_SEED:-7}
if [ ! -x "$build/kobrlin-bot" ] || [ ! -x "$build/kobrlin-scenario" ]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOBRLIN_TESTS=OFF >/dev/null
    cmake --build "$build" --target kobrlin-bot kobrlin-scenario -j"${KOBRLIN_JOBS:-2}"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cp "$repo"/data/{cursor.cur,thorazin.ttf,music.ogg,data.dat} "$work/data/"
(cd "$work" && "$build/kobrlin-bot" --rounds 1 --seed "$seed" --quiet --record demo.replay >/dev/null)
result=$("$build/kobrlin-scenario" --verify "$work/demo.replay")
mkdir -p "$repo/assets/replays"
cp "$work/demo.replay" "$repo/assets/replays/demo.replay"
echo "assets/replays/demo.replay: seed $seed, $result, $(stat -c %s "$repo/assets/replays/demo.replay") bytes"
