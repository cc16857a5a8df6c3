#!/usr/bin/env bash
# run_bot.sh BOT WORKDIR BOT-ARGS...: the bot in a fresh folder holding the game's cursor and
# font and a known high-score file. Fails on a mismatched round, an error the game reported,
# or any sanitizer report (LeakSanitizer's included, which only shows at exit).
set -u
bot=$1 work=$2
shift 2
repo=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work"; mkdir -p "$work/data"
cp "$repo/data/cursor.cur" "$repo/data/thorazin.ttf" "$work/data/"
printf '250\r\nSanta\r\n' > "$work/data/data.dat"
cd "$work"
"$bot" "$@" > bot.out 2> bot.err
status=$?
cat bot.out
if grep -qE 'Sanitizer|runtime error' bot.err; then
    echo "FAIL: sanitizer report"; head -40 bot.err; exit 1
fi
[ $status -eq 0 ] || { echo "FAIL: exit status $status"; head -20 bot.err; exit 1; }
grep -q ' 0 mismatched' bot.out || { echo "FAIL: a round did not score the best possible"; exit 1; }
echo PASS
