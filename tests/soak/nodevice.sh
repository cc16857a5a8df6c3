#!/usr/bin/env bash
# nodevice.sh GAME WORKDIR DRIVER: the game in a real X window (Xvfb) with SDL_AUDIODRIVER set
# to DRIVER, one that opens no device. START begins a round, which plays for a few seconds;
# the in-game EXIT and the menu's EXIT close the game. It must exit 0 with no error of its own.
set -u
game=$1 work=$2 driver=$3
repo=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work"; mkdir -p "$work"
cp -r "$repo/data" "$work/data"
cd "$work"
fail() { echo "FAIL ($driver): $*"; grep -v '^ALSA' game.err | tail -5; exit 1; }

cat > inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
game=$1 driver=$2
# Leak checking is off here: on these drivers' failure paths libdbus and audio libraries SDL
# loads and unloads again leave blocks behind (1 kB, never our frames); the soak checks the
# game's own leaks in-process.
ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=$driver "$game" > game.out 2> game.err &
pid=$!
for _ in $(seq 1 100); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Kobrlin!"' && break
    sleep 0.1
done
sleep 1
ox=192 oy=144 # the window is centred on the 1024x768 screen
xdotool mousemove $((ox + 180)) $((oy + 180)); sleep 0.3
xdotool mousemove $((ox + 182)) $((oy + 182)); sleep 0.3
xdotool click 1; sleep 1
import -window root start.png
sleep 4 # long enough for the first gift to fall past Santa
import -window root later.png
xdotool mousemove $((ox + 560)) $((oy + 458)); sleep 0.3
xdotool mousemove $((ox + 562)) $((oy + 460)); sleep 0.3
xdotool click 1; sleep 0.8
xdotool mousemove $((ox + 180)) $((oy + 340)); sleep 0.3
xdotool mousemove $((ox + 182)) $((oy + 342)); sleep 0.3
xdotool click 1
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then kill -9 $pid; echo 99 > exit.txt; exit 0; fi
wait $pid; echo $? > exit.txt
INNER
chmod +x inner.sh
xvfb-run -a -s '-screen 0 1024x768x24' ./inner.sh "$game" "$driver" || fail "xvfb-run failed"

[ "$(cat exit.txt)" = 0 ] || fail "exit code $(cat exit.txt)"
grep -q 'kobrlin:' game.err && fail "the game reported an error"
grep -qE 'Sanitizer|runtime error' game.err && fail "sanitizer report"
# The round runs: the playfield (its gift and clock) changes between the two shots.
diff=$(compare -metric AE start.png later.png null: 2>&1 | cut -d' ' -f1)
[ "${diff%.*}" -gt 100 ] || fail "the round did not move (only $diff pixels changed)"
echo "PASS ($driver): $diff pixels changed during the round"
