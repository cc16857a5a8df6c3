#!/usr/bin/env bash
# The Debian package installed by dpkg into a throwaway root whose package database is this
# system's (so its dependencies are checked against what is really installed) but holds none of
# its files. Then, under Xvfb, as a player with a fresh home:
#   - the installed /usr/games/kobrlin starts the game, which shows the menu and ends by EXIT;
#   - the first start made the player's folder with the shipped record in it;
#   - a round is played to its end (three misses) and a record saved with a name: the file in
#     the player's folder holds it, the shipped one is unchanged;
# and dpkg removes the package leaving no file behind.
# Usage: package-install.sh DEB VERSION WORK_DIR
set -uo pipefail
deb=$(readlink -f "$1") version=$2 work=$3
repo=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf -- "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
cd "$work"
fail() { echo "FAIL: $*"; tail -5 game.err 2>/dev/null; exit 1; }

root=$work/root
admin=$root/var/lib/dpkg
source "$repo/tests/install/throwaway-root.sh"
throwawayRoot "$root" "$deb"
dpkg --root="$root" --force-not-root --log="$work/dpkg.log" -i "$deb" >dpkg-install.txt 2>&1 ||
    { cat dpkg-install.txt; fail "dpkg -i"; }
[ "$(dpkg-query --admindir="$admin" -W -f='${Status} ${Version}' kobrlin)" = "install ok installed $version" ] ||
    fail "dpkg does not list kobrlin $version as installed"

player=$work/home
mkdir -p "$player"
game=$root/usr/games/kobrlin
[ "$(env -i HOME="$player" PATH=/usr/bin:/bin "$game" --version)" = "kobrlin $version" ] ||
    fail "kobrlin --version does not say $version"

cat >inner.sh <<'INNER'
#!/usr/bin/env bash
# inner.sh GAME HOME PLAY: starts the installed game as a player; PLAY=1 plays a round and saves.
set -u
game=$1 player=$2 play=$3
source "$KOBRLIN_TEST_LIB/window-steps.sh"
xdotool mousemove 0 0
rm -f exit.txt
(env -i HOME="$player" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" SDL_AUDIODRIVER=dummy \
    "$game" --lang cs >game.out 2>game.err; echo $? >exit.txt) &
awaitGameWindow || exit 0
gameWindow >window.txt
sleep 1.5
import -window root "menu$play.png"
if [ "$play" = 1 ]; then
    press 180 180 # START
    # Santa faces none of the houses: three misses end the round and the dialog's frame appears.
    for _ in $(seq 1 90); do
        import -window root over.png
        [ "$(convert over.png -format '%[pixel:p{320,294}]' info:)" = "srgb(0,128,192)" ] && break
        sleep 1
    done
    sleep 1
    xdotool mousemove $((ox + 300)) $((oy + 255)) click 1; sleep 0.5
    for _ in 1 2 3 4 5 6; do xdotool key BackSpace; sleep 0.1; done
    xdotool type --delay 120 "Debian Santa"; sleep 0.5
    press 420 285 # OK
    sleep 1.5
fi
press 180 340 # EXIT
for _ in $(seq 1 100); do [ -f exit.txt ] && break; sleep 0.1; done
[ -f exit.txt ] || echo 99 >exit.txt
INNER
chmod +x inner.sh

# run PLAY: one start of the installed game under Xvfb (a second try when the display was taken).
run() {
    for attempt in 1 2; do
        rm -f window.txt exit.txt
        KOBRLIN_TEST_LIB="$repo/tests/lib" xvfb-run -a -s '-screen 0 1024x768x24' ./inner.sh "$game" "$player" "$1" &&
            [ -s window.txt ] && break
    done
    [ -s window.txt ] || fail "no 640x480 game window appeared"
    [ "$(cat exit.txt)" = 0 ] || fail "the game ended with status $(cat exit.txt)"
    grep -q 'kobrlin:' game.err && fail "the game reported an error"
    return 0
}

folder=$player/.local/share/kobrlin/data
shipped=$root/usr/share/games/kobrlin/data
run 0
# The menu: the window holds a picture, not one flat colour.
spread=$(convert menu0.png -crop 640x480+192+144 -format '%[fx:standard_deviation]' info:)
awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' || fail "the menu did not show (flat window, deviation $spread)"
cmp -s "$folder/data.dat" "$shipped/data.dat" || fail "the first start did not copy the shipped record"
for f in cursor.cur thorazin.ttf music.ogg; do
    [ "$(readlink "$folder/$f")" = "$shipped/$f" ] || fail "$f is not linked to the installed file"
done

# A best score any round beats, so that the round's end asks for a name.
printf -- '-99999\r\nNikdo\r\n' >"$folder/data.dat"
run 1
grep -qa 'Debian Santa' "$folder/data.dat" || fail "the record was not saved in the player's folder: $(od -c "$folder/data.dat" | head -3)"
grep -qa 'Debian Santa' "$shipped/data.dat" && fail "the shipped record was written"
echo "saved: $(tr '\r\n' '  ' <"$folder/data.dat")"

dpkg --root="$root" --force-not-root --log="$work/dpkg.log" -r kobrlin >dpkg-remove.txt 2>&1 ||
    { cat dpkg-remove.txt; fail "dpkg -r"; }
left=$(cd "$root" && find . -path ./var -prune -o ! -name . -print)
[ -z "$left" ] || fail "left after removal: $left"
[ -z "$(dpkg-query --admindir="$admin" -W -f='${db:Status-Abbrev}' kobrlin 2>/dev/null | grep -v '^un')" ] ||
    fail "dpkg still lists kobrlin after removal"
echo "installed into a throwaway root, played, saved a record and removed: ok"
