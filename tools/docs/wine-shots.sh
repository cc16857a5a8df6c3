#!/usr/bin/env bash
# wine-shots.sh FOLDER PREFIX WORKDIR: the packaged kobrlin.exe (FOLDER) under Wine in Xvfb, for the
# pictures of docs/windows.md (tools/docs/screenshots.sh crops them to the window):
#   WORKDIR/round-en.png   the English round just started, the pointer on the score's hint
#   WORKDIR/over-cs.png    the Czech game-over dialog with a name typed
# PREFIX is a Wine prefix made by tests/wine/prefix.sh.
set -u
folder=$1 prefix=$2 work=$3
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/tests/wine/wine-lib.sh"
folder=$(absolute "$folder")
work=$(absolute "$work")
enterWork
# A record any round beats, so that the round's end asks for a name.
printf -- '-99999\r\nNikdo\r\n' >kobrlin/data/data.dat

cat >inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
source "$KOBRLIN_TEST_LIB/window-steps.sh"
start() {
    rm -f exit.txt
    (cd kobrlin && SDL_AUDIODRIVER=dummy wine kobrlin.exe "$@" >>../game.out 2>>../game.err; echo $? >../exit.txt) &
    awaitGameWindow
}
stop() { wineserver -k; for _ in $(seq 1 50); do [ -f exit.txt ] && break; sleep 0.1; done; }
xdotool mousemove 0 0
start --lang en || exit 0
gameWindow >window.txt
sleep 2
press 180 180 # START
xdotool mousemove $((ox + 265)) $((oy + 460))
sleep 1.5
import -window root round-en.png
stop
start --lang cs || exit 0
sleep 2
press 180 180
# Santa faces nowhere a gift goes: three misses end the round and the dialog's blue frame appears.
for _ in $(seq 1 90); do
    import -window root over.png
    [ "$(convert over.png -format '%[pixel:p{320,294}]' info:)" = "srgb(0,128,192)" ] && break
    sleep 1
done
sleep 1
xdotool mousemove $((ox + 300)) $((oy + 255)) click 1
sleep 0.5
for _ in 1 2 3 4 5 6; do xdotool key BackSpace; sleep 0.1; done
xdotool type --delay 120 "Wine Santa"
sleep 0.5
import -window root over-cs.png
stop
INNER
chmod +x inner.sh
KOBRLIN_TEST_LIB="$repo/tests/lib" inWine ./inner.sh || { echo "wine-shots.sh: no window under Wine" >&2; exit 1; }
for f in round-en.png over-cs.png; do
    [ -s "$f" ] || { echo "wine-shots.sh: no $f ($(tail -3 game.err 2>/dev/null))" >&2; exit 1; }
done
