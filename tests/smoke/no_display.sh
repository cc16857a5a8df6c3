#!/usr/bin/env bash
# no_display.sh GAME WORKDIR: with no display to open a window on, the game says so and exits
# non-zero at once rather than running for ever off-screen; a video driver chosen explicitly
# still runs it.
set -u
game=$1 work=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)
case "$game" in /*) ;; *) game="$(pwd)/$game" ;; esac
rm -rf "$work"; mkdir -p "$work"
cp -r "$repo/data" "$work/data"
cd "$work"
failed=0
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$game" > out.txt 2> err.txt
status=$?
if [ "$status" != 1 ] || ! grep -q "no display" err.txt; then
    echo "FAIL: no display: status $status, stderr: $(head -c 300 err.txt)"; failed=1
else
    echo "ok: no display: status $status: $(cat err.txt)"
fi
# Empty variables name no display either.
timeout 20 env -u SDL_VIDEODRIVER DISPLAY= WAYLAND_DISPLAY= SDL_AUDIODRIVER=dummy "$game" > out.txt 2> err.txt
status=$?
if [ "$status" != 1 ] || ! grep -q "no display" err.txt; then
    echo "FAIL: empty DISPLAY: status $status, stderr: $(head -c 300 err.txt)"; failed=1
else
    echo "ok: empty DISPLAY: status $status"
fi
# An explicit driver: the game runs until it is stopped (three seconds of real time, no game time).
timeout 3 env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" > out.txt 2> err.txt
status=$?
if [ "$status" != 124 ]; then
    echo "FAIL: SDL_VIDEODRIVER=offscreen: status $status (still running expected), stderr: $(head -c 300 err.txt)"; failed=1
else
    echo "ok: SDL_VIDEODRIVER=offscreen runs"
fi
exit $failed
