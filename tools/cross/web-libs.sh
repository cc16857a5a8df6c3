#!/usr/bin/env bash
# Builds the third-party libraries for the browser (WebAssembly, Debian's emscripten) from Debian's
# sources (fetch-sources.sh) and prints the folder they are installed in: CACHE/web-KEY, KEY naming
# the library versions, this recipe and the compiler. A folder already built is reused at once; two
# runs at the same time build it once (the second waits on a lock); the stamp .complete is written
# last.
#
#   tools/cross/web-libs.sh [CACHE]     CACHE defaults to ${XDG_CACHE_HOME:-~/.cache}/kobrlin-cross
#
# Everything is static and single-threaded (threads would need cross-origin isolation headers).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/libs-cache.sh"
cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/kobrlin-cross}
jobs=${KOBRLIN_JOBS:-$(nproc)}
# Debian's emscripten runs its JavaScript tools on whatever node is first on PATH, and its Python on
# whatever python3 is; Debian's own is the quickest to start. Its sanity check would rerun for every
# compiler call, as the system's cache is read-only.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs} EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3} EMCC_SKIP_SANITY_CHECK=1

sources=$("$here/fetch-sources.sh" "$cache")
readSources "$sources"

key=$({
    sourcesKey "$sources"
    cat "$0" "$here/libs-cache.sh"
    emcc --version | sed -n 1p
} | sha256sum | cut -c1-12)
openCache web "$key"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
echo "web-libs: building the WebAssembly libraries into $prefix (logs: $work)" >&2

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH= EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
# Configure checks run their test programs through node; its built-in fetch cannot load a file path.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -Wno-dev
        -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch"
        -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG")

failed() {
    tail -40 "$work/$1.log" >&2
    echo "web-libs: $1 failed to build (log: $work/$1.log)" >&2
    exit 1
}

