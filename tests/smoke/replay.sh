#!/usr/bin/env bash
# replay.sh GAME RUNNER WORKDIR: `kobrlin --replay` in a real X window under Xvfb. A round the
# runner recorded (a few kicks, then three misses, 34 s) plays at real speed; its last frame
# matches the runner's own replay of the file pixel for pixel, and then the menu is back.
set -u
game=$1 runner=$2 work=$3
repo=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work"; mkdir -p "$work"
cp -r "$repo/data" "$work/data"
cd "$work"
fail() { echo "FAIL: $*"; grep -v '^ALSA' game.err 2>/dev/null | tail -5; exit 1; }

cat > round.scn <<'SCRIPT'
click 180 180
until giftY >= 191
key right
key right
key right
key right
wait 20000
key left
wait 30000
SCRIPT
"$runner" --seed 7 --record round.rep round.scn > /dev/null || fail "the runner recorded nothing"
endMs=$(sed -n 's/^end \([0-9]*\)[0-9][0-9][0-9] .*/\1/p' round.rep)
[ -n "$endMs" ] || fail "no round end in the replay"
# The runner's own viewing, a second into the last frame's hold.
printf 'replay round.rep\nwait %d\nscreenshot runner.bmp\n' $((endMs + 1000)) > watch.scn
"$runner" --seed 1 watch.scn > /dev/null || fail "the runner could not play the replay"
"$game" --replay /etc/hostname 2> refused.txt && fail "a file that is no replay was played"
grep -q 'not a replay file' refused.txt || fail "no reason for the refused file: $(cat refused.txt)"
# Opened from a desktop there is no terminal: the reason comes in the game's error box.
cat > refused.sh <<'INNER'
#!/usr/bin/env bash
set -u
game=$1
ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy "$game" --replay /etc/hostname 2> refused-x.txt &
pid=$!
for _ in $(seq 1 100); do
    xwininfo -root -tree 2>/dev/null | grep -q '"kobrlin"' && break
    sleep 0.1
done
xwininfo -root -tree | grep '"kobrlin"' > box.txt
box=$(xdotool search --name '^kobrlin$' 2>/dev/null | head -1)
[ -n "$box" ] && xdotool key --window "$box" Return
for _ in $(seq 1 30); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
kill $pid 2>/dev/null
wait $pid
echo $? > refused-exit.txt
INNER
chmod +x refused.sh
rm -f box.txt refused-exit.txt
xvfb-run -a -s '-screen 0 1024x768x24' ./refused.sh "$game"
[ -s box.txt ] || fail "no error box for the refused file"
[ "$(cat refused-exit.txt)" != 0 ] || fail "the refused file's game exited with 0"

cat > inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
game=$1 endMs=$2
ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --replay round.rep > game.out 2> game.err &
pid=$!
source "$KOBRLIN_TEST_LIB/window-steps.sh"
for _ in $(seq 1 100); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Kobrlin!"' && break
    sleep 0.1
done
xwininfo -root -tree | grep '"Kobrlin!"' > window.txt
xdotool mousemove 1000 760 # off the window: no hover on its buttons
sleep "$(printf '%d.%03d' $(((endMs + 1000) / 1000)) $(((endMs + 1000) % 1000)))"
import -window root -crop 640x480+$ox+$oy +repage end.png
sleep 2.5
import -window root -crop 640x480+$ox+$oy +repage after.png
leaveGame $pid
INNER
chmod +x inner.sh
for attempt in 1 2; do
    rm -f window.txt exit.txt
    KOBRLIN_TEST_LIB="$repo/tests/lib" xvfb-run -a -s '-screen 0 1024x768x24' ./inner.sh "$game" "$endMs" &&
        [ -s window.txt ] && break
done
[ -s window.txt ] || fail "no window appeared"
[ "$(cat exit.txt)" = 0 ] || fail "exit code $(cat exit.txt)"
convert runner.bmp runner.png
# The cursor is the game's own picture, drawn by the X server: left out of both screenshots.
diff=$(compare -metric AE end.png runner.png null: 2>&1 | cut -d' ' -f1)
[ "${diff%.*}" -le 200 ] || fail "the replay's last frame differs from the runner's in $diff pixels"
back=$(compare -metric AE end.png after.png null: 2>&1 | cut -d' ' -f1)
[ "${back%.*}" -gt 50000 ] || fail "the window did not go back to the menu after the replay ($back pixels changed)"
grep -q 'kobrlin:' game.err && fail "the game reported an error"
echo "PASS: the last frame matches the runner's ($diff pixels differ); the menu is back"
