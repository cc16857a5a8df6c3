# Shared by the tests that run kobrlin.exe under Wine in Xvfb. Sourced; needs $prefix (the
# private WINEPREFIX, made by prefix.sh) set before.
#
# Wine keeps a server per prefix that outlives the program and holds on to the X display it
# first saw: every run ends it, and a run on a lost display is tried again.

# absolute PATH: PATH as seen from the current folder.
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }

export WINEPREFIX=$(absolute "$prefix") WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installers, no menu entries written into the home folder.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

endWine() { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; true; }

# inWine SCRIPT ARGS...: runs SCRIPT under a fresh Xvfb (1024x768, 24 bits) with the Wine
# environment; up to three attempts while SCRIPT leaves no window.txt (the display was lost
# or Wine never showed a window). SCRIPT writes window.txt once it has seen the window.
inWine() {
    local attempt
    for attempt in 1 2 3; do
        rm -f window.txt xvfb.err
        endWine
        xvfb-run -a -e xvfb.err -s '-screen 0 1024x768x24' "$@"
        endWine
        [ -s window.txt ] && return 0
        echo "attempt $attempt: no window; $(tail -2 xvfb.err 2>/dev/null) $(tail -3 game.err 2>/dev/null)"
    done
    return 1
}

# enterWork: a fresh $work holding a copy of the packaged $folder as kobrlin/, made the current
# folder (both absolute).
enterWork() {
    rm -rf "$work"
    mkdir -p "$work"
    cp -r "$folder" "$work/kobrlin"
    cd "$work" || exit 1
}
