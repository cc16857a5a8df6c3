#!/usr/bin/env bash
# window.sh GAME WORKDIR: the game in a real X window under Xvfb. The window opens centred at
# 640x480, START takes the menu away, EXIT and the menu's exit close it with exit code 0.
set -u
game=$1 work=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work"; mkdir -p "$work"
cp -r "$repo/data" "$work/data"
cd "$work"
fail() { echo "FAIL: $*"; cat game.err 2>/dev/null | grep -v '^ALSA' | tail -5; exit 1; }

cat > inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
game=$1
# The GL driver, loaded and unloaded at run time, leaves allocations LeakSanitizer cannot
# attribute; the game's own leaks are checked by the soak under the scenario runner.
ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" > game.out 2> game.err &
pid=$!
for _ in $(seq 1 100); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Kobrlin!"' && break
    sleep 0.1
done
sleep 1
xwininfo -root -tree | grep '"Kobrlin!"' > window.txt
import -window root menu.png
# The menu's START button (135,168 on the centred window): hover, then click the twin.
ox=192 oy=144
xdotool mousemove $((ox + 180)) $((oy + 180)); sleep 0.3
xdotool mousemove $((ox + 182)) $((oy + 182)); sleep 0.3
xdotool click 1; sleep 1.5
import -window root game.png
# In-game EXIT (538,445), then the menu's EXIT (135,328).
xdotool mousemove $((ox + 560)) $((oy + 458)); sleep 0.3
xdotool mousemove $((ox + 562)) $((oy + 460)); sleep 0.3
xdotool click 1; sleep 0.8
xdotool mousemove $((ox + 180)) $((oy + 340)); sleep 0.3
xdotool mousemove $((ox + 182)) $((oy + 342)); sleep 0.3
xdotool click 1
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then kill -9 $pid; echo 99 > exit.txt; exit 0; fi
wait $pid; echo $? > exit.txt
INNER
chmod +x inner.sh
# Two runs of xvfb-run -a may pick the same display on a busy machine: try again once.
for attempt in 1 2; do
    rm -f window.txt exit.txt
    xvfb-run -a -s '-screen 0 1024x768x24' ./inner.sh "$game" && [ -s window.txt ] && break
done
[ -s window.txt ] || fail "no window appeared"

grep -q '640x480+192+144' window.txt || fail "window not 640x480 centred: $(cat window.txt)"
[ "$(cat exit.txt)" = 0 ] || fail "exit code $(cat exit.txt)"
diff=$(compare -metric AE menu.png game.png null: 2>&1 | cut -d' ' -f1)
[ "${diff%.*}" -gt 50000 ] || fail "START did not change the screen (only $diff pixels differ)"
# The menu card is white where the menu panel lies; the game screen is not.
menuPixel=$(convert menu.png -format '%[pixel:p{200+192,400+144}]' info:)
echo "menu pixel $menuPixel, $diff pixels changed by START"
grep -q 'kobrlin:' game.err && fail "the game reported an error"
echo "PASS"
