#!/bin/sh
# The measure's band keeps the window whole on the screen: on a screen of the
# size given, the window at its start-up scale grows by the band, moved up
# where it would pass the screen's bottom, at a lower scale where it would
# not fit at all; with the band gone it has its size again.
# Arguments: the program, the screen's size, the window's size with the band.
set -u
BIN=$1
SCREEN=$2
BANDED=$3

. "$(dirname "$0")/common.sh"
command -v import >/dev/null 2>&1 || fail "import is not installed"
start_xvfb "$SCREEN"
SCREEN_H=${SCREEN#*x}
export LC_ALL=C

geometry() { eval "$(xdotool getwindowgeometry --shell "$WIN")"; }
size_is() { geometry; [ "${WIDTH}x$HEIGHT" = "$1" ]; }
keys() { timeout 5 xdotool key --delay 60 "$@" || fail "cannot send $*"; sleep 0.4; }

start_app
timeout 5 xdotool windowfocus --sync "$WIN" 2>/dev/null
geometry
START="${WIDTH}x$HEIGHT"
keys space
sleep 0.5
keys alt+m
wait_for 30 size_is "$BANDED" || fail "Alt+M: the window is ${WIDTH}x$HEIGHT, not $BANDED"
sleep 0.5
geometry
[ "$Y" -ge 0 ] && [ $((Y + HEIGHT)) -le "$SCREEN_H" ] ||
    fail "Alt+M: the window from y $Y to $((Y + HEIGHT)) on a screen $SCREEN_H high"
# The band's last rows, its keys' line, are on the screen: the band's paper there.
timeout 10 import -window root "$WORK/on.png" || fail "no screenshot"
bottom=$("$CONVERT" "$WORK/on.png" -format "%[hex:p{$((X + 1)),$((Y + HEIGHT - 2))}]" info:)
[ "$bottom" = 1E1E1E ] || fail "the window's last row shows $bottom, not the band's paper"
keys alt+m
wait_for 30 size_is "$START" || fail "Alt+M again: the window is ${WIDTH}x$HEIGHT, not $START as it began"
kill -TERM "$APP"
wait "$APP"
RC=$?
APP=
[ "$RC" -eq 0 ] || fail "exit code $RC; stderr: $(cat "$WORK/err.txt")"
echo "measure_fit_test $SCREEN: ok"