# compile NAME LIB SRC-DIR FILE... [-- FLAG...]: the small libraries need no configure step (each
# CMake check is a slow compile and link here): their C files straight into LIB.
compile() {
    local name=$1 lib=$2 src=$3
    shift 3
    local files=() flags=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do files+=("$1"); shift; done
    [ $# -eq 0 ] || { shift; flags=("$@"); }
    mkdir -p "$work/build-$name"
    (cd "$work/build-$name" &&
         for f in "${files[@]}"; do
             emcc -O2 -DNDEBUG "${flags[@]}" -c "$src/$f" -o "${f//\//_}.o" &
             [ "$(jobs -r | wc -l)" -lt "$jobs" ] || wait -n
         done
         wait
         objects=()
         for f in "${files[@]}"; do objects+=("${f//\//_}.o"); done
         [ ${#objects[@]} -gt 0 ] && [ "$(ls "${objects[@]}" | wc -l)" -eq ${#files[@]} ] &&
             emar rcs "$prefix/lib/$lib" "${objects[@]}") \
        >>"$work/$name.log" 2>&1 || failed "$name"
}

# cmakeBuild NAME [CMAKE OPTION...]: configures, builds and installs one library from a copy of its
# source (some builds write into their source folder, which other builds share).
cmakeBuild() {
    local name=$1
    shift
    cp -a "${dir[$name]}" "$work/src-$name"
    { emcmake cmake -S "$work/src-$name" -B "$work/build-$name" "${common[@]}" "$@" &&
          cmake --build "$work/build-$name" -j"$jobs" && cmake --install "$work/build-$name"; } \
        >>"$work/$name.log" 2>&1 || failed "$name"
}

pc() { # NAME VERSION LIBS [REQUIRES]
    cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
Name: $1
Description: $1 for WebAssembly
Version: $2
Requires: ${4:-}
Libs: -L\${prefix}/lib $3
Cflags: -I\${prefix}/include
PC
}

timed() { # NAME COMMAND...: runs it and says how long it took
    local name=$1 t0
    shift
    t0=$(date +%s)
    "$@"
    echo "web-libs: $name ${version[$name]} in $(($(date +%s) - t0)) s" >&2
}

zlib() {
    local src=${dir[zlib]}
    compile zlib libz.a "$src" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
        infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c -- -DHAVE_UNISTD_H -DHAVE_STDARG_H
    cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
    pc zlib "${version[zlib]}" -lz
}

libpng() {
    local src=$work/src-libpng1.6
    cp -a "${dir[libpng1.6]}" "$src"
    cp "$src/scripts/pnglibconf.h.prebuilt" "$src/pnglibconf.h"
    compile libpng1.6 libpng16.a "$src" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c \
        pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c -- -I"$prefix/include"
    cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$prefix/include/"
    ln -sf libpng16.a "$prefix/lib/libpng.a"
    pc libpng "${version[libpng1.6]}" -lpng16 zlib
}

libogg() {
    local src=${dir[libogg]}
    mkdir -p "$prefix/include/ogg"
    cat >"$prefix/include/ogg/config_types.h" <<'H'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
H
    cp "$src/include/ogg/ogg.h" "$src/include/ogg/os_types.h" "$prefix/include/ogg/"
    compile libogg libogg.a "$src" src/bitwise.c src/framing.c -- -I"$prefix/include"
    pc ogg "${version[libogg]}" -logg
}

libvorbis() {
    local src=$work/src-libvorbis
    cp -a "${dir[libvorbis]}" "$src"
    # The page only decodes: the codec's tables lose their encoding halves, and the encoder, which
    # only they reach, stays out of the code (15 KB gzipped before the menu).
    sed -i -e 's/^  &mapping0_pack,$/  NULL,/' -e 's/^  &mapping0_forward,$/  NULL,/' "$src/lib/mapping0.c"
    sed -i -e 's/^  &res0_pack,$/  NULL,/' -e 's/^  &res[12]_class,$/  NULL,/' -e 's/^  &res[12]_forward,$/  NULL,/' \
        "$src/lib/res0.c"
    sed -i 's/^  &floor1_pack,&floor1_unpack,/  NULL,\&floor1_unpack,/' "$src/lib/floor1.c"
    if grep -q '&mapping0_forward,\|&res0_pack,\|&res[12]_forward,\|&floor1_pack,' "$src/lib/mapping0.c" "$src/lib/res0.c" \
        "$src/lib/floor1.c"; then
        echo "web-libs: libvorbis's codec tables are not as they were" >&2
        exit 1
    fi
    compile libvorbis libvorbis.a "$src/lib" mdct.c smallft.c block.c envelope.c window.c lsp.c lpc.c analysis.c \
        synthesis.c psy.c info.c floor1.c floor0.c res0.c mapping0.c registry.c codebook.c sharedbook.c lookup.c \
        bitrate.c -- -I"$src/include" -I"$src/lib" -I"$prefix/include"
    compile libvorbis libvorbisfile.a "$src/lib" vorbisfile.c -- -I"$src/include" -I"$prefix/include"
    mkdir -p "$prefix/include/vorbis"
    cp "$src/include/vorbis/codec.h" "$src/include/vorbis/vorbisfile.h" "$prefix/include/vorbis/"
    pc vorbis "${version[libvorbis]}" -lvorbis ogg
    pc vorbisfile "${version[libvorbis]}" -lvorbisfile vorbis
}

# The page's faces are all plain TrueType: its freetype keeps the drivers a TrueType face goes
# through (the same hinting and rendering as the desktop's) and leaves out the other formats' and
# the compressed fonts' inflater (about 100 KB of the gzipped code before the menu); built for
# size, as the game is.
freetype() {
    cp -a "${dir[freetype]}" "$work/src-freetype-tt"
    cat >"$work/src-freetype-tt/include/freetype/config/ftmodule.h" <<'H'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
H
    dir[freetype]=$work/src-freetype-tt
    cmakeBuild freetype -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_DISABLE_ZLIB=ON
}

# libjpeg-turbo: the library only (its tools and tests are many slow links), installed by hand.
libjpeg() {
    local name=libjpeg-turbo
    cp -a "${dir[$name]}" "$work/src-$name"
    { emcmake cmake -S "$work/src-$name" -B "$work/build-$name" "${common[@]}" -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" -DENABLE_SHARED=OFF \
          -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF &&
          cmake --build "$work/build-$name" --target jpeg-static -j"$jobs"; } >>"$work/$name.log" 2>&1 || failed "$name"
    cp "$work/src-$name/jpeglib.h" "$work/src-$name/jmorecfg.h" "$work/src-$name/jerror.h" \
        "$work/build-$name/jconfig.h" "$prefix/include/"
    cp "$work/build-$name/libjpeg.a" "$prefix/lib/"
}

# SDL2: emscripten's own recipe (its ports build the same way): SDL's shipped configuration for
# emscripten, every source of the subsystems and drivers it enables; a file for another system
# compiles to nothing.
sdl2() {
    local src=${dir[libsdl2]}/src files=()
    local patterns="*.c atomic/*.c audio/*.c audio/emscripten/*.c audio/disk/*.c audio/dummy/*.c cpuinfo/*.c
                    dynapi/*.c events/*.c file/*.c filesystem/emscripten/*.c haptic/*.c haptic/dummy/*.c joystick/*.c
                    joystick/emscripten/*.c joystick/virtual/*.c loadso/dlopen/*.c locale/*.c locale/emscripten/*.c
                    misc/*.c misc/emscripten/*.c power/*.c power/emscripten/*.c render/*.c render/software/*.c
                    render/opengles2/*.c sensor/*.c sensor/dummy/*.c stdlib/*.c thread/*.c thread/generic/*.c timer/*.c
                    timer/unix/*.c video/*.c video/emscripten/*.c video/dummy/*.c video/yuv2rgb/*.c"
    # shellcheck disable=SC2086 # the patterns expand in the source folder
    mapfile -t files < <(cd "$src" && ls $patterns)
    [ ${#files[@]} -gt 100 ] || { echo "web-libs: SDL's sources are not where they were" >&2; exit 1; }
    compile libsdl2 libSDL2.a "$src" "${files[@]}" -- -I"${dir[libsdl2]}/include" -w
    mkdir -p "$prefix/include/SDL2"
    cp "${dir[libsdl2]}"/include/*.h "$prefix/include/SDL2/"
    cat >"$prefix/lib/pkgconfig/sdl2.pc" <<PC
prefix=$prefix
Name: sdl2
Description: Simple DirectMedia Layer for WebAssembly
Version: ${version[libsdl2]}
Libs: -L\${prefix}/lib -lSDL2
Cflags: -I\${prefix}/include/SDL2 -D_REENTRANT
PC
}

sdl2ttf() {
    local src=${dir[libsdl2-ttf]}
    compile libsdl2-ttf libSDL2_ttf.a "$src" SDL_ttf.c -- -I"$prefix/include/SDL2" -I"$prefix/include/freetype2"
    cp "$src/SDL_ttf.h" "$prefix/include/SDL2/"
    cat >"$prefix/lib/pkgconfig/SDL2_ttf.pc" <<PC
prefix=$prefix
Name: SDL2_ttf
Description: SDL2_ttf for WebAssembly
Version: ${version[libsdl2-ttf]}
Requires: sdl2
Requires.private: freetype2
Libs: -L\${prefix}/lib -lSDL2_ttf
Cflags: -I\${prefix}/include/SDL2
PC
}

# Two chains side by side: CMake's configure checks run one at a time, so a chain with one keeps
# about one core busy.
(timed libjpeg-turbo libjpeg
 timed freetype freetype) &
side=$!
timed zlib zlib
timed libpng1.6 libpng
timed libogg libogg
timed libvorbis libvorbis
timed libsdl2 sdl2
wait "$side" || exit 1
timed libsdl2-ttf sdl2ttf

closeCache web
