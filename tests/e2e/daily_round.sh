#!/usr/bin/env bash
# daily_round.sh GAME SCORES WORKDIR [LANG]: the real game in an X window under Xvfb with
# settings.ini pointing at a real kobrlin-scores on 127.0.0.1 (SQLite). The menu's day's round
# (the button beside START) is played: the first round of the day is on the day's board under
# the name typed; the menu then says the ranked try is used, and the next day's round is
# practice that never reaches the server. The high-score panel's card turns to the day's board.
# Screenshots (menu.png, used.png, board.png) stay in WORKDIR.
set -u
game=$1 scores=$2 work=$3 lang=${4:-cs}
repo=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work"; mkdir -p "$work/config/kobrlin"
cp -r "$repo/data" "$work/data"
cd "$work"
printf -- '-1\r\nnikdo\r\n' > data/data.dat # any score is a record: the dialog asks for a name
server=
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; wait 2>/dev/null; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; grep -v '^ALSA' game.err 2>/dev/null | tail -5; tail -5 scores.log 2>/dev/null; exit 1; }

source "$repo/tests/lib/score-server.sh"
startScoreServer "$scores"

cat > inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
game=$1 lang=$2
ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$PWD/config" \
    "$game" --lang "$lang" > game.out 2> game.err &
pid=$!
source "$KOBRLIN_TEST_LIB/window-steps.sh"
# dailyRound NAME: the day's round; Santa faces no house, three misses end it; NAME saved (or,
# with no record, the dialog left with Return).
dailyRound() {
    press 70 185
    xdotool mousemove 1000 760
    xdotool key Right; sleep 0.3; xdotool key Left
    for _ in $(seq 1 60); do
        sleep 0.5
        [ "$(import -window root -crop 1x1+$((ox + 300))+$((oy + 205)) -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')" = '#FFFFFF' ] && break
    done
    sleep 0.5
    [ -n "$1" ] && xdotool type --delay 80 "$1"
    xdotool key Return
}
waitForWindow
xwininfo -root -tree | grep '"Kobrlin!"' > window.txt
sleep 1 # the day's token comes
xdotool mousemove $((ox + 70)) $((oy + 185)); sleep 0.5
import -window root -crop 640x480+$ox+$oy +repage menu.png
dailyRound Denni
for _ in $(seq 1 50); do grep -q 'score server:' game.err && break; sleep 0.1; done
sleep 0.5
import -window root -crop 640x480+$ox+$oy +repage used.png
dailyRound ""
sleep 1
# The high-score panel, its card turned to the day's board.
press 180 265; sleep 1
xdotool mousemove $((ox + 170)) $((oy + 392)); sleep 0.3; xdotool click 1; sleep 0.5
import -window root -crop 640x480+$ox+$oy +repage board.png
press 180 265; sleep 0.5
leaveGame $pid
INNER
chmod +x inner.sh
for attempt in 1 2; do
    rm -f window.txt exit.txt
    KOBRLIN_TEST_LIB="$repo/tests/lib" xvfb-run -a -s '-screen 0 1024x768x24' ./inner.sh "$game" "$lang" &&
        [ -s window.txt ] && break
done
[ -s window.txt ] || fail "no window appeared"
[ "$(cat exit.txt)" = 0 ] || fail "exit code $(cat exit.txt)"

board=$(curl -sf "http://127.0.0.1:$port/api/v1/daily?name=Denni") || fail "GET /api/v1/daily failed"
[ "$(jq '.rounds | length' <<< "$board")" = 1 ] || fail "the day's board holds other than one round: $board"
[ "$(jq -r '.rounds[0].name' <<< "$board")" = Denni ] || fail "the day's board's name: $board"
[ "$(jq -r '.player.rank' <<< "$board")" = 1 ] || fail "the player's own place: $board"
sent=$(grep -c 'POST /api/v1/rounds' scores.log)
[ "$sent" = 1 ] || fail "$sent rounds reached the server; the practice round must not"
grep -q 'score server: round accepted' game.err || fail "the game did not hear its day's round accepted"
# The menu's lines changed from the free try to the used one.
line=$(compare -metric AE -extract 280x30+8+134 used.png menu.png null: 2>&1 | cut -d' ' -f1)
[ "${line%.*}" -gt 100 ] || fail "the menu's day lines did not change after the ranked round ($line pixels)"
echo "PASS: the day's round is on the day's board once; the practice round stayed home"
