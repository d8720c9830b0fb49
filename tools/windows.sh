#!/bin/sh
# The program for Windows, cross-built on Debian with MinGW-w64 and tested
# under Wine, in build-windows/.
#   tools/windows.sh build   sinostra.exe, sinostra-VERSION-windows.zip and sinostra-VERSION-x64.msi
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
MSI=$OUT/sinostra-$VERSION-x64.msi
# Debian's Wine has no wine on PATH.
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

# Text files as Windows' Notepad reads them.
crlf() { sed 's/$/\r/' "$1" >"$2"; }

# The folder a user gets, staged once: the program, its read-me, its manual
# (the manual page as HTML), the lessons and their teacher's guides, and the
# licences of everything in it. The zip holds the folder as it is, the MSI
# installs it.
stage() {
    STAGE=$OUT/stage/sinostra-$VERSION
    rm -rf "$OUT/stage"
    mkdir -p "$STAGE/licences" "$STAGE/lessons"
    cp "$EXE" "$STAGE/"
    sed "s/@VERSION@/$VERSION/g" packaging/windows/readme.txt >"$OUT/stage/readme.txt"
    crlf "$OUT/stage/readme.txt" "$STAGE/Lisez-moi - Read me.txt"
    sed "s/@PROJECT_VERSION@/$VERSION/g" packaging/sinostra.1.in | mandoc -Thtml >"$STAGE/sinostra.html"
    for f in lessons/*.txt; do crlf "$f" "$STAGE/$f"; done
    for g in fr en; do
        cp "docs/guide-$g.html" "docs/worksheet-$g.html" "$STAGE/"
        crlf "docs/writing-lessons-$g.md" "$STAGE/writing-lessons-$g.txt"
    done
    crlf LICENSE "$STAGE/licences/SINOSTRA.txt"
    for f in "$LIBS"/licences/*; do crlf "$f" "$STAGE/licences/$(basename "$f")"; done
    crlf /usr/share/doc/libz-mingw-w64-dev/copyright "$STAGE/licences/zlib.txt"
    crlf /usr/share/doc/mingw-w64-common/copyright "$STAGE/licences/mingw-w64.txt"
    sed -n '/^## Fonts/,/^## /{/^## /!p}' README.md | sed '/./,$!d' >"$OUT/stage/fonts.txt"
    crlf "$OUT/stage/fonts.txt" "$STAGE/licences/Fonts.txt"
    # Stable dates: the same sources give the same zip.
    find "$STAGE" -exec touch -d "@$(git log -1 --format=%ct 2>/dev/null || echo 0)" {} +
}

# The portable folder, zipped.
package() {
    rm -f "$ZIP"
    (cd "$OUT/stage" && zip -qrX "$ZIP" "sinostra-$VERSION")
}

# The Start menu's "Leçons" folder: a shortcut for each lesson of the staged
# folder, named by its French title, that plays it by its name; as the
# component group Lessons for sinostra.wxs.
lessons_wxs() {
    echo '<?xml version="1.0" encoding="utf-8"?>'
    echo '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi"><Fragment>'
    echo '<DirectoryRef Id="ProgramMenuFolder"><Directory Id="LessonsMenu" Name="Leçons">'
    echo '<Component Id="LessonsMenu" Guid="4F0C9C5E-3B7A-4E43-9D52-7A1E2B6C8D10" Win64="yes">'
    for f in "$STAGE"/lessons/*.txt; do
        name=$(basename "$f" .txt)
        title=$(tr -d '\r' <"$f" | sed -n 's/^title fr //p' | head -n 1 | sed 's/&/\&amp;/g; s/</\&lt;/g; s/"/\&quot;/g')
        echo "<Shortcut Id=\"Lesson_$(echo "$name" | tr -c 'A-Za-z0-9\n' _)\" Name=\"${title:-$name}\"" \
            "Target=\"[INSTALLDIR]sinostra.exe\" Arguments=\"--play $name\" WorkingDirectory=\"INSTALLDIR\" Icon=\"sinostra.ico\"/>"
    done
    echo '<RemoveFolder Id="LessonsMenu" On="uninstall"/>'
    echo '<RegistryValue Root="HKLM" Key="Software\SINOSTRA" Name="LessonsMenu" Type="integer" Value="1" KeyPath="yes"/>'
    echo '</Component></Directory></DirectoryRef>'
    echo '<ComponentGroup Id="Lessons"><ComponentRef Id="LessonsMenu"/></ComponentGroup>'
    echo '</Fragment></Wix>'
}

# msi VERSION FILE: the installer of the staged folder, as VERSION. Every
# file of the folder is installed: wixl-heat lists them for sinostra.wxs.
msi() {
    mkdir -p "$OUT/msi"
    find "$STAGE" -type f | LC_ALL=C sort |
        wixl-heat -p "$STAGE/" --directory-ref INSTALLDIR --component-group Staged --var var.Stage --win64 \
            >"$OUT/msi/staged.wxs"
    lessons_wxs >"$OUT/msi/lessons.wxs"
    kb=$(find "$STAGE" -type f -printf '%s\n' | awk '{ s += $1 } END { print int((s + 1023) / 1024) }')
    # wixl takes sources relative to the folder it runs in.
    (cd "$OUT" && wixl -a x64 -D Version="$1" -D Stage="stage/sinostra-$VERSION" -D Win64=yes -D Icon=build/sinostra.ico \
        -D SizeKB="$kb" -o "$2" "$ROOT/packaging/windows/sinostra.wxs" msi/staged.wxs msi/lessons.wxs)
    # Another build of the same version is replaced too, as wixl cannot say:
    # the versions replaced are the older ones and this one (0x200, with
    # the features migrated, 1).
    msiinfo export "$2" Upgrade | awk -F'\t' -v OFS='\t' '$7 ~ /^WIX_UPGRADE_DETECTED/ { $5 = 513 } 1' \
        >"$OUT/msi/Upgrade.idt"
    msibuild "$2" -i "$OUT/msi/Upgrade.idt"
    # wixl leaves the program's version out of the File table: it is the
    # version resource's, so that an installer compares it as Windows does
    # (a file with a version has no hash).
    res=$(x86_64-w64-mingw32-windres -i "$STAGE/sinostra.exe" -J coff -O rc)
    filever=$(echo "$res" | sed -n 's/^ *FILEVERSION \([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)$/\1.\2.\3.\4/p')
    lang=$(printf %d "$(echo "$res" | sed -n 's/.*"Translation", *\(0x[0-9a-fA-F]*\),.*/\1/p')")
    exe=$(msiinfo export "$2" File | awk -F'\t' '$3 == "sinostra.exe" { print $1 }')
    [ -n "$filever" ] && [ -n "$exe" ] || { echo "windows.sh: no version for sinostra.exe in the MSI" >&2; exit 1; }
    # wixl also defers every action that sets a property (51 + 2048) to the
    # installing script, where none can set one: they run where they stand.
    msibuild "$2" -q "UPDATE File SET Version = '$filever', Language = '$lang' WHERE File = '$exe'" \
        -q "DELETE FROM MsiFileHash WHERE File_ = '$exe'" -q "UPDATE CustomAction SET Type = 51 WHERE Type = 2099"
}

