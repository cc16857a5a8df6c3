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
source "$KOBRLIN_TEST_LIB/window-steps.sh"
waitForWindow
press 180 180; sleep 1 # START
import -window root start.png
sleep 4 # long enough for the first gift to fall past Santa
import -window root later.png
leaveGame $pid
INNER
chmod +x inner.sh
play() {
    KOBRLIN_TEST_LIB="$repo/tests/lib" xvfb-run -a -s '-screen 0 1024x768x24' ./inner.sh "$game" "$driver" ||
        fail "xvfb-run failed"
}
play
# Under a heavily loaded machine Xlib sometimes kills the game with a BadWindow error from SDL's
# X11 code (seen only under load): one more try.
if [ "$(cat exit.txt)" != 0 ] && grep -q 'X Error of failed request' game.err; then
    echo "retrying once after an X error:"
    grep -v '^ALSA' game.err | grep -A4 'X Error'
    play
fi

[ "$(cat exit.txt)" = 0 ] || fail "exit code $(cat exit.txt)"
grep -q 'kobrlin:' game.err && fail "the game reported an error"
grep -qE 'Sanitizer|runtime error' game.err && fail "sanitizer report"
# The round runs: the playfield (its gift and clock) changes between the two shots.
diff=$(compare -metric AE start.png later.png null: 2>&1 | cut -d' ' -f1)
[ "${diff%.*}" -gt 100 ] || fail "the round did not move (only $diff pixels changed)"
echo "PASS ($driver): $diff pixels changed during the round"
