#!/bin/sh
# The Debian changelog made from NEWS, and the package's maintainer taken from
# the environment as Debian's tools take it: packaging/test_changelog.sh
set -e
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "changelog: $*" >&2; exit 1; }
changelog() { cmake -DNEWS="$1" -DOUT="$2" -DMAINTAINER="Ana Élève <ana@school.test>" -P "$here/changelog.cmake"; }

# Three versions: an item on two lines with a semicolon and brackets, a leap
# day, a January day; each entry dated at noon as date(1) says it.
cat >"$tmp/NEWS" <<'NEWS'
What each version brings.

## 1.2.0 (2028-02-29)

- Captions; after a pause [all of them]
  are shown.
- A second item.

## 1.1.0 (2027-01-01)
- One item.

## 1.0.0 (2026-12-22)

- First release.
NEWS
changelog "$tmp/NEWS" "$tmp/changelog"
versions=$(dpkg-parsechangelog -l "$tmp/changelog" --all --format rfc822 | sed -n 's/^Version: //p' | tr '\n' ' ')
[ "$versions" = "1.2.0 1.1.0 1.0.0 " ] || fail "not one entry a version, newest first: $versions"
i=0
for v in 1.2.0:2028-02-29 1.1.0:2027-01-01 1.0.0:2026-12-22; do
  at() { dpkg-parsechangelog -l "$tmp/changelog" --offset $i --count 1 -S "$1"; }
  [ "$(at Version)" = "${v%%:*}" ] || fail "entry $i is $(at Version), not ${v%%:*}"
  [ "$(at Date)" = "$(LC_ALL=C date -u -R -d "${v#*:}T12:00:00Z")" ] || fail "${v%%:*}: dated $(at Date), not ${v#*:}"
  [ "$(at Maintainer)" = "Ana Élève <ana@school.test>" ] || fail "${v%%:*}: signed $(at Maintainer)"
  i=$((i + 1))
done
dpkg-parsechangelog -l "$tmp/changelog" --count 1 -S Changes | grep -qxF '  * Captions; after a pause [all of them]' &&
  dpkg-parsechangelog -l "$tmp/changelog" --count 1 -S Changes | grep -qxF '    are shown.' ||
  fail "the first item is not as NEWS gives it: $(dpkg-parsechangelog -l "$tmp/changelog" --count 1 -S Changes)"
# A heading that is not one, or a line that is no item, is refused.
for bad in '## 1.3.0 (next week)\n- x' '## 1.3.0\n- x' '## 1.3.0 (2028-03-01)\n- x\nA loose line.'; do
  printf "$bad\\n\\n## 1.0.0 (2026-12-22)\\n- y\\n" >"$tmp/bad"
  if changelog "$tmp/bad" "$tmp/bad.out" >/dev/null 2>&1; then fail "NEWS taken: $(cat "$tmp/bad")"; fi
done
# The project's own NEWS: an entry for this version, first.
src=$(cd "$here/.." && pwd)
version=$(sed -n 's/^project(sinostra VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
changelog "$src/NEWS" "$tmp/ours"
[ "$(dpkg-parsechangelog -l "$tmp/ours" -S Version)" = "$version" ] || fail "NEWS does not begin with $version"

# The maintainer, as dch signs: DEBEMAIL (or EMAIL) as an address or
# "Name <address>", named by DEBFULLNAME (or NAME); none: the project's own.
# Each case: the environment, the Maintainer the package gets.
# signs WANT VAR=VALUE...: configured in that environment, the package's Maintainer and the changelog's signature.
signs() {
  want=$1
  shift
  rm -rf "$tmp/tree"
  env -u DEBEMAIL -u EMAIL -u DEBFULLNAME -u NAME "$@" cmake -S "$src" -B "$tmp/tree" -DSINOSTRA_TESTS=OFF \
    -DSINOSTRA_HARDENING=OFF >/dev/null || fail "$*: configure failed"
  got=$(sed -n 's/^set(CPACK_PACKAGE_CONTACT "\(.*\)")$/\1/p' "$tmp/tree/CPackConfig.cmake")
  [ "$got" = "$want" ] || fail "$*: the package's Maintainer is '$got', not '$want'"
  cmake --build "$tmp/tree" --target packaging_docs >/dev/null
  signed=$(zcat "$tmp/tree/packaging/changelog.gz" | sed -n 's/^ -- \(.*>\)  .*/\1/p' | sort -u)
  [ "$signed" = "$want" ] || fail "$*: the changelog is signed '$signed', not '$want'"
}
signs "Ana Élève <ana@school.test>" DEBEMAIL=ana@school.test "DEBFULLNAME=Ana Élève"
signs "Jo Prof <jo@lycee.test>" "DEBEMAIL=Jo Prof <jo@lycee.test>"
signs "Ana <jo@lycee.test>" "DEBEMAIL=Jo Prof <jo@lycee.test>" DEBFULLNAME=Ana
signs "IT <it@school.test>" EMAIL=it@school.test NAME=IT
signs "SINOSTRA developers <deb@school.test>" EMAIL=it@school.test DEBEMAIL=deb@school.test
signs "SINOSTRA developers <sinostra@example.org>"
echo "changelog: one entry a version from NEWS, dated and signed; the maintainer from the environment"
