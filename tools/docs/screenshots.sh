#!/usr/bin/env bash
# Renders every screenshot and mock-up in docs/ from the current sources, so that they show the game
# as it is now. Rebuilds what it needs; repeatable.
#
#   tools/docs/screenshots.sh [runner] [languages] [web] [windows]      (none: all four)
#
#   runner   the desktop game as the scenario runner composes it (build-docs/kobrlin-scenario):
#            menu-mock.png, menu-mock-en.png, window-mock.png, playfield-mock.png,
#            shot-menu-highlight.png, shot-hint-edge.png, shot-pause.png (both languages),
#            shot-keys-card.png and shot-settings.png (both languages), shot-name-box.png,
#            shot-top-ten.png, shot-demo.png, shot-replay.png and shot-miss.png (both languages)
#   languages  every language of the table through the runner: the menu, the help, the keys
#            card, the high-score panel, the links, a round, the pause and the game-over dialog,
#            one sheet each: languages-<code>.png; the settings card beside the help in every
#            language, and the card's arrow switching the running game from Czech to the next
#            language: languages-settings.png
#   web      the page in headless chromium (tools/cross/web.sh into build-docs/web):
#            web-page.png; on a phone with touch (tools/docs/phone-shots.js), wide and upright
#            in both languages: phone-landscape.png, phone-portrait.png
#   windows  kobrlin.exe under Wine in Xvfb (tools/cross/windows.sh into build-docs/windows):
#            windows-wine.png, windows-wine-en.png
#
# The asset sheets (contact-*.png, stances.png, gifts.png, waveforms.png, spectrograms.png) are
# drawn by the asset generators with the assets: tools/assets/build-all.sh.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
cd "$repo"
source tools/packages.sh
build=$repo/build-docs
docs=$repo/docs
what=("$@")
[ ${#what[@]} -gt 0 ] || what=(runner languages web windows)
for w in "${what[@]}"; do
    case "$w" in runner | languages | web | windows) ;; *) echo "screenshots.sh: unknown part $w (runner, languages, web, windows)" >&2; exit 2 ;; esac
done
wants() { [[ " ${what[*]} " == *" $1 "* ]]; }
mkdir -p "$build/shots"
work=$build/shots

