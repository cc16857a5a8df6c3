#!/usr/bin/env bash
# run_fuzzer.sh FUZZER CORPUS_DIR SEED_DIR SECONDS: a bounded libFuzzer run.
set -eu
fuzzer=$1 corpus=$2 seeds=$3 seconds=$4
mkdir -p "$corpus"
dirs=("$corpus")
[ -d "$seeds" ] && dirs+=("$seeds")
exec "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 "${dirs[@]}"
