#!/usr/bin/env bash
# gift_draws.sh windows|web NATIVE-DRAWS WORKDIR [WINEPREFIX]
# Builds the gift-draw tool with the other platform's compiler and standard library (mingw-w64's
# libstdc++ run under Wine, emscripten's libc++ run in node, as the browser build links it) and
# checks that it deals the desktop's gifts for every seed. The standard library's own
# distribution is printed beside, to show where the libraries differ.
set -eu
platform=$1 native=$2 work=$3
repo=$(cd "$(dirname "$0")/../.." && pwd)
sources=("$repo/tools/draws/main.cpp" "$repo/game/GiftRandom.cpp")
rm -rf "$work"; mkdir -p "$work"; cd "$work"
"$native" > native.txt
case "$platform" in
windows)
    export WINEPREFIX=$4 WINEDEBUG=-all
    x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -static -I"$repo" "${sources[@]}" -o draws.exe
    timeout 120 wine ./draws.exe 2>/dev/null | tr -d '\r' > other.txt ;;
web)
    # Debian's emscripten finds its node modules (acorn) as the browser build does.
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs} EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3} EMCC_SKIP_SANITY_CHECK=1
    em++ -std=c++20 -O2 -sSINGLE_FILE=1 -sENVIRONMENT=node -I"$repo" "${sources[@]}" -o draws.js
    node draws.js > other.txt ;;
*) echo "usage: gift_draws.sh windows|web NATIVE-DRAWS WORKDIR [WINEPREFIX]" >&2; exit 2 ;;
esac
grep ' draws ' native.txt > native-draws.txt
grep ' draws ' other.txt > other-draws.txt
if ! cmp -s native-draws.txt other-draws.txt; then
    echo "FAIL: $platform deals other gifts than the desktop"; diff native-draws.txt other-draws.txt | head -c 600; exit 1
fi
echo "ok: $platform deals the desktop's first 1000 gifts for $(wc -l < native-draws.txt) seeds"
if cmp -s <(grep ' library ' native.txt) <(grep ' library ' other.txt); then
    echo "(its standard library's distribution deals the same too)"
else
    echo "(its standard library's own distribution deals other gifts: the game's draw is what keeps them equal)"
fi
