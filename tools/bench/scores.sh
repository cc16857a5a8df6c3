#!/usr/bin/env bash
# tools/bench/scores.sh [SECONDS]: the score server's figures, from a Release build ($BUILD, or build-bench).
#   - CPU time and instructions (callgrind, when valgrind is there) to verify one two-minute round
#     headless (the bot's rounds, recorded first)
#   - submissions per second and latency with SQLite, then with PostgreSQL (a temporary cluster
#     of Debian's server, as `nobody` when run as root), one instance on 127.0.0.1, pinned to two
#     cores when the machine has more; with 8, 32 and 200 keep-alive clients, each client's share
#   - the same while 1,000 idle and 200 one-byte-a-second connections are held, then a chunked
#     body of 1 GB and a Content-Length of 10^12: the genuine clients' latency, the server's memory
# Prints figures; asserts nothing.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-10}
build=${BUILD:-build-bench}
cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOBRLIN_TESTS=OFF >/dev/null
cmake --build $build --target kobrlin-scores kobrlin-scores-bench -j2 >/dev/null
work=$(mktemp -d /tmp/kobrlin-scores-bench-XXXXXX)
as=()
if [ "$(id -u)" = 0 ]; then
    chown nobody "$work"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    [ -d "$work/pg" ] && "${as[@]}" "$pgbin/pg_ctl" -D "$work/pg" -m immediate stop >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
export KOBRLIN_SCORES_SECRET=$(head -c 24 /dev/urandom | base64)

(cd "$work" && "$OLDPWD/$build/server/kobrlin-scores-bench" record rounds 16 >/dev/null)
echo "== verification (one thread)"
"$build/server/kobrlin-scores-bench" verify "$work/rounds"
if command -v valgrind >/dev/null; then
    # Instructions inside the checker only (reading the files and the program's start left out).
    count=$(valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
        --toggle-collect='kobrlin::ReplayChecker::verify*' "$build/server/kobrlin-scores-bench" verify "$work/rounds" \
        2>"$work/callgrind.log" | sed -n 's/^\([0-9]*\) verifications.*/\1/p')
    instructions=$(sed -n 's/^summary: //p' "$work/callgrind.out")
    [ -n "$count" ] && [ -n "$instructions" ] &&
        echo "callgrind: $((instructions / count)) instructions per verification ($count verifications)"
fi

# The server on two cores (the target machine's), the clients on the others where there are any.
pin=()
[ "$(nproc)" -gt 2 ] && pin=(taskset -c 0,1)
serve() { # DB: starts one instance, its log in the work folder
    rm -f "$work/port"
    "${pin[@]}" "${as[@]}" "$build/server/kobrlin-scores" --db "$1" --listen 127.0.0.1:0 --port-file "$work/port" \
        --rounds-per-minute 0 --verify-threads 2 --max-connections-per-address 1000 2>>"$work/server.log" &
    server=$!
    while [ ! -s "$work/port" ]; do sleep 0.05; done
}
stop() { kill "$server"; wait "$server" || true; server=""; }
loads() {
    for connections in 8 32 200; do
        "$build/server/kobrlin-scores-bench" load "$(cat "$work/port")" "$work/rounds" "$seconds" $connections || true
    done
    # The hostile clients come from 127.0.0.2 and up, 30 an address: under the per-address cap.
    "$build/server/kobrlin-scores-bench" hostile "$(cat "$work/port")" "$work/rounds" "$seconds" 1000 200 "$server" || true
}

echo "== SQLite ($work/scores.sqlite)"
serve "$work/scores.sqlite"
loads
stop

pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
if [ -x "$pgbin/initdb" ]; then
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    "${as[@]}" "$pgbin/initdb" -D "$work/pg" -U kobrlin --auth=trust -E UTF8 --no-locale >/dev/null
    "${as[@]}" "$pgbin/pg_ctl" -D "$work/pg" -l "$work/pg.log" -w \
        -o "-p $port -k $work -c listen_addresses=127.0.0.1" start >/dev/null
    echo "== PostgreSQL (one instance, defaults of Debian's server: synchronous commit)"
    serve "postgresql://kobrlin@127.0.0.1:$port/postgres"
    loads
    stop
fi
echo "server log: $(wc -l <"$work/server.log") lines"
