# Steps shared by the tests that play the real game in a window under Xvfb: a 1024x768 screen
# with the 640x480 window centred at 192,144. Sourced by the scripts that run inside xvfb-run.
ox=192 oy=144

# press X Y: hover a button's normal picture, then click the twin it shows (client pixels).
press() {
    xdotool mousemove $((ox + $1)) $((oy + $2)); sleep 0.3
    xdotool mousemove $((ox + $1 + 2)) $((oy + $2 + 2)); sleep 0.3
    xdotool click 1
}

# leaveGame PID: the in-game EXIT, then the menu's EXIT; the exit code goes to exit.txt
# (99 when the game did not end by itself).
leaveGame() {
    press 560 458; sleep 0.8
    press 180 340
    for _ in $(seq 1 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$1" 2>/dev/null; then kill -9 "$1"; echo 99 > exit.txt; return; fi
    wait "$1"; echo $? > exit.txt
}

# waitForWindow: until the game's window is up (at most 10 s), and a second more for its first frame.
waitForWindow() {
    for _ in $(seq 1 100); do
        xwininfo -root -tree 2>/dev/null | grep -q '"Kobrlin!"' && break
        sleep 0.1
    done
    sleep 1
}

# gameWindow: the line xwininfo gives for the game's 640x480 window; false while there is none.
gameWindow() { xwininfo -root -tree 2>/dev/null | grep '"Kobrlin!"' | grep 640x480; }

# awaitGameWindow: until the game's 640x480 window is up (true) or the program has ended and
# written exit.txt (false), for at most 60 s: Wine's first start in a prefix takes a while on a
# busy machine.
awaitGameWindow() {
    for _ in $(seq 1 600); do
        gameWindow >/dev/null && return 0
        [ -f exit.txt ] && return 1
        sleep 0.1
    done
    return 1
}
