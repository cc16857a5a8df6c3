#!/usr/bin/env bash
# Runs the installed launcher with a stand-in for the game (it records where it was started and
# exits) from a copy of the installed tree under a path with spaces.
# Usage: check-launcher.sh INSTALLED_PREFIX WORK_DIR
set -uo pipefail
installed=$1 work=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf -- "$work"
prefix="$work/my games/prefix"
mkdir -p -- "$prefix" && cp -R -- "$installed/." "$prefix/" || exit 1
shared="$prefix/share/kobrlin/data"
log="$work/started"
cat >"$prefix/libexec/kobrlin/kobrlin" <<STUB
#!/bin/sh
pwd >"$log"
printf '%s\n' "\$@" >>"$log"
exit 7
STUB
chmod +x "$prefix/libexec/kobrlin/kobrlin"

# launch ENV... : runs the launcher with a clean environment plus ENV; sets $status.
launch() {
    rm -f -- "$log"
    env -i PATH=/usr/bin:/bin "$@" "$prefix/bin/kobrlin" one "two words"
    status=$?
}

# expectReady HOME_FOLDER: the game was started there, with its data folder in order.
expectReady() {
    local home=$1
    [ "$status" -eq 7 ] || fail "$home: exit status $status, not the game's"
    [ -f "$log" ] && [ "$(sed -n 1p "$log")" = "$home" ] || fail "$home: the game was not started there"
    [ "$(sed -n 2,3p "$log" | tr '\n' '|')" = "one|two words|" ] || fail "$home: arguments not passed on"
}

# expectLinked HOME_FOLDER NAME: data/NAME links to the shared file.
expectLinked() {
    local link="$1/data/$2"
    [ -L "$link" ] && [ "$(readlink -- "$link")" = "$shared/$2" ] && cmp -s -- "$link" "$shared/$2" ||
        fail "$link does not link to the shared file"
}

# 1. A first start: nothing there yet.
home="$work/x d g/kobrlin"
launch XDG_DATA_HOME="$work/x d g" HOME="$work/nohome"
expectReady "$home"
for name in cursor.cur thorazin.ttf music.ogg; do expectLinked "$home" "$name"; done
[ -f "$home/data/data.dat" ] && [ ! -L "$home/data/data.dat" ] || fail "no own copy of the high-score file"
cmp -s -- "$home/data/data.dat" "$shared/data.dat" || fail "the copy differs from the shipped file"
[ -w "$home/data/data.dat" ] || fail "the copy cannot be written"
[ ! -e "$work/nohome" ] || fail "HOME was used although XDG_DATA_HOME is set"
[ -z "$(find "$home/data" -name '.data.dat.*')" ] || fail "a partial copy was left behind"

# 2. A later start: the player's record, own files and a dangling link.
printf '9999\r\nElf\r\n' >"$home/data/data.dat"
cp -- "$home/data/data.dat" "$work/record"
rm -f -- "$home/data/music.ogg" && ln -s -- "/nowhere/share/kobrlin/data/music.ogg" "$home/data/music.ogg"
rm -f -- "$home/data/thorazin.ttf" && echo "the player's own font" >"$home/data/thorazin.ttf"
echo "notes" >"$home/data/notes.txt"
launch XDG_DATA_HOME="$work/x d g"
expectReady "$home"
cmp -s -- "$home/data/data.dat" "$work/record" || fail "the player's record was overwritten"
expectLinked "$home" music.ogg
expectLinked "$home" cursor.cur
[ ! -L "$home/data/thorazin.ttf" ] && grep -qx "the player's own font" "$home/data/thorazin.ttf" ||
    fail "the player's own file was replaced"
grep -qx notes "$home/data/notes.txt" || fail "the player's other file was touched"

# 3. No usable XDG_DATA_HOME (unset, empty, relative): ~/.local/share; started through a link.
mkdir -p -- "$work/games"
ln -s -- "$prefix/bin/kobrlin" "$work/games/kobrlin"
for xdg in unset "" relative/path; do
    userHome="$work/home $RANDOM"
    mkdir -p -- "$userHome"
    rm -f -- "$log"
    if [ "$xdg" = unset ]; then
        (cd / && env -i PATH=/usr/bin:/bin HOME="$userHome" "$work/games/kobrlin" one "two words")
    else
        (cd / && env -i PATH=/usr/bin:/bin HOME="$userHome" XDG_DATA_HOME="$xdg" "$work/games/kobrlin" one "two words")
    fi
    status=$?
    expectReady "$userHome/.local/share/kobrlin"
    expectLinked "$userHome/.local/share/kobrlin" cursor.cur
    [ ! -e "/relative" ] || fail "a relative XDG_DATA_HOME was used"
done

# 4. A file where the data folder should be: the launcher stops and says so, the file stays.
mkdir -p -- "$work/blocked/kobrlin"
echo mine >"$work/blocked/kobrlin/data"
launch XDG_DATA_HOME="$work/blocked" 2>"$work/blocked.err"
[ "$status" -ne 0 ] && [ "$status" -ne 7 ] || fail "the launcher went on without a data folder"
[ ! -e "$log" ] || fail "the game was started without a data folder"
grep -q "kobrlin/data" "$work/blocked.err" || fail "no message about the data folder"
grep -qx mine "$work/blocked/kobrlin/data" || fail "the player's file was touched"

# 5. Eight first starts at once: each starts the game, none complains, the folder is whole.
race="$work/race"
for i in 1 2 3 4 5 6 7 8; do
    env -i PATH=/usr/bin:/bin XDG_DATA_HOME="$race" "$prefix/bin/kobrlin" >"$work/race.$i.out" 2>"$work/race.$i.err" &
done
raceStatus=0
for job in $(jobs -p); do wait "$job" || [ $? -eq 7 ] || raceStatus=1; done
[ "$raceStatus" -eq 0 ] || fail "a racing first start did not start the game"
[ -z "$(cat "$work"/race.*.err)" ] || fail "racing first starts complained: $(cat "$work"/race.*.err | sort -u)"
for name in cursor.cur thorazin.ttf music.ogg; do expectLinked "$race/kobrlin" "$name"; done
cmp -s -- "$race/kobrlin/data/data.dat" "$shared/data.dat" || fail "racing first starts lost the record"
[ -z "$(find "$race/kobrlin/data" -name '.data.dat.*')" ] || fail "racing first starts left a partial copy"

# 6. A broken link the player left dangling is made again; a link the player pointed
# elsewhere on purpose is a file of theirs and stays.
mine="$work/mine"
mkdir -p -- "$mine/kobrlin/data"
ln -s -- "$work/record" "$mine/kobrlin/data/music.ogg"
launch XDG_DATA_HOME="$mine"
expectReady "$mine/kobrlin"
[ "$(readlink -- "$mine/kobrlin/data/music.ogg")" = "$work/record" ] || fail "the player's own link was replaced"

[ "$failures" -eq 0 ] && echo "launcher OK" || exit 1
