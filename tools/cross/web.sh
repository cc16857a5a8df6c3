#!/usr/bin/env bash
# Builds the game for web browsers (WebAssembly, Debian's emscripten) and the folder to put on any
# static web server, no special headers needed:
#   DIST/index.html            the page: the canvas, the progress bar, "click to play", the thanks screen,
#                              the version and where the licences are
#   DIST/kobrlin.js .wasm      the game
#   DIST/kobrlin.data          the files it reads from data/ (and the window's DejaVu faces)
#   DIST/music.ogg             the music, fetched last (the game plays without it until it is in)
#   DIST/*.gz                  the four gzipped: what the page fetches (it inflates them itself)
#   DIST/favicon.png           the game's icon
#   DIST/manifest.webmanifest  the app's name, icons (icon-192.png, icon-512.png), wide and full screen
#   DIST/sw.js                 the service worker: this build's files in a cache of its own (offline)
#   DIST/CREDITS.txt           the game's credits and each library's version and licence
#
#   tools/cross/web.sh [BUILD-DIR [DIST]]    defaults: build-web, dist/web
#   KOBRLIN_WEB_CMAKE_ARGS: more CMake arguments (to measure other compiler flags)
#
# The third-party libraries come from Debian's sources, built once into a cache outside the clone
# (tools/cross/web-libs.sh); later runs rebuild only the game.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
cd "$repo"
source tools/packages.sh
tools/need-packages.sh "${WEB_PACKAGES[@]}"
build=${1:-build-web}
mkdir -p "$build"
build=$(cd "$build" && pwd)
mkdir -p "${2:-dist/web}"
dist=$(cd "${2:-dist/web}" && pwd)
started=$(date +%s)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs} EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3} EMCC_SKIP_SANITY_CHECK=1

prefix=$(tools/cross/web-libs.sh)
# emcmake points pkg-config at emscripten's own folders and takes extra ones from this variable.
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig

# The window's sans-serif face: the desktop takes DejaVu from the system, the page brings its own,
# cut down to the characters of Windows-1250, which is all the window can show in the browser: the
# texts, the name box and the high-score file the game itself wrote (a sixteenth of the bytes).
# The kept glyphs, hinting and kerning are the desktop's. The game's lettering face (data/thorazin.ttf)
# the same way: it comes before the menu, and a third of it is all the window can show.
mkdir -p "$build/fonts"
cp1250=$(/usr/bin/python3 -c "print(','.join('U+%04X' % ord(c) for c in bytes(range(32, 256)).decode('cp1250', 'ignore')))")
for source in /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf data/thorazin.ttf; do
    f=$(basename "$source")
    if [ ! -f "$build/fonts/$f" ] || [ "$source" -nt "$build/fonts/$f" ] ||
        [ "$0" -nt "$build/fonts/$f" ]; then
        /usr/bin/python3 -m fontTools.subset "$source" --output-file="$build/fonts/$f.new" \
            --unicodes="$cp1250,U+FFFD" --legacy-kern --notdef-outline --name-IDs='*' --name-languages='*'
        mv "$build/fonts/$f.new" "$build/fonts/$f"
    fi
done

