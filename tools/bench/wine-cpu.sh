#!/usr/bin/env bash
# wine-cpu.sh [LINUX-BUILD] [WINDOWS-FOLDER] [SECONDS]: CPU use while a round plays, in one run
# under one Xvfb: the Linux build's kobrlin, then the packaged kobrlin.exe under Wine (the game's
# own process, and with Wine's server and its helper processes added).
#   defaults: build-bench, dist/windows/kobrlin (tools/cross/windows.sh), 10 s
# Needs xvfb, xdotool, x11-utils, wine.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build-bench}
folder=$(cd "${2:-$repo/dist/windows/kobrlin}" && pwd)
seconds=${3:-10}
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
hz=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# The processes of our Wine prefix: the game, the server and Wine's own services (Xvfb and
# this script carry the prefix's variable too, but run no Wine binary).
winePids() {
    for p in /proc/[0-9]*; do
        case "$(readlink "$p/exe" 2>/dev/null)" in */wine/*) ;; *) continue ;; esac
        { tr "\0" "\n" <"$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "${p#/proc/}"
    done
}
# The X server draws what either build presents: its share is counted beside each.
xserver=$(pgrep -f "^Xvfb $DISPLAY " | head -1 || true)
sumCpu() { local t=0 p; for p in "$@"; do t=$((t + $(cpu "$p"))); done; echo $t; }
percent() { echo "scale=1; 100 * ($2 - $1) / $hz / $seconds" | bc; }
window() { xwininfo -root -tree 2>/dev/null | grep '"Kobrlin!"' | grep -q 640x480; }
# START, then the up-kick stance so the round lasts.
startRound() {
    xdotool mousemove 372 324; sleep 0.3; xdotool mousemove 374 326; sleep 0.3; xdotool click 1; sleep 0.5
    for _ in 1 2 3 4; do xdotool key Right; sleep 0.1; done
    sleep 1
}

xdotool mousemove 0 0
SDL_AUDIODRIVER=dummy "$build/kobrlin" --lang cs 2>/dev/null & pid=$!
for _ in $(seq 1 100); do window && break; sleep 0.1; done
sleep 1
startRound
a=$(cpu $pid); xa=$(cpu "$xserver"); sleep "$seconds"; b=$(cpu $pid); xb=$(cpu "$xserver")
linux=$(percent $a $b)
echo "Linux build, round playing:           $linux % of a core (X server $(percent $xa $xb) %)"
kill -TERM $pid; wait $pid || true
sleep 1

xdotool mousemove 0 0
(cd kobrlin && SDL_AUDIODRIVER=dummy exec wine kobrlin.exe --lang cs >/dev/null 2>&1) & pid=$!
for _ in $(seq 1 600); do window && break; sleep 0.1; done
sleep 2
startRound
pids=$(winePids | sort -u)
a=$(cpu $pid); at=$(sumCpu $pids); xa=$(cpu "$xserver"); sleep "$seconds"
b=$(cpu $pid); bt=$(sumCpu $pids); xb=$(cpu "$xserver")
game=$(percent $a $b)
total=$(percent $at $bt)
echo "kobrlin.exe under Wine, the game:     $game % of a core (X server $(percent $xa $xb) %)"
echo "kobrlin.exe under Wine, with Wine's:  $total % of a core ($(wc -w <<<"$pids") processes)"
echo "ratio to Linux: $(echo "scale=2; $game / $linux" | bc) (game), $(echo "scale=2; $total / $linux" | bc) (with Wine's)"
xdotool key alt+F4
wait $pid || true
INNER
chmod +x "$work/measure.sh"
cd "$work"
xvfb-run -a -s '-screen 0 1024x768x24' ./measure.sh "$build" "$seconds"
