#!/usr/bin/env bash
# kick_table.sh RUNNER TABLE CASE WORKDIR
# Writes the script and expected output of one row of kicks.table, then plays it as any other
# scenario (run_scenario.sh).
set -eu
runner=$1 table=$2 case=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
row=$(awk -v c="$case" '$1 == c' "$table")
[ -n "$row" ] || { echo "no row '$case' in $table"; exit 1; }
read -r _ seed speed turns flag pose giftType catchY awardMs sound score popupX popupY <<<"$row"
[ "$speed" = fast ] && s=2 || s=1
gen=$work.gen
rm -rf "$gen"; mkdir -p "$gen"
script=$gen/kick_$case.scn
{
    echo "#! args --seed $seed"
    echo "click 150 180"
    [ "$speed" = fast ] && printf 'move 480 470\nclick 480 470\n'
    for t in ${turns//,/ }; do [ "$t" = R ] && echo "key right" || echo "key left"; done
    echo "until $flag == 1"
    for check in "pose == $pose" "kicking == 1" "inputLocked == 1" "giftY == $catchY" "giftType == $giftType" \
                 "score == 0" "speedX == $s" "speedY == $s"; do
        echo "expect $check"
    done
    echo "until $flag == 0"
    for check in "pose == $pose" "kicking == 0" "inputLocked == 0" "score == $score" "giftY == -40" \
                 "popupX == $popupX" "popupY == $popupY" "popupAlpha == 250" "popupValue == $score" "lives == 3"; do
        echo "expect $check"
    done
} >"$script"
{
    printf '0 music start\n0 sound over\n0 sound click\n'
    [ "$speed" = fast ] && printf '0 sound over\n0 sound click\n'
    echo "$awardMs sound $sound"
} >"${script%.scn}.expected"
SCENARIO_DIR=$here exec "$here/../run_scenario.sh" "$runner" "$script" "$work"
