#!/usr/bin/env bash
# The plain build of docs/developing.md on a machine prepared only for playing: no GoogleTest, no Google
# Benchmark. Configures the source tree afresh, builds it, installs it and checks the game is there.
# Usage: check-plain-build.sh CMAKE SOURCE_DIR WORK_DIR
set -uo pipefail
cmake=$1 src=$2 work=$3
rm -rf -- "$work"
mkdir -p "$work"
log=$work/configure.log
"$cmake" -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$log" 2>&1 ||
    { cat "$log"; echo "FAIL: configure without GoogleTest"; exit 1; }
grep -q "GoogleTest not found: the tests are not built" "$log" ||
    { cat "$log"; echo "FAIL: no message that the tests are skipped"; exit 1; }
"$cmake" --build "$work/build" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; echo "FAIL: build"; exit 1; }
"$cmake" --install "$work/build" --prefix "$work/prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
for f in bin/kobrlin libexec/kobrlin/kobrlin share/kobrlin/data/data.dat; do
    [ -s "$work/prefix/$f" ] || { echo "FAIL: missing $f"; exit 1; }
done
echo "plain build and install without GoogleTest: ok"