# png IN OUT [CONVERT-ARGS...]: a PNG without time stamps, so an unchanged picture gives the same bytes.
png() {
    local in=$1 out=$2
    shift 2
    pngOf "$out" "$in" "$@"
}
# pngOf OUT CONVERT-ARGS...: the same, from any convert arguments.
pngOf() {
    local out=$1
    shift
    convert "$@" -strip -define png:exclude-chunks=date,time "$out.new.png"
    mv "$out.new.png" "$out"
}
# sheet OUT COLUMNS FILES...: the pictures in rows on a dark ground.
sheet() {
    local out=$1 columns=$2
    shift 2
    local rows=() row=() f
    for f in "$@"; do
        row+=("$f")
        if [ ${#row[@]} -eq "$columns" ]; then
            convert "${row[@]}" -bordercolor '#20242c' -border 4 +append "$work/row${#rows[@]}.bmp"
            rows+=("$work/row${#rows[@]}.bmp")
            row=()
        fi
    done
    pngOf "$out" "${rows[@]}" -append
}

# --- the scenario runner ------------------------------------------------------------------------
# scene NAME [RUNNER-ARGS...] <SCRIPT: plays SCRIPT in a fresh folder with the shipped data files
# (DATA, when set, as the high-score file) and leaves its last screenshot as $work/NAME.bmp.
scene() {
    local name=$1
    shift
    local dir=$work/$name
    rm -rf "$dir"
    mkdir -p "$dir/data"
    cp data/cursor.cur data/thorazin.ttf data/music.ogg "$dir/data/"
    if [ -n "${DATA:-}" ]; then printf '%b' "$DATA" >"$dir/data/data.dat"; else cp data/data.dat "$dir/data/"; fi
    if [ -n "${ROUNDS:-}" ]; then cp "$ROUNDS"/* "$dir/data/"; fi
    { cat; echo "screenshot shot.bmp"; } >"$dir/script.scn"
    (cd "$dir" && "$build/kobrlin-scenario" --seed "${SEED:-1}" "$@" script.scn >out.txt 2>err.txt) ||
        { echo "screenshots.sh: the runner failed on $name: $(tail -3 "$dir/out.txt" "$dir/err.txt")" >&2; exit 1; }
    cp "$dir/shot.bmp" "$work/$name.bmp"
}

# The menu's buttons (x 180): START 180, HELP 220, SCORE 260, LINKS 300, EXIT 340; a button is
# hovered, then clicked on the twin the hover shows, as a player does.
pressScript() { printf 'move 180 %d\nwait 150\nmove 182 %d\nwait 150\nclick 182 %d\nwait 600\n' "$1" $(($1 + 2)) $(($1 + 2)); }
# A round: START, Santa kicks every gift to the right for a while, then misses three. A record any
# round beats, so that the name box asks for a name.
kRecordToBeat='-99999\r\nNikdo\r\n'
roundScript() {
    cat <<EOF
click 150 180
key left
key left
wait $1
key right
key right
EOF
}

# keptRounds DIR: a data folder of rounds kept as a player's are, one runner run a round, each
# against a record it beats so that its dialog takes its name; the record is then the best's.
keptRounds() {
    local dir=$1 seed wait name best=
    rm -rf "$dir" && mkdir -p "$dir/data"
    cp data/cursor.cur data/thorazin.ttf data/music.ogg "$dir/data/"
    while read -r seed wait name; do
        printf '%b' "$kRecordToBeat" >"$dir/data/data.dat"
        { roundScript "$wait"; printf 'until lives == 0 130000\nwait 600\ntype %s\nkey return\n' "$name"; } >"$dir/round.scn"
        (cd "$dir" && "$build/kobrlin-scenario" --seed "$seed" round.scn >/dev/null) ||
            { echo "screenshots.sh: a round for the top ten failed" >&2; exit 1; }
        if [ -z "$best" ] || [ "$(head -1 "$dir/data/data.dat" | tr -d '\r')" -gt "$(head -1 "$best" | tr -d '\r')" ]; then
            cp "$dir/data/data.dat" "$dir/best.dat"
            best=$dir/best.dat
        fi
    done <<'ROUNDS'
3 2000 Bětka
4 9000 Rudolf
5 4000 Mikuláš
6 16000 Anežka
7 1000 Vendelín
8 30000 Novák Čert
9 12000 Honza
10 6000 Rudolf
ROUNDS
    mv "$best" "$dir/data/data.dat"
    rm -f "$dir/data/cursor.cur" "$dir/data/thorazin.ttf" "$dir/data/music.ogg" "$dir/round.scn"
}

buildRunner() {
    tools/need-packages.sh "${BUILD_PACKAGES[@]}" imagemagick
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOBRLIN_TESTS=OFF >"$build/configure.log" 2>&1 ||
        { tail -20 "$build/configure.log" >&2; exit 1; }
    cmake --build "$build" --target kobrlin-scenario -j"${KOBRLIN_JOBS:-$(nproc)}"
}
# Every language the runner takes (its usage line lists the table's codes), each on one sheet.
languageShots() {
    buildRunner
    local lang langs
    langs=$({ "$build/kobrlin-scenario" --help 2>&1 || true; } | sed -n 's/.*--lang \([a-z|]*\).*/\1/p' | head -1 | tr '|' ' ')
    [ -n "$langs" ] || { echo "screenshots.sh: the runner names no languages" >&2; exit 1; }
    for lang in $langs; do
        echo 'wait 1000' | scene "l-menu-$lang" --lang "$lang"
        pressScript 220 | scene "l-help-$lang" --lang "$lang"
        { pressScript 220; echo 'move 400 386'; echo 'wait 150'; echo 'click 400 386'; echo 'wait 300'; } |
            scene "l-keys-$lang" --lang "$lang"
        pressScript 260 | scene "l-score-$lang" --lang "$lang"
        pressScript 300 | scene "l-links-$lang" --lang "$lang"
        { roundScript 12000; echo 'move 560 460'; echo 'wait 700'; } | SEED=5 scene "l-round-$lang" --lang "$lang"
        { echo 'click 150 180'; echo 'wait 2000'; echo 'key p'; echo 'wait 500'; } | scene "l-pause-$lang" --lang "$lang"
        { roundScript 30000; echo 'until lives == 0 60000'; echo 'wait 600'; } |
            DATA=$kRecordToBeat SEED=5 scene "l-over-$lang" --lang "$lang"
        sheet "$docs/languages-$lang.png" 4 "$work"/l-{menu,help,keys,score,links,round,pause,over}-"$lang".bmp
        # The settings card (12,384 326x88) at twice its size, the keys' highlight on its language arrow.
        { pressScript 220; printf 'key down\nkey down\nkey down\nkey down\nkey down\nkey down\nwait 300\n'; } |
            scene "l-card-$lang" --lang "$lang"
        convert "$work/l-card-$lang.bmp" -crop 334x96+8+380 +repage -scale 200% "$work/l-card-$lang-2x.bmp"
    done
    # Czech, then a click on the card's forward arrow: the whole game speaks the next language.
    { pressScript 220; printf 'move 317 394\nwait 150\nclick 317 394\nwait 300\n'; } | scene l-switched --lang cs
    local cards=()
    for lang in $langs; do cards+=("$work/l-card-$lang-2x.bmp"); done
    sheet "$work/l-cards.png" 1 "${cards[@]}"
    convert "$work/l-switched.bmp" -resize "x$(identify -format %h "$work/l-cards.png")" "$work/l-switched-fit.bmp"
    pngOf "$docs/languages-settings.png" "$work/l-cards.png" "$work/l-switched-fit.bmp" -background '#20242c' +append
    echo "languages: $(for lang in $langs; do printf 'languages-%s.png ' "$lang"; done)languages-settings.png"
}
runnerShots() {
    buildRunner
    local lang
    for lang in cs en; do
        echo 'wait 1000' | scene "menu-$lang" --lang $lang
        pressScript 220 | scene "help-$lang" --lang $lang
        pressScript 260 | scene "score-$lang" --lang $lang
        pressScript 300 | scene "links-$lang" --lang $lang
        { roundScript 30000; echo 'until lives == 0 60000'; echo 'wait 600'; echo 'type Rudolf'; echo 'wait 300'; } |
            DATA=$kRecordToBeat SEED=5 scene "over-$lang" --lang $lang
    done
    # A round a few gifts in, one just kicked: its number still on the playfield.
    { roundScript 12000; echo 'until popupAlpha > 150 8000'; } | SEED=5 scene round
    { echo 'click 150 180'; echo 'wait 2000'; echo 'key p'; echo 'wait 500'; } | scene pause
    { echo 'click 150 180'; echo 'wait 2000'; echo 'key p'; echo 'wait 500'; } | scene pause-en --lang en
    # The help panel's second page, the keys card, in both languages.
    { pressScript 220; echo 'move 400 386'; echo 'wait 150'; echo 'click 400 386'; echo 'wait 300'; } | scene keys-cs
    { pressScript 220; echo 'move 400 386'; echo 'wait 150'; echo 'click 400 386'; echo 'wait 300'; } |
        scene keys-en --lang en
    # The settings card beside the help: the music two steps down, A for the left turn, the right
    # turn's cap waiting for its key; then the keys card showing A and D; both languages.
    for lang in cs en; do
        { pressScript 220; printf 'click 79 417\nclick 79 417\nclick 117 441\nkey a\nclick 279 441\nwait 300\n'; } |
            scene "settings-$lang" --lang $lang
        { pressScript 220; printf 'click 117 441\nkey a\nclick 279 441\nkey d\nclick 400 386\nwait 300\n'; } |
            scene "settings-keys-$lang" --lang $lang
    done
    { echo 'click 150 180'; echo 'until lives == 0 60000'; echo 'wait 600'; } | DATA=$kRecordToBeat scene name-box
    { echo 'move 180 258'; echo 'wait 150'; echo 'move 182 260'; echo 'wait 400'; } | scene menu-highlight
    { echo 'click 150 180'; echo 'move 600 460'; echo 'wait 1500'; } | scene hint-edge

    # The top ten on the high-score panel, the keys' highlight on its fourth row; the menu's demo
    # (the bot's round shipped with the game) twelve seconds in.
    keptRounds "$work/rounds"
    for lang in cs en; do
        { pressScript 260; printf 'key down\nkey down\nkey down\nkey down\nkey down\nkey down\nkey down\nkey down\nwait 300\n'; } |
            ROUNDS=$work/rounds/data scene "top-ten-$lang" --lang $lang
        { echo 'demo'; echo 'wait 30000'; echo 'wait 12000'; } | scene "demo-$lang" --lang $lang
        # A kept round watched from its row, and the miss sign on its plate over the cobbles.
        { pressScript 260; printf 'key up\nkey up\nkey return\nwait 6000\n'; } |
            ROUNDS=$work/rounds/data scene "replay-$lang" --lang $lang
        { echo 'click 150 180'; echo 'until missAlpha > 190 20000'; echo 'wait 100'; } | scene "miss-$lang" --lang $lang
    done

    sheet "$docs/menu-mock.png" 2 "$work"/{menu,help,score,links}-cs.bmp
    sheet "$docs/menu-mock-en.png" 2 "$work"/{help,score,links,over}-en.bmp
    sheet "$docs/window-mock.png" 2 "$work/round.bmp" "$work/over-cs.bmp"
    # The playfield alone at twice its size (render/Surface.h places it at 72,33).
    png "$work/round.bmp" "$docs/playfield-mock.png" -crop 425x296+72+33 +repage -scale 200%
    png "$work/menu-highlight.bmp" "$docs/shot-menu-highlight.png"
    png "$work/hint-edge.bmp" "$docs/shot-hint-edge.png"
    sheet "$docs/shot-pause.png" 2 "$work/pause.bmp" "$work/pause-en.bmp"
    sheet "$docs/shot-keys-card.png" 2 "$work/keys-cs.bmp" "$work/keys-en.bmp"
    sheet "$docs/shot-settings.png" 2 "$work/settings-cs.bmp" "$work/settings-en.bmp" "$work/settings-keys-cs.bmp" \
        "$work/settings-keys-en.bmp"
    png "$work/name-box.bmp" "$docs/shot-name-box.png"
    sheet "$docs/shot-top-ten.png" 2 "$work/top-ten-cs.bmp" "$work/top-ten-en.bmp"
    sheet "$docs/shot-demo.png" 2 "$work/demo-cs.bmp" "$work/demo-en.bmp"
    sheet "$docs/shot-replay.png" 2 "$work/replay-cs.bmp" "$work/replay-en.bmp"
    sheet "$docs/shot-miss.png" 2 "$work/miss-cs.bmp" "$work/miss-en.bmp"
    echo "runner: menu-mock.png menu-mock-en.png window-mock.png playfield-mock.png shot-*.png"
}

# --- the browser --------------------------------------------------------------------------------
webShots() {
    tools/cross/web.sh "$build/web" "$build/web-dist"
    NODE_PATH=${NODE_PATH:-/usr/share/nodejs} node tools/docs/web-page.js "$build/web-dist" "$work/web" "$work/web-page.png"
    png "$work/web-page.png" "$docs/web-page.png"
    NODE_PATH=${NODE_PATH:-/usr/share/nodejs} node tools/docs/phone-shots.js "$build/web-dist" "$work/phone" "$work/phone-shots"
    convert "$work/phone-shots/phone-wide-cs.png" "$work/phone-shots/phone-wide-cs.bmp"
    convert "$work/phone-shots/phone-wide-en.png" "$work/phone-shots/phone-wide-en.bmp"
    convert "$work/phone-shots/phone-upright-cs.png" "$work/phone-shots/phone-upright-cs.bmp"
    convert "$work/phone-shots/phone-upright-en.png" "$work/phone-shots/phone-upright-en.bmp"
    sheet "$docs/phone-landscape.png" 1 "$work/phone-shots/phone-wide-cs.bmp" "$work/phone-shots/phone-wide-en.bmp"
    sheet "$docs/phone-portrait.png" 2 "$work/phone-shots/phone-upright-cs.bmp" "$work/phone-shots/phone-upright-en.bmp"
    echo "web: web-page.png phone-landscape.png phone-portrait.png"
}

# --- Windows under Wine -------------------------------------------------------------------------
windowsShots() {
    tools/cross/windows.sh "$build/windows" "$build/windows-dist"
    tools/need-packages.sh wine wine64 xvfb xauth xdotool x11-utils imagemagick
    tests/wine/prefix.sh "$build/wine-prefix" >/dev/null
    tools/docs/wine-shots.sh "$build/windows-dist/kobrlin" "$build/wine-prefix" "$work/wine"
    png "$work/wine/over-cs.png" "$docs/windows-wine.png" -crop 640x480+192+144 +repage
    png "$work/wine/round-en.png" "$docs/windows-wine-en.png" -crop 640x480+192+144 +repage
    echo "windows: windows-wine.png windows-wine-en.png"
}

wants languages && languageShots
wants runner && runnerShots
wants web && webShots
wants windows && windowsShots
exit 0
