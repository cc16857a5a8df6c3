#!/usr/bin/env bash
# round-speed.sh [BUILD_DIR] [RUNS]: a full 133-second round through the scenario runner
# (start, up-kick stance, play to the round end), timed over several runs: real time, and the
# runner's own CPU time (user + system), which a busy machine does not inflate. Seed 1 each
# time: the script checks that seed's score.
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
repo=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$build" --target kobrlin-scenario >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$repo/data" "$work/data"
cd "$work"
TIMEFORMAT='%R %U %S'
for i in $(seq 1 "$runs"); do
    { time "$build/kobrlin-scenario" --seed 1 "$repo/tests/scenarios/round_times_out.scn" > out.txt; } 2> time.txt
    read -r real user sys < time.txt
    last=$(tail -1 out.txt | cut -d' ' -f1)
    awk -v i="$i" -v r="$real" -v u="$user" -v s="$sys" -v g="$last" 'BEGIN {
        cpu = u + s
        printf "run %d: %.0f ms real, %.0f ms CPU for %d ms of game time: %.0fx real time by CPU\n",
               i, r * 1000, cpu * 1000, g, (cpu > 0 ? g / (cpu * 1000) : 0) }'
done
