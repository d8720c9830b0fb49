#!/bin/sh
# Installs what building and testing need, from Debian's packages; does
# nothing when everything is there already. Given packages, installs those
# instead, without what they only recommend.
set -e
if [ $# -gt 0 ]; then
  PACKAGES="$*" RECOMMENDS=--no-install-recommends
else
  RECOMMENDS= PACKAGES="cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev googletest libx11-dev clang libclang-rt-14-dev
xvfb xdotool x11-utils imagemagick librsvg2-bin
desktop-file-utils appstream lintian man-db sox dpkg-dev"
  # For its hardening-check, without the many tools it recommends.
  "$0" devscripts
fi
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
. "$(dirname "$0")/apt.sh"
apt_install $RECOMMENDS $missing
