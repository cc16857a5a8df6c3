#!/usr/bin/env bash
# shared_scores.sh FOLDER SCORES PREFIX WORKDIR: the packaged kobrlin.exe under Wine in Xvfb with
# its settings.ini naming a real kobrlin-scores (SCORES, SQLite, a fresh secret) on 127.0.0.1:
#   - the game fetches the shared top ten (the high-score panel's card shows it, empty first);
#   - a short round is played with the keys and saved under a name: the server replays and
#     lists it with the score the game saved, the game hears it accepted at rank 1, and the
#     table it fetches again shows the round in the panel's card;
#   - against a hostile server (a good token, then answers without end: a gigabyte of top ten,
#     of a round's answer) the game refuses each with a line, on stderr and on the menu, plays and
#     saves its round all the same and exits with 0.
# The prefix is shared: its settings.ini is put back as it was.
set -u
folder=$1 scores=$2 prefix=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/wine-lib.sh"
folder=$(absolute "$folder")
scores=$(absolute "$scores")
work=$(absolute "$work")
enterWork
printf -- '-1\r\nnikdo\r\n' >kobrlin/data/data.dat # any score is a record: the dialog asks for a name

settings="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/kobrlin/settings.ini"
mkdir -p "$(dirname "$settings")"
[ -f "$settings" ] && cp "$settings" settings.before
servers=()
cleanup() {
    for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    if [ -f "$work/settings.before" ]; then cp "$work/settings.before" "$settings"; else rm -f "$settings"; fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; tail -5 game*.err 2>/dev/null; tail -5 scores.log 2>/dev/null; exit 1; }

# startScores PORT-FILE: the real server on a free port of 127.0.0.1.
startScores() {
    KOBRLIN_SCORES_SECRET="$(head -c 32 /dev/urandom | base64)" \
        "$scores" --db scores.sqlite --listen 127.0.0.1:0 --port-file "$1" 2>>scores.log &
    servers+=($!)
    for _ in $(seq 1 100); do [ -s "$1" ] && break; sleep 0.1; done
    [ -s "$1" ] || fail "the score server did not start"
}
startScores port.txt
printf 'music=off\nscores_url=http://127.0.0.1:%s\n' "$(cat port.txt)" >"$settings"

cat >inner.sh <<'INNER'
#!/usr/bin/env bash
set -u
tag=$1
source "$KOBRLIN_TEST_LIB/window-steps.sh"
shot() { import -window root -crop 640x480+$ox+$oy +repage "$1"; }
# shortRound NAME: START; Santa turns away and back, then faces no house, so three misses end
# the round; the record is saved under NAME.
shortRound() {
    press 180 180
    xdotool mousemove 1000 760
    xdotool key Right; sleep 0.3; xdotool key Left
    for _ in $(seq 1 90); do
        sleep 0.5
        [ "$(import -window root -crop 1x1+$((ox + 300))+$((oy + 205)) -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')" = '#FFFFFF' ] && break
    done
    sleep 0.5
    xdotool mousemove $((ox + 300)) $((oy + 255)) click 1; sleep 0.5
    for _ in 1 2 3 4 5 6; do xdotool key BackSpace; sleep 0.1; done
    xdotool type --delay 120 "$1"; sleep 0.3
    press 420 285 # OK
}
# panel SHOT: the high-score panel with the shared top ten beside the local one, then closed.
panel() { press 180 265; sleep 1.5; shot "$1"; press 180 265; sleep 0.5; }
xdotool mousemove 0 0
(cd kobrlin && SDL_AUDIODRIVER=dummy wine kobrlin.exe --lang cs >../game-$tag.out 2>../game-$tag.err
    echo $? >../exit.txt) &
awaitGameWindow || exit 0
gameWindow >window.txt
sleep 2
if [ "$tag" = trusted ] || [ "$tag" = stranger ] || [ "$tag" = system ]; then
    # The top ten through the terminator, or (a stranger) the game's try at a handshake.
    for _ in $(seq 1 100); do
        tail -n +$((KOBRLIN_TEST_REQUESTS + 1)) scores.log | grep -q 'GET /api/v1/top' && break
        [ $tag != trusted ] && [ "$(grep -c '^handshake' stranger.log)" -gt "$KOBRLIN_TEST_HANDSHAKES" ] && break
        sleep 0.2
    done
    sleep 2
    panel panel-$tag.png
