#!/usr/bin/env bash
# Builds the game for 64-bit Windows and the folder a player gets:
#   DIST/kobrlin/              kobrlin.exe, the DLLs it imports, data/, fonts/, LICENSE.txt,
#                              CREDITS.txt, README.txt, licences/
#   DIST/kobrlin-windows.zip   that folder
#
#   tools/cross/windows.sh [BUILD-DIR [DIST]]    defaults: build-windows, dist/windows
#
# The third-party libraries come from Debian's sources, built once into a cache outside the clone
# (tools/cross/win64-libs.sh); later runs rebuild only the game.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
cd "$repo"
source tools/packages.sh
tools/need-packages.sh "${WINDOWS_PACKAGES[@]}"
build=${1:-build-windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)
mkdir -p "${2:-dist/windows}"
dist=$(cd "${2:-dist/windows}" && pwd)
folder=$dist/kobrlin
started=$(date +%s)

prefix=$(tools/cross/win64-libs.sh)
export KOBRLIN_WIN64_PREFIX=$prefix PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH= PKG_CONFIG_SYSROOT_DIR=

# The program's icon in the sizes Explorer shows, each entry a PNG (Windows Vista and later).
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
makeIcon() {
    local out=$1 sizes=(256 128 64 48 32) offset size bytes
    {
        le16 0; le16 1; le16 ${#sizes[@]}
        offset=$((6 + 16 * ${#sizes[@]}))
        for size in "${sizes[@]}"; do
            bytes=$(stat -c %s "assets/icon/kobrlin-$size.png")
            printf "\\x$(printf %02x $((size & 255)))\\x$(printf %02x $((size & 255)))\\x00\\x00"
            le16 1; le16 32; le32 "$bytes"; le32 "$offset"
            offset=$((offset + bytes))
        done
        for size in "${sizes[@]}"; do cat "assets/icon/kobrlin-$size.png"; done
    } >"$out.new"
    if cmp -s "$out.new" "$out"; then rm "$out.new"; else mv "$out.new" "$out"; fi
}
makeIcon "$build/kobrlin.ico"

# pkg-config's answers stay in CMake's cache: libraries built anew start a new configuration.
if [ "$(cat "$build/.libraries" 2>/dev/null)" != "$prefix" ]; then
    rm -f "$build/CMakeCache.txt"
    echo "$prefix" >"$build/.libraries"
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repo/tools/cross/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DKOBRLIN_TESTS=OFF -DKOBRLIN_WIN64_PREFIX="$prefix" \
    -DPKG_CONFIG_ARGN=--static -DKOBRLIN_WINDOWS_ICON="$build/kobrlin.ico" >/dev/null
cmake --build "$build" --target kobrlin -j"${KOBRLIN_JOBS:-$(nproc)}"
exe=$build/kobrlin.exe

# The DLLs the program imports, and theirs, that Windows itself does not have: from the cache.
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p'; }
dlls=()
pending=("$exe")
while [ ${#pending[@]} -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    for dll in $(imports "$file"); do
        [ -f "$prefix/bin/$dll" ] || continue
        case " ${dlls[*]-} " in *" $dll "*) continue ;; esac
        dlls+=("$dll")
        pending+=("$prefix/bin/$dll")
    done
done
# Anything else must be part of Windows: a compiler runtime DLL here would be missing there.
for file in "$exe" "${dlls[@]/#/$prefix/bin/}"; do
    for dll in $(imports "$file"); do
        case "$dll" in
            libgcc*|libstdc++*|libwinpthread*)
                echo "windows.sh: $(basename "$file") imports $dll; it must be linked statically" >&2
                exit 1 ;;
        esac
    done
done

# Text files for Windows: CR LF line ends (UTF-8 with a byte-order mark where not plain ASCII).
crlf() { sed 's/\r$//; s/$/\r/'; }
rm -rf "$folder.new"
mkdir -p "$folder.new/data" "$folder.new/fonts" "$folder.new/licences"
x86_64-w64-mingw32-strip -o "$folder.new/kobrlin.exe" "$exe"
for dll in "${dlls[@]}"; do cp "$prefix/bin/$dll" "$folder.new/"; done
cp data/cursor.cur data/thorazin.ttf data/music.ogg data/data.dat "$folder.new/data/"
crlf <data/thorazin-LICENSE.txt >"$folder.new/data/thorazin-LICENSE.txt"
# The window's sans-serif face: Linux takes DejaVu from the system, Windows has none.
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
    "$folder.new/fonts/"
crlf </usr/share/doc/fonts-dejavu-core/copyright >"$folder.new/fonts/DejaVu-LICENSE.txt"
crlf <LICENSE >"$folder.new/LICENSE.txt"
version=$(tools/version.sh)
{ printf '\xef\xbb\xbf'; sed "s/@KOBRLIN_VERSION@/$version/" packaging/windows/README.txt | crlf; } >"$folder.new/README.txt"

# Credits: the game's own, then each library in the program with its version and licence.
licence() {
    case $1 in
        libsdl2 | libsdl2-ttf | zlib) echo "zlib License" ;;
        freetype) echo "FreeType License (FTL)" ;;
        libpng1.6) echo "PNG Reference Library License version 2" ;;
        libjpeg-turbo) echo "IJG License and Modified (3-clause) BSD License" ;;
        libogg | libvorbis) echo "BSD 3-clause License" ;;
        harfbuzz) echo "Old MIT License" ;;
        curl) echo "curl License (MIT/X derivative)" ;;
    esac
}
title() {
    case $1 in
        libsdl2) echo "SDL2" ;; libsdl2-ttf) echo "SDL2_ttf" ;; freetype) echo "FreeType" ;;
        zlib) echo "zlib" ;; libpng1.6) echo "libpng" ;; libjpeg-turbo) echo "libjpeg-turbo" ;;
        libogg) echo "libogg" ;; libvorbis) echo "libvorbis" ;; harfbuzz) echo "HarfBuzz" ;;
        curl) echo "libcurl" ;;
    esac
}
{
    printf '\xef\xbb\xbf'
    cat data/CREDITS.md
    cat <<EOF

## Libraries in kobrlin.exe and SDL2.dll

Built for Windows from Debian's source packages of the same versions the Linux build uses, with
Debian's mingw-w64 (GCC $(x86_64-w64-mingw32-gcc-posix -dumpfullversion | sed 's/-posix//'), POSIX threads). The full licence texts are in the folder \`licences\`.

EOF
    while read -r name version debian; do
        echo "- $(title "$name") $version (Debian source package $name $debian): $(licence "$name")"
    done <"$prefix/versions.txt"
    cat <<EOF
- The GCC runtime (libgcc, libstdc++): GNU GPL 3 with the GCC Runtime Library Exception.
- The mingw-w64 runtime and winpthreads: the mingw-w64 project's licences (Zope Public License,
  MIT, BSD, public domain; see licences/mingw-w64.txt).

