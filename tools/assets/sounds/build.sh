#!/usr/bin/env bash
# Rebuilds the game's sound effects, music, label font, first high-score file and credits.
# Reproducible: a second run writes byte-identical files.
# Needs (Debian): espeak-ng festival festvox-us-slt-hts rubberband-cli sox
#                 libsox-fmt-base vorbis-tools python3-numpy python3-fonttools fonts-comfortaa
#                 imagemagick fonts-dejavu-core
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
python=/usr/bin/python3   # Debian's interpreter, which sees python3-numpy and python3-fonttools
export LC_ALL=C.UTF-8 PYTHONDONTWRITEBYTECODE=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$root/assets/sounds" "$root/data" "$root/docs"

echo "-- effects"
"$python" "$here/make_sounds.py" "$root"

echo "-- music"
"$python" "$here/music.py" "$work/music.wav"
oggenc -Q -q 4 --serial 12345 -t "Jingle Bells" -a "Kobrlin! (arrangement)" \
    -o "$root/data/music.ogg" "$work/music.wav"
"$python" "$here/check_loop.py" "$root/data/music.ogg"
# The browser's copy, encoded from the same render at a lower rate: the page's whole download
# must stay small, and the music is most of its files.
mkdir -p "$root/web"
oggenc -Q -q 2 --serial 12345 -t "Jingle Bells" -a "Kobrlin! (arrangement)" \
    -o "$root/web/music.ogg" "$work/music.wav"
"$python" "$here/check_loop.py" "$root/web/music.ogg"

echo "-- font"
comfortaa=/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
"$python" "$here/make_font.py" "$comfortaa" "$root/data/thorazin.ttf"
zcat /usr/share/doc/fonts-comfortaa/OFL.txt.gz >"$root/data/thorazin-LICENSE.txt"

echo "-- data files"
printf '250\r\nSanta\r\n' >"$root/data/data.dat"
cp "$here/CREDITS.md" "$root/data/CREDITS.md"
