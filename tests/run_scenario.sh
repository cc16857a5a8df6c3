#!/usr/bin/env bash
# run_scenario.sh RUNNER SCRIPT WORKDIR
# Plays SCRIPT in a fresh WORKDIR and compares the output with SCRIPT's .expected file.
# The script's first lines may say what the data folder holds:
#   #! data FILE            copy tests/scenarios/data/FILE to data/data.dat
#   #! nodata               no data folder at all
#   #! args ARGS            extra runner arguments (default: --seed 1)
#   #! status N             the runner's expected exit status (default 0)
#   #! after CHECK-SCRIPT [ARGS]   run tests/scenarios/CHECK-SCRIPT with ARGS in WORKDIR after the runner
# A generated script may live elsewhere: SCENARIO_DIR then names tests/scenarios.
set -eu
runner=$1 script=$2 work=$3
here=$(cd "${SCENARIO_DIR:-$(dirname "$script")}" && pwd)
# The runner plays in WORKDIR: relative paths must not depend on where this was started.
case "$runner" in /*) ;; */*) runner="$(cd "$(dirname "$runner")" && pwd)/$(basename "$runner")" ;; esac
script="$(cd "$(dirname "$script")" && pwd)/$(basename "$script")"
repo=$(cd "$here/../.." && pwd)
expected="${script%.scn}.expected"
rm -rf "$work"; mkdir -p "$work/data"
args="--seed 1"
datafile="default.dat"
after=""
status=0
while IFS= read -r line; do
    case "$line" in
        "#! data "*) datafile=${line#\#! data } ;;
        "#! nodata") datafile="" ;;
        "#! args "*) args=${line#\#! args } ;;
        "#! after "*) after=${line#\#! after } ;;
        "#! status "*) status=${line#\#! status } ;;
    esac
done < "$script"
if [ -n "$datafile" ]; then
    cp "$here/data/$datafile" "$work/data/data.dat"
    for f in cursor.cur thorazin.ttf; do [ -f "$repo/data/$f" ] && cp "$repo/data/$f" "$work/data/"; done
else
    rmdir "$work/data"
fi
cd "$work"
# shellcheck disable=SC2086
rc=0
"$runner" $args "$script" > actual.txt 2> stderr.txt || rc=$?
if [ "$rc" -ne "$status" ]; then
    echo "runner exited with $rc, expected $status"; cat stderr.txt; cat actual.txt; exit 1
fi
if ! diff -u "$expected" actual.txt; then
    echo "output differs from $expected"; exit 1
fi
if [ -n "$after" ]; then
    # shellcheck disable=SC2086
    set -- $after
    check=$1; shift
    "$here/$check" "$@"
fi