# -Oz over MinSizeRel's -Os: 17 KB less code (7 KB gzipped) at no cost a player sees (the per-pixel
# work keeps its -O3). Link-time optimisation would need emscripten's LTO system libraries, which
# Debian does not ship.
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DKOBRLIN_TESTS=OFF \
    -DCMAKE_C_FLAGS_MINSIZEREL="-Oz -DNDEBUG" -DCMAKE_CXX_FLAGS_MINSIZEREL="-Oz -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS=-Oz \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DPKG_CONFIG_ARGN=--static \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
    -DKOBRLIN_WEB_FONT_DIR="$build/fonts" ${KOBRLIN_WEB_CMAKE_ARGS:-} >"$build/configure.log" 2>&1 || { tail -30 "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --target kobrlin kobrlin-page-languages kobrlin-web-sounds -j"${KOBRLIN_JOBS:-$(nproc)}"
# The page's languages and texts come from the game's own table and catalogues.
{
    printf '  var languages = '
    # Debian's emscripten fetches its .wasm where node has fetch, which takes no file paths.
    node --no-experimental-fetch "$build/kobrlin-page-languages.js"
    printf ';\n'
    cat web/language.js
} >"$build/page-languages.js"

rm -rf "$dist.new"
mkdir -p "$dist.new"
cp "$build/kobrlin.js" "$build/kobrlin.wasm" "$build/kobrlin.data" "$dist.new/"
# The sprites, the lettered pictures and the round's effects travel beside the program, a pack per
# language and stage (menu-CODE.pack, round-CODE.pack): the page brings the game's language's only.
node --no-experimental-fetch "$build/kobrlin-page-languages.js" --stages >"$build/stages.txt"
/usr/bin/python3 tools/cross/web-packs.py "$build/stages.txt" assets "$build/web-sounds" "$dist.new"
# emscripten names the data package with a random UUID (for a preload cache the game does not
# use); one made from the package's bytes keeps two builds of one commit the same.
uuid=$(sha256sum "$dist.new/kobrlin.data" | sed -E 's/^(.{8})(.{4})(.{4})(.{4})(.{12}).*/\1-\2-\3-\4-\5/')
sed -i -E "s/\"package_uuid\": *\"[0-9a-f-]{36}\"/\"package_uuid\": \"$uuid\"/" "$dist.new/kobrlin.js"
grep -q "\"package_uuid\": *\"$uuid\"" "$dist.new/kobrlin.js" || { echo "web.sh: no package_uuid in kobrlin.js" >&2; exit 1; }
# The page fetches the game's files gzipped and inflates them itself, so that a host that
# compresses nothing still sends under 3 MB; the plain files stay for browsers without
# DecompressionStream.
for f in kobrlin.js kobrlin.wasm kobrlin.data "$dist.new"/*.pack; do
    f=$(basename "$f")
    gzip -9 -n -c "$dist.new/$f" >"$dist.new/$f.gz"
done
cp assets/icon/kobrlin-64.png "$dist.new/favicon.png"
# The music travels last, on its own, gzipped like the rest (5 % less).
cp web/music.ogg "$dist.new/music.ogg"
gzip -9 -n -c web/music.ogg >"$dist.new/music.ogg.gz"
sed -e "s/@KOBRLIN_VERSION@/$(tools/version.sh)/" \
    -e "s/@WASM_BYTES@/$(stat -c %s "$build/kobrlin.wasm")/" -e "s/@DATA_BYTES@/$(stat -c %s "$build/kobrlin.data")/" \
    -e "s/@WASM_GZ_BYTES@/$(stat -c %s "$dist.new/kobrlin.wasm.gz")/" \
    -e "s/@DATA_GZ_BYTES@/$(stat -c %s "$dist.new/kobrlin.data.gz")/" \
    -e "s/@JS_BYTES@/$(stat -c %s "$build/kobrlin.js")/" -e "s/@JS_GZ_BYTES@/$(stat -c %s "$dist.new/kobrlin.js.gz")/" \
    -e "s/@MUSIC_BYTES@/$(stat -c %s web/music.ogg)/" -e "s/@MUSIC_GZ_BYTES@/$(stat -c %s "$dist.new/music.ogg.gz")/" \
    -e "/@LANGUAGES@/{r $build/page-languages.js" -e "d}" \
    -e "s/@PACK_SIZES@/$(cd "$dist.new" && for p in *.pack; do printf '"%s": [%s, %s], ' "$p" "$(stat -c %s "$p")" "$(stat -c %s "$p.gz")"; done | sed 's/, $//')/" \
    web/index.html >"$dist.new/index.html"
{
    cat data/CREDITS.md
    cat <<TXT

## Libraries in kobrlin.wasm

Built for WebAssembly from Debian's source packages of the same versions the Linux build uses, with
Debian's emscripten $(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p').

TXT
    while read -r name version debian; do
        echo "- $name $version (Debian source package $name $debian)"
    done <"$prefix/versions.txt"
    cat <<TXT
- DejaVu Sans and DejaVu Sans Bold (in kobrlin.data, cut down to the characters of
  Windows-1250): DejaVu fonts $(dpkg-query -W -f='${Version}' fonts-dejavu-core)
  (Debian package fonts-dejavu-core), Bitstream Vera Fonts licence with public-domain changes.

The licence texts of the libraries are in the folder licences.
TXT
} >"$dist.new/CREDITS.txt"
mkdir -p "$dist.new/licences"
cp "$prefix"/licences/* "$dist.new/licences/"
cp /usr/share/doc/fonts-dejavu-core/copyright "$dist.new/licences/fonts-dejavu-core.copyright"
cp LICENSE "$dist.new/LICENSE.txt"
cp assets/icon/kobrlin-192.png "$dist.new/icon-192.png"
cp assets/icon/kobrlin-512.png "$dist.new/icon-512.png"
cp web/manifest.webmanifest "$dist.new/"
# The service worker keeps every file the page loads (the game's three as the page fetches them,
# gzipped or plain) in a cache named by the version and the hash of all of them: another build is
# another cache, taken whole.
offline="./ favicon.png manifest.webmanifest icon-192.png icon-512.png CREDITS.txt LICENSE.txt"
build_id="$(tools/version.sh)-$(cd "$dist.new" && cat index.html ${offline#./ } kobrlin.js kobrlin.wasm kobrlin.data music.ogg *.pack |
    sha256sum | cut -c1-16)"
files=$(for f in $offline; do printf '"%s", ' "$f"; done)
sed -e "s/@KOBRLIN_BUILD@/$build_id/" -e "s|@KOBRLIN_FILES@|${files%, }|" web/sw.js >"$dist.new/sw.js"
rm -rf "$dist"
mv "$dist.new" "$dist"
echo "web.sh: $(du -sh "$dist" | cut -f1) in $dist ($(cd "$dist" && stat -c '%n %s' kobrlin.js kobrlin.wasm kobrlin.data |
    tr '\n' ' ')); $(($(date +%s) - started)) s"
