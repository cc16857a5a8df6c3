# Sourced by win64-libs.sh and web-libs.sh: the cache folder of one set of cross-built libraries.
#   readSources SOURCES         dir[NAME] and version[NAME] from fetch-sources.sh's lines
#   sourcesKey SOURCES          the versions' part of the cache key
#   openCache KIND KEY          sets prefix=CACHE/KIND-KEY; prints it and exits when already built,
#                               else takes the lock, and sets work to an empty scratch folder
#   closeCache KIND             the versions and licences for the credits, then the stamp
# Needs cache (the cache folder) set.

readSources() {
    declare -gA dir version
    local name ver path
    while read -r name ver path; do
        dir[$name]=$path
        version[$name]=$ver
    done <<<"$1"
}

sourcesKey() {
    echo "$1" | awk '{print $1, $2}'
    local d
    for d in "${dir[@]}"; do cat "$d/.debian-version"; done | sort
}

openCache() {
    prefix=$cache/$1-$2
    if [ ! -f "$prefix/.complete" ]; then
        exec 9>"$cache/$1-$2.lock"
        flock 9
    fi
    if [ -f "$prefix/.complete" ]; then
        echo "$prefix"
        exit 0
    fi
    # Built under the lock in place: the installed pkg-config and CMake files name the folder.
    rm -rf "$prefix"
    work=$cache/$1-$2.work
    rm -rf "$work"
    mkdir -p "$prefix" "$work"
    started=$(date +%s)
}

closeCache() {
    local name
    for name in "${!dir[@]}"; do
        echo "$name ${version[$name]} $(cat "${dir[$name]}/.debian-version")"
    done | sort >"$prefix/versions.txt"
    mkdir -p "$prefix/licences"
    for name in "${!dir[@]}"; do
        cp "${dir[$name]}/debian/copyright" "$prefix/licences/$name.copyright"
    done
    rm -rf "$work"
    echo "$1-libs: all built in $(($(date +%s) - started)) s" >&2
    touch "$prefix/.complete"
    echo "$prefix"
}