build() {
    tools/deps.sh cmake make zip imagemagick g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest dpkg-dev \
        mandoc wixl msitools
    libs
    cmake -S . -B "$OUT/build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DSINOSTRA_WIN_PREFIX="$PREFIX" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CROSSCOMPILING_EMULATOR="$WINE" \
        -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
    cmake --build "$OUT/build" -j"$JOBS"
    cp "$OUT/build/sinostra.exe" "$EXE"
    stage
    package
    msi "$VERSION" "$MSI"
    echo "$EXE: $(wc -c <"$EXE") bytes"
    echo "$ZIP: $(wc -c <"$ZIP") bytes"
    echo "$MSI: $(wc -c <"$MSI") bytes"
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

# check_readme FILE PATH: the read-me names the path to the program that
# extracting the zip gives, and every Alt key of the README's table, in
# both its languages.
check_readme() {
    tr -d '\r' <"$1" >"$OUT/readme.txt"
    fr=$(sed '/^English$/,$d' "$OUT/readme.txt")
    en=$(sed -n '/^English$/,$p' "$OUT/readme.txt")
    for keys in $(sed -n '/^## Using it/,/^## /s/^| \(Alt+[A-Z]\) |.*/\1/p' README.md); do
        echo "$fr" | grep -q "^  $keys " && echo "$en" | grep -q "^  $keys " ||
            { echo "windows.sh: the read-me does not give $keys in both languages" >&2; exit 1; }
    done
    [ "$(grep -cF "$2" "$OUT/readme.txt")" = 2 ] ||
        { echo "windows.sh: the read-me does not say, in both languages, that the program is $2" >&2; exit 1; }
}

# The zip as a user gets it: unzipped, what it holds, and its program runs
# from there; one file under the README's size that needs only DLLs Windows has, with
# its icon, version and manifest.
check_package() {
    # Windows' "Extract All" puts it in a folder named after the zip.
    rm -rf "$OUT/unzipped"
    dir=$OUT/unzipped/sinostra-$VERSION-windows
    mkdir -p "$dir"
    (cd "$dir" && unzip -q "$ZIP")
    top=$dir/sinostra-$VERSION
    for f in sinostra.exe "Lisez-moi - Read me.txt" sinostra.html lessons/battements.txt guide-fr.html worksheet-en.html \
        writing-lessons-fr.txt writing-lessons-en.txt \
        licences/SINOSTRA.txt licences/SDL2.txt licences/libpng.txt licences/zlib.txt licences/mingw-w64.txt \
        licences/Fonts.txt; do
        [ -s "$top/$f" ] || { echo "windows.sh: the zip has no $f" >&2; exit 1; }
    done
    [ "$("$WINE" "$top/sinostra.exe" --lessons | wc -l)" = "$(ls lessons/*.txt | wc -l)" ] ||
        { echo "windows.sh: the unzipped program does not list its lessons" >&2; exit 1; }
    # Windows ends its lines with CR LF.
    [ "$("$WINE" "$top/sinostra.exe" --version | tr -d '\r')" = "sinostra $VERSION" ] ||
        { echo "windows.sh: the unzipped program does not run" >&2; exit 1; }
    # --help sends its reader to the manual beside the program, which names every option.
    "$WINE" "$top/sinostra.exe" --help | grep -q "sinostra.html, beside sinostra.exe" ||
        { echo "windows.sh: --help does not name the manual beside the program" >&2; exit 1; }
    for option in $("$WINE" "$top/sinostra.exe" --help | sed -n 's/^  \(--[a-z]*\).*/\1/p'); do
        grep -q -- "$option" "$top/sinostra.html" || { echo "windows.sh: sinostra.html lacks $option" >&2; exit 1; }
    done
    (cd "$top" && "$WINE" sinostra.exe --script 'lessons\battements.txt') ||
        { echo "windows.sh: the zip's lesson does not run" >&2; exit 1; }
    "$WINE" "$top/sinostra.exe" --script battements ||
        { echo "windows.sh: the zip's lesson does not run by its name" >&2; exit 1; }
    grep -q "GNU GENERAL PUBLIC LICENSE" "$top/licences/SINOSTRA.txt" ||
        { echo "windows.sh: licences\\SINOSTRA.txt is not the GPL" >&2; exit 1; }
    size=$(wc -c <"$top/sinostra.exe")
    mb=$(tr '\n' ' ' <README.md | sed -n 's/.*`sinostra.exe` (one file of under *\([0-9]*\) MB.*/\1/p')
    [ -n "$mb" ] && [ "$size" -lt $((mb * 1000000)) ] ||
        { echo "windows.sh: sinostra.exe is $size bytes, the README says under ${mb:-?} MB" >&2; exit 1; }
    for dll in $(x86_64-w64-mingw32-objdump -p "$top/sinostra.exe" | sed -n 's/^\tDLL Name: //p'); do
        ls "$WINEPREFIX/drive_c/windows/system32" | grep -qix "$dll" ||
            { echo "windows.sh: sinostra.exe needs $dll, which Windows does not have" >&2; exit 1; }
    done
    res=$(x86_64-w64-mingw32-windres -i "$top/sinostra.exe" -J coff -O rc)
    for want in RT_GROUP_ICON RT_MANIFEST "VALUE \"FileVersion\", \"$VERSION\"" \
        'VALUE "CompanyName", "The SINOSTRA developers"' 'VALUE "LegalCopyright", "Copyright (C) 2026 The SINOSTRA' \
        'requestedExecutionLevel level=""asInvoker""'; do
        echo "$res" | grep -qF "$want" || { echo "windows.sh: sinostra.exe has no $want" >&2; exit 1; }
    done
    check_readme "$top/Lisez-moi - Read me.txt" "$(cd "$OUT/unzipped" && find . -name sinostra.exe | sed 's|^\./||; s|/|\\|g')"
    x86_64-w64-mingw32-objdump -p "$top/sinostra.exe" | grep -qx '[[:space:]]*TERMINAL_SERVICE_AWARE' ||
        { echo "windows.sh: sinostra.exe is not terminal-server aware" >&2; exit 1; }
    echo "windows.sh: the zip unzips and runs with its manual, lessons, guides and licences;" \
        "sinostra.exe $size bytes, system DLLs only, icon, version, manifest, terminal-server aware"
}

# The MSI as a school's IT deploys it, under Wine, in a prefix of its own: a
# silent install per machine into Program Files, with its Start-menu
# shortcut and its entry in Apps and features; the installed program runs; a
# higher version over it leaves one copy, in the folder given at the first
# install if one was; a silent removal leaves nothing,
# in the files or in the registry (saved to its files when the server stops).
check_msi() {
    # Wine's menu builder, which copies shortcuts into the Linux desktop's menu, stays out.
    export WINEPREFIX=$OUT/wine-msi WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
    drive=$WINEPREFIX/drive_c
    fail() { echo "windows.sh: MSI: $*" >&2; exit 1; }
    # msiexec /i|/x FILE [PROPERTY=VALUE...]
    msiexec() {
        action=$1 file=$2
        shift 2
        "$WINE" msiexec "$action" "$("$WINE" winepath -w "$file")" /qn "$@" || fail "msiexec $action $(basename "$file") $* failed"
    }
    # folder WINDOWS-FOLDER: where the next checks expect it.
    folder() { win=$1 dir=$drive/$(printf %s "$1" | sed 's|^C:\\||; s|\\|/|g'); }
    folder 'C:\Program Files\SINOSTRA'
    # What is in the prefix: its files, and the values under its registry's
    # Software keys, each with its key.
    snapshot() {
        "$WINESERVER" -k 2>/dev/null || true
        "$WINESERVER" -w
        { find "$drive" ! -type d -o -iname '*sinostra*'
          awk '/^\[/ { key = $0; sub(/ [0-9]+$/, "", key) } /^["@]/ && key ~ /^\[Software/ { print key " " $0 }' \
              "$WINEPREFIX"/*.reg; } | LC_ALL=C sort >"$1"
    }
    # The uninstall entries named SINOSTRA, and one value of an entry.
    entries() {
        "$WINE" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | tr -d '\r' |
            awk '/^HKEY/ { key = $0 } $1 == "DisplayName" && $3 == "SINOSTRA" { print key }'
    }
    value() { "$WINE" reg query "$1" /v "$2" | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
    # installed VERSION: one copy of the staged folder, one shortcut, one entry.
    installed() {
        diff -r "$STAGE" "$dir" >/dev/null || fail "$win is not the staged folder"
        # Wine's msiexec puts a per-machine shortcut into the user's Start menu, Windows into all users'.
        links=$(find "$drive" -path '*/Start Menu/Programs/*' -iname '*sinostra*')
        [ "$(echo "$links" | grep -c .)" = 1 ] && [ "$(basename "$links")" = SINOSTRA.lnk ] ||
            fail "not one Start-menu shortcut: $links"
        strings "$links" | grep -qxF "$win\\sinostra.exe" || fail "the shortcut does not start $win\\sinostra.exe"
        # The "Leçons" folder beside it: a shortcut for each lesson, that plays it.
        for f in lessons/*.txt; do
            title=$(sed -n 's/^title fr //p' "$f")
            lesson=$(find "$drive" -path "*/Start Menu/Programs/Leçons/$title.lnk")
            [ -n "$lesson" ] || fail "no shortcut \"$title\" in the Start menu's Leçons folder"
            strings -el "$lesson" | grep -qxF -- "--play $(basename "$f" .txt)" || fail "the shortcut \"$title\" does not play its lesson"
        done
        icon=$(strings -el "$links" | sed -n 's/^.\(C:.*\.ico\)$/\1/p')
        cmp -s "$("$WINE" winepath -u "$icon")" "$OUT/build/sinostra.ico" || fail "the shortcut has not the program's icon"
        [ "$(entries | grep -c .)" = 1 ] || fail "not one entry in Apps and features: $(entries)"
        key=$(entries)
        [ "$(value "$key" DisplayVersion)" = "$1" ] || fail "Apps and features: version $(value "$key" DisplayVersion), not $1"
        [ "$(value "$key" Publisher)" = "The SINOSTRA developers" ] || fail "Apps and features: no publisher"
        [ "$(value "$key" Size)" -ge $(($(wc -c <"$EXE") / 1024)) ] || fail "Apps and features: size $(value "$key" Size)"
        product=$(echo "$key" | sed 's/.*\\//')
        cmp -s "$drive/windows/Installer/$product/sinostra.ico" "$OUT/build/sinostra.ico" &&
            [ "$(value "$key" DisplayIcon)" = "$win\\sinostra.exe,0" ] || fail "Apps and features: no icon"
        [ "$(value "$key" InstallLocation)" = "$win\\" ] ||
            fail "Apps and features: InstallLocation '$(value "$key" InstallLocation)', not $win\\"
    }
    # The tables: the program's file with its version (and so no hash), the
    # install location set once the folder is known, a folder given at an
    # install read back before the folders are set.
    msiinfo export "$MSI" File | awk -F'\t' '$3 == "sinostra.exe" { print $5 }' | grep -qxF "$VERSION.0" ||
        fail "the File table gives sinostra.exe no version $VERSION.0"
    exe=$(msiinfo export "$MSI" File | awk -F'\t' '$3 == "sinostra.exe" { print $1 }')
    msiinfo export "$MSI" MsiFileHash | grep -q "^$exe" && fail "sinostra.exe has a version and a hash"
    # sequence TABLE: its actions in the order they run.
    sequence() { msiinfo export "$MSI" "$1" | awk -F'\t' 'NR > 3 { print $3, $1 }' | sort -n | awk '{ print $2 }'; }
    order=$(sequence InstallExecuteSequence | tr -d '\r' |
        grep -xE 'AppSearch|RestoreInstallDir|CostFinalize|SetInstallLocation|InstallValidate|RemoveExistingProducts|InstallInitialize|RegisterProduct' |
        tr '\n' ' ')
    [ "$order" = "AppSearch RestoreInstallDir CostFinalize SetInstallLocation InstallValidate RemoveExistingProducts InstallInitialize RegisterProduct " ] ||
        fail "InstallExecuteSequence: $order"
    order=$(sequence InstallUISequence | tr -d '\r' | grep -xE 'AppSearch|RestoreInstallDir|CostFinalize|ExecuteAction' | tr '\n' ' ')
    [ "$order" = "AppSearch RestoreInstallDir CostFinalize ExecuteAction " ] || fail "InstallUISequence: $order"
    # Both set at once (51), not deferred to the installing script.
    for action in 'SetInstallLocation\t51\tARPINSTALLLOCATION\t[INSTALLDIR]' 'RestoreInstallDir\t51\tINSTALLDIR\t[SAVEDINSTALLDIR]'; do
        msiinfo export "$MSI" CustomAction | tr -d '\r' | grep -qF "$(printf "$action\t")" || fail "no action $action"
    done
    rm -rf "$WINEPREFIX"
    "$WINE" cmd /c exit 2>/dev/null
    snapshot "$OUT/msi/before"
    "$WINESERVER" -p15
    msiexec /i "$MSI"
    installed "$VERSION"
    [ "$("$WINE" "$dir/sinostra.exe" --version | tr -d '\r')" = "sinostra $VERSION" ] || fail "the installed program does not run"
    run=$OUT/pictures/msi
    mkdir -p "$run"
    (cd "$run" && "$WINE" "$dir/sinostra.exe" --script "$OUT/pictures/sliders.txt") || fail "the installed program's script failed"
    for f in title.png sliders.png; do
        [ "$(compare -metric AE "$OUT/pictures/linux/$f" "$run/$f" null: 2>&1)" = 0 ] || fail "$f differs from Linux's"
    done
    "$WINE" "$dir/sinostra.exe" --script battements || fail "the installed lesson does not run by its name"
    [ "$("$WINE" "$dir/sinostra.exe" --lessons | wc -l)" = "$(ls lessons/*.txt | wc -l)" ] ||
        fail "the installed program does not list its lessons"
    # Each build is a product of its own: another of the same version replaces it too.
    msi "$VERSION" "$OUT/msi/again.msi"
    msiexec /i "$OUT/msi/again.msi"
    installed "$VERSION"
    next=$(echo "$VERSION" | awk -F. '{ print $1 "." $2 "." $3 + 1 }')
    msi "$next" "$OUT/msi/sinostra-$next-x64.msi"
    msiexec /i "$OUT/msi/sinostra-$next-x64.msi"
    installed "$next"
    msiexec /x "$OUT/msi/sinostra-$next-x64.msi"
    snapshot "$OUT/msi/after"
    left=$(comm -13 "$OUT/msi/before" "$OUT/msi/after")
    [ -z "$left" ] || fail "removed, it leaves $left"
    find "$drive" -path '*/Start Menu/Programs/Leçons' | grep -q . && fail "removed, it leaves the Start menu's Leçons folder"
    # A folder of the IT's own stays the folder of the next version, unless
    # it gives another.
    folder 'C:\Apps\Sciences physiques\SINOSTRA'
    msiexec /i "$MSI" "INSTALLDIR=$win"
    installed "$VERSION"
    msiexec /i "$OUT/msi/sinostra-$next-x64.msi"
    installed "$next"
    [ -e "$drive/Program Files/SINOSTRA" ] && fail "the next version went to Program Files, not $win"
    "$WINE" "$dir/sinostra.exe" --script battements || fail "the lesson does not run from $win"
    msiexec /x "$OUT/msi/sinostra-$next-x64.msi"
    snapshot "$OUT/msi/after"
    left=$(comm -13 "$OUT/msi/before" "$OUT/msi/after")
    [ -z "$left" ] || fail "removed from $win, it leaves $left"
    echo "windows.sh: the MSI installs silently into Program Files with its shortcut and its entry, runs," \
        "is replaced by another build and by $next, and removed without a trace; a folder given" \
        "stays the next version's; the File table gives the program's version"
}

test_all() {
    build
    # The Linux program, for its pictures and the helper that closes a window.
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j"$JOBS" --target sinostra wm_delete xdnd_drop >/dev/null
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
    (check_msi)
    sh tests/windows/window_test.sh "$WINE" "$EXE" "$ROOT/build/tests/sdl/wm_delete" "$HOME/Pictures" \
        "$ROOT/build/tests/sdl/xdnd_drop"
    "$WINESERVER" -k
    "$WINESERVER" -w
    sh tests/windows/names_test.sh "$WINE" "$EXE" "$ROOT/build/tests/sdl/wm_delete"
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
