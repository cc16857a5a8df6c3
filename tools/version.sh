#!/bin/sh
# Prints the game's version, which lives in one place: the project line of CMakeLists.txt.
exec sed -n 's/^project(kobrlin VERSION \([0-9][0-9.]*\) .*/\1/p' "$(dirname "$0")/../CMakeLists.txt"
