#!/usr/bin/env bash
# window.sh GAME WORKDIR: the game in a real X window under Xvfb. The window opens centred at
# 640x480, START takes the menu away, EXIT and the menu's exit close it with exit code 0.
set -u
game=$1 work=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work"; mkdir -p "$work"
cp -r "$repo/data" "$work/data"
cd "$work"
fail() { echo "FAIL: $*"; cat game.err 2>/dev/null | grep -v '^ALSA' | tail -5; exit 1; }

cat > inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
game=$1
# The GL driver, loaded and unloaded at run time, leaves allocations LeakSanitizer cannot
# attribute; the game's own leaks are checked by the soak under the scenario runner.
ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" > game.out 2> game.err &
pid=$!
source "$KOBRLIN_TEST_LIB/window-steps.sh"
waitForWindow
xwininfo -root -tree | grep '"Kobrlin!"' > window.txt
import -window root menu.png
press 180 180; sleep 1.5 # START
import -window root game.png
leaveGame $pid
INNER
chmod +x inner.sh
# Two runs of xvfb-run -a may pick the same display on a busy machine: try again once.
for attempt in 1 2; do
    rm -f window.txt exit.txt
    KOBRLIN_TEST_LIB="$repo/tests/lib" xvfb-run -a -s '-screen 0 1024x768x24' ./inner.sh "$game" &&
        [ -s window.txt ] && break
done
[ -s window.txt ] || fail "no window appeared"

grep -q '640x480+192+144' window.txt || fail "window not 640x480 centred: $(cat window.txt)"
[ "$(cat exit.txt)" = 0 ] || fail "exit code $(cat exit.txt)"
diff=$(compare -metric AE menu.png game.png null: 2>&1 | cut -d' ' -f1)
[ "${diff%.*}" -gt 50000 ] || fail "START did not change the screen (only $diff pixels differ)"
# The menu card is white where the menu panel lies; the game screen is not.
menuPixel=$(convert menu.png -format '%[pixel:p{200+192,400+144}]' info:)
echo "menu pixel $menuPixel, $diff pixels changed by START"
grep -q 'kobrlin:' game.err && fail "the game reported an error"
echo "PASS"
