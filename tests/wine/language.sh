#!/usr/bin/env bash
# language.sh FOLDER RUNNER PREFIX WORKDIR: the packaged kobrlin.exe under Wine in Xvfb takes its
# language from the user's UI language (Wine's is English with LANG=C.UTF-8), so the menu has the
# runner's English pixels, and its texts from the catalogue built into it: the score's hint says
# "Score" in the runner's pixels. --lang cs gives the runner's Czech menu.
set -u
folder=$1 runner=$2 prefix=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/wine-lib.sh"
folder=$(absolute "$folder")
runner=$(absolute "$runner")
work=$(absolute "$work")
enterWork
fail() { echo "FAIL: $*"; tail -5 game-*.err 2>/dev/null; exit 1; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" = 0 ]; }
client() { convert "$1" -crop 640x480+192+144 +repage "$2"; }
# The inside of the score's hint card, under the pointer resting on the score's icon (its rounded
# edge and shadow are blended over the window by SDL, not by the runner).
hintCard() { convert "$1" -crop 58x20+268+429 +repage "$2"; }

mkdir -p ref/data
cp "$repo/data/cursor.cur" "$repo/data/thorazin.ttf" kobrlin/data/data.dat ref/data/
runner() { (cd ref && ASAN_OPTIONS=detect_leaks=0 "$runner" --seed 1 "$@" >/dev/null 2>>err.txt) || fail "runner: $(tail -3 ref/err.txt)"; }
printf 'wait 1000\nscreenshot menu-cs.bmp\n' | runner
printf 'wait 1000\nscreenshot menu-en.bmp\n' | runner --lang en
printf 'click 150 180\nmove 265 460\nwait 1500\nscreenshot hint-en.bmp\n' | runner --lang en
printf 'click 150 180\nmove 265 460\nwait 1500\nscreenshot hint-cs.bmp\n' | runner
hintCard ref/hint-en.bmp ref-hint-en.png
hintCard ref/hint-cs.bmp ref-hint-cs.png
same ref-hint-en.png ref-hint-cs.png && fail "the runner's English hint looks like the Czech one"

cat >inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
source "$KOBRLIN_TEST_LIB/window-steps.sh"
# start NAME ARGS...: kobrlin.exe with the system's language as Wine has it, until its window is up.
start() {
    local name=$1; shift
    rm -f exit.txt
    (cd kobrlin && LC_ALL=C.UTF-8 LANG=C.UTF-8 SDL_AUDIODRIVER=dummy wine kobrlin.exe "$@" >../game-$name.out \
        2>../game-$name.err; echo $? >../exit.txt) &
    awaitGameWindow
}
stop() { wineserver -k; for _ in $(seq 1 50); do [ -f exit.txt ] && break; sleep 0.1; done; }
xdotool mousemove 0 0
start system || exit 0
sleep 2
import -window root menu-system.png
press 180 180 # START
xdotool mousemove $((ox + 265)) $((oy + 460))
sleep 1.5
import -window root hint-system.png
stop
start forced --lang cs || exit 0
sleep 2
import -window root menu-forced.png
stop
echo done >window.txt
INNER
chmod +x inner.sh
KOBRLIN_TEST_LIB="$repo/tests/lib" inWine ./inner.sh || fail "no 640x480 window appeared"

client menu-system.png menu-system-client.png
same menu-system-client.png ref/menu-en.bmp ||
    fail "the menu is not the runner's English one ($(compare -metric AE menu-system-client.png ref/menu-en.bmp null: 2>&1) pixels differ)"
echo "system language: the English menu"
client hint-system.png hint-system-client.png
hintCard hint-system-client.png hint-system-card.png
same hint-system-card.png ref-hint-en.png || fail "the score's hint is not the runner's English one (hint-system-card.png)"
echo "catalogue: the score's hint in English"
client menu-forced.png menu-forced-client.png
same menu-forced-client.png ref/menu-cs.bmp || fail "--lang cs does not give the Czech menu"
echo "--lang cs: the Czech menu"
echo "PASS"
