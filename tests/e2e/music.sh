#!/usr/bin/env bash
# music.sh GAME DECODER MATCHER WORKDIR: the real game in a real X window under Xvfb, its sound
# written by SDL's disk driver, left on the menu until about 3 s of music have been written,
# closed with SIGTERM. Everything it wrote must be silence, then the track from its start at
# 130/255 of the reference decode (within one unit, at least 2 s of it), then silence.
set -u
game=$1 decoder=$2 matcher=$3 work=$4
repo=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work"; mkdir -p "$work"
cp -r "$repo/data" "$work/data"
cd "$work"
fail() { echo "FAIL: $*"; grep -v '^ALSA' game.err 2>/dev/null | tail -20; exit 1; }

read -r rate channels < <("$decoder" data/music.ogg 60 reference.raw) || fail "reference decode failed"
[ -n "${channels:-}" ] || fail "reference decode failed"
# The game asks for 44100 Hz stereo 16-bit, which the disk driver grants; a track of the same
# rate and channels reaches it sample for sample.
[ "$rate $channels" = "44100 2" ] || fail "the track is $rate Hz with $channels channels, not 44100 Hz stereo"
bytesPerSecond=$((rate * channels * 2))
echo "track: $rate Hz, $channels channels; expecting $bytesPerSecond bytes of output a second"

cat > inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
game=$1 wanted=$2
now() { date +%s.%N; }
size() { stat -c %s out.raw 2>/dev/null || echo 0; }
# No window manager: the centred window takes the focus by itself. The pointer stays in the
# screen's corner, off the window, so that no button lights up and plays its sound.
for _ in $(seq 1 100); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
xdotool mousemove 0 0
# The GL driver, loaded and unloaded at run time, leaves allocations LeakSanitizer cannot
# attribute; the game's own leaks are checked by the soak under the scenario runner.
# X11 only: with the display gone, SDL would fall back to an offscreen window that never
# takes the focus.
ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw "$game" > game.out 2> game.err &
pid=$!
# Start-up under the sanitizers on a busy machine can take a while.
for _ in $(seq 1 600); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Kobrlin!"' && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
xwininfo -root -tree 2>/dev/null | grep '"Kobrlin!"' > window.txt
# The device runs before the window is first activated, which starts the music: wait for the
# first sound, then for the bytes after it (the disk driver writes in real time, or slower on a
# loaded machine).
t0=$(now) s0=$(size)
firstSound() { cmp out.raw /dev/zero 2>/dev/null | sed -n 's/.* differ: byte \([0-9]*\),.*/\1/p'; }
start=
for _ in $(seq 1 600); do
    start=$(firstSound)
    [ -n "$start" ] && [ $(($(size) - start)) -ge "$wanted" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
echo "$t0 $s0 $(now) $(size) ${start:-none}" > written.txt
kill -TERM $pid 2>/dev/null
for _ in $(seq 1 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then kill -9 $pid; echo 99 > exit.txt; exit 0; fi
wait $pid; echo $? > exit.txt
INNER
chmod +x inner.sh
# Other tests start Xvfb servers too, and two that pick the same free display number at once
# leave one of them without a display: try again then.
for attempt in 1 2 3; do
    rm -f out.raw game.out game.err window.txt exit.txt written.txt xvfb.err
    xvfb-run -a -e xvfb.err -s '-screen 0 1024x768x24' ./inner.sh "$game" $((bytesPerSecond * 3)) ||
        fail "xvfb-run failed: $(tail -3 xvfb.err)"
    [ -s window.txt ] && break
    echo "attempt $attempt: no window appeared; $(grep -v '^ALSA' game.err | tail -2)"
done
[ -s window.txt ] || fail "no window appeared"
[ "$(cat exit.txt)" = 0 ] || fail "exit code $(cat exit.txt) after SIGTERM"
grep -q 'kobrlin:' game.err && fail "the game reported an error"
[ -s out.raw ] || fail "the disk driver wrote nothing"

# The pace of writing rules out another channel count or sample size (half or twice the
# bytes); the samples below rule out the rest. A loaded machine writes a little slower.
read -r t0 s0 t1 s1 start < written.txt
[ "$start" != none ] || fail "no sound within a minute of the window"
measured=$(awk -v t0="$t0" -v s0="$s0" -v t1="$t1" -v s1="$s1" 'BEGIN { printf "%.0f", (s1 - s0) / (t1 - t0) }')
echo "written: $s1 bytes, the first sound at byte $((start - 1)); $measured bytes a second over the $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }') s since the window appeared"
[ "$measured" -ge $((bytesPerSecond * 7 / 10)) ] && [ "$measured" -le $((bytesPerSecond * 13 / 10)) ] ||
    fail "output written at $measured bytes a second, not about $bytesPerSecond"

"$matcher" out.raw reference.raw "$channels" "$rate" 2 || fail "the output does not play the music"
