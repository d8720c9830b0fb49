#!/bin/sh
# The program for Windows, cross-built on Debian with MinGW-w64 and tested
# under Wine, in build-windows/.
#   tools/windows.sh build   sinostra.exe and sinostra-VERSION-windows.zip
#   tools/windows.sh test    builds, then runs the tests under Wine and Xvfb
# SDL2 and libpng are built from Debian's source packages, fetched through a
# source list of our own (the machine's apt configuration stays as it is),
# and kept in build-windows/cache while their sources stay the same.
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
OUT=$ROOT/build-windows
CACHE=$OUT/cache
TOOLCHAIN=$ROOT/packaging/windows/toolchain.cmake
JOBS=$(nproc)
KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg

# apt on our own source list: a deb-src entry for each archive the machine
# takes its release's main component from.
APT_DIR=$OUT/apt
APT_OPTS="-o Dir::Etc::sourcelist=$APT_DIR/sources.list -o Dir::Etc::sourceparts=- \
-o Dir::State::lists=$APT_DIR/lists -o Dir::Cache=$APT_DIR/cache -o Debug::NoLocking=1"
source_list() {
    mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
    release=$(. /etc/os-release && echo "$VERSION_CODENAME")
    apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 'Component: main' "Release: $release" |
        sort -u | while read -r uri; do
            echo "deb-src [signed-by=$KEYRING] $uri $release main"
        done >"$APT_DIR/sources.list"
    [ -s "$APT_DIR/sources.list" ] || { echo "windows.sh: apt has no archive for the main component" >&2; exit 1; }
    # shellcheck disable=SC2086
    apt-get $APT_OPTS update -qq
}

SOURCES="libsdl2 libpng1.6"
GTEST_SRC=/usr/src/googletest

# The libraries' cache key: the source packages apt would fetch (names and
# checksums), the installed GoogleTest, and how they are built here.
libs_key() {
    {
        # shellcheck disable=SC2086
        apt-get $APT_OPTS source --print-uris $SOURCES | grep "\.dsc'"
        dpkg-query -W googletest
        sed -n '/^cmake_lib()/,/^}/p;/^build_libs()/,/^}/p' "$ROOT/tools/windows.sh"
        cat "$TOOLCHAIN"
    } | sha256sum | cut -c1-16
}

# cmake_lib SRC BUILD PREFIX CMAKE-OPTION...: configures, builds and installs a library.
cmake_lib() {
    src=$1 bld=$2 prefix=$3
    shift 3
    cmake -S "$src" -B "$bld" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DSINOSTRA_WIN_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$bld.log" 2>&1 ||
        { cat "$bld.log"; exit 1; }
    cmake --build "$bld" -j"$JOBS" >>"$bld.log" 2>&1 || { tail -50 "$bld.log"; exit 1; }
    cmake --install "$bld" >>"$bld.log" 2>&1 || { tail -50 "$bld.log"; exit 1; }
}

# build_libs DIR: SDL2, libpng and GoogleTest, static, installed in DIR/prefix.
build_libs() {
    work=$1/work
    rm -rf "$work"
    mkdir -p "$work"
    # shellcheck disable=SC2086
    (cd "$work" && apt-get $APT_OPTS source -qq $SOURCES >sources.log 2>&1) || { cat "$work/sources.log"; exit 1; }
    cmake_lib "$(ls -d "$work"/libsdl2-*/)" "$work/sdl2" "$1/prefix" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    cmake_lib "$(ls -d "$work"/libpng1.6-*/)" "$work/libpng" "$1/prefix" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    cmake_lib "$GTEST_SRC" "$work/gtest" "$1/prefix" -DBUILD_GMOCK=OFF
    mkdir -p "$1/licences"
    cp "$work"/libsdl2-*/LICENSE.txt "$1/licences/SDL2.txt"
    cp "$work"/libpng1.6-*/LICENSE "$1/licences/libpng.txt"
    rm -rf "$work"
    touch "$1/done"
}

