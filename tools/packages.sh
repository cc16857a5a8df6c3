# The Debian packages the two commands need; sourced by ./play and ./test.
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libvorbis-dev libjpeg-dev
                libpng-dev libcurl4-openssl-dev fonts-dejavu-core gettext)
# tools/deb.sh: dpkg-buildflags and dpkg-shlibdeps, and file, which CPack asks which files are programs.
DEB_PACKAGES=("${BUILD_PACKAGES[@]}" dpkg-dev file)
# tools/cross/windows.sh: mingw-w64, and Debian's sources of the libraries (dpkg-source).
WINDOWS_PACKAGES=("${BUILD_PACKAGES[@]}" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
                  binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev dpkg-dev zip)
# tools/cross/web.sh: emscripten, Debian's sources of the libraries (dpkg-source), fontTools for the
# page's font; the browser test drives Debian's chromium from node.
WEB_PACKAGES=("${BUILD_PACKAGES[@]}" emscripten nodejs dpkg-dev python3-fonttools vorbis-tools)
# server/ (kobrlin-scores) and its tests: HTTP (Boost.Beast for the server, cpp-httplib for the
# clients), JSON, the two databases, OpenSSL for the token signatures; Debian's PostgreSQL
# server for the tests.
SERVER_PACKAGES=(libboost-dev libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev libssl-dev postgresql)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" clang-14 clang-format-14 libclang-rt-14-dev libgtest-dev libbenchmark-dev
               xvfb xauth xdotool xclip x11-utils xfonts-base imagemagick libgl1-mesa-dri
               desktop-file-utils appstream vorbis-tools "${DEB_PACKAGES[@]}" lintian "${WINDOWS_PACKAGES[@]}" wine wine64
               "${WEB_PACKAGES[@]}" chromium "${SERVER_PACKAGES[@]}" curl jq openssl python3)
