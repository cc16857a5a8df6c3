#!/usr/bin/env bash
# prefix.sh PREFIX: makes the private 64-bit Wine prefix the Wine tests share, once (wineboot
# under Xvfb); later runs find it ready. Concurrent runs wait on a lock.
set -u
prefix=$1
mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")
exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/.ready" ] && { echo "prefix ready: $prefix"; exit 0; }
source "$(dirname "$0")/wine-lib.sh"
rm -rf "$prefix"
started=$(date +%s)
for attempt in 1 2 3; do
    endWine
    xvfb-run -a -s '-screen 0 1024x768x24' wineboot -i >"$prefix.log" 2>&1
    endWine
    [ -f "$prefix/system.reg" ] && [ -d "$prefix/drive_c/windows/system32" ] && break
    echo "attempt $attempt: wineboot made no prefix: $(tail -3 "$prefix.log")"
    rm -rf "$prefix"
done
[ -f "$prefix/system.reg" ] || { echo "FAIL: no Wine prefix"; exit 1; }
touch "$prefix/.ready"
echo "prefix made in $(($(date +%s) - started)) s: $prefix"
