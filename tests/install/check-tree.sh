#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree and both desktop validators.
# Usage: check-tree.sh CMAKE BUILD_DIR PREFIX
set -uo pipefail
cmake=$1 build=$2 prefix=$3
id=example.snehova_dilna.Kobrlin
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf -- "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

for f in bin/kobrlin libexec/kobrlin/kobrlin \
         share/kobrlin/data/{cursor.cur,thorazin.ttf,thorazin-LICENSE.txt,music.ogg,data.dat,CREDITS.md} \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man6/kobrlin.6 share/man/{cs,sk,pl,de}/man6/kobrlin.6; do
    [ -f "$prefix/$f" ] && [ -s "$prefix/$f" ] || fail "missing or empty: $f"
done
[ -x "$prefix/bin/kobrlin" ] || fail "bin/kobrlin is not executable"
[ "$(head -c 2 "$prefix/bin/kobrlin")" = "#!" ] || fail "bin/kobrlin is not a script"
sh -n "$prefix/bin/kobrlin" || fail "bin/kobrlin: shell syntax"
[ "$(head -c 4 "$prefix/libexec/kobrlin/kobrlin" | od -An -c | tr -d ' ')" = "177ELF" ] ||
    fail "libexec/kobrlin/kobrlin is not the game"

# Icons: a PNG of the folder's size, under the name the desktop entry gives.
for size in 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    if [ ! -f "$icon" ]; then
        fail "missing icon ${size}x${size}"
        continue
    fi
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$icon")
    w=$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))
    h=$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "icon ${size}x${size} is ${w}x${h}"
done

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry names another icon"
grep -qx "Exec=kobrlin" "$desktop" || fail "desktop entry starts something else"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launchable"
grep -q '<screenshot type="default">' "$metainfo" || fail "metainfo has no screenshot"
grep -q '<release version="[0-9]' "$metainfo" || fail "metainfo has no release"
grep -q '^\.TH KOBRLIN 6 ' "$prefix/share/man/man6/kobrlin.6" || fail "man page heading"
for lang in cs sk pl de; do
    grep -q '^\.TH KOBRLIN 6 ' "$prefix/share/man/$lang/man6/kobrlin.6" || fail "$lang man page heading"
done
if command -v groff >/dev/null; then
    [ -z "$(groff -man -ww -z "$prefix/share/man/man6/kobrlin.6" 2>&1)" ] || fail "man page warnings"
    for lang in cs sk pl de; do
        [ -z "$(groff -k -man -ww -z -Tutf8 "$prefix/share/man/$lang/man6/kobrlin.6" 2>&1)" ] ||
            fail "$lang man page warnings"
    done
fi
# English and every translation: the desktop entry's texts, the metainfo's summary and description.
for key in GenericName Comment Keywords; do
    grep -q "^$key=" "$desktop" || fail "desktop entry: no $key"
    for lang in cs sk pl de; do
        grep -q "^$key\[$lang\]=" "$desktop" || fail "desktop entry: $key not in $lang"
    done
done
for lang in cs sk pl de; do
    grep -q "<summary xml:lang=\"$lang\">" "$metainfo" && grep -q "<p xml:lang=\"$lang\">" "$metainfo" ||
        fail "metainfo has no $lang summary or description"
done
grep -qF '\-\-lang' "$prefix/share/man/man6/kobrlin.6" || fail "man page does not tell --lang"
if grep -l '@[A-Z_]*@' "$prefix/bin/kobrlin" "$metainfo" "$prefix/share/man/man6/kobrlin.6" \
    "$prefix"/share/man/{cs,sk,pl,de}/man6/kobrlin.6; then
    fail "placeholders left unreplaced"
fi

[ "$failures" -eq 0 ] && echo "installed tree OK" || exit 1
