#!/usr/bin/env bash
# wine-exit.sh [WINDOWS-FOLDER] [RUNS]: how long the packaged kobrlin.exe takes under Wine, in
# Xvfb, from the click on the menu's EXIT to its window gone and to its process ended (median of
# RUNS, 5 by default). Default folder: dist/windows/kobrlin (tools/cross/windows.sh).
# Needs xvfb, xdotool, x11-utils, wine.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
folder=$(cd "${1:-$repo/dist/windows/kobrlin}" && pwd)
runs=${2:-5}
work=$(mktemp -d)
trap 'WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
cp -r "$folder" "$work/kobrlin"
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
echo "making a Wine prefix..."
xvfb-run -a wineboot -i >/dev/null 2>&1
wineserver -w

cat >"$work/measure.sh" <<'INNER'
#!/usr/bin/env bash
set -eu
runs=$1
ms() { date +%s%3N; }
for run in $(seq 1 "$runs"); do
    (cd kobrlin && exec wine kobrlin.exe >/dev/null 2>>../game.err) &
    pid=$!
    for _ in $(seq 1 600); do xwininfo -root -tree 2>/dev/null | grep -q '"Kobrlin!".*640x480' && break; sleep 0.1; done
    sleep 2
    geometry=$(xwininfo -root -tree | grep '"Kobrlin!".*640x480' | grep -o '+[0-9]*+[0-9]*' | head -1)
    x=$(cut -d+ -f2 <<<"$geometry") y=$(cut -d+ -f3 <<<"$geometry")
    xdotool mousemove $((x + 180)) $((y + 340)); sleep 0.3
    xdotool mousemove $((x + 182)) $((y + 342)); sleep 0.3
    clicked=$(ms)
    xdotool click 1
    while xwininfo -root -tree 2>/dev/null | grep -q '"Kobrlin!"'; do sleep 0.02; done
    gone=$(ms)
    wait "$pid" || true
    ended=$(ms)
    echo "$((gone - clicked)) $((ended - clicked))" >>"times.txt"
    wineserver -w
done
INNER
chmod +x "$work/measure.sh"
(cd "$work" && xvfb-run -a -s '-screen 0 1024x768x24' ./measure.sh "$runs")
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "after EXIT, median of $runs runs: window gone $(cut -d' ' -f1 "$work/times.txt" | median) ms," \
    "process ended $(cut -d' ' -f2 "$work/times.txt" | median) ms"
echo "each run (window, process):" $(tr '\n' ';' <"$work/times.txt")
[ -z "${KOBRLIN_BENCH_LOG:-}" ] || cp "$work/game.err" "$KOBRLIN_BENCH_LOG"