# Sets PREFIX to the libraries of the current sources, building them if the
# cache has none; older ones go.
libs() {
    source_list
    key=$(libs_key)
    LIBS=$CACHE/libs-$key
    PREFIX=$LIBS/prefix
    if [ -f "$CACHE/libs-$key/done" ]; then
        echo "windows.sh: SDL2, libpng and GoogleTest from the cache ($key)"
        return
    fi
    echo "windows.sh: building SDL2, libpng and GoogleTest for Windows ($key)"
    rm -rf "$CACHE"
    mkdir -p "$CACHE/libs-$key"
    build_libs "$CACHE/libs-$key"
}

VERSION=$(sed -n 's/^project(sinostra VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
EXE=$OUT/sinostra.exe
ZIP=$OUT/sinostra-$VERSION-windows.zip
# Debian's Wine has no wine on PATH.
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

# Text files as Windows' Notepad reads them.
crlf() { sed 's/$/\r/' "$1" >"$2"; }

# The portable folder, zipped: the program, the read-me and the licences of
# everything linked in.
package() {
    stage=$OUT/zip/sinostra-$VERSION
    rm -rf "$OUT/zip" "$ZIP"
    mkdir -p "$stage/licences" "$stage/lessons"
    cp "$EXE" "$stage/"
    cp lessons/*.txt "$stage/lessons/"
    for g in docs/guide-fr.md docs/guide-en.md; do crlf "$g" "$stage/$(basename "$g" .md).txt"; done
    sed "s/@VERSION@/$VERSION/" packaging/windows/readme.txt >"$OUT/zip/readme.txt"
    crlf "$OUT/zip/readme.txt" "$stage/Lisez-moi - Read me.txt"
    for f in "$LIBS"/licences/*; do crlf "$f" "$stage/licences/$(basename "$f")"; done
    crlf /usr/share/doc/libz-mingw-w64-dev/copyright "$stage/licences/zlib.txt"
    crlf /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64.txt"
    sed -n '/^## Fonts/,/^## /{/^## /!p}' README.md | sed '/./,$!d' >"$OUT/zip/fonts.txt"
    crlf "$OUT/zip/fonts.txt" "$stage/licences/Hershey fonts.txt"
    # Stable dates: the same sources give the same zip.
    find "$stage" -exec touch -d "@$(git log -1 --format=%ct 2>/dev/null || echo 0)" {} +
    (cd "$OUT/zip" && zip -qrX "$ZIP" "sinostra-$VERSION")
}

build() {
    tools/deps.sh cmake make zip imagemagick g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest dpkg-dev
    libs
    cmake -S . -B "$OUT/build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DSINOSTRA_WIN_PREFIX="$PREFIX" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CROSSCOMPILING_EMULATOR="$WINE" \
        -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
    cmake --build "$OUT/build" -j"$JOBS"
    cp "$OUT/build/sinostra.exe" "$EXE"
    package
    echo "$EXE: $(wc -c <"$EXE") bytes"
    echo "$ZIP: $(wc -c <"$ZIP") bytes"
}

# Wine in a prefix of our own, its server kept running between the tests,
# sound going to an ALSA device that takes everything and plays nothing.
wine_env() {
    tools/deps.sh wine64 unzip xvfb xdotool x11-utils imagemagick
    export WINESERVER WINEPREFIX="$OUT/wine" WINEDEBUG=-all HOME="$OUT/home" WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$HOME/Pictures" "$WINEPREFIX"
    echo 'pcm.!default { type null }' >"$HOME/.asoundrc"
    "$WINESERVER" -p15
    trap '"$WINESERVER" -k 2>/dev/null' EXIT
    "$WINE" cmd /c exit
}

# The same scripts give the same pictures, pixel for pixel, as on Linux.
same_pictures() {
    cmp=$OUT/pictures
    rm -rf "$cmp"
    mkdir -p "$cmp/linux/docs" "$cmp/windows/docs"
    # The title, then both kinds of slider dragged.
    cat >"$cmp/sliders.txt" <<'SCRIPT'
shot title.png
key 32
wait 20
move 430 60
press left
wait 3
move 430 90
wait 3
release left
wait 4
move 200 130
press left
wait 3
move 300 130
release left
wait 4
shot sliders.png
SCRIPT
    for s in "$ROOT/docs/shots.txt" "$cmp/sliders.txt"; do
        (cd "$cmp/linux" && "$ROOT/build/sinostra" --script "$s") || exit 1
        (cd "$cmp/windows" && "$WINE" "$EXE" --script "$s") || { echo "windows.sh: $s failed under Wine" >&2; exit 1; }
    done
    n=0
    for f in $(cd "$cmp/linux" && find . -name '*.png'); do
        diff=$(compare -metric AE "$cmp/linux/$f" "$cmp/windows/$f" null: 2>&1) || true
        [ "$diff" = 0 ] || { echo "windows.sh: $f differs from Linux's in $diff pixels" >&2; exit 1; }
        n=$((n + 1))
    done
    echo "windows.sh: $n script pictures the same as Linux's, pixel for pixel"
}

# The zip as a user gets it: unzipped, what it holds, and its program runs
# from there; one file under 4 MB that needs only DLLs Windows has, with
# its icon, version and manifest.
check_package() {
    dir=$OUT/unzipped
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && unzip -q "$ZIP")
    top=$dir/sinostra-$VERSION
    for f in sinostra.exe "Lisez-moi - Read me.txt" licences/SDL2.txt licences/libpng.txt licences/zlib.txt \
        licences/mingw-w64.txt "licences/Hershey fonts.txt" lessons/battements.txt guide-fr.txt guide-en.txt; do
        [ -s "$top/$f" ] || { echo "windows.sh: the zip has no $f" >&2; exit 1; }
    done
    [ "$("$WINE" "$top/sinostra.exe" --lessons | wc -l)" = "$(ls lessons/*.txt | wc -l)" ] ||
        { echo "windows.sh: the unzipped program does not list its lessons" >&2; exit 1; }
    # Windows ends its lines with CR LF.
    [ "$("$WINE" "$top/sinostra.exe" --version | tr -d '\r')" = "sinostra $VERSION" ] ||
        { echo "windows.sh: the unzipped program does not run" >&2; exit 1; }
    size=$(wc -c <"$top/sinostra.exe")
    [ "$size" -lt 4194304 ] || { echo "windows.sh: sinostra.exe is $size bytes" >&2; exit 1; }
    for dll in $(x86_64-w64-mingw32-objdump -p "$top/sinostra.exe" | sed -n 's/^\tDLL Name: //p'); do
        ls "$WINEPREFIX/drive_c/windows/system32" | grep -qix "$dll" ||
            { echo "windows.sh: sinostra.exe needs $dll, which Windows does not have" >&2; exit 1; }
    done
    res=$(x86_64-w64-mingw32-windres -i "$top/sinostra.exe" -J coff -O rc)
    for want in RT_GROUP_ICON RT_MANIFEST "VALUE \"FileVersion\", \"$VERSION\""; do
        echo "$res" | grep -qF "$want" || { echo "windows.sh: sinostra.exe has no $want" >&2; exit 1; }
    done
    echo "windows.sh: the zip unzips and runs; sinostra.exe $size bytes, system DLLs only, icon, version, manifest"
}

test_all() {
    build
    # The Linux program, for its pictures and the helper that closes a window.
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j"$JOBS" --target sinostra wm_delete >/dev/null
    wine_env
    # A test that fails is run once more: once in many runs, Wine failed to
    # start a test at all (no output, failed in 20 ms) with the prefix just
    # made. A failure of the program fails both times.
    ctest --test-dir "$OUT/build" --output-on-failure -j"$JOBS" --timeout 300 --repeat until-pass:2
    check_package
    same_pictures
    # Wine's desktop keeps the display it started with: a fresh one for the window.
    "$WINESERVER" -k
    "$WINESERVER" -w
    sh tests/windows/window_test.sh "$WINE" "$EXE" "$ROOT/build/tests/sdl/wm_delete" "$HOME/Pictures"
}

case "${1:-}" in
build)
    build
    ;;
test)
    test_all
    ;;
*)
    echo "usage: tools/windows.sh build | test" >&2
    exit 2
    ;;
esac
