#!/usr/bin/env bash
# soak-memory.sh [BUILD_DIR] [ROUNDS]: the bot plays ROUNDS (1000) rounds in one process of a
# Release build and reports the process memory (resident set, and heap in use) after rounds
# 1, 10, 100 and 1000. Fails when round 1000 holds more than round 10 plus 1 MB: whatever
# a round leaves behind would show there a hundredfold.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build-soak-rel}
rounds=${2:-1000}
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOBRLIN_TESTS=OFF > /dev/null
cmake --build "$build" --target kobrlin-bot -j2 > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cp "$repo/data/cursor.cur" "$repo/data/thorazin.ttf" "$work/data/"
printf '250\r\nSanta\r\n' > "$work/data/data.dat"
cd "$work"
"$build/kobrlin-bot" --rounds "$rounds" --seed 1000 --quiet --memory | tee bot.out
awk -v last="$rounds" '
    /^memory after round/ { r = $4 + 0; sub(":", "", r); rss[r] = $6; heap[r] = $11 }
    END {
        if (!(10 in rss) || !(last in rss)) { print "no memory figures"; exit 1 }
        printf "growth from round 10 to %d: rss %+d kB, heap %+d kB\n", last, rss[last] - rss[10], heap[last] - heap[10]
        if (rss[last] - rss[10] > 1024 || heap[last] - heap[10] > 1024) { print "FAIL: memory grows"; exit 1 }
    }' bot.out
