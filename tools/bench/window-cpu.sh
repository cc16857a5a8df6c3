#!/usr/bin/env bash
# window-cpu.sh [BUILD_DIR] [SECONDS]: CPU use of the game in a real window under Xvfb (on the
# menu, and while a round plays) beside an empty SDL loop presenting a 425x296 texture with
# vsync, measured in one run. Needs xvfb, xdotool, x11-utils.
set -eu
build=$(cd "${1:-build}" && pwd)
seconds=${2:-10}
repo=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$build" --target kobrlin kobrlin-empty-loop >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$repo/data" "$work/data"
cat > "$work/measure.sh" <<'INNER'
#!/usr/bin/env bash
set -eu
build=$1 seconds=$2
hz=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
percent() { echo "scale=1; 100 * ($2 - $1) / $hz / $seconds" | bc; }

"$build/kobrlin-empty-loop" $((seconds + 3)) 2>/dev/null & pid=$!
sleep 2; a=$(cpu $pid); sleep "$seconds"; b=$(cpu $pid); wait $pid || true
echo "empty SDL loop:      $(percent $a $b) % of a core"

SDL_AUDIODRIVER=dummy "$build/kobrlin" 2>/dev/null & pid=$!
sleep 2
a=$(cpu $pid); sleep "$seconds"; b=$(cpu $pid)
echo "game, menu:          $(percent $a $b) % of a core"
# START, then the up-kick stance so the round lasts.
xdotool mousemove 372 324; sleep 0.2; xdotool mousemove 374 326; sleep 0.2; xdotool click 1; sleep 0.3
xdotool key Right Right Right Right; sleep 1
a=$(cpu $pid); sleep "$seconds"; b=$(cpu $pid)
echo "game, round playing: $(percent $a $b) % of a core"
kill -TERM $pid; wait $pid || true
INNER
chmod +x "$work/measure.sh"
cd "$work"
xvfb-run -a -s '-screen 0 1024x768x24' ./measure.sh "$build" "$seconds"
