#!/usr/bin/env bash
# Rebuilds the playfield sprites (assets/sprites/*.bmp) and docs/contact-sprites.png,
# docs/stances.png and docs/gifts.png from the drawings in this folder. Repeatable: a second run
# gives byte-identical files.
# Needs (Debian): librsvg2-bin python3 python3-pil fonts-comfortaa
set -eu
here=$(cd "$(dirname "$0")" && pwd)
export FONTCONFIG_FILE="$here/fonts.conf"
export PYTHONDONTWRITEBYTECODE=1
cd "$here"
/usr/bin/python3 make_sprites.py