- fonts/DejaVuSans.ttf and fonts/DejaVuSans-Bold.ttf: DejaVu fonts $(dpkg-query -W -f='${Version}' fonts-dejavu-core)
  (Debian package fonts-dejavu-core), Bitstream Vera Fonts licence with public-domain changes;
  see fonts/DejaVu-LICENSE.txt.

FreeType: portions of this software are copyright © 2022 The FreeType Project
(www.freetype.org). All rights reserved.
libjpeg-turbo: this software is based in part on the work of the Independent JPEG Group.
EOF
} | crlf >"$folder.new/CREDITS.txt"
for f in "$prefix"/licences/*; do crlf <"$f" >"$folder.new/licences/$(basename "$f")"; done
crlf </usr/share/doc/mingw-w64-common/copyright >"$folder.new/licences/mingw-w64.txt"

# Fixed dates, modes and order, so that the same sources give the same zip.
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}
chmod -R u=rwX,go=rX "$folder.new"
find "$folder.new" -exec touch -h -d "@$epoch" {} +
rm -rf "$folder"
mv "$folder.new" "$folder"
rm -f "$dist/kobrlin-windows.zip"
(cd "$dist" && find kobrlin | LC_ALL=C sort | TZ=UTC zip -X -q -9 kobrlin-windows.zip -@)
echo "windows.sh: $(du -sh "$folder" | cut -f1) in $folder; $(stat -c %s "$dist/kobrlin-windows.zip") bytes in" \
    "$dist/kobrlin-windows.zip; DLLs: ${dlls[*]-none}; $(($(date +%s) - started)) s"
