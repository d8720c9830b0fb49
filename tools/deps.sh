#!/bin/sh
# Installs what building and testing need, from Debian's packages; does
# nothing when everything is there already.
set -e
PACKAGES="cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev googletest libx11-dev clang libclang-rt-14-dev
xvfb xdotool x11-utils imagemagick librsvg2-bin
desktop-file-utils appstream lintian man-db"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq $missing >/dev/null
