#!/usr/bin/env bash
# round-speed.sh [BUILD_DIR] [RUNS]: a full 133-second round through the scenario runner
# (start, up-kick stance, play to the round end), timed over several runs.
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
repo=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$build" --target kobrlin-scenario >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$repo/data" "$work/data"
cd "$work"
for i in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    "$build/kobrlin-scenario" --seed "$i" "$repo/tests/scenarios/round_times_out.scn" > out.txt
    end=$(date +%s%N)
    last=$(tail -1 out.txt | cut -d' ' -f1)
    echo "run $i: $(( (end - start) / 1000000 )) ms real for ${last} ms of game time"
done
