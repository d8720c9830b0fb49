#!/bin/sh
# The program as installed software, from a built tree: packaging/test_install.sh BUILD
#  1. `cmake --install` into a temporary DESTDIR under another prefix: every
#     file in its place, the desktop entry, metainfo and manual page valid,
#     the installed program answers --version and runs a script;
#  2. the Debian package: its control fields and contents, lintian, then
#     installed with apt-get, started by its menu entry's command, and removed.
set -e
build=$(cd "$1" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
id=org.sinostra.sinostra
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install: $*" >&2; exit 1; }

# A step on the main screen, as the build's own program draws it.
printf 'key 32\nwait 20\nmove 590 244\npress left\nrelease left\nwait 20\nshot %s/step.png\n' "$tmp" >"$tmp/step.txt"
"$build/sinostra" --script "$tmp/step.txt"
mv "$tmp/step.png" "$tmp/expected.png"
# runs PROGRAM...: it must print its version and draw the same step.
runs() {
  [ "$("$@" --version)" = "sinostra $version" ] || fail "$* --version: not 'sinostra $version'"
  rm -f "$tmp/step.png"
  "$@" --script "$tmp/step.txt" || fail "$* --script: exit code $?"
  cmp -s "$tmp/step.png" "$tmp/expected.png" || fail "$*: the step's picture differs from the build's"
}

# --- cmake --install, DESTDIR honoured, any prefix
dest=$tmp/dest prefix=/opt/sinostra-test
DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >/dev/null
root=$dest$prefix
for f in bin/sinostra share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/man/man1/sinostra.1.gz share/icons/hicolor/scalable/apps/sinostra.svg share/doc/sinostra/copyright \
  share/sinostra/lessons/battements.txt share/doc/sinostra/guide-fr.html share/doc/sinostra/guide-en.html \
  share/doc/sinostra/worksheet-fr.html share/doc/sinostra/worksheet-en.html \
  share/doc/sinostra/writing-lessons-fr.md share/doc/sinostra/writing-lessons-en.md; do
  [ -f "$root/$f" ] || fail "$prefix/$f not installed"
done
for s in 16 22 24 32 48 64 128 256; do
  png=$root/share/icons/hicolor/${s}x$s/apps/sinostra.png
  [ "$(identify -format %wx%h "$png" 2>/dev/null)" = "${s}x$s" ] || fail "no ${s}x$s icon"
done
[ -z "$(find "$dest" -path "$root" -prune -o -type f -print)" ] || fail "files outside the prefix"

# Validators: errors and warnings fail; desktop-file-validate's hints are shown.
out=$(desktop-file-validate "$root/share/applications/$id.desktop" 2>&1) || fail "desktop entry: $out"
echo "$out" | grep -E ': (error|warning):' && fail "desktop entry not clean"
[ -z "$out" ] || echo "$out" | sed "s|$root/||"
# With the network: every address the metainfo gives must answer.
out=$(appstreamcli validate --pedantic "$root/share/metainfo/$id.metainfo.xml" 2>&1) || fail "metainfo: $out"
echo "$out" | grep -qE '^[EWIP]: ' && fail "metainfo not clean: $out"
grep -q "<release version=\"$version\"" "$root/share/metainfo/$id.metainfo.xml" || fail "metainfo: no release $version"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$root/share/metainfo/$id.metainfo.xml" ||
  fail "metainfo: no project_license GPL-3.0-or-later"
# English first, French translated, in both.
grep -q '^Comment=Three' "$root/share/applications/$id.desktop" && grep -q '^Comment\[fr\]=Trois' "$root/share/applications/$id.desktop" ||
  fail "desktop entry: not English with a French translation"
grep -q '<summary>Composition of' "$root/share/metainfo/$id.metainfo.xml" &&
  grep -q '<summary xml:lang="fr">Composition de' "$root/share/metainfo/$id.metainfo.xml" || fail "metainfo: not English with a French translation"
# No placeholder address in anything installed.
grep -rlE '(^|[./@])example\.(org|com|net)' "$root" && fail "a placeholder address is installed"
# The copyright file is machine-readable, with the program's licence and the fonts'.
copyright=$root/share/doc/sinostra/copyright
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright: not in the machine-readable format"
for l in GPL-3.0-or-later Hershey GPL-2+; do
  grep -q "^License: $l\$" "$copyright" || fail "copyright: no License: $l"
done
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/sinostra.1.gz" 2>&1 >"$tmp/man.txt") ||
  fail "man -l: $out"
[ -z "$out" ] || fail "manual page: $out"
for section in NAME SYNOPSIS OPTIONS KEYS SCRIPTS "EXIT STATUS" FILES; do
  grep -q "^$section" "$tmp/man.txt" || fail "manual page: no $section section"
done
for option in --script --play --lessons --speed --scale --fullscreen --help --version; do
  grep -q -- "$option" "$tmp/man.txt" || fail "manual page: $option not described"
done
runs "$root/bin/sinostra"
# --help sends its reader to the installed manual page.
"$root/bin/sinostra" --help | grep -q 'man sinostra$' || fail "--help does not name the manual page"
"$root/bin/sinostra" --script battements || fail "the installed lesson does not run by its name"
LC_ALL=C "$root/bin/sinostra" --lessons | grep -q '^battements  *Beats' || fail "--lessons does not list the installed lessons"
echo "cmake --install: $(find "$dest" -type f | wc -l) files under $prefix, desktop entry, metainfo and manual page valid"

# --- the Debian package
(cd "$build" && rm -f sinostra_*.deb && cpack -G DEB >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$build/sinostra_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "cpack made no $(basename "$deb")"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = sinostra ] && [ "$(field Version)" = "$version" ] || fail "control: wrong Package or Version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "control: wrong Architecture"
# Computed from the program's libraries, each with its minimum version.
field Depends | tr ',' '\n' | sed -n 's/^ *\([^ ]*\) (>= .*)$/\1/p' >"$tmp/depends"
for lib in libc6 libsdl2-2.0-0 libpng16-16 libstdc++6; do
  grep -Fqx "$lib" "$tmp/depends" || fail "Depends lacks $lib with its version: $(field Depends)"
done
dpkg-deb -c "$deb" | awk '{ print $2, $6 }' >"$tmp/contents"
for f in usr/bin/sinostra usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
  usr/share/man/man1/sinostra.1.gz usr/share/icons/hicolor/48x48/apps/sinostra.png \
  usr/share/icons/hicolor/scalable/apps/sinostra.svg usr/share/doc/sinostra/copyright usr/share/doc/sinostra/changelog.gz \
  usr/share/sinostra/lessons/battements.txt usr/share/doc/sinostra/guide-en.html usr/share/doc/sinostra/worksheet-fr.html; do
  grep -q "^root/root \./$f$" "$tmp/contents" || fail "package lacks /$f (owned by root)"
done
grep -v '^root/root ./usr/' "$tmp/contents" | grep -v '^root/root ./$' && fail "package files outside /usr or not root's"
# Built as Debian builds its packages, hardened: control-flow protection
# only where the C library's start-up files carry it (Debian 13 on), since
# one object without it leaves the whole program unmarked.
dpkg-deb -x "$deb" "$tmp/deb"
cet=--nocfprotection
readelf -n "$(${CXX:-c++} -print-file-name=Scrt1.o)" | grep -q 'x86 feature: IBT, SHSTK' && cet=
hardening-check $cet "$tmp/deb/usr/bin/sinostra" >"$tmp/hardening.log" || { cat "$tmp/hardening.log"; fail "not hardened"; }
# The changelog: one entry a version of NEWS, this one first.
zcat "$tmp/deb/usr/share/doc/sinostra/changelog.gz" >"$tmp/changelog"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" = "$version" ] || fail "the changelog's first entry is not $version"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" --all --format rfc822 | grep -c '^Version: ')" = \
  "$(grep -c '^## ' "$(dirname "$0")/../NEWS")" ] || fail "the changelog has not one entry for each version of NEWS"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Maintainer)" = "$(field Maintainer)" ] ||
  fail "the changelog is not signed by the package's Maintainer"
lintian --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log"; fail "lintian found errors"; }
grep -v 'running with root privileges' "$tmp/lintian.log" || true

# Installed from the file with apt, started by the menu entry's command, removed.
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
apt() { DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 "$@"; }
cp "$deb" "$tmp/"
chmod 755 "$tmp"
apt install -y -qq "$tmp/$(basename "$deb")" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fail "apt-get install failed"; }
trap 'apt purge -y -qq sinostra >/dev/null 2>&1; rm -rf "$tmp"' EXIT
entry=/usr/share/applications/$id.desktop
command=$(sed -n 's/^Exec=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "the menu entry's icon $icon is not installed"
[ "$(command -v sinostra)" = /usr/bin/sinostra ] || fail "sinostra is not on PATH after apt-get install"
runs $command
[ "$(LC_ALL=fr_FR.UTF-8 sinostra --lessons | wc -l)" = "$(ls "$(dirname "$0")/../lessons" | wc -l)" ] ||
  fail "the installed program does not list every lesson"
echo "package: $(basename "$deb"), hardened, its changelog from NEWS, Depends: $(field Depends); installed, ran from its menu entry, removed"
