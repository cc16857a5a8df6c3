#!/usr/bin/env bash
# The Debian package as a player's system sees it: lintian with no error and no warning, the
# desktop entry and metainfo it ships pass both validators, its files are where a Debian game's
# go, its binary is stripped, its man pages and changelog compressed, its version the project's.
# Usage: check-package.sh DEB VERSION WORK_DIR
set -uo pipefail
deb=$1 version=$2 work=$3
id=example.snehova_dilna.Kobrlin
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
rm -rf -- "$work"
mkdir -p "$work"

[ "$(dpkg-deb -f "$deb" Package)" = kobrlin ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), not $version"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libvorbisfile3 libjpeg62-turbo libpng16-16 fonts-dejavu-core; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# lintian's verdict: tags of the levels error and warning fail; the rest is shown.
lintian --display-info "$deb" >"$work/lintian.txt" 2>"$work/lintian.err"
cat "$work/lintian.txt"
grep -E '^[EW]: ' "$work/lintian.txt" && fail "lintian reports errors or warnings"
grep -v 'running with root privileges' "$work/lintian.err" | grep . && fail "lintian did not run cleanly"

root=$work/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' >"$work/contents.txt"
grep -v '^[-d]rw[-x]r-[-x]r-[-x] root/root ' "$work/contents.txt" && fail "files not root's with standard modes"
for f in usr/games/kobrlin usr/lib/games/kobrlin/kobrlin \
         usr/share/games/kobrlin/data/{cursor.cur,thorazin.ttf,music.ogg,data.dat} \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/man/man6/kobrlin.6.gz usr/share/man/{cs,sk,pl,de}/man6/kobrlin.6.gz \
         usr/share/doc/kobrlin/{copyright,changelog.gz,CREDITS.md} \
         usr/share/icons/hicolor/{32x32,48x48,64x64,128x128,256x256}/apps/$id.png; do
    [ -s "$root/$f" ] || fail "missing: /$f"
done
file -b "$root/usr/lib/games/kobrlin/kobrlin" | grep -q ', stripped' || fail "the game is not stripped"
for f in usr/share/man/man6/kobrlin.6.gz usr/share/man/{cs,sk,pl,de}/man6/kobrlin.6.gz usr/share/doc/kobrlin/changelog.gz; do
    gzip -t "$root/$f" || fail "/$f is not gzip"
done
zcat "$root/usr/share/doc/kobrlin/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)" = "$version" ] ||
    fail "the changelog's newest entry is not $version: $(dpkg-parsechangelog -l "$work/changelog" 2>&1 | head -3)"

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$metainfo" || fail "metainfo: no release $version"
tr -d '\n' <"$metainfo" | grep -q '<developer id="[^"]*"> *<name>[^<]' || fail "metainfo: no <developer> with a name"

# The copyright file: machine-readable, every licence it names given in full.
copyright=$root/usr/share/doc/kobrlin/copyright
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in the Debian format"
for f in thorazin.ttf music.ogg; do
    grep -q "^Files: .*/$f\$" "$copyright" || fail "copyright says nothing of $f"
done
for licence in $(sed -n 's/^License: \(.*\)/\1/p' "$copyright" | sort -u); do
    grep -A1 "^License: $licence\$" "$copyright" | grep -q '^ ' || fail "no text for the licence $licence"
done

ls -l "$deb" | awk '{ print "package size:", $5, "bytes" }'
echo "installed size: $(dpkg-deb -f "$deb" Installed-Size) KiB; Depends: $depends"
[ "$failures" -eq 0 ] && echo "package OK" || exit 1
