#!/usr/bin/env bash
# Rebuilds every asset of the game from its sources, reproducibly.
# Needs the asset tools (see docs/developing.md, "Regenerating the assets").
set -eu
here=$(cd "$(dirname "$0")" && pwd)
for part in sprites pictures sounds replays; do
    if [ -x "$here/$part/build.sh" ]; then
        echo "== $part"
        "$here/$part/build.sh"
    fi
done
