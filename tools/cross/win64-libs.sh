#!/usr/bin/env bash
# Builds the third-party libraries for 64-bit Windows from Debian's sources (fetch-sources.sh) and
# prints the folder they are installed in: CACHE/win64-KEY, KEY naming the library versions, this
# recipe, the toolchain file and the compiler. A folder already built is reused at once; two runs
# at the same time build it once (the second waits on a lock); the stamp .complete is written last.
#
#   tools/cross/win64-libs.sh [CACHE]     CACHE defaults to ${XDG_CACHE_HOME:-~/.cache}/kobrlin-cross
#
# Everything is static except SDL2.dll, which players may swap for a newer SDL2 (zlib licence).
# libcurl (the shared high scores) speaks http and https only, its TLS Windows' own (Schannel),
# so no OpenSSL travels with the game.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/libs-cache.sh"
cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/kobrlin-cross}
toolchain=$here/mingw-w64.cmake
jobs=${KOBRLIN_JOBS:-$(nproc)}

# HarfBuzz too: the Linux SDL2_ttf shapes with it, which places glyphs differently. libcurl of the
# version the Linux score client links.
sources=$("$here/fetch-sources.sh" "$cache" harfbuzz:libharfbuzz-dev curl:libcurl4-openssl-dev)
readSources "$sources"

key=$({
    sourcesKey "$sources"
    cat "$0" "$here/libs-cache.sh" "$toolchain"
    x86_64-w64-mingw32-gcc-posix -dumpfullversion
    x86_64-w64-mingw32-ld --version | head -1
} | sha256sum | cut -c1-12)
openCache win64 "$key"
log=$work/build.log
echo "win64-libs: building the Windows libraries into $prefix (log: $log)" >&2

export KOBRLIN_WIN64_PREFIX=$prefix
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -DBUILD_TESTING=OFF -Wno-dev)

failed() {
    tail -40 "$log" >&2
    echo "win64-libs: $1 failed to build (log: $log)" >&2
    exit 1
}

# build NAME [CMAKE OPTION...]: configures, builds and installs one library from a copy of its
# source (some builds write into their source folder, which other builds share).
build() {
    local name=$1
    shift
    local t0
    t0=$(date +%s)
    cp -a "${dir[$name]}" "$work/src-$name"
    { cmake -S "$work/src-$name" -B "$work/build-$name" "${common[@]}" "$@" &&
          cmake --build "$work/build-$name" -j"$jobs" &&
          cmake --install "$work/build-$name"; } >>"$log" 2>&1 || failed "$name"
    echo "win64-libs: $name ${version[$name]} in $(($(date +%s) - t0)) s" >&2
}

# zlib: only the static library (Debian's source lacks the DLL's resource script), installed by hand.
t0=$(date +%s)
cp -a "${dir[zlib]}" "$work/src-zlib"
{ cmake -S "$work/src-zlib" -B "$work/build-zlib" "${common[@]}" &&
      cmake --build "$work/build-zlib" --target zlibstatic -j"$jobs"; } >>"$log" 2>&1 || failed zlib
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
cp "$work/src-zlib/zlib.h" "$work/build-zlib/zconf.h" "$prefix/include/"
cp "$work/build-zlib/libzlibstatic.a" "$prefix/lib/libz.a"
cat >"$prefix/lib/pkgconfig/zlib.pc" <<PC
prefix=$prefix
Name: zlib
Description: zlib compression library
Version: ${version[zlib]}
Libs: -L\${prefix}/lib -lz
Cflags: -I\${prefix}/include
PC
echo "win64-libs: zlib ${version[zlib]} in $(($(date +%s) - t0)) s" >&2

build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
build libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
build libogg -DINSTALL_DOCS=OFF
build libvorbis
build freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
build libsdl2 -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL2_DISABLE_SDL2MAIN=OFF \
    -DSDL_STATIC_PIC=OFF
build harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_SUBSET=OFF
build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
# Its CMake build installs no pkg-config file; the game finds it as on Linux.
cat >"$prefix/lib/pkgconfig/SDL2_ttf.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SDL2_ttf
Description: TrueType font library for SDL2
Version: ${version[libsdl2-ttf]%%+*}
Requires: sdl2
Requires.private: harfbuzz freetype2
Libs: -L\${libdir} -lSDL2_ttf
Cflags: -I\${includedir}/SDL2
PC

# libcurl: static, http and https through Schannel with the system's certificate store, nothing
# else the score client does not use (no cookies, no authentication, no compression, no IDN).
# Unicode: a certificate file's path with Czech letters opens as it is.
build curl -DBUILD_CURL_EXE=OFF -DBUILD_SHARED_LIBS=OFF -DHTTP_ONLY=ON -DCURL_USE_SCHANNEL=ON \
    -DCURL_USE_OPENSSL=OFF -DCURL_WINDOWS_SSPI=ON -DENABLE_UNICODE=ON -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF \
    -DCURL_ZSTD=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=OFF \
    -DUSE_NGHTTP2=OFF -DENABLE_UNIX_SOCKETS=OFF -DCURL_DISABLE_COOKIES=ON -DCURL_DISABLE_ALTSVC=ON \
    -DCURL_DISABLE_HSTS=ON -DCURL_DISABLE_NETRC=ON -DCURL_DISABLE_MIME=ON -DCURL_DISABLE_DOH=ON \
    -DCURL_DISABLE_HTTP_AUTH=ON -DCURL_DISABLE_NTLM=ON -DCURL_DISABLE_CRYPTO_AUTH=ON \
    -DCURL_DISABLE_PROGRESS_METER=ON -DCURL_DISABLE_GETOPTIONS=ON -DCURL_DISABLE_LIBCURL_OPTION=ON \
    -DCURL_DISABLE_PARSEDATE=ON -DCURL_DISABLE_SOCKETPAIR=OFF -DENABLE_MANUAL=OFF -DPICKY_COMPILER=OFF \
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none
# Its CMake build's libcurl.pc lacks the static library's define and names the compiler's own
# runtime libraries: the Windows ones it needs, by hand.
cat >"$prefix/lib/pkgconfig/libcurl.pc" <<PC
prefix=$prefix
Name: libcurl
Description: libcurl for Windows, http and https over Schannel
Version: ${version[curl]}
Libs: -L\${prefix}/lib -lcurl
Libs.private: -lws2_32 -lcrypt32 -lbcrypt -ladvapi32
Cflags: -I\${prefix}/include -DCURL_STATICLIB
PC

closeCache win64
