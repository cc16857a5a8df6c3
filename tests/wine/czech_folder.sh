#!/usr/bin/env bash
# czech_folder.sh FOLDER PREFIX WORKDIR: the packaged kobrlin.exe unpacked into a folder whose
# name has Czech letters ("Hry/Kobrlín"), started by its full path from elsewhere as a file
# manager does, under a UTF-8 locale and under a Czech one that was never generated (glibc then
# falls back to C): each time the game's window appears and EXIT ends it with status 0.
set -u
folder=$1 prefix=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/wine-lib.sh"
folder=$(absolute "$folder")
work=$(absolute "$work")
fail() { echo "FAIL: $*"; tail -5 "$work"/game.err 2>/dev/null; exit 1; }
rm -rf "$work"
mkdir -p "$work/Hry/Kobrlín"
cp -r "$folder" "$work/Hry/Kobrlín/kobrlin"
cd "$work" || exit 1

cat >inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
source "$KOBRLIN_TEST_LIB/window-steps.sh"
rm -f exit.txt
(cd / && SDL_AUDIODRIVER=dummy wine "$PWD_WORK/Hry/Kobrlín/kobrlin/kobrlin.exe" >"$PWD_WORK/game.out" \
    2>"$PWD_WORK/game.err"; echo $? >"$PWD_WORK/exit.txt") &
awaitGameWindow || exit 0
echo up >window.txt
sleep 1
press 180 340 # EXIT
for _ in $(seq 1 100); do [ -f exit.txt ] && break; sleep 0.1; done
INNER
chmod +x inner.sh
for locale in C.UTF-8 cs_CZ.UTF-8; do
    rm -f exit.txt
    LANG=$locale LC_ALL= PWD_WORK=$work KOBRLIN_TEST_LIB="$repo/tests/lib" inWine ./inner.sh ||
        fail "LANG=$locale: no game window appeared"
    [ "$(cat exit.txt 2>/dev/null)" = 0 ] || fail "LANG=$locale: EXIT gave status $(cat exit.txt 2>/dev/null)"
    echo "LANG=$locale: the game started from $work/Hry/Kobrlín/kobrlin and EXIT ended it"
done
echo PASS
