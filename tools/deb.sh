#!/usr/bin/env bash
# Builds the Debian package: the game with Debian's hardening flags, laid out as a Debian game
# (/usr/games/kobrlin, the game in /usr/lib/games/kobrlin, its data in /usr/share/games/kobrlin),
# made by CPack with dependencies from dpkg-shlibdeps.
# KOBRLIN_DEB_PART=scores makes the score server's package instead, kobrlin-scores: the server
# in /usr/bin, its systemd unit, its configuration file in /etc/kobrlin-scores, its man page.
#
#   tools/deb.sh [BUILD-DIR [OUT-DIR]]    defaults: build-deb, dist
#
# Prints the package's path. Dates inside come from SOURCE_DATE_EPOCH, by default the commit's.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
source tools/packages.sh
part=${KOBRLIN_DEB_PART:-game}
if [ "$part" = scores ]; then
    tools/need-packages.sh "${DEB_PACKAGES[@]}" "${SERVER_PACKAGES[@]}" >&2
else
    tools/need-packages.sh "${DEB_PACKAGES[@]}" >&2
fi
build=${1:-build-deb}
out=${2:-dist}
mkdir -p "$build" "$out"
build=$(cd "$build" && pwd)
out=$(cd "$out" && pwd)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}

# Debian's compiler and flags whatever the caller's environment says.
export CC=gcc CXX=g++
# Flags change with the machine's dpkg, not with the tree: a fresh configuration when they do.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The build folder's path is mapped too (it is inside the tree, and the last map that fits wins):
# otherwise it reaches the debug information and, through it, the stripped program's build ID.
flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$build=build"
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS) -ffile-prefix-map=$build=build"
ldflags=$(dpkg-buildflags --get LDFLAGS)
if [ "$(cat "$build/.flags" 2>/dev/null)" != "$flags|$cflags|$ldflags" ]; then
    rm -f "$build/CMakeCache.txt"
    echo "$flags|$cflags|$ldflags" >"$build/.flags"
fi
CXXFLAGS=$flags CFLAGS=$cflags LDFLAGS=$ldflags \
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOBRLIN_TESTS=OFF \
    -DKOBRLIN_DEBIAN_PACKAGE=ON -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
    -DKOBRLIN_LIBEXEC_DIR=lib/games/kobrlin -DKOBRLIN_SHARE_DIR=share/games/kobrlin >"$build/configure.log" 2>&1 ||
    { tail -30 "$build/configure.log" >&2; exit 1; }
if [ "$part" = scores ]; then
    cmake --build "$build" --target kobrlin-scores kobrlin-package-docs -j"${KOBRLIN_JOBS:-$(nproc)}" >&2
    exec tools/deb-scores.sh "$build" "$out"
fi
cmake --build "$build" --target kobrlin kobrlin-package-docs -j"${KOBRLIN_JOBS:-$(nproc)}" >&2

# CPack dates every member by SOURCE_DATE_EPOCH and orders them by name: the same commit gives
# the same package.
rm -rf "$build/package"
(cd "$build" && umask 022 && cpack -G DEB >cpack.log 2>&1) || { tail -30 "$build/cpack.log" >&2; exit 1; }
deb=$(ls "$build"/package/*.deb)
cp "$deb" "$out/"
echo "$out/$(basename "$deb")"
