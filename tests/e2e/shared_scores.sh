#!/usr/bin/env bash
# shared_scores.sh GAME SCORES WORKDIR: the real game in an X window under Xvfb with settings.ini
# pointing at a real kobrlin-scores on 127.0.0.1 (SQLite, a fresh secret). A short round is
# played with the arrow keys (three misses end it), the record saved with a name; the round
# is then on the shared table under that name with the score the game saved, and the menu says
# where it stands; S copies the round's share (its text and its watch link) to the clipboard.
# With the server killed, the next round plays and saves its record as ever.
set -u
game=$1 scores=$2 work=$3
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
echo "$server" > server.pid

cat > inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
game=$1
ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$PWD/config" \
    "$game" --lang cs > game.out 2> game.err &
pid=$!
source "$KOBRLIN_TEST_LIB/window-steps.sh"
# shortRound NAME SHOT: START; Santa turns away and back, then stands facing no house, so that
# three misses end the round in about 11 s (the dialog is up when its white card covers the
# square's cobbles); the record is saved under NAME; SHOT is the dialog.
shortRound() {
    press 180 180
    xdotool mousemove 1000 760
    xdotool key Right; sleep 0.3; xdotool key Left
    for _ in $(seq 1 60); do
        sleep 0.5
        [ "$(import -window root -crop 1x1+$((ox + 300))+$((oy + 205)) -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')" = '#FFFFFF' ] && break
    done
    sleep 0.5
    import -window root -crop 640x480+$ox+$oy +repage "$2"
    xdotool type --delay 80 "$1"
    xdotool key Return
}
waitForWindow
xwininfo -root -tree | grep '"Kobrlin!"' > window.txt
shortRound Tester dialog.png
for _ in $(seq 1 50); do grep -q 'score server:' game.err && break; sleep 0.1; done
sleep 0.5
import -window root -crop 640x480+$ox+$oy +repage news.png
cp data/data.dat first.dat
# S: the share to the clipboard, the line saying so.
xdotool key s; sleep 0.5
xclip -o -selection clipboard > shared.txt 2> /dev/null
import -window root -crop 640x480+$ox+$oy +repage shared.png
# The high-score panel with the shared top ten beside it, to look at.
press 180 265; sleep 1
import -window root -crop 640x480+$ox+$oy +repage panel.png
press 180 265; sleep 0.5
# The server goes away: the next round plays and saves as ever, and the menu says so in one line.
kill "$(cat server.pid)"
shortRound Druhy dialog2.png
for _ in $(seq 1 100); do grep -q 'score server: round not sent' game.err && break; sleep 0.1; done
sleep 0.5
import -window root -crop 640x480+$ox+$oy +repage news2.png
leaveGame $pid
INNER
chmod +x inner.sh
for attempt in 1 2; do
    rm -f window.txt exit.txt
    KOBRLIN_TEST_LIB="$repo/tests/lib" xvfb-run -a -s '-screen 0 1024x768x24' ./inner.sh "$game" &&
        [ -s window.txt ] && break
done
[ -s window.txt ] || fail "no window appeared"
[ "$(cat exit.txt)" = 0 ] || fail "exit code $(cat exit.txt)"

saved=$(head -n 1 first.dat | tr -d '\r')
[ "$(sed -n 2p first.dat | tr -d '\r')" = Tester ] || fail "the local record was not saved: $(cat -v first.dat)"
grep -q "score server: round accepted, score $saved, rank 1\$" game.err ||
    fail "the game did not hear its round accepted with score $saved"
[ "$(sed -n 2p data/data.dat | tr -d '\r')" = Druhy ] || fail "without the server the record was not saved: $(cat -v data/data.dat)"
grep -q 'score server: round not sent' game.err || fail "the game did not hear that the server was gone"
# The table as the first round left it, from the server started again on the same database.
KOBRLIN_SCORES_SECRET="$(head -c 32 /dev/urandom | base64)" \
    "$scores" --db scores.sqlite --listen 127.0.0.1:0 --port-file port2.txt 2>> scores.log &
server=$!
for _ in $(seq 1 100); do [ -s port2.txt ] && break; sleep 0.1; done
port=$(cat port2.txt)
top=$(curl -sf "http://127.0.0.1:$port/api/v1/top?n=10") || fail "GET /api/v1/top failed"
[ "$(jq length <<< "$top")" = 1 ] || fail "the table holds $(jq length <<< "$top") rounds: $top"
[ "$(jq -r '.[0].name' <<< "$top")" = Tester ] || fail "the table's name: $top"
[ "$(jq -r '.[0].score' <<< "$top")" = "$saved" ] || fail "the table's score is not the game's $saved: $top"
# The menu's one line: accepted first, unreachable after.
line=$(compare -metric AE -extract 160x30+150+374 news2.png news.png null: 2>&1 | cut -d' ' -f1)
[ "${line%.*}" -gt 100 ] || fail "the menu's line did not change from accepted to unreachable ($line pixels)"
grep -q 'POST /api/v1/rounds 201' scores.log || fail "the server logged no accepted round"
# The share: the game, the score, and the link that watches the round on the server's page.
id=$(jq -r '.[0].id' <<< "$top")
head -n 1 shared.txt | grep -q '^Kobrlin! [0-9-]*$' || fail "the clipboard holds no share: $(cat shared.txt)"
grep -q "^skóre $saved · životy [0-3]\$" shared.txt || fail "the share's score is not the game's $saved: $(cat shared.txt)"
[ "$(tail -n 1 shared.txt)" = "http://127.0.0.1:$(cat port.txt)/#round=$id" ] ||
    fail "the share's link does not watch round $id: $(cat shared.txt)"
line=$(compare -metric AE -extract 260x30+100+374 shared.png news.png null: 2>&1 | cut -d' ' -f1)
[ "${line%.*}" -gt 100 ] || fail "the menu did not say the link was copied ($line pixels)"
echo "PASS: the round (score $saved) is first on the shared table; the next, with the server gone, saved locally"
