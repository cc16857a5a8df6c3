#!/usr/bin/env bash
# The score server's Debian package, kobrlin-scores, from a build folder tools/deb.sh made
# (KOBRLIN_DEB_PART=scores tools/deb.sh calls this): laid out by hand and made by dpkg-deb,
# dependencies from dpkg-shlibdeps, every date SOURCE_DATE_EPOCH, so a commit gives the same bytes.
#
#   tools/deb-scores.sh BUILD-DIR OUT-DIR     prints the package's path
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$1 out=$2
version=$("$repo/tools/version.sh")
arch=$(dpkg --print-architecture)
: "${SOURCE_DATE_EPOCH:=$(git -C "$repo" log -1 --format=%ct 2>/dev/null || echo 0)}"
maintainer=$(sed -n 's/^set(KOBRLIN_MAINTAINER "\(.*\)")$/\1/p' "$repo/cmake/Install.cmake")
stage=$build/scores-package
root=$stage/root
rm -rf "$stage"
umask 022
mkdir -p "$root/DEBIAN" "$root/usr/bin" "$root/lib/systemd/system" "$root/etc/kobrlin-scores" \
    "$root/usr/share/man/man8" "$root/usr/share/doc/kobrlin-scores"

# The binary, stripped as dh_strip would.
install -m 755 "$build/server/kobrlin-scores" "$root/usr/bin/kobrlin-scores"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/kobrlin-scores"
install -m 644 "$repo/packaging/scores/kobrlin-scores.service" "$root/lib/systemd/system/"
install -m 644 "$repo/packaging/scores/scores.conf" "$root/etc/kobrlin-scores/scores.conf"

# The man page: its settings section is what --help says, so the two never drift apart.
"$root/usr/bin/kobrlin-scores" --help | awk '
    /^The settings/ { on = 1; next }
    !on { next }
    /^  --/ { sub(/^  --/, ""); split($0, w, " "); n = w[1]; gsub(/-/, "\\-", n);
              print ".TP"; print ".BI \\-\\-" n " \" \" " w[2]; next }
    /^      / { sub(/^ +/, ""); gsub(/\\/, "\\e"); gsub(/-/, "\\-"); print; next }' >"$stage/settings.roff"
awk -v settings="$stage/settings.roff" -v version="$version" '
    /^@SETTINGS@$/ { while ((getline line < settings) > 0) print line; next }
    { gsub(/@PROJECT_VERSION@/, version); print }' "$repo/packaging/scores/kobrlin-scores.8.in" >"$stage/kobrlin-scores.8"
gzip -9nc "$stage/kobrlin-scores.8" >"$root/usr/share/man/man8/kobrlin-scores.8.gz"

# The copyright file: the header, then the licence in full in the format's indentation.
sed "s|@KOBRLIN_MAINTAINER@|$maintainer|" "$repo/packaging/scores/copyright.in" >"$root/usr/share/doc/kobrlin-scores/copyright"
{
    echo "License: Expat"
    sed -n '/^Permission is hereby granted/,/SOFTWARE\.$/p' "$repo/LICENSE" | sed 's/^[ \t]*$/./; s/^/ /'
} >>"$root/usr/share/doc/kobrlin-scores/copyright"
cp "$build/packaging/changelog.gz" "$root/usr/share/doc/kobrlin-scores/changelog.gz"

# dpkg-shlibdeps wants a debian/control to stand in.
mkdir -p "$stage/shlibs/debian"
printf 'Source: kobrlin\n\nPackage: kobrlin-scores\nArchitecture: any\n' >"$stage/shlibs/debian/control"
depends=$(cd "$stage/shlibs" && dpkg-shlibdeps -O "$root/usr/bin/kobrlin-scores" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')

cat >"$root/DEBIAN/control" <<CONTROL
Package: kobrlin-scores
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends
Section: net
Priority: optional
Homepage: https://www.snehova-dilna.example/kobrlin/
Description: shared high-score table for the game Kobrlin!
 The score server of Kobrlin!: it hands out a token for each round the game
 starts, takes the finished round back as a replay, plays it with the game's
 own rules and keeps the score it computed, in SQLite or PostgreSQL. It holds
 off slow and hostile clients by itself, answers health checks and gives
 Prometheus metrics, and comes with a hardened systemd unit.
CONTROL
echo /etc/kobrlin-scores/scores.conf >"$root/DEBIAN/conffiles"
(cd "$root" && find . -path ./DEBIAN -prune -o -type f -printf '%P\n' | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/"*
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
deb=$out/kobrlin-scores_${version}_$arch.deb
SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
