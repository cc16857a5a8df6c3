#!/usr/bin/env bash
# web-page.sh [DIST]: the browser build's figures in headless chromium (tests/web/bench.js): time to
# the menu, bytes transferred (from a host that compresses nothing and from one that gzips),
# main-thread CPU during a round beside a plain canvas page.
# DIST defaults to dist/web (tools/cross/web.sh builds it).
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
node "$repo/tests/web/bench.js" "$dist" "$work"
