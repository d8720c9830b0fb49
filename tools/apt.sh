# Sourced by the installers (tools/deps.sh, tools/web.sh): apt_install
# [--no-install-recommends] PACKAGE... installs Debian's packages, as root
# or with sudo, waiting for another install to let go of the lock.
apt_install() {
  recommends=""
  if [ "$1" = "--no-install-recommends" ]; then
    recommends=$1
    shift
  fi
  echo "installing: $*"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq $recommends "$@" >/dev/null
}