elif [ "$tag" = genuine ]; then
    panel panel-empty.png
    shortRound Okno
    for _ in $(seq 1 100); do grep -q 'score server: round' game-$tag.err && break; sleep 0.1; done
    sleep 1.5 # the table is fetched again after an accepted round
    shot news.png
    panel panel-round.png
else
    for _ in $(seq 1 100); do grep -q 'score server:' game-$tag.err && break; sleep 0.1; done
    sleep 0.5
    shot news.png
    shortRound Zlo
    sleep 1
fi
press 180 340 # EXIT
for _ in $(seq 1 300); do [ -f exit.txt ] && break; sleep 0.1; done
[ -f exit.txt ] || echo 99 >exit.txt
INNER
chmod +x inner.sh
started=$(date +%s)
KOBRLIN_TEST_LIB="$repo/tests/lib" inWine ./inner.sh genuine || fail "no 640x480 window appeared"
echo "under Wine for $(($(date +%s) - started)) s"
sed -i 's/\r$//' game-genuine.err # the C runtime's text mode ends lines with CR LF
[ "$(cat exit.txt)" = 0 ] || fail "exit status $(cat exit.txt)"
rm -f exit.txt

saved=$(head -n 1 kobrlin/data/data.dat | tr -d '\r')
[ "$(sed -n 2p kobrlin/data/data.dat | tr -d '\r')" = Okno ] || fail "the local record was not saved: $(cat -v kobrlin/data/data.dat)"
[ "$(grep -c 'GET /api/v1/top 200' scores.log)" -ge 2 ] || fail "the game did not fetch the top ten at start and after the round"
grep -q 'POST /api/v1/rounds 201' scores.log || fail "the server accepted no round"
grep -q "score server: round accepted, score $saved, rank 1\$" game-genuine.err ||
    fail "the game did not hear its round accepted with score $saved: $(grep 'score server' game-genuine.err)"
top=$(curl -sf "http://127.0.0.1:$(cat port.txt)/api/v1/top?n=10") || fail "GET /api/v1/top failed"
[ "$(jq length <<<"$top")" = 1 ] && [ "$(jq -r '.[0].name' <<<"$top")" = Okno ] &&
    [ "$(jq -r '.[0].score' <<<"$top")" = "$saved" ] || fail "the server's table is not the game's round (score $saved): $top"
echo "round: score $saved, replayed and listed by the server, first on its table"
# The shared card (under the menu's buttons) is empty before the round and holds it after.
card=$(compare -metric AE -extract 326x85+12+385 panel-empty.png panel-round.png null: 2>&1 | cut -d' ' -f1)
[ "${card%.*}" -gt 100 ] || fail "the panel's shared top ten did not change with the round ($card pixels)"
echo "table: fetched at start and again after the round (the panel's card changed in $card pixels)"

# --- https: the same server behind a TLS terminator on 127.0.0.1 -----------------------------------
# A test authority of its own, trusted through scores_ca (Windows' certificate store is never
# touched), and one the game does not know, whose certificate it must refuse.
# The server is named localhost: libcurl's Schannel matches a certificate's DNS names only.
certificate() { # NAME AUTHORITY: NAME.pem and NAME.key for localhost, signed by AUTHORITY
    openssl req -new -newkey rsa:2048 -nodes -keyout "$1.key" -subj /CN=localhost -out "$1.csr" 2>/dev/null &&
        printf 'subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' >"$1.ext" &&
        openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -days 2 -extfile "$1.ext" \
            -out "$1.pem" 2>/dev/null
}
for authority in test-ca stranger-ca; do
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$authority.key" -subj "/CN=Kobrlin $authority" -days 2 \
        -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
        -out "$authority.pem" 2>/dev/null || fail "openssl made no $authority"
