#!/bin/sh
# What a real screen reader says of the page: Orca with Chromium on a
# display of their own (Xvfb), in a D-Bus session of their own, Orca's speech
# written to its debug log. Usage: speech.sh WWW_DIR [OUT_DIR]; the checks
# are speech.test.js's, which it runs inside that session.
set -e
www=$(cd "$1" && pwd)
out=${2:-$www/../speech}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$(dirname "$0")"
exec dbus-run-session -- sh -c '
  set -e
  # The accessibility bus first, then what tells toolkits and Orca to use it.
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  bus=$!
  sleep 2
  export GTK_MODULES=gail:atk-bridge ACCESSIBILITY_ENABLED=1 NO_AT_BRIDGE=0
  gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null || true
  status=0
  node speech.test.js "$1" "$2" || status=$?
  kill $bus 2>/dev/null || true
  exit $status
' speech "$www" "$out"
