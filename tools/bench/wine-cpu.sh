#!/usr/bin/env bash
# wine-cpu.sh [LINUX-BUILD] [WINDOWS-FOLDER] [SECONDS]: CPU use while a round plays, the Linux
# build's kobrlin and the packaged kobrlin.exe under Wine side by side in one Xvfb, each playing a
# round over the same seconds (so that whatever else loads the machine weighs on both): the
# game's own process, and under Wine also with Wine's server and its helper processes added.
#   defaults: build-bench, dist/windows/kobrlin (tools/cross/windows.sh), 6 s (the rounds end
#   after about ten: nobody kicks the gifts, and three misses end a round)
#   KOBRLIN_BENCH_SHOT=FILE keeps a screenshot of both windows at the end of the seconds measured.
# Needs xvfb, xdotool, x11-utils, wine.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build-bench}
folder=$(cd "${2:-$repo/dist/windows/kobrlin}" && pwd)
seconds=${3:-6}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target kobrlin >/dev/null
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
cp -r "$repo/data" "$work/data"
cp -r "$folder" "$work/kobrlin"
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
echo "making a Wine prefix..."
xvfb-run -a wineboot -i >/dev/null 2>&1
wineserver -w

cat >"$work/measure.sh" <<'INNER'
#!/usr/bin/env bash
set -eu
build=$1 seconds=$2
# CPU nanoseconds of a process's threads (the scheduler's count: clock ticks are too coarse for
# a few per cent of a core over a few seconds).
cpu() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d\n", ns}'; }
# The processes of our Wine prefix: the game, the server and Wine's own services (Xvfb and
# this script carry the prefix's variable too, but run no Wine binary).
winePids() {
    for p in /proc/[0-9]*; do
        case "$(readlink "$p/exe" 2>/dev/null)" in */wine/*) ;; *) continue ;; esac
        { tr "\0" "\n" <"$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "${p#/proc/}"
    done
}
sumCpu() { local t=0 p; for p in "$@"; do t=$((t + $(cpu "$p"))); done; echo $t; }
percent() { echo "scale=2; 100 * ($2 - $1) / 1000000000 / $seconds" | bc; }
# The game's window of a process, once it shows at 640x480.
gameWindow() {
    local w
    for w in $(xdotool search --name '^Kobrlin!$' 2>/dev/null); do
        [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$1" ] || continue
        xwininfo -id "$w" 2>/dev/null | grep -q 'Width: 640' && { echo "$w"; return 0; }
    done
    return 1
}
# START, then the up-kick stance so the round lasts. The window is at (X, 0); with no window
# manager the keys go to the window under the pointer.
startRound() {
    local x=$1
    xdotool mousemove $((x + 180)) 180; sleep 0.3; xdotool mousemove $((x + 182)) 182; sleep 0.3
    xdotool click 1; sleep 0.5
    for _ in 1 2 3 4; do xdotool key Right; sleep 0.1; done
}

xdotool mousemove 0 0
SDL_AUDIODRIVER=dummy "$build/kobrlin" --lang cs 2>/dev/null & linux=$!
(cd kobrlin && SDL_AUDIODRIVER=dummy exec wine kobrlin.exe --lang cs >/dev/null 2>&1) & windows=$!
for _ in $(seq 1 600); do
    lw=$(gameWindow $linux || true) ww=$(gameWindow $windows || true)
    [ -n "$lw" ] && [ -n "$ww" ] && break
    sleep 0.1
done
[ -n "$lw" ] && [ -n "$ww" ] || { echo "wine-cpu.sh: the two windows did not appear" >&2; exit 1; }
# Side by side, then a round in each, measured at once: a round nobody kicks in ends after about
# ten seconds (the Windows one starts first, being the slower to settle).
xdotool windowmove --sync "$lw" 0 0 2>/dev/null || xdotool windowmove "$lw" 0 0
xdotool windowmove --sync "$ww" 700 0 2>/dev/null || xdotool windowmove "$ww" 700 0
sleep 2
xserver=$(pgrep -f "^Xvfb $DISPLAY " | head -1 || true)
pids=$(winePids | sort -u)
startRound 700
startRound 0
xdotool mousemove 660 500
sleep 0.3
la=$(cpu $linux); wa=$(cpu $windows); ta=$(sumCpu $pids); xa=$(cpu "$xserver")
sleep "$seconds"
lb=$(cpu $linux); wb=$(cpu $windows); tb=$(sumCpu $pids); xb=$(cpu "$xserver")
l=$(percent $la $lb) g=$(percent $wa $wb) t=$(percent $ta $tb)
echo "over the same $seconds s (X server, drawing both: $(percent $xa $xb) %):"
echo "Linux build, round playing:           $l % of a core"
echo "kobrlin.exe under Wine, the game:     $g % of a core"
echo "kobrlin.exe under Wine, with Wine's:  $t % of a core ($(wc -w <<<"$pids") processes)"
echo "ratio to Linux: $(echo "scale=2; $g / $l" | bc) (game), $(echo "scale=2; $t / $l" | bc) (with Wine's)"
[ -z "${KOBRLIN_BENCH_SHOT:-}" ] || import -window root "$KOBRLIN_BENCH_SHOT"
kill -TERM $linux $windows 2>/dev/null || true
wait $linux $windows || true
INNER
chmod +x "$work/measure.sh"
cd "$work"
xvfb-run -a -s '-screen 0 1400x600x24' ./measure.sh "$build" "$seconds"
