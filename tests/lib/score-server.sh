# Steps shared by the tests that play the real game against a real kobrlin-scores on 127.0.0.1.
# Sourced by the outer scripts (outside xvfb-run); they define fail() first.

# startScoreServer SCORES: in the current folder, a fresh SQLite store and secret on a port of
# the server's own choosing; sets `server` (its pid) and `port`, and points settings.ini at it.
startScoreServer() {
    KOBRLIN_SCORES_SECRET="$(head -c 32 /dev/urandom | base64)" \
        "$1" --db scores.sqlite --listen 127.0.0.1:0 --port-file port.txt 2> scores.log &
    server=$!
    for _ in $(seq 1 100); do [ -s port.txt ] && break; sleep 0.1; done
    [ -s port.txt ] || fail "the score server did not start"
    port=$(cat port.txt)
    printf 'music=off\nscores_url=http://127.0.0.1:%s\n' "$port" > config/kobrlin/settings.ini
}
