#!/usr/bin/env bash
# package.sh DIST: the Windows folder and zip as a player gets them. kobrlin.exe is a 64-bit GUI
# program with its icon, version information and manifest; the folder holds exactly the DLLs
# it imports that Windows lacks, and none of the compiler's; the zip holds the folder.
set -u
dist=$1
folder=$dist/kobrlin
zip=$dist/kobrlin-windows.zip
fail() { echo "FAIL: $*"; exit 1; }
exe=$folder/kobrlin.exe
[ -f "$exe" ] || fail "no $exe"
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q '^Magic.*PE32+' <<<"$headers" || fail "not a 64-bit program"
grep -q '^Subsystem.*Windows GUI' <<<"$headers" || fail "not a GUI program: $(grep ^Subsystem <<<"$headers")"

# Windows' own DLLs, as far as the game, SDL and libcurl (sockets, certificates, random numbers) use them.
system='^(kernel32|user32|gdi32|winmm|imm32|ole32|oleaut32|version|setupapi|shell32|advapi32|msvcrt|cfgmgr32|hid|dinput8|xinput1_[34]|ws2_32|crypt32|bcrypt|api-ms-.*)\.dll$'
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p'; }
needed=()
for file in "$exe" "$folder"/*.dll; do
    [ -f "$file" ] || continue
    for dll in $(imports "$file"); do
        lower=${dll,,}
        [[ $lower =~ $system ]] && continue
        [ -f "$folder/$dll" ] || fail "$(basename "$file") imports $dll, which is neither in the folder nor Windows'"
        needed+=("$dll")
    done
done
for file in "$folder"/*.dll; do
    [ -f "$file" ] || continue
    [[ " ${needed[*]} " == *" $(basename "$file") "* ]] || fail "$(basename "$file") is shipped but not imported"
done
echo "DLLs: $(ls "$folder" | grep -i '\.dll$' | tr '\n' ' ')"

# Resources: the icon group, the version information and the manifest.
resources=$(x86_64-w64-mingw32-objdump -s -j .rsrc "$exe" 2>/dev/null | wc -l)
[ "$resources" -gt 100 ] || fail "no resources"
strings -el "$exe" | grep -q '^Kobrlin!$' || fail "no product name in the version information"
strings -el "$exe" | grep -q '^FileVersion$' || fail "no version information"
strings "$exe" | grep -q 'permonitorv2' || fail "no manifest"

for f in kobrlin.exe SDL2.dll LICENSE.txt CREDITS.txt README.txt data/cursor.cur data/thorazin.ttf \
    data/thorazin-LICENSE.txt data/music.ogg data/data.dat fonts/DejaVuSans.ttf fonts/DejaVuSans-Bold.ttf; do
    [ -s "$folder/$f" ] || fail "no $f in the folder"
done
cmp -s "$folder/data/data.dat" "$(dirname "$0")/../../data/data.dat" || fail "data/data.dat is not the shipped one"
for lib in SDL2 SDL2_ttf FreeType HarfBuzz zlib libpng libjpeg-turbo libogg libvorbis libcurl; do
    grep -q "^- $lib [0-9]" "$folder/CREDITS.txt" || fail "CREDITS.txt does not name $lib and its version"
done
grep -q 'Ovládání' "$folder/README.txt" && grep -q 'To play' "$folder/README.txt" || fail "README.txt is not in Czech and English"
version=$("$(dirname "$0")/../../tools/version.sh")
grep -q "Kobrlin! $version"$'\r'"\$" "$folder/README.txt" || fail "README.txt does not name the version $version"
# The file's properties (Explorer's Details tab) are UTF-16 text in the resources.
strings -el "$exe" | grep -qx "$version" || fail "kobrlin.exe's version information does not hold $version"

inZip=$(cd "$dist" && zip -sf kobrlin-windows.zip | sed -n 's/^  //p' | grep -v '/$' | sort)
inFolder=$(cd "$dist" && find kobrlin -type f | sort)
[ "$inZip" = "$inFolder" ] || fail "the zip does not hold the folder: $(diff <(echo "$inZip") <(echo "$inFolder"))"
echo "zip: $(stat -c %s "$zip") bytes, $(wc -l <<<"$inZip") files"
echo "PASS"
