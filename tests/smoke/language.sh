#!/usr/bin/env bash
# language.sh GAME RUNNER WORKDIR: the real game picks its language from the environment. With
# no language set and with LANG=cs_CZ.UTF-8 the menu is today's Czech one, pixel for pixel as
# the scenario runner composes it; with LANG=en_GB.UTF-8 (or LANGUAGE=en) it is the English one;
# --lang overrides the environment.
set -u
game=$1 runner=$2 work=$3
repo=$(cd "$(dirname "$0")/../.." && pwd)
for v in game runner; do case "${!v}" in /*) ;; *) printf -v "$v" %s "$(pwd)/${!v}" ;; esac; done
rm -rf "$work"; mkdir -p "$work"
cp -r "$repo/data" "$work/data"
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

# The menus as the runner composes them.
printf 'screenshot menu-cs.bmp\n' | "$runner" --seed 1 > /dev/null || fail "runner (cs)"
printf 'screenshot menu-en.bmp\n' | "$runner" --seed 1 --lang en > /dev/null || fail "runner (en)"

cat > inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
game=$1
source "$KOBRLIN_TEST_LIB/window-steps.sh"
# shot NAME WANT ENV... [-- ARGS]: one run of the game, its window's menu screenshot taken until it
# shows WANT (a loaded machine may be slow to draw the first frame), then a close request.
shot() {
    local name=$1 want=$2; shift 2
    local env=() args=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do env+=("$1"); shift; done
    [ $# -gt 0 ] && { shift; args=("$@"); }
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "${env[@]}" ASAN_OPTIONS=detect_leaks=0 \
        SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" "${args[@]}" > "$name.out" 2> "$name.err" &
    local pid=$!
    waitForWindow
    for _ in $(seq 1 30); do
        import -window root -crop 640x480+$ox+$oy +repage "$name.png"
        [ "$(compare -metric AE "$name.png" "$want" null: 2>&1 | cut -d' ' -f1)" = 0 ] && break
        sleep 0.5
    done
    kill -TERM $pid # SDL turns it into a quit request
    for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null && kill -9 $pid
    wait $pid; echo $? > "$name.exit"
}
shot unset menu-cs.bmp
shot cs menu-cs.bmp LANG=cs_CZ.UTF-8
shot en menu-en.bmp LANG=en_GB.UTF-8
shot language menu-en.bmp LANGUAGE=en LANG=cs_CZ.UTF-8
shot forced-cs menu-cs.bmp LANG=en_GB.UTF-8 -- --lang cs
shot forced-en menu-en.bmp -- --lang en
INNER
chmod +x inner.sh
for attempt in 1 2; do
    rm -f ./*.png
    KOBRLIN_TEST_LIB="$repo/tests/lib" xvfb-run -a -s '-screen 0 1024x768x24' ./inner.sh "$game" &&
        [ -s forced-en.png ] && break
done
[ -s forced-en.png ] || fail "no screenshots"

same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" = 0 ]; }
for run in unset cs en language forced-cs forced-en; do
    [ "$(cat $run.exit)" = 0 ] || fail "$run: exit code $(cat $run.exit)"
    grep -q 'kobrlin:' $run.err && fail "$run: the game reported an error: $(grep kobrlin: $run.err)"
done
for run in unset cs forced-cs; do same $run.png menu-cs.bmp || fail "$run: not the Czech menu"; done
for run in en language forced-en; do same $run.png menu-en.bmp || fail "$run: not the English menu"; done
same menu-cs.bmp menu-en.bmp && fail "the English menu looks like the Czech one"
echo PASS