done
certificate trusted test-ca && certificate stranger stranger-ca || fail "openssl made no server certificate"
cat >terminator.py <<'PY'
import socket, ssl, sys, threading
cert, key, backend, port_file = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(16)
open(port_file, "w").write(str(listener.getsockname()[1]))
def pipe(a, b):
    try:
        while True:
            data = a.recv(65536)
            if not data:
                break
            b.sendall(data)
    except OSError:
        pass
    finally:
        for s in (a, b):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
def serve(raw):
    try:
        tls = context.wrap_socket(raw, server_side=True)
    except (ssl.SSLError, OSError) as e:
        print("handshake refused:", e, flush=True)
        raw.close()
        return
    print("handshake", tls.version(), flush=True)
    inner = socket.create_connection(("127.0.0.1", backend))
    threading.Thread(target=pipe, args=(inner, tls), daemon=True).start()
    pipe(tls, inner)
while True:
    conn, _ = listener.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
PY
# startTerminator NAME: the server behind NAME's certificate; its port in NAME-port.txt.
startTerminator() {
    python3 terminator.py "$1.pem" "$1.key" "$(cat port.txt)" "$1-port.txt" >"$1.log" 2>&1 &
    servers+=($!)
    for _ in $(seq 1 50); do [ -s "$1-port.txt" ] && break; sleep 0.1; done
    [ -s "$1-port.txt" ] || fail "the TLS terminator did not start: $(cat "$1.log")"
}
startTerminator trusted
startTerminator stranger
requests=$(grep -c ' 127.0.0.1 ' scores.log)
printf 'music=off\nscores_url=https://localhost:%s\nscores_ca=Z:%s/test-ca.pem\n' "$(cat trusted-port.txt)" "$work" >"$settings"
KOBRLIN_TEST_REQUESTS=$requests KOBRLIN_TEST_HANDSHAKES=0 KOBRLIN_TEST_LIB="$repo/tests/lib" inWine ./inner.sh trusted || fail "no 640x480 window appeared (https)"
[ "$(cat exit.txt)" = 0 ] || fail "exit status $(cat exit.txt) over https"
grep -q '^handshake TLSv1' trusted.log || fail "no TLS handshake with the game: $(cat trusted.log)"
tail -n +$((requests + 1)) scores.log | grep -q 'GET /api/v1/top 200' || fail "no top ten fetched over https"
card=$(compare -metric AE -extract 326x85+12+385 panel-trusted.png panel-round.png null: 2>&1 | cut -d' ' -f1)
[ "${card%.*}" = 0 ] || fail "the panel's shared top ten over https is not the one over http ($card pixels differ)"
echo "https: $(grep -m1 '^handshake' trusted.log), the table fetched through the test authority and shown as over http"
requests=$(grep -c ' 127.0.0.1 ' scores.log)
rm -f exit.txt
printf 'music=off\nscores_url=https://localhost:%s\nscores_ca=Z:%s/test-ca.pem\n' "$(cat stranger-port.txt)" "$work" >"$settings"
KOBRLIN_TEST_REQUESTS=$requests KOBRLIN_TEST_HANDSHAKES=0 KOBRLIN_TEST_LIB="$repo/tests/lib" inWine ./inner.sh stranger || fail "no 640x480 window appeared (stranger)"
[ "$(cat exit.txt)" = 0 ] || fail "exit status $(cat exit.txt) against a stranger's certificate"
grep -q '^handshake' stranger.log || fail "the game never tried the server with another authority's certificate"
# The certificate is checked once the handshake is done; the game then hangs up unheard.
[ "$(grep -c ' 127.0.0.1 ' scores.log)" = "$requests" ] ||
    fail "a request went through a certificate the game must refuse: $(tail -n +$((requests + 1)) scores.log)"
