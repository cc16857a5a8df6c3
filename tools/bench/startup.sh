#!/usr/bin/env bash
# startup.sh [BUILD_DIR] [RUNS]: time from starting the game to its first presented frame,
# seen from outside: until the window is mapped with the menu drawn in it (under Xvfb).
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$repo/data" "$work/data"
cat > "$work/measure.sh" <<'INNER'
#!/usr/bin/env bash
set -eu
build=$1 runs=$2
for i in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    SDL_AUDIODRIVER=dummy "$build/kobrlin" 2>/dev/null & pid=$!
    # The menu card is white at (200, 400) of the centred window once the first frame is up.
    while :; do
        px=$(import -silent -window root -crop 1x1+392+544 txt:- 2>/dev/null | tail -1 | grep -o '#[0-9A-F]*' || true)
        case "$px" in "#FFFFFF" | "#FFFFFFFFFFFF") break ;; esac
        sleep 0.005
    done
    end=$(date +%s%N)
    echo "run $i: $(( (end - start) / 1000000 )) ms to the first frame (polling adds a few ms)"
    kill -TERM $pid; wait $pid || true
done
INNER
chmod +x "$work/measure.sh"
cd "$work"
xvfb-run -a -s '-screen 0 1024x768x24' ./measure.sh "$build" "$runs"
