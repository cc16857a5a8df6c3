#!/usr/bin/env bash
# The score server's Debian package: lintian with no error and no warning; its files where a
# service's go, the binary stripped, the configuration a conffile, the man page clean; its unit
# passes `systemd-analyze verify`; installed by dpkg into a throwaway root, the server starts
# from it with the shipped configuration and a secret passed as systemd passes a credential,
# answers /healthz and /readyz, and dpkg removes it leaving only the configuration (purge: nothing).
# Usage: check-scores-package.sh DEB VERSION WORK_DIR
set -uo pipefail
deb=$(readlink -f "$1") version=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
rm -rf -- "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
cd "$work"

[ "$(dpkg-deb -f "$deb" Package)" = kobrlin-scores ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
for lib in libc6 libpq5 libsqlite3-0 libssl3; do
    dpkg-deb -f "$deb" Depends | grep -q "\b$lib\b" || fail "Depends lacks $lib"
done
lintian --display-info "$deb" >lintian.txt 2>lintian.err
cat lintian.txt
grep -E '^[EW]: ' lintian.txt && fail "lintian reports errors or warnings"
grep -v 'running with root privileges' lintian.err | grep . && fail "lintian did not run cleanly"

dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' >contents.txt
grep -v '^[-d]rw[-x]r-[-x]r-[-x] root/root ' contents.txt && fail "files not root's with standard modes"
[ "$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles)" = /etc/kobrlin-scores/scores.conf ] ||
    fail "the configuration is not a conffile"

# Installed into a throwaway root whose package database lists the dependencies as this system has them.
root=$work/root
admin=$root/var/lib/dpkg
source "$here/throwaway-root.sh"
throwawayRoot "$root" "$deb"
dpkg --root="$root" --force-not-root --force-script-chrootless --log="$work/dpkg.log" -i "$deb" >dpkg-install.txt 2>&1 ||
    { cat dpkg-install.txt; fail "dpkg -i"; }
for f in usr/bin/kobrlin-scores lib/systemd/system/kobrlin-scores.service etc/kobrlin-scores/scores.conf \
         usr/share/man/man8/kobrlin-scores.8.gz usr/share/doc/kobrlin-scores/{copyright,changelog.gz}; do
    [ -s "$root/$f" ] || fail "missing: /$f"
done
file -b "$root/usr/bin/kobrlin-scores" | grep -q ', stripped' || fail "the server is not stripped"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man8/kobrlin-scores.8.gz" \
    >/dev/null 2>man.err || fail "man"
[ -s man.err ] && { cat man.err; fail "the man page has warnings"; }
# Every setting --help names is in the man page.
for s in $("$root/usr/bin/kobrlin-scores" --help | sed -n 's/^  --\([a-z-]*\).*/\1/p'); do
    zcat "$root/usr/share/man/man8/kobrlin-scores.8.gz" | grep -q "^\.BI \\\\-\\\\-${s//-/\\\\-} " ||
        fail "the man page does not explain $s"
done

# The unit as systemd reads it (the binary is the throwaway root's, man pages are not looked up).
mkdir -p units
sed "s|^ExecStart=/usr/bin/|ExecStart=$root/usr/bin/|" "$root/lib/systemd/system/kobrlin-scores.service" \
    >units/kobrlin-scores.service
systemd-analyze verify --man=no units/kobrlin-scores.service >verify.txt 2>&1 || { cat verify.txt; fail "systemd-analyze verify"; }
[ -s verify.txt ] && { cat verify.txt; fail "systemd-analyze verify warns"; }
unit=$root/lib/systemd/system/kobrlin-scores.service
for line in DynamicUser=yes StateDirectory=kobrlin-scores ProtectSystem=strict \
            LoadCredential=secret:/etc/kobrlin-scores/secret \
            "ExecStart=/usr/bin/kobrlin-scores --config /etc/kobrlin-scores/scores.conf"; do
    grep -qx "$line" "$unit" || fail "the unit lacks $line"
done

# Started as the unit starts it: the shipped configuration, its database moved to a scratch
# state folder, the secret in a credentials folder.
mkdir -p state creds
head -c 32 /dev/urandom | base64 >creds/secret
chmod 600 creds/secret
sed "s|/var/lib/kobrlin-scores/|$work/state/|; s|^listen = .*|listen = 127.0.0.1:0|" \
    "$root/etc/kobrlin-scores/scores.conf" >scores.conf
env -i PATH=/usr/bin:/bin CREDENTIALS_DIRECTORY="$work/creds" "$root/usr/bin/kobrlin-scores" --config scores.conf \
    --port-file port 2>server.log &
server=$!
for _ in $(seq 100); do [ -s port ] && break; sleep 0.1; done
if [ -s port ]; then
    for path in healthz readyz; do
        [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$(cat port)/$path")" = 200 ] ||
            fail "/$path does not answer 200"
    done
else
    fail "the installed server did not start"
fi
kill "$server" 2>/dev/null
wait "$server"
cat server.log
[ -s state/scores.sqlite ] || fail "no database in the state folder"

dpkg --root="$root" --force-not-root --force-script-chrootless --log="$work/dpkg.log" -P kobrlin-scores \
    >dpkg-remove.txt 2>&1 || { cat dpkg-remove.txt; fail "dpkg -P"; }
left=$(find "$root" -mindepth 1 -not -path "$root/var/lib/dpkg*" -not -type d)
[ -z "$left" ] || fail "files left after purging: $left"

[ $failures -eq 0 ] && echo "kobrlin-scores $version: package checked"
exit $((failures > 0))
