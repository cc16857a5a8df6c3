#!/usr/bin/env bash
# czech_user.sh FOLDER PREFIX WORKDIR: a Windows user whose name has Czech letters ("Jiří"): the
# packaged kobrlin.exe keeps its settings in that user's own roaming folder, not in a folder
# named through a code page ("Jiøí", "Jirí"). PREFIX is this test's own Wine prefix, made for
# that user once (Wine names the user after $USER).
set -u
folder=$1 prefix=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")
source "$here/wine-lib.sh"
folder=$(absolute "$folder")
work=$(absolute "$work")
fail() { echo "FAIL: $*"; tail -5 "$work"/game.err 2>/dev/null; exit 1; }
user="Jiří"
export USER=$user LOGNAME=$user LC_ALL=C.UTF-8 LANG=C.UTF-8
(
    exec 9>"$prefix.lock"
    flock 9
    [ -f "$prefix/.ready" ] && exit 0
    rm -rf "$prefix"
    for attempt in 1 2 3; do
        endWine
        xvfb-run -a -s '-screen 0 1024x768x24' wineboot -i >"$prefix.log" 2>&1
        endWine
        [ -d "$prefix/drive_c/users/$user" ] && break
        echo "attempt $attempt: wineboot made no profile for $user: $(ls "$prefix/drive_c/users" 2>&1)"
    done
    [ -d "$prefix/drive_c/users/$user" ] && touch "$prefix/.ready"
)
[ -f "$prefix/.ready" ] || fail "no Wine prefix with a user $user"
enterWork
roaming="$prefix/drive_c/users/$user/AppData/Roaming"
rm -rf "$roaming/kobrlin"
find "$prefix/drive_c/users" -path '*/kobrlin/settings.ini' -delete

cat >inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
source "$KOBRLIN_TEST_LIB/window-steps.sh"
rm -f exit.txt
(cd kobrlin && SDL_AUDIODRIVER=dummy wine kobrlin.exe >../game.out 2>../game.err; echo $? >../exit.txt) &
awaitGameWindow || exit 0
sleep 1
xdotool key F10 # the next window size: remembered at once
sleep 2
wineserver -k
for _ in $(seq 1 50); do [ -f exit.txt ] && break; sleep 0.1; done
echo done >window.txt
INNER
chmod +x inner.sh
KOBRLIN_TEST_LIB="$repo/tests/lib" inWine ./inner.sh || fail "no game window appeared"

found=$(find "$prefix/drive_c/users" -path '*/kobrlin/settings.ini' | sed "s|$prefix/drive_c/||")
echo "settings written: ${found:-none}"
[ -f "$roaming/kobrlin/settings.ini" ] || fail "no settings in $user's roaming folder (found: ${found:-none})"
[ "$(echo "$found" | wc -l)" = 1 ] || fail "settings in more than one user's folder: $found"
grep -q '^scale=' "$roaming/kobrlin/settings.ini" || fail "the settings file holds no scale"
echo "PASS"
