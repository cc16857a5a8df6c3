#!/usr/bin/env bash
# window_sizes.sh GAME WORKDIR: F11 and F10 in a real X window under Xvfb with no window manager,
# on a 1280x800 screen: F11 covers the screen with the picture centred in it and a second F11
# gives the 640x480 window back; F10, where twice the size does not fit, gives the largest size
# that does, and a second F10 the 640x480 window again.
set -u
game=$1 work=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work"; mkdir -p "$work"
cp -r "$repo/data" "$work/data"
cd "$work"
fail() { echo "FAIL: $*"; grep -v '^ALSA' game.err 2>/dev/null | tail -5; exit 1; }

cat > inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
game=$1
ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" > game.out 2> game.err &
pid=$!
source "$KOBRLIN_TEST_LIB/window-steps.sh"
ox=320 oy=160
geometry() { xwininfo -root -tree | grep '"Kobrlin!"' | grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' | head -1; }
waitForWindow
geometry > windowed.txt
import -window root -crop 640x480+320+160 windowed.png
key() { xdotool mousemove $((ox + 600)) $((oy + 20)); xdotool key "$1"; sleep 1; }
key F11
geometry > full.txt
import -window root -crop 640x480+320+160 full.png
key F11
geometry > back.txt
key F10
geometry > fitted.txt
key F10
geometry > fitted-back.txt
leaveGame $pid
INNER
chmod +x inner.sh
for attempt in 1 2; do
    rm -f windowed.txt exit.txt
    KOBRLIN_TEST_LIB="$repo/tests/lib" xvfb-run -a -s '-screen 0 1280x800x24' ./inner.sh "$game" &&
        [ -s windowed.txt ] && break
done
[ -s windowed.txt ] || fail "no window appeared"
echo "windowed $(cat windowed.txt), F11 $(cat full.txt), F11 $(cat back.txt), F10 $(cat fitted.txt), F10 $(cat fitted-back.txt)"
[ "$(cat windowed.txt)" = 640x480+320+160 ] || fail "window not 640x480 centred"
[ "$(cat full.txt)" = 1280x800+0+0 ] || fail "F11 did not cover the screen"
# The picture in the middle of the covered screen, where the window stood.
diff=$(compare -metric AE -fuzz 2% windowed.png full.png null: 2>&1 | cut -d' ' -f1)
[ "${diff%.*}" -lt 20000 ] || fail "the fullscreen picture is not centred ($diff pixels differ)"
[ "$(cat back.txt)" = 640x480+320+160 ] || fail "a second F11 did not give the window back"
size=$(cut -d+ -f1 fitted.txt)
w=${size%x*} h=${size#*x}
[ "$w" -gt 640 ] && [ "$w" -le 1280 ] && [ "$h" -gt 480 ] && [ "$h" -le 800 ] || fail "F10 did not make the window larger"
[ "$(cat fitted-back.txt)" = 640x480+320+160 ] || fail "a second F10 did not give 640x480 back"
[ "$(cat exit.txt)" = 0 ] || fail "exit code $(cat exit.txt)"
echo PASS
