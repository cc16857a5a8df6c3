#!/usr/bin/env bash
# bot_writes_only_its_files.sh BOT WORKDIR: kobrlin-bot --record, run where a player's data folder
# is, leaves every file of it as it was and writes only the replay asked for; run where there is
# none, it plays from the shipped record all the same and writes only the replay.
set -eu
bot=$1 work=$2
rm -rf "$work"; mkdir -p "$work/player/data" "$work/empty"
printf '1930\r\nJiří\r\n' > "$work/player/data/data.dat"
printf 'x' > "$work/player/data/top-ten.dat"
before=$(cd "$work/player" && find . -type f -exec sha256sum {} + | sort)
(cd "$work/player" && "$bot" --seed 3 --quiet --record round.replay) >/dev/null
after=$(cd "$work/player" && find . -type f ! -name round.replay -exec sha256sum {} + | sort)
[ "$before" = "$after" ] || { echo "FAIL: the player's folder changed:"; diff <(echo "$before") <(echo "$after"); exit 1; }
[ -s "$work/player/round.replay" ] || { echo "FAIL: no replay written"; exit 1; }
(cd "$work/empty" && "$bot" --seed 3 --quiet --record round.replay) > "$work/empty.out" ||
    { echo "FAIL: without a data folder:"; cat "$work/empty.out"; exit 1; }
grep -q ' 0 mismatched' "$work/empty.out" || { echo "FAIL: a round mismatched"; cat "$work/empty.out"; exit 1; }
[ "$(cd "$work/empty" && find . -type f)" = "./round.replay" ] || { echo "FAIL: files other than the replay"; exit 1; }
echo PASS
