#!/usr/bin/env bash
# play.sh FOLDER RUNNER PREFIX WORKDIR: the packaged kobrlin.exe (FOLDER, as a player unpacks it)
# under Wine in Xvfb, against the scenario runner of the Linux build:
#   - the window appears at 640x480, centred, and its menu has the runner's pixels;
#   - START, two turns and a right kick score points: the score label has the runner's pixels
#     for one of the scores a first right kick can give (the gift is random);
#   - Santa turns back and misses three gifts: the round ends, the dialog's score has the
#     runner's pixels, a typed name is saved and data/data.dat holds the runner's bytes for the
#     same round;
#   - EXIT on the menu ends the program with status 0.
set -u
folder=$1 runner=$2 prefix=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/wine-lib.sh"
folder=$(absolute "$folder")
runner=$(absolute "$runner")
work=$(absolute "$work")
enterWork
# A best score any round beats, so that the round's end always asks for a name.
printf -- '-99999\r\nNikdo\r\n' >kobrlin/data/data.dat
fail() { echo "FAIL: $*"; tail -5 game.err 2>/dev/null; exit 1; }
name="Wine Santa"

# --- the runner's renderings ------------------------------------------------------------------
# runScenario DIR SEED SCRIPT: plays SCRIPT (stdin) with SEED in DIR, a fresh copy of the data.
runScenario() {
    local dir=$1 seed=$2
    rm -rf "$dir"
    mkdir -p "$dir/data"
    cp "$repo/data/cursor.cur" "$repo/data/thorazin.ttf" "$dir/data/"
    cp kobrlin/data/data.dat "$dir/data/"
    (cd "$dir" && ASAN_OPTIONS=detect_leaks=0 "$runner" --seed "$seed" >out.txt 2>err.txt) ||
        fail "runner failed in $dir: $(tail -3 "$dir/err.txt")"
}
client() { convert "$1" -crop 640x480+"$2"+"$3" +repage "$4"; }
# The score label sits between its icon and the clock's.
scoreLabel() { convert "$1" -crop 80x34+278+445 +repage "$2"; }
finalScore() { convert "$1" -crop 348x33+129+208 +repage "$2"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" = 0 ]; }

runScenario ref-menu 1 <<'EOF'
wait 1000
screenshot menu.bmp
EOF
convert ref-menu/menu.bmp ref-menu.png

kickScript='click 150 180
key left
key left
until kickRight == 1
until kickRight == 0
state
wait 500
screenshot kick.bmp'
declare -A seedOfScore
types=""
for seed in $(seq 1 150); do
    runScenario ref-kick "$seed" <<<"$kickScript"
    line=$(grep ' state ' ref-kick/out.txt)
    score=$(sed 's/.* score=\([-0-9]*\) .*/\1/' <<<"$line")
    type=$(sed 's/.* giftType=\([0-9]*\) .*/\1/' <<<"$line")
    case " $types " in *" $type "*) ;; *) types="$types $type" ;; esac
    if [ -z "${seedOfScore[$score]:-}" ]; then
        seedOfScore[$score]=$seed
        scoreLabel ref-kick/kick.bmp "ref-score$score.png"
    fi
    [ "$(wc -w <<<"$types")" -ge 12 ] && break
done
echo "runner: scores of a first right kick: ${!seedOfScore[*]} (gift types:$types)"

# --- the game under Wine ------------------------------------------------------------------------
cat >inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
name=$1
source "$KOBRLIN_TEST_LIB/window-steps.sh"
shot() { import -window root "$1"; }
xdotool mousemove 0 0
# Czech, as the runner plays; the system's language under Wine is language.sh's test.
(cd kobrlin && SDL_AUDIODRIVER=dummy wine kobrlin.exe --lang cs >../game.out 2>../game.err; echo $? >../exit.txt) &
awaitGameWindow
gameWindow >window.txt || exit 0
sleep 2
shot menu.png
press 180 180 # START
t0=$(date +%s.%N)
sleep 0.3
xdotool key Left; sleep 0.2
xdotool key Left
# The award comes 7.5 s after START at the slow speed.
sleep "$(awk -v t0="$t0" -v now="$(date +%s.%N)" 'BEGIN { d = t0 + 9 - now; print (d > 0 ? d : 0) }')"
shot kick.png
xdotool key Right; sleep 0.2
xdotool key Right
# Three misses end the round: the dialog's blue frame appears.
for _ in $(seq 1 90); do
    shot over.png
    [ "$(convert over.png -format '%[pixel:p{320,294}]' info:)" = "srgb(0,128,192)" ] && break
    sleep 1
done
sleep 1
shot over.png
xdotool mousemove $((ox + 300)) $((oy + 255)) click 1; sleep 0.5
for _ in 1 2 3 4 5 6; do xdotool key BackSpace; sleep 0.1; done
xdotool type --delay 120 "$name"; sleep 0.5
shot named.png
press 420 285 # OK
sleep 1.5
shot saved.png
press 180 340 # EXIT
for _ in $(seq 1 300); do [ -f exit.txt ] && break; sleep 0.1; done
[ -f exit.txt ] || echo 99 >exit.txt
INNER
chmod +x inner.sh
started=$(date +%s)
rm -f exit.txt
KOBRLIN_TEST_LIB="$repo/tests/lib" inWine ./inner.sh "$name" || fail "no 640x480 window appeared"
echo "under Wine for $(($(date +%s) - started)) s; window: $(sed 's/^ *//' window.txt)"

grep -q '640x480+192+144' window.txt || fail "window not 640x480 centred: $(cat window.txt)"
client menu.png 192 144 menu-client.png
same menu-client.png ref-menu.png ||
    fail "the menu differs from the runner's in $(compare -metric AE menu-client.png ref-menu.png null: 2>&1) pixels"
echo "menu: the runner's pixels"

client kick.png 192 144 kick-client.png
scoreLabel kick-client.png kick-score.png
score=
for s in "${!seedOfScore[@]}"; do
    same kick-score.png "ref-score$s.png" && score=$s
done
[ -n "$score" ] || fail "the score label after the kick matches none of the runner's (kick-score.png)"
[ "$score" != 0 ] || fail "the kick scored nothing"
echo "kick: the score label shows $score, as the runner draws it"

# The same round in the runner: the same first gift, three misses, the name saved.
seed=${seedOfScore[$score]}
runScenario ref-round "$seed" <<EOF
click 150 180
key left
key left
until kickRight == 1
until kickRight == 0
key right
key right
until lives == 0 30000
wait 1000
screenshot over.bmp
click 300 255
key backspace
key backspace
key backspace
key backspace
key backspace
type $name
move 420 285
click 420 285
state
EOF
client over.png 192 144 over-client.png
finalScore over-client.png over-score.png
finalScore ref-round/over.bmp ref-over-score.png
same over-score.png ref-over-score.png || fail "the dialog's score differs from the runner's (over-score.png)"
echo "round end: the dialog's score has the runner's pixels"
cmp kobrlin/data/data.dat ref-round/data/data.dat ||
    fail "data/data.dat differs from the runner's: $(od -c kobrlin/data/data.dat | head -3)"
echo "saved: $(od -An -c kobrlin/data/data.dat | tr -s ' \n' ' ')"
[ "$(cat exit.txt)" = 0 ] || fail "exit status $(cat exit.txt)"
echo "PASS"
