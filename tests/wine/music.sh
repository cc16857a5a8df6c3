#!/usr/bin/env bash
# music.sh FOLDER DECODER MATCHER PREFIX WORKDIR: the packaged kobrlin.exe under Wine in Xvfb, its
# sound written by SDL's disk driver, left on the menu until about 3 s of music have been written,
# then closed as the system closes a window (Alt+F4). As on Linux, everything it wrote must be
# silence, then the track from its start at 130/255 of the reference decode (within one unit,
# at least 2 s of it), then silence.
set -u
folder=$1 decoder=$2 matcher=$3 prefix=$4 work=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-lib.sh"
folder=$(absolute "$folder")
decoder=$(absolute "$decoder")
matcher=$(absolute "$matcher")
work=$(absolute "$work")
enterWork
fail() { echo "FAIL: $*"; tail -5 game.err 2>/dev/null; exit 1; }

read -r rate channels < <("$decoder" kobrlin/data/music.ogg 60 reference.raw) || fail "reference decode failed"
[ "${rate:-} ${channels:-}" = "44100 2" ] || fail "the track is ${rate:-?} Hz with ${channels:-?} channels, not 44100 Hz stereo"
bytesPerSecond=$((rate * channels * 2))

cat >inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
wanted=$1
source "$KOBRLIN_TEST_LIB/window-steps.sh"
size() { stat -c %s kobrlin/out.raw 2>/dev/null || echo 0; }
firstSound() { cmp kobrlin/out.raw /dev/zero 2>/dev/null | sed -n 's/.* differ: byte \([0-9]*\),.*/\1/p'; }
# The pointer stays off the window, so that no button lights up and plays its sound.
xdotool mousemove 0 0
(cd kobrlin && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw wine kobrlin.exe >../game.out 2>../game.err
 echo $? >../exit.txt) &
awaitGameWindow
gameWindow >window.txt || exit 0
start=
for _ in $(seq 1 900); do
    start=$(firstSound)
    [ -n "$start" ] && [ $(($(size) - start)) -ge "$wanted" ] && break
    [ -f exit.txt ] && break
    sleep 0.1
done
echo "$(size) ${start:-none}" >written.txt
# The close request a window gets from the system: no button, no click sound.
id=$(gameWindow | awk '{print $1}' | head -1)
xdotool windowfocus "$id" 2>/dev/null
xdotool key alt+F4
for _ in $(seq 1 300); do [ -f exit.txt ] && break; sleep 0.1; done
[ -f exit.txt ] || echo 99 >exit.txt
INNER
chmod +x inner.sh
rm -f exit.txt
KOBRLIN_TEST_LIB="$here/../lib" inWine ./inner.sh $((bytesPerSecond * 3)) || fail "no 640x480 window appeared"
read -r written start <written.txt
[ "$start" != none ] || fail "no sound within 90 s of the window"
echo "written: $written bytes, the first sound at byte $((start - 1))"
[ "$(cat exit.txt)" = 0 ] || fail "exit status $(cat exit.txt) after Alt+F4"
"$matcher" kobrlin/out.raw reference.raw "$channels" "$rate" 2 || fail "the output does not play the music"
echo "PASS"
