#!/usr/bin/env bash
# web-page.sh [DIST]: the browser build's figures in headless chromium (tests/web/bench.js): time to
# the menu, bytes transferred (from a host that compresses nothing and from one that gzips),
# main-thread CPU during a round beside a plain canvas page; then a phone over mobile links
# beside the barest SDL2 page (tests/web/load-bench.js; tools/bench/sdl/BarePage.cpp, built here
# -Oz with the same emscripten and SDL2): first, repeat and offline visits, bytes per file and stage.
# DIST defaults to dist/web (tools/cross/web.sh builds it). KOBRLIN_BENCH_LOAD=only: the second part
# alone; KOBRLIN_BENCH_REPEATS: visits per figure (2); KOBRLIN_BENCH_EARLIER=DIST: another build
# of the page measured beside it (before and after a change).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
dist=${1:-$repo/dist/web}
[ -f "$dist/index.html" ] || { echo "web-page.sh: no build in $dist (run tools/cross/web.sh)" >&2; exit 1; }
for f in index.html kobrlin.js kobrlin.js.gz kobrlin.wasm kobrlin.wasm.gz kobrlin.data kobrlin.data.gz favicon.png; do
    [ -f "$dist/$f" ] || continue
    printf '%10d bytes %10d gzip  %s\n' "$(stat -c %s "$dist/$f")" "$(gzip -6 <"$dist/$f" | wc -c)" "$f"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ "${KOBRLIN_BENCH_LOAD:-}" = only ] || node "$repo/tests/web/bench.js" "$dist" "$work/page"

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs} EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3} EMCC_SKIP_SANITY_CHECK=1
prefix=$("$repo/tools/cross/web-libs.sh")
mkdir -p "$work/bare"
(cd "$work/bare" && emcc -Oz "$repo/tools/bench/sdl/BarePage.cpp" -I"$prefix/include/SDL2" -L"$prefix/lib" -lSDL2 \
    -sENVIRONMENT=web --preload-file "$repo/assets/sprites/namesti.bmp@picture.bmp" -o index.js)
# Its page: the canvas and the script, nothing more (emscripten's own shell would add 100 KB).
cat >"$work/bare/index.html" <<'HTML'
<!DOCTYPE html><html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>bare</title></head><body style="margin:0;background:#000"><canvas id="canvas" width="640" height="480"
style="width:100vw;height:75vw;max-height:100vh;max-width:133vh;display:block;margin:auto"></canvas>
<script>var Module = { canvas: document.getElementById("canvas") };</script><script src="index.js"></script></body></html>
HTML
printf 'bare SDL page: %s\n' "$(cd "$work/bare" && stat -c '%n %s' index.html index.js index.wasm index.data | tr '\n' ' ')"
node "$repo/tests/web/load-bench.js" "$dist" "$work/bare" "$work/load" ${KOBRLIN_BENCH_EARLIER:+"$KOBRLIN_BENCH_EARLIER"}
