#!/usr/bin/env bash
# Fails when a C++ source of the project differs from what clang-format makes of it.
set -u
cd "$(dirname "$0")/../.."
mapfile -t files < <(git ls-files -co --exclude-standard '*.cpp' '*.h')
clang-format-14 --dry-run --Werror "${files[@]}"
