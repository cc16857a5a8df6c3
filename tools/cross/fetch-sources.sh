#!/usr/bin/env bash
# Fetches and unpacks Debian's source packages of the third-party libraries the cross builds need,
# through a private apt configuration (the system's apt setup is never touched), into a cache outside
# the clone. Prints the unpacked source folder of each package, one "NAME VERSION DIR" line each
# (VERSION is the upstream version; DIR/.debian-version holds the Debian version fetched).
#
#   tools/cross/fetch-sources.sh [CACHE [SOURCE:BINARY...]]
#
# CACHE defaults to ${XDG_CACHE_HOME:-~/.cache}/kobrlin-cross. Each SOURCE:BINARY adds a source
# package to the list, its version pinned by the installed BINARY (e.g. harfbuzz:libharfbuzz-dev).
#
# The versions are the ones the Linux build links (the installed -dev packages); a folder already
# unpacked for a version is reused, so a second run costs no download.
set -euo pipefail
cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/kobrlin-cross}
shift $(($# > 0 ? 1 : 0))
apt_dir=$cache/apt
src_dir=$cache/src
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src_dir"
# Cross builds may run side by side (the Windows and the browser ones in one test run): one
# fetches while the other waits, then finds everything unpacked.
exec 8>"$cache/.fetch.lock"
flock 8

# Source package name and the binary package whose installed version pins it.
packages=(
    "libsdl2 libsdl2-dev"
    "libsdl2-ttf libsdl2-ttf-dev"
    "freetype libfreetype-dev"
    "zlib zlib1g-dev"
    "libpng1.6 libpng-dev"
    "libjpeg-turbo libjpeg62-turbo-dev"
    "libogg libogg-dev"
    "libvorbis libvorbis-dev"
)
for extra in "$@"; do
    packages+=("${extra%%:*} ${extra#*:}")
done

list=$apt_dir/sources.list
if [ ! -f "$list" ]; then
    # The same mirrors and suites as the system's own list, with source lines beside the binary ones.
    : >"$list.new"
    while read -r uri suite; do
        for type in deb deb-src; do
            echo "$type [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main" >>"$list.new"
        done
    done < <(awk '/^URIs:/ {u=$2} /^Suites:/ {for (i = 2; i <= NF; i++) print u, $i}' \
                 /etc/apt/sources.list.d/debian.sources)
    mv "$list.new" "$list"
fi
apt_opts=(-o Dir::Etc::SourceList="$list" -o Dir::Etc::SourceParts=- -o Dir::State::Lists="$apt_dir/lists"
          -o Dir::Cache="$apt_dir/cache" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)

updated=0
for entry in "${packages[@]}"; do
    read -r source binary <<<"$entry"
    version=$(dpkg-query -W -f='${Version}' "$binary" 2>/dev/null || true)
    if [ -z "$version" ]; then
        echo "fetch-sources: $binary is not installed; cannot tell which $source version to fetch" >&2
        exit 1
    fi
    upstream=${version#*:}
    upstream=${upstream%-*}
    dir=$src_dir/$source-${version#*:}
    if [ ! -f "$dir/.unpacked" ]; then
        if [ $updated -eq 0 ]; then
            apt-get "${apt_opts[@]}" -qq update >&2
            updated=1
        fi
        work=$src_dir/.work-$source
        rm -rf "$work" "$dir"
        mkdir -p "$work"
        # The archive keeps only the newest Debian revision of a version: when the installed one is
        # gone, take the newest revision of the same upstream version (the same library code).
        # The archive may no longer hold the installed Debian revision: then take the newest revision
        # of the same upstream version that it does hold (the same library code).
        versions=$(apt-cache "${apt_opts[@]}" showsrc "$source" 2>/dev/null | sed -n 's/^Version: //p' || true)
        candidates=$( (echo "$version"
                       for v in $versions; do u=${v#*:}; [ "${u%-*}" != "$upstream" ] || echo "$v"; done |
                           sort -Vr) | awk '!seen[$0]++')
        got=0
        for want in $candidates; do
            if (cd "$work" && apt-get "${apt_opts[@]}" -qq source --download-only "$source=$want" >/dev/null 2>&1); then
                got=1
                break
            fi
        done
        [ $got -eq 1 ] || { echo "fetch-sources: no source of $source $upstream could be fetched" >&2; exit 1; }
        dsc=$(ls "$work"/*.dsc)
        dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
        rm -rf "$work"
        rm -f "$src_dir"/*.orig*.tar.*
        echo "$want" >"$dir/.debian-version"
        touch "$dir/.unpacked"
    fi
    echo "$source $upstream $dir"
done
