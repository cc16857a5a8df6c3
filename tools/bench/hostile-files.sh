#!/usr/bin/env bash
# hostile-files.sh [BUILD_DIR] [SECONDS]: what hostile things in data/ cost. For the cursor,
# font, high-score file and the kept rounds (last and best round, top ten), the scenario runner plays tests/baddata/round.scn with each in
# place; for the music, the real game runs under Xvfb with SDL's disk audio driver. Prints
# per case: how it ended, peak memory, time, error boxes and the longest one; for the game,
# CPU while it plays and how long SIGTERM takes. Needs xvfb, xdotool, x11-utils.
set -u
build=$(cd "${1:-build}" && pwd)
seconds=${2:-5}
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# place KIND PATH: puts a hostile thing (or a tiny track) at PATH.
place() {
    case $1 in
    huge_line) head -c $((100 << 20)) /dev/zero | tr '\0' 9 >"$2" ;;
    line_breaks) head -c $((10 << 20)) /dev/zero | tr '\0' '\n' >"$2" ;;
    sparse_1GB) truncate -s 1G "$2" ;;
    fifo) mkfifo "$2" ;;
    dev_zero) ln -s /dev/zero "$2" ;;
    folder) mkdir "$2" ;;
    one_sample) cp "$repo/tests/data/music-one-sample.ogg" "$2" ;;
    ten_frames) cp "$repo/tests/data/music-ten-frames.ogg" "$2" ;;
    good) [ -e "$repo/data/$(basename "$2")" ] && cp "$repo/data/$(basename "$2")" "$2" ;;
    esac
}

fresh() {
    rm -rf "$work/run" && mkdir -p "$work/run/data"
    cp "$repo/data/cursor.cur" "$repo/data/thorazin.ttf" "$repo/data/music.ogg" "$work/run/data/"
    printf '250\r\nSanta\r\n' >"$work/run/data/data.dat"
}

printf '%-26s %-8s %9s %8s %6s %10s\n' case ended "peak MB" seconds boxes "longest"
for file in data.dat cursor.cur thorazin.ttf last-round.replay best-round.replay top-ten.dat; do
    for kind in good huge_line line_breaks sparse_1GB fifo dev_zero folder; do
        fresh
        if [ "$kind" != good ]; then rm -f "$work/run/data/$file"; place "$kind" "$work/run/data/$file"; fi
        (cd "$work/run" && timeout -s KILL 60 /usr/bin/time -f '%M %e' -o time.txt \
            "$build/kobrlin-scenario" --seed 1 "$repo/tests/baddata/round.scn" >out.txt 2>err.txt)
        status=$?
        ended=$([ $status -eq 0 ] && echo ok || { [ $status -eq 137 ] && echo hung || echo "exit $status"; })
        read -r rss secs <"$work/run/time.txt" 2>/dev/null || { rss=0 secs=60; }
        boxes=$(grep -c '^[0-9]* error ' "$work/run/out.txt")
        longest=$(grep '^[0-9]* error ' "$work/run/out.txt" | awk '{ sub(/^[0-9]+ error /, ""); n = length($0); if (n > m) m = n } END { print m + 0 }')
        printf '%-26s %-8s %9.1f %8s %6s %10s\n' "${file%.*}/$kind" "$ended" "$(echo "$rss / 1024" | bc -l)" "$secs" \
            "$boxes" "$longest"
    done
done

# The music in the real game: CPU over SECONDS once the window is up, then SIGTERM.
cat >"$work/music.sh" <<'INNER'
#!/usr/bin/env bash
build=$1 seconds=$2 label=$3
hz=$(getconf CLK_TCK)
cd run
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$build/kobrlin" >/dev/null 2>&1 & pid=$!
window=no
for _ in $(seq 1 100); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Kobrlin!"' && { window=yes; break; }
    sleep 0.1
done
sleep 1
a=$(awk '{print $14 + $15}' /proc/$pid/stat)
sleep "$seconds"
b=$(awk '{print $14 + $15}' /proc/$pid/stat)
rss=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
start=$(date +%s.%N)
kill -TERM $pid
ended=hung
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || { ended=ok; break; }; sleep 0.1; done
[ $ended = ok ] || kill -KILL $pid
wait $pid 2>/dev/null
took=$(echo "$(date +%s.%N) - $start" | bc -l)
printf '%-26s %-7s %9.1f %8.1f %-6s %s\n' "music/$label" "$window" "$(echo "$rss / 1024" | bc -l)" \
    "$(echo "100 * ($b - $a) / $hz / $seconds" | bc -l)" "$ended" "$(printf '%.1f s' "$took")"
INNER
chmod +x "$work/music.sh"
echo
printf '%-26s %-7s %9s %8s %-6s %s\n' case window "peak MB" "CPU %" SIGTERM took
for kind in good one_sample ten_frames huge_line sparse_1GB fifo dev_zero folder; do
    fresh
    if [ "$kind" != good ]; then rm -f "$work/run/data/music.ogg"; place "$kind" "$work/run/data/music.ogg"; fi
    (cd "$work" && xvfb-run -a -s '-screen 0 1024x768x24' ./music.sh "$build" "$seconds" "$kind")
done