card=$(compare -metric AE -extract 326x85+12+385 panel-stranger.png panel-empty.png null: 2>&1 | cut -d' ' -f1)
[ "${card%.*}" = 0 ] || fail "the panel's shared top ten is not empty behind a refused certificate ($card pixels)"
echo "https: a certificate of another authority refused, nothing asked, the shared table empty"
# No scores_ca: the system's authorities, which do not know the stranger's either (under Wine the
# host's bundle, as Wine's Schannel checks nothing by itself).
handshakes=$(grep -c '^handshake' stranger.log)
rm -f exit.txt
printf 'music=off\nscores_url=https://localhost:%s\n' "$(cat stranger-port.txt)" >"$settings"
KOBRLIN_TEST_REQUESTS=$requests KOBRLIN_TEST_HANDSHAKES=$handshakes KOBRLIN_TEST_LIB="$repo/tests/lib" \
    inWine ./inner.sh system || fail "no 640x480 window appeared (system authorities)"
[ "$(cat exit.txt)" = 0 ] || fail "exit status $(cat exit.txt) with the system's authorities"
[ "$(grep -c '^handshake' stranger.log)" -gt "$handshakes" ] || fail "the game never tried the stranger's server"
[ "$(grep -c ' 127.0.0.1 ' scores.log)" = "$requests" ] ||
    fail "a request went through a certificate the system's authorities do not know: $(tail -n +$((requests + 1)) scores.log)"
echo "https: the system's authorities refuse it too"

# --- a hostile server: a good token, then answers without end ----------------------------------
cat >hostile.py <<'PY'
import socket, sys, threading
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(16)
open(sys.argv[1], "w").write(str(listener.getsockname()[1]))
def serve(c):
    try:
        head = b""
        while b"\r\n\r\n" not in head:
            part = c.recv(4096)
            if not part:
                return
            head += part
        line = head.split(b"\r\n")[0]
        if b"/api/v1/tokens" in line:
            body = b'{"token":"1.tk","seed":77,"expires":"2030-01-01T00:00:00Z"}'
            c.sendall(b"HTTP/1.1 201 X\r\nContent-Type: application/json\r\nContent-Length: %d\r\n\r\n" % len(body) + body)
        else:
            c.sendall(b"HTTP/1.1 200 X\r\nContent-Type: application/json\r\nContent-Length: 1000000000\r\n\r\n[")
            while True:
                c.sendall(b" " * 65536)
    except OSError:
        pass
    finally:
        c.close()
while True:
    conn, _ = listener.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
PY
python3 hostile.py hostile-port.txt 2>hostile.log &
servers+=($!)
for _ in $(seq 1 50); do [ -s hostile-port.txt ] && break; sleep 0.1; done
[ -s hostile-port.txt ] || fail "the hostile server did not start"
printf 'music=off\nscores_url=http://127.0.0.1:%s\n' "$(cat hostile-port.txt)" >"$settings"
mv news.png news-genuine.png
printf -- '-1\r\nnikdo\r\n' >kobrlin/data/data.dat
rm -f exit.txt
KOBRLIN_TEST_LIB="$repo/tests/lib" inWine ./inner.sh hostile || fail "no 640x480 window appeared (hostile server)"
[ "$(cat exit.txt)" = 0 ] || fail "exit status $(cat exit.txt) against the hostile server"
sed -i 's/\r$//' game-hostile.err
said=$(grep 'score server' game-hostile.err)
[ "$(grep -c 'refused$' <<<"$said")" = 2 ] && grep -qx 'kobrlin: score server: top ten: an answer too large, refused' <<<"$said" &&
    grep -qx 'kobrlin: score server: an answer too large, refused' <<<"$said" ||
    fail "the game did not refuse the endless top ten and round answer once each: $said"
echo "hostile: $(tr '\n' ';' <<<"$said")"
line=$(compare -metric AE -extract 160x30+150+374 news.png news-genuine.png null: 2>&1 | cut -d' ' -f1)
[ "${line%.*}" -gt 100 ] || fail "the menu's line against the hostile server is the accepted one ($line pixels differ)"
[ "$(sed -n 2p kobrlin/data/data.dat | tr -d '\r')" = Zlo ] || fail "the round against the hostile server was not saved"
echo "hostile: the menu says so, a round played and saved, the game exited with 0"
echo "PASS"
