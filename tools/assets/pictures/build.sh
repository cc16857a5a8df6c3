#!/usr/bin/env bash
# Rebuilds the window pictures, the program icon, the cursor and the docs sheets from the
# sources in this folder. Byte-identical output on every run.
# Needs: librsvg2-bin imagemagick fonts-comfortaa fonts-dejavu-core python3-pil
set -eu
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8
# Debian's interpreter sees python3-pil; another python3 first on PATH may not.
exec /usr/bin/python3 "$here/make_pictures.py"
