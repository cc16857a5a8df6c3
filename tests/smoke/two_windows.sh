#!/usr/bin/env bash
# two_windows.sh GAME WORKDIR: two copies of the game in real X windows under Xvfb, on one data
# folder with a full top ten (1.7 MB), START pressed in both in the same moment; each round, lost
# by three misses, enters the top ten as it ends. Three times: both rounds are kept every time, and
# neither window shows a message.
set -u
game=$(realpath "$1") work=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work"; mkdir -p "$work"
cd "$work"
fail() { echo "FAIL: $*"; tail -5 game-*.err 2>/dev/null; exit 1; }

# A full table of old rounds below any score a round can make, as the game writes it.
python3 - > full-top-ten.dat <<'PY'
import sys, zlib
out = b"kobrlin-top-ten 1\nrounds 10\n"
for i in range(10):
    name, replay = b"Star %d" % i, b"r" * 170000
    out += b"round %d 2026-12-24 %d %d\n" % (-1 - i, len(name), len(replay)) + name + b"\n" + replay + b"\n"
sys.stdout.buffer.write(out + b"check %08x\n" % zlib.crc32(out))
PY

cat > inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
game=$1 rep=$2
source "$KOBRLIN_TEST_LIB/window-steps.sh"
pids=()
for i in 0 1; do
    XDG_CONFIG_HOME=$PWD/config-$i ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        "$game" > "game-$i.out" 2> "game-$i.err" &
    pids+=($!)
    for _ in $(seq 1 100); do
        [ "$(xdotool search --name '^Kobrlin!$' 2>/dev/null | wc -l)" -gt "$i" ] && break
        sleep 0.1
    done
done
sleep 1
# Side by side: the first at the left edge, the second beside it.
x=0
for w in $(xdotool search --name '^Kobrlin!$'); do
    xdotool windowmove "$w" "$x" 0
    x=$((x + 650))
done
sleep 0.5
# Hover START in both, then click both within a few milliseconds.
for left in 0 650; do xdotool mousemove $((left + 180)) 180; sleep 0.3; xdotool mousemove $((left + 182)) 182; sleep 0.3; done
xdotool mousemove 182 182 click 1 mousemove 832 182 click 1
# Both rounds end by themselves: two rows of today in the table.
for _ in $(seq 1 600); do
    [ "$(grep -ac '^round 0 ' data/top-ten.dat)" -ge 2 ] && break
    sleep 0.1
done
sleep 0.5
kill "${pids[@]}" 2>/dev/null
wait
grep -ac '^round 0 ' data/top-ten.dat > rounds-$rep.txt
INNER
chmod +x inner.sh

for rep in 1 2 3; do
    rm -rf data; cp -r "$repo/data" data
    printf '99999\r\nSanta\r\n' > data/data.dat # no round reaches it
    cp full-top-ten.dat data/top-ten.dat
    for attempt in 1 2; do
        rm -f "rounds-$rep.txt"
        KOBRLIN_TEST_LIB="$repo/tests/lib" xvfb-run -a -s '-screen 0 1300x500x24' ./inner.sh "$game" "$rep" &&
            [ -s "rounds-$rep.txt" ] && break
    done
    [ -s "rounds-$rep.txt" ] || fail "the windows did not run"
    kept=$(cat "rounds-$rep.txt")
    echo "repetition $rep: $kept of 2 rounds kept"
    [ "$kept" = 2 ] || fail "a round was lost"
    grep -h 'kobrlin:' game-*.err | grep -v 'settings:' && fail "a window showed a message"
done
echo "PASS"
